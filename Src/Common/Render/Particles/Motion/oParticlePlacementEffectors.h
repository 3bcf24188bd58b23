#pragma once
// The placement effectors move particle positions directly, before the
// tank adds velocity times the frame time: the force position pins every
// particle to one point (and may keep it young), the move to origin puts
// every particle on a stored origin, the noise displaces particles through
// a 3D noise field and the wind sways them with the scene's wind.
//
//     noise:  a = N(x + 100, y, z), b = N(x, y + 100, z), c = N(x, y, z), all times the factor;
//             p += (c - b, a - c, b - a) * dt  (perpendicular to (1, 1, 1))
//     wind:   p.x += dx * ((sin(A + x) + 1) / 2 + (sin(A + 2z) + 1) / 2) / 2 * S * factor * dt * 60
//             p.z += dz * (cos(B + z) + cos(B + 2x)) / 2 * S * factor * dt * 60
//             (A, B = ±w * time; dx, dz of the normalised direction)
//
// The wind is scaled by the frame time as a frame of 1/60 s would have it,
// so the drift does not follow the frame rate (a paused effect is not
// blown). Factors that are not numbers leave the particles as they are.

#include "Render/Particles/oParticleBases.h"

class oC3dParticleEffectorForcePositionSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorForcePositionSettings, oI3dParticleEffectorSetting, 216731616)
public:
	static constexpr unsigned c_uMinor = 1;

	oC3dParticleEffectorForcePositionSettings() = default;
	oC3dParticleEffectorForcePositionSettings(oC3dParticleEffectorForcePositionSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, the point, then from minor 1 the heal flag.
	bool Serialize(oISerializer& s) override;

	oCVec3 m_v3PointPosition = oCVec3(0.f, 0.f, 0.f); // emit-matrix space
	bool m_bHealWhileUpdated = true;                  // false: every update gives the whole life back
};

class oC3dParticleEffectorForcePosition : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorForcePosition, oI3dParticleEffector, 216731617)
public:
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
	// A star on the point.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node, oCMatrix4 const& emit) const override;
};

class oC3dParticleEffectorMoveToOriginSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorMoveToOriginSettings, oI3dParticleEffectorSetting, 198106936)
public:
	oC3dParticleEffectorMoveToOriginSettings() = default;
	oC3dParticleEffectorMoveToOriginSettings(oC3dParticleEffectorMoveToOriginSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
};

class oC3dParticleEffectorMoveToOrigin : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorMoveToOrigin, oI3dParticleEffector, 198106935)
public:
	// Every particle on the origin, no matrix applied.
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
	// The matrix's translation becomes the origin. Nothing in the engine
	// calls it: the origin stays (0, 0, 0) of the particles' space.
	virtual void SetTransform(oCMatrix4 const& matrix) { m_v3Origin = matrix.GetTranslation(); }

	oCVec3 m_v3Origin = oCVec3(0.f, 0.f, 0.f);
};

class oC3dParticleEffectorNoiseSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorNoiseSettings, oI3dParticleEffectorSetting, 283273114)
public:
	static constexpr unsigned c_uMinor = 1;

	oC3dParticleEffectorNoiseSettings() = default;
	oC3dParticleEffectorNoiseSettings(oC3dParticleEffectorNoiseSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// No active flag is stored (a loaded one is active); from minor 1 the factor.
	bool Serialize(oISerializer& s) override;

	float m_fFactor = 1.f;
};

class oC3dParticleEffectorNoise : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorNoise, oI3dParticleEffector, 283273113)
public:
	// Three noise samples a particle, in its own space.
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};

class oC3dParticleEffectorWindSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorWindSettings, oI3dParticleEffectorSetting, 295095128)
public:
	oC3dParticleEffectorWindSettings() = default;
	oC3dParticleEffectorWindSettings(oC3dParticleEffectorWindSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// No active flag is stored (a loaded one is active); the factor.
	bool Serialize(oISerializer& s) override;

	float m_fFactor = 1.f;
};

class oC3dParticleEffectorWind : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorWind, oI3dParticleEffector, 295095127)
public:
	// The wind of the context scene's weather; nothing without a scene, a
	// weather context or a wind switched on.
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};
