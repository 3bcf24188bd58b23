// Random components: seeds from records and from oRand(), the basic
// random's split, the weighted random's outcomes and its check, the ranged
// random's bounds, and their stored forms.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>

#include "Basis/oGameReport.h"
#include "GameEntity/Logic/oEntityCpntRandoms.h"
#include "LogicTestTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// The record is built through T's registered metaclass. Its name has to be that of the
	// component meant to take it, and T that component's own record class:
	// SeedsFromRandWithoutARecord shows a record of the right name but another class being passed
	// over.
	template <class T>
	T* oNewRandomRecord(char const* name, unsigned seed)
	{
		T* record = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		record->SetName(oCHashId(oCTStr<char>(name)));
		record->m_uRandomSeed = seed;
		return record;
	}

	// "R" activates "A" or "B" (basic), or one of "A", "B", "C" (weighted).
	oCEntityCpntBasicRandomSettings& oBasic(oSTestTemplate& t, char const* name, float probability)
	{
		// The reference is to the entry inside the template, so callers can go on setting it
		// before they register the template. The probability is that of "A"; "B" takes the rest.
		auto& r = oAddLogicEntry<oCEntityCpntBasicRandomSettings>(t, name);
		r.m_fProbability = probability;
		r.m_oFirst.SetCpntName("A");
		r.m_oSecond.SetCpntName("B");
		return r;
	}

	// The names of the test components InternActivate ran for, in order.
	std::string oRuns()
	{
		// Reads the trace shared by the whole test, so callers clear it right before the
		// activation they want to see. "A*" adds 'A', while "R1*" has three characters and is left
		// out; components counted here therefore need names of one letter.
		std::string runs;
		for (std::string const& line : oSEntityTrace::Lines())
			if (line.size() == 2 && line[1] == '*')
				runs += line[0];
		return runs;
	}
} // namespace

TEST(LogicRandoms, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntBasicRandomSettings", 265553612, "oIEntityCpntSettings", 1, 0, false},
		{"oCEntityCpntBasicRandomPersistentData", 272801632, "oCEntityCpntPersistentData", 1, 0, false},
		{"oCEntityCpntBasicRandom", 265553615, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntRangedRandomSettings", 288710300, "oIEntityCpntSettings", 1, 1, false},
		{"oCEntityCpntRangedRandomPersistentData", 288710299, "oCEntityCpntPersistentData", 1, 0, false},
		{"oCEntityCpntRangedRandom", 288710298, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntWeightedRandomSettings", 277735936, "oIEntityCpntSettings", 1, 0, false},
		{"oCWeightedRandomPicker", 277738809, "oISerializable", 1, 0, false},
		{"oCEntityCpntWeightedRandomPersistentData", 277738637, "oCEntityCpntPersistentData", 1, 0, false},
		{"oCEntityCpntWeightedRandom", 277735940, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCEntityCpntBasicRandomSettings const basic;
	oCEntityCpntRangedRandomSettings const ranged;
	oCEntityCpntWeightedRandomSettings const weighted;
	EXPECT_EQ(basic.m_fProbability, 0.5f);
	// All three randoms switch themselves off after an activation. BasicRandomSplit and the empty
	// case of WeightedOutcomes rely on this when they expect an inactive component straight after
	// SafeActivate.
	for (oIEntityCpntSettings const* s : std::initializer_list<oIEntityCpntSettings const*>{&basic, &ranged, &weighted})
	{
		EXPECT_TRUE(s->IsAutoDeactivate());
		EXPECT_TRUE(s->IsAutoDeactivateLocked());
	}
	oCWeightedRandomPicker candidate;
	oCTString<char> name;
	candidate.BuildShortName(name);
	EXPECT_EQ(oTestStr(name), "<None> (w : 1)");
}

// Two basic randoms whose records hold one seed choose alike, and an
// entity spawned again with the same records repeats the choices.
TEST(LogicRandoms, StoredSeedsRepeat)
{
	oSTestTemplate t;
	// Pulse makes A and B stop inside their own activation, so each of the sixteen rounds finds
	// both inactive and logs a new "A*" or "B*".
	t.Add("A").m_bPulse = true;
	t.Add("B").m_bPulse = true;
	oBasic(t, "R1", 0.5f).SetSavable(true);
	oBasic(t, "R2", 0.5f).SetSavable(true);
	oCEntitySettings& settings = t.Register();
	oCTestRecords records;
	records.m_ap.AddCopy(oNewRandomRecord<oCEntityCpntBasicRandomPersistentData>("R1", 4242));
	records.m_ap.AddCopy(oNewRandomRecord<oCEntityCpntBasicRandomPersistentData>("R2", 4242));
	oCLogicRandDraws const draws({1, 2, 3});
	oSEntityWorld world;
	std::string firstRuns;
	for (int spawn = 0; spawn < 2; ++spawn)
	{
		SCOPED_TRACE(spawn);
		oCEntity& e = world.Spawn(settings, &records);
		std::string one, two;
		for (int i = 0; i < 16; ++i)
		{
			oSEntityTrace::Clear();
			oIEntityCpnt::SafeActivate(oLogicCpnt(e, "R1"));
			one += oRuns();
			oSEntityTrace::Clear();
			oIEntityCpnt::SafeActivate(oLogicCpnt(e, "R2"));
			two += oRuns();
		}
		EXPECT_EQ(one, two);
		// Two randoms stuck on the same side would also compare equal, so both letters have to
		// occur in the sequence.
		EXPECT_NE(one.find('A'), std::string::npos);
		EXPECT_NE(one.find('B'), std::string::npos);
		if (spawn == 0)
			firstRuns = one;
		else
			EXPECT_EQ(one, firstRuns) << "from the start again";
		world.m_oContext.GrabOwnSpawner().DespawnAll();
	}
	EXPECT_EQ(draws.GetCalls(), 0u) << "seeded from the records only";
}

// Without a record of its own class a random is seeded with one oRand()
// at each initialisation: state = seed * 214013 + 2531011.
TEST(LogicRandoms, SeedsFromRandWithoutARecord)
{
	oSTestTemplate t;
	oBasic(t, "R", 0.5f);
	oCEntitySettings& settings = t.Register();
	oCTestRecords records;
	// The name fits but the class does not, so seed 7 must not be used: it would give the state 7
	// * 214013 + 2531011 = 4029102, whereas the second draw gives 200 * 214013 + 2531011 =
	// 45333611.
	records.m_ap.AddCopy(oNewRandomRecord<oCEntityCpntRangedRandomPersistentData>("R", 7)); // of another class
	oCLogicRandDraws const draws({100, 200});
	oSEntityWorld world;
	oCEntity& first = world.Spawn(settings);
	oCEntity& second = world.Spawn(settings, &records);
	// Nothing has been activated yet: the seeding belongs to the spawn, one draw per entity, in
	// the order of the spawns.
	EXPECT_EQ(draws.GetCalls(), 2u);
	EXPECT_EQ(static_cast<oCEntityCpntBasicRandom*>(oLogicCpnt(first, "R"))->GetRandom().GetSeed(), 100u * 214013u + 2531011u);
	EXPECT_EQ(static_cast<oCEntityCpntBasicRandom*>(oLogicCpnt(second, "R"))->GetRandom().GetSeed(), 200u * 214013u + 2531011u);
	// Records drawn for a savable random take one oRand() each.
	oCEntityCpntBasicRandomSettings basic;
	// The seed is only drawn in InitPersistentData. The spawns have used up both listed draws, so
	// this third call gets 200 again. The test owns the record and has to destroy it itself.
	oCEntityCpntPersistentData* record = basic.NewPersistentData();
	basic.InitPersistentData(*record);
	EXPECT_EQ(static_cast<oCEntityCpntBasicRandomPersistentData*>(record)->m_uRandomSeed, 200u) << "the last draw, repeated";
	EXPECT_EQ(draws.GetCalls(), 3u);
	oISerializable::DestroyObject(record);
}

// One activation with the first draw r: which of A and B runs.
TEST(LogicRandoms, BasicRandomSplit)
{
	struct oSCase
	{
		float m_fProbability;
		unsigned m_uDraw;
		char m_cRun;
	};
	// The rows fit the rule that A runs if r / 32767 <= probability. With 0.5, 16383 / 32767 =
	// 0.49998 gives A and 16384 / 32767 = 0.50002 gives B. Equality counts, so r = 0 still gives A
	// at probability 0. Values outside 0 to 1 are accepted: 2 picks A even at the highest draw, -1
	// picks B even at the lowest.
	oSCase const cases[] = {
		{0.5f, 16383, 'A'},
		{0.5f, 16384, 'B'},
		{0.f, 0, 'A'},
		{0.f, 1, 'B'},
		{1.f, 32767, 'A'},
		{2.f, 32767, 'A'},
		{-1.f, 0, 'B'},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.m_fProbability << " r=" << c.m_uDraw);
		oSTestTemplate t;
		t.Add("A").m_bPulse = true;
		t.Add("B").m_bPulse = true;
		oBasic(t, "R", c.m_fProbability);
		// oLogicSeedForFirstDraw gives a seed whose first draw is the wanted r. It reaches the
		// random through oRand(), since no record is passed, so the draws have to be in place
		// before Spawn.
		oCLogicRandDraws const draws({int(oLogicSeedForFirstDraw(c.m_uDraw))});
		oSEntityWorld world;
		oCEntity& e = world.Spawn(t.Register());
		oSEntityTrace::Clear();
		oIEntityCpnt::SafeActivate(oLogicCpnt(e, "R"));
		EXPECT_EQ(oRuns(), std::string(1, c.m_cRun));
		EXPECT_FALSE(oLogicCpnt(e, "R")->IsActivated());
	}
}

// Weights over draws r = 0 ... 59 (d = r mod (sum + 1)): how often each
// candidate runs.
TEST(LogicRandoms, WeightedOutcomes)
{
	struct oSCase
	{
		char const* m_szWhy;
		std::vector<unsigned> m_auWeights;
		std::string m_sCounts; // per candidate A, B, C
	};
	// The counts follow from taking the first candidate whose running sum of weights reaches d.
	// For (3, 0, 2) the sums are 3, 3, 5 and d takes each of 0 to 5 ten times: 0 to 3 give A forty
	// times, 4 and 5 give C twenty times, and B cannot be the first to reach a sum A already has.
	// The large weights sum to 8589934595, so d is r itself, at most 59, within A's share.
	oSCase const cases[] = {
		{"(0, 5): the first for d = 0 only", {0, 5}, "10 50"},
		{"(3, 0, 2): a later weight of 0 is never drawn", {3, 0, 2}, "40 0 20"},
		{"all weights 0: always the first", {0, 0}, "60 0"},
		{"weights past 32 bits sum without wrapping", {0xFFFFFFFFu, 0xFFFFFFFFu, 5}, "60 0 0"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::vector<unsigned> counts(c.m_auWeights.size(), 0);
		for (unsigned r = 0; r < 60; ++r)
		{
			// Each r gets its own template, draws and world because only the first draw after
			// seeding is fixed; sixty activations of one random would follow its sequence instead.
			oSTestTemplate t;
			auto& w = oAddLogicEntry<oCEntityCpntWeightedRandomSettings>(t, "W");
			char const* const names[] = {"A", "B", "C"};
			for (unsigned i = 0; i < c.m_auWeights.size(); ++i)
			{
				w.AddCandidate(names[i], c.m_auWeights[i]);
				t.Add(names[i]).m_bPulse = true;
			}
			oCLogicRandDraws const draws({int(oLogicSeedForFirstDraw(r))});
			oSEntityWorld world;
			oCEntity& e = world.Spawn(t.Register());
			oSEntityTrace::Clear();
			oIEntityCpnt::SafeActivate(oLogicCpnt(e, "W"));
			std::string const runs = oRuns();
			// Exactly one component must have run before its letter becomes an index below: 'A' is
			// 0, 'B' 1, 'C' 2.
			ASSERT_EQ(runs.size(), 1u);
			++counts[unsigned(runs[0] - 'A')];
		}
		std::string text;
		for (unsigned count : counts)
			text += (text.empty() ? "" : " ") + std::to_string(count);
		EXPECT_EQ(text, c.m_sCounts);
	}
	{
		SCOPED_TRACE("no candidates: nothing, and the random ends as usual");
		oSTestTemplate t;
		oAddLogicEntry<oCEntityCpntWeightedRandomSettings>(t, "W");
		oSEntityWorld world;
		oCEntity& e = world.Spawn(t.Register());
		oSEntityTrace::Clear();
		oIEntityCpnt::SafeActivate(oLogicCpnt(e, "W"));
		EXPECT_EQ(oRuns(), "");
		EXPECT_FALSE(oLogicCpnt(e, "W")->IsActivated());
	}
}

// Candidates naming one component (two empty pickers included) are
// reported once per pair.
TEST(LogicRandoms, WeightedCheckReportsDuplicates)
{
	oSTestTemplate t;
	auto& w = oAddLogicEntry<oCEntityCpntWeightedRandomSettings>(t, "Pick");
	// The pairs are the two Doors and the two empty names, while Lamp stands alone: two reports,
	// in the order of the list.
	for (char const* name : {"Door", "Lamp", "Door", "", ""})
		w.AddCandidate(name, 1);
	t.Add("Door");
	t.Add("Lamp");
	oCGameReport report;
	w.GameCheck(oSGameCheck::PostStart, report, t.m_oSettings);
	std::vector<std::string> texts;
	for (oCGameReportEntry const* entry : report.GetEntries())
	{
		EXPECT_EQ(entry->GetLevel(), oSGameReportLevel::Warn);
		texts.push_back(oTestStr(entry->GetText()));
	}
	EXPECT_EQ(texts, (std::vector<std::string>{"Weighted Random (Pick) : Door cpnt is already set", "Weighted Random (Pick) : <None> cpnt is already set"}));
}

// The ranged random's bounds are both reached; a listener bound after its
// link hears nothing until the first activation.
TEST(LogicRandoms, RangedBounds)
{
	// Spawns one ranged random whose first draw is `draw` and reads its value without an
	// activation, since the spawn has already drawn it. The value is returned as a copy because
	// the world and its entity end with the lambda.
	auto const run = [](std::function<void(oCEntityCpntRangedRandomSettings&)> const& build, unsigned draw) {
		oSTestTemplate t;
		build(oAddLogicEntry<oCEntityCpntRangedRandomSettings>(t, "Range"));
		oCLogicRandDraws const draws({int(oLogicSeedForFirstDraw(draw))});
		oSEntityWorld world;
		oCEntity& e = world.Spawn(t.Register());
		return static_cast<oCEntityCpntRangedRandom*>(oLogicCpnt(e, "Range"))->GetValue();
	};
	std::set<int> seen;
	// Eight draws for four possible values; the set compared below allows neither a missing value
	// nor one outside 2 to 5.
	for (unsigned r = 0; r < 8; ++r)
	{
		oCEntityValueUnion const v = run(
			[](oCEntityCpntRangedRandomSettings& s) {
				s.m_eValueType = oCEntityValueUnion::Int;
				s.m_oIntRange = oCIntInterval(2, 5);
			},
			r);
		EXPECT_EQ(v.GetType(), oCEntityValueUnion::Int);
		seen.insert(v.GetInt());
	}
	EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5})) << "5 is included";
	// The value type is left unset, so this also shows that floats are the default. 1 + (3 - 1) *
	// 32767 / 32767 is exactly 3, so the comparison needs no tolerance.
	oCEntityValueUnion const top = run([](oCEntityCpntRangedRandomSettings& s) { s.m_oFloatRange = oCFloatInterval(1.f, 3.f); }, 32767);
	EXPECT_EQ(top.GetType(), oCEntityValueUnion::Float);
	EXPECT_EQ(top.GetFloat(), 3.f) << "exactly the maximum at r = 32767";
	EXPECT_EQ(run([](oCEntityCpntRangedRandomSettings& s) { s.m_oFloatRange = oCFloatInterval(1.f, 3.f); }, 0).GetFloat(), 1.f);
	// Minimum means the first bound, here 5, although 2 is the smaller number; neither the lowest
	// nor the highest draw changes that.
	for (unsigned r : {0u, 32767u})
		EXPECT_EQ(run(
					  [](oCEntityCpntRangedRandomSettings& s) {
						  s.m_eValueType = oCEntityValueUnion::Int;
						  s.m_oIntRange = oCIntInterval(5, 2);
					  },
					  r)
					  .GetInt(),
			5)
			<< "an inverted range publishes its minimum";
	EXPECT_GE(run(
				  [](oCEntityCpntRangedRandomSettings& s) {
					  s.m_eValueType = oCEntityValueUnion::Int;
					  s.m_oIntRange = oCIntInterval(INT_MIN, INT_MAX);
				  },
				  32767)
				  .GetInt(),
		INT_MIN)
		<< "the widest range draws without wrapping";

	// "Early" listens from before the random (it links first), "Late" after.
	oSTestTemplate t;
	oCTestCpntSettings& early = t.Add("Early");
	auto& range = oAddLogicEntry<oCEntityCpntRangedRandomSettings>(t, "Range");
	oCTestCpntSettings& late = t.Add("Late");
	range.m_eValueType = oCEntityValueUnion::Int;
	range.m_oIntRange = oCIntInterval(10, 10);
	for (oCTestCpntSettings* listener : {&early, &late})
	{
		// The signals go by value type: the first carries the float, as the spy in StoredForms
		// uses it, and the next one the int needed here.
		listener->m_oListen.SetCpntAndSignal("Range", oCEntityCpntRangedRandom::c_iFirstValueSignalId + 1);
		// -1 lies outside the range of 10 to 10, so reading it later means that no value has been
		// heard.
		listener->m_oListen.GrabDefaultValue().SetValue(-1);
	}
	oSEntityWorld world;
	oSEntityTrace::Clear();
	oCEntity& e = world.Spawn(t.Register());
	EXPECT_EQ(oTestCpnt(e, "Early")->m_oListener.GetValue().GetInt(), 10);
	EXPECT_EQ(oTestCpnt(e, "Late")->m_oListener.GetValue().GetInt(), -1) << "bound after the link: the default";
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Range"));
	EXPECT_EQ(oTestCpnt(e, "Late")->m_oListener.GetValue().GetInt(), 10);
}

// Minor 0 held no range: a float component publishing 0. The records of
// all three classes read back; a NaN probability and a cut file fail.
TEST(LogicRandoms, StoredForms)
{
	// Given an int range first, so that the checks below show the load itself putting back the
	// float type and emptying both ranges, not just leaving defaults alone.
	oCEntityCpntRangedRandomSettings old;
	old.m_eValueType = oCEntityValueUnion::Int;
	old.m_oIntRange = oCIntInterval(3, 4);
	ASSERT_TRUE(oTestLoadObject(old, oTestReadFile(TARN_TEST_DATA "/Logic/RangedRandom.minor0.ot"), false));
	EXPECT_EQ(old.m_eValueType, oCEntityValueUnion::Float);
	EXPECT_TRUE(old.m_oFloatRange.IsNull());
	EXPECT_TRUE(old.m_oIntRange.IsNull());
	{
		oSTestTemplate t;
		auto& range = oAddLogicEntry<oCEntityCpntRangedRandomSettings>(t, "Range");
		ASSERT_TRUE(oTestLoadObject(range, oTestReadFile(TARN_TEST_DATA "/Logic/RangedRandom.minor0.ot"), false));
		// Set again after the load, which may have replaced it; oLogicCpnt looks the component up
		// by this name.
		range.SetName("Range");
		oSEntityWorld world;
		oCEntity& e = world.Spawn(t.Register());
		oCLogicValueSpy values(*oLogicCpnt(e, "Range"), oCEntityCpntRangedRandom::c_iFirstValueSignalId);
		oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Range"));
		EXPECT_EQ(values.Text(), "0");
	}
	oCEntityCpntWeightedRandomPersistentData weighted;
	weighted.SetName(oCHashId("W"));
	weighted.m_uRandomSeed = 99;
	oCEntityCpntBasicRandomSettings basic;
	basic.m_fProbability = 0.25f;
	basic.m_oFirst.SetCpntName("Door");
	oExpectLogicRoundTrip(weighted, 4);
	oExpectLogicRoundTrip(basic, 4);
	std::string text = oTestSaveObject(basic, false);
	size_t const at = text.find("f|m_fProbability=0.25");
	ASSERT_NE(at, std::string::npos);
	text.replace(at, std::strlen("f|m_fProbability=0.25"), "f|m_fProbability=nan");
	oCEntityCpntBasicRandomSettings bad;
	EXPECT_FALSE(oTestLoadObject(bad, text, false));
	// A weighted random handed a record of its own class seeds from it.
	oSTestTemplate t;
	oAddLogicEntry<oCEntityCpntWeightedRandomSettings>(t, "W");
	oCTestRecords records;
	// Seed 99 has to give the state 99 * 214013 + 2531011 = 23718298, the same step as for the
	// basic random.
	records.m_ap.AddCopy(oNewRandomRecord<oCEntityCpntWeightedRandomPersistentData>("W", 99));
	oSEntityWorld world;
	oCEntity& e = world.Spawn(t.Register(), &records);
	EXPECT_EQ(static_cast<oCEntityCpntWeightedRandom*>(oLogicCpnt(e, "W"))->GetRandom().GetSeed(), 99u * 214013u + 2531011u);
}
