// Builders and the container: vertex and triangle counts, index patterns,
// primitive shapes, merging, copies and moves.

#include "Kernel/Numbers/oColor.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oLine3d.h"
#include "Math/Geometry/oSolidShapes.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oVariant.h"
#include "Spatial/oTriangleMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
	// Runs the builders on empty meshes through one table of cases, each with a build function,
	// the expected counts and an optional check. The checks pick vertices or triangles whose
	// values show the index pattern or the transform used. Further tests cover layers that grow
	// with the vertices, copying, transferring and the reflected counts. MeshesAddTangents
	// supplies a layer with a known direction and must run after the vertices exist, since it
	// fills the elements already there.
	void MeshesAddTangents(oSTriangleMesh& m)
	{
		oCVec3VertexLayer* t = m.AddVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent);
		for (oCVec3& v : t->m_aData)
			v = oCVec3(1.f, 0.f, 0.f);
	}
} // namespace

TEST(MeshesBuilders, CountsAndIndices)
{
	struct
	{
		char const* m_sWhat;
		std::function<void(oSTriangleMesh&)> m_fnBuild;
		unsigned m_uVertices, m_uTriangles;
		std::function<void(oSTriangleMesh const&)> m_fnCheck;
	} const cases[] = {
		{"fan of 2: no triangle", [](oSTriangleMesh& m) { m.AddFan(2); }, 2, 0, nullptr},
		{"fan of 5 on 1 vertex", [](oSTriangleMesh& m) { m.AddVertices(1), m.AddFan(5); }, 6, 3,
			[](oSTriangleMesh const& m) { EXPECT_EQ(m.m_aTriangles[2], oSTriangle(1, 4, 5)); }},
		{"double-sided strip of 1", [](oSTriangleMesh& m) { m.AddStrip(1, true); }, 4, 4,
			[](oSTriangleMesh const& m) { EXPECT_EQ(m.m_aTriangles[3], oSTriangle(3, 1, 2)); }},
		{"strip of 0", [](oSTriangleMesh& m) { m.AddStrip(0, false); }, 2, 0, nullptr},
		{"quads keep the winding", [](oSTriangleMesh& m) { m.AddQuads(2), m.AddBackfaceQuads(1); }, 12, 6,
			[](oSTriangleMesh const& m) { EXPECT_EQ(m.m_aTriangles[5], oSTriangle(10, 8, 11)); }},
		{"sphere (8, 1): an equator and two caps", [](oSTriangleMesh& m) { m.AddSphere(oCVec3(1.f, 2.f, 3.f), 2.f, 8, 1); }, 10, 16,
			[](oSTriangleMesh const& m) {
				// The first vertex is the top pole, centre plus radius along Y: 2 + 2 = 4. Vertex
				// 2 is on the single ring, at the centre's height and at x = 1 + 2 = 3.
				EXPECT_EQ(m.m_aVertices[0].m_v3Position, oCVec3(1.f, 4.f, 3.f));
				EXPECT_NEAR(m.m_aVertices[2].m_v3Position.m_fX, 3.f, 1e-5f);
				EXPECT_NEAR(m.m_aVertices[2].m_v3Position.m_fY, 2.f, 1e-5f);
			}},
		{"cylinder capped at 48 segments",
			[](oSTriangleMesh& m) { m.AddCylinder(oCCylinder(oCVec3::Null, 1.f, 0.f, 2.f), oCMatrix4::Identity, oColors::Red, 100, 0); },
			100, 4 * 48,
			[](oSTriangleMesh const& m) {
				// The 100 requested segments are cut to 48. The 100 vertices are two halves of 50,
				// so the second fan begins at index 50.
				EXPECT_EQ(m.m_aVertices[50].m_v3Position, oCVec3(0.f, 2.f, 0.f)); // second fan centre
				EXPECT_EQ(m.m_aVertices[99].m_oColor, oColors::Red);
			}},
		{"box", [](oSTriangleMesh& m) { m.AddBox(oCVec3(0.f), oCVec3(1.f, 2.f, 3.f), oColors::White, false); }, 8, 12,
			[](oSTriangleMesh const& m) { EXPECT_EQ(m.m_aVertices[6].m_v3Position, oCVec3(1.f, 2.f, 3.f)); }},
		{"box with world UVs: caps on their own corners",
			[](oSTriangleMesh& m) { m.AddBox(oCVec3(0.f), oCVec3(1.f, 2.f, 3.f), oColors::White, true); }, 16, 12,
			[](oSTriangleMesh const& m) {
				// Indices from 8 up are the caps' own corners, while triangle 4 uses the first
				// eight. The u of 4 at vertex 2 equals the box sizes 1 along x and 3 along z added
				// together.
				EXPECT_EQ(m.m_aTriangles[0], oSTriangle(8, 11, 10));
				EXPECT_EQ(m.m_aTriangles[4], oSTriangle(0, 1, 5));
				EXPECT_EQ(m.m_aVertices[2].m_v2TexCoord, oCVec2(4.f, 0.f));
			}},
		{"2D quad at angle 0", [](oSTriangleMesh& m) { m.Add2dQuadXY(oCVec2(1.f, 1.f), oCVec2(2.f, 1.f), 0.f); }, 4, 2,
			[](oSTriangleMesh const& m) { EXPECT_EQ(m.m_aVertices[0].m_v3Position, oCVec3(-1.f, 0.f, 0.f)); }},
		{"2D quad turned a quarter", [](oSTriangleMesh& m) { m.Add2dQuadXY(oCVec2(0.f, 0.f), oCVec2(2.f, 1.f), 1.5707964f); }, 4, 2,
			[](oSTriangleMesh const& m) {
				// The second argument acts as a half size: corner 0 starts at (-2, -1) from the
				// centre, and a quarter turn takes (x, y) to (-y, x), which gives (1, -2).
				EXPECT_NEAR(m.m_aVertices[0].m_v3Position.m_fX, 1.f, 1e-5f);
				EXPECT_NEAR(m.m_aVertices[0].m_v3Position.m_fY, -2.f, 1e-5f);
			}},
		{"icosahedron", [](oSTriangleMesh& m) { m.AddIcosahedron(oCVec3(0.f, 5.f, 0.f), 2.f, oColors::Blue); }, 12, 20,
			[](oSTriangleMesh const& m) { EXPECT_NEAR(m.m_aVertices[3].m_v3Position.GetDistance(oCVec3(0.f, 5.f, 0.f)), 2.f, 1e-5f); }},
		{"AddMeshN x3 geometry only",
			[](oSTriangleMesh& m) {
				m.AddQuads(1);
				oSTriangleMesh other;
				other.AddTriangleAndVertices();
				// Each copy's indices are shifted by the vertices before it: 4 from the quad and 3
				// for each earlier copy, so the third copy starts at 4 + 6 = 10.
				m.AddMeshN(other, 3, true);
			},
			13, 5, [](oSTriangleMesh const& m) { EXPECT_EQ(m.m_aTriangles[4], oSTriangle(10, 11, 12)); }},
		{"AddMesh with layers transforms tangents",
			[](oSTriangleMesh& m) {
				oSTriangleMesh other;
				other.AddTriangleAndVertices(oCVec3(0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 0.f, 1.f));
				MeshesAddTangents(other);
				// The first three values are the image of the X axis, so the tangent (1, 0, 0)
				// becomes (0, 1, 0).
				oCMatrix4 turn(0.f, 1.f, 0.f, 0.f, -1.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f);
				// One vertex is there before the merge, so the layer that the merge creates needs
				// an element for it as well, and the merged tangents begin at 1.
				m.AddVertices(1);
				m.AddMesh(other, turn, false);
			},
			4, 1,
			[](oSTriangleMesh const& m) {
				oCVec3VertexLayer const* t = m.FindVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent);
				ASSERT_TRUE(t);
				EXPECT_EQ(t->m_aData[0], oCVec3::Null); // the vertex that was there
				EXPECT_NEAR(t->m_aData[1].m_fY, 1.f, 1e-6f);
			}},
		{"FastAddMesh with a translation keeps normals bit for bit",
			[](oSTriangleMesh& m) {
				oSTriangleMesh other;
				other.AddTriangleAndVertices();
				other.m_aVertices[0].m_v3Normal = oCVec3(0.6f, 0.8f, 0.f);
				oCMatrix4 move;
				move.SetTranslation(oCVec3(1.f, 2.f, 3.f));
				m.FastAddMesh(other, move);
			},
			3, 1,
			[](oSTriangleMesh const& m) {
				// The comparison is exact because normalizing 0.6 and 0.8 again could change their
				// last bits.
				EXPECT_EQ(m.m_aVertices[0].m_v3Normal, oCVec3(0.6f, 0.8f, 0.f));
				EXPECT_EQ(m.m_aVertices[1].m_v3Position, oCVec3(1.f, 2.f, 3.f));
			}},
		{"FastAddMesh under a non-uniform rotated scale turns normals by the inverse transpose",
			[](oSTriangleMesh& m) {
				oSTriangleMesh other;
				other.AddTriangleAndVertices();
				other.m_aVertices[0].m_v3Normal = oCVec3(1.f, 1.f, 0.f).GetNormalized();
				// A quarter turn about Z after scaling X by 2.
				oCMatrix4 squash(0.f, 2.f, 0.f, 0.f, -1.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f);
				m.FastAddMesh(other, squash);
			},
			3, 1,
			[](oSTriangleMesh const& m) {
				// The plane x + y = 0 becomes y/2 - x = 0: normal (-2, 1, 0) / sqrt 5.
				oCVec3 const n = m.m_aVertices[0].m_v3Normal;
				EXPECT_NEAR(n.GetNorm(), 1.f, 1e-5f);
				// Transforming the normal as a plain direction would give (-1, 2, 0) / sqrt 5, so
				// these values tell the two methods apart.
				EXPECT_NEAR(n.m_fX, -2.f / std::sqrt(5.f), 1e-5f);
				EXPECT_NEAR(n.m_fY, 1.f / std::sqrt(5.f), 1e-5f);
			}},
		{"closed extrusion of 5 profile points along 3",
			[](oSTriangleMesh& m) {
				// The profile ends on its first point, leaving 4 distinct points: 4 * 3 = 12
				// vertices, and 4 sides * 2 sections * 2 = 16 triangles. The last triangle, (4,
				// 11, 8), joins the fourth point back to the first across the seam.
				oCLine3d profile, path;
				for (oCVec3 const& p : {oCVec3(0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(1.f, 1.f, 0.f), oCVec3(0.f, 1.f, 0.f), oCVec3(0.f)})
					profile.AddPoint(p);
				for (float z : {0.f, 1.f, 2.f})
					path.AddPoint(oCVec3(0.f, 0.f, z));
				m.CreateExtrusion(profile, path, oSTriangleMesh::Extrude_Translate, oCVec3::Null);
			},
			12, 16, [](oSTriangleMesh const& m) { EXPECT_EQ(m.m_aTriangles[15], oSTriangle(4, 11, 8)); }},
	};
	for (auto const& c : cases)
	{
		oSTriangleMesh mesh;
		c.m_fnBuild(mesh);
		EXPECT_EQ(mesh.GetNbVertices(), c.m_uVertices) << c.m_sWhat;
		EXPECT_EQ(mesh.GetNbTriangles(), c.m_uTriangles) << c.m_sWhat;
		EXPECT_TRUE(mesh.IsConsistent()) << c.m_sWhat;
		// Cases without a check hold an empty function, and calling one would throw.
		if (c.m_fnCheck)
			c.m_fnCheck(mesh);
	}
}

TEST(MeshesBuilders, LayersFollowTheVertexCount)
{
	oSTriangleMesh mesh;
	// Both layers are added while the mesh has no vertices, so their elements come from
	// AddVertices alone.
	mesh.AddVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent);
	oCSkinningVertexLayer* skin = mesh.AddVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
	mesh.AddVertices(3);
	ASSERT_EQ(skin->m_aData.GetLength(), 3u);
	// Zero bytes, not the rigid form; white is not the new colour either.
	EXPECT_EQ(skin->m_aData[2].m_afWeight[0], 0.f);
	EXPECT_EQ(mesh.m_aVertices[2].m_oColor.m_fA, 0.f);
	EXPECT_EQ(mesh.FindVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent)->m_aData[2], oCVec3::Null);
	mesh.DeleteVertexLayer(oCTStrLiteral<char>("nothing of that name"));
	EXPECT_EQ(mesh.GetNbVertexLayers(), 2u);
	mesh.DeleteVertexLayer(oIVertexLayer::c_sNameTangent);
	EXPECT_EQ(mesh.GetNbVertexLayers(), 1u);
	// Cloning without data keeps the class and the name. No mesh owns the clone, so the test has
	// to destroy it itself.
	oIVertexLayer* empty = skin->CloneVertexLayer(false);
	ASSERT_TRUE(empty);
	EXPECT_EQ(empty->GetClassId(), oCSkinningVertexLayer::c_uClassId);
	EXPECT_TRUE(empty->GetName().Equals(oIVertexLayer::c_sNameSkinning));
	EXPECT_EQ(empty->GetDataCount(), 0u);
	oISerializable::DestroyObject(empty);
}

TEST(MeshesBuilders, CopyFromAndTransferFrom)
{
	oSTriangleMesh source;
	source.AddBox(oCVec3(0.f), oCVec3(1.f), oColors::Green, false);
	source.m_asBoneNames.AddCopy(oCTString<char>("bone"));
	MeshesAddTangents(source);
	// This layer is added after the tangents, which puts it at index 1 in the copy. The box has 8
	// vertices, so element 3 exists.
	source.AddVertexLayerT<oCVec2VertexLayer>(oIVertexLayer::c_sNameUV2)->m_aData[3] = oCVec2(3.f, 4.f);
	oSTriangleMesh copy;
	copy.CopyFrom(source, false);
	ASSERT_EQ(copy.GetNbVertexLayers(), 2u);
	EXPECT_EQ(copy.GetVertexLayer(1)->GetClassId(), oCVec2VertexLayer::c_uClassId);
	EXPECT_EQ(static_cast<oCVec2VertexLayer*>(copy.GetVertexLayer(1))->m_aData[3], oCVec2(3.f, 4.f));
	EXPECT_TRUE(copy.m_aVertices == source.m_aVertices);
	EXPECT_TRUE(copy.CompateVertexByIndex(0, 0));
	oSTriangleMesh moved;
	// The target starts with a fan so that the transfer has something to replace: 8 vertices are
	// expected afterwards, not 4 + 8 = 12.
	moved.AddFan(4);
	moved.TransferFrom(copy);
	EXPECT_EQ(moved.GetNbVertices(), 8u);
	EXPECT_EQ(moved.GetNbVertexLayers(), 2u);
	EXPECT_EQ(moved.m_asBoneNames.GetLength(), 1u);
	EXPECT_EQ(copy.GetNbVertices() + copy.GetNbTriangles() + copy.m_asBoneNames.GetLength() + copy.GetNbVertexLayers(), 0u);
}

// The editor reads the counts through two read-only properties.
TEST(MeshesBuilders, ReflectedCounts)
{
	oIMetaClass const* meta = oCTRegisterClass<oSTriangleMesh>::MetaClass();
	ASSERT_TRUE(meta);
	EXPECT_EQ(meta->GetVersion(), oCVersion(1, 1));
	oSTriangleMesh mesh;
	// Three rings of 8 and two poles make 26 vertices; two caps of 8 and two bands of 16 make 48
	// triangles, the values expected below.
	mesh.AddSphere(oCVec3::Null, 1.f, 8, 3);
	EXPECT_EQ(mesh.GetMetaClass(), meta);
	EXPECT_EQ(mesh.GetClassId(), 1941987u);
	struct
	{
		unsigned m_uId;
		unsigned m_uValue;
	} const cases[] = {{23033764, 26}, {23033789, 48}};
	for (auto const& c : cases)
	{
		oIMetaProperty const* property = meta->FindProperty(c.m_uId, false);
		ASSERT_TRUE(property) << c.m_uId;
		EXPECT_FALSE(property->HasSetter());
		oCVariant value;
		ASSERT_TRUE(property->_GetValue(&mesh, value, 0, 0));
		EXPECT_EQ(value.GetRef<unsigned>(), c.m_uValue);
	}
}
