// Debug drawing of the spawning components, apart: the immediate renderer's
// header and the resource headers do not mix in one unity source.
#include "GameEntity/Spawning/oEntityCpntEntitySpawner.h"
#include "GameEntity/Spawning/oEntityCpntNavMeshRebuilder.h"
#include "GameEntity/Spawning/oEntitySector.h"
#include "Engine/Scene/oGameScene.h"
#include "Math/Geometry/oImRenderer.h"

void oCEntityCpntEntitySpawner::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!IsDebugDrawRequested())
		return;
	oCMatrix4 world;
	m_oLocator.ComputeWorldMatrix(world);
	renderer.DrawMatrix(world, 0.3f, oCImRenderer::fDefaultArrowStrokeSize, oCImDrawOpt::DefaultValues);
	_Settings().m_oSpawnExtent.DebugDraw3d(renderer, world, oCImDrawOpt(oColors::Blue));
}

void oCEntitySectorGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCPosRotGo::DebugDraw(renderer, info);
	// Disabled sectors show only in scenes of the tools (kind 2 and more).
	if (!m_bEnabled && !(GetScene() && GetScene()->GetOptions().m_uMode >= 2))
		return;
	oCMatrix4 placement;
	placement.SetOrientation(IsGameStarted() ? GetRot() : GetInitialRot());
	placement.SetTranslation(IsGameStarted() ? GetPos() : GetInitialPos());
	m_oExtent.DebugDraw3d(renderer, placement, oCImDrawOpt(m_bEnabled ? oColors::DarkRed : oColors::Brown));
}

void oCEntityCpntNavMeshRebuilder::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!IsDebugDrawRequested())
		return;
	renderer.DrawCircleXZ(GrabEntity().GetPosition(), m_oRadius.GetValue().GetFloat(), oCImDrawOpt::DefaultValues);
}
