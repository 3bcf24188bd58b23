/*
 * Writes colour or opacity into the particles of an effect through pairs of classes: a settings
 * class that is edited and stored, and a runtime effector that the settings name in
 * GetRuntimeClass and that reads them back through GetSettings. The two ramps overwrite their part
 * of m_oColor in each UpdateTank, the constant colour writes it once when a particle is
 * initialised, and the parent colour multiplies what it finds. Since they share that one field,
 * their order in the effect's list decides the result: a colour ramp placed after an alpha ramp
 * replaces its alpha.
 */
#include "Render/Particles/oParticleColorEffectors.h"

#include <cmath>

#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Particles/oParticleEffectorHelpers.h"
#include "Serialization/oMathCurvesMeta.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Serialization/oValueTypeSerialize.h"

// --- colour ramp ---------------------------------------------------------------------------------

void oC3dParticleEffectorColorRampSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Color ramp"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-mod-colorramp.png"));
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorColorRampSettings, m_oColorOverTime, 79641824)
	->SetLabel(oCTStrLiteral<char>("Color over time"));
}
oREGISTER_CLASS(oC3dParticleEffectorColorRampSettings)

void oC3dParticleEffectorColorRamp::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorColorRamp)

oC3dParticleEffectorColorRampSettings::oC3dParticleEffectorColorRampSettings()
{
	m_oColorOverTime.SetOrInsertAt(0.f, oCColor(1.f, 0.f, 0.f, 1.f));
	m_oColorOverTime.SetOrInsertAt(1.f, oCColor(0.f, 0.f, 0.f, 0.f));
	m_oColorOverTime.SetValidRange(0.f, 1.f);
}

oIMetaClass const* oC3dParticleEffectorColorRampSettings::GetRuntimeClass() const
{
	// The runtime casts GetSettings() to this settings class without a check, so the pairing made
	// here has to hold.
	return oCTRegisterClass<oC3dParticleEffectorColorRamp>::MetaClass();
}

bool oC3dParticleEffectorColorRampSettings::Serialize(oISerializer& s)
{
	bool const ok = oI3dParticleEffectorSetting::Serialize(s) && oSTSerialize<oCColorRamp>::Serialize(s, m_oColorOverTime, nullptr);
	// The range is applied again after the ramp has been read, so it does not depend on what the
	// stream held.
	if (ok)
		m_oColorOverTime.SetValidRange(0.f, 1.f);
	// A failed read is passed on as well instead of returning early, so the helper is called on
	// both outcomes.
	return oParticleEffectorLoaded(s, *this, ok);
}

void oC3dParticleEffectorColorRamp::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const&)
{
	oCColorRamp const& ramp = static_cast<oC3dParticleEffectorColorRampSettings const*>(GetSettings())->m_oColorOverTime;
	// Works block by block: p points to n sprites and a to their n life fractions, with k indexing
	// both. The whole colour is replaced, including an alpha that an earlier effector set in this
	// update.
	oTForEachLivingParticleBlock(tank, [&](oCParticleTankSprite* p, float const* a, unsigned n) {
		ramp.EvalAtEach(a, n, [p](unsigned k, oCColor const& c) { p[k].m_oColor = c; });
	});
}

// --- constant colour -----------------------------------------------------------------------------

void oC3dParticleEffectorColorConstantSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Color constant"));
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorColorConstantSettings, m_oColor, 136143932);
}
oREGISTER_CLASS(oC3dParticleEffectorColorConstantSettings)

void oC3dParticleEffectorColorConstant::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorColorConstant)

oIMetaClass const* oC3dParticleEffectorColorConstantSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorColorConstant>::MetaClass();
}

bool oC3dParticleEffectorColorConstantSettings::Serialize(oISerializer& s)
{
	bool ok = oI3dParticleEffectorSetting::Serialize(s) && oSTSerialize<oCColor>::Serialize(s, m_oColor, nullptr);
	// Checked on loading only; a save writes the colour as it is. One bad component is enough: (1,
	// NaN, 0, 1) becomes the default opaque red and the load counts as failed. Infinities are
	// refused too.
	if (ok && !s.IsSaving() &&
		!(std::isfinite(m_oColor.m_fR) && std::isfinite(m_oColor.m_fG) && std::isfinite(m_oColor.m_fB) && std::isfinite(m_oColor.m_fA)))
	{
		m_oColor = oCColor(1.f, 0.f, 0.f, 1.f);
		ok = false;
	}
	return oParticleEffectorLoaded(s, *this, ok);
}

void oC3dParticleEffectorColorConstant::OnSettingsChanged()
{
	// The colour is copied into the effector, so InitNewParticle needs no settings lookup. A
	// changed colour reaches only particles initialised afterwards; without settings the current
	// copy stays.
	oI3dParticleEffector::OnSettingsChanged();
	if (oC3dParticleEffectorColorConstantSettings const* settings = static_cast<oC3dParticleEffectorColorConstantSettings const*>(GetSettings()))
		m_oColor = settings->m_oColor;
}

// --- parent colour -------------------------------------------------------------------------------

void oC3dParticleEffectorApplyParentColorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Apply parent color"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/particle-16.png"));
}
oREGISTER_CLASS(oC3dParticleEffectorApplyParentColorSettings)

void oC3dParticleEffectorApplyParentColor::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorApplyParentColor)

oIMetaClass const* oC3dParticleEffectorApplyParentColorSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorApplyParentColor>::MetaClass();
}

bool oC3dParticleEffectorApplyParentColorSettings::Serialize(oISerializer& s)
{
	return oParticleEffectorLoaded(s, *this, oI3dParticleEffectorSetting::Serialize(s));
}

void oC3dParticleEffectorApplyParentColor::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context)
{
	// Without a carrying particle there is nothing to tint with, and the colours stay as earlier
	// effectors left them.
	if (!context.m_pParentParticle)
		return;
	oCColor const parent = context.m_pParentParticle->m_oColor;
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		// A ramp earlier in the list rewrites the colour in each update, so the tint then applies
		// just once: a ramp red of 0.8 under a parent red of 0.5 gives 0.4 every time.
		p.m_oColor.m_fR *= parent.m_fR;
		p.m_oColor.m_fG *= parent.m_fG;
		p.m_oColor.m_fB *= parent.m_fB;
		p.m_oColor.m_fA *= parent.m_fA;
	});
}

// --- alpha ramp ----------------------------------------------------------------------------------

void oC3dParticleEffectorAlphaRampSettings::StaticConstructor(oCMetaClass& meta)
{
	// Serialize compares the stored minor with this same constant, so a change to the stored
	// layout needs a higher c_uMinor and a branch for the older data.
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Alpha ramp"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_alpha_16.png"));
	meta.SetHelp(oCTStrLiteral<char>("Alpha over time"));
}
oREGISTER_CLASS(oC3dParticleEffectorAlphaRampSettings)

void oC3dParticleEffectorAlphaRamp::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorAlphaRamp)

oC3dParticleEffectorAlphaRampSettings::oC3dParticleEffectorAlphaRampSettings() : m_oAlphaOverTime(oParticleLinearCurve(1.f, 1.f)) {}

oIMetaClass const* oC3dParticleEffectorAlphaRampSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorAlphaRamp>::MetaClass();
}

bool oC3dParticleEffectorAlphaRampSettings::Serialize(oISerializer& s)
{
	// The lambda lets the early returns below all end in the single oParticleEffectorLoaded call.
	auto body = [&]() {
		unsigned minor = 0;
		if (!oI3dParticleEffectorSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor) ||
			!oSerializeParticleCurve(s, m_oAlphaOverTime, minor <= 2))
			return false;
		// Data of minor 0 ends with the curve, so the factor fields keep the values they had,
		// which is off for new settings.
		if (minor == 0)
			return true;
		// The flag is stored on both sides of the ratio; the second one counts.
		return s.Serialize(m_bUseRampFactor, nullptr) && oSTSerialize<oCUInt2>::Serialize(s, m_oRampFactorRatio, nullptr) &&
			   s.Serialize(m_bUseRampFactor, nullptr);
	};
	return oParticleEffectorLoaded(s, *this, body());
}

void oC3dParticleEffectorAlphaRamp::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const&)
{
	oC3dParticleEffectorAlphaRampSettings const& settings = *static_cast<oC3dParticleEffectorAlphaRampSettings const*>(GetSettings());
	oCCurveReader const curve(settings.m_oAlphaOverTime);
	uint32_t const count = settings.m_oRampFactorRatio.m_uX, period = settings.m_oRampFactorRatio.m_uY;
	// A count of 0 would select no particle, so it shares the plain path and skips the test per
	// particle.
	if (!settings.m_bUseRampFactor || count == 0)
	{
		oTForEachLivingParticleBlock(tank, [&](oCParticleTankSprite* p, float const* a, unsigned n) {
			// The buffer holds one block of curve results, so n must not exceed c_uBlock.
			float alpha[oCCurveReader::c_uBlock];
			curve(a, alpha, n);
			for (unsigned k = 0; k < n; ++k)
				p[k].m_oColor.m_fA = alpha[k];
		});
		return;
	}
	float const lo = settings.m_oRampFactorRange.m_fMin, hi = settings.m_oRampFactorRange.m_fMax;
	oTForEachLivingParticleBlock(tank, [&](oCParticleTankSprite* p, float const* a, unsigned n) {
		float alpha[oCCurveReader::c_uBlock];
		curve(a, alpha, n);
		for (unsigned k = 0; k < n; ++k)
		{
			// Unselected particles keep the factor 1. With the ratio (1, 4) the serials 0, 4 and 8
			// are selected and 1, 2 and 3 are not; a count equal to or above the period selects
			// them all. With the range [0.2, 0.7] the random values 0.1, 0.5 and 0.9 give the
			// factors 0.2, 0.5 and 0.7.
			float f = 1.f;
			// A period of 0 has no remainder to compare: it selects no particle.
			if (period != 0 && p[k].m_uId % period < count)
				f = lo >= p[k].m_fRandom ? lo : hi <= p[k].m_fRandom ? hi
																	 : p[k].m_fRandom;
			// Assigned rather than multiplied into the old alpha, so the factor does not build up
			// from update to update.
			p[k].m_oColor.m_fA = f * alpha[k];
		}
	});
}

// --- traverser and editor callback ---------------------------------------------------------------

bool oC3dParticleEffectorConstantColorTraverser::OnRuntime(oIRsRuntime& runtime)
{
	// The class id check is what makes the cast valid. Living particles keep their colour, and the
	// next OnSettingsChanged with settings puts the settings' colour back.
	if (runtime.GetClassId() == oC3dParticleEffectorColorConstant::c_uClassId)
		static_cast<oC3dParticleEffectorColorConstant&>(runtime).m_oColor = m_oColor;
	// The effect chains its pools with &&, so returning false here would end the traversal early.
	return true;
}

bool _oC3dParticleEffectorAlphaRampSettings_Ui_GetRampFactorVarsVisible(oCRecSubject const& subject)
{
	// Without a parent object the fields stay hidden.
	void const* object = oParticleSubjectParentObject(subject);
	return object && static_cast<oC3dParticleEffectorAlphaRampSettings const*>(object)->m_bUseRampFactor;
}
