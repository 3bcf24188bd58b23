// The stored forms of the aggro target and aggro attacker settings, typed
// from their field tables with the legacy writer: each minor with the
// fields it holds (the target's minor 1 with its integer ratio), an
// attacker type out of range refused, both object formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LegacyForms.h"
#include "Support/TestSerialization.h"
#include "Tarn/Enemies/oK7AggroAttacker.h"
#include "Tarn/Enemies/oK7AggroTarget.h"

using namespace oLegacyForms;

namespace
{
	// This is the place of c_oUnion0 in the class tables that TargetFile and AttackerFile build.
	// Nested objects name their class by this index, so the five shared entries must keep their
	// order and a file's own classes come after them.
	constexpr unsigned c_uUnionClass = 4; // index in the tables below
	oSClass const c_oValuePicker1{"oCEntityCpntValuePicker", 228062178, 1, 1941868};
	oSClass const c_oUnion0{"oCEntityValueUnion", 228062179, 0, 1941868};

	// A value picker of minor 1: publisher, signal -1, then its default of
	// the kind (0 float, 1 int, 2 bool).
	void AddValue(std::vector<oSItem>& items, std::string const& cpnt, int kind, std::string const& number, int integer, bool flag)
	{
		// The picker opens here and the union nests inside it, so the two closing items at the end
		// shut the union first and then the picker.
		items.push_back({'{', "", std::to_string(c_uValuePickerClass)});
		items.push_back({'s', "", cpnt});
		items.push_back({'i', "m_iSignalId", "-1"});
		items.push_back({'{', "m_oDefault", std::to_string(c_uUnionClass)});
		// The kind only selects which value counts. The float, integer and bool are all written
		// whatever it is: AddValue(items, "Ratio", 0, "2.5", 0, false) stores type 0, 2.5, 0 and
		// 0.
		items.push_back({'i', "m_eType", std::to_string(kind)});
		items.push_back({'f', "m_fValue", number});
		items.push_back({'i', "m_iValue", std::to_string(integer)});
		items.push_back({'b', "m_bValue", flag ? "1" : "0"});
		for (char const* f : {"0", "0", "0", "1", "1", "1", "1"})
			items.push_back({'f', "", f});
		items.push_back({'}', "", ""});
		items.push_back({'}', "", ""});
	}

	// Fields are added in stored order and each minor extends the one before: minor 0 holds Weak
	// alone, minor 1 four values, minor 3 all six. The values differ from the settings' defaults,
	// so a field that was read can be told from one left alone.
	oSLegacyFile TargetFile(unsigned minor)
	{
		oSLegacyFile file;
		file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, c_oValuePicker1, c_oUnion0,
			{"oCK7EntityCpntAggroTargetSettings", 279966451, minor, 207651625}};
		file.m_aoItems = oCpntSettingsItems("Aggro");
		AddValue(file.m_aoItems, "Weak", 1, "0", 4, false);
		if (minor >= 1)
		{
			AddValue(file.m_aoItems, "Strong", 1, "0", 1, false);
			AddValue(file.m_aoItems, "Ranged", 1, "0", 5, false);
			// The 4 sits in the integer slot while the float slot holds 0, so reading back 4.0
			// shows that the integer was converted.
			if (minor == 1)
				AddValue(file.m_aoItems, "Ratio", 1, "0", 4, false); // an integer then
			else
				AddValue(file.m_aoItems, "Ratio", 0, "2.5", 0, false);
		}
		if (minor >= 2)
			AddValue(file.m_aoItems, "Circle", 0, "3.5", 0, false);
		if (minor >= 3)
			AddValue(file.m_aoItems, "Input", 2, "0", 0, true);
		return file;
	}

	// At minor 0 the type argument is not written at all, and the reader keeps its default type.
	oSLegacyFile AttackerFile(unsigned minor, int type)
	{
		oSLegacyFile file;
		// The attacker settings derive from the attack position settings, so both classes are
		// listed, each with its own minor, and the base's fields come before the attacker's.
		file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, c_oValuePicker1, c_oUnion0,
			{"oCEntityCpntAttackPosComputerSettings", 272380811, 1, 207651625}, {"oCK7EntityCpntAggroAttackerSettings", 279966453, minor, 272380811}};
		file.m_aoItems = oCpntSettingsItems("Attacker");
		oAddPicker(file.m_aoItems, "", "Detect", "Detect");
		// Three different numbers show up a shift in the reading order: m_fMaxRange must receive
		// the last, 2.5.
		for (char const* f : {"0.5", "1.5", "2.5"})
			file.m_aoItems.push_back({'f', "", f});
		oAddPicker(file.m_aoItems, "", "Profile", "Profile");
		if (minor >= 1)
			file.m_aoItems.push_back({'i', "", std::to_string(type)});
		if (minor >= 2)
			for (char const* n : {"1", "2", "3"})
				file.m_aoItems.push_back({'i', "", n});
		if (minor >= 3)
			AddValue(file.m_aoItems, "Time", 0, "0.75", 0, false);
		if (minor >= 4)
			AddValue(file.m_aoItems, "Chance", 0, "0.4", 0, false);
		return file;
	}
} // namespace

// Each minor reads its own fields and keeps the defaults of the later ones;
// minor 1's integer ratio becomes the float default of the same value.
TEST(K7AggroStoredForms, TargetMinors)
{
	for (unsigned minor : {0u, 1u, 2u, 3u})
	{
		SCOPED_TRACE("aggro target 1." + std::to_string(minor));
		// The test owns both records and deletes them at the end of each pass. The checks between
		// are EXPECT ones, since a fatal one would return early and leak them.
		auto& text = oTestNewRecord<oCK7EntityCpntAggroTargetSettings>();
		auto& binary = oTestNewRecord<oCK7EntityCpntAggroTargetSettings>();
		oExpectBothFormats(TargetFile(minor), text, binary);
		oCK7EntityCpntAggroTargetSettings const& s = binary;
		EXPECT_EQ(s.m_oNbWeakMeleeSlotValuePicker.GetDefaultValue().GetInt(), 4);
		EXPECT_EQ(Name(s.m_oNbWeakMeleeSlotValuePicker), "Weak");
		// Strong is stored as 1 and Ranged as 5 against defaults of 2, so minor 0 must give 2 for
		// both.
		EXPECT_EQ(s.m_oNbStrongMeleeSlotValuePicker.GetDefaultValue().GetInt(), minor >= 1 ? 1 : 2);
		EXPECT_EQ(s.m_oNbRangedSlotValuePicker.GetDefaultValue().GetInt(), minor >= 1 ? 5 : 2);
		oCEntityValueUnion const& ratio = s.m_oAttackerPerAttackRatioValuePicker.GetDefaultValue();
		EXPECT_EQ(ratio.GetType(), oCEntityValueUnion::Float) << "always a float";
		EXPECT_FLOAT_EQ(ratio.GetFloat(), minor == 0 ? 3.f : minor == 1 ? 4.f
																		: 2.5f);
		// Minor 1's file does name the publisher Ratio, but the conversion drops it along with the
		// integer type. From minor 2 the name survives.
		EXPECT_EQ(Name(s.m_oAttackerPerAttackRatioValuePicker), minor == 1 ? "" : minor == 0 ? ""
																							 : "Ratio")
			<< "minor 1: reset to a plain float";
		EXPECT_FLOAT_EQ(s.m_oAggroCircleSizeValuePicker.GetDefaultValue().GetFloat(), minor >= 2 ? 3.5f : 2.f);
		EXPECT_EQ(s.m_oNeedPlayerInputValuePicker.GetDefaultValue().GetBool(), minor >= 3);
		oDelete(&text);
		oDelete(&binary);
	}
}

TEST(K7AggroStoredForms, AttackerMinors)
{
	for (unsigned minor : {0u, 1u, 2u, 3u, 4u})
	{
		SCOPED_TRACE("aggro attacker 1." + std::to_string(minor));
		auto& text = oTestNewRecord<oCK7EntityCpntAggroAttackerSettings>();
		auto& binary = oTestNewRecord<oCK7EntityCpntAggroAttackerSettings>();
		// Type 3 is Ranged, unlike the default Melee, so minor 0 and the later minors give
		// different results.
		oExpectBothFormats(AttackerFile(minor, 3), text, binary);
		oCK7EntityCpntAggroAttackerSettings const& s = binary;
		EXPECT_EQ(Name(s.m_oDetectorPicker), "Detect") << "the base first";
		EXPECT_FLOAT_EQ(s.m_fMaxRange, 2.5f);
		EXPECT_EQ(s.m_eAttackerType, minor >= 1 ? oEK7AttackerType::Ranged : oEK7AttackerType::Melee);
		EXPECT_EQ(s.m_iAdditionalWeakSlot, minor >= 2 ? 1 : 0);
		EXPECT_EQ(s.m_iAdditionalRangedSlot, minor >= 2 ? 3 : 0);
		EXPECT_FLOAT_EQ(s.m_oTimeAfterPreviousAggroAttackValuePicker.GetDefaultValue().GetFloat(), minor >= 3 ? 0.75f : 0.5f);
		EXPECT_FLOAT_EQ(s.m_oMultiAggroAttackChanceValuePicker.GetDefaultValue().GetFloat(), minor >= 4 ? 0.4f : 0.15f);
		oDelete(&text);
		oDelete(&binary);
	}
}

// An attacker type outside [0, 7) is refused in both formats.
TEST(K7AggroStoredForms, AttackerTypeOutOfRange)
{
	struct oSRow
	{
		int m_iType;
		bool m_bLoads;
		char const* m_szWhy;
	} const rows[] = {
		{0, true, "No Aggro"},
		{6, true, "PNJ, the last one"},
		{7, false, "one past the table"},
		{-1, false, "negative"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Minor 4 stores every field, the type among them, so the type is the only thing that
		// varies between rows.
		oSLegacyFile const file = AttackerFile(4, row.m_iType);
		for (bool asBinary : {false, true})
		{
			auto& s = oTestNewRecord<oCK7EntityCpntAggroAttackerSettings>();
			// A refused load may report on stderr. The capture keeps that out of the test output,
			// and it must be ended before the next pass starts another, as gtest allows one at a
			// time.
			testing::internal::CaptureStderr();
			bool const loaded = oTestLoadObject(s, asBinary ? file.Binary() : file.Text(), asBinary);
			testing::internal::GetCapturedStderr();
			EXPECT_EQ(loaded, row.m_bLoads) << (asBinary ? "binary" : "text");
			// After a refusal the record's type is left unchecked; only the failed load matters.
			if (loaded)
			{
				EXPECT_EQ(int(s.m_eAttackerType), row.m_iType);
			}
			oDelete(&s);
		}
	}
	EXPECT_EQ(oEK7AttackerType::GetLabel(2), "Strong Melee");
	EXPECT_EQ(oEK7AttackerType::GetLabel(7), "");
}
