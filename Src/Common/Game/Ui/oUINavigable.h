#pragma once
// Menus driven by a pad or the keyboard as well as by the mouse. A navigable
// zone (oCUINavigableZone) keeps one of its navigables (oCUINavigable) as the
// current selection and moves it along the navigables' four neighbour links
// when menu code asks; it knows nothing of keys. A navigable draws nothing:
// it surrounds the widgets of one menu entry, and those that react to the
// selection listen to it (oINavigableListener).
//
//     zone->LinkNavigablesAsVerticalList();   // after the navigables registered
//     zone->SetDefaultSelection(nullptr);     // the first one
//     // each frame:
//     if (down.IsStruck() && zone->CanNavigateDown())
//         zone->NavigateDown();
//     if (validate.IsStruck() && !zone->m_bPressOnSelect)
//         if (oCUINavigable* current = zone->GetCurrent())
//             current->SetNavPressed(true);
//
// A neighbour walk skips hidden and disabled navigables (the right walk only
// hidden ones, so a visible disabled right neighbour blocks the move); there
// is no wrap-around. Links are one-way. Registering is idempotent, and a
// navigable or listener that is destroyed leaves its zone or navigable
// first, so no plain pointer outlives its target. Main thread only.

#include "Kernel/Containers/oVector.h"
#include "Ui/oUIWindow.h"

class oCUINavigable;
class oCUINavigableZone;

class oINavigableListener
{
public:
	oINavigableListener() = default;
	oINavigableListener(oINavigableListener const&) = delete;
	oINavigableListener& operator=(oINavigableListener const&) = delete;
	// Leaves the navigable it listens to.
	virtual ~oINavigableListener();

	// The navigable became, or stopped being, the zone's current selection.
	virtual void SetNavSelected(bool) {}
	// The navigable was enabled or disabled.
	virtual void SetNavEnabled(bool) {}
	// The navigable was validated or released.
	virtual void SetNavPressed(bool) {}

	void SetNavigable(oCUINavigable& navigable) { m_pNavigable = &navigable; }
	// Clears the navigable when it is that one.
	void ResetNavigable(oCUINavigable& navigable);
	oCUINavigable* GetNavigable() const { return m_pNavigable; }

private:
	oCUINavigable* m_pNavigable = nullptr;
};

class oCUINavigable : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUINavigable, oCUIWindow, 256136032)
	friend class oCUINavigableZone;

public:
	oCUINavigable();
	// Leaves the zone and lets go of the listeners.
	~oCUINavigable() override;

	// The base's handling; then the mouse-enter call when the mouse was not
	// over the window before, and the clicked call when the left button went
	// down this update.
	void OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status) override;
	// Leaves the zone before the children go.
	void OnDestroying() override;
	void Draw(oCUiDrawer&) override {}

	// Shows the selected look and hides the normal one (the other way round
	// when b is false), then tells the listeners in order.
	virtual void SetNavSelected(bool b);
	// A change of the flag swaps the normal and disabled looks and tells the
	// listeners; the same value does nothing.
	virtual void SetNavEnabled(bool b);
	// Tells the listeners; the navigable keeps no pressed state.
	virtual void SetNavPressed(bool b);

	bool IsNavEnabled() const { return m_bNavEnabled; }
	oCUINavigableZone* GetZone() const { return m_pZone; }
	bool IsCurrentNavigable() const;
	void UnregisterFromNavZone();
	// The zone's side of registration.
	void RegisteredToNavZone(oCUINavigableZone& zone) { m_pZone = &zone; }
	void UnregisteredFromNavZone(oCUINavigableZone& zone);

	// Appends the listener (once) and makes this its navigable.
	void RegisterNavigableListener(oINavigableListener& listener);
	// Clears the listener's navigable and removes it; an unknown listener
	// leaves the list as it is.
	void UnregisterNavigableListener(oINavigableListener& listener);
	oCTVector<oINavigableListener*> const& GetListeners() const { return m_aListeners; }

	// Names (element identifiers) resolved at the next
	// ConnectToNeigbourFromSettings.
	void SetNeighbourNames(oCTStr<char> const& up, oCTStr<char> const& down, oCTStr<char> const& left, oCTStr<char> const& right);
	void SetUpNeighbourName(oCTStr<char> const& name) { m_sUpName = name; }
	void SetDownNeighbourName(oCTStr<char> const& name) { m_sDownName = name; }
	void SetLeftNeighbourName(oCTStr<char> const& name) { m_sLeftName = name; }
	void SetRightNeighbourName(oCTStr<char> const& name) { m_sRightName = name; }
	oCTString<char> const& GetUpNeighbourName() const { return m_sUpName; }
	oCTString<char> const& GetDownNeighbourName() const { return m_sDownName; }
	oCTString<char> const& GetLeftNeighbourName() const { return m_sLeftName; }
	oCTString<char> const& GetRightNeighbourName() const { return m_sRightName; }
	// Clears the four links, then, in a zone, links each non-empty name to
	// the first navigable of that identifier below the zone (null when none).
	void ConnectToNeigbourFromSettings();

	// The first navigable along the links in that direction that is visible
	// itself and nav-enabled (visible only, to the right); null at the end.
	oCUINavigable* GetUpNeighbour() const;
	oCUINavigable* GetDownNeighbour() const;
	oCUINavigable* GetLeftNeighbour() const;
	oCUINavigable* GetRightNeighbour() const;

	// The raw links (null: none).
	enum EDirection : unsigned
	{
		Up,
		Down,
		Left,
		Right,
		DirectionCount
	};
	oCUINavigable* GetLink(EDirection direction) const { return m_apLinks[direction]; }
	void SetLink(EDirection direction, oCUINavigable* navigable) { m_apLinks[direction] = navigable; }

	// Optional looks the navigable shows and hides; not owned.
	oCUIWindow* m_pNormalLook = nullptr;
	oCUIWindow* m_pDisabledLook = nullptr;
	oCUIWindow* m_pSelectedLook = nullptr;

private:
	oCUINavigable* _Walk(EDirection direction, bool needEnabled) const;
	void _ClearLinks();

	bool m_bNavEnabled = true;
	oCUINavigableZone* m_pZone = nullptr;
	oCTVector<oINavigableListener*> m_aListeners;
	oCUINavigable* m_apLinks[DirectionCount] = {};
	oCTString<char> m_sUpName, m_sDownName, m_sLeftName, m_sRightName;
	oTEventHandler m_oMouseEnterCall;
	oTEventHandler m_oClickedCall;
};

class oCUINavigableZone : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUINavigableZone, oCUIWindow, 257004346)
public:
	typedef oCTCall1<oCUINavigable*> oTSelectionCall;

	oCUINavigableZone();
	// Lets go of its navigables.
	~oCUINavigableZone() override;
	// Lets go of its navigables before the children go.
	void OnDestroying() override;
	void Draw(oCUiDrawer&) override {}

	// Appends the navigable once (again: nothing), binds its mouse calls to
	// the zone and tells it. A navigable of another zone leaves that one.
	void RegisterNavigable(oCUINavigable& navigable);
	// Unbinds and forgets the navigable and every link to it from the
	// others; when it was current, the first remaining one becomes current
	// (SetDefaultSelection(null)), none when none remains.
	void UnregisterNavigable(oCUINavigable& navigable);
	bool HasRegisterNavigable(oCUINavigable const& navigable) const;
	oCTVector<oCUINavigable*> const& GetNavigables() const { return m_aNavigables; }
	oCUINavigable* GetCurrent() const { return m_pCurrent; }

	// The initial selection of a freshly built zone: the navigable (the
	// first registered one for null) becomes current and selected; the
	// previous one is not deselected and the selection call is not made.
	// Nothing in an empty zone.
	void SetDefaultSelection(oCUINavigable* navigable);

	void LinkNavigablesFromSettings();
	void LinkNavigablesAsVerticalList();
	void LinkNavigablesAsHorizontalList();
	// Row by row in registration order; a shorter last row leaves the cells
	// above its missing ones without a down link. 0 columns: nothing.
	void LinkNavigablesAsGrid(unsigned columns);

	bool CanNavigateUp() const;
	bool CanNavigateDown() const;
	bool CanNavigateLeft() const;
	bool CanNavigateRight() const;
	// The walk's navigable becomes current when it is nav-enabled and
	// visible with all its ancestors; otherwise nothing happens.
	void NavigateUp();
	void NavigateDown();
	void NavigateLeft();
	void NavigateRight();

	// Makes the navigable current: false when it already is or is disabled.
	// The previous one is deselected (and released with press-on-select),
	// the new one selected (and pressed), then the selection call runs.
	bool _SetCurrent(oCUINavigable& navigable);
	void _OnNavigableMouseEnter(oCUIEvent& event);
	void _OnNavigableClicked(oCUIEvent& event);

	// Receives the new current navigable; empty at construction.
	oTSelectionCall m_oSelectionChangedCall;
	// Entries act as soon as they are selected: selecting presses, leaving
	// releases, and the mouse selects by clicking instead of hovering.
	bool m_bPressOnSelect = false;

private:
	void _Navigate(oCUINavigable* target);
	void _ReleaseAll();

	oCUINavigable* m_pCurrent = nullptr;
	oCTVector<oCUINavigable*> m_aNavigables;
};
