/*
 * Decides whether a box, cone or sphere can be skipped, by testing it against a sphere, a cone, or
 * a frustum combined with occluders. True means culled, so the intersection tests are negated. The
 * frustum cullers copy their planes in Setup, and later tests use the copy from the last call.
 */
#include "Render/oRenderCuller.h"

#include "Math/oIntersect.h"

void oCFrustumRenderCuller::Setup(oCMatrix4 const&, oCFrustum const& frustum, oCVec3 const&, float, float)
{
	m_oPlanes = frustum;
}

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
	// Comparing squares avoids a square root. Radii 2 and 3 give 25, so spheres whose centres are
	// 5 apart touch and are kept.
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
	// The tested cone is replaced by its bounding sphere, so a cone that only comes near this one
	// may be kept.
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
	// The frustum is stored before the callback runs, so the callback receives a culler that
	// already holds the new planes.
	if (m_pfSetupCall)
		m_pfSetupCall(m_pOwner, *this, oSRenderCullerSetup{&view, &frustum, eye, nearZ, farZ});
}

bool oCPlanesetsRenderCuller::IsBoxCulled(oCBox3 const& box) const
{
	if (m_oFrustum.IsBoxOutside(box))
		return true;
	// One occluder must contain the whole box; a box hidden only by two occluders together is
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
