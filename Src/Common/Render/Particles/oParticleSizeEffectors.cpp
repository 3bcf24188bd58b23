/*
 * Scales particles either along curves over their life or by one fixed number. The size ramp
 * multiplies m_v2SizeFactor at each update, while the constant size multiplies m_v2HalfSize once,
 * when a particle is initialised, so the two combine without overwriting each other. Serialize
 * brings older layouts of the ramp settings into the same two curves, ratio and flag that
 * UpdateTank and the margin calculation read.
 */
#include "Render/Particles/oParticleSizeEffectors.h"

#include <cmath>

#include "Math/Curves/oRamp.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Particles/oParticleEffectorHelpers.h"

// --- size ramp -----------------------------------------------------------------------------------

void oC3dParticleEffectorSizeRampSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Size ramp"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-mod-sizeramp.png"));
}
oREGISTER_CLASS(oC3dParticleEffectorSizeRampSettings)

void oC3dParticleEffectorSizeRamp::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorSizeRamp)

oC3dParticleEffectorSizeRampSettings::oC3dParticleEffectorSizeRampSettings()
	: m_oSizeOverTime(oParticleLinearCurve(1.f, 1.f)), m_oYSizeOverTime(oParticleLinearCurve(1.f, 1.f))
{
}

oIMetaClass const* oC3dParticleEffectorSizeRampSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorSizeRamp>::MetaClass();
}

namespace
{
	// The range is set first so that the curve is discretised over 0 to 1, the span of a
	// particle's life.
	void ResampleOverUnit(oCControlPointCurve& curve)
	{
		curve.m_oXRange = oCFloatInterval(0.f, 1.f);
		curve.DiscretiseCurve();
	}
} // namespace

bool oC3dParticleEffectorSizeRampSettings::Serialize(oISerializer& s)
{
	auto body = [&]() {
		unsigned minor = 0;
		if (!oI3dParticleEffectorSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor))
			return false;
		// From minor 3 the order is width curve, ratio, height curve, flag. Minor 2 stores the
		// flag before the height curve, so the two branches cannot be merged.
		if (minor >= 3)
		{
			if (!oSerializeParticleCurve(s, m_oSizeOverTime, false))
				return false;
			ResampleOverUnit(m_oSizeOverTime);
			if (!s.Serialize(m_fYSizeRatio, nullptr) || !oSerializeParticleCurve(s, m_oYSizeOverTime, false) ||
				!s.Serialize(m_bUseYSizeCurve, nullptr))
				return false;
			ResampleOverUnit(m_oYSizeOverTime);
			return true;
		}
		if (!oSerializeParticleCurve(s, m_oSizeOverTime, true))
			return false;
		// Minor 0 stores no ratio, and m_fYSizeRatio keeps the value it had before the call.
		if (minor >= 1 && !s.Serialize(m_fYSizeRatio, nullptr))
			return false;
		// Below minor 2 the flag is switched off further down, which makes UpdateTank take the
		// height from the width curve and ignore the height curve.
		if (minor == 2)
			return s.Serialize(m_bUseYSizeCurve, nullptr) && oSerializeParticleCurve(s, m_oYSizeOverTime, true);
		// The height had no ramp yet: an empty one, 0 wherever it is read.
		m_bUseYSizeCurve = false;
		m_oYSizeOverTime.ConvertFromFloatRamp(oCFloatRamp());
		return true;
	};
	bool ok = body();
	// Testing after body() covers the return paths of all minors with one check.
	if (ok && !s.IsSaving() && !std::isfinite(m_fYSizeRatio))
		ok = false;
	return oParticleEffectorLoaded(s, *this, ok);
}

// Scales the margin by the largest factor the curves can give. With a margin of 2, a width peak of
// 3, a height peak of 4 and a ratio of 1.5, k goes from 3 to 4 to 6 and the result is 12.
float oC3dParticleEffectorSizeRampSettings::ModifyParticlesHalfSizeMargin(float margin) const
{
	float lo = 0.f, hi = 0.f;
	m_oSizeOverTime.FindExtremeValues(lo, hi);
	float k = std::fabs(hi);
	if (m_bUseYSizeCurve)
	{
		m_oYSizeOverTime.FindExtremeValues(lo, hi);
		k = std::max(k, hi);
	}
	// The ratio affects the height only, so one below 1 must not shrink the margin that the width
	// still needs.
	if (m_fYSizeRatio > 1.f)
		k *= m_fYSizeRatio;
	return margin * k;
}

void oC3dParticleEffectorSizeRamp::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const&)
{
	oC3dParticleEffectorSizeRampSettings const& settings = *static_cast<oC3dParticleEffectorSizeRampSettings const*>(GetSettings());
	oCCurveReader const width(settings.m_oSizeOverTime);
	oCCurveReader const height(settings.m_oYSizeOverTime);
	float const ratio = settings.m_fYSizeRatio;
	if (settings.m_bUseYSizeCurve)
	{
		// Curves are read a block at a time into fixed stack arrays, so n must not exceed
		// c_uBlock. The flag is tested once outside the loops, not for each particle.
		oTForEachLivingParticleBlock(tank, [&](oCParticleTankSprite* p, float const* a, unsigned n) {
			float w[oCCurveReader::c_uBlock], h[oCCurveReader::c_uBlock];
			width(a, w, n);
			height(a, h, n);
			for (unsigned k = 0; k < n; ++k)
			{
				p[k].m_v2SizeFactor.m_fX *= w[k];
				p[k].m_v2SizeFactor.m_fY *= h[k] * ratio;
			}
		});
		return;
	}
	oTForEachLivingParticleBlock(tank, [&](oCParticleTankSprite* p, float const* a, unsigned n) {
		float w[oCCurveReader::c_uBlock];
		width(a, w, n);
		for (unsigned k = 0; k < n; ++k)
		{
			p[k].m_v2SizeFactor.m_fX *= w[k];
			// The width curve drives both axes here: a value of 2 with a ratio of 0.5 multiplies
			// the factors by 2 and 1.
			p[k].m_v2SizeFactor.m_fY *= w[k] * ratio;
		}
	});
}

// --- constant size -------------------------------------------------------------------------------

void oC3dParticleEffectorSizeConstantSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Size constant"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-mod-sizeramp.png"));
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorSizeConstantSettings, m_fSize, 136143931);
}
oREGISTER_CLASS(oC3dParticleEffectorSizeConstantSettings)

void oC3dParticleEffectorSizeConstant::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorSizeConstant)

oIMetaClass const* oC3dParticleEffectorSizeConstantSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorSizeConstant>::MetaClass();
}

bool oC3dParticleEffectorSizeConstantSettings::Serialize(oISerializer& s)
{
	bool ok = oI3dParticleEffectorSetting::Serialize(s) && s.Serialize(m_fSize, nullptr);
	if (ok && !s.IsSaving() && !std::isfinite(m_fSize))
	{
		// 1 is the neutral multiplier, so after a refused read new particles keep their half size.
		m_fSize = 1.f;
		ok = false;
	}
	return oParticleEffectorLoaded(s, *this, ok);
}

// Needs the half size to be set already, since it multiplies: (0.5, 0.25) with a size of 2 becomes
// (1, 0.5). Particles that are already alive do not react to a later change of m_fSize.
void oC3dParticleEffectorSizeConstant::InitNewParticle(oCParticleTankSprite& p)
{
	float const size = static_cast<oC3dParticleEffectorSizeConstantSettings const*>(GetSettings())->m_fSize;
	p.m_v2HalfSize.m_fX *= size;
	p.m_v2HalfSize.m_fY *= size;
}
