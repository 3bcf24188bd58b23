/*
 * Changes the speeds of living particles in three ways: scaling them down over life, setting their
 * length, or handing on the speed of a parent particle. Settings classes carry the stored values
 * and GetRuntimeClass links each to its effector, whose UpdateTank casts GetSettings() back to
 * that class. The effectors work on the same speed in place, so the order in which they run
 * matters: a speed norm applied after damping undoes its effect on the length, and a parent speed
 * that replaces discards what was set before it.
 */
#include "Render/Particles/Motion/oParticleSpeedEffectors.h"

#include <cmath>

#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Particles/oParticleEffectorHelpers.h"
#include "Serialization/oMathCurvesMeta.h"

// --- damping -------------------------------------------------------------------------------------

void oC3dParticleEffectorDampingSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Damping"));
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorDampingSettings, m_oForceOverTime, 116197870);
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorDampingSettings, m_bApplyX, 116197866);
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorDampingSettings, m_bApplyY, 116197867);
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorDampingSettings, m_bApplyZ, 116197868);
}
oREGISTER_CLASS(oC3dParticleEffectorDampingSettings)

void oC3dParticleEffectorDamping::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorDamping)

oC3dParticleEffectorDampingSettings::oC3dParticleEffectorDampingSettings() : m_oForceOverTime(oParticleLinearCurve(1.f, 1.f)) {}

oIMetaClass const* oC3dParticleEffectorDampingSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorDamping>::MetaClass();
}

bool oC3dParticleEffectorDampingSettings::Serialize(oISerializer& s)
{
	// The layout depends on the minor: 0 holds a single rate, 1 that rate and three flags, 2 the
	// flags and a curve, 3 and later the same with the curve read in its other form.
	auto body = [&]() {
		unsigned minor = 0;
		if (!oI3dParticleEffectorSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor))
			return false;
		if (minor <= 1)
		{
			float rate = 0.f;
			if (!s.Serialize(rate, nullptr) || !std::isfinite(rate))
				return false;
			// An old constant rate becomes a flat curve, so UpdateTank has only one case to
			// handle: a stored 2.5 gives 2.5 at every life fraction.
			m_oForceOverTime = oParticleLinearCurve(rate, rate);
		}
		// Minor 0 has no flags, and they keep the values they had.
		if (minor >= 1 && (!s.Serialize(m_bApplyX, nullptr) || !s.Serialize(m_bApplyY, nullptr) || !s.Serialize(m_bApplyZ, nullptr)))
			return false;
		if (minor == 2)
			return oSerializeParticleCurve(s, m_oForceOverTime, true);
		return minor < 3 || oSerializeParticleCurve(s, m_oForceOverTime, false);
	};
	return oParticleEffectorLoaded(s, *this, body());
}

void oC3dParticleEffectorDamping::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context)
{
	auto const& settings = *static_cast<oC3dParticleEffectorDampingSettings const*>(GetSettings());
	float const dt = context.m_oTime.m_fDelta;
	// The curve is tested as a whole here, which keeps the test out of the particle loop.
	if (!std::isfinite(dt) || !oParticleCurveIsFinite(settings.m_oForceOverTime))
		return;
	// A flag off keeps the component: a factor of 1 on it.
	bool const x = settings.m_bApplyX, y = settings.m_bApplyY, z = settings.m_bApplyZ;
	oCCurveReader const rate(settings.m_oForceOverTime);
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		float const k = rate(oParticleLifeFraction(p)) * dt;
		if (k == 0.f)
			return;
		// A rate of 5 over 0.1 s gives k = 0.5 and halves the speed. A rate of 30 gives k = 3, and
		// without the floor the factor of -2 would throw the particle backwards at twice its
		// speed; with it the particle stops. A negative rate gives a factor above 1 and speeds it
		// up.
		float const f = std::max(0.f, 1.f - k);
		if (x)
			p.m_v3Speed.m_fX *= f;
		if (y)
			p.m_v3Speed.m_fY *= f;
		if (z)
			p.m_v3Speed.m_fZ *= f;
	});
}

// --- speed norm ----------------------------------------------------------------------------------

void oC3dParticleEffectorForceSpeedNormSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Force Speed Norm"));
	oIMetaAttribute* norm = oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorForceSpeedNormSettings, m_fNorm, 79641706);
	norm->SetLabel(oCTStrLiteral<char>("Speed"));
	norm->SetUnit(oCUnit::M_S);
	// This minimum belongs to the attribute; Serialize itself tests only that a loaded norm is
	// finite.
	norm->AddConstraint(*oNew<oCTMinMetaConstraint<float>>(0.01f));
}
oREGISTER_CLASS(oC3dParticleEffectorForceSpeedNormSettings)

void oC3dParticleEffectorForceSpeedNorm::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorForceSpeedNorm)

oIMetaClass const* oC3dParticleEffectorForceSpeedNormSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorForceSpeedNorm>::MetaClass();
}

bool oC3dParticleEffectorForceSpeedNormSettings::Serialize(oISerializer& s)
{
	bool const ok = oI3dParticleEffectorSetting::Serialize(s) && s.Serialize(m_fNorm, nullptr) && (s.IsSaving() || std::isfinite(m_fNorm));
	return oParticleEffectorLoaded(s, *this, ok);
}

void oC3dParticleEffectorForceSpeedNorm::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const&)
{
	float const norm = static_cast<oC3dParticleEffectorForceSpeedNormSettings const*>(GetSettings())->m_fNorm;
	if (!std::isfinite(norm))
		return;
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		float const sq = p.m_v3Speed.GetSquareNorm();
		// Below a length of about 0.0017 there is no usable direction and the division could blow
		// up, so the particle is sent along +Z. A speed that is not a number fails the comparison
		// too and is replaced the same way. Otherwise the direction is kept: (3, 0, 4) with a norm
		// of 10 has sq = 25, is scaled by 2 and becomes (6, 0, 8).
		p.m_v3Speed = sq > 3e-6f ? p.m_v3Speed * (norm / std::sqrt(sq)) : oCVec3(0.f, 0.f, norm);
	});
}

// --- parent speed --------------------------------------------------------------------------------

void oC3dParticleEffectorApplyParentSpeedSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Apply parent speed (on spawn)"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/particle-16.png"));
}
oREGISTER_CLASS(oC3dParticleEffectorApplyParentSpeedSettings)

void oC3dParticleEffectorApplyParentSpeed::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorApplyParentSpeed)

oIMetaClass const* oC3dParticleEffectorApplyParentSpeedSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorApplyParentSpeed>::MetaClass();
}

bool oC3dParticleEffectorApplyParentSpeedSettings::Serialize(oISerializer& s)
{
	auto body = [&]() {
		unsigned minor = 0;
		if (!oI3dParticleEffectorSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor))
			return false;
		// A record of minor 0 has neither field, so both keep their current values and the load
		// still succeeds.
		if (minor < 1)
			return true;
		return s.Serialize(m_bAddToSpeed, nullptr) && s.Serialize(m_fSpeedFactor, nullptr) && (s.IsSaving() || std::isfinite(m_fSpeedFactor));
	};
	return oParticleEffectorLoaded(s, *this, body());
}

void oC3dParticleEffectorApplyParentSpeed::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context)
{
	// Particles with no parent particle in the context keep their own speed.
	if (!context.m_pParentParticle)
		return;
	auto const& settings = *static_cast<oC3dParticleEffectorApplyParentSpeedSettings const*>(GetSettings());
	oCVec3 const v = context.m_pParentParticle->m_v3Speed * settings.m_fSpeedFactor;
	if (!oParticleIsFinite(v))
		return;
	bool const add = settings.m_bAddToSpeed;
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		// Only a particle whose life is still exactly the total is new; one that has aged at all
		// is passed over, which keeps the parent's speed from being added again at each update.
		// Any step that refills the life makes the particle count as new once more.
		if (p.m_fLife != p.m_fTotalLife)
			return;
		// With a parent speed of (0, 4, 0) and a factor of 0.5, v is (0, 2, 0): a particle at (1,
		// 0, 0) gets (1, 2, 0) when adding and (0, 2, 0) when replacing.
		p.m_v3Speed = add ? p.m_v3Speed + v : v;
	});
}
