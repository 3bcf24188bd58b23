// Placed mesh sets: sharing, flattening, bounds and their stored form.

#include "Math/Geometry/oBox.h"
#include "MeshesTestSupport.h"

#include <gtest/gtest.h>

// These tests check how placed mesh sets share, flatten and store their meshes. A set holds meshes
// and, apart from them, instances that pair a mesh pointer with a matrix, so one mesh can be
// placed several times. The first test follows a set from empty to shared to flattened; the second
// saves a shared set as text and as binary, loads it into a filled set, then feeds the loader
// damaged data that must leave the target empty.
TEST(MeshesInstances, SingleSharingAndFlattening)
{
	oCTriangleMeshInstances set;
	EXPECT_TRUE(set.IsFlattened());
	EXPECT_EQ(set.GetSingle().GetNbVertices(), 0u);
	EXPECT_TRUE(set.GetMeshes().IsEmpty()); // asking a const set changes nothing
	oSTriangleMesh& single = set.GrabSingle();
	EXPECT_EQ(&set.GrabSingle(), &single);
	EXPECT_EQ(set.GetInstances().GetLength(), 1u);
	EXPECT_TRUE(set.IsFlattened());

	oCTriangleMeshInstances placed;
	oSTriangleMesh* tri = placed.AddNewMesh(oCMatrix4::Identity);
	tri->AddTriangleAndVertices(oCVec3(0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 0.f, 1.f));
	tri->AddVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent)->m_aData[0] = oCVec3(1.f, 0.f, 0.f);
	oCMatrix4 moved;
	moved.SetTranslation(oCVec3(0.f, 5.f, 0.f));
	placed.AddMesh(*tri, moved);
	// The second placement reuses the mesh already in the set, so one mesh is held while the
	// counts go by instance: 2 x 1 triangles and 2 x 3 vertices.
	EXPECT_EQ(placed.GetMeshes().GetLength(), 1u);
	EXPECT_EQ(placed.GetTriangleCount(), 2u);
	EXPECT_EQ(placed.GetVertexCount(), 6u);
	EXPECT_GT(placed.GetAllocatedBuffersSize(), 0u);
	oCBox3 box;
	placed.ComputeBBox(box);
	EXPECT_EQ(box.m_v3Max, oCVec3(1.f, 5.f, 1.f));
	EXPECT_FALSE(placed.IsFlattened());
	placed.SelfFlatten();
	ASSERT_EQ(placed.GetMeshes().GetLength(), 1u);
	oSTriangleMesh const& flat = *placed.GetMeshes()[0];
	EXPECT_EQ(flat.GetNbVertices(), 6u);
	// Flattening appends the instances in order with their matrices applied. Vertices 3 to 5
	// belong to the moved copy, so its first corner sits at y = 5 and its triangle indices are
	// shifted by 3.
	EXPECT_EQ(flat.m_aVertices[3].m_v3Position, oCVec3(0.f, 5.f, 0.f));
	EXPECT_EQ(flat.m_aTriangles[1], oSTriangle(3, 4, 5));
	ASSERT_EQ(flat.GetNbVertexLayers(), 1u);
	// Layers are repeated for each instance as well. The tangent is a direction, so the
	// translation must not turn it into (1, 5, 0).
	EXPECT_EQ(static_cast<oCVec3VertexLayer const*>(flat.GetVertexLayer(0))->m_aData[3], oCVec3(1.f, 0.f, 0.f));
	EXPECT_TRUE(placed.IsFlattened());

	// One bit away from the identity is not flattened.
	oCTriangleMeshInstances almost;
	oCMatrix4 m = oCMatrix4::Identity;
	m.m_af[3][3] = std::nextafter(1.f, 2.f);
	almost.AddNewMesh(m);
	EXPECT_FALSE(almost.IsFlattened());
}

TEST(MeshesInstances, StoredFormKeepsSharingAndRefusesBadIndices)
{
	oCMeshesTestSetHolder in;
	oSTriangleMesh* a = in.m_oSet.AddNewMesh(oCMatrix4::Identity);
	a->AddBox(oCVec3(0.f), oCVec3(1.f), oColors::White, false);
	a->AddVertexLayerT<oCVec2VertexLayer>(oIVertexLayer::c_sNameUV2);
	oSTriangleMesh* b = in.m_oSet.AddNewMesh(oCMatrix4::Identity);
	b->AddFan(3);
	oCMatrix4 moved;
	moved.SetTranslation(oCVec3(2.f, 0.f, 0.f));
	// The instances now run a, b, a, hence the checks below that 0 and 2 share a mesh and 1 has
	// another.
	in.m_oSet.AddMesh(*a, moved);
	for (bool binary : {false, true})
	{
		oCTVector<uint8_t> stored;
		ASSERT_TRUE(MeshesSave(in, binary, stored));
		oCMeshesTestSetHolder out;
		// Reading into a set that holds meshes replaces them.
		out.m_oSet.AddNewMesh(oCMatrix4::Identity)->AddFan(5);
		ASSERT_TRUE(MeshesLoad(out, binary, stored.GetData(), stored.GetLength()));
		ASSERT_EQ(out.m_oSet.GetMeshes().GetLength(), 2u);
		ASSERT_EQ(out.m_oSet.GetInstances().GetLength(), 3u);
		EXPECT_EQ(out.m_oSet.GetInstances()[0].m_pMesh, out.m_oSet.GetInstances()[2].m_pMesh);
		EXPECT_NE(out.m_oSet.GetInstances()[0].m_pMesh, out.m_oSet.GetInstances()[1].m_pMesh);
		EXPECT_EQ(out.m_oSet.GetInstances()[2].m_oMatrix.GetTranslation(), oCVec3(2.f, 0.f, 0.f));
		EXPECT_EQ(out.m_oSet.GetMeshes()[0]->GetNbVertexLayers(), 1u);
		if (binary)
		{
			// Every tested prefix, the empty one included, must be refused without leaving partly
			// read meshes behind.
			for (unsigned cut = 0; cut < stored.GetLength(); cut += 7)
			{
				oCMeshesTestSetHolder bad;
				EXPECT_FALSE(MeshesLoad(bad, true, stored.GetData(), cut)) << cut;
				EXPECT_TRUE(bad.m_oSet.GetMeshes().IsEmpty()) << cut;
			}
			continue;
		}
		// The last instance names a third mesh that is not there.
		std::string text(reinterpret_cast<char const*>(stored.GetData()), stored.GetLength());
		// The search from the end finds the mesh index of the last instance, which is 0 for a. The
		// replacement has the same 10 characters, and 2 is the first index past the two stored
		// meshes.
		size_t const at = text.rfind("u|(null)=0\nf|");
		ASSERT_NE(at, std::string::npos);
		text.replace(at, 10, "u|(null)=2");
		oCMeshesTestSetHolder bad;
		EXPECT_FALSE(MeshesLoad(bad, false, reinterpret_cast<uint8_t const*>(text.data()), unsigned(text.size())));
		EXPECT_TRUE(bad.m_oSet.GetMeshes().IsEmpty());
	}
}
