// The rope trail object: ropes created and refused, a straight two-point
// rope, the relaxation's blend and one sweep, degenerate sections, the
// clamped blend of far-apart anchors, nothing rebuilt without ropes, and
// the object's step in its graph.

#include <gtest/gtest.h>

#include <cmath>

#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Particles/ParticleTestSupport.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Trails/oRopeTrail3dObject.h"
#include "Spatial/oTriangleMesh.h"
#include "TrailTestSupport.h"

namespace
{
	constexpr float c_fRopeFrame = 1.f / 60.f;


	// Makes a fresh time that has advanced by one step of dt, a sixtieth of a second by default.
	oSTime Step(float dt = c_fRopeFrame)
	{
		oSTime t;
		t.Increment(dt);
		return t;
	}
} // namespace

class RopeTrail3dObject : public oCParticleTest
{
protected:
	// The global mesh buffer library is cleared before the base class tears down its part.
	void TearDown() override
	{
		g_oMeshBufferLibrary.Clear();
		oCParticleTest::TearDown();
	}
};

TEST_F(RopeTrail3dObject, CreationAndTwoPointRopes)
{
	oCRopeTrail3dObject ropes;
	// Refusals are reported on stderr. The capture covers both calls and lets the message be
	// checked.
	testing::internal::CaptureStderr();
	EXPECT_EQ(ropes.CreateRope(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), 1), nullptr);
	EXPECT_EQ(ropes.CreateRope(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), 0), nullptr);
	EXPECT_NE(testing::internal::GetCapturedStderr().find("two points"), std::string::npos);
	EXPECT_TRUE(ropes.GetRopes().IsEmpty());
	EXPECT_EQ(ropes.GetTank().GetTrailCount(), 0u) << "nothing created";

	oCRopeTrail3dObject::oCRope* five = ropes.CreateRope(oCVec3(0.f, 0.f, 0.f), oCVec3(4.f, 0.f, 0.f), 5);
	ASSERT_NE(five, nullptr);
	oCTrail const& t = *five->m_pTrail;
	EXPECT_EQ(t.m_fLifeTime, 2.f);
	EXPECT_EQ(five->m_fLength, 10.f);
	ASSERT_EQ(t.GetPointCount(), 5u);
	// Inner points get i / 5, but the last is set to 1 and not 0.8. Point 2 has t = 0.4, so it
	// starts at 4 × 0.8 = 3.2, nearer the end than its even place at 2.
	float const lives[] = {0.f, 0.2f, 0.4f, 0.6f, 1.f};
	for (unsigned i = 0; i < 5; ++i)
		EXPECT_FLOAT_EQ(t.m_aPoints[i].m_fLife, lives[i]);
	// Inner point i at t = i / n: end × (1 - t/2) + start × t/2.
	oTestExpectNearVec(t.m_aPoints[2].m_v3Pos, oCVec3(4.f * 0.8f, 0.f, 0.f));

	// No inner points, so a step has nothing to relax and both anchors must stay put.
	oCRopeTrail3dObject::oCRope* two = ropes.CreateRope(oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 3.f), 2);
	ASSERT_NE(two, nullptr);
	ropes._UpdateNodeCallback(Step());
	oCTrail const& s = *two->m_pTrail;
	oTestExpectNearVec(s.m_aPoints[0].m_v3Pos, oCVec3(0.f, 0.f, 0.f));
	oTestExpectNearVec(s.m_aPoints[1].m_v3Pos, oCVec3(0.f, 0.f, 3.f));
	// Along Z the rule used for inner points would give a zero vector; a rope of two points gets
	// the unit Y half-width instead.
	oTestExpectNearVec(s.m_aPoints[0].m_v3HalfWidth, oCVec3(0.f, 1.f, 0.f));
	oTestExpectNearVec(s.m_aPoints[1].m_v3HalfWidth, oCVec3(0.f, 1.f, 0.f));
	// All ropes share one mesh buffer, with two vertices for each point.
	EXPECT_EQ(ropes.GetMeshBuffer()->GetVertexCount(), 14u) << "two ropes: 2 × 5 + 2 × 2 vertices";

	// The trail goes with its rope, so the reference t must not be used from here on.
	ropes.DestroyRope(*five);
	EXPECT_EQ(ropes.GetRopes().GetLength(), 1u);
	EXPECT_EQ(ropes.GetTank().GetTrailCount(), 1u);
	ropes.DestroyAllRopes();
	EXPECT_EQ(ropes.GetTank().GetTrailCount(), 0u);
}

TEST_F(RopeTrail3dObject, TheSweepRelaxesByTheBlendOfItsTension)
{
	// The blend mixes 3 dt and 50 dt by the tension. For 0.4 at 1/60 s that is 0.6 × 0.05 + 0.4 ×
	// 0.8333 = 0.3633. The result is held between 0 and 1, and a tension that is not a number
	// gives 0.
	struct
	{
		float m_fTension, m_fDt, m_fBlend;
		char const* m_szWhy;
	} const blends[] = {
		{0.4f, c_fRopeFrame, 0.6f * 0.05f + 0.4f * (50.f / 60.f), "anchors 4 apart at 1/60 s: about 0.3633"},
		{0.f, c_fRopeFrame, 0.05f, "slack: 3 dt"},
		{1.f, 0.1f, 1.f, "taut at a long frame: 1"},
		{2.5f, c_fRopeFrame, 1.f, "far apart: clamped to 1 instead of 2.05"},
		{NAN, c_fRopeFrame, 0.f, "a tension that is no number leaves the rope still"},
	};
	for (auto const& b : blends)
	{
		SCOPED_TRACE(b.m_szWhy);
		EXPECT_NEAR(oCRopeTrail3dObject::ComputeBlend(b.m_fTension, b.m_fDt), b.m_fBlend, 1e-5f);
	}
	// The same case against a plain number, so the check does not rest on the table's formula
	// alone.
	EXPECT_NEAR(oCRopeTrail3dObject::ComputeBlend(0.4f, c_fRopeFrame), 0.3633f, 1e-4f);

	oCRopeTrail3dObject ropes;
	oCRopeTrail3dObject::oCRope& rope = *ropes.CreateRope(oCVec3(0.f, 0.f, 0.f), oCVec3(4.f, 0.f, 0.f), 5);
	oCTrail& t = *rope.m_pTrail;
	for (unsigned i = 1; i < 4; ++i)
		t.m_aPoints[i].m_v3Pos.m_fY = 1.f; // sagging off the line
	// The tension is the distance of the anchors over the rope's length: 4 / 10 = 0.4.
	float const k = oCRopeTrail3dObject::ComputeBlend(0.4f, c_fRopeFrame);
	// One sweep by hand: each point sees its older neighbour already moved.
	oCVec3 want[5];
	for (unsigned i = 0; i < 5; ++i)
		want[i] = t.m_aPoints[i].m_v3Pos;
	// The order matters, as the sweep works in place. Point 1 drops to y = 1 - k / 2, about 0.818;
	// point 2 then sees that value and reaches about 0.967. Worked from a copy of the old
	// positions, point 2 would stay at 1. The anchors, 0 and 4, are not touched.
	for (unsigned i = 1; i < 4; ++i)
		want[i] = (want[i - 1] + want[i + 1]) * (0.5f * k) + want[i] * (1.f - k);
	ropes._UpdateNodeCallback(Step());
	for (unsigned i = 0; i < 5; ++i)
		oTestExpectNearVec(t.m_aPoints[i].m_v3Pos, want[i]);
	// The half-width lies across the rope, in the plane of its neighbours and Z.
	oCVec3 const d = want[3] - want[1];
	// Uses positions from after the sweep, so the step must move the points before it works out
	// the widths.
	oTestExpectNearVec(t.m_aPoints[2].m_v3HalfWidth, oCVec3(d.m_fY, -d.m_fX, 0.f) * (1.f / d.GetNorm()));
	// The anchors lack a neighbour on one side and take over the half-width of the point next to
	// them.
	oTestExpectNearVec(t.m_aPoints[0].m_v3HalfWidth, t.m_aPoints[1].m_v3HalfWidth);
	oTestExpectNearVec(t.m_aPoints[4].m_v3HalfWidth, t.m_aPoints[3].m_v3HalfWidth);
	// Ten seconds of frames: the sag is gone and the points are evenly spaced, one unit apart.
	for (int f = 0; f < 600; ++f)
		ropes._UpdateNodeCallback(Step());
	for (unsigned i = 0; i < 5; ++i)
		oTestExpectNearVec(t.m_aPoints[i].m_v3Pos, oCVec3(float(i), 0.f, 0.f), 1e-3f);

	{
		SCOPED_TRACE("anchors 3 times the reference length apart still settle");
		// The tension is 30 / 10 = 3, for which the unclamped mix would be about 2.4. A factor
		// above 2 makes such a sweep overshoot further each time, so settling depends on the
		// clamp.
		oCRopeTrail3dObject::oCRope& far = *ropes.CreateRope(oCVec3(0.f, 0.f, 0.f), oCVec3(30.f, 0.f, 0.f), 7);
		for (int f = 0; f < 600; ++f)
			ropes._UpdateNodeCallback(Step());
		// Six gaps over 30 units make 5 each.
		for (unsigned i = 0; i < 7; ++i)
			oTestExpectNearVec(far.m_pTrail->m_aPoints[i].m_v3Pos, oCVec3(5.f * float(i), 0.f, 0.f), 1e-2f);
	}
}

TEST_F(RopeTrail3dObject, DegenerateSectionsAndNothingToRebuild)
{
	oCRopeTrail3dObject ropes;
	ropes._UpdateNodeCallback(Step());
	EXPECT_EQ(ropes.GetMeshBuffer()->GetVertexCount(), 0u) << "no rope, an empty mesh: nothing rebuilt";
	// Both anchors lie on one spot, so the middle point's neighbours coincide and give no
	// direction to lie across.
	oCRopeTrail3dObject::oCRope& rope = *ropes.CreateRope(oCVec3(1.f, 1.f, 0.f), oCVec3(1.f, 1.f, 0.f), 3);
	rope.m_pTrail->m_aPoints[1].m_v3Pos = oCVec3(5.f, 0.f, 0.f);
	ropes._UpdateNodeCallback(Step());
	oCTrail const& t = *rope.m_pTrail;
	// The width must come out as zero and not as the result of a division by a zero length.
	oTestExpectNearVec(t.m_aPoints[1].m_v3HalfWidth, oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(t.m_aPoints[0].m_v3HalfWidth, oCVec3(0.f, 0.f, 0.f)) << "the anchors copy their neighbour";
	EXPECT_EQ(ropes.GetMeshBuffer()->GetVertexCount(), 6u) << "drawn, at zero width";
	ropes.DestroyAllRopes();
	// The mesh follows in the step, so one more has to run after the ropes are gone.
	ropes._UpdateNodeCallback(Step());
	EXPECT_EQ(ropes.GetMeshBuffer()->GetVertexCount(), 0u) << "the last ropes gone: rebuilt once more, empty";
}

TEST_F(RopeTrail3dObject, TheStepRunsInTheGraphOfItsNode)
{
	oCSceneGraph graph;
	graph.SetEditorMode();
	oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
	graph.AttachToRootNode(*node);
	oCScheduler& scheduler = *graph.GrabScheduler();
	// The graph may bring steps of its own, so the counts below are relative to this one.
	unsigned const before = scheduler.GetStepsCount();
	{
		// Lives in an inner scope so that its destructor runs while the node and the graph still
		// exist.
		oCRopeTrail3dObject ropes;
		node->AttachObject(ropes);
		EXPECT_TRUE(ropes.IsUpdateRegistered());
		EXPECT_EQ(scheduler.GetStepsCount(), before + 1);
		// The step is found by its exact priority and id, so changing either one breaks this
		// look-up.
		EXPECT_NE(scheduler.FindSingleStepByPriorityAndId(-12100, 82212200), nullptr);
		oCRopeTrail3dObject::oCRope& rope = *ropes.CreateRope(oCVec3(0.f, 0.f, 0.f), oCVec3(2.f, 0.f, 0.f), 4);
		oSTime time;
		time.Increment(c_fRopeFrame);
		// Here the scheduler calls the step; the other tests call _UpdateNodeCallback themselves.
		scheduler.Run(time);
		EXPECT_EQ(ropes.GetMeshBuffer()->GetVertexCount(), 8u);
		// Point 1 starts at 2 × (1 - 0.25 / 2) = 1.75, while its even place is 2 / 3, so the first
		// step must lower x.
		EXPECT_LT(rope.m_pTrail->m_aPoints[1].m_v3Pos.m_fX, 1.75f) << "moved from its start towards the line";
		node->DetachObject(ropes);
		EXPECT_FALSE(ropes.IsUpdateRegistered());
		node->AttachObject(ropes); // the destructor takes it off again
	}
	// Left attached at the end of the scope, the object has to take its step out of the scheduler
	// when destroyed, or the scheduler would keep a step for an object that is gone.
	EXPECT_EQ(scheduler.GetStepsCount(), before);
	oDelete(node);
}
