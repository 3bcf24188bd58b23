// Debug drawing of the spot-light shadow mask, built alone: the immediate
// renderer's declarations do not mix with the resource headers of a batch.
#include "Game/Lights/oSpotLightShadowMaskGo.h"

#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"
#include "Math/Geometry/oSolidShapes.h"

void oCSpotLightShadowMaskGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCBaseLightGo const* light = m_pLight.Get();
	oCVec3 const at = light ? light->GetPos() : oCVec3(0.f, 0.f, 0.f);
	// A missing light or one practically at the mask's centre makes this false, so the lines
	// guarded by it can use light without a null test and get a real direction.
	bool const apart = light && !_IsAtLight(at);
	if (info.m_bInGame)
	{
		if (apart && light->IsVisible())
			renderer.DrawArrow(at, GetPos(), oCImRenderer::fDefaultArrowStrokeSize, oCImDrawOpt());
		return;
	}
	oCOBox3 box;
	GetWorldOBox(box);
	renderer.DrawOBox(box, info.m_oOptions);
	if (!info.m_bSelected || !apart)
		return;
	light->GetLightComponent().DebugDraw(renderer, info);
	renderer.DrawArrow(at, GetPos(), oCImRenderer::fDefaultArrowStrokeSize, oCImDrawOpt());
	oCCone cone;
	cone.m_v3Apex = at;
	// Apex, axis and half angle come from the same expressions as in _ApplySettingsToLight, so the
	// cone shows what the light is given; the height only stops it at the box's centre.
	cone.m_v3At = (GetPos() - at).GetNormalized();
	cone.m_fHeight = GetPos().GetDistance(at);
	cone.m_fHalfAngle = ComputeHalfAngle();
	renderer.DrawCone(cone, info.m_oOptions, false);
	if (oCCameraGameObject const* camera = m_pCamera.Get())
		camera->DebugDraw(renderer, info);
}
