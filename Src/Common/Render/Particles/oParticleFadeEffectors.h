#pragma once
// The fade effectors: the life fade sets each particle's opacity to the
// share of its life that is left (1 at birth, 0 at death), replacing what
// earlier effectors wrote; the near-camera fade scales the opacity down as
// particles come within its interval of the game's camera, so it belongs
// after the effectors that set the opacity:
//
//     distance <= min: alpha 0;  min .. max: alpha * (d - min) / (max - min);  >= max: unchanged
//
// The camera comes from the effect's context scene (oIGameScene::
// GetGameCamera); an effect played without a scene, or a scene without a
// game, is never faded.

#include "Render/Particles/oParticleBases.h"

class oC3dParticleEffectorFadeWithLifeSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorFadeWithLifeSettings, oI3dParticleEffectorSetting, 79482407)
public:
	oC3dParticleEffectorFadeWithLifeSettings() = default;
	oC3dParticleEffectorFadeWithLifeSettings(oC3dParticleEffectorFadeWithLifeSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	bool Serialize(oISerializer& s) override;
};

class oC3dParticleEffectorFadeWithLife : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorFadeWithLife, oI3dParticleEffector, 5808)
public:
	// alpha = remaining / total life, the total floored at 1e-7 (a particle
	// of no life gets 0, not a NaN).
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};

class oC3dParticleEffectorFadeNearCamSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorFadeNearCamSettings, oI3dParticleEffectorSetting, 202770253)
public:
	oC3dParticleEffectorFadeNearCamSettings() = default;
	oC3dParticleEffectorFadeNearCamSettings(oC3dParticleEffectorFadeNearCamSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, then the interval (a read refuses one that is not a number).
	bool Serialize(oISerializer& s) override;

	oCFloatInterval m_oFadeInterval{1.f, 3.f}; // metres from the camera
};

class oC3dParticleEffectorFadeNearCam : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorFadeNearCam, oI3dParticleEffector, 202770252)
public:
	// The camera brought into the particles' space once (the node's world
	// matrix, then the emit matrix, inverted as orthogonal axes); squared
	// distances, a root only inside the band.
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};
