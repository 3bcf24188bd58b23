// The heroes' teleports and navigation-mesh safety on the sandbox level
// (HeroSandbox.h) over a navigation mesh built at test time (HeroNavMesh.h):
// each hero's path-finding profile picks it, the on-mesh tests read its
// area flags, the partner's place is searched around the other hero, and
// the teleports bring a hero back near its partner, at the camera's bounds
// when it is off screen. Brannic is player one; Gorvald the computer-driven
// partner, or player two in co-op.
#include "Heroes/HeroNavMesh.h"
#include "Heroes/HeroSandbox.h"
#include "Character/CharacterWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Basis/oCamera.h"
#include "GameEntity/oEntity.h"
#include "Tarn/Heroes/Controller/oK7HeroNavSearch.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCTpHero;

	// Height is left out, so a hero set slightly above or below its partner by the floor still
	// measures as 3.5 away. A position that is not a number gives a distance that is not a number,
	// for which every `<` or `>` check is false.
	float FlatDistance(oCVec3 const& a, oCVec3 const& b)
	{
		return std::sqrt((a.m_fX - b.m_fX) * (a.m_fX - b.m_fX) + (a.m_fZ - b.m_fZ) * (a.m_fZ - b.m_fZ));
	}
	// One bad component is enough: x is not a number while y and z are plain zeros, so a test that
	// looked at height or z alone would let it through.
	oCVec3 const c_v3Nan(std::numeric_limits<float>::quiet_NaN(), 0.f, 0.f);
} // namespace

// Fixture shared by the teleport tests: a sandbox scene with the navigation mesh registered in its
// Detour world, and a camera the tests aim by hand. Camera() stores the point looked at and Play()
// reuses it, so a test that moves the view calls Camera() before it plays frames or asks
// Visible().
class K7HeroTeleports : public K7HeroSandbox
{
protected:
	void SetUp() override
	{
		K7HeroSandbox::SetUp();
		// A fatal assertion in the base SetUp returns from that function alone. Without this check
		// the lines below would go on with a scene that may not be set up.
		if (HasFatalFailure())
			return;
		ASSERT_TRUE(m_oNavMesh.Build());
		// The context is dereferenced on the next line, so a null one has to end SetUp here.
		ASSERT_NE(m_oScene.GetDetourContext(), nullptr);
		m_oNavMesh.Register(m_oScene.GetDetourContext()->GrabWorld());
		// Looking north from the south over Brannic at the origin.
		Camera(oCVec3(0.f, 0.f, 0.f));
	}
	void TearDown() override
	{
		// Reverse order of SetUp: the mesh leaves the scene's world before the base fixture takes
		// its own state down. This also runs after a test that has unregistered the mesh itself,
		// and after a SetUp that stopped before Register, so Unregister must accept being called
		// with nothing registered.
		m_oNavMesh.Unregister();
		K7HeroSandbox::TearDown();
	}
	// The game camera 12 up and 14 south of the point, looking at it.
	void Camera(oCVec3 const& at)
	{
		// Kept for Play(), which has to aim the camera again around each frame.
		m_v3Look = at;
		oCCamera& camera = m_oGame.GrabGameCamera();
		// For a point at (0, 0, 6) the camera stands at (0, 12, -8), so the south side of a
		// partner is the camera's side in the tests below.
		camera.SetPosition(at + oCVec3(0.f, 12.f, -14.f));
		camera.SetTarget(at);
	}
	// One frame with that camera (the scene's camera context, without a
	// camera object, writes its own at the frame's end).
	void Play()
	{
		// Set before the step so that the frame's own visibility checks see the test's view, and
		// again after it so that Visible() between two frames does too.
		Camera(m_v3Look);
		Step();
		Camera(m_v3Look);
	}
	// The frustum is rebuilt from the game camera at each call, so the answer follows the latest
	// Camera(). A positive margin widens the view: a point up to about that far outside the edge
	// still counts as visible.
	bool Visible(oCVec3 const& p, float margin)
	{
		oCFrustum frustum;
		oK7PhysicsUtils::ComputeGameCameraFrustum(m_oGame, frustum);
		return oK7PhysicsUtils::CheckPositionVisibleInCameraFrustum(p, margin, frustum);
	}
	// The hero keeps its orientation, so a later change of facing comes from the teleport under
	// test and not from the placement.
	void Place(oSHero const& hero, oCVec3 const& at) { hero.m_pEntity->Teleport(at, hero.m_pEntity->GetOrientation()); }
	oCTpHero& Partner() { return *m_oGorvald.m_pController; }
	oCVec3 Pos(oSHero const& hero) const { return hero.m_pEntity->GetPosition(); }

	oCHeroNavMesh m_oNavMesh;
	oCVec3 m_v3Look;
};

TEST_F(K7HeroTeleports, EachHeroPathRequestTakesTheMesh)
{
	EXPECT_TRUE(m_oBrannic.m_pController->GrabPathRequest().IsAvailable());
	EXPECT_TRUE(Partner().GrabPathRequest().IsAvailable());
	// Taken out in the middle of the test to show that the request follows the registration; the
	// on-mesh test must then answer false instead of reading a mesh that is gone.
	m_oNavMesh.Unregister();
	EXPECT_FALSE(Partner().GrabPathRequest().IsAvailable()) << "the mesh gone, the request leaves it";
	EXPECT_FALSE(Partner().IsPositionOnValidNavMesh(oCVec3(0.f, 0.f, 5.f)));
}

// The two answers part on the 0x01 and 0x20 rows: a polygon at the point is enough for the plain
// test, while the respawn test also refuses those flags. The 0x08 row passes both, because that
// flag is read by the automatic teleports instead.
TEST_F(K7HeroTeleports, OnMeshTestsReadTheAreaFlags)
{
	struct oSRow
	{
		oCVec3 m_v3At;
		bool m_bValid;
		bool m_bRespawn;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(-4.f, 0.f, 6.f), true, true, "main ground"},
		{oCVec3(-14.f, 0.f, -8.f), true, true, "0x08 stops auto-teleports, not respawns"},
		{oCVec3(-4.f, 0.f, -8.f), true, false, "0x01 \"No respawn\""},
		{oCVec3(4.f, 0.f, -8.f), true, false, "0x20 \"Forbidden for everybody\""},
		{oCVec3(11.f, 0.f, -17.f), true, true, "the island is mesh too"},
		{oCVec3(11.f, 0.f, -10.f), false, false, "no polygon under the point"},
		{oCVec3(-4.f, 0.f, 6.f) + oCVec3(0.f, 30.f, 0.f), false, false, "far above the floor"},
		{c_v3Nan, false, false, "not a number"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		EXPECT_EQ(Partner().IsPositionOnValidNavMesh(row.m_v3At), row.m_bValid);
		EXPECT_EQ(Partner().IsPositionOnValidNavMeshForRespawn(row.m_v3At), row.m_bRespawn);
	}
}

// Candidates lie on a ring of 3.5 around the partner, tried from the hero's side outwards in steps
// of 20 degrees. For the hero at (0, 0, 1) the third angle gives x = -3.5 * 0.643 = -2.25 and z =
// 6 - 3.5 * 0.766 = 3.32.
TEST_F(K7HeroTeleports, StillPartnerFirstReachableCandidateFromTheHerosSide)
{
	oCVec3 const p(0.f, 0.f, 6.f);
	Place(m_oBrannic, p);
	Camera(p); // from the south, looking north along +Z
	struct oSRow
	{
		oCVec3 m_v3Hero;
		oCVec3 m_v3Target;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(-6.f, 0.f, 6.f), oCVec3(-3.5f, 0.f, 6.f), "west of the partner: the spot 3.5 west, clear of the camera line"},
		{oCVec3(0.f, 0.f, 1.f), oCVec3(-3.5f * 0.6427876f, 0.f, 6.f - 3.5f * 0.7660444f),
			"between camera and partner: 0 and 20 degrees block the view, 40 degrees on the + side first"},
		{oCVec3(0.f, 0.f, 12.f), oCVec3(0.f, 0.f, 9.5f), "beyond the partner: no camera test"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		Place(m_oGorvald, row.m_v3Hero);
		oCVec3 target;
		ASSERT_TRUE(Partner()._ComputePositionAroundPartnerIfNecessary(target, true));
		// Neighbouring spots on the ring are about 1.2 units apart, so a tolerance of 0.05 still
		// tells which candidate was taken.
		EXPECT_NEAR(target.m_fX, row.m_v3Target.m_fX, 0.05f);
		EXPECT_NEAR(target.m_fZ, row.m_v3Target.m_fZ, 0.05f);
	}
	oCVec3 target;
	// The rows above stand 5 or 6 units from the partner; this one is 2 away, inside the ring, and
	// gets no target.
	Place(m_oGorvald, oCVec3(-2.f, 0.f, 6.f));
	EXPECT_FALSE(Partner()._ComputePositionAroundPartnerIfNecessary(target, false)) << "within 3.5 of a still partner: nothing to do";
}

// The ring search alone, on the bare mesh: the camera 14 south of the
// partner looking north. A candidate on the camera's side within the clear
// radius of its line is passed over; beside the line or beyond the partner
// it is kept; when every reachable one is refused the reachable end
// farthest from the camera is taken.
TEST_F(K7HeroTeleports, RingSearchKeepsTheCameraLineClearAndFallsBackFarthestFromTheCamera)
{
	// The extents bound how far from a requested point its start and end polygons may be looked
	// for along each axis.
	oCDetourRequestProfile profile;
	profile.SetStartPolyExtent(oCVec3(12.5f, 12.5f, 12.5f));
	profile.SetEndPolyExtent(oCVec3(12.5f, 12.5f, 12.5f));
	oCVec3 const p(0.f, 0.f, 6.f), island(11.f, 0.f, -17.f);
	oCVec3 const still(0.f, 0.f, 0.f), north(0.f, 0.f, 1.f);
	// Sines and cosines of 40 and 80 degrees, used to write the expected ring spots as offsets
	// from the partner.
	float const s40 = 0.6427876f, c40 = 0.7660444f, s80 = 0.9848078f, c80 = 0.1736482f;
	struct oSRow
	{
		oCVec3 m_v3Partner, m_v3From, m_v3Motion;
		// The first is the ring's radius, the second the distance a candidate on the camera's side
		// must keep from the camera's line. With 4 against a ring of 3.5 no spot on that side can
		// pass, so the search goes on from 0 to 100 degrees, where the spot is 3.45 aside and 0.61
		// beyond the partner: (-3.45, 0, 6.61).
		float m_fRadius, m_fClear;
		bool m_bFound;
		oCVec3 m_v3Target;
		char const* m_szWhy;
	} const rows[] = {
		{p, oCVec3(0.f, 0.f, 1.f), still, 3.5f, 2.f, true, p + oCVec3(-3.5f * s40, 0.f, -3.5f * c40),
			"between camera and partner: 0 and 20 degrees lie within 2 of the line, 40 degrees (2.25 off it) is kept"},
		{p, oCVec3(-6.f, 0.f, 6.f), still, 3.5f, 2.f, true, p + oCVec3(-3.5f, 0.f, 0.f), "beside the line: the hero's own side kept"},
		{p, oCVec3(0.f, 0.f, 12.f), still, 3.5f, 2.f, true, p + oCVec3(0.f, 0.f, 3.5f), "beyond the partner: the line does not matter"},
		{p, oCVec3(0.f, 0.f, 1.f), still, 3.5f, 4.f, true, p + oCVec3(-3.5f * s80, 0.f, 3.5f * c80),
			"a clear radius of 4: every spot on the camera's side is refused, the first beyond it kept"},
		{island, island + oCVec3(0.f, 0.f, 0.5f), north, 1.f, 2.f, true, island + oCVec3(0.f, 0.f, 1.f),
			"on the island walking away from the camera: ahead of him or in the line, the fallback farthest from the camera"},
		{island, island + oCVec3(0.f, 0.f, 0.5f), north, 3.5f, 2.f, false, still, "no candidate on the island's mesh: nothing found"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSK7AroundPartner in;
		in.m_v3Partner = row.m_v3Partner;
		in.m_v3Motion = row.m_v3Motion;
		in.m_v3From = row.m_v3From;
		// Flat position, at height 0 and 14 south of the row's partner, so the camera's line runs
		// due north through him and a candidate's distance to it is simply its offset in x.
		in.m_v3CameraPos = oCVec3(row.m_v3Partner.m_fX, 0.f, row.m_v3Partner.m_fZ - 14.f);
		in.m_v3CameraFlatDir = north;
		in.m_fRadius = row.m_fRadius;
		in.m_fCameraLineClearRadius = row.m_fClear;
		in.m_pProfile = &profile;
		oCK7HeroNavSearch search(Partner().GrabPathRequest());
		oCVec3 target = still;
		// Fatal on a mismatch, since the target means nothing if the search did not answer as
		// expected. A row that expects no result skips the position checks for the same reason.
		ASSERT_EQ(search.SearchAroundPartner(in, target), row.m_bFound);
		if (!row.m_bFound)
			continue;
		EXPECT_NEAR(target.m_fX, row.m_v3Target.m_fX, 0.05f);
		EXPECT_NEAR(target.m_fZ, row.m_v3Target.m_fZ, 0.05f);
	}
}

TEST_F(K7HeroTeleports, TargetKeptWhileThePartnerWalksAwaySearchedWhenItComes)
{
	Place(m_oBrannic, oCVec3(0.f, 0.f, 12.f));
	// Twenty frames of stick let the averaged velocity build up; right after a placement it would
	// still describe a partner standing still.
	for (int i = 0; i < 20; ++i)
		Step({oSInputKey::Up});
	oCVec3 const walk = m_oBrannic.m_pController->GetAveragedVelocity();
	// The bound is squared: 0.25 means a speed above 0.5. The direction below divides by the
	// walk's flat length, so a partner at rest must stop the test here.
	ASSERT_GT(walk.GetSquareNorm(), 0.25f) << "Brannic walks";
	oCVec3 const dir = oCVec3(walk.m_fX, 0.f, walk.m_fZ) * (1.f / std::sqrt(walk.m_fX * walk.m_fX + walk.m_fZ * walk.m_fZ));
	oCVec3 const p = Pos(m_oBrannic);
	oCVec3 target;
	// The hero is put 3 behind the walk, then 3 ahead of it. The distance is the same in both, so
	// the different answers come from the partner's direction alone.
	Place(m_oGorvald, p - dir * 3.f);
	EXPECT_FALSE(Partner()._ComputePositionAroundPartnerIfNecessary(target, false)) << "within 3.5 of a partner walking away";
	Place(m_oGorvald, p + dir * 3.f);
	EXPECT_TRUE(Partner()._ComputePositionAroundPartnerIfNecessary(target, false)) << "the partner walks towards the hero";
	// A dot product of zero or less puts the target beside or behind the partner, across the plane
	// at right angles to his walk.
	EXPECT_LE(walk.Dot(target - p), 0.f) << "taken behind the partner's motion";
}

TEST_F(K7HeroTeleports, AutoTeleportOffPolygonRefusesEveryTeleportNearThePartner)
{
	struct oSRow
	{
		oCVec3 m_v3Partner;
		bool m_bTeleported;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(-14.f, 0.f, -8.f), false, "partner on 0x08: refused"},
		{oCVec3(-14.f, 0.f, 6.f), true, "partner on plain ground: placed 3.5 from it"},
		{oCVec3(11.f, 0.f, -17.f), false, "partner on the island: its spot is valid, no spot around it is reachable"},
		{c_v3Nan, false, "partner position not a number"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		Place(m_oBrannic, row.m_v3Partner);
		oCVec3 const from(4.f, 0.f, 15.f);
		// Put back at the same place for each row, so a teleport in one row cannot pass for
		// movement, or the lack of it, in the next.
		Place(m_oGorvald, from);
		Partner().ForceTeleportNearP1_IfAi();
		oCVec3 const at = Pos(m_oGorvald);
		if (row.m_bTeleported)
			EXPECT_NEAR(FlatDistance(at, row.m_v3Partner), 3.5f, 0.1f);
		else
			EXPECT_LT(FlatDistance(at, from), 1e-4f) << "the hero stays";
	}
	// The last row left Brannic at a position that is not a number, so he is put back on the
	// island. This check shows that the island row failed for want of a reachable spot around him,
	// not because his own spot was refused.
	Place(m_oBrannic, oCVec3(11.f, 0.f, -17.f));
	EXPECT_TRUE(Partner().IsPositionOnValidNavMesh(Pos(m_oBrannic))) << "the island's spot itself is valid";
}

TEST_F(K7HeroTeleports, OnScreenHeroIsPlacedAroundThePartnerNotAtTheBounds)
{
	oCVec3 const p(0.f, 0.f, 6.f);
	Place(m_oBrannic, p);
	Camera(p);
	// The offset from the partner is 4 in x and 3 in z, thus a distance of 5: ending at 3.5 shows
	// that the hero did move.
	Place(m_oGorvald, oCVec3(-4.f, 0.f, 9.f));
	ASSERT_TRUE(Visible(Pos(m_oGorvald), 0.f));
	EXPECT_TRUE(Partner()._TryToTeleportHeroToSafePositionNearPartner(false, true));
	EXPECT_NEAR(FlatDistance(Pos(m_oGorvald), p), 3.5f, 0.1f) << "around the partner";
	EXPECT_TRUE(Visible(Pos(m_oGorvald), 0.f));
}

TEST_F(K7HeroTeleports, OffScreenTeleportLandsThreeOutsideTheEdgeFacingThePartner)
{
	oCVec3 const p(0.f, 0.f, 6.f);
	Place(m_oBrannic, p);
	Camera(p);
	struct oSRow
	{
		oCVec3 m_v3Hero;
		bool m_bOnLine;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(-18.f, 0.f, 6.f), true, "far west: on the line from the partner"},
		{oCVec3(13.f, 0.f, -2.f), false, "south-east, under the camera"},
		{oCVec3(-19.f, 0.f, -3.f), false, "south-west, under the camera"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		Place(m_oGorvald, row.m_v3Hero);
		ASSERT_FALSE(Visible(row.m_v3Hero, 0.f));
		Partner().ForceTeleportOffScreenNearP1_IfAi();
		oCVec3 const at = Pos(m_oGorvald);
		EXPECT_GT(FlatDistance(at, row.m_v3Hero), 0.5f) << "teleported";
		EXPECT_FALSE(Visible(at, 0.f)) << "outside the view";
		oCVec3 const way = row.m_v3Hero - p;
		// Unit direction from the partner to where the hero stood. For the first row it is (-1, 0,
		// 0), and stepping back along it from the landing spot leads towards the partner.
		oCVec3 const u = oCVec3(way.m_fX, 0.f, way.m_fZ) * (1.f / FlatDistance(row.m_v3Hero, p));
		oCVec3 const off = at - p;
		// Length of the flat cross product, which is the distance from the landing spot to the
		// line through the partner along u. With u = (-1, 0, 0) and an offset of (-12, 0, 1) it is
		// 1.
		float const aside = std::fabs(off.m_fX * u.m_fZ - off.m_fZ * u.m_fX);
		if (row.m_bOnLine)
		{
			EXPECT_LT(aside, 0.05f) << "on the line from the partner";
			// The two checks bracket the distance to the edge: 3 units back the point is in view
			// within 0.05, while 2.8 back it is still outside.
			EXPECT_TRUE(Visible(at - u * 3.f, 0.05f)) << "3 back along it: the frustum's edge";
			EXPECT_FALSE(Visible(at - u * 2.8f, 0.f)) << "about 3 outside";
		}
		else
			EXPECT_LE(aside, 10.5f) << "at most 10 along the edge";
		oCVec3 const facing = m_oGorvald.m_pEntity->GetOrientation().ComputeAt();
		oCVec3 const toPartner = oCVec3(p.m_fX - at.m_fX, 0.f, p.m_fZ - at.m_fZ) * (1.f / FlatDistance(p, at));
		// 0.99 is the cosine of about 8 degrees. Both directions are compared as seen from the
		// landing spot, not from where the hero stood before.
		EXPECT_GT(facing.Dot(toPartner), 0.99f) << "facing the partner";
	}
}

TEST_F(K7HeroTeleports, PlayerTwoOffScreenFiveSecondsIsBroughtBackSmoothedAndWalksByItself)
{
	m_oScene.Set2PlayersMode(true);
	// The new mode is given two frames to reach the controllers; the assertions after them confirm
	// that Gorvald is now driven by the player machine before any timing starts.
	Step();
	Step();
	ASSERT_TRUE(Partner().m_bTwoPlayersMode);
	ASSERT_TRUE(Partner().m_bPlayerMachineActive);
	ASSERT_FALSE(Partner().m_bHasFirstPad);
	oCVec3 const p(0.f, 0.f, 6.f);
	Place(m_oBrannic, p);
	Camera(p);
	oCVec3 const far(-19.f, 0.f, 6.f);
	Place(m_oGorvald, far);
	ASSERT_FALSE(Visible(far, 3.f)) << "beyond the teleport margin";
	int frames = 0;
	// Ends on the frame that moves the hero by half a unit or more. The cap of 480 frames, 8
	// seconds, keeps a teleport that does not come from hanging the test.
	while (FlatDistance(Pos(m_oGorvald), far) < 0.5f && frames < 60 * 8)
	{
		Play();
		++frames;
	}
	EXPECT_NEAR(frames / 60.f, 5.f, 0.05f) << "the off-screen check's period";
	EXPECT_FALSE(Visible(Pos(m_oGorvald), 0.f)) << "just outside the view " << Pos(m_oGorvald).m_fX << " " << Pos(m_oGorvald).m_fY << " " << Pos(m_oGorvald).m_fZ;
	ASSERT_TRUE(Partner().IsMidpointSmoothing());
	ASSERT_TRUE(Partner().IsAutoPilotOn());
	// Read before another frame is played, while the smoothed position still has its starting
	// value. The hero himself has already landed, so a value near the old place shows that the
	// camera's midpoint does not jump with him.
	oCVec3 const before = Partner().GetHeroSmoothedPositionForArenaCameraMidpoint(false);
	EXPECT_LT(FlatDistance(before, far), 0.05f) << "the midpoint starts where the hero was";
	Play();
	oCVec3 const after = Partner().GetHeroSmoothedPositionForArenaCameraMidpoint(false);
	// One frame at 60 per second: 10 / 60 = 0.167 units.
	EXPECT_NEAR((after - before).GetNorm(), 10.f / 60.f, 1e-3f) << "10 units per second";
	// The auto pilot walks the hero towards its partner without a stick.
	float const start = FlatDistance(Pos(m_oGorvald), p);
	frames = 0;
	while (Partner().IsAutoPilotOn() && frames < 60 * 8)
	{
		Play();
		++frames;
	}
	EXPECT_LT(FlatDistance(Pos(m_oGorvald), p), start - 0.5f) << "walked towards the partner";
	EXPECT_LE(frames / 60.f, 7.f) << "7 s at most";
	// Below 6.9 seconds the auto pilot stopped because the hero had come into view. Nearer to 7 it
	// may have run out of time, and then being in view is not promised.
	if (frames / 60.f < 6.9f)
	{
		EXPECT_TRUE(Partner()._CheckPositionFullyVisibleInCameraFrustum(Pos(m_oGorvald), 1.f)) << "stopped 1 unit inside the view";
	}
}

TEST_F(K7HeroTeleports, PlayerTwoWithNoPlaceTriesAgainAQuarterSecondLater)
{
	m_oScene.Set2PlayersMode(true);
	Step();
	Step();
	oCVec3 const p(-14.f, 0.f, -8.f); // on "Auto-Teleport AI (and P2) OFF"
	Place(m_oBrannic, p);
	Camera(p);
	oCVec3 const far(12.f, 0.f, -2.f);
	Place(m_oGorvald, far);
	ASSERT_FALSE(Visible(far, 3.f));
	int frames = 0;
	// The timer counts down, so the first frame that leaves it higher than before is the one that
	// tried and set it again. Starting from 6, above the 5 second period, lets the loop begin.
	// Each pass stores the timer, plays a frame and compares, so the frame of the try is counted
	// too.
	for (float before = 6.f; Partner().GetPlayer2OffScreenTimer() <= before && frames < 60 * 8; ++frames)
	{
		before = Partner().GetPlayer2OffScreenTimer();
		Play();
	}
	EXPECT_NEAR(frames / 60.f, 5.f, 0.05f) << "the first try after the check's period";
	// Compared with the delay itself because no frame has run since the failed try set it.
	EXPECT_FLOAT_EQ(Partner().GetPlayer2OffScreenTimer(), oCTpHero::c_fTeleportRetryDelay) << "failed: not every frame";
	EXPECT_LT(FlatDistance(Pos(m_oGorvald), far), 0.1f) << "the hero stays";
	EXPECT_FALSE(Partner().IsAutoPilotOn());
	EXPECT_FALSE(Partner().IsMidpointSmoothing());
}

TEST_F(K7HeroTeleports, CombatZoneRetriesTwiceHalfASecondApart)
{
	// Solo play: the partner machine's hero acts; nothing blocks it here.
	EXPECT_FALSE(Partner().TryToTpInCombatZoneIfBlocked(true));
	EXPECT_TRUE(Partner().IsCombatZoneRetryOn());
	// Read after the explicit call above, so the loop below counts just the tries the controller
	// makes by itself during Step().
	unsigned const first = Partner().m_oCalls.Count("TryToTpInCombatZoneIfBlocked");
	std::vector<int> tries;
	// Two seconds: the two retries are due near frames 30 and 60, and the second that is left
	// would show a third one.
	for (int frame = 1; frame <= 120; ++frame)
	{
		unsigned const before = Partner().m_oCalls.Count("TryToTpInCombatZoneIfBlocked");
		Step();
		if (Partner().m_oCalls.Count("TryToTpInCombatZoneIfBlocked") > before)
			tries.push_back(frame);
	}
	// Fatal, since both entries are indexed next.
	ASSERT_EQ(tries.size(), 2u) << "two retries after the first attempt (" << first << ")";
	EXPECT_NEAR(tries[0] / 60.f, 0.5f, 0.03f);
	EXPECT_NEAR((tries[1] - tries[0]) / 60.f, 0.5f, 0.03f);
	EXPECT_FALSE(Partner().IsCombatZoneRetryOn()) << "then the system resets";
	Place(m_oBrannic, oCVec3(0.f, 0.f, 6.f));
	m_oScene.Set2PlayersMode(true);
	Step();
	Step();
	EXPECT_FALSE(m_oBrannic.m_pController->TryToTpInCombatZoneIfBlocked(true));
	EXPECT_TRUE(m_oBrannic.m_pController->IsCombatZoneRetryOn()) << "co-op: player one's hero acts too";
}

TEST_F(K7HeroTeleports, FailedAutomaticTeleportsAreSpreadAndStillLandOnceASpotExists)
{
	// Brannic on the island: his spot is valid, no spot around it reachable.
	oCVec3 const island(11.f, 0.f, -17.f);
	Place(m_oBrannic, island);
	Camera(island);
	oCVec3 const from(11.f, 0.f, 14.f);
	Place(m_oGorvald, from);
	ASSERT_TRUE(Visible(from, 0.f)) << "on screen: placed around the partner, never at the bounds";
	int frames = 0;
	// Until the countdown's end brings the first try (the timer then rises).
	for (float before = 16.f; Partner().GetAIPositionErrorTimer() <= before && frames < 60 * 20; ++frames)
	{
		before = Partner().GetAIPositionErrorTimer();
		Play();
	}
	// 15 seconds is 900 frames, give or take 3. A first try at another moment would shift the two
	// second window measured below.
	ASSERT_NEAR(frames / 60.f, 15.f, 0.05f);
	std::vector<unsigned> perFrame;
	unsigned const total = Partner().GrabNavSearch().GetTotalQueries();
	for (int i = 0; i < 120; ++i)
	{
		Play();
		// Read after each frame, so every entry holds the queries of one frame; the running total
		// is compared separately at the end.
		perFrame.push_back(Partner().GrabNavSearch().GetFrameQueries());
	}
	// The follow state searches its target every frame while far; the
	// frames that also tried the three teleports cost more.
	unsigned const follow = *std::min_element(perFrame.begin(), perFrame.end());
	unsigned const most = *std::max_element(perFrame.begin(), perFrame.end());
	// The lowest frame stands for the follow search alone. A frame counts as a teleport try when
	// it costs more than 15 queries above that.
	unsigned const busy = unsigned(std::count_if(perFrame.begin(), perFrame.end(), [follow](unsigned n) { return n > follow + 15u; }));
	EXPECT_LT(FlatDistance(Pos(m_oGorvald), from), 0.1f) << "no spot: the hero stays " << Pos(m_oGorvald).m_fX << " " << Pos(m_oGorvald).m_fY << " " << Pos(m_oGorvald).m_fZ;
	// 120 frames at a quarter of a second, 15 frames, give 8 tries. The range of 6 to 9 leaves
	// room for where the window starts; trying every frame would give far more.
	EXPECT_GE(busy, 6u) << "tried again while too far";
	EXPECT_LE(busy, 9u) << "a quarter of a second apart, not every frame";
	EXPECT_LE(most, oCK7HeroNavSearch::c_uFrameBudget) << "never past the frame's budget";
	EXPECT_GT(Partner().GrabNavSearch().GetTotalQueries(), total);
	// A spot appears: the next try takes it.
	oCVec3 const ground(11.f, 0.f, -3.f);
	Place(m_oBrannic, ground);
	Camera(ground);
	// The hero must still be on screen from the new view, otherwise he would be placed at the
	// camera's bounds and not 3.5 from the partner.
	ASSERT_TRUE(Visible(from, 0.f));
	int wait = 0;
	for (; wait < 20 && FlatDistance(Pos(m_oGorvald), from) < 0.5f; ++wait)
		Play();
	// 15 frames make the quarter second and the extra 0.02 admits one more: 16 / 60 = 0.267
	// passes, 17 / 60 = 0.283 does not.
	EXPECT_LE(wait / 60.f, oCTpHero::c_fTeleportRetryDelay + 0.02f) << "at the next try";
	EXPECT_NEAR(FlatDistance(Pos(m_oGorvald), ground), 3.5f, 0.1f) << "teleported around the partner";
	EXPECT_GT(Partner().GetAIPositionErrorTimer(), 14.9f) << "the delay again";
}

TEST_F(K7HeroTeleports, BadInputFailsAndTheHeroStays)
{
	// Brannic stands on good ground in every row, so a failure comes from the row's own target,
	// hero position or lack of a mesh, not from him.
	Place(m_oBrannic, oCVec3(0.f, 0.f, 6.f));
	oCVec3 const from(-10.f, 0.f, 12.f);
	struct oSRow
	{
		oCVec3 m_v3Hero;
		oCVec3 m_v3Target;
		bool m_bMesh;
		char const* m_szWhy;
	} const rows[] = {
		{from, oCVec3(0.f, 0.f, 6.f), false, "no navigation mesh"},
		{from, oCVec3(11.f, 0.f, -13.f), true, "target off every polygon"},
		{from, oCVec3(0.f, 0.f, 6.f) + oCVec3(0.f, 40.f, 0.f), true, "target far above the mesh"},
		{from, c_v3Nan, true, "target not a number"},
		{oCVec3(std::numeric_limits<float>::infinity(), 0.f, 0.f), oCVec3(0.f, 0.f, 6.f), true, "hero not finite"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		if (!row.m_bMesh)
			m_oNavMesh.Unregister();
		Place(m_oGorvald, row.m_v3Hero);
		// Read back instead of taken from the row, so the check compares with the position the
		// entity really holds after the placement.
		oCVec3 const before = Pos(m_oGorvald);
		EXPECT_FALSE(Partner()._TryToTeleportHeroToSafePositionNearPartner(false, true, &row.m_v3Target));
		EXPECT_FALSE(Partner()._TryToTeleportHeroToSafePositionNearPartner(false, false, &row.m_v3Target));
		oCVec3 const after = Pos(m_oGorvald);
		// The second half covers the infinite hero: a comparison that subtracts would get infinity
		// minus infinity, which is not a number, and call an unmoved hero moved.
		EXPECT_TRUE(after == before || (std::isinf(before.m_fX) && std::isinf(after.m_fX))) << "the hero stays";
		oCVec3 target;
		EXPECT_FALSE(Partner()._ComputePositionAroundPartnerIfNecessary(target, true, nullptr, &row.m_v3Target)) << "no place either";
		// Put back for the rows that need it. The checks above are all non-fatal, so a failed one
		// cannot skip this and spoil the next rows.
		if (!row.m_bMesh)
			m_oNavMesh.Register(m_oScene.GetDetourContext()->GrabWorld());
	}
}

TEST(K7HeroMovingBoards, SweepLeavesTheHeroShortOfTheWallInSweepModeOnly)
{
	struct oSRow
	{
		uint32_t m_uMode;
		oCVec3 m_v3To;
		// The entity spawns at x = 0.5, so that value also stands for a hero the call did not
		// move, and the check on the last valid position is skipped for it.
		float m_fEndX;
		char const* m_szWhy;
	} const rows[] = {
		{oSK7PhysicMode::SweepTest, oCVec3(4.f, 0.2f, 0.f), 2.f - oCharacterTest::c_fRadius - 0.02f, "the wall stops it 0.02 short"},
		{oSK7PhysicMode::SweepTest, oCVec3(-1.f, 0.2f, 0.f), -1.f, "nothing in the way: at the end"},
		{oSK7PhysicMode::SweepTest, oCVec3(0.f, 0.2f, 1e-6f), 0.5f, "a move too short: nothing"},
		{oSK7PhysicMode::SimpleRaycast, oCVec3(-1.f, 0.2f, 0.f), 0.5f, "not the sweep mode: nothing"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// A new world for each row: the call moves the entity and its last valid position, which
		// must not carry over.
		oCCharacterWorld world;
		world.Plane();
		world.Box(oCVec3(2.5f, 1.f, 0.f), oCVec3(0.5f, 1.f, 5.f)); // a wall whose face is at x = 2
		world.Character(row.m_uMode);
		auto* settings = oCTRegisterClass<oCK7EntityCpntHeroControllerSettings>::MetaClass()->CreateObjectPtrT<oCK7EntityCpntHeroControllerSettings>();
		settings->SetName(oCTStrLiteral<char>("Hero"));
		settings->SetActivateOnStart(true);
		settings->m_oLinkToPhysic.SetCpntName(oCTStrLiteral<char>("Physic"));
		// The settings join the template made by Character() just above, and this has to come
		// before Spawn, which creates the entity with its components.
		world.m_aoTemplates.back()->AddEntityCpntSettings(*settings);
		oCK7EntityCpntPhysic& physic = world.Spawn(oCVec3(0.5f, 0.f, 0.f));
		world.Frame();
		auto* hero = static_cast<oCTpHero*>(
			world.Entity().FindFirstEntityCpnt(*oCTRegisterClass<oCTpHero>::MetaClass(), oCHashId(), false));
		ASSERT_NE(hero, nullptr);
		// The sweep starts from the given point at x = 0, not from the entity at 0.5. Going to x =
		// 4 it meets the face at 2 and stops a character radius and 0.02 before it.
		hero->ForceHeroCollisionTestOnGroundsAndWallsAfterExtractionFromDynamicMovingBoards(oCVec3(0.f, 0.2f, 0.f), row.m_v3To);
		EXPECT_NEAR(world.Entity().GetPosition().m_fX, row.m_fEndX, 0.01f);
		if (row.m_fEndX != 0.5f)
		{
			EXPECT_NEAR(physic.m_v3LastValidPosition.m_fX, row.m_fEndX, 0.01f) << "taken as the last valid position";
		}
		// The start is now not a number, and the entity must stay where the first call left it,
		// which is the row's end position again.
		hero->ForceHeroCollisionTestOnGroundsAndWallsAfterExtractionFromDynamicMovingBoards(c_v3Nan, row.m_v3To);
		EXPECT_NEAR(world.Entity().GetPosition().m_fX, row.m_fEndX, 0.01f) << "not a number: nothing";
	}
}
