/*
 * Gives the two texture resource classes their labels, registers both for reflection and defines
 * the library that serves each.
 */
#include "Render/oTexture.h"

void oCTexture::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Texture")); }
void oCCubeMapTexture::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("CubeMap Texture")); }

oREGISTER_CLASS(oCTexture)
	oREGISTER_CLASS(oCCubeMapTexture)

		oCTLibrary<oCTexture> g_oTextureLibrary(true);
oCTLibrary<oCCubeMapTexture> g_oCCubeMapTextureLibrary(true);
