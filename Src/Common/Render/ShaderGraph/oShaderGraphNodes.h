#pragma once
// The built-in code nodes of shader graphs: each fixes its plugs in its
// constructor (inherited plugs first) and writes one statement template as
// the body of its function, "%s" fields filled with its plug names. They
// cover float, float2 and colour arithmetic, splitting and joining vectors,
// texture fetches (colour and linearised depth), sphere-map UVs, a sine
// wave, a comparison, clamping, contrast and a black-and-white threshold.
//
//     oC2dGraph graph;
//     auto& add = graph.AddNode(*oNew<oCShaderGraphNodeAddColor>(), "Glow");
//     // add's function body: "R = A + B * amount;\n"
//
// A node read from a graph file carries the stored plugs. One whose plugs
// differ from its class's (count or kinds) generates nothing for itself and
// fails the output: the template is only ever filled with plugs it expects.

#include "Render/ShaderGraph/oFile2dGraphNode.h"
#include "Render/Shaders/o2dGraph.h"

// The plug kinds of code nodes: "float", "float2", "float3", "float4"
// (colour, white by default) and "sampler2D".
enum class oEShaderCodePlugKind : uint8_t
{
	Float,
	Float2,
	Float3,
	Color,
	Texture,
};

struct oSShaderCodePlug
{
	char const* m_szName;
	oEShaderCodePlugKind m_eKind;
	bool m_bOut;
};

// A code node class's contract: every plug in constructor order, the
// template and the names that fill it, blank-separated.
struct oSShaderCodeNode
{
	oSShaderCodePlug const* m_pPlugs;
	unsigned m_uPlugCount;
	char const* m_szTemplate;
	char const* m_szFill;

	// Adds plugs [first, count) to the node.
	void AddPlugs(oI2dGraphNode& node, unsigned first) const;
	// The node's plug lists hold exactly these inputs and outputs, in order
	// and of these kinds.
	bool Matches(oI2dGraphNode const& node) const;
	// The filled template, or a failed output when the plugs do not match.
	void GenerateInner(oI2dGraphNode const& node, oC2dGraphOutput& output) const;
	// The node's function, or nothing and a failed output on a mismatch.
	void Generate(oI2dShaderGraphNode const& node, oC2dGraphOutput& output) const;
};

// A new plug of that kind with the class default (colour: white).
oI2dGraphPlug* oNewShaderCodePlug(oEShaderCodePlugKind kind);

// --- the six operation bases (registered abstract) ------------------------------

#define oDECLARE_SHADER_CODE_BASE_(Class, Id) \
	class Class : public oI2dShaderGraphNode \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Class, oI2dShaderGraphNode, Id) \
	public: \
		Class(); \
		static oSShaderCodeNode const c_oCode; \
	};

oDECLARE_SHADER_CODE_BASE_(oCShaderGraphNodeFloatOp, 6047)
	oDECLARE_SHADER_CODE_BASE_(oCShaderGraphNodeFloatOp2, 6049)
		oDECLARE_SHADER_CODE_BASE_(oCShaderGraphNodeFloat2Op, 6050)
			oDECLARE_SHADER_CODE_BASE_(oCShaderGraphNodeFloat2Op2, 6051)
				oDECLARE_SHADER_CODE_BASE_(oCShaderGraphNodeColorOp, 6052)
					oDECLARE_SHADER_CODE_BASE_(oCShaderGraphNodeColorOp2, 6053)

#undef oDECLARE_SHADER_CODE_BASE_

// --- the concrete code nodes -------------------------------------------------------

// Base is the class whose constructor runs first; Super the registered one.
#define oDECLARE_SHADER_CODE_NODE_(Class, Base, Super, Id) \
	class Class : public Base \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Class, Super, Id) \
	public: \
		Class(); \
		void Generate(oC2dGraphOutput& output) const override; \
		void GenerateInner(oC2dGraphOutput& output) const override; \
		static oSShaderCodeNode const c_oCode; \
	};

	// R = A; (no line feed: the constant is A's value, its default literal
	// when nothing feeds it).
	oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeFloatConstant, oCShaderGraphNodeFloatOp, oCShaderGraphNodeFloatOp, 5830)
		oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeFloatClamp, oCShaderGraphNodeFloatOp, oCShaderGraphNodeFloatOp, 5832)
	// A depth-buffer value as a linear distance, near plane 0.1, far 5000.
	oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeFloatZBuff, oCShaderGraphNodeFloatOp, oCShaderGraphNodeFloatOp, 5833)
	// inMin + (inMax - inMin) * sin(A * inFreq).
	oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeSinFloat, oCShaderGraphNodeFloatOp, oCShaderGraphNodeFloatOp, 5863)
	// (A < inTestVal) ? inIfLower : inIfUpper.
	oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeIfFloatLower, oCShaderGraphNodeFloatOp, oCShaderGraphNodeFloatOp, 85163138)
		oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeMultiplyFloat, oCShaderGraphNodeFloatOp2, oCShaderGraphNodeFloatOp2, 5864)
			oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeAddFloat, oCShaderGraphNodeFloatOp2, oCShaderGraphNodeFloatOp2, 5870)
				oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeSubFloat, oCShaderGraphNodeFloatOp2, oCShaderGraphNodeFloatOp2, 5872)
					oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeMultiplyFloat2, oCShaderGraphNodeFloat2Op2, oCShaderGraphNodeFloat2Op2, 5865)
						oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeAddFloat2, oCShaderGraphNodeFloat2Op2, oCShaderGraphNodeFloat2Op2, 5869)
	// A rotated about "center" by "angle" radians.
	oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeRotateFloat2, oCShaderGraphNodeFloat2Op, oCShaderGraphNodeFloat2Op, 5866)
	// A scaled about "center" by "factor".
	oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeZoomFloat2, oCShaderGraphNodeFloat2Op, oCShaderGraphNodeFloat2Op, 5868)
	// pow(A, inPower).
	oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeContrast, oCShaderGraphNodeColorOp, oCShaderGraphNodeColorOp, 5835)
	// Opaque white when the length of A's colour part exceeds inBias, else
	// opaque black.
	oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeBlackWhite, oCShaderGraphNodeColorOp, oI2dShaderGraphNode, 5837)
	// A + B * amount.
	oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeAddColor, oCShaderGraphNodeColorOp2, oCShaderGraphNodeColorOp2, 5876)
	// lerp(A, B, amount).
	oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeMixColor, oCShaderGraphNodeColorOp2, oCShaderGraphNodeColorOp2, 5874)
	// Writes a macro instead of a function: "#define <uid>(c1, c2, r) r = c1 * c2;".
	oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeMultiplyColor, oCShaderGraphNodeColorOp2, oCShaderGraphNodeColorOp2, 5873)
		oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeTexPixel, oI2dShaderGraphNode, oI2dShaderGraphNode, 5842)
	// The linear distance of the depth texture's red channel at inUVs + inUvOffset.
	oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeZTexPixel, oI2dShaderGraphNode, oI2dShaderGraphNode, 5843)
	// Sphere-map UVs of the view direction reflected on WorldNormal; the shader
	// around it provides "viewPos" (the camera in world space).
	oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeSphericalUv, oI2dShaderGraphNode, oI2dShaderGraphNode, 85792113)
		oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeFloat2_XY, oI2dShaderGraphNode, oI2dShaderGraphNode, 5856)
			oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeXY_Float2, oI2dShaderGraphNode, oI2dShaderGraphNode, 5861)
				oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeFloat3_XYZ, oI2dShaderGraphNode, oI2dShaderGraphNode, 5855)
	// Adds its output before its inputs (the signature still lists inputs first).
	oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeXYZ_Float3, oI2dShaderGraphNode, oI2dShaderGraphNode, 5860)
		oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeColor_RGBA, oI2dShaderGraphNode, oI2dShaderGraphNode, 5858)
			oDECLARE_SHADER_CODE_NODE_(oCShaderGraphNodeRGBA_Color, oI2dShaderGraphNode, oI2dShaderGraphNode, 5859)

#undef oDECLARE_SHADER_CODE_NODE_

	// 1 - x from the library's node file "inverse" (ShaderNodes/inverse.shnode):
	// plugs and body come from the file; without it the node has neither.
	class oCShaderGraphNodeInverse : public oIFile2dGraphNode
{
	oREFLECTED_VIRTUAL_CLASS(oCShaderGraphNodeInverse, oIFile2dGraphNode, 5834)
public:
	oCShaderGraphNodeInverse();
};
