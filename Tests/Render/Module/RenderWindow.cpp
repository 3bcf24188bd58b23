// The render window seen without a graphics API: view coordinates, the
// parked mouse, focus signals, the loading-progress drawing with an injected
// clock, and the one window manager.

#include <gtest/gtest.h>

#include "Kernel/Platform/oPlatform.h"
#include "Render/2d/o2dDrawer.h"
#include "Render/Module/o3dRenderModule.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Module/oRenderWindow.h"
#include "Support/TestRenderWindow.h"

#include <string>
#include <vector>

namespace
{
	class oCProgressModule : public oI3dRenderModule
	{
	public:
		oCTStr<char> GetName() const override { return oCTStrLiteral<char>("Progress"); }
		void BeginRenderingUiOnView(oCUInt2 const& size) override
		{
			++m_iUiPasses;
			m_oUiSize = size;
		}
		int m_iUiPasses = 0;
		oCUInt2 m_oUiSize;
	};

	// The clock is injected as a plain function pointer, which cannot carry state, so the time
	// lives in a variable at namespace scope. It keeps its value from one test to the next until
	// ProgressAt sets it.
	long long s_iFakeNow = 0;
	long long FakeUpTime() { return s_iFakeNow; }

	struct oSProgressRecorder
	{
		void OnProgress(oCRenderWindowProgress& p)
		{
			// Times and elapsed values are kept for each signal, so the length of the lists also
			// tells how many drawings reached the subscriber.
			m_vTimes.push_back(p.m_iTime);
			m_vElapsed.push_back(p.m_iElapsed);
			m_fLastCurrent = p.m_fCurrent;
			m_fLastTotal = p.m_fTotal;
			// Compared while the signal runs, because the drawer is only reached through the
			// parameter. Plain means a scale of one and no offset.
			m_bDrawerIsPlain = p.m_rDrawer.GetScale() == 1.0f && p.m_rDrawer.GetOffset() == oCVec2(0.0f, 0.0f);
		}
		std::vector<long long> m_vTimes;
		std::vector<long long> m_vElapsed;
		float m_fLastCurrent = 0.0f;
		float m_fLastTotal = 0.0f;
		bool m_bDrawerIsPlain = false;
	};

	struct oSFocusRecorder
	{
		void OnGained(oIRenderWindow&) { m_sLog += "+"; }
		void OnLost(oIRenderWindow&) { m_sLog += "-"; }
		std::string m_sLog;
	};
}

TEST(RenderWindow, ScreenToViewCoordinates)
{
	oCTestRenderWindow window(800, 600);
	struct Row
	{
		oCVec2 pixel;
		oCVec2 view;
		char const* why;
	};
	// Both axes run from -1 to 1 and y is flipped. For pixel (200, 150) in 800 by 600, x is 200 /
	// 800 * 2 - 1 = -0.5 and y is 1 - 150 / 600 * 2 = 0.5.
	Row const rows[] = {
		{oCVec2(0, 0), oCVec2(-1, 1), "the top-left corner is up and left"},
		{oCVec2(800, 600), oCVec2(1, -1), "the pixel size maps to the bottom-right"},
		{oCVec2(400, 300), oCVec2(0, 0), "the centre"},
		{oCVec2(200, 150), oCVec2(-0.5f, 0.5f), "a quarter in"},
	};
	for (Row const& r : rows)
	{
		oCVec2 const v = window.GetScreenToViewCoords(r.pixel);
		EXPECT_FLOAT_EQ(v.m_fX, r.view.m_fX) << r.why;
		EXPECT_FLOAT_EQ(v.m_fY, r.view.m_fY) << r.why;
	}
}

TEST(RenderWindow, MousePositionIsParkedOnlyBeyondBothEdges)
{
	oCTestRenderWindow window(800, 600);
	struct Row
	{
		oCInt2 in;
		oCInt2 out;
		char const* why;
	};
	// A position is replaced by the window size only when both coordinates lie beyond it. One
	// coordinate outside, or negative ones, pass through unchanged, so callers can still see
	// positions outside the window.
	Row const rows[] = {
		{oCInt2(5000, 10), oCInt2(5000, 10), "beyond the right edge only: kept"},
		{oCInt2(10, 5000), oCInt2(10, 5000), "beyond the bottom edge only: kept"},
		{oCInt2(0x7FFFFFFF, 0x7FFFFFFF), oCInt2(800, 600), "the engine's parking position"},
		{oCInt2(801, 601), oCInt2(800, 600), "just beyond both"},
		{oCInt2(800, 600), oCInt2(800, 600), "on the corner itself"},
		{oCInt2(-5, -5), oCInt2(-5, -5), "left of and above the window"},
	};
	for (Row const& r : rows)
	{
		window._SetMousePos(r.in);
		EXPECT_EQ(window.GetMousePos(), r.out) << r.why;
	}
	window._SetMousePos(oCInt2(10, 20));
	// The first update makes (10, 20) the reference point; the delta is measured between two
	// updates, not between two SetMousePos calls.
	window._UpdateMouseDelta();
	window._SetMousePos(oCInt2(15, 12));
	window._UpdateMouseDelta();
	// 15 - 10 = 5 and 12 - 20 = -8.
	EXPECT_EQ(window.GetMouseDelta(), oCInt2(5, -8));
	// The update also moves the previous position up to the current one, ready for the next delta.
	EXPECT_EQ(window.GetPrevMousePos(), oCInt2(15, 12));
}

TEST(RenderWindow, FocusSignalsOnlyOnChange)
{
	oCTestRenderWindow window(10, 10);
	oSFocusRecorder rec;
	window.GrabFocusGainedSignal().Add(&rec, &oSFocusRecorder::OnGained);
	window.GrabFocusLostSignal().Add(&rec, &oSFocusRecorder::OnLost);
	window._LooseFocus(); // not focused at construction
	window._GainFocus();
	window._GainFocus();
	window._LooseFocus();
	window._LooseFocus();
	// Five calls leave two signals: the first loss finds no focus to lose, and the second gain and
	// the last loss repeat a state already reached.
	EXPECT_EQ(rec.m_sLog, "+-");
	EXPECT_FALSE(window.HasFocusFlag());
}

class RenderWindowProgressTest : public ::testing::Test
{
protected:
	// The clock and the settings are shared by the whole process, so the old setting is remembered
	// here and TearDown puts it back.
	void SetUp() override
	{
		oIRenderWindow::SetProgressClock(&FakeUpTime);
		oIRenderWindow::_ResetProgressClock();
		m_bShow = oCRenderSettings::Get().m_bShowLoadingProgress;
		oCRenderSettings::Grab().m_bShowLoadingProgress = true;
		m_oWindow.GrabProgressSignal().Add(&m_oRec, &oSProgressRecorder::OnProgress);
	}
	// Runs even when an assertion ends the test early, so later tests do not inherit the fake
	// clock or the changed setting.
	void TearDown() override
	{
		oCRenderSettings::Grab().m_bShowLoadingProgress = m_bShow;
		oIRenderWindow::SetProgressClock(nullptr);
		oIRenderWindow::_ResetProgressClock();
	}
	// Sets the fake time first, as DisplayProgress reads the clock during the call. The total is
	// fixed at 10.
	void ProgressAt(long long microseconds, float current = 1.0f)
	{
		s_iFakeNow = microseconds;
		m_oWindow.DisplayProgress(oSNotifyProcessParam{10.0f, 1.0f, current});
	}

	oCTestRenderWindow m_oWindow{640, 360};
	oCProgressModule m_oModule;
	oSProgressRecorder m_oRec;
	bool m_bShow = false;
};

TEST_F(RenderWindowProgressTest, AtMostOneDrawingEveryFiftyMilliseconds)
{
	long long const ms = 1000;
	// At 0 and 20 ms the period has not passed, and 60 draws. 100 is only 40 ms after that drawing
	// and is skipped; 115 is 55 ms after it and draws.
	for (long long t : {0ll, 20ll, 60ll, 100ll, 115ll})
		ProgressAt(t * ms, float(t));
	EXPECT_EQ(m_oRec.m_vTimes, (std::vector<long long>{60 * ms, 115 * ms}));
	EXPECT_EQ(m_oRec.m_vElapsed, (std::vector<long long>{60 * ms, 55 * ms})); // from the previous drawing
	// The current value is handed on as given, even though 115 is larger than the total of 10.
	EXPECT_FLOAT_EQ(m_oRec.m_fLastCurrent, 115.0f);
	EXPECT_FLOAT_EQ(m_oRec.m_fLastTotal, 10.0f);
	EXPECT_TRUE(m_oRec.m_bDrawerIsPlain);
	// Each drawing makes one flush, one swap and one UI pass, so skipped calls must not touch the
	// window at all.
	EXPECT_EQ(m_oWindow.m_iFlushes, 2);
	EXPECT_EQ(m_oWindow.m_iSwaps, 2);
	EXPECT_EQ(m_oModule.m_iUiPasses, 2);
	EXPECT_EQ(m_oModule.m_oUiSize, oCUInt2(640, 360));
}

TEST_F(RenderWindowProgressTest, SkippedWithoutTheSettingTheContextOrASubscriber)
{
	ProgressAt(0);
	oCRenderSettings::Grab().m_bShowLoadingProgress = false;
	// Far beyond the period, so only the switched-off setting can hold the drawing back; the call
	// at 200000 does the same for the context that is not current.
	ProgressAt(100000);
	oCRenderSettings::Grab().m_bShowLoadingProgress = true;
	m_oWindow.m_bCurrent = false;
	ProgressAt(200000);
	m_oWindow.m_bCurrent = true;
	EXPECT_TRUE(m_oRec.m_vTimes.empty());
	EXPECT_EQ(m_oWindow.m_iSwaps, 0);

	// Without a subscriber the period still runs: the clock moves on.
	m_oWindow.GrabProgressSignal().Clear();
	ProgressAt(300000);
	m_oWindow.GrabProgressSignal().Add(&m_oRec, &oSProgressRecorder::OnProgress);
	// Only 20 ms after the call at 300000. Had that call not moved the clock, the period would be
	// long over and this one would draw.
	ProgressAt(320000);
	EXPECT_TRUE(m_oRec.m_vTimes.empty());
	EXPECT_EQ(m_oWindow.m_iSwaps, 0);
	ProgressAt(350000);
	// 350000 - 300000 is exactly 50 ms, which is enough: the period includes its end.
	EXPECT_EQ(m_oRec.m_vElapsed, (std::vector<long long>{50000}));
}

TEST(RenderWindowMgr, TheLastOneMadeIsTheOne)
{
	// The overrides are stubs that let the interface be instantiated; the test looks only at what
	// creating and destroying a manager does.
	struct Mgr : oIRenderWindowMgr
	{
		oIRenderWindow* AddRenderWindow(oCUIWindowMgr&, oCUInt2 const&, bool, oCTStr<char> const&, bool, bool) override
		{
			return nullptr;
		}
		void RemoveRenderWindow(oIRenderWindow&) override {}
		void AsyncRemoveRenderWindow(oIRenderWindow&) override {}
		unsigned int GetRenderWindowCount() const override { return 0; }
		oIRenderWindow* GetFirstRenderWindow() const override { return nullptr; }
		oIRenderWindow* FindRenderWindowFromDesktop(oCUIDesktop&) const override { return nullptr; }
	};
	{
		Mgr mgr;
		EXPECT_EQ(GrabSingleRenderWindowMgr(), &mgr);
	}
	// The end of the scope destroyed the manager, and the global access must then give null
	// instead of a dangling pointer.
	EXPECT_EQ(GrabSingleRenderWindowMgr(), nullptr);
}
