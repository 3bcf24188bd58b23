// Window geometry: attachment, centring, the fits inside the parent, the
// kept distances of attached children and the layout lock.
#include <gtest/gtest.h>

#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUILayouter.h"
#include "UiTestSupport.h"

namespace
{
	class UiWindowGeometryTest : public oCUiDesktopTest
	{
	protected:
		// A 200 x 100 parent with client margins (3, 4, 6, 8) and sizes of its own.
		oCUIWindow* Parent()
		{
			oCUIWindow* parent = m_pDesktop->AddWindow();
			parent->SetClientMargin(oCUIMargin(3, 4, 6, 8));
			parent->SetSize(200, 100, true);
			return parent;
		}
	};

	TEST_F(UiWindowGeometryTest, MoveToTheParentsSides)
	{
		struct Row
		{
			// Bits: 1 top, 2 bottom, 4 left, 8 right. One side of an axis only moves the child;
			// both sides of it (3 or 12) also stretch it.
			uint32_t attach;
			oCIntRect expected;
			char const* why;
		};
		// A 30 x 10 child at (50, 50), attach margins (1, 2, 10, 20).
		Row const rows[] = {
			{1, oCIntRect(50, 6, 30, 10), "top: y = a.top + m.top"},
			{2, oCIntRect(50, 62, 30, 10), "bottom: y = 100 - m.bottom - height - a.bottom"},
			{3, oCIntRect(50, 6, 30, 66), "top and bottom stretch: height = 100 - 4 - 8 - 2 - 20"},
			{4, oCIntRect(4, 50, 30, 10), "left: x = a.left + m.left"},
			{8, oCIntRect(154, 50, 30, 10), "right: x = 200 - m.right - width - a.right"},
			{12, oCIntRect(4, 50, 180, 10), "left and right stretch: width = 200 - 3 - 6 - 1 - 10"},
			{15, oCIntRect(4, 6, 180, 66), "all four"},
		};
		for (Row const& r : rows)
		{
			oCUIWindow* parent = Parent();
			oCCountingWindow* child = oNew<oCCountingWindow>();
			parent->AddChild(*child);
			child->SetAttachMargin(oCUIMargin(1, 2, 10, 20));
			child->SetPosition(50, 50);
			child->SetSize(30, 10, true);
			// Clears the count left by the set-up above, so that what MoveTo adds is counted
			// alone.
			child->m_uSizeChanges = 0;
			child->MoveTo(r.attach, true);
			EXPECT_EQ(child->GetRect(), r.expected) << r.why;
			EXPECT_EQ(child->GetAttach(), r.attach) << r.why;
			EXPECT_EQ(child->GetLastNotifiedRect().m_i2TopLeft, child->GetPosition()) << "the last notified position follows";
			unsigned const stretches = ((r.attach & 3) == 3) + ((r.attach & 12) == 12);
			EXPECT_EQ(child->m_uSizeChanges, stretches) << r.why << ": one notification per stretched axis";
			parent->DestroyAndDelete();
		}
	}

	TEST_F(UiWindowGeometryTest, CentringAndFittingTheParent)
	{
		oCUIWindow* parent = Parent(); // client 191 x 88
		oCUIWindow* w = parent->AddWindow();
		w->SetSize(41, 20, true);
		// x = 95 - 20 = 75 and y = 44 - 10 = 34, with no client margin added; MoveToCenterX below
		// does add the left margin of 3.
		w->MoveToCenter();
		EXPECT_EQ(w->GetPosition(), oCInt2(75, 34)) << "halves of the client area, integer division";
		w->MoveToCenterX();
		EXPECT_EQ(w->GetPosition().m_iX, 3 + 75);
		w->FitToParentWidth();
		EXPECT_EQ(w->GetWidth(), 191);
		EXPECT_FALSE(w->IsAutoWidth());
		// The inset of 10 is taken on both sides and the client margins come off the size: width
		// 200 - 20 - 9 = 171, height 100 - 20 - 12 = 68. All four sides become attached.
		w->FitToParent(true, 10);
		EXPECT_EQ(w->GetRect(), oCIntRect(10, 10, 200 - 20 - 9, 100 - 20 - 12));
		EXPECT_EQ(w->GetAttach(), 15u);

		// On both sides of the parent's client ratio W / H = 800 / 600.
		struct Row
		{
			// Width over height. For 2 the full width 800 gives a height of 400, centred at y =
			// (600 - 400) / 2 = 100; for 1 the full height 600 gives a width of 600 at x = 100.
			float ratio;
			oCIntRect expected;
			char const* why;
		};
		Row const rows[] = {
			{2.0f, oCIntRect(0, 100, 800, 400), "wider than the parent: full width"},
			{1.0f, oCIntRect(100, 0, 600, 600), "narrower: full height"},
			{0.0f, oCIntRect(100, 0, 600, 600), "no ratio: unchanged"},
		};
		// One window serves all rows in order: the row with ratio 0 expects the rectangle that the
		// row before it left.
		oCUIWindow* fit = m_pDesktop->AddWindow();
		for (Row const& r : rows)
		{
			fit->FitToParentWithRatio(r.ratio);
			EXPECT_EQ(fit->GetRect(), r.expected) << r.why;
		}
		fit->SetSize(40, 10, true);
		fit->FitToParentKeepRatio();
		EXPECT_EQ(fit->GetRect(), oCIntRect(0, 200, 800, 200)) << "its own ratio 4";
	}

	TEST_F(UiWindowGeometryTest, KeepingInsideTheParentAndBesideARectangle)
	{
		oCUIWindow* popup = m_pDesktop->AddWindow(); // 800 x 600, no margins
		popup->SetSize(100, 50, true);
		popup->SetAttachMargin(oCUIMargin(2, 3, 4, 5));
		popup->SetPosition(780, -20);
		// x = 780 would end at 880, past the bound of 800 - 4, so it moves back to 696; y = -20 is
		// raised to the top margin 3.
		popup->EnsureFitsInParent(false);
		EXPECT_EQ(popup->GetPosition(), oCInt2(800 - 4 - 100, 3)) << "clamped within the attach margins";
		popup->SetPosition(750, 580);
		// With true, a window that fits still keeps its size: x goes from 750 to 696 and y from
		// 580 to 600 - 5 - 50 = 545.
		popup->EnsureFitsInParent(true);
		EXPECT_EQ(popup->GetRect(), oCIntRect(696, 545, 100, 50));
		// 900 is more than the 800 - 2 - 4 = 794 between the margins, so here the flag shrinks the
		// width.
		popup->SetSize(900, 50, true);
		popup->SetPosition(100, 100);
		popup->EnsureFitsInParent(true);
		EXPECT_EQ(popup->GetRect(), oCIntRect(2, 100, 794, 50)) << "too wide: at the low bound and shrunk";

		popup->SetAttachMargin(oCUIMargin());
		popup->SetSize(100, 50, true);
		struct Row
		{
			oCIntRect beside;
			int32_t x;
			int32_t expected;
			char const* why;
		};
		Row const rows[] = {
			{oCIntRect(200, 100, 50, 20), 220, 280, "over r, room on the right: x = 2R - x"},
			{oCIntRect(700, 100, 50, 20), 710, 600, "no room on the right: left of r"},
			{oCIntRect(50, 100, 700, 20), 100, 100, "room on neither side: it stays"},
			{oCIntRect(200, 100, 50, 20), 400, 400, "entirely right of r: it stays"},
			{oCIntRect(200, 100, 50, 20), 150, 350, "starting left of r and reaching past it"},
		};
		for (Row const& r : rows)
		{
			popup->SetPosition(r.x, 100);
			// With the right edge R = 250, 220 becomes 500 - 220 = 280. With R = 750, 1500 - 710 =
			// 790 would end at 890, so the popup goes to 700 - 100 = 600. Beside 50 to 750 neither
			// 1400 nor -50 fits, so it stays.
			popup->EnsureFitsInParent(r.beside, false);
			EXPECT_EQ(popup->GetPosition().m_iX, r.expected) << r.why;
		}
	}

	TEST_F(UiWindowGeometryTest, AttachedChildrenFollowTheParentsSize)
	{
		oCUIWindow* parent = m_pDesktop->AddLayoutWindow(*oIUILayouter::Null);
		parent->SetSize(200, 100, true);
		// Places, sizes and then attaches a child; the rectangle given here sets the distances it
		// keeps. The right-attached one leaves 200 - 150 - 30 = 20, so at a width of 220 it lies
		// at 220 - 20 - 30 = 170.
		auto child = [&](uint32_t attach, oCIntRect const& rect) {
			oCUIWindow* w = parent->AddWindow();
			w->SetPosition(rect.m_i2TopLeft.m_iX, rect.m_i2TopLeft.m_iY);
			w->SetSize(rect.m_i2Size.m_iX, rect.m_i2Size.m_iY, true);
			w->SetAttach(attach);
			return w;
		};
		oCUIWindow* right = child(oSUIWindowAttach::Right, oCIntRect(150, 10, 30, 10));
		oCUIWindow* both = child(oSUIWindowAttach::Horizontal, oCIntRect(10, 30, 180, 10));
		oCUIWindow* topLeft = child(oSUIWindowAttach::Top | oSUIWindowAttach::Left, oCIntRect(10, 50, 30, 10));
		oCUIWindow* bottom = child(oSUIWindowAttach::Bottom, oCIntRect(10, 80, 30, 10));
		parent->SetSize(220, 110, true);
		EXPECT_EQ(right->GetRect(), oCIntRect(170, 10, 30, 10)) << "right-attached moves by 20";
		EXPECT_EQ(both->GetRect(), oCIntRect(10, 30, 200, 10)) << "left-and-right-attached widens by 20";
		EXPECT_EQ(topLeft->GetRect(), oCIntRect(10, 50, 30, 10)) << "top-left stays";
		EXPECT_EQ(bottom->GetRect(), oCIntRect(10, 90, 30, 10)) << "bottom-attached moves down by 10";
		// A move of the parent alone, and later layouts, move nothing again.
		parent->SetPosition(40, 40);
		parent->LayoutAllParents();
		parent->LayoutChildren(true);
		EXPECT_EQ(right->GetPosition().m_iX, 170);
		EXPECT_EQ(both->GetWidth(), 200);
	}

	// A parent that grows with its content adapts its attached children once.
	TEST_F(UiWindowGeometryTest, AGrowingParentMovesItsAttachedChildrenOnce)
	{
		oCUIWindow* outer = m_pDesktop->AddLayoutWindow(*oIUILayouter::BoundChildren); // automatic size
		oCUIWindow* content = outer->AddWindow();
		content->SetSize(100, 20, true);
		oCUIWindow* pinned = outer->AddWindow();
		pinned->SetSize(10, 10, true);
		pinned->MoveTo(oSUIWindowAttach::Right, true);
		int32_t const before = pinned->GetPosition().m_iX;
		content->SetSize(140, 20, true);
		int32_t const after = pinned->GetPosition().m_iX;
		EXPECT_GT(after, before);
		// Passes with no new size must not add the same growth to the child a second time.
		outer->LayoutAllParents();
		content->LayoutAllParents();
		EXPECT_EQ(pinned->GetPosition().m_iX, after) << "no drift on later layouts";
	}

	// A column built under the layout lock is laid out once at the unlock: the
	// passes grow with the count, not with its square.
	TEST_F(UiWindowGeometryTest, LayoutLockBuildsAColumnInLinearPasses)
	{
		oCUIWindow* column = m_pDesktop->AddLayoutWindow();
		column->LockLayoutUpdate();
		oCCountingWindow::s_uLayouts = 0;
		unsigned const count = 1000;
		for (unsigned i = 0; i < count; ++i)
		{
			oCCountingWindow* w = oNew<oCCountingWindow>();
			column->AddChild(*w);
			w->SetSize(50, 2, true);
		}
		EXPECT_EQ(oCCountingWindow::s_uLayouts, 0u) << "nothing while locked";
		column->UnlockLayoutUpdate();
		// At most 1001 passes for 1000 children; a pass over all the children so far at each
		// addition would take about half a million.
		EXPECT_LE(oCCountingWindow::s_uLayouts, count + 1) << "once per child";
		EXPECT_EQ(column->GetHeight(), int32_t(2 * count));
		EXPECT_EQ(column->GetChildren().GetLast()->GetPosition().m_iY, int32_t(2 * (count - 1)));
		// This unlock has no lock to match and must leave the column unlocked.
		column->UnlockLayoutUpdate();
		EXPECT_FALSE(column->IsLayoutLocked());
	}
} // namespace
