/*
 * Exercises oCFile2dGraphNode from finding its file to generating shader text. The fixture writes
 * a small library under a test root; tests resolve an identifier to a path, load it with
 * SetNodeFileId and compare the resulting plugs, generated text and dependencies. Node files give
 * their plugs in header comments and a body with plug names in braces, while graph files give the
 * inputs and outputs of a saved graph. Where a test adds or rewrites a library file midway, the
 * order of writing, saving and loading is part of what it checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "Render/ShaderGraph/o2dGraphOutput.h"
#include "Render/ShaderGraph/oFile2dGraphNode.h"
#include "Render/ShaderGraph/oShaderGraphNodes.h"
#include "Resource/oResourceRef.h"
#include "ShaderGraphTestSupport.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

// File nodes: the library search, node files (header, body, limits),
// shader blocks as sub-graphs, the reconciliation of stored plugs with the
// current file, and the dependencies they report.

namespace
{
	class File2dGraphNode : public ShaderGraphRootTest
	{
	protected:
		void WriteFiles() override
		{
			// The content is one plain comment because the search test only asks for paths; what
			// counts is which folder and extension each name is given.
			for (char const* file : {"Root/ShaderBlocks/Blur.sb.ot", "CommonResources/ShaderBlocks/Blur.px.ot", "Root/ShaderBlocks/Glow.px.ot",
					 "CommonResources/ShaderBlocks/Glow.px.ot", "CommonResources/ShaderBlocks/Tint.sb.ot", "Root/ShaderBlocks/Own.px.ot",
					 "Root/ShaderNodes/Inv.shnode", "CommonResources/ShaderNodes/Inv.shnode", "Root/ShaderNodes/Local.shnode"})
				Write(file, "// a library file\n");
			Write("Root/ShaderNodes/Types.shnode",
				"// COMMENT first\n// COMMENT Every type word\n// in Float A\n// Out FLOAT2 uv\n// IN float\n// IN vec4 X\n// INOUT float Z\n"
				"// IN texture t\n// IN cubeMapTexture cube\n// IN float3 p\n// IN float4 c\n// IN bool b\n// IN int i\n// IN matrix4 m\n"
				"\n// OUT float late\n{uv} = float2({A}, {A});\n\n// a comment in the body\n\t{uv} += float2(1.0, 0.0);\n");
			Write("Root/ShaderNodes/Flip.shnode", "// COMMENT 1 - x\n// IN float4 inClr\n// OUT float4 outClr\n{outClr} = 1 - {inClr};\n");
			Write("Root/ShaderNodes/Long.shnode", "// IN float " + std::string(2000, 'x') + "\n" + std::string(3000, 'y') + "\n");
			Write("Root/ShaderNodes/Rec.shnode", "// IN float A\n// IN float B\n// OUT float R\n{R} = {A} + {B};\n");
		}

		std::string Resolved(char const* id) { return oTestStr(oCShaderGraph::GetResolvedFilePath(oCTStr<char>(id))); }
	};
} // namespace

TEST_F(File2dGraphNode, TheLibraryIsSearchedInItsOrder)
{
	std::string const common = Path("CommonResources/");
	struct
	{
		char const* m_szId;
		std::string m_sPath;
	} const cases[] = {
		{"Blur", m_sRoot + "ShaderBlocks/Blur.sb.ot"},       // a project block beats a common graph
		{"Glow", common + "ShaderBlocks/Glow.px.ot"},        // a common graph beats a project one
		{"Tint", common + "ShaderBlocks/Tint.sb.ot"},        // the common block, simplified
		{"Own", m_sRoot + "ShaderBlocks/Own.px.ot"},         // a project graph alone
		{"Inv", common + "ShaderNodes/Inv.shnode"},          // common node files first
		{"Local", m_sRoot + "ShaderNodes/Local.shnode"},     // then the project's
		{"Missing", m_sRoot + "ShaderNodes/Missing.shnode"}, // named even when absent
		{"", ""},
		// Identifiers come from graph files: nothing outside the library.
		{"../Root/ShaderBlocks/Blur", ""},
		{"ShaderBlocks/Blur", ""},
		{"a\\b", ""},
		{"C:Blur", ""},
		{"..", ""},
	};
	// Blur and Glow together fix the order of the graph files: the project's .sb.ot, then the
	// common .px.ot, then the project's .px.ot. Changing where the fixture writes one of them
	// changes what these rows prove.
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szId);
		EXPECT_EQ(Resolved(c.m_szId), c.m_sPath);
	}
	EXPECT_TRUE(oCShaderGraph::IsGraphFilePath(oCTStrLiteral<char>("x.sb.ot")));
	EXPECT_FALSE(oCShaderGraph::IsGraphFilePath(oCTStrLiteral<char>("x.ot")));
}

TEST_F(File2dGraphNode, NodeFileHeadersDeclareThePlugs)
{
	oCFile2dGraphNode node;
	ASSERT_TRUE(node.SetNodeFileId(oCTStrLiteral<char>("Types")));
	EXPECT_EQ(oTestStr(node.GetName()), "") << "the display name is not touched";
	EXPECT_EQ(oTestStr(node.m_sHeader), "Every type word") << "the last COMMENT line";
	// Case-blind directions and types; two-word, unknown-type and
	// unknown-direction lines skipped; the empty line ends the header.
	EXPECT_EQ(oTestPlugList(node.GetPlugsIn()), "A:float t:sampler2D cube:samplerCube p:float3 c:float4 b:bool i:int m:float4x4");
	EXPECT_EQ(oTestPlugList(node.GetPlugsOut()), "uv:float2");
	std::string defaults;
	// This header states no values, so the defaults come from the plug types: zeros for float3 but
	// ones for float4, the identity for the matrix, and an empty constructor call for the
	// textures.
	for (oI2dGraphPlug const* plug : node.GetPlugsIn())
		defaults += oTestStr(plug->GetDefaultValueAsString()) + ";";
	EXPECT_EQ(defaults, "0.000000;sampler2D();samplerCube();float3(0.000000, 0.000000, 0.000000);float4(1.000000, 1.000000, 1.000000, "
						"1.000000);false;0;float4x4(float4(1.000000, 0.000000, 0.000000, 0.000000), float4(0.000000, 1.000000, 0.000000, "
						"0.000000), float4(0.000000, 0.000000, 1.000000, 0.000000), float4(0.000000, 0.000000, 0.000000, 1.000000));");
	// Body lines get one leading tab and lose the braces around plug names. The second statement
	// already had a tab in the file, so it ends up with two, while the blank line, the late OUT
	// line and the comment leave no trace.
	oC2dGraphOutput out;
	node.GenerateInner(out);
	EXPECT_EQ(oTestStr(out.GetText()), "\tuv = float2(A, A);\n\t\tuv += float2(1.0, 0.0);\n");
	EXPECT_EQ(node.GetDrawColor(), oColors::White);

	oCFile2dGraphNode flip;
	ASSERT_TRUE(flip.SetNodeFileId(oCTStrLiteral<char>("Flip")));
	EXPECT_EQ(oTestPlugList(flip.GetPlugsIn()), "inClr:float4");
	EXPECT_EQ(oTestPlugList(flip.GetPlugsOut()), "outClr:float4");
	EXPECT_EQ(oTestStr(flip.m_sHeader), "1 - x");
	oC2dGraphOutput body;
	flip.GenerateInner(body);
	EXPECT_EQ(oTestStr(body.GetText()), "\toutClr = 1 - inClr;\n");
}

TEST_F(File2dGraphNode, LongLinesAreCutAndBadFilesGiveNoPlugs)
{
	oCFile2dGraphNode node;
	ASSERT_TRUE(node.SetNodeFileId(oCTStrLiteral<char>("Long")));
	ASSERT_EQ(node.GetPlugsIn().GetLength(), 1u);
	// The header line is cut at 1023 characters and "// IN float " uses 12 of them, so 1011 of the
	// 2000 x's survive as the name. The 989 characters behind the cut do not turn up as a further
	// plug or as body text.
	EXPECT_EQ(oTestStr(node.GetPlugsIn()[0]->GetName()), std::string(1023 - 12, 'x'));
	oC2dGraphOutput out;
	node.GenerateInner(out);
	// The limit counts the characters of the source line, before the tab is added. The other 1977
	// y's are dropped, not carried over to a second line.
	EXPECT_EQ(oTestStr(out.GetText()), "\t" + std::string(1023, 'y') + "\n");

	// The text announces two classes and ends there, so the file is found but cannot be loaded.
	Write("Root/ShaderBlocks/Broken.sb.ot", "//KORVANIS oCTextSaver\n//V1.15\n*Classes=2\n");
	struct
	{
		char const* m_szId;
		bool m_bLoads;
	} const cases[] = {{"Missing", false}, {"Broken", false}, {"../Flip", false}, {"Flip", true}};
	// One node goes through all the rows. The first failure must therefore remove the plug left
	// over from Long, and the last row shows that a node can load a good file after several
	// failures.
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szId);
		EXPECT_EQ(node.SetNodeFileId(oCTStr<char>(c.m_szId)), c.m_bLoads);
		EXPECT_EQ(node.GetPlugsIn().IsEmpty(), !c.m_bLoads);
		oC2dGraphOutput body;
		// All three generation steps run, since a node whose file did not load must add nothing in
		// any of them.
		node.PreGenerate(body);
		node.GenerateInner(body);
		node.PostGenerate(body);
		EXPECT_EQ(body.GetText().IsEmpty(), !c.m_bLoads);
	}
}

TEST_F(File2dGraphNode, SetNodeFileIdKeepsThePlugsOfTheSameFile)
{
	oCFile2dGraphNode node;
	ASSERT_TRUE(node.SetNodeFileId(oCTStrLiteral<char>("Flip")));
	// The address is kept because a name check would also pass after a rebuild. Setting the same
	// identifier again must leave the plug object itself in place.
	oI2dGraphPlug* const plug = node.GetPlugsIn()[0];
	EXPECT_TRUE(node.SetNodeFileId(oCTStrLiteral<char>("Flip")));
	EXPECT_EQ(node.GetPlugsIn()[0], plug);
	EXPECT_EQ(oTestStr(node.Ui_GetFileId()), "Flip");
}

TEST_F(File2dGraphNode, StoredPlugsAreReconciledWithTheCurrentFile)
{
	oCPixelShaderFxGraph graph;
	oI2dGraphPlug& x = oTestPlugIn<oC2dGraphPlugFloat>(graph, "x");
	auto& node = graph.AddNode(*oNew<oCFile2dGraphNode>(), "Rec");
	ASSERT_TRUE(node.SetNodeFileId(oCTStrLiteral<char>("Rec")));
	// B gets a default of its own and a connection, so that both can be recognised on the loaded
	// plug.
	static_cast<oC2dGraphPlugFloat*>(node.FindInPlugByName("B"))->m_tDefaultValue = 0.5f;
	graph.AddConnector(x, *node.FindInPlugByName("B"));
	// The graph has to be saved while the file still declares B. Only then do the stored plugs
	// differ from the file that the load below finds.
	std::string const saved = oTestSaveObject(graph, false);
	// The file now declares A and C.
	Write("Root/ShaderNodes/Rec.shnode", "// IN float A\n// IN float C\n// OUT float R\n{R} = {A} * {C};\n");
	oCPixelShaderFxGraph loaded;
	ASSERT_TRUE(oTestLoadObject(loaded, saved, false));
	ASSERT_EQ(loaded.GetNodes().GetLength(), 1u);
	oI2dGraphNode const& again = *loaded.GetNodes()[0];
	// A is in both lists and stays as it is. B has gone from the file but keeps its position under
	// a marked name, and C is new and comes last, unconnected.
	EXPECT_EQ(oTestPlugList(again.GetPlugsIn()), "A:float B_OBSOLETE_:float C:float");
	EXPECT_EQ(oTestStr(again.GetPlugsIn()[1]->GetDefaultValueAsString()), "0.500000") << "stored values stay";
	EXPECT_TRUE(loaded.IsPlugConnected(*again.GetPlugsIn()[1])) << "and so do connections";
	EXPECT_FALSE(loaded.IsPlugConnected(*again.GetPlugsIn()[2]));
	// A second save and load, this time with the flag set to true, must neither add the suffix
	// again nor append another C.
	oCPixelShaderFxGraph twice;
	ASSERT_TRUE(oTestLoadObject(twice, oTestSaveObject(loaded, true), true));
	EXPECT_EQ(oTestPlugList(twice.GetNodes()[0]->GetPlugsIn()), "A:float B_OBSOLETE_:float C:float");
}

TEST_F(File2dGraphNode, ABlockWritesItsSubGraphFirstAndListsItsFilesOnce)
{
	// The block: inClr through a Flip node file into outClr.
	{
		// The scope destroys the block before the outer graph is built, so the file node below can
		// only get its plugs and nodes from the saved file.
		oCPixelShaderFxGraph block;
		block.SetName("Blk");
		oI2dGraphPlug& in = oTestPlugIn<oC2dGraphPlugColor>(block, "inClr");
		oI2dGraphPlug& out = oTestPlugOut<oC2dGraphPlugColor>(block, "outClr");
		auto& flip = block.AddNode(*oNew<oCFile2dGraphNode>(), "Inner");
		ASSERT_TRUE(flip.SetNodeFileId(oCTStrLiteral<char>("Flip")));
		block.AddConnector(in, *flip.FindInPlugByName("inClr"));
		block.AddConnector(*flip.FindOutPlugByName("outClr"), out);
		ASSERT_TRUE(oTestSaveGraphFile(block, Path("Root/ShaderBlocks/Blk.sb.ot")));
	}
	oC2dGraph graph;
	graph.SetName("G");
	oI2dGraphPlug& colour = oTestPlugIn<oC2dGraphPlugColor>(graph, "c");
	oI2dGraphPlug& result = oTestPlugOut<oC2dGraphPlugColor>(graph, "r");
	auto& first = graph.AddNode(*oNew<oCFile2dGraphNode>(), "Flip");
	ASSERT_TRUE(first.SetNodeFileId(oCTStrLiteral<char>("Flip")));
	auto& block = graph.AddNode(*oNew<oCFile2dGraphNode>(), "Blk");
	ASSERT_TRUE(block.SetNodeFileId(oCTStrLiteral<char>("Blk")));
	EXPECT_TRUE(block.IsGraphFile());
	// A graph file is drawn in a light blue, which tells it apart from the white of a plain node
	// file.
	EXPECT_EQ(block.GetDrawColor(), oCColor(0.9f, 0.9f, 1.f, 1.f));
	EXPECT_EQ(oTestPlugList(block.GetPlugsIn()), "inClr:float4");
	EXPECT_EQ(oTestPlugList(block.GetPlugsOut()), "outClr:float4");
	graph.AddConnector(colour, *first.FindInPlugByName("inClr"));
	graph.AddConnector(*first.FindOutPlugByName("outClr"), *block.FindInPlugByName("inClr"));
	graph.AddConnector(*block.FindOutPlugByName("outClr"), result);

	oC2dGraphOutput out;
	// The numbers follow the order of writing and run through the sub-graph as well: Inner is 1,
	// then Flip 2, Blk 3 and the graph itself 4. Inner and Flip come from the same file and have
	// the same body, and only the shared numbering and their node names keep the two functions
	// apart.
	graph.Generate(out);
	ASSERT_FALSE(out.HasFailed()) << oTestStr(out.GetError());
	std::string const text = oTestStr(out.GetText());
	// The sub-graph's node first (no blank line after it), then the graph's.
	std::string const expected =
		"void Node1Inner(in float4 inClr, out float4 outClr)\n{\n\toutClr = 1 - inClr;\n}\n"
		"void Node2Flip(in float4 inClr, out float4 outClr)\n{\n\toutClr = 1 - inClr;\n}\n\n"
		"void Node3Blk(in float4 inClr, out float4 outClr)\n{\nfloat4 Node1Inner_outClr;\nNode1Inner(inClr, Node1Inner_outClr);\n\n"
		"outClr = Node1Inner_outClr;\n}\n\n"
		"void Node4G(in float4 c, out float4 r)\n{\nfloat4 Node2Flip_outClr;\nNode2Flip(c, Node2Flip_outClr);\n\n"
		"float4 Node3Blk_outClr;\nNode3Blk(Node2Flip_outClr, Node3Blk_outClr);\n\nr = Node3Blk_outClr;\n}\n";
	EXPECT_EQ(text, expected);

	// Flip.shnode is reached twice, through the first node and again inside the block, so this
	// checks that the list is free of duplicates across the nesting. Entries carry the file name
	// without its library folder.
	oCTVector<oCResourceRef> dependencies;
	graph.BuildResourceDependencies(dependencies);
	std::string listed;
	for (oCResourceRef const& ref : dependencies)
		listed += oTestStr(ref.GetPath()) + ";";
	EXPECT_EQ(listed, "Flip.shnode;Blk.sb.ot;") << "each file once";
}

TEST_F(File2dGraphNode, ABlockHoldingItselfStops)
{
	{
		oCPixelShaderFxGraph block;
		oTestPlugOut<oC2dGraphPlugColor>(block, "outClr");
		auto& self = block.AddNode(*oNew<oCFile2dGraphNode>(), "Self");
		// The result is ignored because there is no file to load at this point. The identifier
		// must still be saved with the node, since that is what makes the finished block refer to
		// itself.
		self.SetNodeFileId(oCTStrLiteral<char>("Self")); // not written yet
		ASSERT_TRUE(oTestSaveGraphFile(block, Path("Root/ShaderBlocks/Self.sb.ot")));
	}
	oC2dGraph graph;
	auto& node = graph.AddNode(*oNew<oCFile2dGraphNode>(), "Self");
	// Loading succeeds although the block names itself; the recursion is reported by Generate,
	// which then leaves no partial text behind.
	EXPECT_TRUE(node.SetNodeFileId(oCTStrLiteral<char>("Self")));
	oC2dGraphOutput out;
	graph.Generate(out);
	EXPECT_TRUE(out.HasFailed());
	EXPECT_TRUE(out.GetText().IsEmpty());
	// The dependency walk meets the same recursion, and it has to end with Self listed once.
	oCTVector<oCResourceRef> dependencies;
	graph.BuildResourceDependencies(dependencies);
	EXPECT_EQ(dependencies.GetLength(), 1u);
}
