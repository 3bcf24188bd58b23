// The HUD over the first play level as TarnGame draws it: the game harness
// (GameHarness.h) runs the game headless on a copy of the cooked
// TarnResources/, a root state loads "Levels/Road/Road.level.ot" into the
// game scene, shows the HUD its start built, and drives it as the heroes
// will through the scene: player 1 at health 5 of 8 (stepped half a heart
// at a time), a combo of 12 with the gauge half full. One run shows player 1
// alone; the other both players' frames and the partner hint at the
// screen's edge, pointing at a place off screen to the east; a third the
// walking tutorial on the keyboard, its four walking keys. The frame read
// back after 120 frames matches a golden PNG (every channel within 3, at
// most 0.5 % of the pixels off), with no GL error, and the settled frames
// of play allocate nothing, the HUD's updates and drawing with them. (The
// level's own streaming allocates in its first 45 frames and in frame 117,
// the same with the HUD hidden and left alone.) Regenerate them with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='HudPlay.*'

#include <gtest/gtest.h>

#include <string>

#include "GameHarness.h"
#include "RoadPlayer.h"
#include "Engine/App/oGameInputDef.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/Module/oGfxView.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Render/oK7RenderPipeline.h"
#include "Ui/oUIWindow.h"

namespace
{
	// A quarter of 1280 x 720: the software rasteriser's cost follows the pixels.
	constexpr unsigned c_uHudWidth = 640;
	constexpr unsigned c_uHudHeight = 360;
	constexpr unsigned c_uHudCaptureFrame = 120;
	// The HUD is driven from this frame on.
	constexpr unsigned c_uHudDriveFrame = 2;
	// Frames of play that allocate nothing: from the end of the level's
	// streaming, but frame 117 where the level allocates on its own.
	constexpr unsigned c_uHudSettledFrame = 50;
	constexpr unsigned c_uHudLevelFrame = 117;
	// Off screen to the east of the courtyard, where the partner hint points.
	oCVec3 const c_v3HudPartnerAt(80.f, 1.f, 4.f);

	bool s_bHudTwoPlayers = false;
	bool s_bHudCreated = false;
	// The walking tutorial shown, and whether its keys stood in the icons' place.
	bool s_bHudWalkTutorial = false;
	bool s_bHudWalkKeysShown = false;

	oCK7RenderPipeline* oHudPipeline()
	{
		oIRenderWindow* window = oIEngine::GetSingleton() ? oIEngine::GetSingleton()->GetMainRenderWindow() : nullptr;
		oCGfxView* view = window ? window->GetGfxView() : nullptr;
		return view ? dynamic_cast<oCK7RenderPipeline*>(&view->GrabPipeline()) : nullptr;
	}
} // namespace

oROAD_TEST_GAME(oCHudPlayTestGame, 0x7E5A2100, c_uHudWidth, c_uHudHeight)

// Loads the level and drives the HUD, as the play state and the heroes will.
class oCHudPlayTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCHudPlayTestRootGs, oCK7RootGs, 0x7E5A2101)
public:
	oCHudPlayTestRootGs() : oCK7RootGs(false) {}
	void OnEnter(oSTime const& time) override
	{
		oCK7RootGs::OnEnter(time);
		oCK7GameScene& scene = GrabK7Scene();
		scene.GrabStreamer().AddMasterLevel(oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot")), m_pLevel, true);
		if (oCK7RenderPipeline* pipeline = oHudPipeline())
			pipeline->SetDefaultSceneGraph(&scene.GrabSceneGraph());
		scene.SetFirstCheckPoint();
		oCK7BasicHud& hud = scene.GrabHud();
		s_bHudCreated = hud.IsCreated();
		if (hud.IsCreated())
			hud.SetRootVisible(true, true);
		oPlatform::SetHasFocusFunction(nullptr);
	}
	void PreUpdate(oSTime const& time) override
	{
		if (m_uFrame == c_uHudCaptureFrame)
		{
			AskPopThisStateRec();
			return;
		}
		++m_uFrame;
		oCK7GameScene& scene = GrabK7Scene();
		oCK7BasicHud& hud = scene.GrabHud();
		if (hud.IsCreated() && m_uFrame == c_uHudDriveFrame)
		{
			hud.SetPlayer1Brannic(true);
			hud.SetPlayer1MaxHealth(8);
			hud.SetPlayerHealth(true, 0, false);
			hud.SetPlayerHealth(true, 5, true);
			hud.UpdateComboTimer(true, 0.9f);
			hud.UpdateComboGauge(true, 12, 0.5f, false);
			if (s_bHudTwoPlayers)
			{
				hud.SetPlayer2FrameVisible(true);
				hud.SetPlayer2MaxHealth(6);
				hud.SetPlayerHealth(false, 6, false);
				hud.UpdateComboTimer(false, 0.9f);
				hud.UpdateComboGauge(false, 3, 0.25f, false);
				hud.SetCharacterHintEnable(true);
			}
			if (s_bHudWalkTutorial)
			{
				if (oCGameInputDefList* inputs = oCGameInputDefList::GrabSingle())
					inputs->SetKeyboardAllowed(true);
				hud.ShowTutoPanel(oCTStrLiteral<char>("Walk"), oCTStrLiteral<char>("Walk about the courtyard."), oCTResourceRef<oCTexture>(),
					oCTString<char>("Hero Move Up"), oCTString<char>());
				oCUIWindow* move = hud.GetRootWindow() ? hud.GetRootWindow()->FindChildByIdentifierRec(oCTStrLiteral<char>("TUTO_INPUTS_MOVE")) : nullptr;
				s_bHudWalkKeysShown = move && move->IsVisible();
			}
		}
		if (hud.IsCreated() && s_bHudTwoPlayers && m_uFrame >= c_uHudDriveFrame)
			hud.UpdateCharacterHint(true, c_v3HudPartnerAt);
		oCK7RootGs::PreUpdate(time);
	}
	void OnExit(oSTime const& time) override
	{
		if (oCK7RenderPipeline* pipeline = oHudPipeline())
			pipeline->SetDefaultSceneGraph(nullptr);
		GrabK7Scene().GrabStreamer().RemoveAllMasterLevels();
		oCK7RootGs::OnExit(time);
	}

private:
	oCStreamedGameLevel* m_pLevel = nullptr;
	unsigned m_uFrame = 0;
};
oREGISTER_CLASS(oCHudPlayTestRootGs)
void oCHudPlayTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	// resized: the window shrunk to a quarter after the first frame (the HUD
	// driven while small) and given its size back two frames before the
	// frame read back.
	void HudPlayRun(bool twoPlayers, char const* golden, bool walkTutorial = false, bool resized = false)
	{
		s_bHudTwoPlayers = twoPlayers;
		s_bHudCreated = false;
		s_bHudWalkTutorial = walkTutorial;
		s_bHudWalkKeysShown = false;
		oCGameHarness harness(oCGameHarness::MakeRoot(resized ? "HudResized" : walkTutorial ? "HudWalk"
																		   : twoPlayers     ? "HudTwoPlayers"
																							: "HudPlay"),
			oCHudPlayTestGame::c_uClassId,
			oCHudPlayTestRootGs::c_uClassId);
		harness.m_uCaptureFrame = c_uHudCaptureFrame;
		if (resized)
		{
			harness.m_oDraftSize = oCUInt2(c_uHudWidth / 4, c_uHudHeight / 4);
			harness.m_uFullSizeFrames = 2;
		}
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_bHudCreated) << "the scene's start built the HUD from the cooked description";
		EXPECT_EQ(s_bHudWalkKeysShown, walkTutorial) << "the keyboard's walking keys in the tutorial";
		ASSERT_EQ(run.m_uWidth, c_uHudWidth);
		ASSERT_EQ(run.m_uHeight, c_uHudHeight);
		EXPECT_EQ(run.m_uGlErrors, 0u);
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/" + golden, run.m_aRgba, run.m_uWidth, run.m_uHeight, 3, 0.005));
		// (Laid out again, the HUD allocates in the frame after the resize.)
		unsigned const lastSettled = resized ? c_uHudCaptureFrame - harness.m_uFullSizeFrames - 1 : c_uHudCaptureFrame;
		for (unsigned frame = c_uHudSettledFrame; frame <= lastSettled; ++frame)
			if (frame != c_uHudLevelFrame)
			{
				EXPECT_EQ(run.AllocatedInFrame(frame), 0u) << "frame " << frame;
			}
	}
	void HudPlayOneRun() { HudPlayRun(false, "HudPlay.png"); }
	void HudPlayTwoRun() { HudPlayRun(true, "HudTwoPlayers.png"); }
	void HudPlayWalkRun() { HudPlayRun(false, "HudWalkTutorial.png", true); }
	void HudPlayResizedRun() { HudPlayRun(true, "HudResized.png", false, true); }
} // namespace

TEST(HudPlay, PlayerOneWithHealthAndACombo) { oGAME_HARNESS_ISOLATED(HudPlayOneRun); }

TEST(HudPlay, BothPlayersAndThePartnerHintAtTheEdge) { oGAME_HARNESS_ISOLATED(HudPlayTwoRun); }

// The walking tutorial on the keyboard: its four keys as arrow keys.
TEST(HudPlay, TheWalkingTutorialShowsTheKeyboardsFourKeys) { oGAME_HARNESS_ISOLATED(HudPlayWalkRun); }

// Both players' frames driven while the window is a quarter of its size,
// then the window grown back: two frames later every panel is laid out for
// the full size (hearts, gauges, quest panel, partner hint at the edge).
TEST(HudPlay, AWindowGrownBackShowsTheHudLaidOutForItsSize) { oGAME_HARNESS_ISOLATED(HudPlayResizedRun); }
