#pragma once
// The colour and opacity effectors: the colour ramp recolours every
// particle over its life, the constant colour gives each new particle one
// colour, the parent colour tints a sub-effect's particles with the
// carrying particle's colour, and the alpha ramp sets the opacity over the
// life, optionally scaled for a share of the particles (chosen by serial
// number) by their own random value. Later effectors in an effect's list
// see what earlier ones wrote in the same update:
//
//     constant colour (1, 0, 0, 1)  ->  parent colour (0.5, 0.5, 0.5, 1)
//     after three updates the red is 1/8: the tint compounds
//
// The constant-colour traverser recolours the constant-colour effectors of a
// running effect (effect.TraverseRuntimes(traverser)) without touching its
// settings; it must not run while that effect updates.

#include "Math/Curves/oControlPointCurve.h"
#include "Math/Curves/oRamp.h"
#include "Render/Particles/oParticleBases.h"

class oCRecSubject;

class oC3dParticleEffectorColorRampSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorColorRampSettings, oI3dParticleEffectorSetting, 79641405)
public:
	oC3dParticleEffectorColorRampSettings();
	oC3dParticleEffectorColorRampSettings(oC3dParticleEffectorColorRampSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, then the ramp; its valid range is [0, 1] afterwards.
	bool Serialize(oISerializer& s) override;
	oCColor ColorAtLife(float t) const { return m_oColorOverTime.EvalAt(t); }

	oCColorRamp m_oColorOverTime; // over the life fraction; opaque red to transparent black
};

class oC3dParticleEffectorColorRamp : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorColorRamp, oI3dParticleEffector, 79641358)
public:
	// All four components from the ramp at each particle's life fraction.
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};

class oC3dParticleEffectorColorConstantSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorColorConstantSettings, oI3dParticleEffectorSetting, 136144772)
public:
	oC3dParticleEffectorColorConstantSettings() = default;
	oC3dParticleEffectorColorConstantSettings(oC3dParticleEffectorColorConstantSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, then the colour (a read refuses one that is not a number).
	bool Serialize(oISerializer& s) override;

	oCColor m_oColor = oCColor(1.f, 0.f, 0.f, 1.f);
};

class oC3dParticleEffectorColorConstant : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorColorConstant, oI3dParticleEffector, 136144771)
public:
	// The settings' colour, and the base's active flag.
	void OnSettingsChanged() override;
	void InitNewParticle(oCParticleTankSprite& particle) override { particle.m_oColor = m_oColor; }
	void UpdateTank(oCParticleTank&, oCPartEffectorCtx const&) override {}

	oCColor m_oColor = oCColor(1.f, 1.f, 1.f, 1.f); // given to new particles
};

class oC3dParticleEffectorApplyParentColorSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorApplyParentColorSettings, oI3dParticleEffectorSetting, 114445297)
public:
	oC3dParticleEffectorApplyParentColorSettings() = default;
	oC3dParticleEffectorApplyParentColorSettings(oC3dParticleEffectorApplyParentColorSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	bool Serialize(oISerializer& s) override;
};

class oC3dParticleEffectorApplyParentColor : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorApplyParentColor, oI3dParticleEffector, 114445293)
public:
	// Each component times the parent particle's; nothing without a parent.
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};

class oC3dParticleEffectorAlphaRampSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorAlphaRampSettings, oI3dParticleEffectorSetting, 156240222)
public:
	static constexpr unsigned c_uMinor = 3;

	oC3dParticleEffectorAlphaRampSettings();
	oC3dParticleEffectorAlphaRampSettings(oC3dParticleEffectorAlphaRampSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part; the curve (a float ramp before minor 3); from minor 1
	// the flag, the ratio and the flag again (the second one kept). The
	// factor range is not stored.
	bool Serialize(oISerializer& s) override;
	float GetAlphaAtLife(float t) const { return m_oAlphaOverTime.EvalAtLinear(t).m_fY; }

	oCControlPointCurve m_oAlphaOverTime;         // over the life fraction; constant 1
	oCFloatInterval m_oRampFactorRange{0.f, 1.f}; // a particle's random value is clamped to it
	oCUInt2 m_oRampFactorRatio;                   // (count, period): serial % period < count is scaled
	bool m_bUseRampFactor = false;
};

class oC3dParticleEffectorAlphaRamp : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorAlphaRamp, oI3dParticleEffector, 156240221)
public:
	// The alpha from the curve, times the clamped random value of the
	// selected particles when the factor is on; a period of 0 selects none.
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};

class oC3dParticleEffectorConstantColorTraverser : public oIRsRuntimeTraverser
{
public:
	explicit oC3dParticleEffectorConstantColorTraverser(oCColor const& colour) : m_oColor(colour) {}
	// Recolours a constant-colour runtime; true for every runtime.
	bool OnRuntime(oIRsRuntime& runtime) override;

	oCColor m_oColor;
};

// Editor callback: whether the alpha ramp's factor fields show (the
// settings are the parent subject's object).
bool _oC3dParticleEffectorAlphaRampSettings_Ui_GetRampFactorVarsVisible(oCRecSubject const& subject);
