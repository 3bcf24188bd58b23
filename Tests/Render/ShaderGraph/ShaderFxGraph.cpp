/*
 * Builds small graphs, generates or stores them, and compares the results with literal
 * expectations. The fixture writes two templates whose names end in the format string passed to
 * the output, so ".full.px" and ".plain.px" choose between them. A pixel graph fills the
 * placeholders of its template with its function, defines and declarations, whereas the
 * post-effect test gets its whole text with a format for which the fixture writes no template.
 * Several tests share the graph from MakeMaskGraph, so a change to its plugs or their order alters
 * the expected text, the stored forms and the plug lists together.
 */
#include <gtest/gtest.h>

#include <string>

#include "Render/ShaderGraph/o2dGraphOutput.h"
#include "Render/ShaderGraph/oShaderGraphNodes.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "ShaderGraphTestSupport.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

// The graph programs: the pixel-shader graph poured into its template, the
// post-effect main, the vertex graph, their stored forms and the queries
// material definitions use.

namespace
{
	// Every placeholder on a line of its own, after a letter that marks it.
	char const* const c_szFullTemplate = "A[[PREPROC_DEFINES]]B\n"
										 "//#BUILTIN_IN_PARAMS=inUVs,inColor\n"
										 "S[[GRAPH_SOURCE]]\n"
										 "F[[INIT_FAKE_SAMPLERS]]\n"
										 "U[[UNIFORM_PARAMS_IN]]\n"
										 "V[[UNIFORM_VARIABLES]]\n"
										 "C[[CBUFFER_PARAMS_IN]]\n"
										 "H[[TEXTURES_HLSL_IN]]\n"
										 "T[[TEXTURES_IN]]\n"
										 "call [[MAIN_VX_SHADER_FX_NAME]]([[UNIFORM_PARAMS_CALL]])\n";

	class ShaderFxGraph : public ShaderGraphRootTest
	{
	protected:
		void WriteFiles() override
		{
			// The part of the name after "_px_generate_template" must equal the format a test
			// passes to Generate.
			Write("Root/@shaders/_px_generate_template.full.px", c_szFullTemplate);
			// No marker, no defines placeholder.
			Write("Root/@shaders/_px_generate_template.plain.px", "V[[UNIFORM_VARIABLES]]C[[CBUFFER_PARAMS_IN]]\n");
		}

		std::string Generate(oC2dGraph const& graph, char const* format)
		{
			oC2dGraphOutput out;
			out.SetFormat(format);
			// Text put in beforehand shows what a generator does to the output: "kept?" in front
			// of the result means it appended, and an empty result means it cleared everything.
			out.Append("kept?");
			graph.Generate(out);
			return oTestStr(out.GetText());
		}
	};

	// Inputs inUVs, inColor (built in by the full template), u_Mask, u_Gain;
	// the output outDiffuse straight from inColor.
	void MakeMaskGraph(oCPixelShaderFxGraph& graph)
	{
		// The order of the plugs is the order of the parameters, defines and declarations in the
		// expected texts. Just inColor and outDiffuse are connected, so they alone get a CONNECTED
		// define.
		graph.SetName("PS");
		oTestPlugIn<oC2dGraphPlugFloat2>(graph, "inUVs");
		oI2dGraphPlug& colour = oTestPlugIn<oC2dGraphPlugColor>(graph, "inColor");
		oTestPlugIn<oCShaderGraphPlugTexture>(graph, "u_Mask");
		oTestPlugIn<oC2dGraphPlugFloat>(graph, "u_Gain");
		graph.AddConnector(colour, oTestPlugOut<oC2dGraphPlugColor>(graph, "outDiffuse"));
	}
} // namespace

TEST(ShaderFxGraphClasses, TheGraphAndFileNodeClassesRegister)
{
	// The numbers of the first row return in the stored text as "oCPixelShaderFxGraph[5829](1.4)",
	// so a new class version also affects the test of the stored forms.
	oSTestClassRegistration const rows[] = {
		{"oCPixelShaderFxGraph", 5829, "oC2dGraph", 1, 4, false},
		{"oCPostFxGraph", 5828, "oC2dGraph", 1, 0, false},
		{"oCVertexShaderFxGraph", 86185262, "oC2dGraph", 1, 0, false},
		{"oCFile2dGraphNode", 86440971, "oIFile2dGraphNode", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oIMetaClass const* pixel = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName("oCPixelShaderFxGraph", true);
	oIMetaClass const* file = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName("oCFile2dGraphNode", true);
	ASSERT_TRUE(pixel && file);
	EXPECT_EQ(oTestStr(pixel->GetLabel()), "Shader graph");
	EXPECT_EQ(oTestStr(file->GetLabel()), "Graph File Node");
	oCPixelShaderFxGraph graph;
	EXPECT_TRUE(graph.GetPlugsIn().IsEmpty() && graph.GetNodes().IsEmpty()) << "a new pixel graph is empty";
	EXPECT_EQ(graph.GetGeneratorVersion(), 4) << "0 stands for the current version";
}

TEST_F(ShaderFxGraph, ThePixelGraphFillsEveryPlaceholder)
{
	oCPixelShaderFxGraph graph;
	MakeMaskGraph(graph);
	// Each section starts with its marker letter from the template, so "VCB_ENTRY" is V followed
	// by "CB_ENTRY". The marker line names inUVs and inColor as built in: they are missing from
	// the uniform, variable and constant buffer sections but are still passed in the call. The
	// texture u_Mask is listed among the uniforms and in the sampler and texture sections, and
	// stays out of the variables and the constant buffer.
	std::string const expected = "kept?"
								 "A#define GENERATOR_VERSION 4\n"
								 "#define IN_PARAM_inUVs\n#define IN_PARAM_inUVs_TYPE_float2\n"
								 "#define IN_PARAM_inColor\n#define IN_PARAM_inColor_TYPE_float4\n#define IN_PARAM_CONNECTED_inColor\n"
								 "#define IN_PARAM_u_Mask\n#define IN_PARAM_u_Mask_TYPE_sampler2D\n"
								 "#define IN_PARAM_u_Gain\n#define IN_PARAM_u_Gain_TYPE_float\n"
								 "#define OUT_PARAM_outDiffuse\n#define OUT_PARAM_outDiffuse_TYPE_float4\n#define OUT_PARAM_CONNECTED_outDiffuse\n"
								 "B\n"
								 "//#BUILTIN_IN_PARAMS=inUVs,inColor\n"
								 "Svoid Node1PS(in float2 inUVs, in float4 inColor, O_PARAM_TEX_DECLARE(u_Mask), in float u_Gain, out float4 "
								 "outDiffuse)\n{\noutDiffuse = float4(inColor);\n}\n\n"
								 "Ffloat u_Mask_sampler;\n\n"
								 "U\t, uniform sampler2D u_Mask\n\t, uniform float u_Gain\n\n"
								 "VCB_ENTRY float u_Gain;\n\n"
								 "C#ifdef O_HLSL\ncbuffer ConstantBuffer_ParamsIn {\n#endif\n\tfloat u_Gain;\n#ifdef O_HLSL\n}\n#endif\n\n"
								 "HTexture2D u_Mask;\nSamplerState u_Mask_sampler;\n\n"
								 "TO_DECLARE_TEX( u_Mask )\n\n"
								 "call Node1PS(inUVs, inColor, O_PARAM_TEX(u_Mask), u_Gain)\n";
	// This format selects the constructor style of conversion, which is why the body reads
	// "float4(inColor)" although both plugs have the same type.
	EXPECT_EQ(Generate(graph, ".full.px"), expected);
}

TEST_F(ShaderFxGraph, WithoutMarkerOrDefinesPlaceholder)
{
	struct
	{
		char const* m_szCase;
		bool m_bOnlyTexture;
		char const* m_szBody;
	} const cases[] = {
		// Every input is declared; the defines go in front of the template.
		{"no marker", false,
			"VCB_ENTRY float2 inUVs;\nCB_ENTRY float4 inColor;\nCB_ENTRY float u_Gain;\nC#ifdef O_HLSL\ncbuffer ConstantBuffer_ParamsIn "
			"{\n#endif\n\tfloat2 inUVs;\n\tfloat4 inColor;\n\tfloat u_Gain;\n#ifdef O_HLSL\n}\n#endif\n\n"},
		// Nothing for the constant buffer: its placeholder becomes empty.
		{"textures only", true, "VC\n"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szCase);
		oCPixelShaderFxGraph graph;
		if (c.m_bOnlyTexture)
			oTestPlugIn<oCShaderGraphPlugTexture>(graph, "u_Mask");
		else
			MakeMaskGraph(graph);
		std::string const text = Generate(graph, ".plain.px");
		// Calling rfind with position 0 tests for a prefix: the defines must follow directly on
		// the earlier text, before anything from the template.
		ASSERT_EQ(text.rfind("kept?#define GENERATOR_VERSION 4\n", 0), 0u) << text;
		// Only the tail is compared, because the list of defines in front of it differs from case
		// to case. In the second case the two marker letters meet as "VC", since both placeholders
		// became empty.
		EXPECT_EQ(text.substr(text.size() - std::string(c.m_szBody).size()), c.m_szBody) << text;
	}
}

TEST_F(ShaderFxGraph, WithoutItsTemplateThePixelGraphClearsTheOutput)
{
	oCPixelShaderFxGraph graph;
	MakeMaskGraph(graph);
	// No template was written for this format. The expected text is empty, so even the "kept?"
	// that was there before the call is gone.
	EXPECT_EQ(Generate(graph, ".absent.px"), "");
	oCVertexShaderFxGraph vertex;
	EXPECT_EQ(oTestStr(vertex.GetName()), "MaterialVertexShader");
	EXPECT_EQ(Generate(vertex, ".full.px"), "kept?") << "the vertex graph writes nothing";
}

TEST_F(ShaderFxGraph, OutputsTakeTheCanonicalOrder)
{
	oCPixelShaderFxGraph graph;
	oI2dGraphPlug& foreign = oTestPlugOut<oC2dGraphPlugColor>(graph, "glow");
	oTestPlugOut<oC2dGraphPlugFloat3>(graph, "outNormal");
	oTestPlugOut<oC2dGraphPlugFloat>(graph, "outAlpha");
	oTestPlugOut<oC2dGraphPlugColor>(graph, "outDiffuse");
	// An editor move of the foreign output asks for the order again.
	EXPECT_TRUE(graph.MovePlugDown(foreign));
	// The outputs with known names come first, in a fixed order that is not the order of adding:
	// outDiffuse was added last and leads. The foreign glow was added first and ends up behind
	// them.
	EXPECT_EQ(oTestPlugList(graph.GetPlugsOut()), "outDiffuse:float4 outNormal:float3 outAlpha:float glow:float4");
}

TEST_F(ShaderFxGraph, ThePostEffectMainCallsTheGraph)
{
	oCPostFxGraph graph;
	EXPECT_EQ(oTestStr(graph.GetName()), "PostFx");
	oTestPlugIn<oC2dGraphPlugFloat>(graph, "u_Strength");
	// Five inputs stand in front of the one added here, so the graph brings them along itself.
	// Index 4 below is inPixSize, whose default is one in both components.
	EXPECT_EQ(oTestPlugList(graph.GetPlugsIn()),
		"inTexture:sampler2D inZBuff:sampler2D inBlurTexture:sampler2D inUVs:float2 inPixSize:float2 u_Strength:float");
	EXPECT_EQ(oTestStr(graph.GetPlugsIn()[4]->GetDefaultValueAsString()), "float2(1.000000, 1.000000)");
	// The generated main declares local variables under the names of the five built-in inputs and
	// fills them from its own parameters, so u_Strength is the only input that becomes an extra
	// uniform. The call passes outColor where the graph function has outClr. Nothing is connected
	// to outClr, so the function assigns its default of four ones.
	std::string const expected =
		"kept?void Node1PostFx(O_PARAM_TEX_DECLARE(inTexture), O_PARAM_TEX_DECLARE(inZBuff), O_PARAM_TEX_DECLARE(inBlurTexture), in "
		"float2 inUVs, in float2 inPixSize, in float u_Strength, out float4 outClr)\n{\noutClr = float4(1.000000, 1.000000, 1.000000, "
		"1.000000);\n}\n"
		"\n\nvoid main(\n\t\tfloat4 inTexCoord:TEXCOORD0\n\t\t, out float4 outColor:COLOR\n\t\t, uniform sampler2D oBackBuffer\n\t\t, "
		"uniform sampler2D oGlowBuffer\n\t\t, uniform sampler2D oZBuffer\n\t\t, uniform float2 oPixelSize\n"
		"\t, uniform float u_Strength\n\t)\n{\n"
		"float2 inUVs = inTexCoord.xy;\nfloat2 inPixSize = oPixelSize;\nsampler2D inTexture = oBackBuffer;\nsampler2D inBlurTexture = "
		"oGlowBuffer;\nsampler2D inZBuff = oZBuffer;\n"
		"Node1PostFx(inTexture, inZBuff, inBlurTexture, inUVs, inPixSize, u_Strength, outColor);\n}\n";
	EXPECT_EQ(Generate(graph, ".gl.px"), expected);
}

TEST_F(ShaderFxGraph, StoredFormsAndTheGeneratorVersion)
{
	oCPixelShaderFxGraph graph;
	MakeMaskGraph(graph);
	// A version other than the current one is set on purpose, so the 4 read back below can only
	// come from the saving or loading, not from this graph.
	graph.SetGeneratorVersion(2);
	graph.GrabValueList().AddCopy(7u);
	std::string const text = oTestSaveObject(graph, false);
	oCPixelShaderFxGraph loaded;
	ASSERT_TRUE(oTestLoadObject(loaded, text, false));
	EXPECT_EQ(loaded.GetGeneratorVersion(), 4) << "a save records the current version";
	ASSERT_EQ(loaded.GetValueList().GetLength(), 1u);
	EXPECT_EQ(loaded.GetValueList()[0], 7u);

	// The same file at class version 1.3, saved by generator 2: no value
	// list follows the version.
	std::string old = text;
	// The replaced text is exactly 31 characters long: 20 for the class name, 6 for "[5829]" and 5
	// for "(1.4)". A longer name, id or version needs another count, or the edit damages what
	// follows.
	size_t const at = old.find("oCPixelShaderFxGraph[5829](1.4)");
	ASSERT_NE(at, std::string::npos) << text;
	old.replace(at, 31, "oCPixelShaderFxGraph[5829](1.3)");
	std::string const version = "u|GeneratorVersion=4\n";
	// The search runs from the end, because the version line to change is the last one in the
	// text.
	size_t const values = old.rfind(version);
	ASSERT_NE(values, std::string::npos) << text;
	old.replace(values, version.size(), "u|GeneratorVersion=2\n");
	// The old and new version lines have the same length, so this position is still right after
	// the replacement. Everything from here to the last closing brace is the value list, and it is
	// cut out while the brace stays.
	size_t const list = values + version.size();
	old.erase(list, old.rfind('}') - list);
	oCPixelShaderFxGraph older;
	// The value put in beforehand shows that loading a file without a list empties the list
	// instead of leaving it alone.
	older.GrabValueList().AddCopy(3u);
	ASSERT_TRUE(oTestLoadObject(older, old, false)) << old;
	EXPECT_TRUE(older.GetValueList().IsEmpty());
	EXPECT_EQ(older.GetGeneratorVersion(), 2) << "kept until saved again";
	oCPixelShaderFxGraph resaved;
	ASSERT_TRUE(oTestLoadObject(resaved, oTestSaveObject(older, true), true));
	EXPECT_EQ(resaved.GetGeneratorVersion(), 4);
	// The four inputs confirm that the edited text was read as a whole graph and not just as far
	// as the version.
	EXPECT_EQ(older.GetPlugsIn().GetLength(), 4u);
}

TEST_F(ShaderFxGraph, LoadFromFileReadsTheShaderGraphObject)
{
	oCPixelShaderFxGraph graph;
	MakeMaskGraph(graph);
	ASSERT_TRUE(oTestSaveGraphFile(graph, Path("Root/mask.px.ot")));
	std::string const whole = oTestReadFile(Path("Root/mask.px.ot"));
	// Half of a valid file begins correctly and breaks off later, which tests a failure after
	// reading has started.
	Write("Root/cut.px.ot", whole.substr(0, whole.size() / 2));
	Write("Root/junk.px.ot", "not a graph\n");
	struct
	{
		char const* m_szFile;
		bool m_bOk;
	} const cases[] = {{"Root/mask.px.ot", true}, {"Root/cut.px.ot", false}, {"Root/junk.px.ot", false}, {"Root/none.px.ot", false}};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szFile);
		oCPixelShaderFxGraph loaded;
		// The node added here must be gone after every row: a load discards the old content even
		// when it then fails.
		loaded.AddNode(*oNew<oCShaderGraphNodeAddFloat>(), "old");
		EXPECT_EQ(loaded.LoadFromFile(oCTStr<char>(Path(c.m_szFile).c_str())), c.m_bOk);
		// A failed load leaves no inputs behind, so the plugs in the first half of the cut file
		// must not remain in the graph.
		EXPECT_EQ(oTestPlugList(loaded.GetPlugsIn()), c.m_bOk ? "inUVs:float2 inColor:float4 u_Mask:sampler2D u_Gain:float" : "");
		EXPECT_TRUE(loaded.GetNodes().IsEmpty());
		EXPECT_EQ(loaded.GetConnectors().GetLength(), c.m_bOk ? 1u : 0u);
	}
}

TEST_F(ShaderFxGraph, InputsFromParameterSetsAndConnectedInputs)
{
	oCPixelShaderFxGraph graph;
	oI2dGraphPlug& gain = oTestPlugIn<oC2dGraphPlugFloat>(graph, "u_Gain");
	// The set mixes three situations: a name the graph already has, a matrix that gets a new plug,
	// and a float that gets none.
	oCShaderParamSet set;
	set.AddParamFloat(oCGfxId("u_Gain"));
	set.AddParamMatrix4(oCGfxId("u_Frame"));
	set.AddParamFloat(oCGfxId("u_Free")); // a float designates no plug class
	graph.AddInputPlugsFromParamSet(set, "from the material");
	EXPECT_EQ(oTestPlugList(graph.GetPlugsIn()), "u_Gain:float u_Frame:float4x4");
	EXPECT_EQ(graph.GetPlugsIn()[0], &gain) << "an input of that name is kept";
	// The loop covers u_Gain too, so the comment is also written to an input that existed before
	// the call.
	for (oI2dGraphPlug const* plug : graph.GetPlugsIn())
		EXPECT_EQ(oTestStr(plug->GetComment()), "from the material");

	struct
	{
		char const* m_szInput;
		bool m_bConnect;
	} const inputs[] = {{"inTangent3", true}, {"inBinormal3", false}};
	// This node only serves as a target, because the queries below ask whether an input is
	// connected and not whether it exists. Its input "In" accepts the float3 plug.
	auto& node = graph.AddNode(*oNew<oCShaderGraphNodeFloat3_XYZ>(), "xyz");
	for (auto const& i : inputs)
	{
		oI2dGraphPlug& plug = oTestPlugIn<oC2dGraphPlugFloat3>(graph, i.m_szInput);
		if (i.m_bConnect)
			graph.AddConnector(plug, *node.FindInPlugByName("In"));
	}
	EXPECT_TRUE(graph.IsTangentInputConnected());
	EXPECT_FALSE(graph.IsBinormalInputConnected()) << "present, untouched";
	EXPECT_FALSE(graph.IsVertexColorInputConnected()) << "absent";
}
