// The player's options and the first achievement across two runs of the
// game, each its own process, on one user-data folder (as TarnGame runs):
// 1. A fresh folder: "Play". In play the options change through the
//    settings profile (music volume, text language, a windowed start size,
//    "Hero Interact" on another key) and the settings are saved; Up walks
//    the hero onto the achievement trigger, whose call completes
//    "ACH_TARGET"; the game saves (the profile with it). Back to the menu,
//    "Quit".
// 2. The game again: its object's early read of the settings file applies
//    the text language and the start size before the window exists; the
//    saves context's load applies the rest: the three VCA volumes sent, the
//    in-play prompt of "Hero Interact" on the new key; the loaded player
//    profile holds the achievement.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/App/oGameInputDef.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "GameHarness.h"
#include "MenuQuestions.h"
#include "RoadPlayer.h"
#include "GlEngine/oScreenDevice.h"
#include "Kernel/Platform/oLanguage.h"
#include "GameEntity/oEntity.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/FrontEnd/Menus/oK7StateMenu.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	constexpr unsigned c_uSettingsFrameLimit = 2400;
	constexpr unsigned c_uSettingsPlayFrames = 30;
	constexpr unsigned c_uAchievement = 25; // "ACH_TARGET", the first play level's trigger
	constexpr float c_fMusic = 0.25f;
	constexpr oSLanguage::EType c_eLanguage = oSLanguage::DE;
	oSInputKey::EType const c_eInteractKey = oSInputKey::Letter('J');
	oCUInt2 const c_oWindow = oCUInt2(640, 360);

	// Set by the parent before the runs (the children inherit it).
	std::string s_sUserData;
	std::vector<std::string> s_asTrace;
	bool s_bSecond = false;

	class oCSettingsPlayer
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
		void _Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key, unsigned frames = 2) { m_oKeys.Press(frame, scancode, key, frames); }

		void _Act(oIGameState& top, unsigned since, unsigned frame)
		{
			if (m_oQuit.Act(top, since, frame, m_oKeys))
				return;
			if (oRoadPassFrontScreens(top, since, frame, m_oKeys))
				return;
			if (oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(&top); menu && since >= 30)
				_ActInMenu(*menu, frame);
			else if (dynamic_cast<oCK7StateMenu*>(&top) && since >= 30 && m_uStep == 0)
			{
				// The new game's difficulty, costumes and lobby: each as it opens.
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
				m_uStep = 1;
			}
			else if (oCK7PlayGs* play = dynamic_cast<oCK7PlayGs*>(&top))
				_ActInPlay(*play, since, frame);
			else if (m_oQuit.QuitFromPause(top, since, frame, m_oKeys))
				return;
		}

		void _ActInMenu(oCK7MainMenuGs& menu, unsigned frame)
		{
			if (s_bSecond && m_uStep == 0)
				_SeeLoadedSettings();
			if (!s_bSecond && !m_bPlayed)
			{
				if (m_uStep == 0)
					_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
				m_uStep = 1;
				return;
			}
			// Down to "Quit": from Continue four entries, from Play three.
			unsigned const downs = menu.HasSave() ? 4 : 3;
			if (m_uStep < downs)
				_Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN);
			else if (m_uStep == downs)
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			++m_uStep;
		}

		void _ActInPlay(oCK7PlayGs& play, unsigned since, unsigned frame)
		{
			m_bPlayed = true;
			oCK7GameScene* scene = oTarnRunningScene();
			oCK7SavesSceneContext* saves = scene ? scene->GetSavesContext() : nullptr;
			oCK7SettingsProfile* settings = scene ? scene->GetSettingsProfile() : nullptr;
			if (!saves || !settings || !scene->GetPlayerProfile())
				return;
			oCK7AchievementProgression& achievements = scene->GetPlayerProfile()->GrabAchievementProgression();
			if (m_uStep == 0 && since >= c_uSettingsPlayFrames)
			{
				// The options menu's way: change, then save the settings.
				settings->m_fMusicVolume = c_fMusic;
				settings->m_eTextLanguage = c_eLanguage;
				settings->m_bWindowed = true;
				settings->m_oResolution = c_oWindow;
				settings->ChangeControlKeyboard(oSK7KeyboardControl::HeroInteract, c_eInteractKey);
				saves->SaveSettings();
				EXPECT_FALSE(achievements.IsBoolAchieved(c_uAchievement)) << "not before the hero walks in";
				_Press(frame + 1, SDL_SCANCODE_UP, SDLK_UP, 90);
				m_uStep = 1;
			}
			else if (m_uStep == 1)
			{
				// Up is up: the call ran when the hero walked in.
				if (achievements.IsBoolAchieved(c_uAchievement))
					s_asTrace.push_back("achievement completed");
				if (oCEntity const* hero = scene->GrabBrannic().m_pEntity)
				{
					EXPECT_GT(hero->GetPosition().m_fZ, 2.f) << "Brannic ran north";
				}
				play.RequestSave();
				m_uStep = 2;
			}
			else if (m_uStep == 2 && saves->GetQueuedCount() == 0 && !saves->HasCurrentRequest())
			{
				s_asTrace.push_back("saved");
				_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
				m_uStep = 3;
			}
		}

		// What the second run's context load applied.
		static void _SeeLoadedSettings()
		{
			oCK7GameScene* scene = oTarnRunningScene();
			oCK7SettingsProfile* settings = scene ? scene->GetSettingsProfile() : nullptr;
			ASSERT_NE(settings, nullptr);
			for (oSK7Call const& call : settings->m_oSent.GetCalls())
				if (std::string(call.m_sName).rfind("vca:", 0) == 0)
					s_asTrace.push_back(std::string(call.m_sName) + " " + std::to_string(call.m_fValue).substr(0, 4));
			oCGameInputDefList const* list = oCGameInputDefList::GetSingle();
			oCGameInputDef const* interact = list ? list->FindInputDef(oCTStrLiteral<char>("Hero Interact")) : nullptr;
			ASSERT_NE(interact, nullptr);
			EXPECT_EQ(interact->m_aoCombos[oCGameInputDef::c_uSlotKeyboard].m_aeKeys[0], c_eInteractKey) << "the in-play prompt shows the new key";
			oCK7PlayerProfile* profile = scene->GetPlayerProfile();
			ASSERT_NE(profile, nullptr);
			EXPECT_TRUE(profile->GrabAchievementProgression().IsBoolAchieved(c_uAchievement)) << "the profile file holds the achievement";
		}

		oCGameHarnessKeys m_oKeys;
		oCQuitAnswerer m_oQuit;
		oCRoadStackWatch m_oStack{c_uSettingsFrameLimit};
		unsigned m_uStep = 0;
		bool m_bPlayed = false;
	};
} // namespace

// Records what the early read of the settings file applied, then draws the
// game small: no frame is compared here.
class oCSettingsTestGame : public oCK7Game
{
	oREFLECTED_VIRTUAL_CLASS(oCSettingsTestGame, oCK7Game, 0x7E5A011A)
public:
	void PreModuleInitialization(oIGameState& root) override
	{
		oCK7Game::PreModuleInitialization(root);
		oIEngine* engine = oIEngine::GetSingleton();
		oSLanguage::EType const language = oLocal::GetKindCurrentLanguage(c_sDefaultGameLanguageKind);
		s_asTrace.push_back(std::string("texts ") + oSLanguage::GetSymbol(language).GetPtr());
		if (s_bSecond)
		{
			// The size the stored options choose on this machine's displays.
			oCK7SettingsProfile stored;
			stored.m_bWindowed = true;
			stored.m_oResolution = c_oWindow;
			oCTVector<oCScreenDevice> displays;
			oCScreenDevice::Enum(displays, false);
			oCUInt2 const expected = stored.ChooseStartGraphics(displays).m_oSize;
			EXPECT_EQ(engine->GetStartSize().m_uX, expected.m_uX) << "the start size from the file";
			EXPECT_EQ(engine->GetStartSize().m_uY, expected.m_uY);
		}
		engine->SetStartOptions(oCUInt2(320, 180), false, oCTStr<char>(), true);
	}
};
oREGISTER_CLASS(oCSettingsTestGame)
void oCSettingsTestGame::StaticConstructor(oCMetaClass&) {}

namespace
{
	std::vector<std::string> SettingsRoadRun(bool second, char const* name)
	{
		s_bSecond = second;
		s_asTrace.clear();
		oCSettingsPlayer player;
		oCGameHarness harness(oCGameHarness::MakeRoot(name), oCSettingsTestGame::c_uClassId, oCK7RootGs::c_uClassId);
		harness.m_sUserData = s_sUserData;
		harness.m_asSwitches.push_back("-loc=EN");
		harness.m_oBeforeSwap = [&](unsigned frame) { player.Frame(frame); };
		oSGameHarnessRun const& result = harness.Run();
		std::error_code error;
		std::filesystem::remove_all(std::filesystem::path(harness.m_sRoot).parent_path().parent_path(), error);
		EXPECT_EQ(result.m_iResult, 0);
		EXPECT_FALSE(player.LimitHit()) << "the game did not end by itself";
		return s_asTrace;
	}

	void ChangeAndSave()
	{
		EXPECT_EQ(SettingsRoadRun(false, "SettingsRoad1"), (std::vector<std::string>{"texts EN", "achievement completed", "saved"}));
	}

	void LoadAndApply()
	{
		std::vector<std::string> const expected = {
			"texts DE", "vca:/sfx_vca 1.00", "vca:/music_vca 0.25", "vca:/voices_vca 1.00"};
		EXPECT_EQ(SettingsRoadRun(true, "SettingsRoad2"), expected);
	}
} // namespace

TEST(SettingsRoad, OptionsAndAnAchievementOutliveTheGame)
{
	s_sUserData = (std::filesystem::temp_directory_path() / ("TarnSettingsRoad-" + std::to_string(getpid()))).string() + "/";
	std::filesystem::remove_all(s_sUserData);
	std::filesystem::create_directories(s_sUserData);
	oGAME_HARNESS_ISOLATED(ChangeAndSave);
	oGAME_HARNESS_ISOLATED(LoadAndApply);
	std::filesystem::remove_all(s_sUserData);
}
