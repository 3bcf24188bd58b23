// The kinematic character: its capsule and placement by the feet, its
// registry default, and its walking, stepping, falling and jumping step by
// step against a raw Bullet controller built the same way in the same world.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Bullet/oBulletCharacter.h"
#include "Bullet/oBulletWorld.h"
#include "Math/Vectors/oQuaternion.h"
#include "Support/TestRawCharacter.h"
#include "Threading/oScheduler.h"

namespace
{
	constexpr float c_fStep = 1.f / 60.f;

	// A world of static boxes (group 1) with one engine character (group
	// 0x10) and one raw controller (group 0x20) at the same place: each
	// collides with the boxes and never with the other.
	class oCCharacterPair
	{
	public:
		static constexpr float c_fRadius = 0.4f, c_fHeight = 1.8f, c_fStepHeight = 0.35f;
		static constexpr float c_fGravity = 29.4f, c_fFallSpeed = 10.f, c_fJumpSpeed = 6.f, c_fMaxSlope = 0.7853982f;

		oCCharacterPair() : m_oWorld(c_fStep, 3)
		{
			m_oWorld.SetAdaptiveStep(true);
			m_oWorld.SetForceUpdateAllAabbs(false);
		}
		~oCCharacterPair()
		{
			m_pRaw.reset();
			if (m_pCharacter)
				m_oWorld.DestroyCharacter(*m_pCharacter);
			for (oIStaticBox* box : m_apBoxes)
				m_oWorld.DestroyStaticBox(*box);
		}
		void Box(oCVec3 const& min, oCVec3 const& max)
		{
			oIStaticBox* box = m_oWorld.CreateStaticBox(oCPhysicFilter(0x01, 0xFFFF), (max - min) * 0.5f, {});
			box->SetPosition((min + max) * 0.5f);
			box->Activate(true);
			m_apBoxes.AddCopy(box);
		}
		void Characters(oCVec3 const& feet)
		{
			m_pCharacter = m_oWorld.CreateCharacter(oCPhysicFilter(0x10, 0x01), c_fRadius, c_fHeight, c_fStepHeight);
			m_pCharacter->SetMaxSlope(c_fMaxSlope);
			m_pCharacter->SetFallSpeed(c_fFallSpeed);
			m_pCharacter->SetGravity(c_fGravity);
			m_pCharacter->SetPosition(feet);
			m_pCharacter->SetJumpUpSpeed(c_fJumpSpeed);
			m_pCharacter->Activate(true);
			m_pRaw = std::make_unique<oSRawCharacter>(m_oWorld.GetDynamicsWorld(), c_fRadius, c_fHeight, c_fStepHeight, 0x20, 0x01);
			btKinematicCharacterController& raw = m_pRaw->m_oController;
			raw.setMaxSlope(c_fMaxSlope);
			raw.setFallSpeed(c_fFallSpeed);
			raw.setGravity(btVector3(0.f, -c_fGravity, 0.f));
			m_pRaw->SetFeet(feet);
			raw.setJumpSpeed(c_fJumpSpeed);
		}
		// Both driven the same way for one frame, then compared.
		void Frame(oCVec3 const& velocity, int frame)
		{
			m_pCharacter->SetMove(velocity, c_fStep);
			m_pRaw->m_oController.setVelocityForTimeInterval(oBtVector(velocity), c_fStep);
			oSTime time;
			time.m_fDelta = c_fStep;
			m_oWorld.Update(time);
			oCVec3 const a = m_pCharacter->GetPosition(), b = m_pRaw->Feet();
			EXPECT_NEAR(a.m_fX, b.m_fX, 1e-5f) << "frame " << frame;
			EXPECT_NEAR(a.m_fY, b.m_fY, 1e-5f) << "frame " << frame;
			EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-5f) << "frame " << frame;
			EXPECT_EQ(m_pCharacter->IsOnGround(), m_pRaw->m_oController.onGround()) << "frame " << frame;
		}

		oCBulletWorld m_oWorld;
		oCTVector<oIStaticBox*> m_apBoxes;
		oIPhysicCharacter* m_pCharacter = nullptr;
		std::unique_ptr<oSRawCharacter> m_pRaw;
	};
} // namespace

TEST(BulletCharacter, CapsuleAndPlacementByTheFeet)
{
	oCBulletWorld world(c_fStep, 0);
	oIPhysicCharacter* c = world.CreateCharacter(oCPhysicFilter::DefaultDynamic, 0.4f, 1.8f, 0.3f);
	ASSERT_NE(c, nullptr);
	oCBulletPhysicCharacter& bullet = *static_cast<oCBulletPhysicCharacter*>(c);
	EXPECT_FLOAT_EQ(2.f * bullet.GetCapsule().getHalfHeight(), 1.0f) << "cylinder part";
	EXPECT_FLOAT_EQ(bullet.GetCapsule().getRadius(), 0.4f);
	EXPECT_FLOAT_EQ(c->GetHalfHeight(), 0.9f);
	EXPECT_EQ(c->GetKind(), oSPhysicObjectKind::Count) << "the base kind operation";
	EXPECT_EQ(bullet.GrabGhost().getCollisionFlags(), 18);
	EXPECT_EQ(bullet.GrabGhost().getUserPointer(), static_cast<oIPhysicObject*>(c));
	// Upright from the start: the controller's up axis does not lay it down.
	btMatrix3x3 const& basis = bullet.GrabGhost().getWorldTransform().getBasis();
	EXPECT_FLOAT_EQ(basis.getColumn(1).y(), 1.f) << "the capsule's axis is world Y";

	c->SetPosition(oCVec3(0.f, 0.f, 0.f));
	EXPECT_FLOAT_EQ(bullet.GrabGhost().getWorldTransform().getOrigin().y(), 0.9f);
	EXPECT_TRUE(c->GetPosition() == oCVec3(0.f, 0.f, 0.f));

	oCMatrix4 m;
	m.SetRotation(oCVec3(0.f, 0.5f, 0.f));
	m.SetTranslation(oCVec3(1.f, 2.f, 3.f));
	c->SetTransform(m);
	EXPECT_NEAR(c->GetPosition().m_fY, 2.f - 0.9f, 1e-6f) << "the matrix places the centre";
	oCVec3 const before = c->GetPosition();
	c->SetRotation(oCQuaternion::Identity);
	EXPECT_TRUE(c->GetPosition() == before) << "turning leaves the position";
	EXPECT_FLOAT_EQ(float(bullet.GrabGhost().getWorldTransform().getBasis().getColumn(0).x()), 1.f);

	// A non-finite position or move is refused and changes nothing.
	c->SetPosition(oCVec3(NAN, 0.f, 0.f));
	EXPECT_TRUE(c->GetPosition() == before);
	c->SetMove(oCVec3(0.f, 0.f, INFINITY), c_fStep);
	EXPECT_TRUE(bullet.GetController().getLinearVelocity().fuzzyZero());
	world.DestroyCharacter(*c);
	EXPECT_EQ(world.GetDynamicsWorld().getNumCollisionObjects(), 0);

	// Short: a sphere of the radius, still placed by half the height.
	oIPhysicCharacter* s = world.CreateCharacter(oCPhysicFilter::DefaultDynamic, 0.5f, 0.8f, 0.3f);
	EXPECT_FLOAT_EQ(static_cast<oCBulletPhysicCharacter*>(s)->GetCapsule().getHalfHeight(), 0.f);
	EXPECT_FLOAT_EQ(s->GetHalfHeight(), 0.4f);
	world.DestroyCharacter(*s);

	for (float bad : {NAN, -1.f, INFINITY})
		EXPECT_EQ(world.CreateCharacter(oCPhysicFilter::DefaultDynamic, bad, 1.8f, 0.3f), nullptr);
	EXPECT_EQ(world.GetDynamicsWorld().getNumCollisionObjects(), 0) << "nothing added for bad sizes";
}

TEST(BulletCharacter, RegistryDefaultAndSettings)
{
	oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName("oCBulletPhysicCharacter", true);
	ASSERT_NE(meta, nullptr);
	EXPECT_TRUE(meta->GetLabel() == "Bullet physic character");
	oCBulletPhysicCharacter* c = static_cast<oCBulletPhysicCharacter*>(meta->CreateObject());
	ASSERT_NE(c, nullptr);
	EXPECT_FLOAT_EQ(c->GetCapsule().getRadius(), 0.5f);
	EXPECT_FLOAT_EQ(2.f * c->GetCapsule().getHalfHeight(), 1.f);
	EXPECT_FLOAT_EQ(c->GetHalfHeight(), 1.f);
	EXPECT_FLOAT_EQ(c->GetController().getStepHeight(), 0.2f);

	c->SetGravity(9.f);
	EXPECT_FLOAT_EQ(c->GetGravity(), 9.f) << "positive pulls down";
	EXPECT_FLOAT_EQ(c->GrabController().getGravity().y(), -9.f);
	c->SetGravity(0.f);
	EXPECT_FLOAT_EQ(c->GetGravity(), 0.f);
	EXPECT_FLOAT_EQ(c->GrabController().getUp().y(), 1.f) << "no gravity keeps the up axis";
	c->SetFallSpeed(3.f);
	EXPECT_FLOAT_EQ(c->GetFallSpeed(), 3.f);
	c->SetJumpHeight(2.f);
	EXPECT_FLOAT_EQ(c->GetJumpHeight(), 2.f);
	c->SetMaxSlope(0.5f);
	EXPECT_FLOAT_EQ(c->GetMaxSlope(), 0.5f);
	c->SetJumpUpSpeed(4.f);
	EXPECT_FLOAT_EQ(c->GetController().getJumpSpeed(), 4.f);
	meta->DestroyObject(c);
}

// Walking, stepping up and falling off are the controller's: the character
// follows a raw controller driven the same way exactly, frame by frame.
TEST(BulletCharacter, WalksStepsAndFallsAsTheRawController)
{
	struct Row
	{
		char const* m_szWhy;
		void (*m_pfLevel)(oCCharacterPair&);
		oCVec3 m_v3Velocity;
		int m_iFrames;
		bool (*m_pfEnd)(oCVec3 const& feet);
	} const rows[] = {
		{"walking a flat floor", [](oCCharacterPair& p) { p.Box(oCVec3(-20.f, -1.f, -20.f), oCVec3(20.f, 0.f, 20.f)); },
			oCVec3(2.f, 0.f, 1.f), 90, [](oCVec3 const& f) { return f.m_fX > 2.5f && std::fabs(f.m_fY) < 0.05f; }},
		{"climbing a 0.2 m step",
			[](oCCharacterPair& p) {
				p.Box(oCVec3(-20.f, -1.f, -20.f), oCVec3(20.f, 0.f, 20.f));
				p.Box(oCVec3(1.f, 0.f, -5.f), oCVec3(6.f, 0.2f, 5.f));
			},
			oCVec3(2.f, 0.f, 0.f), 90, [](oCVec3 const& f) { return f.m_fX > 2.5f && std::fabs(f.m_fY - 0.2f) < 0.05f; }},
		{"walking off a ledge", [](oCCharacterPair& p) { p.Box(oCVec3(-20.f, -1.f, -20.f), oCVec3(1.f, 0.f, 20.f)); },
			oCVec3(2.f, 0.f, 0.f), 90, [](oCVec3 const& f) { return f.m_fY < -1.f; }},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCCharacterPair pair;
		row.m_pfLevel(pair);
		pair.Characters(oCVec3(0.f, 0.f, 0.f));
		for (int frame = 0; frame < row.m_iFrames && !HasFailure(); ++frame)
			pair.Frame(row.m_v3Velocity, frame);
		EXPECT_TRUE(row.m_pfEnd(pair.m_pCharacter->GetPosition()))
			<< pair.m_pCharacter->GetPosition().m_fX << ", " << pair.m_pCharacter->GetPosition().m_fY;
	}
}

// A jump starts whatever the character is doing: on the ground as Bullet's
// own jump, and falling with the same speed, flag, axis and position.
TEST(BulletCharacter, JumpsOnTheGroundAndWhileFalling)
{
	oCCharacterPair pair;
	pair.Box(oCVec3(-20.f, -1.f, -20.f), oCVec3(20.f, 0.f, 20.f));
	pair.Characters(oCVec3(0.f, 3.f, 0.f));
	// The controller moves nothing, not even down, without a move to make.
	oCVec3 const drift(0.01f, 0.f, 0.f);
	for (int frame = 0; frame < 10; ++frame)
		pair.Frame(drift, frame);
	oCBulletKinematicCharacterController const& own = static_cast<oCBulletPhysicCharacter*>(pair.m_pCharacter)->GetController();
	ASSERT_FALSE(pair.m_pCharacter->IsOnGround()) << "still falling";
	ASSERT_LT(own.GetVerticalVelocity(), 0.f);
	pair.m_pCharacter->Jump();
	pair.m_pRaw->m_oController.jump();
	EXPECT_FLOAT_EQ(own.GetVerticalVelocity(), oCCharacterPair::c_fJumpSpeed) << "the jump speed, as on the ground";
	EXPECT_TRUE(own.IsJumping());
	for (int frame = 10; frame < 80; ++frame)
		pair.Frame(drift, frame);
	EXPECT_TRUE(pair.m_pCharacter->IsOnGround()) << "landed";

	pair.m_pCharacter->Jump();
	pair.m_pRaw->m_oController.jump();
	for (int frame = 80; frame < 90; ++frame)
		pair.Frame(oCVec3(1.f, 0.f, 0.f), frame);
	EXPECT_GT(pair.m_pCharacter->GetPosition().m_fY, 0.5f) << "in the air after a jump from the ground";
}
