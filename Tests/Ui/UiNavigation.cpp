// Tab order and direction navigation: which window takes the focus.
#include <gtest/gtest.h>

#include <string>

#include "Kernel/Containers/oAlloc.h"
#include "UiTestSupport.h"
#include "Ui/oUIButton.h"
#include "Ui/oUILayouter.h"

namespace
{
	class UiNavigationTest : public oCUiDesktopTest
	{
	protected:
		// A window of the size centred on (cx, cy) of the parent's client area.
		oCUIWindow* Add(oCUIWindow& parent, char const* id, int cx, int cy, int size = 20)
		{
			oCUIWindow* w = parent.AddWindow();
			w->SetIdentifier(id);
			w->SetSize(size, size, true);
			// The position is the top left corner, so half the size is taken off: a centre of 100
			// with size 20 gives 90.
			w->SetPosition(cx - size / 2, cy - size / 2);
			w->SetNavigable(true);
			return w;
		}
		// No focus reads as "none", which lets the tables name that case like any window.
		std::string Focus() const { return m_oMgr.GetFocus() != nullptr ? m_oMgr.GetFocus()->GetIdentifier().GetPtr() : "none"; }
		// The layer gives the windows a common parent in which they stay where Add puts them, so
		// the angles and distances in the tests can be worked out from the centres.
		oCUIWindow* Layer()
		{
			oCUIWindow* layer = m_pDesktop->AddLayoutWindow(*oIUILayouter::Null);
			layer->SetSize(800, 600, true);
			return layer;
		}
	};

	TEST_F(UiNavigationTest, DirectionCandidates)
	{
		oCUIWindow* layer = Layer();
		// The focused window is the origin of the search; candidates are judged by the direction
		// and distance of their centres from it.
		Add(*layer, "from", 100, 100)->SetFocus();
		Add(*layer, "near-but-off", 140, 150); // 51 degrees below the right: refused
		Add(*layer, "far-right", 300, 110);
		Add(*layer, "up-a", 60, 40); // both at distance 72.1 from (100, 100)
		Add(*layer, "up-b", 140, 40);
		// Both windows lie exactly to the left, so nothing but their hidden or disabled state can
		// rule them out. The other window on that side, up-a, is off the direction: its cosine is
		// 40 / 72.1 = 0.55, below the 0.71 of 45 degrees.
		Add(*layer, "hidden-left", 50, 100)->_SetVisible(false, true);
		Add(*layer, "disabled-left", 40, 100)->SetEnabled(false);
		struct Row
		{
			oCVec2 m_v2Direction;
			char const* m_sFocus;
			char const* m_sWhy;
		} const rows[] = {
			{oCVec2(1.f, 0.f), "far-right", "the nearer window lies more than 45 degrees off"},
			{oCVec2(0.f, -1.f), "up-a", "of two at the same distance the earlier child wins"},
			{oCVec2(0.f, 0.f), "from", "a zero direction keeps the focus"},
			{oCVec2(-1.f, 0.f), "from", "hidden and disabled windows are no candidates; no wrap-around"},
			{oCVec2(0.f, 1.f), "near-but-off", "within 45 degrees of down (cosine 0.78)"},
		};
		for (Row const& row : rows)
		{
			// A successful search moves the focus, so each row has to start from the same window
			// again.
			layer->FindChildByIdentifier("from")->SetFocus();
			oCUIWindow* result = layer->HandleChildrenKeyboardNavigation(row.m_v2Direction);
			EXPECT_EQ(Focus(), row.m_sFocus) << row.m_sWhy;
			EXPECT_EQ(result, m_oMgr.GetFocus()) << row.m_sWhy;
		}
	}

	TEST_F(UiNavigationTest, SearchesClimbAndDescend)
	{
		// The two columns are not navigable themselves, so a search has to look inside them to
		// find a target.
		oCUIWindow* layer = Layer();
		// Two columns in containers with a client margin of 5.
		oCUIWindow* left = layer->AddWindow();
		left->SetPosition(0, 0);
		left->SetSize(200, 600, true);
		oCUIWindow* right = layer->AddWindow();
		right->SetPosition(300, 0);
		right->SetSize(200, 600, true);
		Add(*left, "l1", 100, 50)->SetFocus();
		Add(*left, "l2", 100, 150);
		Add(*right, "r1", 100, 200);
		Add(*right, "r0", 100, 400);
		// From l1, l2 is 100 pixels straight down in the same column, so the search need not leave
		// it.
		EXPECT_EQ(layer->HandleChildrenKeyboardNavigation(oCVec2(0.f, 1.f))->GetIdentifier(), "l2") << "a sibling first";
		EXPECT_EQ(layer->HandleChildrenKeyboardNavigation(oCVec2(1.f, 0.f))->GetIdentifier(), "r1")
			<< "up a level, then inside the other column: r1 at cosine 0.89, r0 more than 45 degrees down";
		// The search stops at the window it was asked of.
		left->FindChildByIdentifier("l1")->SetFocus();
		// Asked of left, the search may not reach the other column. Within left, l2 is straight
		// below l1 and no candidate to the right, so the focused window itself is returned.
		EXPECT_EQ(left->HandleChildrenKeyboardNavigation(oCVec2(1.f, 0.f))->GetIdentifier(), "l1");
		// The focus outside the window: null, and nothing changes.
		EXPECT_EQ(right->HandleChildrenKeyboardNavigation(oCVec2(1.f, 0.f)), nullptr);
		EXPECT_EQ(Focus(), "l1");
		EXPECT_EQ(layer->FindFirstNavigableChild()->GetIdentifier(), "l1") << "inside the first visible child";
	}

	TEST_F(UiNavigationTest, NavigationWithActionPressesPictureButtons)
	{
		oCUIWindow* layer = Layer();
		Add(*layer, "from", 100, 100)->SetFocus();
		oCUIPictureButton* button = oNew<oCUIPictureButton>();
		layer->AddChild(*button);
		button->SetNavigable(true);
		// The corner (190, 90) and size 20 put the button's centre at (200, 100), exactly to the
		// right of the focused window.
		button->SetPosition(190, 90);
		button->SetSize(20, 20, true);
		int clicks = 0;
		// The counter writes through a pointer to the local, so the test reads the clicks
		// directly.
		struct Counter
		{
			int* m_pClicks;
			void OnClick(oCUIEvent&) { ++*m_pClicks; }
		} counter{&clicks};
		button->m_oClickHandler = oCUIWindow::oTEventHandler(&counter, &Counter::OnClick);
		// The result tells whether something was pressed, not whether the focus moved: the next
		// call moves it and still returns false.
		EXPECT_FALSE(layer->HandleChildrenKeyboardNavigationAndAction(oCVec2(0.f, 0.f), false));
		EXPECT_FALSE(layer->HandleChildrenKeyboardNavigationAndAction(oCVec2(1.f, 0.f), false)) << "moves without pressing";
		EXPECT_EQ(m_oMgr.GetFocus(), button);
		EXPECT_EQ(clicks, 0);
		// With a zero direction the focus stays on the button, and the action presses it through
		// its click handler.
		EXPECT_TRUE(layer->HandleChildrenKeyboardNavigationAndAction(oCVec2(0.f, 0.f), true)) << "acts on the focus";
		EXPECT_EQ(clicks, 1);
	}

	TEST_F(UiNavigationTest, TabOrder)
	{
		// a (tab stop) | box { b (tab stop) } | hidden (tab stop) | c (tab stop)
		// then, beside the column, d (tab stop).
		oCUIWindow* column = m_pDesktop->AddWindow();
		// Returns the window so that a call can be chained or its result kept.
		auto stop = [](oCUIWindow* w, char const* id) {
			w->SetIdentifier(id);
			w->SetTabStop(true);
			return w;
		};
		oCUIWindow* a = stop(column->AddWindow(), "a");
		// The box is no tab stop itself. It can pass the focus on to b but not take it.
		oCUIWindow* box = column->AddWindow();
		box->SetIdentifier("box");
		stop(box->AddWindow(), "b");
		// It is a tab stop like its neighbours, so its being hidden is the one reason to skip it.
		stop(column->AddWindow(), "hidden")->_SetVisible(false, true);
		oCUIWindow* c = stop(column->AddWindow(), "c");
		stop(m_pDesktop->AddWindow(), "d");
		struct Row
		{
			char const* m_sFrom;
			bool m_bBackwards;
			char const* m_sFocus;
			char const* m_sWhy;
		} const rows[] = {
			{"box", false, "c", "a following sibling that is a tab stop itself is taken"},
			{"a", false, "b", "a tab stop inside a sibling"},
			{"c", false, "d", "past the last sibling the search climbs to the parent's siblings"},
			{"d", false, "none", "no wrap-around"},
			{"c", true, "b", "backwards: the last tab stop inside the previous sibling, the hidden one skipped"},
			{"a", true, "none", "nothing before the first"},
		};
		for (Row const& row : rows)
		{
			// Without this a row that expects "none" would see the focus left by the row before.
			m_oMgr.SetFocus(nullptr);
			oCUIWindow* from = m_pDesktop->FindChildByIdentifierRec(row.m_sFrom);
			ASSERT_NE(from, nullptr);
			// The request goes to the parent, which knows the siblings, with the starting window
			// as the place to search from. It returns the newly focused window, or null when there
			// is none.
			oCUIWindow* found = from->GetParent()->HandleTabRequest(from, row.m_bBackwards);
			EXPECT_EQ(Focus(), row.m_sFocus) << row.m_sWhy;
			EXPECT_EQ(found, m_oMgr.GetFocus()) << row.m_sWhy;
		}
		// The flag picks the end to start from: a is the first tab stop in the column and c the
		// last.
		EXPECT_EQ(column->FindFirstTabbableWindow(false), a);
		EXPECT_EQ(column->FindFirstTabbableWindow(true), c);
	}
} // namespace
