// The collision-mesh resource: its stored form (typed and round-tripped),
// its bounds, what Install gives the physics module, the library's loads of
// cooked files and defaults, and the damaged files it refuses.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>

#include "Bullet/oBulletPhysicModule.h"
#include "CollisionFixture.h"
#include "Math/Geometry/oSolidShapes.h"
#include "Resource/oResourceImporter.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// Kinds, translations and the one number each shape is known by (the
	// box's maximum x, the sphere's and cylinder's radius, the mesh's first
	// vertex z), in walking order.
	struct oSShapeRow
	{
		uint32_t m_uKind;
		oCVec3 m_v3At;
		float m_fMark;
	};
	void oExpectShapes(oC3dShapeList const& list, std::vector<oSShapeRow> const& rows)
	{
		std::vector<oI3dShape const*> const shapes = oShapesOf(list);
		ASSERT_EQ(shapes.size(), rows.size());
		for (size_t i = 0; i < rows.size(); ++i)
		{
			SCOPED_TRACE(i);
			oI3dShape const& s = *shapes[i];
			EXPECT_EQ(s.GetKind(), rows[i].m_uKind);
			EXPECT_TRUE(s.GetMatrix().GetTranslation() == rows[i].m_v3At);
			float mark = 0.f;
			switch (s.GetKind())
			{
			case oCBox3dShape::c_uKind:
				mark = static_cast<oCBox3dShape const&>(s).m_oBox.m_v3Max.m_fX;
				break;
			case oCSphere3dShape::c_uKind:
				mark = static_cast<oCSphere3dShape const&>(s).m_oSphere.m_fRadius;
				EXPECT_EQ(static_cast<oCSphere3dShape const&>(s).m_oSphere.m_fSquareRadius, mark * mark);
				break;
			case oCCylinder3dShape::c_uKind:
				mark = static_cast<oCCylinder3dShape const&>(s).m_oCylinder.m_fRadius;
				break;
			default:
				mark = static_cast<oCMesh3dShape const&>(s).m_oMesh.m_aVertices[0].m_v3Position.m_fZ;
				break;
			}
			EXPECT_EQ(mark, rows[i].m_fMark);
		}
	}

	std::string const c_sKinds = oTestReadFile(TARN_TEST_DATA "/CollisionMesh.kinds.ot");
	// The typed fixture's four shapes as read: each linked at the head, so
	// the mesh stored last walks first and the box stored first (with kind
	// id 5) walks last.
	std::vector<oSShapeRow> const c_aKindsRead = {
		{oCMesh3dShape::c_uKind, oCVec3(0.f, 0.f, 0.f), -5.f},
		{oCCylinder3dShape::c_uKind, oCVec3(4.f, 0.f, 0.f), 0.5f},
		{oCSphere3dShape::c_uKind, oCVec3(0.f, 0.f, 0.f), 1.f},
		{oCBox3dShape::c_uKind, oCVec3(1.f, 2.f, 3.f), 1.f},
	};
} // namespace

TEST(CollisionMesh, Registration)
{
	oExpectClassRegistration({"oCCollisionMesh", 3184747, "oIResource", 1, 0, false});
	oIMetaClass const& meta = *oCTRegisterClass<oCCollisionMesh>::MetaClass();
	EXPECT_TRUE(meta.GetLabel() == "Collision mesh");
	EXPECT_EQ(g_oCollisionMeshLibrary.GetResourceMetaClass(), &meta);
	EXPECT_EQ(g_oCollisionMeshLibrary.GetDefaultRscRequest().Get(), unsigned(oCRscRequest::Default));
	oCCollisionMesh mesh;
	EXPECT_TRUE(mesh.UsesCooking());
	EXPECT_TRUE(mesh.GetShapes().IsEmpty()) << "nothing before a load";
	EXPECT_EQ(oCCollisionMesh::TakeCollisionMeshScreenShot(oCCollisionRoot::Ref("Slab.colsrc"), oCUInt2(64, 64)).Get(), nullptr);
	EXPECT_FALSE(mesh.LoadFromEntry()) << "no importer takes a collision mesh: the importers' answer";
}

// Every kind through the typed stored form, then back through both formats:
// a list read back walks in the reverse of its stored order, so a second
// round trip restores the first order.
TEST(CollisionMesh, StoredFormKinds)
{
	oCCollisionMesh typed;
	ASSERT_TRUE(oTestLoadObject(typed, c_sKinds, false));
	oExpectShapes(typed.GetShapes(), c_aKindsRead);
	oCCylinder3dShape const& cylinder = *static_cast<oCCylinder3dShape const*>(oShapesOf(typed.GetShapes())[1]);
	EXPECT_EQ(cylinder.m_oCylinder.m_fTop, 2.f);
	EXPECT_EQ(cylinder.m_oCylinder.m_fBottom, 0.f);
	EXPECT_EQ(static_cast<oCMesh3dShape const*>(oShapesOf(typed.GetShapes())[0])->m_oMesh.GetNbTriangles(), 1u);

	std::vector<oSShapeRow> reversed(c_aKindsRead.rbegin(), c_aKindsRead.rend());
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCCollisionMesh once, twice;
		ASSERT_TRUE(oTestLoadObject(once, oTestSaveObject(typed, binary), binary));
		oExpectShapes(once.GetShapes(), reversed);
		ASSERT_TRUE(oTestLoadObject(twice, oTestSaveObject(once, binary), binary));
		oExpectShapes(twice.GetShapes(), c_aKindsRead);
	}
	// The box of kind id 5 is written back as a box.
	std::string const text = oTestSaveObject(typed, false);
	EXPECT_NE(text.find("u|(null)=42244338"), std::string::npos);
	EXPECT_EQ(text.find("u|(null)=5\n"), std::string::npos);
}

TEST(CollisionMesh, BoundsAndInfo)
{
	oCCollisionMesh mesh;
	oCBox3 box;
	oCCylinder cylinder;
	mesh.ComputeBounding(box);
	EXPECT_TRUE(box == oCBox3::Empty) << "no shapes: the empty box";
	mesh.ComputeBoundingCylinder(cylinder);
	EXPECT_EQ(cylinder.m_fRadius, -FLT_MAX);
	EXPECT_EQ(cylinder.m_fTop, -FLT_MAX);
	EXPECT_EQ(cylinder.m_fBottom, FLT_MAX);
	EXPECT_LT(cylinder.m_fTop, cylinder.m_fBottom);
	EXPECT_TRUE(mesh.DumpInfo() == "0 Shapes");

	mesh.GrabShapes().AddSphere()->m_oSphere = oCSphere(oCVec3(0.f, 2.f, 0.f), 1.f);
	mesh.ComputeBoundingCylinder(cylinder);
	EXPECT_TRUE(cylinder.m_v3Center == oCVec3(0.f, 2.f, 0.f));
	EXPECT_EQ(cylinder.m_fRadius, 1.f);
	EXPECT_EQ(cylinder.m_fTop, 1.f);
	EXPECT_EQ(cylinder.m_fBottom, -1.f);

	ASSERT_TRUE(oTestLoadObject(mesh, c_sKinds, false));
	EXPECT_TRUE(mesh.DumpInfo() == "4 Shapes");
	mesh.ComputeBounding(box);
	EXPECT_TRUE(box.m_v3Min == oCVec3(-1.f, 0.f, -5.f)) << "the sphere round (0, 2, 0), the cylinder up from y = 0, the triangle at z = -5";
	EXPECT_TRUE(box.m_v3Max == oCVec3(4.5f, 3.f, 3.25f)) << "the cylinder at x = 4, the sphere, the box at (1, 2, 3)";
	unsigned long ram = 0, vram = 0, base = 0, baseVram = 0;
	mesh.EstimateMemorySize(ram, vram);
	oCCollisionMesh().EstimateMemorySize(base, baseVram);
	EXPECT_EQ(ram - base, 3ul * 48 + 12ul) << "three mesh vertices and one triangle";
	mesh.Clear();
	EXPECT_TRUE(mesh.GetShapes().IsEmpty());
}

// Install hands the list to the physics module, or one box around it when
// the request carries 0x20; the default content is a one-metre cube.
TEST(CollisionMesh, InstallAndDefault)
{
	ASSERT_EQ(oIPhysicModule::GetSingleton(), &g_oBulletPhysicModule);
	for (unsigned request : {1u, 0x21u})
	{
		SCOPED_TRACE(request);
		oCCollisionMesh mesh;
		ASSERT_TRUE(oTestLoadObject(mesh, c_sKinds, false));
		oCBox3 bounds;
		mesh.ComputeBounding(bounds);
		mesh.m_oRequest = oCRscRequest(request);
		ASSERT_TRUE(mesh.InstallResource());
		oSBulletInstalledShapeList const* installed = static_cast<oSBulletInstalledShapeList const*>(mesh.GetInstalledShapeList());
		ASSERT_NE(installed, nullptr);
		EXPECT_EQ(installed->m_pSource, &mesh.GetShapes());
		if (request == 1u)
		{
			EXPECT_EQ(installed->m_vShapes.GetLength(), 4u);
		}
		else
		{
			ASSERT_EQ(installed->m_vShapes.GetLength(), 1u);
			oI3dShape const* box = mesh.GetShapes().GetFirst();
			EXPECT_EQ(box->GetKind(), oCBox3dShape::c_uKind);
			EXPECT_TRUE(box->GetMatrix().GetTranslation() == oCVec3(0.f, 0.f, 0.f));
			EXPECT_TRUE(static_cast<oCBox3dShape const*>(box)->m_oBox == bounds);
		}
		ASSERT_TRUE(mesh.UninstallResource(false));
		EXPECT_EQ(mesh.GetInstalledShapeList(), nullptr);
	}
	oCCollisionMesh empty;
	empty.m_oRequest = oCRscRequest(0x21);
	ASSERT_TRUE(empty.InstallResource());
	EXPECT_TRUE(empty.GetShapes().IsEmpty()) << "no shapes: no box of negative size";
	empty.UninstallResource(false);

	oCCollisionMesh cube;
	cube.LoadDefault();
	EXPECT_TRUE(cube.IsDefaultLoaded());
	oExpectShapes(cube.GetShapes(), {{oCBox3dShape::c_uKind, oCVec3(0.f, 0.f, 0.f), 0.5f}});
	EXPECT_TRUE(static_cast<oCBox3dShape const*>(cube.GetShapes().GetFirst())->m_oBox.m_v3Min == oCVec3(-0.5f));
	cube.Unload();
	EXPECT_TRUE(cube.GetShapes().IsEmpty());
}

// Cooked sources read through the library, in source order; a missing one
// gives the cube.
TEST(CollisionMesh, LibraryLoadsCookedSources)
{
	oCCollisionRoot root;
	ASSERT_TRUE(root.IsOpen());
	oCTResourcePtr<oCCollisionMesh> three = oCCollisionMesh::Request(oCCollisionRoot::Ref("Three.colsrc"), oCRscRequest::Default);
	ASSERT_FALSE(three->IsDefaultLoaded());
	EXPECT_TRUE(three->IsInstalled());
	EXPECT_TRUE(three->DumpInfo() == "3 Shapes");
	oExpectShapes(three->GetShapes(), {{oCBox3dShape::c_uKind, oCVec3(0.f, 0.5f, 0.f), 2.f}, {oCSphere3dShape::c_uKind, oCVec3(0.f, 1.5f, 0.f), 0.5f},
										  {oCCylinder3dShape::c_uKind, oCVec3(3.f, 0.f, 0.f), 0.25f}});
	ASSERT_NE(three->GetInstalledShapeList(), nullptr);
	EXPECT_EQ(static_cast<oSBulletInstalledShapeList const*>(three->GetInstalledShapeList())->m_vShapes.GetLength(), 3u);

	oCTResourcePtr<oCCollisionMesh> measured = oCCollisionMesh::Request(oCCollisionRoot::Ref("Three.colsrc"), oCRscRequest(4));
	EXPECT_NE(measured.Get(), three.Get()) << "another request, another resource";
	EXPECT_FALSE(measured->IsInstalled()) << "a measure installs nothing";

	oCTResourcePtr<oCCollisionMesh> missing = oCCollisionMesh::Request(oCCollisionRoot::Ref("Missing.colsrc"), oCRscRequest::Default);
	EXPECT_TRUE(missing->IsDefaultLoaded());
	EXPECT_EQ(missing->GetShapes().GetLength(), 1u);
}

// Damaged files fail their read with an error and leave nothing to build.
TEST(CollisionMesh, RefusesDamagedFiles)
{
	oCCollisionMesh typed;
	ASSERT_TRUE(oTestLoadObject(typed, c_sKinds, false));
	std::string const binary = oTestSaveObject(typed, true);
	for (size_t cut : {binary.size() - 1, binary.size() - 40, binary.size() / 2, size_t(60)})
	{
		SCOPED_TRACE(cut);
		oCCollisionMesh read;
		EXPECT_FALSE(oTestLoadObject(read, binary.substr(0, cut), true));
	}

	struct
	{
		char const* m_szWhy;
		char const* m_szFrom;
		char const* m_szTo;
	} const rows[] = {
		{"a count the file cannot hold", "u|(null)=4\n", "u|(null)=4000000\n"},
		{"a triangle index beyond the mesh's vertices", "u|(null)=2\nuc|(null)=0", "u|(null)=3\nuc|(null)=0"},
		{"a mesh part that does not read: the rest would be out of step", "uc|(null)=0\nu|Vector.Length=3", "uc|(null)=0\nu|Vector.Length=4"},
		{"a radius that is not a number", "f|(null)=0.5\nf|(null)=2", "f|(null)=nan\nf|(null)=2"},
		{"a negative radius", "f|(null)=0.5\nf|(null)=2", "f|(null)=-0.5\nf|(null)=2"},
		{"a box turned inside out", "f|(null)=-1\nf|(null)=-0.5", "f|(null)=2\nf|(null)=-0.5"},
		{"a matrix with an infinity", "f|value[]=1\nf|value[]=2\nf|value[]=3", "f|value[]=1\nf|value[]=inf\nf|value[]=3"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		std::string bad = c_sKinds;
		size_t const at = bad.find(row.m_szFrom);
		ASSERT_NE(at, std::string::npos);
		bad.replace(at, std::strlen(row.m_szFrom), row.m_szTo);
		oCCollisionMesh read;
		EXPECT_FALSE(oTestLoadObject(read, bad, false));
	}

	// A count beyond the bytes left is refused before any shape is made.
	std::string huge = binary;
	oCCollisionMesh probe;
	ASSERT_TRUE(oTestLoadObject(probe, huge, true));
	uint32_t const four = 4, lots = 0x00FFFFFF;
	size_t const at = huge.find(std::string(reinterpret_cast<char const*>(&four), 4) + std::string("\x87\x45\xE4\x02", 4));
	ASSERT_NE(at, std::string::npos) << "the count, then the mesh's kind id";
	huge.replace(at, 4, std::string(reinterpret_cast<char const*>(&lots), 4));
	oCCollisionMesh read;
	EXPECT_FALSE(oTestLoadObject(read, huge, true));
	EXPECT_TRUE(read.GetShapes().IsEmpty());
}
