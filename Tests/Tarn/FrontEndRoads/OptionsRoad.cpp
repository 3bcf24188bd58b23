// The options menu as a player meets it in TarnGame, through the harness on
// the game's own root state, over three runs (each its own process) on one
// user-data folder:
// 1. A fresh folder, keys. The main menu's "Options": the audio page of
//    seven rows (the languages may be chosen there), the first focused; one
//    Down marks the second (that frame against OptionsFocus2.png); Right
//    raises the music by a step; the category key opens the controls page
//    (23 actions, "Hero Move Up" first), where Return on "Hero Interact"
//    waits for a key and J binds it (carrying follows it); the graphics
//    page's brightness goes from 0.5 to 0.55 and is applied at once.
//    Escape: no restart needed, the menu closes and "Settings.ob" is
//    written. "Quit".
// 2. The game again: the controls page (against OptionsControls.png) and
//    the in-play prompt of "Hero Interact" show J; Down to the last row
//    scrolls it fully into view; Escape without a change leaves the file as
//    it is. Options again: the reset key on the controls page resets the
//    keys and that is saved; "Windowed" toggled and Escape: the restart
//    message, answered, closes the menu. "Quit".
// 3. Play, the pause menu's "Options": five audio rows, the audio reset
//    leaves both languages; a DualShock 4 comes and one of its buttons
//    makes it current on the controls page: the bindings hide, the Sony
//    picture shows, the hint reads the vibration state, the pad's reset
//    button switches vibration and B leaves, saving it.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AudioFMod/oFModModule.h"
#include "AudioFMod/oFModSeam.h"
#include "ConsolesEngine/oModalSystemMessageGs.h"
#include "Engine/App/oGameInputDef.h"
#include "Game/Ui/oUINavigable.h"
#include "GameHarness.h"
#include "MenuQuestions.h"
#include "RoadPlayer.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7GameOptionsMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/FrontEnd/Menus/oK7StateMenu.h"
#include "VirtualPad.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIScroll.h"

namespace
{
	constexpr unsigned c_uOptionsFrameLimit = 3000;
	// Frames between two steps of the script: the key's repeat and the
	// fades have gone by.
	constexpr unsigned c_uOptionsStepFrames = 12;
	constexpr unsigned c_uOptionsCaptureDelay = 40;
	oSInputKey::EType const c_eOptionsInteractKey = oSInputKey::Letter('J');

	std::string s_sOptionsUserData;
	std::vector<std::string> s_asOptionsTrace;
	bool s_bOptionsSecond = false;
	// The third run: play, the pause menu's "Options", a DualShock 4.
	bool s_bOptionsInPlay = false;
	unsigned s_uOptionsCaptureFrame = 0;
	oCGameHarness* s_pOptionsHarness = nullptr;

	std::string oOptionsSettingsBytes()
	{
		std::ifstream in(s_sOptionsUserData + "Tarn/Settings.ob", std::ios::binary);
		return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : std::string();
	}

	oCTStr<char> oOptionCaption(oCOptionsMenuElementGameUi const* element)
	{
		return element && element->GetTitleLabel() ? oCTStr<char>(element->GetTitleLabel()->GetTitle()) : oCTStr<char>();
	}

	class oCOptionsPlayer
	{
	public:
		~oCOptionsPlayer()
		{
			if (m_pPad)
				SDL_JoystickClose(m_pPad);
		}
		void Frame(unsigned frame)
		{
			if (m_uPadRelease != 0 && frame >= m_uPadRelease)
			{
				_PadButton(m_ePadButton, false);
				m_uPadRelease = 0;
			}
			m_oKeys.Frame(frame);
			oIGameState* top = m_oStack.Frame(frame);
			if (top && m_oKeys.IsIdle())
				_Act(*top, m_oStack.Since(frame), frame);
		}
		bool LimitHit() const { return m_oStack.LimitHit(); }

	private:
		void _Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key) { m_oKeys.Press(frame, scancode, key, 2); }

		void _Act(oIGameState& top, unsigned since, unsigned frame)
		{
			if (m_oQuit.Act(top, since, frame, m_oKeys))
				return;
			if (oRoadPassFrontScreens(top, since, frame, m_oKeys))
				return;
			if (oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(&top); menu && since >= 30 && frame >= m_uNext)
			{
				if (s_bOptionsInPlay)
					_ActInMenuForPlay(*menu, frame);
				else
					_ActInMenu(frame);
			}
			else if (dynamic_cast<oCK7PlayGs*>(&top) && since >= 30 && !m_bPaused)
			{
				m_bPaused = true;
				_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
			}
			else if (dynamic_cast<oCK7PauseMenuGs*>(&top) && since >= 20 && frame >= m_uNext)
			{
				// "Options", two Downs away, then (the options left) "Quit".
				bool const validate = m_uPauseStep == 2;
				if (m_uPauseStep < 3)
					_Press(frame + 1, validate ? SDL_SCANCODE_RETURN : SDL_SCANCODE_DOWN, validate ? SDLK_RETURN : SDLK_DOWN);
				else
					m_oQuit.QuitFromPause(top, since, frame, m_oKeys);
				if (m_uPauseStep == 2)
				{
					m_sBefore = oOptionsSettingsBytes();
					m_uOptionsStep = 0;
				}
				else if (m_uPauseStep == 3)
					s_asOptionsTrace.push_back(oOptionsSettingsBytes() == m_sBefore ? "settings kept" : "settings written");
				++m_uPauseStep;
				m_uNext = frame + c_uOptionsStepFrames;
			}
			else if (oCK7GameOptionsMenuGs* options = dynamic_cast<oCK7GameOptionsMenuGs*>(&top);
					 options && since >= 20 && frame >= m_uNext && frame > m_uCaptureWait)
			{
				_ActInOptions(*options, frame);
				m_uNext = frame + c_uOptionsStepFrames;
			}
			else if (dynamic_cast<oCModalSystemMessageGs*>(&top) && since >= 30 && &top != m_pAnswered)
			{
				m_pAnswered = &top;
				s_asOptionsTrace.push_back("restart message");
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			}
			else if (dynamic_cast<oCGameOptionsInputKeyBinderGs*>(&top) && since >= 10)
				_Press(frame + 1, SDL_SCANCODE_J, SDLK_j);
		}

		// "Options" is the second entry (no save to continue): up to the
		// first, one Down, Return. Last, "Quit", the last entry.
		void _ActInMenu(unsigned frame)
		{
			unsigned const visits = s_bOptionsSecond ? 2 : 1;
			if (m_bInVisit)
			{
				// Back from a visit: whether the file changed.
				s_asOptionsTrace.push_back(oOptionsSettingsBytes() == m_sBefore ? "settings kept" : "settings written");
				m_bInVisit = false;
				++m_uVisits;
				m_uMenuStep = 0;
			}
			constexpr unsigned c_uMoves = 6;
			if (m_uVisits < visits)
			{
				if (m_uMenuStep <= c_uMoves)
					_Press(frame + 1, m_uMenuStep < c_uMoves ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN, m_uMenuStep < c_uMoves ? SDLK_UP : SDLK_DOWN);
				else if (m_uMenuStep == c_uMoves + 1)
				{
					// The options screen is laid out for the window it opens
					// in: full size from here on, for the frame read back.
					if (s_pOptionsHarness && m_uVisits == 0)
						s_pOptionsHarness->m_oDraftSize = oCUInt2(0, 0);
					m_sBefore = oOptionsSettingsBytes();
					m_uOptionsStep = 0;
					m_bInVisit = true;
					_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
				}
			}
			else if (m_uMenuStep < c_uMoves)
				_Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN);
			else if (m_uMenuStep == c_uMoves)
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			++m_uMenuStep;
			m_uNext = frame + c_uOptionsStepFrames;
		}

		// Play first; back from play, "Quit", the last entry.
		void _ActInMenuForPlay(oCK7MainMenuGs& menu, unsigned frame)
		{
			if (!m_bPaused && m_uPlayStep == 0)
			{
				// Straight into play: the pause menu's way in is what this run is about.
				menu.ValidChapterSelection(c_rrK7FirstPlayLevel); // a level stream starts as a new game
				++m_uPlayStep;
			}
			else if (m_bPaused && m_uQuitStep <= 6)
			{
				_Press(frame + 1, m_uQuitStep < 6 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_RETURN, m_uQuitStep < 6 ? SDLK_DOWN : SDLK_RETURN);
				++m_uQuitStep;
			}
			m_uNext = frame + c_uOptionsStepFrames;
		}

		void _PadButton(SDL_GameControllerButton button, bool down)
		{
			if (m_pPad)
				SDL_JoystickSetVirtualButton(m_pPad, button, down ? 1 : 0);
		}

		void _InPlay(oCK7GameOptionsMenuGs& options, unsigned frame)
		{
			oCK7SettingsProfile* profile = oTarnRunningScene() ? oTarnRunningScene()->GetSettingsProfile() : nullptr;
			ASSERT_NE(profile, nullptr);
			switch (m_uOptionsStep)
			{
			case 0:
				EXPECT_EQ(options.GetPageElements(oSK7OptionsCategory::Audio).GetLength(), 5u) << "in play: three volumes, subtitles, output";
				profile->m_eTextLanguage = oSLanguage::FR;
				profile->m_eVoiceLanguage = oSLanguage::DE;
				profile->m_fMusicVolume = 0.3f;
				_Key(frame, SDL_SCANCODE_DELETE, SDLK_DELETE);
				break;
			case 1:
				EXPECT_FLOAT_EQ(profile->m_fMusicVolume, 0.8f) << "the audio reset";
				EXPECT_EQ(profile->m_eTextLanguage, oSLanguage::FR) << "in play the reset leaves the languages";
				EXPECT_EQ(profile->m_eVoiceLanguage, oSLanguage::DE);
				profile->m_eTextLanguage = profile->m_eVoiceLanguage = oSLanguage::None;
				_Key(frame, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
				// The pad comes now, found by the input module's next look.
				m_pPad = oTarnAttachVirtualPad("Options pad", 0x054C, 0x09CC);
				EXPECT_NE(m_pPad, nullptr);
				break;
			case 2:
				// A pad button (Left: nothing on a key-binding row) makes the pad current.
				_PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
				m_ePadButton = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
				m_uPadRelease = frame + 3;
				++m_uOptionsStep;
				break;
			case 3:
			{
				EXPECT_EQ(options.GetCurrentCategory(), uint32_t(oSK7OptionsCategory::Controls));
				oCUIWindow const* root = options.GetScreen().GetWindow();
				oCUIWindow const* ps4 = root ? root->FindChildByIdentifierAndTypeRec(oCTStrLiteral<char>("PS4_CONTROLLER"), *oCTRegisterClass<oCUIWindow>::MetaClass()) : nullptr;
				EXPECT_TRUE(ps4 && ps4->IsVisible()) << "the Sony pad's picture";
				EXPECT_TRUE(options.GetPageZone(1) && !options.GetPageZone(1)->IsVisible()) << "the bindings hidden";
				EXPECT_TRUE(options._IsPadControls());
				ASSERT_NE(options.GetOtherInputLabel(), nullptr);
				EXPECT_EQ(std::string(options.GetOtherInputLabel()->GetTitle().GetPtr()), "Vibration: On");
				EXPECT_TRUE(profile->m_bVibration);
				// The reset key on the pad (a key would make the keyboard current).
				_PadButton(SDL_CONTROLLER_BUTTON_Y, true);
				m_ePadButton = SDL_CONTROLLER_BUTTON_Y;
				m_uPadRelease = frame + 3;
				++m_uOptionsStep;
				break;
			}
			case 4:
				EXPECT_FALSE(profile->m_bVibration) << "the reset key switches vibration";
				EXPECT_EQ(std::string(options.GetOtherInputLabel()->GetTitle().GetPtr()), "Vibration: Off");
				EXPECT_TRUE(options.IsSettingsModified()) << "the vibration switch is saved";
				// B leaves.
				_PadButton(SDL_CONTROLLER_BUTTON_B, true);
				m_ePadButton = SDL_CONTROLLER_BUTTON_B;
				m_uPadRelease = frame + 3;
				++m_uOptionsStep;
				break;
			default:
				break;
			}
		}

		void _Key(unsigned frame, SDL_Scancode scancode, SDL_Keycode key)
		{
			_Press(frame + 1, scancode, key);
			++m_uOptionsStep;
		}

		void _ActInOptions(oCK7GameOptionsMenuGs& options, unsigned frame)
		{
			if (s_bOptionsInPlay)
				_InPlay(options, frame);
			else if (!s_bOptionsSecond)
				_FirstVisit(options, frame);
			else if (m_uVisits == 0)
				_LookAndLeave(options, frame);
			else
				_ResetAndRestart(options, frame);
		}

		void _FirstVisit(oCK7GameOptionsMenuGs& options, unsigned frame)
		{
			oCK7SettingsProfile* profile = oTarnRunningScene() ? oTarnRunningScene()->GetSettingsProfile() : nullptr;
			ASSERT_NE(profile, nullptr);
			oCK7Game* game = oTarnRunningGame();
			switch (m_uOptionsStep)
			{
			case 0:
				EXPECT_EQ(options.GetPageElements(oSK7OptionsCategory::Audio).GetLength(), 7u) << "from the main menu, with the languages";
				EXPECT_EQ(options.GetHighlighted(oSK7OptionsCategory::Audio), 0);
				{
					// The game's six text languages and five voice languages, each named by the names table.
					oCTVector<oCOptionsMenuElementGameUi*> const& rows = options.GetPageElements(oSK7OptionsCategory::Audio);
					auto const* text = rows.GetLength() == 7u ? dynamic_cast<oCOptionsMenuLanguageElementGameUi const*>(rows[4]) : nullptr;
					auto const* voice = rows.GetLength() == 7u ? dynamic_cast<oCOptionsMenuLanguageElementGameUi const*>(rows[5]) : nullptr;
					ASSERT_TRUE(text && voice);
					EXPECT_EQ(text->GetLanguages().GetLength(), 6u);
					EXPECT_EQ(voice->GetLanguages().GetLength(), 5u);
				}
				_Key(frame, SDL_SCANCODE_DOWN, SDLK_DOWN);
				// The mark on the second row, its fades done, the window at
				// its own size again (the harness's full-size frames before it).
				s_uOptionsCaptureFrame = frame + c_uOptionsCaptureDelay;
				m_uCaptureWait = s_uOptionsCaptureFrame;
				break;
			case 1:
				EXPECT_EQ(options.GetHighlighted(oSK7OptionsCategory::Audio), 1) << "one Down";
				_Key(frame, SDL_SCANCODE_RIGHT, SDLK_RIGHT);
				break;
			case 2:
				EXPECT_FLOAT_EQ(profile->m_fMusicVolume, 0.85f) << "Right raised the music by a step";
				EXPECT_EQ(std::string(options.GetPageElements(0)[1]->GetValueText().GetPtr()), "85%");
				_Key(frame, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
				break;
			case 3:
			{
				EXPECT_EQ(options.GetCurrentCategory(), uint32_t(oSK7OptionsCategory::Controls));
				oCTVector<oCOptionsMenuElementGameUi*> const& rows = options.GetPageElements(oSK7OptionsCategory::Controls);
				EXPECT_EQ(rows.GetLength(), 23u);
				if (!rows.IsEmpty() && game)
				{
					EXPECT_EQ(std::string(oOptionCaption(rows[0]).GetPtr()),
						std::string(game->GetCommonLocalText(oSK7KeyboardControl::GetLocalTextValue(oSK7KeyboardControl::HeroMoveUp)).GetPtr()));
				}
				_Key(frame, SDL_SCANCODE_DOWN, SDLK_DOWN);
				break;
			}
			case 4:
			case 5:
			case 6:
				_Key(frame, SDL_SCANCODE_DOWN, SDLK_DOWN);
				break;
			case 7:
				EXPECT_EQ(options.GetHighlighted(oSK7OptionsCategory::Controls), 4) << "Hero Interact, carrying left out";
				_Key(frame, SDL_SCANCODE_RETURN, SDLK_RETURN);
				break;
			case 8:
				EXPECT_EQ(profile->GetControlKeyboard(oSK7KeyboardControl::HeroInteract), c_eOptionsInteractKey) << "the binder's key";
				EXPECT_EQ(profile->GetControlKeyboard(oSK7KeyboardControl::HeroCarryObject), c_eOptionsInteractKey) << "carrying follows";
				_Key(frame, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
				break;
			case 9:
				EXPECT_EQ(options.GetCurrentCategory(), uint32_t(oSK7OptionsCategory::Graphics));
				EXPECT_FLOAT_EQ(profile->m_fGamma, 0.5f);
				profile->m_oApplied.Clear();
				_Key(frame, SDL_SCANCODE_RIGHT, SDLK_RIGHT);
				break;
			case 10:
				EXPECT_FLOAT_EQ(profile->m_fGamma, 0.55f);
				EXPECT_EQ(profile->m_oApplied.Count("ApplyGraphicsSettings"), 1u) << "applied at once";
				EXPECT_FALSE(options.IsRestartNeeded());
				_Key(frame, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
				break;
			default:
				break;
			}
		}

		void _LookAndLeave(oCK7GameOptionsMenuGs& options, unsigned frame)
		{
			constexpr unsigned c_uLastRow = 22;
			if (m_uOptionsStep == 0)
				_Key(frame, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
			else if (m_uOptionsStep == 1)
			{
				oCTVector<oCOptionsMenuElementGameUi*> const& rows = options.GetPageElements(oSK7OptionsCategory::Controls);
				ASSERT_EQ(rows.GetLength(), 23u);
				oCOptionsMenuKeyBindingElementGameUi const* interact = dynamic_cast<oCOptionsMenuKeyBindingElementGameUi const*>(rows[4]);
				ASSERT_NE(interact, nullptr);
				EXPECT_EQ(interact->GetValue(), c_eOptionsInteractKey) << "the controls page shows the rebinding of the last run";
				oCGameInputDefList const* list = oCGameInputDefList::GetSingle();
				oCGameInputDef const* def = list ? list->FindInputDef(oCTStrLiteral<char>("Hero Interact")) : nullptr;
				ASSERT_NE(def, nullptr);
				EXPECT_EQ(def->m_aoCombos[oCGameInputDef::c_uSlotKeyboard].m_aeKeys[0], c_eOptionsInteractKey) << "and so does the in-play prompt";
				// The controls page with the keyboard, read back once its fades are done.
				s_uOptionsCaptureFrame = frame + c_uOptionsCaptureDelay;
				m_uCaptureWait = s_uOptionsCaptureFrame;
				++m_uOptionsStep;
			}
			else if (m_uOptionsStep < 2 + c_uLastRow)
				_Key(frame, SDL_SCANCODE_DOWN, SDLK_DOWN);
			else if (m_uOptionsStep == 2 + c_uLastRow)
			{
				// The last row focused: its panel scrolled it fully into view.
				EXPECT_EQ(options.GetHighlighted(oSK7OptionsCategory::Controls), int32_t(c_uLastRow));
				oCUIScrollPanel const* page = options.GetPage(oSK7OptionsCategory::Controls);
				oCOptionsMenuElementGameUi const* last = options.GetPageElements(oSK7OptionsCategory::Controls)[c_uLastRow];
				ASSERT_TRUE(page && page->GetContentLayer() && page->GetMaskLayer() && last->GetWindow());
				int32_t const top = page->GetContentLayer()->GetPosition().m_iY + last->GetWindow()->GetPosition().m_iY;
				EXPECT_GE(top, 0);
				EXPECT_LE(top + last->GetWindow()->GetHeight(), page->GetMaskLayer()->GetHeight());
				EXPECT_LT(page->GetContentLayer()->GetPosition().m_iY, 0) << "the page scrolled";
				_Key(frame, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
			}
		}

		void _ResetAndRestart(oCK7GameOptionsMenuGs& options, unsigned frame)
		{
			oCK7SettingsProfile* profile = oTarnRunningScene() ? oTarnRunningScene()->GetSettingsProfile() : nullptr;
			ASSERT_NE(profile, nullptr);
			switch (m_uOptionsStep)
			{
			case 0:
				EXPECT_EQ(options.GetPageElements(oSK7OptionsCategory::Audio).GetLength(), 7u);
				_Key(frame, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
				break;
			case 1:
				// The reset key: Delete.
				_Key(frame, SDL_SCANCODE_DELETE, SDLK_DELETE);
				break;
			case 2:
				EXPECT_EQ(profile->GetControlKeyboard(oSK7KeyboardControl::HeroInteract),
					oSK7KeyboardControl::GetDefaultKeyKeyboard(oSK7KeyboardControl::HeroInteract));
				EXPECT_TRUE(options.IsSettingsModified()) << "a controls reset is saved";
				_Key(frame, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
				break;
			case 3:
				_Key(frame, SDL_SCANCODE_DOWN, SDLK_DOWN);
				break;
			case 4:
				EXPECT_FALSE(profile->m_bWindowed);
				_Key(frame, SDL_SCANCODE_RETURN, SDLK_RETURN);
				break;
			case 5:
				EXPECT_TRUE(profile->m_bWindowed) << "Return toggles the focused switch";
				EXPECT_TRUE(options.IsRestartNeeded());
				_Key(frame, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
				break;
			default:
				break;
			}
		}

		oCQuitAnswerer m_oQuit;
		oCGameHarnessKeys m_oKeys;
		oCRoadStackWatch m_oStack{c_uOptionsFrameLimit};
		unsigned m_uMenuStep = 0;
		unsigned m_uOptionsStep = 0;
		unsigned m_uVisits = 0;
		unsigned m_uNext = 0;
		unsigned m_uCaptureWait = 0;
		oIGameState const* m_pAnswered = nullptr;
		SDL_Joystick* m_pPad = nullptr;
		unsigned m_uPadRelease = 0;
		SDL_GameControllerButton m_ePadButton = SDL_CONTROLLER_BUTTON_INVALID;
		unsigned m_uPauseStep = 0;
		bool m_bPaused = false;
		unsigned m_uPlayStep = 0;
		unsigned m_uQuitStep = 0;
		bool m_bInVisit = false;
		std::string m_sBefore;
	};
} // namespace

// The game at the harness's display size.
oROAD_TEST_GAME(oCOptionsTestGame, 0x7E5A011C, 1280, 720)

namespace
{
	std::vector<std::string> OptionsRoadRun(bool second, char const* name, bool inPlay = false)
	{
		s_bOptionsInPlay = inPlay;
		oSFModRuntimeSeam seam;
		seam.m_eOutput = oEAudioOutput::Buffer;
		seam.m_bNamedDrivers = true;
		seam.m_asDrivers = {"Test output"};
		oCFModModule audio;
		audio._SetRuntimeSeam(&seam);
		s_bOptionsSecond = second;
		s_asOptionsTrace.clear();
		s_uOptionsCaptureFrame = 0;
		oCOptionsPlayer player;
		oCGameHarness harness(oCGameHarness::MakeRoot(name), oCOptionsTestGame::c_uClassId, oCK7RootGs::c_uClassId);
		harness.m_sUserData = s_sOptionsUserData;
		harness.m_asSwitches.push_back("-loc=EN");
		harness.m_oDraftSize = oCUInt2(320, 180);
		s_pOptionsHarness = &harness;
		harness.m_oBeforeSwap = [&](unsigned frame) {
			player.Frame(frame);
			harness.m_uCaptureFrame = s_uOptionsCaptureFrame;
		};
		oSGameHarnessRun const& run = harness.Run();
		s_pOptionsHarness = nullptr;
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_FALSE(player.LimitHit()) << "the game did not end by itself";
		if (!inPlay)
		{
			// The audio page's second row marked from the main menu; the
			// controls page with the keyboard.
			char const* const golden = second ? "/OptionsControls.png" : "/OptionsFocus2.png";
			EXPECT_NE(s_uOptionsCaptureFrame, 0u);
			EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + golden, run.m_aRgba, run.m_uWidth, run.m_uHeight, 3, 0.005))
				<< golden << ", frame " << s_uOptionsCaptureFrame;
		}
		std::error_code error;
		std::filesystem::remove_all(std::filesystem::path(harness.m_sRoot).parent_path().parent_path(), error);
		return s_asOptionsTrace;
	}

	void ChangeBindAndLeave() { EXPECT_EQ(OptionsRoadRun(false, "OptionsRoad1"), (std::vector<std::string>{"settings written"})); }

	void SeeResetAndRestart()
	{
		EXPECT_EQ(OptionsRoadRun(true, "OptionsRoad2"), (std::vector<std::string>{"settings kept", "restart message", "settings written"}));
	}

	void InPlayWithAPad() { EXPECT_EQ(OptionsRoadRun(false, "OptionsRoad3", true), (std::vector<std::string>{"settings written"})); }
} // namespace

TEST(OptionsRoad, ChangesBindingsResetsThePadAndTheRestartMessageOverThreeRuns)
{
	s_sOptionsUserData = (std::filesystem::temp_directory_path() / ("TarnOptionsRoad-" + std::to_string(getpid()))).string() + "/";
	std::filesystem::remove_all(s_sOptionsUserData);
	std::filesystem::create_directories(s_sOptionsUserData);
	oGAME_HARNESS_ISOLATED(ChangeBindAndLeave);
	oGAME_HARNESS_ISOLATED(SeeResetAndRestart);
	oGAME_HARNESS_ISOLATED(InPlayWithAPad);
	std::filesystem::remove_all(s_sOptionsUserData);
}
