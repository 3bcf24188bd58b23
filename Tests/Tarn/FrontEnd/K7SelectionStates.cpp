// The selection screens' base state and widgets, and the loading screen's
// timelines, on windows built in code (no screen level) and an injected
// clock: the result call in one table (once, at the right moment, popping
// only its own state), the background left as the screen made it without a
// root state, the title frame grown with its label, the select prompt kept
// at its prompt's right edge; the loading screen's start delay, black
// switch, 0.5 s hold of a synchronous load, gauge flag and the fade-out
// held while the scene is paused for lost focus.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/App/oGameInputDisplay.h"
#include "Engine/App/oIEngine.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Kernel/Containers/oAlloc.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7StateMenu.h"
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"
#include "Tarn/FrontEnd/oK7LoadingScreen.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	// An empty state that stands below and above the menu, so the table can tell a pop asked of
	// the menu from one asked of a neighbour.
	class oCPlainTestGs : public oIGameState
	{
	};

	class oCTestMenuGs : public oCK7StateMenu
	{
	};

	// Keeps each answer in call order rather than the latest one, so comparing the whole vector
	// catches a second call as well as a wrong value.
	struct oSMenuResults
	{
		std::vector<bool> m_ab;
		void Result(bool ok) { m_ab.push_back(ok); }
	};

	// Builds a window without a level file. The identifier matters because the code under test
	// looks its widgets up by name, so it must be set before SetUp or OnEnter runs. The height is
	// 40 in each case and the test never deletes the result, which is a child of the parent from
	// here on.
	template <class T>
	T* oAddTestWindow(oCUIWindow& parent, char const* id, int x, int width)
	{
		T* window = oNew<T>();
		parent.AddChild(*window);
		window->SetIdentifier(oCTStr<char>(id));
		window->SetPosition(x, 0);
		window->SetSize(width, 40, true);
		return window;
	}

	// A clock the test moves: sleeps advance it.
	class oCLoadingTestClock : public oIEngineClock
	{
	public:
		long long GetUpTime() override { return m_iNow; }
		// A zero or negative sleep leaves the time alone, so the clock never runs backwards.
		// Waiting code finishes without real time passing.
		void Sleep(long long microseconds) override { m_iNow += microseconds > 0 ? microseconds : 0; }
		long long m_iNow = 1000000;
	};

	// The root state the lost-focus test pushes; with it on the stack GrabGameScene gives the
	// scene whose pause holds the fade.
	class oCLoadingRootGs : public oCK7RootGs
	{
	public:
		oCLoadingRootGs() : oCK7RootGs(false) {}
	};
} // namespace

TEST(K7StateMenu, TheResultCallRunsOnceAndPopsOnlyItsState)
{
	struct
	{
		bool m_bImmediately;
		char const* m_szActions; // T SetResult(true), F SetResult(false)
		std::vector<bool> m_abBeforeExit, m_abAfterExit;
		bool m_bPopAsked;
		char const* m_szWhy;
	} const rows[] = {
		{true, "TT", {true}, {true}, false, "immediately: the first true answers, the second is ignored, the exit adds nothing"},
		{false, "", {}, {false}, false, "back without a result: false at the exit"},
		{false, "T", {}, {true}, true, "true asks this state to pop and answers at its exit"},
		{false, "FT", {}, {true}, true, "the last recorded result is the answer"},
		{true, "TF", {true}, {true}, false, "a false after the answer changes nothing"},
	};
	for (auto const& row : rows)
	{
		// A new game, recorder and stack for each row, so no result or pop request carries over
		// from the row before.
		oCK7Game game;
		oSTime time;
		oSMenuResults results;
		oCPlainTestGs* bottom = oNew<oCPlainTestGs>();
		ASSERT_TRUE(game.GetStateStack().Push(time, *bottom));
		oCTestMenuGs* menu = oNew<oCTestMenuGs>();
		// The mode and the call are set before the push, so both are in place when the state is
		// entered.
		menu->m_bCallResultImmediately = row.m_bImmediately;
		menu->m_oResultCall = oCK7StateMenu::oTResultCall(&results, &oSMenuResults::Result);
		ASSERT_TRUE(game.GetStateStack().Push(time, *menu));
		oCPlainTestGs* child = oNew<oCPlainTestGs>();
		ASSERT_TRUE(game.GetStateStack().Push(time, *child));
		// Each letter is one SetResult call. "FT" records false, then true; with m_bImmediately
		// off nothing is reported yet, and the exit below gives the single answer true.
		for (char const* action = row.m_szActions; *action; ++action)
			menu->SetResult(*action == 'T');
		EXPECT_EQ(results.m_ab, row.m_abBeforeExit) << row.m_szWhy;
		EXPECT_EQ(menu->AskedForPop(), row.m_bPopAsked) << row.m_szWhy;
		EXPECT_FALSE(child->AskedForPop()) << row.m_szWhy << ": the child it pushed is not asked";
		// The first Pop removes the child and the second the menu, whose exit delivers an answer
		// still pending. The bottom state stays until PopAll, so the exit is seen apart from the
		// clearing of the stack.
		game.GetStateStack().Pop(time);
		game.GetStateStack().Pop(time);
		EXPECT_EQ(results.m_ab, row.m_abAfterExit) << row.m_szWhy;
		game.GetStateStack().PopAll(time);
	}
}

TEST(K7StateMenu, WithoutARootStateTheBackgroundStaysAsTheScreenMadeIt)
{
	struct
	{
		bool m_bInGame, m_bFadeInBlack;
		float m_fBlackAlpha;
		char const* m_szWhy;
	} const rows[] = {
		{true, false, 1.f, "the in-game background asked, no root state: untouched"},
		{false, false, 1.f, "no in-game background, no fade: untouched"},
		{false, true, 0.f, "the black layer fades in from nothing"},
	};
	for (auto const& row : rows)
	{
		oCUIWindowMgr mgr;
		oCUIDesktop* desktop = mgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
		oCTestMenuGs* menu = oNew<oCTestMenuGs>();
		menu->m_bUseInGameBackground = row.m_bInGame;
		menu->m_bFadeInBlackLayer = row.m_bFadeInBlack;
		::testing::internal::CaptureStderr();
		// The window comes back non-null although the test supplies no level for it, and its two
		// pictures are added by hand below. The stderr text of this call is captured to keep it
		// out of the test output.
		oC2dWindowDescWindow* window = menu->CreateWindowDesc(oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/None.level.ot")), desktop);
		::testing::internal::GetCapturedStderr();
		ASSERT_NE(window, nullptr);
		// OnEnter works on the pictures named MAIN_BG and BLACK, so both must hang under the
		// window before it is called.
		oCUIPicture* background = oAddTestWindow<oCUIPicture>(*window, "MAIN_BG", 0, 100);
		oCUIPicture* black = oAddTestWindow<oCUIPicture>(*window, "BLACK", 0, 100);
		black->SetFadeTime(0.5f);
		// Red is a marker: if OnEnter recoloured the background in any row, the colour check below
		// would fail.
		background->SetColor(oColors::Red);
		oSTime time;
		menu->OnEnter(time);
		EXPECT_TRUE(black->IsVisible()) << row.m_szWhy;
		// Alpha 1 means the layer was left alone. With the fade flag it starts at 0 and stays
		// visible, since an invisible layer could not fade in.
		EXPECT_FLOAT_EQ(black->GetAlpha(), row.m_fBlackAlpha) << row.m_szWhy;
		EXPECT_EQ(background->GetTexture().Get(), nullptr) << row.m_szWhy;
		EXPECT_EQ(background->GetColor(), oColors::Red) << row.m_szWhy;
		EXPECT_FALSE(menu->GetResult());
		// The menu was never pushed on a stack, so the test plays the stack's part: it enters,
		// exits and deletes the state itself.
		menu->OnExit(time);
		oDelete(menu);
	}
}

TEST(K7MenuWidgets, TheTitleGrowsWithItsTextAndThePromptEndsAtItsEdge)
{
	oCUIWindowMgr mgr;
	oCUIDesktop* desktop = mgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
	oCUIWindow* screen = oAddTestWindow<oCUIWindow>(*desktop, "SCREEN", 0, 1280);
	oCUIWindow* frame = oAddTestWindow<oCUIWindow>(*screen, "TITLE_FRAME", 0, 400);
	oCUILabel* label = oAddTestWindow<oCUILabel>(*frame, "LABEL", 40, 200);
	oCUISplitPicture* background = oAddTestWindow<oCUISplitPicture>(*frame, "BG", 0, 400);
	oCUISplitPicture* shadow = oAddTestWindow<oCUISplitPicture>(*frame, "BG_SHADOW", 0, 400);
	// What a label adds around its text. The width checks below are the text's need plus these
	// margins, for the prompt's label too.
	int const margins = label->GetClientMargin().m_iLeft + label->GetClientMargin().m_iRight;

	// Each text is one language's: the label's need, then the frame's width.
	int lastFrame = 0, lastLabel = 0;
	// The need grows, then shrinks below its start, on the same windows. The frame must change by
	// +120 and then by -170, so a frame that only ever grows would fail on the third pass.
	for (int need : {200, 320, 150})
	{
		// Sets the size the text asks for directly, so the expected widths do not hang on a font
		// or a language.
		label->SetMinInternalClientSize(oCInt2(need, 20));
		// The title object is new in each pass while the windows keep the widths of the pass
		// before, so SetUp has to cope with a frame that was already resized.
		oCK7MenuTitle title;
		title.SetUp(*screen, false);
		// 1280 is the screen's width, so the label moves from its designed 40 to 64.
		EXPECT_EQ(label->GetPosition().m_iX, 1280 / 20) << need << ": a twentieth of the parent's width";
		EXPECT_EQ(label->GetWidth(), need + margins) << need;
		// The first pass has no earlier widths to compare with; zero marks that.
		if (lastFrame != 0)
		{
			EXPECT_EQ(frame->GetWidth() - lastFrame, label->GetWidth() - lastLabel) << need << ": the frame follows the text";
		}
		EXPECT_EQ(background->GetWidth(), frame->GetWidth()) << need;
		EXPECT_EQ(shadow->GetWidth(), frame->GetWidth()) << need;
		EXPECT_FLOAT_EQ(frame->GetFadeTime(), oCK7MenuTitle::c_fFadeTime);
		lastFrame = frame->GetWidth(), lastLabel = label->GetWidth();
	}

	// The select prompt: its text ends at the prompt's right edge, the icon at its designed distance.
	oCUIWindow* select = oAddTestWindow<oCUIWindow>(*screen, "SELECT_INPUT", 900, 300);
	oCUIGameInputDisplay* icon = oAddTestWindow<oCUIGameInputDisplay>(*select, "INPUT", 100, 40);
	oCUILabel* text = oAddTestWindow<oCUILabel>(*select, "LABEL", 150, 100);
	oCK7BottomNavigateInputs bottom;
	// The need is set before SetUp, because SetUp already places the text and the icon from it.
	text->SetMinInternalClientSize(oCInt2(80, 20));
	bottom.SetUp(*screen);
	// The designed distance, 150 - 100 = 50. It has to be taken before the label is moved, or the
	// icon would be placed from a shifted position.
	EXPECT_EQ(bottom.m_iLabelToInputOffset, 50);
	int const shortX = text->GetPosition().m_iX;
	// The label's x is relative to the prompt, which is 300 wide, so shortX is 220 less the
	// margins.
	EXPECT_EQ(shortX + 80 + margins, 300) << "the text ends at the prompt's edge";
	EXPECT_EQ(icon->GetPosition().m_iX, shortX - 50);
	text->SetMinInternalClientSize(oCInt2(140, 20));
	// The new size alone is not relied on to move anything: the placing step is called again. The
	// text needs 140 - 80 = 60 more, so it starts 60 further left, and the icon stays 50 before
	// it, at 110 from the old text start.
	bottom._ReplaceSelectInput();
	EXPECT_EQ(text->GetPosition().m_iX, shortX - 60) << "a longer text moves left";
	EXPECT_EQ(icon->GetPosition().m_iX, shortX - 110) << "and its icon with it";
	EXPECT_EQ(bottom.m_pBack, nullptr) << "no back prompt on this screen: skipped";
	bottom.SetSelectBtnVisible(false);
	EXPECT_FALSE(select->IsVisible());

	// The category arrows: one side each.
	oCK7CategoriesNavigateInputs arrows;
	// The two prompts are assigned by hand; no SetUp runs for the arrows here.
	arrows.m_pLeft = oAddTestWindow<oCUIGameInputDisplay>(*screen, "LEFT_INPUT", 0, 40);
	arrows.m_pRight = oAddTestWindow<oCUIGameInputDisplay>(*screen, "RIGHT_INPUT", 0, 40);
	// Red is neither of the two colours the call sets, so a side still red was not touched.
	arrows.m_pLeft->SetTextColor(oColors::Red), arrows.m_pRight->SetTextColor(oColors::Red);
	// The first argument picks the side, true for left; the second says whether it can navigate,
	// white for yes and grey for no.
	arrows.SetCanNavigate(true, false);
	EXPECT_EQ(arrows.m_pLeft->GetTextColor(), oK7Colors::Grey) << "true, false greys the left prompt";
	EXPECT_EQ(arrows.m_pRight->GetTextColor(), oColors::Red) << "and leaves the right one";
	arrows.SetCanNavigate(false, true);
	EXPECT_EQ(arrows.m_pRight->GetTextColor(), oK7Colors::White) << "false, true whitens the right prompt";
	EXPECT_EQ(arrows.m_pLeft->GetTextColor(), oK7Colors::Grey) << "and leaves the left one";
}

class K7LoadingScreen : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_pDesktop = m_oUi._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
		// Both calls and the clock are bound before Init, so no start, end or sleep can miss the
		// fixture's counters.
		m_oScreen.m_oLoadingStarted = oCTCall1<oSTime const&>(this, &K7LoadingScreen::_Started);
		m_oScreen.m_oLoadingEnded = oCTCall1<oSTime const&>(this, &K7LoadingScreen::_Ended);
		m_oScreen.SetClock(&m_oClock);
		// No screen level here: the timers and the window alone.
		::testing::internal::CaptureStderr();
		m_oScreen.Init(*m_pDesktop, m_oGame);
		::testing::internal::GetCapturedStderr();
	}
	void TearDown() override
	{
		m_oScreen.Destroy();
		m_oGame.GetStateStack().PopAll(m_oTime);
		// The black switch is static and outlives this fixture; left on, it would turn the first
		// screen of the next test black.
		oCK7LoadingScreen::SetBlackLoadingScreen(false);
	}
	// One frame of the owner: the progress while active, else the fade.
	void Frame(float dt)
	{
		m_oTime.Increment(dt);
		// Activity is asked once a frame. The frame in which a load ends therefore does no fade
		// step; fading begins with the next one.
		if (m_oScreen.IsActive())
			m_oScreen.UpdateLoadProgress(m_oTime);
		else
			m_oScreen.UpdateFading(m_oTime);
	}
	void _Started(oSTime const&)
	{
		// Plays a synchronous load: the clock jumps by the load time inside the call. The start is
		// noted before the jump, so later differences include the load itself.
		++m_uStarts;
		m_iStartedAt = m_oClock.m_iNow;
		m_oClock.m_iNow += m_iLoadTime;
	}
	void _Ended(oSTime const&) { ++m_uEnds; }

	oCUIWindowMgr m_oUi;
	oCUIDesktop* m_pDesktop = nullptr;
	oCK7Game m_oGame;
	oCK7LoadingScreen m_oScreen;
	oCLoadingTestClock m_oClock;
	oSTime m_oTime;
	unsigned m_uStarts = 0, m_uEnds = 0;
	long long m_iStartedAt = 0;
	// In microseconds, like the clock. At 0 the load takes no time on the clock.
	long long m_iLoadTime = 0;
};

TEST_F(K7LoadingScreen, StartDelayBlackSwitchAndTheHoldOfASynchronousLoad)
{
	// Fade 0: shown at once, the load starts at the first update past 0.1 s.
	m_iLoadTime = 100000;
	// The last argument is false for a load done inside the start call, which the same update also
	// ends. With true the tests end it through OnAsyncLoadFinished.
	m_oScreen.StartLoading(0.f, nullptr, false);
	ASSERT_NE(m_oScreen.GetWindow(), nullptr);
	EXPECT_TRUE(m_oScreen.GetWindow()->IsVisible());
	EXPECT_FLOAT_EQ(m_oScreen.GetWindow()->GetAlpha(), 1.f) << "shown at once";
	// 0.04 + 0.04 = 0.08 s is still short of the delay; the third frame reaches 0.12 s and starts
	// the load.
	Frame(0.04f), Frame(0.04f);
	EXPECT_EQ(m_uStarts, 0u) << "not before 0.1 s";
	Frame(0.04f);
	EXPECT_EQ(m_uStarts, 1u) << "at the first update past 0.1 s";
	// A 0.1 s load, held to 0.5 s after it began, then ended in that update.
	EXPECT_NEAR(double(m_oClock.m_iNow - m_iStartedAt), 500000.0, 2000.0);
	// That one Frame call ran the start, the wait of the remaining 0.4 s on the injected clock,
	// and the end.
	EXPECT_EQ(m_uEnds, 1u);
	EXPECT_FALSE(m_oScreen.IsActive());

	// A load longer than the hold is not held further.
	m_iLoadTime = 700000;
	m_oScreen.StartLoading(0.f, nullptr, false);
	// Four frames make 0.16 s, enough to pass the start delay again; the third starts the load and
	// the fourth finds the screen inactive. An exact 700000 shows that no sleep was added.
	for (int i = 0; i < 4; ++i)
		Frame(0.04f);
	EXPECT_EQ(m_oClock.m_iNow - m_iStartedAt, 700000);

	// The black switch holds for one start, even with a fade time.
	oCK7LoadingScreen::SetBlackLoadingScreen(true);
	m_oScreen.StartLoading(0.5f, nullptr, true);
	EXPECT_TRUE(m_oScreen.HasBlackBackground());
	EXPECT_FLOAT_EQ(m_oScreen.GetWindow()->GetAlpha(), 1.f) << "a black screen comes at once";
	// StartLoading uses the switch up, so the next screen is ordinary again unless someone sets it
	// anew.
	EXPECT_FALSE(oCK7LoadingScreen::IsNextLoadingScreenBlack());
	// Ends this load before the next start. No frame runs between the two, so the alpha checked is
	// the one StartLoading itself sets.
	m_oScreen.OnAsyncLoadFinished();
	m_oScreen.StartLoading(0.5f, nullptr, true);
	EXPECT_FALSE(m_oScreen.HasBlackBackground()) << "the next start fades in again";
	EXPECT_FLOAT_EQ(m_oScreen.GetWindow()->GetAlpha(), 0.f);
	m_oScreen.OnAsyncLoadFinished();
}

TEST_F(K7LoadingScreen, StayingVisibleItWaitsWhileTheSceneIsPausedForLostFocus)
{
	oCLoadingRootGs* root = oNew<oCLoadingRootGs>();
	ASSERT_TRUE(m_oGame.GetStateStack().Push(m_oTime, *root));
	ASSERT_NE(m_oGame.GrabGameScene(), nullptr);
	m_oScreen.m_bStayVisibleAfterEnd = true;
	m_oScreen.StartLoading(0.f, nullptr, true);
	// 0.2 s is past the 0.1 s start delay, so the load has begun before it is reported finished.
	Frame(0.2f);
	m_oScreen.OnAsyncLoadFinished();
	oCUIWindow& window = *m_oScreen.GetWindow();
	EXPECT_TRUE(window.IsVisible()) << "shown again at the end";
	EXPECT_FLOAT_EQ(window.GetAlpha(), 1.f);
	// The first fading frame does not count, so a long frame at the end of a load cannot eat a
	// quarter of the fade.
	Frame(0.25f);
	EXPECT_FLOAT_EQ(window.GetAlpha(), 1.f) << "one fade step skipped";
	m_oGame.GrabGameScene()->LostFocusPause(true);
	// 2.5 s of frames, well over the one second of the fade, so any time that leaked through the
	// pause would show in the alpha.
	for (int i = 0; i < 10; ++i)
		Frame(0.25f);
	EXPECT_FLOAT_EQ(window.GetAlpha(), 1.f) << "held while paused for lost focus";
	EXPECT_TRUE(m_oScreen.IsFading());
	m_oGame.GrabGameScene()->LostFocusPause(false);
	// 1 - 0.25 = 0.75. Neither the skipped frame nor the 2.5 s of pause is counted against the
	// fade.
	Frame(0.25f);
	EXPECT_NEAR(window.GetAlpha(), 0.75f, 1e-5) << "then it fades on the frame time";
	// Three more quarters bring the counted time to one second; only then is the window hidden and
	// the fading over.
	for (int i = 0; i < 3; ++i)
		Frame(0.25f);
	EXPECT_FALSE(window.IsVisible()) << "gone after one second";
	EXPECT_FALSE(m_oScreen.IsFading());
}
