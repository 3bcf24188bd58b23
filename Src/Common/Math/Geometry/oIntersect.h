#pragma once
// Stateless geometric queries shared by the bounding volumes, the cullers,
// line of sight, steering, polylines and gameplay code.
//
// Boxes are a minimum and a maximum corner; cones are an apex, a unit
// direction, a length along it and a half angle in radians; planes are a normal
// and a distance with normal·p = distance, the negative half-space being
// normal·p < distance. Output arguments are written only where a function says
// so: on a false result they are left as they were.

#include "Math/Vectors/oVec.h"

class oCMatrix4;
class oCOArc3;

namespace oGeometry
{
	// Bounding volumes ----------------------------------------------------------

	// The sphere through the apex and the rim of the base (radius length / (2 cos²)).
	void ComputeConeBoundingSphere(oCVec3 const& apex, oCVec3 const& direction, float length, float halfAngle,
		oCVec3& centre, float& radius);
	// The exact axis-aligned bounds of the cone.
	void ComputeConeBoundingAABox(oCVec3 const& apex, oCVec3 const& direction, float length, float halfAngle,
		oCVec3& min, oCVec3& max);
	// A cylinder around the matrix's Y axis (unit length) between two heights.
	void ComputeCylinderBoundingAABox(oCMatrix4 const& matrix, float height0, float height1, float radius, oCVec3& min,
		oCVec3& max);
	void ComputeAABoxBoundingSphere(oCVec3 const& min, oCVec3 const& max, oCVec3& centre, float& radius);
	// Ritter's sphere. Nothing is written for zero points.
	void ComputePointsBoundingSphere(oCVec3 const* points, unsigned count, oCVec3& centre, float& radius);
	// The same on the ground plane; the centre is (x, z). Nothing written for zero points.
	void ComputePointsBoundingCircleXZ(oCVec3 const* points, unsigned count, oCVec2& centre, float& radius);
	// The XZ circle, the centre at mid height, the height the y range. Nothing
	// written for zero points.
	void ComputePointsBoundingCylinder(oCVec3 const* points, unsigned count, oCVec3& centre, float& radius,
		float& height);

	// Overlap tests ------------------------------------------------------------

	bool AABoxIntersectsSphere(oCVec3 const& min, oCVec3 const& max, oCVec3 const& centre, float radius);
	bool AABoxIntersectsCone(oCVec3 const& min, oCVec3 const& max, oCVec3 const& apex, oCVec3 const& direction,
		float length, float halfAngle);
	bool SphereIntersectsCone(oCVec3 const& centre, float radius, oCVec3 const& apex, oCVec3 const& direction,
		float length, float halfAngle);
	// Part of the box lies strictly in the negative half-space.
	bool AABoxIntersectsHalfSpace(oCVec3 const& min, oCVec3 const& max, oCVec3 const& normal, float distance);
	// The plane through three points (normal (a − b) × (a − c)); false for nearly
	// collinear points.
	bool AABoxIntersectsHalfSpace(oCVec3 const& min, oCVec3 const& max, oCVec3 const& a, oCVec3 const& b,
		oCVec3 const& c);
	bool PointIsInNegativeHalfPlane(oCVec3 const& point, oCVec3 const& normal, float distance);
	// Some point of the cone lies on the negative side of the plane (or on it).
	bool ConeIntersectsHalfSpace(oCVec3 const& apex, oCVec3 const& direction, float length, float halfAngle,
		oCVec3 const& normal, float distance);
	// Slab test; the fraction is the entry point along a to b (0 when a is inside).
	// Touching counts as a hit.
	bool SegmentIntersectsAABox(oCVec3 const& a, oCVec3 const& b, oCVec3 const& min, oCVec3 const& max,
		float* fraction = nullptr);
	inline bool SegmentIntersectsAABox(oCVec3 const& a, oCVec3 const& b, oCVec3 const& min, oCVec3 const& max,
		float& fraction)
	{
		return SegmentIntersectsAABox(a, b, min, max, &fraction);
	}
	// The infinite line origin + t·direction meets the sphere (tangency included).
	bool LineIntersectsSphere(oCVec3 const& origin, oCVec3 const& direction, oCVec3 const& centre, float radius);
	// The same with the two parameters along the direction (t0 <= t1).
	bool LineIntersectsSphere(oCVec3 const& origin, oCVec3 const& direction, oCVec3 const& centre, float radius,
		float& t0, float& t1);
	// a lies inside or on the sphere and b on or outside it.
	bool SegmentIntersectsSphere(oCVec3 const& a, oCVec3 const& b, oCVec3 const& centre, float radius);

	// Cones on the Y axis: apex at the origin, opening towards +Y ---------------

	bool PointIsInAACone(oCVec3 const& point, float halfAngle, float height);
	bool PointIsInAACone(oCVec3 const& point, float halfAngle, float height, float margin);
	// Positive inside, negative outside.
	float ComputePointPenetrationInAACone(oCVec3 const& point, float halfAngle, float height);
	float ComputePointPenetrationAndNormalInAACone(oCVec3 const& point, float halfAngle, float height, oCVec3& normal);

	// Points and boxes -----------------------------------------------------------

	// Positive inside, negative outside.
	float ComputePointPenetrationInAAbox(oCVec3 const& point, oCVec3 const& min, oCVec3 const& max);
	float ComputePointSquareDistanceToAAbox(oCVec3 const& point, oCVec3 const& min, oCVec3 const& max);
	float ComputePointDistanceToAAbox(oCVec3 const& point, oCVec3 const& min, oCVec3 const& max);

	// The common point of three planes; false when there is no single one.
	bool Compute3PlanesIntersection(oCVec3 const& n1, float d1, oCVec3 const& n2, float d2, oCVec3 const& n3, float d3,
		oCVec3& point);

	// The closest points of two segments and their distance. False (nothing
	// written) for a segment of nearly zero length; false with both points at the
	// origin and the line distance written for parallel segments that overlap
	// along their axis.
	bool ComputeNearestPointsAndDistanceBetweenSegments(oCVec3 const& a0, oCVec3 const& a1, oCVec3 const& b0,
		oCVec3 const& b1, float& distance, oCVec3& pointA,
		oCVec3& pointB);
} // namespace oGeometry

// The point of the list farthest from the reference (the first on a tie, the
// first point below two points) and its squared distance, in 3D or on XZ.
oCVec3 const& _oGeometry_FindFarestPoint(oCVec3 const& reference, oCVec3 const* points, unsigned count,
	float& squareDistance);
oCVec3 const& _oGeometry_FindFarestPointXZ(oCVec3 const& reference, oCVec3 const* points, unsigned count,
	float& squareDistance);

namespace oIntersect
{
	// Lines are given by two points; the fraction t runs along a to b and is not
	// limited to [0, 1] unless said.

	// A ring of the radius ± width around the centre in the plane of the normal.
	bool LineCircle(oCVec3 const& a, oCVec3 const& b, oCVec3 const& centre, oCVec3 const& normal, float radius,
		float width, float& t);
	// The same ring limited to the arc's angles.
	bool LineArc(oCVec3 const& a, oCVec3 const& b, oCOArc3 const& arc, float width, float& t);
	// Without outputs: a inside or on the sphere and b on or outside it. With hit1
	// only: the segment's point nearest the centre (clamped to the segment), true
	// when that point lies within the sphere, so a hit is always written. With both: the exit point in hit1
	// and the entry point in hit2 (the entry may lie before a); false unless the
	// exit lies on the segment.
	bool LineSphere(oCVec3 const& a, oCVec3 const& b, oCVec3 const& centre, float radius, oCVec3* hit1 = nullptr,
		oCVec3* hit2 = nullptr);
	// 2D segments a-b and c-d; point on success. The tolerances include the ends.
	bool LineLine(oCVec2 const& a, oCVec2 const& b, oCVec2 const& c, oCVec2 const& d, oCVec2& point);
	// The fraction along a → a + da at which it crosses c → c + dc, or 1.
	float ComputeTimeOfImpact(oCVec2 const& a, oCVec2 const& da, oCVec2 const& c, oCVec2 const& dc, float margin);
	// Not a working test: always false. oGeometry::AABoxIntersectsCone is.
	inline bool AABox_Cone(oCVec3 const&, oCVec3 const&, oCVec3 const&, oCVec3 const&, float, float) { return false; }
} // namespace oIntersect

namespace oGeometryXZ
{
	// The times at which the moving circle touches the other one (t0 <= t1, either
	// may be negative); false for a velocity of squared length below 1e-4 or no
	// contact. All three components take part.
	bool SweepCircleCircle(oCVec3 const& p1, float r1, oCVec3 const& velocity, oCVec3 const& p2, float r2, float& t0,
		float& t1);
} // namespace oGeometryXZ
