#pragma once
// What the physics benchmarks share: the start-up hooks run once (class
// registry, physics flags), and a raw Bullet dynamics world built the way
// oCBulletWorld builds its own, with the game's stepping switches.

#include "Kernel/Runtime/oGlobalFunction.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

inline void BenchStartRegistry()
{
	static bool s_bStarted = false;
	if (!s_bStarted)
	{
		s_bStarted = true;
		oCGlobalFunction::Sort();
		oCGlobalFunction::InvokeAll(true, 0, 9999);
	}
}

// Configuration, dispatcher, ghost pair callback, broadphase, solver and
// world, in that order; no forced bounding-box update.
struct BenchRawBulletWorld
{
	BenchRawBulletWorld()
		: m_oConfig(btDefaultCollisionConstructionInfo()), m_oDispatcher(&m_oConfig), m_oWorld(&m_oDispatcher, &m_oBroadphase, &m_oSolver, &m_oConfig)
	{
		m_oBroadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&m_oGhostCallback);
		m_oWorld.setForceUpdateAllAabbs(false);
	}
	BenchRawBulletWorld(BenchRawBulletWorld const&) = delete;

	btDefaultCollisionConfiguration m_oConfig;
	btCollisionDispatcher m_oDispatcher;
	btGhostPairCallback m_oGhostCallback;
	btDbvtBroadphase m_oBroadphase;
	btSequentialImpulseConstraintSolver m_oSolver;
	btDiscreteDynamicsWorld m_oWorld;
};
