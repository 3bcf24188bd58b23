#pragma once
// oCFont ("*.fnt", "*.bft", "*.bmf"): a bitmap font, its page texture and its
// language kind, served by g_oFontLibrary. The engine's default font is
// g_oDefaultFont, archive "ui", path "SystemFont.fnt" (TarnResources/ui,
// written by make_system_font.py beside it); the render module holds it for
// the whole run.
//
//     oCTResourcePtr<oCFont> font = oCFont::Request(g_oDefaultFont, oCRscRequest::Default);
//     font->DrawString(oCTStrLiteral<char>("Score"), 10.f, 20.f, oCFontDrawSettings());
//
// Files. The glyph table (oCBmFont) reads the BMFont text form (".fnt",
// ".fntl": the common line, one page line, the chars count and that many char
// lines; kerning is not read) and the binary form (".fnb", ".fnbl", and the
// generic cooked file ".gen" that TarnCook writes with SaveToBinary). A
// font whose name names a registered localisation kind ("Title~TXT.fnt")
// loads "Title~TXT.<language>.fntl" (".fnbl" for binary files) beside it when
// that exists, and reloads when the kind's language changes. The page is
// the file the font names, beside it in its archive (the default font's
// "SystemFont_0.png" for the library's default resource). A load that fails
// leaves a font without glyphs; the library then loads the default font's
// files into it.
//
// Text services. Layout (BuildRects) makes one screen quad per visible
// glyph; with a justify width the text wraps at breakable characters and
// each wrapped line is spread over that width (lines ended by '\n' and the
// last line are not). ComputeWrappedText puts '\n' at spaces, Shorten keeps
// the end of a text behind a mark, the hit tests answer the character under
// a point, ComputeTextDisplaySettings places a text block in a box,
// DrawString queues the quads on the 2D render module and BuildMesh makes a
// y-up mesh for 3D text. UTF-8 text is decoded where it is measured; for
// layout, text with a byte of 0x80 or above is converted to wide text, and
// wide code units draw modulo 0x10000 (the Basic Multilingual Plane only).
// Indices (caret, hit tests, maxChars) count code points.
//
// A font without glyphs lays out nothing; its heights still follow its line
// height. DrawString and BuildMesh share one quad buffer that only grows:
// main thread only, not reentrant.

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Platform/oLanguage.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Resource/oLibrary.h"
#include "Resource/oResource.h"
#include "Resource/oResourceRef.h"

class oCTexture;
class oC2dUvRect; // Render/oRenderModule.h
class oISerializer;
class oCMemoryBinaryStream;
struct oSTriangleMesh;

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
	oCFontDrawSettings(oCColor const& colour, float scale, float justifyWidth, oSFontCharacterFallback::EType fallback,
		oITextDrawRectModifier* modifier)
		: m_oColor(colour), m_fScale(scale), m_fJustifyWidth(justifyWidth), m_eFallback(fallback), m_pRectModifier(modifier)
	{
	}
	oCFontDrawSettings(oCFontDrawSettings const& o)
		: m_oColor(o.m_oColor), m_fScale(o.m_fScale), m_fJustifyWidth(o.m_fJustifyWidth), m_eFallback(o.m_eFallback)
	{
	}
	oCFontDrawSettings& operator=(oCFontDrawSettings const& o)
	{
		m_oColor = o.m_oColor;
		m_fScale = o.m_fScale;
		m_fJustifyWidth = o.m_fJustifyWidth;
		m_eFallback = o.m_eFallback;
		m_pRectModifier = nullptr;
		return *this;
	}

	oCColor m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
	float m_fScale = 1.f; // multiplies glyph sizes and the line height
	// Pixels; -1: none. Layout wraps at breakable characters past it and
	// spreads every wrapped line over it.
	float m_fJustifyWidth = -1.f;
	oSFontCharacterFallback::EType m_eFallback = oSFontCharacterFallback::Degrade; // not read by the font's layout
	oITextDrawRectModifier* m_pRectModifier = nullptr;                             // may be null
};

// Where Shorten cuts: the text always keeps its end (the mark replaces its
// start) whatever the place.
struct oSFontShorteningPlace
{
	enum EType : unsigned
	{
		Start = 0,
		End = 1,
	};
};

// A glyph as a text font file gives its rectangle: whole texels.
struct oCBmFontCharRaw
{
	uint32_t m_uX = 0;
	uint32_t m_uY = 0;
	uint32_t m_uWidth = 0;
	uint32_t m_uHeight = 0;
	float m_fXOffset = 0.f;
	float m_fYOffset = 0.f;
	float m_fXAdvance = 0.f;
	uint32_t m_uPage = 0;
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

	// The rectangle as floats; offsets, advance and page as they are.
	void CopyFrom(oCBmFontCharRaw const& raw);
	// The UVs from the rectangle and the page's (1 / width, 1 / height).
	void ComputeUv(oCVec2 const& inverseSize);
	// A u32 (written 0, ignored on reading), the rectangle, offsets and
	// advance, the page, then the four UVs.
	bool Serialize(oISerializer& s);
};

// The glyph table of a bitmap font: glyphs, and a code table indexed by code
// point holding a glyph index or c_uInvalidIndex.
//
//     oCBmFont table;
//     if (table.LoadFromText("ui/Title.fnt") && table.SaveToBinary("Title.fnb")) ...
//
// LoadFromText: a file that cannot be opened, a line that does not match,
// a page line missing or repeated, a negative count or id, an id at or past
// c_uCodeLimit, or fewer glyph lines than the count, fail; the glyphs read
// before stay. LoadFromBinary (versions 0 to 3) fails on a short or corrupt
// file, a newer version, or a code-table entry that is neither a glyph index
// nor c_uInvalidIndex, so that GetChar never reads outside the glyphs.
class oCBmFont
{
public:
	static constexpr uint32_t c_uInvalidIndex = 0xFFFFFFFFu;
	// Codes at or past this are never in the table: only the Basic
	// Multilingual Plane is drawn.
	static constexpr uint32_t c_uCodeLimit = 0x10000u;
	static constexpr uint32_t c_uBinaryVersion = 3;
	// A text file's lines are read into a buffer of this many bytes (the
	// last one for the terminator): a longer line reads as two.
	static constexpr unsigned c_uTextLineBuffer = 1000;

	void Clear();
	// In the table, valid, and an advance that is not 0.
	bool HasChar(uint32_t code) const;
	// Only for a code where HasChar holds.
	oCBmFontChar const& GetChar(uint32_t code) const { return m_aChars[m_auCodeTable[code]]; }
	oCBmFontChar& GrabChar(uint32_t code) { return m_aChars[m_auCodeTable[code]]; }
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

	bool LoadFromText(oCTStr<char> const& path);
	bool LoadFromBinary(oCTStr<char> const& path);
	bool SaveToBinary(oCTStr<char> const& path);
	// The binary form, in both directions.
	bool Serialize(oISerializer& s, char const* name);

	// Every decoded code point from 32 up is numbered from 0; those without a
	// glyph (absent, or of advance 0) give their number and code. '\n' is
	// never reported.
	void GetUnavailableCharacters(oCTStr<char> const& text, oCTVector<unsigned>& positions, oCTVector<uint32_t>& codes) const;
	void GetUnavailableCharacters(oCTStr<wchar_t> const& text, oCTVector<unsigned>& positions, oCTVector<uint32_t>& codes) const;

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

private:
	// Emptied, then the whole file read; false (reported) when it cannot be.
	bool _OpenEmptied(oCTStr<char> const& path, oCMemoryBinaryStream& file);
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

	static constexpr oCTStrLiteral<char> mc_sDefaultShortening{"..."};

	static oCTResourcePtr<oCFont> Request(oCResourceRef const& ref, oCRscRequest const& request);
	// The file of one language beside a font file: the path less its last
	// extension, '.', the language's symbol, then ".fnbl" (binary) or
	// ".fntl"; empty for no language.
	static oCTString<char> BuildLanguageFileName(oCTStr<char> const& path, oSLanguage::EType language, bool binary);

	oCFont();
	~oCFont() override;

	bool UsesCooking() const override { return true; }
	bool Install() override { return true; }
	bool Uninstall() override { return true; }
	// The entry's source file.
	bool LoadFromEntry() override;
	// A cooked (binary) or text file, or its language file.
	bool LoadFromCooking(oCTStr<char> const& path) override;
	// With cooked data in use, the default font's files (its source, else
	// its cooked names ".gen", ".fnb" then ".fnt").
	void LoadDefault() override;
	// No glyphs, no page.
	void Unload() override;

	oCTexture* GetTexture() const;
	oCTResourcePtr<oCTexture> const& GetTexturePtr() const { return m_pPageTexture; }
	// Keeps the page and gives every glyph its UVs on it (none without a size).
	void SetPageTexture(oCTResourcePtr<oCTexture> const& page);
	void RecomputeFontUv();
	oCBmFont const& GetBmFont() const { return m_oBmFont; }
	oCBmFont& GrabBmFont() { return m_oBmFont; }

	// --- metrics (pixels) -----------------------------------------------------------------
	uint32_t GetBaseLine() const { return m_oBmFont.m_uBase; }
	// base × scale, truncated.
	uint32_t GetBaseLine(float scale) const { return uint32_t(float(m_oBmFont.m_uBase) * scale); }
	uint32_t GetLineHeight() const { return m_oBmFont.m_uLineHeight; }
	float GetLineHeightF() const { return float(m_oBmFont.m_uLineHeight); }
	// The degraded glyph's advance; 0 when absent.
	float GetCharWidthF(uint32_t code) const;
	uint32_t GetCharWidth(uint32_t code) const { return uint32_t(GetCharWidthF(code)); }

	// --- measuring ------------------------------------------------------------------------
	// scale × the advances of every code point ('\n' is not special here).
	float GetStringWidthF(oCTStr<char> const& text, float scale) const;
	float GetStringWidthF(oCTStr<wchar_t> const& text, float scale) const;
	int GetStringWidth(oCTStr<char> const& text, float scale) const { return int(GetStringWidthF(text, scale)); }
	int GetStringWidth(oCTStr<wchar_t> const& text, float scale) const { return int(GetStringWidthF(text, scale)); }
	// Over at most maxChars code points: (widest line × scale, lines × line
	// height × scale); '\r' is skipped, '\n' closes a line.
	oCVec2 GetTextDimensionsF(oCTStr<char> const& text, float scale, uint32_t maxChars = 0xFFFFFFFFu) const;
	oCVec2 GetTextDimensionsF(oCTStr<wchar_t> const& text, float scale, uint32_t maxChars = 0xFFFFFFFFu) const;
	oCUInt2 GetTextDimensions(oCTStr<char> const& text, float scale, uint32_t maxChars = 0xFFFFFFFFu) const;
	oCUInt2 GetTextDimensions(oCTStr<wchar_t> const& text, float scale, uint32_t maxChars = 0xFFFFFFFFu) const;
	// The caret before code point index: (width of its line, height of the
	// text up to it).
	oCVec2 GetTextCaretPositionF(oCTStr<char> const& text, float scale, uint32_t index) const;
	oCVec2 GetTextCaretPositionF(oCTStr<wchar_t> const& text, float scale, uint32_t index) const;
	oCUInt2 GetTextCaretPosition(oCTStr<char> const& text, float scale, uint32_t index) const;
	oCUInt2 GetTextCaretPosition(oCTStr<wchar_t> const& text, float scale, uint32_t index) const;
	// Lines × line height, unscaled (an empty text is one line).
	float GetTextHeightF(oCTStr<char> const& text) const;
	float GetTextHeightF(oCTStr<wchar_t> const& text) const;

	// --- wrapping and shortening ------------------------------------------------------------
	// The text itself when it fits maxWidth, else a copy in buffer with '\n'
	// put at spaces (a word wider than a line is broken where it overflows).
	oCTStr<char> ComputeWrappedText(oCTStr<char> const& text, oCTString<char>& buffer, float maxWidth, float scale) const;
	oCTStr<wchar_t> ComputeWrappedText(oCTStr<wchar_t> const& text, oCTString<wchar_t>& buffer, float maxWidth, float scale) const;
	oCTStr<char> ComputeWrappedText(oCTStr<char> const& text, oCTString<char>& buffer, int maxWidth, float scale) const
	{
		return ComputeWrappedText(text, buffer, float(maxWidth), scale);
	}
	oCTStr<wchar_t> ComputeWrappedText(oCTStr<wchar_t> const& text, oCTString<wchar_t>& buffer, int maxWidth, float scale) const
	{
		return ComputeWrappedText(text, buffer, float(maxWidth), scale);
	}
	// The mark followed by the longest end of the text that fits maxWidth
	// with it (unscaled, whole-pixel advances); the text itself when it all
	// fits, empty when not even its last character does.
	oCTString<char> Shorten(oCTStr<char> const& text, unsigned maxWidth, oSFontShorteningPlace::EType place = oSFontShorteningPlace::Start,
		oCTStr<char> const& mark = mc_sDefaultShortening) const;

	// --- hit testing ------------------------------------------------------------------------
	// The index of the code point under pos.x on one line (0 left of it,
	// the index of the first '\n', or maxChars past the end).
	int FindCharAtLinePosition(oCInt2 const& pos, oCTStr<char> const& text, uint32_t maxChars, float scale) const;
	int FindCharAtLinePosition(oCInt2 const& pos, oCTStr<wchar_t> const& text, uint32_t maxChars, float scale) const;
	// The row is pos.y / (line height × scale) (0 when that height is below
	// a pixel); within it, the first code point whose unscaled whole-pixel
	// advances run past pos.x (the row's first below x 1, its '\n' past its
	// end); -1 past the text or its maxChars code points.
	int FindCharAtMultilinePosition(oCInt2 const& pos, oCTStr<char> const& text, uint32_t maxChars, float scale) const;
	int FindCharAtMultilinePosition(oCInt2 const& pos, oCTStr<wchar_t> const& text, uint32_t maxChars, float scale) const;

	// --- layout and drawing -----------------------------------------------------------------
	// One quad per visible glyph into rects, from (x, y), count the quads
	// made. Quads that do not fit rects are not made: room for one per code
	// unit is always enough.
	void BuildRects(oCTBuffer<oC2dUvRect>& rects, unsigned& count, oCTStr<char> const& text, float x, float y,
		oCFontDrawSettings const& settings) const;
	void BuildRects(oCTBuffer<oC2dUvRect>& rects, unsigned& count, oCTStr<wchar_t> const& text, float x, float y,
		oCFontDrawSettings const& settings) const;
	// Lays the text out from (x, y) in the shared quad buffer and queues the
	// quads, blended, with the page on the 2D render module.
	void DrawString(oCTStr<char> const& text, float x, float y, oCFontDrawSettings const& settings) const;
	void DrawString(oCTStr<wchar_t> const& text, float x, float y, oCFontDrawSettings const& settings) const;
	// The mesh emptied, then one quad per glyph laid out from (0, 0): corners
	// (x, -y, 0) so that the text stands upright with y up, normal +z, the
	// glyph's UVs and the settings' colour, wound (0, 2, 1), (2, 0, 3).
	void BuildMesh(oSTriangleMesh& mesh, oCTStr<char> const& text, oCFontDrawSettings const& settings) const;
	// The start of the text block aligned in the box left..right, top..bottom
	// (a box whose bottom is not below its top grows upwards).
	void ComputeTextDisplaySettings(oCTStr<char> const& text, float left, float top, float right, float bottom,
		oEGfxAlign::Type horizontal, oEGfxAlign::Type vertical, oCFontDrawSettings const& settings, oSTextDisplay& display) const;
	void ComputeTextDisplaySettings(oCTStr<wchar_t> const& text, float left, float top, float right, float bottom,
		oEGfxAlign::Type horizontal, oEGfxAlign::Type vertical, oCFontDrawSettings const& settings, oSTextDisplay& display) const;
	// The same for a box with y downwards only: no flip for upward boxes.
	void ComputeTextDisplaySettingsNoHack(oCTStr<char> const& text, float left, float top, float right, float bottom,
		oEGfxAlign::Type horizontal, oEGfxAlign::Type vertical, oCFontDrawSettings const& settings, oSTextDisplay& display) const;

	// --- availability -----------------------------------------------------------------------
	void GetUnavailableCharacters(oCTStr<char> const& text, oCTVector<unsigned>& positions, oCTVector<uint32_t>& codes) const
	{
		m_oBmFont.GetUnavailableCharacters(text, positions, codes);
	}
	void GetUnavailableCharacters(oCTStr<wchar_t> const& text, oCTVector<unsigned>& positions, oCTVector<uint32_t>& codes) const
	{
		m_oBmFont.GetUnavailableCharacters(text, positions, codes);
	}

	// Empty for a font without language variants.
	oCTString<char> m_sLocalisationKind;

private:
	template <class C>
	void _ComputeTextDisplay(oCTStr<C> const& text, float left, float top, float right, float bottom, oEGfxAlign::Type horizontal,
		oEGfxAlign::Type vertical, oCFontDrawSettings const& settings, bool flipUpwards, oSTextDisplay& display) const;
	template <class C>
	void _DrawString(oCTStr<C> const& text, float x, float y, oCFontDrawSettings const& settings) const;
	// A load from a path: the language file, the table, the page (the
	// default font's page when defaultFont is set).
	bool _Load(oCTStr<char> const& path, bool defaultFont);
	void _OnLanguageChanged(oCTStr<char> const& kind, oSLanguage::EType previous, oSLanguage::EType current);

	oCTResourcePtr<oCTexture> m_pPageTexture; // null until a page is given
	oCBmFont m_oBmFont;
	bool m_bLanguageNotifier = false;
};

extern oCTLibrary<oCFont> g_oFontLibrary;
extern oCResourceRef const g_oDefaultFont;
