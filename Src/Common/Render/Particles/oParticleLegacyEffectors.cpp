/*
 * Colours and sizes particles from their remaining life, using parameters that the creating code
 * sets directly on the effector. The two ramp effectors turn life into an age through LegacyAge
 * and leave the particles untouched while their ramp pointer is null; the third scales the half
 * size by life directly.
 */
#include "Render/Particles/oParticleLegacyEffectors.h"

#include <algorithm>

#include "Reflection/oMetaClass.h"
#include "Render/Particles/oParticleEffectorHelpers.h"

namespace
{
	// With a factor of 0.5, a life of 1.5 s gives q = 0.75 and age 0.25; a life of 3 s is capped
	// at q = 1, age 0. The negated test also sends a NaN to age 1.
	float LegacyAge(oCParticleTankSprite const& p, float lifeFactor)
	{
		float const q = p.m_fLife * lifeFactor;
		return !(q > 0.f) ? 1.f : 1.f - std::min(q, 1.f);
	}
} // namespace

void oC3dParticleEffectorColorRampOld::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorColorRampOld)

void oC3dParticleEffectorSizeRampOld::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorSizeRampOld)

void oC3dParticleModSizeWithLifeOld::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleModSizeWithLifeOld)

void oC3dParticleEffectorColorRampOld::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const&)
{
	if (!m_pColorRamp)
		return;
	oCTRamp<oCColor> const& ramp = *m_pColorRamp;
	float const factor = m_fLifeFactor;
	if (m_bWithAlpha)
	{
		oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) { p.m_oColor = ramp.EvalAt(LegacyAge(p, factor)); });
		return;
	}
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		oCColor const c = ramp.EvalAt(LegacyAge(p, factor));
		p.m_oColor.m_fR = c.m_fR;
		p.m_oColor.m_fG = c.m_fG;
		p.m_oColor.m_fB = c.m_fB;
	});
}

void oC3dParticleEffectorSizeRampOld::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const&)
{
	if (!m_pSizeRamp)
		return;
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		float const w = m_pSizeRamp->EvalAt(LegacyAge(p, m_fLifeFactor)) * m_fSizeFactor;
		p.m_v2HalfSize = oCVec2(w, w * m_fYRatio);
	});
}

void oC3dParticleModSizeWithLifeOld::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const&)
{
	float const scale = m_fSizeFactor * m_fLifeFactor;
	// Life is not capped here as it is in LegacyAge, so a particle living longer than 1 /
	// m_fLifeFactor starts wider than m_fSizeFactor.
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		float const w = p.m_fLife * scale;
		p.m_v2HalfSize = oCVec2(w, w * m_fYRatio);
	});
}
