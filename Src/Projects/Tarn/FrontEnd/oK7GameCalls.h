#pragma once
// The designers' game calls on the progression and the level flow: advance
// an achievement, make shop items purchasable, unlock world-map chapters,
// send the heroes to a checkpoint of another level, enter a camp. Each finds the game
// scene through what fired it and quietly does nothing when a target is
// missing (no scene, unresolved pointer, no entity, no checkpoint, no level).
//
//     call.m_iAchievement = 24;                             // "ACH_KILL_BARREL"
//     signal.AddCall(call, true);                          // fired later
//
// Nothing is ever made unpurchasable or locked again. Main thread only.

#include "Engine/Calls/oGameCall.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/World/oK7WorldObjects.h"

class oCK7GameScene;

// Advances the achievement of that row: completes a flag, adds 1 to a counter.
class oCK7ProgressAchievementGameCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCK7ProgressAchievementGameCall, oIGameCall, 301249808)
public:
	bool Serialize(oISerializer& s) override;
	// A row past the table is ignored (designers choose among 31 rows).
	void Call() override;
	// A row past the table is an error.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	// The row on the scene's player profile.
	static void Progress(oCK7GameScene& scene, int row);

	int m_iAchievement = 0;
};

class oCK7UnlockShopItemGameCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCK7UnlockShopItemGameCall, oIGameCall, 295883650)
public:
	bool Serialize(oISerializer& s) override;
	void Call() override;
	static void Unlock(oCK7GameScene& scene, bool const (&technics)[oSK7TechnicItems::Count], bool const (&upgrades)[oSK7UpgradeItems::Count]);

	bool m_abTechnicItems[oSK7TechnicItems::Count] = {};
	bool m_abUpgradeItems[oSK7UpgradeItems::Count] = {};
};

class oCK7UnlockWorldMapLevelGameCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCK7UnlockWorldMapLevelGameCall, oIGameCall, 299407096)
public:
	bool Serialize(oISerializer& s) override;
	void Call() override;

	bool m_abChapters[oCK7PlayerProgression::c_uChapterCount] = {};
};

class oCK7LoadLevelGameCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCK7LoadLevelGameCall, oIGameCall, 294595974)
public:
	static constexpr unsigned c_uCheckPointAttributeId = 295370889;

	// The level reference, then (from minor 1) the checkpoint pointer.
	bool Serialize(oISerializer& s) override;
	// "<Not set>" while the checkpoint is unresolved.
	void BuildShortName(oCTString<char>& out) const override;
	// The checkpoint's entity's first checkpoint component, through
	// ExecuteLevelChange.
	void Call() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void SetLevelRef(oCResourceRef const& level) { m_rLevel = level; }

	// The master level becomes the checkpoint's level behind the loading
	// screen, and the checkpoint the current one without a save (requests
	// disabled meanwhile, then as they were). Nothing without a level
	// (false).
	static bool ExecuteLevelChange(oCK7GameScene& scene, oCK7EntityCpntCheckpoint& checkpoint);

	oCResourceRef m_rLevel; // stored, unused by Call
	oCTGoPtrImpl<oCEntitySpawnerGo> m_oCheckPoint{*this, oSGoPtrContext::Default};
};

// Enters the camp it points at.
class oCK7LoadCampGameCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCK7LoadCampGameCall, oIGameCall, 299520642)
public:
	static constexpr unsigned c_uCampAttributeId = 295370889;

	bool Serialize(oISerializer& s) override;
	// "<Not set>" while the camp is unresolved.
	void BuildShortName(oCTString<char>& out) const override;
	void Call() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;

	oCTGoPtrImpl<oCK7CampAreaGo> m_oCamp{*this, oSGoPtrContext::Default};
};
