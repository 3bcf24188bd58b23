#pragma once
// oIPhysicWorld: one simulated world per scene. It steps the simulation,
// creates and destroys every kind of physics object and adds and removes
// them. The caller owns a created object until it hands it back to the
// matching destroy operation; a destroy operation handed an object of
// another kind, or of another world, reports an error and destroys nothing.
//
//     world.SetGravity(oCVec3(0.f, -9.81f, 0.f));
//     oIStaticBox* floor = world.CreateStaticBox(oCPhysicFilter::DefaultStatic, oCVec3(50.f, 1.f, 50.f), {});
//     floor->Activate(true);
//     world.Update(time);                          // once per scene frame
//     world.DestroyStaticBox(*floor);
//
// Sizes and masses from level data are checked: a NaN, infinite or negative
// size, or a NaN or negative mass, is refused with an error and null.
// Main thread only.

#include "Physics/oPhysicObject.h"
#include "Serialization/oSerializer.h"

class oCExtentUnion;
struct oSTime;

// A collision group made by the world: its index and its bit.
struct oCBulletCollisionGroup
{
	uint32_t m_uIndex = 0;
	uint16_t m_u16Bit = 0;
};

class oIPhysicWorld : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIPhysicWorld, oISerializable, 21165608)

		public : static constexpr unsigned c_uMaxCollisionGroups = 16;

	oIPhysicWorld() = default;
	oIPhysicWorld(oIPhysicWorld const&) = delete;
	oIPhysicWorld& operator=(oIPhysicWorld const&) = delete;

	virtual void DebugDraw(oCImRenderer const&, oCImDrawOpt const&) {}
	virtual void SetShowDebugDraw(bool) {}
	virtual void SetShowDebugDrawNormals(bool) {}
	virtual void GameStart() {}
	virtual void GameStop() {}
	virtual void Update(oSTime const&) {}

	virtual void SetGravity(oCVec3 const& gravity) = 0;
	virtual oCVec3 GetGravity() const = 0;

	virtual oIStaticBox* CreateStaticBox(oCPhysicFilter const& filter, oCVec3 const& halfExtents, oSBulletCollisionObjectParam const& param) = 0;
	virtual void DestroyStaticBox(oIStaticBox& object) = 0;
	virtual oIStaticSphere* CreateStaticSphere(oCPhysicFilter const& filter, float radius, oSBulletCollisionObjectParam const& param) = 0;
	virtual void DestroyStaticSphere(oIStaticSphere& object) = 0;
	virtual oIStaticCylinder* CreateStaticCylinder(
		oCPhysicFilter const& filter, float radius, float halfHeight, oSBulletCollisionObjectParam const& param) = 0;
	virtual void DestroyStaticCylinder(oIStaticCylinder& object) = 0;
	virtual oIStaticCapsule* CreateStaticCapsule(
		oCPhysicFilter const& filter, float radius, float height, oSBulletCollisionObjectParam const& param) = 0;
	virtual void DestroyStaticCapsule(oIStaticCapsule& object) = 0;
	virtual oIRigidObject* CreateStaticExtent(oCPhysicFilter const& filter, oCExtentUnion const& extent, oSBulletCollisionObjectParam const& param) = 0;
	virtual void DestroyStaticExtent(oIRigidObject& object) = 0;
	virtual oIStaticConvex* CreateStaticConvex(oCPhysicFilter const& filter, oSTriangleMesh const& mesh, oSBulletCollisionObjectParam const& param) = 0;
	virtual void DestroyStaticConvex(oIStaticConvex& object) = 0;
	virtual oIStaticTriangleMesh* CreateStaticTriangleMesh(
		oCPhysicFilter const& filter, oSTriangleMesh const& mesh, oSBulletCollisionObjectParam const& param) = 0;
	virtual void DestroyStaticTriangleMesh(oIStaticTriangleMesh& object) = 0;

	virtual oIDynamicBox* CreateDynamicBox(oCPhysicFilter const& filter, float mass, oCVec3 const& halfExtents) = 0;
	virtual void DestroyDynamicBox(oIDynamicBox& object) = 0;
	virtual oIDynamicSphere* CreateDynamicSphere(oCPhysicFilter const& filter, float mass, float radius) = 0;
	virtual void DestroyDynamicSphere(oIDynamicSphere& object) = 0;
	virtual oIDynamicCylinder* CreateDynamicCylinder(oCPhysicFilter const& filter, float mass, float radius, float halfHeight) = 0;
	virtual void DestroyDynamicCylinder(oIDynamicCylinder& object) = 0;
	virtual oIDynamicCapsule* CreateDynamicCapsule(oCPhysicFilter const& filter, float mass, float radius, float height) = 0;
	virtual void DestroyDynamicCapsule(oIDynamicCapsule& object) = 0;
	virtual oIDynamicConvex* CreateDynamicConvex(oCPhysicFilter const& filter, float mass, oSTriangleMesh const& mesh) = 0;
	virtual void DestroyDynamicConvex(oIDynamicConvex& object) = 0;
	virtual oIDynamicBody* CreateDynamicExtent(oCPhysicFilter const& filter, float mass, oCExtentUnion const& extent) = 0;
	virtual void DestroyDynamicExtent(oIDynamicBody& object) = 0;

	// Puts an object back with its own stored filter; takes one out without
	// destroying it. Neither activates nor deactivates.
	virtual void Add(oIPhysicObject& object) = 0;
	virtual void Remove(oIPhysicObject& object) = 0;

	// The next of at most 16 groups; beyond them null and an error.
	virtual oCBulletCollisionGroup* CreateCollisionGroup() = 0;

	// While false, Update does not step the simulation.
	bool m_bUpdateEnabled = true;

protected:
	// Records this world, the object's kind and the filter in the object.
	void _AddObject(oIPhysicObject& object, oCPhysicFilter const& filter);
	void _RemoveObject(oIPhysicObject& object);
};
