#include <gtest/gtest.h>

#include <string>

#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	// Logs which windows hear the mouse, by identifier.
	struct MouseLog
	{
		std::string m_sLog;
		void OnMouse(oCUIEvent& e)
		{
			m_sLog += e.m_pWindow->GetIdentifier().GetPtr() + std::string("@") + std::to_string(e.m_i2MousePos.m_iX) + "," +
					  std::to_string(e.m_i2MousePos.m_iY) + " ";
		}
	};

	// A 400 x 300 desktop with two overlapping 100 x 100 windows at (10, 10)
	// and (50, 50); "top" was added last.
	class UiMouseTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_pDesktop = m_oMgr._AddDesktop(nullptr, "Main");
			m_pDesktop->SetSize(400, 300, true);
			m_pBottom = Add("bottom", 10, 10);
			m_pTop = Add("top", 50, 50);
		}
		oCUIWindow* Add(char const* id, int x, int y)
		{
			oCUIWindow* w = m_pDesktop->AddWindow();
			w->SetIdentifier(id);
			w->SetPosition(x, y);
			w->SetSize(100, 100, true);
			w->m_oMouseHandler = oCUIWindow::oTEventHandler(&m_oLog, &MouseLog::OnMouse);
			return w;
		}
		void Mouse(int x, int y, bool leftPressed = false)
		{
			oCUIMouseBtnStatus status;
			status.m_oLeft.m_bDown = status.m_oLeft.m_bPressed = leftPressed;
			m_oLog.m_sLog.clear();
			m_oMgr._InjectMouseInformation(*m_pDesktop, oCInt2(x, y), status);
		}

		oCUIWindowMgr m_oMgr;
		oCUIDesktop* m_pDesktop = nullptr;
		oCUIWindow* m_pBottom = nullptr;
		oCUIWindow* m_pTop = nullptr;
		MouseLog m_oLog;
	};

	TEST_F(UiMouseTest, OnlyTheTopmostMouseTargetHearsIt)
	{
		Mouse(80, 80);
		EXPECT_EQ(m_oLog.m_sLog, "top@25,25 ") << "client coordinates: minus position and margin";
		EXPECT_EQ(m_oMgr.MouseIsOverWindowThisFrame(), m_pTop);
		EXPECT_TRUE(m_pTop->IsMouseOver());
		// A window that is no mouse target lets the mouse through.
		m_pTop->SetMouseTarget(false);
		Mouse(80, 80);
		EXPECT_EQ(m_oLog.m_sLog, "top@25,25 bottom@65,65 ");
		EXPECT_EQ(m_oMgr.MouseIsOverWindowThisFrame(), m_pBottom);
	}

	TEST_F(UiMouseTest, EdgesAndLeaving)
	{
		struct Row
		{
			int x, y;
			char const* expected;
			char const* why;
		};
		Row const rows[] = {
			{10, 30, "", "the left edge is outside"},
			{110, 30, "bottom@95,15 ", "the right edge is inside"},
			{30, 110, "bottom@15,95 ", "the bottom edge is inside"},
			{111, 30, "", "past the right edge"},
		};
		for (Row const& r : rows)
		{
			Mouse(r.x, r.y);
			EXPECT_EQ(m_oLog.m_sLog, r.expected) << r.why;
		}
		EXPECT_FALSE(m_pBottom->IsMouseOver()) << "told it was left";
	}

	TEST_F(UiMouseTest, ClickFocusesTheDeepestWindow)
	{
		oCUIWindow* inner = m_pTop->AddWindow();
		inner->SetIdentifier("inner");
		inner->SetSize(20, 20, true);
		Mouse(60, 60);
		EXPECT_EQ(m_oMgr.GetFocus(), nullptr) << "no click";
		Mouse(60, 60, true);
		EXPECT_EQ(m_oMgr.GetFocus(), inner);
		EXPECT_EQ(m_oMgr.GetWindowFocusThisFrame(), inner);
		Mouse(140, 140, true);
		EXPECT_EQ(m_oMgr.GetFocus(), m_pTop);
	}

	TEST_F(UiMouseTest, ModalDisabledWindowsAreSkipped)
	{
		oCUIWindow modal;
		modal.SetIdentifier("modal");
		modal.SetSize(10, 10, true);
		m_oMgr._ShowModalWindow(modal, false, false, m_pDesktop);
		Mouse(80, 80);
		EXPECT_EQ(m_oLog.m_sLog, "");
		m_oMgr.HideModalWindow(modal);
		Mouse(80, 80);
		EXPECT_EQ(m_oLog.m_sLog, "top@25,25 ");
	}
} // namespace
