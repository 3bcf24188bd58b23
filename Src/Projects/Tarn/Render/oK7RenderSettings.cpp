/*
 * Gives four kinds of render settings (ambient light, deferred light, fog and game render scales)
 * their registration, versioned serialization, defaults and blending. Each kind registers a minor
 * version and hands the same number to oSerializeSettingsFields, whose callback reads or writes
 * the fields in stream order. ResetToDefault holds the default values, and LerpTo moves the object
 * itself towards another of the same kind. The game render settings also report scale factors
 * above the limit before the game starts.
 */
#include "Tarn/Render/oK7RenderSettings.h"

#include "Basis/oGameReport.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Pipeline/oSettingsFields.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// Sets major version 1 with the given minor. The minor must stay equal to the one the same
	// class passes to oSerializeSettingsFields, so raise both together when a field is added.
	void oRegisterK7Settings(oCMetaClass& meta, unsigned minor, char const* label)
	{
		meta.SetVersion(oCVersion(1, uint16_t(minor)));
		meta.SetLabel(oCTStr<char>(label));
		meta.SetIcon(oIcons::Options);
	}

	bool oSerializeColor(oISerializer& s, oCColor& colour) { return oSTSerialize<oCColor>::Serialize(s, colour, nullptr); }
	bool oSerializeRange(oISerializer& s, oCVec2& range) { return oSTSerialize<oCVec2>::Serialize(s, range, nullptr); }
}

// --- ambient lighting ----------------------------------------------------------------------

void oCK7AmbientLightingSettings::StaticConstructor(oCMetaClass& meta) { oRegisterK7Settings(meta, 2, "K7 Ambient Lighting Settings"); }
oREGISTER_CLASS(oCK7AmbientLightingSettings)

oCK7AmbientLightingSettings::oCK7AmbientLightingSettings()
	: m_cSkyColor(1.f, 1.f, 1.f, 1.f), m_cGroundColor(1.f, 1.f, 1.f, 1.f), m_cSunColor(1.f, 1.f, 1.f, 1.f)
{
	// The initialisers only give the colours a first value. ResetToDefault then sets every field,
	// so the defaults are kept in one place.
	ResetToDefault();
}

bool oCK7AmbientLightingSettings::Serialize(oISerializer& s)
{
	return oSerializeSettingsFields(*this, s, c_uClassId, 2, [&](oCK7AmbientLightingSettings& f, unsigned minor) {
		// The order here is the stream layout, not the order of the defaults. Minor 0 holds sky,
		// ground and ratio; minor 1 adds sun colour, angle power, azimuth and elevation; minor 2
		// puts the specular power between sun colour and angle power. Moving a line breaks
		// existing data. The && chain stops at the first failure, leaving later fields of f
		// untouched.
		return oSerializeColor(s, f.m_cSkyColor) && oSerializeColor(s, f.m_cGroundColor) && s.Serialize(f.m_fAmbientRatio, nullptr) &&
			   (minor < 1 || oSerializeColor(s, f.m_cSunColor)) && (minor < 2 || s.Serialize(f.m_fSunSpecPower, nullptr)) &&
			   (minor < 1 || (s.Serialize(f.m_fSunAnglePower, nullptr) && s.Serialize(f.m_fSunAzimuth, nullptr) &&
								 s.Serialize(f.m_fSunElevation, nullptr)));
	});
}

void oCK7AmbientLightingSettings::ResetToDefault()
{
	m_cSkyColor = oK7DefaultAmbientLightingSettings::c_cSkyColor;
	m_cGroundColor = oK7DefaultAmbientLightingSettings::c_cGroundColor;
	m_fAmbientRatio = 1.f;
	m_cSunColor = oK7DefaultAmbientLightingSettings::c_cSunColor;
	m_fSunSpecPower = 1.f;
	m_fSunAnglePower = 1.f;
	// Angles are in radians. Through oK7ComputeSunDirection, azimuth 0 gives (0, sin e, cos e), so
	// the default sun differs from the Z axis by its elevation alone.
	m_fSunAzimuth = 0.f;
	m_fSunElevation = oK7DefaultAmbientLightingSettings::c_fSunElevation;
}

void oCK7AmbientLightingSettings::LerpTo(oIRenderPipelineSettings const& target, float t)
{
	// The cast is unchecked: the caller must pass settings of this same class.
	oCK7AmbientLightingSettings const& to = static_cast<oCK7AmbientLightingSettings const&>(target);
	float const w = oClampRenderSettingsBlend(t);
	oLerpSetting(m_cSkyColor, to.m_cSkyColor, w);
	oLerpSetting(m_cGroundColor, to.m_cGroundColor, w);
	oLerpSetting(m_fAmbientRatio, to.m_fAmbientRatio, w);
	oLerpSetting(m_cSunColor, to.m_cSunColor, w);
	oLerpSetting(m_fSunSpecPower, to.m_fSunSpecPower, w);
	oLerpSetting(m_fSunAnglePower, to.m_fSunAnglePower, w);
	oLerpSetting(m_fSunAzimuth, to.m_fSunAzimuth, w);
	oLerpSetting(m_fSunElevation, to.m_fSunElevation, w);
}

// --- deferred lighting ---------------------------------------------------------------------

void oCXDeferredLightingSettings::StaticConstructor(oCMetaClass& meta) { oRegisterK7Settings(meta, 0, "K7 Deferred Lighting Settings"); }
oREGISTER_CLASS(oCXDeferredLightingSettings)

bool oCXDeferredLightingSettings::Serialize(oISerializer& s)
{
	return oSerializeSettingsFields(*this, s, c_uClassId, 0, [&](oCXDeferredLightingSettings& f, unsigned) {
		// Minor 0 already has both fields, so the callback ignores the version it is given.
		return s.Serialize(f.m_fDeferredValue, nullptr) && s.Serialize(f.m_fMaxLightDistance, nullptr);
	});
}

void oCXDeferredLightingSettings::ResetToDefault()
{
	m_fDeferredValue = 35.f;
	m_fMaxLightDistance = 45.f;
}

void oCXDeferredLightingSettings::LerpTo(oIRenderPipelineSettings const& target, float t)
{
	oCXDeferredLightingSettings const& to = static_cast<oCXDeferredLightingSettings const&>(target);
	float const w = oClampRenderSettingsBlend(t);
	// The object is both start and result, so repeated calls add up: a linear blend of 35 towards
	// 55 with weight 0.5 gives 45, and the same call again gives 50.
	oLerpSetting(m_fDeferredValue, to.m_fDeferredValue, w);
	oLerpSetting(m_fMaxLightDistance, to.m_fMaxLightDistance, w);
}

// --- fog -----------------------------------------------------------------------------------

void oCK7FogSettings::StaticConstructor(oCMetaClass& meta) { oRegisterK7Settings(meta, 0, "K7 Fog Settings"); }
oREGISTER_CLASS(oCK7FogSettings)

oCK7FogSettings::oCK7FogSettings()
	: m_cFogColor(1.f, 1.f, 1.f, 1.f), m_v2FogRange(0.f, 0.f), m_v2FogHeightRange(0.f, 0.f), m_v2FogWorldHeightRange(0.f, 0.f),
	  m_cNearColor(1.f, 1.f, 1.f, 1.f), m_v2NearRange(0.f, 0.f)
{
	ResetToDefault();
}

bool oCK7FogSettings::Serialize(oISerializer& s)
{
	return oSerializeSettingsFields(*this, s, c_uClassId, 0, [&](oCK7FogSettings& f, unsigned) {
		// Both colours and all four ranges belong to minor 0. A new field has to go behind a
		// higher minor, as in the ambient settings, or older streams would be read out of step.
		return oSerializeColor(s, f.m_cFogColor) && oSerializeRange(s, f.m_v2FogRange) && oSerializeRange(s, f.m_v2FogHeightRange) &&
			   oSerializeRange(s, f.m_v2FogWorldHeightRange) && oSerializeColor(s, f.m_cNearColor) && oSerializeRange(s, f.m_v2NearRange);
	});
}

void oCK7FogSettings::ResetToDefault()
{
	m_cFogColor = oK7DefaultFogSettings::c_cFogColor;
	m_v2FogRange = oK7DefaultFogSettings::c_v2FogRange;
	m_v2FogHeightRange = oK7DefaultFogSettings::c_v2FogHeightRange;
	m_v2FogWorldHeightRange = oK7DefaultFogSettings::c_v2FogWorldHeightRange;
	m_cNearColor = oK7DefaultFogSettings::c_cNearColor;
	m_v2NearRange = oK7DefaultFogSettings::c_v2NearRange;
}

void oCK7FogSettings::LerpTo(oIRenderPipelineSettings const& target, float t)
{
	// Needs fog settings as target, since nothing checks the type before the cast.
	oCK7FogSettings const& to = static_cast<oCK7FogSettings const&>(target);
	float const w = oClampRenderSettingsBlend(t);
	oLerpSetting(m_cFogColor, to.m_cFogColor, w);
	oLerpSetting(m_v2FogRange, to.m_v2FogRange, w);
	oLerpSetting(m_v2FogHeightRange, to.m_v2FogHeightRange, w);
	oLerpSetting(m_v2FogWorldHeightRange, to.m_v2FogWorldHeightRange, w);
	oLerpSetting(m_cNearColor, to.m_cNearColor, w);
	oLerpSetting(m_v2NearRange, to.m_v2NearRange, w);
}

// --- game render ---------------------------------------------------------------------------

void oCK7GameRenderSettings::StaticConstructor(oCMetaClass& meta) { oRegisterK7Settings(meta, 2, "K7 Game Render Settings"); }
oREGISTER_CLASS(oCK7GameRenderSettings)

bool oCK7GameRenderSettings::Serialize(oISerializer& s)
{
	return oSerializeSettingsFields(*this, s, c_uClassId, 2, [&](oCK7GameRenderSettings& f, unsigned minor) {
		// The depth of field factor came with minor 1 and the ssgi factor with minor 2, so ssgi is
		// last in the stream although it is set before depth of field elsewhere. A minor 1 stream
		// holds four floats, a minor 0 stream three.
		return s.Serialize(f.m_fValue1, nullptr) && s.Serialize(f.m_fValue2, nullptr) && s.Serialize(f.m_fSsaoRtScaleFactor, nullptr) &&
			   (minor < 1 || s.Serialize(f.m_fDofRtScaleFactor, nullptr)) && (minor < 2 || s.Serialize(f.m_fSsgiRtScaleFactor, nullptr));
	});
}

void oCK7GameRenderSettings::ResetToDefault()
{
	m_fValue1 = 90.f;
	m_fValue2 = 100.f;
	m_fSsaoRtScaleFactor = 0.5f;
	m_fSsgiRtScaleFactor = 0.5f;
	m_fDofRtScaleFactor = 0.5f;
}

void oCK7GameRenderSettings::LerpTo(oIRenderPipelineSettings const& target, float t)
{
	oCK7GameRenderSettings const& to = static_cast<oCK7GameRenderSettings const&>(target);
	float const w = oClampRenderSettingsBlend(t);
	oLerpSetting(m_fValue1, to.m_fValue1, w);
	oLerpSetting(m_fValue2, to.m_fValue2, w);
	oLerpSetting(m_fSsaoRtScaleFactor, to.m_fSsaoRtScaleFactor, w);
	oLerpSetting(m_fSsgiRtScaleFactor, to.m_fSsgiRtScaleFactor, w);
	oLerpSetting(m_fDofRtScaleFactor, to.m_fDofRtScaleFactor, w);
}

// Adds up to three warnings, one for each factor over the limit, and changes no setting. The value
// and atom are passed on to the report as they came.
void oCK7GameRenderSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom, uint64_t value,
	oCTString<char> name) const
{
	if (type != oSGameCheck::PreStart)
		return;
	// Pairs each factor with its own message, where {0} is the name and {1} the factor. The texts
	// spell out 0.5 themselves, so a change of c_fMaxRtScaleFactor must be made in them too.
	struct
	{
		float m_fFactor;
		char const* m_szText;
	} const checks[] = {
		{m_fSsaoRtScaleFactor, "K7GameRenderSettings {0} have an ssao r t scale factor of {1}, it should not be superior to 0.5"},
		{m_fSsgiRtScaleFactor, "K7GameRenderSettings {0} have an ssgi r t scale factor of {1}, it should not be superior to 0.5"},
		{m_fDofRtScaleFactor, "K7GameRenderSettings {0} have an dof render target scale factor of {1}, it should not be superior to 0.5"},
	};
	for (auto const& check : checks)
	{
		// A factor equal to the limit passes. A NaN passes as well, because its comparison is
		// false.
		if (!(check.m_fFactor > c_fMaxRtScaleFactor))
			continue;
		oCTString<char> text;
		oStringBlindFormat(text, oCTStr<char>(check.m_szText), name, check.m_fFactor);
		report.AddEntry(oSGameReportLevel::Warn, text, value, atom);
	}
}
