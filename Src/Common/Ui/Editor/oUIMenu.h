#pragma once
// The pop-up menu of the editor controls and the item record it shares with
// the drop-down list and the tree view.
//
// oCUIMenu is a vertical list of rows shown as a modal window: rows may open
// sub-menus (to the right, or to the left when the desktop has no room),
// category rows head groups and are never chosen, typing filters the rows
// (every typed word must occur in a row's text, any case; categories always
// show), each row may carry a tooltip, an icon and an indent. Up and Down
// move the preselection over the selectable rows, Right and Left open and
// leave sub-menus, Return or a click chooses, Escape closes the chain, and a
// preselected row with a sub-menu opens it after 0.5 s of hovering. A chosen
// row calls its chosen signal; closing with notification calls the two
// closing calls. A root menu deletes itself once closed unless told not to:
//
//     oCUIMenu* menu = oNew<oCUIMenu>();
//     menu->AddItem("Copy")->m_oChosenSignal.Add(this, &CPanel::OnCopy);
//     menu->AddSmartItem("Create/Light/Point");     // sub-menus by path
//     menu->AddSmartCategoryItem("Lights|Spot");    // under a category row
//     menu->ShowAtMousePosition(*desktop, button);  // closes if button goes
//
// Sub-menus belong to their rows (a row frees its sub-menu) and never delete
// themselves. A menu of more rows than fit scrolls with the wheel and its
// bar (the scroll proxy). Main thread only.

#include <cstdint>

#include "Kernel/Containers/oVector.h"
#include "Kernel/Runtime/oSignal.h"
#include "Kernel/Strings/oString.h"
#include "Resource/oLibrary.h"
#include "Ui/Editor/oUIScrollWindow.h"
#include "Ui/oUIWindow.h"

class oCTexture;
class oCResourceRef;
class oCUIMenu;
class oCUIMenuItem;
class oIMetaClass;

// One item of a list shown by a menu or a tree view.
class oCUIItem
{
public:
	oCUIItem() = default;
	oCUIItem(oCUIItem const&) = default;
	oCUIItem& operator=(oCUIItem const&) = default;
	virtual ~oCUIItem() = default;

	// Requested as a UI icon; an empty path or reference removes the icon.
	void SetIcon(oCTStr<char> const& path);
	void SetIcon(oCResourceRef const& reference);

	oCColor m_oColor{1.f, 1.f, 1.f, 0.f};
	oCColor m_oTextColor = oColors::TransparentBlack;
	oCColor m_oIconColor = oColors::White;
	oCTResourcePtr<oCTexture> m_pIcon;
	uintptr_t m_uUserData = 0;
	oCTString<char> m_sLabel;
	oCTString<char> m_sToolTip;
	bool m_bDisabled = false;
	// The menu's category mark.
	bool m_bFlag = false;
};

class oCUIMenuEvent : public oCUIEvent
{
public:
	oCUIMenuEvent(oCUIMenu* menu, oCUIMenuItem* item);
	oCUIMenuItem* m_pItem;
};

// A row: its text is the label, its help the tooltip, its category the
// item's flag.
class oCUIMenuItem : public oCUIItem
{
public:
	oCUIMenuItem() = default;
	explicit oCUIMenuItem(oCTStr<char> const& text) { m_sLabel = text; }
	oCUIMenuItem(oCUIMenuItem const&) = delete;
	oCUIMenuItem& operator=(oCUIMenuItem const&) = delete;
	// Destroys and frees the sub-menu.
	~oCUIMenuItem() override;

	// A new empty sub-menu, replacing (and freeing) any other.
	oCUIMenu* CreateSubMenu();
	// The row owns it from now on.
	void SetSubMenu(oCUIMenu& menu);
	oCUIMenu* GetSubMenu() const { return m_pSubMenu; }

	oCTString<char> const& GetText() const { return m_sLabel; }
	oCTString<char> const& GetHelp() const { return m_sToolTip; }
	void SetHelp(oCTStr<char> const& help) { m_sToolTip = help; }
	bool IsCategory() const { return m_bFlag; }
	void SetCategory(bool on) { m_bFlag = on; }

	oCTCallSignal1<oCUIMenuEvent&> m_oChosenSignal;
	int32_t m_iIndent = 0;
	// Handed over from a drop-down entry; the menu draws every row alike.
	int32_t m_iStyle = 0;

private:
	oCUIMenu* m_pSubMenu = nullptr;
};

class oCUIMenu : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIMenu, oCUIWindow, 0x0150A891)
public:
	typedef oCTCall1<oCUIEvent&> oTCloseCall;
	typedef oCTCall1<oIMetaClass const&, bool> oTClassFilter;
	static constexpr float c_fFadeTime = 0.2f;
	static constexpr float c_fHoverOpenTime = 0.5f;
	static constexpr int32_t c_iToolTipOffset = 15;
	static constexpr int32_t c_iClassIndent = 10;
	// Kept clear of the parent menu when a sub-menu opens beside it.
	static constexpr int32_t c_iSubMenuInset = 10;
	static constexpr oCTStrLiteral<char> c_sArrowPath{"Editor/Icon/16-arrow-right.png"};

	// Hidden at once, a fade of 0.2 s, the right inset widened for the bar.
	oCUIMenu();
	// Frees every row (and sub-menu), unbinds the opener.
	~oCUIMenu() override;

	// --- building ----------------------------------------------------------------------------
	// The menu owns the item from now on.
	void AddItem(oCUIMenuItem& item);
	oCUIMenuItem* AddItem(oCTStr<char> const& text);
	// Before / after the reference; a reference not in the menu appends.
	void InsertItemAbove(oCUIMenuItem& item, oCUIMenuItem const& reference);
	void InsertItemBelow(oCUIMenuItem& item, oCUIMenuItem const& reference);
	// At the end of the category: before the next category row after it,
	// else at the end. A category not in the menu: before the first
	// category row after the first row, else at the end.
	void InsertItemInCategory(oCUIMenuItem& item, oCUIMenuItem const& category);
	// "A/B/C": rows A and B open sub-menus, C is returned.
	oCUIMenuItem* AddSmartItem(oCTStr<char> const& path);
	// "Cat|X": X at the end of category row Cat (made when missing).
	oCUIMenuItem* AddSmartCategoryItem(oCTStr<char> const& text);
	// Byte-wise by text.
	void SortItemsByName();
	// Forgets the chosen row and the preselection, frees every row.
	void Clear();
	unsigned GetItemCount() const { return m_apItems.GetLength(); }
	oCUIMenuItem* GetItem(unsigned i) const { return i < m_apItems.GetLength() ? m_apItems[i] : nullptr; }
	// The row of that exact text, or null.
	oCUIMenuItem* FindItemByText(oCTStr<char> const& text) const;
	int32_t FindItemIndex(oCUIMenuItem const& item) const;

	// Every class derived from base (at any depth) and base itself, less the
	// abstract ones and those the filter refuses, by BuildClassesMenu.
	static oCUIMenu* BuildAllInheritedClassesMenu(oIMetaClass const& base, oCTCallSignal1<oCUIMenuEvent&> const& chosen,
		oCTStr<char> const& prefix, oTClassFilter const& filter);
	// Grouped by category (in order of first appearance) under disabled
	// category rows, each group sorted by label; rows read "label (name)"
	// in the development launch mode, the label otherwise. The class is the
	// row's user data.
	static oCUIMenu* BuildClassesMenu(oCTVector<oIMetaClass const*> const& classes, oCTCallSignal1<oCUIMenuEvent&> const& chosen,
		oCTStr<char> const& prefix);
	// Neither abstract nor obsolete.
	static oTClassFilter GetNoAbstractNoObsolete();

	// --- showing and closing --------------------------------------------------------------
	// On the desktop at its mouse, kept (and shrunk) inside it, modal with
	// the focus; row 0 preselected when nothing is. The opener's destroying
	// call closes the menu without notification.
	void ShowAtMousePosition(oCUIDesktop& desktop, oCUIWindow* opener);
	void SetPreselectedIndex(int32_t index);
	int32_t GetPreselectedIndex() const { return m_iPreselected; }
	void OpenPreselectedItemMenu(bool fade);
	void CloseMenu(bool notify);
	// The root of the chain, with notification.
	void CloseTopMenu();
	void OnOpenerDestroying(oCUIEvent& event);
	oCUIMenu* GetRootMenu();

	// --- rows --------------------------------------------------------------------------------
	void ComputeMinSize();
	void FilterItemVisibility();
	bool ItemFilterPass(oCUIMenuItem const& item) const;
	// Search bar plus one line per visible row before it; -1 when filtered out.
	int32_t GetItemPositionY(oCUIMenuItem const& item) const;
	int32_t GetSearchBarHeight() const;
	int32_t GetLineHeight() const;
	void ShowEntryTooltip(int32_t index);
	void AttachToDesktop(oCUIDesktop* desktop);
	// Flashes the chosen row, then its chosen signal.
	void OnSelected();
	oCTString<char> const& GetFilter() const { return m_sFilter; }
	oCUIMenuItem* GetChosenItem() const { return m_pChosen; }
	oCUIMenu* GetParentMenu() const { return m_pParentMenu; }
	oCUIMenu* GetOpenSubMenu() const { return m_pOpenSubMenu; }
	oCUIWindow* GetOpener() const { return m_pOpener; }
	bool IsDeletionScheduled() const { return m_bDeletionScheduled; }
	oCInt2 const& GetContentSize() const { return m_i2ContentSize; }

	// --- window ------------------------------------------------------------------------------
	void OnKeyEvent(oCUIKeyEvent& event) override;
	void OnParentChanged() override;
	void OnDestroying() override;
	void OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status) override;
	// Showing forgets the chosen row and measures the rows again.
	void OnVisibilityChanged() override;
	void OnFocusLost(oCUIWindow* newFocus) override;
	void DrawWithChildren(oCUiDrawer& drawer) override;
	void Draw(oCUiDrawer& drawer) override;

	oTCloseCall m_oFirstClosingCall;
	oTCloseCall m_oSecondClosingCall;
	bool m_bDeleteOnClose = true;

private:
	friend class oCUIMenuItem;
	// The selectable row nearest index in the direction (+1 / -1), or -1.
	int32_t _FindSelectable(int32_t from, int32_t direction) const;
	bool _IsSelectable(int32_t index) const;
	// The row under a content y, or -1.
	int32_t _RowAt(int32_t y) const;
	int32_t _CountVisibleBefore(unsigned index, bool categories) const;
	unsigned _CountVisible() const;
	// Off the modal stack and forgotten; this menu takes the focus.
	void _CloseOpenSubMenu();
	// A sub-menu of one of this menu's rows.
	bool _IsRowSubMenu(oCUIWindow const* window) const;
	void _ChooseAndClose(oCUIMenuItem& item);
	void _BindOpener(oCUIWindow* opener);
	void _ResetScroll();
	float _Clock() const;

	oCTVector<oCUIMenuItem*> m_apItems;
	oCUIMenuItem* m_pChosen = nullptr;
	oCInt2 m_i2LastMouse{-2147483647 - 1, -2147483647 - 1};
	int32_t m_iPreselected = -1;
	float m_fPreselectionTime = 0.f;
	bool m_bDeletionScheduled = false;
	bool m_bClickArmed = false;
	oCUIMenu* m_pParentMenu = nullptr;
	oCUIMenu* m_pOpenSubMenu = nullptr;
	oCTString<char> m_sFilter;
	oCUIWindow* m_pOpener = nullptr;
	oCUiScrollProxy m_oProxy;
	oCInt2 m_i2ContentSize{0, 0};
	oCTResourcePtr<oCTexture> m_pArrow;
};
