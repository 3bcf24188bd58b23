#pragma once
// oCBulletPhysicModule: the physics module over Bullet, one global instance,
// g_oBulletPhysicModule, built at static initialisation (it becomes the module
// singleton and joins the engine's module list).
//
// An installed shape list holds one Bullet shape per shape of its source
// list, in the list's walking order, so users pair shapes and entries by
// index: a cylinder gives a btCylinderShape of half height (top - bottom) / 2,
// a sphere a btSphereShape, a mesh an oCBulletTriangleMeshShape owning a copy
// of the mesh, and any other kind a btBoxShape of the box's half size. No
// shape is placed: users read matrices and centres from the source list,
// which must outlive the record.
//
//     void* handle = nullptr;
//     g_oBulletPhysicModule.InstallShapeList(list, handle);
//     oSBulletInstalledShapeList& record = *static_cast<oSBulletInstalledShapeList*>(handle);
//     g_oBulletPhysicModule.UninstallShapeList(handle);  // frees the shapes
//
// Main thread only.

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "Kernel/Containers/oVector.h"
#include "Physics/oPhysicModule.h"

class btCollisionShape;

struct oSBulletInstalledShapeList
{
	oCTVector<btCollisionShape*> m_vShapes; // owned, one per source shape
	oC3dShapeList const* m_pSource = nullptr;
};

class oCBulletPhysicModule : public oIPhysicModule
{
public:
	oCBulletPhysicModule() = default;
	~oCBulletPhysicModule() override = default;

	void TerminateModule() override { ClearCache(); }
	oCTStr<char> GetName() const override { return oCTStrLiteral<char>("Bullet physic module"); }

	oIPhysicSceneContext* CreateSceneContext() override;
	void DestroySceneContext(oIPhysicSceneContext& context) override;
	bool InstallShapeList(oC3dShapeList const& list, void*& handle) override;
	bool UninstallShapeList(void* handle) override;
	// Nothing is cached at module level.
	void ClearCache() override {}

	// Stands in for a collider no shape could be made for; owned here, never
	// released or deleted by its users.
	btEmptyShape& GetEmptyShape() { return m_oEmptyShape; }

private:
	btEmptyShape m_oEmptyShape;
};

extern oCBulletPhysicModule g_oBulletPhysicModule;

// Start-up hook of priority 8000: nothing to do in either direction.
void _oLoadDefaultPhysicsModule(bool start);
