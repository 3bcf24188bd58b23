#pragma once
// What the physics benchmarks share: the start-up hooks run once (class
// registry, physics flags), a raw Bullet dynamics world built the way
// oCBulletWorld builds its own, with the game's stepping switches, and a
// floor of 10,000 triangles with its data as Bullet indexes it.

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Spatial/oTriangleMesh.h"

#include <cmath>
#include <vector>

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

// 100 x 50 quads of 0.8 m, two triangles each, gently rolling.
inline oSTriangleMesh const& BenchFloor()
{
	static oSTriangleMesh s_oMesh;
	if (s_oMesh.GetNbTriangles() == 0)
		for (int z = 0; z < 50; ++z)
			for (int x = 0; x < 100; ++x)
			{
				auto p = [](int i, int k) {
					float const fx = float(i) * 0.8f - 40.f, fz = float(k) * 0.8f - 20.f;
					return oCVec3(fx, 0.2f * std::sin(fx * 0.3f) * std::cos(fz * 0.3f), fz);
				};
				s_oMesh.AddTriangleAndVertices(p(x, z), p(x, z + 1), p(x + 1, z));
				s_oMesh.AddTriangleAndVertices(p(x + 1, z), p(x, z + 1), p(x + 1, z + 1));
			}
	return s_oMesh;
}

// The floor's vertices and indices as Bullet indexes them (stride 12 both).
struct BenchFloorArrays
{
	BenchFloorArrays()
	{
		oSTriangleMesh const& mesh = BenchFloor();
		for (unsigned i = 0; i < mesh.GetNbVertices(); ++i)
			for (float v : {mesh.m_aVertices[i].m_v3Position.m_fX, mesh.m_aVertices[i].m_v3Position.m_fY, mesh.m_aVertices[i].m_v3Position.m_fZ})
				m_aVertices.push_back(v);
		for (unsigned i = 0; i < mesh.GetNbTriangles(); ++i)
			for (int k = 0; k < 3; ++k)
				m_aIndices.push_back(int(mesh.m_aTriangles[i].m_auIndex[k]));
	}
	std::vector<float> m_aVertices;
	std::vector<int> m_aIndices;
};
