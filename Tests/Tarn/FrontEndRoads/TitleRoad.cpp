// The title screen of TarnGame as a player meets it, headless through the
// game harness on the game's own root state, with keys: the intros skipped,
// the press-start screen answered. Without a save: Continue grey and
// disabled, the mark (arrow and selector bar) on New game, Chapters grey,
// the debug entry never shown, the build label hidden until C is held and
// V struck (and hidden again the same way); a stream outside the resource
// root starts nothing and the menu comes back; the frame read back is
// Data/TitleMenuNoSave.png. One Down skips Chapters to Settings, whose
// options screen comes back with the mark still on Settings. The chapter
// screen, pushed on the running menu as its Chapters entry does: the first
// chapter lit, Right lights the second alone (Data/ChapterSelect.png);
// Return opens the difficulty screen, Escape comes back without loading
// anything, Escape leaves. Pushed again over a list of five chapters
// registered by the test, its panels carry the two-column neighbours, the
// third chapter (no stream), the fourth (a missing level) and the fifth (a
// stream outside the resource root) cannot be started, and the first one, through
// the difficulty, costume and lobby screens, plays the first play level.
// Escape and "Back to menu" go back behind the back loading screen: with
// the save play wrote, Continue is marked (Data/TitleMenuSave.png). New
// game asks first (Credits and Settings do nothing under the question):
// No leaves the menu as it was; Yes opens the difficulty
// screen only once the question has left the stack, and Hard, the
// costumes chosen and two players survive the progression reset. Continue
// goes through the lobby to the saved checkpoint. Quit asks; Yes ends the
// run with 0. Frames within 3 a channel, at most 0.5 % of pixels off;
// rewritten only on purpose with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='TitleRoad.*'

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ConsolesEngine/oEngagementGs.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Game/Ui/oUIGameButton.h"
#include "Game/Ui/oUINavigable.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "MenuQuestions.h"
#include "Support/TestPng.h"
#include "Support/TestFiles.h"
#include "Support/TestStrings.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7GameOptionsMenuGs.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7ChapterSelectMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/oUIEvent.h"
#include "Ui/oUILabel.h"
#include "VideoGame/oVideoGs.h"

namespace
{
	// Frames a screen has to stay on top before the script acts on it, the intros and the
	// press-start screen apart. The same number separates a request for a picture from the frame
	// that is read back.
	constexpr unsigned c_uTitleSettle = 40;
	// Past this frame the player notes the limit and asks the bottom state to pop, so a script
	// that waits for something that never comes still ends, and the run then fails on m_bLimitHit.
	constexpr unsigned c_uTitleFrameLimit = 6000;
	constexpr unsigned c_uTestChapters = 5;
	// The test's chapter without a stream.
	constexpr unsigned c_uNoStreamChapter = 2;

	// What one run leaves for the comparisons after it. The player adds to it while the harness
	// runs, and TitleRoadRun reads it once Run has returned.
	struct oSTitleSeen
	{
		std::vector<std::string> m_asTrace;
		// Compared with an empty list at the end, so a failure shows the texts of all the checks
		// that did not hold.
		std::vector<std::string> m_asChecks; // the checks that failed
		std::map<std::string, std::vector<uint8_t>> m_aFrames;
		// Width and height are those of the last picture taken; the GL errors are summed over the
		// pictures.
		unsigned m_uWidth = 0, m_uHeight = 0, m_uGlErrors = 0;
		bool m_bLimitHit = false;
	};
	oSTitleSeen s_oTitle;

	// Notes a failure and lets the script go on: the remaining screens are still walked through
	// and the game still ends by its own Quit.
	void oTitleCheck(bool ok, std::string const& what)
	{
		if (!ok)
			s_oTitle.m_asChecks.push_back(what);
	}

	// Null while there is no application or its game is not an oCK7Game, so callers test the
	// result inside their checks and a missing scene becomes a failed check.
	oCK7GameScene* oTitleScene()
	{
		oCEngineApplication* application = oCEngineApplication::GetEngineApplication();
		oCK7Game* game = application ? dynamic_cast<oCK7Game*>(application->GetGame()) : nullptr;
		return game ? game->GrabGameScene() : nullptr;
	}

	// Compares red, green and blue within a thousandth; alpha is left out.
	bool oSameColour(oCColor const& a, oCColor const& b)
	{
		return std::abs(a.m_fR - b.m_fR) < 1e-3f && std::abs(a.m_fG - b.m_fG) < 1e-3f && std::abs(a.m_fB - b.m_fB) < 1e-3f;
	}

	oCUILabel* oTitleLabel(oCUIWindow* frame) { return oK7FindWidget<oCUILabel>(frame, "LABEL"); }

	// Names the highlighted entry for the text of a failed check; "none" when nothing is
	// highlighted.
	std::string oTitleMarked(oCK7MainMenuGs& menu)
	{
		oCUINavigable* frame = menu.GetHighlightedFrame();
		return frame ? oTestStr(frame->GetIdentifier()) : std::string("none");
	}

	// The mark: the arrow beside the highlighted entry, the entry stepped
	// right of it, its label black and the zone's selection on it.
	void oTitleCheckMark(oCK7MainMenuGs& menu, oCK7MainMenuGs::EEntry entry, std::string const& when)
	{
		oCUINavigable* frame = menu.GetFrame(entry);
		oCUIWindow* arrow = menu.GetArrow();
		// These two checks come before the null test below, so a missing entry or zone is reported
		// as a failure and does not just end the function quietly.
		oTitleCheck(frame && menu.GetHighlightedFrame() == frame, when + ": the mark on " + oCK7MainMenuGs::GetFrameId(entry) + " (got " + oTitleMarked(menu) + ")");
		oTitleCheck(frame && menu.GetZone() && menu.GetZone()->GetCurrent() == frame, when + ": the zone's selection with the mark");
		if (!frame || !arrow || !menu.GetZone())
			return;
		int32_t const arrowMiddle = arrow->GetPosition().m_iY + arrow->GetHeight() / 2;
		// The entry's position is relative to the zone, the arrow's is not, hence the sum. With
		// the zone at 200 and an entry 50 high at 60 in it, the entry spans 260 to 310: the
		// arrow's middle must fall in that span and the selector bar must start at 260.
		int32_t const frameTop = menu.GetZone()->GetPosition().m_iY + frame->GetPosition().m_iY;
		oTitleCheck(arrowMiddle >= frameTop && arrowMiddle <= frameTop + frame->GetHeight(), when + ": the arrow beside the entry");
		oTitleCheck(frame->GetPosition().m_iX == arrow->GetWidth(), when + ": the entry stepped right by the arrow's width");
		oTitleCheck(oTitleLabel(frame) && oSameColour(oTitleLabel(frame)->GetTextColor(), oK7Colors::Black), when + ": the marked label black");
		oTitleCheck(menu.GetSelector() && menu.GetSelector()->GetPosition().m_iY == frameTop, when + ": the selector bar at the entry");
	}

	// Plays the whole road from the harness's frame hook. Frame notices a new top state, restarts
	// m_uStep and adds the screen's name to the trace; once the keys are idle and no picture is
	// awaited, _Act hands the top to the method for its kind. Screens with a fixed answer take a
	// short key script. The main menu is visited many times, so its place in the road is kept in
	// m_eMenu, which _ActInPlay also moves on.
	class oCTitlePlayer
	{
	public:
		explicit oCTitlePlayer(oCGameHarness& harness) : m_rHarness(harness) {}

		void Frame(unsigned frame)
		{
			// The name is set only while a picture is awaited. Clearing it after the copy prevents
			// a second copy and lets the script act again.
			if (frame == m_rHarness.m_uCaptureFrame && !m_sCapture.empty())
			{
				oSGameHarnessRun const& run = oCGameHarness::Last();
				s_oTitle.m_aFrames[m_sCapture] = run.m_aRgba;
				s_oTitle.m_uWidth = run.m_uWidth, s_oTitle.m_uHeight = run.m_uHeight;
				s_oTitle.m_uGlErrors += run.m_uGlErrors;
				m_sCapture.clear();
			}
			m_oKeys.Frame(frame);
			oCEngineApplication* application = oCEngineApplication::GetEngineApplication();
			oIGame* game = application ? application->GetGame() : nullptr;
			if (!game)
				return;
			oCGameStateStack& stack = game->GetStateStack();
			// Asked once only, as the flag set here closes the branch; the frames after it go on
			// as usual while the stack unwinds.
			if (frame > c_uTitleFrameLimit && !s_oTitle.m_bLimitHit)
			{
				s_oTitle.m_bLimitHit = true;
				if (oIGameState* bottom = stack.GetBottom())
					bottom->AskPopThisStateRec();
			}
			// Watched on each frame, wherever the menu lies in the stack, and never reset: the
			// script first looks at the menu when it has been on top for 40 frames, when the back
			// loading screen may already be gone.
			if (oIGameState* found = stack.FindTopMostOfKind(*oCTRegisterClass<oCK7MainMenuGs>::MetaClass()))
				m_bBackLoadingSeen |= static_cast<oCK7MainMenuGs*>(found)->GrabBackLoadingScreen().IsActive();
			oIGameState* top = stack.GetTop();
			// A change of the top state is what starts a new visit. The wait set by _Open ends
			// here, and m_uStep returns to 0, on which the key scripts and the checks made once a
			// visit rely.
			if (top != m_pTop)
			{
				m_bWaitTop = false;
				m_pTop = top;
				m_uTopFrame = frame;
				m_uStep = 0;
				_Entered(top);
			}
			// One action at a time: a key still held or a picture still to come blocks the next
			// step, so a check sees the result of the previous key and the picture shows the state
			// that was checked.
			if (top && m_oKeys.IsIdle() && m_sCapture.empty())
				_Act(*top, frame - m_uTopFrame, frame);
		}

	private:
		void _Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key, unsigned frames = 2) { m_oKeys.Press(frame, scancode, key, frames); }
		// Letters of the key scripts: the four arrows by their initials, V for Return and B for
		// Escape. V here is not the keyboard's V, which the build label test presses through
		// _Press.
		void _Key(unsigned frame, char key)
		{
			switch (key)
			{
			case 'D': _Press(frame, SDL_SCANCODE_DOWN, SDLK_DOWN); break;
			case 'U': _Press(frame, SDL_SCANCODE_UP, SDLK_UP); break;
			case 'L': _Press(frame, SDL_SCANCODE_LEFT, SDLK_LEFT); break;
			case 'R': _Press(frame, SDL_SCANCODE_RIGHT, SDLK_RIGHT); break;
			case 'V': _Press(frame, SDL_SCANCODE_RETURN, SDLK_RETURN); break;
			case 'B': _Press(frame, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE); break;
			}
		}
		// Asks for the picture of a coming frame. Until Frame has collected it, m_sCapture holds
		// the script still.
		void _Capture(unsigned frame, std::string const& name)
		{
			m_sCapture = name;
			m_rHarness.m_uCaptureFrame = frame;
		}

		// Adds the new top to the trace that TitleRoadRun compares in full. A state of another
		// kind, such as an intro video, or an empty stack gives no name and leaves no line.
		void _Entered(oIGameState* top)
		{
			std::string name;
			if (dynamic_cast<oCK7MainMenuGs*>(top))
				name = "main menu";
			else if (dynamic_cast<oCK7ChapterSelectMenuGs*>(top))
				name = "chapters";
			else if (oCK7DifficultySelectMenuGs* difficulty = dynamic_cast<oCK7DifficultySelectMenuGs*>(top))
			{
				name = "difficulty";
				// Opened once the question has gone: no message below it.
				for (oIGameState* below = difficulty->GetParentState(); below; below = below->GetParentState())
					oTitleCheck(!dynamic_cast<oCModalSystemMessageGs*>(below), "the difficulty screen over no message");
			}
			else if (dynamic_cast<oCK7SkinSelectMenuGs*>(top))
				name = "costumes";
			else if (dynamic_cast<oCK7LobbyMenuGs*>(top))
				name = "lobby";
			else if (dynamic_cast<oCK7PlayGs*>(top))
				name = "play";
			else if (dynamic_cast<oCK7PauseMenuGs*>(top))
				name = "pause menu";
			else if (dynamic_cast<oCK7GameOptionsMenuGs*>(top))
				name = "options";
			else if (dynamic_cast<oCModalSystemMessageGs*>(top))
			{
				// All questions are the same kind of state, so they are told apart by where they
				// stand: first the pause menu's quit, then the entry marked in the menu below,
				// Quit or otherwise New game.
				oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(top->GetParentState());
				name = oCQuitAnswerer::IsPauseQuit(*top)                                                  ? "pause quit question"
					   : menu && menu->GetHighlightedFrame() == menu->GetFrame(oCK7MainMenuGs::QuitEntry) ? "quit question"
																										  : "new game question";
			}
			if (!name.empty())
				s_oTitle.m_asTrace.push_back(name);
		}

		// The order of the tests matters. The quit answerer goes first, so the message branch
		// further down gets only what it declined. The intros and the press-start screen come
		// before the settle test because they have their own delays, and 30 is less than the 40
		// frames that test demands.
		void _Act(oIGameState& top, unsigned since, unsigned frame)
		{
			if (m_oQuit.Act(top, since, frame, m_oKeys))
				return;
			// Compared for equality, so the key is struck once for each video and not again on the
			// frames after it.
			if (dynamic_cast<oCVideoGs*>(&top) && since == 70)
				_Press(frame + 1, SDL_SCANCODE_SPACE, SDLK_SPACE);
			else if (dynamic_cast<oCEngagementGs*>(&top) && since == 30)
				_Key(frame + 1, 'V');
			else if (since < c_uTitleSettle)
				return;
			else if (oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(&top))
				_ActInMenu(*menu, frame);
			else if (oCK7ChapterSelectMenuGs* chapters = dynamic_cast<oCK7ChapterSelectMenuGs*>(&top))
				_ActInChapters(*chapters, frame);
			else if (dynamic_cast<oCModalSystemMessageGs*>(&top))
			{
				// The new-game question: no the first time, yes the second.
				m_uQuestions += m_uStep == 0 ? 1 : 0;
				// Under a message no entry acts, Credits included.
				if (oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(top.GetParentState()); menu && m_uStep == 0)
				{
					// The handlers are called directly, which bypasses the question on top: what
					// is tested is that the menu itself refuses to open a child while a message
					// stands over it. It is done at step 0 only, before the answering key.
					oCUIEvent event(menu->GetButton(oCK7MainMenuGs::CreditsEntry), oCInt2(0, 0), oCUIMouseBtnStatus());
					menu->_OnButtonCreditsPressed(event);
					menu->_OnButtonSettingsPressed(event);
					oTitleCheck(menu->GetPendingChildState() == nullptr, "no entry acts under the question");
				}
				// The count went up at step 0 of this visit, so it is 1 for the first question,
				// which gets Escape, and 2 for the second, which gets Left and then Return.
				_Script(frame, m_uQuestions == 1 ? "B" : "LV");
			}
			else if (dynamic_cast<oCK7GameOptionsMenuGs*>(&top))
				_Script(frame, "B");
			else if (dynamic_cast<oCK7DifficultySelectMenuGs*>(&top))
				_ActInDifficulty(frame);
			else if (dynamic_cast<oCK7SkinSelectMenuGs*>(&top))
				_Script(frame, m_bCustomChain ? "URUV" : "V");
			else if (dynamic_cast<oCK7LobbyMenuGs*>(&top))
				_Script(frame, m_bCustomChain ? "RV" : "V");
			else if (oCK7PlayGs* play = dynamic_cast<oCK7PlayGs*>(&top))
				_ActInPlay(*play, frame);
			else if (m_oQuit.QuitFromPause(top, since, frame, m_oKeys))
				return;
		}

		// The keys of the script one a step, from the top's step.
		void _Script(unsigned frame, char const* keys)
		{
			// Each call strikes one key and moves the step on; past the end it does nothing and
			// waits for the next screen. With "URUV" the steps 0 to 3 give Up, Right, Up, Return,
			// each once the key before it has been let go.
			if (m_uStep < std::strlen(keys))
				_Key(frame + 1, keys[m_uStep++]);
		}

		void _ActInDifficulty(unsigned frame)
		{
			// The first visit from the chapters backs out; the custom chain takes Hard.
			if (m_eChapterVisit == oEChapterVisit::BackOut && (m_uDifficultyVisits == 0 || m_uStep > 0))
			{
				// Noted before Escape is struck: the chapter screen comes back with its step at 0
				// again, and only m_bChaptersBackedOut tells it that this is the return and not
				// the first opening.
				m_uDifficultyVisits = 1;
				m_bChaptersBackedOut = true;
				_Script(frame, "B");
			}
			else
				_Script(frame, m_bCustomChain ? "DV" : "V");
		}

		// Where the road stands in the main menu, across its visits. A case usually checks what
		// the previous one set off, then strikes the next key and moves on. ChaptersTwice and
		// QuestionYes are left by _ActInPlay, not by the menu.
		enum class oEMenu
		{
			Fresh,
			BuildLabelShown,
			BuildLabelHidden,
			BadStream,
			ToSettings,
			BackFromSettings,
			ChaptersOnce,
			ChaptersTwice,
			AfterPlay,
			QuestionNo,
			QuestionYes,
			AfterNewGame,
			AfterContinue,
			Done,
		};
		// Which of the two chapter visits is on; it is set before the screen is pushed, and the
		// chapter and difficulty screens choose their script by it.
		enum class oEChapterVisit
		{
			None,
			BackOut,
			Five,
		};

		// A key that opens a screen: nothing more until the top changes.
		void _Open(unsigned frame)
		{
			_Key(frame + 1, 'V');
			m_bWaitTop = true;
		}

		void _ActInMenu(oCK7MainMenuGs& menu, unsigned frame)
		{
			if (m_bWaitTop)
				return;
			switch (m_eMenu)
			{
			case oEMenu::Fresh:
				if (m_uStep == 0)
				{
					_CheckFresh(menu);
					_Capture(frame + c_uTitleSettle, "TitleMenuNoSave");
					m_uStep = 1;
				}
				else
				{
					// C held, V struck.
					_Press(frame + 1, SDL_SCANCODE_C, SDLK_c, 12);
					_Press(frame + 4, SDL_SCANCODE_V, SDLK_v);
					m_eMenu = oEMenu::BuildLabelShown;
				}
				break;
			case oEMenu::BuildLabelShown:
				oTitleCheck(menu.GetBuildLabel() && menu.GetBuildLabel()->IsVisible(), "C held and V struck show the build label");
				_Press(frame + 1, SDL_SCANCODE_C, SDLK_c, 12);
				_Press(frame + 4, SDL_SCANCODE_V, SDLK_v);
				m_eMenu = oEMenu::BuildLabelHidden;
				break;
			case oEMenu::BuildLabelHidden:
				oTitleCheck(menu.GetBuildLabel() && !menu.GetBuildLabel()->IsVisible(), "again: the build label hidden");
				// A stream outside the resource root starts nothing: the
				// menu comes back from under the loading screen.
				menu.ValidChapterSelection(oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("../../Outside.ob")));
				// The step is not reset, as the top may not change here; the next case depends on
				// m_eMenu alone.
				m_eMenu = oEMenu::BadStream;
				break;
			case oEMenu::BadStream:
				// Leaves the case without moving on, so the test is repeated on later frames until
				// nothing is loading, open or about to open. Only then are the menu and its mark
				// looked at.
				if (menu.GrabLoadingScreen().IsActive() || menu.GetChildState() || menu.GetPendingChildState())
					break;
				oTitleCheck(menu.GetWindowDesc() && menu.GetWindowDesc()->IsVisible(), "nothing to start: the menu shown again");
				oTitleCheckMark(menu, oCK7MainMenuGs::NewEntry, "nothing to start");
				_Key(frame + 1, 'D');
				m_eMenu = oEMenu::ToSettings;
				break;
			case oEMenu::ToSettings:
				oTitleCheckMark(menu, oCK7MainMenuGs::SettingsEntry, "one Down from New, Chapters skipped");
				_Open(frame);
				m_eMenu = oEMenu::BackFromSettings;
				break;
			case oEMenu::BackFromSettings:
				oTitleCheckMark(menu, oCK7MainMenuGs::SettingsEntry, "back from the options screen");
				oTitleCheck(menu.GetWindowDesc() && menu.GetWindowDesc()->IsVisible(), "the menu shown again");
				m_eChapterVisit = oEChapterVisit::BackOut;
				// Pushed from here because the Chapters entry cannot be reached with the keys, as
				// _CheckFresh makes sure.
				menu.PushChildState(*oNew<oCK7ChapterSelectMenuGs>());
				m_bWaitTop = true;
				m_eMenu = oEMenu::ChaptersOnce;
				break;
			case oEMenu::ChaptersOnce:
				oTitleCheck(!menu.GrabLoadingScreen().IsActive() && menu.GetChildState() == nullptr, "backing out of the chapters loads nothing");
				_PushFiveChapters(menu);
				m_bWaitTop = true;
				m_eMenu = oEMenu::ChaptersTwice;
				break;
			// Nothing to strike: between the lobby and play the menu is on top again, as the
			// expected trace shows, and a key now would disturb the start. _ActInPlay sets
			// AfterPlay once the level runs.
			case oEMenu::ChaptersTwice:
				break;
			case oEMenu::AfterPlay:
				if (m_uStep == 0)
				{
					oTitleCheck(menu.HasSave(), "play saved");
					oTitleCheck(m_bBackLoadingSeen, "back from play behind the back loading screen");
					oTitleCheckMark(menu, oCK7MainMenuGs::ContinueEntry, "back from play with a save");
					oTitleCheck(menu.GetButton(oCK7MainMenuGs::ContinueEntry) &&
									menu.GetButton(oCK7MainMenuGs::ContinueEntry)->GetButtonState() != oSUIGameButtonState::Disabled,
						"Continue enabled with a save");
					_Capture(frame + c_uTitleSettle, "TitleMenuSave");
					m_uStep = 1;
				}
				else
				{
					_Key(frame + 1, 'D');
					m_eMenu = oEMenu::QuestionNo;
					// The menu stays on top through this Down, so Frame does not reset the step.
					// Left at 1, the next case would skip its only branch and the road would stand
					// still.
					m_uStep = 0;
				}
				break;
			// Runs twice. With no question asked yet it opens the first and stays in this state;
			// after No it finds the count at 1, checks that the mark has not moved, opens the
			// question again and turns on the custom chain for the screens behind Yes.
			case oEMenu::QuestionNo:
				if (m_uStep == 0)
				{
					oTitleCheckMark(menu, oCK7MainMenuGs::NewEntry, m_uQuestions == 0 ? "Down from Continue" : "No leaves the menu as it was");
					_Open(frame);
					if (m_uQuestions > 0)
						m_eMenu = oEMenu::QuestionYes, m_bCustomChain = true;
				}
				break;
			case oEMenu::QuestionYes:
				break;
			case oEMenu::AfterNewGame:
				oTitleCheckMark(menu, oCK7MainMenuGs::ContinueEntry, "back from the new game");
				_Open(frame);
				m_eMenu = oEMenu::AfterContinue;
				m_bContinued = true;
				// The lobby of Continue gets a plain Return again. With the chain still on, its
				// script would press Right first.
				m_bCustomChain = false;
				break;
			case oEMenu::AfterContinue:
				// The step counts the Downs: steps 0 to 3 strike one each, and step 4 checks that
				// the mark has reached Quit and opens it. The question that follows is left to the
				// quit answerer.
				if (m_uStep < 4)
					_Key(frame + 1, 'D'), ++m_uStep;
				else if (m_uStep == 4)
				{
					oTitleCheckMark(menu, oCK7MainMenuGs::QuitEntry, "four Downs from Continue");
					_Open(frame), ++m_uStep;
					m_eMenu = oEMenu::Done;
				}
				break;
			case oEMenu::Done:
				break;
			}
		}

		// Run once, on the first visit, before any key has been struck in the menu, so it sees the
		// entries as the menu set them up by itself.
		void _CheckFresh(oCK7MainMenuGs& menu)
		{
			oTitleCheck(!menu.HasSave(), "a fresh folder has no save");
			oCK7GameScene* scene = oTitleScene();
			oTitleCheck(scene && scene->GetPlayerProfile() && scene->GetPlayerProfile()->GetAchievementProgression().IsRegistered(),
				"the achievements registered with the platform while the menu is entered");
			oCUINavigable* continueFrame = menu.GetFrame(oCK7MainMenuGs::ContinueEntry);
			oCUIGameButton* continueButton = menu.GetButton(oCK7MainMenuGs::ContinueEntry);
			oTitleCheck(continueFrame && !continueFrame->IsNavEnabled(), "no save: Continue cannot be reached");
			oTitleCheck(continueButton && continueButton->GetButtonState() == oSUIGameButtonState::Disabled, "no save: Continue disabled");
			oTitleCheck(oTitleLabel(continueFrame) && oSameColour(oTitleLabel(continueFrame)->GetTextColor(), oK7Colors::Grey), "no save: Continue grey");
			oTitleCheckMark(menu, oCK7MainMenuGs::NewEntry, "no save");
			oCUINavigable* chapters = menu.GetFrame(oCK7MainMenuGs::ChaptersEntry);
			oTitleCheck(chapters && !chapters->IsNavEnabled(), "Chapters cannot be reached");
			oTitleCheck(oTitleLabel(chapters) && oSameColour(oTitleLabel(chapters)->GetTextColor(), oK7Colors::Grey), "Chapters grey");
			oCUINavigable* debug = menu.GetFrame(oCK7MainMenuGs::CheatSelectSaveEntry);
			oTitleCheck(debug && !debug->IsVisible() && !debug->IsNavEnabled(), "the debug entry never shown");
			oTitleCheck(menu.GetBuildLabel() && !menu.GetBuildLabel()->IsVisible(), "the build label hidden");
			// Walks the entry values from New to Quit, both included. Chapters is passed over: of
			// that entry only the reach and the colour are checked, above.
			for (unsigned i = oCK7MainMenuGs::NewEntry; i <= oCK7MainMenuGs::QuitEntry; ++i)
				if (i != oCK7MainMenuGs::ChaptersEntry)
					oTitleCheck(menu.GetFrame(oCK7MainMenuGs::EEntry(i)) && menu.GetFrame(oCK7MainMenuGs::EEntry(i))->IsVisible(),
						std::string(oCK7MainMenuGs::GetFrameId(oCK7MainMenuGs::EEntry(i))) + " shown");
		}

		// Five chapters: the shipped list's first for all but the third, which has no stream.
		void _PushFiveChapters(oCK7MainMenuGs& menu)
		{
			// Kept before the test's own list is registered, since afterwards this call would no
			// longer be a way back to the shipped one. _ActInPlay puts it back.
			m_pShipped = oCK7ChapterSelectMenuGs::GetChapterItemDescListGo();
			oTitleCheck(m_pShipped && m_pShipped->GetCount() == 2, "the front end's settings register two chapters");
			m_oFive.m_aoItems.Clear();
			for (unsigned i = 0; i < c_uTestChapters; ++i)
			{
				oCK7ChapterItemDesc& chapter = m_oFive.m_aoItems.Add();
				// Indices 0 and 1 take the shipped first level, 2 stays empty, 3 names a missing
				// level and 4 a path that climbs out of the root. The key table in _ActInChapters
				// relies on these places.
				if (i == 3)
					chapter.m_sLevelPath = oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Missing/Missing.level.ot"));
				else if (i == 4)
					chapter.m_sLevelPath = oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("../../Outside.level.ot"));
				else if (m_pShipped && m_pShipped->GetCount() > 0 && i != c_uNoStreamChapter)
					chapter.m_sLevelPath = m_pShipped->GetItemDesc(0).m_sLevelPath;
			}
			oCK7ChapterSelectMenuGs::RegisterChapterItemDescListGo(m_oFive);
			m_eChapterVisit = oEChapterVisit::Five;
			m_bCustomChain = false;
			menu.PushChildState(*oNew<oCK7ChapterSelectMenuGs>());
		}

		void _ActInChapters(oCK7ChapterSelectMenuGs& chapters, unsigned frame)
		{
			oCUIWindow* window = chapters.GetWindowDesc();
			oCUILabel* index = oK7FindWidget<oCUILabel>(window, "CHAPTER_INDEX");
			// Counts the panels whose "BG" child is visible. Together with the highlighted index,
			// a count of 1 proves that the old panel went dark as the new one lit up.
			auto lit = [&]() {
				unsigned count = 0;
				for (unsigned i = 0; i < chapters.GetPanelCount(); ++i)
					if (oCUIWindow* bg = chapters.GetPanel(i)->FindChildByIdentifierRec(oCTStrLiteral<char>("BG")); bg && bg->IsVisible())
						++count;
				return count;
			};
			// This visit has two halves with the difficulty screen between them. Steps 0 to 2
			// check the first chapter, move Right, take the picture and strike Return; step 3
			// waits. After Escape on the difficulty screen the step is 0 again with
			// m_bChaptersBackedOut set, which leads to the last branch and out to the menu.
			if (m_eChapterVisit == oEChapterVisit::BackOut)
			{
				if (m_uStep == 0 && !m_bChaptersBackedOut)
				{
					oTitleCheck(chapters.GetPanelCount() == 2, "a panel for each shipped chapter");
					oTitleCheck(chapters.GetHighlighted() == 0 && lit() == 1, "the first chapter lit alone");
					oTitleCheck(index && oTestStr(index->GetTitle()) == "- Chapter 1 -", "the first chapter's index");
					oCUILabel* title = oK7FindWidget<oCUILabel>(chapters.GetPanel(0), "TITLE");
					oTitleCheck(title && oTestStr(title->GetTitle()) == "1 - The North Road", "the first panel's title");
					_Key(frame + 1, 'R'), m_uStep = 1;
				}
				else if (m_uStep == 1)
				{
					oTitleCheck(chapters.GetHighlighted() == 1 && lit() == 1, "Right lights the second chapter alone");
					oTitleCheck(index && oTestStr(index->GetTitle()) == "- Chapter 2 -", "the second chapter's index");
					_Capture(frame + c_uTitleSettle, "ChapterSelect");
					m_uStep = 2;
				}
				else if (m_uStep == 2)
					_Key(frame + 1, 'V'), m_uStep = 3;
				else if (m_uStep == 0 && m_bChaptersBackedOut)
				{
					oTitleCheck(chapters.IsCancelled(), "backing out of the difficulty screen cancels the choice");
					oCGameStateStack* stack = chapters.GetStack();
					oIGameState* found = stack ? stack->FindTopMostOfKind(*oCTRegisterClass<oCK7MainMenuGs>::MetaClass()) : nullptr;
					oCK7MainMenuGs* menu = static_cast<oCK7MainMenuGs*>(found);
					oTitleCheck(menu && !menu->GrabLoadingScreen().IsActive(), "backing out loads nothing");
					_Key(frame + 1, 'B'), m_uStep = 4;
				}
				return;
			}
			if (m_eChapterVisit != oEChapterVisit::Five || m_bFiveChosen)
				return;
			if (m_uStep == 0)
			{
				oTitleCheck(chapters.GetPanelCount() == c_uTestChapters, "a panel for each of five chapters");
				// The panels fill two columns row by row, so up and down are two apart and left
				// and right one. Panel 3 is the right one of the second row: 1 above, 2 to its
				// left, and nothing below as there is no panel 5. Panel 4 stands alone in the
				// third row, with 2 above it.
				struct
				{
					unsigned m_uIndex;
					char const *m_szUp, *m_szDown, *m_szLeft, *m_szRight;
				} const rows[] = {
					{4, "CHAPTER_2_FRAME", "", "", ""},
					{3, "CHAPTER_1_FRAME", "", "CHAPTER_2_FRAME", ""},
					{0, "", "CHAPTER_2_FRAME", "", "CHAPTER_1_FRAME"},
				};
				for (auto const& row : rows)
				{
					oCUINavigable* panel = dynamic_cast<oCUINavigable*>(chapters.GetPanel(row.m_uIndex));
					std::string const what = "the neighbours of panel " + std::to_string(row.m_uIndex);
					oTitleCheck(panel && oTestStr(panel->GetIdentifier()) == "CHAPTER_" + std::to_string(row.m_uIndex) + "_FRAME", what + ": its name");
					oTitleCheck(panel && oTestStr(panel->GetUpNeighbourName()) == row.m_szUp && oTestStr(panel->GetDownNeighbourName()) == row.m_szDown &&
									oTestStr(panel->GetLeftNeighbourName()) == row.m_szLeft && oTestStr(panel->GetRightNeighbourName()) == row.m_szRight,
						what);
				}
				m_uFiveKey = 0;
				m_uStep = 1;
			}
			else if (m_uStep == 1)
			{
				// The keys in turn, each with the chapter highlighted after it;
				// Return on a chapter that cannot start pushes nothing.
				struct
				{
					char m_cKey;
					unsigned m_uAfter;
					char const* m_szWhy;
				} const keys[] = {
					{'D', 2, "Down from the first reaches the third"},
					{'V', 2, "the third has no stream: it cannot start"},
					{'R', 3, "Right to the fourth"},
					{'V', 3, "the fourth names a missing level: it cannot start"},
					{'L', 2, "Left back to the third"},
					{'D', 4, "Down to the fifth"},
					{'V', 4, "the fifth's stream is outside the resource root: it cannot start"},
					{'U', 2, "Up to the third"},
					{'U', 0, "Up to the first"},
					{'V', 0, "the first starts"},
				};
				// A key's result is checked on the following call, when it has been let go, hence
				// the row before the current one. For Return the highlight is not enough: no child
				// may be open or pending either.
				if (m_uFiveKey > 0)
				{
					auto const& last = keys[m_uFiveKey - 1];
					oTitleCheck(chapters.GetHighlighted() == last.m_uAfter, last.m_szWhy);
					if (last.m_cKey == 'V')
						oTitleCheck(chapters.GetChildState() == nullptr && chapters.GetPendingChildState() == nullptr, last.m_szWhy);
				}
				// True on the tenth key, the Return that starts the first chapter. Nothing is
				// struck after it and its own row is not checked here: that it worked shows in the
				// trace, where the difficulty screen follows.
				if (m_uFiveKey + 1 == std::size(keys))
					m_bFiveChosen = true;
				_Key(frame + 1, keys[m_uFiveKey++].m_cKey);
			}
		}

		// Acts once a visit. The three visits are told apart by m_bChapterPlayed and m_bContinued:
		// the chapter's level, the new game, then Continue. The first two also tell the menu
		// script where to resume; for the third the menu has already set AfterContinue.
		void _ActInPlay(oCK7PlayGs&, unsigned frame)
		{
			if (m_uStep != 0)
				return;
			m_uStep = 1;
			oCK7GameScene* scene = oTitleScene();
			if (!m_bChapterPlayed)
			{
				m_bChapterPlayed = true;
				// The list registered by the test leaves with its visit.
				if (m_pShipped)
					oCK7ChapterSelectMenuGs::RegisterChapterItemDescListGo(*m_pShipped);
				oTitleCheck(scene && !scene->GrabStreamer().GetMasterLevels().IsEmpty() &&
								scene->GrabStreamer().GetMasterLevels().GetLast() == c_rrK7FirstPlayLevel,
					"the chapter's level plays");
				m_eMenu = oEMenu::AfterPlay;
			}
			else if (!m_bContinued)
			{
				oTitleCheck(scene && scene->GetGameDifficulty() == oSK7GameDifficulty::Hard, "the new game keeps Hard");
				oTitleCheck(scene && scene->Get2PlayersMode(), "the new game keeps two players");
				// GetCostume is asked with false and with true, one for each of the two costumes;
				// both must be the value 1 that the "URUV" script chose.
				oTitleCheck(scene && scene->GetProgression().GetCostume(false) == oSK7PlayerCostume::EType(1) &&
								scene->GetProgression().GetCostume(true) == oSK7PlayerCostume::EType(1),
					"the new game keeps both costumes");
				m_eMenu = oEMenu::AfterNewGame;
			}
			else
				oTitleCheck(scene && scene->GetCurrentCheckpoint() != nullptr, "Continue reaches the saved checkpoint");
			// Play runs on for 60 frames before Escape opens the pause menu, from which the quit
			// answerer finds the way back to the main menu.
			_Press(frame + 60, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
		}

		oCGameHarness& m_rHarness;
		oCGameHarnessKeys m_oKeys;
		oCQuitAnswerer m_oQuit;
		// Only compared with the current top, never followed, so it does no harm that the state it
		// points to may be gone by then.
		oIGameState* m_pTop = nullptr;
		unsigned m_uTopFrame = 0;
		// Steps within the current visit, shared by all the screens' scripts; Frame sets it to 0
		// when the top changes.
		unsigned m_uStep = 0;
		unsigned m_uQuestions = 0;
		unsigned m_uDifficultyVisits = 0;
		oEMenu m_eMenu = oEMenu::Fresh;
		oEChapterVisit m_eChapterVisit = oEChapterVisit::None;
		bool m_bChaptersBackedOut = false;
		bool m_bWaitTop = false;
		bool m_bBackLoadingSeen = false;
		bool m_bFiveChosen = false;
		unsigned m_uFiveKey = 0;
		bool m_bCustomChain = false;
		bool m_bChapterPlayed = false;
		bool m_bContinued = false;
		// Registered by reference with the chapter screen, so it has to live as long as it is
		// registered; as a member it outlasts the whole visit.
		oCK7ChapterItemDescListGo m_oFive;
		oCK7ChapterItemDescListGo const* m_pShipped = nullptr;
		std::string m_sCapture;
	};
} // namespace

// The game at the harness's display size.
oROAD_TEST_GAME(oCTitleRoadGame, 0x7E5A0E20, 1280, 720)

namespace
{
	// One full run of the game, then the comparisons. The trace is compared first, as a road that
	// left its path also explains missing pictures and failed checks.
	void TitleRoadRun()
	{
		s_oTitle = oSTitleSeen();
		oCGameHarness harness(oCGameHarness::MakeRoot("TitleRoad"), oCTitleRoadGame::c_uClassId, oCK7RootGs::c_uClassId);
		// Declared after the harness, which it refers to, and captured by reference in the frame
		// hook below, so both must stay alive until Run has returned.
		oCTitlePlayer player(harness);
		harness.m_asSwitches.push_back("-loc=EN");
		harness.m_oDraftSize = oCUInt2(320, 180);
		harness.m_oBeforeSwap = [&](unsigned frame) { player.Frame(frame); };
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_FALSE(s_oTitle.m_bLimitHit) << "the road did not end by itself";
		// The "main menu" between a "lobby" and "play" is the menu back on top while the level
		// starts. The first "play" comes from the chapter, the second from New game and the third
		// from Continue.
		std::vector<std::string> const expected = {"main menu", "options", "main menu", "chapters", "difficulty", "chapters", "main menu",
			"chapters", "difficulty", "costumes", "lobby", "main menu", "play", "pause menu", "pause quit question", "main menu", "new game question", "main menu",
			"new game question", "difficulty", "costumes", "lobby", "main menu", "play", "pause menu", "pause quit question", "main menu", "lobby", "main menu",
			"play", "pause menu", "pause quit question", "main menu", "quit question"};
		EXPECT_EQ(s_oTitle.m_asTrace, expected);
		EXPECT_EQ(s_oTitle.m_asChecks, std::vector<std::string>()) << "checks that failed on the way";
		EXPECT_EQ(s_oTitle.m_uGlErrors, 0u);
		for (char const* name : {"TitleMenuNoSave", "ChapterSelect", "TitleMenuSave"})
		{
			auto const found = s_oTitle.m_aFrames.find(name);
			// A picture that was never taken ends the function here, before the iterator is used;
			// the width is checked too before the pixels are compared.
			ASSERT_NE(found, s_oTitle.m_aFrames.end()) << name << " read back";
			ASSERT_EQ(s_oTitle.m_uWidth, 1280u);
			EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/" + name + ".png", found->second, s_oTitle.m_uWidth,
				s_oTitle.m_uHeight, 3, 0.005))
				<< name;
		}
	}
} // namespace

// The comparisons sit in TitleRoadRun and not here, so s_oTitle is read by the same isolated run
// that filled it.
TEST(TitleRoad, TheTitleScreenItsEntriesAndTheChapters) { oGAME_HARNESS_ISOLATED(TitleRoadRun); }
