// Multi-state stores and their apply objects, mono-state stores: what
// reaches the targets when an index is set, loaded or applied, registration
// across scene stops and store destruction, preparing the two states, and
// the stores' refusals and checks.
#include <gtest/gtest.h>

#include <string>

#include "Basis/oGameReport.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Engine/Saves/oMultiStateApply.h"
#include "Engine/Saves/oMultiStateCall.h"
#include "GameCallTestObjects.h"
#include "Engine/Saves/oStateStores.h"
#include "Kernel/Containers/oAlloc.h"
#include "StateSaveTestObjects.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	// Town holds the store "Lift", the apply object "LiftApply" with targets
	// A and B (state 0: 10/20, state 1: 11/21) and "Bare", an apply object of
	// the same store that was never captured. "Attic" is a streamed level
	// without short name.
	struct oSApplyWorld
	{
		// Declared first because members are initialised in declaration order: the references
		// below are bound to levels made by this scene's streamer and to objects added to those
		// levels.
		oCGameScene m_oScene;
		oCGameLevel& m_oTown;
		oCGameLevel& m_oAttic;
		oCMultiStateStoreGo& m_oStore;
		oCMultiStateApplyGo& m_oApply;
		oCMultiStateApplyGo& m_oBare;
		oCStateTestGo& m_oA;
		oCStateTestGo& m_oB;

		// Names the object before the level receives it. The caller gets a plain reference and
		// does not free it.
		template <class T>
		static T& Add(oCGameLevel& level, char const* name)
		{
			T* object = oNew<T>();
			object->SetGoName(oCTStr<char>(name));
			level.AddGameObject(*object);
			return *object;
		}

		// The order matters. The objects exist and both levels are in the scene before
		// SynchronizeStatesWithStore, which prepares nothing when "scene:Lift" does not resolve.
		// Only then are there states 0 and 1 for Capture to fill. Bare gets a store and a target
		// but is not synchronised, so it has no states.
		oSApplyWorld()
			: m_oTown(m_oScene.GrabStreamer().AddStreamedLevel(oCTStrLiteral<char>("Town"), oCResourceRef()).GrabLevel()),
			  m_oAttic(m_oScene.GrabStreamer().AddStreamedLevel(oCTStr<char>(), oCResourceRef()).GrabLevel()),
			  m_oStore(Add<oCMultiStateStoreGo>(m_oTown, "Lift")), m_oApply(Add<oCMultiStateApplyGo>(m_oTown, "LiftApply")),
			  m_oBare(Add<oCMultiStateApplyGo>(m_oTown, "Bare")), m_oA(Add<oCStateTestGo>(m_oTown, "A")), m_oB(Add<oCStateTestGo>(m_oTown, "B"))
		{
			m_oApply.GrabStorePtr().SetTargetName(oCTStrLiteral<char>("scene:Lift"));
			m_oBare.GrabStorePtr().SetTargetName(oCTStrLiteral<char>("scene:Lift"));
			m_oApply.AddTarget(oCTStrLiteral<char>("Town:A"));
			m_oApply.AddTarget(oCTStrLiteral<char>("Town:B"));
			m_oBare.AddTarget(oCTStrLiteral<char>("Town:A"));
			m_oScene.AddLevel(m_oTown, false);
			m_oScene.AddLevel(m_oAttic, true);
			m_oApply.SynchronizeStatesWithStore();
			Capture(0, 10, 20);
			Capture(1, 11, 21);
			// Capture leaves 11 and 21 in the targets. Zeroing values and load counts means that
			// whatever a test sees later comes from a load.
			m_oA.m_iValue = m_oB.m_iValue = 0;
			m_oA.m_uLoads = m_oB.m_uLoads = 0;
		}
		~oSApplyWorld()
		{
			// The game is stopped before its levels are taken out. Both levels must be in the
			// scene at this point, so a test that removes Town puts it back.
			if (m_oScene.IsStarted())
				m_oScene.GameStop();
			m_oScene.RemoveLevel(m_oAttic);
			m_oScene.RemoveLevel(m_oTown);
		}
		// Puts a and b into the live targets, then saves those targets into the given state.
		// Capture(1, 11, 21) makes state 1 hold A=11 and B=21. The state must already exist, as
		// the result of GrabState is used unchecked.
		void Capture(unsigned state, int a, int b)
		{
			m_oA.m_iValue = a;
			m_oB.m_iValue = b;
			oCTVector<oCGameObject*> targets;
			// Resolves the target names to objects, which Save then reads from the raw buffer.
			m_oApply.FillPointers(targets);
			m_oApply.GrabState(state)->Save(targets.GetBuffer());
		}
		std::string Values() const { return std::to_string(m_oA.m_iValue) + "/" + std::to_string(m_oB.m_iValue); }
	};
} // namespace

TEST(MultiStateApply, IndexSetLoadedAndApplied)
{
	oSApplyWorld world;
	world.m_oScene.GameStart();
	EXPECT_EQ(world.Values(), "10/20") << "each apply object loads the store's state at its start";
	EXPECT_EQ(world.m_oStore.GetApplies().GetLength(), 2u);
	// The steps run in order on one world, so each expected value depends on the rows before it.
	// The second row loads state 0 while the index stays 1, and the third brings the values up to
	// that index.
	struct
	{
		char const* m_sCall;
		unsigned m_uIndex;
		std::string m_sValues;
		char const* m_sReason;
	} const steps[] = {
		{"set", 1, "10/20", "SetCurrentState without apply: the index only"},
		{"load", 0, "10/20", "LoadState(0): state 0 again, the index kept"},
		{"set+apply", 1, "11/21", "SetCurrentState with apply: every apply object loads it"},
		{"load", 5, "11/21", "an index without state loads nothing"},
	};
	// The index the store should report. Only the set rows move it: after "load 5" it is still 1.
	unsigned index = 0;
	for (auto const& step : steps)
	{
		std::string const call = step.m_sCall;
		if (call == "load")
			world.m_oStore.LoadState(step.m_uIndex);
		else
		{
			world.m_oStore.SetCurrentState(step.m_uIndex, call == "set+apply");
			index = step.m_uIndex;
		}
		EXPECT_EQ(world.Values(), step.m_sValues) << step.m_sReason;
		EXPECT_EQ(world.m_oStore.GetCurrentState(), index) << step.m_sReason;
	}
	EXPECT_EQ(oTestStr(world.m_oStore.GetStateLabel(0)), "Off");
	// A label is answered even for index 5, which has no state.
	EXPECT_EQ(oTestStr(world.m_oStore.GetStateLabel(5)), "On");
}

// A progress call fired from a lever: with apply-now every apply object of
// the store loads the state at once; without it only the index changes, and
// the state shows when the store is next applied.
TEST(MultiStateApply, ProgressCall)
{
	struct
	{
		bool m_bApplyNow;
		char const* m_sAfterCall;
		char const* m_sAfterRestart;
		char const* m_sReason;
	} const cases[] = {
		{true, "11/21", "11/21", "apply-now: at once"},
		{false, "10/20", "11/21", "the index only; the apply objects load it at their next start"},
	};
	for (auto const& c : cases)
	{
		// A fresh world per case, so the index starts at 0 and nothing loaded by the previous case
		// remains.
		oSApplyWorld world;
		oCCallTestTriggerGo& lever = oSApplyWorld::Add<oCCallTestTriggerGo>(world.m_oTown, "Lever");
		oCMultiStateCall* call = oNew<oCMultiStateCall>();
		call->GrabStorePtr().SetTargetName(oCTStrLiteral<char>("scene:Lift"));
		call->m_uStateIndex = 1;
		call->m_bApplyNow = c.m_bApplyNow;
		// The call must be in the lever's signal before GetStore: it finds the scene through the
		// lever.
		lever.m_oSignal.AddCall(*call, true);
		EXPECT_EQ(call->GetStore(), &world.m_oStore) << "the store resolves through the lever";
		world.m_oScene.GameStart();
		// One update before the lever fires and one after it, so a call carried out during an
		// update, not inside Fire, has also run by the time of the checks.
		oSTime time;
		time.Increment(0.1f);
		world.m_oScene._GameUpdate(time, oSUpdateOptions());
		lever.Fire();
		time.Increment(0.1f);
		world.m_oScene._GameUpdate(time, oSUpdateOptions());
		EXPECT_EQ(world.m_oStore.GetCurrentState(), 1u) << c.m_sReason;
		EXPECT_EQ(world.Values(), c.m_sAfterCall) << c.m_sReason;
		// The restart shows that the index outlives a stop. Without apply-now the values go from
		// 10/20 to 11/21 only here, when the apply objects load index 1 at their start.
		world.m_oScene.GameStop();
		world.m_oScene.GameStart();
		EXPECT_EQ(world.Values(), c.m_sAfterRestart) << c.m_sReason;
	}

	// A store that is not found: the call does nothing.
	oSApplyWorld world;
	// The name is the one that resolved above, and this world has that store. What is lacking is a
	// signal to resolve it through, so the index stays 0 despite the apply-now flag.
	oCMultiStateCall call;
	call.GrabStorePtr().SetTargetName(oCTStrLiteral<char>("scene:Lift"));
	call.m_uStateIndex = 1;
	call.m_bApplyNow = true;
	call._Call(oCGameCallSignalInfo());
	EXPECT_EQ(world.m_oStore.GetCurrentState(), 0u) << "a call in no signal resolves nothing";
}

// The call's stored form: the game-call part, the store, the index, the flag.
TEST(MultiStateApply, ProgressCallRoundTrip)
{
	oCMultiStateCall call;
	call.GrabStorePtr().SetTargetName(oCTStrLiteral<char>("scene:Lift"));
	call.m_uStateIndex = 1;
	call.m_bApplyNow = true;
	// One half is exact in binary, so the value read back can be compared for equality, even after
	// the text form.
	call.m_fDelay = 0.5f;
	for (bool binary : {false, true})
	{
		// A new reader for each form, so nothing read from the text can hide a field lost in the
		// binary.
		oCMultiStateCall read;
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(call, binary), binary));
		EXPECT_EQ(oTestStr(read.GrabStorePtr().GetTargetName()), "scene:Lift");
		EXPECT_EQ(read.m_uStateIndex, 1u);
		EXPECT_TRUE(read.m_bApplyNow);
		EXPECT_EQ(read.m_fDelay, 0.5f);
	}
}

// Never captured: it starts and registers, and loads nothing into its target.
TEST(MultiStateApply, WithoutStatesLoadsNothing)
{
	oSApplyWorld world;
	// Sets the index before the start, so the start itself has to load state 1.
	world.m_oStore.SetCurrentState(1, false);
	world.m_oScene.GameStart();
	EXPECT_EQ(world.m_oBare.GetRegisteredStore(), &world.m_oStore);
	EXPECT_TRUE(world.m_oBare.GetStates().IsEmpty());
	// Both LiftApply and Bare target A, and the count was zeroed by the world. A load through Bare
	// would make it 2.
	EXPECT_EQ(world.m_oA.m_uLoads, 1u) << "A is loaded once, by LiftApply alone";
	EXPECT_EQ(world.Values(), "11/21");
}

TEST(MultiStateApply, RegisteredOnceAcrossStops)
{
	oSApplyWorld world;
	for (int run = 0; run < 3; ++run)
	{
		world.m_oScene.GameStart();
		// LiftApply and Bare, once each. If every start added them again, the second run would
		// show 4 and the third 6.
		EXPECT_EQ(world.m_oStore.GetApplies().GetLength(), 2u) << run;
		world.m_oScene.GameStop();
	}
	world.m_oScene.RemoveLevel(world.m_oTown);
	EXPECT_EQ(world.m_oStore.GetApplies().GetLength(), 0u) << "unregistered from the game: out of the store";
	EXPECT_EQ(world.m_oApply.GetRegisteredStore(), nullptr);
	// Put back because the world's destructor removes Town.
	world.m_oScene.AddLevel(world.m_oTown, true);
}

// A store destroyed before its apply objects leaves them unlinked.
TEST(MultiStateApply, DestroyedStoreUnlinksItsApplyObjects)
{
	oSApplyWorld world;
	world.m_oScene.GameStart();
	world.m_oScene.GameStop();
	// Removing Town takes both apply objects out of Lift, which leaves them free to register with
	// another store.
	world.m_oScene.RemoveLevel(world.m_oTown);
	// This store is in no level, so the test destroys it itself.
	oCMultiStateStoreGo* store = oNew<oCMultiStateStoreGo>();
	store->Register(world.m_oApply);
	store->Register(world.m_oBare);
	EXPECT_EQ(store->GetApplies().GetFirst(), &world.m_oBare) << "newest first";
	oISerializable::DestroyObject(store);
	EXPECT_EQ(world.m_oApply.GetRegisteredStore(), nullptr);
	EXPECT_FALSE(world.m_oBare.GetStoreLink().IsInList());
	// Unregistering with no store left must do nothing.
	world.m_oApply.UnregisterStore();
	world.m_oScene.AddLevel(world.m_oTown, true);
}

TEST(MultiStateApply, PreparingTwoStates)
{
	oSApplyWorld world;
	// Kept to compare identity later: the same pointers mean the captured states were not replaced
	// by new empty ones.
	oCStateApplyState* first = world.m_oApply.GrabState(0);
	oCStateApplyState* second = world.m_oApply.GrabState(1);
	for (int i = 0; i < 3; ++i)
		world.m_oApply.AddState();
	// The 2 states prepared by the world plus 3 added. Synchronising then cuts the surplus from
	// the end.
	ASSERT_EQ(world.m_oApply.GetStates().GetLength(), 5u);
	world.m_oApply.SynchronizeStatesWithStore();
	ASSERT_EQ(world.m_oApply.GetStates().GetLength(), 2u);
	EXPECT_EQ(world.m_oApply.GrabState(0), first) << "the first two are kept";
	EXPECT_EQ(world.m_oApply.GrabState(1), second);
	// One slot for A and one for B.
	EXPECT_EQ(first->GetBuffer().GetStates().GetLength(), 2u);

	// The opposite case: Bare starts with no states and is filled up to 2.
	world.m_oBare.SynchronizeStatesWithStore();
	ASSERT_EQ(world.m_oBare.GetStates().GetLength(), 2u);
	for (oCStateApplyState const* state : world.m_oBare.GetStates())
	{
		EXPECT_EQ(state->GetOwner(), &world.m_oBare);
		ASSERT_EQ(state->GetBuffer().GetStates().GetLength(), 1u) << "one slot per target";
		EXPECT_NE(state->GetBuffer().GetStates()[0], nullptr);
	}
	// A store that does not resolve: nothing is prepared.
	world.m_oBare.GrabStorePtr().SetTargetName(oCTStrLiteral<char>("scene:Nowhere"));
	// Makes 3 states, one more than a resolved store would leave, so a synchronisation that still
	// worked would show as 2.
	world.m_oBare.AddState();
	world.m_oBare.SynchronizeStatesWithStore();
	EXPECT_EQ(world.m_oBare.GetStates().GetLength(), 3u);
}

TEST(MultiStateApply, MonoStoreRefusalsAndChecks)
{
	oSApplyWorld world;
	oCMonoStateStoreGo& open = oSApplyWorld::Add<oCMonoStateStoreGo>(world.m_oTown, "Open");
	oCMonoStateStoreGo& keepOnly = oSApplyWorld::Add<oCMonoStateStoreGo>(world.m_oTown, "KeepOnly");
	keepOnly.SetRestrictToLevel(oCTStrLiteral<char>("Keep"));
	// Attic has an empty short name, so no "level:object" target name can be formed for Dusty.
	oCStateTestGo& dusty = oSApplyWorld::Add<oCStateTestGo>(world.m_oAttic, "Dusty");

	// The rows share their stores. After them, "Open" holds two entries, both for Town:A, and
	// "KeepOnly" holds none.
	struct
	{
		oCMonoStateStoreGo* m_pStore;
		oCGameObject* m_pObject;
		bool m_bAdded;
		char const* m_sReason;
	} const cases[] = {
		{&open, &world.m_oA, true, "no restriction: any level with a short name"},
		{&open, &world.m_oA, true, "the same object twice: no search for an entry"},
		{&open, &dusty, false, "a level without short name: refused, no entry"},
		{&keepOnly, &world.m_oA, false, "restricted to Keep, the object is of Town"},
	};
	for (auto const& c : cases)
	{
		// Compared with the length afterwards, so that a refusal is shown to leave no entry behind
		// as well as to return false.
		unsigned const before = c.m_pStore->GetEntries().GetLength();
		EXPECT_EQ(c.m_pStore->AddGo(*c.m_pObject), c.m_bAdded) << c.m_sReason;
		EXPECT_EQ(c.m_pStore->GetEntries().GetLength(), before + (c.m_bAdded ? 1u : 0u)) << c.m_sReason;
	}
	EXPECT_EQ(oTestStr(open.GetEntries()[0]->GetTargetPtr().GetTargetName()), "Town:A");
	EXPECT_TRUE(open.ContainsGo(world.m_oA));
	EXPECT_FALSE(open.ContainsGo(world.m_oB));
	EXPECT_EQ(world.m_oA.TryGetStateStore(), &open);
	open.RemoveGo(world.m_oA);
	// RemoveGo takes out one entry per call: of the two for A, one remains.
	EXPECT_EQ(open.GetEntries().GetLength(), 1u);

	// The "Save game" check reports each entry outside the restricted level.
	keepOnly.SetRestrictToLevel(oCTStr<char>());
	ASSERT_TRUE(keepOnly.AddGo(world.m_oB));
	keepOnly.SetRestrictToLevel(oCTStrLiteral<char>("Keep"));
	// The same mismatch is checked under two kinds: PreStart must give no error and SaveGame
	// exactly one.
	for (oSGameCheck::EType type : {oSGameCheck::PreStart, oSGameCheck::SaveGame})
	{
		oCGameReport report;
		keepOnly.GameCheck(type, report);
		unsigned errors = 0;
		// Entries of other levels are passed over; only errors are counted and compared.
		for (oCGameReportEntry const* entry : report.GetEntries())
			if (entry->GetLevel() == oSGameReportLevel::Error)
			{
				++errors;
				EXPECT_EQ(oTestStr(entry->GetText()), "Save entry 'Town:B' do not match filter 'Keep'");
				EXPECT_EQ(entry->GetObject(), &keepOnly);
			}
		EXPECT_EQ(errors, type == oSGameCheck::SaveGame ? 1u : 0u) << oTestStr(oSGameCheck::GetLabel(type));
	}
}
