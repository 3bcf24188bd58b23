// Ropes of capsule bodies: their layout and measures, their joints, the
// attachment of their ends and the refusals.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "Bullet/oBulletObjects.h"
#include "Bullet/oBulletSoftRope.h"
#include "Bullet/oBulletWorld.h"
#include "Threading/oScheduler.h"

namespace
{
	// Advances the world by frames of 1/60 s, the same length the worlds here are constructed
	// with; 600 frames make ten seconds.
	void oStepRope(oCBulletWorld& world, int frames)
	{
		oSTime time;
		time.m_fDelta = 1.f / 60.f;
		for (int i = 0; i < frames; ++i)
			world.Update(time);
	}

	// Gives access to elements, joints and attachments, which the interface hides. The cast is
	// unchecked and relies on the rope coming from oCBulletWorld.
	oCBulletSoftRope& oBullet(oISoftRope& rope)
	{
		return static_cast<oCBulletSoftRope&>(rope);
	}
} // namespace

// Follows one rope of ten elements from creation through two layouts to destruction, then checks
// the smallest rope there is.
TEST(BulletSoftRope, LayoutMeasuresAndJoints)
{
	oCBulletWorld world(1.f / 60.f, 0);
	oISoftRope* rope = world.CreateSoftRope(oCPhysicFilter::DefaultDynamic, 10, 0.2f, 0.1f, 0.5f);
	ASSERT_NE(rope, nullptr);
	EXPECT_EQ(rope->GetElemCount(), 10u);
	EXPECT_FLOAT_EQ(rope->GetElemLength(), 0.5f);
	EXPECT_FLOAT_EQ(rope->GetElemRadius(), 0.1f);
	EXPECT_EQ(oBullet(*rope).GetJointCount(), 9u);
	EXPECT_EQ(world.GetDynamicsWorld().getNumCollisionObjects(), 10) << "in the simulation from its creation";
	EXPECT_EQ(world.GetDynamicsWorld().getNumConstraints(), 9);
	// The user pointer is untyped, so the rope is cast to the base whose address is stored;
	// another base could have a different address.
	EXPECT_EQ(oBullet(*rope).GrabElement(3).getUserPointer(), static_cast<oIPhysicObject*>(rope));
	EXPECT_FLOAT_EQ(oBullet(*rope).GrabElement(3).getFriction(), 4.f);

	rope->ResetAligned(oCMatrix4::Identity);
	oCMatrix4 m[10];
	oCTBuffer<oCMatrix4> positions(m);
	rope->GetElemPositions(positions);
	for (unsigned i = 0; i < 10; ++i)
	{
		// The spacing is the cylinder length 0.5, a cap of radius 0.1 at either end and a gap of
		// 0.01. Element 9 therefore lies at 9 * 0.71 = 6.39.
		EXPECT_NEAR(m[i].GetTranslation().m_fY, 0.71f * float(i), 1e-5f) << "0.5 + 0.2 + 0.01 apart: " << i;
		EXPECT_EQ(m[i].GetTranslation().m_fX, 0.f);
	}
	oCMatrix4 end;
	// The end transform is that of the last element's centre, not of the rope's tip.
	rope->GetEndTransform(end);
	EXPECT_NEAR(end.GetTranslation().m_fY, 6.39f, 1e-5f);
	oCMatrix4 start;
	rope->GetStartTransform(start);
	EXPECT_TRUE(start.GetTranslation() == oCVec3(0.f, 0.f, 0.f));

	// Laid along another frame's Y axis: a quarter turn about Z puts it on -X.
	oCMatrix4 turned;
	turned.SetRotation(oCVec3(0.f, 0.f, 1.5707964f));
	turned.SetTranslation(oCVec3(0.f, 10.f, 0.f));
	// Laying the rope out again replaces the earlier layout: the end moves from (0, 6.39, 0) to
	// (-6.39, 10, 0).
	rope->ResetAligned(turned);
	rope->GetEndTransform(end);
	EXPECT_NEAR(end.GetTranslation().m_fX, -6.39f, 1e-4f);
	EXPECT_NEAR(end.GetTranslation().m_fY, 10.f, 1e-4f);

	// A short buffer gets what fits.
	oCMatrix4 few[3];
	oCTBuffer<oCMatrix4> short3(few);
	// Ten elements into room for three: writing has to stop at the buffer's length. Index 2 lies
	// at 2 * 0.71 = 1.42 along -X.
	rope->GetElemPositions(short3);
	EXPECT_NEAR(few[2].GetTranslation().m_fX, -1.42f, 1e-4f);
	world.DestroySoftRope(*rope);
	EXPECT_EQ(world.GetDynamicsWorld().getNumCollisionObjects(), 0);
	EXPECT_EQ(world.GetDynamicsWorld().getNumConstraints(), 0);

	// The lower limit: a count of one gives 1 - 1 = 0 joints.
	oISoftRope* one = world.CreateSoftRope(oCPhysicFilter::DefaultDynamic, 1, 0.2f, 0.1f, 0.5f);
	ASSERT_NE(one, nullptr);
	EXPECT_EQ(oBullet(*one).GetJointCount(), 0u) << "one element, no joint";
	EXPECT_EQ(world.GetDynamicsWorld().getNumConstraints(), 0);
	world.DestroySoftRope(*one);
}

// Each row spoils one argument and must yield null with nothing left in the world. NaN has rows of
// its own because every ordered comparison with it is false, so a test such as mass <= 0 would let
// it through.
TEST(BulletSoftRope, BadInputMakesNoRope)
{
	struct Row
	{
		char const* m_szWhy;
		// Unsigned, so 0 - 1 would wrap round to 4294967295.
		unsigned m_uCount;
		float m_fMass, m_fRadius, m_fHeight;
	} const rows[] = {
		{"no element: 0 - 1 joints would be reserved", 0, 1.f, 0.1f, 0.5f},
		{"a NaN mass", 3, NAN, 0.1f, 0.5f},
		{"a static mass", 3, FLT_MAX, 0.1f, 0.5f},
		{"a NaN radius", 3, 1.f, NAN, 0.5f},
		{"a negative height", 3, 1.f, 0.1f, -0.5f},
	};
	// One world serves all rows, so a body left by one refusal would also show in the rows after
	// it.
	oCBulletWorld world(1.f / 60.f, 0);
	for (Row const& row : rows)
	{
		EXPECT_EQ(world.CreateSoftRope(oCPhysicFilter::DefaultDynamic, row.m_uCount, row.m_fMass, row.m_fRadius, row.m_fHeight), nullptr)
			<< row.m_szWhy;
		EXPECT_EQ(world.GetDynamicsWorld().getNumCollisionObjects(), 0) << row.m_szWhy;
	}
}

// Counts constraints to follow the attachments: five elements have four joints of their own, and
// each held end adds one. The world is never stepped, so the changes come from the calls alone.
TEST(BulletSoftRope, AttachingTheEnds)
{
	oCBulletWorld world(1.f / 60.f, 0);
	world.SetGravity(oCVec3(0.f, -9.81f, 0.f));
	oISoftRope* rope = world.CreateSoftRope(oCPhysicFilter::DefaultDynamic, 5, 0.2f, 0.1f, 0.5f);
	rope->ResetAligned(oCMatrix4::Identity);
	btRigidBody& last = oBullet(*rope).GrabElement(4);
	btRigidBody& first = oBullet(*rope).GrabElement(0);

	oIStaticBox* wall = world.CreateStaticBox(oCPhysicFilter::DefaultStatic, oCVec3(1.f), {});
	wall->Activate(true);
	// A refusal must leave the rope as it was, which the next two checks confirm.
	EXPECT_FALSE(rope->AttachStart(*wall, oCMatrix4::Identity)) << "a static box is no dynamic body";
	EXPECT_FALSE(oBullet(*rope).GetStartAttach().IsAttached());
	EXPECT_EQ(world.GetDynamicsWorld().getNumConstraints(), 4);

	oIDynamicBox* box = world.CreateDynamicBox(oCPhysicFilter::DefaultDynamic, 1.f, oCVec3(0.5f));
	box->Activate(true);
	ASSERT_TRUE(rope->AttachEnd(*box, oCMatrix4::Identity));
	EXPECT_EQ(last.getActivationState(), DISABLE_DEACTIVATION) << "an attached end never sleeps";
	EXPECT_EQ(world.GetDynamicsWorld().getNumConstraints(), 5);
	ASSERT_TRUE(rope->AttachEnd(*box, oCMatrix4::Identity));
	EXPECT_EQ(world.GetDynamicsWorld().getNumConstraints(), 5) << "a second attachment replaces the first";
	// Read after the second attachment, so this is the joint that replaced the first.
	btConeTwistConstraint const* joint = oBullet(*rope).GetEndAttach().GetJoint();
	ASSERT_NE(joint, nullptr);
	EXPECT_FLOAT_EQ(joint->getSwingSpan1(), SIMD_PI / 4.f);
	EXPECT_FLOAT_EQ(joint->getSwingSpan2(), SIMD_PI / 2.f);
	EXPECT_FLOAT_EQ(joint->getTwistSpan(), SIMD_PI / 2.f);
	// Frame A belongs to the rope element: half the cylinder length of 0.5 along its Y axis,
	// without the cap.
	EXPECT_FLOAT_EQ(joint->getFrameOffsetA().getOrigin().y(), 0.25f) << "the upper end of the last cylinder";

	rope->DetachEnd();
	// Bullet's setActivationState ignores a body in DISABLE_DEACTIVATION, so coming back to
	// ACTIVE_TAG takes forceActivationState.
	EXPECT_EQ(last.getActivationState(), ACTIVE_TAG) << "detached it may sleep again";
	EXPECT_EQ(world.GetDynamicsWorld().getNumConstraints(), 4);
	rope->DetachEnd(); // nothing attached: nothing happens

	oIDynamicSphere* ball = world.CreateDynamicSphere(oCPhysicFilter::DefaultDynamic, 1.f, 0.3f);
	ball->Activate(true);
	ASSERT_TRUE(rope->AttachStart(*ball, oCMatrix4::Identity));
	// The start is held at the lower end of the first cylinder, hence the opposite sign.
	EXPECT_FLOAT_EQ(oBullet(*rope).GetStartAttach().GetJoint()->getFrameOffsetA().getOrigin().y(), -0.25f);
	EXPECT_EQ(first.getActivationState(), DISABLE_DEACTIVATION);

	// A body of another world cannot hold an end.
	oCBulletWorld other(1.f / 60.f, 0);
	oIDynamicBox* elsewhere = other.CreateDynamicBox(oCPhysicFilter::DefaultDynamic, 1.f, oCVec3(0.5f));
	// The end is free at this point, so the refusal does not come from an earlier attachment.
	EXPECT_FALSE(rope->AttachEnd(*elsewhere, oCMatrix4::Identity));
	EXPECT_EQ(other.GetDynamicsWorld().getNumConstraints(), 0);
	other.DestroyDynamicBox(*elsewhere);

	// Leaving the world with an end attached detaches it: no joint is left
	// on a body outside the world.
	world.DestroySoftRope(*rope);
	// The start was still held by the ball: the four inner joints and that fifth one all have to
	// go.
	EXPECT_EQ(world.GetDynamicsWorld().getNumConstraints(), 0);
	world.DestroyDynamicSphere(*ball);
	world.DestroyDynamicBox(*box);
	world.DestroyStaticBox(*wall);
}

// The one element of a rope held at both ends stays awake while either holds.
TEST(BulletSoftRope, OneElementHeldAtBothEnds)
{
	oCBulletWorld world(1.f / 60.f, 0);
	oISoftRope* rope = world.CreateSoftRope(oCPhysicFilter::DefaultDynamic, 1, 0.2f, 0.1f, 0.5f);
	oIDynamicBox* a = world.CreateDynamicBox(oCPhysicFilter::DefaultDynamic, 1.f, oCVec3(0.5f));
	oIDynamicBox* b = world.CreateDynamicBox(oCPhysicFilter::DefaultDynamic, 1.f, oCVec3(0.5f));
	a->Activate(true);
	b->Activate(true);
	// With a single element, start and end act on the same body, so releasing one end must not
	// undo what the other needs.
	ASSERT_TRUE(rope->AttachStart(*a, oCMatrix4::Identity));
	ASSERT_TRUE(rope->AttachEnd(*b, oCMatrix4::Identity));
	btRigidBody& element = oBullet(*rope).GrabElement(0);
	rope->DetachStart();
	EXPECT_EQ(element.getActivationState(), DISABLE_DEACTIVATION) << "the end still holds it";
	rope->DetachEnd();
	EXPECT_EQ(element.getActivationState(), ACTIVE_TAG);
	world.DestroySoftRope(*rope);
	world.DestroyDynamicBox(*a);
	world.DestroyDynamicBox(*b);
}

// A rope hung between two boxes held in place stays finite, and its middle
// sags below its ends.
TEST(BulletSoftRope, HungBetweenTwoBoxesStaysFinite)
{
	oCBulletWorld world(1.f / 60.f, 0);
	world.SetGravity(oCVec3(0.f, -9.81f, 0.f));
	oISoftRope* rope = world.CreateSoftRope(oCPhysicFilter::DefaultDynamic, 8, 0.1f, 0.05f, 0.3f);
	oCMatrix4 along;
	along.SetRotation(oCVec3(0.f, 0.f, -1.5707964f)); // Y axis on +X
	along.SetTranslation(oCVec3(0.f, 5.f, 0.f));
	rope->ResetAligned(along);
	// Eight elements have seven gaps between centres: 7 * (0.3 + 0.1 + 0.01) = 2.87.
	float const span = 7.f * oBullet(*rope).GetElemSpacing();
	oIDynamicBox* left = world.CreateDynamicBox(oCPhysicFilter::DefaultDynamic, 1.f, oCVec3(0.2f));
	oIDynamicBox* right = world.CreateDynamicBox(oCPhysicFilter::DefaultDynamic, 1.f, oCVec3(0.2f));
	left->SetPosition(oCVec3(-0.5f, 5.f, 0.f));
	right->SetPosition(oCVec3(span + 0.5f, 5.f, 0.f));
	for (oIDynamicBox* b : {left, right})
	{
		// Set before activation; otherwise gravity would pull the boxes down together with the
		// rope.
		b->SetTranslationConstraint(false, false, false); // held where they are
		b->Activate(true);
	}
	oCMatrix4 frame;
	frame.SetRotation(oCVec3(0.f, 0.f, -1.5707964f));
	// Moves the anchor 0.3 from the box centre towards the rope, to x = -0.2, near the first
	// cylinder's end at -0.15. The right box mirrors this with -0.3.
	frame.SetTranslation(oCVec3(0.3f, 0.f, 0.f));
	ASSERT_TRUE(rope->AttachStart(*left, frame));
	frame.SetTranslation(oCVec3(-0.3f, 0.f, 0.f));
	ASSERT_TRUE(rope->AttachEnd(*right, frame));
	oStepRope(world, 600);
	oCMatrix4 m[8];
	oCTBuffer<oCMatrix4> positions(m);
	rope->GetElemPositions(positions);
	// Covers the three axis rows and the translation in row 3; it is fatal so that a broken rope
	// does not report every entry.
	for (oCMatrix4 const& e : m)
		for (int r = 0; r < 4; ++r)
			for (int c = 0; c < 3; ++c)
				ASSERT_TRUE(std::isfinite(e(r, c)));
	EXPECT_LT(m[4].GetTranslation().m_fY, 5.f) << "the middle sags";
	EXPECT_GT(m[4].GetTranslation().m_fY, 0.f);
	// The rope goes first, while the boxes its end joints refer to still exist.
	world.DestroySoftRope(*rope);
	world.DestroyDynamicBox(*left);
	world.DestroyDynamicBox(*right);
}
