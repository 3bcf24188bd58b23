// The camera: its matrices and rays against values worked out here from
// the camera-to-world rule (rows X, Y, Z, translation; Z away from the
// look-at point, X = up × Z, Y = Z × X), its flat directions, the roll up,
// and what it draws.
#include <gtest/gtest.h>

#include <cmath>

#include "Basis/oCamera.h"
#include "Math/GeometryRecorder.h"
#include "Support/TestReflection.h"

namespace
{
	void oExpectVec(oCVec3 const& a, oCVec3 const& b, char const* what, float tolerance = 1e-5f)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, tolerance) << what;
		EXPECT_NEAR(a.m_fY, b.m_fY, tolerance) << what;
		EXPECT_NEAR(a.m_fZ, b.m_fZ, tolerance) << what;
	}

	void oExpectMatrix(oCMatrix4 const& a, oCMatrix4 const& b, char const* what)
	{
		for (int r = 0; r < 4; ++r)
			for (int c = 0; c < 4; ++c)
				EXPECT_NEAR(a.m_af[r][c], b.m_af[r][c], 1e-5f) << what << " [" << r << "][" << c << "]";
	}

	// The camera-to-world matrix of a look-at camera whose view is not
	// parallel to its up.
	oCMatrix4 oExpectedCameraToWorld(oCVec3 const& position, oCVec3 const& lookAt, oCVec3 const& up)
	{
		oCVec3 z = position - lookAt;
		z = z / z.GetNorm();
		oCVec3 x = up.Cross(z);
		x = x / x.GetNorm();
		oCVec3 y = z.Cross(x);
		y = y / y.GetNorm();
		oCMatrix4 m;
		m.SetIdentity();
		m.SetRow(0, x);
		m.SetRow(1, y);
		m.SetRow(2, z);
		m.SetTranslation(position);
		return m;
	}
} // namespace

TEST(Camera, Registered)
{
	oExpectClassRegistration({"oCCamera", 5775, nullptr, 1, 0, false});
	oCCamera const camera;
	EXPECT_EQ(camera.GetClassId(), 5775u);
	EXPECT_EQ(camera.GetMetaClass(), oCTRegisterClass<oCCamera>::MetaClass());
}

TEST(Camera, NewCameraMatricesAndProjection)
{
	oCCamera camera;
	EXPECT_EQ(camera.GetPosition(), oCVec3(10, 10, 10));
	EXPECT_EQ(camera.GetTarget(), oCVec3(0, 0, 0));
	EXPECT_EQ(camera.GetRequiredUp(), oCVec3(0, 1, 0));
	EXPECT_EQ(camera.GetHeightFovInDegree(), 70.f);
	EXPECT_EQ(camera.GetNear(), 0.1f);
	EXPECT_EQ(camera.GetFar(), 5000.f);
	EXPECT_EQ(camera.GetFocusDistance(), 1.f);
	EXPECT_FALSE(camera.IsFogEnabled());
	EXPECT_EQ(camera.GetFogStart(), 200.f);
	EXPECT_EQ(camera.GetFogEnd(), 400.f);

	oCMatrix4 const expected = oExpectedCameraToWorld(oCVec3(10, 10, 10), oCVec3(0, 0, 0), oCVec3(0, 1, 0));
	oCMatrix4 world, view, inverse;
	camera.ComputeInvertedViewMatrix(world);
	oExpectMatrix(world, expected, "camera to world");
	camera.ComputeViewMatrix(view);
	ASSERT_TRUE(inverse.TryInvert(expected));
	oExpectMatrix(view, inverse, "view: the inverse");
	// The origin lies straight ahead: on the view's -Z axis.
	oExpectVec(view.TransformPoint(oCVec3(0, 0, 0)), oCVec3(0, 0, -std::sqrt(300.f)), "origin in view space", 1e-4f);

	// Aspect 0 takes the viewport's; the fog end limits the far plane only
	// when asked and when fog is on.
	oCUInt2 const hd(1920, 1080);
	oCMatrix4 projection, expectedProjection;
	camera.ComputeProjectionMatrix(hd, projection, true, false);
	expectedProjection.PerspectiveRH(70.f * 0.017453292f, 1.7777778f, 0.1f, 5000.f, false);
	oExpectMatrix(projection, expectedProjection, "no fog: the far plane");
	camera.SetFog(true, 200.f, 400.f);
	EXPECT_EQ(camera.GetBestFarUsingFog(), 400.f);
	camera.ComputeProjectionMatrix(hd, projection, true, false);
	expectedProjection.PerspectiveRH(70.f * 0.017453292f, 1920.f / 1080.f, 0.1f, 400.f, false);
	oExpectMatrix(projection, expectedProjection, "fog: its end is the far plane");
	camera.ComputeProjectionMatrix(hd, projection, false, false);
	expectedProjection.PerspectiveRH(70.f * 0.017453292f, 1.7777778f, 0.1f, 5000.f, false);
	oExpectMatrix(projection, expectedProjection, "fog not asked for");

	oCMatrix4 viewProjection, product;
	camera.ComputeViewProjectionMatrix(hd, viewProjection, true, true);
	product.Mul(expectedProjection, view);
	oExpectMatrix(viewProjection, product, "projection times view, the fog flag ignored");
}

TEST(Camera, LookingStraightDown)
{
	oCCamera camera;
	// First a view along +X with the up (0, 0, -1): the last up becomes that
	// matrix's Y, (0, 0, -1).
	camera.SetPos(oCVec3(0, 10, 0));
	camera.SetLookAt(oCVec3(5, 10, 0), false);
	camera.SetRequiredUp(oCVec3(0, 0, -1));
	oCMatrix4 world;
	camera.ComputeInvertedViewMatrix(world);
	oExpectVec(world.GetRow(1), oCVec3(0, 0, -1), "Y of the view along +X");

	camera.SetRequiredUp(oCVec3(0, 1, 0));
	camera.SetLookAt(oCVec3(0, 0, 0), false);
	oExpectVec(camera.GetLeftDir(), oCVec3(-1, 0, 0), "last up × view, (0, 0, -1) × (0, -1, 0)");

	camera.ComputeInvertedViewMatrix(world);
	oCMatrix4 expected;
	expected.SetIdentity();
	expected.SetTranslation(oCVec3(0, 10, 0));
	oExpectMatrix(world, expected, "identity rotation at the position");
	oExpectVec(camera.GetLeftDir(), oCVec3(1, 0, 0), "the last up is now (0, 1, 0): collinear too");
	oExpectVec(camera.GetAtDirFlat(), oCVec3(0, 0, 1), "a vertical view has no flat direction");

	// A look-at point on the position: identity rotation, last up untouched.
	camera.SetLookAt(oCVec3(0, 10, 0), false);
	camera.ComputeInvertedViewMatrix(world);
	oExpectMatrix(world, expected, "look-at point on the position");
}

TEST(Camera, ForcedMatrixAndRays)
{
	oCCamera camera;
	oCMatrix4 forced;
	forced.SetIdentity();
	forced.SetRow(0, oCVec3(0, 0, -1));
	forced.SetRow(2, oCVec3(1, 0, 0));
	forced.SetTranslation(oCVec3(3, -2, 7));
	camera.SetForcedMatrix(forced);
	oCMatrix4 view;
	camera.ComputeViewMatrix(view);
	EXPECT_TRUE(view == forced) << "returned exactly";
	camera.SetPos(oCVec3(10, 10, 10));
	EXPECT_FALSE(camera.IsForced());
	camera.ComputeViewMatrix(view);
	EXPECT_FALSE(view == forced) << "SetPos returns to the look-at mode";

	// Orthographic: the camera's own axis from near to far, whatever the pixel.
	camera.SetOrthographic(true, 20.f);
	camera.SetPos(oCVec3(0, 0, 10));
	camera.SetLookAt(oCVec3(0, 0, 0), false);
	camera.SetNear(1.f);
	camera.SetFar(100.f);
	oCVec3 fromA, toA, fromB, toB;
	ASSERT_TRUE(camera.ComputeRayFromScreenCoordinates(oCVec2(0, 0), oCUInt2(640, 480), fromA, toA));
	ASSERT_TRUE(camera.ComputeRayFromScreenCoordinates(oCVec2(600, 400), oCUInt2(640, 480), fromB, toB));
	EXPECT_EQ(fromA, oCVec3(0, 0, 9));
	EXPECT_EQ(toA, oCVec3(0, 0, -90));
	EXPECT_EQ(fromA, fromB);
	EXPECT_EQ(toA, toB);

	// Perspective: the centre pixel's ray runs along the view.
	camera.SetOrthographic(false);
	ASSERT_TRUE(camera.ComputeRayFromScreenCoordinates(oCVec2(320, 240), oCUInt2(640, 480), fromA, toA));
	oExpectVec((toA - fromA).GetNormalized(), oCVec3(0, 0, -1), "centre ray", 1e-3f);
}

TEST(Camera, FlatDirectionsAndRoll)
{
	float const halfPi = 1.5707964f;
	struct
	{
		char const* m_szWhy;
		oCVec3 m_v3Position, m_v3LookAt;
		oCVec3 m_v3AtFlat, m_v3LeftFlat;
	} const rows[] = {
		{"down and ahead: the height dropped", {0, 5, 0}, {3, 0, 4}, {0.6f, 0, 0.8f}, {0.8f, 0, -0.6f}},
		{"level along -Z", {0, 0, 0}, {0, 0, -10}, {0, 0, -1}, {-1, 0, 0}},
		{"vertical: (0, 0, 1)", {0, 0, 0}, {0, -3, 0}, {0, 0, 1}, {1, 0, 0}},
		{"on its own position: (0, 0, 1)", {1, 1, 1}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCCamera camera;
		camera.SetPos(row.m_v3Position);
		camera.SetLookAt(row.m_v3LookAt, false);
		oExpectVec(camera.GetAtDirFlat(), row.m_v3AtFlat, "flat forward");
		oExpectVec(camera.GetLeftDirFlat(), row.m_v3LeftFlat, "flat left");
	}

	struct
	{
		char const* m_szWhy;
		float m_fRoll;
		oCVec3 m_v3From, m_v3To, m_v3Up;
	} const rolls[] = {
		{"a quarter turn looking along -Z", halfPi, {0, 0, 0}, {0, 0, -1}, {1, 0, 0}},
		{"a quarter turn the other way", -halfPi, {0, 0, 0}, {0, 0, -1}, {-1, 0, 0}},
		{"no roll", 0.f, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}},
		{"half a turn looking along +X", 2.f * halfPi, {0, 0, 0}, {4, 0, 0}, {0, -1, 0}},
		{"coincident points", halfPi, {2, 2, 2}, {2, 2, 2}, {0, 1, 0}},
		{"a vertical view has no side", halfPi, {0, 5, 0}, {0, 0, 0}, {0, 1, 0}},
	};
	for (auto const& row : rolls)
	{
		SCOPED_TRACE(row.m_szWhy);
		oExpectVec(oCCamera::ComputeRollUp(row.m_fRoll, row.m_v3From, row.m_v3To), row.m_v3Up, "rolled up");
	}
}

TEST(Camera, DebugDraw)
{
	CGeometryRecorder recorder;
	recorder.m_bKeepPolylines = true;
	recorder.m_v3CameraPosition = oCVec3(0, 100, 100);
	oCDebugDrawInfo const info;
	oCCamera camera;
	camera.SetPos(oCVec3(0, 0, 0));
	camera.SetLookAt(oCVec3(0, 0, -5), false);
	camera.DebugDraw(recorder, info);
	// Two arrows (one unit along the view, then to the look-at point) and the frustum.
	std::vector<SGeometryDrawCall> const lines = recorder.Named("Line3d");
	ASSERT_EQ(recorder.m_aCalls.size(), 3u);
	ASSERT_EQ(lines.size(), 3u);
	for (SGeometryDrawCall const& line : lines)
		EXPECT_EQ(line.m_oColor, oColors::Yellow);
	oExpectVec(lines[0].m_aPoints[1], oCVec3(0, 0, -1), "first arrow tip");
	oExpectVec(lines[1].m_aPoints[1], oCVec3(0, 0, -5), "second arrow tip");
	float farthest = 0.f;
	for (oCVec3 const& p : lines[2].m_aPoints)
		farthest = std::max(farthest, -p.m_fZ);
	EXPECT_NEAR(farthest, 5000.f, 1e-1f) << "the frustum reaches the far plane";

	// A degenerate view draws nothing: no arrow of zero length, no frustum.
	recorder.m_aCalls.clear();
	camera.SetLookAt(oCVec3(0, 0, 0), false);
	camera.DebugDraw(recorder, info);
	EXPECT_TRUE(recorder.m_aCalls.empty());
}
