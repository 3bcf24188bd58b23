#pragma once
// The force effectors change the velocity of living particles as forces
// do: the gravity point pulls towards a point, the gravity axis towards a
// line, the force field accelerates along one vector, and the random force
// kicks particles now and then. Points and vectors are given in the emit
// matrix's space; the pulls are scaled by the emit matrix's Z axis length
// (1 in local space), so an effect scaled up pulls harder.
//
//     gravity:      v -= n * factor * curve(life fraction) * |M row 2| * dt
//                   (n the unit direction away from the point or axis;
//                    (0, 0, 1) within a squared distance of 3e-6)
//     force field:  v += F * dt
//     random force: each particle kicked with probability dt / average time,
//                   the kick drawn around the mean force and spin
//
// A factor, force or curve that is not a number, or a frame time that is
// not, leaves the particles as they are for that update.

#include "Math/Curves/oControlPointCurve.h"
#include "Render/Particles/oParticleBases.h"

class oC3dParticleEffectorGravityPointSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorGravityPointSettings, oI3dParticleEffectorSetting, 116198126)
public:
	static constexpr unsigned c_uMinor = 1;

	oC3dParticleEffectorGravityPointSettings();
	oC3dParticleEffectorGravityPointSettings(oC3dParticleEffectorGravityPointSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, the factor, the point, then from minor 1 the curve.
	bool Serialize(oISerializer& s) override;
	float ForceAtLife(float t) const { return m_fForceFactor * m_oForceOverTime.EvalAtLinear(t).m_fY; }

	oCVec3 m_v3PointPosition = oCVec3(0.f, 0.f, 0.f); // emit-matrix space
	float m_fForceFactor = 1.f;                       // units per second squared; negative repels
	oCControlPointCurve m_oForceOverTime;             // factor over the life fraction; constant 1
};

class oC3dParticleEffectorGravityPoint : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorGravityPoint, oI3dParticleEffector, 116197422)
public:
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
	// A star on the point.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node, oCMatrix4 const& emit) const override;
};

class oC3dParticleEffectorGravityAxisSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorGravityAxisSettings, oI3dParticleEffectorSetting, 279389112)
public:
	static constexpr unsigned c_uMinor = 1;

	oC3dParticleEffectorGravityAxisSettings();
	oC3dParticleEffectorGravityAxisSettings(oC3dParticleEffectorGravityAxisSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, the factor, the axis, its point, then from minor 1 the curve.
	bool Serialize(oISerializer& s) override;
	float ForceAtLife(float t) const { return m_fForceFactor * m_oForceOverTime.EvalAtLinear(t).m_fY; }

	oCVec3 m_v3AxisPosition = oCVec3(0.f, 0.f, 0.f); // a point of the line, emit-matrix space
	oCVec3 m_v3Axis = oCVec3(0.f, 1.f, 0.f);         // its direction, used as it is (not normalised)
	float m_fForceFactor = 1.f;
	oCControlPointCurve m_oForceOverTime;
};

class oC3dParticleEffectorGravityAxis : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorGravityAxis, oI3dParticleEffector, 279388359)
public:
	// r = d - D (d . D) from the axis point; with a non-unit D the
	// projection scales with it.
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
	// An arrow along the axis.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node, oCMatrix4 const& emit) const override;
};

class oC3dParticleEffectorForceFieldSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorForceFieldSettings, oI3dParticleEffectorSetting, 79442187)
public:
	static constexpr unsigned c_uMinor = 3;

	oC3dParticleEffectorForceFieldSettings() = default;
	oC3dParticleEffectorForceFieldSettings(oC3dParticleEffectorForceFieldSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, the vector; minor 0 then holds a float ramp and minor 1
	// a bool (both dropped); from minor 3 the relative flag.
	bool Serialize(oISerializer& s) override;
	oCVec3 GetForceDir() const { return m_v3ForceDir; }
	void UiSetForceDir(oCVec3 const& force) { m_v3ForceDir = force; }

	oCVec3 m_v3ForceDir = oCVec3(0.f, 0.f, 0.f); // units per second squared
	bool m_bRelativeToEmitMatrix = false;        // turned by the emit matrix (world simulation space)
};

class oC3dParticleEffectorForceField : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorForceField, oI3dParticleEffector, 5806)
public:
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};

class oC3dParticleEffectorRandomForceSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorRandomForceSettings, oI3dParticleEffectorSetting, 143407326)
public:
	static constexpr unsigned c_uMinor = 1;

	oC3dParticleEffectorRandomForceSettings() = default;
	oC3dParticleEffectorRandomForceSettings(oC3dParticleEffectorRandomForceSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, the average time, the force, its bias (as stored), then
	// from minor 1 the spin and its bias.
	bool Serialize(oISerializer& s) override;
	oCVec3 _UiGetForceBias() const { return m_v3ForceBias; }
	// Each component floored at 0.
	void _UiSetForceBias(oCVec3 bias);
	// x, y, z drawn in that order, each around the force by its bias (floored at 0).
	oCVec3 ComputeForce(oCRandom& random) const;
	float ComputeRotation(oCRandom& random) const;

	float m_fAverageTime = 0.25f; // seconds between two kicks of one particle
	oCVec3 m_v3Force = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3ForceBias = oCVec3(0.f, 0.f, 0.f); // half range per component
	float m_fRotationSpeed = 0.f;                 // radians per second
	float m_fRotationSpeedBias = 0.f;
};

class oC3dParticleEffectorRandomForce : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorRandomForce, oI3dParticleEffector, 143407324)
public:
	// One draw a particle, in tank order; below k = trunc(dt / average *
	// 32767) it is kicked (three draws of force, one of spin), not scaled by
	// dt. An average time of 0 kicks nothing.
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};
