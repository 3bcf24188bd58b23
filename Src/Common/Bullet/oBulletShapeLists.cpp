/*
 * Places one Bullet object per entry of an installed shape list, so that a list can stand in a
 * world under its own transform and scaling. Installing a record builds the colliders; later
 * changes walk source entries and colliders side by side by index, so the source list must keep
 * its order meanwhile. The shared lists hold the transform and scaling and pass changes down to
 * their colliders. The static list at the end instead gathers boxes as children of a single
 * compound shape.
 */
#include "Bullet/oBulletShapeLists.h"

#include "Bullet/oBulletPhysicModule.h"
#include "Bullet/oBulletWorld.h"
#include "Math/Geometry/oBox.h"
#include "Spatial/o3dShapeList.h"

namespace
{
	btDiscreteDynamicsWorld* oBtDynamicsOf(oIPhysicObject const& owner)
	{
		return owner.GetWorld() ? &static_cast<oCBulletWorld*>(owner.GetWorld())->GetDynamicsWorld() : nullptr;
	}

	// The entry's centre in its own frame.
	oCVec3 oBtEntryCentre(oI3dShape const& entry)
	{
		// Meshes must not come here, as the default branch would read them as boxes; the caller
		// handles them first.
		switch (entry.GetKind())
		{
		case oCCylinder3dShape::c_uKind:
		{
			oCCylinder const& c = static_cast<oCCylinder3dShape const&>(entry).m_oCylinder;
			// Bottom and top are measured from the centre: with -1 and 3 the middle lies 1 above
			// it.
			return c.m_v3Center + oCVec3(0.f, (c.m_fTop + c.m_fBottom) * 0.5f, 0.f);
		}
		case oCSphere3dShape::c_uKind:
			return static_cast<oCSphere3dShape const&>(entry).m_oSphere.m_v3Center;
		default:
		{
			oCBox3 const& b = static_cast<oCBox3dShape const&>(entry).m_oBox;
			return (b.m_v3Min + b.m_v3Max) * 0.5f;
		}
		}
	}
} // namespace

// --- oCTBulletCollisionList ----------------------------------------------------------

template <class T>
oCTBulletCollisionList<T>::~oCTBulletCollisionList()
{
	if (m_pInstalled)
		_ClearColliders();
}

// Makes the colliders in entry order, each with a mark of who frees its shape, then places and
// scales them all. Old colliders must have been cleared before, since new ones are added at the
// end.
template <class T>
void oCTBulletCollisionList<T>::_BuildColliders(oCMatrix4 const& transform, oCVec3 const& scaling)
{
	if (!m_pInstalled || !m_pInstalled->m_pSource)
		return;
	m_vColliders.Reserve(m_pInstalled->m_vShapes.GetLength());
	unsigned i = 0;
	for (oI3dShape const* entry = m_pInstalled->m_pSource->GetFirst(); entry && i < m_pInstalled->m_vShapes.GetLength();
		 entry = entry->GetNext(), ++i)
	{
		// Left null when no shape can be made; the shared empty shape then takes its place, so
		// that collider and entry indexes stay aligned.
		btCollisionShape* shape = nullptr;
		typename _oCCollider::EShape kind = _oCCollider::Own;
		switch (entry->GetKind())
		{
		case oCCylinder3dShape::c_uKind:
		{
			oCCylinder const& c = static_cast<oCCylinder3dShape const*>(entry)->m_oCylinder;
			shape = new btBoxShape(btVector3(c.m_fRadius, (c.m_fTop - c.m_fBottom) * 0.5f, c.m_fRadius));
			break;
		}
		case oCSphere3dShape::c_uKind:
			shape = new btSphereShape(static_cast<oCSphere3dShape const*>(entry)->m_oSphere.m_fRadius);
			break;
		case oCMesh3dShape::c_uKind:
		{
			oCBulletTriangleMeshShape const& installed = *static_cast<oCBulletTriangleMeshShape const*>(m_pInstalled->m_vShapes[i]);
			if (installed.IsEmpty())
				break; // no tree over no triangles: the empty shape below
			// With a cache, the scaled mesh is requested from it and can be shared; otherwise this
			// collider gets a mesh shape of its own, whose scaling it can set without touching the
			// installed one.
			if (m_pShapeCache && m_pShapeCache->IsActive())
			{
				shape = m_pShapeCache->Request(installed, oCVec3(1.f, 1.f, 1.f));
				kind = _oCCollider::Cached;
			}
			else
				shape = new oCBulletTriangleMeshShape(installed.GetData());
			break;
		}
		default:
		{
			oCBox3 const& b = static_cast<oCBox3dShape const*>(entry)->m_oBox;
			shape = new btBoxShape(oBtVector((b.m_v3Max - b.m_v3Min) * 0.5f));
			break;
		}
		}
		if (!shape)
		{
			shape = &g_oBulletPhysicModule.GetEmptyShape();
			kind = _oCCollider::Empty;
		}
		_oCCollider* collider = new _oCCollider(*m_pOwner, *shape, m_oParam);
		collider->m_eShape = kind;
		if (kind == _oCCollider::Cached)
			collider->m_pCacheSource = static_cast<oCBulletTriangleMeshShape const*>(m_pInstalled->m_vShapes[i]);
		m_vColliders.AddCopy(collider);
	}
	_ComputeAllColliderTransformsAndScaling(transform, scaling);
}

template <class T>
void oCTBulletCollisionList<T>::_ComputeAllColliderTransformsAndScaling(oCMatrix4 const& parent, oCVec3 const& s)
{
	if (!m_pInstalled || !m_pInstalled->m_pSource)
		return;
	unsigned i = 0;
	for (oI3dShape const* entry = m_pInstalled->m_pSource->GetFirst(); entry && i < m_vColliders.GetLength(); entry = entry->GetNext(), ++i)
	{
		_oCCollider& collider = *m_vColliders[i];
		bool shapeChanged = false;
		if (entry->GetKind() == oCMesh3dShape::c_uKind)
		{
			// Mesh vertices are already in the list's frame.
			oBtSetTransform(collider.m_oObject, parent);
			if (collider.m_eShape == _oCCollider::Cached)
			{
				// A cached shape may be in use elsewhere, so it is not rescaled in place: the
				// collider changes to one requested for the new scaling.
				if (!oCBulletShapeCache::ScalesMatch(collider.m_v3CacheScale, s))
				{
					// Requested before the release, so that a shared copy is
					// not left unreferenced in between.
					btCollisionShape* scaled = m_pShapeCache->Request(*collider.m_pCacheSource, s);
					// Given back under the scaling it was held with, so this must run before
					// m_v3CacheScale is overwritten.
					m_pShapeCache->Release(*collider.m_pCacheSource, collider.m_v3CacheScale);
					collider.m_v3CacheScale = s;
					collider.m_oObject.setCollisionShape(scaled);
					shapeChanged = true;
				}
			}
			else if (collider.m_eShape == _oCCollider::Own)
				collider.m_oObject.getCollisionShape()->setLocalScaling(oBtVector(s));
		}
		else
		{
			// Bullet's box and sphere are centred on their origin, so the entry's centre moves
			// into the matrix, turned by its rows. An unrotated entry at (1, 0, 0) with centre (0,
			// 2, 0) lands at (1, 2, 0); a list scaling of (2, 3, 1) then moves it to (2, 6, 0).
			oCMatrix4 local = entry->GetMatrix();
			oCVec3 const c = oBtEntryCentre(*entry);
			if (c.m_fX != 0.f || c.m_fY != 0.f || c.m_fZ != 0.f)
				local.SetTranslation(local.GetTranslation() + local.GetRow(0) * c.m_fX + local.GetRow(1) * c.m_fY + local.GetRow(2) * c.m_fZ);
			oCVec3 const t = local.GetTranslation();
			local.SetTranslation(oCVec3(t.m_fX * s.m_fX, t.m_fY * s.m_fY, t.m_fZ * s.m_fZ));
			oCMatrix4 world;
			world.Mul(parent, local); // the entry's matrix, then the list's
			oBtSetTransform(collider.m_oObject, world);
			// The list scaling itself: a scaling projected on a rotated
			// entry's axes can come out negative and turn the shape inside out.
			if (collider.m_eShape == _oCCollider::Own)
				collider.m_oObject.getCollisionShape()->setLocalScaling(oBtVector(s));
		}
		_Refresh(collider, shapeChanged);
	}
}

// Brings the broadphase up to date after a move or a shape change. An object without a proxy is
// not in a world, so it has no box there to update.
template <class T>
void oCTBulletCollisionList<T>::_Refresh(_oCCollider& collider, bool shapeChanged)
{
	btDiscreteDynamicsWorld* dynamics = oBtDynamicsOf(*m_pOwner);
	btBroadphaseProxy* proxy = collider.m_oObject.getBroadphaseHandle();
	if (!dynamics || !proxy)
		return;
	// Pairs cached against the old shape are dropped; the box follows the new one.
	if (shapeChanged)
		dynamics->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dynamics->getDispatcher());
	dynamics->updateSingleAabb(&collider.m_oObject);
}

// The empty shape belongs to the module and falls through both branches. m_pCacheSource points at
// a shape of the installed record, so the record must still exist when a cached collider is
// released.
template <class T>
void oCTBulletCollisionList<T>::_ReleaseShape(_oCCollider& collider)
{
	if (collider.m_eShape == _oCCollider::Cached)
		m_pShapeCache->Release(*collider.m_pCacheSource, collider.m_v3CacheScale);
	else if (collider.m_eShape == _oCCollider::Own)
		delete collider.m_oObject.getCollisionShape();
}

template <class T>
void oCTBulletCollisionList<T>::_ClearColliders()
{
	btDiscreteDynamicsWorld* dynamics = oBtDynamicsOf(*m_pOwner);
	for (_oCCollider* collider : m_vColliders)
	{
		// Taken out of the world before the shape and the object are freed, as the world would
		// otherwise keep a pointer to freed memory.
		if (dynamics && collider->m_oObject.getBroadphaseHandle())
			dynamics->removeCollisionObject(&collider->m_oObject);
		_ReleaseShape(*collider);
		delete collider;
	}
	m_vColliders.Clear();
}

// Takes an offset, not a position. A pure move leaves rotation and scaling alone, so the colliders
// shift without a new pass over the entries.
template <class T>
void oCTBulletCollisionList<T>::SetPosition(oCVec3 const& delta)
{
	for (_oCCollider* collider : m_vColliders)
	{
		collider->m_oBinding.Translate(delta);
		_Refresh(*collider, false);
	}
}

template <class T>
void oCTBulletCollisionList<T>::SetFriction(float f)
{
	for (_oCCollider* collider : m_vColliders)
		collider->m_oObject.setFriction(f);
}

template <class T>
void oCTBulletCollisionList<T>::SetRestitution(float r)
{
	for (_oCCollider* collider : m_vColliders)
		collider->m_oObject.setRestitution(r);
}

template <class T>
float oCTBulletCollisionList<T>::GetFriction() const
{
	// The setter writes the same value to all colliders, so the first can answer for them; with no
	// colliders the answer is 0.
	return m_vColliders.GetLength() ? float(m_vColliders[0]->m_oObject.getFriction()) : 0.f;
}

template <class T>
float oCTBulletCollisionList<T>::GetRestitution() const
{
	return m_vColliders.GetLength() ? float(m_vColliders[0]->m_oObject.getRestitution()) : 0.f;
}

template <class T>
void oCTBulletCollisionList<T>::_Activate(bool on, oIPhysicWorld& world, oCPhysicFilter const& filter)
{
	for (_oCCollider* collider : m_vColliders)
		collider->m_oBinding.Activate(world, filter, on);
}

template <class T>
void oCTBulletCollisionList<T>::_AddedToWorld(oIPhysicWorld& world, oCPhysicFilter const& filter)
{
	for (_oCCollider* collider : m_vColliders)
		collider->m_oBinding.AddedToWorld(world, filter);
}

template <class T>
void oCTBulletCollisionList<T>::_RemovingFromWorld(oIPhysicWorld& world)
{
	if (!m_pInstalled)
		return;
	for (_oCCollider* collider : m_vColliders)
		collider->m_oBinding.RemovingFromWorld(world);
}

template class oCTBulletCollisionList<btCollisionObject>;
template class oCTBulletCollisionList<btPairCachingGhostObject>;

// --- the shared lists --------------------------------------------------------------

template <class I, class T>
void oCTBulletSharedShapeList<I, T>::SetInstalledShape(void* installed)
{
	// The old colliders go while their record is still the current one. A null handle then leaves
	// the list without colliders.
	if (m_pInstalled)
		m_oColliders._ClearColliders();
	m_pInstalled = static_cast<oSBulletInstalledShapeList*>(installed);
	// _BuildColliders reads the collider list's own record pointer, so the new record must be
	// handed over first.
	m_oColliders.SetInstalledShape(installed);
	if (m_pInstalled)
		m_oColliders._BuildColliders(m_m4Transform, this->m_v3LocalScaling);
}

template <class I, class T>
oC3dShapeList const* oCTBulletSharedShapeList<I, T>::GetInstaledShapeList() const
{
	return m_pInstalled ? m_pInstalled->m_pSource : nullptr;
}

template <class I, class T>
void oCTBulletSharedShapeList<I, T>::SetPosition(oCVec3 const& p)
{
	// Taken before the stored transform changes: a move from x = 1 to x = 4 passes on 3.
	oCVec3 const delta = p - m_m4Transform.GetTranslation();
	m_m4Transform.SetTranslation(p);
	m_oColliders.SetPosition(delta);
}

template <class I, class T>
void oCTBulletSharedShapeList<I, T>::SetTransform(oCMatrix4 const& m)
{
	m_m4Transform = m;
	// A new rotation also moves entries that lie off the list's origin, so the whole placement is
	// computed again.
	m_oColliders._ComputeAllColliderTransformsAndScaling(m_m4Transform, this->m_v3LocalScaling);
}

template <class I, class T>
void oCTBulletSharedShapeList<I, T>::_Activate(bool on)
{
	oIPhysicObject::_Activate(on);
	m_oColliders._Activate(on, *this->m_pWorld, this->m_oFilter);
}

template <class I, class T>
void oCTBulletSharedShapeList<I, T>::_RemovingFromWorld()
{
	// The world's clean-up may take a leftover list out once per collider.
	if (this->m_pWorld)
		m_oColliders._RemovingFromWorld(*this->m_pWorld);
}

template class oCTBulletSharedShapeList<oIStaticSharedShapeList, btCollisionObject>;
template class oCTBulletSharedShapeList<oIGhostShapeList, btPairCachingGhostObject>;

void oCBulletStaticSharedShapeList::SetLocalScaling(oCVec3 const& s)
{
	oCVec3 const& stored = m_v3LocalScaling;
	if (s.m_fX == stored.m_fX && s.m_fY == stored.m_fY && s.m_fZ == stored.m_fZ)
		return;
	m_v3LocalScaling = s;
	if (m_pInstalled)
		m_oColliders.SetAllLocalScaling(m_m4Transform, s);
}

void oCBulletGhostShapeList::SetLocalScaling(oCVec3 const& s)
{
	m_v3LocalScaling = s;
	m_oColliders._ComputeAllColliderTransformsAndScaling(m_m4Transform, s);
}

void oCBulletGhostShapeList::GetGhostCollisionPoints(oCTVector<oCGhostCollisionData>& out)
{
	// Cleared once here because the gathering below appends, one ghost per collider.
	out.Clear();
	if (!m_pWorld)
		return;
	oCBulletWorld& world = *static_cast<oCBulletWorld*>(m_pWorld);
	for (unsigned i = 0; i < m_oColliders.GetColliderCount(); ++i)
		oBtGetGhostCollisionPoints(world, m_oColliders.GrabCollider(i), out);
}

// --- oCBulletStaticShapeList -------------------------------------------------------

oBtCompoundShape::~oBtCompoundShape()
{
	// btCompoundShape does not own its children, so they are deleted here.
	for (int i = getNumChildShapes(); i-- > 0;)
		delete getChildShape(i);
}

void oCBulletStaticShapeList::AddBox(oCOBox3 const& box)
{
	// A box shape is centred on its origin, so the box's centre goes into the placement: corners
	// (0, 0, 0) and (2, 4, 2) give half extents (1, 2, 1) and a child moved by (1, 2, 1) in the
	// box's frame.
	btBoxShape* child = new btBoxShape(oBtVector((box.m_b3Box.m_v3Max - box.m_b3Box.m_v3Min) * 0.5f));
	oCMatrix4 placement = box.m_m4Transform;
	placement.SetTranslation(box.m_m4Transform.TransformPoint((box.m_b3Box.m_v3Min + box.m_b3Box.m_v3Max) * 0.5f));
	m_oShape.addChildShape(oBtTransform(placement), child);
	oBtRefreshAabb(*this, m_oObject);
}

void oCBulletStaticShapeList::RemoveAllShapes()
{
	// Bullet fills a removed slot with the last child, so going from the end skips no child. Each
	// is detached before it is deleted, so that the compound does not hold a freed pointer.
	for (int i = m_oShape.getNumChildShapes(); i-- > 0;)
	{
		btCollisionShape* child = m_oShape.getChildShape(i);
		m_oShape.removeChildShapeByIndex(i);
		delete child;
	}
	oBtRefreshAabb(*this, m_oObject);
}

void oCBulletStaticShapeList::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBulletStaticShapeList)
void oCBulletStaticSharedShapeList::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBulletStaticSharedShapeList)
void oCBulletGhostShapeList::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBulletGhostShapeList)
