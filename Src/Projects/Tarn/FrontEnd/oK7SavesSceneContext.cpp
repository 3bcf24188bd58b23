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
	_StopListening();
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
	oCTStr<char> const noPrefix;
	m_oProfileHelper.Initialize(m_oProfile, oCTStrLiteral<char>("PlayerProfile"), noPrefix);
	m_oSettingsHelper.Initialize(*m_pSettings, c_sDefaultSettingsSaveFileName, noPrefix);
	for (unsigned slot = 0; slot < c_uSlotCount; ++slot)
		m_aSlotHelpers[slot].Initialize(m_aSlots[slot], oCTStrLiteral<char>("GameSave"), noPrefix);
	scene.GrabScheduler().AddStep(m_oUpdateStep);
}

void oCK7SavesSceneContext::RemoveFromScene(oIGameScene& scene)
{
	scene.GrabScheduler().RemoveStep(m_oUpdateStep);
	_StopListening();
	m_bHasCurrent = false;
	m_oProfileHelper.Terminate();
	m_oSettingsHelper.Terminate();
	for (oCSaveHelper& helper : m_aSlotHelpers)
		helper.Terminate();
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

void oCK7SavesSceneContext::ClearAllSave()
{
	m_uClearCount++;
	for (oCK7GameSave& slot : m_aSlots)
	{
		slot.Clear();
		slot.m_oPlayerProgression.Reset();
	}
	m_oProfile.Reset();
}

oCTString<char> oCK7SavesSceneContext::GetSlotSaveFilePath(unsigned slot) const
{
	oCTString<char> path;
	if (slot < c_uSlotCount && m_aSlotHelpers[slot].IsInitialized())
		m_aSlotHelpers[slot].GetFullFilePath(path);
	return path;
}

void oCK7SavesSceneContext::PreUpdate(oSTime const&)
{
	if (m_aQueue.IsEmpty() || m_bHasCurrent)
		return;
	oSK7SaveRequest request = m_aQueue[m_aQueue.GetLength() - 1];
	m_aQueue.RemoveLast();
	_Run(request);
}

oCSaveHelper* oCK7SavesSceneContext::_GetHelper(oSK7SaveRequest const& request)
{
	oCSaveHelper* helper = &m_oProfileHelper;
	if (request.m_eTarget == oSK7SaveRequest::Settings)
		helper = &m_oSettingsHelper;
	else if (request.m_eTarget == oSK7SaveRequest::Slot)
		helper = request.m_uSlot < c_uSlotCount ? &m_aSlotHelpers[request.m_uSlot] : nullptr;
	return helper && helper->IsInitialized() ? helper : nullptr;
}

void oCK7SavesSceneContext::_Run(oSK7SaveRequest& request)
{
	oCK7GameSave* slot = request.m_uSlot < c_uSlotCount ? &m_aSlots[request.m_uSlot] : nullptr;
	if (request.m_eAction == oSK7SaveRequest::SynchroniseWithScene || request.m_eAction == oSK7SaveRequest::ApplyToScene)
	{
		m_oOnRequestStarted.Call(request);
		if (slot && request.m_eAction == oSK7SaveRequest::SynchroniseWithScene)
			slot->SynchroCurrentSaveFromScene();
		else if (slot)
			slot->ApplyToScene(request.m_bReloadLevels);
		request.m_bResult = slot != nullptr;
		m_oOnRequestEnded.Call(request);
		return;
	}
	oCSaveHelper* helper = _GetHelper(request);
	m_oCurrent = request;
	m_bHasCurrent = true;
	m_oOnRequestStarted.Call(m_oCurrent);
	if (helper == nullptr)
	{
		// Not in a scene, or a slot past the count.
		_OnFileOver(false);
		return;
	}
	switch (request.m_eAction)
	{
	case oSK7SaveRequest::Save:
		g_oSavesMgr.m_oOnSaveCompleted.Add(this, &oCK7SavesSceneContext::_OnFileOver);
		g_oSavesMgr.StartSaving(*helper, 0.f);
		break;
	case oSK7SaveRequest::Delete:
		g_oSavesMgr.m_oOnDeleteCompleted.Add(this, &oCK7SavesSceneContext::_OnFileOver);
		g_oSavesMgr.StartDeleting(*helper, 0.f);
		break;
	default:
		g_oSavesMgr.m_oOnLoadCompleted.Add(this, &oCK7SavesSceneContext::_OnFileOver);
		g_oSavesMgr.StartLoading(*helper);
		break;
	}
}

void oCK7SavesSceneContext::_ResetAfterFailedLoad(oSK7SaveRequest const& request)
{
	// A failed load must not leave an object half read.
	if (request.m_eTarget == oSK7SaveRequest::Settings && m_pSettings)
		m_pSettings->Reset();
	else if (request.m_eTarget == oSK7SaveRequest::Slot && request.m_uSlot < c_uSlotCount)
	{
		m_aSlots[request.m_uSlot].Clear();
		m_aSlots[request.m_uSlot].m_oPlayerProgression.Reset();
	}
	else if (request.m_eTarget == oSK7SaveRequest::Profile)
		m_oProfile.Reset();
}

void oCK7SavesSceneContext::_StopListening()
{
	g_oSavesMgr.m_oOnLoadCompleted.Remove(this, &oCK7SavesSceneContext::_OnFileOver);
	g_oSavesMgr.m_oOnSaveCompleted.Remove(this, &oCK7SavesSceneContext::_OnFileOver);
	g_oSavesMgr.m_oOnDeleteCompleted.Remove(this, &oCK7SavesSceneContext::_OnFileOver);
}

void oCK7SavesSceneContext::_OnFileOver(bool result)
{
	_StopListening();
	if (!m_bHasCurrent)
		return;
	m_oCurrent.m_bResult = result;
	if (!result && m_oCurrent.m_eAction == oSK7SaveRequest::Load)
		_ResetAfterFailedLoad(m_oCurrent);
	oSK7SaveRequest ended = m_oCurrent;
	// Still current while the listeners hear it: what they ask waits.
	m_oOnRequestEnded.Call(ended);
	m_bHasCurrent = false;
}
