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

class oCBox3;
class oCExtentUnion;
class oIPhysicCharacter;
class oIPhysicTerrain;
class oISoftRope;
struct oSTime;
template <class T>
class oCTBuffer;

// Hit functions of the raw queries. Normals and points are in world space;
// fractions run from 0 at the start of the segment or sweep to 1 at its end.
typedef void (*oTPhysicRayHitFunc)(oIPhysicObject& object, oCVec3 const& normal, float fraction, void* userData);
typedef void (*oTPhysicSweepHitFunc)(oIPhysicObject& object, oCVec3 const& normal, float fraction, oCVec3 const& point, void* userData);
// The point lies on the queried object; the normal is on the other object,
// pointing towards the queried one.
typedef void (*oTPhysicContactFunc)(oIPhysicObject& object, oCVec3 const& point, oCVec3 const& normal, void* userData);
typedef void (*oTPhysicOverlapFunc)(oIPhysicObject& object, void* userData);

// Which hits a raw ray or sweep streams: every accepted hit along the whole
// segment, in the order found, or (for nearest-hit searches) only those
// nearer than the best so far, which lets the search stop early.
enum class oEPhysicHits
{
	All,
	Nearer
};

// A collision group made by the world: its index and its bit.
struct oCBulletCollisionGroup
{
	uint32_t m_uIndex = 0;
	uint16_t m_u16Bit = 0;
};

class oIPhysicWorld : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIPhysicWorld, oISerializable, 21165608)

public:
	static constexpr unsigned c_uMaxCollisionGroups = 16;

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
	// installedList is oIPhysicModule's handle; it outlives the object.
	virtual oIStaticSharedShapeList* CreateStaticSharedShapeList(
		oCPhysicFilter const& filter, void* installedList, oSBulletCollisionObjectParam const& param) = 0;
	virtual void DestroyStaticSharedShapeList(oIStaticSharedShapeList& object) = 0;

	virtual oIDynamicBox* CreateDynamicBox(oCPhysicFilter const& filter, float mass, oCVec3 const& halfExtents) = 0;
	virtual void DestroyDynamicBox(oIDynamicBox& object) = 0;
	virtual oIDynamicSphere* CreateDynamicSphere(oCPhysicFilter const& filter, float mass, float radius) = 0;
	virtual void DestroyDynamicSphere(oIDynamicSphere& object) = 0;
	virtual oIDynamicCylinder* CreateDynamicCylinder(oCPhysicFilter const& filter, float mass, float radius, float halfHeight) = 0;
	virtual void DestroyDynamicCylinder(oIDynamicCylinder& object) = 0;
	virtual oIDynamicCapsule* CreateDynamicCapsule(oCPhysicFilter const& filter, float mass, float radius, float height) = 0;
	virtual void DestroyDynamicCapsule(oIDynamicCapsule& object) = 0;
	virtual oIPhysicCharacter* CreateCharacter(oCPhysicFilter const& filter, float radius, float height, float stepHeight) = 0;
	virtual void DestroyCharacter(oIPhysicCharacter& object) = 0;
	virtual oIDynamicConvex* CreateDynamicConvex(oCPhysicFilter const& filter, float mass, oSTriangleMesh const& mesh) = 0;
	virtual void DestroyDynamicConvex(oIDynamicConvex& object) = 0;
	virtual oIDynamicBody* CreateDynamicExtent(oCPhysicFilter const& filter, float mass, oCExtentUnion const& extent) = 0;
	virtual void DestroyDynamicExtent(oIDynamicBody& object) = 0;
	// At least one element: a count of 0 is refused.
	virtual oISoftRope* CreateSoftRope(oCPhysicFilter const& filter, unsigned int count, float mass, float radius, float height) = 0;
	virtual void DestroySoftRope(oISoftRope& object) = 0;
	// The heights are read in place (oIPhysicTerrain); at least 2 x 2 points
	// of finite heights within [minHeight, maxHeight].
	virtual oIPhysicTerrain* CreateTerrainCol(oCPhysicFilter const& filter, float const* heights, unsigned int pointsPerRow, unsigned int rows,
		float minHeight, float maxHeight, oSBulletCollisionObjectParam const& param) = 0;
	virtual void DestroyTerrainCol(oIPhysicTerrain& object) = 0;

	// Puts an object back with its own stored filter; takes one out without
	// destroying it. Neither activates nor deactivates.
	virtual void Add(oIPhysicObject& object) = 0;
	virtual void Remove(oIPhysicObject& object) = 0;

	// The next of at most 16 groups; beyond them null and an error.
	virtual oCBulletCollisionGroup* CreateCollisionGroup() = 0;

	// Raw queries: every hit that passes the filter goes to the function, on
	// the stack, without allocating. NaN or infinite input, a zero-length
	// segment and a sweep that does not move report nothing.
	virtual void RawRayCast(oCPhysicFilter const&, oCVec3 const& from, oCVec3 const& to, oTPhysicRayHitFunc, void* userData,
		bool filterBackFaces, oEPhysicHits = oEPhysicHits::All);
	virtual void RawRayCastRequest(oCPhysicRaycastFilter const&, oCVec3 const& from, oCVec3 const& to, oTPhysicRayHitFunc, void* userData,
		bool filterBackFaces, oEPhysicHits = oEPhysicHits::All);
	virtual void RawBoxCast(oCPhysicFilter const&, oCVec3 const& halfExtents, oCMatrix4 const& from, oCMatrix4 const& to, oTPhysicRayHitFunc,
		void* userData);
	// Bounding boxes only: no exact shape test.
	virtual void AabbTest(oCPhysicFilter const&, oCBox3 const& box, oTPhysicOverlapFunc, void* userData);
	// Only objects whose own shape is convex sweep; any other reports nothing.
	virtual void RawConvexSweepTest(oCPhysicFilter const&, oIRigidObject& object, oCMatrix4 const& from, oCMatrix4 const& to,
		oTPhysicSweepHitFunc, void* userData, oEPhysicHits = oEPhysicHits::All);
	virtual void GetContacts(oCPhysicFilter const&, oIRigidObject& object, oTPhysicContactFunc, void* userData);

	// Nearest-hit queries: true on a hit, and only then the outputs that are
	// not null are written; equal fractions keep the hit found first. Normals
	// are in world space. Hits on objects in ignore are skipped.
	bool RayCast(oCPhysicFilter const& filter, oCVec3 const& from, oCVec3 const& to, oCVec3* hitPoint, oCVec3* hitNormal,
		oIPhysicObject** hitObject, bool filterBackFaces = false);
	bool RayCast(oCPhysicFilter const& filter, oCVec3 const& from, oCVec3 const& to, oCTBuffer<oIPhysicObject*> const& ignore,
		oCVec3* hitPoint, oCVec3* hitNormal, oIPhysicObject** hitObject, bool filterBackFaces = false);
	bool RayCastRequest(oCPhysicRaycastFilter const& filter, oCVec3 const& from, oCVec3 const& to, oCVec3* hitPoint, oCVec3* hitNormal,
		oIPhysicObject** hitObject, bool filterBackFaces = false);
	bool RayCastRequest(oCPhysicRaycastFilter const& filter, oCVec3 const& from, oCVec3 const& to, oCTBuffer<oIPhysicObject*> const& ignore,
		oCVec3* hitPoint, oCVec3* hitNormal, oIPhysicObject** hitObject, bool filterBackFaces = false);
	bool ConvexSweepTest(oCPhysicFilter const& filter, oIRigidObject& object, oCMatrix4 const& from, oCMatrix4 const& to, float* hitFraction,
		oCVec3* hitNormal, oIPhysicObject** hitObject, oCVec3* hitPoint);

	// While false, Update does not step the simulation.
	bool m_bUpdateEnabled = true;

protected:
	// Records this world, the object's kind and the filter in the object.
	void _AddObject(oIPhysicObject& object, oCPhysicFilter const& filter);
	void _RemoveObject(oIPhysicObject& object);
};

// A reusable nearest-hit ray cast bound to one world; the normal it returns is
// the world-space normal of the hit, as every ray form gives it.
class oCPhysicRayCast
{
public:
	explicit oCPhysicRayCast(oIPhysicWorld* world) : m_pWorld(world) {}

	bool RayCastNearest(oCPhysicFilter const& filter, oCVec3 const& from, oCVec3 const& to, float* hitFraction, oCVec3* hitNormal,
		oIPhysicObject** hitObject);

	oIPhysicWorld* m_pWorld;
	float m_fNearestFraction = 0.f;
	oIPhysicObject* m_pNearestObject = nullptr;
	oCVec3 m_v3NearestNormal;
};
