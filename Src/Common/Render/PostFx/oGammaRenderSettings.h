#pragma once
// The exponent the colour pass raises the final image to. It comes from a
// pipeline setting, oCGammaRenderSettings, that levels or areas blend
// through the settings stack, times a program-wide multiplier that the
// player's brightness option sets: the pipeline set-up publishes gamma ×
// s_fPowerMultiplicator as its "g_GammaFactor".
//
//     oCGammaRenderSettings::SetBrightness(0.5f);  // the option's default: × 1
//     float const exponent = settings.GetPublishedGamma();   // 0.4545
//
// oCRenderGamma stands for the display's hardware gamma ramp, which this
// platform does not let a program change: it only keeps the value asked for.

#include "Render/Pipeline/oRenderPipelineSettings.h"

class oCGammaRenderSettings : public oIRenderPipelineSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCGammaRenderSettings, oIRenderPipelineSettings, 300643763)
public:
	// The float nearest 0.4545, a little below 1 / 2.2.
	static constexpr float c_fDefaultGamma = 0.4545f;
	// The factor of every published gamma (1 at start).
	static float s_fPowerMultiplicator;

	// The multiplier of the player's brightness option (0 to 1): 1.5 -
	// option; a NaN takes the option's default 0.5, values outside are
	// clamped.
	static void SetBrightness(float option);

	// The base part, then the gamma. A read that fails, or a gamma that is
	// not a finite value of at least 0, is refused (false, reported) and the
	// gamma kept.
	bool Serialize(oISerializer& s) override;
	void ResetToDefault() override { m_fGamma = c_fDefaultGamma; }
	// (1 - t) gamma + t target's gamma, t clamped to [0, 1] (a NaN counts as 0).
	void LerpTo(oIRenderPipelineSettings const& target, float t) override;
	float GetPublishedGamma() const { return m_fGamma * s_fPowerMultiplicator; }

	float m_fGamma = c_fDefaultGamma;
};

class oCRenderGamma
{
public:
	// False: the display's ramp cannot be changed here.
	static bool CanSetGamma() { return false; }
	// Keeps g as the current display gamma; nothing reaches the display.
	static void SetGamma(float g);
	// -1 until SetGamma.
	static float GetGamma();
	// Nothing to save or restore: false.
	static bool SaveCurrentGamma() { return false; }
	static bool RestoreCurrentGamma() { return false; }
};
