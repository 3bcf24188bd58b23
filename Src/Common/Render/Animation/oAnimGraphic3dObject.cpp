/*
 * Drives a skinned object from animation to drawing. While the object is in a scene graph with a
 * scheduler, a step advances the blend node, turns its local result into m_oWorldPose and refits
 * the bounds; InsertToPipeline then hands the matrices of the pose in use to the drawing code. A
 * manual pose takes the place of the blend node's output. The skeleton comes from the first
 * geometry that has one, and later geometries are bound to it until the last one is removed.
 */
#include "Render/Animation/oAnimGraphic3dObject.h"

#include <cmath>
#include <initializer_list>

#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oSceneGraph.h"
#include "Spatial/oTriangleMesh.h"
#include "Threading/oScheduler.h"

namespace
{
	// Registering and unregistering both go through this type with the same priority and id, which
	// must stay in agreement for the object to be found again.
	typedef oCTArrayScheduleStep<oCAnimGraphic3dObject, &oCAnimGraphic3dObject::_UpdateInternalAnimTree> oTAnimStep;

	// Every float of every matrix finite, and the bone box too (the empty
	// box's corners are the largest finite floats). Each value times 0 is 0,
	// or NaN for a NaN or an infinity: one sum tells without a branch per value.
	bool IsFinitePose(oCWorldAnimPose const& pose)
	{
		float sum = 0.f;
		for (oCMatrix4 const& m : pose.m_amMatrices)
			for (unsigned r = 0; r < 4; ++r)
				for (unsigned c = 0; c < 4; ++c)
					sum += m.m_af[r][c] * 0.f;
		oCBox3 const& b = pose.m_b3Bounds;
		for (oCVec3 const* corner : {&b.m_v3Min, &b.m_v3Max})
			sum += corner->m_fX * 0.f + corner->m_fY * 0.f + corner->m_fZ * 0.f;
		// A NaN never equals 0, so one bad value fails the whole pose. This relies on IEEE
		// arithmetic: a build that lets the compiler assume finite numbers could reduce the sum to
		// a constant 0.
		return sum == 0.f;
	}

	bool IsFiniteBox(oCBox3 const& b)
	{
		return std::isfinite(b.m_v3Min.m_fX) && std::isfinite(b.m_v3Min.m_fY) && std::isfinite(b.m_v3Min.m_fZ) &&
			   std::isfinite(b.m_v3Max.m_fX) && std::isfinite(b.m_v3Max.m_fY) && std::isfinite(b.m_v3Max.m_fZ);
	}
} // namespace

void oCAnimGraphic3dObject::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Anim 3d object")); }
oREGISTER_CLASS(oCAnimGraphic3dObject)

void oIAnimationProcessor::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oIAnimationProcessor)
oIAnimationProcessor::~oIAnimationProcessor() = default;

oCAnimGraphic3dObject::oCAnimGraphic3dObject() = default;

oCAnimGraphic3dObject::~oCAnimGraphic3dObject()
{
	// Left here, while the object is still this class: the base destructor
	// would detach it without taking it out of the step.
	if (oI3dGraphNode* node = GetNode())
		node->DetachObject(*this);
	// Does nothing when detaching has already taken the object out of the step.
	UnregisterFromScheduler();
}

// --- the step --------------------------------------------------------------------------

void oCAnimGraphic3dObject::AttachedToGraph(oCSceneGraph& graph)
{
	oCGraphic3dObject::AttachedToGraph(graph);
	// Comes after the base call because it looks up the scheduler through GetSceneGraph.
	RegisterToScheduler();
}

void oCAnimGraphic3dObject::DetachingFromGraph()
{
	UnregisterFromScheduler();
	oCGraphic3dObject::DetachingFromGraph();
}

// m_pStepScheduler is both the mark of being registered and the scheduler to leave later, so
// repeated calls register once. Without a graph or a scheduler nothing happens, and the next
// attachment tries again.
void oCAnimGraphic3dObject::RegisterToScheduler()
{
	oCSceneGraph* graph = GetSceneGraph();
	oCScheduler* scheduler = graph ? graph->GrabScheduler() : nullptr;
	if (m_pStepScheduler || !scheduler)
		return;
	oTAnimStep::RegisterToScheduler(*scheduler, *this, oCTStrLiteral<char>("Anim 3d objects"), c_iStepPriority, c_uStepId, false);
	m_pStepScheduler = scheduler;
}

void oCAnimGraphic3dObject::UnregisterFromScheduler()
{
	if (!m_pStepScheduler)
		return;
	oTAnimStep::UnregisterFromScheduler(*m_pStepScheduler, *this, c_iStepPriority, c_uStepId);
	m_pStepScheduler = nullptr;
}

// --- animations ------------------------------------------------------------------------

void oCAnimGraphic3dObject::SetAnimation(oCTResourcePtr<oCAnimation> const& animation, bool loop, oSRootMotion::EType rootMotion)
{
	BlendAnimation(animation, 0.f, loop, rootMotion);
}

void oCAnimGraphic3dObject::BlendAnimation(oCTResourcePtr<oCAnimation> const& animation, float blendTime, bool loop,
	oSRootMotion::EType rootMotion)
{
	m_oBlendNode.BlendAnimation(oCAnimationPlay(animation, loop, rootMotion, 0.f, 1.f, c_fAnimNoNotification), blendTime);
}

void oCAnimGraphic3dObject::_UpdateInternalAnimTree(oSTime const& time)
{
	// A paused step, or one that is not a number, leaves the pose alone; ShowCurrentPlay is the
	// way to show a new request meanwhile.
	if (!(time.m_fDelta > 0.f))
		return;
	// UpdateManualWorldPose leaves the step, but attaching to a graph or ClearManualPose joins it
	// again, so a manual pose can be met here. Only the bounds follow it; the blend node does not
	// advance.
	if (m_pManualPose)
	{
		RecomputeGfxObjectBBox();
		return;
	}
	if (!m_oBlendNode.GetCurrentAnimation())
	{
		_ShowBindPose();
		return;
	}
	int wraps = 0;
	// The update stands first in the condition: play time advances and events go out even without
	// a node or skeleton. The node is asked for afterwards, when a callback may already have
	// detached the object.
	if (m_oBlendNode.Update(time, wraps) && GetNode() && m_pSkeleton)
	{
		m_oBlendNode.GetResultPose().ComputeWorldPose(m_oWorldPose, *m_pSkeleton);
		RecomputeGfxObjectBBox();
	}
}

void oCAnimGraphic3dObject::ShowCurrentPlay()
{
	if (m_pManualPose || !GetNode() || !m_pSkeleton)
		return;
	if (!m_oBlendNode.GetCurrentAnimation())
	{
		_ShowBindPose();
		return;
	}
	// A step of 0 evaluates a request the node has not shown yet.
	oSTime const still;
	int wraps = 0;
	// Answers false when nothing was requested since the last update, and the pose and bounds then
	// stay as they are.
	if (m_oBlendNode.Update(still, wraps))
	{
		m_oBlendNode.GetResultPose().ComputeWorldPose(m_oWorldPose, *m_pSkeleton);
		RecomputeGfxObjectBBox();
	}
}

void oCAnimGraphic3dObject::_ShowBindPose()
{
	if (!m_pSkeleton)
		return;
	m_pSkeleton->GetBindPose(m_oWorldPose);
	// RecomputeGfxObjectBBox builds the object's box from this member and not from the matrices,
	// so it has to match the bind pose.
	m_oWorldPose.m_b3Bounds = m_pSkeleton->GetBindPoseBounds();
}

// --- manual poses ----------------------------------------------------------------------

void oCAnimGraphic3dObject::UpdateManualWorldPose(oCWorldAnimPose const& pose)
{
	// Only the address is kept: the caller's pose must stay alive until another one replaces it or
	// ClearManualPose copies it. Having left the step, the object refits its bounds to later
	// changes only when this is called again.
	m_pManualPose = &pose;
	UnregisterFromScheduler();
	RecomputeGfxObjectBBox();
}

void oCAnimGraphic3dObject::ClearManualPose()
{
	// The copy ends the dependence on the caller's pose, and the object keeps showing the same
	// matrices. The second test avoids copying the member onto itself when called twice.
	if (m_pManualPose && m_pManualPose != &m_oManualCopy)
	{
		m_oManualCopy = *m_pManualPose;
		m_pManualPose = &m_oManualCopy;
	}
	RegisterToScheduler();
	RecomputeGfxObjectBBox();
}

oCMatrix4 oCAnimGraphic3dObject::GetFirstRootBoneMatrix() const
{
	oCWorldAnimPose const& pose = GetPoseInUse();
	unsigned const root = m_pSkeleton ? m_pSkeleton->GetFirstRootBoneId() : c_uNoBone;
	// The one range test also covers an empty pose.
	if (root >= pose.m_amMatrices.GetLength())
		return oCMatrix4::Identity;
	return pose.m_amMatrices[root];
}

// The offset is turned by the bone, moved to the bone's place and then taken through world. For an
// unrotated bone at (0, 2, 0), an offset of (1, 0, 0) and a world that only moves by (10, 0, 0),
// the answer is (11, 2, 0). An unknown bone answers the object's own position.
oCVec3 oCAnimGraphic3dObject::ComputeBonePosition(unsigned bone, oCMatrix4 const& world, oCVec3 const& offset) const
{
	oCWorldAnimPose const& pose = GetPoseInUse();
	if (bone >= pose.m_amMatrices.GetLength())
		return world.GetTranslation();
	oCMatrix4 const& m = pose.m_amMatrices[bone];
	return world.TransformPoint(m.TransformVector(offset) + m.GetTranslation());
}

// --- geometry --------------------------------------------------------------------------

void oCAnimGraphic3dObject::SetGeometry(oCTResourcePtr<oCGeometry> const& geometry)
{
	oCGraphic3dObject::SetGeometry(geometry);
	_TakeSkeletonAndBindings();
}

void oCAnimGraphic3dObject::ForceReplaceGeometry(oCTResourcePtr<oCGeometry> const& geometry)
{
	oCGraphic3dObject::ForceReplaceGeometry(geometry);
	_TakeSkeletonAndBindings();
}

void oCAnimGraphic3dObject::_TakeSkeletonAndBindings()
{
	oCGeometry const* geometry = GetGeometry().Get();
	// A skeleton already held is kept, so replacing the geometry does not disturb the running
	// animation; the new meshes are bound to the old skeleton.
	if (!m_pSkeleton)
	{
		m_pSkeleton = geometry ? geometry->GetSkeleton() : oCTResourcePtr<oCSkeleton>();
		m_oBlendNode.SetSkeleton(m_pSkeleton);
		_ShowBindPose();
	}
	if (!m_pSkeleton)
		return;
	if (geometry)
		RebuildMeshToSkeletonBinding(*geometry);
	_TakeDistance();
	// The base bounded the geometry before the pose and distance were known.
	RecomputeGfxObjectBBox();
}

void oCAnimGraphic3dObject::_TakeDistance()
{
	oCGeometry const* geometry = GetGeometry().Get();
	float const distance = geometry ? geometry->GetMaxDistanceBoneToVx() : 0.f;
	// A negative distance or one that is not a number becomes 0, which makes
	// RecomputeGfxObjectBBox estimate from the geometry's box instead.
	m_fMaxDistanceBoneToVx = distance > 0.f ? distance : 0.f;
}

void oCAnimGraphic3dObject::RemoveGeometry()
{
	oCGraphic3dObject::RemoveGeometry();
	if (!m_pSkeleton)
		return;
	m_fMaxDistanceBoneToVx = 0.f;
	// The base may still hold a geometry after the removal; the skeleton then stays and only the
	// distance is read again. Otherwise it is let go, so the next geometry can bring its own.
	if (GetGeometry())
		_TakeDistance();
	else
		m_pSkeleton.Clear();
}

void oCAnimGraphic3dObject::RebuildMeshToSkeletonBinding(oCGeometry const& geometry)
{
	oCTVector<oCTResourcePtr<oCMesh>> const& meshes = geometry.GetMeshes();
	if (meshes.IsEmpty())
		return;
	// Bindings match the meshes by index. Starting from an empty list keeps a mesh without a
	// buffer from inheriting the binding of an earlier geometry.
	m_aBindings.Clear();
	m_aBindings.SetLength(meshes.GetLength());
	if (!m_pSkeleton)
		return;
	for (unsigned i = 0; i < meshes.GetLength(); ++i)
	{
		oCMeshBuffer const* buffer = meshes[i] ? meshes[i]->UiGetMeshBuffer() : nullptr;
		// A partial binding is kept: its missing slots draw as identity.
		if (buffer)
			m_aBindings[i].Bind(buffer->GetMeshes().GetSingle(), *m_pSkeleton);
	}
}

// --- bounds and drawing ----------------------------------------------------------------

void oCAnimGraphic3dObject::RecomputeGfxObjectBBox()
{
	oCWorldAnimPose const& pose = GetPoseInUse();
	// A broken pose leaves the previous bounds in place.
	if (!IsFinitePose(pose))
		return;
	oCBox3 const& bones = pose.m_b3Bounds;
	float const r = m_fMaxDistanceBoneToVx;
	oCGeometry const* geometry = GetGeometry().Get();
	oCBox3 box = oCBox3::Empty;
	// With a known bone-to-vertex distance the bone box grows by it on every side: bones from −1
	// to 1 and a distance of 0.5 give −1.5 to 1.5.
	if (r > 0.f)
	{
		box = bones;
		box.m_v3Min -= oCVec3(r, r, r);
		box.m_v3Max += oCVec3(r, r, r);
	}
	else if (geometry && !IsBoxEmpty(bones))
	{
		oCBox3 const& g = geometry->GetBBox();
		oCVec3 const centre = g.GetCenter(), extent = g.GetExtent();
		// The largest extent is used on all axes, since a bone may turn the geometry any way. With
		// bones from 0 to 2 on an axis, a centre of 1 and a largest extent of 3, the box runs from
		// −2 to 6.
		float e = extent.m_fX > extent.m_fY ? extent.m_fX : extent.m_fY;
		e = e > extent.m_fZ ? e : extent.m_fZ;
		box.m_v3Min = bones.m_v3Min + centre - oCVec3(e, e, e);
		box.m_v3Max = bones.m_v3Max + centre + oCVec3(e, e, e);
	}
	else if (geometry)
		box = geometry->GetBBox();
	// A geometry read with a broken box must not reach the cullers either.
	if (!IsBoxEmpty(box) && !IsFiniteBox(box))
		return;
	// Without a geometry or a distance this sets the empty box.
	SetLocalBounds(box);
}

void oCAnimGraphic3dObject::InsertToPipeline(oIDrawPrimitiveHandler& handler)
{
	oI3dGraphNode const* node = GetNode();
	if (!node)
		return;
	oCWorldAnimPose const& pose = GetPoseInUse();
	// Without a pose (no skeleton yet), the meshes draw as they are.
	if (pose.IsEmpty() || !m_pSkeleton)
	{
		_InsertToPipeline(handler, *node, nullptr, 0, nullptr, nullptr);
		return;
	}
	// These are pointers into the pose in use and m_aBindings, so neither may be resized while
	// they are being read.
	_InsertToPipeline(handler, *node, pose.m_amMatrices.GetData(), pose.m_amMatrices.GetLength(), m_pSkeleton.Get(),
		m_aBindings.IsEmpty() ? nullptr : m_aBindings.GetData());
}
