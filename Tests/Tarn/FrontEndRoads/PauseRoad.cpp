// The pause menu as a player meets it in TarnGame, on the game's own
// TarnResources/, with the keyboard: a new game, then in play Escape each
// time and
// 1. "Two players": the menu closes, play goes on in two-player mode;
// 2. "One player" (now the entry after Resume): back to one player;
// 3. "Difficulty": its screen, Down to Hard and Return, back in the pause
//    menu with Hard applied; "Costumes": its screen, Return, back again;
//    then "Resume": play goes on, unpaused;
// 4. "Quit": its question answered yes, the back loading screen, the main
//    menu, which quits.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Game/Ui/oUINavigable.h"
#include "GameHarness.h"
#include "MenuQuestions.h"
#include "RoadPlayer.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/FrontEnd/Menus/oK7StateMenu.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	constexpr unsigned c_uPauseFrameLimit = 4000;

	std::vector<std::string> s_asTrace;

	class oCPausePlayer
	{
	public:
		void Frame(unsigned frame)
		{
			m_oKeys.Frame(frame);
			oIGameState* top = m_oStack.Frame(frame);
			if (m_oStack.Entered())
				m_uStep = 0;
			if (top && m_oKeys.IsIdle())
				_Act(*top, m_oStack.Since(frame), frame);
		}
		bool LimitHit() const { return m_oStack.LimitHit(); }

	private:
		enum class EPhase
		{
			NewGame,
			Coop,
			Solo,
			Difficulty,
			Costumes,
			Resume,
			Quit,
		};

		void _Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key) { m_oKeys.Press(frame, scancode, key); }

		void _Act(oIGameState& top, unsigned since, unsigned frame)
		{
			if (m_oQuit.Act(top, since, frame, m_oKeys))
				return;
			oCK7GameScene* scene = oTarnRunningScene();
			if (oRoadPassFrontScreens(top, since, frame, m_oKeys))
				return;
			if (oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(&top); menu && since >= 30)
				_ActInMenu(*menu, frame);
			else if (dynamic_cast<oCK7DifficultySelectMenuGs*>(&top) && m_ePhase == EPhase::Difficulty)
			{
				// From the current Medium down to Hard, then (the move settled) Return.
				m_bChildSeen = true;
				if ((m_uStep == 0 && since >= 30) || (m_uStep == 1 && since >= 60))
				{
					_Press(frame + 1, m_uStep == 0 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_RETURN, m_uStep == 0 ? SDLK_DOWN : SDLK_RETURN);
					++m_uStep;
				}
			}
			else if (dynamic_cast<oCK7SkinSelectMenuGs*>(&top) && m_ePhase == EPhase::Costumes)
			{
				m_bChildSeen = true;
				if (since >= 30 && m_uStep == 0)
				{
					_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
					m_uStep = 1;
				}
			}
			else if (dynamic_cast<oCK7StateMenu*>(&top) && m_ePhase == EPhase::NewGame && since >= 30 && m_uStep == 0)
			{
				// The new game's difficulty, costumes and lobby: each as it opens.
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
				m_uStep = 1;
			}
			else if (dynamic_cast<oCK7PlayGs*>(&top) && scene && since >= 40 && m_uStep == 0)
				_ActInPlay(*scene, frame);
			else if (oCK7PauseMenuGs* pause = dynamic_cast<oCK7PauseMenuGs*>(&top))
				_ActInPause(*pause, *scene, since, frame);
		}

		void _ActInMenu(oCK7MainMenuGs& menu, unsigned frame)
		{
			if (!m_bPlayed)
			{
				if (m_uStep == 0)
					_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
				m_uStep = 1;
				return;
			}
			if (m_uStep == 0)
				s_asTrace.push_back("main menu");
			// Down to "Quit": from Continue four entries, from Play three.
			unsigned const downs = menu.HasSave() ? 4 : 3;
			if (m_uStep < downs)
				_Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN);
			else if (m_uStep == downs)
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			++m_uStep;
		}

		// Each phase's outcome as play goes on, then the pause menu again.
		void _ActInPlay(oCK7GameScene& scene, unsigned frame)
		{
			m_bPlayed = true;
			m_uStep = 1;
			switch (m_ePhase)
			{
			case EPhase::NewGame: m_ePhase = EPhase::Coop; break;
			case EPhase::Coop:
				s_asTrace.push_back(scene.Get2PlayersMode() ? "two players" : "still one player");
				m_ePhase = EPhase::Solo;
				break;
			case EPhase::Solo:
				s_asTrace.push_back(scene.Get2PlayersMode() ? "still two players" : "one player");
				m_ePhase = EPhase::Difficulty;
				break;
			case EPhase::Resume:
				s_asTrace.push_back(scene.IsPaused() ? "resumed, paused" : "resumed");
				m_ePhase = EPhase::Quit;
				break;
			default: return;
			}
			_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
		}

		// Walks the focus to the entry, then presses it; true once pressed.
		bool _Choose(oCK7PauseMenuGs& pause, oCK7PauseMenuGs::EEntry entry, unsigned frame)
		{
			oCUINavigableZone* zone = pause.GetZone();
			if (zone == nullptr)
				return false;
			unsigned current = oCK7PauseMenuGs::EntryCount;
			for (unsigned e = 0; e < oCK7PauseMenuGs::EntryCount; ++e)
				if (zone->GetCurrent() && zone->GetCurrent() == pause.GetNavigable(oCK7PauseMenuGs::EEntry(e)))
					current = e;
			if (current == unsigned(entry))
			{
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
				return true;
			}
			bool const down = current < unsigned(entry);
			_Press(frame + 1, down ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP, down ? SDLK_DOWN : SDLK_UP);
			return false;
		}

		void _ActInPause(oCK7PauseMenuGs& pause, oCK7GameScene& scene, unsigned since, unsigned frame)
		{
			if (since < 20)
				return;
			switch (m_ePhase)
			{
			case EPhase::Coop: _Choose(pause, oCK7PauseMenuGs::CoopEntry, frame); break;
			case EPhase::Solo: _Choose(pause, oCK7PauseMenuGs::SoloEntry, frame); break;
			case EPhase::Difficulty:
				if (m_bChildSeen)
				{
					s_asTrace.push_back(scene.GetGameDifficulty() == oSK7GameDifficulty::Hard ? "difficulty Hard" : "difficulty unchanged");
					m_bChildSeen = m_bAsked = false;
					m_ePhase = EPhase::Costumes;
				}
				else if (!m_bAsked)
					m_bAsked = _Choose(pause, oCK7PauseMenuGs::DifficultyEntry, frame);
				break;
			case EPhase::Costumes:
				if (m_bChildSeen)
				{
					s_asTrace.push_back("costumes back");
					m_bChildSeen = m_bAsked = false;
					m_ePhase = EPhase::Resume;
				}
				else if (!m_bAsked)
					m_bAsked = _Choose(pause, oCK7PauseMenuGs::SkinsEntry, frame);
				break;
			case EPhase::Resume: _Choose(pause, oCK7PauseMenuGs::ResumeEntry, frame); break;
			case EPhase::Quit: m_oQuit.QuitFromPause(pause, since, frame, m_oKeys); break;
			default: break;
			}
		}

		oCGameHarnessKeys m_oKeys;
		oCQuitAnswerer m_oQuit;
		oCRoadStackWatch m_oStack{c_uPauseFrameLimit};
		EPhase m_ePhase = EPhase::NewGame;
		unsigned m_uStep = 0;
		bool m_bPlayed = false;
		// The entry's screen asked for, then seen on top.
		bool m_bAsked = false;
		bool m_bChildSeen = false;
	};

	void PauseRoadRun()
	{
		s_asTrace.clear();
		oCPausePlayer player;
		oCGameHarness harness(oCGameHarness::MakeRoot("PauseRoad"), oCK7Game::c_uClassId, oCK7RootGs::c_uClassId);
		harness.m_asSwitches.push_back("-loc=EN");
		harness.m_oBeforeSwap = [&](unsigned frame) { player.Frame(frame); };
		oSGameHarnessRun const& result = harness.Run();
		std::error_code error;
		std::filesystem::remove_all(std::filesystem::path(harness.m_sRoot).parent_path().parent_path(), error);
		EXPECT_EQ(result.m_iResult, 0);
		EXPECT_FALSE(player.LimitHit()) << "the game did not end by itself";
		EXPECT_EQ(s_asTrace, (std::vector<std::string>{"two players", "one player", "difficulty Hard", "costumes back", "resumed", "main menu"}));
	}
} // namespace

TEST(PauseRoad, EachEntryDoesWhatItSays) { oGAME_HARNESS_ISOLATED(PauseRoadRun); }
