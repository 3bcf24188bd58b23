#pragma once
// The texture effectors. The sub-image index plays a sprite sheet: each
// particle's cell (m_fSubImage, floored by the renderer) follows a curve
// over its age, cells 0 to 7 by default; with fixed picks a share of the
// particles (serial number modulo the period below the count) instead gets
// one cell drawn from C's rand() at birth, stored negated (-k), and keeps it.
// The UV ramp sets each particle's texture offset from two curves over its
// life, plus either a fixed (min, max) offset or a random one per particle
// in [min, max] that stays the same on every update:
//
//     offset = (u(t) + ou, v(t) + ov), ou and ov two draws of a generator
//     seeded from the particle's serial number
//
// The UV ramp draws from a generator of its own seeded per particle, so the
// effector generator other effectors share keeps its state.

#include "Math/Curves/oControlPointCurve.h"
#include "Render/Particles/oParticleBases.h"

class oCRecSubject;

class oC3dParticleEffectorSubImageIndexSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorSubImageIndexSettings, oI3dParticleEffectorSetting, 156241222)
public:
	static constexpr unsigned c_uMinor = 3;

	oC3dParticleEffectorSubImageIndexSettings();
	oC3dParticleEffectorSubImageIndexSettings(oC3dParticleEffectorSubImageIndexSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part; the curve (a float ramp before minor 3); the ratio
	// (from minor 2); from minor 1 a dropped float, the range and the flag.
	bool Serialize(oISerializer& s) override;
	float GetIndexAtLife(float t) const { return m_oIndexOverTime.EvalAtLinear(t).m_fY; }

	oCControlPointCurve m_oIndexOverTime; // cell over the age; 0 to 7
	oCUInt2 m_oFixedPicRatio;             // (count, period)
	oCUInt2 m_oFixedPicRange{0, 7};       // inclusive (min, max) of a fixed cell; a reversed one is swapped
	bool m_bFixedPicIndex = false;
};

class oC3dParticleEffectorSubImageIndex : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorSubImageIndex, oI3dParticleEffector, 156241221)
public:
	// A fixed pick for a selected particle that has no cell yet.
	void InitNewParticle(oCParticleTankSprite& particle) override;
	// The curve at the age for every particle but the selected ones.
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};

class oC3dParticleEffectorUvRampSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorUvRampSettings, oI3dParticleEffectorSetting, 283273155)
public:
	static constexpr unsigned c_uMinor = 1;

	oC3dParticleEffectorUvRampSettings();
	oC3dParticleEffectorUvRampSettings(oC3dParticleEffectorUvRampSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part; the U then the V curve (two float ramps at minor 0);
	// the offset interval; the random flag.
	bool Serialize(oISerializer& s) override;
	oCVec2 GetUvAtLife(float t) const { return oCVec2(m_oUOverTime.EvalAtLinear(t).m_fY, m_oVOverTime.EvalAtLinear(t).m_fY); }
	oCVec2 GetUvAtLife(oCParticleTankSprite const* particle) const;

	oCControlPointCurve m_oUOverTime; // constant 1
	oCControlPointCurve m_oVOverTime; // constant 1
	oCFloatInterval m_oRandomOffset{0.f, 0.f};
	bool m_bRandomOffset = false;
};

class oC3dParticleEffectorUvRamp : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorUvRamp, oI3dParticleEffector, 283273154)
public:
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};

// Editor callback: whether the sub-image settings' fixed-pick fields show
// (the settings are the parent subject's object).
bool _oC3dParticleEffectorSubImageIndexSettings_Ui_GetFixedPicIndexVarsVisible(oCRecSubject const& subject);
