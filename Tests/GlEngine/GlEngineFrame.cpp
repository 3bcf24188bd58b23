// One engine frame over real GL windows, watched from the outside: recording
// windows (current, flush, swap, vertical sync), a recording game, a recording
// UI drawer and a render module that notes the views and UI passes it is
// asked for.

#include <gtest/gtest.h>

#include "Engine/App/oGame.h"
#include "Engine/Objects/oGameObject.h"
#include "GlEngine/oGlEngine.h"
#include "GlEngine/oGlImRenderer.h"
#include "GlEngine/oGlRenderWindow.h"
#include "Kernel/Platform/oMac.h"
#include "Render/Module/o3dRenderModule.h"
#include "Render/Module/oGfxView.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

namespace
{
	// One list is shared by the windows, the drawer, the module and the game, so comparing it with
	// an expected list checks the order of calls across all of them, not just within one object.
	typedef std::vector<std::string> oTFrameTrace;

	std::string FrameCurrentName();

	// Each override notes its call first and then runs the real GL window's version, so the window
	// still works and anything the base call sets off is listed after it.
	class oCFrameTraceWindow : public oCGlRenderWindow
	{
	public:
		oCFrameTraceWindow(oTFrameTrace& trace, std::string name) : m_rTrace(trace), m_sName(std::move(name)) {}
		void SetCurrent() override
		{
			m_rTrace.push_back("current " + m_sName);
			oCGlRenderWindow::SetCurrent();
		}
		void Flush() override
		{
			m_rTrace.push_back("flush " + m_sName);
			oCGlRenderWindow::Flush();
		}
		void SwapBuffer() override
		{
			m_rTrace.push_back("swap " + m_sName);
			oCGlRenderWindow::SwapBuffer();
		}
		// The peek is given no buffer, so it only counts the waiting user events and takes none
		// out. A count of zero gives the "pumped" prefix.
		void SetVSync(bool on) override
		{
			// The user event pushed before the frame is gone once the platform
			// events were pumped.
			bool const pumped = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_USEREVENT) == 0;
			m_rTrace.push_back(std::string(pumped ? "pumped, " : "not pumped, ") + "vsync " + m_sName);
			oCGlRenderWindow::SetVSync(on);
		}
		std::string const& GetName() const { return m_sName; }

	private:
		oTFrameTrace& m_rTrace;
		std::string m_sName;
	};

	// The cast is unchecked: while these helpers are in use, the current window must be null or
	// one made by oCFrameTraceEngine.
	std::string FrameCurrentName()
	{
		oCGlRenderWindow* w = oCGlRenderWindow::GetCurrent();
		return w ? static_cast<oCFrameTraceWindow*>(w)->GetName() : std::string("none");
	}

	// Opens the engine's separate UI steps to the fixture, which can then create the manager and
	// leave out the fonts.
	class oCFrameTraceEngine : public oGlEngine
	{
	public:
		explicit oCFrameTraceEngine(oTFrameTrace& trace) : m_rTrace(trace) {}
		void CreateUi() { _CreateUIWindowMgr(); }
		void LoadFonts() { _LoadUIFonts(); }
		void DestroyUi() { _DestroyUIWindowMgr(); }

	protected:
		oCGlRenderWindow* _NewGlRenderWindow() override
		{
			// The name depends on the list being empty at the moment of creation. The first window
			// is "main"; one made while another exists is "second", so a third would share that
			// name.
			return new oCFrameTraceWindow(m_rTrace, m_apRenderWindows.IsEmpty() ? "main" : "second");
		}

	private:
		oTFrameTrace& m_rTrace;
	};

	class oCFrameTraceDrawer : public oCUiDrawer
	{
	public:
		explicit oCFrameTraceDrawer(oTFrameTrace& trace) : m_rTrace(trace) {}
		// Notes the window being drawn and the window whose context is current. "ui second in
		// second" shows that the context was switched before the desktop was drawn; "ui second in
		// main" would show that it was not.
		void RenderDesktopToView(oCUIDesktop& desktop, oCGfxView& view, oIRenderWindow* window, oIMetaClass const* c,
			bool b) override
		{
			m_rTrace.push_back("ui " + static_cast<oCFrameTraceWindow*>(window)->GetName() + " in " + FrameCurrentName());
			EXPECT_EQ(c, oCTRegisterClass<oCGameObject>::MetaClass()) << "the tree view's filter";
			oCUiDrawer::RenderDesktopToView(desktop, view, window, c, b);
		}

	private:
		oTFrameTrace& m_rTrace;
	};

	class oCFrameTraceModule : public oI3dRenderModule
	{
	public:
		explicit oCFrameTraceModule(oTFrameTrace& trace) : m_rTrace(trace) {}
		oCTStr<char> GetName() const override { return oCTStrLiteral<char>("FrameTrace"); }
		void BeginRenderingOnView(oCGfxView const& view) override
		{
			oI3dRenderModule::BeginRenderingOnView(view);
			m_rTrace.push_back("view in " + FrameCurrentName());
		}
		// Only records, with no call to the base. The size tells the passes apart: 320x200 is the
		// main window's and 160x120 the second's.
		void BeginRenderingUiOnView(oCUInt2 const& size) override
		{
			m_rTrace.push_back("ui begin " + std::to_string(size.m_uX) + "x" + std::to_string(size.m_uY));
		}
		void EndRenderingUiOnView() override { m_rTrace.push_back("ui end"); }

	private:
		oTFrameTrace& m_rTrace;
	};

	class oCFrameTraceGame : public oIGame
	{
	public:
		explicit oCFrameTraceGame(oTFrameTrace& trace) : m_rTrace(trace) {}
		bool PreUpdate(oSTime const& time) override
		{
			m_rTrace.push_back("game in " + FrameCurrentName());
			return oIGame::PreUpdate(time); // no state: the game's update answers false
		}

	private:
		oTFrameTrace& m_rTrace;
	};
}

class GlEngineFrameTest : public ::testing::Test
{
protected:
	// The order matters: the platform starts first, the drawer is set before the UI manager is
	// created, and the manager must exist before AddWindow dereferences it.
	void SetUp() override
	{
		oMac::PreMain();
		ASSERT_TRUE(oMac::IsRunning());
		oMac::PreMainLoop();
		m_oEngine.SetUiDrawer(&m_oDrawer);
		m_oEngine.CreateUi();
		if (LoadsFonts())
			m_oEngine.LoadFonts();
		m_pMain = AddWindow(320, 200);
		ASSERT_NE(m_pMain, nullptr) << SDL_GetError();
		// Creating a window can queue events of its own; they are dropped so that the test's frame
		// starts from an empty queue.
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	}
	void TearDown() override
	{
		// The loop walks its own vector, because RemoveRenderWindow changes the engine's list. The
		// windows go before the UI manager they were created with.
		oCTVector<oIRenderWindow*> const windows(m_oEngine.GetRenderWindows());
		for (oIRenderWindow* w : windows)
			m_oEngine.RemoveRenderWindow(*w);
		m_oEngine.DestroyUi();
		oMac::PreReturn();
	}
	// Called from SetUp, not from a constructor, so a derived fixture's override takes effect.
	virtual bool LoadsFonts() const { return true; }
	oIRenderWindow* AddWindow(unsigned w, unsigned h)
	{
		return m_oEngine.AddRenderWindow(*m_oEngine.GetUIWindowMgr(), oCUInt2(w, h), false, oCTStr<char>(), true, false);
	}
	// One frame from a clean trace, with a user event waiting to be pumped.
	bool Frame()
	{
		m_vTrace.clear();
		SDL_Event e;
		SDL_zero(e);
		e.type = SDL_USEREVENT;
		SDL_PushEvent(&e);
		return m_oEngine.MainStepImplementation(oSTime{0.016f, 1.0f});
	}

	// Declared first because the members below hold references to it; it is therefore built before
	// them and destroyed after them.
	oTFrameTrace m_vTrace;
	oCFrameTraceEngine m_oEngine{m_vTrace};
	oCFrameTraceDrawer m_oDrawer{m_vTrace};
	oCFrameTraceModule m_oModule{m_vTrace};
	oIRenderWindow* m_pMain = nullptr;
};

TEST_F(GlEngineFrameTest, OneWindowUpdatesThenDrawsAndPresents)
{
	unsigned const views = m_oModule.GetViewCounter();
	EXPECT_TRUE(Frame()); // no game: the base step goes on
	// Vertical sync is set once the events are pumped, and the UI pass lies between the view and
	// the flush. The frame ends with the main context made current again.
	oTFrameTrace const expected = {"pumped, vsync main", "current main", "current main", "view in main", "ui begin 320x200",
		"ui main in main", "ui end", "flush main", "swap main", "current main"};
	EXPECT_EQ(m_vTrace, expected);
	EXPECT_EQ(m_oModule.GetViewCounter(), views + 1);
	EXPECT_EQ(m_pMain->GetDesktop()->GetDesktopFlags() & oCUIDesktop::c_uRenderWindowDesktop, oCUIDesktop::c_uRenderWindowDesktop);
}

TEST_F(GlEngineFrameTest, TheDebugDrawCountersRestartEachFrame)
{
	// Any values other than zero would do: they make the reset visible.
	g_uImrCount = 7;
	g_uImrCullCount = 3;
	Frame();
	EXPECT_EQ(g_uImrCount, 0u);
	EXPECT_EQ(g_uImrCullCount, 0u);
}

TEST_F(GlEngineFrameTest, TwoWindowsRenderTheMainViewOnceAndBothDesktops)
{
	oIRenderWindow* second = AddWindow(160, 120);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(second->GetDesktop()->GetDesktopFlags() & oCUIDesktop::c_uRenderWindowDesktop, oCUIDesktop::c_uRenderWindowDesktop);
	unsigned const views = m_oModule.GetViewCounter();
	EXPECT_TRUE(Frame());
	// There is one "view in main" and no view for the second window, which gets only its UI pass,
	// flush and swap. The view counter therefore rises by one, not two.
	oTFrameTrace const expected = {"pumped, vsync main", "current main", "current main", "view in main", "ui begin 320x200",
		"ui main in main", "ui end", "flush main", "swap main", "current second", "ui begin 160x120", "ui second in second",
		"ui end", "flush second", "swap second", "current main"};
	EXPECT_EQ(m_vTrace, expected);
	EXPECT_EQ(m_oModule.GetViewCounter(), views + 1);
	EXPECT_EQ(oCGlRenderWindow::GetCurrent(), m_pMain); // the main context is current after the frame
}

// The one-window trace without "ui begin", "ui main in main" and "ui end"; flush and swap remain.
// Two tests share it.
oTFrameTrace const c_vFrameWithoutUi = {"pumped, vsync main", "current main", "current main", "view in main", "flush main",
	"swap main", "current main"};

TEST_F(GlEngineFrameTest, NoUiWithoutAlphaButStillPresented)
{
	m_pMain->GetDesktop()->SetAlphaWhenVisible(0.0f);
	Frame();
	EXPECT_EQ(m_vTrace, c_vFrameWithoutUi);
}

// The UI manager exists but has not loaded its fonts.
class GlEngineFrameWithoutFontsTest : public GlEngineFrameTest
{
protected:
	bool LoadsFonts() const override { return false; }
};

TEST_F(GlEngineFrameWithoutFontsTest, NoUiButStillPresented)
{
	Frame();
	EXPECT_EQ(m_vTrace, c_vFrameWithoutUi);
}

TEST_F(GlEngineFrameTest, AFalseUpdateStillDrawsEveryWindow)
{
	oCFrameTraceGame game(m_vTrace);
	game.Start(oSTime{0.0f, 0.0f});
	m_oEngine.RegisterGame(game);
	EXPECT_FALSE(Frame()); // the game's update has no state left
	oTFrameTrace const expected = {"pumped, vsync main", "current main", "game in main", "current main", "view in main",
		"ui begin 320x200", "ui main in main", "ui end", "flush main", "swap main", "current main"};
	EXPECT_EQ(m_vTrace, expected);

	// A game that stopped: no update at all, the window is still drawn.
	game.Stop(oSTime{0.0f, 0.0f});
	EXPECT_FALSE(Frame());
	// Besides the game's entry, the vertical sync entry and the first "current main" are gone;
	// what is left is the drawing half of the frame.
	oTFrameTrace const stopped = {"current main", "view in main", "ui begin 320x200", "ui main in main", "ui end",
		"flush main", "swap main", "current main"};
	EXPECT_EQ(m_vTrace, stopped);
	// The game is local to this test while the engine belongs to the fixture, so it has to be
	// unregistered before it goes out of scope.
	m_oEngine.UnregisterGame(game);
}
