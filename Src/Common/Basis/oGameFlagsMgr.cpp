/*
 * Provides the default game flags manager and the stored form of an object's flags. The default
 * takes the current slot only when it is free.
 */
#include "Basis/oGameFlagsMgr.h"

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Serialization/oSerializer.h"

oCGameFlagsMgr::oCGameFlagsMgr() {}

oCGameFlagsMgr::oCGameFlagsMgr(oSDefaultTag)
{
	if (!GetCurrent())
		SetAsSingleFlagsMgr();
}

oCGameFlagsMgr::~oCGameFlagsMgr()
{
	// Clears the slot only if this manager still holds it, so destroying a replaced one does not
	// unset its successor.
	if (GetCurrent() == this)
		*_GrabPointer() = nullptr;
}

bool oCGameFlagsMgr::SerializeFlags(oISerializer& s, oIGameObject const& object, unsigned int& flags) const
{
	unsigned version = 0;
	if (!s.Serialize(version, "FlagsMgrVersion"))
		return false;
	// Reading into a copy keeps flags unchanged on failure.
	unsigned value = flags;
	if (!s.Serialize(value, "Flags"))
		return false;
	flags = value;
	return true;
}

oCGameFlagsMgr& oCGameFlagsMgr::GetDefault()
{
	static oCGameFlagsMgr s_oDefault{oSDefaultTag{}};
	return s_oDefault;
}

// The default manager is built during static initialisation, before any game
// can install its own.
[[maybe_unused]] static oCGameFlagsMgr& s_oDefaultGameFlagsMgr = oCGameFlagsMgr::GetDefault();
static oCGlobalFunction s_oGameFlagsMgrHook(&oNullGlobalFunction, oStartup::c_uFlagManagers, "oCGameFlagsMgr");
