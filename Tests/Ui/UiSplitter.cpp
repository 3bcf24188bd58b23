// Sizeable and splitter windows: docking, dragging a sizer (never under 8,
// also from the bottom), collapsing and restoring, a drag and drop over a
// collapsed strip, the panes of each splitter mode through a resize, a bar
// dragged past the window's end, and their strips.

#include <gtest/gtest.h>

#include <string>

#include "Ui/Editor/oUISplitter.h"
#include "Ui/oUILayouter.h"
#include "UiEditorSupport.h"

namespace
{
	// Fixture for the tests below. The points passed to Mouse are desktop points, so the sizer of
	// a fresh Panel is hit at x 292 to 300. The button letters are '-' up, 'p' pressed, 'h' held,
	// 'r' released and 'd' double click. A test that starts a drag and drop empties the manager's
	// drag data again at its end.
	class UiSplitterTest : public oCUiEditorTest
	{
	protected:
		// 200 x 300 at (100, 100), the sizer on the right (client x 192 to 200).
		oCUISizeableWindow* Panel() { return Add<oCUISizeableWindow>(*m_pDesktop, 100, 100, 200, 300); }
		// A drag of something over the desktop.
		void StartDragAndDrop() { m_pMgr->GrabDragData().m_aObjects.Add(); }
	};
} // namespace

// Dock(border, 150, 20) makes the panel 150 thick against its border and keeps the first 20 of the
// other axis free. In the 500 x 400 frame a left panel is 400 - 20 = 380 high, a right one starts
// at x 500 - 150 = 350, and a bottom one at y 400 - 150 = 250.
TEST_F(UiSplitterTest, DockingPlacesThePanelAndItsSizer)
{
	struct Case
	{
		oCUISizeableWindow::EBorder::Type border;
		oCIntRect rect;
		// Left, top, right, bottom: the 8 sits on the side that carries the sizer, which keeps the
		// client area off the strip.
		oCUIMargin margin;
		uint32_t attach;
		char const* why;
	} const cases[] = {
		{oCUISizeableWindow::EBorder::Left, oCIntRect(0, 20, 150, 380), oCUIMargin(0, 0, 8, 0), 7, "left: the sizer on the right"},
		{oCUISizeableWindow::EBorder::Right, oCIntRect(350, 20, 150, 380), oCUIMargin(8, 0, 0, 0), 11, "right: the sizer on the left"},
		{oCUISizeableWindow::EBorder::Top, oCIntRect(20, 0, 480, 150), oCUIMargin(0, 0, 0, 8), 13, "top: the sizer below"},
		{oCUISizeableWindow::EBorder::Bottom, oCIntRect(20, 250, 480, 150), oCUIMargin(0, 8, 0, 0), 14, "bottom: the sizer above"},
	};
	for (Case const& c : cases)
	{
		oCUIWindow* frame = Add<oCUILayoutWindow>(*m_pDesktop, 0, 0, 500, 400);
		frame->SetLayouter(*oIUILayouter::Null);
		// The 10 x 10 start size appears in no expected rectangle, so a Dock that changed nothing
		// would fail every case.
		oCUISizeableWindow* panel = Add<oCUISizeableWindow>(*frame, 0, 0, 10, 10);
		panel->Dock(c.border, 150, 20);
		EXPECT_EQ(panel->GetRect(), c.rect) << c.why;
		EXPECT_EQ(panel->GetClientMargin(), c.margin) << c.why;
		EXPECT_EQ(panel->GetAttach(), c.attach) << c.why;
		frame->DestroyAndDelete();
	}
}

// The width follows the distance from the press. From 295 to 265 is 30 to the left, so 200 becomes
// 170. From 295 to 20 would give 200 - 275 = -75, and the limit of 8 holds instead.
TEST_F(UiSplitterTest, ARightSizerDraggedPastTheLeftEdgeLeavesEight)
{
	oCUISizeableWindow* panel = Panel();
	Mouse(295, 150, oUiButtons('-'));
	EXPECT_EQ(oPlatform::GetCursorType(), oPlatform::oCursor::SizeWE);
	Mouse(295, 150, oUiButtons('p'));
	ASSERT_TRUE(panel->IsDragging());
	// The panel holds the mouse during the drag. The move to x 20 below is far outside the panel,
	// which starts at x 100, and still has to resize it.
	EXPECT_EQ(m_pMgr->GetStealMouseWindow(), panel);
	Mouse(265, 150, oUiButtons('h'));
	EXPECT_EQ(panel->GetWidth(), 170);
	Mouse(20, 150, oUiButtons('h'));
	EXPECT_EQ(panel->GetWidth(), 8) << "never under the strip";
	// This update only shows the button up, with no release reported, and that alone must end the
	// drag and give the mouse back.
	Mouse(20, 150, oUiButtons('-'));
	EXPECT_FALSE(panel->IsDragging()) << "the button went up";
	EXPECT_EQ(m_pMgr->GetStealMouseWindow(), nullptr);
}

// The edge opposite the sizer stays where it is. With a left sizer the right edge stays at 300: a
// move of +20 gives x 120 and width 180, and a move far past it stops at x 292 with width 8. With
// a top sizer a move of -20 gives y 80 and height 320.
TEST_F(UiSplitterTest, EverySideResizesFromItsSizer)
{
	struct Case
	{
		oCUISizeableWindow::EBorder::Type side;
		// Each grab point lies within the 8 wide strip of its side, such as y 392 to 400 for the
		// bottom one. The size changes by to - grab, not by the distance to the edge.
		oCInt2 grab, to;
		oCIntRect rect;
		char const* why;
	} const cases[] = {
		{oCUISizeableWindow::EBorder::Right, {295, 150}, {315, 150}, oCIntRect(100, 100, 220, 300), "wider to the right"},
		{oCUISizeableWindow::EBorder::Left, {104, 150}, {124, 150}, oCIntRect(120, 100, 180, 300), "the left edge follows"},
		{oCUISizeableWindow::EBorder::Left, {104, 150}, {500, 150}, oCIntRect(292, 100, 8, 300), "not under 8 from the left"},
		{oCUISizeableWindow::EBorder::Top, {150, 104}, {150, 84}, oCIntRect(100, 80, 200, 320), "the top edge follows"},
		{oCUISizeableWindow::EBorder::Bottom, {150, 395}, {150, 425}, oCIntRect(100, 100, 200, 330), "a bottom sizer resizes too"},
	};
	for (Case const& c : cases)
	{
		oCUISizeableWindow* panel = Panel();
		panel->SetDraggableSizerSide(c.side);
		Mouse(c.grab.m_iX, c.grab.m_iY, oUiButtons('-'));
		Mouse(c.grab.m_iX, c.grab.m_iY, oUiButtons('p'));
		EXPECT_TRUE(panel->IsDragging()) << c.why;
		Mouse(c.to.m_iX, c.to.m_iY, oUiButtons('h'));
		EXPECT_EQ(panel->GetRect(), c.rect) << c.why;
		// Ends the drag before the panel is deleted, so the next case starts with the button up
		// and no window holding the mouse.
		Mouse(c.to.m_iX, c.to.m_iY, oUiButtons('r'));
		panel->DestroyAndDelete();
	}
}

// The strip moves with the width, and the mouse points follow it. At 20 wide it covers x 112 to
// 120, hence 115. Collapsed to 8 it covers 100 to 108, hence 104.
TEST_F(UiSplitterTest, ADoubleClickCollapsesAndRestoresAtLeastTwentyFive)
{
	oCUISizeableWindow* panel = Panel();
	panel->SetSize(20, 300, true);
	Mouse(115, 150, oUiButtons('-'));
	Mouse(115, 150, oUiButtons('d'));
	EXPECT_TRUE(panel->IsCollapsed());
	EXPECT_EQ(panel->GetWidth(), 8);
	EXPECT_FALSE(panel->IsDragging()) << "the double click does nothing else";
	// Lets the button go between the two double clicks, so the second one is a new click and not a
	// button still down.
	Mouse(104, 150, oUiButtons('r'));
	Mouse(104, 150, oUiButtons('d'));
	EXPECT_EQ(panel->GetWidth(), 25) << "collapsed from 20, restored to at least 25";
	panel->ToggleCollapse();
	panel->ToggleCollapse();
	EXPECT_EQ(panel->GetWidth(), 25);
	panel->SetDraggableSizerSide(oCUISizeableWindow::EBorder::Left);
	panel->Collapse();
	// The panel spans 100 to 125 at this point. With the right edge kept at 125, a width of 8 puts
	// the left edge at 117, and UnCollapse moves it back to 100.
	EXPECT_EQ(panel->GetRect(), oCIntRect(117, 100, 8, 300)) << "a left sizer keeps the right edge";
	panel->Collapse();
	EXPECT_EQ(panel->GetWidth(), 8) << "collapsing a collapsed panel does nothing";
	panel->UnCollapse();
	EXPECT_EQ(panel->GetRect(), oCIntRect(100, 100, 25, 300));
}

// The same mouse update is sent twice, first with empty drag data and then with an entry in it.
// Only the second may expand the panel, so a held button alone is not enough. It returns to the
// 200 it had before Collapse.
TEST_F(UiSplitterTest, ADragAndDropOverACollapsedStripExpandsIt)
{
	oCUISizeableWindow* panel = Panel();
	panel->Collapse();
	ASSERT_TRUE(panel->IsCollapsed());
	Mouse(104, 150, oUiButtons('h'));
	EXPECT_TRUE(panel->IsCollapsed()) << "no drag and drop yet";
	StartDragAndDrop();
	Mouse(104, 150, oUiButtons('h'));
	EXPECT_EQ(panel->GetWidth(), 200);
	m_pMgr->GrabDragData().Reset();
}

// The kept pane takes its 120, the bar 8, and the other pane the rest: 400 - 120 - 8 = 272 across,
// or 300 - 120 - 8 = 172 down. The first pane is the left or top one in every mode; the mode only
// chooses which of the two is kept.
TEST_F(UiSplitterTest, SplitterPanesInEveryMode)
{
	using Mode = oCUISplitterWindow::ESplitterMode;
	struct Case
	{
		Mode::Type mode;
		// Relative to the splitter, not the desktop: it stands at (50, 50), yet the first pane
		// starts at (0, 0).
		oCIntRect first, second;
		char const* why;
	} const cases[] = {
		{Mode::LeftKept, oCIntRect(0, 0, 120, 300), oCIntRect(128, 0, 272, 300), "the left pane keeps 120"},
		{Mode::RightKept, oCIntRect(0, 0, 272, 300), oCIntRect(280, 0, 120, 300), "the right pane keeps 120"},
		{Mode::BottomKept, oCIntRect(0, 0, 400, 172), oCIntRect(0, 180, 400, 120), "the bottom pane keeps 120"},
		{Mode::TopKept, oCIntRect(0, 0, 400, 120), oCIntRect(0, 128, 400, 172), "the top pane keeps 120"},
	};
	for (Case const& c : cases)
	{
		oCUISplitterWindow* split = Add<oCUISplitterWindow>(*m_pDesktop, 50, 50, 400, 300);
		split->SetSplitterMode(c.mode, 120);
		EXPECT_EQ(split->GetFirstPane()->GetRect(), c.first) << c.why;
		EXPECT_EQ(split->GetSecondPane()->GetRect(), c.second) << c.why;
		split->DestroyAndDelete();
	}
}

// A resize changes only the pane that is not kept. At 600 wide the right pane starts at 600 - 120
// = 480 and the left one gets 480 - 8 = 472. At 100 wide the left one would get 100 - 128 = -28
// and is held at 0.
TEST_F(UiSplitterTest, ModeOneKeepsTheRightPaneThroughAResize)
{
	oCUISplitterWindow* split = Add<oCUISplitterWindow>(*m_pDesktop, 50, 50, 400, 300);
	split->SetSplitterMode(oCUISplitterWindow::ESplitterMode::RightKept, 120);
	split->SetSize(600, 300, true);
	EXPECT_EQ(split->GetSecondPane()->GetRect(), oCIntRect(480, 0, 120, 300));
	EXPECT_EQ(split->GetFirstPane()->GetWidth(), 472);
	split->SetSize(100, 300, true);
	EXPECT_EQ(split->GetSecondPane()->GetWidth(), 120) << "kept even when the window is narrower";
	EXPECT_EQ(split->GetFirstPane()->GetWidth(), 0) << "the other pane never goes negative";
}

// The kept width is 120 plus or minus the mouse's move, limited to 0 up to 400 - 8 = 392. With the
// left pane kept the bar is pressed at x 174, so 230 adds 56 and gives 176. With the right pane
// kept it is pressed at 326, so 230 is 96 to the left and gives 216.
TEST_F(UiSplitterTest, DraggingTheBarStaysInsideTheWindow)
{
	struct Case
	{
		oCUISplitterWindow::ESplitterMode::Type mode;
		int toX;
		int kept;
		char const* why;
	} const cases[] = {
		{oCUISplitterWindow::ESplitterMode::LeftKept, 230, 176, "the left pane follows the bar"},
		{oCUISplitterWindow::ESplitterMode::LeftKept, 900, 392, "past the end: the right pane is left empty, not negative"},
		{oCUISplitterWindow::ESplitterMode::LeftKept, 0, 0, "past the start: the left pane is empty"},
		{oCUISplitterWindow::ESplitterMode::RightKept, 230, 216, "the right pane gains what the bar moves left"},
		{oCUISplitterWindow::ESplitterMode::RightKept, -500, 392, "the right pane at most the window less the bar"},
	};
	for (Case const& c : cases)
	{
		oCUISplitterWindow* split = Add<oCUISplitterWindow>(*m_pDesktop, 50, 50, 400, 300);
		split->SetSplitterMode(c.mode, 120);
		// The bar starts after the first pane.
		int const bar = 50 + split->GetFirstPane()->GetWidth() + 4;
		Mouse(bar, 100, oUiButtons('-'));
		Mouse(bar, 100, oUiButtons('p'));
		EXPECT_TRUE(split->IsDragging()) << c.why;
		Mouse(c.toX, 100, oUiButtons('h'));
		EXPECT_EQ(split->GetKeptPane()->GetWidth(), c.kept) << c.why;
		// Both panes are checked, since a limit on the kept pane alone could still push the other
		// one below 0.
		EXPECT_GE(split->GetFirstPane()->GetWidth(), 0) << c.why;
		EXPECT_GE(split->GetSecondPane()->GetWidth(), 0) << c.why;
		Mouse(c.toX, 100, oUiButtons('r'));
		EXPECT_FALSE(split->IsDragging());
		split->DestroyAndDelete();
	}
}

// The bar moves when the pane collapses. It is double clicked at its middle, 50 + 120 + 4, and
// afterwards lies at x 50 to 58. The second pane then starts at 8 and gets 400 - 8 = 392.
TEST_F(UiSplitterTest, TheSplitterCollapsesItsKeptPaneAndADragOverTheBarOpensIt)
{
	oCUISplitterWindow* split = Add<oCUISplitterWindow>(*m_pDesktop, 50, 50, 400, 300);
	split->SetSplitterMode(oCUISplitterWindow::ESplitterMode::LeftKept, 120);
	Mouse(50 + 124, 100, oUiButtons('-'));
	Mouse(50 + 124, 100, oUiButtons('d'));
	EXPECT_TRUE(split->IsCollapsed());
	EXPECT_EQ(split->GetSecondPane()->GetRect(), oCIntRect(8, 0, 392, 300));
	StartDragAndDrop();
	// This point is over the second pane. A drag there must leave the splitter collapsed; only the
	// bar opens it.
	Mouse(50 + 300, 100, oUiButtons('h'));
	EXPECT_TRUE(split->IsCollapsed()) << "not over the bar";
	Mouse(50 + 4, 100, oUiButtons('h'));
	EXPECT_FALSE(split->IsCollapsed()) << "over the bar";
	EXPECT_EQ(split->GetFirstPane()->GetWidth(), 120) << "restored";
	m_pMgr->GrabDragData().Reset();
}

// The last two pairs of a NineCells line are the corners of the drawn strip. The panel's are x 292
// to 300 over its full height. The bar lies above the kept 80: 50 + 200 - 80 - 8 = 162, down to
// 170.
TEST_F(UiSplitterTest, DrawsTheStripsAndTheBar)
{
	oCUISizeableWindow* panel = Panel();
	oCUISplitterWindow* split = Add<oCUISplitterWindow>(*m_pDesktop, 400, 50, 300, 200);
	split->SetSplitterMode(oCUISplitterWindow::ESplitterMode::BottomKept, 80);
	std::vector<std::string> log = Render();
	std::vector<std::string> const cells = Matching(log, "NineCells ");
	ASSERT_EQ(cells.size(), 2u);
	EXPECT_NE(cells[0].find("0,0 5,20 6,31 7,32 292,100 300,400"), std::string::npos) << "the panel's last 8 columns: " << cells[0];
	EXPECT_NE(cells[1].find("0,0 20,5 31,6 32,7 400,162 700,170"), std::string::npos) << "the bar under the first pane: " << cells[1];
	panel->SetDraggableSizerSide(oCUISizeableWindow::EBorder::Bottom);
	// A log holds one frame, so the new sizer side needs another Render. Going from an upright to
	// a lying strip also swaps x and y in the first four pairs, 5,20 becoming 20,5.
	log = Render();
	EXPECT_NE(Matching(log, "NineCells ")[0].find("0,0 20,5 31,6 32,7 100,392 300,400"), std::string::npos)
		<< "a bottom sizer draws its strip too";
}
