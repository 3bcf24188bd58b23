#pragma once
// The trail effectors that move points: constant speed, speed norm, random
// force, noise, force field, gravity point and gravity axis. All but the
// noise set or bend the points' velocity, which the trail object integrates
// into their positions in the same frame, after the effectors; the noise
// moves positions directly. Each is a settings/runtime pair over the bases
// of Render/Trails/oTrailBases.h with no state of its own:
//
//     oC3dTrailEffectorGravityPointSettings& g = ...;  // a record the group owns
//     g.m_v3PointPosition = oCVec3(0.f, 0.f, 2.f);     // in the effect's frame
//     g.m_fForceFactor = 3.f;                          // positive: attracts
//
// M below is the context's emit matrix (the node's world matrix in World
// space, the identity in Local space); a is a point's age ratio. Every
// trail that has points is visited (recycled ones too), every point oldest
// first, so the random force's kicks follow a fixed order. Main thread.

#include "Math/Curves/oControlPointCurve.h"
#include "Render/Trails/oTrailBases.h"

// --- constant speed ------------------------------------------------------------------------------

class oC3dTrailEffectorConstantSpeedSetting : public oI3dTrailEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorConstantSpeedSetting, oI3dTrailEffectorSetting, 297251408)
public:
	oC3dTrailEffectorConstantSpeedSetting() = default;
	oC3dTrailEffectorConstantSpeedSetting(oC3dTrailEffectorConstantSpeedSetting const&) = delete;
	oIMetaClass const* GetRuntimeClass() const override;
	// The speed, then the relative flag (not in minor 0); a read refuses a
	// speed that is not finite.
	bool Serialize(oISerializer& s) override;
	// Data of the class's former name loads as this class.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;

	bool m_bRelativeToEmitMatrix = false;
	oCVec3 m_v3Speed = oCVec3(0.f, 0.f, 1.f);
};

// Every point's velocity becomes the speed (through M when relative).
class oC3dTrailEffectorConstantSpeed : public oI3dTrailEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorConstantSpeed, oI3dTrailEffector, 297251412)
public:
	void UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context) override;
};

// --- speed norm ----------------------------------------------------------------------------------

class oC3dTrailEffectorSpeedNormSetting : public oI3dTrailEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorSpeedNormSetting, oI3dTrailEffectorSetting, 297702587)
public:
	oC3dTrailEffectorSpeedNormSetting() = default;
	oC3dTrailEffectorSpeedNormSetting(oC3dTrailEffectorSpeedNormSetting const&) = delete;
	oIMetaClass const* GetRuntimeClass() const override;
	// A read refuses a norm that is not finite.
	bool Serialize(oISerializer& s) override;

	float m_fNorm = 1.f;
};

// A moving point's speed takes the norm; a (nearly) still one stays still.
class oC3dTrailEffectorSpeedNorm : public oI3dTrailEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorSpeedNorm, oI3dTrailEffector, 297702594)
public:
	void UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context) override;
};

// --- random force --------------------------------------------------------------------------------

class oC3dTrailEffectorRandomForceSettings : public oI3dTrailEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorRandomForceSettings, oI3dTrailEffectorSetting, 290416841)
public:
	oC3dTrailEffectorRandomForceSettings() = default;
	oC3dTrailEffectorRandomForceSettings(oC3dTrailEffectorRandomForceSettings const&) = delete;
	oIMetaClass const* GetRuntimeClass() const override;
	// A read refuses a time, force or bias that is not finite.
	bool Serialize(oISerializer& s) override;
	// Each component uniform within the force ± the bias (raised to 0).
	oCVec3 ComputeForce(oCRandom& random) const;
	void _UiSetForceBias(oCVec3 bias);
	oCVec3 _UiGetForceBias() const { return m_v3ForceBias; }

	float m_fAverageTime = 0.25f; // seconds between a point's kicks, on average
	oCVec3 m_v3Force = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3ForceBias = oCVec3(0.f, 0.f, 0.f);
};

// One 15-bit draw per point and update; below dt / average × 32767 the
// point's velocity takes a kick (not scaled by dt). An average time of 0 or
// below kicks nothing, but the draws still happen.
class oC3dTrailEffectorRandomForce : public oI3dTrailEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorRandomForce, oI3dTrailEffector, 290416838)
public:
	void UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context) override;
	// The draw threshold of one update.
	static unsigned ComputeThreshold(float dt, float averageTime);
};

// --- noise ---------------------------------------------------------------------------------------

class oC3dTrailEffectorNoiseSettings : public oI3dTrailEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorNoiseSettings, oI3dTrailEffectorSetting, 290416905)
public:
	oC3dTrailEffectorNoiseSettings() = default;
	oC3dTrailEffectorNoiseSettings(oC3dTrailEffectorNoiseSettings const&) = delete;
	oIMetaClass const* GetRuntimeClass() const override;
	// The factor alone: the active flag is not stored, so a loaded noise is
	// active. A read refuses a factor that is not finite.
	bool Serialize(oISerializer& s) override;

	float m_fFactor = 1.f;
};

// Positions move along the curl of three offset noise fields.
class oC3dTrailEffectorNoise : public oI3dTrailEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorNoise, oI3dTrailEffector, 290416901)
public:
	void UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context) override;
};

// --- force field ---------------------------------------------------------------------------------

class oC3dTrailEffectorForceFieldSettings : public oI3dTrailEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorForceFieldSettings, oI3dTrailEffectorSetting, 290416851)
public:
	oC3dTrailEffectorForceFieldSettings() = default;
	oC3dTrailEffectorForceFieldSettings(oC3dTrailEffectorForceFieldSettings const&) = delete;
	oIMetaClass const* GetRuntimeClass() const override;
	// A read refuses a direction that is not finite.
	bool Serialize(oISerializer& s) override;
	void UiSetForceDir(oCVec3 const& dir) { m_v3ForceDir = dir; }

	oCVec3 m_v3ForceDir = oCVec3(0.f, 0.f, 0.f);
	bool m_bRelativeToEmitMatrix = false;
};

// Velocity += F × dt, F through M when relative.
class oC3dTrailEffectorForceField : public oI3dTrailEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorForceField, oI3dTrailEffector, 290416846)
public:
	void UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context) override;
};

// --- gravity point and axis ----------------------------------------------------------------------

class oC3dTrailEffectorGravityPointSettings : public oI3dTrailEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorGravityPointSettings, oI3dTrailEffectorSetting, 290416823)
public:
	oC3dTrailEffectorGravityPointSettings();
	oC3dTrailEffectorGravityPointSettings(oC3dTrailEffectorGravityPointSettings const&) = delete;
	oIMetaClass const* GetRuntimeClass() const override;
	// The factor, the position, the curve; a read refuses values not finite.
	bool Serialize(oISerializer& s) override;
	float ForceAtLife(float ratio) const { return m_fForceFactor * m_oForceOverTime.EvalAtLinear(ratio).m_fY; }

	oCVec3 m_v3PointPosition = oCVec3(0.f, 0.f, 0.f); // in the effect's frame
	float m_fForceFactor = 1.f;                       // positive: attracts
	oCControlPointCurve m_oForceOverTime;             // over the age ratio; constant 1
};

// Pulls each point towards M × the position, scaled by the length of M's Z
// axis; a point on the position is pushed along -Z.
class oC3dTrailEffectorGravityPoint : public oI3dTrailEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorGravityPoint, oI3dTrailEffector, 290416815)
public:
	void UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context) override;
	// A light star at the position (node, then matrix).
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode const& node, oCMatrix4 const& matrix) const override;
};

class oC3dTrailEffectorGravityAxisSettings : public oI3dTrailEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorGravityAxisSettings, oI3dTrailEffectorSetting, 290416833)
public:
	oC3dTrailEffectorGravityAxisSettings();
	oC3dTrailEffectorGravityAxisSettings(oC3dTrailEffectorGravityAxisSettings const&) = delete;
	oIMetaClass const* GetRuntimeClass() const override;
	// The factor, the axis, the position, the curve; a read refuses values
	// not finite.
	bool Serialize(oISerializer& s) override;
	float ForceAtLife(float ratio) const { return m_fForceFactor * m_oForceOverTime.EvalAtLinear(ratio).m_fY; }

	oCVec3 m_v3AxisPosition = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3Axis = oCVec3(0.f, 1.f, 0.f); // not normalised
	float m_fForceFactor = 1.f;
	oCControlPointCurve m_oForceOverTime;
};

// Pulls each point towards the axis line; a point on it is pushed along -Z.
class oC3dTrailEffectorGravityAxis : public oI3dTrailEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorGravityAxis, oI3dTrailEffector, 290421559)
public:
	void UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context) override;
	// A white arrow along the axis (node, then matrix).
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode const& node, oCMatrix4 const& matrix) const override;
};
