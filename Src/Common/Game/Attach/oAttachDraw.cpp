// Debug drawing of the following objects. The immediate renderer's
// declarations do not mix with the resource headers of a unity batch, so
// this file is built alone.
#include "Game/Attach/oBoneAttach.h"
#include "Game/Attach/oLocalTransformGo.h"

#include "Math/Geometry/oImRenderer.h"

void oCLocalTransformGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCMatrix4 m = oCMatrix4::Identity;
	m.SetOrientation(_CompteTransformedRot());
	m.SetTranslation(_CompteTransformedPos());
	renderer.DrawMatrix(m, 1.0f, 0.3f, info.m_oOptions);
}

void oCGoBoneAttach::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCGameObject const* attached = m_pAttached.Get();
	oCGameObject const* owner = m_pOwner.Get();
	if (!CanEvaluateWorldTransform() || !attached || !attached->IsVisible() || !owner || !owner->IsVisible())
		return;
	renderer.DrawLine(attached->GetPos(), EvaluateWorldPosition(), info.m_oOptions);
}

void oCBoneAttachGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const { m_oBoneAttach.DebugDraw(renderer, info); }
