// Debug drawing of the zone objects. The immediate renderer's declarations
// do not mix with the resource headers of a unity batch, so this file is
// built alone.
#include "Game/Zones/oGoCptDetect.h"
#include "Game/Zones/oSpatializedEvents.h"

#include "Math/Geometry/oImRenderer.h"

void oCSpatiatializedEventReceiverGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCGameObject::DebugDraw(renderer, info);
	renderer.DrawSphere(m_v3Position, m_fRadius, info.m_oOptions);
}

void oCGoCptDetect::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	m_oExtent.DebugDraw(renderer, m_oTransform, info.m_oOptions, true);
}
