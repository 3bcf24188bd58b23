#pragma once
// oCFont ("*.fnt", "*.bft", "*.bmf"): a bitmap font, its page texture and its
// language kind, served by g_oFontLibrary. The engine's default font is
// g_oDefaultFont, archive "ui", path "SystemFont.fnt"; the render module
// holds it for the whole run.
//
//     oCTResourcePtr<oCFont> font = oCFont::Request(g_oDefaultFont, oCRscRequest::Default);
//
// This form reads no glyphs yet: a font resolves (a request always gives a
// font, the default one at worst) and installs without GPU work; the glyph
// tables, text layout and the page texture come with the 2D text drawing.
// Main thread only.

#include "Kernel/oString.h"
#include "Resource/oLibrary.h"
#include "Resource/oResource.h"
#include "Resource/oResourceRef.h"

class oCTexture;

class oCFont : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCFont, oIResource, 5730) public : static oCTResourcePtr<oCFont> Request(oCResourceRef const& ref, oCRscRequest const& request);

	oCFont();
	~oCFont() override;

	bool UsesCooking() const override { return true; }
	bool Install() override { return true; }
	bool Uninstall() override { return true; }

	oCTexture* GetTexture() const;

	// Empty for a font without language variants.
	oCTString<char> m_sLocalisationKind;

private:
	oCTResourcePtr<oCTexture> m_pPageTexture; // null until a page is read
};

extern oCTLibrary<oCFont> g_oFontLibrary;
extern oCResourceRef const g_oDefaultFont;
