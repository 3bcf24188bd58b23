// The object state save: entries for the scene's stores, capture from and
// apply to a scene (all levels or one), the stored form against golden
// files and hand-made old saves, the go-state buffer, the entries' texts and
// checks, and broken saves.
//
// The fixture levels and the goldens are rewritten, on purpose only, by
// running the test with TARN_UPDATE_GOLDEN=1 set.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Basis/oGameReport.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Engine/Saves/oMonoStateSave.h"
#include "Engine/Saves/oMultiStateApply.h"
#include "Engine/Saves/oStateStores.h"
#include "StateSaveTestObjects.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	std::string const c_sStateSaveData = TARN_TEST_DATA;

	std::string oShortName(oISerializable const& object)
	{
		oCTString<char> name;
		object.BuildShortName(name);
		return oTestStr(name);
	}

	std::string oEntryNames(oCStateSave const& save)
	{
		std::string text;
		for (oCMultiStateSaveEntry const* entry : save.GetMultiEntries())
			text += oTestStr(entry->GetStorePtr().GetTargetName()) + "=" + std::to_string(entry->GetSavedState()) + " ";
		for (oCMonoStateSaveEntry const* entry : save.GetMonoEntries())
			text += oShortName(*entry) + " | ";
		return text;
	}

	unsigned oItemCount(oCStateSave const& save)
	{
		unsigned count = 0;
		for (oCMonoStateSaveEntry const* entry : save.GetMonoEntries())
			count += entry->GetItems().GetLength();
		return count;
	}

	// The world as a game plays it: values moved away from the level files.
	void oPlay(oCStateTestWorld& world)
	{
		world.Go("Crate").m_iValue = 10;
		world.Go("Barrel").m_iValue = 20;
		world.Go("Chest").m_iValue = 30;
		world.Go("Torch").m_iValue = 40;
		world.Multi("Bridge").SetCurrentState(1, true);
	}

	// Bound to the world's scene, an entry per named store, every level captured.
	void oBindAndCapture(oCStateSave& save, oCStateTestWorld& world)
	{
		save.SetScene(world.Scene());
		save.SynchroEntriesWithScene();
		save.SynchroValuesFromScene(oCTStr<char>());
	}

	// A save captured from a played world, in the binary form.
	std::string oPlayedSave(bool binary)
	{
		oCStateTestWorld world;
		oPlay(world);
		oCStateSave save;
		oBindAndCapture(save, world);
		save.ClearScene();
		return oTestSaveObject(save, binary);
	}

	std::string oAllValues(oCStateTestWorld const& world)
	{
		return world.Values({"Crate", "Barrel", "Chest", "Torch", "Plank1", "Plank2"});
	}
} // namespace

// The fixture levels load into a scene, stores registered newest first.
TEST(StateSave, FixtureLevels)
{
	if (oTestUpdatingGoldens())
		oCStateTestWorld::WriteFixtures(c_sStateSaveData + "/StateSaveTown.level.ot", c_sStateSaveData + "/StateSaveKeep.level.ot");
	oCStateTestWorld world;
	ASSERT_TRUE(world.IsLoaded());
	ASSERT_EQ(world.Scene().GetMultiStateStores().GetLength(), 2u);
	EXPECT_EQ(world.Scene().GetMultiStateStores()[0], &world.Multi("Gate"));
	EXPECT_EQ(world.Scene().GetMonoStateStores().GetLength(), 2u);
	EXPECT_EQ(world.Mono("TownStore").GetEntries().GetLength(), 3u);
	EXPECT_EQ(oTestStr(world.Mono("KeepStore").GetRestrictToLevel()), "Keep");
	EXPECT_EQ(world.Apply("BridgeApply").GetStates().GetLength(), 2u);
	EXPECT_EQ(oAllValues(world), "Crate=1 Barrel=2 Chest=3 Torch=4 Plank1=0 Plank2=0");
	world.Scene().GameStart();
	EXPECT_EQ(world.Values({"Plank1", "Plank2"}), "Plank1=100 Plank2=200") << "the apply object loads the store's state 0 at start";
	EXPECT_EQ(world.Go("Crate").TryGetStateStore(), &world.Mono("TownStore"));
	EXPECT_EQ(world.Go("Plank1").TryGetStateStore(), nullptr);
}

// Capture, the save written as .ob, a fresh scene from the same levels, read
// back and apply: every listed object and every store as captured.
TEST(StateSave, CaptureWriteReadApply)
{
	std::string data;
	{
		oCStateTestWorld world;
		world.Scene().GameStart();
		oPlay(world);
		oCStateSave save;
		oBindAndCapture(save, world);
		EXPECT_EQ(oEntryNames(save), "scene:Gate=0 scene:Bridge=1 scene:KeepStore: 2/2 entries saved | scene:TownStore: 2/3 entries saved | ");
		// Capturing again finds every entry and item through its bound object.
		save.SynchroEntriesWithScene();
		save.SynchroValuesFromScene(oCTStr<char>());
		EXPECT_EQ(save.GetMultiEntries().GetLength(), 2u);
		EXPECT_EQ(save.GetMonoEntries().GetLength(), 2u);
		EXPECT_EQ(oItemCount(save), 5u);
		EXPECT_EQ(world.Go("Lamp").m_uSaves, 0u) << "an object without state gets an item but no record";
		data = oTestSaveObject(save, true);
		save.ClearScene();
		// Unbound: a store of the next scene at the same address is not
		// taken for this one.
		for (oCMultiStateSaveEntry const* entry : save.GetMultiEntries())
			EXPECT_FALSE(entry->GetStorePtr().IsResolved());
		for (oCMonoStateSaveEntry const* entry : save.GetMonoEntries())
			EXPECT_FALSE(entry->GetStorePtr().IsResolved());
	}
	oCStateTestWorld fresh;
	fresh.Scene().GameStart();
	EXPECT_EQ(oAllValues(fresh), "Crate=1 Barrel=2 Chest=3 Torch=4 Plank1=100 Plank2=200");
	oCStateSave read;
	ASSERT_TRUE(oTestLoadObject(read, data, true));
	EXPECT_EQ(oEntryNames(read), "scene:Gate=0 scene:Bridge=1 scene:KeepStore: 2/2 entries saved | scene:TownStore: 2/3 entries saved | ");
	read.SetScene(fresh.Scene());
	read.ApplyToScene(oCTStr<char>());
	EXPECT_EQ(oAllValues(fresh), "Crate=10 Barrel=20 Chest=30 Torch=40 Plank1=101 Plank2=201");
	EXPECT_EQ(fresh.Multi("Bridge").GetCurrentState(), 1u);
	EXPECT_EQ(fresh.Multi("Gate").GetCurrentState(), 0u);
	EXPECT_EQ(fresh.Go("Lamp").m_uLoads, 0u);
	// Item pointers are bound only during a capture or an apply.
	for (oCMonoStateSaveEntry const* entry : read.GetMonoEntries())
		for (oCMonoStateSaveEntryItem const* item : entry->GetItems())
			EXPECT_FALSE(item->GetObjectPtr().IsResolved());
	read.ClearScene();
}

// The stored form, byte for byte, in both formats; reading a golden and
// writing it again gives it back.
TEST(StateSave, GoldenFiles)
{
	for (bool binary : {false, true})
	{
		std::string const name = binary ? "StateSave.ob" : "StateSave.ot";
		std::string const data = oPlayedSave(binary);
		EXPECT_TRUE(oTestMatchesGolden(c_sStateSaveData + "/" + name, data)) << name;
		oCStateSave read;
		ASSERT_TRUE(oTestLoadObject(read, oTestReadFile(c_sStateSaveData + "/" + name), binary)) << name;
		EXPECT_EQ(oTestSaveObject(read, binary), data) << name;
	}
}

// Saves of class version 1.1 and older could hold several entries for one
// store: only the last survives, the survivors in their order. From 1.2 all
// are kept.
TEST(StateSave, OldVersionsKeepTheLastEntryOfAStore)
{
	auto const save = [](char const* version) {
		return std::string("//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n"
						   "*Classes=4\n"
						   "*Class0=oISerializable[1941868](1.0)\n"
						   "*Class1=oCStateSave[112052840](") +
			   version +
			   ")<[1941868]\n"
			   "*Class2=oCMonoStateSaveEntry[112484232](1.0)<[1941868]\n"
			   "*Class3=oCMonoStateSaveEntryItem[112486287](1.0)<[1941868]\n"
			   "*Objects=5\n*SingleObject0=C2\n*SingleObject1=C2\n*SingleObject2=C2\n*SingleObject3=C2\n*SingleObject4=C3\n"
			   "SingleObject0=C2\n{\ni|(null)=2\ns|(null)=scene:TownStore\nu|Vector.Length=0\n}\n"
			   "SingleObject1=C2\n{\ni|(null)=2\ns|(null)=scene:KeepStore\nu|Vector.Length=0\n}\n"
			   "SingleObject2=C2\n{\ni|(null)=2\ns|(null)=scene:TownStore\nu|Vector.Length=0\n}\n"
			   "SingleObject3=C2\n{\ni|(null)=2\ns|(null)=scene:TownStore\nu|Vector.Length=1\nVector[0]=&4\n}\n"
			   "SingleObject4=C3\n{\ni|(null)=2\ns|(null)=Town:Crate\nm_pState=NULL\n}\n"
			   "Object=C1\n{\nu|Vector.Length=0\nu|Vector.Length=4\nVector[0]=&0\nVector[1]=&1\nVector[2]=&2\nVector[3]=&3\n}\n";
	};
	struct
	{
		char const* m_sVersion;
		char const* m_sEntries;
		char const* m_sReason;
	} const cases[] = {
		{"1.0", "scene:KeepStore: 0/0 entries saved | scene:TownStore: 0/1 entries saved | ", "the oldest form: duplicates removed"},
		{"1.1", "scene:KeepStore: 0/0 entries saved | scene:TownStore: 0/1 entries saved | ", "the last of the three survives"},
		{"1.2",
			"scene:TownStore: 0/0 entries saved | scene:KeepStore: 0/0 entries saved | scene:TownStore: 0/0 entries saved | "
			"scene:TownStore: 0/1 entries saved | ",
			"the current form keeps every entry"},
	};
	for (auto const& c : cases)
	{
		oCStateSave read;
		ASSERT_TRUE(oTestLoadObject(read, save(c.m_sVersion), false)) << c.m_sReason;
		EXPECT_EQ(oEntryNames(read), c.m_sEntries) << c.m_sReason;
		for (oCMonoStateSaveEntry const* entry : read.GetMonoEntries())
			EXPECT_EQ(entry->GetParent(), &read) << "every survivor gets its parent after the read";
	}
	oCStateSave refused;
	EXPECT_FALSE(oTestLoadObject(refused, save("1.3"), false)) << "a higher minor version is refused";
	EXPECT_TRUE(refused.GetMonoEntries().IsEmpty());
}

TEST(StateSave, EntriesOnlyForNamedStoresAndNeverRemoved)
{
	oCStateSave save;
	{
		oCStateTestWorld world;
		world.Multi("Gate").ClearGoName();
		world.Mono("KeepStore").ClearGoName();
		oPlay(world);
		save.SetScene(world.Scene());
		save.SynchroEntriesWithScene();
		save.SynchroValuesFromScene(oCTStr<char>());
		EXPECT_EQ(oEntryNames(save), "scene:Bridge=1 scene:TownStore: 2/3 entries saved | ") << "a store without a name gets no entry";
		save.ClearScene();
	}
	// A world in which the store is gone (renamed): its entry stays unbound
	// with its value through capture and apply; the renamed one gets its own.
	oCStateTestWorld other;
	other.Multi("Bridge").SetGoName(oCTStrLiteral<char>("Drawbridge"));
	other.Multi("Gate").ClearGoName();
	other.Mono("KeepStore").ClearGoName();
	save.SetScene(other.Scene());
	save.SynchroEntriesWithScene();
	save.SynchroValuesFromScene(oCTStr<char>());
	EXPECT_EQ(oEntryNames(save), "scene:Bridge=1 scene:Drawbridge=0 scene:TownStore: 2/3 entries saved | ");
	EXPECT_EQ(save.GetMultiEntries()[0]->GetStore(), nullptr);
	save.ApplyToScene(oCTStr<char>());
	EXPECT_EQ(other.Multi("Drawbridge").GetCurrentState(), 0u);
	save.ClearScene();
}

// Capture and apply of one streamed level touch only that level's objects;
// a store restricted to another level is skipped; multi entries ignore the name.
TEST(StateSave, OneLevelByShortName)
{
	oCStateTestWorld world;
	oCStateSave save;
	oBindAndCapture(save, world);
	oPlay(world);
	world.Multi("Gate").SetCurrentState(1, false);

	struct
	{
		char const* m_sLevel;
		char const* m_sSaved;
		char const* m_sReason;
	} const captures[] = {
		{"Nowhere", "scene:Gate=1 scene:Bridge=1 Crate=1 Barrel=2 Chest=3 Torch=4", "a level no store lists: only the multi entries"},
		{"Town", "scene:Gate=1 scene:Bridge=1 Crate=10 Barrel=20 Chest=3 Torch=4", "Town: the store restricted to Keep is skipped"},
		{"Keep", "scene:Gate=1 scene:Bridge=1 Crate=10 Barrel=20 Chest=30 Torch=40", "Keep: both stores, only the Keep objects"},
	};
	for (auto const& c : captures)
	{
		save.SynchroValuesFromScene(oCTStr<char>(c.m_sLevel));
		// What was captured shows in a fresh world that applies it all.
		oCStateTestWorld fresh;
		save.SetScene(fresh.Scene());
		save.ApplyToScene(oCTStr<char>());
		std::string saved = "scene:Gate=" + std::to_string(fresh.Multi("Gate").GetCurrentState()) +
							" scene:Bridge=" + std::to_string(fresh.Multi("Bridge").GetCurrentState()) + " " +
							fresh.Values({"Crate", "Barrel", "Chest", "Torch"});
		EXPECT_EQ(saved, c.m_sSaved) << c.m_sReason;
		save.SetScene(world.Scene());
	}

	// Apply of one level: every multi entry, only that level's items.
	oCStateTestWorld fresh;
	fresh.Scene().GameStart();
	save.SetScene(fresh.Scene());
	save.ApplyToScene(oCTStrLiteral<char>("Keep"));
	EXPECT_EQ(fresh.Values({"Crate", "Barrel", "Chest", "Torch"}), "Crate=1 Barrel=2 Chest=30 Torch=40");
	EXPECT_EQ(fresh.Multi("Bridge").GetCurrentState(), 1u) << "multi entries are applied whatever the name";
	EXPECT_EQ(fresh.Values({"Plank1", "Plank2"}), "Plank1=101 Plank2=201");
	save.ClearScene();
}

// A master-level change makes the next synchronization look the bound
// entries up again; after ClearScene the old scene is no longer heard.
TEST(StateSave, SceneChangesAreHeardWhileBound)
{
	oCStateTestWorld world;
	oCStateSave save;
	save.SetScene(world.Scene());
	save.SynchroEntriesWithScene();
	world.Scene().AsyncChangeMasterLevel(oCResourceRef(oCTStrLiteral<char>("Game"), oCTStrLiteral<char>("Levels/Keep.level.ot")));
	EXPECT_TRUE(save.IsSceneChanged());
	save.SynchroEntriesWithScene();
	EXPECT_FALSE(save.IsSceneChanged());
	EXPECT_EQ(save.GetMultiEntries().GetLength(), 2u);
	save.ClearScene();
	world.Scene().AsyncChangeMasterLevel(oCResourceRef(oCTStrLiteral<char>("Game"), oCTStrLiteral<char>("Levels/Town.level.ot")));
	EXPECT_FALSE(save.IsSceneChanged());
	// Unbound, the owner face answers nothing.
	EXPECT_EQ(save.ResolveGo(oCTStrLiteral<char>("Crate"), oCTStrLiteral<char>("Town")), nullptr);
	EXPECT_TRUE(save.GetSelectableGoList(oIGoPtrOwner::ContextScene).IsEmpty());
}

TEST(StateSave, GoStateBuffer)
{
	oCStateTestGo objects[5];
	objects[1].m_iKind = oCStateTestGo::NoState;
	objects[3].m_iKind = oCStateTestGo::NoState;
	oCGameObject* five[] = {&objects[0], &objects[1], &objects[2], &objects[3], &objects[4]};
	oCGoStateBuffer buffer;
	buffer.Synchronize(oCTBuffer<oCGameObject* const>(five, 5));
	ASSERT_EQ(buffer.GetStates().GetLength(), 5u);
	std::string slots;
	for (oIGoState const* state : buffer.GetStates())
		slots += state ? "R" : "-";
	EXPECT_EQ(slots, "R-R-R") << "objects without state keep a null slot";
	oIGoState const* kept = buffer.GetStates()[0];

	// Three objects, one absent: three slots, the rest destroyed (ASan
	// shows a leak otherwise), the record of a type that fits kept.
	oCGameObject* three[] = {&objects[0], nullptr, &objects[2]};
	buffer.Synchronize(oCTBuffer<oCGameObject* const>(three, 3));
	ASSERT_EQ(buffer.GetStates().GetLength(), 3u);
	EXPECT_EQ(buffer.GetStates()[0], kept);
	EXPECT_EQ(buffer.GetStates()[1], nullptr);

	objects[0].m_iValue = 7;
	buffer.Save(oCTBuffer<oCGameObject* const>(three, 3));
	objects[0].m_iValue = 0;
	// A record whose class is no longer the object's state type is not
	// applied, and is replaced at the next synchronization.
	objects[2].m_iKind = oCStateTestGo::OtherState;
	buffer.Load(oCTBuffer<oCGameObject* const>(three, 3));
	EXPECT_EQ(objects[0].m_iValue, 7);
	EXPECT_EQ(objects[0].m_uLoads, 1u);
	EXPECT_EQ(objects[2].m_uLoads, 0u);
	buffer.Synchronize(oCTBuffer<oCGameObject* const>(three, 3));
	EXPECT_EQ(buffer.GetStates()[2]->GetClassId(), oCStateTestOtherState::c_uClassId);
	buffer.Clear();
	EXPECT_TRUE(buffer.GetStates().IsEmpty());
}

// An item whose record is of another class than its object's state type is
// left unapplied, and replaced at the next capture.
TEST(StateSave, ItemRecordOfAnotherClass)
{
	oCStateTestWorld world;
	oCStateSave save;
	save.SetScene(world.Scene());
	save.SynchroEntriesWithScene();
	oPlay(world);
	save.SynchroValuesFromScene(oCTStr<char>());
	oCStateTestGo& crate = world.Go("Crate");
	crate.m_iKind = oCStateTestGo::OtherState;
	crate.m_iValue = 5;
	save.ApplyToScene(oCTStr<char>());
	EXPECT_EQ(crate.m_iValue, 5);
	EXPECT_EQ(crate.m_uLoads, 0u);
	EXPECT_EQ(world.Go("Barrel").m_uLoads, 1u);
	save.SynchroValuesFromScene(oCTStr<char>());
	crate.m_iValue = 0;
	save.ApplyToScene(oCTStr<char>());
	EXPECT_EQ(crate.m_iValue, 5) << "the new record, of the new class, applies";
	save.ClearScene();
}

TEST(StateSave, EntryTextsAndChecks)
{
	oCStateTestWorld world;
	oCStateSave save;
	oBindAndCapture(save, world);
	oCMonoStateSaveEntry* town = save.GetMonoEntries()[1];
	EXPECT_EQ(oShortName(*town), "scene:TownStore: 2/3 entries saved");
	EXPECT_EQ(oShortName(*town->GetItems()[0]), "Town:Crate");
	EXPECT_EQ(oShortName(*save.GetMultiEntries()[0]), "scene:Gate");
	EXPECT_FALSE(save.GetContainsSceneReference());

	// Two items in the scene context: one Error for the entry; a listed
	// object without item: one Info.
	town->GetItems()[0]->GrabObjectPtr().SetTargetName(oCTStrLiteral<char>("scene:Crate"));
	town->GetItems()[1]->GrabObjectPtr().SetTargetName(oCTStrLiteral<char>("scene:Barrel"));
	EXPECT_TRUE(save.GetContainsSceneReference());
	oCGameReport report;
	save.GameCheck(report);
	std::string texts;
	for (oCGameReportEntry const* entry : report.GetEntries())
		texts += std::to_string(int(entry->GetLevel())) + " " + oTestStr(entry->GetText()) + "\n";
	EXPECT_EQ(texts,
		"1 : Pointer (Multi State Store): scene:Gate is defined in the Scene context\n"
		"1 : Pointer (Multi State Store): scene:Bridge is defined in the Scene context\n"
		"2 Found scene references in scene:TownStore\n"
		"0 Save misses entry for Town:Crate of scene:TownStore\n"
		"0 Save misses entry for Town:Barrel of scene:TownStore\n");
	save.ClearScene();
}

// Broken saves: the read answers false, nothing read stays in the save (also
// when it was bound to a scene), and applying it changes nothing.
TEST(StateSave, BrokenSavesLoadNothing)
{
	std::string const text = oPlayedSave(false);
	std::string const binary = oPlayedSave(true);
	auto const replaced = [&text](std::string const& from, std::string const& to) {
		std::string damaged = text;
		size_t const at = damaged.find(from);
		EXPECT_NE(at, std::string::npos) << from;
		if (at != std::string::npos)
			damaged.replace(at, from.size(), to);
		return damaged;
	};
	struct oSBroken
	{
		std::string m_sData;
		bool m_bBinary;
		std::string m_sReason;
	};
	std::vector<oSBroken> cases = {
		{replaced("*Class6=oCStateTestGoState[2119639042](1.0)<[112028224]", "*Class6=oCStateTestNotAState[2119639044](1.0)<[1941868]"),
			false, "a record class that is not a state record"},
		{replaced("Object=C2\n{\nu|Vector.Length=2\nVector[0]=&0", "Object=C2\n{\nu|Vector.Length=2\nVector[0]=&2"), false,
			"a mono entry in the multi vector"},
		{replaced("*Class2=oCStateSave[112052840](1.2)", "*Class2=oCStateSave[112052840](2.2)"), false, "another major version"},
		{replaced("u|Vector.Length=3", "u|Vector.Length=2000000"), false, "a vector longer than the file"},
		{text.substr(0, text.size() / 2), false, "text cut in the middle"},
	};
	for (size_t cut = 1; cut < binary.size(); cut += 23)
		cases.push_back({binary.substr(0, cut), true, "binary cut at " + std::to_string(cut)});
	for (oSBroken const& c : cases)
	{
		SCOPED_TRACE(c.m_sReason);
		oCStateTestWorld world;
		oCStateSave save;
		save.SetScene(world.Scene());
		save.SynchroEntriesWithScene();
		// As the game save does: cleared, then read.
		save.Clear();
		EXPECT_FALSE(oTestLoadObject(save, c.m_sData, c.m_bBinary));
		EXPECT_TRUE(save.GetMultiEntries().IsEmpty());
		EXPECT_TRUE(save.GetMonoEntries().IsEmpty());
		save.ApplyToScene(oCTStr<char>());
		EXPECT_EQ(oAllValues(world), "Crate=1 Barrel=2 Chest=3 Torch=4 Plank1=0 Plank2=0");
		EXPECT_EQ(world.Multi("Bridge").GetCurrentState(), 0u);
		save.ClearScene();
	}
}

// The items of one level that the store no longer lists are dropped; the
// items of other levels stay.
TEST(StateSave, UnlistedItemsOfOneLevelAreDropped)
{
	oCStateTestWorld world;
	oCStateSave save;
	oBindAndCapture(save, world);
	oCMonoStateSaveEntry& town = *save.GetMonoEntries()[1];
	oCMonoStateStoreGo& store = world.Mono("TownStore");
	// An item of another level, left alone by a pass over Town.
	town.GetItems()[2]->GrabObjectPtr().SetTargetName(oCTStrLiteral<char>("Keep:Lamp"));
	store.RemoveGo(world.Go("Crate"));
	store.RemoveGo(world.Go("Barrel"));
	town._RemoveUnusedEntriesFromSave(store, oCTStrLiteral<char>("Town"));
	ASSERT_EQ(town.GetItems().GetLength(), 1u);
	EXPECT_EQ(oShortName(*town.GetItems()[0]), "Keep:Lamp");
	save.ClearScene();
}

// After the first capture the entries look nothing up until something they
// depend on changes; each change below must be seen by the next capture and
// apply. A stale object would be saved, or touched after it is gone (ASan
// reports that).
TEST(StateSave, LaterCapturesSeeEveryChange)
{
	using oFChange = std::function<void(oCStateTestWorld&, oCStateSave&)>;
	auto const level = [](oCStateTestWorld& world, char const* shortName) -> oCGameLevel& {
		return world.Scene().GetStreamer().FindLevelFromShortName(oCTStr<char>(shortName))->GrabLevel();
	};
	auto const destroy = [](oCGameLevel& level, char const* name) {
		oCGameObject* object = level.FindGameObjectByName(oCTStr<char>(name));
		ASSERT_NE(object, nullptr) << name;
		level.RemoveGameObject(*object);
		oISerializable::DestroyObject(object);
	};
	struct
	{
		oFChange m_fChange;
		char const* m_sGone;
		char const* m_sSaved;
		char const* m_sReason;
	} const cases[] = {
		{[](oCStateTestWorld&, oCStateSave&) {}, "", "Crate Barrel Chest Torch", "nothing changed"},
		{[&](oCStateTestWorld& world, oCStateSave&) { destroy(level(world, "Town"), "Barrel"); }, "Barrel", "Crate Chest Torch",
			"a listed object left the scene and is gone"},
		{[](oCStateTestWorld& world, oCStateSave&) { world.Go("Crate").SetGoName(oCTStrLiteral<char>("Box")); }, "", "Barrel Chest Torch",
			"a listed object was renamed"},
		{[](oCStateTestWorld& world, oCStateSave&) { world.Mono("TownStore").AddGo(world.Go("Plank1")); }, "",
			"Crate Barrel Chest Torch Plank1", "the store lists one more object"},
		{[](oCStateTestWorld&, oCStateSave& save) {
			 save.GetMonoEntries()[1]->GetItems()[0]->GrabObjectPtr().SetTargetName(oCTStrLiteral<char>("Town:Plank2"));
		 },
			"", "Crate Barrel Chest Torch", "an item renamed: its object gets a new item"},
		{[&](oCStateTestWorld& world, oCStateSave& save) {
			 // Out of the scene, Keep's names are found in its own list,
			 // which tells nobody when it changes.
			 world.Scene().RemoveLevel(level(world, "Keep"));
			 save.SynchroValuesFromScene(oCTStr<char>());
			 save.ApplyToScene(oCTStr<char>());
			 destroy(level(world, "Keep"), "Chest");
		 },
			"Chest", "Crate Barrel", "an object gone from a streamed level out of the scene"},
		{[](oCStateTestWorld& world, oCStateSave&) {
			 // Newest first: "Town:" names now look in this empty level.
			 world.Scene().GrabStreamer().AddStreamedLevel(oCTStrLiteral<char>("Town"), oCResourceRef());
		 },
			"", "Chest Torch", "a streamed level of a short name in use comes, out of the scene"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_sReason);
		oCStateTestWorld world;
		std::vector<std::string> names;
		std::vector<oCStateTestGo*> alive;
		for (char const* name : {"Crate", "Barrel", "Chest", "Torch", "Plank1", "Plank2"})
			if (std::string(name) != c.m_sGone)
			{
				names.push_back(name);
				alive.push_back(&world.Go(name));
			}
		oCStateSave save;
		oBindAndCapture(save, world);
		save.ApplyToScene(oCTStr<char>());
		c.m_fChange(world, save);
		std::vector<unsigned> saves;
		for (oCStateTestGo const* object : alive)
			saves.push_back(object->m_uSaves);
		save.SynchroValuesFromScene(oCTStr<char>());
		save.ApplyToScene(oCTStr<char>());
		std::string saved;
		for (size_t i = 0; i < alive.size(); ++i)
			if (alive[i]->m_uSaves > saves[i])
				saved += (saved.empty() ? "" : " ") + names[i];
		EXPECT_EQ(saved, c.m_sSaved);
		save.ClearScene();
		if (!level(world, "Keep").GetScene())
			world.Scene().AddLevel(level(world, "Keep"), true);
	}
}

// An object whose own saving or loading changes the scene: the objects after
// it are looked up again before they are touched, in its entry and in the
// next ones. A stale object would be touched after it is gone (ASan reports
// that), or a renamed one found by its old name.
TEST(StateSave, PassesSeeTheSceneAnObjectChanges)
{
	enum EChange
	{
		Rename,
		Destroy,
	};
	struct
	{
		bool m_bLoad;
		char const* m_sHooked;
		EChange m_eChange;
		char const* m_sChanged;
		char const* m_sTouched;
		char const* m_sReason;
	} const cases[] = {
		{true, "Chest", Rename, "Crate", "Chest Torch Barrel", "an apply renames an object of the next entry"},
		{true, "Chest", Destroy, "Crate", "Chest Torch Barrel", "an apply destroys an object of the next entry"},
		{true, "Crate", Rename, "Barrel", "Chest Torch Crate", "an apply renames a later object of its own entry"},
		{true, "Crate", Destroy, "Barrel", "Chest Torch Crate", "an apply destroys a later object of its own entry"},
		{false, "Chest", Rename, "Crate", "Chest Torch Barrel", "a capture renames an object of the next entry"},
		{false, "Chest", Destroy, "Crate", "Chest Torch Barrel", "a capture destroys an object of the next entry"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_sReason);
		oCStateTestWorld world;
		oCStateSave save;
		oBindAndCapture(save, world);
		// Later passes run from what the first ones found.
		save.ApplyToScene(oCTStr<char>());
		save.SynchroValuesFromScene(oCTStr<char>());
		save.ApplyToScene(oCTStr<char>());
		oCStateTestGo& changed = world.Go(c.m_sChanged);
		std::function<void()> const change = [&world, &changed, c]() {
			if (c.m_eChange == Rename)
				changed.SetGoName(oCTStrLiteral<char>("Box"));
			else
			{
				oCGameLevel& level = *changed.GetLevel();
				level.RemoveGameObject(changed);
				oISerializable::DestroyObject(&changed);
			}
		};
		bool done = false;
		oCStateTestGo& hooked = world.Go(c.m_sHooked);
		(c.m_bLoad ? hooked.m_fOnLoad : hooked.m_fOnSave) = [&done, &change]() {
			if (!done)
				change();
			done = true;
		};
		std::vector<std::pair<std::string, oCStateTestGo*>> alive;
		std::vector<unsigned> before;
		for (char const* name : {"Chest", "Torch", "Crate", "Barrel"})
			if (c.m_eChange == Rename || std::string(name) != c.m_sChanged)
			{
				alive.emplace_back(name, &world.Go(name));
				before.push_back(c.m_bLoad ? alive.back().second->m_uLoads : alive.back().second->m_uSaves);
			}
		if (c.m_bLoad)
			save.ApplyToScene(oCTStr<char>());
		else
			save.SynchroValuesFromScene(oCTStr<char>());
		std::string touched;
		for (size_t i = 0; i < alive.size(); ++i)
			if ((c.m_bLoad ? alive[i].second->m_uLoads : alive[i].second->m_uSaves) > before[i])
				touched += (touched.empty() ? "" : " ") + alive[i].first;
		EXPECT_EQ(touched, c.m_sTouched);
		save.ClearScene();
	}
}
