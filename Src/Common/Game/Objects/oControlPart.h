#pragma once
// The objects that want to control one thing, highest priority first, so
// that the one on top can be asked for:
//
//     oCControlPart control;
//     control.RegisterController(cutscene, 7);
//     control.RegisterController(player, 5);
//     if (control.IsTopController(player)) ...  // false while the cutscene holds it
//     control.UnregisterController(cutscene);    // now the player is on top
//
// Among equal priorities the earlier registration stays in front. The same
// controller may be registered more than once; each unregistration takes
// out its first entry. Controllers are not owned. Main thread only.

#include "Kernel/Containers/oVector.h"

#include <cstdint>

class oISerializable;

class oCControlPart
{
public:
	struct oCEntry
	{
		oISerializable* m_pController = nullptr; // not owned
		uint32_t m_uPriority = 0;
	};

	oCControlPart() = default;
	oCControlPart(oCControlPart const&) = delete;
	oCControlPart& operator=(oCControlPart const&) = delete;
	// Empties the list; the controllers are not touched.
	~oCControlPart() { m_aEntries.Clear(); }

	// Inserts before the first entry of lower priority (at the end when there
	// is none); the reference to the new entry's priority lasts until the
	// list changes.
	uint32_t& RegisterController(oISerializable& controller, uint32_t priority);
	// Removes the first entry of the controller; nothing when there is none.
	void UnregisterController(oISerializable& controller);
	// The first entry of the controller, or null.
	oCEntry const* FindController(oISerializable& controller) const;
	// False for an empty list.
	bool IsTopController(oISerializable& controller) const;

	oCTVector<oCEntry> const& GetEntries() const { return m_aEntries; }

private:
	oCTVector<oCEntry> m_aEntries;
};
