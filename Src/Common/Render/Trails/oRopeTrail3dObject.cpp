/*
 * Animates ropes as trails in the object's tank and rebuilds their ribbon mesh from a scheduler
 * step. Entering a scene graph registers the step and leaving it unregisters it; in between, each
 * run relaxes the ropes one by one and then rebuilds the mesh once. A rope and its trail are
 * created and destroyed together, and m_aRopes is the list that both the step and the clean-up
 * walk.
 */
#include "Render/Trails/oRopeTrail3dObject.h"

#include <cmath>

#include "Kernel/Runtime/oConsole.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oSceneGraph.h"
#include "Threading/oScheduler.h"

typedef oCTArrayScheduleStep<oCRopeTrail3dObject, &oCRopeTrail3dObject::_UpdateNodeCallback> oTRopeTrailStep;

void oCRopeTrail3dObject::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCRopeTrail3dObject)

oCRopeTrail3dObject::~oCRopeTrail3dObject()
{
	// The base destructor would leave the node without reaching this class's hooks.
	if (oI3dGraphNode* node = GetNode())
		node->DetachObject(*this);
	// Comes after the detach, so that the step is already unregistered when the ropes go.
	DestroyAllRopes();
}

oCRopeTrail3dObject::oCRope* oCRopeTrail3dObject::CreateRope(oCVec3 const& start, oCVec3 const& end, unsigned n)
{
	if (n < 2)
	{
		oReportError("Trails", "a rope needs two points or more, not %u", n);
		return nullptr;
	}
	// The object keeps ownership through m_aRopes; the caller's pointer is valid until DestroyRope
	// or DestroyAllRopes.
	oCRope* rope = oNew<oCRope>();
	rope->m_pTrail = m_oTank.AddTrail();
	rope->m_pTrail->m_fLifeTime = 2.f;
	rope->m_uPointCount = n;
	rope->m_v3Start = start;
	rope->m_v3End = end;
	oCTrail& trail = *rope->m_pTrail;
	for (unsigned i = 0; i < n; ++i)
	{
		oCTrailPoint p;
		if (i == 0)
			p.m_v3Pos = start, p.m_fLife = 0.f;
		else if (i == n - 1)
			p.m_v3Pos = end, p.m_fLife = 1.f;
		else
		{
			// With n = 4, point 1 has t = 0.25 and lies at 0.875 end + 0.125 start, point 2 at
			// 0.75 end + 0.25 start.
			float const t = float(i) / float(n);
			p.m_fLife = t;
			p.m_v3Pos = end * (1.f - t * 0.5f) + start * (t * 0.5f);
		}
		trail.InsertLastPoint(p);
	}
	m_aRopes.AddCopy(rope);
	return rope;
}

void oCRopeTrail3dObject::DestroyRope(oCRope& rope)
{
	// A rope not in this object's list is left alone, which also keeps its trail from being
	// removed from the wrong tank.
	if (!m_aRopes.FindAndRemove(&rope))
		return;
	if (rope.m_pTrail)
		m_oTank.RemoveTrail(*rope.m_pTrail);
	oDelete(&rope);
}

void oCRopeTrail3dObject::DestroyAllRopes()
{
	// Ends because DestroyRope takes the rope out of the list.
	while (!m_aRopes.IsEmpty())
		DestroyRope(*m_aRopes.GetLast());
}

void oCRopeTrail3dObject::AttachedToGraph(oCSceneGraph& graph)
{
	oITrailGraphic3dObject::AttachedToGraph(graph);
	oCScheduler* scheduler = graph.GrabScheduler();
	// Without a scheduler the ropes stay still; a scheduler already stored means the step is
	// registered, and a second registration is avoided.
	if (!scheduler || m_pScheduler)
		return;
	oTRopeTrailStep::RegisterToScheduler(*scheduler, *this, oCTStr<char>(), c_iUpdatePriority, c_uUpdateStepId, false);
	m_pScheduler = scheduler;
}

void oCRopeTrail3dObject::DetachingFromGraph()
{
	if (m_pScheduler)
	{
		// Must name the same priority and step id as the registration.
		oTRopeTrailStep::UnregisterFromScheduler(*m_pScheduler, *this, c_iUpdatePriority, c_uUpdateStepId, false);
		m_pScheduler = nullptr;
	}
	oITrailGraphic3dObject::DetachingFromGraph();
}

float oCRopeTrail3dObject::ComputeBlend(float tension, float dt)
{
	// At dt = 0.01, fast is 0.5 and the slack rate 0.03, so a tension of 0.5 blends 0.265.
	float const fast = 50.f * dt < 1.f ? 50.f * dt : 1.f;
	float const k = (1.f - tension) * 3.f * dt + tension * fast;
	// Above 1 a point overshoots the line between its neighbours, at 2 and
	// more the sweep diverges; NaN (a zero reference length) leaves it still.
	return k > 0.f ? (k < 1.f ? k : 1.f) : 0.f;
}

// Needs two points or more, which the caller checks: p[1] and p[n - 2] are read below.
void oCRopeTrail3dObject::_RelaxRope(oCRope& rope, float dt)
{
	oCTrail& trail = *rope.m_pTrail;
	unsigned const n = trail.GetPointCount();
	oCTrailPoint* p = trail.m_aPoints.GetData();
	m_oTank.Lock();
	// Rewritten each frame, so anchors changed on the rope take effect at the next step.
	p[0].m_v3Pos = rope.m_v3Start, p[0].m_fLife = 0.f;
	p[n - 1].m_v3Pos = rope.m_v3End, p[n - 1].m_fLife = 1.f;
	if (n >= 3)
	{
		float const k = ComputeBlend((rope.m_v3Start - rope.m_v3End).GetNorm() / rope.m_fLength, dt);
		// In place: each point sees its older neighbour already moved.
		for (unsigned i = 1; i + 1 < n; ++i)
			p[i].m_v3Pos = (p[i - 1].m_v3Pos + p[i + 1].m_v3Pos) * (0.5f * k) + p[i].m_v3Pos * (1.f - k);
		// A second pass, so that directions come from the final positions of both neighbours.
		for (unsigned i = 1; i + 1 < n; ++i)
		{
			oCVec3 const d = p[i + 1].m_v3Pos - p[i - 1].m_v3Pos;
			float const sq = d.GetSquareNorm();
			// Neighbours that coincide give a zero width instead of a division by zero. For d =
			// (3, 4, 0), inv is 0.2 and the half width (0.8, -0.6).
			float const inv = sq > c_fVecNormalizeSqEpsilon ? 1.f / std::sqrt(sq) : 0.f;
			p[i].m_v3HalfWidth.m_fX = d.m_fY * inv;
			p[i].m_v3HalfWidth.m_fY = -d.m_fX * inv;
		}
	}
	p[0].m_v3HalfWidth = p[1].m_v3HalfWidth;
	p[n - 1].m_v3HalfWidth = p[n - 2].m_v3HalfWidth;
	m_oTank.Unlock();
	trail.ComputeBounds();
}

void oCRopeTrail3dObject::_UpdateNodeCallback(oSTime const& time)
{
	unsigned points = 0;
	for (oCRope* rope : m_aRopes)
		if (rope->m_pTrail && rope->m_pTrail->GetPointCount() >= 2)
		{
			_RelaxRope(*rope, time.m_fDelta);
			points += rope->m_pTrail->GetPointCount();
		}
	// With no points left but vertices still in the mesh, the rebuild goes ahead, so destroyed
	// ropes don't stay drawn.
	if (points == 0 && m_pMeshBuffer->GetVertexCount() == 0)
		return;
	_RebuildMesh(true);
}
