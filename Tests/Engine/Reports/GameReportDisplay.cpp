// The game report display: its three reports, and its own render window
// opened through the engine on the main window's UI manager, raised when it
// is open, forgotten when the user closes it.

#include "EngineTestSupport.h"

#include <memory>
#include <string>

#include "Engine/Reports/oGameReportDisplay.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	// The raise count is the only trace a BringToFront leaves here. Tests read it by a static_cast
	// from oIRenderWindow, which holds because oCReportTestEngine::AddRenderWindow creates no
	// other window type.
	class oCRaisedCountWindow : public oCTestRenderWindow
	{
	public:
		using oCTestRenderWindow::oCTestRenderWindow;
		void BringToFront() override { ++m_uRaised; }
		unsigned m_uRaised = 0;
	};

	// Counts the windows it opens, each one raising a count.
	class oCReportTestEngine : public oCTestEngine
	{
	public:
		// Stands in for the engine's window creation. The desktop is added on the manager passed
		// in, so GetDesktop()->GetMgr() later tells which manager the caller chose. The three
		// unnamed flags have no effect here.
		oIRenderWindow* AddRenderWindow(oCUIWindowMgr& ui, oCUInt2 const& size, bool, oCTStr<char> const& title, bool, bool) override
		{
			oCRaisedCountWindow* window = new oCRaisedCountWindow(size.m_uX, size.m_uY);
			_AddRenderWindowToList(*window);
			window->_SetDesktop(ui._AddDesktop(window, title));
			++m_uOpened;
			m_oLastSize = size;
			return window;
		}
		unsigned m_uOpened = 0;
		oCUInt2 m_oLastSize{0u, 0u};
	};

	class GameReportDisplayTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_oEngine.SetUIWindowMgr(&m_oUi);
			m_pMain = m_oEngine.AddRenderWindow(m_oUi, oCUInt2(640u, 480u), false, oCTStrLiteral<char>("main"), true, true);
			// The main window went through the same counter. Zeroing it makes m_uOpened count the
			// display's windows alone; m_oLastSize still holds 640x480.
			m_oEngine.m_uOpened = 0;
		}
		void TearDown() override
		{
			// The display goes first, while the engine and any window it listens to are still
			// alive.
			m_pDisplay.reset();
			// Walks a copy, because each RemoveRenderWindow takes an entry out of the engine's own
			// list.
			oCTVector<oIRenderWindow*> const windows(m_oEngine.GetRenderWindows());
			for (oIRenderWindow* window : windows)
				m_oEngine.RemoveRenderWindow(*window);
			// Members are destroyed in reverse order, so m_oUi goes before m_oEngine. Clearing the
			// pointer keeps the engine from holding a manager that is gone.
			m_oEngine.SetUIWindowMgr(nullptr);
		}
		// The user closes the window: its closing signal, then the engine removes it.
		void CloseByUser(oIRenderWindow& window)
		{
			// A listener can set m_bCancel on this object during the call, so it is checked after
			// the signal and before the removal.
			oIRenderWindowClosing closing{window};
			window.GrabClosingSignal().Call(closing);
			EXPECT_FALSE(closing.m_bCancel) << "the display never keeps its window open";
			m_oEngine.RemoveRenderWindow(window);
		}

		oCReportTestEngine m_oEngine;
		oCUIWindowMgr m_oUi;
		oIRenderWindow* m_pMain = nullptr;
		std::unique_ptr<oCGameReportDisplay> m_pDisplay = std::make_unique<oCGameReportDisplay>();
	};
} // namespace

TEST_F(GameReportDisplayTest, ShowOpensOneWindowAndRaisesItWhenOpen)
{
	ASSERT_TRUE(m_pDisplay->Show());
	oIRenderWindow* const window = m_pDisplay->GetRenderWindow();
	ASSERT_NE(window, nullptr);
	EXPECT_NE(window, m_pMain);
	EXPECT_EQ(m_oEngine.m_uOpened, 1u);
	// Differs from the main window's 640x480, so a size left over from SetUp cannot pass.
	EXPECT_EQ(m_oEngine.m_oLastSize, oCUInt2(800u, 600u));
	ASSERT_NE(window->GetDesktop(), nullptr);
	EXPECT_EQ(window->GetDesktop()->GetMgr(), &m_oUi) << "the main window's manager";

	ASSERT_TRUE(m_pDisplay->Show());
	EXPECT_EQ(m_oEngine.m_uOpened, 1u) << "a second Show opens nothing";
	EXPECT_EQ(m_pDisplay->GetRenderWindow(), window);
	// Counts both Show calls: the first opens without raising, the second raises once.
	EXPECT_EQ(static_cast<oCRaisedCountWindow*>(window)->m_uRaised, 1u);
	EXPECT_EQ(m_oEngine.GetRenderWindowCount(), 2u);
}

TEST_F(GameReportDisplayTest, AfterTheUserClosesItShowOpensAFreshWindow)
{
	ASSERT_TRUE(m_pDisplay->Show());
	CloseByUser(*m_pDisplay->GetRenderWindow());
	EXPECT_FALSE(m_pDisplay->IsOpen());
	// The columns belonged to the closed window, so a pointer kept for any kind would dangle.
	for (unsigned kind = 0; kind < oSGameCheck::Count; ++kind)
		EXPECT_EQ(m_pDisplay->GetReportWindow(oSGameCheck::EType(kind)), nullptr);

	ASSERT_TRUE(m_pDisplay->Show());
	EXPECT_EQ(m_oEngine.m_uOpened, 2u);
	EXPECT_TRUE(m_pDisplay->IsOpen());
	EXPECT_EQ(static_cast<oCRaisedCountWindow*>(m_pDisplay->GetRenderWindow())->m_uRaised, 0u);
	// Main window plus the fresh one. Three would mean the closed window was still listed.
	EXPECT_EQ(m_oEngine.GetRenderWindowCount(), 2u);
}

TEST_F(GameReportDisplayTest, TheThreeReportsAreDistinctAndEmptyUntilFilled)
{
	oSGameCheck::EType const kinds[] = {oSGameCheck::PreStart, oSGameCheck::PostStart, oSGameCheck::SaveGame};
	for (oSGameCheck::EType kind : kinds)
	{
		EXPECT_TRUE(m_pDisplay->GetReport(kind).GetEntries().IsEmpty());
		// Both accessors must reach the same object, or entries added through GrabReport would not
		// show through GetReport.
		EXPECT_EQ(&m_pDisplay->GrabReport(kind), &m_pDisplay->GetReport(kind));
	}
	EXPECT_NE(&m_pDisplay->GetReport(kinds[0]), &m_pDisplay->GetReport(kinds[1]));
	EXPECT_NE(&m_pDisplay->GetReport(kinds[1]), &m_pDisplay->GetReport(kinds[2]));
	EXPECT_NE(&m_pDisplay->GetReport(kinds[0]), &m_pDisplay->GetReport(kinds[2]));

	// The cast gives the null its pointer type: the entry is about no object.
	m_pDisplay->GrabReport(oSGameCheck::PostStart).AddEntry(oSGameReportLevel::Error, oCTStrLiteral<char>("No camera"), 0, static_cast<oIGameAtom const*>(nullptr));
	EXPECT_TRUE(m_pDisplay->GetReport(oSGameCheck::PreStart).GetEntries().IsEmpty());
	EXPECT_EQ(m_pDisplay->GetReport(oSGameCheck::PostStart).GetEntries().GetLength(), 1u);
	EXPECT_TRUE(m_pDisplay->GetReport(oSGameCheck::SaveGame).GetEntries().IsEmpty());

	// The window lists each kind in its own column.
	ASSERT_TRUE(m_pDisplay->Show());
	oCUIWindow const* column = m_pDisplay->GetReportWindow(oSGameCheck::PostStart);
	ASSERT_NE(column, nullptr);
	// Built from pointer and length, so the title needs no terminating zero.
	std::string const text(column->GetTitle().GetPtr(), column->GetTitle().GetLength());
	EXPECT_NE(text.find("Post-start"), std::string::npos) << text;
	EXPECT_NE(text.find(": No camera"), std::string::npos) << text;
	EXPECT_NE(m_pDisplay->GetReportWindow(oSGameCheck::PreStart), column);
}

TEST_F(GameReportDisplayTest, ShowFailsWithoutAMainWindowAndADisplayGoneStopsListening)
{
	// Without a main window there is no manager to open on.
	m_oEngine.RemoveRenderWindow(*m_pMain);
	// Show reports its failure on stderr; capturing it keeps the test output quiet and lets the
	// text be checked.
	testing::internal::CaptureStderr();
	EXPECT_FALSE(m_pDisplay->Show());
	std::string const error = testing::internal::GetCapturedStderr();
	EXPECT_NE(error.find("no main window"), std::string::npos) << error;
	EXPECT_EQ(m_oEngine.m_uOpened, 0u);

	// A display destroyed while its window is open is not called back when
	// the window closes later.
	m_pMain = m_oEngine.AddRenderWindow(m_oUi, oCUInt2(640u, 480u), false, oCTStrLiteral<char>("main"), true, true);
	ASSERT_TRUE(m_pDisplay->Show());
	// Taken before the reset, since the display is what hands out this pointer. The window itself
	// stays with the engine.
	oIRenderWindow* const window = m_pDisplay->GetRenderWindow();
	m_pDisplay.reset();
	// A listener left behind by the display would be called on a destroyed object here.
	CloseByUser(*window);
	EXPECT_EQ(m_oEngine.GetRenderWindowCount(), 1u);
}
