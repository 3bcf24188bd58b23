// The performance window and its memory-statistics panel: created by class,
// the two boxes as radio buttons, the panel following them on
// PerfWndUpdate, the inert "Text dump" command, the context tree (root
// hidden, one row selected at a time), and re-parenting.

#include <gtest/gtest.h>

#include "Kernel/Containers/oAlloc.h"
#include "Ui/Commands/oUICommandBar.h"
#include "Ui/Commands/oUIPerformanceWindow.h"
#include "Ui/Editor/oUIScrollWindow.h"
#include "Ui/Editor/oUITreeView.h"
#include "Ui/oUIButton.h"
#include "UiEditorSupport.h"

namespace
{
	// Adds to the editor fixture what these tests share: creating the window through its class
	// registration, clicking a box at its screen position, and counting the windows of a subtree.
	// The tests own the window they create and end by destroying it themselves.
	class UiPerformanceWindowTest : public oCUiEditorTest
	{
	protected:
		oCUIPerformanceWindow* Create()
		{
			// Going through the meta class rather than oNew exercises the registration too. A
			// missing meta class gives a null window, which the caller catches with an assertion
			// before using it.
			oIMetaClass const* meta = oCTRegisterClass<oCUIPerformanceWindow>::MetaClass();
			EXPECT_NE(meta, nullptr);
			return meta != nullptr ? static_cast<oCUIPerformanceWindow*>(meta->CreateObject()) : nullptr;
		}
		void ClickBox(oCUICheckBox& box)
		{
			// Aims three pixels in from the box's top-left corner. The press and the release go to
			// the same point, so together they make one click.
			oCInt2 const p = box.ComputeScreenPosition() + oCInt2(3, 3);
			Mouse(p.m_iX, p.m_iY, oUiButtons('p'));
			Mouse(p.m_iX, p.m_iY, oUiButtons('r'));
		}
		static unsigned CountWindows(oCUIWindow const& root)
		{
			// The root counts itself, so a window with two childless children gives 3 and a window
			// without children gives 1.
			unsigned n = 1;
			for (oCUIWindow const* child : root.GetChildren())
				n += CountWindows(*child);
			return n;
		}
	};
} // namespace

TEST_F(UiPerformanceWindowTest, AFreshWindowShowsMainLoopTimingAndNoMemoryPanel)
{
	oCUIPerformanceWindow* perf = Create();
	ASSERT_NE(perf, nullptr) << "created through its class registration";
	EXPECT_EQ(perf->GetMainLoopBox(), nullptr) << "no children before it has a parent";
	// Attaching to a parent is what builds the boxes and the panel, so their pointers are asserted
	// after this call and before the clicks below dereference them.
	m_pDesktop->AddChild(*perf);
	perf->SetPosition(10, 10);
	ASSERT_NE(perf->GetMainLoopBox(), nullptr);
	ASSERT_NE(perf->GetMemStatBox(), nullptr);
	ASSERT_NE(perf->GetMemStatWindow(), nullptr);
	EXPECT_TRUE(perf->GetMainLoopBox()->IsChecked());
	EXPECT_FALSE(perf->GetMemStatBox()->IsChecked());
	EXPECT_FALSE(perf->GetMemStatWindow()->IsVisible());
	EXPECT_TRUE(perf->IsMainLoopVisible());

	ClickBox(*perf->GetMemStatBox());
	EXPECT_TRUE(perf->GetMemStatBox()->IsChecked());
	EXPECT_FALSE(perf->GetMainLoopBox()->IsChecked()) << "the boxes are a pair of radio buttons";
	EXPECT_FALSE(perf->IsMainLoopVisible());
	EXPECT_FALSE(perf->GetMemStatWindow()->IsVisible()) << "the panel waits for the owner's update";
	perf->PerfWndUpdate();
	EXPECT_TRUE(perf->GetMemStatWindow()->IsVisible());

	ClickBox(*perf->GetMemStatBox());
	EXPECT_TRUE(perf->GetMemStatBox()->IsChecked()) << "clicking the checked one leaves it checked";
	ClickBox(*perf->GetMainLoopBox());
	// The click changes the boxes at once, but the panel's visibility is brought into line by this
	// call, just as when it was shown.
	perf->PerfWndUpdate();
	EXPECT_TRUE(perf->IsMainLoopVisible());
	EXPECT_FALSE(perf->GetMemStatWindow()->IsVisible());

	// Moved to another parent, it keeps its one set of children.
	unsigned const windows = CountWindows(*perf);
	// The window is added to its second parent without being removed from the first. An equal
	// count shows that the attach step, which built the children the first time, did not build
	// them again.
	oCUIWindow* other = Add<oCUIWindow>(*m_pDesktop, 300, 10, 200, 200);
	other->AddChild(*perf);
	EXPECT_EQ(CountWindows(*perf), windows);
	perf->DestroyAndDelete();
}

TEST_F(UiPerformanceWindowTest, TheMemoryPanelHoldsATextDumpThatChangesNothing)
{
	oCUIMemStatWindow* panel = oNew<oCUIMemStatWindow>();
	m_pDesktop->AddChild(*panel);
	oCUICommandBar* bar = panel->GetCommandBar();
	ASSERT_NE(bar, nullptr);
	oCUICommandBarCategory* timers = bar->FindCategory(oCTStrLiteral<char>("Timers"));
	ASSERT_NE(timers, nullptr);
	// Checked with an assertion because the next line indexes the first command, which must exist.
	ASSERT_EQ(timers->GetCommands().GetLength(), 1u);
	oIUiCommand* dump = timers->GetCommands()[0];
	EXPECT_EQ(dump->GetName(), oCTStrLiteral<char>("Text dump"));
	EXPECT_TRUE(dump->IsShownInToolBar());
	EXPECT_NE(bar->FindCommandWindow(*dump), nullptr) << "its tool bar is built inside the panel";
	ASSERT_NE(panel->GetContextScroll(), nullptr);
	EXPECT_EQ(panel->GetContextScroll()->GetMinInternalClientSize(), oCInt2(300, 200));
	ASSERT_NE(panel->GetGraph(), nullptr);
	EXPECT_EQ(panel->GetGraph()->GetPosition().m_iX, 310);

	// Counts the panel's own subtree before both ways of running the command, so a window that
	// either one added to the panel would show up as a difference.
	unsigned const windows = CountWindows(*panel);
	dump->ForceExecute();
	dump->Execute();
	EXPECT_EQ(CountWindows(*panel), windows) << "the panel is unchanged (the button flashes on the desktop)";
	EXPECT_EQ(panel->GetSelectedContext(), nullptr);
	EXPECT_TRUE(panel->GetGraphData().IsEmpty());
	// The log calls an unnamed texture "?", so without this name the search for "Quads graph"
	// would come back empty whatever the graph had drawn.
	m_p2d->Name(panel->GetGraph()->GetTexture().Get(), "graph");
	EXPECT_TRUE(Matching(Render(), "Quads graph").empty()) << "the graph without data draws nothing";
	panel->DestroyAndDelete();
}

TEST_F(UiPerformanceWindowTest, TheMemoryPanelListsContextsInATreeOfOneSelectedRow)
{
	oCUIMemStatWindow* panel = oNew<oCUIMemStatWindow>();
	m_pDesktop->AddChild(*panel);
	oCUITreeView* tree = panel->GetContextTree();
	ASSERT_NE(tree, nullptr);
	EXPECT_EQ(tree->GetParent(), panel->GetContextScroll()) << "the scroll window scrolls the tree";
	EXPECT_EQ(tree->GetMinInternalClientSize(), oCInt2(300, 200));
	EXPECT_FALSE(tree->IsRootShown());
	EXPECT_FALSE(tree->IsMultipleSelection());
	// Compares the bound object as well as the method, so a handler aimed at another panel would
	// fail here.
	EXPECT_EQ(tree->m_oValueHandler, oCUIWindow::oTValueHandler(panel, &oCUIMemStatWindow::_OnContextTreeViewSelectionChange));
	EXPECT_TRUE(tree->GetRoot().GetChildren().IsEmpty()) << "no context is gathered";

	// Rows an owner would fill in: Ctrl does not extend the selection, and
	// the hidden root cannot be selected.
	oCUITreeViewItem* engine = tree->Add(oCTStrLiteral<char>("Engine"), true);
	oCUITreeViewItem* render = tree->Add(oCTStrLiteral<char>("Render"), true);
	Render();
	auto click = [&](oCUITreeViewItem& row) {
		// Adds up the tree's screen origin, its client margin, the row's position and an offset of
		// 40 across and 2 down. With margins of 0 and a row at (0, 16), the pointer lands 40 right
		// of and 18 below the tree's corner.
		oCInt2 const p = tree->ComputeScreenPosition() + oCInt2(tree->GetClientMargin().m_iLeft, tree->GetClientMargin().m_iTop) +
						 tree->GetItemPos(row) + oCInt2(40, 2);
		Mouse(p.m_iX, p.m_iY, oUiButtons('p'));
		Mouse(p.m_iX, p.m_iY, oUiButtons('r'));
		// Ends with an event in which no button is active, so the next row's press starts from an
		// idle mouse.
		Mouse(p.m_iX, p.m_iY, oUiButtons('-'));
	};
	click(*engine);
	ASSERT_EQ(tree->GetSelection().GetLength(), 1u);
	EXPECT_EQ(tree->GetSelection()[0], engine);
	// Ctrl is held around this one click and let go before the selection is read, so it does not
	// affect the call on the root below.
	Hold(oSInputKey::Ctrl);
	click(*render);
	Release(oSInputKey::Ctrl);
	ASSERT_EQ(tree->GetSelection().GetLength(), 1u);
	EXPECT_EQ(tree->GetSelection()[0], render) << "a Ctrl click moves the single selection";
	// Asks for the root in code, where no click position is involved. The selection must stay on
	// the earlier row instead of becoming empty or holding two items.
	tree->SetSingleSelected(&tree->GrabRoot(), true);
	ASSERT_EQ(tree->GetSelection().GetLength(), 1u);
	EXPECT_EQ(tree->GetSelection()[0], render);
	EXPECT_EQ(panel->GetSelectedContext(), nullptr) << "the selection handler gathers nothing";
	panel->DestroyAndDelete();
}
