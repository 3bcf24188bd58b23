// The debug renderer's solid octahedron, whose mesh this library provides.
#include "Spatial/oTriangleMesh.h"

#include "Math/GeometryRecorder.h"

#include <gtest/gtest.h>

TEST(SolidOctahedron, EightOutwardFacesOneVertexPerAxisPair)
{
	CGeometryRecorder r;
	oCImDrawOpt options(oColors::Red);
	options.m_bWireframe = false;
	r.DrawOctahedron(options);
	ASSERT_EQ(r.m_aCalls.size(), 1u);
	EXPECT_EQ(r.m_aCalls[0].m_sName, "TriangleMesh");
	EXPECT_TRUE(r.m_aCalls[0].m_m4Matrix.IsRotationIdentity());
	EXPECT_TRUE(r.m_aCalls[0].m_oColor == oColors::Red);
	// The recorder returns the drawn object as an untyped pointer, so this cast is right only for
	// a triangle mesh call, which the name above confirms.
	oSTriangleMesh const& mesh = *static_cast<oSTriangleMesh const*>(r.m_aCalls[0].m_pObject);
	ASSERT_EQ(mesh.GetNbVertices(), 6u);
	ASSERT_EQ(mesh.GetNbTriangles(), 8u);
	for (oSVertex const& v : mesh.m_aVertices)
		EXPECT_EQ(v.m_v3Position.GetNorm(), 0.5f);
	for (oSTriangle const& t : mesh.m_aTriangles)
	{
		oCVec3 const a = mesh.m_aVertices[t.m_auIndex[0]].m_v3Position;
		oCVec3 const b = mesh.m_aVertices[t.m_auIndex[1]].m_v3Position;
		oCVec3 const c = mesh.m_aVertices[t.m_auIndex[2]].m_v3Position;
		// Corners (0.5, 0, 0), (0, 0.5, 0) and (0, 0, 0.5) sum to 0.5 in each component; two
		// corners on one axis would leave a 0.
		EXPECT_EQ((a + b + c).GetAbsMin(), 0.5f);            // one vertex on each axis
		// The mesh is centred on the origin, so the corner sum points out of the face.
		EXPECT_GT((b - a).Cross(c - a).Dot(a + b + c), 0.f); // wound outwards
	}
}
