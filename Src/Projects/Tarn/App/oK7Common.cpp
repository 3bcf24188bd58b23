/*
 * Answers lookups by index into constant tables of labels, text ids, unlock events and score
 * factors, giving an empty text or zero past the end. A label query hands its table to a template
 * that deduces the length, and _oK7Label makes the bounds check. Eight of the tables also feed the
 * enumeration registration, so an entry's position is at once its enumeration value and its offset
 * from the first registered id. _oK7FixTextId reads the chapter table too, so renaming one of its
 * first three regions changes which text ids are rewritten.
 */
#include "Tarn/App/oK7Common.h"

#include <string>

oCTStr<char> const c_sK7GameName = oCTStrLiteral<char>("Tarn");
oCTStr<char> const c_sK7DefaultGameKind = oCTStrLiteral<char>("GAM");

oCResourceRef const c_rrK7CommonLocalText(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Common~GAM.csv"));
oCResourceRef const c_rrK7NamesText(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Names~GAM.csv"));
oCResourceRef const c_rrK7LanguagesLocalText(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Langs~GAM.csv"));

oCK7GameFlagsMgr g_oK7GameFlagsMgr;

namespace
{
	// The position is the value passed to GetId, so an entry inserted in the middle shifts the
	// ones after it; oSK7CampScoringCategoryType::GetTextId, for one, counts on CampScoring_Time
	// standing at 44 with the other four categories behind it. The size is fixed: one string too
	// many does not compile, but one too few leaves a null pointer at the end that the check in
	// GetId lets through.
	char const* const c_aszCommonTextIds[oSK7LocalTextCommon::c_uCount] = {
		"PopUp_No",
		"PopUp_Ok",
		"PopUp_Yes",
		"PopUp_Cancel",
		"PopUp_AskQuitTitle",
		"PopUp_AskQuitDesc",
		"PopUp_AskNewGameTitle",
		"PopUp_AskNewGameDesc",
		"PopUp_AskConfirmationTitle",
		"PopUp_AskConfirmationDesc",
		"PopUp_AskExitCampTitle",
		"PopUp_AskExitCampDesc",
		"PopUp_AskTravelTitle",
		"PopUp_AskTravelDesc",
		"OptionText_NeedReboot_Title",
		"OptionText_NeedReboot_Desc",
		"Popup_QS_Replay_Title",
		"Popup_QS_Replay_Desc",
		"Option_SubtitleCinematic",
		"Option_Sfx",
		"Option_Music",
		"Option_Speech",
		"Option_Windowed",
		"Option_VSync",
		"Option_DisplayScreen",
		"Option_Resolution",
		"Option_GraphicQuality",
		"Option_Low",
		"Option_Medium",
		"Option_Hight",
		"Option_Default",
		"OptionText_Reset",
		"OptionText_Vibration",
		"OptionText_On",
		"OptionText_Off",
		"OptionText_Gamma",
		"OptionText_PressKey",
		"Option_Bloom",
		"Option_AmbientOcclusion",
		"Option_IndirectLighting",
		"Option_DepthofField",
		"Option_Language",
		"Option_Language_Voice",
		"Option_AudioOutput",
		"CampScoring_Time",
		"CampScoring_Raider",
		"CampScoring_Alert",
		"CampScoring_HitPointLost",
		"CampScoring_EnergyBoost",
		"MenuText_Player1",
		"MenuText_Player2",
		"MenuText_BackSolo",
		"HUD_100",
		"MenuText_Enable",
		"MenuText_Disable",
		"QS_Unlock",
		"PopUp_EndGame_Title",
		"PopUp_EndGame",
		// The control labels of the options menu.
		"OptionText_Forward",
		"OptionText_Backward",
		"OptionText_GoRight",
		"OptionText_GoLeft",
		"Tuto_Walk_Title",
		"OptionText_Carry",
		"Controls_Interact",
		"Controls_Attack",
		"OptionText_Dash",
		"GameMenuCategory_Dolmar",
		"Controls_Switch",
		"PopUp_No",
		"PopUp_No",
		"MenuText_SpecialShots",
		"Technic_BrannicPowerDashTitle",
		"Technic_BrannicUpperCutTitle",
		"Technic_GorvaldSwingTitle",
		"Technic_Brannic360Title",
		"Technic_BrannicGrabTitle",
		"Controls_Dolmar",
		"Technic_DolmarRockTitle",
		"Technic_DolmarFireTitle",
		"Technic_DolmarIceTitle",
		"Technic_DolmarMagneticTitle",
		"MenuText_Pipkin",
		"MenuText_PowerPotion",
		"SkinName_Classic",
		"SkinTitle_Classic",
		"SkinName_Trooper",
		"SkinTitle_Trooper",
		"SkinName_Viking",
		"SkinTitle_Viking",
	};
}

oCTStr<char> oSK7LocalTextCommon::GetId(unsigned value)
{
	return value < c_uCount ? oCTStr<char>(c_aszCommonTextIds[value]) : oCTStr<char>();
}

// --- labels -----------------------------------------------------------------------------------

oCTStr<char> _oK7Label(char const* const* labels, unsigned count, unsigned index)
{
	return index < count ? oCTStr<char>(labels[index]) : oCTStr<char>();
}

namespace
{
	// The tables below are indexed directly by value, so their order has to follow the
	// enumerators: c_aszCostumes[2] must stay the label of Viking.
	char const* const c_aszDifficulty[] = {"Easy", "Medium", "Hard"};
	char const* const c_aszCategory[] = {"Technic", "Upgrade", "Object"};
	char const* const c_aszObjects[] = {"Object_01 Heal 1", "Object_02 Heal All"};
	char const* const c_aszCostumes[] = {"Default", "Trooper", "Viking"};
	char const* const c_aszCampScoring[] = {"Time", "Raider_Kill", "Alert", "Hit_Point_Lost", "Energy_Boost"};
	// The chapter regions; the first three are the prefixes older text ids
	// wrote with an underscore.
	char const* const c_aszChapters[] = {"Greymoor", "Saltmarsh", "Frostvale", "Emberpeak", "Stonecrown", "Emberpeak Heights"};
	char const* const c_aszCollectibles[] = {"Coin", "Dice", "Bone"};
	char const* const c_aszDetourFlags[] = {"No respawn", "Heroes and Pipkin", "Enemies", "Auto-Teleport AI (and P2) OFF", "Hero Brannic Only",
		"Forbidden for everybody"};
	// The number inside a label is one more than its index, while the bits of c_uUsedMask go by
	// index: bit 4 of 0x165A4F is clear, which takes out "Technic_05 Brannic Dash", not
	// Technic_04.
	char const* const c_aszTechnic[] = {"Technic_01 Brannic Combo 4", "Technic_02 Brannic Combo 5", "Technic_03 Gorvald Combo 4",
		"Technic_04 Gorvald Combo 5", "Technic_05 Brannic Dash", "Technic_06 Gorvald Dash", "Technic_07 Brannic Uppercut 1",
		"Technic_08 Brannic Uppercut 2", "Technic_09 Brannic 360 1", "Technic_10 Brannic 360 2", "Technic_11 Brannic Grab 1",
		"Technic_12 Brannic Grab 2", "Technic_13 Brannic PowerDash 1", "Technic_14 Brannic PowerDash 2", "Technic_15 Gorvald Swing 1",
		"Technic_16 Gorvald Swing 2", "Technic_17 Gorvald 360 1", "Technic_18 Gorvald 360 2", "Technic_19 Gorvald_Grab 1",
		"Technic_20 Gorvald_Grab 2", "Technic_21 Gorvald PowerDash 1", "Technic_22 Gorvald PowerDash 2"};
	char const* const c_aszUpgrade[] = {"Upgrade_01 Health 1", "Upgrade_02 Health 2", "Upgrade_03 Health 3", "Upgrade_04 Health 4",
		"Upgrade_05 Health 5", "Upgrade_06 PowerPotion 1", "Upgrade_07 PowerPotion 2", "Upgrade_08 PowerPotion 3", "Upgrade_09 PowerPotion 4",
		"Upgrade_10 PowerPotion 5", "Upgrade_11 Energy 1", "Upgrade_12 Energy 2", "Upgrade_13 Energy 3", "Upgrade_14 Energy 4",
		"Upgrade_15 Energy 5", "Upgrade_16 Pipkin 1", "Upgrade_17 Pipkin 2", "Upgrade_18 Pipkin 3", "Upgrade_19 Pipkin 4",
		"Upgrade_20 Pipkin 5"};
	char const* const c_aszFighting[] = {"Unused", "Unused", "Rock Dolmar", "Ice Dolmar", "Magnetic Dolmar", "Fire Dolmar",
		"Brannic Special Combo Power Charge", "Brannic Special Combo Carry Enemy", "Brannic Special Combo Uppercut",
		"Brannic Special Combo 360", "Gorvald Special Combo Power Charge", "Gorvald Special Combo Carry Enemy",
		"Gorvald Special Combo Swing", "Gorvald Special Combo 360", "Special Combo Gauge"};
	// Runs parallel to c_aszFighting: index 3 is "Ice Dolmar" there and UNLOCK_ICE_DOLMAR here.
	// FindByUnlockEvent walks it up to oSK7FightingUpgrades::Count with no other bound, so it
	// needs at least that many entries.
	char const* const c_aszFightingEvents[] = {"Unused", "Unused", "UNLOCK_ROCK_DOLMAR", "UNLOCK_ICE_DOLMAR", "UNLOCK_MAGNETIC_DOLMAR",
		"UNLOCK_FIRE_DOLMAR", "UNLOCK_BRANNIC_SPECIAL_COMBO_POWER_CHARGE", "UNLOCK_BRANNIC_SPECIAL_COMBO_CARRY_ENEMY",
		"UNLOCK_BRANNIC_SPECIAL_COMBO_UPPERCUT", "UNLOCK_BRANNIC_SPECIAL_COMBO360", "UNLOCK_GORVALD_SPECIAL_COMBO_POWER_CHARGE",
		"UNLOCK_GORVALD_SPECIAL_COMBO_CARRY_ENEMY", "UNLOCK_GORVALD_SPECIAL_COMBO_SWING", "UNLOCK_GORVALD_SPECIAL_COMBO360",
		"UNLOCK_SPECIAL_COMBO_GAUGE"};
	int const c_aiFactors[oSK7ScoringFactor::c_uCount] = {2, 2, 2, 2, 2, 4, 4, 4, 1};

	// Takes the array by reference so that N comes from the table itself; a plain pointer would
	// lose the length. With c_aszCostumes N is 3, so index 2 gives "Viking" and index 3 an empty
	// text.
	template <unsigned N>
	oCTStr<char> Label(char const* const (&labels)[N], unsigned index)
	{
		return _oK7Label(labels, N, index);
	}

	// Each value is registered as "i" with its label, under first id + value.
	template <unsigned N>
	void RegisterValues(oCEnumMetaClass& meta, char const* name, char const* label, unsigned firstId, char const* const (&labels)[N])
	{
		meta.SetName(oCTStr<char>(name));
		meta.SetLabel(oCTStr<char>(label));
		// Value and id both come from the position: with the first id 296664814, "Hard" is
		// registered as value 2 under id 296664816. Reordering a table therefore gives values
		// already saved another meaning.
		for (unsigned value = 0; value < N; ++value)
			meta.AddEnumValue(firstId + value, int(value), oCTStrLiteral<char>("i"), oCTStr<char>(labels[value]));
	}
}

oCTStr<char> oSK7GameDifficulty::GetLabel(unsigned value) { return Label(c_aszDifficulty, value); }
oCTStr<char> oSK7CategoryItems::GetLabel(unsigned value) { return Label(c_aszCategory, value); }
oCTStr<char> oSK7ObjectItems::GetLabel(unsigned value) { return Label(c_aszObjects, value); }
oCTStr<char> oSK7PlayerCostume::GetLabel(unsigned value) { return Label(c_aszCostumes, value); }
oCTStr<char> oSK7CampScoringCategoryType::GetLabel(unsigned value) { return Label(c_aszCampScoring, value); }
oCTStr<char> oSK7LevelSettingsItems::GetLabel(unsigned value) { return Label(c_aszChapters, value); }
oCTStr<char> oSK7CollectibleProgression::GetLabel(unsigned value) { return Label(c_aszCollectibles, value); }
oCTStr<char> oSK7DetourFlags::GetLabel(unsigned value) { return Label(c_aszDetourFlags, value); }
oCTStr<char> oSK7TechnicItems::GetLabel(unsigned value) { return Label(c_aszTechnic, value); }
oCTStr<char> oSK7UpgradeItems::GetLabel(unsigned value) { return Label(c_aszUpgrade, value); }
oCTStr<char> oSK7FightingUpgrades::GetLabel(unsigned value) { return Label(c_aszFighting, value); }
oCTStr<char> oSK7FightingUpgrades::GetUnlockEvent(unsigned value) { return Label(c_aszFightingEvents, value); }

// Compares the whole text with one entry after another; "UNLOCK_ICE_DOLMAR" gives 3. An unknown
// name gives -1, which a caller has to test before using the result as an upgrade.
int oSK7FightingUpgrades::FindByUnlockEvent(oCTStr<char> const& name)
{
	// Starts at 2 because entries 0 and 1 both hold "Unused", which would otherwise be found as an
	// event name.
	for (unsigned value = 2; value < Count; ++value)
		if (name == oCTStr<char>(c_aszFightingEvents[value]))
			return int(value);
	return -1;
}

int oSK7ScoringFactor::GetFactor(unsigned index) { return index < c_uCount ? c_aiFactors[index] : 0; }

// A registered holder: its constructor, under its name, label and first
// value id, and its registration.
#define oK7_REGISTER_HOLDER(Holder, label, firstId, labels) \
	void oEnumStaticConstructor(oCEnumMetaClass& meta, Holder::EType*) { RegisterValues(meta, #Holder, label, firstId, labels); } \
	oREGISTER_ENUM(Holder::EType)

// The first argument is also turned into the registered name, so renaming a holder struct renames
// its enumeration. Each first id is the one in the matching oDECLARE_ENUM plus one: 296664813
// there, 296664814 here. The unnamed EType pointer in the constructor is not read; it only selects
// the overload.
oK7_REGISTER_HOLDER(oSK7GameDifficulty, "Game Difficulty", 296664814u, c_aszDifficulty)
oK7_REGISTER_HOLDER(oSK7CategoryItems, "Category Items", 292666051u, c_aszCategory)
oK7_REGISTER_HOLDER(oSK7ObjectItems, "Object Items", 294590874u, c_aszObjects)
oK7_REGISTER_HOLDER(oSK7PlayerCostume, "Player Costume", 305473405u, c_aszCostumes)
oK7_REGISTER_HOLDER(oSK7CampScoringCategoryType, "Camp Scoring Type", 299406043u, c_aszCampScoring)
oK7_REGISTER_HOLDER(oSK7LevelSettingsItems, "Level", 296582085u, c_aszChapters)
oK7_REGISTER_HOLDER(oSK7TechnicItems, "Technic Items", 296295907u, c_aszTechnic)
oK7_REGISTER_HOLDER(oSK7UpgradeItems, "Upgrade Items", 292666772u, c_aszUpgrade)

#undef oK7_REGISTER_HOLDER

// --- values and text helpers ------------------------------------------------------------------

oCColor const oK7Colors::White(1.f, 1.f, 1.f, 1.f);
oCColor const oK7Colors::Grey(0.5f, 0.5f, 0.5f, 1.f);
// Not a pure black: the first three components are 0.17, while BlackT60 has them at zero.
oCColor const oK7Colors::Black(0.17f, 0.17f, 0.17f, 1.f);
oCColor const oK7Colors::BlackT60(0.f, 0.f, 0.f, 0.6f);
oCColor const oK7Colors::Red(0.97f, 0.17f, 0.17f, 1.f);

oCTStr<char> const c_sK7Cheat_SaveDir = oCTStrLiteral<char>("_Cheat_Saves");
oCTStr<char> const g_sSceneEventListenedDolmarAvailable = oCTStrLiteral<char>("DOLMAR_AVAILABLE");
oCTStr<char> const g_sSceneEventListenedDolmarNotAvailable = oCTStrLiteral<char>("DOLMAR_NOT_AVAILABLE");

oCTString<char> _oK7FixTextId(oCTStr<char> const& textId)
{
	std::string text(textId.GetPtr(), textId.GetLength());
	for (unsigned chapter = 0; chapter < 3; ++chapter)
	{
		std::string const from = std::string(c_aszChapters[chapter]) + "_";
		std::string const to = std::string(c_aszChapters[chapter]) + "-";
		// Matches are replaced wherever they stand, not only at the start, and only the underscore
		// right after the region changes: "Saltmarsh_Intro_01" becomes "Saltmarsh-Intro_01". The
		// search goes on behind each replacement, and a second call on the result changes nothing.
		for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
			text.replace(at, from.size(), to);
	}
	return oCTString<char>(oCTStr<char>(text.data(), uint32_t(text.size())));
}

oCTString<char> oK7AddSpacingToNumber(unsigned value)
{
	// At most ten digits and three blanks, written from the units up.
	char buffer[16];
	// Starts one past the end, and each write steps back first. No closing zero is written, so the
	// length has to travel with the pointer.
	char* at = buffer + sizeof(buffer);
	unsigned position = 0;
	// Tested at the end so that 0 still gives one digit.
	do
	{
		// The blank is written only when another digit follows the finished group: 999 stays "999"
		// and 1000 becomes "1 000". The largest 32-bit value gives "4 294 967 295", 13 of the 16
		// characters.
		if (position > 0 && position % 3 == 0)
			*--at = ' ';
		*--at = char('0' + value % 10);
		value /= 10;
		++position;
	} while (value != 0);
	return oCTString<char>(oCTStr<char>(at, uint32_t(buffer + sizeof(buffer) - at)));
}

bool oK7GetCheatsActive() { return false; }
