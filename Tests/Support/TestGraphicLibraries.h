#pragma once
// Empties every library the render module's resources come from. Released
// dynamic resources wait in their library until it is flushed; tests flush to
// see them go (their GPU objects deleted, their memory back).

#include "Render/2d/oFont.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Shaders/oShader.h"
#include "Render/Materials/oTexture.h"

inline void oFlushGraphicLibraries()
{
	g_oRenderTargetLibrary.Clear(); // before the textures it holds
	g_oMaterialLibrary.Clear();
	g_oMeshBufferLibrary.Clear();
	g_oShaderLibrary.Clear();
	g_oShaderVariantLibrary.Clear();
	g_oFontLibrary.Clear();
	g_oTextureLibrary.Clear();
}
