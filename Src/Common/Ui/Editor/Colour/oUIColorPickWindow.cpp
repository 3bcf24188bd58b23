/*
 * Builds a colour picker out of pictures, spinners, edits and swatches, and keeps them all in step
 * with one current colour. Input handlers turn a mouse position or a text into a call of
 * SetCurrentColor, SetCurrentHSL or SetCurrentHSV; these update the RGB, hue, saturation, value
 * and lightness members and end in _CurrentColorChanged, which rewrites the fields and may notify
 * the listener. The brightness multiplier is kept apart from the current colour and is applied
 * only in GetFinalCurrentColor. Ok and Cancel send a validated notification before the window
 * closes, because the listener may read the colour from the window.
 */
#include "Ui/Editor/Colour/oUIColorPickWindow.h"

#include <cmath>
#include <cstdlib>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Editor/oEditorControl.h"
#include "Kernel/Strings/oFormat.h"
#include "Render/Materials/oTexture.h"
#include "Ui/Editor/oUIEdit.h"
#include "Ui/Editor/oUISlider.h"
#include "Ui/oUIButton.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIWindowMgr.h"

void oCUIColorZoneWindow::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUIColorZoneWindow)
void oCColorPickWindow::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCColorPickWindow)

namespace
{
	constexpr int c_iSpinnerWidth = 40, c_iRowHeight = 24;

	// NaN becomes 0 and an infinity becomes the largest finite float of the same sign; other
	// values pass unchanged, including negatives and those above 1.
	float oSane(float v)
	{
		if (std::isnan(v))
			return 0.f;
		if (std::isinf(v))
			return v > 0.f ? 3.4028235e38f : -3.4028235e38f;
		return v;
	}
	float oClamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
	int oClamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

	// A whole number text (spaces around allowed); false for anything else.
	bool oParseFloat(oCTStr<char> const& text, float& out)
	{
		char const* s = text.Sz();
		if (s == nullptr || *s == 0)
			return false;
		char* end = nullptr;
		float const v = std::strtof(s, &end);
		// strtof skips leading blanks itself and leaves end at the start when it finds no number.
		if (end == s)
			return false;
		while (*end == ' ' || *end == '\t')
			++end;
		// Only blanks may follow the number: "0.5 " passes, "0.5x" does not. The finite test also
		// refuses "inf", "nan" and numbers too large for a float. On failure out keeps its old
		// value.
		if (*end != 0 || !std::isfinite(v))
			return false;
		out = v;
		return true;
	}

	oCTResourcePtr<oCTexture> oNewPickTexture(unsigned w, unsigned h)
	{
		return oCTexture::RequestEmpty(oCUInt2(w, h), oCRscRequest(oCColorPickWindow::c_uTextureRequest));
	}
	// Rows top to bottom, RGBA8; null when the texture has no pixels.
	uint8_t* oLockPixels(oCTexture* texture)
	{
		if (texture == nullptr)
			return nullptr;
		texture->Lock();
		uint8_t* pixels = static_cast<uint8_t*>(texture->GetOrAllocPixelsRaw(4, 4));
		// A null result is already unlocked, so callers unlock only when they were given pixels.
		if (pixels == nullptr)
			texture->Unlock();
		return pixels;
	}
	void oPut(uint8_t* p, oCColor const& c)
	{
		oCColor4u const u(c);
		p[0] = u.m_uR;
		p[1] = u.m_uG;
		p[2] = u.m_uB;
		p[3] = u.m_uA;
	}
	oCColor oHSL(float h, float s, float l)
	{
		oCColor c(0.f, 0.f, 0.f, 1.f);
		c.SetFromHSL(h, s, l);
		return c;
	}
} // namespace

oCColor oUISanitizeColor(oCColor const& colour)
{
	return oCColor(oSane(colour.m_fR), oSane(colour.m_fG), oSane(colour.m_fB), oSane(colour.m_fA));
}

void oUIDrawColorSwatch(oCUiDrawer& drawer, oCInt2 const& at, oCInt2 const& size, oCColor const& colour, bool active)
{
	oCColor shown;
	float scale = 1.f;
	// The colour is split into a displayable part and a scale. Only the first is painted; a scale
	// above 1 shows as an additional inner frame.
	oUISanitizeColor(colour).NormalizeTo(shown, scale);
	oCVec2 const p(float(at.m_iX), float(at.m_iY));
	oCVec2 const s(float(size.m_iX), float(size.m_iY));
	if (shown.m_fA < 1.f)
	{
		// A see-through colour is laid over a two by two chequer: a white ground with black top
		// left and bottom right quarters. The halves use integer division, so a width of 15 gives
		// quarters 7 wide.
		oCVec2 const half(float(size.m_iX / 2), float(size.m_iY / 2));
		drawer.Draw2DRect(p, s, oColors::White);
		drawer.Draw2DRect(p, half, oColors::Black);
		drawer.Draw2DRect(p + half, half, oColors::Black);
	}
	drawer.Draw2DRect(p, s, shown);
	oCColor const outer = active ? oColors::Black : oColors::Gray;
	drawer.Draw2DLineRect(p, s, 1.f, outer);
	// The inner frame sits one pixel inside the outer one, hence two pixels less in each
	// dimension.
	if (!active || scale > 1.f)
		drawer.Draw2DLineRect(p + oCVec2(1.f, 1.f), s - oCVec2(2.f, 2.f), 1.f, active ? oColors::White : oColors::Gray);
}

// --- swatch ------------------------------------------------------------------------------------

oCUIColorZoneWindow::oCUIColorZoneWindow() { SetClientMargin(oCUIMargin(0, 0, 0, 0)); }

// Replaces the whole drawing pass, so the clip test, the window count and the clip setup are done
// here by hand.
void oCUIColorZoneWindow::DrawWithChildren(oCUiDrawer& drawer)
{
	if (!drawer.IsClipDrawable())
		return;
	drawer._CountDrawnWindow();
	drawer.ApplyClip();
	oUIDrawColorSwatch(drawer, drawer.GetClientOrigin(), GetClientSize(), m_oColor, IsEnabledRecursive() && IsModalEnabledRecursive());
}

// --- pick window -------------------------------------------------------------------------------

oCColorPickWindow::oCColorPickWindow()
{
	oCUIMargin const& m = GetClientMargin();
	int const x0 = 0, y0 = 0; // children are placed in the client area

	// One black pixel serves all four cursors, stretched to lines by their picture sizes. The
	// palette is not filled here; that happens through the SetCurrentColor call that ends the
	// constructor.
	m_pCursorTexture = oNewPickTexture(1, 1);
	m_pPaletteTexture = oNewPickTexture(256, 256);
	m_pHueTexture = oNewPickTexture(1, 256);
	m_pAlphaTexture = oNewPickTexture(1, 256);
	if (uint8_t* p = oLockPixels(m_pCursorTexture.Get()))
	{
		oPut(p, oColors::Black);
		m_pCursorTexture->Unlock();
	}
	if (uint8_t* p = oLockPixels(m_pHueTexture.Get()))
	{
		// Row i holds hue i / 255, the same mapping OnMouseOnMainSlider uses to turn a mouse row
		// into a hue.
		for (unsigned i = 0; i < 256; ++i)
			oPut(p + 4 * i, oHSL(float(i) / 255.f, 1.f, 0.5f));
		m_pHueTexture->Unlock();
	}
	if (uint8_t* p = oLockPixels(m_pAlphaTexture.Get()))
	{
		for (unsigned i = 0; i < 256; ++i)
		{
			// White at the top stands for alpha 1 and black at the bottom for alpha 0, matching 1
			// - y / 255 in OnMouseOnAlphaSlider.
			float const g = float(255 - i) / 255.f;
			oPut(p + 4 * i, oCColor(g, g, g, 1.f));
		}
		m_pAlphaTexture->Unlock();
	}

	auto picture = [this](oCTResourcePtr<oCTexture> const& texture, int x, int y, int w, int h, void (oCColorPickWindow::*handler)(oCUIEvent&)) {
		oCUIPicture* pic = oNew<oCUIPicture>();
		AddChild(*pic);
		pic->SetTexture(texture);
		pic->SetPosition(x, y);
		pic->SetSize(w, h, true);
		pic->m_oMouseHandler = oTEventHandler(this, handler);
		return pic;
	};
	m_pPalette = picture(m_pPaletteTexture, x0, y0, 256, 256, &oCColorPickWindow::OnMouseOnPalette);
	m_pHueSlider = picture(m_pHueTexture, x0 + 260, y0, 16, 256, &oCColorPickWindow::OnMouseOnMainSlider);
	m_pAlphaSlider = picture(m_pAlphaTexture, x0 + 280, y0, 16, 256, &oCColorPickWindow::OnMouseOnAlphaSlider);
	// Cursors 0 and 1 are the horizontal and vertical palette lines, 2 marks the hue and 3 the
	// alpha. Their offsets of 260 and 280 are repeated in ReplaceCursors and the slider handlers
	// and must change together.
	m_apCursors[0] = _AddCursor(x0, y0, 256, 1);
	m_apCursors[1] = _AddCursor(x0, y0, 1, 256);
	m_apCursors[2] = _AddCursor(x0 + 260, y0, 16, 1);
	m_apCursors[3] = _AddCursor(x0 + 280, y0, 16, 1);

	auto zone = [this](int x, int y, int w, int h) {
		oCUIColorZoneWindow* z = oNew<oCUIColorZoneWindow>();
		AddChild(*z);
		z->SetPosition(x, y);
		z->SetSize(w, h, true);
		return z;
	};
	m_pInitialZone = zone(x0, y0 + 260, 32, 16);
	m_pCurrentZone = zone(x0 + 32, y0 + 260, 32, 16);

	auto label = [this](char const* text, int x, int y) {
		oCUILabel* l = AddLabel(oCTStr<char>(text), false);
		l->SetPosition(x, y);
		return l;
	};
	// Labels are measured from the window's left edge.
	int const lx = 20 - m.m_iLeft;

	m_pHexa = oNew<oCUIEdit>();
	AddChild(*m_pHexa);
	m_pHexa->SetPosition(x0 + 68, y0 + 256);
	m_pHexa->SetSize(84, c_iRowHeight, true);
	m_pHexa->m_oValueHandler = oTValueHandler(this, &oCColorPickWindow::OnEditHexaValueChanged);
	int const ex = x0 + 68, ey = y0 + 256;
	oCUILabel* mult = label("Multiplier", ex + 84 + 4, ey);
	// The right-hand column starts after the measured width of this label, and the hue,
	// saturation, lightness and value spinners below reuse the same x.
	int const mx = mult->GetPosition().m_iX + mult->GetWidth() + 4;
	m_pMultiplier = _AddSpinner(mx, ey, false);
	m_pMultiplier->m_oValueHandler = oTValueHandler(this, &oCColorPickWindow::OnEditMultiplierValueChanged);

	static char const* const s_apRows[] = {"Red", "Green", "Blue", "Alpha"};
	static char const* const s_apHsl[] = {"Hue", "Saturat.", "Light", "Value"};
	int y = ey + c_iRowHeight;
	int bottom = y;
	for (unsigned r = 0; r < 4; ++r, y += c_iRowHeight)
	{
		// Each row fills slots 2r and 2r + 1 with the 0..1 and 0..255 fields of one channel, plus
		// slot Hue + r in the right column. Row 1, for instance, fills slots 2 and 3, which are
		// green. This order must agree with the values table in _CurrentColorChanged.
		m_apChannels[2 * r] = _AddSpinner(ex, y, false);
		m_apChannels[2 * r + 1] = _AddSpinner(ex + 44, y, true);
		label(s_apRows[r], lx, y);
		label(s_apHsl[r], ex + 88, y);
		m_apChannels[Hue + r] = _AddSpinner(mx, y, false);
		bottom = y + c_iRowHeight;
	}
	for (oCUISpinner* s : m_apChannels)
		s->m_oValueHandler = oTValueHandler(this, &oCColorPickWindow::OnSpinnerValueChanged);

	oCUILabel* basics = label("Basics", lx, bottom + 4);
	y = basics->GetPosition().m_iY + basics->GetHeight();
	for (unsigned row = 0; row < 3; ++row, y += 16)
	{
		// The grey row needs 17 swatches to reach both ends, 0 / 16 black and 16 / 16 white. The
		// hue rows stop at 16, since hue 1 would repeat the red of hue 0.
		unsigned const count = row == 0 ? 17 : 16;
		for (unsigned k = 0; k < count; ++k)
		{
			oCUIColorZoneWindow* z = zone(x0 + 16 * int(k), y, 14, 14);
			z->m_oColor = row == 0 ? oHSL(0.f, 0.f, float(k) / 16.f) : oHSL(float(k) / 16.f, 1.f, row == 1 ? 0.5f : 0.25f);
			z->m_oMouseHandler = oTEventHandler(this, &oCColorPickWindow::OnMouseOnBasicColor);
			m_apPresets.AddCopy(z);
		}
	}
	oCUILabel* history = label("History", lx, y);
	y = history->GetPosition().m_iY + history->GetHeight();

	m_aoHistory.Reserve(c_uHistoryCount);
	oCUiEditorControl const* editor = oCUiEditorControl::Get();
	for (unsigned i = 0; i < c_uHistoryCount; ++i)
	{
		// An entry that can't be read stays white, so the list gets its full length even without
		// an editor or stored preferences.
		oCColor c = oColors::White;
		if (editor != nullptr)
		{
			// The name is built from the same pattern and index as in SaveInHistory; both must
			// match for stored colours to be found again.
			oCTString<char> name(c_sHistoryPref);
			oStringFormat(i, name);
			oCColor read = oColors::White;
			if (editor->GetPrefValue(name, read))
				c = oUISanitizeColor(read);
		}
		m_aoHistory.AddCopy(c);
	}
	for (unsigned row = 0; row < 2; ++row, y += 16)
		for (unsigned k = 0; k < 16; ++k)
		{
			oCUIColorZoneWindow* z = zone(x0 + 16 * int(k), y, 14, 14);
			// Row 1, column 3 gives index 19. The two rows read indices 0 to 31, so the history
			// must hold at least 32 colours.
			unsigned const index = 16 * row + k;
			z->m_oColor = m_aoHistory[index];
			z->SetTag(reinterpret_cast<void const*>(uintptr_t(index)));
			z->m_oMouseHandler = oTEventHandler(this, &oCColorPickWindow::OnMouseOnHistoryColor);
			m_apHistoryZones.AddCopy(z);
		}

	int const okY = y + m.m_iTop;
	oCUIButton* ok = AddButton(oCTStrLiteral<char>("Ok"));
	ok->SetPosition(x0 + 64, okY);
	ok->SetSize(104, c_iRowHeight, true);
	ok->m_oClickHandler = oTEventHandler(this, &oCColorPickWindow::OnOk);
	oCUIButton* cancel = AddButton(oCTStrLiteral<char>("Cancel"));
	cancel->SetPosition(x0 + 168, okY);
	cancel->SetSize(104, c_iRowHeight, true);
	cancel->m_oClickHandler = oTEventHandler(this, &oCColorPickWindow::OnCancel);
	m_pOk = ok;
	m_pCancel = cancel;

	SetSize(306 + m.m_iLeft + m.m_iRight, okY + c_iRowHeight + 4 + m.m_iBottom + m.m_iTop, true);
	// Must come last: the refresh it triggers writes to the cursors, both edits, the current
	// swatch and all the spinners, and it also paints the palette for the first time.
	SetCurrentColor(m_oCurrentColor, true, false);
}

oCColorPickWindow::~oCColorPickWindow()
{
	m_pCursorTexture = nullptr;
	m_pPaletteTexture = nullptr;
	m_pHueTexture = nullptr;
	m_pAlphaTexture = nullptr;
}

oCUIPicture* oCColorPickWindow::_AddCursor(int x, int y, int w, int h)
{
	oCUIPicture* pic = oNew<oCUIPicture>();
	AddChild(*pic);
	pic->SetTexture(m_pCursorTexture);
	pic->SetPosition(x, y);
	pic->SetSize(w, h, true);
	// The cursor lies over a picture that handles the mouse, so it must not take the clicks
	// itself.
	pic->SetMouseTarget(false);
	return pic;
}

oCUISpinner* oCColorPickWindow::_AddSpinner(int x, int y, bool unit)
{
	oCUISpinner* s = oNew<oCUISpinner>();
	AddChild(*s);
	s->SetPosition(x, y);
	s->SetSize(c_iSpinnerWidth, c_iRowHeight, true);
	// The flag selects the 0..255 whole number form. Both the text written by _CurrentColorChanged
	// and the division by 255 in OnSpinnerValueChanged depend on it.
	s->m_bUnitStep = unit;
	return s;
}

void oCColorPickWindow::SetInitialColor(oCColor const& colour)
{
	// Stored before normalising, so that OnCancel can return the colour with its full brightness.
	m_oInitialColor = oUISanitizeColor(colour);
	m_pInitialZone->m_oColor = m_oInitialColor;
	oCColor normalised;
	float scale = 1.f;
	m_oInitialColor.NormalizeTo(normalised, scale);
	// Set before SetCurrentColor, which writes the multiplier into its edit field.
	m_fMultiplier = scale;
	SetCurrentColor(normalised, true, false);
}

// Components are made finite but not clamped. Hue and saturation are kept from the HSV conversion;
// the HSL one is made for the lightness alone.
void oCColorPickWindow::SetCurrentColor(oCColor const& colour, bool replaceCursors, bool notify)
{
	m_oCurrentColor = oUISanitizeColor(colour);
	m_oCurrentColor.GetToHSV(m_fHue, m_fSaturation, m_fValue);
	float h = 0.f, s = 0.f;
	m_oCurrentColor.GetToHSL(h, s, m_fLightness);
	_CurrentColorChanged(replaceCursors, notify);
}

// Hue and saturation stay as given instead of being derived again from the colour. A grey has no
// hue of its own, so deriving it would lose the user's choice. Only the value is taken from the
// converted colour.
void oCColorPickWindow::SetCurrentHSL(float h, float s, float l, bool replaceCursors, bool notify)
{
	m_fHue = oClamp01(oSane(h));
	m_fSaturation = oClamp01(oSane(s));
	m_fLightness = oClamp01(oSane(l));
	m_oCurrentColor.SetFromHSL(m_fHue, m_fSaturation, m_fLightness);
	float hh = 0.f, ss = 0.f;
	m_oCurrentColor.GetToHSV(hh, ss, m_fValue);
	_CurrentColorChanged(replaceCursors, notify);
}

void oCColorPickWindow::SetCurrentHSV(float h, float s, float v, bool replaceCursors, bool notify)
{
	m_fHue = oClamp01(oSane(h));
	m_fSaturation = oClamp01(oSane(s));
	m_fValue = oClamp01(oSane(v));
	m_oCurrentColor.SetFromHSV(m_fHue, m_fSaturation, m_fValue);
	float hh = 0.f, ss = 0.f;
	m_oCurrentColor.GetToHSL(hh, ss, m_fLightness);
	_CurrentColorChanged(replaceCursors, notify);
}

// Alpha is left out of the scaling. A red of 0.5 with a multiplier of 4 gives 2, while an alpha of
// 0.5 stays 0.5.
oCColor oCColorPickWindow::GetFinalCurrentColor() const
{
	return oCColor(m_oCurrentColor.m_fR * m_fMultiplier, m_oCurrentColor.m_fG * m_fMultiplier, m_oCurrentColor.m_fB * m_fMultiplier,
		m_oCurrentColor.m_fA);
}

// Saturation grows from left to right and value falls from top to bottom, all for the current hue,
// so this must run again whenever the hue changes. Pixels are written row by row without gaps, the
// layout OnMouseOnPalette relies on.
void oCColorPickWindow::RecomputeColorPalette()
{
	uint8_t* p = oLockPixels(m_pPaletteTexture.Get());
	if (p == nullptr)
		return;
	float const hue = m_fHue;
	for (unsigned i = 0; i < 256; ++i)
	{
		float const v = 1.f - float(i) / 255.f;
		for (unsigned j = 0; j < 256; ++j, p += 4)
		{
			oCColor c(0.f, 0.f, 0.f, 1.f);
			c.SetFromHSV(hue, float(j) / 255.f, v);
			oPut(p, c);
		}
	}
	m_pPaletteTexture->Unlock();
}

void oCColorPickWindow::ReplaceCursors()
{
	// Positions are cut to whole pixels: a value of 0.25 gives 0.75 * 255 = 191.25, so row 191.
	m_apCursors[0]->SetPosition(0, int((1.f - m_fValue) * 255.f));
	m_apCursors[1]->SetPosition(int(m_fSaturation * 255.f), 0);
	m_apCursors[2]->SetPosition(260, int(m_fHue * 255.f));
	// Alpha is clamped here because SetCurrentColor accepts values outside 0..1, which would put
	// the cursor off the slider.
	m_apCursors[3]->SetPosition(280, int((1.f - oClamp01(m_oCurrentColor.m_fA)) * 255.f));
	RecomputeColorPalette();
}

// Every colour setter ends here, after its members are up to date. Callers pass replaceCursors as
// false while dragging, to skip repainting the palette and place the moved cursor themselves.
void oCColorPickWindow::_CurrentColorChanged(bool replaceCursors, bool notify)
{
	if (replaceCursors)
		ReplaceCursors();
	oCTString<char> text;
	oStringFormat(m_fMultiplier, text);
	m_pMultiplier->SetTitle(text);
	m_pCurrentZone->m_oColor = m_oCurrentColor;
	text.Clear();
	m_oCurrentColor.ToHexa(text);
	m_pHexa->SetTitle(text);
	// Indexed by channel number: each RGBA component appears twice, for its 0..1 and its 0..255
	// spinner.
	float const values[ChannelCount] = {m_oCurrentColor.m_fR, m_oCurrentColor.m_fR, m_oCurrentColor.m_fG, m_oCurrentColor.m_fG,
		m_oCurrentColor.m_fB, m_oCurrentColor.m_fB, m_oCurrentColor.m_fA, m_oCurrentColor.m_fA, m_fHue, m_fSaturation, m_fLightness,
		m_fValue};
	for (unsigned i = 0; i < ChannelCount; ++i)
	{
		oCUISpinner* s = m_apChannels[i];
		// The cast cuts the fraction, so 0.5 is shown as 127 in the whole number field and as 0.50
		// in the other.
		if (s->m_bUnitStep)
			s->SetTitle(oCTPrint<char>("%d", int(values[i] * 255.f)));
		else
			s->SetTitle(oCTPrint<char>("%0.2f", double(values[i])));
	}
	// Comes last, so the listener finds the window already showing the new colour.
	if (notify)
		_Notify(false);
}

void oCColorPickWindow::_Notify(bool validated)
{
	if (!_HasPickedCall())
		return;
	oCUIValueEvent event(this, validated);
	m_oColorPicked.Call(event);
}

// Tracks one drag and returns true when the event should pick a colour. The flag belongs to one
// picture, so a button pressed elsewhere and moved over it picks nothing. The release ends the
// drag without picking, and without a listener nothing is picked at all.
bool oCColorPickWindow::_Drag(oCUIEvent& event, oCUIPicture& picture, bool& flag)
{
	oCUISingleMouseBtnStatus const& left = event.m_oStatus.m_oLeft;
	if (left.m_bPressed)
	{
		// Capturing the mouse lets the drag go on when the pointer leaves the picture.
		picture.StealMouse();
		flag = true;
	}
	else if (left.m_bReleased)
	{
		if (flag)
			picture.UnStealMouse();
		flag = false;
		return false;
	}
	return flag && left.m_bDown && _HasPickedCall();
}

void oCColorPickWindow::OnMouseOnPalette(oCUIEvent& event)
{
	if (!_Drag(event, *m_pPalette, m_bDragPalette))
		return;
	// A captured mouse can report positions outside the picture, so 300 becomes 255 and -5 becomes
	// 0.
	int const x = oClamp255(event.m_i2MousePos.m_iX), y = oClamp255(event.m_i2MousePos.m_iY);
	oCTexture const* texture = m_pPaletteTexture.Get();
	uint8_t const* pixels = texture ? static_cast<uint8_t const*>(texture->GetRawPixels(32)) : nullptr;
	// The whole 256 by 256 image of 4 bytes per pixel must be present before it is indexed. For x
	// = 10 and y = 2 the offset is 4 * (512 + 10) = 2088.
	if (pixels == nullptr || texture->GetLockedSize() < 256u * 256u * 4u)
		return;
	oCColor const picked(oCColor4u(pixels + 4 * (256 * y + x)), m_oCurrentColor.m_fA);
	// The palette is not repainted, so it keeps its hue under the pointer even when the picked
	// pixel is grey or black. The cursors are then set to the exact mouse pixel.
	SetCurrentColor(picked, false, true);
	m_apCursors[0]->SetPosition(0, y);
	m_apCursors[1]->SetPosition(x, 0);
}

void oCColorPickWindow::OnMouseOnMainSlider(oCUIEvent& event)
{
	if (!_Drag(event, *m_pHueSlider, m_bDragHue))
		return;
	int const y = oClamp255(event.m_i2MousePos.m_iY);
	// Going through HSV keeps the chosen hue even when the colour is grey. Row 51 gives 51 / 255 =
	// 0.2. The repaint has to follow, since it reads the new hue.
	SetCurrentHSV(float(y) / 255.f, m_fSaturation, m_fValue, false, true);
	RecomputeColorPalette();
	m_apCursors[2]->SetPosition(260, y);
}

void oCColorPickWindow::OnMouseOnAlphaSlider(oCUIEvent& event)
{
	if (!_Drag(event, *m_pAlphaSlider, m_bDragAlpha))
		return;
	int const y = oClamp255(event.m_i2MousePos.m_iY);
	oCColor c = m_oCurrentColor;
	c.m_fA = 1.f - float(y) / 255.f;
	SetCurrentColor(c, false, true);
	m_apCursors[3]->SetPosition(280, y);
}

void oCColorPickWindow::OnMouseOnBasicColor(oCUIEvent& event)
{
	if (!event.m_oStatus.m_oLeft.m_bPressed || !_HasPickedCall())
		return;
	// Preset and history swatches share this handler, so the clicked window is looked up in both
	// lists.
	for (oCTVector<oCUIColorZoneWindow*> const* list : {&m_apPresets, &m_apHistoryZones})
		for (oCUIColorZoneWindow* zone : *list)
			if (zone == event.m_pWindow)
			{
				SetCurrentColor(zone->m_oColor, true, true);
				return;
			}
}

void oCColorPickWindow::OnMouseOnHistoryColor(oCUIEvent& event) { OnMouseOnBasicColor(event); }

void oCColorPickWindow::OnEditHexaValueChanged(oCUIValueEvent& event)
{
	if (!event.m_bValidated || !_HasPickedCall())
		return;
	oCColor c = oColors::White;
	c.FromHexa(m_pHexa->GetTitle().Sz());
	SetCurrentColor(c, true, true);
}

void oCColorPickWindow::OnEditMultiplierValueChanged(oCUIValueEvent& event)
{
	float v = 0.f;
	if (!event.m_bValidated || !oParseFloat(m_pMultiplier->GetTitle(), v))
		return;
	// The current colour stays as it is; only the result of GetFinalCurrentColor changes, so a
	// notification is enough and no field is rewritten.
	m_fMultiplier = v;
	_Notify(false);
}

void oCColorPickWindow::OnSpinnerValueChanged(oCUIValueEvent& event)
{
	if (!event.m_bValidated || !_HasPickedCall())
		return;
	// ChannelCount stands for "not found" and is rejected below before it can be used as an index.
	unsigned channel = ChannelCount;
	for (unsigned i = 0; i < ChannelCount; ++i)
		if (event.m_pWindow == m_apChannels[i])
			channel = i;
	float x = 0.f;
	if (channel == ChannelCount || !oParseFloat(m_apChannels[channel]->GetTitle(), x))
		return;
	if (m_apChannels[channel]->m_bUnitStep)
		x /= 255.f;
	// Clamping after the division gives both kinds of field one range: 51 in a 0..255 field
	// becomes 0.2, and 300 becomes 1.
	x = oClamp01(x);
	oCColor c = m_oCurrentColor;
	switch (channel)
	{
	case RedUnit:
	case RedByte: c.m_fR = x; break;
	case GreenUnit:
	case GreenByte: c.m_fG = x; break;
	case BlueUnit:
	case BlueByte: c.m_fB = x; break;
	case AlphaUnit:
	case AlphaByte: c.m_fA = x; break;
	// The HSL and HSV cases return at once because their setters already refresh and notify; the
	// RGBA cases share the SetCurrentColor call below.
	case Hue: SetCurrentHSL(x, m_fSaturation, m_fLightness, true, true); return;
	case Saturation: SetCurrentHSL(m_fHue, x, m_fLightness, true, true); return;
	case Lightness: SetCurrentHSL(m_fHue, m_fSaturation, x, true, true); return;
	default: SetCurrentHSV(m_fHue, m_fSaturation, x, true, true); return;
	}
	SetCurrentColor(c, true, true);
}

void oCColorPickWindow::SaveInHistory(oCColor const& colour)
{
	oCColor const c = oUISanitizeColor(colour);
	unsigned found = c_uHistoryCount;
	for (unsigned i = 0; i < m_aoHistory.GetLength(); ++i)
		if (m_aoHistory[i].IsNearlyEqual(c, c_fHistoryTolerance))
		{
			found = i;
			break;
		}
	// One entry goes before one is inserted, so a filled list keeps its length. A match at index 5
	// is removed, entries 0 to 4 move down to 1 to 5 and the colour returns at the front. Without
	// a match the oldest entry, the last, is dropped.
	if (found < m_aoHistory.GetLength())
		m_aoHistory.Remove(found);
	else if (!m_aoHistory.IsEmpty())
		m_aoHistory.Remove(m_aoHistory.GetLength() - 1);
	m_aoHistory.InsertCopy(0, c);
	oCUiEditorControl* editor = oCUiEditorControl::Get();
	// Insertion shifts the entries, so every swatch and stored preference is written again, not
	// just the first.
	for (unsigned i = 0; i < m_aoHistory.GetLength(); ++i)
	{
		if (i < m_apHistoryZones.GetLength())
			m_apHistoryZones[i]->m_oColor = m_aoHistory[i];
		if (editor != nullptr)
		{
			oCTString<char> name(c_sHistoryPref);
			oStringFormat(i, name);
			oCTString<char> text;
			m_aoHistory[i].Format(text);
			editor->SetPrefValue(name, text);
		}
	}
}

// Called from the window's own button handlers. As top modal window it is closed by the manager
// with the click event; otherwise deletion is delayed, and only for a window that still has a
// parent.
void oCColorPickWindow::_Close(oCUIEvent& event)
{
	oCUIWindowMgr* mgr = GetMgr();
	if (mgr != nullptr && mgr->GetTopModal() == this)
		mgr->DoDestroyModalWindowOnClick(event);
	else if (mgr != nullptr && !IsDestroyed() && GetParent() != nullptr)
		mgr->DelayDeleteWindow(*this);
}

void oCColorPickWindow::OnOk(oCUIEvent& event)
{
	// History receives the scaled colour, the same one the listener reads during the notification.
	SaveInHistory(GetFinalCurrentColor());
	_Notify(true);
	_Close(event);
}

void oCColorPickWindow::OnCancel(oCUIEvent& event)
{
	m_oCurrentColor = m_oInitialColor;
	// The initial colour was stored unscaled by any split, so a multiplier of 1 returns it
	// exactly. The validated notification then lets the listener undo the changes it received
	// while the window was open.
	m_fMultiplier = 1.f;
	_Notify(true);
	_Close(event);
}
