/*
 * Checks the flat shapes a manual mesh can build, such as circles, arrows, lines, arcs, ribbons
 * and fans, against vertices worked out by hand. The fixture creates one mesh under a parent node.
 * Each Build call replaces the content of its mesh buffer and uploads it, and the helpers then
 * read the vertices and triangles back from that same buffer. Inputs that give no shape must leave
 * an empty mesh, and huge division counts must be cut. The last tests cover the node, bounds and
 * material through Init, Show, Hide and Destroy, and the stored form of the settings classes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Numbers/oMath.h"
#include "RecordingRenderModule.h"
#include "Reflection/oMetaMember.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Meshes/oProceduralMesh.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Support/TestFiles.h"

namespace
{
	// An absolute tolerance. It absorbs the rounding of sines and cosines: sin(2 pi) in float is
	// not exactly 0, for example.
	constexpr float c_fManualMeshTol = 1e-5f;

	// One expected vertex: position, u, v and, when checked, alpha.
	struct oSManualMeshVx
	{
		oCVec3 m_v3P;
		float m_fU, m_fV;
	};

	// Init must run before any Build call, since an uninitialised mesh ignores them. SetUp does
	// this with an empty material reference, so the mesh starts without a material.
	class ProceduralMeshes : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override { m_oMesh.Init(m_oParent, m_oMaterial, oCTStr<char>(), nullptr); }
		void TearDown() override
		{
			// The mesh is destroyed while the module and the parent node still exist. One test has
			// already called Destroy itself, so a second call must do no harm.
			m_oMesh.Destroy();
			oCGraphicResourceTest::TearDown();
		}

		// Refers to the live buffer, not a copy, so the next Build changes what it shows. It must
		// not be called after Destroy, when GetMeshBuffer returns null.
		oSTriangleMesh const& Built() const { return m_oMesh.GetMeshBuffer()->GetMeshes().GetSingle(); }
		unsigned Vertices() const { return Built().GetNbVertices(); }
		unsigned Triangles() const { return Built().GetNbTriangles(); }
		oSVertex const& V(unsigned i) const { return Built().m_aVertices[i]; }

		void ExpectVertices(std::vector<oSManualMeshVx> const& expected)
		{
			// A failed ASSERT leaves this helper but not the test that called it. Stopping here
			// keeps the loop from reading past the built vertices.
			ASSERT_EQ(Vertices(), expected.size());
			for (unsigned i = 0; i < expected.size(); ++i)
			{
				SCOPED_TRACE("vertex " + std::to_string(i));
				oSVertex const& v = V(i);
				EXPECT_NEAR(v.m_v3Position.m_fX, expected[i].m_v3P.m_fX, c_fManualMeshTol);
				EXPECT_NEAR(v.m_v3Position.m_fY, expected[i].m_v3P.m_fY, c_fManualMeshTol);
				EXPECT_NEAR(v.m_v3Position.m_fZ, expected[i].m_v3P.m_fZ, c_fManualMeshTol);
				EXPECT_NEAR(v.m_v2TexCoord.m_fX, expected[i].m_fU, c_fManualMeshTol);
				EXPECT_NEAR(v.m_v2TexCoord.m_fY, expected[i].m_fV, c_fManualMeshTol);
				// Normals are compared exactly and must point straight up for each shape passed to
				// this helper, even the sloped line quad.
				EXPECT_EQ(v.m_v3Normal, oCVec3(0.f, 1.f, 0.f));
			}
		}
		// Alphas are checked apart from positions, as only some shapes fade.
		void ExpectAlphas(std::vector<float> const& alphas)
		{
			ASSERT_EQ(Vertices(), alphas.size());
			for (unsigned i = 0; i < alphas.size(); ++i)
				EXPECT_NEAR(V(i).m_oColor.m_fA, alphas[i], c_fManualMeshTol) << "vertex " << i;
		}
		void ExpectTriangle(unsigned i, unsigned a, unsigned b, unsigned c)
		{
			// Guards the index below, and like the size checks above it ends only this helper.
			ASSERT_LT(i, Triangles());
			EXPECT_EQ(Built().m_aTriangles[i], oSTriangle(a, b, c)) << "triangle " << i;
		}

		// Members are destroyed in reverse order, so the mesh goes first, then the material
		// reference, the parent node, and last the module that records the calls.
		oCRecordingRenderModule m_oModule;
		oCBasic3dGraphNode m_oParent;
		oCTResourceRef<oCMaterial> m_oMaterial;
		oCManualMesh m_oMesh;
	};
}

// The edge cases worked by hand, one builder a block.
TEST_F(ProceduralMeshes, CircleOfFourDivisions)
{
	oCColor const inner(1.f, 0.f, 0.f, 1.f), outer(0.f, 0.f, 1.f, 0.5f);
	// Radius 2 and width 1 give an inner ring at 1.5 and an outer ring at 2.5. Four divisions make
	// five pairs: the last pair lies on the first but has u 0 instead of 1, so the texture does
	// not run backwards across the seam. The offset 0.25 is added to v, giving 1.25 inside and
	// 0.25 outside.
	m_oMesh.BuildFlatCircleMesh(oCVec3(0.f, 3.f, 0.f), 2.f, 1.f, 4, 0.f, 2.f * c_fPi, false, 0.25f, inner, outer);
	// Angles 0, pi/2, pi, 3pi/2, 2pi: (sin, 0, cos); u = 1 - e / 2pi.
	ExpectVertices({
		{{0.f, 3.f, 1.5f}, 1.f, 1.25f},
		{{0.f, 3.f, 2.5f}, 1.f, 0.25f},
		{{1.5f, 3.f, 0.f}, 0.75f, 1.25f},
		{{2.5f, 3.f, 0.f}, 0.75f, 0.25f},
		{{0.f, 3.f, -1.5f}, 0.5f, 1.25f},
		{{0.f, 3.f, -2.5f}, 0.5f, 0.25f},
		{{-1.5f, 3.f, 0.f}, 0.25f, 1.25f},
		{{-2.5f, 3.f, 0.f}, 0.25f, 0.25f},
		{{0.f, 3.f, 1.5f}, 0.f, 1.25f},
		{{0.f, 3.f, 2.5f}, 0.f, 0.25f},
	});
	EXPECT_EQ(Triangles(), 8u);
	// Segment i uses the vertices 2i to 2i + 3 and gives two triangles, (2i, 2i+1, 2i+2) and
	// (2i+2, 2i+1, 2i+3). Segment 1 therefore owns triangles 2 and 3.
	ExpectTriangle(2, 2, 3, 4);
	ExpectTriangle(3, 4, 3, 5);
	EXPECT_EQ(V(0).m_oColor, inner);
	EXPECT_EQ(V(1).m_oColor, outer);

	// The settings form: period 2pi / cycles; min-max form: the middle radius.
	oCFlatCircleMeshSettings settings;
	settings.m_uCircleDivCount = 4;
	settings.m_uMatCycleCount = 2;
	settings.m_fWidth = 1.f;
	m_oMesh.BuildFlatCircleMesh(oCVec3(0.f, 0.f, 0.f), 2.f, settings);
	EXPECT_NEAR(V(2).m_v2TexCoord.m_fX, 0.5f, c_fManualMeshTol) << "two cycles: a quarter turn is half a period";
	// At half a turn a whole period of pi has passed, so u = 1 - pi / pi = 0.
	EXPECT_NEAR(V(4).m_v2TexCoord.m_fX, 0.f, c_fManualMeshTol);
	// Radii 1.5 and 2.5 stand for middle radius 2 and width 1, the same ring as the first circle.
	// The period is 0 here, which must not be divided by.
	m_oMesh.BuildFlatCircleRadiusMinMaxMesh(oCVec3(0.f, 0.f, 0.f), 1.5f, 2.5f, 4, 0.f, 0.f, false, 0.f, inner, outer);
	EXPECT_NEAR(V(0).m_v3Position.m_fZ, 1.5f, c_fManualMeshTol);
	EXPECT_NEAR(V(1).m_v3Position.m_fZ, 2.5f, c_fManualMeshTol);
	EXPECT_EQ(V(1).m_v2TexCoord.m_fX, 0.f) << "no period: u 0";
}

TEST_F(ProceduralMeshes, ArrowsAlongZ)
{
	oCColor const red(1.f, 0.f, 0.f, 1.f);
	oCVec3 const a(0.f, 0.f, 0.f), b(0.f, 0.f, 10.f);
	// The half width is 1, so the pairs lie 1 before and 1 after each end: z = -1, 1, 9 and 11.
	// The two end quads keep their size and the middle one stretches with the length.
	m_oMesh.BuildFlatArrowMesh(a, b, 2.f, red);
	// side = (1, 0, 0): the plus vertex (u 0) at x = +1.
	ExpectVertices({
		{{1.f, 0.f, -1.f}, 0.f, 0.25f},
		{{-1.f, 0.f, -1.f}, 1.f, 0.25f},
		{{1.f, 0.f, 1.f}, 0.f, 0.5f},
		{{-1.f, 0.f, 1.f}, 1.f, 0.5f},
		{{1.f, 0.f, 9.f}, 0.f, 0.75f},
		{{-1.f, 0.f, 9.f}, 1.f, 0.75f},
		{{1.f, 0.f, 11.f}, 0.f, 1.f},
		{{-1.f, 0.f, 11.f}, 1.f, 1.f},
	});
	// Four pairs make three quads of two triangles.
	EXPECT_EQ(Triangles(), 6u);
	EXPECT_EQ(V(5).m_oColor, red);

	oCWidthColorMeshSettings wide;
	wide.m_fWidth = 20.f;
	// With a half width of 10 over a length of 10, the four pairs would lie at z = -10, 10, 0 and
	// 20 and the middle quad would run backwards. Just the quad around the start point is left,
	// with v from 0 to 0.25.
	m_oMesh.BuildFlatArrowMesh(a, b, wide);
	ExpectVertices({
		{{10.f, 0.f, -10.f}, 0.f, 0.f},
		{{-10.f, 0.f, -10.f}, 1.f, 0.f},
		{{10.f, 0.f, 10.f}, 0.f, 0.25f},
		{{-10.f, 0.f, 10.f}, 1.f, 0.25f},
	});

	// The simple arrow writes no colour: the buffer's own stays.
	m_oMesh.BuildFlatSimpleArrowMesh(a, b, 2.f);
	m_oMesh.ChangeColor(red);
	// Built again at the same size after the colour change: the six vertices are written over, but
	// their red must remain.
	m_oMesh.BuildFlatSimpleArrowMesh(a, b, 2.f);
	ExpectVertices({
		{{1.f, 0.f, -1.f}, 0.f, 0.f},
		{{-1.f, 0.f, -1.f}, 1.f, 0.f},
		{{1.f, 0.f, 9.f}, 0.f, 0.5f},
		{{-1.f, 0.f, 9.f}, 1.f, 0.5f},
		{{1.f, 0.f, 11.f}, 0.f, 1.f},
		{{-1.f, 0.f, 11.f}, 1.f, 1.f},
	});
	EXPECT_EQ(V(4).m_oColor, red);
}

TEST_F(ProceduralMeshes, FadingAndZoneLines)
{
	oCColor const colour(0.2f, 0.4f, 0.6f, 0.5f);
	oCVec3 const a(0.f, 1.f, 0.f), b(10.f, 1.f, 0.f);
	// Along +x: side = (0, 0, -1).
	m_oMesh.BuildFlatFadingLineMesh(a, b, 2.f, 2.f, colour, 0.f, 1.f);
	// A fade length of 2 puts the inner pairs at x = 2 and x = 8. The v of each pair is its share
	// of the length, so x = 2 gives 0.2.
	ExpectVertices({
		{{0.f, 1.f, -1.f}, 0.f, 0.f},
		{{0.f, 1.f, 1.f}, 1.f, 0.f},
		{{2.f, 1.f, -1.f}, 0.f, 0.2f},
		{{2.f, 1.f, 1.f}, 1.f, 0.2f},
		{{8.f, 1.f, -1.f}, 0.f, 0.8f},
		{{8.f, 1.f, 1.f}, 1.f, 0.8f},
		{{10.f, 1.f, -1.f}, 0.f, 1.f},
		{{10.f, 1.f, 1.f}, 1.f, 1.f},
	});
	// The middle is at alpha 1 although the colour has 0.5: the fade sets alpha itself, while red,
	// green and blue still come from the colour.
	ExpectAlphas({0.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f});
	EXPECT_EQ(V(2).m_oColor.m_fG, 0.4f);

	m_oMesh.BuildFlatFadingLineMesh(a, b, 2.f, 6.f, colour, 0.f, 1.f);
	// Two fades of 6 do not fit in 10, so the inner pairs fall together at the middle.
	EXPECT_EQ(Vertices(), 6u) << "fade 6 over 10: three pairs";
	EXPECT_NEAR(V(2).m_v3Position.m_fX, 5.f, c_fManualMeshTol);
	EXPECT_NEAR(V(2).m_v2TexCoord.m_fY, 0.5f, c_fManualMeshTol);
	// The middle is 5 away from either end, so a fade of 6 has reached 5/6 there and never gets to
	// 1.
	ExpectAlphas({0.f, 0.f, 5.f / 6.f, 5.f / 6.f, 0.f, 0.f});

	// Pairs in the listed order, even outside [0, L]; the zone takes the colour.
	m_oMesh.BuildFlatZoneLineMesh(a, b, 2.f, 2.f, 1.f, 9.5f, colour, 0.5f, 0.f, 1.f);
	// The zone runs from 1 to 9.5 with 2 on either side, giving -1 and 11.5. These are not clamped
	// to the line, so the strip folds back at both ends: 0, then -1, and 11.5, then 10.
	float const xs[6] = {0.f, -1.f, 1.f, 9.5f, 11.5f, 10.f};
	ASSERT_EQ(Vertices(), 12u);
	for (unsigned i = 0; i < 6; ++i)
	{
		EXPECT_NEAR(V(2 * i).m_v3Position.m_fX, xs[i], c_fManualMeshTol) << i;
		// The first and last pair take the two end values of v. The others use x / 10, so the pair
		// at -1 gets -0.1 and the pair at 11.5 gets 1.15.
		EXPECT_NEAR(V(2 * i).m_v2TexCoord.m_fY, i == 0 ? 0.f : i == 5 ? 1.f
																	  : xs[i] / 10.f,
			c_fManualMeshTol)
			<< i;
	}
	// Outside the zone the colour's alpha 0.5 is multiplied by the 0.5 passed in, which gives
	// 0.25. The jump to 0.5 is between the pairs at -1 and 1.
	ExpectAlphas({0.25f, 0.25f, 0.25f, 0.25f, 0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 0.25f, 0.25f, 0.25f});
}

TEST_F(ProceduralMeshes, Quads)
{
	oCColor const green(0.f, 1.f, 0.f, 1.f);
	// The direction (3, 7, 0) counts only for its heading on the ground. Its length and its height
	// of 7 are dropped, so the corners lie 1 away from the centre and stay at height 2.
	m_oMesh.BuildFlatQuadSquareMesh(oCVec3(0.f, 2.f, 0.f), oCVec3(3.f, 7.f, 0.f), 2.f, green);
	// The direction's ground part (1, 0, 0); side (0, 0, -1).
	ExpectVertices({
		{{-1.f, 2.f, -1.f}, 0.f, 0.f},
		{{-1.f, 2.f, 1.f}, 1.f, 0.f},
		{{1.f, 2.f, -1.f}, 0.f, 1.f},
		{{1.f, 2.f, 1.f}, 1.f, 1.f},
	});
	EXPECT_EQ(Triangles(), 2u);

	// u along, v across.
	m_oMesh.BuildFlatQuadLineMesh(oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 4.f), 2.f, green, 0.25f, 0.75f);
	// The two numbers passed last are the u values at the start and the end, so 0.25 and 0.75 show
	// part of the texture.
	ExpectVertices({
		{{1.f, 0.f, 0.f}, 0.25f, 0.f},
		{{-1.f, 0.f, 0.f}, 0.25f, 1.f},
		{{1.f, 0.f, 4.f}, 0.75f, 0.f},
		{{-1.f, 0.f, 4.f}, 0.75f, 1.f},
	});

	// In space the side vector shrinks with the slope: 4/5 of a 3-4-5 line.
	m_oMesh.BuildQuadLineMesh(oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 3.f, 4.f), 2.f, 0.1f, 0.9f);
	// This form keeps the height of its end point, 3, where the flat forms stay level. Here u goes
	// across and v along, the other way round from the quad above. The half width of 1 becomes 4 /
	// 5 = 0.8.
	ExpectVertices({
		{{0.8f, 0.f, 0.f}, 0.f, 0.1f},
		{{-0.8f, 0.f, 0.f}, 1.f, 0.1f},
		{{0.8f, 3.f, 4.f}, 0.f, 0.9f},
		{{-0.8f, 3.f, 4.f}, 1.f, 0.9f},
	});
}

TEST_F(ProceduralMeshes, ArcTheShortWay)
{
	// 0 to 3pi/2 without winding: span pi/2 backwards, 9 divisions give
	// truncate(9 / 4) + 1 = 3 segments; backwards the outer vertex leads.
	m_oMesh.BuildFlatArcMesh(oCVec3(0.f, 0.f, 0.f), 2.f, 0.f, 1.5f * c_fPi, 1.f, 9, 0, 0.f, 0.f, 0.f, oCColor());
	// Three segments need four pairs.
	ASSERT_EQ(Vertices(), 8u);
	// The steps are pi / 6 each, from angle 0 to -pi / 2, which is the same direction as 3pi / 2;
	// hence the negative x. For one fixed index pattern, walking backwards turns the triangles
	// over, and swapping inner and outer turns them back.
	ExpectVertices({
		{{0.f, 0.f, 2.5f}, 0.f, 0.f},
		{{0.f, 0.f, 1.5f}, 0.f, 1.f},
		{{-2.5f * std::sin(c_fPi / 6.f), 0.f, 2.5f * std::cos(c_fPi / 6.f)}, 1.f / 3.f, 0.f},
		{{-1.5f * std::sin(c_fPi / 6.f), 0.f, 1.5f * std::cos(c_fPi / 6.f)}, 1.f / 3.f, 1.f},
		{{-2.5f * std::sin(c_fPi / 3.f), 0.f, 2.5f * std::cos(c_fPi / 3.f)}, 2.f / 3.f, 0.f},
		{{-1.5f * std::sin(c_fPi / 3.f), 0.f, 1.5f * std::cos(c_fPi / 3.f)}, 2.f / 3.f, 1.f},
		{{-2.5f, 0.f, 0.f}, 1.f, 0.f},
		{{-1.5f, 0.f, 0.f}, 1.f, 1.f},
	});

	// Caps of length 0.5 on radius 2 (0.25 rad) over a forward quarter turn:
	// pairs at 0, the cap, inner steps, span - cap, span.
	m_oMesh.BuildFlatArcRadiusMinMaxMesh(oCVec3(0.f, 0.f, 0.f), 1.5f, 2.5f, 0.f, 0.5f * c_fPi, 8, 1, 0.f, 0.5f, 0.1f, oCColor());
	// The two caps take 0.25 rad each from the quarter turn, leaving about 1.07.
	float const rest = 0.5f * c_fPi - 0.5f;
	// 8 x 1.07 / 2pi is about 1.36, cut to 1. One more inner segment and the two caps make n = 4,
	// so there are five pairs and 10 vertices.
	unsigned const n = unsigned(8.f * rest / (2.f * c_fPi)) + 3;
	ASSERT_EQ(Vertices(), 2 * n + 2);
	float const angles[3] = {0.f, 0.25f, 0.5f * c_fPi - 0.25f};
	// Pair 1 ends the first cap and pair n - 1 starts the last one. Their u values are 0.1 and 1 -
	// 0.1, so the caps keep a fixed share of the texture however long the arc is.
	unsigned const pairs[3] = {0, 1, n - 1};
	float const us[3] = {0.f, 0.1f, 0.9f};
	for (unsigned k = 0; k < 3; ++k)
	{
		EXPECT_NEAR(V(2 * pairs[k]).m_v3Position.m_fX, 1.5f * std::sin(angles[k]), c_fManualMeshTol) << k;
		EXPECT_NEAR(V(2 * pairs[k]).m_v2TexCoord.m_fX, us[k], c_fManualMeshTol) << k;
	}
	// The arc runs forwards, so the inner vertex leads and the outer one has the odd index 2n + 1
	// = 9.
	EXPECT_NEAR(V(2 * n + 1).m_v3Position.m_fX, 2.5f, c_fManualMeshTol) << "the last outer vertex at pi/2";
	EXPECT_EQ(V(2 * n + 1).m_v2TexCoord.m_fX, 1.f);
}

TEST_F(ProceduralMeshes, BorderedArcAppendsTwoBorders)
{
	// Border 2 on radius 2: half angle pi/6; from 0 to pi leaves 2pi/3 of arc,
	// 7 divisions give truncate(7 / 3) + 1 = 3 segments.
	m_oMesh.BuildArcMeshWithBorder(oCVec3(0.f, 0.f, 0.f), 1.f, 2.f, 0.f, c_fPi, 1.f, 0.25f, 2.f, 0.25f, 7, oCColor());
	// The strip fills indices 0 to 7. The four vertices of the starting border begin at b = 8 and
	// those of the ending border at e = 12.
	unsigned const n = 3, b = 2 * n + 2, e = 2 * n + 6;
	EXPECT_EQ(Vertices(), 2 * n + 2 + 8);
	// The strip has 6 triangles and each border adds 4, so 14 in total.
	EXPECT_EQ(Triangles(), 2 * n + 8);
	float const half = c_fPi / 6.f;
	EXPECT_NEAR(V(0).m_v3Position.m_fX, 1.5f * std::sin(half), c_fManualMeshTol) << "the strip starts past the border";
	// Each border takes 0.25 of u, which leaves 0.25 to 0.75 for the strip.
	EXPECT_NEAR(V(0).m_v2TexCoord.m_fX, 0.25f, c_fManualMeshTol);
	// The arc's share of v is 0.25, so it lies between 0.75 on the inner edge and 1 on the outer.
	EXPECT_NEAR(V(0).m_v2TexCoord.m_fY, 0.75f, c_fManualMeshTol);
	EXPECT_NEAR(V(1).m_v2TexCoord.m_fY, 1.f, c_fManualMeshTol);
	EXPECT_NEAR(V(2 * n).m_v2TexCoord.m_fX, 0.75f, c_fManualMeshTol);
	// P0 on the outer radius before a0, P1 an arc width in, P2 down to the
	// border radius, P3 a border width across.
	float const p0x = -2.5f * std::sin(half), p0z = 2.5f * std::cos(half);
	// Points at four neighbouring vertices inside the buffer. It stays valid here because nothing
	// is built again before its last use.
	oSVertex const* border = &V(b);
	EXPECT_NEAR(border[0].m_v3Position.m_fX, p0x, c_fManualMeshTol);
	EXPECT_NEAR(border[0].m_v3Position.m_fZ, p0z, c_fManualMeshTol);
	EXPECT_NEAR(border[1].m_v3Position.m_fZ, p0z - 1.f, c_fManualMeshTol);
	// From the outer radius 2.5 down to the border radius 1 is a drop of 1.5.
	EXPECT_NEAR(border[2].m_v3Position.m_fZ, p0z - 1.5f, c_fManualMeshTol);
	EXPECT_NEAR(border[3].m_v3Position.m_fX, p0x + 2.f, c_fManualMeshTol);
	// The border's far corner has the same u as the strip's first pair, so the texture meets there
	// without a jump. The other border does the same at 0.75.
	EXPECT_NEAR(border[3].m_v2TexCoord.m_fX, 0.25f, c_fManualMeshTol);
	EXPECT_NEAR(V(e + 3).m_v2TexCoord.m_fX, 0.75f, c_fManualMeshTol);
	// Q0 past a1 = pi: (sin(pi + half), cos(pi + half)) x 2.5.
	EXPECT_NEAR(V(e).m_v3Position.m_fX, -2.5f * std::sin(half), c_fManualMeshTol);
	// At angle pi + pi / 6 both sine and cosine are negative, so this corner is near (-1.25,
	// -2.17).
	EXPECT_NEAR(V(e).m_v3Position.m_fZ, -2.5f * std::cos(half), c_fManualMeshTol);
	// Triangles start at 2n = 6 for the borders. This one ties the strip's first pair to the first
	// border corner; without it there would be a gap.
	ExpectTriangle(2 * n, 0, b, 1);
	ExpectTriangle(2 * n + 3, b + 1, b + 3, b + 2);
	// The other border is tied to the strip's last pair, 2n and 2n + 1, and its four triangles
	// follow those of the first border.
	ExpectTriangle(2 * n + 4, 2 * n, 2 * n + 1, e);
	ExpectTriangle(2 * n + 7, e + 1, e + 2, e + 3);

	oCArcMeshWithBorderSettings settings;
	EXPECT_EQ(settings.m_uCircleDivCount, 64u);
	// The settings give a border width of 1. The 26.8 below is cut to 26 and 1 is added, so 27
	// segments: 56 strip vertices and 8 for the borders.
	m_oMesh.BuildArcMeshWithBorder(oCVec3(0.f, 0.f, 0.f), 1.f, 2.f, 0.f, c_fPi, settings);
	// Border 1: half angle asin(1/4); 64 x (pi - 2 half) / 2pi = 26.8.
	EXPECT_EQ(Vertices(), 2 * 27 + 2 + 8u);
}

TEST_F(ProceduralMeshes, BandRibbonAndFan)
{
	oCColor const colour(0.5f, 0.5f, 0.5f, 1.f);
	// A straight band from B back to A (no lift, no tangent), two steps.
	m_oMesh.BuildFlatSplineMesh(oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 4.f), 2.f, 0.f, 0.f, 1.f, 2.f, 0.5f, colour);
	// A step of 0.5 over the parameter range 1 gives two segments and three pairs, at z = 4, 2 and
	// 0. The band is built from its far end, so u is 0 at B and reaches 2 at A.
	ExpectVertices({
		{{-1.f, 0.f, 4.f}, 0.f, 1.f},
		{{1.f, 0.f, 4.f}, 0.f, 0.f},
		{{-1.f, 0.f, 2.f}, 1.f, 1.f},
		{{1.f, 0.f, 2.f}, 1.f, 0.f},
		{{-1.f, 0.f, 0.f}, 2.f, 1.f},
		{{1.f, 0.f, 0.f}, 2.f, 0.f},
	});

	// Each ribbon has three points, and the corner at the middle one is compared. The half width
	// is 1, and the mitre moves the two corner vertices along the first edge by the tangent of
	// half the turn: 0 for a straight line, 1 for a right angle. For the hairpin the bound of 4
	// gives z = 1 - 4 = -3 and 1 + 4 = 5.
	struct
	{
		std::vector<oCVec3> m_aPoints;
		unsigned m_uCorner;
		oCVec3 m_v3Plus, m_v3Minus;
		char const* m_szWhy;
	} const ribbons[] = {
		{{{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {0.f, 0.f, 2.f}}, 1, {1.f, 0.f, 1.f}, {-1.f, 0.f, 1.f}, "collinear: no mitre"},
		{{{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {1.f, 0.f, 1.f}}, 1, {1.f, 0.f, 0.f}, {-1.f, 0.f, 2.f},
			"a right turn: where the offset edges meet, half the width back and forth"},
		{{{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {0.01f, 0.f, 0.f}}, 1, {1.f, 0.f, -3.f}, {-1.f, 0.f, 5.f},
			"a hairpin (tan of the half turn near 200): the mitre tangent stops at its bound of 4"},
	};
	for (auto const& r : ribbons)
	{
		SCOPED_TRACE(r.m_szWhy);
		// The point list is only viewed by the buffer, so the row must outlive the call, as it
		// does here.
		m_oMesh.BuildFlatLineRubanMesh(oCTBuffer<oCVec3 const>(r.m_aPoints.data(), unsigned(r.m_aPoints.size())), 2.f, 2.f, colour, false);
		ASSERT_EQ(Vertices(), 6u);
		EXPECT_NEAR(V(2 * r.m_uCorner).m_v3Position.GetDistance(r.m_v3Plus), 0.f, c_fManualMeshTol);
		EXPECT_NEAR(V(2 * r.m_uCorner + 1).m_v3Position.GetDistance(r.m_v3Minus), 0.f, c_fManualMeshTol);
		EXPECT_NEAR(V(2 * r.m_uCorner).m_v2TexCoord.m_fX, 0.5f, c_fManualMeshTol) << "one metre walked over a scale of 2";
		EXPECT_EQ(V(2 * r.m_uCorner).m_v2TexCoord.m_fY, 1.f);
		EXPECT_EQ(V(2 * r.m_uCorner + 1).m_v2TexCoord.m_fY, 0.f);
	}
	// Two points are the shortest ribbon and have no corner to mitre.
	oCVec3 const two[2] = {{0.f, 0.f, 0.f}, {0.f, 0.f, 3.f}};
	m_oMesh.BuildFlatLineRubanMesh(two, 2.f, 1.f, colour, true);
	EXPECT_EQ(V(2).m_v2TexCoord, oCVec2(1.f, 3.f)) << "swapped: the length goes to v";
	EXPECT_EQ(V(3).m_v2TexCoord, oCVec2(0.f, 3.f));

	oCVec2 const fan[3] = {{2.f, 0.f}, {0.f, 2.f}, {-2.f, 0.f}};
	// The 2D points go to x and z. Both u and v are 0.5 plus the coordinate over 4, twice the
	// radius, so x = 2 gives 1 and x = -2 gives 0. The centre is added last, after the outline, at
	// index 3.
	m_oMesh.BuildLosMesh(fan, 2.f, colour);
	ExpectVertices({
		{{2.f, 0.f, 0.f}, 1.f, 0.5f},
		{{0.f, 0.f, 2.f}, 0.5f, 1.f},
		{{-2.f, 0.f, 0.f}, 0.f, 0.5f},
		{{0.f, 0.f, 0.f}, 0.5f, 0.5f},
	});
	ASSERT_EQ(Triangles(), 3u);
	ExpectTriangle(0, 3, 0, 1);
	ExpectTriangle(1, 3, 1, 2);
	// The fan closes from the last point back to the first. These two are opposite each other
	// through the centre, so this triangle is flat, but it is still written.
	ExpectTriangle(2, 3, 2, 0);
	m_oMesh.BuildLosMesh(oCTBuffer<oCVec2 const>(), 2.f, colour);
	EXPECT_EQ(Vertices(), 1u) << "no point: the centre alone";
	EXPECT_EQ(Triangles(), 0u);
}

// What a shape cannot be built from gives an empty mesh; huge counts are cut.
TEST_F(ProceduralMeshes, UnbuildableInputsGiveAnEmptyMesh)
{
	oCColor const c;
	oCVec3 const o(0.f, 0.f, 0.f), p(0.f, 5.f, 0.f), z(0.f, 0.f, 4.f);
	oCVec3 const one[1] = {o};
	// Comparisons with a value that is not a number are false, so a test such as step <= 0 would
	// not catch it. That makes it a case of its own.
	float const nan = std::nanf("");
	// Each row is one call that has no valid shape. In the bordered arcs, for example, border 2 on
	// radius 2 takes pi / 6 at each end, which uses up a span of pi / 3, and border 5 would need
	// the arcsine of 1.25. The fading line's end point differs only in height, so its length on
	// the ground is 0.
	struct
	{
		std::function<void(oCManualMesh&)> m_fBuild;
		char const* m_szWhy;
	} const rows[] = {
		{[&](oCManualMesh& m) { m.BuildFlatFadingLineMesh(o, p, 1.f, 1.f, c, 0.f, 1.f); }, "fading line: same ground point, v divides by L"},
		{[&](oCManualMesh& m) { m.BuildFlatZoneLineMesh(o, o, 1.f, 1.f, 0.f, 1.f, c, 0.5f, 0.f, 1.f); }, "zone line: A = B"},
		{[&](oCManualMesh& m) { m.BuildFlatLineRubanMesh(one, 1.f, 1.f, c, false); }, "ribbon: one point"},
		{[&](oCManualMesh& m) { m.BuildFlatLineRubanMesh(oCTBuffer<oCVec3 const>(), 1.f, 1.f, c, false); }, "ribbon: no point"},
		{[&](oCManualMesh& m) { m.BuildArcMeshWithBorder(o, 1.f, 2.f, 0.f, c_fPi / 3.f, 1.f, 0.25f, 2.f, 0.25f, 8, c); },
			"bordered arc: the borders take the whole span"},
		{[&](oCManualMesh& m) { m.BuildArcMeshWithBorder(o, 1.f, 2.f, 0.f, c_fPi, 1.f, 0.25f, 5.f, 0.25f, 8, c); },
			"bordered arc: half the border wider than the radius"},
		{[&](oCManualMesh& m) { m.BuildArcMeshWithBorder(o, 0.f, 0.f, 0.f, c_fPi, 1.f, 0.25f, 0.f, 0.25f, 8, c); },
			"bordered arc: radius 0"},
		{[&](oCManualMesh& m) { m.BuildFlatCircleMesh(o, 2.f, 1.f, 0, 0.f, 1.f, false, 0.f, c, c); }, "circle: no division"},
		{[&](oCManualMesh& m) { m.BuildFlatSplineMesh(o, z, 1.f, 0.f, 0.f, 1.f, 1.f, 0.f, c); }, "band: step 0"},
		{[&](oCManualMesh& m) { m.BuildFlatSplineMesh(o, z, 1.f, 0.f, 0.f, 1.f, 1.f, -0.5f, c); }, "band: negative step"},
		{[&](oCManualMesh& m) { m.BuildFlatSplineMesh(o, z, 1.f, 0.f, 0.f, -1.f, 1.f, 0.5f, c); },
			"band: a negative parameter would wrap into a huge count"},
		{[&](oCManualMesh& m) { m.BuildFlatSplineMesh(o, z, 1.f, 0.f, 0.f, 1.f, 1.f, nan, c); }, "band: step not a number"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// A good arrow is built first in each row. Without it the mesh could be empty from the row
		// before, and the check for 0 vertices would prove nothing.
		m_oMesh.BuildFlatArrowMesh(o, z, 1.f, c);
		ASSERT_EQ(Vertices(), 8u);
		// Counted after the arrow, so the difference belongs to the row's own call. If the empty
		// mesh were not uploaded, the renderer would go on holding the arrow.
		int const installs = m_oModule.Count("InstallMeshBuffer");
		row.m_fBuild(m_oMesh);
		EXPECT_EQ(Vertices(), 0u);
		EXPECT_EQ(Triangles(), 0u);
		EXPECT_EQ(m_oModule.Count("InstallMeshBuffer"), installs + 1) << "the empty mesh is uploaded";
	}

	// A shape cut to the cap has cap + 1 pairs, and so 2 x cap + 2 vertices.
	unsigned const cap = oCManualMesh::c_uMaxSegments;
	m_oMesh.BuildFlatCircleMesh(o, 2.f, 1.f, 1000000, 0.f, 1.f, false, 0.f, c, c);
	EXPECT_EQ(Vertices(), 2 * cap + 2) << "a million divisions";
	m_oMesh.BuildFlatSplineMesh(o, z, 1.f, 0.f, 0.f, 1.f, 1.f, 1e-9f, c);
	EXPECT_EQ(Vertices(), 2 * cap + 2) << "a band of a billion steps";
	// Four billion fits an unsigned 32-bit number but not a signed one, so this also covers a
	// conversion that would turn the count negative.
	m_oMesh.BuildFlatArcMesh(o, 2.f, 0.f, 1.f, 1.f, 4000000000u, 1, 0.f, 0.f, 0.f, c);
	EXPECT_EQ(Vertices(), 2 * cap + 2) << "an arc of four billion divisions";
}

// The steps build on each other: bounds, upload counts and the material are all compared with what
// the lines before left behind, so the order matters.
TEST_F(ProceduralMeshes, LifecycleAndUploads)
{
	oI3dGraphNode* node = m_oMesh.GetNode();
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(node->GetParent(), &m_oParent);
	EXPECT_FALSE(node->IsVisible()) << "Init leaves the node hidden";
	ASSERT_NE(m_oMesh.GetObject(), nullptr);
	EXPECT_EQ(m_oMesh.GetObject()->GetNode(), node);
	// The mesh that is drawn and the builders must share one buffer, or a build would never reach
	// the screen.
	EXPECT_EQ(m_oMesh.GetMesh()->GetMeshBuffer().Get(), m_oMesh.GetMeshBuffer());
	EXPECT_EQ(m_oMesh.GetGeometry()->GetMeshes().GetLength(), 1u);
	EXPECT_EQ(m_oMesh.GetMesh()->GetMaterial().Get(), nullptr) << "no loaded material given";
	// The builders rewrite this buffer again and again and the tests read it, so its data must
	// stay in memory after each upload.
	EXPECT_TRUE(m_oMesh.GetMeshBuffer()->GetRequest().Has(oCMeshBuffer::c_uRequestKeepRamData));

	// Hidden, a build leaves the boxes; Show computes them.
	m_oMesh.BuildFlatQuadLineMesh(oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 4.f), 2.f, oCColor(), 0.f, 1.f);
	// The build went through, but the node is hidden, so the object's box must not yet match the
	// new quad.
	EXPECT_NE(m_oMesh.GetObject()->GetLocalBounds().m_v3Max, oCVec3(1.f, 0.f, 4.f));
	m_oMesh.Show();
	EXPECT_TRUE(node->IsVisible());
	EXPECT_EQ(m_oMesh.GetObject()->GetLocalBounds().m_v3Min, oCVec3(-1.f, 0.f, 0.f));
	EXPECT_EQ(m_oMesh.GetObject()->GetLocalBounds().m_v3Max, oCVec3(1.f, 0.f, 4.f));
	// Shown, a build updates them.
	m_oMesh.BuildFlatQuadLineMesh(oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 8.f), 2.f, oCColor(), 0.f, 1.f);
	// Both the geometry's box and the object's box must follow. The new end at z = 8 tells them
	// apart from the old one at 4.
	EXPECT_EQ(m_oMesh.GetGeometry()->GetBBox().m_v3Max, oCVec3(1.f, 0.f, 8.f));
	EXPECT_EQ(m_oMesh.GetObject()->GetLocalBounds().m_v3Max, oCVec3(1.f, 0.f, 8.f));
	m_oMesh.Hide();
	EXPECT_FALSE(node->IsVisible());

	// A same-size rebuild: one upload, no allocation.
	m_oMesh.Show();
	// This first circle lets the arrays grow to the size needed, so the next one, also of 32
	// divisions, can reuse them.
	m_oMesh.BuildFlatCircleMesh(oCVec3(0.f, 0.f, 0.f), 2.f, 1.f, 32, 0.f, 0.f, false, 0.f, oCColor(), oCColor());
	int const installs = m_oModule.Count("InstallMeshBuffer"), uninstalls = m_oModule.Count("UninstallMeshBuffer");
	// Read just before the second build, so that the first one's allocations are not counted.
	uint64_t const allocated = oCBasicAllocator::GetTotalAlloc();
	m_oMesh.BuildFlatCircleMesh(oCVec3(1.f, 0.f, 0.f), 3.f, 1.f, 32, 0.f, 0.f, false, 0.f, oCColor(), oCColor());
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc(), allocated);
	EXPECT_EQ(m_oModule.Count("InstallMeshBuffer"), installs + 1);
	EXPECT_EQ(m_oModule.Count("UninstallMeshBuffer"), uninstalls + 1);
	// The centre at x = 1 plus the outer radius 3.5 gives 4.5. With 32 divisions the eighth step
	// falls on the quarter turn, so a vertex lies exactly there.
	EXPECT_NEAR(m_oMesh.GetObject()->GetLocalBounds().m_v3Max.m_fX, 4.5f, c_fManualMeshTol);

	// A loaded material reaches the mesh, at Init or later.
	oCTResourceRef<oCMaterial> material;
	// A material made on request, with no file behind the test, is enough to see the reference
	// arrive at the mesh.
	material.m_pResource = g_oMaterialLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	m_oMesh.ChangeMaterial(material);
	EXPECT_EQ(m_oMesh.GetMesh()->GetMaterial().Get(), material.Get());
	m_oMesh.ChangeMaterial(oCTResourceRef<oCMaterial>());
	EXPECT_EQ(m_oMesh.GetMesh()->GetMaterial().Get(), material.Get()) << "an empty reference changes nothing";

	// A second Init replaces the first: still one child.
	m_oMesh.Init(m_oParent, material, oCTStr<char>(), nullptr);
	// The first node is gone, so its address may come back for the new one:
	// the parent's only child must be the mesh's current node.
	ASSERT_EQ(m_oParent.GetChildren().GetLength(), 1u);
	// This holds only if the second Init removed the first node from the parent.
	EXPECT_EQ(m_oParent.GetChildren().GetFirst(), m_oMesh.GetNode());
	EXPECT_EQ(m_oMesh.GetMesh()->GetMaterial().Get(), material.Get());

	m_oMesh.Destroy();
	EXPECT_EQ(m_oParent.GetChildren().GetLength(), 0u);
	// The getters return null after Destroy, so callers must not keep using a buffer or node taken
	// earlier.
	EXPECT_EQ(m_oMesh.GetMeshBuffer(), nullptr);
	// After Destroy, and on a mesh never initialised, everything does nothing.
	oCManualMesh idle;
	// The destroyed mesh and the one never initialised must behave alike. The second Build call
	// has two equal points, so the path that leaves an empty mesh is also tried without a buffer.
	for (oCManualMesh* m : {&m_oMesh, &idle})
	{
		m->BuildFlatCircleMesh(oCVec3(0.f, 0.f, 0.f), 2.f, 1.f, 8, 0.f, 0.f, false, 0.f, oCColor(), oCColor());
		m->BuildFlatFadingLineMesh(oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f), 1.f, 1.f, oCColor(), 0.f, 1.f);
		m->ChangeColor(oCColor());
		m->ChangeMaterial(material);
		m->Show();
		m->Hide();
		EXPECT_EQ(m->GetNode(), nullptr);
		EXPECT_EQ(m->GetMeshBuffer(), nullptr);
	}
}

TEST_F(ProceduralMeshes, SettingsDefaultsAndStoredForms)
{
	// The class ids and versions belong to the stored format, so a change to one of them must be
	// noticed here.
	oSTestClassRegistration const rows[] = {
		{"oCFlatCircleMeshSettings", 207734539, "oISerializable", 1, 0, false},
		{"oCWidthColorMeshSettings", 207734544, "oISerializable", 1, 0, false},
		{"oCArcMeshWithBorderSettings", 207734536, "oISerializable", 1, 0, false},
		{"oCManualMesh", 207734547, nullptr, 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);

	// An attribute is looked up by its id, and its name and label must then match letter for
	// letter, including labels that differ from the member's name.
	struct
	{
		oIMetaClass const* m_pMeta;
		unsigned m_uId;
		char const* m_szName;
		char const* m_szLabel;
	} const attributes[] = {
		{oCTRegisterClass<oCFlatCircleMeshSettings>::MetaClass(), 0xE41D063, "m_fWidth", "Width"},
		{oCTRegisterClass<oCFlatCircleMeshSettings>::MetaClass(), 0xE41D064, "m_uCircleDivCount", "Circle Div Count"},
		{oCTRegisterClass<oCFlatCircleMeshSettings>::MetaClass(), 0xE41D065, "m_uMatCycleCount", "Mat Cycle Count"},
		{oCTRegisterClass<oCFlatCircleMeshSettings>::MetaClass(), 0xE41D066, "m_ColorInt", "Color Int"},
		{oCTRegisterClass<oCFlatCircleMeshSettings>::MetaClass(), 0xE41D067, "m_ColorExt", "Color Ext"},
		{oCTRegisterClass<oCWidthColorMeshSettings>::MetaClass(), 0xE41D06D, "m_fWidth", "Width"},
		{oCTRegisterClass<oCWidthColorMeshSettings>::MetaClass(), 0xE41D06E, "m_Color", "Color"},
		{oCTRegisterClass<oCArcMeshWithBorderSettings>::MetaClass(), 0xE41D059, "m_fArcWidth", "Arc Width"},
		{oCTRegisterClass<oCArcMeshWithBorderSettings>::MetaClass(), 0xE41D05A, "m_fArcVLength", "Arc V Ration"},
		{oCTRegisterClass<oCArcMeshWithBorderSettings>::MetaClass(), 0xE41D05B, "m_fBorderWidth", "Border Width"},
		{oCTRegisterClass<oCArcMeshWithBorderSettings>::MetaClass(), 0xE41D05C, "m_fBorderULength", "Border U Ratio"},
		{oCTRegisterClass<oCArcMeshWithBorderSettings>::MetaClass(), 0xE41D05D, "m_uCircleDivCount", "Circle Div Count"},
		{oCTRegisterClass<oCArcMeshWithBorderSettings>::MetaClass(), 0xE41D05E, "m_Color", "Color"},
	};
	for (auto const& a : attributes)
	{
		SCOPED_TRACE(a.m_szName);
		oIMetaAttribute const* attribute = a.m_pMeta->FindAttribute(a.m_uId, false);
		// Ends the test on a missing attribute, since the next lines use the pointer.
		ASSERT_NE(attribute, nullptr);
		EXPECT_EQ(oTestStr(attribute->GetName()), a.m_szName);
		EXPECT_EQ(oTestStr(attribute->GetLabel()), a.m_szLabel);
	}
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCFlatCircleMeshSettings>::MetaClass()->GetLabel()), "FlatCircleMesh Settings");

	// The defaults are checked before the same objects are changed and used as sources for the
	// round trip.
	oCFlatCircleMeshSettings circle;
	EXPECT_EQ(circle.m_fWidth, 1.f);
	EXPECT_EQ(circle.m_uCircleDivCount, 64u);
	EXPECT_EQ(circle.m_uMatCycleCount, 1u);
	EXPECT_EQ(circle.m_ColorInt, oCColor(1.f, 1.f, 1.f, 1.f));
	EXPECT_EQ(circle.m_ColorExt, oCColor(1.f, 1.f, 1.f, 1.f));
	oCArcMeshWithBorderSettings arc;
	EXPECT_EQ(arc.m_fArcWidth, 1.f);
	EXPECT_EQ(arc.m_fArcVLength, 0.25f);
	EXPECT_EQ(arc.m_fBorderWidth, 1.f);
	EXPECT_EQ(arc.m_fBorderULength, 0.25f);
	oCWidthColorMeshSettings line;
	EXPECT_EQ(line.m_fWidth, 1.f);

	// The values set from here on differ from the defaults checked above, so a member left out of
	// the stored form would come back with its default and fail.
	circle.m_fWidth = 0.5f;
	circle.m_uCircleDivCount = 12;
	circle.m_uMatCycleCount = 3;
	// Eight different channel values over the two colours, so swapped channels or swapped colours
	// would show.
	circle.m_ColorInt = oCColor(0.1f, 0.2f, 0.3f, 0.4f);
	circle.m_ColorExt = oCColor(0.5f, 0.6f, 0.7f, 0.8f);
	arc.m_fArcWidth = 2.f;
	arc.m_fArcVLength = 0.5f;
	arc.m_fBorderWidth = 3.f;
	arc.m_fBorderULength = 0.125f;
	arc.m_uCircleDivCount = 7;
	arc.m_Color = oCColor(0.f, 1.f, 0.f, 1.f);
	line.m_fWidth = 4.f;
	line.m_Color = oCColor(1.f, 0.f, 0.f, 0.5f);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		// A new object in each pass, so nothing from the text pass can hide a failure in the
		// binary one.
		oCFlatCircleMeshSettings c;
		ASSERT_TRUE(oTestLoadObject(c, oTestSaveObject(circle, binary), binary));
		EXPECT_EQ(c.m_fWidth, 0.5f);
		EXPECT_EQ(c.m_uCircleDivCount, 12u);
		EXPECT_EQ(c.m_uMatCycleCount, 3u);
		// Colours are compared with the source object, which the save must have left unchanged.
		EXPECT_EQ(c.m_ColorInt, circle.m_ColorInt);
		EXPECT_EQ(c.m_ColorExt, circle.m_ColorExt);
		oCArcMeshWithBorderSettings a;
		ASSERT_TRUE(oTestLoadObject(a, oTestSaveObject(arc, binary), binary));
		EXPECT_EQ(a.m_fArcWidth, 2.f);
		EXPECT_EQ(a.m_fArcVLength, 0.5f);
		EXPECT_EQ(a.m_fBorderWidth, 3.f);
		EXPECT_EQ(a.m_fBorderULength, 0.125f);
		EXPECT_EQ(a.m_uCircleDivCount, 7u);
		EXPECT_EQ(a.m_Color, arc.m_Color);
		oCWidthColorMeshSettings l;
		ASSERT_TRUE(oTestLoadObject(l, oTestSaveObject(line, binary), binary));
		EXPECT_EQ(l.m_fWidth, 4.f);
		EXPECT_EQ(l.m_Color, line.m_Color);
	}
}
