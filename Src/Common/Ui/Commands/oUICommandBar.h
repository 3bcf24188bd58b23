#pragma once
// Editor commands and the command bar that shows them.
//
// A command is a named action with a help text, an icon, an optional
// keyboard shortcut (a key action registered with the input module only
// while it has a key) and what it does: a slot command calls a bound member
// function, a reflexive command invokes a reflected method of an object. A
// command bar groups commands in named categories, builds a tool bar of
// picture buttons (one row per category: its title, its buttons, a "More..."
// button listing the hidden ones), decides every frame whether the
// shortcuts may run, and writes a help page of every command:
//
//     oCUiSlotCommand* save = m_oBar.RegisterSlotCommand("Save", "File",
//         "Editor/Icon/save.png", oSInputKey::S, oSInputKeyModifier::Ctrl, true);
//     save->m_oExecuteCall = oCUiSlotCommand::oTExecuteCall(this, &CEditor::OnSave);
//     m_oBar.BuildToolBar(*this);      // the bar's window runs every frame
//     ...
//     m_oBar.Clear();                  // on the editor's destruction path
//
// The shortcuts are inactive while an edit box has the focus, while the
// focus is outside the tool bar's parent (and the bar's focus windows) or in
// a blocking window, under a modal window and while the bar's commands are
// disabled; an always-active command ignores that verdict. Execution from a
// shortcut or a button skips disabled commands and, for slot commands, runs
// nothing while a modal window is open; forced execution (the "More..."
// menu, itself modal) runs any enabled command. Main thread only.

#include <cstdint>

#include "Input/oInputKeyAction.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Runtime/oCall.h"
#include "Kernel/Strings/oString.h"
#include "Reflection/oRegisterClass.h"
#include "Resource/oLibrary.h"
#include "Serialization/oSerializer.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowUpdater.h"

class oCTexture;
class oCUICommandBar;
class oCUICommandBarCategory;
class oCUICommandBarWnd;
class oCUIMenu;
class oCUIMenuEvent;
class oIDocWriter;
class oIMetaMethod;

class oIUiCommand : public oIBase
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIUiCommand, 0x014D108D)
	oREFLECTED_ABSTRACT
public:
	oIUiCommand();
	oIUiCommand(oIUiCommand const&) = delete;
	oIUiCommand& operator=(oIUiCommand const&) = delete;
	// Takes the shortcut out of the input module.
	~oIUiCommand() override;

	// The bar's verdict of the frame; the base stores it.
	virtual void Update(oSTime const& time, bool active);
	virtual void DoExecute() {}
	virtual void DoForceExecute() { DoExecute(); }
	// Appends the script line that would run the command.
	virtual void DoWriteScript(oCTString<char>&) {}

	// Also the key action's name.
	void SetName(oCTStr<char> const& name);
	void SetHelp(oCTStr<char> const& help) { m_sHelp = help; }
	// Requested as a UI texture; an empty path removes the icon.
	void SetIcon(oCTStr<char> const& path);
	// The key action's group becomes "Editor|" + the category's name.
	void SetCategory(oCUICommandBarCategory* category);
	// Value index (0 to 2) of the shortcut; the action is registered with
	// the input module exactly while it has a valid key. An index out of
	// range changes nothing.
	void SetKey(oSInputKey::EType key, uint8_t modifiers, unsigned index);
	// Also the button's enabled flag.
	void SetEnabled(bool enabled);
	void SetToggled(bool toggled) { m_bToggled = toggled; }
	void SetShownInToolBar(bool shown) { m_bShownInToolBar = shown; }
	void SetAlwaysActive(bool on) { m_bAlwaysActive = on; }
	// Flashes the button when it shows, then DoExecute.
	void Execute();
	void ForceExecute() { DoForceExecute(); }
	// The key action's trigger: only while active (or always active).
	void _ExecuteFromKey(oCInputKeyAction& action);
	// The button's click.
	void _ExecuteFromButton(oCUIEvent& event);

	oCTString<char> const& GetName() const { return m_sName; }
	oCTString<char> const& GetHelp() const { return m_sHelp; }
	oCTResourcePtr<oCTexture> const& GetIcon() const { return m_pIcon; }
	oCInputKeyAction const& GetKeyAction() const { return m_oKeyAction; }
	bool HasShortcut() const { return m_oKeyAction.HasAnyValidKey(); }
	// The key action's format ("Ctrl+S"); empty without a shortcut.
	oCTString<char> FormatShortcut() const;
	bool IsAlwaysActive() const { return m_bAlwaysActive; }
	bool IsExecutedFromButton() const { return m_bExecutedFromButton; }
	bool IsShownInToolBar() const { return m_bShownInToolBar; }
	bool IsEnabled() const { return m_bEnabled; }
	bool IsActive() const { return m_bActive; }
	bool IsToggled() const { return m_bToggled; }
	oCUICommandBar* GetCommandBar() const { return m_pCommandBar; }
	oCUICommandBarCategory* GetCategory() const { return m_pCategory; }
	oCUIWindow* GetButton() const { return m_pButton; }
	void _SetCommandBar(oCUICommandBar* bar) { m_pCommandBar = bar; }
	void _SetButton(oCUIWindow* button) { m_pButton = button; }

protected:
	oCTString<char> m_sName;
	oCTString<char> m_sHelp;
	oCTResourcePtr<oCTexture> m_pIcon;
	oCInputKeyAction m_oKeyAction;
	bool m_bAlwaysActive = false;
	bool m_bExecutedFromButton = false;
	bool m_bShownInToolBar = false;
	bool m_bEnabled = true;
	bool m_bActive = true;
	bool m_bToggled = false;
	oCUICommandBar* m_pCommandBar = nullptr;
	oCUICommandBarCategory* m_pCategory = nullptr;
	oCUIWindow* m_pButton = nullptr;
};

class oCUiSlotCommand : public oIUiCommand
{
public:
	typedef oCTCall1<oIUiCommand&> oTExecuteCall;
	typedef oCTCall2<oIUiCommand&, bool> oTUpdateCall;

	// The update call, then the verdict stored.
	void Update(oSTime const& time, bool active) override;
	// The execute call, when enabled and no modal window is open.
	void DoExecute() override;
	// The execute call whenever enabled.
	void DoForceExecute() override;
	void DoWriteScript(oCTString<char>& out) override;

	oTExecuteCall m_oExecuteCall;
	oTUpdateCall m_oUpdateCall;

private:
	void _Call();
};

class oCUiReflexiveCommand : public oIUiCommand
{
public:
	// The method is invoked on the object with no argument.
	void SetMethod(void* object, oCTStr<char> const& scriptName, oIMetaMethod const& method);
	void DoExecute() override;
	// "<script name>.<method>(<parameter names>);"
	void DoWriteScript(oCTString<char>& out) override;

	oIMetaMethod const* GetMethod() const { return m_pMethod; }
	void* GetObject() const { return m_pObject; }

private:
	oIMetaMethod const* m_pMethod = nullptr;
	void* m_pObject = nullptr;
	oCTString<char> m_sScriptName;
};

class oCUICommandBarCategory
{
public:
	enum EState : uint32_t
	{
		eCollapsed = 0,
		eNormal = 1,
		eExpanded = 2,
	};
	static constexpr oCTStrLiteral<char> c_sToggledPath{"Editor/Icon/toolbar-toggled.png"};
	static constexpr oCTStrLiteral<char> c_sUnknownIconPath{"Editor/Icon/unknonw32.png"};
	static constexpr oCTStrLiteral<char> c_sMorePath{"Editor/Icon/MoreOption32.png"};

	oCUICommandBarCategory(oCTStr<char> const& name, oCUICommandBar* bar);
	oCUICommandBarCategory(oCUICommandBarCategory const&) = delete;
	oCUICommandBarCategory& operator=(oCUICommandBarCategory const&) = delete;
	// Destroys and frees the commands.
	~oCUICommandBarCategory();

	// The category's row under parent: a title label ("CmdBarCatBtn") left
	// of (horizontal) or above the buttons ("CmdToolBarBtns"), one button per
	// command ("CmdBtn") and the "More..." button ("CmdBarMoreBtn").
	oCUIWindow* BuildWindow(oCUIWindow& parent, bool horizontal);
	// Which buttons show: collapsed none (and "More..."), normal those shown
	// in the tool bar ("More..." when one is hidden), expanded all.
	void ChangeState(EState state);
	EState GetState() const { return m_eState; }
	// A left double click on the title: expands this category and collapses
	// the others, or, when it is expanded, returns them all to normal.
	void OnStateButtonPressed(oCUIEvent& event);
	void _ToggleExpanded();
	// The "More..." menu at the mouse: every command when collapsed, else
	// the hidden ones; a chosen row force-executes its command.
	void OnTopMenuButtonPressed(oCUIEvent& event);
	oCUIMenu* BuildMoreMenu() const;
	void OnButtonPaint(oCUIPaintEvent& event);
	oCUIWindow* FindCommandWindow(oIUiCommand const& command) const;

	void AddCommand(oIUiCommand& command) { m_apCommands.AddCopy(&command); }
	oCTString<char> const& GetName() const { return m_sName; }
	oCTVector<oIUiCommand*> const& GetCommands() const { return m_apCommands; }
	oCUICommandBar* GetCommandBar() const { return m_pCommandBar; }
	oCUIWindow* GetWindow() const { return m_pWindow; }
	oCUIWindow* GetMoreButton() const { return m_pMoreButton; }
	// The window tree is going: the category forgets its windows.
	void _ForgetWindows();

private:
	void _OnMoreMenuChosen(oCUIMenuEvent& event);

	oCTString<char> m_sName;
	oCTVector<oIUiCommand*> m_apCommands;
	oCUICommandBar* m_pCommandBar;
	oCUIWindow* m_pWindow = nullptr;
	oCUIWindow* m_pMoreButton = nullptr;
	EState m_eState = eNormal;
	oCTResourcePtr<oCTexture> m_pToggledBackground;
	oCSizeWindowUpdater m_oSizeUpdater;
};

class oCUICommandBar
{
	oREFLECTED_CLASS(oCUICommandBar, oCNullClass, 0x01A6B009)
public:
	static inline unsigned uDefaultHeight = 52;
	static inline bool bDefaultTitleHorzAligned = true;

	oCUICommandBar() = default;
	oCUICommandBar(oCUICommandBar const&) = delete;
	oCUICommandBar& operator=(oCUICommandBar const&) = delete;
	~oCUICommandBar() { Clear(); }

	// Shown in the tool bar as asked; no key registers no shortcut.
	oCUiSlotCommand* RegisterSlotCommand(oCTStr<char> const& name, oCTStr<char> const& category, oCTStr<char> const& iconPath,
		oSInputKey::EType key, uint8_t modifiers, bool shownInToolBar);
	oCUiSlotCommand* RegisterSlotCommand(
		oCTStr<char> const& name, oCTStr<char> const& category, oCTStr<char> const& iconPath, bool shownInToolBar);
	// Not shown in the tool bar in the normal state; the caller sets the method.
	oCUiReflexiveCommand* RegisterReflexiveCommand(oCTStr<char> const& name, oCTStr<char> const& category, oCTStr<char> const& iconPath,
		oSInputKey::EType key, uint8_t modifiers);
	// The bar owns the command from now on; it joins the category of that
	// name (made when missing).
	void RegisterCommand(oIUiCommand& command, oCTStr<char> const& name, oCTStr<char> const& category, oCTStr<char> const& iconPath,
		oSInputKey::EType key, uint8_t modifiers, bool shownInToolBar);
	// The category of exactly that name, made when missing.
	oCUICommandBarCategory* RegisterCategory(oCTStr<char> const& name);
	// Null when no category has that name.
	oCUICommandBarCategory* FindCategory(oCTStr<char> const& name) const;
	oCTVector<oCUICommandBarCategory*> const& GetCategories() const { return m_apCategories; }

	// The tool bar at the top of parent, its width following the parent's;
	// a second call replaces the first tool bar.
	oCUICommandBarWnd* BuildToolBar(oCUIWindow& parent);
	oCUICommandBarWnd* GetToolBar() const { return m_pToolBar; }
	oCUIWindow* FindCommandWindow(oIUiCommand const& command) const;
	// Destroys the tool bar and every category with its commands.
	void Clear();
	void SetCommandsEnabled(bool enabled) { m_bCommandsEnabled = enabled; }
	bool GetCommandsEnabled() const { return m_bCommandsEnabled; }
	// Whether the shortcuts may run now (see the header's comment).
	bool ComputeActive() const;
	// Every command, in registration order, hears the verdict.
	void UpdateAndExecute(oSTime const& time);
	// Per category: a heading, then a "Command" / "Shortcut" table.
	void BuildHelp(oIDocWriter& writer) const;

	void SetHeight(unsigned height) { m_uHeight = height; }
	unsigned GetHeight() const { return m_uHeight; }
	void SetTitleHorzAligned(bool on) { m_bTitleHorzAligned = on; }
	bool IsTitleHorzAligned() const { return m_bTitleHorzAligned; }

	oCTVector<oCUIWindow*> m_apBlockingWindows;
	oCTVector<oCUIWindow*> m_apFocusWindows;

	// The tool-bar window is being destroyed.
	void _OnToolBarDestroying(oCUICommandBarWnd& window);

private:
	oCTVector<oCUICommandBarCategory*> m_apCategories;
	oCUICommandBarWnd* m_pToolBar = nullptr;
	bool m_bCommandsEnabled = true;
	unsigned m_uHeight = uDefaultHeight;
	bool m_bTitleHorzAligned = bDefaultTitleHorzAligned;
};

// The tool bar: runs its bar's UpdateAndExecute once per frame while it is
// on a desktop.
class oCUICommandBarWnd : public oCUIWindow
{
public:
	explicit oCUICommandBarWnd(oCUICommandBar& bar) : m_pCommandBar(&bar) {}

	void OnDesktopChanged(oCUIDesktop* previous) override;
	void OnDestroying() override;
	oCUICommandBar* GetCommandBar() const { return m_pCommandBar; }

private:
	void _OnFrame(oSTime const& time);

	oCUICommandBar* m_pCommandBar;
};
