// State stores in their stored forms: both stores and the multi-state save
// entry read back what they wrote in the text and the binary format; a mono
// store written before the level restriction existed reads none; a
// "scene:" entry turns into the level form of the object it finds.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Scene/oGameStreamer.h"
#include "Engine/Saves/oStateSave.h"
#include "Engine/Saves/oStateStores.h"
#include "Kernel/Containers/oAlloc.h"
#include "StateSaveTestObjects.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	// Joins the entries' target names in store order, with a space after each, so one string
	// comparison checks names, order and count. An entry whose store pointer isn't the store
	// passed in shows up as "(no store)": two good entries give "Keep:Door Keep:Chest ".
	std::string oEntries(oCMonoStateStoreGo const& store)
	{
		std::string text;
		for (oCMonoStateStoreGoEntry const* entry : store.GetEntries())
			text += oTestStr(entry->GetTargetPtr().GetTargetName()) + (entry->GetStore() == &store ? " " : "(no store) ");
		return text;
	}
} // namespace

// Keep, a streamed level in a scene, holds the stores and their objects.
struct oSStoresWorld
{
	oCGameScene m_oScene;
	// Initialised from m_oScene, so it must stay declared after it.
	oCGameLevel& m_oKeep = m_oScene.GrabStreamer().AddStreamedLevel(oCTStrLiteral<char>("Keep"), oCResourceRef()).GrabLevel();

	template <class T>
	T& Add(char const* name)
	{
		T* object = oNew<T>();
		object->SetGoName(oCTStr<char>(name));
		// The object goes in by reference and nothing in this struct frees it. Both tests call Add
		// before AddLevel, so the objects enter the scene together with their level.
		m_oKeep.AddGameObject(*object);
		return *object;
	}
	// A failed ASSERT returns from the test before its own RemoveLevel, and then this call is what
	// takes the level out while the scene still exists. After a full run it is the second removal
	// of the same level, so RemoveLevel has to accept a level that is already out.
	~oSStoresWorld() { m_oScene.RemoveLevel(m_oKeep); }
};

TEST(StateStores, RoundTripsInBothFormats)
{
	oSStoresWorld world;
	oCMonoStateStoreGo& mono = world.Add<oCMonoStateStoreGo>("KeepStore");
	oCMultiStateStoreGo& multi = world.Add<oCMultiStateStoreGo>("Lift");
	oCGameObject& door = world.Add<oCStateTestGo>("Door");
	oCGameObject& chest = world.Add<oCStateTestGo>("Chest");
	world.m_oScene.AddLevel(world.m_oKeep, true);
	// Set before the AddGo calls, so they also show that objects of the named level are accepted
	// under the restriction.
	mono.SetRestrictToLevel(oCTStrLiteral<char>("Keep"));
	ASSERT_TRUE(mono.AddGo(door));
	ASSERT_TRUE(mono.AddGo(chest));
	multi.m_sStateName0 = oCTStrLiteral<char>("Down");
	multi.m_sStateName1 = oCTStrLiteral<char>("Up");
	oCMultiStateSaveEntry entry;
	entry.GrabStorePtr().SetTargetName(oCTStrLiteral<char>("scene:Lift"));
	// The number is stored as given: 7 comes back although Lift has only two labels set here.
	entry.SetSavedState(7);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const monoData = oTestSaveObject(mono, binary);
		std::string const multiData = oTestSaveObject(multi, binary);
		std::string const entryData = oTestSaveObject(entry, binary);

		// A fresh object for each format, so what is read can only come from the saved data.
		oCMonoStateStoreGo monoRead;
		ASSERT_TRUE(oTestLoadObject(monoRead, monoData, binary));
		EXPECT_EQ(oTestStr(monoRead.GetRestrictToLevel()), "Keep");
		EXPECT_EQ(oEntries(monoRead), "Keep:Door Keep:Chest ") << "every entry knows its store after loading";
		// Saving again and comparing the whole data also covers stored fields that no getter above
		// looks at.
		EXPECT_EQ(oTestSaveObject(monoRead, binary), monoData);

		oCMultiStateStoreGo multiRead;
		ASSERT_TRUE(oTestLoadObject(multiRead, multiData, binary));
		EXPECT_EQ(oTestStr(multiRead.GetStateLabel(0)) + "/" + oTestStr(multiRead.GetStateLabel(1)), "Down/Up");
		EXPECT_EQ(oTestSaveObject(multiRead, binary), multiData);

		oCMultiStateSaveEntry entryRead;
		ASSERT_TRUE(oTestLoadObject(entryRead, entryData, binary));
		EXPECT_EQ(oTestStr(entryRead.GetStorePtr().GetTargetName()), "scene:Lift");
		EXPECT_EQ(entryRead.GetSavedState(), 7u);
		EXPECT_EQ(oTestSaveObject(entryRead, binary), entryData);
	}
	world.m_oScene.RemoveLevel(world.m_oKeep);
}

// Written before the restriction existed (class version 1.0): the store
// reads its entries and no restriction, and allows every level.
TEST(StateStores, MinorZeroReadsNoRestriction)
{
	oCMonoStateStoreGo store;
	// Loading must clear this value, not merely leave the field alone; on a fresh store the check
	// for an empty restriction would pass either way.
	store.SetRestrictToLevel(oCTStrLiteral<char>("Stale"));
	ASSERT_TRUE(oTestLoadObject(store, oTestReadFile(TARN_TEST_DATA "/MonoStoreMinor0.ot"), false));
	EXPECT_EQ(oTestStr(store.GetGoName()), "OldStore");
	EXPECT_TRUE(store.GetRestrictToLevel().IsEmpty());
	EXPECT_EQ(oEntries(store), "Town:Door ");
}

TEST(StateStores, ScenePointersTurnIntoLevelPointers)
{
	oSStoresWorld world;
	oCMonoStateStoreGo& store = world.Add<oCMonoStateStoreGo>("Store");
	oCGameObject& door = world.Add<oCStateTestGo>("Door");
	world.m_oScene.AddLevel(world.m_oKeep, true);
	ASSERT_TRUE(store.AddGo(door));
	// AddGo made this entry, and the ASSERT above guards the index.
	oCMonoStateStoreGoEntry& entry = *store.GetEntries()[0];
	struct
	{
		char const* m_sTarget;
		char const* m_sAfter;
		char const* m_sReason;
	} const cases[] = {
		{"scene:Door", "Keep:Door", "resolves: the level form of the object found"},
		{"scene:Nowhere", "scene:Nowhere", "resolves to nothing: kept"},
		{"scene:", "scene:", "names nothing: kept"},
		{"level:Door", "level:Door", "not the scene context: kept"},
	};
	for (auto const& c : cases)
	{
		// One entry serves all the cases, so its target is written anew each time and no earlier
		// conversion carries over.
		entry.GrabTargetPtr().SetTargetName(oCTStr<char>(c.m_sTarget));
		// For "scene:Door" the object found sits in the level streamed as "Keep", hence
		// "Keep:Door".
		entry.TryConvertScenePtrToLevelPtr();
		EXPECT_EQ(oTestStr(entry.GetTargetPtr().GetTargetName()), c.m_sAfter) << c.m_sReason;
	}
	world.m_oScene.RemoveLevel(world.m_oKeep);
}
