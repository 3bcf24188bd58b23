#pragma once
// oCFont ("*.fnt", "*.bft", "*.bmf"): a bitmap font, its page texture and its
// language kind, served by g_oFontLibrary. The engine's default font is
// g_oDefaultFont, archive "ui", path "SystemFont.fnt"; the render module
// holds it for the whole run.
//
//     oCTResourcePtr<oCFont> font = oCFont::Request(g_oDefaultFont, oCRscRequest::Default);
//
// The font lays text out from its glyph table (oCBmFont): BuildRects makes
// one screen quad per visible glyph, wrapping at breakable characters at the
// settings' wrap width, and ComputeTextDisplaySettings places a text block in
// a box. Font files are not read yet: a font resolves (a request always gives
// a font, the default one at worst) with an empty table, and code fills it:
//
//     oCBmFontChar& a = font->GrabBmFont().AddChar('A');  // null past U+FFFF
//     a.m_fWidth = 8; a.m_fHeight = 12; a.m_fXAdvance = 9;
//     font->SetPageTexture(page);                          // and the glyphs' UVs
//     font->BuildRects(quads, count, "AA", 10.f, 20.f, oCFontDrawSettings());
//
// A font without glyphs lays out nothing; its heights still follow its line
// height. Main thread only.

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Resource/oLibrary.h"
#include "Resource/oResource.h"
#include "Resource/oResourceRef.h"

class oCTexture;
class oC2dUvRect; // Render/oRenderModule.h

// What a glyph lookup does with a character the font lacks.
struct oSFontCharacterFallback
{
	enum EType : unsigned
	{
		Degrade = 0, // walk the fallback chain (oSUnicode::GetFallbackCharacter)
		Missing = 1, // the glyph of code 127
		Omit = 2,    // the exact glyph only
	};
};

// The layout state a rectangle modifier sees.
struct oSTextDrawRectState
{
	float m_fLineHeight = 0.f;   // unscaled, pixels
	float m_fScale = 1.f;        //
	uint32_t m_uCodepoint = 0;   // the character being laid out
	uint32_t m_uRectCounter = 0; // every rectangle made so far
	uint32_t m_uLineIndex = 0;   // counts '\n' only
	oCColor m_oColor;            // the settings' colour
};

// A callback object that may skip characters and adjust each glyph quad.
class oITextDrawRectModifier
{
public:
	virtual ~oITextDrawRectModifier() = default;
	// False: the character is skipped.
	virtual bool FilterChar(oSTextDrawRectState const&) { return true; }
	virtual void ModifyRect(oSTextDrawRectState const&, oC2dUvRect&) {}
	virtual void BeginText(oSTextDrawRectState const&) {}
	virtual void EndText(oSTextDrawRectState const&) {}
};

// How one text is drawn. A copy takes everything but the rectangle modifier,
// which belongs to the one drawing call it was given to: the copy's is null.
class oCFontDrawSettings
{
public:
	oCFontDrawSettings() = default;
	oCFontDrawSettings(oCColor const& colour, float scale, float wrapWidth, oSFontCharacterFallback::EType fallback,
		oITextDrawRectModifier* modifier)
		: m_oColor(colour), m_fScale(scale), m_fWrapWidth(wrapWidth), m_eFallback(fallback), m_pRectModifier(modifier)
	{
	}
	oCFontDrawSettings(oCFontDrawSettings const& o)
		: m_oColor(o.m_oColor), m_fScale(o.m_fScale), m_fWrapWidth(o.m_fWrapWidth), m_eFallback(o.m_eFallback)
	{
	}
	oCFontDrawSettings& operator=(oCFontDrawSettings const& o)
	{
		m_oColor = o.m_oColor;
		m_fScale = o.m_fScale;
		m_fWrapWidth = o.m_fWrapWidth;
		m_eFallback = o.m_eFallback;
		m_pRectModifier = nullptr;
		return *this;
	}

	oCColor m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
	float m_fScale = 1.f;      // multiplies glyph sizes and the line height
	float m_fWrapWidth = -1.f; // pixels; -1: no wrapping
	oSFontCharacterFallback::EType m_eFallback = oSFontCharacterFallback::Degrade;
	oITextDrawRectModifier* m_pRectModifier = nullptr; // may be null
};

// One glyph: its rectangle in the page (texels), its offset from the pen and
// its advance (pixels, y downwards), and the rectangle's texture coordinates.
struct oCBmFontChar
{
	float m_fX = 0.f;
	float m_fY = 0.f;
	float m_fWidth = 0.f;
	float m_fHeight = 0.f;
	float m_fXOffset = 0.f;
	float m_fYOffset = 0.f;
	float m_fXAdvance = 0.f; // 0: the glyph counts as absent
	uint32_t m_uPage = 0;
	float m_fULeft = 0.f;
	float m_fVTop = 0.f;
	float m_fURight = 0.f;
	float m_fVBottom = 0.f;

	// The UVs from the rectangle and the page's (1 / width, 1 / height).
	void ComputeUv(oCVec2 const& inverseSize);
};

// The glyph table of a bitmap font: glyphs, and a code table indexed by code
// point holding a glyph index or c_uInvalidIndex.
class oCBmFont
{
public:
	static constexpr uint32_t c_uInvalidIndex = 0xFFFFFFFFu;
	// Codes at or past this are never in the table: only the Basic
	// Multilingual Plane is drawn.
	static constexpr uint32_t c_uCodeLimit = 0x10000u;

	void Clear();
	// In the table, valid, and an advance that is not 0.
	bool HasChar(uint32_t code) const;
	// Only for a code where HasChar holds.
	oCBmFontChar const& GetChar(uint32_t code) const { return m_aChars[m_auCodeTable[code]]; }
	// The glyph whatever its advance, or null.
	oCBmFontChar const* FindCharOrOmit(uint32_t code) const;
	// As omit, else the glyph of 127, else null.
	oCBmFontChar const* FindCharOrMissing(uint32_t code) const;
	// Walks the fallback chain until a code has an entry; null at its end.
	oCBmFontChar const* FindCharOrDegrade(uint32_t code) const;
	oCBmFontChar const* FindCharOrFallback(uint32_t code, oSFontCharacterFallback::EType mode) const;
	// An empty glyph mapped to the code (the table grows with invalid
	// entries); null for a code at or past c_uCodeLimit.
	oCBmFontChar* AddChar(uint32_t code);
	// Glyph top (least yoffset) and bottom (largest yoffset + height).
	void ComputeGlyphBounds();

	oCTString<char> m_sPageFile;
	float m_fScale = 1.f;
	uint32_t m_uBase = 0;       // pixels from the top of a line to the baseline
	uint32_t m_uLineHeight = 0; // pixels
	uint32_t m_uScaleWidth = 0;
	uint32_t m_uScaleHeight = 0;
	uint32_t m_uPageCount = 0;
	float m_fGlyphBottom = -3.4028235e38f;
	float m_fGlyphTop = 3.4028235e38f;
	oCTVector<oCBmFontChar> m_aChars;
	oCTVector<uint32_t> m_auCodeTable;
};

class oCFont : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCFont, oIResource, 5730)
public:
	// The top-left start of a text block.
	struct oSTextDisplay
	{
		float m_fX = 0.f;
		float m_fY = 0.f;
	};

	static oCTResourcePtr<oCFont> Request(oCResourceRef const& ref, oCRscRequest const& request);

	oCFont();
	~oCFont() override;

	bool UsesCooking() const override { return true; }
	bool Install() override { return true; }
	bool Uninstall() override { return true; }

	oCTexture* GetTexture() const;
	oCTResourcePtr<oCTexture> const& GetTexturePtr() const { return m_pPageTexture; }
	// Keeps the page and gives every glyph its UVs on it (none without a size).
	void SetPageTexture(oCTResourcePtr<oCTexture> const& page);
	void RecomputeFontUv();
	oCBmFont const& GetBmFont() const { return m_oBmFont; }
	oCBmFont& GrabBmFont() { return m_oBmFont; }

	// --- metrics (pixels) -----------------------------------------------------------------
	uint32_t GetBaseLine() const { return m_oBmFont.m_uBase; }
	uint32_t GetLineHeight() const { return m_oBmFont.m_uLineHeight; }
	float GetLineHeightF() const { return float(m_oBmFont.m_uLineHeight); }
	// The degraded glyph's advance; 0 when absent.
	float GetCharWidthF(uint32_t code) const;
	// Over at most maxChars code points: (widest line × scale, lines × line
	// height × scale); '\r' is skipped, '\n' closes a line.
	oCVec2 GetTextDimensionsF(oCTStr<char> const& text, float scale, uint32_t maxChars = 0xFFFFFFFFu) const;
	oCVec2 GetTextDimensionsF(oCTStr<wchar_t> const& text, float scale, uint32_t maxChars = 0xFFFFFFFFu) const;
	// The text itself when it fits maxWidth, else a copy in buffer with '\n'
	// put at spaces (a word wider than a line is broken where it overflows).
	oCTStr<char> ComputeWrappedText(oCTStr<char> const& text, oCTString<char>& buffer, float maxWidth, float scale) const;
	oCTStr<wchar_t> ComputeWrappedText(oCTStr<wchar_t> const& text, oCTString<wchar_t>& buffer, float maxWidth, float scale) const;

	// --- layout ---------------------------------------------------------------------------
	// One quad per visible glyph into rects, from (x, y), count the quads
	// made. Quads that do not fit rects are not made: room for one per code
	// unit is always enough.
	void BuildRects(oCTBuffer<oC2dUvRect>& rects, unsigned& count, oCTStr<char> const& text, float x, float y,
		oCFontDrawSettings const& settings) const;
	void BuildRects(oCTBuffer<oC2dUvRect>& rects, unsigned& count, oCTStr<wchar_t> const& text, float x, float y,
		oCFontDrawSettings const& settings) const;
	// The start of the text block aligned in the box left..right, top..bottom
	// (a box whose bottom is not below its top grows upwards).
	void ComputeTextDisplaySettings(oCTStr<char> const& text, float left, float top, float right, float bottom,
		oEGfxAlign::Type horizontal, oEGfxAlign::Type vertical, oCFontDrawSettings const& settings, oSTextDisplay& display) const;
	void ComputeTextDisplaySettings(oCTStr<wchar_t> const& text, float left, float top, float right, float bottom,
		oEGfxAlign::Type horizontal, oEGfxAlign::Type vertical, oCFontDrawSettings const& settings, oSTextDisplay& display) const;

	// Empty for a font without language variants.
	oCTString<char> m_sLocalisationKind;

private:
	template <class C>
	void _ComputeTextDisplay(oCTStr<C> const& text, float left, float top, float right, float bottom,
		oEGfxAlign::Type horizontal, oEGfxAlign::Type vertical, oCFontDrawSettings const& settings, oSTextDisplay& display) const;

	oCTResourcePtr<oCTexture> m_pPageTexture; // null until a page is given
	oCBmFont m_oBmFont;
};

extern oCTLibrary<oCFont> g_oFontLibrary;
extern oCResourceRef const g_oDefaultFont;
