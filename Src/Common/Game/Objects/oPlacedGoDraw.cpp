// Debug drawing of the placed objects. The immediate renderer's declarations
// do not mix with the resource headers of a unity batch, so this file is
// built alone.
#include "Game/Objects/oDetectorGo.h"
#include "Game/Objects/oMatrixGo.h"
#include "Game/Objects/oPosRotGo.h"

#include "Math/Geometry/oImRenderer.h"

// A marker for the editor's icon only: it draws no shape of its own.
void oCDummyGo::DebugDraw(oCImRenderer const&, oCDebugDrawInfo const&) const {}

void oCExtentGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	DrawExtent(renderer, info.m_oColor, info.m_bPreSelected || info.m_bSelected || info.m_bInGame);
}

void oCExtentGo::DrawExtent(oCImRenderer const& renderer, oCColor const& color, bool highlighted) const
{
	m_oExtent.DebugDraw(renderer, m_m4InitialMatrix, oCImDrawOpt(color), highlighted);
}

void oCDetectorGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCPosRotGo::DebugDraw(renderer, info);
	if (!m_bTargetInside && !_SceneDrawsMore())
		return;
	oCColor color = !m_bDetectionEnabled ? oColors::Gray : m_bTargetInside ? oColors::Green
																		   : oColors::Yellow;
	if (!info.m_bInGame) // the editor's view of it
		color = oColors::Orange;
	m_oExtent.DebugDraw(renderer, ComputeLocalMatrix(), oCImDrawOpt(info.m_oOptions, color), true);
}
