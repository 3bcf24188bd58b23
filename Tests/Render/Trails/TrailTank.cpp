// The trail tank: its edge cases (the dead tail's clipping, recycling, the
// bounds after removals), the ribbon mesh of a hand-built tank, and the
// stored form typed by hand in both object formats, with bad files refused.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "Render/Trails/oTrailTank.h"
#include "ShaderTestSupport.h"
#include "Spatial/oTriangleMesh.h"
#include "Support/TestSerialization.h"

namespace
{
	// The default half-width puts a point's edges one unit above and below it in Y, which gives
	// the ±1 in the expected positions and bounds below.
	oCTrailPoint Point(oCVec3 const& pos, float life = 1.f, oCVec3 const& half = oCVec3(0.f, 1.f, 0.f))
	{
		oCTrailPoint p;
		p.m_v3Pos = pos;
		p.m_fLife = life;
		p.m_v3HalfWidth = half;
		return p;
	}

	// Points go in through InsertLastPoint, so the trail's bounds grow as they would in use. The
	// returned trail belongs to the tank and is valid only as long as the tank keeps it.
	oCTrail& TrailOf(oCTrailTank& tank, std::initializer_list<oCTrailPoint> points)
	{
		oCTrail& t = *tank.AddTrail();
		for (oCTrailPoint const& p : points)
			t.InsertLastPoint(p);
		return t;
	}

	struct oSTankCase
	{
		char const* m_szWhy;
		std::function<void(oCTrailTank&)> m_fnCheck;
	};
} // namespace

TEST(TrailTank, EdgeCases)
{
	oSTankCase const cases[] = {
		{"trails under two points give an empty mesh and an empty box",
			[](oCTrailTank& tank) {
				tank.AddTrail();
				// The single point has a position of its own, which must not reach the box, since
				// the trail draws nothing.
				TrailOf(tank, {Point(oCVec3(1.f, 2.f, 3.f))});
				oSTriangleMesh mesh;
				oCBox3 box;
				tank.BuildTriangleMesh(mesh, box);
				EXPECT_EQ(mesh.GetNbVertices(), 0u);
				EXPECT_EQ(mesh.GetNbTriangles(), 0u);
				EXPECT_EQ(box, oCBox3::Empty);
			}},
		{"a first point at life -0.5 and a second at +0.5 start the strip halfway, U 0 there",
			[](oCTrailTank& tank) {
				// Life crosses zero at 0.5 / (0.5 + 0.5) = 0.5 of the way, so the strip starts at
				// x = 1 instead of x = 0. The life there is 0, which makes U 0 before the offset
				// of 0.25 is added.
				oCTrail& t = TrailOf(tank, {Point(oCVec3(0.f, 0.f, 0.f), -0.5f), Point(oCVec3(2.f, 0.f, 0.f), 0.5f)});
				t.m_aPoints[0].m_fUOffset = 0.25f;
				oSTriangleMesh mesh;
				oCBox3 box;
				tank.BuildTriangleMesh(mesh, box);
				ASSERT_EQ(mesh.GetNbVertices(), 4u);
				EXPECT_EQ(mesh.m_aVertices[0].m_v3Position, oCVec3(1.f, 1.f, 0.f)) << "upper edge at the zero crossing";
				EXPECT_EQ(mesh.m_aVertices[1].m_v3Position, oCVec3(1.f, -1.f, 0.f));
				EXPECT_EQ(mesh.m_aVertices[0].m_v2TexCoord, oCVec2(0.25f, 1.f)) << "U 0 plus the offset";
				// At a clipped start both edges add the U offset. At an ordinary point the lower
				// edge subtracts it, as the strip test below shows with 0.5 - 0.125.
				EXPECT_EQ(mesh.m_aVertices[1].m_v2TexCoord, oCVec2(0.25f, 0.f)) << "the lower vertex keeps the offset's sign";
			}},
		{"a first point of life exactly 0 is not clipped",
			[](oCTrailTank& tank) {
				// Clipping begins strictly below zero, so the strip starts at this point itself.
				TrailOf(tank, {Point(oCVec3(0.f, 0.f, 0.f), 0.f), Point(oCVec3(2.f, 0.f, 0.f), 0.5f)});
				oSTriangleMesh mesh;
				oCBox3 box;
				tank.BuildTriangleMesh(mesh, box);
				EXPECT_EQ(mesh.m_aVertices[0].m_v3Position, oCVec3(0.f, 1.f, 0.f));
			}},
		{"AddOrRecycleTrail never hands out a trail with points, and makes one when none is free",
			[](oCTrailTank& tank) {
				oCTrail& full = TrailOf(tank, {Point(oCVec3(0.f)), Point(oCVec3(1.f))});
				// Recycling only puts the trail on the free list; it keeps its points so that it
				// can go on fading. Handing it out now would join a new ribbon to the old one, so
				// a second trail is made.
				tank.RecycleTrail(full);
				oCTrail* given = tank.AddOrRecycleTrail();
				EXPECT_NE(given, &full);
				EXPECT_EQ(tank.GetTrailCount(), 2u);
				full.RemoveAllPoints();
				// Set away from their defaults, so that the checks below can tell that reuse
				// resets all three.
				full.m_fLifeTime = 3.f, full.m_fDamping = 0.5f, full.m_fAge = -2.f;
				EXPECT_EQ(tank.AddOrRecycleTrail(), &full) << "empty now: reused";
				EXPECT_FALSE(full.IsRecycled());
				EXPECT_EQ(tank.GetRecycledTrails().GetLength(), 0u);
				EXPECT_EQ(full.m_fLifeTime, 1.f);
				EXPECT_EQ(full.m_fDamping, 1.f);
				EXPECT_EQ(full.m_fAge, 0.f);
			}},
		{"a recycled trail keeps its alpha",
			[](oCTrailTank& tank) {
				oCTrail& t = *tank.AddTrail();
				t.m_fAlpha = 0.25f;
				tank.RecycleTrail(t);
				EXPECT_EQ(tank.AddOrRecycleTrail(), &t);
				// Reuse resets the life time, damping and age but not the alpha, so code that
				// needs another alpha must set it after taking the trail.
				EXPECT_EQ(t.m_fAlpha, 0.25f);
			}},
		{"removing a first point that touches the bounds recomputes them",
			[](oCTrailTank& tank) {
				oCTrail& t = TrailOf(tank, {Point(oCVec3(-5.f, 0.f, 0.f)), Point(oCVec3(0.f)), Point(oCVec3(1.f, 0.f, 0.f))});
				// The point at x = -5 defines the low side of the box, so the box must be rebuilt
				// from the two points left: x from 0 to 1, y from -1 to 1 by the half-width.
				t.RemoveFirstPoint();
				EXPECT_EQ(t.m_oBounds, (oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(1.f, 1.f, 0.f)}));
			}},
		{"removing one strictly inside keeps them (the origin of a new trail's bounds included)",
			[](oCTrailTank& tank) {
				oCTrail& t = *tank.AddTrail();
				// Widened by hand so that the removed point lies strictly inside. A recompute
				// would shrink the box to the one point left, so the unchanged ±9 shows that none
				// took place.
				t.m_oBounds = oCBox3{oCVec3(-9.f), oCVec3(9.f)};
				t.InsertLastPoint(Point(oCVec3(0.f)));
				t.InsertLastPoint(Point(oCVec3(1.f, 0.f, 0.f)));
				t.RemoveFirstPoint();
				EXPECT_EQ(t.m_oBounds, (oCBox3{oCVec3(-9.f), oCVec3(9.f)}));
			}},
		{"recycling a touching first point to last recomputes with the new point in",
			[](oCTrailTank& tank) {
				oCTrail& t = TrailOf(tank, {Point(oCVec3(-5.f, 0.f, 0.f)), Point(oCVec3(0.f))});
				// Drops x = -5 and appends x = 3 in one step. The count stays at two and the new
				// box runs from 0 to 3, so the recompute has to come after the new point is in.
				t.RecycleFirstPointToLast(Point(oCVec3(3.f, 0.f, 0.f)));
				EXPECT_EQ(t.GetPointCount(), 2u);
				EXPECT_EQ(t.m_oBounds, (oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(3.f, 1.f, 0.f)}));
			}},
		{"SetLastPoint only grows the bounds",
			[](oCTrailTank& tank) {
				oCTrail& t = TrailOf(tank, {Point(oCVec3(0.f)), Point(oCVec3(1.f, 0.f, 0.f))});
				t.SetLastPoint(Point(oCVec3(10.f, 0.f, 0.f)));
				EXPECT_EQ(t.m_oBounds.m_v3Max.m_fX, 10.f);
				// Moving the last point back leaves the box at 10, so bounds may be larger than
				// the points need, but they still contain them.
				t.SetLastPoint(Point(oCVec3(0.5f, 0.f, 0.f)));
				EXPECT_EQ(t.m_oBounds.m_v3Max.m_fX, 10.f) << "never shrunk";
				EXPECT_EQ(t.m_aPoints.GetLast().m_v3Pos.m_fX, 0.5f);
			}},
		{"a life time of 0 gives U 0, not a number",
			[](oCTrailTank& tank) {
				// U is life divided by life time, so a zero here has to be caught before the
				// division.
				TrailOf(tank, {Point(oCVec3(0.f)), Point(oCVec3(1.f, 0.f, 0.f))}).m_fLifeTime = 0.f;
				oSTriangleMesh mesh;
				oCBox3 box;
				tank.BuildTriangleMesh(mesh, box);
				for (oSVertex const& v : mesh.m_aVertices)
					EXPECT_TRUE(std::isfinite(v.m_v2TexCoord.m_fX));
			}},
		{"removing a recycled trail takes it off the list first",
			[](oCTrailTank& tank) {
				oCTrail& t = *tank.AddTrail();
				tank.RecycleTrail(t);
				// If the trail stayed on the recycled list, a later AddOrRecycleTrail could hand
				// out one the tank no longer holds.
				tank.RemoveTrail(t);
				EXPECT_EQ(tank.GetRecycledTrails().GetLength(), 0u);
				EXPECT_EQ(tank.GetTrailCount(), 0u);
			}},
	};
	for (oSTankCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// Each case gets a new tank, so counts and recycled lists start at zero.
		oCTrailTank tank;
		c.m_fnCheck(tank);
	}
}

// Two trails of three and two points: 2n vertices each in point order, the
// upper edge first, four triangles a quad, U = life / life time, V 0 to 1,
// the colour's alpha times the trail's.
TEST(TrailTank, BuildsOneDoubleSidedStripPerTrail)
{
	oCTrailTank tank;
	// With the life time of 2 set below, the lives 0.5, 1 and 2 give U 0.25, 0.5 and 1.
	oCTrail& a = TrailOf(tank, {Point(oCVec3(0.f, 0.f, 0.f), 0.5f), Point(oCVec3(1.f, 0.f, 0.f), 1.f), Point(oCVec3(2.f, 0.f, 0.f), 2.f)});
	a.m_fLifeTime = 2.f;
	a.m_fAlpha = 0.5f;
	// The size scales the half-width, so the middle point's edges lie at y = ±2.
	a.m_aPoints[1].m_fSize = 2.f;
	// The offsets work outwards from each edge: U becomes 0.625 above and 0.375 below, V 1.25
	// above and -0.25 below.
	a.m_aPoints[1].m_fUOffset = 0.125f;
	a.m_aPoints[1].m_fVOffset = 0.25f;
	// The point's alpha of 0.5 times the trail's 0.5 gives the expected 0.25; red, green and blue
	// are not scaled.
	a.m_aPoints[2].m_oColor = oCColor(1.f, 0.f, 0.f, 0.5f);
	// The half-width points along Z here, so the edges lie at z = 5 and 3 for the first point and
	// 7 and 5 for the second.
	oCTrail& b = TrailOf(tank, {Point(oCVec3(0.f, 0.f, 4.f), 1.f, oCVec3(0.f, 0.f, 1.f)), Point(oCVec3(0.f, 0.f, 6.f), 1.f, oCVec3(0.f, 0.f, 1.f))});
	tank.AddTrail(); // empty: skipped

	oSTriangleMesh mesh;
	oCBox3 box;
	tank.BuildTriangleMesh(mesh, box);
	ASSERT_EQ(mesh.GetNbVertices(), 6u + 4u);
	// A strip of n points has n - 1 quads, so the three-point trail gives two and the two-point
	// trail one.
	ASSERT_EQ(mesh.GetNbTriangles(), 4u * 2u + 4u * 1u);
	struct
	{
		oCVec3 m_v3Pos;
		oCVec2 m_v2Uv;
		float m_fAlpha;
	} const expected[] = {
		{oCVec3(0.f, 1.f, 0.f), oCVec2(0.25f, 1.f), 0.5f},
		{oCVec3(0.f, -1.f, 0.f), oCVec2(0.25f, 0.f), 0.5f},
		{oCVec3(1.f, 2.f, 0.f), oCVec2(0.5f + 0.125f, 1.25f), 0.5f},
		{oCVec3(1.f, -2.f, 0.f), oCVec2(0.5f - 0.125f, -0.25f), 0.5f},
		{oCVec3(2.f, 1.f, 0.f), oCVec2(1.f, 1.f), 0.25f},
		{oCVec3(2.f, -1.f, 0.f), oCVec2(1.f, 0.f), 0.25f},
		{oCVec3(0.f, 0.f, 5.f), oCVec2(1.f, 1.f), 1.f},
		{oCVec3(0.f, 0.f, 3.f), oCVec2(1.f, 0.f), 1.f},
		{oCVec3(0.f, 0.f, 7.f), oCVec2(1.f, 1.f), 1.f},
		{oCVec3(0.f, 0.f, 5.f), oCVec2(1.f, 0.f), 1.f},
	};
	for (unsigned i = 0; i < 10; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(mesh.m_aVertices[i].m_v3Position, expected[i].m_v3Pos);
		EXPECT_EQ(mesh.m_aVertices[i].m_v2TexCoord, expected[i].m_v2Uv);
		EXPECT_EQ(mesh.m_aVertices[i].m_oColor.m_fA, expected[i].m_fAlpha);
	}
	EXPECT_EQ(mesh.m_aVertices[4].m_oColor.m_fR, 1.f);
	EXPECT_EQ(mesh.m_aVertices[4].m_oColor.m_fG, 0.f);
	// Per quad with first vertex c: (c, c+1, c+2), (c+2, c+1, c), (c+2, c+1, c+3), (c+3, c+1, c+2).
	unsigned const quads[] = {0, 2, 6};
	// The quads start at vertices 0, 2 and 6. None starts at 4, the last pair of the first trail,
	// since it would join the two ribbons.
	for (unsigned q = 0; q < 3; ++q)
	{
		unsigned const c = quads[q];
		// Each half of the quad appears twice, the second time with its corners in reverse order,
		// so that the ribbon shows from both sides.
		unsigned const want[4][3] = {{c, c + 1, c + 2}, {c + 2, c + 1, c}, {c + 2, c + 1, c + 3}, {c + 3, c + 1, c + 2}};
		for (unsigned k = 0; k < 4; ++k)
			for (unsigned j = 0; j < 3; ++j)
				EXPECT_EQ(mesh.m_aTriangles[4 * q + k].m_auIndex[j], want[k][j]) << "quad " << q << " triangle " << k;
	}
	oCBox3 both = a.m_oBounds;
	both.Extend(b.m_oBounds);
	EXPECT_EQ(box, both) << "the union of the trails' bounds";

	// A rebuild replaces the mesh (and keeps its storage).
	oSVertex const* storage = mesh.m_aVertices.GetData();
	tank.BuildTriangleMesh(mesh, box);
	// Ten vertices, not twenty: the build replaces what the mesh held instead of appending to it.
	EXPECT_EQ(mesh.GetNbVertices(), 10u);
	EXPECT_EQ(mesh.m_aVertices.GetData(), storage);
}

namespace
{
	// What TrailTank.ot holds: two trails of two and three points.
	void ExpectTypedTank(oCTrailTank const& tank)
	{
		// The box is read as stored, not worked out from the points: the last point of the second
		// trail spans z = 2 to 8, past the stored 6.
		EXPECT_EQ(tank.m_oBounds, (oCBox3{oCVec3(-1.f, -2.f, -3.f), oCVec3(4.f, 5.f, 6.f)}));
		// A failed ASSERT here leaves only this helper, so the calling test goes on; it does keep
		// the lookups below from reaching trails that are not there.
		ASSERT_EQ(tank.GetTrailCount(), 2u);
		oCTrail const& a = *tank.GetTrail(0);
		oCTrail const& b = *tank.GetTrail(1);
		ASSERT_EQ(a.GetPointCount(), 2u);
		ASSERT_EQ(b.GetPointCount(), 3u);
		EXPECT_EQ(a.m_aPoints[0].m_v3Pos, oCVec3(0.f, 0.f, 0.f));
		EXPECT_EQ(a.m_aPoints[0].m_oColor, oCColor(1.f, 0.5f, 0.25f, 1.f));
		EXPECT_EQ(a.m_aPoints[0].m_fLife, 0.5f);
		EXPECT_EQ(a.m_aPoints[1].m_v3Pos, oCVec3(2.f, 0.f, 0.f));
		EXPECT_EQ(a.m_aPoints[1].m_v3HalfWidth, oCVec3(0.f, 0.5f, 0.f));
		EXPECT_EQ(b.m_aPoints[0].m_fLife, -0.25f);
		EXPECT_EQ(b.m_aPoints[1].m_oColor, oCColor(0.25f, 0.5f, 0.75f, 1.f));
		EXPECT_EQ(b.m_aPoints[2].m_v3Pos, oCVec3(2.f, 0.f, 5.f));
		EXPECT_EQ(b.m_aPoints[2].m_v3HalfWidth, oCVec3(0.f, 0.f, 3.f));
		// What is not stored comes back at its default.
		oCTrailPoint const fresh;
		for (oCTrail const* t : tank.GetTrails())
			for (oCTrailPoint const& p : t->GetPoints())
			{
				EXPECT_EQ(p.m_v3Speed, fresh.m_v3Speed);
				EXPECT_EQ(p.m_fSize, fresh.m_fSize);
				EXPECT_EQ(p.m_fInitSize, fresh.m_fInitSize);
				EXPECT_EQ(p.m_fUOffset, fresh.m_fUOffset);
				EXPECT_EQ(p.m_fVOffset, fresh.m_fVOffset);
				EXPECT_EQ(p.m_bInterpolated, false);
			}
		EXPECT_EQ(a.m_fLifeTime, 1.f);
		EXPECT_EQ(tank.GetRecycledTrails().GetLength(), 0u);
	}
} // namespace

TEST(TrailTank, ATankTypedByHandAndItsBinaryTwinLoadToTheSamePoints)
{
	oCTrailTank typed, twin;
	ASSERT_TRUE(ShaderTestLoadTypedAndTwin(typed, twin, "TrailTank.ot", "TrailTank.ob"));
	ExpectTypedTank(typed);
	ExpectTypedTank(twin);
	for (bool binary : {false, true})
	{
		oCTrailTank back;
		// Saves the loaded tank and reads it back, so the writer is checked in both formats as
		// well as the reader.
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(typed, binary), binary));
		ExpectTypedTank(back);
	}
}

TEST(TrailTank, ALoadClearsAUsedTankAndBadFilesAreRefused)
{
	std::string const text = ShaderTestReadData("TrailTank.ot");
	std::string const binary = ShaderTestReadData("TrailTank.ob");
	ASSERT_FALSE(text.empty());
	ASSERT_FALSE(binary.empty());
	{
		SCOPED_TRACE("a used tank, with a recycled trail, is cleared before the load");
		oCTrailTank tank;
		oCTrail& old = TrailOf(tank, {Point(oCVec3(9.f)), Point(oCVec3(8.f))});
		// Recycled on purpose: the load must clear the recycled list along with the trails, or the
		// list would still name a trail that is gone.
		tank.RecycleTrail(old);
		ASSERT_TRUE(oTestLoadObject(tank, text, false));
		ExpectTypedTank(tank);
	}
	// The two adjacent 2s in the text are the trail count and the first trail's point count, so
	// the cases below can spoil either one by changing the first or the second.
	auto replaced = [&](std::string const& from, std::string const& to) { return ShaderTestReplaced(text, from, to); };
	struct
	{
		std::string m_sData;
		bool m_bBinary;
		char const* m_szWhy;
	} const cases[] = {
		{binary.substr(0, binary.size() - 20), true, "a binary tank cut short"},
		{text.substr(0, text.find("f|(null)=0.25\nf|(null)=0.5\nf|(null)=0.75")), false, "a text tank cut short"},
		{replaced("u|(null)=2\nu|(null)=2\n", "u|(null)=2\nu|(null)=4000000\n"), false, "a point count beyond any trail"},
		{replaced("u|(null)=2\nu|(null)=2\n", "u|(null)=4000000000\nu|(null)=2\n"), false, "a trail count beyond any tank"},
		{replaced("f|(null)=-0.25\n", "f|(null)=nan\n"), false, "a life that is not a number"},
		{replaced("f|(null)=2\nf|(null)=0\nf|(null)=5\n", "f|(null)=inf\nf|(null)=0\nf|(null)=5\n"), false, "a position that is not finite"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCTrailTank tank;
		// The tank starts with a trail, so the zero count below shows that a refused load drops
		// the old content as well as what it had read so far.
		TrailOf(tank, {Point(oCVec3(9.f)), Point(oCVec3(8.f))});
		// A refused load reports to stderr. The capture keeps that out of the test output, and has
		// to be ended by GetCapturedStderr before the next one can start.
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(tank, c.m_sData, c.m_bBinary));
		testing::internal::GetCapturedStderr();
		EXPECT_EQ(tank.GetTrailCount(), 0u) << "a refused read leaves the tank empty";
	}
	// A binary point count beyond the bytes left is refused before the
	// points are read: it is the second word after the trail count 2.
	std::string grown = binary;
	uint32_t const two = 2, huge = 900000;
	// Eight bytes, the trail count 2 followed by the first trail's point count 2, laid out as they
	// are in memory.
	std::string const pattern = std::string(reinterpret_cast<char const*>(&two), 4) + std::string(reinterpret_cast<char const*>(&two), 4);
	size_t const at = grown.find(pattern);
	ASSERT_NE(at, std::string::npos);
	// Skips the four bytes of the trail count and overwrites the point count alone, so the file's
	// size stays the same while it claims far more points than it holds.
	std::memcpy(&grown[at + 4], &huge, 4);
	oCTrailTank tank;
	testing::internal::CaptureStderr();
	EXPECT_FALSE(oTestLoadObject(tank, grown, true));
	EXPECT_NE(testing::internal::GetCapturedStderr().find("900000"), std::string::npos) << "the report names the count";
}

TEST(TrailTank, TheLibraryGoesWithTheGraphicsContext)
{
	EXPECT_EQ(g_oTrailTankLibrary.m_eHardwareContext, EHardwareRessourceContext::Graphics);
	oCTrailTank tank;
	// Called on an empty tank: having nothing to do must count as success in both directions.
	EXPECT_TRUE(tank.Install()) << "without a render module there is nothing to do";
	EXPECT_TRUE(tank.Uninstall());
}

// The build that keeps a mesh's triangles while its strips keep their
// lengths: after each change below, the kept mesh equals a whole build into a
// fresh mesh, and it reports a whole build exactly when the lengths changed
// (then the indices are uploaded again).
TEST(TrailTank, KeptTrianglesMatchAWholeBuild)
{
	oCTrailTank tank;
	// Four points in each trail make 16 vertices and 24 triangles in two strips of equal length.
	oCTrail& a = TrailOf(tank, {Point(oCVec3(0.f)), Point(oCVec3(1.f)), Point(oCVec3(2.f)), Point(oCVec3(3.f))});
	oCTrail& b = TrailOf(tank, {Point(oCVec3(5.f)), Point(oCVec3(6.f)), Point(oCVec3(7.f)), Point(oCVec3(8.f))});
	struct oSStep
	{
		char const* m_szWhy;
		std::function<void()> m_fnChange;
		bool m_bWhole;
	} const steps[] = {
		{"the first build of a mesh is whole", [] {}, true},
		{"points moved, same lengths: the triangles stay", [&] { a.m_aPoints[1].m_v3Pos = oCVec3(1.f, 2.f, 0.f); }, false},
		{"one point moves from the second trail to the first: the same totals, other strips", [&] {
			 // Lengths go from 4 and 4 to 5 and 3, which is still 16 vertices and 24 triangles.
			 // But the quads that started at 0, 2, 4, 8, 10, 12 now start at 0, 2, 4, 6, 10, 12,
			 // so comparing totals would keep wrong indices; the length of each strip has to be
			 // compared.
			 a.InsertLastPoint(Point(oCVec3(4.f)));
			 b.RemoveFirstPoint();
		 },
			true},
		{"colour and life changed only", [&] {
			 b.m_aPoints[0].m_oColor = oCColor(0.f, 1.f, 0.f, 1.f);
			 // The negative life moves the strip's start to the zero crossing but removes no
			 // vertices, so the indices still fit.
			 a.m_aPoints[0].m_fLife = -0.5f;
		 },
			false},
		{"a trail under two points drops its strip", [&] { b.RemoveAllPoints(), b.InsertLastPoint(Point(oCVec3(9.f))); }, true},
	};
	oSTriangleMesh kept;
	// Carries the strip lengths from one build to the next. It belongs with the kept mesh, and the
	// two must be passed together in each call.
	oCTVector<uint32_t> strips;
	for (oSStep const& step : steps)
	{
		// The changes add up on the same tank, so the order of the steps matters.
		step.m_fnChange();
		oCBox3 keptBox, wholeBox;
		EXPECT_EQ(tank.BuildTriangleMesh(kept, keptBox, strips), step.m_bWhole) << step.m_szWhy;
		// Built into an empty mesh in each step, so it has no earlier triangles to lean on and can
		// serve as the reference.
		oSTriangleMesh whole;
		tank.BuildTriangleMesh(whole, wholeBox);
		EXPECT_EQ(keptBox, wholeBox) << step.m_szWhy;
		// The counts must agree first, because the comparisons below read both buffers over the
		// length of the whole build.
		ASSERT_EQ(kept.GetNbVertices(), whole.GetNbVertices()) << step.m_szWhy;
		ASSERT_EQ(kept.GetNbTriangles(), whole.GetNbTriangles()) << step.m_szWhy;
		// Compares the raw bytes, so each field of a vertex has to match exactly, including those
		// the other tests do not look at.
		EXPECT_EQ(std::memcmp(kept.m_aVertices.GetData(), whole.m_aVertices.GetData(), whole.GetNbVertices() * sizeof(oSVertex)), 0) << step.m_szWhy;
		// Checked in steps that keep the triangles too, where it shows that the indices left alone
		// are the ones a whole build would write.
		EXPECT_EQ(std::memcmp(kept.m_aTriangles.GetData(), whole.m_aTriangles.GetData(), whole.GetNbTriangles() * sizeof(oSTriangle)), 0)
			<< step.m_szWhy;
	}
}
