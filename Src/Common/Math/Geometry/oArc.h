#pragma once
// Circular arcs in 3D.

#include "Math/Vectors/oVec.h"

// Radius, start and end angles (radians).
class oCArc
{
public:
	float m_fRadius = 0.f;
	float m_fStartAngle = 0.f;
	float m_fEndAngle = 0.f;

	oCArc() = default;
	oCArc(float radius, float startAngle, float endAngle)
		: m_fRadius(radius), m_fStartAngle(startAngle), m_fEndAngle(endAngle)
	{
	}
};

// An arc placed in space: its points are centre + sinAxis·r·sin θ +
// cosAxis·r·cos θ for θ from the start to the end angle.
class oCOArc3 : public oCArc
{
public:
	oCVec3 m_v3Center;
	// Unit direction reached at angle π/2.
	oCVec3 m_v3SinAxis;
	// Unit direction reached at angle 0.
	oCVec3 m_v3CosAxis;

	oCOArc3() = default;
	// Note the axis order: cosine axis first here, stored after the sine axis.
	oCOArc3(oCVec3 const& centre, oCVec3 const& cosAxis, oCVec3 const& sinAxis, float radius, float startAngle,
		float endAngle)
		: oCArc(radius, startAngle, endAngle), m_v3Center(centre), m_v3SinAxis(sinAxis), m_v3CosAxis(cosAxis)
	{
	}

	// The point at fraction t of the arc (t is not limited to [0, 1]).
	oCVec3 ComputePoint(float t) const { return ComputePoint(t, 1.f); }
	// The same on a circle of radius × radiusScale.
	oCVec3 ComputePoint(float t, float radiusScale) const
	{
		float const a = m_fStartAngle * (1.f - t) + m_fEndAngle * t;
		float const r = m_fRadius * radiusScale;
		return m_v3Center + m_v3SinAxis * (r * std::sin(a)) + m_v3CosAxis * (r * std::cos(a));
	}
};
