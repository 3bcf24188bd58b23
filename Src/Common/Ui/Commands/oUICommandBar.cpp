/*
 * Groups commands into owned categories, turns them into a tool bar and feeds them a shortcut
 * verdict each frame. Registration fills the categories; BuildToolBar then creates the windows and
 * leaves raw pointers to them in the categories and commands. The tool-bar window's frame update
 * calls UpdateAndExecute, which computes one verdict and hands it to the commands. When that
 * window is destroyed it reports back, so those raw pointers are cleared while the categories and
 * commands live on. Clear therefore takes the window down before it frees the categories, which
 * free their commands.
 */
#include "Ui/Commands/oUICommandBar.h"

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Editor/oDocWriter.h"
#include "Render/Materials/oTexture.h"
#include "Ui/Editor/oUIEdit.h"
#include "Ui/Editor/oUIMenu.h"
#include "Ui/oUIButton.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUILabel.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUISkin.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	// These identifiers are the lookup path of both FindCommandWindow methods: category window,
	// then button row, then a command button whose tag is the command. Building and searching must
	// keep using the same ones.
	constexpr oCTStrLiteral<char> c_sCategoryWindowId{"CmdToolBar"};
	constexpr oCTStrLiteral<char> c_sTitleId{"CmdBarCatBtn"};
	constexpr oCTStrLiteral<char> c_sButtonsId{"CmdToolBarBtns"};
	constexpr oCTStrLiteral<char> c_sCommandButtonId{"CmdBtn"};
	constexpr oCTStrLiteral<char> c_sMoreButtonId{"CmdBarMoreBtn"};
	constexpr int32_t c_iToolBarInset = 2;
	constexpr int32_t c_iTitleMargin = 2;

	// The window itself or one of its descendants has the focus.
	bool oCmdHasFocusIn(oCUIWindow const* window)
	{
		return window != nullptr && (window->GetHasFocus() || window->GetChildHasFocus());
	}

	bool oCmdAnyHasFocus(oCTVector<oCUIWindow*> const& windows)
	{
		// An empty list yields false, so an empty focus list grants nothing and an empty blocking
		// list blocks nothing. Null entries are skipped, but other entries are dereferenced and
		// must point to live windows.
		for (oCUIWindow const* window : windows)
			if (oCmdHasFocusIn(window))
				return true;
		return false;
	}
} // namespace

// --- category ------------------------------------------------------------------------------------------------

oCUICommandBarCategory::oCUICommandBarCategory(oCTStr<char> const& name, oCUICommandBar* bar) : m_sName(name), m_pCommandBar(bar)
{
	m_pToggledBackground = oCTexture::RequestFromFilePath(c_sToggledPath, oCRscRequest(oCRscRequest::Default));
}

oCUICommandBarCategory::~oCUICommandBarCategory()
{
	// Deleting a command also takes its shortcut out of the input module, through the command's
	// destructor.
	for (oIUiCommand* command : m_apCommands)
		oDelete(command);
	m_apCommands.Clear();
}

oCUIWindow* oCUICommandBarCategory::BuildWindow(oCUIWindow& parent, bool horizontal)
{
	oCUIWindow* const window = parent.AddLayoutWindow(horizontal ? *oIUILayouter::HorzMini : *oIUILayouter::VertMini);
	m_pWindow = window;
	window->LockLayoutUpdate();
	window->SetIdentifier(c_sCategoryWindowId);
	window->SetTag(this);

	oCUILabel* const title = window->AddLabel(m_sName, false);
	title->SetClientMargin(oCUIMargin(c_iTitleMargin, c_iTitleMargin, c_iTitleMargin, c_iTitleMargin));
	title->SetIdentifier(c_sTitleId);
	title->m_oMouseHandler = oCUIWindow::oTEventHandler(this, &oCUICommandBarCategory::OnStateButtonPressed);

	oCUIWindow* const row = window->AddLayoutWindow(*oIUILayouter::HorzMini);
	row->SetIdentifier(c_sButtonsId);
	row->SetClientMargin(oCUIMargin(0, 0, 0, 0));

	oCUIMargin const& insets = parent.GetClientMargin();
	// Buttons are square and fill the height inside the parent's margins: a parent 52 high with
	// margins of 2 gives 48. When the title sits above the row its height comes off too, so a
	// title of 16 leaves 32. The parent's size and margins must be set before this runs.
	int32_t size = parent.GetHeight() - insets.m_iTop - insets.m_iBottom;
	if (!horizontal)
		size -= title->GetHeight();
	if (size < 1)
		size = 1;

	for (oIUiCommand* command : m_apCommands)
	{
		oCUIPictureButton* const button = command->GetIcon()
											  ? row->AddPictureButton(command->GetIcon())
											  : row->AddPictureButton(oCResourceRef(oCTStrLiteral<char>("Editor"), oCTStrLiteral<char>("Icon/unknonw32.png")));
		// Save with the shortcut Ctrl+S gets the tip "Save", then "(Ctrl+S)" on a second line.
		oCTString<char> tip(command->GetName());
		if (command->HasShortcut())
		{
			tip += "\n(";
			tip += command->FormatShortcut();
			tip += ")";
		}
		button->SetToolTip(tip);
		button->SetMinInternalClientSize(oCInt2(size, size));
		button->SetSize(size, size, true);
		button->m_oClickHandler = oCUIWindow::oTEventHandler(command, &oIUiCommand::_ExecuteFromButton);
		button->m_oPaintHandler = oCUIWindow::oTPaintHandler(this, &oCUICommandBarCategory::OnButtonPaint);
		button->SetIdentifier(c_sCommandButtonId);
		// The tag must be the command itself: OnButtonPaint casts it back to a command, and
		// FindCommandWindow matches on it.
		button->SetTag(command);
		button->SetEnabled(command->IsEnabled());
		// From here on SetEnabled, Execute and ChangeState reach the button through the command.
		// _ForgetWindows cuts this link when the tool bar goes.
		command->_SetButton(button);
	}

	oCUIPictureButton* const more =
		row->AddPictureButton(oCResourceRef(oCTStrLiteral<char>("Editor"), oCTStrLiteral<char>("Icon/MoreOption32.png")));
	// Half as wide as the command buttons: the strip of dots is 16 x 32.
	more->SetMinInternalClientSize(oCInt2(size / 2, size));
	more->SetSize(size / 2, size, true);
	more->SetToolTip(oCTStrLiteral<char>("More..."));
	more->SetIdentifier(c_sMoreButtonId);
	more->SetTag(this);
	more->m_oClickHandler = oCUIWindow::oTEventHandler(this, &oCUICommandBarCategory::OnTopMenuButtonPressed);
	m_pMoreButton = more;

	// Has to follow the loop and the assignment of m_pMoreButton, since it shows and hides windows
	// through those pointers. It applies the state already held, so a rebuilt tool bar keeps its
	// expanded or collapsed rows.
	ChangeState(m_eState);
	window->UnlockLayoutUpdate();
	return window;
}

void oCUICommandBarCategory::ChangeState(EState state)
{
	// Stored before the window check, so a state set while there is no tool bar takes effect when
	// BuildWindow runs.
	m_eState = state;
	if (m_pWindow == nullptr)
		return;
	// In the normal state, three commands of which two are flagged for the tool bar show two
	// buttons and set this, so "More..." appears. If all three are flagged, "More..." stays
	// hidden.
	bool anyHidden = false;
	for (oIUiCommand* command : m_apCommands)
	{
		bool const shown = state == eExpanded || (state == eNormal && command->IsShownInToolBar());
		anyHidden = anyHidden || !shown;
		if (oCUIWindow* const button = command->GetButton())
			button->_SetVisible(shown, true);
	}
	if (m_pMoreButton != nullptr)
		m_pMoreButton->_SetVisible(state == eCollapsed || (state == eNormal && anyHidden), true);
	m_pWindow->LayoutAllParents();
}

void oCUICommandBarCategory::OnStateButtonPressed(oCUIEvent& event)
{
	if (event.m_oStatus.m_oLeft.m_bPressed && event.m_oStatus.m_oLeft.m_bEvent)
		_ToggleExpanded();
}

// With File, Edit and View in the normal state, toggling File expands it and collapses the other
// two; toggling File again returns all three to normal. Toggling View while File is expanded swaps
// them in one pass. A category without a bar changes only itself.
void oCUICommandBarCategory::_ToggleExpanded()
{
	bool const wasExpanded = m_eState == eExpanded;
	if (m_pCommandBar == nullptr)
	{
		ChangeState(wasExpanded ? eNormal : eExpanded);
		return;
	}
	for (oCUICommandBarCategory* category : m_pCommandBar->GetCategories())
		if (category == this)
			category->ChangeState(wasExpanded ? eNormal : eExpanded);
		else
			category->ChangeState(wasExpanded ? eNormal : eCollapsed);
}

oCUIMenu* oCUICommandBarCategory::BuildMoreMenu() const
{
	oCUIMenu* const menu = oNew<oCUIMenu>();
	for (oIUiCommand* command : m_apCommands)
	{
		// Goes by the state and the tool-bar flag, not by the buttons, so the menu can be built
		// without a tool bar. In the normal state, two flagged commands out of three leave one
		// row.
		if (m_eState != eCollapsed && command->IsShownInToolBar())
			continue;
		oCTString<char> text(command->GetName());
		if (command->HasShortcut())
		{
			text += " (";
			text += command->FormatShortcut();
			text += ")";
		}
		oCUIMenuItem* const item = menu->AddItem(text);
		// The row carries the command's address as an integer; _OnMoreMenuChosen turns it back
		// into a pointer.
		item->m_uUserData = reinterpret_cast<uintptr_t>(command);
		item->m_pIcon = command->GetIcon();
		item->SetHelp(command->GetHelp());
		item->m_oChosenSignal.Add(const_cast<oCUICommandBarCategory*>(this), &oCUICommandBarCategory::_OnMoreMenuChosen);
	}
	return menu;
}

void oCUICommandBarCategory::OnTopMenuButtonPressed(oCUIEvent& event)
{
	oCUIWindow* const button = event.m_pWindow;
	// The desktop is checked before the menu is built, so no menu is allocated when there is
	// nowhere to show it.
	oCUIDesktop* const desktop = button != nullptr ? button->GetDesktop() : nullptr;
	if (desktop == nullptr)
		return;
	BuildMoreMenu()->ShowAtMousePosition(*desktop, button);
}

void oCUICommandBarCategory::_OnMoreMenuChosen(oCUIMenuEvent& event)
{
	if (event.m_pItem == nullptr)
		return;
	oIUiCommand* const command = reinterpret_cast<oIUiCommand*>(event.m_pItem->m_uUserData);
	// The row may outlive a category that was cleared meanwhile.
	for (oIUiCommand* own : m_apCommands)
		if (own == command)
		{
			command->ForceExecute();
			// Leaves at once, so the loop does not go on over m_apCommands after the command has
			// run its own code.
			return;
		}
}

void oCUICommandBarCategory::OnButtonPaint(oCUIPaintEvent& event)
{
	oCUIWindow* const button = event.m_pWindow;
	if (button == nullptr)
		return;
	oIUiCommand const* const command = static_cast<oIUiCommand const*>(button->GetTag());
	oCUiDrawer& drawer = event.m_rDrawer;
	// A button without a command is drawn as if enabled. The alpha set next includes the parents'
	// alpha, so the picture fades along with the tool bar.
	oCColor colour = command == nullptr || command->IsEnabled() ? oColors::White : oCColor(0.5f, 0.5f, 0.5f, 1.f);
	colour.m_fA = button->GetAlphaRecursive();
	oCVec2 const from(drawer.GetClientOrigin());
	oCVec2 const to = from + oCVec2(button->GetSize());
	// Drawn before the icon so that it lies behind it. A texture that is not ready is left out of
	// this paint, without holding back the other one.
	if (command != nullptr && command->IsToggled() && oUIIsTextureReady(m_pToggledBackground.Get()))
		drawer.Draw2DTexure(m_pToggledBackground, from, to, colour, true);
	// Only the bar's picture buttons carry this handler.
	oCTResourcePtr<oCTexture> const& texture = static_cast<oCUIPictureButton*>(button)->m_pTexture;
	if (oUIIsTextureReady(texture.Get()))
		drawer.Draw2DTexure(texture, from, to, colour, true);
}

oCUIWindow* oCUICommandBarCategory::FindCommandWindow(oIUiCommand const& command) const
{
	if (m_pWindow == nullptr)
		return nullptr;
	oCUIWindow const* const row = m_pWindow->FindChildByIdentifier(c_sButtonsId);
	return row != nullptr ? row->FindChildByIdentifierAndTag(c_sCommandButtonId, &command) : nullptr;
}

// Clears pointers only and deletes no window. Without it, a later SetEnabled or Execute on a
// surviving command would use a button that is gone.
void oCUICommandBarCategory::_ForgetWindows()
{
	m_pWindow = nullptr;
	m_pMoreButton = nullptr;
	for (oIUiCommand* command : m_apCommands)
		command->_SetButton(nullptr);
}

// --- bar -------------------------------------------------------------------------------------------------------

oCUiSlotCommand* oCUICommandBar::RegisterSlotCommand(oCTStr<char> const& name, oCTStr<char> const& category, oCTStr<char> const& iconPath,
	oSInputKey::EType key, uint8_t modifiers, bool shownInToolBar)
{
	oCUiSlotCommand* const command = oNew<oCUiSlotCommand>();
	RegisterCommand(*command, name, category, iconPath, key, modifiers, shownInToolBar);
	return command;
}

oCUiSlotCommand* oCUICommandBar::RegisterSlotCommand(
	oCTStr<char> const& name, oCTStr<char> const& category, oCTStr<char> const& iconPath, bool shownInToolBar)
{
	return RegisterSlotCommand(name, category, iconPath, oSInputKey::None, 0, shownInToolBar);
}

oCUiReflexiveCommand* oCUICommandBar::RegisterReflexiveCommand(
	oCTStr<char> const& name, oCTStr<char> const& category, oCTStr<char> const& iconPath, oSInputKey::EType key, uint8_t modifiers)
{
	oCUiReflexiveCommand* const command = oNew<oCUiReflexiveCommand>();
	RegisterCommand(*command, name, category, iconPath, key, modifiers, false);
	return command;
}

// The command must have been allocated so that oDelete can free it, and must be registered only
// once, because its category deletes it. Registering adds no button to a tool bar that already
// exists; the command gets one at the next BuildToolBar.
void oCUICommandBar::RegisterCommand(oIUiCommand& command, oCTStr<char> const& name, oCTStr<char> const& category,
	oCTStr<char> const& iconPath, oSInputKey::EType key, uint8_t modifiers, bool shownInToolBar)
{
	oCUICommandBarCategory* const owner = RegisterCategory(category);
	owner->AddCommand(command);
	command._SetCommandBar(this);
	command.SetName(name);
	command.SetShownInToolBar(shownInToolBar);
	command.SetCategory(owner);
	// Comes after the name and the category, so the action already has its name and group when it
	// is added to the input module.
	command.SetKey(key, modifiers, 0);
	// SetIcon would clear the icon on an empty path; skipping the call keeps one that the command
	// already has.
	if (iconPath.IsNotEmpty())
		command.SetIcon(iconPath);
}

oCUICommandBarCategory* oCUICommandBar::RegisterCategory(oCTStr<char> const& name)
{
	if (oCUICommandBarCategory* const found = FindCategory(name))
		return found;
	oCUICommandBarCategory* const category = oNew<oCUICommandBarCategory>(name, this);
	m_apCategories.AddCopy(category);
	return category;
}

oCUICommandBarCategory* oCUICommandBar::FindCategory(oCTStr<char> const& name) const
{
	for (oCUICommandBarCategory* category : m_apCategories)
		if (category->GetName() == name)
			return category;
	return nullptr;
}

oCUICommandBarWnd* oCUICommandBar::BuildToolBar(oCUIWindow& parent)
{
	// The old window goes while m_pToolBar still points to it, so _OnToolBarDestroying accepts its
	// report and the categories drop their old windows before new ones are built.
	if (m_pToolBar != nullptr)
		m_pToolBar->DestroyAndDelete();
	oCUICommandBarWnd* const bar = oNew<oCUICommandBarWnd>(*this);
	m_pToolBar = bar;
	bar->LockLayoutUpdate();
	parent.AddChild(*bar);
	bar->SetLayouter(*oIUILayouter::HorzMini);
	bar->SetPosition(0, 0);
	bar->SetClientMargin(oCUIMargin(c_iToolBarInset, c_iToolBarInset, c_iToolBarInset, c_iToolBarInset));
	// Margins and size are set before the loop below because BuildWindow derives the button size
	// from them. The height and the title alignment are read only here, so changing either affects
	// the next tool bar built.
	bar->SetSize(parent.GetClientSize().m_iX, int32_t(m_uHeight), true);
	bar->SetAttach(oSUIWindowAttach::Horizontal | oSUIWindowAttach::Top);
	bar->SetTag(this);
	for (oCUICommandBarCategory* category : m_apCategories)
		category->BuildWindow(*bar, m_bTitleHorzAligned);
	bar->UnlockLayoutUpdate();
	return bar;
}

oCUIWindow* oCUICommandBar::FindCommandWindow(oIUiCommand const& command) const
{
	if (m_pToolBar == nullptr)
		return nullptr;
	for (oCUIWindow const* child : m_pToolBar->GetChildren())
	{
		if (child->GetIdentifier() != c_sCategoryWindowId)
			continue;
		oCUIWindow const* const row = child->FindChildByIdentifier(c_sButtonsId);
		if (row == nullptr)
			continue;
		if (oCUIWindow* const button = row->FindChildByIdentifierAndTag(c_sCommandButtonId, &command))
			return button;
	}
	return nullptr;
}

void oCUICommandBar::Clear()
{
	// The buttons' handlers and tags point at commands and categories, so the windows go before
	// what they refer to. A second call finds no tool bar and no categories and does nothing.
	if (m_pToolBar != nullptr)
		m_pToolBar->DestroyAndDelete();
	m_pToolBar = nullptr;
	for (oCUICommandBarCategory* category : m_apCategories)
		oDelete(category);
	m_apCategories.Clear();
}

void oCUICommandBar::_OnToolBarDestroying(oCUICommandBarWnd& window)
{
	// A window that is no longer the current tool bar must not make the categories forget the
	// windows of its replacement.
	if (m_pToolBar != &window)
		return;
	m_pToolBar = nullptr;
	for (oCUICommandBarCategory* category : m_apCategories)
		category->_ForgetWindows();
}

bool oCUICommandBar::ComputeActive() const
{
	// Without a tool bar there is no verdict but false, so only always-active commands respond to
	// their keys.
	if (!m_bCommandsEnabled || m_pToolBar == nullptr || !m_pToolBar->IsEnabled() || !m_pToolBar->IsModalEnabledRecursive())
		return false;
	oCUIWindowMgr const* const mgr = oCUIWindowMgr::GetSingleton();
	oCUIWindow const* const focus = mgr != nullptr ? mgr->GetFocus() : nullptr;
	// Typing in an edit box never triggers a shortcut.
	if (focus != nullptr && focus->GetMetaClass() != nullptr && oCTRegisterClass<oCUIEdit>::MetaClass() != nullptr &&
		focus->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCUIEdit>::MetaClass()))
		return false;
	// Focus in the tool bar's parent, or in anything below it, is enough; m_apFocusWindows adds
	// places outside that tree.
	if (!oCmdHasFocusIn(m_pToolBar->GetParent()) && !oCmdAnyHasFocus(m_apFocusWindows))
		return false;
	// Blocking wins over the test above: focus in a blocking panel inside the parent passes that
	// test and still gives false.
	return !oCmdAnyHasFocus(m_apBlockingWindows);
}

void oCUICommandBar::UpdateAndExecute(oSTime const& time)
{
	// Computed once, so the commands all get the same verdict in a frame even if an update call
	// moves the focus. No command is executed here; _ExecuteFromKey reads the stored verdict when
	// a key fires.
	bool const active = ComputeActive();
	for (oCUICommandBarCategory* category : m_apCategories)
		for (oIUiCommand* command : category->GetCommands())
			command->Update(time, active);
}

void oCUICommandBar::BuildHelp(oIDocWriter& writer) const
{
	for (oCUICommandBarCategory const* category : m_apCategories)
	{
		writer.H1(category->GetName());
		writer.ArrayBegin(oCTStrLiteral<char>("Command"), oCTStrLiteral<char>("Shortcut"));
		// Lists hidden and disabled commands too, and needs no tool bar. A command without a
		// shortcut gets an empty second cell.
		for (oIUiCommand const* command : category->GetCommands())
			writer.ArrayLine(command->GetName(), command->FormatShortcut());
		writer.ArrayEnd();
	}
}

// --- tool-bar window -----------------------------------------------------------------------------------------

void oCUICommandBarWnd::OnDesktopChanged(oCUIDesktop* previous)
{
	oCUIWindow::OnDesktopChanged(previous);
	if (previous != nullptr)
		UnregisterForUpdate(&oCUICommandBarWnd::_OnFrame, previous);
	// Moving between desktops drops the update on the old one and registers on the new one. A
	// window taken off its desktop stays unregistered and gets no frames.
	if (GetDesktop() != nullptr)
		RegisterForUpdate(&oCUICommandBarWnd::_OnFrame);
}

void oCUICommandBarWnd::OnDestroying()
{
	oCUIWindow::OnDestroying();
	UnregisterForUpdate(&oCUICommandBarWnd::_OnFrame, GetDesktop());
	if (m_pCommandBar != nullptr)
		m_pCommandBar->_OnToolBarDestroying(*this);
	// Cleared after the report, so a later frame call or a repeated OnDestroying no longer reaches
	// the bar.
	m_pCommandBar = nullptr;
}

void oCUICommandBarWnd::_OnFrame(oSTime const& time)
{
	if (m_pCommandBar != nullptr)
		m_pCommandBar->UpdateAndExecute(time);
}
