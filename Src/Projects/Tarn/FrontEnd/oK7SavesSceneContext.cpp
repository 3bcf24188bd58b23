#include "Tarn/FrontEnd/oK7SavesSceneContext.h"

#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7SavesSceneContext::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7SavesSceneContext)

oCK7SavesSceneContext::oCK7SavesSceneContext() : m_oUpdateStep(c_iUpdatePriority, oCTStrLiteral<char>("Saves"))
{
	m_oUpdateStep.m_oCall = oCTCall1<oSTime const&>(this, &oCK7SavesSceneContext::PreUpdate);
}

oCK7SavesSceneContext::~oCK7SavesSceneContext()
{
	if (GetScene())
		GetScene()->RemoveSceneContext(*this);
	oDelete(m_pSettings);
}

void oCK7SavesSceneContext::AddToScene(oIGameScene& scene)
{
	oIGameSceneContext::AddToScene(scene);
	if (!m_pSettings)
		m_pSettings = oNew<oCK7SettingsProfile>();
	if (oCGameScene* game = oK7KindCast<oCGameScene>(&scene))
		for (oCK7GameSave& slot : m_aSlots)
			slot.SetScene(*game);
	scene.GrabScheduler().AddStep(m_oUpdateStep);
}

void oCK7SavesSceneContext::RemoveFromScene(oIGameScene& scene)
{
	scene.GrabScheduler().RemoveStep(m_oUpdateStep);
	for (oCK7GameSave& slot : m_aSlots)
		slot.ClearScene();
	oDelete(m_pSettings);
	m_pSettings = nullptr;
	oIGameSceneContext::RemoveFromScene(scene);
}

void oCK7SavesSceneContext::LoadAllProgressionSlot()
{
	for (unsigned slot = 0; slot < c_uSlotCount; ++slot)
		_CreateNewRequest(oSK7SaveRequest::Slot, oSK7SaveRequest::Load, slot, true);
}

void oCK7SavesSceneContext::_CreateNewRequest(oSK7SaveRequest::ETarget target, oSK7SaveRequest::EAction action, unsigned slot, bool reload)
{
	if (!m_bRequestsEnabled)
		return;
	oSK7SaveRequest request;
	request.m_eTarget = target;
	request.m_eAction = action;
	request.m_uSlot = slot;
	request.m_bReloadLevels = reload;
	if (action == oSK7SaveRequest::SynchroniseWithScene || action == oSK7SaveRequest::ApplyToScene)
	{
		_Run(request);
		return;
	}
	for (unsigned i = 0; i < m_aQueue.GetLength(); ++i)
		if (m_aQueue[i].IsSame(request))
			return;
	m_aQueue.AddCopy(request);
}

void oCK7SavesSceneContext::PreUpdate(oSTime const&)
{
	if (m_aQueue.IsEmpty())
		return;
	oSK7SaveRequest request = m_aQueue[m_aQueue.GetLength() - 1];
	m_aQueue.RemoveLast();
	_Run(request);
}

void oCK7SavesSceneContext::_Run(oSK7SaveRequest& request)
{
	m_oOnRequestStarted.Call(request);
	// Kept in memory: every operation succeeds until files are written.
	request.m_bResult = true;
	m_oOnRequestEnded.Call(request);
}
