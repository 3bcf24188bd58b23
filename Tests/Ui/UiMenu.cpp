// The pop-up menu: rows by path and by category, insertion, the filter
// (typing, a character the font lacks, Backspace), preselection over
// disabled and category rows, keys, clicks, hover-opening sub-menus,
// closing with and without notification, a very long menu, and class menus
// over a small class tree of this file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oRegisterClass.h"
#include "Ui/Editor/oUIMenu.h"
#include "UiEditorSupport.h"

// A class tree for the class menus: an abstract root, lights and props, an
// obsolete prop.
class oCUiMenuTestRoot
{
	// Root of the small reflected tree that the last test turns into menus. The abstract mark
	// keeps it out of the rows, as the filter used there drops abstract classes, while the classes
	// below it still become rows.
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCUiMenuTestRoot, 58101)
	oREFLECTED_ABSTRACT
public:
	virtual ~oCUiMenuTestRoot() = default;
};
class oCUiMenuTestLamp : public oCUiMenuTestRoot
{
	oREFLECTED_VIRTUAL_CLASS(oCUiMenuTestLamp, oCUiMenuTestRoot, 58102)
};
class oCUiMenuTestCrate : public oCUiMenuTestRoot
{
	oREFLECTED_VIRTUAL_CLASS(oCUiMenuTestCrate, oCUiMenuTestRoot, 58103)
};
class oCUiMenuTestCandle : public oCUiMenuTestRoot
{
	oREFLECTED_VIRTUAL_CLASS(oCUiMenuTestCandle, oCUiMenuTestRoot, 58104)
};
// Two levels below the root, so it becomes a row only if the builder walks the whole tree and not
// just the direct children.
class oCUiMenuTestBox : public oCUiMenuTestCrate
{
	oREFLECTED_VIRTUAL_CLASS(oCUiMenuTestBox, oCUiMenuTestCrate, 58105)
};
class oCUiMenuTestBarrel : public oCUiMenuTestRoot
{
	oREFLECTED_VIRTUAL_CLASS(oCUiMenuTestBarrel, oCUiMenuTestRoot, 58106)
};
// Abstract, with no class below it.
class oCUiMenuTestLonely
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCUiMenuTestLonely, 58107)
	oREFLECTED_ABSTRACT
public:
	virtual ~oCUiMenuTestLonely() = default;
};

namespace
{
	// The label becomes the row's text and the category the heading the row is grouped under; the
	// category's second string stays empty.
	void oUiMenuTestClass(oCMetaClass& meta, char const* label, char const* category)
	{
		meta.SetLabel(oCTStr<char>(label));
		oCMetaClassCategory::Set(meta, oCMetaClassCategory(oCTStr<char>(category), oCTStr<char>()));
	}
} // namespace

void oCUiMenuTestRoot::StaticConstructor(oCMetaClass&) {}
void oCUiMenuTestLonely::StaticConstructor(oCMetaClass&) {}
void oCUiMenuTestLamp::StaticConstructor(oCMetaClass& meta) { oUiMenuTestClass(meta, "Lamp", "Lights"); }
void oCUiMenuTestCrate::StaticConstructor(oCMetaClass& meta) { oUiMenuTestClass(meta, "Crate", "Props"); }
void oCUiMenuTestCandle::StaticConstructor(oCMetaClass& meta) { oUiMenuTestClass(meta, "Candle", "Lights"); }
// Sets no category, yet the test expects the box under Props, the category of its base class.
void oCUiMenuTestBox::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Box")); }
void oCUiMenuTestBarrel::StaticConstructor(oCMetaClass& meta)
{
	oUiMenuTestClass(meta, "Barrel", "Props");
	// The only thing that keeps this class out of the menus: without the flag, "Barrel" would
	// stand under Props.
	meta.AddFlags(oSMetaFlags::Obsolete);
}
oREGISTER_CLASS(oCUiMenuTestRoot)
oREGISTER_CLASS(oCUiMenuTestLamp)
oREGISTER_CLASS(oCUiMenuTestCrate)
oREGISTER_CLASS(oCUiMenuTestCandle)
oREGISTER_CLASS(oCUiMenuTestBox)
oREGISTER_CLASS(oCUiMenuTestBarrel)
oREGISTER_CLASS(oCUiMenuTestLonely)

namespace
{
	// The index must be below GetItemCount, since the item is used without a check.
	std::string oRowText(oCUIMenu const& menu, unsigned i) { return std::string(menu.GetItem(i)->GetText().GetPtr()); }

	// Lists the rows in menu order, including any that a filter hides, and marks headings with "
	// [cat]", so one comparison covers order, text and kind.
	std::vector<std::string> oRowTexts(oCUIMenu const& menu)
	{
		std::vector<std::string> rows;
		for (unsigned i = 0; i < menu.GetItemCount(); ++i)
			rows.push_back(oRowText(menu, i) + (menu.GetItem(i)->IsCategory() ? " [cat]" : ""));
		return rows;
	}

	// What a menu told: closing calls and chosen rows.
	struct oSMenuLog
	{
		void OnFirstClose(oCUIEvent&) { m_sLog += "close1 "; }
		void OnSecondClose(oCUIEvent&) { m_sLog += "close2 "; }
		// Each entry ends with a space, so a log such as "chose Beta close1 close2 " also proves
		// the order of the calls.
		void OnChosen(oCUIMenuEvent& event) { m_sLog += "chose " + std::string(event.m_pItem->GetText().GetPtr()) + " "; }
		// Connects the rows that exist at this moment; rows added later and rows inside sub-menus
		// are not watched. The calls hold this log's address, so the log must stay in place as
		// long as the menu may call it.
		void Watch(oCUIMenu& menu)
		{
			menu.m_oFirstClosingCall = oCUIMenu::oTCloseCall(this, &oSMenuLog::OnFirstClose);
			menu.m_oSecondClosingCall = oCUIMenu::oTCloseCall(this, &oSMenuLog::OnSecondClose);
			for (unsigned i = 0; i < menu.GetItemCount(); ++i)
				menu.GetItem(i)->m_oChosenSignal.Add(this, &oSMenuLog::OnChosen);
		}
		std::string m_sLog;
	};

	// Drives a shown menu as a user would: Show builds it and opens it at the mouse, then keys go
	// to the focused window and mouse events to screen points. Results are read from the menu's
	// state, from the recorded drawing and from m_oLog, which gathers choices and closing calls.
	class UiMenuTest : public oCUiEditorTest
	{
	protected:
		// Rows from the texts ("#" before a text: a category, "-" disabled,
		// "?" with a help, "A/B" a row A with a sub-menu), shown at (100,
		// 100): the client area starts at (105, 105), row i is 10 pixels high
		// from y 105 + 10 i. The menu fades in over the window updates.
		oCUIMenu* Show(std::vector<char const*> const& rows, oCUIWindow* opener = nullptr)
		{
			oCUIMenu* menu = oNew<oCUIMenu>();
			for (char const* row : rows)
			{
				bool const category = row[0] == '#', disabled = row[0] == '-', help = row[0] == '?';
				// The prefix mark is skipped, so "-Beta" gives the row "Beta". For a path the
				// returned item is the last name, which means the marks apply to the innermost
				// row.
				oCUIMenuItem* item = menu->AddSmartItem(oCTStr<char>(row + (category || disabled || help ? 1 : 0)));
				item->SetCategory(category);
				item->m_bDisabled = disabled;
				if (help || disabled)
					item->SetHelp(oCTStrLiteral<char>("Why not"));
			}
			// Must come after the rows are added, as it connects just those present.
			m_oLog.Watch(*menu);
			// The menu opens where the mouse is, so the mouse has to be moved first.
			Mouse(100, 100, oUiButtons('-'));
			menu->ShowAtMousePosition(*m_pDesktop, opener);
			return menu;
		}
		// Presses and releases at one point. Callers that depend on the row being hovered send a
		// plain move first.
		void Click(int x, int y)
		{
			Mouse(x, y, oUiButtons('p'));
			Mouse(x, y, oUiButtons('r'));
		}

		// Shared by the menus a test shows one after the other; it is not emptied between them.
		oSMenuLog m_oLog;
	};
} // namespace

TEST(UiMenuRows, PathsMakeSubMenusAndCategoriesGroupRows)
{
	oCUIMenu* menu = oNew<oCUIMenu>();
	// One call builds three levels, A in this menu, B in A's and C in B's, and returns the
	// innermost row.
	oCUIMenuItem* c = menu->AddSmartItem(oCTStrLiteral<char>("A/B/C"));
	ASSERT_EQ(menu->GetItemCount(), 1u);
	oCUIMenu* a = menu->GetItem(0)->GetSubMenu();
	ASSERT_NE(a, nullptr) << "row A opens a sub-menu";
	ASSERT_EQ(a->GetItemCount(), 1u);
	EXPECT_EQ(oRowText(*a, 0), "B");
	oCUIMenu* b = a->GetItem(0)->GetSubMenu();
	ASSERT_NE(b, nullptr);
	ASSERT_EQ(b->GetItemCount(), 1u);
	EXPECT_EQ(b->GetItem(0), c) << "the last name is the row returned";
	// The path goes through the existing row A, so D lands beside B instead of under a second A.
	EXPECT_EQ(menu->AddSmartItem(oCTStrLiteral<char>("A/D"))->GetText(), oCTStrLiteral<char>("D"));
	EXPECT_EQ(menu->GetItemCount(), 1u) << "row A is found again";
	EXPECT_EQ(oRowTexts(*a), (std::vector<std::string>{"B", "D"}));
	EXPECT_EQ(menu->AddSmartItem(oCTStrLiteral<char>("E/"))->GetSubMenu(), nullptr) << "an empty tail: the new row itself";

	oCUIMenu* cats = oNew<oCUIMenu>();
	// The part before the bar names the heading, which is created on first use, and the part after
	// it the row.
	cats->AddSmartCategoryItem(oCTStrLiteral<char>("Cat|X"));
	cats->AddSmartCategoryItem(oCTStrLiteral<char>("Cat|Y"));
	EXPECT_EQ(oRowTexts(*cats), (std::vector<std::string>{"Cat [cat]", "X", "Y"}));
	cats->AddSmartCategoryItem(oCTStrLiteral<char>("Dog|Z"));
	// "Cat" is no longer the last category here, so W has to be inserted before "Dog" rather than
	// appended.
	cats->AddSmartCategoryItem(oCTStrLiteral<char>("Cat|W"));
	cats->AddSmartCategoryItem(oCTStrLiteral<char>("Plain"));
	EXPECT_EQ(oRowTexts(*cats), (std::vector<std::string>{"Cat [cat]", "X", "Y", "W", "Dog [cat]", "Z", "Plain"}))
		<< "a row goes to the end of its category; no bar, no category";
	// Neither menu was shown on a desktop, so the test destroys them itself.
	menu->DestroyAndDelete();
	cats->DestroyAndDelete();
}

TEST(UiMenuRows, InsertionBesideARowOrNotInTheMenu)
{
	oCUIMenu* menu = oNew<oCUIMenu>();
	oCUIMenuItem* first = menu->AddItem(oCTStrLiteral<char>("first"));
	oCUIMenuItem* last = menu->AddItem(oCTStrLiteral<char>("last"));
	menu->InsertItemAbove(*oNew<oCUIMenuItem>(oCTStrLiteral<char>("above last")), *last);
	menu->InsertItemBelow(*oNew<oCUIMenuItem>(oCTStrLiteral<char>("below first")), *first);
	// Serves only as a reference for the position and is not added, so it can live on the stack.
	oCUIMenuItem stranger(oCTStrLiteral<char>("stranger"));
	menu->InsertItemAbove(*oNew<oCUIMenuItem>(oCTStrLiteral<char>("above a stranger")), stranger);
	menu->InsertItemBelow(*oNew<oCUIMenuItem>(oCTStrLiteral<char>("below a stranger")), stranger);
	EXPECT_EQ(oRowTexts(*menu),
		(std::vector<std::string>{"first", "below first", "above last", "last", "above a stranger", "below a stranger"}))
		<< "beside a row not in the menu: appended";
	// The order becomes "above a stranger", "above last", "below a stranger", "below first",
	// "first", "last".
	menu->SortItemsByName();
	EXPECT_EQ(oRowText(*menu, 0), "above a stranger");
	EXPECT_EQ(oRowText(*menu, 5), "last");
	menu->DestroyAndDelete();
}

TEST_F(UiMenuTest, AMenuWhoseRowsAreAllFilteredShowsOnlyTheFilterBar)
{
	oCUIMenu* menu = Show({"Alpha", "Beta"});
	// Typed characters go to the window with the focus, so without it the filter would stay empty
	// and the rest would prove nothing.
	ASSERT_EQ(m_pMgr->GetFocus(), menu);
	Type("zq");
	EXPECT_STREQ(menu->GetFilter().GetPtr(), "zq");
	// -1 stands for no preselected row.
	EXPECT_EQ(menu->GetPreselectedIndex(), -1);
	EXPECT_EQ(menu->GetMinInternalClientSize(), oCInt2(15, 10)) << "no row, one line for the bar";
	// Lets the fade-in finish before the drawing is recorded.
	Clock(1.f);
	std::vector<std::string> const log = Render();
	// One text in all, and the next line shows it is the filter's: neither row is drawn.
	EXPECT_EQ(Matching(log, "TextInRect ").size(), 1u);
	EXPECT_EQ(Matching(log, "TextInRect Filter:zq").size(), 1u);
	Press(oSInputKey::Return);
	EXPECT_TRUE(menu->IsVisible()) << "Return does nothing";
	EXPECT_EQ(menu->GetChosenItem(), nullptr);
	EXPECT_EQ(m_oLog.m_sLog, "");
}

TEST_F(UiMenuTest, TheFilterKeepsMatchingRowsAndCategories)
{
	oCUIMenu* menu = Show({"#Tools", "Hammer drill", "Saw", "Drill press"});
	Type("DRI");
	EXPECT_TRUE(menu->ItemFilterPass(*menu->GetItem(0))) << "categories always show";
	EXPECT_TRUE(menu->ItemFilterPass(*menu->GetItem(1))) << "any case";
	EXPECT_FALSE(menu->ItemFilterPass(*menu->GetItem(2)));
	EXPECT_EQ(menu->GetPreselectedIndex(), 1) << "the first visible selectable row";
	// With a filter typed, its bar takes the first 10 pixels. The category and "Hammer drill" add
	// 10 each, and the hidden "Saw" adds none.
	EXPECT_EQ(menu->GetItemPositionY(*menu->GetItem(3)), 30) << "the bar, the category, one row before it";
	EXPECT_EQ(menu->GetItemPositionY(*menu->GetItem(2)), -1);
	// The filter is now "DRI pr", two words. "Hammer drill" has only the first, so the
	// preselection moves on to "Drill press", which has both.
	Type(" pr");
	EXPECT_FALSE(menu->ItemFilterPass(*menu->GetItem(1))) << "every word must occur";
	EXPECT_EQ(menu->GetPreselectedIndex(), 3);
}

TEST_F(UiMenuTest, ACharacterTheFontLacksIsIgnored)
{
	oCUIMenu* menu = Show({"Alpha"});
	Type("a");
	// Two characters above the ASCII range, sent by code. If either were taken, the filter would
	// be longer than "a".
	Type(0x20AC);
	Type(0xE9);
	EXPECT_STREQ(menu->GetFilter().GetPtr(), "a");
}

TEST_F(UiMenuTest, BackspaceTakesACharacterOrWithCtrlOrShiftTheWholeFilter)
{
	struct Case
	{
		oSInputKey::EType held;
		char const* after;
		char const* why;
	} const cases[] = {
		{oSInputKey::None, "ab", "the last character"},
		{oSInputKey::Ctrl, "", "Ctrl clears"},
		{oSInputKey::Shift, "", "Shift clears"},
	};
	for (Case const& c : cases)
	{
		// A new menu per case, so each starts from an empty filter.
		oCUIMenu* menu = Show({"Alpha"});
		Type("abc");
		// Scrolls by hand, so that the reset to 0,0 checked below has something to undo.
		menu->SetClientOffset(oCInt2(0, -20));
		if (c.held != oSInputKey::None)
			Hold(c.held);
		Press(oSInputKey::Backspace);
		EXPECT_STREQ(menu->GetFilter().GetPtr(), c.after) << c.why;
		EXPECT_EQ(menu->GetClientOffset(), oCInt2(0, 0)) << "the scroll is reset";
		if (c.held != oSInputKey::None)
			Release(c.held);
		// Passing false closes without the closing calls. It makes way for the next case's menu.
		menu->CloseMenu(false);
	}
}

TEST_F(UiMenuTest, ADisabledRowShowsItsTooltipAndStaysUnselected)
{
	oCUIMenu* menu = Show({"Alpha", "-Beta"});
	EXPECT_EQ(menu->GetPreselectedIndex(), 0);
	// Asking for a disabled row does not leave row 0 preselected: the selection is dropped, but
	// the row's help still appears, with the menu as the tooltip's owner.
	menu->SetPreselectedIndex(1);
	EXPECT_EQ(menu->GetPreselectedIndex(), -1);
	EXPECT_EQ(m_pMgr->GetToolTipOwner(), menu);
	ASSERT_NE(m_pMgr->_GetToolTipWindow(), nullptr);
	EXPECT_STREQ(m_pMgr->_GetToolTipWindow()->GetTitle().GetPtr(), "Why not");
	// Row 1 covers y 115 to 125 and row 0 covers 105 to 115, so 117 lies on "Beta" and 107 on
	// "Alpha".
	Mouse(110, 117, oUiButtons('-'));
	EXPECT_EQ(menu->GetPreselectedIndex(), -1) << "hovering it neither";
	Mouse(110, 107, oUiButtons('-'));
	EXPECT_EQ(menu->GetPreselectedIndex(), 0) << "the row under the mouse";
}

TEST_F(UiMenuTest, UpAndDownMoveOverSelectableRowsOnly)
{
	struct Case
	{
		// Rows count from 0 with the category and the disabled row included: Head 0, One 1, Two 2,
		// Three 3, Four 4.
		int from;
		oSInputKey::EType key;
		int to;
		char const* why;
	} const cases[] = {
		{1, oSInputKey::Up, 1, "Up at the first selectable row changes nothing"},
		{1, oSInputKey::Down, 3, "Down skips a category and a disabled row"},
		{3, oSInputKey::Up, 1, "and so does Up"},
		{4, oSInputKey::Down, 4, "Down at the last row changes nothing"},
		{-1, oSInputKey::Down, 1, "from none, the first selectable row"},
		{-1, oSInputKey::Up, -1, "Up from none changes nothing"},
	};
	for (Case const& c : cases)
	{
		oCUIMenu* menu = Show({"#Head", "One", "-Two", "Three", "Four"});
		// A fresh menu has its first selectable row preselected, so the cases that start from -1
		// need it cleared here.
		menu->SetPreselectedIndex(c.from);
		Press(c.key);
		EXPECT_EQ(menu->GetPreselectedIndex(), c.to) << c.why;
		menu->CloseMenu(false);
	}
}

TEST_F(UiMenuTest, ReturnAndAClickChooseARowAndCloseWithNotification)
{
	oCUIMenu* menu = Show({"Alpha", "Beta"});
	// "Alpha" is already preselected when the menu opens, so one step reaches "Beta".
	Press(oSInputKey::Down);
	Press(oSInputKey::Return);
	// The row's signal comes before both closing calls.
	EXPECT_EQ(m_oLog.m_sLog, "chose Beta close1 close2 ");
	EXPECT_FALSE(menu->IsVisible());
	// Deletion is only scheduled, so the closed menu can still be read here.
	EXPECT_TRUE(menu->IsDeletionScheduled());
	EXPECT_FALSE(m_pMgr->HasTopModal()) << "the closed menu left the modal stack";
	Clock(1.f);

	// The log still holds the first menu's entries; without this the second comparison would see
	// both.
	m_oLog.m_sLog.clear();
	menu = Show({"Alpha", "Beta"});
	Mouse(110, 107, oUiButtons('-'));
	Click(110, 107);
	EXPECT_EQ(m_oLog.m_sLog, "chose Alpha close1 close2 ");
}

TEST_F(UiMenuTest, ClickingACategoryClosesTheChainWithoutARowSignal)
{
	// Row 2 is "Two", whose sub-menu holds "Deep".
	oCUIMenu* menu = Show({"#Head", "One", "Two/Deep"});
	oCUIMenu* sub = menu->GetItem(2)->GetSubMenu();
	ASSERT_NE(sub, nullptr);
	menu->SetPreselectedIndex(2);
	menu->OpenPreselectedItemMenu(false);
	ASSERT_EQ(menu->GetOpenSubMenu(), sub);
	oSMenuLog subLog;
	subLog.Watch(*sub);
	// AddItem does not go through Show's marks, so the "#" stays in the text and SetCategory makes
	// the heading.
	sub->AddItem(oCTStrLiteral<char>("#Sub head"))->SetCategory(true);
	// The row was added to a menu that is already open, so its size is computed again before a
	// point on the new row is used.
	sub->ComputeMinSize();
	// The sub-menu's second row, the category.
	oCInt2 const at = sub->ComputeScreenPosition() + oCInt2(10, 5 + 15);
	Mouse(at.m_iX, at.m_iY, oUiButtons('-'));
	Click(at.m_iX, at.m_iY);
	// The sub-menu's closing calls are watched too, so an empty log also shows that just the
	// root's calls ran.
	EXPECT_EQ(subLog.m_sLog, "") << "no row of the sub-menu chosen; the chain closes from its root";
	EXPECT_EQ(m_oLog.m_sLog, "close1 close2 ") << "the root closes with notification";
	EXPECT_FALSE(menu->IsVisible());
	EXPECT_FALSE(sub->IsVisible());
}

TEST_F(UiMenuTest, ADestroyedOpenerClosesTheMenuWithoutTheClosingCalls)
{
	oCUIWindow* opener = Add<oCUIWindow>(*m_pDesktop, 10, 10, 50, 20);
	oCUIMenu* menu = Show({"Alpha"}, opener);
	EXPECT_EQ(menu->GetOpener(), opener);
	// The menu holds a pointer to its opener, so the opener's end has to clear it as well as close
	// the menu.
	opener->DestroyAndDelete();
	EXPECT_FALSE(menu->IsVisible());
	EXPECT_EQ(menu->GetOpener(), nullptr);
	EXPECT_EQ(m_oLog.m_sLog, "");
	EXPECT_TRUE(menu->IsDeletionScheduled());
	Clock(1.f);
}

TEST_F(UiMenuTest, ASubMenuOpensAfterHalfASecondOfHovering)
{
	oCUIMenu* menu = Show({"Plain", "More/Inner"});
	oCUIMenu* sub = menu->GetItem(1)->GetSubMenu();
	// Clock takes an absolute time. The hover starts at 10, so 10.4 is below the half second and
	// 10.6 above it.
	Clock(10.f);
	Mouse(110, 117, oUiButtons('-'));
	EXPECT_EQ(menu->GetPreselectedIndex(), 1);
	Clock(10.4f);
	// The same point again: this gives the menu a mouse event at the new time, without leaving the
	// row.
	Mouse(110, 117, oUiButtons('-'));
	EXPECT_EQ(menu->GetOpenSubMenu(), nullptr) << "0.4 s: not yet";
	Clock(10.6f);
	Mouse(110, 117, oUiButtons('-'));
	ASSERT_EQ(menu->GetOpenSubMenu(), sub);
	EXPECT_TRUE(sub->IsVisible());
	EXPECT_EQ(sub->GetParentMenu(), menu);
	EXPECT_EQ(m_pMgr->GetFocus(), sub);
	// Opened at the mouse it would cover its parent, so it is placed at the parent's right edge.
	EXPECT_EQ(sub->GetPosition().m_iX, menu->GetPosition().m_iX + menu->GetWidth()) << "moved off the parent, to its right";
	EXPECT_FALSE(menu->IsModalDisabled()) << "both stay usable";
	EXPECT_FALSE(sub->IsModalDisabled());
	EXPECT_TRUE(menu->IsVisible()) << "the root keeps open for its own sub-menu";
	// Left closes one level only and hands the focus back. Row 1 stays preselected, which is why
	// Right can open the same sub-menu again.
	Press(oSInputKey::Left);
	EXPECT_EQ(menu->GetOpenSubMenu(), nullptr) << "Left leaves the sub-menu";
	EXPECT_EQ(m_pMgr->GetFocus(), menu);
	Press(oSInputKey::Right);
	EXPECT_EQ(menu->GetOpenSubMenu(), sub) << "Right opens it again";
	Press(oSInputKey::Escape);
	EXPECT_FALSE(menu->IsVisible()) << "Escape closes the chain";
	EXPECT_FALSE(sub->IsVisible());
	// Opening and leaving the sub-menu logged nothing; the root's calls ran once, on Escape.
	EXPECT_EQ(m_oLog.m_sLog, "close1 close2 ");
}

TEST_F(UiMenuTest, ThousandsOfRowsScrollInsideTheDesktop)
{
	std::vector<std::string> texts;
	for (int i = 0; i < 3000; ++i)
		texts.push_back("Row " + std::to_string(i));
	// These pointers go into the strings of texts, so they are taken only after texts is full:
	// growing the vector could move the strings and leave the pointers dangling.
	std::vector<char const*> rows;
	for (std::string const& t : texts)
		rows.push_back(t.c_str());
	oCUIMenu* menu = Show(rows);
	EXPECT_LE(menu->GetPosition().m_iY + menu->GetHeight(), 600) << "kept inside the desktop";
	Clock(1.f);
	(void)Render();
	// 3000 rows of 10 pixels; the content keeps its full height although the window is held inside
	// the desktop.
	EXPECT_EQ(menu->GetContentSize().m_iY, 30000);
	// One wheel step down. Twelve lines of 10 pixels make the offset -120; it is negative because
	// the content moves up.
	Mouse(120, 150, oUiButtons('-', '-', -1));
	EXPECT_EQ(menu->GetClientOffset().m_iY, -120) << "twelve lines at most a step";
	std::vector<std::string> const log = Render();
	EXPECT_FALSE(Matching(log, "LineRect").empty()) << "the bar";
	Press(oSInputKey::Escape);
}

TEST_F(UiMenuTest, ClassMenusGroupSortAndNameTheirClasses)
{
	oIMetaClass const& root = *oCTRegisterClass<oCUiMenuTestRoot>::MetaClass();
	oCTCallSignal1<oCUIMenuEvent&> chosen;
	chosen.Add(&m_oLog, &oSMenuLog::OnChosen);
	// The launch mode is global, so it is saved here and put back before the first check;
	// otherwise a failed ASSERT could leave later tests in another mode.
	oPlatform::ELaunchMode::Type const mode = oPlatform::GetLaunchMode();
	oPlatform::SetLaunchMode(oPlatform::ELaunchMode::Development);
	oCUIMenu* dev = oCUIMenu::BuildAllInheritedClassesMenu(root, chosen, oCTStr<char>(), oCUIMenu::GetNoAbstractNoObsolete());
	oPlatform::SetLaunchMode(oPlatform::ELaunchMode::Demo);
	// The prefix works like a path for AddSmartItem: the menu gets one row, "New", and the classes
	// go into its sub-menu.
	oCUIMenu* demo = oCUIMenu::BuildAllInheritedClassesMenu(root, chosen, oCTStrLiteral<char>("New/"), oCUIMenu::GetNoAbstractNoObsolete());
	oPlatform::SetLaunchMode(mode);
	EXPECT_EQ(oRowTexts(*dev), (std::vector<std::string>{"Lights [cat]", "Candle (oCUiMenuTestCandle)", "Lamp (oCUiMenuTestLamp)",
								   "Props [cat]", "Box (oCUiMenuTestBox)", "Crate (oCUiMenuTestCrate)"}))
		<< "abstract and obsolete classes dropped, groups by first appearance, each sorted by label";
	EXPECT_TRUE(dev->GetItem(0)->m_bDisabled);
	EXPECT_EQ(dev->GetItem(1)->m_iIndent, 10);
	// The row carries the address of its class, so a handler can tell which class was chosen
	// without reading the text.
	EXPECT_EQ(dev->GetItem(1)->m_uUserData, reinterpret_cast<uintptr_t>(oCTRegisterClass<oCUiMenuTestCandle>::MetaClass()));
	ASSERT_EQ(demo->GetItemCount(), 1u) << "the prefix's path";
	oCUIMenu const* inner = demo->GetItem(0)->GetSubMenu();
	ASSERT_NE(inner, nullptr);
	EXPECT_EQ(oRowTexts(*inner), (std::vector<std::string>{"Lights [cat]", "Candle", "Lamp", "Props [cat]", "Box", "Crate"}))
		<< "labels alone outside development";
	// The menu was not shown, so the event is built by hand and the row's signal called directly.
	// Row 2 is the lamp, after the heading and the candle.
	oCUIMenuEvent event(dev, dev->GetItem(2));
	dev->GetItem(2)->m_oChosenSignal.Call(event);
	EXPECT_EQ(m_oLog.m_sLog, "chose Lamp (oCUiMenuTestLamp) ") << "each row holds the chosen signal's calls";

	oCUIMenu* empty = oCUIMenu::BuildAllInheritedClassesMenu(
		*oCTRegisterClass<oCUiMenuTestLonely>::MetaClass(), chosen, oCTStr<char>(), oCUIMenu::GetNoAbstractNoObsolete());
	EXPECT_EQ(empty->GetItemCount(), 0u) << "an abstract class alone: an empty menu";
	Mouse(100, 100, oUiButtons('-'));
	empty->ShowAtMousePosition(*m_pDesktop, nullptr);
	(void)Render();
	// With no rows there is nothing to move to or choose, so Down and Return must pass without
	// effect and leave the closing to Escape.
	Press(oSInputKey::Down);
	Press(oSInputKey::Return);
	Press(oSInputKey::Escape);
	EXPECT_FALSE(empty->IsVisible());
	// These two were not shown, so no closing takes care of them; the empty one was closed by
	// Escape.
	dev->DestroyAndDelete();
	demo->DestroyAndDelete();
}
