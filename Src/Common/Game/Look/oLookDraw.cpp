// Debug drawing of the look objects. The immediate renderer's declarations
// do not mix with the resource headers of a unity batch, so this file is
// built alone.
#include <cstdio>

#include "Game/Look/oDecalGo.h"
#include "Game/Look/oRenderSettingsGo.h"

#include "Basis/oDebugDrawFlagsMgr.h"
#include "Math/Geometry/oImRenderer.h"
#include "Render/2d/oFont.h"
#include "Render/Meshes/oMeshBuffer.h"

void oCRenderSettingsZoneGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCDynPosRotGo::DebugDraw(renderer, info);
	renderer.DrawOBox(m_b3Local, m_m4World, info.m_oOptions);
	// A zero fade gets no second outline, since it would coincide with the box.
	if (m_fFadeDistance == 0.f)
		return;
	// Every face moved out by the fade distance (in, for a negative one).
	oCVec3 const by(m_fFadeDistance, m_fFadeDistance, m_fFadeDistance);
	// With a size of 10 x 3 x 10, a fade of 2 gives a grey outline of 14 x 7 x 14 and a fade of -1
	// gives 8 x 1 x 8.
	oCBox3 const fade = {m_b3Local.m_v3Min - by, m_b3Local.m_v3Max + by};
	renderer.DrawOBox(fade, m_m4World, oCImDrawOpt(info.m_oOptions, oColors::Gray));
}

void oCDecalGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCVec3 const p = m_m4World.GetTranslation(), z = m_m4World.GetAt();
	// These are half extents: size 2, aspect 0.5 and a 1 x 1 rectangle give w = 2 and h = 1, so
	// the decal is 4 wide and 2 high.
	float const w = m_fSize * m_v2RectSize.m_fX, h = m_fSize * m_fAspect * m_v2RectSize.m_fY;
	oCVec3 const corners[4] = {m_m4World.TransformPoint(oCVec3(-w, -h, 0.f)), m_m4World.TransformPoint(oCVec3(-w, h, 0.f)),
		m_m4World.TransformPoint(oCVec3(w, h, 0.f)), m_m4World.TransformPoint(oCVec3(w, -h, 0.f))};
	oCVec3 const shortTip = p + z * (m_fDepth * 0.3f), longTip = p + z * m_fDepth;
	renderer.DrawArrow(p, shortTip, oCImRenderer::fDefaultArrowStrokeSize, info.m_oOptions);
	renderer.DrawArrow(p, longTip, oCImRenderer::fDefaultArrowStrokeSize, info.m_oOptions);
	// The in-game view stops after the diagonals and the arrows, whatever the selection.
	if (info.m_bInGame)
	{
		renderer.DrawLine(corners[0], corners[2], oCImDrawOpt::DefaultValues);
		renderer.DrawLine(corners[1], corners[3], oCImDrawOpt::DefaultValues);
		renderer.DrawArrow(p, shortTip, oCImRenderer::fDefaultArrowStrokeSize, info.m_oOptions);
		return;
	}
	if (!(info.m_bPreSelected || info.m_bSelected) || !info.HasFlag(oEngineDebugDrawFlags::c_iGraphic))
		return;
	oCColor faded = info.m_oOptions.m_oColor;
	faded.m_fA *= 0.5f;
	oCImDrawOpt highlighted(info.m_oOptions, faded);
	highlighted.m_bAlphaBlend = true;
	renderer.DrawArrow(p, shortTip, oCImRenderer::fDefaultArrowStrokeSize, highlighted);
	renderer.DrawArrow(p, longTip, oCImRenderer::fDefaultArrowStrokeSize, highlighted);
	renderer.DrawLine(corners[0], corners[2], info.m_oOptions);
	renderer.DrawLine(corners[1], corners[3], info.m_oOptions);
	// The projection runs only along +Z from the decal's plane, so z goes from 0 to the depth
	// instead of being centred.
	oCBox3 const box = {oCVec3(-w, -h, 0.f), oCVec3(w, h, m_fDepth)};
	renderer.DrawOBox(box, m_m4World, info.m_oOptions);
	renderer.DrawOBox(box, m_m4World, highlighted);
	if (!m_pMeshBuffer || !m_pTexture)
		return;
	// Room for the largest 32-bit count: "4294967295 tris" takes 15 characters and a terminator.
	char text[32];
	std::snprintf(text, sizeof(text), "%u tris", GetTriangleCount());
	renderer.DrawFacing3dText(oCTStr<char>(text), oTImResourcePtr<oCFont>(), p - z * 0.25f, 0.2f, oColors::White);
	// The mesh vertices are already in world space, hence the identity; the decal's own matrix
	// would place them twice.
	renderer.DrawTriangleMesh(m_pMeshBuffer->GetMeshes().GetSingle(), oCMatrix4::Identity, info.m_oOptions);
}
