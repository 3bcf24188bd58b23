// The trail graphic object: the feed of its emit points, the ageing of its
// trails, the cap, the fading of a released trail, the mesh rebuild, the
// primitive it inserts and its step in the graph's scheduler.

#include <gtest/gtest.h>

#include <cmath>

#include "RecordingRenderModule.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Particles/ParticleTestSupport.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Trails/oTrailGraphic3dObject.h"
#include "Threading/oScheduler.h"

namespace
{
	constexpr float c_fTrailFrame = 1.f / 60.f;

	// A trail object on a node of a graph of its own, run by the graph's scheduler.
	struct oSTrailRig
	{
		// The graph is declared before the trail object, so it is destroyed after it, and both
		// still exist while the destructor body below takes the node apart.
		oCSceneGraph m_oGraph;
		oCBasic3dGraphNode* m_pNode = nullptr;
		oCTrailGraphic3dObject m_oTrail;
		oSTime m_oTime;

		oSTrailRig()
		{
			m_oGraph.SetEditorMode();
			m_pNode = oNew<oCBasic3dGraphNode>();
			m_oGraph.AttachToRootNode(*m_pNode);
			m_pNode->AttachObject(m_oTrail);
		}
		// The trail object is a member and not owned through the node, so it is detached first;
		// the node made with oNew is then deleted by hand.
		~oSTrailRig()
		{
			m_pNode->DetachObject(m_oTrail);
			oDelete(m_pNode);
		}
		// The clock moves before the scheduler runs, so the step sees dt as the time elapsed in
		// this frame. A test that calls UpdateLastPoint itself instead of Frame feeds its trail
		// without ageing it.
		void Frame(float dt = c_fTrailFrame)
		{
			m_oTime.Increment(dt);
			m_oGraph.GrabScheduler()->Run(m_oTime);
		}
		oCTrail& TrailOf(oCTrailEmitPoint& p) { return *p.m_pTrail; }
	};

	// Adds an emit point whose trail points live for life seconds. The segment length is set
	// afterwards because AddEmitPoint does not take it. The reference is good until
	// RemoveEmitPoint or a clear.
	oCTrailEmitPoint& Head(oSTrailRig& rig, float life = 1.f, float segment = 1.f)
	{
		oCTrailEmitPoint& p = *rig.m_oTrail.AddEmitPoint(life, 1.f);
		p.m_fSegmentLength = segment;
		return p;
	}
} // namespace

class TrailGraphic3dObject : public oCParticleTest
{
protected:
	void TearDown() override
	{
		// The library is global and outlives a test, so it is emptied here, before the base
		// fixture tears down.
		g_oMeshBufferLibrary.Clear();
		oCParticleTest::TearDown();
	}
};

TEST_F(TrailGraphic3dObject, TheFeedFollowsTheHeadAndFixesPointsPastTheSegmentLength)
{
	oSTrailRig rig;
	oCTrailEmitPoint& head = Head(rig);
	EXPECT_EQ(head.m_oPoint.m_fLife, 1.f);
	EXPECT_EQ(rig.TrailOf(head).m_fLifeTime, 1.f);
	head.SetPos(oCVec3(0.f, 0.f, 0.f));
	head.SetPos(oCVec3(0.5f, 0.f, 0.f)); // the start position stays the first one
	head.UpdateLastPoint();
	oCTrail& trail = rig.TrailOf(head);
	ASSERT_EQ(trail.GetPointCount(), 2u) << "the first feed: start position, then the head";
	EXPECT_EQ(trail.m_aPoints[0].m_v3Pos, oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(trail.m_aPoints[1].m_v3Pos, oCVec3(0.5f, 0.f, 0.f));

	head.SetPos(oCVec3(1.f, 0.f, 0.f)); // exactly the segment length from point 0: within
	head.UpdateLastPoint();
	EXPECT_EQ(trail.GetPointCount(), 2u) << "within the segment length only the last point moves";
	EXPECT_EQ(trail.m_aPoints[1].m_v3Pos, oCVec3(1.f, 0.f, 0.f));

	// The head is now 1.5 from point 0 but only 0.5 from the last point. The append therefore
	// shows that the length is measured from the point before the last, the last one being the
	// moving end.
	head.SetPos(oCVec3(1.5f, 0.f, 0.f));
	head.UpdateLastPoint();
	ASSERT_EQ(trail.GetPointCount(), 3u) << "past it the head is appended";
	EXPECT_EQ(trail.m_aPoints[1].m_v3Pos, oCVec3(1.f, 0.f, 0.f)) << "the old last point stays where the head left it";
	EXPECT_EQ(trail.m_aPoints[2].m_v3Pos, oCVec3(1.5f, 0.f, 0.f));

	// Comparisons with a NaN are false, so a length test alone could let it through either way;
	// neither the count nor the last position may change.
	head.SetPos(oCVec3(std::nanf(""), 0.f, 0.f));
	head.UpdateLastPoint();
	EXPECT_EQ(trail.GetPointCount(), 3u) << "a head that is not a number is not fed";
	EXPECT_EQ(trail.m_aPoints[2].m_v3Pos, oCVec3(1.5f, 0.f, 0.f));
}

TEST_F(TrailGraphic3dObject, ATrailFedPastItsCapKeepsTheCap)
{
	oSTrailRig rig;
	// Heads one unit apart with a segment of 0.5 make each feed after the first append a point. No
	// frame runs here, so no point is lost to age, only to the cap.
	oCTrailEmitPoint& head = Head(rig, 100.f, 0.5f);
	for (int i = 0; i <= 150; ++i)
	{
		head.SetPos(oCVec3(float(i), 0.f, 0.f));
		head.UpdateLastPoint();
	}
	oCTrail& trail = rig.TrailOf(head);
	EXPECT_EQ(trail.GetPointCount(), 100u);
	// Positions 51 to 150 are exactly 100 points, so the cap drops from the front and keeps the
	// newest.
	EXPECT_EQ(trail.m_aPoints[0].m_v3Pos.m_fX, 51.f) << "the oldest went";
	EXPECT_EQ(trail.m_aPoints.GetLast().m_v3Pos.m_fX, 150.f);

	// Interpolated points may take a trail past the cap: the next fixed point brings it back.
	for (int k = 0; k < 7; ++k)
		trail.m_aPoints.Insert(50) = trail.m_aPoints[50];
	ASSERT_EQ(trail.GetPointCount(), 107u);
	// The seven copies went straight into the array, past the feed's own check. This feed makes
	// 108 points, so eight have to go at once; dropping one per append would leave 107.
	head.SetPos(oCVec3(151.f, 0.f, 0.f));
	head.UpdateLastPoint();
	EXPECT_EQ(trail.GetPointCount(), 100u);
	EXPECT_EQ(trail.m_aPoints.GetLast().m_v3Pos.m_fX, 151.f);
}

TEST_F(TrailGraphic3dObject, AReleasedTrailFadesEmptiesAndIsReused)
{
	oSTrailRig rig;
	oCTrailEmitPoint& head = Head(rig, 0.5f);
	head.SetPos(oCVec3(0.f, 0.f, 0.f));
	rig.Frame();
	head.SetPos(oCVec3(0.25f, 0.f, 0.f));
	rig.Frame();
	// The trail pointer is kept because head is not to be used once its emit point is removed,
	// while the trail lives on in the tank.
	oCTrail* trail = head.m_pTrail;
	EXPECT_GT(trail->m_fAge, 0.f);
	head.SetPos(oCVec3(0.75f, 0.f, 0.f));
	// With false the trail stays behind to fade; with true, as at the end of this test, it is
	// taken out of the tank at once.
	rig.m_oTrail.RemoveEmitPoint(head, false);
	// A negative age marks a released trail. It starts at -1 and goes further down with each
	// frame, so it cannot be confused with a living trail, whose age counts up from 0.
	EXPECT_EQ(trail->m_fAge, -1.f);
	EXPECT_TRUE(trail->IsRecycled());
	EXPECT_EQ(trail->m_aPoints.GetLast().m_v3Pos.m_fX, 0.75f) << "one last feed: the trail ends where the head was";
	EXPECT_TRUE(rig.m_oTrail.GetEmitPoints().IsEmpty());
	EXPECT_TRUE(rig.m_oTrail.IsRenderable());

	// The limit of 100 turns a trail that never empties into a failure instead of an endless loop.
	// A life of 0.5 at 1/60 per frame is 30 frames, and the bound of 32 below leaves two for
	// rounding.
	unsigned frames = 0;
	while (trail->GetPointCount() != 0 && frames < 100)
		rig.Frame(), ++frames;
	EXPECT_EQ(trail->GetPointCount(), 0u);
	EXPECT_LE(frames, 32u) << "gone within its points' life";
	EXPECT_LT(trail->m_fAge, -1.f) << "counted down since the release";
	EXPECT_FALSE(rig.m_oTrail.IsRenderable()) << "nothing left to draw";
	EXPECT_EQ(rig.m_oTrail.GetMeshBuffer()->GetVertexCount(), 0u);

	// Reuse needs an emptied trail: the same address comes back with the new life time, and the
	// tank still counts one trail.
	oCTrailEmitPoint& again = Head(rig, 2.f);
	EXPECT_EQ(again.m_pTrail, trail) << "the emptied trail is reused";
	EXPECT_EQ(trail->m_fLifeTime, 2.f);
	EXPECT_EQ(rig.m_oTrail.GetTank().GetTrailCount(), 1u);

	rig.m_oTrail.RemoveEmitPoint(again, true);
	EXPECT_EQ(rig.m_oTrail.GetTank().GetTrailCount(), 0u) << "removed with its trail";
}

TEST_F(TrailGraphic3dObject, PointsAgeAndDriftWithADampedSpeed)
{
	oSTrailRig rig;
	// The trail is added to the tank directly, without an emit point, so no feed moves its last
	// point and the positions below come from the drift alone.
	oCTrail& trail = *rig.m_oTrail.GrabTank().AddTrail();
	trail.m_fDamping = 2.f;
	oCTrailPoint p;
	p.m_v3Speed = oCVec3(0.f, 6.f, 0.f);
	p.m_fLife = 1.f;
	trail.InsertLastPoint(p);
	trail.InsertLastPoint(p);
	float const dt = 0.1f;
	rig.Frame(dt);
	// Damping is linear in dt: 1 - 2 * 0.1 = 0.8. The speed goes 6, 4.8, 3.84 and the position
	// 0.48, then 0.48 + 0.384 = 0.864. Moving before damping would give 0.6 after the first frame.
	float const f = 1.f - 2.f * dt;
	for (oCTrailPoint const& q : trail.GetPoints())
	{
		EXPECT_FLOAT_EQ(q.m_fLife, 0.9f);
		EXPECT_FLOAT_EQ(q.m_v3Speed.m_fY, 6.f * f);
		EXPECT_FLOAT_EQ(q.m_v3Pos.m_fY, 6.f * f * dt) << "moved by the damped speed";
	}
	rig.Frame(dt);
	EXPECT_FLOAT_EQ(trail.m_aPoints[0].m_v3Speed.m_fY, 6.f * f * f);
	EXPECT_FLOAT_EQ(trail.m_aPoints[0].m_v3Pos.m_fY, 6.f * f * dt + 6.f * f * f * dt);
	EXPECT_FLOAT_EQ(trail.m_fAge, 2.f * dt);
}

TEST_F(TrailGraphic3dObject, WithoutTrailsAndVerticesNothingIsRebuilt)
{
	// Declared before the rig, so the module is still there when the rig and its mesh buffer are
	// destroyed.
	oCRecordingRenderModule module;
	oSTrailRig rig;
	oCMeshBuffer& buffer = *rig.m_oTrail.GetMeshBuffer();
	EXPECT_TRUE(buffer.IsInstalled());
	// Forgets the calls made during set-up, so that what is recorded from here on comes from the
	// frames.
	module.m_asCalls.clear();
	rig.Frame();
	EXPECT_FALSE(rig.m_oTrail.IsRenderable());
	EXPECT_TRUE(module.m_asCalls.empty()) << "the buffer was not touched";

	oCTrailEmitPoint& head = Head(rig);
	head.SetPos(oCVec3(0.f, 0.f, 0.f));
	rig.Frame();
	// A first feed gives two points, even with the head still at its start, and each point gives
	// two vertices.
	EXPECT_EQ(buffer.GetVertexCount(), 4u);
	EXPECT_EQ(buffer.m_uChannelMask, c_oITrailGraphic3dObjectMeshFlags);
	EXPECT_EQ(module.Count("InstallMeshBuffer"), 1) << "the unlock uploads the new mesh";
	EXPECT_TRUE(rig.m_oTrail.IsRenderable());
	// Both points lie at the origin, so the box is flat in X and Z and reaches 1 to either side in
	// Y.
	EXPECT_EQ(rig.m_oTrail.GetLocalBounds(), (oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(0.f, 1.f, 0.f)}));

	// The object stops being renderable at once, but its vertices stay in the buffer until the
	// next frame rebuilds it. After that an idle frame touches nothing again.
	rig.m_oTrail.ClearAllTrailsAndEmitPoints();
	EXPECT_FALSE(rig.m_oTrail.IsRenderable());
	rig.Frame();
	EXPECT_EQ(buffer.GetVertexCount(), 0u) << "the vertices of the cleared trails go with one last rebuild";
	module.m_asCalls.clear();
	rig.Frame();
	EXPECT_TRUE(module.m_asCalls.empty());
}

TEST_F(TrailGraphic3dObject, InsertsOneUnlitPrimitiveWithTheShadowRule)
{
	oSTrailRig rig;
	oCParticleDrawLog log;
	EXPECT_FALSE(rig.m_oTrail.InsertToPipeline(log)) << "no vertex yet";
	EXPECT_TRUE(log.m_aPrimitives.empty());
	oCTrailEmitPoint& head = Head(rig);
	head.SetPos(oCVec3(0.f, 0.f, 0.f));
	rig.m_pNode->SetTranslation(oCVec3(3.f, 0.f, 0.f));
	// The world transform is brought up to date by hand before the frame, since the primitive's
	// matrix is compared with the new translation below.
	rig.m_pNode->ForceUpdateWorldTransformRec();
	rig.Frame();

	struct
	{
		unsigned m_uAlpha;
		// A default oCTriBool means that the material gives no answer, and the alpha mode then
		// decides. The node has a veto: in the last case the material says yes twice and the
		// result is still no.
		oCTriBool m_oCasts;
		oCTriBool m_oReceives;
		bool m_bNodeCasts;
		bool m_bNodeReceives;
		bool m_bCasts;
		bool m_bReceives;
		char const* m_szWhy;
	} const cases[] = {
		{oCMaterial::AlphaMode::Opaque, oCTriBool(), oCTriBool(), true, true, true, true, "an opaque material casts and receives by default"},
		{oCMaterial::AlphaMode::Blend, oCTriBool(), oCTriBool(), true, true, false, true, "a blended one does not cast by default"},
		{oCMaterial::AlphaMode::Blend, oCTriBool(true), oCTriBool(false), true, true, true, false, "the material's own answers"},
		{oCMaterial::AlphaMode::Opaque, oCTriBool(true), oCTriBool(true), false, false, false, false, "a node that neither casts nor receives"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCTResourcePtr<oCMaterial> material = NewMaterial(c.m_uAlpha);
		material->SetCastsShadows(c.m_oCasts);
		material->SetReceivesShadow(c.m_oReceives);
		rig.m_oTrail.SetMaterial(material.Get());
		rig.m_pNode->SetCastsShadow(c.m_bNodeCasts);
		rig.m_pNode->SetReceivesShadow(c.m_bNodeReceives);
		// The log would otherwise keep the primitives of earlier cases, and the count of one could
		// not be checked.
		log.m_aPrimitives.clear();
		EXPECT_TRUE(rig.m_oTrail.InsertToPipeline(log));
		ASSERT_EQ(log.m_aPrimitives.size(), 1u);
		oCDrawPrimitive const& p = log.m_aPrimitives[0];
		EXPECT_TRUE(p.m_bUnlit);
		EXPECT_EQ(p.m_pLightConfig, nullptr);
		EXPECT_EQ(p.m_bCastsShadows, c.m_bCasts);
		EXPECT_EQ(p.m_bReceivesShadows, c.m_bReceives);
		EXPECT_EQ(p.m_pMeshBuffer, rig.m_oTrail.GetMeshBuffer());
		EXPECT_EQ(p.m_pMaterial, material.Get());
		EXPECT_EQ(p.m_m4World.GetTranslation(), oCVec3(3.f, 0.f, 0.f)) << "the node's world matrix";
		// Compared by address: the primitive points at the trail object's own box and holds no
		// copy, so the object must outlive it.
		EXPECT_EQ(p.GetWorldBounds(), &rig.m_oTrail.GetWorldBounds());
		rig.m_oTrail.SetMaterial(nullptr);
	}
	log.m_bAccept = false;
	EXPECT_FALSE(rig.m_oTrail.InsertToPipeline(log)) << "the handler's answer";
}

TEST_F(TrailGraphic3dObject, JoinsItsStepWithItsGraphAndLeavesItOnDetach)
{
	oCSceneGraph graph;
	graph.SetEditorMode();
	oCScheduler& scheduler = *graph.GrabScheduler();
	oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
	oCTrailGraphic3dObject a, b;
	node->AttachObject(a);
	EXPECT_FALSE(a.IsUpdateRegistered()) << "a node in no graph has no scheduler";
	graph.AttachToRootNode(*node);
	EXPECT_TRUE(a.IsUpdateRegistered()) << "joins with its node";
	node->AttachObject(b);
	// The first object has already joined when the second is attached. The step is looked up once
	// here and compared later, to show that it is kept while one member is left.
	oIScheduleStep* step = scheduler.FindSingleStepByPriorityAndId(-12100, 4803);
	ASSERT_NE(step, nullptr);
	EXPECT_EQ(scheduler.GetStepsCount(), 1u) << "one step shared by every trail object";
	node->DetachObject(a);
	EXPECT_FALSE(a.IsUpdateRegistered());
	EXPECT_EQ(scheduler.FindSingleStepByPriorityAndId(-12100, 4803), step);
	node->DetachObject(b);
	// The last object to leave takes the step with it, so the pointer held in step must not be
	// followed from here on.
	EXPECT_EQ(scheduler.FindSingleStepByPriorityAndId(-12100, 4803), nullptr) << "the emptied step is gone";
	oDelete(node);
}
