// The stored forms of the enemy controller, the behaviour base and the
// enemy spawner, typed here from their field tables with the legacy writer:
// old minors with their dropped and converted items, the current minor
// with every row away from its default, both object formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Enemies/K7EnemyWorld.h"
#include "LegacyForms.h"
#include "Support/TestSerialization.h"

using namespace oLegacyForms;

namespace
{
	// The controller's rows up to minor 9, with the hittable (minor 1) below.
	std::vector<oSRow> const c_aoControllerRows = {
		{0, 5, 'P', "Old"},
		{0, 7, 'P', "Old"},
		{0, c_uLatest, 'P', "Base"},
		{0, c_uLatest, 'P', "MoveToAttack"},
		{0, c_uLatest, 'P', "Attack"},
		{0, c_uLatest, 'P', "Stun"},
		{0, 5, 'f', "2.5"}, // the attack cooldown as a plain number
		{1, c_uLatest, 'P', "Hitted"},
		{2, c_uLatest, 'P', "Iced"},
		{3, c_uLatest, 'P', "Alert"},
		{3, c_uLatest, 'P', "TargetFound"},
		{4, c_uLatest, 'P', "IceFx"},
		{5, c_uLatest, 'P', "Alerted"},
		{6, c_uLatest, 'V', "Cooldown"},
		{6, c_uLatest, 'V', "BaseSpeed"},
		{6, c_uLatest, 'V', "AlertDown"},
		{0, 9, 'V', "Old"},
		{7, c_uLatest, 'P', "Aggro"},
		{8, c_uLatest, 'P', "Attacker"},
		{9, c_uLatest, 'V', "AlertUp"},
		{9, c_uLatest, 'V', "AlertDistance"},
		{9, c_uLatest, 'V', "AlertNear"},
	};
	// All six rows end at minor 4, and the controller files store this class at minor 1, so each
	// one is written. Their values are never checked; they only take up their place in the record,
	// where a reader that skipped one would misread the controller's rows behind it.
	std::vector<oSRow> const c_aoHittableMinor1Rows = {
		{0, 4, 'V', "Old"}, {0, 4, 'P', "Old"}, {0, 4, 'P', "Old"}, {0, 4, 'V', "Old", 3}, {0, 4, 'P', "Old"}, {0, 4, 'V', "Old", 7}};

	// Items go in from the base class to the derived one: component settings, the hit picker, the
	// hittable rows, then the controller's rows. Only the controller's minor varies, so a
	// difference between two of these files comes from c_aoControllerRows alone.
	oSLegacyFile oControllerFile(unsigned minor)
	{
		oSLegacyFile file;
		// The last number of an entry is its parent's id: the controller hangs on 274195053, that
		// one on 266337261, and that one on 207651625.
		file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, c_oValuePicker, {"oCEntityCpntHittableSettings", 266337261, 0, 207651625},
			{"oCK7EntityCpntHittableSettings", 274195053, 1, 266337261}, {"oCK7EntityCpntCrazyEnemyControllerSettings", 274522181, minor, 274195053}};
		file.m_aoItems = oCpntSettingsItems("Brain");
		oAddPicker(file.m_aoItems, "m_oActivateOnHit", "", "");
		// The 1 has to match the minor given to oCK7EntityCpntHittableSettings in the class table
		// above, or the rows written would not be the ones that minor announces.
		oAddRows(file, 1, c_aoHittableMinor1Rows);
		oAddRows(file, minor, c_aoControllerRows);
		return file;
	}
} // namespace

// Minor 5 turns the plain cooldown into the picker's default; the dropped
// links and value link are consumed, so the later fields stay aligned.
TEST(K7EnemyStoredForms, ControllerOldMinors)
{
	// Each minor is the last one to hold some dropped row: 5 has the plain cooldown and the first
	// old link, 7 the second old link, 9 the old value link.
	for (unsigned minor : {5u, 7u, 9u})
	{
		SCOPED_TRACE("controller 1." + std::to_string(minor));
		auto& text = oTestNewRecord<oCK7EntityCpntCrazyEnemyControllerSettings>();
		auto& binary = oTestNewRecord<oCK7EntityCpntCrazyEnemyControllerSettings>();
		oExpectBothFormats(oControllerFile(minor), text, binary);
		oCK7EntityCpntCrazyEnemyControllerSettings const& s = binary;
		EXPECT_EQ(Name(s.m_oBaseStateCpnt), "Base");
		EXPECT_EQ(Name(s.m_oStunStateCpnt), "Stun");
		EXPECT_EQ(Name(s.m_oHittedStateCpnt), "Hitted") << "after the plain cooldown";
		EXPECT_EQ(Name(s.m_oAlertedCpnt), "Alerted");
		// The plain 2.5 is a row up to minor 5 only. From minor 6 the value link "Cooldown" is
		// stored instead, and the default is 5.
		EXPECT_FLOAT_EQ(s.m_oAttackCooldown.GetDefaultValue().GetFloat(), minor <= 5 ? 2.5f : 5.f);
		EXPECT_EQ(Name(s.m_oAttackCooldown), minor >= 6 ? "Cooldown" : "");
		EXPECT_EQ(Name(s.m_oAlertDecreaseTime), minor >= 6 ? "AlertDown" : "");
		EXPECT_EQ(Name(s.m_oAggroStateCpnt), minor >= 7 ? "Aggro" : "") << "after the dropped value link";
		EXPECT_EQ(Name(s.m_oAggroAttacker), minor >= 8 ? "Attacker" : "");
		EXPECT_EQ(Name(s.m_oAlertNearCoeff), minor >= 9 ? "AlertNear" : "");
		EXPECT_FLOAT_EQ(s.m_oAlertNearCoeff.GetDefaultValue().GetFloat(), 3.f);
		EXPECT_EQ(Name(s.m_oNoShoesSpawner), "") << "later rows keep their defaults";
		EXPECT_FLOAT_EQ(s.m_fIdlePulseMaxTime, 7.f);
		oDelete(&text);
		oDelete(&binary);
	}
}

// Every row away from its default survives both formats at minor 64.
TEST(K7EnemyStoredForms, ControllerRoundTrip)
{
	auto& s = oTestNewRecord<oCK7EntityCpntCrazyEnemyControllerSettings>();
	// Sized by the enums, so a new link or value joins the round trip by itself, provided
	// CollectLinks fills its slot: an entry left null would be dereferenced below.
	oCEntityCpntPicker const* links[oSK7EnemyLink::Count] = {};
	oCEntityCpntValuePicker const* values[oSK7EnemyValue::Count] = {};
	s.CollectLinks(links, values);
	// The collected pointers lead into s itself, so naming a picker through the cast changes the
	// record that is saved later.
	for (unsigned i = 0; i < oSK7EnemyLink::Count; ++i)
		const_cast<oCEntityCpntPicker*>(links[i])->SetCpntName(oCTStr<char>(("Link" + std::to_string(i)).c_str()));
	for (unsigned i = 0; i < oSK7EnemyValue::Count; ++i)
	{
		auto* v = const_cast<oCEntityCpntValuePicker*>(values[i]);
		v->SetCpntAndSignal(oCTStr<char>(("Value" + std::to_string(i)).c_str()), 1000 + int(i));
		oCEntityValueUnion& d = v->GrabDefaultValue();
		// The change depends on the type so that no default stays as it was: an int of 5 becomes
		// 12, a bool flips, a float of 1 becomes 2.5. The checks on m_oThrowMaxSnaps and
		// m_oNoShoesChance below rely on these steps.
		switch (d.GetType())
		{
		case oCEntityValueUnion::Int: d.SetValue(d.GetInt() + 7); break;
		case oCEntityValueUnion::Bool: d.SetValue(!d.GetBool()); break;
		default: d.SetValue(d.GetFloat() + 1.5f); break;
		}
	}
	// CollectLinks yields pickers only, so the plain numbers and locator names are set by hand. A
	// new plain field needs its own line here, or it makes the trip at its default and proves
	// nothing.
	s.m_fIdlePulseMinTime = 1.f;
	s.m_fIdlePulseMaxTime = 2.f;
	s.m_fDeathPoseRayDown = 0.3f;
	s.m_fDeathPoseRayUp = 0.9f;
	s.m_uDeathPoseMinValidPoints = 3;
	s.m_fBumpRayDistance1 = 2.f;
	s.m_fBumpRayDistance2 = 3.f;
	s.m_oDeathPoseLocator1.m_sLocatorName = "Hips";
	s.m_oDeathPoseLocator2.m_sLocatorName = "HandL";
	s.m_oDeathPoseLocator3.m_sLocatorName = "HandR";
	std::string const saved = oTestSaveObject(s, false);
	auto& fresh = oTestNewRecord<oCK7EntityCpntCrazyEnemyControllerSettings>();
	// Were the two texts equal, the comparison in the loop would also pass for a load that reads
	// nothing.
	EXPECT_NE(saved, oTestSaveObject(fresh, false));
	oDelete(&fresh);
	for (bool asBinary : {false, true})
	{
		auto& again = oTestNewRecord<oCK7EntityCpntCrazyEnemyControllerSettings>();
		ASSERT_TRUE(oTestLoadObject(again, oTestSaveObject(s, asBinary), asBinary));
		// Both formats are judged by saving the loaded record as text again, so one reference
		// serves for the two.
		EXPECT_EQ(oTestSaveObject(again, false), saved) << (asBinary ? "binary" : "text");
		// A field that saving leaves out would be missing from both texts and go unnoticed there,
		// so a few are also read directly.
		EXPECT_EQ(Name(again.m_oNoShoesSpawner), "Link" + std::to_string(oSK7EnemyLink::NoShoesSpawner));
		EXPECT_FLOAT_EQ(again.m_oNoShoesChance.GetDefaultValue().GetFloat(), 2.5f);
		EXPECT_EQ(again.m_oThrowMaxSnaps.GetDefaultValue().GetInt(), 12);
		EXPECT_EQ(again.m_uDeathPoseMinValidPoints, 3u);
		oDelete(&again);
	}
	// A cut record is refused and leaves the plain numbers.
	auto& cut = oTestNewRecord<oCK7EntityCpntCrazyEnemyControllerSettings>();
	std::string const binary = oTestSaveObject(s, true);
	EXPECT_FALSE(oTestLoadObject(cut, binary.substr(0, binary.size() - 40), true));
	// s stores 1 here, so 4 shows that nothing from the cut record stayed in the field.
	EXPECT_FLOAT_EQ(cut.m_fIdlePulseMinTime, 4.f);
	oDelete(&cut);
	oDelete(&s);
}

namespace
{
	// The id 274528044 is the same whatever className is, so a file under the old name differs by
	// the name alone. The test class derived from it adds no items of its own.
	oSLegacyFile oBehaviorFile(unsigned minor, char const* className)
	{
		oSLegacyFile file;
		file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, {className, 274528044, minor, 207651625},
			{"oCK7TestBehaviorSettings", 0x7E57E001u, 0, 274528044}};
		file.m_aoItems = oCpntSettingsItems("Walk");
		// Minor 0 writes none of these, minor 1 the picker, minor 2 also the distances 4 and 1,
		// minor 3 also the factor 2.
		oAddRows(file, minor, {{1, c_uLatest, 'P', "Brain"}, {2, c_uLatest, 'f', "4"}, {2, c_uLatest, 'f', "1"}, {3, c_uLatest, 'f', "2"}});
		return file;
	}
} // namespace

TEST(K7EnemyStoredForms, BehaviorMinorsAndOldName)
{
	struct
	{
		unsigned m_uMinor;
		char const* m_szClass;
		char const* m_szPicker;
		float m_fLeave, m_fReach, m_fFactor;
		char const* m_szWhy;
	} const rows[] = {
		{0, "oIK7EntityCpntEnemyBehaviorSettings", "", 3.f, 0.f, 1.f, "minor 0: the default picker and distances"},
		{1, "oIK7EntityCpntEnemyBehaviorSettings", "Brain", 3.f, 0.f, 1.f, "minor 1: the picker only"},
		{3, "oIK7EntityCpntEnemyBehaviorSettings", "Brain", 4.f, 1.f, 2.f, "minor 3: leave, reach, factor"},
		{3, "oIK7EntityCpntMoveSettings", "Brain", 4.f, 1.f, 2.f, "stored under the old class name"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto& text = oTestNewRecord<oCK7TestBehaviorSettings>();
		auto& binary = oTestNewRecord<oCK7TestBehaviorSettings>();
		oExpectBothFormats(oBehaviorFile(row.m_uMinor, row.m_szClass), text, binary);
		EXPECT_EQ(Name(binary.m_oEnemyControllerPicker), row.m_szPicker);
		EXPECT_TRUE(binary.m_oEnemyControllerPicker.IsEmptyFirstFound()) << "an unnamed picker takes the first controller";
		EXPECT_EQ(binary.m_fLeaveDistance, row.m_fLeave);
		EXPECT_EQ(binary.m_fReachDistance, row.m_fReach);
		EXPECT_EQ(binary.m_fBehaviorFactor, row.m_fFactor);
		oDelete(&text);
		oDelete(&binary);
	}
	oSLegacyFile bad = oBehaviorFile(3, "oIK7EntityCpntEnemyBehaviorSettings");
	// Of the floats in the behaviour rows, 4, 1 and 2, only the reach distance is "1". If that
	// number changes in oBehaviorFile, this loop has to follow, or the file stays valid and the
	// load is not refused.
	for (oSItem& item : bad.m_aoItems)
		if (item.m_sValue == "1" && item.m_cKind == 'f')
			item.m_sValue = "-1";
	auto& refused = oTestNewRecord<oCK7TestBehaviorSettings>();
	testing::internal::CaptureStderr();
	EXPECT_FALSE(oTestLoadObject(refused, bad.Binary(), true)) << "a negative reach distance";
	EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
	EXPECT_EQ(refused.m_fReachDistance, 0.f);
	oDelete(&refused);
}

namespace
{
	// The locator's index in m_aoClasses of oSpawnerFile, counted from 0: serializable, settings,
	// picker, value picker, locator. It must move with that table, as the opening item of the
	// nested object names its class by it.
	constexpr unsigned c_uEnemyLocatorClass = 4;

	// The order of the pushes is the stored order, and most items carry no name, so a block moved
	// or given a wrong minor limit shifts all that follows it.
	oSLegacyFile oSpawnerFile(unsigned minor)
	{
		oSLegacyFile file;
		file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, c_oValuePicker, {"oC3dGraphicObjectCpntLocator", 262619165, 1, 1941868},
			{"oCK7EntityCpntEnemySpawnerSettings", 273923000, minor, 207651625}};
		std::vector<oSItem>& items = file.m_aoItems;
		items = oCpntSettingsItems("Spawn");
		auto goPtr = [&](char const* name) {
			items.push_back({'i', "", "2"});
			items.push_back({'s', "", name});
		};
		goPtr("Grunt");
		if (minor == 0)
			items.push_back({'b', "", "1"});
		if (minor >= 6)
		{
			items.push_back({'{', "", std::to_string(c_uEnemyLocatorClass)});
			oAddPicker(items, "m_oGraphicObject", "", "");
			items.push_back({'s', "m_sLocatorName", "Feet"});
			// An identity matrix with a translation: 0, 5, 10 and 15 are the diagonal, and 13 is
			// the Y of the last row, set to 4. The three floats of the older minors give the same
			// offset, so one check serves for all.
			for (int i = 0; i < 16; ++i)
				items.push_back({'f', "value[]", i == 13 ? "4" : (i % 5 == 0 ? "1" : "0")});
			items.push_back({'b', "m_bExtraFlag", "0"});
			items.push_back({'}', "", ""});
		}
		else
			for (char const* v : {"0", "4", "0"})
				items.push_back({'f', "value[]", v});
		// Stored right before the radius: a reader that did not consume it at minor 0 would end up
		// with a radius of 9 instead of 2.
		if (minor <= 1)
			items.push_back({'f', "", "9"});
		items.push_back({'f', "", "2"}); // radius
		items.push_back({'u', "", "3"}); // the legacy batch
		if (minor >= 2)
			items.push_back({'u', "", "7"});
		if (minor >= 3)
			goPtr("Ring");
		if (minor >= 4)
			items.push_back({'b', "", "1"});
		if (minor >= 5)
			items.push_back({'u', "", "11"});
		if (minor <= 11)
		{
			items.push_back({'b', "", "1"});
			oAddValuePicker(items, "", "Old", 5);
		}
		if (minor >= 8)
			oAddPicker(items, "", "AllA", "AllA");
		// The second picker changes its meaning at minor 14. From 9 to 13 it is another link for
		// all destroyed and wins over the first, so "AllB" is expected; from 14 it is the link for
		// each one destroyed, and "AllA" holds again.
		if (minor >= 9)
			oAddPicker(items, "", minor >= 14 ? "Each" : "AllB", minor >= 14 ? "Each" : "AllB");
		if (minor >= 10)
			oAddValuePicker(items, "", "Count", 5);
		if (minor >= 11)
		{
			items.push_back({'b', "", "1"});
			oAddValuePicker(items, "", "Up", 5);
			oAddValuePicker(items, "", "Side", 5);
		}
		if (minor >= 13)
			items.push_back({'b', "", "0"});
		return file;
	}
} // namespace

TEST(K7EnemyStoredForms, SpawnerMinors)
{
	// The minors lie on both sides of the changes: 5 is the last with a bare vector, 9 the last
	// whose batch counts, 12 lacks the old flag and link but has no forward flag yet, 14 has the
	// new second picker.
	for (unsigned minor : {0u, 5u, 9u, 12u, 14u})
	{
		SCOPED_TRACE("spawner 1." + std::to_string(minor));
		auto& text = oTestNewRecord<oCK7EntityCpntEnemySpawnerSettings>();
		auto& binary = oTestNewRecord<oCK7EntityCpntEnemySpawnerSettings>();
		oExpectBothFormats(oSpawnerFile(minor), text, binary);
		oCK7EntityCpntEnemySpawnerSettings const& s = binary;
		EXPECT_EQ(std::string(s.m_oEntityModel.GetTargetName().GetPtr()), "Grunt");
		EXPECT_EQ(s.m_oSpawnLocator.m_m4Offset.GetTranslation().m_fY, 4.f) << "minors to 5: the stored vector is the offset";
		EXPECT_EQ(s.m_fSpawnRadius, 2.f);
		// The batch of 3 is written at every minor. From minor 10 it must still be read to keep
		// the place, but no longer sets the count.
		EXPECT_EQ(s.m_oSpawnCount.GetDefaultValue().GetInt(), minor <= 9 ? 3 : 1) << "minors to 9: the legacy batch";
		EXPECT_EQ(Name(s.m_oSpawnCount), minor >= 10 ? "Count" : "");
		EXPECT_EQ(std::string(s.m_oCombatArena.GetTargetName().GetPtr()), minor >= 3 ? "Ring" : "");
		EXPECT_EQ(Name(s.m_oOnAllDestroyedCpnt), minor >= 14 ? "AllA" : (minor >= 9 ? "AllB" : ""));
		EXPECT_EQ(Name(s.m_oOnEachDestroyedCpnt), minor >= 14 ? "Each" : "") << "stored from minor 14";
		EXPECT_EQ(s.m_bOwnSpawner, minor >= 11);
		// The flag is stored as 0 from minor 13; before that nothing is stored and it is true.
		EXPECT_EQ(s.m_bForwardActivation, minor < 13);
		oDelete(&text);
		oDelete(&binary);
	}
}
