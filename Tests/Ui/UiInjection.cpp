/*
 * Feeds mouse, character and key input straight into a window manager and compares what comes out
 * as strings. One recorder listens at the manager and logs every injection before any window
 * matters; another is bound to the key handlers of a desktop, its child window and that window's
 * child, and logs the path a key takes upwards. The tests set the focus first, since keys start at
 * the focused window, then inject and compare the log. Two flags and a pointer in the key recorder
 * make its handlers interfere with the walk.
 */
#include <gtest/gtest.h>

#include <string>

#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	// Records what the manager was handed, in order.
	struct RecordingListener : oIUIInjectListener
	{
		std::string m_sLog;
		void OnInjectMouseInformation(oCUIDesktop&, oCInt2 const& p, oCUIMouseBtnStatus const& s) override
		{
			m_sLog += "mouse(" + std::to_string(p.m_iX) + "," + std::to_string(p.m_iY) + "," + std::to_string(s.m_iWheel) + ") ";
		}
		void OnInjectEvent(oCInt2 const&, oCInputEvent const& e) override { m_sLog += "event" + std::to_string(e.m_eKind) + " "; }
		void OnInjectCharPress(char c) override { m_sLog += std::string("char ") + c + " "; }
		void OnInjectTypedCodepoint(unsigned u) override { m_sLog += "cp" + std::to_string(u) + " "; }
		void OnInjectKeyDown(oSInputKey::EType k) override { m_sLog += "down" + std::to_string(k) + " "; }
		void OnInjectKeyUp(oSInputKey::EType k) override { m_sLog += "up" + std::to_string(k) + " "; }
	};

	// Logs the stages a key event passes through, per window.
	struct StageLog
	{
		// Shared by the handlers of all three windows, so the string shows the order between
		// windows as well as between stages.
		std::string m_sLog;
		bool m_bHandleInPre = false;
		bool m_bStop = false;
		// The window that is to destroy itself during its own pre stage; null means none does.
		oCUIWindow* m_pDestroyInPre = nullptr;
		void Pre(oCUIKeyEvent& e)
		{
			// Logged before anything else, so the entry is there even when the handler then
			// destroys the window.
			m_sLog += e.m_pWindow->GetIdentifier().GetPtr() + std::string(".pre ");
			e.m_bHandled = m_bHandleInPre;
			if (m_pDestroyInPre == e.m_pWindow)
				e.m_pWindow->DestroyAndDelayDelete();
		}
		void Post(oCUIKeyEvent& e)
		{
			m_sLog += e.m_pWindow->GetIdentifier().GetPtr() + std::string(".post ");
			e.m_bStopPropagation = m_bStop;
		}
	};

	class UiInjectionTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_pDesktop = m_oMgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			// The width is what turns a mouse x of 320 into a relative position of 0.5.
			m_pDesktop->SetSize(640, 480, true);
			m_pDesktop->SetIdentifier("desk");
			m_pParent = m_pDesktop->AddWindow();
			m_pParent->SetIdentifier("parent");
			m_pChild = m_pParent->AddWindow();
			m_pChild->SetIdentifier("child");
			for (oCUIWindow* w : {static_cast<oCUIWindow*>(m_pDesktop), m_pParent, m_pChild})
			{
				// The handlers keep the address of m_oStages. A test may assign a fresh StageLog
				// to it, which clears the log and flags without binding them again.
				w->m_oKeyPreHandler = oCUIWindow::oTKeyHandler(&m_oStages, &StageLog::Pre);
				w->m_oKeyPostHandler = oCUIWindow::oTKeyHandler(&m_oStages, &StageLog::Post);
			}
			m_oMgr.SetInjectListener(&m_oListener);
		}

		oCUIWindowMgr m_oMgr;
		oCUIDesktop* m_pDesktop = nullptr;
		oCUIWindow* m_pParent = nullptr;
		oCUIWindow* m_pChild = nullptr;
		RecordingListener m_oListener;
		StageLog m_oStages;
	};

	TEST_F(UiInjectionTest, TheListenerHearsEveryInjection)
	{
		oCUIMouseBtnStatus status;
		status.m_iWheel = -1;
		m_oMgr._InjectMouseInformation(*m_pDesktop, oCInt2(320, 100), status);
		oCInputEvent event;
		event.m_eKind = oCInputEvent::RightDoubleClick;
		m_oMgr.InjectEvent(oCInt2(320, 100), event);
		m_oMgr.InjectCharPress('q');
		m_oMgr.InjectTypedCodepoint(233);
		m_oMgr.InjectKeyDown(oSInputKey::Escape);
		m_oMgr.InjectKeyUp(oSInputKey::Escape);
		// The numbers are the raw enum values: 1 for the right double click and 73 for Escape. The
		// typed code point 233 arrives whole, as it wouldn't fit a signed char.
		EXPECT_EQ(m_oListener.m_sLog, "mouse(320,100,-1) event1 char q cp233 down73 up73 ");
		EXPECT_EQ(m_pDesktop->GetMousePosState().m_v2RelPosition.m_fX, 0.5f);
		EXPECT_FALSE(m_oMgr.IsInjecting());
	}

	TEST_F(UiInjectionTest, KeysBubbleFromTheFocusedWindow)
	{
		struct Row
		{
			bool handleInPre, stop;
			char const* expected;
			char const* why;
		};
		Row const rows[] = {
			{false, false, "child.pre child.post parent.pre parent.post desk.pre desk.post ", "every stage, every ancestor"},
			{true, false, "child.pre parent.pre desk.pre ", "handled in the pre stage: still bubbles"},
			{false, true, "child.pre child.post ", "stop propagation ends the walk"},
		};
		// Set once for all rows: a handled or stopped key leaves the focus where it is.
		m_pChild->SetFocus();
		for (Row const& r : rows)
		{
			m_oStages = StageLog();
			m_oStages.m_bHandleInPre = r.handleInPre;
			m_oStages.m_bStop = r.stop;
			m_oMgr.InjectKeyDown(oSInputKey::Return);
			// Handling in the pre stage skips that window's post stage but not its ancestors,
			// while stopping in the post stage ends the walk at the child.
			EXPECT_EQ(m_oStages.m_sLog, r.expected) << r.why;
		}
		// Without a focused window nothing is delivered.
		m_oMgr.SetFocus(nullptr);
		m_oStages = StageLog();
		m_oMgr.InjectCharPress('x');
		EXPECT_EQ(m_oStages.m_sLog, "");
	}

	TEST_F(UiInjectionTest, WindowDestroyedByItsHandlerStopsTheWalk)
	{
		m_pChild->SetFocus();
		m_oStages.m_pDestroyInPre = m_pChild;
		m_oMgr.InjectKeyDown(oSInputKey::Space);
		// Neither the child's post stage nor the parent follows. The window leaves its parent and
		// loses the focus at once, but its memory has to last until the walk has returned.
		EXPECT_EQ(m_oStages.m_sLog, "child.pre ");
		EXPECT_EQ(m_pParent->GetChildren().GetLength(), 0u);
		EXPECT_EQ(m_oMgr.GetFocus(), nullptr);
		// Freed at the next window update.
		oSTime time;
		time.Increment(0.01f);
		m_oMgr.CallWindowUpdates(time);
		EXPECT_EQ(m_oMgr.GetLastUpdateTime().m_fCurrent, time.m_fCurrent);
	}

	TEST_F(UiInjectionTest, FocusChangeTellsBothWindows)
	{
		struct FocusLog
		{
			std::string m_sLog;
			void OnFocus(oCUIFocusEvent& e)
			{
				m_sLog += e.m_pWindow->GetIdentifier().GetPtr() + std::string(e.m_bGained ? "+ " : "- ");
			}
		} log;
		m_pParent->m_oFocusHandler = oCUIWindow::oTFocusHandler(&log, &FocusLog::OnFocus);
		m_pChild->m_oFocusHandler = oCUIWindow::oTFocusHandler(&log, &FocusLog::OnFocus);
		m_pParent->SetFocus();
		// Focusing the window that already has the focus tells nobody, so "parent+" appears once
		// in the log.
		m_pParent->SetFocus();
		m_pChild->SetFocus();
		// The window losing the focus is told before the one gaining it.
		EXPECT_EQ(log.m_sLog, "parent+ parent- child+ ");
		EXPECT_TRUE(m_pChild->GetHasFocus());
		m_pChild->HideRightNow();
		EXPECT_EQ(m_oMgr.GetFocus(), m_pDesktop) << "a hidden window gives the focus to its desktop";
	}
} // namespace
