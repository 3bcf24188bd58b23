// The start of the game as the player sees it, through the game's own root
// state (its intro clips left out: the road from the root settings on) in
// the game harness (GameHarness.h) at 1280 x 720 on a copy of
// TarnResources/:
// - the press-start screen ("Ui/Menus/EngagementUiDesc.level.ot") with the
//   logo of the current language, which the root picks among "LOGO",
//   "LOGO.LOC=EN" and "LOGO.LOC=FR" by the language of the game's texts
//   (kind "GAM"), which, with no saved settings, follows the player's own
//   (LANG=en_US.UTF-8 or fr_FR.UTF-8 here, nothing else set): the English
//   and the French frames 2 s after the screen came are compared with
//   golden PNGs (a language without a logo of its own keeps the plain one:
//   K7Common.cpp);
// - the main menu and the pause menu (Return on the press-start screen,
//   Return on "New game" and Escape in play for the second) 1 s after one
//   Down: "Settings" (Chapters, grey, skipped) and the pause menu's second
//   entry, "Options", are the focused ones, drawn with their button style's
//   hover look, the main menu's marked by its arrow and selector bar
//   (MainMenuFocus2.png, PauseFocus2.png);
// - the main menu over its background level
//   ("Ui/Menus/MainMenuBackground.level.ot", the courtyard's corner behind
//   the menu camera) when EngineSettings.ini says "MenuBackground = 1" in
//   section "Tarn": Return answers the press-start screen, and 1.5 s after
//   the main menu came its frame is read back, the menu's own picture
//   "BACKGROUND" hidden (by the menu, which the test checks, so that the
//   level drawn under the screen shows).
// Every channel within 3, at most 0.5 % of the pixels off. Regenerate the
// goldens with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='StartScreens.*'

#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <cstdlib>
#include <iterator>
#include <string>

#include "ConsolesEngine/oEngagementGs.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Game/Ui/oUINavigable.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "Kernel/Containers/oAlloc.h"
#include "Support/TestPng.h"
#include "Kernel/Platform/oLanguage.h"
#include "Tarn/App/oK7Common.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/oUIWindow.h"

namespace
{
	constexpr unsigned c_uStartWidth = 1280;
	constexpr unsigned c_uStartHeight = 720;
	constexpr unsigned c_uLogoFrames = 120;
	constexpr unsigned c_uMenuFrames = 90;
	constexpr unsigned c_uStartFrameLimit = 900;

	// The menu frames with the focus on the second entry.
	enum class oEFocusRun
	{
		None,
		MainMenu,
		Pause,
	};

	struct oSStartSeen
	{
		bool m_bToMenu = false;
		oEFocusRun m_eFocus = oEFocusRun::None;
		// The focused entry when the frame was read back.
		std::string m_sFocused;
		// The game texts' language, as the player's settings would choose it.
		oSLanguage::EType m_eLanguage = oSLanguage::EN;
		// The logos' visibility when the frame was read back.
		bool m_bPlain = false, m_bEnglish = false, m_bFrench = false;
		bool m_bLogosSeen = false;
		bool m_bMenuSeen = false;
		bool m_bBackgroundLoaded = false;
		bool m_bBackgroundHidden = false;
		bool m_bLimitHit = false;
		unsigned m_uCaptureFrame = 0;
	};
	oSStartSeen s_oStart;

	bool oStartShown(oCUIWindow& screen, char const* id)
	{
		oCUIWindow* window = screen.FindChildByIdentifierRec(oCTStr<char>(id));
		return window && window->IsVisible();
	}

	// What the player does and what is recorded, from what is on top.
	class oCStartPlayer
	{
	public:
		void Frame(unsigned frame)
		{
			oCEngineApplication* application = oCEngineApplication::GetEngineApplication();
			oIGame* game = application ? application->GetGame() : nullptr;
			if (!game)
				return;
			oCGameStateStack& stack = game->GetStateStack();
			oCK7RootGs* root = dynamic_cast<oCK7RootGs*>(stack.GetBottom());
			if (root == nullptr)
				return;
			if (frame > c_uStartFrameLimit && !s_oStart.m_bLimitHit)
			{
				s_oStart.m_bLimitHit = true;
				root->AskPopThisStateRec();
			}
			if (frame == m_uKeyUp)
				oGameHarnessPushKey(m_eScancode, m_iKey, false);
			oIGameState* top = stack.GetTop();
			if (top != m_pTop)
				m_pTop = top, m_uSince = 0;
			unsigned const since = ++m_uSince;
			// The menu's frame read back is known as the menu comes, so that
			// the harness gives the window its size back in time (m_oDraftSize).
			if (since == 1 && dynamic_cast<oCK7MainMenuGs*>(top))
				s_oStart.m_uCaptureFrame = frame + c_uMenuFrames;
			if (oCEngagementGs* engagement = dynamic_cast<oCEngagementGs*>(top); engagement && engagement->GetScreen())
			{
				if (s_oStart.m_bToMenu && since == 30)
					_Press(frame, SDL_SCANCODE_RETURN, SDLK_RETURN);
				else if (!s_oStart.m_bToMenu && since == c_uLogoFrames)
				{
					oCUIWindow& screen = *engagement->GetScreen();
					s_oStart.m_bPlain = oStartShown(screen, "LOGO");
					s_oStart.m_bEnglish = oStartShown(screen, "LOGO.LOC=EN");
					s_oStart.m_bFrench = oStartShown(screen, "LOGO.LOC=FR");
					s_oStart.m_bLogosSeen = true;
					s_oStart.m_uCaptureFrame = frame + 1;
				}
				else if (!s_oStart.m_bToMenu && since == c_uLogoFrames + 5)
					root->AskPopThisStateRec();
			}
			if (s_oStart.m_eFocus != oEFocusRun::None)
			{
				_Focus(*root, top, since, frame);
				return;
			}
			if (oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(top))
			{
				if (since == c_uMenuFrames)
				{
					s_oStart.m_bMenuSeen = true;
					oCK7GameScene* scene = static_cast<oCK7Game*>(game)->GrabGameScene();
					s_oStart.m_bBackgroundLoaded = scene && scene->GrabStreamer().FindLevel(c_rrK7MainMenuBackground) != nullptr;
					// The level shows under the screen once its picture is gone.
					oC2dWindowDescWindow* window = menu->GetWindowDesc();
					oCUIWindow* picture = window ? window->FindChildByIdentifierRec(oCTStrLiteral<char>("BACKGROUND")) : nullptr;
					s_oStart.m_bBackgroundHidden = picture && !picture->IsVisible();
					s_oStart.m_uCaptureFrame = frame + 1;
				}
				else if (since == c_uMenuFrames + 5)
					root->AskPopThisStateRec();
			}
		}

	private:
		void _Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key)
		{
			oGameHarnessPushKey(scancode, key, true);
			m_eScancode = scancode, m_iKey = key, m_uKeyUp = frame + 2;
		}
		// Down once in the main menu (after Play and Escape for the pause
		// menu), then the frame 1 s later with the focused entry.
		void _Focus(oCK7RootGs& root, oIGameState* top, unsigned since, unsigned frame)
		{
			bool const pause = s_oStart.m_eFocus == oEFocusRun::Pause;
			oIWindowDescGs* menu = pause ? static_cast<oIWindowDescGs*>(dynamic_cast<oCK7PauseMenuGs*>(top))
										 : static_cast<oIWindowDescGs*>(dynamic_cast<oCK7MainMenuGs*>(top));
			if (pause && (dynamic_cast<oCK7MainMenuGs*>(top) || dynamic_cast<oCK7StateMenu*>(top)) && since == 30)
				// Play, then the new-game chain: Medium, the costumes shown, one player.
				_Press(frame, SDL_SCANCODE_RETURN, SDLK_RETURN);
			else if (pause && dynamic_cast<oCK7PlayGs*>(top) && since == 60)
				_Press(frame, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
			if (menu == nullptr)
				return;
			if (since == 30)
				_Press(frame, SDL_SCANCODE_DOWN, SDLK_DOWN);
			else if (since == 90)
			{
				s_oStart.m_bMenuSeen = true;
				if (oC2dWindowDescWindow* window = menu->GetWindowDesc())
					if (oCUINavigableZone* zone = static_cast<oCUINavigableZone*>(window->FindChildByIdentifierAndTypeRec(
							oCTStrLiteral<char>(pause ? "MENU" : "Menu"), *oCTRegisterClass<oCUINavigableZone>::MetaClass())))
						if (oCUINavigable* current = zone->GetCurrent())
							s_oStart.m_sFocused = current->GetIdentifier().GetPtr();
				s_oStart.m_uCaptureFrame = frame + 1;
			}
			else if (since == 95)
				root.AskPopThisStateRec();
		}

		oIGameState* m_pTop = nullptr;
		unsigned m_uSince = 0;
		unsigned m_uKeyUp = 0;
		SDL_Scancode m_eScancode = SDL_SCANCODE_RETURN;
		SDL_Keycode m_iKey = SDLK_RETURN;
	};
} // namespace

// The game at the harness's display size.
oROAD_TEST_GAME(oCStartTestGame, 0x7E5A09B0, c_uStartWidth, c_uStartHeight)

// The game's root state without its intro clips.
class oCStartTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCStartTestRootGs, oCK7RootGs, 0x7E5A09B1)
public:
	oCStartTestRootGs()
	{
		for (oIGameState* intro : GrabIntroStates())
			intro->GetMetaClass()->DestroyObject(intro);
		GrabIntroStates().Clear();
	}
};
oREGISTER_CLASS(oCStartTestRootGs)
void oCStartTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	oSGameHarnessRun const& StartPlay(
		char const* name, oSLanguage::EType language, bool toMenu, bool background, oEFocusRun focus = oEFocusRun::None)
	{
		s_oStart = oSStartSeen();
		s_oStart.m_bToMenu = toMenu;
		s_oStart.m_eFocus = focus;
		s_oStart.m_eLanguage = language;
		std::string const root = oCGameHarness::MakeRoot(name);
		if (background)
		{
			std::ifstream in(root + "EngineSettings.ini");
			std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
			size_t const at = settings.find("MenuBackground = 0");
			EXPECT_NE(at, std::string::npos) << "EngineSettings.ini names the key";
			if (at != std::string::npos)
				settings.replace(at, 18, "MenuBackground = 1");
			std::ofstream(root + "EngineSettings.ini", std::ios::trunc) << settings;
		}
		oCStartPlayer player;
		oCGameHarness harness(root, oCStartTestGame::c_uClassId, oCStartTestRootGs::c_uClassId);
		// The player's language as the desktop gives it, nothing else: no
		// saved settings and no switch choose the game's texts.
		for (char const* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
			unsetenv(variable);
		setenv("LANG", language == oSLanguage::FR ? "fr_FR.UTF-8" : "en_US.UTF-8", 1);
		// The main menu's run is drawn small until the frame read back
		// nears, as a player may size the window. The press-start screen
		// keeps the layout of the size it came at (a resize does not lay it
		// out again): its runs are drawn at their size throughout, and so is
		// the pause run, whose play level's glow and flares build up over the
		// frames before it.
		if (toMenu && focus != oEFocusRun::Pause)
			harness.m_oDraftSize = oCUInt2(320, 180);
		harness.m_oBeforeSwap = [&](unsigned frame) {
			player.Frame(frame);
			harness.m_uCaptureFrame = s_oStart.m_uCaptureFrame;
		};
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_FALSE(s_oStart.m_bLimitHit) << "the screen never came";
		EXPECT_EQ(run.m_uGlErrors, 0u);
		return run;
	}

	void CheckGolden(oSGameHarnessRun const& run, char const* golden)
	{
		ASSERT_EQ(run.m_uWidth, c_uStartWidth);
		ASSERT_EQ(run.m_uHeight, c_uStartHeight);
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/" + golden, run.m_aRgba, run.m_uWidth, run.m_uHeight, 3, 0.005))
			<< (s_oStart.m_bToMenu ? "the main menu" : "the press-start screen") << ", frame " << s_oStart.m_uCaptureFrame;
	}

	void LogoRun(oSLanguage::EType language, bool plain, bool english, bool french, char const* golden)
	{
		oSGameHarnessRun const& run =
			StartPlay((std::string("StartLogo") + oSLanguage::GetSymbol(language).GetPtr()).c_str(), language, false, false);
		ASSERT_TRUE(s_oStart.m_bLogosSeen);
		EXPECT_EQ(s_oStart.m_bPlain, plain);
		EXPECT_EQ(s_oStart.m_bEnglish, english);
		EXPECT_EQ(s_oStart.m_bFrench, french);
		CheckGolden(run, golden);
	}
	void EnglishLogoRun() { LogoRun(oSLanguage::EN, false, true, false, "EngagementEn.png"); }
	void FrenchLogoRun() { LogoRun(oSLanguage::FR, false, false, true, "EngagementFr.png"); }


	void FocusRun(oEFocusRun focus, char const* golden, char const* focused)
	{
		oSGameHarnessRun const& run = StartPlay(golden, oSLanguage::EN, true, false, focus);
		ASSERT_TRUE(s_oStart.m_bMenuSeen);
		EXPECT_EQ(s_oStart.m_sFocused, focused) << "one Down from the first entry";
		CheckGolden(run, golden);
	}
	void MainMenuFocusRun() { FocusRun(oEFocusRun::MainMenu, "MainMenuFocus2.png", "MAIN_BT_SETTINGS"); }
	void PauseFocusRun() { FocusRun(oEFocusRun::Pause, "PauseFocus2.png", "BT_COOP"); }

	void MenuBackgroundRun()
	{
		oSGameHarnessRun const& run = StartPlay("StartMenuBackground", oSLanguage::EN, true, true);
		ASSERT_TRUE(s_oStart.m_bMenuSeen);
		EXPECT_TRUE(s_oStart.m_bBackgroundLoaded) << "the main menu loads its background level";
		EXPECT_TRUE(s_oStart.m_bBackgroundHidden) << "and hides its own picture over it";
		CheckGolden(run, "MainMenuBackground.png");
	}
} // namespace

TEST(StartScreens, ThePressStartLogoOfTheCurrentLanguage)
{
	oGAME_HARNESS_ISOLATED(EnglishLogoRun);
	oGAME_HARNESS_ISOLATED(FrenchLogoRun);
}

TEST(StartScreens, TheMainMenuOverItsBackgroundLevel)
{
	oGAME_HARNESS_ISOLATED(MenuBackgroundRun);
}

TEST(StartScreens, TheMenusMarkTheirFocusedEntry)
{
	oGAME_HARNESS_ISOLATED(MainMenuFocusRun);
	oGAME_HARNESS_ISOLATED(PauseFocusRun);
}
