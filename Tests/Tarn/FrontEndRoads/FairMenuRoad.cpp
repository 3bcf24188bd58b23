// The fair-demo main menu as TarnGame runs it, through the game harness on a
// root that pushes it (from its class id) instead of the shipped menu, the
// intros skipped and the press-start screen answered, with a save in the
// slot and three streams in "_DebugSaves":
// - on entry Continue stays hidden although the slot holds a save, no
//   achievement is handed to the platform, the mark is on New game and the
//   debug entry is hidden;
// - New game resets the progression before the difficulty screen shows,
//   and backing out of it keeps the reset;
// - the debug save screen pushed over it lists "1 - name".."3 - name"; a
//   loading started while that screen is still on the stack ends 0.1 s
//   later and pushes nothing, and choosing a stream there starts nothing
//   (choices go to the shipped menu only); nor does the first chapter
//   chosen through the difficulty, costume and lobby screens;
// - New game through the difficulty, costume and lobby screens shows the
//   loading screen at once, whole (no fade), and play comes 0.1 s later;
//   "Back to menu" brings the menu back (no back loading screen), Quit asks
//   and ends the run.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DevSaveStreams.h"
#include "Game/Ui/oUINavigable.h"
#include "GameHarness.h"
#include "Kernel/Containers/oAlloc.h"
#include "MenuQuestions.h"
#include "Reflection/oMetaClass.h"
#include "RoadPlayer.h"
#include "Support/TestFiles.h"
#include "Support/TestStrings.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7ChapterSelectMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7DebugSaveSelectMenus.h"
#include "Tarn/FrontEnd/Menus/oK7MainMenuFairshowGs.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Ui/oUILabel.h"

namespace
{
	constexpr unsigned c_uFairFrameLimit = 2400;

	char const* oFairYesNo(bool yes, char const* ifYes, char const* ifNo) { return yes ? ifYes : ifNo; }

	class oCFairPlayer
	{
	public:
		std::vector<std::string> m_asTrace;
		bool m_bLimitHit = false;

		void Frame(unsigned frame)
		{
			m_oKeys.Frame(frame);
			oIGameState* top = m_oStack.Frame(frame);
			m_bLimitHit = m_oStack.LimitHit();
			_WatchLoading(frame);
			if (top)
				_Act(*top, m_oStack.Since(frame), frame);
		}

	private:
		void _Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key) { m_oKeys.Press(frame, scancode, key); }
		void _Return(unsigned frame) { _Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN); }

		oCK7MainMenuFairshowGs* _Menu() const
		{
			oCK7Game* game = oTarnRunningGame();
			oIGameState* found = game ? game->GetStateStack().FindTopMost(*oCTRegisterClass<oCK7MainMenuFairshowGs>::MetaClass()) : nullptr;
			return static_cast<oCK7MainMenuFairshowGs*>(found);
		}

		// When the loading screen comes, whether it is whole at once; then
		// when it ends.
		void _WatchLoading(unsigned frame)
		{
			oCK7MainMenuFairshowGs* menu = _Menu();
			bool const active = menu && menu->GrabLoadingScreen().IsActive();
			if (active && !m_bLoading)
			{
				m_uLoadingFrame = frame;
				oCUIWindow* window = menu->GrabLoadingScreen().GetWindow();
				m_bLoadingWhole = window && window->IsVisible() && window->GetAlpha() >= 1.f;
			}
			if (!active && m_bLoading && m_eStep == EStep::LoadingUnderList)
			{
				oCK7Game* game = oTarnRunningGame();
				bool const underList = game && dynamic_cast<oCK7DebugSavesSelectMenuGs*>(game->GetStateStack().GetTop());
				m_asTrace.push_back(std::string("loading ended after ") + std::to_string(frame - m_uLoadingFrame) + " frames, " +
									oFairYesNo(underList && menu->GetChildState() == game->GetStateStack().GetTop(), "the list still on top", "the list gone"));
				m_eStep = EStep::ChooseInList;
			}
			m_bLoading = active;
		}

		void _Act(oIGameState& top, unsigned since, unsigned frame)
		{
			if (m_oQuit.Act(top, since, frame, m_oKeys) || !m_oKeys.IsIdle())
				return;
			if (oRoadPassFrontScreens(top, since, frame, m_oKeys))
				return;
			if (oCK7MainMenuFairshowGs* menu = dynamic_cast<oCK7MainMenuFairshowGs*>(&top); menu && since >= 30)
				_ActInMenu(*menu, since, frame);
			else if (dynamic_cast<oCK7DifficultySelectMenuGs*>(&top) && since == 30)
				_ActInDifficulty(frame);
			else if ((dynamic_cast<oCK7SkinSelectMenuGs*>(&top) || dynamic_cast<oCK7LobbyMenuGs*>(&top)) && since == 30)
			{
				m_bChapterLobby = m_bChapterLobby || (m_eStep == EStep::ChapterChain && dynamic_cast<oCK7LobbyMenuGs*>(&top));
				_Return(frame);
			}
			else if (oCK7DebugSavesSelectMenuGs* list = dynamic_cast<oCK7DebugSavesSelectMenuGs*>(&top); list && since >= 30)
				_ActInList(*list, frame);
			else if (dynamic_cast<oCK7ChapterSelectMenuGs*>(&top) && since == 30 && m_eStep == EStep::ChapterChoice)
			{
				// The first chapter, then the difficulty, costume and lobby screens.
				m_eStep = EStep::ChapterChain;
				_Return(frame);
			}
			else if (dynamic_cast<oCK7MainMenuFairshowGs*>(&top) && m_eStep == EStep::ChapterChain)
				m_eStep = EStep::AfterChapter;
			else if (dynamic_cast<oCK7PlayGs*>(&top) && since == 60 && m_eStep == EStep::Play)
			{
				m_asTrace.push_back(std::string("play ") + std::to_string(frame - 60 - m_uLoadingFrame) + " frames after the loading screen, " +
									oFairYesNo(m_bLoadingWhole, "shown whole at once", "faded in"));
				m_eStep = EStep::Pause;
				_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
			}
			else if (m_eStep == EStep::Pause && m_oQuit.QuitFromPause(top, since, frame, m_oKeys))
			{
				// Return pressed on Quit: its question is answered yes, then the menu.
				oCK7PauseMenuGs& pause = static_cast<oCK7PauseMenuGs&>(top);
				if (!m_oKeys.IsIdle() && pause.GetZone() && pause.GetZone()->GetCurrent() == pause.GetNavigable(oCK7PauseMenuGs::QuitEntry))
					m_eStep = EStep::BackFromPlay;
			}
		}

		void _ActInMenu(oCK7MainMenuFairshowGs& menu, unsigned since, unsigned frame)
		{
			oCK7GameScene* scene = oTarnRunningScene();
			unsigned const badges = scene ? scene->GetProgression().m_uBadges : ~0u;
			if (m_eStep == EStep::Enter)
			{
				oCUINavigable* const continued = menu.GetFrame(oCK7MainMenuGs::ContinueEntry);
				oCUINavigable* const debug = menu.GetFrame(oCK7MainMenuGs::CheatSelectSaveEntry);
				oCK7PlayerProfile* profile = scene ? scene->GetPlayerProfile() : nullptr;
				oCUILabel* debugLabel = oK7FindWidget<oCUILabel>(debug, "LABEL");
				m_asTrace.push_back(std::string("menu: ") + oFairYesNo(menu.HasSave(), "a save in the slot", "no save") + ", continue " +
									oFairYesNo(continued && (continued->IsVisible() || continued->IsNavEnabled()), "shown", "hidden") + ", achievements " +
									oFairYesNo(profile && profile->GetAchievementProgression().IsRegistered(), "registered", "not registered") +
									", mark " + oFairYesNo(menu.GetHighlightedFrame() == menu.GetFrame(oCK7MainMenuGs::NewEntry), "on new", "elsewhere") +
									", '" + (debugLabel ? oTestStr(debugLabel->GetTitle()) : std::string()) + "' " +
									oFairYesNo(debug && (debug->IsVisible() || debug->IsNavEnabled()), "shown", "hidden"));
				if (scene)
					scene->GrabProgression().m_uBadges = 23;
				m_eStep = EStep::NewThenBack;
				_Return(frame);
			}
			else if (m_eStep == EStep::BackFromDifficulty)
			{
				m_asTrace.push_back("back: badges " + std::to_string(badges));
				m_eStep = EStep::LoadingUnderList;
				oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClass(oCK7DebugSavesSelectMenuGs::c_uClassId);
				ASSERT_NE(meta, nullptr);
				menu.AskPushChildState(*meta->CreateObjectPtrT<oIGameState>());
			}
			else if (m_eStep == EStep::AfterChoice && since >= 40)
			{
				oCK7Game* game = oTarnRunningGame();
				m_asTrace.push_back(std::string("after the choice: ") + oFairYesNo(menu.GrabLoadingScreen().IsActive(), "loading", "no loading") + ", " +
									oFairYesNo(game && game->GetStateStack().FindTopMost(*oCTRegisterClass<oCK7PlayGs>::MetaClass()), "play", "no play"));
				// The chapter screen, as the Chapters entry would open it were it enabled.
				m_eStep = EStep::ChapterChoice;
				menu.AskPushChildState(*oNew<oCK7ChapterSelectMenuGs>());
			}
			else if (m_eStep == EStep::AfterChapter && since >= 40)
			{
				oCK7Game* game = oTarnRunningGame();
				m_asTrace.push_back(std::string("after the chapter") + oFairYesNo(m_bChapterLobby, " and its lobby: ", ": ") + oFairYesNo(menu.GrabLoadingScreen().IsActive(), "loading", "no loading") + ", " +
									oFairYesNo(game && game->GetStateStack().FindTopMost(*oCTRegisterClass<oCK7PlayGs>::MetaClass()), "play", "no play"));
				m_eStep = EStep::NewGame;
				_Return(frame);
			}
			else if (m_eStep == EStep::BackFromPlay && since >= 40)
			{
				m_asTrace.push_back(std::string("back from play: mark ") +
									oFairYesNo(menu.GetHighlightedFrame() == menu.GetFrame(oCK7MainMenuGs::NewEntry), "on new", "elsewhere"));
				m_eStep = EStep::Quit;
				// Chapters is skipped: Settings, Credits, Quit.
				for (unsigned i = 0; i < 3; ++i)
					_Press(frame + 1 + 6 * i, SDL_SCANCODE_DOWN, SDLK_DOWN);
				_Press(frame + 20, SDL_SCANCODE_RETURN, SDLK_RETURN);
			}
		}

		void _ActInDifficulty(unsigned frame)
		{
			oCK7GameScene* scene = oTarnRunningScene();
			if (m_eStep == EStep::NewThenBack)
			{
				m_asTrace.push_back("difficulty: badges " + std::to_string(scene ? scene->GetProgression().m_uBadges : ~0u));
				m_eStep = EStep::BackFromDifficulty;
				_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
			}
			else if (m_eStep == EStep::NewGame)
			{
				m_eStep = EStep::Play;
				_Return(frame);
			}
			else if (m_eStep == EStep::ChapterChain)
				_Return(frame);
		}

		void _ActInList(oCK7DebugSavesSelectMenuGs& list, unsigned frame)
		{
			if (m_eStep == EStep::LoadingUnderList && !m_bListed)
			{
				m_bListed = true;
				std::string titles = "list:";
				for (unsigned i = 0; i < list.GetPanelCount(); ++i)
					if (oCUILabel* title = oK7FindWidget<oCUILabel>(list.GetPanel(i), "TITLE"))
						titles += " '" + oTestStr(title->GetTitle()) + "'";
				m_asTrace.push_back(titles);
				// A loading asked while the list is on the stack.
				if (oCK7MainMenuFairshowGs* menu = _Menu())
				{
					menu->ValidChapterSelection(oCResourceRef(oCTStr<char>(c_szK7DebugSavesFolder), oCTStrLiteral<char>("b_camp.ob")));
					_WatchLoading(frame);
				}
			}
			else if (m_eStep == EStep::ChooseInList)
			{
				m_eStep = EStep::AfterChoice;
				_Return(frame);
			}
		}

		enum class EStep
		{
			Enter,
			NewThenBack,
			BackFromDifficulty,
			LoadingUnderList,
			ChooseInList,
			AfterChoice,
			ChapterChoice,
			ChapterChain,
			AfterChapter,
			NewGame,
			Play,
			Pause,
			BackFromPlay,
			Quit,
		};
		EStep m_eStep = EStep::Enter;
		oCGameHarnessKeys m_oKeys;
		oCQuitAnswerer m_oQuit;
		oCRoadStackWatch m_oStack{c_uFairFrameLimit};
		unsigned m_uLoadingFrame = 0;
		bool m_bLoading = false;
		bool m_bLoadingWhole = false;
		bool m_bListed = false;
		bool m_bChapterLobby = false;
	};
} // namespace

oROAD_TEST_GAME(oCFairRoadGame, 0x7E5A0D71, 320, 180)

// The game's root, with the fair-demo menu for the title screen.
class oCFairRoadRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCFairRoadRootGs, oCK7RootGs, 0x7E5A0D72)
public:
	oCFairRoadRootGs() { m_uMainMenuClassId = oCK7MainMenuFairshowGs::c_uClassId; }
};
oREGISTER_CLASS(oCFairRoadRootGs)
void oCFairRoadRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void FairRoad()
	{
		oCGameHarness harness(oCGameHarness::MakeRoot("FairRoad"), oCFairRoadGame::c_uClassId, oCFairRoadRootGs::c_uClassId);
		oCTestTempDir user;
		harness.m_sUserData = user.Path() + "data";
		std::filesystem::create_directories(harness.m_sUserData + "/Tarn");
		std::ofstream(harness.m_sUserData + "/Tarn/GameSave.ob", std::ios::binary) << oTestSaveStreamBytes(c_rrK7FirstPlayLevel, 37);
		// Its three streams alone, not the shipped test levels'.
		std::filesystem::remove_all(harness.m_sRoot + c_szK7DebugSavesFolder);
		std::string const folder = harness.m_sRoot + c_szK7DebugSavesFolder + "/";
		std::filesystem::create_directories(folder);
		for (char const* name : {"c_gate.ob", "a_road.ob", "b_camp.ob"})
			std::ofstream(folder + name, std::ios::binary) << oTestSaveStreamBytes(c_rrK7FirstPlayLevel, 5);
		oCFairPlayer player;
		harness.m_asSwitches.push_back("-loc=EN");
		// The debug save list needs it; the menu's debug entry stays hidden all the same.
		harness.m_asSwitches.push_back("-dev");
		harness.m_oBeforeSwap = [&](unsigned frame) { player.Frame(frame); };
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_FALSE(player.m_bLimitHit) << "the road did not end by itself";
		std::vector<std::string> const expected = {
			"menu: a save in the slot, continue hidden, achievements not registered, mark on new, 'Debug Saves' hidden",
			"difficulty: badges 0",
			"back: badges 0",
			"list: '1 - a_road.ob' '2 - b_camp.ob' '3 - c_gate.ob'",
			"loading ended after 6 frames, the list still on top",
			"after the choice: no loading, no play",
			"after the chapter and its lobby: no loading, no play",
			"play 6 frames after the loading screen, shown whole at once",
			"back from play: mark on new",
		};
		EXPECT_EQ(player.m_asTrace, expected);
	}
} // namespace

TEST(FairMenuRoad, NoContinueAResetNewGameAndLoadingAtOnceChoicesStartNothing) { oGAME_HARNESS_ISOLATED(FairRoad); }
