// The shop's item lists, the fighting-upgrade list and the game-menu
// settings object: what a stored list of another length loads, what an
// older settings object keeps, both object formats, and the registries
// that forget only their own entry.

#include <gtest/gtest.h>

#include <climits>

#include <regex>
#include <string>
#include <vector>

#include "Basis/oGameReport.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/FrontEnd/Menus/oK7ShopMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"
#include "Tarn/FrontEnd/oK7GameMenuSettingsGo.h"
#include "Tarn/FrontEnd/oK7ShopItemDescs.h"

namespace
{
	oCTResourceRef<oCTexture> oItemPicture(std::string const& path) { return oCTResourceRef<oCTexture>(oCTStrLiteral<char>("ui"), oCTStr<char>(path.c_str())); }

	// Each value differs from the entry's default (price 200 and up against 100, a dependence
	// against none) and carries the index, so both a reset entry and a misplaced one show. Entry
	// 21 costs 221, the number the surplus copies replace.
	void oFillTechnics(oCK7TechnicItemDescListGo& list)
	{
		for (unsigned i = 0; i < oCK7TechnicItemDescListGo::c_uLength; ++i)
		{
			oCK7TechnicItemDesc& item = list.m_oItems.m_aoItems[i];
			item.m_oTitle.Set(oCResourceRef(), oCTString<char>(("Technic" + std::to_string(i)).c_str()));
			item.m_rLargeTexture = oItemPicture("Technic" + std::to_string(i) + ".png");
			item.m_uPrice = 200 + i;
			item.m_uDependence = i + 1;
			item.m_bHasDependence = true;
			item.m_sInputId = "Light Attack";
		}
	}

	// Where each top-level block of that class starts in a saved text.
	std::vector<size_t> oBlocksOf(std::string const& text, char const* className)
	{
		std::smatch match;
		std::vector<size_t> blocks;
		// The text declares each class once with a number, and the objects refer to that number.
		// Without a declaration the result is empty, and the size checks of the callers stop the
		// test.
		if (!std::regex_search(text, match, std::regex(std::string("\\*Class(\\d+)=") + className + "\\[")))
			return blocks;
		// The line break after the number is part of the mark, so class 1 is not found inside
		// class 12.
		std::string const mark = "=C" + match[1].str() + "\n{\n";
		for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
			blocks.push_back(text.rfind('\n', at) + 1);
		return blocks;
	}

	// A registry of the game, empty again when the test ends.
	struct oRegistries
	{
		~oRegistries()
		{
			for (oIK7ShopItemDescListGo const* list : m_apSeen)
				for (unsigned c = 0; c < oSK7CategoryItems::Count; ++c)
				{
					oCK7ShopMenuGs::GrabItemLists().Unregister(*list, oSK7CategoryItems::EType(c));
					oCK7GameMenuGs::GrabItemLists().Unregister(*list, oSK7CategoryItems::EType(c));
				}
		}
		std::vector<oIK7ShopItemDescListGo const*> m_apSeen;
	};
} // namespace

TEST(K7ShopItemDescs, AFixedListKeepsItsFirstEntriesDropsTheSurplusAndResetsTheMissing)
{
	oCK7TechnicItemDescListGo list;
	oFillTechnics(list);
	std::string const text = oTestSaveObject(list, false);
	std::vector<size_t> const blocks = oBlocksOf(text, "oCK7TechnicItemDesc");
	ASSERT_EQ(blocks.size(), 22u);
	// Everything before this line is reused as it is; the rows replace only the count and the
	// entries after it.
	size_t const length = text.find("u|Array.Length=22\n");
	ASSERT_NE(length, std::string::npos);
	size_t const first = length + std::string("u|Array.Length=22\n").size();
	// The last closing brace belongs to the list itself, so the text from first up to here is
	// exactly the 22 entries.
	size_t const end = text.rfind("}\n");
	// Two more entries after the 22nd: copies of it, another price.
	std::string const surplus = std::regex_replace(text.substr(blocks[21], end - blocks[21]), std::regex("u\\|\\(null\\)=221\n"), "u|(null)=999\n");
	struct
	{
		unsigned m_uStored;
		std::string m_sExtra;
		// How many leading entries must carry stored values. It never exceeds 22, the fixed
		// length, whatever count the text gives.
		unsigned m_uFilled;
		char const* m_szWhy;
	} const rows[] = {
		{24, surplus + surplus, 22, "24 stored: the first 22 read, two dropped"},
		{10, "", 10, "10 stored: 10 to 21 at their defaults"},
		{0, "", 0, "none stored: every entry at its default"},
	};
	for (auto const& row : rows)
	{
		std::string stored = text.substr(0, length) + "u|Array.Length=" + std::to_string(row.m_uStored) + "\n";
		// Cuts after the last stored entry and closes the list again. For 10 the cut is at
		// blocks[10], which keeps entries 0 to 9; for 24 everything up to end is kept and the two
		// extra copies follow.
		stored += text.substr(first, (row.m_uStored < 22 ? blocks[row.m_uStored] : end) - first) + row.m_sExtra + text.substr(end);
		oCK7TechnicItemDescListGo read;
		// The target is filled first, so an entry the load merely skipped would keep its old
		// values. With 10 stored, entry 12 must read 100, not the 212 it held before.
		oFillTechnics(read);
		ASSERT_TRUE(oTestLoadObject(read, stored, false)) << row.m_szWhy;
		// The length is that of the type, not of the stored text, so the loop below may index all
		// 22.
		ASSERT_EQ(read.GetLength(), 22u);
		for (unsigned i = 0; i < 22; ++i)
		{
			oIK7ShopItemDesc const& item = read.GetItemDesc(i);
			bool const filled = i < row.m_uFilled;
			EXPECT_EQ(item.GetPrice(), filled ? 200 + i : 100u) << row.m_szWhy << ", entry " << i;
			EXPECT_EQ(item.HasDependence(), filled) << row.m_szWhy << ", entry " << i;
			EXPECT_EQ(item.GetDependence(), filled ? i + 1 : 0u) << row.m_szWhy << ", entry " << i;
			EXPECT_EQ(oTestStr(item.GetTitle().GetId()), filled ? "Technic" + std::to_string(i) : "") << row.m_szWhy << ", entry " << i;
		}
	}
	for (bool binary : {false, true})
	{
		std::string const data = oTestSaveObject(list, binary);
		oCK7TechnicItemDescListGo read;
		ASSERT_TRUE(oTestLoadObject(read, data, binary)) << (binary ? "binary" : "text");
		EXPECT_EQ(oTestStr(read.GetItemDesc(5).GetLargeTexture().GetPath()), "Technic5.png");
		EXPECT_EQ(oTestStr(read.GetItemDesc(5).GetInputId()), "Light Attack");
		// Saving the loaded list again must give the same bytes, which covers the stored fields
		// not checked one by one.
		EXPECT_EQ(oTestSaveObject(read, binary), data) << (binary ? "binary" : "text");
	}
}

TEST(K7ShopItemDescs, AnObjectNeverDependsAndKeepsTheFieldsNothingReads)
{
	oCK7ObjectItemDescListGo list;
	oCK7ObjectItemDesc& heal = list.m_oItems.m_aoItems[1];
	heal.m_uPrice = 40;
	// This value and the sentences and picture around it play no part in the shop, but they are
	// stored, so a load must carry them through in the right order for the fields after them to be
	// read correctly.
	heal.m_uValueE = 7;
	heal.m_oSentenceA.Set(oCResourceRef(), oCTStrLiteral<char>("A"));
	heal.m_oSentenceF.Set(oCResourceRef(), oCTStrLiteral<char>("F"));
	heal.m_rPictureD = oItemPicture("D.png");
	for (bool binary : {false, true})
	{
		oCK7ObjectItemDescListGo read;
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(list, binary), binary));
		for (unsigned i = 0; i < read.GetLength(); ++i)
		{
			EXPECT_FALSE(read.GetItemDesc(i).HasDependence()) << "an object depends on nothing";
			// All bits set stands for none here, while a technic without a dependence gives 0.
			// Callers must therefore ask HasDependence first and not judge by the number.
			EXPECT_EQ(read.GetItemDesc(i).GetDependence(), 0xFFFFFFFFu) << "an object depends on nothing";
		}
		oCK7ObjectItemDesc const& got = read.m_oItems.m_aoItems[1];
		EXPECT_EQ(got.GetPrice(), 40u);
		EXPECT_EQ(got.m_uValueE, 7u) << (binary ? "binary" : "text");
		EXPECT_EQ(oTestStr(got.m_oSentenceA.GetId()), "A");
		// The last field in the stored order: a field left out or read twice before it would leave
		// a wrong text here.
		EXPECT_EQ(oTestStr(got.m_oSentenceF.GetId()), "F") << "F is stored last, after the value";
		EXPECT_EQ(oTestStr(got.m_rPictureD.GetPath()), "D.png");
	}
	EXPECT_EQ(list.GetLength(), 2u);
	EXPECT_EQ(oCK7UpgradeItemDescListGo().GetLength(), 20u);
}

TEST(K7ShopItemDescs, APriceAboveIntMaxIsAnErrorBeforeTheStart)
{
	oCK7TechnicItemDescListGo list;
	// The largest price that still fits a signed int; one more, set further down, is the first
	// that does not.
	list.m_oItems.m_aoItems[3].m_uPrice = unsigned(INT_MAX);
	oCGameReport report;
	list.GameCheck(oSGameCheck::PreStart, report);
	EXPECT_EQ(report.GetEntryCount(oSGameReportLevel::Error), 0u) << "INT_MAX itself is payable";
	// Added in unsigned, because INT_MAX + 1 would overflow an int.
	list.m_oItems.m_aoItems[5].m_uPrice = unsigned(INT_MAX) + 1u;
	list.GameCheck(oSGameCheck::PreStart, report);
	// The report is the same one as before and keeps its entries. Entry 3 at INT_MAX is checked a
	// second time and still adds nothing, so the one error is entry 5's.
	EXPECT_EQ(report.GetEntryCount(oSGameReportLevel::Error), 1u);
}

TEST(K7ShopItemDescs, EachRegistryForgetsOnlyItsOwnList)
{
	oRegistries registries;
	oCK7TechnicItemDescListGo road, quarry;
	oCK7UpgradeItemDescListGo upgrades;
	registries.m_apSeen = {&road, &quarry, &upgrades};
	// The steps build on each other and each row gives the slots after it, so their order is part
	// of the test. Road registers, quarry takes the slot, and when road leaves, the slot must
	// still hold quarry, as the slot's pointer is no longer road's.
	struct
	{
		bool m_bRegister;
		oIK7ShopItemDescListGo* m_pList;
		oIK7ShopItemDescListGo const* m_pTechnics;
		oIK7ShopItemDescListGo const* m_pUpgrades;
		char const* m_szWhy;
	} const steps[] = {
		{true, &road, &road, nullptr, "the first level's technics register"},
		{true, &upgrades, &road, &upgrades, "upgrades go to their own slot"},
		{true, &quarry, &quarry, &upgrades, "a second level's technics replace them"},
		{false, &road, &quarry, &upgrades, "the first level leaving keeps the second's list (the shop still opens)"},
		{false, &quarry, nullptr, &upgrades, "the registered one leaving clears its slot"},
		{false, &upgrades, nullptr, nullptr, "upgrades leave"},
	};
	for (auto const& step : steps)
	{
		// Both menus have a table of their own, so each step is applied to both before either is
		// checked.
		for (oCK7ItemListTable* table : {&oCK7ShopMenuGs::GrabItemLists(), &oCK7GameMenuGs::GrabItemLists()})
			if (step.m_bRegister)
				table->Register(*step.m_pList, step.m_pList->GetCategory());
			else
				table->Unregister(*step.m_pList, step.m_pList->GetCategory());
		for (oCK7ItemListTable* table : {&oCK7ShopMenuGs::GrabItemLists(), &oCK7GameMenuGs::GrabItemLists()})
		{
			EXPECT_EQ(table->Get(oSK7CategoryItems::Technic), step.m_pTechnics) << step.m_szWhy;
			EXPECT_EQ(table->Get(oSK7CategoryItems::Upgrade), step.m_pUpgrades) << step.m_szWhy;
		}
	}
	// There are three categories, 0 to 2; an index past them gives null instead of reading beyond
	// the table.
	EXPECT_EQ(oCK7GameMenuGs::GrabItemLists().Get(3), nullptr) << "no fourth category";
}

TEST(K7ShopItemDescs, TheFightingUpgradeListFindsNothingPastItsEnd)
{
	oCK7FightingUpgradeItemDescListGo list;
	// Unlike the shop's lists this one has no fixed length: it holds as many entries as were
	// added, and the loaded copy must report the same 10.
	for (unsigned i = 0; i < 10; ++i)
		list.m_aoItems.Add().m_rPicture = oItemPicture("Upgrade" + std::to_string(i) + ".png");
	oCK7FightingUpgradeItemDescListGo read;
	ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(list, true), true));
	ASSERT_EQ(read.GetCount(), 10u);
	struct
	{
		unsigned m_uUpgrade;
		bool m_bFound;
		char const* m_szWhy;
	} const rows[] = {
		{9, true, "the last entry"},
		{10, false, "just past the end"},
		{12, false, "the second hero's swing: no entry in a list of 10"},
	};
	for (auto const& row : rows)
	{
		// The upgrade number is the index into the list, and callers must allow for null: 9 gives
		// the tenth entry, while 10 and 12 give nothing.
		oCK7FightingUpgradeItemDesc const* found = read.FindItemDesc(row.m_uUpgrade);
		EXPECT_EQ(found != nullptr, row.m_bFound) << row.m_szWhy;
		if (found)
		{
			EXPECT_EQ(oTestStr(found->GetTexture().GetPath()), "Upgrade9.png");
		}
	}
	oCK7FightingUpgradeItemDescListGo other;
	oCK7FightingUpgradeItemDescListGo::Register(read);
	// Only the registered address clears the pointer, so a list that never registered can always
	// call this when it goes.
	oCK7FightingUpgradeItemDescListGo::Unregister(other);
	EXPECT_EQ(oCK7FightingUpgradeItemDescListGo::GetRegistered(), &read) << "another list leaving takes nothing";
	// The pointer is static and read is a local, so it must be taken back before the test returns.
	oCK7FightingUpgradeItemDescListGo::Unregister(read);
	EXPECT_EQ(oCK7FightingUpgradeItemDescListGo::GetRegistered(), nullptr);
}

namespace
{
	// Puts the index into the names, targets and pictures, so a loaded entry shows which stored
	// one it came from. Tests also fill the object they load into, to see whether missing fields
	// are reset.
	void oFillSettings(oCK7GameMenuSettingsGo& settings)
	{
		for (unsigned i = 0; i < oCK7GameMenuSettingsGo::c_uLevelCount; ++i)
		{
			oCK7LevelSettingsItemDesc& level = settings.m_aoLevelSettings[i];
			level.m_lsLevelName.Set(oCResourceRef(), oCTString<char>(("Chapter" + std::to_string(i)).c_str()));
			level.m_oCheckPoint.SetTargetName(oCTString<char>(("level:Checkpoint" + std::to_string(i)).c_str()));
			level.m_rPicture = oItemPicture("LevelPic" + std::to_string(i) + ".png");
		}
		for (unsigned i = 0; i < oCK7GameMenuSettingsGo::c_uOtherTechnicCount; ++i)
		{
			oCK7OtherTechnicItemDesc& technic = settings.m_aoOtherTechnics[i];
			technic.m_sIdentifier = oCTString<char>(("Technic" + std::to_string(i)).c_str());
			technic.m_lsName.Set(oCResourceRef(), oCTString<char>(("Name" + std::to_string(i)).c_str()));
			technic.m_sInputId = "Heavy Attack";
			technic.m_sInputSecId = "Light Attack";
		}
	}
} // namespace

TEST(K7GameMenuSettingsGo, OlderObjectsLoadWithoutTheirLaterFields)
{
	oCK7GameMenuSettingsGo settings;
	oFillSettings(settings);
	std::string const text = oTestSaveObject(settings, false);
	std::vector<size_t> const technics = oBlocksOf(text, "oCK7OtherTechnicItemDesc");
	ASSERT_EQ(technics.size(), 12u);
	// Searches backwards from the first technic, so it finds the length line of that very array
	// and not another array of 12.
	size_t const others = text.rfind("u|Array.Length=12\n", technics[0]);
	size_t const end = text.rfind("}\n");
	ASSERT_NE(others, std::string::npos);

	// Minor 0: the other technics are not stored.
	std::string older = text.substr(0, others) + text.substr(end);
	// The version in the class line has to go down together with the data, since it tells the
	// loader that the array is not there. The number in brackets is kept through $1.
	older = std::regex_replace(older, std::regex("oCK7GameMenuSettingsGo\\[(\\d+)\\]\\(1\\.1\\)"), "oCK7GameMenuSettingsGo[$1](1.0)");
	oCK7GameMenuSettingsGo read;
	oFillSettings(read);
	ASSERT_TRUE(oTestLoadObject(read, older, false));
	for (oCK7OtherTechnicItemDesc const& technic : read.m_aoOtherTechnics)
	{
		// The object was filled with Technic0 and so on before the load, so reading the default
		// here proves that the missing array was reset, not left alone.
		EXPECT_EQ(oTestStr(technic.m_sIdentifier), "Identifier") << "minor 0 has no other technics";
		EXPECT_EQ(oTestStr(technic.m_lsName.GetId()), "");
		EXPECT_TRUE(technic.m_sInputId.IsEmpty());
	}
	// What stands before the cut still loads from the stored text.
	EXPECT_EQ(oTestStr(read.GetLevelItem(2).m_oCheckPoint.GetTargetName()), "level:Checkpoint2");

	// A chapter of minor 0 ends before its picture.
	std::string noPicture = std::regex_replace(text, std::regex("s\\|\\(null\\)=ui\ns\\|\\(null\\)=LevelPic\\d\\.png\n"), "");
	// Only the chapter class goes down to 1.0; the settings object stays at 1.1, so its technics
	// are still expected after the shortened chapters.
	noPicture = std::regex_replace(noPicture, std::regex("oCK7LevelSettingsItemDesc\\[(\\d+)\\]\\(1\\.1\\)"), "oCK7LevelSettingsItemDesc[$1](1.0)");
	oCK7GameMenuSettingsGo chapters;
	oFillSettings(chapters);
	ASSERT_TRUE(oTestLoadObject(chapters, noPicture, false));
	for (unsigned i = 0; i < oCK7GameMenuSettingsGo::c_uLevelCount; ++i)
	{
		EXPECT_TRUE(chapters.GetLevelItem(i).m_rPicture.IsEmpty()) << "chapter " << i;
		EXPECT_EQ(oTestStr(chapters.GetLevelItem(i).m_lsLevelName.GetId()), "Chapter" + std::to_string(i));
	}
	// The last entry of the array behind the chapters. It is right only if each chapter read
	// exactly its shorter length and left the reader at the proper place.
	EXPECT_EQ(oTestStr(chapters.m_aoOtherTechnics[11].m_sIdentifier), "Technic11");
	// An index past the last chapter gives the first one rather than null, so the returned
	// reference is valid for any number. Comparing addresses shows that it is the entry itself and
	// not a copy.
	EXPECT_EQ(&chapters.GetLevelItem(6), &chapters.GetLevelItem(0)) << "no chapter reads as chapter 0";

	for (bool binary : {false, true})
	{
		std::string const data = oTestSaveObject(settings, binary);
		oCK7GameMenuSettingsGo again;
		ASSERT_TRUE(oTestLoadObject(again, data, binary));
		// Filled by the search next to the returned entry; Technic9 was stored at index 9.
		unsigned position = 0;
		oCK7OtherTechnicItemDesc const* found = again.FindOtherTechnic(oCTStrLiteral<char>("Technic9"), position);
		ASSERT_NE(found, nullptr);
		EXPECT_EQ(position, 9u);
		EXPECT_EQ(oTestStr(found->m_sInputSecId), "Light Attack");
		EXPECT_EQ(oTestStr(again.GetLevelItem(5).m_rPicture.GetPath()), "LevelPic5.png");
		// The owner is not taken from the saved object: it must be the new one, or the checkpoints
		// would be resolved for the wrong object.
		EXPECT_EQ(again.GetLevelItem(1).m_oCheckPoint.GetOwner(), &again) << "the checkpoints resolve for the object that holds them";
		EXPECT_EQ(oTestSaveObject(again, binary), data) << (binary ? "binary" : "text");
	}
}

TEST(K7GameMenuSettingsGo, OnlyTheRegisteredObjectClearsTheMenusPointer)
{
	oCK7GameMenuSettingsGo first, second;
	// The same rule as for the item lists, with a single pointer. The rows run in order, and the
	// last one leaves the pointer null, so nothing refers to the two locals after the test.
	struct
	{
		bool m_bRegister;
		oCK7GameMenuSettingsGo* m_pObject;
		oCK7GameMenuSettingsGo const* m_pAfter;
		char const* m_szWhy;
	} const steps[] = {
		{true, &first, &first, "registered"},
		{false, &second, &first, "another object leaving leaves the pointer"},
		{true, &second, &second, "a later registration replaces it"},
		{false, &first, &second, "the earlier one leaving takes nothing"},
		{false, &second, nullptr, "the registered one clears it"},
	};
	for (auto const& step : steps)
	{
		if (step.m_bRegister)
			oCK7GameMenuGs::RegisterGameMenuSettings(step.m_pObject);
		else
			oCK7GameMenuGs::UnregisterGameMenuSettings(step.m_pObject);
		EXPECT_EQ(oCK7GameMenuGs::GetGameMenuSettings(), step.m_pAfter) << step.m_szWhy;
	}
}
