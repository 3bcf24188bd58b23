#pragma once
// The speed effectors act on velocities without being forces: damping
// slows the chosen components by a rate over the particle's life, the speed
// norm gives every particle one speed along its own direction, and the
// parent speed hands the velocity of the particle carrying the effect to
// the particles born in this update.
//
//     damping:      f = max(0, 1 - curve(life fraction) * dt); v.k *= f for each damped k
//                   (a rate of 1 / dt or more stops them, never reverses them)
//     speed norm:   v = v / |v| * norm, or (0, 0, norm) at rest (|v|^2 <= 3e-6)
//     parent speed: v = V (or v += V) for particles whose life is still whole
//
// A rate, norm or factor that is not a number leaves the particles as they
// are for that update.

#include "Math/Curves/oControlPointCurve.h"
#include "Render/Particles/oParticleBases.h"

class oC3dParticleEffectorDampingSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorDampingSettings, oI3dParticleEffectorSetting, 116200116)
public:
	static constexpr unsigned c_uMinor = 3;

	oC3dParticleEffectorDampingSettings();
	oC3dParticleEffectorDampingSettings(oC3dParticleEffectorDampingSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part; minors 0 and 1 hold a constant rate (made a constant
	// curve); from minor 1 the three axis flags; minor 2 a float ramp (made
	// a curve); from minor 3 the curve.
	bool Serialize(oISerializer& s) override;

	oCControlPointCurve m_oForceOverTime; // damping rate per second over the life fraction; constant 1
	// All three damped unless the data says otherwise (records of minor 0
	// store no flags).
	bool m_bApplyX = true;
	bool m_bApplyY = true;
	bool m_bApplyZ = true;
};

class oC3dParticleEffectorDamping : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorDamping, oI3dParticleEffector, 116200107)
public:
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};

class oC3dParticleEffectorForceSpeedNormSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorForceSpeedNormSettings, oI3dParticleEffectorSetting, 114425299)
public:
	oC3dParticleEffectorForceSpeedNormSettings() = default;
	oC3dParticleEffectorForceSpeedNormSettings(oC3dParticleEffectorForceSpeedNormSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, then the norm.
	bool Serialize(oISerializer& s) override;

	float m_fNorm = 1.f; // metres per second
};

class oC3dParticleEffectorForceSpeedNorm : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorForceSpeedNorm, oI3dParticleEffector, 124445311)
public:
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};

class oC3dParticleEffectorApplyParentSpeedSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorApplyParentSpeedSettings, oI3dParticleEffectorSetting, 114445298)
public:
	static constexpr unsigned c_uMinor = 1;

	oC3dParticleEffectorApplyParentSpeedSettings() = default;
	oC3dParticleEffectorApplyParentSpeedSettings(oC3dParticleEffectorApplyParentSpeedSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, then from minor 1 the add flag and the factor.
	bool Serialize(oISerializer& s) override;

	bool m_bAddToSpeed = false; // add the parent's velocity instead of replacing
	float m_fSpeedFactor = 1.f;
};

class oC3dParticleEffectorApplyParentSpeed : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorApplyParentSpeed, oI3dParticleEffector, 114445393)
public:
	// Nothing without a parent particle; only particles not yet aged.
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};
