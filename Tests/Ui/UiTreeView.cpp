// The tree view: its minimum size, flat mode, selection by the mouse (Shift
// ranges, right clicks) and keys, open rows saved and restored (also under
// a shown root), the flag walks, what a row draws and where its zones lie,
// and a tree of 100,000 rows.

#include <gtest/gtest.h>

#include <string>

#include "Ui/Editor/oUITreeView.h"
#include "Ui/oUIButton.h"
#include "Ui/oUILabel.h"
#include "UiEditorSupport.h"

namespace
{
	// Fixture for the tree tests. With the tree at the origin and no margins, a row is 10 high and
	// each level is indented by 15, so the first shown row is hit at y 5, the second at 15 and the
	// third at 25. The helpers build rows, click them and turn a selection into one string for
	// comparison.
	class UiTreeViewTest : public oCUiEditorTest
	{
	protected:
		// At the desktop's origin, no margins: client points are desktop points.
		oCUITreeView* Tree()
		{
			oCUITreeView* tree = Add<oCUITreeView>(*m_pDesktop, 0, 0, 400, 300);
			tree->SetClientMargin(oCUIMargin());
			return tree;
		}
		// A null parent puts the row directly under the root. Rows are open unless told otherwise,
		// even without children, and that counts when open rows are saved.
		oCUITreeViewItem* Row(oCUITreeView& tree, oCUITreeViewItem* parent, char const* text, bool open = true)
		{
			return tree.AddChild(parent, oCTStr<char>(text), open);
		}
		// Keeps the order of the vector and ends each name with a blank, so the expected strings
		// check the order of the selection too and end in a blank themselves.
		static std::string Names(oCTVector<oCUITreeViewItem*> const& rows)
		{
			std::string out;
			for (oCUITreeViewItem const* row : rows)
				out += std::string(row->GetText().GetPtr(), row->GetText().GetLength()) + " ";
			return out;
		}
		// A press and a release of the button at a row's line (y), in its text.
		void Click(int y, char button = 'l')
		{
			// x 100 lies right of the toggle and icon columns of the shallow rows used here, so a
			// click selects and does not toggle. The right button goes into the second argument,
			// with the left one up.
			if (button == 'l')
			{
				Mouse(100, y, oUiButtons('p'));
				Mouse(100, y, oUiButtons('r'));
			}
			else
			{
				Mouse(100, y, oUiButtons('-', 'p'));
				Mouse(100, y, oUiButtons('-', 'r'));
			}
			// An update with nothing pressed or released, so the next Click starts from a clear
			// state.
			Mouse(100, y, oUiButtons('-'));
		}
	};

	// Counts the calls of an event handler and ignores the event itself.
	struct oSCallCount
	{
		int calls = 0;
		void On(oCUIEvent&) { ++calls; }
	};
} // namespace

// The height is 10 for each shown row, and the root counts only while it is shown.
// ComputeVisibleTreeSize includes the row it is called on: a closed A gives 1, and the root above
// it 2. ComputeTreeSize also counts rows under closed ones, here the root, A, A1 and A2.
TEST_F(UiTreeViewTest, TheMinimumSizeCountsTheShownRowsBelowTheFirst)
{
	oCUITreeView* tree = Tree();
	tree->SetMinInternalClientSize(oCInt2(12, 34));
	tree->RecalcMinClientSize();
	EXPECT_EQ(tree->GetMinInternalClientSize(), oCInt2(12, 34)) << "hidden root, no rows: unchanged";
	oCUITreeViewItem* a = Row(*tree, nullptr, "A");
	// Nothing calls RecalcMinClientSize from here on. Adding a row, opening or closing one and
	// showing the root must each update the size themselves.
	EXPECT_EQ(tree->GetMinInternalClientSize(), oCInt2(300, 10)) << "one row: one line, 300 wide";
	Row(*tree, a, "A1");
	Row(*tree, a, "A2");
	EXPECT_EQ(tree->GetMinInternalClientSize(), oCInt2(300, 30)) << "three rows";
	tree->SetItemOpen(*a, false, false);
	EXPECT_EQ(a->ComputeVisibleTreeSize(), 1u);
	EXPECT_EQ(tree->GetRoot().ComputeVisibleTreeSize(), 2u) << "the closed row's children no longer count";
	tree->SetShowRoot(true);
	EXPECT_EQ(tree->GetMinInternalClientSize(), oCInt2(300, 20)) << "the root and A";
	EXPECT_EQ(tree->GetRoot().ComputeTreeSize(), 4u);
}

// A row's y is 10 times the number of shown rows before it. Lights is closed, so Point light takes
// no line and Cameras is at 10. Spot light follows Main camera at y 30, at x 30 because it is two
// levels down.
TEST_F(UiTreeViewTest, PositionsFollowOpenRowsAndFlatModeListsClosedRowsChildren)
{
	oCUITreeView* tree = Tree();
	oCUITreeViewItem* lights = Row(*tree, nullptr, "Lights", false);
	oCUITreeViewItem* point = Row(*tree, lights, "Point light");
	oCUITreeViewItem* cams = Row(*tree, nullptr, "Cameras");
	Row(*tree, cams, "Main camera");
	oCUITreeViewItem* spot = Row(*tree, cams, "Spot light");
	EXPECT_EQ(tree->GetItemPos(*lights), oCInt2(15, 0));
	EXPECT_EQ(tree->GetItemPos(*point), oCInt2(oCUITreeView::c_iNoPosition, oCUITreeView::c_iNoPosition)) << "its parent is closed";
	EXPECT_EQ(tree->GetItemPos(*cams), oCInt2(15, 10));
	EXPECT_EQ(tree->GetItemPos(*spot), oCInt2(30, 30));
	EXPECT_EQ(tree->GetItemPos(tree->GetRoot()), oCInt2(0, -10)) << "the hidden root sits one line above";
	oCUITreeViewItem* mainCam = cams->GetChildren()[0];
	EXPECT_EQ(tree->FindPreviousSibling(*spot, false), mainCam);
	EXPECT_EQ(tree->FindPreviousSibling(*mainCam, false), nullptr) << "the first child has none before it";
	EXPECT_EQ(tree->FindNextSibling(*spot, false), nullptr) << "the last child has none after it";
	EXPECT_EQ(tree->FindNextSibling(*lights, false), cams);
	EXPECT_EQ(tree->FindPreviousSibling(tree->GetRoot(), false), nullptr) << "the root has no parent";

	// The filter ignores case: "LIGHT" matches Lights, Point light and Spot light but neither
	// camera row. Setting it turns on flat mode, where the matches are listed one below the other
	// without indentation.
	tree->SetFilter(oCTStrLiteral<char>("LIGHT"));
	ASSERT_TRUE(tree->IsFlatMode());
	// With true as second argument the sibling search passes over rows that the filter rejects.
	// The row it starts from may itself be rejected, as the next check shows with the main camera.
	EXPECT_EQ(tree->FindPreviousSibling(*spot, true), nullptr) << "the filter skips the main camera";
	EXPECT_EQ(tree->FindNextSibling(*mainCam, true), spot);
	EXPECT_EQ(tree->FindNextSibling(*lights, true), nullptr) << "the filter skips the cameras";
	std::vector<std::string> const texts = Matching(Render(), "Text ");
	std::vector<std::string> const expected = {"Text Lights 0,0", "Text Point light 0,10", "Text Spot light 0,20"};
	EXPECT_EQ(texts, expected) << "every match, closed parent or not, at the root's x";
	EXPECT_EQ(tree->GetItemPos(*point), oCInt2(0, 10));
	oCUITreeViewItemZone::Type zone;
	// Without a filter, x 2 would be left of the indented row. In flat mode rows start at x 0, so
	// the same point is already in the text.
	EXPECT_EQ(tree->FindItemAt(oCInt2(2, 15), zone), point);
	EXPECT_EQ(zone, oCUITreeViewItemZone::Text) << "no toggle zone left of x 0";
	Click(5);
	EXPECT_FALSE(lights->IsOpen()) << "a click selects, it reveals nothing";
	EXPECT_EQ(Names(tree->GetSelection()), "Lights ");
}

// The rows from the top are A, B, B1, B2, B3, C. A Shift click on a row with another parent only
// gives the direction: the range runs from the selected row to the end of its own siblings, and
// the clicked row is not added.
TEST_F(UiTreeViewTest, ShiftClicksExtendBySiblingsAndScreenPosition)
{
	struct Case
	{
		char const* first;   // selected by a plain click
		char const* shifted; // then clicked with Shift
		// The order counts. From B3 to B1 the result is B3 B1 B2, since a row already selected
		// keeps its place and the others are appended from top to bottom.
		char const* selection;
		char const* why;
	} const cases[] = {
		{"B1", "B3", "B1 B2 B3 ", "siblings: the range between them"},
		{"B3", "B1", "B3 B1 B2 ", "siblings upwards: the range, appended in order"},
		{"B2", "C", "B2 B3 ", "a lower non-sibling: to the last sibling"},
		{"B2", "A", "B2 B1 ", "a higher non-sibling: to the first sibling"},
	};
	for (Case const& c : cases)
	{
		oCUITreeView* tree = Tree();
		Row(*tree, nullptr, "A");
		oCUITreeViewItem* b = Row(*tree, nullptr, "B");
		Row(*tree, b, "B1");
		Row(*tree, b, "B2");
		Row(*tree, b, "B3");
		Row(*tree, nullptr, "C");
		Render();
		// Gives the y of the middle of a row's line, for example 20 + 5 = 25 for B1, or -1 if no
		// row has that text.
		auto const yOf = [&](char const* text) {
			oCTVector<oCUITreeViewItem*> rows;
			tree->GetRoot().GetChildrenRec(rows, true);
			for (oCUITreeViewItem* row : rows)
				if (row->GetText().Equals(oCTStr<char>(text)))
					return tree->GetItemPos(*row).m_iY + 5;
			return -1;
		};
		Click(yOf(c.first));
		// Pressed only after the first click, which has to be a plain one so that it leaves a
		// single selected row to extend from.
		Hold(oSInputKey::Shift);
		Click(yOf(c.shifted));
		Release(oSInputKey::Shift);
		EXPECT_EQ(Names(tree->GetSelection()), c.selection) << c.why;
		// Every case puts its tree at the same place, so the old one has to go before the next one
		// can get the clicks.
		tree->DestroyAndDelete();
	}
}

// A right press on a selected row leaves a multiple selection alone, so that a menu can act on all
// of it. On any other row it selects that row, and below the last row it clears the selection. The
// handler is called on the release.
TEST_F(UiTreeViewTest, ARightClickKeepsAMultipleSelectionAndCallsOnRelease)
{
	oCUITreeView* tree = Tree();
	Row(*tree, nullptr, "A");
	Row(*tree, nullptr, "B");
	Row(*tree, nullptr, "C");
	oSCallCount rightClicks;
	tree->m_oRightClicHandler = oCUIWindow::oTEventHandler(&rightClicks, &oSCallCount::On);
	oSUiValueLog log;
	Listen(*tree, log);
	Render();
	Click(5);
	Hold(oSInputKey::Ctrl);
	Click(25);
	Release(oSInputKey::Ctrl);
	EXPECT_EQ(Names(tree->GetSelection()), "A C ");
	// Forgets the notifications of the clicks above, so the empty log further down shows that the
	// right click itself reported no change.
	log.m_sKinds.clear();

	Mouse(100, 5, oUiButtons('-', 'p'));
	EXPECT_EQ(rightClicks.calls, 0) << "nothing on the press";
	Mouse(100, 5, oUiButtons('-', 'r'));
	EXPECT_EQ(rightClicks.calls, 1) << "the call comes on the release";
	EXPECT_EQ(Names(tree->GetSelection()), "A C ") << "the selection is kept";
	EXPECT_EQ(log.m_sKinds, "");

	Click(15, 'r');
	EXPECT_EQ(Names(tree->GetSelection()), "B ") << "a right press on a row not selected selects it";
	EXPECT_EQ(rightClicks.calls, 2);
	Mouse(100, 200, oUiButtons('-', 'p'));
	EXPECT_EQ(Names(tree->GetSelection()), "") << "a press below the rows clears the selection";

	Click(5);
	Hold(oSInputKey::Ctrl);
	Click(15);
	Release(oSInputKey::Ctrl);
	// A plain click on one of several selected rows reduces the selection to that row, here from A
	// and B to B.
	Click(15);
	EXPECT_EQ(Names(tree->GetSelection()), "B ") << "a left release on one row of a multiple selection keeps that row";
}

// The icon columns lie between the indentation and the text, each as wide as its picture. For row
// A the toggle ends at x 15, column 0 takes 8 up to 23, column 2 takes 12 up to 35, and the text
// follows. Column 1 has no picture and takes no room.
TEST_F(UiTreeViewTest, TogglesIconColumnsAndDisabledRows)
{
	oCUITreeView* tree = Tree();
	oCUITreeViewItem* a = Row(*tree, nullptr, "A");
	Row(*tree, a, "A1");
	oCUITreeViewItem* off = Row(*tree, nullptr, "Off");
	off->m_bDisabled = true;
	tree->SetExtraIcon(0, 0, MakeTexture(8, 8, "eye"));
	tree->SetExtraIcon(0, 1, MakeTexture(8, 8, "eye-shut"));
	tree->SetExtraIcon(2, 0, MakeTexture(12, 8, "lock"));
	struct Icons
	{
		std::vector<std::string> log;
		// Logs the row's text followed by the column number, so "A2" below means column 2 of row A
		// and not a row of that name.
		void On(oCTvIconClicEvent& e) { log.push_back(std::string(e.m_pItem->GetText().GetPtr(), e.m_pItem->GetText().GetLength()) + std::to_string(e.m_uColumn)); }
	} icons;
	tree->m_oIconClicHandler = oCUITreeView::oTIconClicHandler(&icons, &Icons::On);
	// Picks the second picture of column 0 for this row. The other two rows keep index 0, hence
	// two quads of "eye".
	a->m_auExtraIcon[0] = 1;
	std::vector<std::string> const log = Render();
	EXPECT_EQ(QuadsOf(log, "eye-shut").size(), 1u) << "row A shows picture 1 of column 0";
	EXPECT_EQ(QuadsOf(log, "eye").size(), 2u) << "the other rows picture 0";
	// A1 is one level deeper, so its text starts at 30 + 8 + 12 = 50.
	EXPECT_EQ(Matching(log, "Text A1 ")[0], "Text A1 50,10") << "after columns of 8 and 12 (column 1 unused)";

	// The points sit on both sides of each border, so a zone that is off by one pixel fails.
	struct Zone
	{
		int x;
		oCUITreeViewItemZone::Type zone;
	} const zones[] = {
		{14, oCUITreeViewItemZone::Toggle},
		{15, oCUITreeViewItemZone::Column0},
		{22, oCUITreeViewItemZone::Column0},
		{23, oCUITreeViewItemZone::Column2},
		{34, oCUITreeViewItemZone::Column2},
		{35, oCUITreeViewItemZone::Text},
	};
	for (Zone const& z : zones)
	{
		oCUITreeViewItemZone::Type zone;
		EXPECT_EQ(tree->FindItemAt(oCInt2(z.x, 5), zone), a);
		EXPECT_EQ(zone, z.zone) << "x " << z.x;
	}
	Mouse(25, 5, oUiButtons('p'));
	Mouse(25, 5, oUiButtons('-'));
	EXPECT_EQ(icons.log, std::vector<std::string>{"A2"});
	Mouse(5, 5, oUiButtons('p'));
	Mouse(5, 5, oUiButtons('-'));
	EXPECT_FALSE(a->IsOpen()) << "the toggle zone closes the row";
	EXPECT_TRUE(tree->GetSelection().GetLength() == 0) << "without selecting it";
	// Selects a row first, so that the click on the disabled one has something to clear.
	tree->SetSingleSelected(a, false);
	// A was closed above, so A1 no longer takes a line and y 15 is the disabled row; before that
	// it was A1.
	Click(15);
	EXPECT_EQ(tree->GetSelection().GetLength(), 0u) << "a disabled row clears the selection";
}

// Runs with the root hidden and shown, since the saved list must be the same: the root is not in
// it, and restoring never closes it. A leaf such as A1x is saved too, as its open flag is set.
TEST_F(UiTreeViewTest, OpenRowsAreSavedAndRestored)
{
	for (bool shownRoot : {false, true})
	{
		oCUITreeView* tree = Tree();
		tree->SetShowRoot(shownRoot);
		oCUITreeViewItem* a = Row(*tree, nullptr, "A");
		oCUITreeViewItem* a1 = Row(*tree, a, "A1");
		Row(*tree, a1, "A1x");
		oCUITreeViewItem* b = Row(*tree, nullptr, "B", false);
		Row(*tree, b, "B1");
		oCTVector<oCUITreeViewIdentifier> open;
		tree->GetOpenItems(open);
		ASSERT_EQ(open.GetLength(), 3u) << "A, A1, A1x; B closed (root shown " << shownRoot << ")";
		EXPECT_TRUE(open[1].m_sFullName.Equals(oCTStrLiteral<char>("Root/A/A1")));

		// Opens every row, B included, so SetOpenItems has to close the rows missing from the list
		// and not just open those in it.
		tree->SetItemOpen(tree->GrabRoot(), true, true);
		tree->SetOpenItems(open);
		EXPECT_TRUE(a->IsOpen() && a1->IsOpen());
		EXPECT_FALSE(b->IsOpen()) << "not listed: closed again (root shown " << shownRoot << ")";

		tree->SetOpenItems(oCTVector<oCUITreeViewIdentifier>());
		EXPECT_FALSE(a->IsOpen() || a1->IsOpen() || b->IsOpen()) << "an empty list closes every row";
		EXPECT_TRUE(tree->GetRoot().IsOpen()) << "the root stays open";
		// With all rows closed, the root, A and B are left.
		EXPECT_EQ(tree->GetRoot().ComputeVisibleTreeSize(), 3u);
		tree->DestroyAndDelete();
	}
	oCUITreeView* tree = Tree();
	// Two rows with the same name, told apart by their user data. The identifier carries only the
	// 9, so y opens and x stays closed.
	oCUITreeViewItem* x = Row(*tree, nullptr, "Same", false);
	oCUITreeViewItem* y = Row(*tree, nullptr, "Same", false);
	x->m_uUserData = 7;
	y->m_uUserData = 9;
	oCTVector<oCUITreeViewIdentifier> byData;
	byData.Add().m_uUserData = 9;
	tree->SetOpenItems(byData);
	EXPECT_FALSE(x->IsOpen()) << "by user data, not by the shared name";
	EXPECT_TRUE(y->IsOpen());
}

// While the root is hidden, a request to select it is ignored and the old selection stays. The
// toggle adds a row or takes it out: with the root selected, toggling A gives both, and toggling
// the root then leaves A.
TEST_F(UiTreeViewTest, SelectionRules)
{
	oCUITreeView* tree = Tree();
	oCUITreeViewItem* a = Row(*tree, nullptr, "A");
	tree->SetSingleSelected(a, false);
	tree->SetSingleSelected(&tree->GrabRoot(), true);
	EXPECT_EQ(Names(tree->GetSelection()), "A ") << "the hidden root cannot be selected";
	tree->SetShowRoot(true);
	tree->SetSingleSelected(&tree->GrabRoot(), false);
	EXPECT_EQ(Names(tree->GetSelection()), "Root ");
	tree->SetSingleSelectedToggle(a, false);
	tree->SetSingleSelectedToggle(&tree->GrabRoot(), false);
	EXPECT_EQ(Names(tree->GetSelection()), "A ");
	Row(*tree, a, "A1");
	tree->SetSingleSelected(a->GetChildren()[0], false);
	// A1 is selected when it is deleted. If it stayed in the selection, that would hold a pointer
	// to a freed row.
	tree->RemoveChildrenOf(*a);
	EXPECT_EQ(tree->GetSelection().GetLength(), 0u) << "a deleted row leaves the selection";
}

// The steps form one walk: each key starts from the row and the open state that the step before
// left, so they cannot be reordered. Up from B goes to its sibling A, not to A1, the row shown
// just above it.
TEST_F(UiTreeViewTest, ArrowAndStarKeys)
{
	oCUITreeView* tree = Tree();
	oCUITreeViewItem* a = Row(*tree, nullptr, "A");
	oCUITreeViewItem* a1 = Row(*tree, a, "A1", false);
	oCUITreeViewItem* a1x = Row(*tree, a1, "A1x", false);
	Row(*tree, a1x, "A1xy", false);
	oCUITreeViewItem* b = Row(*tree, nullptr, "B");
	// The key presses below name no window; they reach the tree because it has the focus.
	tree->SetFocus();
	struct Step
	{
		oSInputKey::EType key;
		char const* selected;
		// The state after the key, not before it. A1 stays closed throughout, so Down from it
		// leads to B and not into its children.
		bool aOpen, a1Open;
		char const* why;
	} const steps[] = {
		{oSInputKey::Down, "A1 ", true, false, "an open row goes to its first child"},
		{oSInputKey::Down, "B ", true, false, "no next sibling: the parent's"},
		{oSInputKey::Down, "B ", true, false, "nothing after the last row"},
		{oSInputKey::Up, "A ", true, false, "the previous sibling"},
		{oSInputKey::Left, "A ", false, false, "an open row closes"},
		{oSInputKey::Left, "A ", false, false, "the root is hidden: nothing to go up to"},
		{oSInputKey::Right, "A ", true, false, "a closed row opens"},
		{oSInputKey::Right, "A1 ", true, false, "an open row goes in"},
		{oSInputKey::Up, "A ", true, false, "no previous sibling: the parent"},
	};
	tree->SetSingleSelected(a, false);
	for (Step const& s : steps)
	{
		Press(s.key);
		EXPECT_EQ(Names(tree->GetSelection()), s.selected) << s.why;
		EXPECT_EQ(a->IsOpen(), s.aOpen) << s.why;
		EXPECT_EQ(a1->IsOpen(), s.a1Open) << s.why;
	}
	oCTVector<oCUITreeViewItem*> both;
	// B is added first and so is the row that stays. Its previous sibling is A, where Up then
	// goes.
	both.AddCopy(b);
	both.AddCopy(a1);
	tree->SetSelection(both, false);
	Press(oSInputKey::Up);
	EXPECT_EQ(Names(tree->GetSelection()), "A ") << "several selected: the first alone, then the move";
	tree->SetSingleSelected(a1, false);
	// Every row from A1 down was made closed, the leaf included, so '*' has to open all three. The
	// root, A, A1, A1x, A1xy and B then make 6.
	Press(oSInputKey::Multiply);
	EXPECT_TRUE(a1->IsOpen() && a1x->IsOpen() && a1x->GetChildren()[0]->IsOpen()) << "'*' opens the whole subtree";
	EXPECT_EQ(tree->GetRoot().ComputeVisibleTreeSize(), 6u);
}

// The Recursive calls set a flag on a row and everything below it; the InvRecursive ones set it on
// a row and its parents, never on siblings. In the checks here the result is true where the walk
// reached a selected row and false where nothing was selected.
TEST_F(UiTreeViewTest, FlagWalksGoDownAndUp)
{
	oCUITreeView* tree = Tree();
	oCUITreeViewItem* a = Row(*tree, nullptr, "A");
	oCUITreeViewItem* a1 = Row(*tree, a, "A1");
	oCUITreeViewItem* a2 = Row(*tree, a, "A2");
	tree->SetSingleSelected(a1, false);
	EXPECT_TRUE(tree->RecursiveSetItemVisible(*a, false)) << "hiding A hides A1, which leaves the selection";
	EXPECT_FALSE(a1->IsVisible() || a2->IsVisible() || a->IsVisible());
	EXPECT_FALSE(tree->InvRecursiveSetItemVisible(*a1, true));
	EXPECT_TRUE(a1->IsVisible() && a->IsVisible()) << "up through the parents";
	EXPECT_FALSE(a2->IsVisible()) << "not the siblings";

	tree->SetSingleSelected(a2, false);
	EXPECT_TRUE(tree->RecursiveSetItemPickAllowed(*a, false));
	EXPECT_FALSE(a1->IsPickAllowed() || a2->IsPickAllowed());
	// Both children are off before this call. Turning on A2 must also turn on A, while A1 stays
	// off.
	tree->InvRecursiveSetItemPickAllowed(*a2, true);
	EXPECT_TRUE(a->IsPickAllowed() && a2->IsPickAllowed() && !a1->IsPickAllowed());
	tree->RecursiveSetItemImRVisible(*a, true);
	EXPECT_TRUE(a1->IsImRVisible() && a2->IsImRVisible());

	// Sets up the three flags for the update below, where a parent takes its value from its
	// children. Visibility and picking differ between A1 and A2, so A gets true. This flag is off
	// on both, so A's own true from the call above is replaced by false.
	tree->RecursiveSetItemImRVisible(*a1, false);
	tree->RecursiveSetItemImRVisible(*a2, false);
	tree->RecursiveUpdateTreeViewStateFromGameObjects();
	EXPECT_TRUE(a->IsPickAllowed()) << "children differ: true";
	EXPECT_TRUE(a->IsVisible()) << "children differ: true";
	EXPECT_FALSE(a->IsImRVisible()) << "both off: off";
	tree->SetSingleSelected(a1, false);
	// Attached only after A1 was selected, so the single "v" comes from the update that empties
	// the selection.
	oSUiValueLog log;
	Listen(*tree, log);
	tree->RecursiveUpdateGameObjectsFromTreeViewState();
	EXPECT_EQ(tree->GetSelection().GetLength(), 0u) << "a hidden leaf leaves the selection";
	EXPECT_EQ(log.m_sKinds, "v");
}

// Each part of the path is looked up by name under the row before it and made if it is not there.
// Both paths start with Lights, so the root ends up with one child.
TEST_F(UiTreeViewTest, PathsFindOrMakeRows)
{
	oCUITreeView* tree = Tree();
	oCUITreeViewItem* point = tree->AddSmart(oCTStrLiteral<char>("Lights/Point"), oCTStrLiteral<char>(""));
	oCUITreeViewItem* spot = tree->AddSmart(oCTStrLiteral<char>("Lights/Spot"), oCTStrLiteral<char>(""));
	ASSERT_EQ(tree->GetRoot().GetChildren().GetLength(), 1u) << "the head is found the second time";
	oCUITreeViewItem* lights = tree->GetRoot().GetChildren()[0];
	EXPECT_TRUE(lights->IsOpen()) << "a made head is open";
	EXPECT_FALSE(point->IsOpen()) << "a made last row is closed";
	EXPECT_EQ(tree->AddSmart(oCTStrLiteral<char>("Lights/Point"), oCTStrLiteral<char>("")), point);
	spot->m_uUserData = 1;
	// With user data set, the row stands for something in particular, so the same path makes a
	// second Spot next to it instead of returning it.
	EXPECT_NE(tree->AddSmart(oCTStrLiteral<char>("Lights/Spot"), oCTStrLiteral<char>("")), spot) << "a row with user data is not reused";
	oCTString<char> name;
	point->BuildFullName(name);
	EXPECT_TRUE(name.Equals(oCTStrLiteral<char>("Root/Lights/Point")));
	tree->GrabRoot().SortChildren(true);
	EXPECT_EQ(tree->FindItemIndexInParent(*point), 0u);
	// The search compares the user data, so it finds the first Spot and not the second one of the
	// same name, which has none set.
	EXPECT_EQ(tree->FindItemByTag(tree->GrabRoot(), 1), spot);
}

TEST_F(UiTreeViewTest, AHundredThousandRowsDrawAndHitTestTheVisibleOnes)
{
	oCUITreeView* tree = Tree();
	oCUITreeViewItem* parent = nullptr;
	// A chain 2,000 deep (the walks do not recurse) before 98,000 rows side by side.
	for (int i = 0; i < 2000; ++i)
		parent = Row(*tree, parent, "deep");
	for (int i = 0; i < 98000; ++i)
		Row(*tree, nullptr, "flat");
	EXPECT_EQ(tree->GetRoot().ComputeVisibleTreeSize(), 100001u);
	EXPECT_EQ(tree->GetMinInternalClientSize().m_iY, 1000000) << "one line a row";
	std::vector<std::string> const log = Render();
	// 60 rows of 10 fill the 600 pixels, and one more may be cut off at the edge.
	EXPECT_LE(Matching(log, "Text ").size(), 61u) << "only the rows inside the 600-pixel desktop draw";
	oCUITreeViewItemZone::Type zone;
	// The root's first child is the head of the chain, so the flat rows have the indices 1 to
	// 98000.
	EXPECT_EQ(tree->FindItemAt(oCInt2(100, 999995), zone), tree->GetRoot().GetChildren()[98000]) << "the last row";
	// The chain's rows are indented far beyond x 100. The row is found by its line alone, so x
	// only decides the zone, which is not checked here.
	EXPECT_EQ(tree->FindItemAt(oCInt2(100, 19995), zone), parent) << "the end of the chain";
	tree->RemoveAllItems();
	EXPECT_EQ(tree->GetRoot().ComputeVisibleTreeSize(), 1u);
}

// The marker is drawn from the row's indentation, x 15, to the tree's width of 400. A faint
// rectangle over the whole line of the target row comes with it at each position.
TEST_F(UiTreeViewTest, DropMarkersAndTheClassFilter)
{
	oCUITreeView* tree = Tree();
	oCUITreeViewItem* a = Row(*tree, nullptr, "A");
	Row(*tree, nullptr, "B");
	struct Case
	{
		int32_t position;
		std::vector<std::string> lines;
		char const* why;
	} const cases[] = {
		{0, {"Line 15,0 400,0 w1"}, "before the row: its top edge"},
		{1, {"Line 15,10 400,10 w1"}, "after it: its bottom edge"},
		{2, {"Line 15,0 15,10 w1", "Line 15,5 18,5 w1"}, "inside: the left edge and a tick at half height"},
	};
	for (Case const& c : cases)
	{
		tree->SetDropTarget(a, c.position);
		std::vector<std::string> const log = Render();
		EXPECT_EQ(Matching(log, "Line "), c.lines) << c.why;
		EXPECT_EQ(Matching(log, "Rect 0,0 400,10 a0.1").size(), 1u) << c.why;
	}
	// Deletes the row that is still set as drop target. The next Render must not reach it through
	// the old pointer.
	tree->RemoveAllItems();
	EXPECT_TRUE(Matching(Render(), "Line ").empty()) << "a deleted drop target is forgotten";

	// Rows deeper than the filter depth must stand for an object of the class.
	oCUILabel label;
	oCUIButton button;
	oCUITreeViewItem* l = Row(*tree, nullptr, "label");
	oCUITreeViewItem* b = Row(*tree, nullptr, "button");
	oCUITreeViewItem* none = Row(*tree, nullptr, "none");
	// Ties the row to an object and its meta class, which the class filter looks at. The row
	// "none" gets no subject and therefore passes.
	l->SetSubject(oCRecSubject(oCVariant(&label, *label.GetMetaClass(), false), nullptr, 0, nullptr, 0));
	b->SetSubject(oCRecSubject(oCVariant(&button, *button.GetMetaClass(), false), nullptr, 0, nullptr, 0));
	// A static shared by all trees, so it has to be set back to null at the end or the rows of
	// later tests would be filtered too. The checks in between are EXPECTs, which do not leave the
	// test on a failure, so the reset is reached.
	oCUiDrawer::s_pTreeViewFilterMetaClass = label.GetMetaClass();
	EXPECT_TRUE(tree->PassFilter(*b)) << "the default depth never applies";
	// The rows below the root are deeper than 0, so from here on the class filter applies to them:
	// the label's row passes and the button's does not.
	tree->SetFilterDepth(0);
	EXPECT_TRUE(tree->PassFilter(*l));
	EXPECT_FALSE(tree->PassFilter(*b));
	EXPECT_TRUE(tree->PassFilter(*none)) << "a row without an object";
	EXPECT_EQ(tree->FindItemBySubject(tree->GrabRoot(), b->GetSubject()), b);
	oCUiDrawer::s_pTreeViewFilterMetaClass = nullptr;
}
