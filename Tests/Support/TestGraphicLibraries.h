#pragma once
// Empties every library the render module's resources come from. Released
// dynamic resources wait in their library until it is flushed; tests flush to
// see them go (their GPU objects deleted, their memory back).

#include "Render/2d/oFont.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Shaders/oShader.h"
#include "Render/Materials/oTexture.h"
#include "Spatial/oTriangleMesh.h"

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

// A dynamic geometry of `meshes` meshes, mesh i's triangles written by
// fill(mesh, i), buffers and geometry boxed (the libraries' dynamic
// resources: flush them after the test).
template <class F>
oCTResourcePtr<oCGeometry> oTestDynamicGeometry(unsigned meshes, F&& fill)
{
	oCTResourcePtr<oCGeometry> geometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
	for (unsigned i = 0; i < meshes; ++i)
	{
		oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		fill(buffer->GrabMeshes().GrabSingle(), i);
		buffer->RecomputeBBox();
		oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		mesh->SetMeshBuffer(buffer);
		geometry->_AddMesh(mesh);
	}
	geometry->RecomputeBBox();
	return geometry;
}
