#include "Render/2d/oFont.h"

#include "Kernel/Strings/oUnicode.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Materials/oTexture.h"

oCTLibrary<oCFont> g_oFontLibrary(false);
oCResourceRef const g_oDefaultFont(oCTStrLiteral<char>("ui"), oCTStrLiteral<char>("SystemFont.fnt"));

void oCFont::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Font"));
	oIResource::RegisterResourceFileExtensions(meta, oCTStrLiteral<char>("*.fnt;*.bft;*.bmf"));
}
oREGISTER_CLASS(oCFont)

// --- glyph table ----------------------------------------------------------------------------

void oCBmFontChar::ComputeUv(oCVec2 const& inverseSize)
{
	m_fULeft = m_fX * inverseSize.m_fX;
	m_fVTop = m_fY * inverseSize.m_fY;
	m_fURight = (m_fX + m_fWidth) * inverseSize.m_fX;
	m_fVBottom = (m_fY + m_fHeight) * inverseSize.m_fY;
}

void oCBmFont::Clear()
{
	m_aChars.Clear();
	m_auCodeTable.Clear();
	m_fGlyphBottom = -3.4028235e38f;
	m_fGlyphTop = 3.4028235e38f;
}

bool oCBmFont::HasChar(uint32_t code) const
{
	return code < m_auCodeTable.GetLength() && m_auCodeTable[code] != c_uInvalidIndex && m_aChars[m_auCodeTable[code]].m_fXAdvance != 0.f;
}

oCBmFontChar const* oCBmFont::FindCharOrOmit(uint32_t code) const
{
	if (code >= m_auCodeTable.GetLength() || m_auCodeTable[code] == c_uInvalidIndex)
		return nullptr;
	return &m_aChars[m_auCodeTable[code]];
}

oCBmFontChar const* oCBmFont::FindCharOrMissing(uint32_t code) const
{
	if (oCBmFontChar const* glyph = FindCharOrOmit(code))
		return glyph;
	return m_auCodeTable.GetLength() > 127 ? FindCharOrOmit(127) : nullptr;
}

oCBmFontChar const* oCBmFont::FindCharOrDegrade(uint32_t code) const
{
	uint32_t candidate = code;
	while (candidate != 0)
	{
		if (oCBmFontChar const* glyph = FindCharOrOmit(candidate))
			return glyph;
		uint32_t const next = oSUnicode::GetFallbackCharacter(candidate);
		if (next == candidate)
			break; // a chain that stands still has no end
		candidate = next;
	}
	return nullptr;
}

oCBmFontChar const* oCBmFont::FindCharOrFallback(uint32_t code, oSFontCharacterFallback::EType mode) const
{
	switch (mode)
	{
	case oSFontCharacterFallback::Missing:
		return FindCharOrMissing(code);
	case oSFontCharacterFallback::Omit:
		return FindCharOrOmit(code);
	default:
		return FindCharOrDegrade(code);
	}
}

oCBmFontChar* oCBmFont::AddChar(uint32_t code)
{
	if (code >= c_uCodeLimit)
		return nullptr;
	while (m_auCodeTable.GetLength() <= code)
		m_auCodeTable.AddCopy(c_uInvalidIndex);
	m_auCodeTable[code] = m_aChars.GetLength();
	return &m_aChars.Add();
}

void oCBmFont::ComputeGlyphBounds()
{
	m_fGlyphBottom = -3.4028235e38f;
	m_fGlyphTop = 3.4028235e38f;
	for (oCBmFontChar const& c : m_aChars)
	{
		m_fGlyphBottom = c.m_fYOffset + c.m_fHeight > m_fGlyphBottom ? c.m_fYOffset + c.m_fHeight : m_fGlyphBottom;
		m_fGlyphTop = c.m_fYOffset < m_fGlyphTop ? c.m_fYOffset : m_fGlyphTop;
	}
}

// --- font -------------------------------------------------------------------------------------

oCTResourcePtr<oCFont> oCFont::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oFontLibrary.Request(ref, request);
}

oCFont::oCFont() = default;

oCFont::~oCFont() = default;

oCTexture* oCFont::GetTexture() const { return m_pPageTexture.Get(); }

void oCFont::SetPageTexture(oCTResourcePtr<oCTexture> const& page)
{
	m_pPageTexture = page;
	RecomputeFontUv();
}

void oCFont::RecomputeFontUv()
{
	oCTexture const* page = m_pPageTexture.Get();
	if (!page || !page->HasSize() || page->GetWidth() == 0 || page->GetHeight() == 0)
		return;
	oCVec2 const inverse(1.f / float(page->GetWidth()), 1.f / float(page->GetHeight()));
	for (oCBmFontChar& c : m_oBmFont.m_aChars)
		c.ComputeUv(inverse);
}

float oCFont::GetCharWidthF(uint32_t code) const
{
	oCBmFontChar const* glyph = m_oBmFont.FindCharOrDegrade(code);
	return glyph ? glyph->m_fXAdvance : 0.f;
}

namespace
{
	// A text as code units: UTF-8 with a byte of 0x80 or above is converted to
	// wide text first; pure ASCII is read byte by byte, without allocating.
	class oCFontUnits
	{
	public:
		explicit oCFontUnits(oCTStr<char> const& text)
		{
			for (uint32_t i = 0; i < text.GetLength(); ++i)
				if ((unsigned char)text[i] >= 0x80)
				{
					oCTString<char> const terminated(text);
					oSUnicode::ConvertFromUtf8(terminated.GetPtr(), m_sWide);
					m_pWide = m_sWide.GetPtr();
					m_uLength = m_sWide.GetLength();
					return;
				}
			m_pNarrow = text.GetPtr();
			m_uLength = text.GetLength();
		}
		explicit oCFontUnits(oCTStr<wchar_t> const& text) : m_pWide(text.GetPtr()), m_uLength(text.GetLength()) {}

		uint32_t GetLength() const { return m_uLength; }
		// Wide units are taken modulo 0x10000: only the Basic Multilingual Plane is drawn.
		uint32_t operator[](uint32_t i) const { return m_pNarrow ? (unsigned char)m_pNarrow[i] : uint32_t(m_pWide[i]) & 0xFFFFu; }

	private:
		char const* m_pNarrow = nullptr;
		wchar_t const* m_pWide = nullptr;
		uint32_t m_uLength = 0;
		oCTString<wchar_t> m_sWide;
	};

	oCVec2 MeasureUnits(oCBmFont const& font, oCFontUnits const& units, float scale, uint32_t maxChars)
	{
		float widest = 0.f, line = 0.f;
		uint32_t lines = 1;
		for (uint32_t i = 0; i < units.GetLength() && i < maxChars; ++i)
		{
			uint32_t const u = units[i];
			if (u == 0)
				break;
			if (u == '\r')
				continue;
			if (u == '\n')
			{
				++lines;
				line = 0.f;
				continue;
			}
			oCBmFontChar const* glyph = font.FindCharOrDegrade(u);
			line += glyph ? glyph->m_fXAdvance : 0.f;
			widest = line > widest ? line : widest;
		}
		return oCVec2(widest * scale, float(lines) * float(font.m_uLineHeight) * scale);
	}

	// Puts '\n' at spaces so that no line is wider than maxWidth; a word wider
	// than a whole line is broken before the unit that overflows.
	void WrapUnits(oCBmFont const& font, oCFontUnits const& units, float maxWidth, float scale, oCTString<wchar_t>& out)
	{
		oCTString<wchar_t> word;
		float line = 0.f, wordWidth = 0.f;
		for (uint32_t i = 0; i < units.GetLength(); ++i)
		{
			uint32_t const u = units[i];
			if (u == 0)
				break;
			oCBmFontChar const* glyph = font.FindCharOrDegrade(u);
			float const a = (glyph ? glyph->m_fXAdvance : 0.f) * scale;
			if (u == ' ' || u == '\n')
			{
				out += word;
				out += wchar_t(u);
				line = u == ' ' ? line + wordWidth + a : 0.f;
				word.Clear();
				wordWidth = 0.f;
			}
			else if (line + wordWidth + a <= maxWidth)
			{
				word += wchar_t(u);
				wordWidth += a;
			}
			else if (line != 0.f)
			{
				if (out.GetLength() && out.GetLast() == L' ')
					out.UnConstBuffer()[out.GetLength() - 1] = L'\n';
				else
					out += L'\n';
				word += wchar_t(u);
				wordWidth += a;
				line = 0.f;
			}
			else
			{
				out += word;
				out += L'\n';
				word.Clear();
				word += wchar_t(u);
				wordWidth = a;
			}
		}
		out += word;
	}

	void LayoutUnits(oCBmFont const& font, oCFontUnits const& units, oCTBuffer<oC2dUvRect>& rects, unsigned& count, float x0, float y0,
		oCFontDrawSettings const& settings)
	{
		float const scale = settings.m_fScale;
		float const step = float(font.m_uLineHeight) * scale;
		float const wrap = settings.m_fWrapWidth;
		oITextDrawRectModifier* const modifier = settings.m_pRectModifier;
		oSTextDrawRectState state;
		state.m_fLineHeight = float(font.m_uLineHeight);
		state.m_fScale = scale;
		state.m_oColor = settings.m_oColor;
		if (modifier)
			modifier->BeginText(state);

		float x = x0, y = y0;
		count = 0;
		uint32_t lineStart = 0;
		unsigned lineFirstRect = 0;
		for (uint32_t i = 0; i < units.GetLength(); ++i)
		{
			uint32_t const u = units[i];
			if (u == 0)
				break;
			if (u == '\n')
			{
				++state.m_uLineIndex;
				y += step;
				x = x0;
				lineStart = i + 1;
				lineFirstRect = count;
				continue;
			}
			if (u == '\r')
				continue;
			state.m_uCodepoint = u;
			if (modifier && !modifier->FilterChar(state))
				continue;
			uint32_t candidate = u;
			while (candidate != 0 && !font.HasChar(candidate))
			{
				uint32_t const next = oSUnicode::GetFallbackCharacter(candidate);
				candidate = next == candidate ? 0 : next;
			}
			if (candidate == 0 || count >= rects.GetLength())
				continue;
			oCBmFontChar const& glyph = font.GetChar(candidate);
			if (!(glyph.m_fXAdvance > 0.f))
				continue;
			oC2dUvRect& r = rects[count];
			r.m_av2Uvs[0] = oCVec2(glyph.m_fULeft, glyph.m_fVTop);
			r.m_av2Uvs[1] = oCVec2(glyph.m_fURight, glyph.m_fVTop);
			r.m_av2Uvs[2] = oCVec2(glyph.m_fURight, glyph.m_fVBottom);
			r.m_av2Uvs[3] = oCVec2(glyph.m_fULeft, glyph.m_fVBottom);
			r.m_fLeft = x + glyph.m_fXOffset * scale;
			r.m_fTop = y + glyph.m_fYOffset * scale;
			r.m_fRight = r.m_fLeft + glyph.m_fWidth * scale;
			r.m_fBottom = r.m_fTop + glyph.m_fHeight * scale;
			r.m_oColor = settings.m_oColor;
			state.m_uCodepoint = candidate;
			float const w0 = r.m_fRight - r.m_fLeft;
			if (modifier)
				modifier->ModifyRect(state, r);
			float const w1 = r.m_fRight - r.m_fLeft;
			++state.m_uRectCounter;
			x += (w1 - w0) + glyph.m_fXAdvance * scale;
			++count;

			if (wrap == -1.f || !(x - x0 > wrap))
				continue;
			// Back to the last breakable unit of the line: the line keeps the
			// quads up to it and the units after it are laid out again on the
			// next line. Without one the line keeps all, and the next starts
			// after the unit that overflowed.
			uint32_t p = i;
			unsigned kept = count;
			bool broken = false;
			unsigned j = count - 1;
			for (uint32_t pos = i; pos > lineStart; --pos)
			{
				if (oSUnicode::IsBreakableCodepoint(units[pos]))
				{
					p = pos;
					kept = j + 1;
					broken = true;
					break;
				}
				// Units without a quad make the two walks drift: never give
				// back quads of an earlier line.
				if (pos == lineStart + 1 || j == lineFirstRect)
					break;
				--j;
			}
			y += step;
			x = x0;
			lineStart = broken ? p + 1 : p;
			count = kept;
			lineFirstRect = count;
			i = p; // the loop goes on after p
		}
		if (modifier)
			modifier->EndText(state);
	}

	bool IsTop(oEGfxAlign::Type v) { return v == oEGfxAlign::Left; }
}

oCVec2 oCFont::GetTextDimensionsF(oCTStr<char> const& text, float scale, uint32_t maxChars) const
{
	return MeasureUnits(m_oBmFont, oCFontUnits(text), scale, maxChars);
}

oCVec2 oCFont::GetTextDimensionsF(oCTStr<wchar_t> const& text, float scale, uint32_t maxChars) const
{
	return MeasureUnits(m_oBmFont, oCFontUnits(text), scale, maxChars);
}

oCTStr<char> oCFont::ComputeWrappedText(oCTStr<char> const& text, oCTString<char>& buffer, float maxWidth, float scale) const
{
	oCFontUnits const units(text);
	if (float(int64_t(MeasureUnits(m_oBmFont, units, scale, 0xFFFFFFFFu).m_fX)) <= maxWidth)
		return text;
	oCTString<wchar_t> wide;
	WrapUnits(m_oBmFont, units, maxWidth, scale, wide);
	buffer.Clear();
	oSUnicode::EncodeToUtf8(buffer, wide);
	return buffer;
}

oCTStr<wchar_t> oCFont::ComputeWrappedText(oCTStr<wchar_t> const& text, oCTString<wchar_t>& buffer, float maxWidth, float scale) const
{
	oCFontUnits const units(text);
	if (float(int64_t(MeasureUnits(m_oBmFont, units, scale, 0xFFFFFFFFu).m_fX)) <= maxWidth)
		return text;
	buffer.Clear();
	WrapUnits(m_oBmFont, units, maxWidth, scale, buffer);
	return buffer;
}

void oCFont::BuildRects(oCTBuffer<oC2dUvRect>& rects, unsigned& count, oCTStr<char> const& text, float x, float y,
	oCFontDrawSettings const& settings) const
{
	LayoutUnits(m_oBmFont, oCFontUnits(text), rects, count, x, y, settings);
}

void oCFont::BuildRects(oCTBuffer<oC2dUvRect>& rects, unsigned& count, oCTStr<wchar_t> const& text, float x, float y,
	oCFontDrawSettings const& settings) const
{
	LayoutUnits(m_oBmFont, oCFontUnits(text), rects, count, x, y, settings);
}

template <class C>
void oCFont::_ComputeTextDisplay(oCTStr<C> const& text, float left, float top, float right, float bottom, oEGfxAlign::Type horizontal,
	oEGfxAlign::Type vertical, oCFontDrawSettings const& settings, oSTextDisplay& display) const
{
	float const s = settings.m_fScale;
	float const lh = float(m_oBmFont.m_uLineHeight);
	float w = 0.f, hgt = 0.f;
	if (settings.m_fWrapWidth != -1.f)
	{
		horizontal = oEGfxAlign::Left;
		if (!IsTop(vertical))
		{
			oCTString<C> buffer;
			oCVec2 const size = GetTextDimensionsF(ComputeWrappedText(text, buffer, right - left, s), s);
			w = size.m_fX;
			hgt = size.m_fY;
		}
	}
	else if (horizontal != oEGfxAlign::Left)
	{
		oCVec2 const size = GetTextDimensionsF(text, s);
		w = size.m_fX;
		hgt = size.m_fY;
	}
	else if (!IsTop(vertical))
	{
		uint32_t lines = 1;
		for (C const c : text)
			lines += c == C('\n') ? 1 : 0;
		hgt = float(lines) * lh * s;
	}
	float d = s * (float(m_oBmFont.m_uBase) - lh);
	if (bottom <= top)
	{
		d = -d;
		hgt = -hgt;
	}
	display.m_fX = horizontal == oEGfxAlign::Center ? left + ((right - left) - w) * 0.5f : horizontal == oEGfxAlign::Right ? right - w
																														   : left;
	display.m_fY = vertical == oEGfxAlign::Center ? top + ((bottom - top) - hgt) * 0.5f : vertical == oEGfxAlign::Right ? bottom - hgt - d
																														: top;
}

void oCFont::ComputeTextDisplaySettings(oCTStr<char> const& text, float left, float top, float right, float bottom, oEGfxAlign::Type horizontal,
	oEGfxAlign::Type vertical, oCFontDrawSettings const& settings, oSTextDisplay& display) const
{
	_ComputeTextDisplay(text, left, top, right, bottom, horizontal, vertical, settings, display);
}

void oCFont::ComputeTextDisplaySettings(oCTStr<wchar_t> const& text, float left, float top, float right, float bottom, oEGfxAlign::Type horizontal,
	oEGfxAlign::Type vertical, oCFontDrawSettings const& settings, oSTextDisplay& display) const
{
	_ComputeTextDisplay(text, left, top, right, bottom, horizontal, vertical, settings, display);
}
