// The pop-up menu: its rows, filter, keys, mouse, sub-menus, drawing and the
// class menus built from the class registry.
#include "Ui/Editor/oUIMenu.h"

#include <algorithm>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Strings/oSz.h"
#include "Kernel/Strings/oUnicode.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oMetaClass.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oMetaItemIcons.h"
#include "Resource/oResourceRef.h"
#include "Ui/Editor/oUIEdit.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUIWindowMgr.h"

void oCUIMenu::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUIMenu)

// --- items ------------------------------------------------------------------------------------------

void oCUIItem::SetIcon(oCTStr<char> const& path)
{
	// An empty path drops the icon instead of requesting a texture for it, so a row can lose its
	// icon again through the same call.
	if (path.IsEmpty())
		m_pIcon.Clear();
	else
		m_pIcon = oCTexture::RequestFromFilePath(path, oCRscRequest(oCTexture::RqUi));
}

void oCUIItem::SetIcon(oCResourceRef const& reference)
{
	if (reference.IsEmpty())
		m_pIcon.Clear();
	else
		m_pIcon = oCTexture::Request(reference, oCRscRequest(oCTexture::RqUi));
}

oCUIMenuEvent::oCUIMenuEvent(oCUIMenu* menu, oCUIMenuItem* item) : oCUIEvent(menu, oCInt2(0, 0), oCUIMouseBtnStatus()), m_pItem(item) {}

oCUIMenuItem::~oCUIMenuItem()
{
	// A row owns its sub-menu. The member is cleared before the sub-menu is destroyed, so nothing
	// that runs during the destruction can reach the dying menu through this row.
	if (oCUIMenu* const sub = m_pSubMenu)
	{
		m_pSubMenu = nullptr;
		sub->DestroyAndDelete();
	}
}

oCUIMenu* oCUIMenuItem::CreateSubMenu()
{
	// The new menu belongs to the row at once. The returned pointer is for filling it and must not
	// be deleted by the caller.
	oCUIMenu* const menu = oNew<oCUIMenu>();
	SetSubMenu(*menu);
	return menu;
}

void oCUIMenuItem::SetSubMenu(oCUIMenu& menu)
{
	// Setting the same menu again has to stop here, since the code below would destroy the very
	// menu it is about to store.
	if (m_pSubMenu == &menu)
		return;
	// A replaced sub-menu is destroyed, so pointers to the old one are dead after this call.
	if (oCUIMenu* const old = m_pSubMenu)
	{
		m_pSubMenu = nullptr;
		old->DestroyAndDelete();
	}
	m_pSubMenu = &menu;
	// Freed by its row, never by the manager.
	menu.m_bDeleteOnClose = false;
}

// --- construction -----------------------------------------------------------------------------------

oCUIMenu::oCUIMenu() : m_oProxy(*this)
{
	// A menu starts hidden, and ShowAtMousePosition or the parent's OpenPreselectedItemMenu shows
	// it. The right margin is widened by the bar's thickness so that the scroll bar drawn in
	// DrawWithChildren has its own strip beside the rows.
	_SetVisible(false, true);
	SetFadeTime(c_fFadeTime);
	m_oClientMargin.m_iRight += oCUiScrollHelper::GetScrollThickness();
	m_pArrow = oCTexture::RequestFromFilePath(c_sArrowPath, oCRscRequest(oCTexture::RqUi));
}

oCUIMenu::~oCUIMenu()
{
	// Destroying has to happen in this destructor: once the base destructor runs, virtual calls no
	// longer reach the overrides of this class. The rows go afterwards, and each takes its
	// sub-menu with it.
	if (!m_bDestroyed)
		Destroy();
	Clear();
}

void oCUIMenu::OnDestroying()
{
	// Cuts every link other objects hold to this menu: the handler on the opener, the parent's
	// note of its open sub-menu and the open sub-menu's way back up. One left behind would be
	// followed after the menu is gone, for instance by GetRootMenu.
	oCUIWindow::OnDestroying();
	_BindOpener(nullptr);
	if (m_pParentMenu != nullptr && m_pParentMenu->m_pOpenSubMenu == this)
		m_pParentMenu->m_pOpenSubMenu = nullptr;
	if (m_pOpenSubMenu != nullptr)
		m_pOpenSubMenu->m_pParentMenu = nullptr;
	m_pOpenSubMenu = nullptr;
}

void oCUIMenu::_BindOpener(oCUIWindow* opener)
{
	// The handler is removed only while it is still the one this menu installed. If someone else
	// has since put their own there, it stays. Passing null just unbinds, which is how closing and
	// destroying use it.
	if (m_pOpener != nullptr && m_pOpener->m_oDestroyHandler == oTEventHandler(this, &oCUIMenu::OnOpenerDestroying))
		m_pOpener->m_oDestroyHandler.Clear();
	m_pOpener = opener;
	if (opener != nullptr)
		opener->m_oDestroyHandler = oTEventHandler(this, &oCUIMenu::OnOpenerDestroying);
}

float oCUIMenu::_Clock() const
{
	// Without a manager the clock reads 0, which OnMouseOver takes as "no hover timer running".
	oCUIWindowMgr const* const mgr = GetMgr();
	return mgr != nullptr ? mgr->GetLastUpdateTime().m_fCurrent : 0.f;
}

// --- building ---------------------------------------------------------------------------------------

void oCUIMenu::AddItem(oCUIMenuItem& item) { m_apItems.AddCopy(&item); }

oCUIMenuItem* oCUIMenu::AddItem(oCTStr<char> const& text)
{
	// The menu owns its rows: Clear frees them with oDelete, so a row handed to any of the adding
	// or inserting methods must come from oNew and belong to one menu only.
	oCUIMenuItem* const item = oNew<oCUIMenuItem>(text);
	AddItem(*item);
	return item;
}

int32_t oCUIMenu::FindItemIndex(oCUIMenuItem const& item) const
{
	for (unsigned i = 0; i < m_apItems.GetLength(); ++i)
		if (m_apItems[i] == &item)
			return int32_t(i);
	return -1;
}

oCUIMenuItem* oCUIMenu::FindItemByText(oCTStr<char> const& text) const
{
	// The match is exact and the first row wins, so with two rows of the same text AddSmartItem
	// continues below the earlier one.
	for (oCUIMenuItem* item : m_apItems)
		if (item->GetText().Equals(text))
			return item;
	return nullptr;
}

void oCUIMenu::InsertItemAbove(oCUIMenuItem& item, oCUIMenuItem const& reference)
{
	// A reference row that is not in this menu gives -1, and the new row is then appended at the
	// end. InsertItemBelow does the same.
	int32_t const at = FindItemIndex(reference);
	m_apItems.InsertCopy(at < 0 ? m_apItems.GetLength() : unsigned(at), &item);
}

void oCUIMenu::InsertItemBelow(oCUIMenuItem& item, oCUIMenuItem const& reference)
{
	int32_t const at = FindItemIndex(reference);
	m_apItems.InsertCopy(at < 0 ? m_apItems.GetLength() : unsigned(at + 1), &item);
}

void oCUIMenu::InsertItemInCategory(oCUIMenuItem& item, oCUIMenuItem const& category)
{
	// The row goes to the end of its group, just before the next category row or at the end of the
	// menu. With rows [A, a1, B], where A and B are categories, adding to A searches from index 1,
	// finds B at 2 and inserts there: [A, a1, new, B]. For a category not in the menu the search
	// starts at index 1.
	int32_t const found = FindItemIndex(category);
	unsigned const from = found < 0 ? 1u : unsigned(found + 1);
	unsigned at = m_apItems.GetLength();
	for (unsigned i = from; i < m_apItems.GetLength(); ++i)
		if (m_apItems[i]->IsCategory())
		{
			at = i;
			break;
		}
	m_apItems.InsertCopy(at, &item);
}

oCUIMenuItem* oCUIMenu::AddSmartItem(oCTStr<char> const& path)
{
	// Consumes one level of the path per call and recurses into the sub-menu for the rest.
	// "Add/Shapes|Box" finds or creates the row "Add", gives it a sub-menu if it has none, and
	// there "Shapes|Box" becomes the row "Box" under the category "Shapes". The last level returns
	// the row it made.
	uint32_t const slash = path.FindFirstIndex('/');
	if (slash == c_uStrNotFound)
		return AddSmartCategoryItem(path);
	oCTString<char> const head(path.GetPtr(), slash);
	oCTStr<char> const tail = path + (slash + 1);
	oCUIMenu* sub = nullptr;
	if (oCUIMenuItem* const found = FindItemByText(head))
	{
		sub = found->GetSubMenu();
		if (sub == nullptr)
		{
			sub = found->CreateSubMenu();
			// A sub-menu made along the path takes over this menu's tag, so the tag is the same at
			// each level created here. Set the tag before adding paths, as later changes are not
			// passed down by this method.
			sub->SetTag(GetTag());
		}
	}
	else
	{
		oCUIMenuItem* const row = AddItem(head);
		// For a new head, a path ending in a slash, such as "Tools/", gives a plain row "Tools"
		// without a sub-menu.
		if (tail.IsEmpty())
			return row;
		sub = row->CreateSubMenu();
		sub->SetTag(GetTag());
	}
	return sub->AddSmartItem(tail);
}

oCUIMenuItem* oCUIMenu::AddSmartCategoryItem(oCTStr<char> const& text)
{
	// Without a bar the text becomes an ordinary row at the end. With one, the part before the
	// first bar names a category, reused if it exists and created otherwise, and the remainder is
	// the row's text.
	uint32_t const bar = text.FindFirstIndex('|');
	if (bar == c_uStrNotFound)
		return AddItem(text);
	oCTString<char> const name(text.GetPtr(), bar);
	oCUIMenuItem* category = nullptr;
	// The category flag is tested as well as the text, so an ordinary row that happens to share
	// the name is not taken for the heading.
	for (oCUIMenuItem* item : m_apItems)
		if (item->IsCategory() && item->GetText().Equals(name))
		{
			category = item;
			break;
		}
	if (category == nullptr)
	{
		category = AddItem(name);
		category->SetCategory(true);
	}
	oCUIMenuItem* const item = oNew<oCUIMenuItem>(text + (bar + 1));
	InsertItemInCategory(*item, *category);
	return item;
}

void oCUIMenu::SortItemsByName()
{
	// Compares bytes as unsigned, so the order does not depend on whether char is signed and UTF-8
	// letters beyond ASCII come after the ASCII ones. Upper case sorts before lower case, and a
	// text that is the beginning of another comes first. Category rows are sorted by their text
	// like the others, and rows with equal texts may change places.
	std::sort(m_apItems.begin(), m_apItems.end(), [](oCUIMenuItem const* a, oCUIMenuItem const* b) {
		oCTStr<char> const x(a->GetText()), y(b->GetText());
		uint32_t const n = std::min(x.GetLength(), y.GetLength());
		for (uint32_t i = 0; i < n; ++i)
			if (x[i] != y[i])
				return static_cast<unsigned char>(x[i]) < static_cast<unsigned char>(y[i]);
		return x.GetLength() < y.GetLength();
	});
}

void oCUIMenu::Clear()
{
	// These refer to rows or to a sub-menu that a row owns, so they are reset before the rows are
	// freed.
	m_pChosen = nullptr;
	m_iPreselected = -1;
	m_pOpenSubMenu = nullptr;
	// The list is emptied first and the rows are deleted from a copy. Deleting a row destroys its
	// sub-menu, and code reached from there sees an empty menu instead of rows that are already
	// freed.
	oCTVector<oCUIMenuItem*> items;
	items.CopyFrom(m_apItems.GetData(), m_apItems.GetLength());
	m_apItems.Clear();
	for (oCUIMenuItem* item : items)
		oDelete(item);
}

// --- class menus ------------------------------------------------------------------------------------

namespace
{
	bool oNoAbstractNoObsolete(oIMetaClass const& meta)
	{
		return (meta.GetFlags() & (oSMetaFlags::Abstract | oSMetaFlags::Obsolete)) == 0;
	}

	// A call object over a free function: the filter of every class menu.
	struct oSClassFilterHost
	{
		bool Pass(oIMetaClass const& meta) { return oNoAbstractNoObsolete(meta); }
	};
	// The filters returned by GetNoAbstractNoObsolete point at this object, so it has to live as
	// long as the program; a local host would leave them dangling.
	oSClassFilterHost g_oClassFilterHost;

	bool oLessBytes(oCTStr<char> const& x, oCTStr<char> const& y)
	{
		// The same byte order as in SortItemsByName, here for class labels.
		uint32_t const n = std::min(x.GetLength(), y.GetLength());
		for (uint32_t i = 0; i < n; ++i)
			if (x[i] != y[i])
				return static_cast<unsigned char>(x[i]) < static_cast<unsigned char>(y[i]);
		return x.GetLength() < y.GetLength();
	}
} // namespace

oCUIMenu::oTClassFilter oCUIMenu::GetNoAbstractNoObsolete() { return oTClassFilter(&g_oClassFilterHost, &oSClassFilterHost::Pass); }

oCUIMenu* oCUIMenu::BuildAllInheritedClassesMenu(oIMetaClass const& base, oCTCallSignal1<oCUIMenuEvent&> const& chosen,
	oCTStr<char> const& prefix, oTClassFilter const& filter)
{
	// Collects the inherited classes and then the base itself, which is therefore offered too
	// unless it is abstract. Without a lister the base is the only candidate.
	oCTVector<oIMetaClass const*> all;
	if (oCMetaClassLister* const lister = oCMetaClassLister::GrabInstance())
		lister->ComputeAllInheritedClasses(base, all, true);
	all.AddCopy(&base);
	oCTVector<oIMetaClass const*> kept;
	// Abstract classes are dropped whatever the filter says. An invalid filter lets all the others
	// through, including obsolete ones, so pass GetNoAbstractNoObsolete to leave those out.
	for (oIMetaClass const* meta : all)
		if (meta != nullptr && !meta->IsAbstract() && (!filter.IsValid() || filter.Call(*meta)))
			kept.AddCopy(meta);
	return BuildClassesMenu(kept, chosen, prefix);
}

oCUIMenu* oCUIMenu::BuildClassesMenu(oCTVector<oIMetaClass const*> const& classes, oCTCallSignal1<oCUIMenuEvent&> const& chosen,
	oCTStr<char> const& prefix)
{
	oCUIMenu* const menu = oNew<oCUIMenu>();
	// Groups in the order their category first appears.
	oCTVector<oCMetaClassCategory const*> categories;
	// Runs parallel to categories: groups[g] holds the classes of categories[g]. Both grow
	// together below, and an index into one must stay valid for the other.
	oCTVector<oCTVector<oIMetaClass const*>> groups;
	for (oIMetaClass const* meta : classes)
	{
		if (meta == nullptr)
			continue;
		oCMetaClassCategory const& category = oCMetaClassCategory::GetOrDefault(*meta);
		unsigned g = 0;
		// Categories are told apart by name, not by address, so two category objects with the same
		// name share one heading, and the first one supplies its icon.
		while (g < categories.GetLength() && !categories[g]->GetName().Equals(category.GetName()))
			++g;
		if (g == categories.GetLength())
		{
			categories.AddCopy(&category);
			groups.Add();
		}
		groups[g].AddCopy(meta);
	}
	bool const development = oPlatform::GetLaunchMode() == oPlatform::ELaunchMode::Development;
	for (unsigned g = 0; g < groups.GetLength(); ++g)
	{
		oCTVector<oIMetaClass const*>& group = groups[g];
		// Sorted by label inside each group; the sort is stable, so classes with equal labels keep
		// the order in which they were passed.
		std::stable_sort(group.begin(), group.end(),
			[](oIMetaClass const* a, oIMetaClass const* b) { return oLessBytes(a->GetLabel(), b->GetLabel()); });
		// The prefix goes in front of headings and classes alike and is read as a path. With the
		// prefix "New/" the menu has one row "New", whose sub-menu holds the headings and the
		// classes.
		oCTString<char> heading(prefix);
		heading += categories[g]->GetName();
		if (oCUIMenuItem* const row = menu->AddSmartItem(heading))
		{
			// A heading is both a category and disabled: it stays visible under a filter and
			// cannot be chosen. The class rows are added right after it, which is what places them
			// in its group.
			row->m_bDisabled = true;
			row->SetCategory(true);
			if (categories[g]->GetIcon().IsNotEmpty())
				row->SetIcon(categories[g]->GetIcon());
		}
		for (oIMetaClass const* meta : group)
		{
			oCTString<char> text(prefix);
			text += meta->GetLabel();
			// In development mode the class name follows the label in brackets. The filter matches
			// the row's text, so a class can then be found by typing either one.
			if (development)
			{
				text += " (";
				text += meta->GetName();
				text += ")";
			}
			oCUIMenuItem* const row = menu->AddSmartItem(text);
			if (row == nullptr)
				continue;
			row->m_iIndent = c_iClassIndent;
			// Each row gets its own copy of the calls, so changing the signal passed in after the
			// menu is built has no effect on it.
			for (auto const& call : chosen.GetCalls())
				row->m_oChosenSignal.Add(call);
			// A chosen-handler finds the class by casting the row's user data back to oIMetaClass
			// const*. The row does not own the class, which must outlive the menu.
			row->m_uUserData = reinterpret_cast<uintptr_t>(meta);
			(void)oGetMetaItemIconTexture(*meta, oEMetaIconType::Normal, row->m_pIcon);
		}
	}
	return menu;
}

// --- rows -------------------------------------------------------------------------------------------

int32_t oCUIMenu::GetLineHeight() const
{
	oCFont const* const font = GetFont();
	return font != nullptr ? int32_t(font->GetLineHeight()) : 0;
}

int32_t oCUIMenu::GetSearchBarHeight() const { return m_sFilter.IsEmpty() ? 0 : GetLineHeight(); }

bool oCUIMenu::ItemFilterPass(oCUIMenuItem const& item) const
{
	// Categories pass whatever the filter is, so headings stay visible even when no row of their
	// group matches.
	return m_sFilter.IsEmpty() || item.IsCategory() || oCTSz<char>(item.GetText().GetPtr()).MatchesRequestString(m_sFilter.GetPtr());
}

unsigned oCUIMenu::_CountVisible() const
{
	unsigned count = 0;
	for (oCUIMenuItem const* item : m_apItems)
		count += ItemFilterPass(*item) ? 1u : 0u;
	return count;
}

int32_t oCUIMenu::_CountVisibleBefore(unsigned index, bool categories) const
{
	int32_t count = 0;
	// Counts the shown rows above index. Pass categories as true for positions on screen, where
	// headings take up a line as well.
	for (unsigned i = 0; i < index && i < m_apItems.GetLength(); ++i)
		if (ItemFilterPass(*m_apItems[i]) && (categories || !m_apItems[i]->IsCategory()))
			++count;
	return count;
}

int32_t oCUIMenu::GetItemPositionY(oCUIMenuItem const& item) const
{
	// The position is in content coordinates, before scrolling, so callers add the client offset.
	// With a line height of 20, an active filter and three shown rows above, it is 20 + 20 * 3 =
	// 80. It is -1 for a row that is filtered out or not in this menu.
	int32_t const index = FindItemIndex(item);
	if (index < 0 || !ItemFilterPass(item))
		return -1;
	return GetSearchBarHeight() + GetLineHeight() * _CountVisibleBefore(unsigned(index), true);
}

int32_t oCUIMenu::_RowAt(int32_t y) const
{
	// The inverse of GetItemPositionY. It returns an index into m_apItems, not a count of shown
	// rows, or -1 over the search bar, below the last row or without a font.
	int32_t const lineHeight = GetLineHeight();
	int32_t const inRows = y - GetSearchBarHeight();
	if (lineHeight <= 0 || inRows < 0)
		return -1;
	int32_t row = inRows / lineHeight;
	// The countdown moves only on rows that pass the filter, because the test before it
	// short-circuits. At y = 45 with a line height of 20 and no filter, row starts at 2 and the
	// third shown row is returned.
	for (unsigned i = 0; i < m_apItems.GetLength(); ++i)
		if (ItemFilterPass(*m_apItems[i]) && row-- == 0)
			return int32_t(i);
	return -1;
}

void oCUIMenu::ComputeMinSize()
{
	oCFont const* const font = GetFont();
	int32_t const lineHeight = GetLineHeight();
	int32_t width = 0;
	for (oCUIMenuItem const* item : m_apItems)
		if (ItemFilterPass(*item))
		{
			// Besides its text and indent each row is given one line height, the size of the
			// square in which Draw puts the icon. Rows hidden by the filter do not count, so the
			// menu's minimum size follows the filter.
			int32_t const text = font != nullptr ? font->GetStringWidth(item->GetText(), 1.f) : 0;
			width = std::max(width, text + lineHeight + item->m_iIndent);
		}
	int32_t const rows = int32_t(_CountVisible()) + (m_sFilter.IsEmpty() ? 0 : 1);
	SetMinInternalClientSize(oCInt2(width + oCUiScrollHelper::GetScrollThickness(), lineHeight * rows));
}

bool oCUIMenu::_IsSelectable(int32_t index) const
{
	// Accepts any index, including the -1 that stands for no preselection, so callers need no
	// range check of their own.
	if (index < 0 || index >= int32_t(m_apItems.GetLength()))
		return false;
	oCUIMenuItem const& item = *m_apItems[unsigned(index)];
	return ItemFilterPass(item) && !item.IsCategory() && !item.m_bDisabled;
}

int32_t oCUIMenu::_FindSelectable(int32_t from, int32_t direction) const
{
	// The row at from is itself not considered. A search over the whole menu therefore starts from
	// -1 with direction 1. The direction must not be 0, or the loop would not advance.
	for (int32_t i = from + direction; i >= 0 && i < int32_t(m_apItems.GetLength()); i += direction)
		if (_IsSelectable(i))
			return i;
	return -1;
}

void oCUIMenu::FilterItemVisibility()
{
	ComputeMinSize();
	_HideTooltip();
	// The preselection stays if its row still passes the new filter. Otherwise it jumps to the
	// first row that can be chosen, so that Return works right after typing, or to -1 if there is
	// none.
	if (m_iPreselected >= 0 && m_iPreselected < int32_t(m_apItems.GetLength()) && ItemFilterPass(*m_apItems[unsigned(m_iPreselected)]))
		return;
	m_iPreselected = _FindSelectable(-1, 1);
}

void oCUIMenu::_ResetScroll() { SetClientOffset(oCInt2(0, 0)); }

void oCUIMenu::ShowEntryTooltip(int32_t index)
{
	if (m_pParent == nullptr)
		return;
	oCUIMenuItem const* const item = index >= 0 && index < int32_t(m_apItems.GetLength()) ? m_apItems[unsigned(index)] : nullptr;
	if (item == nullptr || !ItemFilterPass(*item))
	{
		_HideTooltip();
		return;
	}
	oCInt2 const at(GetWidth() + m_i2ClientOffset.m_iX + c_iToolTipOffset - m_oClientMargin.m_iLeft - m_oClientMargin.m_iRight,
		GetItemPositionY(*item) + m_i2ClientOffset.m_iY + c_iToolTipOffset);
	ShowTextTooltip(at, item->GetHelp());
}

void oCUIMenu::AttachToDesktop(oCUIDesktop* desktop)
{
	// A closed sub-menu is not a child of this window, as it joins the desktop only when opened.
	// The desktop is therefore handed down through the rows.
	_SetDesktopRec(desktop);
	for (oCUIMenuItem* item : m_apItems)
		if (oCUIMenu* const sub = item->GetSubMenu())
			sub->AttachToDesktop(desktop);
}

// --- preselection and sub-menus ------------------------------------------------------------------

void oCUIMenu::_CloseOpenSubMenu()
{
	oCUIMenu* const sub = m_pOpenSubMenu;
	if (sub == nullptr)
		return;
	// Cleared before anything is hidden, so code that runs during the hiding no longer sees a
	// sub-menu as open. Deeper sub-menus are closed first, from the innermost outwards.
	m_pOpenSubMenu = nullptr;
	if (sub->m_pOpenSubMenu != nullptr)
		sub->_CloseOpenSubMenu();
	if (oCUIWindowMgr* const mgr = GetMgr())
	{
		mgr->HideModalWindow(*sub);
		if (sub->GetParent() != nullptr)
			sub->GetParent()->RemoveChild(*sub);
		// The focus comes back to this menu. The sub-menu still names it as its parent, so its
		// OnFocusLost recognises the move and does not close the whole chain.
		SetFocus();
	}
}

bool oCUIMenu::_IsRowSubMenu(oCUIWindow const* window) const
{
	if (window == nullptr)
		return false;
	for (oCUIMenuItem const* item : m_apItems)
		if (item->GetSubMenu() == window)
			return true;
	return false;
}

void oCUIMenu::SetPreselectedIndex(int32_t index)
{
	// An unchanged index returns early and leaves the hover timer alone; otherwise small mouse
	// moves inside one row would keep restarting it and its sub-menu would not open.
	if (index == m_iPreselected)
		return;
	if (index < 0 || index >= int32_t(m_apItems.GetLength()))
	{
		_HideTooltip();
		index = -1;
	}
	else
	{
		// The tooltip is shown before the row's state is looked at, so disabled rows and
		// categories can explain themselves too.
		ShowEntryTooltip(index);
		oCUIMenuItem const& item = *m_apItems[unsigned(index)];
		// A disabled row clears the preselection, which also closes an open sub-menu below. A
		// category returns instead and leaves the previous preselection, its timer and its
		// sub-menu as they were.
		if (item.m_bDisabled)
			index = -1;
		else if (item.IsCategory())
			return;
	}
	m_iPreselected = index;
	m_fPreselectionTime = _Clock();
	if (m_pOpenSubMenu != nullptr && m_pOpenSubMenu->GetDesktop() != nullptr)
		_CloseOpenSubMenu();
}

void oCUIMenu::OpenPreselectedItemMenu(bool fade)
{
	if (m_iPreselected < 0 || m_iPreselected >= int32_t(m_apItems.GetLength()))
		return;
	oCUIMenuItem& item = *m_apItems[unsigned(m_iPreselected)];
	oCUIMenu* const sub = item.GetSubMenu();
	if (sub == nullptr)
	{
		_CloseOpenSubMenu();
		return;
	}
	// A sub-menu that is already open is left alone, so hovering or pressing Right again does not
	// rebuild it.
	if (sub == m_pOpenSubMenu || !ItemFilterPass(item))
		return;
	oCUIWindowMgr* const mgr = GetMgr();
	oCUIDesktop* const desktop = GetDesktop();
	if (mgr == nullptr || desktop == nullptr)
		return;
	// The old sub-menu closes before the new one is recorded, since _CloseOpenSubMenu works on
	// m_pOpenSubMenu and would otherwise close the new one. Both links are set before the sub-menu
	// is shown, because OnFocusLost and GetRootMenu depend on them.
	_CloseOpenSubMenu();
	m_pOpenSubMenu = sub;
	sub->m_pParentMenu = this;
	if (sub->GetParent() != nullptr)
	{
		mgr->HideModalWindow(*sub);
		if (sub->GetParent() != nullptr)
			sub->GetParent()->RemoveChild(*sub);
	}
	oCInt2 const screen = ComputeScreenPosition();
	desktop->AddChild(*sub);
	// The sub-menu starts where this menu's right margin begins, level with its row as scrolled. A
	// menu at x = 100, 180 wide with a right margin of 16, opens it at 100 + 180 - 16 = 264.
	sub->SetPosition(screen.m_iX + GetWidth() - m_oClientMargin.m_iRight,
		screen.m_iY + m_oClientMargin.m_iTop + GetItemPositionY(item) + m_i2ClientOffset.m_iY);
	// The size has to be computed before the fitting below, which would otherwise work with the
	// size from the last time the sub-menu was shown.
	sub->ComputeMinSize();
	oCIntRect const beside(screen.m_iX + c_iSubMenuInset, screen.m_iY + c_iSubMenuInset, GetWidth() - 2 * c_iSubMenuInset,
		GetHeight() - c_iSubMenuInset);
	sub->EnsureFitsInParent(beside, true);
	mgr->_ShowModalWindow(*sub, false, false, desktop);
	if (!fade)
		sub->_SetVisible(true, true);
	sub->BringToFront();
	// Both menus must take input while the sub-menu is modal, so that the mouse can still move to
	// another row of this one.
	sub->_SetModalDisabled(false);
	_SetModalDisabled(false);
}

// --- showing and closing --------------------------------------------------------------------------

void oCUIMenu::ShowAtMousePosition(oCUIDesktop& desktop, oCUIWindow* opener)
{
	oCUIWindowMgr* const mgr = GetMgr();
	if (GetParent() != &desktop)
		desktop.AddChild(*this);
	_BindOpener(opener);
	oCVec2 const& mouse = desktop.GetMousePosState().m_v2Position;
	SetPosition(oUIPixels(mouse.m_fX), oUIPixels(mouse.m_fY));
	// A preselection made by the caller beforehand is kept. Otherwise the first row that can be
	// chosen is taken, so the arrow keys and Return work at once.
	if (m_iPreselected < 0 && !m_apItems.IsEmpty())
		SetPreselectedIndex(_IsSelectable(0) ? 0 : _FindSelectable(0, 1));
	ComputeMinSize();
	EnsureFitsInParent(true);
	if (mgr != nullptr)
		mgr->_ShowModalWindow(*this, false, true, &desktop);
	else
		_SetVisible(true, false);
}

oCUIMenu* oCUIMenu::GetRootMenu()
{
	oCUIMenu* root = this;
	while (root->m_pParentMenu != nullptr)
		root = root->m_pParentMenu;
	return root;
}

// Closing starts at the root with its closing calls. The root takes the open sub-menus down
// through _CloseOpenSubMenu, which does not itself make their closing calls.
void oCUIMenu::CloseTopMenu() { GetRootMenu()->CloseMenu(true); }

void oCUIMenu::OnOpenerDestroying(oCUIEvent&)
{
	// The opener is going: it no longer hears from the menu.
	m_pOpener = nullptr;
	// The opener's end closes the menu without the closing calls. The opener was forgotten first,
	// so CloseMenu does not touch the handler that is being called right now.
	CloseMenu(false);
}

void oCUIMenu::CloseMenu(bool notify)
{
	_BindOpener(nullptr);
	oCUIWindowMgr* const mgr = GetMgr();
	_CloseOpenSubMenu();
	// A closed menu leaves the modal stack, so that the windows it blocked
	// work again.
	if (mgr != nullptr && IsModal())
		mgr->HideModalWindow(*this);
	_SetVisible(false, false);
	// The calls come before the preselection is reset, so a closing handler can still read it, and
	// m_pChosen as well.
	if (notify)
	{
		oCUIEvent event(this, oCInt2(0, 0), oCUIMouseBtnStatus());
		if (m_oFirstClosingCall.IsValid())
			m_oFirstClosingCall.Call(event);
		if (m_oSecondClosingCall.IsValid())
			m_oSecondClosingCall.Call(event);
	}
	m_iPreselected = -1;
	// The flag keeps a second close from queueing the same menu twice. Deletion is left to the
	// manager because this method, and often a mouse or key handler above it, is still running on
	// the menu.
	if (m_bDeleteOnClose && !m_bDeletionScheduled && mgr != nullptr)
	{
		m_bDeletionScheduled = true;
		mgr->DelayDeleteWindow(*this);
	}
	if (oCUIMenu* const parent = m_pParentMenu)
	{
		// Both links are cut before the parent is closed. The parent would otherwise find this
		// menu as its open sub-menu and start closing it again.
		m_pParentMenu = nullptr;
		if (parent->m_pOpenSubMenu == this)
			parent->m_pOpenSubMenu = nullptr;
		parent->CloseMenu(notify);
	}
}

void oCUIMenu::OnSelected()
{
	if (m_pChosen == nullptr)
		return;
	int32_t const index = FindItemIndex(*m_pChosen);
	if (oCUIDesktop* const desktop = GetDesktop(); desktop != nullptr && index >= 0)
		desktop->HighLight(*this, oCInt2(0, GetLineHeight() * _CountVisibleBefore(unsigned(index), false)), oCInt2(GetWidth(), GetLineHeight()));
	oCUIMenuEvent event(this, m_pChosen);
	m_pChosen->m_oChosenSignal.Call(event);
}

void oCUIMenu::_ChooseAndClose(oCUIMenuItem& item)
{
	// The row's handler runs while the menu is still open, and the menu closes afterwards. A
	// handler must therefore not delete the menu or clear its rows directly.
	m_pChosen = &item;
	OnSelected();
	CloseTopMenu();
}

// --- window -----------------------------------------------------------------------------------------

void oCUIMenu::OnVisibilityChanged()
{
	oCUIWindow::OnVisibilityChanged();
	if (IsVisible())
	{
		// The last choice is forgotten on showing, not on closing, so it can still be read after
		// the menu has closed. The size is recomputed here because rows may have been added while
		// the menu was hidden.
		m_pChosen = nullptr;
		ComputeMinSize();
	}
}

void oCUIMenu::OnParentChanged()
{
	oCUIWindow::OnParentChanged();
	if (m_pParent != nullptr)
		AttachToDesktop(m_pParent->GetDesktop());
}

void oCUIMenu::OnFocusLost(oCUIWindow* newFocus)
{
	oCUIWindow::OnFocusLost(newFocus);
	// A hidden menu ignores the loss of the focus. This also ends the chain of calls when closing
	// a menu itself moves the focus.
	if (!IsVisible() || newFocus == this)
		return;
	// Focus moving to one of its own sub-menus keeps a menu open, at any depth.
	if (_IsRowSubMenu(newFocus))
		return;
	// From a sub-menu, focus going back to the parent keeps both open. Focus going anywhere else
	// closes the parent too, and so on up to the root.
	if (m_pParentMenu != nullptr)
	{
		if (newFocus == m_pParentMenu)
			return;
		_SetVisible(false, false);
		m_pParentMenu->CloseMenu(true);
		return;
	}
	CloseMenu(true);
}

void oCUIMenu::OnKeyEvent(oCUIKeyEvent& event)
{
	oCUIWindow::OnKeyEvent(event);
	if (event.m_bHandled)
		return;
	// Typed characters extend the filter and do not reach the key actions below. A character the
	// font has no glyph for is ignored, as it could not be shown in the filter bar.
	if (event.m_uCodepoint != 0)
	{
		oCFont const* const font = GetFont();
		if (font == nullptr || font->GetBmFont().FindCharOrOmit(event.m_uCodepoint) == nullptr)
			return;
		if (!oSUnicode::EncodeToUtf8(m_sFilter, event.m_uCodepoint))
			return;
		_ResetScroll();
		FilterItemVisibility();
		return;
	}
	// The actions below run when a key is released, so holding an arrow down moves the
	// preselection by one row only.
	if (!event.m_bReleased || event.m_eKey == oSInputKey::None)
		return;
	bool acted = false;
	switch (event.m_eKey)
	{
	case oSInputKey::Up:
		if (m_iPreselected >= 1)
		{
			int32_t const above = _FindSelectable(m_iPreselected, -1);
			if (above >= 0)
				SetPreselectedIndex(above);
			// The key counts as used even if no row above can be chosen, so it does not travel on
			// to other windows. The same goes for Down.
			acted = true;
		}
		break;
	case oSInputKey::Down:
		if (m_iPreselected + 1 < int32_t(m_apItems.GetLength()))
		{
			int32_t const below = _FindSelectable(m_iPreselected, 1);
			if (below >= 0)
				SetPreselectedIndex(below);
			acted = true;
		}
		break;
	case oSInputKey::Left:
		if (oCUIMenu* const parent = m_pParentMenu)
		{
			// The parent closes this menu, which also gives the focus back to the parent. In the
			// root menu Left does nothing and is passed on.
			parent->_CloseOpenSubMenu();
			acted = true;
		}
		break;
	case oSInputKey::Right:
		if (m_iPreselected >= 0 && m_iPreselected < int32_t(m_apItems.GetLength()) && m_apItems[unsigned(m_iPreselected)]->GetSubMenu())
		{
			OpenPreselectedItemMenu(true);
			acted = true;
		}
		break;
	case oSInputKey::Escape:
		CloseTopMenu();
		acted = true;
		break;
	case oSInputKey::Return:
		// Return chooses any selectable row, one with a sub-menu included; Right is the key that
		// opens the sub-menu. If nothing can be chosen, the menu stays open and the key is passed
		// on.
		if (_IsSelectable(m_iPreselected))
		{
			event.m_bStopPropagation = true;
			_ChooseAndClose(*m_apItems[unsigned(m_iPreselected)]);
			return;
		}
		m_pChosen = nullptr;
		break;
	case oSInputKey::Backspace:
		if (m_sFilter.IsNotEmpty())
		{
			if (oUIIsKeyHeld(oSInputKey::Ctrl) || oUIIsKeyHeld(oSInputKey::Shift))
				m_sFilter.Clear();
			else
			{
				// The whole last character, never some of its UTF-8 bytes.
				uint32_t end = m_sFilter.GetLength() - 1;
				// Steps back over continuation bytes, which have the form 10xxxxxx, to the byte
				// that begins the character. For "a" followed by the two bytes C3 A9, end goes
				// from 2 to 1, stops at C3, and the filter is cut to "a".
				while (end > 0 && (static_cast<unsigned char>(m_sFilter[end]) & 0xC0u) == 0x80u)
					--end;
				m_sFilter.ReduceLength(end);
			}
			_ResetScroll();
			FilterItemVisibility();
		}
		break;
	default:
		break;
	}
	if (acted)
		event.m_bStopPropagation = true;
}

void oCUIMenu::OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	// The position arrives in scrolled content coordinates. Adding the offset and the margins
	// gives the point in the window, which the scroll bar's test needs.
	oCInt2 const windowPoint = position + m_i2ClientOffset + oCInt2(m_oClientMargin.m_iLeft, m_oClientMargin.m_iTop);
	// The menu scrolls by rows itself: the proxy only drags the bar.
	oCUIMouseBtnStatus noWheel = status;
	noWheel.m_iWheel = 0;
	m_oProxy.SetContentSize(m_i2ContentSize);
	if (m_oProxy.HandleMouseOver(windowPoint, noWheel))
		return;
	oCUIWindow::OnMouseOver(position, status);
	// The base class may run handlers that destroy this menu, so nothing more is done with it in
	// that case.
	if (m_bDestroying || m_bDestroyed)
		return;
	oCInt2 mouse = position;
	int32_t const lineHeight = GetLineHeight();
	if (status.m_iWheel != 0 && lineHeight > 0)
	{
		// Negative by the height that does not fit. With a client height of 200 and 30 rows of 20
		// it is -400, a quarter of that is 100, so one notch moves 5 rows. The clamp keeps a notch
		// between 1 and 12 rows, and the offset stays between min(overflow, 0) and 0.
		int32_t const overflow = GetClientSize().m_iY - int32_t(_CountVisible()) * lineHeight;
		int32_t const step = std::clamp(-(overflow / 4) / lineHeight, 1, 12) * lineHeight;
		oCInt2 offset = m_i2ClientOffset;
		if (status.m_iWheel < 0)
			offset.m_iY = std::max(offset.m_iY - step, std::min(overflow, 0));
		else
			offset.m_iY = std::min(offset.m_iY + step, 0);
		// The rows moved under the mouse: the hover test runs again.
		mouse.m_iY -= offset.m_iY - m_i2ClientOffset.m_iY;
		m_i2ClientOffset = offset;
		// A value no real position has, so the comparison below sees a change and the row now
		// under the mouse is preselected.
		m_i2LastMouse.m_iY = -2147483647 - 1;
	}
	if (mouse != m_i2LastMouse)
	{
		m_i2LastMouse = mouse;
		SetPreselectedIndex(_RowAt(mouse.m_iY));
	}
	if (status.m_oLeft.m_bPressed)
		m_bClickArmed = true;
	// A release counts only after a press seen by this menu. The release of the click that opened
	// the menu therefore chooses nothing.
	if (m_bClickArmed && status.m_oLeft.m_bReleased)
	{
		m_bClickArmed = false;
		// The row under the mouse: a category or disabled row is never
		// preselected, so the preselection may still name another row.
		int32_t const row = _RowAt(mouse.m_iY);
		if (row < 0)
			return;
		oCUIMenuItem& item = *m_apItems[unsigned(row)];
		if (item.IsCategory() || item.m_bDisabled)
			CloseTopMenu();
		else if (item.GetSubMenu() != nullptr)
		{
			// The preselection is set first because OpenPreselectedItemMenu works on it. A click
			// opens the sub-menu without fading, and zeroing the time stops the hover timer from
			// acting on the same row again.
			SetPreselectedIndex(row);
			OpenPreselectedItemMenu(false);
			m_fPreselectionTime = 0.f;
		}
		else
			_ChooseAndClose(item);
		return;
	}
	// Resting on a row opens its sub-menu once c_fHoverOpenTime has passed since the preselection
	// changed. A time of 0 means that there is nothing left to open.
	if (m_fPreselectionTime != 0.f && _Clock() - m_fPreselectionTime > c_fHoverOpenTime && m_iPreselected >= 0 &&
		m_iPreselected < int32_t(m_apItems.GetLength()))
	{
		oCUIMenuItem const& item = *m_apItems[unsigned(m_iPreselected)];
		if (!item.m_bDisabled && !item.IsCategory() && item.GetSubMenu() != nullptr)
		{
			OpenPreselectedItemMenu(true);
			m_fPreselectionTime = 0.f;
		}
	}
}

void oCUIMenu::Draw(oCUiDrawer& drawer)
{
	oCUIWindow::Draw(drawer);
	oCFont* const font = GetFont();
	if (font == nullptr)
		return;
	oCTResourcePtr<oCFont> const fontPtr(font);
	float const alpha = GetAlphaRecursive();
	oCColor text = m_oTextColor;
	text.m_fA = alpha;
	oCColor disabled = oColors::DarkGray;
	disabled.m_fA = alpha;
	int32_t const lineHeight = int32_t(font->GetLineHeight());
	float const lh = float(lineHeight);
	oCInt2 const client = drawer.GetClientOrigin();
	int32_t const width = GetClientSize().m_iX;
	// Rows are laid out as in GetItemPositionY: below the search bar, shifted by the scroll
	// offset, one line for each row that passes the filter. Changes here must be made there and in
	// _RowAt too, or the mouse will hit the wrong row.
	int32_t y = client.m_iY + GetSearchBarHeight() + m_i2ClientOffset.m_iY;
	int32_t drawn = 0;
	for (unsigned i = 0; i < m_apItems.GetLength(); ++i)
	{
		oCUIMenuItem const& item = *m_apItems[i];
		if (!ItemFilterPass(item))
			continue;
		float const left = float(client.m_iX + item.m_iIndent);
		float const span = float(width - item.m_iIndent);
		if (item.IsCategory())
			drawer.Draw2DRect(oCVec2(left, float(y)), oCVec2(span, lh), oColors::UICategoryBg);
		// Drawn after the category background and before icon and text, so that the highlight
		// covers the former and leaves the latter readable.
		if (int32_t(i) == m_iPreselected)
			drawer.Draw2DRect(oCVec2(left, float(y)), oCVec2(span, lh), oColors::UISelection);
		if (item.GetSubMenu() != nullptr)
			drawer.Draw2DTexure(m_pArrow, oCInt2(client.m_iX + width - lineHeight, y), oCInt2(client.m_iX + width, y + lineHeight),
				oColors::White, true);
		float textX = left;
		if (item.m_pIcon.Get() != nullptr)
		{
			oCInt2 const at(client.m_iX + item.m_iIndent, y);
			drawer.Draw2DTexure(item.m_pIcon, at, at + oCInt2(lineHeight, lineHeight), item.m_oIconColor, true);
			textX += lh + 2.f;
		}
		textX += float(m_i2ClientOffset.m_iX);
		// The text's rectangle ends at the right edge of the client area wherever it starts. With
		// the client at x = 10, a width of 200, an indent of 8 and an icon 20 high, textX is 18 +
		// 22 = 40 and the rectangle is 200 - 30 = 170 wide, ending at 210.
		drawer.Draw2DTextInRect(item.GetText(), oCVec2(textX, float(y)), oCVec2(float(width) - (textX - float(client.m_iX)), lh),
			oEGfxAlign::Left, oEGfxAlign::Center, item.m_bDisabled ? disabled : text, fontPtr, 1.f, false, nullptr);
		// A small corner mark at the lower left of the text, two strokes of 5 pixels, shows that
		// the row has a help tooltip.
		if (item.GetHelp().IsNotEmpty())
		{
			float const bottom = float(y + lineHeight);
			drawer.Draw2DLine(oCVec2(textX, bottom - 7.f), oCVec2(textX, bottom - 2.f), 1.f, oColors::Help);
			drawer.Draw2DLine(oCVec2(textX, bottom - 2.f), oCVec2(textX + 5.f, bottom - 2.f), 1.f, oColors::Help);
		}
		y += lineHeight;
		++drawn;
	}
	// Drawn after the rows so that it lies on top of them.
	if (m_sFilter.IsNotEmpty())
	{
		oCVec2 const at(float(client.m_iX), float(client.m_iY + m_i2ClientOffset.m_iY));
		drawer.Draw2DRect(at, oCVec2(float(width - 2), lh), oColors::UIFilter);
		drawer.Draw2DLineRect(at, oCVec2(float(width - 2), lh), 1.f, oColors::Black);
		oCTString<char> bar("Filter:");
		bar += m_sFilter;
		drawer.Draw2DTextInRect(bar, at, oCVec2(float(width - 2), lh), oEGfxAlign::Left, oEGfxAlign::Center, oColors::Blue, fontPtr, 1.f,
			false, nullptr);
	}
	// Kept for the scroll bar: OnMouseOver and DrawWithChildren pass this size to the proxy, so
	// they work with the rows as last drawn.
	m_i2ContentSize = oCInt2(width, drawn * lineHeight);
}

void oCUIMenu::DrawWithChildren(oCUiDrawer& drawer)
{
	oCUIWindow::DrawWithChildren(drawer);
	if (!drawer.IsClipDrawable())
		return;
	m_oProxy.SetContentSize(m_i2ContentSize);
	oCUiScrollHelper::oCUiScrollInfo info;
	int32_t const clientHeight = GetClientSize().m_iY;
	// The bar appears only when the rows are taller than the client area, and it is drawn after
	// the children so that they cannot cover it.
	if (m_i2ContentSize.m_iY > clientHeight &&
		oCUiScrollHelper::ComputeScrollInfo(m_i2ContentSize.m_iY, clientHeight, m_i2ClientOffset.m_iY, info))
	{
		drawer.ApplyClip();
		oCUiScrollHelper::DrawVerticalScroll(drawer, info, drawer.GetOrigin(), GetSize());
	}
}
