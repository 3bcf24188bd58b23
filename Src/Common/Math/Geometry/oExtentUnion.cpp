/*
 * Measures, resizes, tests, samples, bounds and draws one volume whose shape, a box, sphere,
 * cylinder, cone or capsule, is chosen at run time by m_iKind. The shape is centred on its local
 * origin with Y as its axis, and the cone has its apex at the bottom. Methods that go through
 * oExtentKind treat an unknown kind as the box, while those that switch on the raw number give it
 * no result. The oCOExtentUnion methods add a matrix: they bring a world point into local space or
 * carry a local result out to the world. Nothing is cached, so a size change shows in the next
 * query.
 */
#include "Math/Geometry/oExtentUnion.h"

#include "Kernel/Numbers/oMath.h"
#include "Kernel/Numbers/oRandom.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"
#include "Math/Geometry/oIntersect.h"
#include "Math/Geometry/oSolidShapes.h"

#include <cmath>
#include <initializer_list>

// kind indexes the table directly, so it must lie in 0 to 4, and the labels must stay in the
// numeric order of the kinds.
char const* oSExtent::GetLabel(int32_t kind)
{
	static char const* const s_apLabels[5] = {"Box", "Sphere", "Cylinder", "Cone", "Capsule"};
	return s_apLabels[kind];
}

// Kinds outside 1 to 4 behave as the box.
static int32_t oExtentKind(int32_t kind) { return kind >= 1 && kind <= 4 ? kind : 0; }

// The clamp matters where sizes are squared: a radius of 1 with margin −3 would give −2, which
// squares to 4 and would act as a radius of 2.
static float oExtentGrown(float size, float margin) { return oMax(0.f, size + margin); }

// The factor component farthest from 1 (the first on a tie).
static float oExtentFarthestFromOne(oCVec3 const& f)
{
	float fBest = f.m_fX;
	for (int i = 1; i < 3; ++i)
		if (std::fabs(f[i] - 1.f) > std::fabs(fBest - 1.f))
			fBest = f[i];
	return fBest;
}

// x when it lies farther from 1 than z, else z.
static float oExtentRadialFactor(oCVec3 const& f)
{
	return std::fabs(f.m_fX - 1.f) > std::fabs(f.m_fZ - 1.f) ? f.m_fX : f.m_fZ;
}

float oCExtentUnion::GetHalfHeight() const
{
	switch (oExtentKind(m_iKind))
	{
	case oSExtent::Sphere: return m_fSphereRadius;
	case oSExtent::Cylinder: return m_fCylinderHalfHeight;
	case oSExtent::Cone: return m_fConeHalfHeight;
	// Leaves out the rounded ends, which ComputeBounding adds as one more radius.
	case oSExtent::Capsule: return m_fCapsuleHeight * 0.5f;
	default: return m_v3BoxExtent.m_fY;
	}
}

void oCExtentUnion::Inflate(float margin)
{
	switch (oExtentKind(m_iKind))
	{
	case oSExtent::Sphere: m_fSphereRadius = oExtentGrown(m_fSphereRadius, margin); break;
	case oSExtent::Cylinder:
		m_fCylinderHalfHeight = oExtentGrown(m_fCylinderHalfHeight, margin);
		m_fCylinderRadius = oExtentGrown(m_fCylinderRadius, margin);
		break;
	case oSExtent::Cone: break;
	case oSExtent::Capsule:
		m_fCapsuleHeight = oExtentGrown(m_fCapsuleHeight, 2.f * margin);
		m_fCapsuleRadius = oExtentGrown(m_fCapsuleRadius, margin);
		break;
	default:
		// These are half sizes, so each face moves by the margin: a half size of 2 grown by 0.5
		// widens the box from 4 to 5.
		for (int i = 0; i < 3; ++i)
			m_v3BoxExtent[i] = oExtentGrown(m_v3BoxExtent[i], margin);
		break;
	}
}

void oCExtentUnion::Scale(oCVec3 const& factor)
{
	switch (oExtentKind(m_iKind))
	{
	// A sphere can take only one factor; (1, 0.5, 1.2) scales the radius by 0.5.
	case oSExtent::Sphere: m_fSphereRadius *= oExtentFarthestFromOne(factor); break;
	case oSExtent::Cylinder:
		m_fCylinderHalfHeight *= factor.m_fY;
		m_fCylinderRadius *= oExtentRadialFactor(factor);
		break;
	case oSExtent::Capsule:
		m_fCapsuleHeight *= factor.m_fY;
		m_fCapsuleRadius *= oExtentRadialFactor(factor);
		break;
	case oSExtent::Cone:
	{
		// The base radius has to be taken from the old height and angle before the height changes,
		// as the new angle is rebuilt from it. Half height 1 at 45 degrees gives h = 2 and r = 2;
		// a factor of (1, 2, 1) makes the half height 2 and the angle atan2(2, 4), about 26.6
		// degrees, with the base radius still 2.
		float const h = 2.f * m_fConeHalfHeight;
		float const r = h * std::tan(m_fConeHalfAngle);
		m_fConeHalfHeight *= factor.m_fY;
		m_fConeHalfAngle = std::atan2(r * oExtentRadialFactor(factor), 2.f * m_fConeHalfHeight);
		break;
	}
	default: m_v3BoxExtent = m_v3BoxExtent.Mul(factor); break;
	}
}

bool oCExtentUnion::IsValid() const
{
	// Uses the raw kind, so an unknown number is invalid here although it acts as the box
	// elsewhere. Only finiteness is tested, so negative sizes pass.
	switch (m_iKind)
	{
	case oSExtent::Box: return std::isfinite(m_v3BoxExtent.m_fX) && std::isfinite(m_v3BoxExtent.m_fY) && std::isfinite(m_v3BoxExtent.m_fZ);
	case oSExtent::Sphere: return std::isfinite(m_fSphereRadius);
	case oSExtent::Cylinder: return std::isfinite(m_fCylinderRadius) && std::isfinite(m_fCylinderHalfHeight);
	case oSExtent::Cone: return std::isfinite(m_fConeHalfAngle) && std::isfinite(m_fConeHalfHeight);
	case oSExtent::Capsule: return std::isfinite(m_fCapsuleRadius) && std::isfinite(m_fCapsuleHeight);
	default: return false;
	}
}

void oCExtentUnion::MakeSizesNonNegative()
{
	switch (oExtentKind(m_iKind))
	{
	case oSExtent::Sphere: m_fSphereRadius = std::fabs(m_fSphereRadius); break;
	case oSExtent::Cylinder:
		m_fCylinderRadius = std::fabs(m_fCylinderRadius);
		m_fCylinderHalfHeight = std::fabs(m_fCylinderHalfHeight);
		break;
	case oSExtent::Cone:
		m_fConeHalfAngle = std::fabs(m_fConeHalfAngle);
		m_fConeHalfHeight = std::fabs(m_fConeHalfHeight);
		break;
	case oSExtent::Capsule: break;
	default:
		for (int i = 0; i < 3; ++i)
			m_v3BoxExtent[i] = std::fabs(m_v3BoxExtent[i]);
		break;
	}
}

// ---------------------------------------------------------------------------
// Local queries

bool oCExtentUnion::_ContainsPointOfKind(oCVec3 const& p) const
{
	switch (oExtentKind(m_iKind))
	{
	case oSExtent::Sphere: return p.GetSquareNorm() <= m_fSphereRadius * m_fSphereRadius;
	case oSExtent::Cylinder:
		return std::fabs(p.m_fY) <= m_fCylinderHalfHeight &&
			   p.m_fX * p.m_fX + p.m_fZ * p.m_fZ <= m_fCylinderRadius * m_fCylinderRadius;
	case oSExtent::Cone:
		// The cone test measures from the apex, which lies half a height below the local origin,
		// hence the shift in y.
		return oGeometry::PointIsInAACone(oCVec3(p.m_fX, p.m_fY + m_fConeHalfHeight, p.m_fZ), m_fConeHalfAngle,
			2.f * m_fConeHalfHeight);
	case oSExtent::Capsule: return false;
	default:
		return std::fabs(p.m_fX) < m_v3BoxExtent.m_fX && std::fabs(p.m_fY) < m_v3BoxExtent.m_fY &&
			   std::fabs(p.m_fZ) < m_v3BoxExtent.m_fZ;
	}
}

bool oCExtentUnion::ContainsPoint(oCVec3 const& p, float margin) const
{
	switch (oExtentKind(m_iKind))
	{
	case oSExtent::Sphere:
	{
		float const r = oExtentGrown(m_fSphereRadius, margin);
		return p.GetSquareNorm() <= r * r;
	}
	case oSExtent::Cylinder:
	{
		// The height needs no clamp: a negative sum fails for every y. The radius below does,
		// because it is squared. The negated form also turns away a NaN.
		if (!(std::fabs(p.m_fY) <= m_fCylinderHalfHeight + margin))
			return false;
		float const r = oExtentGrown(m_fCylinderRadius, margin);
		return p.m_fX * p.m_fX + p.m_fZ * p.m_fZ <= r * r;
	}
	case oSExtent::Cone:
		return oGeometry::PointIsInAACone(oCVec3(p.m_fX, p.m_fY + m_fConeHalfHeight, p.m_fZ), m_fConeHalfAngle,
			2.f * m_fConeHalfHeight, margin);
	case oSExtent::Capsule: return false;
	default:
		return std::fabs(p.m_fX) < m_v3BoxExtent.m_fX + margin && std::fabs(p.m_fY) < m_v3BoxExtent.m_fY + margin &&
			   std::fabs(p.m_fZ) < m_v3BoxExtent.m_fZ + margin;
	}
}

bool oCExtentUnion::ContainsPoint(oCVec3 const& point, oCMatrix4 const& matrix) const
{
	// Uses the orthonormal inverse, so the matrix is expected to carry no scale.
	return ContainsPoint(matrix.OrthoNormInvTransformPoint(point));
}

static void oExtentClampSphere(oCVec3& out, oCVec3 const& p, float r)
{
	// Catches zero and negative radii first, since a negative r would mirror the point through the
	// centre. Otherwise a point outside is pulled straight in: (0, 6, 8) with r = 5 has norm 10
	// and becomes (0, 3, 4).
	if (r <= 1e-7f)
		out = oCVec3::Null;
	else if (p.GetSquareNorm() > r * r)
		out = p * (r / p.GetNorm());
	else
		out = p;
}

static void oExtentClampCylinder(oCVec3& out, oCVec3 const& p, float r, float hh)
{
	float const y = oClamp(p.m_fY, -hh, hh);
	float const dSq = p.m_fX * p.m_fX + p.m_fZ * p.m_fZ;
	if (r <= 1e-7f)
		out = oCVec3(0.f, y, 0.f);
	else if (dSq > r * r)
	{
		// dSq exceeds r² here, so the root is above zero. Height and radius are clamped
		// independently: (3, 9, 4) with r = 2.5 and hh = 1 gives k = 0.5 and (1.5, 1, 2).
		float const k = r / std::sqrt(dSq);
		out = oCVec3(p.m_fX * k, y, p.m_fZ * k);
	}
	else
		out = oCVec3(p.m_fX, y, p.m_fZ);
}

static void oExtentClampBox(oCVec3& out, oCVec3 const& p, oCVec3 const& e)
{
	out = oCVec3(oClamp(p.m_fX, -e.m_fX, e.m_fX), oClamp(p.m_fY, -e.m_fY, e.m_fY), oClamp(p.m_fZ, -e.m_fZ, e.m_fZ));
}

// Writes out only for the box, sphere and cylinder, where an inside point comes back unchanged.
// For other kinds out keeps its old value, so the caller must give it one first.
void oCExtentUnion::ClampPoint(oCVec3& out, oCVec3 const& point) const
{
	switch (m_iKind)
	{
	case oSExtent::Box: oExtentClampBox(out, point, m_v3BoxExtent); break;
	case oSExtent::Sphere: oExtentClampSphere(out, point, m_fSphereRadius); break;
	case oSExtent::Cylinder: oExtentClampCylinder(out, point, m_fCylinderRadius, m_fCylinderHalfHeight); break;
	default: break;
	}
}

void oCExtentUnion::ClampPoint(oCVec3& out, oCVec3 const& point, float margin) const
{
	switch (m_iKind)
	{
	case oSExtent::Box:
		oExtentClampBox(out, point,
			oCVec3(oExtentGrown(m_v3BoxExtent.m_fX, margin), oExtentGrown(m_v3BoxExtent.m_fY, margin),
				oExtentGrown(m_v3BoxExtent.m_fZ, margin)));
		break;
	case oSExtent::Sphere: oExtentClampSphere(out, point, oExtentGrown(m_fSphereRadius, margin)); break;
	case oSExtent::Cylinder:
		oExtentClampCylinder(out, point, oExtentGrown(m_fCylinderRadius, margin),
			oExtentGrown(m_fCylinderHalfHeight, margin));
		break;
	default: break;
	}
}

// Depth below the surface: positive inside, zero on it, negative outside. Where several faces
// compete the smallest value wins: a cylinder of radius 2 and half height 1 gives min(0.5, 0.2) =
// 0.2 at (1.5, 0.8, 0). Outside past an edge or corner this is the largest single excess, not the
// true distance.
float oCExtentUnion::ComputePenetration(oCVec3 const& p) const
{
	switch (oExtentKind(m_iKind))
	{
	case oSExtent::Sphere: return m_fSphereRadius - p.GetNorm();
	case oSExtent::Cylinder:
		return oMin(m_fCylinderRadius - std::sqrt(p.m_fX * p.m_fX + p.m_fZ * p.m_fZ),
			m_fCylinderHalfHeight - std::fabs(p.m_fY));
	case oSExtent::Cone:
		return oGeometry::ComputePointPenetrationInAACone(oCVec3(p.m_fX, p.m_fY + m_fConeHalfHeight, p.m_fZ),
			m_fConeHalfAngle, 2.f * m_fConeHalfHeight);
	case oSExtent::Capsule: return 0.f;
	default:
	{
		float f = m_v3BoxExtent.m_fX - std::fabs(p.m_fX);
		f = oMin(f, m_v3BoxExtent.m_fY - std::fabs(p.m_fY));
		return oMin(f, m_v3BoxExtent.m_fZ - std::fabs(p.m_fZ));
	}
	}
}

float oCExtentUnion::ComputePenetrationAndNormal(oCVec3 const& p, oCVec3& normal) const
{
	switch (oExtentKind(m_iKind))
	{
	case oSExtent::Sphere:
	{
		float const d = p.GetNorm();
		// At the centre no direction exists, so a fixed one avoids dividing by zero.
		normal = d <= 1e-7f ? oCVec3::UnitY : p / d;
		return m_fSphereRadius - d;
	}
	case oSExtent::Cylinder:
	{
		float const dxz = std::sqrt(p.m_fX * p.m_fX + p.m_fZ * p.m_fZ);
		float const side = m_fCylinderRadius - dxz;
		float const cap = m_fCylinderHalfHeight - std::fabs(p.m_fY);
		// The nearer surface gives the normal, and a tie goes to the side.
		if (side > cap)
		{
			normal = oCVec3(0.f, p.m_fY >= 0.f ? 1.f : -1.f, 0.f);
			return cap;
		}
		normal = dxz <= 1e-7f ? oCVec3::UnitX : oCVec3(p.m_fX / dxz, 0.f, p.m_fZ / dxz);
		return side;
	}
	case oSExtent::Cone:
		return oGeometry::ComputePointPenetrationAndNormalInAACone(
			oCVec3(p.m_fX, p.m_fY + m_fConeHalfHeight, p.m_fZ), m_fConeHalfAngle, 2.f * m_fConeHalfHeight, normal);
	case oSExtent::Capsule: return 0.f;
	default:
	{
		// Finds the face with the least depth; the strict comparison keeps the lower axis on a
		// tie. Half sizes (3, 1, 2) and p = (1, −0.5, 0) give depths 2, 0.5 and 2, so the normal
		// is (0, −1, 0) and the result 0.5.
		int iAxis = 0;
		float fBest = m_v3BoxExtent.m_fX - std::fabs(p.m_fX);
		for (int i = 1; i < 3; ++i)
		{
			float const v = m_v3BoxExtent[i] - std::fabs(p[i]);
			if (v < fBest)
			{
				fBest = v;
				iAxis = i;
			}
		}
		normal = oCVec3::Null;
		normal[iAxis] = p[iAxis] >= 0.f ? 1.f : -1.f;
		return fBest;
	}
	}
}

// The first t in [tLo, tHi] where f(t) = A t² + B t + C <= 0: tLo itself when
// it already holds there, else the first root in the range.
static bool oExtentQuadricEntry(float fA, float fB, float fC, float tLo, float tHi, float& t)
{
	// Covers a start inside the shape and an entry through a flat end, where tLo is the point at
	// which the segment meets the cap.
	if (fA * tLo * tLo + fB * tLo + fC <= 0.f)
	{
		t = tLo;
		return true;
	}
	// Without a usable square term the root formula would divide by almost zero. This happens when
	// the segment runs parallel to the cylinder's axis or to the cone's slope.
	if (std::fabs(fA) <= 1e-12f)
	{
		if (fB == 0.f)
			return false;
		float const r = -fC / fB;
		if (r >= tLo && r <= tHi)
		{
			t = r;
			return true;
		}
		return false;
	}
	float const D = fB * fB - 4.f * fA * fC;
	if (D < 0.f)
		return false;
	float const s = std::sqrt(D);
	float r0 = (-fB - s) / (2.f * fA), r1 = (-fB + s) / (2.f * fA);
	// A negative fA, possible for the cone, swaps the two roots.
	if (r0 > r1)
	{
		float const f = r0;
		r0 = r1;
		r1 = f;
	}
	// f is positive at tLo, so the first root in range is where the segment enters. Crossing a
	// cylinder of radius 1 from x = −3 to 3 gives A = 36, B = −36, C = 8, D = 144 and roots 1/3
	// and 2/3, so the hit is at x = −1.
	for (float r : {r0, r1})
	{
		if (r >= tLo && r <= tHi)
		{
			t = r;
			return true;
		}
	}
	return false;
}

// The part [tLo, tHi] of [0, 1] where lo <= y0 + t·dy <= hi.
static bool oExtentSlab(float y0, float dy, float lo, float hi, float& tLo, float& tHi)
{
	tLo = 0.f;
	tHi = 1.f;
	if (dy == 0.f)
		return y0 >= lo && y0 <= hi;
	// A falling segment reaches hi first, hence the swap. From y0 = −3 with dy = 6, the slab [−1,
	// 1] covers t from 1/3 to 2/3.
	float t0 = (lo - y0) / dy, t1 = (hi - y0) / dy;
	if (t0 > t1)
	{
		float const f = t0;
		t0 = t1;
		t1 = f;
	}
	tLo = oMax(tLo, t0);
	tHi = oMin(tHi, t1);
	return tLo <= tHi;
}

bool oCExtentUnion::IntersectsRay(oCVec3 const& a, oCVec3 const& b, oCVec3* hit) const
{
	float t = 0.f;
	oCVec3 const d = b - a;
	switch (oExtentKind(m_iKind))
	{
	case oSExtent::Capsule: return false;
	case oSExtent::Sphere:
	{
		oCVec3 exit, entry;
		if (!oIntersect::LineSphere(a, b, oCVec3::Null, m_fSphereRadius, &exit, &entry))
			return false;
		if (hit)
			*hit = a.GetSquareDistance(exit) < a.GetSquareDistance(entry) ? exit : entry;
		return true;
	}
	case oSExtent::Cylinder:
	{
		// The cylinder itself: the segment's part within the caps' slab, then
		// where it first lies within the radius.
		float tLo, tHi;
		if (!oExtentSlab(a.m_fY, d.m_fY, -m_fCylinderHalfHeight, m_fCylinderHalfHeight, tLo, tHi))
			return false;
		float const fA = d.m_fX * d.m_fX + d.m_fZ * d.m_fZ;
		float const fB = 2.f * (a.m_fX * d.m_fX + a.m_fZ * d.m_fZ);
		float const fC = a.m_fX * a.m_fX + a.m_fZ * a.m_fZ - m_fCylinderRadius * m_fCylinderRadius;
		if (!oExtentQuadricEntry(fA, fB, fC, tLo, tHi, t))
			return false;
		break;
	}
	case oSExtent::Cone:
	{
		// The cone itself (apex at −half height): within the slab of its
		// height the point is inside when x² + z² <= (tan(half angle)·h)², h
		// its height above the apex.
		float const y0 = a.m_fY + m_fConeHalfHeight;
		float tLo, tHi;
		// The quadric also describes a mirrored cone below the apex; limiting the height to 0 and
		// above keeps its roots out.
		if (!oExtentSlab(y0, d.m_fY, 0.f, 2.f * m_fConeHalfHeight, tLo, tHi))
			return false;
		float const k = std::tan(m_fConeHalfAngle);
		float const k2 = k * k;
		float const fA = d.m_fX * d.m_fX + d.m_fZ * d.m_fZ - k2 * d.m_fY * d.m_fY;
		float const fB = 2.f * (a.m_fX * d.m_fX + a.m_fZ * d.m_fZ - k2 * y0 * d.m_fY);
		float const fC = a.m_fX * a.m_fX + a.m_fZ * a.m_fZ - k2 * y0 * y0;
		if (!oExtentQuadricEntry(fA, fB, fC, tLo, tHi, t))
			return false;
		break;
	}
	default:
		if (!oGeometry::SegmentIntersectsAABox(a, b, -m_v3BoxExtent, m_v3BoxExtent, &t))
			return false;
		break;
	}
	// hit may be null when only the answer matters. At t = 0 the blend gives a itself.
	if (hit)
		*hit = b * t + a * (1.f - t);
	return true;
}

// False when the kind gives no point (the out point is then not written).
static bool oExtentRandomPoint(oCExtentUnion const& e, oCVec3& out, oCRandom& random, bool bMargin, float margin)
{
	switch (e.m_iKind)
	{
	case oSExtent::Box:
	{
		oCVec3 const x = bMargin ? oCVec3(oExtentGrown(e.m_v3BoxExtent.m_fX, margin),
									   oExtentGrown(e.m_v3BoxExtent.m_fY, margin),
									   oExtentGrown(e.m_v3BoxExtent.m_fZ, margin))
								 : e.m_v3BoxExtent;
		// Each draw has its own statement because C++ does not fix the order in which arguments
		// are evaluated, and the sequence of random numbers must match the axes.
		float const fX = random.GetFloatAroundZero(x.m_fX);
		float const fY = random.GetFloatAroundZero(x.m_fY);
		float const fZ = random.GetFloatAroundZero(x.m_fZ);
		out = oCVec3(fX, fY, fZ);
		return true;
	}
	case oSExtent::Sphere:
	{
		float const fAz = random.GetFloatAroundZero(c_fPi);
		float const fEl = random.GetFloatAroundZero(c_fHalfPi);
		float const u = random.GetUnit();
		// bMargin changes the spread as well as the size, so a margin of 0 does not reproduce the
		// plain overload: u = 0.5 gives about 0.79 of the radius here with it and 0.125 without.
		float const d = bMargin ? std::pow(u, 0.33333334f) * oExtentGrown(e.m_fSphereRadius, margin)
								: u * u * u * e.m_fSphereRadius;
		out = oCVec3(std::sin(fAz) * std::cos(fEl), std::sin(fEl), std::cos(fAz) * std::cos(fEl)) * d;
		return true;
	}
	case oSExtent::Cylinder:
	{
		float const fAz = random.GetFloatAroundZero(c_fPi);
		float const u = random.GetUnit();
		float const fY =
			random.GetFloatAroundZero(bMargin ? oExtentGrown(e.m_fCylinderHalfHeight, margin) : e.m_fCylinderHalfHeight);
		float const d =
			bMargin ? std::sqrt(u) * oExtentGrown(e.m_fCylinderRadius, margin) : u * u * e.m_fCylinderRadius;
		out = oCVec3(std::sin(fAz) * d, fY, std::cos(fAz) * d);
		return true;
	}
	default: return false;
	}
}

void oCExtentUnion::ComputeRandomPoint(oCVec3& out, oCRandom& random) const
{
	oExtentRandomPoint(*this, out, random, false, 0.f);
}

void oCExtentUnion::ComputeRandomPoint(oCVec3& out, oCRandom& random, float margin) const
{
	oExtentRandomPoint(*this, out, random, true, margin);
}

void oCExtentUnion::ComputeBounding(oCBox3& out) const
{
	oCVec3 h;
	switch (oExtentKind(m_iKind))
	{
	case oSExtent::Sphere: h = oCVec3(m_fSphereRadius); break;
	case oSExtent::Cylinder: h = oCVec3(m_fCylinderRadius, m_fCylinderHalfHeight, m_fCylinderRadius); break;
	case oSExtent::Cone:
	{
		// The base radius, taken over the full height from the apex, is the cone's widest point.
		float const r = 2.f * m_fConeHalfHeight * std::tan(m_fConeHalfAngle);
		h = oCVec3(r, m_fConeHalfHeight, r);
		break;
	}
	case oSExtent::Capsule:
		h = oCVec3(m_fCapsuleRadius, m_fCapsuleHeight * 0.5f + m_fCapsuleRadius, m_fCapsuleRadius);
		break;
	default: h = m_v3BoxExtent; break;
	}
	out.m_v3Min = -h;
	out.m_v3Max = h;
}

void oCExtentUnion::ExtendBounding(oCBox3& box) const
{
	oCBox3 b;
	ComputeBounding(b);
	box.Extend(b);
}

void oCExtentUnion::ExtendBounding(oCBox3& box, oCMatrix4 const& matrix) const
{
	// A sphere looks the same from every direction, so only the translation is used; sending its
	// box through a rotation would enlarge the bounds for nothing.
	if (oExtentKind(m_iKind) == oSExtent::Sphere)
	{
		oCVec3 const t = matrix.GetTranslation();
		box.Extend(t - oCVec3(m_fSphereRadius), t + oCVec3(m_fSphereRadius));
		return;
	}
	oCBox3 b;
	ComputeBounding(b);
	box.Extend(matrix, b);
}

// ---------------------------------------------------------------------------
// Debug drawing

void oCExtentUnion::DebugDraw(oCImRenderer const& renderer, oCMatrix4 const& matrix, oCImDrawOpt const& options,
	bool in3d) const
{
	if (in3d)
		DebugDraw3d(renderer, matrix, options);
	else
		DebugDraw2d(renderer, matrix, options);
}

void oCExtentUnion::DebugDraw3d(oCImRenderer const& renderer, oCMatrix4 const& matrix,
	oCImDrawOpt const& options) const
{
	switch (oExtentKind(m_iKind))
	{
	case oSExtent::Sphere: renderer.DrawSphere(matrix, m_fSphereRadius, options); break;
	case oSExtent::Cylinder:
		renderer.DrawCylinder(m_fCylinderRadius, m_fCylinderHalfHeight, -m_fCylinderHalfHeight, matrix, options);
		break;
	case oSExtent::Cone:
	{
		oCVec3 const y = matrix.GetUp();
		oCCone const cone(matrix.GetTranslation() - y * m_fConeHalfHeight, y, 2.f * m_fConeHalfHeight,
			m_fConeHalfAngle);
		renderer.DrawCone(cone, options, false);
		break;
	}
	case oSExtent::Capsule:
	{
		// The capsule call receives its placement through the options, so a copy carries the
		// matrix and the caller's options stay unchanged.
		oCImDrawOpt oPlaced(options);
		oPlaced.m_m4Matrix = matrix;
		renderer.DrawCapsule(m_fCapsuleRadius, m_fCapsuleHeight, oPlaced);
		break;
	}
	default:
	{
		oCOBox3 const obox{matrix, oCBox3{-m_v3BoxExtent, m_v3BoxExtent}};
		renderer.DrawOBox(obox, options);
		break;
	}
	}
}

void oCExtentUnion::DebugDraw2d(oCImRenderer const& renderer, oCMatrix4 const& matrix,
	oCImDrawOpt const& options) const
{
	oCVec3 const t = matrix.GetTranslation();
	oCVec3 const y = matrix.GetUp();
	switch (oExtentKind(m_iKind))
	{
	case oSExtent::Sphere: renderer.DrawCircle(t, m_fSphereRadius, y, options); break;
	case oSExtent::Cylinder: renderer.DrawCircle(t, m_fCylinderRadius, y, options); break;
	case oSExtent::Capsule: renderer.DrawCircle(t, m_fCapsuleRadius, y, options); break;
	case oSExtent::Cone:
		renderer.DrawCircle(t, 2.f * m_fConeHalfHeight * std::tan(m_fConeHalfAngle), y, options);
		break;
	default:
	{
		float const x = m_v3BoxExtent.m_fX, z = m_v3BoxExtent.m_fZ;
		// The first corner is repeated at the end to close the outline.
		oCVec3 av3[5] = {oCVec3(-x, 0.f, z), oCVec3(-x, 0.f, -z), oCVec3(x, 0.f, -z), oCVec3(x, 0.f, z),
			oCVec3(-x, 0.f, z)};
		matrix.TransformPoints(av3, av3, 5);
		renderer.DrawLine3d(oCTBuffer<oCVec3 const>(av3, 5), options);
		break;
	}
	}
}

// ---------------------------------------------------------------------------
// oCOExtentUnion

void oCOExtentUnion::ComputeBounding(oCOBox3& out) const
{
	// Extends the box already in out instead of replacing it, so out.m_b3Box must hold defined
	// bounds. Empty works, and so does a zero box, because with non-negative sizes the local
	// bounds contain the origin anyway.
	m_oExtent.ExtendBounding(out.m_b3Box);
	out.m_m4Transform = m_m4Matrix;
}

void oCOExtentUnion::ComputeRandomPoint(oCVec3& out, oCRandom& random) const
{
	oCVec3 v;
	if (oExtentRandomPoint(m_oExtent, v, random, false, 0.f))
		out = m_m4Matrix.TransformPoint(v);
}

float oCOExtentUnion::ComputePenetrationAndNormalOrthonormal(oCVec3 const& point, oCVec3& normal) const
{
	oCVec3 n;
	float const f = m_oExtent.ComputePenetrationAndNormal(m_m4Matrix.OrthoNormInvTransformPoint(point), n);
	// For a capsule n was never written, so normal keeps the caller's value.
	if (oExtentKind(m_oExtent.m_iKind) != oSExtent::Capsule)
		normal = m_m4Matrix.TransformVector(n).GetNormalized();
	return f;
}

// Unlike the orthonormal variant, the depth stays in local units and the normal keeps the matrix
// scale, so their product is the world displacement to the surface. At scale 2 a local depth of
// 0.5 comes with a normal of length 2, which makes 1 world unit.
float oCOExtentUnion::ComputePenetrationAndNormalOrthogonal(oCVec3 const& point, oCVec3& normal) const
{
	oCVec3 n;
	float const f = m_oExtent.ComputePenetrationAndNormal(m_m4Matrix.OrthoInvTransformPoint(point), n);
	if (oExtentKind(m_oExtent.m_iKind) != oSExtent::Capsule)
		normal = m_m4Matrix.TransformVector(n);
	return f;
}
