/*
 * Turns each shape of a source list into a Bullet shape and keeps the results in a heap record,
 * which leaves as an untyped handle and comes back to be freed. Scene contexts are likewise made
 * and destroyed here as a pair, so that what oNew takes goes back through oDelete.
 */
#include "Bullet/oBulletPhysicModule.h"

#include <btBulletCollisionCommon.h>

#include "Bullet/oBulletSceneContext.h"
#include "Bullet/oBulletShapes.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Spatial/o3dShapeList.h"

oCBulletPhysicModule g_oBulletPhysicModule;

namespace
{
	btCollisionShape* oBtCreateInstalledShape(oI3dShape const& shape)
	{
		switch (shape.GetKind())
		{
		case oCCylinder3dShape::c_uKind:
		{
			oCCylinder const& c = static_cast<oCCylinder3dShape const&>(shape).m_oCylinder;
			// Bullet's cylinder stands on the y axis and takes half extents: radius 2, bottom -1
			// and top 5 give (2, 3, 2).
			return new btCylinderShape(btVector3(c.m_fRadius, (c.m_fTop - c.m_fBottom) * 0.5f, c.m_fRadius));
		}
		case oCSphere3dShape::c_uKind:
			return new btSphereShape(static_cast<oCSphere3dShape const&>(shape).m_oSphere.m_fRadius);
		case oCMesh3dShape::c_uKind:
			// Collider lists cast the entry of a mesh back to this type, so kind and class must
			// stay paired.
			return new oCBulletTriangleMeshShape(static_cast<oCMesh3dShape const&>(shape).m_oMesh);
		default:
		{
			// Every other kind is taken as a box.
			oCBox3 const& b = static_cast<oCBox3dShape const&>(shape).m_oBox;
			return new btBoxShape(oBtVector((b.m_v3Max - b.m_v3Min) * 0.5f));
		}
		}
	}
} // namespace

oIPhysicSceneContext* oCBulletPhysicModule::CreateSceneContext()
{
	return oNew<oCBulletSceneContext>();
}

void oCBulletPhysicModule::DestroySceneContext(oIPhysicSceneContext& context)
{
	oDelete(static_cast<oCBulletSceneContext*>(&context));
}

bool oCBulletPhysicModule::InstallShapeList(oC3dShapeList const& list, void*& handle)
{
	oSBulletInstalledShapeList* record = oNew<oSBulletInstalledShapeList>();
	record->m_pSource = &list;
	record->m_vShapes.Reserve(list.GetLength());
	for (oI3dShape const* shape = list.GetFirst(); shape; shape = shape->GetNext())
		record->m_vShapes.AddCopy(oBtCreateInstalledShape(*shape));
	handle = record;
	return true;
}

bool oCBulletPhysicModule::UninstallShapeList(void* handle)
{
	oSBulletInstalledShapeList* record = static_cast<oSBulletInstalledShapeList*>(handle);
	// A null handle counts as already uninstalled.
	if (!record)
		return true;
	// The vector holds bare pointers, so clearing it alone would free no shape.
	for (btCollisionShape* shape : record->m_vShapes)
		delete shape;
	record->m_vShapes.Clear();
	oDelete(record);
	return true;
}

void _oLoadDefaultPhysicsModule(bool) {}

static oCGlobalFunction s_oLoadDefaultPhysicsModuleHook(&_oLoadDefaultPhysicsModule, oStartup::c_uDefaultModules, "_oLoadDefaultPhysicsModule");
