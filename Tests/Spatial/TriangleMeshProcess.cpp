// Processing and queries: normals, welding and clean-up, edge splits, ray
// casts, height probes, bounds and the skinning tools.

#include "Kernel/Numbers/oRandom.h"
#include "Math/Geometry/oBox.h"
#include "Spatial/oTriangleMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
	// Two triangles sharing the edge (1, 2) of the unit square in XZ, y = 0,
	// facing up, each with its own copies of the shared corners.
	void MeshesSquare(oSTriangleMesh& m)
	{
		// The first edge runs along +Z and the second along +X, and Z x X = +Y, so the face points
		// up. Unwelded, vertex 4 repeats vertex 1 and vertex 3 repeats vertex 2; the cases below
		// count on this numbering.
		m.AddTriangleAndVertices(oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 1.f), oCVec3(1.f, 0.f, 0.f));
		m.AddTriangleAndVertices(oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 0.f, 1.f), oCVec3(1.f, 0.f, 1.f));
	}
} // namespace

// Each case builds its own mesh, so the order of the table does not matter, and the trace names
// the case that failed.
TEST(MeshesProcessing, RepairsAndQueries)
{
	struct
	{
		char const* m_sWhat;
		std::function<void()> m_fnRun;
	} const cases[] = {
		{"normals of one triangle point up",
			[] {
				oSTriangleMesh m;
				m.AddTriangleAndVertices(oCVec3(0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 0.f, -1.f));
				m.GenerateNormals();
				for (oSVertex const& v : m.m_aVertices)
					EXPECT_EQ(v.m_v3Normal, oCVec3(0.f, 1.f, 0.f));
			}},
		{"a zero-area triangle and an unused vertex give no NaN",
			[] {
				oSTriangleMesh m;
				m.AddTriangleAndVertices(oCVec3(1.f), oCVec3(1.f), oCVec3(1.f));
				m.AddVertices(1);
				// Neither the collapsed triangle's corners nor the unused vertex 3 get a usable
				// direction to normalize, so they must fall back to straight up.
				m.GenerateNormals();
				for (oSVertex const& v : m.m_aVertices)
					EXPECT_EQ(v.m_v3Normal, oCVec3(0.f, 1.f, 0.f));
			}},
		{"welding the square keeps 4 vertices; a colour keeps two apart",
			[] {
				oSTriangleMesh m;
				MeshesSquare(m);
				EXPECT_EQ(m.WeldCoincident(), 2u);
				EXPECT_EQ(m.GetNbVertices(), 4u);
				// Vertex 3 merges into 2 and 4 into 1, and the surviving vertex 5 moves down to 3,
				// which turns (3, 4, 5) into (2, 1, 3).
				EXPECT_EQ(m.m_aTriangles[1], oSTriangle(2, 1, 3));
				oSTriangleMesh c;
				MeshesSquare(c);
				// Vertex 4 shares its position with vertex 1 but now differs in red, so only 3
				// still merges into 2.
				c.m_aVertices[4].m_oColor.m_fR = 1.f;
				EXPECT_EQ(c.WeldCoincident(), 1u);
			}},
		{"welding: -0 equals +0, NaN never merges, skinning compared",
			[] {
				oSTriangleMesh m;
				m.AddVertices(6);
				m.m_aVertices[1].m_v3Position.m_fX = -0.f;
				m.m_aVertices[2].m_v3Position.m_fX = m.m_aVertices[3].m_v3Position.m_fX = std::numeric_limits<float>::quiet_NaN();
				oCSkinningVertexLayer* skin = m.AddVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
				// A different bone index alone keeps vertex 5 apart from vertex 0.
				skin->m_aData[5].m_auBone[0] = 1;
				m.m_aTriangles.AddCopy(oSTriangle(1, 3, 5));
				EXPECT_EQ(m.WeldCoincident(), 2u); // 1 and 4 into 0
				EXPECT_EQ(m.GetNbVertices(), 4u);
				// The survivors 0, 2, 3 and 5 are renumbered 0 to 3, so corner 1 follows its merge
				// to 0, 3 becomes 2 and 5 becomes 3. The skinning entries must be compacted in the
				// same way.
				EXPECT_EQ(m.m_aTriangles[0], oSTriangle(0, 2, 3));
				EXPECT_EQ(skin->m_aData.GetLength(), 4u);
				EXPECT_EQ(skin->m_aData[3].m_auBone[0], 1u);
			}},
		{"unused vertices go, the others keep their order",
			[] {
				oSTriangleMesh m;
				m.AddVertices(5);
				m.AddVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent)->m_aData[4] = oCVec3(4.f);
				m.m_aVertices[4].m_v3Position = oCVec3(4.f);
				m.m_aTriangles.AddCopy(oSTriangle(4, 2, 0));
				EXPECT_EQ(m.RemoveUnusedVertices(), 2u);
				// Vertices 1 and 3 go, so 0, 2 and 4 become 0, 1 and 2. The layer data has to move
				// along with the vertices, which the tangent of old vertex 4 shows.
				EXPECT_EQ(m.m_aTriangles[0], oSTriangle(2, 1, 0));
				EXPECT_EQ(m.m_aVertices[2].m_v3Position, oCVec3(4.f));
				EXPECT_EQ(m.FindVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent)->m_aData[2], oCVec3(4.f));
			}},
		{"an empty first face takes the last triangle",
			[] {
				oSTriangleMesh m;
				m.AddTriangleAndVertices(oCVec3(0.f), oCVec3(0.f), oCVec3(1.f));
				MeshesSquare(m);
				EXPECT_EQ(m.RemoveEmptyFaces(0.0001f), 1u);
				// The gap is filled from the end instead of shifting the rest, so triangle order
				// is not kept. Vertices stay in place, hence indices 6 to 8.
				EXPECT_EQ(m.m_aTriangles[0], oSTriangle(6, 7, 8));
			}},
		{"a point at half a shared edge splits both triangles once",
			[] {
				oSTriangleMesh m;
				MeshesSquare(m);
				m.WeldCoincident();
				// After welding both triangles use the edge (1, 2), so one new vertex serves both
				// and each becomes two: 4 + 1 vertices and 2 x 2 triangles.
				m.SplitEdgesAtPoint(oCVec3(0.5f, 0.f, 0.5f));
				EXPECT_EQ(m.GetNbVertices(), 5u);
				EXPECT_EQ(m.GetNbTriangles(), 4u);
				oSTriangleMesh n;
				MeshesSquare(n);
				n.WeldCoincident();
				// This point is on the same edge but only 0.5 % of the way from vertex 1; so close
				// to an end nothing is split.
				n.SplitEdgesAtPoint(oCVec3(0.005f, 0.f, 0.995f));
				EXPECT_EQ(n.GetNbTriangles(), 2u);
			}},
		{"the empty bounding box",
			[] {
				oSTriangleMesh m;
				oCBox3 box;
				// The box starts with other values to prove that an empty mesh still writes it.
				// The result is inverted, minimum above maximum, so that the first point merged
				// into it sets both ends.
				box.m_v3Min = box.m_v3Max = oCVec3(7.f);
				m.ComputeVerticesBoundingBox(box);
				EXPECT_EQ(box.m_v3Min, oCVec3(3.4028235e38f));
				EXPECT_EQ(box.m_v3Max, oCVec3(-3.4028235e38f));
			}},
		{"random points lie on their triangle",
			[] {
				oSTriangleMesh m;
				m.AddTriangleAndVertices(oCVec3(0.f), oCVec3(2.f, 0.f, 0.f), oCVec3(0.f, 0.f, 2.f));
				oCRandom random(5);
				for (unsigned i = 0; i < 200; ++i)
				{
					oCVec3 const p = m.GetRandomPointOnTriangle(0, random);
					EXPECT_EQ(p.m_fY, 0.f);
					EXPECT_GE(p.m_fX, 0.f);
					EXPECT_GE(p.m_fZ, 0.f);
					// Both legs are 2 long, so the slanted side is x + z = 2; only that sum needs
					// room for rounding.
					EXPECT_LE(p.m_fX + p.m_fZ, 2.f + 1e-5f);
				}
				EXPECT_NEAR(m.GetTriangleArea(0), 2.f, 1e-6f);
			}},
		{"splitting vertices gives every triangle its own corners",
			[] {
				oSTriangleMesh m;
				MeshesSquare(m);
				m.WeldCoincident();
				m.AddVertexLayerT<oCVec2VertexLayer>(oIVertexLayer::c_sNameUV1)->m_aData[1] = oCVec2(1.f, 2.f);
				// Vertices 1 and 2 are each used by both triangles after welding.
				EXPECT_FALSE(m.ComputeIsMeshFullySplitted());
				m.SplitVertices();
				EXPECT_EQ(m.GetNbVertices(), 6u);
				EXPECT_TRUE(m.ComputeIsMeshFullySplitted());
				// The second triangle was (2, 1, 3) and now owns vertices 3 to 5, so its middle
				// corner, vertex 4, must carry the UV of old vertex 1.
				EXPECT_EQ(m.FindVertexLayerT<oCVec2VertexLayer>(oIVertexLayer::c_sNameUV1)->m_aData[4], oCVec2(1.f, 2.f));
			}},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_sWhat);
		c.m_fnRun();
	}
}

TEST(MeshesProcessing, RayCasts)
{
	oSTriangleMesh m;
	MeshesSquare(m);
	oCVec3 hit;
	struct
	{
		char const* m_sWhat;
		oCVec3 m_v3Start, m_v3End;
		bool m_bHit, m_bFrontHit;
	} const cases[] = {
		{"from above through the square", {0.25f, 1.f, 0.25f}, {0.25f, -1.f, 0.25f}, true, true},
		{"behind the start", {0.25f, -1.f, 0.25f}, {0.25f, -2.f, 0.25f}, false, false},
		{"both ends above: a half-line still hits", {0.25f, 3.f, 0.25f}, {0.25f, 2.f, 0.25f}, true, true},
		{"from below: the back face", {0.25f, -1.f, 0.25f}, {0.25f, 1.f, 0.25f}, true, false},
		{"beside the square", {2.f, 1.f, 2.f}, {2.f, -1.f, 2.f}, false, false},
	};
	for (auto const& c : cases)
	{
		// The two-sided casts, first and closest, must agree on whether anything is hit; only the
		// culling form answers differently, for the ray from below.
		EXPECT_EQ(m.RayCast(c.m_v3Start, c.m_v3End, &hit), c.m_bHit) << c.m_sWhat;
		EXPECT_EQ(m.RayCastFrontFaceCulling(c.m_v3Start, c.m_v3End, nullptr), c.m_bFrontHit) << c.m_sWhat;
		EXPECT_EQ(m.RayCastClosest(c.m_v3Start, c.m_v3End, nullptr), c.m_bHit) << c.m_sWhat;
	}
	// The segment form stops at the end; the closest form takes the nearest.
	oSTriangleMeshHit segment;
	// The square lies at fraction 3 of the way from y = 3 to y = 2, past the limit of 1, although
	// the half-line form hits it.
	EXPECT_FALSE(m.RayCastClosest(oCVec3(0.25f, 3.f, 0.25f), oCVec3(0.25f, 2.f, 0.25f), 1.f, &segment));
	oSTriangleMesh two;
	// The lower triangle is added first and gets index 0, so index order and distance disagree:
	// from y = 1 to -3 the square is met at fraction 0.25 and this triangle at 0.5.
	two.AddTriangleAndVertices(oCVec3(0.f, -1.f, 0.f), oCVec3(0.f, -1.f, 4.f), oCVec3(4.f, -1.f, 0.f));
	MeshesSquare(two);
	ASSERT_TRUE(two.RayCastClosest(oCVec3(0.25f, 1.f, 0.25f), oCVec3(0.25f, -3.f, 0.25f), 1.f, &segment));
	EXPECT_EQ(segment.m_uTriangle, 1u);
	EXPECT_NEAR(segment.m_v3Point.m_fY, 0.f, 1e-6f);
	ASSERT_TRUE(two.RayCast(oCVec3(0.25f, 1.f, 0.25f), oCVec3(0.25f, -3.f, 0.25f), &hit));
	EXPECT_NEAR(hit.m_fY, -1.f, 1e-6f); // index order, not distance
	// Both layers face up, so a ray from below meets only back faces.
	EXPECT_FALSE(two.RayCastClosestFrontFace(oCVec3(0.25f, -3.f, 0.25f), oCVec3(0.25f, 1.f, 0.25f), 1.f, nullptr));
}

TEST(MeshesProcessing, HeightProbe)
{
	oSTriangleMesh m;
	m.AddTriangleAndVertices(oCVec3(-5.f, 0.f, -5.f), oCVec3(-5.f, 0.f, 5.f), oCVec3(5.f, 0.f, -5.f)); // floor
	m.AddTriangleAndVertices(oCVec3(-5.f, 3.f, -5.f), oCVec3(-5.f, 3.f, 5.f), oCVec3(5.f, 3.f, -5.f)); // roof
	m.AddTriangleAndVertices(oCVec3(-1.f, -2.f, 0.f), oCVec3(-1.f, 9.f, 0.f), oCVec3(1.f, 9.f, 0.f));  // wall
	m.m_aVertices[3].m_oColor = oColors::Red;
	oCVec3 hit;
	oCColor colour;
	// Without the highest flag the probe stops at the first triangle that gives a height, here the
	// floor at index 0; with it, the roof at 3 wins.
	ASSERT_TRUE(m.RayCastY(oCVec2(-1.f, -1.f), oCMatrix4::Identity, false, &hit, &colour));
	EXPECT_NEAR(hit.m_fY, 0.f, 1e-5f);
	ASSERT_TRUE(m.RayCastY(oCVec2(-1.f, -1.f), oCMatrix4::Identity, true, &hit, &colour));
	EXPECT_NEAR(hit.m_fY, 3.f, 1e-5f);
	// The point weighs the roof's corners 0.2, 0.4 and 0.4, yet the colour is exactly that of its
	// first corner, vertex 3: it is not blended.
	EXPECT_EQ(colour, oColors::Red);
	oSTriangleMesh wall;
	wall.AddTriangleAndVertices(oCVec3(-1.f, -2.f, 0.f), oCVec3(-1.f, 9.f, 0.f), oCVec3(1.f, 9.f, 0.f));
	// The point is on the wall's line in XZ, but a vertical triangle covers no area seen from
	// above and gives no height.
	EXPECT_FALSE(wall.RayCastY(oCVec2(-0.5f, 0.f), oCMatrix4::Identity, true, &hit, nullptr));
	oCMatrix4 raise;
	raise.SetTranslation(oCVec3(0.f, 10.f, 0.f));
	// The matrix places the mesh before the probe, and the hit comes back in the placed space:
	// floor 0 + 10.
	ASSERT_TRUE(m.RayCastY(oCVec2(-1.f, -1.f), raise, false, &hit, nullptr));
	EXPECT_NEAR(hit.m_fY, 10.f, 1e-5f);
}

TEST(MeshesProcessing, SkinningTools)
{
	// Bones A, B, C with only C weighted: one bone left, index 0.
	oSTriangleMesh m;
	m.AddTriangleAndVertices();
	for (char const* name : {"A", "B", "C"})
		m.m_asBoneNames.AddCopy(oCTString<char>(name));
	oCSkinningVertexLayer* skin = m.AddVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
	for (oSSkinningWeights& w : skin->m_aData)
		w.m_auBone[0] = 2, w.m_afWeight[0] = 1.f;
	EXPECT_EQ(m.RemoveUnusedBones(false), 2u);
	ASSERT_EQ(m.m_asBoneNames.GetLength(), 1u);
	EXPECT_TRUE(m.m_asBoneNames[0].Equals(oCTStrLiteral<char>("C")));
	// Names and weights must be renumbered together: C was bone 2 and is now bone 0.
	EXPECT_EQ(skin->m_aData[1].m_auBone[0], 0u);

	// SoftSkin: two normalized influences, zeros after; on a bone: that bone.
	oSTriangleMesh s;
	s.AddTriangleAndVertices(oCVec3(0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(3.f, 0.f, 0.f));
	oCVec3 const bones[] = {oCVec3(0.f), oCVec3(2.f, 0.f, 0.f), oCVec3(9.f, 0.f, 0.f)};
	s.SoftSkin(oCTBuffer<oCVec3 const>(bones, 3), 2.f, 2);
	oCSkinningVertexLayer const* soft = s.FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
	ASSERT_TRUE(soft);
	EXPECT_EQ(soft->m_aData[0].m_auBone[0], 0u);
	EXPECT_EQ(soft->m_aData[0].m_afWeight[0], 1.f);
	EXPECT_EQ(soft->m_aData[0].m_afWeight[1], 0.f);
	oSSkinningWeights const& mid = soft->m_aData[1];
	EXPECT_NEAR(mid.m_afWeight[0] + mid.m_afWeight[1], 1.f, 1e-6f);
	// The vertex at x = 1 is equally far from the bones at 0 and 2, so each gets half; the bone at
	// 9 falls outside the two influences.
	EXPECT_NEAR(mid.m_afWeight[0], 0.5f, 1e-6f);
	EXPECT_EQ(mid.m_afWeight[2] + mid.m_afWeight[3], 0.f);
	// Fewer bones than influences: the missing slots stay 0.
	s.SoftSkin(oCTBuffer<oCVec3 const>(bones, 1), 1.f, 4);
	// The layer pointer dates from before the second call, so this also relies on SoftSkin
	// refilling the existing layer.
	EXPECT_EQ(soft->m_aData[2].m_afWeight[0], 1.f);
	EXPECT_EQ(soft->m_aData[2].m_afWeight[1], 0.f);

	// SplitMaxBones: triangles on disjoint bone pairs fill groups below the budget.
	oSTriangleMesh big;
	for (unsigned i = 0; i < 6; ++i)
		big.m_asBoneNames.AddCopy(oCTString<char>("b"));
	// A distinct name on bone 5 lets the check below tell that the right name followed its bone
	// into the part.
	big.m_asBoneNames[5] = oCTString<char>("last");
	// The layer is added while the mesh has no vertices and grows with each triangle added below,
	// which keeps 3 * t + c in range.
	oCSkinningVertexLayer* bs = big.AddVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
	for (unsigned t = 0; t < 3; ++t)
	{
		big.AddTriangleAndVertices();
		for (unsigned c = 0; c < 3; ++c)
		{
			oSSkinningWeights& w = bs->m_aData[3 * t + c];
			w.m_auBone[0] = uint8_t(2 * t), w.m_auBone[1] = uint8_t(2 * t + 1);
			w.m_afWeight[0] = w.m_afWeight[1] = 0.5f;
		}
	}
	oCTVector<oSTriangleMesh*> parts;
	// Six bones already fit a budget of 7, so there is nothing to split and the call returns
	// false.
	EXPECT_FALSE(big.SplitMaxBones(7, parts));
	// The first two triangles use 4 bones; the third would bring the group to 6, over 5, so it
	// opens a second one.
	ASSERT_TRUE(big.SplitMaxBones(5, parts));
	ASSERT_EQ(parts.GetLength(), 2u); // {0, 1, 2, 3} then {4, 5}
	EXPECT_EQ(parts[0]->GetNbTriangles(), 2u);
	EXPECT_EQ(parts[1]->m_asBoneNames.GetLength(), 2u);
	EXPECT_TRUE(parts[1]->m_asBoneNames[1].Equals(oCTStrLiteral<char>("last")));
	oCSkinningVertexLayer const* ps = parts[1]->FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
	ASSERT_TRUE(ps);
	// Each part numbers its bones from 0, so old bones 4 and 5 become 0 and 1.
	EXPECT_EQ(ps->m_aData[0].m_auBone[1], 1u);
	EXPECT_TRUE(parts[0]->ComputeIsMeshFullySplitted());
	// The parts come back as raw pointers that the caller owns and must delete.
	for (oSTriangleMesh* p : parts)
		oDelete(p);
}
