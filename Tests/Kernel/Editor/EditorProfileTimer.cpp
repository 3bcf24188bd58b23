/*
 * Checks the profile timers: how measures accumulate, how timers form a tree under a root, and
 * what reports and snapshots make of that tree. Several tests share STimerTestTree, whose measures
 * are set by hand instead of timed, so expected texts and means are exact. A timer's share in a
 * report is its total against that of its parent, and the root passes joins, leaves and renames
 * anywhere below it on to its listeners.
 */
#include "Kernel/Editor/oProfileTimer.h"
#include "Kernel/Runtime/oTime.h"

#include "Kernel/EditorTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	std::string TimerStd(oCTStr<char> const& s)
	{
		return std::string(s.GetPtr(), s.GetLength());
	}

	class CTimerTestListener : public oIRootTimerListener
	{
	public:
		// The name is read when the event fires, so a rename is logged under the new name.
		void OnTimerAdded(oCTimer2& t) override { m_aEvents.push_back("added " + TimerStd(t.GetName())); }
		void OnTimerRemoving(oCTimer2& t) override { m_aEvents.push_back("removing " + TimerStd(t.GetName())); }
		void OnTimerNameChanged(oCTimer2& t) override { m_aEvents.push_back("renamed " + TimerStd(t.GetName())); }
		std::vector<std::string> m_aEvents;
	};

	// A ticker of one tick per microsecond keeps the reports exact.
	oCTicker const g_oTimerTestTicker(1000000.0);

	// Root(1000 us x 2) > Frame(600 x 2) > { Update(300 x 2), Render(200 x 2) > Draw(never measured) > Batch }
	struct STimerTestTree
	{
		// The order of these members matters. A timer takes its parent in the constructor, so
		// parents are declared first, and destruction then runs from Batch back to the root,
		// children before parents.
		oCRootTimer m_oRoot;
		oCTimer2 m_oFrame{"Frame", m_oRoot};
		oCTimer2 m_oUpdate{"Update", m_oFrame};
		oCTimer2 m_oRender{"Render", m_oFrame};
		oCTimer2 m_oDraw{"Draw", m_oRender};
		oCTimer2 m_oBatch{"Batch", m_oDraw};
		STimerTestTree()
		{
			// The cast gives the braced list a single element type, as &m_oRoot has a type of its
			// own and deduction would fail.
			for (oCTimer2* t : {static_cast<oCTimer2*>(&m_oRoot), &m_oFrame, &m_oUpdate, &m_oRender, &m_oDraw, &m_oBatch})
				t->SetTicker(g_oTimerTestTicker);
			// One setter takes a total and the other a mean: 2000 over 2 gives the root a mean of
			// 1000, while a mean of 600 gives Frame a total of 1200. Draw and Batch are left
			// without measures on purpose, for the zero and blank shares in the reports.
			m_oRoot.SetMeasuresFromSum(2000, 2);
			m_oFrame.SetMeasuresFromMean(600, 2);
			m_oUpdate.SetMeasuresFromSum(600, 2);
			m_oRender.SetMeasuresFromSum(400, 2);
		}
	};
}

TEST(EditorProfileTimer, MeasuresAccumulate)
{
	oCTimer2 t;
	EXPECT_EQ(TimerStd(t.GetName()), "Unnamed");
	EXPECT_EQ(t.GetCount(), 0u);
	// Before a measure exists the minimum is the largest uint64_t, so the first one is bound to
	// replace it.
	EXPECT_EQ(t.GetMin(), ~uint64_t(0));
	EXPECT_EQ(t.GetMax(), 0u);
	EXPECT_EQ(t.GetMeanTimeMicroSeconds(), 0.0);
	t.Start();
	// Real time can't be predicted, so the value returned by Stop serves as the reference: after
	// one measure, total, minimum and maximum must all equal it.
	uint64_t const elapsed = t.Stop();
	EXPECT_EQ(t.GetCount(), 1u);
	EXPECT_EQ(t.GetTotal(), elapsed);
	EXPECT_EQ(t.GetMin(), elapsed);
	EXPECT_EQ(t.GetMax(), elapsed);

	// Setting measures replaces the earlier ones instead of adding to them. Single durations are
	// unknown, so minimum and maximum both take the mean, 100 / 4 = 25.
	t.SetMeasuresFromSum(100, 4);
	EXPECT_EQ(t.GetMin(), 25u);
	EXPECT_EQ(t.GetMax(), 25u);
	EXPECT_EQ(t.GetMeanTicks(), 25u);
	t.SetMeasuresFromMean(10, 3);
	EXPECT_EQ(t.GetTotal(), 30u);
	EXPECT_EQ(t.GetMin(), 10u);

	// No measures: cleared, not a division by zero.
	t.SetMeasuresFromSum(100, 0);
	EXPECT_EQ(t.GetCount(), 0u);
	EXPECT_EQ(t.GetTotal(), 0u);
	EXPECT_EQ(t.GetMin(), ~uint64_t(0));
	EXPECT_EQ(t.GetMeanTimeMicroSeconds(), 0.0);
}

TEST(EditorProfileTimer, ExecutionOrderRestartsAtTheRoot)
{
	STimerTestTree tree;
	tree.m_oRoot.Start();
	tree.m_oFrame.Start();
	tree.m_oUpdate.Start();
	EXPECT_EQ(tree.m_oRoot.GetExecutionIndex(), 0u);
	EXPECT_EQ(tree.m_oFrame.GetExecutionIndex(), 1u);
	EXPECT_EQ(tree.m_oUpdate.GetExecutionIndex(), 2u);
	// Starting the root resets the counter. Render then gets 1 as the first start after it,
	// although it sits two levels down: the index follows the order of starts, not the depth.
	tree.m_oRoot.Start();
	tree.m_oRender.Start();
	EXPECT_EQ(tree.m_oRender.GetExecutionIndex(), 1u);
}

TEST(EditorProfileTimer, NamesAndSearch)
{
	STimerTestTree tree;
	oCTString<char> name;
	tree.m_oBatch.GetHierarchicalName(name);
	EXPECT_EQ(TimerStd(name), "Root>Frame>Render>Draw>Batch");
	// The string still holds the previous name, so this also shows that it is replaced and not
	// appended to.
	tree.m_oRoot.GetHierarchicalName(name);
	EXPECT_EQ(TimerStd(name), "Root");
	// The search includes the timer it starts from and goes down through its descendants. Update
	// is a sibling of Render, so the search from Render misses it.
	EXPECT_EQ(tree.m_oFrame.FindByName("Frame"), &tree.m_oFrame);
	EXPECT_EQ(tree.m_oRoot.FindByName("Draw"), &tree.m_oDraw);
	EXPECT_EQ(tree.m_oRender.FindByName("Update"), nullptr);
	EXPECT_EQ(tree.m_oDraw.GetRootTimer(), &tree.m_oRoot);
	oCTimer2 alone("Alone");
	EXPECT_EQ(alone.GetRootTimer(), nullptr);

	// Clears Frame and what lies below it; the root above keeps its two measures.
	tree.m_oFrame.ClearAll();
	EXPECT_EQ(tree.m_oUpdate.GetCount(), 0u);
	EXPECT_EQ(tree.m_oRoot.GetCount(), 2u);
}

TEST(EditorProfileTimer, RootListenersHearJoinsLeavesAndRenames)
{
	oCRootTimer root;
	CTimerTestListener listener;
	root.AddListener(listener);
	oCTimer2 frame("Frame", root);
	oCTimer2 loose("Loose");
	// Loose has no parent yet, so neither it nor Child is announced to the root's listener.
	oCTimer2 child("Child", loose);
	{
		// Its destructor runs at the end of the block and takes it out of Frame, which produces
		// the last expected event, "removing Render".
		oCTimer2 render("Render", frame);
		EXPECT_EQ(listener.m_aEvents, (std::vector<std::string>{"added Frame", "added Render"}));
		listener.m_aEvents.clear();
		// Joining announces the whole sub-tree, parent before child, and RemoveChild below reports
		// it in the same order.
		frame.AddChild(loose);
		loose.SetName("Tree");
		child.SetName("Leaf");
		frame.RemoveChild(loose);
		// Loose has left the tree, so this rename must not appear among the events.
		loose.SetName("Outside");
	}
	EXPECT_EQ(listener.m_aEvents, (std::vector<std::string>{"added Loose", "added Child", "renamed Tree", "renamed Leaf",
									  "removing Tree", "removing Leaf", "removing Render"}));
	// The listener is destroyed before the root, so it has to be taken off here or the root would
	// be left with a dead listener.
	root.RemoveListener(listener);
}

TEST(EditorProfileTimer, TextReportGolden)
{
	STimerTestTree tree;
	oCTString<char> s;
	tree.m_oRoot.BuildString(s, oCTimer2ReportFormat());
	std::string const text = TimerStd(s);
	// Under a timer that was never measured the share is blank.
	EXPECT_NE(text.find("(   %)Batch"), std::string::npos);
	// Draw has no measures either, but its parent Render has, so its share is a real 0 and not a
	// blank.
	EXPECT_NE(text.find("(  0%)Draw"), std::string::npos);
	EditorExpectGolden("Timers.txt", text);

	// A report of a sub-tree indents from its own top.
	s.Clear();
	// Only the indentation restarts. The 33% is still Render's share of Frame, 400 of 1200,
	// although Frame is not in this report.
	tree.m_oRender.BuildString(s, oCTimer2ReportFormat());
	EXPECT_EQ(TimerStd(s), "( 33%)Render(  200 us)(   2) : \r\n"
						   "    (  0%)Draw(    0 us)(   0) : \r\n"
						   "        (   %)Batch(    0 us)(   0) : \r\n");
}

TEST(EditorProfileTimer, CsvReportGolden)
{
	STimerTestTree tree;
	oCTString<char> s;
	oCTimer2ReportFormat format;
	format.m_bCsv = true;
	tree.m_oRoot.BuildString(s, format);
	EditorExpectGolden("Timers.csv", TimerStd(s));
}

TEST(EditorProfileTimer, RecorderSnapshots)
{
	STimerTestTree tree;
	oCTimerRecorder recorder;
	// Added first but recorded last: a snapshot lists the CPU timers before the GPU ones, and the
	// CPU timers in the order they were added.
	recorder.addGpuTimer(tree.m_oRender);
	recorder.addCpuTimer(tree.m_oFrame);
	recorder.addCpuTimer(tree.m_oUpdate);
	oCTimerSnapshot const snapshot = recorder.record("Level start");
	EXPECT_EQ(TimerStd(snapshot.m_sName), "Level start");
	ASSERT_EQ(snapshot.m_aRecordings.GetLength(), 3u);
	EXPECT_EQ(TimerStd(snapshot.m_aRecordings[0].m_sName), "Root>Frame");
	// Recordings carry the full path, and at one tick per microsecond the mean equals the 600
	// ticks set in the tree.
	EXPECT_DOUBLE_EQ(snapshot.m_aRecordings[0].m_dMeanMicroSeconds, 600.0);
	EXPECT_EQ(TimerStd(snapshot.m_aRecordings[1].m_sName), "Root>Frame>Update");
	EXPECT_EQ(TimerStd(snapshot.m_aRecordings[2].m_sName), "Root>Frame>Render");
	EXPECT_DOUBLE_EQ(snapshot.m_aRecordings[2].m_dMeanMicroSeconds, 200.0);
}
