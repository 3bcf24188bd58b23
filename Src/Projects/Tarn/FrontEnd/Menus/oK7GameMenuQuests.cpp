/*
 * Builds and runs the quests page. Set-up drops earlier records, finds the widgets and measures
 * both quest panels, then branches on whether a secondary quest runs: either its panel with the
 * abort input, or a list of the chapter's secondary quests in which the completed ones can be
 * replayed. Objective slots and list entries are instances built from template descriptions and
 * stacked downwards. Replay and abort both go through a confirmation box, and the work is done in
 * the call that receives its answer. The windows belong to the menu's window tree; the records
 * here just point to them.
 */
#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"

// The in-game menu's quests page: the running main and secondary quests
// with their objectives, the chapter's secondary quests to replay when none
// runs, and the abort of the running one.

#include <string>

#include "Engine/App/oGame.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Game/Ui/oUIGameButton.h"
#include "Game/Ui/oUINavigable.h"
#include "Kernel/Containers/oAlloc.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuParts.h"
#include "Tarn/FrontEnd/Menus/oK7ModalSystemMessageGs.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestController.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestObjective.h"
#include "Tarn/World/Quests/oK7QuestSceneContext.h"
#include "Ui/Descriptions/o2dElementDesc.h"
#include "Ui/oUIEvent.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"

namespace
{
	// Blends all four channels, alpha included: t = 0 gives from, t = 1 gives to, and 0.5 between
	// 1.0 and 0.5 gives 0.75. t is not clamped.
	oCColor oK7GmTowards(oCColor const& from, oCColor const& to, float t)
	{
		return oCColor(from.m_fR + (to.m_fR - from.m_fR) * t, from.m_fG + (to.m_fG - from.m_fG) * t, from.m_fB + (to.m_fB - from.m_fB) * t,
			from.m_fA + (to.m_fA - from.m_fA) * t);
	}

	// The height depends on the label's current text, so the title has to be set before this is
	// called.
	int32_t oK7GmTextHeight(oCUILabel* label) { return label ? label->ComputeHeightFromWrappedText() : 0; }

	// Returns a description to build instances from, not a live window. Both quest panels ask for
	// "OBJECTIVE_TEMPLATE", and a search from the root alone could not tell their templates apart,
	// so the part below the given window is tried first.
	oC2dElementDesc* oK7GmFindDesc(oC2dWindowDescWindow* window, oCUIWindow* under, char const* id)
	{
		oC2dElementDesc* root = window ? window->GetRootDesc() : nullptr;
		if (root == nullptr)
			return nullptr;
		// The panel's own description holds the template of its slots.
		if (under)
			if (oC2dElementDesc* panel = root->FindChildRec(under->GetIdentifier()))
				if (oC2dElementDesc* found = panel->FindChildRec(oCTStr<char>(id)))
					return found;
		// Reached without a parent window, or when the parent has no description or no such child.
		return root->FindChildRec(oCTStr<char>(id));
	}
} // namespace

// --- what a panel shows ------------------------------------------------------------------------

void oCK7GameMenuGs::ComputeShownObjectives(oCK7EntityCpntQuestController const& quest, oCTVector<oCK7EntityCpntQuestObjective const*>& out)
{
	out.Clear();
	// Two passes, so the completed objective comes first even when an active one stands before it
	// in the quest. The break keeps it to one: with A and B completed and C and D active, the
	// result is A, C, D.
	for (oCK7EntityCpntQuestObjective const* objective : quest.m_apObjectives)
		if (objective && objective->m_bCompleted)
		{
			out.AddCopy(objective);
			break;
		}
	for (oCK7EntityCpntQuestObjective const* objective : quest.m_apObjectives)
		if (objective && objective->IsActivated())
			out.AddCopy(objective);
}

oCColor oCK7GameMenuGs::ComputeObjectiveColor(oCK7EntityCpntQuestObjective const& objective)
{
	// Tested before completion, so a completed secondary objective stays blue and its check mark
	// is what tells it apart.
	if (!objective.IsMainQuest())
		return oCColor(0.44f, 0.82f, 1.f, 1.f);
	return objective.m_bCompleted ? oCColor(0.21f, 1.f, 0.f, 1.f) : oCColor(1.f, 0.85f, 0.f, 1.f);
}

oCTString<char> oCK7GameMenuGs::ComputeObjectiveCounter(oCK7EntityCpntQuestObjective const& objective)
{
	unsigned const target = objective.GetRequiredCount();
	// The same test on a count of 1 picks the checkbox or the counter in _DisplayObjectiveInSlot,
	// so the two places have to agree.
	if (target == 1 || objective.m_bCompleted)
		return oCTString<char>();
	return oCTString<char>((std::to_string(objective.m_uCounter) + "/" + std::to_string(target)).c_str());
}

// --- set-up ------------------------------------------------------------------------------------

void oCK7GameMenuGs::_SetUpQuestsPanels()
{
	// Clearing first lets the set-up run again: otherwise slots and list entries of an earlier
	// window tree would stay and the new ones would be added behind them.
	_ClearQuestsPage();
	oCK7QuestSceneContext* quests = m_pScene->GetQuestContext();
	m_pMainQuest = oK7FindWidget<oCUIWindow>(m_pRoot, "MAIN_QUEST");
	m_pSecondaryQuest = oK7FindWidget<oCUIWindow>(m_pRoot, "SECONDARY_QUEST");
	m_pAbortQuestInput = oK7FindWidget<oCUIWindow>(m_pRoot, "ABORT_QUEST_INPUT");
	// The template is used in two forms. Its description builds the list's entries, while its live
	// window, hidden on the next line, still gives _BuildSecondaryQuestList the first position and
	// the row height.
	m_pSecondaryTemplate = oK7GmFindDesc(GetWindowDesc(), nullptr, "QUEST_SEC_DESC_TEMPLATE");
	oK7GmShow(oK7FindWidget<oCUIWindow>(m_pRoot, "QUEST_SEC_DESC_TEMPLATE"), false, true);
	if (oCUIWindow* side = oK7FindWidget<oCUIWindow>(m_pRoot, "CATEG_SEC_0_FRAME"))
	{
		_InitLevelInfo(m_oQuestsLevelInfo, *side);
		_SetLevelInfo(m_oQuestsLevelInfo, m_pScene->m_uChapter);
	}
	// _SetUpQuestPanel starts from m_pPanel and returns at once while it is null, so both pointers
	// are set before the calls.
	m_oMainQuest.m_pPanel = m_pMainQuest;
	m_oSecondaryQuest.m_pPanel = m_pSecondaryQuest;
	_SetUpQuestPanel(m_oMainQuest);
	_SetUpQuestPanel(m_oSecondaryQuest);
	m_pSecondaryZone = oK7FindWidget<oCUINavigableZone>(m_pRoot, "SECONDARY_QUEST_TITLES");
	m_pReplayInput = oK7FindWidget<oCUIWindow>(m_pRoot, "REPLAY_INPUT");
	if (m_pReplayInput)
	{
		if (oCUILabel* label = oK7FindWidget<oCUILabel>(m_pReplayInput, "LABEL"))
		{
			// As wide as its text, its right edge where it was.
			int32_t const right = m_pReplayInput->GetPosition().m_iX + m_pReplayInput->GetWidth();
			// The right edge was taken before the resize. A window at x 100 and 80 wide ends at
			// 180; with the label at x 10 and a text 50 wide it becomes 60 wide and moves to x
			// 120.
			int32_t const width = oK7GmFitLabel(*label) + label->GetPosition().m_iX;
			m_pReplayInput->SetWidth(width);
			m_pReplayInput->SetPosition(right - width, m_pReplayInput->GetPosition().m_iY);
		}
		m_pReplayInput->_SetVisible(false, true);
	}
	oCK7EntityCpntQuestController* secondary = _GetRunningSecondaryQuest();
	// The running quest's panel and the list of quests exclude each other.
	oK7GmShow(m_pSecondaryQuest, secondary != nullptr, true);
	oK7GmShow(m_pSecondaryZone, secondary == nullptr, true);
	m_pSecondaryArrow = oK7FindWidget<oCUIWindow>(m_pSecondaryZone, "ARROW");
	// Reset before the list is built, since _BuildSecondaryQuestList sets it just when it finds a
	// completed quest. The arrow and the replay input read it afterwards.
	m_bHasSelectableSecondary = false;
	if (secondary == nullptr)
		_BuildSecondaryQuestList();
	oK7GmShow(m_pSecondaryArrow, m_bHasSelectableSecondary, true);
	oK7GmShow(m_pReplayInput, m_bHasSelectableSecondary, true);

	// Binding a quest also makes its panel visible, so the panel is hidden here only when there is
	// no main quest to bind.
	if (quests && quests->m_pCurrentMainQuest)
		_SetQuestController(m_oMainQuest, *quests->m_pCurrentMainQuest);
	else
		oK7GmShow(m_pMainQuest, false, false);
	if (secondary)
		_SetQuestController(m_oSecondaryQuest, *secondary);
	else
	{
		oK7GmShow(m_oSecondaryQuest.m_pTitleFrame, false, false);
		oK7GmShow(m_oSecondaryQuest.m_pRight, false, false);
		oK7GmShow(m_oSecondaryQuest.m_pObjectiveTemplate, false, false);
	}
	oK7GmShow(m_pAbortQuestInput, secondary != nullptr, false);
}

// Takes the panel's measures from its original layout, before anything is resized, and leaves
// icons, backgrounds and template hidden until _SetQuestController binds a quest.
void oCK7GameMenuGs::_SetUpQuestPanel(oSK7GameMenuQuest& panel)
{
	oCUIWindow* window = panel.m_pPanel;
	if (window == nullptr)
		return;
	panel.m_pTitleFrame = oK7FindWidget<oCUIWindow>(window, "QUEST_TITLE_FRAME");
	panel.m_pTitleBg = oK7FindWidget<oCUISplitPicture>(window, "QUEST_TITLE_BG");
	panel.m_pTitleBgSec = oK7FindWidget<oCUISplitPicture>(window, "QUEST_TITLE_BG_SEC");
	panel.m_pTitle = oK7FindWidget<oCUILabel>(window, "QUEST_TITLE");
	panel.m_pMainIcon = oK7FindWidget<oCUIWindow>(window, "MAIN_ICON");
	panel.m_pSecondaryIcon = oK7FindWidget<oCUIWindow>(window, "SECONDARY_ICON");
	panel.m_pDesc = oK7FindWidget<oCUILabel>(window, "QUEST_DESC");
	panel.m_pRight = oK7FindWidget<oCUIWindow>(window, "RIGHT");
	panel.m_pLeft = oK7FindWidget<oCUIWindow>(window, "LEFT");
	panel.m_pObjectiveTemplate = oK7FindWidget<oCUIWindow>(window, "OBJECTIVE_TEMPLATE");
	panel.m_pObjectiveDesc = oK7GmFindDesc(GetWindowDesc(), window, "OBJECTIVE_TEMPLATE");
	// The measures below need both windows. Without a title frame _SetQuestController does not
	// store a quest either, and the panel lists no objectives.
	if (panel.m_pObjectiveTemplate == nullptr || panel.m_pTitleFrame == nullptr)
		return;
	panel.m_pObjectiveTemplate->_SetVisible(false, true);
	panel.m_iTemplateHeight = panel.m_pObjectiveTemplate->GetHeight();
	panel.m_iWidth = window->GetWidth();
	// The template's own height is taken out because the slots add theirs later: a panel of 300
	// with a template of 40 counts as 260.
	panel.m_iHeightWithoutTemplate = window->GetHeight() - panel.m_iTemplateHeight;
	int32_t const templateY = panel.m_pObjectiveTemplate->GetPosition().m_iY;
	// The space between the title frame's bottom and the template, reused between slots: a
	// template at y 70 under a title frame at y 10 and 50 high gives 70 - 50 - 10 = 10. It has to
	// be measured before the title frame is resized below.
	panel.m_iGap = templateY - panel.m_pTitleFrame->GetHeight() - panel.m_pTitleFrame->GetPosition().m_iY;
	panel.m_iObjectivesY = templateY;
	if (panel.m_pTitle)
	{
		panel.m_pTitle->RecalcMinClientSize();
		// The label's top offset is repeated under the text: y 7 and a text 50 high give a frame
		// of 64.
		panel.m_pTitleFrame->SetHeight(2 * panel.m_pTitle->GetPosition().m_iY + panel.m_pTitle->GetMinClientSize().m_iY);
	}
	for (oCUISplitPicture* bg : {panel.m_pTitleBg, panel.m_pTitleBgSec})
		if (bg)
		{
			bg->SetSize(panel.m_pTitleFrame->GetWidth(), panel.m_pTitleFrame->GetHeight(), true);
			bg->_SetVisible(false, true);
		}
	oK7GmShow(panel.m_pMainIcon, false, true);
	oK7GmShow(panel.m_pSecondaryIcon, false, true);
	// The slots start below the resized title frame: 64 + 10 + 10 = 84 with the numbers above,
	// instead of the template's 70.
	panel.m_iObjectivesY = panel.m_pTitleFrame->GetHeight() + panel.m_iGap + panel.m_pTitleFrame->GetPosition().m_iY;
	window->SetSize(panel.m_iWidth, panel.m_iHeightWithoutTemplate, true);
}

void oCK7GameMenuGs::_SetQuestController(oSK7GameMenuQuest& panel, oCK7EntityCpntQuestController const& quest)
{
	if (panel.m_pPanel == nullptr)
		return;
	// Texts and title size are set again only when the quest changes, while the objectives are
	// refreshed on every call.
	if (panel.m_pQuest != &quest && panel.m_pTitleFrame)
	{
		panel.m_pQuest = &quest;
		if (panel.m_pTitle)
			panel.m_pTitle->SetTitle(quest.GetQuestTitle());
		if (panel.m_pDesc)
		{
			// Without a current objective the description keeps its text, and its height is still
			// fitted to it.
			if (oCK7EntityCpntQuestObjective const* current = quest.GetCurrentObjective())
				panel.m_pDesc->SetTitle(current->GetObjectiveDescription());
			panel.m_pDesc->SetHeight(oK7GmTextHeight(panel.m_pDesc));
		}
		if (panel.m_pTitle)
		{
			panel.m_pTitle->RecalcMinClientSize();
			panel.m_pTitleFrame->SetHeight(2 * panel.m_pTitle->GetPosition().m_iY + panel.m_pTitle->GetMinClientSize().m_iY);
		}
		// The quest's kind picks the background and the icon; _SetUpQuestPanel left both
		// backgrounds hidden.
		bool const main = quest.IsMainQuest();
		if (oCUISplitPicture* bg = main ? panel.m_pTitleBg : panel.m_pTitleBgSec)
		{
			bg->SetSize(panel.m_pTitleFrame->GetWidth(), panel.m_pTitleFrame->GetHeight(), true);
			bg->_SetVisible(true, true);
		}
		oK7GmShow(panel.m_pMainIcon, false, true);
		oK7GmShow(panel.m_pSecondaryIcon, false, true);
		oK7GmShow(main ? panel.m_pMainIcon : panel.m_pSecondaryIcon, true, true);
		// The new title may wrap to another height, so the start of the slots is worked out again
		// before the objectives are laid out from it.
		panel.m_iObjectivesY = panel.m_pTitleFrame->GetHeight() + panel.m_iGap + panel.m_pTitleFrame->GetPosition().m_iY;
	}
	_UpdateCurrentQuestObjectiveDisplay(panel);
	panel.m_pPanel->_SetVisible(true, false);
}

// --- objectives --------------------------------------------------------------------------------

void oCK7GameMenuGs::_UpdateCurrentQuestObjectiveDisplay(oSK7GameMenuQuest& panel)
{
	if (panel.m_pQuest == nullptr || panel.m_pPanel == nullptr)
		return;
	oCTVector<oCK7EntityCpntQuestObjective const*> shown;
	ComputeShownObjectives(*panel.m_pQuest, shown);
	// y is the top of the next slot. Starting at 84 with a gap of 10, slots 40 and 60 high move it
	// to 134 and then 204, which becomes the panel's height, with one gap left under the last
	// slot.
	int32_t y = panel.m_iObjectivesY;
	unsigned used = 0;
	for (oCK7EntityCpntQuestObjective const* objective : shown)
	{
		// Slots are reused by position and built only when the list is longer than before. With
		// three slots and two objectives, the loop further down removes the third.
		if (used >= panel.m_apObjectives.GetLength())
			_CreateObjectiveSlot(panel);
		// No template: nothing more can be listed.
		if (used >= panel.m_apObjectives.GetLength())
			break;
		_DisplayObjectiveInSlot(*objective, used, panel, y);
		++used;
	}
	while (panel.m_apObjectives.GetLength() > used)
		_DestroyObjectiveSlot(panel);
	panel.m_pPanel->SetSize(panel.m_pPanel->GetWidth(), y, true);
	panel.m_uSlotCount = used;
}

// On any failure nothing is added to m_apObjectives; the caller notices that the length did not
// grow and stops listing.
void oCK7GameMenuGs::_CreateObjectiveSlot(oSK7GameMenuQuest& panel)
{
	oCK7Game* game = dynamic_cast<oCK7Game*>(GetGame());
	oCGameUiDesktop* desktop = game ? game->GetGameUiDesktop() : nullptr;
	// Without a "LEFT" window the slots hang directly under the panel.
	oCUIWindow* parent = panel.m_pLeft ? panel.m_pLeft : panel.m_pPanel;
	if (panel.m_pObjectiveDesc == nullptr || desktop == nullptr || parent == nullptr)
		return;
	oCUIWindow* window = panel.m_pObjectiveDesc->BuildInstance(*parent, desktop->GetRootRect(), false);
	if (window == nullptr)
		return;
	// The record is freed by _DestroyObjectiveSlot or _ClearQuestsPage; its window belongs to the
	// parent it was built in. The widgets are searched from the new instance, so they are this
	// slot's own and not the template's.
	oSK7GameMenuObjective* slot = oNew<oSK7GameMenuObjective>();
	slot->m_pWindow = window;
	slot->m_pCounterFrame = oK7FindWidget<oCUIWindow>(window, "OBJECTIVE_COUNTER_FRAME");
	slot->m_pBackground = oK7FindWidget<oCUISplitPicture>(window, "OBJECTIVE_BG");
	slot->m_pDesc = oK7FindWidget<oCUILabel>(window, "OBJECTIVE_DESC");
	slot->m_pCounter = oK7FindWidget<oCUILabel>(window, "OBJECTIVE_COUNTER");
	slot->m_pEmptyCheckbox = oK7FindWidget<oCUIPicture>(window, "OBJECTIVE_EMPTY_CHECKBOX");
	slot->m_pCheck = oK7FindWidget<oCUIPicture>(window, "OBJECTIVE_CHECK");
	panel.m_apObjectives.AddCopy(slot);
	++panel.m_uSlotCount;
}

// y is the slot's top on entry and the next slot's top on return.
void oCK7GameMenuGs::_DisplayObjectiveInSlot(oCK7EntityCpntQuestObjective const& objective, unsigned slotIndex, oSK7GameMenuQuest& panel, int32_t& y)
{
	if (slotIndex >= panel.m_apObjectives.GetLength())
		return;
	oSK7GameMenuObjective& slot = *panel.m_apObjectives[slotIndex];
	bool const completed = objective.m_bCompleted;
	slot.m_pWindow->_SetVisible(true, false);
	if (slot.m_pDesc)
	{
		slot.m_pDesc->SetTitle(objective.GetObjectiveTitle());
		slot.m_pDesc->SetTextColor(ComputeObjectiveColor(objective));
	}
	bool const single = objective.GetRequiredCount() == 1;
	// One mark shows at a time: the empty checkbox for a running single step, the counter for a
	// running counted one, and the check once completed.
	oK7GmShow(slot.m_pEmptyCheckbox, single && !completed, false);
	oK7GmShow(slot.m_pCounter, !single && !completed, false);
	if (slot.m_pCounter && !single)
		slot.m_pCounter->SetTitle(oCTString<char>((std::to_string(objective.m_uCounter) + "/" + std::to_string(objective.GetRequiredCount())).c_str()));
	slot.m_pWindow->SetPosition(slot.m_pWindow->GetPosition().m_iX, y);
	// Measured after the title is set, because a longer text wraps to more lines.
	int32_t const textHeight = oK7GmTextHeight(slot.m_pDesc);
	if (slot.m_pDesc)
		slot.m_pDesc->SetHeight(textHeight);
	// The text with the label's top offset above and below it: y 6 and a text 28 high give 40.
	// Without a label the height is 0.
	int32_t const height = 2 * (slot.m_pDesc ? slot.m_pDesc->GetPosition().m_iY : 0) + textHeight;
	slot.m_pWindow->SetHeight(height);
	if (slot.m_pBackground)
		slot.m_pBackground->SetSize(slot.m_pWindow->GetWidth(), height, true);
	y += panel.m_iGap + height;
	// Centres the counter in the slot with integer halves: a frame 24 high in a slot of 40 goes to
	// y 20 - 12 = 8.
	if (slot.m_pCounterFrame)
		slot.m_pCounterFrame->SetPosition(slot.m_pCounterFrame->GetPosition().m_iX, height / 2 - slot.m_pCounterFrame->GetHeight() / 2);
	oK7GmShow(slot.m_pCheck, completed, false);
}

// Takes the last slot, so the remaining ones keep their index and position.
void oCK7GameMenuGs::_DestroyObjectiveSlot(oSK7GameMenuQuest& panel)
{
	if (panel.m_apObjectives.GetLength() == 0)
		return;
	oSK7GameMenuObjective* slot = panel.m_apObjectives[panel.m_apObjectives.GetLength() - 1];
	// The window is reached through the record, so it is destroyed before the record is freed.
	if (slot->m_pWindow)
		slot->m_pWindow->DestroyAndDelayDelete();
	oDelete(slot);
	panel.m_apObjectives.RemoveLast();
	// The count is unsigned, and the test keeps it from wrapping below 0.
	if (panel.m_uSlotCount > 0)
		--panel.m_uSlotCount;
}

// --- the secondary list ------------------------------------------------------------------------

void oCK7GameMenuGs::_BuildSecondaryQuestList()
{
	oCK7QuestSceneContext* quests = m_pScene->GetQuestContext();
	oCK7Game* game = dynamic_cast<oCK7Game*>(GetGame());
	oCGameUiDesktop* desktop = game ? game->GetGameUiDesktop() : nullptr;
	oCUIWindow* pattern = oK7FindWidget<oCUIWindow>(m_pRoot, "QUEST_SEC_DESC_TEMPLATE");
	// Returning here leaves the list empty and m_bHasSelectableSecondary false, so the caller
	// hides the arrow and the replay input.
	if (quests == nullptr || m_pSecondaryZone == nullptr || m_pSecondaryTemplate == nullptr || desktop == nullptr || pattern == nullptr)
		return;
	oCTVector<oCK7EntityCpntQuestController*> list;
	quests->ComputeLevelSecondaryQuestList(m_pScene->m_uChapter, list);
	oCUINavigable* selection = nullptr;
	unsigned index = 0;
	for (oCK7EntityCpntQuestController* quest : list)
	{
		oCUIWindow* window = m_pSecondaryTemplate->BuildInstance(*m_pSecondaryZone, desktop->GetRootRect(), false);
		if (window == nullptr)
			continue;
		// Rows are stacked from the template's place: at y 20 with a height of 50, the entries
		// stand at 20, 70 and 120.
		window->SetPosition(window->GetPosition().m_iX, pattern->GetPosition().m_iY + int32_t(index) * pattern->GetHeight());
		bool const completed = quest->m_bCompleted;
		bool const available = quest->m_bAvailable;
		oCUILabel* title = oK7FindWidget<oCUILabel>(window, "QUEST_TITLE");
		oCUISplitPicture* titleBg = oK7FindWidget<oCUISplitPicture>(window, "QUEST_TITLE_BG_SEC");
		if (title)
			title->SetTitle(completed ? quest->GetQuestTitle() : oCTString<char>("??"));
		if (!completed)
		{
			// The title background goes halfway from its own colour to grey, while the icon
			// becomes fully grey.
			if (titleBg)
				titleBg->SetColor(oK7GmTowards(titleBg->GetColor(), oK7Colors::Grey, 0.5f));
			if (oCUIPicture* icon = oK7FindWidget<oCUIPicture>(window, "QUEST_TITLE_ICON"))
				icon->SetColor(oK7Colors::Grey);
		}
		// A completed quest shows "CHECK_V" and "CHECK", an available one "CHECK" alone, and one
		// that is neither shows "LOCKED".
		oK7GmShow(oK7FindWidget<oCUIWindow>(window, "CHECK_V"), completed, true);
		oK7GmShow(oK7FindWidget<oCUIWindow>(window, "CHECK"), completed || available, true);
		oK7GmShow(oK7FindWidget<oCUIWindow>(window, "LOCKED"), !completed && !available, true);
		if (oCUIWindow* frame = oK7FindWidget<oCUIWindow>(window, "QUEST_TITLE_FRAME"); frame && title)
		{
			frame->SetHeight(oK7GmTextHeight(title) + 2 * title->GetPosition().m_iY);
			if (titleBg)
				titleBg->SetSize(titleBg->GetWidth(), frame->GetHeight(), true);
		}
		oSK7SecondaryQuestTitle entry;
		entry.m_bCompleted = completed;
		entry.m_pWindow = window;
		entry.m_pSelectedBg = oK7FindWidget<oCUISplitPicture>(window, "SELECTED_BG");
		entry.m_pOrnementBg = oK7FindWidget<oCUISplitPicture>(window, "ORNEMENT_BG");
		entry.m_pLabel = oK7FindWidget<oCUILabel>(window, "LABEL");
		entry.m_pReplayInput = oK7FindWidget<oCUIWindow>(window, "REPLAY_QUEST_INPUT");
		if (entry.m_pLabel)
			entry.m_pLabel->SetTitle(quest->GetQuestDescription());
		window->_SetVisible(true, true);
		oK7GmClearMargins(window);
		oCUINavigable* navigable = dynamic_cast<oCUINavigable*>(window);
		// Navigation skips the quests that are not completed, and their buttons are disabled
		// below, because only a completed quest can be replayed.
		if (navigable)
			navigable->SetNavEnabled(completed);
		if (oCUIGameButton* button = oK7FindWidget<oCUIGameButton>(window, "BUTTON"))
		{
			if (completed)
				button->ButtonEnable();
			else
				button->ButtonDisable();
			button->m_oOnHovered = oCUIGameButton::oTCall(this, &oCK7GameMenuGs::_OnRestartQuestSelected);
			button->m_oOnActivated = oCUIGameButton::oTCall(this, &oCK7GameMenuGs::_OnRestartQuestPressed);
		}
		oK7GmShow(entry.m_pSelectedBg, false, true);
		oK7GmShow(entry.m_pOrnementBg, true, true);
		oK7GmShow(entry.m_pReplayInput, false, true);
		m_aSecondaryTitles.AddCopy(entry);
		// The first completed quest becomes the default selection; without one, nothing on the
		// list can be selected.
		if (completed && selection == nullptr && navigable)
			selection = navigable;
		++index;
	}
	m_pSecondaryZone->LinkNavigablesAsVerticalList();
	m_iHighlightedSecondary = -1;
	if (selection)
	{
		m_pSecondaryZone->SetDefaultSelection(selection);
		m_bHasSelectableSecondary = true;
		if (oCUIGameButton* button = oK7FindWidget<oCUIGameButton>(selection, "BUTTON"))
		{
			// An event made for the default entry's button sends it down the same path as a real
			// hover, which places the arrow and the highlight. The handler searches
			// m_aSecondaryTitles, so the entries must already be there.
			oCUIEvent focus(button, oCInt2(0, 0), oCUIMouseBtnStatus());
			_OnRestartQuestSelected(focus);
		}
	}
}

// Black text goes with the selection background and white text with the ornament, so the two
// backgrounds swap together with the colour.
void oCK7GameMenuGs::_SetSecondaryQuestSelected(oSK7SecondaryQuestTitle& entry, bool on)
{
	if (entry.m_pLabel)
		entry.m_pLabel->SetTextColor(on ? oK7Colors::Black : oK7Colors::White);
	oK7GmShow(entry.m_pSelectedBg, on, false);
	oK7GmShow(entry.m_pReplayInput, on, false);
	oK7GmShow(entry.m_pOrnementBg, !on, false);
}

void oCK7GameMenuGs::_OnRestartQuestSelected(oCUIEvent& event)
{
	if (m_pRoot == nullptr)
		return;
	// The event's window may lie inside an entry, as its button does, so the parents are followed
	// upwards until one of them is an entry's window.
	for (unsigned i = 0; i < m_aSecondaryTitles.GetLength(); ++i)
		for (oCUIWindow const* w = event.m_pWindow; w; w = w->GetParent())
			if (w == m_aSecondaryTitles[i].m_pWindow)
			{
				if (m_pSecondaryArrow)
					m_pSecondaryArrow->SetPosition(m_pSecondaryArrow->GetPosition().m_iX, w->GetPosition().m_iY);
				// The old entry is switched off before the new one is switched on. When both are
				// the same entry it ends highlighted; in the reverse order it would end switched
				// off. The index is -1 until the first selection.
				if (m_iHighlightedSecondary >= 0 && unsigned(m_iHighlightedSecondary) < m_aSecondaryTitles.GetLength())
					_SetSecondaryQuestSelected(m_aSecondaryTitles[unsigned(m_iHighlightedSecondary)], false);
				_SetSecondaryQuestSelected(m_aSecondaryTitles[i], true);
				m_iHighlightedSecondary = int32_t(i);
				return;
			}
}

void oCK7GameMenuGs::_OnRestartQuestPressed(oCUIEvent& event)
{
	// Also tests for a child that is still pending, so a second press before the box has opened
	// does not push another one.
	if (m_pRoot == nullptr || GetChildState() || GetPendingChildState())
		return;
	for (unsigned i = 0; i < m_aSecondaryTitles.GetLength(); ++i)
		for (oCUIWindow const* w = event.m_pWindow; w; w = w->GetParent())
			if (w == m_aSecondaryTitles[i].m_pWindow)
			{
				if (!m_aSecondaryTitles[i].m_bCompleted)
					return;
				// The answer call receives just the box and yes or no, so the pressed entry's
				// index is kept here until then.
				m_iPressedSecondary = int32_t(i);
				oCK7ModalSystemMessageGs* box = oNew<oCK7ModalSystemMessageGs>();
				box->Initialize(oK7GmCommonText(GetGame(), "Popup_QS_Replay_Title"), oK7GmCommonText(GetGame(), "Popup_QS_Replay_Desc"),
					oSModalSystemMessageMode::Navigable);
				box->m_uResultKind = oCModalSystemMessageGs::ReportOkPopOnCancel;
				box->m_oResultCall = oCModalSystemMessageGs::oTResultCall(this, &oCK7GameMenuGs::_OnRestartQuestConfirmationAnswer);
				AskPushChildState(*box);
				return;
			}
}

void oCK7GameMenuGs::_OnRestartQuestConfirmationAnswer(oCModalSystemMessageGs const&, bool yes)
{
	int32_t const pressed = m_iPressedSecondary;
	// Forgotten whatever the answer is, so a later answer cannot act on an old press.
	m_iPressedSecondary = -1;
	oCK7QuestSceneContext* quests = m_pScene ? m_pScene->GetQuestContext() : nullptr;
	if (!yes || quests == nullptr || pressed < 0)
		return;
	// The list may have changed since the press: the quest is looked up in
	// it again, and an index past its end does nothing.
	oCTVector<oCK7EntityCpntQuestController*> list;
	quests->ComputeLevelSecondaryQuestList(m_pScene->m_uChapter, list);
	if (unsigned(pressed) < list.GetLength() && list[unsigned(pressed)])
		list[unsigned(pressed)]->TeleportHeroesToLinkedCheckPoint();
}

void oCK7GameMenuGs::_OnAbortQuestConfirmationAnswer(oCModalSystemMessageGs const&, bool yes)
{
	if (!yes)
		return;
	// The menu is asked to close before the quest is aborted. m_pScene is still read afterwards,
	// so this relies on the pop being a request and not destroying the menu at once.
	AskPopThisStateRec();
	if (m_pScene)
		oK7AbortRunningSecondaryQuest(*m_pScene);
}

// --- input -------------------------------------------------------------------------------------

void oCK7GameMenuGs::_UpdateQuestsPageInput(oIGame& game)
{
	// The key is tested last because oK7GmMenuKeyStruck eats the stroke: tested earlier, it would
	// be used up even when no secondary quest runs or a box is already open.
	if (_GetRunningSecondaryQuest() && !GetChildState() && !GetPendingChildState() && oK7GmMenuKeyStruck(&game, oCK7Game::ReplayCampKey))
	{
		oCK7ModalSystemMessageGs* box = oNew<oCK7ModalSystemMessageGs>();
		box->Initialize(oK7GmCommonText(&game, "PopUp_AskConfirmationTitle"), oK7GmCommonText(&game, "PopUp_AskConfirmationDesc"),
			oSModalSystemMessageMode::Navigable);
		box->m_oResultCall = oCModalSystemMessageGs::oTResultCall(this, &oCK7GameMenuGs::_OnAbortQuestConfirmationAnswer);
		AskPushChildState(*box);
		// Leaves before the navigation, so the list does not move in the update that opens the
		// box.
		return;
	}
	// While a secondary quest runs the list is not built and the flag stays false, so there is
	// nothing to navigate.
	if (m_bHasSelectableSecondary && m_pSecondaryZone)
		oK7UpdateMenuNavigation(game, *m_pSecondaryZone, 3, true);
}

void oCK7GameMenuGs::_ClearQuestsPage()
{
	// The windows go with the menu's description window; only the records here.
	for (oSK7GameMenuQuest* panel : {&m_oMainQuest, &m_oSecondaryQuest})
	{
		// The records are freed before the vector is cleared and the panel reset, as their
		// pointers would be lost otherwise. On a page already cleared the loop finds nothing, so a
		// repeated call does no harm.
		for (oSK7GameMenuObjective* slot : panel->m_apObjectives)
			oDelete(slot);
		panel->m_apObjectives.Clear();
		*panel = oSK7GameMenuQuest();
	}
	// With the list empty and the flag false, the hover and press handlers find no entry and the
	// page's input leaves the list alone until the next set-up.
	m_aSecondaryTitles.Clear();
	m_pSecondaryZone = nullptr;
	m_pSecondaryArrow = nullptr;
	m_pSecondaryTemplate = nullptr;
	m_iHighlightedSecondary = -1;
	m_iPressedSecondary = -1;
	m_bHasSelectableSecondary = false;
}
