/*
 * Turns the streamed hits of the raw world queries into single nearest-hit answers, and keeps the
 * link between an object and its world. Each convenience query puts a collector on the stack,
 * passes its address as user data to a raw query with a static callback, then copies the result to
 * the outputs the caller asked for. The raw queries here report nothing, so on a world that does
 * not override them every convenience query is a miss.
 */
#include "Physics/oPhysicWorld.h"

#include <cfloat>

#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

void oIPhysicWorld::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Physic world"));
}
oREGISTER_CLASS(oIPhysicWorld)

void oIPhysicWorld::_AddObject(oIPhysicObject& object, oCPhysicFilter const& filter)
{
	// World, kind and filter are stored before the hook, so _AddedToWorld can already read them.
	// The filter is written directly: SetFilter would skip one with equal group and mask and so
	// lose a different preset id.
	object.m_pWorld = this;
	object.m_iKind = object._GetKind();
	object.m_oFilter = filter;
	object._AddedToWorld(*this);
}

void oIPhysicWorld::_RemoveObject(oIPhysicObject& object)
{
	// The hook runs while m_pWorld is still set, so the object can use its world to detach.
	object._RemovingFromWorld();
	object.m_pWorld = nullptr;
}

// The raw queries of a world without a simulation behind it find nothing.
void oIPhysicWorld::RawRayCast(oCPhysicFilter const&, oCVec3 const&, oCVec3 const&, oTPhysicRayHitFunc, void*, bool, oEPhysicHits) {}
void oIPhysicWorld::RawRayCastRequest(oCPhysicRaycastFilter const&, oCVec3 const&, oCVec3 const&, oTPhysicRayHitFunc, void*, bool, oEPhysicHits)
{
}
void oIPhysicWorld::RawBoxCast(oCPhysicFilter const&, oCVec3 const&, oCMatrix4 const&, oCMatrix4 const&, oTPhysicRayHitFunc, void*) {}
void oIPhysicWorld::AabbTest(oCPhysicFilter const&, oCBox3 const&, oTPhysicOverlapFunc, void*) {}
void oIPhysicWorld::RawConvexSweepTest(
	oCPhysicFilter const&, oIRigidObject&, oCMatrix4 const&, oCMatrix4 const&, oTPhysicSweepHitFunc, void*, oEPhysicHits)
{
}
void oIPhysicWorld::GetContacts(oCPhysicFilter const&, oIRigidObject&, oTPhysicContactFunc, void*) {}

namespace
{
	// The best hit so far; the ignore list lives here, for this one query.
	struct oSNearestHit
	{
		// FLT_MAX doubles as the "no hit" mark that the result writers test.
		float m_fFraction = FLT_MAX;
		oCVec3 m_v3Normal;
		oCVec3 m_v3Point;
		oIPhysicObject* m_pObject = nullptr;
		// Borrowed from the caller for the length of the query; null means nothing is ignored.
		oCTBuffer<oIPhysicObject*> const* m_pIgnore = nullptr;

		bool Keeps(oIPhysicObject& object, float fraction) const
		{
			// Strictly nearer, so of two hits at the same fraction the first reported stays. Hits
			// at 0.5, 0.3 and 0.3 end with the second one. An ignored object is dropped before it
			// can lower m_fFraction and hide what lies behind it.
			return fraction < m_fFraction && !(m_pIgnore && m_pIgnore->Find(&object));
		}
		static void OnRay(oIPhysicObject& object, oCVec3 const& normal, float fraction, void* userData)
		{
			oSNearestHit& hit = *static_cast<oSNearestHit*>(userData);
			if (!hit.Keeps(object, fraction))
				return;
			hit.m_fFraction = fraction;
			hit.m_v3Normal = normal;
			hit.m_pObject = &object;
		}
		// A sweep stores the contact point it is given, because a point interpolated between the
		// two transforms would follow the object's origin and not its surface.
		static void OnSweep(oIPhysicObject& object, oCVec3 const& normal, float fraction, oCVec3 const& point, void* userData)
		{
			oSNearestHit& hit = *static_cast<oSNearestHit*>(userData);
			if (!hit.Keeps(object, fraction))
				return;
			hit.m_fFraction = fraction;
			hit.m_v3Normal = normal;
			hit.m_v3Point = point;
			hit.m_pObject = &object;
		}
		// Null outputs are skipped, and on a miss none is written, so the caller's variables keep
		// their old values.
		bool WriteRay(oCVec3 const& from, oCVec3 const& to, oCVec3* point, oCVec3* normal, oIPhysicObject** object) const
		{
			if (m_fFraction == FLT_MAX)
				return false;
			float const f = m_fFraction;
			// The fraction runs from 0 at from to 1 at to: from x = 0 to x = 10, a hit at 0.25
			// lies at 10 x 0.25 + 0 x 0.75 = 2.5.
			if (point)
				*point = oCVec3(to.m_fX * f + from.m_fX * (1.f - f), to.m_fY * f + from.m_fY * (1.f - f), to.m_fZ * f + from.m_fZ * (1.f - f));
			if (normal)
				*normal = m_v3Normal;
			if (object)
				*object = m_pObject;
			return true;
		}
	};

	// With an ignore list a nearer hit may be dropped, so every hit is streamed.
	oEPhysicHits oHitsFor(oCTBuffer<oIPhysicObject*> const* ignore)
	{
		// With an ignored wall at 0.2 and a crate at 0.6, a query narrowed to nearer hits could
		// stop at the wall and never report the crate. An empty list ignores nothing, so it keeps
		// the narrower mode.
		return ignore && !ignore->IsEmpty() ? oEPhysicHits::All : oEPhysicHits::Nearer;
	}
} // namespace

bool oIPhysicWorld::RayCast(oCPhysicFilter const& filter, oCVec3 const& from, oCVec3 const& to, oCVec3* hitPoint, oCVec3* hitNormal,
	oIPhysicObject** hitObject, bool filterBackFaces)
{
	oSNearestHit hit;
	// The collector is a local, so the raw query must make its callbacks before it returns.
	RawRayCast(filter, from, to, &oSNearestHit::OnRay, &hit, filterBackFaces, oEPhysicHits::Nearer);
	return hit.WriteRay(from, to, hitPoint, hitNormal, hitObject);
}

bool oIPhysicWorld::RayCast(oCPhysicFilter const& filter, oCVec3 const& from, oCVec3 const& to, oCTBuffer<oIPhysicObject*> const& ignore,
	oCVec3* hitPoint, oCVec3* hitNormal, oIPhysicObject** hitObject, bool filterBackFaces)
{
	oSNearestHit hit;
	hit.m_pIgnore = &ignore;
	RawRayCast(filter, from, to, &oSNearestHit::OnRay, &hit, filterBackFaces, oHitsFor(&ignore));
	return hit.WriteRay(from, to, hitPoint, hitNormal, hitObject);
}

bool oIPhysicWorld::RayCastRequest(oCPhysicRaycastFilter const& filter, oCVec3 const& from, oCVec3 const& to, oCVec3* hitPoint,
	oCVec3* hitNormal, oIPhysicObject** hitObject, bool filterBackFaces)
{
	oSNearestHit hit;
	RawRayCastRequest(filter, from, to, &oSNearestHit::OnRay, &hit, filterBackFaces, oEPhysicHits::Nearer);
	return hit.WriteRay(from, to, hitPoint, hitNormal, hitObject);
}

bool oIPhysicWorld::RayCastRequest(oCPhysicRaycastFilter const& filter, oCVec3 const& from, oCVec3 const& to,
	oCTBuffer<oIPhysicObject*> const& ignore, oCVec3* hitPoint, oCVec3* hitNormal, oIPhysicObject** hitObject, bool filterBackFaces)
{
	oSNearestHit hit;
	hit.m_pIgnore = &ignore;
	RawRayCastRequest(filter, from, to, &oSNearestHit::OnRay, &hit, filterBackFaces, oHitsFor(&ignore));
	return hit.WriteRay(from, to, hitPoint, hitNormal, hitObject);
}

bool oIPhysicWorld::ConvexSweepTest(oCPhysicFilter const& filter, oIRigidObject& object, oCMatrix4 const& from, oCMatrix4 const& to,
	float* hitFraction, oCVec3* hitNormal, oIPhysicObject** hitObject, oCVec3* hitPoint)
{
	oSNearestHit hit;
	RawConvexSweepTest(filter, object, from, to, &oSNearestHit::OnSweep, &hit, oEPhysicHits::Nearer);
	// Unlike the ray queries, a sweep also offers the raw fraction and takes its point from the
	// callback, so WriteRay is not used.
	if (hit.m_fFraction == FLT_MAX)
		return false;
	if (hitFraction)
		*hitFraction = hit.m_fFraction;
	if (hitNormal)
		*hitNormal = hit.m_v3Normal;
	if (hitObject)
		*hitObject = hit.m_pObject;
	if (hitPoint)
		*hitPoint = hit.m_v3Point;
	return true;
}

// Same strict comparison as the collector above, but the result is kept in the oCPhysicRayCast
// itself and there is no ignore list.
static void oRayCastNearestHit(oIPhysicObject& object, oCVec3 const& normal, float fraction, void* userData)
{
	oCPhysicRayCast& cast = *static_cast<oCPhysicRayCast*>(userData);
	if (fraction >= cast.m_fNearestFraction)
		return;
	cast.m_fNearestFraction = fraction;
	cast.m_pNearestObject = &object;
	cast.m_v3NearestNormal = normal;
}

bool oCPhysicRayCast::RayCastNearest(oCPhysicFilter const& filter, oCVec3 const& from, oCVec3 const& to, float* hitFraction,
	oCVec3* hitNormal, oIPhysicObject** hitObject)
{
	// Clears the previous cast's result; otherwise an old, nearer fraction would reject the new
	// hits.
	m_fNearestFraction = FLT_MAX;
	m_pNearestObject = nullptr;
	if (m_pWorld)
		m_pWorld->RawRayCast(filter, from, to, &oRayCastNearestHit, this, false, oEPhysicHits::Nearer);
	// Also reached without a world, which counts as a miss; the outputs are left untouched.
	if (!m_pNearestObject)
		return false;
	if (hitObject)
		*hitObject = m_pNearestObject;
	if (hitFraction)
		*hitFraction = m_fNearestFraction;
	// The hit already carries the world-space normal: rotating it again by the
	// object's transform would turn it away on every rotated object.
	if (hitNormal)
		*hitNormal = m_v3NearestNormal;
	return true;
}
