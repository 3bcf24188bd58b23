// Tooltips: who owns the shared tooltip window, where it goes, when it
// hides, and windows' own tooltips from a show handler.
#include <gtest/gtest.h>

#include <string>

#include "Kernel/Containers/oAlloc.h"
#include "UiRecording2d.h"
#include "UiTestSupport.h"
#include "Ui/oUILabel.h"

namespace
{
	// Stands in for a window's tooltip handlers. Both handlers append to one log, so a test can
	// check how often and in which order they were called. OnShow also answers the event from
	// m_pSupply and m_bHandle, which a test sets before it moves the mouse.
	struct ToolTipLog
	{
		std::string m_sLog;
		// Null offers no window of its own. A test that has let the manager free the supplied
		// window must set this back to null before the next show.
		oCUIWindow* m_pSupply = nullptr;
		bool m_bHandle = false;
		void OnShow(oCUIToolTipEvent& e)
		{
			// The flag goes into the text, so a show handler called with the wrong flag makes the
			// string comparison fail. OnHide does the same the other way round.
			m_sLog += e.m_bShown ? "show " : "show(false) ";
			e.m_pToolTipWindow = m_pSupply;
			e.m_bHandled = m_bHandle;
		}
		void OnHide(oCUIToolTipEvent& e) { m_sLog += e.m_bShown ? "hide(true) " : "hide "; }
	};

	// The shared tooltip as the manager makes it (a window whose title
	// keeps its margins): hidden, not a mouse
	// target, attach margins 10, client margins 4, 2, 4, 2. A 100 x 50
	// window "w" at (100, 100) with the text "Tip".
	class UiTooltipTest : public oCUiDesktopTest
	{
	protected:
		// The base SetUp has to run first, since it creates the desktop that the windows here are
		// added to.
		void SetUp() override
		{
			oCUiDesktopTest::SetUp();
			m_pTip = oNew<oCUILayoutWindow>();
			m_pTip->SetAttachMargin(oCUIMargin(10, 10, 10, 10));
			m_pTip->SetClientMargin(oCUIMargin(4, 2, 4, 2));
			// The tooltip can lie over its owner: at (150, 140) it is inside the window's 100 to
			// 200 by 100 to 150. If it took the mouse, the owner would no longer be the window
			// under it.
			m_pTip->SetMouseTarget(false);
			m_pTip->HideRightNow();
			m_oMgr._SetToolTipWindow(m_pTip);
			m_pDesktop->AddChild(*m_pTip);
			m_pWindow = m_pDesktop->AddWindow();
			m_pWindow->SetPosition(100, 100);
			m_pWindow->SetSize(100, 50, true);
			m_pWindow->SetToolTip("Tip");
		}
		// One call is one mouse update, and only the button's down state is set. The tests expect
		// the tooltip to react within that update, without a window update or a delay.
		void Mouse(int x, int y, bool down = false)
		{
			oCUIMouseBtnStatus s;
			s.m_oLeft.m_bDown = down;
			m_oMgr._InjectMouseInformation(*m_pDesktop, oCInt2(x, y), s);
		}
		oCInt2 TipAt() const { return m_pTip->GetPosition(); }

		oCUIWindow* m_pTip = nullptr;
		oCUIWindow* m_pWindow = nullptr;
	};

	// The offsets add up to 20 on each axis, so a mouse at (130, 120) gives (150, 140). The size
	// is the 60 x 12 set by hand plus the client margins: 60 + 4 + 4 = 68 and 12 + 2 + 2 = 16.
	TEST_F(UiTooltipTest, ShownAtTheMouseAndKeptInside)
	{
		m_pTip->SetMinInternalClientSize(oCInt2(60, 12));
		Mouse(130, 120);
		EXPECT_EQ(m_oMgr.GetToolTipOwner(), m_pWindow);
		EXPECT_TRUE(m_pTip->IsVisible());
		EXPECT_EQ(m_pTip->GetTitle(), "Tip");
		EXPECT_EQ(m_pTip->GetTextColor(), oColors::Blue);
		EXPECT_FALSE(m_pTip->IsMouseTarget());
		EXPECT_EQ(TipAt(), oCInt2(150, 140)) << "the mouse + (15, 15) + (5, 5)";
		EXPECT_EQ(m_pTip->GetSize(), oCInt2(68, 16)) << "the text's size + the client margins";
		// The owner keeps its tooltip where it was while the mouse moves over it.
		Mouse(140, 125);
		EXPECT_EQ(TipAt(), oCInt2(150, 140));
		// Near the right and bottom edges it is pushed back inside, 10 from them.
		m_pWindow->SetPosition(700, 560);
		// Leaves the window first. An owner keeps its tooltip's place, so without this step the
		// next update would not have to place it anew.
		Mouse(500, 300);
		// The usual offset would give (810, 610), outside the 800 x 600 desktop. The attach margin
		// of 10 and the tooltip's size pull it back to (722, 574).
		Mouse(790, 590);
		EXPECT_EQ(m_oMgr.GetToolTipOwner(), m_pWindow);
		EXPECT_EQ(TipAt(), oCInt2(800 - 10 - 68, 600 - 10 - 16));
	}

	// The owner is cleared together with the tooltip, which is why the first update without the
	// button can show it again although the mouse has not moved.
	TEST_F(UiTooltipTest, HiddenWhileAButtonIsDown)
	{
		Mouse(130, 120, true);
		EXPECT_FALSE(m_pTip->IsVisible()) << "shown and hidden again at once";
		EXPECT_EQ(m_oMgr.GetToolTipOwner(), nullptr);
		Mouse(130, 120, true);
		EXPECT_FALSE(m_pTip->IsVisible());
		Mouse(130, 120, false);
		EXPECT_TRUE(m_pTip->IsVisible()) << "back after the release";
		// Leaving the window hides it.
		Mouse(500, 500);
		EXPECT_FALSE(m_pTip->IsVisible());
		EXPECT_EQ(m_oMgr.GetToolTipOwner(), nullptr);
	}

	// An empty tooltip text and an empty ShowTextTooltip differ: the first still makes the window
	// the owner while nothing shows, the second hides the tooltip and clears the owner.
	TEST_F(UiTooltipTest, EmptyTextsAndChangedTexts)
	{
		m_pWindow->SetToolTip("");
		Mouse(130, 120);
		EXPECT_EQ(m_oMgr.GetToolTipOwner(), m_pWindow) << "an empty tooltip still takes the ownership";
		EXPECT_FALSE(m_pTip->IsVisible()) << "and shows nothing";
		Mouse(500, 500);
		m_pWindow->SetToolTip("Tip");
		Mouse(130, 120);
		EXPECT_TRUE(m_pTip->IsVisible());
		// No mouse update follows. The setter itself has to hide the tooltip, or the old text
		// would stay on screen.
		m_pWindow->SetToolTip("Other");
		EXPECT_FALSE(m_pTip->IsVisible()) << "a changed text hides the shown tooltip";
		EXPECT_EQ(m_oMgr.GetToolTipOwner(), nullptr);
		// ShowTextTooltip: any text at a point; an empty one hides.
		m_pWindow->ShowTextTooltip(oCInt2(10, 10), "Direct");
		EXPECT_EQ(m_pTip->GetTitle(), "Direct");
		// The window's 100 plus 5 is the client origin; the given 10 and an offset of 5 make 120.
		// The further 15 of a tooltip placed at the mouse is not added here.
		EXPECT_EQ(TipAt(), oCInt2(100 + 5 + 10 + 5, 100 + 5 + 10 + 5)) << "from the client origin";
		EXPECT_EQ(m_oMgr.GetToolTipOwner(), m_pWindow);
		m_pWindow->ShowTextTooltip(oCInt2(10, 10), "");
		EXPECT_FALSE(m_pTip->IsVisible());
		EXPECT_EQ(m_oMgr.GetToolTipOwner(), nullptr);
	}

	TEST_F(UiTooltipTest, TheHideHandlerHearsItGoAndTheOwnerIsCleared)
	{
		ToolTipLog log;
		m_pWindow->m_oToolTipHideHandler = oCUIWindow::oTToolTipHandler(&log, &ToolTipLog::OnHide);
		Mouse(130, 120);
		Mouse(500, 500);
		EXPECT_EQ(log.m_sLog, "hide ") << "told shown = false";
		EXPECT_EQ(m_oMgr.GetToolTipOwner(), nullptr) << "so that coming back shows it again";
		EXPECT_FALSE(m_pTip->IsVisible());
		Mouse(130, 120);
		EXPECT_TRUE(m_pTip->IsVisible());
	}

	// A window supplied by the show handler replaces the shared one. It gets the same place, mouse
	// + 20, and the same owner, but it is freed once it is no longer needed.
	TEST_F(UiTooltipTest, OwnTooltipWindowsFromTheShowHandler)
	{
		ToolTipLog log;
		m_pWindow->m_oToolTipShowHandler = oCUIWindow::oTToolTipHandler(&log, &ToolTipLog::OnShow);
		oCUIWindow* own = oNew<oCUIWindow>();
		own->SetSize(40, 20, true);
		log.m_pSupply = own;
		Mouse(130, 120);
		EXPECT_EQ(log.m_sLog, "show ");
		EXPECT_EQ(m_pWindow->_GetOwnToolTipWindow(), own);
		EXPECT_EQ(own->GetParent(), m_pDesktop) << "placed on the desktop";
		EXPECT_EQ(own->GetPosition(), oCInt2(150, 140));
		EXPECT_FLOAT_EQ(own->GetFadeTime(), 0.5f);
		EXPECT_FALSE(own->IsMouseTarget());
		EXPECT_TRUE(own->IsVisible());
		EXPECT_FALSE(m_pTip->IsVisible()) << "the shared window stays hidden";
		EXPECT_EQ(m_oMgr.GetToolTipOwner(), m_pWindow);
		// Leaving hides it at once and frees it at the next window update.
		Mouse(500, 500);
		// The checks on own have to come before the window update. Until then it is only hidden
		// and queued for deletion; afterwards the pointer must not be used.
		EXPECT_EQ(m_pWindow->_GetOwnToolTipWindow(), nullptr);
		EXPECT_FALSE(own->IsVisible());
		EXPECT_TRUE(m_oMgr.IsDelayDeleteWindow(*own));
		// No time passes in this update; it is run for the queued deletion alone.
		Update(0.f);
		// A handler that handles the event keeps the window from the ownership.
		log.m_pSupply = nullptr;
		log.m_bHandle = true;
		log.m_sLog.clear();
		Mouse(130, 120);
		// With the event handled there is no owner, so the next move over the same window asks the
		// handler again. Two moves therefore log two shows.
		Mouse(131, 120);
		EXPECT_EQ(log.m_sLog, "show show ") << "asked on every update";
		EXPECT_EQ(m_oMgr.GetToolTipOwner(), nullptr);
		EXPECT_FALSE(m_pTip->IsVisible());
	}

	TEST_F(UiTooltipTest, ModalDisabledWindowsShowNone)
	{
		m_pWindow->_SetModalDisabled(true);
		Mouse(130, 120);
		EXPECT_EQ(m_oMgr.GetToolTipOwner(), nullptr);
		EXPECT_FALSE(m_pTip->IsVisible());
	}

	// Takes the tooltip window from the manager, unlike the fixture above, which builds one by
	// hand, so the drawing below is that of the real one.
	class UiTooltipDraws : public oCUiDrawTest
	{
	};

	TEST_F(UiTooltipDraws, TheSharedLabelShowsTheTextFramed)
	{
		oCUIWindow* w = m_pDesktop->AddWindow();
		w->SetPosition(100, 100);
		w->SetSize(100, 50, true);
		w->SetToolTip("Hello");
		m_pMgr->_InjectMouseInformation(*m_pDesktop, oCInt2(130, 120), oCUIMouseBtnStatus());
		oCUIWindow* tip = m_pMgr->_GetToolTipWindow();
		ASSERT_NE(tip, nullptr);
		// Measured rather than written down, so the expected sizes follow the font. The client
		// margins add 4 + 4 to the width and 2 + 2 to the height.
		oCUInt2 const text = m_pFont->GetTextDimensions(oCTStrLiteral<char>("Hello"), 1.f);
		EXPECT_EQ(tip->GetRect(), oCIntRect(150, 140, int(text.m_uX) + 8, int(text.m_uY) + 4)) << "the text and the client margins";
		EXPECT_EQ(tip->GetFont(), m_pFont.Get()) << "the owner's font (the skin's)";
		oSTime time;
		// Without this step the tooltip would still be fading in, and the a1 at the end of the
		// expected lines, full opacity, would not match.
		time.Increment(0.2f); // past the tooltip's fade-in
		m_pMgr->CallWindowUpdates(time);
		std::vector<std::string> const log = Render();
		std::string const size = std::to_string(text.m_uX) + "," + std::to_string(text.m_uY);
		// The text starts at the tooltip's (150, 140) plus the left and top margins, (154, 142).
		// The frame covers the whole window, margins included, and being the last NineCells of the
		// frame puts it in front.
		EXPECT_EQ(Matching(log, "TextInRect"), std::vector<std::string>{"TextInRect Hello 154,142 " + size + " h0 v1 z1 j0 a1"});
		EXPECT_EQ(Matching(log, "NineCells").back(), "NineCells skin 0,0 6,6 190,37 196,43 150,140 " + std::to_string(150 + text.m_uX + 8) +
														 "," + std::to_string(140 + text.m_uY + 4) + " a1")
			<< "framed, in front of the window";
	}
} // namespace
