/*
 * Tests oCUndoActionProcessor, which runs actions, keeps them in a history and takes them back in
 * steps. Execute closes its step with a stop point, ExecuteNoStopPoint leaves the step open, and
 * Undo takes back one step, down to the stop point before it. CUndoAddAction changes a number in
 * SUndoLog, so the number shows what is in effect while the event list shows the order of calls.
 * The processor owns the actions handed to it and deletes them when they fail, are merged or
 * undone, or when it is destroyed itself.
 */
#include "Kernel/Editor/oUndo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// The shared log of what actions and listeners saw.
	struct SUndoLog
	{
		std::vector<std::string> m_aEvents;
		// Sum of the amounts now in effect. With amounts of 1 it counts the actions done and not
		// undone.
		int m_iValue = 0;
	};

	// Adds its amount to the log's value.
	class CUndoAddAction : public oIUndoAction
	{
	public:
		// ok is the result Do will return, and merges decides whether TryIntegrate accepts a
		// previous action.
		CUndoAddAction(SUndoLog& log, char const* name, int amount, bool ok = true, bool merges = false)
			: m_rLog(log), m_sName(name), m_iAmount(amount), m_bOk(ok), m_bMerges(merges)
		{
		}
		// Writes to the log, so the log must outlive the action. The tests declare it before the
		// processor, whose destructor may delete actions.
		~CUndoAddAction() override { m_rLog.m_aEvents.push_back("delete " + m_sName); }
		oCTStr<char> GetActionName() const override { return oCTStr<char>(m_sName.c_str()); }
		uint64_t GetMemorySize() const override { return m_uSize; }
		bool Do() override
		{
			// Logged before the outcome is decided, so a failing action still shows "do". It
			// leaves the value alone, because the processor deletes a failed action without
			// calling Undo.
			m_rLog.m_aEvents.push_back("do " + m_sName);
			if (m_bOk)
				m_rLog.m_iValue += m_iAmount;
			return m_bOk;
		}
		void Undo() override
		{
			m_rLog.m_aEvents.push_back("undo " + m_sName);
			m_rLog.m_iValue -= m_iAmount;
		}
		// Absorbs a previous add (not a stop point), keeping the whole amount.
		bool TryIntegrate(oIUndoAction const& previous) override
		{
			if (!m_bMerges || previous.IsStopPoint())
				return false;
			// The previous action is deleted without being undone, so this one must carry both
			// amounts for its Undo: 1 + 1 = 2. The cast holds because stop points are turned away
			// above and the tests put no other kind of action in the history.
			m_iAmount += static_cast<CUndoAddAction const&>(previous).m_iAmount;
			return true;
		}

		SUndoLog& m_rLog;
		std::string m_sName;
		int m_iAmount;
		bool m_bOk;
		bool m_bMerges;
		// Can be changed by a test before it hands the action over, to steer the size limit.
		uint64_t m_uSize = 16;
	};

	class CUndoListener : public oIUndoProcessorListener
	{
	public:
		explicit CUndoListener(SUndoLog& log) : m_rLog(log) {}
		void OnActionAdded(oCUndoActionProcessor&, oIUndoAction& a) override { _Log("added", a); }
		void OnActionRemoving(oCUndoActionProcessor&, oIUndoAction& a) override { _Log("removing", a); }
		void OnActionDone(oCUndoActionProcessor&, oIUndoAction& a) override { _Log("done", a); }
		void OnActionUndone(oCUndoActionProcessor&, oIUndoAction& a) override { _Log("undone", a); }
		void OnActionModified(oCUndoActionProcessor&, oIUndoAction& a) override { _Log("modified", a); }

	private:
		void _Log(char const* what, oIUndoAction& a)
		{
			oCTStr<char> const name = a.GetActionName();
			m_rLog.m_aEvents.push_back(std::string(what) + " " + std::string(name.GetPtr(), name.GetLength()));
		}
		SUndoLog& m_rLog;
	};

	// The history as names, stop points as "|".
	std::string UndoHistoryText(oCUndoActionProcessor const& p)
	{
		std::string s;
		// The history runs from oldest to newest, so the last character of the text is the latest
		// entry.
		for (oIUndoAction* a : p.GetHistory())
		{
			if (a->IsStopPoint())
				s += "|";
			else
			{
				oCTStr<char> const name = a->GetActionName();
				s += std::string(name.GetPtr(), name.GetLength());
			}
		}
		return s;
	}
}

TEST(EditorUndo, StopPointAndDefaults)
{
	oCStopPointUndoAction stop;
	EXPECT_TRUE(stop.IsStopPoint());
	EXPECT_TRUE(stop.Stringize().Equals("StopPoint"));
	EXPECT_TRUE(stop.GetActionIcon().Equals("Editor/Icon/16-square-red.png"));
	EXPECT_EQ(stop.GetMemorySize(), 16u);
	EXPECT_TRUE(stop.Do());

	SUndoLog log;
	CUndoAddAction a(log, "a", 1);
	EXPECT_FALSE(a.IsStopPoint());
	EXPECT_TRUE(a.Stringize().Equals("a"));
	EXPECT_TRUE(a.GetActionIcon().Equals("Editor/Icon/info-16.png"));

	oCUndoActionProcessor p;
	EXPECT_EQ(p.GetHistoryDepthMax(), 20u);
	// 209715200 is 200 x 1024 x 1024 bytes.
	EXPECT_EQ(p.GetHistorySizeMax(), 209715200u);
}

// Each row: a scenario of operations and the history and value it leaves.
TEST(EditorUndo, Scenarios)
{
	struct SStep
	{
		char op; // 'x' Execute, 'n' ExecuteNoStopPoint, 'f' failing Execute, 'm' merging ExecuteNoStopPoint,
				 // 's' AddStopPoint, 'u' Undo
		char const* name;
		// Expected return value of the step. AddStopPoint gives none, so an 's' step keeps the
		// default true.
		bool result;
	};
	struct SCase
	{
		char const* title;
		std::vector<SStep> steps;
		char const* history;
		int value;
	};
	// Two Execute calls leave "a|b|". An undo removes b with its closing stop point, giving "a|"
	// and the value 1; a second empties the history, and a third has nothing to take back and
	// returns false. In the merge rows b carries the amounts of both actions, so the value is 2
	// with b alone in the history.
	SCase const aCases[] = {
		{"execute a and b, undo three times",
			{{'x', "a", true}, {'x', "b", true}, {'u', "", true}, {'u', "", true}, {'u', "", false}}, "", 0},
		{"one undo takes b only", {{'x', "a", true}, {'x', "b", true}, {'u', "", true}}, "a|", 1},
		{"a failing action leaves the history as it was", {{'x', "a", true}, {'f', "b", false}}, "a|", 1},
		{"actions without stop points form one step",
			{{'n', "a", true}, {'n', "b", true}, {'s', "", true}, {'u', "", true}}, "", 0},
		{"a stop point is added once", {{'n', "a", true}, {'s', "", true}, {'s', "", true}}, "a|", 1},
		{"a stop point on an empty history is nothing", {{'s', "", true}}, "", 0},
		{"a merging action replaces the previous one", {{'n', "a", true}, {'m', "b", true}}, "b", 2},
		{"a merge is not offered across a stop point", {{'x', "a", true}, {'m', "b", true}}, "a|b", 2},
		{"undo of a merged action undoes both", {{'n', "a", true}, {'m', "b", true}, {'s', "", true}, {'u', "", true}},
			"", 0},
	};
	for (SCase const& c : aCases)
	{
		SUndoLog log;
		oCUndoActionProcessor p;
		for (SStep const& s : c.steps)
		{
			bool r = true;
			switch (s.op)
			{
			case 'x': r = p.Execute(new CUndoAddAction(log, s.name, 1)); break;
			case 'n': r = p.ExecuteNoStopPoint(new CUndoAddAction(log, s.name, 1)); break;
			// The processor deletes a failed action itself, so the row needs no cleanup.
			case 'f': r = p.Execute(new CUndoAddAction(log, s.name, 1, false)); break;
			case 'm': r = p.ExecuteNoStopPoint(new CUndoAddAction(log, s.name, 1, true, true)); break;
			case 's': p.AddStopPoint(); break;
			case 'u': r = p.Undo(); break;
			}
			EXPECT_EQ(r, s.result) << c.title << ": step " << s.op << s.name;
		}
		EXPECT_EQ(UndoHistoryText(p), c.history) << c.title;
		EXPECT_EQ(log.m_iValue, c.value) << c.title;
		EXPECT_FALSE(p.IsExecuting());
	}
}

TEST(EditorUndo, DepthLimitKeepsTheNewestSteps)
{
	SUndoLog log;
	oCUndoActionProcessor p;
	p.SetHistoryDepthMax(2);
	for (char const* name : {"a", "b", "c"})
		EXPECT_TRUE(p.Execute(new CUndoAddAction(log, name, 1)));
	// The depth counts steps, not entries: "a|b|c|" is three steps in six entries, so the oldest
	// step goes together with its stop point.
	EXPECT_EQ(UndoHistoryText(p), "b|c|");

	// Lowering the depth prunes at once; raising it keeps everything.
	p.SetHistoryDepthMax(1);
	// Steps pruned here are gone for good, so the higher depth set next cannot bring b back.
	EXPECT_EQ(UndoHistoryText(p), "c|");
	p.SetHistoryDepthMax(5);
	EXPECT_EQ(UndoHistoryText(p), "c|");
}

TEST(EditorUndo, SizeLimitKeepsTheNewestSteps)
{
	SUndoLog log;
	oCUndoActionProcessor p;
	for (char const* name : {"a", "b", "c"})
	{
		// The size has to be set before Execute. From that call on the processor owns the action,
		// and the pointer must not be relied on.
		CUndoAddAction* action = new CUndoAddAction(log, name, 1);
		action->m_uSize = 100;
		EXPECT_TRUE(p.Execute(action));
	}
	// Three steps of 100 + 16 bytes make 348, far below the default limit, so nothing is pruned
	// yet.
	EXPECT_EQ(UndoHistoryText(p), "a|b|c|");
	// Newest first: c| is 116 bytes, b| brings 232, the stop point after a 248: beyond 240 it goes, with a.
	p.SetHistorySizeMax(240);
	EXPECT_EQ(UndoHistoryText(p), "b|c|");
}

TEST(EditorUndo, ListenersSeeEveryChange)
{
	SUndoLog log;
	oCUndoActionProcessor p;
	CUndoListener listener(log);
	p.AddListener(listener);
	EXPECT_TRUE(p.Execute(new CUndoAddAction(log, "a", 1)));
	// "done f" is reported although Do returned false, so a listener can't take it as success. The
	// removal that follows is what marks the failure.
	EXPECT_FALSE(p.Execute(new CUndoAddAction(log, "f", 1, false)));
	EXPECT_TRUE(p.ExecuteNoStopPoint(new CUndoAddAction(log, "b", 1)));
	// The merge comes after c has run: b is removed and deleted, and c is then reported as
	// modified because it now carries b's amount.
	EXPECT_TRUE(p.ExecuteNoStopPoint(new CUndoAddAction(log, "c", 1, true, true)));
	// The open step holds c alone, since b was merged into it. The undo ends at the stop point
	// after a, which stays in the history together with a.
	EXPECT_TRUE(p.Undo());
	// Actions log do, undo and delete themselves, and the listener adds the rest. A stop point has
	// no access to the log, so only its listener events appear.
	std::vector<std::string> const aExpected = {
		"added a",
		"do a",
		"done a",
		"added oCStopPointUndoAction",
		"done oCStopPointUndoAction",
		"added f",
		"do f",
		"done f",
		"removing f",
		"delete f",
		"added b",
		"do b",
		"done b",
		"added c",
		"do c",
		"done c",
		"removing b",
		"delete b",
		"modified c",
		"undo c",
		"undone c",
		"removing c",
		"delete c",
	};
	EXPECT_EQ(log.m_aEvents, aExpected);
	log.m_aEvents.clear();
	p.ClearActions();
	// Clearing goes from newest to oldest and undoes nothing: there is no "undo a", and the value
	// keeps a's amount.
	EXPECT_EQ(log.m_aEvents, (std::vector<std::string>{"removing oCStopPointUndoAction", "removing a", "delete a"}));
	EXPECT_TRUE(p.GetHistory().IsEmpty());
	p.RemoveListener(listener);
	EXPECT_TRUE(p.GetListeners().IsEmpty());
}

TEST(EditorUndo, ProcessorDeletesRemainingActions)
{
	SUndoLog log;
	{
		// Has no listener, so the log holds just what the actions write themselves, and the stop
		// point between a and b leaves no trace.
		oCUndoActionProcessor p;
		p.Execute(new CUndoAddAction(log, "a", 1));
		p.ExecuteNoStopPoint(new CUndoAddAction(log, "b", 1));
	}
	// The destructor deletes from newest to oldest and calls no Undo, so the effects of the
	// actions remain.
	EXPECT_EQ(log.m_aEvents, (std::vector<std::string>{"do a", "do b", "delete b", "delete a"}));
}
