// Debug drawing of the spawning components, apart: the immediate renderer's
// header and the resource headers do not mix in one unity source.
#include "GameEntity/Spawning/oEntityCpntEntitySpawner.h"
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
