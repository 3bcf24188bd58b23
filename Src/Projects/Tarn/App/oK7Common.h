#pragma once
// The game's shared vocabulary: its name and text kind, the enumeration
// holders with their labels (difficulty, shop items, chapters, costumes,
// fighting upgrades, collectibles, camp scoring, navigation flags), the
// scoring factors, the colours, the identifiers of the common localized
// texts and the three text tables, and the game's flags manager.
//
//     oSK7TechnicItems::GetLabel(3);            // "Technic_04 Gorvald Combo 5"
//     oSK7TechnicItems::IsUsedInGame(4);        // false: the shop ignores it
//     oSK7ScoringFactor::GetFactor(5);          // 4, a camp's gold medal
//
// Every GetLabel gives an empty text past its count. The registered holders
// are reflected enumerations: saved as their value, a value outside the
// count fails the load.

#include "Basis/oGameFlagsMgr.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Numbers/oColor.h"
#include "Reflection/oMetaEnum.h"
#include "Resource/oResourceRef.h"

// Labels of a holder: index below count, else empty.
oCTStr<char> _oK7Label(char const* const* labels, unsigned count, unsigned index);

#define oK7_ENUM_HOLDER(Name, CountValue, ...) \
	struct Name \
	{ \
		enum EType : int32_t \
		{ \
			__VA_ARGS__, \
			Count = CountValue \
		}; \
		static oCTStr<char> GetLabel(unsigned value); \
	};

oK7_ENUM_HOLDER(oSK7GameDifficulty, 3, Easy = 0, Medium = 1, Hard = 2)
oK7_ENUM_HOLDER(oSK7CategoryItems, 3, Technic = 0, Upgrade = 1, Object = 2)
oK7_ENUM_HOLDER(oSK7ObjectItems, 2, Heal1 = 0, HealAll = 1)
oK7_ENUM_HOLDER(oSK7PlayerCostume, 3, Default = 0, Trooper = 1, Viking = 2)
oK7_ENUM_HOLDER(oSK7LevelSettingsItems, 6, Chapter1 = 0, Chapter2, Chapter3, Chapter4, Chapter5, Chapter6)
oK7_ENUM_HOLDER(oSK7CollectibleProgression, 3, Coin = 0, Dice = 1, Bone = 2)
oK7_ENUM_HOLDER(oSK7DetourFlags, 6, NoRespawn = 0, HeroesAndPipkin, Enemies, AutoTeleportOff, BrannicOnly, Forbidden)

struct oSK7CampScoringCategoryType
{
	enum EType : int32_t
	{
		Time = 0,
		RaiderKill,
		Alert,
		HitPointLost,
		EnergyBoost,
		Count = 5
	};
	static oCTStr<char> GetLabel(unsigned value);
	// The common text of the category: 44 + value.
	static unsigned GetTextId(unsigned value) { return 44 + value; }
};

// Shop items the game sells; the others are ignored by the shop and the
// progression.
struct oSK7TechnicItems
{
	enum EType : int32_t
	{
		Count = 22
	};
	static constexpr unsigned c_uUsedMask = 0x165A4F;
	static oCTStr<char> GetLabel(unsigned value);
	static bool IsUsedInGame(unsigned value) { return value < Count && ((c_uUsedMask >> value) & 1u) != 0; }
};

struct oSK7UpgradeItems
{
	enum EType : int32_t
	{
		Count = 20
	};
	static constexpr unsigned c_uUsedMask = 0x45CE7;
	static oCTStr<char> GetLabel(unsigned value);
	static bool IsUsedInGame(unsigned value) { return value < Count && ((c_uUsedMask >> value) & 1u) != 0; }
};

// 2-5: the stone's four kinds; 6-9 hero 1's special combos, 10-13 hero 2's;
// 14 the special-combo gauge. 0 and 1 are not used.
struct oSK7FightingUpgrades
{
	enum EType : int32_t
	{
		RockDolmar = 2,
		FireDolmar = 5,
		FirstSpecialCombo = 6,
		LastSpecialCombo = 13,
		SpecialComboGauge = 14,
		Count = 15
	};
	static oCTStr<char> GetLabel(unsigned value);
	// The named event that unlocks it; empty past the count.
	static oCTStr<char> GetUnlockEvent(unsigned value);
	static bool IsUsedInGame(unsigned value) { return value > 1 && value < Count; }
	// The upgrade whose unlock event this is, or -1.
	static int FindByUnlockEvent(oCTStr<char> const& name);
};

// The weights of the completion score: 0-2 the collectible kinds, 3 a main
// quest, 4 a secondary quest, 5-7 a camp's gold, silver and bronze medal,
// 8 a shop item.
struct oSK7ScoringFactor
{
	static constexpr unsigned c_uCount = 9;
	static constexpr unsigned c_uMainQuest = 3;
	static constexpr unsigned c_uSecondaryQuest = 4;
	static constexpr unsigned c_uGold = 5;
	static constexpr unsigned c_uSilver = 6;
	static constexpr unsigned c_uBronze = 7;
	static constexpr unsigned c_uShopItem = 8;
	// 0 past the table.
	static int GetFactor(unsigned index);
};

// The "music_sequence" value of the global music.
struct oSK7MainMenuMusicSequence
{
	enum EType : int32_t
	{
		Menu = 1,
		Loading = 2,
	};
};

#undef oK7_ENUM_HOLDER

oDECLARE_ENUM(oSK7GameDifficulty::EType, 296664813)
oDECLARE_ENUM(oSK7CategoryItems::EType, 292666050)
oDECLARE_ENUM(oSK7ObjectItems::EType, 294590873)
oDECLARE_ENUM(oSK7PlayerCostume::EType, 305473404)
oDECLARE_ENUM(oSK7CampScoringCategoryType::EType, 299406042)
oDECLARE_ENUM(oSK7LevelSettingsItems::EType, 296582084)
oDECLARE_ENUM(oSK7TechnicItems::EType, 296295906)
oDECLARE_ENUM(oSK7UpgradeItems::EType, 292666771)

namespace oK7Colors
{
	extern oCColor const White;
	extern oCColor const Grey;
	extern oCColor const Black;
	extern oCColor const BlackT60;
	extern oCColor const Red;
}

// "_Cheat_Saves".
extern oCTStr<char> const c_sK7Cheat_SaveDir;
// "DOLMAR_AVAILABLE", "DOLMAR_NOT_AVAILABLE".
extern oCTStr<char> const g_sSceneEventListenedDolmarAvailable;
extern oCTStr<char> const g_sSceneEventListenedDolmarNotAvailable;

// Rewrites the three first chapter regions' prefixes followed by '_' into
// the prefix followed by '-', as text ids read from older data need.
oCTString<char> _oK7FixTextId(oCTStr<char> const& textId);
// The decimal digits with a blank between groups of three from the right.
oCTString<char> oK7AddSpacingToNumber(unsigned value);
bool oK7GetCheatsActive();

// "Tarn": the game's name and short name.
extern oCTStr<char> const c_sK7GameName;
// "GAM": the localization kind of the game's texts.
extern oCTStr<char> const c_sK7DefaultGameKind;

// The common localized texts, by value.
struct oSK7LocalTextCommon
{
	static constexpr unsigned c_uCount = 90;
	// The text id of a value; empty past the table.
	static oCTStr<char> GetId(unsigned value);
};

// "Texts": "Common~GAM.csv", "Names~GAM.csv", "Langs~GAM.csv".
extern oCResourceRef const c_rrK7CommonLocalText;
extern oCResourceRef const c_rrK7NamesText;
extern oCResourceRef const c_rrK7LanguagesLocalText;

// The game's flags manager: the base's behaviour under the game's name.
class oCK7GameFlagsMgr : public oCGameFlagsMgr
{
};
extern oCK7GameFlagsMgr g_oK7GameFlagsMgr;
