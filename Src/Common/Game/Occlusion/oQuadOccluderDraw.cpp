// The occluder's editor drawing, apart: the immediate renderer's header and
// the resource headers do not mix in one unit.
#include "Game/Occlusion/oOcclusionSceneContext.h"

#include "Math/Geometry/oImRenderer.h"

namespace
{
	oCImDrawOpt oFilledHalfTransparent(oCImDrawOpt options)
	{
		options.m_bWireframe = false;
		options.m_bAlphaBlend = true;
		options.m_oColor.m_fA *= 0.5f;
		return options;
	}
} // namespace

void oCQuadOccluderGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCBox3 local;
	ComputeLocalBounding(local);
	renderer.DrawOBox(local, GetWorldMatrix(), info.m_oOptions);
	if (info.m_bPreSelected || info.m_bSelected)
		renderer.DrawOBox(local, GetWorldMatrix(), oFilledHalfTransparent(info.m_oOptions));
}
