#pragma once
// oCUITreeView: the toolkit's hierarchical list. Rows of text with open and
// close toggles, an icon, up to four columns of small state icons, single
// or multiple selection, a text filter (set by the owner) that flattens the
// tree to the matching rows, keyboard navigation, drop markers, and the
// saving and restoring of which rows are open. The view does not scroll: it
// asks for a minimum client size and lives in a scroll window.
//
//     oCUITreeView* tree = oNew<oCUITreeView>();
//     scroll->AddChild(*tree);
//     oCUITreeViewItem* lights = tree->AddSmart("Lights", "");
//     tree->AddSmart("Lights/Point", "")->m_uUserData = uintptr_t(point);
//     tree->m_oValueHandler = ...;               // the selection changed
//     ...
//     oCTVector<oCUITreeViewIdentifier> open;
//     tree->GetOpenItems(open);                  // then, after a rebuild,
//     tree->SetOpenItems(open);
//
// Rows belong to the view: a row's children are freed with it. A row keeps
// the number of rows it shows (itself and, while open, its children's), so
// sizes, positions and the skipping of rows above the clip cost the visible
// rows only. The root row is a member of the view, hidden by default. Main
// thread only.

#include <cstdint>

#include "Kernel/Containers/oVector.h"
#include "Reflection/oSubject.h"
#include "Resource/oLibrary.h"
#include "Ui/Editor/oUIMenu.h"
#include "Ui/oUIWindow.h"

class oCTexture;
class oCUITreeView;

// Where a point falls in a row.
struct oCUITreeViewItemZone
{
	enum Type : uint32_t
	{
		Toggle = 0, // left of the row's text start
		Column0 = 1,
		Column1 = 2,
		Column2 = 3,
		Column3 = 4,
		Text = 5,
		None = 6,
	};
};

// One row. Of its item fields the view uses the background, text and icon
// colours, the icon, the label (its text), the user data (the caller's word,
// also the row's identity in saved open rows), disabled and the category
// mark (m_bFlag). Open state and flags change through the view.
class oCUITreeViewItem : public oCUIItem
{
	friend class oCUITreeView;

public:
	oCUITreeViewItem() = default;
	oCUITreeViewItem(oCUITreeViewItem const&) = delete;
	oCUITreeViewItem& operator=(oCUITreeViewItem const&) = delete;
	~oCUITreeViewItem() override;

	bool IsOpen() const { return m_bOpen; }
	bool IsVisible() const { return m_bVisible; }
	bool IsPickAllowed() const { return m_bPickAllowed; }
	bool IsImRVisible() const { return m_bImRVisible; }
	bool IsSelected() const { return m_bSelected; }
	bool IsCategory() const { return m_bFlag; }
	uint32_t GetDepth() const { return m_uDepth; }
	oCUITreeViewItem* GetParent() const { return m_pParent; }
	oCTVector<oCUITreeViewItem*> const& GetChildren() const { return m_apChildren; }
	bool HasChildren() const { return m_apChildren.GetLength() != 0; }
	oCTStr<char> GetText() const { return m_sLabel; }

	void SetSubject(oCRecSubject const& subject) { m_oSubject = subject; }
	oCRecSubject const& GetSubject() const { return m_oSubject; }
	// Byte-wise by text; recursively when asked.
	void SortChildren(bool recursive);
	// Every descendant, parents before children; category rows only when
	// asked (their children are visited either way).
	void GetChildrenRec(oCTVector<oCUITreeViewItem*>& out, bool includeCategories) const;
	// The row and all its descendants.
	uint32_t ComputeTreeSize() const;
	// The row and, while it is open, its children's visible tree sizes.
	uint32_t ComputeVisibleTreeSize() const { return m_uVisibleTreeSize; }
	// "Root/A/B": the texts from the root down, joined by "/".
	void BuildFullName(oCTString<char>& out) const;

	// Which of the three pictures each icon column shows for this row (0-2).
	uint32_t m_auExtraIcon[4] = {0, 0, 0, 0};
	// A word for the caller besides the user data.
	uintptr_t m_uCallerWord = 0;

private:
	bool m_bOpen = true;
	bool m_bVisible = true;
	bool m_bPickAllowed = true;
	bool m_bImRVisible = false;
	bool m_bSelected = false;
	uint32_t m_uDepth = 0;
	uint32_t m_uVisibleTreeSize = 1;
	oCUITreeViewItem* m_pParent = nullptr;
	oCTVector<oCUITreeViewItem*> m_apChildren;
	oCRecSubject m_oSubject;
};

// An icon column was clicked: the row and the column (0 to 3).
class oCTvIconClicEvent : public oCUIEvent
{
public:
	oCTvIconClicEvent(oCUITreeView* view, oCUITreeViewItem* item, uint32_t column);
	oCUITreeViewItem* m_pItem;
	uint32_t m_uColumn;
};

// A saved open row: its user data, else its full name.
struct oCUITreeViewIdentifier
{
	uintptr_t m_uUserData = 0;
	oCTString<char> m_sFullName;
	// By the first's user data when it has one, else by a non-empty name.
	bool operator==(oCUITreeViewIdentifier const& other) const;
};

class oCUITreeView : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUITreeView, oCUIWindow, 0x0143E180)
public:
	typedef oCTCall1<oCTvIconClicEvent&> oTIconClicHandler;
	static constexpr uint32_t c_uNoFilterDepth = 0xFFFFFFFFu;
	static constexpr int32_t c_iNoPosition = 0x7FFFFFFF;
	static constexpr uint32_t c_uNotFound = 0xFFFFFFFFu;
	static constexpr int32_t c_iDefaultIndent = 15;
	static constexpr int32_t c_iMinWidth = 300;

	oCUITreeView();
	~oCUITreeView() override;

	// --- building --------------------------------------------------------------------------
	oCUITreeViewItem* Add(oCTStr<char> const& text, bool open) { return AddChild(&m_oRoot, text, open); }
	// Null parent: the root.
	oCUITreeViewItem* AddChild(oCUITreeViewItem* parent, oCTStr<char> const& text, bool open);
	// A path "A/B/C" of rows found or made below the parent: an existing
	// child of that text and no user data is reused; a made head is open and
	// gets the icon, a made last row is closed. The last row reached.
	oCUITreeViewItem* AddSmart(oCTStr<char> const& path, oCTStr<char> const& iconPath) { return AddSmartChild(&m_oRoot, path, iconPath); }
	oCUITreeViewItem* AddSmartChild(oCUITreeViewItem* parent, oCTStr<char> const& path, oCTStr<char> const& iconPath);
	void RemoveChildrenOf(oCUITreeViewItem& row);
	void RemoveAllItems() { RemoveChildrenOf(m_oRoot); }
	oCUITreeViewItem& GrabRoot() { return m_oRoot; }
	oCUITreeViewItem const& GetRoot() const { return m_oRoot; }
	using oCUIWindow::AddChild;

	// --- opening ---------------------------------------------------------------------------
	void SetItemOpen(oCUITreeViewItem& row, bool open, bool recursive);
	// Opens every closed ancestor.
	void EnsureVisibe(oCUITreeViewItem& row);
	void EnsureVisibe(oCTVector<oCUITreeViewItem*> const& rows);
	// The open rows below the root, depth first; a closed row ends its
	// subtree. Recorded whether the root is shown or not.
	void GetOpenItems(oCTVector<oCUITreeViewIdentifier>& out) const;
	// An empty list closes every row below the root; otherwise the listed
	// rows open (found by user data when the list's last entry has one, else
	// by full name) and the others close with their subtrees. The root ends
	// open.
	void SetOpenItems(oCTVector<oCUITreeViewIdentifier> const& open);

	// --- selection -------------------------------------------------------------------------
	oCTVector<oCUITreeViewItem*> const& GetSelection() const { return m_apSelection; }
	// Nothing for the root while it is hidden; null empties the selection.
	void SetSingleSelected(oCUITreeViewItem* row, bool notify);
	void SetSingleSelectedToggle(oCUITreeViewItem* row, bool notify);
	void SetSelection(oCTVector<oCUITreeViewItem*> const& rows, bool notify);
	void ClearSelection(bool notify);
	// A validated value event to the view's own OnValueChanged.
	void _NotifySelectionChange();
	void HilightSelection();
	void HighlightItem(oCUITreeViewItem& row);

	// --- flags -----------------------------------------------------------------------------
	// Each returns whether a row left the selection (the pick and immediate
	// walks never recompute the size; the immediate walk keeps the selection).
	bool RecursiveSetItemVisible(oCUITreeViewItem& row, bool value);
	bool InvRecursiveSetItemVisible(oCUITreeViewItem& row, bool value);
	bool RecursiveSetItemPickAllowed(oCUITreeViewItem& row, bool value);
	bool InvRecursiveSetItemPickAllowed(oCUITreeViewItem& row, bool value);
	void RecursiveSetItemImRVisible(oCUITreeViewItem& row, bool value);
	void InvRecursiveSetItemImRVisible(oCUITreeViewItem& row, bool value);
	// Childless rows that are hidden or not pickable leave the selection;
	// then the owner hears of it.
	void RecursiveUpdateGameObjectsFromTreeViewState();
	// Bottom-up: a row with children takes their common flag, or true when
	// they differ.
	void RecursiveUpdateTreeViewStateFromGameObjects();

	// --- queries ---------------------------------------------------------------------------
	// The row at the client point (remembered as the last row under the
	// mouse) and the zone of the point in it; null (zone None) below the rows.
	oCUITreeViewItem* FindItemAt(oCInt2 const& point, oCUITreeViewItemZone::Type& zone);
	// Client position; both c_iNoPosition when a parent is closed.
	oCInt2 GetItemPos(oCUITreeViewItem const& row) const;
	oCUITreeViewItem* FindPreviousSibling(oCUITreeViewItem const& row, bool filtered) const;
	oCUITreeViewItem* FindNextSibling(oCUITreeViewItem const& row, bool filtered) const;
	uint32_t FindItemIndexInParent(oCUITreeViewItem const& row) const;
	oCUITreeViewItem* FindItemByTag(oCUITreeViewItem& from, uintptr_t tag);
	oCUITreeViewItem* FindItemBySubject(oCUITreeViewItem& from, oCRecSubject const& subject);
	bool PassFilter(oCUITreeViewItem const& row) const;
	bool IsFlatMode() const { return !m_sFilter.IsEmpty(); }
	// The font's line height (0 without a font).
	int32_t GetItemHeight() const;
	// Column 0-3, picture 0-2; a column is in use while its picture 0 is set.
	void SetExtraIcon(uint32_t column, uint32_t picture, oCTResourcePtr<oCTexture> const& texture);
	oCUITreeViewItem* GetLastItemUnderMouse() const { return m_pLastUnderMouse; }

	// --- settings --------------------------------------------------------------------------
	void SetFilter(oCTStr<char> const& filter);
	oCTString<char> const& GetFilter() const { return m_sFilter; }
	void SetFilterDepth(uint32_t depth) { m_uFilterDepth = depth; }
	void SetShowRoot(bool show);
	bool IsRootShown() const { return m_bShowRoot; }
	void SetDrawBackground(bool on) { m_bDrawBackground = on; }
	void SetShowItemIcons(bool on) { m_bShowItemIcons = on; }
	void SetMultipleSelection(bool on) { m_bMultipleSelection = on; }
	bool IsMultipleSelection() const { return m_bMultipleSelection; }
	void SetIndent(int32_t pixels) { m_iIndent = pixels; }
	// Set by the owner during a drag: 0 before the row, 1 after it, others inside.
	void SetDropTarget(oCUITreeViewItem* row, int32_t position);

	oTIconClicHandler m_oIconClicHandler;
	oTEventHandler m_oRightClicHandler;

	// --- window ----------------------------------------------------------------------------
	void OnKeyEvent(oCUIKeyEvent& event) override;
	// 300 wide and one line per shown row below the first; unchanged while
	// the tree shows one row.
	void RecalcMinClientSize() override;
	void OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status) override;
	void Draw(oCUiDrawer& drawer) override;

private:
	void _DeleteChildren(oCUITreeViewItem& row);
	// The nearest sibling step by step (-1 back, 1 forward) that passes the filter when asked.
	oCUITreeViewItem* _FindSibling(oCUITreeViewItem const& row, bool filtered, int step) const;
	// Adds delta to the visible tree sizes above row, as far as rows are open.
	static void _PropagateVisibleDelta(oCUITreeViewItem& row, int64_t delta);
	void _SetOpen(oCUITreeViewItem& row, bool open);
	void _Select(oCUITreeViewItem& row);
	void _Unselect(oCUITreeViewItem& row);
	void _ClearSelectionMarks();
	// The flag set on the row and, where it changes, down its subtree or up
	// its parents; unselect takes changed rows out of the selection.
	// Whether one left it.
	bool _SetFlag(oCUITreeViewItem& row, bool oCUITreeViewItem::*flag, bool value, bool unselect, bool& left);
	bool _SetFlagDown(oCUITreeViewItem& row, bool oCUITreeViewItem::*flag, bool value, bool unselect);
	bool _SetFlagUp(oCUITreeViewItem& row, bool oCUITreeViewItem::*flag, bool value, bool unselect);
	// Walks the shown rows in drawing order; the call answers false to stop.
	template <class F>
	void _WalkShownRows(F&& call) const;
	void _ClickRow(oCUITreeViewItem* row, oCUITreeViewItemZone::Type zone, bool right);
	void _ExtendSelectionTo(oCUITreeViewItem& row);
	void _KeySelect(oCUITreeViewItem* row);

	oCTString<char> m_sFilter;
	uint32_t m_uFilterDepth = c_uNoFilterDepth;
	oCTResourcePtr<oCTexture> m_pOpenTexture;
	oCTResourcePtr<oCTexture> m_pCloseTexture;
	oCUITreeViewItem m_oRoot;
	oCTVector<oCUITreeViewItem*> m_apSelection;
	int32_t m_iIndent = c_iDefaultIndent;
	bool m_bDrawBackground = true;
	bool m_bShowRoot = false;
	bool m_bShowItemIcons = true;
	bool m_bMultipleSelection = true;
	oCUITreeViewItem* m_pDropTarget = nullptr;
	int32_t m_iDropPosition = 0;
	oCTResourcePtr<oCTexture> m_apExtraIcons[3][4];
	int32_t m_aiZoneBounds[6] = {-1, -1, -1, -1, -1, -1};
	bool m_bClickPending = false;
	oCUITreeViewItem* m_pLastUnderMouse = nullptr;
};
