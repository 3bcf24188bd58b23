#pragma once
// oCUIColorRamp: a colour ramp shown as a gradient under an alpha strip (grey
// levels of the keys' alpha) with key markers below; the selected key's
// colour is edited in the colour pick window. Colours brighter than 1 are
// scaled down in the gradient; the markers show the raw colour. Left of the
// first key the background bands stay visible. Opening a new pick window
// closes the older one; destroying the widget closes its pick window.

#include "Ui/Editor/Ramps/oUIRamp.h"

class oCColorPickWindow;

class oCUIColorRamp : public oCTUiRamp<oCColorRamp>
{
	oREFLECTED_VIRTUAL_CLASS(oCUIColorRamp, oCUIWindow, 34437426)
public:
	oCUIColorRamp() = default;

	void Draw(oCUiDrawer& drawer) override;
	void OnDestroying() override;
	void EditCurrent() override;
	void OnColorPicked(oCUIValueEvent& event);
	void OnColorPickerDestroying(oCUIEvent& event);
	oCColorPickWindow* GetPicker() const { return m_pPicker; }

private:
	void _ClosePicker();

	oCColorPickWindow* m_pPicker = nullptr;
};
