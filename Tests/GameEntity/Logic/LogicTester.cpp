// The value tester and its tests: one table of tester behaviours, the
// conditions, where a combiner stops, and the stored forms of every minor
// with damaged and out-of-range data.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "GameEntity/Logic/oEntityCpntTester.h"
#include "LogicTestTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	std::string oLogicData(char const* name) { return oTestReadFile(std::string(TARN_TEST_DATA) + "/Logic/" + name); }

	// "Src" publishes, "T" tests; on true it activates "On" and deactivates
	// "Off", on false the reverse.
	struct oSTesterTemplate
	{
		// Must stay the first member: members are initialised in declaration order, and the
		// references below bind to entries added to this template. They also tie the struct to its
		// own template, so a copy would still refer to the original's entries.
		oSTestTemplate m_oTemplate;
		oCTestCpntSettings& m_oSrc = m_oTemplate.Add("Src");
		oCEntityCpntTesterSettings& m_oTester = oAddLogicEntry<oCEntityCpntTesterSettings>(m_oTemplate, "T");
		oCTestCpntSettings& m_oOn = m_oTemplate.Add("On");
		oCTestCpntSettings& m_oOff = m_oTemplate.Add("Off");

		oSTesterTemplate()
		{
			m_oTester.m_oActivateOnTrue.SetCpntName("On");
			m_oTester.m_oDeactivateOnTrue.SetCpntName("Off");
			m_oTester.m_oActivateOnFalse.SetCpntName("Off");
			m_oTester.m_oDeactivateOnFalse.SetCpntName("On");
		}
		// Float A from Src (default a), compared with the constant b.
		void FloatTest(int condition, float a, float b)
		{
			m_oTester.m_oCombination.AddTest(oNewCompareTest<oCEntityCpntFloatTestSettings>(condition, "Src", 265472356, a, b));
		}
	};

	// Holds references only, so it is usable just as long as the world and the entity it was built
	// from. The methods can be const because they change what the references name, which lets the
	// rows take it by const reference.
	struct oSTesterRun
	{
		oSEntityWorld& m_oWorld;
		oCEntity& m_oEntity;
		oIEntityCpnt* Cpnt(char const* name) const { return m_oEntity.FindFirstEntityCpnt(oCHashId(oCTStr<char>(name)), false); }
		void Activate() const { oIEntityCpnt::SafeActivate(Cpnt("T")); }
		void Deactivate() const { oIEntityCpnt::SafeDeactivate(Cpnt("T")); }
		void Publish(float value) const { oTestCpnt(m_oEntity, "Src")->Publish(oCEntityValueUnion(value)); }
		void Dispatch() const { m_oWorld.m_oContext.DispatchMessages(); }
		// The lookup result is used without a null check, so the name must be that of a component
		// in the template.
		bool IsOn(char const* name) const { return Cpnt(name)->IsActivated(); }
	};
} // namespace

TEST(LogicTester, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntTesterSettings", 260116880, "oIEntityCpntSettings", 1, 4, false},
		{"oCEntityCpntTester", 260116898, "oIEntityCpnt", 1, 0, false},
		{"oIEntityCpntTestSettings", 281347468, "oISerializable", 1, 0, true},
		{"oCCombinerCpntTestSettings", 281347532, "oIEntityCpntTestSettings", 1, 0, false},
		{"oCEntityCpntSimpleBoolTestSettings", 284395669, "oIEntityCpntTestSettings", 1, 0, false},
		{"oCEntityCpntBoolTestSettings", 281347615, "oIEntityCpntTestSettings", 1, 0, false},
		{"oCEntityCpntFloatTestSettings", 281353414, "oIEntityCpntTestSettings", 1, 0, false},
		{"oCEntityCpntIntTestSettings", 281438705, "oIEntityCpntTestSettings", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCEntityCpntTesterSettings tester;
	EXPECT_TRUE(tester.IsAutoDeactivate()) << "a new tester tests once";
	EXPECT_EQ(tester.GetDisplayPriority(), 980);
	EXPECT_EQ(oTestStr(tester.GetDefaultName()), "Cpnt Value Tester");
	EXPECT_EQ(tester.m_oCombination.GetOwner(), &tester);
	// The label order fixes what the codes mean: 0 is "==", 3 is "<", 5 is "<=". Code 6 is the
	// first one past the table and has an empty label.
	for (int c = 0; c <= 6; ++c)
		EXPECT_EQ(oTestStr(oSValueTesterCondition::GetLabel(c)), (std::vector<std::string>{"==", "!=", ">", "<", ">=", "<=", ""}[c]));
}

// Each row builds the template, spawns, spies on both result signals, acts,
// and compares what was published and which target ends up active.
TEST(LogicTester, Behaviours)
{
	// The two strings hold the published values in order, separated by spaces, so "false true"
	// means two publications. The last two flags are the state of the targets after the action,
	// not the last published result; the two can differ when a switch is cancelled.
	struct oSRow
	{
		char const* m_szWhy;
		std::function<void(oSTesterTemplate&)> m_fnBuild;
		std::function<void(oSTesterRun const&)> m_fnAct;
		char const* m_szResults; // on 272303535
		char const* m_szNegated; // on 272303536
		bool m_bOn, m_bOff;
	};
	// The activation switches the targets by itself: the listening rows below find "Off" active
	// before any dispatch. The dispatch here lets anything still queued take effect before the row
	// is checked.
	auto const once = [](oSTesterRun const& r) {
		r.Activate();
		r.Dispatch();
	};
	// Auto-deactivate has to be switched off, or the tester would be gone before the first change.
	// With A starting at 0, the test 0 > 1 makes the first result false; publishing 2 makes it
	// true and 0.5 makes it false again.
	auto const listen = [](oSTesterTemplate& t) {
		t.m_oTester.SetAutoDeactivate(false);
		t.FloatTest(oSValueTesterCondition::Greater, 0.f, 1.f);
	};
	// The first two rows belong together: the inversion has no effect on a combination without
	// tests, which stays true, but it does turn the result of one that has a test.
	oSRow const rows[] = {
		{"an empty combination tests true, even inverted", [](oSTesterTemplate& t) { t.m_oTester.m_oCombination.m_bInvert = true; }, once, "true",
			"false", true, false},
		{"an inverted combination of one passing test is false",
			[](oSTesterTemplate& t) {
				// 0 < 1 passes and the inversion makes it false, so the negated signal carries
				// true and "Off" is the target that gets activated.
				t.m_oTester.m_oCombination.m_bInvert = true;
				t.FloatTest(oSValueTesterCondition::Less, 0.f, 1.f);
			},
			once, "false", "true", false, true},
		{"auto-deactivate (the default): later changes change nothing",
			[](oSTesterTemplate& t) { t.FloatTest(oSValueTesterCondition::Greater, 0.f, 1.f); },
			[](oSTesterRun const& r) {
				// The activation tests 0 > 1, publishes false and turns "Off" on. The tester has
				// then stopped listening, so the 2 published below is not tested and no second
				// result appears.
				r.Activate();
				EXPECT_FALSE(r.IsOn("T")) << "deactivated right after its activation";
				r.Publish(2.f);
				r.Dispatch();
			},
			"false", "true", false, true},
		{"listening: a change republishes at once and switches at the dispatch", listen,
			[](oSTesterRun const& r) {
				// The result is published inside the notification, while the switch of the targets
				// waits in the message queue. That is why "Off" is still on after the 2 arrives,
				// and "On" takes over only with the dispatch.
				r.Activate();
				r.Publish(2.f);
				EXPECT_FALSE(r.IsOn("On")) << "no switching inside the notification";
				EXPECT_TRUE(r.IsOn("Off"));
				r.Dispatch();
			},
			"false true", "true false", true, false},
		{"listening: a deactivation before the dispatch cancels the switch", listen,
			[](oSTesterRun const& r) {
				// The first result, false, has already turned "Off" on. The 2 publishes true and
				// queues a switch, but the deactivation drops that switch, so "Off" stays on
				// although the last published result is true.
				r.Activate();
				r.Publish(2.f);
				r.Deactivate();
				r.Dispatch();
			},
			"false true", "true false", false, true},
		{"listening: two changes in a phase apply the last result twice", listen,
			[](oSTesterRun const& r) {
				// The results are false for 0, true for 2 and false for 0.5. Both queued switches
				// are applied in the one dispatch with the last result, so "Off" ends up on.
				r.Activate();
				r.Publish(2.f);
				r.Publish(0.5f);
				r.Dispatch();
			},
			"false true false", "true false true", false, true},
		{"listening: a repeated value changes nothing", listen,
			[](oSTesterRun const& r) {
				// The second 2 adds no third entry to either signal, and the switch queued by the
				// first one still takes place.
				r.Activate();
				r.Publish(2.f);
				r.Publish(2.f);
				r.Dispatch();
			},
			"false true", "true false", true, false},
		{"float '<' with a NaN passes", [](oSTesterTemplate& t) { t.FloatTest(oSValueTesterCondition::Less, std::nanf(""), 1.f); }, once, "true",
			"false", true, false},
		{"float '>' with a NaN fails", [](oSTesterTemplate& t) { t.FloatTest(oSValueTesterCondition::Greater, std::nanf(""), 1.f); }, once,
			"false", "true", false, true},
		{"bool condition 2 acts as '!='",
			[](oSTesterTemplate& t) { t.m_oTester.m_oCombination.AddTest(oNewCompareTest<oCEntityCpntBoolTestSettings>(2, "", 0, false, true)); },
			once, "true", "false", true, false},
		{"a simple bool test of condition 1 negates",
			[](oSTesterTemplate& t) {
				// Condition 1 negates, so a value that is true gives false.
				t.m_oTester.m_oCombination.AddTest(oNewCompareTest<oCEntityCpntSimpleBoolTestSettings>(1, "", 0, true, true));
			},
			once, "false", "true", false, true},
		{"an int code outside the table compares for equality",
			[](oSTesterTemplate& t) { t.m_oTester.m_oCombination.AddTest(oNewCompareTest<oCEntityCpntIntTestSettings>(9, "", 0, 4, 4)); }, once,
			"true", "false", true, false},
		{"OR: one passing test is enough",
			[](oSTesterTemplate& t) {
				// 0 > 1 fails and 5 >= 5 (code 4) passes. The passing test comes second, so the
				// combination has to go past a failure to find it.
				t.FloatTest(oSValueTesterCondition::Greater, 0.f, 1.f);
				t.m_oTester.m_oCombination.AddTest(oNewCompareTest<oCEntityCpntIntTestSettings>(4, "", 0, 5, 5));
			},
			once, "true", "false", true, false},
		{"AND: one failing test is enough to fail",
			[](oSTesterTemplate& t) {
				// Without this flag the combination is an OR, as in the row above. Here 5 >= 5
				// passes first and 0 > 1 then decides the result.
				t.m_oTester.m_oCombination.m_bAll = true;
				t.m_oTester.m_oCombination.AddTest(oNewCompareTest<oCEntityCpntIntTestSettings>(4, "", 0, 5, 5));
				t.FloatTest(oSValueTesterCondition::Greater, 0.f, 1.f);
			},
			once, "false", "true", false, true},
		{"a picker naming nothing leaves its action out, the other still happens",
			[](oSTesterTemplate& t) {
				// "Nobody" matches no component, so nothing is activated on true. "Off" is active
				// from the start here, because otherwise its deactivation could not be seen; both
				// targets end up inactive.
				t.m_oTester.m_oActivateOnTrue.SetCpntName("Nobody");
				t.m_oOff.SetActivateOnStart(true);
			},
			once, "true", "false", false, false},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Declared before the world so that it is destroyed after it, since the world's entity is
		// made from these settings. A new template and world for each row keep one row's state out
		// of the next.
		oSTesterTemplate t;
		row.m_fnBuild(t);
		oCEntitySettings& settings = t.m_oTemplate.Register();
		oSEntityWorld world;
		oCEntity& entity = world.Spawn(settings);
		oSTesterRun const run{world, entity};
		// The spies have to be connected before the action, or they would miss the result
		// published by the activation. Being declared after the world, they are also gone before
		// it is.
		oCLogicValueSpy result(*run.Cpnt("T"), oCEntityCpntTester::c_iResultSignalId);
		oCLogicValueSpy negated(*run.Cpnt("T"), oCEntityCpntTester::c_iNegatedResultSignalId);
		row.m_fnAct(run);
		EXPECT_EQ(result.Text(), row.m_szResults);
		EXPECT_EQ(negated.Text(), row.m_szNegated);
		EXPECT_EQ(run.IsOn("On"), row.m_bOn);
		EXPECT_EQ(run.IsOn("Off"), row.m_bOff);
		// No switch may be left waiting: a message that outlived the action would mean a dispatch
		// or a cancellation had missed it.
		EXPECT_TRUE(world.m_oContext.GetMessenger()->IsEmpty());
	}
}

// The comparison table, NaN on either side included.
TEST(LogicTester, Conditions)
{
	float const nan = std::nanf("");
	struct oSCase
	{
		float m_fA, m_fB;
		bool m_abExpected[7]; // codes 0 to 6 (6: equality)
	};
	// The column is the condition code. For 1 and 2 the codes "!=", "<" and "<=" hold; the last
	// column repeats the first because code 6 compares for equality. In C++ an ordered comparison
	// with a NaN is false, yet "<" and "<=" are expected true here: they behave as the negations
	// of ">=" and ">".
	oSCase const cases[] = {
		{1.f, 2.f, {false, true, false, true, false, true, false}},
		{2.f, 2.f, {true, false, false, false, true, true, true}},
		{3.f, 2.f, {false, true, true, false, true, false, false}},
		{nan, 2.f, {false, true, false, true, false, true, false}},
		{2.f, nan, {false, true, false, true, false, true, false}},
	};
	for (oSCase const& c : cases)
		for (int code = 0; code < 7; ++code)
		{
			SCOPED_TRACE(testing::Message() << c.m_fA << " " << oTestStr(oSValueTesterCondition::GetLabel(code)) << " " << c.m_fB);
			EXPECT_EQ(oSValueTesterCondition::Compare(code, c.m_fA, c.m_fB), c.m_abExpected[code]);
			// Converting a NaN to int is undefined behaviour, so those cases are left out. The
			// other values are whole numbers, so the int comparison must give the same answers as
			// the float one.
			if (!std::isnan(c.m_fA) && !std::isnan(c.m_fB))
			{
				EXPECT_EQ(oSValueTesterCondition::Compare(code, int(c.m_fA), int(c.m_fB)), c.m_abExpected[code]);
			}
		}
}

// AND evaluates until one test fails, OR until one passes; a listened
// value change reaches the combiner's own call.
TEST(LogicTester, CombinerStopsAtTheDecidingTest)
{
	struct oSCase
	{
		bool m_bAll;
		std::vector<bool> m_abResults;
		bool m_bExpected;
		unsigned m_uEvaluations;
	};
	// In the first case the second test fails, which settles the AND after 2 evaluations, and the
	// third test is not asked. In the last case no test passes, so the OR has to evaluate both
	// before it can answer false.
	oSCase const cases[] = {
		{true, {true, false, true}, false, 2},
		{true, {true, true, true}, true, 3},
		{false, {false, true, false}, true, 2},
		{false, {false, false}, false, 2},
	};
	for (oSCase const& c : cases)
	{
		// The template has no components; the entity is there only because Init needs one.
		oSTestTemplate t;
		oCEntitySettings& settings = t.Register();
		oSEntityWorld world;
		oCEntity& entity = world.Spawn(settings);
		oCCombinerCpntTestSettings combiner;
		combiner.m_bAll = c.m_bAll;
		for (bool result : c.m_abResults)
		{
			oCCountingTestSettings* test = oCTRegisterClass<oCCountingTestSettings>::MetaClass()->CreateObjectPtrT<oCCountingTestSettings>();
			test->m_bResult = result;
			combiner.AddTest(*test);
		}
		oCCombinerCpntTest running;
		running.Init(combiner, entity);
		// The counter is static and shared by all counting tests, so it is cleared for each case,
		// and after Init, to count just the evaluations of the one call below.
		oCCountingTestSettings::ms_uEvaluations = 0;
		EXPECT_EQ(running.Test(), c.m_bExpected);
		EXPECT_EQ(oCCountingTestSettings::ms_uEvaluations, c.m_uEvaluations);
		// Two of the cases have just answered true, so the false after this call comes from the
		// destruction and not from the tests.
		running.Destroy();
		EXPECT_FALSE(running.Test()) << "a destroyed test answers false";
	}
}

// Files of minors 0 to 2 held a list of values each tested for true, joined
// by the two stored flags; a minor-0 list named components, read on their
// activated signal. Minors 2 and 3 stored continuous testing.
TEST(LogicTester, StoredFormsOfEveryMinor)
{
	struct oSCase
	{
		char const* m_szFile;
		bool m_bAutoDeactivate, m_bInvert, m_bAll;
		char const* m_szFirstValue; // "<cpnt>#<signal>"
		bool m_bAllPickers;         // the two pickers added by minor 2
	};
	// Continuous testing is the opposite of auto-deactivate, so the minor 2 file, which stores it,
	// reads back as false, while the two older ones come in as true.
	oSCase const cases[] = {
		{"Tester.minor0.ot", true, true, true, "Door#265454378", false},
		{"Tester.minor1.ot", true, true, false, "Lamp#265472358", false},
		{"Tester.minor2.ot", false, false, true, "Lamp#265472358", true},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szFile);
		oCEntityCpntTesterSettings s;
		ASSERT_TRUE(oTestLoadObject(s, oLogicData(c.m_szFile), false));
		EXPECT_EQ(s.IsAutoDeactivate(), c.m_bAutoDeactivate);
		oCCombinerCpntTestSettings const& all = s.m_oCombination;
		EXPECT_EQ(all.m_bInvert, c.m_bInvert);
		EXPECT_EQ(all.m_bAll, c.m_bAll);
		ASSERT_EQ(all.m_apTests.GetLength(), 2u);
		for (oIEntityCpntTestSettings const* test : all.m_apTests)
		{
			// This check covers both tests, and the length was asserted before the loop; together
			// they make the index and the static_cast after the loop valid.
			auto const* b = dynamic_cast<oCEntityCpntBoolTestSettings const*>(test);
			ASSERT_NE(b, nullptr);
			// The old "is this value true" has become a comparison: condition 0 is "==", A is the
			// stored value, and B is a constant true.
			EXPECT_EQ(b->m_oFields.m_iCondition, 0);
			EXPECT_TRUE(b->m_oFields.m_oValueB.GetCpntName().IsEmpty()) << "B names nothing";
			EXPECT_TRUE(b->m_oFields.m_oValueB.GetDefaultValue().GetBool()) << "and is true";
		}
		auto const& first = static_cast<oCEntityCpntBoolTestSettings const*>(all.m_apTests[0])->m_oFields.m_oValueA;
		EXPECT_EQ(oTestStr(first.GetCpntName().GetName()) + "#" + std::to_string(first.GetSignalId()), c.m_szFirstValue);
		EXPECT_EQ(oTestStr(s.m_oActivateOnTrue.GetHashId().GetName()), "On");
		EXPECT_EQ(oTestStr(s.m_oActivateOnFalse.GetHashId().GetName()), "Off");
		// Files older than minor 2 lack these two pickers, which then have to stay without a name.
		EXPECT_EQ(oTestStr(s.m_oDeactivateOnTrue.GetHashId().GetName()), c.m_bAllPickers ? "Off" : "");
		EXPECT_EQ(oTestStr(s.m_oDeactivateOnFalse.GetHashId().GetName()), c.m_bAllPickers ? "On" : "");
	}
	// The current form, written back unchanged; cut files fail.
	oCEntityCpntTesterSettings s;
	ASSERT_TRUE(oTestLoadObject(s, oLogicData("Tester.minor4.ot"), false));
	EXPECT_FALSE(s.IsAutoDeactivate());
	ASSERT_EQ(s.m_oCombination.m_apTests.GetLength(), 3u);
	// The text must match the file exactly, so a change to the order, the names or the format of
	// the stored fields shows up here.
	EXPECT_EQ(oTestSaveObject(s, false), oLogicData("Tester.minor4.ot"));
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(s, binary);
		oCEntityCpntTesterSettings back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		EXPECT_EQ(oTestSaveObject(back, binary), saved);
		// The last cut removes only 3 bytes, so the reader must also notice a loss at the very
		// end, after the tests themselves have been read.
		for (size_t cut : {saved.size() / 3, saved.size() / 2, saved.size() - 3})
		{
			oCEntityCpntTesterSettings damaged;
			EXPECT_FALSE(oTestLoadObject(damaged, saved.substr(0, cut), binary)) << cut;
			EXPECT_TRUE(damaged.m_oCombination.m_apTests.IsEmpty()) << "a failed read keeps no test";
		}
	}
}

// A stored condition outside the six codes fails the read.
TEST(LogicTester, OutOfRangeConditionFailsTheRead)
{
	std::string const text = oLogicData("Tester.minor4.ot");
	size_t const at = text.find("i|m_eCondition=3");
	// Stops the test if the file no longer holds this condition; replace would throw on a position
	// of npos.
	ASSERT_NE(at, std::string::npos);
	// The nearest values on either side of the valid range 0 to 5. Compare itself accepts 6 and
	// treats it as equality, so the refusal has to come from the read.
	for (char const* bad : {"i|m_eCondition=6", "i|m_eCondition=-1"})
	{
		SCOPED_TRACE(bad);
		// Each value is put into a fresh copy of the text. The position found above therefore
		// stays right, even though "-1" is longer than the "3" it replaces.
		std::string damaged = text;
		damaged.replace(at, std::strlen("i|m_eCondition=3"), bad);
		oCEntityCpntTesterSettings s;
		EXPECT_FALSE(oTestLoadObject(s, damaged, false));
		EXPECT_TRUE(s.m_oCombination.m_apTests.IsEmpty());
	}
}
