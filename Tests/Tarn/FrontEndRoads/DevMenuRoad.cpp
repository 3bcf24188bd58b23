// The developers' way into test levels, played through the game harness as
// TarnGame runs (the intros skipped, the press-start screen answered):
// - without "-dev" the debug save list (made from its class id) lists
//   nothing although "_DebugSaves" holds streams, the main menu's debug
//   entry stays hidden, and Down from Quit stays on Quit;
// - with "-dev" it is shown and reached by Down from Quit; Return opens the
//   cheat save list of "_Cheat_Saves" (the two shipped streams, and a
//   damaged one the test adds, not listed): panels "1 - name", "2 - name"
//   in name order, the lit one's title dark on its gold bar (the frame read
//   back at 640 x 360 is Data/DevCheatSaves.png, every channel within 3, at
//   most 0.5 % of the pixels off); Up on the first panel goes to the last,
//   Down there back to the first; Return opens the lobby, Return plays the
//   stream's level with the stream's progression;
// - back at the menu, the debug save list (made from its class id, as
//   nothing in the menus opens it) over a missing "_DebugSaves" shows no
//   panel; with three streams there it shows three in name order (the
//   frame: Data/DevDebugSaves.png, as above), and the second one chosen
//   starts the menu's loading on ("_DebugSaves", its name) and plays it.
// Rewrite the goldens only on purpose with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='DevMenuRoad.*'

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DevSaveStreams.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Game/Saves/oSavesManager.h"
#include "Game/Ui/oUINavigable.h"
#include "GameHarness.h"
#include "MenuQuestions.h"
#include "RoadPlayer.h"
#include "Support/TestPng.h"
#include "Support/TestFiles.h"
#include "Support/TestStrings.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7DebugSaveSelectMenus.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Ui/oUILabel.h"

namespace
{
	constexpr unsigned c_uFrameLimit = 2400;
	// Those of the shipped "Road_Shop.ob", and of the test's debug streams.
	constexpr unsigned c_uStreamBadges = 250;
	constexpr unsigned c_uDebugBadges = 7;

	struct oSDevSeen
	{
		std::vector<std::string> m_asTrace;
		std::vector<uint8_t> m_aFrame;
		std::vector<uint8_t> m_aDebugFrame;
		unsigned m_uWidth = 0, m_uHeight = 0;
		bool m_bLimitHit = false;
	};
	oSDevSeen s_oDev;

	void oWriteStream(std::string const& path, unsigned badges)
	{
		std::ofstream(path, std::ios::binary | std::ios::trunc) << oTestSaveStreamBytes(c_rrK7FirstPlayLevel, badges);
	}

	class oCDevPlayer
	{
	public:
		oCDevPlayer(oCGameHarness& harness, bool dev) : m_rHarness(harness), m_bDev(dev) {}

		void Frame(unsigned frame)
		{
			if (frame == m_rHarness.m_uCaptureFrame && m_pCaptureInto)
			{
				oSGameHarnessRun const& run = oCGameHarness::Last();
				*m_pCaptureInto = run.m_aRgba;
				s_oDev.m_uWidth = run.m_uWidth, s_oDev.m_uHeight = run.m_uHeight;
				m_pCaptureInto = nullptr;
			}
			m_oKeys.Frame(frame);
			oIGameState* top = m_oStack.Frame(frame);
			_WatchLoading();
			if (m_oStack.Entered())
				m_uStep = 0;
			if (top)
				_Act(*top, m_oStack.Since(frame), frame);
			s_oDev.m_bLimitHit = m_oStack.LimitHit();
		}

	private:
		void _Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key) { m_oKeys.Press(frame, scancode, key); }
		void _Trace(std::string const& line) { s_oDev.m_asTrace.push_back(line); }

		// The stream the main menu loads, once a phase.
		void _WatchLoading()
		{
			oCK7Game* game = oTarnRunningGame();
			oCK7MainMenuGs* menu = game ? oCK7MainMenuGs::FindShipped(game->GetStateStack()) : nullptr;
			if (menu == nullptr || !menu->GrabLoadingScreen().IsActive() || m_uLoadTraced == m_uPhase + 1)
				return;
			oCResourceRef const& stream = menu->GetSaveStreamToLoad();
			m_uLoadTraced = m_uPhase + 1;
			_Trace("loading " + oTestStr(stream.GetArchiveId()) + "/" + oTestStr(stream.GetPath()));
		}

		// The debug save list, as a developer's tool would open it.
		void _PushDebugList(oCK7MainMenuGs& menu)
		{
			oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClass(oCK7DebugSavesSelectMenuGs::c_uClassId);
			ASSERT_NE(meta, nullptr);
			menu.AskPushChildState(*meta->CreateObjectPtrT<oIGameState>());
		}

		void _Act(oIGameState& top, unsigned since, unsigned frame)
		{
			if (m_oQuit.Act(top, since, frame, m_oKeys) || !m_oKeys.IsIdle())
				return;
			if (oRoadPassFrontScreens(top, since, frame, m_oKeys))
				return;
			if (oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(&top); menu && since >= 30)
				_ActInMenu(*menu, frame);
			else if (oCK7Cheat_SaveSelectMenuGs* list = dynamic_cast<oCK7Cheat_SaveSelectMenuGs*>(&top); list && since >= 40)
				_ActInList(*list, frame);
			else if (oCK7DebugSavesSelectMenuGs* debug = dynamic_cast<oCK7DebugSavesSelectMenuGs*>(&top); debug && since >= 40)
				_ActInDebugList(*debug, frame);
			else if (dynamic_cast<oCK7LobbyMenuGs*>(&top) && since == 30)
			{
				_Trace("lobby");
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			}
			else if (dynamic_cast<oCK7PlayGs*>(&top) && since == 60 && m_uStep == 0)
			{
				m_uStep = 1;
				oCK7GameScene* scene = oTarnRunningScene();
				bool const level = scene && !scene->GrabStreamer().GetMasterLevels().IsEmpty() &&
								   scene->GrabStreamer().GetMasterLevels().GetLast() == c_rrK7FirstPlayLevel;
				bool const badges = scene && scene->GetProgression().m_uBadges == (m_uPhase == 3 ? c_uDebugBadges : c_uStreamBadges);
				m_uPhase = m_uPhase == 3 ? 4 : 1;
				_Trace(std::string("play") + (level ? ", the stream's level" : ", another level") + (badges ? ", its progression" : ", another progression"));
				_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
			}
			else if (m_oQuit.QuitFromPause(top, since, frame, m_oKeys))
				return;
		}

		void _ActInMenu(oCK7MainMenuGs& menu, unsigned frame)
		{
			if (menu.GrabLoadingScreen().IsActive() || menu.GrabBackLoadingScreen().IsActive())
				return;
			oCUINavigable* debug = menu.GetFrame(oCK7MainMenuGs::CheatSelectSaveEntry);
			// Back from the cheat stream's play: the debug list, missing, then
			// with its streams; without "-dev" first of all.
			if ((m_bDev && (m_uPhase == 1 || m_uPhase == 2)) || (!m_bDev && m_uPhase == 0))
			{
				if (m_uStep++ == 0)
				{
					if (m_uPhase == 2)
					{
						std::string const folder = m_rHarness.m_sRoot + c_szK7DebugSavesFolder + "/";
						for (char const* name : {"c_gate.ob", "a_road.ob", "b_camp.ob"})
							oWriteStream(folder + name, c_uDebugBadges);
					}
					_PushDebugList(menu);
				}
				return;
			}
			// From New (no save) or Continue: Settings, Credits, Quit, then the
			// debug entry; without "-dev" the last Down stays on Quit. Back
			// from play with "-dev", down to Quit alone.
			bool const toDebug = m_bDev && m_uPhase == 0;
			unsigned const downs = (menu.HasSave() ? 5 : 4) - (m_bDev && !toDebug ? 1 : 0);
			if (m_uStep == 0)
				_Trace(std::string("menu, debug entry ") + (debug && debug->IsVisible() && debug->IsNavEnabled() ? "shown" : "hidden"));
			if (m_uStep < downs)
				_Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN);
			else if (m_uStep == downs)
			{
				oCUINavigable* at = menu.GetHighlightedFrame();
				_Trace(at == debug ? "on the debug entry" : at == menu.GetFrame(oCK7MainMenuGs::QuitEntry) ? "on quit"
																										   : "elsewhere");
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			}
			++m_uStep;
		}

		void _ActInList(oCK7Cheat_SaveSelectMenuGs& list, unsigned frame)
		{
			oCUINavigableZone* zone = list.GetZone();
			// The current panel; the lit title reads dark on the gold bar, the others white.
			auto current = [&]() {
				std::string at = zone && zone->GetCurrent() ? oTestStr(zone->GetCurrent()->GetIdentifier()) : std::string("none");
				for (unsigned i = 0; i < list.GetPanelCount(); ++i)
					if (oCUILabel* title = oK7FindWidget<oCUILabel>(list.GetPanel(i), "TITLE"))
						if ((title->GetTextColor().m_fR < 0.5f) != (i == list.GetHighlighted()))
							at += " (title " + std::to_string(i + 1) + " in the wrong colour)";
				return at;
			};
			if (m_uStep == 0)
			{
				std::string titles = "list:";
				for (unsigned i = 0; i < list.GetPanelCount(); ++i)
					if (oCUILabel* title = oK7FindWidget<oCUILabel>(list.GetPanel(i), "TITLE"))
						titles += " '" + oTestStr(title->GetTitle()) + "'";
				_Trace(titles + ", " + current());
				m_pCaptureInto = &s_oDev.m_aFrame;
				m_rHarness.m_uCaptureFrame = frame + 1;
				_Press(frame + 4, SDL_SCANCODE_UP, SDLK_UP);
			}
			else if (m_uStep == 20)
			{
				_Trace("up: " + current());
				_Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN);
			}
			else if (m_uStep == 40)
			{
				_Trace("down: " + current());
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			}
			++m_uStep;
		}

		void _ActInDebugList(oCK7DebugSavesSelectMenuGs& list, unsigned frame)
		{
			if (m_uStep++ != 0)
				return;
			std::string titles = "debug list:";
			for (unsigned i = 0; i < list.GetPanelCount(); ++i)
				if (oCUILabel* title = oK7FindWidget<oCUILabel>(list.GetPanel(i), "TITLE"))
					titles += " '" + oTestStr(title->GetTitle()) + "'";
			_Trace(list.GetPanelCount() ? titles : titles + " none");
			if (list.GetPanelCount() == 0)
			{
				m_uPhase = m_bDev ? 2 : 4;
				_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
				return;
			}
			m_uPhase = 3;
			m_pCaptureInto = &s_oDev.m_aDebugFrame;
			m_rHarness.m_uCaptureFrame = frame + 1;
			_Press(frame + 4, SDL_SCANCODE_DOWN, SDLK_DOWN);
			_Press(frame + 14, SDL_SCANCODE_RETURN, SDLK_RETURN);
		}

		oCGameHarness& m_rHarness;
		bool m_bDev;
		oCGameHarnessKeys m_oKeys;
		oCQuitAnswerer m_oQuit;
		oCRoadStackWatch m_oStack{c_uFrameLimit};
		unsigned m_uStep = 0;
		// 0 to the cheat list and its play, 1 the debug list missing, 2 with
		// its streams, 3 their play, 4 to Quit.
		unsigned m_uPhase = 0;
		unsigned m_uLoadTraced = 0;
		// Where the frame asked for goes, until it comes.
		std::vector<uint8_t>* m_pCaptureInto = nullptr;
	};
} // namespace

oROAD_TEST_GAME(oCDevRoadGame, 0x7E5A0D70, 640, 360)

namespace
{
	void DevRoadRun(bool dev)
	{
		s_oDev = oSDevSeen();
		oCGameHarness harness(oCGameHarness::MakeRoot(dev ? "DevRoad" : "DevRoadOff"), oCDevRoadGame::c_uClassId, oCK7RootGs::c_uClassId);
		// The shipped test levels' streams are not this road's: its debug
		// folder starts missing, then holds the streams it writes.
		std::filesystem::remove_all(harness.m_sRoot + c_szK7DebugSavesFolder);
		std::string const folder = harness.m_sRoot + c_szK7CheatSavesFolder + "/";
		std::filesystem::create_directories(folder);
		// Beside the two shipped streams.
		std::ofstream(folder + "Road_Damaged.ob", std::ios::binary) << "not a save";
		// Without "-dev" the debug folder has streams that are not listed.
		if (!dev)
		{
			std::filesystem::create_directories(harness.m_sRoot + c_szK7DebugSavesFolder);
			oWriteStream(harness.m_sRoot + c_szK7DebugSavesFolder + "/a_road.ob", c_uDebugBadges);
		}
		oCDevPlayer player(harness, dev);
		harness.m_asSwitches.push_back("-loc=EN");
		if (dev)
			harness.m_asSwitches.push_back("-dev");
		harness.m_oBeforeSwap = [&](unsigned frame) { player.Frame(frame); };
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_FALSE(s_oDev.m_bLimitHit) << "the road did not end by itself";
		std::vector<std::string> const expected =
			dev ? std::vector<std::string>{"menu, debug entry shown", "on the debug entry",
					  "list: '1 - Road_Shop.ob' '2 - Road_Start.ob', CHAPTER_0_FRAME", "up: CHAPTER_1_FRAME", "down: CHAPTER_0_FRAME", "lobby",
					  "loading _Cheat_Saves/Road_Shop.ob", "play, the stream's level, its progression", "debug list: none",
					  "debug list: '1 - a_road.ob' '2 - b_camp.ob' '3 - c_gate.ob'", "loading _DebugSaves/b_camp.ob",
					  "play, the stream's level, its progression", "menu, debug entry shown", "on quit"}
				: std::vector<std::string>{"debug list: none", "menu, debug entry hidden", "on quit"};
		EXPECT_EQ(s_oDev.m_asTrace, expected);
		if (dev)
		{
			ASSERT_EQ(s_oDev.m_uWidth, 640u);
			EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/DevDebugSaves.png", s_oDev.m_aDebugFrame, s_oDev.m_uWidth,
				s_oDev.m_uHeight, 3, 0.005));
			EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/DevCheatSaves.png", s_oDev.m_aFrame, s_oDev.m_uWidth,
				s_oDev.m_uHeight, 3, 0.005));
		}
	}
	void DevRoadOn() { DevRoadRun(true); }
	void DevRoadOff() { DevRoadRun(false); }
} // namespace

TEST(DevMenuRoad, TheDebugEntryOnlyWithDevAndACheatSavePlays)
{
	oGAME_HARNESS_ISOLATED(DevRoadOff);
	oGAME_HARNESS_ISOLATED(DevRoadOn);
}
