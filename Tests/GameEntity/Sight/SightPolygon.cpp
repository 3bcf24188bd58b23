// Line of sight without a frame: the polygon with no occluder, clipped by a
// rectangle and by a circle, shared segment ends, both vertex steps, radius
// changes, bad input, and the stored layouts (typed by hand).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "GameEntity/Sight/oEntityCpntLineOfSight.h"
#include "GameEntity/Sight/oEntityCpntLosOccluder.h"
#include "Math/Geometry/oIntersect.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Math/GeometryRecorder.h"
#include "Positioning/PositioningTypes.h"
#include "Support/TestDebugDrawFlags.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	// The fans' meshes are dynamic resources of the render libraries.
	class SightPolygon : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			g_oGeometryLibrary.Clear();
			g_oMeshLibrary.Clear();
			g_oMeshBufferLibrary.Clear();
			g_oMaterialLibrary.Clear();
		}
	};

	oCEntityCpntLineOfSight& oSightOf(oCEntity const& e) { return *static_cast<oCEntityCpntLineOfSight*>(oLogicCpnt(e, "Sight")); }

	oCEntityCpntLineOfSightSettings& oAddSight(oSTestTemplate& t, float radius, bool rayCaster = false)
	{
		auto& s = oAddLogicEntry<oCEntityCpntLineOfSightSettings>(t, "Sight", true);
		s.m_oRadius.GrabDefaultValue().SetValue(radius);
		s.m_bUseRayCaster = rayCaster;
		return s;
	}

	oCEntityCpntLosOccluderSettings& oAddOccluder(oSTestTemplate& t, oSLosOccluderShape::EType shape)
	{
		auto& s = oAddLogicEntry<oCEntityCpntLosOccluderSettings>(t, "Wall", true);
		s.m_eShape = shape;
		return s;
	}

	bool oHasNear(oCTVector<oCVec2> const& polygon, oCVec2 const& point)
	{
		for (oCVec2 const& p : polygon)
			if ((p - point).GetNorm() < 1e-2f)
				return true;
		return false;
	}

	// The farthest polygon point within 0.2 rad of the direction's angle.
	float oReach(oCTVector<oCVec2> const& polygon, float angle)
	{
		float best = 0.f;
		for (oCVec2 const& p : polygon)
		{
			float const d = std::fabs(std::remainder(std::atan2(p.m_fY, p.m_fX) - angle, 6.2831855f));
			if (d < 0.2f)
				best = std::max(best, p.GetNorm());
		}
		return best;
	}
} // namespace

// No occluder in range: exactly the four corners at r x 1.4142135, largest
// angle first, and the fan is a square of four triangles.
TEST_F(SightPolygon, NoOccluderGivesTheSquare)
{
	for (bool rayCaster : {false, true})
	{
		SCOPED_TRACE(rayCaster ? "through the ray caster" : "against the gathered segments");
		oSGpnWorld world(true);
		oSTestTemplate& t = world.NewTemplate();
		oAddSight(t, 2.f, rayCaster);
		oCEntity& e = world.Spawn(t.Register(), oCVec3(5.f, 1.f, -3.f));
		oCTVector<oCVec2> const& polygon = oSightOf(e).GetPolygon();
		ASSERT_EQ(polygon.GetLength(), 4u);
		float const c = 2.f * 1.4142135f * 0.70710678f;
		oCVec2 const expected[4] = {oCVec2(c, -c), oCVec2(-c, -c), oCVec2(-c, c), oCVec2(c, c)};
		// Largest atan2 first: 135, 45, -45, -135 degrees.
		oCVec2 const order[4] = {expected[3 - 1], expected[3], expected[0], expected[1]};
		for (unsigned i = 0; i < 4; ++i)
		{
			EXPECT_NEAR(polygon[i].m_fX, order[i].m_fX, 1e-5f) << i;
			EXPECT_NEAR(polygon[i].m_fY, order[i].m_fY, 1e-5f) << i;
		}
		oSTriangleMesh const& fan = oSightOf(e).GetMesh().GetMeshBuffer()->GetMeshes().GetSingle();
		EXPECT_EQ(fan.GetNbVertices(), 5u);
		EXPECT_EQ(fan.GetNbTriangles(), 4u);
		EXPECT_EQ(oSightOf(e).GetNode().GetTranslation(), oCVec3(5.f, 1.f, -3.f)) << "the fan sits at the eye";
	}
}

// A rectangle (2, 4) on an entity facing +Z spans x -1 to 1 and z -2 to 2
// around it; its four corners are each used once, and it cuts the sight
// polygon short on its side.
TEST_F(SightPolygon, RectangleOccluderClipsTheFan)
{
	for (bool rayCaster : {false, true})
	{
		SCOPED_TRACE(rayCaster ? "through the ray caster" : "against the gathered segments");
		oSGpnWorld world(true);
		oSTestTemplate& w = world.NewTemplate();
		oAddOccluder(w, oSLosOccluderShape::Rectangle).m_v2Size = oCVec2(2.f, 4.f);
		oCEntity& wall = world.Spawn(w.Register(), oCVec3(4.f, 0.f, 0.f));
		auto& occluder = *static_cast<oCEntityCpntLosOccluder*>(oLogicCpnt(wall, "Wall"));
		oCLineOfSightOccluder const& outline = occluder.GetOccluder();
		ASSERT_EQ(outline.GetNodeCount(), 4u);
		oCBox2 span{oCVec2(1e9f, 1e9f), oCVec2(-1e9f, -1e9f)};
		for (unsigned i = 0; i < 4; ++i)
			for (oCVec2 const& p : {outline.GetNode(i).m_v2Start, outline.GetNode(i).m_v2Start + outline.GetNode(i).m_v2Dir})
			{
				span.m_v2Min = oCVec2(std::min(span.m_v2Min.m_fX, p.m_fX), std::min(span.m_v2Min.m_fY, p.m_fY));
				span.m_v2Max = oCVec2(std::max(span.m_v2Max.m_fX, p.m_fX), std::max(span.m_v2Max.m_fY, p.m_fY));
			}
		EXPECT_EQ(span, (oCBox2{oCVec2(3.f, -2.f), oCVec2(5.f, 2.f)})) << "x 4 -1 to 4 +1, z -2 to 2";

		oSTestTemplate& t = world.NewTemplate();
		oAddSight(t, 6.f, rayCaster);
		oCEntity& e = world.Spawn(t.Register(), oCVec3(0.f, 0.f, 0.f));
		oCEntityCpntLineOfSight const& sight = oSightOf(e);
		EXPECT_EQ(sight.GetSegments().GetLength(), 4u);
		EXPECT_EQ(sight.GetVertices().GetLength(), 4u) << "each shared end once";
		// The near corners are seen; the rays to the far ones stop at the near face.
		for (oCVec2 const& corner : {oCVec2(3.f, 2.f), oCVec2(3.f, -2.f), oCVec2(3.f, 1.2f), oCVec2(3.f, -1.2f)})
			EXPECT_TRUE(oHasNear(sight.GetPolygon(), corner)) << corner.m_fX << ", " << corner.m_fY;
		EXPECT_NEAR(oReach(sight.GetPolygon(), 3.1415927f * 0.75f), 6.f * 1.4142135f, 1e-4f) << "away from it: free";
		for (oCVec2 const& p : sight.GetPolygon())
			EXPECT_FALSE(p.m_fX > 3.001f && std::fabs(p.m_fY) < 1.999f) << "no point inside the box: " << p.m_fX << ", " << p.m_fY;
	}
}

// Circles block sight too (their edge mesh is built): a circle of radius 1
// at x 4 stops the central ray at its near side.
TEST_F(SightPolygon, CircleOccluderBlocks)
{
	oSGpnWorld world(true);
	oSTestTemplate& w = world.NewTemplate();
	auto& circle = oAddOccluder(w, oSLosOccluderShape::Circle);
	circle.m_fRadius = 1.f;
	circle.m_uSegmentCount = 16;
	oCEntity& wall = world.Spawn(w.Register(), oCVec3(4.f, 0.f, 0.f));
	EXPECT_EQ(static_cast<oCEntityCpntLosOccluder*>(oLogicCpnt(wall, "Wall"))->GetOccluder().GetNodeCount(), 16u);
	oSTestTemplate& t = world.NewTemplate();
	oAddSight(t, 6.f);
	oCEntity& e = world.Spawn(t.Register(), oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(oSightOf(e).GetVertices().GetLength(), 16u);
	for (oCVec2 const& p : oSightOf(e).GetPolygon())
	{
		if (std::fabs(std::atan2(p.m_fY, p.m_fX)) < 0.1f)
		{
			EXPECT_LT(p.GetNorm(), 3.1f) << "behind the circle's near side";
		}
	}

	// Deactivated, the circle's segments leave the tree.
	oIEntityCpnt::SafeDeactivate(oLogicCpnt(wall, "Wall"));
	oIEntityCpnt::SafeDeactivate(&oSightOf(e));
	oIEntityCpnt::SafeActivate(&oSightOf(e));
	EXPECT_EQ(oSightOf(e).GetPolygon().GetLength(), 4u);
}

// A dynamic occluder follows its entity every step; a static one keeps its
// activation placement. The heading turns the outline.
TEST_F(SightPolygon, DynamicOccluderFollowsItsEntity)
{
	for (bool dynamic : {true, false})
	{
		SCOPED_TRACE(dynamic ? "dynamic" : "static");
		oSGpnWorld world(true);
		oSTestTemplate& w = world.NewTemplate();
		auto& s = oAddOccluder(w, oSLosOccluderShape::Rectangle);
		s.m_v2Size = oCVec2(2.f, 4.f);
		s.m_bDynamic = dynamic;
		oCEntity& wall = world.Spawn(w.Register(), oCVec3(0.f, 0.f, 0.f), 1.5707964f);
		auto& occluder = *static_cast<oCEntityCpntLosOccluder*>(oLogicCpnt(wall, "Wall"));
		oCMatrix2 m;
		occluder._ComputeMatrix2(m);
		EXPECT_NEAR(m.m_f00, 0.f, 1e-6f);
		EXPECT_NEAR(m.m_f01, -1.f, 1e-6f) << "cos a, -sin a, sin a, cos a";
		EXPECT_NEAR(m.m_f10, 1.f, 1e-6f);
		wall.SetPosition(oCVec3(10.f, 0.f, 0.f));
		world.Frame();
		oCVec2 const start = occluder.GetOccluder().GetNode(0).m_v2Start;
		EXPECT_EQ(start.m_fX > 5.f, dynamic) << start.m_fX;
	}
}

// With every frame off, a radius through the value signal recomputes at
// once; a move alone does not.
TEST_F(SightPolygon, RadiusChangeRecomputesAtOnce)
{
	oSGpnWorld world(true);
	oSTestTemplate& t = world.NewTemplate();
	t.Add("Source", true);
	oAddSight(t, 1.f).m_oRadius.SetCpntAndSignal(oCTStrLiteral<char>("Source"), c_iLogicFloat);
	oCEntity& e = world.Spawn(t.Register(), oCVec3(0.f, 0.f, 0.f));
	oCEntityCpntLineOfSight& sight = oSightOf(e);
	unsigned const before = sight.GetUpdateCount();
	EXPECT_FALSE(sight.IsConnectedToLastUpdate());
	oTestCpnt(e, "Source")->Publish(oCEntityValueUnion(3.f));
	EXPECT_EQ(sight.GetUpdateCount(), before + 1);
	ASSERT_EQ(sight.GetPolygon().GetLength(), 4u);
	EXPECT_NEAR(sight.GetPolygon()[0].GetNorm(), 3.f * 1.4142135f, 1e-4f);
	e.SetPosition(oCVec3(2.f, 0.f, 0.f));
	world.Frame();
	EXPECT_EQ(sight.GetUpdateCount(), before + 1) << "a move alone keeps the old polygon";

	// Every frame: each last update recomputes.
	oSTestTemplate& f = world.NewTemplate();
	oAddSight(f, 1.f).m_bEveryFrame = true;
	oCEntity& g = world.Spawn(f.Register(), oCVec3(0.f, 0.f, 0.f));
	unsigned const start = oSightOf(g).GetUpdateCount();
	world.Frame();
	world.Frame();
	EXPECT_EQ(oSightOf(g).GetUpdateCount(), start + 2);
	oIEntityCpnt::SafeDeactivate(&oSightOf(g));
	EXPECT_FALSE(oSightOf(g).IsConnectedToLastUpdate());
	EXPECT_FALSE(oSightOf(g).GetMesh().IsShown());
}

// Bad input: a negative radius sees nothing; an occluder of size 0 or a
// circle of radius 0 is empty; nothing without a context.
TEST_F(SightPolygon, BadInputAndNoContext)
{
	oSGpnWorld world(true);
	oSTestTemplate& t = world.NewTemplate();
	oAddSight(t, -2.f);
	oCEntity& e = world.Spawn(t.Register(), oCVec3(0.f, 0.f, 0.f));
	EXPECT_TRUE(oSightOf(e).GetPolygon().IsEmpty());
	EXPECT_EQ(oSightOf(e).GetMesh().GetMeshBuffer()->GetMeshes().GetSingle().GetNbTriangles(), 0u);

	struct oSRow
	{
		oSLosOccluderShape::EType m_eShape;
		oCVec2 m_v2Size;
		float m_fRadius;
		char const* m_szWhy;
	} const rows[] = {
		{oSLosOccluderShape::Rectangle, oCVec2(0.f, 0.f), 1.f, "a rectangle of size 0"},
		{oSLosOccluderShape::Rectangle, oCVec2(2.f, 0.f), 1.f, "a rectangle of no depth"},
		{oSLosOccluderShape::Rectangle, oCVec2(std::numeric_limits<float>::quiet_NaN(), 1.f), 1.f, "a size not a number"},
		{oSLosOccluderShape::Circle, oCVec2(1.f, 1.f), 0.f, "a circle of radius 0"},
		{oSLosOccluderShape::EType(7), oCVec2(1.f, 1.f), 1.f, "an unknown shape"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSTestTemplate& w = world.NewTemplate();
		auto& s = oAddOccluder(w, row.m_eShape);
		s.m_v2Size = row.m_v2Size;
		s.m_fRadius = row.m_fRadius;
		oCEntity& wall = world.Spawn(w.Register(), oCVec3(1.f, 0.f, 0.f));
		EXPECT_EQ(static_cast<oCEntityCpntLosOccluder*>(oLogicCpnt(wall, "Wall"))->GetOccluder().GetNodeCount(), 0u);
	}

	oSGpnWorld bare;
	oSTestTemplate& b = bare.NewTemplate();
	oAddSight(b, 2.f);
	oAddOccluder(b, oSLosOccluderShape::Rectangle);
	oCEntity& lonely = bare.Spawn(b.Register(), oCVec3(0.f, 0.f, 0.f));
	EXPECT_TRUE(oSightOf(lonely).GetPolygon().IsEmpty()) << "no context: nothing gathered or cast";
}

// Minor 4 and below store a float before the spread and no radius (10
// stays); minor 6 has the radius and the locator.
TEST_F(SightPolygon, StoredForms)
{
	struct oSRow
	{
		char const* m_szFile;
		float m_fRadius;
		char const* m_szLocator;
		char const* m_szWhy;
	} const rows[] = {
		{"LineOfSight.minor4.ot", 10.f, "", "the dropped float skipped, the default radius"},
		{"LineOfSight.minor6.ot", 4.f, "Eye", "radius and locator"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* s = oCTRegisterClass<oCEntityCpntLineOfSightSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntLineOfSightSettings>();
		ASSERT_TRUE(oTestLoadObject(*s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Sight/" + row.m_szFile), false));
		EXPECT_TRUE(s->m_bUseRayCaster);
		EXPECT_EQ(s->m_fSpread, 0.01f);
		EXPECT_TRUE(s->m_bEveryFrame);
		EXPECT_TRUE(s->m_rMaterial.IsEmpty());
		EXPECT_EQ(s->m_oRadius.GetDefaultValue().GetFloat(), row.m_fRadius);
		EXPECT_EQ(oGpnText(s->m_oLocator.m_sLocatorName), row.m_szLocator);
		oExpectLogicRoundTrip(*s);
		oISerializable::DestroyObject(s);
	}
	for (unsigned minor : {0u, 1u})
	{
		SCOPED_TRACE(minor);
		auto* s = oCTRegisterClass<oCEntityCpntLosOccluderSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntLosOccluderSettings>();
		ASSERT_TRUE(oTestLoadObject(
			*s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Sight/Occluder.minor" + std::to_string(minor) + ".ot"), false));
		EXPECT_EQ(s->m_bDynamic, minor == 1) << "not stored before minor 1";
		EXPECT_EQ(s->m_eShape, oSLosOccluderShape::Rectangle);
		EXPECT_EQ(s->m_fRadius, 0.5f);
		EXPECT_EQ(s->m_uSegmentCount, 6u);
		EXPECT_EQ(s->m_v2Size, oCVec2(2.f, 4.f));
		EXPECT_EQ(oGpnText(oSLosOccluderShape::GetLabel(0)), "Circle");
		EXPECT_EQ(oGpnText(oSLosOccluderShape::GetLabel(1)), "Rectangle");
		oISerializable::DestroyObject(s);
	}
}

// The angular index answers exactly what testing every segment answers:
// scattered segments, some across the -pi / pi seam, some touching or
// passing through the eye, rays in every direction and along segment ends.
TEST_F(SightPolygon, AngularIndexMatchesTestingEverySegment)
{
	uint32_t seed = 12345u;
	auto const next = [&seed] {
		seed = seed * 1664525u + 1013904223u;
		return float(seed >> 8) / float(1u << 24);
	};
	oCVec2 const centre(3.f, -2.f);
	for (unsigned count : {3u, 40u, 700u, 3000u})
	{
		SCOPED_TRACE(count);
		oCTVector<oCLosSegment> segments;
		for (unsigned i = 0; i < count; ++i)
		{
			oCLosSegment s;
			s.m_v2Start = centre + oCVec2(next() * 40.f - 20.f, next() * 40.f - 20.f);
			s.m_v2Dir = oCVec2(next() * 6.f - 3.f, next() * 6.f - 3.f);
			if (i % 17 == 0)
				s.m_v2Start = centre - s.m_v2Dir * 0.5f; // through the eye
			if (i % 23 == 0)
				s.m_v2Start = centre; // touching it
			if (i % 11 == 0)
				s.m_v2Start = centre + oCVec2(-10.f, -0.5f); // across the seam
			segments.AddCopy(s);
		}
		oCLosAngularIndex index;
		index.Build(centre, segments);
		unsigned mismatches = 0, hits = 0;
		auto const check = [&](oCVec2 const& ray) {
			float all = 1.f;
			for (oCLosSegment const& s : segments)
				all = std::min(all, oIntersect::ComputeTimeOfImpact(centre, ray, s.m_v2Start, s.m_v2Dir, 1e-6f));
			mismatches += index.Cast(ray) != all;
			hits += all < 1.f;
		};
		for (unsigned k = 0; k < 2000; ++k)
		{
			float const a = next() * 6.2831855f;
			check(oCVec2(std::cos(a), std::sin(a)) * 30.f);
		}
		for (oCLosSegment const& s : segments)
			for (oCVec2 const& end : {s.m_v2Start, s.m_v2Start + s.m_v2Dir})
				if ((end - centre).GetSquareNorm() > 1e-8f)
					check((end - centre) * (30.f / (end - centre).GetNorm()));
		EXPECT_EQ(mismatches, 0u);
		EXPECT_GT(hits, 0u);
	}
}

// With the "Line Of Sight" flag on: the radius circle, a circle at each
// gathered segment's start, and for each polygon point a circle and two
// lines; nothing with the flag off.
TEST_F(SightPolygon, DebugDrawWithTheFlag)
{
	oCTestDebugDrawFlags flags;
	oSGpnWorld world(true);
	oSTestTemplate& w = world.NewTemplate();
	oAddOccluder(w, oSLosOccluderShape::Rectangle).m_v2Size = oCVec2(1.f, 1.f);
	world.Spawn(w.Register(), oCVec3(3.f, 0.f, 0.f));
	oSTestTemplate& t = world.NewTemplate();
	oAddSight(t, 5.f);
	oCEntity& e = world.Spawn(t.Register(), oCVec3(0.f, 0.f, 0.f));
	oCEntityCpntLineOfSight const& sight = oSightOf(e);
	oCDebugDrawInfo const info;
	auto const count = [&](char const* name) {
		CGeometryRecorder recorder;
		sight.DebugDraw(recorder, info);
		return unsigned(recorder.Named(name).size());
	};
	EXPECT_EQ(count("Circle"), 0u) << "flag off";
	ASSERT_NE(flags.Get()->_FindFlag(oCLosSceneContext::c_iDebugFlag), nullptr) << "the context registered it";
	flags.Get()->_FindFlag(oCLosSceneContext::c_iDebugFlag)->m_bActive = true;
	unsigned const points = sight.GetPolygon().GetLength();
	EXPECT_EQ(count("Circle"), 1u + sight.GetSegments().GetLength() + points);
	EXPECT_EQ(count("LineOptions"), 2u * points);
}
