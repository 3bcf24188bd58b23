/*
 * Creates shader nodes by class name through reflection and compares what they declare and write
 * with expected text. Most tests build single nodes or small graphs in memory and generate into an
 * oC2dGraphOutput, which ends with text or with an error. The fixture tests need a scanned
 * resource root, because the inverse node gets its plugs from a file there. Nodes and plugs given
 * to a graph are destroyed with it; those made alone or taken back out are destroyed by the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "Reflection/oMetaClass.h"
#include "Render/ShaderGraph/o2dGraphOutput.h"
#include "Render/ShaderGraph/oShaderGraphNodes.h"
#include "ShaderGraphTestSupport.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

// The built-in code nodes: their registrations, plugs and statement
// templates, the two that depart from the pattern, the file-made inverse,
// the refusal of stored plugs that do not fit, and graphs of every node
// class through both object formats.

namespace
{
	// Finds the class by its registered name, creates an object through its metaclass and casts it
	// to the shader node base. An unknown name records a failure and gives null. The caller owns
	// the node and ends it with _DestroyGraphObject.
	oI2dShaderGraphNode* Make(char const* className)
	{
		oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName(className, true);
		EXPECT_NE(meta, nullptr) << className;
		return meta ? dynamic_cast<oI2dShaderGraphNode*>(oISerializable::CreateObjectOfClass(*meta)) : nullptr;
	}

	// The body alone, as the node's function holds it.
	std::string Body(oI2dGraphNode const& node)
	{
		oC2dGraphOutput out;
		node.GenerateInner(out);
		EXPECT_FALSE(out.HasFailed()) << oTestStr(out.GetError());
		return oTestStr(out.GetText());
	}

	std::string const c_sWhite = "float4(1.000000, 1.000000, 1.000000, 1.000000)";
	// Default text expected of a fresh plug, by type name. The table test looks it up with at(),
	// which throws on a type not listed, so a node with a new plug type needs an entry here.
	// c_sWhite must stay above the map, which copies it during initialisation.
	std::map<std::string, std::string> const c_mDefaults = {{"float", "0.000000"}, {"float2", "float2(0.000000, 0.000000)"},
		{"float3", "float3(0.000000, 0.000000, 0.000000)"}, {"float4", c_sWhite}, {"sampler2D", "sampler2D()"}};
} // namespace

TEST(ShaderGraphNodes, EveryCodeNodeHasItsPlugsAndTemplate)
{
	// Plugs are written as oTestPlugList prints them, "name:type" with blanks between, in list
	// order; reordering a node's plugs therefore fails its row as much as renaming one.
	struct
	{
		char const* m_szClass;
		unsigned m_uId;
		char const* m_szSuper;
		char const* m_szIn;
		char const* m_szOut;
		char const* m_szBody;
	} const rows[] = {
		{"oCShaderGraphNodeFloatConstant", 5830, "oCShaderGraphNodeFloatOp", "A:float", "R:float", "R = A;"},
		{"oCShaderGraphNodeFloatClamp", 5832, "oCShaderGraphNodeFloatOp", "A:float inMin:float inMax:float", "R:float",
			"R = clamp(A, inMin, inMax);\n"},
		{"oCShaderGraphNodeFloatZBuff", 5833, "oCShaderGraphNodeFloatOp", "A:float", "R:float",
			"R = (-2*5000*0.1 / (A * (5000-0.1) - (5000+0.1)));\n"},
		// The frequency multiplies the input; inMin is written twice.
		{"oCShaderGraphNodeSinFloat", 5863, "oCShaderGraphNodeFloatOp", "A:float inFreq:float inMin:float inMax:float", "R:float",
			"R = inMin + (inMax-inMin) * sin(A * inFreq);\n"},
		{"oCShaderGraphNodeIfFloatLower", 85163138, "oCShaderGraphNodeFloatOp",
			"A:float inTestVal:float inIfLower:float inIfUpper:float", "R:float", "R = (A < inTestVal) ? inIfLower : inIfUpper;\n"},
		{"oCShaderGraphNodeMultiplyFloat", 5864, "oCShaderGraphNodeFloatOp2", "A:float B:float", "R:float", "R = A * B;\n"},
		{"oCShaderGraphNodeAddFloat", 5870, "oCShaderGraphNodeFloatOp2", "A:float B:float", "R:float", "R = A + B;\n"},
		{"oCShaderGraphNodeSubFloat", 5872, "oCShaderGraphNodeFloatOp2", "A:float B:float", "R:float", "R = A - B;\n"},
		{"oCShaderGraphNodeMultiplyFloat2", 5865, "oCShaderGraphNodeFloat2Op2", "A:float2 B:float2", "R:float2", "R = A * B;\n"},
		{"oCShaderGraphNodeAddFloat2", 5869, "oCShaderGraphNodeFloat2Op2", "A:float2 B:float2", "R:float2", "R = A + B;\n"},
		{"oCShaderGraphNodeRotateFloat2", 5866, "oCShaderGraphNodeFloat2Op", "A:float2 angle:float center:float2", "R:float2",
			"R = float2(center.x + cos(angle) * (A.x-center.x) - sin(angle) * (A.y-center.y) , center.y + sin(angle) * (A.x-center.x) "
			"+ cos(angle) * (A.y-center.y));\n"},
		{"oCShaderGraphNodeZoomFloat2", 5868, "oCShaderGraphNodeFloat2Op", "A:float2 factor:float center:float2", "R:float2",
			"R = float2(center.x + (A.x-center.x) * factor, center.y + (A.y-center.y) * factor);\n"},
		// The power spread over the channels: GLSL has no pow of a vector by a scalar.
		{"oCShaderGraphNodeContrast", 5835, "oCShaderGraphNodeColorOp", "A:float4 inPower:float", "R:float4",
			"R = pow(A, float4(inPower, inPower, inPower, inPower));\n"},
		// Registered under the shader node, built on the colour operation.
		{"oCShaderGraphNodeBlackWhite", 5837, "oI2dShaderGraphNode", "A:float4 inBias:float", "R:float4",
			"R = length(A.xyz)>(inBias) ? float4(1,1,1,1) : float4(0,0,0,1);\n"},
		{"oCShaderGraphNodeAddColor", 5876, "oCShaderGraphNodeColorOp2", "A:float4 B:float4 amount:float", "R:float4",
			"R = A + B * amount;\n"},
		{"oCShaderGraphNodeMixColor", 5874, "oCShaderGraphNodeColorOp2", "A:float4 B:float4 amount:float", "R:float4",
			"R = lerp(A, B, amount);\n"},
		{"oCShaderGraphNodeMultiplyColor", 5873, "oCShaderGraphNodeColorOp2", "A:float4 B:float4", "R:float4", ""},
		{"oCShaderGraphNodeTexPixel", 5842, "oI2dShaderGraphNode", "inTexture:sampler2D inUVs:float2", "outClr:float4",
			"outClr = tex2D(inTexture, inUVs);\n"},
		{"oCShaderGraphNodeZTexPixel", 5843, "oI2dShaderGraphNode", "inZBuff:sampler2D inUVs:float2 inUvOffset:float2", "outClr:float",
			"outClr = (-2*5000*0.1 / (tex2D(inZBuff, inUVs + inUvOffset).x * (5000-0.1) - (5000+0.1)));\n"},
		{"oCShaderGraphNodeSphericalUv", 85792113, "oI2dShaderGraphNode", "WorldPos:float3 WorldNormal:float3", "R:float2",
			"float3 u = normalize(viewPos - WorldPos.xyz);float3 n = normalize( WorldNormal );\nfloat3 r = reflect( u, n );float m = 2.0 * "
			"sqrt( r.x*r.x + r.y*r.y + (r.z+1.0)*(r.z+1.0) );\nR.x = r.x/m + 0.5;\nR.y = r.y/m + 0.5;\n"},
		{"oCShaderGraphNodeFloat2_XY", 5856, "oI2dShaderGraphNode", "In:float2", "X:float Y:float", "X = In.x;\nY = In.y;\n"},
		{"oCShaderGraphNodeXY_Float2", 5861, "oI2dShaderGraphNode", "X:float Y:float", "Out:float2", "Out = float2(X, Y);\n"},
		{"oCShaderGraphNodeFloat3_XYZ", 5855, "oI2dShaderGraphNode", "In:float3", "X:float Y:float Z:float",
			"X = In.x;\nY = In.y;\nZ = In.z;\n"},
		{"oCShaderGraphNodeXYZ_Float3", 5860, "oI2dShaderGraphNode", "X:float Y:float Z:float", "Out:float3",
			"Out = float3(X, Y, Z);\n"},
		{"oCShaderGraphNodeColor_RGBA", 5858, "oI2dShaderGraphNode", "Clr:float4", "R:float G:float B:float A:float",
			"R = Clr.x;\nG = Clr.y;\nB = Clr.z;\nA = Clr.w;\n"},
		{"oCShaderGraphNodeRGBA_Color", 5859, "oI2dShaderGraphNode", "R:float G:float B:float A:float", "Clr:float4",
			"Clr = float4(R, G, B, A);\n"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szClass);
		// The 1, 0 is the class version; false means not abstract, which creating the node below
		// depends on.
		oExpectClassRegistration({row.m_szClass, row.m_uId, row.m_szSuper, 1, 0, false});
		oI2dShaderGraphNode* node = Make(row.m_szClass);
		ASSERT_NE(node, nullptr);
		EXPECT_EQ(oTestPlugList(node->GetPlugsIn()), row.m_szIn);
		EXPECT_EQ(oTestPlugList(node->GetPlugsOut()), row.m_szOut);
		for (oCTVector<oI2dGraphPlug*> const* list : {&node->GetPlugsIn(), &node->GetPlugsOut()})
			for (oI2dGraphPlug const* plug : *list)
			{
				EXPECT_EQ(plug->GetOwner(), node);
				EXPECT_EQ(oTestStr(plug->GetDefaultValueAsString()), c_mDefaults.at(oTestStr(plug->GetTypeName()))) << oTestStr(plug->GetName());
			}
		// 5873 is the colour multiply, which writes a #define line instead of a function body;
		// MultiplyColorAndFloatConstantFunctions checks its text.
		if (row.m_uId != 5873)
		{
			EXPECT_EQ(Body(*node), row.m_szBody);
		}
		// The node was never added to a graph, so nothing else will destroy it.
		oI2dGraphNode::_DestroyGraphObject(node);
	}
}

TEST(ShaderGraphNodes, TheSixOperationBasesAreAbstract)
{
	// Two parallel lists: ids[i] belongs to bases[i], e.g. 6050 at index 2 to
	// oCShaderGraphNodeFloat2Op. The loop's bound of 6 has to follow both.
	char const* const bases[] = {"oCShaderGraphNodeFloatOp", "oCShaderGraphNodeFloatOp2", "oCShaderGraphNodeFloat2Op",
		"oCShaderGraphNodeFloat2Op2", "oCShaderGraphNodeColorOp", "oCShaderGraphNodeColorOp2"};
	unsigned const ids[] = {6047, 6049, 6050, 6051, 6052, 6053};
	for (unsigned i = 0; i < 6; ++i)
		oExpectClassRegistration({bases[i], ids[i], "oI2dShaderGraphNode", 1, 0, true});
	oExpectClassRegistration({"oIFile2dGraphNode", 86439277, "oI2dShaderGraphNode", 1, 0, true});
	oCTVector<oIMetaClass const*> creatable;
	oCMetaClassLister::GrabInstance()->ComputeAllInheritedClasses(*oCTRegisterClass<oI2dShaderGraphNode>::MetaClass(), creatable, false);
	bool sawConcrete = false;
	for (oIMetaClass const* meta : creatable)
	{
		for (char const* base : bases)
			EXPECT_NE(oTestStr(meta->GetName()), base);
		EXPECT_NE(oTestStr(meta->GetName()), "oIFile2dGraphNode");
		// One known class must turn up; without this an empty list would pass the whole loop.
		sawConcrete = sawConcrete || oTestStr(meta->GetName()) == "oCShaderGraphNodeAddColor";
	}
	EXPECT_TRUE(sawConcrete);
}

TEST(ShaderGraphNodes, MultiplyColorAndFloatConstantFunctions)
{
	oC2dGraph graph;
	// Generated names join "Node", a number counted from 1 in order of adding, and the given name:
	// "Mul" becomes Node1Mul and "K" becomes Node2K. Swapping these two lines changes the expected
	// text.
	graph.AddNode(*oNew<oCShaderGraphNodeMultiplyColor>(), "Mul");
	graph.AddNode(*oNew<oCShaderGraphNodeFloatConstant>(), "K");
	oC2dGraphOutput out;
	for (oI2dGraphNode const* node : graph.GetNodes())
		node->Generate(out);
	// One macro line, no function; the constant's statement has no line
	// feed, so its closing brace follows on the same line.
	EXPECT_EQ(oTestStr(out.GetText()), "#define Node1Mul(c1, c2, r) r = c1 * c2;\nvoid Node2K(in float A, out float R)\n{\nR = A;}\n");
}

TEST(ShaderGraphNodes, StoredPlugsThatDoNotFitTheClassGenerateNothing)
{
	// With m_bDropLast the input "amount" goes; otherwise "B" goes, and m_bWrongKind puts a float
	// of that name back at the end. The inputs A:float4 B:float4 amount:float become A:float4
	// B:float4 in the first case and A:float4 amount:float B:float in the second.
	struct
	{
		char const* m_szCase;
		bool m_bDropLast;
		bool m_bWrongKind;
	} const cases[] = {{"a plug missing", true, false}, {"a plug of another kind", false, true}};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szCase);
		oC2dGraph graph;
		graph.SetName("G");
		oI2dGraphPlug& y = oTestPlugOut<oC2dGraphPlugColor>(graph, "y");
		auto& add = graph.AddNode(*oNew<oCShaderGraphNodeAddColor>(), "Add");
		graph.AddConnector(*add.FindOutPlugByName("R"), y);
		// As a graph file may store it: "amount" gone, or B a float.
		oI2dGraphPlug* victim = c.m_bDropLast ? add.FindInPlugByName("amount") : add.FindInPlugByName("B");
		// _RemovePlug only takes the plug off the node, so the test has to destroy it. Neither
		// victim has a connector, so none is left pointing at a dead plug.
		add._RemovePlug(*victim);
		oI2dGraphNode::_DestroyGraphObject(victim);
		if (c.m_bWrongKind)
			oTestPlugIn<oC2dGraphPlugFloat>(add, "B");
		oC2dGraphOutput out;
		out.SetFormat(".gl.px");
		graph.Generate(out);
		// A refusal leaves an error and no text at all, not a shader with some of its functions.
		// The message has to name the class concerned.
		EXPECT_TRUE(out.HasFailed());
		EXPECT_TRUE(out.GetText().IsEmpty());
		EXPECT_NE(oTestStr(out.GetError()).find("oCShaderGraphNodeAddColor"), std::string::npos) << oTestStr(out.GetError());
		oC2dGraphOutput body;
		add.GenerateInner(body);
		EXPECT_TRUE(body.GetText().IsEmpty());
	}
}

namespace
{
	// Puts the library's inverse node file into the temporary root. SetUp calls WriteFiles after
	// making the folders and before ScanSources, so the archives know the file by the time a test
	// creates the node.
	class ShaderGraphLibraryNodes : public ShaderGraphRootTest
	{
	protected:
		void WriteFiles() override
		{
			std::filesystem::copy_file(std::string(TARN_RESOURCES) + "/ShaderNodes/inverse.shnode", Path("Root/ShaderNodes/inverse.shnode"));
		}
	};

	// Class, then each plug's class, name, default and the links, by index.
	std::string Describe(oC2dGraph const& graph)
	{
		std::string text;
		auto plugs = [&](oI2dGraphNode const& node) {
			for (oCTVector<oI2dGraphPlug*> const* list : {&node.GetPlugsIn(), &node.GetPlugsOut()})
				for (oI2dGraphPlug const* plug : *list)
					text += " " + std::to_string(plug->GetClassId()) + ":" + oTestStr(plug->GetName()) + "=" + oTestStr(plug->GetDefaultValueAsString());
		};
		// The graph is a node itself, and its own plugs make the first line. A colour input u_Tint
		// at (0.25, 0.5, 0.75, 1) reads " 5792:u_Tint=float4(0.250000, 0.500000, 0.750000,
		// 1.000000)".
		plugs(graph);
		for (oI2dGraphNode const* node : graph.GetNodes())
		{
			text += "\n" + std::to_string(node->GetClassId()) + " " + oTestStr(node->GetName());
			plugs(*node);
		}
		for (oC2dGraphConnector const& c : graph.GetConnectors())
			text += "\n" + oTestStr(c.m_pSource->GetName()) + ">" + oTestStr(c.m_pTarget->GetName());
		return text;
	}
} // namespace

TEST_F(ShaderGraphLibraryNodes, TheInverseNodeTakesThePlugsOfItsFile)
{
	// No load call follows: the node has the plugs of its file once constructed, which needs the
	// archives that SetUp scanned.
	oCShaderGraphNodeInverse inverse;
	oExpectClassRegistration({"oCShaderGraphNodeInverse", 5834, "oIFile2dGraphNode", 1, 0, false});
	EXPECT_EQ(oTestStr(inverse.GetFileId()), "inverse");
	EXPECT_EQ(oTestStr(inverse.GetName()), "inverse");
	EXPECT_EQ(oTestPlugList(inverse.GetPlugsIn()), "inClr:float4");
	EXPECT_EQ(oTestPlugList(inverse.GetPlugsOut()), "outClr:float4");
	EXPECT_EQ(oTestStr(inverse.m_sHeader), "The inverse of a colour: 1 - x on red, green and blue; alpha kept.");
	EXPECT_EQ(Body(inverse), "\toutClr = float4(1.0 - inClr.xyz, inClr.w);\n");
}

TEST_F(ShaderGraphLibraryNodes, GraphsOfEveryNodeClassRoundTrip)
{
	oCPixelShaderFxGraph graph;
	graph.SetName("All");
	oI2dGraphPlug& in = oTestPlugIn<oC2dGraphPlugColor>(graph, "u_Tint");
	// A value other than white, the default of colour plugs, so that a default lost in storage
	// shows in the comparison.
	static_cast<oC2dGraphPlugColor&>(in).m_tDefaultValue = oCColor(0.25f, 0.5f, 0.75f, 1.f);
	oTestPlugIn<oC2dGraphPlugMatrix4>(graph, "u_Frame");
	oI2dGraphPlug& out = oTestPlugOut<oC2dGraphPlugColor>(graph, "outDiffuse");
	oCTVector<oIMetaClass const*> classes;
	oCMetaClassLister::GrabInstance()->ComputeAllInheritedClasses(*oCTRegisterClass<oI2dShaderGraphNode>::MetaClass(), classes, false);
	unsigned made = 0;
	for (oIMetaClass const* meta : classes)
	{
		// rfind from position 0 matches the prefix only at the very start of the name. Other
		// creatable classes derive from the shader node too, such as oC2dGraph, and are passed
		// over.
		if (oTestStr(meta->GetName()).rfind("oCShaderGraphNode", 0) != 0)
			continue;
		auto* node = dynamic_cast<oI2dGraphNode*>(oISerializable::CreateObjectOfClass(*meta));
		ASSERT_NE(node, nullptr) << oTestStr(meta->GetName());
		graph.AddNode(*node, oCTStr<char>(meta->GetName()));
		++made;
	}
	// A class added under this prefix raises the number and needs a row of its own in the table
	// test.
	EXPECT_EQ(made, 27u) << "the 26 code nodes and the inverse";
	// Whichever class comes first will do, as each has at least one input and one output. Its plug
	// types need not match the colour plugs: the links are only stored here, and nothing is
	// generated.
	oI2dGraphNode& add = *graph.GetNodes()[0];
	graph.AddConnector(in, *add.GetPlugsIn()[0]);
	graph.AddConnector(*add.GetPlugsOut()[0], out);
	std::string const described = Describe(graph);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(graph, binary);
		oCPixelShaderFxGraph loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, saved, binary));
		EXPECT_EQ(Describe(loaded), described);
		// Saving the loaded graph again must give the same bytes, which also covers what Describe
		// leaves out, such as node positions.
		EXPECT_EQ(oTestSaveObject(loaded, binary), saved);
	}
}
