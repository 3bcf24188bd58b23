// The first level on Mesa through its test pipeline: the courtyard of the
// cooked TarnResources/ tree (Levels/First/Courtyard.level.ot) loaded into a
// scene, seen from its "Camera" object through the deferred path, its lens
// flares' occlusion queries and its lens layer, at 640 x 360. The lit frame
// with the brazier's flare (a halo and three elements of the level's
// "BrazierFlare" settings object) and, the game started, the torches'
// flames, their lights and sparks half a second on, is read back before the
// post chain and matches its golden within 2 per channel on all but 0.5 %
// of the pixels.
// Regenerate with
//     TARN_REGENERATE_GOLDENS=1 ./TestGame --gtest_filter='FirstLevelFrames.*'
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "FirstLevelSetup.h"
#include "Game/Lights/oGoCptLensFlareRuntime.h"
#include "Game/Vfx/oVfxObjects.h"
#include "Game/Lights/oLightGo.h"
#include "GlEngine/GlSceneFixture.h"
#include "GlEngine/oGlFunctions.h"
#include "Render/ParticleRenderers/oLightParticleRenderer.h"
#include "Render/Particles/oParticleColorEffectors.h"
#include "Render/Particles/oParticleOrientEffectors.h"
#include "Render/Particles/oParticleSizeEffectors.h"
#include "Render/Particles/oVisualEffectParticle.h"
#include "Render/Trails/oTrailParticleRenderer.h"
#include "Support/SceneRunner.h"
#include "Support/TestPng.h"

namespace
{
	constexpr unsigned c_uFirstWidth = 640;
	constexpr unsigned c_uFirstHeight = 360;
	oCRenderPipeline* g_pFirstLevelPipeline = nullptr;

	class FirstLevelFrames : public GlSceneTest
	{
	protected:
		// The cooked tree beside the shader sources the fixture copies, with
		// the shaders' cooked variant lists.
		void WriteProbes() override
		{
			oFirstLevelCopyCookedWithVariantLists(m_sRoot, {"Meshes", "Materials", "Textures", "samples", "Levels"});
		}
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			g_oLibraryManager.Init(g_oArchiveManager);
			SetUpScene(oCUInt2(c_uFirstWidth, c_uFirstHeight));
			oFirstLevelBuildPipeline(m_oView, oEFirstLevelPost::None);
			m_oView.GrabPipeline()._ComputeLayersOrdering();
			// The level's flares find the view's lens and query layers.
			g_pFirstLevelPipeline = &m_oView.GrabPipeline();
			oCLensFlareRuntimeHelper::ms_pfFindMainPipeline = [] { return g_pFirstLevelPipeline; };
			m_pRun = std::make_unique<oCSceneRunner>();
			m_pLevel = std::make_unique<oCGameLevel>();
			ASSERT_TRUE(m_pRun->LoadLevel(*m_pLevel, m_sRoot + "Levels/First/Courtyard.level.ot"));
			oFirstLevelAttachView(m_pRun->GrabScene(), m_oCamera, &m_oView.GrabPipeline());
		}
		void TearDown() override
		{
			if (m_pRun)
				oFirstLevelDetachView(&m_oView.GrabPipeline());
			// The level's objects hold the geometries, the flares' quads and,
			// through their settings, the flares' materials and textures.
			m_pRun.reset();
			m_pLevel.reset();
			oCLensFlareRuntimeHelper::ms_pfFindMainPipeline = nullptr;
			g_pFirstLevelPipeline = nullptr;
			// The first level's layers hold render targets: gone while the module is.
			m_oView.SetPipeline(new oCRenderPipeline);
			g_oLibraryManager.ShutDown();
			GlSceneTest::TearDown();
		}

		oCLensRenderLayer* Lens()
		{
			return static_cast<oCLensRenderLayer*>(m_oView.GrabPipeline().FindLayerByName(oCTStrLiteral<char>("lens")));
		}
		oCOmniLightGo* Brazier()
		{
			return dynamic_cast<oCOmniLightGo*>(m_pRun->GrabScene().FindGameObjectByName(oCTStrLiteral<char>("Brazier")));
		}
		// The brazier's light in device coordinates.
		oCVec2 BrazierOnScreen()
		{
			oCMatrix4 viewProjection;
			m_oCamera.ComputeViewProjectionMatrix(m_oView.GetSize(), viewProjection, false, false);
			oCVec4 const c = oLensFlareProject(viewProjection, Brazier()->ComputeLensFlarePosition());
			return oCVec2(c.m_fX / c.m_fW, c.m_fY / c.m_fW);
		}
		// A step of the scene (its graph placed), then the lit frame with the
		// flares over it, before the post chain.
		std::vector<uint8_t> Frame()
		{
			m_pRun->Step(1.f / 60.f);
			m_oView.GrabPipeline().Render(m_oView);
			oCLensRenderLayer* lens = Lens();
			return oFirstLevelToRgba8(ReadFloats(lens && lens->GetRenderTarget() ? lens->GetRenderTarget()->GetColor(0).Get() : nullptr));
		}
		// The sum of the three colour channels over a square of pixels about a
		// point in device coordinates.
		static unsigned Brightness(std::vector<uint8_t> const& rgba, oCVec2 const& ndc, int half)
		{
			int const cx = int((ndc.m_fX * 0.5f + 0.5f) * c_uFirstWidth), cy = int((ndc.m_fY * 0.5f + 0.5f) * c_uFirstHeight);
			unsigned sum = 0;
			for (int y = cy - half; y <= cy + half; ++y)
				for (int x = cx - half; x <= cx + half; ++x)
					if (x >= 0 && y >= 0 && x < int(c_uFirstWidth) && y < int(c_uFirstHeight) && !rgba.empty())
						for (int c = 0; c < 3; ++c)
							sum += rgba[(size_t(y) * c_uFirstWidth + size_t(x)) * 4 + size_t(c)];
			return sum;
		}

		std::unique_ptr<oCGameLevel> m_pLevel; // outlives the run, which takes it out
		std::unique_ptr<oCSceneRunner> m_pRun;
	};
} // namespace

// The brazier's flare joins the lens layer with the level (four quads in the
// groups of its three textures) and brightens the frame on the light and on
// the ghost mirrored across the centre; the frame matches its golden.
TEST_F(FirstLevelFrames, TheBrazierFlaresOverTheLitCourtyard)
{
	oCLensRenderLayer* lens = Lens();
	ASSERT_NE(lens, nullptr);
	oCOmniLightGo* brazier = Brazier();
	ASSERT_NE(brazier, nullptr);
	EXPECT_TRUE(brazier->GetLensFlare().GetHelper().IsInLayer());
	EXPECT_EQ(lens->GetQuadCount(), 4u);
	EXPECT_EQ(lens->GetGroups().GetLength(), 3u) << "halo, streak and ghost textures";
	oCVec2 const light = BrazierOnScreen();
	ASSERT_LT(std::fabs(light.m_fX), 1.f);
	ASSERT_LT(std::fabs(light.m_fY), 1.f);

	// The game started, the torches' effects play (the visual effects start
	// with the game); half a second on, the sparks trail. Every frame places
	// the query, issues it and reads the one of the frame before.
	m_pRun->Start();
	for (unsigned i = 0; i < 30; ++i)
		Frame();
	std::vector<uint8_t> const flared = Frame();
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/FirstLevel.png", flared, c_uFirstWidth, c_uFirstHeight, 2, 0.005));

	// The same frame with the flare out of the layer.
	brazier->GrabLensFlare().SetVisible(false);
	EXPECT_EQ(lens->GetQuadCount(), 0u);
	std::vector<uint8_t> const plain = Frame();
	oCVec2 const ghost = light * -0.6f;
	// The halo over 9 x 9 pixels on the light; the far ghost's ring, about
	// 15 pixels across its radius, within a square of 41 x 41.
	EXPECT_GT(Brightness(flared, light, 4), Brightness(plain, light, 4) + 81 * 60) << "the halo on the light";
	EXPECT_GT(Brightness(flared, ghost, 20), Brightness(plain, ghost, 20) + 1681 * 5) << "the far ghost";
	brazier->GrabLensFlare().SetVisible(true);
	EXPECT_EQ(lens->GetQuadCount(), 4u);
}

// The torch's flame fades, shrinks and turns: its particle effect carries an
// alpha ramp from 1 to 0, a size ramp from 1 to 0.35 and a self rotation.
// Its sparks leave orange trails: a particle effect of one emitter (24 a
// second living up to 0.8 s, so 20 at once) drawn by a trail renderer.
TEST_F(FirstLevelFrames, TheTorchFlameFadesShrinksAndTurnsAndItsSparksTrail)
{
	auto* torch = dynamic_cast<oCVFxSettingsGo*>(m_pRun->GrabScene().FindGameObjectByName(oCTStrLiteral<char>("Torch")));
	ASSERT_NE(torch, nullptr);
	ASSERT_EQ(torch->m_oVfxSettings.m_oSetting.GetSettings().GetLength(), 2u);
	auto* sparks = dynamic_cast<oCVisualEffectParticleSetting*>(torch->m_oVfxSettings.m_oSetting.GetSetting(1));
	ASSERT_NE(sparks, nullptr);
	EXPECT_TRUE(sparks->m_sName == "Sparks");
	EXPECT_EQ(sparks->m_oEffectSetting.ComputeExpectedParticleCount(), 20u);
	ASSERT_EQ(sparks->m_oEffectSetting.m_oRenderers.GetSettings().GetLength(), 1u);
	auto* trails = dynamic_cast<oC3dTrailParticleRendererSettings const*>(sparks->m_oEffectSetting.m_oRenderers.GetSetting(0));
	ASSERT_NE(trails, nullptr);
	EXPECT_NE(trails->m_pMaterial.Get(), nullptr) << "SparkTrail.mat.ot";
	EXPECT_FLOAT_EQ(trails->m_fPersistence, 0.25f);
	auto* flame = dynamic_cast<oCVisualEffectParticleSetting*>(torch->m_oVfxSettings.m_oSetting.GetSetting(0));
	ASSERT_NE(flame, nullptr);
	oCParticleModifiersSettings const& effectors = flame->m_oEffectSetting.m_oModifiers;
	ASSERT_EQ(effectors.GetSettings().GetLength(), 3u);
	auto* alpha = dynamic_cast<oC3dParticleEffectorAlphaRampSettings const*>(effectors.GetSetting(0));
	auto* size = dynamic_cast<oC3dParticleEffectorSizeRampSettings const*>(effectors.GetSetting(1));
	auto* turn = dynamic_cast<oC3dParticleEffectorSelfRotateSettings const*>(effectors.GetSetting(2));
	ASSERT_TRUE(alpha && size && turn);
	EXPECT_NEAR(alpha->GetAlphaAtLife(0.75f), 0.25f, 1e-4f);
	EXPECT_NEAR(size->GetSizeAtLife(1.f), 0.35f, 1e-4f);
	EXPECT_EQ(turn->GetSpeed(), 1.5f);
	// Its flicker lights the column: one deferred light on the flame.
	oCParticleRenderersSettings const& renderers = flame->m_oEffectSetting.m_oRenderers;
	ASSERT_EQ(renderers.GetSettings().GetLength(), 2u);
	auto* light = dynamic_cast<oC3dLightParticleRendererSettings const*>(renderers.GetSetting(1));
	ASSERT_NE(light, nullptr);
	EXPECT_EQ(light->GetLightBudget(), 1u);
	oCTString<char> report;
	EXPECT_TRUE(light->CheckSettings(report)) << report.GetPtr();
}

// Steady frames of the level with its flare (queries read back, quads
// rebuilt in their groups' meshes and uploaded in place) allocate nothing
// and make no GL object but the queries' names.
TEST_F(FirstLevelFrames, SteadyFramesWithTheFlareAllocateNothing)
{
	for (unsigned i = 0; i < 3; ++i)
		Frame();
	oCLensRenderLayer const* lens = Lens();
	ASSERT_NE(lens, nullptr);
	ASSERT_EQ(lens->GetQuadCount(), 4u);
	uint64_t const allocated = oCBasicAllocator::GetTotalAlloc();
	g_oGl.ResetCounts();
	for (unsigned i = 0; i < 10; ++i)
	{
		m_pRun->Step(1.f / 60.f);
		m_oView.GrabPipeline().Render(m_oView);
	}
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc() - allocated, 0u) << "bytes the steady steps and frames allocated";
	// Each round of the query takes a new GL name.
	EXPECT_EQ(g_oGl.GetKindCount(oCGlFunctions::eKindCreate), g_oGl.GetCount(oCGlFunctions::eGenQueries)) << "GL objects made";
	EXPECT_GT(g_oGl.GetKindCount(oCGlFunctions::eKindQuery), 0u) << "the flare's occlusion queries ran";
	unsigned triangles = 0;
	for (oSLensQuadGroup const* group : lens->GetGroups())
		triangles += group->m_pMeshBuffer.Get() ? group->m_pMeshBuffer->GetTriangleCount() : 0u;
	EXPECT_EQ(triangles, 8u) << "the four quads drawn in the last frame";
}

// Loading the level built the variants its shaders list; its first 100
// frames, the game started (the torches' flames and trailing sparks drawn),
// then compile and link no program.
TEST_F(FirstLevelFrames, LoadingBuildsTheListedVariantsSoFramesCompileNothing)
{
	m_pRun->Start();
	g_oGl.ResetCounts();
	for (unsigned i = 0; i < 100; ++i)
	{
		m_pRun->Step(1.f / 60.f);
		m_oView.GrabPipeline().Render(m_oView);
	}
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eLinkProgram), 0u);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eCompileShader), 0u);
	// What a failure names: each shader's built words.
	for (oIResource const* r = g_oShaderLibrary.GetFileResources().m_pHead; r && HasFailure(); r = r->m_pNext)
		for (oCShader::oSVariantEntry const& v : static_cast<oCShader const*>(r)->GetVariants())
			ADD_FAILURE() << oCTString<char>(r->GetStreamId()).GetPtr() << " " << v.m_u64Word;
}
