// Debug drawing of line of sight. The immediate renderer's declarations do
// not mix with the resource headers of a unity batch, so this file is built
// alone.
#include "GameEntity/Sight/oEntityCpntLineOfSight.h"

#include "GameEntity/Sight/oLosSceneContext.h"
#include "GameEntity/oEntity.h"
#include "Math/Geometry/oImRenderer.h"

void oCEntityCpntLineOfSight::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!info.HasFlag(oCLosSceneContext::c_iDebugFlag) && !IsDebugDrawRequested())
		return;
	oCVec3 const at = GetEntity()->GetPosition();
	renderer.DrawCircleXZ(at, m_oRadiusListener.GetValue().GetFloat(), oCImDrawOpt(oColors::Blue));
	for (oCLosSegment const& s : m_aSegments)
		renderer.DrawCircleXZ(oCVec3(s.m_v2Start.m_fX, at.m_fY, s.m_v2Start.m_fY), 0.2f, oCImDrawOpt(oColors::Blue));
	if (!m_oRayCaster.GetTree())
		return;
	oCImDrawOpt const red(oColors::Red);
	unsigned const n = m_aPolygon.GetLength();
	for (unsigned i = 0; i < n; ++i)
	{
		oCVec2 const& p = m_aPolygon[i];
		oCVec2 const& q = m_aPolygon[i ? i - 1 : n - 1];
		oCVec3 const point = at + oCVec3(p.m_fX, 0.f, p.m_fY);
		renderer.DrawCircleXZ(point, 0.1f, red);
		renderer.DrawLine(at, point, red);
		renderer.DrawLine(at + oCVec3(q.m_fX, 0.f, q.m_fY), point, red);
	}
}
