// The generic game calls in a running scene: the random choice with injected
// draws, the conditional branch on a boolean test, the master-level change,
// entry management, short names and the stored forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/GameObjectTestTypes.h"
#include "Engine/Calls/oGameCalls.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Calls/oGameTest.h"
#include "GameCallTestObjects.h"
#include "Kernel/Numbers/oRandom.h"
#include "Reflection/oRegisterMember.h"
#include "Support/SceneRunner.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Support/TestFiles.h"

namespace
{
	// Ties three places together: StaticConstructor registers Sc_IsLit under this id, and the
	// delegates in the conditional and stored-form tests select the method by it through
	// SetMethodId.
	constexpr unsigned c_uIsLitId = 95521; // bool Sc_IsLit()

	// A lamp that answers whether it is lit.
	class oCGameCallsLampGo : public oCEngineTestGo
	{
		oREFLECTED_VIRTUAL_CLASS(oCGameCallsLampGo, oCEngineTestGo, 95520)
	public:
		// Short names show this method as IsLit, without the Sc_ prefix: "Lamp.IsLit ?".
		bool Sc_IsLit() { return m_bLit; }
		bool m_bLit = false;
	};

	// The draws oRand hands out, in order, while a test runs.
	std::vector<int> g_aDraws;
	// Takes the oldest draw off the list. An empty list answers 0 instead of failing, so a test
	// that must know its draw was used checks g_aDraws afterwards.
	int oNextDraw()
	{
		int const draw = g_aDraws.empty() ? 0 : g_aDraws.front();
		if (!g_aDraws.empty())
			g_aDraws.erase(g_aDraws.begin());
		return draw;
	}

	// One level with a trigger and a lamp, in a scene not started yet.
	struct GameCalls : ::testing::Test
	{
		void SetUp() override
		{
			oCSceneTrace::Clear();
			// The hook is global to the process. The previous one is kept so that TearDown can put
			// it back, or later tests would go on drawing from g_aDraws.
			m_pPreviousHook = oSetRandHook(&oNextDraw);
			m_pTrigger = oNew<oCCallTestTriggerGo>();
			m_pTrigger->SetGoName(oCTStrLiteral<char>("Trigger"));
			m_oLevel.AddGameObject(*m_pTrigger);
			m_pLamp = oNew<oCGameCallsLampGo>();
			m_pLamp->SetGoName(oCTStrLiteral<char>("Lamp"));
			m_oLevel.AddGameObject(*m_pLamp);
		}
		void TearDown() override
		{
			oSetRandHook(m_pPreviousHook);
			// Draws a test did not use would otherwise be handed to the next one, since the list
			// is global.
			g_aDraws.clear();
			oCSceneTrace::Clear();
		}
		oCGameCallSignal& Signal() { return m_pTrigger->m_oSignal; }
		std::string Calls() const { return m_oRun.Trace("call "); }
		// Tests fill the trigger's signal before this, so those calls are registered together with
		// the level; what is added after it exercises joining a registered signal.
		void Run()
		{
			m_oRun.AddLevel(m_oLevel);
			m_oRun.Start();
		}
		// Fires the trigger and runs the frames its calls need (the random
		// and conditional calls fire their own signals one frame later).
		void FireAndStep()
		{
			m_pTrigger->Fire();
			m_oRun.Steps(2, 0.25f);
		}

		oTRandHook m_pPreviousHook = nullptr;
		// Declared before the runner because members are destroyed in reverse order: the level
		// must still exist when the runner goes.
		oCGameLevel m_oLevel;
		oCSceneRunner m_oRun;
		oCCallTestTriggerGo* m_pTrigger = nullptr;
		oCGameCallsLampGo* m_pLamp = nullptr;
	};

	std::string oCallsShortName(oISerializable const& object)
	{
		oCTString<char> text;
		object.BuildShortName(text);
		return oTestStr(text);
	}

	// Gives each entry one test call named after its index, so the trace tells which entry was
	// chosen: "call 2" means the third weight. With no weights the call is added without entries.
	oCRandomGameCall& oAddRandomCall(oCGameCallSignal& signal, std::vector<float> const& weights)
	{
		oCRandomGameCall* call = oNew<oCRandomGameCall>();
		for (size_t i = 0; i < weights.size(); ++i)
		{
			oCRandomGameCallEntry& entry = call->AddEntry();
			entry.m_fProbability = weights[i];
			oAddTestCall(entry.m_oSignal, std::to_string(i).c_str(), 0.0f);
		}
		signal.AddCall(*call, true);
		return *call;
	}
} // namespace

void oCGameCallsLampGo::StaticConstructor(oCMetaClass& meta) { oREGISTER_METHOD(meta, oCGameCallsLampGo, Sc_IsLit, c_uIsLitId); }
oREGISTER_CLASS(oCGameCallsLampGo)

TEST(GameCallsRegistration, Classes)
{
	// The id and the two numbers after the base name reappear in the text form, for example
	// oIGameCall[8235](1.1), so changing a row here means the stored form has changed too.
	oSTestClassRegistration const rows[] = {
		{"oIGameCall", 8235, "oISerializableCall0", 1, 1, true},
		{"oCLogGameCall", 8032, "oIGameCall", 1, 0, false},
		{"oCConditionalGameCall", 8932, "oIGameCall", 1, 0, false},
		{"oCRandomGameCall", 8035, "oIGameCall", 1, 0, false},
		{"oCRandomGameCallEntry", 8036, "oISerializable", 1, 0, false},
		{"oCSetMasterLevelGameCall", 1490, "oIGameCall", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oIMetaClass const* level = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName("oSLogLevel::EType", true);
	ASSERT_NE(level, nullptr);
	EXPECT_EQ(level->GetId(), 2000u);
}

// The choice for one draw, by weights.
TEST(GameCallsRandom, ChoiceByWeight)
{
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct oSCase
	{
		std::vector<float> m_aWeights;
		int m_iDraw;
		// -1 stands for no choice; otherwise the index of the entry.
		int m_iChosen;
		char const* m_szReason;
	};
	// The remainder of the draw modulo 1000, over 1000, is the share of the weight sum to walk,
	// and the first entry whose running sum reaches it wins. For weights 1, 1, 2 the sum is 4: 500
	// asks for 2.0, reached by entry 1; 501 asks for 2.004 and needs entry 2; 1250 leaves 250,
	// which asks for 1.0 and stops at entry 0. With no positive weight the draw modulo the count
	// decides: 7 % 3 = 1, 5 % 3 = 2.
	oSCase const cases[] = {
		{{}, 5, -1, "no entries: nothing"},
		{{0.0f}, 12345, 0, "a single entry, whatever its weight"},
		{{0.0f, 0.0f, 0.0f}, 7, 1, "all weights 0: draw modulo n"},
		{{1.0f, 1.0f, 2.0f}, 500, 1, "remainder 500: half the sum reaches the end of the second"},
		{{1.0f, 1.0f, 2.0f}, 501, 2, "above a remainder of 500: the third"},
		{{1.0f, 1.0f, 2.0f}, 1250, 0, "only the remainder modulo 1000 counts"},
		{{0.0f, 1.0f}, 1000, 0, "remainder 0 chooses entry 0 even at weight 0"},
		{{0.0f, 1.0f}, 1, 1, "any other remainder skips a zero weight"},
		{{-5.0f, 1.0f, 1.0f}, 400, 1, "a negative weight counts as 0 in the sum and the walk"},
		{{nan, 1.0f, 1.0f}, 600, 2, "an undefined weight counts as 0"},
		{{-1.0f, nan, 0.0f}, 5, 2, "only broken weights: uniform"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		// The draw is passed straight to ChooseEntry, so this test needs neither the random hook
		// nor a scene. A new call for each row keeps entries from adding up.
		oCRandomGameCall call;
		for (float weight : c.m_aWeights)
			call.AddEntry().m_fProbability = weight;
		EXPECT_EQ(call.ChooseEntry(c.m_iDraw), c.m_iChosen);
	}
}

// Absolute probabilities and the entries' short names.
TEST(GameCallsRandom, ProbabilitiesAndShortNames)
{
	oCRandomGameCall call;
	call.AddEntry().m_fProbability = 1.0f;
	call.AddEntry().m_fProbability = 3.0f;
	call.AddEntry().m_fProbability = -2.0f;
	// The negative weight counts as 0: 1 + 3 + 0 = 4. Entry 0 then has 1 / 4 and entry 2 has 0 /
	// 4.
	EXPECT_FLOAT_EQ(call.ComputeRelativeProbabilitiesSum(), 4.0f);
	EXPECT_FLOAT_EQ(call.GetEntry(0)->ComputeAbsoluteProbability(), 0.25f);
	EXPECT_FLOAT_EQ(call.GetEntry(2)->ComputeAbsoluteProbability(), 0.0f);
	// The percentage is padded to three places, hence the space before 25.
	EXPECT_EQ(oCallsShortName(*call.GetEntry(0)), "Signal 0 ( 25%)");
	EXPECT_EQ(oCallsShortName(*call.GetEntry(1)), "Signal 1 ( 75%)");
	oCRandomGameCall zero;
	zero.AddEntry().m_fProbability = 0.0f;
	zero.AddEntry().m_fProbability = 0.0f;
	EXPECT_FLOAT_EQ(zero.GetEntry(1)->ComputeAbsoluteProbability(), 0.5f) << "no weight: 1 / n";
	// An entry outside a call has no index and no sum to take a share of, so its name is the bare
	// word.
	oCRandomGameCallEntry alone;
	EXPECT_EQ(oCallsShortName(alone), "Entry");
}

// Out-of-range indices change nothing; a clone goes right after its
// original.
TEST(GameCallsRandom, EntryManagement)
{
	oCRandomGameCall call;
	call.AddEntry().m_fProbability = 2.0f;
	call.AddEntry().m_fProbability = 5.0f;
	// A value no clone could return here, so it shows that a failed CloneEntry leaves the output
	// alone.
	unsigned index = 99;
	// With two entries, 2 is the first index out of range.
	EXPECT_FALSE(call.CloneEntry(2, &index));
	EXPECT_EQ(index, 99u);
	call.RemoveEntry(2);
	EXPECT_EQ(call.GetEntryCount(), 2u);
	EXPECT_EQ(call.GetEntry(2), nullptr);
	// The weights go from 2, 5 to 2, 2, 5.
	ASSERT_TRUE(call.CloneEntry(0, &index));
	EXPECT_EQ(index, 1u);
	ASSERT_EQ(call.GetEntryCount(), 3u);
	EXPECT_FLOAT_EQ(call.GetEntry(1)->m_fProbability, 2.0f);
	// The copy must point at the call that holds it, since an entry's share is computed from that
	// call's weights.
	EXPECT_EQ(call.GetEntry(1)->GetOwnerCall(), &call);
	EXPECT_NE(call.GetEntry(1), call.GetEntry(0));
	call.RemoveEntry(0);
	EXPECT_FLOAT_EQ(call.GetEntry(1)->m_fProbability, 5.0f) << "later entries move up";
	// Starts at 0 so that the expected 1 can only come from FindEntry.
	unsigned found = 0;
	EXPECT_TRUE(call.FindEntry(*call.GetEntry(1), &found));
	EXPECT_EQ(found, 1u);
	call.Clear();
	EXPECT_EQ(call.GetEntryCount(), 0u);
}

// In the scene: the injected draw chooses, the chosen entry's signal runs
// with the firing's source; entries added or cloned while registered fire.
TEST_F(GameCalls, RandomCallFiresTheChosenEntry)
{
	oCRandomGameCall& random = oAddRandomCall(Signal(), {1.0f, 1.0f, 2.0f});
	Run();
	// The sum is 4 and 501 asks for 2.004, just past the first two entries.
	g_aDraws = {501};
	FireAndStep();
	EXPECT_EQ(Calls(), "call 2 at 0.25 from Trigger\n");
	oCSceneTrace::Clear();

	// The weights become 1, 1, 1, 2. The level is not added again, so the clone's signal has to be
	// registered by the cloning itself.
	ASSERT_TRUE(random.CloneEntry(0));
	EXPECT_TRUE(random.GetEntry(1)->m_oSignal.IsRegistered());
	EXPECT_EQ(random.GetEntry(1)->GetActualOwner(), m_pTrigger);
	g_aDraws = {300}; // sum 5: 1.5 passes the first entry, ends in the clone
	FireAndStep();
	// The clone copies its test call with the name, so it prints 0 just as entry 0 would. The
	// first firing took the clock to 0.5, which makes 0.75 the first step after the second one.
	EXPECT_EQ(Calls(), "call 0 at 0.75 from Trigger\n");
	// Shows that the random call did take the draw of 300 from the list.
	EXPECT_TRUE(g_aDraws.empty());
}

TEST_F(GameCalls, RandomCallWithoutEntriesFiresNothing)
{
	oAddRandomCall(Signal(), {});
	Run();
	// Queued so that a draw is at hand if one is asked for; TearDown drops it if it is left over.
	g_aDraws = {1};
	FireAndStep();
	EXPECT_EQ(Calls(), "");
}

// The conditional call branches on its probe; without a test, nothing.
TEST_F(GameCalls, ConditionalCall)
{
	struct oSCase
	{
		bool m_bTest, m_bNegate, m_bLit;
		char const* m_szCalls;
		char const* m_szName;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{false, false, true, "", "None ?", "no test: neither signal"},
		{true, false, true, "call yes at 0.25 from Trigger\n", "Lamp.IsLit ?", "true: success"},
		{true, false, false, "call no at 0.25 from Trigger\n", "Lamp.IsLit ?", "false: failure"},
		{true, true, true, "call no at 0.25 from Trigger\n", "NOT(Lamp.IsLit) ?", "negated, the method answers true: failure"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oCSceneTrace::Clear();
		// A level and a runner for each row start the clock at 0, so the expected time is 0.25 in
		// each. The level stands outside the runner's block because it must outlive the runner.
		oCGameLevel level;
		oCCallTestTriggerGo* trigger = oNew<oCCallTestTriggerGo>();
		trigger->SetGoName(oCTStrLiteral<char>("Trigger"));
		level.AddGameObject(*trigger);
		oCGameCallsLampGo* lamp = oNew<oCGameCallsLampGo>();
		lamp->SetGoName(oCTStrLiteral<char>("Lamp"));
		lamp->m_bLit = c.m_bLit;
		level.AddGameObject(*lamp);
		oCConditionalGameCall* call = oNew<oCConditionalGameCall>();
		if (c.m_bTest)
		{
			oCBoolGoDelegateGameTest* test = oNew<oCBoolGoDelegateGameTest>();
			test->m_bNegate = c.m_bNegate;
			// The target is looked up by name within the level, so this must match the name given
			// to the lamp above.
			test->m_oDelegate.GrabTarget().SetTargetName(oCTStr<char>("level:Lamp"));
			test->m_oDelegate.SetMethodId(c_uIsLitId);
			call->m_oProbe.SetTest(test);
		}
		// Both branches get a call, so taking the wrong one, or both, shows in the trace.
		oAddTestCall(call->m_oSignalSuccess, "yes", 0.0f);
		oAddTestCall(call->m_oSignalFailure, "no", 0.0f);
		trigger->m_oSignal.AddCall(*call, true);
		{
			// The block ends the runner while the level and its call are still alive, so the
			// checks after it can see that the nested signals and the probe were unregistered.
			oCSceneRunner run;
			run.AddLevel(level);
			run.Start();
			// Nobody registers these directly: the conditional call has to pass its own
			// registration on to its signals and its probe.
			EXPECT_TRUE(call->m_oSignalSuccess.IsRegistered());
			EXPECT_TRUE(call->m_oProbe.IsRegistered());
			trigger->Fire();
			run.Steps(2, 0.25f);
			EXPECT_EQ(run.Trace("call "), c.m_szCalls);
			EXPECT_EQ(oCallsShortName(*call), c.m_szName);
		}
		EXPECT_FALSE(call->m_oSignalSuccess.IsRegistered());
		EXPECT_FALSE(call->m_oProbe.IsRegistered());
	}
}

// The master level asked for: none without a scene or source, the source's
// level for an empty reference, else the referenced one.
TEST_F(GameCalls, SetMasterLevelCallAsksTheScene)
{
	Run();
	oCGameScene& scene = m_oRun.GrabScene();
	// This call is in no signal. The test invokes _Call itself with hand-made firing data, so no
	// delay or scene step is involved.
	oCSetMasterLevelGameCall call;
	EXPECT_EQ(oCallsShortName(call), "This level");
	call._Call(oCGameCallSignalInfo(nullptr, &scene, nullptr, oCVec3::Null));
	EXPECT_TRUE(scene.GetPendingMasterLevel().IsEmpty()) << "no source: nothing";
	call._Call(oCGameCallSignalInfo(nullptr, nullptr, m_pTrigger, oCVec3::Null));
	EXPECT_TRUE(scene.GetPendingMasterLevel().IsEmpty()) << "no scene: nothing";

	// The short name shows the path alone, without the first part, "Game".
	call.SetLevelRef(oCTResourceRef<oCGameStream>(oCTStr<char>("Game"), oCTStr<char>("Levels/Keep.level.ot")));
	EXPECT_EQ(oCallsShortName(call), "Levels/Keep.level.ot");
	// Built from the trigger alone, the firing data must find the scene through it, which works
	// because Run has put the trigger in the scene.
	call._Call(oCGameCallSignalInfo(*m_pTrigger));
	EXPECT_EQ(oTestStr(scene.GetPendingMasterLevel().GetPath()), "Levels/Keep.level.ot");
}

TEST(GameCallsNames, LogCall)
{
	oCLogGameCall call;
	call.m_sMsg = oCTStr<char>("door open");
	// The level has not been set yet, so this also pins the default to Info.
	EXPECT_EQ(oCallsShortName(call), "Info door open");
	call.m_eLevel = oSLogLevel::Warn;
	EXPECT_EQ(oCallsShortName(call), "Warn door open");
}

// Every call kind in one signal, written and read back in both formats.
TEST(GameCallsStored, RoundTrips)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCCallTestSignalHolder holder;
		oCLogGameCall* log = oNew<oCLogGameCall>();
		log->m_sMsg = oCTStr<char>("hello");
		log->m_eLevel = oSLogLevel::Error;
		log->m_fDelay = 1.5f;
		holder.m_oSignal.AddCall(*log, true);
		oCConditionalGameCall* branch = oNew<oCConditionalGameCall>();
		oCBoolGoDelegateGameTest* test = oNew<oCBoolGoDelegateGameTest>();
		test->m_bNegate = true;
		// No target name is set, which is why the expected name below reads "<not found>".
		test->m_oDelegate.SetMethodId(c_uIsLitId);
		branch->m_oProbe.SetTest(test);
		oAddTestCall(branch->m_oSignalFailure, "no", 0.5f);
		holder.m_oSignal.AddCall(*branch, true);
		oCRandomGameCall& random = oAddRandomCall(holder.m_oSignal, {1.0f, 3.0f});
		// A disabled call must still be stored and read back; being disabled only keeps it from
		// being scheduled.
		random.m_bEnable = false;
		oCSetMasterLevelGameCall* master = oNew<oCSetMasterLevelGameCall>();
		master->SetLevelRef(oCTResourceRef<oCGameStream>(oCTStr<char>("Game"), oCTStr<char>("Levels/Keep.level.ot")));
		holder.m_oSignal.AddCall(*master, true);

		std::string const saved = oTestSaveObject(holder, binary);
		oCCallTestSignalHolder back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		// Saving the read object again catches values that were written but lost in reading. A
		// value never written would pass here, which is why some are checked one by one below.
		EXPECT_EQ(oTestSaveObject(back, binary), saved);
		std::string names;
		for (oIGameCall const* call : back.m_oSignal.GetGameCalls())
			names += oCallsShortName(*call) + "|";
		// The names also fix the order of the calls, which is the order of addition.
		EXPECT_EQ(names, "Error hello|NOT(<not found>) ?|Random signals|Levels/Keep.level.ot|");
		oIGameCall const* first = back.m_oSignal.GetGameCalls().GetFirst();
		ASSERT_NE(first, nullptr);
		EXPECT_FLOAT_EQ(first->m_fDelay, 1.5f);
		// The third call, after the log and the conditional one. The cast is unchecked and relies
		// on that order.
		auto const* readRandom = static_cast<oCRandomGameCall const*>(first->GetNext()->GetNext());
		ASSERT_EQ(readRandom->GetEntryCount(), 2u);
		EXPECT_FALSE(readRandom->m_bEnable);
		// Entries must be tied to the newly read call, not left without an owner.
		EXPECT_EQ(readRandom->GetEntry(1)->GetOwnerCall(), readRandom);
		EXPECT_FLOAT_EQ(readRandom->GetEntry(1)->m_fProbability, 3.0f);
	}
}
