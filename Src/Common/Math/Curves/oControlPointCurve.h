#pragma once
// Control-point curves: a designer's function of one variable made of
// control points (a centre and two handles each) joined by cubic Bezier
// segments, straight lines or steps. The curve is resampled at a fixed step
// whenever it is loaded or rebuilt, and EvalAtLinear only interpolates
// between the cached samples (constant time).

#include "Kernel/Containers/oVector.h"
#include "Math/Curves/oCurvesSerialize.h"
#include "Math/Geometry/oInterval.h"
#include "Math/Vectors/oVec.h"

#include <cmath>
#include <cstdint>

class oCFloatRamp;

struct oSControlPointControl
{
	enum EType : int32_t
	{
		Manual = 0,   // cubic Bezier through the out-handle and the next in-handle
		Linear = 1,   // straight line between the centres
		Constant = 2, // holds the height up to the next abscissa, then steps
		Count = 3,
	};
};

class oCControlPoint
{
public:
	static constexpr uint32_t c_uClassId = 0x1108B253u;
	static constexpr char const* c_sLabel = "Control point";

	oCControlPoint() = default;
	explicit oCControlPoint(oCVec2 const& centre) { SetCenter(centre); }
	oCControlPoint(oCVec2 const& centre, oSControlPointControl::EType mode) : m_eMode(mode) { SetCenter(centre); }

	void SetCenter(oCVec2 const& centre);
	// The in-handle (in true) or the out-handle; a symmetric point mirrors the other.
	void SetControl(oCVec2 const& position, bool in);

	float GetMinX() const;
	float GetMaxX() const;
	float GetMinY() const;
	float GetMaxY() const;

	// Equality of the centres only.
	bool operator==(oCControlPoint const& o) const { return m_v2Center == o.m_v2Center; }
	bool operator!=(oCControlPoint const& o) const { return !(*this == o); }
	static bool IsXBefore(oCControlPoint const& a, oCControlPoint const& b) { return a.m_v2Center.m_fX < b.m_v2Center.m_fX; }
	static int IsXBeforeSort(void const* a, void const* b);

	// This point's centre on the segment from a to b at t, in this point's mode.
	void Lerp(oCControlPoint const& a, oCControlPoint const& b, float t);
	static oCVec2 LerpCenter(oSControlPointControl::EType mode, oCControlPoint const& a, oCControlPoint const& b, float t);
	oCVec2 LerpWithDiscretization(oCControlPoint const& next, float x) const;
	// Samples this point's segment to next at the given step (manual points only).
	void DiscretiseTo(oCControlPoint const& next, float step, bool restrict);

	// Bezier parameter u whose abscissa is x on (p0, p1, p2, p3); -1 when the
	// four abscissas give no equation.
	static float GetCubicRoot(float p0, float p1, float p2, float p3, float x);
	static float RealCubicRoot(float v);
	// A handle h of centre c pulled back along its own line to abscissa limit.
	static oCVec2 RestrictAbscisse(oCVec2 const& c, oCVec2 const& h, float limit, bool outHandle, bool restrict);

	template <class S>
	bool Serialize(S& s, char const* name = nullptr)
	{
		if (!oCurvesSer::Vec2(s, m_v2Center) || !oCurvesSer::Vec2(s, m_v2In) || !oCurvesSer::Vec2(s, m_v2Out) ||
			!s.Serialize(m_bSymmetric, nullptr))
			return false;
		int mode = m_eMode;
		if (!s.Serialize(mode, nullptr))
			return false;
		if (!s.IsSaving())
		{
			if (mode < 0 || mode >= oSControlPointControl::Count)
				return false;
			m_eMode = oSControlPointControl::EType(mode);
		}
		return true;
	}

	oCVec2 m_v2Center{0.f, 0.f};
	oCVec2 m_v2In{-0.1f, 0.f};
	oCVec2 m_v2Out{0.1f, 0.f};
	float m_fStep = 0.f;
	oCTVector<oCVec2> m_av2Samples;
	bool m_bSymmetric = true;
	oSControlPointControl::EType m_eMode = oSControlPointControl::Manual;
};

class oCControlPointCurve
{
public:
	static constexpr uint32_t c_uClassId = 0x1104589Au;
	static constexpr char const* c_sLabel = "Control point curve";
	static constexpr unsigned c_uVersion = 2;
	static constexpr float c_fDefaultStep = 0.016666668f;
	// Most samples a curve may ask for: a stored step that would need more
	// (or a step that is not a positive finite number) refuses the file.
	static constexpr unsigned c_uMaxSamples = 1u << 20;

	oCVec2 EvalAtLinear(float x) const
	{
		unsigned const n = m_aoPoints.GetLength();
		if (n == 0)
			return oCVec2(0.f, 0.f);
		if (n == 1 || x <= m_oXRange.m_fMin)
			return m_aoPoints[0].m_v2Center;
		if (x >= m_oXRange.m_fMax)
			return m_aoPoints[n - 1].m_v2Center;
		unsigned const count = m_av2Samples.GetLength();
		if (count < 2)
			return m_aoPoints[0].m_v2Center; // not resampled since its points changed
		// ceil without a library call; the index stays within the samples.
		float const f = (x - m_oXRange.m_fMin) / m_fStep;
		unsigned i = count - 1;
		if (f < float(count))
		{
			i = unsigned(f);
			i += float(i) < f;
			i = i < 1 ? 1 : (i >= count ? count - 1 : i);
		}
		oCVec2 const& s0 = m_av2Samples[i - 1];
		oCVec2 const& s1 = m_av2Samples[i];
		float const w = s1.m_fX - s0.m_fX;
		if (w == 0.f)
			return s1;
		float const d = (x - s0.m_fX) / w;
		return s0 * (1.f - d) + s1 * d;
	}

	unsigned Insert(oCControlPoint const& point);
	void InsertAt(oCControlPoint const& point, unsigned index) { m_aoPoints.InsertCopy(index, point); }
	void Sort();
	void RemoveAt(unsigned index) { m_aoPoints.Remove(index); }
	void RemoveValue(oCControlPoint const& point);
	int GetIndexPointAt(oCVec2 const& position) const;
	oCControlPoint* GrabPointAt(oCVec2 const& position);
	void SetCenterPoint(unsigned index, oCVec2 const& centre);
	bool IsOverPoint(oCVec2 const& position, float toleranceX, float toleranceY, int& index, bool& onCentre, bool& inHandle) const;
	void FindExtremeValues(float& min, float& max) const;
	void FindExtremeValues(oCVec2& min, oCVec2& max, oCTBuffer<unsigned const> const& indices) const;

	void ConvertFromFloatRamp(oCFloatRamp const& ramp);
	oCFloatRamp ConvertToFloatRamp() const;

	void LinearTop();
	void Linear();
	void LinearInv();
	void Parable();
	void ParableInv();
	void Sigmoide();
	void SigmoideInv();

	void DiscretiseCurve()
	{
		if (!m_aoPoints.IsEmpty())
			DiscretiseCurveComplete();
	}
	void DiscretiseCurveComplete();
	void DiscretiseCurveMixte();
	void DiscretiseCurveGraphic();
	static void BezierRecursif(oCVec2 const* points, oCTVector<oCVec2>& out);
	static void DivideBezier(oCVec2 const* points, oCVec2* left, oCVec2* right);
	static bool testRecursiveStop(oCVec2 const* points);
	static bool AlignTest(oCVec2 const* points, float tolerance);
	static void DiscretiseBezier(unsigned count, oCVec2 const* points, oCTVector<oCVec2>& out);
	oCVec2 RestrictAbscisse(oCVec2 const& c, oCVec2 const& h, float limit, bool outHandle) const
	{
		return oCControlPoint::RestrictAbscisse(c, h, limit, outHandle, m_bRestrictHandles);
	}

	// Checks a stored x range and step: finite values, a positive step and
	// no more than c_uMaxSamples samples.
	static bool IsValidSampling(oCFloatInterval const& range, float step);

	// Versions 0 to 2: the version word exists from file minor version 15,
	// the x range from version 1 and the step from version 2.
	template <class S>
	bool Serialize(S& s, char const* name = nullptr);

	oCFloatInterval m_oXRange{0.f, 1.f};
	bool m_bRestrictHandles = true;
	bool m_bLoop = false;
	oCTVector<oCControlPoint> m_aoPoints;
	oCTVector<oCVec2> m_av2Samples;
	oCTVector<oCVec2> m_av2Polyline;
	float m_fStep = c_fDefaultStep;

private:
	void _Preset(oCControlPoint const& a, oCControlPoint const& b);
};

class oCControlPointCurveIterator
{
public:
	explicit oCControlPointCurveIterator(oCControlPointCurve const& curve) : m_aoPoints(curve.m_aoPoints) {}
	bool HasNext() const { return m_uIndex < m_aoPoints.GetLength(); }
	oCVec2 GetNext();

private:
	oCTVector<oCControlPoint> const& m_aoPoints;
	unsigned m_uIndex = 0;
	unsigned m_uSub = 0;
};

template <class S>
bool oCControlPointCurve::Serialize(S& s, char const* name)
{
	unsigned major = 0, minor = 0;
	oCurvesSer::FileVersion(s, major, minor);
	unsigned version = c_uVersion;
	if (s.IsSaving() || minor > 14)
	{
		if (!s.Serialize(version, nullptr))
			return false;
	}
	else
		version = 0;
	unsigned count = m_aoPoints.GetLength();
	if (!oCurvesSer::VectorLength(s, count, 25))
		return false;
	if (s.IsSaving())
	{
		for (oCControlPoint& p : m_aoPoints)
			if (!p.Serialize(s))
				return false;
	}
	else
	{
		m_aoPoints.Clear();
		m_aoPoints.Reserve(oReadReserveCount(count));
		for (unsigned i = 0; i < count; ++i)
		{
			oCControlPoint p;
			if (!p.Serialize(s))
				return false;
			m_aoPoints.AddCopy(p);
		}
	}
	if (!s.Serialize(m_bRestrictHandles, nullptr) || !s.Serialize(m_bLoop, nullptr))
		return false;
	oCFloatInterval range = m_oXRange;
	float step = m_fStep;
	if (version >= 1 && !oCurvesSer::FloatInterval(s, range))
		return false;
	if (version >= 2 && !s.Serialize(step, nullptr))
		return false;
	if (s.IsSaving())
		return true;
	if (!IsValidSampling(range, step))
		return false;
	m_oXRange = range;
	m_fStep = step;
	if (!m_aoPoints.IsEmpty())
		DiscretiseCurveComplete();
	return true;
}
