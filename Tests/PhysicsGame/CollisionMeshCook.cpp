// TarnCook on collision-mesh sources, as the build runs it: the fixture
// folder's sources cooked by the build read back as their statements say; a
// broken source fails the cook, naming its file, line and reason, and
// leaves no cooked file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "CollisionFixture.h"
#include "Math/Geometry/oSolidShapes.h"
#include "Support/TestCook.h"

// Step.colsrc: the recipe's box (12 triangles, 2 m along x, 0 to 0.5 m up)
// as one mesh, then the plane's two triangles; both keep the identity
// matrix, their vertices in the mesh's frame.
TEST(CollisionMeshCook, MeshStatementsTakeRecipeTriangles)
{
	// Declared before the resource pointer, so it is destroyed after it: the mesh reference is
	// released while the root still stands.
	oCCollisionRoot root;
	ASSERT_TRUE(root.IsOpen());
	oCTResourcePtr<oCCollisionMesh> step = oCCollisionMesh::Request(oCCollisionRoot::Ref("Step.colsrc"), oCRscRequest::Default);
	// A failed load can still hand back a default resource, so this is ruled out before any shape
	// is read.
	ASSERT_FALSE(step->IsDefaultLoaded());
	std::vector<oI3dShape const*> const shapes = oShapesOf(step->GetShapes());
	// An ASSERT, because shapes[0] and shapes[1] are indexed below.
	ASSERT_EQ(shapes.size(), 2u);
	for (oI3dShape const* s : shapes)
	{
		EXPECT_EQ(s->GetKind(), oCMesh3dShape::c_uKind);
		// The box sits around x = 2, yet its matrix has no translation: the offset must show up in
		// the vertices, which the bounds below confirm.
		EXPECT_TRUE(s->GetMatrix().GetTranslation() == oCVec3::Null);
	}
	oSTriangleMesh const& box = static_cast<oCMesh3dShape const*>(shapes[0])->m_oMesh;
	oSTriangleMesh const& plane = static_cast<oCMesh3dShape const*>(shapes[1])->m_oMesh;
	EXPECT_EQ(box.GetNbTriangles(), 12u);
	EXPECT_EQ(plane.GetNbTriangles(), 2u);
	oCBox3 bounds;
	box.ComputeVerticesBoundingBox(bounds);
	// Exact comparison works as 1.5, 2.5 and 0.5 have exact float forms. A box 1 m wide centred at
	// x = 2 runs from 1.5 to 2.5.
	EXPECT_TRUE(bounds.m_v3Min == oCVec3(1.5f, 0.f, -0.5f));
	EXPECT_TRUE(bounds.m_v3Max == oCVec3(2.5f, 0.5f, 0.5f));
	plane.ComputeVerticesBoundingBox(bounds);
	EXPECT_TRUE(bounds.m_v3Min == oCVec3(-5.f, 0.f, -5.f));
}

// All the broken sources go through one cook run, so this also shows that one failure doesn't keep
// the others from being reported.
TEST(CollisionMeshCook, BrokenSourcesFailNamingFileLineAndReason)
{
	struct
	{
		char const* m_szWhy;
		char const* m_szFile;
		char const* m_szText;
		// Searched for as a substring of the output, so it may stop partway through the message.
		char const* m_szReport;
	} const cases[] = {
		{"an unknown shape", "Col/Cone.colsrc", "# cone\nshape cone 1 2\n", "Col/Cone.colsrc:2: unknown shape"},
		{"a box missing a size", "Col/Flat.colsrc", "shape box 1 2\n", "Col/Flat.colsrc:1: a box takes three sizes above 0"},
		{"a negative radius", "Col/Ball.colsrc", "\n\nshape sphere -1\n", "Col/Ball.colsrc:3: a sphere takes a radius"},
		{"a word where a count goes", "Col/Post.colsrc", "shape column 1 2 many\n", "Col/Post.colsrc:1: a column takes"},
		{"a size that is not a number", "Col/Nan.colsrc", "shape box 1 nan 1\n", "Col/Nan.colsrc:1: a box takes"},
		{"\"at\" before any shape", "Col/At.colsrc", "at 0 1 0\n", "Col/At.colsrc:1: \"at\" before any shape"},
		{"words left at the end", "Col/Tail.colsrc", "shape box 1 1 1\nat 0 1 0 extra\n", "Col/Tail.colsrc:2: \"at\" takes three numbers"},
		{"a recipe that is not there", "Col/Gone.colsrc", "mesh Col/Gone.meshsrc\n", "Col/Gone.colsrc:1: the mesh recipe does not exist"},
		{"a recipe outside the root", "Col/Out.colsrc", "mesh ../Out.meshsrc\n", "Col/Out.colsrc:1: a mesh recipe path"},
		{"materials belong to recipes", "Col/Mat.colsrc", "shape box 1 1 1\nmaterial Col/X.mat.ot\n", "Col/Mat.colsrc:2: unknown statement"},
		{"no shape", "Col/Empty.colsrc", "# nothing\n", "Col/Empty.colsrc:1: no shape"},
	};
	// The process id keeps test runs going on at the same time out of each other's folder.
	std::filesystem::path const folder = std::filesystem::temp_directory_path() / ("TarnCollisionCook-" + std::to_string(getpid()));
	// Clears what an interrupted run with the same id may have left, which could upset the counts
	// and the missing-file checks.
	std::filesystem::remove_all(folder);
	oTestWriteSource((folder / "Col" / "Archive.ini").string(), "[Updates]\nWatchUpdates = 0\n");
	for (auto const& c : cases)
		oTestWriteSource((folder / c.m_szFile).string(), c.m_szText);
	oSCookRun const run = oTestCook(folder.string() + "/");
	EXPECT_EQ(run.m_iStatus, 1) << run.m_sOutput;
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		EXPECT_NE(run.m_sOutput.find(c.m_szReport), std::string::npos) << run.m_sOutput;
		// The suffix follows the whole source name, extension included: Col/Cone.colsrc would cook
		// to _Cooking/Col/Cone.colsrc.CollisionMesh.gen.
		EXPECT_FALSE(std::filesystem::exists(folder / "_Cooking" / (std::string(c.m_szFile) + ".CollisionMesh.gen")));
	}
	// The 11 is the number of rows in cases; adding or removing a row means changing it here too.
	EXPECT_NE(run.m_sOutput.find("0 cooked, 0 up to date, 11 failed"), std::string::npos) << run.m_sOutput;
	// Reached even when checks above fail, since EXPECT doesn't leave the test.
	std::filesystem::remove_all(folder);
}
