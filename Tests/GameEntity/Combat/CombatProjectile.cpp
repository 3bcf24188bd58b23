// Projectiles and the projectile attack: the flight under gravity and
// damping, hits on entities (and not on the launcher), sticking in the
// ground, the lifetime, a clean restart, and the launch an attack gives.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Body/BodyTypes.h"
#include "Combat/CombatTypes.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Engine/Scene/oGameLevel.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/Combat/oEntityCpntProjectile.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	// A scene with physics and a level of entity models: "Arrow" (a
	// projectile, on start, with a damage component of 10), "Archer" (a
	// projectile attack shooting "Arrow" with its damage of 4) and "Enemy"
	// (a body volume, a hittable, hit points of 100).
	struct oSProjectileScene
	{
		// Only builds the models. Nothing joins the running scene until the first Spawn, so a test
		// can still change the settings. "Fly" and "Shoot" are added first to their models because
		// tests reach them as entry 0 with a static_cast; another entry in front would make that
		// cast wrong.
		oSProjectileScene()
		{
			m_pArrow = &AddModel("Arrow");
			auto& projectile = AddEntry<oCEntityCpntProjectileSettings>(*m_pArrow, "Fly", true);
			projectile.m_fMaxLifeTime = 0.f;
			// Two filters, so that meeting a body and meeting the level's ground can be told
			// apart: the first lets the arrow meet the enemy's body volume, the second the level.
			projectile.m_oChekColliderFilter = oCPhysicFilter(c_u16BodyGroup, c_u16BodyGroup);
			projectile.m_oGroundColliderFilter = oCPhysicFilter(c_u16BodyGroup, c_u16LevelGroup);
			projectile.m_oDamageSettingsCpnt.SetCpntName(oCTStr<char>("Sting"));
			projectile.m_oActivateOnHitCpnt.SetCpntName(oCTStr<char>("Struck"));
			AddEntry<oCEntityCpntBasicDamageSettings>(*m_pArrow, "Sting", false).m_fDamage = 10.f;
			AddEntry<oCTestCpntSettings>(*m_pArrow, "Struck", false).m_bPulse = true;

			m_pArcher = &AddModel("Archer");
			auto& shoot = AddEntry<oCEntityCpntProjectileAttackSettings>(*m_pArcher, "Shoot", false);
			// Found by name in the level, so it must match the name given to the arrow's model.
			shoot.m_oShotModel.SetTargetName(oCTStrLiteral<char>("Arrow"));
			shoot.m_oDamage.SetCpntName(oCTStr<char>("Damage"));
			// 4 here against 10 in the arrow's own "Sting": the amount lost tells which damage was
			// used.
			AddEntry<oCEntityCpntBasicDamageSettings>(*m_pArcher, "Damage", false).m_fDamage = 4.f;

			m_pEnemy = &AddModel("Enemy");
			auto& body = AddEntry<oCEntityCpntCollisionVolumeSettings>(*m_pEnemy, "Body", true);
			body.m_oExtent.SetBox(oCVec3(0.5f, 0.5f, 0.5f));
			body.m_oFilter = oCPhysicFilter(c_u16BodyGroup, c_u16LevelGroup | c_u16BodyGroup);
			AddEntry<oCEntityCpntHittableSettings>(*m_pEnemy, "Hit", true);
			AddEntry<oCEntityCpntHitPointSettings>(*m_pEnemy, "HP", true).m_oMaxHitPoint.GrabDefaultValue().SetValue(100.f);
		}
		// The entities were made from settings held by the level's models, so they are despawned
		// before the level is taken out. A scene that never spawned anything has no level to
		// remove.
		~oSProjectileScene()
		{
			m_oWorld.m_oEntities.m_oContext.GrabOwnSpawner().DespawnAll();
			if (m_bAdded)
				m_oWorld.m_oEntities.m_oRun.RemoveLevel(m_oLevel);
		}
		oSProjectileScene(oSProjectileScene const&) = delete;
		oSProjectileScene& operator=(oSProjectileScene const&) = delete;

		// The level takes the object in, and the returned reference is good for as long as the
		// level holds it.
		oCEntitySettingsGo& AddModel(char const* name)
		{
			oCEntitySettingsGo* go = oNew<oCEntitySettingsGo>();
			go->SetGoName(oCTStr<char>(name));
			m_oLevel.AddGameObject(*go);
			return *go;
		}
		template <class T>
		T& AddEntry(oCEntitySettingsGo& model, char const* name, bool onStart)
		{
			T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
			s->SetName(oCTStr<char>(name));
			s->SetActivateOnStart(onStart);
			model.GrabEntitySettings().AddEntityCpntSettings(*s);
			return *s;
		}
		oCEntity& Spawn(oCEntitySettingsGo& model, oCVec3 const& at, oCQuaternion const& facing = oCQuaternion::Identity)
		{
			// The level joins the run at the first spawn only. Models added and settings changed
			// before that are in place when it does.
			if (!m_bAdded)
			{
				m_oWorld.m_oEntities.m_oRun.AddLevel(m_oLevel);
				m_bAdded = true;
			}
			oCEntitySceneContext& context = m_oWorld.m_oEntities.m_oContext;
			// Creating the entity does not yet put it in the world; the spawner does that, with
			// the place and the facing from the spawn data.
			oCEntity* entity = context.CreateNewEntity(model.GetEntitySettings());
			oCEntitySpawnData data;
			data.m_v3Position = at;
			data.m_qOrientation = facing;
			context.GrabOwnSpawner().AddSpawnableObject(*entity, data);
			return *entity;
		}
		// An arrow at the point, launched by an impulse.
		oCEntityCpntProjectile& Launch(oCVec3 const& at, oCVec3 const& velocity)
		{
			// No frame runs in here, so the caller can still give the projectile a damage record
			// or a launcher before it moves.
			oCEntity& arrow = Spawn(*m_pArrow, at);
			arrow.OnImpulse(velocity, at);
			return oCombatCpnt<oCEntityCpntProjectile>(arrow, "Fly");
		}
		void Frames(unsigned count, float delta = 0.02f)
		{
			for (unsigned i = 0; i < count; ++i)
				m_oWorld.Frame(delta);
		}

		// The level is declared before the world and so outlives it.
		oCGameLevel m_oLevel;
		oSBodyWorld m_oWorld;
		oCEntitySettingsGo* m_pArrow = nullptr;
		oCEntitySettingsGo* m_pArcher = nullptr;
		oCEntitySettingsGo* m_pEnemy = nullptr;
		bool m_bAdded = false;
	};

	float oHitPointsOf(oCEntity const& entity) { return oCombatCpnt<oCEntityCpntHitPoint>(entity, "HP").GetHitPoint(); }
} // namespace

// Launched flat at 10 with damping 1 and gravity 9.8: the speed decays by
// (1 - dt) a step, the path curves down, the entity faces its velocity; a
// lifetime of 0 never ends the flight.
TEST(CombatProjectile, Flight)
{
	oSProjectileScene scene;
	oCEntityCpntProjectile& fly = scene.Launch(oCVec3(0.f, 50.f, 0.f), oCVec3(10.f, 0.f, 0.f));
	// The expected velocity, stepped beside the real one with the same time step.
	float vx = 10.f, vy = 0.f;
	for (unsigned i = 0; i < 50; ++i)
	{
		scene.Frames(1);
		// One step of 0.02 takes 10 to 9.8. The vertical speed goes from 0 to -0.196 and then to
		// -0.388, since the damping works on the fall as well.
		vx += -vx * 0.02f;
		vy += (-vy - 9.8f) * 0.02f;
		oCVec3 const v = fly.GetVelocity();
		// An ASSERT stops at the first frame that differs and prints its index, instead of failing
		// again on each later one.
		ASSERT_NEAR(v.m_fX, vx, 1e-3f) << i;
		ASSERT_NEAR(v.m_fY, vy, 1e-3f) << i;
		// The local Z axis is the front. It is compared with the velocity scaled to length 1; the
		// flight stays in the XY plane, so X and Y are enough.
		oCVec3 const facing = fly.GrabEntity().GetOrientation().TransformVector(oCVec3(0.f, 0.f, 1.f));
		oCVec3 const along = v * (1.f / v.GetNorm());
		ASSERT_NEAR(facing.m_fX, along.m_fX, 1e-4f) << i;
		ASSERT_NEAR(facing.m_fY, along.m_fY, 1e-4f) << i;
	}
	EXPECT_LT(fly.GrabEntity().GetPosition().m_fY, 50.f - 1.f) << "it curves down";
	// The damping shortens the path: after one second the arrow is a little over 6 along, not 10.
	EXPECT_GT(fly.GrabEntity().GetPosition().m_fX, 5.f);
	scene.Frames(200);
	EXPECT_TRUE(fly.IsActivated()) << "a lifetime of 0 is no limit";
}

// The lifetime is counted in frame time. The limit is set on the model before Launch, because the
// arrow is built from it there.
TEST(CombatProjectile, LifeTime)
{
	oSProjectileScene scene;
	static_cast<oCEntityCpntProjectileSettings*>(scene.m_pArrow->GrabEntitySettings().GetOwnEntityCpntSettings()[0])->m_fMaxLifeTime = 0.5f;
	oCEntityCpntProjectile& fly = scene.Launch(oCVec3(0.f, 50.f, 0.f), oCVec3(10.f, 0.f, 0.f));
	// 24 frames are 0.48 s, and two more make 0.52 s. The frame that lands on 0.5 itself is left
	// untested, as float rounding decides it.
	scene.Frames(24);
	EXPECT_TRUE(fly.IsActivated());
	scene.Frames(2);
	EXPECT_FALSE(fly.IsActivated()) << "ended after 0.5 s";
}

// In the ground it sticks with no velocity for its stuck duration, or ends
// at the impact with 0; restarted, it is neither stuck nor moving.
TEST(CombatProjectile, StuckInGround)
{
	// m_uActiveFrames is how many further frames the arrow needs after the impact to end. With 0
	// it is already inactive after the frame that hits the ground.
	struct oSCase
	{
		char const* m_szReason;
		float m_fStuck;
		unsigned m_uActiveFrames;
	} const cases[] = {
		{"stuck for 0.1 s (five steps of 0.02 and the float rest)", 0.1f, 6},
		{"a duration of 0 ends at the impact", 0.f, 0},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSProjectileScene scene;
		static_cast<oCEntityCpntProjectileSettings*>(scene.m_pArrow->GrabEntitySettings().GetOwnEntityCpntSettings()[0])->m_fStuckInGroundDuration =
			c.m_fStuck;
		// Centre at -1 and half height 1 put the top of the ground at y = 0.
		scene.m_oWorld.AddBox(oCVec3(0.f, -1.f, 0.f), oCVec3(10.f, 1.f, 10.f));
		// At a speed of 20 one frame covers about 0.4, more than the 0.3 to the ground, so the
		// impact falls in the first frame.
		oCEntityCpntProjectile& fly = scene.Launch(oCVec3(0.f, 0.3f, 0.f), oCVec3(2.f, -20.f, 0.f));
		scene.Frames(1);
		EXPECT_EQ(fly.IsActivated(), c.m_uActiveFrames > 0);
		EXPECT_NEAR(fly.GrabEntity().GetPosition().m_fY, 0.f, 1e-4f) << "on the ground's surface";
		oCVec3 const at = fly.GrabEntity().GetPosition();
		scene.Frames(c.m_uActiveFrames);
		EXPECT_FALSE(fly.IsActivated());
		// An exact comparison: while stuck it may not slide at all, although it arrived with a
		// sideways speed of 2.
		EXPECT_EQ(fly.GrabEntity().GetPosition().m_fX, at.m_fX) << "it stayed";
		EXPECT_FALSE(fly.IsStuck()) << "cleared at deactivation";
		EXPECT_EQ(fly.GetVelocity().GetSquareNorm(), 0.f);
		// A pooled projectile relaunched from elsewhere flies its new launch only.
		fly.GrabEntity().Teleport(oCVec3(0.f, 20.f, 0.f), oCQuaternion::Identity);
		oIEntityCpnt::SafeActivate(&fly);
		// The impulse follows the activation, which starts with no velocity of its own.
		fly.GrabEntity().OnImpulse(oCVec3(0.f, 0.f, 5.f), oCVec3(0.f, 20.f, 0.f));
		scene.Frames(1);
		EXPECT_FALSE(fly.IsStuck());
		EXPECT_NEAR(fly.GetVelocity().m_fX, 0.f, 1e-6f) << "no old velocity";
		// One damped step of the new launch: 5 * 0.98 = 4.9.
		EXPECT_NEAR(fly.GetVelocity().m_fZ, 5.f * 0.98f, 1e-4f);
	}
}

// An enemy on the path is hit by the record and by the damage component
// (two hits), and the on-hit sibling runs; its launcher is passed through.
TEST(CombatProjectile, Hits)
{
	// The second and third rows carry the same record and differ only in who launched the arrow,
	// so the untouched 100 is due to the launcher alone.
	struct oSCase
	{
		char const* m_szReason;
		bool m_bRecord, m_bLauncher;
		float m_fLeft;
	} const cases[] = {
		{"the damage component alone", false, false, 90.f},
		{"the record and the damage component: two hits", true, false, 85.f},
		{"the launcher is never hit", true, true, 100.f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSProjectileScene scene;
		oCEntity& enemy = scene.Spawn(*scene.m_pEnemy, oCVec3(3.f, 10.f, 0.f));
		// At 30 a frame covers just under 0.6, so the face at 2.5 is reached in the fifth frame,
		// well inside the limit of ten below.
		oCEntityCpntProjectile& fly = scene.Launch(oCVec3(0.f, 10.f, 0.f), oCVec3(30.f, 0.f, 0.f));
		if (c.m_bRecord)
		{
			// Armed before the first frame, and in addition to the arrow's own damage of 10: 100 -
			// 5 - 10 = 85.
			oCBasicDamage* record = oNew<oCBasicDamage>();
			record->m_fDamage = 5.f;
			fly.SetDamage(*record);
		}
		if (c.m_bLauncher)
			fly.m_pLauncher = &enemy;
		oSEntityTrace::Clear();
		// Up to the move that reaches the enemy's face at 2.5.
		for (unsigned i = 0; i < 10 && oHitPointsOf(enemy) == 100.f; ++i)
			scene.Frames(1);
		EXPECT_FLOAT_EQ(oHitPointsOf(enemy), c.m_fLeft);
		EXPECT_EQ(oCombatActivations(), c.m_bLauncher ? "" : "Struck*");
		// The launcher row loses no points and so runs all ten frames, about 5.4 units, which
		// carries the arrow beyond the enemy's centre at 3.
		EXPECT_EQ(fly.GrabEntity().GetPosition().m_fX > 3.f, c.m_bLauncher) << "stopped at the enemy, or passed it";
	}
}

// A shot: the model at the locator, launched along its Z axis at the speed,
// armed with the attack's damage; a scaled axis launches faster; the
// launcher is set only when it may not be hit.
TEST(CombatProjectile, Attack)
{
	struct oSCase
	{
		char const* m_szReason;
		float m_fZScale;
		bool m_bCanHitLauncher;
		float m_fSpeed;
	} const cases[] = {
		{"along the locator's Z at the default 10", 1.f, true, 10.f},
		{"a Z axis scaled by 2 launches at 20", 2.f, true, 20.f},
		{"a launcher that may not be hit is named", 1.f, false, 10.f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSProjectileScene scene;
		// Entry 0 is "Shoot", the first one the scene adds to the archer.
		auto& shoot = *static_cast<oCEntityCpntProjectileAttackSettings*>(scene.m_pArcher->GrabEntitySettings().GetOwnEntityCpntSettings()[0]);
		shoot.m_bCanHitLauncher = c.m_bCanHitLauncher;
		// The length of the Z axis multiplies the shoot speed: the default 10 with a length of 2
		// gives 20.
		shoot.m_oLocator.m_m4Offset.SetAt(oCVec3(0.f, 0.f, c.m_fZScale));
		shoot.m_oLocator.m_m4Offset.SetTranslation(oCVec3(0.f, 1.f, 0.f));
		// Turns the archer's Z to world +X, so a shot that ignored the archer's facing would fail
		// the checks on X below.
		oCQuaternion facingX = oCQuaternion::FromAtAndUp(oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f));
		oCEntity& archer = scene.Spawn(*scene.m_pArcher, oCVec3(0.f, 10.f, 0.f), facingX);
		auto& attack = oCombatCpnt<oCEntityCpntProjectileAttack>(archer, "Shoot");
		unsigned const before = scene.m_oWorld.m_oEntities.m_oContext.GrabOwnSpawner().ComputeSpawned();
		oIEntityCpnt::SafeActivate(&attack);
		// The shot is fired and the attack ends within the activation; no frame has run.
		EXPECT_FALSE(attack.IsActivated()) << "one shot per activation";
		ASSERT_EQ(scene.m_oWorld.m_oEntities.m_oContext.GrabOwnSpawner().ComputeSpawned(), before + 1);
		oCEntity* arrow = nullptr;
		// The list holds the archer and, as the count above has just proved, one more object, so
		// whatever is not the archer is the arrow.
		auto const& spawned = scene.m_oWorld.m_oEntities.m_oContext.GrabOwnSpawner().GetSpawnedObjects();
		for (oCSpawnable* s = spawned.GetFirst(); s; s = spawned.GetNext(s))
			if (s != &archer)
				arrow = static_cast<oCEntity*>(s);
		ASSERT_NE(arrow, nullptr);
		auto& fly = oCombatCpnt<oCEntityCpntProjectile>(*arrow, "Fly");
		EXPECT_NEAR(fly.GetVelocity().m_fX, c.m_fSpeed, 1e-4f);
		// The archer's height of 10 plus the locator's offset of 1.
		EXPECT_NEAR(arrow->GetPosition().m_fY, 11.f, 1e-4f) << "at the locator";
		oCVec3 const facing = arrow->GetOrientation().TransformVector(oCVec3(0.f, 0.f, 1.f));
		// Holds for the scaled row too: the scale goes into the speed and not into the
		// orientation.
		EXPECT_NEAR(facing.m_fX, 1.f, 1e-4f) << "facing the shot";
		ASSERT_NE(fly.GetDamage(), nullptr);
		EXPECT_FLOAT_EQ(fly.GetDamage()->m_fDamage, 4.f) << "the attack's damage";
		EXPECT_EQ(fly.m_pLauncher, c.m_bCanHitLauncher ? nullptr : &archer);
	}
}

// A shot model that is missing, or a spawn locator named but found
// nowhere: an error, no entity; "ATTACK" still goes.
TEST(CombatProjectile, AttackRefused)
{
	// Each pass breaks one thing only. The model row keeps a valid arrow and names a locator the
	// archer does not have; the other names a model the level does not have.
	for (bool model : {false, true})
	{
		SCOPED_TRACE(model ? "a locator that is not there" : "no shot model");
		oSProjectileScene scene;
		auto& shoot = *static_cast<oCEntityCpntProjectileAttackSettings*>(scene.m_pArcher->GrabEntitySettings().GetOwnEntityCpntSettings()[0]);
		if (model)
			shoot.m_oLocator.m_sLocatorName = oCTStrLiteral<char>("Muzzle");
		else
			shoot.m_oShotModel.SetTargetName(oCTStrLiteral<char>("Nothing"));
		oCEntity& archer = scene.Spawn(*scene.m_pArcher, oCVec3(0.f, 10.f, 0.f));
		// Counts the events whose name is the attack's. Any other named event adds 0.
		struct oSEvents
		{
			int m_iAttacks = 0;
			void On(oCGameNamedEvent const& e) { m_iAttacks += e.GetName().Equals(c_sEventAttack); }
		} events;
		archer.m_oNamedEventSignal.Add(&events, &oSEvents::On);
		testing::internal::CaptureStderr();
		oIEntityCpnt::SafeActivate(oLogicCpnt(archer, "Shoot"));
		std::string const errors = testing::internal::GetCapturedStderr();
		EXPECT_NE(errors.find("no shot"), std::string::npos) << errors;
		// The one spawned object is the archer itself.
		EXPECT_EQ(scene.m_oWorld.m_oEntities.m_oContext.GrabOwnSpawner().ComputeSpawned(), 1u);
		EXPECT_EQ(events.m_iAttacks, 1);
		// The counter dies at the end of this pass, before the scene and its archer, so it must
		// leave the signal here.
		archer.m_oNamedEventSignal.Remove(&events, &oSEvents::On);
	}
}

// Each row loads a stored attack, checks its fields and then fires it, so a speed that was read
// but not used would show.
TEST(CombatProjectile, StoredForms)
{
	struct oSCase
	{
		char const* m_szFile;
		char const* m_szReason;
		float m_fSpeed;
		bool m_bCanHitLauncher;
	} const cases[] = {
		{"ProjectileAttack.minor0.ot", "no direction, no launcher flag: the old speed is the speed", 12.f, true},
		{"ProjectileAttack.minor2.ot", "the old speed 15 is the speed; the launcher flag", 15.f, false},
		{"ProjectileAttack.minor3.ot", "the old float ignored: the speed value's 10", 10.f, true},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		auto& s = oTestNewRecord<oCEntityCpntProjectileAttackSettings>();
		ASSERT_TRUE(oTestLoadObject(s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Combat/" + c.m_szFile), false));
		EXPECT_EQ(oTestStr(s.m_oShotModel.GetTargetName()), "level:Arrow");
		EXPECT_EQ(oTestStr(s.m_oDamage.GetHashId().GetName()), "Damage");
		// Whichever field of the text held the speed, it must end up as the default of the speed
		// value, which is what an unlinked attack shoots with.
		EXPECT_FLOAT_EQ(s.m_oShootSpeed.GetDefaultValue().GetFloat(), c.m_fSpeed);
		EXPECT_EQ(s.m_bCanHitLauncher, c.m_bCanHitLauncher);
		EXPECT_EQ(s.m_oShootDirection.GetSignalId(), -1) << "not linked: the locator's Z";
		EXPECT_FLOAT_EQ(s.m_oLocator.m_m4Offset.GetTranslation().m_fY, 1.f);
		oExpectLogicRoundTrip(s);
		// The loaded attack shoots: along its locator's Z at its speed.
		oSProjectileScene scene;
		oCEntitySettingsGo& archer = scene.AddModel("Loaded");
		// From here on the loaded settings are part of the model, which the scene uses until its
		// end, so they are not destroyed in this loop like the projectile's below.
		archer.GrabEntitySettings().AddEntityCpntSettings(s);
		// The loaded attack picks its damage by this name.
		scene.AddEntry<oCEntityCpntBasicDamageSettings>(archer, "Damage", false);
		oCEntity& shooter = scene.Spawn(archer, oCVec3(0.f, 10.f, 0.f));
		oIEntityCpnt::SafeActivate(oLogicCpnt(shooter, "Shoot"));
		auto const& spawned = scene.m_oWorld.m_oEntities.m_oContext.GrabOwnSpawner().GetSpawnedObjects();
		oCEntity* arrow = nullptr;
		for (oCSpawnable* o = spawned.GetFirst(); o; o = spawned.GetNext(o))
			if (o != &shooter)
				arrow = static_cast<oCEntity*>(o);
		ASSERT_NE(arrow, nullptr);
		auto& fly = oCombatCpnt<oCEntityCpntProjectile>(*arrow, "Fly");
		// The shooter is spawned without a turn, so its locator's Z is the world's Z, unlike the
		// turned archer in the Attack test.
		EXPECT_NEAR(fly.GetVelocity().m_fZ, c.m_fSpeed, 1e-4f);
		EXPECT_EQ(fly.m_pLauncher, c.m_bCanHitLauncher ? nullptr : &shooter);
	}
	auto& projectile = oTestNewRecord<oCEntityCpntProjectileSettings>();
	// Differs from the default of 9.8 that the Flight test relies on, so the round trip has a
	// changed value to carry.
	projectile.m_fGravity = 3.f;
	oExpectLogicRoundTrip(projectile);
	oISerializable::DestroyObject(&projectile);
}
