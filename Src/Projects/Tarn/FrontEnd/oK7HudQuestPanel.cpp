/*
 * Drives the quest panel, its objective lines, the quest timers and the popup messages from the
 * signals of the quest scene context. Start, end and objective signals lead to
 * _UpdateQuestDisplay, which shows the quest or queues it while another one holds the panel; the
 * objective lines are then stacked downwards and the panel grows with them. _UpdateQuestPanel runs
 * the countdowns and brings on the next quest or message when the previous one is gone.
 * _LookUpQuestPanel must come first, because the layout relies on the designed sizes it measures.
 */
#include "Tarn/FrontEnd/oK7BasicHud.h"

#include "Engine/App/oWindowDescHolder.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Strings/oFormat.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/FrontEnd/oK7BasicHudSettingsGo.h"
#include "Tarn/FrontEnd/oK7HudLookup.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestController.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestObjective.h"
#include "Tarn/World/Quests/oK7QuestSceneContext.h"
#include "Ui/Descriptions/o2dElementDesc.h"
#include "Ui/oUIPicture.h"

namespace
{
	// The quest-available message: one argument, the quest's title.
	constexpr unsigned c_uQuestAvailableText = 55;
	constexpr float c_fQuestMessageTime = 5.f; // [Units: s]

} // namespace

void oCK7BasicHud::_LookUpQuestPanel()
{
	_DestroyQuestPanel();
	oSK7HudQuest& q = m_oQuest;
	m_pQuestMessage = _Find("POPUP_QUEST_MESSAGE");
	m_pQuestMessageLabel = oK7HudUnder<oCUILabel>(m_pQuestMessage, "LABEL");
	m_pQuestMessageBg = oK7HudUnder<oCUISplitPicture>(m_pQuestMessage, "BG");
	m_fQuestMessageTimer = 0.f;
	q.m_pPanel = _Find("MAIN_QUEST");
	q.m_pTitleFrame = oK7HudUnder(q.m_pPanel, "QUEST_TITLE_FRAME");
	q.m_pTitleBg = oK7HudUnder<oCUISplitPicture>(q.m_pPanel, "QUEST_TITLE_BG");
	q.m_pTitleBgSec = oK7HudUnder<oCUISplitPicture>(q.m_pPanel, "QUEST_TITLE_BG_SEC");
	q.m_pMainIcon = oK7HudUnder(q.m_pPanel, "MAIN_ICON");
	q.m_pSecondaryIcon = oK7HudUnder(q.m_pPanel, "SECONDARY_ICON");
	q.m_pTitle = oK7HudUnder<oCUILabel>(q.m_pPanel, "QUEST_TITLE");
	q.m_pBg = oK7HudUnder<oCUISplitPicture>(q.m_pPanel, "QUEST_BG");
	q.m_pObjectiveDesc = nullptr;
	if (oC2dWindowDescGo* desc = m_pHolder->GetDesc())
		if (oC2dElementDesc* panel = desc->m_oRootElement.FindChildRec(oCTStrLiteral<char>("MAIN_QUEST")))
			q.m_pObjectiveDesc = panel->FindChildRec(oCTStrLiteral<char>("OBJECTIVE_TEMPLATE"));
	q.m_pObjectiveTemplate = oK7HudUnder(q.m_pPanel, "OBJECTIVE_TEMPLATE");
	oK7HudFade(q.m_pObjectiveTemplate, false, true);
	q.m_pTimer = _Find("QUEST_TIMER");
	q.m_pTimerLabel = oK7HudUnder<oCUILabel>(q.m_pTimer, "LABEL");
	q.m_pTimerHourglass = oK7HudUnder(q.m_pTimer, "HOURGLASS");
	q.m_pTimerFrame = _Find("QUEST_TIMER_FRAME");
	q.m_pTimerFrameLabel = oK7HudUnder<oCUILabel>(q.m_pTimerFrame, "LABEL");
	q.m_pTimerFrameHourglass = oK7HudUnder(q.m_pTimerFrame, "HOURGLASS");
	for (oCUIWindow* hourglass : {q.m_pTimerHourglass, q.m_pTimerFrameHourglass})
		if (hourglass)
			hourglass->PlayAnimation(oCTStrLiteral<char>("HourGlassRotation"), true);
	oK7HudFade(q.m_pTimerFrame, false, true);
	oK7HudFade(q.m_pTimer, false, true);
	if (q.m_pPanel == nullptr)
		return;
	if (q.m_pObjectiveDesc == nullptr)
		oReportError("HUD", "no element OBJECTIVE_TEMPLATE in MAIN_QUEST: the quest panel shows no objective");
	// Must come before the SetSize below, which takes the template's height out of the panel;
	// measured afterwards, that height would be subtracted twice.
	_MeasureQuestPanel();
	oK7HudFade(q.m_pMainIcon, false, true);
	oK7HudFade(q.m_pSecondaryIcon, false, true);
	q.m_pPanel->SetSize(q.m_iPanelWidth, q.m_iBaseHeight, true);
	q.m_pPanel->_SetVisible(false, true);
}

void oCK7BasicHud::_MeasureQuestPanel()
{
	// The layout as designed (the objective template keeps its place).
	oSK7HudQuest& q = m_oQuest;
	if (q.m_pPanel == nullptr)
		return;
	oCUIWindow const* objective = oK7HudUnder(q.m_pPanel, "OBJECTIVE_TEMPLATE");
	q.m_iTemplateHeight = objective ? objective->GetHeight() : 0;
	// The base height is the panel without its sample line: a panel of 120 with a template of 30
	// gives 90.
	q.m_iBaseHeight = q.m_pPanel->GetHeight() - q.m_iTemplateHeight;
	q.m_iPanelWidth = q.m_pPanel->GetWidth();
	int32_t const titleHeight = q.m_pTitleFrame ? q.m_pTitleFrame->GetHeight() : 0;
	// The gap is the space between the title frame and the template, so a template at 46 under a
	// title of 40 gives 6. It is taken before _SizeQuestTitle changes the title's height.
	q.m_iGap = (objective ? objective->GetPosition().m_iY : 0) - titleHeight;
	_SizeQuestTitle();
}

void oCK7BasicHud::_ReplaceQuestPanel()
{
	oSK7HudQuest& q = m_oQuest;
	// Expects the windows to be back at their designed sizes. Measuring a panel that has grown
	// would count its objective lines in the base height.
	_MeasureQuestPanel();
	if (q.m_pPanel == nullptr)
		return;
	q.m_pPanel->SetSize(q.m_iPanelWidth, q.m_iBaseHeight, true);
	_UpdateCurrentQuestObjectiveDisplay();
}

void oCK7BasicHud::_SizeQuestTitle()
{
	oSK7HudQuest& q = m_oQuest;
	if (q.m_pTitle && q.m_pTitleFrame)
	{
		int32_t const minHeight = oK7HudLabelMinSize(*q.m_pTitle).m_iY;
		// The label's top margin is repeated below it: a label at 4 with a minimum height of 20
		// makes a frame of 28.
		q.m_pTitleFrame->SetSize(q.m_pTitleFrame->GetWidth(), 2 * q.m_pTitle->GetPosition().m_iY + minHeight, true);
	}
	// Both backgrounds are sized although one shows at a time, so either fits when the panel
	// changes between a main and a secondary quest.
	if (q.m_pTitleFrame)
		for (oCUISplitPicture* bg : {q.m_pTitleBg, q.m_pTitleBgSec})
			oK7HudSetSize(bg, q.m_pTitleFrame->GetWidth(), q.m_pTitleFrame->GetHeight());
	// The first objective line starts one gap under the title: a title of 28 and a gap of 6 give
	// 34.
	q.m_iObjectivesY = (q.m_pTitleFrame ? q.m_pTitleFrame->GetHeight() : 0) + q.m_iGap;
}

void oCK7BasicHud::_DestroyQuestPanel()
{
	// The records only: their windows go with the tree.
	for (oSK7HudObjective* slot : m_oQuest.m_apObjectives)
		oDelete(slot);
	m_oQuest.m_apObjectives.Clear();
	m_oQuest = oSK7HudQuest();
	// m_aQuestMessages is not cleared here, so messages still waiting outlive the panel's windows.
	m_apQuestQueue.Clear();
	m_fQuestPanelTimer = 0.f;
	m_pQuestMessage = nullptr;
	m_pQuestMessageLabel = nullptr;
	m_pQuestMessageBg = nullptr;
}

void oCK7BasicHud::SetupQuestSceneContext(oCK7QuestSceneContext& context)
{
	m_oCalls.Add("SetupQuestSceneContext");
	// Leaves the previous context first, so that setting up the same one twice does not connect
	// the handlers twice.
	UnsetupQuestSceneContext();
	// The context is held by address and must stay alive until UnsetupQuestSceneContext has run. A
	// signal connected below needs its matching removal there.
	m_pQuestContext = &context;
	context.m_oOnQuestAvailable.Add(this, &oCK7BasicHud::_OnQuestAvailable);
	for (oCK7QuestSceneContext::oTQuestSignal* signal : {&context.m_oOnQuestStart, &context.m_oOnQuestFail, &context.m_oOnQuestAbort, &context.m_oOnQuestComplete})
		signal->Add(this, &oCK7BasicHud::_OnQuestUpdate);
	for (oCK7QuestSceneContext::oTObjectiveSignal* signal : {&context.m_oOnObjectiveStart, &context.m_oOnObjectiveProgression, &context.m_oOnObjectiveComplete})
		signal->Add(this, &oCK7BasicHud::_OnQuestObjectiveUpdate);
	context.m_oOnQuestUnregister.Add(this, &oCK7BasicHud::_OnQuestUnregister);
}

void oCK7BasicHud::UnsetupQuestSceneContext()
{
	m_oCalls.Add("UnsetupQuestSceneContext");
	oCK7QuestSceneContext* context = m_pQuestContext;
	// Without a context there is nothing to disconnect, so repeated calls do no harm.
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
}

void oCK7BasicHud::_OnQuestAvailable(oCK7EntityCpntQuestController const& quest)
{
	if (quest.m_bCompleted)
		return;
	m_oCalls.Add("AddQuestMessage");
	oCTString<char> const title = quest.GetQuestTitle();
	oCTStr<char> const format = m_pGame ? m_pGame->GetCommonLocalText(c_uQuestAvailableText) : oCTStr<char>();
	// A table without the text still names the quest.
	AddQuestMessage(format.IsEmpty() ? title : oCTString<char>(oCTFormat<char>(format, title)), &quest);
}

void oCK7BasicHud::_OnQuestUpdate(oCK7EntityCpntQuestController const& quest) { _UpdateQuestDisplay(&quest); }

void oCK7BasicHud::_OnQuestObjectiveUpdate(oCK7EntityCpntQuestObjective const& objective)
{
	if (objective.m_pQuestController)
		_UpdateQuestDisplay(objective.m_pQuestController);
}

void oCK7BasicHud::_OnQuestUnregister(oCK7EntityCpntQuestController const& quest)
{
	// Quests are held by raw address, so the one going away must leave the panel record and the
	// queue. The panel's windows stay as they are until its time runs out or another quest takes
	// them.
	if (m_oQuest.m_pShown == &quest)
		m_oQuest.m_pShown = nullptr;
	m_apQuestQueue.FindAndRemove(&quest);
	// Waiting messages are dropped for a secondary quest only. Those of a main quest still show,
	// from the text stored with them.
	if (!quest.IsMainQuest())
		for (unsigned i = m_aQuestMessages.GetLength(); i-- > 0;)
			if (m_aQuestMessages[i].m_pQuest == &quest)
				m_aQuestMessages.Remove(i);
}

bool oCK7BasicHud::_CanDisplayQuest(oCK7EntityCpntQuestController const* quest) const
{
	// The panel is free when it is missing, when it is hidden, or when it already shows this
	// quest.
	return m_oQuest.m_pPanel == nullptr || !m_oQuest.m_pPanel->IsVisible() || m_oQuest.m_pShown == quest;
}

void oCK7BasicHud::_RestartQuestPanelTimer()
{
	float const alone = m_pSettings ? m_pSettings->m_fQuestPanelDisplayTime : 15.f;
	float const queued = m_pSettings ? m_pSettings->m_fQuestPanelQueuedDisplayTime : 3.f;
	// Waiting quests shorten the stay: without settings a quest shows for 15 s alone and for 3 s
	// when others are queued.
	m_fQuestPanelTimer = m_apQuestQueue.IsEmpty() ? alone : queued;
	oK7HudFade(m_oQuest.m_pPanel, true);
}

void oCK7BasicHud::_UpdateQuestDisplay(oCK7EntityCpntQuestController const* quest)
{
	oSK7HudQuest& q = m_oQuest;
	// A quest without objectives has nothing to show.
	if (!m_bCreated || quest == nullptr || q.m_pPanel == nullptr || quest->m_apObjectives.IsEmpty())
		return;
	if (q.m_pShown != quest)
	{
		if (q.m_pPanel->IsVisible())
		{
			// A quest is queued once however many signals it sends while it waits. The running
			// countdown is left alone, so the shorter queued time applies from the next restart.
			if (!m_apQuestQueue.Find(quest))
				m_apQuestQueue.AddCopy(quest);
			return;
		}
		q.m_pShown = quest;
		if (q.m_pTitle)
			q.m_pTitle->SetTitle(quest->GetQuestTitle());
		// Follows the title change because the frame's height depends on the text, and precedes
		// the objective layout, which starts from the m_iObjectivesY it computes.
		_SizeQuestTitle();
		q.m_pPanel->_SetVisible(false, true);
		q.m_pPanel->_SetVisible(true, false);
		bool const main = quest->IsMainQuest();
		if (oCUISplitPicture* bg = main ? q.m_pTitleBg : q.m_pTitleBgSec)
			bg->_SetVisible(true, true);
		oK7HudFade(q.m_pMainIcon, main, true);
		oK7HudFade(q.m_pTitleBg, main, true);
		oK7HudFade(q.m_pSecondaryIcon, !main, true);
		oK7HudFade(q.m_pTitleBgSec, !main, true);
	}
	// Also reached when the quest is already on the panel: its lines are refreshed and its display
	// time starts again.
	_UpdateCurrentQuestObjectiveDisplay();
	_RestartQuestPanelTimer();
}

void oCK7BasicHud::_UpdateCurrentQuestObjectiveDisplay()
{
	oSK7HudQuest& q = m_oQuest;
	oCK7EntityCpntQuestController const* quest = q.m_pShown;
	if (quest == nullptr || q.m_pPanel == nullptr)
		return;
	// y is the top of the next line and k the next slot. _DisplayObjectiveInSlot moves y on, so
	// the lines must be placed in order.
	int32_t y = q.m_iObjectivesY;
	unsigned k = 0;
	bool timer = false;
	// The completed objectives first, then the running ones.
	for (bool completed : {true, false})
		for (oCK7EntityCpntQuestObjective const* objective : quest->m_apObjectives)
		{
			// The first pass takes completed objectives, the second those activated and not
			// completed. One that is neither completed nor activated gets no line.
			if (objective == nullptr || (completed ? !objective->m_bCompleted : (objective->m_bCompleted || !objective->IsActivated())))
				continue;
			// Slots are reused from the start and a new one is built only when they run out. If
			// that fails, this pass ends and the lines already placed remain.
			if (k == q.m_apObjectives.GetLength() && _CreateObjectiveSlot() == nullptr)
				break;
			_DisplayObjectiveInSlot(*objective, k, y);
			++k;
			if (!completed && objective->GetSettings() && objective->Settings().m_bHasTimer)
				timer = true;
		}
	// Slots left over from a longer list are removed from the end, so the ones just filled keep
	// their indices. With five slots and k at 3, slots 4 and 3 go.
	while (q.m_apObjectives.GetLength() > k)
	{
		oSK7HudObjective* slot = q.m_apObjectives[q.m_apObjectives.GetLength() - 1];
		if (slot->m_pWindow)
			slot->m_pWindow->DestroyAndDelayDelete();
		// The record is freed after its window has been released, since the window is reached
		// through it.
		oDelete(slot);
		q.m_apObjectives.Remove(q.m_apObjectives.GetLength() - 1);
	}
	if (q.m_pTimer)
	{
		q.m_pTimer->_SetVisible(timer, true);
		if (timer)
		{
			// The timer row sits under the last line, and the panel is then made taller by the
			// row's height.
			q.m_pTimer->SetPosition(q.m_pTimer->GetPosition().m_iX, y);
			y += q.m_pTimer->GetHeight();
			q.m_pPanel->SetSize(q.m_iPanelWidth, y, true);
			oK7HudSetSize(q.m_pBg, q.m_pPanel->GetWidth(), q.m_pPanel->GetHeight());
		}
	}
	q.m_uUsed = k;
}

oSK7HudObjective* oCK7BasicHud::_CreateObjectiveSlot()
{
	oSK7HudQuest& q = m_oQuest;
	if (q.m_pObjectiveDesc == nullptr)
		return nullptr;
	// The line is laid out against the panel as designed (with the
	// template's height in it), as a relayout lays it out, not against the
	// height the lines above it grew the panel to.
	oCInt2 const grown = q.m_pPanel->GetSize();
	q.m_pPanel->SetSize(q.m_iPanelWidth, q.m_iBaseHeight + q.m_iTemplateHeight, true);
	oCUIWindow* window = q.m_pObjectiveDesc->BuildInstance(*q.m_pPanel, m_oRootRect, false, &m_pHolder->GrabInstanceLayout());
	// The size is put back before the null check, so a failed build leaves the panel as it was.
	q.m_pPanel->SetSize(grown.m_iX, grown.m_iY, true);
	// A description still linked to the designed window frees it when it
	// builds an instance: the designed window is not used again.
	q.m_pObjectiveTemplate = nullptr;
	if (window == nullptr)
		return nullptr;
	// m_apObjectives owns the record; it is freed when the list shrinks or in _DestroyQuestPanel.
	oSK7HudObjective* slot = oNew<oSK7HudObjective>();
	slot->m_pWindow = window;
	slot->m_pCounterFrame = oK7HudUnder(window, "OBJECTIVE_COUNTER_FRAME");
	slot->m_pBg = oK7HudUnder<oCUISplitPicture>(window, "OBJECTIVE_BG");
	slot->m_pDesc = oK7HudUnder<oCUILabel>(window, "OBJECTIVE_DESC");
	slot->m_pCounter = oK7HudUnder<oCUILabel>(window, "OBJECTIVE_COUNTER");
	slot->m_pEmptyCheckbox = oK7HudUnder<oCUIPicture>(window, "OBJECTIVE_EMPTY_CHECKBOX");
	slot->m_pCheck = oK7HudUnder<oCUIPicture>(window, "OBJECTIVE_CHECK");
	q.m_apObjectives.AddCopy(slot);
	return slot;
}

void oCK7BasicHud::_DisplayObjectiveInSlot(oCK7EntityCpntQuestObjective const& objective, unsigned k, int32_t& y)
{
	oSK7HudQuest& q = m_oQuest;
	// The caller must have created slot k already; there is no range check here.
	oSK7HudObjective& slot = *q.m_apObjectives[k];
	bool const completed = objective.m_bCompleted;
	bool const main = objective.IsMainQuest();
	slot.m_pWindow->_SetVisible(true, false);
	if (slot.m_pDesc)
	{
		slot.m_pDesc->SetTitle(objective.GetObjectiveTitle());
		if (m_pSettings)
			slot.m_pDesc->SetTextColor(main ? (completed ? m_pSettings->m_oMainObjectiveDoneColor : m_pSettings->m_oMainObjectiveColor)
											: (completed ? m_pSettings->m_oSecondaryObjectiveDoneColor : m_pSettings->m_oSecondaryObjectiveColor));
	}
	unsigned const target = objective.GetRequiredCount();
	// A single-step objective shows a checkbox, others a counter such as 2/5. Once completed, both
	// give way to the check mark.
	if (target == 1)
	{
		oK7HudFade(slot.m_pEmptyCheckbox, !completed);
		oK7HudFade(slot.m_pCounter, false);
	}
	else
	{
		oK7HudFade(slot.m_pEmptyCheckbox, false);
		oK7HudFade(slot.m_pCounter, !completed);
		if (slot.m_pCounter)
			slot.m_pCounter->SetTitle(oCTFormat<char>(oCTStrLiteral<char>("{}/{}"), objective.m_uCounter, target));
	}
	slot.m_pWindow->SetPosition(slot.m_pWindow->GetPosition().m_iX, y);
	if (slot.m_pDesc)
	{
		int32_t const minHeight = oK7HudLabelMinSize(*slot.m_pDesc).m_iY;
		slot.m_pDesc->SetSize(slot.m_pDesc->GetWidth(), minHeight, true);
		// The line takes the label's height plus its top margin twice: a label at 3 with a minimum
		// height of 18 gives 24.
		slot.m_pWindow->SetSize(slot.m_pWindow->GetWidth(), 2 * slot.m_pDesc->GetPosition().m_iY + minHeight, true);
	}
	oK7HudSetSize(slot.m_pBg, slot.m_pWindow->GetWidth(), slot.m_pWindow->GetHeight());
	// With a gap of 6, a line of 24 placed at 34 moves y to 64, which also becomes the panel's
	// height.
	y += q.m_iGap + slot.m_pWindow->GetHeight();
	q.m_pPanel->SetSize(q.m_iPanelWidth, y, true);
	oK7HudSetSize(q.m_pBg, q.m_pPanel->GetWidth(), q.m_pPanel->GetHeight());
	// Centred only now, as the line's height depends on its text: a frame of 10 in a line of 24
	// goes to 12 - 5 = 7.
	if (slot.m_pCounterFrame)
		slot.m_pCounterFrame->SetPosition(
			slot.m_pCounterFrame->GetPosition().m_iX, slot.m_pWindow->GetHeight() / 2 - slot.m_pCounterFrame->GetHeight() / 2);
	oK7HudFade(slot.m_pCheck, completed);
}

void oCK7BasicHud::ShowQuestPanel()
{
	m_oCalls.Add("ShowQuestPanel");
	if (!m_bCreated)
		return;
	if (m_pScene && m_pScene->ComputeGlobalProgressionPercentage() == 100.f)
		SetVisible100PerMode(true);
	oCK7EntityCpntQuestController const* shown = m_oQuest.m_pShown;
	if (shown == nullptr)
	{
		oCK7EntityCpntQuestController const* secondary = m_pQuestContext ? m_pQuestContext->m_pCurrentSecondaryQuest : nullptr;
		oCK7EntityCpntQuestController const* main = m_pQuestContext ? m_pQuestContext->m_pCurrentMainQuest : nullptr;
		// A secondary quest in progress goes before the main one. The result may be null, which
		// _UpdateQuestDisplay ignores.
		oCK7EntityCpntQuestController const* quest = secondary && !secondary->m_bCompleted ? secondary : main;
		_UpdateQuestDisplay(quest);
		return;
	}
	if (shown->IsMainQuest())
	{
		// A completed main quest does not bring the panel back.
		if (shown->m_bCompleted)
			return;
	}
	else if (shown->m_bCompleted)
	{
		oCK7EntityCpntQuestController const* main = m_pQuestContext ? m_pQuestContext->m_pCurrentMainQuest : nullptr;
		if (main == nullptr)
			return;
		// If the completed secondary quest is still on the panel, the main quest is queued instead
		// of shown, and the restart below then uses the shorter queued time.
		_UpdateQuestDisplay(main);
	}
	_RestartQuestPanelTimer();
}

void oCK7BasicHud::_UpdateQuestPanel(float dt)
{
	if (m_fQuestPanelTimer > 0.f)
	{
		m_fQuestPanelTimer -= dt;
		if (m_fQuestPanelTimer <= 0.f)
		{
			m_fQuestPanelTimer = 0.f;
			oK7HudFade(m_oQuest.m_pPanel, false);
		}
	}
	// The next quest waits until the panel is no longer visible, not merely until its time is up;
	// shown earlier, it would be put back in the queue.
	if (!m_apQuestQueue.IsEmpty() && m_oQuest.m_pPanel && !m_oQuest.m_pPanel->IsVisible())
	{
		oCK7EntityCpntQuestController const* next = m_apQuestQueue[0];
		// Removed before it is shown, because the display time depends on whether the queue is
		// empty. The last quest in the queue therefore gets the full time.
		m_apQuestQueue.Remove(0);
		_UpdateQuestDisplay(next);
	}
	bool const root = m_pRoot && m_pRoot->IsVisible();
	// The message's time stands still while the HUD root is hidden, so a message is not used up
	// unseen.
	if (m_fQuestMessageTimer > 0.f && root)
	{
		// Clamped so that the comparison with zero below is exact and the fade starts once.
		m_fQuestMessageTimer = std::max(0.f, m_fQuestMessageTimer - dt);
		if (m_fQuestMessageTimer == 0.f)
			oK7HudFade(m_pQuestMessage, false);
	}
	else if (!m_aQuestMessages.IsEmpty() && m_pQuestMessage && m_pQuestMessage->GetAlpha() == 0.f && root)
		RefreshQuestMessageQueue();
}

void oCK7BasicHud::AddQuestMessage(oCTString<char> text, oCK7EntityCpntQuestController const* quest)
{
	// Messages are only stored here, even before the HUD is created; RefreshQuestMessageQueue
	// shows them one at a time, oldest first.
	oSK7HudQuestMessageInfo& info = m_aQuestMessages.Add();
	info.m_pQuest = quest;
	info.m_sText = text;
}

void oCK7BasicHud::RefreshQuestMessageQueue()
{
	if (!m_bCreated || m_pRoot == nullptr || !m_pRoot->IsVisible() || m_pQuestMessage == nullptr)
		return;
	if (m_aQuestMessages.IsEmpty())
	{
		m_pQuestMessage->_SetVisible(false, false);
		return;
	}
	// Both tests are needed: the timer reaches zero when the fade begins, and the alpha shows when
	// it has ended.
	if (m_fQuestMessageTimer != 0.f || m_pQuestMessage->GetAlpha() != 0.f)
		return;
	// Taken before the popup is resized, so that it keeps its centre. At x 100 with width 200 the
	// centre is 200, and a new width of 120 moves x to 140.
	int32_t const centre = m_pQuestMessage->GetPosition().m_iX + m_pQuestMessage->GetWidth() / 2;
	if (oCUILabel* label = m_pQuestMessageLabel)
	{
		label->SetTitle(m_aQuestMessages[0].m_sText);
		oK7HudFitLabelWidth(*label);
		m_pQuestMessage->SetSize(2 * label->GetPosition().m_iX + label->GetWidth(), m_pQuestMessage->GetHeight(), true);
	}
	oK7HudSetSize(m_pQuestMessageBg, m_pQuestMessage->GetWidth(), m_pQuestMessage->GetHeight());
	m_pQuestMessage->SetPosition(centre - m_pQuestMessage->GetWidth() / 2, m_pQuestMessage->GetPosition().m_iY);
	m_pQuestMessage->_SetVisible(true, false);
	// Removed only after its text has been given to the label.
	m_aQuestMessages.Remove(0);
	PlayFx(SecondaryQuestUnlockFx, true);
	m_fQuestMessageTimer = c_fQuestMessageTime;
}

oCTString<char> oCK7BasicHud::FormatQuestTimer(float seconds)
{
	// Fractions are cut off, and zero, negative or NaN times count as 0.
	unsigned const s = seconds > 0.f ? unsigned(seconds) : 0u;
	// Minutes and seconds are padded to two digits: 75.9 gives 01:15 and 600 gives 10:00. Minutes
	// do not roll over into hours, so 6000 gives 100:00.
	return oCTFormat<char>(oCTStrLiteral<char>("{}{}:{}{}"), s <= 599 ? "0" : "", s / 60, s % 60 <= 9 ? "0" : "", s % 60);
}

void oCK7BasicHud::UpdateQuestTimer(float seconds)
{
	m_sQuestTimer = FormatQuestTimer(seconds);
	for (oCUILabel* label : {m_oQuest.m_pTimerLabel, m_oQuest.m_pTimerFrameLabel})
		if (label)
			label->SetTitle(m_sQuestTimer);
	bool const panel = m_oQuest.m_pPanel && m_oQuest.m_pPanel->IsVisible();
	// The separate timer frame stands in while the quest panel is not visible, and goes away when
	// the time is exactly zero.
	oK7HudFade(m_oQuest.m_pTimerFrame, seconds != 0.f && !panel);
}
