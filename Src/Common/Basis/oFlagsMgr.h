#pragma once
// Flags managers keep the names and presets of one kind of flag set (physics
// collision groups, game flags, debug-draw switches) and write the stored
// form of a set. Every manager is on one process-wide list from its
// construction to its destruction; at shut-down a hook (priority 1750) tells
// each of them, in list order, to shut down:
//
//     class oCMyFlagsMgr : public oIFlagsMgr { void Shutdown() override; };
//     if (oIFlagsMgr::oCList* all = oIFlagsMgr::GetGlobalList())   // null when none
//         for (oIFlagsMgr* mgr : *all) ...
//
// Managers are built and destroyed on the main thread.

#include "Basis/oFlagSet.h"
#include "Kernel/Containers/oList.h"

class oISerializer;

class oIFlagsMgr : public oCTGlobalListNode<oIFlagsMgr, 0>
{
public:
	static constexpr char const* c_sDebugMarker = "typeof(_oCTBitField)";

	oIFlagsMgr() = default;
	oIFlagsMgr(oIFlagsMgr const&) = default;
	oIFlagsMgr& operator=(oIFlagsMgr const&) = default;
	virtual ~oIFlagsMgr() = default;

	virtual void Shutdown() {}
	// The stored form of a set: 0 (no name), the 32 flags, the debug marker,
	// 0 named "", 0 (no name). The three zeros are written as such and read
	// and dropped. The name and label are not used. False at the first value
	// that fails; a failed read leaves the set unchanged.
	virtual bool SerializeFlags(oISerializer& s, oCFlagSet& set, char const* name, char const* label) const;
};

// The shut-down hook's work: Shutdown on every manager, in list order.
void _oCleanupFlagsMgr(bool start);
