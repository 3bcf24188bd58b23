#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Basis/oGameReport.h"
#include "Engine/GameObjectTestTypes.h"
#include "Engine/Pointers/oGoPtrList.h"
#include "Engine/Pointers/oGoPtrMetaClass.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaTypes.h"
#include "Reflection/oMetaValueTypes.h"
#include "Support/TestFiles.h"

namespace
{
	// A scene with two streamed levels, "Town" (T) and "Keep" (K), filled by
	// the test and added to the scene by it; both leave the scene at the end.
	struct oSGoSceneFixture
	{
		oCGameScene m_oScene;
		oCGameLevel* m_pTown;
		oCGameLevel* m_pKeep;
		oTGoTestTrace m_oTrace;

		oSGoSceneFixture()
		{
			m_pTown = &m_oScene.GrabStreamer().AddStreamedLevel("Town", oCResourceRef("Game", "Levels/Town.level.ot")).GrabLevel();
			m_pKeep = &m_oScene.GrabStreamer().AddStreamedLevel("Keep", oCResourceRef("Game", "Levels/Keep.level.ot")).GrabLevel();
		}
		~oSGoSceneFixture()
		{
			m_oScene.RemoveLevel(*m_pKeep);
			m_oScene.RemoveLevel(*m_pTown);
		}

		template <class T = oCEngineTestGo>
		T& Add(oCGameLevel& level, char const* name)
		{
			T* object = oNew<T>();
			object->SetGoName(name);
			level.AddGameObject(*object);
			return *object;
		}
		// The first object of that name in the scene's list, as a walk finds it.
		oCGameObject* FirstByWalk(std::string const& name) const
		{
			for (oCGameObject* object : m_oScene.GetGameObjects())
				if (name == std::string(object->GetGoName().GetPtr(), object->GetGoName().GetLength()))
					return object;
			return nullptr;
		}
		oCEngineTestPointerGo& AddHolder(oCGameLevel& level, char const* target)
		{
			oCEngineTestPointerGo& holder = Add<oCEngineTestPointerGo>(level, "Holder");
			holder.m_pTarget.SetTargetName(target);
			holder.m_pTrace = &m_oTrace;
			return holder;
		}
	};
} // namespace

// Levels join Town then Keep; a pointer of a Town object looks at
// registration and again once the batch with Keep is in.
TEST(GameObjectInScene, PointerContexts)
{
	enum EWhere
	{
		None,
		TownDoor,
		KeepDoor,
		KeepGate,
	};
	struct oSCase
	{
		char const* m_szTarget;
		EWhere m_eAfterTown, m_eAfterKeep;
		oTGoTestTrace m_oNotices;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{"level:Door", TownDoor, TownDoor, {"Holder resolved 2 Door"}, "the owner's own level"},
		{"scene:Door", TownDoor, TownDoor, {"Holder resolved 2 Door"}, "two of one name: the first added wins"},
		{"Door", TownDoor, TownDoor, {"Holder resolved 2 Door"}, "a bare name searches the scene"},
		{"Keep:Gate", KeepGate, KeepGate, {"Holder resolved 2 Gate"}, "a streamed level is found through the streamer"},
		{"Keep:Door", KeepDoor, KeepDoor, {"Holder resolved 2 Door"}, "the streamed level's own object, not the first of the scene"},
		{"scene:Gate", None, KeepGate, {"Holder resolved 1 Gate"}, "the scene context sees later levels"},
		{"level:Gate", None, None, {}, "a level pointer never looks into other levels"},
		{"sib:Door", None, None, {}, "nothing resolves sibling levels"},
		{"Attic:Door", None, None, {}, "no streamed level of that short name"},
		{"level:", None, None, {}, "an empty pointer"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSGoSceneFixture f;
		oCGameObject* where[] = {nullptr, &f.Add(*f.m_pTown, "Door"), nullptr, nullptr};
		oCEngineTestPointerGo& holder = f.AddHolder(*f.m_pTown, c.m_szTarget);
		where[KeepDoor] = &f.Add(*f.m_pKeep, "Door");
		where[KeepGate] = &f.Add(*f.m_pKeep, "Gate");

		f.m_oScene.AddLevel(*f.m_pTown, true);
		EXPECT_EQ(holder.m_pTarget.GetResolved(), where[c.m_eAfterTown]);
		f.m_oScene.AddLevel(*f.m_pKeep, true);
		EXPECT_EQ(holder.m_pTarget.GetResolved(), where[c.m_eAfterKeep]);
		EXPECT_EQ(f.m_oTrace, c.m_oNotices);
	}
}

TEST(GameObjectInScene, LeavingLevelsAndUnregistration)
{
	oSGoSceneFixture f;
	f.Add(*f.m_pTown, "Door");
	oCEngineTestPointerGo& scenePtr = f.AddHolder(*f.m_pTown, "scene:Gate");
	f.Add(*f.m_pKeep, "Gate");
	f.m_oScene.AddLevel(*f.m_pTown, true);
	f.m_oScene.AddLevel(*f.m_pKeep, true);
	ASSERT_TRUE(scenePtr.m_pTarget.IsResolved());
	f.m_oTrace.clear();
	// Keep leaves: nothing tells the pointer, but a later scene change finds
	// its object gone; unregistration unresolves with reason 2.
	f.m_oScene.RemoveLevel(*f.m_pKeep);
	EXPECT_TRUE(scenePtr.m_pTarget.SceneChanged());
	EXPECT_EQ(f.m_oTrace, (oTGoTestTrace{"Holder unresolving 1 Gate"}));
	f.m_oScene.AddLevel(*f.m_pKeep, true);
	f.m_oTrace.clear();
	f.m_oScene.RemoveLevel(*f.m_pTown);
	EXPECT_EQ(f.m_oTrace, (oTGoTestTrace{"Holder unresolving 2 Gate"}));
	EXPECT_FALSE(scenePtr.m_pTarget.IsResolutionWanted());
	f.m_oScene.AddLevel(*f.m_pTown, true);
}

TEST(GameObjectInScene, NamesFromObjects)
{
	oSGoSceneFixture f;
	oCEngineTestGo& gate = f.Add(*f.m_pKeep, "Gate");
	oCEngineTestGo outside;
	outside.SetGoName("Gate");
	f.m_oScene.AddLevel(*f.m_pTown, true);
	f.m_oScene.AddLevel(*f.m_pKeep, true);
	struct oSCase
	{
		oSGoPtrContext::EType m_eContext;
		oCGameObject const* m_pObject;
		char const* m_szName;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{oSGoPtrContext::Scene, &gate, "scene:Gate", "scene prefix"},
		{oSGoPtrContext::Level, &gate, "level:Gate", "level prefix"},
		{oSGoPtrContext::Sibling, &gate, "sib:Gate", "sibling prefix"},
		{oSGoPtrContext::Default, &gate, "level:Gate", "the default context"},
		{oSGoPtrContext::TargetLevel, &gate, "Keep:Gate", "the short name of the object's streamed level"},
		{oSGoPtrContext::TargetLevel, &outside, "level:Gate", "outside a scene: the default context"},
		{oSGoPtrContext::EType(7), &gate, "scene:Gate", "an unknown context is the scene"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oCTGoPtr<oCGameObject> ptr;
		ptr.SetTargetName(*c.m_pObject, c.m_eContext);
		EXPECT_EQ(oTestStr(ptr.GetTargetName()), c.m_szName);
	}
	oCTString<char> levelName;
	gate.BuildLevelName(levelName);
	EXPECT_EQ(oTestStr(levelName), "Levels/Keep:") << "the file's path up to its first dot";
	oCTString<char> outsideName;
	outside.BuildLevelName(outsideName);
	EXPECT_TRUE(outsideName.IsEmpty());
	oCTypedPtr const level = gate.Sc_GetLevel();
	EXPECT_EQ(level.GetTarget(), f.m_pKeep);
	EXPECT_TRUE(outside.Sc_GetLevel().IsNull());
}

// Objects of a hidden parent object start hidden.
TEST(GameObjectInScene, VisibilityFollowsTheParentObject)
{
	struct oSCase
	{
		bool m_bParentVisible;
		bool m_bOnStart;
		bool m_bRunning, m_bStopped;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{false, true, false, false, "a hidden parent hides its level's objects, running or not"},
		{true, true, true, true, "a visible parent changes nothing"},
		{true, false, false, true, "hidden on start, back after stop"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSGoSceneFixture f;
		oCEngineTestGo parent;
		parent.SetVisible(c.m_bParentVisible);
		f.m_pTown->SetParentGo(&parent);
		oCEngineTestGo& object = f.Add(*f.m_pTown, "Lamp");
		object.SetVisibleOnStart(c.m_bOnStart);
		f.m_oScene.AddLevel(*f.m_pTown, true);
		f.m_oScene.GameStart();
		EXPECT_EQ(object.IsVisible(), c.m_bRunning);
		f.m_oScene.GameStop();
		EXPECT_EQ(object.IsVisible(), c.m_bStopped);
		f.m_pTown->SetParentGo(nullptr);
	}
}

// The sync parent names an object of the same class only.
TEST(GameObjectInScene, SyncParentOfTheSameClassOnly)
{
	oSGoSceneFixture f;
	f.Add<oCEngineTestOtherGo>(*f.m_pTown, "Other");
	oCEngineTestGo& same = f.Add(*f.m_pTown, "Same");
	oCEngineTestGo& toOther = f.Add(*f.m_pTown, "ToOther");
	oCEngineTestGo& toSame = f.Add(*f.m_pTown, "ToSame");
	toOther.SetSyncEnabled(true);
	toOther.GrabSyncParentPtr().SetTargetName("level:Other");
	toSame.SetSyncEnabled(true);
	toSame.GrabSyncParentPtr().SetTargetName("level:Same");
	f.m_oScene.AddLevel(*f.m_pTown, true);
	EXPECT_EQ(toOther.GetSyncParent(), nullptr);
	EXPECT_FALSE(toOther.GetSyncParentPtr().IsResolved());
	EXPECT_EQ(toSame.GetSyncParent(), &same);
	f.m_oScene.RemoveLevel(*f.m_pTown);
	EXPECT_EQ(toSame.GetSyncParent(), nullptr);
	// Disabling empties the pointer.
	toSame.SetSyncEnabled(false);
	EXPECT_TRUE(toSame.GetSyncParentPtr().IsEmpty());
	f.m_oScene.AddLevel(*f.m_pTown, true);
}

TEST(GameObjectInScene, MoveTowardsUsesTheSceneDelta)
{
	struct oSCase
	{
		float m_fSpeed;
		oCVec3 m_v3Target;
		oCVec3 m_v3Expected;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{2.f, {10.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, "speed x delta along the way"},
		{2.f, {0.5f, 0.f, 0.f}, {0.5f, 0.f, 0.f}, "a target closer than speed x delta is reached exactly"},
		{0.f, {10.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, "speed 0 does not move"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSGoSceneFixture f;
		oCEngineTestGo& mover = f.Add(*f.m_pTown, "Mover");
		f.m_oScene.AddLevel(*f.m_pTown, true);
		oSTime frame;
		frame.Increment(0.5f);
		f.m_oScene._GameUpdate(frame, oSUpdateOptions());
		oCVec3 target = c.m_v3Target;
		mover.Sc_MoveTowards(oCTypedPtr(&target, *oCTRegisterClass<oCVec3>::MetaClass()), c.m_fSpeed);
		EXPECT_EQ(mover.GetPos(), c.m_v3Expected);
	}
}

// The level's renaming keeps names unique within the level.
TEST(GameObjectInScene, Renames)
{
	struct oSCase
	{
		std::vector<char const*> m_aTaken;
		char const* m_szWanted;
		std::vector<char const*> m_aResults; // one rename per entry, each keeps its name
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{{"Crate"}, "Crate", {"Crate_1", "Crate_2"}, "a base without digits gets _1, then _2"},
		{{"Crate07"}, "Crate07", {"Crate08"}, "digits count up, keeping their width"},
		{{"Door_"}, "Door_", {"Door_1"}, "a trailing underscore is the separator"},
		{{"12"}, "12", {"13"}, "a name of digits only counts up"},
		{{"B", "B_1"}, "B", {"B_2"}, "taken numbers are skipped"},
		{{"B9"}, "B9", {"B10"}, "the number grows past its width"},
		{{"B009"}, "B009", {"B010"}, "zero padding keeps the suffix width"},
		{{}, "Free", {"Free"}, "a free name is taken as it is"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSGoSceneFixture f;
		for (char const* name : c.m_aTaken)
			f.Add(*f.m_pTown, name);
		for (char const* expected : c.m_aResults)
		{
			oCEngineTestGo& object = f.Add(*f.m_pTown, "");
			EXPECT_TRUE(f.m_pTown->DoGameObjectNameChange(object, c.m_szWanted, true));
			EXPECT_EQ(oTestStr(object.GetGoName()), expected);
		}
	}
	// A number freed by a rename away is found again; a taken name without
	// making it unique is refused.
	oSGoSceneFixture f;
	oCEngineTestGo& first = f.Add(*f.m_pTown, "Crate");
	oCEngineTestGo& second = f.Add(*f.m_pTown, "");
	oCEngineTestGo& third = f.Add(*f.m_pTown, "");
	ASSERT_TRUE(f.m_pTown->DoGameObjectNameChange(second, "Crate", true));
	ASSERT_TRUE(f.m_pTown->DoGameObjectNameChange(third, "Crate", true));
	EXPECT_EQ(oTestStr(third.GetGoName()), "Crate_2");
	ASSERT_TRUE(f.m_pTown->DoGameObjectNameChange(second, "Barrel", false));
	oCEngineTestGo& fourth = f.Add(*f.m_pTown, "");
	ASSERT_TRUE(f.m_pTown->DoGameObjectNameChange(fourth, "Crate", true));
	EXPECT_EQ(oTestStr(fourth.GetGoName()), "Crate_1");
	EXPECT_FALSE(f.m_pTown->DoGameObjectNameChange(first, "Barrel", false));
	EXPECT_EQ(oTestStr(first.GetGoName()), "Crate");
}

// Pre-start checks of the sync parent: its own scene-context warning, then,
// with sync on, the empty-or-not-found check.
TEST(GameObjectInScene, SyncParentChecks)
{
	struct oSCase
	{
		bool m_bSync;
		char const* m_szTarget;
		oTGoTestTrace m_oEntries;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{true, "", {"Warn Invalid synchronization parent: Pointer (oCEngineTestGo):  is empty"}, "sync on and no parent"},
		{true, "level:Missing", {"Warn Invalid synchronization parent: Pointer (oCEngineTestGo): level:Missing not found"},
			"sync on and a parent that is not there"},
		{true, "scene:Same",
			{"Warn : Pointer (oCEngineTestGo): scene:Same is defined in the Scene context",
				"Info Invalid synchronization parent: Pointer (oCEngineTestGo): scene:Same is using scene instead of level"},
			"a scene name for an object of the own level"},
		{true, "level:Same", {}, "a parent found in the level"},
		{true, "sib:Same", {}, "a sibling context is never reported missing"},
		{true, "Attic:Same", {}, "a context that is not loaded is not reported"},
		{true, "Same", {}, "a bare name resolves in the scene"},
		{true, "Gone", {"Warn Invalid synchronization parent: Pointer (oCEngineTestGo): Gone not found"},
			"a bare name counts as the level context, so a missing one is reported"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSGoSceneFixture f;
		f.Add(*f.m_pTown, "Same");
		oCEngineTestGo& object = f.Add(*f.m_pTown, "Checked");
		f.m_oScene.AddLevel(*f.m_pTown, true);
		object.SetSyncEnabled(c.m_bSync);
		object.GrabSyncParentPtr().SetTargetName(c.m_szTarget);
		oCGameReport report;
		object.GameCheck(oSGameCheck::PreStart, report);
		object.GameCheck(oSGameCheck::PostStart, report);
		oTGoTestTrace entries;
		for (oCGameReportEntry const* entry : report.GetEntries())
		{
			EXPECT_EQ(entry->GetObject(), &object);
			entries.push_back(std::string(entry->GetLevel() == oSGameReportLevel::Warn ? "Warn " : "Info ") + oTestStr(entry->GetText()));
		}
		EXPECT_EQ(entries, c.m_oEntries);
	}
}

TEST(GameObjectInScene, PointerLists)
{
	oSGoSceneFixture f;
	oCEngineTestGo& door = f.Add(*f.m_pTown, "Door");
	oCEngineTestGo& holder = f.Add(*f.m_pTown, "Holder");
	oCGoPtrList list;
	list.AddTargetName("level:Door");
	list.AddTargetName("Keep:Gate");
	list.AddTargetName("level:");
	list.Initialize(holder);
	EXPECT_EQ(list[0].GetOwner(), &holder);
	EXPECT_EQ(oTestStr(list[1].GetTargetName()), "Keep:Gate");
	f.m_oScene.AddLevel(*f.m_pTown, true);
	list.ResolveAllGo();
	EXPECT_TRUE(list.IsResolved());
	EXPECT_EQ(list[0].GetResolved(), &door);
	EXPECT_FALSE(list[1].IsResolved());
	oCEngineTestGo& gate = f.Add(*f.m_pKeep, "Gate");
	f.m_oScene.AddLevel(*f.m_pKeep, true);
	list.SceneChange();
	EXPECT_EQ(list[1].GetResolved(), &gate);

	oCGameReport report;
	list.GameCheck(oSGameCheck::PreStart, report, "Targets", &holder);
	ASSERT_EQ(report.GetEntries().GetLength(), 1u);
	EXPECT_EQ(oTestStr(report.GetEntries()[0]->GetText()), "Targets: Pointer (Game object): level: is empty");

	list.SwapTargetNames(0, 1);
	EXPECT_EQ(oTestStr(list[0].GetTargetName()), "Keep:Gate");
	EXPECT_FALSE(list[0].IsResolved());
	EXPECT_FALSE(list[1].IsResolved());
	list.UnresolveAllGo();
	EXPECT_FALSE(list.IsResolved());
}

TEST(GameObjectInScene, TypedPointerMetaClass)
{
	oIMetaClass const* meta = dynamic_cast<oIMetaClass const*>(oSTMetaTypeOf<oCTGoPtrImpl<oCEngineTestGo>>::Get());
	ASSERT_NE(meta, nullptr);
	EXPECT_EQ(oTestStr(meta->GetName()), "oCTGoPtr<oCEngineTestGo>");
	EXPECT_EQ(oTestStr(meta->GetLabel()), "Pointer to oCEngineTestGo");
	EXPECT_TRUE(meta->IsKindOf(*oCTRegisterClass<oIGoPtr>::MetaClass()));
	EXPECT_EQ(meta->GetSuperClass(), oCTRegisterClass<oIGoPtr>::MetaClass());
	oCMetaTypeFullId id;
	meta->AppendId(id);
	oCMetaTypeFullId expected(17615506, false);
	expected.Append(oCEngineTestGo::c_uClassId, false);
	EXPECT_TRUE(id == expected);
	// The same class for the same target.
	EXPECT_EQ(oSTMetaTypeOf<oCTGoPtrImpl<oCEngineTestGo>>::Get(), meta);

	oSGoSceneFixture f;
	oCEngineTestGo& door = f.Add(*f.m_pTown, "Door");
	f.m_oScene.AddLevel(*f.m_pTown, true);
	oCTGoPtrImpl<oCEngineTestGo> source(door, oSGoPtrContext::Level);
	source.SetTargetName("level:Door");
	ASSERT_EQ(source._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration), &door);
	void* copy = meta->CopyCreateObject(&source);
	ASSERT_NE(copy, nullptr);
	auto* copied = static_cast<oCTGoPtrImpl<oCEngineTestGo>*>(copy);
	EXPECT_EQ(oTestStr(copied->GetTargetName()), "level:Door");
	EXPECT_EQ(copied->GetOwner(), &door);
	EXPECT_FALSE(copied->IsResolved());
	EXPECT_EQ(copied->GetTargetType(), source.GetTargetType());
	meta->DestroyObject(copy);
}

// The scene finds the first object of a name in order of addition, however
// objects were renamed, added or removed since.
TEST(GameObjectInScene, FirstOfANameAfterChanges)
{
	oSGoSceneFixture f;
	oCEngineTestGo& first = f.Add(*f.m_pTown, "A");
	oCEngineTestGo& second = f.Add(*f.m_pTown, "B");
	oCEngineTestGo& keepDoor = f.Add(*f.m_pKeep, "Door");
	f.m_oScene.AddLevel(*f.m_pTown, true);
	f.m_oScene.AddLevel(*f.m_pKeep, true);
	EXPECT_EQ(f.m_oScene.FindGameObjectByName("Door"), &keepDoor);
	second.SetGoName("Door");
	EXPECT_EQ(f.m_oScene.FindGameObjectByName("Door"), &second) << "the older object comes first";
	EXPECT_EQ(f.m_oScene.FindGameObjectByName("B"), nullptr);
	first.SetGoName("Door");
	EXPECT_EQ(f.m_oScene.FindGameObjectByName("Door"), &first);
	first.ClearGoName();
	EXPECT_EQ(f.m_oScene.FindGameObjectByName("Door"), &second);
	// A level pointer of Keep finds Keep's own object.
	oCTGoPtr<oCGameObject> inKeep(keepDoor, oSGoPtrContext::Level);
	inKeep.SetTargetName("level:Door");
	EXPECT_EQ(inKeep.TestResolve(), &keepDoor);
	f.m_oScene.RemoveLevel(*f.m_pTown);
	EXPECT_EQ(f.m_oScene.FindGameObjectByName("Door"), &keepDoor);
	oCEngineTestGo& late = f.Add(*f.m_pKeep, "Late");
	EXPECT_EQ(f.m_oScene.FindGameObjectByName("Late"), &late);
	f.m_pKeep->RemoveGameObject(late);
	EXPECT_EQ(f.m_oScene.FindGameObjectByName("Late"), nullptr);
	oDelete(&late);
	f.m_oScene.AddLevel(*f.m_pTown, true);
	EXPECT_EQ(f.m_oScene.FindGameObjectByName("Door"), &keepDoor) << "a level added again comes after";
}

// An object joins the index under the name it holds when its level joins,
// whatever happened to the name while it was out of every scene.
TEST(GameObjectInScene, NamesChangedOutOfTheSceneAreTheOnesObjectsRejoinUnder)
{
	struct oSCase
	{
		char const* m_sReason;
		char const* m_sFirst; // while in the scene the first time
		char const* m_sOut;   // given while the level is out
	};
	oSCase const cases[] = {
		{"renamed", "A", "B"},
		{"cleared", "A", ""},
		{"named", "", "B"},
		{"renamed while unnamed and back", "", ""},
		{"same name again", "A", "A"},
	};
	for (oSCase const& c : cases)
	{
		oSGoSceneFixture f;
		oCEngineTestGo& object = f.Add(*f.m_pTown, c.m_sFirst);
		f.m_oScene.AddLevel(*f.m_pTown, true);
		f.m_oScene.RemoveLevel(*f.m_pTown);
		object.SetGoName("Z");
		object.SetGoName(c.m_sOut);
		f.m_oScene.AddLevel(*f.m_pTown, true);
		// (An empty name is looked up by a walk, not in the index.)
		if (*c.m_sOut)
		{
			EXPECT_EQ(f.m_oScene.FindGameObjectByName(c.m_sOut), &object) << c.m_sReason;
		}
		if (*c.m_sFirst && std::string(c.m_sFirst) != c.m_sOut)
		{
			EXPECT_EQ(f.m_oScene.FindGameObjectByName(c.m_sFirst), nullptr) << c.m_sReason;
		}
		EXPECT_EQ(f.m_oScene.FindGameObjectByName("Z"), nullptr) << c.m_sReason;
		// Renamed in the scene, it leaves and joins under the new name.
		object.SetGoName("C");
		f.m_oScene.RemoveLevel(*f.m_pTown);
		EXPECT_EQ(f.m_oScene.FindGameObjectByName("C"), nullptr) << c.m_sReason;
		f.m_oScene.AddLevel(*f.m_pTown, true);
		EXPECT_EQ(f.m_oScene.FindGameObjectByName("C"), &object) << c.m_sReason;
	}
}

// The name index against a walk of the scene's objects, oldest first: many
// names (the table grows several times and names collide), shared names,
// unnamed objects, renames to and from the empty name and removals, which
// must leave every other name reachable.
TEST(GameObjectInScene, NameIndexAgreesWithAWalk)
{
	oSGoSceneFixture f;
	std::vector<oCEngineTestGo*> objects;
	for (unsigned i = 0; i < 600; ++i)
		objects.push_back(&f.Add(*f.m_pTown, i % 7 == 0 ? "" : ("N" + std::to_string(i % 211)).c_str()));
	f.m_oScene.AddLevel(*f.m_pTown, true);
	auto const check = [&](char const* step) {
		for (unsigned n = 0; n < 260; ++n)
		{
			std::string const name = (n < 230 ? "N" : "R") + std::to_string(n);
			ASSERT_EQ(f.m_oScene.FindGameObjectByName(name.c_str()), f.FirstByWalk(name)) << step << ": " << name;
		}
	};
	check("added");
	for (unsigned i = 0; i < objects.size(); i += 3)
		objects[i]->SetGoName(i % 2 ? "" : ("R" + std::to_string(230 + i % 30)).c_str());
	check("renamed");
	for (unsigned i = 1; i < objects.size(); i += 5)
	{
		f.m_pTown->RemoveGameObject(*objects[i]);
		oDelete(objects[i]);
	}
	check("removed");
	f.m_oScene.RemoveLevel(*f.m_pTown);
	EXPECT_EQ(f.m_oScene.FindGameObjectByName("N1"), nullptr) << "a level out of the scene leaves the index";
	f.m_oScene.AddLevel(*f.m_pTown, true);
	check("added again");
}

// Levels leaving and joining again and again, as chapters do, reuse the
// index's room: names shared by both levels, names of one only, and a level
// joining again while the other stays must all still find the oldest object.
TEST(GameObjectInScene, NameIndexAcrossLevelSwitches)
{
	oSGoSceneFixture f;
	for (unsigned i = 0; i < 300; ++i)
	{
		f.Add(*f.m_pTown, ("S" + std::to_string(i % 100)).c_str());
		f.Add(*f.m_pKeep, (i % 2 ? "S" + std::to_string(i % 100) : "K" + std::to_string(i)).c_str());
	}
	f.m_oScene.AddLevel(*f.m_pTown, true);
	f.m_oScene.AddLevel(*f.m_pKeep, true);
	for (unsigned round = 0; round < 6; ++round)
	{
		oCGameLevel& leaving = round % 2 ? *f.m_pKeep : *f.m_pTown;
		f.m_oScene.RemoveLevel(leaving);
		for (char const* name : {"S3", "S98", "K0", "K298"})
			ASSERT_EQ(f.m_oScene.FindGameObjectByName(name), f.FirstByWalk(name)) << "round " << round << " out: " << name;
		f.m_oScene.AddLevel(leaving, true);
		for (unsigned n = 0; n < 300; ++n)
		{
			std::string const name = (n < 100 ? "S" : "K") + std::to_string(n);
			ASSERT_EQ(f.m_oScene.FindGameObjectByName(name.c_str()), f.FirstByWalk(name)) << "round " << round << " in: " << name;
		}
	}
}

// A whole level taken out of the name index at once leaves it answering as
// taking its objects out one by one in level order does: every look-up
// (oldest of a name, of a name in a level, first accepted), what the index
// holds, and the same again once the level joins back and the other level
// leaves. Levels join interleaved (Town in two parts around Keep), share
// names, repeat names, and some objects are renamed while filed.
TEST(GameObjectInScene, NameIndexLevelLeavesAsOneByOne)
{
	enum EList
	{
		Level,   // the level's own list
		Repeats, // an object twice, a null entry and an object of the other level
	};
	struct oSCase
	{
		unsigned m_uTown, m_uKeep;
		unsigned m_uNames;        // Town's names cycle through N0..N(m_uNames-1)
		bool m_bKeepShares;       // Keep's names too, else K<i>
		unsigned m_uRenameEvery;  // 0: no rename while filed
		char const* m_szRenameTo; // "" for the empty name, "*" for a name of its own
		bool m_bTownLeaves;
		EList m_eList;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{40, 40, 1000, false, 0, "", true, Level, "names of their own: every bucket holds one object"},
		{60, 30, 7, false, 0, "", true, Level, "names repeated within the leaving level"},
		{60, 60, 10, true, 0, "", true, Level, "names shared with the level that stays, which joined between"},
		{60, 60, 10, true, 0, "", false, Level, "the level joined between the parts of the other leaves"},
		{300, 300, 1, true, 0, "", true, Level, "one name for every object of both levels"},
		{60, 60, 10, true, 3, "N2", true, Level, "renamed while filed to a name both levels hold"},
		{60, 60, 10, true, 4, "", false, Level, "renamed while filed to the empty name"},
		{60, 60, 1000, false, 5, "*", true, Level, "renamed while filed to names of their own"},
		{60, 60, 10, true, 3, "N2", true, Repeats, "a list with an object twice, a null and an object of the other level"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSGoSceneFixture f;
		std::vector<oCGameObject*> objects; // join order
		std::vector<std::string> names;
		unsigned const firstPart = c.m_uTown / 2;
		auto const town = [&](unsigned i) { return "N" + std::to_string(i % c.m_uNames); };
		for (unsigned i = 0; i < firstPart; ++i)
			objects.push_back(&f.Add(*f.m_pTown, town(i).c_str()));
		for (unsigned i = 0; i < c.m_uKeep; ++i)
			objects.push_back(&f.Add(*f.m_pKeep, (c.m_bKeepShares ? town(i * 3) : "K" + std::to_string(i)).c_str()));
		for (unsigned i = firstPart; i < c.m_uTown; ++i)
			objects.push_back(&f.Add(*f.m_pTown, town(i).c_str()));
		for (oCGameObject* object : objects)
			names.push_back(oTestStr(object->GetGoName()));
		std::vector<std::string> asked = names;
		asked.push_back("N2");
		asked.push_back("Missing");
		for (unsigned i = 0; i < objects.size(); ++i)
			asked.push_back("R" + std::to_string(i));

		oCGameLevel& leaving = c.m_bTownLeaves ? *f.m_pTown : *f.m_pKeep;
		oCGameLevel& staying = c.m_bTownLeaves ? *f.m_pKeep : *f.m_pTown;
		std::vector<oCGameObject*> list(leaving.GetGameObjects().begin(), leaving.GetGameObjects().end());
		if (c.m_eList == Repeats)
		{
			list.insert(list.begin() + 1, list[3]);
			list.insert(list.begin() + 2, nullptr);
			list.push_back(staying.GetGameObjects()[0]);
		}

		// The answers of the index after each step, as one list.
		auto const answers = [&](oCGoNameIndex const& index, std::vector<oCGameObject*>& out) {
			for (std::string const& name : asked)
			{
				oCTStr<char> const n(name.c_str());
				out.push_back(index.Find(n));
				out.push_back(index.FindInLevel(n, *f.m_pTown));
				out.push_back(index.FindInLevel(n, *f.m_pKeep));
				out.push_back(index.FindIf(n, [&](oCGameObject const& o) { return (o.GetGoName().GetLength() + uintptr_t(&o) / 8) % 3 == 0; }));
			}
			for (oCGameObject* object : objects)
				out.push_back(index.Contains(*object) ? object : nullptr);
		};
		// Two indexes alive together: the second is not taken for the first.
		oCGoNameIndex first;
		oCGoNameIndex second;
		auto const run = [&](oCGoNameIndex& index, bool whole) {
			std::vector<oCGameObject*> out;
			for (unsigned i = 0; i < objects.size(); ++i)
				objects[i]->SetGoName(names[i].c_str());
			for (oCGameObject* object : objects)
				index.Add(*object);
			for (unsigned i = 0; c.m_uRenameEvery && i < objects.size(); i += c.m_uRenameEvery)
			{
				std::string const to = std::string(c.m_szRenameTo) == "*" ? "R" + std::to_string(i) : c.m_szRenameTo;
				index.Renaming(*objects[i], oCTStr<char>(to.c_str()));
				objects[i]->SetGoName(to.c_str());
			}
			uint64_t const stamp = index.GetStamp();
			// As the scene does: the unnamed ones are left to Remove.
			if (whole)
				index.RemoveLevel(list.data(), unsigned(list.size()), leaving);
			for (oCGameObject* object : list)
				if (object && object->GetLevel() == &leaving)
					index.Remove(*object);
			out.push_back(index.GetStamp() != stamp ? objects[0] : nullptr);
			answers(index, out);
			for (oCGameObject* object : leaving.GetGameObjects())
				index.Add(*object);
			answers(index, out);
			index.RemoveLevel(staying.GetGameObjects().GetData(), staying.GetGameObjects().GetLength(), staying);
			for (oCGameObject* object : staying.GetGameObjects())
				index.Remove(*object);
			answers(index, out);
			return out;
		};
		std::vector<oCGameObject*> const oneByOne = run(first, false);
		std::vector<oCGameObject*> const whole = run(second, true);
		ASSERT_EQ(whole.size(), oneByOne.size());
		EXPECT_NE(oneByOne[0], nullptr) << "the stamp moves";
		for (size_t i = 0; i < whole.size(); ++i)
			ASSERT_EQ(whole[i], oneByOne[i]) << "answer " << i;
	}
}

// A level removed through the scene leaves the index as a whole and the
// objects of the other levels are found as a walk finds them; an object of
// the level renamed while in the scene leaves under its new name.
TEST(GameObjectInScene, NameIndexWholeLevelThroughTheScene)
{
	oSGoSceneFixture f;
	std::vector<oCEngineTestGo*> town;
	for (unsigned i = 0; i < 120; ++i)
		town.push_back(&f.Add(*f.m_pTown, ("S" + std::to_string(i % 13)).c_str()));
	for (unsigned i = 0; i < 120; ++i)
		f.Add(*f.m_pKeep, ("S" + std::to_string(i % 17)).c_str());
	f.m_oScene.AddLevel(*f.m_pTown, true);
	f.m_oScene.AddLevel(*f.m_pKeep, true);
	town[5]->SetGoName("Moved");
	town[6]->SetGoName("");
	f.m_oScene.RemoveLevel(*f.m_pTown);
	for (unsigned n = 0; n < 20; ++n)
	{
		std::string const name = "S" + std::to_string(n);
		ASSERT_EQ(f.m_oScene.FindGameObjectByName(name.c_str()), f.FirstByWalk(name)) << name;
	}
	EXPECT_EQ(f.m_oScene.FindGameObjectByName("Moved"), nullptr);
	for (oCEngineTestGo* object : town)
		EXPECT_FALSE(f.m_oScene.GetNameIndex().Contains(*object));
	f.m_oScene.AddLevel(*f.m_pTown, true);
	EXPECT_EQ(f.m_oScene.FindGameObjectByName("Moved"), town[5]);
	EXPECT_EQ(f.m_oScene.FindGameObjectByName("S5"), f.FirstByWalk("S5"));
}

TEST(GameObjectInScene, FindNearestGoContaining)
{
	oSGoSceneFixture f;
	f.Add(*f.m_pTown, "CrateA").SetPos(oCVec3(1.f, 0.f, 0.f));
	f.Add(*f.m_pTown, "Barrel").SetPos(oCVec3(0.1f, 0.f, 0.f));
	f.Add(*f.m_pTown, "CrateB").SetPos(oCVec3(-1.f, 0.f, 0.f));
	f.Add(*f.m_pTown, "CrateC").SetPos(oCVec3(0.f, 3.f, 0.f));
	f.m_oScene.AddLevel(*f.m_pTown, true);
	oCVec3 origin;
	oCTypedPtr const at(&origin, *oCTRegisterClass<oCVec3>::MetaClass());
	struct oSCase
	{
		char const* m_szPart;
		oCTypedPtr m_oPosition;
		float m_fRadius;
		char const* m_szNearest; // "" for none
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{"Crate", at, 5.f, "CrateB", "equal distances: the later in scene order"},
		{"Crate", at, 1.f, "CrateB", "exactly at the radius is found"},
		{"Crate", at, 0.5f, "", "nothing within the radius"},
		{"Crate", oCTypedPtr(), 5.f, "", "a position that gives no place"},
		{"Wall", at, 5.f, "", "no name contains the part"},
		{"", at, 5.f, "Barrel", "an empty part is in every name"},
		{"teB", at, 5.f, "CrateB", "the part may be anywhere in the name"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oCGameObject* nearest = f.m_oScene.Sc_FindNearestGoContaining(c.m_szPart, c.m_oPosition, c.m_fRadius);
		EXPECT_EQ(nearest ? oTestStr(nearest->GetGoName()) : std::string(), c.m_szNearest);
	}
	oCTVector<oCGameObject*> const all = f.m_oScene.Sc_FindAllGoContaining("Crate", at, 1.f);
	ASSERT_EQ(all.GetLength(), 2u);
	EXPECT_EQ(oTestStr(all[0]->GetGoName()), "CrateA");
	EXPECT_EQ(oTestStr(all[1]->GetGoName()), "CrateB");
	EXPECT_TRUE(f.m_oScene.Sc_FindAllGoContaining("Crate", oCTypedPtr(), 9.f).IsEmpty());
	EXPECT_NE(oCTRegisterClass<oCGameScene>::MetaClass()->FindMethod(0x025B6A69, false), nullptr);
}
