#pragma once
// Graphs that are whole shader programs: a material pixel shader poured into
// a template of the shader archive, a full-screen post effect with its own
// entry function, and a vertex-shader graph that writes nothing.
//
//     oCPixelShaderFxGraph graph;
//     if (graph.LoadFromFile(path)) {             // the object "ShaderGraph"
//         oC2dGraphOutput out;
//         out.SetFormat(".gl.px");                // shaders/_px_generate_template.gl.px
//         graph.Generate(out);                    // empty text: no template, or failed
//     }
//
// Material definitions also read pixel-shader graphs: every input named
// "u_..." is a user parameter, its kind from the plug's class id and its
// value the plug's default.
//
// Template placeholders filled by the pixel-shader graph: [[PREPROC_DEFINES]]
// (GENERATOR_VERSION, IN_PARAM_<n>, IN_PARAM_<n>_TYPE_<t>,
// IN_PARAM_CONNECTED_<n> and the same for OUT_PARAM; in front of the template
// when it lacks the placeholder), [[GRAPH_SOURCE]], [[INIT_FAKE_SAMPLERS]],
// [[UNIFORM_PARAMS_IN]], [[UNIFORM_VARIABLES]], [[CBUFFER_PARAMS_IN]],
// [[TEXTURES_HLSL_IN]], [[TEXTURES_IN]], [[UNIFORM_PARAMS_CALL]] and
// [[MAIN_VX_SHADER_FX_NAME]] (the graph's function). A template line
// "//#BUILTIN_IN_PARAMS=a,b" names inputs that the template provides itself:
// they are passed in the call but declared nowhere.

#include "Render/Shaders/o2dGraph.h"

class oCShaderParamSet;

// The canonical order of pixel-shader outputs.
inline constexpr unsigned c_uShaderOutputCount = 10;
extern char const* const c_aAllShaderOutputs[c_uShaderOutputCount];

class oCPixelShaderFxGraph : public oC2dGraph
{
	oREFLECTED_VIRTUAL_CLASS(oCPixelShaderFxGraph, oC2dGraph, 5829)
public:
	static constexpr uint16_t c_uCurrentGeneratorVersion = 4;

	oCPixelShaderFxGraph() = default;

	// The graph part; from version 1.1 the generator version (a save stores
	// the current one, 4); from 1.4 the value list (older files: emptied).
	bool Serialize(oISerializer& s) override;
	// The stored version, 4 for 0.
	uint16_t GetGeneratorVersion() const { return m_u16GeneratorVersion ? m_u16GeneratorVersion : c_uCurrentGeneratorVersion; }
	void SetGeneratorVersion(uint16_t version) { m_u16GeneratorVersion = version; }
	oCTVector<uint32_t> const& GetValueList() const { return m_auValues; }
	oCTVector<uint32_t>& GrabValueList() { return m_auValues; }

	// Destroys the nodes, then reads this graph from the text object file;
	// false when it cannot be opened or read.
	bool LoadFromFile(oCTStr<char> const& path);
	// Per parameter, the input of its name (made of the parameter's plug
	// class when missing; a class without one is skipped) gets the comment.
	void AddInputPlugsFromParamSet(oCShaderParamSet const& set, oCTStr<char> const& comment);
	bool IsTangentInputConnected() const;
	bool IsBinormalInputConnected() const;
	bool IsVertexColorInputConnected() const;
	// Outputs of canonical names first, in the table's order.
	void OnPlugOrderModified() override { _FixOutputOrder(); }
	void _FixOutputOrder();
	// The template of the root output's format filled (see above) and
	// appended; no template clears the output's text.
	void Generate(oC2dGraphOutput& output) const override;

private:
	bool _IsNamedInputConnected(char const* name) const;

	uint16_t m_u16GeneratorVersion = 0;
	oCTVector<uint32_t> m_auValues;
};

// A full-screen post effect: inputs inTexture, inZBuff, inBlurTexture
// (textures), inUVs (float2 0, 0), inPixSize (float2 1, 1), then user
// inputs; one output outClr (colour, white).
class oCPostFxGraph : public oC2dGraph
{
	oREFLECTED_VIRTUAL_CLASS(oCPostFxGraph, oC2dGraph, 5828)
public:
	static constexpr unsigned c_uBuiltInInputCount = 5;

	oCPostFxGraph();
	// The graph's functions, then "main" over the screen-space inputs
	// calling the graph's function.
	void Generate(oC2dGraphOutput& output) const override;
};

class oCVertexShaderFxGraph : public oC2dGraph
{
	oREFLECTED_VIRTUAL_CLASS(oCVertexShaderFxGraph, oC2dGraph, 86185262)
public:
	oCVertexShaderFxGraph() { SetName("MaterialVertexShader"); }
	void Generate(oC2dGraphOutput&) const override {}
};
