/*
 * Checks the Bullet physics objects from four sides: their entries in the class registry, their
 * membership and filters in a Bullet world, their mass handling, and the labels of the collision
 * flags. The registry test makes each class through its metaclass, without a world, and looks at
 * what a bare object reports. The activation test needs a world, since group and mask live in the
 * broadphase proxy that Bullet holds only while an object is a member. The mass test builds
 * dynamic boxes directly and compares the constructor with the setter.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "Bullet/oBulletCharacter.h"
#include "Bullet/oBulletCommon.h"
#include "Bullet/oBulletObjects.h"
#include "Bullet/oBulletWorld.h"
#include "Physics/oPhysicFilter.h"
#include "Spatial/oTriangleMesh.h"
#include "Support/TestReflection.h"

TEST(BulletObjects, ClassRegistrations)
{
	oSTestClassRegistration const interfaces[] = {
		{"oIPhysicObject", 21165692, nullptr, 1, 0, true},
		{"oIRigidObject", 21165693, "oIPhysicObject", 1, 0, true},
		{"oIDynamicBody", 21165694, "oIRigidObject", 1, 0, true},
		{"oIDynamicBox", 21165695, "oIDynamicBody", 1, 0, true},
		{"oIDynamicSphere", 21165696, "oIDynamicBody", 1, 0, true},
		{"oIDynamicCapsule", 22161686, "oIDynamicBody", 1, 0, true},
		{"oIDynamicCylinder", 288535377, "oIDynamicBody", 1, 0, true},
		{"oIDynamicConvex", 23407329, "oIDynamicBody", 1, 0, true},
		{"oIStaticBox", 21165699, "oIRigidObject", 1, 0, true},
		{"oIStaticSphere", 21165698, "oIRigidObject", 1, 0, true},
		{"oIStaticCylinder", 21165707, "oIRigidObject", 1, 0, true},
		{"oIStaticCapsule", 21165708, "oIRigidObject", 1, 0, true},
		{"oIStaticConvex", 21165700, "oIRigidObject", 1, 0, true},
		{"oIStaticTriangleMesh", 21165704, "oIRigidObject", 1, 0, true},
		{"oIStaticShapeList", 21165702, "oIRigidObject", 1, 0, true},
		{"oIStaticSharedShapeList", 21165703, "oIRigidObject", 1, 0, true},
		{"oIGhostBox", 263660639, "oIRigidObject", 1, 0, true},
		{"oIGhostSphere", 263660708, "oIRigidObject", 1, 0, true},
		{"oIGhostCylinder", 263660729, "oIRigidObject", 1, 0, true},
		{"oIGhostCapsule", 283279779, "oIRigidObject", 1, 0, true},
		{"oIGhostShapeList", 277822181, "oIRigidObject", 1, 0, true},
		{"oIPhysicCharacter", 21165697, "oIPhysicObject", 1, 0, true},
		{"oISoftRope", 21165701, "oIPhysicObject", 1, 0, true},
		{"oIPhysicTerrain", 246990146, "oIRigidObject", 1, 0, true},
		{"oIPhysicWorld", 21165608, "oISerializable", 1, 0, true},
		{"oCBulletWorld", 21165609, "oIPhysicWorld", 1, 0, false},
		{"oCPhysicFlagSet", 207474449, nullptr, 1, 0, false},
		{"oCPhysicFilter", 207475000, nullptr, 1, 0, false},
	};
	// Interfaces are checked for registration data alone; the concrete classes below are also
	// instantiated.
	for (auto const& row : interfaces)
		oExpectClassRegistration(row);

	// Concrete classes: id, super, label, kind and default construction.
	struct Row
	{
		char const* m_szName;
		unsigned m_uId;
		char const* m_szSuper;
		char const* m_szLabel; // null: none
		// Expected from _GetKind, the class's own answer, and not from GetKind.
		int m_iKind;
		bool m_bDefault;
	} const rows[] = {
		{"oCBulletDynamicBox", 21545613, "oIDynamicBox", "Bullet dynamic box", 5, true},
		{"oCBulletDynamicSphere", 21545614, "oIDynamicSphere", "Bullet dynamic sphere", 8, true},
		{"oCBulletDynamicCapsule", 21644624, "oIDynamicCapsule", "Bullet dynamic capsule", 6, true},
		{"oCBulletDynamicCylinder", 288535257, "oIDynamicCylinder", "Bullet dynamic cylinder", 7, true},
		{"oCBulletDynamicConvex", 47304893, "oIDynamicConvex", "Bullet dynamic convex", 16, false},
		{"oCBulletStaticBox", 21545617, "oIStaticBox", "Bullet static box", 0, true},
		{"oCBulletStaticSphere", 21545616, "oIStaticSphere", nullptr, 3, true},
		{"oCBulletStaticCylinder", 21545517, "oIStaticCylinder", nullptr, 2, true},
		{"oCBulletStaticCapsule", 21545518, "oIStaticCapsule", nullptr, 1, true},
		{"oCBulletStaticConvex", 21545618, "oIStaticConvex", nullptr, 16, true},
		{"oCBulletStaticTriangleMesh", 21545620, "oIStaticTriangleMesh", nullptr, 16, true},
		{"oCBulletStaticShapeList", 21545621, "oIStaticShapeList", nullptr, 4, true},
		{"oCBulletStaticSharedShapeList", 21545622, "oIStaticSharedShapeList", nullptr, 4, true},
		{"oCBulletGhostShapeList", 277822275, "oIGhostShapeList", nullptr, 15, true},
		{"oCBulletPhysicCharacter", 21545615, "oIPhysicCharacter", "Bullet physic character", 16, true},
		{"oCBulletSoftRope", 21545619, "oISoftRope", nullptr, 16, false},
		{"oCBulletPhysicTerrain", 246990747, "oIPhysicTerrain", nullptr, 10, false},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szName);
		oExpectClassRegistration({row.m_szName, row.m_uId, row.m_szSuper, 1, 0, false});
		oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName(row.m_szName, true);
		ASSERT_NE(meta, nullptr);
		// A null label in the row accepts two outcomes: an empty label, or one equal to the class
		// name.
		if (row.m_szLabel)
			EXPECT_TRUE(meta->GetLabel() == row.m_szLabel);
		else
			EXPECT_TRUE(meta->GetLabel().IsEmpty() || meta->GetLabel() == row.m_szName);
		// Classes without default construction must yield null, such as the dynamic convex and the
		// soft rope. The loop then moves on, as there is no instance to question.
		void* made = meta->CreateObject();
		EXPECT_EQ(made != nullptr, row.m_bDefault);
		if (!made)
			continue;
		// A cast from void* adjusts no address, so the oIPhysicObject base has to sit at the very
		// start of each concrete object.
		oIPhysicObject* object = static_cast<oIPhysicObject*>(made);
		// The two answers differ before a world is involved: a static box made here gives 0 from
		// _GetKind but 16 from GetKind.
		EXPECT_EQ(object->_GetKind(), row.m_iKind);
		EXPECT_EQ(object->GetKind(), 16); // set by the world only
		EXPECT_EQ(object->GetClassId(), row.m_uId);
		// Every Bullet object carries its physics object (a shared list has
		// no single one, the character's is its ghost).
		btCollisionObject* bt = nullptr;
		// Rigid objects hand out their Bullet object through the common accessor, while the
		// character is no rigid object and needs its own branch. A null result skips the pointer
		// check.
		if (meta->IsKindOf(*oCTRegisterClass<oIRigidObject>::MetaClass()))
			bt = static_cast<btCollisionObject*>(static_cast<oIRigidObject*>(object)->_GetApiCollisionObject());
		else if (row.m_uId == oCBulletPhysicCharacter::c_uClassId)
			bt = &static_cast<oCBulletPhysicCharacter*>(object)->GrabGhost();
		if (bt)
		{
			// The stored address is that of the oIPhysicObject base, so code that gets a Bullet
			// object back can cast its user pointer to that type.
			EXPECT_EQ(bt->getUserPointer(), static_cast<void*>(object));
		}
		// Goes back through the metaclass that created it, which keeps allocation and release
		// paired.
		meta->DestroyObject(made);
	}
}

TEST(BulletObjects, ActivationFiltersAndTransforms)
{
	oCBulletWorld world(1.f / 60.f, 0);
	btDiscreteDynamicsWorld& bt = world.GetDynamicsWorld();
	oIStaticBox* box = world.CreateStaticBox(oCPhysicFilter(0x0004, 0x0030), oCVec3(1.f), oSBulletCollisionObjectParam());
	box->Activate(true);
	box->Activate(true); // a second call: no second Bullet membership
	ASSERT_EQ(bt.getNumCollisionObjects(), 1);
	// This proxy lasts only as long as the current membership. Bullet destroys it when the object
	// is removed, so the checks after a re-activation fetch the handle again instead of reusing
	// this pointer.
	btBroadphaseProxy* proxy = bt.getCollisionObjectArray()[0]->getBroadphaseHandle();
	EXPECT_EQ(proxy->m_collisionFilterGroup, 0x0004);
	EXPECT_EQ(proxy->m_collisionFilterMask, 0x0030);

	// Another filter: stored, but Bullet keeps the old words until re-activation.
	box->SetFilter(oCPhysicFilter(0x0008, 0x0070));
	EXPECT_EQ(bt.getCollisionObjectArray()[0]->getBroadphaseHandle()->m_collisionFilterGroup, 0x0004);
	// Deactivating twice must be as harmless as activating twice: the second call finds nothing to
	// remove.
	box->Activate(false);
	box->Activate(false);
	EXPECT_EQ(bt.getNumCollisionObjects(), 0);
	box->Activate(true);
	EXPECT_EQ(bt.getCollisionObjectArray()[0]->getBroadphaseHandle()->m_collisionFilterGroup, 0x0008);
	// The full mask stays 0xFFFF once widened as a signed word.
	box->SetFilter(oCPhysicFilter::All);
	box->Activate(false);
	box->Activate(true);
	// As a signed 16-bit word 0xFFFF is -1, and widening copies the sign bit, giving all 32 bits
	// set. An unsigned widening would give 65535 instead.
	EXPECT_EQ(bt.getCollisionObjectArray()[0]->getBroadphaseHandle()->m_collisionFilterMask, -1);

	// Kinematic parameter, both ways.
	oSBulletCollisionObjectParam kinematic;
	kinematic.m_bKinematic = true;
	auto* k = static_cast<oCBulletStaticSphere*>(world.CreateStaticSphere(oCPhysicFilter::DefaultStatic, 1.f, kinematic));
	EXPECT_TRUE(k->IsKinematic());
	// The box was created with default parameters, so it is the counterpart: static and not
	// kinematic.
	EXPECT_FALSE(static_cast<oCBulletStaticBox*>(box)->IsKinematic());
	EXPECT_TRUE(static_cast<oCBulletStaticBox*>(box)->m_oObject.isStaticObject());

	// An orthonormal matrix comes back with the fourth column (0, 0, 0, 1).
	oCMatrix4 m(0, 1, 0, 7, -1, 0, 0, 7, 0, 0, 1, 7, 3, 4, 5, 9);
	// The upper 3x3 part is a quarter turn about Z and the last row the translation (3, 4, 5). The
	// fourth column holds 7, 7, 7, 9 so that the read-back proves it was rebuilt, not stored.
	// Entries are whole numbers, which allows exact comparison.
	box->SetTransform(m);
	oCMatrix4 back;
	box->GetTransform(back);
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
			EXPECT_EQ(back(r, c), c == 3 ? (r == 3 ? 1.f : 0.f) : m(r, c)) << r << c;
	EXPECT_FLOAT_EQ(static_cast<oCBulletStaticBox*>(box)->m_oObject.getWorldTransform().getOrigin().y(), 4.f);
	world.DestroyStaticSphere(*k);
	world.DestroyStaticBox(*box);
	// The box was still active when destroyed, so a count of zero shows that destruction also
	// takes an object out of the world.
	EXPECT_EQ(bt.getNumCollisionObjects(), 0);
}

TEST(BulletObjects, Masses)
{
	struct Row
	{
		char const* m_szWhy;
		float m_fMass;
		// Static bodies read back as FLT_MAX even when they were given 0, so the two static inputs
		// cannot be told apart afterwards.
		float m_fMassBack;
		bool m_bStatic;
	} const rows[] = {
		{"0 is static", 0.f, FLT_MAX, true},
		{"FLT_MAX is static", FLT_MAX, FLT_MAX, true},
		{"1000 reads back", 1000.f, 1000.f, false},
		{"2000 is not static", 2000.f, 2000.f, false},
		{"a light body", 0.25f, 0.25f, false},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		for (bool viaSetMass : {false, true})
		{
			// On the setter path the body starts at 3, so the static rows also cover a dynamic
			// body turning static.
			oCBulletDynamicBox box(viaSetMass ? 3.f : row.m_fMass, btVector3(0.5f, 0.5f, 0.5f));
			if (viaSetMass)
			{
				EXPECT_TRUE(box.SetMass(row.m_fMass));
			}
			// The tolerance scales with the mass: 0.01 at 1000, but 0.0000025 at 0.25.
			EXPECT_NEAR(box.GetMass(), row.m_fMassBack, row.m_fMassBack * 1e-5f);
			EXPECT_EQ(box.GetInvMass() == 0.f, row.m_bStatic);
			EXPECT_EQ(box.m_oBody.m_oBody.isStaticObject(), row.m_bStatic);
			// The world inertia tensor follows the mass.
			btMatrix3x3 const& tensor = box.m_oBody.m_oBody.getInvInertiaTensorWorld();
			// Bullet caches the world tensor separately from the mass. Without a refresh in
			// SetMass, the tensor from the starting mass of 3 would remain and be nonzero in the
			// static rows.
			EXPECT_EQ(tensor[0][0] == 0.f, row.m_bStatic);
			// Guards against inverting a zero inertia, which would give infinity.
			EXPECT_TRUE(std::isfinite(float(tensor[0][0])));
		}
	}
	oCBulletDynamicBox box(2.f, btVector3(0.5f, 0.5f, 0.5f));
	// A refused mass returns false and leaves the old value, so 2 must survive both calls.
	EXPECT_FALSE(box.SetMass(NAN));
	EXPECT_FALSE(box.SetMass(-3.f));
	EXPECT_FLOAT_EQ(box.GetMass(), 2.f);
}

TEST(BulletObjects, BulletFlagsManagerLabels)
{
	// Only flags 0 and 1 have names of their own here; 2 and 15 are sampled from the numbered
	// rest. The final address comparison makes sure these labels belong to a manager separate from
	// the global default one.
	oCPhysicFlagsMgr& mgr = oBtGetDefaultFlagsMgr();
	EXPECT_TRUE(mgr.GetFlagLabel(0) == "Static");
	EXPECT_TRUE(mgr.GetFlagLabel(1) == "Dynamic");
	EXPECT_TRUE(mgr.GetFlagLabel(2) == "Custom 2");
	EXPECT_TRUE(mgr.GetFlagLabel(15) == "Custom 15");
	EXPECT_NE(&mgr, &g_oDefaultPhysicFlagsMgr);
}
