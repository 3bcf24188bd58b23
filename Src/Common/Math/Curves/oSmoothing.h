#pragma once
// Value computes (a designer range from which a 3D value is drawn, shared by
// the axes or one per axis) and smoothing algorithms that move a current
// value towards a target at each update: by a maximum speed, with
// acceleration and deceleration, or asymptotically, for floats, angles in
// radians (wrapping at plus and minus pi) and 3D vectors. dt is the elapsed
// time in seconds since the previous update.

#include "Math/Curves/oCurvesSerialize.h"
#include "Math/Geometry/oInterval.h"
#include "Math/Vectors/oVec.h"

#include <cstdint>

struct oSAxisValueComputeMode
{
	enum EType : int32_t
	{
		Single = 0,
		Separate = 1,
		Count = 2,
	};
	static char const* GetLabel(unsigned index);
};

class oIAxisValueCompute
{
public:
	static constexpr uint32_t c_uClassId = 0x10E78DB2u;

	oIAxisValueCompute() = default;
	oIAxisValueCompute(oIAxisValueCompute const&) = default;
	oIAxisValueCompute& operator=(oIAxisValueCompute const&) = default;
	virtual ~oIAxisValueCompute() = default;
	virtual uint32_t GetClassId() const { return c_uClassId; }

	// The mode as an enumeration value; a stored value outside the modes
	// fails the read and leaves the mode unchanged.
	template <class S>
	bool SerializeMode(S& s)
	{
		int mode = m_eMode;
		if (!s.Serialize(mode, nullptr))
			return false;
		if (!s.IsSaving())
		{
			if (mode < 0 || mode >= oSAxisValueComputeMode::Count)
				return false;
			m_eMode = oSAxisValueComputeMode::EType(mode);
		}
		return true;
	}

	oSAxisValueComputeMode::EType m_eMode = oSAxisValueComputeMode::Single;
};

class oCVec3ValueCompute : public oIAxisValueCompute
{
public:
	static constexpr uint32_t c_uClassId = 0x10E8F002u;

	oCVec3ValueCompute() : m_oUniform(0.f, 0.f), m_oPerAxis(oCVec3(), oCVec3()) {}
	oCVec3ValueCompute(oCVec3 const& a, oCVec3 const& b) : m_oUniform(a.m_fX, b.m_fX), m_oPerAxis(a, b) {}
	uint32_t GetClassId() const override { return c_uClassId; }

	bool IsNull() const { return m_eMode == oSAxisValueComputeMode::Separate ? m_oPerAxis.IsNull() : m_oUniform.IsNull(); }

	// The mode, then the per-axis range; the uniform range follows the x
	// components of the per-axis range after every call.
	template <class S>
	bool Serialize(S& s, char const* name = nullptr)
	{
		bool const ok = SerializeMode(s) && oCurvesSer::Vec3Interval(s, m_oPerAxis);
		m_oUniform = oCFloatInterval(m_oPerAxis.m_v3Min.m_fX, m_oPerAxis.m_v3Max.m_fX);
		return ok;
	}

	oCFloatInterval m_oUniform;
	oCVec3Interval m_oPerAxis;
};

// Rising towards a higher target at one speed, falling at the other.
float oSmoothFloat(float current, float target, float dt, float risingSpeed, float fallingSpeed);

class oCSmoothFloat
{
public:
	float UpdateCurrentValue(float dt);
	float m_fTarget = 0.f;
	float m_fCurrent = 0.f;
	float m_fSpeed = 0.f;
};

class oCSmoothFloatAccelDecelAlgo
{
public:
	oCSmoothFloatAccelDecelAlgo(float acceleration, float deceleration, float maxSpeed)
		: m_fAcceleration(acceleration), m_fDeceleration(deceleration), m_fMaxSpeed(maxSpeed)
	{
	}
	void SetAcceleration(float a) { m_fAcceleration = a; }
	void SetDeceleration(float d) { m_fDeceleration = d; }
	void SetMaxSpeed(float v)
	{
		m_fMaxSpeed = v;
		if (m_fSpeed > v)
			m_fSpeed = v;
	}
	float GetSpeed() const { return m_fSpeed; }
	// Keeps its speed on arrival.
	float Update(float target, float current, float dt);

	float m_fAcceleration;
	float m_fDeceleration;
	float m_fMaxSpeed;
	float m_fSpeed = 0.f;
};

class oCSmoothAngleSpeedAlgo
{
public:
	explicit oCSmoothAngleSpeedAlgo(float speed = 0.f) : m_fSpeed(speed) {}
	float Update(float target, float current, float dt) const;
	float m_fSpeed;
};

class oCSmoothAngleAccelAlgo
{
public:
	oCSmoothAngleAccelAlgo(float acceleration = 0.f, float maxSpeed = 0.f) : m_fAcceleration(acceleration), m_fMaxSpeed(maxSpeed) {}
	// Resets its speed to 0 on arrival.
	float Update(float target, float current, float dt);
	float m_fAcceleration;
	float m_fMaxSpeed;
	float m_fSpeed = 0.f;
};

class oCSmoothVec3SpeedAlgo
{
public:
	explicit oCSmoothVec3SpeedAlgo(float speed = 0.f) : m_fSpeed(speed) {}
	oCVec3 Update(oCVec3 const& target, oCVec3 const& current, float dt) const;
	float m_fSpeed;
};

// Covers the fraction k / (k + 1) of the remaining difference per update,
// k = dt x rate. That is close to frame-rate independent only while k is
// small (two updates of dt / 2 cover slightly more than one of dt).
class oCAsymptoticAngle
{
public:
	float UpdateCurrentAngle(float dt);
	float m_fTarget = 0.f;
	float m_fCurrent = 0.f;
	float m_fRate = 0.f;
};
