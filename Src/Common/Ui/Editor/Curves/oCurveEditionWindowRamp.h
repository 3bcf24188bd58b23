#pragma once
// The edition window of a float ramp over the unit interval: the keys at 0
// and 1 are its ends, which keep their abscissa and are never removed; inner
// keys move strictly inside (0, 1) and never onto another key. Keys are
// picked within four pixels, selected (a key is named by its exact
// abscissa) alone or by a rubber band, dragged as a group (Ctrl locks
// values, Shift abscissas), added by a double click, typed in after a double
// click on a key; Remove, Select all and Align act on the selection. Main
// thread only.

#include "Math/Curves/oRamp.h"
#include "Ui/Editor/Curves/oCurveEditionWindow.h"

class oCCurveEditionWindowRamp : public oCTCurveEditionWindow<oCFloatRamp>
{
	oREFLECTED_VIRTUAL_CLASS(oCCurveEditionWindowRamp, oCCurveEditionWindow, 286205621)
public:
	// Where an inner key dragged to an end stops [Units: ramp x].
	static constexpr float c_fParkLow = 0.001f, c_fParkHigh = 0.999f;
	static constexpr float c_fPickPixels = 4.f;

	oCCurveEditionWindowRamp() = default;
	~oCCurveEditionWindowRamp() override = default;

	void SetInitialCurve(oCFloatRamp* ramp) override;
	void OnCurveMouseEvent(oCUIEvent& event) override;
	void DrawCurve(oCUiDrawer& drawer) override;
	void OnToolBarRemove(oIUiCommand&) override;
	void OnToolBarSelectAll(oIUiCommand&) override;
	void OnToolBarAlign(oIUiCommand&) override;

	// Replaces the value of the key at exactly x, or inserts one.
	void SetValue(float x, float value, bool notify);
	static bool IsMidlleKey(float x) { return x > 0.f && x < 1.f; }
	void OnEditedChange(oCUIValueEvent& event);

	oCTVector<float> const& GetSelection() const { return m_afSelection; }

private:
	void _DragSelection(oCVec2 const& mouse);
	void _SelectInBand();

	oCTVector<float> m_afSelection;
};
