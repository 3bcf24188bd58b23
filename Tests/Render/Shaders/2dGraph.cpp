/*
 * Builds small node graphs in memory and checks the structure, geometry, editing and storage of
 * the model, without looking at generated code. Helpers add heap-made plugs and nodes, which then
 * belong to the node or graph they were given to. GraphDescribe turns a graph into lines of text,
 * so that a loaded or cloned graph can be compared with its source by content, since the addresses
 * differ. Several storage tests share one fixture graph, and the one for broken files edits its
 * saved text, so it depends on how that graph is put together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Files/oStream.h"
#include "Reflection/oMetaClass.h"
#include "Render/Shaders/o2dGraph.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"
#include "Support/TestReflection.h"

// The node-graph model: plugs, nodes, connectors and graphs; their layout,
// editing, stored forms and the refusal to copy what they own.

namespace
{
	// A node that counts plug-order notices.
	class CGraphTestNode : public oI2dGraphNode
	{
		oREFLECTED_VIRTUAL_CLASS(CGraphTestNode, oI2dGraphNode, 0x7E572D01)
	public:
		void GenerateInner(oC2dGraphOutput&) const override {}
		void OnPlugOrderModified() override { ++m_iOrderNotices; }
		int m_iOrderNotices = 0;
	};
} // namespace

void CGraphTestNode::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(CGraphTestNode)

namespace
{
	// The node owns the new plug from here on; the returned reference is good until the node is
	// destroyed, or the plug is removed and destroyed.
	template <class P>
	P& GraphIn(oI2dGraphNode& node, char const* name)
	{
		return node._AddPlugIn(*oNew<P>(), name);
	}
	template <class P>
	P& GraphOut(oI2dGraphNode& node, char const* name)
	{
		return node._AddPlugOut(*oNew<P>(), name);
	}

	CGraphTestNode& GraphNode(oC2dGraph& graph, char const* name, oCVec2 position)
	{
		CGraphTestNode& node = graph.AddNode(*oNew<CGraphTestNode>(), name);
		node.SetPosition(position);
		return node;
	}

	void ExpectVec(oCVec2 const& v, float x, float y)
	{
		EXPECT_FLOAT_EQ(v.m_fX, x);
		EXPECT_FLOAT_EQ(v.m_fY, y);
	}

	// A graph with an input of its own feeding node A, A feeding B, and B
	// feeding the graph's output: every kind of connector end.
	struct oSGraphFixture
	{
		// Owns everything the pointers below refer to; they end with the graph.
		oC2dGraph m_oGraph;
		oC2dGraphPlugFloat* m_pGraphIn;
		oC2dGraphPlugColor* m_pGraphOut;
		CGraphTestNode* m_pA;
		CGraphTestNode* m_pB;

		oSGraphFixture()
		{
			m_oGraph.SetName("Shader");
			m_pGraphIn = &GraphIn<oC2dGraphPlugFloat>(m_oGraph, "u_Gain");
			// This value and the comment differ from a fresh plug's, so losing either in storage
			// shows in GraphDescribe.
			m_pGraphIn->m_tDefaultValue = 0.5f;
			m_pGraphIn->UiSetComment("user gain");
			m_pGraphOut = &GraphOut<oC2dGraphPlugColor>(m_oGraph, "Result");
			m_pA = &GraphNode(m_oGraph, "A", oCVec2(10.f, 20.f));
			m_pB = &GraphNode(m_oGraph, "B", oCVec2(300.f, 40.f));
			oC2dGraphPlugFloat& aIn = GraphIn<oC2dGraphPlugFloat>(*m_pA, "Gain");
			oC2dGraphPlugFloat3& aOut = GraphOut<oC2dGraphPlugFloat3>(*m_pA, "Rgb");
			aOut.m_tDefaultValue = oCVec3(1.f, 2.f, 3.f);
			oC2dGraphPlugFloat3& bIn = GraphIn<oC2dGraphPlugFloat3>(*m_pB, "Rgb");
			GraphIn<oCShaderGraphPlugTexture>(*m_pB, "Tex");
			oC2dGraphPlugColor& bOut = GraphOut<oC2dGraphPlugColor>(*m_pB, "Color");
			// A node without plugs or connectors, so the stored graph also covers empty plug
			// lists.
			m_oGraph.AddNode(*oNew<oCNoteGraphNode>(), "Note");
			// The order matters: connectors are described in the order added, and
			// RoundTripThroughBothFormats takes the first one's source to be the graph's own
			// input.
			m_oGraph.AddConnector(*m_pGraphIn, aIn);
			m_oGraph.AddConnector(aOut, bIn);
			m_oGraph.AddConnector(bOut, *m_pGraphOut);
		}
	};

	// The graph as a list of readable lines: nodes with their plugs, then
	// connectors by node and plug names.
	std::vector<std::string> GraphDescribe(oC2dGraph const& graph)
	{
		std::vector<std::string> lines;
		// One line per plug, inputs before outputs. The fixture's graph input gives "  u_Gain
		// float 0.500000 owner ok 'user gain'"; the owner part shows whether a load has tied the
		// plug back to its node.
		auto plugs = [&lines](oI2dGraphNode const& node) {
			for (auto const* list : {&node.GetPlugsIn(), &node.GetPlugsOut()})
				for (oI2dGraphPlug const* plug : *list)
					lines.push_back("  " + oTestStr(plug->GetName()) + " " + oTestStr(plug->GetTypeName()) + " " +
									oTestStr(plug->GetDefaultValueAsString()) + " owner " +
									(plug->GetOwner() == &node ? "ok" : "wrong") + " '" + oTestStr(plug->GetComment()) + "'");
		};
		// The count is of nodes ever added, not of those present; the fixture gives "Shader count
		// 3" for A, B and Note.
		lines.push_back(oTestStr(graph.GetName()) + " count " + std::to_string(graph.GetAddedNodeCount()));
		plugs(graph);
		for (oI2dGraphNode const* node : graph.GetNodes())
		{
			// Positions are cut to whole numbers, e.g. "CGraphTestNode A at 10,20". Sizes are left
			// out, so a difference in size does not show here.
			lines.push_back(std::string(node->GetMetaClass()->GetName().GetPtr()) + " " + oTestStr(node->GetName()) + " at " +
							std::to_string(int(node->GetPosition().m_fX)) + "," + std::to_string(int(node->GetPosition().m_fY)));
			plugs(*node);
		}
		// Both ends are named through their owners, so a connected plug must sit on a node. The
		// fixture's first connector reads "Shader.u_Gain -> A.Gain".
		for (oC2dGraphConnector const& c : graph.GetConnectors())
			lines.push_back(oTestStr(c.m_pSource->GetOwner()->GetName()) + "." + oTestStr(c.m_pSource->GetName()) + " -> " +
							oTestStr(c.m_pTarget->GetOwner()->GetName()) + "." + oTestStr(c.m_pTarget->GetName()));
		return lines;
	}
} // namespace

TEST(Render2dGraph, ClassesRegister)
{
	// Name, id, parent, version and whether the class is abstract. The plug base, the node base
	// and the graph stand at 1.1; OlderVersionsLoad reads their 1.0 forms.
	oSTestClassRegistration const rows[] = {
		{"oI2dGraphPlug", 6045, "oISerializable", 1, 1, true},
		{"oC2dGraphPlugBool", 5791, "oI2dGraphPlug", 1, 0, false},
		{"oC2dGraphPlugInt", 5793, "oI2dGraphPlug", 1, 0, false},
		{"oC2dGraphPlugFloat", 5795, "oI2dGraphPlug", 1, 0, false},
		{"oC2dGraphPlugFloat2", 5796, "oI2dGraphPlug", 1, 0, false},
		{"oC2dGraphPlugFloat3", 5797, "oI2dGraphPlug", 1, 0, false},
		{"oC2dGraphPlugColor", 5792, "oI2dGraphPlug", 1, 0, false},
		{"oC2dGraphPlugMatrix4", 210687928, "oI2dGraphPlug", 1, 0, false},
		{"oCShaderGraphPlugTexture", 5794, "oI2dGraphPlug", 1, 0, false},
		{"oCShaderGraphPlugCubeMapTexture", 213449939, "oI2dGraphPlug", 1, 0, false},
		{"oI2dGraphNode", 6046, "oISerializable", 1, 1, true},
		{"oI2dShaderGraphNode", 103222704, "oI2dGraphNode", 1, 0, true},
		{"oCNoteGraphNode", 153924389, "oI2dGraphNode", 1, 0, false},
		{"oC2dGraphConnector", 5799, "oISerializable", 1, 0, false},
		{"oC2dGraph", 5800, "oI2dShaderGraphNode", 1, 1, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oIMetaClass const* plug = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName("oC2dGraphPlugFloat", true);
	ASSERT_NE(plug, nullptr);
	EXPECT_EQ(oTestStr(plug->GetLabel()), "Float plug");
}

TEST(Render2dGraph, PlugTypesAndDefaultTexts)
{
	oC2dGraphPlugBool yes;
	yes.m_tDefaultValue = true;
	oC2dGraphPlugInt negative;
	negative.m_tDefaultValue = -3;
	oC2dGraphPlugFloat half;
	half.m_tDefaultValue = 0.5f;
	oC2dGraphPlugFloat2 pair;
	pair.m_tDefaultValue = oCVec2(0.25f, -1.f);
	oC2dGraphPlugColor red;
	red.m_tDefaultValue = oColors::Red;
	struct oSCase
	{
		char const* m_szWhy;
		// Held by reference, so the plugs have to be declared before the table and outlive it.
		oI2dGraphPlug const& m_oPlug;
		char const* m_szType;
		char const* m_szText;
	};
	oC2dGraphPlugBool const off;
	oC2dGraphPlugColor const white;
	oC2dGraphPlugMatrix4 const identity;
	oCShaderGraphPlugCubeMapTexture const cube;
	oSCase const cases[] = {
		{"a bool defaults to false", off, "bool", "false"},
		{"bools spell true", yes, "bool", "true"},
		{"ints are signed decimals", negative, "int", "-3"},
		{"floats print six decimals", half, "float", "0.500000"},
		{"float2 lists x then y", pair, "float2", "float2(0.250000, -1.000000)"},
		{"opaque red in r, g, b, a order", red, "float4", "float4(1.000000, 0.000000, 0.000000, 1.000000)"},
		{"a colour defaults to white", white, "float4", "float4(1.000000, 1.000000, 1.000000, 1.000000)"},
		{"a matrix defaults to identity, one float4 per stored row", identity, "float4x4",
			"float4x4(float4(1.000000, 0.000000, 0.000000, 0.000000), float4(0.000000, 1.000000, 0.000000, 0.000000), "
			"float4(0.000000, 0.000000, 1.000000, 0.000000), float4(0.000000, 0.000000, 0.000000, 1.000000))"},
		{"texture plugs hold no value", cube, "samplerCube", "samplerCube()"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		EXPECT_EQ(oTestStr(c.m_oPlug.GetTypeName()), c.m_szType);
		EXPECT_EQ(oTestStr(c.m_oPlug.GetDefaultValueAsString()), c.m_szText);
	}
	oCTString<char> shortName;
	half.UiSetName("Gain");
	half.UiSetComment("x2");
	half.BuildShortName(shortName);
	EXPECT_EQ(oTestStr(shortName), "Gain x2");
	EXPECT_EQ(oTestStr(half.UiGetTypeName()), "float");
}

TEST(Render2dGraph, NameTakesOnlyIdentifierCharacters)
{
	struct oSCase
	{
		char const* m_szName;
		bool m_bTaken;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{"Base Color", false, "a blank is not an identifier character"},
		{"u_Tint2", true, "the user prefix, letters and digits"},
		{"", true, "the empty name is accepted"},
		{"a-b", false, "punctuation"},
		{"caf\xC3\xA9", false, "non-ASCII letters"},
		{"_9", true, "underscore and digits alone"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oC2dGraphPlugFloat plug;
		// Each case starts from a valid name, so a refused name can be told from an accepted one:
		// after "a-b" the plug is still "Old".
		plug.UiSetName("Old");
		plug.UiSetName(c.m_szName);
		EXPECT_EQ(oTestStr(plug.UiGetName()), c.m_bTaken ? c.m_szName : "Old");
	}
}

TEST(Render2dGraph, PlugAnchorsOnTheNodeEdges)
{
	oC2dGraph graph;
	// The node lies at (10, 20) with its untouched size of 160 by 100, so its side edges are at x
	// 10 and x 170.
	CGraphTestNode& node = GraphNode(graph, "N", oCVec2(10.f, 20.f));
	GraphIn<oC2dGraphPlugFloat>(node, "a");
	oC2dGraphPlugFloat& second = GraphIn<oC2dGraphPlugFloat>(node, "b");
	GraphIn<oC2dGraphPlugFloat>(node, "c");
	oC2dGraphPlugFloat& out = GraphOut<oC2dGraphPlugFloat>(node, "o");
	oC2dGraphPlugFloat& graphOut = GraphOut<oC2dGraphPlugFloat>(graph, "r");
	graph.SetPosition(oCVec2(0.f, 0.f));
	graph.SetSize(oCVec2(400.f, 116.f));

	// The second of three inputs sits one unit outside the left edge, 10 - 1 = 9, and 8 below the
	// middle of the height, 20 + 50 + 8 = 78.
	ExpectVec(second.GetPosition(), 9.f, 78.f);
	// An ordinary node's input faces left: half a plug (6) further out.
	ExpectVec(second.GetBestBorderPosition(oCVec2()), 3.f, 78.f);
	ExpectVec(second.GetBestTangent(oCVec2()), 200.f, 0.f);
	// The only output sits halfway down the right edge.
	ExpectVec(out.GetPosition(), 171.f, 78.f);
	// The right edge mirrors the left: 170 + 1 = 171 for the anchor, 6 more for the border point,
	// and a tangent of the opposite sign.
	ExpectVec(out.GetBestBorderPosition(oCVec2()), 177.f, 78.f);
	ExpectVec(out.GetBestTangent(oCVec2()), -200.f, 0.f);
	// A graph's output is a sink inside it: it turns the other way.
	ExpectVec(graphOut.GetPosition(), 401.f, 66.f);
	// On a frame 400 wide and 116 high the anchor is at (400 + 1, 58 + 8). The half plug goes
	// inwards, 401 - 6 = 395, and the tangent has the sign of an ordinary input's.
	ExpectVec(graphOut.GetBestBorderPosition(oCVec2()), 395.f, 66.f);
	ExpectVec(graphOut.GetBestTangent(oCVec2()), 200.f, 0.f);
	// A plug without a node has no edge to sit on.
	ExpectVec(oC2dGraphPlugFloat().GetPosition(), 0.f, 0.f);
}

TEST(Render2dGraph, AutoComputePosAndSizeFramesTheNodes)
{
	oC2dGraph graph;
	// With no nodes to frame, the graph still gets a fixed place and size.
	graph.AutoComputePosAndSize();
	ExpectVec(graph.GetPosition(), 100.f, 100.f);
	ExpectVec(graph.GetSize(), 250.f, 150.f);

	GraphNode(graph, "A", oCVec2(0.f, 0.f));
	// A margin of 50 on all sides: the node covers (0, 0) to (160, 100), so the frame starts at
	// (-50, -50) and measures 160 + 100 by 100 + 100.
	graph.AutoComputePosAndSize();
	ExpectVec(graph.GetPosition(), -50.f, -50.f);
	ExpectVec(graph.GetSize(), 260.f, 200.f);

	// A second node up and to the left widens the frame on both sides.
	GraphNode(graph, "B", oCVec2(-200.f, -30.f)).SetSize(oCVec2(10.f, 10.f));
	// The nodes now span (-200, -30) to (160, 100), that is 360 by 130; with the margins the frame
	// is 460 by 230.
	graph.AutoComputePosAndSize();
	ExpectVec(graph.GetPosition(), -250.f, -80.f);
	ExpectVec(graph.GetSize(), 460.f, 230.f);
}

TEST(Render2dGraph, PlugsMoveWithinTheirList)
{
	oC2dGraph graph;
	CGraphTestNode& node = GraphNode(graph, "N", oCVec2());
	oC2dGraphPlugFloat& a = GraphIn<oC2dGraphPlugFloat>(node, "a");
	oC2dGraphPlugFloat& b = GraphIn<oC2dGraphPlugFloat>(node, "b");
	oC2dGraphPlugFloat& out = GraphOut<oC2dGraphPlugFloat>(node, "o");
	oC2dGraphPlugFloat stranger;

	// Refused moves return false and send no notice, so the counter stays at 0 through all three;
	// the one real move raises it by exactly one.
	EXPECT_FALSE(node.MovePlugUp(a)) << "first already";
	EXPECT_FALSE(node.MovePlugDown(out)) << "the only output is last";
	EXPECT_FALSE(node.MovePlugUp(stranger)) << "in neither list";
	EXPECT_EQ(node.m_iOrderNotices, 0);
	EXPECT_TRUE(node.MovePlugUp(b));
	EXPECT_EQ(node.m_iOrderNotices, 1);
	// b has gone from index 1 to 0. Only the order of the list changes, so a is still found by
	// name at the same address.
	EXPECT_EQ(node.GetPlugsIn()[0], &b);
	EXPECT_EQ(node.FindInPlugByName("a"), &a);
	EXPECT_EQ(node.FindInPlugByName("A"), nullptr) << "names are case-sensitive";
	EXPECT_EQ(node.FindOutPlugByName("a"), nullptr) << "each list is searched alone";
	EXPECT_EQ(node.GetSingleOutPlug(), &out);

	// A removed plug is the caller's again.
	node._RemovePlug(out);
	EXPECT_EQ(node.GetSingleOutPlug(), nullptr);
	oI2dGraphNode::_DestroyGraphObject(&out);
}

TEST(Render2dGraph, RemoveNodeDropsExactlyItsConnectors)
{
	oC2dGraph graph;
	CGraphTestNode& left = GraphNode(graph, "L", oCVec2());
	CGraphTestNode& mid = GraphNode(graph, "M", oCVec2());
	CGraphTestNode& right = GraphNode(graph, "R", oCVec2());
	oC2dGraphPlugFloat& l1 = GraphOut<oC2dGraphPlugFloat>(left, "o1");
	oC2dGraphPlugFloat& l2 = GraphOut<oC2dGraphPlugFloat>(left, "o2");
	oC2dGraphPlugFloat& m1 = GraphIn<oC2dGraphPlugFloat>(mid, "i1");
	oC2dGraphPlugFloat& m2 = GraphIn<oC2dGraphPlugFloat>(mid, "i2");
	oC2dGraphPlugFloat& mo = GraphOut<oC2dGraphPlugFloat>(mid, "o");
	oC2dGraphPlugFloat& r1 = GraphIn<oC2dGraphPlugFloat>(right, "i1");
	oC2dGraphPlugFloat& r2 = GraphIn<oC2dGraphPlugFloat>(right, "i2");
	oC2dGraphPlugFloat& r3 = GraphIn<oC2dGraphPlugFloat>(right, "i3");
	// Six connectors, of which the second, fourth and fifth touch M. The fourth and fifth are
	// neighbours, so a removal loop that steps over the entry after an erased one would leave a
	// connector behind.
	graph.AddConnector(l1, r1);
	graph.AddConnector(l1, m1);
	graph.AddConnector(l2, r2);
	graph.AddConnector(mo, r3);
	graph.AddConnector(l2, m2);
	graph.AddConnector(l2, r1);
	EXPECT_EQ(graph.FindSourceOfPlug(r1), &l1) << "the earliest connector wins";
	EXPECT_TRUE(graph.IsPlugConnected(mo));

	graph.RemoveNode(mid);
	std::vector<std::string> const expected = {"L.o1 -> R.i1", "L.o2 -> R.i2", "L.o2 -> R.i1"};
	std::vector<std::string> const lines = GraphDescribe(graph);
	// GraphDescribe puts the connectors last, so the final three lines are the ones that remain,
	// still in the order they were added.
	EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), expected);
	EXPECT_EQ(graph.GetConnectors().GetLength(), 3u);
	EXPECT_EQ(graph.GetNodes().GetLength(), 2u);
	EXPECT_EQ(graph.GetAddedNodeCount(), 3u) << "the count never goes down";

	// A node of no graph loses the connectors that touch it and stays alive.
	CGraphTestNode outside;
	// outside is a local and owns x; the graph refers to the plug only through the connector,
	// which has to go before the node does.
	oC2dGraphPlugFloat& x = GraphOut<oC2dGraphPlugFloat>(outside, "x");
	graph.AddConnector(x, r3);
	graph.RemoveNode(outside);
	EXPECT_EQ(graph.GetConnectors().GetLength(), 3u);
	EXPECT_EQ(outside.GetSingleOutPlug(), &x);
}

TEST(Render2dGraph, RemoveConnectorTakesOnlyItsOwnAndHasCycleFollowsInputs)
{
	oC2dGraph graph;
	CGraphTestNode& a = GraphNode(graph, "A", oCVec2());
	CGraphTestNode& b = GraphNode(graph, "B", oCVec2());
	oC2dGraphPlugFloat& ao = GraphOut<oC2dGraphPlugFloat>(a, "o");
	oC2dGraphPlugFloat& ai = GraphIn<oC2dGraphPlugFloat>(a, "i");
	oC2dGraphPlugFloat& bo = GraphOut<oC2dGraphPlugFloat>(b, "o");
	oC2dGraphPlugFloat& bi = GraphIn<oC2dGraphPlugFloat>(b, "i");
	oC2dGraphPlugFloat& in = GraphIn<oC2dGraphPlugFloat>(graph, "g");
	// A's input is linked first to the graph's input and later to B's output. The cycle search
	// follows one source per input, the earliest, so the later link counts only once the first is
	// gone.
	graph.AddConnector(in, ai);
	graph.AddConnector(ao, bi);
	EXPECT_FALSE(graph.HasCycle()) << "the graph's own input feeding a node is no loop";
	graph.AddConnector(bo, ai);
	EXPECT_FALSE(graph.HasCycle()) << "A's input keeps its earliest source, the graph's";
	// Connectors are told apart by identity, not by their ends: RemoveConnector wants a reference
	// to an element of the graph's own list.
	oC2dGraphConnector const copy(&ao, &bi);
	EXPECT_FALSE(graph.RemoveConnector(copy)) << "equal ends, but not one of the graph's";
	ASSERT_TRUE(graph.RemoveConnector(graph.GetConnectors()[0]));
	ASSERT_EQ(graph.GetConnectors().GetLength(), 2u);
	EXPECT_EQ(graph.GetConnectors()[0].m_pSource, &ao) << "the others keep their order";
	EXPECT_EQ(graph.GetConnectors()[1].m_pSource, &bo);
	// The list is down to A.o -> B.i and B.o -> A.i, so walking back from either node returns to
	// it.
	EXPECT_TRUE(graph.HasCycle()) << "now A feeds B feeds A";
}

TEST(Render2dGraph, RoundTripThroughBothFormats)
{
	oSGraphFixture fixture;
	std::vector<std::string> const described = GraphDescribe(fixture.m_oGraph);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(fixture.m_oGraph, binary);
		oC2dGraph loaded;
		// Whatever the loaded graph held before is replaced, not leaked.
		GraphNode(loaded, "Old", oCVec2());
		ASSERT_TRUE(oTestLoadObject(loaded, saved, binary));
		EXPECT_EQ(GraphDescribe(loaded), described);
		// Equal bytes on a second save also cover what GraphDescribe does not print, such as node
		// sizes.
		EXPECT_EQ(oTestSaveObject(loaded, binary), saved);
		// Connectors name the loaded plugs, not the saved ones.
		ASSERT_EQ(loaded.GetConnectors().GetLength(), 3u);
		// Compared by address: equal names would not show that the source is the very plug in the
		// loaded graph's input list.
		EXPECT_EQ(loaded.GetConnectors()[0].m_pSource, loaded.GetPlugsIn()[0]);
	}
}

TEST(Render2dGraph, CopiesThroughTheMetaClassAreRefused)
{
	// A member-wise copy would share plugs and nodes that both copies destroy.
	oSGraphFixture fixture;
	for (oISerializable const* object : {static_cast<oISerializable const*>(&fixture.m_oGraph), static_cast<oISerializable const*>(fixture.m_pA)})
	{
		SCOPED_TRACE(object->GetMetaClass()->GetName().GetPtr());
		// Null is the refusal, and both the graph and a plain node must give it.
		EXPECT_EQ(object->GetMetaClass()->CopyCreateObject(object), nullptr);
	}
	// A deep clone goes through the stored form and owns plugs of its own.
	oISerializable* clone = nullptr;
	// The clone comes back through the base pointer and belongs to the test, which destroys it at
	// the end.
	ASSERT_TRUE(oISerializable::CloneObject(fixture.m_oGraph, clone));
	oC2dGraph* graph = static_cast<oC2dGraph*>(clone);
	EXPECT_EQ(GraphDescribe(*graph), GraphDescribe(fixture.m_oGraph));
	EXPECT_NE(graph->GetPlugsIn()[0], fixture.m_pGraphIn);
	oISerializable::DestroyObject(clone);
}

TEST(Render2dGraph, OlderVersionsLoad)
{
	// Typed by hand: everything at version 1.0, before the shader node class
	// sat between the graph and the node. Plug 1.0 has no comment, node 1.0
	// one more string after the display name, graph 1.0 no added-node count.
	char const* const c_szOld = R"(//KORVANIS oCTextSaver
//V1.15
//FLAGS=0
*Classes=6
*Class0=oC2dGraphPlugFloat[5795](1.0)<[6045]
*Class1=oC2dGraph[5800](1.0)<[6046]
*Class2=oI2dGraphPlug[6045](1.0)<[1941868]
*Class3=oI2dGraphNode[6046](1.0)<[1941868]
*Class4=oISerializable[1941868](1.0)
*Class5=oCNoteGraphNode[153924389](1.0)<[6046]
*Objects=2
*SingleObject0=C0
*SingleObject1=C5
SingleObject0=C0
{
u|Direction=0
s|Name=In
Owner=MAIN
f|DefaultValue=0.25
}
SingleObject1=C5
{
u|Vector.Length=0
u|Vector.Length=0
f|(null)=5
f|(null)=6
f|(null)=160
f|(null)=100
s|Name=Note
s|Dropped=legacy
}
Object=C1
{
u|Vector.Length=1
Vector[0]=&0
u|Vector.Length=0
f|(null)=0
f|(null)=0
f|(null)=160
f|(null)=100
s|Name=G
s|Dropped=old
u|Vector.Length=1
Vector[0]=&1
u|Vector.Length=0
}
)";
	// In the text, object 0 is the float plug and object 1 the note; the graph comes last and
	// refers to them as &0 and &1, and Owner=MAIN ties the plug to the graph. The strings under
	// Dropped have to be read past, or the fields after them would be out of step.
	oC2dGraph graph;
	ASSERT_TRUE(oTestLoadObject(graph, c_szOld, false));
	// The count is 0 although a node was loaded, since the old form stores none; the plug's
	// comment is empty for the same reason.
	std::vector<std::string> const expected = {
		"G count 0",
		"  In float 0.250000 owner ok ''",
		"oCNoteGraphNode Note at 5,6",
	};
	EXPECT_EQ(GraphDescribe(graph), expected);
	// Saved again, it is of the current versions and reads back the same.
	std::string const saved = oTestSaveObject(graph, false);
	// The class list of the new text has to include the shader node class, with its id, its
	// version 1.0 and its parent 6046.
	EXPECT_NE(saved.find("*Class5=oI2dShaderGraphNode[103222704](1.0)<[6046]"), std::string::npos) << saved;
	oC2dGraph again;
	ASSERT_TRUE(oTestLoadObject(again, saved, false));
	EXPECT_EQ(GraphDescribe(again), expected);
}

TEST(Render2dGraph, BrokenFilesAreRefused)
{
	oSGraphFixture fixture;
	std::string const saved = oTestSaveObject(fixture.m_oGraph, false);
	// Changes the first occurrence only, in a copy of the saved text. A fragment that is not found
	// fails the test, as the case would otherwise load an unbroken file.
	auto replaced = [&saved](char const* from, char const* to) {
		std::string text = saved;
		size_t const at = text.find(from);
		EXPECT_NE(at, std::string::npos) << from;
		if (at != std::string::npos)
			text.replace(at, std::strlen(from), to);
		return text;
	};
	struct oSCase
	{
		char const* m_szWhy;
		std::string m_sText;
	};
	// The numbers after & refer to objects of the saved file and follow from the plugs and nodes
	// of oSGraphFixture; changing the fixture can shift them and make these edits hit something
	// else. &42 lies well beyond its ten objects: two graph plugs, three nodes and five node
	// plugs.
	oSCase const cases[] = {
		{"a connector to no plug", replaced("Source=&5", "Source=NULL")},
		{"a connector to a node instead of a plug", replaced("Target=&6", "Target=&8")},
		{"a connector to an object the file does not hold", replaced("Target=&0", "Target=&42")},
		{"a plug of no direction", replaced("u|Direction=1", "u|Direction=7")},
		{"truncated inside a plug", saved.substr(0, saved.find("SingleObject3=C2") + 30)},
		{"truncated inside the connectors", saved.substr(0, saved.rfind("Target="))},
		{"truncated before the main object", saved.substr(0, saved.find("Object=C5"))},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oC2dGraph graph;
		EXPECT_FALSE(oTestLoadObject(graph, c.m_sText, false));
		// Nothing half read stays (and nothing leaks, under the sanitizer).
		EXPECT_TRUE(graph.GetNodes().IsEmpty());
		EXPECT_TRUE(graph.GetConnectors().IsEmpty());
		EXPECT_TRUE(graph.GetPlugsIn().IsEmpty());
	}
	// The binary form cut at several offsets.
	std::string const bytes = oTestSaveObject(fixture.m_oGraph, true);
	// Cuts after 8 bytes, at a third, at half and five bytes before the end, so even a nearly
	// whole file must be refused. size_t(8) gives the list a single element type.
	for (size_t cut : {size_t(8), bytes.size() / 3, bytes.size() / 2, bytes.size() - 5})
	{
		SCOPED_TRACE(cut);
		oC2dGraph graph;
		EXPECT_FALSE(oTestLoadObject(graph, bytes.substr(0, cut), true));
		EXPECT_TRUE(graph.GetNodes().IsEmpty());
	}
}
