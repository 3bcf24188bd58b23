#pragma once
// A 2D render module that records what reaches the back end: every
// InternalDraw2DTextures call (texture, a copy of the quads, blending) and
// every line. It is the 2D-module singleton while it lives; make it on the
// heap (its batch is large).
//
//     auto module = std::make_unique<oCRecording2dRenderModule>();
//     module->Draw2DTexure(texture, quad, true);
//     module->Flush2DTextureBuffer();
//     EXPECT_EQ(module->m_aDraws.size(), 1u);

#include <vector>

#include "Render/2d/o2dRenderModule.h"

class oCRecording2dRenderModule : public oI2dRenderModule
{
public:
	struct oSDraw
	{
		oCTexture* m_pTexture = nullptr;
		std::vector<oC2dUvRect> m_aQuads;
		bool m_bBlend = false;
	};
	struct oSLine
	{
		oCVec2 m_v2From;
		oCVec2 m_v2To;
	};

	void InternalDraw2DTextures(oCTexture& texture, oC2dUvRect const* quads, unsigned count, bool bBlend) override
	{
		m_aDraws.push_back(oSDraw{&texture, std::vector<oC2dUvRect>(quads, quads + count), bBlend});
	}
	void Draw2DLine(oCVec2 const& from, oCVec2 const& to, float, oCColor const&) override { m_aLines.push_back(oSLine{from, to}); }

	std::vector<oSDraw> m_aDraws;
	std::vector<oSLine> m_aLines;
};
