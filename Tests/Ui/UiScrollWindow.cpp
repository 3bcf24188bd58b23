// The flat scroll bar's geometry and drawing, and the scroll window: the
// wheel with and without the focus, content that fits, dragging the bar with
// the mouse captured, a window too short to drag in, scrolling to an end.

#include <gtest/gtest.h>

#include <string>

#include "Ui/Editor/oUIScrollWindow.h"
#include "UiEditorSupport.h"

namespace
{
	// Gives the tests a scroll window whose content height alone decides whether it scrolls: above
	// 200 it overflows, up to 200 it fits.
	class UiScrollWindowTest : public oCUiEditorTest
	{
	protected:
		// 215 x 215 at (100, 100): a client area of 200 x 200 beside the bar;
		// one child of the given height.
		oCUIScrollWindow* Window(int contentHeight)
		{
			oCUIScrollWindow* window = Add<oCUIScrollWindow>(*m_pDesktop, 100, 100, 215, 215);
			// Kept in a member so that tests can focus or hide the child after the window is made.
			m_pChild = Add<oCUIWindow>(*window, 0, 0, 100, contentHeight);
			return window;
		}
		oCUIWindow* m_pChild = nullptr;
	};
} // namespace

TEST(UiScrollHelper, CursorSizeAndPosition)
{
	// The sizes in the rows agree with view x content / (2 x content - view) in integers, then
	// divided by the view. For 201 that is 40200 / 202 = 199 of 200, or 0.995; for 100000 it is
	// 100 of 200, or 0.5. The position is measured over what the cursor leaves free, 200 - 133 =
	// 67.
	struct Case
	{
		int content, view, offset;
		bool shown;
		float size, position;
		char const* why;
	} const cases[] = {
		{400, 200, 0, true, 0.665f, 0.f, "twice the view: 80000 / 600 = 133 of 200, about two thirds"},
		{400, 200, -200, true, 0.665f, 0.335f, "at the end the cursor ends at the bar's end"},
		{400, 200, -100, true, 0.665f, 0.165f, "halfway: (67 x -100 / -200) = 33 in integers"},
		{201, 200, 0, true, 0.995f, 0.f, "just overflowing: nearly the whole bar"},
		{100000, 200, 0, true, 0.5f, 0.f, "very long content: never under half"},
		{200, 200, 0, false, 0.f, 0.f, "content that fits"},
		{100, 200, 0, false, 0.f, 0.f, "short content"},
		{100, 0, 0, false, 0.f, 0.f, "an empty view"},
	};
	for (Case const& c : cases)
	{
		oCUiScrollHelper::oCUiScrollInfo info;
		// Values that the helper does not produce itself. If they are still there after a false
		// result, it left the info untouched.
		info.m_fSize = info.m_fPosition = -1.f;
		EXPECT_EQ(oCUiScrollHelper::ComputeScrollInfo(c.content, c.view, c.offset, info), c.shown) << c.why;
		EXPECT_FLOAT_EQ(info.m_fSize, c.shown ? c.size : -1.f) << c.why;
		EXPECT_FLOAT_EQ(info.m_fPosition, c.shown ? c.position : -1.f) << c.why;
	}
	EXPECT_EQ(oCUiScrollHelper::GetScrollThickness(), 15);
}

TEST_F(UiScrollWindowTest, ContentThatFitsHasNoBarAndDoesNotScroll)
{
	oCUIScrollWindow* window = Window(150);
	window->SetClientOffset(oCInt2(-5, -30));
	// With the focus set, the wheel would be allowed to scroll, so the unchanged offset below is
	// due to the content fitting.
	m_pMgr->SetFocus(window);
	std::vector<std::string> const log = Render();
	EXPECT_EQ(window->GetClientOffset(), oCInt2(0, 0)) << "clamped to 0 as it draws";
	EXPECT_TRUE(Matching(log, "LineRect").empty()) << "no bar";
	Mouse(150, 150, oUiButtons('-', '-', -1));
	EXPECT_EQ(window->GetClientOffset(), oCInt2(0, 0)) << "the wheel changes nothing";
}

TEST_F(UiScrollWindowTest, TheWheelScrollsOnlyAFocusedWindow)
{
	oCUIScrollWindow* window = Window(400);
	(void)Render();
	Mouse(150, 150, oUiButtons('-', '-', -1));
	EXPECT_EQ(window->GetClientOffset().m_iY, 0) << "neither it nor a child has the focus";
	// Focus on the child is enough for its scroll window to take the wheel.
	m_pMgr->SetFocus(m_pChild);
	Mouse(150, 150, oUiButtons('-', '-', -1));
	// 215 / 2 = 107 is larger than 600 / 10 = 60, so a notch moves 60 pixels.
	EXPECT_EQ(window->GetClientOffset().m_iY, -60) << "min(215 / 2, 600 / 10) with a child focused";
	// Six notches in all would reach -360; the content ends at 200 - 400 = -200.
	for (int i = 0; i < 5; ++i)
		Mouse(150, 150, oUiButtons('-', '-', -1));
	EXPECT_EQ(window->GetClientOffset().m_iY, -200) << "clamped at the content's end";
	Mouse(150, 150, oUiButtons('-', '-', 1));
	// Counts from the clamped offset, -200 + 60, so the notches beyond the end leave nothing to
	// undo.
	EXPECT_EQ(window->GetClientOffset().m_iY, -140);
}

TEST_F(UiScrollWindowTest, DraggingTheBarFollowsTheMouseUntilAReleaseAnywhere)
{
	oCUIScrollWindow* window = Window(400);
	(void)Render();
	// x = 310 lies in the 15-pixel strip of the bar, from 300 to 315. The mouse moves there
	// without a button first, then presses.
	Mouse(310, 150, oUiButtons('-'));
	Mouse(310, 150, oUiButtons('p'));
	EXPECT_TRUE(window->GrabScrollProxy().IsDragging()) << "a press in the right margin";
	EXPECT_EQ(m_pMgr->GetStealMouseWindow(), window);
	EXPECT_TRUE(window->GetHasFocus());
	EXPECT_EQ(oPlatform::GetCursorType(), oPlatform::oCursor::Hand);
	Mouse(310, 170, oUiButtons('h'));
	// (400 - 200) x 20 / (int)(0.335 x 215) = 4000 / 72.
	EXPECT_EQ(window->GetClientOffset().m_iY, -55);
	// The update that carries the release still applies its movement. 410 pixels from the press
	// would scroll far beyond the content, so the offset stops at -200.
	Mouse(700, 560, oUiButtons('r'));
	EXPECT_FALSE(window->GrabScrollProxy().IsDragging()) << "the capture brings the release from outside";
	EXPECT_EQ(m_pMgr->GetStealMouseWindow(), nullptr);
	EXPECT_EQ(oPlatform::GetCursorType(), oPlatform::oCursor::Default);
	EXPECT_EQ(window->GetClientOffset().m_iY, -200) << "the last move, clamped";
}

TEST_F(UiScrollWindowTest, AWindowWithoutTravelDoesNotFollowADrag)
{
	oCUIScrollWindow* window = Window(400);
	(void)Render();
	Mouse(310, 150, oUiButtons('-'));
	Mouse(310, 150, oUiButtons('p'));
	ASSERT_TRUE(window->GrabScrollProxy().IsDragging());
	// Shrinks the window in the middle of the drag. The travel is a share of the window's height,
	// so it becomes 0 while the drag is still on.
	window->SetSize(215, 0, true);
	// Gives the proxy 400 pixels of content directly, with no drawing in between, so there is
	// something to scroll when the mouse moves.
	window->GrabScrollProxy().SetContentSize(oCInt2(100, 400));
	Mouse(310, 190, oUiButtons('h'));
	EXPECT_EQ(window->GetClientOffset().m_iY, 0) << "no division by an empty travel";
}

TEST_F(UiScrollWindowTest, ScrollsToEitherEnd)
{
	oCUIScrollWindow* window = Window(400);
	// Works before the window has been drawn once.
	window->ScrollToBottom();
	EXPECT_EQ(window->GetClientOffset().m_iY, -200);
	window->ScrollToTop();
	EXPECT_EQ(window->GetClientOffset().m_iY, 0);
	m_pChild->_SetVisible(false, true);
	EXPECT_EQ(window->ComputeChildrenSize(), oCInt2(0, 0)) << "hidden children do not count";
	// The far corner is 30 + 10 and 50 + 20. The hidden child is 100 x 400 and would dominate the
	// result if it counted.
	Add<oCUIWindow>(*window, 30, 50, 10, 20);
	EXPECT_EQ(window->ComputeChildrenSize(), oCInt2(40, 70)) << "the union's far corner";
}

TEST_F(UiScrollWindowTest, DrawsTheBarAndItsCursor)
{
	oCUIScrollWindow* window = Window(400);
	window->SetClientOffset(oCInt2(0, -200));
	std::vector<std::string> const log = Render();
	EXPECT_EQ(Matching(log, "Rect 300,100 15,215").size(), 1u) << "the bar along the right edge";
	EXPECT_EQ(Matching(log, "LineRect 300,100 15,215 w1").size(), 1u) << "outlined";
	// y = 100 + (int)(215 x 0.335) + 2, (int)(0.665 x 215) - 2 high.
	EXPECT_EQ(Matching(log, "Rect 301,174 12,140").size(), 1u) << "the cursor at the end";
}
