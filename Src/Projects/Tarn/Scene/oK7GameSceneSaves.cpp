// The game scene's saves and progression: its requests to the saves context
// and its reactions to every save operation and level change, the
// collectibles, fighting upgrades, shop items and camps, the badges and the
// completion percentages.

#include "Tarn/Scene/oK7GameScene.h"

#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Files/oFile.h"
#include "Files/oStream.h"
#include "Game/Objects/oSpawner.h"
#include "Game/Saves/oSavesManager.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Runtime/oConsole.h"
#include "Resource/oResourceRef.h"
#include "Resource/oLibrary.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7GameInput.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/FrontEnd/Menus/oK7DebugSaveSelectMenus.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/World/oK7WorldObjects.h"

#include <algorithm>

// Keeps the player's progress in step between the running scene, the game save and the saves
// context. m_oProgression is the live copy: it goes into m_pGameSave when a synchronise ends or a
// level changes, and comes back from it when a save is applied. A level change stores the hero
// records and switches the context's requests off; arriving in another level applies the save,
// places the heroes and saves again. The setters for collectibles, shop items and quests end in
// ProgressionUpdated, which caches whether completion stands at 100 percent.
oCK7RootGs* oCK7GameScene::_FindRootState() const
{
	oIGame* game = GetGame();
	return game ? static_cast<oCK7RootGs*>(game->GetStateStack().FindTopMost(*oCTRegisterClass<oCK7RootGs>::MetaClass())) : nullptr;
}

// --- saves -----------------------------------------------------------------------------------

void oCK7GameScene::InitializePlayerProfile()
{
	// Clearing comes first and the copy into the save last, so that the save ends up with the
	// finished defaults, the RockDolmar upgrade and the scene binding included.
	if (m_pGameSave)
		m_pGameSave->Clear();
	m_oProgression.Reset();
	_ResetAllCampScore();
	SetFirstCheckPoint();
	SetFightingUpgradeUnlocked(oSK7FightingUpgrades::RockDolmar, true, false, true);
	m_oProgression.m_bDolmarAvailable = true;
	SetDolmarAvailable(true, true);
	m_oProgression.SetScene(this);
	if (m_pGameSave)
		m_pGameSave->m_oPlayerProgression = m_oProgression;
}

void oCK7GameScene::RequestSave()
{
	// While a save is being restored the scene is half the save's: a save
	// now would write that half over the slot being read.
	if (!m_pCheckpoint || m_bSaveRestoring)
		return;
	if (!m_pCheckpoint->IsActivated())
		oIEntityCpnt::SafeActivate(m_pCheckpoint);
	// A secondary quest that cannot be saved midway drops the request outright: nothing is queued,
	// so the progress waits for the next call.
	if (m_pQuestContext)
		if (oCK7EntityCpntQuestController const* quest = m_pQuestContext->m_pCurrentSecondaryQuest; quest && !quest->CanSecondaryQuestSave())
			return;
	if (!m_pSavesContext)
		return;
	unsigned const slot = m_pSavesContext->m_uCurrentProgressionSlot;
	// The slot takes the scene's state before it is written; in the other order the file would
	// hold the state of the previous synchronise.
	m_pSavesContext->SynchroniseProgressionSlotWithGameScene(slot);
	m_pSavesContext->SaveProgressionSlot(slot);
	m_pSavesContext->SaveProfile();
	++m_uSaveRequests;
}

void oCK7GameScene::RequestLoad()
{
	if (m_pSavesContext)
		m_pSavesContext->ApplyProgressionSlotToGameScene(m_pSavesContext->m_uCurrentProgressionSlot, true);
}

void oCK7GameScene::_CopyProgressionFromSave()
{
	if (!m_pGameSave)
		return;
	m_oProgression = m_pGameSave->m_oPlayerProgression;
	m_oProgression.SetScene(this);
}

void oCK7GameScene::ApplySaveToCurrentScene()
{
	// _CopyProgressionFromSave replaces the whole progression, so the difficulty and the two
	// costumes in use are read before it and written back after. A save made on another difficulty
	// therefore does not change the one being played.
	oSK7GameDifficulty::EType const difficulty = GetGameDifficulty();
	oSK7PlayerCostume::EType const costumes[2] = {m_oProgression.GetCostume(false), m_oProgression.GetCostume(true)};
	// The save's heroes are newer than those the level brings: no save made
	// while it applies may take the level's in their place.
	_MarkHeroRecordsPending();
	if (m_pSavesContext)
		m_pSavesContext->ApplyProgressionSlotToGameScene(m_pSavesContext->m_uCurrentProgressionSlot, false);
	_CopyProgressionFromSave();
	if (m_aHeroes[0].m_pController)
		m_aHeroes[0].m_pController->SetCoopModeOfHeroAndPartner(m_b2Players);
	m_bDolmarAvailable = m_oProgression.m_bDolmarAvailable;
	_UpdateDolmarAvailableOnController(m_bDolmarAvailable);
	SetGameDifficulty(difficulty);
	m_oProgression.m_eBrannicCostume = costumes[0];
	m_oProgression.m_eGorvaldCostume = costumes[1];
	ApplyHeroRecordsFromSave();
}

bool oCK7GameScene::SetSaveToLoad(oCResourceRef const& save)
{
	if (!m_pGameSave)
		return false;
	// Clear wipes the save before the content is known to parse; this copy lets the last failure
	// branch put the progression back.
	oCK7PlayerProgression const kept = m_pGameSave->m_oPlayerProgression;
	m_pGameSave->Clear();
	// Like every resource request, the file stays inside the resource root.
	if (save.IsEmpty() || !oResourceIsSafeRelativePath(save.GetArchiveId()) || !oResourceIsSafeRelativePath(save.GetPath()))
	{
		oReportError("Save to load", "'%s/%s' is not a path inside the resource root", save.GetArchiveId().GetPtr(), save.GetPath().GetPtr());
		return false;
	}
	oCTString<char> path;
	save.GetSourceFilePath(path, false);
	oCMemoryBinaryStream stream;
	if (!stream.ReadFileContent(path, false))
	{
		oReportError("Save to load", "'%s' does not read", path.GetPtr());
		return false;
	}
	// The developers' loose streams are written through the saver: their
	// envelope's version and CRC are checked before the save is touched.
	bool const enveloped = save.GetArchiveId().Equals(c_szK7CheatSavesFolder) || save.GetArchiveId().Equals(c_szK7DebugSavesFolder);
	// Reading through the saver can leave the save bound to another scene or to none. The former
	// binding is put back before the result is tested, so that a failed load keeps it as well.
	oCGameScene* const bound = m_pGameSave->GetScene();
	bool const read = enveloped ? oCSaveHelper::LoadObjectFromBinaryStream(*m_pGameSave, stream) : m_pGameSave->LoadGameSaveFromStream(stream);
	if (enveloped && bound && m_pGameSave->GetScene() != bound)
		m_pGameSave->SetScene(*bound);
	if (!read)
	{
		m_pGameSave->Clear();
		m_pGameSave->m_oPlayerProgression = kept;
		oReportError("Save to load", "'%s' is not a game save", path.GetPtr());
		return false;
	}
	return true;
}

void oCK7GameScene::_OnSaveOperationStart(oSK7SaveRequest& request)
{
	switch (request.m_eAction)
	{
	case oSK7SaveRequest::Load:
	case oSK7SaveRequest::Save:
	case oSK7SaveRequest::Delete:
		if (oCK7RootGs* root = _FindRootState())
			root->SetNowSavingVisible(true);
		break;
	case oSK7SaveRequest::ApplyToScene:
		if (m_pSavesContext)
			m_pSavesContext->m_bRequestsEnabled = false;
		break;
	case oSK7SaveRequest::SynchroniseWithScene:
		break;
	}
}

void oCK7GameScene::_OnSaveOperationEnd(oSK7SaveRequest& request)
{
	switch (request.m_eAction)
	{
	case oSK7SaveRequest::Load:
		// A failed load (the first run has no file) left the defaults: they
		// apply as a loaded profile would, the menu music with them.
		if (request.m_eTarget == oSK7SaveRequest::Settings && m_pSettingsProfile)
		{
			m_pSettingsProfile->ApplyAudioSettings();
			m_pSettingsProfile->ApplyLanguageSettings();
			m_pSettingsProfile->ApplyVibrationSetting();
			m_pSettingsProfile->ApplyGraphicsSettings();
			m_pSettingsProfile->ApplyAudioDriverSettings();
			oCK7GameInput::RefreshInputDefs(*m_pSettingsProfile);
			if (oIGame* game = GetGame())
			{
				oK7ControlGlobalMusicStart(*game);
				oK7ControlGlobalMusicSequence(*game, oSK7MainMenuMusicSequence::Menu);
			}
		}
		[[fallthrough]];
	case oSK7SaveRequest::Save:
	case oSK7SaveRequest::Delete:
		// Every operation that showed the icon hides it, a settings load too.
		if (oCK7RootGs* root = _FindRootState())
			root->SetNowSavingVisible(false);
		break;
	case oSK7SaveRequest::SynchroniseWithScene:
		if (!m_pGameSave)
			break;
		// A checkpoint that names no level keeps the level it was saved in
		// (the game save's own synchronise took the scene's last master):
		// an empty entry would leave nothing to continue.
		if (m_pCheckpoint && m_pCheckpoint->GetSettings() && !m_pCheckpoint->GetSettingsAs<oCK7EntityCpntCheckpointSettings>().m_oLevel.IsEmpty())
		{
			oCTVector<oCResourceRef>& levels = m_pGameSave->GrabLevels();
			oCResourceRef const& level = m_pCheckpoint->GetSettingsAs<oCK7EntityCpntCheckpointSettings>().m_oLevel;
			// Only the last entry is replaced, the masters before it stay: A, B with a checkpoint
			// naming C becomes A, C, and an empty list becomes just C.
			if (levels.IsEmpty())
				levels.AddCopy(level);
			else
				levels[levels.GetLength() - 1] = level;
		}
		m_pGameSave->m_oPlayerProgression = m_oProgression;
		StoreHeroRecordsInSave();
		break;
	case oSK7SaveRequest::ApplyToScene:
		// The progression has to be in place first: the HUD refresh below reads its upgrade flags,
		// and the quest recount then corrects its figure for the current chapter from the quests
		// themselves.
		_CopyProgressionFromSave();
		TeleportHerosPosToCheckPoint();
		_UpdateHeroCameraStagingActivatorPosition(true);
		if (m_aHeroes[0].m_pController)
			m_aHeroes[0].m_pController->SetCoopModeOfHeroAndPartner(m_b2Players);
		_UpdateAllFightingUpgradeUnlockedHUD();
		_UpdateSecondaryQuestProgression();
		if (m_pSavesContext)
			m_pSavesContext->m_bRequestsEnabled = true;
		break;
	}
}

// --- level changes ----------------------------------------------------------------------------

void oCK7GameScene::_LevelChanging(oCResourceRef const& level)
{
	if (!IsStarted())
		return;
	// The comparison needs the streamer's list as it stands before the change, so the answer is
	// kept in m_bSameLevelChange for _LevelChanged. Reloading the last master counts as the same
	// level; an empty list or an empty reference does not.
	oCTVector<oCResourceRef> const& masters = GrabStreamer().GetMasterLevels();
	m_bSameLevelChange = !masters.IsEmpty() && !level.IsEmpty() && masters.GetLast() == level;
	_StopAllVibrations();
	// The heroes' records go with them (their positions stay behind with
	// the level).
	StoreHeroRecordsInSave();
	_MarkHeroRecordsPending();
	for (oSK7HeroSlot& hero : m_aHeroes)
		hero.m_bFormerLevel = true;
	if (m_pEntityContext)
		m_pEntityContext->DespawnAllOwn();
	// A quest that cannot be saved ends here, before the save is synchronised below; left current,
	// it would also make the RequestSave of _LevelChanged return early.
	if (m_pQuestContext)
		if (oCK7EntityCpntQuestController const* quest = m_pQuestContext->m_pCurrentSecondaryQuest; quest && !quest->CanSecondaryQuestSave())
			m_pQuestContext->AbortCurrentSecondaryQuest();
	if (m_pGameSave && GrabStreamer().GetMasterLevels().GetLength() >= 3)
	{
		m_pGameSave->SynchroCurrentSaveFromScene();
		m_pGameSave->m_oPlayerProgression = m_oProgression;
	}
	if (m_pSavesContext)
		m_pSavesContext->m_bRequestsEnabled = false;
}

void oCK7GameScene::_LevelChanged(oCResourceRef const&)
{
	if (!IsStarted())
	{
		if (m_oLoadingScreen.IsActive())
			m_oLoadingScreen.OnAsyncLoadFinished();
		return;
	}
	if (m_pSavesContext)
		m_pSavesContext->m_bRequestsEnabled = true;
	// The level as it runs is newer than the save: entering a camp of the
	// level would otherwise rewind the camp and its checkpoints.
	bool const same = m_bSameLevelChange;
	m_bSameLevelChange = false;
	if (!same)
		ApplySaveToCurrentScene();
	else
		ApplyHeroRecordsFromSave();
	m_bTeleportWhenRegistered = !TeleportHerosPosToCheckPoint();
	if (m_oLoadingScreen.IsActive())
		m_oLoadingScreen.OnAsyncLoadFinished();
	// Comes after the save was applied and the heroes were placed, so that the slot receives the
	// new level together with the progress carried over.
	RequestSave();
	if (oIGameState* play = _FindPlayState())
		static_cast<oCK7PlayGs*>(play)->m_bMenusAllowed = true;
	if (m_oHud.IsCreated())
	{
		m_oHud.Reset();
		m_oHud.SetBadgeAmount(m_oProgression.m_uBadges, false);
		// A quest the new level started (or a save restored) shows again.
		m_oHud.ShowQuestPanel();
	}
	if (oCLibraryManager* libraries = oCLibraryManager::GetSingleton())
		libraries->ForceFlushDynamicAndFileResources();
}

// --- difficulty, collectibles ------------------------------------------------------------------

void oCK7GameScene::SetGameDifficulty(oSK7GameDifficulty::EType difficulty)
{
	m_oProgression.SetGameDifficulty(difficulty);
	m_oDifficultySignal.Call(difficulty);
}

void oCK7GameScene::RegisterCollectible(oCEntity& entity, unsigned)
{
	if (!entity.m_oNamedEventSignal.Find(oCTCall1<oCGameNamedEvent const&>(this, &oCK7GameScene::_NamedEvent)))
		entity.m_oNamedEventSignal.Add(this, &oCK7GameScene::_NamedEvent);
}

void oCK7GameScene::UnregisterCollectible(oCEntity& entity, unsigned) { entity.m_oNamedEventSignal.Remove(this, &oCK7GameScene::_NamedEvent); }

// Nothing detects a repeated call, so each one needs a matching UnregisterLoadedCollectible with
// the state at that time. A collectible registered uncollected and then taken goes from 1 present
// and 0 collected to 1 and 1; unregistering it with collected true brings both back to 0.
void oCK7GameScene::RegisterLoadedCollectible(unsigned kind, bool collected)
{
	if (kind >= oSK7CollectibleProgression::Count)
		return;
	++m_auLoadedCollectibles[kind];
	if (collected)
		++m_auLoadedCollected[kind];
}

void oCK7GameScene::UnregisterLoadedCollectible(unsigned kind, bool collected)
{
	if (kind >= oSK7CollectibleProgression::Count)
		return;
	if (m_auLoadedCollectibles[kind] > 0)
		--m_auLoadedCollectibles[kind];
	if (collected && m_auLoadedCollected[kind] > 0)
		--m_auLoadedCollected[kind];
}

void oCK7GameScene::SetCollectibleCollected(unsigned kind, unsigned chapter)
{
	if (kind >= oSK7CollectibleProgression::Count || chapter >= oSK7LevelSettingsItems::Count)
		return;
	++m_oProgression.m_auCollectibles[chapter][kind];
	++m_auLoadedCollected[kind];
	if (m_oHud.IsCreated())
		m_oHud.UpdateCollectible(kind);
	ProgressionUpdated();
}

// The outputs are zeroed first, so a bad kind or chapter gives 0 of 0. With 4 of 10 in chapter 3
// and 2 of 6 in chapter 5, asking for either gives 6 of 16; another chapter gives its own figures
// alone.
void oCK7GameScene::GetLevelCollectibleProgression(unsigned kind, unsigned chapter, unsigned& collected, unsigned& total) const
{
	collected = total = 0;
	if (kind >= oSK7CollectibleProgression::Count || chapter >= oSK7LevelSettingsItems::Count)
		return;
	// Chapters 3 and 5 share their region.
	bool const merged = chapter == 3 || chapter == 5;
	for (unsigned c = 0; c < oSK7LevelSettingsItems::Count; ++c)
		if (c == chapter || (merged && (c == 3 || c == 5)))
		{
			collected += m_oProgression.m_auCollectibles[c][kind];
			total += m_pCollectibleSettings ? m_pCollectibleSettings->GetCollectibleCount(kind, c) : 0;
		}
}

// Takes each chapter entry once. Adding up GetLevelCollectibleProgression over the chapters would
// count the two that share a region twice.
void oCK7GameScene::GetTotalCollectibleProgression(unsigned kind, unsigned& collected, unsigned& total) const
{
	collected = total = 0;
	if (kind >= oSK7CollectibleProgression::Count)
		return;
	for (unsigned c = 0; c < oSK7LevelSettingsItems::Count; ++c)
		collected += m_oProgression.m_auCollectibles[c][kind];
	total = m_pCollectibleSettings ? m_pCollectibleSettings->GetGlobalCollectibleCount(kind) : 0;
}

void oCK7GameScene::GetCurrentlyLoadedCollectibleProgression(unsigned kind, unsigned& collected, unsigned& present) const
{
	collected = present = 0;
	if (kind >= oSK7CollectibleProgression::Count)
		return;
	collected = m_auLoadedCollected[kind];
	present = m_auLoadedCollectibles[kind];
}

// --- fighting upgrades -------------------------------------------------------------------------

bool oCK7GameScene::GetFightingUpgradeUnlocked(unsigned upgrade) const
{
	return oSK7FightingUpgrades::IsUsedInGame(upgrade) && m_oProgression.m_abFightingUpgrades[upgrade];
}

// Sets one flag and refreshes what depends on it. An unchanged flag returns early unless force is
// set, which serves callers that need the refresh itself; an index out of range is ignored.
void oCK7GameScene::SetFightingUpgradeUnlocked(unsigned upgrade, bool unlocked, bool discoveryMessage, bool force)
{
	if (upgrade >= oSK7FightingUpgrades::Count)
		return;
	bool* const flags = m_oProgression.m_abFightingUpgrades;
	if (!force && flags[upgrade] == unlocked)
		return;
	flags[upgrade] = unlocked;
	for (oSK7HeroSlot& hero : m_aHeroes)
		if (hero.m_pController)
			hero.m_pController->_ComboCheckAvailableSpecial();
	// The gauge flag is derived: it is on as long as one special combo is, so unlocking the first
	// turns it on and locking the last turns it off. A value set directly on the gauge skips this
	// step and holds only until another upgrade is set.
	if (upgrade != oSK7FightingUpgrades::SpecialComboGauge)
	{
		bool gauge = false;
		for (unsigned combo = oSK7FightingUpgrades::FirstSpecialCombo; combo <= oSK7FightingUpgrades::LastSpecialCombo; ++combo)
			gauge = gauge || flags[combo];
		flags[oSK7FightingUpgrades::SpecialComboGauge] = gauge;
		if (m_oHud.IsCreated())
			m_oHud.ShowComboGauge(gauge);
		if (upgrade >= oSK7FightingUpgrades::RockDolmar && upgrade <= oSK7FightingUpgrades::FireDolmar && m_pDolmarController)
			m_pDolmarController->UpdateFragmentAvailable();
	}
	UpdateFightingUpgradeUnlockedHUD(upgrade, unlocked, discoveryMessage);
}

void oCK7GameScene::UpdateFightingUpgradeUnlockedHUD(unsigned upgrade, bool unlocked, bool discoveryMessage)
{
	if (!m_oHud.IsCreated())
		return;
	// The HUD numbers the Dolmar states from 0, so RockDolmar is 0 and the next upgrade 1.
	// Upgrades 10 to 13 are those HaveAnySpecialComboUnlocked counts for gorvald. The gauge
	// returns early and so announces no discovery.
	if (upgrade >= oSK7FightingUpgrades::RockDolmar && upgrade <= oSK7FightingUpgrades::FireDolmar)
		m_oHud.SetDolmarStateUnlocked(upgrade - oSK7FightingUpgrades::RockDolmar, unlocked);
	else if (upgrade >= 10 && upgrade <= 13)
		m_oHud.SetSpecialComboUnlocked(false, upgrade, unlocked);
	else if (upgrade == oSK7FightingUpgrades::SpecialComboGauge)
	{
		m_oHud.ShowComboGauge(unlocked);
		return;
	}
	else
		m_oHud.SetSpecialComboUnlocked(true, upgrade, unlocked);
	if (discoveryMessage)
		m_oHud.ShowFightingUpgradeDiscoveryMessage(upgrade);
}

void oCK7GameScene::_UpdateAllFightingUpgradeUnlockedHUD()
{
	if (!m_oHud.IsCreated())
		return;
	for (unsigned upgrade = 0; upgrade < oSK7FightingUpgrades::Count; ++upgrade)
		if (oSK7FightingUpgrades::IsUsedInGame(upgrade))
			UpdateFightingUpgradeUnlockedHUD(upgrade, m_oProgression.m_abFightingUpgrades[upgrade], false);
}

bool oCK7GameScene::HaveAnySpecialComboUnlocked(bool gorvald) const
{
	unsigned const first = gorvald ? 10 : 6;
	for (unsigned upgrade = first; upgrade < first + 4; ++upgrade)
		if (m_oProgression.m_abFightingUpgrades[upgrade])
			return true;
	return false;
}

// --- shop --------------------------------------------------------------------------------------

void oCK7GameScene::SetTechnicItemOwned(unsigned item, bool owned)
{
	if (item >= oSK7TechnicItems::Count)
		return;
	m_oProgression.SetTechnicItemOwned(item, owned);
	for (oSK7HeroSlot& hero : m_aHeroes)
		if (hero.m_pController)
			hero.m_pController->UpdateComboUpgradeSignals();
	ProgressionUpdated();
}

void oCK7GameScene::SetUpgradeItemOwned(unsigned item, bool owned)
{
	if (item >= oSK7UpgradeItems::Count)
		return;
	m_oProgression.SetUpgradeItemOwned(item, owned);
	ProgressionUpdated();
}

// --- camps -------------------------------------------------------------------------------------

void oCK7GameScene::RegisterCampArea(oCK7CampAreaGo& area)
{
	// An area listed twice would weigh twice in the completion figures, which walk this list.
	if (!m_apCampAreas.Find(&area))
		m_apCampAreas.AddCopy(&area);
}

// The area is also handed to UnsetCurrentCampArea, because ShowCampScoring and the exit methods
// call through m_pCampArea and must not reach an area that has left.
void oCK7GameScene::UnregisterCampArea(oCK7CampAreaGo& area)
{
	m_apCampAreas.FindAndRemove(&area);
	UnsetCurrentCampArea(&area);
}

void oCK7GameScene::ShowCampScoring()
{
	if (m_pCampArea)
		m_pCampArea->ShowCampScoring();
	_CheckCampGoldAchievement();
}

void oCK7GameScene::ExitCamp(bool withSequence)
{
	if (m_pCampArea)
		m_pCampArea->ExitCamp(withSequence);
}

void oCK7GameScene::ExitCampWithoutLevelChange()
{
	if (m_pCampArea)
		m_pCampArea->ExitWithoutChangingLevel();
}

void oCK7GameScene::_ResetAllCampScore()
{
	for (oCK7CampAreaGo* area : m_apCampAreas)
		area->Reset();
}

void oCK7GameScene::_CheckCampGoldAchievement()
{
	// With no camp registered the loop below would find nothing against the achievement and
	// complete it, hence the test. One area whose high score is not above its gold score is enough
	// to withhold it.
	if (m_apCampAreas.IsEmpty() || !m_pPlayerProfile)
		return;
	for (oCK7CampAreaGo const* area : m_apCampAreas)
		if (area->m_uHighScore <= area->m_uGoldScore)
			return;
	m_pPlayerProfile->GrabAchievementProgression().CompleteBoolAchievement(oSK7Achievement::CampsGold);
}

// --- completion and badges ---------------------------------------------------------------------

namespace
{
	// The medals add up instead of the best one standing for the rest. With factors of 1, 2 and 3,
	// taken only as an example, bronze and silver give 3 and all three give 6, the MedalsTotal a
	// camp is measured against.
	int MedalScore(oCK7CampAreaGo const& area)
	{
		bool bronze = false, silver = false, gold = false;
		area.ComputeHighScoreMedals(bronze, silver, gold);
		return (bronze ? oSK7ScoringFactor::GetFactor(oSK7ScoringFactor::c_uBronze) : 0) +
			   (silver ? oSK7ScoringFactor::GetFactor(oSK7ScoringFactor::c_uSilver) : 0) +
			   (gold ? oSK7ScoringFactor::GetFactor(oSK7ScoringFactor::c_uGold) : 0);
	}

	int MedalsTotal()
	{
		return oSK7ScoringFactor::GetFactor(oSK7ScoringFactor::c_uBronze) + oSK7ScoringFactor::GetFactor(oSK7ScoringFactor::c_uSilver) +
			   oSK7ScoringFactor::GetFactor(oSK7ScoringFactor::c_uGold);
	}

	// Technic item 11 is never sold: it counts neither in the score nor in
	// the total, so that everything owned gives exactly 100.
	bool CountsInShop(unsigned technic) { return technic != 11 && oSK7TechnicItems::IsUsedInGame(technic); }
}

// Weighs what was earned against what there is to earn, using the factors of oSK7ScoringFactor for
// collectibles, quests, camp medals and shop items. Something added to score has to be added to
// total as well, or a complete game no longer gives exactly 100, which ProgressionUpdated tests
// for. Fighting upgrades and badges have no part in it.
float oCK7GameScene::ComputeGlobalProgressionPercentage() const
{
	oCK7PlayerProgression const& p = m_oProgression;
	int const shopFactor = oSK7ScoringFactor::GetFactor(oSK7ScoringFactor::c_uShopItem);
	long long score = 0, total = 0;
	for (unsigned chapter = 0; chapter < oSK7LevelSettingsItems::Count; ++chapter)
		for (unsigned kind = 0; kind < oSK7CollectibleProgression::Count; ++kind)
			score += (long long)(p.m_auCollectibles[chapter][kind]) * oSK7ScoringFactor::GetFactor(kind);
	oCTVector<oCK7EntityCpntQuestController*> mains;
	if (m_pQuestContext)
		m_pQuestContext->ComputeAllMainQuestList(mains);
	for (oCK7EntityCpntQuestController const* quest : mains)
		score += quest->m_bCompleted ? oSK7ScoringFactor::GetFactor(oSK7ScoringFactor::c_uMainQuest) : 0;
	for (unsigned chapter = 0; chapter < oSK7LevelSettingsItems::Count; ++chapter)
		score += (long long)(p.m_auSecondaryQuests[chapter]) * oSK7ScoringFactor::GetFactor(oSK7ScoringFactor::c_uSecondaryQuest);
	for (oCK7CampAreaGo const* area : m_apCampAreas)
		score += MedalScore(*area);
	for (unsigned item = 0; item < oSK7UpgradeItems::Count; ++item)
		if (oSK7UpgradeItems::IsUsedInGame(item))
		{
			score += p.m_abUpgradeOwned[item] ? shopFactor : 0;
			total += shopFactor;
		}
	for (unsigned item = 0; item < oSK7TechnicItems::Count; ++item)
		if (CountsInShop(item))
		{
			score += p.m_abTechnicOwned[item] ? shopFactor : 0;
			total += shopFactor;
		}
	for (unsigned kind = 0; kind < oSK7CollectibleProgression::Count; ++kind)
		total += m_pCollectibleSettings ? (long long)(m_pCollectibleSettings->GetGlobalCollectibleCount(kind)) * oSK7ScoringFactor::GetFactor(kind) : 0;
	total += (long long)(mains.GetLength()) * oSK7ScoringFactor::GetFactor(oSK7ScoringFactor::c_uMainQuest);
	total += 15ll * oSK7ScoringFactor::GetFactor(oSK7ScoringFactor::c_uSecondaryQuest);
	total += (long long)(m_apCampAreas.GetLength()) * MedalsTotal();
	// When score equals total the quotient is exactly 1, so the result is exactly 100 with no
	// rounding error. A total of zero gives 0 instead of a division by zero.
	return total > 0 ? float(double(score) / double(total) * 100.0) : 0.f;
}

// With two camps in the chapter, a MedalsTotal of 6 and medal scores of 6 and 3, the result is 100
// * 9 / 12 = 75. A chapter without a registered camp counts as done, at 100, which also avoids
// dividing by zero.
float oCK7GameScene::ComputeCampProgressionPercentageInChapter(unsigned chapter) const
{
	int sum = 0;
	unsigned camps = 0;
	for (oCK7CampAreaGo const* area : m_apCampAreas)
		if (unsigned(area->m_eChapter) == chapter)
		{
			sum += MedalScore(*area);
			++camps;
		}
	return camps == 0 ? 100.f : 100.f * float(sum) / float(MedalsTotal() * int(camps));
}

// Three finished quests make 100, so one gives about 33.3 and two about 66.7. A chapter out of
// range gives 0.
float oCK7GameScene::ComputeSecondaryQuestProgressionPercentageInChapter(unsigned chapter) const
{
	return chapter < oSK7LevelSettingsItems::Count ? float(m_oProgression.m_auSecondaryQuests[chapter]) / 3.f * 100.f : 0.f;
}

// Has to run after a change to what the percentage counts, as EnableFullProgressionMode reads the
// stored flag and computes nothing. The flag can also fall back to false if the percentage drops.
void oCK7GameScene::ProgressionUpdated() { m_b100PercentReached = ComputeGlobalProgressionPercentage() == 100.f; }

bool oCK7GameScene::EnableFullProgressionMode()
{
	if (!m_b100PercentReached)
		return false;
	m_oProgression.m_bFullProgressionMode = true;
	return true;
}

void oCK7GameScene::AddBadges(int amount)
{
	// The sum is made in 64 bits and then clamped, so it cannot wrap: 30 badges and an amount of
	// -50 give 0, and a gain beyond the 32-bit maximum stops there.
	long long const count = std::clamp((long long)(m_oProgression.m_uBadges) + amount, 0ll, (long long)(0xFFFFFFFFu));
	m_oProgression.m_uBadges = unsigned(count);
	if (m_oHud.IsCreated())
		m_oHud.SetBadgeAmount(m_oProgression.m_uBadges, false);
	if (!m_pPlayerProfile)
		return;
	// Only gains feed BadgesGet, so spending does not lower it, while BadgesKeep looks at the
	// number held now: going from 4990 to 5000 completes it.
	if (amount > 0)
		m_pPlayerProfile->GrabAchievementProgression().IncrementUIntAchievedValue(oSK7Achievement::BadgesGet, unsigned(amount));
	if (m_oProgression.m_uBadges >= 5000)
		m_pPlayerProfile->GrabAchievementProgression().CompleteBoolAchievement(oSK7Achievement::BadgesKeep);
}

// Counts the completed quests of the current chapter afresh and stores the count instead of adding
// to it, so a second call changes nothing. Without a chapter or a quest context the stored counts
// stay as they are.
void oCK7GameScene::_UpdateSecondaryQuestProgression()
{
	if (m_uChapter == c_uNoChapter || !m_pQuestContext)
		return;
	oCTVector<oCK7EntityCpntQuestController*> quests;
	m_pQuestContext->ComputeLevelSecondaryQuestList(m_uChapter, quests);
	unsigned done = 0;
	for (oCK7EntityCpntQuestController const* quest : quests)
		done += quest->m_bCompleted ? 1 : 0;
	m_oProgression.SetSecondaryQuestFinished(m_uChapter, done);
}

void oCK7GameScene::_OnQuestComplete(oCK7EntityCpntQuestController const&)
{
	// The recount comes first because the percentage is computed from the stored quest counts.
	_UpdateSecondaryQuestProgression();
	ProgressionUpdated();
}
