#pragma once
// Shape lists over Bullet. Two objects share an installed shape list
// (oSBulletInstalledShapeList) and make one Bullet object per entry of its
// source list, placed by the entry's matrix, the list transform and the list
// scaling: oCBulletStaticSharedShapeList (static colliders) and
// oCBulletGhostShapeList (ghost colliders, their contact points gathered
// over all of them). oCBulletStaticShapeList is one object with a compound
// shape to which boxes are added one by one.
//
//     oIStaticSharedShapeList* walls = world.CreateStaticSharedShapeList(filter, handle, param);
//     walls->SetTransform(placement);        // every collider placed again
//     walls->SetLocalScaling(oCVec3(2.f));    // offsets and shapes doubled
//     walls->Activate(true);                 // every collider joins, one filter
//
// Cylinder entries collide as boxes of their radius and height; a mesh entry
// collides with the installed mesh (through the world's shape cache when it
// is active) and is placed by the list transform alone, its vertices being
// in the list's frame. Every shape carries the list scaling, rotated entries
// included. A new installed list joins the simulation at the next
// activation. Main thread only.

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include "Bullet/oBulletObjects.h"

class oCBulletShapeCache;
struct oSBulletInstalledShapeList;

// T is btCollisionObject or btPairCachingGhostObject.
template <class T>
class oCTBulletCollisionList
{
public:
	struct _oCCollider
	{
		_oCCollider(oIPhysicObject& owner, btCollisionShape& shape, oSBulletCollisionObjectParam const& param)
			: m_oBinding(owner, m_oObject, shape, param)
		{
		}
		T m_oObject;
		oCBulletCollisionObject m_oBinding;
		// Where the shape comes from: its own, the world's cache (held at
		// m_v3CacheScale) or the module's empty shape.
		enum EShape
		{
			Own,
			Cached,
			Empty
		} m_eShape = Own;
		oCVec3 m_v3CacheScale = oCVec3(1.f, 1.f, 1.f);
		oCBulletTriangleMeshShape const* m_pCacheSource = nullptr;
	};

	oCTBulletCollisionList(oSBulletCollisionObjectParam const& param, oIPhysicObject& owner) : m_pOwner(&owner), m_oParam(param) {}
	oCTBulletCollisionList(oCTBulletCollisionList const&) = delete;
	oCTBulletCollisionList& operator=(oCTBulletCollisionList const&) = delete;
	~oCTBulletCollisionList();

	void SetShapeCache(oCBulletShapeCache* cache) { m_pShapeCache = cache; }
	void SetInstalledShape(void* installed) { m_pInstalled = static_cast<oSBulletInstalledShapeList*>(installed); }
	oSBulletInstalledShapeList* GetInstalledShape() const { return m_pInstalled; }
	bool HasInstalledShape() const { return m_pInstalled != nullptr; }

	void _BuildColliders(oCMatrix4 const& transform, oCVec3 const& scaling);
	// Places every collider and gives every shape the scaling.
	void _ComputeAllColliderTransformsAndScaling(oCMatrix4 const& transform, oCVec3 const& scaling);
	void SetAllLocalScaling(oCMatrix4 const& transform, oCVec3 const& scaling) { _ComputeAllColliderTransformsAndScaling(transform, scaling); }
	// Colliders in the simulation leave it before they go.
	void _ClearColliders();

	// Moves every collider by delta.
	void SetPosition(oCVec3 const& delta);
	void SetFriction(float f);
	void SetRestitution(float r);
	// The first collider's; 0 without colliders.
	float GetFriction() const;
	float GetRestitution() const;
	void _Activate(bool on, oIPhysicWorld& world, oCPhysicFilter const& filter);
	void _AddedToWorld(oIPhysicWorld& world, oCPhysicFilter const& filter);
	void _RemovingFromWorld(oIPhysicWorld& world);

	unsigned GetColliderCount() const { return m_vColliders.GetLength(); }
	T& GrabCollider(unsigned i) { return m_vColliders[i]->m_oObject; }
	T const& GetCollider(unsigned i) const { return m_vColliders[i]->m_oObject; }

private:
	void _Refresh(_oCCollider& collider, bool shapeChanged);
	void _ReleaseShape(_oCCollider& collider);

	oCTVector<_oCCollider*> m_vColliders; // one per entry, in walking order
	oSBulletInstalledShapeList* m_pInstalled = nullptr;
	oCBulletShapeCache* m_pShapeCache = nullptr;
	oIPhysicObject* m_pOwner;
	oSBulletCollisionObjectParam m_oParam;
};

extern template class oCTBulletCollisionList<btCollisionObject>;
extern template class oCTBulletCollisionList<btPairCachingGhostObject>;

// What the two shared lists have in common; I is the interface, T the
// Bullet object of a collider.
template <class I, class T>
class oCTBulletSharedShapeList : public I
{
public:
	explicit oCTBulletSharedShapeList(oSBulletCollisionObjectParam const& param) : m_oColliders(param, *this) {}

	// The world's cache, for mesh entries; set before the list.
	void SetShapeCache(oCBulletShapeCache* cache) { m_oColliders.SetShapeCache(cache); }
	// Clears the colliders of the list installed before; builds the new
	// ones at the list transform and scaling, outside the simulation.
	void SetInstalledShape(void* installed) override;
	oC3dShapeList const* GetInstaledShapeList() const override;
	// Moves the colliders by the difference to the stored translation, so
	// that the same position twice moves nothing.
	void SetPosition(oCVec3 const& p) override;
	void SetTransform(oCMatrix4 const& m) override;
	void GetTransform(oCMatrix4& m) const override { m = m_m4Transform; }
	void SetFriction(float f) override { m_oColliders.SetFriction(f); }
	float GetFriction() const override { return m_oColliders.GetFriction(); }
	void SetRestitution(float r) override { m_oColliders.SetRestitution(r); }
	float GetRestitution() const override { return m_oColliders.GetRestitution(); }
	// No single Bullet object stands for the list.
	void* _GetApiCollisionObject() override { return nullptr; }
	void _Activate(bool on) override;
	void _AddedToWorld(oIPhysicWorld& world) override { m_oColliders._AddedToWorld(world, this->m_oFilter); }
	void _RemovingFromWorld() override;

	oCTBulletCollisionList<T>& GrabColliders() { return m_oColliders; }
	oCTBulletCollisionList<T> const& GetColliders() const { return m_oColliders; }

protected:
	oSBulletInstalledShapeList* m_pInstalled = nullptr;
	oCMatrix4 m_m4Transform;
	oCTBulletCollisionList<T> m_oColliders;
};

extern template class oCTBulletSharedShapeList<oIStaticSharedShapeList, btCollisionObject>;
extern template class oCTBulletSharedShapeList<oIGhostShapeList, btPairCachingGhostObject>;

class oCBulletStaticSharedShapeList : public oCTBulletSharedShapeList<oIStaticSharedShapeList, btCollisionObject>
{
	oREFLECTED_VIRTUAL_CLASS(oCBulletStaticSharedShapeList, oIStaticSharedShapeList, 21545622)
public:
	oCBulletStaticSharedShapeList() : oCBulletStaticSharedShapeList(oBtDefaultObjectParam()) {}
	explicit oCBulletStaticSharedShapeList(oSBulletCollisionObjectParam const& param)
		: oCTBulletSharedShapeList<oIStaticSharedShapeList, btCollisionObject>(param)
	{
	}
	// The scaling already stored changes nothing.
	void SetLocalScaling(oCVec3 const& s) override;
};

class oCBulletGhostShapeList : public oCTBulletSharedShapeList<oIGhostShapeList, btPairCachingGhostObject>
{
	oREFLECTED_VIRTUAL_CLASS(oCBulletGhostShapeList, oIGhostShapeList, 277822275)
public:
	oCBulletGhostShapeList() : oCBulletGhostShapeList(oBtDefaultObjectParam()) {}
	explicit oCBulletGhostShapeList(oSBulletCollisionObjectParam const& param)
		: oCTBulletSharedShapeList<oIGhostShapeList, btPairCachingGhostObject>(param)
	{
	}
	// Places and scales everything again, even with the stored scaling.
	void SetLocalScaling(oCVec3 const& s) override;
	// Cleared, then the contact points of each collider in turn.
	void GetGhostCollisionPoints(oCTVector<oCGhostCollisionData>& out);
};

// A Bullet compound shape built with its bounding-volume tree.
class oBtCompoundShape : public btCompoundShape
{
public:
	explicit oBtCompoundShape(bool) : btCompoundShape(true) {}
	oBtCompoundShape(oBtCompoundShape const&) = delete;
	~oBtCompoundShape() override;
};

class oCBulletStaticShapeList : public oCTBulletCollisionObjectOwner<oIStaticShapeList, oBtCompoundShape, bool>
{
	oREFLECTED_VIRTUAL_CLASS(oCBulletStaticShapeList, oIStaticShapeList, 21545621)
public:
	oCBulletStaticShapeList() : oCBulletStaticShapeList(oBtDefaultObjectParam()) {}
	explicit oCBulletStaticShapeList(oSBulletCollisionObjectParam const& param)
		: oCTBulletCollisionObjectOwner<oIStaticShapeList, oBtCompoundShape, bool>(true, param)
	{
	}
	int32_t GetShapesCount() const override { return m_oShape.getNumChildShapes(); }
	// A box of the box's half size, at its orientation, centred on its centre.
	void AddBox(oCOBox3 const& box) override;
	void RemoveAllShapes() override;
	void SetLocalScaling(oCVec3 const& s) override { _Scale(s, s); }
};
