#include "Render/Particles/oParticleEffectorHelpers.h"

#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Kernel/Runtime/oConsole.h"
#include "Math/Curves/oRamp.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oSubject.h"
#include "Render/Particles/oParticleBases.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Serialization/oMathCurvesSerialize.h"

oCMatrix4 oParticleGizmoMatrix(oI3dGraphNode const& node, oCMatrix4 const& emit)
{
	oCMatrix4 m;
	m.Mul(emit, node.GetWorldTransform());
	return m;
}

// The block forms: each SSE operation below is the scalar form's operation
// on four lanes (IEEE single precision either way, nothing fused), so the
// values are the scalar ones to the bit; a remainder under four, and builds
// without SSE2, take the scalar form itself.
void oParticleLifeFractions(oCParticleTankSprite const* p, unsigned n, float* out)
{
	unsigned k = 0;
#if defined(__SSE2__)
	__m128 const one = _mm_set1_ps(1.f), floor = _mm_set1_ps(1e-7f);
	for (; k + 4 <= n; k += 4)
	{
		__m128 const life = _mm_setr_ps(p[k].m_fLife, p[k + 1].m_fLife, p[k + 2].m_fLife, p[k + 3].m_fLife);
		__m128 const total = _mm_setr_ps(p[k].m_fTotalLife, p[k + 1].m_fTotalLife, p[k + 2].m_fTotalLife, p[k + 3].m_fTotalLife);
		// max(total, 1e-7) keeps total unless it is below: (1e-7 > total) ? 1e-7 : total.
		_mm_storeu_ps(out + k, _mm_sub_ps(one, _mm_div_ps(life, _mm_max_ps(floor, total))));
	}
#endif
	for (; k < n; ++k)
		out[k] = oParticleLifeFraction(p[k]);
}

void oCCurveReader::operator()(float const* x, float* y, unsigned n) const
{
	unsigned k = 0;
#if defined(__SSE2__)
	if (m_uPoints >= 2 && m_uSamples >= 2)
	{
		__m128 const lo = _mm_set1_ps(m_fMin), hi = _mm_set1_ps(m_fMax), invStep = _mm_set1_ps(m_fInvStep);
		__m128 const samples = _mm_set1_ps(float(m_uSamples)), zero = _mm_setzero_ps(), one = _mm_set1_ps(1.f);
		__m128 const first = _mm_set1_ps(m_pPoints[0].m_v2Center.m_fY), last = _mm_set1_ps(m_pPoints[m_uPoints - 1].m_v2Center.m_fY);
		auto const select = [](__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); };
		unsigned const top = m_uSamples - 1;
		__m128i const oneI = _mm_set1_epi32(1), topI = _mm_set1_epi32(int(top));
		unsigned const whole4 = n & ~3u;
		// Two passes over the block, the indices then the values: each
		// step's chain is short, so the divisions of many lanes overlap.
		alignas(16) int32_t at[c_uBlock];
		for (unsigned b = 0; b < whole4; b += 4)
		{
			__m128 const f = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(x + b), lo), invStep);
			// The index is read only where 0 <= f < samples; elsewhere the
			// last interval (above), and below the range the first point wins.
			__m128 const inside = _mm_cmplt_ps(f, samples);
			__m128 const in = _mm_and_ps(inside, _mm_and_ps(_mm_cmpgt_ps(f, zero), f));
			__m128i i = _mm_cvttps_epi32(in);
			// Rounded up when a fraction is left; the mask is -1.
			i = _mm_sub_epi32(i, _mm_castps_si128(_mm_cmplt_ps(_mm_cvtepi32_ps(i), in)));
			// Clamped to [1, top], and top outside: selects on whole lanes.
			__m128i const low = _mm_cmpgt_epi32(oneI, i);
			i = _mm_or_si128(_mm_andnot_si128(low, i), _mm_and_si128(low, oneI));
			__m128i const high = _mm_or_si128(_mm_cmpgt_epi32(i, topI), _mm_xor_si128(_mm_castps_si128(inside), _mm_set1_epi32(-1)));
			i = _mm_or_si128(_mm_andnot_si128(high, i), _mm_and_si128(high, topI));
			_mm_store_si128(reinterpret_cast<__m128i*>(at + b), i);
		}
		oCVec2 const* const s = m_pSamples;
		for (; k < whole4; k += 4)
		{
			// A lane's two samples are adjacent: one load each, then the four
			// rows x0, y0, x1, y1 by a transpose.
			__m128 s0x = _mm_loadu_ps(&s[at[k] - 1].m_fX), s0y = _mm_loadu_ps(&s[at[k + 1] - 1].m_fX);
			__m128 s1x = _mm_loadu_ps(&s[at[k + 2] - 1].m_fX), s1y = _mm_loadu_ps(&s[at[k + 3] - 1].m_fX);
			_MM_TRANSPOSE4_PS(s0x, s0y, s1x, s1y);
			__m128 const v = _mm_loadu_ps(x + k);
			__m128 const w = _mm_sub_ps(s1x, s0x);
			__m128 const d = _mm_div_ps(_mm_sub_ps(v, s0x), w);
			__m128 const lerp = _mm_add_ps(_mm_mul_ps(s0y, _mm_sub_ps(one, d)), _mm_mul_ps(s1y, d));
			__m128 const r = select(_mm_cmpeq_ps(w, zero), s1y, lerp);
			__m128 const outer = select(_mm_cmpge_ps(v, hi), last, r);
			_mm_storeu_ps(y + k, select(_mm_cmple_ps(v, lo), first, outer));
		}
	}
#endif
	for (; k < n; ++k)
		y[k] = (*this)(x[k]);
}

oCControlPointCurve oParticleLinearCurve(float y0, float y1)
{
	oCControlPointCurve curve;
	curve.Insert(oCControlPoint(oCVec2(0.f, y0), oSControlPointControl::Linear));
	curve.Insert(oCControlPoint(oCVec2(1.f, y1), oSControlPointControl::Linear));
	curve.DiscretiseCurveComplete();
	return curve;
}

bool oParticleCurveIsFinite(oCControlPointCurve const& curve)
{
	auto finite = [](oCVec2 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY); };
	for (oCControlPoint const& p : curve.m_aoPoints)
		if (!finite(p.m_v2Center) || !finite(p.m_v2In) || !finite(p.m_v2Out))
			return false;
	return true;
}

bool oParticleEffectorMinor(oISerializer& s, unsigned classId, unsigned current, unsigned& minor)
{
	if (s.IsSaving())
	{
		minor = current;
		return true;
	}
	minor = s.GetLoadedClassInfo(classId).GetMinorVersion();
	if (minor <= current)
		return true;
	oReportError("Particles", "'%s': an effector record of minor version %u is newer than this build reads (%u)",
		s.GetDebugDataSourceName().GetPtr(), minor, current);
	return false;
}

bool oSerializeParticleCurve(oISerializer& s, oCControlPointCurve& curve, bool asRamp)
{
	if (asRamp && !s.IsSaving())
	{
		oCFloatRamp ramp;
		if (!oSTSerialize<oCFloatRamp>::Serialize(s, ramp, nullptr))
			return false;
		curve.ConvertFromFloatRamp(ramp);
	}
	else if (!oSTSerialize<oCControlPointCurve>::Serialize(s, curve, nullptr))
		return false;
	if (s.IsSaving() || oParticleCurveIsFinite(curve))
		return true;
	oReportError("Particles", "'%s': an effector curve has points that are not numbers", s.GetDebugDataSourceName().GetPtr());
	return false;
}

bool oParticleEffectorLoaded(oISerializer& s, oI3dParticleEffectorSetting& settings, bool ok)
{
	if (ok || s.IsSaving())
		return ok;
	settings.m_bActive = false;
	oReportError("Particles", "'%s': the %s record cannot be read: the effector is off", s.GetDebugDataSourceName().GetPtr(),
		settings.GetMetaClass()->GetName().GetPtr());
	return false;
}

void const* oParticleSubjectParentObject(oCRecSubject const& subject)
{
	oCRecSubject const* parent = subject.GetParent();
	return parent ? parent->GetValue().GetData() : nullptr;
}
