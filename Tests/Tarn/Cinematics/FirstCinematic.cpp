// The first cinematic a player sees, played as TarnGame plays it: the game
// harness (GameHarness.h) runs the game and root state TarnGame runs, on a
// copy of the cooked TarnResources/, at 640 x 360 on a clock of 1/20 s a
// frame, with keys pushed as SDL events: the intros skipped, the press-start
// screen answered, "Play" and the new-game chain taken with Return; in the
// first play level Right, then Up, run Brannic into the gate's zone,
// where "GateCinematic" starts on the frame it enters. Up stays held through
// the cinematic and the hero does not move. The frames 1 s in (the wide shot
// of the gate between the bars) and 4 s in (the orbit round the waving
// villager under Brannic's subtitle) match Data/FirstCinematicWide.png and
// FirstCinematicSubtitle.png (every channel within 3, at most 0.5 % of the
// pixels off), and play comes back after the end (10 s in, the villager
// back on its idle loop, the camera at rest behind the hero: the frame
// FirstCinematicAfter.png is made of), with no GL error; the
// walk starts at a set scene time; the block starts (class, start, scene time
// from the first) heard on the process-wide block-entry signal match
// Data/FirstCinematic.trace. A second run holds Return for 1.6 s from 2 s
// in: the skip gauge fills to the top (0.8 s into the hold its ring, half
// closed, shows in the frame FirstCinematicSkipGauge.png), the cinematic
// fast-forwards (the trace's last lines: the blocks a skip enters) and play
// comes back on the same frame, FirstCinematicAfter.png. While the skip
// gauge fills, no widget of the world is drawn: the pursuer's health widget
// (a game UI of its own), the crate's life bar and the quest hints are all
// hidden with the HUD, and the pursuer's widget is back once play resumes.
// Walking out of the zone and back in plays
// nothing (once only). Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='FirstCinematic.*'

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Cinematic/oCineBloc.h"
#include "Cinematic/oCinematicPlayer.h"
#include "CinematicGame/oCinematicGo.h"
#include "ConsolesEngine/oEngagementGs.h"
#include "Game/Objects/oDetectorGo.h"
#include "GameHarness.h"
#include "GameEntity/Ui/oEntityCpntGameUi.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Reflection/oMetaClass.h"
#include "RoadPlayer.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Ui/oUIGauge.h"
#include "VideoGame/oVideoGs.h"

namespace
{
	constexpr unsigned c_uCineWidth = 640;
	constexpr unsigned c_uCineHeight = 360;
	constexpr long long c_iCineFrameMicroseconds = 50000;
	constexpr unsigned c_uCineFramesPerSecond = 20;
	// Frames after the entry frame that are read back.
	constexpr unsigned c_uCineSettledAfter = 10;
	constexpr unsigned c_uCineWideAfter = 20;
	constexpr unsigned c_uCineSubtitleAfter = 80;
	constexpr unsigned c_uCineAfterAfter = 200;
	// The walk: Right from the spawn, then Up into the gate (the hero still
	// turning drifts some 2.5 m further west meanwhile), within 30 s of play.
	constexpr float c_fCineGateX = 2.8f;
	constexpr unsigned c_uCineWalkLimit = 600;
	// The skip: Return down 2 s in, for 1.6 s.
	constexpr unsigned c_uCineSkipAfter = 40;
	constexpr unsigned c_uCineSkipHold = 32;
	constexpr unsigned c_uCineSkipGaugeAfter = c_uCineSkipAfter + 16; // the ring half closed
	constexpr float c_fCineWalkStart = 1.f;                           // [Units: s] scene time when the walk to the gate starts
	constexpr unsigned c_uCineFrameLimit = 3000;

	struct oSCineSeen
	{
		bool m_bSkip = false;
		unsigned m_uPlayFrame = 0;
		unsigned m_uZoneFrame = 0;  // the first frame the hero is inside the zone
		unsigned m_uEntryFrame = 0; // the first block entry
		unsigned m_uEntries = 0;
		unsigned m_uEntriesAtAfter = 0;
		float m_fFirstEntryTime = 0.f;
		std::string m_sTrace;
		oCVec3 m_v3HeroAtEntry, m_v3HeroAtEnd;
		bool m_bHeroSeen = false;
		float m_fMaxSkipProgress = 0.f;
		bool m_bEndedBeforeAfter = false;
		bool m_bPlayedOnce = false;
		bool m_bPlayingAtLast = false;
		bool m_bZoneReentered = false;
		bool m_bLimitHit = false;
		float m_fSkipGaugeValue = -1.f; // the ring's value on the frame read back mid-hold
		// The world's widgets on that frame: how many exist, how many would draw.
		unsigned m_uWorldWidgets = 0, m_uWorldWidgetsShown = 0;
		bool m_bPursuerWidgetBack = false; // drawn again after the cinematic
		std::vector<uint8_t> m_aWide, m_aSubtitle, m_aAfter, m_aSkipGauge;
	};
	oSCineSeen s_oCine;

	template <class T>
	T* oCineFind(char const* name)
	{
		oCK7GameScene* scene = oTarnRunningScene();
		return scene ? static_cast<T*>(scene->FindGameObjectByNameAndType(oCTStr<char>(name), T::c_uClassId)) : nullptr;
	}
	// The pursuer's health widget, once built.
	oCUIWindow* oCinePursuerWidget()
	{
		oCEntitySpawnerGo* spawner = oCineFind<oCEntitySpawnerGo>("PursuerSpawn");
		oCEntity* pursuer = spawner ? spawner->GetEntity() : nullptr;
		auto* ui = pursuer ? static_cast<oCEntityCpntGameUi*>(pursuer->FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntGameUi>::MetaClass(),
								 oCHashId(oCTStrLiteral<char>("Gauge")), false))
						   : nullptr;
		return ui ? ui->GetWidget() : nullptr;
	}
	// Counts the world's widgets (the pursuer's, the HUD's life bars and
	// quest hints) and those that would draw.
	void oCineCountWorldWidgets(oCK7BasicHud const& hud, unsigned& count, unsigned& shown)
	{
		auto const see = [&](oCUIWindow const* window) {
			if (window == nullptr)
				return;
			++count;
			shown += window->IsVisibleRecursive() && window->GetAlphaRecursive() > 0.f ? 1u : 0u;
		};
		see(oCinePursuerWidget());
		for (oSK7HudLifeBarElement const& bar : hud.GetLifeBars())
			see(bar.m_pWindow);
		for (oSK7HudHint const& hint : hud.GetQuestHints())
			see(hint.m_pContainer);
	}
	// Brannic, the player's hero.
	oCEntity* oCineBrannic()
	{
		oCK7GameScene* scene = oTarnRunningScene();
		return scene ? scene->GrabBrannic().m_pEntity : nullptr;
	}

	// Every block entry of the process while the road runs.
	struct oSCineBlocListener
	{
		void Entered(oICineBloc& bloc)
		{
			oCCinematicGo* gate = oCineFind<oCCinematicGo>("GateCinematic");
			if (!gate || bloc.GetCinematic() != &gate->GrabCpt().GrabCinematic())
				return;
			oCK7GameScene* scene = oTarnRunningScene();
			float const now = scene ? scene->GetTime().m_fCurrent : 0.f;
			if (s_oCine.m_uEntries++ == 0)
				s_oCine.m_fFirstEntryTime = now;
			char line[160];
			std::snprintf(line, sizeof(line), "%s %.3f %.3f\n", bloc.GetMetaClass()->GetName().GetPtr(), double(bloc.GetStartTime()),
				double(now - s_oCine.m_fFirstEntryTime));
			s_oCine.m_sTrace += line;
		}
	};

	class oCCinePlayer
	{
	public:
		explicit oCCinePlayer(oCGameHarness& harness) : m_rHarness(harness) {}

		void Frame(unsigned frame)
		{
			_Capture(frame);
			m_oKeys.Frame(frame);
			oIGameState* top = m_oStack.Frame(frame);
			s_oCine.m_bLimitHit = m_oStack.LimitHit();
			if (m_oStack.Entered())
				m_uStep = 0;
			_Watch(frame);
			if (top && m_oKeys.IsIdle())
				_Act(*top, m_oStack.Since(frame), frame);
		}

	private:
		void _Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key, unsigned frames = 2) { m_oKeys.Press(frame, scancode, key, frames); }
		void _Capture(unsigned frame)
		{
			if (frame != m_rHarness.m_uCaptureFrame || frame == 0 || s_oCine.m_uEntryFrame == 0)
				return;
			std::vector<uint8_t> const& rgba = oCGameHarness::Last().m_aRgba;
			unsigned const after = frame - s_oCine.m_uEntryFrame;
			if (after == c_uCineWideAfter)
				s_oCine.m_aWide = rgba;
			else if (after == c_uCineSubtitleAfter)
				s_oCine.m_aSubtitle = rgba;
			else if (after == c_uCineAfterAfter)
				s_oCine.m_aAfter = rgba;
			else if (after == c_uCineSkipGaugeAfter && s_oCine.m_bSkip)
				s_oCine.m_aSkipGauge = rgba;
		}
		void _Watch(unsigned frame)
		{
			oCDetectorGo* zone = oCineFind<oCDetectorGo>("GateZone");
			oCEntity* hero = oCineBrannic();
			oCCinematicGo* cinematic = oCineFind<oCCinematicGo>("GateCinematic");
			if (zone && zone->Sc_ContainsTarget() && s_oCine.m_uZoneFrame == 0)
				s_oCine.m_uZoneFrame = frame;
			if (s_oCine.m_uEntries > 0 && s_oCine.m_uEntryFrame == 0)
				s_oCine.m_uEntryFrame = frame;
			if (s_oCine.m_uEntryFrame == 0)
				return;
			unsigned const after = frame - s_oCine.m_uEntryFrame;
			// Half a second in, once the walk's own smoothing has died out.
			if (after == c_uCineSettledAfter)
			{
				s_oCine.m_bHeroSeen = hero != nullptr;
				if (hero)
					s_oCine.m_v3HeroAtEntry = hero->GetPosition();
			}
			oCK7GameScene* scene = oTarnRunningScene();
			if (scene && scene->GrabHud().IsCreated())
			{
				s_oCine.m_fMaxSkipProgress = std::max(s_oCine.m_fMaxSkipProgress, scene->GrabHud().GetSkipProgress());
				if (after == c_uCineSkipGaugeAfter && scene->GrabHud().GetSkipGauge())
					s_oCine.m_fSkipGaugeValue = scene->GrabHud().GetSkipGauge()->GetValue();
				if (after == c_uCineSkipGaugeAfter)
					oCineCountWorldWidgets(scene->GrabHud(), s_oCine.m_uWorldWidgets, s_oCine.m_uWorldWidgetsShown);
				if (after == c_uCineAfterAfter)
					if (oCUIWindow* widget = oCinePursuerWidget())
						s_oCine.m_bPursuerWidgetBack = widget->IsVisibleRecursive() && widget->GetAlphaRecursive() > 0.f;
			}
			// The next frame read back.
			for (unsigned at : {c_uCineWideAfter, c_uCineSkipGaugeAfter, c_uCineSubtitleAfter, c_uCineAfterAfter})
				if ((s_oCine.m_bSkip ? at == c_uCineSkipGaugeAfter || at == c_uCineAfterAfter : at != c_uCineSkipGaugeAfter) && after < at)
				{
					m_rHarness.m_uCaptureFrame = s_oCine.m_uEntryFrame + at;
					break;
				}
			if (after == c_uCineAfterAfter - 1 && cinematic)
			{
				s_oCine.m_bEndedBeforeAfter = !cinematic->GrabCpt().GrabCinematic().GrabPlayer().IsPlaying();
				s_oCine.m_uEntriesAtAfter = s_oCine.m_uEntries;
			}
			if (zone && after > c_uCineAfterAfter)
			{
				bool const in = zone->Sc_ContainsTarget();
				m_bZoneLeft = m_bZoneLeft || !in;
				s_oCine.m_bZoneReentered = s_oCine.m_bZoneReentered || (m_bZoneLeft && in);
			}
			if (cinematic)
			{
				// Where the hero is on the cinematic's last frame.
				if (hero && cinematic->GrabCpt().GrabCinematic().GrabPlayer().IsPlaying())
					s_oCine.m_v3HeroAtEnd = hero->GetPosition();
				s_oCine.m_bPlayedOnce = cinematic->Sc_HasEverPlayed();
				s_oCine.m_bPlayingAtLast = cinematic->GrabCpt().GrabCinematic().GrabPlayer().IsPlaying();
			}
		}
		void _Act(oIGameState& top, unsigned since, unsigned frame)
		{
			if (dynamic_cast<oCVideoGs*>(&top) && since == 25)
				_Press(frame + 1, SDL_SCANCODE_SPACE, SDLK_SPACE);
			else if (dynamic_cast<oCEngagementGs*>(&top) && since == 10)
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			else if ((dynamic_cast<oCK7MainMenuGs*>(&top) || dynamic_cast<oCK7StateMenu*>(&top)) && since >= 10 && m_uStep == 0)
			{
				// Play, then the new-game chain: Medium, the costumes shown, one
				// player.
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN), m_uStep = 1;
			}
			else if (dynamic_cast<oCK7PlayGs*>(&top))
				_Play(since, frame);
		}
		void _Play(unsigned since, unsigned frame)
		{
			if (s_oCine.m_uPlayFrame == 0)
				s_oCine.m_uPlayFrame = frame;
			unsigned const entry = s_oCine.m_uEntryFrame;
			oCEntity const* hero = oCineBrannic();
			// The walk starts at a set scene time, not a count of play's
			// frames: the load before the scene runs takes a varying number
			// of frames, and the pursuer and the grass move with scene time.
			oCK7GameScene const* scene = oTarnRunningScene();
			if (m_uStep == 0 && since >= 20 && hero && scene && scene->GetTime().m_fCurrent >= c_fCineWalkStart)
			{
				// Right (the view looks north) until the hero is in line with
				// the gate, then Up until the cinematic has started, and on
				// through it.
				if (hero->GetPosition().m_fX > c_fCineGateX)
					_Press(frame + 1, SDL_SCANCODE_RIGHT, SDLK_RIGHT, 5);
				else
					m_uStep = 1;
			}
			else if (m_uStep == 1)
			{
				if (entry)
				{
					// Up stays down through the cinematic.
					oGameHarnessPushKey(SDL_SCANCODE_UP, SDLK_UP, true);
					m_uStep = 2;
				}
				else if (since > c_uCineWalkLimit)
					m_uStep = 5;
				else
					_Press(frame + 1, SDL_SCANCODE_UP, SDLK_UP, 5);
			}
			else if (m_uStep == 2 && !s_oCine.m_bPlayingAtLast)
			{
				oGameHarnessPushKey(SDL_SCANCODE_UP, SDLK_UP, false);
				m_uStep = 3;
			}
			else if (m_uStep == 3 && frame > entry + c_uCineAfterAfter + 2)
			{
				// Out of the zone (turning round first) and back in: nothing plays again.
				_Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN, 60);
				m_uStep = 4;
			}
			else if (m_uStep == 4)
			{
				_Press(frame + 1, SDL_SCANCODE_UP, SDLK_UP, 80);
				m_uStep = 5;
			}
			else if (m_uStep == 5)
			{
				if (oCK7RootGs* root = dynamic_cast<oCK7RootGs*>(oTarnRunningGame()->GetStateStack().GetBottom()))
					root->AskPopThisStateRec();
				m_uStep = 6;
			}
			if (m_uStep == 2 && s_oCine.m_bSkip && frame >= entry + c_uCineSkipAfter && !m_bSkipped)
			{
				// Return joins the held Up.
				oGameHarnessPushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
				m_uSkipUp = frame + c_uCineSkipHold;
				m_bSkipped = true;
			}
			if (m_uSkipUp && frame == m_uSkipUp)
			{
				oGameHarnessPushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
				m_uSkipUp = 0;
			}
		}

		oCGameHarness& m_rHarness;
		oCGameHarnessKeys m_oKeys;
		oCRoadStackWatch m_oStack{c_uCineFrameLimit};
		unsigned m_uStep = 0;
		unsigned m_uSkipUp = 0;
		bool m_bSkipped = false;
		bool m_bZoneLeft = false;
	};
} // namespace

oROAD_TEST_GAME(oCCineRoadGame, 0x7E5A0D73, c_uCineWidth, c_uCineHeight)

namespace
{
	std::string oCineData(char const* name) { return std::string(TARN_TEST_DATA) + "/" + name; }

	void FirstCinematicRun(bool skip)
	{
		s_oCine = oSCineSeen();
		s_oCine.m_bSkip = skip;
		oSCineBlocListener listener;
		oICineBloc::ms_oBlocEntered.Add(&listener, &oSCineBlocListener::Entered);
		oCGameHarness harness(oCGameHarness::MakeRoot(skip ? "FirstCinematicSkip" : "FirstCinematic"), oCCineRoadGame::c_uClassId, oCK7RootGs::c_uClassId);
		harness.m_asSwitches.push_back("-loc=EN");
		harness.m_iFrameMicroseconds = c_iCineFrameMicroseconds;
		// Frames nobody reads drawn small; the window's own size from 30
		// frames before a frame read back, as far as it is known, for the
		// indirect light's history to come back from the small window's.
		harness.m_oDraftSize = oCUInt2(160, 90);
		harness.m_uFullSizeFrames = 30;
		oCCinePlayer player(harness);
		harness.m_oBeforeSwap = [&](unsigned frame) { player.Frame(frame); };
		// Progress drawn during a blocking load would add frames as often as
		// the host is slow: each moves the engine's clock, and the grass
		// sways on that clock, so a run that drew one more stood its blades
		// a frame's sway apart at the same scene time.
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		oICineBloc::ms_oBlocEntered.Remove(&listener, &oSCineBlocListener::Entered);
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_FALSE(s_oCine.m_bLimitHit) << "the road did not end by itself";
		ASSERT_NE(s_oCine.m_uPlayFrame, 0u) << "play started";
		ASSERT_NE(s_oCine.m_uZoneFrame, 0u) << "the hero walked into the gate's zone";
		ASSERT_NE(s_oCine.m_uEntryFrame, 0u) << "the cinematic started";
		EXPECT_EQ(s_oCine.m_uEntryFrame, s_oCine.m_uZoneFrame) << "on the frame the hero walks in";
		EXPECT_EQ(run.m_uGlErrors, 0u);
		EXPECT_TRUE(s_oCine.m_bHeroSeen);
		oCVec3 const moved = s_oCine.m_v3HeroAtEnd - s_oCine.m_v3HeroAtEntry;
		EXPECT_LT(std::hypot(moved.m_fX, moved.m_fZ), 0.02f) << "Up held through the cinematic does not move the hero";
		EXPECT_TRUE(s_oCine.m_bEndedBeforeAfter);
		EXPECT_TRUE(s_oCine.m_bPlayedOnce);
		EXPECT_TRUE(s_oCine.m_bZoneReentered) << "the hero came back into the zone";
		EXPECT_FALSE(s_oCine.m_bPlayingAtLast);
		EXPECT_TRUE(s_oCine.m_bPursuerWidgetBack) << "the pursuer's widget shows again in play";
		EXPECT_EQ(s_oCine.m_uEntries, s_oCine.m_uEntriesAtAfter) << "once only";
		std::string const trace = oCineData(skip ? "FirstCinematicSkip.trace" : "FirstCinematic.trace");
		if (std::getenv("TARN_REGENERATE_GOLDENS"))
			std::ofstream(trace) << s_oCine.m_sTrace;
		std::ifstream in(trace);
		std::stringstream expected;
		expected << in.rdbuf();
		EXPECT_EQ(s_oCine.m_sTrace, expected.str());
		if (skip)
		{
			EXPECT_GT(s_oCine.m_fMaxSkipProgress, 0.95f) << "the skip gauge filled";
			// Return is down from frame 40 on: 15 or 16 steps of 0.05 s held of 1.5 s.
			EXPECT_NEAR(s_oCine.m_fSkipGaugeValue, 0.51f, 0.04f) << "the ring in the frame read back";
			// The pursuer's widget, the crate's life bar and the two hints.
			EXPECT_EQ(s_oCine.m_uWorldWidgets, 4u);
			EXPECT_EQ(s_oCine.m_uWorldWidgetsShown, 0u) << "the world's widgets are hidden with the HUD";
			ASSERT_FALSE(s_oCine.m_aSkipGauge.empty());
			EXPECT_TRUE(
				oTestMatchGoldenPngWithin(oCineData("FirstCinematicSkipGauge.png"), s_oCine.m_aSkipGauge, c_uCineWidth, c_uCineHeight, 3, 0.005));
		}
		else
		{
			EXPECT_EQ(s_oCine.m_fMaxSkipProgress, 0.f);
			ASSERT_FALSE(s_oCine.m_aWide.empty());
			ASSERT_FALSE(s_oCine.m_aSubtitle.empty());
			EXPECT_TRUE(oTestMatchGoldenPngWithin(oCineData("FirstCinematicWide.png"), s_oCine.m_aWide, c_uCineWidth, c_uCineHeight, 3, 0.005));
			EXPECT_TRUE(
				oTestMatchGoldenPngWithin(oCineData("FirstCinematicSubtitle.png"), s_oCine.m_aSubtitle, c_uCineWidth, c_uCineHeight, 3, 0.005));
		}
		// Ten seconds after the entry, play has come back behind the arena
		// camera at rest; the skipped run ends on that frame too. The played
		// run writes the golden when asked.
		ASSERT_FALSE(s_oCine.m_aAfter.empty());
		std::string const after = oCineData("FirstCinematicAfter.png");
		if (!skip)
			EXPECT_TRUE(oTestMatchGoldenPngWithin(after, s_oCine.m_aAfter, c_uCineWidth, c_uCineHeight, 3, 0.005));
		else
		{
			std::vector<uint8_t> golden;
			unsigned width = 0, height = 0;
			ASSERT_TRUE(oTestReadPng(after, golden, width, height)) << after;
			EXPECT_TRUE(oTestKeepGotPng(oTestMatchFramesWithin(golden, s_oCine.m_aAfter, c_uCineWidth, c_uCineHeight, 3, 0.005), after,
				s_oCine.m_aAfter, c_uCineWidth, c_uCineHeight));
		}
	}
	void FirstCinematicPlayed() { FirstCinematicRun(false); }
	void FirstCinematicSkipped() { FirstCinematicRun(true); }
} // namespace

TEST(FirstCinematic, WalkingIntoTheGatePlaysTheCutsceneOnce) { oGAME_HARNESS_ISOLATED(FirstCinematicPlayed); }

TEST(FirstCinematic, HoldingReturnSkipsItToTheSameEnd) { oGAME_HARNESS_ISOLATED(FirstCinematicSkipped); }
