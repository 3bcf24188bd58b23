// The debug fixture's tiled mesh on Mesa: the inserted tile's polygons
// through the library adapter and the six tile boxes in their state
// colours (green inserted, yellow built under an older grid stamp, orange
// built, purple never built, cyan built from nothing, red out of the grid),
// drawn through a view layer's "~DebugDraw" pass at 320 x 160 from above.
// Every channel within 3 of the golden, at most 0.5 % of the pixels off.
// Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestDetour --gtest_filter='NavDebugFrame.*'

#include <gtest/gtest.h>

#include "DetourDebugFixture.h"
#include "GlEngine/GlSceneFixture.h"
#include "GlEngine/oGl2dRenderModule.h"
#include "Render/Module/oImRenderModule.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Views/oImRenderPass.h"
#include "Support/TestPng.h"

namespace
{
	constexpr unsigned c_uNavFrameWidth = 320, c_uNavFrameHeight = 160;

	class NavDebugFrame : public GlSceneTest
	{
	protected:
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			SetUpScene(oCUInt2(c_uNavFrameWidth, c_uNavFrameHeight));
			g_oGl2dRenderModule.LoadModuleResources();
			m_b2d = true;
			m_oTiles.Make();
			if (HasFatalFailure())
				return;
			oCImRenderModule::Grab().Get3dDrawSignal().Add(this, &NavDebugFrame::Draw);
		}
		void TearDown() override
		{
			oCImRenderModule::Grab().Get3dDrawSignal().Remove(this, &NavDebugFrame::Draw);
			if (m_b2d)
				g_oGl2dRenderModule.FreeModuleResources();
			GlSceneTest::TearDown();
		}
		void Draw(oCImRenderer const& r) { m_oTiles.DrawAll(r); }

		oSDetourDebugTiles m_oTiles;
		bool m_b2d = false;
	};
} // namespace

TEST_F(NavDebugFrame, TilesInTheirStateColoursGolden)
{
	m_oCamera.SetPosition(oCVec3(24.f, 34.f, 30.f));
	m_oCamera.SetLookAt(oCVec3(24.f, 0.f, 9.6f));
	m_oCamera.SetHeightFovInDegree(50.f);
	m_oCamera.SetNear(0.5f);
	m_oCamera.SetFar(200.f);
	m_oCamera.SetClearColor(oCColor(0.05f, 0.05f, 0.1f, 1.f));

	oCViewRenderLayer* layer = new oCViewRenderLayer;
	layer->SetName(oCTStrLiteral<char>("Base Layer"));
	layer->AddDefaultOpaquePass();
	layer->AddDefaultImRenderOpaquePass();
	layer->SetCamera(&m_oCamera);
	layer->SetSceneGraph(&m_oGraph);
	layer->SetOutput(true);
	ASSERT_NE(layer->CreateColorAndDepthRt(m_oView, oSTexturePixelFormat::RGBA8, 1), nullptr);
	m_oPipeline.AddLayer(*layer);
	m_oPipeline._ComputeLayersOrdering();
	m_oPipeline.Render(m_oView);

	oCTexture* colour = layer->GetRenderTarget()->GetColor(0).Get();
	ASSERT_NE(colour, nullptr);
	std::vector<uint8_t> rgba(size_t(c_uNavFrameWidth) * c_uNavFrameHeight * 4);
	ASSERT_TRUE(Module().GetTextureBufferFromVideoMemory(*colour, rgba.data(), oCUInt2(c_uNavFrameWidth, c_uNavFrameHeight)));
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/NavDebug.png", rgba, c_uNavFrameWidth, c_uNavFrameHeight, 3, 0.005));
}
