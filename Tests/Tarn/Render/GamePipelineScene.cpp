// The game pipeline over a small scene on Mesa: the sun's shadow layer
// feeding the pipeline's shadow filtering and darkening the floor, cube
// maps drawn through an environment pipeline that leaves the view its own,
// and a grass field's points grown into blades by the game's grass material.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "GlEngine/GlSceneFixture.h"
#include "GlEngine/oGlFunctions.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/PostFx/oColorGradingSettings.h"
#include "Render/Scene/oLightsParams.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Views/oShadowSurface.h"
#include "Tarn/Objects/oK7GrassFieldGo.h"
#include "Tarn/Scene/oK7Heroes.h"
#include "Tarn/Render/oK7RenderPipeline.h"

namespace
{
	class GamePipelineScene : public GlSceneTest
	{
	protected:
		void WriteProbes() override
		{
			std::filesystem::copy(TARN_RESOURCES "/PostFx", m_sRoot + "PostFx");
			std::filesystem::create_directories(m_sRoot + "_Cooking/@shaders");
			std::filesystem::copy(TARN_RESOURCES "/_Cooking/PostFx", m_sRoot + "_Cooking/PostFx");
			std::filesystem::copy(TARN_RESOURCES "/Materials", m_sRoot + "Materials");
			std::filesystem::copy(TARN_RESOURCES "/_Cooking/Materials", m_sRoot + "_Cooking/Materials");
			std::filesystem::copy_file(TARN_RESOURCES "/_Cooking/@shaders/RGBTable16x1.png.Texture.gen", m_sRoot + "_Cooking/@shaders/RGBTable16x1.png.Texture.gen");
		}

		// The game pipeline, started, on a view of that size with an output of its own.
		void Build(oCUInt2 const& size)
		{
			SetUpScene(size);
			m_pOutput = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest::Default);
			m_pOutput->Lock();
			m_pOutput->Create(size);
			m_pOutput->CreateColor(oSTexturePixelFormat::RGBA8, 0, nullptr);
			m_pOutput->Unlock();
			m_oView.SetRenderTarget(m_pOutput.Get());
			m_pGame = oK7SetupRenderPipeline(m_oView, 0);
			m_pGame->Init();
			m_pGame->SetDefaultSceneGraph(&m_oGraph);
			m_pGame->_ComputeLayersOrdering();
		}
		void Frame()
		{
			m_oGraph._UpdateSceneGraph();
			m_pGame->SetMainCullingCamera(&m_oCamera);
			m_pGame->UpdateRenderCam(m_oCamera);
			m_pGame->Render(m_oView);
		}
		void TearDown() override
		{
			if (m_pGame)
			{
				m_pGame->Destroy();
				m_oView.SetPipeline(new oCRenderPipeline);
				m_pGame = nullptr;
			}
			m_oView.SetRenderTarget(nullptr);
			m_pOutput.Clear();
			oCColorGradingSettings::UnloadDefaultColorGradingTexture();
			GlSceneTest::TearDown();
		}

		std::vector<uint8_t> Read(oCTexture* texture)
		{
			if (!texture)
				return {};
			std::vector<uint8_t> rgba(size_t(texture->GetWidth()) * texture->GetHeight() * 4);
			EXPECT_TRUE(Module().GetTextureBufferFromVideoMemory(*texture, rgba.data(), texture->GetSize()));
			return rgba;
		}
		// The output's pixel where a world point lands (bottom row first).
		uint8_t const* PixelOf(std::vector<uint8_t> const& rgba, oCVec3 const& world)
		{
			oCUInt2 const size = m_oView.GetSize();
			oCMatrix4 viewProjection;
			m_oCamera.ComputeViewProjectionMatrix(size, viewProjection, false, false);
			oCVec3 const clip = viewProjection.TransformPointH(world);
			unsigned const x = unsigned((clip.m_fX * 0.5f + 0.5f) * float(size.m_uX)), y = unsigned((clip.m_fY * 0.5f + 0.5f) * float(size.m_uY));
			return &rgba[(size_t(y) * size.m_uX + x) * 4];
		}
		unsigned GlErrors()
		{
			unsigned n = 0;
			while (g_oGl.GetError() != GL_NO_ERROR && n < 100)
				++n;
			return n;
		}

		oCTResourcePtr<oCRenderTarget> m_pOutput;
		oCK7RenderPipeline* m_pGame = nullptr;
	};
}

// A sun that takes part in the forward path gets a shadow layer from the
// base layer: after the pipeline's update its map and matrix are the shadow
// filtering's, and a floating quad shades the floor where the sun throws it.
TEST_F(GamePipelineScene, TheSunsShadowLayerFeedsTheShadowFiltering)
{
	Build(oCUInt2(160, 160));
	Place(Quad(4.f, false), GBufferMaterial(oCColor(0.8f, 0.8f, 0.8f, 1.f), 0.8f, 0.f), oCVec3(0.f, 0.f, 0.f));
	Place(Quad(0.5f, false), GBufferMaterial(oCColor(0.8f, 0.8f, 0.8f, 1.f), 0.8f, 0.f), oCVec3(0.f, 1.f, 0.f));
	// From up and +x: the shadow falls 1 m towards -x.
	oC3dDirectionalLight& sun = Light<oC3dDirectionalLight>(oCVec3(4.f, 4.f, 0.f), oCColor(1.f, 1.f, 1.f, 1.f));
	sun.SetRotation(oCQuaternion::FromAtAndUp(oCVec3(-1.f, -1.f, 0.f).GetNormalized(), oCVec3(0.f, 0.f, 1.f)));
	sun.m_bCastsShadows = true;
	sun.m_eRenderPipeline = oSLightRenderPipeline::Both;
	sun.m_fDiffuseIntensity = 2.f;
	m_oCamera.SetPosition(oCVec3(0.f, 8.f, 0.f));
	m_oCamera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
	m_oCamera.SetRequiredUp(oCVec3(0.f, 0.f, -1.f));
	m_oCamera.SetHeightFovInDegree(60.f);
	m_oCamera.SetNear(0.5f);
	m_oCamera.SetFar(50.f);
	Frame();
	Frame();
	oCRenderLight const* record = m_pGame->GetBaseLayer()->GetLightConfig().FindDirectionalLightCastingShadows();
	ASSERT_NE(record, nullptr);
	ASSERT_NE(record->m_pShadow, nullptr);
	oCShaderParamSet const& pcf = m_pGame->GetPcfLayer()->m_oParams;
	auto const* map = static_cast<oCTextureShaderParam const*>(pcf._FindParam(oCGfxId("shadowMap")));
	auto const* matrix = static_cast<oCMatrix4ShaderParam const*>(pcf._FindParam(oCGfxId("shadowMatrix")));
	ASSERT_TRUE(map && matrix);
	EXPECT_EQ(map->m_tValue.Get(), record->m_pShadow->m_pDepthTexture.Get());
	EXPECT_TRUE(matrix->m_tValue == record->m_pShadow->m_m4Matrix);
	std::vector<uint8_t> const frame = Read(m_pOutput->GetColor(0).Get());
	ASSERT_FALSE(frame.empty());
	uint8_t const* shaded = PixelOf(frame, oCVec3(-1.f, 0.f, 0.f));
	uint8_t const* lit = PixelOf(frame, oCVec3(2.f, 0.f, 1.5f));
	EXPECT_GT(int(lit[1]), int(shaded[1]) + 60) << "the floor under the quad's shadow is darker";
	EXPECT_EQ(GlErrors(), 0u);
}

// Six faces of distinct colours around the camera: the environment pipeline
// keeps the last face, -Z, and the view draws through its own pipeline
// again with the camera as it was.
TEST_F(GamePipelineScene, CubemapLeavesTheViewItsPipeline)
{
	Build(oCUInt2(64, 64));
	struct
	{
		oCVec3 m_v3Direction, m_v3Up;
		oCColor m_cColor;
	} const faces[6] = {
		{oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f), oCColor(0.8f, 0.1f, 0.1f, 1.f)},
		{oCVec3(-1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f), oCColor(0.1f, 0.8f, 0.1f, 1.f)},
		{oCVec3(0.f, 1.f, 0.f), oCVec3(0.f, 0.f, 1.f), oCColor(0.1f, 0.1f, 0.8f, 1.f)},
		{oCVec3(0.f, -1.f, 0.f), oCVec3(0.f, 0.f, 1.f), oCColor(0.8f, 0.8f, 0.1f, 1.f)},
		{oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 1.f, 0.f), oCColor(0.1f, 0.8f, 0.8f, 1.f)},
		{oCVec3(0.f, 0.f, -1.f), oCVec3(0.f, 1.f, 0.f), oCColor(0.6f, 0.3f, 0.9f, 1.f)},
	};
	for (auto const& face : faces)
		Place(Quad(10.f, true), GBufferMaterial(face.m_cColor, 1.f, 0.f), face.m_v3Direction * 5.f)
			.SetRotation(oCQuaternion::FromAtAndUp(face.m_v3Direction * -1.f, face.m_v3Up));
	Light<oC3dAmbientLight>(oCVec3(0.f, 0.f, 0.f), oCColor(1.f, 1.f, 1.f, 1.f));
	m_oCamera.SetPosition(oCVec3(0.f, 0.f, 0.f));
	m_oCamera.SetLookAt(oCVec3(1.f, 0.f, 0.f));
	m_oCamera.SetHeightFovInDegree(90.f);
	m_oCamera.SetAspectRatio(1.f);
	m_oCamera.SetNear(0.1f);
	m_oCamera.SetFar(50.f);
	Frame();
	m_oGraph._UpdateSceneGraph();
	m_pGame->RenderCubemap(m_oView, m_oCamera, oCTString<char>("Cubes"), oCTString<char>("Probe"));
	EXPECT_EQ(&m_oView.GrabPipeline(), m_pGame) << "the view keeps its pipeline";
	oCK7RenderPipeline* environment = m_pGame->GetCubemapPipeline();
	ASSERT_NE(environment, nullptr);
	EXPECT_TRUE(environment->IsEnvironment());
	EXPECT_TRUE(environment->GetBlocs().IsEmpty()) << "its blocs went with the faces";
	oCTResourcePtr<oCTexture> const last = environment->_GrabLastCubemapRt();
	ASSERT_NE(last.Get(), nullptr);
	std::vector<uint8_t> const face = Read(last.Get());
	ASSERT_EQ(face.size(), size_t(64) * 64 * 4);
	uint8_t const* centre = &face[(size_t(32) * 64 + 32) * 4];
	EXPECT_NEAR(centre[0], 0.6f * 255.f, 4) << "-Z, the last face";
	EXPECT_NEAR(centre[1], 0.3f * 255.f, 4);
	EXPECT_NEAR(centre[2], 0.9f * 255.f, 4);
	EXPECT_EQ(m_oCamera.GetTarget().m_fX, 1.f) << "the camera looks where it did";
	// The game's frame goes on, and a second cube map replaces the first.
	Frame();
	m_pGame->RenderCubemap(m_oView, m_oCamera, oCTString<char>("Cubes"), oCTString<char>("Probe"));
	EXPECT_EQ(&m_oView.GrabPipeline(), m_pGame);
	EXPECT_NE(m_pGame->GetCubemapPipeline(), nullptr);
	Frame();
	std::vector<uint8_t> const frame = Read(m_pOutput->GetColor(0).Get());
	ASSERT_FALSE(frame.empty());
	EXPECT_GT(frame[(size_t(32) * 64 + 32) * 4], frame[(size_t(32) * 64 + 32) * 4 + 1] + 60) << "+X, red, through the game's own chain";
	EXPECT_EQ(GlErrors(), 0u);
}

// A 2 x 2 m field of the game's grass material, seen from the side under
// an ambient light: the points become green blades up to their height over
// the field and nothing grows beside it or above the blades.
TEST_F(GamePipelineScene, GrassPointsGrowIntoBlades)
{
	Build(oCUInt2(160, 160));
	oCGameScene scene;
	oCGameLevel& level = scene.GrabStreamer().AddStreamedLevel("Meadow", oCResourceRef("Game", "Levels/Meadow.level.ot")).GrabLevel();
	oCK7GrassFieldGo* grass = oNew<oCK7GrassFieldGo>();
	grass->m_rMaterial = oCTResourceRef<oCMaterial>(oCTStrLiteral<char>("Materials"), oCTStrLiteral<char>("Grass.mat.ot"));
	grass->m_v2Min = oCVec2(-1.f, -1.f);
	grass->m_v2Max = oCVec2(1.f, 1.f);
	grass->m_fDensity = 400.f;
	level.AddGameObject(*grass);
	scene.AddLevel(level, true);
	ASSERT_NE(grass->m_pMaterial.Get(), nullptr) << "the game's grass material";
	oC3dAmbientLight* ambient = oNew<oC3dAmbientLight>();
	scene.GrabSceneGraph().AttachToRootNode(*ambient);
	ambient->m_cColor = oCColor(1.f, 1.f, 1.f, 1.f);
	m_pGame->SetDefaultSceneGraph(&scene.GrabSceneGraph());
	m_oCamera.SetPosition(oCVec3(0.f, 0.4f, 6.f));
	m_oCamera.SetLookAt(oCVec3(0.f, 0.4f, 0.f));
	m_oCamera.SetHeightFovInDegree(40.f);
	m_oCamera.SetNear(0.5f);
	m_oCamera.SetFar(50.f);
	scene.GrabSceneGraph()._UpdateSceneGraph();
	m_pGame->SetMainCullingCamera(&m_oCamera);
	for (int i = 0; i < 2; ++i)
	{
		scene.GrabSceneGraph()._UpdateSceneGraph();
		m_pGame->UpdateRenderCam(m_oCamera);
		m_pGame->Render(m_oView);
	}
	std::vector<uint8_t> const frame = Read(m_pOutput->GetColor(0).Get());
	ASSERT_FALSE(frame.empty());
	auto green = [](uint8_t const* p) { return int(p[1]) > int(p[0]) + 20 && int(p[1]) > int(p[2]) + 20; };
	// Points on the plane of the field's front edge, all inside the view:
	// along a row through the blades' low part most pixels are grass (blades
	// further back fill the gaps); beside the field and above the tallest
	// blade none are.
	auto greenShare = [&](float y, float x0, float x1) {
		unsigned n = 0, total = 0;
		for (float x = x0; x <= x1; x += 0.05f, ++total)
			n += green(PixelOf(frame, oCVec3(x, y, 1.f))) ? 1 : 0;
		return float(n) / float(total);
	};
	EXPECT_GT(greenShare(0.2f, -0.9f, 0.9f), 0.6f) << "over the field";
	EXPECT_EQ(greenShare(0.2f, 1.4f, 1.7f), 0.f) << "beside it";
	EXPECT_EQ(greenShare(1.1f, -0.9f, 0.9f), 0.f) << "above the blades";
	EXPECT_EQ(GlErrors(), 0u);

	// The hero away from the field, then in its middle: the blades around
	// it bow away and down, so the middle columns of the frame hold less
	// grass.
	auto middleGrass = [&](oCVec3 const& hero) {
		static oCVec3 s_v3Hero;
		s_v3Hero = hero;
		oK7SetHero1PositionSource([](oCGameScene const&, oCVec3& at) {
			at = s_v3Hero;
			return true;
		});
		grass->_GameUpdate(oSTime());
		oK7SetHero1PositionSource(nullptr);
		// A step of the scene, as the game takes one: else the pipeline keeps its picture.
		scene.GrabSceneGraph()._UpdateSceneGraph();
		m_pGame->UpdateRenderCam(m_oCamera);
		m_pGame->Render(m_oView);
		std::vector<uint8_t> const rgba = Read(m_pOutput->GetColor(0).Get());
		unsigned n = 0;
		for (unsigned y = 0; y < 160 && !rgba.empty(); ++y)
			for (unsigned x = 60; x < 100; ++x)
				n += green(&rgba[(size_t(y) * 160 + x) * 4]) ? 1 : 0;
		return n;
	};
	unsigned const standing = middleGrass(oCVec3(10.f, 0.f, 10.f));
	unsigned const pushed = middleGrass(oCVec3(0.f, 0.f, 0.f));
	EXPECT_LT(pushed, standing * 19 / 20) << standing;

	m_pGame->SetDefaultSceneGraph(&m_oGraph);
	ambient->DetachFromParent();
	oDelete(ambient);
	scene.RemoveLevel(level);
}
