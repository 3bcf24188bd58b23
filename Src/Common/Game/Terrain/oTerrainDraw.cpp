// Debug drawing of the terrain objects. The immediate renderer's
// declarations do not mix with the resource headers of a unity batch, so
// this file is built alone.
#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Game/Terrain/oBasicHeightMapLimiterGo.h"

#include "Math/Geometry/oImRenderer.h"

void oCBasicHeightMapGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCPosRotGo::DebugDraw(renderer, info);
	for (oIHmGenerator const* g : m_apGenerators)
		if (g->IsEnabled())
			g->DebugDraw(renderer, info);
}

void oCBasicHeightMapLimiterGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCDynPosRotGo::DebugDraw(renderer, info);
	renderer.DrawOBox(m_oWorldBox, info.m_oOptions);
}
