/*
 * Builds graphs in memory and compares the text that Generate writes to an oC2dGraphOutput. Nodes
 * become numbered functions; the graph becomes the last one, which declares variables for node
 * results, calls the nodes its outputs depend on and assigns those outputs. The mode, set directly
 * or through a format string, decides how values are converted, and nested outputs share numbering
 * and settings with their root. The local Generate helper expects success, so the cycle test uses
 * an output of its own to look at the failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "Render/ShaderGraph/o2dGraphOutput.h"
#include "Render/ShaderGraph/oShaderGraphNodes.h"
#include "ShaderGraphTestSupport.h"
#include "Support/TestFiles.h"

// The generator: node functions, the graph's function with its calls in
// dependency order, conversions per mode, identifiers and the failures.

namespace
{
	// A node with the plugs a test gives it and the body "body;".
	class CGeneratorTestNode : public oI2dShaderGraphNode
	{
		oREFLECTED_VIRTUAL_CLASS(CGeneratorTestNode, oI2dShaderGraphNode, 0x7E572D11)
	public:
		void GenerateInner(oC2dGraphOutput& output) const override { output.Append("body;\n"); }
	};
} // namespace

void CGeneratorTestNode::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(CGeneratorTestNode)

namespace
{
	std::string Generate(oC2dGraph const& graph, int32_t mode, bool skip = false)
	{
		oC2dGraphOutput out;
		out.SetMode(mode);
		out.SetSkipUnconnected(skip);
		graph.Generate(out);
		// This has to be EXPECT, since the ASSERT macros of gtest return without a value and do
		// not compile in a function that returns a string. The text is therefore handed back even
		// after a failure.
		EXPECT_FALSE(out.HasFailed()) << oTestStr(out.GetError());
		return oTestStr(out.GetText());
	}

	// G(in float x, out float y) around Mul: A from x, B unconnected (2), R to y.
	struct oSMulGraph
	{
		oC2dGraph m_oGraph;
		oSMulGraph()
		{
			m_oGraph.SetName("G");
			oI2dGraphPlug& x = oTestPlugIn<oC2dGraphPlugFloat>(m_oGraph, "x");
			oI2dGraphPlug& y = oTestPlugOut<oC2dGraphPlugFloat>(m_oGraph, "y");
			auto& mul = m_oGraph.AddNode(*oNew<oCShaderGraphNodeMultiplyFloat>(), "Mul");
			// This value is the 2.000000 in the expected calls: an unconnected input is passed as
			// a literal of its default.
			static_cast<oC2dGraphPlugFloat*>(mul.FindInPlugByName("B"))->m_tDefaultValue = 2.f;
			m_oGraph.AddConnector(x, *mul.FindInPlugByName("A"));
			m_oGraph.AddConnector(*mul.FindOutPlugByName("R"), y);
		}
	};
} // namespace

TEST(ShaderGraphGenerator, TheMulExampleInEveryMode)
{
	// The node's function is the same in every mode. The modes differ in the literal passed for B
	// and in the final assignment: bare in mode 0, a cast in mode 1, a constructor call in mode 2.
	// The connected x is passed bare in all of them.
	std::string const node = "void Node1Mul(in float A, in float B, out float R)\n{\nR = A * B;\n}\n\n";
	std::string const head = "void Node2G(in float x, out float y)\n{\nfloat Node1Mul_R;\n";
	struct
	{
		int32_t m_iMode;
		char const* m_szCall;
		char const* m_szAssign;
	} const cases[] = {
		{0, "Node1Mul(x, 2.000000, Node1Mul_R);\n\n", "y = Node1Mul_R;\n"},
		{1, "Node1Mul(x, (float)(2.000000), Node1Mul_R);\n\n", "y = (float)(Node1Mul_R);\n"},
		{2, "Node1Mul(x, float(2.000000), Node1Mul_R);\n\n", "y = float(Node1Mul_R);\n"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_iMode);
		oSMulGraph g;
		EXPECT_EQ(Generate(g.m_oGraph, c.m_iMode), node + head + c.m_szCall + c.m_szAssign + "}\n");
	}
}

TEST(ShaderGraphGenerator, IdentifiersAreNumberedOncePerNodeAndTree)
{
	oC2dGraph graph;
	auto& a = graph.AddNode(*oNew<CGeneratorTestNode>(), "a");
	auto& b = graph.AddNode(*oNew<CGeneratorTestNode>(), "b");
	auto& tex = graph.AddNode(*oNew<CGeneratorTestNode>(), "Tex Pixel #2!");
	oC2dGraphOutput root;
	// The nested output is asked in turn with its root, so the numbers 1, 2, 3 show one counter at
	// work. With a counter of its own it would call b Node1b.
	oC2dGraphOutput nested(&root);
	EXPECT_EQ(oTestStr(root.GetUid(a)), "Node1a");
	EXPECT_EQ(oTestStr(nested.GetUid(b)), "Node2b") << "a nested output counts with its root";
	EXPECT_EQ(oTestStr(root.GetUid(tex)), "Node3TexPixel2") << "only letters and digits of the name";
	EXPECT_EQ(oTestStr(nested.GetUid(a)), "Node1a") << "made once, reused";
	// Asking for an identifier writes nothing.
	EXPECT_TRUE(nested.GetText().IsEmpty());
}

TEST(ShaderGraphGenerator, GraphOutputsStraightFromInputsOrUnconnected)
{
	struct
	{
		int32_t m_iMode;
		char const* m_szPassed;
	} const cases[] = {{0, "y = x;\n"}, {1, "y = (float)(x);\n"}, {2, "y = float(x);\n"}};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_iMode);
		oC2dGraph graph;
		graph.SetName("G");
		oI2dGraphPlug& x = oTestPlugIn<oC2dGraphPlugFloat>(graph, "x");
		oI2dGraphPlug& y = oTestPlugOut<oC2dGraphPlugFloat>(graph, "y");
		oTestPlugOut<oC2dGraphPlugFloat>(graph, "z");
		graph.AddConnector(x, y);
		// No call: the only body is the assignments; the unconnected output
		// gets its bare literal whatever the mode.
		EXPECT_EQ(Generate(graph, c.m_iMode), std::string("void Node1G(in float x, out float y, out float z)\n{\n") + c.m_szPassed +
												  "z = 0.000000;\n}\n");
	}
}

TEST(ShaderGraphGenerator, TexturesGoThroughTheTemplateMacros)
{
	oC2dGraph graph;
	graph.SetName("G");
	oI2dGraphPlug& out = oTestPlugOut<oC2dGraphPlugColor>(graph, "c");
	// Three unconnected nodes take the numbers 1 to 3, which makes the texture node 4 and the
	// pixel node 5 in the names searched for below. Nodes are numbered whether or not they are
	// reachable.
	for (char const* name : {"n1", "n2", "n3"})
		graph.AddNode(*oNew<CGeneratorTestNode>(), name);
	auto& tex = graph.AddNode(*oNew<CGeneratorTestNode>(), "Tex");
	oI2dGraphPlug& t = oTestPlugOut<oCShaderGraphPlugTexture>(tex, "T");
	auto& pixel = graph.AddNode(*oNew<oCShaderGraphNodeTexPixel>(), "Px");
	graph.AddConnector(t, *pixel.FindInPlugByName("inTexture"));
	graph.AddConnector(*pixel.FindOutPlugByName("outClr"), out);
	for (int32_t mode : {0, 1, 2})
	{
		SCOPED_TRACE(mode);
		std::string const text = Generate(graph, mode);
		// Only parts of the text are searched, so that one pair of strings serves all three modes.
		// The call is matched up to the comma, because inUVs is unconnected and the literal that
		// follows depends on the mode.
		EXPECT_NE(text.find("void Node5Px(O_PARAM_TEX_DECLARE(inTexture), in float2 inUVs, out float4 outClr)\n"), std::string::npos) << text;
		EXPECT_NE(text.find("Node5Px(O_PARAM_TEX(Node4Tex_T), "), std::string::npos) << text;
	}
}

TEST(ShaderGraphGenerator, SkipUnconnectedLeavesOnlyTheGraphsUntouchedInputsOut)
{
	oC2dGraph graph;
	graph.SetName("G");
	oI2dGraphPlug& used = oTestPlugIn<oC2dGraphPlugFloat>(graph, "used");
	oTestPlugIn<oC2dGraphPlugFloat>(graph, "unused");
	oI2dGraphPlug& y = oTestPlugOut<oC2dGraphPlugFloat>(graph, "y");
	auto& node = graph.AddNode(*oNew<CGeneratorTestNode>(), "N");
	oI2dGraphPlug& a = oTestPlugIn<oC2dGraphPlugFloat>(node, "a");
	oTestPlugIn<oC2dGraphPlugFloat>(node, "free");
	graph.AddConnector(used, a);
	graph.AddConnector(oTestPlugOut<oC2dGraphPlugFloat>(node, "r"), y);
	// The flag changes the graph's signature only: "unused" disappears from it, while the node
	// keeps its equally unconnected "free".
	std::string const text = Generate(graph, 0, true);
	EXPECT_NE(text.find("void Node1N(in float a, in float free, out float r)\n"), std::string::npos) << text;
	EXPECT_NE(text.find("void Node2G(in float used, out float y)\n"), std::string::npos) << text;
	// The same graph is generated again with a fresh output, so the numbering restarts and the
	// graph is Node2G once more.
	EXPECT_NE(Generate(graph, 0, false).find("void Node2G(in float used, in float unused, out float y)\n"), std::string::npos);
}

TEST(ShaderGraphGenerator, CallsFollowDependenciesAndSkipUnreachableNodes)
{
	struct
	{
		char const* m_szShape;
		bool m_bDiamond;
		char const* m_szOrder;
	} const cases[] = {
		// C feeds B feeds A feeds the output, added A, B, C.
		{"chain added in reverse", false, "CBA"},
		// D feeds B and C, which both feed A.
		{"diamond", true, "DCBA"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szShape);
		oC2dGraph graph;
		graph.SetName("G");
		oI2dGraphPlug& y = oTestPlugOut<oC2dGraphPlugFloat>(graph, "y");
		auto& a = graph.AddNode(*oNew<CGeneratorTestNode>(), "A");
		auto& b = graph.AddNode(*oNew<CGeneratorTestNode>(), "B");
		auto& cc = graph.AddNode(*oNew<CGeneratorTestNode>(), "C");
		auto& d = graph.AddNode(*oNew<CGeneratorTestNode>(), "D");
		auto& lost = graph.AddNode(*oNew<CGeneratorTestNode>(), "Lost");
		for (oI2dGraphNode* n : {static_cast<oI2dGraphNode*>(&a), static_cast<oI2dGraphNode*>(&b), static_cast<oI2dGraphNode*>(&cc),
				 static_cast<oI2dGraphNode*>(&d), static_cast<oI2dGraphNode*>(&lost)})
		{
			oTestPlugIn<oC2dGraphPlugFloat>(*n, "i");
			oTestPlugIn<oC2dGraphPlugFloat>(*n, "j");
			oTestPlugOut<oC2dGraphPlugFloat>(*n, "o");
		}
		// The lambda joins the output "o" of one node to a named input of another. An input takes
		// one source here, hence the two inputs "i" and "j" for the node where the diamond closes.
		auto feed = [&](oI2dGraphNode& from, oI2dGraphNode& to, char const* input) {
			graph.AddConnector(*from.FindOutPlugByName("o"), *to.FindInPlugByName(input));
		};
		graph.AddConnector(*a.FindOutPlugByName("o"), y);
		if (c.m_bDiamond)
		{
			feed(b, a, "i");
			feed(cc, a, "j");
			// D is needed by both B and C but must be called once, before either of them. B and C
			// do not depend on each other, and the expected text fixes C in front of B.
			feed(d, b, "i");
			feed(d, cc, "i");
		}
		else
		{
			// D has no connection in the chain, so it is left out of the calls just as Lost is.
			feed(b, a, "i");
			feed(cc, b, "i");
		}
		std::string const text = Generate(graph, 0);
		std::string order;
		// A line beginning with "Node" is a call, because function headers begin with "void" and
		// variables with "float". From the match, 5 characters skip the line break and "Node",
		// then the digits are skipped: "\nNode3C(" adds C.
		for (size_t at = text.find("\nNode"); at != std::string::npos; at = text.find("\nNode", at + 1))
			order += text[text.find_first_not_of("0123456789", at + 5)];
		EXPECT_EQ(order, c.m_szOrder) << text;
		EXPECT_NE(text.find("void Node5Lost("), std::string::npos) << "its function is written";
		EXPECT_EQ(text.find("Node5Lost_o"), std::string::npos) << "but it is never called";
	}
}

TEST(ShaderGraphGenerator, SetFormatChoosesTheMode)
{
	struct
	{
		char const* m_szFormat;
		int32_t m_iMode;
	} const cases[] = {
		{nullptr, 0},
		{".hlsl.px", 1},
		{".gl.px", 2},
		{"x.hlsl.px", 2},
		{".HLSL.PX", 2},
	};
	// The format has to match ".hlsl.px" as a whole and in lower case to give mode 1. A prefix or
	// capitals lead to mode 2, and without a format the mode stays 0.
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szFormat ? c.m_szFormat : "(none)");
		oC2dGraphOutput out;
		if (c.m_szFormat)
			out.SetFormat(c.m_szFormat);
		// Set before the nested output is made and different from the default used by the helper,
		// so the check below shows that the flag is passed down.
		out.SetSkipUnconnected(true);
		EXPECT_EQ(out.GetMode(), c.m_iMode);
		oC2dGraphOutput nested(&out);
		EXPECT_EQ(nested.GetMode(), c.m_iMode);
		EXPECT_TRUE(nested.GetSkipUnconnected());
		EXPECT_EQ(&nested.GetRoot(), &out);
	}
}

TEST(ShaderGraphGenerator, ACycleFailsWithAnEmptyText)
{
	oC2dGraph graph;
	graph.SetName("Loop");
	oI2dGraphPlug& y = oTestPlugOut<oC2dGraphPlugFloat>(graph, "y");
	auto& a = graph.AddNode(*oNew<oCShaderGraphNodeAddFloat>(), "A");
	auto& b = graph.AddNode(*oNew<oCShaderGraphNodeAddFloat>(), "B");
	// The output hangs on A, so generation has to enter the loop: A needs B through its input A,
	// and B needs A through its input B.
	graph.AddConnector(*a.FindOutPlugByName("R"), y);
	graph.AddConnector(*b.FindOutPlugByName("R"), *a.FindInPlugByName("A"));
	graph.AddConnector(*a.FindOutPlugByName("R"), *b.FindInPlugByName("B"));
	oC2dGraphOutput out;
	out.SetFormat(".gl.px");
	graph.Generate(out);
	EXPECT_TRUE(out.HasFailed());
	EXPECT_TRUE(out.GetText().IsEmpty());
	// Only the word "cycle" is required, in lower case; the rest of the message is free to change.
	EXPECT_NE(oTestStr(out.GetError()).find("cycle"), std::string::npos) << oTestStr(out.GetError());
}
