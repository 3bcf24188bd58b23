#pragma once
// oIPhysicModule: the engine module through which the physics engine is
// reached, and at the same time the module singleton. Constructing one makes
// it the singleton; destroying it clears the singleton when it still names it.
//
//     oIPhysicModule& physics = *oIPhysicModule::GetSingleton();
//     oIPhysicSceneContext* context = physics.CreateSceneContext();
//     scene.AddSceneContext(*context);      // publishes the context and its world
//     ...
//     scene.RemoveSceneContext(*context);
//     physics.DestroySceneContext(*context); // the world's objects destroyed before
//
//     void* handle = nullptr;
//     physics.InstallShapeList(list, handle); // list outlives the handle
//     physics.UninstallShapeList(handle);     // after every object built on it
//
// Main thread only: during level loading and unloading.

#include "EngineModule/oIEngineModule.h"
#include "Kernel/Runtime/oSingleton.h"

class oC3dShapeList;
class oIPhysicSceneContext;

class oIPhysicModule : public oIEngineModule, public oCTSingleton<oIPhysicModule, 0u>
{
public:
	oIPhysicModule() = default;
	~oIPhysicModule() override = default;

	// A new context with its own world; the caller owns it until it hands it
	// back to DestroySceneContext.
	virtual oIPhysicSceneContext* CreateSceneContext() = 0;
	virtual void DestroySceneContext(oIPhysicSceneContext& context) = 0;
	// Builds the physics shapes of the list once, for any number of objects;
	// handle receives the opaque record.
	virtual bool InstallShapeList(oC3dShapeList const& list, void*& handle) = 0;
	virtual bool UninstallShapeList(void* handle) = 0;
	virtual void ClearCache() = 0;
};
