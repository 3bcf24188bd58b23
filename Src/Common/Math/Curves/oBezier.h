#pragma once
// Cubic Bezier segments: the oSpline evaluation functions, the reflected
// 3D segment oCBezierSpline with its sampled polyline, and oCTimeCurve, a
// list of timed 3D keys with a world bounding box.

#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oBox.h"
#include "Math/Curves/oCurvesSerialize.h"
#include "Math/Vectors/oVec.h"

#include <cstdint>

namespace oSpline
{
	// (1-t)^3 p0 + 3 (1-t)^2 t p1 + 3 (1-t) t^2 p2 + t^3 p3; t is not clamped.
	oCVec3 GetSplinePos(oCVec3 const& p0, oCVec3 const& p1, oCVec3 const& p2, oCVec3 const& p3, float t);
	oCVec2 Get2DSplinePos(oCVec2 const& p0, oCVec2 const& p1, oCVec2 const& p2, oCVec2 const& p3, float t);
	// The derivative of the above.
	oCVec3 GetSplineTan(oCVec3 const& p0, oCVec3 const& p1, oCVec3 const& p2, oCVec3 const& p3, float t);
	oCVec2 Get2DSplineTan(oCVec2 const& p0, oCVec2 const& p1, oCVec2 const& p2, oCVec2 const& p3, float t);
} // namespace oSpline

class oCBezierSpline
{
public:
	static constexpr uint32_t c_uClassId = 0x0FA8805Bu;
	static constexpr char const* c_sLabel = "Bezier spline";

	oCBezierSpline();

	void InitCubicPoints();
	void ResetPoints();

	// Points with t clamped to [0, 1]: Bernstein form and Horner form.
	static oCVec3 GetPoint(oCVec3 const& p0, oCVec3 const& p1, oCVec3 const& p2, oCVec3 const& p3, float t);
	oCVec3 GetPoint(float t) const;
	oCVec3 Evaluate(float t) const;
	static oCVec3 GetFirstDerivative(oCVec3 const& p0, oCVec3 const& p1, oCVec3 const& p2, oCVec3 const& p3, float t);
	// Quadratic derivative; t not clamped.
	static oCVec3 GetFirstDerivative(oCVec3 const& p0, oCVec3 const& p1, oCVec3 const& p2, float t);
	oCVec3 GetVelocity(float t) const;
	oCVec3 GetDirection(float t) const;

	void ComputePointsOnSpline();
	float ComputeDist();
	// Coarse closest parameter between t0 and t1 (ends excluded), then the refined one.
	float CPOB(oCVec3 const& position, float t0, float t1) const;
	float ClosestTimeOnBezier(oCVec3 const& position) const;
	// Chord approximation of the parameter nearest to position.
	float GetAlphaPos(oCVec3 const& position, oCVec3 const& origin) const;

	oCVec3 Ui_GetWorldTargetPos0() const { return _GetWorldTargetPos(0); }
	oCVec3 Ui_GetWorldTargetPos1() const { return _GetWorldTargetPos(1); }
	oCVec3 Ui_GetWorldTargetPos2() const { return _GetWorldTargetPos(2); }
	oCVec3 Ui_GetWorldTargetPos3() const { return _GetWorldTargetPos(3); }
	void Ui_SetWorldTargetPos0(oCVec3 const& p) { _SetWorldTargetPos(0, p); }
	void Ui_SetWorldTargetPos1(oCVec3 const& p) { _SetWorldTargetPos(1, p); }
	void Ui_SetWorldTargetPos2(oCVec3 const& p) { _SetWorldTargetPos(2, p); }
	void Ui_SetWorldTargetPos3(oCVec3 const& p) { _SetWorldTargetPos(3, p); }

	// The control points alone, in the generic vector form.
	template <class S>
	bool Serialize(S& s, char const* name = nullptr)
	{
		unsigned count = m_av3Points.GetLength();
		if (!oCurvesSer::VectorLength(s, count, 12))
			return false;
		if (!s.IsSaving())
			m_av3Points.SetLength(count);
		for (oCVec3& p : m_av3Points)
			if (!oCurvesSer::Vec3(s, p))
				return false;
		return true;
	}

	oCVec3 m_v3Origin;
	oCTVector<oCVec3> m_av3Points;
	unsigned m_uSegmentCount = 40;
	oCTVector<oCVec3> m_av3Sampled;
	bool m_bSampled = false;

private:
	oCVec3 _GetWorldTargetPos(unsigned k) const;
	void _SetWorldTargetPos(unsigned k, oCVec3 const& p);
};

struct oCTimeCurveKey
{
	oCVec3 m_v3Position;
	float m_fTime = 0.f;

	template <class S>
	bool Serialize(S& s, char const* name = nullptr)
	{
		return oCurvesSer::Vec3(s, m_v3Position) && s.Serialize(m_fTime, nullptr);
	}
};

class oCTimeCurve
{
public:
	void AddKey(float time, oCVec3 const& position);
	void MoveKey(unsigned index, oCVec3 const& position, bool recalc);
	void RecalcWorldBBox();
	oCBox3 const& GetWorldBBox() const { return m_oWorldBBox; }
	oCTVector<oCTimeCurveKey> const& GetKeys() const { return m_aKeys; }

	template <class S>
	bool Serialize(S& s, char const* name = nullptr)
	{
		unsigned count = m_aKeys.GetLength();
		bool ok = oCurvesSer::VectorLength(s, count, 16);
		if (ok && !s.IsSaving())
			m_aKeys.SetLength(count);
		for (unsigned i = 0; ok && i < m_aKeys.GetLength(); ++i)
			ok = m_aKeys[i].Serialize(s);
		if (!s.IsSaving())
			RecalcWorldBBox();
		return ok;
	}

private:
	oCBox3 m_oWorldBBox{oCVec3(0.f), oCVec3(0.f)};
	oCTVector<oCTimeCurveKey> m_aKeys;
};
