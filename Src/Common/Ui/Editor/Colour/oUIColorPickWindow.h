#pragma once
// The editor's modal colour chooser and its swatch.
//
// oCColorPickWindow edits one RGBA colour with an intensity multiplier for
// colours brighter than 1: a 256 x 256 saturation/value palette beside a hue
// and an alpha slider, spinners for the channels (0-1 and 0-255), hue,
// saturation, lightness and value, a hexadecimal edit, the multiplier, preset
// colours, a 32-colour history kept in the editor host's preferences, and
// Ok / Cancel. Its creator sets the colour-picked call and the initial colour
// before showing it modal, and reads GetFinalCurrentColor when called:
//
//     oCColorPickWindow* pick = oNew<oCColorPickWindow>();
//     pick->m_oColorPicked = oCUIWindow::oTValueHandler(this, &CPanel::OnPicked);
//     pick->SetInitialColor(colour);
//     mgr->_ShowModalWindow(*pick, false, true, desktop);
//
// Live changes are reported unvalidated, Ok and Cancel validated (Cancel
// after putting the initial colour back). Without a colour-picked call the
// palette and sliders ignore drags and nothing is reported. Colours that are
// not numbers are read as 0; fields that do not parse change nothing.
//
// oCUIColorZoneWindow: a swatch drawn by oUIDrawColorSwatch. Main thread only.

#include "Kernel/Containers/oVector.h"
#include "Resource/oLibrary.h"
#include "Ui/oUIWindow.h"

class oCTexture;
class oCUIEdit;
class oCUIPicture;
class oCUISpinner;

// The swatch of the colour widgets over the client area at `at`: a checker
// under a colour with alpha below 1, the colour scaled down to a largest RGB
// of 1, then a black outline (and a white one inside it for a colour
// brighter than 1) when active, else two grey outlines.
void oUIDrawColorSwatch(oCUiDrawer& drawer, oCInt2 const& at, oCInt2 const& size, oCColor const& colour, bool active);
// NaN becomes 0 and infinities the largest float, so that the widgets never
// normalise or draw a colour that is not a number.
oCColor oUISanitizeColor(oCColor const& colour);

class oCUIColorZoneWindow : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIColorZoneWindow, oCUIWindow, 5467)
public:
	// Client margins 0.
	oCUIColorZoneWindow();
	// The swatch alone; children are not drawn.
	void DrawWithChildren(oCUiDrawer& drawer) override;

	oCColor m_oColor = oColors::White;
};

class oCColorPickWindow : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCColorPickWindow, oCUIWindow, 5729)
public:
	static constexpr unsigned c_uHistoryCount = 32;
	static constexpr unsigned c_uTextureRequest = 37;
	// Summed absolute difference under which two history colours are one.
	static constexpr float c_fHistoryTolerance = 0.000004f;
	static constexpr oCTStrLiteral<char> c_sHistoryPref{"ColorPickerHistory."};

	oCColorPickWindow();
	~oCColorPickWindow() override;

	// Kept as given (Cancel returns it); shown normalised with its scale as
	// the multiplier.
	void SetInitialColor(oCColor const& colour);
	void SetCurrentColor(oCColor const& colour, bool replaceCursors, bool notify);
	void SetCurrentHSL(float h, float s, float l, bool replaceCursors, bool notify);
	void SetCurrentHSV(float h, float s, float v, bool replaceCursors, bool notify);
	// The current RGB times the multiplier, alpha unchanged.
	oCColor GetFinalCurrentColor() const;
	oCColor const& GetInitialColor() const { return m_oInitialColor; }
	oCColor const& GetCurrentColor() const { return m_oCurrentColor; }
	float GetMultiplier() const { return m_fMultiplier; }
	float GetHue() const { return m_fHue; }
	float GetSaturation() const { return m_fSaturation; }
	float GetLightness() const { return m_fLightness; }
	float GetValue() const { return m_fValue; }

	// Every pixel (i row, j column) = HSV(hue, j / 255, 1 - i / 255), opaque.
	void RecomputeColorPalette();
	void ReplaceCursors();
	// Moves a nearly equal entry to the front, or drops the oldest for a new
	// one, then writes every entry to the preferences.
	void SaveInHistory(oCColor const& colour);
	oCTVector<oCColor> const& GetHistory() const { return m_aoHistory; }

	void OnMouseOnPalette(oCUIEvent& event);
	void OnMouseOnMainSlider(oCUIEvent& event);
	void OnMouseOnAlphaSlider(oCUIEvent& event);
	void OnMouseOnBasicColor(oCUIEvent& event);
	void OnMouseOnHistoryColor(oCUIEvent& event);
	void OnEditHexaValueChanged(oCUIValueEvent& event);
	void OnEditMultiplierValueChanged(oCUIValueEvent& event);
	void OnSpinnerValueChanged(oCUIValueEvent& event);
	void OnOk(oCUIEvent& event);
	void OnCancel(oCUIEvent& event);
	void OnWinPick(oCUIEvent&) {}

	// The parts, for owners and tests.
	enum EChannel : unsigned
	{
		RedUnit,
		RedByte,
		GreenUnit,
		GreenByte,
		BlueUnit,
		BlueByte,
		AlphaUnit,
		AlphaByte,
		Hue,
		Saturation,
		Lightness,
		Value,
		ChannelCount
	};
	oCUISpinner* GetChannelSpinner(EChannel channel) const { return m_apChannels[channel]; }
	oCUISpinner* GetMultiplierSpinner() const { return m_pMultiplier; }
	oCUIEdit* GetHexaEdit() const { return m_pHexa; }
	oCUIColorZoneWindow* GetInitialSwatch() const { return m_pInitialZone; }
	oCUIColorZoneWindow* GetCurrentSwatch() const { return m_pCurrentZone; }
	oCUIPicture* GetPalettePicture() const { return m_pPalette; }
	oCUIPicture* GetHueSlider() const { return m_pHueSlider; }
	oCUIPicture* GetAlphaSlider() const { return m_pAlphaSlider; }
	oCTVector<oCUIColorZoneWindow*> const& GetPresetSwatches() const { return m_apPresets; }
	oCTVector<oCUIColorZoneWindow*> const& GetHistorySwatches() const { return m_apHistoryZones; }
	oCUIWindow* GetOkButton() const { return m_pOk; }
	oCUIWindow* GetCancelButton() const { return m_pCancel; }
	oCTexture* GetPaletteTexture() const { return m_pPaletteTexture.Get(); }
	oCUIPicture* GetCursor(unsigned index) const { return m_apCursors[index]; }

	oTValueHandler m_oColorPicked;

private:
	void _CurrentColorChanged(bool replaceCursors, bool notify);
	void _Notify(bool validated);
	bool _HasPickedCall() const { return m_oColorPicked.IsValid(); }
	// The drag rule of the palette and sliders: true while the colour is to
	// be taken (left held, dragging, a colour-picked call set).
	bool _Drag(oCUIEvent& event, oCUIPicture& picture, bool& flag);
	void _Close(oCUIEvent& event);
	oCUIPicture* _AddCursor(int x, int y, int w, int h);
	oCUISpinner* _AddSpinner(int x, int y, bool unit);

	oCColor m_oInitialColor = oColors::White;
	oCColor m_oCurrentColor = oColors::White;
	float m_fMultiplier = 1.f;
	float m_fHue = 0.f, m_fSaturation = 0.f, m_fLightness = 1.f, m_fValue = 1.f;
	oCUIColorZoneWindow* m_pInitialZone = nullptr;
	oCUIColorZoneWindow* m_pCurrentZone = nullptr;
	oCTResourcePtr<oCTexture> m_pCursorTexture, m_pPaletteTexture, m_pHueTexture, m_pAlphaTexture;
	oCUIPicture* m_apCursors[4] = {};
	oCUIPicture* m_pPalette = nullptr;
	oCUIPicture* m_pHueSlider = nullptr;
	oCUIPicture* m_pAlphaSlider = nullptr;
	oCUIEdit* m_pHexa = nullptr;
	oCUISpinner* m_pMultiplier = nullptr;
	oCUISpinner* m_apChannels[ChannelCount] = {};
	oCUIWindow* m_pOk = nullptr;
	oCUIWindow* m_pCancel = nullptr;
	bool m_bDragAlpha = false, m_bDragHue = false, m_bDragPalette = false;
	oCTVector<oCColor> m_aoHistory;
	oCTVector<oCUIColorZoneWindow*> m_apHistoryZones;
	oCTVector<oCUIColorZoneWindow*> m_apPresets;
};
