/*
 * Checks the physics objects built on Bullet: resting and waking bodies, constraints, gravity,
 * mass, sizes under scaling, kinematic movement and scaled meshes. Each test makes its own world,
 * creates objects through it, activates those that must take part in the simulation or be hit by
 * rays, and hands them back to the matching destroy call. Where the engine's interface does not
 * show enough, the tests reach through _GetApiCollisionObject to the Bullet object behind it.
 * Scaled static meshes share copies through the world's shape cache, whose reference counts are
 * followed step by step.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "Bullet/oBulletObjects.h"
#include "Bullet/oBulletWorld.h"
#include "Threading/oScheduler.h"
#include "Physics/oPhysicFilter.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	// Advances the world by whole frames of 1/60 s, the same length each test gives its world, so
	// 120 frames are two seconds.
	void oStep(oCBulletWorld& world, int frames)
	{
		oSTime time;
		time.m_fDelta = 1.f / 60.f;
		for (int i = 0; i < frames; ++i)
			world.Update(time);
	}

	void oExpectVec(oCVec3 const& a, oCVec3 const& b, char const* why)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, 1e-4f) << why;
		EXPECT_NEAR(a.m_fY, b.m_fY, 1e-4f) << why;
		EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-4f) << why;
	}

	// A unit quad at height 1, facing up, from (0, 1, 0) to (1, 1, 1).
	void oBuildRaisedQuad(oSTriangleMesh& mesh)
	{
		// Both triangles are wound so that (second - first) x (third - first) points to +Y. They
		// share the diagonal from (0, 1, 1) to (1, 1, 0), which leaves no gap.
		mesh.AddTriangleAndVertices(oCVec3(0, 1, 0), oCVec3(0, 1, 1), oCVec3(1, 1, 0));
		mesh.AddTriangleAndVertices(oCVec3(1, 1, 0), oCVec3(0, 1, 1), oCVec3(1, 1, 1));
	}

	// The top corner of the shape the object collides with, at its own origin.
	oCVec3 oCollisionShapeTop(oIRigidObject& o)
	{
		btVector3 lo, hi;
		// The identity transform keeps the object's position out of the result, so only the shape
		// and its scaling count.
		static_cast<btCollisionObject*>(o._GetApiCollisionObject())->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
		return oBtVec3(hi);
	}
} // namespace

TEST(BulletBodies, BoxRestsOnTheFloor)
{
	oCBulletWorld world(1.f / 60.f, 0);
	world.SetGravity(oCVec3(0, -9.81f, 0));
	oIStaticBox* floor = world.CreateStaticBox(oCPhysicFilter::DefaultStatic, oCVec3(10, 1, 10), {});
	floor->SetPosition(oCVec3(0, -1, 0));
	floor->Activate(true);
	oIDynamicBox* box = world.CreateDynamicBox(oCPhysicFilter::DefaultDynamic, 1.f, oCVec3(0.5f));
	box->SetPosition(oCVec3(0, 1.5f, 0));
	box->Activate(true);
	oStep(world, 120);
	// The floor reaches 1 above its centre at -1, so its top is at 0 and a box of half height 0.5
	// rests with its centre at 0.5. The fall of 1 takes about 0.45 s, so two seconds leave time to
	// settle.
	EXPECT_NEAR(box->GetPosition().m_fY, 0.5f, 0.005f);
	world.DestroyDynamicBox(*box);
	world.DestroyStaticBox(*floor);
}

TEST(BulletBodies, PushesWakeASleepingBody)
{
	struct Row
	{
		char const* m_szWhy;
		// The lambdas capture nothing, so they convert to plain function pointers.
		void (*m_pfPush)(oIDynamicBody&);
	} const rows[] = {
		{"an impulse", [](oIDynamicBody& b) { b.ApplyCentralImpulse(oCVec3(1, 0, 0)); }},
		{"an impulse off the centre", [](oIDynamicBody& b) { b.ApplyImpulse(oCVec3(1, 0, 0), oCVec3(0, 0.1f, 0)); }},
		{"a force", [](oIDynamicBody& b) { b.ApplyCentralForce(oCVec3(100, 0, 0)); }},
		{"a force off the centre", [](oIDynamicBody& b) { b.ApplyForce(oCVec3(100, 0, 0), oCVec3(0, 0.1f, 0)); }},
		{"a speed", [](oIDynamicBody& b) { b.SetSpeed(oCVec3(1, 0, 0)); }},
	};
	for (Row const& row : rows)
	{
		// A new world for each row, so no row starts with speed left over from the one before.
		oCBulletWorld world(1.f / 60.f, 0);
		// Without gravity, only the push can move the box.
		world.SetGravity(oCVec3());
		oIDynamicBox* box = world.CreateDynamicBox(oCPhysicFilter::DefaultDynamic, 1.f, oCVec3(0.5f));
		box->Activate(true);
		btRigidBody& body = *static_cast<btRigidBody*>(box->_GetApiCollisionObject());
		// Puts the body to sleep by force instead of waiting for it. Bullet does not move sleeping
		// bodies, so a push that failed to wake it would have no effect in the next step.
		body.setActivationState(ISLAND_SLEEPING);
		row.m_pfPush(*box);
		EXPECT_EQ(body.getActivationState(), ACTIVE_TAG) << row.m_szWhy;
		oStep(world, 1);
		EXPECT_GT(box->GetPosition().m_fX, 0.f) << row.m_szWhy << " moves in the next step";
		world.DestroyDynamicBox(*box);
	}
}

TEST(BulletBodies, ConstraintsGravityMassAndCCD)
{
	oCBulletWorld world(1.f / 60.f, 0);
	world.SetGravity(oCVec3(0, -9.81f, 0));
	oIDynamicBox* box = world.CreateDynamicBox(oCPhysicFilter::DefaultDynamic, 1.f, oCVec3(1, 2, 3));
	box->Activate(true);
	btRigidBody& body = *static_cast<btRigidBody*>(box->_GetApiCollisionObject());

	// Y locked: gravity and impulses leave the Y speed at 0.
	box->SetTranslationConstraint(true, false, true);
	// The X part must pass while the Y part is stopped. The second impulse acts off the centre, so
	// that path has to respect the lock as well.
	box->ApplyCentralImpulse(oCVec3(1, 5, 0));
	box->ApplyImpulse(oCVec3(0, 5, 0), oCVec3(0.5f, 0, 0));
	oStep(world, 10);
	EXPECT_EQ(box->GetSpeed().m_fY, 0.f);
	EXPECT_GT(box->GetSpeed().m_fX, 0.f);
	box->SetTranslationConstraint(true, true, true);

	// Own gravity holds after joining and is replaced when joining again.
	box->SetGravity(2.f);
	// SetGravity takes a strength and applies it downwards: 2 becomes -2 on Y.
	EXPECT_FLOAT_EQ(float(body.getGravity().y()), -2.f);
	box->Activate(false);
	// Set while the body is outside the world, this value is lost: joining replaces it with the
	// world's -9.81.
	box->SetGravity(3.f);
	box->Activate(true);
	EXPECT_FLOAT_EQ(float(body.getGravity().y()), -9.81f) << "the world's gravity on joining";

	// CCD from the largest half extent, 3; off clears both.
	box->SetEnableCCD(true);
	// With a half extent of 3, the threshold is 3 x 0.2 = 0.6 and the swept radius is 3 x sqrt(3)
	// = 5.196.
	EXPECT_NEAR(float(body.getCcdMotionThreshold()), 0.6f, 1e-4f);
	EXPECT_NEAR(float(body.getCcdSweptSphereRadius()), 5.196f, 1e-3f);
	box->SetEnableCCD(false);
	EXPECT_EQ(float(body.getCcdMotionThreshold()), 0.f);
	EXPECT_EQ(float(body.getCcdSweptSphereRadius()), 0.f);

	// Mass 0 is static for Bullet.
	EXPECT_TRUE(box->SetMass(0.f));
	EXPECT_TRUE(body.isStaticObject());
	// Bullet keeps the inverse mass, which is 0 here, so there is no finite mass to compute;
	// FLT_MAX stands for it.
	EXPECT_EQ(box->GetMass(), FLT_MAX);
	world.DestroyDynamicBox(*box);
}

TEST(BulletBodies, SizesOfEveryKind)
{
	oCBulletWorld world(1.f / 60.f, 0);
	oCPhysicFilter const f = oCPhysicFilter::DefaultStatic;
	oIDynamicBox* dynamicBox = world.CreateDynamicBox(f, 1.f, oCVec3(1, 2, 3));
	oIStaticBox* staticBox = world.CreateStaticBox(f, oCVec3(1, 2, 3), {});
	oIGhostBox* ghostBox = world.CreateGhostBox(f, oCVec3(1, 2, 3), {});
	struct BoxRow
	{
		char const* m_szWhy;
		oIRigidObject* m_pObject;
		// Each box kind declares its own GetHalfExtent, so every row brings a function that casts
		// to the right type.
		oCVec3 (*m_pfHalf)(oIRigidObject&);
	} const boxes[] = {
		{"dynamic box", dynamicBox, [](oIRigidObject& o) { return static_cast<oIDynamicBox&>(o).GetHalfExtent(); }},
		{"static box: the size it collides with, margin included", staticBox,
			[](oIRigidObject& o) { return static_cast<oIStaticBox&>(o).GetHalfExtent(); }},
		{"ghost box", ghostBox, [](oIRigidObject& o) { return static_cast<oIGhostBox&>(o).GetHalfExtent(); }},
	};
	for (BoxRow const& row : boxes)
	{
		oExpectVec(row.m_pfHalf(*row.m_pObject), oCVec3(1, 2, 3), row.m_szWhy);
		row.m_pObject->SetLocalScaling(oCVec3(2, 1, 1));
		// The scaling multiplies the size given at creation: (1, 2, 3) by (2, 1, 1) gives (2, 2,
		// 3).
		oExpectVec(row.m_pfHalf(*row.m_pObject), oCVec3(2, 2, 3), row.m_szWhy);
		oExpectVec(row.m_pObject->GetLocalScaling(), oCVec3(2, 1, 1), row.m_szWhy);
	}
	oExpectVec(dynamicBox->GetExtent(), oCVec3(4, 4, 6), "extent is twice the half extent");
	oExpectVec(staticBox->GetExtent(), oCVec3(4, 4, 6), "extent is twice the half extent");

	// A static box resized keeps its scaling (2, 1, 1) and refreshes its box.
	staticBox->Activate(true);
	static_cast<oCBulletStaticBox*>(staticBox)->SetHalfExtent(btVector3(1, 1, 1));
	oExpectVec(staticBox->GetHalfExtent(), oCVec3(2, 1, 1), "new half extents under the stored scaling");
	btVector3 lo, hi;
	static_cast<btCollisionObject*>(staticBox->_GetApiCollisionObject())->getBroadphaseHandle();
	// Reads the bounds the broadphase holds, not ones computed afresh from the shape, so a resize
	// that forgot to refresh them would show. The handle exists only while the object is in the
	// world, hence the Activate above.
	world.GetDynamicsWorld().getBroadphase()->getAabb(
		static_cast<btCollisionObject*>(staticBox->_GetApiCollisionObject())->getBroadphaseHandle(), lo, hi);
	EXPECT_NEAR(float(hi.x()), 2.f, 0.1f) << "the bounding box follows the new shape";
	EXPECT_NEAR(float(hi.y()), 1.f, 0.1f);

	// The last size given at creation differs in meaning: cylinders take a half height, so 2 reads
	// back as 2, or 4 under a Y scaling of 2. Capsules take the full height between the cap
	// centres, so 2 gives a half height of 1.
	struct Row
	{
		char const* m_szWhy;
		oIRigidObject* m_pObject;
		oCVec3 m_v3Scaling;
		float (*m_pfGet)(oIRigidObject&);
		float m_fExpected;
		// The scaling read back, which may differ from the one set. Round shapes use X for the
		// other round axes: a sphere turns (2, 3, 4) into (2, 2, 2) and an upright cylinder turns
		// (2, 1, 3) into (2, 1, 2).
		oCVec3 m_v3Kept;
	} const rows[] = {
		{"dynamic sphere keeps the X scaling", world.CreateDynamicSphere(f, 1.f, 1.f), oCVec3(2, 3, 4),
			[](oIRigidObject& o) { return static_cast<oIDynamicSphere&>(o).GetRadius(); }, 2.f, oCVec3(2, 2, 2)},
		{"static sphere", world.CreateStaticSphere(f, 1.f, {}), oCVec3(3, 1, 1),
			[](oIRigidObject& o) { return static_cast<oIStaticSphere&>(o).GetRadius(); }, 3.f, oCVec3(3, 3, 3)},
		{"static cylinder radius with the margin", world.CreateStaticCylinder(f, 0.5f, 2.f, {}), oCVec3(1, 1, 1),
			[](oIRigidObject& o) { return static_cast<oIStaticCylinder&>(o).GetRadius(); }, 0.5f, oCVec3(1, 1, 1)},
		{"static cylinder half height with the margin", world.CreateStaticCylinder(f, 0.5f, 2.f, {}), oCVec3(1, 2, 1),
			[](oIRigidObject& o) { return static_cast<oIStaticCylinder&>(o).GetHalfHeight(); }, 4.f, oCVec3(1, 2, 1)},
		{"dynamic cylinder", world.CreateDynamicCylinder(f, 1.f, 0.5f, 2.f), oCVec3(2, 1, 3),
			[](oIRigidObject& o) { return static_cast<oIDynamicCylinder&>(o).GetRadius(); }, 1.f, oCVec3(2, 1, 2)},
		{"ghost cylinder", world.CreateGhostCylinder(f, 0.5f, 2.f, {}), oCVec3(1, 1, 1),
			[](oIRigidObject& o) { return static_cast<oIGhostCylinder&>(o).GetHalfHeight(); }, 2.f, oCVec3(1, 1, 1)},
		{"static capsule half height", world.CreateStaticCapsule(f, 0.5f, 2.f, {}), oCVec3(1, 1, 1),
			[](oIRigidObject& o) { return static_cast<oIStaticCapsule&>(o).GetHalfHeight(); }, 1.f, oCVec3(1, 1, 1)},
		{"dynamic capsule height between cap centres", world.CreateDynamicCapsule(f, 1.f, 0.5f, 2.f), oCVec3(1, 1, 1),
			[](oIRigidObject& o) { return static_cast<oIDynamicCapsule&>(o).GetHeight(); }, 2.f, oCVec3(1, 1, 1)},
		{"ghost capsule of the default size", world.CreateGhostCapsule(f, 0.5f, 1.f, {}), oCVec3(1, 1, 1),
			[](oIRigidObject& o) { return static_cast<oIGhostCapsule&>(o).GetHalfHeight(); }, 0.5f, oCVec3(1, 1, 1)},
		{"ghost capsule radius", world.CreateGhostCapsule(f, 0.5f, 1.f, {}), oCVec3(1, 1, 1),
			[](oIRigidObject& o) { return static_cast<oIGhostCapsule&>(o).GetRadius(); }, 0.5f, oCVec3(1, 1, 1)},
	};
	for (Row const& row : rows)
	{
		row.m_pObject->SetLocalScaling(row.m_v3Scaling);
		EXPECT_NEAR(row.m_pfGet(*row.m_pObject), row.m_fExpected, 1e-4f) << row.m_szWhy;
		oExpectVec(row.m_pObject->GetLocalScaling(), row.m_v3Kept, row.m_szWhy);
	}

	// Meshes report no sizes: the shape they collide with shows the scaling.
	oSTriangleMesh quad;
	oBuildRaisedQuad(quad);
	struct MeshRow
	{
		char const* m_szWhy;
		oIStaticTriangleMesh* m_pObject;
		oCVec3 m_v3Scaling;
		oCVec3 m_v3Kept;
		// The far corner of the quad is (1, 1, 1), so its scaled position equals the scaling that
		// really reached the collision shape. That separates it from the scaling the object merely
		// reports.
		oCVec3 m_v3Top;
	} const meshes[] = {
		{"the full vector reaches the mesh", world.CreateStaticTriangleMesh(f, quad, {}), oCVec3(2, 3, 4), oCVec3(2, 3, 4), oCVec3(2, 3, 4)},
		{"a scale within 0.0001 of (1, 1, 1) collides unscaled", world.CreateStaticTriangleMesh(f, quad, {}), oCVec3(1, 1, 1.00005f),
			oCVec3(1, 1, 1.00005f), oCVec3(1, 1, 1)},
		{"a NaN component is refused, the scaling kept", world.CreateStaticTriangleMesh(f, quad, {}), oCVec3(2, NAN, 2), oCVec3(1, 1, 1),
			oCVec3(1, 1, 1)},
		{"a mesh without triangles keeps the scaling and stays empty", world.CreateStaticTriangleMesh(f, oSTriangleMesh(), {}),
			oCVec3(2, 2, 2), oCVec3(2, 2, 2), oCVec3(0, 0, 0)},
	};
	for (MeshRow const& row : meshes)
	{
		row.m_pObject->SetLocalScaling(row.m_v3Scaling);
		oExpectVec(row.m_pObject->GetLocalScaling(), row.m_v3Kept, row.m_szWhy);
		oExpectVec(oCollisionShapeTop(*row.m_pObject), row.m_v3Top, row.m_szWhy);
	}
	for (MeshRow const& row : meshes)
		world.DestroyStaticTriangleMesh(*row.m_pObject);
	// Only (2, 3, 4) needed a copy. The nearly unscaled mesh uses its own shape, the NaN scaling
	// was refused, and the empty mesh has nothing to copy.
	EXPECT_EQ(world.GetShapeCache().GetEntries().GetLength(), 1u) << "one scaled copy was made";
	EXPECT_EQ(world.GetShapeCache().GetEntries()[0].m_iReferences, 0) << "and handed back on destruction";

	for (Row const& row : rows)
	{
		// Static kinds are recognised by class id and ghosts by Bullet's internal type; what is
		// left in the table is dynamic. The order matters, since the final cast to oIDynamicBody
		// is valid only for the rest.
		if (row.m_pObject->GetClassId() == oCBulletStaticSphere::c_uClassId || row.m_pObject->GetClassId() == oCBulletStaticCylinder::c_uClassId ||
			row.m_pObject->GetClassId() == oCBulletStaticCapsule::c_uClassId)
			world.DestroyStaticExtent(*row.m_pObject);
		else if (static_cast<btCollisionObject*>(row.m_pObject->_GetApiCollisionObject())->getInternalType() == btCollisionObject::CO_GHOST_OBJECT)
			world.DestroyGhostObject(*row.m_pObject);
		else
			world.DestroyDynamicExtent(static_cast<oIDynamicBody&>(*row.m_pObject));
	}
	world.DestroyDynamicBox(*dynamicBox);
	world.DestroyStaticBox(*staticBox);
	world.DestroyGhostObject(*ghostBox);
}

TEST(BulletBodies, KinematicStaticBoxStaysKinematic)
{
	oCBulletWorld world(1.f / 60.f, 0);
	// With this off, the world does not refresh all bounding boxes by itself, so the moved
	// platform has to keep its own box up to date.
	world.SetForceUpdateAllAabbs(false);
	oSBulletCollisionObjectParam kinematic;
	kinematic.m_bKinematic = true;
	oIStaticBox* platform = world.CreateStaticBox(oCPhysicFilter::DefaultStatic, oCVec3(1.f), kinematic);
	platform->Activate(true);
	btCollisionObject& object = *static_cast<btCollisionObject*>(platform->_GetApiCollisionObject());
	for (int frame = 0; frame < 60; ++frame)
	{
		oCMatrix4 m;
		m.SetTranslation(oCVec3(0.1f * float(frame), 0, 0));
		platform->SetTransform(m);
		oStep(world, 1);
	}
	EXPECT_TRUE(object.isKinematicObject());
	EXPECT_EQ(world.GetDynamicsWorld().getCollisionObjectArray().findLinearSearch(&object), 0);
	oIPhysicObject* hit = nullptr;
	// The last frame puts the platform at 0.1 x 59 = 5.9, where it covers 4.9 to 6.9. A bounding
	// box left at the start, -1 to 1, would let this ray miss.
	EXPECT_TRUE(world.RayCast(oCPhysicFilter(0xFFFF, 0xFFFF), oCVec3(5.9f, 5, 0), oCVec3(5.9f, -5, 0), nullptr, nullptr, &hit));
	EXPECT_EQ(hit, platform) << "found where it was last put";
	world.DestroyStaticBox(*platform);
}

TEST(BulletBodies, ScaledStaticMeshCollidesThroughTheCache)
{
	oCBulletWorld world(1.f / 60.f, 0);
	oCBulletShapeCache const& cache = world.GetShapeCache();
	oSTriangleMesh quad;
	oBuildRaisedQuad(quad);
	oIStaticTriangleMesh* mesh = world.CreateStaticTriangleMesh(oCPhysicFilter::DefaultStatic, quad, {});
	oIStaticTriangleMesh* other = world.CreateStaticTriangleMesh(oCPhysicFilter::DefaultStatic, quad, {});
	mesh->Activate(true);
	oCPhysicFilter const all(0xFFFF, 0xFFFF);
	// Drops a ray from 10 to -10 and gives the height where it meets the mesh. -1 means a miss or
	// another object, and cannot be mistaken for a surface, as the heights here run from 1 to 4.
	auto const heightAt = [&](float x, float z) {
		oCVec3 point(0.f);
		oIPhysicObject* hit = nullptr;
		if (!world.RayCast(all, oCVec3(x, 10, z), oCVec3(x, -10, z), &point, nullptr, &hit) || hit != mesh)
			return -1.f;
		return point.m_fY;
	};

	// The rows run in order on the same mesh, so each row's counts depend on the scale held before
	// it. At (3, 2, 3) the quad covers 0 to 3 at height 2: a column at 2.5 hits it and one at 3.5
	// misses.
	struct Row
	{
		char const* m_szWhy;
		oCVec3 m_v3Scaling;
		float m_fInsideX;  // a column over the scaled quad
		float m_fHeight;   // where the ray meets it
		float m_fOutsideX; // a column past its far edge
		// Copies in the cache so far. The number does not fall when a scale is given up, because
		// an unreferenced copy stays for reuse.
		unsigned m_uEntries;
		int m_iRefsA; // the copy at (3, 2, 3)
		int m_iRefsB; // the copy at (2, 4, 2)
	} const rows[] = {
		{"scaled up: hit where the scaled surface is", oCVec3(3, 2, 3), 2.5f, 2.f, 3.5f, 1, 1, 0},
		{"a second scale: a second copy, the first kept at no reference", oCVec3(2, 4, 2), 1.5f, 4.f, 2.5f, 2, 0, 1},
		{"back to the first scale: its copy comes back", oCVec3(3, 2, 3), 2.5f, 2.f, 3.5f, 2, 1, 0},
		{"within 0.0001 of the scale held: no second reference", oCVec3(3, 2, 3.00005f), 2.5f, 2.f, 3.5f, 2, 1, 0},
		{"unscaled: the object's own mesh, every copy released", oCVec3(1, 1, 1), 0.5f, 1.f, 1.5f, 2, 0, 0},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		mesh->SetLocalScaling(row.m_v3Scaling);
		EXPECT_NEAR(heightAt(row.m_fInsideX, row.m_fInsideX), row.m_fHeight, 1e-3f);
		EXPECT_EQ(heightAt(row.m_fOutsideX, 0.5f), -1.f);
		ASSERT_EQ(cache.GetEntries().GetLength(), row.m_uEntries);
		EXPECT_EQ(cache.GetEntries()[0].m_iReferences, row.m_iRefsA);
		// The second copy exists only from the second row on.
		if (row.m_uEntries > 1)
		{
			EXPECT_EQ(cache.GetEntries()[1].m_iReferences, row.m_iRefsB);
		}
	}

	// Another object's mesh is another source: its own copy, even at the same scale.
	other->SetLocalScaling(oCVec3(3, 2, 3));
	ASSERT_EQ(cache.GetEntries().GetLength(), 3u);
	// The new copy sits at index 2 although entry 0 has the same scale and no user: a copy is
	// matched by its source mesh as well as by its scale.
	EXPECT_EQ(cache.GetEntries()[2].m_iReferences, 1);
	EXPECT_EQ(cache.GetEntries()[0].m_iReferences, 0);

	// Scaled while inactive, then activated: the bounding box is the scaled one.
	mesh->Activate(false);
	mesh->SetLocalScaling(oCVec3(2, 4, 2));
	// The reference is taken as soon as the scaling is set, even out of the world, and the
	// existing (2, 4, 2) copy is reused.
	EXPECT_EQ(cache.GetEntries()[1].m_iReferences, 1);
	mesh->Activate(true);
	EXPECT_NEAR(heightAt(1.5f, 1.5f), 4.f, 1e-3f);

	world.DestroyStaticTriangleMesh(*mesh);
	world.DestroyStaticTriangleMesh(*other);
	// The entries outlive both objects, so this checks the counts, not that the cache is empty.
	for (oBulletShapeEntry const& e : cache.GetEntries())
		EXPECT_EQ(e.m_iReferences, 0) << "destruction hands every copy back";
}
