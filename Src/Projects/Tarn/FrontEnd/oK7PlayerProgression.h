#pragma once
// How far the players are: oCK7PlayerProgression (difficulty, costumes,
// shop items, fighting upgrades, chapters, collectibles, secondary quests,
// badges, the stone and the 100 % mode); oCK7GameSave, a progression
// slot's payload, the engine's game save followed by one progression; and
// oCK7PlayerProfile with its oCK7AchievementProgression, one achieved value
// per row of the achievement table. The game save also holds each hero's
// record (potion, gauges, hit points) as it was at the last level change or
// save, which the scene gives the heroes of the next level and of a
// continued game.
//
//     oCK7PlayerProgression live;           // the scene's, linked to it
//     live.SetScene(&scene);
//     live.SetGameDifficulty(oSK7GameDifficulty::Easy); // lowest follows
//     slot.m_oPlayerProgression = live;     // copied whole, scene included
//
// The scene owns the live record; each slot's game save holds a stored one
// that knows no scene. A load that fails leaves the fields read so far:
// callers load into a copy or reset first. Main thread only.

#include "Basis/oAchievedValue.h"
#include "Engine/Saves/oGameSave.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "Tarn/Heroes/Controller/oK7HeroControllerData.h"
#include "Tarn/App/oK7Common.h"

class oCK7GameScene;

class oCK7PlayerProgression : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7PlayerProgression, oISerializable, 294503419)
public:
	static constexpr unsigned c_uChapterCount = oSK7LevelSettingsItems::Count;
	static constexpr unsigned c_uKindCount = oSK7CollectibleProgression::Count;

	oCK7PlayerProgression() { Reset(); }

	// Fresh values: Medium, lowest Hard, chapter 0 open, nothing owned. The
	// scene link stays.
	void Reset();
	void SetScene(oCK7GameScene* scene) { m_pScene = scene; }
	oCK7GameScene* GetScene() const { return m_pScene; }
	// Also lowers the lowest difficulty played to it.
	void SetGameDifficulty(oSK7GameDifficulty::EType difficulty);
	// false when the hero (true: hero 2) already wears it; else stored and
	// shown on the registered hero and the HUD.
	bool SetCostume(bool gorvald, oSK7PlayerCostume::EType costume);
	oSK7PlayerCostume::EType GetCostume(bool gorvald) const { return gorvald ? m_eGorvaldCostume : m_eBrannicCostume; }
	// The flag, then the shop achievements.
	void SetTechnicItemOwned(unsigned item, bool owned);
	void SetUpgradeItemOwned(unsigned item, bool owned);
	// Chapters above 5 are ignored.
	void SetSecondaryQuestFinished(unsigned chapter, unsigned count);
	// A chapter is done once the players went past it: it is open and a
	// later one is open too. The game's end opens the last chapter, which
	// the world map never offers, so every chapter played is then done.
	bool IsChapterDone(unsigned chapter) const;
	// The end of the game reached in the given chapter: it and every chapter
	// before it open, and the last one (outside any chapter, only the last).
	void OpenChaptersAtTheEnd(unsigned chapter);
	// Every used item owned, technic item 11 aside.
	bool _CheckHasAllShopItems() const;
	void _CheckAchievementShop();

	// Every stored field equal (the scene link aside).
	bool operator==(oCK7PlayerProgression const& o) const;
	bool operator!=(oCK7PlayerProgression const& o) const { return !(*this == o); }

	// Version 1.10; older files keep the fields they lack.
	bool Serialize(oISerializer& s) override;
	// Data stored as "oCK7PlayerProfile" is this class.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;

	bool m_bBrannicPlayer1 = true;
	oSK7GameDifficulty::EType m_eDifficulty = oSK7GameDifficulty::Medium;
	oSK7GameDifficulty::EType m_eLowestDifficulty = oSK7GameDifficulty::Hard;
	unsigned m_auCollectibles[c_uChapterCount][c_uKindCount] = {};
	bool m_abFightingUpgrades[oSK7FightingUpgrades::Count] = {};
	bool m_abTechnicPurchasable[oSK7TechnicItems::Count] = {};
	bool m_abTechnicOwned[oSK7TechnicItems::Count] = {};
	bool m_abUpgradePurchasable[oSK7UpgradeItems::Count] = {};
	bool m_abUpgradeOwned[oSK7UpgradeItems::Count] = {};
	bool m_abChapterUnlocked[c_uChapterCount] = {};
	unsigned m_auSecondaryQuests[c_uChapterCount] = {};
	unsigned m_uBadges = 0;
	oSK7PlayerCostume::EType m_eGorvaldCostume = oSK7PlayerCostume::Default;
	oSK7PlayerCostume::EType m_eBrannicCostume = oSK7PlayerCostume::Default;
	bool m_bDolmarAvailable = false;
	bool m_bFullProgressionMode = false;

private:
	oCK7GameScene* m_pScene = nullptr; // never stored
};

// One hero as the game save holds him: his controller's record and his hit
// points. Not held: the save has nothing of him (a new game, a save of
// version 1.0), and the level's hero keeps his own values.
struct oSK7SavedHero
{
	bool m_bHeld = false;
	oCK7EntityCpntHeroControllerPersistentData m_oController;
	oCEntityCpntHitPointPersistentData m_oHitPoints;

	// Not held, the records at their defaults.
	void Reset();
};

class oCK7GameSave : public oCGameSave
{
	oREFLECTED_VIRTUAL_CLASS(oCK7GameSave, oCGameSave, 294582398)
public:
	static constexpr unsigned c_uMinor = 1;
	static constexpr unsigned c_uHeroCount = 2; // Brannic, Gorvald

	oCK7GameSave() = default;
	// The base's, and the heroes are no longer held (the progression stays).
	void Clear() override;
	// The game save's fields, then the progression embedded; from minor 1
	// each hero: a held flag, and when held his two records embedded. A
	// 1.0 save holds no hero.
	bool Serialize(oISerializer& s) override;

	oCK7PlayerProgression m_oPlayerProgression;
	oSK7SavedHero m_aoHeroes[c_uHeroCount];
};

// The achievement table's rows.
struct oSK7Achievement
{
	enum EType : int32_t
	{
		FinishEasy = 0,
		FinishNormal = 1,
		FinishHard = 2,
		BadgesKeep = 26,
		BadgesGet = 27,
		UpgradesOne = 28,
		UpgradesAll = 29,
		CampsGold = 30,
		Count = 31
	};
	// Empty past the table.
	static oCTStr<char> GetName(unsigned index);
	// 0 a flag, 2 a counter with a goal.
	static unsigned GetAchievementType(unsigned index);
	// The counter's goal; 0 for a flag.
	static unsigned GetAchievementLimits(unsigned index);
};

class oCK7AchievementProgression : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7AchievementProgression, oISerializable, 300201827)
public:
	oCK7AchievementProgression() { InitAchievement(); }
	oCK7AchievementProgression(oCK7AchievementProgression const&) = delete;
	oCK7AchievementProgression& operator=(oCK7AchievementProgression const&) = delete;
	~oCK7AchievementProgression() override { FreeAchievements(); }

	// One value per row, in order.
	void InitAchievement();
	void FreeAchievements();
	void ResetAllAchievements();
	void RegisterAchievements();
	void UnregisterAchievements();
	// Indices past the values, or of another kind, are refused.
	void CompleteBoolAchievement(unsigned index);
	void IncrementUIntAchievedValue(unsigned index, unsigned amount);
	void SetUIntAchievedValue(unsigned index, unsigned value);
	// The value's state; false or 0 past the values.
	bool IsBoolAchieved(unsigned index) const;
	unsigned GetUIntAchievedValue(unsigned index) const;

	oCTVector<oIAchievedValue*> const& GetValues() const { return m_apValues; }
	// Between RegisterAchievements and UnregisterAchievements.
	bool IsRegistered() const { return m_bRegistered; }
	// The values (owned, each with its class); a read replaces them.
	bool Serialize(oISerializer& s) override;

private:
	oCTVector<oIAchievedValue*> m_apValues;
	bool m_bRegistered = false;
};

class oCK7PlayerProfile : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7PlayerProfile, oISerializable, 298225073)
public:
	oCK7PlayerProfile() = default;
	void Reset()
	{
		m_uReserved = 0;
		m_oAchievements.ResetAllAchievements();
	}
	oCK7AchievementProgression& GrabAchievementProgression() { return m_oAchievements; }
	oCK7AchievementProgression const& GetAchievementProgression() const { return m_oAchievements; }
	// The reserved value, then (from minor 1) the achievements.
	bool Serialize(oISerializer& s) override;

	unsigned m_uReserved = 0;

private:
	oCK7AchievementProgression m_oAchievements;
};
