// The game's projectile in the game scene's Bullet world: one move of a
// projectile, made by moving its entity, against targets with collision
// volumes. The sweep runs over the projectile's mesh; a hit cuts the move
// short and activates the entity-hit component only when it counted.

#include "../K7GameSceneFixture.h"
#include "../World/K7StoneTaps.h"

#include <string>

#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Combat/oEntityDamage.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7EnemyControllerSettings.h"
#include "Tarn/Enemies/oK7EnemyProjectile.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"

namespace
{
	template <class T>
	T* oNewNamed(char const* name)
	{
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		s->SetName(oCTStr<char>(name));
		return s;
	}

	// A mesh from -0.5 to 0.5 along the projectile's forward axis.
	oCTResourcePtr<oCGeometry> oDartGeometry()
	{
		oCTResourcePtr<oCGeometry> g = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		buffer->GrabMeshes().GrabSingle().AddTriangleAndVertices(oCVec3(0.f, 0.f, -0.5f), oCVec3(0.1f, 0.f, 0.5f), oCVec3(0.f, 0.1f, 0.f));
		buffer->RecomputeBBox();
		oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		mesh->SetMeshBuffer(buffer);
		g->_AddMesh(mesh);
		g->RecomputeBBox();
		return g;
	}

	enum class ETarget
	{
		HitPoints, // takes damage
		Bare,      // a volume and a hittable: no damage dealt
		Stone,     // the standing stone, no hit points
		IcedEnemy, // an enemy in its iced state, no hit points
		Shooter,   // the projectile's own launcher
	};

	class K7EnemyProjectile : public K7GameSceneFixture
	{
	protected:
		void SetUp() override
		{
			K7GameSceneFixture::SetUp();
			if (!HasFatalFailure())
				m_oScene.GameStart();
		}
		void TearDown() override
		{
			K7GameSceneFixture::TearDown();
			// The darts' geometries are dynamic: let go of them, then their
			// libraries free them.
			for (oCEntityCpnt3dGraphicObjectSettings* look : m_apLooks)
			{
				look->SetGivenGeometry(oCTResourcePtr<oCGeometry>());
				look->Unload();
			}
			g_oGeometryLibrary.Clear();
			g_oMeshLibrary.Clear();
			g_oMeshBufferLibrary.Clear();
		}

		oCEntity* Target(ETarget kind, oCVec3 const& at)
		{
			auto* body = oNewNamed<oCEntityCpntCollisionVolumeSettings>("Body");
			body->m_oExtent.SetBox(oCVec3(0.5f, 0.5f, 0.5f));
			body->m_oFilter = oCPhysicFilter(0x0080, 0xFFFF);
			std::vector<oIEntityCpntSettings*> cpnts = {body};
			std::vector<oIEntityCpntSettings*> inactive;
			if (kind == ETarget::IcedEnemy)
			{
				auto* brain = oNewNamed<oCK7EntityCpntCrazyEnemyControllerSettings>("Brain");
				brain->m_oBaseStateCpnt.SetCpntName(oCTStrLiteral<char>("Idle"));
				auto* idle = oNewNamed<oCEntityCpntStateSettings>("Idle");
				auto* physics = oNewNamed<oCK7EntityCpntPhysicSettings>("Physics");
				physics->m_eMode = oSK7PhysicMode::Inert; // where the test puts it
				cpnts.push_back(physics);
				cpnts.push_back(brain);
				cpnts.push_back(idle);
				inactive.push_back(idle);
			}
			else
				cpnts.push_back(oNewNamed<oCEntityCpntHittableSettings>("Hit"));
			// An enemy without hit points stays inert: it has them, unhurt here.
			if (kind == ETarget::HitPoints || kind == ETarget::IcedEnemy)
			{
				auto* hp = oNewNamed<oCEntityCpntHitPointSettings>("HP");
				hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(10.f);
				cpnts.push_back(hp);
			}
			if (kind == ETarget::Stone)
				cpnts.push_back(oNewStoneSettings());
			oCEntity* entity = Spawn(Template(cpnts, inactive));
			entity->Teleport(at, oCQuaternion::Identity);
			return entity;
		}

		// A projectile facing +Z whose damage component deals the amount;
		// "Struck" is its entity-hit component.
		oCEntity* Dart(bool mesh, bool damageCpnt, float amount)
		{
			auto* fly = oNewNamed<oCK7EntityCpntProjectileSettings>("Fly");
			fly->m_fMaxLifeTime = 0.f;
			fly->m_fGravity = 0.f;
			fly->m_oChekColliderFilter = oCPhysicFilter(0xFFFF, 0x0080);
			fly->m_oGroundColliderFilter = oCPhysicFilter(0xFFFF, 0x0001);
			fly->m_oActivateOnHitCpnt.SetCpntName(oCTStrLiteral<char>("Struck"));
			auto* struck = oNewNamed<oCEntityCpntStateSettings>("Struck");
			std::vector<oIEntityCpntSettings*> cpnts = {fly, struck};
			std::vector<oIEntityCpntSettings*> inactive = {struck};
			if (damageCpnt)
			{
				fly->m_oDamageSettingsCpnt.SetCpntName(oCTStrLiteral<char>("Sting"));
				auto* sting = oNewNamed<oCEntityCpntBasicDamageSettings>("Sting");
				sting->m_fDamage = amount;
				cpnts.push_back(sting);
				inactive.push_back(sting);
			}
			if (mesh)
			{
				auto* look = oNewNamed<oCEntityCpnt3dGraphicObjectSettings>("Look");
				look->SetGivenGeometry(oDartGeometry());
				cpnts.push_back(look);
				m_apLooks.push_back(look);
			}
			return Spawn(Template(cpnts, inactive));
		}

		std::vector<oCEntityCpnt3dGraphicObjectSettings*> m_apLooks; // owned by their templates
	};
} // namespace

TEST_F(K7EnemyProjectile, AMoveHitsOnlyWhatCountsAndNeverTheShooter)
{
	struct Row
	{
		char const* m_szWhy;
		ETarget m_eTarget;
		bool m_bMesh;
		bool m_bDamageCpnt; // else the record handed over, of the same amount
		float m_fAmount;
		bool m_bCounted;
	};
	Row const rows[] = {
		{"the mesh's sweep meets a target 0.4 beyond the move's end", ETarget::HitPoints, true, true, 1.f, true},
		{"without a mesh the same target is not met in this move", ETarget::HitPoints, false, true, 1.f, false},
		{"the record handed over hits too", ETarget::HitPoints, true, false, 1.f, true},
		{"no damage dealt: it flies on through", ETarget::Bare, true, true, 1.f, false},
		{"the stone always counts", ETarget::Stone, true, true, 0.f, true},
		{"the stone counts through the record too", ETarget::Stone, true, false, 0.f, true},
		{"an iced enemy counts through the damage component", ETarget::IcedEnemy, true, true, 0.f, true},
		{"but not through the record alone", ETarget::IcedEnemy, true, false, 0.f, false},
		{"the shooter is never hit", ETarget::Shooter, true, true, 1.f, false},
	};
	float lane = 0.f;
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		lane += 4.f;
		oCVec3 const start(lane, 1.f, 0.f), end(lane, 1.f, 2.f);
		oCEntity* target = Target(row.m_eTarget, oCVec3(lane, 1.f, 2.9f)); // its face at z 2.4
		oCEntity* dart = Dart(row.m_bMesh, row.m_bDamageCpnt, row.m_fAmount);
		dart->Teleport(start, oCQuaternion::Identity);
		Frame();
		Frame(); // the volumes in the world's broadphase
		auto* fly = Find<oCK7EntityCpntProjectile>(*dart);
		ASSERT_NE(fly, nullptr);
		ASSERT_TRUE(fly->IsActivated());
		if (!row.m_bDamageCpnt)
		{
			auto* damage = oNew<oCBasicDamage>();
			damage->m_fDamage = row.m_fAmount;
			fly->SetDamage(*damage);
		}
		if (row.m_eTarget == ETarget::Shooter)
			fly->m_pLauncher = target;
		if (row.m_eTarget == ETarget::IcedEnemy)
		{
			auto* brain = Find<oCK7EntityCpntCrazyEnemyController>(*target);
			ASSERT_NE(brain, nullptr);
			brain->SetStateAsIced();
			ASSERT_TRUE(brain->IsStateIced());
		}
		oCEntityCpntHitPoint* hp = Find<oCEntityCpntHitPoint>(*target);
		dart->MoveTo(end);
		oCVec3 const at = dart->GetPosition();
		oIEntityCpnt* struck = dart->FindFirstEntityCpnt(oCHashId("Struck"), false);
		ASSERT_NE(struck, nullptr);
		EXPECT_EQ(struck->IsActivated(), row.m_bCounted) << "the entity-hit component";
		if (row.m_bCounted)
		{
			EXPECT_NEAR(at.m_fZ, 2.4f, 0.06f) << "cut short at the hit";
			EXPECT_NEAR(at.m_fX, lane, 1e-4f);
		}
		else
			EXPECT_EQ(at.m_fZ, 2.f) << "the whole move";
		if (hp)
		{
			EXPECT_FLOAT_EQ(hp->GetHitPoint(), row.m_bCounted ? 10.f - row.m_fAmount : 10.f);
		}
	}
}

TEST(K7EnemyProjectileForms, RegistrationAndTheEnginesStoredForm)
{
	oExpectClassRegistration({"oCK7EntityCpntProjectileSettings", 291638347, "oCEntityCpntProjectileSettings", 1, 0, false});
	oExpectClassRegistration({"oCK7EntityCpntProjectile", 291638348, "oCEntityCpntProjectile", 1, 0, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7EntityCpntProjectileSettings>::MetaClass()->GetLabel()), "Tarn Projectile");
	oCK7EntityCpntProjectileSettings settings;
	EXPECT_EQ(settings.GetCpntMetaClass(), oCTRegisterClass<oCK7EntityCpntProjectile>::MetaClass());
	// The engine's fields, stored as the engine stores them.
	settings.m_fGravity = 4.f;
	settings.m_oActivateOnHitCpnt.SetCpntName(oCTStrLiteral<char>("Struck"));
	for (bool binary : {false, true})
	{
		auto& back = oTestNewRecord<oCK7EntityCpntProjectileSettings>();
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(settings, binary), binary));
		EXPECT_FLOAT_EQ(back.m_fGravity, 4.f);
		EXPECT_EQ(oTestSaveObject(back, false), oTestSaveObject(settings, false));
		oDelete(&back);
	}
}
