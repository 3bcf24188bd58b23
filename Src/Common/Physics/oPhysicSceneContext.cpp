/*
 * Ties a physics world to the game scene it belongs to. Joining fills the scene's physics slots
 * and schedules WorldUpdate, leaving undoes both, and the game start and stop notices go straight
 * to the world. The derived class supplies the world through GetWorld, which must not be null when
 * an update or a notice arrives.
 */
#include "Physics/oPhysicSceneContext.h"

#include "Basis/oDebugDrawFlagsMgr.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oIcons.h"

void oIPhysicSceneContext::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oIPhysicSceneContext)

oIPhysicSceneContext::oIPhysicSceneContext() : m_oWorldUpdateStep(0, oCTStrLiteral<char>("Call schedule step"))
{}

oIPhysicSceneContext::~oIPhysicSceneContext()
{
	// The derived part is already destroyed here, so a removal started now cannot reach a derived
	// override of RemoveFromScene.
	_LeaveScene();
}

void oIPhysicSceneContext::_LeaveScene()
{
	if (GetScene() && GetList())
		GetScene()->RemoveSceneContext(*this);
}

void oIPhysicSceneContext::AddToScene(oIGameScene& scene)
{
	oIGameSceneContext::AddToScene(scene);
	scene._SetPhysicContext(this, GetWorld());
	// Flags survive their scenes: a second scene must not register it again.
	if (oCDebugDrawFlagsMgr* flags = oCDebugDrawFlagsMgr::GetSingleton(); flags && !flags->IsFlagRegistered(c_iDebugDrawFlag))
		flags->RegisterFlag(c_iDebugDrawFlag, oCTStrLiteral<char>("Physic"), oIcons::ColMesh);
	// Priority and call are set before AddStep, so the scheduler receives a complete step.
	m_oWorldUpdateStep.SetPriority(c_iWorldUpdatePriority);
	m_oWorldUpdateStep.m_oCall = oCTCall1<oSTime const&>(this, &oIPhysicSceneContext::WorldUpdate);
	scene.GrabScheduler().AddStep(m_oWorldUpdateStep);
}

void oIPhysicSceneContext::RemoveFromScene(oIGameScene& scene)
{
	// Undoes AddToScene in reverse order: the update is unscheduled before the slots are emptied.
	scene.GrabScheduler().RemoveStep(m_oWorldUpdateStep);
	scene._SetPhysicContext(nullptr, nullptr);
	oIGameSceneContext::RemoveFromScene(scene);
}

void oIPhysicSceneContext::WorldUpdate(oSTime const& time)
{
	GetWorld()->Update(time);
}

void oIPhysicSceneContext::PreGameStart()
{
	GetWorld()->GameStart();
}

void oIPhysicSceneContext::PreGameStop()
{
	GetWorld()->GameStop();
}
