// Debug drawing of positioning nodes and detectors. The immediate renderer's
// declarations do not mix with the resource headers of a unity batch, so
// this file is built alone.
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"

#include <cmath>

#include "GameEntity/oEntity.h"
#include "Math/Geometry/oImRenderer.h"

namespace
{
	// The flat sector of the forward direction and half-angle out to the
	// radius, as its two edges and its arc.
	void oDrawSector(oCImRenderer const& renderer, oCVec3 const& apex, oCVec3 const& forward, float halfAngle, float radius,
		oCImDrawOpt const& options)
	{
		// The heading is measured from +Z towards +X, to match the sine on X and the cosine on Z
		// below: a forward of (1, 0, 0) gives about 1.571 and an arc centred on +X. Height is
		// ignored, and a zero vector gives heading 0, which is +Z.
		float const heading = std::atan2(forward.m_fX, forward.m_fZ);
		constexpr unsigned c_uSteps = 16;
		// Starting at the apex makes the first pass draw the first edge; the sixteen passes after
		// it draw the arc.
		oCVec3 previous = apex;
		for (unsigned i = 0; i <= c_uSteps; ++i)
		{
			// With a half-angle of 0.8, a runs from heading - 0.8 at i = 0 through heading at i =
			// 8 to heading + 0.8 at i = 16.
			float const a = heading - halfAngle + 2.f * halfAngle * float(i) / float(c_uSteps);
			oCVec3 const p = apex + oCVec3(std::sin(a), 0.f, std::cos(a)) * radius;
			renderer.DrawLine(previous, p, options);
			previous = p;
		}
		renderer.DrawLine(previous, apex, options);
	}

	oCImDrawOpt oOptions(oCColor const& colour, bool active) { return oCImDrawOpt(active ? colour : oColors::LightGray); }
} // namespace

void oCEntityCpntGpn::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	if (!IsDebugDrawRequested())
		return;
	oCMatrix4 world;
	oComputeLocatorOrEntityMatrix(m_oLocator, *GetEntity(), world);
	renderer.DrawCircleXZ(world.GetTranslation(), m_oRadiusListener.GetValue().GetFloat(),
		oCImDrawOpt(IsActivated() ? oColors::White : oColors::DarkGray));
}

void oCEntityCpntGpnDetector::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	if (!IsDebugDrawRequested())
		return;
	oCGpnDetectorTraverserCommonSettings const& common = Settings().m_oCommon;
	for (oIGpnDetectorTraverser const* t : m_apTraversers)
	{
		// The height limits are drawn as offsets from the traverser's centre, so a height-tested
		// shape shows twice, at its lower and its upper bound.
		if (t->IsHeightTested())
		{
			t->DebugDraw(renderer, oColors::Blue, oCVec3(0.f, common.m_fMinHeight, 0.f));
			t->DebugDraw(renderer, oColors::Blue, oCVec3(0.f, common.m_fMaxHeight, 0.f));
		}
		else
			t->DebugDraw(renderer, oColors::Blue, oCVec3(0.f, 0.f, 0.f));
	}
}

void oCGpnDetectorAroundPositionTraverser::DebugDraw(oCImRenderer const& renderer, oCColor const& colour, oCVec3 const& offset) const
{
	oCVec3 const centre = GetDetectionCenter() + offset;
	renderer.DrawCircleXZ(centre, m_oMin.GetValue().GetFloat(), oCImDrawOpt(oColors::Red));
	renderer.DrawCircleXZ(centre, m_oMax.GetValue().GetFloat(), oOptions(colour, IsActive()));
}

void oCGpnDetectorInConeTraverser::DebugDraw(oCImRenderer const& renderer, oCColor const& colour, oCVec3 const& offset) const
{
	oCVec3 const centre = GetDetectionCenter() + offset;
	// The direction is the one the last query stored, while the centre, angle and distances are
	// read afresh, so the sector turns only when the detector is asked.
	oCVec3 const forward = m_oQuery.m_v3Direction;
	float const half = m_oAngle.GetValue().GetFloat() * 0.5f;
	oDrawSector(renderer, centre, forward, half, m_oMin.GetValue().GetFloat(), oCImDrawOpt(oColors::Red));
	oDrawSector(renderer, centre, forward, half, m_oMax.GetValue().GetFloat(), oOptions(colour, IsActive()));
}

void oCGpnDetectorInLineTraverser::DebugDraw(oCImRenderer const& renderer, oCColor const& colour, oCVec3 const& offset) const
{
	oCVec3 const start = GetDetectionCenter() + offset;
	oCVec3 const end = m_oQuery.m_v3End + offset;
	oCVec3 const along = end - start;
	// (z, 0, -x) is perpendicular to the line in XZ. For along = (0, 0, 10) and a width of 4, side
	// starts as (10, 0, 0), sq is 100 and the scale is 2 / 10, which gives (2, 0, 0).
	oCVec3 side(along.m_fZ, 0.f, -along.m_fX);
	float const sq = side.GetSquareNorm();
	// A line without horizontal length has no side direction; the zero vector avoids a division by
	// zero and leaves the box without width.
	side = sq > 0.f ? side * (m_oWidth.GetValue().GetFloat() * 0.5f / std::sqrt(sq)) : oCVec3(0.f, 0.f, 0.f);
	oCImDrawOpt const options = oOptions(colour, IsActive());
	renderer.DrawLine(start + side, end + side, options);
	renderer.DrawLine(end + side, end - side, options);
	renderer.DrawLine(end - side, start - side, options);
	renderer.DrawLine(start - side, start + side, options);
}

void oCGpnDetectorClosestTraverser::DebugDraw(oCImRenderer const& renderer, oCColor const& colour, oCVec3 const& offset) const
{
	renderer.DrawCircleXZ(GetDetectionCenter() + offset, m_oMax.GetValue().GetFloat(), oOptions(colour, IsActive()));
}

void oCGpnDetectorFacingTraverser::DebugDraw(oCImRenderer const& renderer, oCColor const& colour, oCVec3 const& offset) const
{
	// The half-angle stops at pi, so an angle above a full turn does not make the arc overlap
	// itself.
	float const half = std::min(m_oAngle.GetValue().GetFloat() * 0.5f, 3.1415927f);
	oDrawSector(renderer, GetDetectionCenter() + offset, m_oQuery.m_v3Facing, half, m_oMax.GetValue().GetFloat(), oOptions(colour, IsActive()));
}
