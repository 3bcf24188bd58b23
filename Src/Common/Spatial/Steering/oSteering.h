#pragma once
// Steering on the ground plane: the settings of one behaviour (oCSteeringDef),
// an angle controller that turns a heading toward a target under speed,
// acceleration and braking limits (oCSteeringAngle), the classic forces for a
// positioning node and its neighbours, and helpers for desired velocities,
// interception and force integration. Only the angle controller keeps state.
//
//     oCSteeringAngleSettings settings;           // outlives the controller
//     oCSteeringAngle heading(settings);
//     heading.InitCurAngle(oComputeGroundHeading(dir.m_fX, dir.m_fZ));
//     ...each frame:
//     heading.SetTargetAngle(wanted);
//     heading.UpdateCurAngle(time);
//     oCVec3 force = oSteeringSeek(seekDef, node, target, maxSpeed)
//         + oSteeringSeparation(separationDef, node, neighbours);
//     oComputeNewPosVelocityFromForce(position, velocity, force, 1.f, 10.f, maxSpeed, time);
//
// Headings are angles in [-pi, pi) whose direction is (sin a, 0, cos a), so 0
// faces +Z; distances between nodes are measured in XZ unless said. Every
// force has been through the definition's ApplyWeightAndSecurity.
//
// Bad input (a NaN or infinite position, velocity, angle or time step) gives
// no NaN: forces and velocities come back (0, 0, 0), the angle controller
// keeps its angles and speed, interception times are 0.

#include <cmath>

#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oSerializer.h"

class oCImRenderer;
class oCDebugDrawInfo;
class oCGlobalPositioningNode;
struct oSTime;
class oCColor;

typedef oCTVector<oCGlobalPositioningNode const*> oTSteeringNodes;

// The reach, field of view, weight and force limit of one behaviour.
class oCSteeringDef : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCSteeringDef, oISerializable, 205164457)
public:
	// v x weight, shortened to the security length when that is above 1e-7.
	oCVec3 ApplyWeightAndSecurity(oCVec3 const& v) const;
	// A circle of the radius around the position (full circle), otherwise the
	// flat cone of the angle along the direction.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oCVec3 const& position,
		oCVec3 const& direction, oCColor const& colour) const;
	// At the node, the radius widened by the node's when it has one.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oCGlobalPositioningNode const& node,
		oCColor const& colour) const;
	// Full circle, angle, radius, weight; the security is not stored.
	bool Serialize(oISerializer& s) override;

	bool m_bFullCircle = true;
	float m_fAngle = 6.2831855f; // radians, in [0, 2 pi]
	float m_fRadius = 10.f;      // metres
	float m_fWeight = 1.f;
	float m_fSecurity = 0.f; // the largest force length; 0: none
};

class oCSteeringAngleSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCSteeringAngleSettings, oISerializable, 205236916)
public:
	// Minor 0 limits the ratio to 50; minors 0 and 1 take the current
	// acceleration limit; minor 2 adds the clamp flag.
	bool Serialize(oISerializer& s) override;

	float m_fMaxSpeed = 3.1415927f;  // radians per second, [0, 100]
	float m_fMaxAcc = 628.31854f;    // radians per second squared, [0, 10000]
	float m_fBrakeDist = 1.5707964f; // radians, [0, pi]: slows down within it
	float m_fSteeringRatio = 50.f;   // [0.01, 100]: how fast the speed follows
	bool m_bClampToTarget = true;    // a step passing the target lands on it
};

// A heading that turns toward a target angle.
class oCSteeringAngle
{
public:
	explicit oCSteeringAngle(oCSteeringAngleSettings const& settings) : m_pSettings(&settings) {}
	virtual ~oCSteeringAngle() = default;

	// Current and target at the wrapped angle, no speed. NaN is ignored.
	void InitCurAngle(float angle);
	// NaN is ignored.
	void SetTargetAngle(float angle) { m_fTarget = std::isfinite(angle) ? _ClampAngle(angle) : m_fTarget; }
	// Target minus current, the short way, in [-pi, pi].
	float ComputeAngleDistToTarget() const;
	static float _ClampAngle(float angle);

	// Toward the target, braking within the brake angle.
	void UpdateCurAngle(oSTime const& time);
	// At turn x the maximum speed (turn in [-1, 1]); the target is not used.
	void UpdateCurAngleWithTurn(oSTime const& time, float turn);
	// Green line toward the target, red line along the current angle.
	void DebugDraw(oCImRenderer const& renderer, oCVec3 const& position, float length) const;

	float GetCurAngle() const { return m_fCurrent; }
	float GetSpeed() const { return m_fSpeed; }
	float GetTargetAngle() const { return m_fTarget; }
	oCSteeringAngleSettings const& GetSettings() const { return *m_pSettings; }

private:
	float m_fCurrent = 0.f;
	float m_fSpeed = 0.f; // radians per second
	float m_fTarget = 0.f;
	oCSteeringAngleSettings const* m_pSettings;
};

// (to - from) at that length; (0, 0, 0) when the points nearly coincide.
oCVec3 oComputeSpeedTo(oCVec3 const& from, oCVec3 const& to, float speed);
// Along (to - from) at min(maxSpeed, distance / slowRadius x maxSpeed); a
// slow radius of 1e-7 or less gives the full speed.
oCVec3 oComputeArrivalSpeedTo(oCVec3 const& from, oCVec3 const& to, float maxSpeed, float slowRadius);
// Blends from the full speed toward the arrival velocity within the radius.
oCVec3 oComputeArrivalSpeedToAtSpeed(oCVec3 const& from, oCVec3 const& to, float maxSpeed, float slowRadius,
	oCVec3 const& arrivalVelocity);
// The desired velocity unchanged (no avoidance here; see oCRVOResult).
oCVec3 oComputeSpeedToAvoid(oCVec3 const& position, oCVec3 const& desired, oTSteeringNodes& nodes);
inline float oComputeSteeringRatioFromTime(float t) { return 1.f / t; }
inline float oComputeSteeringRatioFromDist(float a, float b) { return a / b; }
// One-dimensional steering of value toward target: the speed follows the
// desired speed (slowed within the brake distance) at ratio, limited by the
// acceleration and the maximum speed. A brake distance of 0 does not brake.
void oComputeSteeringTo(float& value, float& speed, float target, float desiredSpeed, float brakeDistance,
	float maxSpeed, float maxAcceleration, float ratio, oSTime const& time);
void oComputeSteeringTo(float& value, float& speed, float target, float brakeDistance, float maxSpeed,
	float maxAcceleration, float ratio, oSTime const& time);
// Force limited to maxForce, velocity += force / mass x dt limited to
// maxSpeed, position += velocity x dt.
void oComputeNewPosVelocityFromForce(oCVec3& position, oCVec3& velocity, oCVec3 const& force, float mass,
	float maxForce, float maxSpeed, oSTime const& time);
// When a shooter at from moving at speed meets the target (law of sines); 0
// for a still target or one at the shooter.
float oGetTimeToIntercept(oCVec3 const& from, float speed, oCVec3 const& targetPosition,
	oCVec3 const& targetVelocity);
oCVec3 oGetPositionToIntercept(oCVec3 const& from, float speed, oCVec3 const& targetPosition,
	oCVec3 const& targetVelocity);
oCVec3 oGetPositionToInterceptGpn(oCVec3 const& from, float speed, oCGlobalPositioningNode const& node);

// Forces toward, away from and arriving at a target, from the node's
// position and velocity or given ones; (0, 0, 0) for a maximum speed of
// 1e-7 or less.
oCVec3 oSteeringSeek(oCSteeringDef const& def, oCGlobalPositioningNode const& node, oCVec3 const& target, float maxSpeed);
oCVec3 oSteeringSeek(oCSteeringDef const& def, oCVec3 const& position, oCVec3 const& velocity, oCVec3 const& target,
	float maxSpeed);
oCVec3 oSteeringFlee(oCSteeringDef const& def, oCGlobalPositioningNode const& node, oCVec3 const& target, float maxSpeed);
oCVec3 oSteeringFlee(oCSteeringDef const& def, oCVec3 const& position, oCVec3 const& velocity, oCVec3 const& target,
	float maxSpeed);
oCVec3 oSteeringArrival(oCSteeringDef const& def, oCGlobalPositioningNode const& node, oCVec3 const& target,
	float maxSpeed);
oCVec3 oSteeringArrival(oCSteeringDef const& def, oCVec3 const& position, oCVec3 const& velocity,
	oCVec3 const& target, float maxSpeed);
// The arrival velocity plus the arrival velocity given.
oCVec3 oSteeringArrivalAtSpeed(oCSteeringDef const& def, oCGlobalPositioningNode const& node, oCVec3 const& target,
	float maxSpeed, oCVec3 const& arrivalVelocity);
oCVec3 oSteeringArrivalAtSpeed(oCSteeringDef const& def, oCVec3 const& position, oCVec3 const& velocity,
	oCVec3 const& target, float maxSpeed, oCVec3 const& arrivalVelocity);

// Sideways away from the nearest neighbour inside the radius (gap between
// the circles), stronger the closer it is and the more it lies ahead.
oCVec3 oSteeringEvade(oCSteeringDef const& def, oCGlobalPositioningNode const& node, oTSteeringNodes const& others);
// Away from every neighbour within both radii plus the definition's margin:
// full strength when touching, fading out across the margin.
oCVec3 oSteeringSeparation(oCSteeringDef const& def, oCGlobalPositioningNode const& node,
	oTSteeringNodes const& others);
// Toward the neighbours, each weighted by its distance over the radius.
oCVec3 oSteeringCohesion(oCSteeringDef const& def, oCGlobalPositioningNode const& node, oTSteeringNodes const& others);
// The neighbours' mean velocity minus the node's.
oCVec3 oSteeringAlignement(oCSteeringDef const& def, oCGlobalPositioningNode const& node,
	oTSteeringNodes const& others);
// The forms for one other node do nothing: (0, 0, 0).
inline oCVec3 oSteeringEvade(oCSteeringDef const&, oCGlobalPositioningNode const&, oCGlobalPositioningNode const&,
	oCTVector<int> const*)
{
	return oCVec3::Null;
}
inline oCVec3 oSteeringSeparation(oCSteeringDef const&, oCGlobalPositioningNode const&,
	oCGlobalPositioningNode const&, oCTVector<int> const*)
{
	return oCVec3::Null;
}
inline oCVec3 oSteeringSeparation(oCSteeringDef const&, oCGlobalPositioningNode const&,
	oCGlobalPositioningNode const&, int)
{
	return oCVec3::Null;
}
inline oCVec3 oSteeringCohesion(oCSteeringDef const&, oCGlobalPositioningNode const&, oCGlobalPositioningNode const&,
	oCTVector<int> const*)
{
	return oCVec3::Null;
}
inline oCVec3 oSteeringAlignement(oCSteeringDef const&, oCGlobalPositioningNode const&,
	oCGlobalPositioningNode const&, oCTVector<int> const*)
{
	return oCVec3::Null;
}
