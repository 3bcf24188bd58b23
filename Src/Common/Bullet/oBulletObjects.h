#pragma once
// The physics objects over Bullet: two bindings (oCBulletCollisionObject for
// objects that do not move by simulation, oCBulletRigidBody for simulated
// bodies), the owner templates that put an interface, a Bullet shape and a
// Bullet object together, and the concrete classes of every kind built here.
// Every Bullet object made carries its oIPhysicObject as user pointer.
//
//     oCBulletDynamicBox box(2.f, btVector3(0.5f, 0.5f, 0.5f));  // mass, half extents
//     box.GetMass();   // 2; FLT_MAX only for a static body (inverse mass 0)
//
// Objects are made and destroyed through oCBulletWorld; main thread only.

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cfloat>
#include <utility>

#include "Bullet/oBulletCommon.h"
#include "Bullet/oBulletShapes.h"
#include "Physics/oPhysicObject.h"

class oIPhysicWorld;

typedef std::pair<float, float> oTBtShapePair;

// A Y-axis cylinder from (radius, half height).
class oBtCylinderShape : public btCylinderShape
{
public:
	explicit oBtCylinderShape(oTBtShapePair const& p) : btCylinderShape(btVector3(p.first, p.second, p.first)) {}
};

// A Y-axis capsule from (radius, distance between the cap centres).
class oBtCapsuleShape : public btCapsuleShape
{
public:
	explicit oBtCapsuleShape(oTBtShapePair const& p) : btCapsuleShape(p.first, p.second) {}
};

class oCBulletCollisionObject
{
public:
	oCBulletCollisionObject(oIPhysicObject& owner, btCollisionObject& object, btCollisionShape& shape, oSBulletCollisionObjectParam const& param);

	void AddedToWorld(oIPhysicWorld&, oCPhysicFilter const&) {}
	void RemovingFromWorld(oIPhysicWorld&) {}
	void Activate(oIPhysicWorld& world, oCPhysicFilter const& filter, bool on);
	bool IsKinematic() const { return (m_pObject->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) != 0; }
	void SetPosition(oCVec3 const& p) { oBtSetTransformOrigin(*m_pObject, p); }
	void Translate(oCVec3 const& delta);
	void SetTransform(oCMatrix4 const& m) { oBtSetTransform(*m_pObject, m); }
	void GetTransform(oCMatrix4& m) const { oBtGetMatrix(m_pObject->getWorldTransform(), m); }

	btCollisionObject* m_pObject;
};

class oCBulletRigidBody
{
public:
	oCBulletRigidBody(oIPhysicObject& owner, btCollisionShape& shape, float mass);

	void AddedToWorld(oIPhysicWorld&, oCPhysicFilter const&) {}
	void RemovingFromWorld(oIPhysicWorld&) {}
	void Activate(oIPhysicWorld& world, oCPhysicFilter const& filter, bool on);
	// FLT_MAX only for a static body (inverse mass 0), else 1 / inverse mass.
	float GetMass() const;
	float GetInvMass() const { return float(m_oBody.getInvMass()); }
	// FLT_MAX and 0 make the body static; a NaN or negative mass is refused.
	// The world inertia tensor is refreshed.
	bool SetMass(btCollisionShape& shape, float mass);
	void SetPosition(oCVec3 const& p) { oBtSetTransformOrigin(m_oBody, p); }
	void SetTransform(oCMatrix4 const& m) { oBtSetTransform(m_oBody, m); }
	void GetTransform(oCMatrix4& m) const { oBtGetMatrix(m_oBody.getWorldTransform(), m); }
	oCVec3 GetPosition() const { return oBtVec3(m_oBody.getWorldTransform().getOrigin()); }
	// Active again; a body that may not sleep or is not simulated keeps its state.
	void Wake() { m_oBody.setActivationState(ACTIVE_TAG); }

	btDefaultMotionState m_oMotionState;
	btRigidBody m_oBody;
};

inline btVector3 oBtAxisFactor(bool x, bool y, bool z)
{
	return btVector3(x ? 1.f : 0.f, y ? 1.f : 0.f, z ? 1.f : 0.f);
}

// True for a finite mass >= 0 or FLT_MAX; reports the refusal.
bool oBtCheckMass(float mass);
// True for finite sizes >= 0; reports the refusal.
bool oBtCheckSize(float size);

// Refreshes the object's bounding box in its world when it is in one.
void oBtRefreshAabb(oIPhysicObject const& owner, btCollisionObject& object);

// O is the Bullet object: a plain collision object, or a pair-caching ghost.
template <class I, class S, class A, class O = btCollisionObject>
class oCTBulletCollisionObjectOwner : public I
{
public:
	oCTBulletCollisionObjectOwner(A const& arg, oSBulletCollisionObjectParam const& param) : m_oShape(arg), m_oBinding(*this, m_oObject, m_oShape, param)
	{
	}

	void _AddedToWorld(oIPhysicWorld& world) override { m_oBinding.AddedToWorld(world, this->m_oFilter); }
	void _RemovingFromWorld() override { m_oBinding.RemovingFromWorld(*this->m_pWorld); }
	void _Activate(bool on) override
	{
		oIPhysicObject::_Activate(on);
		m_oBinding.Activate(*this->m_pWorld, this->m_oFilter, on);
	}
	// A static object in the simulation gets no bounding-box update from the
	// steps: a move refreshes it at once, or queries would miss the object.
	void SetPosition(oCVec3 const& p) override
	{
		m_oBinding.SetPosition(p);
		oBtRefreshAabb(*this, m_oObject);
	}
	void SetTransform(oCMatrix4 const& m) override
	{
		m_oBinding.SetTransform(m);
		oBtRefreshAabb(*this, m_oObject);
	}
	void GetTransform(oCMatrix4& m) const override { m_oBinding.GetTransform(m); }
	void SetFriction(float f) override { m_oObject.setFriction(f); }
	float GetFriction() const override { return float(m_oObject.getFriction()); }
	void SetRestitution(float r) override { m_oObject.setRestitution(r); }
	float GetRestitution() const override { return float(m_oObject.getRestitution()); }
	void* _GetApiCollisionObject() override { return &m_oObject; }
	bool IsKinematic() const { return m_oBinding.IsKinematic(); }
	// Keeps stored as the object's scaling and scales the shape by full.
	void _Scale(oCVec3 const& stored, oCVec3 const& full)
	{
		this->m_v3LocalScaling = stored;
		m_oShape.setLocalScaling(oBtVector(full));
		oBtRefreshAabb(*this, m_oObject);
	}

	S m_oShape;
	O m_oObject;
	oCBulletCollisionObject m_oBinding;
};

template <class I, class S, class A>
using oCTBulletGhostObjectOwner = oCTBulletCollisionObjectOwner<I, S, A, btPairCachingGhostObject>;

template <class I, class S, class A>
class oCTBulletRigidBodyOwner : public I
{
public:
	oCTBulletRigidBodyOwner(A const& arg, float mass) : m_oShape(arg), m_oBody(*this, m_oShape, mass) {}

	void _AddedToWorld(oIPhysicWorld& world) override { m_oBody.AddedToWorld(world, this->m_oFilter); }
	void _RemovingFromWorld() override { m_oBody.RemovingFromWorld(*this->m_pWorld); }
	void _Activate(bool on) override
	{
		oIPhysicObject::_Activate(on);
		m_oBody.Activate(*this->m_pWorld, this->m_oFilter, on);
	}
	void SetPosition(oCVec3 const& p) override { m_oBody.SetPosition(p); }
	void SetTransform(oCMatrix4 const& m) override { m_oBody.SetTransform(m); }
	void GetTransform(oCMatrix4& m) const override { m_oBody.GetTransform(m); }
	void SetFriction(float f) override { m_oBody.m_oBody.setFriction(f); }
	float GetFriction() const override { return float(m_oBody.m_oBody.getFriction()); }
	void SetRestitution(float r) override { m_oBody.m_oBody.setRestitution(r); }
	float GetRestitution() const override { return float(m_oBody.m_oBody.getRestitution()); }
	void* _GetApiCollisionObject() override { return &m_oBody.m_oBody; }
	float GetMass() const override { return m_oBody.GetMass(); }
	float GetInvMass() const override { return m_oBody.GetInvMass(); }
	bool SetMass(float mass) override { return m_oBody.SetMass(m_oShape, mass); }
	oCVec3 GetPosition() const override { return m_oBody.GetPosition(); }
	oCVec3 GetSpeed() const override { return oBtVec3(m_oBody.m_oBody.getLinearVelocity()); }
	void SetSpeed(oCVec3 const& v) override
	{
		m_oBody.Wake();
		m_oBody.m_oBody.setLinearVelocity(oBtVector(v));
	}
	void ApplyCentralForce(oCVec3 const& f) override
	{
		m_oBody.Wake();
		m_oBody.m_oBody.applyCentralForce(oBtVector(f));
	}
	void ApplyForce(oCVec3 const& f, oCVec3 const& p) override
	{
		m_oBody.Wake();
		m_oBody.m_oBody.applyForce(oBtVector(f), oBtVector(p));
	}
	void ApplyCentralImpulse(oCVec3 const& j) override
	{
		m_oBody.Wake();
		m_oBody.m_oBody.applyCentralImpulse(oBtVector(j));
	}
	void ApplyImpulse(oCVec3 const& j, oCVec3 const& p) override
	{
		m_oBody.Wake();
		m_oBody.m_oBody.applyImpulse(oBtVector(j), oBtVector(p));
	}
	void SetDamping(float linear, float angular) override { m_oBody.m_oBody.setDamping(linear, angular); }
	void SetTranslationConstraint(bool x, bool y, bool z) override { m_oBody.m_oBody.setLinearFactor(oBtAxisFactor(x, y, z)); }
	void SetRotationConstraint(bool x, bool y, bool z) override { m_oBody.m_oBody.setAngularFactor(oBtAxisFactor(x, y, z)); }
	void SetAsleep() override { m_oBody.m_oBody.setActivationState(WANTS_DEACTIVATION); }
	void SetAwake() override { m_oBody.Wake(); }
	void _Scale(oCVec3 const& stored, oCVec3 const& full)
	{
		this->m_v3LocalScaling = stored;
		m_oShape.setLocalScaling(oBtVector(full));
		oBtRefreshAabb(*this, m_oBody.m_oBody);
	}

	S m_oShape;
	oCBulletRigidBody m_oBody;
};

oSBulletCollisionObjectParam const& oBtDefaultObjectParam();
oSTriangleMesh const& oBtEmptyMesh();

// Sizes are those the shape collides with, margin included; scaling keeps
// per kind what the shape can follow and hands the shape the full vector.
#define oBULLET_BOX_SIZES_ \
	oCVec3 GetHalfExtent() const override { return oBtVec3(this->m_oShape.getHalfExtentsWithMargin()); } \
	oCVec3 GetExtent() const override { return GetHalfExtent() * 2.f; } \
	void SetLocalScaling(oCVec3 const& s) override { this->_Scale(s, s); }
#define oBULLET_SPHERE_SIZES_ \
	float GetRadius() const override { return float(this->m_oShape.getRadius()); } \
	void SetLocalScaling(oCVec3 const& s) override { this->_Scale(oCVec3(s.m_fX, s.m_fX, s.m_fX), s); }
#define oBULLET_CYLINDER_SIZES_ \
	float GetRadius() const override { return float(this->m_oShape.getHalfExtentsWithMargin().x()); } \
	float GetHalfHeight() const override { return float(this->m_oShape.getHalfExtentsWithMargin().y()); } \
	void SetLocalScaling(oCVec3 const& s) override { this->_Scale(oCVec3(s.m_fX, s.m_fY, s.m_fX), s); }
#define oBULLET_CAPSULE_SIZES_ \
	float GetRadius() const override { return float(this->m_oShape.getRadius()); } \
	void SetLocalScaling(oCVec3 const& s) override { this->_Scale(oCVec3(s.m_fX, s.m_fY, s.m_fX), s); }
#define oBULLET_CAPSULE_HEIGHT_ \
	float GetHeight() const override { return 2.f * float(this->m_oShape.getHalfHeight()); }
#define oBULLET_CAPSULE_HALF_HEIGHT_ \
	float GetHalfHeight() const override { return float(this->m_oShape.getHalfHeight()); }

#define oBULLET_RIGID_CLASS_(Class, Interface, Shape, Arg, Id, DefaultArg, DefaultMass, ...) \
	class Class : public oCTBulletRigidBodyOwner<Interface, Shape, Arg> \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Class, Interface, Id) \
	public: \
		Class() : Class(DefaultMass, DefaultArg) {} \
		Class(float mass, Arg const& arg) : oCTBulletRigidBodyOwner<Interface, Shape, Arg>(arg, mass) {} \
		__VA_ARGS__ \
	};
#define oBULLET_STATIC_CLASS_(Class, Interface, Shape, Arg, Id, DefaultArg, ...) \
	class Class : public oCTBulletCollisionObjectOwner<Interface, Shape, Arg> \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Class, Interface, Id) \
	public: \
		Class() : Class(DefaultArg, oBtDefaultObjectParam()) {} \
		Class(Arg const& arg, oSBulletCollisionObjectParam const& param) : oCTBulletCollisionObjectOwner<Interface, Shape, Arg>(arg, param) {} \
		__VA_ARGS__ \
	};
#define oBULLET_GHOST_CLASS_(Class, Interface, Shape, Arg, Id, DefaultArg, ...) \
	class Class : public oCTBulletGhostObjectOwner<Interface, Shape, Arg> \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Class, Interface, Id) \
	public: \
		Class() : Class(DefaultArg, oBtDefaultObjectParam()) {} \
		Class(Arg const& arg, oSBulletCollisionObjectParam const& param) : oCTBulletGhostObjectOwner<Interface, Shape, Arg>(arg, param) {} \
		__VA_ARGS__ \
	};

class oCBulletDynamicBox : public oCTBulletRigidBodyOwner<oIDynamicBox, btBoxShape, btVector3>
{
	oREFLECTED_VIRTUAL_CLASS(oCBulletDynamicBox, oIDynamicBox, 21545613)
public:
	oCBulletDynamicBox()
		: oCBulletDynamicBox(1.f, btVector3(1, 1, 1))
	{
	}
	oCBulletDynamicBox(float mass, btVector3 const& halfExtents) : oCTBulletRigidBodyOwner<oIDynamicBox, btBoxShape, btVector3>(halfExtents, mass) {}
	oBULLET_BOX_SIZES_ void SetEnableCCD(bool on) override;
	void SetGravity(float g) override { m_oBody.m_oBody.setGravity(btVector3(0.f, -g, 0.f)); }
};

oBULLET_RIGID_CLASS_(oCBulletDynamicSphere, oIDynamicSphere, btSphereShape, float, 21545614, 1.f, 1.f, oBULLET_SPHERE_SIZES_)
oBULLET_RIGID_CLASS_(oCBulletDynamicCapsule, oIDynamicCapsule, oBtCapsuleShape, oTBtShapePair, 21644624, oTBtShapePair(0.5f, 1.f), 1.f,
	oBULLET_CAPSULE_SIZES_ oBULLET_CAPSULE_HEIGHT_)
oBULLET_RIGID_CLASS_(oCBulletDynamicCylinder, oIDynamicCylinder, oBtCylinderShape, oTBtShapePair, 288535257, oTBtShapePair(1.f, 1.f), 1.f,
	oBULLET_CYLINDER_SIZES_)
oBULLET_STATIC_CLASS_(oCBulletStaticSphere, oIStaticSphere, btSphereShape, float, 21545616, 1.f, oBULLET_SPHERE_SIZES_)
oBULLET_STATIC_CLASS_(oCBulletStaticCylinder, oIStaticCylinder, oBtCylinderShape, oTBtShapePair, 21545517, oTBtShapePair(1.f, 1.f),
	oBULLET_CYLINDER_SIZES_)
oBULLET_STATIC_CLASS_(oCBulletStaticCapsule, oIStaticCapsule, oBtCapsuleShape, oTBtShapePair, 21545518, oTBtShapePair(1.f, 1.f),
	oBULLET_CAPSULE_SIZES_ oBULLET_CAPSULE_HALF_HEIGHT_)
oBULLET_STATIC_CLASS_(
	oCBulletStaticConvex, oIStaticConvex, oCBulletConvexHullShape, oSTriangleMesh, 21545618, oBtEmptyMesh(),
	void SetLocalScaling(oCVec3 const& s) override { this->_Scale(s, s); })
oBULLET_GHOST_CLASS_(oCBulletGhostBox, oIGhostBox, btBoxShape, btVector3, 219685404, btVector3(1, 1, 1), oBULLET_BOX_SIZES_)
oBULLET_GHOST_CLASS_(oCBulletGhostSphere, oIGhostSphere, btSphereShape, float, 219676518, 1.f, oBULLET_SPHERE_SIZES_)
oBULLET_GHOST_CLASS_(oCBulletGhostCylinder, oIGhostCylinder, oBtCylinderShape, oTBtShapePair, 219686377, oTBtShapePair(1.f, 1.f),
	oBULLET_CYLINDER_SIZES_)
oBULLET_GHOST_CLASS_(oCBulletGhostCapsule, oIGhostCapsule, oBtCapsuleShape, oTBtShapePair, 283279796, oTBtShapePair(0.5f, 1.f),
	oBULLET_CAPSULE_SIZES_ oBULLET_CAPSULE_HEIGHT_ oBULLET_CAPSULE_HALF_HEIGHT_)

class oCBulletStaticBox : public oCTBulletCollisionObjectOwner<oIStaticBox, btBoxShape, btVector3>
{
	oREFLECTED_VIRTUAL_CLASS(oCBulletStaticBox, oIStaticBox, 21545617)
public:
	oCBulletStaticBox()
		: oCBulletStaticBox(btVector3(1, 1, 1), oBtDefaultObjectParam())
	{
	}
	oCBulletStaticBox(btVector3 const& halfExtents, oSBulletCollisionObjectParam const& param)
		: oCTBulletCollisionObjectOwner<oIStaticBox, btBoxShape, btVector3>(halfExtents, param)
	{
	}
	oBULLET_BOX_SIZES_
		// A new shape of these half extents under the object's stored scaling,
		// with the bounding box refreshed in the world.
		void
		SetHalfExtent(btVector3 const& halfExtents);
};

// A mesh without triangles collides as an empty shape: Bullet has no tree for it.
class oCBulletStaticTriangleMesh : public oCTBulletCollisionObjectOwner<oIStaticTriangleMesh, oCBulletTriangleMeshShape, oSTriangleMesh>
{
	oREFLECTED_VIRTUAL_CLASS(oCBulletStaticTriangleMesh, oIStaticTriangleMesh, 21545620)
public:
	oCBulletStaticTriangleMesh()
		: oCBulletStaticTriangleMesh(oBtEmptyMesh(), oBtDefaultObjectParam())
	{
	}
	oCBulletStaticTriangleMesh(oSTriangleMesh const& mesh, oSBulletCollisionObjectParam const& param);
	// Draws its shape at its transform in the options' colour.
	void DebugDraw(oCImRenderer const& renderer, oCImDrawOpt const& options) const override;
	// Keeps (x, y, z) and collides through the world cache's copy of the mesh
	// at that scale; (1, 1, 1) collides with the unscaled mesh again. A scale
	// with a non-finite component is refused. Without a world the scaling is
	// only kept, and applied when the object joins one.
	void SetLocalScaling(oCVec3 const& s) override;
	void _AddedToWorld(oIPhysicWorld& world) override;
	// Hands the scaled copy back to the cache.
	void _RemovingFromWorld() override;

	btEmptyShape m_oEmptyShape;
	// The cache's copy in use and the scale it was requested at; null while
	// unscaled.
	oCBulletTriangleMeshShape* m_pScaledShape = nullptr;
	oCVec3 m_v3ScaledShapeScale = oCVec3(1.f, 1.f, 1.f);

private:
	void _ApplyScaling();
	void _ReleaseScaledShape();
};

// No default construction: it needs a mesh. Scaling is ignored.
class oCBulletDynamicConvex : public oCTBulletRigidBodyOwner<oIDynamicConvex, oCBulletConvexHullShape, oSTriangleMesh>
{
	oREFLECTED_VIRTUAL_CLASS(oCBulletDynamicConvex, oIDynamicConvex, 47304893)
public:
	oCBulletDynamicConvex(float mass, oSTriangleMesh const& mesh)
		: oCTBulletRigidBodyOwner<oIDynamicConvex, oCBulletConvexHullShape, oSTriangleMesh>(mesh, mass)
	{
	}
};

// The object's own shape when it sweeps (box, sphere, cylinder, capsule or
// convex hull kinds), else null.
btConvexShape* oBtGetSweepShape(oIRigidObject& object);

#undef oBULLET_RIGID_CLASS_
#undef oBULLET_STATIC_CLASS_
#undef oBULLET_GHOST_CLASS_
#undef oBULLET_BOX_SIZES_
#undef oBULLET_SPHERE_SIZES_
#undef oBULLET_CYLINDER_SIZES_
#undef oBULLET_CAPSULE_SIZES_
#undef oBULLET_CAPSULE_HEIGHT_
#undef oBULLET_CAPSULE_HALF_HEIGHT_
