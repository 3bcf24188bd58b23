#pragma once
// The engine's polyline: rails, paths, walls, curve objects and camera point
// paths. Segment i joins point i and point i + 1; a line of fewer than two
// points has no segment, so its searches return the largest float or false
// and leave their outputs untouched. A closed outline repeats its first point.
//
// The total length is cached and kept current by every edit of the points
// (inverting the order leaves it as it is); everything that works in
// fractions of the total length reads the cache.

#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"

class oCBox3;
class oCMatrix4;
class oCVariant;
class oIMetaClass;
class oISerializer;
class oCQuaternion;

// A place on a polyline: a segment and the ratio along it.
class oCLine3dPosition
{
public:
	uint32_t m_uSegmentIndex = 0;
	float m_fLerp = 0.f;

	oCLine3dPosition() = default;
	oCLine3dPosition(uint32_t segment, float lerp) : m_uSegmentIndex(segment), m_fLerp(lerp) {}

	void ResetToBegin()
	{
		m_uSegmentIndex = 0;
		m_fLerp = 0.f;
	}
	bool operator==(oCLine3dPosition const& o) const
	{
		return m_uSegmentIndex == o.m_uSegmentIndex && m_fLerp == o.m_fLerp;
	}
};

// The uniform Catmull-Rom cubic from p1 (t = 0) to p2 (t = 1).
template <class T>
class oCTCatmullRom
{
public:
	T m_c0, m_c1, m_c2, m_c3;

	oCTCatmullRom(T p0, T p1, T p2, T p3)
		: m_c0(p1), m_c1(p2 * 0.5f - p0 * 0.5f), m_c2(p0 - p1 * 2.5f + p2 * 2.f - p3 * 0.5f),
		  m_c3(p0 * -0.5f + p1 * 1.5f - p2 * 1.5f + p3 * 0.5f)
	{
	}

	void ComputeAt(float t, T& out) const { out = ((m_c3 * t + m_c2) * t + m_c1) * t + m_c0; }
	// n samples from t = 0 to t = 1 inclusive (t accumulated by 1/(n − 1)).
	void ComputeArray(T* out, unsigned n) const
	{
		if (n == 0)
			return;
		out[0] = m_c0;
		float const step = n > 1 ? 1.f / float(n - 1) : 0.f;
		float t = 0.f;
		for (unsigned k = 1; k < n; ++k)
		{
			t += step;
			ComputeAt(t, out[k]);
		}
	}
};

class oCLine3d
{
public:
	static constexpr uint32_t c_uClassId = 0x002442C7u;

	oCLine3d() = default;
	oCLine3d(oCLine3d const&) = default;
	oCLine3d& operator=(oCLine3d const&) = default;
	virtual ~oCLine3d() = default;

	// The polyline's metaclass and stored form live in the reflection and
	// serialization modules, which install them at start-up (before that,
	// null and false). A thick line answers its own metaclass and is stored
	// whole.
	virtual oIMetaClass const* GetMetaClass() const;
	virtual uint32_t GetClassId() const { return c_uClassId; }
	virtual bool Serialize(oISerializer& serializer);
	typedef oIMetaClass const* (*oTMetaClassHook)(oCLine3d const& line);
	typedef bool (*oTSerializeHook)(oCLine3d& line, oISerializer& serializer);
	static inline oTMetaClassHook ms_pMetaClassHook = nullptr;
	static inline oTSerializeHook ms_pSerializeHook = nullptr;

	// Editing ---------------------------------------------------------------

	virtual void Clear();
	// The points and the cached length (not the flags).
	virtual void CopyFrom(oCLine3d const& source);
	virtual void SetVisible(bool visible) { m_bVisible = visible; }
	virtual bool IsVisible() const { return m_bVisible; }
	virtual void AddPoint(oCVec3 const& point);
	// Before index (0 to count).
	virtual void InsertPoint(unsigned index, oCVec3 const& point);
	// Index below count.
	virtual void RemovePoint(unsigned index);
	// Both corners at the origin for an empty line.
	virtual void ComputeBoundingBox(oCBox3& box) const;

	bool IsPickable() const { return m_bPickable; }
	void InvertPointsOrder();
	void Translate(oCVec3 const& offset);
	// Every point p becomes centre + R(p − centre).
	void Rotate(oCVec3 const& centre, oCQuaternion const& q);
	// n + 1 points from `from`, each adding (to − from)/n to the previous one.
	void SetAsStraightLine(oCVec3 const& from, oCVec3 const& to, unsigned segments);
	// Appends count points centre + sinAxis·r·sin θ + cosAxis·r·cos θ, θ from 0
	// by 2π/count, and the first point again when closed.
	void SetAsCircle(float radius, unsigned count, oCVec3 const& centre, oCVec3 const& axisSin,
		oCVec3 const& axisCos, bool closed);
	// Centre the translation, the sine axis row 0 and the cosine axis row 2.
	void SetAsCircle(float radius, unsigned count, oCMatrix4 const& matrix, bool closed);
	// A circle in the plane orthogonal to the normal.
	void SetAsCircle(float radius, unsigned count, oCVec3 const& centre, oCVec3 const& normal, bool closed);

	// Queries ---------------------------------------------------------------

	// Reflection accessors of the editor (the reflection module defines
	// them): counts of the polyline a variant holds, 0 for anything else.
	static unsigned PointsCount(oCVariant const& value);
	static unsigned SegmentsCount(oCVariant const& value);

	oCTVector<oCVec3> const& GetPoints() const { return m_aPoints; }
	unsigned GetPointsCount() const { return m_aPoints.GetLength(); }
	unsigned GetSegmentsCount() const { return m_aPoints.GetLength() > 1 ? m_aPoints.GetLength() - 1 : 0; }
	oCVec3 const& GetPoint(unsigned i) const { return m_aPoints[i]; }
	// Moves one point; the cached length follows.
	void SetPoint(unsigned i, oCVec3 const& point);
	float GetTotalLength() const { return m_fTotalLength; }
	void ComputeSegment(unsigned i, oCVec3& out) const { out = m_aPoints[i + 1] - m_aPoints[i]; }
	float ComputeSegmentNorm(unsigned i) const { return (m_aPoints[i + 1] - m_aPoints[i]).GetNorm(); }
	float ComputeSegmentSquareNorm(unsigned i) const { return (m_aPoints[i + 1] - m_aPoints[i]).GetSquareNorm(); }

	// The origin or 0 for an empty line.
	oCVec3 ComputePosition(oCLine3dPosition const& pos) const;
	float ComputeLengthFromPosition(oCLine3dPosition const& pos) const;
	oCVec3 ComputePositionAtLength(float length) const;
	oCVec3 LerpPositionOnLine(float t) const { return ComputePositionAtLength(t * m_fTotalLength); }
	// The unit direction at fraction t; (0, 0, 1) when there is none.
	oCVec3 LerpAtOnLine(float t) const;
	float ComputeLerpFromPointIndex(unsigned i) const;
	oCVec3 ComputeTangentLerp(oCLine3dPosition const& pos) const;

	// True when an end of the line stops the move.
	bool MoveLinear(oCLine3dPosition& pos, float distance) const;
	bool MoveForwardLinear(oCLine3dPosition& pos, float distance) const;
	bool MoveBackwardLinear(oCLine3dPosition& pos, float distance) const;

	// Searches return squared distances; ties keep the first candidate.
	float GetNearestControlPoint(oCVec3 const& p, unsigned& index) const;
	float GetNearestPoint(oCVec3 const& p, oCVec3& point) const;
	float GetNearestPoint(oCVec3 const& p, oCVec3& point, unsigned& segment, float& lerp) const;
	float GetNearestPoint(oCVec3 const& p, oCLine3dPosition& pos) const;
	// The segments projected on y = 0, p as it is: the point has y = 0 and the
	// squared distance includes p.y².
	float GetNearestPointX0Z(oCVec3 const& p, oCVec3& point, unsigned& segment, float& lerp) const;
	float GetNearestPointX0Z(oCVec3 const& p, oCLine3dPosition& pos) const;
	bool ComputeNearestPointToSegment(oCVec3 const& a, oCVec3 const& b, oCVec3& point, float* length = nullptr,
		oCVec3* pointOnSegment = nullptr, float* distance = nullptr) const;
	bool ComputeNearestPointToSegmentWithX0Z(oCVec3 const& a, oCVec3 const& b, oCVec3& point,
		float* length = nullptr) const;
	// The crossing nearest to a on the ground plane, written as (x, 0, z).
	bool IntersectSegmentX0Z(oCVec3 const& a, oCVec3 const& b, oCVec3& hit, float* distance = nullptr,
		unsigned* segment = nullptr) const;
	// Winding test on XZ; the outline is closed whether or not it repeats its
	// first point.
	bool IsPointInsideClosedPolygon(oCVec3 const& p) const;
	bool TryToComputeSegmentNormalXZ(unsigned i, oCVec3& normal) const;

	// samples points per segment (the joints appear twice); before and after
	// are the outer control points. One point gives that point, 0 samples none.
	void ComputeCatmullRomPoints(oCVec3 const& before, oCVec3 const& after, unsigned samples, oCTVector<oCVec3>& out,
		float* length = nullptr) const;

	// Save form: one unnamed field, the point vector; the length is recomputed
	// once it has gone through, in saving and loading alike. The serializer
	// supplies bool Field(oCTVector<oCVec3>&).
	template <class S>
	bool SerializeFields(S& serializer)
	{
		if (!serializer.Field(m_aPoints))
			return false;
		_RecomputeTotalLength();
		return true;
	}

protected:
	void _RecomputeTotalLength();

	oCTVector<oCVec3> m_aPoints;
	bool m_bVisible = true;
	bool m_bPickable = true;
	float m_fTotalLength = 0.f;

private:
	bool _NearestPointToSegmentWalk(oCVec3 const& a, oCVec3 const& b, bool bXZ, oCVec3& point,
		oCVec3* pointOnSegment, float* distance, oCLine3dPosition& pos) const;
};
