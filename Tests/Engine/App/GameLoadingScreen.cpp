// The loading screen's timing on an injected clock: when a load starts after
// the fade-in, how long a synchronous load keeps the screen up, the
// show-loading-progress setting, and the window it builds from a level.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "Engine/App/oGameLoadingScreen.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Render/2d/o2dDrawer.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Module/oRenderWindow.h"
#include "Support/TestRenderWindow.h"
#include "Resource/oResourceRef.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	// Drives a loading screen by hand: StartLoading arms it, Update passes it frame times, and its
	// two callbacks come back to the fixture, which counts them. The start callback stands for the
	// load itself and moves the fake clock on, so a test decides how long a load takes without
	// waiting. A synchronous load starts and ends inside one update, while an asynchronous one
	// stays active until OnAsyncLoadFinished. The later tests add a desktop to check the window
	// and the drawing during a load.
	class GameLoadingScreen : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Reading the clock costs no time, so the sleeps come out as exact numbers.
			m_oClock.m_iReadCost = 0;
			m_oScreen.SetClock(&m_oClock);
			m_oScreen.m_oLoadingStarted = oCTCall1<oSTime const&>(this, &GameLoadingScreen::_Load);
			m_oScreen.m_oLoadingEnded = oCTCall1<oSTime const&>(this, &GameLoadingScreen::_Ended);
		}
		// Runs inside UpdateLoadProgress. Moving the clock here makes the load appear to take
		// m_iLoadTime microseconds.
		void _Load(oSTime const&)
		{
			++m_uStarts;
			m_oClock.m_iNow += m_iLoadTime;
		}
		void _Ended(oSTime const&) { ++m_uEnds; }
		// Returns true for an update that called the start callback, false while the screen is
		// still waiting or is inactive.
		bool Update(float dt)
		{
			oSTime time;
			time.m_fDelta = dt;
			return m_oScreen.UpdateLoadProgress(time);
		}

		// Declared before the screen, which keeps a pointer to it, and therefore destroyed after
		// it.
		oCTestEngineClock m_oClock;
		oCGameLoadingScreen m_oScreen;
		long long m_iLoadTime = 0;
		unsigned m_uStarts = 0;
		unsigned m_uEnds = 0;
	};
} // namespace

TEST_F(GameLoadingScreen, SynchronousLoadStaysUpForTheMinimum)
{
	struct
	{
		// Times in microseconds. The sleep is what the load leaves of the minimum: 500000 - 200000
		// = 300000.
		long long m_iLoad, m_iSleep;
		char const* m_szWhy;
	} const rows[] = {
		{200000, 300000, "a short load sleeps for the rest of 0.5 s"},
		{2000000, 0, "a long load ends at once"},
		{500000, 0, "exactly the minimum: no sleep"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_oClock.m_aiSleeps.clear();
		m_uStarts = m_uEnds = 0;
		m_iLoadTime = row.m_iLoad;
		m_oScreen.StartLoading(0.f, false);
		EXPECT_TRUE(oCRenderSettings::Get().m_bShowLoadingProgress);
		// The display time is 0.1 s without a fade-in, so this first update starts the load,
		// sleeps if needed and ends it before returning.
		EXPECT_TRUE(Update(0.2f));
		// A row without a sleep expects an empty list: the clock must not be asked to sleep at
		// all, not even for 0.
		EXPECT_EQ(m_oClock.m_aiSleeps, row.m_iSleep ? std::vector<long long>{row.m_iSleep} : std::vector<long long>{});
		EXPECT_EQ(m_uStarts, 1u);
		EXPECT_EQ(m_uEnds, 1u);
		EXPECT_FALSE(m_oScreen.IsActive());
		EXPECT_FALSE(oCRenderSettings::Get().m_bShowLoadingProgress) << "cleared on every end";
		EXPECT_FALSE(Update(0.2f)) << "inactive";
	}
}

TEST_F(GameLoadingScreen, LoadStartsWhenElapsedPlusDeltaPassesTheDisplayTime)
{
	struct
	{
		float m_fFadeIn, m_fDelta;
		// The elapsed time already includes the current update's delta when the delta is added
		// once more. With 0.04 the first update compares 0.08 with 0.1, the second 0.12.
		unsigned m_uStartUpdate; // the first update that starts the load
	} const rows[] = {
		{0.f, 0.04f, 2},   // 0.04 + 0.04 is not past 0.1; 0.08 + 0.04 is
		{0.f, 0.2f, 1},    // the first update already passes 0.1
		{0.5f, 0.125f, 4}, // 0.375 + 0.125 is not past 0.6; 0.5 + 0.125 is
		{0.5f, 0.25f, 2},  // 0.5 + 0.25 passes 0.6
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(testing::Message() << row.m_fFadeIn << " / " << row.m_fDelta);
		m_uStarts = 0;
		m_oScreen.StartLoading(row.m_fFadeIn, true);
		EXPECT_NEAR(m_oScreen.GetDisplayTime(), row.m_fFadeIn + 0.1f, 1e-6f);
		unsigned update = 1;
		// The bound of 10 ends the loop if the load never starts, and the comparison below then
		// fails.
		while (!Update(row.m_fDelta) && update < 10)
			++update;
		EXPECT_EQ(update, row.m_uStartUpdate);
		EXPECT_TRUE(m_oScreen.IsStarted());
		EXPECT_TRUE(Update(row.m_fDelta)) << "asynchronous: started again until the end";
		// The start callback runs again on each update of an asynchronous load, so it has to bear
		// repeated calls.
		EXPECT_EQ(m_uStarts, 2u);
		m_oScreen.OnAsyncLoadFinished();
		EXPECT_FALSE(m_oScreen.IsActive());
		EXPECT_FALSE(m_oScreen.IsStarted());
	}
	EXPECT_TRUE(m_oClock.m_aiSleeps.empty()) << "asynchronous loads never sleep";
}

TEST_F(GameLoadingScreen, WindowFromALevel)
{
	oCUIWindowMgr mgr;
	oCUIDesktop* desktop = mgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
	desktop->SetSize(1280, 720, true);
	// A level that does not build leaves an empty hidden window, no label.
	EXPECT_FALSE(m_oScreen.Init(*desktop, oCResourceRef("Game", "Menus/Missing.level.ot")));
	ASSERT_NE(m_oScreen.GetWindow(), nullptr);
	EXPECT_EQ(m_oScreen.GetWindow()->GetParent(), desktop);
	EXPECT_EQ(m_oScreen.GetWindow()->GetRect(), oCIntRect(0, 0, 1280, 720));
	EXPECT_FALSE(m_oScreen.GetWindow()->IsVisible());
	EXPECT_EQ(m_oScreen.GetProgressLabel(), nullptr);
	// Added after the loading window and so in front of it, which gives StartLoading something to
	// overtake.
	oCUIWindow* other = desktop->AddWindow();
	m_oScreen.StartLoading(0.f, true);
	EXPECT_TRUE(m_oScreen.GetWindow()->IsVisible());
	EXPECT_EQ(desktop->GetChildren().GetLast(), m_oScreen.GetWindow()) << "in front of the others";
	(void)other;
	// Drops the window and ends any load in progress; the screen can be started again afterwards.
	m_oScreen.Destroy();
	EXPECT_EQ(m_oScreen.GetWindow(), nullptr);
	EXPECT_FALSE(m_oScreen.IsActive());
	m_oScreen.StartLoading(0.f, false);
	EXPECT_TRUE(Update(0.2f)) << "without a window only the timing runs";
}

TEST_F(GameLoadingScreen, ProgressCallbacksDrawOnlyWhileActiveAndSkipTheFirstAfterAnEnd)
{
	oCUIWindowMgr mgr;
	oCUIDesktop* desktop = mgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
	desktop->SetSize(1280, 720, true);
	m_oScreen.Init(*desktop);
	oCTestRenderWindow render(1280, 720);
	oC2dDrawer drawer;
	std::vector<float> advanced;
	// Records the delta of each desktop update, which shows how far the widgets were moved even
	// when nothing was drawn.
	struct oCListener
	{
		std::vector<float>* m_pOut;
		void Update(oSTime const& time) { m_pOut->push_back(time.m_fDelta); }
	} listener{&advanced};
	desktop->GrabUpdateSignal().Add(&listener, &oCListener::Update);
	// The elapsed time is in microseconds, so 60000 reaches the widgets as 0.06 s.
	auto progress = [&](long long elapsed) {
		oCRenderWindowProgress record{render, drawer, 0.f, 1.f, 0, elapsed};
		m_oScreen.OnDisplayProgress(record);
	};

	progress(60000);
	EXPECT_EQ(m_oScreen.GetDrawCount(), 0u) << "before a start: nothing";
	EXPECT_TRUE(advanced.empty());

	m_oScreen.StartLoading(0.f, true);
	progress(60000);
	EXPECT_EQ(m_oScreen.GetDrawCount(), 1u) << "the first load draws at once";
	// The limit keeps a long gap between two callbacks from making animations jump.
	progress(2000000);
	EXPECT_EQ(m_oScreen.GetDrawCount(), 2u);
	ASSERT_EQ(advanced.size(), 2u);
	EXPECT_NEAR(advanced[0], 0.06f, 1e-6f);
	EXPECT_NEAR(advanced[1], 0.1f, 1e-6f) << "a 2 s gap advances the widgets by 0.1 s";
	EXPECT_FLOAT_EQ(m_oScreen.GetWindow()->GetAlpha(), 1.f);

	m_oScreen.OnAsyncLoadFinished();
	progress(60000);
	EXPECT_EQ(m_oScreen.GetDrawCount(), 2u) << "after the end nothing draws";
	EXPECT_EQ(advanced.size(), 2u);

	advanced.clear();
	m_oScreen.StartLoading(0.f, true);
	// Unlike the very first load, a load after an end skips one drawing; the draw count stays at 2
	// and rises with the next call.
	progress(50000);
	EXPECT_EQ(m_oScreen.GetDrawCount(), 2u) << "the next load's first call shows nothing";
	ASSERT_EQ(advanced.size(), 1u) << "but moves the widgets";
	EXPECT_NEAR(advanced[0], 0.05f, 1e-6f);
	progress(50000);
	EXPECT_EQ(m_oScreen.GetDrawCount(), 3u);
	// The listener is destroyed before the desktop, so it has to leave the signal first.
	desktop->GrabUpdateSignal().Remove(&listener, &oCListener::Update);
}
