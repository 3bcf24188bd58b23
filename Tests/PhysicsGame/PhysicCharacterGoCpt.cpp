// The character component: its registration and defaults, the body it
// builds at game start (a kinematic character or a dynamic capsule), the
// capsule's ground test, moving and jumping, and its stored forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Bullet/oBulletCharacter.h"
#include "Bullet/oBulletObjects.h"
#include "Game/Objects/oPosRotGo.h"
#include "PhysicsGame/oPhysicCharacterGoCpt.h"
#include "PhysicsScene.h"
#include "Reflection/oMetaMember.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	constexpr float c_fFrame = 1.f / 60.f;

	// A placed marker carrying the component, in a scene with a floor whose
	// top is at y = 0 and a wall whose face is at x = 5.
	class PhysicCharacterGoCpt : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_oGo.AddExistingComponent(m_oCpt, oCTStr<char>("Character"));
			m_oGo.SetInitPos(oCVec3(1.f, 2.f, 3.f));
			m_oScene.Add(m_oGo);
		}
		void TearDown() override
		{
			for (oIStaticBox* box : m_apBoxes)
				m_oScene.World().DestroyStaticBox(*box);
		}
		void Floor()
		{
			Box(oCVec3(-20.f, -1.f, -20.f), oCVec3(20.f, 0.f, 20.f));
			Box(oCVec3(5.f, 0.f, -20.f), oCVec3(6.f, 10.f, 20.f));
		}
		void Box(oCVec3 const& min, oCVec3 const& max)
		{
			oIStaticBox* box = m_oScene.World().CreateStaticBox(oCPhysicFilter::DefaultStatic, (max - min) * 0.5f, {});
			box->SetPosition((min + max) * 0.5f);
			box->Activate(true);
			m_apBoxes.AddCopy(box);
		}
		void Start()
		{
			m_oScene.Register();
			m_oScene.Start();
		}

		oCDummyGo m_oGo;
		oCPhysicCharacterGoCpt m_oCpt;
		oCPhysicsScene m_oScene;
		oCTVector<oIStaticBox*> m_apBoxes;
	};
} // namespace

TEST_F(PhysicCharacterGoCpt, RegistrationAndDefaults)
{
	oExpectClassRegistration({"oCPhysicCharacterGoCpt", 23534661, "oCGoComponent", 1, 5, false});
	oIMetaClass const& meta = *m_oCpt.GetMetaClass();
	EXPECT_TRUE(meta.GetLabel() == "Character component");
	struct Row
	{
		char const* m_szName;
		unsigned m_uId;
	} const attributes[] = {{"m_fWidth", 27105865}, {"m_fHeight", 27105866}, {"m_fGravity", 27105867}, {"m_fFallSpeed", 27105868},
		{"m_fStepHeight", 27105869}, {"m_fMaxSlope", 194188014}, {"m_fJumpUpSpeed", 27105870}, {"m_fJumpForceForward", 27105871},
		{"m_bUseBuiltInCharacter", 27115465}};
	unsigned i = 0;
	for (oIMetaAttribute const* a : meta.GetAttributes())
	{
		ASSERT_LT(i, 9u);
		EXPECT_TRUE(a->GetName() == attributes[i].m_szName) << i;
		EXPECT_EQ(a->GetId(), attributes[i].m_uId) << attributes[i].m_szName;
		++i;
	}
	EXPECT_EQ(i, 9u);

	oCPhysicCharacterGoCpt c;
	EXPECT_FLOAT_EQ(c.m_fWidth, 0.4f);
	EXPECT_FLOAT_EQ(c.m_fHeight, 1.8f);
	EXPECT_FLOAT_EQ(c.m_fGravity, 29.4f);
	EXPECT_FLOAT_EQ(c.m_fMaxSlope, 0.7853982f);
	EXPECT_FLOAT_EQ(c.m_fFallSpeed, 0.4f);
	EXPECT_FLOAT_EQ(c.m_fStepHeight, 1.f);
	EXPECT_FLOAT_EQ(c.m_fJumpUpSpeed, 5.f);
	EXPECT_FLOAT_EQ(c.m_fJumpForceForward, 5.f);
	EXPECT_TRUE(c.m_oFilter == oCPhysicFilter::DefaultDynamic);
	EXPECT_TRUE(c.m_bGravityEnabled && c.m_bPhysicEnabled && c.m_bUseBuiltInCharacter);
	EXPECT_EQ(c.TryGetPhysicObject(), nullptr);
	EXPECT_TRUE(c.GetPos() == oCVec3::Null);
	EXPECT_TRUE(c.IsOnGround()) << "no body";
}

// The defaults build a capsule of radius 0.4 and height 1.8 with step 1.0,
// slope 45 degrees, gravity 29.4 and fall speed 0.4, its centre 10 m above
// the owner's initial position: the feet at +9.1.
TEST_F(PhysicCharacterGoCpt, BuiltInCharacterAtGameStart)
{
	Start();
	oIPhysicCharacter* c = m_oCpt.GetCharacter();
	ASSERT_NE(c, nullptr);
	EXPECT_EQ(m_oCpt.TryGetPhysicObject(), c);
	EXPECT_EQ(c->GetWorld(), &m_oScene.World());
	oCBulletPhysicCharacter& bullet = *static_cast<oCBulletPhysicCharacter*>(c);
	EXPECT_FLOAT_EQ(bullet.GetCapsule().getRadius(), 0.4f);
	EXPECT_FLOAT_EQ(c->GetHalfHeight(), 0.9f);
	EXPECT_FLOAT_EQ(bullet.GetController().getStepHeight(), 1.f);
	EXPECT_NEAR(c->GetMaxSlope(), 0.7853982f, 1e-6f);
	EXPECT_FLOAT_EQ(c->GetGravity(), 29.4f);
	EXPECT_FLOAT_EQ(c->GetFallSpeed(), 0.4f);
	EXPECT_FLOAT_EQ(bullet.GetController().getJumpSpeed(), 5.f);
	EXPECT_TRUE(c->m_oUserData.GetTarget() == &m_oCpt);
	oCVec3 const feet = m_oCpt.GetPos();
	EXPECT_NEAR(feet.m_fX, 1.f, 1e-5f);
	EXPECT_NEAR(feet.m_fY, 2.f + 9.1f, 1e-5f);
	EXPECT_NEAR(feet.m_fZ, 3.f, 1e-5f);

	m_oCpt.SetPos(oCVec3(0.f, 5.f, 0.f));
	EXPECT_TRUE(m_oCpt.GetPos() == oCVec3(0.f, 5.f, 0.f));
	m_oCpt.SetEnableGravity(false);
	EXPECT_EQ(c->GetGravity(), 0.f);
	m_oCpt.SetEnableGravity(true);
	EXPECT_FLOAT_EQ(c->GetGravity(), 29.4f);

	// The whole velocity goes to the controller; a jump at factor 2 starts
	// at twice the jump speed.
	m_oCpt.Move(oCVec3(1.f, 2.f, 3.f), c_fFrame);
	btVector3 const walk = bullet.GetController().getLinearVelocity();
	EXPECT_FLOAT_EQ(walk.x(), 1.f);
	EXPECT_FLOAT_EQ(walk.y(), 2.f) << "the vertical part too";
	EXPECT_FLOAT_EQ(walk.z(), 3.f);
	m_oCpt.Jump(c_fFrame, 2.f);
	EXPECT_FLOAT_EQ(bullet.GetController().GetVerticalVelocity(), 10.f);

	m_oScene.Stop();
	EXPECT_EQ(m_oCpt.GetCharacter(), nullptr);
	EXPECT_EQ(m_oScene.World().GetDynamicsWorld().getNumCollisionObjects(), 0) << "given back at game stop";
}

TEST_F(PhysicCharacterGoCpt, PhysicsOffBuildsNothing)
{
	m_oCpt.m_bPhysicEnabled = false;
	Start();
	EXPECT_EQ(m_oCpt.TryGetPhysicObject(), nullptr);
	EXPECT_TRUE(m_oCpt.GetPos() == oCVec3(0.f, 0.f, 0.f));
	EXPECT_TRUE(m_oCpt.IsOnGround());
	m_oCpt.SetPos(oCVec3(1.f, 1.f, 1.f));
	m_oCpt.Move(oCVec3(1.f, 0.f, 0.f), c_fFrame);
	m_oCpt.Jump(c_fFrame, 1.f);
	m_oCpt.ActivatePhysicCharacter(true);
	EXPECT_EQ(m_oScene.World().GetDynamicsWorld().getNumCollisionObjects(), 0);
}

// The dynamic capsule: built at the same start, upright, placed by its feet
// (its centre half its cylinder height above), steered by its speed.
TEST_F(PhysicCharacterGoCpt, DynamicCapsuleMovesAndJumps)
{
	m_oCpt.m_bUseBuiltInCharacter = false;
	Start();
	oIDynamicCapsule* capsule = m_oCpt.GetCapsule();
	ASSERT_NE(capsule, nullptr);
	EXPECT_EQ(m_oCpt.GetCharacter(), nullptr);
	EXPECT_FLOAT_EQ(capsule->GetRadius(), 0.4f);
	EXPECT_FLOAT_EQ(capsule->GetHeight(), 1.8f);
	EXPECT_FLOAT_EQ(capsule->GetMass(), 1.f);
	EXPECT_NEAR(capsule->GetPosition().m_fY, 12.f, 1e-5f) << "the centre 10 m up";
	EXPECT_NEAR(m_oCpt.GetPos().m_fY, 12.f - 0.9f, 1e-5f);
	btRigidBody& body = *static_cast<btRigidBody*>(capsule->_GetApiCollisionObject());
	EXPECT_FLOAT_EQ(body.getAngularFactor().x(), 0.f);
	EXPECT_FLOAT_EQ(body.getAngularFactor().y(), 1.f) << "turns about the vertical only";
	EXPECT_FLOAT_EQ(body.getAngularFactor().z(), 0.f);
	EXPECT_NE(m_oScene.Run().Schedule().find("40\n"), std::string::npos) << "the ground step at priority 40";

	m_oCpt.SetPos(oCVec3(0.f, 3.f, 0.f));
	EXPECT_NEAR(capsule->GetPosition().m_fY, 3.9f, 1e-5f);
	m_oCpt.SetRot(oCQuaternion(0.f, std::sin(0.25f), 0.f, std::cos(0.25f)));
	EXPECT_NEAR(capsule->GetPosition().m_fY, 3.9f, 1e-5f) << "turning keeps the place";

	capsule->SetSpeed(oCVec3(0.f, -3.f, 0.f));
	m_oCpt.Move(oCVec3(2.f, 7.f, 1.f), c_fFrame);
	EXPECT_TRUE(capsule->GetSpeed() == oCVec3(2.f, -3.f, 1.f)) << "the vertical speed is kept";

	m_oCpt.Jump(c_fFrame, 1.f);
	EXPECT_NEAR(body.getTotalForce().y(), 5.f / c_fFrame, 1e-2f) << "mass x jump speed / frame time";
	body.clearForces();
	for (float bad : {0.f, -c_fFrame, NAN})
	{
		m_oCpt.Jump(bad, 1.f);
		EXPECT_EQ(body.getTotalForce().y(), 0.f) << "no jump at a frame time of " << bad;
	}

	m_oScene.Stop();
	EXPECT_EQ(m_oCpt.GetCapsule(), nullptr);
	EXPECT_EQ(m_oScene.Run().Schedule().find("40\n"), std::string::npos) << "the step left with the capsule";
	EXPECT_EQ(m_oScene.World().GetDynamicsWorld().getNumCollisionObjects(), 0);
}

// The capsule's ground test over one frame: rising clearly is air without a
// look at contacts; otherwise a contact below the probe with an upward
// normal is ground. Friction grips on the ground and lets go in the air.
TEST_F(PhysicCharacterGoCpt, CapsuleGroundTest)
{
	m_oCpt.m_bUseBuiltInCharacter = false;
	Floor();
	Start();
	oIDynamicCapsule* capsule = m_oCpt.GetCapsule();
	ASSERT_NE(capsule, nullptr);
	m_oCpt.ActivatePhysicCharacter(true);
	oSTime frame;
	frame.m_fDelta = c_fFrame;
	struct Row
	{
		char const* m_szWhy;
		oCVec3 m_v3Centre;
		oCVec3 m_v3Speed;
		bool m_bGround;
	} const rows[] = {
		{"standing on the floor", oCVec3(0.f, 1.29f, 0.f), oCVec3(0.f, 0.f, 0.f), true},
		{"rising at (0, 1, 0.5): in the air, contacts not asked", oCVec3(0.f, 1.29f, 0.f), oCVec3(0.f, 1.f, 0.5f), false},
		{"rising at (0, 1, 2): the contacts decide", oCVec3(0.f, 1.29f, 0.f), oCVec3(0.f, 1.f, 2.f), true},
		{"falling well above the floor", oCVec3(0.f, 4.f, 0.f), oCVec3(0.f, -1.f, 0.f), false},
		{"touching only the wall", oCVec3(4.61f, 4.f, 0.f), oCVec3(0.f, -1.f, 0.f), false},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		capsule->SetPosition(row.m_v3Centre);
		static_cast<btRigidBody*>(capsule->_GetApiCollisionObject())->setLinearVelocity(oBtVector(row.m_v3Speed));
		m_oScene.World().GetDynamicsWorld().updateAabbs();
		// From standing, so that the air time of one frame shows.
		m_oCpt._GameUpdateCapsuleBody(frame);
		m_oCpt._GameUpdateCapsuleBody(frame);
		if (row.m_bGround)
		{
			EXPECT_EQ(m_oCpt.GetAirTime(), 0.f);
			EXPECT_EQ(capsule->GetFriction(), 1.f);
		}
		else
		{
			EXPECT_GT(m_oCpt.GetAirTime(), 0.f);
			EXPECT_EQ(capsule->GetFriction(), 0.f);
		}
		EXPECT_TRUE(m_oCpt.IsOnGround()) << "under 0.1 s of air time";
		// Back to standing for the next row.
		capsule->SetPosition(oCVec3(0.f, 1.29f, 0.f));
		static_cast<btRigidBody*>(capsule->_GetApiCollisionObject())->setLinearVelocity(btVector3(0.f, 0.f, 0.f));
		m_oScene.World().GetDynamicsWorld().updateAabbs();
		m_oCpt._GameUpdateCapsuleBody(frame);
		ASSERT_EQ(m_oCpt.GetAirTime(), 0.f);
	}

	// Against the wall the air time keeps growing: off the ground at 0.1 s.
	capsule->SetPosition(oCVec3(4.61f, 4.f, 0.f));
	m_oScene.World().GetDynamicsWorld().updateAabbs();
	for (int i = 0; i < 5; ++i)
		m_oCpt._GameUpdateCapsuleBody(frame);
	EXPECT_TRUE(m_oCpt.IsOnGround()) << "0.083 s";
	m_oCpt._GameUpdateCapsuleBody(frame);
	EXPECT_FALSE(m_oCpt.IsOnGround()) << "0.1 s";
	EXPECT_EQ(capsule->GetFriction(), 0.f) << "slides off the wall";
}

// A capsule dropped on the floor through the scene's own steps: the ground
// step and the world agree that it landed.
TEST_F(PhysicCharacterGoCpt, CapsuleLandsThroughTheSceneSteps)
{
	m_oCpt.m_bUseBuiltInCharacter = false;
	Floor();
	Start();
	m_oScene.World().SetGravity(oCVec3(0.f, -9.81f, 0.f));
	m_oCpt.SetPos(oCVec3(0.f, 1.f, 0.f));
	m_oCpt.ActivatePhysicCharacter(true);
	m_oScene.Steps(12, c_fFrame);
	EXPECT_FALSE(m_oCpt.IsOnGround()) << "falling for 0.2 s";
	m_oScene.Steps(90, c_fFrame);
	EXPECT_TRUE(m_oCpt.IsOnGround());
	EXPECT_NEAR(m_oCpt.GetPos().m_fY, 0.4f, 0.05f) << "the feet are the cylinder's end, a radius above the floor";
}

// Minor 1 of the former class name carries the filter as two words and none
// of the later fields; the current form goes through both formats.
TEST_F(PhysicCharacterGoCpt, StoredForms)
{
	oCPhysicCharacterGoCpt old;
	ASSERT_TRUE(oTestLoadObject(old, oTestReadFile(TARN_TEST_DATA "/CharacterCpt.m1.ot"), false));
	EXPECT_FLOAT_EQ(old.m_fWidth, 0.5f);
	EXPECT_FLOAT_EQ(old.m_fHeight, 2.5f);
	EXPECT_FLOAT_EQ(old.m_fGravity, 19.6f);
	EXPECT_FLOAT_EQ(old.m_fFallSpeed, 3.f);
	EXPECT_FLOAT_EQ(old.m_fStepHeight, 0.25f);
	EXPECT_EQ(old.m_oFilter.GetGroup(), 4u);
	EXPECT_EQ(old.m_oFilter.GetMask(), 9u);
	EXPECT_TRUE(old.m_bUseBuiltInCharacter) << "default: minor 2 stored it";
	EXPECT_FLOAT_EQ(old.m_fJumpUpSpeed, 5.f);
	EXPECT_NEAR(old.m_fMaxSlope, 0.7853982f, 1e-7f);

	oCPhysicCharacterGoCpt saved;
	saved.m_fWidth = 0.3f;
	saved.m_fHeight = 1.2f;
	saved.m_fGravity = 9.8f;
	saved.m_fFallSpeed = 12.f;
	saved.m_fStepHeight = 0.4f;
	saved.m_bUseBuiltInCharacter = false;
	saved.m_fJumpUpSpeed = 7.f;
	saved.m_fMaxSlope = 0.6f;
	saved.m_fJumpForceForward = 2.f;
	saved.m_oFilter = oCPhysicFilter(0x70, 0x07);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const data = oTestSaveObject(saved, binary);
		oCPhysicCharacterGoCpt back;
		ASSERT_TRUE(oTestLoadObject(back, data, binary));
		EXPECT_EQ(back.m_fWidth, 0.3f);
		EXPECT_EQ(back.m_fHeight, 1.2f);
		EXPECT_EQ(back.m_fGravity, 9.8f);
		EXPECT_EQ(back.m_fFallSpeed, 12.f);
		EXPECT_EQ(back.m_fStepHeight, 0.4f);
		EXPECT_FALSE(back.m_bUseBuiltInCharacter);
		EXPECT_EQ(back.m_fJumpUpSpeed, 7.f);
		EXPECT_EQ(back.m_fMaxSlope, 0.6f);
		EXPECT_EQ(back.m_fJumpForceForward, 5.f) << "kept in memory only";
		EXPECT_TRUE(back.m_oFilter == oCPhysicFilter::DefaultDynamic) << "the filter is not written";
	}

	std::string broken = oTestReadFile(TARN_TEST_DATA "/CharacterCpt.m1.ot");
	broken.replace(broken.find("f|=2.5"), 6, "f|=nan");
	oCPhysicCharacterGoCpt refused;
	EXPECT_FALSE(oTestLoadObject(refused, broken, false)) << "a NaN height";
	std::string cut = oTestReadFile(TARN_TEST_DATA "/CharacterCpt.m1.ot");
	cut = cut.substr(0, cut.find("u|=9"));
	EXPECT_FALSE(oTestLoadObject(refused, cut, false)) << "cut in the filter words";
}
