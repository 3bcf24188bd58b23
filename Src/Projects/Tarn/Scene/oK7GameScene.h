#pragma once
// oCK7GameScene: the one game scene of Tarn, for menus and play alike. The
// root state embeds it, gives it the game (its contexts are created, in
// order: camera, weather, entity, positioning nodes, physics, navigation,
// aggro, quest, saves), starts it, and updates it every frame:
//
//     scene._SetGame(game);   // GameAssigned: contexts, world at 1/60 s
//     scene.GameStart();      // HUD built
//     scene._GameUpdate(frame, oSUpdateOptions());
//     scene.GameStop();
//     scene._ClearGame();     // GameClearing: contexts destroyed
//
// It is also the registry with which the heroes, the dog, the stone and the
// checkpoints register as they activate; the scene puts the heroes back at
// their last valid positions, runs the death and game-over sequence behind
// the HUD's black screen, keeps the combat mode and answers the distance
// queries of level objects. Level changes run behind the loading screen,
// over several frames (AsyncChangeMasterLevelWithLoadingScreen). Named
// events of the entity context and of the registered heroes reach
// _NamedEvent, which looks the name up once in a table.
//
// Main thread only.

#include "Detour/oDetourWorld.h"
#include "Engine/App/oGameState.h"
#include "Engine/Scene/oGameScene.h"
#include "Math/Vectors/oQuaternion.h"
#include "Tarn/Cameras/oK7Cameras.h"
#include "Tarn/FrontEnd/oK7AudioSettingsGo.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/FrontEnd/oK7LoadingScreen.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/Render/oK7DebugDraw.h"

class oCCameraSceneContext;
class oCEntity;
class oIEntityCpnt;
class oCEntitySceneContext;
class oCGameNamedEvent;
class oCImRenderer;
class oCK7AggroSceneContext;
class oCK7AudioSettingsGo;
class oCK7EntityCpntCheckpoint;
class oCK7EntityCpntCrazyEnemyController;
class oCK7EntityCpntDisplayedObjective;
class oCK7EntityCpntDolmarController;
class oCK7EntityCpntHeroController;
class oCK7EntityCpntPipkinController;
class oCK7EntityCpntQuestController;
class oCK7Game;
class oCK7PlayerProfile;
class oCK7QuestSceneContext;
class oCK7RootGs;
class oCK7SavesSceneContext;
class oCOcclusionSceneContext;
class oCK7SettingsProfile;
class oCK7CampAreaGo;
class oCK7CollectibleSettingsListGo;
class oCWeatherSceneContext;
class oIPhysicSceneContext;
class oCSaveContextRequest;
using oSK7SaveRequest = oCSaveContextRequest;

// The level of the game's settings objects, a master level of the scene for
// the whole run (menus and play): leaving play keeps it.
extern oCResourceRef const c_rrK7InGameSettingsLevel;

// The scene's navigation tiles take their triangles from the level geometry
// the game marks as walkable: the world's area marks, the physics objects
// flagged "Path-finding" (or "Path-finding Hole") by their collision flags,
// and the terrains' navigation generators.
class oCK7DetourMeshTileTriangleBuilder : public oIDetourMeshTileTriangleBuilder
{
public:
	// The game's physics flags, by bit.
	static constexpr unsigned c_uGroundBit = 0, c_uWallBit = 1, c_uPathFindingBit = 12, c_uPathFindingHoleBit = 14,
							  c_uPathFindingIgnoreBit = 15;
	// The area flags of walkable ground: flags 1 and 2.
	static constexpr uint8_t c_uGroundAreaFlags = 6;

	void Build(oCParamInDetourTriangleBuilder& in, oCParamOutDetourTriangleBuilder& out) override;
};

// What the scene keeps of one hero.
struct oSK7HeroSlot
{
	oCEntity* m_pEntity = nullptr;                         // not owned
	oCK7EntityCpntHeroController* m_pController = nullptr; // not owned
	oCTCallSignal1<bool> m_oRegistered;
	oCVec3 m_v3LastValidPos = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3TeleportPos = oCVec3(0.f, 0.f, 0.f);        // valid for itself
	oCVec3 m_v3PartnerTeleportPos = oCVec3(0.f, 0.f, 0.f); // valid for its partner
	bool m_bRespawn = false;
	// The last valid position is the former level's (the level changed):
	// a hero the new level spawns stays where it spawned.
	bool m_bFormerLevel = false;
	// A hero refused while the slot was taken (a new level's heroes start
	// before the former level's go): registered once the slot is free.
	oCEntity* m_pWaitingEntity = nullptr;                         // not owned
	oCK7EntityCpntHeroController* m_pWaitingController = nullptr; // not owned
	// The level changed (or a save was applied) before this hero came: the
	// game save's record of him goes to him on the next frame.
	bool m_bSavedRecordPending = false;
	// That record comes after a game over: its potions, gauges and upgrades
	// are given back, its health is a respawn's.
	bool m_bSavedRecordRespawnHealth = false;

	bool IsRegistered() const { return m_pEntity != nullptr; }
};

class oCK7GameScene : public oCGameScene
{
	oREFLECTED_VIRTUAL_CLASS(oCK7GameScene, oCGameScene, 0x0E83DFB0)
public:
	// The positioning-node root the characters' bodies register under
	// ("Body"), and its number of flag labels (hero, each character, enemy
	// kinds...).
	static constexpr unsigned c_uBodyGpnId = 0x10394F5D;
	static constexpr unsigned c_uBodyFlagCount = 16;
	// The physics world's fixed step [Units: s] and the most sub-steps one
	// frame may take (a longer frame slows the world down).
	static constexpr float c_fFixedStep = 1.f / 60.f;
	static constexpr int c_iMaxSubSteps = 3;
	// The loading screen's fade in and out around a level change [Units: s].
	static constexpr float c_fLevelChangeFade = 0.5f;
	// How often the heroes' last valid positions (where a fallen hero comes
	// back) are taken [Units: s], and the wait before trying again when a
	// hero stood nowhere valid [Units: s].
	static constexpr float c_fLastValidPeriod = 1.77f;
	static constexpr float c_fLastValidRetry = 0.5f;
	// How often the heroes' teleport positions (for themselves and for
	// their partner) are taken [Units: s].
	static constexpr float c_fTeleportPeriod = 1.5f;
	// The black screen's fade around a respawn, and around the game over
	// [Units: s].
	static constexpr float c_fRespawnFade = 0.7f;
	static constexpr float c_fGameOverFade = 2.f;
	// The least time combat mode lasts once an enemy joins it [Units: s].
	static constexpr float c_fCombatFloor = 20.f;
	// The most hit points a hero's maximum can grow to by upgrades
	// [Units: hit points].
	static constexpr float c_fMaxHitPoints = 24.f;
	// Half the angle between the two far sectorisation activators placed
	// ahead of the camera, either side of its view [Units: rad] (15°).
	static constexpr float c_fFarHalfAngle = 0.2617994f;
	// The chapter index of no chapter (chapters are 0 to 5).
	static constexpr unsigned c_uNoChapter = 6;
	// The pad index answered when the heroes are not both registered.
	static constexpr unsigned c_uNoController = 5;
	// Where each character lands around a teleport point [Units: m]: hero 1
	// 0.2 m along +Z, hero 2 along -Z, the dog along -X, so that their bodies
	// do not start inside one another.
	static constexpr oCVec3 c_v3BrannicDeltaPos = oCVec3(0.f, 0.f, 0.2f);
	static constexpr oCVec3 c_v3GorvaldDeltaPos = oCVec3(0.f, 0.f, -0.2f);
	static constexpr oCVec3 c_v3PipkinDeltaPos = oCVec3(-0.2f, 0.f, 0.f);
	// Where the standing stone is put out of the world while hero 2 cannot
	// use it [Units: m].
	static constexpr oCVec3 c_v3DolmarFarFarAwayPosition = oCVec3(0.f, 1000000.f, 0.f);
	// The spawner object of the game's first checkpoint.
	static constexpr char const* c_sFirstCheckpointName = "CheckPoint_Start";

	oCK7GameScene();
	~oCK7GameScene() override;

	// --- life cycle -------------------------------------------------------------------
	void GameAssigned() override;
	void GameClearing() override;
	void GameStart() override;
	void GameStop() override;
	void GamePause(bool paused) override;
	void GameUpdate(oSTime const& time) override;
	bool CanPlayCinematic(oCCinematic const& cinematic) const override;
	void RegisterDebugObjects() override {}
	void UnregisterDebugObjects() override {}
	// The "Hud" layer's id.
	unsigned GetFaidingLayer() const override;
	// The "BlackBar" layer's id, where the cinematic bars belong.
	unsigned GetBlackBarLayer() const override;

	oCK7Game* GetK7Game() const;

	// Each update step as it begins (1 to 11), for tools and tests.
	oCTCallSignal1<unsigned> m_oUpdateStepSignal;

	// --- contexts ---------------------------------------------------------------------
	oCCameraSceneContext* GetCameraContext() const { return m_pCameraContext; }
	oCWeatherSceneContext* GetWeatherContext() const { return m_pWeatherContext; }
	oCEntitySceneContext* GetEntityContext() const { return m_pEntityContext; }
	oCGpnSceneContext* GetGpnContext() const { return m_pGpnContext; }
	oIPhysicSceneContext* GetPhysicsContext() const { return m_pPhysicsContext; }
	oCDetourSceneContext* GetDetourContext() const { return m_pDetourContext; }
	oCK7AggroSceneContext* GetAggroContext() const { return m_pAggroContext; }
	oCK7QuestSceneContext* GetQuestContext() const { return m_pQuestContext; }
	oCK7SavesSceneContext* GetSavesContext() const { return m_pSavesContext; }
	oCOcclusionSceneContext* GetOcclusionContext() const { return m_pOcclusionContext; }
	oCK7DetourMeshTileTriangleBuilder& GrabTriangleBuilder() { return m_oTriangleBuilder; }
	oCK7BasicHud& GrabHud() { return m_oHud; }
	bool IsHudBuilt() const { return m_oHud.IsCreated(); }
	oCK7LoadingScreen& GrabLoadingScreen() { return m_oLoadingScreen; }

	// --- level change -----------------------------------------------------------------
	// Ignored while the loading screen runs.
	void AsyncChangeMasterLevelWithLoadingScreen(oCResourceRef const& level);
	// The in-game settings level as a master level; a level that does not
	// load is reported and the scene goes on without it.
	void AddInGameSettings();
	void RemoveInGameSettings();
	oCStreamedGameLevel* GetInGameSettingsLevel() const { return m_pInGameSettingsLevel; }
	bool IsWaitingForChildren() const { return m_bWait; }
	oCResourceRef const& GetTargetLevel() const { return m_oTargetLevel; }

	// --- audio listener and sectorization follow-camera -------------------------------
	void AddAudioListenerFollowCameraCounter() { ++m_iAudioFollowCounter; }
	void RemoveAudioListenerFollowCameraCounter() { --m_iAudioFollowCounter; }
	void SetAudioListenerFollowCameraPos(oCVec3 const& position) { m_v3AudioFollowPos = position; }
	void SetAudioListenerFollowCameraWeight(float weight) { m_fAudioFollowWeight = weight; }
	void AddSectorizationFollowCameraCounter() { ++m_iSectorFollowCounter; }
	void RemoveSectorizationFollowCameraCounter() { --m_iSectorFollowCounter; }
	void SetSectorizationFollowCameraFirstPos(oCVec3 const& position) { m_v3SectorFollowPos[0] = position; }
	void SetSectorizationFollowCameraSecondPos(oCVec3 const& position) { m_v3SectorFollowPos[1] = position; }
	void SetSectorizationFollowCameraWeight(float weight) { m_fSectorFollowWeight = weight; }
	int GetAudioListenerFollowCameraCounter() const { return m_iAudioFollowCounter; }
	int GetSectorizationFollowCameraCounter() const { return m_iSectorFollowCounter; }
	oCVec3 const& GetAudioListenerFollowCameraPos() const { return m_v3AudioFollowPos; }
	float GetAudioListenerFollowCameraWeight() const { return m_fAudioFollowWeight; }
	oCVec3 const& GetSectorizationFollowCameraPos(unsigned index) const { return m_v3SectorFollowPos[index]; }
	float GetSectorizationFollowCameraWeight() const { return m_fSectorFollowWeight; }
	void RequestCustomCameraActivatorPosition(oCVec3 const& position)
	{
		m_bCustomCameraActivator = true;
		m_v3CustomCameraActivator = position;
	}
	void ResetCameraActivatorPosition() { m_bCustomCameraActivator = false; }
	// The listener's position and forward as the last update set them.
	oCVec3 const& GetListenerPosition() const { return m_v3ListenerPos; }
	oCVec3 const& GetListenerForward() const { return m_v3ListenerForward; }
	// The position and forward of the listener for the game camera now.
	void ComputeAudioListener(oCVec3& position, oCVec3& forward);
	// The game camera's own view direction, for a target too near to give one.
	oCVec3 _ComputeCameraForward() const;
	// The camera was refused as the listener's source (not a number).
	bool m_bListenerCameraRefused = false;

	// --- registry -----------------------------------------------------------------------
	void RegisterHeroBrannic(oCEntity& entity, oCK7EntityCpntHeroController& controller) { _RegisterHero(m_aHeroes[0], entity, controller, false); }
	void RegisterHeroGorvald(oCEntity& entity, oCK7EntityCpntHeroController& controller) { _RegisterHero(m_aHeroes[1], entity, controller, true); }
	void UnregisterHeroBrannic(oCEntity& entity) { _UnregisterHero(m_aHeroes[0], entity); }
	void UnregisterHeroGorvald(oCEntity& entity) { _UnregisterHero(m_aHeroes[1], entity); }
	void RegisterHeroPipkin(oCEntity& entity, oCK7EntityCpntPipkinController& controller);
	void UnregisterHeroPipkin(oCEntity& entity);
	void RegisterDolmar(oCEntity& entity, oCK7EntityCpntDolmarController& controller);
	void UnregisterDolmar(oCEntity& entity);
	oSK7HeroSlot& GrabBrannic() { return m_aHeroes[0]; }
	oSK7HeroSlot& GrabGorvald() { return m_aHeroes[1]; }
	oCEntity* GetPipkin() const { return m_pPipkinEntity; }
	oCK7EntityCpntPipkinController* GetPipkinController() const { return m_pPipkinController; }
	oCEntity* GetDolmar() const { return m_pDolmarEntity; }
	oCTCallSignal1<bool> m_oDolmarRegistered;
	bool IsBrannicFirstPad() const;
	bool IsGorvaldFirstPad() const;
	bool Get2PlayersMode() const { return m_b2Players; }
	void Set2PlayersMode(bool on);
	bool PlayerHasInput() const;
	unsigned GetControllerIndex(bool firstPad) const;

	void RegisterAudioSettings(oCK7AudioSettingsGo* settings) { m_pAudioSettings = settings; }
	// Only when it is this one: a later registration keeps its link.
	void UnregisterAudioSettings(oCK7AudioSettingsGo const* settings)
	{
		if (m_pAudioSettings == settings)
			m_pAudioSettings = nullptr;
	}
	oCK7AudioSettingsGo* GetAudioSettings() const { return m_pAudioSettings; }
	// Set while a lurk spot is on: the enemies sleep.
	bool m_bLurk = false;

	// --- enemy sleep ----------------------------------------------------------------
	// Every enemy controller sleeps while either is set; the lurk byte is
	// written by a lurk spot while it is on.
	void SetForceEnemiesToSleep(bool on) { m_bForceEnemiesSleep = on; }
	bool IsForcingEnemiesToSleep() const { return m_bForceEnemiesSleep; }
	void SetLurk(uint8_t lurk) { m_uLurk = lurk; }
	uint8_t GetLurk() const { return m_uLurk; }

	// --- distance queries -----------------------------------------------------------
	bool IsBrannicNearXZPosition(oCVec3 const& p, float d) const { return _NearXZ(m_aHeroes[0], p, d); }
	bool IsBrannicNearXZandYPosition(oCVec3 const& p, float d, float h) const { return _NearXZY(m_aHeroes[0], p, d, -h, h); }
	bool IsBrannicNearXZandYPosition(oCVec3 const& p, float d, float below, float above) const { return _NearXZY(m_aHeroes[0], p, d, below, above); }
	bool IsGorvaldNearXZPosition(oCVec3 const& p, float d) const { return _NearXZ(m_aHeroes[1], p, d); }
	bool IsGorvaldNearXZandYPosition(oCVec3 const& p, float d, float h) const { return _NearXZY(m_aHeroes[1], p, d, -h, h); }
	bool IsGorvaldNearXZandYPosition(oCVec3 const& p, float d, float below, float above) const { return _NearXZY(m_aHeroes[1], p, d, below, above); }
	static void DebugDrawZoneNearXZPosition(oCImRenderer const& r, oCVec3 const& p, float d, bool inside, bool single);
	static void DebugDrawZoneNearXZandYPosition(oCImRenderer const& r, oCVec3 const& p, float d, float h, bool inside, bool single);
	static void DebugDrawZoneNearXZandYPosition(oCImRenderer const& r, oCVec3 const& p, float d, float below, float above, bool inside, bool single);

	// --- checkpoints, teleport, respawn ------------------------------------------------
	bool SetCurrentCheckpoint(oCK7EntityCpntCheckpoint& checkpoint);
	void UnsetCurrentCheckpoint(oCK7EntityCpntCheckpoint& checkpoint);
	void SetFirstCheckPoint();
	oCK7EntityCpntCheckpoint* GetCurrentCheckpoint() const { return m_pCheckpoint; }
	bool IsCheckpointReplaceable() const { return m_bCheckpointReplaceable; }
	// False when it could not (a hero not registered, no checkpoint).
	bool TeleportHerosPosToCheckPoint();
	void SetTeleportCameraFlag(bool on);
	bool GetTeleportCameraFlag() const { return m_bTeleportCamera; }
	void InstantRespawnHeroToLastValidPosition(oCK7EntityCpntHeroController& controller, bool cameraCut, bool resetState);
	void FadeToRespawnHeroToLastValidPosition(oCK7EntityCpntHeroController& controller);
	void FadeToReloadToLastCheckpoint();
	void ForceGameOver(oCTStr<char> const& text);
	bool IsDead() const { return m_bDeath; }
	bool IsGameOverInputOff() const { return m_bGameOverInput; }
	// Whether both heroes stored a new last valid position.
	bool _UpdateHeroesLastValidPosition(bool forced);
	void _UpdateHeroesLastValidPositionsForTeleport(bool forced);
	void _UpdateHeroCameraStagingActivatorPosition(bool forced);
	void _UpdateHerosSectorizationActivatorsPosition();

	// --- hit points ------------------------------------------------------------------
	void AddHerosMaxHitPoints(float amount);
	int GetHerosMaxHitPoints() const;
	void HealHerosCurrentHitPoints(float amount);
	void SetHerosCurrentHitPointsToFull();
	float GetHerosMinCurrentHitPoints() const;
	// Hero 1's current over maximum hit points, the lower of both heroes'
	// when hero 1 plays with two players; within [0, 1], 0 for values that
	// are not numbers or no maximum. False without hero 1.
	bool ComputeHeroHealthRatio(float& ratio) const;
	void SetHeroesEnergyMaxSup(float value);
	void SetHeroesEnergyAutoRegenSup(float value);
	void SetHeroesPotionMax(int count);

	// --- stone ------------------------------------------------------------------------
	void SetDolmarAvailable(bool available, bool force);
	bool IsDolmarAvailable() const { return m_bDolmarAvailable; }

	// --- combat -------------------------------------------------------------------------
	void CombatModeAddEnemy(oCK7EntityCpntCrazyEnemyController& enemy);
	void CombatModeRemoveEnemy(oCK7EntityCpntCrazyEnemyController& enemy);
	void PlayerMadeCombatAction(float duration);
	bool PlayerIsInCombat() const { return m_fCombatTimer > 0.f; }
	float GetCombatTimer() const { return m_fCombatTimer; }
	unsigned GetCombatEnemyCount() const { return m_apCombatEnemies.GetLength(); }

	// --- camera limits and objectives ----------------------------------------------------
	void RegisterCameraLimit(oCK7CameraLimitGo& limit);
	void UnregisterCameraLimit(oCK7CameraLimitGo& limit);
	oSK7CameraLimitList const& GetCameraLimits() const { return m_oCameraLimits; }
	void AddObjectiveToDisplay(oCK7EntityCpntDisplayedObjective& objective);
	void RemoveObjectiveToDisplay(oCK7EntityCpntDisplayedObjective& objective);
	oCTVector<oCK7EntityCpntDisplayedObjective*> const& GetObjectives() const { return m_apObjectives; }

	// --- named events ------------------------------------------------------------------
	void _NamedEvent(oCGameNamedEvent const& event);
	// The event's row in the table, or -1 (case-sensitive).
	static int FindNamedEvent(oCTStr<char> const& name);

	// --- saves -------------------------------------------------------------------------
	// A new progression: the slot's save cleared, the working progression
	// reset, every camp reset, the first checkpoint, the rock stone
	// unlocked and available, the progression copied into the slot.
	void InitializePlayerProfile();
	// With a current checkpoint (activated when it is not), unless a save
	// is being restored or a running quest forbids saving: synchronise the
	// slot, save it, save the profile, in that order.
	void RequestSave();
	// How many saves RequestSave asked of the saves context.
	unsigned GetSaveRequestCount() const { return m_uSaveRequests; }
	void RequestLoad();
	// The slot applied without reload, its progression taken, difficulty
	// and costumes kept as they were, the heroes given their saved records.
	void ApplySaveToCurrentScene();
	// Reads the save file a reference names into the slot's save: false
	// (and an error) for a path outside the resource root, a file that
	// does not read or a payload that does not decode; the save is then
	// cleared and its progression as it was.
	bool SetSaveToLoad(oCResourceRef const& save);
	oCK7GameSave* GetGameSave() const { return m_pGameSave; }
	// The heroes' records (potion, gauges, upgrades, hit points) into the
	// game save, for each registered hero; the others keep theirs.
	void StoreHeroRecordsInSave();
	// The game save's record of each registered hero given to him; a hero
	// not yet registered gets his on the frame after he came. Saved at 0 hit
	// points (down), he comes back with the health of a respawn.
	void ApplyHeroRecordsFromSave();
	oCK7SettingsProfile* GetSettingsProfile() const { return m_pSettingsProfile; }
	oCK7PlayerProfile* GetPlayerProfile() const { return m_pPlayerProfile; }
	oCK7PlayerProgression& GrabProgression() { return m_oProgression; }
	oCK7PlayerProgression const& GetProgression() const { return m_oProgression; }

	// --- progression -------------------------------------------------------------------
	void SetGameDifficulty(oSK7GameDifficulty::EType difficulty);
	oSK7GameDifficulty::EType GetGameDifficulty() const { return m_oProgression.m_eDifficulty; }
	oCTCallSafeSignal1<oSK7GameDifficulty::EType> m_oDifficultySignal;
	bool GetBrannicPlayer1() const { return m_oProgression.m_bBrannicPlayer1; }
	void SetBrannicPlayer1(bool on) { m_oProgression.m_bBrannicPlayer1 = on; }

	// Kinds above 2 and chapters above 5 do nothing or give (0, 0).
	void RegisterCollectible(oCEntity& entity, unsigned kind);
	void UnregisterCollectible(oCEntity& entity, unsigned kind);
	void RegisterLoadedCollectible(unsigned kind, bool collected);
	void UnregisterLoadedCollectible(unsigned kind, bool collected);
	void SetCollectibleCollected(unsigned kind, unsigned chapter);
	// Chapters 3 and 5 are counted together.
	void GetLevelCollectibleProgression(unsigned kind, unsigned chapter, unsigned& collected, unsigned& total) const;
	void GetTotalCollectibleProgression(unsigned kind, unsigned& collected, unsigned& total) const;
	void GetCurrentlyLoadedCollectibleProgression(unsigned kind, unsigned& collected, unsigned& present) const;
	// The chapters' totals; while none is registered every total is 0.
	void SetCollectibleSettingsList(oCK7CollectibleSettingsListGo* list) { m_pCollectibleSettings = list; }
	oCK7CollectibleSettingsListGo* GetCollectibleSettingsList() const { return m_pCollectibleSettings; }

	// False for an upgrade the game does not use.
	bool GetFightingUpgradeUnlocked(unsigned upgrade) const;
	void SetFightingUpgradeUnlocked(unsigned upgrade, bool unlocked, bool discoveryMessage, bool force);
	void UpdateFightingUpgradeUnlockedHUD(unsigned upgrade, bool unlocked, bool discoveryMessage);
	void _UpdateAllFightingUpgradeUnlockedHUD();
	// Hero 2's special combos (13, 11, 10, 12) with true, hero 1's (9, 7, 6, 8) with false.
	bool HaveAnySpecialComboUnlocked(bool gorvald) const;
	// The stone upgrade (2) and one of its elements (3 ice, 4 magnetic, 5 fire).
	bool HaveADolmarFragment() const
	{
		return GetFightingUpgradeUnlocked(2) && (GetFightingUpgradeUnlocked(3) || GetFightingUpgradeUnlocked(4) || GetFightingUpgradeUnlocked(5));
	}

	void SetTechnicItemPurchasable(unsigned item, bool on)
	{
		if (item < oSK7TechnicItems::Count)
			m_oProgression.m_abTechnicPurchasable[item] = on;
	}
	bool GetTechnicItemPurchasable(unsigned item) const { return _Get(m_oProgression.m_abTechnicPurchasable, oSK7TechnicItems::Count, item); }
	bool GetTechnicItemOwned(unsigned item) const { return _Get(m_oProgression.m_abTechnicOwned, oSK7TechnicItems::Count, item); }
	void SetTechnicItemOwned(unsigned item, bool owned);
	void SetUpgradeItemPurchasable(unsigned item, bool on)
	{
		if (item < oSK7UpgradeItems::Count)
			m_oProgression.m_abUpgradePurchasable[item] = on;
	}
	bool GetUpgradeItemPurchasable(unsigned item) const { return _Get(m_oProgression.m_abUpgradePurchasable, oSK7UpgradeItems::Count, item); }
	bool GetUpgradeItemOwned(unsigned item) const { return _Get(m_oProgression.m_abUpgradeOwned, oSK7UpgradeItems::Count, item); }
	void SetUpgradeItemOwned(unsigned item, bool owned);

	void RegisterCampArea(oCK7CampAreaGo& area);
	void UnregisterCampArea(oCK7CampAreaGo& area);
	void SetCurrentCampArea(oCK7CampAreaGo* camp) { m_pCampArea = camp; }
	void UnsetCurrentCampArea(oCK7CampAreaGo* camp)
	{
		if (m_pCampArea == camp)
			m_pCampArea = nullptr;
	}
	oCTVector<oCK7CampAreaGo*> const& GetCampAreas() const { return m_apCampAreas; }
	void ShowCampScoring();
	void ExitCamp(bool withSequence);
	void ExitCampWithoutLevelChange();
	void _ResetAllCampScore();
	void _CheckCampGoldAchievement();

	// Percentages, 0 to 100.
	float ComputeGlobalProgressionPercentage() const;
	float ComputeCampProgressionPercentageInChapter(unsigned chapter) const;
	float ComputeSecondaryQuestProgressionPercentageInChapter(unsigned chapter) const;
	void ProgressionUpdated();
	bool Is100PercentReached() const { return m_b100PercentReached; }
	bool EnableFullProgressionMode();
	void DisableFullProgressionMode() { m_oProgression.m_bFullProgressionMode = false; }
	// The count plus the amount, not below 0.
	void AddBadges(int amount);
	void _UpdateSecondaryQuestProgression();

	// Fields other objects write.
	oCK7AudioSettingsGo* m_pAudioSettings = nullptr; // not owned
	bool m_bAddInGameSettings = false;
	bool m_bForceEnemiesSleep = false;
	uint8_t m_uLurk = 0;
	bool m_bNoFade = false;
	bool m_bDialogue = false;
	bool m_bTravelLock = false;
	bool m_bSaveRestoring = false;
	// A checkpoint activated by a level change, not by the heroes.
	bool m_bCheckpointFromLevelChange = false;
	bool m_bCameraActivatorActive = false;
	unsigned m_uChapter = c_uNoChapter;
	bool m_bSacredFlameRunning = false;
	int m_iSacredFlameCount = 0;
	// The player profile's achievements (indices completed, in order).
	oCTVector<unsigned> m_auCompletedAchievements;
	oCK7CampAreaGo* m_pCampArea = nullptr; // not owned
	oCK7EntityCpntDolmarController* m_pDolmarController = nullptr;
	// The stone's element across its activations and level changes
	// (oSK7DolmarElementalState; 4: none remembered).
	unsigned m_uDolmarElementalState = 4;
	float m_fLastValidTimer = 0.f;
	float m_fTeleportTimer = 0.f;
	bool m_bPendingTeleport = true;
	// The level changed before its heroes registered: they go to the
	// checkpoint once both have.
	bool m_bTeleportWhenRegistered = false;

private:
	void _RegisterHero(oSK7HeroSlot& slot, oCEntity& entity, oCK7EntityCpntHeroController& controller, bool signalFirst);
	void _UnregisterHero(oSK7HeroSlot& slot, oCEntity& entity);
	void _TeleportHeros(oCVec3 const& position, bool withOffsets, oCQuaternion const* orientation);
	void _RequestCut();
	void _DeathStep();
	void _CombatModeEnd();
	void _UpdateDolmarAvailableOnController(bool available);
	void _UpdateAudioListener();
	void _StopAllVibrations();
	void _HudHealth(oSK7HeroSlot const& slot);
	void _ApplyHeroRecord(oSK7HeroSlot& slot, oSK7SavedHero const& saved);
	// Each hero the save holds is to receive the save's record.
	void _MarkHeroRecordsPending();
	// Each hero the save holds gets its record, now or once he came; after
	// a game over (respawnHealth) with a respawn's health.
	void _ApplyHeroRecords(bool respawnHealth);
	// Each registered hero still to receive it, once per frame: by then all
	// his components have activated (his hit points last of all).
	void _ApplyPendingHeroRecords();
	bool _NearXZ(oSK7HeroSlot const& slot, oCVec3 const& p, float d) const;
	bool _NearXZY(oSK7HeroSlot const& slot, oCVec3 const& p, float d, float below, float above) const;
	// The topmost play state, or null.
	oIGameState* _FindPlayState() const;
	void _LoadStarted(oSTime const& time);
	void _LoadFinished(oSTime const& time);
	void _LoadFadeEnd(oSTime const& time);
	void _LevelChanging(oCResourceRef const& level);
	void _LevelChanged(oCResourceRef const& level);
	void _OnQuestComplete(oCK7EntityCpntQuestController const& quest);
	void _OnSaveOperationStart(oSK7SaveRequest& request);
	void _OnSaveOperationEnd(oSK7SaveRequest& request);
	void _CopyProgressionFromSave();
	// The root state on the game's stack, or null.
	oCK7RootGs* _FindRootState() const;
	static bool _Get(bool const* flags, unsigned count, unsigned index) { return index < count && flags[index]; }
	void _Step(unsigned step)
	{
		if (!m_oUpdateStepSignal.IsEmpty())
			m_oUpdateStepSignal.Call(step);
	}

	oCCameraSceneContext* m_pCameraContext = nullptr;
	oCWeatherSceneContext* m_pWeatherContext = nullptr;
	oCEntitySceneContext* m_pEntityContext = nullptr;
	oCGpnSceneContext* m_pGpnContext = nullptr;
	oIPhysicSceneContext* m_pPhysicsContext = nullptr;
	oCDetourSceneContext* m_pDetourContext = nullptr;
	oCK7AggroSceneContext* m_pAggroContext = nullptr;
	oCK7QuestSceneContext* m_pQuestContext = nullptr;
	oCK7SavesSceneContext* m_pSavesContext = nullptr;
	oCOcclusionSceneContext* m_pOcclusionContext = nullptr;
	void _AssignOcclusion();
	void _ClearOcclusion();
	oCK7DetourMeshTileTriangleBuilder m_oTriangleBuilder;
	oCK7GameSave* m_pGameSave = nullptr;               // the saves context's
	oCK7SettingsProfile* m_pSettingsProfile = nullptr; // the saves context's
	oCK7PlayerProfile* m_pPlayerProfile = nullptr;     // the saves context's

	int m_iAudioFollowCounter = 0;
	oCVec3 m_v3AudioFollowPos = oCVec3(0.f, 0.f, 0.f);
	float m_fAudioFollowWeight = 0.f;
	int m_iSectorFollowCounter = 0;
	oCVec3 m_v3SectorFollowPos[2] = {oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f)};
	float m_fSectorFollowWeight = 0.f;
	oCVec3 m_v3ListenerPos = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3ListenerForward = oCVec3(0.f, 0.f, 1.f);
	bool m_bCustomCameraActivator = false;
	oCVec3 m_v3CustomCameraActivator = oCVec3(0.f, 0.f, 0.f);

	oCK7BasicHud m_oHud;
	oCK7SceneDebugDraw m_oDebugDraw; // test objects' drawing, made on demand
	oCK7LoadingScreen m_oLoadingScreen;
	oCResourceRef m_oTargetLevel;
	bool m_bWait = false;
	// The change under way keeps the master level (a checkpoint of the level
	// itself): its objects are not read again, so no save applies to them.
	bool m_bSameLevelChange = false;
	oCStreamedGameLevel* m_pInGameSettingsLevel = nullptr; // a master level of the streamer

	oSK7HeroSlot m_aHeroes[2];
	oCEntity* m_pPipkinEntity = nullptr;
	oCK7EntityCpntPipkinController* m_pPipkinController = nullptr;
	// A dog refused while another was registered, as for the heroes.
	oCEntity* m_pWaitingPipkinEntity = nullptr;                           // not owned
	oCK7EntityCpntPipkinController* m_pWaitingPipkinController = nullptr; // not owned
	oCEntity* m_pDolmarEntity = nullptr;
	bool m_bDolmarAvailable = false;
	bool m_b2Players = false;
	oCK7EntityCpntCheckpoint* m_pCheckpoint = nullptr;
	bool m_bCheckpointReplaceable = true;
	bool m_bTeleportCamera = false;
	oCTVector<oCK7EntityCpntDisplayedObjective*> m_apObjectives;
	oCTVector<oCK7EntityCpntCrazyEnemyController*> m_apCombatEnemies;
	float m_fCombatTimer = 0.f;
	oSK7CameraLimitList m_oCameraLimits;
	bool m_bDeath = false;
	bool m_bGameOverInput = false;
	unsigned m_uSaveRequests = 0;

	oCK7PlayerProgression m_oProgression;
	bool m_b100PercentReached = false;
	oCK7CollectibleSettingsListGo* m_pCollectibleSettings = nullptr; // not owned
	unsigned m_auLoadedCollectibles[3] = {};
	unsigned m_auLoadedCollected[3] = {};
	oCTVector<oCK7CampAreaGo*> m_apCampAreas; // not owned
};

// The object as a T when it is one (or of a class derived from it), else null.
template <class T, class O>
T* oK7KindCast(O* object)
{
	return object && object->GetMetaClass()->IsKindOf(*oCTRegisterClass<T>::MetaClass()) ? static_cast<T*>(object) : nullptr;
}

// The game scene of a component's entity, or null.
oCK7GameScene* oK7GetScene(oIEntityCpnt const& cpnt);
