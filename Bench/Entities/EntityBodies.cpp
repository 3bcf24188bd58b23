// Entity bodies pushed out of level collision, beside the same ghosts pushed
// out directly from their Bullet manifolds, in the same process:
//
//   BM_EntityBodies        50 entities, each with a ghost box volume, its
//                          extraction (4 passes) and a detector (1 pass),
//                          sunk 0.2 into a floor, a wall beside a row of
//                          them: one frame of the step and post-update
//                          phases after putting them back where they sank
//   BM_DirectGhostRecovery the same 50 ghosts in the same world, each put
//                          back and pushed out as a kinematic character
//                          controller recovers from penetration: 4 times
//                          dispatch its pairs and move it by the penetrating
//                          points of their manifolds
//
// Run: cmake -DTARN_BENCH=ON ..., then build/.../Bench/BenchEntityBodies.

#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <vector>

#include "BenchStartupHooks.h"
#include "Bullet/oBulletSceneContext.h"
#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameScene.h"
#include "GameEntity/Body/oEntityCpntCollisionVolumeDetector.h"
#include "GameEntity/Body/oEntityCpntCollisionVolumeExtraction.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Reflection/oMetaClass.h"

namespace
{
	constexpr unsigned c_uEntities = 50;
	constexpr uint16_t c_u16Level = 1, c_u16Body = 2;

	class oCBodiesBenchGame : public oIGame
	{
	public:
		oCTStr<char> GetShortName() const override { return oCTStrLiteral<char>("BodiesBench"); }
	};

	// Where entity i sinks: a 10 x 5 grid, 3 apart; the first column
	// against the wall.
	oCVec3 oStart(unsigned i) { return oCVec3(float(i % 10) * 3.f, 0.3f, float(i / 10) * 3.f); }

	// A scene with entities and physics, a floor (top at y 0) and a wall
	// whose face is at x = -0.4.
	struct oSBodiesWorld
	{
		explicit oSBodiesWorld(bool entities)
		{
			oBenchStartupHooks();
			m_oScene._SetGame(m_oGame);
			m_oScene.AddSceneContext(m_oPhysics);
			m_oScene.AddSceneContext(m_oContext);
			oCBulletWorld& world = m_oPhysics.GrabWorld();
			for (auto const& [centre, half] : {std::pair(oCVec3(13.5f, -1.f, 6.f), oCVec3(20.f, 1.f, 12.f)),
					 std::pair(oCVec3(-1.4f, 1.f, 6.f), oCVec3(1.f, 2.f, 12.f))})
			{
				oIStaticBox* box = world.CreateStaticBox(oCPhysicFilter(c_u16Level, 0xFFFF), half, {});
				box->SetPosition(centre);
				box->Activate(true);
				m_apStatic.push_back(box);
			}
			if (!entities)
				return;
			auto* volume = oCTRegisterClass<oCEntityCpntCollisionVolumeSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntCollisionVolumeSettings>();
			volume->SetName(oCTStrLiteral<char>("Body"));
			volume->m_oExtent.SetBox(oCVec3(0.5f, 0.5f, 0.5f));
			volume->m_bGhost = true;
			volume->m_oFilter = oCPhysicFilter(c_u16Body, c_u16Level);
			m_oSettings.AddEntityCpntSettings(*volume);
			auto* push = oCTRegisterClass<oCEntityCpntCollisionVolumeExtractionSettings>::MetaClass()
							 ->CreateObjectPtrT<oCEntityCpntCollisionVolumeExtractionSettings>();
			push->SetName(oCTStrLiteral<char>("Push"));
			m_oSettings.AddEntityCpntSettings(*push);
			auto* detect = oCTRegisterClass<oCEntityCpntCollisionVolumeDetectorSettings>::MetaClass()
							   ->CreateObjectPtrT<oCEntityCpntCollisionVolumeDetectorSettings>();
			detect->SetName(oCTStrLiteral<char>("Detect"));
			m_oSettings.AddEntityCpntSettings(*detect);
			m_oSettings.OnGameRegister();
			for (unsigned i = 0; i < c_uEntities; ++i)
			{
				oCEntity* e = m_oContext.CreateNewEntity(m_oSettings);
				oCEntitySpawnData data;
				m_oContext.GrabOwnSpawner().AddSpawnableObject(*e, data);
				m_apEntities.push_back(e);
			}
		}
		~oSBodiesWorld()
		{
			m_oContext.GrabOwnSpawner().DespawnAll();
			if (m_oSettings.IsRegistered())
				m_oSettings.OnGameUnregister();
			for (oIStaticBox* box : m_apStatic)
				m_oPhysics.GrabWorld().DestroyStaticBox(*box);
			m_oScene.RemoveSceneContext(m_oContext);
			m_oScene.RemoveSceneContext(m_oPhysics);
			m_oScene._ClearGame();
		}

		oCBodiesBenchGame m_oGame;
		oCGameScene m_oScene;
		oCBulletSceneContext m_oPhysics;
		oCEntitySceneContext m_oContext;
		oCEntitySettings m_oSettings;
		std::vector<oIStaticBox*> m_apStatic;
		std::vector<oCEntity*> m_apEntities;
		oSTime m_oTime{0.016f, 0.f};
	};

	void BM_EntityBodies(benchmark::State& state)
	{
		oSBodiesWorld world(true);
		float risen = 0.f;
		for (auto _ : state)
		{
			for (unsigned i = 0; i < c_uEntities; ++i)
				world.m_apEntities[i]->SetPosition(oStart(i));
			world.m_oContext.RunStepUpdate(world.m_oTime);
			world.m_oContext.RunPostUpdate(world.m_oTime);
			risen = world.m_apEntities[1]->GetPosition().m_fY - 0.3f;
		}
		state.counters["Risen"] = risen;
		state.SetItemsProcessed(int64_t(state.iterations()) * c_uEntities);
	}
	BENCHMARK(BM_EntityBodies)->Unit(benchmark::kMicrosecond);

	void BM_DirectGhostRecovery(benchmark::State& state)
	{
		oSBodiesWorld world(false);
		oCBulletWorld& bullet = world.m_oPhysics.GrabWorld();
		btDiscreteDynamicsWorld& dynamics = bullet.GetDynamicsWorld();
		std::vector<oIRigidObject*> ghosts;
		for (unsigned i = 0; i < c_uEntities; ++i)
		{
			oIRigidObject* ghost = bullet.CreateGhostBox(oCPhysicFilter(c_u16Body, c_u16Level), oCVec3(0.5f, 0.5f, 0.5f), {});
			ghost->SetPosition(oStart(i));
			ghost->Activate(true);
			ghosts.push_back(ghost);
		}
		btManifoldArray manifolds;
		float risen = 0.f;
		for (auto _ : state)
		{
			for (unsigned i = 0; i < c_uEntities; ++i)
			{
				ghosts[i]->SetPosition(oStart(i));
				auto* ghost = static_cast<btPairCachingGhostObject*>(static_cast<btCollisionObject*>(ghosts[i]->_GetApiCollisionObject()));
				btVector3 position = ghost->getWorldTransform().getOrigin();
				for (int pass = 0; pass < 4; ++pass)
				{
					dynamics.getDispatcher()->dispatchAllCollisionPairs(ghost->getOverlappingPairCache(), dynamics.getDispatchInfo(),
						dynamics.getDispatcher());
					bool penetrating = false;
					btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
					for (int p = 0; p < pairs.size(); ++p)
					{
						manifolds.resize(0);
						if (pairs[p].m_algorithm)
							pairs[p].m_algorithm->getAllContactManifolds(manifolds);
						for (int m = 0; m < manifolds.size(); ++m)
						{
							btPersistentManifold const& manifold = *manifolds[m];
							btScalar const sign = manifold.getBody0() == ghost ? btScalar(-1) : btScalar(1);
							for (int c = 0; c < manifold.getNumContacts(); ++c)
							{
								btManifoldPoint const& point = manifold.getContactPoint(c);
								if (point.getDistance() < 0)
								{
									position += point.m_normalWorldOnB * sign * point.getDistance() * btScalar(0.2);
									penetrating = true;
								}
							}
						}
					}
					ghosts[i]->SetPosition(oCVec3(float(position.x()), float(position.y()), float(position.z())));
					if (!penetrating)
						break;
				}
			}
			risen = float(static_cast<btCollisionObject*>(ghosts[1]->_GetApiCollisionObject())->getWorldTransform().getOrigin().y()) - 0.3f;
		}
		for (oIRigidObject* ghost : ghosts)
			bullet.DestroyGhostObject(*ghost);
		state.counters["Risen"] = risen;
		state.SetItemsProcessed(int64_t(state.iterations()) * c_uEntities);
	}
	BENCHMARK(BM_DirectGhostRecovery)->Unit(benchmark::kMicrosecond);
} // namespace
