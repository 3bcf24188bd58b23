// The stored forms of the heroes' combat and controller records, typed
// here from their field tables with the legacy writer: the game hittable at
// every minor that changed its layout, the attack damage at the minors of
// its dropped fields, the hero's persistent data and combo multipliers;
// each through both object formats, and refused records that leave the
// object as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LegacyForms.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntDamage.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"
#include "Tarn/Heroes/Controller/oK7HeroControllerData.h"

using namespace oLegacyForms;

namespace
{
	constexpr unsigned c_uValuePickerClass = 3; // index in the tables below
	oSClass const c_oValuePicker{"oCEntityCpntValuePicker", 228062178, 0, 1941868};
	constexpr unsigned c_uLatest = 99;

	// A value picker of minor 0: the publisher's name and signal id (the
	// default stays the one the settings' constructor set).
	void oAddValuePicker(std::vector<oSItem>& items, std::string const& name, std::string const& cpnt, int signal)
	{
		items.push_back({'{', name, std::to_string(c_uValuePickerClass)});
		items.push_back({'s', "", cpnt});
		items.push_back({'i', "m_iSignalId", std::to_string(signal)});
		items.push_back({'}', "", ""});
	}

	// One stored row: from minor m_uFirst to m_uLast. 'P' a picker of that
	// name, 'V' a value picker of that publisher, 'L' n value pickers in a
	// vector, 'T' n tri-bools in a vector, others as oSItem.
	struct oSRow
	{
		unsigned m_uFirst, m_uLast;
		char m_cKind;
		char const* m_szValue;
		unsigned m_uCount = 1;
	};

	void oAddRows(oSLegacyFile& file, unsigned minor, std::vector<oSRow> const& rows)
	{
		for (oSRow const& row : rows)
		{
			if (minor < row.m_uFirst || minor > row.m_uLast)
				continue;
			for (unsigned n = 0; n < (row.m_cKind == 'L' || row.m_cKind == 'T' ? 1u : row.m_uCount); ++n)
				switch (row.m_cKind)
				{
				case 'P': oAddPicker(file.m_aoItems, "", row.m_szValue, row.m_szValue); break;
				case 'V': oAddValuePicker(file.m_aoItems, "", row.m_szValue, 5); break;
				case 'L':
				case 'T':
					file.m_aoItems.push_back({'u', "Vector.Length", std::to_string(row.m_uCount)});
					for (unsigned i = 0; i < row.m_uCount; ++i)
					{
						std::string const name = "Vector[" + std::to_string(i) + "]";
						if (row.m_cKind == 'L')
							oAddValuePicker(file.m_aoItems, name, std::string(row.m_szValue) + std::to_string(i), 7);
						else
							file.m_aoItems.push_back({'u', name, std::to_string(i % 3)});
					}
					break;
				default: file.m_aoItems.push_back({row.m_cKind, "", row.m_szValue});
				}
		}
	}

	std::string Name(oCEntityCpntPicker const& p) { return p.GetSelectedName().GetName().GetPtr(); }
	std::string Name(oCEntityCpntValuePicker const& p) { return p.GetCpntName().GetName().GetPtr(); }

	// The hittable's stored rows; the dropped ones name publishers no field takes.
	std::vector<oSRow> const c_aoHittableRows = {
		{0, 4, 'V', "Old"},
		{0, 4, 'P', "Old"},
		{0, 4, 'P', "Old"},
		{0, 4, 'V', "Old", 3},
		{0, 4, 'P', "Old"},
		{0, 4, 'V', "Old", 7},
		{2, c_uLatest, 'P', "Rock"},
		{2, c_uLatest, 'P', "Ice"},
		{2, c_uLatest, 'P', "Fire"},
		{2, c_uLatest, 'P', "Magnet"},
		{4, c_uLatest, 'V', "Shield"},
		{3, 7, 'V', "Old"},
		{5, c_uLatest, 'L', "Kind", 8},
		{6, c_uLatest, 'P', "Burning"},
		{7, 13, 'b', "1"},
		{7, c_uLatest, 'f', "2.5"},
		{8, c_uLatest, 'b', "1"},
		{8, c_uLatest, 'b', "1"},
		{8, c_uLatest, 'b', "0"},
		{8, c_uLatest, 'b', "1"},
		{8, c_uLatest, 'b', "0"},
		{8, c_uLatest, 'b', "1"},
		{8, c_uLatest, 'b', "0"},
		{8, c_uLatest, 'b', "1"},
		{8, c_uLatest, 'P', "Other"},
		{9, c_uLatest, 'P', "Body"},
		{10, c_uLatest, 'b', "1"},
		{11, 11, 'b', "1"},
		{12, c_uLatest, 'b', "1"},
		{13, c_uLatest, 'V', "Bump"},
		{14, c_uLatest, 'V', "Combo"},
		{15, c_uLatest, 'b', "0"},
		{16, c_uLatest, 'V', "MinTime"},
		{17, c_uLatest, 'V', "IgnoreRock"},
		{18, c_uLatest, 'V', "IgnoreCpu"},
	};

	oSLegacyFile oHittableFile(unsigned minor)
	{
		oSLegacyFile file;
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
	for (unsigned minor : {4u, 7u, 11u, 13u, 14u, 18u})
	{
		SCOPED_TRACE("hittable 1." + std::to_string(minor));
		auto& text = oTestNewRecord<oCK7EntityCpntHittableSettings>();
		auto& binary = oTestNewRecord<oCK7EntityCpntHittableSettings>();
		oExpectBothFormats(oHittableFile(minor), text, binary);
		oCK7EntityCpntHittableSettings const& s = binary;
		oCK7EntityCpntHittableSettings const d;
		auto since = [minor](unsigned first) { return minor >= first; };
		EXPECT_EQ(Name(s.m_oActivateOnHit), "Flinch");
		EXPECT_EQ(Name(s.m_oRockCpnt), "Rock");
		EXPECT_EQ(Name(s.m_oMagneticCpnt), "Magnet");
		EXPECT_EQ(Name(s.m_oInvulnerable), "Shield");
		ASSERT_EQ(s.m_aoHittableFilter.GetLength(), 8u);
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
		EXPECT_EQ(Name(s.m_oApplyComboMultiplier), since(14) ? "Combo" : "");
		EXPECT_EQ(s.m_bCanBurn, !since(15));
		EXPECT_EQ(Name(s.m_oIgnoreComputerHeroHits), since(18) ? "IgnoreCpu" : "");
		oDelete(&text);
		oDelete(&binary);
	}
}

// A filter of more than eight entries is refused and leaves the plain fields.
TEST(K7HeroStoredForms, HittableRefusesLongFilter)
{
	oSLegacyFile file = oHittableFile(18);
	for (oSItem& item : file.m_aoItems)
		if (item.m_sName == "Vector.Length")
			item.m_sValue = "9";
	auto it = std::find_if(file.m_aoItems.begin(), file.m_aoItems.end(), [](oSItem const& i) { return i.m_sName == "Vector[7]"; });
	ASSERT_NE(it, file.m_aoItems.end());
	std::vector<oSItem> extra;
	oAddValuePicker(extra, "Vector[8]", "Kind8", 7);
	file.m_aoItems.insert(it + 4, extra.begin(), extra.end());
	for (bool binary : {false, true})
	{
		auto& s = oTestNewRecord<oCK7EntityCpntHittableSettings>();
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(s, binary ? file.Binary() : file.Text(), binary));
		EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
		EXPECT_FLOAT_EQ(s.m_fComboIncrementMultiplier, 1.f) << "read after the filter, never committed";
		oDelete(&s);
	}
}

namespace
{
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
		for (char const* f : {"1", "100", "0", "0", "0", "10", "5"})
			file.m_aoItems.push_back({'f', "", f});
		oAddPicker(file.m_aoItems, "", "", "");
		oAddPicker(file.m_aoItems, "", "", "");
		oAddRows(file, minor, c_aoDamageRows);
		for (oSItem& item : file.m_aoItems)
			if (item.m_cKind == 'i')
				item.m_sValue = element;
		return file;
	}
} // namespace

TEST(K7HeroStoredForms, DamageAtItsMinors)
{
	for (unsigned minor : {0u, 1u, 2u, 3u, 4u, 5u, 19u})
	{
		SCOPED_TRACE("damage 1." + std::to_string(minor));
		auto& text = oTestNewRecord<oCK7EntityCpntDamageSettings>();
		auto& binary = oTestNewRecord<oCK7EntityCpntDamageSettings>();
		oExpectBothFormats(oDamageFile(minor), text, binary);
		oCK7EntityCpntDamageSettings const& s = binary;
		auto since = [minor](unsigned first) { return minor >= first; };
		EXPECT_EQ(Name(s.m_oAmount), "Amount");
		EXPECT_EQ(s.m_eElement, since(2) ? int(oSK7Element::Fire) : int(oSK7Element::None));
		EXPECT_EQ(Name(s.m_oStunDuration), since(1) ? "Stun" : "");
		EXPECT_EQ(Name(s.m_oExtraValue2), since(2) ? "Extra2" : "");
		EXPECT_EQ(Name(s.m_oForceHitReaction), since(4) ? "Force" : "");
		EXPECT_EQ(s.m_aFilter.GetLength(), since(5) ? 8u : 0u);
		// Before minor 7 the fire values are the defaults.
		EXPECT_FLOAT_EQ(s.m_oFireDuration.GetDefaultValue().GetFloat(), 5.f);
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
	ASSERT_TRUE(oTestLoadObject(s, oDamageFile(1).Binary(), true));
	oCEntitySettings owner;
	s.OnGameRegister(owner);
	ASSERT_EQ(s.m_aFilter.GetLength(), 8u);
	for (oCTriBool const& e : s.m_aFilter)
		EXPECT_TRUE(e.IsUndefined());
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
		std::function<oSLegacyFile()> m_fnFile;
	} const cases[] = {
		{"an unknown element", [] { return oDamageFile(19, "19"); }},
		{"a negative element", [] { return oDamageFile(19, "-1"); }},
		{"a filter of 3 entries", [] {
			 oSLegacyFile f = oDamageFile(19);
			 std::vector<oSItem>& items = f.m_aoItems;
			 auto at = std::find_if(items.begin(), items.end(), [](oSItem const& i) { return i.m_sName == "Vector.Length"; });
			 at->m_sValue = "3";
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
			EXPECT_EQ(s.m_eElement, int(oSK7Element::None));
			EXPECT_FALSE(s.m_bGivesCombo) << "read, never committed";
			EXPECT_EQ(s.m_fFixedAmount, 0.f);
			oDelete(&s);
		}
}

namespace
{
	oSClass const c_oPersistentBase{"oCEntityCpntPersistentData", 223463865, 0, 1941868};

	// The base record (name, activated) and the rows of the given minor; the
	// dropped floats hold values no field takes.
	oSLegacyFile oPersistentFile(unsigned minor)
	{
		oSLegacyFile file;
		file.m_aoClasses = {c_oSerializable, c_oPersistentBase, {"oCK7EntityCpntHeroControllerPersistentData", 296398178, minor, 223463865}};
		file.m_aoItems = {{'s', "", "Hero"}, {'b', "", "1"}};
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
		testing::internal::GetCapturedStderr();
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
		text.m_fStepBonus = binary.m_fStepBonus = 3.f;
		oExpectBothFormats(file, text, binary);
		EXPECT_EQ(binary.m_iComboCount, 5u);
		EXPECT_FLOAT_EQ(binary.m_fMultiplier, 1.5f);
		EXPECT_FLOAT_EQ(binary.m_fStepBonus, minor >= 1 ? 7.f : 3.f) << "minor 0 keeps the bonus it had";
		oDelete(&text);
		oDelete(&binary);
	}
}
