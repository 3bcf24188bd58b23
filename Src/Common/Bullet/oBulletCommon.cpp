/*
 * Moves transforms between engine matrices and Bullet, and holds the flags manager shared by the
 * Bullet code. The two matrix conversions undo each other for a matrix whose fourth column is (0,
 * 0, 0, 1). The static hooks at the end hand the setup and cleanup functions to the startup
 * system, each with its priority and name.
 */
#include "Bullet/oBulletCommon.h"

#include <LinearMath/btQuickprof.h>

#include <cmath>
#include <cstdio>

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Physics/oPhysicFilter.h"

bool oBtIsFinite(oCVec3 const& v)
{
	return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ);
}

btTransform oBtTransform(oCMatrix4 const& m)
{
	// btMatrix3x3 takes its elements row by row, so listing m column by column transposes it: m(0,
	// 1) lands in basis[1][0]. The fourth column of m is not read.
	btMatrix3x3 const basis(m(0, 0), m(1, 0), m(2, 0), m(0, 1), m(1, 1), m(2, 1), m(0, 2), m(1, 2), m(2, 2));
	return btTransform(basis, btVector3(m(3, 0), m(3, 1), m(3, 2)));
}

void oBtGetMatrix(btTransform const& t, oCMatrix4& m)
{
	btMatrix3x3 const& b = t.getBasis();
	btVector3 const& o = t.getOrigin();
	for (int r = 0; r < 3; ++r)
	{
		for (int c = 0; c < 3; ++c)
			m(r, c) = b[c][r];
		m(r, 3) = 0.f;
		m(3, r) = o[r];
	}
	m(3, 3) = 1.f;
}

void oBtSetTransform(btCollisionObject& object, oCMatrix4 const& m)
{
	object.setWorldTransform(oBtTransform(m));
}

void oBtSetTransformOrigin(btCollisionObject& object, oCVec3 const& origin)
{
	object.getWorldTransform().setOrigin(oBtVector(origin));
}

static oCPhysicFlagsMgr g_oDefaultBulletFlagsMgr;

oCPhysicFlagsMgr& oBtGetDefaultFlagsMgr()
{
	return g_oDefaultBulletFlagsMgr;
}

void _oInitTermDefaultBulletFlagsMgr(bool)
{
	g_oDefaultBulletFlagsMgr.SetFlagLabel(0, oCTStr<char>("Static"));
	g_oDefaultBulletFlagsMgr.SetFlagLabel(1, oCTStr<char>("Dynamic"));
	char label[16];
	for (unsigned i = 2; i < oCPhysicFlagsMgr::c_uFlagCount; ++i)
	{
		// snprintf returns the length without the terminator, which is the length the label needs:
		// i = 2 gives "Custom 2" and n = 8.
		int const n = std::snprintf(label, sizeof(label), "Custom %u", i);
		g_oDefaultBulletFlagsMgr.SetFlagLabel(i, oCTStr<char>(label, uint32_t(n)));
	}
}

void _oBulletCleanProfiler(bool start)
{
#ifndef BT_NO_PROFILE
	// Only the call with start false frees the profiler's memory.
	if (!start)
		CProfileManager::CleanupMemory();
#else
	(void)start; // Debian's library is built without the profiler: nothing held
#endif
}

void _oInitTermBulletFuncs(bool) {}

static oCGlobalFunction s_oBulletFlagsHook(&_oInitTermDefaultBulletFlagsMgr, oStartup::c_uPhysicsFlags, "_oInitTermDefaultBulletFlagsMgr");
static oCGlobalFunction s_oBulletProfilerHook(&_oBulletCleanProfiler, oStartup::c_uServices, "_oBulletCleanProfiler");
static oCGlobalFunction s_oBulletFuncsHook(&_oInitTermBulletFuncs, oStartup::c_uLibraries, "_oInitTermBulletFuncs");
