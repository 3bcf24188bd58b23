#pragma once
// Effectors of the earlier particle design, kept for code that creates them
// through the class registry: no settings, not saved, their parameters
// plain members. The two ramps measure a particle's age with a life factor
// held by the effector (the reciprocal of the particles' life span) instead
// of the particle's total life, and overwrite the half size rather than the
// size factor:
//
//     oC3dParticleEffectorSizeRampOld* e = ...created by class id 36436845...;
//     e->m_pSizeRamp = &ramp;           // not owned; without one the effector does nothing
//     e->m_fLifeFactor = 1.f / 2.f;     // particles live 2 s

#include "Math/Curves/oRamp.h"
#include "Render/Particles/oParticleBases.h"

class oC3dParticleEffectorColorRampOld : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorColorRampOld, oI3dParticleEffector, 34614276)
public:
	// The colour at the age (1 - min(life * factor, 1), 1 with no life
	// left); red, green and blue only unless m_bWithAlpha.
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;

	oCTRamp<oCColor> const* m_pColorRamp = nullptr;
	float m_fLifeFactor = 1.f;
	bool m_bWithAlpha = false;
};

class oC3dParticleEffectorSizeRampOld : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorSizeRampOld, oI3dParticleEffector, 36436845)
public:
	// half size = (w, w * y ratio), w = the ramp at the age times the size factor.
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;

	oCTRamp<float> const* m_pSizeRamp = nullptr;
	float m_fLifeFactor = 1.f;
	float m_fYRatio = 1.f;
	float m_fSizeFactor = 1.f;
};

class oC3dParticleModSizeWithLifeOld : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleModSizeWithLifeOld, oI3dParticleEffector, 5811)
public:
	// half size = (w, w * y ratio), w = life * size factor * life factor.
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;

	float m_fSizeFactor = 1.f;
	float m_fYRatio = 1.f;
	float m_fLifeFactor = 1.f;
};
