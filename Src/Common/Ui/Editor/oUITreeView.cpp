// The tree view: rows and their visible counts, the walk of the shown rows
// shared by drawing, hit tests and positions, selection by mouse and keys,
// open rows saved and restored, and the three row flags.
#include "Ui/Editor/oUITreeView.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "Input/oInputModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Strings/oSz.h"
#include "Reflection/oMetaClass.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "Ui/Editor/oUIEdit.h"
#include "Ui/Editor/oUIOpenCloseWindow.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUIWindowMgr.h"

// Keeps a tree of rows under a root held by the view, and draws, hit-tests and selects them. Each
// row caches how many lines it and its shown descendants take; opening, closing, adding and
// removing rows pass the difference up through the open ancestors, and the minimum client size
// follows from the root's count. _WalkShownRows turns the tree into lines with positions for Draw
// and FindItemAt, and Draw also leaves behind the column bounds that FindItemAt uses to name the
// zone under the mouse. Mouse and key handlers end in the same selection methods, which keep the
// rows' selected flags and the selection list in step.
void oCUITreeView::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUITreeView)

namespace
{
	constexpr oCColor c_cDropLine{0.1f, 0.1f, 0.2f, 1.f};
	constexpr oCColor c_cDropFill{0.2f, 0.2f, 0.5f, 0.1f};

	// Pre-order over the rows below from (from itself excluded) without
	// recursion, so a chain of any depth walks on a small stack. The call
	// answers whether to go into the row's children.
	template <class F>
	void oForEachDescendant(oCUITreeViewItem const& from, F&& call)
	{
		struct Frame
		{
			oCUITreeViewItem const* row;
			unsigned next;
		};
		std::vector<Frame> stack{{&from, 0}};
		while (!stack.empty())
		{
			// This reference points into the vector, so nothing may use it after the push_back
			// below, which can move the frames.
			Frame& top = stack.back();
			if (top.next >= top.row->GetChildren().GetLength())
			{
				stack.pop_back();
				continue;
			}
			// The index advances before the call, and the children are looked at only after it.
			// The call may therefore reorder the children of the row it gets, but must not delete
			// rows.
			oCUITreeViewItem* const child = top.row->GetChildren()[top.next++];
			if (call(*child) && child->HasChildren())
				stack.push_back({child, 0});
		}
	}

	oCInt2 oTextureSize(oCTResourcePtr<oCTexture> const& texture)
	{
		// A missing texture counts as 0 x 0, so callers can lay out without testing for null.
		return texture ? oCInt2(int32_t(texture->GetWidth()), int32_t(texture->GetHeight())) : oCInt2(0, 0);
	}
} // namespace

// --- rows ---------------------------------------------------------------------------------------------

// The view frees the rows; a row never frees its children itself.
oCUITreeViewItem::~oCUITreeViewItem() = default;

void oCUITreeViewItem::SortChildren(bool recursive)
{
	auto const sortOne = [](oCUITreeViewItem& row) {
		std::sort(row.m_apChildren.begin(), row.m_apChildren.end(), [](oCUITreeViewItem const* a, oCUITreeViewItem const* b) {
			oCTStr<char> const x = a->GetText(), y = b->GetText();
			// Labels compare byte by byte, so "Z" sorts before "a"; when one label is the start of
			// the other, the shorter comes first.
			int const c = std::memcmp(x.GetPtr(), y.GetPtr(), std::min(x.GetLength(), y.GetLength()));
			return c != 0 ? c < 0 : x.GetLength() < y.GetLength();
		});
	};
	sortOne(*this);
	if (recursive)
		oForEachDescendant(*this, [&](oCUITreeViewItem const& row) {
			// The row is sorted before the walk enters it, so the walk then follows the new order.
			sortOne(const_cast<oCUITreeViewItem&>(row));
			return true;
		});
}

// Rows are appended to out in pre-order, without clearing it and without this row. Closed rows are
// entered too, and a category that is left out still has its descendants listed.
void oCUITreeViewItem::GetChildrenRec(oCTVector<oCUITreeViewItem*>& out, bool includeCategories) const
{
	oForEachDescendant(*this, [&](oCUITreeViewItem const& row) {
		if (includeCategories || !row.IsCategory())
			out.AddCopy(const_cast<oCUITreeViewItem*>(&row));
		return true;
	});
}

// Counts this row and all descendants, open or not, unlike m_uVisibleTreeSize.
uint32_t oCUITreeViewItem::ComputeTreeSize() const
{
	uint32_t n = 1;
	oForEachDescendant(*this, [&](oCUITreeViewItem const&) {
		++n;
		return true;
	});
	return n;
}

void oCUITreeViewItem::BuildFullName(oCTString<char>& out) const
{
	std::vector<oCUITreeViewItem const*> chain;
	for (oCUITreeViewItem const* row = this; row != nullptr; row = row->m_pParent)
		chain.push_back(row);
	out.Clear();
	// The chain runs from the row up to the root, so it is read backwards: row b under a under the
	// root gives "Root/a/b", with no slash after the last part.
	for (size_t i = chain.size(); i-- > 0;)
	{
		out += chain[i]->GetText();
		if (i != 0)
			out += '/';
	}
}

oCTvIconClicEvent::oCTvIconClicEvent(oCUITreeView* view, oCUITreeViewItem* item, uint32_t column)
	: oCUIEvent(view, oCInt2(0, 0), oCUIMouseBtnStatus()), m_pItem(item), m_uColumn(column)
{
}

bool oCUITreeViewIdentifier::operator==(oCUITreeViewIdentifier const& other) const
{
	// Non-zero user data on the left side decides alone. Otherwise the full names decide, and an
	// empty name equals nothing, not even another empty one.
	if (m_uUserData != 0)
		return m_uUserData == other.m_uUserData;
	return !m_sFullName.IsEmpty() && m_sFullName.Equals(other.m_sFullName);
}

// --- view ---------------------------------------------------------------------------------------------

oCUITreeView::oCUITreeView()
{
	m_pLayouter = oIUILayouter::Null;
	// This label starts the full names of all rows, so identifiers saved by name match only while
	// it stays the same.
	m_oRoot.m_sLabel = oCTStrLiteral<char>("Root");
	oCRscRequest const request(oCTexture::RqUi);
	m_pOpenTexture = oCTexture::Request(oCUIOpenCloseWindow::GetOpenResourceRef(), request);
	m_pCloseTexture = oCTexture::Request(oCUIOpenCloseWindow::GetCloseResourceRef(), request);
}

// The root is a member of the view, so only the rows below it need deleting.
oCUITreeView::~oCUITreeView() { _DeleteChildren(m_oRoot); }

int32_t oCUITreeView::GetItemHeight() const
{
	// Without a font the height is 0, which Draw takes as a reason to draw no rows.
	oCFont const* const font = GetFont();
	return font != nullptr ? int32_t(font->GetLineHeight()) : 0;
}

void oCUITreeView::_PropagateVisibleDelta(oCUITreeViewItem& row, int64_t delta)
{
	// A count is 1 for the row itself plus, while it is open, the counts of its children. The sum
	// is done in 64 bits because delta can be negative.
	row.m_uVisibleTreeSize = uint32_t(int64_t(row.m_uVisibleTreeSize) + delta);
	// The climb ends at the first closed ancestor, whose count leaves its children out. _SetOpen
	// adds them up when that ancestor opens.
	for (oCUITreeViewItem* c = &row; c->m_pParent != nullptr && c->m_pParent->m_bOpen; c = c->m_pParent)
		c->m_pParent->m_uVisibleTreeSize = uint32_t(int64_t(c->m_pParent->m_uVisibleTreeSize) + delta);
}

// A null parent means the root. The row goes after its siblings and belongs to the view, which
// frees it in _DeleteChildren.
oCUITreeViewItem* oCUITreeView::AddChild(oCUITreeViewItem* parent, oCTStr<char> const& text, bool open)
{
	if (parent == nullptr)
		parent = &m_oRoot;
	oCUITreeViewItem* const row = oNew<oCUITreeViewItem>();
	if (!text.IsEmpty())
		row->m_sLabel = text;
	row->m_bOpen = open;
	row->m_pParent = parent;
	row->m_uDepth = parent->m_uDepth + 1;
	parent->m_apChildren.AddCopy(row);
	// Under a closed parent no count changes, since the new row takes no line yet.
	if (parent->m_bOpen)
	{
		_PropagateVisibleDelta(*parent, 1);
		RecalcMinClientSize();
	}
	return row;
}

// Walks the path part by part, reusing rows and adding missing ones. "Fx/Smoke" in an empty tree
// adds Fx, open and with the icon, then Smoke, closed and without it; "Fx/Fire" afterwards reuses
// Fx. The returned row is the one for the last part.
oCUITreeViewItem* oCUITreeView::AddSmartChild(oCUITreeViewItem* parent, oCTStr<char> const& path, oCTStr<char> const& iconPath)
{
	if (parent == nullptr)
		parent = &m_oRoot;
	// Iterative over the path's parts, so a long path costs no recursion.
	oCTStr<char> rest = path;
	for (;;)
	{
		unsigned slash = 0;
		while (slash < rest.GetLength() && rest.GetPtr()[slash] != '/')
			++slash;
		bool const last = slash == rest.GetLength();
		oCTStr<char> const head(rest.GetPtr(), slash);
		oCUITreeViewItem* found = nullptr;
		// Rows that carry user data are passed over, so a part with the same label gets a row of
		// its own.
		for (oCUITreeViewItem* child : parent->m_apChildren)
			if (child->m_uUserData == 0 && child->m_sLabel.Equals(head))
			{
				found = child;
				break;
			}
		if (last)
			return found != nullptr ? found : AddChild(parent, head, false);
		oCTStr<char> const tail(rest.GetPtr() + slash + 1, rest.GetLength() - slash - 1);
		if (found == nullptr)
		{
			found = AddChild(parent, head, true);
			found->SetIcon(iconPath);
			if (tail.IsEmpty())
				return found;
		}
		parent = found;
		rest = tail;
	}
}

// Frees every row below this one, but leaves the counts of the row and its ancestors for the
// caller to correct.
void oCUITreeView::_DeleteChildren(oCUITreeViewItem& row)
{
	// The rows are gathered first because the walk reads a row's children after visiting it, so
	// deleting during the walk would read freed memory.
	std::vector<oCUITreeViewItem*> doomed;
	oForEachDescendant(row, [&](oCUITreeViewItem const& r) {
		doomed.push_back(const_cast<oCUITreeViewItem*>(&r));
		return true;
	});
	bool unselected = false;
	for (oCUITreeViewItem* r : doomed)
	{
		if (r->m_bSelected)
		{
			// The cleared flag doubles as the mark for the pass below, which rebuilds the
			// selection list once instead of searching it for each deleted row.
			r->m_bSelected = false;
			unselected = true;
		}
		// Pointers the view keeps to a deleted row must go before the row does.
		if (r == m_pLastUnderMouse)
			m_pLastUnderMouse = nullptr;
		if (r == m_pDropTarget)
			m_pDropTarget = nullptr;
	}
	if (unselected)
	{
		oCTVector<oCUITreeViewItem*> kept;
		for (oCUITreeViewItem* r : m_apSelection)
			if (r->m_bSelected)
				kept.AddCopy(r);
		m_apSelection = kept;
	}
	for (oCUITreeViewItem* r : doomed)
	{
		r->m_apChildren.Clear();
		oDelete(r);
	}
	row.m_apChildren.Clear();
}

void oCUITreeView::RemoveChildrenOf(oCUITreeViewItem& row)
{
	// The number of shown descendants must be read before they are deleted; for a closed row it is
	// 0. Selected rows among them leave the selection without a notification.
	uint32_t shown = row.m_uVisibleTreeSize - 1;
	_DeleteChildren(row);
	if (row.m_bOpen && shown != 0)
		_PropagateVisibleDelta(row, -int64_t(shown));
	RecalcMinClientSize();
}

// --- opening ------------------------------------------------------------------------------------------

void oCUITreeView::_SetOpen(oCUITreeViewItem& row, bool open)
{
	// Without this test a repeated call would add or subtract the children's lines twice.
	if (row.m_bOpen == open)
		return;
	int64_t children = 0;
	// Children keep their own counts current even under a closed row. With one open child that has
	// 3 leaves and one plain child, the sum is 4 + 1, and opening takes this row from 1 to 6.
	for (oCUITreeViewItem const* child : row.m_apChildren)
		children += child->m_uVisibleTreeSize;
	row.m_bOpen = open;
	if (children != 0)
		_PropagateVisibleDelta(row, open ? children : -children);
}

void oCUITreeView::SetItemOpen(oCUITreeViewItem& row, bool open, bool recursive)
{
	bool const changed = row.m_bOpen != open;
	if (recursive)
	{
		// Deepest rows last in pre-order: closing from the bottom up keeps
		// every count right whatever the order, opening too.
		oCTVector<oCUITreeViewItem*> below;
		row.GetChildrenRec(below, true);
		for (unsigned i = below.GetLength(); i-- > 0;)
			_SetOpen(*below[i], open);
	}
	_SetOpen(row, open);
	if (changed || recursive)
		RecalcMinClientSize();
}

// Opens the ancestors but not the row itself. The size is recomputed once at the end, and only if
// something was closed.
void oCUITreeView::EnsureVisibe(oCUITreeViewItem& row)
{
	bool changed = false;
	for (oCUITreeViewItem* p = row.m_pParent; p != nullptr; p = p->m_pParent)
		if (!p->m_bOpen)
		{
			_SetOpen(*p, true);
			changed = true;
		}
	if (changed)
		RecalcMinClientSize();
}

void oCUITreeView::EnsureVisibe(oCTVector<oCUITreeViewItem*> const& rows)
{
	for (oCUITreeViewItem* row : rows)
		EnsureVisibe(*row);
}

// Appends the open rows that are reached through open rows. An open row under a closed one is not
// recorded, and neither is the root.
void oCUITreeView::GetOpenItems(oCTVector<oCUITreeViewIdentifier>& out) const
{
	if (!m_oRoot.m_bOpen)
		return;
	oForEachDescendant(m_oRoot, [&](oCUITreeViewItem const& row) {
		if (!row.m_bOpen)
			return false;
		oCUITreeViewIdentifier& id = out.Add();
		id.m_uUserData = row.m_uUserData;
		row.BuildFullName(id.m_sFullName);
		return true;
	});
}

// Makes the open state match the list: listed rows open, the others close together with everything
// below them. An empty list closes all rows under the root, while the root itself is opened in
// either case.
void oCUITreeView::SetOpenItems(oCTVector<oCUITreeViewIdentifier> const& open)
{
	_SetOpen(m_oRoot, true);
	if (open.GetLength() == 0)
	{
		oCTVector<oCUITreeViewItem*> below;
		m_oRoot.GetChildrenRec(below, true);
		for (unsigned i = below.GetLength(); i-- > 0;)
			_SetOpen(*below[i], false);
		RecalcMinClientSize();
		return;
	}
	// One look-up set, so a restore is linear in the rows and the list.
	bool const byUserData = open[open.GetLength() - 1].m_uUserData != 0;
	std::unordered_set<uintptr_t> data;
	std::unordered_set<std::string> names;
	// The last entry settles whether rows are matched by user data or by full name; entries
	// without the chosen key are ignored.
	for (oCUITreeViewIdentifier const& id : open)
	{
		if (byUserData && id.m_uUserData != 0)
			data.insert(id.m_uUserData);
		else if (!byUserData && !id.m_sFullName.IsEmpty())
			names.insert(std::string(id.m_sFullName.GetPtr(), id.m_sFullName.GetLength()));
	}
	oCTVector<oCUITreeViewItem*> toClose;
	oCTString<char> name;
	oForEachDescendant(m_oRoot, [&](oCUITreeViewItem const& r) {
		oCUITreeViewItem& row = const_cast<oCUITreeViewItem&>(r);
		bool found;
		if (byUserData)
			found = row.m_uUserData != 0 && data.count(row.m_uUserData) != 0;
		else
		{
			row.BuildFullName(name);
			found = names.count(std::string(name.GetPtr(), name.GetLength())) != 0;
		}
		if (found)
		{
			_SetOpen(row, true);
			return true;
		}
		// The walk does not enter an unlisted row, so a listed row below it is not looked up and
		// ends closed with the rest of that subtree.
		toClose.AddCopy(&row);
		return false;
	});
	for (oCUITreeViewItem* row : toClose)
	{
		oCTVector<oCUITreeViewItem*> below;
		row->GetChildrenRec(below, true);
		// The descendants are closed as well, or their old open state would show again when this
		// row is next opened.
		for (unsigned i = below.GetLength(); i-- > 0;)
			_SetOpen(*below[i], false);
		_SetOpen(*row, false);
	}
	RecalcMinClientSize();
}

// --- selection ----------------------------------------------------------------------------------------

void oCUITreeView::_Select(oCUITreeViewItem& row)
{
	// The flag says whether the row is in m_apSelection, so this test also keeps duplicates out of
	// the list.
	if (row.m_bSelected)
		return;
	row.m_bSelected = true;
	m_apSelection.AddCopy(&row);
}

void oCUITreeView::_Unselect(oCUITreeViewItem& row)
{
	if (!row.m_bSelected)
		return;
	row.m_bSelected = false;
	unsigned index = 0;
	// Remove keeps the list free of rows whose flag is cleared; both must change together.
	if (m_apSelection.Find(&row, index))
		m_apSelection.Remove(index);
}

void oCUITreeView::_ClearSelectionMarks()
{
	// The flags are reset through the list, so it must still be complete here and is emptied last.
	for (oCUITreeViewItem* row : m_apSelection)
		row->m_bSelected = false;
	m_apSelection.Clear();
}

void oCUITreeView::_NotifySelectionChange()
{
	oCUIValueEvent event(this, true);
	OnValueChanged(event);
}

void oCUITreeView::SetSingleSelected(oCUITreeViewItem* row, bool notify)
{
	// A hidden root is refused before anything is cleared, so the old selection stays. A null row
	// does clear it.
	if (row == &m_oRoot && !m_bShowRoot)
		return;
	_ClearSelectionMarks();
	if (row != nullptr)
		_Select(*row);
	InvalidateDesktop();
	if (notify)
		_NotifySelectionChange();
}

void oCUITreeView::SetSingleSelectedToggle(oCUITreeViewItem* row, bool notify)
{
	if (row == nullptr || (row == &m_oRoot && !m_bShowRoot))
		return;
	if (row->m_bSelected)
		_Unselect(*row);
	else
		_Select(*row);
	InvalidateDesktop();
	if (notify)
		_NotifySelectionChange();
}

void oCUITreeView::SetSelection(oCTVector<oCUITreeViewItem*> const& rows, bool notify)
{
	// The old list is emptied before rows is read, so rows must not be the view's own selection
	// list.
	_ClearSelectionMarks();
	for (oCUITreeViewItem* row : rows)
		if (row != nullptr && !(row == &m_oRoot && !m_bShowRoot))
			_Select(*row);
	InvalidateDesktop();
	if (notify)
		_NotifySelectionChange();
}

void oCUITreeView::ClearSelection(bool notify)
{
	_ClearSelectionMarks();
	InvalidateDesktop();
	if (notify)
		_NotifySelectionChange();
}

void oCUITreeView::HighlightItem(oCUITreeViewItem& row)
{
	oCInt2 const p = GetItemPos(row);
	// A row under a closed ancestor has no position and gets no highlight.
	if (p.m_iX == c_iNoPosition || GetDesktop() == nullptr)
		return;
	GetDesktop()->HighLight(*this, p, oCInt2(GetWidth() - p.m_iX, GetItemHeight()));
}

void oCUITreeView::HilightSelection()
{
	for (oCUITreeViewItem* row : m_apSelection)
		HighlightItem(*row);
}

// --- flags --------------------------------------------------------------------------------------------

bool oCUITreeView::_SetFlag(oCUITreeViewItem& row, bool oCUITreeViewItem::*flag, bool value, bool unselect, bool& left)
{
	// The result says whether the flag changed, which tells the walks up and down whether to go
	// on. left is set but never reset here, so it gathers over a whole walk.
	if (row.*flag == value)
		return false;
	row.*flag = value;
	if (unselect && row.m_bSelected)
	{
		_Unselect(row);
		left = true;
	}
	return true;
}

bool oCUITreeView::_SetFlagDown(oCUITreeViewItem& row, bool oCUITreeViewItem::*flag, bool value, bool unselect)
{
	// A row already of the value keeps its subtree as it is.
	bool left = false;
	// The walk enters a row's children only if that row changed. Hiding a parent with an already
	// hidden child therefore leaves that child's own children as they were.
	if (_SetFlag(row, flag, value, unselect, left))
		oForEachDescendant(row, [&](oCUITreeViewItem const& r) { return _SetFlag(const_cast<oCUITreeViewItem&>(r), flag, value, unselect, left); });
	return left;
}

// Sets the row and then its ancestors, ending at the first that already has the value or after the
// root.
bool oCUITreeView::_SetFlagUp(oCUITreeViewItem& row, bool oCUITreeViewItem::*flag, bool value, bool unselect)
{
	bool left = false;
	for (oCUITreeViewItem* r = &row; r != nullptr && _SetFlag(*r, flag, value, unselect, left); r = r->m_pParent)
	{
	}
	return left;
}

// Hiding also unselects the affected rows. No notification is sent; the result tells the caller
// whether a selected row was dropped.
bool oCUITreeView::RecursiveSetItemVisible(oCUITreeViewItem& row, bool value)
{
	bool const left = _SetFlagDown(row, &oCUITreeViewItem::m_bVisible, value, !value);
	RecalcMinClientSize();
	return left;
}

bool oCUITreeView::InvRecursiveSetItemVisible(oCUITreeViewItem& row, bool value)
{
	bool const left = _SetFlagUp(row, &oCUITreeViewItem::m_bVisible, value, !value);
	RecalcMinClientSize();
	return left;
}

// Rows that may no longer be picked leave the selection, and the result reports it as for
// visibility.
bool oCUITreeView::RecursiveSetItemPickAllowed(oCUITreeViewItem& row, bool value)
{
	return _SetFlagDown(row, &oCUITreeViewItem::m_bPickAllowed, value, !value);
}

bool oCUITreeView::InvRecursiveSetItemPickAllowed(oCUITreeViewItem& row, bool value)
{
	return _SetFlagUp(row, &oCUITreeViewItem::m_bPickAllowed, value, !value);
}

// This flag has no effect on the selection, so there is nothing to report.
void oCUITreeView::RecursiveSetItemImRVisible(oCUITreeViewItem& row, bool value)
{
	_SetFlagDown(row, &oCUITreeViewItem::m_bImRVisible, value, false);
}

void oCUITreeView::InvRecursiveSetItemImRVisible(oCUITreeViewItem& row, bool value)
{
	_SetFlagUp(row, &oCUITreeViewItem::m_bImRVisible, value, false);
}

void oCUITreeView::RecursiveUpdateGameObjectsFromTreeViewState()
{
	// Only leaves that are hidden or not pickable are unselected; rows with children keep their
	// selection. The notification below is sent once, whether or not anything changed.
	oForEachDescendant(m_oRoot, [&](oCUITreeViewItem const& r) {
		oCUITreeViewItem& row = const_cast<oCUITreeViewItem&>(r);
		if (!row.HasChildren() && (!row.m_bVisible || !row.m_bPickAllowed))
			_Unselect(row);
		return true;
	});
	_NotifySelectionChange();
}

void oCUITreeView::RecursiveUpdateTreeViewStateFromGameObjects()
{
	oCTVector<oCUITreeViewItem*> rows;
	m_oRoot.GetChildrenRec(rows, true);
	// Pre-order reversed: every row after all its descendants.
	for (unsigned i = rows.GetLength(); i-- > 0;)
	{
		oCUITreeViewItem& row = *rows[i];
		if (!row.HasChildren())
			continue;
		// Children that agree pass on their value and mixed children give true, so a parent is
		// false only when all its children are: true and false give true, false and false give
		// false.
		auto const common = [&](bool oCUITreeViewItem::*flag) {
			bool const first = row.m_apChildren[0]->*flag;
			for (oCUITreeViewItem const* child : row.m_apChildren)
				if (child->*flag != first)
					return true;
			return first;
		};
		row.m_bVisible = common(&oCUITreeViewItem::m_bVisible);
		row.m_bPickAllowed = common(&oCUITreeViewItem::m_bPickAllowed);
		row.m_bImRVisible = common(&oCUITreeViewItem::m_bImRVisible);
	}
}

// --- queries ------------------------------------------------------------------------------------------

bool oCUITreeView::PassFilter(oCUITreeViewItem const& row) const
{
	// The root depends on m_bShowRoot alone; neither filter is applied to it.
	if (&row == &m_oRoot)
		return m_bShowRoot;
	oCVariant const& value = row.m_oSubject.GetValue();
	// The class filter tests only rows deeper than m_uFilterDepth that hold a typed value: with
	// depth 1, rows at depth 2 and below are tested. Other rows go straight to the text filter.
	if (!value.IsEmpty() && value.GetType() != nullptr && row.m_uDepth > m_uFilterDepth)
	{
		oIMetaClass const* const filter = oCUiDrawer::s_pTreeViewFilterMetaClass;
		if (filter != nullptr && !value.GetType()->GetObjectBestMetaType(value.GetData())->IsKindOf(*filter))
			return false;
	}
	if (m_sFilter.IsEmpty())
		return true;
	oCTString<char> const text(row.m_sLabel);
	return oCTSz<char>(text.GetPtr()).MatchesRequestString(m_sFilter.GetPtr());
}

oCUITreeViewItem* oCUITreeView::_FindSibling(oCUITreeViewItem const& row, bool filtered, int step) const
{
	if (row.m_pParent == nullptr)
		return nullptr;
	oCTVector<oCUITreeViewItem*> const& s = row.m_pParent->m_apChildren;
	unsigned index = 0;
	if (!s.Find(const_cast<oCUITreeViewItem*>(&row), index))
		return nullptr;
	// Unsigned wrap past the first child ends the walk back like the end does the walk forward.
	for (index += step; index < s.GetLength(); index += step)
		if (!filtered || PassFilter(*s[index]))
			return s[index];
	return nullptr;
}

oCUITreeViewItem* oCUITreeView::FindPreviousSibling(oCUITreeViewItem const& row, bool filtered) const
{
	return _FindSibling(row, filtered, -1);
}

oCUITreeViewItem* oCUITreeView::FindNextSibling(oCUITreeViewItem const& row, bool filtered) const
{
	return _FindSibling(row, filtered, 1);
}

uint32_t oCUITreeView::FindItemIndexInParent(oCUITreeViewItem const& row) const
{
	// The root has no parent and gives c_uNotFound.
	unsigned index = 0;
	if (row.m_pParent == nullptr || !row.m_pParent->m_apChildren.Find(const_cast<oCUITreeViewItem*>(&row), index))
		return c_uNotFound;
	return index;
}

oCUITreeViewItem* oCUITreeView::FindItemByTag(oCUITreeViewItem& from, uintptr_t tag)
{
	if (from.m_uUserData == tag)
		return &from;
	oCUITreeViewItem* found = nullptr;
	oForEachDescendant(from, [&](oCUITreeViewItem const& row) {
		// Returning false keeps the walk out of the children but not away from the remaining
		// siblings, so the null test is what preserves the first match.
		if (found == nullptr && row.m_uUserData == tag)
			found = const_cast<oCUITreeViewItem*>(&row);
		return found == nullptr;
	});
	return found;
}

oCUITreeViewItem* oCUITreeView::FindItemBySubject(oCUITreeViewItem& from, oCRecSubject const& subject)
{
	auto const same = [&](oCUITreeViewItem const& row) {
		oCRecSubject const& s = row.m_oSubject;
		// Two subjects are the same when their data pointer, aspect and index agree; the contents
		// behind the pointer are not compared.
		return s.GetValue().GetData() == subject.GetValue().GetData() && s.GetAspect() == subject.GetAspect() &&
			   s.GetIndex() == subject.GetIndex();
	};
	if (same(from))
		return &from;
	oCUITreeViewItem* found = nullptr;
	oForEachDescendant(from, [&](oCUITreeViewItem const& row) {
		if (found == nullptr && same(row))
			found = const_cast<oCUITreeViewItem*>(&row);
		return found == nullptr;
	});
	return found;
}

void oCUITreeView::SetExtraIcon(uint32_t column, uint32_t picture, oCTResourcePtr<oCTexture> const& texture)
{
	// Indices out of range are ignored. Draw reserves a column only if its picture 0 is set, and
	// takes the column's width from that picture.
	if (column < 4 && picture < 3)
		m_apExtraIcons[picture][column] = texture;
}

void oCUITreeView::SetFilter(oCTStr<char> const& filter)
{
	m_sFilter = filter;
	// The cached counts do not depend on the filter, so a redraw is all that is asked for.
	InvalidateDesktop();
}

void oCUITreeView::SetShowRoot(bool show)
{
	m_bShowRoot = show;
	// A root that is no longer shown may not stay selected; it leaves without a notification.
	if (!show && m_oRoot.m_bSelected)
		_Unselect(m_oRoot);
	RecalcMinClientSize();
}

void oCUITreeView::SetDropTarget(oCUITreeViewItem* row, int32_t position)
{
	// Draw reads position 0 as a line above the row, 1 as a line below it and other values as a
	// drop into it.
	m_pDropTarget = row;
	m_iDropPosition = position;
}

void oCUITreeView::RecalcMinClientSize()
{
	uint32_t const shown = m_oRoot.m_uVisibleTreeSize + (m_bShowRoot ? 1u : 0u);
	if (shown == 1)
		return;
	// The height comes to shown - 1 lines. With a hidden root and 3 shown rows the root's count is
	// 4, which gives 3 lines; showing the root adds one.
	SetMinInternalClientSize(oCInt2(c_iMinWidth, int32_t(shown - 2) * GetItemHeight() + GetItemHeight()));
}

// The shown rows in drawing order with their client positions. In the
// normal mode a row failing the filter leaves out its subtree and a closed
// row its children; in flat mode every passing row is listed at x 0. The
// call answers how to go on.
namespace
{
	enum class oEWalk
	{
		Enter,     // one line, then the children
		SkipLines, // the row and its shown subtree's lines, no visit inside
		Skip,      // no line, no visit inside
		Stop,
	};
}

// Gives call each shown row with its client position, top to bottom, and lets the answer steer the
// walk. An explicit stack replaces recursion, as in oForEachDescendant.
template <class F>
void oCUITreeView::_WalkShownRows(F&& call) const
{
	int32_t const line = GetItemHeight();
	bool const flat = IsFlatMode();
	int32_t y = 0;
	// Whether to go into the row; true in out to stop.
	auto const handle = [&](oCUITreeViewItem& row, bool& stop) {
		// A hidden root takes no line and is not passed to call, but its children still follow.
		if (&row == &m_oRoot && !m_bShowRoot)
			return flat || row.m_bOpen;
		if (!PassFilter(row))
			return flat;
		oCInt2 const at(flat ? 0 : int32_t(row.m_uDepth) * m_iIndent, y);
		switch (call(row, at))
		{
		case oEWalk::Enter:
			// y moves on after the call, so the position handed over is the row's own top edge.
			y += line;
			return flat || row.m_bOpen;
		case oEWalk::SkipLines:
			// The cached count stands in for a visit to each row, so a whole subtree is passed in
			// one step.
			y += line * int32_t(row.m_uVisibleTreeSize);
			return false;
		case oEWalk::Skip:
			return false;
		case oEWalk::Stop:
			break;
		}
		stop = true;
		return false;
	};
	struct Frame
	{
		oCUITreeViewItem* row;
		unsigned next;
	};
	oCUITreeViewItem& root = const_cast<oCUITreeViewItem&>(m_oRoot);
	bool stop = false;
	if (!handle(root, stop) || stop)
		return;
	std::vector<Frame> stack{{&root, 0}};
	while (!stack.empty())
	{
		Frame& top = stack.back();
		if (top.next >= top.row->m_apChildren.GetLength())
		{
			stack.pop_back();
			continue;
		}
		oCUITreeViewItem* const child = top.row->m_apChildren[top.next++];
		bool const enter = handle(*child, stop);
		if (stop)
			return;
		if (enter && child->HasChildren())
			stack.push_back({child, 0});
	}
}

oCInt2 oCUITreeView::GetItemPos(oCUITreeViewItem const& row) const
{
	oCInt2 const none(c_iNoPosition, c_iNoPosition);
	int32_t const line = GetItemHeight();
	if (IsFlatMode())
	{
		// The flat list has no cached positions to add up, so the walk runs until it meets the
		// row.
		oCInt2 found = none;
		_WalkShownRows([&](oCUITreeViewItem const& r, oCInt2 const& at) {
			if (&r != &row)
				return oEWalk::Enter;
			found = at;
			return oEWalk::Stop;
		});
		return found;
	}
	for (oCUITreeViewItem const* p = row.m_pParent; p != nullptr; p = p->m_pParent)
		if (!p->m_bOpen)
			return none;
	// Each level below adds one line for the parent. Starting one line higher cancels the line of
	// a hidden root, so its first child lands at 0.
	int32_t y = m_bShowRoot ? 0 : -line;
	for (oCUITreeViewItem const* r = &row; r->m_pParent != nullptr; r = r->m_pParent)
	{
		y += line;
		for (oCUITreeViewItem const* sibling : r->m_pParent->m_apChildren)
		{
			if (sibling == r)
				break;
			// Earlier siblings push the row down by their whole shown subtree. With a hidden root
			// and 16-pixel lines, the second child of the first top row is at -16 + 16 + 16 + 16 =
			// 32.
			if (PassFilter(*sibling))
				y += line * int32_t(sibling->m_uVisibleTreeSize);
		}
	}
	return oCInt2(int32_t(row.m_uDepth) * m_iIndent, y);
}

oCUITreeViewItem* oCUITreeView::FindItemAt(oCInt2 const& point, oCUITreeViewItemZone::Type& zone)
{
	int32_t const line = GetItemHeight();
	// Subtrees wholly above the point are passed at once where every row
	// below them shows (no class filter, not flat).
	bool const exactCounts = !IsFlatMode() && m_uFilterDepth == c_uNoFilterDepth;
	oCUITreeViewItem* found = nullptr;
	_WalkShownRows([&](oCUITreeViewItem& row, oCInt2 const& at) {
		if (exactCounts && at.m_iY + line * int32_t(row.m_uVisibleTreeSize) < point.m_iY)
			return oEWalk::SkipLines;
		// A point exactly on the edge between two rows belongs to the upper one, because the
		// comparison is strict.
		if (at.m_iY + line < point.m_iY)
			return oEWalk::Enter;
		found = &row;
		zone = oCUITreeViewItemZone::Text;
		// The bounds come from the last Draw and are relative to the row's x. With 16-pixel icons
		// in columns 0 and 2 they are 0, 16, 16, 32, 32, 32; a point 20 pixels in first passes the
		// test at k 3, which is column 2. Past the last bound the zone is Text.
		for (uint32_t k = 0; k < 6; ++k)
			if (point.m_iX < at.m_iX + m_aiZoneBounds[k])
			{
				zone = oCUITreeViewItemZone::Type(k);
				break;
			}
		return oEWalk::Stop;
	});
	if (found == nullptr)
		zone = oCUITreeViewItemZone::None;
	// The hit is also remembered in the view, and becomes null when no row is found.
	m_pLastUnderMouse = found;
	return found;
}

// --- drawing ------------------------------------------------------------------------------------------

void oCUITreeView::Draw(oCUiDrawer& drawer)
{
	if (m_bDrawBackground)
		oCUIWindow::Draw(drawer);
	oCFont* const font = GetFont();
	int32_t const line = GetItemHeight();
	if (font == nullptr || line <= 0)
		return;
	oCTResourcePtr<oCFont> const fontPtr(font);
	oCInt2 const origin = drawer.GetClientOrigin();
	oCIntRect const clip = drawer.GetUiClipRect();
	int32_t const clipRight = clip.m_i2TopLeft.m_iX + clip.m_i2Size.m_iX;
	int32_t const clipTop = clip.m_i2TopLeft.m_iY;
	int32_t const clipBottom = clipTop + clip.m_i2Size.m_iY;
	int32_t const width = GetClientSize().m_iX;
	float const alpha = GetAlphaRecursive();
	bool const exactCounts = !IsFlatMode() && m_uFilterDepth == c_uNoFilterDepth;
	oCInt2 const toggleSize = oTextureSize(m_pCloseTexture);
	_WalkShownRows([&](oCUITreeViewItem& row, oCInt2 const& at) {
		oCInt2 const p = origin + at;
		if (p.m_iX > clipRight)
			return oEWalk::Skip;
		// Rows come in descending order down the window, so everything after this one is below the
		// clip as well.
		if (p.m_iY > clipBottom)
			return oEWalk::Stop;
		if (p.m_iY + line <= clipTop)
		{
			// A subtree that ends above the clip is skipped whole. Otherwise the row is entered
			// undrawn, since its children may reach into view.
			if (exactCounts && p.m_iY + line * int32_t(row.m_uVisibleTreeSize) <= clipTop)
				return oEWalk::SkipLines;
			return oEWalk::Enter;
		}
		oCVec2 const fillAt{float(origin.m_iX), float(p.m_iY)};
		oCVec2 const fillSize{float(width), float(line)};
		// A category's background takes precedence over the row's own colour, and an alpha of 0
		// means the row has none. The selection is painted over either.
		if (row.IsCategory())
			drawer.Draw2DRect(fillAt, fillSize, oColors::UICategoryBg);
		else if (row.m_oColor.m_fA != 0.f)
			drawer.Draw2DRect(fillAt, fillSize, row.m_oColor);
		if (row.m_bSelected)
			drawer.Draw2DRect(fillAt, fillSize, oColors::UISelection);
		if (&row == m_pDropTarget)
		{
			float const l = float(p.m_iX), r = float(origin.m_iX + width), t = float(p.m_iY), b = float(p.m_iY + line);
			if (m_iDropPosition == 0)
				drawer.Draw2DLine(oCVec2(l, t), oCVec2(r, t), 1.f, c_cDropLine);
			else if (m_iDropPosition == 1)
				drawer.Draw2DLine(oCVec2(l, b), oCVec2(r, b), 1.f, c_cDropLine);
			else
			{
				drawer.Draw2DLine(oCVec2(l, t), oCVec2(l, b), 1.f, c_cDropLine);
				drawer.Draw2DLine(oCVec2(l, t + float(line / 2)), oCVec2(l + 3.f, t + float(line / 2)), 1.f, c_cDropLine);
			}
			drawer.Draw2DRect(fillAt, fillSize, c_cDropFill);
		}
		if (&row != &m_oRoot && row.HasChildren())
		{
			// The toggle sits one indent left of the row and is centred in the line: a 10-pixel
			// picture in a 16-pixel line starts 3 pixels down. Both pictures use the size of
			// m_pCloseTexture.
			oCTResourcePtr<oCTexture> const& toggle = row.m_bOpen ? m_pCloseTexture : m_pOpenTexture;
			oCInt2 const t(p.m_iX - m_iIndent, p.m_iY + (line - toggleSize.m_iY) / 2);
			drawer.Draw2DTexure(toggle, t, t + toggleSize, oColors::White, true);
		}
		int32_t offset = 0;
		// FindItemAt reads these bounds later. They depend on the columns and not on the row, so
		// whichever row was drawn last leaves values that fit all of them.
		m_aiZoneBounds[0] = 0;
		for (uint32_t c = 0; c < 4; ++c)
		{
			if (m_apExtraIcons[0][c])
			{
				oCInt2 const size = oTextureSize(m_apExtraIcons[0][c]);
				// The picture number is capped at 2, the last one. If that picture is missing the
				// column still keeps its width, so the labels stay aligned.
				oCTResourcePtr<oCTexture> const& picture = m_apExtraIcons[std::min<uint32_t>(row.m_auExtraIcon[c], 2)][c];
				if (picture)
				{
					oCInt2 const i(p.m_iX + offset, p.m_iY + (line - size.m_iY) / 2);
					drawer.Draw2DTexure(picture, i, i + size, oColors::White, true);
				}
				offset += size.m_iX;
			}
			m_aiZoneBounds[c + 1] = offset;
		}
		m_aiZoneBounds[5] = offset;
		int32_t textX = p.m_iX + offset;
		if (m_bShowItemIcons && row.m_pIcon)
		{
			oCInt2 const i(textX, p.m_iY + (line - toggleSize.m_iY) / 2);
			// The icon is stretched to the toggle's size, whatever its own, and followed by one
			// free pixel.
			drawer.Draw2DTexure(row.m_pIcon, i, i + toggleSize, row.m_oIconColor, true);
			textX += toggleSize.m_iX + 1;
		}
		// Transparent black marks a row without a text colour of its own, which then takes the
		// view's.
		oCColor colour = row.m_oTextColor == oColors::TransparentBlack ? m_oTextColor : row.m_oTextColor;
		colour.m_fA *= alpha;
		drawer.Draw2DText(row.m_sLabel, oCVec2(float(textX), float(p.m_iY)), colour, fontPtr, 1.f, nullptr);
		return oEWalk::Enter;
	});
}

// --- mouse and keys -----------------------------------------------------------------------------------

void oCUITreeView::_ExtendSelectionTo(oCUITreeViewItem& row)
{
	// The most recently added row is the anchor, so the caller must make sure that the selection
	// is not empty.
	oCUITreeViewItem* const last = m_apSelection[m_apSelection.GetLength() - 1];
	oCUITreeViewItem* const parent = last->m_pParent;
	if (parent == nullptr)
		return;
	oCTVector<oCUITreeViewItem*> const& s = parent->m_apChildren;
	unsigned from = 0, to = 0;
	s.Find(last, from);
	unsigned clicked = 0;
	if (s.Find(&row, clicked))
		to = clicked;
	else
		to = GetItemPos(row).m_iY > GetItemPos(*last).m_iY ? s.GetLength() - 1 : 0;
	if (from > to)
		std::swap(from, to);
	// Rows are only added. With siblings A to D, anchor D and a click on B, from and to swap to 1
	// and 3, and B and C join D.
	for (unsigned i = from; i <= to && i < s.GetLength(); ++i)
		if (PassFilter(*s[i]))
			_Select(*s[i]);
}

void oCUITreeView::_ClickRow(oCUITreeViewItem* row, oCUITreeViewItemZone::Type zone, bool right)
{
	m_bClickPending = false;
	// A click on empty space or on a disabled row clears the selection and notifies.
	if (row == nullptr || row->m_bDisabled)
	{
		ClearSelection(true);
		return;
	}
	if (zone == oCUITreeViewItemZone::Toggle)
	{
		SetItemOpen(*row, !row->m_bOpen, false);
		return;
	}
	if (zone >= oCUITreeViewItemZone::Column0 && zone <= oCUITreeViewItemZone::Column3)
	{
		if (m_oIconClicHandler.IsValid())
		{
			// Zones number the columns from 1 and the event from 0. The selection stays as it is.
			oCTvIconClicEvent event(this, row, uint32_t(zone) - 1);
			m_oIconClicHandler(event);
		}
		return;
	}
	bool const shift = oUIIsKeyHeld(oSInputKey::Shift);
	bool const ctrl = oUIIsKeyHeld(oSInputKey::Ctrl);
	bool const wasSelected = row->m_bSelected;
	if (shift && m_apSelection.GetLength() != 0 && m_bMultipleSelection)
	{
		_ExtendSelectionTo(*row);
		// Set when this press has just selected the row, so that the release that follows is not
		// handled as a second click.
		m_bClickPending = !wasSelected;
		InvalidateDesktop();
		_NotifySelectionChange();
	}
	else if (ctrl && m_bMultipleSelection)
	{
		SetSingleSelectedToggle(row, true);
		// Without this the release would find the row selected and toggle it off again.
		m_bClickPending = !wasSelected;
	}
	else if (right && wasSelected)
		return;
	else if (row->IsCategory())
		SetItemOpen(*row, !row->m_bOpen, false);
	else
		SetSingleSelected(row, true);
}

void oCUITreeView::OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	oCUIWindow::OnMouseOver(position, status);
	oCUITreeViewItemZone::Type zone = oCUITreeViewItemZone::None;
	oCUITreeViewItem* const row = FindItemAt(position, zone);
	bool const selected = row != nullptr && row->m_bSelected;
	bool const press = status.m_oLeft.m_bPressed || status.m_oRight.m_bPressed;
	bool const release = status.m_oLeft.m_bReleased || status.m_oRight.m_bReleased;
	bool const right = status.m_oRight.m_bPressed || status.m_oRight.m_bReleased;
	// An unselected row reacts to the press and a selected one to the release, so pressing on one
	// row of a multiple selection leaves the others selected until the button goes up.
	if (press && !selected)
		_ClickRow(row, zone, right);
	else if (release && selected)
	{
		if (m_bClickPending)
			m_bClickPending = false;
		else
			_ClickRow(row, zone, right);
	}
	// The handler runs after the selection was updated, so it sees the state the click left
	// behind. It is also called when no row was hit.
	if (status.m_oRight.m_bReleased && m_oRightClicHandler.IsValid())
	{
		oCUIEvent event(this, position, status);
		m_oRightClicHandler(event);
	}
}

void oCUITreeView::_KeySelect(oCUITreeViewItem* row)
{
	// Moving up past the topmost row gives null or the hidden root, and the selection then stays
	// where it is.
	if (row != nullptr && !(row == &m_oRoot && !m_bShowRoot))
		SetSingleSelected(row, true);
}

void oCUITreeView::OnKeyEvent(oCUIKeyEvent& event)
{
	// Keys act on release, and only without a character, if nothing else has handled them and a
	// row is selected.
	if (!IsVisible() || !event.m_bReleased || event.m_cCharacter != 0 || event.m_uCodepoint != 0 || event.m_bHandled ||
		m_apSelection.GetLength() == 0)
		return;
	oSInputKey::EType const key = event.m_eKey;
	if (key == oSInputKey::Multiply)
	{
		event.m_bHandled = event.m_bStopPropagation = true;
		oCTVector<oCUITreeViewItem*> const selected(m_apSelection);
		for (oCUITreeViewItem* row : selected)
			SetItemOpen(*row, true, true);
		return;
	}
	// The range test relies on the four arrow keys being adjacent in the enum, from Up to Right;
	// the default case below is then Right.
	if (key < oSInputKey::Up || key > oSInputKey::Right)
		return;
	event.m_bHandled = event.m_bStopPropagation = true;
	// A multiple selection first shrinks to its first row, and the key then moves from there.
	if (m_apSelection.GetLength() > 1)
		SetSingleSelected(m_apSelection[0], true);
	oCUITreeViewItem& row = *m_apSelection[0];
	bool const openWithChildren = row.m_bOpen && row.HasChildren();
	switch (key)
	{
	case oSInputKey::Up:
		// Up goes to the previous sibling itself, even if that is open, and to the parent from the
		// first sibling.
		if (oCUITreeViewItem* previous = FindPreviousSibling(row, true))
			_KeySelect(previous);
		else
			_KeySelect(row.m_pParent);
		break;
	case oSInputKey::Down:
		// Down enters an open row; otherwise it climbs until a row or ancestor has a next sibling.
		// From the very last row nothing is found and the selection stays.
		if (openWithChildren)
			_KeySelect(row.m_apChildren[0]);
		else
			for (oCUITreeViewItem const* r = &row; r != nullptr; r = r->m_pParent)
				if (oCUITreeViewItem* next = FindNextSibling(*r, true))
				{
					_KeySelect(next);
					break;
				}
		break;
	case oSInputKey::Left:
		// Left closes an open row first, and the next press moves to the parent. Right mirrors
		// this: it opens a closed row, then goes to its first child.
		if (openWithChildren)
			SetItemOpen(row, false, false);
		else
			_KeySelect(row.m_pParent);
		break;
	default:
		if (!row.m_bOpen)
			SetItemOpen(row, true, false);
		else if (row.HasChildren())
			_KeySelect(row.m_apChildren[0]);
		break;
	}
}
