// Sequences and counters: running through one-shot entries, a deactivation
// from outside, restarting, a sequence of ten thousand one-shot entries on a
// flat stack, a sequence naming itself; the counter's values with and
// without reset.
#include <gtest/gtest.h>

#include <functional>

#include "GameEntity/Logic/oEntityCpntSequences.h"
#include "LogicTestTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

// Drives sequence and counter components in spawned entities and checks what they switch and
// publish. The behaviour tests build a template in code, spawn it, then switch components by name
// through SafeActivate and SafeDeactivate. Test components log to the entity trace, P1* for a
// start and P1~ for an end. That trace is shared, so where a test clears it decides what counts:
// after spawning for the switching alone, before spawning to keep link-time lines too.
TEST(LogicSequences, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntSequenceSettings", 272301487, "oIEntityCpntSettings", 1, 0, false},
		{"oCEntityCpntSequence", 272301484, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntCounterSettings", 291746467, "oIEntityCpntSettings", 1, 0, false},
		{"oCEntityCpntCounter", 291746468, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCEntityCpntCounterSettings counter;
	EXPECT_TRUE(counter.IsAutoDeactivate());
	EXPECT_TRUE(counter.IsAutoDeactivateLocked());
	EXPECT_FALSE(counter.IsActivateOnStart());
	EXPECT_EQ(counter.m_uMaxCount, 3u);
	EXPECT_EQ(counter.GetDisplayPriority(), 1000);
	EXPECT_EQ(oCEntityCpntSequenceSettings().GetDisplayPriority(), 990);
}

// Entries P1 to P5 (P2 named twice by no picker: a null entry between);
// each row decides which entries are one-shot and what happens.
TEST(LogicSequences, Runs)
{
	struct oSRow
	{
		char const* m_szWhy;
		unsigned m_uPulses; // bit i: entry P(i+1) deactivates itself
		std::function<void(oCEntity&)> m_fnAct;
		char const* m_szSwitches;
		bool m_bActiveAfter;
	};
	auto const start = [](oCEntity& e) { oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Seq")); };
	// The masks are read from the lowest bit: 0x1F makes all five entries one-shot, while 0x1D is
	// 11101 in binary, so P2 alone stays active and the sequence stops there to wait.
	oSRow const rows[] = {
		{"one-shot entries run through within one activation", 0x1F, start, "P1* P1~ P2* P2~ P3* P3~ P4* P4~ P5* P5~", false},
		{"a lasting entry holds the sequence", 0x1D, start, "P1* P1~ P2*", true},
		{"deactivated from outside at entry 2 of 5: entries 3, 4, 5 run in order", 0x01,
			[](oCEntity& e) {
				oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Seq"));
				// Only P1 is one-shot here, so the sequence is waiting at P2 when it is stopped.
				// Stopping must switch P2 off and then each later entry on and off in turn,
				// although none of them would end by itself.
				oIEntityCpnt::SafeDeactivate(oLogicCpnt(e, "Seq"));
			},
			"P1* P1~ P2* P2~ P3* P3~ P4* P4~ P5* P5~", false},
		{"an entry ended by anyone moves the sequence on", 0x00,
			[](oCEntity& e) {
				oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Seq"));
				oIEntityCpnt::SafeDeactivate(oLogicCpnt(e, "P1"));
			},
			"P1* P1~ P2*", true},
		{"a new activation restarts at the first entry", 0x1D,
			[](oCEntity& e) {
				oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Seq"));
				oIEntityCpnt::SafeDeactivate(oLogicCpnt(e, "Seq"));
				// Stopping has just run the first pass to its end. Clearing here leaves only the
				// second activation in the trace, which must begin at P1 again.
				oSEntityTrace::Clear();
				oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Seq"));
			},
			"P1* P1~ P2*", true},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSTestTemplate t;
		auto& seq = oAddLogicEntry<oCEntityCpntSequenceSettings>(t, "Seq");
		// The empty name gives the null entry: six entries are stored, yet the expected texts go
		// straight from P2~ to P3*.
		for (char const* name : {"P1", "P2", "", "P3", "P4", "P5"})
			seq.AddEntry(oCTStr<char>(name));
		for (unsigned i = 0; i < 5; ++i)
		{
			std::string const name = "P" + std::to_string(i + 1);
			t.Add(name.c_str()).m_bPulse = (row.m_uPulses >> i) & 1u;
		}
		oSEntityWorld world;
		oCEntity& e = world.Spawn(t.Register());
		EXPECT_EQ(static_cast<oCEntityCpntSequence*>(oLogicCpnt(e, "Seq"))->GetEntries().GetLength(), 6u) << "null entries are kept";
		oSEntityTrace::Clear();
		row.m_fnAct(e);
		EXPECT_EQ(oLogicSwitches(), row.m_szSwitches);
		EXPECT_EQ(oLogicCpnt(e, "Seq")->IsActivated(), row.m_bActiveAfter);
	}
}

// Runs once with no entries and once with an empty name and a name that no component has. Either
// way there is nothing to wait for, so the sequence must already be inactive when SafeActivate
// returns.
TEST(LogicSequences, EmptyAndNullOnlySequencesEndAtOnce)
{
	for (bool nulls : {false, true})
	{
		oSTestTemplate t;
		auto& seq = oAddLogicEntry<oCEntityCpntSequenceSettings>(t, "Seq");
		if (nulls)
			for (char const* name : {"", "Nobody"})
				seq.AddEntry(oCTStr<char>(name));
		oSEntityWorld world;
		oCEntity& e = world.Spawn(t.Register());
		oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Seq"));
		EXPECT_FALSE(oLogicCpnt(e, "Seq")->IsActivated());
	}
}

// Ten thousand one-shot entries: each ends inside its own activation, and
// the sequence takes each next step after that activation has returned, so
// the run needs no stack per entry (a nested run overflows the sanitizer's
// stack long before).
TEST(LogicSequences, LongSequenceRunsOnAFlatStack)
{
	constexpr unsigned c_uEntries = 10000;
	oSTestTemplate t;
	auto& seq = oAddLogicEntry<oCEntityCpntSequenceSettings>(t, "Seq");
	for (unsigned i = 0; i < c_uEntries; ++i)
	{
		std::string const name = "E" + std::to_string(i);
		seq.AddEntry(oCTStr<char>(name.c_str()));
		t.Add(name.c_str()).m_bPulse = true;
	}
	oSEntityWorld world;
	oCEntity& e = world.Spawn(t.Register());
	oSEntityTrace::Clear();
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Seq"));
	// Nothing updates the world in between, so all ten thousand steps must have happened inside
	// that one SafeActivate.
	EXPECT_FALSE(oLogicCpnt(e, "Seq")->IsActivated());
	unsigned runs = 0;
	std::string previous;
	bool ordered = true;
	for (std::string const& line : oSEntityTrace::Lines())
		if (line.back() == '*')
		{
			// runs is both the number of starts so far and the index expected next: the third
			// start must read E2*. One swapped pair makes ordered false for good, which the count
			// alone would miss.
			ordered = ordered && line == "E" + std::to_string(runs) + "*";
			++runs;
		}
	EXPECT_EQ(runs, c_uEntries);
	EXPECT_TRUE(ordered);
}

// A sequence naming itself waits for its own end; deactivated, it ends
// without starting anything.
TEST(LogicSequences, SequenceNamingItself)
{
	oSTestTemplate t;
	auto& seq = oAddLogicEntry<oCEntityCpntSequenceSettings>(t, "Seq");
	seq.AddEntry("Seq");
	seq.AddEntry("P");
	t.Add("P");
	oSEntityWorld world;
	oCEntity& e = world.Spawn(t.Register());
	oSEntityTrace::Clear();
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Seq"));
	EXPECT_TRUE(oLogicCpnt(e, "Seq")->IsActivated());
	oIEntityCpnt::SafeDeactivate(oLogicCpnt(e, "Seq"));
	EXPECT_FALSE(oLogicCpnt(e, "Seq")->IsActivated());
	EXPECT_EQ(oLogicSwitches(), "") << "its own end comes after it stopped waiting: nothing runs after it";
	// An empty trace shows that P has not run; no pending activation shows that it is not queued
	// to start later either.
	EXPECT_EQ(oLogicCpnt(e, "P")->GetPendingActivations(), 0u);
}

TEST(LogicSequences, Counter)
{
	struct oSRow
	{
		char const* m_szWhy;
		unsigned m_uMax;
		bool m_bReset;
		char const* m_szCounts; // at link, then after each of six activations
		unsigned m_uLinkedRuns;
	};
	// With max 3 and reset, the third activation publishes 0 instead of 3 and starts L, and the
	// sixth does so again: two runs in all.
	oSRow const rows[] = {
		{"max 3: the linked component once, then 4, 5 published", 3, false, "0 1 2 3 4 5 6", 1},
		{"reset at max: 1, 2, 0", 3, true, "0 1 2 0 1 2 0", 2},
		{"max 0 never activates", 0, false, "0 1 2 3 4 5 6", 0},
		{"max 1 with reset publishes 0 each time", 1, true, "0 0 0 0 0 0 0", 6},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSTestTemplate t;
		oCTestCpntSettings& spy = t.Add("Spy");
		// The default is -1 so that a 0 in the trace must have come from the counter and not from
		// the listener's own default.
		spy.m_oListen.GrabDefaultValue().SetValue(-1);
		spy.m_oListen.SetCpntAndSignal("Count", oCEntityCpntCounter::c_iCountSignalId);
		auto& counter = oAddLogicEntry<oCEntityCpntCounterSettings>(t, "Count");
		counter.m_uMaxCount = row.m_uMax;
		counter.m_bResetAtMax = row.m_bReset;
		counter.m_oLinked.SetCpntName("L");
		// L ends itself at once, so it is inactive when the counter next reaches its maximum. A
		// lasting L would still be active then, and the repeated starts expected with reset would
		// leave no further L* lines.
		t.Add("L").m_bPulse = true;
		oSEntityWorld world;
		oSEntityTrace::Clear();
		oCEntity& e = world.Spawn(t.Register());
		// Attached after spawning, so it misses the 0 published at link; the check below puts that
		// 0 in front by hand. Declared after world, it is destroyed first and detaches while the
		// world still exists.
		oCLogicValueSpy counts(*oLogicCpnt(e, "Count"), oCEntityCpntCounter::c_iCountSignalId);
		for (int i = 0; i < 6; ++i)
			oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Count"));
		EXPECT_FALSE(oLogicCpnt(e, "Count")->IsActivated());
		EXPECT_EQ("0 " + counts.Text(), row.m_szCounts);
		EXPECT_NE(oSEntityTrace::Text().find("Spy.got(0)"), std::string::npos) << "0 is published at link, heard by a listener linked before";
		unsigned linked = 0;
		for (std::string const& line : oSEntityTrace::Lines())
			linked += line == "L*";
		EXPECT_EQ(linked, row.m_uLinkedRuns);
	}
}

TEST(LogicSequences, StoredForms)
{
	oCEntityCpntCounterSettings counter;
	counter.m_uMaxCount = 7;
	counter.m_bResetAtMax = true;
	counter.m_oLinked.SetCpntName("Door");
	oCEntityCpntSequenceSettings seq;
	seq.AddEntry("A");
	seq.AddEntry("");
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCEntityCpntCounterSettings back;
		// Trying to switch the flag off before loading gives the later check its meaning: the flag
		// must read as on regardless.
		back.SetAutoDeactivate(false);
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(counter, binary), binary));
		EXPECT_EQ(back.m_uMaxCount, 7u);
		EXPECT_TRUE(back.m_bResetAtMax);
		EXPECT_EQ(oTestStr(back.m_oLinked.GetHashId().GetName()), "Door");
		EXPECT_TRUE(back.IsAutoDeactivate()) << "locked on";
		oCEntityCpntSequenceSettings seqBack;
		std::string const saved = oTestSaveObject(seq, binary);
		ASSERT_TRUE(oTestLoadObject(seqBack, saved, binary));
		EXPECT_EQ(seqBack.m_avEntries.GetLength(), 2u);
		EXPECT_FALSE(oTestLoadObject(seqBack, saved.substr(0, saved.size() - 4), binary));
	}
}
