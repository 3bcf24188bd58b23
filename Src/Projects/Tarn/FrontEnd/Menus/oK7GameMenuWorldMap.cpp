/*
 * Setup looks up the widgets of each chapter entry, decides from the progression which can be
 * entered, and ends by calling the hover handler itself, so the current chapter is lit by the same
 * code as a player's selection. Hovering moves the highlight and fills the side panel. Pressing
 * checks the destination and pushes a yes/no box. The checkpoint found at the press waits in
 * m_pTravelCheckpoint for the answer, and the lock worked out during setup is what a later press
 * tests. The hover and press handlers do nothing while m_pRoot is null.
 */
#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"

// The in-game menu's world map: one entry a chapter, the picture of the
// progression, and travel to a chapter's checkpoint after a yes.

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

namespace
{
	// Two levels that forbid travel: the second of the chapter-4 location and the final boss's.
	oCResourceRef const c_rrK7Varnel2Level(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("08_Varnel2/Lvl_08_Varnel02.level.ot"));
	oCResourceRef const c_rrK7BossLevel(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("09_Boss/Lvl_09_Boss.level.ot"));
} // namespace

// --- world map ---------------------------------------------------------------------------------

void oCK7GameMenuGs::_InitWorldMap()
{
	oCUIWindow* page = oK7FindWidget<oCUIWindow>(m_pRoot, "CATEG_1_FRAME");
	m_pWorldMapZone = oK7FindWidget<oCUINavigableZone>(page, "NAVIGATION_FRAME");
	if (oCUIWindow* side = oK7FindWidget<oCUIWindow>(m_pRoot, "CATEG_SEC_1_FRAME"))
	{
		// The panel shows chapter 0 until the selection at the end of setup replaces it. With no
		// selectable chapter it stays on 0.
		_InitLevelInfo(m_oWorldMapLevelInfo, *side);
		_SetLevelInfo(m_oWorldMapLevelInfo, 0);
	}
	// Widget names count from 1 and the array from 0, so index 0 is WORLD_MAP_1 and index 4 is
	// WORLD_MAP_5. All are hidden first, because the end of setup shows just one.
	for (unsigned i = 0; i < 5; ++i)
	{
		m_apWorldMapPictures[i] = oK7GmFind<oCUIWindow>(m_pRoot, oK7GmId("WORLD_MAP_%u", i + 1));
		oK7GmShow(m_apWorldMapPictures[i], false, true);
	}
	// Stays at c_uNoEntry when the scene's chapter matches none of the entries, and the final
	// lighting step is then skipped.
	m_uWorldMapCurrent = c_uNoEntry;
	m_uWorldMapHighlighted = 0;
	oCUINavigable* selection = nullptr;
	unsigned highest = 0;
	bool anyUnlocked = false;
	oCK7PlayerProgression const& progression = m_pScene->GetProgression();
	if (m_pWorldMapZone)
	{
		unsigned i = 0;
		int32_t x0 = 0;
		for (oCUIWindow* child : m_pWorldMapZone->GetChildren())
		{
			// Only navigable children advance i, so a decoration placed between entries does not
			// shift the chapter numbers.
			oCUINavigable* navigable = dynamic_cast<oCUINavigable*>(child);
			if (navigable == nullptr)
				continue;
			if (i >= c_uWorldMapEntryCount)
				break;
			oSK7WorldMapEntry& entry = m_aWorldMapEntries[i];
			entry.m_pEntry = navigable;
			entry.m_pButton = oK7FindWidget<oCUIGameButton>(navigable, "BUTTON");
			entry.m_pIconFrame = oK7FindWidget<oCUIWindow>(navigable, "ICON_FRAME");
			entry.m_pTitleFrame = oK7FindWidget<oCUIWindow>(navigable, "TITLE_FRAME");
			entry.m_pTitle = oK7FindWidget<oCUILabel>(navigable, "TITLE");
			entry.m_pBackground = oK7FindWidget<oCUISplitPicture>(navigable, "BG");
			entry.m_pShadow = oK7FindWidget<oCUISplitPicture>(navigable, "BG_SHADOW");
			for (unsigned icon = 0; icon < 3; ++icon)
			{
				entry.m_apIcons[icon] = oK7GmFind<oCUIPicture>(navigable, oK7GmId("ICON_%u", icon));
				oK7GmShow(entry.m_apIcons[icon], false, true);
			}
			if (entry.m_pTitle && s_pSettings)
				entry.m_pTitle->SetTitle(s_pSettings->GetLevelItem(i).m_lsLevelName.GetSentence());
			if (entry.m_pTitle && entry.m_pTitleFrame)
			{
				// The first title's designed x is the side padding for all the titles, so entry 0
				// has to be laid out before the others.
				if (i == 0)
					x0 = entry.m_pTitle->GetPosition().m_iX;
				int32_t const titleWidth = oK7GmFitLabel(*entry.m_pTitle);
				entry.m_pTitle->SetPosition(x0, entry.m_pTitle->GetPosition().m_iY);
				// Padding on both sides of the fitted text: with x0 = 10 and a text of 81, the
				// frame becomes 101 wide.
				int32_t const width = 2 * x0 + titleWidth;
				oCInt2 const at = entry.m_pTitleFrame->GetPosition();
				int32_t const old = entry.m_pTitleFrame->GetWidth();
				entry.m_pTitleFrame->SetWidth(width);
				// The resized frame keeps its centre, except entry 3, which keeps its right edge.
				// With x 50, old width 200 and new width 101, the usual case gives 50 + 100 - 50 =
				// 100, while entry 3 gives 50 + 200 - 101 = 149 and still ends at 250.
				int32_t const x = i == 3 ? at.m_iX + (old / 2) * 2 - width : at.m_iX + old / 2 - width / 2;
				entry.m_pTitleFrame->SetPosition(x, at.m_iY);
				for (oCUIWindow* bg : {static_cast<oCUIWindow*>(entry.m_pBackground), static_cast<oCUIWindow*>(entry.m_pShadow)})
					if (bg)
						bg->SetSize(width, entry.m_pTitleFrame->GetHeight(), true);
			}
			bool const unlocked = progression.m_abChapterUnlocked[i];
			// The sixth chapter is never chosen here.
			bool const enterable = unlocked && i != 5;
			entry.m_pDone = oK7FindWidget<oCUIWindow>(navigable, "DONE");
			oK7GmShow(entry.m_pDone, enterable && progression.IsChapterDone(i), true);
			// Index 4 is the last of the five pictures, so a later chapter must not raise highest.
			// With chapters 0, 1 and 5 unlocked, highest is 1 and WORLD_MAP_2 is shown.
			if (unlocked && i <= 4)
			{
				anyUnlocked = true;
				highest = std::max(highest, i);
			}
			// The current chapter is recorded even when it cannot be entered, but selection then
			// stays null, which locks the map below.
			if (i == m_pScene->m_uChapter)
			{
				m_uWorldMapCurrent = i;
				if (enterable)
					selection = navigable;
			}
			// These tests need m_uWorldMapCurrent as just updated. Done earlier, the current
			// chapter would get icon 0 instead of icon 2.
			oK7GmShow(entry.m_apIcons[0], i != m_uWorldMapCurrent, true);
			oK7GmShow(entry.m_apIcons[2], i == m_uWorldMapCurrent, true);
			navigable->SetNavEnabled(enterable);
			oK7GmShow(navigable, enterable, !enterable);
			oK7GmClearMargins(navigable);
			oK7GmClearMargins(entry.m_pButton);
			if (entry.m_pButton)
			{
				if (enterable)
					entry.m_pButton->ButtonEnable();
				else
					entry.m_pButton->ButtonDisable();
				entry.m_pButton->m_oOnHovered = oCUIGameButton::oTCall(this, &oCK7GameMenuGs::_WorldMapLevelSelected);
				entry.m_pButton->m_oOnActivated = oCUIGameButton::oTCall(this, &oCK7GameMenuGs::_WorldMapLevelPressed);
			}
			++i;
		}
		m_pWorldMapZone->LinkNavigablesFromSettings();
		if (selection)
			m_pWorldMapZone->SetDefaultSelection(selection);
	}
	oK7GmShow(m_apWorldMapPictures[anyUnlocked ? highest : 0], true, true);
	oCGameStreamer& streamer = m_pScene->GrabStreamer();
	// Worked out once, here. A later press reads the flag and does not look at the quest or these
	// two levels again.
	m_bWorldMapLocked = selection == nullptr || m_pScene->m_bTravelLock || _GetRunningSecondaryQuest() || streamer.FindLevel(c_rrK7Varnel2Level) ||
						streamer.FindLevel(c_rrK7BossLevel);
	oK7GmShow(oK7FindWidget<oCUIWindow>(page, "LOCKED"), m_bWorldMapLocked, true);
	if (selection && m_uWorldMapCurrent < c_uWorldMapEntryCount)
	{
		// Set before the handler runs, so that it finds the previous and the new entry equal and
		// has no old highlight to undo.
		m_uWorldMapHighlighted = m_uWorldMapCurrent;
		if (oCUIGameButton* button = m_aWorldMapEntries[m_uWorldMapCurrent].m_pButton)
		{
			// The handler finds its entry from the event, so the button is put in one as if it had
			// been hovered.
			oCUIEvent focus(button, oCInt2(0, 0), oCUIMouseBtnStatus());
			_WorldMapLevelSelected(focus);
		}
	}
}

// The answer is read from the widget's visibility, so it holds what the last setup showed. An
// index out of range or an entry without the widget gives false.
bool oCK7GameMenuGs::IsWorldMapEntryMarkedDone(unsigned entry) const
{
	oCUIWindow const* done = entry < c_uWorldMapEntryCount ? m_aWorldMapEntries[entry].m_pDone : nullptr;
	return done && done->IsVisible();
}

// Undoes the previous highlight, then lights the new entry. Selecting the entry already lit skips
// the undo but still refreshes the panel and replays the animation.
void oCK7GameMenuGs::_WorldMapLevelSelected(oCUIEvent& event)
{
	if (m_pRoot == nullptr)
		return;
	oCUIWindow* entries[c_uWorldMapEntryCount];
	for (unsigned i = 0; i < c_uWorldMapEntryCount; ++i)
		entries[i] = m_aWorldMapEntries[i].m_pEntry;
	int32_t const found = _IndexOf(event, entries, c_uWorldMapEntryCount);
	if (found < 0)
		return;
	unsigned const n = unsigned(found);
	unsigned const p = m_uWorldMapHighlighted < c_uWorldMapEntryCount ? m_uWorldMapHighlighted : 0;
	if (p != n)
	{
		oSK7WorldMapEntry& previous = m_aWorldMapEntries[p];
		if (previous.m_pBackground)
			previous.m_pBackground->SetColor(oK7Colors::BlackT60);
		oK7GmShow(previous.m_pShadow, false, false);
		if (previous.m_pTitle)
			previous.m_pTitle->SetTextColor(oK7Colors::White);
		// Icon 2 marks the current chapter, icon 1 a highlighted entry that is not current, and
		// icon 0 the rest. With chapter 2 current, moving from 2 to 3 leaves icon 2 on entry 2 and
		// puts icon 1 on entry 3.
		oK7GmShow(previous.m_apIcons[0], p != m_uWorldMapCurrent, true);
		oK7GmShow(previous.m_apIcons[1], false, true);
		oK7GmShow(previous.m_apIcons[2], p == m_uWorldMapCurrent, true);
	}
	oSK7WorldMapEntry& entry = m_aWorldMapEntries[n];
	if (entry.m_pBackground)
		entry.m_pBackground->SetColor(oK7Colors::White);
	oK7GmShow(entry.m_pShadow, true, false);
	if (entry.m_pTitle)
		entry.m_pTitle->SetTextColor(oK7Colors::Black);
	oK7GmShow(entry.m_apIcons[0], false, true);
	oK7GmShow(entry.m_apIcons[1], n != m_uWorldMapCurrent, true);
	oK7GmShow(entry.m_apIcons[2], n == m_uWorldMapCurrent, true);
	if (entry.m_pEntry)
		entry.m_pEntry->PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
	if (entry.m_pButton)
		entry.m_pButton->PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
	_SetLevelInfo(m_oWorldMapLevelInfo, n);
	m_uWorldMapHighlighted = n;
}

void oCK7GameMenuGs::_WorldMapLevelPressed(oCUIEvent& event)
{
	if (m_pRoot == nullptr)
		return;
	oCUIWindow* entries[c_uWorldMapEntryCount];
	for (unsigned i = 0; i < c_uWorldMapEntryCount; ++i)
		entries[i] = m_aWorldMapEntries[i].m_pEntry;
	int32_t const n = _IndexOf(event, entries, c_uWorldMapEntryCount);
	// The sign test comes before n is used as an unsigned index. An open or pending child refuses
	// the press, so m_pTravelCheckpoint cannot change under a question already asked.
	if (n < 0 || s_pSettings == nullptr || m_pScene == nullptr || GetChildState() || GetPendingChildState())
		return;
	oCK7LevelSettingsItemDesc const& item = s_pSettings->GetLevelItem(unsigned(n));
	oCEntitySpawnerGo* spawner = item.m_oCheckPoint.Get();
	oCK7EntityCpntCheckpoint* checkpoint = oCK7EntityCpntCheckpoint::TryFindOn(spawner);
	if (checkpoint == nullptr)
	{
		// A chapter whose checkpoint resolves to nothing cannot be travelled to.
		if (spawner == nullptr)
			oReportError("Game menu", "chapter %d has no checkpoint to travel to", n);
		oK7PlayUnvalidFx(*m_pScene);
		return;
	}
	oIEntityCpntSettings const* base = checkpoint->GetSettings();
	// The downcast is valid only once the metaclass has confirmed the kind. Settings of another
	// kind become null and are refused below.
	oCK7EntityCpntCheckpointSettings const* settings = base && base->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCK7EntityCpntCheckpointSettings>::MetaClass())
														   ? static_cast<oCK7EntityCpntCheckpointSettings const*>(base)
														   : nullptr;
	// Travel is also refused when the streamer already finds the destination level.
	if (settings == nullptr || settings->m_oLevel.IsEmpty() || m_pScene->GrabStreamer().FindLevel(settings->m_oLevel) || m_bWorldMapLocked)
	{
		oK7PlayUnvalidFx(*m_pScene);
		return;
	}
	// Kept for the answer, which brings only yes or no.
	m_pTravelCheckpoint = checkpoint;
	oCK7ModalSystemMessageGs* box = oNew<oCK7ModalSystemMessageGs>();
	box->Initialize(oK7GmCommonText(GetGame(), "PopUp_AskTravelTitle"), oK7GmCommonText(GetGame(), "PopUp_AskTravelDesc"), oSModalSystemMessageMode::Navigable);
	// Yes leaves the question up: the level change and its loading screen take over.
	box->m_uResultKind = oCModalSystemMessageGs::ReportOkPopOnCancel;
	box->m_oResultCall = oCModalSystemMessageGs::oTResultCall(this, &oCK7GameMenuGs::_WorldMapTravelToLevel);
	AskPushChildState(*box);
}

void oCK7GameMenuGs::_WorldMapTravelToLevel(oCModalSystemMessageGs const&, bool yes)
{
	// Taken and cleared before anything is tested, so a no leaves nothing behind. As the box stays
	// up after a yes, a second yes finds null and does nothing.
	oCK7EntityCpntCheckpoint* checkpoint = m_pTravelCheckpoint;
	m_pTravelCheckpoint = nullptr;
	if (!yes || checkpoint == nullptr || m_pScene == nullptr)
		return;
	// The level change keeps the saves' requests as they were before it.
	if (!oCK7LoadLevelGameCall::ExecuteLevelChange(*m_pScene, *checkpoint))
		return;
	// The camp is left only after the level change was accepted. A refused change leaves the
	// player in it.
	if (m_pScene->m_pCampArea)
		m_pScene->ExitCampWithoutLevelChange();
}
