// Shape lists: the shared static and ghost lists built from installed lists
// (placement, scaling, friction, activation, contact points, the shape
// cache) and the compound static list.
#include <gtest/gtest.h>

#include <cmath>

#include "Bullet/oBulletPhysicModule.h"
#include "Bullet/oBulletShapeLists.h"
#include "Bullet/oBulletWorld.h"
#include "Math/Geometry/oBox.h"
#include "Spatial/o3dShapeList.h"

namespace
{
	// Compares a Bullet vector with an engine vector, one axis at a time, so a failure shows which
	// axis is off. The tolerance is absolute; a caller whose expected value has itself been
	// through a rotation passes a wider one.
	void oExpectListVec(btVector3 const& a, oCVec3 const& b, char const* why, float tolerance = 1e-5f)
	{
		EXPECT_NEAR(a.x(), b.m_fX, tolerance) << why;
		EXPECT_NEAR(a.y(), b.m_fY, tolerance) << why;
		EXPECT_NEAR(a.z(), b.m_fZ, tolerance) << why;
	}

	// An installed list for the length of a test.
	class oCInstalled
	{
	public:
		// The handle is filled in here, and the module keeps the address of the list:
		// GetInstaledShapeList later returns that same pointer. So the source list has to be
		// declared before this guard, and the worlds that use the handle after it. Reverse
		// destruction then takes the world first, the installation next and the list last.
		explicit oCInstalled(oC3dShapeList const& list) { EXPECT_TRUE(g_oBulletPhysicModule.InstallShapeList(list, m_pHandle)); }
		~oCInstalled() { g_oBulletPhysicModule.UninstallShapeList(m_pHandle); }
		void* m_pHandle = nullptr;
	};

	// Reaches the colliders, which the interface does not expose. The cast is unchecked, so it may
	// be given nothing but lists made by oCBulletWorld::CreateStaticSharedShapeList.
	oCBulletStaticSharedShapeList& oStaticOf(oIStaticSharedShapeList& list)
	{
		return static_cast<oCBulletStaticSharedShapeList&>(list);
	}

	// Builds a placement from angles in radians (1.5707964 is a quarter turn) and a translation.
	oCMatrix4 oPlacement(oCVec3 const& angles, oCVec3 const& translation)
	{
		oCMatrix4 m;
		m.SetRotation(angles);
		m.SetTranslation(translation);
		return m;
	}

	// Every collider of the world that carries this owner.
	int oCountInWorld(oCBulletWorld& world, oIPhysicObject const& owner)
	{
		// Matches on the user pointer, compared with the address of the oIPhysicObject base. It
		// walks the world's whole object array, so a collider that exists but is not in the
		// simulation counts as nothing.
		int n = 0;
		btCollisionObjectArray& objects = world.GetDynamicsWorld().getCollisionObjectArray();
		for (int i = 0; i < objects.size(); ++i)
			n += objects[i]->getUserPointer() == &owner;
		return n;
	}
} // namespace

// One entry under a list transform and scaling: where its collider lies and
// what shape it has.
TEST(BulletShapeLists, EntriesArePlacedAndScaled)
{
	// The box of the first row has its centre (0, 1, 0) on the Y axis, so the quarter turn leaves
	// it there and the translation alone moves it, to (10, 1, 0).
	oCMatrix4 const turnedAbout = oPlacement(oCVec3(0.f, 1.5707964f, 0.f), oCVec3(10.f, 0.f, 0.f));
	oCMatrix4 rotatedEntry;
	// An eighth of a turn about Z, so that the entry's X axis lies between the list's X and Y and
	// a projected scaling would differ from the plain one.
	rotatedEntry.SetRotation(oCVec3(0.f, 0.f, 0.7853982f));
	struct Row
	{
		char const* m_szWhy;
		// A plain function pointer, which the lambdas convert to because they capture nothing. The
		// sphere and cylinder rows ignore the matrix they are handed.
		void (*m_pfAdd)(oC3dShapeList&, oCMatrix4 const&);
		oCMatrix4 m_m4Entry;
		oCMatrix4 m_m4List;
		oCVec3 m_v3Scaling;
		// Bullet's type number; it also decides below which class the shape is cast to.
		int m_iShapeType;
		oCVec3 m_v3Half;   // box half extents (or the sphere radius in x)
		oCVec3 m_v3Origin; // of the collider, world space
	} const rows[] = {
		{"a box (-1, 0, -1)-(1, 2, 1) lies at T after (0, 1, 0), half size 1",
			[](oC3dShapeList& l, oCMatrix4 const& m) { l.AddBox(m, oCBox3{oCVec3(-1.f, 0.f, -1.f), oCVec3(1.f, 2.f, 1.f)}); }, oCMatrix4(),
			turnedAbout, oCVec3(1.f, 1.f, 1.f), BOX_SHAPE_PROXYTYPE, oCVec3(1.f, 1.f, 1.f), oCVec3(10.f, 1.f, 0.f)},
		{"a cylinder of radius 0.5, top 2, bottom 0: a box (0.5, 1, 0.5) one above its centre",
			[](oC3dShapeList& l, oCMatrix4 const& m) { l.AddCylinder()->m_oCylinder = oCCylinder(oCVec3(3.f, 1.f, 0.f), 0.5f, 2.f, 0.f); },
			oCMatrix4(), oCMatrix4(), oCVec3(1.f, 1.f, 1.f), BOX_SHAPE_PROXYTYPE, oCVec3(0.5f, 1.f, 0.5f), oCVec3(3.f, 2.f, 0.f)},
		{"list scaling 2 doubles the offset from the list origin and the shape",
			[](oC3dShapeList& l, oCMatrix4 const& m) { l.AddBox(m, oCBox3{oCVec3(2.f, -1.f, -1.f), oCVec3(4.f, 1.f, 1.f)}); }, oCMatrix4(),
			oPlacement(oCVec3(), oCVec3(0.f, 5.f, 0.f)), oCVec3(2.f, 2.f, 2.f), BOX_SHAPE_PROXYTYPE, oCVec3(2.f, 2.f, 2.f),
			oCVec3(6.f, 5.f, 0.f)},
		{"a sphere keeps its centre and radius",
			[](oC3dShapeList& l, oCMatrix4 const& m) { l.AddSphere()->m_oSphere = oCSphere(oCVec3(0.f, 3.f, 0.f), 0.5f); }, oCMatrix4(),
			oCMatrix4(), oCVec3(1.f, 1.f, 1.f), SPHERE_SHAPE_PROXYTYPE, oCVec3(0.5f, 0.f, 0.f), oCVec3(0.f, 3.f, 0.f)},
		{"a rotated entry takes the list scaling itself, never a projection of it",
			[](oC3dShapeList& l, oCMatrix4 const& m) { l.AddBox(m, oCBox3{oCVec3(-1.f, -1.f, -1.f), oCVec3(1.f, 1.f, 1.f)}); }, rotatedEntry,
			oCMatrix4(), oCVec3(2.f, 1.f, 1.f), BOX_SHAPE_PROXYTYPE, oCVec3(2.f, 1.f, 1.f), oCVec3(0.f, 0.f, 0.f)},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oC3dShapeList source;
		row.m_pfAdd(source, row.m_m4Entry);
		// Installed after the entry has been added, since the colliders are built from the
		// installed handle and not from the source list.
		oCInstalled installed(source);
		oCBulletWorld world(1.f / 60.f, 0);
		oIStaticSharedShapeList* list = world.CreateStaticSharedShapeList(oCPhysicFilter::DefaultStatic, installed.m_pHandle, {});
		ASSERT_NE(list, nullptr);
		EXPECT_EQ(list->GetKind(), oSPhysicObjectKind::StaticShapeList);
		EXPECT_EQ(list->GetInstaledShapeList(), &source);
		list->SetTransform(row.m_m4List);
		// Scaling acts in list space, before the list transform. In the third row the centre (3,
		// 0, 0) doubles to (6, 0, 0) and then rises by the unscaled 5 to (6, 5, 0); the other
		// order would give a height of 10.
		list->SetLocalScaling(row.m_v3Scaling);
		// Fatal on a mismatch, because the next line takes collider 0.
		ASSERT_EQ(oStaticOf(*list).GetColliders().GetColliderCount(), 1u);
		btCollisionObject const& collider = oStaticOf(*list).GetColliders().GetCollider(0);
		// The way back from a Bullet hit to the engine object: each collider names the list that
		// owns it.
		EXPECT_EQ(collider.getUserPointer(), list);
		btCollisionShape const* shape = collider.getCollisionShape();
		// Has to be fatal: the casts below are unchecked and would read the wrong class if the
		// type differed.
		ASSERT_EQ(shape->getShapeType(), row.m_iShapeType);
		// Bullet keeps a box's dimensions with the collision margin taken off; this getter adds it
		// back, so the result compares with the size asked for. For the cylinder that is radius
		// 0.5 and half of 2 - 0, with the centre raised from 1 to 2.
		if (row.m_iShapeType == BOX_SHAPE_PROXYTYPE)
			oExpectListVec(static_cast<btBoxShape const*>(shape)->getHalfExtentsWithMargin(), row.m_v3Half, "half extents");
		else
			EXPECT_NEAR(static_cast<btSphereShape const*>(shape)->getRadius(), row.m_v3Half.m_fX, 1e-5f);
		// A zero would flatten the shape and a negative value would mirror it.
		btVector3 const scaling = shape->getLocalScaling();
		EXPECT_TRUE(scaling.x() > 0.f && scaling.y() > 0.f && scaling.z() > 0.f);
		oExpectListVec(collider.getWorldTransform().getOrigin(), row.m_v3Origin, "origin");
		// The entry's axes, then the list's.
		oCMatrix4 expected;
		// Only the 3x3 part of this product is compared. Its translation lacks the shape's own
		// centre: in the first row it is (10, 0, 0), while the collider lies at (10, 1, 0). The
		// axes keep unit length even under list scaling 2, because the scaling goes into the shape
		// and not into the collider's transform.
		expected.Mul(row.m_m4List, row.m_m4Entry);
		oCMatrix4 got;
		oBtGetMatrix(collider.getWorldTransform(), got);
		for (int r = 0; r < 3; ++r)
			for (int c = 0; c < 3; ++c)
				EXPECT_NEAR(got(r, c), expected(r, c), 1e-5f) << r << "," << c;
		// Handed back before the world and the installation go out of scope.
		world.DestroyStaticSharedShapeList(*list);
	}
}

// Setting the same position twice leaves the colliders where the first put
// them; the stored translation is the last one given.
TEST(BulletShapeLists, SetPositionMovesByTheDifference)
{
	oC3dShapeList source;
	source.AddBox(oCBox3{oCVec3(-1.f, 0.f, -1.f), oCVec3(1.f, 2.f, 1.f)});
	oCInstalled installed(source);
	oCBulletWorld world(1.f / 60.f, 0);
	oIStaticSharedShapeList* list = world.CreateStaticSharedShapeList(oCPhysicFilter::DefaultStatic, installed.m_pHandle, {});
	// The reference stays good through the moves below, as SetPosition shifts the existing
	// colliders instead of building new ones.
	btCollisionObject const& collider = oStaticOf(*list).GetColliders().GetCollider(0);
	list->SetPosition(oCVec3(5.f, 0.f, 0.f));
	list->SetPosition(oCVec3(5.f, 0.f, 0.f));
	// The second call has a difference of zero; adding the position again would give x = 10. The 1
	// in y is the centre of the box, which the list position does not contain.
	oExpectListVec(collider.getWorldTransform().getOrigin(), oCVec3(5.f, 1.f, 0.f), "moved once");
	// From (5, 0, 0) the difference is (-3, 3, 0), which takes the collider from (5, 1, 0) to (2,
	// 4, 0).
	list->SetPosition(oCVec3(2.f, 3.f, 0.f));
	oExpectListVec(collider.getWorldTransform().getOrigin(), oCVec3(2.f, 4.f, 0.f), "moved to the new position");
	oCMatrix4 m;
	// Reports the position of the list itself, so y is 3 here and not the collider's 4.
	list->GetTransform(m);
	EXPECT_TRUE(m.GetTranslation() == oCVec3(2.f, 3.f, 0.f));
	world.DestroyStaticSharedShapeList(*list);
}

// The static list ignores a scaling it already has; the ghost list places
// and scales everything again whatever it is given.
TEST(BulletShapeLists, EqualScalingOnlyRecomputesTheGhostList)
{
	oC3dShapeList source;
	source.AddBox(oCBox3{oCVec3(-1.f, -1.f, -1.f), oCVec3(1.f, 1.f, 1.f)});
	oCInstalled installed(source);
	oCBulletWorld world(1.f / 60.f, 0);
	// Both lists are built from one handle yet have colliders of their own, so each can be
	// displaced without touching the other.
	oIStaticSharedShapeList* list = world.CreateStaticSharedShapeList(oCPhysicFilter::DefaultStatic, installed.m_pHandle, {});
	oIGhostShapeList* ghost = world.CreateGhostShapeList(oCPhysicFilter::DefaultStatic, installed.m_pHandle, {});
	ASSERT_NE(ghost, nullptr);
	EXPECT_EQ(ghost->GetKind(), oSPhysicObjectKind::GhostShapeList);
	btCollisionObject& a = oStaticOf(*list).GrabColliders().GrabCollider(0);
	btCollisionObject& b = static_cast<oCBulletGhostShapeList*>(ghost)->GrabColliders().GrabCollider(0);
	// Moved behind the lists' backs: a recomputation puts them back.
	a.getWorldTransform().setOrigin(btVector3(7.f, 0.f, 0.f));
	b.getWorldTransform().setOrigin(btVector3(7.f, 0.f, 0.f));
	// One is the scaling a list has from its creation, so this is the equal case for both lists.
	list->SetLocalScaling(oCVec3(1.f, 1.f, 1.f));
	ghost->SetLocalScaling(oCVec3(1.f, 1.f, 1.f));
	EXPECT_FLOAT_EQ(a.getWorldTransform().getOrigin().x(), 7.f) << "the static list: nothing happens";
	EXPECT_FLOAT_EQ(b.getWorldTransform().getOrigin().x(), 0.f) << "the ghost list: placed again";
	// The box is centred on the list origin, so its offset stays zero at scaling 3 as well; an x
	// of 0 therefore shows that the placement ran again, whatever the factor.
	list->SetLocalScaling(oCVec3(3.f, 3.f, 3.f));
	EXPECT_FLOAT_EQ(a.getWorldTransform().getOrigin().x(), 0.f) << "a new scaling places it again";
	EXPECT_TRUE(list->GetLocalScaling() == oCVec3(3.f, 3.f, 3.f));
	world.DestroyStaticSharedShapeList(*list);
	world.DestroyGhostObject(*ghost);
}

// Checks a list without colliders first, where the getters have nothing to read and must still
// answer, then a list of two, where one setter call has to reach both colliders.
TEST(BulletShapeLists, FrictionRestitutionAndNoColliders)
{
	oCBulletWorld world(1.f / 60.f, 0);
	// A null handle is accepted and gives a list without colliders, not a refusal.
	oIStaticSharedShapeList* empty = world.CreateStaticSharedShapeList(oCPhysicFilter::DefaultStatic, nullptr, {});
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(empty->GetInstaledShapeList(), nullptr);
	EXPECT_EQ(empty->GetFriction(), 0.f) << "no collider";
	EXPECT_EQ(empty->GetRestitution(), 0.f);
	EXPECT_EQ(empty->_GetApiCollisionObject(), nullptr) << "no single Bullet object stands for a list";
	// Going in and out of the simulation has to cope with an empty collider list.
	empty->Activate(true);
	empty->Activate(false);
	world.DestroyStaticSharedShapeList(*empty);

	oC3dShapeList source;
	source.AddBox(oCBox3{oCVec3(-1.f), oCVec3(1.f)});
	source.AddSphere()->m_oSphere = oCSphere(oCVec3(4.f, 0.f, 0.f), 1.f);
	oCInstalled installed(source);
	oIStaticSharedShapeList* list = world.CreateStaticSharedShapeList(oCPhysicFilter::DefaultStatic, installed.m_pHandle, {});
	list->SetFriction(0.25f);
	list->SetRestitution(0.75f);
	// Both colliders are read directly, since the list's own getters return a single value and
	// would not show a collider that was skipped.
	for (unsigned i = 0; i < 2; ++i)
	{
		EXPECT_FLOAT_EQ(oStaticOf(*list).GetColliders().GetCollider(i).getFriction(), 0.25f);
		EXPECT_FLOAT_EQ(oStaticOf(*list).GetColliders().GetCollider(i).getRestitution(), 0.75f);
	}
	EXPECT_FLOAT_EQ(list->GetFriction(), 0.25f);
	EXPECT_FLOAT_EQ(list->GetRestitution(), 0.75f);
	world.DestroyStaticSharedShapeList(*list);
}

// Activation puts every collider in with the list's group and mask; a list
// installed meanwhile joins at the next activation; destruction leaves none.
TEST(BulletShapeLists, ActivationInstallationAndDestruction)
{
	oC3dShapeList first, second;
	first.AddBox(oCBox3{oCVec3(-1.f), oCVec3(1.f)});
	first.AddSphere()->m_oSphere = oCSphere(oCVec3(4.f, 0.f, 0.f), 1.f);
	// Three entries against the first list's two, so that each count below tells which list the
	// colliders came from.
	second.AddBox(oCBox3{oCVec3(-1.f), oCVec3(1.f)});
	second.AddBox(oCBox3{oCVec3(2.f), oCVec3(3.f)});
	second.AddCylinder()->m_oCylinder = oCCylinder(oCVec3(), 1.f, 1.f, -1.f);
	oCInstalled a(first), b(second);
	oCBulletWorld world(1.f / 60.f, 0);
	// Group and mask differ, so passing them on in the wrong order would show in the proxies.
	oCPhysicFilter const filter(0x0204, 0x00F1);
	oIStaticSharedShapeList* list = world.CreateStaticSharedShapeList(filter, a.m_pHandle, {});
	EXPECT_EQ(oCountInWorld(world, *list), 0) << "created outside the simulation";
	list->Activate(true);
	EXPECT_EQ(oCountInWorld(world, *list), 2);
	for (unsigned i = 0; i < 2; ++i)
	{
		// Bullet gives an object its broadphase proxy when it is added to a world, so a null here
		// would mean the collider never went in.
		btBroadphaseProxy const* proxy = oStaticOf(*list).GetColliders().GetCollider(i).getBroadphaseHandle();
		ASSERT_NE(proxy, nullptr);
		EXPECT_EQ(proxy->m_collisionFilterGroup, 0x0204);
		EXPECT_EQ(proxy->m_collisionFilterMask, 0x00F1);
	}

	// Swapped while the list is active: the colliders in the world belong to the first list and
	// have to be taken out before they are replaced.
	list->SetInstalledShape(b.m_pHandle);
	EXPECT_EQ(list->GetInstaledShapeList(), &second);
	EXPECT_EQ(oStaticOf(*list).GetColliders().GetColliderCount(), 3u);
	EXPECT_EQ(oCountInWorld(world, *list), 0) << "the old colliders left; the new ones wait";
	// The list was already active at the swap, so it is switched off and on again to bring in the
	// three new colliders.
	list->Activate(false);
	list->Activate(true);
	EXPECT_EQ(oCountInWorld(world, *list), 3);

	// Lives beside the static list on the same handle. Counting by owner keeps its three colliders
	// apart from the other three.
	oIGhostShapeList* ghost = world.CreateGhostShapeList(filter, b.m_pHandle, {});
	ghost->Activate(true);
	EXPECT_EQ(oCountInWorld(world, *ghost), 3);
	// Both lists are destroyed while active, so destruction itself has to take the colliders out
	// of the world.
	world.DestroyStaticSharedShapeList(*list);
	world.DestroyGhostObject(*ghost);
	EXPECT_EQ(world.GetDynamicsWorld().getNumCollisionObjects(), 0) << "destruction leaves no collider behind";
}

// Two ghost colliders sunk into one floor: the first collider's records,
// then the second's; the output is cleared first.
TEST(BulletShapeLists, GhostPointsFollowTheColliderOrder)
{
	oC3dShapeList source;
	source.AddBox(oCBox3{oCVec3(2.f, -0.5f, -0.5f), oCVec3(3.f, 0.5f, 0.5f)});
	source.AddBox(oCBox3{oCVec3(-3.f, -0.5f, -0.5f), oCVec3(-2.f, 0.5f, 0.5f)});
	oCInstalled installed(source);
	oCBulletWorld world(1.f / 60.f, 0);
	oIStaticBox* floor = world.CreateStaticBox(oCPhysicFilter(0x40, 0xFFFF), oCVec3(10.f, 1.f, 10.f), {});
	// The floor's size is given as half extents, so its top lies at -1.4 + 1 = -0.4. The ghost
	// boxes reach down to -0.5 and sink in by 0.1.
	floor->SetPosition(oCVec3(0.f, -1.4f, 0.f));
	floor->Activate(true);
	// Each mask contains the other side's group, as Bullet's default filter asks of both objects
	// before it makes a pair.
	oIGhostShapeList* ghost = world.CreateGhostShapeList(oCPhysicFilter(0x20, 0xFFFF), installed.m_pHandle, {});
	ghost->Activate(true);
	// Runs the detection alone, without a simulation step, so contacts exist while nothing has
	// moved.
	world.GetDynamicsWorld().performDiscreteCollisionDetection();

	oCTVector<oCGhostCollisionData> records;
	// A leftover record in the output: if it were not cleared, the length below would be 9 instead
	// of 8.
	records.Add(); // cleared first
	static_cast<oCBulletGhostShapeList*>(ghost)->GetGhostCollisionPoints(records);
	ASSERT_EQ(records.GetLength(), 8u) << "four corners each";
	// The walk visits the latest entry first: the box at x < 0.
	for (unsigned i = 0; i < 8; ++i)
	{
		EXPECT_EQ(records[i].m_pOther, floor);
		// The box added second lies at x < 0 and supplies records 0 to 3; the one added first
		// supplies 4 to 7.
		EXPECT_EQ(records[i].m_v3Point.m_fX < 0.f, i < 4) << i;
	}
	world.DestroyGhostObject(*ghost);
	world.DestroyStaticBox(*floor);
}

// A mesh entry collides through the world's cache when it is active: one
// copy per scaling, released when no collider holds it any more.
TEST(BulletShapeLists, MeshEntriesAndTheShapeCache)
{
	oSTriangleMesh mesh;
	mesh.AddTriangleAndVertices(oCVec3(0, 0, 0), oCVec3(0, 0, 1), oCVec3(1, 0, 0));
	oC3dShapeList source;
	source.AddMesh(oCMatrix4(), mesh);
	// An entry without triangles still gets a collider. As the latest entry it becomes collider 0,
	// which leaves the real mesh at index 1.
	source.AddEmptyMesh();
	oCInstalled installed(source);
	// The handle is an untyped pointer to the module's record; its shapes are indexed in the same
	// order as the colliders.
	oSBulletInstalledShapeList const& record = *static_cast<oSBulletInstalledShapeList*>(installed.m_pHandle);
	for (bool cached : {false, true})
	{
		SCOPED_TRACE(cached ? "cache active" : "cache off");
		oCBulletWorld world(1.f / 60.f, 0);
		// Set before the lists are created, so that their shapes are obtained under this setting
		// from the start.
		world.GetShapeCache().SetActive(cached);
		oIStaticSharedShapeList* a = world.CreateStaticSharedShapeList(oCPhysicFilter::DefaultStatic, installed.m_pHandle, {});
		oIStaticSharedShapeList* b = world.CreateStaticSharedShapeList(oCPhysicFilter::DefaultStatic, installed.m_pHandle, {});
		oCTBulletCollisionList<btCollisionObject> const& colliders = oStaticOf(*a).GetColliders();
		ASSERT_EQ(colliders.GetColliderCount(), 2u);
		EXPECT_EQ(colliders.GetCollider(0).getCollisionShape(), &g_oBulletPhysicModule.GetEmptyShape()) << "no tree over no triangles";
		btCollisionShape const* shape = colliders.GetCollider(1).getCollisionShape();
		EXPECT_EQ(shape->getShapeType(), TRIANGLE_MESH_SHAPE_PROXYTYPE);
		// Bullet stores the local scaling in the shape, so scaling the installed one would change
		// it for every list that uses it.
		EXPECT_NE(shape, record.m_vShapes[1]) << "never the installed shape itself";
		a->SetTransform(oPlacement(oCVec3(), oCVec3(0.f, 3.f, 0.f)));
		a->SetLocalScaling(oCVec3(2.f, 2.f, 2.f));
		b->SetLocalScaling(oCVec3(2.f, 2.f, 2.f));
		// Mesh vertices carry their own positions, so there is no centre to add as there is for a
		// box, and the scaling leaves the origin alone.
		oExpectListVec(colliders.GetCollider(1).getWorldTransform().getOrigin(), oCVec3(0.f, 3.f, 0.f), "the list transform alone");
		EXPECT_FLOAT_EQ(colliders.GetCollider(1).getCollisionShape()->getLocalScaling().x(), 2.f);
		if (cached)
		{
			EXPECT_EQ(colliders.GetCollider(1).getCollisionShape(), oStaticOf(*b).GetColliders().GetCollider(1).getCollisionShape())
				<< "one copy for both at that scaling";
			// Looked up by the installed shape and the scaling, not by the copy the colliders
			// hold.
			ASSERT_NE(world.GetShapeCache().FindEntry(*static_cast<oCBulletTriangleMeshShape*>(record.m_vShapes[1]), oCVec3(2.f)), nullptr);
		}
		world.DestroyStaticSharedShapeList(*a);
		world.DestroyStaticSharedShapeList(*b);
		// Released copies may stay in the cache with a count of zero, so the counts are checked
		// and not the number of entries.
		for (oBulletShapeEntry const& e : world.GetShapeCache().GetEntries())
			EXPECT_EQ(e.m_iReferences, 0) << "every copy released";
	}
}

// Here the boxes become children of one btCompoundShape instead of separate colliders, and the
// list is used without any world.
TEST(BulletShapeLists, CompoundListAddsAndRemovesBoxes)
{
	oCBulletWorld world(1.f / 60.f, 0);
	oCBulletStaticShapeList list;
	EXPECT_EQ(list.GetShapesCount(), 0);
	oCOBox3 box;
	box.m_m4Transform = oPlacement(oCVec3(0.f, 1.5707964f, 0.f), oCVec3(10.f, 0.f, 0.f));
	// The box does not start at its own centre: the centre is (1, 2, 3), and the half size happens
	// to be (1, 2, 3) too. The child transform has to include that offset.
	box.m_b3Box = oCBox3{oCVec3(0.f, 0.f, 0.f), oCVec3(2.f, 4.f, 6.f)};
	list.AddBox(box);
	// The same box again gives a second child; equal boxes are not merged.
	list.AddBox(box);
	ASSERT_EQ(list.GetShapesCount(), 2);
	btCompoundShape const& compound = list.m_oShape;
	oExpectListVec(static_cast<btBoxShape const*>(compound.getChildShape(0))->getHalfExtentsWithMargin(), oCVec3(1.f, 2.f, 3.f), "half size");
	// The centre (1, 2, 3) turned a quarter about Y: (3, 2, -1), then moved.
	oExpectListVec(compound.getChildTransform(0).getOrigin(), box.m_m4Transform.TransformPoint(oCVec3(1.f, 2.f, 3.f)), "centred", 1e-4f);
	// btCompoundShape does not delete its children, so the list has to free the box shapes itself.
	list.RemoveAllShapes();
	EXPECT_EQ(list.GetShapesCount(), 0) << "the children deleted (the leak checker holds it)";
	// The list can be filled again after it was emptied, and its destructor has to free what is
	// left.
	list.AddBox(box); // deleted with the list
}
