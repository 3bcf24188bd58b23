// Debug drawing of the terrain objects. The immediate renderer's
// declarations do not mix with the resource headers of a unity batch, so
// this file is built alone.
#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Game/Terrain/oBasicHeightMapLimiterGo.h"
#include "Game/Terrain/oHmGeneratorTiled.h"

#include "Basis/oDebugDrawFlagsMgr.h"
#include "Math/Geometry/oImRenderer.h"
#include "Render/Meshes/oMeshBuffer.h"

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

void oIHmGeneratorTiledGeometry::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!m_pHm || !(info.m_bPreSelected || info.m_bSelected) || !info.HasFlag(oEngineDebugDrawFlags::c_iGraphic))
		return;
	oCMatrix4 placement;
	placement.SetPlacement(m_pHm->GetInitialRot(), oCVec3(1.f, 1.f, 1.f), m_pHm->GetInitialPos());
	oCImDrawOpt options = info.m_oOptions;
	options.m_oColor = info.m_oColor;
	for (oSHmGeneratorMeshInfo const& tile : m_aTiles)
		if (tile.m_pMeshBuffer)
			renderer.DrawMeshBuffer(tile.m_pMeshBuffer, placement, options);
}
