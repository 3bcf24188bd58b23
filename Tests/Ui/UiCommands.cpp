// Commands and command bars: registration and shortcuts, when shortcuts may
// run (focus, edit boxes, blocking windows, modal windows), forced execution
// from the "More..." menu, the category states, the help page, reflexive
// commands, and a tool bar whose windows go before the bar.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Editor/oDocWriter.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oRegisterClass.h"
#include "Reflection/oRegisterMember.h"
#include "Ui/Commands/oUICommandBar.h"
#include "Ui/Editor/oUIEdit.h"
#include "Ui/Editor/oUIMenu.h"
#include "Ui/oUIButton.h"
#include "Ui/oUILabel.h"
#include "UiEditorSupport.h"

namespace
{
	// Drives a command bar as a user would: commands go into one shared bar, its tool bar hangs
	// under an editor window, and keys, mouse buttons and clock ticks pass through the fixture.
	// Commands made by Slot report their runs and updates to one log, so a test checks both order
	// and count by comparing vectors. A command has no button until BuildToolBar has run, and the
	// bar gives its active verdict on a clock tick. Tests of shortcuts and focus therefore build,
	// set the focus, tick, and only then press keys.
	std::string oCmdStr(oCTStr<char> const& s) { return std::string(s.GetPtr(), s.GetLength()); }
	// Counts on the letter keys being consecutive from A, and on an upper-case letter: 'S' is 18
	// past 'A' and gives A + 18, while a lower-case 's' would give A + 50, which is no letter key.
	constexpr oSInputKey::EType oCmdKey(char letter) { return oSInputKey::EType(oSInputKey::A + unsigned(letter - 'A')); }

	// How many times each command ran.
	struct oSCommandLog
	{
		// The name is copied into a std::string, so an entry stays readable after its command has
		// been destroyed.
		void OnRun(oIUiCommand& command) { m_asRuns.push_back(oCmdStr(command.GetName())); }
		void OnUpdate(oIUiCommand&, bool active) { m_abUpdates.push_back(active); }
		// Both calls are built on this log's address, so the log has to stay where it is for as
		// long as a bound command can run. Assigning a fresh log to it keeps that address.
		void Bind(oCUiSlotCommand& command)
		{
			command.m_oExecuteCall = oCUiSlotCommand::oTExecuteCall(this, &oSCommandLog::OnRun);
			command.m_oUpdateCall = oCUiSlotCommand::oTUpdateCall(this, &oSCommandLog::OnUpdate);
		}
		std::vector<std::string> m_asRuns;
		std::vector<bool> m_abUpdates;
	};

	class UiCommandsTest : public oCUiEditorTest
	{
	protected:
		void SetUp() override
		{
			oCUiEditorTest::SetUp();
			// Two siblings on the desktop: the tool bar goes into the first, so focus in the
			// second counts as focus elsewhere.
			m_pEditor = Add<oCUIWindow>(*m_pDesktop, 20, 20, 600, 300);
			m_pOther = Add<oCUIWindow>(*m_pDesktop, 20, 400, 200, 100);
		}
		void TearDown() override
		{
			// Clearing the bar destroys its commands and takes their key actions out of the input
			// module. That has to come before the base fixture's own teardown.
			m_oBar.Clear();
			oCUiEditorTest::TearDown();
		}
		// Registers a command, binds it to the log and returns it. The pointer stays the bar's: it
		// dangles once m_oBar is cleared. With the default key the command has no shortcut and so
		// no input action.
		oCUiSlotCommand* Slot(char const* name, char const* category, bool shown, oSInputKey::EType key = oSInputKey::None,
			uint8_t modifiers = 0)
		{
			oCUiSlotCommand* command =
				m_oBar.RegisterSlotCommand(oCTStr<char>(name), oCTStr<char>(category), oCTStr<char>(), key, modifiers, shown);
			m_oLog.Bind(*command);
			return command;
		}
		// A key going down then up through the input module, which runs the
		// stroke callbacks of the key actions.
		void Stroke(oSInputKey::EType key)
		{
			Hold(key);
			Release(key);
		}
		bool Shown(oCUIWindow const* window) const { return window != nullptr && window->IsVisible(); }
		// Finds the title by its identifier and sends a double click 3 pixels inside its corner.
		// The ASSERT in here leaves only this helper, so the calling test goes on after a failure.
		void DoubleClickTitle(oCUICommandBarCategory& category)
		{
			oCUIWindow* title = category.GetWindow()->FindChildByIdentifier(oCTStrLiteral<char>("CmdBarCatBtn"));
			ASSERT_NE(title, nullptr);
			oCInt2 const p = title->ComputeScreenPosition() + oCInt2(3, 3);
			Mouse(p.m_iX, p.m_iY, oUiButtons('d'));
			// The release ends the gesture, so the next double click starts with no button held.
			Mouse(p.m_iX, p.m_iY, oUiButtons('r'));
		}

		oCUICommandBar m_oBar;
		oSCommandLog m_oLog;
		oCUIWindow* m_pEditor = nullptr;
		oCUIWindow* m_pOther = nullptr;
	};
} // namespace

TEST_F(UiCommandsTest, RegistrationGroupsByCategoryAndRegistersOnlyKeyedShortcuts)
{
	oCUiSlotCommand* save = Slot("Save", "File", true, oCmdKey('S'), oSInputKeyModifier::Ctrl);
	oCUiSlotCommand* open = Slot("Open", "File", false);
	oCUiSlotCommand* undo = Slot("Undo", "Edit", true, oSInputKey::Z, oSInputKeyModifier::Ctrl);
	// Three commands but two categories: the second "File" joins the first.
	ASSERT_EQ(m_oBar.GetCategories().GetLength(), 2u);
	oCUICommandBarCategory* file = m_oBar.FindCategory(oCTStrLiteral<char>("File"));
	ASSERT_NE(file, nullptr);
	EXPECT_EQ(file->GetCommands().GetLength(), 2u);
	EXPECT_EQ(m_oBar.FindCategory(oCTStrLiteral<char>("file")), nullptr) << "names match exactly";
	EXPECT_EQ(m_oBar.FindCategory(oCTStrLiteral<char>("Missing")), nullptr) << "no category of that name: null";

	EXPECT_EQ(oCmdStr(save->GetKeyAction().GetName()), "Save");
	EXPECT_EQ(oCmdStr(save->GetKeyAction().GetCategory()), "Editor|File");
	EXPECT_EQ(oCmdStr(undo->GetKeyAction().GetCategory()), "Editor|Edit");
	EXPECT_TRUE(save->GetKeyAction().IsAddedToModule());
	EXPECT_FALSE(open->GetKeyAction().IsAddedToModule()) << "a command without a key is never an input action";
	open->SetKey(oCmdKey('O'), oSInputKeyModifier::Ctrl, 0);
	EXPECT_TRUE(open->GetKeyAction().IsAddedToModule());
	// Index 0 is the value that was set just above, so this clears the only shortcut the command
	// had.
	open->SetKey(oSInputKey::None, 0, 0);
	EXPECT_FALSE(open->GetKeyAction().IsAddedToModule()) << "its last key gone, it leaves the module";
	// The command has no key at this point, so if index 3 were accepted anywhere, HasShortcut
	// would turn true.
	open->SetKey(oCmdKey('O'), 0, 3);
	EXPECT_FALSE(open->HasShortcut()) << "a value index out of range changes nothing";

	m_oBar.BuildToolBar(*m_pEditor);
	oCUIWindow* saveButton = m_oBar.FindCommandWindow(*save);
	oCUIWindow* openButton = m_oBar.FindCommandWindow(*open);
	ASSERT_NE(saveButton, nullptr);
	ASSERT_NE(openButton, nullptr);
	EXPECT_EQ(save->GetButton(), saveButton);
	EXPECT_EQ(oCmdStr(saveButton->GetToolTip()), "Save\n(Ctrl+S)");
	EXPECT_EQ(oCmdStr(openButton->GetToolTip()), "Open") << "no shortcut, no shortcut line";
	// 52 - 2 * 2 = 48, on both axes.
	EXPECT_EQ(saveButton->GetSize(), oCInt2(48, 48)) << "bar height 52 less the insets of 2";
	open->SetEnabled(false);
	EXPECT_FALSE(openButton->IsEnabled()) << "the button follows the command";

	// Taken before the commands are destroyed and afterwards only compared as an address, never
	// read through.
	oCInputKeyAction const* action = &save->GetKeyAction();
	m_oBar.Clear();
	bool listed = false;
	for (oCInputKeyAction const* a : m_oInput.GetKeyActions())
		listed = listed || a == action;
	EXPECT_FALSE(listed) << "destroyed commands leave the input module";
	EXPECT_TRUE(m_oBar.GetCategories().IsEmpty());
}

TEST_F(UiCommandsTest, ShortcutsRunOnlyWhileTheBarIsActive)
{
	// Plain letters without a modifier, the kind of shortcut that would collide with typing in an
	// edit box.
	oCUiSlotCommand* save = Slot("Save", "File", true, oCmdKey('S'), oSInputKeyModifier::None);
	oCUiSlotCommand* help = Slot("Help", "File", true, oCmdKey('H'), oSInputKeyModifier::None);
	// The control case: Help has to run in each row, including those where the bar is inactive and
	// Save stays silent.
	help->SetAlwaysActive(true);
	m_oBar.BuildToolBar(*m_pEditor);
	oCUIWindow* inside = Add<oCUIWindow>(*m_pEditor, 10, 100, 50, 50);
	oCUIEdit* edit = Add<oCUIEdit>(*m_pEditor, 100, 100, 100, 20);
	oCUIWindow* blocking = Add<oCUIWindow>(*m_pEditor, 300, 100, 50, 50);
	m_oBar.m_apBlockingWindows.AddCopy(blocking);
	oCUIWindow* extra = Add<oCUIWindow>(*m_pOther, 5, 5, 20, 20);

	struct Row
	{
		char const* m_szWhy;
		oCUIWindow* m_pFocus;
		bool m_bFocusWindow, m_bEnabled, m_bActive;
	};
	// Each row gives the focused window, whether m_pOther is listed as a focus window, whether
	// commands are enabled, and the verdict expected from these. The two rows with "extra" differ
	// only in that list, which shows that the list makes the difference.
	for (Row const& row : {
			 Row{"focus inside the tool bar's parent", inside, false, true, true},
			 Row{"the parent itself", m_pEditor, false, true, true},
			 Row{"an edit box has the focus: typing never triggers shortcuts", edit, false, true, false},
			 Row{"a blocking window has the focus", blocking, false, true, false},
			 Row{"focus elsewhere", extra, false, true, false},
			 Row{"focus inside one of the bar's focus windows", extra, true, true, true},
			 Row{"no focus at all", nullptr, false, true, false},
			 Row{"commands disabled", inside, false, false, false},
		 })
	{
		SCOPED_TRACE(row.m_szWhy);
		// The list outlives a row, so it is emptied before the row decides whether to fill it.
		m_oBar.m_apFocusWindows.Clear();
		if (row.m_bFocusWindow)
			m_oBar.m_apFocusWindows.AddCopy(m_pOther);
		m_oBar.SetCommandsEnabled(row.m_bEnabled);
		// The focus has to be set before the tick, because the tick is where the bar decides
		// whether it is active.
		m_pMgr->SetFocus(row.m_pFocus);
		m_oLog = oSCommandLog();
		m_oLog.Bind(*save);
		m_oLog.Bind(*help);
		Clock(1.f); // the tool bar runs UpdateAndExecute
		// Two commands, so two entries for one tick. Help is told false in the inactive rows as
		// well, and still runs: being always active does not change the verdict that is reported.
		EXPECT_EQ(m_oLog.m_abUpdates, (std::vector<bool>{row.m_bActive, row.m_bActive})) << "every command hears the verdict";
		EXPECT_EQ(save->IsActive(), row.m_bActive);
		Stroke(oCmdKey('S'));
		Stroke(oCmdKey('H'));
		std::vector<std::string> expected;
		if (row.m_bActive)
			expected.push_back("Save");
		expected.push_back("Help"); // always active
		EXPECT_EQ(m_oLog.m_asRuns, expected);
		EXPECT_FALSE(save->IsExecutedFromButton());
	}
	m_oBar.SetCommandsEnabled(true);
}

TEST_F(UiCommandsTest, AModalWindowStopsExecuteButTheMoreMenuForcesIt)
{
	oCUiSlotCommand* shown = Slot("Shown", "Tools", true);
	oCUiSlotCommand* hidden = Slot("Hidden", "Tools", false, oCmdKey('K'), oSInputKeyModifier::Ctrl);
	// With Hidden this makes two commands outside the tool bar, and the menu lists them in
	// registration order: Hidden at 0, Other at 1.
	Slot("Other", "Tools", false);
	m_oBar.BuildToolBar(*m_pEditor);
	oCUICommandBarCategory* tools = m_oBar.FindCategory(oCTStrLiteral<char>("Tools"));
	ASSERT_NE(tools, nullptr);
	ASSERT_TRUE(Shown(tools->GetMoreButton())) << "two commands are hidden";

	// A click on the button runs the command, marked as from the button.
	oCUIWindow* button = m_oBar.FindCommandWindow(*shown);
	ASSERT_NE(button, nullptr);
	oCInt2 const p = button->ComputeScreenPosition() + oCInt2(5, 5);
	// A press and a release at the same point make the click. It travels through the mouse path,
	// which is what sets the mark checked below.
	Mouse(p.m_iX, p.m_iY, oUiButtons('p'));
	Mouse(p.m_iX, p.m_iY, oUiButtons('r'));
	EXPECT_EQ(m_oLog.m_asRuns, (std::vector<std::string>{"Shown"}));
	EXPECT_TRUE(shown->IsExecutedFromButton());

	oCUIWindow* more = tools->GetMoreButton();
	// The event is built by hand and given straight to the handler, so opening the menu does not
	// depend on where the More... button lies.
	oCUIEvent click(more, oCInt2(1, 1), oUiButtons('r'));
	tools->OnTopMenuButtonPressed(click);
	// The cast is unchecked. It holds because the menu just opened is the only modal window in
	// this test.
	oCUIMenu* menu = static_cast<oCUIMenu*>(m_pMgr->GetTopModal());
	ASSERT_NE(menu, nullptr) << "the menu is modal";
	ASSERT_EQ(menu->GetItemCount(), 2u) << "the commands not shown in the tool bar";
	EXPECT_EQ(oCmdStr(menu->GetItem(0)->GetText()), "Hidden (Ctrl+K)");
	EXPECT_EQ(oCmdStr(menu->GetItem(1)->GetText()), "Other");

	m_oLog.m_asRuns.clear();
	hidden->Execute();
	EXPECT_TRUE(m_oLog.m_asRuns.empty()) << "Execute runs nothing under a modal window";
	Press(oSInputKey::Return); // chooses the preselected first row
	EXPECT_EQ(m_oLog.m_asRuns, (std::vector<std::string>{"Hidden"})) << "chosen in the menu: forced";
	EXPECT_FALSE(m_pMgr->HasTopModal());

	// The menu is closed by now, so the disabled state alone can stop this forced run.
	hidden->SetEnabled(false);
	m_oLog.m_asRuns.clear();
	hidden->ForceExecute();
	EXPECT_TRUE(m_oLog.m_asRuns.empty()) << "a disabled command never runs";
}

TEST_F(UiCommandsTest, CategoryStatesShowButtonsAndDoubleClicksSwapThem)
{
	oCUiSlotCommand* a1 = Slot("A1", "A", true);
	oCUiSlotCommand* a2 = Slot("A2", "A", false);
	oCUiSlotCommand* b1 = Slot("B1", "B", true);
	m_oBar.BuildToolBar(*m_pEditor);
	oCUICommandBarCategory* a = m_oBar.FindCategory(oCTStrLiteral<char>("A"));
	oCUICommandBarCategory* b = m_oBar.FindCategory(oCTStrLiteral<char>("B"));
	ASSERT_TRUE(a != nullptr && b != nullptr);

	// Spells the visible buttons as one string in a fixed order, A1 A2 B1 moreA moreB, so a single
	// comparison also catches a button that should be hidden.
	auto look = [&]() {
		std::string s;
		for (oIUiCommand* c : {static_cast<oIUiCommand*>(a1), static_cast<oIUiCommand*>(a2), static_cast<oIUiCommand*>(b1)})
			s += Shown(c->GetButton()) ? oCmdStr(c->GetName()) + " " : "";
		s += Shown(a->GetMoreButton()) ? "moreA " : "";
		s += Shown(b->GetMoreButton()) ? "moreB " : "";
		return s;
	};
	EXPECT_EQ(look(), "A1 B1 moreA ") << "normal: all of B shown, so no More... in B";
	DoubleClickTitle(*a);
	EXPECT_EQ(a->GetState(), oCUICommandBarCategory::eExpanded);
	EXPECT_EQ(b->GetState(), oCUICommandBarCategory::eCollapsed);
	EXPECT_EQ(look(), "A1 A2 moreB ") << "expanded shows all, collapsed only More...";
	DoubleClickTitle(*a);
	EXPECT_EQ(look(), "A1 B1 moreA ") << "the expanded one again: all back to normal";
	DoubleClickTitle(*b);
	// B has one command and shows it, so it needs no More..., while the collapsed A is left with
	// nothing but its own.
	EXPECT_EQ(look(), "B1 moreA ");
	// A press without the double-click flag. B is already expanded, so a press taken for a double
	// click would put it back to normal.
	oCUIEvent single(nullptr, oCInt2(0, 0), oUiButtons('p'));
	b->OnStateButtonPressed(single);
	EXPECT_EQ(b->GetState(), oCUICommandBarCategory::eExpanded) << "a single click changes nothing";

	a->ChangeState(oCUICommandBarCategory::eCollapsed);
	oCUIMenu* menu = a->BuildMoreMenu();
	EXPECT_EQ(menu->GetItemCount(), 2u) << "collapsed: every command in the menu";
	// This menu was built directly and never opened, so no closing will dispose of it and the test
	// has to.
	menu->DestroyAndDelete();
}

TEST_F(UiCommandsTest, HelpListsEveryCommandWithItsShortcut)
{
	Slot("Save", "File", true, oCmdKey('S'), oSInputKeyModifier::Ctrl);
	Slot("Open", "File", false);
	Slot("Redo", "Edit", true, oSInputKey::Z, oSInputKeyModifier::CtrlShift);
	oCTString<char> text;
	oCWikiDocWriter writer(text);
	// No tool bar is built here: the help comes from the categories and commands alone, in
	// registration order, including commands not shown in the bar.
	m_oBar.BuildHelp(writer);
	EXPECT_EQ(oCmdStr(text), "===== File =====\n"
							 "^ Command ^ Shortcut ^\n"
							 "| Save | Ctrl+S |\n"
							 "| Open |  |\n"
							 "===== Edit =====\n"
							 "^ Command ^ Shortcut ^\n"
							 "| Redo | Ctrl+Shift+Z |\n");
}

TEST_F(UiCommandsTest, ToolBarGoingBeforeTheBarLeavesNoDanglingButtons)
{
	oCUiSlotCommand* save = Slot("Save", "File", true);
	m_oBar.BuildToolBar(*m_pEditor);
	ASSERT_NE(save->GetButton(), nullptr);
	Clock(1.f);
	EXPECT_EQ(m_oLog.m_abUpdates.size(), 1u) << "the tool bar runs once per frame";
	// The tool bar goes with its parent while the bar and its commands live on, so the bar has to
	// drop its pointers to the windows.
	m_pEditor->DestroyAndDelete(); // the editor window goes first
	m_pEditor = nullptr;
	EXPECT_EQ(m_oBar.GetToolBar(), nullptr);
	EXPECT_EQ(save->GetButton(), nullptr);
	EXPECT_EQ(m_oBar.FindCommandWindow(*save), nullptr);
	Clock(2.f);
	// Still the one entry from the first tick: a second would mean that the destroyed tool bar was
	// still registered for updates.
	EXPECT_EQ(m_oLog.m_abUpdates.size(), 1u) << "off the desktop, the bar runs no more";
	save->Execute(); // no button to flash
	EXPECT_EQ(m_oLog.m_asRuns.size(), 1u);
}

TEST_F(UiCommandsTest, TheToolBarRunsOncePerFrameFromTheDesktopItIsOn)
{
	Slot("Save", "File", true);
	m_oBar.BuildToolBar(*m_pEditor);
	oCUIDesktop* second = m_pMgr->_AddDesktop(nullptr, oCTStrLiteral<char>("Second"));
	ASSERT_NE(second, nullptr);
	// The editor already has a parent, so adding it to the second desktop moves it, and the tool
	// bar inside goes along.
	second->AddChild(*m_pEditor); // the editor moves to the other window
	Clock(1.f);                   // every desktop's update signal runs
	// One command and one tick make one entry. A registration left behind on the first desktop
	// would make it two.
	EXPECT_EQ(m_oLog.m_abUpdates.size(), 1u) << "registered on the new desktop only, once";
	m_pDesktop->AddChild(*m_pEditor);
	Clock(2.f);
	// Back on the first desktop, the second tick adds exactly one more: 1 + 1 = 2.
	EXPECT_EQ(m_oLog.m_abUpdates.size(), 2u);
}

// --- reflexive commands ------------------------------------------------------------------------------------------

class oCUiCommandTestTarget
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCUiCommandTestTarget, 58301)
public:
	virtual ~oCUiCommandTestTarget() = default;
	void Reset() { ++m_iResets; }
	void Move(float x, float y) { m_fX = x + y; }
	int m_iResets = 0;
	float m_fX = 0.f;
};

// Registers the two methods under the ids that FindMethod is given below. The argument names
// passed for Move are the ones that come back in its script.
void oCUiCommandTestTarget::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_METHOD(meta, oCUiCommandTestTarget, Reset, 58302);
	oREGISTER_METHOD(meta, oCUiCommandTestTarget, Move, 58303, "Dx", "Dy");
}
oREGISTER_CLASS(oCUiCommandTestTarget)

TEST_F(UiCommandsTest, ReflexiveCommandsInvokeAndWriteTheirScript)
{
	oIMetaClass const* meta = oCTRegisterClass<oCUiCommandTestTarget>::MetaClass();
	ASSERT_NE(meta, nullptr);
	oIMetaMethod const* reset = meta->FindMethod(58302, false);
	oIMetaMethod const* move = meta->FindMethod(58303, false);
	ASSERT_TRUE(reset != nullptr && move != nullptr);

	oCUiCommandTestTarget target;
	// A reflexive command starts without a target or a method; SetMethod supplies both, along with
	// the name that the script uses for the target.
	oCUiReflexiveCommand* command =
		m_oBar.RegisterReflexiveCommand(oCTStrLiteral<char>("Reset"), oCTStrLiteral<char>("Script"), oCTStr<char>(), oSInputKey::None, 0);
	EXPECT_FALSE(command->IsShownInToolBar());
	command->Execute();
	oCTString<char> script;
	command->DoWriteScript(script);
	EXPECT_EQ(oCmdStr(script), "") << "no method yet: nothing runs, nothing written";

	command->SetMethod(&target, oCTStrLiteral<char>("target"), *reset);
	command->Execute();
	EXPECT_EQ(target.m_iResets, 1);
	command->DoWriteScript(script);
	EXPECT_EQ(oCmdStr(script), "target.Reset();");

	command->SetMethod(&target, oCTStrLiteral<char>("target"), *move);
	command->Execute();
	EXPECT_EQ(target.m_fX, 0.f) << "a method that needs arguments is refused";
	// Emptied so that the comparison below sees only the text for Move, not the earlier line for
	// Reset.
	script.Clear();
	command->DoWriteScript(script);
	EXPECT_EQ(oCmdStr(script), "target.Move(Dx, Dy);");

	oCTString<char> slot;
	Slot("S", "Script", false)->DoWriteScript(slot);
	EXPECT_EQ(oCmdStr(slot), "// Unscripted command ");
}
