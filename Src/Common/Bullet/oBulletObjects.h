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

	btDefaultMotionState m_oMotionState;
	btRigidBody m_oBody;
};

// True for a finite mass >= 0 or FLT_MAX; reports the refusal.
bool oBtCheckMass(float mass);
// True for finite sizes >= 0; reports the refusal.
bool oBtCheckSize(float size);

template <class I, class S, class A>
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
	void SetPosition(oCVec3 const& p) override { m_oBinding.SetPosition(p); }
	void SetTransform(oCMatrix4 const& m) override { m_oBinding.SetTransform(m); }
	void GetTransform(oCMatrix4& m) const override { m_oBinding.GetTransform(m); }
	void SetFriction(float f) override { m_oObject.setFriction(f); }
	float GetFriction() const override { return float(m_oObject.getFriction()); }
	void SetRestitution(float r) override { m_oObject.setRestitution(r); }
	float GetRestitution() const override { return float(m_oObject.getRestitution()); }
	void* _GetApiCollisionObject() override { return &m_oObject; }
	bool IsKinematic() const { return m_oBinding.IsKinematic(); }

	S m_oShape;
	btCollisionObject m_oObject;
	oCBulletCollisionObject m_oBinding;
};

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

	S m_oShape;
	oCBulletRigidBody m_oBody;
};

oSBulletCollisionObjectParam const& oBtDefaultObjectParam();
oSTriangleMesh const& oBtEmptyMesh();

#define oBULLET_RIGID_CLASS_(Class, Interface, Shape, Arg, Id, DefaultArg, DefaultMass) \
	class Class : public oCTBulletRigidBodyOwner<Interface, Shape, Arg> \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Class, Interface, Id) public : Class() : Class(DefaultMass, DefaultArg) {} \
		Class(float mass, Arg const& arg) : oCTBulletRigidBodyOwner<Interface, Shape, Arg>(arg, mass) {} \
	};
#define oBULLET_STATIC_CLASS_(Class, Interface, Shape, Arg, Id, DefaultArg) \
	class Class : public oCTBulletCollisionObjectOwner<Interface, Shape, Arg> \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Class, Interface, Id) public : Class() : Class(DefaultArg, oBtDefaultObjectParam()) {} \
		Class(Arg const& arg, oSBulletCollisionObjectParam const& param) : oCTBulletCollisionObjectOwner<Interface, Shape, Arg>(arg, param) {} \
	};

oBULLET_RIGID_CLASS_(oCBulletDynamicBox, oIDynamicBox, btBoxShape, btVector3, 21545613, btVector3(1, 1, 1), 1.f)
	oBULLET_RIGID_CLASS_(oCBulletDynamicSphere, oIDynamicSphere, btSphereShape, float, 21545614, 1.f, 1.f)
		oBULLET_RIGID_CLASS_(oCBulletDynamicCapsule, oIDynamicCapsule, oBtCapsuleShape, oTBtShapePair, 21644624, oTBtShapePair(0.5f, 1.f), 1.f)
			oBULLET_RIGID_CLASS_(oCBulletDynamicCylinder, oIDynamicCylinder, oBtCylinderShape, oTBtShapePair, 288535257, oTBtShapePair(1.f, 1.f), 1.f)
				oBULLET_STATIC_CLASS_(oCBulletStaticBox, oIStaticBox, btBoxShape, btVector3, 21545617, btVector3(1, 1, 1))
					oBULLET_STATIC_CLASS_(oCBulletStaticSphere, oIStaticSphere, btSphereShape, float, 21545616, 1.f)
						oBULLET_STATIC_CLASS_(oCBulletStaticCylinder, oIStaticCylinder, oBtCylinderShape, oTBtShapePair, 21545517, oTBtShapePair(1.f, 1.f))
							oBULLET_STATIC_CLASS_(oCBulletStaticCapsule, oIStaticCapsule, oBtCapsuleShape, oTBtShapePair, 21545518, oTBtShapePair(1.f, 1.f))
								oBULLET_STATIC_CLASS_(oCBulletStaticConvex, oIStaticConvex, oCBulletConvexHullShape, oSTriangleMesh, 21545618, oBtEmptyMesh())

	// A mesh without triangles collides as an empty shape: Bullet has no tree for it.
	class oCBulletStaticTriangleMesh : public oCTBulletCollisionObjectOwner<oIStaticTriangleMesh, oCBulletTriangleMeshShape, oSTriangleMesh>
{
	oREFLECTED_VIRTUAL_CLASS(oCBulletStaticTriangleMesh, oIStaticTriangleMesh, 21545620) public : oCBulletStaticTriangleMesh()
		: oCBulletStaticTriangleMesh(oBtEmptyMesh(), oBtDefaultObjectParam())
	{
	}
	oCBulletStaticTriangleMesh(oSTriangleMesh const& mesh, oSBulletCollisionObjectParam const& param);

	btEmptyShape m_oEmptyShape;
};

// No default construction: it needs a mesh.
class oCBulletDynamicConvex : public oCTBulletRigidBodyOwner<oIDynamicConvex, oCBulletConvexHullShape, oSTriangleMesh>
{
	oREFLECTED_VIRTUAL_CLASS(oCBulletDynamicConvex, oIDynamicConvex, 47304893) public : oCBulletDynamicConvex(float mass, oSTriangleMesh const& mesh)
		: oCTBulletRigidBodyOwner<oIDynamicConvex, oCBulletConvexHullShape, oSTriangleMesh>(mesh, mass)
	{
	}
};

#undef oBULLET_RIGID_CLASS_
#undef oBULLET_STATIC_CLASS_
