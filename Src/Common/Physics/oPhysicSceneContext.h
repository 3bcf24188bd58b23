#pragma once
// oIPhysicSceneContext: the physics of one game scene. The context owns the
// scene's world; while it is in a scene it publishes itself and the world in
// the scene's physics slots and steps the world once per scene frame at
// priority -4900 (after the navigation tile swap at -4800, before the camera
// blend at -5000).
//
//     scene.AddSceneContext(context);     // slots filled, step scheduled
//     scene.GetPhysicWorld()->RayCast(...);
//     scene.RemoveSceneContext(context);  // step gone, both slots null
//
// Joining a scene also registers the "Physic" debug-draw flag (once, whatever
// the number of scenes): physics level objects draw their shapes only while a
// debug-draw request carries it. Main thread only.

#include "Basis/oGameScene.h"

class oIPhysicWorld;

class oIPhysicSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oIPhysicSceneContext, oIGameSceneContext, 22044925)
	oREFLECTED_ABSTRACT
public:
	static constexpr int c_iWorldUpdatePriority = -4900;
	// The debug-draw flag of physics shapes: the class id.
	static constexpr int c_iDebugDrawFlag = int(c_uClassId);

	oIPhysicSceneContext();
	// A context still in a scene leaves it first, so no slot keeps it.
	~oIPhysicSceneContext() override;

	void AddToScene(oIGameScene& scene) override;
	void RemoveFromScene(oIGameScene& scene) override;
	void PreGameStart() override;
	void PreGameStop() override;
	virtual oIPhysicWorld* GetWorld() = 0;

	void WorldUpdate(oSTime const& time);
	oCCallScheduleStep const& GetWorldUpdateStep() const { return m_oWorldUpdateStep; }

protected:
	// For the destructors of derived contexts, whose world goes before this
	// base runs.
	void _LeaveScene();

private:
	oCCallScheduleStep m_oWorldUpdateStep;
};
