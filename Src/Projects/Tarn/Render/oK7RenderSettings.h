#pragma once
// The game's own render settings: ambient lighting, the deferred lights'
// distance limit, fog and the scale of the screen-space targets. Each is a
// pipeline setting (Render/Pipeline/oRenderPipelineSettings.h): stored in
// level data, pushed on a pipeline's settings stack, blended, and turned
// into shader parameters by the game pipeline's ApplySettings
// (oK7RenderPipeline.h).
//
//     oCK7FogSettings fog;                      // the defaults below
//     fog.m_v2FogRange = oCVec2(6.f, 26.f);     // metres from the eye
//     fog.LerpTo(other, 0.5f);                  // half way, field by field
//
// Fields are stored by position after the base part, without names; a
// field added in a later version is read only from data of that version
// (older data keeps its default). A cut or failed read, or data of a newer
// version, is refused with a report and leaves the object as it was.
// Main thread only.

#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oVec.h"
#include "Render/Pipeline/oRenderPipelineSettings.h"

namespace oK7DefaultAmbientLightingSettings
{
	inline constexpr oCColor c_cSkyColor = oColors::White;
	inline constexpr oCColor c_cGroundColor = oColors::White;
	inline constexpr oCColor c_cSunColor = oColors::TransparentBlack;
	// π/2: the sun straight above.
	inline constexpr float c_fSunElevation = 1.57079637f;
}

namespace oK7DefaultFogSettings
{
	inline constexpr oCColor c_cFogColor = oColors::Black;
	inline constexpr oCVec2 c_v2FogRange = oCVec2(5000.f, 10000.f);
	inline constexpr oCVec2 c_v2FogHeightRange = oCVec2(-1000.f, -100.f);
	inline constexpr oCVec2 c_v2FogWorldHeightRange = oCVec2(-1000.f, -100.f);
	inline constexpr oCColor c_cNearColor = oColors::Black;
	inline constexpr oCVec2 c_v2NearRange = oCVec2(0.f, 1.f);
}

// The light every surface gets from the sky and the ground, and the sun's
// soft term ("g_Ambient*").
class oCK7AmbientLightingSettings : public oIRenderPipelineSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7AmbientLightingSettings, oIRenderPipelineSettings, 272375212)
public:
	oCK7AmbientLightingSettings();
	// Sky, ground, ratio, then from 1.1 sun colour, from 1.2 specular power,
	// from 1.1 angle power, azimuth and elevation.
	bool Serialize(oISerializer& s) override;
	void ResetToDefault() override;
	// Colours through oCColor::Lerp, the rest as value × (1 − t) + other × t
	// (angles as plain numbers); t is clamped to [0, 1], a NaN counting as 0.
	void LerpTo(oIRenderPipelineSettings const& target, float t) override;

	oCColor m_cSkyColor;
	oCColor m_cGroundColor;
	float m_fAmbientRatio;
	oCColor m_cSunColor;
	float m_fSunSpecPower;
	float m_fSunAnglePower;
	float m_fSunAzimuth;   // radians
	float m_fSunElevation; // radians
};

// The two values of the deferred lights layer: the second is the distance
// from the camera past which omni and spot lights are not drawn (0: none).
class oCXDeferredLightingSettings : public oIRenderPipelineSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCXDeferredLightingSettings, oIRenderPipelineSettings, 272375216)
public:
	oCXDeferredLightingSettings() { ResetToDefault(); }
	bool Serialize(oISerializer& s) override;
	void ResetToDefault() override;
	void LerpTo(oIRenderPipelineSettings const& target, float t) override;

	float m_fDeferredValue;
	float m_fMaxLightDistance; // metres
};

// Distance, height and near fog of the lit frame ("g_Fog*", "g_Near*").
class oCK7FogSettings : public oIRenderPipelineSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7FogSettings, oIRenderPipelineSettings, 272375221)
public:
	oCK7FogSettings();
	bool Serialize(oISerializer& s) override;
	void ResetToDefault() override;
	void LerpTo(oIRenderPipelineSettings const& target, float t) override;

	oCColor m_cFogColor;
	oCVec2 m_v2FogRange;            // eye distance: no fog, full fog
	oCVec2 m_v2FogHeightRange;      // world height: full fog, no fog
	oCVec2 m_v2FogWorldHeightRange; // world height band of the height fog's colour
	oCColor m_cNearColor;
	oCVec2 m_v2NearRange; // eye distance: full near colour, none
};

// The scale of the ambient-occlusion, global-illumination and depth-of-field
// targets relative to the view, and two stored values nothing reads.
class oCK7GameRenderSettings : public oIRenderPipelineSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7GameRenderSettings, oIRenderPipelineSettings, 272375227)
public:
	// Factors above this are reported by GameCheck.
	static constexpr float c_fMaxRtScaleFactor = 0.5f;

	oCK7GameRenderSettings() { ResetToDefault(); }
	// Value 1, value 2, SSAO factor, then from 1.1 the DOF factor, from 1.2
	// the SSGI factor (not the field order).
	bool Serialize(oISerializer& s) override;
	void ResetToDefault() override;
	void LerpTo(oIRenderPipelineSettings const& target, float t) override;
	// Before start: one Warn entry per factor above 0.5, SSAO, SSGI, DOF.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom, uint64_t value, oCTString<char> name) const override;

	float m_fValue1;
	float m_fValue2;
	float m_fSsaoRtScaleFactor;
	float m_fSsgiRtScaleFactor;
	float m_fDofRtScaleFactor;
};
