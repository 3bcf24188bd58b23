#pragma once
// oCPhysicUserFlagsMgr: the flags manager of the physics user flags, the
// 32-bit sets (oCFlagSet) that collision components, height maps and
// terrain generators carry for gameplay and copy into their physics
// objects. It adds nothing to the flags-manager base: it is on the list of
// flags managers and writes the sets in the base's stored form.
//
//     oCPhysicUserFlagsMgr* mgr = oCTSingleton<oCPhysicUserFlagsMgr, 0u>::GetSingleton();
//     mgr->SerializeFlags(s, m_oUserFlags, "typeof(_oCTFlagSet)", nullptr);
//
// g_oDefaultPhysicUserFlagsMgr is the one instance, built at static
// initialisation; it is the singleton from then on. Main thread only.

#include "Basis/oFlagsMgr.h"
#include "Kernel/Runtime/oSingleton.h"

class oCPhysicUserFlagsMgr : public oIFlagsMgr, public oCTSingleton<oCPhysicUserFlagsMgr, 0u>
{
public:
	oCPhysicUserFlagsMgr() = default;
	oCPhysicUserFlagsMgr(oCPhysicUserFlagsMgr const&) = delete;
	oCPhysicUserFlagsMgr& operator=(oCPhysicUserFlagsMgr const&) = delete;
	~oCPhysicUserFlagsMgr() override = default;
};

extern oCPhysicUserFlagsMgr g_oDefaultPhysicUserFlagsMgr;
