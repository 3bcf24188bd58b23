// The shared layouters and the two window updaters.
#include <gtest/gtest.h>

#include <cmath>

#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUIWindowUpdater.h"
#include "UiTestSupport.h"

namespace
{
	// Lays out small window trees on a test desktop and runs timed updaters on them, then compares
	// rectangles in whole pixels. The helpers make children of a fixed size or of a required size,
	// and a layouter set on the parent places them, mostly through an explicit LayoutChildren. The
	// updater tests instead step the time with UpdateAt, which sets the clock and calls the window
	// updates the updaters registered for.
	class UiLayoutersTest : public oCUiDesktopTest
	{
	protected:
		// Passing true to SetSize fixes the size, so the child no longer follows its content. The
		// attach margin is room the parent's layouter keeps around the child, outside w x h.
		oCUIWindow* Sized(oCUIWindow& parent, int32_t w, int32_t h, oCUIMargin const& attach = oCUIMargin())
		{
			oCUIWindow* child = parent.AddWindow();
			child->SetAttachMargin(attach);
			child->SetSize(w, h, true);
			return child;
		}
		// A window of automatic size whose content needs w x h with its margins.
		oCUIWindow* Needing(oCUIWindow& parent, int32_t w, int32_t h)
		{
			// An ordinary window has client margins of 5 on each side, so 10 is taken off both
			// axes: for 50 x 20 the content asks 40 x 10.
			oCUIWindow* child = parent.AddWindow();
			child->SetMinInternalClientSize(oCInt2(w - 10, h - 10));
			return child;
		}
		// Sets an absolute time, not a step; the tests pass rising values.
		void UpdateAt(float time)
		{
			m_oTime.SetCurrent(time);
			m_oMgr.CallWindowUpdates(m_oTime);
		}
	};

	TEST_F(UiLayoutersTest, NullKeepsTheSizeAndBoundChildrenCoversThem)
	{
		oCUIWindow* null = m_pDesktop->AddWindow();
		null->SetLayouter(*oIUILayouter::Null);
		null->SetSize(100, 50, false); // automatic size stays on
		// Far larger than its parent: if the layouter measured children, the parent would grow
		// past 100 x 50.
		Sized(*null, 300, 300);
		null->LayoutChildren(true);
		EXPECT_EQ(null->GetSize(), oCInt2(100, 50)) << "the measure is its own client size";

		oCUIWindow* bound = m_pDesktop->AddWindow();
		oCUIWindow* child = Sized(*bound, 30, 20, oCUIMargin(1, 2, 3, 4));
		child->SetPosition(10, 5);
		bound->LayoutChildren(true);
		// The margin adds 1 + 3 across and 2 + 4 down, and the child's own position counts too,
		// which gives 44 x 31.
		EXPECT_EQ(bound->CalcRequiredChildrenSize(), oCInt2(10 + 30 + 1 + 3, 5 + 20 + 2 + 4));
		EXPECT_EQ(bound->GetSize(), oCInt2(44 + 10, 31 + 10)) << "plus its own margins";
		// The floor holds for each axis by itself: 80 beats the 44 needed across, but 10 is below
		// the 31 needed down, so the height stays 41.
		bound->SetMinInternalClientSize(oCInt2(80, 10));
		EXPECT_EQ(bound->GetSize(), oCInt2(90, 41)) << "the floor widens it at once";
		EXPECT_EQ(bound->CalcMinSizeWithChildren(), oCInt2(90, 41));
	}

	TEST_F(UiLayoutersTest, VertMiniColumn)
	{
		oCUIWindow* column = m_pDesktop->AddWindow();
		column->SetLayouter(*oIUILayouter::VertMini);
		oCUIWindow* first = Sized(*column, 40, 30, oCUIMargin(0, 10, 0, 10));
		oCUIWindow* second = Sized(*column, 60, 20);
		// No LayoutChildren call comes before this: adding and sizing the children has already
		// placed them. The second starts at 10 + 30 + 10 = 50, below the first child's lower
		// margin.
		EXPECT_EQ(first->GetPosition(), oCInt2(0, 10));
		EXPECT_EQ(second->GetPosition(), oCInt2(0, 50));
		EXPECT_EQ(column->GetHeight(), 70 + 5 + 5) << "70 and the top and bottom client margins";
		EXPECT_EQ(column->GetWidth(), 60 + 5 + 5);
		EXPECT_EQ(first->GetWidth(), 60) << "every child takes the client width";
		// If it counted, its 15 pixels would make the column 95 high.
		Sized(*column, 10, 15)->HideRightNow();
		EXPECT_EQ(column->GetHeight(), 80) << "a hidden child takes no room";
	}

	TEST_F(UiLayoutersTest, HorzMiniRow)
	{
		struct Row
		{
			oIUILayouter const* layouter;
			bool hideThird;
			oCIntRect expected[3];
			char const* why;
		};
		// Children that need 50, 60 and 70 by 20 in a 300 x 40 row of layout
		// windows (no margins): 120 pixels are free.
		Row const rows[] = {
			{oIUILayouter::HorzMini, false, {{0, 10, 50, 20}, {50, 10, 60, 20}, {110, 10, 70, 20}}, "no expansion"},
			{oIUILayouter::HorzMiniExpandLast, false, {{0, 10, 50, 20}, {50, 10, 60, 20}, {110, 10, 190, 20}},
				"-1: the third takes the free width"},
			{oIUILayouter::HorzMiniExpandLast, true, {{0, 10, 50, 20}, {50, 10, 60, 20}, {}},
				"the third hidden: no visible child is expanded"},
			{oIUILayouter::HorzMiniExpandFirst, false, {{0, 10, 170, 20}, {170, 10, 60, 20}, {230, 10, 70, 20}},
				"0: the first"},
		};
		for (Row const& r : rows)
		{
			// The children sit at y 10 because they are centred across the row: (40 - 20) / 2. An
			// expanded child gets its own width plus the free 120, so 70 becomes 190 and 50
			// becomes 170.
			oCUIWindow* row = m_pDesktop->AddLayoutWindow(*r.layouter);
			row->SetSize(300, 40, true);
			oCUIWindow* children[3] = {Needing(*row, 50, 20), Needing(*row, 60, 20), Needing(*row, 70, 20)};
			if (r.hideThird)
				children[2]->HideRightNow();
			row->LayoutChildren(true);
			for (int i = 0; i < (r.hideThird ? 2 : 3); ++i)
				EXPECT_EQ(children[i]->GetRect(), r.expected[i]) << r.why << ", child " << i;
			row->DestroyAndDelete();
		}

		// Right-aligned from the second child on: those run from the right edge.
		oCUILayouterHorzMini const rightFromSecond(1, oCUILayouterHorzMini::c_iNoExpanded);
		oCUIWindow* row = m_pDesktop->AddLayoutWindow(rightFromSecond);
		row->SetSize(300, 40, true);
		oCUIWindow* a = Needing(*row, 50, 20);
		oCUIWindow* b = Needing(*row, 60, 20);
		oCUIWindow* c = Needing(*row, 70, 20);
		row->LayoutChildren(true);
		EXPECT_EQ(a->GetPosition().m_iX, 0);
		EXPECT_EQ(b->GetPosition().m_iX, 240);
		EXPECT_EQ(c->GetPosition().m_iX, 170);
		// The row goes before its layouter, a local of this test, leaves scope.
		row->DestroyAndDelete();
	}

	TEST_F(UiLayoutersTest, EqualCellsAndFlows)
	{
		oCUIWindow* cells = m_pDesktop->AddWindow();
		cells->SetLayouter(*oIUILayouter::HorzEqual);
		// The client is 310 - 10 = 300 wide, so three cells get 100 each; the children's own 10 x
		// 10 is replaced by the cell width and the client height of 40.
		cells->SetSize(310, 50, true);
		oCUIWindow* children[3] = {Sized(*cells, 10, 10), Sized(*cells, 10, 10), Sized(*cells, 10, 10)};
		cells->LayoutChildren(true);
		EXPECT_EQ(children[1]->GetRect(), oCIntRect(100, 0, 100, 40));
		// A client narrower than its margins has cells of 0, not of a
		// negative width taken as unsigned.
		cells->SetSize(6, 50, true);
		cells->LayoutChildren(true);
		EXPECT_EQ(children[2]->GetRect(), oCIntRect(0, 0, 0, 40));

		oCUIWindow* flow = m_pDesktop->AddLayoutWindow(*oIUILayouter::HorzFlow);
		flow->SetSize(100, 10, true);
		// This has to follow SetSize, which has just fixed both axes. The width of 100 remains as
		// the limit for wrapping, while the height follows the rows.
		flow->SetAutoHeight(true);
		// 40 + 40 fits in 100 and a third 40 does not, so the rows are 20, 10 and 5 high, 35 in
		// all.
		oCUIWindow* f[4] = {Sized(*flow, 40, 10), Sized(*flow, 40, 20), Sized(*flow, 40, 10), Sized(*flow, 90, 5)};
		flow->LayoutChildren(true);
		EXPECT_EQ(f[1]->GetPosition(), oCInt2(40, 0));
		EXPECT_EQ(f[2]->GetPosition(), oCInt2(0, 20)) << "wraps below the tallest of the row";
		EXPECT_EQ(f[3]->GetPosition(), oCInt2(0, 30)) << "a wide child starts its own row";
		EXPECT_EQ(flow->GetHeight(), 35) << "the sum of the row heights";

		// The same flow with the axes swapped: 30 + 15 fits in 50, another 30 does not. The first
		// column is as wide as its widest child, 25, and the total is 25 + 10 = 35.
		oCUIWindow* columns = m_pDesktop->AddLayoutWindow(*oIUILayouter::VertFlow);
		columns->SetSize(10, 50, true);
		columns->SetAutoWidth(true);
		oCUIWindow* v[3] = {Sized(*columns, 10, 30), Sized(*columns, 25, 15), Sized(*columns, 10, 30)};
		columns->LayoutChildren(true);
		EXPECT_EQ(v[1]->GetPosition(), oCInt2(0, 30));
		EXPECT_EQ(v[2]->GetPosition(), oCInt2(25, 0)) << "right of the widest of the column";
		EXPECT_EQ(columns->GetWidth(), 35);
	}

	TEST_F(UiLayoutersTest, SizeUpdaterEasesToTheTarget)
	{
		oCUIWindow* w = m_pDesktop->AddWindow();
		w->SetSize(100, 100, true);
		oCSizeWindowUpdater updater;
		updater.m_v2TargetSize = oCVec2(200.0f, 300.0f);
		ASSERT_TRUE(w->RegisterUpdater(updater));
		// The updater's time starts with its first update, not with its registration: started at
		// 10, it ends at 11 with the default duration of one second.
		UpdateAt(10.0f);
		EXPECT_TRUE(updater.IsStarted());
		EXPECT_EQ(updater.m_fEndTime, 11.0f);
		UpdateAt(10.5f);
		EXPECT_EQ(w->GetSize(), oCInt2(150, 200)) << "half way, linear";
		EXPECT_FALSE(w->IsAutoWidth());
		UpdateAt(10.99f);
		EXPECT_TRUE(updater.IsRegistered());
		UpdateAt(11.0f);
		EXPECT_FALSE(updater.IsRegistered()) << "the first update at or after the end";
		EXPECT_TRUE(m_pDesktop->GrabUpdateSignal().IsEmpty());
		// The window had a fixed size before the updater ran; when it ends, both axes are
		// automatic, whatever they were at the start.
		EXPECT_TRUE(w->IsAutoWidth() && w->IsAutoHeight());
		EXPECT_EQ(updater.m_v2CurSize, updater.m_v2TargetSize);

		struct Row
		{
			// A plain integer, so that a row can hold a value outside the known eases.
			int32_t ease;
			float expected;
			char const* why;
		};
		// Each row eases from 0 to 100 at t = 0.5. SineIn starts slowly and gives about 29.3,
		// SineOut starts fast and gives about 70.7.
		Row const rows[] = {
			{oSUIEase::Linear, 50.0f, "t"},
			{oSUIEase::SineIn, 100.0f * (1.0f - std::cos(0.25f * 3.14159265f)), "1 - cos(t pi/2)"},
			{oSUIEase::SineOut, 100.0f * std::sin(0.25f * 3.14159265f), "sin(t pi/2)"},
			{oSUIEase::SineInOut, 50.0f, "(1 - cos(t pi)) / 2"},
			{7, 50.0f, "unknown: linear"},
		};
		for (Row const& r : rows)
			EXPECT_NEAR(oSUIEase::Interpolate(r.ease, 0.0f, 100.0f, 0.5f), r.expected, 1e-4f) << r.why;
		// Time 1.2 is past the end and the target lies below the start, so the limit must also
		// work for a falling range.
		EXPECT_EQ(oSUIEase::Interpolate(oSUIEase::SineIn, 10.0f, 0.0f, 1.2f), 0.0f) << "kept between start and target";
	}

	// Faults: a duration of 0 would divide by zero; it ends at its first
	// update. A window leaving its desktop, or destroyed, ends its updaters,
	// and one made to delete itself is freed once.
	TEST_F(UiLayoutersTest, UpdaterEdges)
	{
		oCUIWindow* w = m_pDesktop->AddWindow();
		w->SetSize(100, 100, true);
		oCSizeWindowUpdater instant;
		instant.m_fDuration = 0.0f;
		instant.m_v2TargetSize = oCVec2(1.0f, 1.0f);
		w->RegisterUpdater(instant);
		UpdateAt(1.0f);
		EXPECT_FALSE(instant.IsRegistered());
		EXPECT_EQ(w->GetSize(), oCInt2(100, 100)) << "the window keeps its last size until its next layout";

		// A window without a desktop: registration returns false, and the caller must expect that.
		oCUIWindow detached;
		oCSizeWindowUpdater refused;
		EXPECT_FALSE(detached.RegisterUpdater(refused)) << "nothing would run it";
		// The constructor's true makes the updater delete itself when it ends. A refused one ends
		// at once, so its pointer is dead after this call.
		EXPECT_FALSE(detached.RegisterUpdater(*oNew<oCSizeWindowUpdater>(true))) << "freed at once";

		// One updater frees itself and the other belongs to this test's stack, so ending a
		// window's updaters has to handle both kinds in one pass.
		w->RegisterUpdater(*oNew<oCSizeWindowUpdater>(true));
		oCSizeWindowUpdater kept;
		w->RegisterUpdater(kept);
		EXPECT_TRUE(w->HasUpdaters());
		m_pDesktop->RemoveChild(*w);
		EXPECT_FALSE(kept.IsRegistered()) << "it left the desktop";
		EXPECT_FALSE(w->HasUpdaters());
		m_pDesktop->AddChild(*w);
		// An updater that was ended when its window left the desktop can be registered again.
		w->RegisterUpdater(kept);
		w->RegisterUpdater(*oNew<oCSizeWindowUpdater>(true));
		w->DestroyAndDelete();
		EXPECT_FALSE(kept.IsRegistered());
		EXPECT_TRUE(m_pDesktop->GrabUpdateSignal().IsEmpty());
	}

	TEST_F(UiLayoutersTest, PositionSizeUpdaterAppliesBothAxes)
	{
		oCUIWindow* w = m_pDesktop->AddWindow(); // automatic size, margins 5
		oCPositionSizeWindowUpdater updater;
		updater.m_v2StartPos = oCVec2(0.0f, 0.0f);
		updater.m_v2StartSize = oCVec2(10.0f, 10.0f);
		updater.m_v2TargetPos = oCVec2(100.0f, 50.0f);
		updater.m_v2TargetSize = oCVec2(110.0f, 60.0f);
		updater.m_fDuration = 2.0f;
		w->RegisterUpdater(updater);
		// The first update starts the clock at 3, so 4 is half way through the 2 seconds. Position
		// and size are eased together: 0 to 100 gives 50, 10 to 110 gives 60, and 10 to 60 gives
		// 35.
		UpdateAt(3.0f);
		UpdateAt(4.0f);
		EXPECT_EQ(w->GetPosition(), oCInt2(50, 25));
		EXPECT_EQ(w->GetMinClientSize(), oCInt2(60, 35)) << "the height is applied too";
		// The eased size is applied to the client area, so the window's own margins come on top:
		// 60 + 10 and 35 + 10.
		EXPECT_EQ(w->GetSize(), oCInt2(70, 45));
		UpdateAt(5.0f);
		EXPECT_FALSE(updater.IsRegistered());
		EXPECT_EQ(updater.m_v2CurPos, updater.m_v2TargetPos);
	}
} // namespace
