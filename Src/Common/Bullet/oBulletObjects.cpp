/*
 * Implements how physics objects live in a Bullet world: construction, mass, activation under a
 * filter, bounding-box refresh and the scaling of static meshes. A constructor ties shape, Bullet
 * object and owner together, and activation then adds the object to the dynamics world. Static
 * meshes also depend on the world's shape cache: joining a world or changing the scale requests a
 * scaled copy, and leaving gives it back. The casts to oCBulletWorld are unchecked, so these
 * objects must only ever be put in a world of that class.
 */
#include "Bullet/oBulletObjects.h"

#include <cmath>

#include "Bullet/oBulletWorld.h"
#include "Kernel/Runtime/oConsole.h"
#include "Spatial/oTriangleMesh.h"

oSBulletCollisionObjectParam const& oBtDefaultObjectParam()
{
	// Built on first use, so it is ready even for a caller that runs during static initialization,
	// and the returned reference stays valid after the call.
	static oSBulletCollisionObjectParam const s_oParam;
	return s_oParam;
}

oSTriangleMesh const& oBtEmptyMesh()
{
	static oSTriangleMesh const s_oMesh;
	return s_oMesh;
}

bool oBtCheckMass(float mass)
{
	if (mass == FLT_MAX || (std::isfinite(mass) && mass >= 0.f))
		return true;
	oReportError("Bullet", "mass %g refused: a body needs a finite mass of 0 or more", double(mass));
	return false;
}

bool oBtCheckSize(float size)
{
	if (std::isfinite(size) && size >= 0.f)
		return true;
	oReportError("Bullet", "size %g refused: shapes need finite sizes of 0 or more", double(size));
	return false;
}

// --- oCBulletCollisionObject -------------------------------------------------------

oCBulletCollisionObject::oCBulletCollisionObject(
	oIPhysicObject& owner, btCollisionObject& object, btCollisionShape& shape, oSBulletCollisionObjectParam const& param)
	: m_pObject(&object)
{
	object.setCollisionShape(&shape);
	// Stored as an oIPhysicObject pointer, so code reading it back must cast the void pointer to
	// exactly that type. The owner is still under construction here; only its address is taken.
	object.setUserPointer(&owner);
	// This replaces all collision flags, so a kinematic object is not marked static as well.
	object.setCollisionFlags(param.m_bKinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
}

void oCBulletCollisionObject::Activate(oIPhysicWorld& world, oCPhysicFilter const& filter, bool on)
{
	btDiscreteDynamicsWorld& dynamics = static_cast<oCBulletWorld&>(world).GetDynamicsWorld();
	// The low 16 bits are sign-extended to Bullet's int: 0xFFFF becomes -1, which has every bit
	// set and so matches any nonzero group.
	if (on)
		dynamics.addCollisionObject(m_pObject, int(int16_t(filter.GetGroup())), int(int16_t(filter.GetMask())));
	else if (m_pObject->getBroadphaseHandle()) // a shape list's new colliders join only at the next activation
		dynamics.removeCollisionObject(m_pObject);
}

void oCBulletCollisionObject::Translate(oCVec3 const& delta)
{
	// Edits the transform in place and leaves the broadphase box as it was; the owners'
	// SetPosition refreshes it separately.
	btVector3& origin = m_pObject->getWorldTransform().getOrigin();
	origin += oBtVector(delta);
}

// --- oCBulletRigidBody -------------------------------------------------------------

oCBulletRigidBody::oCBulletRigidBody(oIPhysicObject& owner, btCollisionShape& shape, float mass)
	: m_oMotionState(), m_oBody(0.f, &m_oMotionState, &shape, btVector3(0, 0, 0))
{
	// The body was just built static with mass 0. A refused mass such as -1 is reported and the
	// body stays static, since 0 is accepted.
	if (!SetMass(shape, mass))
		SetMass(shape, 0.f);
	m_oBody.setUserPointer(&owner);
}

float oCBulletRigidBody::GetMass() const
{
	// Bullet stores the inverse: a mass of 2 is kept as 0.5 and read back as 2, while a mass set
	// as 0 reads back as FLT_MAX.
	float const inv = float(m_oBody.getInvMass());
	return inv == 0.f ? FLT_MAX : 1.f / inv;
}

bool oCBulletRigidBody::SetMass(btCollisionShape& shape, float mass)
{
	if (!oBtCheckMass(mass))
		return false;
	// Stays zero for a static body, which Bullet then gives a zero inverse inertia.
	btVector3 inertia(0, 0, 0);
	if (mass == FLT_MAX)
		mass = 0.f; // static for Bullet, as the constructor makes it
	else if (mass > 0.f)
		shape.calculateLocalInertia(mass, inertia);
	// Bullet also sets or clears its static flag here, according to whether the mass is zero.
	m_oBody.setMassProps(mass, inertia);
	// setMassProps changes only the local inertia. The world tensor depends on it and on the
	// orientation, and would otherwise stay stale until Bullet next updates it.
	m_oBody.updateInertiaTensor();
	return true;
}

void oCBulletRigidBody::Activate(oIPhysicWorld& world, oCPhysicFilter const& filter, bool on)
{
	btDiscreteDynamicsWorld& dynamics = static_cast<oCBulletWorld&>(world).GetDynamicsWorld();
	// addRigidBody gives a non-static body the world's gravity, so a gravity of its own has to be
	// set after activation.
	if (on)
		dynamics.addRigidBody(&m_oBody, int(int16_t(filter.GetGroup())), int(int16_t(filter.GetMask())));
	else
		dynamics.removeRigidBody(&m_oBody);
}

void oBtRefreshAabb(oIPhysicObject const& owner, btCollisionObject& object)
{
	// An inactive object has no broadphase entry to update; its box is computed when activation
	// adds it.
	if (owner.IsActive() && owner.GetWorld())
		static_cast<oCBulletWorld*>(owner.GetWorld())->GetDynamicsWorld().updateSingleAabb(&object);
}

// --- concrete classes --------------------------------------------------------------

void oCBulletDynamicBox::SetEnableCCD(bool on)
{
	// For half extents (1, 2, 0.5) the largest is 2, giving a motion threshold of 0.4 and a swept
	// sphere radius of 3.464.
	btVector3 const h = m_oShape.getHalfExtentsWithMargin();
	float const largest = float(h[h.maxAxis()]);
	// Off clears both: a zero threshold switches continuous collision off.
	m_oBody.m_oBody.setCcdMotionThreshold(on ? 0.2f * largest : 0.f);
	m_oBody.m_oBody.setCcdSweptSphereRadius(on ? 1.732f * largest : 0.f);
}

void oCBulletStaticBox::SetHalfExtent(btVector3 const& halfExtents)
{
	// Assigned in place, so the collision object's shape pointer stays valid. The new shape starts
	// unscaled, hence the scaling below: half extents (1, 1, 1) under a scaling of (2, 1, 1)
	// collide as (2, 1, 1).
	m_oShape = btBoxShape(halfExtents);
	m_oShape.setLocalScaling(oBtVector(m_v3LocalScaling));
	oBtRefreshAabb(*this, m_oObject);
}

void oCBulletStaticTriangleMesh::DebugDraw(oCImRenderer const& renderer, oCImDrawOpt const& options) const
{
	if (!GetWorld())
		return;
	oCBulletWorld& world = *static_cast<oCBulletWorld*>(GetWorld());
	oCColor const& c = options.m_oColor;
	world.SetupDebugDraw(renderer, options);
	// Asks the object for its current shape, so a scaled copy or the empty shape is drawn when
	// that is what collides.
	world.GetDynamicsWorld().debugDrawObject(m_oObject.getWorldTransform(), m_oObject.getCollisionShape(), btVector3(c.m_fR, c.m_fG, c.m_fB));
	world.TearDownDebugDraw();
}

template <class T>
static btConvexShape* oBtShapeIf(oIRigidObject& object)
{
	// The class id must match exactly, which is what makes the static_cast valid.
	return object.GetClassId() == T::c_uClassId ? &static_cast<T&>(object).m_oShape : nullptr;
}

btConvexShape* oBtGetSweepShape(oIRigidObject& object)
{
	// At most one entry is non-null, because the class ids differ. A new convex kind must be added
	// here, or sweeps get null for it; triangle meshes are absent because they are not convex.
	btConvexShape* shapes[] = {oBtShapeIf<oCBulletDynamicBox>(object), oBtShapeIf<oCBulletDynamicSphere>(object),
		oBtShapeIf<oCBulletDynamicCapsule>(object), oBtShapeIf<oCBulletDynamicCylinder>(object), oBtShapeIf<oCBulletDynamicConvex>(object),
		oBtShapeIf<oCBulletStaticBox>(object), oBtShapeIf<oCBulletStaticSphere>(object), oBtShapeIf<oCBulletStaticCylinder>(object),
		oBtShapeIf<oCBulletStaticCapsule>(object), oBtShapeIf<oCBulletStaticConvex>(object), oBtShapeIf<oCBulletGhostBox>(object),
		oBtShapeIf<oCBulletGhostSphere>(object), oBtShapeIf<oCBulletGhostCylinder>(object), oBtShapeIf<oCBulletGhostCapsule>(object)};
	for (btConvexShape* shape : shapes)
		if (shape)
			return shape;
	return nullptr;
}

oCBulletStaticTriangleMesh::oCBulletStaticTriangleMesh(oSTriangleMesh const& mesh, oSBulletCollisionObjectParam const& param)
	: oCTBulletCollisionObjectOwner<oIStaticTriangleMesh, oCBulletTriangleMeshShape, oSTriangleMesh>(mesh, param)
{
	// The base constructor has already bound m_oShape. The swap waits until here because
	// m_oEmptyShape is constructed after the base.
	if (m_oShape.IsEmpty())
		m_oObject.setCollisionShape(&m_oEmptyShape);
}

void oCBulletStaticTriangleMesh::SetLocalScaling(oCVec3 const& s)
{
	if (!std::isfinite(s.m_fX) || !std::isfinite(s.m_fY) || !std::isfinite(s.m_fZ))
	{
		oReportError("Bullet", "static mesh scaling (%g, %g, %g) refused: it needs finite components", double(s.m_fX), double(s.m_fY),
			double(s.m_fZ));
		return;
	}
	m_v3LocalScaling = s;
	_ApplyScaling();
}

void oCBulletStaticTriangleMesh::_AddedToWorld(oIPhysicWorld& world)
{
	oCTBulletCollisionObjectOwner::_AddedToWorld(world);
	// Applies a scaling kept while there was no world. It goes by GetWorld(), so the world pointer
	// must already be set when this runs.
	_ApplyScaling();
}

void oCBulletStaticTriangleMesh::_RemovingFromWorld()
{
	// Done while GetWorld() still answers, as the cache is reached through it. The object then
	// points back at its own mesh, not at a copy it no longer holds. The stored scaling remains
	// and is applied again in the next world.
	_ReleaseScaledShape();
	if (!m_oShape.IsEmpty())
		m_oObject.setCollisionShape(&m_oShape);
	oCTBulletCollisionObjectOwner::_RemovingFromWorld();
}

void oCBulletStaticTriangleMesh::_ReleaseScaledShape()
{
	if (!m_pScaledShape)
		return;
	// Released under the scale it was requested at. When going from 2 to 3, m_v3LocalScaling is
	// already 3 here, while m_v3ScaledShapeScale still says 2; _ApplyScaling updates it only after
	// this call.
	static_cast<oCBulletWorld*>(GetWorld())->GetShapeCache().Release(m_oShape, m_v3ScaledShapeScale);
	m_pScaledShape = nullptr;
}

void oCBulletStaticTriangleMesh::_ApplyScaling()
{
	// An empty mesh has nothing to scale; the cache needs the world.
	if (m_oShape.IsEmpty() || !GetWorld())
		return;
	oCBulletWorld& world = *static_cast<oCBulletWorld*>(GetWorld());
	bool const unscaled = oCBulletShapeCache::ScalesMatch(m_v3LocalScaling, oCVec3(1.f, 1.f, 1.f));
	// With a copy in use, its scale is compared; without one, only the unit scale needs no work.
	// Going from (2, 2, 2) back to (1, 1, 1) passes this test, requests nothing and restores the
	// unscaled mesh.
	if (m_pScaledShape ? oCBulletShapeCache::ScalesMatch(m_v3LocalScaling, m_v3ScaledShapeScale) : unscaled)
		return; // already colliding at this scale
	// Requested before the old copy is released, so a shared copy is not
	// left at no reference in between.
	oCBulletTriangleMeshShape* scaled = unscaled ? nullptr : world.GetShapeCache().Request(m_oShape, m_v3LocalScaling);
	_ReleaseScaledShape();
	m_pScaledShape = scaled;
	m_v3ScaledShapeScale = m_v3LocalScaling;
	m_oObject.setCollisionShape(scaled ? static_cast<btCollisionShape*>(scaled) : &m_oShape);
	// Pairs cached against the old shape are dropped; the box follows the new one.
	if (btBroadphaseProxy* proxy = m_oObject.getBroadphaseHandle())
		world.GetDynamicsWorld().getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, world.GetDynamicsWorld().getDispatcher());
	oBtRefreshAabb(*this, m_oObject);
}

// Defines the class's StaticConstructor, which labels its metaclass, and registers the class.
// Label must be a string literal, since its first character is tested: a literal without text sets
// no label.
#define oBULLET_REGISTER_(Class, Label) \
	void Class::StaticConstructor(oCMetaClass& meta) \
	{ \
		if (Label[0]) \
			meta.SetLabel(oCTStrLiteral<char>(Label)); \
	} \
	oREGISTER_CLASS(Class)

oBULLET_REGISTER_(oCBulletDynamicBox, "Bullet dynamic box")
oBULLET_REGISTER_(oCBulletDynamicSphere, "Bullet dynamic sphere")
oBULLET_REGISTER_(oCBulletDynamicCapsule, "Bullet dynamic capsule")
oBULLET_REGISTER_(oCBulletDynamicCylinder, "Bullet dynamic cylinder")
oBULLET_REGISTER_(oCBulletDynamicConvex, "Bullet dynamic convex")
oBULLET_REGISTER_(oCBulletStaticBox, "Bullet static box")
oBULLET_REGISTER_(oCBulletStaticSphere, "")
oBULLET_REGISTER_(oCBulletStaticCylinder, "")
oBULLET_REGISTER_(oCBulletStaticCapsule, "")
oBULLET_REGISTER_(oCBulletStaticConvex, "")
oBULLET_REGISTER_(oCBulletStaticTriangleMesh, "")
oBULLET_REGISTER_(oCBulletGhostBox, "")
oBULLET_REGISTER_(oCBulletGhostSphere, "")
oBULLET_REGISTER_(oCBulletGhostCylinder, "")
oBULLET_REGISTER_(oCBulletGhostCapsule, "")
