/*
 * Runs the world wrapper over a real Bullet simulation and checks how frame time becomes steps,
 * how bodies fall, rest and pause, and who owns what. Each simulation test builds its own world on
 * the stack, creates objects through it, places them, and activates them where they have to take
 * part. Update then advances them by the length of the frame it is given. Objects go back through
 * the destroy call of the world that made them, except where a test looks at what a dying world
 * leaves behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Bullet/oBulletObjects.h"
#include "Bullet/oBulletWorld.h"
#include "Math/Geometry/oExtentUnion.h"
#include "Threading/oScheduler.h"

namespace
{
	// The step lengths Bullet's internal tick callback saw.
	struct oSTickLog
	{
		std::vector<float> m_vfSteps;
		static void Tick(btDynamicsWorld* world, btScalar step)
		{
			// Bullet keeps the second argument of setInternalTickCallback as the world's user
			// info, which is how this static function finds its log. The log must stay alive while
			// the world is being stepped, and Bullet calls once per internal step, so the number
			// of entries is the number of steps.
			static_cast<oSTickLog*>(world->getWorldUserInfo())->m_vfSteps.push_back(float(step));
		}
	};

	// Starts from a default oSTime on each call, so nothing adds up between frames: the world sees
	// only this frame's length.
	oSTime oFrame(float dt)
	{
		oSTime t;
		t.Increment(dt);
		return t;
	}

	// A static floor 1 m thick whose top is y = 0.
	oIStaticBox* oMakeFloor(oCBulletWorld& world, oCPhysicFilter const& filter)
	{
		// The sizes are half sizes: 0.5 gives the 1 m thickness, and the centre at y = -0.5 brings
		// the top to 0. The caller destroys the floor.
		oIStaticBox* floor = world.CreateStaticBox(filter, oCVec3(20.f, 0.5f, 20.f), oSBulletCollisionObjectParam());
		floor->SetPosition(oCVec3(0.f, -0.5f, 0.f));
		floor->Activate(true);
		return floor;
	}
} // namespace

TEST(BulletWorld, SteppingTable)
{
	struct Row
	{
		char const* m_szWhy;
		// Three fixed steps cover 3 / 60 = 0.05 s. An adaptive world stretches its steps beyond
		// that, 0.06 / 3 = 0.02, while a fixed one still takes three of 1/60 and leaves the rest
		// of the 0.1 s unsimulated in that call. With 0 sub-steps the frame itself is the step.
		int m_iMaxSubSteps;
		bool m_bAdaptive;
		float m_fFrame;
		unsigned m_uSteps;
		float m_fStep;
	} const rows[] = {
		{"a frame of three fixed steps", 3, true, 0.05f, 3, 1.f / 60.f},
		{"a longer frame: three equal steps", 3, true, 0.06f, 3, 0.02f},
		{"a frame of 0.1 s: still three", 3, true, 0.1f, 3, 0.1f / 3.f},
		{"not adaptive: at most three fixed steps", 3, false, 0.1f, 3, 1.f / 60.f},
		{"no sub-steps: one step of the frame", 0, false, 0.037f, 1, 0.037f},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// A new world for each row, because Bullet carries unspent frame time over to the next
		// call.
		oCBulletWorld world(1.f / 60.f, row.m_iMaxSubSteps);
		world.SetAdaptiveStep(row.m_bAdaptive);
		oSTickLog log;
		world.GetDynamicsWorld().setInternalTickCallback(&oSTickLog::Tick, &log);
		world.Update(oFrame(row.m_fFrame));
		ASSERT_EQ(log.m_vfSteps.size(), row.m_uSteps);
		for (float step : log.m_vfSteps)
			EXPECT_NEAR(step, row.m_fStep, 1e-6f);
	}
	// Reflection builds the scene's world: (1/60, 0).
	oCBulletWorld made;
	EXPECT_FLOAT_EQ(made.GetFixedStep(), 1.f / 60.f);
	EXPECT_EQ(made.GetMaxSubSteps(), 0);
	EXPECT_FLOAT_EQ(made.GetGravity().m_fY, -10.f);
}

TEST(BulletWorld, RestFallAndPause)
{
	struct Row
	{
		char const* m_szWhy;
		// The second floor accepts only group bit 0x0001, and a pair needs both masks to agree, so
		// the box falls through.
		oCPhysicFilter m_oFloor;
		bool m_bRests;
	} const rows[] = {
		{"default filters collide", oCPhysicFilter::DefaultStatic, true},
		{"a floor whose mask rejects the box", oCPhysicFilter(0x0001, 0x0001), false},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCBulletWorld world(1.f / 60.f, 3);
		oIStaticBox* floor = oMakeFloor(world, row.m_oFloor);
		oIDynamicBox* box = world.CreateDynamicBox(oCPhysicFilter::DefaultDynamic, 1.f, oCVec3(0.5f));
		ASSERT_NE(box, nullptr);
		box->SetPosition(oCVec3(0.f, 2.f, 0.f));
		box->Activate(true);
		// 180 frames make 3 s. A box that lands rests with its centre at its half size, 0.5; one
		// in free fall drops about 45 m at a gravity of 10, far past the -5 limit.
		for (int i = 0; i < 180; ++i)
			world.Update(oFrame(1.f / 60.f));
		float const y = box->GetPosition().m_fY;
		if (row.m_bRests)
			EXPECT_NEAR(y, 0.5f, 0.05f);
		else
			EXPECT_LT(y, -5.f);

		// Disabled: every body stays; enabled: it goes on from there.
		world.m_bUpdateEnabled = false;
		oCMatrix4 before, after;
		box->GetTransform(before);
		for (int i = 0; i < 10; ++i)
			world.Update(oFrame(1.f / 60.f));
		box->GetTransform(after);
		// Compares bits, without a tolerance: a paused world may not move the box even by a
		// rounding error.
		EXPECT_EQ(std::memcmp(&before, &after, sizeof(before)), 0);
		world.m_bUpdateEnabled = true;
		world.Update(oFrame(1.f / 60.f));
		// Only the falling box must move in a single frame; the resting one may stay where it is.
		if (!row.m_bRests)
		{
			EXPECT_LT(box->GetPosition().m_fY, y);
		}
		world.DestroyDynamicBox(*box);
		world.DestroyStaticBox(*floor);
		EXPECT_EQ(world.GetDynamicsWorld().getNumCollisionObjects(), 0);
	}
}

TEST(BulletWorld, ObjectsGroupsAndKinds)
{
	oCBulletWorld world(1.f / 60.f, 3);

	// Remove then Add keeps the stored filter, not the creation one.
	oIDynamicSphere* ball = world.CreateDynamicSphere(oCPhysicFilter::DefaultDynamic, 1.f, 0.5f);
	EXPECT_EQ(ball->GetKind(), oSPhysicObjectKind::DynamicSphere);
	ball->SetFilter(oCPhysicFilter(0x0040, 0x0004));
	// Remove detaches the ball without freeing it, so the pointer stays good and can be added
	// again.
	world.Remove(*ball);
	EXPECT_EQ(ball->GetWorld(), nullptr);
	world.Add(*ball);
	EXPECT_EQ(ball->GetWorld(), &world);
	EXPECT_TRUE(ball->GetFilter() == oCPhysicFilter(0x0040, 0x0004));

	// Extents by kind: a cone makes a box of the extent's box half sizes.
	oCExtentUnion cone;
	cone.m_v3BoxExtent = oCVec3(0.5f, 0.75f, 1.f);
	// SetCone has to leave the box extent set above untouched: the half height checked below is
	// that 0.75.
	cone.SetCone(0.3f, 1.f);
	oIRigidObject* coneObject = world.CreateStaticExtent(oCPhysicFilter::DefaultStatic, cone, oSBulletCollisionObjectParam());
	ASSERT_NE(coneObject, nullptr);
	// The static_cast that follows is valid only for this class.
	EXPECT_EQ(coneObject->GetClassId(), oCBulletStaticBox::c_uClassId);
	btBoxShape const& box = static_cast<oCBulletStaticBox*>(coneObject)->m_oShape;
	// Bullet stores a box shrunk by its collision margin; the call with the margin gives back the
	// full half size.
	EXPECT_NEAR(box.getHalfExtentsWithMargin().y(), 0.75f, 1e-6f);
	oIDynamicBody* capsule = world.CreateDynamicExtent(oCPhysicFilter::DefaultDynamic, 2.f, oCExtentUnion(0.5f, 1.f, true));
	EXPECT_EQ(capsule->GetKind(), oSPhysicObjectKind::DynamicCapsule);

	// A destroy of the wrong kind reports and destroys nothing.
	world.DestroyDynamicExtent(*ball); // a sphere is a dynamic extent kind
	oIDynamicBox* other = world.CreateDynamicBox(oCPhysicFilter::DefaultDynamic, 1.f, oCVec3(1.f));
	world.DestroyStaticExtent(*other); // a dynamic box is no static extent
	oCBulletWorld elsewhere;
	elsewhere.DestroyDynamicBox(*other); // nor of that world
	// Still reporting its world shows that both refused calls left the box alone. It is destroyed
	// once, further down.
	EXPECT_EQ(other->GetWorld(), &world);
	world.DestroyStaticExtent(*coneObject);
	world.DestroyDynamicCapsule(*static_cast<oIDynamicCapsule*>(capsule));
	world.DestroyDynamicBox(*other);

	// Sixteen groups, one per bit; the seventeenth is refused.
	for (unsigned i = 0; i < 16; ++i)
	{
		oCBulletCollisionGroup* g = world.CreateCollisionGroup();
		ASSERT_NE(g, nullptr);
		EXPECT_EQ(g->m_uIndex, i);
		// The last group gets bit 0x8000. A seventeenth would need 0x10000, which a 16-bit filter
		// can't hold.
		EXPECT_EQ(g->m_u16Bit, uint16_t(1u << i));
	}
	EXPECT_EQ(world.CreateCollisionGroup(), nullptr);

	// Bad sizes and masses from level data: null, no Bullet assertion.
	EXPECT_EQ(world.CreateDynamicBox(oCPhysicFilter::DefaultDynamic, NAN, oCVec3(1.f)), nullptr);
	EXPECT_EQ(world.CreateDynamicSphere(oCPhysicFilter::DefaultDynamic, -1.f, 1.f), nullptr);
	EXPECT_EQ(world.CreateStaticBox(oCPhysicFilter::DefaultStatic, oCVec3(1.f, -2.f, 1.f), oSBulletCollisionObjectParam()), nullptr);
	EXPECT_EQ(world.CreateStaticCylinder(oCPhysicFilter::DefaultStatic, INFINITY, 1.f, oSBulletCollisionObjectParam()), nullptr);

	// Show off: debug drawing does nothing at all.
	EXPECT_FALSE(world.GetShowDebugDraw());
}

TEST(BulletWorld, LeftoversAreTakenOutWhenTheWorldGoes)
{
	// Declared outside the block so that the box can be examined after its world is gone.
	oCBulletDynamicBox* box = nullptr;
	{
		oCBulletWorld world(1.f / 60.f, 0);
		box = static_cast<oCBulletDynamicBox*>(world.CreateDynamicBox(oCPhysicFilter::DefaultDynamic, 1.f, oCVec3(1.f)));
		box->Activate(true);
	}
	EXPECT_EQ(box->GetWorld(), nullptr);
	EXPECT_FALSE(box->IsActive());
	// isInWorld looks at the broadphase proxy, so this checks Bullet's own link to the body and
	// not just the wrapper's.
	EXPECT_FALSE(box->m_oBody.m_oBody.isInWorld());
	// The dying world detaches leftovers but doesn't free them, so the box is deleted here.
	delete box;
}

TEST(BulletWorld, KindLabels)
{
	// The position in this table is the numeric value of the kind, so a kind inserted in the
	// middle shifts every label after it.
	char const* const labels[] = {"Static box", "Static capsule", "Static cylinder", "Static sphere", "Static shapeList", "Dynamic box",
		"Dynamic capsule", "Dynamic cylinder", "Dynamic sphere", "Character", "Terrain", "Ghost box", "Ghost capsule", "Ghost cylinder",
		"Ghost sphere", "Ghost shapeList"};
	for (int i = 0; i < 16; ++i)
		EXPECT_STREQ(oSPhysicObjectKind::GetLabel(i), labels[i]) << i;
	EXPECT_EQ(oSPhysicObjectKind::GetLabel(16), nullptr);
	EXPECT_EQ(oSPhysicObjectKind::GetLabel(-1), nullptr);
}
