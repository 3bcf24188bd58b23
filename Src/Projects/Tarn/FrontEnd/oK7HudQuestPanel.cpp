#include "Tarn/FrontEnd/oK7BasicHud.h"

#include "Kernel/Strings/oFormat.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestController.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestObjective.h"
#include "Tarn/World/Quests/oK7QuestSceneContext.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIWindow.h"

void oCK7BasicHud::SetupQuestSceneContext(oCK7QuestSceneContext& context)
{
	m_oCalls.Add("SetupQuestSceneContext");
	UnsetupQuestSceneContext();
	m_pQuestContext = &context;
	context.m_oOnQuestAvailable.Add(this, &oCK7BasicHud::_OnQuestAvailable);
	for (oCK7QuestSceneContext::oTQuestSignal* signal : {&context.m_oOnQuestStart, &context.m_oOnQuestFail, &context.m_oOnQuestAbort, &context.m_oOnQuestComplete})
		signal->Add(this, &oCK7BasicHud::_OnQuestUpdate);
	for (oCK7QuestSceneContext::oTObjectiveSignal* signal : {&context.m_oOnObjectiveStart, &context.m_oOnObjectiveProgression, &context.m_oOnObjectiveComplete})
		signal->Add(this, &oCK7BasicHud::_OnQuestObjectiveUpdate);
	context.m_oOnQuestUnregister.Add(this, &oCK7BasicHud::_OnQuestUnregister);
	// A quest already running (a reload) shows at once.
	_UpdateQuestDisplay(context.m_pCurrentSecondaryQuest ? context.m_pCurrentSecondaryQuest : context.m_pCurrentMainQuest);
}

void oCK7BasicHud::UnsetupQuestSceneContext()
{
	m_oCalls.Add("UnsetupQuestSceneContext");
	oCK7QuestSceneContext* context = m_pQuestContext;
	if (!context)
		return;
	context->m_oOnQuestAvailable.Remove(this, &oCK7BasicHud::_OnQuestAvailable);
	for (oCK7QuestSceneContext::oTQuestSignal* signal : {&context->m_oOnQuestStart, &context->m_oOnQuestFail, &context->m_oOnQuestAbort, &context->m_oOnQuestComplete})
		signal->Remove(this, &oCK7BasicHud::_OnQuestUpdate);
	for (oCK7QuestSceneContext::oTObjectiveSignal* signal :
		{&context->m_oOnObjectiveStart, &context->m_oOnObjectiveProgression, &context->m_oOnObjectiveComplete})
		signal->Remove(this, &oCK7BasicHud::_OnQuestObjectiveUpdate);
	context->m_oOnQuestUnregister.Remove(this, &oCK7BasicHud::_OnQuestUnregister);
	m_pQuestContext = nullptr;
	m_pShownQuest = nullptr;
}

void oCK7BasicHud::ShowQuestPanel()
{
	m_oCalls.Add("ShowQuestPanel");
	if (m_pQuestContext)
		_UpdateQuestDisplay(m_pQuestContext->m_pCurrentSecondaryQuest ? m_pQuestContext->m_pCurrentSecondaryQuest : m_pQuestContext->m_pCurrentMainQuest);
}

void oCK7BasicHud::_OnQuestAvailable(oCK7EntityCpntQuestController const& quest)
{
	// The announcement popup is not built: recorded for its callers.
	if (!quest.m_bCompleted)
		m_oCalls.Add("AddQuestMessage");
}

void oCK7BasicHud::_OnQuestUpdate(oCK7EntityCpntQuestController const& quest) { _UpdateQuestDisplay(&quest); }

void oCK7BasicHud::_OnQuestObjectiveUpdate(oCK7EntityCpntQuestObjective const& objective)
{
	if (objective.m_pQuestController)
		_UpdateQuestDisplay(objective.m_pQuestController);
}

void oCK7BasicHud::_OnQuestUnregister(oCK7EntityCpntQuestController const& quest)
{
	if (m_pShownQuest != &quest)
		return;
	m_pShownQuest = nullptr;
	_UpdateQuestDisplay(nullptr);
}

void oCK7BasicHud::_UpdateQuestDisplay(oCK7EntityCpntQuestController const* quest)
{
	// The quest that just changed while running is shown; one that stopped
	// gives the panel back to a quest still running, secondary first.
	if (quest && quest->IsActivated())
		m_pShownQuest = quest;
	else if (!m_pShownQuest || m_pShownQuest == quest || !m_pShownQuest->IsActivated())
	{
		oCK7EntityCpntQuestController const* secondary = m_pQuestContext ? m_pQuestContext->m_pCurrentSecondaryQuest : nullptr;
		oCK7EntityCpntQuestController const* main = m_pQuestContext ? m_pQuestContext->m_pCurrentMainQuest : nullptr;
		m_pShownQuest = secondary && secondary->IsActivated() ? secondary : main && main->IsActivated() ? main
																										: nullptr;
	}
	if (!m_bCreated)
		return;
	oCK7EntityCpntQuestController const* shown = m_pShownQuest;
	if (m_pQuestPanel)
		m_pQuestPanel->_SetVisible(shown != nullptr, false);
	if (!shown)
	{
		if (m_pQuestTimer)
			m_pQuestTimer->_SetVisible(false, true);
		return;
	}
	if (m_pQuestTitle)
		m_pQuestTitle->SetTitle(shown->GetQuestTitle());
	oCK7EntityCpntQuestObjective const* objective = shown->GetCurrentObjective();
	for (unsigned i = shown->m_apObjectives.GetLength(); !objective && i-- > 0;)
		if (shown->m_apObjectives[i]->m_bCompleted)
			objective = shown->m_apObjectives[i];
	if (m_pObjectiveLine)
		m_pObjectiveLine->_SetVisible(objective != nullptr, true);
	bool timer = false;
	if (objective)
	{
		if (m_pObjectiveDesc)
			m_pObjectiveDesc->SetTitle(objective->GetObjectiveTitle());
		unsigned const required = objective->GetRequiredCount();
		if (m_pObjectiveCounter)
		{
			m_pObjectiveCounter->SetTitle(oCTFormat<char>(oCTStrLiteral<char>("{}/{}"), objective->m_uCounter, required));
			m_pObjectiveCounter->_SetVisible(required != 1, true);
		}
		timer = objective->IsActivated() && objective->GetSettings() && objective->Settings().m_bHasTimer;
	}
	if (m_pQuestTimer)
		m_pQuestTimer->_SetVisible(timer, true);
}

oCTString<char> oCK7BasicHud::FormatQuestTimer(float seconds)
{
	unsigned const s = seconds > 0.f ? unsigned(seconds) : 0u;
	return oCTFormat<char>(oCTStrLiteral<char>("{}{}:{}{}"), s <= 599 ? "0" : "", s / 60, s % 60 <= 9 ? "0" : "", s % 60);
}

void oCK7BasicHud::UpdateQuestTimer(float seconds)
{
	m_sQuestTimer = FormatQuestTimer(seconds);
	if (m_pQuestTimerLabel)
		m_pQuestTimerLabel->SetTitle(m_sQuestTimer);
}
