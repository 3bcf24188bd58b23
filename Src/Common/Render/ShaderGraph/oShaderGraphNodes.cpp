/*
 * Implements shader graph nodes from constant tables: each table lists a node's plugs, a text
 * template and the names that fill it. The constructor creates plugs from the table, and code
 * generation later looks up the node's current plugs by their position in the same table. Matches
 * therefore has to succeed before a template is filled, and a node whose plugs differ makes the
 * output fail. Classes that share a base repeat the base's plugs at the head of their own table,
 * so that one table describes the complete node. Colour multiplication writes a macro in place of
 * a function, and the inverse node relies on its base class and has no table.
 */
#include "Render/ShaderGraph/oShaderGraphNodes.h"

#include "Reflection/oMetaClass.h"
#include "Render/ShaderGraph/o2dGraphOutput.h"

// --- the contract of a code node ---------------------------------------------------------

oI2dGraphPlug* oNewShaderCodePlug(oEShaderCodePlugKind kind)
{
	// Each call makes a new plug, which AddPlugs hands to a node. A new kind needs a case here and
	// in oClassIdOf: this switch decides what is created, the other what Matches accepts, and
	// AddPlugs dereferences the result without a test.
	switch (kind)
	{
	case oEShaderCodePlugKind::Float:
		return oNew<oC2dGraphPlugFloat>();
	case oEShaderCodePlugKind::Float2:
		return oNew<oC2dGraphPlugFloat2>();
	case oEShaderCodePlugKind::Float3:
		return oNew<oC2dGraphPlugFloat3>();
	case oEShaderCodePlugKind::Color:
	{
		oC2dGraphPlugColor* plug = oNew<oC2dGraphPlugColor>();
		// An unconnected colour input starts as white; the other kinds keep the default value of
		// their plug class.
		plug->m_tDefaultValue = oColors::White;
		return plug;
	}
	case oEShaderCodePlugKind::Texture:
		return oNew<oCShaderGraphPlugTexture>();
	}
	return nullptr;
}

namespace
{
	// Mirrors oNewShaderCodePlug: the id returned for a kind must be that of the class created for
	// it, or a freshly built node would not match its own table.
	unsigned oClassIdOf(oEShaderCodePlugKind kind)
	{
		switch (kind)
		{
		case oEShaderCodePlugKind::Float:
			return oC2dGraphPlugFloat::c_uClassId;
		case oEShaderCodePlugKind::Float2:
			return oC2dGraphPlugFloat2::c_uClassId;
		case oEShaderCodePlugKind::Float3:
			return oC2dGraphPlugFloat3::c_uClassId;
		case oEShaderCodePlugKind::Color:
			return oC2dGraphPlugColor::c_uClassId;
		case oEShaderCodePlugKind::Texture:
			return oCShaderGraphPlugTexture::c_uClassId;
		}
		return 0;
	}

	// The limit counts words in a fill string, repeats included, not plugs. The longest fill here,
	// that of oCShaderGraphNodeRotateFloat2, has 15 words for its 15 "%s". Words beyond the limit
	// are not read, so a longer template needs a larger value.
	constexpr unsigned c_uMaxFill = 20;
} // namespace

// Appends the table's plugs from index first onward. A derived class passes the number its base
// constructor has already added, so no plug is created twice. Inputs and outputs go to separate
// lists, each in table order, and that order is what Matches and GenerateInner count on.
void oSShaderCodeNode::AddPlugs(oI2dGraphNode& node, unsigned first) const
{
	for (unsigned i = first; i < m_uPlugCount; ++i)
	{
		oSShaderCodePlug const& p = m_pPlugs[i];
		oI2dGraphPlug& plug = *oNewShaderCodePlug(p.m_eKind);
		if (p.m_bOut)
			node._AddPlugOut(plug, oCTStr<char>(p.m_szName));
		else
			node._AddPlugIn(plug, oCTStr<char>(p.m_szName));
	}
}

// Checks that the node still has the plugs of its table, in number, order and kind. Names are not
// compared, so a renamed plug still matches and its new name reaches the generated text.
bool oSShaderCodeNode::Matches(oI2dGraphNode const& node) const
{
	// Table positions are not list positions, so each direction has its own counter. For the table
	// A, R, inMin, inMax the inputs are compared at 0, 1 and 2 and the single output R at 0.
	unsigned in = 0, out = 0;
	for (unsigned i = 0; i < m_uPlugCount; ++i)
	{
		oSShaderCodePlug const& p = m_pPlugs[i];
		oCTVector<oI2dGraphPlug*> const& list = p.m_bOut ? node.GetPlugsOut() : node.GetPlugsIn();
		unsigned& at = p.m_bOut ? out : in;
		// The class id must be equal, so a plug of another class is refused even if its shader
		// type would fit.
		if (at >= list.GetLength() || !list[at] || list[at]->GetClassId() != oClassIdOf(p.m_eKind))
			return false;
		++at;
	}
	// The loop shows that each table entry has its plug; this shows that the node has no further
	// ones.
	return in == node.GetPlugsIn().GetLength() && out == node.GetPlugsOut().GetLength();
}

// Writes the node's statement by replacing each word of the fill string with the current name of
// the plug it stands for. The node is checked first, because the lookups below index its plug
// lists without testing bounds or null.
void oSShaderCodeNode::GenerateInner(oI2dGraphNode const& node, oC2dGraphOutput& output) const
{
	if (!Matches(node))
	{
		// The failure is recorded in the output, where a caller can see it through HasFailed;
		// oCPixelShaderFxGraph::Generate clears its text on that. A node without a meta class is
		// reported with "?".
		output.Fail("node '%s' of class %s: its plugs are not those of its class", node.GetName().GetPtr(),
			node.GetMetaClass() ? node.GetMetaClass()->GetName().GetPtr() : "?");
		return;
	}
	// The fill names are the table's; the text is the node's plug names.
	oCTStr<char> names[c_uMaxFill];
	// Counts the slots filled, one for each word, and becomes the number of names handed to the
	// template. An empty fill string leaves it at 0.
	unsigned count = 0;
	// Takes the fill string word by word, in the order of the "%s" in the template. A word may
	// occur several times and gets a slot each time: "R inMin inMax inMin A inFreq" fills six
	// places and gives R = inMin + (inMax-inMin) * sin(A * inFreq), written with the node's plug
	// names.
	for (char const* at = m_szFill; *at && count < c_uMaxFill;)
	{
		while (*at == ' ')
			++at;
		char const* end = at;
		while (*end && *end != ' ')
			++end;
		// Only blanks were left, so there is no further word; without this a trailing space would
		// add an empty name.
		if (end == at)
			break;
		oCTStr<char> const wanted(at, uint32_t(end - at));
		// Both counters restart for each word and count the plugs ahead of the one sought. For
		// inMin in the table A, R, inMin, inMax they stand at one input and one output, so the
		// name comes from GetPlugsIn()[1].
		unsigned in = 0, out = 0;
		for (unsigned i = 0; i < m_uPlugCount; ++i)
		{
			oSShaderCodePlug const& p = m_pPlugs[i];
			if (wanted.Equals(oCTStr<char>(p.m_szName)))
			{
				names[count] = p.m_bOut ? node.GetPlugsOut()[out]->GetName() : node.GetPlugsIn()[in]->GetName();
				break;
			}
			++(p.m_bOut ? out : in);
		}
		// The slot is used up even if the table has no such word, so the names after it stay in
		// line with their "%s".
		++count;
		at = end;
	}
	oCTString<char> text;
	oAppendFilledTemplate(text, m_szTemplate, names, count);
	output.Append(text);
}

// Produces the node's complete code through the shared base class, but only for a node that fits
// its table.
void oSShaderCodeNode::Generate(oI2dShaderGraphNode const& node, oC2dGraphOutput& output) const
{
	if (!Matches(node))
	{
		// Called only for its error report: the node has just failed Matches, so GenerateInner
		// records the failure and writes no text.
		GenerateInner(node, output);
		return;
	}
	// The qualified name turns virtual dispatch off. The node classes override Generate to come
	// here, so a plain node.Generate(output) would call this method again without end.
	node.oI2dShaderGraphNode::Generate(output);
}

// --- the catalogue -------------------------------------------------------------------------

namespace
{
	// Short names keep the tables below readable. c_bIn and c_bOut are the values of m_bOut, which
	// is why the input is false.
	constexpr oEShaderCodePlugKind c_eF = oEShaderCodePlugKind::Float;
	constexpr oEShaderCodePlugKind c_eF2 = oEShaderCodePlugKind::Float2;
	constexpr oEShaderCodePlugKind c_eF3 = oEShaderCodePlugKind::Float3;
	constexpr oEShaderCodePlugKind c_eC = oEShaderCodePlugKind::Color;
	constexpr oEShaderCodePlugKind c_eT = oEShaderCodePlugKind::Texture;
	constexpr bool c_bIn = false, c_bOut = true;

	// Gives the index at which a derived class starts adding plugs. C++ runs the base constructor
	// first, so a base with a table has by then added all its entries; a base without one yields 0
	// and the derived class adds its whole table. The test is made at compile time, so such a base
	// needs no dummy table.
	template <class Base>
	unsigned oBasePlugCount()
	{
		if constexpr (requires { Base::c_oCode; })
			return Base::c_oCode.m_uPlugCount;
		else
			return 0;
	}
} // namespace

// Defines the plug array and the table that points to it. The array name is built from the class
// name, so the tables do not collide, and the plug count comes from sizeof, so adding a plug means
// editing only the list.
#define oSHADER_CODE_(Class, Template, Fill, ...) \
	namespace \
	{ \
		constexpr oSShaderCodePlug c_a##Class[] = {__VA_ARGS__}; \
	} \
	oSShaderCodeNode const Class::c_oCode = {c_a##Class, sizeof(c_a##Class) / sizeof(c_a##Class[0]), Template, Fill};

// For classes that only supply common plugs: template and fill are empty, and the constructor adds
// the table from index 0. No generating method is defined here; that is left to the derived
// classes.
#define oDEFINE_SHADER_CODE_BASE_(Class, ...) \
	oSHADER_CODE_(Class, "", "", __VA_ARGS__) void Class::StaticConstructor(oCMetaClass&) {} \
	Class::Class() { c_oCode.AddPlugs(*this, 0); } \
	oREGISTER_CLASS(Class)

// Each of these plug lists is repeated by the macro of the same shape, such as oFLOAT_OP_, at the
// head of the derived tables, and the two must stay equal. For oCShaderGraphNodeFloatClamp the
// table is A, R, inMin, inMax: the base adds the first two, oBasePlugCount gives 2, and its own
// constructor adds from index 2. A plug added to the base list alone would shift that start and
// make the finished node fail Matches.
oDEFINE_SHADER_CODE_BASE_(oCShaderGraphNodeFloatOp, {"A", c_eF, c_bIn}, {"R", c_eF, c_bOut})
	oDEFINE_SHADER_CODE_BASE_(oCShaderGraphNodeFloatOp2, {"A", c_eF, c_bIn}, {"B", c_eF, c_bIn}, {"R", c_eF, c_bOut})
		oDEFINE_SHADER_CODE_BASE_(oCShaderGraphNodeFloat2Op, {"A", c_eF2, c_bIn}, {"R", c_eF2, c_bOut})
			oDEFINE_SHADER_CODE_BASE_(oCShaderGraphNodeFloat2Op2, {"A", c_eF2, c_bIn}, {"B", c_eF2, c_bIn}, {"R", c_eF2, c_bOut})
				oDEFINE_SHADER_CODE_BASE_(oCShaderGraphNodeColorOp, {"A", c_eC, c_bIn}, {"R", c_eC, c_bOut})
					oDEFINE_SHADER_CODE_BASE_(oCShaderGraphNodeColorOp2, {"A", c_eC, c_bIn}, {"B", c_eC, c_bIn}, {"R", c_eC, c_bOut})

// Every plug in constructor order (the base's first), the template, its fill.
#define oDEFINE_SHADER_CODE_NODE_(Class, Base, Template, Fill, ...) \
	oSHADER_CODE_(Class, Template, Fill, __VA_ARGS__) void Class::StaticConstructor(oCMetaClass&) {} \
	Class::Class() { c_oCode.AddPlugs(*this, oBasePlugCount<Base>()); } \
	void Class::GenerateInner(oC2dGraphOutput& output) const { c_oCode.GenerateInner(*this, output); } \
	oREGISTER_CLASS(Class)
#define oDEFINE_SHADER_CODE_GENERATE_(Class) \
	void Class::Generate(oC2dGraphOutput& output) const { c_oCode.Generate(*this, output); }

#define oFLOAT_OP_ \
	{"A", c_eF, c_bIn}, { "R", c_eF, c_bOut }
#define oFLOAT_OP2_ \
	{"A", c_eF, c_bIn}, {"B", c_eF, c_bIn}, { "R", c_eF, c_bOut }
#define oFLOAT2_OP_ \
	{"A", c_eF2, c_bIn}, { "R", c_eF2, c_bOut }
#define oFLOAT2_OP2_ \
	{"A", c_eF2, c_bIn}, {"B", c_eF2, c_bIn}, { "R", c_eF2, c_bOut }
#define oCOLOR_OP_ \
	{"A", c_eC, c_bIn}, { "R", c_eC, c_bOut }
#define oCOLOR_OP2_ \
	{"A", c_eC, c_bIn}, {"B", c_eC, c_bIn}, { "R", c_eC, c_bOut }

						oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeFloatConstant, oCShaderGraphNodeFloatOp, "%s = %s;", "R A", oFLOAT_OP_)
							oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeFloatClamp, oCShaderGraphNodeFloatOp, "%s = clamp(%s, %s, %s);\n", "R A inMin inMax",
								oFLOAT_OP_, {"inMin", c_eF, c_bIn}, {"inMax", c_eF, c_bIn})
								oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeFloatZBuff, oCShaderGraphNodeFloatOp,
									"%s = (-2*5000*0.1 / (%s * (5000-0.1) - (5000+0.1)));\n", "R A", oFLOAT_OP_)
									oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeSinFloat, oCShaderGraphNodeFloatOp, "%s = %s + (%s-%s) * sin(%s * %s);\n",
										"R inMin inMax inMin A inFreq", oFLOAT_OP_, {"inFreq", c_eF, c_bIn}, {"inMin", c_eF, c_bIn}, {"inMax", c_eF, c_bIn})
										oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeIfFloatLower, oCShaderGraphNodeFloatOp, "%s = (%s < %s) ? %s : %s;\n",
											"R A inTestVal inIfLower inIfUpper", oFLOAT_OP_, {"inTestVal", c_eF, c_bIn}, {"inIfLower", c_eF, c_bIn}, {"inIfUpper", c_eF, c_bIn})
											oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeMultiplyFloat, oCShaderGraphNodeFloatOp2, "%s = %s * %s;\n", "R A B", oFLOAT_OP2_)
												oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeAddFloat, oCShaderGraphNodeFloatOp2, "%s = %s + %s;\n", "R A B", oFLOAT_OP2_)
													oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeSubFloat, oCShaderGraphNodeFloatOp2, "%s = %s - %s;\n", "R A B", oFLOAT_OP2_)
														oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeMultiplyFloat2, oCShaderGraphNodeFloat2Op2, "%s = %s * %s;\n", "R A B", oFLOAT2_OP2_)
															oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeAddFloat2, oCShaderGraphNodeFloat2Op2, "%s = %s + %s;\n", "R A B", oFLOAT2_OP2_)
																oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeRotateFloat2, oCShaderGraphNodeFloat2Op,
																	"%s = float2(%s.x + cos(%s) * (%s.x-%s.x) - sin(%s) * (%s.y-%s.y) , %s.y + sin(%s) * (%s.x-%s.x) + cos(%s) * (%s.y-%s.y));\n",
																	"R center angle A center angle A center center angle A center angle A center", oFLOAT2_OP_, {"angle", c_eF, c_bIn},
																	{"center", c_eF2, c_bIn})
																	oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeZoomFloat2, oCShaderGraphNodeFloat2Op,
																		"%s = float2(%s.x + (%s.x-%s.x) * %s, %s.y + (%s.y-%s.y) * %s);\n", "R center A center factor center A center factor",
																		oFLOAT2_OP_, {"factor", c_eF, c_bIn}, {"center", c_eF2, c_bIn})
																		oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeContrast, oCShaderGraphNodeColorOp,
																			"%s = pow(%s, float4(%s, %s, %s, %s));\n", "R A inPower inPower inPower inPower", oCOLOR_OP_,
																			{"inPower", c_eF, c_bIn})
																			oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeBlackWhite, oCShaderGraphNodeColorOp,
																				"%s = length(%s.xyz)>(%s) ? float4(1,1,1,1) : float4(0,0,0,1);\n", "R A inBias", oCOLOR_OP_, {"inBias", c_eF, c_bIn})
																				oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeAddColor, oCShaderGraphNodeColorOp2, "%s = %s + %s * %s;\n", "R A B amount",
																					oCOLOR_OP2_, {"amount", c_eF, c_bIn})
																					oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeMixColor, oCShaderGraphNodeColorOp2, "%s = lerp(%s, %s, %s);\n", "R A B amount",
																						oCOLOR_OP2_, {"amount", c_eF, c_bIn})
																						oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeMultiplyColor, oCShaderGraphNodeColorOp2, "", "", oCOLOR_OP2_)
																							oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeTexPixel, oI2dShaderGraphNode, "%s = tex2D(%s, %s);\n", "outClr inTexture inUVs",
																								{"inTexture", c_eT, c_bIn}, {"inUVs", c_eF2, c_bIn}, {"outClr", c_eC, c_bOut})
																								oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeZTexPixel, oI2dShaderGraphNode,
																									"%s = (-2*5000*0.1 / (tex2D(%s, %s + %s).x * (5000-0.1) - (5000+0.1)));\n", "outClr inZBuff inUVs inUvOffset",
																									{"inZBuff", c_eT, c_bIn}, {"inUVs", c_eF2, c_bIn}, {"inUvOffset", c_eF2, c_bIn}, {"outClr", c_eF, c_bOut})
																									oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeSphericalUv, oI2dShaderGraphNode,
																										"float3 u = normalize(viewPos - %s.xyz);float3 n = normalize( %s );\nfloat3 r = reflect( u, n );float m = 2.0 * sqrt( "
																										"r.x*r.x + r.y*r.y + (r.z+1.0)*(r.z+1.0) );\n%s.x = r.x/m + 0.5;\n%s.y = r.y/m + 0.5;\n",
																										"WorldPos WorldNormal R R", {"WorldPos", c_eF3, c_bIn}, {"WorldNormal", c_eF3, c_bIn}, {"R", c_eF2, c_bOut})
																										oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeFloat2_XY, oI2dShaderGraphNode, "%s = %s.x;\n%s = %s.y;\n", "X In Y In",
																											{"In", c_eF2, c_bIn}, {"X", c_eF, c_bOut}, {"Y", c_eF, c_bOut})
																											oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeXY_Float2, oI2dShaderGraphNode, "%s = float2(%s, %s);\n", "Out X Y", {"X", c_eF, c_bIn},
																												{"Y", c_eF, c_bIn}, {"Out", c_eF2, c_bOut})
																												oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeFloat3_XYZ, oI2dShaderGraphNode, "%s = %s.x;\n%s = %s.y;\n%s = %s.z;\n",
																													"X In Y In Z In", {"In", c_eF3, c_bIn}, {"X", c_eF, c_bOut}, {"Y", c_eF, c_bOut}, {"Z", c_eF, c_bOut})
																													oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeXYZ_Float3, oI2dShaderGraphNode, "%s = float3(%s, %s, %s);\n", "Out X Y Z",
																														{"Out", c_eF3, c_bOut}, {"X", c_eF, c_bIn}, {"Y", c_eF, c_bIn}, {"Z", c_eF, c_bIn})
																														oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeColor_RGBA, oI2dShaderGraphNode, "%s = %s.x;\n%s = %s.y;\n%s = %s.z;\n%s = %s.w;\n",
																															"R Clr G Clr B Clr A Clr", {"Clr", c_eC, c_bIn}, {"R", c_eF, c_bOut}, {"G", c_eF, c_bOut}, {"B", c_eF, c_bOut}, {"A", c_eF, c_bOut})
																															oDEFINE_SHADER_CODE_NODE_(oCShaderGraphNodeRGBA_Color, oI2dShaderGraphNode, "%s = float4(%s, %s, %s, %s);\n", "Clr R G B A",
																																{"R", c_eF, c_bIn}, {"G", c_eF, c_bIn}, {"B", c_eF, c_bIn}, {"A", c_eF, c_bIn}, {"Clr", c_eC, c_bOut})

																																oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeFloatConstant)
																																	oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeFloatClamp)
																																		oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeFloatZBuff)
																																			oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeSinFloat)
																																				oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeIfFloatLower)
																																					oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeMultiplyFloat)
																																						oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeAddFloat)
																																							oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeSubFloat)
																																								oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeMultiplyFloat2)
																																									oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeAddFloat2)
																																										oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeRotateFloat2)
																																											oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeZoomFloat2)
																																												oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeContrast)
																																													oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeBlackWhite)
																																														oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeAddColor)
																																															oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeMixColor)
																																																oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeTexPixel)
																																																	oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeZTexPixel)
																																																		oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeSphericalUv)
																																																			oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeFloat2_XY)
																																																				oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeXY_Float2)
																																																					oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeFloat3_XYZ)
																																																						oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeXYZ_Float3)
																																																							oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeColor_RGBA)
																																																								oDEFINE_SHADER_CODE_GENERATE_(oCShaderGraphNodeRGBA_Color)

	// No function: a macro that the graph's call expands to R = A * B.
	void oCShaderGraphNodeMultiplyColor::Generate(oC2dGraphOutput& output) const
{
	// The same check as in oSShaderCodeNode::Generate, repeated because this node does not go
	// through that method.
	if (!c_oCode.Matches(*this))
	{
		// Serves only to record the failure; this class's template is empty, so its text comes
		// from the macro below.
		c_oCode.GenerateInner(*this, output);
		return;
	}
	oCTString<char> text;
	// The parameters stand in the order inputs, then output, as in the table A, B, R. A call with
	// a, b and x expands to x = a * b; and the node's uid as macro name keeps it apart from those
	// of other nodes.
	text.AddPrint("#define %s(c1, c2, r) r = c1 * c2;\n", output.GetUid(*this).GetPtr());
	output.Append(text);
}

#undef oFLOAT_OP_
#undef oFLOAT_OP2_
#undef oFLOAT2_OP_
#undef oFLOAT2_OP2_
#undef oCOLOR_OP_
#undef oCOLOR_OP2_
#undef oDEFINE_SHADER_CODE_GENERATE_
#undef oDEFINE_SHADER_CODE_NODE_
#undef oDEFINE_SHADER_CODE_BASE_
#undef oSHADER_CODE_

void oCShaderGraphNodeInverse::StaticConstructor(oCMetaClass&)
{}
// Has no plug table and no generating code of its own: it passes the name "inverse" to
// oIFile2dGraphNode and leaves the rest to that base, so the checks made by Matches do not apply
// to it.
oCShaderGraphNodeInverse::oCShaderGraphNodeInverse() : oIFile2dGraphNode(oCTStrLiteral<char>("inverse")) {}
oREGISTER_CLASS(oCShaderGraphNodeInverse)
