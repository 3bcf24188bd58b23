/*
 * Turns positions, velocities and neighbour lists into steering forces on the ground plane, and
 * drives a heading angle toward a target under speed and acceleration limits. A target force first
 * rejects unusable input, then builds a desired velocity with the helpers, subtracts the current
 * velocity and passes the result through the definition's weight and limit. Neighbour forces loop
 * over the given nodes and end in the same weighting step. The integrator at
 * oComputeNewPosVelocityFromForce turns a summed force into motion. New values are computed in
 * locals and stored only once they prove finite, so a bad frame leaves the old state in place.
 */
#include "Spatial/Steering/oSteering.h"

#include "Kernel/Numbers/oUnit.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"
#include "Threading/oScheduler.h"

#include <algorithm>

namespace
{
	constexpr float c_fSteerPi = 3.1415927f;
	constexpr float c_fSteer2Pi = 6.2831855f;
	constexpr float c_fSteerEpsilon = 1e-7f;
	// Compared with squared lengths in the target helpers, where it stands for about 1.7 mm, since
	// 0.00173 squared is 3e-6.
	constexpr float c_fSteerSqEpsilon = 3e-6f;

	bool oSteerFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }
	// Bad input gives no force rather than a NaN one.
	oCVec3 oSteerOrNull(oCVec3 const& v) { return oSteerFinite(v) ? v : oCVec3::Null; }

	void oSteerClampAttribute(oIMetaAttribute* attribute, float minimum, float maximum)
	{
		attribute->AddConstraint(*oNew<oCTClampMetaConstraint<float>>(minimum, maximum));
	}

	// Shortened to the length when longer.
	oCVec3 oSteerLimit(oCVec3 const& v, float length)
	{
		// Comparing squares keeps the square root for vectors that really are too long. (3, 0, 4)
		// limited to 2 has square 25 against 4, so it is scaled by 2 / 5 to (1.2, 0, 1.6).
		float const sq = v.GetSquareNorm();
		return sq > length * length && sq > 0.f ? v * (length / std::sqrt(sq)) : v;
	}

	// The argument order matters: std::max returns its first argument when a comparison with NaN
	// fails, so a NaN value comes out as low, not as NaN.
	float oSteerClamp(float v, float low, float high) { return std::min(high, std::max(low, v)); }

	// Dividing by the top speed makes the force a share of it before weighting: desired 3, current
	// 1 and speed 3 give 0.67. The speed must not be 0, which callers ensure through oSteerUsable.
	oCVec3 oSteerDesiredToForce(oCSteeringDef const& def, oCVec3 const& desired, oCVec3 const& velocity, float speed)
	{
		return oSteerOrNull(def.ApplyWeightAndSecurity((desired - velocity) / speed));
	}

	// Gate of the target forces. The speed test also rejects NaN, because a comparison with NaN is
	// false, and it protects the division in oSteerDesiredToForce.
	bool oSteerUsable(oCVec3 const& position, oCVec3 const& velocity, oCVec3 const& target, float maxSpeed)
	{
		return maxSpeed > c_fSteerEpsilon && std::isfinite(maxSpeed) && oSteerFinite(position) &&
			   oSteerFinite(velocity) && oSteerFinite(target);
	}

	// A node that publishes no velocity counts as standing still; its velocity field is not read.
	oCVec3 oSteerNodeVelocity(oCGlobalPositioningNode const& node)
	{
		return node.m_bHasVelocity ? node.m_v3Velocity : oCVec3::Null;
	}
} // namespace

// --- definition ------------------------------------------------------------------------

void oCSteeringDef::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Steering settings");
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCSteeringDef, m_bFullCircle, 239193860)
	->SetLabel(oCTStrLiteral<char>("Full circle"));
	oIMetaAttribute* angle = oREGISTER_ATTRIBUTE(meta, oCSteeringDef, m_fAngle, 239193859);
	angle->SetLabel(oCTStrLiteral<char>("Angle"));
	angle->SetUnit(oCUnit::Rad);
	oSteerClampAttribute(angle, 0.f, c_fSteer2Pi);
	oIMetaAttribute* radius = oREGISTER_ATTRIBUTE(meta, oCSteeringDef, m_fRadius, 239193861);
	radius->SetLabel(oCTStrLiteral<char>("Radius"));
	radius->SetUnit(oCUnit::M);
	oREGISTER_ATTRIBUTE(meta, oCSteeringDef, m_fWeight, 239193862)
	->SetLabel(oCTStrLiteral<char>("Weight"));
	oIMetaAttribute* security = oREGISTER_ATTRIBUTE(meta, oCSteeringDef, m_fSecurity, 239193863);
	security->SetLabel(oCTStrLiteral<char>("Security (Max)"));
	security->SetHelp(oCTStrLiteral<char>(" 0 = none"));
}
oREGISTER_CLASS(oCSteeringDef)

oCVec3 oCSteeringDef::ApplyWeightAndSecurity(oCVec3 const& v) const
{
	// The weight comes first, so the security bounds the weighted force: length 3 with weight 2
	// and security 4 gives 6, shortened to 4.
	oCVec3 const r = v * m_fWeight;
	return m_fSecurity > c_fSteerEpsilon ? oSteerLimit(r, m_fSecurity) : r;
}

void oCSteeringDef::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oCVec3 const& position,
	oCVec3 const& direction, oCColor const& colour) const
{
	if (m_bFullCircle)
		renderer.DrawCircle(position, m_fRadius, oCVec3::UnitY, oCImDrawOpt(info.m_oOptions, colour));
	else
		renderer.DrawFlatYCone(position, direction, colour, m_fRadius, m_fAngle);
}

void oCSteeringDef::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info,
	oCGlobalPositioningNode const& node, oCColor const& colour) const
{
	// Widening happens on a copy because the definition is const and serves other calls with its
	// own radius.
	oCSteeringDef widened(*this);
	if (node.m_bHasRadius)
		widened.m_fRadius += node.m_fRadius;
	widened.DebugDraw(renderer, info, node.m_v3Position, node.m_v3Direction, colour);
}

bool oCSteeringDef::Serialize(oISerializer& s)
{
	// The chain stops at the first field that fails, so the later fields keep the values they had.
	return oISerializable::Serialize(s) && s.Serialize(m_bFullCircle, "m_bFullCircle") &&
		   s.Serialize(m_fAngle, "m_fAngle") && s.Serialize(m_fRadius, "m_fRadius") &&
		   s.Serialize(m_fWeight, "m_fWeight");
}

// --- angle settings ------------------------------------------------------------------

void oCSteeringAngleSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Steering Angle settings");
	// The minor number here has to agree with the one Serialize assumes when saving; a new stored
	// field needs both raised together.
	meta.SetVersion(oCVersion(1, 2));
	oIMetaAttribute* speed = oREGISTER_ATTRIBUTE(meta, oCSteeringAngleSettings, m_fMaxSpeed, 239195160);
	speed->SetLabel(oCTStrLiteral<char>("Angle speed"));
	speed->SetUnit(oCUnit::Rad_S);
	oSteerClampAttribute(speed, 0.f, 100.f);
	oIMetaAttribute* acc = oREGISTER_ATTRIBUTE(meta, oCSteeringAngleSettings, m_fMaxAcc, 239195161);
	acc->SetLabel(oCTStrLiteral<char>("Max Angle Acc"));
	acc->SetUnit(oCUnit::Rad_S2);
	oSteerClampAttribute(acc, 0.f, 10000.f);
	oIMetaAttribute* brake = oREGISTER_ATTRIBUTE(meta, oCSteeringAngleSettings, m_fBrakeDist, 239195162);
	brake->SetLabel(oCTStrLiteral<char>("Brake angle"));
	brake->SetUnit(oCUnit::Rad);
	oSteerClampAttribute(brake, 0.f, c_fSteerPi);
	oIMetaAttribute* ratio = oREGISTER_ATTRIBUTE(meta, oCSteeringAngleSettings, m_fSteeringRatio, 239195163);
	ratio->SetLabel(oCTStrLiteral<char>("Weight"));
	oSteerClampAttribute(ratio, 0.01f, 100.f);
	oREGISTER_ATTRIBUTE(meta, oCSteeringAngleSettings, m_bClampToTarget, 239195164);
}
oREGISTER_CLASS(oCSteeringAngleSettings)

bool oCSteeringAngleSettings::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// Saving uses the newest layout, while loading follows the minor found in the data, which
	// decides below which fields exist and which values are adjusted.
	unsigned const minor = s.IsSaving() ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_fMaxSpeed, "m_fMaxSpeed") || !s.Serialize(m_fMaxAcc, "m_fMaxAcc") ||
		!s.Serialize(m_fBrakeDist, "m_fBrakeDist") || !s.Serialize(m_fSteeringRatio, "m_fSteeringRatio"))
		return false;
	// Older data lacks this flag. Reading it anyway would ask for a field that was never written,
	// so the member keeps its present value.
	if (minor >= 2 && !s.Serialize(m_bClampToTarget, "m_bClampToTarget"))
		return false;
	// The adjustments below are for loaded data only; saving must not alter the settings.
	if (s.IsSaving())
		return true;
	if (minor == 0)
		m_fSteeringRatio = std::min(m_fSteeringRatio, 50.f);
	// The stored acceleration still had to be read above to get past it, but for these minors its
	// value is replaced.
	if (minor <= 1)
		m_fMaxAcc = 628.3185f;
	return true;
}

// --- angle controller ----------------------------------------------------------------

float oCSteeringAngle::_ClampAngle(float angle)
{
	return oWrapGroundHeading(angle);
}

void oCSteeringAngle::InitCurAngle(float angle)
{
	if (!std::isfinite(angle))
		return;
	// Setting both angles leaves no remaining distance, so the next update does not turn until a
	// new target is set.
	m_fCurrent = m_fTarget = _ClampAngle(angle);
	m_fSpeed = 0.f;
}

float oCSteeringAngle::ComputeAngleDistToTarget() const
{
	// Both angles lie in [-pi, pi), so the difference stays within one turn of zero and a single
	// correction is enough. From -3 to a target of 3 the raw difference is 6, which becomes
	// -0.283: the short way crosses pi.
	float d = m_fTarget - m_fCurrent;
	if (d < -c_fSteerPi)
		d += c_fSteer2Pi;
	if (d > c_fSteerPi)
		d -= c_fSteer2Pi;
	return d;
}

void oCSteeringAngle::UpdateCurAngle(oSTime const& time)
{
	oCSteeringAngleSettings const& s = *m_pSettings;
	float const dt = time.m_fDelta;
	if (!std::isfinite(dt))
		return;
	float const d = ComputeAngleDistToTarget();
	float const a = std::fabs(d);
	// The wanted speed falls linearly inside the brake angle: with a brake angle of pi / 2 and pi
	// / 4 left, it is half the maximum. A brake angle of 0 never passes the comparison, so nothing
	// is divided by it.
	float ds = s.m_fBrakeDist > a ? a / s.m_fBrakeDist * s.m_fMaxSpeed : s.m_fMaxSpeed;
	if (d < 0.f)
		ds = -ds;
	// The ratio turns the speed error into an acceleration, which is limited before the time step
	// is applied. With the default settings, from rest and outside the brake angle, 50 x 3.14 =
	// 157 stays below the limit, and 0.016 s adds about 2.5 rad/s.
	float const step = oSteerClamp(s.m_fSteeringRatio * (ds - m_fSpeed), -s.m_fMaxAcc, s.m_fMaxAcc) * dt;
	// A step larger than the remaining error lands on the wanted speed. Otherwise a long frame
	// would overshoot and swing: at ratio 50 and 0.05 s the step is 2.5 times the error.
	float speed = std::fabs(ds - m_fSpeed) < std::fabs(step) ? ds : m_fSpeed + step;
	speed = oSteerClamp(speed, -s.m_fMaxSpeed, s.m_fMaxSpeed);
	if (!std::isfinite(speed))
		return;
	m_fSpeed = speed;
	// The distance was measured before this move, so a move longer than it would pass the target.
	// The speed is kept, and the next update brakes from it.
	if (std::fabs(dt * m_fSpeed) > a && s.m_bClampToTarget)
		m_fCurrent = m_fTarget;
	else
		m_fCurrent = _ClampAngle(m_fCurrent + dt * m_fSpeed);
}

void oCSteeringAngle::UpdateCurAngleWithTurn(oSTime const& time, float turn)
{
	oCSteeringAngleSettings const& s = *m_pSettings;
	float const dt = time.m_fDelta;
	if (!std::isfinite(dt) || !std::isfinite(turn))
		return;
	// The turn only scales the wanted speed. A turn beyond 1 asks for more than the maximum, but
	// the clamp on the resulting speed still holds.
	float const ds = turn * s.m_fMaxSpeed;
	float const acc = oSteerClamp(s.m_fSteeringRatio * (ds - m_fSpeed), -s.m_fMaxAcc, s.m_fMaxAcc);
	float const speed = oSteerClamp(m_fSpeed + acc * dt, -s.m_fMaxSpeed, s.m_fMaxSpeed);
	float const current = m_fCurrent + dt * speed;
	// Both results are checked before either is stored, so speed and angle never come from
	// different frames.
	if (!std::isfinite(speed) || !std::isfinite(current))
		return;
	m_fSpeed = speed;
	m_fCurrent = _ClampAngle(current);
}

void oCSteeringAngle::DebugDraw(oCImRenderer const& renderer, oCVec3 const& position, float length) const
{
	oCImDrawOpt const options;
	renderer.DrawLine(position, position + oCVec3(std::sin(m_fTarget), 0.f, std::cos(m_fTarget)) * length, 1.f,
		oColors::Green, options);
	renderer.DrawLine(position, position + oCVec3(std::sin(m_fCurrent), 0.f, std::cos(m_fCurrent)) * length, 1.f,
		oColors::Red, options);
}

// --- helpers --------------------------------------------------------------------------

oCVec3 oComputeSpeedTo(oCVec3 const& from, oCVec3 const& to, float speed)
{
	oCVec3 const d = to - from;
	float const sq = d.GetSquareNorm();
	// Written as a negated comparison so that a NaN distance also takes this exit.
	if (!(sq > c_fSteerSqEpsilon))
		return oCVec3::Null;
	return oSteerOrNull(d * (speed / std::sqrt(sq)));
}

oCVec3 oComputeArrivalSpeedTo(oCVec3 const& from, oCVec3 const& to, float maxSpeed, float slowRadius)
{
	// The offset includes height, so a target straight above still counts as distant and the
	// result can have a Y part.
	oCVec3 const d = to - from;
	float const length = d.GetNorm();
	if (!(length * length > c_fSteerSqEpsilon))
		return oCVec3::Null;
	// Without a slowing radius the agent seeks at full speed.
	float const speed = slowRadius > c_fSteerEpsilon ? std::min(maxSpeed, length / slowRadius * maxSpeed) : maxSpeed;
	return oSteerOrNull(d * (speed / length));
}

oCVec3 oComputeArrivalSpeedToAtSpeed(oCVec3 const& from, oCVec3 const& to, float maxSpeed, float slowRadius,
	oCVec3 const& arrivalVelocity)
{
	oCVec3 const d = to - from;
	float const length = d.GetNorm();
	// Share of full speed, from 0 at the target to 1 at the slowing radius and beyond. At distance
	// 5 with radius 10 and top speed 4, the result is half the arrival velocity plus 2 toward the
	// target.
	float const m = slowRadius > c_fSteerEpsilon ? std::min(length / slowRadius, 1.f) : 1.f;
	oCVec3 const dir = length * length > c_fSteerSqEpsilon ? d / length : oCVec3::Null;
	return oSteerOrNull(arrivalVelocity * (1.f - m) + dir * (maxSpeed * m));
}

oCVec3 oComputeSpeedToAvoid(oCVec3 const&, oCVec3 const& desired, oTSteeringNodes&)
{
	return desired;
}

void oComputeSteeringTo(float& value, float& speed, float target, float desiredSpeed, float brakeDistance,
	float maxSpeed, float maxAcceleration, float ratio, oSTime const& time)
{
	float const d = target - value;
	// A brake distance of 0 at the target would give 0 / 0.
	if (brakeDistance > c_fSteerEpsilon && brakeDistance >= std::fabs(d))
		desiredSpeed = std::fabs(desiredSpeed) * std::fabs(d) / brakeDistance;
	// Only the size of the desired speed is the caller's choice; its sign is turned to point at
	// the target. From 10 toward 4 a desired speed of 2 becomes -2. Zero distance counts as
	// positive.
	if ((desiredSpeed >= 0.f) != (d >= 0.f))
		desiredSpeed = -desiredSpeed;
	float const acc = oSteerClamp((desiredSpeed - speed) * ratio, -maxAcceleration, maxAcceleration);
	float const newSpeed = oSteerClamp(speed + acc * time.m_fDelta, -maxSpeed, maxSpeed);
	float const newValue = value + newSpeed * time.m_fDelta;
	// The value and speed are the caller's own variables, so they are written only when both
	// results are finite. The value is neither wrapped nor snapped to the target.
	if (!std::isfinite(newSpeed) || !std::isfinite(newValue))
		return;
	speed = newSpeed;
	value = newValue;
}

void oComputeSteeringTo(float& value, float& speed, float target, float brakeDistance, float maxSpeed,
	float maxAcceleration, float ratio, oSTime const& time)
{
	// The maximum speed doubles as the desired speed, so only the brake distance slows the
	// approach.
	oComputeSteeringTo(value, speed, target, maxSpeed, brakeDistance, maxSpeed, maxAcceleration, ratio, time);
}

void oComputeNewPosVelocityFromForce(oCVec3& position, oCVec3& velocity, oCVec3 const& force, float mass,
	float maxForce, float maxSpeed, oSTime const& time)
{
	float const dt = time.m_fDelta;
	// The new velocity, not the old one, moves the position. From rest, a force of 20 limited to
	// 10 on mass 2 over 0.1 s gives speed 0.5 and a move of 0.05. A mass of 0 yields non-finite
	// values, which the check below discards.
	oCVec3 const v = oSteerLimit(velocity + oSteerLimit(force, maxForce) / mass * dt, maxSpeed);
	oCVec3 const p = position + v * dt;
	if (!oSteerFinite(v) || !oSteerFinite(p))
		return;
	velocity = v;
	position = p;
}

float oGetTimeToIntercept(oCVec3 const& from, float speed, oCVec3 const& targetPosition, oCVec3 const& targetVelocity)
{
	// Solves the triangle of shooter, target and meeting point, with a as the angle at the target.
	// A target 10 ahead crossing at 3 against speed 5 gives a = 90 degrees, sinB = 0.6, sinC = 0.8
	// and t = 10 / 0.8 / 5 = 2.5; by then the target has moved 7.5 and is 12.5 away, which is 5 x
	// 2.5.
	oCVec3 const d = from - targetPosition;
	float const dSq = d.GetSquareNorm(), vSq = targetVelocity.GetSquareNorm();
	if (!(dSq > c_fSteerSqEpsilon) || !(vSq > c_fSteerSqEpsilon) || !std::isfinite(dSq) || !std::isfinite(vSq))
		return 0.f;
	float const dLength = std::sqrt(dSq), vLength = std::sqrt(vSq);
	float const a = std::acos(oSteerClamp((targetVelocity / vLength).Dot(d / dLength), -1.f, 1.f));
	// The floor keeps the divisions by speed defined for a shooter that is still, moving backward
	// or given a non-finite speed.
	speed = std::isfinite(speed) ? std::max(speed, 0.01f) : 0.01f;
	// A target much faster than the shooter can push this ratio above 1; the clamp keeps it inside
	// the domain of asin.
	float const sinB = oSteerClamp(vLength / speed * std::sin(a), -1.f, 1.f);
	float const sinC = std::sin(c_fSteerPi - (std::asin(sinB) + a));
	// When the target moves along the line to the shooter the triangle is flat and sinC is close
	// to 0, so the function leaves before dividing by it.
	if (sinC < c_fSteerEpsilon)
		return 0.f;
	float const t = dLength * std::sin(a) / sinC / speed;
	// Rounding of sin(pi) can make a target running straight away meet in the past.
	return std::isfinite(t) && t > 0.f ? t : 0.f;
}

oCVec3 oGetPositionToIntercept(oCVec3 const& from, float speed, oCVec3 const& targetPosition,
	oCVec3 const& targetVelocity)
{
	// A time of 0 makes this the target's present position, so callers get a point to aim at even
	// without a solution.
	return targetPosition + targetVelocity * oGetTimeToIntercept(from, speed, targetPosition, targetVelocity);
}

oCVec3 oGetPositionToInterceptGpn(oCVec3 const& from, float speed, oCGlobalPositioningNode const& node)
{
	return oGetPositionToIntercept(from, speed, node.m_v3Position, oSteerNodeVelocity(node));
}

// --- forces ---------------------------------------------------------------------------

oCVec3 oSteeringSeek(oCSteeringDef const& def, oCVec3 const& position, oCVec3 const& velocity, oCVec3 const& target,
	float maxSpeed)
{
	if (!oSteerUsable(position, velocity, target, maxSpeed))
		return oCVec3::Null;
	return oSteerDesiredToForce(def, oComputeSpeedTo(position, target, maxSpeed), velocity, maxSpeed);
}

oCVec3 oSteeringSeek(oCSteeringDef const& def, oCGlobalPositioningNode const& node, oCVec3 const& target, float maxSpeed)
{
	return oSteeringSeek(def, node.m_v3Position, oSteerNodeVelocity(node), target, maxSpeed);
}

oCVec3 oSteeringFlee(oCSteeringDef const& def, oCVec3 const& position, oCVec3 const& velocity, oCVec3 const& target,
	float maxSpeed)
{
	if (!oSteerUsable(position, velocity, target, maxSpeed))
		return oCVec3::Null;
	// Seek with the desired velocity reversed. On top of the target the desired velocity is zero,
	// so the force only brakes the current motion.
	return oSteerDesiredToForce(def, -oComputeSpeedTo(position, target, maxSpeed), velocity, maxSpeed);
}

oCVec3 oSteeringFlee(oCSteeringDef const& def, oCGlobalPositioningNode const& node, oCVec3 const& target, float maxSpeed)
{
	return oSteeringFlee(def, node.m_v3Position, oSteerNodeVelocity(node), target, maxSpeed);
}

oCVec3 oSteeringArrival(oCSteeringDef const& def, oCVec3 const& position, oCVec3 const& velocity,
	oCVec3 const& target, float maxSpeed)
{
	if (!oSteerUsable(position, velocity, target, maxSpeed))
		return oCVec3::Null;
	// Here the definition's radius is the slowing distance around the target, not a reach for
	// neighbours.
	return oSteerDesiredToForce(
		def, oComputeArrivalSpeedTo(position, target, maxSpeed, def.m_fRadius), velocity, maxSpeed);
}

oCVec3 oSteeringArrival(oCSteeringDef const& def, oCGlobalPositioningNode const& node, oCVec3 const& target,
	float maxSpeed)
{
	return oSteeringArrival(def, node.m_v3Position, oSteerNodeVelocity(node), target, maxSpeed);
}

oCVec3 oSteeringArrivalAtSpeed(oCSteeringDef const& def, oCVec3 const& position, oCVec3 const& velocity,
	oCVec3 const& target, float maxSpeed, oCVec3 const& arrivalVelocity)
{
	if (!oSteerUsable(position, velocity, target, maxSpeed) || !oSteerFinite(arrivalVelocity))
		return oCVec3::Null;
	// A plain sum, unlike the blend in oComputeArrivalSpeedToAtSpeed: the given velocity counts in
	// full at any distance, and the desired speed can exceed maxSpeed.
	oCVec3 const desired = oComputeArrivalSpeedTo(position, target, maxSpeed, def.m_fRadius) + arrivalVelocity;
	return oSteerDesiredToForce(def, desired, velocity, maxSpeed);
}

oCVec3 oSteeringArrivalAtSpeed(oCSteeringDef const& def, oCGlobalPositioningNode const& node, oCVec3 const& target,
	float maxSpeed, oCVec3 const& arrivalVelocity)
{
	return oSteeringArrivalAtSpeed(def, node.m_v3Position, oSteerNodeVelocity(node), target, maxSpeed, arrivalVelocity);
}

oCVec3 oSteeringEvade(oCSteeringDef const& def, oCGlobalPositioningNode const& node, oTSteeringNodes const& others)
{
	if (!(def.m_fWeight > 0.f))
		return oCVec3::Null;
	oCVec3 const p = node.m_v3Position, f = node.m_v3Direction;
	// Perpendicular to the facing direction in XZ: facing +Z gives (-1, 0, 0). The final force
	// lies along this axis only.
	oCVec3 const side(-f.m_fZ, 0.f, f.m_fX);
	float const ownRadius = node.m_bHasRadius ? node.m_fRadius : 0.f;
	float threshold = def.m_fRadius;
	float c = 0.f;
	for (oCGlobalPositioningNode const* other : others)
	{
		oCVec3 d = p - other->m_v3Position;
		float const length = d.GetNorm();
		float gap;
		if (length < c_fSteerSqEpsilon)
		{
			// Coinciding nodes have no direction between them, so +Z stands in for it.
			d.m_fZ += 1.f;
			gap = length;
		}
		else
		{
			d /= length;
			gap = std::max(0.f, length - ownRadius - (other->m_bHasRadius ? other->m_fRadius : 0.f));
		}
		// Only the nearest neighbour inside the radius decides (NaN never does).
		if (!(gap < threshold))
			continue;
		// Lowering the threshold means a later neighbour must be strictly closer to take over, and
		// on a tie the earlier one stays. The strength c is overwritten, not summed.
		threshold = gap;
		float reach = length, alpha = 0.f;
		if (other->m_bHasRadius)
		{
			float const combined = other->m_fRadius + ownRadius;
			reach = length - other->m_fRadius;
			// Half the angle the neighbour covers, grown by the agent's own radius: combined
			// radius 1 at distance 2 gives 30 degrees. When the circles overlap it is pi, so the
			// neighbour counts as ahead at any bearing.
			alpha = length >= combined ? std::asin(std::min(1.f, combined / length)) : c_fSteerPi;
		}
		float const theta = std::acos(oSteerClamp(-d.Dot(f), -1.f, 1.f));
		// How far the facing direction misses the neighbour's edge. Zero or less means a collision
		// course and full weight. For a full circle, a bearing of 90 degrees with a half angle of
		// 30 leaves 60, and the weight is 1 - 60 / 180 = 0.67.
		float const excess = std::fabs(theta) - std::fabs(alpha);
		float w = 1.f;
		if (excess > 0.f)
			w = 1.f - excess / (def.m_bFullCircle ? c_fSteerPi : def.m_fAngle * 0.5f);
		// The sign pushes toward the side the agent is already on, and a neighbour dead ahead
		// gives the positive side. A reach of 3 with radius 10 and full weight gives 0.7. The
		// radius is above 0 here, since otherwise no gap could have been below the threshold.
		c = (1.f - reach / def.m_fRadius) * w * (d.Dot(side) >= 0.f ? 1.f : -1.f);
	}
	return oSteerOrNull(def.ApplyWeightAndSecurity(side * c));
}

oCVec3 oSteeringSeparation(oCSteeringDef const& def, oCGlobalPositioningNode const& node,
	oTSteeringNodes const& others)
{
	if (!(def.m_fWeight > 0.f))
		return oCVec3::Null;
	oCVec3 const p = node.m_v3Position;
	float const ownRadius = node.m_bHasRadius ? node.m_fRadius : 0.f;
	float const margin = def.m_fRadius;
	oCVec3 sum;
	for (oCGlobalPositioningNode const* other : others)
	{
		oCVec3 const q = other->m_v3Position;
		float const dx = p.m_fX - q.m_fX, dz = p.m_fZ - q.m_fZ;
		float const e = std::sqrt(dx * dx + dz * dz);
		if (e < c_fSteerSqEpsilon)
		{
			sum += oCVec3::UnitZ;
			continue;
		}
		// Divided by the XZ distance, so the ground part has length 1 and a height difference adds
		// a Y part on top.
		oCVec3 const away = oCVec3(dx, p.m_fY - q.m_fY, dz) / e;
		float const combined = (other->m_bHasRadius ? other->m_fRadius : 0.f) + ownRadius;
		// Edge of the full-strength zone. Combined radii of 1 and margin 2 put it at 1 and the
		// outer edge at 3, so distance 2 gives (3 - 2) / (3 - 1) = 0.5. A negative margin moves
		// both edges to the same shorter distance, which leaves no fading zone and never reaches
		// the division.
		float const inner = std::min(0.f, margin) + combined;
		if (inner >= e)
			sum += away;
		else if (combined + margin >= e)
			sum += away * ((combined + margin - e) / (combined + margin - inner));
	}
	// The limit applies to the sum, so a crowd cannot push harder than the security allows.
	return oSteerOrNull(def.ApplyWeightAndSecurity(sum));
}

oCVec3 oSteeringCohesion(oCSteeringDef const& def, oCGlobalPositioningNode const& node, oTSteeringNodes const& others)
{
	// The radius is a divisor below, hence its own test. It only sets the scale: no neighbour is
	// left out for being farther away.
	if (!(def.m_fWeight > 0.f) || !(def.m_fRadius > c_fSteerEpsilon))
		return oCVec3::Null;
	oCVec3 sum;
	for (oCGlobalPositioningNode const* other : others)
		sum += (other->m_v3Position - node.m_v3Position) *
			   (std::max(0.f, node.GetDistanceX0Z(other->m_v3Position)) / def.m_fRadius);
	return oSteerOrNull(def.ApplyWeightAndSecurity(sum));
}

oCVec3 oSteeringAlignement(oCSteeringDef const& def, oCGlobalPositioningNode const& node,
	oTSteeringNodes const& others)
{
	if (!(def.m_fWeight > 0.f))
		return oCVec3::Null;
	oCVec3 sum;
	// Counts only neighbours with a velocity, so the others do not drag the mean toward zero. With
	// none at all the force is zero rather than a pull toward rest.
	unsigned count = 0;
	for (oCGlobalPositioningNode const* other : others)
		if (other->m_bHasVelocity)
		{
			sum += other->m_v3Velocity;
			++count;
		}
	if (count == 0)
		return oCVec3::Null;
	// Velocities along one axis of 2 and 4 average to 3, so a node moving at 1 gets 2 before
	// weighting. Unlike the target forces, this is not divided by a top speed.
	return oSteerOrNull(def.ApplyWeightAndSecurity(sum / float(count) - oSteerNodeVelocity(node)));
}
