#pragma once
// The size effectors: the size ramp multiplies each particle's size factor
// (reset to (1, 1) by the effect before every update, so several ramps
// multiply without compounding over time) from a width curve and an
// optional height curve over the particle's age; the constant size scales a
// new particle's half size once, for its whole life. Both tell the effect
// how far they can grow particles (ModifyParticlesHalfSizeMargin):
//
//     margin 3, width curve peaking at 2, height ratio 1.5  ->  9
//     margin 3, constant size 0.5                          ->  1.5

#include "Math/Curves/oControlPointCurve.h"
#include "Render/Particles/oParticleBases.h"

class oC3dParticleEffectorSizeRampSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorSizeRampSettings, oI3dParticleEffectorSetting, 79641475)
public:
	static constexpr unsigned c_uMinor = 3;

	oC3dParticleEffectorSizeRampSettings();
	oC3dParticleEffectorSizeRampSettings(oC3dParticleEffectorSizeRampSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// From minor 3: the base part, the width curve, the height ratio, the
	// height curve, the flag (the curves' x ranges forced to [0, 1]). Before:
	// the base part, a float ramp, the ratio (from 1), and at minor 2 the flag
	// then a second ramp; minors 0 and 1 leave an empty height curve.
	bool Serialize(oISerializer& s) override;
	// margin * |largest y| of the curves in use, times the ratio when above 1.
	float ModifyParticlesHalfSizeMargin(float margin) const override;
	float GetSizeAtLife(float t) const { return m_oSizeOverTime.EvalAtLinear(t).m_fY; }
	float GetYSizeAtLife(float t) const { return m_oYSizeOverTime.EvalAtLinear(t).m_fY; }

	oCControlPointCurve m_oSizeOverTime; // width (and height without its own curve) over the age; constant 1
	float m_fYSizeRatio = 1.f;           // extra factor on the height
	bool m_bUseYSizeCurve = false;
	oCControlPointCurve m_oYSizeOverTime; // height over the age when the flag is set; constant 1
};

class oC3dParticleEffectorSizeRamp : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorSizeRamp, oI3dParticleEffector, 79641469)
public:
	// The size factor times (w, h * ratio) at the age 1 - remaining /
	// total (the total floored at 1e-7).
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};

class oC3dParticleEffectorSizeConstantSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorSizeConstantSettings, oI3dParticleEffectorSetting, 136144770)
public:
	oC3dParticleEffectorSizeConstantSettings() = default;
	oC3dParticleEffectorSizeConstantSettings(oC3dParticleEffectorSizeConstantSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, then the size (a read refuses one that is not a number).
	bool Serialize(oISerializer& s) override;
	float ModifyParticlesHalfSizeMargin(float margin) const override { return margin * m_fSize; }

	float m_fSize = 1.f; // factor on a new particle's half size
};

class oC3dParticleEffectorSizeConstant : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorSizeConstant, oI3dParticleEffector, 136144769)
public:
	void InitNewParticle(oCParticleTankSprite& particle) override;
	void UpdateTank(oCParticleTank&, oCPartEffectorCtx const&) override {}
};
