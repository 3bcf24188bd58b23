// The basic dynamic (a point mass on a ground probe) and the physic volume
// (a dynamic rigid body): landing, falling off a ledge, friction, pushes,
// reactivation; locks, spin and a fresh body per activation.

#include <gtest/gtest.h>

#include <cmath>

#include "Body/BodyTypes.h"
#include "Combat/CombatTypes.h"
#include "GameEntity/Body/oEntityCpntBasicDynamic.h"
#include "GameEntity/Body/oEntityCpntPhysicVolume.h"
#include "Math/Geometry/oBox.h"
#include "Math/GeometryRecorder.h"
#include "Physics/oPhysicSceneContext.h"
#include "Physics/oPhysicObject.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	// A floor whose top is y = 0 for |x| and |z| up to 10 (its ledge at x =
	// 10), and a walker: a basic dynamic ("Ground" active while on the
	// ground), a hittable it listens to.
	struct oSWalkerScene
	{
		oSWalkerScene()
		{
			m_oWorld.AddBox(oCVec3(0.f, -1.f, 0.f), oCVec3(10.f, 1.f, 10.f));
			auto& move = oAddLogicEntry<oCEntityCpntBasicDynamicSettings>(m_oTemplate, "Move");
			move.m_oGroundColliderFilter = oCPhysicFilter(c_u16BodyGroup, c_u16LevelGroup);
			move.m_oLinkToGroundState.SetCpntName(oCTStr<char>("Ground"));
			move.m_oHittableCpnt.SetCpntName(oCTStr<char>("Hit"));
			m_pMove = &move;
			oAddLogicEntry<oCEntityCpntHittableSettings>(m_oTemplate, "Hit", true);
			m_oTemplate.Add("Ground");
		}
		// Spawned at the point, then the dynamic switched on.
		oCEntityCpntBasicDynamic& Walker(oCVec3 const& at)
		{
			oCEntity& e = m_oWorld.Spawn(m_oTemplate.Register());
			e.SetPosition(at);
			auto& move = oCombatCpnt<oCEntityCpntBasicDynamic>(e, "Move");
			oIEntityCpnt::SafeActivate(&move);
			return move;
		}
		bool Ground(oCEntityCpntBasicDynamic const& move) const { return oLogicCpnt(move.GrabEntity(), "Ground")->IsActivated(); }

		oSBodyWorld m_oWorld;
		oSTestTemplate m_oTemplate;
		oCEntityCpntBasicDynamicSettings* m_pMove = nullptr;
	};
} // namespace

TEST(BodyDynamics, ActivationSnap)
{
	struct oSCase
	{
		char const* m_szReason;
		float m_fHeight;
		bool m_bBridge;
		bool m_bOnGround;
		float m_fAfter;
	} const cases[] = {
		{"0.5 under the floor: lifted onto it", -0.5f, false, true, 0.f},
		{"on the floor: stays", 0.f, false, true, 0.f},
		{"3 above: airborne, then falls", 3.f, false, false, 3.f - 0.01f},
		{"under a bridge: stays under it", 0.f, true, true, 0.f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSWalkerScene scene;
		if (c.m_bBridge)
			scene.m_oWorld.AddBox(oCVec3(0.f, 3.f, 0.f), oCVec3(2.f, 0.1f, 2.f));
		oCEntityCpntBasicDynamic& move = scene.Walker(oCVec3(1.f, c.m_fHeight, 1.f));
		EXPECT_EQ(move.IsOnGround(), c.m_bOnGround);
		EXPECT_EQ(scene.Ground(move), c.m_bOnGround);
		EXPECT_EQ(move.GetForces().HasMod(move.GetGravityForce()), !c.m_bOnGround) << "gravity only while airborne";
		EXPECT_NEAR(move.GrabEntity().GetPosition().m_fY, c.m_fAfter, 1e-4f);
		scene.m_oWorld.Frame(0.02f);
		if (!c.m_bOnGround)
			EXPECT_LT(move.GrabEntity().GetPosition().m_fY, c.m_fAfter) << "it falls";
		else
			EXPECT_NEAR(move.GrabEntity().GetPosition().m_fY, c.m_fAfter, 1e-4f);
	}
}

// Off the ledge the probe misses: gravity joins, the walker accelerates at
// m_fGravity (the weight cancels) under quadratic air drag.
TEST(BodyDynamics, OffTheLedge)
{
	oSWalkerScene scene;
	oCEntityCpntBasicDynamic& move = scene.Walker(oCVec3(9.95f, 0.f, 0.f));
	move.SetVelocity(oCVec3(6.f, 0.f, 0.f));
	float const dt = 0.02f;
	scene.m_oWorld.Frame(dt);
	ASSERT_FALSE(move.IsOnGround()) << "past the ledge";
	EXPECT_FALSE(scene.Ground(move));
	EXPECT_TRUE(move.GetForces().HasMod(move.GetGravityForce()));
	for (int i = 0; i < 10; ++i)
	{
		oCVec3 v = move.GetVelocity();
		float const speed = v.GetNorm();
		// gravity times the weight, drag not scaled, all over the weight
		oCVec3 const force = oCVec3(0.f, -10.f * 100.f, 0.f) + v * (-speed * 0.1f);
		v = v + force * (dt / 100.f);
		scene.m_oWorld.Frame(dt);
		ASSERT_NEAR(move.GetVelocity().m_fY, v.m_fY, 1e-4f) << i;
		ASSERT_NEAR(move.GetVelocity().m_fX, v.m_fX, 1e-4f) << i;
	}
	EXPECT_LT(move.GetVelocity().m_fY, -1.9f) << "about 10 m/s^2 for 0.2 s";
}

// On the ground at 0.5, dt 1/60, friction 0.1 and weight 100 the force is
// min(30, 0.1) * 100 = 10: the speed drops by 10 * dt / 100 a step.
TEST(BodyDynamics, GroundFriction)
{
	oSWalkerScene scene;
	oCEntityCpntBasicDynamic& move = scene.Walker(oCVec3(0.f, 0.f, 0.f));
	move.SetVelocity(oCVec3(0.5f, 0.f, 0.f));
	float const dt = 1.f / 60.f;
	float expected = 0.5f;
	for (int i = 0; i < 5; ++i)
	{
		scene.m_oWorld.Frame(dt);
		expected -= 10.f * dt / 100.f;
		ASSERT_NEAR(move.GetVelocity().m_fX, expected, 1e-5f) << i;
	}
	move.SetVelocity(oCVec3(0.011f, 0.f, 0.f));
	scene.m_oWorld.Frame(dt);
	EXPECT_EQ(move.GetVelocity().m_fX, 0.f) << "below the minimum speed";
}

// Pushes: 500 on a weight of 100 moves 5 along the reversed normal, the
// resist takes its share off, 1 or more cancels it; a duration makes it a
// timed force; impulses add unchanged.
TEST(BodyDynamics, Pushes)
{
	struct oSCase
	{
		char const* m_szReason;
		float m_fResist, m_fDuration, m_fRatio, m_fSpeed, m_fAlongAttacker;
	} const cases[] = {
		{"no resist", 0.f, 0.f, 0.f, 5.f, 0.f},
		{"a resist of 0.5 halves it", 0.5f, 0.f, 0.f, 2.5f, 0.f},
		{"a resist of 1 cancels it", 1.f, 0.f, 0.f, 0.f, 0.f},
		{"a resist above 1 cancels it", 3.f, 0.f, 0.f, 0.f, 0.f},
		{"a duration: a timed force, no speed yet", 0.f, 0.5f, 0.f, 0.f, 0.f},
		{"a ratio of 1: along the attacker's facing (+Z)", 0.f, 0.f, 1.f, 0.f, 5.f},
		{"a ratio of 0.5: the unnormalised blend", 0.f, 0.f, 0.5f, 2.5f, 2.5f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSWalkerScene scene;
		scene.m_pMove->m_oHitPushResistPicker.GrabDefaultValue().SetValue(c.m_fResist);
		oCEntityCpntBasicDynamic& move = scene.Walker(oCVec3(0.f, 0.f, 0.f));
		oSTestHit hit(0.f, oCVec3(0.f, 0.f, 0.f), oCVec3(-1.f, 0.f, 0.f));
		hit.m_oDamage.m_fPushForce = 500.f;
		hit.m_oDamage.m_fPushDuration = c.m_fDuration;
		hit.m_oDamage.m_fPushAttackerDirRatio = c.m_fRatio;
		hit.m_oHit.m_pAttacker = &move; // its entity faces +Z
		move.GrabEntity().OnHit(hit.m_oHit);
		EXPECT_NEAR(move.GetVelocity().m_fX, c.m_fSpeed, 1e-5f);
		EXPECT_NEAR(move.GetVelocity().m_fZ, c.m_fAlongAttacker, 1e-5f);
		EXPECT_EQ(move.GetForces().GetTempModCount(), c.m_fDuration > 0.f ? 1 : 0);
	}
	oSWalkerScene scene;
	oCEntityCpntBasicDynamic& move = scene.Walker(oCVec3(0.f, 0.f, 0.f));
	move.GrabEntity().OnImpulse(oCVec3(0.f, 0.f, 3.f), oCVec3(0.f, 0.f, 0.f));
	EXPECT_NEAR(move.GetVelocity().m_fZ, 3.f, 1e-6f) << "not divided by the weight";
}

// Switched off in the air and on again: gravity counts once.
TEST(BodyDynamics, Reactivation)
{
	oSWalkerScene scene;
	oCEntityCpntBasicDynamic& move = scene.Walker(oCVec3(0.f, 5.f, 0.f));
	for (int i = 0; i < 2; ++i)
	{
		oIEntityCpnt::SafeDeactivate(&move);
		EXPECT_EQ(move.GetForces().GetModCount(), 0u) << "nothing pulls a switched-off walker";
		oIEntityCpnt::SafeActivate(&move);
		EXPECT_EQ(move.GetForces().GetModCount(), 2u) << "gravity and friction, once each";
	}
	move.SetVelocity(oCVec3(0.f, 0.f, 0.f));
	scene.m_oWorld.Frame(0.02f);
	EXPECT_NEAR(move.GetVelocity().m_fY, -10.f * 0.02f, 1e-5f);
}

namespace
{
	// A crate: a physic volume box of half size 0.5 at the point.
	struct oSCrateScene
	{
		explicit oSCrateScene(bool locked)
		{
			auto& body = oAddLogicEntry<oCEntityCpntPhysicVolumeSettings>(m_oTemplate, "Body", true);
			body.m_oExtent.SetBox(oCVec3(0.5f, 0.5f, 0.5f));
			body.m_oFilter = oCPhysicFilter(c_u16BodyGroup, c_u16LevelGroup | c_u16BodyGroup);
			body.m_fAngularDamping = 0.f;
			body.m_bLockRotationX = body.m_bLockRotationY = body.m_bLockRotationZ = locked;
			m_pCrate = &m_oWorld.Spawn(m_oTemplate.Register());
			m_oWorld.World().SetGravity(oCVec3(0.f, 0.f, 0.f));
		}
		oCEntityCpntPhysicVolume& Body() const { return oCombatCpnt<oCEntityCpntPhysicVolume>(*m_pCrate, "Body"); }
		void Step(int frames)
		{
			oSTime time;
			time.m_fDelta = 1.f / 60.f;
			for (int i = 0; i < frames; ++i)
			{
				m_oWorld.World().Update(time);
				m_oWorld.Frame(time.m_fDelta);
			}
		}
		// The angle between the crate's Z axis and +Z.
		float Turned() const
		{
			oCVec3 const at = m_pCrate->GetOrientation().TransformVector(oCVec3(0.f, 0.f, 1.f));
			return std::acos(std::fmin(1.f, std::fmax(-1.f, at.m_fZ)));
		}

		oSBodyWorld m_oWorld;
		oSTestTemplate m_oTemplate;
		oCEntity* m_pCrate = nullptr;
	};
} // namespace

TEST(BodyDynamics, PhysicVolumeImpulses)
{
	struct oSCase
	{
		char const* m_szReason;
		bool m_bLocked;
		float m_fSide;
		bool m_bSpins;
	} const cases[] = {
		{"an impulse at the centre gives no spin", false, 0.f, false},
		{"the same impulse to the side spins it", false, 0.4f, true},
		{"locked on three axes it only translates", true, 0.4f, false},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSCrateScene scene(c.m_bLocked);
		ASSERT_NE(scene.Body().GetBody(), nullptr);
		scene.m_pCrate->OnImpulse(oCVec3(0.f, 0.f, 2.f), oCVec3(c.m_fSide, 0.f, 0.f));
		scene.Step(30);
		EXPECT_GT(scene.m_pCrate->GetPosition().m_fZ, 0.5f) << "it moved along the impulse";
		EXPECT_EQ(scene.Turned() > 0.05f, c.m_bSpins) << scene.Turned();
	}
}

// A new body at each activation, at the entity's pose: no velocity kept.
TEST(BodyDynamics, PhysicVolumeReactivation)
{
	oSCrateScene scene(false);
	scene.m_pCrate->OnImpulse(oCVec3(0.f, 0.f, 2.f), oCVec3(0.f, 0.f, 0.f));
	scene.Step(10);
	oCVec3 const at = scene.m_pCrate->GetPosition();
	EXPECT_GT(scene.Body().GetBody()->GetSpeed().GetNorm(), 1.f);
	oIEntityCpnt::SafeDeactivate(&scene.Body());
	EXPECT_EQ(scene.Body().GetBody(), nullptr);
	oIEntityCpnt::SafeActivate(&scene.Body());
	ASSERT_NE(scene.Body().GetBody(), nullptr);
	EXPECT_EQ(scene.Body().GetBody()->GetSpeed().GetNorm(), 0.f);
	scene.Step(10);
	EXPECT_NEAR(scene.m_pCrate->GetPosition().m_fZ, at.m_fZ, 1e-4f) << "it stays";
}

TEST(BodyDynamics, StoredForms)
{
	auto& volume = oTestNewRecord<oCEntityCpntPhysicVolumeSettings>();
	ASSERT_TRUE(oTestLoadObject(volume, oTestReadFile(std::string(TARN_TEST_DATA) + "/Combat/PhysicVolume.minor0.ot"), false));
	EXPECT_FLOAT_EQ(volume.m_fMass, 3.f);
	EXPECT_FLOAT_EQ(volume.m_fFriction, 0.5f) << "the defaults of what minor 0 lacks";
	EXPECT_FLOAT_EQ(volume.m_fRestitution, 0.f);
	EXPECT_FLOAT_EQ(volume.m_fLinearDamping, 0.f);
	EXPECT_FLOAT_EQ(volume.m_fAngularDamping, 0.5f);
	EXPECT_FALSE(volume.m_bStartAsleep);
	EXPECT_FALSE(volume.m_bLockRotationX || volume.m_bLockRotationY || volume.m_bLockRotationZ);
	EXPECT_EQ(volume.m_oFilter.GetGroup(), 2u);
	EXPECT_FLOAT_EQ(volume.m_oLocator.m_m4Offset.GetTranslation().m_fY, 0.5f);
	oExpectLogicRoundTrip(volume);
	oISerializable::DestroyObject(&volume);
	auto& dynamic = oTestNewRecord<oCEntityCpntBasicDynamicSettings>();
	dynamic.m_fWeight = 50.f;
	dynamic.m_oHitPushResistPicker.GrabDefaultValue().SetValue(0.25f);
	oExpectLogicRoundTrip(dynamic);
	oISerializable::DestroyObject(&dynamic);
}

// The body's local box by the extent's kind, on the locator offset's
// translation.
TEST(BodyDynamics, PhysicVolumeLocalBox)
{
	struct oSCase
	{
		char const* m_szReason;
		oCExtentUnion m_oExtent;
		oCVec3 m_v3Half;
	} const cases[] = {
		{"a box: its half extents", oCExtentUnion(oCVec3(0.5f, 1.f, 2.f)), oCVec3(0.5f, 1.f, 2.f)},
		{"a sphere: its radius", oCExtentUnion(0.5f), oCVec3(0.5f, 0.5f, 0.5f)},
		{"a cylinder: radius and half height", oCExtentUnion(0.5f, 1.5f), oCVec3(0.5f, 1.5f, 0.5f)},
		{"a capsule: the straight part's half and the radius", oCExtentUnion(0.5f, 2.f, true), oCVec3(0.5f, 1.5f, 0.5f)},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSBodyWorld world;
		oSTestTemplate t;
		auto& body = oAddLogicEntry<oCEntityCpntPhysicVolumeSettings>(t, "Body", true);
		body.m_oExtent = c.m_oExtent;
		body.m_oLocator.m_m4Offset.SetTranslation(oCVec3(0.f, 0.5f, 0.f));
		oCEntity& e = world.Spawn(t.Register());
		oCBox3 box;
		box.m_v3Min = box.m_v3Max = oCVec3(0.f, 0.f, 0.f);
		oCombatCpnt<oCEntityCpntPhysicVolume>(e, "Body")._GetLocalOBox(box);
		EXPECT_NEAR(box.m_v3Max.m_fX - box.m_v3Min.m_fX, 2.f * c.m_v3Half.m_fX, 1e-5f);
		EXPECT_NEAR(box.m_v3Max.m_fY - box.m_v3Min.m_fY, 2.f * c.m_v3Half.m_fY, 1e-5f);
		EXPECT_NEAR(box.m_v3Max.m_fZ - box.m_v3Min.m_fZ, 2.f * c.m_v3Half.m_fZ, 1e-5f);
		EXPECT_NEAR(box.GetCenter().m_fY, 0.5f, 1e-5f) << "on the offset's translation";
	}
}

// The "Physic" flag draws an active body twice (filled, then wire); an
// inactive one draws nothing.
TEST(BodyDynamics, PhysicVolumeDebugDraw)
{
	oSCrateScene scene(false);
	oCDebugDrawInfo const info;
	auto calls = [&]() {
		CGeometryRecorder recorder;
		scene.Body().DebugDraw(recorder, info);
		return recorder.m_aCalls.size();
	};
	EXPECT_EQ(calls(), 0u) << "not asked";
	auto* const previous = oCDebugDrawInfo::ms_pfIsFlagActive;
	oCDebugDrawInfo::ms_pfIsFlagActive = [](int id) { return id == oIPhysicSceneContext::c_iDebugDrawFlag; };
	size_t const drawn = calls();
	EXPECT_GT(drawn, 0u);
	oIEntityCpnt::SafeDeactivate(&scene.Body());
	EXPECT_EQ(calls(), 0u) << "no body";
	oCDebugDrawInfo::ms_pfIsFlagActive = previous;
}
