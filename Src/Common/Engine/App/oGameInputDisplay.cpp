/*
 * Turns a named input into key icons, labels and plus signs inside a rectangle. StaticDraw first
 * picks an atlas and a combination, then fills one slot per key, then places the slots with a
 * layout chosen by how many there are. Draw only supplies the window's own rectangle and alpha.
 * The definition and atlas are looked up again at each draw, so a changed binding or controller
 * shows at the next one. The description class reads and writes the settings by version and copies
 * them into a new display.
 */
#include "Engine/App/oGameInputDisplay.h"

#include <algorithm>

#include "Reflection/oMetaClass.h"
#include "Render/2d/oFont.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Ui/Descriptions/o2dElementStyle.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUISkin.h"

void oCUIGameInputDisplay::StaticConstructor(oCMetaClass&) {}
void oCUIGameInputDisplayDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("InputDisplay");
	meta.SetIcon("Editor/Icon/16-pad.png");
}
oREGISTER_CLASS(oCUIGameInputDisplay)
oREGISTER_CLASS(oCUIGameInputDisplayDesc)

namespace
{
	// Values at or past this one mean an empty slot, so the tests use >= rather than equality.
	constexpr unsigned c_uNoKey = oSInputKey::Count;

	// What one position of the combination shows: the icon when m_pUv is set, else the label.
	// m_bUsed stays false for an empty slot between two keys, which keeps its place in the layout.
	struct oSPromptSlot
	{
		oC2dQuadUv const* m_pUv = nullptr;
		oCTStr<char> m_sLabel;
		bool m_bUsed = false;
	};

	oCColor oTimesAlpha(oCColor colour, float alpha)
	{
		colour.m_fA *= alpha;
		return colour;
	}

	// Alignments are plain numbers taken from a text style, so anything above 2 is clamped before
	// the cast: 7 becomes 2.
	oEGfxAlign::Type oAlign(uint32_t value) { return oEGfxAlign::Type(std::min(value, 2u)); }

	// The quad's corners in texels of the texture.
	void oDrawUv(oCUiDrawer& drawer, oCTResourcePtr<oCTexture> const& texture, oC2dQuadUv const& uv, oCInt2 const& at, oCInt2 const& size,
		oCColor const& colour)
	{
		// The atlas stores corners as fractions of the texture and the drawer is given texels: u =
		// 0.125 on a texture 1024 wide becomes 128.
		float const w = float(texture->GetWidth()), h = float(texture->GetHeight());
		oCVec2 c[4];
		for (unsigned i = 0; i < 4; ++i)
			c[i] = oCVec2(uv.m_av2Uvs[i].m_fX * w, uv.m_av2Uvs[i].m_fY * h);
		drawer.Draw2DTexure(texture, c[0], c[1], c[2], c[3], at, at + size, colour, true);
	}

	// The cast drops the fraction, so sizes round towards zero: 100 × 0.33 gives 33, and 50 × 0.33
	// gives 16.
	oCInt2 oScaled(oCInt2 const& size, float scale) { return oCInt2(int32_t(float(size.m_iX) * scale), int32_t(float(size.m_iY) * scale)); }

	void oDrawPlus(oCUiDrawer& drawer, oCInt2 const& at, oCInt2 const& size, oEGfxAlign::Type h, oEGfxAlign::Type v, oCColor const& colour,
		oCFont* font, float lineHeight, float height)
	{
		// The line height is a divisor below. The negated test refuses zero, negative values and
		// NaN alike.
		if (font == nullptr || !(lineHeight > 0.f))
			return;
		drawer.Draw2DTextInRect(oCTStrLiteral<char>("+"), oCVec2(at), oCVec2(size), h, v, colour, oCTResourcePtr<oCFont>(font), height / lineHeight,
			false, nullptr);
	}
} // namespace

// --- display ----------------------------------------------------------------------------------

oCUIGameInputDisplay::oCUIGameInputDisplay() { m_oClientMargin = oCUIMargin(); }

void oCUIGameInputDisplay::Draw(oCUiDrawer& drawer)
{
	if (m_sInputId.IsEmpty())
		return;
	oCInt2 const at = drawer.GetOrigin();
	StaticDraw(drawer, at, at + GetSize(), m_sInputId, GetAlphaRecursive(), *this);
}

void oCUIGameInputDisplay::StaticDraw(oCUiDrawer& drawer, oCInt2 const& topLeft, oCInt2 const& bottomRight, oCTStr<char> const& id, float alpha,
	oCUIGameInputDisplay const& display)
{
	// The list does not exist outside its hook's lifetime, so a prompt drawn then ends here, just
	// as one with an unknown name does.
	oCGameInputDefList const* list = oCGameInputDefList::GetSingle();
	oCGameInputDef const* def = list ? list->FindInputDef(id) : nullptr;
	if (def == nullptr)
		return;
	oCGameInputAtlas const* atlas = nullptr;
	oCGameInputCombo const* combo = nullptr;
	if (display.m_bKeyboardOnly)
	{
		atlas = list->GetKeyboardAtlas();
		combo = &def->m_aoCombos[oCGameInputDef::c_uSlotKeyboard];
	}
	else
	{
		atlas = list->GetCurrentAtlas();
		combo = &def->GetCurrentPlatformKey();
		oCTVector<oCGameInputAtlas*> const& controllers = list->GetControllerAtlases();
		// An id of -1, or one past the end of the controller list, keeps the current controller
		// chosen above.
		if (display.m_iControllerId >= 0 && unsigned(display.m_iControllerId) < controllers.GetLength())
		{
			atlas = controllers[unsigned(display.m_iControllerId)];
			// The player's atlas tells which device is in use: the keyboard atlas selects slot 0,
			// any other slot 1. Without a keyboard atlas there is nothing to compare with, and the
			// combination for the current platform stays.
			if (list->GetKeyboardAtlas() != nullptr)
				combo = &def->m_aoCombos[atlas == list->GetKeyboardAtlas() ? oCGameInputDef::c_uSlotKeyboard : oCGameInputDef::c_uSlotPad];
		}
	}
	// The current atlas, the keyboard atlas and an entry of the controller list can each be null.
	if (atlas == nullptr)
		return;
	oCTResourcePtr<oCTexture> const texture = atlas->GetTexture().m_pResource;
	// While the texture is not ready, keys with an icon draw nothing, and keys with a label lose
	// only their frame.
	bool const textured = oUIIsTextureReady(texture.Get());
	oC2dQuadUv const* background = atlas->GetBackgroundUv();
	oSPromptSlot slots[oCGameInputCombo::c_uKeyCount];
	unsigned n = 0;
	for (unsigned k = 0; k < oCGameInputCombo::c_uKeyCount; ++k)
	{
		oSInputKey::EType const key = combo->m_aeKeys[k];
		if (unsigned(key) >= c_uNoKey)
			continue;
		slots[k].m_bUsed = true;
		slots[k].m_pUv = atlas->GetKeyUv(key);
		slots[k].m_sLabel = oSInputKey::GetShortLabel(key);
		// n is the last used position plus one, not the number of keys: keys in slots 0 and 2 give
		// n = 3 and the three-key layout.
		n = k + 1;
	}
	if (n == 0)
		return;
	oCColor const text = oTimesAlpha(display.GetTextColor(), alpha);
	oCFont* const font = display.GetFont();
	float const lineHeight = font ? font->GetLineHeightF() : 0.f;
	oCInt2 const s = bottomRight - topLeft;
	for (unsigned i = 0; i < n; ++i)
	{
		oCInt2 at = topLeft, size;
		if (n == 1)
		{
			// One key is centred: in a 100 × 100 box a scale of 0.5 gives a key of 50 at offset
			// 25.
			size = oScaled(s, display.m_fScaleOne);
			at = topLeft + oScaled(s, (1.f - display.m_fScaleOne) * 0.5f);
		}
		else if (n == 2)
		{
			// Two keys lie on the diagonal, the first at the top left and the second against the
			// bottom right corner. With 0.5 in a box of 100 they cover 0 to 50 and 50 to 100 on
			// both axes.
			size = oScaled(s, display.m_fScaleTwo);
			if (i == 1)
			{
				at = topLeft + oScaled(s, 1.f - display.m_fScaleTwo);
				oCInt2 const plus(drawer.GetOrigin().m_iX, at.m_iY);
				oDrawPlus(drawer, plus, s - size, oEGfxAlign::Right, oEGfxAlign::Left, text, drawer.GetFont(), lineHeight, float(s.m_iY - size.m_iY));
			}
		}
		else if (n == 3)
		{
			// Three keys go down in steps from left to right. The key size comes from
			// m_fScaleThree but the horizontal step from m_fScaleFour: in a box of 100 with the
			// defaults, keys of 40 start at x 0, 33 and 66 and y 13, 31 and 50.
			size = oScaled(s, display.m_fScaleThree);
			oCInt2 const b = oScaled(s, display.m_fScaleFour);
			float const s3 = display.m_fScaleThree, s4 = display.m_fScaleFour;
			at = oCInt2(topLeft.m_iX + int32_t(i) * b.m_iX, topLeft.m_iY + int32_t(s3 * float(b.m_iY)) + int32_t(s3 * float(b.m_iY) * float(i)) +
																int32_t(float(i) * (0.5f - s4) * float(b.m_iY)));
			if (i > 0)
			{
				oCInt2 const plus(at.m_iX - int32_t((1.f - s4) * float(size.m_iX)), at.m_iY - int32_t((0.5f - s4) * float(size.m_iY)));
				oDrawPlus(drawer, plus, size, oEGfxAlign::Left, oEGfxAlign::Left, text, font, lineHeight, float(size.m_iY));
			}
		}
		else
		{
			// Four keys form an arrow block: slot 0 sits above the middle, slots 1 to 3 run left
			// to right below it. A box of 100 with 0.33 puts slot 0 at (33, 16) and the others at
			// y 49 with x 0, 33 and 66.
			size = oScaled(s, display.m_fScaleFour);
			int32_t const x = i == 0 ? 1 : int32_t(i) - 1;
			at = oCInt2(topLeft.m_iX + x * size.m_iX, topLeft.m_iY + size.m_iY / 2 + (i == 0 ? 0 : size.m_iY));
		}
		oSPromptSlot const& slot = slots[i];
		if (!slot.m_bUsed)
			continue;
		if (slot.m_pUv != nullptr)
		{
			if (textured)
				oDrawUv(drawer, texture, *slot.m_pUv, at, size, oTimesAlpha(display.m_oIconColor, alpha));
			// A key that has an icon never falls back to its label, even when the texture was not
			// ready.
			continue;
		}
		if (slot.m_sLabel.IsEmpty())
			continue;
		// The frame takes the text colour, not the icon colour, so that it matches the label drawn
		// over it.
		if (background != nullptr && textured)
			oDrawUv(drawer, texture, *background, at, size, text);
		if (font == nullptr)
			continue;
		float scale = display.m_fTextScale;
		if (scale == 0.f)
		{
			oCVec2 const measured = font->GetTextDimensionsF(slot.m_sLabel, 1.f);
			// A label that measures nothing has no fitting scale.
			if (!(measured.m_fX > 0.f) || !(measured.m_fY > 0.f))
				continue;
			// The tighter direction decides, and the label fills 60% of it. A label of 20 × 10 on
			// a key of 50 × 50 has ratios 2.5 and 5, so the scale is 1.5 and the text 30 × 15.
			scale = 0.6f * std::min(float(size.m_iX) / measured.m_fX, float(size.m_iY) / measured.m_fY);
		}
		drawer.Draw2DTextInRect(slot.m_sLabel, oCVec2(at), oCVec2(size), oAlign(display.m_uHAlign), oAlign(display.m_uVAlign), text,
			oCTResourcePtr<oCFont>(font), scale, false, nullptr);
	}
}

// --- description ------------------------------------------------------------------------------

bool oCUIGameInputDisplayDesc::Serialize(oISerializer& s)
{
	if (!oC2dElementDesc::Serialize(s) || !s.Serialize(m_sInputId, nullptr))
		return false;
	// Fields are stored in the order written here, not in order of their version. Data of minor 3
	// holds the one-key scale, the icon colour and the style name, and the other members keep
	// their values. A new field needs a higher c_uMinor and its own test, or older data would be
	// read out of step.
	unsigned const minor = o2dStoredMinor(s, c_uClassId, c_uMinor);
	return (minor < 2 || s.Serialize(m_fScaleOne, nullptr)) && (minor < 4 || s.Serialize(m_fScaleTwo, nullptr)) &&
		   (minor < 5 || s.Serialize(m_bKeyboardOnly, nullptr)) && (minor < 3 || oSTSerialize<oCColor>::Serialize(s, m_oIconColor, nullptr)) &&
		   (minor < 1 || s.Serialize(m_sTextStyleName, nullptr)) && (minor < 6 || s.Serialize(m_iControllerId, nullptr));
}

void oCUIGameInputDisplayDesc::BuildShortName(oCTString<char>& out) const
{
	if (!m_sIdentifier.IsEmpty())
		out = m_sIdentifier;
	else if (!m_sInputId.IsEmpty())
		out = m_sInputId;
	else
		oC2dElementDesc::BuildShortName(out);
}

oCUIWindow* oCUIGameInputDisplayDesc::Create2dElement(oCUIWindow& parent)
{
	oCUIGameInputDisplay* display = oNew<oCUIGameInputDisplay>();
	parent.AddChild(*display);
	_SetElementFlags(*display, false);
	display->SetInputId(m_sInputId);
	display->SetControlerId(m_iControllerId);
	display->m_fScaleOne = m_fScaleOne;
	display->m_fScaleTwo = m_fScaleTwo;
	display->m_bKeyboardOnly = m_bKeyboardOnly;
	display->m_oIconColor = m_oIconColor;
	// An empty or unregistered style name leaves the display's own font, colour and centre
	// alignments. The three-key, four-key and text scales are not part of the description and keep
	// the display's defaults.
	if (!m_sTextStyleName.IsEmpty())
		if (oCTextStyle const* style = oC2dElementStyleMgr::Grab().FindStyleT<oCTextStyle>(m_sTextStyleName))
		{
			display->SetFont(style->_GetFont());
			display->SetTextColor(style->m_cColor);
			display->m_uVAlign = style->m_uVAlign;
			display->m_uHAlign = style->m_uHAlign;
		}
	return display;
}
