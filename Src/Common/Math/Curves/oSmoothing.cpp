/*
 * Moves floats, angles and 3D vectors towards a target by one step per update. Some algorithms
 * keep the current value in a member, while others take it from the caller and return the next
 * one. The accelerating ones also carry a signed speed between calls, so each moving value needs
 * its own object. The angle code measures the short way round with a single correction of one
 * turn, which is enough only when both angles lie within plus and minus pi.
 */
#include "Math/Curves/oSmoothing.h"

#include <cmath>

namespace
{
	constexpr float c_fSmoothPi = 3.1415927f;
	constexpr float c_fSmoothTwoPi = 6.2831855f;
} // namespace

char const* oSAxisValueComputeMode::GetLabel(unsigned index)
{
	static char const* const s_aLabels[Count] = {"Single", "Separate"};
	return index < Count ? s_aLabels[index] : "";
}

float oSmoothFloat(float current, float target, float dt, float risingSpeed, float fallingSpeed)
{
	if (target > current)
	{
		float const v = current + dt * risingSpeed;
		return v < target ? v : target;
	}
	if (target < current)
	{
		float const v = current - dt * fallingSpeed;
		return v > target ? v : target;
	}
	return target;
}

float oCSmoothFloat::UpdateCurrentValue(float dt)
{
	if (m_fCurrent != m_fTarget)
	{
		float const step = dt * m_fSpeed;
		float const d = m_fTarget - m_fCurrent;
		if (step >= std::fabs(d))
			m_fCurrent = m_fTarget;
		else
			m_fCurrent += d > 0.f ? step : -step;
	}
	return m_fCurrent;
}

float oCSmoothFloatAccelDecelAlgo::Update(float target, float current, float dt)
{
	if (current == target)
		return current;
	float const d = target - current;
	// The deceleration is added as it stands, so it must be negative to drive the value down to a
	// lower target.
	m_fSpeed += dt * (d > 0.f ? m_fAcceleration : m_fDeceleration);
	if (m_fSpeed > m_fMaxSpeed)
		m_fSpeed = m_fMaxSpeed;
	else if (m_fSpeed < -m_fMaxSpeed)
		m_fSpeed = -m_fMaxSpeed;
	float const step = m_fSpeed * dt;
	if (std::fabs(d) < std::fabs(step))
		return target;
	return current + step;
}

float oCSmoothAngleSpeedAlgo::Update(float target, float current, float dt) const
{
	if (current == target)
		return current;
	// From 3.0 to -3.0 the plain difference is -6.0; adding a turn gives about 0.283, so the angle
	// crosses pi instead of sweeping back through 0.
	float d = target - current;
	if (d >= c_fSmoothPi)
		d -= c_fSmoothTwoPi;
	else if (d < -c_fSmoothPi)
		d += c_fSmoothTwoPi;
	float step = dt * m_fSpeed;
	if (step <= -c_fSmoothPi)
		step = -c_fSmoothPi;
	else
	{
		if (step > c_fSmoothPi)
			step = c_fSmoothPi;
		if (step >= std::fabs(d))
			return target;
	}
	if (d >= 0.f)
	{
		float r = current + step;
		if (r > c_fSmoothPi)
			r -= c_fSmoothTwoPi;
		return r;
	}
	float r = current - step;
	if (r < -c_fSmoothPi)
		r += c_fSmoothTwoPi;
	return r;
}

float oCSmoothAngleAccelAlgo::Update(float target, float current, float dt)
{
	if (current == target)
		return current;
	float d = target - current;
	if (d >= c_fSmoothPi)
		d -= c_fSmoothTwoPi;
	else if (d < -c_fSmoothPi)
		d += c_fSmoothTwoPi;
	float a = m_fAcceleration * dt;
	// The acceleration takes the sign of the remaining difference, so its stored sign doesn't
	// matter and a speed pointing the wrong way is braked first.
	if ((a >= 0.f) != (d >= 0.f))
		a = -a;
	float speed = m_fSpeed + a;
	if (speed > m_fMaxSpeed)
		speed = m_fMaxSpeed;
	else if (speed < -m_fMaxSpeed)
		speed = -m_fMaxSpeed;
	float const step = dt * speed;
	if (std::fabs(step) >= std::fabs(d))
	{
		m_fSpeed = 0.f;
		return target;
	}
	m_fSpeed = speed;
	float r = current + step;
	if (r >= c_fSmoothPi)
		r -= c_fSmoothTwoPi;
	else if (r < -c_fSmoothPi)
		r += c_fSmoothTwoPi;
	return r;
}

oCVec3 oCSmoothVec3SpeedAlgo::Update(oCVec3 const& target, oCVec3 const& current, float dt) const
{
	if (target == current)
		return current;
	float const g = dt * m_fSpeed;
	oCVec3 const diff = target - current;
	float const h = diff.GetSquareNorm();
	// Comparing squares saves the root on arrival and also guarantees h is above zero in the
	// division below.
	if (g * g >= h)
		return target;
	return current + diff * (g / std::sqrt(h));
}

float oCAsymptoticAngle::UpdateCurrentAngle(float dt)
{
	if (m_fCurrent == m_fTarget)
		return m_fCurrent;
	float d = m_fTarget - m_fCurrent;
	if (d > c_fSmoothPi)
		d -= c_fSmoothTwoPi;
	else if (d < -c_fSmoothPi)
		d += c_fSmoothTwoPi;
	// w is the target unwrapped to lie near the current angle and may pass pi, hence the wrap of r
	// afterwards. With k = 1 half the difference is covered.
	float const w = m_fCurrent + d;
	float const k = dt * m_fRate;
	float r = m_fCurrent + (w - m_fCurrent) * k / (k + 1.f);
	if (r > c_fSmoothPi)
		r -= c_fSmoothTwoPi;
	else if (r < -c_fSmoothPi)
		r += c_fSmoothTwoPi;
	m_fCurrent = r;
	return r;
}
