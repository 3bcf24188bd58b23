/*
 * Every later selection change, by mouse or by a Navigate method, ends in _SetCurrent, which moves
 * m_pCurrent and calls the SetNav methods of the old and new navigables; these pass the change on
 * to looks and listeners. SetDefaultSelection bypasses that path and sets the starting entry.
 * Zones, navigables and listeners point at each other in both directions with plain pointers, so
 * each unregistration clears both ends. Registering creates no links: a Link method must run
 * afterwards, and again when entries are added.
 */
#include "Game/Ui/oUINavigable.h"

#include "Reflection/oMetaClass.h"

void oCUINavigable::StaticConstructor(oCMetaClass&) {}
void oCUINavigableZone::StaticConstructor(oCMetaClass&) {}

oREGISTER_CLASS(oCUINavigable)
oREGISTER_CLASS(oCUINavigableZone)

namespace
{
	void oShowLook(oCUIWindow* look, bool visible)
	{
		// Not immediate: a look with a fade time fades.
		if (look != nullptr)
			look->_SetVisible(visible, false);
	}
} // namespace

// --- listener -------------------------------------------------------------------------------

oINavigableListener::~oINavigableListener()
{
	// The navigable calls back ResetNavigable, which is not virtual and so still works during
	// destruction.
	if (m_pNavigable != nullptr)
		m_pNavigable->UnregisterNavigableListener(*this);
}

void oINavigableListener::ResetNavigable(oCUINavigable& navigable)
{
	// A call from a former navigable must not erase a newer binding: once the listener has moved
	// from A to B, a reset by A changes nothing.
	if (m_pNavigable == &navigable)
		m_pNavigable = nullptr;
}

// --- navigable ------------------------------------------------------------------------------

oCUINavigable::oCUINavigable() { m_oClientMargin = oCUIMargin(); }

oCUINavigable::~oCUINavigable()
{
	// Covers a navigable deleted without OnDestroying; after OnDestroying the zone pointer is
	// already null and this does nothing.
	UnregisterFromNavZone();
	while (!m_aListeners.IsEmpty())
		UnregisterNavigableListener(*m_aListeners[m_aListeners.GetLength() - 1]);
}

void oCUINavigable::OnDestroying()
{
	// Only the zone is left here; the listeners stay registered until the destructor.
	UnregisterFromNavZone();
	oCUIWindow::OnDestroying();
}

void oCUINavigable::OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	// Read before the base call, which may update the state, or entering could not be told from
	// staying.
	bool const wasOver = IsMouseOver();
	oCUIWindow::OnMouseOver(position, status);
	// The base handling may have started the destruction of this window, and the enter call below
	// may too, hence the second test before the click.
	if (IsDestroying() || IsDestroyed())
		return;
	oCUIEvent event(this, position, status);
	if (!wasOver && m_oMouseEnterCall.IsValid())
		m_oMouseEnterCall.Call(event);
	// A click is taken at the press, not at the release.
	if (status.m_oLeft.m_bPressed && m_oClickedCall.IsValid() && !IsDestroying() && !IsDestroyed())
		m_oClickedCall.Call(event);
}

void oCUINavigable::SetNavSelected(bool b)
{
	// There is no stored flag to compare with, so a repeated call shows the looks and tells the
	// listeners again.
	oShowLook(m_pSelectedLook, b);
	oShowLook(m_pNormalLook, !b);
	for (unsigned i = 0; i < m_aListeners.GetLength(); ++i)
		m_aListeners[i]->SetNavSelected(b);
}

void oCUINavigable::SetNavEnabled(bool b)
{
	if (b == m_bNavEnabled)
		return;
	// Stored before the listeners are told, so that IsNavEnabled already gives them the new value.
	// Disabling the current navigable does not move the zone's selection.
	m_bNavEnabled = b;
	oShowLook(m_pNormalLook, b);
	oShowLook(m_pDisabledLook, !b);
	for (unsigned i = 0; i < m_aListeners.GetLength(); ++i)
		m_aListeners[i]->SetNavEnabled(b);
}

void oCUINavigable::SetNavPressed(bool b)
{
	for (unsigned i = 0; i < m_aListeners.GetLength(); ++i)
		m_aListeners[i]->SetNavPressed(b);
}

bool oCUINavigable::IsCurrentNavigable() const { return m_pZone != nullptr && m_pZone->GetCurrent() == this; }

void oCUINavigable::UnregisterFromNavZone()
{
	// The zone does the whole removal and calls back UnregisteredFromNavZone, which clears
	// m_pZone.
	if (m_pZone != nullptr)
		m_pZone->UnregisterNavigable(*this);
}

void oCUINavigable::UnregisteredFromNavZone(oCUINavigableZone& zone)
{
	if (m_pZone == &zone)
		m_pZone = nullptr;
}

void oCUINavigable::RegisterNavigableListener(oINavigableListener& listener)
{
	// A listener has one navigable at most; without this step the previous one would keep it in
	// its list and go on notifying it.
	if (oCUINavigable* previous = listener.GetNavigable(); previous != nullptr && previous != this)
		previous->UnregisterNavigableListener(listener);
	if (!m_aListeners.Find(&listener))
		m_aListeners.AddCopy(&listener);
	listener.SetNavigable(*this);
}

void oCUINavigable::UnregisterNavigableListener(oINavigableListener& listener)
{
	listener.ResetNavigable(*this);
	m_aListeners.FindAndRemove(&listener);
}

void oCUINavigable::SetNeighbourNames(oCTStr<char> const& up, oCTStr<char> const& down, oCTStr<char> const& left, oCTStr<char> const& right)
{
	m_sUpName = up;
	m_sDownName = down;
	m_sLeftName = left;
	m_sRightName = right;
}

void oCUINavigable::_ClearLinks()
{
	// Clears outgoing links only; links from other navigables to this one stay.
	for (oCUINavigable*& link : m_apLinks)
		link = nullptr;
}

void oCUINavigable::ConnectToNeigbourFromSettings()
{
	// Clearing comes first so that an empty name, or a missing zone, leaves null instead of an old
	// link.
	_ClearLinks();
	if (m_pZone == nullptr)
		return;
	oIMetaClass const& meta = *oCTRegisterClass<oCUINavigable>::MetaClass();
	// The order must match EDirection, because d indexes both this array and m_apLinks.
	oCTString<char> const* names[DirectionCount] = {&m_sUpName, &m_sDownName, &m_sLeftName, &m_sRightName};
	for (unsigned d = 0; d < DirectionCount; ++d)
		if (!names[d]->IsEmpty())
			m_apLinks[d] = static_cast<oCUINavigable*>(m_pZone->FindChildByIdentifierAndTypeRec(*names[d], meta));
}

oCUINavigable* oCUINavigable::_Walk(EDirection direction, bool needEnabled) const
{
	// A chain of links may loop back (a designer's cycle of hidden entries):
	// the walk stops at itself or after more steps than the zone has
	// navigables, with room for unregistered ones a designer named.
	unsigned budget = (m_pZone != nullptr ? m_pZone->GetNavigables().GetLength() : 0u) + 64u;
	// With down links A to B to C and B hidden, the walk from A returns C. A loop that never comes
	// back to the start is ended by the budget, 67 steps in a zone of 3.
	for (oCUINavigable* n = m_apLinks[direction]; n != nullptr && budget-- > 0; n = n->m_apLinks[direction])
	{
		// Tests the navigable's own visibility; _Navigate checks the ancestors.
		if (n->IsVisible() && (!needEnabled || n->m_bNavEnabled))
			return n;
		if (n == this)
			return nullptr;
	}
	return nullptr;
}

oCUINavigable* oCUINavigable::GetUpNeighbour() const { return _Walk(Up, true); }
oCUINavigable* oCUINavigable::GetDownNeighbour() const { return _Walk(Down, true); }
oCUINavigable* oCUINavigable::GetLeftNeighbour() const { return _Walk(Left, true); }
// In a row A, B, C with B disabled, going right from A yields B, which _Navigate refuses, while
// going left from C skips B and yields A.
oCUINavigable* oCUINavigable::GetRightNeighbour() const { return _Walk(Right, false); }

// --- zone -----------------------------------------------------------------------------------

oCUINavigableZone::oCUINavigableZone() { m_oClientMargin = oCUIMargin(); }

oCUINavigableZone::~oCUINavigableZone() { _ReleaseAll(); }

void oCUINavigableZone::OnDestroying()
{
	// The navigables go with the children: none is selected on the way.
	_ReleaseAll();
	oCUIWindow::OnDestroying();
}

void oCUINavigableZone::_ReleaseAll()
{
	// Emptying the list and the back pointers here means that navigables destroyed later no longer
	// call into this zone. The mouse calls are cleared because they are bound to it. A second run,
	// from the destructor, finds nothing to do.
	m_pCurrent = nullptr;
	for (unsigned i = 0; i < m_aNavigables.GetLength(); ++i)
	{
		oCUINavigable& navigable = *m_aNavigables[i];
		navigable.m_oMouseEnterCall.Clear();
		navigable.m_oClickedCall.Clear();
		navigable.UnregisteredFromNavZone(*this);
	}
	m_aNavigables.Clear();
}

void oCUINavigableZone::RegisterNavigable(oCUINavigable& navigable)
{
	// Leaving the other zone can make that zone select its first remaining entry.
	if (navigable.m_pZone != nullptr && navigable.m_pZone != this)
		navigable.m_pZone->UnregisterNavigable(navigable);
	// Registering twice would leave a second entry behind the first
	// unregistration.
	if (!m_aNavigables.Find(&navigable))
		m_aNavigables.AddCopy(&navigable);
	navigable.m_oMouseEnterCall = oCUIWindow::oTEventHandler(this, &oCUINavigableZone::_OnNavigableMouseEnter);
	navigable.m_oClickedCall = oCUIWindow::oTEventHandler(this, &oCUINavigableZone::_OnNavigableClicked);
	navigable.RegisteredToNavZone(*this);
}

void oCUINavigableZone::UnregisterNavigable(oCUINavigable& navigable)
{
	unsigned index = 0;
	if (!m_aNavigables.Find(&navigable, &index))
		return;
	navigable.m_oMouseEnterCall.Clear();
	navigable.m_oClickedCall.Clear();
	navigable.UnregisteredFromNavZone(*this);
	m_aNavigables.Remove(index);
	// No link of the others may keep pointing at it.
	for (unsigned i = 0; i < m_aNavigables.GetLength(); ++i)
		for (unsigned d = 0; d < oCUINavigable::DirectionCount; ++d)
			if (m_aNavigables[i]->m_apLinks[d] == &navigable)
				m_aNavigables[i]->m_apLinks[d] = nullptr;
	if (m_pCurrent == &navigable)
	{
		// The navigable is already out of the list, so it cannot be chosen again: with A, B, C and
		// A current, B takes over. A is not told that it was deselected, and the selection call
		// does not run.
		m_pCurrent = nullptr;
		SetDefaultSelection(nullptr);
	}
}

bool oCUINavigableZone::HasRegisterNavigable(oCUINavigable const& navigable) const
{
	return m_aNavigables.Find(const_cast<oCUINavigable*>(&navigable));
}

void oCUINavigableZone::SetDefaultSelection(oCUINavigable* navigable)
{
	if (m_aNavigables.IsEmpty())
		return;
	if (navigable == nullptr)
		navigable = m_aNavigables[0];
	// Neither registration nor the enabled flag is checked, so a disabled first entry can become
	// the default.
	m_pCurrent = navigable;
	navigable->SetNavSelected(true);
	if (m_bPressOnSelect)
		navigable->SetNavPressed(true);
}

bool oCUINavigableZone::_SetCurrent(oCUINavigable& navigable)
{
	if (m_pCurrent == &navigable || !navigable.IsNavEnabled())
		return false;
	// m_pCurrent still names the old entry while its listeners hear of the deselection; it changes
	// before the new entry's listeners are called.
	if (oCUINavigable* previous = m_pCurrent)
	{
		previous->SetNavSelected(false);
		if (m_bPressOnSelect)
			previous->SetNavPressed(false);
	}
	m_pCurrent = &navigable;
	navigable.SetNavSelected(true);
	if (m_bPressOnSelect)
		navigable.SetNavPressed(true);
	if (m_oSelectionChangedCall.IsValid())
		m_oSelectionChangedCall.Call(&navigable);
	return true;
}

void oCUINavigableZone::_OnNavigableMouseEnter(oCUIEvent& event)
{
	// The cast holds because this handler is bound only to navigables, which pass themselves in
	// the event.
	if (!m_bPressOnSelect && event.m_pWindow != nullptr)
		_SetCurrent(static_cast<oCUINavigable&>(*event.m_pWindow));
}

void oCUINavigableZone::_OnNavigableClicked(oCUIEvent& event)
{
	if (m_bPressOnSelect && event.m_pWindow != nullptr)
		_SetCurrent(static_cast<oCUINavigable&>(*event.m_pWindow));
}

void oCUINavigableZone::LinkNavigablesFromSettings()
{
	// Names are looked up once, so the windows they refer to must already exist.
	for (unsigned i = 0; i < m_aNavigables.GetLength(); ++i)
		m_aNavigables[i]->ConnectToNeigbourFromSettings();
}

void oCUINavigableZone::LinkNavigablesAsVerticalList() { LinkNavigablesAsGrid(1); }

// One row as long as the list, so no entry gets an up or down link; an empty zone passes 0, which
// the grid ignores.
void oCUINavigableZone::LinkNavigablesAsHorizontalList() { LinkNavigablesAsGrid(m_aNavigables.GetLength()); }

void oCUINavigableZone::LinkNavigablesAsGrid(unsigned columns)
{
	if (m_aNavigables.IsEmpty() || columns == 0)
		return;
	// Cells at the edges get no new link on their open sides and would otherwise keep old ones.
	for (unsigned i = 0; i < m_aNavigables.GetLength(); ++i)
		m_aNavigables[i]->_ClearLinks();
	unsigned column = 0, row = 0;
	for (unsigned j = 0; j < m_aNavigables.GetLength(); ++j)
	{
		// Each entry links back to its left and upper cells and sets their opposite links. With 5
		// entries in 3 columns, entry 4 is at column 1, row 1: its left is 3 and its up is 1.
		oCUINavigable& here = *m_aNavigables[j];
		if (column != 0)
		{
			here.m_apLinks[oCUINavigable::Left] = m_aNavigables[j - 1];
			m_aNavigables[j - 1]->m_apLinks[oCUINavigable::Right] = &here;
		}
		if (row != 0)
		{
			here.m_apLinks[oCUINavigable::Up] = m_aNavigables[j - columns];
			m_aNavigables[j - columns]->m_apLinks[oCUINavigable::Down] = &here;
		}
		if (++column == columns)
		{
			column = 0;
			++row;
		}
	}
}

bool oCUINavigableZone::CanNavigateUp() const { return m_pCurrent != nullptr && m_pCurrent->GetUpNeighbour() != nullptr; }
bool oCUINavigableZone::CanNavigateDown() const { return m_pCurrent != nullptr && m_pCurrent->GetDownNeighbour() != nullptr; }
bool oCUINavigableZone::CanNavigateLeft() const { return m_pCurrent != nullptr && m_pCurrent->GetLeftNeighbour() != nullptr; }
bool oCUINavigableZone::CanNavigateRight() const { return m_pCurrent != nullptr && m_pCurrent->GetRightNeighbour() != nullptr; }

void oCUINavigableZone::_Navigate(oCUINavigable* target)
{
	// The enabled test matters for the right walk, which can return a disabled navigable.
	if (target != nullptr && target->IsNavEnabled() && target->IsVisibleRecursive())
		_SetCurrent(*target);
}

void oCUINavigableZone::NavigateUp()
{
	if (m_pCurrent != nullptr)
		_Navigate(m_pCurrent->GetUpNeighbour());
}
void oCUINavigableZone::NavigateDown()
{
	if (m_pCurrent != nullptr)
		_Navigate(m_pCurrent->GetDownNeighbour());
}
void oCUINavigableZone::NavigateLeft()
{
	if (m_pCurrent != nullptr)
		_Navigate(m_pCurrent->GetLeftNeighbour());
}
void oCUINavigableZone::NavigateRight()
{
	if (m_pCurrent != nullptr)
		_Navigate(m_pCurrent->GetRightNeighbour());
}
