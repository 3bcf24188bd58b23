// The component filter: which components an entity creates for the choices
// of its record, the grouping refresh, group records of minor 0, records
// that own their group records through copies, and damaged files.
#include <gtest/gtest.h>

#include <functional>

#include "GameEntity/Logic/oEntityCpntFilter.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "LogicTestTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// "Filter" groups Red (Look|Red), Blue and Shared (Look|Blue), Big and
	// Shared again (Size|Big); "Loose" names Free but has no group; Plain is
	// named by nothing.
	struct oSFilterTemplate
	{
		oSTestTemplate m_oTemplate;
		oCEntityCpntFilterSettings& m_oFilter = oAddLogicEntry<oCEntityCpntFilterSettings>(m_oTemplate, "Filter");
		oSFilterTemplate()
		{
			m_oFilter.AddItem("Look|Red").AddCpnt("Red");
			oCEntityCpntFilterSettingsItem& blue = m_oFilter.AddItem("Look|Blue");
			blue.AddCpnt("Blue");
			blue.AddCpnt("Shared");
			oCEntityCpntFilterSettingsItem& big = m_oFilter.AddItem("Size|Big");
			big.AddCpnt("Big");
			big.AddCpnt("Shared");
			m_oFilter.AddItem("Loose").AddCpnt("Free");
			m_oFilter.RefreshGroupSettings();
			for (char const* name : {"Red", "Blue", "Shared", "Big", "Free", "Plain"})
				m_oTemplate.Add(name);
		}
	};

	oCEntityCpntFilterPersistentData* oNewFilterRecord(char const* name)
	{
		auto* record = oCTRegisterClass<oCEntityCpntFilterPersistentData>::MetaClass()->CreateObjectPtrT<oCEntityCpntFilterPersistentData>();
		record->SetName(oCHashId(oCTStr<char>(name)));
		return record;
	}

	std::string oCreated(oCEntity const& e)
	{
		std::string names;
		for (char const* name : {"Red", "Blue", "Shared", "Big", "Free", "Plain"})
			if (oLogicCpnt(e, name))
				names += (names.empty() ? "" : " ") + std::string(name);
		return names;
	}
} // namespace

TEST(LogicFilter, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntFilterSettings", 283936076, "oIEntityCpntSettings", 1, 5, false},
		{"oCEntityCpntFilterSettingsItem", 283936060, "oISerializable", 1, 2, false},
		{"oCEntityCpntFilterSettingsGroup", 283936050, "oISerializable", 1, 2, false},
		{"oCEntityCpntFilterSettingsItemDependency", 283936020, nullptr, 1, 0, false},
		{"oCEntityCpntFilterPersistentData", 283936040, "oCEntityCpntPersistentData", 1, 1, false},
		{"oCEntityCpntFilterGroupPersistentData", 283936030, "oISerializable", 1, 2, false},
		{"oCEntityCpntFilter", 283936090, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCEntityCpntFilterSettings filter;
	EXPECT_EQ(filter.GetCpntMetaClass(), oCTRegisterClass<oCNullClass>::MetaClass());
	EXPECT_EQ(filter.NewCpnt(), nullptr) << "no component is ever made for the filter";
	EXPECT_EQ(filter.GetDisplayPriority(), 990);
	EXPECT_EQ(oTestStr(oSFilterGroupState::GetLabel(oSFilterGroupState::None)), "<None>");
}

// Each row gives the filter's record the choices of its groups (none: no
// record at all) and lists the components the entity creates.
TEST(LogicFilter, ChoicesDecideTheComponents)
{
	struct oSRow
	{
		char const* m_szWhy;
		std::function<void(oCTestRecords&)> m_fnRecord;
		char const* m_szCreated;
	};
	auto const choose = [](std::vector<std::pair<char const*, char const*>> choices) {
		return [choices](oCTestRecords& records) {
			oCEntityCpntFilterPersistentData* record = oNewFilterRecord("Filter");
			for (auto const& [group, item] : choices)
			{
				auto* choice = oCTRegisterClass<oCEntityCpntFilterGroupPersistentData>::MetaClass()
								   ->CreateObjectPtrT<oCEntityCpntFilterGroupPersistentData>();
				choice->m_sGroupName = group;
				choice->m_sItem = item;
				choice->m_eState = *item ? oSFilterGroupState::Item : oSFilterGroupState::None;
				record->m_vpGroupData.AddCopy(choice);
			}
			records.m_ap.AddCopy(record);
		};
	};
	oSRow const rows[] = {
		{"no record: every component", [](oCTestRecords&) {}, "Red Blue Shared Big Free Plain"},
		{"a record of another component's name is no filter record for it",
			[](oCTestRecords& r) { r.m_ap.AddCopy(oNewFilterRecord("Other")); }, "Red Blue Shared Big Free Plain"},
		{"an item: its components, none of its group's others, no group without a record", choose({{"Look", "Look|Red"}}), "Red Free Plain"},
		{"an empty choice creates none of the group's items (Shared is Look|Blue's first)", choose({{"Look", ""}, {"Size", "Size|Big"}}), "Big Free Plain"},
		{"two items name one component: the first in the list decides", choose({{"Look", "Look|Red"}, {"Size", "Size|Big"}}),
			"Red Big Free Plain"},
		{"both chosen", choose({{"Look", "Look|Blue"}, {"Size", "Size|Big"}}), "Blue Shared Big Free Plain"},
		{"names compare exactly", choose({{"Look", "look|red"}, {"Size", "Size|Big "}}), "Free Plain"},
		{"the first record of a group counts", choose({{"Look", "Look|Red"}, {"Look", "Look|Blue"}}), "Red Free Plain"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSFilterTemplate t;
		oCEntitySettings& settings = t.m_oTemplate.Register();
		oCTestRecords records;
		row.m_fnRecord(records);
		oSEntityWorld world;
		oCEntity& e = world.Spawn(settings, &records);
		EXPECT_EQ(oCreated(e), row.m_szCreated);
		EXPECT_EQ(e.FindFirstEntityCpnt(oCHashId("Filter"), false), nullptr) << "the filter itself has no component";
	}
}

// Items are grouped by the text before their last bar; an item whose name
// ends with its bar leaves the group it made, which goes when empty; items
// gone from the list leave their groups.
TEST(LogicFilter, RefreshGroupSettings)
{
	oCEntityCpntFilterSettings filter;
	oCEntityCpntFilterSettingsItem& deep = filter.AddItem("A|B|C");
	oCEntityCpntFilterSettingsItem& solo = filter.AddItem("Solo|");
	oCEntityCpntFilterSettingsItem& plain = filter.AddItem("Plain");
	oCEntityCpntFilterSettingsItem& one = filter.AddItem("Look|One");
	oCEntityCpntFilterSettingsItem& two = filter.AddItem("Look|Two");
	filter.RefreshGroupSettings();
	ASSERT_EQ(filter.m_apGroups.GetLength(), 2u) << "A|B and Look; Solo made and deleted";
	EXPECT_EQ(oTestStr(filter.m_apGroups[0]->m_sName), "A|B");
	EXPECT_EQ(deep.m_pGroup, filter.m_apGroups[0]);
	EXPECT_EQ(solo.m_pGroup, nullptr) << "no item points at a deleted group";
	EXPECT_EQ(plain.m_pGroup, nullptr);
	oCEntityCpntFilterSettingsGroup* look = filter.FindGroup("Look");
	ASSERT_NE(look, nullptr);
	EXPECT_EQ(look->m_apItems.GetLength(), 2u);
	EXPECT_EQ(one.m_pGroup, look);
	EXPECT_EQ(look->m_eDefaultState, oSFilterGroupState::Undefined);
	EXPECT_EQ(filter.FindGroup("Solo"), nullptr);
	// Renamed out of its group, and one item taken out of the list.
	two.m_sName = "Other|Two";
	filter.m_apItems.FindAndRemove(&one);
	oISerializable::DestroyObject(&one);
	filter.RefreshGroupSettings();
	EXPECT_EQ(filter.FindGroup("Look"), nullptr) << "left empty";
	ASSERT_NE(filter.FindGroup("Other"), nullptr);
	EXPECT_EQ(two.m_pGroup, filter.FindGroup("Other"));
	filter.RefreshGroupSettings();
	EXPECT_EQ(filter.m_apGroups.GetLength(), 2u) << "a second refresh changes nothing";
}

// A record of minor 0 had no state: the item text gave it.
TEST(LogicFilter, GroupRecordsOfMinorZero)
{
	oCEntityCpntFilterPersistentData record;
	ASSERT_TRUE(oTestLoadObject(record, oTestReadFile(TARN_TEST_DATA "/Logic/FilterRecord.minor0.ot"), false));
	ASSERT_EQ(record.m_vpGroupData.GetLength(), 3u);
	struct
	{
		oSFilterGroupState::EType m_eState;
		char const* m_szItem;
	} const expected[] = {{oSFilterGroupState::None, ""}, {oSFilterGroupState::Undefined, ""}, {oSFilterGroupState::Item, "Look|Red"}};
	for (unsigned i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(record.m_vpGroupData[i]->m_eState, expected[i].m_eState);
		EXPECT_EQ(oTestStr(record.m_vpGroupData[i]->m_sItem), expected[i].m_szItem);
	}
	oCTString<char> name;
	record.m_vpGroupData[2]->BuildShortName(name);
	EXPECT_EQ(oTestStr(name), "Look >> Look|Red");
}

// The record owns its group records: a copy through the metaclass (as the
// spawner copies its starting records) has its own, and every record frees
// its own (the sanitizer's leak check sees the rest).
TEST(LogicFilter, RecordCopiesOwnTheirGroupRecords)
{
	oCEntityCpntFilterPersistentData* record = oNewFilterRecord("Filter");
	record->SetChoice("Look", "Look|Red", oSFilterGroupState::Item);
	oCEntityCpntPersistentData* copy = oCopyPersistentData(*record);
	ASSERT_NE(copy, nullptr);
	auto* filterCopy = static_cast<oCEntityCpntFilterPersistentData*>(copy);
	ASSERT_EQ(filterCopy->m_vpGroupData.GetLength(), 1u);
	EXPECT_NE(filterCopy->m_vpGroupData[0], record->m_vpGroupData[0]);
	EXPECT_EQ(oTestStr(filterCopy->m_vpGroupData[0]->m_sItem), "Look|Red");
	oISerializable::DestroyObject(record);
	EXPECT_EQ(oTestStr(filterCopy->m_vpGroupData[0]->m_sItem), "Look|Red") << "the copy outlives the original";
	oISerializable::DestroyObject(copy);
}

// The settings' stored form reads back with its links between items and
// groups; cut files and unknown states fail and keep nothing.
TEST(LogicFilter, StoredForms)
{
	oSFilterTemplate t;
	t.m_oFilter.m_apItems[0]->m_avDependencies.Add().m_sName = "Needs";
	t.m_oFilter.m_apGroups[0]->m_eDefaultState = oSFilterGroupState::Random;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(t.m_oFilter, binary);
		oCEntityCpntFilterSettings back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		EXPECT_EQ(oTestSaveObject(back, binary), saved);
		ASSERT_EQ(back.m_apItems.GetLength(), 4u);
		ASSERT_EQ(back.m_apGroups.GetLength(), 2u);
		EXPECT_EQ(back.m_apItems[1]->m_pGroup, back.m_apGroups[0]) << "links to the read groups";
		EXPECT_EQ(back.m_apGroups[0]->m_apItems[1], back.m_apItems[1]);
		EXPECT_EQ(back.m_apItems[0]->m_pOwner, &back);
		EXPECT_EQ(oTestStr(back.m_apItems[0]->m_avDependencies[0].m_sName), "Needs");
		EXPECT_EQ(back.m_apGroups[0]->m_eDefaultState, oSFilterGroupState::Random);
		for (size_t cut : {saved.size() / 3, saved.size() - 4})
		{
			oCEntityCpntFilterSettings damaged;
			EXPECT_FALSE(oTestLoadObject(damaged, saved.substr(0, cut), binary)) << cut;
			EXPECT_TRUE(damaged.m_apItems.IsEmpty());
		}
	}
	oCEntityCpntFilterPersistentData record;
	record.SetChoice("Look", "Look|Red", oSFilterGroupState::Item);
	std::string text = oTestSaveObject(record, false);
	size_t const at = text.find("i|m_eState=3");
	ASSERT_NE(at, std::string::npos);
	text.replace(at, std::strlen("i|m_eState=3"), "i|m_eState=4");
	oCEntityCpntFilterPersistentData bad;
	EXPECT_FALSE(oTestLoadObject(bad, text, false)) << "a state outside the four";
	EXPECT_TRUE(bad.m_vpGroupData.IsEmpty());
}
