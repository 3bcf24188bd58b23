// The HUD over the first play level as TarnGame draws it, telling about the
// world: the road's quest in the quest panel with its two objective lines
// (a checkbox, then a counter 0/3), the hint of the old crate over it on
// screen and the road sign's hint held at the screen's edge with its arrow
// (the sign stands behind the view); in the second run the old crate takes
// one hit and its floating life bar falls to three quarters. The game
// harness (GameHarness.h) runs the game headless on a copy of the cooked
// TarnResources/; the frame read back after 100 frames matches a golden
// PNG (every channel within 3, at most 0.5 % of the pixels off), with no
// GL error. Regenerate them with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='HudQuestRoad.*'

#include <gtest/gtest.h>

#include <string>

#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/Module/oGfxView.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/oK7EntityCpntDisplayedLifeBar.h"
#include "Tarn/Render/oK7RenderPipeline.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUIPicture.h"

namespace
{
	constexpr unsigned c_uHudQuestWidth = 640;
	constexpr unsigned c_uHudQuestHeight = 360;
	constexpr unsigned c_uHudQuestCaptureFrame = 100;
	constexpr unsigned c_uHudQuestHitFrame = 40;
	constexpr float c_fHudQuestHit = 1.f; // of the crate's 4 hit points

	bool s_bHudQuestHit = false;
	struct oSHudQuestSeen
	{
		bool m_bCreated = false;
		unsigned m_uLines = 0;
		unsigned m_uHints = 0;
		bool m_bEdgeArrow = false; // a hint held at the edge shows its arrow
		unsigned m_uLifeBars = 0;
		float m_fLifeBar = -1.f;
	};
	oSHudQuestSeen s_oHudQuestSeen;

	oCK7RenderPipeline* oHudQuestPipeline()
	{
		oIRenderWindow* window = oIEngine::GetSingleton() ? oIEngine::GetSingleton()->GetMainRenderWindow() : nullptr;
		oCGfxView* view = window ? window->GetGfxView() : nullptr;
		return view ? dynamic_cast<oCK7RenderPipeline*>(&view->GrabPipeline()) : nullptr;
	}
} // namespace

oROAD_TEST_GAME(oCHudQuestTestGame, 0x7E5A1270, c_uHudQuestWidth, c_uHudQuestHeight)

// Loads the level; the crate takes its hit as a hero's blow would give it.
class oCHudQuestTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCHudQuestTestRootGs, oCK7RootGs, 0x7E5A1271)
public:
	oCHudQuestTestRootGs() : oCK7RootGs(false) {}
	void OnEnter(oSTime const& time) override
	{
		oCK7RootGs::OnEnter(time);
		oCK7GameScene& scene = GrabK7Scene();
		scene.GrabStreamer().AddMasterLevel(oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot")), m_pLevel, true);
		if (oCK7RenderPipeline* pipeline = oHudQuestPipeline())
			pipeline->SetDefaultSceneGraph(&scene.GrabSceneGraph());
		scene.SetFirstCheckPoint();
		oCK7BasicHud& hud = scene.GrabHud();
		s_oHudQuestSeen.m_bCreated = hud.IsCreated();
		if (hud.IsCreated())
			hud.SetRootVisible(true, true);
		oPlatform::SetHasFocusFunction(nullptr);
	}
	void PreUpdate(oSTime const& time) override
	{
		if (m_uFrame == c_uHudQuestCaptureFrame)
		{
			_Look();
			AskPopThisStateRec();
			return;
		}
		++m_uFrame;
		if (s_bHudQuestHit && m_uFrame == c_uHudQuestHitFrame)
		{
			auto* barrel = static_cast<oCEntitySpawnerGo*>(
				GrabK7Scene().FindGameObjectByNameAndType(oCTStrLiteral<char>("Barrel"), oCEntitySpawnerGo::c_uClassId));
			oCEntity* entity = barrel ? barrel->GetEntity() : nullptr;
			if (auto* hp = entity ? static_cast<oCEntityCpntHitPoint*>(entity->FindFirstEntityCpnt(
										*oCTRegisterClass<oCEntityCpntHitPoint>::MetaClass(), oCHashId(), false))
								  : nullptr)
				hp->LoseHitPoints(c_fHudQuestHit);
		}
		oCK7RootGs::PreUpdate(time);
	}
	void OnExit(oSTime const& time) override
	{
		if (oCK7RenderPipeline* pipeline = oHudQuestPipeline())
			pipeline->SetDefaultSceneGraph(nullptr);
		GrabK7Scene().GrabStreamer().RemoveAllMasterLevels();
		oCK7RootGs::OnExit(time);
	}

private:
	void _Look()
	{
		oCK7BasicHud& hud = GrabK7Scene().GrabHud();
		if (!hud.IsCreated())
			return;
		s_oHudQuestSeen.m_uLines = hud.GetQuestRecord().m_uUsed;
		s_oHudQuestSeen.m_uHints = hud.GetQuestHints().GetLength();
		for (oSK7HudHint const& hint : hud.GetQuestHints())
			if (hint.m_pArrow && hint.m_pArrow->IsVisible())
				s_oHudQuestSeen.m_bEdgeArrow = true;
		s_oHudQuestSeen.m_uLifeBars = hud.GetLifeBars().GetLength();
		if (!hud.GetLifeBars().IsEmpty() && hud.GetLifeBars()[0].m_pGauge)
			s_oHudQuestSeen.m_fLifeBar = hud.GetLifeBars()[0].m_pGauge->GetValue();
	}

	oCStreamedGameLevel* m_pLevel = nullptr;
	unsigned m_uFrame = 0;
};
oREGISTER_CLASS(oCHudQuestTestRootGs)
void oCHudQuestTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void HudQuestRun(bool hit, char const* golden)
	{
		s_bHudQuestHit = hit;
		s_oHudQuestSeen = oSHudQuestSeen();
		oCGameHarness harness(oCGameHarness::MakeRoot(hit ? "HudLifeBar" : "HudQuest"), oCHudQuestTestGame::c_uClassId,
			oCHudQuestTestRootGs::c_uClassId);
		harness.m_uCaptureFrame = c_uHudQuestCaptureFrame;
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oHudQuestSeen.m_bCreated);
		EXPECT_EQ(s_oHudQuestSeen.m_uLines, 2u) << "the quest's two objectives";
		EXPECT_EQ(s_oHudQuestSeen.m_uHints, 2u) << "the crate's and the sign's";
		EXPECT_TRUE(s_oHudQuestSeen.m_bEdgeArrow) << "the sign behind the view: its hint at the edge";
		EXPECT_EQ(s_oHudQuestSeen.m_uLifeBars, 1u);
		EXPECT_FLOAT_EQ(s_oHudQuestSeen.m_fLifeBar, hit ? 0.75f : 1.f);
		ASSERT_EQ(run.m_uWidth, c_uHudQuestWidth);
		ASSERT_EQ(run.m_uHeight, c_uHudQuestHeight);
		EXPECT_EQ(run.m_uGlErrors, 0u);
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/" + golden, run.m_aRgba, run.m_uWidth, run.m_uHeight, 3, 0.005));
	}
	void HudQuestPanelRun() { HudQuestRun(false, "HudQuest.png"); }
	void HudQuestLifeBarRun() { HudQuestRun(true, "HudLifeBar.png"); }
} // namespace

TEST(HudQuestRoad, TheQuestPanelWithTwoObjectivesAndAHintAtTheEdge) { oGAME_HARNESS_ISOLATED(HudQuestPanelRun); }

TEST(HudQuestRoad, TheCratesLifeBarAfterOneHit) { oGAME_HARNESS_ISOLATED(HudQuestLifeBarRun); }
