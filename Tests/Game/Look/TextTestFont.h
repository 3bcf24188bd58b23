#pragma once
// A generated font for the 3D text tests: no file, glyphs made in code.

#include "Render/2d/oFont.h"

// A font of two glyphs, 'A' and 'B', 10 units wide each, lines 10 high
// (or of the given line height).
inline oCTResourcePtr<oCFont> TestFont(unsigned lineHeight = 10)
{
	oCTResourcePtr<oCFont> font = oCFont::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	oCBmFont& bm = font->GrabBmFont();
	bm.m_uLineHeight = lineHeight;
	bm.m_uBase = 8;
	for (uint32_t code : {uint32_t('A'), uint32_t('B')})
	{
		oCBmFontChar* c = bm.AddChar(code);
		c->m_fWidth = 10.f;
		c->m_fHeight = 10.f;
		c->m_fXAdvance = 10.f;
	}
	return font;
}
