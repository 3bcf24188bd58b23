/*
 * Checks a list of boxes, spheres, cylinders and meshes: the bounds it yields, the order and
 * ownership of its shapes, and how it draws them. Shapes are made by the list's Add calls, which
 * return them for further setup, and each carries its own matrix. The bounds tests fill a list and
 * compare the extended box or cylinder with values worked out by hand. The drawing test sends the
 * list to a recorder and reads back the calls.
 */
#include "Spatial/o3dShapeList.h"

#include "Kernel/Containers/oAlloc.h"
#include "Math/GeometryRecorder.h"

#include <gtest/gtest.h>

namespace
{
	// The expected values below need a matrix without rotation or scale, so this sets only the
	// translation of a default one.
	oCMatrix4 ShapeListTranslation(float x, float y, float z)
	{
		oCMatrix4 m;
		m.SetTranslation(oCVec3(x, y, z));
		return m;
	}

	// A tetrahedron-like mesh of four vertices.
	void ShapeListMesh(oSTriangleMesh& mesh)
	{
		mesh.AddTriangleAndVertices(oCVec3(0.f, 0.f, 0.f), oCVec3(2.f, 0.f, 0.f), oCVec3(0.f, 3.f, 0.f));
		// Belongs to no triangle, yet it alone takes the bounds down to Z -1. Bounds must
		// therefore come from the vertices and not from the triangles.
		mesh.AddVertices(1)->m_v3Position = oCVec3(0.f, 0.f, -1.f);
	}
} // namespace

TEST(ShapeList, BoundsOfEachKind)
{
	// One row per rule: fill a fresh list, then compare its bounds with m_oBox.
	struct SCase
	{
		char const* m_szWhy;
		// A plain function pointer, so the lambdas in the table cannot capture anything.
		void (*m_pfFill)(oC3dShapeList&);
		oCBox3 m_oBox;
	};
	SCase const cases[] = {
		{"a box is placed by its matrix",
			[](oC3dShapeList& l) {
				l.AddBox(ShapeListTranslation(5.f, 0.f, 0.f), oCBox3{oCVec3(-1.f, 0.f, -1.f), oCVec3(1.f, 2.f, 1.f)});
			},
			{oCVec3(4.f, 0.f, -1.f), oCVec3(6.f, 2.f, 1.f)}},
		{"a sphere gives the cube around its centre",
			[](oC3dShapeList& l) { l.AddSphere()->m_oSphere = oCSphere(oCVec3(0.f, 1.f, 0.f), 2.f); },
			{oCVec3(-2.f, -1.f, -2.f), oCVec3(2.f, 3.f, 2.f)}},
		{"a sphere's centre goes through the matrix",
			[](oC3dShapeList& l) {
				oCSphere3dShape* s = l.AddSphere();
				s->m_oSphere = oCSphere(oCVec3(0.f, 1.f, 0.f), 1.f);
				s->SetMatrix(ShapeListTranslation(0.f, 0.f, 4.f));
			},
			{oCVec3(-1.f, 0.f, 3.f), oCVec3(1.f, 2.f, 5.f)}},
		{"a cylinder spans its radius and its two heights",
			[](oC3dShapeList& l) {
				oCCylinder3dShape* c = l.AddCylinder();
				// Radius 1, top 2, bottom -1: with the matrix at X 3 this spans X 2 to 4 and Y -1
				// to 2.
				c->m_oCylinder = oCCylinder(oCVec3::Null, 1.f, 2.f, -1.f);
				c->SetMatrix(ShapeListTranslation(3.f, 0.f, 0.f));
			},
			{oCVec3(2.f, -1.f, -1.f), oCVec3(4.f, 2.f, 1.f)}},
		{"a cylinder's own base position takes no part",
			[](oC3dShapeList& l) {
				oCCylinder3dShape* c = l.AddCylinder();
				// Same expected box as the case before, although the base is now at 7, 7, 7; only
				// the matrix places a cylinder.
				c->m_oCylinder = oCCylinder(oCVec3(7.f, 7.f, 7.f), 1.f, 2.f, -1.f);
				c->SetMatrix(ShapeListTranslation(3.f, 0.f, 0.f));
			},
			{oCVec3(2.f, -1.f, -1.f), oCVec3(4.f, 2.f, 1.f)}},
		{"a mesh gives its vertex bounds placed by the matrix",
			[](oC3dShapeList& l) {
				// Gone when the lambda returns, before the bounds are taken, so the list must work
				// from its own copy.
				oSTriangleMesh mesh;
				ShapeListMesh(mesh);
				l.AddMesh(ShapeListTranslation(0.f, 10.f, 0.f), mesh);
			},
			{oCVec3(0.f, 10.f, -1.f), oCVec3(2.f, 13.f, 0.f)}},
		{"an empty mesh extends nothing: only the box counts",
			[](oC3dShapeList& l) {
				l.AddBox(oCBox3{oCVec3(0.f), oCVec3(1.f)});
				l.AddEmptyMesh();
			},
			{oCVec3(0.f), oCVec3(1.f)}},
	};
	for (SCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oC3dShapeList list;
		c.m_pfFill(list);
		// Starts from the empty box, so the result comes from the shapes alone.
		oCBox3 box = oCBox3::Empty;
		list.ExtendBoundingBox(box);
		GeometryRecorderNear(box.m_v3Min, c.m_oBox.m_v3Min);
		GeometryRecorderNear(box.m_v3Max, c.m_oBox.m_v3Max);
	}
}

TEST(ShapeList, CylinderBoundsAndExtendingGivenBounds)
{
	oC3dShapeList list;
	list.AddSphere()->m_oSphere = oCSphere(oCVec3(3.f, 0.f, 0.f), 1.f);
	oSTriangleMesh mesh;
	ShapeListMesh(mesh);
	list.AddMesh(ShapeListTranslation(0.f, -2.f, 0.f), mesh);

	oCCylinder cylinder;
	list.ExtendBoundingCylinder(cylinder);
	// The sphere's centre is 3 from the axis and its radius 1, giving 4; the mesh reaches only 2.
	EXPECT_NEAR(cylinder.m_fRadius, 4.f, 1e-5f); // the sphere's far side from the axis
	EXPECT_NEAR(cylinder.m_fTop, 1.f, 1e-5f);
	EXPECT_NEAR(cylinder.m_fBottom, -2.f, 1e-5f); // the mesh's lowest vertex

	// The given box is extended, not reset.
	oCBox3 box{oCVec3(-10.f), oCVec3(-9.f)};
	list.ExtendBoundingBox(box);
	GeometryRecorderNear(box.m_v3Min, oCVec3(-10.f));
	// The old maximum of -9 grows to the sphere's far side: 3 + 1 in X and 1 in Y and Z. The old
	// minimum already lies below every shape and stays.
	GeometryRecorderNear(box.m_v3Max, oCVec3(4.f, 1.f, 1.f));
}

TEST(ShapeList, LatestShapeFirstAndCopiesLeaveTheList)
{
	oC3dShapeList list;
	oCBox3dShape* a = list.AddBox();
	oCSphere3dShape* b = list.AddSphere();
	ASSERT_EQ(list.GetLength(), 2u);
	EXPECT_EQ(list.GetFirst(), b);
	EXPECT_EQ(list.GetFirst()->GetNext(), a);
	EXPECT_EQ(a->GetNext(), nullptr);
	EXPECT_EQ(a->GetKind(), 42244338u);
	EXPECT_EQ(b->GetKind(), 1882830u);
	// This and the next check also add a shape, so the length and order had to be checked before
	// them.
	EXPECT_EQ(list.AddCylinder()->GetKind(), 887u);
	EXPECT_EQ(list.AddEmptyMesh()->GetKind(), 48514439u);

	// Defaults: identity placement, zero geometry.
	EXPECT_TRUE(a->m_oBox == (oCBox3{oCVec3::Null, oCVec3::Null}));
	EXPECT_TRUE(a->GetMatrix().IsRotationIdentity() && a->GetMatrix().GetTranslation().IsNull());

	a->SetMatrix(ShapeListTranslation(1.f, 2.f, 3.f));
	// The copy takes over the matrix but not the link to the next shape, so it belongs to no list
	// and lives on after Clear.
	oCBox3dShape const copy(*a);
	EXPECT_FALSE(copy.IsInList());
	EXPECT_EQ(copy.GetMatrix().GetTranslation(), oCVec3(1.f, 2.f, 3.f));

	list.Clear();
	EXPECT_TRUE(list.IsEmpty());
	EXPECT_EQ(list.GetFirst(), nullptr);
}

TEST(ShapeList, MeshShapesOwnTheirCopyAndListsFreeTheirShapes)
{
	oSTriangleMesh mesh;
	ShapeListMesh(mesh);
	mesh.AddVertices(1000); // enough engine memory to see
	// Read once the source mesh is complete, so any later difference comes from the list and its
	// shapes.
	uint64_t const before = oCBasicAllocator::GetBytesInUse();
	{
		oC3dShapeList list;
		oCMesh3dShape* shape = list.AddMesh(oCMatrix4(), mesh);
		EXPECT_EQ(shape->m_oMesh.GetNbVertices(), mesh.GetNbVertices());
		// Different buffers: the vertices are copied, not shared.
		EXPECT_NE(shape->m_oMesh.m_aVertices.GetData(), mesh.m_aVertices.GetData());
		EXPECT_GT(oCBasicAllocator::GetBytesInUse(), before);
	} // destroyed holding its shape
	EXPECT_EQ(oCBasicAllocator::GetBytesInUse(), before);
}

TEST(ShapeList, DrawsUnderParentTimesMatrix)
{
	oCMatrix4 parent;
	// A quarter turn around Y. Without a rotation, both orders of multiplication would give the
	// same place and the test could not tell them apart.
	parent.SetRotation(oCVec3(0.f, 1.5707964f, 0.f));
	parent.SetTranslation(oCVec3(0.f, 5.f, 0.f));
	oCMatrix4 const placement = ShapeListTranslation(1.f, 0.f, 0.f);
	// The shape's origin goes through its matrix first, then the parent.
	oCVec3 const origin = parent.TransformPoint(oCVec3(1.f, 0.f, 0.f));

	oC3dShapeList list;
	oSTriangleMesh mesh;
	ShapeListMesh(mesh);
	oCMesh3dShape const* meshShape = list.AddMesh(placement, mesh);
	oCCylinder3dShape* cylinder = list.AddCylinder();
	cylinder->m_oCylinder = oCCylinder(oCVec3::Null, 1.f, 1.f, -1.f);
	cylinder->SetMatrix(placement);
	oCSphere3dShape* sphere = list.AddSphere();
	sphere->m_oSphere = oCSphere(oCVec3::Null, 2.f);
	sphere->SetMatrix(placement);
	list.AddBox(placement, oCBox3{oCVec3(-1.f), oCVec3(1.f)});

	CGeometryRecorder recorder;
	oCImDrawOpt const options(oColors::Green);
	list.Draw3dInfo(parent, recorder, options);
	// Stops the test on a wrong count, since the loop indexes four calls.
	ASSERT_EQ(recorder.m_aCalls.size(), 4u);
	char const* const names[] = {"OBox", "Sphere", "CylinderPlaced", "TriangleMesh"}; // latest first
	for (unsigned i = 0; i < 4; ++i)
	{
		SCOPED_TRACE(names[i]);
		SGeometryDrawCall const& call = recorder.m_aCalls[i];
		EXPECT_EQ(call.m_sName, names[i]);
		GeometryRecorderNear(call.m_m4Matrix.GetTranslation(), origin);
		// The placement has no rotation of its own, so the right axis is the parent's.
		GeometryRecorderNear(call.m_m4Matrix.GetRight(), parent.GetRight());
		EXPECT_TRUE(call.m_oColor == oColors::Green);
	}
	// The mesh was added first and is drawn last. The recorded address must be that of the shape's
	// own mesh, not of the local one it was copied from.
	EXPECT_EQ(recorder.m_aCalls[3].m_pObject, &meshShape->m_oMesh);
}
