/*
 * Answers closed-form questions about spheres, boxes, cones, cylinders, planes, segments and arcs:
 * what encloses a shape, whether two shapes meet, how deep a point lies, and where or when a line
 * hits. No state is kept between calls; results depend on the arguments alone. Small static
 * helpers carry the shared steps, and larger queries chain simpler ones, as the box against cone
 * test does with two bounding spheres. Comparisons are mostly made on squared lengths, so square
 * roots are taken late, and near-zero divisors are usually filtered out before a division.
 */
#include "Math/Geometry/oIntersect.h"

#include "Kernel/Numbers/oMath.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Geometry/oArc.h"

#include <cmath>

// ---------------------------------------------------------------------------
// Bounding volumes

void oGeometry::ComputeConeBoundingSphere(oCVec3 const& apex, oCVec3 const& direction, float length,
	float halfAngle, oCVec3& centre, float& radius)
{
	// tan(π/2 - 2h) is cot(2h), so the product is (1 - tan²h) / 2 and s becomes length * (1 +
	// tan²h) / 2. With h = 30° and length 3, s = (1 - 1/3) * 3 = 2: the apex is 2 from the centre,
	// and so is the rim, at sqrt(1² + 3).
	float const s = (1.f - std::tan(c_fHalfPi - 2.f * halfAngle) * std::tan(halfAngle)) * length;
	centre = apex + direction * s;
	radius = s;
}

void oGeometry::ComputeConeBoundingAABox(oCVec3 const& apex, oCVec3 const& direction, float length,
	float halfAngle, oCVec3& min, oCVec3& max)
{
	oCVec3 const base = apex + direction * length;
	float const r = length * std::tan(halfAngle);
	for (int i = 0; i < 3; ++i)
	{
		// A disc of radius r reaches r * sqrt(1 - d²) along an axis where its unit normal has
		// component d: nothing along its own normal, the full r across it. oMax keeps rounding in
		// a nearly axis-aligned direction from handing sqrt a negative number.
		float const e = r * std::sqrt(oMax(0.f, 1.f - direction[i] * direction[i]));
		min[i] = oMin(apex[i], base[i] - e);
		max[i] = oMax(apex[i], base[i] + e);
	}
}

void oGeometry::ComputeCylinderBoundingAABox(oCMatrix4 const& matrix, float height0, float height1, float radius,
	oCVec3& min, oCVec3& max)
{
	oCVec3 const axis = matrix.GetUp();
	oCVec3 const t = matrix.GetTranslation();
	oCVec3 const e0 = t + axis * height0;
	oCVec3 const e1 = t + axis * height1;
	for (int i = 0; i < 3; ++i)
	{
		float const e = radius * std::sqrt(oMax(0.f, 1.f - axis[i] * axis[i]));
		// The two end discs have the same extent e, so only their centres are compared. Taking the
		// minimum and maximum of both lets height0 and height1 come in either order.
		min[i] = oMin(e0[i], e1[i]) - e;
		max[i] = oMax(e0[i], e1[i]) + e;
	}
}

void oGeometry::ComputeAABoxBoundingSphere(oCVec3 const& min, oCVec3 const& max, oCVec3& centre, float& radius)
{
	centre = (min + max) * 0.5f;
	radius = (max - min).GetNorm() * 0.5f;
}

// Needs at least one point, since points[0] seeds the search. The result refers into the caller's
// array and lives no longer than that array.
oCVec3 const& _oGeometry_FindFarestPoint(oCVec3 const& reference, oCVec3 const* points, unsigned count,
	float& squareDistance)
{
	unsigned uBest = 0;
	float fBest = reference.GetSquareDistance(points[0]);
	for (unsigned i = 1; i < count; ++i)
	{
		float const f = reference.GetSquareDistance(points[i]);
		if (f > fBest)
		{
			fBest = f;
			uBest = i;
		}
	}
	squareDistance = fBest;
	return points[uBest];
}

static float oGeometryXZSquareDistance(oCVec3 const& a, oCVec3 const& b)
{
	float const dx = a.m_fX - b.m_fX;
	float const dz = a.m_fZ - b.m_fZ;
	return dx * dx + dz * dz;
}

oCVec3 const& _oGeometry_FindFarestPointXZ(oCVec3 const& reference, oCVec3 const* points, unsigned count,
	float& squareDistance)
{
	unsigned uBest = 0;
	float fBest = oGeometryXZSquareDistance(reference, points[0]);
	for (unsigned i = 1; i < count; ++i)
	{
		float const f = oGeometryXZSquareDistance(reference, points[i]);
		if (f > fBest)
		{
			fBest = f;
			uBest = i;
		}
	}
	squareDistance = fBest;
	return points[uBest];
}

void oGeometry::ComputePointsBoundingSphere(oCVec3 const* points, unsigned count, oCVec3& centre, float& radius)
{
	// No point: no sphere (reading points[0] would run past the list).
	if (count == 0)
		return;
	if (count == 1)
	{
		centre = points[0];
		radius = 0.f;
		return;
	}
	float fSq;
	// Two passes find a widely separated pair: a is farthest from the first point, b farthest from
	// a. Their midpoint and half distance start the sphere. Skipping points[0] here needs count >=
	// 2, which the early returns guarantee.
	oCVec3 const a = _oGeometry_FindFarestPoint(points[0], points + 1, count - 1, fSq);
	oCVec3 const b = _oGeometry_FindFarestPoint(a, points, count, fSq);
	oCVec3 c = a * 0.5f + b * 0.5f;
	float r = (a - b).GetNorm() * 0.5f;
	for (;;)
	{
		oCVec3 const& p = _oGeometry_FindFarestPoint(c, points, count, fSq);
		// Points outside by less than the 1e-5 slack on the squared distance are accepted. The
		// negated form also ends the loop when the distance is NaN.
		if (!(fSq > r * r + 1e-5f))
			break;
		float const e = std::sqrt(fSq);
		// The smallest sphere holding both the old one and p has the mean of r and e as radius,
		// its centre moved towards p by half the gap. With r = 2 and e = 4 the shift is 1 and the
		// radius 3, so p and the far side of the old sphere both lie on the new surface. The shift
		// must be computed before r changes.
		c.SelfSetCloser(p, (e - r) * 0.5f);
		r = (r + e) * 0.5f;
	}
	centre = c;
	radius = r;
}

void oGeometry::ComputePointsBoundingCircleXZ(oCVec3 const* points, unsigned count, oCVec2& centre, float& radius)
{
	if (count == 0)
		return;
	if (count == 1)
	{
		centre = points[0].GetXZ();
		radius = 0.f;
		return;
	}
	float fSq;
	oCVec3 const a = _oGeometry_FindFarestPointXZ(points[0], points + 1, count - 1, fSq);
	oCVec3 const b = _oGeometry_FindFarestPointXZ(a, points, count, fSq);
	oCVec3 c(a.m_fX * 0.5f + b.m_fX * 0.5f, 0.f, a.m_fZ * 0.5f + b.m_fZ * 0.5f);
	float r = std::sqrt(oGeometryXZSquareDistance(a, b)) * 0.5f;
	for (;;)
	{
		oCVec3 const& p = _oGeometry_FindFarestPointXZ(c, points, count, fSq);
		if (!(fSq > r * r + 1e-5f))
			break;
		float const e = std::sqrt(fSq);
		// The centre is kept at y = 0 and p is flattened to match. With p's own height, part of
		// the shift would go into y and the XZ move would fall short.
		c.SelfSetCloser(oCVec3(p.m_fX, 0.f, p.m_fZ), (e - r) * 0.5f);
		r = (r + e) * 0.5f;
	}
	centre = c.GetXZ();
	radius = r;
}

void oGeometry::ComputePointsBoundingCylinder(oCVec3 const* points, unsigned count, oCVec3& centre, float& radius,
	float& height)
{
	if (count == 0)
		return;
	oCVec2 v2Circle;
	ComputePointsBoundingCircleXZ(points, count, v2Circle, radius);
	float fMin = points[0].m_fY, fMax = points[0].m_fY;
	for (unsigned i = 1; i < count; ++i)
	{
		fMin = oMin(fMin, points[i].m_fY);
		fMax = oMax(fMax, points[i].m_fY);
	}
	// The circle's second coordinate holds z, hence m_fY goes into the third component.
	centre = oCVec3(v2Circle.m_fX, (fMin + fMax) * 0.5f, v2Circle.m_fY);
	height = fMax - fMin;
}

// ---------------------------------------------------------------------------
// Overlap tests

bool oGeometry::AABoxIntersectsSphere(oCVec3 const& min, oCVec3 const& max, oCVec3 const& centre, float radius)
{
	float fSq = 0.f;
	for (int i = 0; i < 3; ++i)
	{
		// The clamp gives the box's nearest coordinate on this axis, or the centre's own when it
		// lies between the bounds. One axis gap above the radius already settles the answer;
		// otherwise the squared gaps add up to the squared distance.
		float const q = oClamp(centre[i], min[i], max[i]);
		float const d = q - centre[i];
		if (std::fabs(d) > radius)
			return false;
		fSq += d * d;
	}
	return radius * radius >= fSq;
}

bool oGeometry::AABoxIntersectsCone(oCVec3 const& min, oCVec3 const& max, oCVec3 const& apex,
	oCVec3 const& direction, float length, float halfAngle)
{
	oCVec3 c;
	float r;
	// Each of the two tests replaces one shape by a sphere around it. A real overlap passes both,
	// while a near miss may pass too, so true means "possibly overlapping". c and r are reused,
	// first for the cone's sphere and then for the box's.
	ComputeConeBoundingSphere(apex, direction, length, halfAngle, c, r);
	if (!AABoxIntersectsSphere(min, max, c, r))
		return false;
	ComputeAABoxBoundingSphere(min, max, c, r);
	return SphereIntersectsCone(c, r, apex, direction, length, halfAngle);
}

bool oGeometry::SphereIntersectsCone(oCVec3 const& centre, float radius, oCVec3 const& apex,
	oCVec3 const& direction, float length, float halfAngle)
{
	oCVec3 const v = centre - apex;
	float const h = v.Dot(direction);
	if (h < -radius || h > length + radius)
		return false;
	float const dist = v.GetNorm();
	if (dist <= 3e-6f)
		return true;
	// Here the centre lies more than 90° plus the half angle away from the axis direction, where
	// the nearest point of the cone is the apex itself.
	if (h < -std::sin(halfAngle) * dist)
		return radius >= dist;
	float const perpSq = (v - direction * h).GetSquareNorm();
	float const r = std::tan(halfAngle) * length;
	// Beyond the base but over its disc, the nearest point is straight below. The range check on h
	// has already shown that the gap is no larger than the radius.
	if (h >= length && r * r >= perpSq)
		return true;
	// phi is the angle between the centre and the cone's side, negative inside the cone. cos(phi)
	// * dist is the projection on the side; up to the slant length the side is nearest, at
	// sin(phi) * dist, which is negative inside and so passes.
	float const phi = oACos(oClamp(h / dist, -1.f, 1.f)) - halfAngle;
	if (length / std::cos(halfAngle) >= std::cos(phi) * dist)
		return radius >= std::sin(phi) * dist;
	// What remains is nearest to the rim. For an apex at the origin, axis +Y, length 10, half
	// angle 45° and centre (13, 14, 0), dh = 4 and dr = 3, so a radius of 5 just touches.
	float const dh = h - length;
	float const dr = std::sqrt(perpSq) - r;
	return radius * radius >= dh * dh + dr * dr;
}

bool oGeometry::AABoxIntersectsHalfSpace(oCVec3 const& min, oCVec3 const& max, oCVec3 const& normal,
	float distance)
{
	oCVec3 const c = (min + max) * 0.5f;
	oCVec3 h = c - min;
	// With the normal's signs on the half extents, c - h is the corner lying farthest against the
	// normal. If that corner is not below the plane, no other corner is.
	h.SelfCopySign(normal);
	return distance > normal.Dot(c - h);
}

bool oGeometry::AABoxIntersectsHalfSpace(oCVec3 const& min, oCVec3 const& max, oCVec3 const& a, oCVec3 const& b,
	oCVec3 const& c)
{
	oCVec3 const n = (a - b).Cross(a - c);
	// The normal is not normalised; its length is twice the triangle's area, so the limit depends
	// on size as well as shape. Right-angled legs of 0.3 give 0.09² = 0.0081 and are refused.
	// Swapping b and c flips the normal and selects the other side.
	if (n.GetSquareNorm() < 0.01f)
		return false;
	return AABoxIntersectsHalfSpace(min, max, n, n.Dot(a));
}

bool oGeometry::PointIsInNegativeHalfPlane(oCVec3 const& point, oCVec3 const& normal, float distance)
{
	return distance > normal.Dot(point);
}

bool oGeometry::ConeIntersectsHalfSpace(oCVec3 const& apex, oCVec3 const& direction, float length, float halfAngle,
	oCVec3 const& normal, float distance)
{
	float const k = normal.Dot(apex);
	if (distance >= k)
		return true;
	float const c = normal.Dot(direction);
	float const base = k + c * length;
	float const r = std::tan(halfAngle) * length;
	// A cheap rejection before the square root: the rim can drop at most r below the base centre.
	// The exact drop is r * sqrt(1 - c²), which needs both the normal and the direction to be unit
	// vectors. The apex and the rim are enough because the cone is the convex hull of the apex and
	// the base disc.
	if (base - r > distance)
		return false;
	return distance > base - r * std::sqrt(oMax(0.f, 1.f - c * c));
}

bool oGeometry::SegmentIntersectsAABox(oCVec3 const& a, oCVec3 const& b, oCVec3 const& min, oCVec3 const& max,
	float* fraction)
{
	float tEnter = 0.f, tExit = 1.f;
	for (int i = 0; i < 3; ++i)
	{
		float const ai = a[i], bi = b[i];
		float t0, t1;
		if (bi > ai)
		{
			if (ai > max[i] || min[i] > bi)
				return false;
			t0 = min[i] > ai ? (min[i] - ai) / (bi - ai) : 0.f;
			t1 = bi > max[i] ? (max[i] - ai) / (bi - ai) : 1.f;
		}
		else
		{
			// This branch also takes bi == ai. Once the check passes, the coordinate lies within
			// the slab, both conditions below are false, and no division by zero happens.
			if (bi > max[i] || min[i] > ai)
				return false;
			t0 = ai > max[i] ? (max[i] - ai) / (bi - ai) : 0.f;
			t1 = min[i] > bi ? (min[i] - ai) / (bi - ai) : 1.f;
		}
		// The segment is inside the box while it is inside all three slabs, so the latest entry
		// and the earliest exit count. Going from 0 to 10 through a slab from 2 to 4 gives 0.2 and
		// 0.4.
		tExit = oMin(tExit, t1);
		tEnter = oMax(tEnter, t0);
		if (tEnter > tExit)
			return false;
	}
	if (fraction)
		*fraction = tEnter;
	return true;
}

bool oGeometry::LineIntersectsSphere(oCVec3 const& origin, oCVec3 const& direction, oCVec3 const& centre,
	float radius)
{
	oCVec3 const o = origin - centre;
	float const A = direction.Dot(direction);
	float const B = 2.f * o.Dot(direction);
	float const C = o.Dot(o) - radius * radius;
	return B * B >= 4.f * A * C;
}

bool oGeometry::LineIntersectsSphere(oCVec3 const& origin, oCVec3 const& direction, oCVec3 const& centre,
	float radius, float& t0, float& t1)
{
	oCVec3 const o = origin - centre;
	float const A = direction.Dot(direction);
	float const B = 2.f * o.Dot(direction);
	float const C = o.Dot(o) - radius * radius;
	float const D = B * B - 4.f * A * C;
	if (D < 0.f)
		return false;
	float const s = std::sqrt(D);
	// The direction need not be a unit vector but must not be zero, as A divides. Origin (-5, 0,
	// 0), direction (1, 0, 0) and radius 2 around zero give B = -10, C = 21, D = 16, hence t0 = 3
	// and t1 = 7.
	t0 = -(B + s) / (2.f * A);
	t1 = -(B - s) / (2.f * A);
	return true;
}

bool oGeometry::SegmentIntersectsSphere(oCVec3 const& a, oCVec3 const& b, oCVec3 const& centre, float radius)
{
	oCVec3 const d = b - a;
	oCVec3 const o = a - centre;
	float const A = d.Dot(d);
	float const B = 2.f * o.Dot(d);
	float const C = o.Dot(o) - radius * radius;
	float const D = B * B - 4.f * A * C;
	float const e = 2.f * A + B;
	// Both ends are judged without a root or a division. D >= B² reduces to C <= 0, so a is within
	// the radius; e² >= D reduces to A + B + C >= 0, the same quadratic at t = 1, so b is not
	// inside.
	return D >= B * B && e * e >= D;
}

// ---------------------------------------------------------------------------
// Cones on the Y axis

bool oGeometry::PointIsInAACone(oCVec3 const& point, float halfAngle, float height)
{
	float const y = point.m_fY;
	if (!(y >= 0.f && y <= height))
		return false;
	float const rho = std::sqrt(point.m_fX * point.m_fX + point.m_fZ * point.m_fZ);
	return halfAngle >= std::atan2(rho, y);
}

bool oGeometry::PointIsInAACone(oCVec3 const& point, float halfAngle, float height, float margin)
{
	float const y = point.m_fY;
	if (!(y >= -margin && y <= height + margin))
		return false;
	float const rhoSq = point.m_fX * point.m_fX + point.m_fZ * point.m_fZ;
	if (halfAngle <= 1e-7f)
		return rhoSq <= margin * margin;
	// Moving the apex down by margin / sin(halfAngle) pushes the side out by exactly margin,
	// measured at right angles to it. At 30° a margin of 1 moves the apex by 2. The division is
	// why tiny angles are handled above as a thin cylinder of radius margin.
	return halfAngle >= std::atan2(std::sqrt(rhoSq), margin / std::sin(halfAngle) + y);
}

static float oGeometryConeSideDepth(oCVec3 const& point, float halfAngle, float& rho)
{
	float const y = point.m_fY;
	rho = std::sqrt(point.m_fX * point.m_fX + point.m_fZ * point.m_fZ);
	// Signed distance to the side line: the point's distance from the apex times the sine of the
	// angle left to the side. On the axis at y = 2 with 45° it is 1.41; outside the side it is
	// negative. rho is handed back for building the normal.
	return std::sin(halfAngle - std::atan2(rho, y)) * std::sqrt(y * y + rho * rho);
}

float oGeometry::ComputePointPenetrationInAACone(oCVec3 const& point, float halfAngle, float height)
{
	float const y = point.m_fY;
	// Below the apex plane or above the cap only the height gap is returned, whatever the sideways
	// offset.
	if (y <= 0.f)
		return y;
	float const top = height - y;
	if (top <= 0.f)
		return top;
	float rho;
	return oMin(top, oGeometryConeSideDepth(point, halfAngle, rho));
}

float oGeometry::ComputePointPenetrationAndNormalInAACone(oCVec3 const& point, float halfAngle, float height,
	oCVec3& normal)
{
	float const y = point.m_fY;
	if (y <= 0.f)
	{
		normal = oCVec3(0.f, -1.f, 0.f);
		return y;
	}
	float const top = height - y;
	if (top <= 0.f)
	{
		normal = oCVec3(0.f, 1.f, 0.f);
		return top;
	}
	float rho;
	float const side = oGeometryConeSideDepth(point, halfAngle, rho);
	// The normal has to belong to the face whose depth is returned; on a tie the cap wins.
	if (top <= side)
	{
		normal = oCVec3(0.f, 1.f, 0.f);
		return top;
	}
	// The outward normal of the lateral surface: away from the axis and
	// tilted back towards the apex by the half angle.
	float const c = std::cos(halfAngle);
	// On the axis every sideways direction is equally near and dividing by rho would fail, so +X
	// is chosen. Both forms have unit length.
	if (rho > 1e-7f)
		normal = oCVec3(c * point.m_fX / rho, -std::sin(halfAngle), c * point.m_fZ / rho);
	else
		normal = oCVec3(c, -std::sin(halfAngle), 0.f);
	return side;
}

// ---------------------------------------------------------------------------
// Points and boxes

float oGeometry::ComputePointPenetrationInAAbox(oCVec3 const& point, oCVec3 const& min, oCVec3 const& max)
{
	float f = point.m_fX - min.m_fX;
	for (int i = 0; i < 3; ++i)
	{
		f = oMin(f, point[i] - min[i]);
		f = oMin(f, max[i] - point[i]);
	}
	// Outside, this is the worst single face distance, not the distance to the box: a point past a
	// corner by 3 and 4 gives -4, where ComputePointDistanceToAAbox gives 5.
	return f;
}

float oGeometry::ComputePointSquareDistanceToAAbox(oCVec3 const& point, oCVec3 const& min, oCVec3 const& max)
{
	float fSq = 0.f;
	for (int i = 0; i < 3; ++i)
	{
		float const d = oClamp(point[i], min[i], max[i]) - point[i];
		fSq += d * d;
	}
	return fSq;
}

float oGeometry::ComputePointDistanceToAAbox(oCVec3 const& point, oCVec3 const& min, oCVec3 const& max)
{
	return std::sqrt(ComputePointSquareDistanceToAAbox(point, min, max));
}

bool oGeometry::Compute3PlanesIntersection(oCVec3 const& n1, float d1, oCVec3 const& n2, float d2,
	oCVec3 const& n3, float d3, oCVec3& point)
{
	oCVec3 const c23 = n2.Cross(n3);
	float const det = n1.Dot(c23);
	if (std::fabs(det) <= 1e-7f)
		return false;
	// Cramer's rule with cross products; det vanishes when two planes are parallel or all three
	// share a direction. For the planes x = 1, y = 2 and z = 3, det is 1 and the sum is (1, 2, 3).
	point = (c23 * d1 + n3.Cross(n1) * d2 + n1.Cross(n2) * d3) / det;
	return true;
}

static float oGeometryDet3(oCVec3 const& a, oCVec3 const& b, oCVec3 const& c)
{
	oCMatrix4 m;
	m.SetRow(0, a);
	m.SetRow(1, b);
	m.SetRow(2, c);
	return m.GetDeterminent3x3();
}

bool oGeometry::ComputeNearestPointsAndDistanceBetweenSegments(oCVec3 const& a0, oCVec3 const& a1,
	oCVec3 const& b0, oCVec3 const& b1,
	float& distance, oCVec3& pointA, oCVec3& pointB)
{
	oCVec3 const da = a1 - a0;
	oCVec3 const db = b1 - b0;
	float const laSq = da.GetSquareNorm();
	float const lbSq = db.GetSquareNorm();
	if (laSq <= 3e-6f || lbSq <= 3e-6f)
		return false;
	float const la = std::sqrt(laSq);
	float const lb = std::sqrt(lbSq);
	oCVec3 const ua = da / la;
	oCVec3 const ub = db / lb;
	oCVec3 const n = ua.Cross(ub);
	float const nSq = n.GetSquareNorm();
	// For unit directions nSq is the squared sine of the angle between them. Nearly parallel
	// segments are handled by projecting b's ends on a's axis, since the general solution divides
	// by nSq.
	if (nSq < 3e-6f)
	{
		float const x = ua.Dot(b0 - a0);
		float const y = ua.Dot(b1 - a0);
		oCVec3 const& nearB = std::fabs(y) <= std::fabs(x) ? b1 : b0;
		if (x <= 0.f && y <= 0.f)
		{
			pointA = a0;
			pointB = nearB;
			distance = (pointA - pointB).GetNorm();
			return true;
		}
		if (x >= la && y >= la)
		{
			pointA = a1;
			pointB = nearB;
			distance = (pointA - pointB).GetNorm();
			return true;
		}
		pointA = oCVec3::Null;
		pointB = oCVec3::Null;
		distance = (a0 + ua * x - b0).GetNorm();
		return false;
	}
	oCVec3 const w = b0 - a0;
	// s and t are lengths along the unit directions, so they are compared with la and lb, not with
	// 1.
	float const s = oGeometryDet3(w, ub, n) / nSq;
	float const t = oGeometryDet3(w, ua, n) / nSq;
	bool const bSOut = s < 0.f || s > la;
	bool const bTOut = t < 0.f || t > lb;
	oCVec3 pa = s < 0.f ? a0 : (s > la ? a1 : a0 + ua * s);
	oCVec3 pb = t < 0.f ? b0 : (t > lb ? b1 : b0 + ub * t);
	// An end clamped on one segment moves the nearest point on the other, so that one is projected
	// again. With a from (0, 0, 0) to (10, 0, 0) and b from (12, -5, 0) to (12, 5, 0), s = 12 is
	// cut to 10, b's point becomes (12, 0, 0) and the distance 2. When both are out, pa is derived
	// from the updated pb, so the order matters.
	if (bSOut)
		pb = b0 + ub * oClamp(ub.Dot(pa - b0), 0.f, lb);
	if (bTOut)
		pa = a0 + ua * oClamp(ua.Dot(pb - a0), 0.f, la);
	pointA = pa;
	pointB = pb;
	distance = (pa - pb).GetNorm();
	return true;
}

// ---------------------------------------------------------------------------
// oIntersect

static bool oIntersectLineWithPlane(oCVec3 const& a, oCVec3 const& b, oCVec3 const& normal, float distance,
	float& t)
{
	float const da = normal.Dot(a);
	float const db = normal.Dot(b);
	// Ends at nearly the same height over the plane mean a parallel or very short line, for which
	// t would blow up.
	if (std::fabs(db - da) < 1e-6f)
		return false;
	t = (distance - da) / (db - da);
	return true;
}

bool oIntersect::LineCircle(oCVec3 const& a, oCVec3 const& b, oCVec3 const& centre, oCVec3 const& normal,
	float radius, float width, float& t)
{
	oCVec3 const n = normal.GetNormalized();
	if (!oIntersectLineWithPlane(a, b, n, n.Dot(centre), t))
		return false;
	oCVec3 const p = b * t + a * (1.f - t);
	float const dSq = (p - centre).GetSquareNorm();
	float const lo = radius - width, hi = radius + width;
	return lo * lo <= dSq && dSq <= hi * hi;
}

bool oIntersect::LineArc(oCVec3 const& a, oCVec3 const& b, oCOArc3 const& arc, float width, float& t)
{
	oCVec3 const n = arc.m_v3CosAxis.Cross(arc.m_v3SinAxis).GetNormalized();
	if (!oIntersectLineWithPlane(a, b, n, n.Dot(arc.m_v3Center), t))
		return false;
	oCVec3 const d = b * t + a * (1.f - t) - arc.m_v3Center;
	float const dSq = d.GetSquareNorm();
	float const lo = arc.m_fRadius - width, hi = arc.m_fRadius + width;
	if (!(lo * lo <= dSq && dSq <= hi * hi))
		return false;
	// atan2 yields an angle from -π to π measured from the cosine axis, and it is compared as it
	// stands, so the arc's start and end angles must use that same range, start first.
	float const angle = std::atan2(d.Dot(arc.m_v3SinAxis), d.Dot(arc.m_v3CosAxis));
	return arc.m_fStartAngle <= angle && angle <= arc.m_fEndAngle;
}

bool oIntersect::LineSphere(oCVec3 const& a, oCVec3 const& b, oCVec3 const& centre, float radius, oCVec3* hit1,
	oCVec3* hit2)
{
	oCVec3 const d = b - a;
	oCVec3 const o = a - centre;
	float const A = d.GetSquareNorm();
	float const B = 2.f * o.Dot(d);
	float const C = o.GetSquareNorm() - radius * radius;
	float const D = B * B - 4.f * A * C;
	// The length check guards the later divisions by 2A. A line that misses the sphere ends here
	// whichever outputs were requested.
	if (A < 3e-6f || D < 0.f)
		return false;
	if (!hit1)
	{
		float const e = 2.f * A + B;
		return B * B <= D && D <= e * e;
	}
	if (!hit2)
	{
		// The point of the segment nearest the centre. Beyond either end the
		// nearest point is that end, which touches the sphere only when it
		// lies within it: report a hit only with a written hit point.
		float const u = -B / (2.f * A);
		if (u >= 0.f && u < 1.f)
		{
			*hit1 = a + d * u;
			return true;
		}
		oCVec3 const p = u < 0.f ? a : b;
		if ((p - centre).GetSquareNorm() > radius * radius)
			return false;
		*hit1 = p;
		return true;
	}
	float const s = std::sqrt(D);
	float const t1 = (s - B) / (2.f * A);
	// The exit must lie on the segment, with b itself excluded; the entry is not checked. With a
	// at 0, b at 10, and a sphere of radius 2 around 1, t1 = 0.3 and t2 = -0.1, so hit1 is at 3
	// and hit2 at -1.
	if (!(t1 >= 0.f && t1 < 1.f))
		return false;
	float const t2 = (-B - s) / (2.f * A);
	*hit1 = a + d * t1;
	*hit2 = a + d * t2;
	return true;
}

bool oIntersect::LineLine(oCVec2 const& a, oCVec2 const& b, oCVec2 const& c, oCVec2 const& d, oCVec2& point)
{
	oCVec2 const d1 = b - a;
	oCVec2 const d2 = d - c;
	float const den = d1.Cross(d2);
	// Parallel segments are refused, including collinear ones that overlap.
	if (den > -1e-6f && den < 1e-6f)
		return false;
	oCVec2 const ca = c - a;
	// u runs along c-d and s along a-b. For (0, 0)-(4, 0) and (1, -1)-(1, 1), den = 8, u = 0.5 and
	// s = 0.25, giving the point (1, 0).
	float const u = ca.Cross(d1) / den;
	float const s = ca.Cross(d2) / den;
	if (!(u > -1e-6f && u < 1.000001f && s > -1e-6f && s < 1.000001f))
		return false;
	point = c + d2 * u;
	return true;
}

float oIntersect::ComputeTimeOfImpact(oCVec2 const& a, oCVec2 const& da, oCVec2 const& c, oCVec2 const& dc,
	float margin)
{
	float const u = da.Cross(c - a) / (da.m_fY * dc.m_fX - da.m_fX * dc.m_fY);
	// Parallel motion makes the divisor zero and u infinite or NaN; the negated range test sends
	// both to 1.
	if (!(u > -margin && u < 1.f + margin))
		return 1.f;
	// Divides by da's x component unless it is nearly zero, then by y, so vertical movement works
	// too.
	float const s = std::fabs(da.m_fX) > 1e-7f ? (dc.m_fX * u + c.m_fX - a.m_fX) / da.m_fX
											   : (dc.m_fY * u + c.m_fY - a.m_fY) / da.m_fY;
	return s > -margin && s < 1.f + margin ? s : 1.f;
}

bool oGeometryXZ::SweepCircleCircle(oCVec3 const& p1, float r1, oCVec3 const& velocity, oCVec3 const& p2, float r2,
	float& t0, float& t1)
{
	float const vSq = velocity.GetSquareNorm();
	if (vSq < 1e-4f)
		return false;
	oCVec3 const d = p2 - p1;
	float const r = r1 + r2;
	float const vd = velocity.Dot(d);
	// Solves |velocity * t - d| = r with the factor 2 cancelled. With d = (10, 0, 0), r = 2 and
	// velocity (4, 0, 0), D = 1600 - 16 * 96 = 64, so contact lasts from t0 = 2 to t1 = 3.
	float const D = vd * vd - vSq * (d.GetSquareNorm() - r * r);
	if (D < 0.f)
		return false;
	float const s = std::sqrt(D);
	t0 = (vd - s) / vSq;
	t1 = (vd + s) / vSq;
	return true;
}
