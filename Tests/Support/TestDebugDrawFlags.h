#pragma once
// A debug-draw flag registry of the test's own, current while it lives; the
// registry that was current before is current again when it goes.

#include "Basis/oDebugDrawFlagsMgr.h"

class oCTestDebugDrawFlags
{
public:
	oCTestDebugDrawFlags() : m_pSaved(*oCDebugDrawFlagsMgr::_GrabPointer()), m_pOwn(new oCDebugDrawFlagsMgr) {}
	oCTestDebugDrawFlags(oCTestDebugDrawFlags const&) = delete;
	oCTestDebugDrawFlags& operator=(oCTestDebugDrawFlags const&) = delete;
	~oCTestDebugDrawFlags()
	{
		delete m_pOwn;
		*oCDebugDrawFlagsMgr::_GrabPointer() = m_pSaved;
	}

	oCDebugDrawFlagsMgr* Get() const { return m_pOwn; }

private:
	oCDebugDrawFlagsMgr* const m_pSaved;
	oCDebugDrawFlagsMgr* const m_pOwn;
};
