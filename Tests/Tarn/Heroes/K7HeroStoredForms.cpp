// The stored forms of the heroes' combat and controller records, typed
// here from their field tables with the legacy writer: the game hittable at
// every minor that changed its layout, the attack damage at the minors of
// its dropped fields, the hero's persistent data and combo multipliers;
// each through both object formats, and refused records that leave the
// object as it was.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "LegacyForms.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntDamage.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"
#include "Tarn/Heroes/Controller/oK7HeroControllerData.h"
#include "Tarn/Heroes/Controller/oK7HeroControllerSettings.h"

using namespace oLegacyForms;

namespace
{

	// Builds the file part by part in the order it is read back: the component settings shared
	// with the other fixtures, the one picker of the basic hittable class, then the table rows
	// that belong to the requested minor. The items carry few names, so their place decides which
	// field receives them; moving one of these calls shifts what follows it.
	oSLegacyFile oHittableFile(unsigned minor)
	{
		oSLegacyFile file;
		// A class entry gives the name, the id, the minor and the id of its base, and the list
		// runs from base to derived: 274195053 points to 266337261, which points to 207651625. The
		// argument sets the minor of the last class alone; the basic hittable part stays at minor
		// 0.
		file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, c_oValuePicker, {"oCEntityCpntHittableSettings", 266337261, 0, 207651625},
			{"oCK7EntityCpntHittableSettings", 274195053, minor, 266337261}};
		file.m_aoItems = oCpntSettingsItems("Hit");
		oAddPicker(file.m_aoItems, "m_oActivateOnHit", "Flinch", "Flinch");
		oAddRows(file, minor, c_aoHittableRows);
		return file;
	}
} // namespace

TEST(K7HeroStoredForms, HittableAtEveryLayout)
{
	// The minors stand on either side of the layout changes checked below. For example 4 and 7
	// enclose the changes of 5, 6 and 7, while 13 and 14 are neighbours because the apply-combo
	// value changes its form between them.
	for (unsigned minor : {4u, 7u, 11u, 13u, 14u, 18u})
	{
		SCOPED_TRACE("hittable 1." + std::to_string(minor));
		// The records are created one by one for this pass and released with oDelete at its end.
		// Fresh ones are needed for each minor: a field the next file does not hold would
		// otherwise still show the value read from the former one.
		auto& text = oTestNewRecord<oCK7EntityCpntHittableSettings>();
		auto& binary = oTestNewRecord<oCK7EntityCpntHittableSettings>();
		oExpectBothFormats(oHittableFile(minor), text, binary);
		oCK7EntityCpntHittableSettings const& s = binary;
		// An untouched record, used for what a field must hold when the file has no row for it. At
		// minor 4 the combo increment is compared with this default, and from minor 7 with the
		// stored 2.5.
		oCK7EntityCpntHittableSettings const d;
		auto since = [minor](unsigned first) { return minor >= first; };
		EXPECT_EQ(Name(s.m_oActivateOnHit), "Flinch");
		EXPECT_EQ(Name(s.m_oRockCpnt), "Rock");
		EXPECT_EQ(Name(s.m_oMagneticCpnt), "Magnet");
		EXPECT_EQ(Name(s.m_oInvulnerable), "Shield");
		ASSERT_EQ(s.m_aoHittableFilter.GetLength(), 8u);
		// The filter has eight entries at each minor tested, but the eighth gets a name from minor
		// 5 on. At minor 4 it must therefore exist with an empty name. The length is asserted
		// first because this line indexes entry 7.
		EXPECT_EQ(Name(s.m_aoHittableFilter[7]), since(5) ? "Kind7" : "");
		EXPECT_EQ(Name(s.m_oFireEffectState), since(6) ? "Burning" : "");
		EXPECT_EQ(s.m_fComboIncrementMultiplier, since(7) ? 2.5f : d.m_fComboIncrementMultiplier);
		EXPECT_EQ(s.m_bRestrictAcceptedHits, since(8));
		EXPECT_EQ(s.m_bAcceptUppercut, since(8));
		EXPECT_FALSE(s.m_bAcceptMagnetic);
		EXPECT_EQ(Name(s.m_oNoElementCpnt), since(8) ? "Other" : "");
		EXPECT_EQ(Name(s.m_oCollisionVolume), since(9) ? "Body" : "");
		EXPECT_EQ(s.m_bAcceptNonFire, since(10));
		EXPECT_EQ(s.m_bVibratePadsOnKill, since(12));
		EXPECT_EQ(Name(s.m_oBumpMultiplier), since(13) ? "Bump" : "");
		// Minors 7 to 13 carried the apply-combo default as a bool.
		EXPECT_EQ(s.m_oApplyComboMultiplier.GetDefaultValue().GetBool(), minor >= 7 && minor <= 13);
		// Together with the check before it this follows the change of form: at 13 the default is
		// true and the picker has no name, at 14 the picker is named Combo and its default is
		// false.
		EXPECT_EQ(Name(s.m_oApplyComboMultiplier), since(14) ? "Combo" : "");
		// The opposite sense to the flags above: true for 4 to 14, false at 18. An expectation of
		// false at the newest minor shows a stored value replacing a true one.
		EXPECT_EQ(s.m_bCanBurn, !since(15));
		EXPECT_EQ(Name(s.m_oIgnoreComputerHeroHits), since(18) ? "IgnoreCpu" : "");
		oDelete(&text);
		oDelete(&binary);
	}
}

// A filter of more than eight entries is refused and leaves the plain fields.
TEST(K7HeroStoredForms, HittableRefusesLongFilter)
{
	// Makes a file whose length and content agree on nine entries. Raising the length alone would
	// have the reader take the items after the filter as a ninth entry, and the load could then
	// fail for a reason other than the count.
	oSLegacyFile file = oHittableFile(18);
	for (oSItem& item : file.m_aoItems)
		if (item.m_sName == "Vector.Length")
			item.m_sValue = "9";
	auto it = std::find_if(file.m_aoItems.begin(), file.m_aoItems.end(), [](oSItem const& i) { return i.m_sName == "Vector[7]"; });
	// Must stop the test here if the entry is not found, since stepping four places from end()
	// below is undefined behaviour.
	ASSERT_NE(it, file.m_aoItems.end());
	std::vector<oSItem> extra;
	oAddValuePicker(extra, "Vector[8]", "Kind8", 7);
	// The step of four starts at the first item of Vector[7] and has to land behind that entry. It
	// depends on how many items the helper writes for one value picker, so the two must change
	// together.
	file.m_aoItems.insert(it + 4, extra.begin(), extra.end());
	for (bool binary : {false, true})
	{
		auto& s = oTestNewRecord<oCK7EntityCpntHittableSettings>();
		// Google Test allows one stderr capture at a time. The matching GetCapturedStderr below
		// both returns the text and ends the capture, so it has to run in each pass before the
		// next one starts.
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(s, binary ? file.Binary() : file.Text(), binary));
		EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
		// The file holds 2.5 here, as the layout test shows for minor 7 and later, so finding 1
		// means the value of the fresh record survived the refused load.
		EXPECT_FLOAT_EQ(s.m_fComboIncrementMultiplier, 1.f) << "read after the filter, never committed";
		oDelete(&s);
	}
}

namespace
{
	// A row gives the first and last minor that store it, both included, then its kind and value.
	// The order is that of the file, not of the minors: the element of minor 2 stands before the
	// stun of minor 1. For example, minor 0 has Amount, Old and 77 at its head; minor 1 has
	// Amount, Old and Stun; minor 2 has Amount, 3, Stun and Old. Sorting the table would break the
	// reading.
	std::vector<oSRow> const c_aoDamageRows = {
		{0, c_uLatest, 'V', "Amount"},
		{0, 1, 'V', "Old"},
		{0, 0, 'f', "77"},
		{2, c_uLatest, 'i', "3"},
		{1, c_uLatest, 'V', "Stun"},
		{2, 5, 'V', "Old"},
		{2, c_uLatest, 'V', "Extra1"},
		{2, c_uLatest, 'V', "Extra2"},
		{0, 1, 'V', "Old"},
		{0, 1, 'b', "1", 3},
		{3, c_uLatest, 'V', "Alert"},
		{4, c_uLatest, 'V', "Unparriable"},
		{4, c_uLatest, 'V', "Force"},
		{5, c_uLatest, 'T', "", 8},
		{7, c_uLatest, 'V', "FireTime"},
		{7, c_uLatest, 'V', "FireTick"},
		{7, c_uLatest, 'V', "FirePeriod"},
		{8, c_uLatest, 'b', "1"},
		{9, c_uLatest, 'b', "1"},
		{9, c_uLatest, 'f', "0.5"},
		{10, c_uLatest, 'V', "UseFixed"},
		{10, c_uLatest, 'f', "12"},
		{11, c_uLatest, 'b', "1"},
		{11, c_uLatest, 'b', "1"},
		{11, c_uLatest, 'b', "0"},
		{12, c_uLatest, 'b', "1"},
		{13, c_uLatest, 'b', "1"},
		{14, c_uLatest, 'b', "1"},
		{15, c_uLatest, 'V', "Absence"},
		{16, c_uLatest, 'V', "Energy"},
		{17, c_uLatest, 'b', "1"},
		{17, c_uLatest, 'V', "OwnDir"},
		{18, c_uLatest, 'b', "1"},
		{19, c_uLatest, 'V', "Reaction"},
	};

	// The basic damage's own part at its current minor (8): its seven
	// values, then the two pickers.
	oSLegacyFile oDamageFile(unsigned minor, char const* element = "3")
	{
		oSLegacyFile file;
		file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, c_oValuePicker, {"oCEntityCpntBasicDamageSettings", 266681790, 8, 207651625},
			{"oCK7EntityCpntDamageSettings", 274194110, minor, 266681790}};
		file.m_aoItems = oCpntSettingsItems("Damage");
		// These seven floats and two unnamed pickers are written whatever minor is asked for,
		// because that minor belongs to the derived class and the basic damage class is fixed at 8
		// in the list above.
		for (char const* f : {"1", "100", "0", "0", "0", "10", "5"})
			file.m_aoItems.push_back({'f', "", f});
		oAddPicker(file.m_aoItems, "", "", "");
		oAddPicker(file.m_aoItems, "", "", "");
		oAddRows(file, minor, c_aoDamageRows);
		// Puts the element in by kind, not by place: each int item of the file takes the text
		// given. This works as long as the element is the one int stored; a second 'i' row in the
		// table would be overwritten as well. Below minor 2 the table contributes no int, so the
		// argument changes none of its rows.
		for (oSItem& item : file.m_aoItems)
			if (item.m_cKind == 'i')
				item.m_sValue = element;
		return file;
	}
} // namespace

TEST(K7HeroStoredForms, DamageAtItsMinors)
{
	// Minors 0 to 5 pass through the rows that were dropped after 0, 1 and 5, where a reader that
	// forgot to skip one would give the next field a wrong value. Minor 19 is the newest in the
	// table.
	for (unsigned minor : {0u, 1u, 2u, 3u, 4u, 5u, 19u})
	{
		SCOPED_TRACE("damage 1." + std::to_string(minor));
		auto& text = oTestNewRecord<oCK7EntityCpntDamageSettings>();
		auto& binary = oTestNewRecord<oCK7EntityCpntDamageSettings>();
		oExpectBothFormats(oDamageFile(minor), text, binary);
		oCK7EntityCpntDamageSettings const& s = binary;
		auto since = [minor](unsigned first) { return minor >= first; };
		EXPECT_EQ(Name(s.m_oAmount), "Amount");
		// The stored 3 must arrive as Fire. Files of minor 0 and 1 have no element row, so there
		// the field stays at None.
		EXPECT_EQ(s.m_eElement, since(2) ? int(oSK7Element::Fire) : int(oSK7Element::None));
		EXPECT_EQ(Name(s.m_oStunDuration), since(1) ? "Stun" : "");
		EXPECT_EQ(Name(s.m_oExtraValue2), since(2) ? "Extra2" : "");
		EXPECT_EQ(Name(s.m_oForceHitReaction), since(4) ? "Force" : "");
		EXPECT_EQ(s.m_aFilter.GetLength(), since(5) ? 8u : 0u);
		// Before minor 7 the fire values are the defaults.
		EXPECT_FLOAT_EQ(s.m_oFireDuration.GetDefaultValue().GetFloat(), 5.f);
		// Checked at 19 too, where the three fire pickers come from the file: the names change
		// from minor 7, but the same default numbers are expected on both sides.
		EXPECT_FLOAT_EQ(s.m_oFireTickDamage.GetDefaultValue().GetFloat(), 1.f);
		EXPECT_FLOAT_EQ(s.m_oFireTickPeriod.GetDefaultValue().GetFloat(), 2.f);
		EXPECT_EQ(Name(s.m_oFireDuration), since(7) ? "FireTime" : "");
		EXPECT_EQ(s.m_fFixedAmount, since(10) ? 12.f : 0.f);
		EXPECT_EQ(s.m_bSendTargetFlying, false);
		EXPECT_EQ(s.m_bInterruptsStoneLoading, since(18));
		EXPECT_EQ(Name(s.m_oHitReactionValue), since(19) ? "Reaction" : "");
		if (minor == 5)
		{
			EXPECT_TRUE(s.m_aFilter[1].IsTrue());
			EXPECT_TRUE(s.m_aFilter[2].IsUndefined());
		}
		oDelete(&text);
		oDelete(&binary);
	}
	// Minor 1 read, then registered: an empty filter made 8 undefined entries.
	auto& s = oTestNewRecord<oCK7EntityCpntDamageSettings>();
	// Loading alone leaves the filter empty below minor 5, as the loop above checks with length 0.
	// The eight entries appear when the settings are registered, so code that indexes the filter
	// of an old file has to run after OnGameRegister.
	ASSERT_TRUE(oTestLoadObject(s, oDamageFile(1).Binary(), true));
	oCEntitySettings owner;
	s.OnGameRegister(owner);
	ASSERT_EQ(s.m_aFilter.GetLength(), 8u);
	for (oCTriBool const& e : s.m_aFilter)
		EXPECT_TRUE(e.IsUndefined());
	// Pairs with the registration above, using the same owner, and comes before the record is
	// deleted.
	s.OnGameUnregister(owner);
	oDelete(&s);
}

// An element outside the table and a filter of the wrong length are
// refused; the plain fields stay as they were.
TEST(K7HeroStoredForms, DamageRefusals)
{
	struct oSCase
	{
		char const* m_szReason;
		// Holds a builder instead of a finished file, so each pass of the two formats starts from
		// a file of its own and the edits of one case cannot reach another.
		std::function<oSLegacyFile()> m_fnFile;
	} const cases[] = {
		{"an unknown element", [] { return oDamageFile(19, "19"); }},
		{"a negative element", [] { return oDamageFile(19, "-1"); }},
		{"a filter of 3 entries", [] {
			 oSLegacyFile f = oDamageFile(19);
			 std::vector<oSItem>& items = f.m_aoItems;
			 auto at = std::find_if(items.begin(), items.end(), [](oSItem const& i) { return i.m_sName == "Vector.Length"; });
			 at->m_sValue = "3";
			 // The item at is the length and at + 1 to at + 8 are the eight entries. The range
			 // from at + 4 up to, but without, at + 9 takes five away and leaves three, which
			 // agrees with the length written above. The file stays well formed and just the count
			 // is wrong.
			 items.erase(at + 4, at + 9);
			 return f;
		 }},
	};
	for (oSCase const& c : cases)
		for (bool binary : {false, true})
		{
			SCOPED_TRACE(std::string(c.m_szReason) + (binary ? " (binary)" : " (text)"));
			auto& s = oTestNewRecord<oCK7EntityCpntDamageSettings>();
			testing::internal::CaptureStderr();
			EXPECT_FALSE(oTestLoadObject(s, binary ? c.m_fnFile().Binary() : c.m_fnFile().Text(), binary));
			EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
			// In the filter case the file stores a valid element, Fire, and in all three cases a
			// fixed amount of 12. None and 0 here therefore show that a refusal later in the
			// record also holds back the good values read before it.
			EXPECT_EQ(s.m_eElement, int(oSK7Element::None));
			EXPECT_FALSE(s.m_bGivesCombo) << "read, never committed";
			EXPECT_EQ(s.m_fFixedAmount, 0.f);
			oDelete(&s);
		}
}

namespace
{
	// The base sits between oISerializable, whose id 1941868 it names as its parent, and the
	// hero's record, which names 223463865. The list in oPersistentFile keeps that order.
	oSClass const c_oPersistentBase{"oCEntityCpntPersistentData", 223463865, 0, 1941868};

	// The base record (name, activated) and the rows of the given minor; the
	// dropped floats hold values no field takes.
	oSLegacyFile oPersistentFile(unsigned minor)
	{
		oSLegacyFile file;
		file.m_aoClasses = {c_oSerializable, c_oPersistentBase, {"oCK7EntityCpntHeroControllerPersistentData", 296398178, minor, 223463865}};
		file.m_aoItems = {{'s', "", "Hero"}, {'b', "", "1"}};
		// The upper bound 9 lies above the minors used here and means still stored. Minor 0 gives
		// 2, 30, 0.5; minor 1 adds -77 and 5; minor 2 adds -88 after them; minor 3 gives 2, 30,
		// 0.5, 5, 10, 4. The -77 stands directly before the potion maximum and the negative
		// numbers are out of range for the gauges, so a dropped row read by mistake shows at once.
		std::vector<oSRow> const rows = {{0, 9, 'u', "2"}, {0, 9, 'f', "30"}, {0, 9, 'f', "0.5"}, {1, 2, 'f', "-77"}, {1, 9, 'u', "5"},
			{2, 2, 'f', "-88"}, {3, 9, 'f', "10"}, {3, 9, 'f', "4"}};
		oAddRows(file, minor, rows);
		return file;
	}
} // namespace

TEST(K7HeroStoredForms, PersistentDataAtEveryMinor)
{
	for (unsigned minor : {0u, 1u, 2u, 3u})
	{
		SCOPED_TRACE("persistent data 1." + std::to_string(minor));
		auto& text = oTestNewRecord<oCK7EntityCpntHeroControllerPersistentData>();
		auto& binary = oTestNewRecord<oCK7EntityCpntHeroControllerPersistentData>();
		oExpectBothFormats(oPersistentFile(minor), text, binary);
		auto const& d = binary;
		EXPECT_EQ(d.m_uPotionPortionCount, 2u);
		EXPECT_FLOAT_EQ(d.m_fComboGauge, 30.f);
		EXPECT_FLOAT_EQ(d.m_fPipkinGauge, 0.5f);
		// Minor 0 has no row for the maximum, so the 3 comes from the new record and not from the
		// file.
		EXPECT_EQ(d.m_uPotionMaxCount, minor >= 1 ? 5u : 3u) << "minor 0 keeps the initial maximum";
		EXPECT_FLOAT_EQ(d.m_fComboGaugeMaxBonus, minor >= 3 ? 10.f : 0.f);
		EXPECT_FLOAT_EQ(d.m_fComboGaugeAutoRegenBonus, minor >= 3 ? 4.f : 0.f);
		oDelete(&text);
		oDelete(&binary);
	}
	// Out of limits: refused, the record as it was.
	struct oSCase
	{
		char const* m_szReason;
		// The search text must match what Text() writes for a value of oPersistentFile, where an
		// item without a name appears as (null). Changing 30, 0.5 or 5 in that fixture means
		// changing these strings too.
		char const* m_szFrom;
		char const* m_szTo;
	} const cases[] = {
		{"a huge potion maximum", "u|(null)=5", "u|(null)=4000000000"},
		{"a dog gauge above 1", "f|(null)=0.5", "f|(null)=1.5"},
		{"a negative combo gauge", "f|(null)=30", "f|(null)=-1"},
		{"a gauge that is not a number", "f|(null)=30", "f|(null)=nan"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		auto& d = oTestNewRecord<oCK7EntityCpntHeroControllerPersistentData>();
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(d, oTestReplaced(oPersistentFile(3).Text(), c.m_szFrom, c.m_szTo), false));
		// Called to end the capture; the message itself is not examined in these cases.
		testing::internal::GetCapturedStderr();
		// The file holds 2 portions, a maximum of 5 and, except in the dog gauge case, 0.5. The
		// expected 0, 3 and 1 are those of a new record, so the portion count, which is read first
		// and is valid, was not kept either.
		EXPECT_EQ(d.m_uPotionPortionCount, 0u);
		EXPECT_EQ(d.m_uPotionMaxCount, 3u);
		EXPECT_FLOAT_EQ(d.m_fPipkinGauge, 1.f);
		oDelete(&d);
	}
}

TEST(K7HeroStoredForms, ComboMultiplierKeepsStepBonusAtMinorZero)
{
	for (unsigned minor : {0u, 1u})
	{
		SCOPED_TRACE("combo multiplier 1." + std::to_string(minor));
		oSLegacyFile file;
		file.m_aoClasses = {c_oSerializable, {"oCK7ComboMultiplier", 291135879, minor, 1941868}};
		file.m_aoItems = {{'u', "", "5"}, {'f', "", "1.5"}};
		if (minor >= 1)
			file.m_aoItems.push_back({'f', "", "7"});
		auto& text = oTestNewRecord<oCK7ComboMultiplier>();
		auto& binary = oTestNewRecord<oCK7ComboMultiplier>();
		// Both records get a bonus that is in neither file before they are loaded. Minor 0 has no
		// third value and must leave the 3 alone, while minor 1 must replace it with 7.
		text.m_fStepBonus = binary.m_fStepBonus = 3.f;
		oExpectBothFormats(file, text, binary);
		EXPECT_EQ(binary.m_iComboCount, 5u);
		EXPECT_FLOAT_EQ(binary.m_fMultiplier, 1.5f);
		EXPECT_FLOAT_EQ(binary.m_fStepBonus, minor >= 1 ? 7.f : 3.f) << "minor 0 keeps the bonus it had";
		oDelete(&text);
		oDelete(&binary);
	}
}

// --- the hero controller settings ------------------------------------------------------------------

namespace
{
	// Every stored row of the hero settings after the base: first and last
	// minor, kind ('f' float, 'b' bool, 'i' int, 'u' word, 'P' picker, 'V'
	// value picker, 'L' locator, 'G' game-object link, 'S' localized
	// sentence, 'R' geometry reference, 'F' physics filter, 'C' vector of
	// combo multipliers), dropped.
	constexpr unsigned c_uHeroLatest = 0xFFFFFFFFu; // rows still stored
	struct oSHeroRow
	{
		// Both ends are included, as oHeroFile tests them: a row of 59 to 59 is written at minor
		// 59 alone.
		unsigned m_uFirst, m_uLast;
		char m_cKind;
		// Changes the value oAddHeroRow writes, not whether the row is written. In the table it is
		// set on exactly the rows whose last minor is not c_uHeroLatest.
		bool m_bDropped;
	};
	// The index of a row is its identity: names and numbers in the file are made from it, and the
	// tests below expect R4, R92, R97, 15.5 and 62.5 by that index. A row inserted in the middle
	// renumbers those after it, and these expectations must move with it.
	oSHeroRow const c_aoHeroRows[] = {
		{0, 10, 'P', true},
		{0, 22, 'P', true},
		{13, 53, 'P', true},
		{13, 53, 'P', true},
		{17, c_uHeroLatest, 'P', false},
		{9, c_uHeroLatest, 'P', false},
		{9, c_uHeroLatest, 'P', false},
		{9, 62, 'P', true},
		{9, c_uHeroLatest, 'P', false},
		{0, 14, 'P', true},
		{0, 14, 'P', true},
		{0, 14, 'P', true},
		{10, c_uHeroLatest, 'P', false},
		{16, c_uHeroLatest, 'P', false},
		{12, c_uHeroLatest, 'P', false},
		{0, c_uHeroLatest, 'f', false},
		{2, 63, 'f', true},
		{18, c_uHeroLatest, 'f', false},
		{19, c_uHeroLatest, 'f', false},
		{1, c_uHeroLatest, 'b', false},
		{4, c_uHeroLatest, 'b', false},
		{20, c_uHeroLatest, 'i', false},
		{20, c_uHeroLatest, 'i', false},
		{21, c_uHeroLatest, 'L', false},
		{22, c_uHeroLatest, 'G', false},
		{23, c_uHeroLatest, 'P', false},
		{23, c_uHeroLatest, 'P', false},
		{23, c_uHeroLatest, 'P', false},
		{24, c_uHeroLatest, 'P', false},
		{25, c_uHeroLatest, 'P', false},
		{26, c_uHeroLatest, 'P', false},
		{27, c_uHeroLatest, 'P', false},
		{28, c_uHeroLatest, 'P', false},
		{29, c_uHeroLatest, 'P', false},
		{30, c_uHeroLatest, 'L', false},
		{31, c_uHeroLatest, 'V', false},
		{31, c_uHeroLatest, 'V', false},
		{31, c_uHeroLatest, 'P', false},
		{32, c_uHeroLatest, 'P', false},
		{33, c_uHeroLatest, 'P', false},
		{35, c_uHeroLatest, 'f', false},
		{35, 36, 'f', true},
		{35, c_uHeroLatest, 'f', false},
		{35, c_uHeroLatest, 'f', false},
		{35, c_uHeroLatest, 'f', false},
		{36, 53, 'P', true},
		{38, c_uHeroLatest, 'P', false},
		{38, c_uHeroLatest, 'f', false},
		{38, c_uHeroLatest, 'P', false},
		{39, c_uHeroLatest, 'P', false},
		{39, c_uHeroLatest, 'P', false},
		{39, c_uHeroLatest, 'f', false},
		{40, c_uHeroLatest, 'f', false},
		{41, c_uHeroLatest, 'f', false},
		{41, c_uHeroLatest, 'f', false},
		{41, c_uHeroLatest, 'P', false},
		{42, c_uHeroLatest, 'f', false},
		{42, c_uHeroLatest, 'f', false},
		{43, c_uHeroLatest, 'P', false},
		{43, c_uHeroLatest, 'P', false},
		{44, c_uHeroLatest, 'P', false},
		{44, c_uHeroLatest, 'P', false},
		{45, c_uHeroLatest, 'f', false},
		{46, c_uHeroLatest, 'P', false},
		{47, c_uHeroLatest, 'f', false},
		{48, c_uHeroLatest, 'P', false},
		{48, c_uHeroLatest, 'P', false},
		{49, c_uHeroLatest, 'f', false},
		{50, c_uHeroLatest, 'f', false},
		{51, c_uHeroLatest, 'f', false},
		{52, c_uHeroLatest, 'P', false},
		{53, c_uHeroLatest, 'f', false},
		{53, c_uHeroLatest, 'P', false},
		{54, c_uHeroLatest, 'P', false},
		{55, c_uHeroLatest, 'f', false},
		{56, 92, 'P', true},
		{56, 93, 'P', true},
		{56, c_uHeroLatest, 'P', false},
		{56, c_uHeroLatest, 'P', false},
		{56, c_uHeroLatest, 'P', false},
		{57, c_uHeroLatest, 'f', false},
		{57, c_uHeroLatest, 'f', false},
		{57, 93, 'f', true},
		{57, c_uHeroLatest, 'f', false},
		{57, c_uHeroLatest, 'f', false},
		{57, c_uHeroLatest, 'f', false},
		{57, c_uHeroLatest, 'f', false},
		{57, c_uHeroLatest, 'f', false},
		{58, c_uHeroLatest, 'f', false},
		{58, c_uHeroLatest, 'f', false},
		{58, c_uHeroLatest, 'f', false},
		{59, 59, 'P', true},
		{60, c_uHeroLatest, 'P', false},
		{60, c_uHeroLatest, 'P', false},
		{60, c_uHeroLatest, 'f', false},
		{60, 60, 'P', true},
		{62, c_uHeroLatest, 'P', false},
		{62, c_uHeroLatest, 'P', false},
		{64, c_uHeroLatest, 'P', false},
		{64, c_uHeroLatest, 'P', false},
		{64, c_uHeroLatest, 'P', false},
		{64, c_uHeroLatest, 'f', false},
		{65, c_uHeroLatest, 'f', false},
		{66, c_uHeroLatest, 'f', false},
		{66, c_uHeroLatest, 'f', false},
		{67, c_uHeroLatest, 'f', false},
		{68, c_uHeroLatest, 'f', false},
		{69, c_uHeroLatest, 'P', false},
		{70, 71, 'P', true},
		{70, c_uHeroLatest, 'f', false},
		{70, c_uHeroLatest, 'f', false},
		{70, c_uHeroLatest, 'f', false},
		{70, c_uHeroLatest, 'P', false},
		{71, c_uHeroLatest, 'u', false},
		{71, 149, 'f', true},
		{71, c_uHeroLatest, 'f', false},
		{72, c_uHeroLatest, 'f', false},
		{73, c_uHeroLatest, 'P', false},
		{73, 76, 'f', true},
		{74, c_uHeroLatest, 'f', false},
		{74, c_uHeroLatest, 'f', false},
		{75, c_uHeroLatest, 'P', false},
		{75, c_uHeroLatest, 'f', false},
		{75, c_uHeroLatest, 'P', false},
		{76, c_uHeroLatest, 'f', false},
		{78, c_uHeroLatest, 'f', false},
		{79, c_uHeroLatest, 'C', false},
		{79, c_uHeroLatest, 'f', false},
		{79, c_uHeroLatest, 'f', false},
		{80, c_uHeroLatest, 'f', false},
		{80, c_uHeroLatest, 'f', false},
		{80, c_uHeroLatest, 'f', false},
		{80, c_uHeroLatest, 'f', false},
		{81, c_uHeroLatest, 'u', false},
		{82, c_uHeroLatest, 'f', false},
		{82, c_uHeroLatest, 'f', false},
		{82, c_uHeroLatest, 'P', false},
		{82, 105, 'P', true},
		{83, c_uHeroLatest, 'f', false},
		{83, c_uHeroLatest, 'P', false},
		{84, c_uHeroLatest, 'f', false},
		{85, c_uHeroLatest, 'f', false},
		{86, c_uHeroLatest, 'f', false},
		{86, c_uHeroLatest, 'f', false},
		{87, c_uHeroLatest, 'L', false},
		{87, c_uHeroLatest, 'P', false},
		{87, c_uHeroLatest, 'P', false},
		{88, c_uHeroLatest, 'b', false},
		{89, c_uHeroLatest, 'f', false},
		{90, c_uHeroLatest, 'P', false},
		{90, c_uHeroLatest, 'P', false},
		{91, c_uHeroLatest, 'P', false},
		{91, c_uHeroLatest, 'P', false},
		{92, c_uHeroLatest, 'f', false},
		{92, c_uHeroLatest, 'u', false},
		{95, c_uHeroLatest, 'f', false},
		{96, 106, 'f', true},
		{96, c_uHeroLatest, 'f', false},
		{97, c_uHeroLatest, 'S', false},
		{97, c_uHeroLatest, 'S', false},
		{97, c_uHeroLatest, 'S', false},
		{97, c_uHeroLatest, 'S', false},
		{98, c_uHeroLatest, 'P', false},
		{98, c_uHeroLatest, 'P', false},
		{99, c_uHeroLatest, 'f', false},
		{99, c_uHeroLatest, 'f', false},
		{100, c_uHeroLatest, 'F', false},
		{100, c_uHeroLatest, 'V', false},
		{100, c_uHeroLatest, 'V', false},
		{101, c_uHeroLatest, 'P', false},
		{101, c_uHeroLatest, 'P', false},
		{101, c_uHeroLatest, 'P', false},
		{101, c_uHeroLatest, 'f', false},
		{102, c_uHeroLatest, 'P', false},
		{103, c_uHeroLatest, 'P', false},
		{103, c_uHeroLatest, 'P', false},
		{104, c_uHeroLatest, 'f', false},
		{105, c_uHeroLatest, 'P', false},
		{105, c_uHeroLatest, 'V', false},
		{107, c_uHeroLatest, 'f', false},
		{107, c_uHeroLatest, 'f', false},
		{107, c_uHeroLatest, 'f', false},
		{108, c_uHeroLatest, 'P', false},
		{109, c_uHeroLatest, 'P', false},
		{110, c_uHeroLatest, 'f', false},
		{111, c_uHeroLatest, 'P', false},
		{111, c_uHeroLatest, 'P', false},
		{112, 112, 'u', true},
		{113, c_uHeroLatest, 'f', false},
		{114, 149, 'f', true},
		{114, 149, 'f', true},
		{114, 149, 'f', true},
		{115, c_uHeroLatest, 'P', false},
		{116, c_uHeroLatest, 'V', false},
		{117, c_uHeroLatest, 'P', false},
		{117, c_uHeroLatest, 'P', false},
		{118, c_uHeroLatest, 'P', false},
		{119, c_uHeroLatest, 'f', false},
		{119, c_uHeroLatest, 'f', false},
		{120, c_uHeroLatest, 'V', false},
		{121, c_uHeroLatest, 'P', false},
		{122, c_uHeroLatest, 'P', false},
		{122, c_uHeroLatest, 'f', false},
		{122, c_uHeroLatest, 'P', false},
		{123, c_uHeroLatest, 'P', false},
		{123, c_uHeroLatest, 'P', false},
		{124, c_uHeroLatest, 'f', false},
		{125, c_uHeroLatest, 'f', false},
		{126, c_uHeroLatest, 'f', false},
		{127, c_uHeroLatest, 'f', false},
		{128, c_uHeroLatest, 'P', false},
		{128, c_uHeroLatest, 'f', false},
		{128, c_uHeroLatest, 'u', false},
		{129, c_uHeroLatest, 'P', false},
		{130, c_uHeroLatest, 'f', false},
		{131, c_uHeroLatest, 'G', false},
		{132, c_uHeroLatest, 'G', false},
		{133, c_uHeroLatest, 'P', false},
		{134, c_uHeroLatest, 'G', false},
		{135, c_uHeroLatest, 'f', false},
		{135, c_uHeroLatest, 'f', false},
		{135, c_uHeroLatest, 'f', false},
		{136, c_uHeroLatest, 'P', false},
		{137, c_uHeroLatest, 'f', false},
		{137, c_uHeroLatest, 'f', false},
		{138, c_uHeroLatest, 'P', false},
		{139, c_uHeroLatest, 'P', false},
		{140, c_uHeroLatest, 'P', false},
		{141, c_uHeroLatest, 'P', false},
		{141, c_uHeroLatest, 'R', false},
		{141, c_uHeroLatest, 'R', false},
		{141, c_uHeroLatest, 'R', false},
		{142, c_uHeroLatest, 'f', false},
		{143, c_uHeroLatest, 'P', false},
		{144, c_uHeroLatest, 'f', false},
		{144, c_uHeroLatest, 'f', false},
		{144, c_uHeroLatest, 'f', false},
		{144, c_uHeroLatest, 'f', false},
		{145, c_uHeroLatest, 'f', false},
		{146, c_uHeroLatest, 'P', false},
		{147, c_uHeroLatest, 'f', false},
		{148, c_uHeroLatest, 'f', false},
		{149, 150, 'f', true},
		{150, c_uHeroLatest, 'f', false},
		{151, c_uHeroLatest, 'V', false},
		{152, c_uHeroLatest, 'P', false},
		{152, c_uHeroLatest, 'P', false},
		{153, c_uHeroLatest, 'b', false},
		{153, c_uHeroLatest, 'b', false},
		{153, c_uHeroLatest, 'f', false},
		{153, c_uHeroLatest, 'f', false},
		{154, c_uHeroLatest, 'f', false},
		{154, c_uHeroLatest, 'f', false},
		{155, c_uHeroLatest, 'f', false}};
	// Positions in the class list of oHeroFile, counted from 0: the locator is the seventh entry
	// and the hero's settings the eighth. A class inserted before them there requires new numbers
	// here, or a nested locator would name the wrong class.
	constexpr unsigned c_uLocatorClass = 6, c_uHeroClass = 7;

	// The value a fixture stores for row i: distinct per row; dropped rows
	// hold values no field takes (negative floats, "Dropped" names).
	void oAddHeroRow(std::vector<oSItem>& items, oSHeroRow const& row, unsigned i)
	{
		std::string const tag = (row.m_bDropped ? "Dropped" : "R") + std::to_string(i);
		// Row 15, still stored, gives 15.5, and row 16, dropped, gives -17. Halves and whole
		// numbers of this size are exact in a float, so the text and binary forms carry the same
		// value.
		std::string const number = std::to_string(row.m_bDropped ? -1.f - float(i) : 0.5f + float(i));
		// A kind without a case adds no item and gives no error; the rows behind it would then be
		// read one place too early. A new kind in the table needs its case here.
		switch (row.m_cKind)
		{
		case 'f': items.push_back({'f', "", number}); break;
		case 'b': items.push_back({'b', "", "1"}); break;
		case 'i': items.push_back({'i', "", std::to_string(i)}); break;
		// Keeps the words between 0 and 6, since some word fields refuse huge numbers. The price
		// is that words, like the bools above, are not distinct per row and do not mark a dropped
		// one.
		case 'u': items.push_back({'u', "", std::to_string(i % 7)}); break;
		case 'P': oAddPicker(items, "", tag, tag); break;
		case 'V': oAddValuePicker(items, "", tag, 5); break;
		case 'L':
			items.push_back({'{', "", std::to_string(c_uLocatorClass)});
			oAddPicker(items, "m_oGraphicObject", tag, tag);
			items.push_back({'s', "m_sLocatorName", tag});
			// Sixteen floats with 1 at places 0, 5, 10 and 15 and 0 elsewhere: a 4 by 4 identity
			// matrix.
			for (int k = 0; k < 16; ++k)
				items.push_back({'f', "value[]", k % 5 == 0 ? "1" : "0"});
			items.push_back({'b', "m_bExtraFlag", "0"});
			items.push_back({'}', "", ""});
			break;
		case 'G':
			items.push_back({'i', "", "2"});
			items.push_back({'s', "", tag});
			break;
		case 'S':
			items.push_back({'u', "", "3"});
			items.push_back({'s', "", ""});
			items.push_back({'s', "", tag + ".csv"});
			items.push_back({'u', "", "0"}); // row index
			items.push_back({'s', "", tag}); // row id
			break;
		case 'R':
			items.push_back({'s', "", ""});
			items.push_back({'s', "", tag + ".geo"});
			break;
		case 'F':
			for (char const* w : {"1", "4294967295", "16", "8195"})
				items.push_back({'u', "", w});
			break;
		// Length 0, so no entries follow, and the class list of oHeroFile can do without the combo
		// multiplier class.
		case 'C': items.push_back({'u', "Vector.Length", "0"}); break;
		}
	}

	// A hero file of the minor: its base (the hittable settings from minor
	// 14, the plain component settings before), then every row the minor
	// holds; the combo timer's place (row 52's float) gets 7.5.
	oSLegacyFile oHeroFile(unsigned minor)
	{
		oSLegacyFile file;
		// The whole list is written at every minor; what changes is the hero's minor and the base
		// it names. The hittable class is fixed at its minor 18, which is why its rows below are
		// added for 18 and not for the hero's minor.
		file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, c_oValuePicker, {"oCEntityCpntHittableSettings", 266337261, 0, 207651625},
			{"oCK7EntityCpntHittableSettings", 274195053, 18, 266337261}, {"oC3dGraphicObjectCpntLocator", 262619165, 1, 1941868},
			{"oCK7EntityCpntHeroControllerSettings", 268144985, minor, minor >= 14 ? 274195053u : 207651625u}};
		file.m_aoItems = oCpntSettingsItems("Hero");
		// Has to use the same limit as the base id chosen above. If the two differed, the reader
		// would take the hittable items as the hero's first rows, or the hero's rows as hittable
		// ones.
		if (minor >= 14)
		{
			oAddPicker(file.m_aoItems, "m_oActivateOnHit", "Flinch", "Flinch");
			oAddRows(file, 18, c_aoHittableRows);
		}
		unsigned i = 0;
		for (oSHeroRow const& row : c_aoHeroRows)
		{
			if (minor >= row.m_uFirst && minor <= row.m_uLast)
				oAddHeroRow(file.m_aoItems, row, i);
			// Counts the skipped rows too, so a row has the same value at each minor. At minor 0
			// only rows 0, 1, 9, 10 and 11 come before row 15, yet it still holds 15.5.
			++i;
		}
		return file;
	}
	static_assert(sizeof(c_aoHeroRows) / sizeof(c_aoHeroRows[0]) > 52);
} // namespace

// Saved at 155 and read back: the same object; a legacy file of 155 gives
// every current row its own value and reads no dropped one.
TEST(K7HeroStoredForms, HeroSettingsLatest)
{
	auto& text = oTestNewRecord<oCK7EntityCpntHeroControllerSettings>();
	auto& binary = oTestNewRecord<oCK7EntityCpntHeroControllerSettings>();
	oExpectBothFormats(oHeroFile(155), text, binary);
	oCK7EntityCpntHeroControllerSettings const& s = binary;
	EXPECT_EQ(Name(s.m_oLinkToEntitySpawner), "R4");
	EXPECT_TRUE(s.m_bIsGorvald);
	EXPECT_EQ(Name(s.m_oLinkToAIFollowSteering), "R97") << "at its newer place";
	// The last row of the table, found through its size so that it follows rows added at the end.
	// A reader that skipped or repeated an earlier row would arrive here with another value.
	EXPECT_FLOAT_EQ(s.m_fPipkinGaugeUpgradeMultiplier, 0.5f + float(std::size(c_aoHeroRows) - 1));
	EXPECT_FLOAT_EQ(s.m_oComboTimerDurationValuePicker.GetDefaultValue().GetFloat(), 5.f) << "minor 116 on: its own default";
	EXPECT_EQ(Name(s.m_oActivateOnHit), "Flinch");
	oDelete(&text);
	oDelete(&binary);
}

TEST(K7HeroStoredForms, HeroSettingsOlderMinors)
{
	oCK7EntityCpntHeroControllerSettings const d;
	// 13 is the last minor without the hittable base, and 13 and 53 are the two ends of the range
	// of row 3. 60 falls between the old and the new place of the follow steering link, and 115
	// and 116 stand on either side of the change of the combo timer.
	for (unsigned minor : {0u, 13u, 53u, 60u, 100u, 115u, 116u})
	{
		SCOPED_TRACE("hero settings 1." + std::to_string(minor));
		auto& text = oTestNewRecord<oCK7EntityCpntHeroControllerSettings>();
		auto& binary = oTestNewRecord<oCK7EntityCpntHeroControllerSettings>();
		oExpectBothFormats(oHeroFile(minor), text, binary);
		oCK7EntityCpntHeroControllerSettings const& s = binary;
		// Position 8, the first float of minor 0, is row 15 of the table.
		EXPECT_FLOAT_EQ(s.m_fSpare0, 0.5f + 15.f);
		EXPECT_EQ(s.m_bIsGorvald, minor >= 4);
		EXPECT_EQ(Name(s.m_oActivateOnHit), minor >= 14 ? "Flinch" : "") << "the base part as plain component settings before 14";
		// Two rows feed this link. Row 3 holds it from 13 to 53, so its text Dropped3 is expected
		// there although the table marks the row as dropped; row 97 holds it from 62. At minor 60
		// neither is in the file and the name is empty.
		EXPECT_EQ(Name(s.m_oLinkToAIFollowSteering), minor >= 13 && minor <= 53 ? "Dropped3" : (minor >= 62 ? "R97" : ""));
		EXPECT_EQ(Name(s.m_oLinkToFallReceptionState), minor >= 60 ? "R92" : "");
		// Row 62 is a float stored from minor 45 on, with the value 62.5. At 53, 60, 100 and 115
		// it must become the default of the timer's picker. At 0 and 13 the row does not exist,
		// and at 116 it is still in the file but no longer feeds the picker, so 5 is expected.
		float const timer = s.m_oComboTimerDurationValuePicker.GetDefaultValue().GetFloat();
		if (minor >= 45 && minor <= 115)
			EXPECT_FLOAT_EQ(timer, 0.5f + 62.f) << "the float of position 52";
		else
			EXPECT_FLOAT_EQ(timer, 5.f);
		if (minor == 0)
		{
			// The file of minor 0 must leave this field alone, so it is compared exactly with the
			// untouched record.
			EXPECT_EQ(s.m_fLightAttackComboTime, d.m_fLightAttackComboTime);
		}
		oDelete(&text);
		oDelete(&binary);
	}
}

// Values out of their limits are refused; the record read so far leaves
// every plain value as it was.
TEST(K7HeroStoredForms, HeroSettingsRefusals)
{
	struct oSCase
	{
		char const* m_szReason;
		// Spoils one value of an otherwise fresh object, which is then saved. The case relies on
		// the writer storing the bad value as it is: the limits are applied when the record is
		// read.
		std::function<void(oCK7EntityCpntHeroControllerSettings&)> m_fnSpoil;
	} const cases[] = {
		{"a zero down duration", [](auto& s) { s.m_fDownDuration = 0.f; }},
		{"a zero dog order count", [](auto& s) { s.m_fPipkinOrderCount = 0.f; }},
		{"a huge 360 hit limit", [](auto& s) { s.m_u360HitLimit = 4000000000u; }},
		{"a huge potion maximum", [](auto& s) { s.m_uPotionMax = 4000000000u; }},
		{"a negative duration", [](auto& s) { s.m_fCombatActionDuration = -1.f; }},
		{"a value that is not a number", [](auto& s) { s.m_fSlideMaxSpeed = std::numeric_limits<float>::quiet_NaN(); }},
	};
	for (oSCase const& c : cases)
		for (bool binary : {false, true})
		{
			SCOPED_TRACE(std::string(c.m_szReason) + (binary ? " (binary)" : " (text)"));
			auto& spoiled = oTestNewRecord<oCK7EntityCpntHeroControllerSettings>();
			// Differs from the 11.1 of a new record, so a load that copied values before finishing
			// its checks would leave 42 in the record read.
			spoiled.m_fAutoSnapSpeed = 42.f; // a value read before the check
			c.m_fnSpoil(spoiled);
			std::string const data = oTestSaveObject(spoiled, binary);
			auto& read = oTestNewRecord<oCK7EntityCpntHeroControllerSettings>();
			// Started after the spoiled record has been saved, so the text searched for the
			// refusal comes from the load alone.
			testing::internal::CaptureStderr();
			EXPECT_FALSE(oTestLoadObject(read, data, binary));
			EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
			EXPECT_FLOAT_EQ(read.m_fAutoSnapSpeed, 11.1f) << "nothing half-applied";
			// In the first case the file holds 0 here, and in the third it holds 4000000000 for
			// the hit limit below. The 10 and the 3 are those of a new record, so the refused
			// value itself did not get in.
			EXPECT_FLOAT_EQ(read.m_fDownDuration, 10.f);
			EXPECT_EQ(read.m_u360HitLimit, 3u);
			oDelete(&spoiled);
			oDelete(&read);
		}
}
