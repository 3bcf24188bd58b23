#pragma once
// What the particle effectors share: the walk over a tank's living
// particles, the life fraction their curves are read at, the default curves
// of their settings, and the reading of their stored records (old float
// ramps turned into curves, records that are corrupt or newer than this
// build refused with the effector switched off).
//
//     void oCFadeThing::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const&)
//     {   oCCurveReader const curve(_Settings().m_oCurve);   // once per update
//         oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
//             p.m_oColor.m_fA = curve(oParticleLifeFraction(p)); }); }
//
// The walks are one pass over the tank's contiguous records and allocate
// nothing.

#include <algorithm>
#include <cmath>

#include "Math/Curves/oControlPointCurve.h"
#include "Render/Particles/oParticleBases.h"
#include "Render/Particles/oParticleTank.h"

class oCRecSubject;
class oI3dGraphNode;
class oISerializer;
class oI3dParticleEffectorSetting;

// 1 - remaining / max(total, 1e-7): 0 at birth, towards 1 at death, 1 for a
// particle of no life at all.
inline float oParticleLifeFraction(oCParticleTankSprite const& p) { return 1.f - p.m_fLife / std::max(p.m_fTotalLife, 1e-7f); }

// Every component is a finite number.
inline bool oParticleIsFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }

// The context's emit matrix, the identity when it names none.
inline oCMatrix4 const& oParticleEmitMatrix(oCPartEffectorCtx const& context)
{
	return context.m_pEmitMatrix ? *context.m_pEmitMatrix : oCMatrix4::Identity;
}

// The matrix of an effector's editor gizmo: a point goes through the node's
// world matrix first, then through the emit matrix given.
oCMatrix4 oParticleGizmoMatrix(oI3dGraphNode const& node, oCMatrix4 const& emit);

// The y of a curve at x as EvalAtLinear gives it, for the per-particle loops:
// made once per update, it keeps the samples and the reciprocal of the step
// so that a read is one division fewer and never builds the x.
class oCCurveReader
{
public:
	explicit oCCurveReader(oCControlPointCurve const& curve)
		: m_pPoints(curve.m_aoPoints.GetData()), m_pSamples(curve.m_av2Samples.GetData()), m_uPoints(curve.m_aoPoints.GetLength()),
		  m_uSamples(curve.m_av2Samples.GetLength()), m_fMin(curve.m_oXRange.m_fMin), m_fMax(curve.m_oXRange.m_fMax),
		  m_fInvStep(1.f / curve.m_fStep)
	{
	}
	float operator()(float x) const
	{
		if (m_uPoints == 0)
			return 0.f;
		if (m_uPoints == 1 || x <= m_fMin)
			return m_pPoints[0].m_v2Center.m_fY;
		if (x >= m_fMax)
			return m_pPoints[m_uPoints - 1].m_v2Center.m_fY;
		if (m_uSamples < 2)
			return m_pPoints[0].m_v2Center.m_fY;
		float const f = (x - m_fMin) * m_fInvStep;
		unsigned i = m_uSamples - 1;
		if (f < float(m_uSamples))
		{
			i = unsigned(f);
			i += float(i) < f;
			i = i < 1 ? 1 : (i >= m_uSamples ? m_uSamples - 1 : i);
		}
		oCVec2 const& s0 = m_pSamples[i - 1];
		oCVec2 const& s1 = m_pSamples[i];
		float const w = s1.m_fX - s0.m_fX;
		if (w == 0.f)
			return s1.m_fY;
		float const d = (x - s0.m_fX) / w;
		return s0.m_fY * (1.f - d) + s1.m_fY * d;
	}

	// y[k] = (*this)(x[k]) for k < n <= c_uBlock, to the bit: the same
	// operations in the same order, four values at a time and without a
	// branch per value (every candidate computed, then chosen).
	void operator()(float const* x, float* y, unsigned n) const;

	// The most values one call of the block form takes.
	static constexpr unsigned c_uBlock = 64;

private:
	oCControlPoint const* m_pPoints;
	oCVec2 const* m_pSamples;
	unsigned m_uPoints, m_uSamples;
	float m_fMin, m_fMax, m_fInvStep;
};

// Every living particle in slot order: slots 0 .. count - 1 of a compact
// tank, the slots of life above 0 of a sparse one.
template <class F>
inline void oTForEachLivingParticle(oCParticleTank& tank, F&& f)
{
	oCParticleTankSprite* const slots = tank.GetData();
	unsigned const slotCount = tank.GetSlotCount();
	if (tank.IsCompact())
	{
		unsigned const n = std::min(tank.GetParticleCount(), slotCount);
		for (unsigned i = 0; i < n; ++i)
			f(slots[i]);
		return;
	}
	for (unsigned i = 0; i < slotCount; ++i)
		if (slots[i].m_fLife > 0.f)
			f(slots[i]);
}

// out[k] = oParticleLifeFraction(p[k]) for k < n, to the bit, four at a time.
void oParticleLifeFractions(oCParticleTankSprite const* p, unsigned n, float* out);

// Every living particle in slot order, by blocks: f(p, a, n) with n records
// at p (at most oCCurveReader::c_uBlock) and their life fractions in a[0 ..
// n - 1]. A compact tank gives contiguous blocks; a sparse one gives each
// living particle alone.
template <class F>
inline void oTForEachLivingParticleBlock(oCParticleTank& tank, F&& f)
{
	constexpr unsigned c_uBlock = oCCurveReader::c_uBlock;
	oCParticleTankSprite* const slots = tank.GetData();
	unsigned const slotCount = tank.GetSlotCount();
	float a[c_uBlock];
	if (tank.IsCompact())
	{
		unsigned const n = std::min(tank.GetParticleCount(), slotCount);
		for (unsigned start = 0; start < n; start += c_uBlock)
		{
			unsigned const count = std::min(c_uBlock, n - start);
			oCParticleTankSprite* const p = slots + start;
			oParticleLifeFractions(p, count, a);
			f(p, static_cast<float const*>(a), count);
		}
		return;
	}
	for (unsigned i = 0; i < slotCount; ++i)
		if (slots[i].m_fLife > 0.f)
		{
			a[0] = oParticleLifeFraction(slots[i]);
			f(slots + i, static_cast<float const*>(a), 1u);
		}
}

// A linear curve from (0, y0) to (1, y1) over x in [0, 1], sampled at the default step.
oCControlPointCurve oParticleLinearCurve(float y0, float y1);
// Every point's centre and handles are finite numbers.
bool oParticleCurveIsFinite(oCControlPointCurve const& curve);

// The minor version the record is read at (the current one when writing);
// false, with an error, when the stored one is newer than current.
bool oParticleEffectorMinor(oISerializer& s, unsigned classId, unsigned current, unsigned& minor);
// A curve, or on reading with asRamp a float ramp turned into a curve; a
// curve of points that are not finite is refused.
bool oSerializeParticleCurve(oISerializer& s, oCControlPointCurve& curve, bool asRamp);
// ok as it is; a failed read also reports the record and switches the
// settings off, so a damaged effector never runs.
bool oParticleEffectorLoaded(oISerializer& s, oI3dParticleEffectorSetting& settings, bool ok);

// The object of the subject's parent (the settings an editor callback asks
// about), or null.
void const* oParticleSubjectParentObject(oCRecSubject const& subject);
