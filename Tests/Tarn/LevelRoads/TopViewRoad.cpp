// The first play level's top view, as TarnGame plays it: the game harness
// (GameHarness.h) runs the game object headless on a copy of the cooked
// TarnResources/, a root state loads "Levels/Road/Road.level.ot" into the
// game scene, whose spawner "TopCamera" makes the top camera. While the
// level plays, the game pipeline's top-view layer draws through that
// camera, which sits over the game camera snapped to the target's texels;
// the target read back after a frame matches a golden PNG (every channel
// within 3, at most 0.5 % of the pixels off). Once the level is gone the
// layer has no camera. Regenerate it with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='TopViewRoad.*'

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Basis/oGameReport.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "FirstLevelSetup.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Cameras/oK7EntityCpntCameraTop.h"
#include "Tarn/Render/oK7RenderPipeline.h"

namespace
{
	constexpr unsigned c_uTopViewWidth = 320;
	constexpr unsigned c_uTopViewHeight = 180;
	// The level loads in the first frame; the target is read back after
	// this one is drawn, the run ends after the last.
	constexpr unsigned c_uTopViewCaptureFrame = 6;
	constexpr unsigned c_uTopViewLastFrame = 8;

	struct oSTopViewSeen
	{
		bool m_bLoaded = false;
		bool m_bTopCamera = false;
		// The level check of the spawner and its entity's settings.
		unsigned m_uCheckErrors = 1000;
		// At the capture frame: the layer's camera is the component's, the
		// layer is on; both cameras' positions.
		bool m_bLayerHasIt = false, m_bLayerOn = false;
		oCVec3 m_v3Top, m_v3Game;
		float m_fTopHeight = 0.f;
		bool m_bOrthographic = false;
		// After the level went.
		bool m_bLayerEmptied = false, m_bLayerOff = false;
		std::vector<uint8_t> m_aRgba;
		oCUInt2 m_oSize;
		bool m_bReadBack = false;
	};
	oSTopViewSeen s_oTopViewSeen;
} // namespace

oROAD_TEST_GAME(oCTopViewTestGame, 0x7E5A0D7E, c_uTopViewWidth, c_uTopViewHeight)

class oCTopViewTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCTopViewTestRootGs, oCK7RootGs, 0x7E5A0D7F)
public:
	oCTopViewTestRootGs() : oCK7RootGs(false) {}
	void OnEnter(oSTime const& time) override
	{
		oCK7RootGs::OnEnter(time);
		oCK7GameScene& scene = GrabK7Scene();
		s_oTopViewSeen.m_bLoaded = scene.GrabStreamer().AddMasterLevel(
			oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot")), m_pLevel, true);
		if (oCK7RenderPipeline* pipeline = oFirstLevelPipeline())
			pipeline->SetDefaultSceneGraph(&scene.GrabSceneGraph());
		scene.SetFirstCheckPoint();
	}
	void PreUpdate(oSTime const& time) override
	{
		if (m_uFrame == c_uTopViewLastFrame)
		{
			AskPopThisStateRec();
			return;
		}
		++m_uFrame;
		oCK7RootGs::PreUpdate(time);
		if (m_uFrame == c_uTopViewCaptureFrame)
			_Record();
	}
	void OnExit(oSTime const& time) override
	{
		oCK7RenderPipeline* pipeline = oFirstLevelPipeline();
		if (pipeline)
			pipeline->SetDefaultSceneGraph(nullptr);
		GrabK7Scene().GrabStreamer().RemoveAllMasterLevels();
		if (pipeline && pipeline->GetTopViewLayer())
		{
			s_oTopViewSeen.m_bLayerEmptied = pipeline->GetTopViewLayer()->GetCamera() == nullptr;
			s_oTopViewSeen.m_bLayerOff = !pipeline->GetTopViewLayer()->IsEnabled();
		}
		oCK7RootGs::OnExit(time);
	}

private:
	void _Record()
	{
		oCEntitySpawnerGo const* spawner = static_cast<oCEntitySpawnerGo const*>(
			GrabK7Scene().FindGameObjectByNameAndType(oCTStrLiteral<char>("TopCamera"), oCEntitySpawnerGo::c_uClassId));
		if (spawner)
		{
			oCGameReport report;
			spawner->GameCheck(oSGameCheck::PreStart, report);
			s_oTopViewSeen.m_uCheckErrors = 0;
			for (oCGameReportEntry const* entry : report.GetEntries())
				s_oTopViewSeen.m_uCheckErrors += entry->GetLevel() == oSGameReportLevel::Error ? 1 : 0;
		}
		oCEntity const* entity = spawner ? spawner->GetEntity() : nullptr;
		oCK7EntityCpntCameraTop* top = entity ? static_cast<oCK7EntityCpntCameraTop*>(entity->FindFirstEntityCpnt(
													*oCTRegisterClass<oCK7EntityCpntCameraTop>::MetaClass(), oCHashId(), true))
											  : nullptr;
		s_oTopViewSeen.m_bTopCamera = top != nullptr;
		oCK7RenderPipeline* pipeline = oFirstLevelPipeline();
		if (!top || !pipeline || !pipeline->GetTopViewLayer())
			return;
		s_oTopViewSeen.m_bLayerHasIt = pipeline->GetTopViewLayer()->GetCamera() == &top->GrabCamera();
		s_oTopViewSeen.m_bLayerOn = pipeline->GetTopViewLayer()->IsEnabled();
		s_oTopViewSeen.m_v3Top = top->GetCamera().GetPosition();
		s_oTopViewSeen.m_fTopHeight = top->GetCamera().GetOrthographicHeight();
		s_oTopViewSeen.m_bOrthographic = top->GetCamera().IsOrthographic();
		s_oTopViewSeen.m_v3Game = GetGame()->GrabGameCamera().GetPosition();
	}

	oCStreamedGameLevel* m_pLevel = nullptr;
	unsigned m_uFrame = 0;
};
oREGISTER_CLASS(oCTopViewTestRootGs)
void oCTopViewTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	// The top-view target after the frame was drawn.
	void oReadTopView(unsigned frame)
	{
		if (frame != c_uTopViewCaptureFrame)
			return;
		oCK7RenderPipeline* pipeline = oFirstLevelPipeline();
		oCRenderTarget* target = pipeline && pipeline->GetTopViewLayer() ? pipeline->GetTopViewLayer()->GetRenderTarget() : nullptr;
		oIRenderModule* render = oIRenderModule::GetSingleton();
		if (!target || !render || !target->GetColor(0))
			return;
		oCTexture& colour = *target->GetColor(0);
		s_oTopViewSeen.m_oSize = colour.GetSize();
		s_oTopViewSeen.m_aRgba.assign(size_t(s_oTopViewSeen.m_oSize.m_uX) * s_oTopViewSeen.m_oSize.m_uY * 4, 0);
		s_oTopViewSeen.m_bReadBack = render->GetTextureBufferFromVideoMemory(colour, s_oTopViewSeen.m_aRgba.data(), s_oTopViewSeen.m_oSize);
	}

	void TopViewRoadRun()
	{
		s_oTopViewSeen = oSTopViewSeen();
		oCGameHarness harness(oCGameHarness::MakeRoot("TopViewRoad"), oCTopViewTestGame::c_uClassId, oCTopViewTestRootGs::c_uClassId);
		harness.m_uCaptureFrame = c_uTopViewCaptureFrame;
		harness.m_oBeforeSwap = &oReadTopView;
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oTopViewSeen.m_bLoaded);
		ASSERT_TRUE(s_oTopViewSeen.m_bTopCamera) << "the level's TopCamera made its top camera";
		EXPECT_EQ(s_oTopViewSeen.m_uCheckErrors, 0u) << "its level check";
		EXPECT_TRUE(s_oTopViewSeen.m_bLayerHasIt) << "the active top camera is the top-view layer's";
		EXPECT_TRUE(s_oTopViewSeen.m_bLayerOn);
		EXPECT_TRUE(s_oTopViewSeen.m_bOrthographic);
		EXPECT_FLOAT_EQ(s_oTopViewSeen.m_fTopHeight, 64.f);
		// Over the game camera, in texels of 64 / 512 m.
		oCVec3 const top = s_oTopViewSeen.m_v3Top, game = s_oTopViewSeen.m_v3Game;
		EXPECT_FLOAT_EQ(top.m_fY, 32.f);
		EXPECT_FLOAT_EQ(top.m_fX, std::floor(game.m_fX / 0.125f) * 0.125f);
		EXPECT_FLOAT_EQ(top.m_fZ, std::floor(game.m_fZ / 0.125f) * 0.125f);
		EXPECT_TRUE(s_oTopViewSeen.m_bLayerEmptied) << "the level gone, the layer has no camera";
		EXPECT_TRUE(s_oTopViewSeen.m_bLayerOff);
		ASSERT_TRUE(s_oTopViewSeen.m_bReadBack);
		ASSERT_EQ(s_oTopViewSeen.m_oSize, oCK7RenderPipeline::GetTopViewRtSize());
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/TopView.png", s_oTopViewSeen.m_aRgba, s_oTopViewSeen.m_oSize.m_uX,
			s_oTopViewSeen.m_oSize.m_uY, 3, 0.005));
	}
} // namespace

TEST(TopViewRoad, TheTopCameraOfTheFirstPlayLevelDrawsTheTopViewOverTheGameCamera)
{
	oGAME_HARNESS_ISOLATED(TopViewRoadRun);
}
