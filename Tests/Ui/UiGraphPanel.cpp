// The node-graph panel over scripted mouse input with a recording listener:
// hover, links dragged from plug to plug (with the connector an input loses),
// selection, moves snapped to the grid, value drags, deletion, pan and zoom
// (blocked by Alt), copy and paste as text through an in-memory clipboard,
// graph files (round trip and the files that must leave the graph as it
// was), and what the panel draws.
//
// Layout (zoom 1, no pan, panel over the whole desktop: mouse = graph
// point): nodes are float adders (inputs A, B; output R), 160 x 100, placed
// on the grid (a click's release snaps a selected node). At x, y their
// inputs sit at (x - 1, y + 44) and (x - 1, y + 72), the output at
// (x + 161, y + 58).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Files/oStream.h"
#include "Render/ShaderGraph/oShaderGraphNodes.h"
#include "Render/Shaders/o2dGraph.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oTextSerializer.h"
#include "Support/TestFiles.h"
#include "Ui/Editor/Graph/o2dGraphPanel.h"
#include "UiEditorSupport.h"

namespace
{
	// Stands in for the system clipboard by holding the copied text in a string the tests read and
	// overwrite directly. Text put in m_sText by hand is what the next paste sees, which is how
	// the refusal cases feed it.
	class oCMemoryClipboard : public oIUIClipboard
	{
	public:
		bool SetText(oCTStr<char> const& text) override
		{
			// Copied by pointer and length, so the stored string doesn't depend on the caller's
			// buffer once the call returns.
			m_sText.assign(text.GetPtr(), text.GetLength());
			return true;
		}
		bool GetText(oCTString<char>& out) override
		{
			// An empty string counts as nothing on the clipboard: the call fails and out is left
			// untouched.
			if (m_sText.empty())
				return false;
			out = oCTStr<char>(m_sText.c_str());
			return true;
		}
		std::string m_sText;
	};

	// Every call, in order; CanConnectPlugs may name the connector that
	// feeds the target as replaced.
	class oCRecordingGraphListener : public oI2dGraphPanelListener
	{
	public:
		// Logs the question before answering it, so a vetoed link still leaves a "CanConnect"
		// entry. replaced is written only when m_bReplace is set; otherwise it keeps whatever the
		// panel passed in. The connector is looked up in the panel's current graph, so one must be
		// attached.
		bool CanConnectPlugs(oI2dGraphPlug& from, oI2dGraphPlug& to, oC2dGraphConnector*& replaced, oC2dGraphPanel& panel) override
		{
			m_asLog.push_back("CanConnect " + Name(from) + " " + Name(to));
			if (m_bReplace)
				replaced = panel.GetCurrentGraph()->FindSourceConnectorOfPlug(to);
			return m_bAllow;
		}
		void OnConnectorAdded(oC2dGraphConnector& c) override
		{
			// The connector count is taken while the callback runs, which makes the order of
			// removal and addition visible: "of 1" after a replacement means the old connector had
			// already gone, "of 2" that it was still there. m_pGraph must therefore point at the
			// graph being edited.
			m_asLog.push_back("Added " + Name(*c.m_pSource) + " " + Name(*c.m_pTarget) + " of " +
							  std::to_string(m_pGraph->GetConnectors().GetLength()));
		}
		void OnConnectorRemoved(oI2dGraphPlug& from, oI2dGraphPlug& to) override { m_asLog.push_back("Removed " + Name(from) + " " + Name(to)); }
		bool CanDeletePlug(oI2dGraphPlug& plug) override
		{
			m_asLog.push_back("CanDeletePlug " + Name(plug));
			return true;
		}
		bool CanDeleteNode(oI2dGraphNode&) override
		{
			m_asLog.push_back("CanDeleteNode");
			return true;
		}
		void OnNodeDoubleClicked(oI2dGraphNode&) override { m_asLog.push_back("DoubleClicked"); }
		void OnNodesDeleted() override { m_asLog.push_back("NodesDeleted"); }
		void OnHoveredPlugChanged(oI2dGraphPlug* plug) override { m_asLog.push_back("Hovered " + (plug ? Name(*plug) : "-")); }
		void OnSelectedPlugChanged(oI2dGraphPlug* plug) override { m_asLog.push_back("Selected " + (plug ? Name(*plug) : "-")); }
		void OnNodeSelectionChanged() override { m_asLog.push_back("Selection"); }
		void OnGraphAttached(oC2dGraph&) override { m_asLog.push_back("Attached"); }
		void OnPlugValueChanged(oI2dGraphPlug& plug) override { m_asLog.push_back("Value " + Name(plug)); }
		void OnGraphModified() override { m_asLog.push_back("Modified"); }
		void OnNodesMoved() override { m_asLog.push_back("Moved"); }

		// "<node name>.<plug name>".
		static std::string Name(oI2dGraphPlug const& plug)
		{
			// A plug without an owner gets "?" as its node name, so logging one doesn't
			// dereference null. Plug R of node A comes out as "A.R".
			std::string node = plug.GetOwner() ? std::string(plug.GetOwner()->GetName().GetPtr(), plug.GetOwner()->GetName().GetLength()) : "?";
			return node + "." + std::string(plug.GetName().GetPtr(), plug.GetName().GetLength());
		}
		bool Has(std::string const& entry) const
		{
			for (std::string const& e : m_asLog)
				if (e == entry)
					return true;
			return false;
		}
		// The entries that start with the prefix.
		std::vector<std::string> Of(std::string const& prefix) const
		{
			// Matches only at the start of an entry and keeps the log's order, so Of("Value")
			// collects "Value B.A" whatever plug it names, and its size counts the calls of that
			// kind.
			std::vector<std::string> out;
			for (std::string const& e : m_asLog)
				if (e.compare(0, prefix.size(), prefix) == 0)
					out.push_back(e);
			return out;
		}

		std::vector<std::string> m_asLog;
		// Read by OnConnectorAdded. SetUp points it at the fixture's graph, and a test that builds
		// a new graph has to point it there again.
		oC2dGraph* m_pGraph = nullptr;
		// The two answers CanConnectPlugs gives: whether the link may be made, and whether the
		// connector already feeding the target is named as replaced. By default links are allowed
		// and none is named.
		bool m_bAllow = true;
		bool m_bReplace = false;
	};

	// Builds one frame's button state from a letter per button: 'p' pressed in this frame (and so
	// also down), 'h' held, 'r' released, '-' untouched. A drag is thus one 'p', some 'h' and a
	// final 'r'. Left and right go through oUiButtons; the middle button is filled in here and
	// knows just these letters.
	oCUIMouseBtnStatus oGraphButtons(char left, char right = '-', char middle = '-')
	{
		oCUIMouseBtnStatus s = oUiButtons(left, right);
		s.m_oMiddle.m_bDown = middle == 'p' || middle == 'h';
		s.m_oMiddle.m_bPressed = middle == 'p';
		s.m_oMiddle.m_bReleased = middle == 'r';
		return s;
	}

	// Gives each test a panel on the desktop and a graph with nodes A and B side by side, not yet
	// attached, so a test can add nodes and connectors before calling Attach. With the layout
	// above, A's output is at (257, 154) and B's inputs are at (399, 140) and (399, 168).
	class UiGraphPanelTest : public oCUiEditorTest
	{
	protected:
		void SetUp() override
		{
			oCUiEditorTest::SetUp();
			m_pPanel = oNew<oC2dGraphPanel>();
			m_pDesktop->AddChild(*m_pPanel);
			m_pPanel->SetClipboard(&m_oClipboard);
			m_pGraph = oNew<oC2dGraph>();
			m_pGraph->SetName(oCTStrLiteral<char>("G"));
			m_pA = &Add("A", 96, 96);
			m_pB = &Add("B", 400, 96);
			m_oListener.m_pGraph = m_pGraph;
		}
		void TearDown() override
		{
			// The panel has to let go of the graph before the graph is destroyed; otherwise it
			// would be left holding a pointer to freed nodes. The base class takes down the
			// desktop only after that.
			m_pPanel->DetachCurrentGraph();
			oISerializable::DestroyObject(m_pGraph);
			oCUiEditorTest::TearDown();
		}
		// Adds a float adder to the given graph, or to the fixture's own when none is given. The
		// returned reference is good until the node is deleted from its graph.
		oI2dGraphNode& Add(char const* name, float x, float y, oC2dGraph* graph = nullptr)
		{
			oI2dGraphNode& node = (graph ? *graph : *m_pGraph).AddNode(*oNew<oCShaderGraphNodeAddFloat>(), oCTStr<char>(name));
			node.SetPosition(oCVec2(x, y));
			return node;
		}
		void Attach(bool listener)
		{
			// Without a listener the panel keeps the one it has: passing false doesn't clear a
			// listener set earlier.
			if (listener)
				m_pPanel->SetListener(&m_oListener);
			m_pPanel->AttachCurrentGraph(*m_pGraph);
			// Attaching itself logs "Attached", "Modified" and "Selection"; clearing them leaves
			// the test with just what its own input causes.
			m_oListener.m_asLog.clear();
		}
		static oCInt2 In(oI2dGraphNode const& node, unsigned k) { return oCInt2(node.GetPlugsIn()[k]->GetPosition()); }
		static oCInt2 Out(oI2dGraphNode const& node) { return oCInt2(node.GetPlugsOut()[0]->GetPosition()); }
		void At(oCInt2 const& p, oCUIMouseBtnStatus const& s) { Mouse(p.m_iX, p.m_iY, s); }
		// A hover, then a left press and release at the point.
		void Click(oCInt2 const& p)
		{
			At(p, oGraphButtons('-'));
			At(p, oGraphButtons('p'));
			At(p, oGraphButtons('r'));
		}
		// A left drag from one point to another, released there (a rubber
		// band starts at the first move).
		void Drag(oCInt2 const& from, oCInt2 const& to)
		{
			// The detour through a point 30 below the middle makes even a drag back to its start
			// leave the 12 x 12 plug. From A's output to B's first input the mouse goes (257,
			// 154), (258, 155), (328, 177), (399, 140), and the release comes one frame after the
			// arrival, at the same point.
			At(from, oGraphButtons('-'));
			At(from, oGraphButtons('p'));
			At(from + oCInt2(1, 1), oGraphButtons('h'));
			At(oCInt2((from.m_iX + to.m_iX) / 2, (from.m_iY + to.m_iY) / 2 + 30), oGraphButtons('h'));
			At(to, oGraphButtons('h'));
			At(to, oGraphButtons('r'));
		}
		// A wheel step (+1 up, -1 down) in the input module's next update.
		void Wheel(int step)
		{
			// This only feeds the input module; the panel acts on the step when it next handles
			// the mouse, so the tests follow a Wheel with an At before they read the zoom.
			m_oInput._SetMouseWheel(step);
			m_oInputTime.Increment(1.f / 60.f);
			m_oInput.StepRun(m_oInputTime);
		}
		oI2dGraphPlug& InPlug(oI2dGraphNode const& node, unsigned k) const { return *node.GetPlugsIn()[k]; }
		oI2dGraphPlug& OutPlug(oI2dGraphNode const& node) const { return *node.GetPlugsOut()[0]; }

		oC2dGraphPanel* m_pPanel = nullptr;
		oC2dGraph* m_pGraph = nullptr;
		oI2dGraphNode* m_pA = nullptr;
		oI2dGraphNode* m_pB = nullptr;
		oCRecordingGraphListener m_oListener;
		oCMemoryClipboard m_oClipboard;
	};
} // namespace

TEST_F(UiGraphPanelTest, AttachingSelectsTheGraphAndFramesItsNodes)
{
	m_pPanel->SetListener(&m_oListener);
	m_pPanel->AttachCurrentGraph(*m_pGraph);
	// The whole log is compared, so an extra call or another order fails too.
	EXPECT_EQ(m_oListener.m_asLog, (std::vector<std::string>{"Attached", "Modified", "Selection"}));
	ASSERT_EQ(m_pPanel->GetSelectedNodes().GetLength(), 1u);
	// The graph is itself a node, and it is the one selected after attaching.
	EXPECT_EQ(m_pPanel->GetSelectedNodes()[0], m_pGraph);
	// The frame leaves 50 around the nodes' bounds: they span x 96 to 560 and y 96 to 196, so it
	// starts at 96 - 50 = 46 and measures 464 + 100 = 564 by 100 + 100 = 200.
	EXPECT_EQ(m_pGraph->GetPosition(), oCVec2(46.f, 46.f));
	EXPECT_EQ(m_pGraph->GetSize(), oCVec2(564.f, 200.f));
	m_oListener.m_asLog.clear();
	m_pPanel->AttachCurrentGraph(*m_pGraph);
	EXPECT_TRUE(m_oListener.m_asLog.empty()) << "attaching the attached graph does nothing";
	EXPECT_EQ(m_pPanel->GetSize(), m_pDesktop->GetSize()) << "fitted to its parent";
}

TEST_F(UiGraphPanelTest, ALinkDraggedOntoAnInputConnectsIt)
{
	Attach(true);
	Drag(Out(*m_pA), In(*m_pB, 0));
	ASSERT_EQ(m_pGraph->GetConnectors().GetLength(), 1u);
	EXPECT_EQ(m_pGraph->GetConnectors()[0].m_pSource, &OutPlug(*m_pA));
	EXPECT_EQ(m_pGraph->GetConnectors()[0].m_pTarget, &InPlug(*m_pB, 0));
	EXPECT_TRUE(m_oListener.Has("CanConnect A.R B.A"));
	// Only the last three entries are compared, because hovering and selecting along the way log
	// entries of their own before them. The link is told first, then the change to the graph, and
	// the start plug is unselected last.
	std::vector<std::string> const tail(m_oListener.m_asLog.end() - 3, m_oListener.m_asLog.end());
	EXPECT_EQ(tail, (std::vector<std::string>{"Added A.R B.A of 1", "Modified", "Selected -"}));
	EXPECT_EQ(m_pPanel->GetSelectedPlug(), nullptr);

	// A veto connects nothing.
	m_oListener.m_bAllow = false;
	// Aimed at B's other input, which is still free, so that the veto alone keeps the count at 1.
	Drag(Out(*m_pA), In(*m_pB, 1));
	EXPECT_EQ(m_pGraph->GetConnectors().GetLength(), 1u);
}

TEST_F(UiGraphPanelTest, ReleasingOnTheStartPlugDoesNothingAndOnEmptySpaceUnselects)
{
	Attach(true);
	oCInt2 const start = Out(*m_pA);
	// The mouse leaves the plug for (257, 184) and returns to it, so a link really is being
	// dragged when the button goes up over its own start.
	Drag(start, start);
	EXPECT_TRUE(m_pGraph->GetConnectors().IsEmpty());
	EXPECT_EQ(m_pPanel->GetSelectedPlug(), &OutPlug(*m_pA)) << "still selected";
	EXPECT_TRUE(m_oListener.Of("CanConnect").empty()) << "a plug is never offered to itself";
	EXPECT_TRUE(m_pPanel->GetSelectedNodes().IsEmpty());

	// (330, 400) is below both nodes, which end at y 196, so the release meets neither a plug nor
	// a node body.
	Drag(start, oCInt2(330, 400));
	EXPECT_TRUE(m_pGraph->GetConnectors().IsEmpty());
	EXPECT_EQ(m_pPanel->GetSelectedPlug(), nullptr);
	EXPECT_TRUE(m_pPanel->GetSelectedNodes().IsEmpty());
	EXPECT_EQ(m_oListener.m_asLog.back(), "Selected -");
}

// Runs the same drag, from C's output to B's first input that A already feeds, under three
// listener settings. The row with no listener shows the panel's own rule; the other two show that
// a listener, when there is one, decides.
TEST_F(UiGraphPanelTest, ALinkOntoAFedInputReplacesItsConnector)
{
	struct
	{
		bool m_bListener;
		bool m_bReplace;
		unsigned m_uConnectors;
		char const* m_sWhy;
	} const c_aCases[] = {
		{true, true, 1, "the listener names the old connector: removed before the new one is added"},
		{true, false, 2, "the listener names none: its choice, both stay"},
		{false, false, 1, "no listener: an input keeps one source, the new one"},
	};
	for (auto const& row : c_aCases)
	{
		SCOPED_TRACE(row.m_sWhy);
		// Each row starts from a fresh graph, and the order matters: the panel is detached before
		// the old graph is destroyed. The listener is cleared by hand because Attach(false) would
		// leave the previous row's in place, and the last row needs none.
		m_pPanel->DetachCurrentGraph();
		m_pPanel->SetListener(nullptr);
		oISerializable::DestroyObject(m_pGraph);
		m_pGraph = oNew<oC2dGraph>();
		// Without this the listener would count the connectors of the graph just destroyed.
		m_oListener.m_pGraph = m_pGraph;
		m_pA = &Add("A", 96, 96);
		m_pB = &Add("B", 400, 96);
		oI2dGraphNode& c = Add("C", 96, 304);
		m_pGraph->AddConnector(OutPlug(*m_pA), InPlug(*m_pB, 0));
		m_oListener.m_bReplace = row.m_bReplace;
		Attach(row.m_bListener);
		Drag(Out(c), In(*m_pB, 0));
		ASSERT_EQ(m_pGraph->GetConnectors().GetLength(), row.m_uConnectors);
		// A new connector goes to the end of the list, so the last one must come from C whether or
		// not A's is still there.
		EXPECT_EQ(m_pGraph->GetConnectors().GetLast().m_pSource, &OutPlug(c));
		if (row.m_bListener)
		{
			EXPECT_TRUE(m_oListener.Has("Added C.R B.A of " + std::to_string(row.m_uConnectors))) << "the count when the new one is told";
		}
	}
}

// The value is first truncated to a whole number, then becomes 0 if its size is below 9, and
// otherwise goes to the nearest multiple of 16. The 8.9 row shows why the middle rule matters: 8
// is exactly half a cell, and rounding alone would give 16.
TEST_F(UiGraphPanelTest, GridSnapping)
{
	struct
	{
		float m_fIn, m_fOut;
		char const* m_sWhy;
	} const c_aCases[] = {
		{23.7f, 16.f, "truncated to 23, nearer 16"},
		{24.f, 32.f, "a half rounds away from zero"},
		{-5.f, 0.f, "below 9 in size: 0"},
		{8.9f, 0.f, "truncated to 8: still 0"},
		{9.f, 16.f, "9 is the first that snaps away from 0"},
		{-24.f, -32.f, "a negative half rounds away from zero too"},
		{-23.f, -16.f, "nearer -16"},
		{40.f, 48.f, "2.5 cells: away from zero"},
	};
	for (auto const& row : c_aCases)
		EXPECT_EQ(oC2dGraphPanel::SnapToGrid(row.m_fIn), row.m_fOut) << row.m_fIn << ": " << row.m_sWhy;
}

TEST_F(UiGraphPanelTest, DraggingANodeMovesItAndTheReleaseSnapsItToTheGrid)
{
	Attach(true);
	// Moved off the grid after attaching, so that the raw position during the drag and the snapped
	// one after the release differ. The node now covers x 20.7 to 180.7 and y 100 to 200, with
	// (60, 170) inside it.
	m_pA->SetPosition(oCVec2(20.7f, 100.f));
	// Pressed on the node's body, moved 3 right and 29 down, released.
	At(oCInt2(60, 170), oGraphButtons('-'));
	At(oCInt2(60, 170), oGraphButtons('p'));
	EXPECT_EQ(m_pPanel->GetSelectedNodes().GetLength(), 1u);
	EXPECT_EQ(m_pPanel->GetSelectedNodes()[0], m_pA) << "a press selects at once";
	At(oCInt2(63, 199), oGraphButtons('h'));
	// While the button is held the node follows the mouse unsnapped: 20.7 + 3 and 100 + 29.
	EXPECT_FLOAT_EQ(m_pA->GetPosition().m_fX, 23.7f);
	EXPECT_FLOAT_EQ(m_pA->GetPosition().m_fY, 129.f);
	At(oCInt2(63, 199), oGraphButtons('r'));
	// 23.7 is cut to 23, which is 1.44 cells and goes to 16; 129 is 8.06 cells and goes to 128.
	EXPECT_EQ(m_pA->GetPosition(), oCVec2(16.f, 128.f));
	EXPECT_EQ(m_oListener.Of("Moved").size(), 1u);

	// A right drag resizes; its release snaps the size.
	At(oCInt2(63, 199), oGraphButtons('-', 'p'));
	At(oCInt2(70, 205), oGraphButtons('-', 'h'));
	At(oCInt2(70, 205), oGraphButtons('-', 'r'));
	EXPECT_EQ(m_pA->GetSize(), oCVec2(160.f, 112.f)) << "167 x 106 snapped";
	EXPECT_EQ(m_pB->GetPosition(), oCVec2(400.f, 96.f)) << "not selected: not moved";
}

TEST_F(UiGraphPanelTest, ARubberBandSelectsTheNodesWhollyInside)
{
	oI2dGraphNode& c = Add("C", 96, 304);
	Attach(true);
	// The press at (80, 80) misses both nodes, so it starts a band and not a move. The band's
	// lower edge at 260 takes in A and B, which end at 196, but not C, which starts at 304.
	Drag(oCInt2(80, 80), oCInt2(700, 260));
	ASSERT_EQ(m_pPanel->GetSelectedNodes().GetLength(), 2u);
	EXPECT_TRUE(m_pPanel->IsNodeSelected(*m_pA));
	EXPECT_TRUE(m_pPanel->IsNodeSelected(*m_pB));
	EXPECT_FALSE(m_pPanel->IsNodeSelected(c)) << "outside the band";
	EXPECT_EQ(m_pA->GetPosition(), oCVec2(96.f, 96.f)) << "a band moves nothing";
	EXPECT_FALSE(m_pPanel->IsRubberBandActive());
}

TEST_F(UiGraphPanelTest, ShiftDraggingAFloatValueMovesItInQuarterSteps)
{
	Attach(true);
	// The cast to a reference throws if the adder's input isn't a float plug, so the test can't go
	// on with the wrong kind.
	oCT2dGraphPlug<float>& a = dynamic_cast<oCT2dGraphPlug<float>&>(InPlug(*m_pB, 0));
	a.m_tDefaultValue = 0.f;
	// The value drag acts on the selected plug, so the plug is selected with the left button
	// before the right one goes down.
	Click(In(*m_pB, 0));
	ASSERT_EQ(m_pPanel->GetSelectedPlug(), &a);
	oCInt2 const at = In(*m_pB, 0);
	// Plain: 100 pixels right is 0.2.
	At(at, oGraphButtons('-', 'p'));
	At(at + oCInt2(100, 0), oGraphButtons('-', 'h'));
	EXPECT_FLOAT_EQ(a.m_tDefaultValue, 0.2f);
	// With Shift: rounded to the quarter at each move (so a move worth
	// less than an eighth leaves it where it is).
	Hold(oSInputKey::Shift);
	std::vector<float> seen;
	int x = 100;
	// Every move adds 0.002 per pixel to the value as last rounded, so the rounding feeds into the
	// next step: 0.2 + 0.2 = 0.4 becomes 0.5, then 0.7 becomes 0.75 and 0.95 becomes 1. The last
	// 20 pixels are worth 0.04, too little to reach the next quarter.
	for (int dx : {100, 100, 100, 20})
	{
		x += dx;
		At(at + oCInt2(x, 0), oGraphButtons('-', 'h'));
		seen.push_back(a.m_tDefaultValue);
	}
	Release(oSInputKey::Shift);
	EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.75f, 1.f, 1.f})) << "0.4, 0.7, 0.95, 1.04 rounded";
	EXPECT_TRUE(m_oListener.Has("Value B.A"));
	// Five moves but four calls: 0.2, 0.5, 0.75 and 1 are changes, while the last move ends on 1
	// again.
	EXPECT_EQ(m_oListener.Of("Value").size(), 4u) << "told only when the value changed";
}

TEST_F(UiGraphPanelTest, DeleteOnAFedInputRemovesItsConnectorThenThePlug)
{
	m_pGraph->AddConnector(OutPlug(*m_pA), InPlug(*m_pB, 0));
	Attach(true);
	Click(In(*m_pB, 0));
	m_oListener.m_asLog.clear();
	m_pPanel->DeleteSelected();
	EXPECT_TRUE(m_pGraph->GetConnectors().IsEmpty());
	EXPECT_EQ(m_pB->GetPlugsIn().GetLength(), 2u) << "the plug stays the first time";
	// CanDeletePlug isn't asked on this first call, since just the connector goes. The plug stays
	// selected, which is what lets the second call find it.
	EXPECT_EQ(m_oListener.m_asLog, (std::vector<std::string>{"Removed A.R B.A", "Modified"}));
	m_pPanel->DeleteSelected();
	ASSERT_EQ(m_pB->GetPlugsIn().GetLength(), 1u);
	EXPECT_EQ(m_pB->GetPlugsIn()[0]->GetName(), oCTStr<char>("B"));
	EXPECT_EQ(m_pPanel->GetSelectedPlug(), nullptr);
	// The mouse hasn't moved since the click and still rests where the plug was, so the panel must
	// drop its hovered pointer itself instead of waiting for the next mouse input.
	EXPECT_EQ(m_pPanel->GetHoveredPlug(), nullptr) << "the hovered plug was the deleted one";
}

TEST_F(UiGraphPanelTest, DeleteOnAFeedingOutputDoesNothingAndNodesGoWithTheirConnectors)
{
	m_pGraph->AddConnector(OutPlug(*m_pA), InPlug(*m_pB, 0));
	Attach(true);
	Click(Out(*m_pA));
	m_oListener.m_asLog.clear();
	m_pPanel->DeleteSelected();
	EXPECT_EQ(m_pGraph->GetConnectors().GetLength(), 1u);
	EXPECT_EQ(m_pA->GetPlugsOut().GetLength(), 1u);
	// The empty log also shows that the listener isn't asked about the plug: an output that feeds
	// a connector is passed over before CanDeletePlug.
	EXPECT_TRUE(m_oListener.m_asLog.empty());

	// Inside A's body, which covers (96, 96) to (256, 196), and clear of its plugs at the edges,
	// so the node is selected and not a plug.
	Click(oCInt2(200, 180));
	ASSERT_TRUE(m_pPanel->IsNodeSelected(*m_pA));
	m_oListener.m_asLog.clear();
	m_pPanel->DeleteSelected();
	ASSERT_EQ(m_pGraph->GetNodes().GetLength(), 1u);
	EXPECT_EQ(m_pGraph->GetNodes()[0], m_pB);
	EXPECT_TRUE(m_pGraph->GetConnectors().IsEmpty());
	// The connector that goes with the node is not reported by an OnConnectorRemoved of its own; a
	// listener that tracks links has to take OnNodesDeleted as the sign that some may have gone.
	EXPECT_EQ(m_oListener.m_asLog, (std::vector<std::string>{"CanDeleteNode", "NodesDeleted", "Modified", "Selection"}));
	EXPECT_EQ(m_pPanel->GetHoveredNode(), nullptr);
	Render(); // nothing drawn from the deleted node
}

TEST_F(UiGraphPanelTest, AltBlocksMiddleButtonPanAndWheelZoom)
{
	Attach(true);
	At(oCInt2(300, 300), oGraphButtons('p'));
	At(oCInt2(300, 300), oGraphButtons('r'));
	Hold(oSInputKey::Alt);
	// The middle drag of (40, 20) and the wheel step both happen while Alt is down. The pan and
	// zoom read afterwards must be the starting values.
	At(oCInt2(300, 300), oGraphButtons('-', '-', 'p'));
	At(oCInt2(340, 320), oGraphButtons('-', '-', 'h'));
	Wheel(1);
	At(oCInt2(340, 320), oGraphButtons('-'));
	EXPECT_EQ(m_pPanel->GetPan(), oCVec2(0.f, 0.f));
	EXPECT_EQ(m_pPanel->GetZoom(), 1.f);
	Release(oSInputKey::Alt);

	At(oCInt2(340, 320), oGraphButtons('-', '-', 'p'));
	At(oCInt2(380, 350), oGraphButtons('-', '-', 'h'));
	EXPECT_EQ(m_pPanel->GetPan(), oCVec2(40.f, 30.f));
	// The same mouse point again: a pan measured from the first press would add (40, 30) a second
	// time here.
	At(oCInt2(380, 350), oGraphButtons('-', '-', 'h'));
	EXPECT_EQ(m_pPanel->GetPan(), oCVec2(40.f, 30.f)) << "the next move is measured from the panned view";
	Wheel(1);
	At(oCInt2(380, 350), oGraphButtons('-'));
	// One step up from 1 gives 1.25. The step blocked under Alt was dropped and not saved up, or
	// the zoom would be further along.
	EXPECT_FLOAT_EQ(m_pPanel->GetZoom(), 1.25f);
	Wheel(-1);
	At(oCInt2(380, 350), oGraphButtons('-'));
	EXPECT_FLOAT_EQ(m_pPanel->GetZoom(), 1.f);
}

TEST_F(UiGraphPanelTest, CopyAndPasteAddTheNodesAndTheirLinks16Further)
{
	oI2dGraphNode& c = Add("C", 96, 304);
	m_pGraph->AddConnector(OutPlug(*m_pA), InPlug(*m_pB, 0));
	// C's link into B crosses the edge of the coming selection, since C isn't copied. It is there
	// to show that such a link is left out of the paste.
	m_pGraph->AddConnector(OutPlug(c), InPlug(*m_pB, 1));
	Attach(true);
	Click(oCInt2(200, 180));
	// With Shift held the second click adds B to the selection instead of replacing A.
	Hold(oSInputKey::Shift);
	Click(oCInt2(500, 180));
	Release(oSInputKey::Shift);
	ASSERT_EQ(m_pPanel->GetSelectedNodes().GetLength(), 2u);
	m_pPanel->CopySelected();
	ASSERT_FALSE(m_oClipboard.m_sText.empty());
	EXPECT_EQ(m_pGraph->GetNodes().GetLength(), 3u) << "copying changes nothing";

	m_oListener.m_asLog.clear();
	m_pPanel->PasteFromClipboard();
	oCTVector<oI2dGraphNode*> const& nodes = m_pGraph->GetNodes();
	ASSERT_EQ(nodes.GetLength(), 5u);
	EXPECT_EQ(nodes[3]->GetName(), oCTStr<char>("A"));
	// Pasted nodes go to the end of the list, 16 further right and down than their originals: (96,
	// 96) becomes (112, 112) and (400, 96) becomes (416, 112). One grid cell keeps them on the
	// grid.
	EXPECT_EQ(nodes[3]->GetPosition(), oCVec2(112.f, 112.f));
	EXPECT_EQ(nodes[4]->GetPosition(), oCVec2(416.f, 112.f));
	EXPECT_NE(dynamic_cast<oCShaderGraphNodeAddFloat*>(nodes[4]), nullptr);
	ASSERT_EQ(m_pPanel->GetSelectedNodes().GetLength(), 1u);
	EXPECT_EQ(m_pPanel->GetSelectedNodes()[0], nodes[4]) << "the last pasted node";
	// Only the link between the copied nodes came along.
	ASSERT_EQ(m_pGraph->GetConnectors().GetLength(), 3u);
	// The pasted link joins the two new nodes, not the originals: its ends are compared with the
	// plugs of nodes 3 and 4.
	EXPECT_EQ(m_pGraph->GetConnectors()[2].m_pSource, nodes[3]->GetPlugsOut()[0]);
	EXPECT_EQ(m_pGraph->GetConnectors()[2].m_pTarget, nodes[4]->GetPlugsIn()[0]);
	EXPECT_EQ(m_oListener.m_asLog.back(), "Modified");
}

// Two messages tell the failures apart: text that can't be read as a list of objects, and a list
// that does read but whose object isn't a graph. In both cases the graph must keep its two nodes.
TEST_F(UiGraphPanelTest, PasteRefusesAnythingButACopiedGraph)
{
	Attach(true);
	oCNoteGraphNode note;
	oCTString<char> foreign;
	ASSERT_TRUE(oISerializable::CopyToString(note, foreign));
	struct
	{
		std::string m_sText;
		char const* m_sMessage;
		char const* m_sWhy;
	} const c_aCases[] = {
		{"", "Cannot paste from clipboard.", "an empty clipboard"},
		{"hello", "Cannot paste from clipboard.", "text that is no object list"},
		{std::string(foreign.GetPtr(), foreign.GetLength()), "Wrong type of object pasted.", "a node, not a graph"},
		{"//KORVANIS oCTextSaver\n//V1.15\n*Classes=1\n*Class0=oCNoSuchClass[77777777](1.0)\n*Objects=1\n*SingleObject0=C0\n"
		 "Object Vector=C0\n{\nu|Vector.Length=1\nVector[0]=&0\n}\n",
			"Wrong type of object pasted.", "a class nobody registered"},
	};
	bool const saved = oPlatform::IsCommandLineMode();
	// Command line mode sends the message to stderr, where the test can capture it. The loop uses
	// EXPECT and not ASSERT because an ASSERT would return from the test before the old mode is
	// put back.
	oPlatform::SetCommandLineMode(true);
	for (auto const& row : c_aCases)
	{
		m_oClipboard.m_sText = row.m_sText;
		testing::internal::CaptureStderr();
		m_pPanel->PasteFromClipboard();
		std::string const out = testing::internal::GetCapturedStderr();
		EXPECT_NE(out.find(std::string("Message: ") + row.m_sMessage), std::string::npos) << row.m_sWhy << ": " << out;
		EXPECT_EQ(m_pGraph->GetNodes().GetLength(), 2u) << row.m_sWhy;
	}
	oPlatform::SetCommandLineMode(saved);
}

TEST_F(UiGraphPanelTest, PageUpAndDownReorderTheSelectedPlug)
{
	Attach(true);
	oI2dGraphPlug* const second = &InPlug(*m_pB, 1);
	Click(In(*m_pB, 1));
	ASSERT_EQ(m_pPanel->GetSelectedPlug(), second);
	Hold(oSInputKey::PageUp);
	// The key takes effect when the panel handles this mouse update, so it has to be held until
	// then.
	At(In(*m_pB, 1), oGraphButtons('-'));
	Release(oSInputKey::PageUp);
	// Compared by pointer: the plug object itself moved from index 1 to 0 and wasn't replaced by a
	// copy.
	EXPECT_EQ(m_pB->GetPlugsIn()[0], second);
	EXPECT_EQ(m_oListener.m_asLog.back(), "Modified");
}

TEST_F(UiGraphPanelTest, ADoubleClickOnANodeIsToldAndTheViewIsKeptWithTheDocument)
{
	Attach(true);
	At(oCInt2(200, 180), oGraphButtons('-'));
	At(oCInt2(200, 180), oGraphButtons('d'));
	EXPECT_TRUE(m_oListener.Has("DoubleClicked"));

	m_pPanel->SetPan(oCVec2(12.f, -40.f));
	m_pPanel->SetZoom(2.5f);
	oCMemoryTextStream memory;
	// One SerializeEditorStatus does both directions, depending on whether it is given a saver or
	// a loader. The saver is closed before the same stream is opened for reading.
	oCTextSaver saver;
	ASSERT_TRUE(saver.Open(memory));
	ASSERT_TRUE(m_pPanel->SerializeEditorStatus(saver));
	saver.Close();
	// Put back to the starting view, so the values checked below can only have come from the
	// stream.
	m_pPanel->SetPan(oCVec2(0.f, 0.f));
	m_pPanel->SetZoom(1.f);
	oCTextLoader loader;
	ASSERT_TRUE(loader.Open(memory));
	ASSERT_TRUE(m_pPanel->SerializeEditorStatus(loader));
	EXPECT_EQ(m_pPanel->GetPan(), oCVec2(12.f, -40.f));
	EXPECT_EQ(m_pPanel->GetZoom(), 2.5f);
}

TEST_F(UiGraphPanelTest, AGraphFileReadsBackTheSameNodesPlugsLinksAndPositions)
{
	// Gives the graph an input of its own. Seen from inside, a graph's input is a source, so it
	// can feed A's second input just as a node's output would.
	m_pGraph->_AddPlugIn(*oNew<oC2dGraphPlugFloat>(), oCTStrLiteral<char>("gain"));
	m_pGraph->AddConnector(OutPlug(*m_pA), InPlug(*m_pB, 0));
	m_pGraph->AddConnector(*m_pGraph->GetPlugsIn()[0], InPlug(*m_pA, 1));
	// A size other than the 160 x 100 a node starts with, so that the comparison below fails if
	// sizes aren't stored.
	m_pB->SetSize(oCVec2(192.f, 128.f));
	Attach(true);
	oCTestTempDir dir;
	std::string const path = dir.Path() + "Graph.sb.ot";
	ASSERT_TRUE(m_pPanel->SaveGraphToFile(path.c_str()));
	std::string const text = dir.Read("Graph.sb.ot");
	EXPECT_NE(text.find("\nShaderGraph=C"), std::string::npos) << "stored as the object ShaderGraph";

	// Loading goes through a second panel into a separate empty graph, so the original stays whole
	// to compare against.
	oC2dGraphPanel* other = oNew<oC2dGraphPanel>();
	m_pDesktop->AddChild(*other);
	oC2dGraph* loaded = oNew<oC2dGraph>();
	other->AttachCurrentGraph(*loaded);
	ASSERT_TRUE(other->LoadGraphFromFile(path.c_str()));
	ASSERT_EQ(loaded->GetNodes().GetLength(), 2u);
	for (unsigned i = 0; i < 2; ++i)
	{
		oI2dGraphNode const& was = *m_pGraph->GetNodes()[i];
		oI2dGraphNode const& now = *loaded->GetNodes()[i];
		EXPECT_EQ(now.GetName(), was.GetName());
		EXPECT_EQ(now.GetPosition(), was.GetPosition());
		EXPECT_EQ(now.GetSize(), was.GetSize());
		EXPECT_EQ(now.GetMetaClass(), was.GetMetaClass());
		ASSERT_EQ(now.GetPlugsIn().GetLength(), was.GetPlugsIn().GetLength());
		EXPECT_EQ(now.GetPlugsOut().GetLength(), was.GetPlugsOut().GetLength());
	}
	ASSERT_EQ(loaded->GetPlugsIn().GetLength(), 1u);
	ASSERT_EQ(loaded->GetConnectors().GetLength(), 2u);
	// Each end must point at a plug of the loaded graph's own nodes, with the connectors in the
	// order they were added; the second one starts at the graph's own input.
	EXPECT_EQ(loaded->GetConnectors()[0].m_pSource, loaded->GetNodes()[0]->GetPlugsOut()[0]);
	EXPECT_EQ(loaded->GetConnectors()[0].m_pTarget, loaded->GetNodes()[1]->GetPlugsIn()[0]);
	EXPECT_EQ(loaded->GetConnectors()[1].m_pSource, loaded->GetPlugsIn()[0]);
	EXPECT_EQ(loaded->GetConnectors()[1].m_pTarget, loaded->GetNodes()[0]->GetPlugsIn()[1]);
	// The fixture's TearDown knows only m_pGraph, so this graph is detached and destroyed here, in
	// that order.
	other->DetachCurrentGraph();
	oISerializable::DestroyObject(loaded);
}

TEST_F(UiGraphPanelTest, AFileThatDoesNotReadLeavesTheGraphAsItWas)
{
	Attach(true);
	oCTestTempDir dir;
	std::string const good = dir.Path() + "Good.sb.ot";
	ASSERT_TRUE(m_pPanel->SaveGraphToFile(good.c_str()));
	std::string const text = dir.Read("Good.sb.ot");
	ASSERT_FALSE(text.empty());
	// The same graph with its two nodes feeding each other.
	oC2dGraph* loop = oNew<oC2dGraph>();
	oI2dGraphNode& x = Add("X", 0, 0, loop);
	oI2dGraphNode& y = Add("Y", 300, 0, loop);
	loop->AddConnector(*x.GetPlugsOut()[0], *y.GetPlugsIn()[0]);
	loop->AddConnector(*y.GetPlugsOut()[0], *x.GetPlugsIn()[0]);
	oCNoteGraphNode note;
	ASSERT_TRUE(oISerializable::SaveContentToFile(*loop, oCTStr<char>((dir.Path() + "Loop.sb.ot").c_str()), false));
	ASSERT_TRUE(oISerializable::SaveContentToFile(note, oCTStr<char>((dir.Path() + "Note.ot").c_str()), false));
	oISerializable::DestroyObject(loop);
	// Half of a file known to be good: it opens and begins correctly, then breaks off.
	ASSERT_TRUE(dir.Write("Cut.sb.ot", text.substr(0, text.size() / 2)));
	ASSERT_TRUE(dir.Write("Empty.sb.ot", ""));
	struct
	{
		char const* m_sFile;
		char const* m_sWhy;
	} const c_aCases[] = {
		{"Missing.sb.ot", "no such file"},
		{"Cut.sb.ot", "cut half-way"},
		{"Empty.sb.ot", "empty"},
		{"Note.ot", "another class of object"},
		{"Loop.sb.ot", "nodes feeding each other"},
	};
	// Selects A, since attaching left the graph itself selected; the last check in the loop can
	// then tell a kept selection from one reset by a load.
	Click(oCInt2(200, 180));
	for (auto const& row : c_aCases)
	{
		testing::internal::CaptureStderr();
		EXPECT_FALSE(m_pPanel->LoadGraphFromFile((dir.Path() + row.m_sFile).c_str())) << row.m_sWhy;
		std::string const error = testing::internal::GetCapturedStderr();
		EXPECT_NE(error.find("unchanged"), std::string::npos) << row.m_sWhy << ": " << error;
		ASSERT_EQ(m_pGraph->GetNodes().GetLength(), 2u) << row.m_sWhy;
		// The same node object as before, not an equal one: a failed load must not rebuild the
		// graph or swap its nodes.
		EXPECT_EQ(m_pGraph->GetNodes()[0], m_pA) << row.m_sWhy;
		EXPECT_EQ(m_pA->GetPosition(), oCVec2(96.f, 96.f)) << row.m_sWhy;
		EXPECT_TRUE(m_pPanel->IsNodeSelected(*m_pA)) << row.m_sWhy << ": the selection stays too";
	}
}

// Nothing is attached here, so each entry point has to cope with a null current graph, and so does
// the detach in TearDown.
TEST_F(UiGraphPanelTest, WithoutAGraphFilesAndMouseDoNothing)
{
	oCTestTempDir dir;
	std::string const path = dir.Path() + "None.sb.ot";
	testing::internal::CaptureStderr();
	EXPECT_FALSE(m_pPanel->SaveGraphToFile(path.c_str()));
	EXPECT_FALSE(m_pPanel->LoadGraphFromFile(path.c_str()));
	std::string const error = testing::internal::GetCapturedStderr();
	EXPECT_NE(error.find("no graph"), std::string::npos) << error;
	Click(oCInt2(200, 180));
	m_pPanel->DeleteSelected();
	m_pPanel->PasteFromClipboard();
	std::vector<std::string> const log = Render();
	EXPECT_EQ(Matching(log, "Rect ").size(), 1u) << "the background only";
}

// --- drawing -------------------------------------------------------------------------------------

TEST_F(UiGraphPanelTest, AnEmptyGraphShowsItsFrameAt100By100)
{
	// Lives on the stack, so the panel must be detached from it before the test ends and the graph
	// goes out of scope.
	oC2dGraph empty;
	m_pPanel->AttachCurrentGraph(empty);
	EXPECT_EQ(empty.GetPosition(), oCVec2(100.f, 100.f));
	EXPECT_EQ(empty.GetSize(), oCVec2(250.f, 150.f));
	// Cleared so that the strings searched below come from this one Render.
	m_p2d->m_asColours.clear();
	Render();
	auto const& colours = m_p2d->m_asColours;
	EXPECT_NE(std::find(colours.begin(), colours.end(), "Rect 0,0 800,600 0.75,0.75,0.75,1"), colours.end()) << "the light grey panel";
	EXPECT_NE(std::find(colours.begin(), colours.end(), "LineRect 100,100 250,150 0,0,0,1"), colours.end()) << "the frame's outline";
	EXPECT_NE(std::find(colours.begin(), colours.end(), "LineRect 100,100 250,150 0,1,0,1"), colours.end()) << "selected: green";
	m_pPanel->DetachCurrentGraph();
}

TEST_F(UiGraphPanelTest, AnObsoletePlugIsDrawnDoubleSizedInRed)
{
	// The marker in the plug's name is what changes its look; the plug is otherwise the same float
	// input as its neighbour.
	InPlug(*m_pB, 1)._SetName(oCTStrLiteral<char>("B_OBSOLETE_"));
	Attach(false);
	m_p2d->m_asColours.clear();
	Render();
	auto const& colours = m_p2d->m_asColours;
	// B's second input at (399, 168): 24 x 24 about it.
	EXPECT_NE(std::find(colours.begin(), colours.end(), "Rect 387,156 24,24 1,0,0,1"), colours.end());
	// The usual size is 12 x 12 about the plug: B's first input at (399, 140) gives the corner
	// (393, 134).
	EXPECT_NE(std::find(colours.begin(), colours.end(), "Rect 393,134 12,12 0,0,0.5,1"), colours.end()) << "its neighbour as it is";
}

TEST_F(UiGraphPanelTest, ALinkEndsInAnArrowAtTheInputAndZoomScalesAboutTheOrigin)
{
	m_pGraph->AddConnector(OutPlug(*m_pA), InPlug(*m_pB, 0));
	Attach(false);
	for (float zoom : {1.f, 2.f})
	{
		SCOPED_TRACE(zoom);
		m_pPanel->SetZoom(zoom);
		m_p2d->m_asColours.clear();
		Render();
		// The input's border point: its position less half the plug.
		std::string const tip = "Line " + oCUiRecording2dModule::Pt(393.f * zoom, 140.f * zoom) + " ";
		unsigned head = 0, shadowHead = 0;
		for (std::string const& line : m_p2d->m_asColours)
		{
			// The colour is checked as well, so only strokes in the plug's own colour count as the
			// arrow's head.
			if (line.compare(0, tip.size(), tip) == 0 && line.find(" 0,0,0.5,1") != std::string::npos)
				++head;
			// The shadow lies one graph unit right and down, and that offset scales too: (394,
			// 141) at zoom 1, (788, 282) at zoom 2.
			std::string const shadowTip = "Line " + oCUiRecording2dModule::Pt(394.f * zoom, 141.f * zoom) + " ";
			if (line.compare(0, shadowTip.size(), shadowTip) == 0)
				++shadowHead;
		}
		EXPECT_EQ(head, 2u) << "the arrow's two head strokes start at the input, in the float plug's colour";
		EXPECT_EQ(shadowHead, 2u) << "and its shadow's";
		std::string const frame = "LineRect " + oCUiRecording2dModule::Pt(46.f * zoom, 46.f * zoom) + " " +
								  oCUiRecording2dModule::Pt(564.f * zoom, 200.f * zoom) + " 0,0,0,1";
		EXPECT_NE(std::find(m_p2d->m_asColours.begin(), m_p2d->m_asColours.end(), frame), m_p2d->m_asColours.end()) << frame;
		EXPECT_EQ(m_pPanel->GetPan(), oCVec2(0.f, 0.f));
		// With no pan, going from screen to graph is a plain division: (100, 60) becomes (50, 30)
		// at zoom 2.
		EXPECT_EQ(m_pPanel->GetScreenToLocalPos(oCVec2(100.f, 60.f)), oCVec2(100.f / zoom, 60.f / zoom));
	}
}
