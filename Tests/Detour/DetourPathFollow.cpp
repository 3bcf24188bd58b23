#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Detour/Requests/oDetourPathFollow.h"
#include "Detour/Requests/oDetourRequest.h"

namespace
{
	// A request holding the given corners (no mesh: the cursor reads points only).
	void oSetPath(oCDetourRequest& request, std::vector<oCVec3> const& points)
	{
		std::vector<float> corners;
		std::vector<uint8_t> flags(points.size(), 0);
		for (oCVec3 const& p : points)
			corners.insert(corners.end(), {p.m_fX, p.m_fY, p.m_fZ});
		request._KeepCorners(corners.data(), flags.data(), unsigned(points.size()));
	}

	void oExpectNear(oCVec3 const& a, oCVec3 const& b, float tolerance = 1e-4f)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, tolerance);
		EXPECT_NEAR(a.m_fY, b.m_fY, tolerance);
		EXPECT_NEAR(a.m_fZ, b.m_fZ, tolerance);
	}
} // namespace

TEST(DetourPathFollow, TwoPointPathClampsAtItsEnd)
{
	oCDetourRequest request;
	oSetPath(request, {oCVec3(0.f), oCVec3(3.f, 0.f, 0.f)});
	oCDetourPathFollow follow;
	EXPECT_FALSE(follow.HasFoundPath());
	follow.Initialize(request);
	EXPECT_TRUE(follow.IsAtStart());
	EXPECT_FALSE(follow.IsAtEnd());
	oExpectNear(follow.PredictPosition(1.f, 0.f), oCVec3(1.f, 0.f, 0.f));
	EXPECT_TRUE(follow.IsAtStart()) << "a prediction leaves the cursor";
	follow.Move(10.f);
	EXPECT_TRUE(follow.IsAtEnd());
	EXPECT_FALSE(follow.IsAtStart());
	oExpectNear(follow.ComputePosition(0.f), oCVec3(3.f, 0.f, 0.f));
	follow.MoveBackToStart();
	EXPECT_TRUE(follow.IsAtStart());
	oExpectNear(follow.ComputePosition(0.f), oCVec3(0.f));
}

TEST(DetourPathFollow, SquareCornerIsCutByTheRadius)
{
	// 4 m east, then 4 m north: d = (0, 0, 1) leaves the corner, e = (1, 0, 0) enters it.
	oCDetourRequest request;
	oSetPath(request, {oCVec3(0.f), oCVec3(4.f, 0.f, 0.f), oCVec3(4.f, 0.f, 4.f)});
	oCVec3 const corner(4.f, 0.f, 0.f), d(0.f, 0.f, 1.f), e(1.f, 0.f, 0.f);
	float const k = 1.f - std::cos(0.785398163f); // 0.293
	struct
	{
		char const* m_szWhy;
		float m_fMove;
		oCVec3 m_v3Expected;
	} const rows[] = {
		{"1 m before the corner: no offset yet", 3.f, oCVec3(3.f, 0.f, 0.f)},
		{"at the corner: 0.293 of the radius towards both directions", 4.f, corner + (d - e) * k},
		{"1 m after the corner: no offset left", 5.f, oCVec3(4.f, 0.f, 1.f)},
		{"radius 0 is the plain polyline", -4.f, corner},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCDetourPathFollow follow;
		follow.Initialize(request);
		follow.Move(std::fabs(row.m_fMove));
		oExpectNear(follow.ComputePosition(row.m_fMove < 0.f ? 0.f : 1.f), row.m_v3Expected);
	}
	// The same point reached from the end of the first segment.
	oCVec3 const before = request.PredictPosition(3.9999f, 1.f, 4.f, 0.f, 0);
	oExpectNear(before, corner + (d - e) * k, 1e-3f);
}

TEST(DetourPathFollow, RadiusIsCutToHalfAShortNeighbour)
{
	// A 1 m second segment: on the first, the leaving corner uses 0.5, not 2.
	oCDetourRequest request;
	oSetPath(request, {oCVec3(0.f), oCVec3(4.f, 0.f, 0.f), oCVec3(4.f, 0.f, 1.f), oCVec3(8.f, 0.f, 1.f)});
	oCDetourPathFollow follow;
	follow.Initialize(request);
	follow.Move(3.4f);
	// 0.6 m before the corner, beyond 0.5: no offset.
	oExpectNear(follow.ComputePosition(2.f), oCVec3(3.4f, 0.f, 0.f));
	follow.Move(0.6f - 1e-5f);
	float const k = (1.f - std::cos(0.785398163f)) * 0.5f;
	oExpectNear(follow.ComputePosition(2.f), oCVec3(4.f, 0.f, 0.f) + (oCVec3(0.f, 0.f, 1.f) - oCVec3(1.f, 0.f, 0.f)) * k, 1e-3f);
}

TEST(DetourPathFollow, TangentAtCorners)
{
	struct
	{
		char const* m_szWhy;
		std::vector<oCVec3> m_aPoints;
		oCVec3 m_v3Expected;
	} const rows[] = {
		{"a square corner: the normalised mean", {oCVec3(0.f), oCVec3(4.f, 0.f, 0.f), oCVec3(4.f, 0.f, 4.f)},
			oCVec3(0.70710678f, 0.f, 0.70710678f)},
		{"a 180 degree turn: the mean vanishes, +X", {oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 4.f), oCVec3(0.f, 0.f, 0.f)}, oCVec3::UnitX},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCDetourRequest request;
		oSetPath(request, row.m_aPoints);
		oCDetourPathFollow follow;
		follow.Initialize(request);
		follow.Move(4.f);
		ASSERT_EQ(follow.GetSegmentIndex(), 0u) << "the cursor stops at the end of the first segment";
		oExpectNear(follow.ComputeTangent(1.f), row.m_v3Expected);
	}
}

TEST(DetourPathFollow, EqualPointsCauseNoJump)
{
	// Equal corners keep one and the last after it: a path of two equal points.
	oCDetourRequest request;
	oSetPath(request, {oCVec3(2.f, 1.f, 2.f), oCVec3(2.f, 1.f, 2.f)});
	ASSERT_EQ(request.GetPointCount(), 2u);
	oCDetourPathFollow follow;
	follow.Initialize(request);
	oExpectNear(follow.ComputePosition(0.5f), oCVec3(2.f, 1.f, 2.f));
	follow.Move(0.5f);
	EXPECT_TRUE(follow.IsAtEnd());
	oExpectNear(follow.ComputePosition(0.5f), oCVec3(2.f, 1.f, 2.f));
	// A zero-length segment inside a path: the cursor stops on it with the
	// leftover and the next move carries it on.
	oSetPath(request, {oCVec3(0.f), oCVec3(2.f, 0.f, 0.f), oCVec3(2.f, 0.f, 3.f)});
	float length = 2.f, position = 0.f;
	unsigned index = 0;
	request.ComputeMove(2.5f, length, position, index);
	EXPECT_EQ(index, 1u);
	EXPECT_FLOAT_EQ(position, 0.5f);
}

TEST(DetourPathFollow, ClearedOrShortenedPathIsAtItsEnd)
{
	oCDetourRequest request;
	oSetPath(request, {oCVec3(0.f), oCVec3(4.f, 0.f, 0.f), oCVec3(4.f, 0.f, 4.f), oCVec3(8.f, 0.f, 4.f)});
	oCDetourPathFollow follow;
	follow.Initialize(request);
	follow.Move(9.f);
	EXPECT_EQ(follow.GetSegmentIndex(), 2u);
	// Re-planned shorter under the follower: its index lies past the path.
	oSetPath(request, {oCVec3(0.f), oCVec3(1.f, 0.f, 0.f)});
	EXPECT_TRUE(follow.IsAtEnd());
	oExpectNear(follow.ComputePosition(1.f), oCVec3(1.f, 0.f, 0.f));
	follow.Move(1.f);
	EXPECT_EQ(follow.GetSegmentIndex(), 0u) << "moved back onto the path's last segment";
	// Cleared: no point to read, nowhere to go.
	request.ClearFoundPath();
	EXPECT_FALSE(follow.HasFoundPath());
	EXPECT_TRUE(follow.IsAtEnd());
	follow.Move(1.f);
	oExpectNear(follow.ComputePosition(1.f), oCVec3(0.f));
	EXPECT_FALSE(follow.IsCurrentSegmentAnOffmeshLink());
}
