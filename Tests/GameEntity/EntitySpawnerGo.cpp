// Entity spawner level objects: script spawns and despawns, sectors, saved
// states (also through a binary file into a fresh scene, and loaded before
// the template resolves), sub-objects, script methods, scale, old and bad
// files; and the template level object's pointer.
#include <gtest/gtest.h>

#include "Basis/oGameReport.h"
#include "Engine/Pointers/oGoDelegate.h"
#include "Engine/Saves/oMultiStateCall.h"
#include "EntityTestTypes.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Kernel/Containers/oAlloc.h"
#include "PhaseTraceTypes.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oVariant.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"

namespace
{
	// A level of spawners built in code, each with "A" (savable, on at
	// start) and "B" (savable, off) and one destroyed game call, in a scene
	// with an entity context.
	struct oSSpawnerScene
	{
		// Builds a spawner and puts it in the level. Call it before Begin, which adds the level to
		// the scene and starts it. With resolved false both entries stay unresolved until a test
		// sets their m_bResolved.
		oCEntitySpawnerGo& Add(char const* name, bool spawnAtStart = true, bool resolved = true)
		{
			oCEntitySpawnerGo* spawner = oNew<oCEntitySpawnerGo>();
			spawner->SetGoName(oCTStr<char>(name));
			spawner->SetSpawnAtStart(spawnAtStart);
			for (char const* entry : {"A", "B"})
			{
				oCTestCpntSettings* s = oCTRegisterClass<oCTestCpntSettings>::MetaClass()->CreateObjectPtrT<oCTestCpntSettings>();
				spawner->GrabEntitySettings().AddEntityCpntSettings(*s);
				s->SetName(oCTStr<char>(entry));
				s->SetSavable(true);
				// Compares the first character, so A starts on and B off. A fresh record pair
				// therefore reads "10", and a test that swaps both to "01" cannot mistake the
				// starting state for a restored one.
				s->SetActivateOnStart(*entry == 'A');
				s->m_bResolved = resolved;
			}
			// With a single call per spawner, PendingCalls goes up by one for a despawn that runs
			// its destroyed calls and stays put for a silent one.
			spawner->GrabOnEntityDestroyed().CreateCall(*oCTRegisterClass<oCMultiStateCall>::MetaClass());
			spawner->m_oSpawnedSignal.Add(this, &oSSpawnerScene::_OnSpawned);
			m_oLevel.AddGameObject(*spawner);
			return *spawner;
		}
		void Begin()
		{
			// No trace is compared in these tests, so the passes need not be recorded.
			m_oWorld.m_bTracePasses = false;
			m_oWorld.m_oRun.AddLevel(m_oLevel);
			m_oWorld.m_oRun.Start();
		}
		void Frame() { m_oWorld.m_oRun.Step(0.1f); }
		// Calls still waiting in the scene's game call step. The row with the self-destroyed
		// entity finds its call here even after a frame has run.
		unsigned PendingCalls() { return m_oWorld.m_oRun.GrabScene().GrabGameCallStep().GetOccurrenceCount(); }
		// Counts the spawns of all spawners built by Add, including those at start.
		void _OnSpawned(oCEntitySpawnerGo&) { ++m_uSpawns; }

		oCGameLevel m_oLevel; // outlives the world, which takes it out of the scene
		oSPhaseWorld m_oWorld;
		unsigned m_uSpawns = 0;
	};

	// Finds a record by the id of its name and returns null if there is none. The table's actions
	// use the result unchecked, so they must ask for "A" or "B" on a spawner whose template has
	// resolved.
	oCEntityCpntPersistentData* oRecord(oCEntitySpawnerGo const& spawner, char const* name)
	{
		for (oCEntityCpntPersistentData* record : spawner.GetPersistentDatas())
			if (record->GetName() == oCHashId(oCTStr<char>(name)))
				return record;
		return nullptr;
	}

	// "spawned=1 wish=1 rec=10 cpnt=10": the records' and the components'
	// activations of A and B ("-" without an entity or record).
	std::string oState(oCEntitySpawnerGo const& spawner)
	{
		// std::to_string has no overload for bool; the value is promoted to int and prints as 0 or
		// 1.
		std::string text = "spawned=" + std::to_string(spawner.Sc_IsSpawned()) + " wish=" + std::to_string(spawner.IsMustBeSpawned()) + " rec=";
		for (char const* name : {"A", "B"})
		{
			oCEntityCpntPersistentData const* record = oRecord(spawner, name);
			text += record ? (record->IsActivated() ? "1" : "0") : "-";
		}
		text += " cpnt=";
		for (char const* name : {"A", "B"})
		{
			// Without an entity both components print as "-", while the records, which belong to
			// the spawner, still show their flags.
			oCTestCpnt const* cpnt = spawner.GetEntity() ? oTestCpnt(*spawner.GetEntity(), name) : nullptr;
			text += cpnt ? (cpnt->IsActivated() ? "1" : "0") : "-";
		}
		return text;
	}

	// Saves the state and loads it straight back. Loading replaces a live entity silently: where
	// the wish is set and nothing holds the spawn back, a reload adds one to the spawn count and
	// nothing to the destroyed calls.
	void oReload(oCEntitySpawnerGo& spawner)
	{
		oCEntitySpawnerGoState state;
		spawner.SaveGoState(state);
		spawner.LoadGoState(state);
	}

	// Builds a record as a saved state would hold it, identified by the id of the name rather than
	// by its text.
	oCEntityCpntPersistentData* oNewRecord(char const* name, bool activated)
	{
		oCEntityCpntPersistentData* r = oCTRegisterClass<oCEntityCpntPersistentData>::MetaClass()->CreateObjectPtrT<oCEntityCpntPersistentData>();
		r->SetName(oCHashId(oCTStr<char>(name)));
		r->SetActivated(activated);
		return r;
	}
} // namespace

TEST(EntitySpawnerGo, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntitySpawnerGo", 221923192, "oCPosRotGo", 1, 3, false},
		{"oCEntitySpawnerGoState", 225021985, "oIGoState", 1, 0, false},
	};
	for (oSTestClassRegistration const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_TRUE(oCTRegisterClass<oCEntitySpawnerGoState>::MetaClass()->GetLabel() == " Entity Spawner State");
	oIMetaClass const* meta = oCTRegisterClass<oCEntitySpawnerGo>::MetaClass();
	EXPECT_TRUE(meta->GetLabel() == "Entity Spawner");
	// Method ids count within their class: 8107 is also a method of the component records, where
	// SubObjects below uses it to deactivate one.
	for (unsigned id : {8106u, 8107u, 8108u})
		EXPECT_NE(meta->FindMethod(id, false), nullptr) << id;
}

// The script calls, the destroyed game calls, sectors and saved states;
// each row runs in a fresh scene from a started spawner.
TEST(EntitySpawnerGo, SpawnDespawnAndStates)
{
	// A plain function pointer is enough because the lambdas in the table capture nothing; what
	// they need comes in as the scene and the spawner.
	typedef void (*oTAction)(oSSpawnerScene&, oCEntitySpawnerGo&);
	struct oSCase
	{
		char const* m_szWhy;
		bool m_bSpawnAtStart;
		bool m_bResetOnLoad;
		oTAction m_pAction;
		// Expected text of oState once the action has returned.
		char const* m_szState;
		// Counts from the start of the scene: a row that spawns at start has 1 before its action
		// runs, so 2 means one further spawn.
		unsigned m_uSpawns;
		unsigned m_uCalls; // destroyed game calls pending
	};
	oSCase const cases[] = {
		{"not spawned at start: nothing until a script spawn", false, false, [](oSSpawnerScene&, oCEntitySpawnerGo&) {},
			"spawned=0 wish=0 rec=10 cpnt=--", 0, 0},
		{"Sc_Spawn twice in a row spawns once", false, false,
			[](oSSpawnerScene&, oCEntitySpawnerGo& s) {
				s.Sc_Spawn();
				s.Sc_Spawn();
			},
			"spawned=1 wish=1 rec=10 cpnt=10", 1, 0},
		{"Sc_Spawn after Sc_Despawn restarts the records from the template", true, false,
			[](oSSpawnerScene&, oCEntitySpawnerGo& s) {
				// Swaps the records to "01" first, so the "10" at the end proves that Sc_Spawn
				// reset them. The plain Despawn and Spawn of the next row keep "01" instead.
				oRecord(s, "A")->Sc_Deactivate();
				oRecord(s, "B")->Sc_Activate();
				s.Sc_Despawn();
				s.Sc_Spawn();
			},
			"spawned=1 wish=1 rec=10 cpnt=10", 2, 1},
		{"records switch their components while spawned, and by script while despawned; a plain despawn drops the wish", true, false,
			[](oSSpawnerScene&, oCEntitySpawnerGo& s) {
				// B is switched with the entity alive and A while there is none; both changes must
				// reach the new components. The row ends spawned but with wish=0, since Spawn,
				// unlike Sc_Spawn, does not set the wish again.
				oRecord(s, "B")->Sc_Activate();
				s.Despawn();
				oRecord(s, "A")->Sc_Deactivate();
				s.Spawn();
			},
			"spawned=1 wish=0 rec=01 cpnt=01", 2, 1},
		{"Sc_Despawn runs the destroyed game calls and drops the wish", true, false,
			[](oSSpawnerScene&, oCEntitySpawnerGo& s) { s.Sc_Despawn(); }, "spawned=0 wish=0 rec=10 cpnt=--", 1, 1},
		{"game stop despawns silently: no destroyed calls, the wish stays", true, false,
			[](oSSpawnerScene& w, oCEntitySpawnerGo&) { w.m_oWorld.m_oRun.Stop(); }, "spawned=0 wish=1 rec=10 cpnt=--", 1, 0},
		{"a respawn keeps the wish set for the live entity", true, false, [](oSSpawnerScene&, oCEntitySpawnerGo& s) { s.Respawn(); },
			"spawned=1 wish=1 rec=10 cpnt=10", 2, 1},
		{"an entity that destroyed itself stays absent after a reload", true, false,
			[](oSSpawnerScene& w, oCEntitySpawnerGo& s) {
				// This only asks for the destruction. The frame carries it out and the wish drops
				// with it, so the state saved afterwards holds no wish and the reload spawns
				// nothing.
				s.GetEntity()->DestroyEntity();
				w.Frame();
				oReload(s);
			},
			"spawned=0 wish=0 rec=10 cpnt=--", 1, 1},
		{"a reload restores the wish and the records", true, false,
			[](oSSpawnerScene&, oCEntitySpawnerGo& s) {
				oRecord(s, "A")->Sc_Deactivate();
				oRecord(s, "B")->Sc_Activate();
				oCEntitySpawnerGoState state;
				s.SaveGoState(state);
				// Drops the wish after the save, so the wish=1 at the end can only come from the
				// loaded state. This call also accounts for the one pending destroyed call.
				s.Sc_Despawn();
				s.LoadGoState(state);
			},
			"spawned=1 wish=1 rec=01 cpnt=01", 2, 1},
		{"with reset on load a reload restores the starting state", true, true,
			[](oSSpawnerScene&, oCEntitySpawnerGo& s) {
				// The state saved below holds A off and no wish, yet the row ends with wish=1 and
				// rec=10: the flag makes the load ignore what was saved and go back to the start.
				oRecord(s, "A")->Sc_Deactivate();
				s.Sc_Despawn();
				oReload(s);
			},
			"spawned=1 wish=1 rec=10 cpnt=10", 2, 1},
		{"a saved list shorter than the current one is ignored whole", true, false,
			[](oSSpawnerScene&, oCEntitySpawnerGo& s) {
				oCEntitySpawnerGoState state;
				// One record against the spawner's two. Even this entry, whose name matches, is
				// not applied, so A stays on.
				state.m_vpPersistentDatas.AddCopy(oNewRecord("A", false));
				s.LoadGoState(state);
			},
			"spawned=1 wish=1 rec=10 cpnt=10", 2, 0},
		{"saved records that do not match are ignored one by one", true, false,
			[](oSSpawnerScene&, oCEntitySpawnerGo& s) {
				// Two entries pass the length check. B stands first here but second in the spawner
				// and is still found by its name; X finds no partner, so A keeps its starting
				// value and the result is rec=11.
				oCEntitySpawnerGoState state;
				state.m_vpPersistentDatas.AddCopy(oNewRecord("B", true));  // found by name for B
				state.m_vpPersistentDatas.AddCopy(oNewRecord("X", false)); // matches nothing: A stays
				s.LoadGoState(state);
			},
			"spawned=1 wish=1 rec=11 cpnt=11", 2, 0},
		{"a disabled sector deactivates the entity, never destroys it", true, false,
			[](oSSpawnerScene&, oCEntitySpawnerGo& s) {
				oCEntity* before = s.GetEntity();
				// Calls the handler directly, with no sector object. The records stay "10" while
				// the components go to "00": the sector switches the entity, not the saved
				// activations.
				s._OnEntitySectorEnable(nullptr, false);
				EXPECT_EQ(s.GetEntity(), before);
				EXPECT_TRUE(before->IsDeactivated());
			},
			"spawned=1 wish=1 rec=10 cpnt=00", 1, 0},
		{"a re-enabled sector reactivates the same entity", true, false,
			[](oSSpawnerScene&, oCEntitySpawnerGo& s) {
				oCEntity* before = s.GetEntity();
				s._OnEntitySectorEnable(nullptr, false);
				s._OnEntitySectorEnable(nullptr, true);
				// Same entity as before, which is why this row expects a single spawn.
				EXPECT_EQ(s.GetEntity(), before);
			},
			"spawned=1 wish=1 rec=10 cpnt=10", 1, 0},
		{"a wished entity absent while the sector is off spawns when it comes back", true, false,
			[](oSSpawnerScene&, oCEntitySpawnerGo& s) {
				s._OnEntitySectorEnable(nullptr, false);
				oReload(s); // despawned silently, wished, held back by the sector
				// Checked between the two sector changes, because the final state alone would not
				// show that the spawn had been held back.
				EXPECT_FALSE(s.Sc_IsSpawned());
				s._OnEntitySectorEnable(nullptr, true);
			},
			"spawned=1 wish=1 rec=10 cpnt=10", 2, 0},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// A new scene per row puts the spawn count and the pending calls back to 0.
		oSSpawnerScene scene;
		oCEntitySpawnerGo& spawner = scene.Add("Spawner", c.m_bSpawnAtStart);
		// Set before Begin, so the flag already holds when the spawner starts.
		spawner.SetResetOnLoad(c.m_bResetOnLoad);
		scene.Begin();
		c.m_pAction(scene, spawner);
		EXPECT_EQ(oState(spawner), c.m_szState);
		EXPECT_EQ(scene.m_uSpawns, c.m_uSpawns);
		EXPECT_EQ(scene.PendingCalls(), c.m_uCalls);
	}
}

// Mid-run states written to a binary file and applied to a fresh scene of
// the same level: the wish and every record come back, and the new entity
// knows it was restored.
TEST(EntitySpawnerGo, StateThroughABinaryFileIntoAFreshScene)
{
	// Lives outside the inner block because the file written by the first scene is read by the
	// second.
	oCTestTempDir dir;
	std::string const path = dir.Path() + "Spawners.ob";
	{
		// This scene is destroyed at the end of the block, before the fresh one is built, so the
		// file is the only way for its state to reach the second half.
		oSSpawnerScene scene;
		oCEntitySpawnerGo& kept = scene.Add("Kept");
		oCEntitySpawnerGo& gone = scene.Add("Gone");
		scene.Begin();
		scene.Frame();
		// Both spawners are moved away from their start: Kept from "10" to "01", and Gone from
		// spawned to despawned. The fresh scene starts them the usual way, so neither expected
		// result could be its own starting state.
		oRecord(kept, "A")->Sc_Deactivate();
		oRecord(kept, "B")->Sc_Activate();
		gone.Sc_Despawn();
		scene.Frame();
		oCGoStateBuffer buffer;
		// Synchronize and Save get the same object list. The load further down passes the fresh
		// level's list, built with the same names in the same order.
		buffer.Synchronize(oCTBuffer<oCGameObject* const>(scene.m_oLevel.GetGameObjects().GetData(), scene.m_oLevel.GetGameObjects().GetLength()));
		buffer.Save(oCTBuffer<oCGameObject* const>(scene.m_oLevel.GetGameObjects().GetData(), scene.m_oLevel.GetGameObjects().GetLength()));
		ASSERT_TRUE(oISerializable::SaveContentToFile(buffer, oCTStr<char>(path.c_str()), true));
	}
	oSSpawnerScene fresh;
	oCEntitySpawnerGo& kept = fresh.Add("Kept");
	oCEntitySpawnerGo& gone = fresh.Add("Gone");
	fresh.Begin();
	fresh.Frame();
	oCGoStateBuffer buffer;
	// The fresh scene is already running with both entities spawned, so the load has to replace
	// live state, not just prepare a start.
	ASSERT_TRUE(oISerializable::LoadContentFromFile(buffer, oCTStr<char>(path.c_str()), true));
	buffer.Load(oCTBuffer<oCGameObject* const>(fresh.m_oLevel.GetGameObjects().GetData(), fresh.m_oLevel.GetGameObjects().GetLength()));
	EXPECT_EQ(oState(kept), "spawned=1 wish=1 rec=01 cpnt=01");
	EXPECT_EQ(oState(gone), "spawned=0 wish=0 rec=10 cpnt=--");
	ASSERT_NE(kept.GetEntity(), nullptr);
	EXPECT_TRUE(kept.GetEntity()->IsRestoredFromSave());
	EXPECT_TRUE(kept.IsStateLoaded());
	// One more frame must not undo the loaded activations.
	fresh.Frame();
	EXPECT_EQ(oState(kept), "spawned=1 wish=1 rec=01 cpnt=01");
}

// A state loaded while the template is unresolved is kept: its records
// apply when the entity becomes ready, and a save meanwhile loses nothing.
TEST(EntitySpawnerGo, StateLoadedBeforeTheTemplateResolves)
{
	oSSpawnerScene scene;
	// The last argument leaves both entries unresolved, so the entity spawned at start exists but
	// has to wait.
	oCEntitySpawnerGo& spawner = scene.Add("Spawner", true, false);
	scene.Begin();
	ASSERT_NE(spawner.GetEntity(), nullptr);
	EXPECT_TRUE(spawner.GetEntity()->IsWaiting());
	EXPECT_TRUE(spawner.GetPersistentDatas().IsEmpty());
	oCEntitySpawnerGoState saved;
	// The opposite of the template for both entries, which keeps the loaded values apart from the
	// starting ones.
	saved.m_vpPersistentDatas.AddCopy(oNewRecord("A", false));
	saved.m_vpPersistentDatas.AddCopy(oNewRecord("B", true));
	spawner.LoadGoState(saved);
	oCEntitySpawnerGoState meanwhile;
	// The spawner had no records of its own just before the load, so the two saved here must come
	// from the state it is keeping.
	spawner.SaveGoState(meanwhile);
	ASSERT_EQ(meanwhile.m_vpPersistentDatas.GetLength(), 2u);
	EXPECT_FALSE(meanwhile.m_vpPersistentDatas[0]->IsActivated());
	EXPECT_TRUE(meanwhile.m_vpPersistentDatas[1]->IsActivated());
	for (oIEntityCpntSettings* entry : spawner.GrabEntitySettings().GetOwnEntityCpntSettings())
		static_cast<oCTestCpntSettings*>(entry)->m_bResolved = true;
	// Makes the settings look again at the flags just set. The entity becomes ready within this
	// call, with no frame run, and takes the kept records.
	spawner.GrabEntitySettings()._UpdateAllResolvedStatus();
	ASSERT_TRUE(spawner.GetEntity()->IsReady());
	EXPECT_EQ(oState(spawner), "spawned=1 wish=1 rec=01 cpnt=01");
}

// Records are sub-objects keyed by their component name's id; ids of no
// record (0 included) give nothing.
TEST(EntitySpawnerGo, SubObjects)
{
	oSSpawnerScene scene;
	oCEntitySpawnerGo& spawner = scene.Add("Spawner");
	scene.Begin();
	// The id is a hash converted to int and may well be negative, so the sign says nothing about
	// whether a sub-object id is valid.
	int const a = int(oCHashId(oCTStrLiteral<char>("A")).GetId());
	int const b = int(oCHashId(oCTStrLiteral<char>("B")).GetId());
	oCTVector<int> ids;
	spawner.GetSubOjectsIds(ids);
	ASSERT_EQ(ids.GetLength(), 2u);
	// The ids come in the order in which the entries were added to the template.
	EXPECT_EQ(ids[0], a);
	EXPECT_EQ(ids[1], b);
	EXPECT_EQ(spawner.GetSubOjectFromId(b), oRecord(spawner, "B"));
	oCTStr<char> name = oCTStrLiteral<char>("untouched");
	spawner.GetSubObjectName(a, name);
	EXPECT_TRUE(name == "A");
	struct oSCase
	{
		int m_iId;
		char const* m_szWhy;
	};
	// a ^ b equals a only if b is 0, and b only if a is 0; with two non-zero hashes it therefore
	// matches neither record.
	oSCase const unknown[] = {{0, "id 0 names no component"}, {a ^ b, "an id no record has, as a file may hold it"}};
	for (oSCase const& c : unknown)
	{
		SCOPED_TRACE(c.m_szWhy);
		EXPECT_EQ(spawner.GetSubOjectFromId(c.m_iId), nullptr);
		// A fresh marker per row: for an unknown id the name passed in must come back unchanged.
		oCTStr<char> kept = oCTStrLiteral<char>("untouched");
		spawner.GetSubObjectName(c.m_iId, kept);
		EXPECT_TRUE(kept == "untouched");
	}
	// A delegate reaches a record's script method through its id.
	oIMetaMethod const* deactivate = oRecord(spawner, "A")->GetMetaClass()->FindMethod(8107, true);
	ASSERT_NE(deactivate, nullptr);
	EXPECT_TRUE(deactivate->Invoke(spawner.GetSubOjectFromId(a), oCTBuffer<oCVariant const>(), nullptr));
	// A has just been switched off and B was off from the start, so both read 0, and the live
	// components follow.
	EXPECT_EQ(oState(spawner), "spawned=1 wish=1 rec=00 cpnt=00");
}

// The three script methods through reflection, as delegates call them; a
// wrong argument count is refused.
TEST(EntitySpawnerGo, ScriptMethods)
{
	oSSpawnerScene scene;
	// Not spawned at start, so that the effect of the calls below shows in Sc_IsSpawned.
	oCEntitySpawnerGo& spawner = scene.Add("Spawner", false);
	scene.Begin();
	oIMetaClass const* meta = spawner.GetMetaClass();
	oIMetaMethod const* spawn = meta->FindMethod(oCEntitySpawnerGo::c_iSpawnMethodId, false);
	oIMetaMethod const* despawn = meta->FindMethod(oCEntitySpawnerGo::c_iDespawnMethodId, false);
	ASSERT_TRUE(spawn && despawn);
	float one = 1.f;
	oCVariant extra(&one, *oSTMetaTypeOf<float>::Get(), false);
	EXPECT_FALSE(spawn->Invoke(&spawner, oCTBuffer<oCVariant const>(&extra, 1), nullptr));
	// The false return is not enough: the refused call must also have spawned nothing.
	EXPECT_FALSE(spawner.Sc_IsSpawned());
	EXPECT_TRUE(spawn->Invoke(&spawner, oCTBuffer<oCVariant const>(), nullptr));
	EXPECT_TRUE(spawner.Sc_IsSpawned());
	EXPECT_TRUE(despawn->Invoke(&spawner, oCTBuffer<oCVariant const>(), nullptr));
	EXPECT_FALSE(spawner.Sc_IsSpawned());
}

// A level object's delegate reaches the spawner's script methods by their
// ids, as designer data names them.
TEST(EntitySpawnerGo, ScriptMethodsThroughADelegate)
{
	oSSpawnerScene scene;
	oCEntitySpawnerGo& spawner = scene.Add("Spawner", false);
	// The delegate belongs to this second spawner but aims at the first. Both start despawned, so
	// a call landing on the wrong one would show.
	oCEntitySpawnerGo& caller = scene.Add("Caller", false);
	scene.Begin();
	oCGoDelegate delegate;
	delegate.Initialize(caller);
	// Names the target by its level object name; Resolve must then find the spawner built above,
	// not the caller.
	delegate.GrabTarget().SetTargetName("level:Spawner");
	ASSERT_EQ(delegate.Resolve(), &spawner);

	oCVariant result;
	delegate.SetMethodId(oCEntitySpawnerGo::c_iIsSpawnedMethodId);
	ASSERT_TRUE(delegate.TryInvoke(oCTBuffer<oCVariant const>(), &result));
	EXPECT_FALSE(result.GetRef<bool>());

	delegate.SetMethodId(oCEntitySpawnerGo::c_iSpawnMethodId);
	ASSERT_TRUE(delegate.TryInvoke(oCTBuffer<oCVariant const>(), nullptr));
	EXPECT_TRUE(spawner.Sc_IsSpawned());
	EXPECT_FALSE(caller.Sc_IsSpawned()) << "only the target spawns";

	delegate.SetMethodId(oCEntitySpawnerGo::c_iIsSpawnedMethodId);
	ASSERT_TRUE(delegate.TryInvoke(oCTBuffer<oCVariant const>(), &result));
	EXPECT_TRUE(result.GetRef<bool>());

	delegate.SetMethodId(oCEntitySpawnerGo::c_iDespawnMethodId);
	ASSERT_TRUE(delegate.TryInvoke(oCTBuffer<oCVariant const>(), nullptr));
	EXPECT_FALSE(spawner.Sc_IsSpawned());
	// Releases the target before the scene, and the spawners in its level, go out of scope.
	delegate.Unresolve();
	delegate.Terminate();
}

TEST(EntitySpawnerGo, InitialScale)
{
	struct oSCase
	{
		bool m_bUniform;
		oCVec3 m_v3Factor;
		oCVec3 m_v3Expected; // from (1, 2, 3)
		char const* m_szWhy;
	};
	// In the first row x is 1 and is passed over, so the y factor 2 applies to the whole scale:
	// (1, 2, 3) becomes (2, 4, 6). The last row multiplies by component: 1 * 1, 2 * 2, 3 * 3.
	oSCase const cases[] = {
		{true, oCVec3(1, 2, 3), oCVec3(2, 4, 6), "uniform: the first factor that differs from 1 (y)"},
		{true, oCVec3(1, 1, 3), oCVec3(3, 6, 9), "uniform: z when x and y are 1"},
		{true, oCVec3(1, 1, 1), oCVec3(1, 2, 3), "uniform: all 1 changes nothing"},
		{false, oCVec3(1, 2, 3), oCVec3(1, 4, 9), "per component"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCEntitySpawnerGo spawner;
		// The scale has to be set before the uniform flag. With the flag on, SetInitialScale
		// copies x to all three, as the last check of this test shows, and (1, 2, 3) would be
		// lost.
		spawner.SetInitialScale(oCVec3(1, 2, 3));
		spawner.SetUniformScale(c.m_bUniform);
		spawner.ApplyInitialScale(c.m_v3Factor);
		oCVec3 const s = spawner.GetScale();
		EXPECT_EQ(s.m_fX, c.m_v3Expected.m_fX);
		EXPECT_EQ(s.m_fY, c.m_v3Expected.m_fY);
		EXPECT_EQ(s.m_fZ, c.m_v3Expected.m_fZ);
	}
	oCEntitySpawnerGo uniform;
	uniform.SetUniformScale(true);
	uniform.SetInitialScale(oCVec3(2, 5, 7));
	EXPECT_EQ(uniform.GetInitialScale().m_fZ, 2.f) << "uniform takes x for all";
}

// Level files: one written before the scale existed (minor 0) loads with
// scale 1 and uniform scale off; cut files fail and leave nothing in the
// scene; a state holding a null record fails its read.
TEST(EntitySpawnerGo, StoredForms)
{
	{
		oCGameLevel level;
		oSPhaseWorld world;
		ASSERT_TRUE(world.m_oRun.LoadLevel(level, TARN_TEST_DATA "/spawner_minor0.level.ot"));
		oCEntitySpawnerGo* spawner = dynamic_cast<oCEntitySpawnerGo*>(level.FindGameObjectByName(oCTStrLiteral<char>("Spawner")));
		ASSERT_NE(spawner, nullptr);
		EXPECT_EQ(spawner->GetInitialScale().m_fX, 1.f);
		EXPECT_EQ(spawner->GetInitialScale().m_fY, 1.f);
		EXPECT_EQ(spawner->GetInitialScale().m_fZ, 1.f);
		EXPECT_FALSE(spawner->IsUniformScale());
		// The fields around the absent scale must still be read in full, so both component entries
		// are there.
		EXPECT_EQ(spawner->GetEntitySettings().GetOwnEntityCpntSettings().GetLength(), 2u);
	}
	std::string const text = oTestReadFile(TARN_TEST_DATA "/spawner_trace.level.ot");
	ASSERT_FALSE(text.empty());
	oCTestTempDir dir;
	// The field searches below start from this position, so they find the spawner's own fields and
	// not those of an object stored earlier.
	size_t const spawner = text.find("s|(null)=Spawner");
	ASSERT_NE(spawner, std::string::npos);
	struct oSCase
	{
		size_t m_uCut;
		char const* m_szWhy;
	};
	oSCase const cuts[] = {
		{text.find("b|m_bSpawnAtStart", spawner), "inside the spawner, before its records"},
		{text.find("b|m_bUniformScale", spawner), "inside the spawner, before its last fields"},
		{text.size() - 20, "in the level's own block"},
	};
	for (oSCase const& c : cuts)
	{
		SCOPED_TRACE(c.m_szWhy);
		// A marker that was not found would give npos, and substr(0, npos) would write the whole,
		// uncut text.
		ASSERT_NE(c.m_uCut, std::string::npos);
		std::string const path = dir.Path() + "cut.level.ot";
		// The stream is a temporary, destroyed at the end of the statement, so the text is flushed
		// and closed before LoadLevel opens the path. Binary mode keeps the line ends as they were
		// read.
		std::ofstream(path, std::ios::binary) << text.substr(0, c.m_uCut);
		oCGameLevel level;
		oSPhaseWorld world;
		EXPECT_FALSE(world.m_oRun.LoadLevel(level, path));
		// A failed load must not leave half a level: neither the objects read before the cut nor
		// their spawners in the registry may remain.
		EXPECT_TRUE(level.GetGameObjects().IsEmpty());
		EXPECT_TRUE(world.m_oContext.GetSpawners().IsEmpty());
	}
	// A state with a null record, and a cut state.
	oCEntitySpawnerGoState state;
	state.m_vpPersistentDatas.AddCopy(oNewRecord("A", true));
	state.m_vpPersistentDatas.AddCopy(nullptr);
	std::string const withNull = dir.Path() + "null.ot";
	// Writing a null record succeeds; it is the reading below that refuses it.
	ASSERT_TRUE(oISerializable::SaveContentToFile(state, oCTStr<char>(withNull.c_str()), false));
	// Takes the null record off again, so the binary part starts from a state that can be read
	// back.
	state.m_vpPersistentDatas.RemoveLast();
	oCEntitySpawnerGoState back;
	EXPECT_FALSE(oISerializable::LoadContentFromFile(back, oCTStr<char>(withNull.c_str()), false));
	EXPECT_TRUE(back.m_vpPersistentDatas.IsEmpty());
	std::string const good = dir.Path() + "state.ob";
	ASSERT_TRUE(oISerializable::SaveContentToFile(state, oCTStr<char>(good.c_str()), true));
	std::string const bytes = oTestReadFile(good);
	std::string const cut = dir.Path() + "cut.ob";
	std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 6);
	EXPECT_FALSE(oISerializable::LoadContentFromFile(back, oCTStr<char>(cut.c_str()), true));
	EXPECT_TRUE(back.m_vpPersistentDatas.IsEmpty());
	ASSERT_TRUE(oISerializable::LoadContentFromFile(back, oCTStr<char>(good.c_str()), true));
	// back has been through two failed loads by now. Exactly one record shows that neither of them
	// left anything behind in it.
	ASSERT_EQ(back.m_vpPersistentDatas.GetLength(), 1u);
	EXPECT_TRUE(back.m_vpPersistentDatas[0]->IsActivated());
}

// The template level object's pointer: a target never placed stays
// unresolved but not empty; the short name is the bare target name; the
// check reports it.
TEST(EntitySpawnerGo, TemplatePointer)
{
	oCGameLevel level;
	oSPhaseWorld world;
	oCEntitySpawnerGo* spawner = oNew<oCEntitySpawnerGo>();
	spawner->SetGoName(oCTStrLiteral<char>("User"));
	oCEntitySettingsGoPtr& model = spawner->GrabEntitySettings().AddEntityModel();
	// No object of this level bears that name, so the pointer has a target name but can never
	// resolve here.
	model.GrabGoPtr().SetTargetName(oCTStrLiteral<char>("level:Ghost"));
	level.AddGameObject(*spawner);
	world.m_oRun.AddLevel(level);
	EXPECT_FALSE(model.IsResolved());
	// Empty means that no target is named. An unresolved pointer is a different case and must not
	// be taken for an empty one.
	EXPECT_TRUE(model.IsNotEmpty());
	EXPECT_EQ(model.GetEntitySettingsGo(), nullptr);
	oCTString<char> name;
	model.BuildShortName(name);
	EXPECT_TRUE(name == "Ghost");
	oCTString<char> spawnerName;
	spawner->BuildShortName(spawnerName);
	EXPECT_TRUE(spawnerName == "User");
	oCGameReport report;
	// Run by hand before the scene starts, so the report covers the level as it was set up.
	spawner->GameCheck(oSGameCheck::PreStart, report);
	bool reported = false;
	// Builds the string from pointer and length, so the search does not depend on a terminating
	// zero.
	for (oCGameReportEntry const* e : report.GetEntries())
		reported = reported || std::string(e->GetText().GetPtr(), e->GetText().GetLength()).find("Model Entity settings") != std::string::npos;
	// Collects the whole report for the failure message, which then shows what was reported
	// instead.
	std::string all;
	for (oCGameReportEntry const* e : report.GetEntries())
		all += std::string(e->GetText().GetPtr(), e->GetText().GetLength()) + "\n";
	EXPECT_TRUE(reported) << all;
	// The unresolved model keeps the spawned entity waiting, without components.
	world.m_oRun.Start();
	// The unresolved model does not prevent the spawn: the entity is created at start and then
	// waits.
	ASSERT_NE(spawner->GetEntity(), nullptr);
	EXPECT_TRUE(spawner->GetEntity()->IsWaiting());
}
