// The world's queries. Every result callback lives on the stack for one
// query; hits stream to the caller's function without any allocation.

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

#include "Bullet/oBulletCommon.h"
#include "Bullet/oBulletObjects.h"
#include "Bullet/oBulletWorld.h"
#include "Math/Geometry/oBox.h"

namespace
{
	// Finds the engine object behind a Bullet object through its user pointer, which must hold an
	// oIPhysicObject or null. On a null result the ray, sweep, contact and box callbacks skip the
	// hit.
	oIPhysicObject* oBtOwner(btCollisionObject const* object)
	{
		return object ? static_cast<oIPhysicObject*>(object->getUserPointer()) : nullptr;
	}

	// Bullet hands world-space normals for convex, BVH, compound and
	// height-field shapes; only the rest come in the object's frame.
	btVector3 oBtWorldNormal(btCollisionObject const& object, btVector3 const& normal, bool normalInWorldSpace)
	{
		return normalInWorldSpace ? normal : object.getWorldTransform().getBasis() * normal;
	}

	// Both sides must agree: the filter's mask has to hold a group bit of the proxy, and the
	// proxy's mask a group bit of the filter. With filter group 1 and mask 2, a proxy of group 2
	// and mask 1 passes, while one of group 2 and mask 4 fails the second test.
	bool oBtFilterAccepts(btBroadphaseProxy const& proxy, oCPhysicFilter const& filter)
	{
		return (proxy.m_collisionFilterGroup & filter.GetMask()) != 0 && (filter.GetGroup() & proxy.m_collisionFilterMask) != 0;
	}

	bool oBtIsFinite(oCMatrix4 const& m)
	{
		for (int r = 0; r < 4; ++r)
			for (int c = 0; c < 4; ++c)
				if (!std::isfinite(m(r, c)))
					return false;
		return true;
	}

	bool oBtSameMatrix(oCMatrix4 const& a, oCMatrix4 const& b)
	{
		for (int r = 0; r < 4; ++r)
			for (int c = 0; c < 4; ++c)
				if (a(r, c) != b(r, c))
					return false;
		return true;
	}

	// A segment Bullet can trace: finite ends that differ.
	bool oBtIsSegment(oCVec3 const& from, oCVec3 const& to)
	{
		// Equal ends would leave the ray with no direction to normalise.
		return oBtIsFinite(from) && oBtIsFinite(to) && !(from.m_fX == to.m_fX && from.m_fY == to.m_fY && from.m_fZ == to.m_fZ);
	}

	// A path Bullet can sweep: finite transforms that differ.
	bool oBtIsPath(oCMatrix4 const& from, oCMatrix4 const& to)
	{
		// A NaN compares unequal even to itself, so without the finite tests it would pass here
		// for a movement. All elements are compared, so a turn on the spot counts as a path too.
		return oBtIsFinite(from) && oBtIsFinite(to) && !oBtSameMatrix(from, to);
	}

	// Passes hits to the caller's function as Bullet finds them, in no promised order of distance.
	// In Nearer mode the fraction of a reported hit becomes the limit for the rest: hits found at
	// 0.6, 0.3 and 0.8 give calls for 0.6 and 0.3, so the last call is the nearest hit.
	class oCBulletRayResultCallback : public btCollisionWorld::RayResultCallback
	{
	public:
		oCBulletRayResultCallback(int group, int mask, oTPhysicRayHitFunc func, void* userData, bool filterBackFaces, oEPhysicHits hits)
			: m_pfFunc(func), m_pUserData(userData), m_bNearer(hits == oEPhysicHits::Nearer)
		{
			m_collisionFilterGroup = group;
			m_collisionFilterMask = mask;
			m_flags = filterBackFaces ? unsigned(btTriangleRaycastCallback::kF_FilterBackfaces) : 0u;
		}

		btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
		{
			// An object without an owner neither reaches the caller nor shortens the ray, so it
			// hides nothing behind it.
			oIPhysicObject* owner = oBtOwner(r.m_collisionObject);
			if (!owner)
				return m_closestHitFraction;
			m_collisionObject = r.m_collisionObject;
			m_pfFunc(*owner, oBtVec3(oBtWorldNormal(*r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace)), float(r.m_hitFraction),
				m_pUserData);
			// Kept at 1, Bullet goes on reporting every hit of the segment.
			if (m_bNearer)
				m_closestHitFraction = r.m_hitFraction;
			return m_closestHitFraction;
		}

	private:
		oTPhysicRayHitFunc m_pfFunc;
		void* m_pUserData;
		bool m_bNearer;
	};

	// Replaces the crossed group and mask test: the proxy's group must meet the include word and
	// miss the exclude word, and its mask must meet the accept word. The base fields merely carry
	// the include and accept words.
	class oCBulletRayWithMaskResultCallback : public oCBulletRayResultCallback
	{
	public:
		oCBulletRayWithMaskResultCallback(
			oCPhysicRaycastFilter const& filter, oTPhysicRayHitFunc func, void* userData, bool filterBackFaces, oEPhysicHits hits)
			: oCBulletRayResultCallback(filter.m_u16Include, filter.m_u16Accept, func, userData, filterBackFaces, hits),
			  m_u16Exclude(filter.m_u16Exclude)
		{
		}

		// An excluded group is never hit, whatever the other words say.
		bool needsCollision(btBroadphaseProxy* proxy) const override
		{
			// Only the low 16 bits count, the width of the filter's words. With include 3 and
			// exclude 2, group 1 can be hit and group 2 cannot.
			int const group = proxy->m_collisionFilterGroup;
			return (group & m_collisionFilterGroup & 0xFFFF) != 0 && (m_collisionFilterMask & proxy->m_collisionFilterMask & 0xFFFF) != 0 &&
				   (m_u16Exclude & group) == 0;
		}

	private:
		uint16_t m_u16Exclude;
	};

	// Serves both sweep forms: the sweep function, which also takes the hit point, is used when it
	// is set, and the box function otherwise. One of them must be given, since the box function is
	// called without a test.
	class oCSweepTestResultCallback : public btCollisionWorld::ConvexResultCallback
	{
	public:
		oCSweepTestResultCallback(oCPhysicFilter const& filter, oTPhysicSweepHitFunc sweep, oTPhysicRayHitFunc box, void* userData, oEPhysicHits hits)
			: m_pfSweep(sweep), m_pfBox(box), m_pUserData(userData), m_bNearer(hits == oEPhysicHits::Nearer)
		{
			// The 16-bit words are sign-extended to Bullet's int fields: 0xFFFF becomes -1, which
			// has all bits set.
			m_collisionFilterGroup = int(int16_t(filter.GetGroup()));
			m_collisionFilterMask = int(int16_t(filter.GetMask()));
		}

		btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
		{
			oIPhysicObject* owner = oBtOwner(r.m_hitCollisionObject);
			if (!owner)
				return m_closestHitFraction;
			oCVec3 const normal = oBtVec3(oBtWorldNormal(*r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace));
			// Bullet's sweep hands the hit point in world space.
			if (m_pfSweep)
				m_pfSweep(*owner, normal, float(r.m_hitFraction), oBtVec3(r.m_hitPointLocal), m_pUserData);
			else
				m_pfBox(*owner, normal, float(r.m_hitFraction), m_pUserData);
			if (m_bNearer)
				m_closestHitFraction = r.m_hitFraction;
			return m_closestHitFraction;
		}

	private:
		oTPhysicSweepHitFunc m_pfSweep;
		oTPhysicRayHitFunc m_pfBox;
		void* m_pUserData;
		bool m_bNearer;
	};

	class oCBulletContactSensorCallback : public btCollisionWorld::ContactResultCallback
	{
	public:
		oCBulletContactSensorCallback(oCPhysicFilter const& filter, btCollisionObject& object, oTPhysicContactFunc func, void* userData)
			: m_pObject(&object), m_pfFunc(func), m_pUserData(userData)
		{
			m_collisionFilterGroup = int(int16_t(filter.GetGroup()));
			m_collisionFilterMask = int(int16_t(filter.GetMask()));
		}

		bool needsCollision(btBroadphaseProxy* proxy) const override
		{
			// The base test looks at groups and masks only; the second lets the queried object
			// refuse particular objects it was told to ignore.
			return ContactResultCallback::needsCollision(proxy) &&
				   m_pObject->checkCollideWith(static_cast<btCollisionObject const*>(proxy->m_clientObject));
		}

		btScalar addSingleResult(btManifoldPoint& cp, btCollisionObjectWrapper const* a, int, int, btCollisionObjectWrapper const* b, int, int) override
		{
			// Bullet may hand the pair either way round: the queried object's
			// point, and the normal on the other object towards it, whichever
			// side each came on.
			bool const queriedFirst = a->getCollisionObject() == m_pObject;
			btCollisionObject const* other = queriedFirst ? b->getCollisionObject() : a->getCollisionObject();
			if (oIPhysicObject* owner = oBtOwner(other))
			{
				btVector3 const point = queriedFirst ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB();
				btVector3 const normal = queriedFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
				m_pfFunc(*owner, oBtVec3(point), oBtVec3(normal), m_pUserData);
			}
			return 0;
		}

	private:
		btCollisionObject* m_pObject;
		oTPhysicContactFunc m_pfFunc;
		void* m_pUserData;
	};

	// Works on broadphase boxes alone, so an object can be reported although its shape stays
	// outside the tested box. The filter is held by reference and must outlive the callback.
	class oCBulleBroadphaseAabbCallback : public btBroadphaseAabbCallback
	{
	public:
		oCBulleBroadphaseAabbCallback(oCPhysicFilter const& filter, oTPhysicOverlapFunc func, void* userData)
			: m_oFilter(filter), m_pfFunc(func), m_pUserData(userData)
		{
		}

		bool process(btBroadphaseProxy const* proxy) override
		{
			if (oBtFilterAccepts(*proxy, m_oFilter))
				if (oIPhysicObject* owner = oBtOwner(static_cast<btCollisionObject const*>(proxy->m_clientObject)))
					m_pfFunc(*owner, m_pUserData);
			return true;
		}

	private:
		oCPhysicFilter const& m_oFilter;
		oTPhysicOverlapFunc m_pfFunc;
		void* m_pUserData;
	};
} // namespace

void oCBulletWorld::RawRayCast(oCPhysicFilter const& filter, oCVec3 const& from, oCVec3 const& to, oTPhysicRayHitFunc func, void* userData,
	bool filterBackFaces, oEPhysicHits hits)
{
	if (!func || !oBtIsSegment(from, to))
		return;
	oCBulletRayResultCallback callback(int(int16_t(filter.GetGroup())), int(int16_t(filter.GetMask())), func, userData, filterBackFaces, hits);
	m_oDynamicsWorld.rayTest(oBtVector(from), oBtVector(to), callback);
}

void oCBulletWorld::RawRayCastRequest(oCPhysicRaycastFilter const& filter, oCVec3 const& from, oCVec3 const& to, oTPhysicRayHitFunc func,
	void* userData, bool filterBackFaces, oEPhysicHits hits)
{
	if (!func || !oBtIsSegment(from, to))
		return;
	oCBulletRayWithMaskResultCallback callback(filter, func, userData, filterBackFaces, hits);
	m_oDynamicsWorld.rayTest(oBtVector(from), oBtVector(to), callback);
}

void oCBulletWorld::RawBoxCast(oCPhysicFilter const& filter, oCVec3 const& halfExtents, oCMatrix4 const& from, oCMatrix4 const& to,
	oTPhysicRayHitFunc func, void* userData)
{
	if (!func || !oBtIsFinite(halfExtents) || !oBtIsPath(from, to))
		return;
	btBoxShape box(oBtVector(halfExtents));
	// The null sweep function routes the hits to func. With All, farther hits are reported too, so
	// a caller who wants the nearest compares the fractions.
	oCSweepTestResultCallback callback(filter, nullptr, func, userData, oEPhysicHits::All);
	m_oDynamicsWorld.convexSweepTest(&box, oBtTransform(from), oBtTransform(to), callback, 0.f);
}

void oCBulletWorld::AabbTest(oCPhysicFilter const& filter, oCBox3 const& box, oTPhysicOverlapFunc func, void* userData)
{
	if (!func || !oBtIsFinite(box.m_v3Min) || !oBtIsFinite(box.m_v3Max))
		return;
	oCBulleBroadphaseAabbCallback callback(filter, func, userData);
	m_oBroadphase.aabbTest(oBtVector(box.m_v3Min), oBtVector(box.m_v3Max), callback);
}

void oCBulletWorld::RawConvexSweepTest(oCPhysicFilter const& filter, oIRigidObject& object, oCMatrix4 const& from, oCMatrix4 const& to,
	oTPhysicSweepHitFunc func, void* userData, oEPhysicHits hits)
{
	// Only convex shapes sweep; a mesh or shape list is refused, never cast.
	btConvexShape* shape = oBtGetSweepShape(object);
	if (!func || !shape || !oBtIsPath(from, to))
		return;
	oCSweepTestResultCallback callback(filter, func, nullptr, userData, hits);
	m_oDynamicsWorld.convexSweepTest(shape, oBtTransform(from), oBtTransform(to), callback, 0.f);
}

void oCBulletWorld::GetContacts(oCPhysicFilter const& filter, oIRigidObject& object, oTPhysicContactFunc func, void* userData)
{
	btCollisionObject* bullet = static_cast<btCollisionObject*>(object._GetApiCollisionObject());
	if (!func || !bullet)
		return;
	oCBulletContactSensorCallback callback(filter, *bullet, func, userData);
	m_oDynamicsWorld.contactTest(bullet, callback);
}

// --- ghost queries -----------------------------------------------------------------

// Brings the contact points of the ghost's own pairs up to date.
static void oBtDispatchGhostPairs(oCBulletWorld& world, btPairCachingGhostObject& ghost)
{
	btDiscreteDynamicsWorld& dynamics = world.GetDynamicsWorld();
	btDispatcher* dispatcher = dynamics.getDispatcher();
	// The ghost keeps a pair cache apart from the world's, so its pairs need a dispatch of their
	// own before their manifolds are read.
	dispatcher->dispatchAllCollisionPairs(ghost.getOverlappingPairCache(), dynamics.getDispatchInfo(), dispatcher);
}

// Appends one record per penetrating contact point and does not clear out first, so that several
// ghosts can gather into one vector. The walk goes from pairs to their algorithms, then to
// manifolds and points.
void oBtGetGhostCollisionPoints(oCBulletWorld& world, btPairCachingGhostObject& ghost, oCTVector<oCGhostCollisionData>& out)
{
	oBtDispatchGhostPairs(world, ghost);
	btHashedOverlappingPairCache* cache = ghost.getOverlappingPairCache();
	btManifoldArray& manifolds = world.GetManifoldScratch();
	for (int i = 0; i < cache->getNumOverlappingPairs(); ++i)
	{
		btBroadphasePair& pair = cache->getOverlappingPairArray()[i];
		if (!pair.m_algorithm)
			continue;
		// The scratch array is shared through the world, and getAllContactManifolds appends to it;
		// without the reset, the points of the previous pair would be reported again.
		manifolds.resize(0);
		pair.m_algorithm->getAllContactManifolds(manifolds);
		for (int m = 0; m < manifolds.size(); ++m)
		{
			btPersistentManifold const& manifold = *manifolds[m];
			bool const ghostFirst = manifold.getBody0() == &ghost;
			btCollisionObject const* other = ghostFirst ? manifold.getBody1() : manifold.getBody0();
			oIPhysicObject* owner = oBtOwner(other);
			for (int p = 0; p < manifold.getNumContacts(); ++p)
			{
				btManifoldPoint const& point = manifold.getContactPoint(p);
				// Manifolds also keep points that are near but apart. Written as a negated
				// less-than, the test drops these, exact touches at 0 and NaN alike.
				if (!(point.getDistance() < 0.f))
					continue;
				btVector3 const onGhost = ghostFirst ? point.getPositionWorldOnA() : point.getPositionWorldOnB();
				btVector3 const onOther = ghostFirst ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
				oCGhostCollisionData& record = out.Add();
				// Unlike in the world's queries, an object without an owner still gets its record,
				// with a null pointer and empty user data.
				record.m_pOther = owner;
				record.m_oOtherUserData = owner ? owner->m_oUserData : oCTypedPtr();
				record.m_v3Point = oBtVec3(onGhost);
				// Bullet's normal points from B to A, so the sign is chosen to make the record's
				// normal run from the ghost to the other object.
				record.m_v3Normal = oBtVec3(ghostFirst ? -point.m_normalWorldOnB : point.m_normalWorldOnB);
				// Runs from the ghost's point to the other's, which in an overlap is the way out
				// for the ghost. A ghost sunk 0.1 into a floor, with points at y = -0.1 and y = 0,
				// gets (0, 0.1, 0) here and a normal of (0, -1, 0).
				record.m_v3Penetration = oBtVec3(onOther - onGhost);
				// The group is read from the broadphase proxy, which an object has only while it
				// is in a world; without one the group is 0.
				record.m_u16OtherGroup = other->getBroadphaseHandle() ? uint16_t(other->getBroadphaseHandle()->m_collisionFilterGroup) : 0;
			}
		}
	}
}

// Appends one record per overlapping pair without looking at contact points. The pairs come from
// bounding boxes, so a listed object need not touch the ghost.
void oBtGetGhostIntersectObject(oCBulletWorld& world, btPairCachingGhostObject& ghost, oCTVector<oCGhostIntersectData>& out)
{
	oBtDispatchGhostPairs(world, ghost);
	btHashedOverlappingPairCache* cache = ghost.getOverlappingPairCache();
	for (int i = 0; i < cache->getNumOverlappingPairs(); ++i)
	{
		btBroadphasePair const& pair = cache->getOverlappingPairArray()[i];
		btCollisionObject const* first = static_cast<btCollisionObject const*>(pair.m_pProxy0->m_clientObject);
		btCollisionObject const* second = static_cast<btCollisionObject const*>(pair.m_pProxy1->m_clientObject);
		oCGhostIntersectData& record = out.Add();
		record = oCGhostIntersectData();
		record.m_pOther = oBtOwner(first == &ghost ? second : first);
	}
}
