#pragma once
// Small Bullet worlds typed in the tests for the character components: a
// scene with a physics and an entity context, static boxes carrying the
// game's presets and user flags (planes, kerbs, walls, ledges, slopes), and a
// capsule character (radius 0.3, 1.8 tall, its origin at its feet) stepped
// at 1/60 s, and a spy on a component's value signal. The benchmarks step
// the same worlds: no test framework here.

#include <memory>
#include <vector>

#include "Bullet/oBulletSceneContext.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oAssert.h"
#include "Math/Vectors/oMatrix.h"
#include "Physics/oPhysicWorld.h"
#include "Support/SceneRunner.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

namespace oCharacterTest
{
	inline constexpr float c_fDt = 1.f / 60.f;
	inline constexpr float c_fRadius = 0.3f;
	inline constexpr float c_fCapHeight = 1.2f; // between the cap centres
	// The game's presets the tests use: "Ground", "Hero K7-Physic", "Hero dodge".
	inline oCPhysicFilter const c_oGround(uint16_t((1u << 0) | (1u << 10) | (1u << 12)), uint16_t((1u << 3) | (1u << 4) | (1u << 5)));
	inline oCPhysicFilter const c_oHeroPhysic(uint16_t(1u << 4), uint16_t((1u << 0) | (1u << 1) | (1u << 13)));
	inline oCPhysicFilter const c_oHeroDodge(uint16_t(1u << 4), uint16_t((1u << 0) | (1u << 1) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 13)));
} // namespace oCharacterTest

// The last value a component published on a signal, and how many it did,
// while the spy lives.
struct oSCharacterSpy
{
	oSCharacterSpy(oIEntityCpnt& cpnt, int id) : m_pSignal(cpnt.GrabValueSignal(id)) { m_pSignal->Add(this, &oSCharacterSpy::On); }
	~oSCharacterSpy() { m_pSignal->Remove(this, &oSCharacterSpy::On); }
	oSCharacterSpy(oSCharacterSpy const&) = delete;
	oSCharacterSpy& operator=(oSCharacterSpy const&) = delete;
	void On(oCEntityValueUnion const& v)
	{
		m_oValue = v;
		++m_uCount;
	}
	oTEntityValueSignal* m_pSignal;
	oCEntityValueUnion m_oValue;
	unsigned m_uCount = 0;
};

class oCCharacterWorld
{
public:
	oCCharacterWorld()
	{
		m_oRun.GrabScene().AddSceneContext(m_oPhysics);
		m_oRun.GrabScene().AddSceneContext(m_oEntities);
	}
	~oCCharacterWorld()
	{
		m_oEntities.GrabOwnSpawner().DespawnAll();
		for (auto& t : m_aoTemplates)
			if (t->IsRegistered())
				t->OnGameUnregister();
		for (oIStaticBox* box : m_apBoxes)
			World().DestroyStaticBox(*box);
		m_oRun.GrabScene().RemoveSceneContext(m_oEntities);
		m_oRun.GrabScene().RemoveSceneContext(m_oPhysics);
	}
	oCCharacterWorld(oCCharacterWorld const&) = delete;
	oCCharacterWorld& operator=(oCCharacterWorld const&) = delete;

	oCBulletWorld& World() { return m_oPhysics.GrabWorld(); }
	oCGameScene& Scene() { return m_oRun.GrabScene(); }

	// A ground box whose top face is at top (rotated about X by angle, radians,
	// about its top centre), carrying the user flags.
	oIStaticBox& Box(oCVec3 const& centre, oCVec3 const& half, uint32_t userFlags = 0, float angleX = 0.f,
		oCPhysicFilter const& filter = oCharacterTest::c_oGround)
	{
		oIStaticBox* box = World().CreateStaticBox(filter, half, {});
		oCMatrix4 m = oCMatrix4::Identity;
		m.SetRotation(oCVec3(angleX, 0.f, 0.f));
		m.SetRow(3, centre);
		box->SetTransform(m);
		box->m_oSurfaceFlags.SetValue(userFlags);
		box->Activate(true);
		m_apBoxes.push_back(box);
		return *box;
	}
	// A plane: a large box whose top is at y.
	oIStaticBox& Plane(float y = 0.f, uint32_t userFlags = 0) { return Box(oCVec3(0.f, y - 1.f, 0.f), oCVec3(50.f, 1.f, 50.f), userFlags); }

	// The physics settings of a character (mode, filter "Hero K7-Physic"),
	// with a capsule volume ("Hero dodge") when asked.
	oCK7EntityCpntPhysicSettings& Character(uint32_t mode, bool volume = true)
	{
		m_aoTemplates.push_back(std::make_unique<oCEntitySettings>());
		oCEntitySettings& t = *m_aoTemplates.back();
		if (volume)
		{
			auto* v = oCTRegisterClass<oCEntityCpntCollisionVolumeSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntCollisionVolumeSettings>();
			v->SetName(oCTStrLiteral<char>("Body"));
			v->m_oExtent.SetCapsule(oCharacterTest::c_fRadius, oCharacterTest::c_fCapHeight);
			v->m_oRadius.GrabDefaultValue().SetValue(oCharacterTest::c_fRadius); // the volume's radius is this value's
			v->m_oFilter = oCharacterTest::c_oHeroDodge;
			v->m_bKinematic = true;
			v->m_oLocator.m_m4Offset = oCMatrix4::Identity;
			v->m_oLocator.m_m4Offset.SetRow(3, oCVec3(0.f, oCharacterTest::c_fRadius + 0.5f * oCharacterTest::c_fCapHeight, 0.f));
			t.AddEntityCpntSettings(*v);
		}
		auto* p = oCTRegisterClass<oCK7EntityCpntPhysicSettings>::MetaClass()->CreateObjectPtrT<oCK7EntityCpntPhysicSettings>();
		p->SetName(oCTStrLiteral<char>("Physic"));
		p->SetActivateOnStart(true);
		p->m_eMode = mode;
		p->m_oPhysicFilter = oCharacterTest::c_oHeroPhysic;
		t.AddEntityCpntSettings(*p);
		return *p;
	}
	// The last template registered and spawned at p.
	oCEntity& SpawnEntity(oCVec3 const& p)
	{
		oCEntitySettings& t = *m_aoTemplates.back();
		t.OnGameRegister();
		oCEntity* entity = m_oEntities.CreateNewEntity(t);
		oCEntitySpawnData data;
		data.m_v3Position = p;
		m_oEntities.GrabOwnSpawner().AddSpawnableObject(*entity, data);
		m_pEntity = entity;
		return *entity;
	}
	// The same, for a template made by Character: its physics component.
	oCK7EntityCpntPhysic& Spawn(oCVec3 const& p)
	{
		oIEntityCpnt* cpnt = SpawnEntity(p).FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntPhysic>::MetaClass(), oCHashId(), false);
		oASSERT(cpnt != nullptr);
		return *static_cast<oCK7EntityCpntPhysic*>(cpnt);
	}
	oCEntity& Entity() { return *m_pEntity; }

	void Frame(float dt = oCharacterTest::c_fDt)
	{
		m_oTime.Increment(dt);
		m_oEntities.RunPreUpdate(m_oTime);
		m_oEntities.RunStepUpdate(m_oTime);
		m_oEntities.RunPostUpdate(m_oTime);
		m_oEntities.RunLastUpdate(m_oTime);
	}
	// Moves the entity by d (as locomotion would), then one frame.
	void Walk(oCVec3 const& d, unsigned frames = 1)
	{
		for (unsigned i = 0; i < frames; ++i)
		{
			m_pEntity->MoveTo(m_pEntity->GetPosition() + d);
			Frame();
		}
	}

	oCSceneRunner m_oRun;
	oCBulletSceneContext m_oPhysics;
	oCEntitySceneContext m_oEntities;
	oSTime m_oTime;
	std::vector<std::unique_ptr<oCEntitySettings>> m_aoTemplates;
	std::vector<oIStaticBox*> m_apBoxes;
	oCEntity* m_pEntity = nullptr;
};
