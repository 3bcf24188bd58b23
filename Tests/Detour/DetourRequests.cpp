/*
 * Runs path searches, surface walks, profile storage and path following against a real navigation
 * tile built in process. The fixture registers a mesh with a world, builds and inserts one tile,
 * then binds a request to that mesh. Tests reuse the request from one search to the next, so a
 * result must not depend on what an earlier search left in it. Two tests need no fixture and work
 * on a bare mesh or profile.
 */
#include <gtest/gtest.h>
#include <recastnavigation/DetourNode.h>

#include <cmath>
#include <string>

#include "DetourTestSupport.h"
#include "Kernel/Containers/oAlloc.h"
#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/Requests/oDetourPathFollow.h"
#include "Detour/Requests/oDetourRequest.h"
#include "Detour/oDetourWorld.h"
#include "Support/TestSerialization.h"

namespace
{
	// One 19.2 m tile: a 12 x 12 m ground whose square (4..8, 4..8) carries
	// flag 2 only, and a 6 x 6 m island at (13..19, 13..19) out of reach
	// (big enough to outlive the smallest-region filter).
	class DetourRequests : public ::testing::Test
	{
	public:
		// The grid must exist before a tile is built for it, and the tile is in the mesh before
		// the request is bound. If an ASSERT fails here, gtest skips the test body but still runs
		// TearDown, on a setup that is only partly done.
		void SetUp() override
		{
			m_pGround = oTestPlane(12.f);
			m_pIsland = oTestPlane(6.f);
			m_m4Island.SetTranslation(oCVec3(13.f, 0.f, 13.f));
			// 64 cells a side make the 19.2 m tile, so a cell is 0.3 m, and bounds of 19 m fit in
			// the single tile (0, 0).
			m_oMesh.GrabConfig().SetTileSize(64);
			m_oMesh.SetLocalBounds(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(19.f, 1.f, 19.f)});
			ASSERT_TRUE(m_oMesh.BuildGrid());
			m_oMesh.SetEnabled(true);
			m_oWorld.RegisterNavMesh(m_oMesh);
			oCParamOutDetourTriangleBuilder out;
			out.AddMesh(*m_pGround, oCDetourFlagSet::c_uAllFlags, false);
			out.AddMesh(*m_pIsland, m_m4Island, oCDetourFlagSet::c_uAllFlags, false, true);
			out.AddMarkArea(oCBox3{oCVec3(4.f, -1.f, 4.f), oCVec3(8.f, 1.f, 8.f)}, 2, oCDetourFlagSet::c_uAllFlags | 0x40);
			m_oTile.SetIndex(oCInt2(0, 0));
			m_oTile.LinkTile(m_oMesh);
			m_oTile.BuildTile(m_oMesh, oCDetourNavMeshBuildInfo{&out});
			ASSERT_TRUE(m_oTile.InsertInNavMesh(m_oMesh));
			m_oRequest.Initialize(m_oMesh);
		}
		// Undoes the setup from the request down to the world. The steps are conditional because
		// MeshLeavesTheWorld takes tile and mesh out itself, and a SetUp cut short may never have
		// put them in.
		void TearDown() override
		{
			m_oRequest.TerminateIfAvailable();
			if (m_oTile.IsInserted())
				m_oTile.RemoveFromNavMesh(m_oMesh);
			if (m_oTile.GetMesh())
				m_oTile.UnlinkTile(m_oMesh);
			if (m_oMesh.GetWorld())
				m_oWorld.UnregisterNavMesh(m_oMesh);
		}

		std::unique_ptr<oSTriangleMesh> m_pGround, m_pIsland;
		oCMatrix4 m_m4Island;
		// Members are destroyed in reverse order, so the request goes first, then the tile, the
		// mesh and the world. Keep that order when adding one.
		oCDetourWorld m_oWorld;
		oCDetourNavMeshByTiles m_oMesh;
		oCDetourMeshTile m_oTile;
		oCDetourRequest m_oRequest;
		oCDetourRequestProfile m_oProfile;
	};
} // namespace

TEST_F(DetourRequests, FindPath)
{
	unsigned islandRef = 0;
	// The box spans 16..17 in x and z, wholly inside the island, so the polygon found cannot
	// belong to the ground.
	ASSERT_TRUE(m_oMesh.FindPolyRefFromPosition(oCVec3(16.5f, 0.f, 16.5f), oCVec3(0.5f, 1.f, 0.5f), islandRef, nullptr));
	ASSERT_NE(islandRef, 0u) << "the island is in the mesh: unreachable, not missing";
	// The extent is a half size around the end. At x = 12 an extent of 1 spans 11..13 and touches
	// the ground; at x = 14 it spans 13..15 with z in 1..3, clear of the ground and of the island,
	// which starts at z = 13. The excluded row shrinks it to 5.8..6.2, inside the marked square
	// 4..8, so no neighbouring polygon can answer for it.
	struct
	{
		char const* m_pReason;
		oCVec3 m_v3Start, m_v3End;
		oCVec3 m_v3EndExtent;
		unsigned short m_uExclude;
		bool m_bFound;
		unsigned m_uState;
		unsigned m_uPoints; // 0: any of at least 2
	} const rows[] = {
		{"the same spot: two equal points, length 0", {2.f, 0.f, 2.f}, {2.f, 0.f, 2.f}, {1.f, 1.f, 1.f}, 0, true, oSDetourRequestState::PathFound, 2},
		{"a reachable end on the mesh is met exactly", {2.f, 0.f, 2.f}, {10.f, 0.f, 2.f}, {1.f, 1.f, 1.f}, 0, true, oSDetourRequestState::PathFound, 0},
		// This Detour keeps the height of an end that lies over its polygon.
		{"an end 0.5 m above the mesh is met as given", {2.f, 0.f, 2.f}, {10.f, 0.5f, 10.f}, {1.f, 1.f, 1.f}, 0, true,
			oSDetourRequestState::PathFound, 0},
		{"an end beside the mesh within the extent ends on the mesh, near the end", {2.f, 0.f, 2.f}, {12.f, 0.f, 2.f}, {1.f, 1.f, 1.f}, 0,
			true, oSDetourRequestState::PathFoundNearEnd, 0},
		{"an end on excluded polygons finds no end polygon", {2.f, 0.f, 2.f}, {6.f, 0.f, 6.f}, {0.2f, 1.f, 0.2f}, 2, false,
			oSDetourRequestState::PathNotFound, 0},
		{"an island cannot be reached", {2.f, 0.f, 2.f}, {16.5f, 0.f, 16.5f}, {1.f, 1.f, 1.f}, 0, false, oSDetourRequestState::PathNotFound, 0},
		{"an end off the mesh beyond the extent", {2.f, 0.f, 2.f}, {14.f, 0.f, 2.f}, {1.f, 1.f, 1.f}, 0, false,
			oSDetourRequestState::PathNotFound, 0},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_pReason);
		// A new profile for each row keeps one row's excluded flags out of the next, while the
		// request carries over.
		oCDetourRequestProfile profile;
		profile.SetEndPolyExtent(row.m_v3EndExtent);
		profile.GrabFilter().setExcludeFlags(row.m_uExclude);
		bool const found = m_oRequest.FindPath(row.m_v3Start, row.m_v3End, profile, false, false);
		EXPECT_EQ(found, row.m_bFound);
		EXPECT_EQ(m_oRequest.GetState(), row.m_uState);
		if (!row.m_bFound)
		{
			EXPECT_EQ(m_oRequest.GetPointCount(), 0u);
			EXPECT_EQ(m_oRequest.GetPathLength(), 0.f);
			continue;
		}
		ASSERT_GE(m_oRequest.GetPointCount(), 2u);
		if (row.m_uPoints)
		{
			EXPECT_EQ(m_oRequest.GetPointCount(), row.m_uPoints);
		}
		oCVec3 const& last = m_oRequest.GetPoint(m_oRequest.GetPointCount() - 1);
		// PathFound promises the end exactly as given. PathFoundNearEnd promises only a point on
		// the mesh: asked for x = 12, the path stops short of it.
		if (row.m_uState == oSDetourRequestState::PathFound)
			EXPECT_EQ(last, row.m_v3End);
		else
			EXPECT_LT(last.m_fX, 11.9f); // on the eroded edge of the ground
		EXPECT_FALSE(m_oRequest.GetCorridor().IsEmpty());
		if (row.m_uPoints == 2)
		{
			EXPECT_EQ(m_oRequest.GetPathLength(), 0.f);
		}
	}
}

TEST_F(DetourRequests, HeightResampling)
{
	// A straight 10 m path: the start, a sample every 2 m, the end (the last
	// two equal).
	ASSERT_TRUE(m_oRequest.FindPath(oCVec3(1.f, 0.f, 1.f), oCVec3(11.f, 0.f, 1.f), m_oProfile, true, false));
	// One start, five samples (3, 5, 7, 9, 11) and one end make 7: the end is added even when a
	// sample already lies there.
	ASSERT_EQ(m_oRequest.GetPointCount(), 7u);
	float const xs[7] = {1.f, 3.f, 5.f, 7.f, 9.f, 11.f, 11.f};
	for (unsigned i = 0; i < 7; ++i)
	{
		EXPECT_NEAR(m_oRequest.GetPoint(i).m_fX, xs[i], 5e-3f) << i;
		EXPECT_NEAR(m_oRequest.GetPoint(i).m_fY, 0.f, 0.3f) << i;
	}
	// The samples lie on the detail surface, a few centimetres off 0.
	EXPECT_NEAR(m_oRequest.GetPathLength(), 10.f, 0.5f);
}

TEST_F(DetourRequests, HeightResamplingStopsAtTheBuffer)
{
	// A 590 m zig-zag over the ground would take 295 samples: it stops at 250
	// points, the last one kept.
	float corners[60 * 3];
	uint8_t flags[60] = {};
	for (int i = 0; i < 60; ++i)
	{
		corners[i * 3] = i % 2 ? 11.f : 1.f;
		corners[i * 3 + 1] = 0.f;
		corners[i * 3 + 2] = 1.f;
	}
	m_oRequest._KeepCorners(corners, flags, 60);
	ASSERT_EQ(m_oRequest.GetPointCount(), 60u);
	m_oRequest.ComputePathWithPolyHeight();
	EXPECT_EQ(m_oRequest.GetPointCount(), oCDetourRequest::c_uMaxPoints);
	// Tells the kept end from an ordinary sample. Point 249 would lie 498 m along, 8 m into a
	// segment running from x = 11 back to 1, so at x = 3; the last corner, number 59, is odd and
	// sits at x = 11.
	EXPECT_EQ(m_oRequest.GetPoint(oCDetourRequest::c_uMaxPoints - 1), oCVec3(11.f, 0.f, 1.f));
}

// Calls the corner filter alone, with corners made by hand. The final corner goes in whatever its
// distance, so even a path of repeats has two points: in the third row the first is kept, the
// second dropped and the third appended.
TEST_F(DetourRequests, CornersCollapse)
{
	struct
	{
		char const* m_pReason;
		// Three x, y, z triples. The tiny offsets start from x = 0 because a float near 1 cannot
		// hold a difference of 5e-8.
		float m_afCorners[9];
		unsigned m_uCount;
		unsigned m_uKept;
	} const rows[] = {
		{"a corner within 1e-7 of the last kept one is dropped", {0.f, 0.f, 0.f, 5e-8f, 0.f, 0.f, 1.f, 0.f, 0.f}, 3, 2},
		{"a corner 1e-6 away is kept", {0.f, 0.f, 0.f, 1e-6f, 0.f, 0.f, 1.f, 0.f, 0.f}, 3, 3},
		{"all repeats: the last corner is appended anyway", {2.f, 0.f, 2.f, 2.f, 0.f, 2.f, 2.f, 0.f, 2.f}, 3, 2},
	};
	uint8_t const flags[3] = {1, 0, 2};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_pReason);
		m_oRequest._KeepCorners(row.m_afCorners, flags, row.m_uCount);
		EXPECT_EQ(m_oRequest.GetPointCount(), row.m_uKept);
		// The first flag goes in as 1 and reads back as 0, while the last point keeps its 2 even
		// when the corner before it was dropped.
		EXPECT_EQ(m_oRequest.GetSegmentFlags(0), 0);
		EXPECT_EQ(m_oRequest.GetSegmentFlags(m_oRequest.GetPointCount() - 1), 2);
	}
}

// Searched again every step by the entities that follow a target: once the
// corridor has grown, a search allocates nothing, found or not.
TEST_F(DetourRequests, SearchingAgainAllocatesNothing)
{
	ASSERT_TRUE(m_oRequest.FindPath(oCVec3(1.f, 0.f, 1.f), oCVec3(11.f, 0.f, 11.f), m_oProfile, false, false));
	unsigned const corridor = m_oRequest.GetCorridor().GetLength();
	uint64_t const before = oCBasicAllocator::GetTotalAlloc();
	for (int i = 0; i < 3; ++i)
	{
		// A success, a failure and a shorter path in turn: the corridor must neither grow again
		// nor give up its memory when a search needs less.
		ASSERT_TRUE(m_oRequest.FindPath(oCVec3(1.f, 0.f, 1.f), oCVec3(11.f, 0.f, 11.f), m_oProfile, false, false));
		EXPECT_FALSE(m_oRequest.FindPath(oCVec3(1.f, 0.f, 1.f), oCVec3(16.f, 0.f, 16.f), m_oProfile, false, false)) << "the island";
		ASSERT_TRUE(m_oRequest.FindPath(oCVec3(2.f, 0.f, 2.f), oCVec3(3.f, 0.f, 2.f), m_oProfile, false, false)) << "a shorter corridor";
	}
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc(), before);
	ASSERT_TRUE(m_oRequest.FindPath(oCVec3(1.f, 0.f, 1.f), oCVec3(11.f, 0.f, 11.f), m_oProfile, false, false));
	EXPECT_EQ(m_oRequest.GetCorridor().GetLength(), corridor) << "the same corridor";
}

// A walk over the surface stops at the edges in its way and never crosses
// the gap between the ground (x < 12) and the island (x > 13).
TEST_F(DetourRequests, MoveAlongSurfaceStopsBeforeTheEdgesInTheWay)
{
	// Half size of the box in which the start looks for its polygon: from x = 30 it covers 29..31,
	// past both surfaces.
	oCVec3 const extent(1.f, 1.f, 1.f);
	dtQueryFilter const filter;
	struct
	{
		char const* m_pReason;
		oCVec3 m_v3From, m_v3To;
		bool m_bMoves;
		float m_fMinX, m_fMaxX; // where the end may lie
	} const rows[] = {
		{"a free way ends where asked, on the surface", {2.f, 0.f, 2.f}, {10.f, 0.5f, 2.f}, true, 9.99f, 10.01f},
		{"from the ground over the gap: short of the ground's edge", {10.f, 0.f, 6.f}, {15.f, 0.f, 6.f}, true, 10.f, 12.f},
		{"from the island back over the gap: it stays on the island", {16.f, 0.f, 16.f}, {10.f, 0.f, 16.f}, true, 13.f, 16.f},
		{"a start beyond the search box finds no polygon", {30.f, 0.f, 6.f}, {10.f, 0.f, 6.f}, false, 0.f, 0.f},
		{"a NaN end is refused", {2.f, 0.f, 2.f}, {std::nanf(""), 0.f, 2.f}, false, 0.f, 0.f},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_pReason);
		oCVec3 out(-7.f, -7.f, -7.f);
		EXPECT_EQ(m_oMesh.MoveAlongSurface(row.m_v3From, row.m_v3To, extent, filter, out), row.m_bMoves);
		if (!row.m_bMoves)
		{
			EXPECT_EQ(out.m_fX, -7.f) << "untouched";
			continue;
		}
		EXPECT_GE(out.m_fX, row.m_fMinX);
		EXPECT_LE(out.m_fX, row.m_fMaxX);
		EXPECT_NEAR(out.m_fY, 0.f, 0.25f) << "on the surface (a cell above the ground), not at the height asked";
		// A search from the start to the result shows that both lie on connected surface, which
		// the range in x alone does not.
		EXPECT_TRUE(m_oRequest.FindPath(row.m_v3From, out, m_oProfile, false, false)) << "reached from the start";
	}
	uint64_t const before = oCBasicAllocator::GetTotalAlloc();
	oCVec3 out;
	for (int i = 0; i < 3; ++i)
		ASSERT_TRUE(m_oMesh.MoveAlongSurface(oCVec3(10.f, 0.f, 6.f), oCVec3(15.f, 0.f, 6.f), extent, filter, out));
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc(), before) << "nothing allocated";
}

// Requests bound to a mesh must let go when it leaves its world, whether the world made them or
// not. One here holds a found path, the other has never searched.
TEST_F(DetourRequests, MeshLeavesTheWorld)
{
	ASSERT_TRUE(m_oRequest.FindPath(oCVec3(2.f, 0.f, 2.f), oCVec3(10.f, 0.f, 2.f), m_oProfile, false, false));
	oCDetourRequest* created = m_oWorld.CreateRequest();
	EXPECT_EQ(created->GetOwnerWorld(), &m_oWorld);
	created->Initialize(m_oMesh);
	m_oTile.RemoveFromNavMesh(m_oMesh);
	m_oTile.UnlinkTile(m_oMesh);
	m_oWorld.UnregisterNavMesh(m_oMesh);
	for (oCDetourRequest* request : {&m_oRequest, created})
	{
		EXPECT_EQ(request->GetState(), oSDetourRequestState::NotAvailable);
		EXPECT_EQ(request->GetNavMesh(), nullptr);
		EXPECT_EQ(request->GetPointCount(), 0u);
		request->TerminateIfAvailable(); // nothing: no mesh to leave
		EXPECT_EQ(request->GetState(), oSDetourRequestState::NotAvailable);
	}
	EXPECT_TRUE(m_oMesh.GetRequests().IsEmpty());
	m_oWorld.DestroyRequest(created);
}

// A request can be bound to a mesh that cannot search yet. It then answers PathNotFound with no
// points, which is not the NotAvailable of a request without a mesh.
TEST(DetourRequest, MeshThatCannotSearchRefuses)
{
	// No Detour mesh was ever made: no query, so the request says no.
	oCDetourNavMeshByTiles mesh;
	ASSERT_FALSE(mesh.IsQueryReady());
	oCDetourRequest request;
	request.Initialize(mesh);
	EXPECT_FALSE(request.FindPath(oCVec3(0.f), oCVec3(1.f), oCDetourRequestProfile(), false, true));
	EXPECT_EQ(request.GetState(), oSDetourRequestState::PathNotFound);
	EXPECT_EQ(request.GetPointCount(), 0u);
	request.Terminate();
	// The full pool Detour accepts is there once a mesh exists.
	mesh.GrabConfig().SetTileSize(64);
	mesh.SetLocalBounds(oCBox3{oCVec3(0.f), oCVec3(10.f, 1.f, 10.f)});
	ASSERT_TRUE(mesh.BuildGrid());
	EXPECT_TRUE(mesh.IsQueryReady());
	// Detour numbers its nodes with 16 bits and reserves 65535 as the null index, so its query
	// refuses a larger pool.
	EXPECT_EQ(mesh.GrabQuery().getNodePool()->getMaxNodes(), 65535);
}

TEST(DetourRequest, ProfileRoundTrips)
{
	oCDetourRequestProfile profile;
	profile.SetStartPolyExtent(oCVec3(0.5f, 2.f, 0.25f));
	profile.Ui_SetExtendMaxEndPoint(oCVec3(3.f, 4.f, 5.f));
	profile.Ui_SetExtendMaxStartPoint(oCVec3(-1.f, 4.f, 5.f)); // refused: negative
	profile.GrabFilter().setIncludeFlags(0x15);
	profile.GrabFilter().setExcludeFlags(0x22);
	// A different cost for each area exposes a swapped or shifted entry: area 10 gets 6 and area
	// 63 gets 32.5, against a default of 1.
	for (unsigned area = 0; area < 64; ++area)
		profile.SetCostArea(area, 1.f + float(area) * 0.5f);
	profile.SetCostArea(64, 99.f); // out of range: ignored
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const stored = oTestSaveObject(profile, binary);
		oCDetourRequestProfile loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, stored, binary));
		EXPECT_EQ(loaded.GetStartPolyExtent(), oCVec3(0.5f, 2.f, 0.25f));
		EXPECT_EQ(loaded.GetEndPolyExtent(), oCVec3(3.f, 4.f, 5.f));
		EXPECT_EQ(loaded.GetFilter().getIncludeFlags(), 0x15);
		EXPECT_EQ(loaded.GetFilter().getExcludeFlags(), 0x22);
		for (int area = 0; area < 64; ++area)
			EXPECT_EQ(loaded.GetFilter().getAreaCost(area), 1.f + float(area) * 0.5f) << area;
		// Cut short: refused, the profile keeps its values.
		oCDetourRequestProfile cut;
		// Area 63 must still read its default 1, not the stored 32.5, after the failed load.
		EXPECT_FALSE(oTestLoadObject(cut, stored.substr(0, stored.size() * 2 / 3), binary));
		EXPECT_EQ(cut.GetFilter().getAreaCost(63), 1.f);
	}
	oCDetourRequestProfile copy(profile);
	EXPECT_EQ(copy.GetFilter().getAreaCost(10), 6.f);
	EXPECT_EQ(copy.GetEndPolyExtent(), oCVec3(3.f, 4.f, 5.f));
}

TEST_F(DetourRequests, FollowingAResampledPathDoesNotJump)
{
	// The resampled 10 m path ends on two points 11 m along x, one on the
	// surface and the end as asked (an empty segment in x and z): the
	// follower crosses it without a jump and stops at the end.
	ASSERT_TRUE(m_oRequest.FindPath(oCVec3(1.f, 0.f, 1.f), oCVec3(11.f, 0.f, 1.f), m_oProfile, true, false));
	unsigned const n = m_oRequest.GetPointCount();
	ASSERT_GE(n, 3u);
	EXPECT_EQ(m_oRequest.GetPoint(n - 1).m_fX, m_oRequest.GetPoint(n - 2).m_fX);
	oCDetourPathFollow follow;
	follow.Initialize(m_oRequest);
	oCVec3 previous = follow.ComputePosition(0.5f);
	// 120 steps of 0.1 m allow 12 m for a path of about 10 m, so a follower stuck on the empty
	// segment fails the IsAtEnd check instead of looping for ever.
	for (int i = 0; i < 120 && !follow.IsAtEnd(); ++i)
	{
		follow.Move(0.1f);
		oCVec3 const p = follow.ComputePosition(0.5f);
		EXPECT_LT((p - previous).GetNorm(), 0.15f) << "step " << i;
		previous = p;
	}
	EXPECT_TRUE(follow.IsAtEnd());
	EXPECT_NEAR((previous - m_oRequest.GetPoint(n - 1)).GetNorm(), 0.f, 1e-3f);
}
