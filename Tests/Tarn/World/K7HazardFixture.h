#pragma once
// The game scene over a Bullet world for the hazards (geysers, wind): a
// ghost volume on a hazard's entity and characters its contacts find.
//
//     oCEntity* e = Spawn(Template({hazard, Ghost("Column", oCVec3(1, 3, 1))}));
//     oCEntity* hero = Character(oCVec3(0, 1, 0), true);  // hero 1, registered
//
// Characters carry a kinematic body, their physic and hero controller off,
// so only the hazard moves them.

#include "../K7GameSceneFixture.h"
#include "../Heroes/HeroTestObjects.h"

#include <vector>

#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "Kernel/Containers/oAlloc.h"
#include "GameEntity/Body/oEntityCpntPhysicVolume.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"

class K7HazardFixture : public K7GameSceneFixture
{
protected:
	void SetUp() override
	{
		K7GameSceneFixture::SetUp();
		if (HasFatalFailure())
			return;
		m_oScene.GameStart();
		// Far below: only there for the scene's Bullet world.
		m_oBoxes.Add(m_oScene, oCVec3(0.f, -100.f, 0.f), oCVec3(1.f, 1.f, 1.f));
	}
	void TearDown() override
	{
		m_oBoxes.Clear(m_oScene);
		K7GameSceneFixture::TearDown();
	}
	static oCEntityCpntCollisionVolumeSettings* Ghost(char const* name, oCVec3 const& half)
	{
		auto* ghost = oHeroTestNew<oCEntityCpntCollisionVolumeSettings>(name);
		ghost->m_oExtent.SetBox(half);
		ghost->m_bGhost = true;
		ghost->m_oFilter = oCPhysicFilter::All;
		return ghost;
	}
	// partner: a hero driven by the partner machine.
	oCEntity* Character(oCVec3 const& at, bool hero, bool gorvald = false, bool partner = false)
	{
		auto* body = oHeroTestNew<oCEntityCpntCollisionVolumeSettings>("Body");
		body->m_oExtent.SetBox(oCVec3(0.3f, 0.9f, 0.3f));
		body->m_bKinematic = true;
		body->m_oFilter = oCPhysicFilter::All;
		auto* physic = oHeroTestNew<oCK7EntityCpntPhysicSettings>("Physic");
		std::vector<oIEntityCpntSettings*> cpnts{body, physic};
		std::vector<oIEntityCpntSettings*> off{physic};
		if (hero)
		{
			auto* controller = oHeroTestNew<oCK7EntityCpntHeroControllerSettings>("Hero");
			controller->m_bIsGorvald = gorvald;
			cpnts.push_back(controller);
			off.push_back(controller);
		}
		oCEntity* entity = Spawn(Template(cpnts, off));
		if (auto* controller = Find<oCK7EntityCpntHeroController>(*entity))
		{
			gorvald ? m_oScene.RegisterHeroGorvald(*entity, *controller) : m_oScene.RegisterHeroBrannic(*entity, *controller);
			if (partner)
				controller->InitializeAIStateMachine(m_oTime);
		}
		entity->Teleport(at, oCQuaternion::Identity); // after the registration, which places the hero
		return entity;
	}
	// A crate: a dynamic box of 2 kg.
	oCEntityCpntPhysicVolume* Crate(oCVec3 const& at)
	{
		auto* volume = oHeroTestNew<oCEntityCpntPhysicVolumeSettings>("Crate");
		volume->m_oExtent.SetBox(oCVec3(0.25f, 0.25f, 0.25f));
		volume->m_fMass = 2.f;
		volume->m_oFilter = oCPhysicFilter::All;
		oCEntity* entity = Spawn(Template({volume}));
		entity->Teleport(at, oCQuaternion::Identity);
		auto* crate = Find<oCEntityCpntPhysicVolume>(*entity);
		oIEntityCpnt::SafeDeactivate(crate);
		oIEntityCpnt::SafeActivate(crate); // the body at the new pose
		return crate;
	}
	// Spawned where it is linked (so a place taken at link is this one).
	oCEntity* SpawnAt(oCEntitySettings& settings, oCVec3 const& at)
	{
		oCEntitySceneContext& context = *m_oScene.GetEntityContext();
		oCEntity* entity = context.CreateNewEntity(settings);
		oCEntitySpawnData data;
		data.m_v3Position = at;
		context.GrabOwnSpawner().AddSpawnableObject(*entity, data);
		return entity;
	}
	// A registered hero's entity leaves the scene.
	void Remove(oCEntity& entity)
	{
		if (auto* controller = Find<oCK7EntityCpntHeroController>(entity))
			controller->IsGorvald() ? m_oScene.UnregisterHeroGorvald(entity) : m_oScene.UnregisterHeroBrannic(entity);
		entity.Despawn(true);
	}
	void Frames(int n, float dt)
	{
		for (int i = 0; i < n; ++i)
			Frame(dt);
	}
	// Bytes allocated by n pre-updates of the component, frames of dt.
	static uint64_t AllocatedByPreUpdates(oIEntityCpnt& cpnt, int n, float dt)
	{
		oSTime time;
		time.m_fDelta = dt;
		uint64_t const before = oCBasicAllocator::GetTotalAlloc();
		for (int i = 0; i < n; ++i)
			cpnt.PreUpdate(time);
		return oCBasicAllocator::GetTotalAlloc() - before;
	}

	oCHeroTestBoxes m_oBoxes;
};
