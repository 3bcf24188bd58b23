/*
 * Ages, feeds and meshes trails of points once a frame, and hands the resulting ribbons to the
 * renderer as a single primitive. Entering a scene graph registers the frame step with that
 * graph's scheduler; leaving the graph takes it off again. Within the step the points age first,
 * the emit points then write their heads into the trails, and last the tank becomes vertices and
 * local bounds. The step, Reserve and the clearing calls share the tank, the mesh buffer and the
 * strip lengths. Emit point records move between a live list and a free list and are deleted with
 * the object.
 */
#include "Render/Trails/oTrailGraphic3dObject.h"

#include <cmath>

#include "Render/Draw/oDrawPrimitiveHandler.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Scene/oSceneGraph.h"
#include "Threading/oScheduler.h"

typedef oCTArrayScheduleStep<oCTrailGraphic3dObject, &oCTrailGraphic3dObject::_UpdateNodeCallback> oTTrailObjectStep;

void oITrailGraphic3dObject::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oITrailGraphic3dObject)

void oCTrailGraphic3dObject::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCTrailGraphic3dObject)

// --- the base ------------------------------------------------------------------------------

oITrailGraphic3dObject::oITrailGraphic3dObject()
	: m_pMeshBuffer(oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow | oCMeshBuffer::c_uRequestKeepRamData)))
{
	// Rebuilt every frame: uploaded again into the same GL streams.
	m_pMeshBuffer->m_bUpdateInPlace = true;
}

oITrailGraphic3dObject::~oITrailGraphic3dObject()
{
	m_pMaterial.Clear();
	m_pMeshBuffer.Clear();
}

void oITrailGraphic3dObject::SetMaterial(oCMaterial* material) { m_pMaterial = material; }

bool oITrailGraphic3dObject::InsertToPipeline(oIDrawPrimitiveHandler& handler)
{
	oI3dGraphNode const* node = GetNode();
	if (!node || !m_pMeshBuffer || m_pMeshBuffer->GetVertexCount() == 0)
		return false;
	oCDrawPrimitive p;
	p.SetWorldBounds(&GetWorldBounds());
	p.m_m4World = node->GetWorldTransform();
	p.m_pMeshBuffer = m_pMeshBuffer.Get();
	p.m_pGeometry = p.m_pMeshBuffer;
	p.m_pMaterial = m_pMaterial.Get();
	// Ribbons carry their own colours: no lighting.
	p.m_bUnlit = true;
	p.m_pLightConfig = nullptr;
	// A null material does not stop the primitive: it goes out with the shadow flags it was
	// constructed with.
	if (oCMaterial const* material = m_pMaterial.Get())
	{
		p.m_bCastsShadows = oCGraphic3dObject::ComputeCastsShadows(*node, *material);
		p.m_bReceivesShadows = oCGraphic3dObject::ComputeReceivesShadows(*node, *material);
	}
	return handler.InsertPrimitive(p);
}

void oITrailGraphic3dObject::_RebuildMesh(bool invalidateAll)
{
	oCMeshBuffer& buffer = *m_pMeshBuffer;
	buffer.Lock();
	if (invalidateAll)
		buffer.InvalidateAllLockFlags();
	buffer.m_uChannelMask = c_oITrailGraphic3dObjectMeshFlags;
	oCBox3 box;
	// Strips of unchanged lengths keep their triangles: the indices are not uploaded again.
	bool const triangles = m_oTank.BuildTriangleMesh(buffer.GrabMeshes().GrabSingle(), box, m_auStripLengths);
	// The full set is 0x2D; without the index bit 0x20 it is 0x0D, which leaves the indices
	// unmarked.
	buffer.AddLockFlags(triangles ? c_oITrailGraphic3dObjectMeshFlags : c_oITrailGraphic3dObjectMeshFlags & ~c_oITrailGraphic3dObjectIndexFlag);
	SetLocalBounds(box);
	// The tank's box holds every vertex: the unlock need not walk them again.
	buffer.SetFixedBox(true);
	buffer.SetBBox(box);
	buffer.Unlock();
}

// --- emit points -----------------------------------------------------------------------------

void oCTrailEmitPoint::SetPos(oCVec3 const& p)
{
	m_oPoint.m_v3Pos = p;
	float const unset = 3.4028235e38f;
	// The start is captured once: after the first call it no longer equals the maximum-float
	// marker, and later calls move just the head.
	if (m_v3StartPos.m_fX == unset && m_v3StartPos.m_fY == unset && m_v3StartPos.m_fZ == unset)
		m_v3StartPos = p;
}

bool oCTrailEmitPoint::TestNewSegmentCreation(oCTrailPoint const& q) const
{
	return m_oPoint.m_v3Pos.GetSquareDistance(q.m_v3Pos) > m_fSegmentLength * m_fSegmentLength;
}

bool oCTrailEmitPoint::TestLastPointRefresh(oCTrailPoint const& q) const
{
	return m_oPoint.m_v3Pos.GetSquareDistance(q.m_v3Pos) > m_fRefreshDistance * m_fRefreshDistance;
}

void oCTrailEmitPoint::UpdateLastPoint() const
{
	oCVec3 const& head = m_oPoint.m_v3Pos;
	if (!m_pTrail || !std::isfinite(head.m_fX) || !std::isfinite(head.m_fY) || !std::isfinite(head.m_fZ))
		return;
	oCTrail& trail = *m_pTrail;
	unsigned const n = trail.GetPointCount();
	if (n == 0)
	{
		// Two points go in at once so that a fresh trail already has a segment: the first is the
		// head's data put back at the start position, the second the head itself.
		trail.InsertLastPoint(m_oPoint).m_v3Pos = m_v3StartPos;
		trail.InsertLastPoint(m_oPoint);
		return;
	}
	// The last point moves with the head, so the distance is measured from the one before it. With
	// a segment length of 10, a head 9 away only moves the last point; at 11 that point stays
	// where it was and the head is appended. Testing n == 1 first keeps n - 2 from wrapping.
	if (n == 1 || !TestNewSegmentCreation(trail.m_aPoints[n - 2]))
	{
		trail.SetLastPoint(m_oPoint);
		return;
	}
	// Interpolation may have taken a trail past the cap: the oldest points
	// go until the new head brings it back to the cap.
	unsigned const cap = m_uMaxPoints > 2 ? m_uMaxPoints : 2;
	// With a cap of 100 and 103 points, three go here, then recycling the oldest for the new head
	// leaves 100. The floor of 2 keeps a segment even for a cap of 0 or 1.
	while (trail.GetPointCount() > cap)
		trail.RemoveFirstPoint();
	if (trail.GetPointCount() >= cap)
		trail.RecycleFirstPointToLast(m_oPoint);
	else
		trail.InsertLastPoint(m_oPoint);
}

// --- the object ------------------------------------------------------------------------------

oCTrailGraphic3dObject::~oCTrailGraphic3dObject()
{
	// The base destructor would leave the node without reaching this class's hooks.
	if (oI3dGraphNode* node = GetNode())
		node->DetachObject(*this);
	// This moves the live records into the free list, so the loop below deletes them all.
	ClearAllTrailsAndEmitPoints();
	for (oCTrailEmitPoint* point : m_aFreeEmitPoints)
		oDelete(point);
	m_aFreeEmitPoints.Clear();
}

oCTrailEmitPoint* oCTrailGraphic3dObject::AddEmitPoint(float life, float damping)
{
	oCTrailEmitPoint* point = nullptr;
	if (m_aFreeEmitPoints.IsEmpty())
		point = oNew<oCTrailEmitPoint>();
	else
	{
		point = m_aFreeEmitPoints.GetLast();
		m_aFreeEmitPoints.Truncate(m_aFreeEmitPoints.GetLength() - 1); // keeps the block
		*point = oCTrailEmitPoint();
	}
	point->m_oPoint.m_fLife = life;
	oCTrail* trail = m_oTank.AddOrRecycleTrail();
	trail->m_fLifeTime = life;
	trail->m_fDamping = damping;
	point->m_pTrail = trail;
	// The index is taken before the append, so it equals the point's place in the list;
	// RemoveEmitPoint relies on that.
	point->m_uListIndex = m_aEmitPoints.GetLength();
	m_aEmitPoints.AddCopy(point);
	return point;
}

void oCTrailGraphic3dObject::RemoveEmitPoint(oCTrailEmitPoint& point, bool removeTrail)
{
	// The range is tested before the entry is read, and the entry must be this very point, so
	// removing a point again while it waits in the free list does nothing.
	unsigned const at = point.m_uListIndex;
	if (at >= m_aEmitPoints.GetLength() || m_aEmitPoints[at] != &point)
		return; // not one of this object's
	if (oCTrail* trail = point.m_pTrail)
	{
		// A negative age marks a trail without a head: _AgeTrails then counts it further down,
		// from -1 to -1.02 after a step of 0.02.
		trail->m_fAge = -1.f;
		if (removeTrail)
			m_oTank.RemoveTrail(*trail);
		else
		{
			m_oTank.RecycleTrail(*trail);
			point.UpdateLastPoint();
		}
	}
	// The last point takes the freed place: a removal costs the same
	// whatever the count.
	oCTrailEmitPoint* last = m_aEmitPoints.GetLast();
	// If the point is itself the last, it is written over itself and the truncation drops it.
	m_aEmitPoints[at] = last;
	last->m_uListIndex = at;
	m_aEmitPoints.Truncate(m_aEmitPoints.GetLength() - 1);
	point.m_pTrail = nullptr;
	m_aFreeEmitPoints.AddCopy(&point);
}

void oCTrailGraphic3dObject::ClearAllTrailsAndEmitPoints(bool keepTrails)
{
	// The records keep their old trail pointer here; AddEmitPoint resets a record to defaults
	// before handing it out again.
	for (oCTrailEmitPoint* point : m_aEmitPoints)
		m_aFreeEmitPoints.AddCopy(point);
	m_aEmitPoints.Truncate(0);
	if (keepTrails)
		m_oTank.EmptyAllTrails();
	else
		m_oTank.ClearAllTrails();
	InvertLocalBounds();
}

void oCTrailGraphic3dObject::Reserve(unsigned heads, unsigned trails, unsigned points)
{
	m_aEmitPoints.Reserve(heads);
	m_aFreeEmitPoints.Reserve(heads);
	// Live and free records count together: with 3 live, 2 free and 8 heads asked for, three are
	// made.
	while (m_aEmitPoints.GetLength() + m_aFreeEmitPoints.GetLength() < heads)
		m_aFreeEmitPoints.AddCopy(oNew<oCTrailEmitPoint>());
	m_oTank.ReserveTrails(trails, points);
	m_auStripLengths.Reserve(trails);
	oCMeshBuffer* buffer = m_pMeshBuffer.Get();
	if (!buffer || points < 2)
		return;
	// A double-sided strip per trail: two vertices a point, four triangles a
	// segment. The mesh is rebuilt at the next step: its content may go.
	buffer->Lock();
	oSTriangleMesh& mesh = buffer->GrabMeshes().GrabSingle();
	if (mesh.GetNbVertices() < trails * points * 2)
		mesh.SetVertexCount(trails * points * 2);
	// For 10 trails of 100 points this asks for 2000 vertices and 10 * 99 * 4 = 3960 triangles.
	// The early return for fewer than 2 points keeps points - 1 from wrapping at 0.
	if (mesh.GetNbTriangles() < trails * (points - 1) * 4)
		mesh.SetTriangleCount(trails * (points - 1) * 4);
	mesh.ClearContentKeepAlloc();
	// The content is gone, so the remembered lengths must go too; otherwise the next build could
	// match them and leave out the triangles.
	m_auStripLengths.Truncate(0);
	buffer->Unlock();
}

void oCTrailGraphic3dObject::AttachedToGraph(oCSceneGraph& graph)
{
	oITrailGraphic3dObject::AttachedToGraph(graph);
	oCScheduler* scheduler = graph.GrabScheduler();
	// A step that is already registered is not registered twice.
	if (!scheduler || m_pScheduler)
		return;
	oTTrailObjectStep::RegisterToScheduler(*scheduler, *this, oCTStr<char>(), c_iUpdatePriority, c_uUpdateStepId, false);
	m_pScheduler = scheduler;
}

void oCTrailGraphic3dObject::DetachingFromGraph()
{
	if (m_pScheduler)
	{
		// Priority and id must match those given at registration. The stored scheduler is used, so
		// the graph is not needed here.
		oTTrailObjectStep::UnregisterFromScheduler(*m_pScheduler, *this, c_iUpdatePriority, c_uUpdateStepId, false);
		m_pScheduler = nullptr;
	}
	oITrailGraphic3dObject::DetachingFromGraph();
}

void oCTrailGraphic3dObject::_AgeTrails(float dt)
{
	for (oCTrail* trail : m_oTank.GetTrails())
	{
		trail->m_fAge += trail->m_fAge >= 0.f ? dt : -dt;
		unsigned const n = trail->GetPointCount();
		if (n == 0)
			continue;
		float const damping = 1.f - trail->m_fDamping * dt;
		oCTrailPoint* points = trail->m_aPoints.GetData();
		for (unsigned i = n; i-- > 0;)
		{
			oCTrailPoint& p = points[i];
			p.m_fLife -= dt;
			// Speed is damped before it moves the point: a damping of 1 and a step of 0.02 keep
			// 0.98 of it.
			p.m_v3Speed = p.m_v3Speed * damping;
			p.m_v3Pos += p.m_v3Speed * dt;
		}
		// The dead tail: a trail keeps no point or at least two.
		while (trail->GetPointCount() >= 2 && trail->m_aPoints[0].m_fLife <= 0.f && trail->m_aPoints[1].m_fLife <= 0.f)
		{
			// The oldest point stays while its neighbour lives, since the segment between them
			// still shows: lives of -0.1 and 0.2 keep both, -0.1 and -0.02 do not. Dropping one of
			// two dead points would leave a lone point, so the trail is emptied instead.
			if (trail->GetPointCount() == 2)
			{
				m_oTank.EmptyTrail(*trail);
				break;
			}
			trail->RemoveFirstPoint();
		}
	}
}

void oCTrailGraphic3dObject::_UpdateNodeCallback(oSTime const& time)
{
	_AgeTrails(time.m_fDelta);
	// Feeding comes after ageing, so the head's point enters the mesh at the driver's position,
	// not one step further on.
	for (oCTrailEmitPoint const* point : m_aEmitPoints)
		point->UpdateLastPoint();
	// Both counts must be 0: after the last trail goes, one more rebuild is needed to empty the
	// mesh.
	if (m_oTank.GetTrailCount() == 0 && m_pMeshBuffer->GetVertexCount() == 0)
	{
		InvertLocalBounds();
		return;
	}
	_RebuildMesh();
}
