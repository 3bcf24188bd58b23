// Riding platforms: a test rider with a small ball of collision on static
// shape-list objects whose components carry what stands on them; who gets
// attached, how far riders move, and the context's list.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CollisionFixture.h"
#include "Engine/Scene/oGameScene.h"
#include "Math/GeometryRecorder.h"
#include "PhysicsGame/oPhysicStaticGo.h"
#include "PhysicsGame/oPlatformAttach.h"
#include "PhysicsScene.h"
#include "Support/TestReflection.h"

namespace
{
	// A rider: a ball of radius 0.5 at its position, registered with the
	// scene's platforming context while it is registered itself.
	class oCTestRider : public oIPlatformAttachable
	{
		oREFLECTED_VIRTUAL_CLASS(oCTestRider, oIPlatformAttachable, 0x7E57A11)
	public:
		void OnGameRegister() override
		{
			oIPlatformAttachable::OnGameRegister();
			oIPhysicWorld* world = GetScene()->GetPhysicWorld();
			m_pBall = world->CreateStaticSphere(oCPhysicFilter::DefaultDynamic, 0.5f, oSBulletCollisionObjectParam());
			m_pBall->SetPosition(m_v3InitialPos);
			m_pBall->Activate(true);
			SetOwnCollision(m_pBall);
			if (oCPlatformingSceneContext* context = Context())
				context->RegisterAttachable(*this);
		}
		void OnGameUnregister() override
		{
			oIPlatformAttachable::OnGameUnregister();
			SetOwnCollision(nullptr);
			m_pBall->GetWorld()->DestroyStaticSphere(*m_pBall);
			m_pBall = nullptr;
		}
		void MoveWithPlatform(oCVec3 const& displacement) override
		{
			m_v3Moved = m_v3Moved + displacement;
			m_v3InitialPos = m_v3InitialPos + displacement;
			m_pBall->SetPosition(m_v3InitialPos);
		}
		oCPlatformingSceneContext* Context() const
		{
			return static_cast<oCPlatformingSceneContext*>(
				GetScene()->FindSceneContext(oCTKindTester<oIGameSceneContext, oCPlatformingSceneContext>()));
		}

		oIStaticSphere* m_pBall = nullptr;
		oCVec3 m_v3Moved = oCVec3::Null;
	};

	class PlatformAttach : public ::testing::Test
	{
	protected:
		void SetUp() override { m_pScene->Scene().AddSceneContext(m_oContext); }
		void TearDown() override { m_pScene.reset(); }
		// A platform: a manual box of half sizes (2, 0.5, 2) turned about z,
		// carrying what stands on it.
		void Platform(oCPhysicStaticShapeListGo& go, oCVec3 const& at, float angle)
		{
			oCGoCptStaticShapeList& c = go.GrabCollisionCpt();
			c.m_uShapeType = oSPhysCpntShapeType::ManualBox;
			c.m_v3ManualHalfExtent = oCVec3(2.f, 0.5f, 2.f);
			c.SetContactFollowMovement(true);
			go.SetInitialRot(oCQuaternion(0.f, 0.f, std::sin(angle * 0.5f), std::cos(angle * 0.5f)));
			go.SetInitialPos(at);
			m_pScene->Add(go);
		}
		// The rider just inside the platform's top face (turned with it) or
		// against its +x side.
		void OnTop(oCTestRider& rider, oCVec3 const& at, float angle)
		{
			oCVec3 const up(-std::sin(angle), std::cos(angle), 0.f);
			rider.SetInitialPos(at + up * (0.5f + 0.49f));
			m_pScene->Add(rider);
		}
		oCPlatformAttachPoint const& PointOf(oCPhysicStaticShapeListGo const& go) { return go.GetCollisionCpt().GetAttachPoint(); }

		oCPlatformingSceneContext m_oContext;
		oCPhysicStaticShapeListGo m_oA, m_oB;
		oCTestRider m_oRider, m_oSide;
		std::unique_ptr<oCPhysicsScene> m_pScene = std::make_unique<oCPhysicsScene>();
	};
} // namespace

void oCTestRider::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestRider)

TEST_F(PlatformAttach, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCPlatformAttachPoint", 0xED072CA, nullptr, 1, 0, false},
		{"oIPlatformAttachable", 0xED06F63, "oCPosRotGo", 1, 0, true},
		{"oCPlatformingSceneContext", 0xDF6C906, "oIGameSceneContext", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCPlatformAttachPoint point;
	EXPECT_EQ(point.GetPlatformObject(), nullptr);
	EXPECT_EQ(point.GetContext(), nullptr);
	EXPECT_TRUE(point.GetPassengers().IsEmpty());
	EXPECT_EQ(m_oRider.GetOwnCollision(), nullptr);
	EXPECT_FALSE(m_oRider.CanAttachTo(point)) << "no own collision";
}

// On a slope of 60 degrees (normal y 0.5) the rider is taken at the
// platform's next move and moved as far; one against the side is not.
TEST_F(PlatformAttach, RidersStandingOnAreCarried)
{
	float const slope = 1.0471976f;
	Platform(m_oA, oCVec3(0.f, 0.f, 0.f), slope);
	OnTop(m_oRider, oCVec3(0.f, 0.f, 0.f), slope);
	// The side rider just inside the +x face of a flat platform B.
	Platform(m_oB, oCVec3(0.f, 20.f, 0.f), 0.f);
	m_oSide.SetInitialPos(oCVec3(2.49f, 20.f, 0.f));
	m_pScene->Add(m_oSide);
	m_pScene->Register();
	EXPECT_EQ(m_oContext.GetAttachables().GetLength(), 2u);

	m_oA.SetInitialPos(oCVec3(0.f, 0.f, 3.f));
	EXPECT_EQ(m_oRider.GetAttachPoint(), &PointOf(m_oA));
	ASSERT_EQ(PointOf(m_oA).GetPassengers().GetLength(), 1u);
	GeometryRecorderNear(m_oRider.m_v3Moved, oCVec3(0.f, 0.f, 3.f));
	m_oA.SetInitialPos(oCVec3(1.f, 0.5f, 3.f));
	GeometryRecorderNear(m_oRider.m_v3Moved, oCVec3(1.f, 0.5f, 3.f)); // carried on every move

	m_oB.SetInitialPos(oCVec3(0.f, 21.f, 0.f));
	EXPECT_EQ(m_oSide.GetAttachPoint(), nullptr) << "a side contact is no standing";
	EXPECT_TRUE(PointOf(m_oB).GetPassengers().IsEmpty());
	GeometryRecorderNear(m_oSide.m_v3Moved, oCVec3::Null);
}

// A rider carried by A is not taken by B while it is on A's list, even
// standing on B; once it detaches, B takes it.
TEST_F(PlatformAttach, ARiderOfAIsNotTakenByB)
{
	Platform(m_oA, oCVec3(0.f, 0.f, 0.f), 0.f);
	Platform(m_oB, oCVec3(3.9f, 0.f, 0.f), 0.f);
	OnTop(m_oRider, oCVec3(2.f, 0.f, 0.f), 0.f);
	m_pScene->Register();
	m_oA.SetInitialPos(oCVec3(0.f, 0.f, 0.f + 0.001f));
	ASSERT_EQ(m_oRider.GetAttachPoint(), &PointOf(m_oA));
	m_oB.SetInitialPos(oCVec3(3.9f, 0.f, 0.f));
	EXPECT_EQ(m_oRider.GetAttachPoint(), &PointOf(m_oA));
	EXPECT_TRUE(PointOf(m_oB).GetPassengers().IsEmpty());

	m_oRider.Detach();
	EXPECT_EQ(m_oRider.GetAttachPoint(), nullptr);
	EXPECT_TRUE(PointOf(m_oA).GetPassengers().IsEmpty());
	m_oB.SetInitialPos(oCVec3(3.9f, 0.f, 1.f));
	EXPECT_EQ(m_oRider.GetAttachPoint(), &PointOf(m_oB));

	// Off the platform, it detaches when asked to check.
	m_oRider.MoveWithPlatform(oCVec3(0.f, 5.f, 0.f));
	m_oRider.CheckPlatformDetach();
	EXPECT_EQ(m_oRider.GetAttachPoint(), nullptr);
	EXPECT_TRUE(PointOf(m_oB).GetPassengers().IsEmpty());
}

// The context keeps each rider once, in order; a free rider's Detach does
// nothing; a platform going away lets its riders go.
TEST_F(PlatformAttach, ContextListAndDetaching)
{
	Platform(m_oA, oCVec3(0.f, 0.f, 0.f), 0.f);
	OnTop(m_oRider, oCVec3(0.f, 0.f, 0.f), 0.f);
	m_oSide.SetInitialPos(oCVec3(50.f, 0.f, 0.f));
	m_pScene->Add(m_oSide);
	m_pScene->Register();
	m_oContext.RegisterAttachable(m_oRider);
	m_oContext.RegisterAttachable(m_oSide);
	ASSERT_EQ(m_oContext.GetAttachables().GetLength(), 2u) << "registering again keeps one entry";
	EXPECT_EQ(m_oContext.GetAttachables()[0], &m_oRider);
	m_oSide.Detach();
	EXPECT_EQ(m_oSide.GetAttachPoint(), nullptr);
	m_oContext.UnregisterAttachable(m_oRider);
	m_oContext.UnregisterAttachable(m_oRider);
	ASSERT_EQ(m_oContext.GetAttachables().GetLength(), 1u);
	EXPECT_EQ(m_oContext.GetAttachables()[0], &m_oSide);
	m_oContext.RegisterAttachable(m_oRider);

	m_oA.SetInitialPos(oCVec3(0.f, 0.1f, 0.f));
	ASSERT_EQ(m_oRider.GetAttachPoint(), &PointOf(m_oA));
	m_pScene->Unregister();
	EXPECT_EQ(m_oRider.GetAttachPoint(), nullptr) << "the platform gone";
	EXPECT_TRUE(m_oContext.GetAttachables().IsEmpty()) << "riders leave the context as they unregister";
}

// Without a platforming context in the scene, contact following takes no
// passengers.
TEST_F(PlatformAttach, NoContextNoPassengers)
{
	m_pScene->Scene().RemoveSceneContext(m_oContext);
	Platform(m_oA, oCVec3(0.f, 0.f, 0.f), 0.f);
	OnTop(m_oRider, oCVec3(0.f, 0.f, 0.f), 0.f);
	m_pScene->Register();
	EXPECT_EQ(PointOf(m_oA).GetContext(), nullptr);
	m_oA.SetInitialPos(oCVec3(0.f, 0.f, 2.f));
	EXPECT_EQ(m_oRider.GetAttachPoint(), nullptr);
	GeometryRecorderNear(m_oRider.m_v3Moved, oCVec3::Null);
}
