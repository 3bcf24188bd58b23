/*
 * Fills the parts of the in-game menu that report progress: a chapter's level panel, and the frame
 * that takes the main quest's place at 100 %. A level panel works in two steps, a lookup that
 * caches its widgets and then a fill for one chapter, which can be repeated because it writes to
 * the cached widgets alone. The 100 % frame is decided during set-up from the scene's global
 * progression, and its label is worked out again from the mode flag in the progression. The fill
 * and label steps skip widgets that were not found.
 */
#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"

// The in-game menu's panels: a chapter's level information, the quests page's
// panels and the 100 % frame.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Engine/App/oGame.h"
#include "Engine/App/oGameInputDisplay.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Game/Ui/oUIGameButton.h"
#include "Game/Ui/oUINavigable.h"
#include "GameEntity/oEntity.h"
#include "Input/oInputModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7ModalSystemMessageGs.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/FrontEnd/oK7GameCalls.h"
#include "Tarn/FrontEnd/oK7GameMenuSettingsGo.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/FrontEnd/oK7ShopItemDescs.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7WorldObjects.h"
#include "Ui/oUIEvent.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuParts.h"

// --- level information -------------------------------------------------------------------------

void oCK7GameMenuGs::_InitLevelInfo(oSK7LevelInfo& panel, oCUIWindow& frame)
{
	panel = oSK7LevelInfo();
	panel.m_pPanel = oK7FindWidget<oCUIWindow>(&frame, "LEVEL_INFO");
	panel.m_pName = oK7FindWidget<oCUILabel>(oK7FindWidget<oCUIWindow>(panel.m_pPanel, "LEVEL_NAME_FRAME"), "LABEL");
	panel.m_pPicture = oK7FindWidget<oCUIPicture>(oK7FindWidget<oCUIWindow>(panel.m_pPanel, "LEVEL_PICTURE_FRAME"), "PICTURE");
	// The enclosing frame is looked up first because this label and the camps' label share the
	// identifier "PERCENTAGE", so a search from the panel could not tell them apart.
	panel.m_pSecondaryQuests = oK7FindWidget<oCUILabel>(oK7FindWidget<oCUIWindow>(panel.m_pPanel, "SECONDARY_QUESTS_PER_FRAME"), "PERCENTAGE");
	panel.m_pCamps = oK7FindWidget<oCUILabel>(oK7FindWidget<oCUIWindow>(panel.m_pPanel, "CAMPS_PER_FRAME"), "PERCENTAGE");
	if (oCUILabel* global = oK7FindWidget<oCUILabel>(oK7FindWidget<oCUIWindow>(panel.m_pPanel, "GLOBAL_PER_FRAME"), "GLOBAL_PER"); global && m_pScene)
	{
		// Rounded down, so 99.7 shows as 99. The title is its own format: the number replaces its
		// first "{}", after which a second pass finds nothing to replace. The figure therefore
		// belongs in this set-up step and not in the fill per chapter.
		int const percent = int(std::floor(m_pScene->ComputeGlobalProgressionPercentage()));
		global->SetTitle(oK7GmFormatOne(global->GetTitle(), oCTString<char>(std::to_string(percent).c_str())));
	}
	// Searched from the outer frame, so the collectibles need not stand inside "LEVEL_INFO".
	oCUIWindow* collectibles = oK7FindWidget<oCUIWindow>(&frame, "COLLECTIBLES_FRAME");
	for (unsigned i = 0; i < 3; ++i)
		panel.m_apCollected[i] = oK7FindWidget<oCUILabel>(oK7GmFind<oCUIWindow>(collectibles, oK7GmId("COLLECTIBLE_%u", i)), "COLLECTED");
}

// Name and picture come from the settings object, the shares and collectibles from the scene, so
// the figures are still written while no settings are registered.
void oCK7GameMenuGs::_SetLevelInfo(oSK7LevelInfo& panel, unsigned chapter)
{
	if (m_pScene == nullptr)
		return;
	// A chapter past the last one falls back to chapter 0, which keeps the index valid for
	// GetLevelItem.
	unsigned const ch = chapter >= oSK7LevelSettingsItems::Count ? 0 : chapter;
	if (oCK7GameMenuSettingsGo const* settings = s_pSettings)
	{
		oCK7LevelSettingsItemDesc const& item = settings->GetLevelItem(ch);
		if (panel.m_pName)
			panel.m_pName->SetTitle(item.m_lsLevelName.GetSentence());
		if (panel.m_pPicture)
			panel.m_pPicture->SetTexture(item.m_rPicture.m_pResource);
	}
	// Each chapter shows its own share of secondary quests.
	if (panel.m_pSecondaryQuests)
		panel.m_pSecondaryQuests->SetTitle(oCTString<char>(
			(std::to_string(int(m_pScene->ComputeSecondaryQuestProgressionPercentageInChapter(ch))) + "%").c_str()));
	if (panel.m_pCamps)
	{
		int const camps = int(std::floor(m_pScene->ComputeCampProgressionPercentageInChapter(ch)));
		panel.m_pCamps->SetTitle(oCTString<char>((std::to_string(camps) + "%").c_str()));
		// Chapters 0 to 3 show the camps' share; from 4 on the label's whole parent is hidden, not
		// just the number.
		oK7GmShow(panel.m_pCamps->GetParent(), ch <= 3, true);
	}
	// The widgets and the scene order the collectibles differently: slot 1 shows kind 2 and slot 2
	// shows kind 1.
	unsigned const kinds[3] = {0, 2, 1};
	for (unsigned i = 0; i < 3; ++i)
		if (panel.m_apCollected[i])
		{
			unsigned collected = 0, total = 0;
			m_pScene->GetLevelCollectibleProgression(kinds[i], ch, collected, total);
			panel.m_apCollected[i]->SetTitle(oCTString<char>((std::to_string(collected) + "/" + std::to_string(total)).c_str()));
		}
}

// --- quests page -------------------------------------------------------------------------------

oCK7EntityCpntQuestController* oCK7GameMenuGs::_GetRunningSecondaryQuest() const
{
	// Null without a scene or a quest context too, so callers read null simply as no running
	// secondary quest.
	oCK7QuestSceneContext* quests = m_pScene ? m_pScene->GetQuestContext() : nullptr;
	return quests ? quests->m_pCurrentSecondaryQuest : nullptr;
}

// --- 100 % -------------------------------------------------------------------------------------

void oCK7GameMenuGs::_Init100PerFrame()
{
	m_p100PerFrame = oK7FindWidget<oCUIWindow>(m_pRoot, "100_PER_FRAME");
	m_bFullProgression = false;
	if (m_p100PerFrame == nullptr)
		return;
	m_bFullProgression = m_pScene->ComputeGlobalProgressionPercentage() == 100.f;
	// This must come after _SetUpQuestsPanels, which finds m_pMainQuest and makes the panel
	// visible again when it binds the running quest.
	if (m_bFullProgression)
		oK7GmShow(m_pMainQuest, false, true);
	oK7GmShow(m_p100PerFrame, m_bFullProgression, true);
	if (!m_bFullProgression)
		return;
	m_pActivateLabel = oK7FindWidget<oCUILabel>(m_p100PerFrame, "ACTIVATE_LABEL");
	oCUIWindow* title = oK7FindWidget<oCUIWindow>(m_p100PerFrame, "TITLE_FRAME");
	oCUILabel* label = oK7FindWidget<oCUILabel>(title, "LABEL");
	oCUIWindow* bg = oK7FindWidget<oCUISplitPicture>(title, "BG");
	m_pChecks = oK7FindWidget<oCUIWindow>(m_p100PerFrame, "CHECKS");
	m_pOnCheck = oK7FindWidget<oCUIWindow>(m_p100PerFrame, "ON_CHECK");
	m_pOffCheck = oK7FindWidget<oCUIWindow>(m_p100PerFrame, "OFF_CHECK");
	if (title && label)
	{
		// The label's left offset is counted on both sides: at x 10 with a text 200 wide, the
		// frame becomes 220 wide.
		int32_t const width = 2 * label->GetPosition().m_iX + oK7GmFitLabel(*label);
		oK7GmSetWidthCentred(*title, width);
		if (bg)
			bg->SetWidth(width);
	}
	_Recompute100PerModeActivateLabel();
}

// Reads the mode flag without changing it, so a switch has to store the new flag before calling
// this.
void oCK7GameMenuGs::_Recompute100PerModeActivateLabel()
{
	if (m_pActivateLabel == nullptr || m_pScene == nullptr)
		return;
	bool const on = m_pScene->GetProgression().m_bFullProgressionMode;
	oCTString<char> const state = oK7GmCommonText(GetGame(), on ? "MenuText_Enable" : "MenuText_Disable");
	m_pActivateLabel->SetTitle(oK7GmFormatOne(oK7GmCommonText(GetGame(), "HUD_100"), state));
	int32_t const old = m_pActivateLabel->GetWidth();
	m_pActivateLabel->SetWidth(old);
	int32_t const width = oK7GmFitLabel(*m_pActivateLabel);
	// Fitting has already resized the label, so the old width is put back for the centring step,
	// which takes the current width as the old one. From 100 to 140 the label then moves 50 - 70 =
	// -20; without this line it would not move.
	m_pActivateLabel->SetWidth(old);
	oK7GmSetWidthCentred(*m_pActivateLabel, width);
	// The checks move by the full change, 40 in that example, and come back by the same amount
	// when the shorter text returns.
	if (m_pChecks)
		m_pChecks->SetPosition(m_pChecks->GetPosition().m_iX + width - old, m_pChecks->GetPosition().m_iY);
	oK7GmShow(m_pOnCheck, on, true);
	oK7GmShow(m_pOffCheck, !on, true);
	m_pActivateLabel->PlayAnimation(oCTStrLiteral<char>("BouncyBigNoRot"), false);
}
