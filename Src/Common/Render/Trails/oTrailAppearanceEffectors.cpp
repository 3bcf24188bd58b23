/*
 * Turns effector settings into colour, alpha, size and UV values on trail points, or into one
 * alpha per trail. The settings classes load and save the curves and evaluate them; the runtime
 * classes fetch their settings and write the results. Where a runtime overrides Init, it sets up
 * the emit point's head, and UpdateTank then rewrites the points already in the tank from their
 * age ratio. The colour constant and the fade are the exceptions: the first works in Init alone,
 * the second writes to the trail instead of its points.
 */
#include "Render/Trails/oTrailAppearanceEffectors.h"

#include <cmath>

#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Trails/oTrailGraphic3dObject.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	oCControlPointCurve TrailConstantOne()
	{
		oCControlPointCurve curve;
		curve.LinearTop();
		return curve;
	}

	bool SerializeTrailCurve(oISerializer& s, oCControlPointCurve& curve) { return oSTSerialize<oCControlPointCurve>::Serialize(s, curve, nullptr); }


} // namespace

// --- colour ramp ---------------------------------------------------------------------------------

void oC3dTrailEffectorColorRampSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Color ramp"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-mod-colorramp.png"));
}
oREGISTER_CLASS(oC3dTrailEffectorColorRampSettings)
void oC3dTrailEffectorColorRamp::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC3dTrailEffectorColorRamp)

oC3dTrailEffectorColorRampSettings::oC3dTrailEffectorColorRampSettings()
{
	m_oColorOverTime.SetOrInsertAt(0.f, oCColor(1.f, 0.f, 0.f, 1.f));
	m_oColorOverTime.SetOrInsertAt(1.f, oCColor(0.f, 0.f, 0.f, 0.f));
	m_oColorOverTime.SetValidRange(0.f, 1.f);
}

// Names the runtime class that belongs to these settings; the other settings classes in this file
// do the same, and the runtime casts back with GetSettingsAs on that pairing.
oIMetaClass const* oC3dTrailEffectorColorRampSettings::GetRuntimeClass() const { return oCTRegisterClass<oC3dTrailEffectorColorRamp>::MetaClass(); }

bool oC3dTrailEffectorColorRampSettings::Serialize(oISerializer& s)
{
	bool const ok = oI3dTrailEffectorSetting::Serialize(s) && oSTSerialize<oCColorRamp>::Serialize(s, m_oColorOverTime, nullptr);
	// Runs even when the read failed, so the ramp is left with the range [0, 1] that age ratios
	// use, whatever range the serializer left in it.
	m_oColorOverTime.SetValidRange(0.f, 1.f);
	return ok;
}

void oC3dTrailEffectorColorRamp::Init(oCTrailEmitPoint& point)
{
	if (auto const* settings = GetSettingsAs<oC3dTrailEffectorColorRampSettings>())
		point.m_oPoint.m_oColor = settings->ColorAtLife(0.f);
}

void oC3dTrailEffectorColorRamp::UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const&)
{
	// Writes the whole colour including alpha, so an alpha ramp has to come later in the group's
	// order to have an effect; placed earlier, its alpha is overwritten here.
	auto const* settings = GetSettingsAs<oC3dTrailEffectorColorRampSettings>();
	if (settings)
		oTForEachTrailPoint(tank, [&](oCTrail&, oCTrailPoint& p, float a) { p.m_oColor = settings->ColorAtLife(a); });
}

// --- colour constant -----------------------------------------------------------------------------

void oC3dTrailEffectorColorConstantSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Color constant"));
	oREGISTER_ATTRIBUTE(meta, oC3dTrailEffectorColorConstantSettings, m_oColor, 290417835);
}
oREGISTER_CLASS(oC3dTrailEffectorColorConstantSettings)
void oC3dTrailEffectorColorConstant::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC3dTrailEffectorColorConstant)

oIMetaClass const* oC3dTrailEffectorColorConstantSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dTrailEffectorColorConstant>::MetaClass();
}

bool oC3dTrailEffectorColorConstantSettings::Serialize(oISerializer& s)
{
	return oI3dTrailEffectorSetting::Serialize(s) && oSTSerialize<oCColor>::Serialize(s, m_oColor, nullptr);
}

void oC3dTrailEffectorColorConstant::OnSettingsChanged()
{
	// The base call copies the active flag; the colour is then cached in the runtime because Init
	// reads the cached copy, not the settings. A changed colour therefore reaches new heads only
	// after this has run, and until then the runtime's own default, opaque white, is used.
	oI3dTrailEffector::OnSettingsChanged();
	if (auto const* settings = GetSettingsAs<oC3dTrailEffectorColorConstantSettings>())
		m_oColor = settings->m_oColor;
}

void oC3dTrailEffectorColorConstant::Init(oCTrailEmitPoint& point) { point.m_oPoint.m_oColor = m_oColor; }

// --- alpha ramp ----------------------------------------------------------------------------------

void oC3dTrailEffectorAlphaRampSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Alpha ramp"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_alpha_16.png"));
	meta.SetHelp(oCTStrLiteral<char>("Alpha over time"));
}
oREGISTER_CLASS(oC3dTrailEffectorAlphaRampSettings)
void oC3dTrailEffectorAlphaRamp::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC3dTrailEffectorAlphaRamp)

oC3dTrailEffectorAlphaRampSettings::oC3dTrailEffectorAlphaRampSettings() : m_oAlphaOverTime(TrailConstantOne()) {}

oIMetaClass const* oC3dTrailEffectorAlphaRampSettings::GetRuntimeClass() const { return oCTRegisterClass<oC3dTrailEffectorAlphaRamp>::MetaClass(); }

bool oC3dTrailEffectorAlphaRampSettings::Serialize(oISerializer& s)
{
	return oI3dTrailEffectorSetting::Serialize(s) && SerializeTrailCurve(s, m_oAlphaOverTime);
}

void oC3dTrailEffectorAlphaRamp::Init(oCTrailEmitPoint& point)
{
	// Touches only the alpha channel, so red, green and blue set by an effector earlier in the
	// order survive.
	if (auto const* settings = GetSettingsAs<oC3dTrailEffectorAlphaRampSettings>())
		point.m_oPoint.m_oColor.m_fA = settings->GetAlphaAtLife(0.f);
}

void oC3dTrailEffectorAlphaRamp::UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const&)
{
	auto const* settings = GetSettingsAs<oC3dTrailEffectorAlphaRampSettings>();
	if (settings)
		oTForEachTrailPoint(tank, [&](oCTrail&, oCTrailPoint& p, float a) { p.m_oColor.m_fA = settings->GetAlphaAtLife(a); });
}

// --- fade with age -------------------------------------------------------------------------------

void oC3dTrailEffectorFadeWithAgeSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Fade with age")); }
oREGISTER_CLASS(oC3dTrailEffectorFadeWithAgeSettings)
void oC3dTrailEffectorFadeWithAge::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC3dTrailEffectorFadeWithAge)

oC3dTrailEffectorFadeWithAgeSettings::oC3dTrailEffectorFadeWithAgeSettings() { m_oAlphaOverAge.Linear(); }

oIMetaClass const* oC3dTrailEffectorFadeWithAgeSettings::GetRuntimeClass() const { return oCTRegisterClass<oC3dTrailEffectorFadeWithAge>::MetaClass(); }

bool oC3dTrailEffectorFadeWithAgeSettings::Serialize(oISerializer& s)
{
	// The finite check comes last because && evaluates its argument after the duration has been
	// read; placed earlier it would test the old value. The order of the calls is also the order
	// of the values in the stream.
	return oI3dTrailEffectorSetting::Serialize(s) && SerializeTrailCurve(s, m_oAlphaOverAge) && s.Serialize(m_fFadeDuration, nullptr) &&
		   oRefuseTrailValueNotFinite(s, !std::isnan(m_fFadeDuration), "fade duration");
}

// Maps the age to a curve position x and returns the curve's height there. With a duration of 2, a
// fed trail of age 0.5 gives x = 0.25. One let go a second ago has age -2, giving (-2 + 1 + 2) / 2
// = 0.5. At the moment of release, age -1, x is 1, so the fade-out starts at the curve's end even
// if the fade-in had not reached it.
float oC3dTrailEffectorFadeWithAgeSettings::GetAlphaAtAge(float age) const
{
	float const d = m_fFadeDuration;
	float x;
	// Written as a negated test so that a NaN duration set in memory also lands here instead of
	// reaching the divisions.
	if (!(d > 0.f))
		x = age >= 0.f ? 1.f : 0.f; // no fade: shown while fed, gone once let go
	else
		x = age >= 0.f ? age / d : (age + 1.f + d) / d;
	// Trails older than the duration stay at the curve's end and long-released ones at its start:
	// with a duration of 2, age 5 gives 2.5, clamped to 1, and age -5 gives -1, clamped to 0.
	x = x < 0.f ? 0.f : (x > 1.f ? 1.f : x);
	return m_oAlphaOverAge.EvalAtLinear(x).m_fY;
}

void oC3dTrailEffectorFadeWithAge::UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const&)
{
	auto const* settings = GetSettingsAs<oC3dTrailEffectorFadeWithAgeSettings>();
	if (!settings)
		return;
	// The result goes into the trail's own alpha and leaves the points' colour alone, so this fade
	// does not overwrite a colour or alpha ramp.
	for (oCTrail* trail : tank.GetTrails())
		if (trail->GetPointCount() != 0)
			trail->m_fAlpha = settings->GetAlphaAtAge(trail->m_fAge);
}

// --- size ramp -----------------------------------------------------------------------------------

void oC3dTrailEffectorSizeRampSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Size ramp"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-mod-sizeramp.png"));
}
oREGISTER_CLASS(oC3dTrailEffectorSizeRampSettings)
void oC3dTrailEffectorSizeRamp::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC3dTrailEffectorSizeRamp)

oC3dTrailEffectorSizeRampSettings::oC3dTrailEffectorSizeRampSettings() : m_oSizeOverTime(TrailConstantOne()) {}

oIMetaClass const* oC3dTrailEffectorSizeRampSettings::GetRuntimeClass() const { return oCTRegisterClass<oC3dTrailEffectorSizeRamp>::MetaClass(); }

bool oC3dTrailEffectorSizeRampSettings::Serialize(oISerializer& s)
{
	// The factor multiplies each size, so one infinite or NaN value would spread to all points; a
	// read that brings one fails here.
	return oI3dTrailEffectorSetting::Serialize(s) && SerializeTrailCurve(s, m_oSizeOverTime) && s.Serialize(m_fSizeFactor, nullptr) &&
		   oRefuseTrailValueNotFinite(s, std::isfinite(m_fSizeFactor), "size factor");
}

void oC3dTrailEffectorSizeRamp::Init(oCTrailEmitPoint& point)
{
	// Same formula as UpdateTank at ratio 0, so a head and a newborn point agree in size. It needs
	// m_fInitSize to be set already, which oI3dTrailEmitter::StartEmitIfNeeded does when it
	// creates the emit point.
	if (auto const* settings = GetSettingsAs<oC3dTrailEffectorSizeRampSettings>())
		point.m_oPoint.m_fSize = settings->GetSizeAtLife(0.f) * settings->m_fSizeFactor * point.m_oPoint.m_fInitSize;
}

void oC3dTrailEffectorSizeRamp::UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const&)
{
	auto const* settings = GetSettingsAs<oC3dTrailEffectorSizeRampSettings>();
	if (settings)
		oTForEachTrailPoint(tank, [&](oCTrail&, oCTrailPoint& p, float a) {
			// Starts from m_fInitSize, not from m_fSize: with an initial size of 3, factor 2 and a
			// curve value of 0.5 the result is 3 on every update, where scaling m_fSize would
			// shrink or grow it each time.
			p.m_fSize = settings->GetSizeAtLife(a) * settings->m_fSizeFactor * p.m_fInitSize;
		});
}

// --- UV ramp -------------------------------------------------------------------------------------

void oC3dTrailEffectorUvRampSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("UV ramp")); }
oREGISTER_CLASS(oC3dTrailEffectorUvRampSettings)
void oC3dTrailEffectorUvRamp::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC3dTrailEffectorUvRamp)

oC3dTrailEffectorUvRampSettings::oC3dTrailEffectorUvRampSettings() : m_oUOffsetOverTime(TrailConstantOne()), m_oVOffsetOverTime(TrailConstantOne()) {}

oIMetaClass const* oC3dTrailEffectorUvRampSettings::GetRuntimeClass() const { return oCTRegisterClass<oC3dTrailEffectorUvRamp>::MetaClass(); }

bool oC3dTrailEffectorUvRampSettings::Serialize(oISerializer& s)
{
	// Both ends of the interval are checked, since the minimum and the maximum are each added to
	// an offset even when m_bRandom is off.
	return oI3dTrailEffectorSetting::Serialize(s) && SerializeTrailCurve(s, m_oUOffsetOverTime) && SerializeTrailCurve(s, m_oVOffsetOverTime) &&
		   oSTSerialize<oCFloatInterval>::Serialize(s, m_oRandomRange, nullptr) && s.Serialize(m_bRandom, nullptr) &&
		   oRefuseTrailValueNotFinite(s, std::isfinite(m_oRandomRange.m_fMin) && std::isfinite(m_oRandomRange.m_fMax), "random range");
}

oCVec2 oC3dTrailEffectorUvRampSettings::GetUvAtLife(float ratio) const
{
	return oCVec2(m_oUOffsetOverTime.EvalAtLinear(ratio).m_fY, m_oVOffsetOverTime.EvalAtLinear(ratio).m_fY);
}

void oC3dTrailEffectorUvRamp::UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const&)
{
	auto const* settings = GetSettingsAs<oC3dTrailEffectorUvRampSettings>();
	if (!settings)
		return;
	float const min = settings->m_oRandomRange.m_fMin, max = settings->m_oRandomRange.m_fMax;
	// Dereferenced without a test and before the m_bRandom check, so the generator must be set
	// before any update, even for settings that draw nothing.
	oCRandom& random = *m_pRandom;
	oTForEachTrailPoint(tank, [&](oCTrail&, oCTrailPoint& p, float a) {
		oCVec2 const uv = settings->GetUvAtLife(a);
		if (settings->m_bRandom)
		{
			// The draws go into named locals to fix their order, U before V. They are repeated for
			// each point on every update, so random offsets jitter over time instead of staying
			// with a point.
			float const u = random.GetFloat(min, max);
			float const v = random.GetFloat(min, max);
			p.m_fUOffset = u + uv.m_fX;
			p.m_fVOffset = v + uv.m_fY;
		}
		else
		{
			// The interval serves as a fixed pair of offsets here: with both curves at 1 and a
			// range of 0.25 to 0.5, U becomes 1.25 and V 1.5.
			p.m_fUOffset = uv.m_fX + min;
			p.m_fVOffset = uv.m_fY + max;
		}
	});
}
