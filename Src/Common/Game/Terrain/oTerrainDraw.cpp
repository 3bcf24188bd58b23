// Debug drawing of the terrain objects. The immediate renderer's
// declarations do not mix with the resource headers of a unity batch, so
// this file is built alone.
#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Game/Terrain/oBasicHeightMapLimiterGo.h"
#include "Game/Terrain/oHmGeneratorTiled.h"
#include "Game/Terrain/oHmPhysicGenerators.h"

#include "Basis/oDebugDrawFlagsMgr.h"
#include "Math/Geometry/oImRenderer.h"
#include "Physics/oPhysicSceneContext.h"
#include "Physics/oPhysicTerrain.h"
#include "Render/Meshes/oMeshBuffer.h"

void oCBasicHeightMapGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCPosRotGo::DebugDraw(renderer, info);
	// Generators are drawn after the object itself; a disabled one is skipped, and an enabled one
	// applies its own conditions.
	for (oIHmGenerator const* g : m_apGenerators)
		if (g->IsEnabled())
			g->DebugDraw(renderer, info);
}

void oCBasicHeightMapLimiterGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCDynPosRotGo::DebugDraw(renderer, info);
	// The box is already in world space, so no placement is passed.
	renderer.DrawOBox(m_oWorldBox, info.m_oOptions);
}

void oIHmGeneratorTiledGeometry::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	// Drawing needs an attached terrain, a selection or preselection, and the graphic debug flag,
	// all three together.
	if (!m_pHm || !(info.m_bPreSelected || info.m_bSelected) || !info.HasFlag(oEngineDebugDrawFlags::c_iGraphic))
		return;
	oCMatrix4 placement;
	// Unturned, as the tiles are: the terrain does not turn.
	placement.SetPlacement(oCQuaternion::Identity, oCVec3(1.f, 1.f, 1.f), m_pHm->GetInitialPos());
	oCImDrawOpt options = info.m_oOptions;
	// Only the colour is replaced; the other options stay as the caller set them.
	options.m_oColor = info.m_oColor;
	// Tiles without a mesh buffer are passed over, and the rest share one placement because their
	// vertices are relative to the terrain and not to the tile.
	for (oSHmGeneratorMeshInfo const& tile : m_aTiles)
		if (tile.m_pMeshBuffer)
			renderer.DrawMeshBuffer(tile.m_pMeshBuffer, placement, options);
}

void oCHmGeneratorPhysicTerrain::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	// The generator's own switch and the physics flag must both be on, and a body must exist.
	if (m_bDebugDraw && m_pBody && info.HasFlag(oIPhysicSceneContext::c_iDebugDrawFlag))
		m_pBody->DebugDraw(renderer, info.m_oOptions);
}

void oCHmGeneratorTiledPhysicTerrainMesh::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	// The list can hold null entries, hence the test for each body.
	for (oIStaticTriangleMesh const* body : m_apBodies)
		if (body)
			body->DebugDraw(renderer, info.m_oOptions);
}
