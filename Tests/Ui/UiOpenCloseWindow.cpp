// Open-close groups: remembered states across a rebuild, the middle click
// on nested groups, title-only groups, the hidden header of an empty panel,
// the bar colours and what a group draws.

#include <gtest/gtest.h>

#include "Ui/Editor/oUIOpenCloseWindow.h"
#include "Ui/oUILabel.h"
#include "UiEditorSupport.h"

namespace
{
	class UiOpenCloseTest : public oCUiEditorTest
	{
	protected:
		void SetUp() override
		{
			oCUiEditorTest::SetUp();
			// The remembered states are kept outside the windows and outlive them, so a state left
			// by another test would override the defaults expected here.
			oCUIOpenCloseWindow::_ClearOpenStatusMap();
		}
		void TearDown() override
		{
			oCUIOpenCloseWindow::_ClearOpenStatusMap();
			oCUiEditorTest::TearDown();
		}
		oCUIOpenCloseWindow* Group(oCUIWindow& parent, char const* title)
		{
			// The group is made with oNew and handed to the parent, as the tests also nest groups
			// inside the panels of others.
			oCUIOpenCloseWindow* group = oNew<oCUIOpenCloseWindow>();
			parent.AddChild(*group);
			group->SetTitle(oCTStr<char>(title));
			return group;
		}
		static oCUIMouseBtnStatus Middle()
		{
			oCUIMouseBtnStatus s;
			// Both flags are set, as in the call in which the button goes down.
			s.m_oMiddle.m_bDown = s.m_oMiddle.m_bPressed = true;
			return s;
		}
		// A click on the header of a group placed at the desktop's origin.
		void ClickHeader(oCUIMouseBtnStatus const& status)
		{
			// At y = 4 the point is inside the header, which is 10 pixels high with the test font.
			// The second call lets the button go, so that the next click is a new press.
			Mouse(20, 4, status);
			Mouse(20, 4, oUiButtons('-'));
		}
	};
} // namespace

TEST_F(UiOpenCloseTest, GroupsOfOneMemoIdShareTheirStateAcrossARebuild)
{
	oCUIOpenCloseWindow* first = Group(*m_pDesktop, "Lights");
	first->SetOpenCloseMemoId(oCTStrLiteral<char>("Props:Lights"), true);
	EXPECT_TRUE(first->IsOpen()) << "nothing remembered yet: the default";
	// Closing the group stores the state under its memo id. The group is then deleted, so the
	// rebuilt one can learn it from the stored entry alone.
	first->SetOpen(false);
	first->DestroyAndDelete();

	oCUIOpenCloseWindow* rebuilt = Group(*m_pDesktop, "Lights");
	rebuilt->SetOpenCloseMemoId(oCTStrLiteral<char>("Props:Lights"), true);
	EXPECT_FALSE(rebuilt->IsOpen()) << "the remembered state wins over the default";
	EXPECT_FALSE(rebuilt->GetPanel()->IsVisible());

	oCUIOpenCloseWindow* other = Group(*m_pDesktop, "Camera");
	// A different id has no entry yet, so the default passed here, closed, decides.
	other->SetOpenCloseMemoId(oCTStrLiteral<char>("Props:Camera"), false);
	EXPECT_FALSE(other->IsOpen());
	rebuilt->SetOpen(true);
	// Starts as false so that the true expected below has to come from the lookup.
	bool open = false;
	ASSERT_TRUE(oCUIOpenCloseWindow::_FindOpenStatus(oCTStrLiteral<char>("Props:Lights"), open));
	EXPECT_TRUE(open) << "replaced, not added twice";

	oCUIOpenCloseWindow::_ClearOpenStatusMap();
	EXPECT_FALSE(oCUIOpenCloseWindow::_FindOpenStatus(oCTStrLiteral<char>("Props:Lights"), open));
}

TEST_F(UiOpenCloseTest, AMiddleClickTogglesEveryNestedGroup)
{
	oCUIOpenCloseWindow* outer = Group(*m_pDesktop, "Outer");
	outer->SetSize(300, 200, false);
	// Each group goes into the panel of the one outside it, which is the path a recursive toggle
	// has to follow down.
	oCUIOpenCloseWindow* inner = Group(*outer->GetPanel(), "Inner");
	oCUIOpenCloseWindow* deepest = Group(*inner->GetPanel(), "Deepest");
	std::string changes;
	struct Log
	{
		std::string* out;
		void On(oCUIEvent& e) { *out += e.m_bFlag ? 'o' : 'c'; }
	} log{&changes};
	// The handler sits on the innermost group, so a single "c" shows that the toggle came all the
	// way down and reported the change once.
	deepest->m_oOpenChangedHandler = oCUIWindow::oTEventHandler(&log, &Log::On);

	ClickHeader(Middle());
	EXPECT_FALSE(outer->IsOpen());
	EXPECT_FALSE(inner->IsOpen());
	EXPECT_FALSE(deepest->IsOpen());
	EXPECT_EQ(changes, "c") << "the handler hears the new state in the flag";
	ClickHeader(Middle());
	EXPECT_TRUE(outer->IsOpen());
	EXPECT_TRUE(inner->IsOpen());
	EXPECT_TRUE(deepest->IsOpen());

	// The inner groups keep their own open state while the closed outer group hides them.
	ClickHeader(oUiButtons('p'));
	EXPECT_FALSE(outer->IsOpen()) << "a left click toggles the group alone";
	EXPECT_TRUE(inner->IsOpen());
	EXPECT_EQ(oPlatform::GetCursorType(), oPlatform::oCursor::Hand);

	// The outer group has to be open again, or a click that wrongly toggled it could not be told
	// from one that did nothing.
	outer->SetOpen(true);
	Mouse(20, 60, oUiButtons('p'));
	Mouse(20, 60, oUiButtons('-'));
	EXPECT_TRUE(outer->IsOpen()) << "below the header: no toggle";
}

TEST_F(UiOpenCloseTest, TitleOnlyGroupsStayOpen)
{
	oCUIOpenCloseWindow* group = Group(*m_pDesktop, "Header");
	// Closed first, so that the next check proves that title-only opens the group rather than
	// finding it open.
	group->SetOpen(false);
	group->SetTitleOnly(true);
	EXPECT_TRUE(group->IsOpen()) << "turning title-only on opens the group";
	group->SetOpen(false);
	EXPECT_TRUE(group->IsOpen());
	ClickHeader(oUiButtons('p'));
	ClickHeader(Middle());
	EXPECT_TRUE(group->IsOpen());
	// The recursive call is a separate way to close a group and has to respect title-only as well.
	group->SetOpenRec(false);
	EXPECT_TRUE(group->IsOpen());
}

TEST_F(UiOpenCloseTest, HideEmptyHeaderHidesTheHeaderOfAnEmptyPanel)
{
	oCUIOpenCloseWindow* group = Group(*m_pDesktop, "Maybe");
	group->SetHideEmptyHeader(true);
	// The header's visibility is brought up to date by a layout. Adding the label below needs no
	// explicit call, while the test lays out again itself after deleting the children.
	group->LayoutChildren(true);
	EXPECT_FALSE(group->GetHeader()->IsVisible());
	group->GetPanel()->AddLabel(oCTStrLiteral<char>("content"), false);
	EXPECT_TRUE(group->GetHeader()->IsVisible()) << "a child of 10 pixels shows it";
	Render();
	group->GetPanel()->DeleteAllChildren();
	group->LayoutChildren(true);
	EXPECT_FALSE(group->GetHeader()->IsVisible());
	EXPECT_TRUE(Matching(Render(), "Rect").empty()) << "no bar without a header";
}

TEST_F(UiOpenCloseTest, BarColoursShiftTheLightnessWithinRange)
{
	struct Case
	{
		oCColor colour;
		float open, front;
		// The open colour is 0.1 darker and the front colour 0.2 lighter. For 0.05 the first would
		// be -0.05 and becomes 0; for 0.95 the second would be 1.15 and becomes 1. The lightness
		// of a grey equals its channel value.
		char const* why;
	} const cases[] = {
		{oCColor(0.5f, 0.5f, 0.5f, 1.f), 0.4f, 0.7f, "grey: both shifts"},
		{oCColor(0.05f, 0.05f, 0.05f, 1.f), 0.f, 0.25f, "near black: the open colour clamps at 0"},
		{oCColor(0.95f, 0.95f, 0.95f, 1.f), 0.85f, 1.f, "near white: the front colour clamps at 1"},
	};
	oCUIOpenCloseWindow* group = Group(*m_pDesktop, "Colours");
	for (Case const& c : cases)
	{
		group->SetBarColors(c.colour);
		float h, s, l;
		group->GetBarOpenColor().GetToHSL(h, s, l);
		EXPECT_NEAR(l, c.open, 1e-4f) << c.why;
		group->GetBarFrontColor().GetToHSL(h, s, l);
		EXPECT_NEAR(l, c.front, 1e-4f) << c.why;
		// The closed colour is compared exactly, without a tolerance, because it is the given
		// colour unchanged.
		EXPECT_EQ(group->GetBarClosedColor(), c.colour) << c.why;
	}
	// Greys have no hue or saturation to lose, so a red is needed here. Its lightness is (0.8 +
	// 0.2) / 2 = 0.5, far enough from both ends that nothing clamps.
	group->SetBarColors(oCColor(0.8f, 0.2f, 0.2f, 1.f));
	float h, s, l, h2, s2, l2;
	oCColor(0.8f, 0.2f, 0.2f, 1.f).GetToHSL(h, s, l);
	group->GetBarOpenColor().GetToHSL(h2, s2, l2);
	EXPECT_NEAR(h2, h, 1e-3f) << "the hue is kept";
	EXPECT_NEAR(s2, s, 1e-3f) << "the saturation is kept";
}

TEST_F(UiOpenCloseTest, AnOpenGroupDrawsItsBarSideBarAndArrow)
{
	oCUIOpenCloseWindow* group = Group(*m_pDesktop, "Draw");
	group->SetPosition(10, 20);
	group->SetSize(200, 100, true);
	group->GetPanel()->AddLabel(oCTStrLiteral<char>("x"), false);
	int32_t const h = group->GetHeader()->GetHeight();
	// The rectangles below are worked out from this height, so another font height stops the test
	// here.
	ASSERT_EQ(h, 10) << "one line of the test font";
	std::vector<std::string> const rects = Matching(Render(), "Rect");
	// Stops the test before the two elements are read from a list that is too short.
	ASSERT_GE(rects.size(), 2u);
	// One pixel is left free on each side: the group at (10, 20) gives (11, 21), and 200 x 10
	// gives 198 x 8.
	EXPECT_EQ(rects[0], "Rect 11,21 198,8 a1") << "the bar inside the header";
	// The side bar starts where the bar ends, 21 + 8 = 29, and its 90 pixels reach 119, one short
	// of the group's lower edge at 120. Its width is 8 - 2 = 6.
	EXPECT_EQ(rects[1], "Rect 11,29 6,90 a1") << "the side bar below it, bar size - 2 wide";
	group->SetOpen(false);
	EXPECT_EQ(Matching(Render(), "Rect").size(), 1u) << "closed: no side bar";
}
