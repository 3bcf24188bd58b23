#pragma once
// The game scene with a Bullet world and a navigation mesh baked from the
// same boxes (one table): a floor corridor x -10..60, z -4..4 (top y 0)
// between two walls 3 high, an end wall past x 60, a 60 degree slope at
// x 40..44 off the mesh, and a ledge x 9..17, z -3.5..-0.5 with its top at
// y 3, on the mesh but reached by no path. The floor is under every point
// an enemy stands on, its death-pose points too.
//
//     z  5 +====================== wall ======================+
//          |  floor (mesh)     [ledge]          [slope]       | end
//     z -4 +====================== wall ======================+ wall
//          x -10          10..14            40..44         60
//
// Heroes are registered hero controllers placed where the test says;
// enemies have a controller "Brain" with a state component per state
// (named after it; Base keeps "Idle"), hit points, a body "Body" (inert
// unless asked), a path-finding profile "Path" (searching 1 m around its
// ends), a path-check go-to steering "PathCheck", a ghost sphere "Volume"
// of 0.5 and the feedback components "OffMesh", "Bounce", "ThrowOver",
// "FlyTop", "FlyOver", "NoShoes", and the extra components a test adds.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Bullet/oBulletSceneContext.h"
#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "Enemies/K7AggroFixture.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Move/oEntityCpntGoToSteering.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "Physics/oPhysicWorld.h"
#include "Spatial/oTriangleMesh.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"

template <class T>
T* NavNew(char const* name)
{
	T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
	s->SetName(oCTStr<char>(name));
	return s;
}

class K7EnemyNavWorld : public K7AggroFixture
{
protected:
	struct oSBox
	{
		char const* m_szName;
		oCVec3 m_v3Centre, m_v3Half;
		float m_fTiltZ; // [Units: rad] about +Z
		bool m_bWalkable;
	};
	static constexpr float c_fSlope = 1.0471976f; // 60 degrees
	static constexpr oSBox c_aoBoxes[] = {
		{"floor", oCVec3(25.f, -0.5f, 0.f), oCVec3(35.f, 0.5f, 4.f), 0.f, true},
		{"north wall", oCVec3(25.f, 1.5f, 4.5f), oCVec3(36.f, 1.5f, 0.5f), 0.f, false},
		{"south wall", oCVec3(25.f, 1.5f, -4.5f), oCVec3(36.f, 1.5f, 0.5f), 0.f, false},
		{"end wall", oCVec3(60.5f, 1.5f, 0.f), oCVec3(0.5f, 1.5f, 4.f), 0.f, false},
		{"ledge", oCVec3(13.f, 2.5f, -2.f), oCVec3(4.f, 0.5f, 1.5f), 0.f, true},
		{"slope", oCVec3(42.f, 0.f, 2.f), oCVec3(2.f, 0.2f, 1.5f), c_fSlope, false},
	};
	static constexpr oCVec3 c_v3Ledge = oCVec3(12.f, 3.f, -2.f);

	void SetUp() override
	{
		K7AggroFixture::SetUp();
		if (HasFatalFailure())
			return;
		m_pBullet = oNew<oCBulletSceneContext>();
		m_oScene.AddSceneContext(*m_pBullet);
		for (oSBox const& b : c_aoBoxes)
		{
			oIStaticBox* box = m_oScene.GetPhysicWorld()->CreateStaticBox(oCPhysicFilter::All, b.m_v3Half, {});
			oCMatrix4 m = oCMatrix4::Identity;
			oCQuaternion tilt;
			tilt.SetFromAxisAngle(oCVec3(0.f, 0.f, 1.f), b.m_fTiltZ);
			m.SetOrientation(tilt);
			m.SetRow(3, b.m_v3Centre);
			box->SetTransform(m);
			box->Activate(true);
			m_apBoxes.push_back(box);
		}
		ASSERT_TRUE(BakeMesh());
		ASSERT_NE(m_oScene.GetDetourContext(), nullptr);
		m_pNavWorld = &m_oScene.GetDetourContext()->GrabWorld();
		m_pNavWorld->RegisterNavMesh(m_oMesh);
	}
	void TearDown() override
	{
		m_oScene.GetEntityContext()->GrabOwnSpawner().DespawnAll();
		if (m_pNavWorld)
			m_pNavWorld->UnregisterNavMesh(m_oMesh);
		for (auto& tile : m_apTiles)
		{
			if (tile->IsInserted())
				tile->RemoveFromNavMesh(m_oMesh);
			tile->UnlinkTile(m_oMesh);
		}
		for (oIStaticBox* box : m_apBoxes)
			m_oScene.GetPhysicWorld()->DestroyStaticBox(*box);
		if (m_pBullet)
			m_oScene.RemoveSceneContext(*m_pBullet);
		K7AggroFixture::TearDown();
		oDelete(m_pBullet);
	}

	// The walkable boxes' tops, in tiles of 64 cells of 0.3.
	bool BakeMesh()
	{
		for (oSBox const& b : c_aoBoxes)
		{
			if (!b.m_bWalkable)
				continue;
			auto mesh = std::make_unique<oSTriangleMesh>();
			float const y = b.m_v3Centre.m_fY + b.m_v3Half.m_fY;
			float const x0 = b.m_v3Centre.m_fX - b.m_v3Half.m_fX, x1 = b.m_v3Centre.m_fX + b.m_v3Half.m_fX;
			float const z0 = b.m_v3Centre.m_fZ - b.m_v3Half.m_fZ, z1 = b.m_v3Centre.m_fZ + b.m_v3Half.m_fZ;
			mesh->SetVertexCount(4);
			mesh->m_aVertices[0].m_v3Position = oCVec3(x0, y, z0);
			mesh->m_aVertices[1].m_v3Position = oCVec3(x0, y, z1);
			mesh->m_aVertices[2].m_v3Position = oCVec3(x1, y, z1);
			mesh->m_aVertices[3].m_v3Position = oCVec3(x1, y, z0);
			mesh->SetTriangleCount(2);
			mesh->m_aTriangles[0].Set(0, 1, 2);
			mesh->m_aTriangles[1].Set(0, 2, 3);
			m_oOut.AddMesh(*mesh, oCDetourFlagSet::c_uAllFlags, false);
			m_apQuads.push_back(std::move(mesh));
		}
		m_oMesh.GrabConfig().SetTileSize(64);
		m_oMesh.SetLocalBounds(oCBox3{oCVec3(-10.f, -1.f, -5.f), oCVec3(61.f, 4.f, 5.f)});
		if (!m_oMesh.BuildGrid())
			return false;
		m_oMesh.SetEnabled(true);
		bool all = true;
		for (int x = 0; x < m_oMesh.GetTileCountX(); ++x)
			for (int z = 0; z < m_oMesh.GetTileCountZ(); ++z)
			{
				m_apTiles.push_back(std::make_unique<oCDetourMeshTile>());
				oCDetourMeshTile& tile = *m_apTiles.back();
				tile.SetIndex(oCInt2(x, z));
				tile.LinkTile(m_oMesh);
				tile.BuildTile(m_oMesh, oCDetourNavMeshBuildInfo{&m_oOut});
				all = tile.InsertInNavMesh(m_oMesh) && all;
			}
		return all && m_oMesh.IsQueryReady();
	}

	// A registered hero (hero 2 when gorvald) at the position.
	oCEntity* Hero(bool gorvald, oCVec3 const& at)
	{
		oSHeroTarget hero = SpawnHeroTarget(gorvald, at);
		Place(*hero.m_pEntity, at);
		return hero.m_pEntity;
	}

	struct oSNavEnemy
	{
		oCEntity* m_pEntity = nullptr;
		oCK7EntityCpntCrazyEnemyController* m_pBrain = nullptr;
		oCK7EntityCpntPhysic* m_pBody = nullptr;
		oIEntityCpnt* Cpnt(char const* name) const { return m_pEntity->FindFirstEntityCpnt(oCHashId(name), false); }
		bool On(char const* name) const { return Cpnt(name) && Cpnt(name)->IsActivated(); }
	};
	static constexpr char const* c_aszStates[] = {"Surprised", "Alert", "TargetFound", "Aggro", "MoveToAttack", "Attack", "Stun", "Hitted",
		"Iced", "Parrying", "OnFire", "Flying", "Throwed", "Absence", "Dead", "Carried", "Fleeing", "ForcedToMove", "EntitySleep",
		"CinematicMoveTo", "CinematicPlayAnim"};
	static constexpr char const* c_aszFeedback[] = {"OffMesh", "Bounce", "ThrowOver", "FlyTop", "FlyOver", "NoShoes"};
	typedef std::function<void(oCK7EntityCpntCrazyEnemyControllerSettings&)> oTNavTune;

	// An enemy at the position; wave says whether it is a wave enemy.
	oSNavEnemy Enemy(oCVec3 const& at, bool wave = false, oTNavTune const& tune = {}, oSK7PhysicMode::EType mode = oSK7PhysicMode::Inert,
		std::vector<oIEntityCpntSettings*> const& extra = {})
	{
		std::vector<oIEntityCpntSettings*> cpnts, inactive;
		auto* brain = NavNew<oCK7EntityCpntCrazyEnemyControllerSettings>("Brain");
		brain->m_oBaseStateCpnt.SetCpntName(oCTStrLiteral<char>("Idle"));
		oCEntityCpntPicker* const states[] = {&brain->m_oSurprisedStateCpnt, &brain->m_oAlertStateCpnt, &brain->m_oTargetFoundStateCpnt,
			&brain->m_oAggroStateCpnt, &brain->m_oMoveToAttackStateCpnt, &brain->m_oAttackStateCpnt, &brain->m_oStunStateCpnt,
			&brain->m_oHittedStateCpnt, &brain->m_oIcedStateCpnt, &brain->m_oParryingStateCpnt, &brain->m_oOnFireStateCpnt,
			&brain->m_oFlyingStateCpnt, &brain->m_oThrowedStateCpnt, &brain->m_oAbsenceStateCpnt, &brain->m_oDeadStateCpnt,
			&brain->m_oCarriedStateCpnt, &brain->m_oFleeingStateCpnt, &brain->m_oForcedToMoveStateCpnt, &brain->m_oEntitySleepStateCpnt,
			&brain->m_oCinematicMoveToStateCpnt, &brain->m_oCinematicPlayAnimStateCpnt};
		oCEntityCpntPicker* const feedback[] = {&brain->m_oOffNavMeshCpnt, &brain->m_oThrowBounceCpnt, &brain->m_oThrowOverCpnt,
			&brain->m_oFlyReachedTopCpnt, &brain->m_oFlyOverCpnt, &brain->m_oNoShoesSpawner};
		cpnts.push_back(brain);
		auto state = [&](char const* name) {
			auto* s = NavNew<oCEntityCpntStateSettings>(name);
			cpnts.push_back(s);
			inactive.push_back(s);
		};
		state("Idle");
		for (unsigned i = 0; i < std::size(c_aszStates); ++i)
		{
			states[i]->SetCpntName(oCTStr<char>(c_aszStates[i]));
			state(c_aszStates[i]);
		}
		for (unsigned i = 0; i < std::size(c_aszFeedback); ++i)
		{
			feedback[i]->SetCpntName(oCTStr<char>(c_aszFeedback[i]));
			state(c_aszFeedback[i]);
		}
		brain->m_oCollisionVolume.SetCpntName(oCTStrLiteral<char>("Volume"));
		brain->m_oPathCheckGoToSteering.SetCpntName(oCTStrLiteral<char>("PathCheck"));
		brain->m_oIsWaveEnemy.GrabDefaultValue().SetValue(wave);
		if (tune)
			tune(*brain);
		auto* hp = NavNew<oCEntityCpntHitPointSettings>("HP");
		hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(100.f);
		auto* body = NavNew<oCK7EntityCpntPhysicSettings>("Body");
		body->m_eMode = mode;
		auto* path = NavNew<oCEntityCpntPathfindingProfileSettings>("Path");
		path->m_fPolySearchSize = 2.f;
		auto* steering = NavNew<oCEntityCpntGoToSteeringSettings>("PathCheck");
		steering->m_oProfilePicker.SetCpntName(oCTStrLiteral<char>("Path"));
		auto* volume = NavNew<oCEntityCpntCollisionVolumeSettings>("Volume");
		volume->m_oExtent = oCExtentUnion(0.5f);
		volume->m_bGhost = true;
		volume->m_oFilter = oCPhysicFilter(0x0080, 0xFFFF);
		volume->m_oLocator.m_m4Offset.SetRow(3, oCVec3(0.f, 0.6f, 0.f));
		cpnts.insert(cpnts.end(), {hp, body, path, steering, volume});
		cpnts.insert(cpnts.end(), extra.begin(), extra.end());
		oSNavEnemy enemy;
		// Spawned where it stands: its activation takes the place as its last valid position.
		oCEntitySceneContext& context = *m_oScene.GetEntityContext();
		enemy.m_pEntity = context.CreateNewEntity(Template(cpnts, inactive));
		oCEntitySpawnData data;
		data.m_v3Position = at;
		context.GrabOwnSpawner().AddSpawnableObject(*enemy.m_pEntity, data);
		enemy.m_pBrain = Find<oCK7EntityCpntCrazyEnemyController>(*enemy.m_pEntity);
		enemy.m_pBody = Find<oCK7EntityCpntPhysic>(*enemy.m_pEntity);
		if (enemy.m_pBrain)
			enemy.m_pBrain->SetAchievementProgression(&m_oAchievements);
		return enemy;
	}

	void Frames(unsigned count)
	{
		for (unsigned i = 0; i < count; ++i)
			Frame();
	}

	oCBulletSceneContext* m_pBullet = nullptr;
	std::vector<oIStaticBox*> m_apBoxes;
	std::vector<std::unique_ptr<oSTriangleMesh>> m_apQuads;
	oCParamOutDetourTriangleBuilder m_oOut;
	oCDetourNavMeshByTiles m_oMesh;
	std::vector<std::unique_ptr<oCDetourMeshTile>> m_apTiles;
	oCDetourWorld* m_pNavWorld = nullptr;
	oCK7AchievementProgression m_oAchievements;
};
