// The debug renderer's composite shapes, checked on the recording renderer
// against values worked out by hand.
#include "Math/Geometry/oImRenderer.h"

#include "Kernel/Numbers/oMath.h"
#include "Math/Geometry/oPlane.h"
#include "Math/Curves/oPrimitiveMesh.h"
#include "Math/Geometry/oSolidShapes.h"
#include "Math/GeometryRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <utility>

namespace
{
	// A recorder that keeps polylines whole, the camera far away on +Y.
	struct CImRecorder : CGeometryRecorder
	{
		// Sets the camera state that the renderer reads while it builds shapes. With polylines
		// kept, a shape drawn as one strip counts as one call, which the size checks below depend
		// on. Tests whose result depends on the camera overwrite these values before drawing.
		CImRecorder()
		{
			m_bKeepPolylines = true;
			m_v3CameraPosition = oCVec3(0.f, 1000.f, 0.f);
			m_v3CameraUp = oCVec3::UnitZ;
			m_v3CameraBack = oCVec3::UnitY;
		}
	};

	// Only its address is taken: the renderer hands it on to the back end.
	alignas(16) unsigned char g_auTexture[64];
	// No such object lives in the buffer, so the reference may be passed on and its address
	// compared, but not copied or read.
	oTImResourcePtr<oCTexture> const& ImTexture() { return *reinterpret_cast<oTImResourcePtr<oCTexture> const*>(g_auTexture); }

	// The texture form picked by its type: the type is incomplete here, so an
	// overload set that includes the path form could not be resolved.
	void ImDrawIcon(oCImRenderer const& r, oCVec3 const& position, float size, oCColor const& colour, bool fixed)
	{
		void (oCImRenderer::*const draw)(oTImResourcePtr<oCTexture> const&, oCVec3 const&, float, oCColor const&, bool)
			const = &oCImRenderer::DrawIcon;
		(r.*draw)(ImTexture(), position, size, colour, fixed);
	}
} // namespace

// Traces one arrow point by point, then runs a table of edge cases for which the number of points
// is enough.
TEST(ImRenderer, ArrowHeadKeepsItsSizeOnScreen)
{
	CImRecorder r;
	r.m_v3CameraPosition = oCVec3(0.f, 0.f, 11.f); // 10 beyond the tip
	r.DrawArrow(oCVec3::Null, oCVec3::UnitZ, 0.3f, oCImDrawOpt(oColors::Red));
	ASSERT_EQ(r.m_aCalls.size(), 1u);
	std::vector<oCVec3> const& p = r.m_aCalls[0].m_aPoints;
	ASSERT_EQ(p.size(), 22u);
	float const a = 0.06f / std::sqrt(2.f); // h = 10 × 0.02 × 0.3 = 0.06, split over two axes
	oCVec3 const c1(a, -a, 0.94f), c2(-a, a, 0.94f), c3(a, a, 0.94f), c4(-a, -a, 0.94f);
	// The first ten points are the shaft and the four edges from tip to corner, going back to the
	// tip in between. The other twelve trace the base square and both its diagonals, repeating
	// some edges so that the strip needs no break. The base lies 0.06 behind the tip, at z 0.94.
	oCVec3 const expected[22] = {oCVec3::Null, oCVec3::UnitZ, c1, oCVec3::UnitZ, c2, oCVec3::UnitZ, c3, oCVec3::UnitZ,
		c4, oCVec3::UnitZ, c1, c3, c1, c4, c2, c3, c2, c4, c1, c2, c3, c4};
	for (int i = 0; i < 22; ++i)
	{
		SCOPED_TRACE(i);
		GeometryRecorderNear(p[i], expected[i], 1e-6f);
	}
	EXPECT_TRUE(r.m_aCalls[0].m_oColor == oColors::Red);

	// One edge case: camera, arrow ends and head scale, with the length of the polyline that
	// should result.
	struct SCase
	{
		char const* m_szWhy;
		oCVec3 m_v3Camera;
		oCVec3 m_v3From;
		oCVec3 m_v3To;
		float m_fHead;
		size_t m_uPoints; // 0: nothing drawn
	};
	// The first two draw nothing, because the arrow is too close to the camera or has no
	// direction. With head scale 0 the two shaft points remain.
	SCase const cases[] = {
		{"the tip 0.05 from the camera", oCVec3(0.f, 0.f, 1.05f), oCVec3::Null, oCVec3::UnitZ, 0.3f, 0},
		{"zero length", oCVec3(0.f, 0.f, 11.f), oCVec3::UnitZ, oCVec3::UnitZ, 0.3f, 0},
		{"head scale 0: the shaft alone", oCVec3(0.f, 0.f, 11.f), oCVec3::Null, oCVec3::UnitZ, 0.f, 2},
		{"along (1, 1, 1): the second reference still gives a head", oCVec3(0.f, 0.f, 11.f), oCVec3::Null,
			oCVec3(2.f, 2.f, 2.f), 0.3f, 22},
	};
	for (SCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		CImRecorder q;
		q.m_v3CameraPosition = c.m_v3Camera;
		q.DrawArrow(c.m_v3From, c.m_v3To, c.m_fHead, oCImDrawOpt::DefaultValues);
		ASSERT_EQ(q.m_aCalls.size(), c.m_uPoints ? 1u : 0u);
		if (c.m_uPoints)
		{
			EXPECT_EQ(q.m_aCalls[0].m_aPoints.size(), c.m_uPoints);
			// Normalising a zero vector would give NaN, which a check of the point count alone
			// would miss.
			for (oCVec3 const& v : q.m_aCalls[0].m_aPoints)
				EXPECT_TRUE(std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ));
		}
	}

	// 2D arrows lie at z 0 with the float as head scale.
	CImRecorder flat;
	// Distance from the camera matters for flat arrows too, so it is moved well away from the tip.
	// Head scale 0 leaves only the shaft, whose second point is the target at z 0.
	flat.m_v3CameraPosition = oCVec3(0.f, 0.f, 10.f);
	flat.Draw2dArrow(oCVec2(0.f, 0.f), oCVec2(3.f, 0.f), 0.f, oCImDrawOpt::DefaultValues);
	ASSERT_EQ(flat.m_aCalls.size(), 1u);
	EXPECT_EQ(flat.m_aCalls[0].m_aPoints[1], oCVec3(3.f, 0.f, 0.f));
}

TEST(ImRenderer, MatrixAxesAndLightStar)
{
	CImRecorder r;
	oCMatrix4 m;
	m.SetRight(oCVec3(2.f, 0.f, 0.f)); // scaled axes are normalised to the length
	m.SetTranslation(oCVec3(1.f, 2.f, 3.f));
	// Each axis is an arrow with its own colour, so the white of the options must not appear in
	// the calls.
	r.DrawMatrix(m, 5.f, 0.3f, oCImDrawOpt(oColors::White));
	ASSERT_EQ(r.m_aCalls.size(), 3u);
	oCColor const colours[3] = {oColors::Red, oColors::Green, oColors::Blue};
	for (int i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(r.m_aCalls[i].m_aPoints.size(), 22u);
		EXPECT_TRUE(r.m_aCalls[i].m_oColor == colours[i]);
		GeometryRecorderNear(r.m_aCalls[i].m_aPoints[0], oCVec3(1.f, 2.f, 3.f), 1e-4f);
		// Point 1 of an arrow is its tip. Row 0 is (2, 0, 0), which normalises to X and gives (1,
		// 2, 3) + (5, 0, 0) = (6, 2, 3), not a tip at twice that length.
		GeometryRecorderNear(r.m_aCalls[i].m_aPoints[1], oCVec3(1.f, 2.f, 3.f) + m.GetRow(i).GetNormalized() * 5.f, 1e-4f);
	}

	r.m_aCalls.clear();
	oCVec3 const centre(1.f, 1.f, 1.f);
	r.DrawLightStar(centre, oColors::Yellow, 0.5f, 2.f, oCImDrawOpt(oColors::Cyan));
	ASSERT_EQ(r.m_aCalls.size(), 2u);
	EXPECT_EQ(r.m_aCalls[0].m_sName, "Sphere");
	EXPECT_TRUE(r.m_aCalls[0].m_oColor == oColors::Cyan); // the options' colour
	EXPECT_EQ(r.m_aCalls[0].m_aValues[0], 0.5f);
	EXPECT_EQ(r.m_aCalls[0].m_m4Matrix.GetTranslation(), centre);
	SGeometryDrawCall const& rays = r.m_aCalls[1];
	EXPECT_EQ(rays.m_sName, "Segments");
	EXPECT_TRUE(rays.m_oColor == oColors::Yellow); // the given colour
	EXPECT_EQ(rays.m_aValues[0], 1.f);
	// 18 rays of two points: 6 along the axes and 12 along the diagonals between two axes.
	ASSERT_EQ(rays.m_aPoints.size(), 36u);
	std::set<std::vector<float>> directions;
	for (size_t i = 0; i < 36; i += 2)
	{
		EXPECT_EQ(rays.m_aPoints[i], centre);
		// Halving the offset undoes the ray length of 2, which leaves components of 0 or ±1. These
		// are exact in floating point, so the set can compare them without a tolerance.
		oCVec3 const d = (rays.m_aPoints[i + 1] - centre) * 0.5f;
		directions.insert({d.m_fX, d.m_fY, d.m_fZ});
		float const n = d.GetSquareNorm();
		EXPECT_TRUE(n == 1.f || n == 2.f); // axes, then unnormalised diagonals
	}
	// A repeated ray would collapse in the set, so 18 entries prove that the directions are
	// distinct.
	EXPECT_EQ(directions.size(), 18u);
}

TEST(ImRenderer, PyramidFrustumFromApexToTarget)
{
	struct SCase
	{
		char const* m_szWhy;
		oCVec3 m_v3Target;
		// The first corner also fixes the orientation. For D = (0, 0, 3), hh is 3 and hw is 4, so
		// with up Y and side X the corner is (0, 0, 3) + (0, 3, 0) + (4, 0, 0) = (4, 3, 3).
		// Straight up, the up vector becomes −Z, which gives (4, 3, −3).
		oCVec3 m_v3Corner0; // target + up·hh + side·hw
	};
	// fov 90°: hh = |D|, hw = 4/3 hh.
	SCase const cases[] = {
		{"level: side (D.z, 0, -D.x), up D × side", oCVec3(0.f, 0.f, 3.f), oCVec3(4.f, 3.f, 3.f)},
		{"straight up: side X, up D × X", oCVec3(0.f, 3.f, 0.f), oCVec3(4.f, 3.f, -3.f)},
	};
	for (SCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		CImRecorder r;
		r.DrawFrustum(oCVec3::Null, c.m_v3Target, 90.f, oCImDrawOpt::DefaultValues);
		// Four edges from the apex come first, then four around the rim.
		ASSERT_EQ(r.m_aCalls.size(), 8u);
		for (int i = 0; i < 4; ++i)
			EXPECT_EQ(r.m_aCalls[i].m_aPoints[0], oCVec3::Null); // apex to each corner
		GeometryRecorderNear(r.m_aCalls[0].m_aPoints[1], c.m_v3Corner0, 1e-4f);
		// The rim starts and must end at corner 0; a wrong wrap-around of the last index would
		// show in the line with index 7.
		GeometryRecorderNear(r.m_aCalls[4].m_aPoints[0], c.m_v3Corner0, 1e-4f); // then the rim
		GeometryRecorderNear(r.m_aCalls[7].m_aPoints[1], c.m_v3Corner0, 1e-4f);
		EXPECT_EQ(r.m_aCalls[0].m_sName, "LineOptions");
	}
}

TEST(ImRenderer, ViewFrustumCornersAndDrawing)
{
	// Leaving out the last two arguments gives near 1 and far 10; the aspect has a default of its
	// own that can be changed afterwards.
	oSImDrawFrustum const defaults(oCVec3::Null, oCVec3::UnitZ, 1.f, 0.f);
	EXPECT_EQ(defaults.m_fNear, 1.f);
	EXPECT_EQ(defaults.m_fFar, 10.f);
	EXPECT_FLOAT_EQ(defaults.m_fAspect, 16.f / 9.f);

	// A camera at the origin looking down −Z, 90° vertical, aspect 2, 1 to 10.
	oCMatrix4 projection;
	projection.PerspectiveRH(c_fHalfPi, 2.f, 1.f, 10.f, false);
	oCFrustum planes;
	planes.ComputePlanesFromMatrix(projection);
	oSImDrawFrustumPoints fromPlanes;
	// At 90 degrees the half height equals the depth, and aspect 2 doubles it for the half width.
	// Depth 1 gives corners at (±2, ±1) and depth 10 at (±20, ±10).
	ASSERT_TRUE(fromPlanes.ComputeFromFrustum(planes));
	// right ∩ top ∩ near first; the camera's right is +X.
	oCVec3 const byPlanes[8] = {{2.f, 1.f, -1.f}, {-2.f, 1.f, -1.f}, {-2.f, -1.f, -1.f}, {2.f, -1.f, -1.f},
		{20.f, 10.f, -10.f}, {-20.f, 10.f, -10.f}, {-20.f, -10.f, -10.f}, {20.f, -10.f, -10.f}};
	for (int i = 0; i < 8; ++i)
	{
		SCOPED_TRACE(i);
		GeometryRecorderNear(fromPlanes.m_av3Points[i], byPlanes[i], 1e-3f);
	}

	// The same volume from a placement: looking down −Z the right axis
	// (forward.z, 0, −forward.x) is −X, so corners 0 and 1 trade places.
	oSImDrawFrustum frustum(oCVec3::Null, oCVec3(0.f, 0.f, -1.f), c_fHalfPi, 0.f, 1.f, 10.f);
	// Setting the aspect after construction works because ComputePoints derives the corners when
	// it is called.
	frustum.m_fAspect = 2.f;
	oSImDrawFrustumPoints placed;
	ASSERT_TRUE(frustum.ComputePoints(placed));
	// Maps a corner of the placed frustum to its partner in byPlanes. Mirroring X swaps neighbours
	// within each pair: 0 with 1, 2 with 3, and the same on the far side.
	int const swapped[8] = {1, 0, 3, 2, 5, 4, 7, 6};
	for (int i = 0; i < 8; ++i)
	{
		SCOPED_TRACE(i);
		GeometryRecorderNear(placed.m_av3Points[i], byPlanes[swapped[i]], 1e-4f);
	}

	// A quarter roll turns right into up and up into −right.
	oSImDrawFrustum rolled(oCVec3::Null, oCVec3(0.f, 0.f, -1.f), c_fHalfPi, c_fHalfPi, 1.f, 10.f);
	rolled.m_fAspect = 2.f;
	ASSERT_TRUE(rolled.ComputePoints(placed));
	// With half height 1 and half width 2, this is 1 · X + 2 · Y at depth 1, so the wide side now
	// runs along Y.
	GeometryRecorderNear(placed.m_av3Points[0], oCVec3(1.f, 2.f, -1.f), 1e-4f); // up·H + right·W with up X, right Y

	// Looking straight down: right X, up forward × right.
	oSImDrawFrustum const down(oCVec3(0.f, 5.f, 0.f), oCVec3(0.f, -2.f, 0.f), 1.f, 0.f);
	// The direction was given with length 2 and is stored normalised. Up follows as −Y × X = +Z.
	GeometryRecorderNear(down.m_m4Matrix.GetAt(), oCVec3(0.f, -1.f, 0.f), 1e-4f);
	GeometryRecorderNear(down.m_m4Matrix.GetRight(), oCVec3::UnitX, 1e-4f);
	GeometryRecorderNear(down.m_m4Matrix.GetUp(), oCVec3(0.f, 0.f, 1.f), 1e-4f);

	// Drawn as one 16-point polyline: both rectangles and the side edges.
	CImRecorder r;
	r.DrawFrustum(frustum, oCImDrawOpt::DefaultValues);
	ASSERT_EQ(r.m_aCalls.size(), 1u);
	ASSERT_EQ(r.m_aCalls[0].m_aPoints.size(), 16u);
	// The strip has 15 segments for 12 edges: the near rectangle, the edge 0 to 4, the far
	// rectangle, then the other three side edges. Edges 4-5, 1-2 and 6-7 are drawn twice to reach
	// those without lifting the pen.
	int const order[16] = {0, 1, 2, 3, 0, 4, 7, 6, 5, 4, 5, 1, 2, 6, 7, 3};
	// The rolled frustum has overwritten placed, so the points of the frustum being drawn are
	// computed again before the comparison.
	ASSERT_TRUE(frustum.ComputePoints(placed));
	for (int i = 0; i < 16; ++i)
		EXPECT_EQ(r.m_aCalls[0].m_aPoints[i], placed.m_av3Points[order[i]]);
}

TEST(ImRenderer, ConesAndCapsules)
{
	// Axis along Z: reference Y, s = normalise(a × Y) × R = −X·R, t = a × s.
	oCCone const cone(oCVec3(0.f, 1.f, 0.f), oCVec3::UnitZ, 2.f, c_fPi / 4.f);
	// Apex, base centre and the two half axes of the base. Their length is the base radius, 2 ·
	// tan 45° = 2.
	oCVec3 const a(0.f, 1.f, 0.f), b(0.f, 1.f, 2.f), s(-2.f, 0.f, 0.f), t(0.f, -2.f, 0.f);
	for (bool apexOnly : {true, false})
	{
		SCOPED_TRACE(apexOnly);
		CImRecorder r;
		r.DrawCone(cone, oCImDrawOpt::DefaultValues, apexOnly);
		ASSERT_EQ(r.m_aCalls.size(), 2u);
		oCVec3 const& x = apexOnly ? a : b; // false also crosses the base
		// The strip visits two opposite rim points, then the other two. In between it returns
		// through x: by way of the apex it retraces the sides, by way of the base centre it draws
		// the diameters as well.
		oCVec3 const expected[9] = {a, b + s, x, b - s, a, b + t, x, b - t, a};
		ASSERT_EQ(r.m_aCalls[0].m_aPoints.size(), 9u);
		for (int i = 0; i < 9; ++i)
			GeometryRecorderNear(r.m_aCalls[0].m_aPoints[i], expected[i], 1e-4f);
		EXPECT_EQ(r.m_aCalls[1].m_sName, "Circle");
		GeometryRecorderNear(r.m_aCalls[1].m_aPoints[0], b, 1e-4f);
		EXPECT_NEAR(r.m_aCalls[1].m_aValues[0], 2.f, 1e-5f);
	}

	// The truncated cone: four two-point sides, the far circle, then the near one.
	CImRecorder r;
	// The axis is Y here, so Y cannot serve as the reference: the cross product would be zero. The
	// far radius is again 2 · tan 45° = 2, while 0.5 is the radius at the near end.
	r.DrawTruncatedCone(oCTruncatedCone(oCVec3::Null, oCVec3::UnitY, 0.5f, 2.f, c_fPi / 4.f),
		oCImDrawOpt::DefaultValues, true);
	ASSERT_EQ(r.m_aCalls.size(), 6u);
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(r.m_aCalls[i].m_aPoints.size(), 2u);
	GeometryRecorderNear(r.m_aCalls[0].m_aPoints[0], oCVec3(0.f, 0.f, -0.5f), 1e-4f); // axis Y: reference X, u = Y × X = −Z
	GeometryRecorderNear(r.m_aCalls[0].m_aPoints[1], oCVec3(0.f, 2.f, -2.f), 1e-4f);
	EXPECT_NEAR(r.m_aCalls[4].m_aValues[0], 2.f, 1e-5f);
	EXPECT_EQ(r.m_aCalls[5].m_aValues[0], 0.5f);

	// The capsule: a dome on top, the cylinder, and the top dome again under
	// a matrix whose Y and Z are negated, which closes the bottom.
	CImRecorder c;
	// A placement away from the origin shows whether the flipped lower dome keeps the caller's
	// translation.
	oCImDrawOpt placed(oColors::Green);
	placed.m_m4Matrix.SetTranslation(oCVec3(0.f, 5.f, 0.f));
	c.DrawCapsule(1.f, 2.f, placed);
	ASSERT_EQ(c.m_aCalls.size(), 7u);
	char const* const names[7] = {"Circle", "Semicircle", "Semicircle", "Cylinder", "Circle", "Semicircle", "Semicircle"};
	for (int i = 0; i < 7; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(c.m_aCalls[i].m_sName, names[i]);
		// Calls 4 to 6 are the lower dome. Negating both Y and Z is a half turn about X, so the
		// same local centre (0, 1, 0) lands at Y 5 − 1 = 4 instead of 6.
		bool const bottom = i > 3;
		EXPECT_EQ(c.m_aCalls[i].m_m4Matrix.GetUp(), bottom ? oCVec3(0.f, -1.f, 0.f) : oCVec3::UnitY);
		EXPECT_EQ(c.m_aCalls[i].m_m4Matrix.GetAt(), bottom ? oCVec3(0.f, 0.f, -1.f) : oCVec3::UnitZ);
		EXPECT_EQ(c.m_aCalls[i].m_m4Matrix.GetTranslation(), oCVec3(0.f, 5.f, 0.f));
		// The cylinder is skipped because its recorded point is its own centre, not that of a
		// dome.
		if (i != 3)
		{
			EXPECT_EQ(c.m_aCalls[i].m_aPoints[0], oCVec3(0.f, 1.f, 0.f));
		}
	}
	// Radius, top and bottom: the length 2 is that of the straight part, split into 1 above and 1
	// below.
	EXPECT_EQ(c.m_aCalls[3].m_aValues, (std::vector<float>{1.f, 1.f, -1.f}));
}

TEST(ImRenderer, Polyhedra)
{
	CImRecorder r;
	oCImDrawOpt options(oColors::Blue);
	// A width other than the default of 1 shows that the options' width reaches the segment list.
	options.m_fLineWidth = 3.f;
	r.DrawOctahedron(options);
	r.DrawIcosahedron(options);
	ASSERT_EQ(r.m_aCalls.size(), 2u);
	struct SCase
	{
		char const* m_szWhy;
		size_t m_uEdges;
		float m_fEdgeLength;
	};
	// Octahedron vertices on neighbouring axes are √(0.5² + 0.5²), about 0.707, apart. For the
	// icosahedron, 20 triangles with each edge shared by two give 20 · 3 / 2 = 30 edges, and the
	// expected length is taken from the library's first triangle.
	SCase const cases[] = {
		{"octahedron of vertices at ±0.5", 12, 0.5f * std::sqrt(2.f)},
		{"icosahedron of the math library, each edge once", 30, oIcosahedron::GetVertices()[oIcosahedron::GetTriangles()[0].m_auIndex[0]].GetDistance(oIcosahedron::GetVertices()[oIcosahedron::GetTriangles()[0].m_auIndex[1]])},
	};
	for (size_t k = 0; k < 2; ++k)
	{
		SCOPED_TRACE(cases[k].m_szWhy);
		SGeometryDrawCall const& call = r.m_aCalls[k];
		EXPECT_EQ(call.m_sName, "Segments");
		EXPECT_EQ(call.m_aValues[0], 3.f);
		EXPECT_TRUE(call.m_oColor == oColors::Blue);
		ASSERT_EQ(call.m_aPoints.size(), 2 * cases[k].m_uEdges);
		// Collects edges without regard to direction. If one were drawn twice, even in reverse,
		// the set would end up smaller than the expected count.
		std::set<std::pair<std::vector<float>, std::vector<float>>> edges;
		for (size_t i = 0; i < call.m_aPoints.size(); i += 2)
		{
			oCVec3 p = call.m_aPoints[i], q = call.m_aPoints[i + 1];
			EXPECT_NEAR(p.GetDistance(q), cases[k].m_fEdgeLength, 1e-4f);
			std::vector<float> u{p.m_fX, p.m_fY, p.m_fZ}, v{q.m_fX, q.m_fY, q.m_fZ};
			// Puts the smaller end point first, so that A to B and B to A give the same key.
			if (v < u)
				std::swap(u, v);
			edges.insert({u, v});
		}
		EXPECT_EQ(edges.size(), cases[k].m_uEdges);
	}

	// Solid: the icosahedron draws nothing, and so does the octahedron while
	// no mesh library has installed its mesh.
	r.m_aCalls.clear();
	options.m_bWireframe = false;
	// The hook is static and may have been set by another module in the same program. It is
	// cleared so that the result does not depend on that, and put back before the check.
	auto const hook = oCImRenderer::ms_pfGetOctahedronMesh;
	oCImRenderer::ms_pfGetOctahedronMesh = nullptr;
	r.DrawOctahedron(options);
	r.DrawIcosahedron(options);
	oCImRenderer::ms_pfGetOctahedronMesh = hook;
	EXPECT_TRUE(r.m_aCalls.empty());
}

// Checks size, visibility, corner order and render states of the quad that an icon becomes.
TEST(ImRenderer, IconsFaceTheCamera)
{
	struct SCase
	{
		char const* m_szWhy;
		oCVec3 m_v3Position;
		float m_fSize;
		bool m_bFixed;
		// Half the side of the expected quad. Without a fixed size it grows with distance: 10 ·
		// 0.02 · 1 = 0.2. With a fixed size of 4 it is 2 at any distance.
		float m_fHalf; // 0: nothing drawn
	};
	// The camera at the origin looking down −Z.
	SCase const cases[] = {
		{"size 0 reads as 1, 2% of the distance", oCVec3(0.f, 0.f, -10.f), 0.f, false, 0.2f},
		{"fixed size: half the size", oCVec3(0.f, 0.f, -10.f), 4.f, true, 2.f},
		{"exactly beside the camera plane is drawn", oCVec3(5.f, 0.f, 0.f), 1.f, true, 0.5f},
		{"behind the camera is not", oCVec3(0.f, 0.f, 0.1f), 1.f, true, 0.f},
	};
	for (SCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		CImRecorder r;
		// Replaces the view from +Y set by the recorder. Back is +Z, so a point at z 0.1 is behind
		// the camera, while one at z 0 lies in its plane.
		r.m_v3CameraPosition = oCVec3::Null;
		r.m_v3CameraUp = oCVec3::UnitY;
		r.m_v3CameraBack = oCVec3::UnitZ;
		ImDrawIcon(r, c.m_v3Position, c.m_fSize, oColors::Orange, c.m_bFixed);
		ASSERT_EQ(r.m_aCalls.size(), c.m_fHalf > 0.f ? 1u : 0u);
		// The assertion above has already confirmed that an empty list was expected for this case.
		if (r.m_aCalls.empty())
			continue;
		SGeometryDrawCall const& q = r.m_aCalls[0];
		oCVec3 const u(0.f, c.m_fHalf, 0.f), rt(c.m_fHalf, 0.f, 0.f); // right = up × back
		oCVec3 const& p = c.m_v3Position;
		// The corners run top left, top right, bottom right, bottom left. With the texture
		// coordinates checked below, V grows downwards, so the picture stands upright.
		GeometryRecorderNear(q.m_aPoints[0], p - rt + u, 1e-4f);
		GeometryRecorderNear(q.m_aPoints[1], p + rt + u, 1e-4f);
		GeometryRecorderNear(q.m_aPoints[2], p + rt - u, 1e-4f);
		GeometryRecorderNear(q.m_aPoints[3], p - rt - u, 1e-4f);
		EXPECT_EQ(q.m_aValues, (std::vector<float>{0.f, 0.f, 1.f, 0.f, 1.f, 1.f, 0.f, 1.f}));
		// The options hold a pointer to the caller's handle, so that handle has to stay alive
		// while the options are in use.
		EXPECT_EQ(q.m_oOptions.m_pTexture, &ImTexture());
		// Icons are drawn solid with alpha test, unlike the default options, which are wireframe.
		EXPECT_TRUE(q.m_oOptions.m_bAlphaTest && !q.m_oOptions.m_bWireframe && q.m_oOptions.m_fLineWidth == 1.f);
		EXPECT_TRUE(q.m_oColor == oColors::Orange);
	}
}

TEST(ImRenderer, ScreenOverlayShapes)
{
	CImRecorder r;
	oCImDrawOpt options(oColors::Red);
	// Serves two checks: pictures must go back to width 1, while the rectangle further down must
	// use this 4.
	options.m_fLineWidth = 4.f;
	r.Draw2dPicture(oCVec2(1.f, 2.f), oCVec2(3.f, 5.f), ImTexture(), options);
	oCVec2 const uv[4] = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}};
	r.Draw2dPicture(oCVec2(1.f, 2.f), oCVec2(3.f, 5.f), ImTexture(), uv, options);
	ASSERT_EQ(r.m_aCalls.size(), 2u);
	for (SGeometryDrawCall const& q : r.m_aCalls)
	{
		oCImDrawOpt const& o = q.m_oOptions;
		EXPECT_EQ(o.m_pTexture, &ImTexture());
		// Of the caller's options only the colour is seen to pass through; the overlay sets its
		// own states. Depth test and depth write are off, so the picture neither hides behind the
		// scene nor affects what is drawn later.
		EXPECT_TRUE(!o.m_bWireframe && o.m_fLineWidth == 1.f && o.m_bAlphaBlend && !o.m_bDepthTest && !o.m_bDepthWrite);
		EXPECT_TRUE(q.m_oColor == oColors::Red);
	}
	EXPECT_EQ(r.m_aCalls[0].m_aPoints, (std::vector<oCVec3>{{1.f, 2.f, 0.f}, {3.f, 2.f, 0.f}, {3.f, 5.f, 0.f}, {1.f, 5.f, 0.f}}));
	// The form without coordinates starts at the minimum corner, which gets (0, 0), and covers the
	// whole texture.
	EXPECT_EQ(r.m_aCalls[0].m_aValues, (std::vector<float>{0.f, 0.f, 1.f, 0.f, 1.f, 1.f, 0.f, 1.f}));
	// The coordinates form starts at (min.x, max.y).
	EXPECT_EQ(r.m_aCalls[1].m_aPoints, (std::vector<oCVec3>{{1.f, 5.f, 0.f}, {3.f, 5.f, 0.f}, {3.f, 2.f, 0.f}, {1.f, 2.f, 0.f}}));
	EXPECT_EQ(r.m_aCalls[1].m_aValues, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}));

	// The rectangle from its first corner around; the width has no effect.
	r.m_aCalls.clear();
	r.Draw2dLineRect(oCVec2(0.f, 0.f), oCVec2(2.f, 1.f), 9.f, options);
	ASSERT_EQ(r.m_aCalls.size(), 4u);
	oCVec3 const corners[4] = {{0.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, {2.f, 1.f, 0.f}, {0.f, 1.f, 0.f}};
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ(r.m_aCalls[i].m_sName, "LineOptions");
		// The modulo leads the fourth line back to corner 0 and closes the rectangle.
		EXPECT_EQ(r.m_aCalls[i].m_aPoints, (std::vector<oCVec3>{corners[i], corners[(i + 1) % 4]}));
		// The recorded width is the 4 of the options, although 9 was passed as the argument.
		EXPECT_EQ(r.m_aCalls[i].m_aValues[0], 4.f);
	}

	r.m_aCalls.clear();
	r.Draw2dCircle(oCVec2(1.f, 1.f), 2.f, options);
	r.Draw2dQuad(oCVec2(0.f, 0.f), oCVec2(1.f, 0.f), oCVec2(1.f, 1.f), oCVec2(0.f, 1.f), options);
	r.DrawQuad(oCVec3::Null, oCVec3::UnitX, oCVec3::UnitY, options);
	r.DrawTriangle(oCVec3::Null, oCVec3::UnitX, oCVec3::UnitY, options);
	ASSERT_EQ(r.m_aCalls.size(), 4u);
	// A 2D circle gets X and Y as its axes, which puts it in the plane z = 0.
	EXPECT_EQ(r.m_aCalls[0].m_aPoints, (std::vector<oCVec3>{{1.f, 1.f, 0.f}, oCVec3::UnitX, oCVec3::UnitY}));
	EXPECT_EQ(r.m_aCalls[1].m_aPoints[2], oCVec3(1.f, 1.f, 0.f));
	// Centre and half axes: c+u+v, c+u−v, c−u−v, c−u+v.
	EXPECT_EQ(r.m_aCalls[2].m_aPoints, (std::vector<oCVec3>{{1.f, 1.f, 0.f}, {1.f, -1.f, 0.f}, {-1.f, -1.f, 0.f}, {-1.f, 1.f, 0.f}}));
	EXPECT_EQ(r.m_aCalls[3].m_sName, "Triangle");
}

TEST(ImRenderer, FlatMarkersAndGauges)
{
	CImRecorder r;
	// Along +X across +Y: side = normalise(Y × X) = −Z.
	r.DrawFlatArrow(oCVec3::Null, oCVec3(4.f, 0.f, 0.f), oCVec3::UnitY, oColors::Green, 1.f, 2.f, 1.f);
	ASSERT_EQ(r.m_aCalls.size(), 1u);
	// A closed outline of eight points, with the first repeated at the end. Width 1 puts the shaft
	// at z ±0.5, head width 2 gives ±1, and head length 1 starts the head at x = 4 − 1 = 3. Index
	// 3 is the tip.
	EXPECT_EQ(r.m_aCalls[0].m_aPoints,
		(std::vector<oCVec3>{{0.f, 0.f, -0.5f}, {3.f, 0.f, -0.5f}, {3.f, 0.f, -1.f}, {4.f, 0.f, 0.f}, {3.f, 0.f, 1.f},
			{3.f, 0.f, 0.5f}, {0.f, 0.f, 0.5f}, {0.f, 0.f, -0.5f}}));
	EXPECT_TRUE(r.m_aCalls[0].m_oColor == oColors::Green);
	EXPECT_EQ(r.m_aCalls[0].m_aValues[0], 1.f); // default options

	// Zero length: direction +Z, the head reaching back from the start.
	r.m_aCalls.clear();
	r.Draw2dFlatArrow(oCVec2(1.f, 1.f), oCVec2(1.f, 1.f), oColors::Green, 1.f, 2.f, 1.f);
	ASSERT_EQ(r.m_aCalls.size(), 1u);
	// Start and end coincide, so a direction computed without a fallback would be NaN in these
	// points.
	for (oCVec3 const& p : r.m_aCalls[0].m_aPoints)
		EXPECT_TRUE(std::isfinite(p.m_fX) && std::isfinite(p.m_fY) && std::isfinite(p.m_fZ));
	// The tip stays at the common point; the rest of the outline lies behind it.
	EXPECT_EQ(r.m_aCalls[0].m_aPoints[3], oCVec3(1.f, 1.f, 0.f));

	// The stroke: a flat triangle pointing along the direction.
	r.m_aCalls.clear();
	r.DrawFlatStroke(oCVec3::Null, oCVec3(0.f, 0.f, 2.f), oCVec3::UnitY, oColors::Blue, 1.f, 2.f);
	ASSERT_EQ(r.m_aCalls.size(), 1u);
	// The tip is the end point at z 2. The base is 1 wide and sits 2 behind the start, at z −2, so
	// the triangle is longer than the distance between the two points.
	EXPECT_EQ(r.m_aCalls[0].m_aPoints,
		(std::vector<oCVec3>{{0.5f, 0.f, -2.f}, {0.f, 0.f, 2.f}, {-0.5f, 0.f, -2.f}, {0.5f, 0.f, -2.f}}));

	// The flat cone: apex, 16 arc segments, back to the apex.
	r.m_aCalls.clear();
	oCVec3 const apex(0.f, 1.f, 0.f);
	r.DrawFlatYCone(apex, oCVec3::UnitZ, oColors::Yellow, 2.f, c_fHalfPi);
	ASSERT_EQ(r.m_aCalls.size(), 18u);
	// The angle is the full opening, so the arc runs from −45 to +45 degrees around +Z. At radius
	// 2 its ends are 2 · sin 45° = √2 to the side and √2 ahead.
	GeometryRecorderNear(r.m_aCalls[0].m_aPoints[1], apex + oCVec3(-std::sqrt(2.f), 0.f, std::sqrt(2.f)), 1e-4f);
	// Call 0 leads from the apex to the arc and calls 1 to 16 follow it, so the call with index 16
	// ends at the far end of the arc.
	GeometryRecorderNear(r.m_aCalls[16].m_aPoints[1], apex + oCVec3(std::sqrt(2.f), 0.f, std::sqrt(2.f)), 1e-4f);
	EXPECT_EQ(r.m_aCalls[17].m_aPoints[1], apex);
	for (SGeometryDrawCall const& c : r.m_aCalls)
	{
		EXPECT_EQ(c.m_aValues[0], 0.1f);
		EXPECT_TRUE(c.m_oColor == oColors::Yellow);
	}
	// Headings toward −X are negated.
	r.m_aCalls.clear();
	r.DrawFlatYCone(oCVec3::Null, oCVec3(-1.f, 0.f, 0.f), oColors::Yellow, 1.f, 0.f);
	// With an opening of 0 the arc shrinks to the heading itself, so a wrong sign of its angle
	// would show up as +X.
	GeometryRecorderNear(r.m_aCalls[0].m_aPoints[1], oCVec3(-1.f, 0.f, 0.f), 1e-4f);

	// The gauge: colour 2 up to value / maximum, colour 1 beyond, width 0.1.
	r.m_aCalls.clear();
	r.DrawLineGauge(1.f, 4.f, 8.f, oCVec3::Null, oCVec3::UnitX, oColors::Red, oColors::Green);
	ASSERT_EQ(r.m_aCalls.size(), 2u);
	// The bar of length 8 is centred on the position and runs from −4 to 4. The value fills 1/4 of
	// it, or 2 units, so the colours meet at −4 + 2 = −2.
	EXPECT_EQ(r.m_aCalls[0].m_aPoints, (std::vector<oCVec3>{{-4.f, 0.f, 0.f}, {-2.f, 0.f, 0.f}}));
	EXPECT_TRUE(r.m_aCalls[0].m_oColor == oColors::Green);
	EXPECT_EQ(r.m_aCalls[1].m_aPoints, (std::vector<oCVec3>{{-2.f, 0.f, 0.f}, {4.f, 0.f, 0.f}}));
	EXPECT_TRUE(r.m_aCalls[1].m_oColor == oColors::Red);
	EXPECT_EQ(r.m_aCalls[1].m_aValues[0], 0.1f);
}

// Runs every case on two renderers: the recorder proves that no primitive is issued, and the null
// renderer that the call still returns.
TEST(ImRenderer, DegenerateInputDrawsNothing)
{
	struct SCase
	{
		char const* m_szWhy;
		// Takes the renderer as a parameter so that the same drawing can run on both.
		std::function<void(oCImRenderer const&)> m_fnDraw;
	};
	SCase const cases[] = {
		{"a pyramid whose apex is its target has no direction",
			[](oCImRenderer const& r) { r.DrawFrustum(oCVec3(1.f), oCVec3(1.f), 60.f, oCImDrawOpt::DefaultValues); }},
		{"a view frustum of zero direction has no axes",
			[](oCImRenderer const& r) {
				r.DrawFrustum(oSImDrawFrustum(oCVec3::Null, oCVec3::Null, 1.f, 0.f), oCImDrawOpt::DefaultValues);
			}},
		{"a gauge of maximum 0 has no split",
			[](oCImRenderer const& r) {
				r.DrawLineGauge(1.f, 0.f, 2.f, oCVec3::Null, oCVec3::UnitX, oColors::Red, oColors::Green);
			}},
		{"a gauge of 0 over 0 neither",
			[](oCImRenderer const& r) {
				r.DrawLineGauge(0.f, 0.f, 2.f, oCVec3::Null, oCVec3::UnitX, oColors::Red, oColors::Green);
			}},
		{"a cone without an axis has no sides",
			[](oCImRenderer const& r) {
				r.DrawCone(oCCone(oCVec3::Null, oCVec3::Null, 2.f, 0.5f), oCImDrawOpt::DefaultValues, false);
			}},
		{"a truncated cone without an axis neither",
			[](oCImRenderer const& r) {
				r.DrawTruncatedCone(oCTruncatedCone(oCVec3::Null, oCVec3::Null, 1.f, 2.f, 0.5f),
					oCImDrawOpt::DefaultValues, false);
			}},
		{"an inverted box",
			[](oCImRenderer const& r) {
				r.DrawAABoxCorners(oCBox3{oCVec3(1.f), oCVec3(0.f)}, oCImRenderer::fDefaultAABoxCornerSize,
					oCImDrawOpt::DefaultValues);
			}},
	};
	for (SCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		CImRecorder r;
		c.m_fnDraw(r);
		EXPECT_TRUE(r.m_aCalls.empty());
		c.m_fnDraw(oCImRenderer::GetNull()); // and the null renderer takes it
	}
	// A zero direction stays refused when the points are asked for.
	oSImDrawFrustumPoints points;
	points.m_av3Points[0] = oCVec3(7.f);
	// Refused directions must leave the output alone, which the 7 written beforehand makes
	// visible.
	EXPECT_FALSE(oSImDrawFrustum(oCVec3::Null, oCVec3::Null, 1.f, 0.f).ComputePoints(points));
	EXPECT_EQ(points.m_av3Points[0], oCVec3(7.f));
}

TEST(ImRenderer, OptionsShareABatchOnlyWithEqualRenderStates)
{
	struct SCase
	{
		char const* m_szWhy;
		// A plain function pointer is enough, because the lambdas in the table capture nothing.
		void (*m_pfChange)(oCImDrawOpt&);
		bool m_bShares;
	};
	// Each entry changes one field of otherwise default options, so a wrong answer points to that
	// field. A shared batch does not imply equal textures, since the texture is left out of the
	// comparison. A new render state needs an entry here as well as a place in
	// EqualsForAccumulation.
	SCase const cases[] = {
		{"colour is per vertex", [](oCImDrawOpt& o) { o.m_oColor = oColors::Red; }, true},
		{"the matrix is applied per primitive", [](oCImDrawOpt& o) { o.m_m4Matrix.SetTranslation(oCVec3(1.f)); }, true},
		{"texture is not compared", [](oCImDrawOpt& o) { o.m_pTexture = &ImTexture(); }, true},
		{"line width", [](oCImDrawOpt& o) { o.m_fLineWidth = 2.f; }, false},
		{"face culling", [](oCImDrawOpt& o) { o.m_uFaceCulling = 2; }, false},
		{"depth write", [](oCImDrawOpt& o) { o.m_bDepthWrite = false; }, false},
		{"depth test", [](oCImDrawOpt& o) { o.m_bDepthTest = false; }, false},
		{"alpha blend", [](oCImDrawOpt& o) { o.m_bAlphaBlend = true; }, false},
		{"alpha test", [](oCImDrawOpt& o) { o.m_bAlphaTest = true; }, false},
		{"wireframe", [](oCImDrawOpt& o) { o.m_bWireframe = false; }, false},
		{"additive", [](oCImDrawOpt& o) { o.m_bAdditive = true; }, false},
	};
	for (SCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCImDrawOpt changed;
		c.m_pfChange(changed);
		// Asked in both directions, because the answer must not depend on which options came
		// first.
		EXPECT_EQ(oCImDrawOpt::DefaultValues.EqualsForAccumulation(changed), c.m_bShares);
		EXPECT_EQ(changed.EqualsForAccumulation(oCImDrawOpt::DefaultValues), c.m_bShares);
	}
}

TEST(ImRenderer, AnimatedSpheresGoToTheInstalledModule)
{
	// Static, because a lambda without captures, as the hook requires, can still reach static
	// locals.
	static int s_iCalls = 0;
	static float s_fDuration = 0.f;
	// The hook is shared by the whole program, so the present one is kept and restored after the
	// calls.
	auto const previous = oCImRenderer::ms_pfAddAnimatedSphere;
	oCImRenderer::ms_pfAddAnimatedSphere = nullptr;
	oCImRenderer::GetNull().AddAnimatedSphere(oCVec3::Null, oCVec3(1.f), 1.f, 2.f, 3.f, oColors::Red); // dropped
	oCImRenderer::ms_pfAddAnimatedSphere = [](oCVec3 const&, oCVec3 const&, float, float, float duration,
											   oCColor const&) {
		++s_iCalls;
		s_fDuration = duration;
	};
	oCImRenderer::GetNull().AddAnimatedSphere(oCVec3::Null, oCVec3(1.f), 1.f, 2.f, 3.f, oColors::Red);
	oCImRenderer::ms_pfAddAnimatedSphere = previous;
	// Two spheres were requested, but the one issued while the hook was null must not be counted
	// or delivered later.
	EXPECT_EQ(s_iCalls, 1);
	EXPECT_EQ(s_fDuration, 3.f);
}
