/*
 * Feeds chosen mouse positions and button states to a window manager and checks which window hears
 * them, takes the focus or starts a drag. The fixture's windows write into one shared log, and
 * each Mouse call empties it before injecting, so an expectation covers the latest injection
 * alone. Focus, drag and mouse-over state carry over from call to call, which makes the order of
 * calls within a test matter. The press helper is driven directly, without the manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUILayouter.h"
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
			// The std::string operand makes this a string concatenation rather than pointer
			// arithmetic. The trailing space parts the entries when several windows hear one
			// injection.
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
			// Both windows share the log, so the order of its entries is the order in which the
			// handlers were called.
			w->m_oMouseHandler = oCUIWindow::oTEventHandler(&m_oLog, &MouseLog::OnMouse);
			return w;
		}
		void Mouse(int x, int y, bool leftPressed = false)
		{
			oCUIMouseBtnStatus status;
			// Down is the state of the button, pressed marks the call in which it went down. A
			// later call with down alone means the button is still held.
			status.m_oLeft.m_bDown = status.m_oLeft.m_bPressed = leftPressed;
			Mouse(x, y, status);
		}
		void Mouse(int x, int y, oCUIMouseBtnStatus const& status)
		{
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
		// The point lies in both windows: bottom spans 10 to 110, top 50 to 150. With a margin of
		// 5, top reports 80 - 50 - 5 = 25 and bottom would report 80 - 10 - 5 = 65.
		Mouse(80, 80);
		EXPECT_EQ(m_oLog.m_sLog, "top@25,25 ") << "client coordinates: minus position and margin";
		EXPECT_EQ(m_oMgr.MouseIsOverWindowThisFrame(), m_pTop);
		EXPECT_TRUE(m_pTop->IsMouseOver());
		// A window that is no mouse target lets the mouse through.
		m_pTop->SetMouseTarget(false);
		// Top still hears the mouse, and first; it merely no longer ends the walk, so bottom hears
		// it too and becomes the window under the mouse.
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
		// The points avoid top, which starts at 50 on both axes. The last row must stay outside
		// bottom, because the check after the loop expects the mouse to have left it.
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
		// Without a position of its own, inner sits at top's client origin, (55, 55) on the
		// desktop. Its 20 pixels hold (60, 60) but not (140, 140), which is still within top.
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
		// The modal window has no log handler, so an empty log means that neither top nor bottom
		// was told.
		oCUIWindow modal;
		modal.SetIdentifier("modal");
		modal.SetSize(10, 10, true);
		m_oMgr._ShowModalWindow(modal, false, false, m_pDesktop);
		Mouse(80, 80);
		EXPECT_EQ(m_oLog.m_sLog, "");
		// The modal window is a local and has to be taken down before it goes out of scope.
		m_oMgr.HideModalWindow(modal);
		Mouse(80, 80);
		EXPECT_EQ(m_oLog.m_sLog, "top@25,25 ");
	}

	TEST_F(UiMouseTest, DragStartsAfterFourPixels)
	{
		struct Starter
		{
			unsigned m_uStarts = 0;
			void OnDrag(oCUIDragEvent& e)
			{
				// The handler is also called for drag events that are not a start; those must
				// neither count nor add another object.
				if (!e.m_bStart)
					return;
				++m_uStarts;
				e.m_pData->m_aObjects.Add();
				e.m_bAccepted = true;
			}
		} starter;
		m_pTop->m_oDragHandler = oCUIWindow::oTDragHandler(&starter, &Starter::OnDrag);
		oCUIMouseBtnStatus held;
		held.m_oLeft.m_bDown = true;
		// The press makes top the drag candidate and fixes the point from which the distance is
		// measured. The drag begins in a later call, and the candidate is cleared then.
		Mouse(80, 80, true);
		EXPECT_EQ(m_oMgr._GetDragCandidate(), m_pTop);
		Mouse(82, 81, held);
		EXPECT_EQ(starter.m_uStarts, 0u) << "3 pixels (|dx| + |dy|) do not start it";
		Mouse(82, 82, held);
		EXPECT_EQ(starter.m_uStarts, 1u) << "4 pixels do";
		EXPECT_TRUE(m_oMgr.IsDragging());
		EXPECT_TRUE(m_oMgr.IsDropAccepted());
		EXPECT_EQ(m_oMgr._GetDragCandidate(), nullptr);
		// No release flag is set here: a left button that is no longer down is enough to end the
		// drag.
		Mouse(82, 82, oCUIMouseBtnStatus());
		EXPECT_FALSE(m_oMgr.IsDragging()) << "the release ends the drag";
	}

	TEST_F(UiMouseTest, PressHelperClicks)
	{
		enum EStep
		{
			Press,
			Hold,
			Release,
			Leave,
			RightPress,
			RightRelease
		};
		struct Row
		{
			std::vector<std::pair<EStep, int>> steps; // the step and the x position
			bool clicked;
			char const* why;
		};
		// In the row with Leave, the Hold that follows reports down without pressed. That does not
		// arm the helper again, so the Release gives no click.
		Row const rows[] = {
			{{{Press, 10}, {Release, 10}}, true, "press and release over the window"},
			{{{Press, 10}, {Hold, 20}, {Hold, 30}, {Release, 30}}, true, "moving inside between them"},
			{{{Press, 10}, {Leave, 0}, {Hold, 20}, {Release, 20}}, false, "leaving in between cancels"},
			{{{RightPress, 10}, {RightRelease, 10}}, false, "the disabled right button never arms"},
			{{{Release, 10}}, false, "a release alone"},
		};
		for (Row const& r : rows)
		{
			// Each row gets a new helper, so an armed state cannot leak into the next one.
			oCUIPressableHelper helper;
			bool clicked = false;
			for (auto const& [step, x] : r.steps)
			{
				oCUIMouseBtnStatus s;
				s.m_oLeft.m_bDown = step == Press || step == Hold;
				s.m_oLeft.m_bPressed = step == Press;
				s.m_oLeft.m_bReleased = step == Release;
				s.m_oRight.m_bDown = step == RightPress;
				s.m_oRight.m_bPressed = step == RightPress;
				s.m_oRight.m_bReleased = step == RightRelease;
				// Leave ignores its x. For the other steps the |= always makes the call, so the
				// helper sees every step even after a click was reported.
				if (step == Leave)
					helper.OnMouseQuit();
				else
					clicked |= helper.OnMouseOver(oCInt2(x, 5), s);
			}
			EXPECT_EQ(clicked, r.clicked) << r.why;
			EXPECT_FALSE(helper.m_bArmed) << r.why;
		}
	}

	TEST_F(UiMouseTest, RotatedChildrenAreHitWhereTheyAreDrawn)
	{
		// A 60 x 20 layout window (no margins) turned a quarter turn about its
		// centre (30, 10) stands 20 wide and 60 high there.
		oCUIWindow* turned = m_pDesktop->AddLayoutWindow(*oIUILayouter::Null);
		turned->SetIdentifier("turned");
		turned->SetPosition(200, 100);
		turned->SetSize(60, 20, true);
		turned->SetMouseTarget(true);
		turned->SetRotation(1.5707964f);
		turned->m_oMouseHandler = oCUIWindow::oTEventHandler(&m_oLog, &MouseLog::OnMouse);
		struct Row
		{
			int x, y;
			char const* expected;
			char const* why;
		};
		// The centre is at (230, 110) on the desktop. The point (230, 85) is 25 above it; turned
		// back, that is 25 to the left, so the window hears (30 - 25, 10) = (5, 10). The point
		// (250, 110) turns back to (30, -10), above the window.
		Row const rows[] = {
			{230, 85, "turned@5,10 ", "above the unturned rectangle, inside the turned one"},
			{220, 110, "turned@30,20 ", "left of the centre: the bottom edge, turned back"},
			{250, 110, "", "inside the unturned rectangle only"},
		};
		for (Row const& r : rows)
		{
			Mouse(r.x, r.y);
			EXPECT_EQ(m_oLog.m_sLog, r.expected) << r.why;
		}
	}

	TEST_F(UiMouseTest, HitsOfContainersAndTheTopmostLookup)
	{
		oCUIWindow* container = m_pDesktop->AddLayoutWindow(*oIUILayouter::Null);
		container->SetPosition(200, 200);
		container->SetSize(100, 50, true);
		container->SetMouseTarget(false);
		oCUIWindow* inside = container->AddWindow();
		inside->SetPosition(10, 10);
		inside->SetSize(20, 20, true);
		// HitTest takes positions relative to the container. The child covers 10 to 30 on both
		// axes, so (15, 15) hits it and (50, 40) hits bare container.
		EXPECT_FALSE(container->HitTest(oCInt2(50, 40))) << "not a target: only where a child is";
		EXPECT_TRUE(container->HitTest(oCInt2(15, 15)));
		container->SetMouseTarget(true);
		EXPECT_TRUE(container->HitTest(oCInt2(50, 40)));

		EXPECT_EQ(m_pDesktop->GetHigherWindowAt(oCInt2(0, 10), false), nullptr) << "the left edge is outside";
		// This lookup differs from the mouse walk, which reaches top first at the same point.
		EXPECT_EQ(m_pDesktop->GetHigherWindowAt(oCInt2(80, 80), false), m_pBottom) << "children are tried first to last";
		EXPECT_EQ(m_pDesktop->GetHigherWindowAt(oCInt2(215, 215), false), inside);
		EXPECT_EQ(m_pDesktop->GetHigherWindowAt(oCInt2(399, 299), false), m_pDesktop) << "no child there";
		m_pBottom->SetMouseTarget(false);
		EXPECT_EQ(m_pDesktop->GetHigherWindowAt(oCInt2(80, 80), false), m_pTop);
		EXPECT_EQ(m_pDesktop->GetHigherWindowAt(oCInt2(80, 80), true), m_pBottom) << "includeAll";
	}

	// A window its own mouse handler destroys ends the walk there and is
	// freed once, at the next window update.
	TEST_F(UiMouseTest, WindowDestroyedDuringItsMouseWalk)
	{
		struct Destroyer
		{
			oCUIWindow* m_pVictim = nullptr;
			void OnMouse(oCUIEvent& e)
			{
				if (e.m_pWindow == m_pVictim)
					m_pVictim->DestroyAndDelayDelete();
			}
		} destroyer;
		// The point (80, 80) also lies in inner, which a press would normally focus. The null
		// focus below shows that it is not chosen once its parent is destroyed.
		oCUIWindow* inner = m_pTop->AddWindow();
		inner->SetSize(50, 50, true);
		destroyer.m_pVictim = m_pTop;
		m_pTop->m_oMouseHandler = oCUIWindow::oTEventHandler(&destroyer, &Destroyer::OnMouse);
		Mouse(80, 80, true);
		EXPECT_EQ(m_oMgr.MouseIsOverWindowThisFrame(), nullptr) << "the destroyed window is nobody's target";
		EXPECT_EQ(m_oMgr.GetFocus(), nullptr);
		EXPECT_TRUE(m_oMgr.IsDelayDeleteWindow(*m_pTop));
		// A second request for a window already waiting must not lead to a second delete.
		m_oMgr.DelayDeleteWindow(*m_pTop);
		oSTime time;
		m_oMgr.CallWindowUpdates(time);
		// Bottom alone is left. The update has freed top, so the fixture's pointer to it is
		// cleared next.
		EXPECT_EQ(m_pDesktop->GetChildren().GetLength(), 1u);
		m_pTop = nullptr;
	}
} // namespace
