#pragma once
// oCUIColorCtrl: the colour swatch of editor panels (created from its class
// id). A left or right press on the enabled control opens the colour pick
// window at the mouse; every change made there is copied into the swatch and
// raised as the control's value change, validated for the final answer (Ok,
// or Cancel with the colour the swatch showed). At most one pick window is
// open per control; destroying the control closes it. Main thread only.

#include "Ui/Editor/Colour/oUIColorPickWindow.h"

class oCUIColorCtrl : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIColorCtrl, oCUIWindow, 77729228)
public:
	// Outer margins 1, client margins 0, at least a font line high.
	oCUIColorCtrl();

	void SetDisplayedColor(oCColor const& colour) { m_oDisplayed = oUISanitizeColor(colour); }
	// An unvalidated change to an equal colour is not raised.
	void SetDisplayedColorAndNotify(oCColor const& colour, bool validated);
	oCColor const& GetDisplayedColor() const { return m_oDisplayed; }
	// Sets the window up for this control (it is not shown).
	void AttachPickWindow(oCColorPickWindow& window);
	void _AttachPickWindow(oCColorPickWindow& window) { AttachPickWindow(window); }
	// The open window stays open and no longer reports here.
	void DetachPickWindow();
	void _DetachPickWindow() { DetachPickWindow(); }
	void SetPickWindowTag(void const* tag);
	oCColorPickWindow* GetPickWindow() const { return m_pPickWindow; }

	void Draw(oCUiDrawer& drawer) override;
	void OnMouseEvent(oCUIEvent& event) override;
	void OnDestroying() override;
	void OnColorPicked(oCUIValueEvent& event);
	void OnPickWindowDestroyed(oCUIEvent& event);

	bool m_bClickOpens = true;

private:
	oCColorPickWindow* m_pPickWindow = nullptr;
	void const* m_pPickTag = nullptr;
	oCColor m_oDisplayed = oColors::Red;
};
