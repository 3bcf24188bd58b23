#pragma once
// oCUIFloatRamp and oCUIVec2Ramp: a float or 2D-vector ramp drawn as a small
// graph over [0, 1] from its smallest value (never above 0) to its largest,
// one line per component (x dark blue, y dark green), with the range labels,
// the selected key's "x=... y=..." at the top right, and key markers below.
// The selected key is edited in a modal spinner (two for a vector, "X" and
// "Y") that writes every change straight into the ramp; Escape or Return
// gives the focus back and closing follows the focus leaving a spinner.
// A component whose values are all equal is plotted over a unit range around
// them; without keys the maximum label is empty. Destroying the widget
// closes its editor.

#include "Ui/Editor/Ramps/oUIRamp.h"

class oCUIFocusEvent;
class oCUIKeyEvent;
class oCUISpinner;

class oCUIFloatRamp : public oCTUiRamp<oCFloatRamp>
{
	oREFLECTED_VIRTUAL_CLASS(oCUIFloatRamp, oCUIWindow, 36422869)
public:
	oCUIFloatRamp() = default;

	void Draw(oCUiDrawer& drawer) override;
	// Closes an open editor.
	void OnDestroying() override;
	void EditCurrent() override;
	// Maximum = largest key value, minimum = min(smallest, 0).
	void EditedValueChanged() override;
	void OnEditedValueChanged(oCUIValueEvent& event);
	void OnEditedFocusChanged(oCUIFocusEvent& event);
	void OnEditedKey(oCUIKeyEvent& event);
	oCUIWindow* GetEditor() const { return m_pEditor; }

	float m_fValueMax = 1.f;
	float m_fValueMin = 0.f;

private:
	oCUIWindow* m_pEditor = nullptr;
};

class oCUIVec2Ramp : public oCTUiRamp<oCVec2Ramp>
{
	oREFLECTED_VIRTUAL_CLASS(oCUIVec2Ramp, oCUIWindow, 263908882)
public:
	oCUIVec2Ramp() = default;

	void Draw(oCUiDrawer& drawer) override;
	// Closes an open editor.
	void OnDestroying() override;
	void EditCurrent() override;
	// Per component as for the float ramp.
	void EditedValueChanged() override;
	void OnEditedValueChanged(oCUIValueEvent& event);
	void OnEditedFocusChanged(oCUIFocusEvent& event);
	void OnEditedKey(oCUIKeyEvent& event);
	oCUIWindow* GetEditor() const { return m_pEditor; }

	oCVec2 m_v2ValueMax{1.f, 1.f};
	oCVec2 m_v2ValueMin{0.f, 0.f};

private:
	oCUIWindow* m_pEditor = nullptr;
};

// The plotted range of one component: [min, max], or a unit range around
// them when they are equal or not finite.
void oUIRampPlotRange(float min, float max, float& outMin, float& outMax);
