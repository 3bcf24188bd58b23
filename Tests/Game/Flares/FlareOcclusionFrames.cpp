// Flares and quad occluders on Mesa through the first level's test pipeline
// (FirstLevelSetup.h: the geometry buffer, its lights, the forward layer,
// the flares' query layer and their lens layer) at 320 x 240, with the
// scene's occlusion context culling the geometry buffer's view: a spawner's
// test flare (TestFlareKind.h, which keeps the intensity it was drawn at)
// in the open, behind a wall and half behind it; a crate behind a wall that
// a quad occluder culls; and steady frames of many flares and occluders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../FirstLevelSetup.h"
#include "Engine/Scene/oGameLevel.h"
#include "Game/Flares/oLensFlareObjects.h"
#include "Game/Occlusion/oOcclusionSceneContext.h"
#include "GlEngine/GlSceneFixture.h"
#include "GlEngine/oGlFunctions.h"
#include "Kernel/Containers/oAlloc.h"
#include "Support/SceneRunner.h"
#include "TestFlareKind.h"

namespace
{
	constexpr unsigned c_uFramesWidth = 320, c_uFramesHeight = 240;
	oCVec3 const c_v3Eye(0.f, 0.f, 5.f);
	oCRenderPipeline* g_pFramesPipeline = nullptr;

	class FlareOcclusionFrames : public GlSceneTest
	{
	protected:
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			SetUpScene(oCUInt2(c_uFramesWidth, c_uFramesHeight));
			m_oCamera.SetPosition(c_v3Eye);
			m_oCamera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
			m_oCamera.SetHeightFovInDegree(40.f);
			m_oCamera.SetNear(0.5f);
			m_oCamera.SetFar(50.f);
			m_oCamera.SetClearColor(oCColor(0.f, 0.f, 0.f, 0.f));
			oFirstLevelBuildPipeline(m_oView, oEFirstLevelPost::None);
			oCRenderPipeline& pipeline = m_oView.GrabPipeline();
			pipeline._ComputeLayersOrdering();
			g_pFramesPipeline = &pipeline;
			oCLensFlareRuntimeHelper::ms_pfFindMainPipeline = [] { return g_pFramesPipeline; };
			oFirstLevelSetLayersScene(pipeline, &m_oCamera, &m_oGraph);
			// The lit frame as it stands: no fog, a black clear.
			if (auto* compose = static_cast<oCPostFxRenderLayer*>(pipeline.FindLayerByName(oCTStrLiteral<char>("compose"))))
			{
				compose->m_aPixelParams[0] = oCVec4(0.5f, 50.f, 0.f, 0.f);
				compose->m_aPixelParams[1] = oCVec4(0.f, 0.f, 0.f, 0.f);
				compose->m_aPixelParams[2] = oCVec4(0.f, 0.f, 0.f, 1.f);
			}
			oC3dOmniLight& lamp = Light<oC3dOmniLight>(oCVec3(1.f, 2.f, 4.f), oCColor(1.f, 0.95f, 0.85f, 1.f));
			lamp.m_fRange = 20.f;
			lamp.m_eRenderPipeline = oSLightRenderPipeline::Deferred;
			m_pContext = oNew<oCOcclusionSceneContext>();
			m_pRun = std::make_unique<oCSceneRunner>();
			m_pRun->GrabScene().AddSceneContext(*m_pContext);
			Gbuffer()->SetCuller(&m_pContext->GrabCuller());
			m_pFlare = oTestAddNamedGo<oCLensFlareSettingsGo>(m_oLevel, "Flare");
			m_pFlare->m_oSettingsGroup.AddSetting(*oNew<oCOneQuadFlareSettings>());
		}
		void TearDown() override
		{
			if (m_pRun)
			{
				if (Gbuffer())
					Gbuffer()->SetCuller(nullptr);
				m_pRun->RemoveLevel(m_oLevel);
				m_pRun->GrabScene().DestroySceneContext(*m_pContext);
				m_pRun.reset();
			}
			oFirstLevelSetLayersScene(m_oView.GrabPipeline(), nullptr, nullptr);
			oCLensFlareRuntimeHelper::ms_pfFindMainPipeline = nullptr;
			g_pFramesPipeline = nullptr;
			// The layers hold render targets: gone while the module is.
			m_oView.SetPipeline(new oCRenderPipeline);
			GlSceneTest::TearDown();
		}

		oCViewRenderLayer* Gbuffer()
		{
			return static_cast<oCViewRenderLayer*>(m_oView.GrabPipeline().FindLayerByName(oCTStrLiteral<char>("gbuffer")));
		}
		oCLensFlareSpawner* AddSpawner(oCVec3 const& at)
		{
			oCLensFlareSpawner* spawner = oNew<oCLensFlareSpawner>();
			spawner->SetInitialPos(at);
			spawner->GrabFlare().m_pSettings.SetTargetName(oCTStrLiteral<char>("Flare"));
			m_oLevel.AddGameObject(*spawner);
			return spawner;
		}
		oCQuadOccluderGo* AddOccluder(oCVec3 const& at, oCVec2 const& half)
		{
			oCQuadOccluderGo* occluder = oNew<oCQuadOccluderGo>();
			occluder->m_v2HalfSize = half;
			occluder->SetInitialPos(at);
			m_oLevel.AddGameObject(*occluder);
			return occluder;
		}
		// An upright wall of that half size: a grey surface of the geometry buffer.
		oCBasic3dGraphNode& Wall(oCVec3 const& at, float half)
		{
			return Place(Quad(half, true), GBufferMaterial(oCColor(0.6f, 0.6f, 0.6f, 1.f), 0.8f, 0.f), at);
		}
		void Start()
		{
			m_pRun->AddLevel(m_oLevel);
			m_pRun->Start();
		}
		// A step of the scene, the frame through every layer, and the lit
		// frame with the flares, read back (which waits for the frame's
		// queries too); the GL draw calls of the frame.
		std::vector<uint8_t> Frame(uint64_t* draws = nullptr)
		{
			m_pRun->Step(1.f / 60.f);
			m_oGraph._UpdateSceneGraph();
			g_oGl.ResetCounts();
			m_oView.GrabPipeline().Render(m_oView);
			if (draws)
				*draws = g_oGl.GetCount(oCGlFunctions::eDrawElements) + g_oGl.GetCount(oCGlFunctions::eDrawArrays) +
						 g_oGl.GetCount(oCGlFunctions::eDrawElementsInstanced) + g_oGl.GetCount(oCGlFunctions::eDrawArraysInstanced);
			oIRenderLayer* lens = m_oView.GrabPipeline().FindLayerByName(oCTStrLiteral<char>("lens"));
			return oFirstLevelToRgba8(ReadFloats(lens && lens->GetRenderTarget() ? lens->GetRenderTarget()->GetColor(0).Get() : nullptr));
		}
		// The intensity the spawner's test element was drawn at in the last frame.
		static float Drawn(oCLensFlareSpawner const& spawner)
		{
			oCLensFlareRuntimePool const& pool = spawner.GetFlare().GetHelper().GetPool();
			return pool.GetLength() ? static_cast<oCOneQuadFlareRuntime const*>(pool.GetRuntimes()[0])->m_fLastIntensity : -1.f;
		}

		oCOcclusionSceneContext* m_pContext = nullptr;
		oCGameLevel m_oLevel; // outlives the run, which takes it out
		std::unique_ptr<oCSceneRunner> m_pRun;
		oCLensFlareSettingsGo* m_pFlare = nullptr;
	};
} // namespace

// In the open the flare draws at full intensity; a wall moved in front of it
// fades it to 0 over the next frames (the query read is a frame old); a
// wall whose edge crosses the flare's centre leaves about half of its query
// primitive seen, which the 0.25 to 0.55 mapping turns into an intensity
// strictly between 0 and 1.
TEST_F(FlareOcclusionFrames, AFlareInTheOpenBehindAndHalfBehindAWall)
{
	oCVec3 const at(0.5f, 0.3f, 0.f);
	oCLensFlareSpawner* spawner = AddSpawner(at);
	spawner->GrabFlare().GrabHelper().SetOcclusionRadius(0.3f); // about 20 pixels across its radius
	oCBasic3dGraphNode& wall = Wall(oCVec3(100.f, 0.f, 0.f), 0.5f);
	Start();
	for (unsigned i = 0; i < 3; ++i)
		Frame();
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
	EXPECT_FLOAT_EQ(Drawn(*spawner), 1.f) << "in the open";
	// The share of the expected samples a sphere seen whole gives.
	float open = 0.f;
	for (oSQueryRenderLayerSlot const& slot : spawner->GetFlare().GetHelper().GetQueryPrim().m_aSlots)
		open = std::max(open, slot.m_fVisibility);

	// On the line from the eye to the flare, 3 m from the eye.
	oCVec3 const onLine = c_v3Eye + (at - c_v3Eye) * 0.6f;
	wall.SetTranslation(onLine);
	std::vector<float> fading;
	for (unsigned i = 0; i < 4; ++i)
	{
		Frame();
		fading.push_back(Drawn(*spawner));
	}
	EXPECT_TRUE(std::is_sorted(fading.rbegin(), fading.rend())) << "never brighter frame after frame: " << ::testing::PrintToString(fading);
	EXPECT_EQ(fading[2], 0.f) << ::testing::PrintToString(fading);
	EXPECT_EQ(fading[3], 0.f) << "and it stays out";

	// The wall's left edge on the line: the right half of the query's sphere
	// hidden. A sphere seen whole already counts only 0.55 or so of the
	// expected samples (their estimate is generous), so half of it lands
	// inside the mapping's ramp.
	wall.SetTranslation(onLine + oCVec3(0.5f, 0.f, 0.f));
	for (unsigned i = 0; i < 3; ++i)
		Frame();
	float const half = Drawn(*spawner);
	EXPECT_GT(half, 0.f);
	EXPECT_LT(half, 1.f);
	oCQueryRenderLayerPrim const& prim = spawner->GetFlare().GetHelper().GetQueryPrim();
	bool mapped = false;
	for (oSQueryRenderLayerSlot const& slot : prim.m_aSlots)
		if (slot.m_uExpectedSamples && std::fabs(slot.m_fVisibility - open * 0.5f) < open * 0.1f)
			mapped = mapped || std::fabs(oLensFlareVisibilityFactor(slot.m_fVisibility) - half) < 1e-5f;
	EXPECT_TRUE(mapped) << "half of " << open << " seen, mapped linearly from 0.25..0.55 to 0..1: " << half << " from "
						<< prim.m_aSlots[0].m_fVisibility << ", " << prim.m_aSlots[1].m_fVisibility;
}

// A crate behind a wall, and a quad occluder over the wall: with the
// occluder the geometry buffer's view draws one object fewer, and the frame
// is the frame without it within 1 per channel.
TEST_F(FlareOcclusionFrames, AQuadOccluderCullsTheCrateBehindTheWall)
{
	Wall(oCVec3(0.f, 0.f, 0.f), 1.f);
	Place(Quad(0.3f, true), GBufferMaterial(oCColor(0.8f, 0.4f, 0.1f, 1.f), 0.5f, 0.f), oCVec3(0.1f, -0.1f, -2.f)); // the crate
	Place(Quad(0.4f, true), GBufferMaterial(oCColor(0.2f, 0.5f, 0.8f, 1.f), 0.5f, 0.f), oCVec3(1.6f, 0.f, -1.f));   // in view beside
	oCQuadOccluderGo* occluder = AddOccluder(oCVec3(0.f, 0.f, 0.f), oCVec2(1.f, 1.f));
	Start();
	occluder->_UiSetActiveInEdition(false); // out now, back in below
	for (unsigned i = 0; i < 2; ++i)
		Frame();
	uint64_t drawsWithout = 0, drawsWith = 0;
	std::vector<uint8_t> const without = Frame(&drawsWithout);
	EXPECT_EQ(m_pContext->GetCuller().GetOccluders().GetLength(), 0u);

	occluder->_UiSetActiveInEdition(true);
	std::vector<uint8_t> const with = Frame(&drawsWith);
	EXPECT_EQ(m_pContext->GetCuller().GetOccluders().GetLength(), 1u) << "the occluder's volume";
	EXPECT_EQ(drawsWith + 1, drawsWithout) << "the crate is not drawn";
	ASSERT_EQ(with.size(), without.size());
	ASSERT_FALSE(with.empty());
	int worst = 0;
	unsigned lit = 0;
	for (size_t i = 0; i < with.size(); ++i)
	{
		worst = std::max(worst, std::abs(int(with[i]) - int(without[i])));
		lit += (i & 3) != 3 && with[i] > 20;
	}
	EXPECT_LE(worst, 1) << "the same frame";
	EXPECT_GT(lit, 1000u) << "the wall and the quad beside it are lit";
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
}

// Steady frames of twenty flares and ten occluders (queries read back, the
// occlusion volumes rebuilt in place at every set-up) allocate nothing.
TEST_F(FlareOcclusionFrames, SteadyFramesOfTwentyFlaresAndTenOccludersAllocateNothing)
{
	for (unsigned i = 0; i < 20; ++i)
		AddSpawner(oCVec3(-1.9f + 0.2f * float(i), i % 2 ? 0.6f : -0.6f, -1.f));
	for (unsigned i = 0; i < 10; ++i)
		AddOccluder(oCVec3(-1.8f + 0.4f * float(i), 0.f, -0.5f * float(i % 3)), oCVec2(0.15f, 0.4f));
	Wall(oCVec3(0.f, 0.f, -3.f), 2.f);
	Start();
	for (unsigned i = 0; i < 4; ++i)
		Frame();
	oCLensRenderLayer const* lens = static_cast<oCLensRenderLayer*>(m_oView.GrabPipeline().FindLayerByName(oCTStrLiteral<char>("lens")));
	ASSERT_NE(lens, nullptr);
	EXPECT_EQ(lens->GetQuadCount(), 20u);
	EXPECT_GT(m_pContext->GetCuller().GetOccluders().GetLength(), 0u);
	uint64_t const allocated = oCBasicAllocator::GetTotalAlloc();
	for (unsigned i = 0; i < 10; ++i)
	{
		m_pRun->Step(1.f / 60.f);
		m_oGraph._UpdateSceneGraph();
		m_oView.GrabPipeline().Render(m_oView);
	}
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc() - allocated, 0u) << "bytes the steady steps and frames allocated";
}
