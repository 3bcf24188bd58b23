// "Continue" of the main menu, played through the game harness as TarnGame
// runs (the intros skipped, the press-start screen answered), on one
// user-data folder shared by three runs of the game:
// 1. A fresh folder: the menu's "Continue" is grey; "New game" starts a new
//    game. In play the progression changes (badges, a collectible, the
//    difficulty, a shop item) and the play state saves; the save file's
//    bytes and the progression's stored bytes are kept. Escape, "Back to
//    menu": the file is byte for byte as saved, "Continue" is shown and
//    selected; Return takes it, and Return in the lobby: the saved level is in again with its
//    checkpoint current, and the progression's stored bytes are those
//    saved. Back to the menu, "Quit".
// 2. The game started again on that folder: the save is read from its file,
//    "Continue" is selected first and gives the same level and the same
//    progression bytes.
// 3. The file damaged (one byte of its payload flipped) before the game
//    starts: the menu's "Continue" is grey, the selection is on "New game", the
//    game quits without a crash, and the damaged file is still on disk as
//    it was (the failed load wrote nothing over it).

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/Objects/o2dWindowDescGo.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Files/oStream.h"
#include "Game/Ui/oUINavigable.h"
#include "GameHarness.h"
#include "MenuQuestions.h"
#include "RoadPlayer.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7WorldObjects.h"

namespace
{
	constexpr unsigned c_uFrameLimit = 2400;
	constexpr unsigned c_uPlayFrames = 60;

	enum class ERun
	{
		NewGameThenContinue,
		ContinueAfterRestart,
		DamagedSave,
	};

	// Set by the parent before the runs (the children inherit it).
	std::string s_sUserData;

	std::string oReadBytes(std::string const& path)
	{
		std::ifstream in(path, std::ios::binary);
		return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	}
	void oWriteBytes(std::string const& path, std::string const& bytes) { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }
	std::string oExpectedProgressionPath() { return s_sUserData + "expected-progression.bin"; }
	std::string oExpectedFilePath() { return s_sUserData + "expected-save.bin"; }

	// The record as it is stored, byte for byte.
	std::string oStoredBytes(oCK7PlayerProgression const& progression)
	{
		oCK7PlayerProgression copy = progression;
		oCMemoryBinaryStream memory;
		EXPECT_TRUE(oISerializable::SaveContentToBinaryStream(copy, memory));
		return std::string(reinterpret_cast<char const*>(memory.GetContent().GetData()), memory.GetLength());
	}

	std::string oSaveFile()
	{
		oCK7GameScene* scene = oTarnRunningScene();
		oCK7SavesSceneContext* saves = scene ? scene->GetSavesContext() : nullptr;
		return saves ? std::string(saves->GetSlotSaveFilePath(0).GetPtr()) : std::string();
	}

	// "continue selected", "continue hidden, play selected", ...
	std::string oDescribeMenu(oCK7MainMenuGs& menu)
	{
		oC2dWindowDescWindow* window = menu.GetWindowDesc();
		auto navigable = [&](char const* id) -> oCUINavigable* {
			oCUIWindow* found = window ? window->FindChildByIdentifierRec(oCTStr<char>(id)) : nullptr;
			return found && found->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCUINavigable>::MetaClass()) ? static_cast<oCUINavigable*>(found)
																										   : nullptr;
		};
		oCUINavigable* entry = navigable("MAIN_BT_CONTINUE");
		oCUINavigable* play = navigable("MAIN_BT_NEW");
		if (!entry || !play)
			return "no continue entry";
		std::string text = entry->IsVisible() && entry->IsNavEnabled() ? "continue shown" : "continue hidden";
		if (entry->IsCurrentNavigable())
			text += ", continue selected";
		if (play->IsCurrentNavigable())
			text += ", play selected";
		return text;
	}

	class oCContinuePlayer
	{
	public:
		explicit oCContinuePlayer(ERun run) : m_eRun(run) {}

		std::vector<std::string> m_asTrace;
		void Frame(unsigned frame)
		{
			m_oKeys.Frame(frame);
			m_oStack.Play(
				frame, m_uStep, [&](oIGameState* top) { _Entered(top); }, [&](oIGameState& top, unsigned since) { _Act(top, since, frame); });
		}
		bool LimitHit() const { return m_oStack.LimitHit(); }

	private:
		void _Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key) { m_oKeys.Press(frame, scancode, key); }

		void _Entered(oIGameState* top)
		{
			if (oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(top))
			{
				++m_uMenus;
				if (m_uMenus == 2 && m_eRun == ERun::NewGameThenContinue)
				{
					EXPECT_EQ(oReadBytes(oSaveFile()), oReadBytes(oExpectedFilePath())) << "the save file survives the way back to the menu";
				}
				if (m_eRun == ERun::DamagedSave)
				{
					EXPECT_EQ(oReadBytes(oSaveFile()), oReadBytes(oExpectedFilePath())) << "the damaged file is left as it was";
				}
				// The screen settles over a few frames: read it at the first action.
				m_pMenu = menu;
			}
			else if (dynamic_cast<oCK7PlayGs*>(top))
				++m_uPlays;
			else if (dynamic_cast<oCK7PauseMenuGs*>(top))
				m_asTrace.push_back("pause menu");
		}

		void _Act(oIGameState& top, unsigned since, unsigned frame)
		{
			if (m_oQuit.Act(top, since, frame, m_oKeys))
				return;
			if (!m_oKeys.IsIdle())
				return;
			if (oRoadPassFrontScreens(top, since, frame, m_oKeys))
				return;
			if (dynamic_cast<oCK7MainMenuGs*>(&top) && since >= 30)
				_ActInMenu(frame);
			else if (dynamic_cast<oCK7StateMenu*>(&top) && since == 30)
				// The new-game chain: Medium, the costumes shown, one player.
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			else if (oCK7PlayGs* play = dynamic_cast<oCK7PlayGs*>(&top))
				_ActInPlay(*play, since, frame);
			else if (m_oQuit.QuitFromPause(top, since, frame, m_oKeys))
				return;
		}

		void _ActInMenu(unsigned frame)
		{
			// Under the loading screen (the lobby gone, play coming) the menu waits.
			if (m_pMenu->GrabLoadingScreen().IsActive())
				return;
			if (m_uStep == 0)
			{
				m_asTrace.push_back("menu: " + oDescribeMenu(*m_pMenu));
				m_bQuitting = m_eRun == ERun::DamagedSave || m_uPlays == 2 || (m_eRun == ERun::ContinueAfterRestart && m_uPlays == 1);
			}
			if (!m_bQuitting)
			{
				// The entry selected first: Play on a fresh folder, Continue after a save.
				if (m_uStep == 0)
					_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
				m_uStep = 1;
				return;
			}
			// Down to "Quit": from Continue four entries, from Play three.
			unsigned const downs = m_pMenu->HasSave() ? 4 : 3;
			if (m_uStep < downs)
				_Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN);
			else if (m_uStep == downs)
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			++m_uStep;
		}

		void _ActInPlay(oCK7PlayGs& play, unsigned since, unsigned frame)
		{
			oCK7GameScene* scene = oTarnRunningScene();
			oCK7SavesSceneContext* saves = scene ? scene->GetSavesContext() : nullptr;
			if (!scene || !saves)
				return;
			bool const firstPlay = m_eRun == ERun::NewGameThenContinue && m_uPlays == 1;
			if (since == c_uPlayFrames && m_uStep == 0)
			{
				if (firstPlay)
				{
					// Play moves the progression on, then the game saves.
					scene->AddBadges(37);
					scene->SetCollectibleCollected(1, 0);
					scene->SetGameDifficulty(oSK7GameDifficulty::Easy);
					scene->SetTechnicItemOwned(3, true);
					play.RequestSave();
				}
				else
					_CheckContinued(*scene);
				m_uStep = 1;
			}
			else if (m_uStep == 1 && saves->GetQueuedCount() == 0 && !saves->HasCurrentRequest())
			{
				if (firstPlay)
				{
					m_asTrace.push_back("saved");
					oWriteBytes(oExpectedProgressionPath(), oStoredBytes(scene->GetProgression()));
					oWriteBytes(oExpectedFilePath(), oReadBytes(oSaveFile()));
					EXPECT_FALSE(oReadBytes(oSaveFile()).empty()) << oSaveFile();
				}
				_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
				m_uStep = 2;
			}
		}

		void _CheckContinued(oCK7GameScene& scene)
		{
			m_asTrace.push_back("continued");
			oCTVector<oCResourceRef> const& masters = scene.GrabStreamer().GetMasterLevels();
			ASSERT_FALSE(masters.IsEmpty());
			EXPECT_EQ(masters.GetLast(), c_rrK7FirstPlayLevel) << "the saved level is in again";
			oCK7EntityCpntCheckpoint* checkpoint = scene.GetCurrentCheckpoint();
			ASSERT_NE(checkpoint, nullptr) << "a checkpoint is current";
			EXPECT_NE(checkpoint->GetEntity(), nullptr) << "the checkpoint's entity, spawned by the saved level";
			EXPECT_EQ(oStoredBytes(scene.GetProgression()), oReadBytes(oExpectedProgressionPath())) << "the progression, bit for bit";
			EXPECT_EQ(scene.GetProgression().m_uBadges, 37u);
		}

		ERun m_eRun;
		oCGameHarnessKeys m_oKeys;
		oCQuitAnswerer m_oQuit;
		oCRoadStackWatch m_oStack{c_uFrameLimit};
		oCK7MainMenuGs* m_pMenu = nullptr;
		unsigned m_uStep = 0;
		unsigned m_uMenus = 0;
		unsigned m_uPlays = 0;
		bool m_bQuitting = false;
	};
} // namespace

// The game on a small display: no frame is compared here, and every pixel
// costs on the software rasteriser.
oROAD_TEST_GAME(oCContinueTestGame, 0x7E5A0119, 320, 180)

namespace
{
	std::vector<std::string> ContinueRoadRun(ERun run, char const* name)
	{
		oCContinuePlayer player(run);
		oCGameHarness harness(oCGameHarness::MakeRoot(name), oCContinueTestGame::c_uClassId, oCK7RootGs::c_uClassId);
		harness.m_sUserData = s_sUserData;
		harness.m_asSwitches.push_back("-loc=EN");
		harness.m_oBeforeSwap = [&](unsigned frame) { player.Frame(frame); };
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& result = harness.Run();
		// The copy of the resources is this child's alone: it goes with it.
		std::error_code error;
		std::filesystem::remove_all(std::filesystem::path(harness.m_sRoot).parent_path().parent_path(), error);
		EXPECT_EQ(result.m_iResult, 0);
		EXPECT_FALSE(player.LimitHit()) << "the game did not end by itself";
		return player.m_asTrace;
	}

	void NewGameThenContinue()
	{
		std::vector<std::string> const expected = {"menu: continue hidden, play selected", "saved", "pause menu",
			"menu: continue shown, continue selected", "continued", "pause menu", "menu: continue shown, continue selected"};
		EXPECT_EQ(ContinueRoadRun(ERun::NewGameThenContinue, "ContinueRoad1"), expected);
	}

	void ContinueAfterRestart()
	{
		std::vector<std::string> const expected = {
			"menu: continue shown, continue selected", "continued", "pause menu", "menu: continue shown, continue selected"};
		EXPECT_EQ(ContinueRoadRun(ERun::ContinueAfterRestart, "ContinueRoad2"), expected);
	}

	void DamagedSave()
	{
		// The file of the runs above (the game's short name is its folder).
		std::string const file = s_sUserData + "Tarn/GameSave.ob";
		std::string bytes = oReadBytes(file);
		ASSERT_GT(bytes.size(), 64u);
		bytes[bytes.size() - 20] = char(bytes[bytes.size() - 20] ^ 0x5A);
		oWriteBytes(file, bytes);
		oWriteBytes(oExpectedFilePath(), bytes);
		EXPECT_EQ(ContinueRoadRun(ERun::DamagedSave, "ContinueRoad3"), (std::vector<std::string>{"menu: continue hidden, play selected"}));
		EXPECT_EQ(oReadBytes(file), bytes) << "nothing wrote over the damaged save";
	}
} // namespace

TEST(ContinueRoad, SavedGameContinuesBitForBitAndADamagedSaveIsRefused)
{
	s_sUserData = (std::filesystem::temp_directory_path() / ("TarnContinueRoad-" + std::to_string(getpid()))).string() + "/";
	std::filesystem::remove_all(s_sUserData);
	std::filesystem::create_directories(s_sUserData);
	oGAME_HARNESS_ISOLATED(NewGameThenContinue);
	oGAME_HARNESS_ISOLATED(ContinueAfterRestart);
	oGAME_HARNESS_ISOLATED(DamagedSave);
	std::filesystem::remove_all(s_sUserData);
}
