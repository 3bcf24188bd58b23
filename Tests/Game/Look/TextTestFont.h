#pragma once
// For the 3D text tests: a generated font (no file, glyphs made in code)
// and a fixture with a level and a scene runner that empties the render
// libraries the texts filled when it ends.

#include <gtest/gtest.h>

#include "Engine/Scene/oGameLevel.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Support/SceneRunner.h"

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

class oCTextTest : public ::testing::Test
{
protected:
	void TearDown() override
	{
		if (m_bAdded)
			m_oRun.RemoveLevel(m_oLevel);
		m_pFont.Clear();
		g_oFontLibrary.Clear();
		g_oGeometryLibrary.Clear();
		g_oMeshLibrary.Clear();
		g_oMaterialLibrary.Clear();
		g_oMeshBufferLibrary.Clear();
		g_oTextureLibrary.Clear();
	}
	void Register()
	{
		m_oRun.AddLevel(m_oLevel);
		m_bAdded = true;
	}

	oCTResourcePtr<oCFont> m_pFont = TestFont();
	oCGameLevel m_oLevel;
	oCSceneRunner m_oRun;
	bool m_bAdded = false;
};
