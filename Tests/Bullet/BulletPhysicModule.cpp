/*
 * Installs shape lists through the one global Bullet module and checks the Bullet shapes that come
 * out, after a first test of the module's registration and of the scene contexts it makes. A list
 * goes in through InstallShapeList, which hands back an untyped handle; the tests read it as a
 * record holding the source list's address and a vector of shapes. Each installed handle is given
 * back with UninstallShapeList before the test ends. Because the module is global, the tests share
 * it, while lists, handles and contexts belong to one test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Bullet/oBulletPhysicModule.h"
#include "Bullet/oBulletSceneContext.h"
#include "Spatial/o3dShapeList.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	// Fills the caller's handle and returns the same record seen through its real type. The
	// reference is good only until that handle is uninstalled, which stays the caller's job.
	oSBulletInstalledShapeList& oInstall(oC3dShapeList const& list, void*& handle)
	{
		handle = nullptr;
		EXPECT_TRUE(g_oBulletPhysicModule.InstallShapeList(list, handle));
		return *static_cast<oSBulletInstalledShapeList*>(handle);
	}

	// Gives the exact bit pattern, so a comparison allows no rounding at all. Copying the bytes
	// avoids reading a float through a pointer to another type.
	uint32_t oFloatBits(float f)
	{
		uint32_t u;
		std::memcpy(&u, &f, sizeof(u));
		return u;
	}
} // namespace

TEST(BulletPhysicModule, IsTheListedSingletonAndMakesContexts)
{
	EXPECT_EQ(oIPhysicModule::GetSingleton(), &g_oBulletPhysicModule);
	EXPECT_TRUE(g_oBulletPhysicModule.GetName() == "Bullet physic module");
	bool listed = false;
	if (oIEngineModule::oCList* list = oIEngineModule::GetGlobalList())
		for (oIEngineModule* module = list->GetFirst(); module; module = module->GetNext())
			listed = listed || module == &g_oBulletPhysicModule;
	EXPECT_TRUE(listed) << "static initialisation puts it on the engine's module list";
	EXPECT_EQ(g_oBulletPhysicModule.GetEmptyShape().getShapeType(), EMPTY_SHAPE_PROXYTYPE);

	// The scene then sets its own stepping; the context builds (1/60, 0).
	oIPhysicSceneContext* context = g_oBulletPhysicModule.CreateSceneContext();
	ASSERT_NE(context, nullptr);
	// The class id is checked fatally first, because the static_cast below verifies nothing
	// itself.
	ASSERT_EQ(context->GetClassId(), oCBulletSceneContext::c_uClassId);
	oCBulletWorld& world = static_cast<oCBulletSceneContext*>(context)->GrabWorld();
	EXPECT_EQ(context->GetWorld(), &world);
	// This is 1/60 as a float: 2^-6 times 1.0666667, with the fraction rounded up to 0x088889.
	EXPECT_EQ(oFloatBits(world.GetFixedStep()), 0x3C888889u);
	EXPECT_EQ(world.GetMaxSubSteps(), 0);
	EXPECT_EQ(context->GetScene(), nullptr);
	g_oBulletPhysicModule.DestroySceneContext(*context);
}

TEST(BulletPhysicModule, CylinderHalfHeightIgnoresItsPlacement)
{
	struct Row
	{
		char const* m_szWhy;
		oCVec3 m_v3Base;
		oCVec3 m_v3Offset; // row 3 of the shape's matrix
	} const rows[] = {
		{"at the origin", oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f)},
		{"base position moved: the size stays", oCVec3(5.f, 7.f, -3.f), oCVec3(0.f, 0.f, 0.f)},
		{"matrix moved as well: still not applied", oCVec3(0.f, -4.f, 0.f), oCVec3(10.f, 20.f, 30.f)},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oC3dShapeList list;
		oCCylinder3dShape* cylinder = list.AddCylinder();
		// The 0.5 comes back as the half extent in x and z. The last two values are the ends along
		// y, so the half height is (2 - (-1)) / 2 = 1.5 in every row.
		cylinder->m_oCylinder = oCCylinder(row.m_v3Base, 0.5f, 2.f, -1.f);
		oCMatrix4 matrix;
		matrix(3, 0) = row.m_v3Offset.m_fX;
		matrix(3, 1) = row.m_v3Offset.m_fY;
		matrix(3, 2) = row.m_v3Offset.m_fZ;
		cylinder->SetMatrix(matrix);

		void* handle;
		oSBulletInstalledShapeList& record = oInstall(list, handle);
		ASSERT_EQ(record.m_vShapes.GetLength(), 1u);
		EXPECT_EQ(record.m_pSource, &list);
		ASSERT_EQ(record.m_vShapes[0]->getShapeType(), CYLINDER_SHAPE_PROXYTYPE);
		// Bullet stores a cylinder's half extents with the collision margin taken off; this getter
		// adds it back, so the full size can be compared.
		btVector3 const half = static_cast<btCylinderShape*>(record.m_vShapes[0])->getHalfExtentsWithMargin();
		EXPECT_FLOAT_EQ(half.y(), 1.5f);
		EXPECT_FLOAT_EQ(half.x(), 0.5f);
		EXPECT_FLOAT_EQ(half.z(), 0.5f);
		// Done inside the loop, while the list whose address the record holds is still alive.
		EXPECT_TRUE(g_oBulletPhysicModule.UninstallShapeList(handle));
	}
}

// One shape per entry in the list's walking order (the latest added first),
// so that users pair shapes and entries by index; none is placed.
TEST(BulletPhysicModule, MixedListGivesOneShapePerEntryInOrder)
{
	oSTriangleMesh mesh;
	mesh.AddTriangleAndVertices(oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCVec3(0, 0, 1));

	oC3dShapeList list;
	list.AddBox(oCBox3{oCVec3(2.f, 2.f, 2.f), oCVec3(4.f, 6.f, 8.f)}); // off-centre: half size (1, 2, 3)
	list.AddSphere()->m_oSphere = oCSphere(oCVec3(0.f, 3.f, 0.f), 0.75f);
	list.AddMesh(oCMatrix4(), mesh);
	list.AddCylinder()->m_oCylinder = oCCylinder(oCVec3(), 1.f, 1.f, 0.f);
	list.AddBox(oCBox3{oCVec3(-1.f, -1.f, -1.f), oCVec3(1.f, 1.f, 1.f)});

	void* handle;
	oSBulletInstalledShapeList& record = oInstall(list, handle);
	// The reverse of the order of the Add calls above: the last box added is at index 0, the first
	// at index 4.
	int const expected[] = {BOX_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
		BOX_SHAPE_PROXYTYPE};
	// Fatal on a mismatch, since the loop below walks the list but indexes the record's vector and
	// the expected types.
	ASSERT_EQ(record.m_vShapes.GetLength(), list.GetLength());
	unsigned i = 0;
	for (oI3dShape const* shape = list.GetFirst(); shape; shape = shape->GetNext(), ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(record.m_vShapes[i]->getShapeType(), expected[i]);
	}
	// Index 4 is the off-centre box: (4-2)/2, (6-2)/2 and (8-2)/2 give 1, 2 and 3, with its centre
	// playing no part.
	btVector3 const box = static_cast<btBoxShape*>(record.m_vShapes[4])->getHalfExtentsWithMargin();
	EXPECT_FLOAT_EQ(box.x(), 1.f);
	EXPECT_FLOAT_EQ(box.y(), 2.f);
	EXPECT_FLOAT_EQ(box.z(), 3.f);
	EXPECT_FLOAT_EQ(static_cast<btSphereShape*>(record.m_vShapes[3])->getRadius(), 0.75f);
	oCBulletTriangleMeshShape const* meshShape = static_cast<oCBulletTriangleMeshShape*>(record.m_vShapes[2]);
	EXPECT_TRUE(meshShape->OwnsData()) << "the record's mesh shape is the source its users share";
	EXPECT_FALSE(meshShape->IsEmpty());
	// Uninstalling frees every shape (the leak checker holds the test to it).
	EXPECT_TRUE(g_oBulletPhysicModule.UninstallShapeList(handle));

	oC3dShapeList empty;
	// Even an empty list yields a handle of its own, which has to be uninstalled like the others.
	EXPECT_EQ(oInstall(empty, handle).m_vShapes.GetLength(), 0u) << "an empty list: a record with no shapes";
	EXPECT_TRUE(g_oBulletPhysicModule.UninstallShapeList(handle));
}
