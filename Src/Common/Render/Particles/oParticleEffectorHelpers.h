#pragma once
// What the particle effectors share: the walk over a tank's living
// particles, the life fraction their curves are read at, the default curves
// of their settings, and the reading of their stored records (old float
// ramps turned into curves, records that are corrupt or newer than this
// build refused with the effector switched off).
//
//     void oCFadeThing::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const&)
//     {   oCControlPointCurve const& curve = _Settings().m_oCurve;   // read once
//         oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
//             p.m_oColor.m_fA = oCurveValue(curve, oParticleLifeFraction(p)); }); }
//
// The walks are one pass over the tank's contiguous records and allocate
// nothing.

#include <algorithm>

#include "Math/Curves/oControlPointCurve.h"
#include "Render/Particles/oParticleTank.h"

class oCRecSubject;
class oISerializer;
class oI3dParticleEffectorSetting;

// 1 - remaining / max(total, 1e-7): 0 at birth, towards 1 at death, 1 for a
// particle of no life at all.
inline float oParticleLifeFraction(oCParticleTankSprite const& p) { return 1.f - p.m_fLife / std::max(p.m_fTotalLife, 1e-7f); }

// The y of the curve at x.
inline float oCurveValue(oCControlPointCurve const& curve, float x) { return curve.EvalAtLinear(x).m_fY; }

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
