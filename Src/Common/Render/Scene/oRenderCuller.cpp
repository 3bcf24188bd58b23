/*
 * Answers whether a box, cone or sphere can be skipped, by testing it against a view's planes, an
 * owner's sphere or cone, or a frustum plus occluder volumes. Setup copies the frustum and
 * rebuilds its lanes from that copy, so it has to run before the queries of a new view. Box
 * queries on a frustum go through the lanes, cone and sphere queries through the plane set itself.
 * The SSE and scalar box tests pick the same corner per plane and differ only in testing four
 * planes at once or one by one.
 */
#include "Render/Scene/oRenderCuller.h"

#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Kernel/Runtime/oAssert.h"
#include "Math/Geometry/oIntersect.h"

// --- plane lanes -----------------------------------------------------------------------

void oCPlaneSetLanes::Set(oCPlaneSet const& planes)
{
	uint32_t const count = planes.m_uCount;
	oASSERT(count <= oCPlaneSet::c_uMaxPlanes);
	// All eight lanes are written whatever the count, because the box test reads both groups in
	// full; a smaller set would otherwise leave planes of the previous one behind.
	for (uint32_t i = 0; i < 8; ++i)
	{
		oSGroup& g = m_aGroups[i / 4];
		uint32_t const lane = i % 4;
		oCPlane const plane = i < count && i < oCPlaneSet::c_uMaxPlanes ? planes.m_aPlanes[i] : oCPlane{oCVec3(0.f, 0.f, 0.f), 0.f};
		g.m_afNormalX[lane] = plane.m_v3Normal.m_fX;
		g.m_afNormalY[lane] = plane.m_v3Normal.m_fY;
		g.m_afNormalZ[lane] = plane.m_v3Normal.m_fZ;
		// signbit rather than a comparison with zero: -0 counts as negative here and selects the
		// max side.
		g.m_auSignX[lane] = std::signbit(plane.m_v3Normal.m_fX) ? ~0u : 0u;
		g.m_auSignY[lane] = std::signbit(plane.m_v3Normal.m_fY) ? ~0u : 0u;
		g.m_auSignZ[lane] = std::signbit(plane.m_v3Normal.m_fZ) ? ~0u : 0u;
		// The same sum the plane's test forms at each call.
		g.m_afLimit[lane] = i < count ? plane.m_fDistance + 0.001f : std::numeric_limits<float>::quiet_NaN();
	}
}

#if defined(__SSE2__)
// The SSE test reads six consecutive floats starting at min x, so padding or another member in the
// box would feed it wrong coordinates.
static_assert(sizeof(oCBox3) == 6 * sizeof(float), "a box is min then max, six floats");

// Per plane only the corner with the smallest dot product matters: if that one is beyond the
// limit, the whole box is. With normal (1, 0, 0) and distance 5, a box from x 6 to 8 gives 6 >
// 5.001 and is outside; one from 4 to 8 gives 4 and stays.
bool oCPlaneSetLanes::IsBoxOutside(oCBox3 const& box) const
{
	// (min x, min y, min z, max x) and (min z, max x, max y, max z): both
	// loads stay within the box.
	float const* f = &box.m_v3Min.m_fX;
	__m128 const lo = _mm_loadu_ps(f), hi = _mm_loadu_ps(f + 2);
	__m128 const minX = _mm_shuffle_ps(lo, lo, 0x00), minY = _mm_shuffle_ps(lo, lo, 0x55),
				 minZ = _mm_shuffle_ps(lo, lo, 0xAA);
	// min ^ max per axis: min ^ (sign & that) is max where the sign is set,
	// min elsewhere, bit for bit.
	__m128 const flipX = _mm_xor_ps(minX, _mm_shuffle_ps(lo, lo, 0xFF)),
				 flipY = _mm_xor_ps(minY, _mm_shuffle_ps(hi, hi, 0xAA)),
				 flipZ = _mm_xor_ps(minZ, _mm_shuffle_ps(hi, hi, 0xFF));
	__m128 outside = _mm_setzero_ps();
	for (oSGroup const& g : m_aGroups)
	{
		__m128 const x = _mm_xor_ps(minX, _mm_and_ps(_mm_load_ps(reinterpret_cast<float const*>(g.m_auSignX)), flipX));
		__m128 const y = _mm_xor_ps(minY, _mm_and_ps(_mm_load_ps(reinterpret_cast<float const*>(g.m_auSignY)), flipY));
		__m128 const z = _mm_xor_ps(minZ, _mm_and_ps(_mm_load_ps(reinterpret_cast<float const*>(g.m_auSignZ)), flipZ));
		// normal.Dot(corner): (x + y) + z.
		__m128 const dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(g.m_afNormalX), x), _mm_mul_ps(_mm_load_ps(g.m_afNormalY), y)),
			_mm_mul_ps(_mm_load_ps(g.m_afNormalZ), z));
		// An ordered comparison: a NaN on either side yields false, so such a lane never reports
		// the box outside.
		outside = _mm_or_ps(outside, _mm_cmpgt_ps(dot, _mm_load_ps(g.m_afLimit)));
	}
	// One bit per lane, gathered over both groups: a single separating plane is enough.
	return _mm_movemask_ps(outside) != 0;
}
#else
bool oCPlaneSetLanes::IsBoxOutside(oCBox3 const& box) const
{
	for (uint32_t i = 0; i < 8; ++i)
	{
		oSGroup const& g = m_aGroups[i / 4];
		uint32_t const lane = i % 4;
		oCVec3 const corner(g.m_auSignX[lane] ? box.m_v3Max.m_fX : box.m_v3Min.m_fX,
			g.m_auSignY[lane] ? box.m_v3Max.m_fY : box.m_v3Min.m_fY, g.m_auSignZ[lane] ? box.m_v3Max.m_fZ : box.m_v3Min.m_fZ);
		oCVec3 const normal(g.m_afNormalX[lane], g.m_afNormalY[lane], g.m_afNormalZ[lane]);
		if (normal.Dot(corner) > g.m_afLimit[lane])
			return true;
	}
	return false;
}
#endif

// --- cullers ---------------------------------------------------------------------------

void oCFrustumRenderCuller::Setup(oCMatrix4 const&, oCFrustum const& frustum, oCVec3 const&, float, float)
{
	// Both copies change together; otherwise boxes would be judged by another view than cones and
	// spheres.
	m_oPlanes = frustum;
	m_oLanes.Set(m_oPlanes);
}

bool oCFrustumRenderCuller::IsBoxCulled(oCBox3 const& box) const { return m_oLanes.IsBoxOutside(box); }

bool oCSphereRenderCuller::IsBoxCulled(oCBox3 const& box) const
{
	return !oGeometry::AABoxIntersectsSphere(box.m_v3Min, box.m_v3Max, m_v3Centre, m_fRadius);
}

bool oCSphereRenderCuller::IsConeCulled(oCVec3 const& apex, oCVec3 const& direction, float range, float angle) const
{
	return !oGeometry::SphereIntersectsCone(m_v3Centre, m_fRadius, apex, direction, range, angle);
}

bool oCSphereRenderCuller::IsSphereCulled(oCVec3 const& centre, float radius) const
{
	float const reach = radius + m_fRadius;
	// Squared distances avoid a root: radii 1 and 2 give reach 3, so centres 3 apart compare 9 < 9
	// and the sphere is kept.
	return reach * reach < centre.GetSquareDistance(m_v3Centre);
}

bool oCConeRenderCuller::IsBoxCulled(oCBox3 const& box) const
{
	return !oGeometry::AABoxIntersectsCone(box.m_v3Min, box.m_v3Max, m_v3Apex, m_v3Direction, m_fRange, m_fAngle);
}

bool oCConeRenderCuller::IsConeCulled(oCVec3 const& apex, oCVec3 const& direction, float range, float angle) const
{
	oCVec3 centre;
	float radius;
	// The sphere encloses the tested cone, so a miss is certain, while a hit may keep a cone that
	// does not really touch.
	oGeometry::ComputeConeBoundingSphere(apex, direction, range, angle, centre, radius);
	return IsSphereCulled(centre, radius);
}

bool oCConeRenderCuller::IsSphereCulled(oCVec3 const& centre, float radius) const
{
	return !oGeometry::SphereIntersectsCone(centre, radius, m_v3Apex, m_v3Direction, m_fRange, m_fAngle);
}

void oCPlanesetsRenderCuller::Setup(oCMatrix4 const& view, oCFrustum const& frustum, oCVec3 const& eye, float nearZ, float farZ)
{
	m_oFrustum = frustum;
	// The planes and lanes are ready before the owner's call, which may read them through
	// GetFrustumPlanes. The occluders are not emptied here: without a call, or if it leaves them
	// alone, the previous ones still cull.
	m_oFrustumLanes.Set(m_oFrustum);
	if (m_pfSetupCall)
		m_pfSetupCall(m_pOwner, *this, oSRenderCullerSetup{&view, &frustum, eye, nearZ, farZ});
}

bool oCPlanesetsRenderCuller::IsBoxCulled(oCBox3 const& box) const
{
	if (m_oFrustumLanes.IsBoxOutside(box))
		return true;
	// The box must lie wholly inside one occluder; one covered only by two occluders together is
	// kept.
	for (oCPlaneSet const& occluder : m_aOccluders)
		if (occluder.IsBoxInside(box))
			return true;
	return false;
}

bool oCPlanesetsRenderCuller::IsConeCulled(oCVec3 const& apex, oCVec3 const& direction, float range, float angle) const
{
	if (m_oFrustum.IsConeOutside(apex, direction, range, angle))
		return true;
	for (oCPlaneSet const& occluder : m_aOccluders)
		if (occluder.IsConeInside(apex, direction, range, angle))
			return true;
	return false;
}

bool oCPlanesetsRenderCuller::IsSphereCulled(oCVec3 const& centre, float radius) const
{
	if (m_oFrustum.IsSphereOutside(centre, radius))
		return true;
	for (oCPlaneSet const& occluder : m_aOccluders)
		if (occluder.IsSphereInside(centre, radius))
			return true;
	return false;
}
