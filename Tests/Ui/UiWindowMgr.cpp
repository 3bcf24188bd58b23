// The window manager: mouse capture, drag over a desktop, modal windows,
// delayed deletion, the references it drops when windows go, the tooltip
// window's desktop and the desktop's own size handling.
#include <gtest/gtest.h>

#include <string>

#include "Kernel/Containers/oAlloc.h"
#include "Support/TestRenderWindow.h"
#include "Ui/oUILayouter.h"
#include "UiTestSupport.h"

namespace
{
	class UiWindowMgrTest : public oCUiDesktopTest
	{
	protected:
		void SetUp() override
		{
			// The base fixture makes the desktop, so it goes first; only then can the test's
			// render window be given to it.
			oCUiDesktopTest::SetUp();
			m_pDesktop->_SetRenderWindow(&m_oRenderWindow);
		}
		// The place is relative to the parent. Boxes keep a default client margin of 5 on the left
		// and top, which the expected points below count for each level.
		oCUIWindow* Box(oCUIWindow& parent, char const* id, int x, int y, int w, int h)
		{
			oCUIWindow* box = parent.AddWindow();
			box->SetIdentifier(id);
			box->SetPosition(x, y);
			box->SetSize(w, h, true);
			return box;
		}
		void Mouse(oCInt2 const& p, oCUIMouseBtnStatus const& status = oCUIMouseBtnStatus())
		{
			m_oMgr._InjectMouseInformation(*m_pDesktop, p, status);
		}

		oCTestRenderWindow m_oRenderWindow{800, 600};
	};

	// Logs the windows that hear the mouse or a drag, with their points.
	struct oSEventLog
	{
		std::string m_sLog;
		oCUIWindow const* m_pAccepting = nullptr;
		// When set, the accepting window also empties the drag data on a drop, which is how it
		// takes the objects for itself.
		bool m_bTakeDrop = false;
		void OnMouse(oCUIEvent& e) { Add("mouse", e.m_pWindow, e.m_i2MousePos); }
		void OnDrag(oCUIDragEvent& e)
		{
			Add(e.m_bDrop ? "drop" : "over", e.m_pWindow, e.m_i2Position);
			if (e.m_pWindow == m_pAccepting)
			{
				e.m_bAccepted = true;
				e.m_sMessage = "here";
				if (e.m_bDrop && m_bTakeDrop)
					e.m_pData->m_aObjects.Clear();
			}
		}
		void Add(char const* what, oCUIWindow const* w, oCInt2 const& p)
		{
			// Writes kind:identifier@x,y and a trailing space, so that several events in one
			// update can be compared as a single string, order included.
			m_sLog += std::string(what) + ":" + w->GetIdentifier().GetPtr() + "@" + std::to_string(p.m_iX) + "," + std::to_string(p.m_iY) + " ";
		}
	};

	TEST_F(UiWindowMgrTest, CaptureRoutesOnlyToItsWindow)
	{
		oSEventLog log;
		oCUIWindow* panel = Box(*m_pDesktop, "panel", 100, 100, 300, 200);
		oCUIWindow* slider = Box(*panel, "slider", 20, 30, 100, 10);
		oCUIWindow* other = Box(*m_pDesktop, "other", 500, 100, 100, 100);
		for (oCUIWindow* w : {panel, slider, other})
			w->m_oMouseHandler = oCUIWindow::oTEventHandler(&log, &oSEventLog::OnMouse);
		slider->StealMouse();
		EXPECT_TRUE(m_oRenderWindow.GetCaptureMouse()) << "the render window captures the platform's mouse";
		// No mouse has been injected yet: the capture alone makes the slider the window under the
		// mouse.
		EXPECT_EQ(m_oMgr.MouseIsOverWindowThisFrame(), slider);
		struct Row
		{
			// Desktop points, turned into the slider's client space by taking off its origin (130,
			// 140): 550 - 130 = 420 and 150 - 140 = 10. Points outside are not clamped, so -50
			// gives -180.
			oCInt2 mouse;
			char const* expected;
			char const* why;
		};
		// The slider's client origin is at 100 + 5 + 20 + 5, 100 + 5 + 30 + 5.
		Row const rows[] = {
			{oCInt2(140, 145), "mouse:slider@10,5 ", "over it"},
			{oCInt2(550, 150), "mouse:slider@420,10 ", "over another window"},
			{oCInt2(-50, 900), "mouse:slider@-180,760 ", "outside the render window"},
		};
		for (Row const& r : rows)
		{
			log.m_sLog.clear();
			Mouse(r.mouse);
			EXPECT_EQ(log.m_sLog, r.expected) << r.why;
		}
		slider->UnStealMouse();
		EXPECT_FALSE(m_oRenderWindow.GetCaptureMouse());
		log.m_sLog.clear();
		// With the capture gone the point goes to the window under it. The other box has its
		// client origin at 500 + 5 = 505, so x = 550 - 505 = 45.
		Mouse(oCInt2(550, 150));
		EXPECT_EQ(log.m_sLog, "mouse:other@45,45 ") << "released: the tree again";

		// A captured window that leaves its desktop, or goes, gives the capture up.
		slider->StealMouse();
		// Removal does not free the slider, which is added again below; it only ends the capture.
		panel->RemoveChild(*slider);
		EXPECT_EQ(m_oMgr.GetStealMouseWindow(), nullptr);
		EXPECT_FALSE(m_oRenderWindow.GetCaptureMouse());
		panel->AddChild(*slider);
		slider->StealMouse();
		slider->DestroyAndDelete();
		EXPECT_EQ(m_oMgr.GetStealMouseWindow(), nullptr);
		EXPECT_FALSE(m_oRenderWindow.GetCaptureMouse());
		// The slider lay here; with it freed, the walk has to pass without touching it.
		Mouse(oCInt2(140, 145));
	}

	TEST_F(UiWindowMgrTest, DragOverThreeDropTargets)
	{
		oSEventLog log;
		oCUIWindow* targets[3] = {Box(*m_pDesktop, "a", 0, 0, 100, 100), Box(*m_pDesktop, "b", 100, 0, 100, 100),
			Box(*m_pDesktop, "c", 200, 0, 100, 100)};
		for (oCUIWindow* w : targets)
			w->m_oDragHandler = oCUIWindow::oTDragHandler(&log, &oSEventLog::OnDrag);
		log.m_pAccepting = targets[1];
		// An entry in the drag data is all that puts a drag under way; no window has to start it.
		m_oMgr.GrabDragData().m_aObjects.Add();
		oCUIMouseBtnStatus held;
		held.m_oLeft.m_bDown = true;
		struct Row
		{
			oCInt2 mouse;
			bool released;
			bool accepted;
			char const* expected;
			char const* why;
		};
		Row const rows[] = {
			{oCInt2(50, 50), false, false, "over:a@45,45 ", "over a, which refuses"},
			{oCInt2(150, 50), false, true, "over:b@45,45 ", "over b, which accepts"},
			{oCInt2(250, 50), false, false, "over:c@45,45 ", "the flag is cleared each update"},
			{oCInt2(150, 60), true, true, "drop:b@45,55 ", "dropped on b"},
		};
		for (Row const& r : rows)
		{
			log.m_sLog.clear();
			oCUIMouseBtnStatus status = held;
			status.m_oLeft.m_bDown = !r.released;
			status.m_oLeft.m_bReleased = r.released;
			Mouse(r.mouse, status);
			EXPECT_EQ(log.m_sLog, r.expected) << r.why;
			EXPECT_EQ(m_oMgr.IsDropAccepted(), r.accepted) << r.why;
		}
		EXPECT_EQ(m_oMgr.GrabDragData().m_sFeedbackMessage, "here");
		EXPECT_FALSE(m_oMgr.IsDragging()) << "the release ends the drag";
		EXPECT_EQ(m_oMgr.GrabDragData().m_iMode, 2);

		// A target that takes the drop stops the walk.
		oCUIWindow* inner = Box(*targets[1], "inner", 0, 0, 50, 50);
		inner->m_oDragHandler = oCUIWindow::oTDragHandler(&log, &oSEventLog::OnDrag);
		Box(*targets[1], "late", 0, 0, 50, 50)->m_oDragHandler = oCUIWindow::oTDragHandler(&log, &oSEventLog::OnDrag);
		log.m_pAccepting = inner;
		log.m_bTakeDrop = true;
		m_oMgr.GrabDragData().m_aObjects.Add();
		oCUIMouseBtnStatus released;
		released.m_oLeft.m_bReleased = true;
		log.m_sLog.clear();
		Mouse(oCInt2(120, 20), released);
		EXPECT_EQ(log.m_sLog, "drop:b@15,15 drop:inner@10,10 ");
	}

	TEST_F(UiWindowMgrTest, TwoModalWindows)
	{
		oCUIWindow* other = m_pDesktop->AddWindow();
		oCUIWindow* first = oNew<oCUIWindow>();
		oCUIWindow* second = oNew<oCUIWindow>();
		EXPECT_FALSE(m_oMgr.HasTopModal());
		first->SetSize(100, 50, true);
		m_oMgr._ShowModalWindow(*first, true, false, m_pDesktop);
		EXPECT_EQ(first->GetPosition(), oCInt2(350, 275)) << "centred";
		// Sets the mouse for the next window: 780 and 590 leave too little room for 100 x 50, so
		// it ends at 800 - 100 and 600 - 50.
		Mouse(oCInt2(780, 590));
		second->SetSize(100, 50, true);
		m_oMgr._ShowModalWindow(*second, false, true, nullptr);
		EXPECT_EQ(second->GetPosition(), oCInt2(700, 550)) << "at the mouse, kept inside the desktop";
		EXPECT_TRUE(m_oMgr.HasTopModal());
		EXPECT_EQ(m_oMgr.GetTopModal(), second);
		EXPECT_EQ(m_oMgr.GetFocus(), second);
		EXPECT_TRUE(other->IsModalDisabled());
		EXPECT_TRUE(first->IsModalDisabled());
		oCUIEvent click(nullptr, oCInt2(), oCUIMouseBtnStatus());
		// Hides the top of the stack, although the event's window is null here. The window is only
		// unparented, so the test still owns it and deletes it below.
		m_oMgr.DoHideModalWindowOnClick(click);
		EXPECT_EQ(second->GetParent(), nullptr);
		EXPECT_FALSE(first->IsModalDisabled()) << "the first is enabled again";
		EXPECT_TRUE(other->IsModalDisabled()) << "the others stay disabled";
		oCUIWindow* late = m_pDesktop->AddWindow();
		EXPECT_TRUE(late->IsModalDisabled()) << "joined under a modal window";
		// Although added later, the new window goes below the modal one, which stays last among
		// the children.
		EXPECT_EQ(m_pDesktop->GetChildren().GetLast(), first);
		m_oMgr.HideModalWindow(*first);
		EXPECT_FALSE(m_oMgr.HasTopModal());
		EXPECT_FALSE(other->IsModalDisabled());
		EXPECT_FALSE(late->IsModalDisabled());
		oDelete(second);
		m_oMgr._ShowModalWindow(*first, false, false, m_pDesktop);
		m_oMgr.DoDestroyModalWindowOnClick(click);
		// A destroy from a click only queues the window; it is still alive here and goes at the
		// update.
		EXPECT_TRUE(m_oMgr.IsDelayDeleteWindow(*first));
		Update(0.01f);
		EXPECT_FALSE(m_oMgr.HasTopModal()) << "freed at the update, off the stack";
		EXPECT_FALSE(other->IsModalDisabled());
	}

	TEST_F(UiWindowMgrTest, DestroyedModalWindowLeavesTheStack)
	{
		oCUIWindow* modal = oNew<oCUIWindow>();
		m_oMgr._ShowModalWindow(*modal, false, false, m_pDesktop);
		// Deleted directly, without a hide first and without the queue: the stack has to drop it
		// on its own.
		modal->DestroyAndDelete();
		EXPECT_FALSE(m_oMgr.HasTopModal());
	}

	// Run under the address sanitizer: every window here is freed exactly once.
	TEST_F(UiWindowMgrTest, DelayedDeletionFreesOnce)
	{
		oCUIWindow* w = m_pDesktop->AddWindow();
		w->SetFocus();
		m_oMgr.DelayDeleteWindow(*w);
		m_oMgr.DelayDeleteWindow(*w);
		EXPECT_TRUE(m_oMgr.IsDelayDeleteWindow(*w));
		EXPECT_EQ(m_pDesktop->GetChildren().GetLength(), 1u);
		Update(0.01f);
		EXPECT_EQ(m_pDesktop->GetChildren().GetLength(), 0u) << "queued twice, freed once";
		EXPECT_EQ(m_oMgr.GetFocus(), nullptr);

		// A window destroyed by the pass queues others: they go in the same pass.
		struct Chain
		{
			oCUIWindowMgr* m_pMgr;
			oCUIWindow* m_pNext = nullptr;
			// Runs while the queue is being worked through, so the queue grows during its own
			// pass.
			void OnDestroy(oCUIEvent&)
			{
				if (m_pNext != nullptr)
					m_pMgr->DelayDeleteWindow(*m_pNext);
			}
		} chain{&m_oMgr};
		oCUIWindow* first = m_pDesktop->AddWindow();
		chain.m_pNext = m_pDesktop->AddWindow();
		first->m_oDestroyHandler = oCUIWindow::oTEventHandler(&chain, &Chain::OnDestroy);
		m_oMgr.DelayDeleteWindow(*first);
		Update(0.01f);
		EXPECT_TRUE(m_pDesktop->GetChildren().IsEmpty());

		// A parent and its child queued: the parent's destruction frees the
		// child, which leaves the queue.
		oCUIWindow* parent = m_pDesktop->AddWindow();
		oCUIWindow* child = parent->AddWindow();
		oCUIWindow* grandChild = child->AddWindow();
		m_oMgr.DelayDeleteWindow(*parent);
		m_oMgr.DelayDeleteWindow(*grandChild);
		// The child leaves its parent at once but is freed later, so the parent's own destruction
		// no longer reaches it.
		child->DestroyAndDelayDelete();
		EXPECT_TRUE(parent->GetChildren().IsEmpty());
		Update(0.01f);
		EXPECT_TRUE(m_pDesktop->GetChildren().IsEmpty());

		// A queued window freed by its owner before the update.
		oCUIWindow* early = m_pDesktop->AddWindow();
		m_oMgr.DelayDeleteWindow(*early);
		// The deletion has to take the queue entry with it, or the update would free the window a
		// second time.
		early->DestroyAndDelete();
		Update(0.01f);
	}

	TEST_F(UiWindowMgrTest, AWindowThatGoesLeavesNoReference)
	{
		oCUIWindow* tooltip = oNew<oCUIWindow>();
		m_oMgr._SetToolTipWindow(tooltip);
		oCUIWindow* panel = m_pDesktop->AddWindow();
		oCUIWindow* w = panel->AddWindow();
		// Laid on the panel, the tooltip is among the children that go when the panel is
		// destroyed, unless it is moved away first.
		panel->AddChild(*tooltip);
		m_oMgr._ShowModalWindow(*oNew<oCUIWindow>(), false, false, m_pDesktop);
		oCUIWindow* modal = m_oMgr.GetTopModal();
		// Set after the modal window is shown, since showing one can take the focus.
		w->SetFocus();
		w->StealMouse();
		m_oMgr._SetToolTipOwner(w);
		m_oMgr._SetDragCandidate(w, oCInt2(1, 1));
		m_oMgr._RegisterScriptCreatedWindow(*w);
		EXPECT_TRUE(m_oMgr._IsScriptCreatedWindow(*w));
		// Destroys the parent and not the window the manager refers to, so the references must be
		// dropped for descendants too.
		panel->DestroyAndDelete();
		EXPECT_EQ(m_oMgr.GetFocus(), nullptr);
		EXPECT_EQ(m_oMgr.GetStealMouseWindow(), nullptr);
		EXPECT_EQ(m_oMgr.GetToolTipOwner(), nullptr);
		EXPECT_EQ(m_oMgr._GetDragCandidate(), nullptr);
		EXPECT_EQ(m_oMgr._GetToolTipWindow(), tooltip) << "the shared tooltip is not freed with the window it lay on";
		EXPECT_EQ(tooltip->GetParent(), m_pDesktop);
		EXPECT_FALSE(tooltip->IsVisible()) << "hidden with its owner";
		modal->DestroyAndDelete();
		EXPECT_FALSE(m_oMgr.HasTopModal());
		tooltip->DestroyAndDelete();
		EXPECT_EQ(m_oMgr._GetToolTipWindow(), nullptr);

		oCUIWindow* scripted = m_pDesktop->AddWindow();
		m_oMgr._RegisterScriptCreatedWindow(*scripted);
		// The window registered earlier has already been freed; an entry left for it would be used
		// here.
		m_oMgr.DeleteScriptCreatedWindows();
		Update(0.01f);
		EXPECT_TRUE(m_pDesktop->GetChildren().IsEmpty());
	}

	TEST_F(UiWindowMgrTest, RemovedDesktopsGiveTheTooltipToDesktopZero)
	{
		oCUIDesktop* second = m_oMgr._AddDesktop(nullptr, "Second");
		EXPECT_EQ(m_oMgr.GetDesktopCount(), 2u);
		oCUIWindow* tooltip = oNew<oCUIWindow>();
		m_oMgr._SetToolTipWindow(tooltip);
		// Asking for the tooltip on a desktop also moves it there.
		EXPECT_EQ(m_oMgr.GetToolTipWnd(*second), tooltip);
		EXPECT_EQ(tooltip->GetDesktop(), second);
		m_oMgr._RemoveDesktop(*second);
		EXPECT_EQ(m_oMgr.GetDesktopCount(), 1u);
		EXPECT_EQ(m_oMgr.GetDesktop(1), nullptr);
		EXPECT_EQ(tooltip->GetDesktop(), m_pDesktop);
		Update(0.01f);
		EXPECT_EQ(m_oMgr.GetFocusedDesktop(), m_pDesktop);

		oCUIDesktop* third = m_oMgr._AddDesktop(nullptr, "Third");
		m_oMgr._RemoveDesktop(*m_pDesktop);
		EXPECT_EQ(tooltip->GetDesktop(), third) << "removing desktop 0 moves it to the new desktop 0";
		Update(0.01f);
		// The fixture's member named the desktop just removed; it has to name one the manager
		// still holds.
		m_pDesktop = third;

		oCUIDesktop* fourth = m_oMgr._AddDesktop(nullptr, "Fourth");
		fourth->DestroyAndDelete();
		EXPECT_EQ(m_oMgr.GetDesktopCount(), 1u) << "a desktop freed directly leaves the list";
	}

	TEST_F(UiWindowMgrTest, DesktopSizeLaysOutItsChildren)
	{
		oCUIWindow* game = m_pDesktop->AddWindow();
		// A full fit attaches the window to all four sides, so it follows the desktop; the corner
		// box then follows the window in turn.
		game->FitToParent(true, 0);
		oCUIWindow* corner = Box(*game, "corner", 0, 0, 40, 20);
		corner->MoveTo(oSUIWindowAttach::Right | oSUIWindowAttach::Bottom, true);
		oCIntRect const before = corner->GetRect();
		m_pDesktop->SetSize(1000, 500, true);
		EXPECT_EQ(game->GetSize(), oCInt2(1000, 500));
		// The change of size, 1000 - 800 and 500 - 600, reaches the corner box whole, since it
		// keeps its distances to the right and bottom.
		EXPECT_EQ(corner->GetPosition(), before.m_i2TopLeft + oCInt2(200, -100));
		EXPECT_FLOAT_EQ(m_pDesktop->GetAspectRatio(), 2.0f);
	}
} // namespace
