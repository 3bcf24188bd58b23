#pragma once
// oCBulletWorld: the physics world on a Bullet discrete dynamics world.
//
//     oCBulletWorld world(1.f / 60.f, 3);  // fixed step, at most three steps a frame
//     world.SetAdaptiveStep(true);         // a longer frame: three equal steps
//     world.Update(time);                  // stepSimulation(dt, 3, step)
//
// With sub-steps 0 a frame is one step of its own length. A destroy operation
// handed an object of another kind or world reports an error and destroys
// nothing. A world destroyed with objects still in Bullet takes each out and
// reports it. Main thread only.

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include "Bullet/oBulletDebugDrawer.h"
#include "Bullet/oBulletShapes.h"
#include "Physics/oPhysicWorld.h"

#include <initializer_list>

class oCBulletWorld : public oIPhysicWorld
{
	oREFLECTED_VIRTUAL_CLASS(oCBulletWorld, oIPhysicWorld, 21165609)
public:
	oCBulletWorld() : oCBulletWorld(1.f / 60.f, 0) {}
	oCBulletWorld(float fixedStep, int maxSubSteps);
	~oCBulletWorld() override;

	void DebugDraw(oCImRenderer const& renderer, oCImDrawOpt const& options) override;
	void SetShowDebugDraw(bool show) override { m_bShowDebugDraw = show; }
	void SetShowDebugDrawNormals(bool show) override { m_bDrawNormals = show; }
	void SetShowDebugDrawFrames(bool show) { m_bDrawFrames = show; }
	void SetShowDebugDrawAabbs(bool show) { m_bDrawAabbs = show; }
	// Attaches the drawer with the switches, the renderer and the options;
	// TearDownDebugDraw detaches it.
	void SetupDebugDraw(oCImRenderer const& renderer, oCImDrawOpt const& options);
	void TearDownDebugDraw();
	void _RefreshDebugDrawFlags();
	void _UiSetShowDebugDrawShape(bool show, unsigned shapeType) { m_oDebugDrawer.SetShapeTypeHidden(shapeType, !show); }
	bool _UiGetShowDebugDrawShape(unsigned shapeType) const { return !m_oDebugDrawer.IsShapeTypeHidden(shapeType); }

	void RawRayCast(oCPhysicFilter const&, oCVec3 const& from, oCVec3 const& to, oTPhysicRayHitFunc, void* userData, bool filterBackFaces,
		oEPhysicHits = oEPhysicHits::All) override;
	void RawRayCastRequest(oCPhysicRaycastFilter const&, oCVec3 const& from, oCVec3 const& to, oTPhysicRayHitFunc, void* userData,
		bool filterBackFaces, oEPhysicHits = oEPhysicHits::All) override;
	void RawBoxCast(oCPhysicFilter const&, oCVec3 const& halfExtents, oCMatrix4 const& from, oCMatrix4 const& to, oTPhysicRayHitFunc,
		void* userData) override;
	void AabbTest(oCPhysicFilter const&, oCBox3 const& box, oTPhysicOverlapFunc, void* userData) override;
	void RawConvexSweepTest(oCPhysicFilter const&, oIRigidObject& object, oCMatrix4 const& from, oCMatrix4 const& to, oTPhysicSweepHitFunc,
		void* userData, oEPhysicHits = oEPhysicHits::All) override;
	void GetContacts(oCPhysicFilter const&, oIRigidObject& object, oTPhysicContactFunc, void* userData) override;

	// Ghost volumes: created inactive, like every object.
	oIGhostBox* CreateGhostBox(oCPhysicFilter const& filter, oCVec3 const& halfExtents, oSBulletCollisionObjectParam const& param);
	oIGhostSphere* CreateGhostSphere(oCPhysicFilter const& filter, float radius, oSBulletCollisionObjectParam const& param);
	oIGhostCylinder* CreateGhostCylinder(oCPhysicFilter const& filter, float radius, float halfHeight, oSBulletCollisionObjectParam const& param);
	oIGhostCapsule* CreateGhostCapsule(oCPhysicFilter const& filter, float radius, float height, oSBulletCollisionObjectParam const& param);
	oIRigidObject* CreateGhostExtent(oCPhysicFilter const& filter, oCExtentUnion const& extent, oSBulletCollisionObjectParam const& param);
	// installedList is oIPhysicModule's handle; it outlives the object.
	oIGhostShapeList* CreateGhostShapeList(oCPhysicFilter const& filter, void* installedList, oSBulletCollisionObjectParam const& param);
	// Every ghost kind, the shape list included.
	void DestroyGhostObject(oIRigidObject& object);
	// The ghosts an extent makes.
	void DestroyGhostExtent(oIRigidObject& object);
	void Update(oSTime const& time) override;
	void SetGravity(oCVec3 const& gravity) override;
	oCVec3 GetGravity() const override;

	oIStaticBox* CreateStaticBox(oCPhysicFilter const& filter, oCVec3 const& halfExtents, oSBulletCollisionObjectParam const& param) override;
	void DestroyStaticBox(oIStaticBox& object) override;
	oIStaticSphere* CreateStaticSphere(oCPhysicFilter const& filter, float radius, oSBulletCollisionObjectParam const& param) override;
	void DestroyStaticSphere(oIStaticSphere& object) override;
	oIStaticCylinder* CreateStaticCylinder(
		oCPhysicFilter const& filter, float radius, float halfHeight, oSBulletCollisionObjectParam const& param) override;
	void DestroyStaticCylinder(oIStaticCylinder& object) override;
	oIStaticCapsule* CreateStaticCapsule(oCPhysicFilter const& filter, float radius, float height, oSBulletCollisionObjectParam const& param) override;
	void DestroyStaticCapsule(oIStaticCapsule& object) override;
	oIRigidObject* CreateStaticExtent(oCPhysicFilter const& filter, oCExtentUnion const& extent, oSBulletCollisionObjectParam const& param) override;
	void DestroyStaticExtent(oIRigidObject& object) override;
	oIStaticConvex* CreateStaticConvex(oCPhysicFilter const& filter, oSTriangleMesh const& mesh, oSBulletCollisionObjectParam const& param) override;
	void DestroyStaticConvex(oIStaticConvex& object) override;
	oIStaticTriangleMesh* CreateStaticTriangleMesh(
		oCPhysicFilter const& filter, oSTriangleMesh const& mesh, oSBulletCollisionObjectParam const& param) override;
	void DestroyStaticTriangleMesh(oIStaticTriangleMesh& object) override;
	oIStaticSharedShapeList* CreateStaticSharedShapeList(
		oCPhysicFilter const& filter, void* installedList, oSBulletCollisionObjectParam const& param) override;
	void DestroyStaticSharedShapeList(oIStaticSharedShapeList& object) override;

	oIDynamicBox* CreateDynamicBox(oCPhysicFilter const& filter, float mass, oCVec3 const& halfExtents) override;
	void DestroyDynamicBox(oIDynamicBox& object) override;
	oIDynamicSphere* CreateDynamicSphere(oCPhysicFilter const& filter, float mass, float radius) override;
	void DestroyDynamicSphere(oIDynamicSphere& object) override;
	oIDynamicCylinder* CreateDynamicCylinder(oCPhysicFilter const& filter, float mass, float radius, float halfHeight) override;
	void DestroyDynamicCylinder(oIDynamicCylinder& object) override;
	oIDynamicCapsule* CreateDynamicCapsule(oCPhysicFilter const& filter, float mass, float radius, float height) override;
	void DestroyDynamicCapsule(oIDynamicCapsule& object) override;
	oIDynamicConvex* CreateDynamicConvex(oCPhysicFilter const& filter, float mass, oSTriangleMesh const& mesh) override;
	void DestroyDynamicConvex(oIDynamicConvex& object) override;
	oIDynamicBody* CreateDynamicExtent(oCPhysicFilter const& filter, float mass, oCExtentUnion const& extent) override;
	void DestroyDynamicExtent(oIDynamicBody& object) override;
	oIPhysicCharacter* CreateCharacter(oCPhysicFilter const& filter, float radius, float height, float stepHeight) override;
	void DestroyCharacter(oIPhysicCharacter& object) override;
	oISoftRope* CreateSoftRope(oCPhysicFilter const& filter, unsigned int count, float mass, float radius, float height) override;
	void DestroySoftRope(oISoftRope& object) override;
	oIPhysicTerrain* CreateTerrainCol(oCPhysicFilter const& filter, float const* heights, unsigned int pointsPerRow, unsigned int rows,
		float minHeight, float maxHeight, oSBulletCollisionObjectParam const& param) override;
	void DestroyTerrainCol(oIPhysicTerrain& object) override;

	void Add(oIPhysicObject& object) override { _AddObject(object, object.GetFilter()); }
	void Remove(oIPhysicObject& object) override { _RemoveObject(object); }
	oCBulletCollisionGroup* CreateCollisionGroup() override;

	void SetFixedStep(float step) { m_fFixedStep = step; }
	void SetMaxSubSteps(int n) { m_iMaxSubSteps = n; }
	void SetAdaptiveStep(bool on) { m_bAdaptiveStep = on; }
	void SetForceUpdateAllAabbs(bool on);
	float GetFixedStep() const { return m_fFixedStep; }
	int GetMaxSubSteps() const { return m_iMaxSubSteps; }
	bool GetAdaptiveStep() const { return m_bAdaptiveStep; }
	bool GetShowDebugDraw() const { return m_bShowDebugDraw; }

	btDiscreteDynamicsWorld& GetDynamicsWorld() { return m_oDynamicsWorld; }
	oCBulletShapeCache& GetShapeCache() { return m_oShapeCache; }
	// Reused by the ghost queries, so that gathering allocates only while it grows.
	btManifoldArray& GetManifoldScratch() { return m_aManifoldScratch; }

private:
	template <class T, class... Args>
	T* _Create(oCPhysicFilter const& filter, Args&&... args);
	// Destroys the object when its class is one of ids and it is in this world.
	void _DestroyObject(oIPhysicObject& object, std::initializer_list<unsigned> ids, char const* operation);

	btDefaultCollisionConfiguration m_oConfiguration;
	btCollisionDispatcher m_oDispatcher;
	btGhostPairCallback m_oGhostPairCallback;
	btDbvtBroadphase m_oBroadphase;
	btSequentialImpulseConstraintSolver m_oSolver;
	oCBulletDynamicsWorld m_oDynamicsWorld;
	float m_fFixedStep;
	int m_iMaxSubSteps;
	bool m_bAdaptiveStep = false;
	bool m_bForceUpdateAllAabbs = true;
	oCBulletShapeCache m_oShapeCache;
	oCTVector<oCBulletCollisionGroup*> m_vCollisionGroups;
	bool m_bShowDebugDraw = false;
	bool m_bDrawNormals = false;
	bool m_bDrawFrames = false;
	bool m_bDrawAabbs = false;
	btManifoldArray m_aManifoldScratch;
	oCBulletDebugDrawer m_oDebugDrawer; // last: gone before the Bullet world
};

class btPairCachingGhostObject;
// Appends one record per penetrating contact point of the ghost, after
// bringing the contact points of its pairs up to date.
void oBtGetGhostCollisionPoints(oCBulletWorld& world, btPairCachingGhostObject& ghost, oCTVector<oCGhostCollisionData>& out);
// Appends one record per overlapping pair of the ghost, touching or not.
void oBtGetGhostIntersectObject(oCBulletWorld& world, btPairCachingGhostObject& ghost, oCTVector<oCGhostIntersectData>& out);
