/*
 * Keeps the players' progress, the game save that embeds it and the profile with its achievements,
 * and reads or writes each by version. Setters on the live progression reach the heroes, the HUD
 * and the achievements through its scene link; a stored progression has no scene, so the same
 * calls change only its fields. Achievement values are kept in a list whose positions are the
 * table's rows. After a load they must pass through RegisterAchievements, which gives counters
 * their goals again.
 */
#include "Tarn/FrontEnd/oK7PlayerProgression.h"

#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Reflection/oRegisterMember.h"
#include "Tarn/App/oK7FixedArray.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

#include <cstring>

namespace
{
	// Callbacks for single elements, handed to oK7SerializeFixedArray by the two array helpers
	// below.
	bool SerializeBool(oISerializer& s, bool& v) { return s.Serialize(v, ""); }
	bool SerializeUInt(oISerializer& s, unsigned& v) { return s.Serialize(v, ""); }

	// The enum travels as an int with the bounds 0 and count. The cast back is made only after a
	// successful load, so a failed one leaves value as it was.
	template <class E>
	bool SerializeEnum(oISerializer& s, E& value, char const* name, int count)
	{
		int stored = int(value);
		if (s.IsSaving())
			return _oSaveEnumValue(s, stored, name, 0, count);
		if (!_oLoadEnumValue(s, stored, name, 0, count))
			return false;
		value = E(stored);
		return true;
	}

	bool SerializeBools(oISerializer& s, bool* values, unsigned capacity)
	{
		// oK7SerializeFixedArray reports how many elements it read, but callers here learn only
		// whether it succeeded.
		unsigned read = 0;
		return oK7SerializeFixedArray(s, values, capacity, read, SerializeBool);
	}

	bool SerializeUInts(oISerializer& s, unsigned* values, unsigned capacity)
	{
		unsigned read = 0;
		return oK7SerializeFixedArray(s, values, capacity, read, SerializeUInt);
	}

	// m_uGoal counts only for type 2; the other rows become plain flags.
	struct oSAchievementRow
	{
		char const* m_sName;
		unsigned m_uType;
		unsigned m_uGoal;
	};

	// The row order is fixed by two things. The values of oSK7Achievement index it, as BadgesGet =
	// 27 is the row ACH_BADGES_GET with goal 10000, and saved values are matched to rows by
	// position alone. A row inserted in the middle would give the later rows their neighbours'
	// stored progress.
	oSAchievementRow const c_aAchievements[oSK7Achievement::Count] = {{"ACH_FINISH_EASY", 0, 0}, {"ACH_FINISH_NORMAL", 0, 0},
		{"ACH_FINISH_HARD", 0, 0}, {"ACH_GET_DOLMAR", 0, 0}, {"ACH_FINISH_CHAPTER_1", 0, 0}, {"ACH_FINISH_CHAPTER_2", 0, 0},
		{"ACH_FINISH_CHAPTER_3", 0, 0}, {"ACH_FINISH_CHAPTER_4", 0, 0}, {"ACH_FINISH_CHAPTER_5", 0, 0}, {"ACH_FINISH_CHAPTER_6", 0, 0},
		{"ACH_RAIDERS_BEAT_1", 2, 500}, {"ACH_RAIDERS_BEAT_2", 2, 1500}, {"ACH_RAIDERS_STUN", 2, 250}, {"ACH_RAIDERS_ICE", 2, 100},
		{"ACH_RAIDERS_BURN", 2, 100}, {"ACH_RAIDERS_POWERPOTION_1", 2, 500}, {"ACH_RAIDERS_THROW_ONCE", 0, 0},
		{"ACH_RAIDERS_UPPERCUT", 0, 0}, {"ACH_RAIDERS_THROW", 2, 100}, {"ACH_RAIDERS_STUN_FALL", 2, 100}, {"ACH_RAIDERS_PASS", 0, 0},
		{"ACH_COMBOS_1", 0, 0}, {"ACH_COMBOS_2", 0, 0}, {"ACH_COMBOS_3", 0, 0}, {"ACH_KILL_BARREL", 2, 10}, {"ACH_TARGET", 0, 0},
		{"ACH_BADGES_KEEP", 0, 0}, {"ACH_BADGES_GET", 2, 10000}, {"ACH_UPGRADES_ONE", 0, 0}, {"ACH_UPGRADES_ALL", 0, 0},
		{"ACH_CAMPS_GOLD", 0, 0}};
}

// --- progression ------------------------------------------------------------------------------

void oCK7PlayerProgression::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("K7 Player Profile"));
	// The minor number must agree with the 10 that Serialize uses when saving, and must rise when
	// a field is added there.
	meta.SetVersion(oCVersion(1, 10));
}
oREGISTER_CLASS(oCK7PlayerProgression)

void oCK7PlayerProgression::Reset()
{
	m_bBrannicPlayer1 = true;
	m_eDifficulty = oSK7GameDifficulty::Medium;
	// Starts at the top so that the first easier choice made through SetGameDifficulty can lower
	// it. The Medium set just above does not count as played yet.
	m_eLowestDifficulty = oSK7GameDifficulty::Hard;
	std::memset(m_auCollectibles, 0, sizeof(m_auCollectibles));
	std::memset(m_abFightingUpgrades, 0, sizeof(m_abFightingUpgrades));
	std::memset(m_abTechnicPurchasable, 0, sizeof(m_abTechnicPurchasable));
	std::memset(m_abTechnicOwned, 0, sizeof(m_abTechnicOwned));
	std::memset(m_abUpgradePurchasable, 0, sizeof(m_abUpgradePurchasable));
	std::memset(m_abUpgradeOwned, 0, sizeof(m_abUpgradeOwned));
	std::memset(m_abChapterUnlocked, 0, sizeof(m_abChapterUnlocked));
	m_abChapterUnlocked[0] = true;
	std::memset(m_auSecondaryQuests, 0, sizeof(m_auSecondaryQuests));
	m_uBadges = 0;
	m_eGorvaldCostume = oSK7PlayerCostume::Default;
	m_eBrannicCostume = oSK7PlayerCostume::Default;
	m_bDolmarAvailable = false;
	m_bFullProgressionMode = false;
}

void oCK7PlayerProgression::SetGameDifficulty(oSK7GameDifficulty::EType difficulty)
{
	m_eDifficulty = difficulty;
	// Through this call the lowest value only goes down: Easy followed by Hard leaves it at Easy.
	if (difficulty < m_eLowestDifficulty)
		m_eLowestDifficulty = difficulty;
}

bool oCK7PlayerProgression::SetCostume(bool gorvald, oSK7PlayerCostume::EType costume)
{
	// The reference picks the hero's field once, for both the comparison and the store. An
	// unchanged costume returns before the hero and the HUD are touched.
	oSK7PlayerCostume::EType& stored = gorvald ? m_eGorvaldCostume : m_eBrannicCostume;
	if (stored == costume)
		return false;
	stored = costume;
	// Without a scene the costume is only stored. With one, the hero may have no controller and
	// the HUD may not be built yet, so each is tested on its own.
	if (m_pScene)
	{
		oSK7HeroSlot& hero = gorvald ? m_pScene->GrabGorvald() : m_pScene->GrabBrannic();
		if (hero.m_pController)
			hero.m_pController->UpdateCostume(costume);
		if (m_pScene->IsHudBuilt())
			m_pScene->GrabHud().UpdateCharactersSkins();
	}
	return true;
}

void oCK7PlayerProgression::SetTechnicItemOwned(unsigned item, bool owned)
{
	if (item < oSK7TechnicItems::Count)
		m_abTechnicOwned[item] = owned;
	_CheckAchievementShop();
}

void oCK7PlayerProgression::SetUpgradeItemOwned(unsigned item, bool owned)
{
	if (item < oSK7UpgradeItems::Count)
		m_abUpgradeOwned[item] = owned;
	_CheckAchievementShop();
}

void oCK7PlayerProgression::SetSecondaryQuestFinished(unsigned chapter, unsigned count)
{
	if (chapter < c_uChapterCount)
		m_auSecondaryQuests[chapter] = count;
}

bool oCK7PlayerProgression::IsChapterDone(unsigned chapter) const
{
	// The range test comes first, as it guards the array access after it.
	if (chapter >= c_uChapterCount || !m_abChapterUnlocked[chapter])
		return false;
	// With chapters 0 to 2 open, 0 and 1 are done and 2 is not. The last chapter has none after
	// it, so it never counts as done.
	for (unsigned later = chapter + 1; later < c_uChapterCount; ++later)
		if (m_abChapterUnlocked[later])
			return true;
	return false;
}

// Ending in chapter 2 opens 0, 1, 2 and the last one, after which IsChapterDone holds for 0 to 2.
// Locked chapters between 2 and the last stay locked. A chapter out of range fails the loop's
// first test.
void oCK7PlayerProgression::OpenChaptersAtTheEnd(unsigned chapter)
{
	// Outside any chapter (6) only the last one opens.
	for (unsigned i = 0; chapter < c_uChapterCount && i <= chapter; ++i)
		m_abChapterUnlocked[i] = true;
	m_abChapterUnlocked[c_uChapterCount - 1] = true;
}

bool oCK7PlayerProgression::_CheckHasAllShopItems() const
{
	// Items the game does not use are passed over in both lists; otherwise one that is never owned
	// would block the result for good.
	for (unsigned item = 0; item < oSK7TechnicItems::Count; ++item)
		if (item != 11 && oSK7TechnicItems::IsUsedInGame(item) && !m_abTechnicOwned[item])
			return false;
	for (unsigned item = 0; item < oSK7UpgradeItems::Count; ++item)
		if (oSK7UpgradeItems::IsUsedInGame(item) && !m_abUpgradeOwned[item])
			return false;
	return true;
}

void oCK7PlayerProgression::_CheckAchievementShop()
{
	// The profile is reached through the scene, so a progression stored in a slot completes no
	// achievement.
	oCK7PlayerProfile* profile = m_pScene ? m_pScene->GetPlayerProfile() : nullptr;
	if (!profile)
		return;
	profile->GrabAchievementProgression().CompleteBoolAchievement(oSK7Achievement::UpgradesOne);
	if (_CheckHasAllShopItems())
		profile->GrabAchievementProgression().CompleteBoolAchievement(oSK7Achievement::UpgradesAll);
}

bool oCK7PlayerProgression::operator==(oCK7PlayerProgression const& o) const
{
	// The arrays hold plain bool or unsigned elements without padding, so comparing their bytes
	// compares their values. A new stored field has to be added here as well as in Reset and
	// Serialize, or two differing records would compare equal.
	return m_bBrannicPlayer1 == o.m_bBrannicPlayer1 && m_eDifficulty == o.m_eDifficulty && m_eLowestDifficulty == o.m_eLowestDifficulty &&
		   std::memcmp(m_auCollectibles, o.m_auCollectibles, sizeof(m_auCollectibles)) == 0 &&
		   std::memcmp(m_abFightingUpgrades, o.m_abFightingUpgrades, sizeof(m_abFightingUpgrades)) == 0 &&
		   std::memcmp(m_abTechnicPurchasable, o.m_abTechnicPurchasable, sizeof(m_abTechnicPurchasable)) == 0 &&
		   std::memcmp(m_abTechnicOwned, o.m_abTechnicOwned, sizeof(m_abTechnicOwned)) == 0 &&
		   std::memcmp(m_abUpgradePurchasable, o.m_abUpgradePurchasable, sizeof(m_abUpgradePurchasable)) == 0 &&
		   std::memcmp(m_abUpgradeOwned, o.m_abUpgradeOwned, sizeof(m_abUpgradeOwned)) == 0 &&
		   std::memcmp(m_abChapterUnlocked, o.m_abChapterUnlocked, sizeof(m_abChapterUnlocked)) == 0 &&
		   std::memcmp(m_auSecondaryQuests, o.m_auSecondaryQuests, sizeof(m_auSecondaryQuests)) == 0 && m_uBadges == o.m_uBadges &&
		   m_eGorvaldCostume == o.m_eGorvaldCostume && m_eBrannicCostume == o.m_eBrannicCostume &&
		   m_bDolmarAvailable == o.m_bDolmarAvailable && m_bFullProgressionMode == o.m_bFullProgressionMode;
}

// The order of the reads is the file format. Each minor number added fields behind its test, and
// saving takes 10, so everything current is written. A 1.5 file gives the fields up to the
// unlocked chapters; the lowest difficulty, collectibles, quests, costumes and full progression
// mode then keep the values they had before the load, which is why the record should be fresh
// beforehand.
bool oCK7PlayerProgression::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? 10u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!SerializeBools(s, m_abFightingUpgrades, oSK7FightingUpgrades::Count))
		return false;
	if (minor >= 1 && !s.Serialize(m_uBadges, "m_uBadges"))
		return false;
	if (minor >= 2 && !s.Serialize(m_bDolmarAvailable, "m_bDolmarAvailable"))
		return false;
	if (minor >= 3 && !(SerializeBools(s, m_abTechnicPurchasable, oSK7TechnicItems::Count) &&
						  SerializeBools(s, m_abTechnicOwned, oSK7TechnicItems::Count) &&
						  SerializeBools(s, m_abUpgradePurchasable, oSK7UpgradeItems::Count) &&
						  SerializeBools(s, m_abUpgradeOwned, oSK7UpgradeItems::Count)))
		return false;
	if (minor >= 4 && !s.Serialize(m_bBrannicPlayer1, "m_bBrannicPlayer1"))
		return false;
	// Versions 1.4 to 1.6 stored one more flag here, no longer used.
	if (!saving && minor >= 4 && minor <= 6)
	{
		// The flag is read and dropped only to move past it, so that the difficulty after it is
		// read from its own place.
		bool dropped = false;
		if (!s.Serialize(dropped, ""))
			return false;
	}
	if (minor >= 4 && !SerializeEnum(s, m_eDifficulty, "m_eDifficulty", oSK7GameDifficulty::Count))
		return false;
	if (minor >= 5 && !SerializeBools(s, m_abChapterUnlocked, c_uChapterCount))
		return false;
	if (minor >= 6 && !SerializeEnum(s, m_eLowestDifficulty, "m_eLowestDifficulty", oSK7GameDifficulty::Count))
		return false;
	if (minor >= 7)
	{
		unsigned read = 0;
		// The collectibles are an array of arrays: the outer call walks the chapters, and this
		// callback handles one chapter's row of kinds as a fixed array of its own.
		auto chapter = [](oISerializer& s, unsigned(&kinds)[c_uKindCount]) { return SerializeUInts(s, kinds, c_uKindCount); };
		if (!oK7SerializeFixedArray(s, m_auCollectibles, c_uChapterCount, read, chapter))
			return false;
	}
	if (minor >= 8 && !SerializeUInts(s, m_auSecondaryQuests, c_uChapterCount))
		return false;
	if (minor >= 9 && !(SerializeEnum(s, m_eGorvaldCostume, "m_eGorvaldCostume", oSK7PlayerCostume::Count) &&
						  SerializeEnum(s, m_eBrannicCostume, "m_eBrannicCostume", oSK7PlayerCostume::Count)))
		return false;
	return minor < 10 || s.Serialize(m_bFullProgressionMode, "m_bFullProgressionMode");
}

bool oCK7PlayerProgression::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	return oISerializable::OnLoadingChangedClassHierarchy(info) || info.HandleClassNameChange("oCK7PlayerProfile", "oCK7PlayerProgression");
}

// --- game save --------------------------------------------------------------------------------

void oSK7SavedHero::Reset()
{
	m_bHeld = false;
	// The values come from a newly built record, so they follow that class's own defaults. The
	// copy goes field by field: a field added to either record needs its line here, or it would
	// outlive a reset.
	oCK7EntityCpntHeroControllerPersistentData const controller;
	m_oController.m_uPotionPortionCount = controller.m_uPotionPortionCount;
	m_oController.m_fComboGauge = controller.m_fComboGauge;
	m_oController.m_fPipkinGauge = controller.m_fPipkinGauge;
	m_oController.m_uPotionMaxCount = controller.m_uPotionMaxCount;
	m_oController.m_fComboGaugeMaxBonus = controller.m_fComboGaugeMaxBonus;
	m_oController.m_fComboGaugeAutoRegenBonus = controller.m_fComboGaugeAutoRegenBonus;
	oCEntityCpntHitPointPersistentData const hitPoints;
	m_oHitPoints.m_fMaxHitPoint = hitPoints.m_fMaxHitPoint;
	m_oHitPoints.m_fCurrentHitPoint = hitPoints.m_fCurrentHitPoint;
}

void oCK7GameSave::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("K7 Game Save"));
	meta.SetVersion(oCVersion(1, c_uMinor));
	oREGISTER_ATTRIBUTE(meta, oCK7GameSave, m_oPlayerProgression, 294588610);
}
oREGISTER_CLASS(oCK7GameSave)

void oCK7GameSave::Clear()
{
	oCGameSave::Clear();
	for (oSK7SavedHero& hero : m_aoHeroes)
		hero.Reset();
}

bool oCK7GameSave::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	// Done before anything is read, so that a 1.0 save, which returns early below, or a failed
	// read of the base does not leave heroes from the former content.
	if (!saving)
		for (oSK7SavedHero& hero : m_aoHeroes)
			hero.Reset();
	if (!oCGameSave::Serialize(s) || !s.Serialize(m_oPlayerProgression, "m_oPlayerProgression"))
		return false;
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor < 1)
		return true;
	// The heroes have no index in the file; their order in the array, Brannic then Gorvald, is
	// what tells them apart.
	for (oSK7SavedHero& hero : m_aoHeroes)
	{
		if (!s.Serialize(hero.m_bHeld, "m_bHeld"))
			return false;
		// A hero who is not held takes only his flag in the file. If the second hero's records
		// fail, the first, already read whole, stays held although the load returns false.
		if (hero.m_bHeld && (!s.Serialize(hero.m_oController, "m_oController") || !s.Serialize(hero.m_oHitPoints, "m_oHitPoints")))
		{
			// Half a hero is none: the level's own values are safer.
			hero.Reset();
			return false;
		}
	}
	return true;
}

// --- achievements -----------------------------------------------------------------------------

oCTStr<char> oSK7Achievement::GetName(unsigned index) { return index < Count ? oCTStr<char>(c_aAchievements[index].m_sName) : oCTStr<char>(); }
unsigned oSK7Achievement::GetAchievementType(unsigned index) { return index < Count ? c_aAchievements[index].m_uType : 0; }
unsigned oSK7Achievement::GetAchievementLimits(unsigned index) { return index < Count ? c_aAchievements[index].m_uGoal : 0; }

void oCK7AchievementProgression::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("K7 Achievement Progression")); }
oREGISTER_CLASS(oCK7AchievementProgression)

void oCK7AchievementProgression::InitAchievement()
{
	// The values are appended, so the list must be empty here: a second call without
	// FreeAchievements would add 31 more and the table's rows would no longer match the positions.
	for (unsigned index = 0; index < oSK7Achievement::Count; ++index)
	{
		oCAchievement const achievement(oSK7Achievement::GetName(index));
		oIAchievedValue* value = nullptr;
		if (c_aAchievements[index].m_uType == 2)
			value = oNew<oCAchievedUInt>(achievement, c_aAchievements[index].m_uGoal);
		else
			value = oNew<oCAchievedBool>(achievement);
		// In the constructor the flag is still false, so the first values wait for
		// RegisterAchievements.
		if (m_bRegistered)
			value->GrabAchievement().Register();
		m_apValues.AddCopy(value);
	}
}

void oCK7AchievementProgression::FreeAchievements()
{
	for (oIAchievedValue* value : m_apValues)
	{
		// Unregistered before the delete, so that no registration outlives its value.
		if (m_bRegistered)
			value->GrabAchievement().Unregister();
		oDelete(value);
	}
	m_apValues.Clear();
}

void oCK7AchievementProgression::ResetAllAchievements()
{
	for (oIAchievedValue* value : m_apValues)
		value->Clear();
}

void oCK7AchievementProgression::RegisterAchievements()
{
	// The loop follows the values held, not the table. Values beyond the table's last row are
	// registered too, under the name they already carry.
	for (unsigned index = 0; index < m_apValues.GetLength(); ++index)
	{
		// A loaded counter knows its count only: it is made again with its
		// goal, and its count set once it is registered.
		oCAchievedUInt* loaded = index < oSK7Achievement::Count && c_aAchievements[index].m_uType == 2 ? oK7KindCast<oCAchievedUInt>(m_apValues[index]) : nullptr;
		// The count must be taken before the old counter is deleted below. A loaded
		// ACH_KILL_BARREL at 4 is made again with goal 10, registered, then set to 4.
		unsigned const count = loaded ? loaded->GetCurrent() : 0;
		if (loaded)
		{
			oDelete(loaded);
			// The new counter takes the same slot, which keeps positions and rows matched.
			m_apValues[index] = loaded = oNew<oCAchievedUInt>(oCAchievement(oSK7Achievement::GetName(index)), c_aAchievements[index].m_uGoal);
		}
		// Bound only after the replacement above; taken earlier, it would refer to the deleted
		// counter.
		oIAchievedValue& value = *m_apValues[index];
		if (index < oSK7Achievement::Count)
			value.GrabAchievement().SetName(oSK7Achievement::GetName(index));
		value.GrabAchievement().Register();
		if (loaded && count > 0)
			loaded->SetCurrent(count);
	}
	m_bRegistered = true;
}

void oCK7AchievementProgression::UnregisterAchievements()
{
	// The values themselves stay with their state. With the flag cleared, a later FreeAchievements
	// does not unregister them a second time.
	m_bRegistered = false;
	for (oIAchievedValue* value : m_apValues)
		value->GrabAchievement().Unregister();
}

void oCK7AchievementProgression::CompleteBoolAchievement(unsigned index)
{
	// The length is tested before the element is read, and the cast gives null for a counter, so a
	// wrong index does nothing. The counter methods below work the same way with the kinds
	// exchanged.
	if (oCAchievedBool* value = index < m_apValues.GetLength() ? oK7KindCast<oCAchievedBool>(m_apValues[index]) : nullptr)
		value->SetCurrent(true);
}

void oCK7AchievementProgression::IncrementUIntAchievedValue(unsigned index, unsigned amount)
{
	if (oCAchievedUInt* value = index < m_apValues.GetLength() ? oK7KindCast<oCAchievedUInt>(m_apValues[index]) : nullptr)
		value->Increment(amount);
}

void oCK7AchievementProgression::SetUIntAchievedValue(unsigned index, unsigned amount)
{
	if (oCAchievedUInt* value = index < m_apValues.GetLength() ? oK7KindCast<oCAchievedUInt>(m_apValues[index]) : nullptr)
		value->SetCurrent(amount);
}

bool oCK7AchievementProgression::IsBoolAchieved(unsigned index) const
{
	// Answers for flags only: a counter gives false here even when its goal is reached.
	oCAchievedBool const* value = index < m_apValues.GetLength() ? oK7KindCast<oCAchievedBool>(m_apValues[index]) : nullptr;
	return value && value->IsAchieved();
}

unsigned oCK7AchievementProgression::GetUIntAchievedValue(unsigned index) const
{
	// A flag gives 0, the same as a counter that has not started.
	oCAchievedUInt const* value = index < m_apValues.GetLength() ? oK7KindCast<oCAchievedUInt>(m_apValues[index]) : nullptr;
	return value ? value->GetCurrent() : 0;
}

bool oCK7AchievementProgression::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// The list owns its values, so those present, at least the constructor's, are deleted before a
	// read fills it again. Counters read here have no goal until RegisterAchievements makes them
	// anew.
	if (!s.IsSaving())
		FreeAchievements();
	return oSerializeOwnedPtrVector(s, m_apValues, "m_apValues");
}

// --- profile ----------------------------------------------------------------------------------

void oCK7PlayerProfile::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("K7 Player Profile"));
	// Has to agree with the 1 that Serialize below takes as the minor number when saving.
	meta.SetVersion(oCVersion(1, 1));
}
oREGISTER_CLASS(oCK7PlayerProfile)

bool oCK7PlayerProfile::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s) || !s.Serialize(m_uReserved, "m_uReserved"))
		return false;
	unsigned const minor = s.IsSaving() ? 1u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// A version 1.0 profile ends after the reserved value; loading it succeeds and leaves the
	// achievements as they were.
	return minor < 1 || s.Serialize(m_oAchievements, "m_oAchievements");
}
