/*
 * Chooses a velocity for an agent among moving and standing neighbours by scoring candidate
 * velocities on square XZ grids and taking the cheapest. The caller fills in position, radius and
 * velocities, calls ComputeObstacles, then ComputeBestVelocity. Obstacles are built from the
 * position, radius and target velocity held at that moment, so they must be rebuilt when those
 * change. Each later round centres a grid of half the cell size on the previous best cell. The
 * settings are held by pointer and must outlive the result's use of them.
 */
#include "Spatial/Steering/oRVO.h"

#include "Math/Geometry/oImRenderer.h"
#include "Math/Geometry/oIntersect.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr float c_fRvoEpsilon = 1e-7f;
	// Impacts later than this cost nothing.
	constexpr float c_fRvoHorizon = 1.5f;
	constexpr unsigned c_uRvoMinor = 9;

	bool oRvoFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }
	float oRvoLengthXZ(float x, float z) { return std::sqrt(x * x + z * z); }

	void oRvoMinimum(oIMetaAttribute* attribute, float minimum)
	{
		attribute->AddConstraint(*oNew<oCTMinMetaConstraint<float>>(minimum));
	}
} // namespace

// --- settings --------------------------------------------------------------------------

void oCRVOSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("RVO settings");
	meta.SetVersion(oCVersion(1, c_uRvoMinor));
	oIMetaAttribute* const weights[] = {
		oREGISTER_ATTRIBUTE(meta, oCRVOSettings, m_fPenetrationWeight, 239193890),
		oREGISTER_ATTRIBUTE(meta, oCRVOSettings, m_fTOIWeight, 239193891),
		oREGISTER_ATTRIBUTE(meta, oCRVOSettings, m_fSideWeight, 239193892),
		oREGISTER_ATTRIBUTE(meta, oCRVOSettings, m_fDVelWeight, 239193893),
		oREGISTER_ATTRIBUTE(meta, oCRVOSettings, m_fDCurVelWeight, 239193894),
		oREGISTER_ATTRIBUTE(meta, oCRVOSettings, m_fDNormVelWeight, 239193895),
	};
	for (oIMetaAttribute* a : weights)
		a->SetCategory(oCTStrLiteral<char>("Weight"));
	oIMetaAttribute* const setup[] = {
		oREGISTER_ATTRIBUTE(meta, oCRVOSettings, m_fVelocityScale, 239193899),
		oREGISTER_ATTRIBUTE(meta, oCRVOSettings, m_uCellSideCount, 239193896),
		oREGISTER_ATTRIBUTE(meta, oCRVOSettings, m_fBiasRatio, 239193897),
		oREGISTER_ATTRIBUTE(meta, oCRVOSettings, m_uAdaptiveIteration, 239193898),
	};
	for (oIMetaAttribute* a : setup)
		a->SetCategory(oCTStrLiteral<char>("Setup"));
	// setup[0] has to stay m_fVelocityScale, or the minimum lands on another attribute. Serialize
	// enforces the same 0.1 on loaded values.
	oRvoMinimum(setup[0], 0.1f);
}
oREGISTER_CLASS(oCRVOSettings)

bool oCRVOSettings::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Saving takes the newest layout. Loading follows the stored version: minor 5 reads three
	// weights, the side count, the bias ratio and the iterations, and the other members keep the
	// values they had.
	unsigned const minor = saving ? c_uRvoMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	float discarded = 0.f;
	bool flag = false;
	// Minor 2 and 3 hold a float here that no member takes; it has to be read to keep the
	// following reads aligned.
	if (!saving && (minor == 2 || minor == 3) && !s.Serialize(discarded, nullptr))
		return false;
	if (minor >= 7 && !s.Serialize(m_fPenetrationWeight, "m_fPenetrationWeight"))
		return false;
	if (minor >= 3 && (!s.Serialize(m_fTOIWeight, "m_fTOIWeight") || !s.Serialize(m_fSideWeight, "m_fSideWeight") ||
						  !s.Serialize(m_fDVelWeight, "m_fDVelWeight")))
		return false;
	if (minor >= 6 && !s.Serialize(m_fDCurVelWeight, "m_fDCurVelWeight"))
		return false;
	if (minor >= 8 && !s.Serialize(m_fDNormVelWeight, "m_fDNormVelWeight"))
		return false;
	if (minor >= 4)
	{
		if (!s.Serialize(m_uCellSideCount, "m_uCellSideCount"))
			return false;
		// Minor 4 holds a bool where later versions hold the bias ratio, so it is read and dropped
		// and m_fBiasRatio stays as it was.
		if (!saving && minor == 4 ? !s.Serialize(flag, nullptr) : !s.Serialize(m_fBiasRatio, "m_fBiasRatio"))
			return false;
		if (!s.Serialize(m_uAdaptiveIteration, "m_uAdaptiveIteration"))
			return false;
	}
	if (minor >= 9 && !s.Serialize(m_fVelocityScale, "m_fVelocityScale"))
		return false;
	if (saving)
		return true;
	// A scale of 0 would divide every velocity by 0; a grid needs a centre
	// and its neighbours.
	if (!(m_fVelocityScale >= 0.1f) || !std::isfinite(m_fVelocityScale))
		m_fVelocityScale = std::isfinite(m_fVelocityScale) ? 0.1f : 1.f;
	m_uCellSideCount = std::max(m_uCellSideCount, 2u);
	m_uAdaptiveIteration = std::max(m_uAdaptiveIteration, 1u);
	return true;
}

// --- samples ---------------------------------------------------------------------------

void oCRVOResultSample::SetCellSideCount(unsigned n)
{
	m_uSideCount = n;
	m_iXOffset = m_iZOffset = int32_t((n - 1) / 2);
	if (m_aCells.GetLength() != n * n)
		m_aCells.SetLength(n * n);
}

void oCRVOResultSample::ClearResult()
{
	for (oCRVOResultCell& c : m_aCells)
		c = oCRVOResultCell();
	m_fMaxCost = 0.f;
}

void oCRVOResultSample::DebugDrawCell(oCImRenderer const& renderer, unsigned index, float height) const
{
	oCRVOResultCell const& c = m_aCells[index];
	if (c.m_bInvalid)
		return;
	oCColor colour(0.f, 0.f, 0.f, 1.f);
	if (m_fMaxCost > c_fRvoEpsilon)
	{
		float const m = m_fMaxCost;
		colour = oCColor(c.m_fPenetrationCost / m + c.m_fTOICost, (c.m_fDVelCost + c.m_fDCurVelCost + c.m_fDNormVelCost) / m,
			c.m_fSideCost / m, 1.f);
	}
	oCVec3 centre = ComputeCellPosition(GetCellCoord(index));
	centre.m_fY = height;
	float const half = m_fCellSize * 0.5f;
	oCImDrawOpt options(colour);
	options.m_bWireframe = false;
	renderer.DrawQuad(centre, oCVec3(half, 0.f, 0.f), oCVec3(0.f, 0.f, half), options);
}

void oCRVOResultSample::DebugDraw(oCImRenderer const& renderer, float height) const
{
	for (unsigned i = 0; i < m_aCells.GetLength(); ++i)
		DebugDrawCell(renderer, i, height);
}

// --- result ----------------------------------------------------------------------------

void oCRVOResult::SetSettings(oCRVOSettings const& settings)
{
	m_pSettings = &settings;
	m_aSamples.SetLength(settings.m_uAdaptiveIteration);
}

void oCRVOResult::ClearResult()
{
	for (oCRVOResultSample& s : m_aSamples)
		s.ClearResult();
}

bool oCRVOResult::_HasValidInput() const
{
	// A NaN total compares false with everything, so the search in ComputeBestVelocity would keep
	// whichever cell it met first.
	return m_pSettings && oRvoFinite(m_v3Position) && std::isfinite(m_fRadius) && oRvoFinite(m_v3CurrentVelocity) &&
		   oRvoFinite(m_v3TargetVelocity) && std::isfinite(m_fVelocityMax);
}

void oCRVOResult::ComputeObstacles(oCTVector<oCGlobalPositioningNode const*> const& nodes)
{
	m_uObstacleCount = 0;
	for (oCGlobalPositioningNode const* node : nodes)
	{
		if (m_uObstacleCount == c_uMaxObstacles)
			break;
		if (node && ComputeObstacleTOI(m_aObstacles[m_uObstacleCount], *node))
			++m_uObstacleCount;
	}
}

bool oCRVOResult::ComputeObstacleTOI(oCRVOObstacle& o, oCGlobalPositioningNode const& node) const
{
	if (!node.m_bHasPosition || !node.m_bHasRadius || !node.HasValidShape())
		return false;
	oCVec3 const& p = m_v3Position;
	float const dx = node.m_v3Position.m_fX - p.m_fX, dz = node.m_v3Position.m_fZ - p.m_fZ;
	float const d = oRvoLengthXZ(dx, dz);
	// A node at the agent's own XZ position has no direction. This also drops the agent's own node
	// when the list holds it at that position.
	if (!(d > c_fRvoEpsilon))
		return false;
	bool const moving = node.m_bHasVelocity && oRvoFinite(node.m_v3Velocity);
	float const combined = m_fRadius + node.m_fRadius;
	o.m_pNode = &node;
	o.m_v3Direction = oCVec3(dx / d, 0.f, dz / d);
	o.m_v3SideAxis = oCVec3(-o.m_v3Direction.m_fZ, 0.f, o.m_v3Direction.m_fX);
	// Full opening angle: combined radius 1 at distance 2 gives 2 x 30 = 60 degrees. Overlapping
	// circles would push the ratio above 1, where asin returns NaN; clamped, they give 180.
	o.m_fConeAngle = 2.f * std::asin(std::min(1.f, std::max(-1.f, combined / d)));
	if (moving)
	{
		// Both sides are expected to give way equally, so the cone moves by the mean of the two
		// velocities instead of the neighbour's whole one.
		oCVec3 const half = (node.m_v3Velocity + m_v3TargetVelocity) * 0.5f;
		o.m_v3Apex = p + half;
		o.m_v3Center = node.m_v3Position + half;
	}
	else
	{
		o.m_v3Apex = p;
		o.m_v3Center = node.m_v3Position;
	}
	oCVec3 const toDesired = p + m_v3TargetVelocity - o.m_v3Apex;
	// Projects the desired velocity on m_v3SideAxis. m_fSide gets the opposite sign, so the side
	// cost falls on candidates that pass on the other side. Direction (1, 0, 0), a standing node
	// and target (2, 0, 1) give s = 1 and m_fSide -1.
	float const s = o.m_v3Direction.m_fX * toDesired.m_fZ - o.m_v3Direction.m_fZ * toDesired.m_fX;
	o.m_fSide = s > 0.f ? -1.f : 1.f;
	o.m_fDistance = d;
	o.m_fCombinedRadius = combined;
	// Every other quantity is in XZ: the sweep too, at the agent's height.
	o.m_v3NodePosition = oCVec3(node.m_v3Position.m_fX, p.m_fY, node.m_v3Position.m_fZ);
	o.m_fNodeRadius = node.m_fRadius;
	o.m_bNodeHasVelocity = moving;
	o.m_v3NodeVelocity = moving ? node.m_v3Velocity : oCVec3::Null;
	return true;
}

void oCRVOResult::ComputeResultSampleCell(oCRVOResultSample& sample, unsigned index) const
{
	oCRVOResultCell& cell = sample.m_aCells[index];
	cell = oCRVOResultCell();
	oCVec3 const c = sample.ComputeCellPosition(sample.GetCellCoord(index));
	oCVec3 const& p = m_v3Position;
	float const m = m_fVelocityMax;
	// The grid lies in velocity space with the agent's position as zero: a cell's offset from the
	// agent is the candidate velocity.
	float const vx = c.m_fX - p.m_fX, vz = c.m_fZ - p.m_fZ;
	float const speed = oRvoLengthXZ(vx, vz);
	// Cells up to one cell size beyond the top speed still count, so the chosen velocity can
	// exceed m_fVelocityMax; ComputeNeighbourReach allows for this.
	if (speed > sample.m_fCellSize + m)
		return;
	float t = c_fRvoHorizon, penetration = 0.f, sideSum = 0.f;
	for (unsigned i = 0; i < m_uObstacleCount; ++i)
	{
		oCRVOObstacle const& o = m_aObstacles[i];
		oCVec3 v(vx, 0.f, vz);
		// Twice the candidate's offset from the mean of both velocities, which leaves half of the
		// avoiding to the neighbour. Current velocity 1 and neighbour -1 on one axis give 2 for
		// candidate 1, the true closing speed.
		if (o.m_bNodeHasVelocity)
			v = oCVec3(2.f * vx - o.m_v3NodeVelocity.m_fX - m_v3CurrentVelocity.m_fX, 0.f,
				2.f * vz - o.m_v3NodeVelocity.m_fZ - m_v3CurrentVelocity.m_fZ);
		float t0, t1;
		if (oGeometryXZ::SweepCircleCircle(p, m_fRadius, v, o.m_v3NodePosition, o.m_fNodeRadius, t0, t1))
		{
			// Of the contacts ahead only the earliest counts. When the circles already overlap,
			// the time t1 until they part is added, which favours the quickest way out. Contacts
			// wholly in the past cost nothing.
			if (t0 >= 0.f)
				t = std::min(t, t0);
			else if (t1 > 0.f)
				penetration += t1;
		}
		// The smaller of the two is positive only when the candidate heads towards the node and to
		// the penalised side. Both are doubled, so a component of 0.5 in each already reaches the
		// full cost of 1.
		float const a = 2.f * v.Dot(o.m_v3Direction), b = 2.f * o.m_fSide * v.Dot(o.m_v3SideAxis);
		float const side = std::min(a, b);
		if (side >= 1.f)
			sideSum += 1.f;
		else if (side > 0.f)
			sideSum += side;
	}
	oCRVOSettings const& s = *m_pSettings;
	float const side = m_uObstacleCount ? sideSum / float(m_uObstacleCount) : 0.f;
	float const twoM = 2.f * m;
	oCVec3 const& vt = m_v3TargetVelocity;
	oCVec3 const& vc = m_v3CurrentVelocity;
	cell.m_fPenetrationCost = s.m_fPenetrationWeight * penetration;
	cell.m_fTOICost = s.m_fTOIWeight * (c_fRvoHorizon - t) / c_fRvoHorizon;
	cell.m_fSideCost = s.m_fSideWeight * side;
	// Two velocities within the top speed differ by at most twice that speed, hence twoM; their
	// lengths differ by at most m. ComputeBestVelocity makes sure that m is above 0.
	cell.m_fDVelCost = s.m_fDVelWeight * oRvoLengthXZ(vx - vt.m_fX, vz - vt.m_fZ) / twoM;
	cell.m_fDCurVelCost = s.m_fDCurVelWeight * oRvoLengthXZ(vx - vc.m_fX, vz - vc.m_fZ) / twoM;
	cell.m_fDNormVelCost = s.m_fDNormVelWeight * std::fabs(oRvoLengthXZ(vt.m_fX, vt.m_fZ) - speed) / m;
	cell.m_fTotal = cell.m_fPenetrationCost + cell.m_fTOICost + cell.m_fSideCost + cell.m_fDVelCost +
					cell.m_fDCurVelCost + cell.m_fDNormVelCost;
	cell.m_bInvalid = false;
	sample.m_fMaxCost = std::max(sample.m_fMaxCost, cell.m_fTotal);
}

void oCRVOResult::ComputeResultSample(oCRVOResultSample& sample) const
{
	sample.m_fMaxCost = 0.f;
	for (unsigned i = 0; i < sample.m_aCells.GetLength(); ++i)
		ComputeResultSampleCell(sample, i);
}

float oCRVOResult::ComputeNeighbourReach(float neighbourMaxSpeed) const
{
	// A candidate lies within one first-grid cell beyond the top speed; the
	// sweep of a moving neighbour doubles it and adds both current velocities
	// (the neighbour's as published, unscaled, as the sweep reads it).
	unsigned const n = m_pSettings ? std::max(m_pSettings->m_uCellSideCount, 2u) : 2u;
	float const bias = m_pSettings ? std::fabs(m_pSettings->m_fBiasRatio) : 1.f;
	// Top speed 4, 4 cells a side and bias 1 give 4 x 1.5 = 6: the top speed plus the first grid's
	// cell size of 2.
	float const candidate = m_fVelocityMax * (1.f + 2.f / float(n) * std::max(bias, 1.f));
	float const relative = 2.f * candidate + oRvoLengthXZ(m_v3CurrentVelocity.m_fX, m_v3CurrentVelocity.m_fZ) +
						   std::fabs(neighbourMaxSpeed);
	float const reach = m_fRadius + c_fRvoHorizon * relative;
	return std::isfinite(reach) ? reach : 0.f;
}

oCVec3 oCRVOResult::ComputeBestVelocity()
{
	if (!m_pSettings)
		return m_v3ChosenVelocity = oCVec3::Null;
	oCRVOSettings const& s = *m_pSettings;
	unsigned const iterations = std::max(s.m_uAdaptiveIteration, 1u);
	if (m_aSamples.GetLength() != iterations)
		m_aSamples.SetLength(iterations);
	float const scale = _Scale();
	m_v3ChosenVelocity = m_v3TargetVelocity;
	if (!_HasValidInput())
	{
		// Bad input steers nowhere new: the desired velocity when usable.
		m_v3ChosenVelocity = oRvoFinite(m_v3TargetVelocity) ? m_v3TargetVelocity / scale : oCVec3::Null;
		return m_v3ChosenVelocity;
	}
	// With nothing to avoid the grid is skipped, so the desired velocity comes back exact instead
	// of as the nearest cell.
	if (m_uObstacleCount == 0)
		return m_v3ChosenVelocity = m_v3TargetVelocity / scale;
	if (!(m_fVelocityMax > c_fRvoEpsilon))
	{
		// Every cost divides by the maximum speed: standing still is the only choice.
		ClearResult();
		return m_v3ChosenVelocity = oCVec3::Null;
	}
	unsigned const n = std::max(s.m_uCellSideCount, 2u);
	oCRVOResultSample* first = &m_aSamples[0];
	first->SetCellSideCount(n);
	// The side spans twice the top speed times the bias: maximum 4, 4 cells and bias 0.5 give
	// cells of 1.
	first->m_fCellSize = 2.f * m_fVelocityMax / float(n) * s.m_fBiasRatio;
	// Bias 1 centres the grid on zero velocity, and smaller values move it towards the target
	// velocity: 0.5 puts it halfway.
	first->m_v3Origin = m_v3Position + m_v3TargetVelocity * (1.f - s.m_fBiasRatio);
	oCVec3 chosen;
	for (unsigned i = 0; i < iterations; ++i)
	{
		oCRVOResultSample& sample = m_aSamples[i];
		ComputeResultSample(sample);
		unsigned best = 0;
		float bestTotal = 0.f;
		bool found = false;
		for (unsigned k = 0; k < sample.m_aCells.GetLength(); ++k)
		{
			oCRVOResultCell const& c = sample.m_aCells[k];
			if (!c.m_bInvalid && (!found || c.m_fTotal < bestTotal))
			{
				best = k;
				bestTotal = c.m_fTotal;
				found = true;
			}
		}
		oCVec3 const b = sample.ComputeCellPosition(sample.GetCellCoord(best));
		chosen = oCVec3(b.m_fX - m_v3Position.m_fX, 0.f, b.m_fZ - m_v3Position.m_fZ);
		if (i + 1 < iterations)
		{
			oCRVOResultSample& next = m_aSamples[i + 1];
			next.SetCellSideCount(n);
			next.m_fCellSize = sample.m_fCellSize * 0.5f;
			next.m_v3Origin = oCVec3(b.m_fX, 0.f, b.m_fZ);
		}
	}
	// The last round's pick is returned; totals of different rounds are not compared.
	return m_v3ChosenVelocity = chosen / scale;
}

void oCRVOResult::DebugDraw(oCImRenderer const& renderer) const
{
	// Each finer grid is drawn 0.02 higher, so the coarser one does not cover it.
	for (unsigned i = 0; i < m_aSamples.GetLength(); ++i)
		m_aSamples[i].DebugDraw(renderer, -0.1f + 0.02f * float(i));
	renderer.DrawFlatArrow(m_v3Position, m_v3Position + m_v3TargetVelocity, oCVec3::UnitY, oColors::Cyan, 0.05f, 0.5f,
		0.5f);
	renderer.DrawFlatArrow(m_v3Position, m_v3Position + m_v3ChosenVelocity, oCVec3::UnitY, oColors::Red, 0.05f, 0.5f,
		0.5f);
	renderer.DrawCircle(m_v3Position, m_fVelocityMax, oCVec3::UnitY, oCImDrawOpt(oColors::White));
}

void oCRVOResult::DebugDrawObstacle(oCImRenderer const& renderer, oCRVOObstacle const& o) const
{
	// Apex and centre carry the same shift, so unless the circles overlap, the cone's edges are
	// tangent to the circle of the combined radius.
	renderer.DrawFlatYCone(o.m_v3Apex, o.m_v3Direction, oColors::Red, 100.f, o.m_fConeAngle);
	renderer.DrawCircle(o.m_v3Center, o.m_fCombinedRadius, oCVec3::UnitY, oCImDrawOpt(oColors::Red));
}
