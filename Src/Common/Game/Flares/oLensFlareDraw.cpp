// The spawner's editor drawing, apart: the immediate renderer's header and
// the resource headers do not mix in one unit.
#include "Game/Flares/oLensFlareObjects.h"

#include "Math/Geometry/oImRenderer.h"

void oCLensFlareSpawner::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (info.m_bInGame)
		return;
	oCVec3 const position = GetPos();
	float const radius = m_oFlare.GetOcclusionRadius();
	oCMatrix4 at = oCMatrix4::Identity;
	at.SetTranslation(position);
	renderer.DrawSphere(at, radius, info.m_oOptions);
	renderer.DrawArrow(position, position + GetRot().ComputeAt() * radius, 0.3f, info.m_oOptions);
	renderer.DrawIcon(oCTStrLiteral<char>("Editor/Icon/icon-lens-instance.png"), position, 0.f, oColors::White, false);
}
