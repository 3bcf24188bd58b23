#include "GameEntity/oEntitySceneContext.h"

#include "Engine/oGameScene.h"
#include "GameEntity/oEntity.h"
#include "Kernel/oAlloc.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

void oCEntitySceneContext::StaticConstructor(oCMetaClass& meta) { meta.SetIcon(oIcons::Entity); }
oREGISTER_CLASS(oCEntitySceneContext)

	oCEntitySceneContext::oCEntitySceneContext()
{
	m_oOwnSpawner.SetSpawnContext(this);
}

oCEntitySceneContext::~oCEntitySceneContext()
{
	if (GetScene())
		GetScene()->RemoveSceneContext(*this);
	m_oOwnSpawner.DespawnAll();
}

void oCEntitySceneContext::AddToScene(oIGameScene& scene)
{
	oIGameSceneContext::AddToScene(scene);
	m_pMessenger = &scene.GrabMessenger();
	oCGameScene* game = dynamic_cast<oCGameScene*>(&scene);
	m_pSceneGraph = game ? &game->GrabSceneGraph() : nullptr;
}

void oCEntitySceneContext::RemoveFromScene(oIGameScene& scene)
{
	m_oOwnSpawner.DespawnAll();
	m_pMessenger = nullptr;
	m_pSceneGraph = nullptr;
	oIGameSceneContext::RemoveFromScene(scene);
}

oCEntity* oCEntitySceneContext::CreateNewEntity(oCEntitySettings const& settings) const { return oNew<oCEntity>(settings); }

void oCEntitySceneContext::DispatchMessages()
{
	if (m_pMessenger)
		m_pMessenger->Dispatch();
}

void oCEntitySceneContext::_RunPhase(EPhase phase, oSTime const& time)
{
	m_aPhases[phase].Run(time);
	DispatchMessages();
}

void oCEntitySceneContext::RunLastUpdate(oSTime const& time)
{
	_RunPhase(LastUpdate, time);
	m_oOwnSpawner.ProcessDespawnRequest();
}

oCEntitySceneContext* oGetEntityContext(oIGameScene const& scene)
{
	return static_cast<oCEntitySceneContext*>(scene.FindSceneContext(oCTKindTester<oIGameSceneContext, oCEntitySceneContext>()));
}
