// The scroll bar's cursor, hover and drag; the scroll panel's layers,
// ratios, end anchoring, spans, wheel and smooth scrolling, with the empty
// and equal extents that would divide by zero.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Kernel/Containers/oAlloc.h"
#include "UiRecording2d.h"
#include "UiTestSupport.h"
#include "Ui/oUIScroll.h"

namespace
{
	// Counts the value events that arrive with m_bValidated set and ignores the rest. AddBar hooks
	// it to a bar, so a test can tell an update that raised an event from one that left the bar
	// alone.
	struct ValueCount
	{
		int m_iCount = 0;
		void OnValue(oCUIValueEvent& e)
		{
			if (e.m_bValidated)
				++m_iCount;
		}
	};

	// Places bars and panels on the fixture's desktop and drives them through the manager's mouse
	// injection. GoogleTest builds a new fixture for each test, so m_oValues starts at 0, but
	// within one test the count runs on; tests therefore compare against a saved count or an exact
	// running total.
	class UiScrollTest : public oCUiDesktopTest
	{
	protected:
		// One call is one injected mouse update at desktop coordinates. The tests pass 'p' to
		// press, 'h' to hold, 'r' to release and '.' for a plain move; a wheel of -1 scrolls
		// towards the end of the content and 1 back towards its start.
		void Mouse(int x, int y, char left, int wheel = 0)
		{
			m_oMgr._InjectMouseInformation(*m_pDesktop, oCInt2(x, y), oUiLeftButton(left, wheel));
		}
		// A vertical bar 10 x 100 at (100, 100), a quarter of the content shown.
		oCUIScrollBar* AddBar(float ratio, float position)
		{
			oCUIScrollBar* bar = oNew<oCUIScrollBar>();
			m_pDesktop->AddChild(*bar);
			bar->SetPosition(100, 100);
			bar->SetSize(10, 100, true);
			bar->InitScrollBar(oSScrollDir::Vertical, ratio, position);
			// Hooked up after InitScrollBar, so nothing raised while the bar is being set up can
			// enter the count. The handler points at the fixture's counter, which outlives the
			// test body.
			bar->m_oValueHandler = oCUIWindow::oTValueHandler(&m_oValues, &ValueCount::OnValue);
			return bar;
		}
		// A 200 x 100 panel at (0, 0) with content of the height.
		oCUIScrollPanel* AddPanel(uint32_t direction, float speed, bool endAnchored, int contentExtent)
		{
			// Works from the outside in: direction and size of the panel, then
			// UpdateScrollPanelSize for its layers, then the content. The content's size across
			// the scroll axis is read back from the layer, so the layers must be laid out before
			// that read.
			oCUIScrollPanel* panel = oNew<oCUIScrollPanel>();
			m_pDesktop->AddChild(*panel);
			panel->InitScrollPanel(direction, speed, endAnchored, false);
			panel->InitCursorSettings(false, false, 0.f);
			panel->SetSize(200, 100, true);
			panel->UpdateScrollPanelSize();
			oCUIWindow* content = panel->GetContentLayer();
			if (direction == oSScrollDir::Horizontal)
				content->SetSize(contentExtent, content->GetHeight(), true);
			else
				content->SetSize(content->GetWidth(), contentExtent, true);
			// The content has just changed its extent, so the ratio of view to content is worked
			// out again here. With a 100-pixel view and 400 pixels of content it becomes 0.25.
			panel->ComputeScrollSize();
			return panel;
		}

		ValueCount m_oValues;
	};

	TEST_F(UiScrollTest, CursorGeometryAndHover)
	{
		oCUIScrollBar* bar = AddBar(0.25f, 0.5f);
		// The rectangle is position then size, relative to the bar and not to the desktop. With
		// the bar at (100, 100) this cursor starts at desktop row 137.
		EXPECT_EQ(bar->ComputeCursorRect(), oCIntRect(0, 37, 10, 25)) << "length 25, top (100 - 25) x 0.5 truncated";
		// Mouse positions are in desktop pixels. The hit area leaves out the cursor's first column
		// and row and takes in the far ones: x from 101 to 110 and y from 138 to 162, where 162 =
		// 100 + 37 + 25.
		struct Row
		{
			int m_iX, m_iY;
			bool m_bOver;
			char const* m_sWhy;
		} const rows[] = {
			{105, 150, true, "inside"},
			{100, 150, false, "the first column is excluded"},
			{105, 137, false, "the first row is excluded"},
			{101, 138, true, "the second row and column are in"},
			{110, 162, true, "the last row and column are in"},
			{105, 163, false, "below the cursor"},
		};
		for (Row const& row : rows)
		{
			Mouse(row.m_iX, row.m_iY, '.');
			EXPECT_EQ(bar->IsCursorHovered(), row.m_bOver) << row.m_sWhy;
		}
		Mouse(300, 300, '.');
		EXPECT_FALSE(bar->IsCursorHovered()) << "leaving the bar";
		// Ratios outside [0, 1] (or not numbers) are taken inside.
		bar->SetScrollSizeRatio(std::nanf(""));
		// A ratio that is not a number counts as 0, so the cursor has no length.
		EXPECT_EQ(bar->ComputeCursorRect().m_i2Size.m_iY, 0);
		bar->SetScrollSizeRatio(3.f);
		// 3 is taken as 1, so the cursor fills the track. The position is still 0.5, but with no
		// travel left the top is (100 - 100) x 0.5 = 0.
		EXPECT_EQ(bar->ComputeCursorRect(), oCIntRect(0, 0, 10, 100));
	}

	TEST_F(UiScrollTest, DraggingTheCursor)
	{
		oCUIScrollBar* bar = AddBar(0.25f, 0.5f);
		// Row 150 is inside the cursor, which spans rows 138 to 162, so the press starts a drag.
		// It also fixes the reference point: position 0.5 at y = 150.
		Mouse(105, 150, 'p');
		EXPECT_TRUE(bar->IsDragging());
		EXPECT_EQ(m_oMgr.GetStealMouseWindow(), bar) << "the drag captures the mouse";
		Mouse(105, 165, 'h');
		// 15 pixels over a travel of 75 add 0.2, which takes the position from 0.5 to 0.7.
		EXPECT_NEAR(bar->GetScrollPos(), 0.5f + 15.f / 75.f, 1e-6f) << "the delta over the track (100 - 25)";
		EXPECT_EQ(m_oValues.m_iCount, 1);
		// The mouse has not moved since the last update, but the delta is measured from the press,
		// so it is still 15 pixels. The position stays the same and an event is raised all the
		// same.
		Mouse(105, 165, 'h');
		EXPECT_EQ(m_oValues.m_iCount, 2) << "each update with a delta from the drag start raises one";
		// 350 pixels below the press would add 350 / 75, about 4.67, so the position is held at 1.
		Mouse(400, 500, 'h');
		EXPECT_FLOAT_EQ(bar->GetScrollPos(), 1.f) << "captured: followed outside the bar, clamped";
		// 150 pixels above the press would take away 2, so the position is held at 0. The delta
		// still counts from the press at y = 150, not from the clamped end reached before.
		Mouse(105, 0, 'h');
		EXPECT_FLOAT_EQ(bar->GetScrollPos(), 0.f);
		Mouse(105, 0, 'r');
		EXPECT_FALSE(bar->IsDragging());
		EXPECT_EQ(m_oMgr.GetStealMouseWindow(), nullptr);
		// Saved so that the checks below do not depend on how many events the drag above raised.
		int const events = m_oValues.m_iCount;
		Mouse(105, 50, 'h');
		EXPECT_EQ(m_oValues.m_iCount, events) << "no drag after the release";

		// A cursor that fills the track drags nothing.
		bar->InitScrollBar(oSScrollDir::Vertical, 1.f, 0.f);
		// With a size ratio of 1 the travel is 100 - 100 = 0 and cannot serve as a divisor. The
		// 30-pixel drag must leave the position at 0 and raise no event.
		Mouse(105, 150, 'p');
		Mouse(105, 180, 'h');
		EXPECT_FLOAT_EQ(bar->GetScrollPos(), 0.f);
		EXPECT_EQ(m_oValues.m_iCount, events);
		Mouse(105, 180, 'r');

		// ManualScroll adds to the current position and clamps the sum. The position was already
		// 0, so the event comes even though the value does not change.
		bar->ManualScroll(-0.5f);
		EXPECT_FLOAT_EQ(bar->GetScrollPos(), 0.f) << "clamped";
		EXPECT_EQ(m_oValues.m_iCount, events + 1) << "with its event";
		// Unlike ManualScroll, SetScrollPos does not clamp; a caller that passes 7 reads 7 back.
		bar->SetScrollPos(7.f);
		EXPECT_FLOAT_EQ(bar->GetScrollPos(), 7.f) << "stored as it is";
		// Adding something that is not a number to 7 gives no number either, and neither end would
		// catch it in a plain comparison. The bar falls back to 0.
		bar->ManualScroll(std::nanf(""));
		EXPECT_FLOAT_EQ(bar->GetScrollPos(), 0.f) << "not a number: the start";
	}

	TEST_F(UiScrollTest, PanelLayersAndRatios)
	{
		// The speed of 0 makes scrolling immediate, so the positions below can be checked without
		// a frame update in between.
		oCUIScrollPanel* panel = AddPanel(oSScrollDir::Vertical, 0.f, false, 400);
		oCUIScrollBar* bar = panel->GetScrollBar();
		EXPECT_EQ(bar->GetTitle(), "ScrollBarScrollLayer");
		EXPECT_EQ(panel->GetMaskLayer()->GetTitle(), "ScrollPanelMaskLayer");
		EXPECT_EQ(panel->GetContentLayer()->GetTitle(), "ScrollPanelScrollingLayer");
		EXPECT_EQ(panel->GetContentLayer()->GetParent(), panel->GetMaskLayer());
		EXPECT_TRUE(panel->GetMaskLayer()->IsClip());
		EXPECT_EQ(bar->GetRect(), oCIntRect(190, 0, 10, 100));
		// The bar takes 10 pixels from the right of the 200-pixel panel, which leaves 190 for the
		// mask that clips the content.
		EXPECT_EQ(panel->GetMaskLayer()->GetRect(), oCIntRect(0, 0, 190, 100));
		EXPECT_FLOAT_EQ(bar->GetScrollSizeRatio(), 0.25f);
		EXPECT_FLOAT_EQ(bar->GetEffectiveCursorRatio(), 0.25f) << "not fixed: the size ratio";
		bar->ManualScroll(0.5f);
		// The content moves, not the view, so scrolling down gives it a negative offset.
		EXPECT_EQ(panel->GetContentLayer()->GetPosition(), oCInt2(0, -150)) << "0.5 x (400 - 100)";

		// A fixed cursor's length no longer depends on the content. Pixels are divided by the
		// 100-pixel view and percentages by 100, both capped at 1: 300 / 100 = 3 and 250 / 100 =
		// 2.5 become 1.
		struct Row
		{
			bool m_bPixels;
			float m_fSize;
			float m_fRatio;
			char const* m_sWhy;
		} const rows[] = {
			{true, 20.f, 0.2f, "20 pixels of a 100-pixel view"},
			{true, 300.f, 1.f, "at most the view"},
			{false, 30.f, 0.3f, "30 percent of the track"},
			{false, 250.f, 1.f, "at most the track"},
		};
		for (Row const& row : rows)
		{
			panel->InitCursorSettings(true, row.m_bPixels, row.m_fSize);
			panel->ComputeScrollSize();
			EXPECT_FLOAT_EQ(bar->GetEffectiveCursorRatio(), row.m_fRatio) << row.m_sWhy;
		}
	}

	TEST_F(UiScrollTest, ShortContentAndEndAnchoring)
	{
		oCUIScrollPanel* panel = AddPanel(oSScrollDir::Vertical, 0.f, true, 60);
		// 100 / 60 is about 1.67, capped at 1.
		EXPECT_FLOAT_EQ(panel->GetScrollBar()->GetScrollSizeRatio(), 1.f) << "everything shows";
		// The free space is 100 - 60 = 40, and end anchoring puts it above the content.
		EXPECT_EQ(panel->GetContentLayer()->GetPosition(), oCInt2(0, 40)) << "against the bottom";
		// The span is the whole content, which already shows. Asking for it must not pull the
		// anchored content up to 0.
		panel->ViewScrollTopBottom(0, 60);
		EXPECT_EQ(panel->GetContentLayer()->GetPosition(), oCInt2(0, 40));
		EXPECT_FLOAT_EQ(panel->GetScrollBar()->GetScrollPos(), 1.f) << "the bar stays at the end";
		// Long content starts at its end.
		oCUIScrollPanel* log = AddPanel(oSScrollDir::Vertical, 0.f, true, 300);
		EXPECT_FLOAT_EQ(log->GetScrollBar()->GetScrollPos(), 1.f);
		// 100 - 300 = -200 lines up the end of the content with the bottom of the view.
		EXPECT_EQ(log->GetContentLayer()->GetPosition(), oCInt2(0, -200));
		// Horizontal: against the right edge.
		oCUIScrollPanel* row = AddPanel(oSScrollDir::Horizontal, 0.f, true, 50);
		// The horizontal bar lies along the bottom, at 100 - 10 = 90, and takes no width from the
		// view. The content below is therefore anchored at 200 - 50 = 150.
		EXPECT_EQ(row->GetScrollBar()->GetRect(), oCIntRect(0, 90, 200, 10));
		EXPECT_EQ(row->GetContentLayer()->GetPosition(), oCInt2(150, 0));
	}

	TEST_F(UiScrollTest, ViewingSpans)
	{
		oCUIScrollPanel* panel = AddPanel(oSScrollDir::Vertical, 0.f, false, 400);
		oCUIWindow* content = panel->GetContentLayer();
		oCUIScrollBar* bar = panel->GetScrollBar();
		struct Row
		{
			int m_iTop, m_iBottom;
			int m_iY;
			float m_fBar;
			char const* m_sWhy;
		} const rows[] = {
			{250, 280, -180, 0.6f, "below: its bottom at the view's bottom"},
			{200, 260, -180, 0.6f, "already shown: nothing moves"},
			{20, 40, -20, 20.f / 300.f, "above: its top at the view's top"},
			{390, 400, -300, 1.f, "the last item"},
		};
		// The rows build on each other, since the content stays where the previous row left it.
		// After the first, rows 180 to 280 show, so the span 200 to 260 needs no move. The bar's
		// value is the offset over the range 400 - 100: 180 / 300 = 0.6.
		for (Row const& row : rows)
		{
			// Puts the bar out of step on purpose. SetScrollPos does not move the content, so the
			// expected value can come back only if ViewScrollTopBottom derives it from the
			// content's offset.
			bar->SetScrollPos(0.9f);
			panel->ViewScrollTopBottom(row.m_iTop, row.m_iBottom);
			EXPECT_EQ(content->GetPosition().m_iY, row.m_iY) << row.m_sWhy;
			EXPECT_FLOAT_EQ(bar->GetScrollPos(), row.m_fBar) << row.m_sWhy << " (speed 0 re-syncs the bar)";
		}
		// Content exactly as high as the view: no range to divide by.
		oCUIScrollPanel* exact = AddPanel(oSScrollDir::Vertical, 0.f, false, 100);
		exact->ViewScrollTopBottom(0, 100);
		// The range is 100 - 100 = 0, and the bar must end at 0 rather than at the result of 0 /
		// 0.
		EXPECT_FLOAT_EQ(exact->GetScrollBar()->GetScrollPos(), 0.f);
		// Horizontal panels do not scroll to spans.
		oCUIScrollPanel* row = AddPanel(oSScrollDir::Horizontal, 0.f, false, 400);
		row->ViewScrollTopBottom(200, 300);
		EXPECT_EQ(row->GetContentLayer()->GetPosition(), oCInt2(0, 0));
		EXPECT_FLOAT_EQ(row->GetScrollBar()->GetScrollPos(), 0.f);
	}

	TEST_F(UiScrollTest, SmoothScrolling)
	{
		// 2 content lengths per second: 800 pixels per second on 400.
		oCUIScrollPanel* panel = AddPanel(oSScrollDir::Vertical, 2.f, false, 400);
		oCUIWindow* content = panel->GetContentLayer();
		oCUIScrollBar* bar = panel->GetScrollBar();
		// The content's speed is in pixels, 2 x 400, while the bar's speed is in its own 0 to 1
		// positions.
		EXPECT_FLOAT_EQ(panel->GetContentSmoother().m_fSpeed, 800.f);
		EXPECT_FLOAT_EQ(panel->GetBarSmoother().m_fSpeed, 2.f);
		panel->ViewScrollTopBottom(300, 400);
		EXPECT_TRUE(panel->IsAnimating());
		EXPECT_EQ(content->GetPosition().m_iY, 0) << "not at once";
		Update(0.1f);
		EXPECT_EQ(content->GetPosition().m_iY, -80);
		// The bar moves about 0.267 in this step, more than the 0.2 that its initial speed of 2
		// would give. During a span scroll its pace is matched to the content's, so that both
		// arrive together.
		EXPECT_NEAR(bar->GetScrollPos(), 80.f / 300.f, 1e-5f) << "the bar keeps pace";
		Update(0.1f);
		Update(0.1f);
		EXPECT_EQ(content->GetPosition().m_iY, -240);
		// Another 80 pixels would lead to -320; the step is cut short at the target of -300.
		Update(0.1f);
		EXPECT_EQ(content->GetPosition().m_iY, -300);
		EXPECT_FLOAT_EQ(bar->GetScrollPos(), 1.f);
		EXPECT_FALSE(panel->IsAnimating()) << "both end together";
		// An update after the end must not move the content any further.
		Update(0.1f);
		EXPECT_EQ(content->GetPosition().m_iY, -300);

		// Hidden, the panel leaves the frame updates; shown again, it is back.
		EXPECT_TRUE(panel->IsRegisteredForUpdate());
		panel->HideRightNow();
		EXPECT_FALSE(panel->IsRegisteredForUpdate());
		panel->_SetVisible(true, true);
		EXPECT_TRUE(panel->IsRegisteredForUpdate());

		// Empty content: a speed of 0 for the content, positions stay numbers.
		oCUIScrollPanel* empty = AddPanel(oSScrollDir::Vertical, 2.f, false, 0);
		// The content's speed is 2 x 0 = 0, so it could never reach a target by moving. The
		// animation must still finish within the two updates.
		empty->ViewScrollTopBottom(10, 20);
		Update(0.1f);
		Update(0.1f);
		EXPECT_TRUE(std::isfinite(empty->GetScrollBar()->GetScrollPos()));
		EXPECT_FALSE(empty->IsAnimating());
	}

	TEST_F(UiScrollTest, Wheel)
	{
		oCUIScrollPanel* panel = AddPanel(oSScrollDir::Vertical, 0.f, false, 400);
		// A notch is worth 10 pixels of the content's full length, expressed as a bar position.
		EXPECT_FLOAT_EQ(panel->ComputeScrollStepRatio(), 10.f / 400.f);
		Mouse(50, 50, '.', -1);
		EXPECT_FLOAT_EQ(panel->GetScrollBar()->GetScrollPos(), 0.025f) << "down one notch";
		EXPECT_EQ(panel->GetContentLayer()->GetPosition(), oCInt2(0, -7)) << "0.025 x 300, truncated";
		// The first notch back returns to 0, and the second would go below it.
		Mouse(50, 50, '.', 1);
		Mouse(50, 50, '.', 1);
		EXPECT_FLOAT_EQ(panel->GetScrollBar()->GetScrollPos(), 0.f) << "clamped at the top";
		// An empty content layer: a notch goes to an end.
		oCUIScrollPanel* empty = AddPanel(oSScrollDir::Vertical, 0.f, false, 0);
		// Moved clear of the first panel, which covers x from 0 to 200, so that the wheel at x =
		// 350 reaches this one.
		empty->SetPosition(300, 0);
		// The step would be 10 / 0 here, so one notch takes the bar all the way to the end and the
		// next one all the way back.
		Mouse(350, 50, '.', -1);
		EXPECT_FLOAT_EQ(empty->GetScrollBar()->GetScrollPos(), 1.f);
		Mouse(350, 50, '.', 1);
		EXPECT_FLOAT_EQ(empty->GetScrollBar()->GetScrollPos(), 0.f);
		// Horizontal panels scroll sideways by the wheel.
		oCUIScrollPanel* row = AddPanel(oSScrollDir::Horizontal, 0.f, false, 400);
		row->SetPosition(0, 300);
		Mouse(50, 350, '.', -1);
		// The whole 200-pixel width is the view, so the range is 200 and a notch moves the content
		// by 5.
		EXPECT_EQ(row->GetContentLayer()->GetPosition(), oCInt2(-5, 0)) << "0.025 x (400 - 200)";
	}

	// Renders panels into a log of draw calls. The textures carry names, so that a test can pick
	// out the quads of the track, the cursor and the hovered cursor.
	class UiScrollDraws : public oCUiDrawTest
	{
	protected:
		// A 200 x 100 panel at (50, 40), the bar's three textures set.
		oCUIScrollPanel* AddPanel(uint32_t direction, int content, bool split)
		{
			oCUIScrollPanel* panel = oNew<oCUIScrollPanel>();
			m_pDesktop->AddChild(*panel);
			panel->SetPosition(50, 40);
			panel->InitScrollPanel(direction, 0.f, false, false);
			panel->InitCursorSettings(false, false, 0.f);
			panel->SetSize(200, 100, true);
			panel->UpdateScrollPanelSize();
			// Indexed by the oSScrollBarTexture values below, so the names must stay in that order
			// and there must be at least Count of them.
			char const* const names[] = {"track", "cursor", "over"};
			for (uint32_t i = 0; i < oSScrollBarTexture::Count; ++i)
				panel->InitScrollBarTexture(split, i, MakeTexture(16, 32, names[i]), oCInt2(4, 4), oCInt2(12, 28), oCInt2(3, 3),
					oCUInt2(0u, 1u), oCColor(1.f, 1.f, 1.f, 0.5f));
			oCUIWindow* layer = panel->GetContentLayer();
			// The content's extent goes along the scroll axis; the other side keeps the size the
			// layer already has.
			layer->SetSize(direction == oSScrollDir::Horizontal ? content : layer->GetWidth(),
				direction == oSScrollDir::Horizontal ? layer->GetHeight() : content, true);
			panel->ComputeScrollSize();
			return panel;
		}
	};

	TEST_F(UiScrollDraws, PlainBars)
	{
		oCUIScrollPanel* panel = AddPanel(oSScrollDir::Vertical, 400, false);
		panel->GetScrollBar()->SetScrollPos(0.5f);
		std::vector<std::string> log = Render();
		// The bar starts at 50 + 190 = 240. The textures were set up with an alpha of 0.5, but a
		// plain bar draws with 1; the split bar is the one that applies it.
		EXPECT_EQ(QuadsOf(log, "track"), std::vector<std::string>{"240,40 250,140 uv 0,0 1,1 a1"}) << "over the bar, opaque";
		// 40 + 37 = 77 is the top and 77 + 25 = 102 the bottom.
		EXPECT_EQ(QuadsOf(log, "cursor"), std::vector<std::string>{"240,77 250,102 uv 0,0 1,1 a1"}) << "a quarter, halfway";
		EXPECT_TRUE(QuadsOf(log, "over").empty());
		oCUIMouseBtnStatus status;
		// (245, 90) lies inside the cursor drawn above. The hover texture replaces the normal one
		// instead of being drawn over it.
		m_pMgr->_InjectMouseInformation(*m_pDesktop, oCInt2(245, 90), status);
		log = Render();
		EXPECT_TRUE(QuadsOf(log, "cursor").empty());
		EXPECT_EQ(QuadsOf(log, "over").size(), 1u) << "hovered: the hover texture";
		// Everything fits: no bar at all.
		panel->GetContentLayer()->SetSize(190, 60, true);
		panel->ComputeScrollSize();
		log = Render();
		EXPECT_TRUE(QuadsOf(log, "track").empty());
		EXPECT_TRUE(QuadsOf(log, "over").empty());

		// Horizontal bars turn their (vertical) textures a quarter.
		m_pDesktop->RemoveChild(*panel);
		// The panel was taken off the desktop first, so the next log holds the quads of the
		// horizontal panel alone.
		panel->DestroyAndDelete();
		AddPanel(oSScrollDir::Horizontal, 400, false);
		log = Render();
		// Stops the test before the first element is read from an empty list.
		ASSERT_EQ(QuadsOf(log, "track").size(), 1u);
		std::string const track = QuadsOf(log, "track")[0];
		EXPECT_NE(track.find(" uv "), std::string::npos);
		EXPECT_EQ(track.find("uv 0,0 1,1"), std::string::npos) << "turned texture corners: " << track;
	}

	TEST_F(UiScrollDraws, SplitBars)
	{
		AddPanel(oSScrollDir::Vertical, 400, true);
		std::vector<std::string> const log = Render();
		// With a border of 3, the track's 10 x 100 gives 7,97 and the cursor's 10 x 25 gives 7,22.
		// The bar stands at 0, so the cursor starts at the top of the track, at row 40.
		EXPECT_EQ(Matching(log, "Split"), (std::vector<std::string>{
											  "Split track 0,0 4,4 12,28 16,32 3,3 7,97 240,40 250,140 t0,1",
											  "Split cursor 0,0 4,4 12,28 16,32 3,3 7,22 240,40 250,65 t0,1",
										  }))
			<< "corner, inner corner and texture size; the destination border and the size minus it";
		ASSERT_FALSE(QuadsOf(log, "track").empty());
		EXPECT_NE(QuadsOf(log, "track")[0].find(" a0.5"), std::string::npos) << "the texture's colour times the alpha";
	}
} // namespace
