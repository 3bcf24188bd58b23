// The drop-down list: opening without entries, picking through its menu
// (disabled entries refused), row tooltips from long labels, Up and Down,
// sorting, selection by index, value and label, free edition, and drawing.

#include <gtest/gtest.h>

#include <string>

#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oRegisterClass.h"
#include "Ui/Editor/oUIDropDown.h"
#include "Ui/Editor/oUIEdit.h"
#include "Ui/Editor/oUIMenu.h"
#include "UiEditorSupport.h"

namespace
{
	struct oSOpenLog
	{
		void OnOpen(oCUIEvent&) { ++m_iOpened; }
		int m_iOpened = 0;
	};

	class UiDropDownTest : public oCUiEditorTest
	{
	protected:
		// 150 x 12 at (100, 100); the menu opens at (100, 112), its rows from
		// y 117, 10 pixels each.
		oCUIDropDown* DropDown(std::vector<char const*> const& labels)
		{
			oCUIDropDown* box = Add<oCUIDropDown>(*m_pDesktop, 100, 100, 150, 12);
			// Values count up from 10 in the order of the labels, so the third label has the value
			// 12. The entries have no texture and no tooltip of their own.
			int value = 10;
			for (char const* label : labels)
				box->AddEntry(oCTStr<char>(label), value++, oCTResourcePtr<oCTexture>(), 0, oCTStr<char>());
			return box;
		}
		// The menu is looked up among the desktop's children, not the drop-down's. The result is
		// null while no list is open.
		oCUIMenu* OpenMenu() const
		{
			return static_cast<oCUIMenu*>(m_pDesktop->FindChildByType(*oCTRegisterClass<oCUIMenu>::MetaClass()));
		}
	};
} // namespace

TEST_F(UiDropDownTest, WithoutEntriesOnlyTheOpenHandlerRuns)
{
	oCUIDropDown* box = DropDown({});
	oSOpenLog open;
	box->m_oOpenHandler = oCUIWindow::oTEventHandler(&open, &oSOpenLog::OnOpen);
	// The press lands inside the box, which covers x 100 to 250 and y 100 to 112.
	Mouse(120, 105, oUiButtons('p'));
	EXPECT_EQ(open.m_iOpened, 1);
	EXPECT_EQ(OpenMenu(), nullptr);
	EXPECT_FALSE(box->IsListOpen());
}

TEST_F(UiDropDownTest, PickingARowSelectsItsEntryAndDisabledOnesChangeNothing)
{
	oCUIDropDown* box = DropDown({"Linear", "Smooth", "Step"});
	// Selected before the log listens, so that the log holds only what the picks below cause.
	box->SetSelectedIndex(0);
	oSUiValueLog log;
	Listen(*box, log);
	oCTVector<oSUiDropDownEntry> const& entries = box->GetEntries();
	// The entries are handed out as const, hence the cast. This has to come before the menu opens,
	// as the check on its third item expects the disabled state to be there already.
	const_cast<oSUiDropDownEntry&>(entries[2]).m_bEnabled = false;
	Mouse(120, 105, oUiButtons('p'));
	Mouse(120, 105, oUiButtons('r'));
	oCUIMenu* menu = OpenMenu();
	ASSERT_NE(menu, nullptr);
	EXPECT_TRUE(box->IsListOpen());
	EXPECT_EQ(menu->GetPosition(), oCInt2(100, 112)) << "right under the drop-down";
	EXPECT_EQ(menu->GetPreselectedIndex(), 0) << "the selected entry";
	EXPECT_TRUE(menu->GetItem(2)->m_bDisabled);
	// A disabled entry refuses even a direct press.
	oCUIMenuEvent disabled(menu, menu->GetItem(2));
	box->OnOptionPressed(disabled);
	EXPECT_EQ(box->GetSelectedIndex(), 0u);
	EXPECT_EQ(log.m_sKinds, "");
	// Rows start at y 117 and are 10 high, so y 128 falls in row (128 - 117) / 10 = 1, "Smooth".
	// The mouse first moves there with no button down, then presses and releases.
	Mouse(110, 128, oUiButtons('-'));
	Mouse(110, 128, oUiButtons('p'));
	Mouse(110, 128, oUiButtons('r'));
	EXPECT_EQ(box->GetSelectedIndex(), 1u);
	EXPECT_STREQ(box->GetTitle().GetPtr(), "Smooth");
	EXPECT_EQ(log.m_sKinds, "v");
	EXPECT_FALSE(box->IsListOpen()) << "the menu told it closed";
	EXPECT_EQ(m_pMgr->GetFocus(), box);
}

// A label of more than ten characters becomes the help of its row, since it may not be readable in
// full. A tooltip given with the entry is used even when the label is short.
TEST_F(UiDropDownTest, LongLabelsBecomeTheRowTooltips)
{
	oCUIDropDown* box = DropDown({"0123456789", "0123456789A"});
	oSUiDropDownEntry tipped(7, oCTStrLiteral<char>("Short"), oCTStrLiteral<char>("Its own tip"));
	box->AddEntry(tipped);
	box->DropDown();
	oCUIMenu* menu = OpenMenu();
	ASSERT_NE(menu, nullptr);
	EXPECT_TRUE(menu->GetItem(0)->GetHelp().IsEmpty()) << "ten characters";
	EXPECT_STREQ(menu->GetItem(1)->GetHelp().GetPtr(), "0123456789A") << "eleven characters";
	EXPECT_STREQ(menu->GetItem(2)->GetHelp().GetPtr(), "Its own tip");
	// The item carries the index of its entry, not the entry's value, which is 11 here.
	EXPECT_EQ(menu->GetItem(1)->m_uUserData, 1u) << "the entry index";
}

TEST_F(UiDropDownTest, UpAndDownStepThroughTheEntries)
{
	// Entry 2 of the four is disabled in every case. From 3, Up meets it and stays at 3; it does
	// not skip on to 1. With none selected, neither key picks a first entry.
	struct Case
	{
		uint32_t from;
		oSInputKey::EType key;
		uint32_t to;
		char const* why;
	} const cases[] = {
		{oCUIDropDown::c_uNoSelection, oSInputKey::Up, oCUIDropDown::c_uNoSelection, "Up with none selected"},
		{oCUIDropDown::c_uNoSelection, oSInputKey::Down, oCUIDropDown::c_uNoSelection, "Down with none selected"},
		{3, oSInputKey::Down, 3, "Down on the last"},
		{0, oSInputKey::Up, 0, "Up on the first"},
		{0, oSInputKey::Down, 1, "the next"},
		{3, oSInputKey::Up, 3, "a disabled neighbour stops it"},
	};
	for (Case const& c : cases)
	{
		oCUIDropDown* box = DropDown({"a", "b", "c", "d"});
		const_cast<oSUiDropDownEntry&>(box->GetEntries()[2]).m_bEnabled = false;
		if (c.from != oCUIDropDown::c_uNoSelection)
			box->SetSelectedIndex(c.from);
		// The key goes to the focused window, so the box needs the focus before the press.
		m_pMgr->SetFocus(box);
		Press(c.key);
		EXPECT_EQ(box->GetSelectedIndex(), c.to) << c.why;
		box->DestroyAndDelete();
	}
}

TEST_F(UiDropDownTest, SelectionBySortingIndexValueAndLabel)
{
	// The values are pear 10, apple 11 and fig 12. Sorting gives apple, fig, pear, so the selected
	// pear moves from index 0 to 2.
	oCUIDropDown* box = DropDown({"pear", "apple", "fig"});
	box->SetSelectedValue(10);
	EXPECT_STREQ(box->GetTitle().GetPtr(), "pear");
	EXPECT_STREQ(box->GetToolTip().GetPtr(), "pear") << "the label when the entry has no tooltip";
	box->SortItemsByLabel();
	EXPECT_EQ(box->GetSelectedIndex(), 2u) << "the same value at its new index";
	EXPECT_EQ(box->GetEntries()[0].m_sLabel, oCTStrLiteral<char>("apple"));
	box->SetSelectedValue(99);
	EXPECT_EQ(box->GetSelectedIndex(), 2u) << "an unknown value changes nothing";
	box->SetSelectedLabel(oCTStrLiteral<char>("fig"));
	EXPECT_EQ(box->GetSelectedIndex(), 1u);
	EXPECT_EQ(box->FindLabelIndex(oCTStrLiteral<char>("kiwi")), oCUIDropDown::c_uNotFound);
	EXPECT_TRUE(box->ContainsLabel(oCTStrLiteral<char>("apple")));
	// With three entries, 3 is the first index out of range. It clears the selection and the
	// title, unlike an unknown value, which leaves both alone.
	box->SetSelectedIndex(3);
	EXPECT_FALSE(box->HasSelection()) << "an index out of range selects nothing";
	EXPECT_TRUE(box->GetTitle().IsEmpty());
	box->SetSelectedIndex(0);
	// The selection goes with the entries, but the title does not, so a title alone does not prove
	// that something is selected.
	box->ClearEntries();
	EXPECT_FALSE(box->HasSelection());
	EXPECT_STREQ(box->GetTitle().GetPtr(), "apple") << "clearing the entries keeps the title";
	box->AddEntry(5, oCTResourcePtr<oCTexture>(), 0, oCTStr<char>());
	EXPECT_EQ(box->GetEntries()[0].m_sLabel, oCTStrLiteral<char>("5")) << "the value printed";
}

TEST_F(UiDropDownTest, FreeEditionOffAndOnGivesAFreshEdit)
{
	oCUIDropDown* box = DropDown({"one"});
	box->SetAllowFreeEdition(true);
	oCUIEdit* edit = box->GetEmbeddedEdit();
	ASSERT_NE(edit, nullptr);
	EXPECT_EQ(edit->GetParent(), box);
	EXPECT_EQ(edit->GetClientMargin(), oCUIMargin(0, 0, 0, 0));
	m_pMgr->SetFocus(edit);
	Type("typed");
	EXPECT_STREQ(box->GetTitle().GetPtr(), "typed") << "the title follows the edit";
	// Turning free edition off drops the edit, so the pointer taken above must not be used from
	// here on; the box has to be asked again.
	box->SetAllowFreeEdition(false);
	EXPECT_EQ(box->GetEmbeddedEdit(), nullptr);
	box->SetAllowFreeEdition(true);
	ASSERT_NE(box->GetEmbeddedEdit(), nullptr);
	EXPECT_TRUE(box->GetEmbeddedEdit()->GetTitle().IsEmpty()) << "a fresh, empty edit";
	// The title also goes the other way: setting it on the box fills the embedded edit.
	box->SetTitle(oCTStrLiteral<char>("set"));
	EXPECT_STREQ(box->GetEmbeddedEdit()->GetTitle().GetPtr(), "set");
}

TEST_F(UiDropDownTest, DrawsTheShortenedTitleAndTheArrow)
{
	oCUIDropDown* box = DropDown({"A label far too long for the box"});
	box->SetSize(80, 12, true);
	box->SetSelectedIndex(0);
	std::vector<std::string> const log = Render();
	// 78 - 2 - 10 = 66 pixels for the text: the end of the label behind "...".
	std::vector<std::string> const text = Matching(log, "TextInRect ");
	ASSERT_EQ(text.size(), 1u);
	// The 14 characters compared are the command, a space and the three dots, which shows that the
	// start of the label is cut and not its end.
	EXPECT_EQ(text[0].compare(0, 14, "TextInRect ..."), 0) << text[0];
	// The text starts 3 pixels right of and 1 below the box's corner at (100, 100), and is 12 - 2
	// = 10 high.
	EXPECT_NE(text[0].find(" 103,101 66,10 "), std::string::npos) << text[0];
}
