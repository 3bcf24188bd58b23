/*
 * Makes fonts available as resources: requests go to one global library, and the file extensions
 * fnt, bft and bmf are registered for the class.
 */
#include "Render/oFont.h"

#include "Render/oTexture.h"

oCTLibrary<oCFont> g_oFontLibrary(false);
oCResourceRef const g_oDefaultFont(oCTStrLiteral<char>("ui"), oCTStrLiteral<char>("SystemFont.fnt"));

void oCFont::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Font"));
	oIResource::RegisterResourceFileExtensions(meta, oCTStrLiteral<char>("*.fnt;*.bft;*.bmf"));
}
oREGISTER_CLASS(oCFont)

	oCTResourcePtr<oCFont> oCFont::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oFontLibrary.Request(ref, request);
}

oCFont::oCFont() = default;

oCFont::~oCFont() = default;

// Returns a plain pointer; the font's own resource pointer keeps its hold on the texture.
oCTexture* oCFont::GetTexture() const { return m_pPageTexture.Get(); }
