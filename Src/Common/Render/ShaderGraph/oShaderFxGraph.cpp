/*
 * Turns whole node graphs into shader text and reads them from and writes them to storage. The
 * pixel graph generates its own code into a nested output, then pours that code and the
 * declarations derived from its plugs into a template file, appending the result only when every
 * step worked. The post effect needs no template: it writes the graph code straight to the output,
 * followed by a "main" that calls it. Both build the call's arguments from the input plugs in list
 * order, so plug order and plug names are part of the generated interface.
 */
#include "Render/ShaderGraph/oShaderFxGraph.h"

#include "Files/oFile.h"
#include "Files/oStream.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oMetaClass.h"
#include "Render/ShaderGraph/o2dGraphOutput.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Resource/oResourceRef.h"
#include "Serialization/oTextSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

// The order here is the order _FixOutputOrder gives the plugs. The table must hold exactly
// c_uShaderOutputCount names, since a shorter list would compile and leave null pointers at the
// end.
char const* const c_aAllShaderOutputs[c_uShaderOutputCount] = {"outDiffuse", "outNormal", "outSpec", "outEmissive",
	"specExponent", "outAlpha", "outMrt1", "outMrt2", "outMrt3", "outMrt4"};

namespace
{
	char const* const c_sInTangentName = "inTangent3";
	char const* const c_sInBinormalName = "inBinormal3";
	char const* const c_sInColorName = "inColor";

	char const* const c_sInTextureName = "inTexture";
	char const* const c_sInZBuffName = "inZBuff";
	char const* const c_sInBlurTextureName = "inBlurTexture";
	char const* const c_sInUvName = "inUVs";
	char const* const c_sInPixSizeName = "inPixSize";
	char const* const c_sOutColorName = "outClr";

	constexpr oCTStrLiteral<char> c_sBuiltInMarker("//#BUILTIN_IN_PARAMS=");

	bool oIsTexturePlug(oI2dGraphPlug const& plug) { return plug.GetTypeName().Equals("sampler2D"); }

	// Every occurrence; the text is left alone when it holds none.
	void oReplaceAll(oCTString<char>& text, char const* placeholder, oCTStr<char> const& by)
	{
		text.Replace(oCTStr<char>(placeholder), by);
	}

	// Whether the input is one the template provides: its name's first
	// occurrence in the list is followed by ",".
	bool oIsBuiltIn(oCTStr<char> const& list, oCTStr<char> const& name)
	{
		// An empty name can match no list entry, so it is turned away before the search.
		if (name.IsEmpty())
			return false;
		uint32_t const at = list.FindFirstIndex(name);
		// With the list "a,b," and the name "b" the match is at 2 and the character at 3 is ",",
		// so the input is built in. The length test keeps the read inside the list when the name
		// ends it, which is why the caller makes sure of a closing comma.
		return at != c_uStrNotFound && at + name.GetLength() < list.GetLength() && list[at + name.GetLength()] == ',';
	}
} // namespace

// --- the pixel-shader graph ------------------------------------------------------------

void oCPixelShaderFxGraph::StaticConstructor(oCMetaClass& meta)
{
	// Serialize decides by the minor number which fields a stored graph holds. A further stored
	// field needs a higher minor number here and a matching test there, or older files are read
	// out of step.
	meta.SetVersion(oCVersion(1, 4));
	meta.SetLabel("Shader graph");
}

bool oCPixelShaderFxGraph::Serialize(oISerializer& s)
{
	if (!oC2dGraph::Serialize(s))
		return false;
	oSClassInfo const version = s.GetLoadedClassInfo(c_uClassId);
	// Saving changes the object too: a version set through SetGeneratorVersion is replaced by the
	// current one.
	if (s.IsSaving())
		m_u16GeneratorVersion = c_uCurrentGeneratorVersion;
	// A file of minor version 0 has no such field, so the member keeps its value; in a new object
	// that is 0, which GetGeneratorVersion reports as 4.
	if ((s.IsSaving() || version.GetMinorVersion() != 0) && !s.Serialize(m_u16GeneratorVersion, "GeneratorVersion"))
		return false;
	if (!s.IsSaving() && version.GetMinorVersion() < 4)
	{
		// Loading into a graph already in use must not leave the values of its former content
		// behind.
		m_auValues.Clear();
		return true;
	}
	return oSTSerialize<oCTVector<uint32_t>>::Serialize(s, m_auValues, "Values");
}

bool oCPixelShaderFxGraph::LoadFromFile(oCTStr<char> const& path)
{
	ClearNodes();
	oCFileTextStream file;
	oCTextLoader loader;
	// The chain stops at the first step that fails, and the loader is closed on either path.
	bool const ok = file.OpenAsRead(path) && loader.Open(file) && loader.ProcessObjectAndPointers(*this, "ShaderGraph");
	loader.Close();
	if (!ok)
	{
		// Nothing half-read is offered as a graph.
		ClearNodes();
		RemoveAllPlugs();
	}
	return ok;
}

void oCPixelShaderFxGraph::AddInputPlugsFromParamSet(oCShaderParamSet const& set, oCTStr<char> const& comment)
{
	for (oIShaderParam const* param : set.UiGetParams())
	{
		if (!param)
			continue;
		oCTStr<char> const name = param->GetId().GetName();
		// An input that already has the parameter's name is kept whatever its type; only its
		// comment changes.
		oI2dGraphPlug* plug = FindInPlugByName(name);
		if (!plug)
		{
			oIMetaClass const* plugClass = param->GetMetaClass() ? oIShaderParam::Get2dGraphPlugType(*param->GetMetaClass()) : nullptr;
			oISerializable* made = plugClass ? oISerializable::CreateObjectOfClass(*plugClass) : nullptr;
			plug = dynamic_cast<oI2dGraphPlug*>(made);
			if (!plug)
			{
				// Reached when the parameter has no plug class, when creation gave nothing, or
				// when the object made is not a plug. In the last case the object belongs to no
				// graph yet and has to be destroyed here.
				_DestroyGraphObject(made);
				continue;
			}
			_AddPlugIn(*plug, name);
		}
		plug->UiSetComment(oCTString<char>(comment));
	}
}

bool oCPixelShaderFxGraph::_IsNamedInputConnected(char const* name) const
{
	// A missing input counts as not connected, so callers need not know whether the graph has it.
	oI2dGraphPlug const* plug = FindInPlugByName(oCTStr<char>(name));
	return plug && IsPlugConnected(*plug);
}

bool oCPixelShaderFxGraph::IsTangentInputConnected() const
{
	return _IsNamedInputConnected(c_sInTangentName);
}

bool oCPixelShaderFxGraph::IsBinormalInputConnected() const
{
	return _IsNamedInputConnected(c_sInBinormalName);
}

bool oCPixelShaderFxGraph::IsVertexColorInputConnected() const
{
	return _IsNamedInputConnected(c_sInColorName);
}

void oCPixelShaderFxGraph::_FixOutputOrder()
{
	// j is the next slot to fill; the slots before it are final. With outNormal, custom,
	// outDiffuse the first pass swaps outDiffuse into slot 0 and the second swaps outNormal into
	// slot 1, giving outDiffuse, outNormal, custom.
	unsigned j = 0;
	for (unsigned n = 0; n < c_uShaderOutputCount && j < m_vpPlugsOut.GetLength(); ++n)
	{
		unsigned at = 0;
		oI2dGraphPlug* plug = FindOutPlugByName(oCTStr<char>(c_aAllShaderOutputs[n]));
		if (!plug || !m_vpPlugsOut.Find(plug, &at))
			continue;
		if (at != j)
		{
			// A swap keeps every plug in the list, but outputs outside the table may change their
			// order among themselves.
			m_vpPlugsOut[at] = m_vpPlugsOut[j];
			m_vpPlugsOut[j] = plug;
		}
		++j;
	}
}

void oCPixelShaderFxGraph::Generate(oC2dGraphOutput& output) const
{
	oCTString<char> templatePath;
	oCTString<char> templateName("_px_generate_template");
	templateName += output.GetRoot().GetFormat();
	oCResourceRef(oCTStrLiteral<char>("shaders"), templateName).GetSourceFilePath(templatePath);
	oCTString<char> result;
	// The template is read before any code is generated, so a missing one costs no work. Clearing
	// removes all text of the output, including what was there before this call.
	if (templatePath.IsEmpty() || !oFile::GetFileExists(templatePath) || !oGetTextFileContent(templatePath, result))
	{
		output.ClearText();
		return;
	}

	// The graph's code is collected apart because it belongs inside the template, at
	// [[GRAPH_SOURCE]], and not at the end of the output.
	oC2dGraphOutput nested(&output);
	nested.SetSkipUnconnected(false);
	oC2dGraph::Generate(nested);
	if (nested.HasFailed())
	{
		output.ClearText();
		return;
	}

	oCTString<char> defines;
	defines.AddPrint("#define GENERATOR_VERSION %u\n", unsigned(GetGeneratorVersion()));
	// For a connected input inUVs of type name float2 this writes IN_PARAM_inUVs,
	// IN_PARAM_inUVs_TYPE_float2 and IN_PARAM_CONNECTED_inUVs, so the template can test for an
	// input, its type and its connection by #ifdef.
	auto addDefines = [&](oCTVector<oI2dGraphPlug*> const& plugs, char const* kind) {
		for (oI2dGraphPlug const* plug : plugs)
		{
			if (!plug)
				continue;
			char const* const name = plug->GetName().GetPtr();
			defines.AddPrint("#define %s_PARAM_%s\n", kind, name);
			defines.AddPrint("#define %s_PARAM_%s_TYPE_%s\n", kind, name, plug->GetTypeName().GetPtr());
			if (IsPlugConnected(*plug))
				defines.AddPrint("#define %s_PARAM_CONNECTED_%s\n", kind, name);
		}
	};
	addDefines(m_vpPlugsIn, "IN");
	addDefines(m_vpPlugsOut, "OUT");
	if (result.Replace(oCTStrLiteral<char>("[[PREPROC_DEFINES]]"), defines) == 0)
		result = oCTString<char>(defines, result);
	oReplaceAll(result, "[[GRAPH_SOURCE]]", nested.GetText());

	// A lone comma matches no plug name, so without a marker line all inputs are declared.
	oCTString<char> builtIns(",");
	uint32_t const marker = result.FindFirstIndex(c_sBuiltInMarker);
	if (marker != c_uStrNotFound)
	{
		uint32_t const start = marker + c_sBuiltInMarker.GetLength();
		uint32_t end = start;
		while (end < result.GetLength() && result[end] != '\n' && result[end] != '\r')
			++end;
		// For "a,b" this yields "a,b,": the added comma lets the last name pass the test in
		// oIsBuiltIn. Stopping at '\r' as well keeps a Windows line ending out of that name.
		builtIns = result.SubStr(start, end - start);
		if (!builtIns.EndsWith(','))
			builtIns += ',';
	}

	oCTString<char> paramsIn, textures, hlslTextures, fakeSamplers, variables, entries, call;
	bool first = true;
	for (oI2dGraphPlug const* plug : m_vpPlugsIn)
	{
		if (!plug)
			continue;
		oCTStr<char> const name = plug->GetName();
		oCTStr<char> const type = plug->GetTypeName();
		bool const texture = oIsTexturePlug(*plug);
		if (!oIsBuiltIn(builtIns, name))
		{
			// The comma leads, so the placeholder has to follow at least one parameter in the
			// template.
			oStringBlindFormat(paramsIn, "\t, uniform {0} {1}\n", type, name);
			if (texture)
			{
				oStringBlindFormat(textures, "O_DECLARE_TEX( {0} )\n", name);
				oStringBlindFormat(hlslTextures, "Texture2D {0};\n", name);
				oStringBlindFormat(hlslTextures, "SamplerState {0}_sampler;\n", name);
				oStringBlindFormat(fakeSamplers, "float {0}_sampler;\n", name);
			}
			else
			{
				oStringBlindFormat(variables, "CB_ENTRY {0} {1};\n", type, name);
				oStringBlindFormat(entries, "\t{0} {1};\n", type, name);
			}
		}
		// A flag and not the index decides on the comma, because null plugs are skipped. A texture
		// inTexture followed by inUVs gives "O_PARAM_TEX(inTexture), inUVs".
		if (!first)
			call += ", ";
		first = false;
		if (texture)
			oStringBlindFormat(call, "O_PARAM_TEX({0})", name);
		else
			call += name;
	}
	oCTString<char> constantBuffer;
	if (entries.IsNotEmpty())
	{
		// Only the opening and closing lines depend on O_HLSL; elsewhere the entries remain as
		// plain global declarations. With no entries the block is left out altogether.
		constantBuffer = "#ifdef O_HLSL\ncbuffer ConstantBuffer_ParamsIn {\n#endif\n";
		constantBuffer += entries;
		constantBuffer += "#ifdef O_HLSL\n}\n#endif\n";
	}
	// Empty pieces are replaced too, so that no placeholder is left standing in the shader text.
	oReplaceAll(result, "[[INIT_FAKE_SAMPLERS]]", fakeSamplers);
	oReplaceAll(result, "[[UNIFORM_PARAMS_IN]]", paramsIn);
	oReplaceAll(result, "[[UNIFORM_VARIABLES]]", variables);
	oReplaceAll(result, "[[CBUFFER_PARAMS_IN]]", constantBuffer);
	oReplaceAll(result, "[[TEXTURES_HLSL_IN]]", hlslTextures);
	oReplaceAll(result, "[[TEXTURES_IN]]", textures);
	oReplaceAll(result, "[[UNIFORM_PARAMS_CALL]]", call);
	oReplaceAll(result, "[[MAIN_VX_SHADER_FX_NAME]]", output.GetUid(*this));
	output.Append(result);
}

oREGISTER_CLASS(oCPixelShaderFxGraph)

// --- the post-effect graph --------------------------------------------------------------

void oCPostFxGraph::StaticConstructor(oCMetaClass& meta)
{
}

oCPostFxGraph::oCPostFxGraph()
{
	SetName("PostFx");
	// These five must stay the first inputs: Generate knows them by position, through
	// c_uBuiltInInputCount, and declares locals with exactly these names in "main".
	_AddPlugIn(*oNew<oCShaderGraphPlugTexture>(), c_sInTextureName);
	_AddPlugIn(*oNew<oCShaderGraphPlugTexture>(), c_sInZBuffName);
	_AddPlugIn(*oNew<oCShaderGraphPlugTexture>(), c_sInBlurTextureName);
	_AddPlugIn(*oNew<oC2dGraphPlugFloat2>(), c_sInUvName).m_tDefaultValue = oCVec2(0.f, 0.f);
	_AddPlugIn(*oNew<oC2dGraphPlugFloat2>(), c_sInPixSizeName).m_tDefaultValue = oCVec2(1.f, 1.f);
	_AddPlugOut(*oNew<oC2dGraphPlugColor>(), c_sOutColorName).m_tDefaultValue = oColors::White;
}

void oCPostFxGraph::Generate(oC2dGraphOutput& output) const
{
	// The graph's functions go out first, so that "main" calls a function already defined.
	oC2dGraph::Generate(output);
	oCTString<char> main("\n\nvoid main(\n\t\tfloat4 inTexCoord:TEXCOORD0\n\t\t, out float4 outColor:COLOR\n\t\t, uniform sampler2D "
						 "oBackBuffer\n\t\t, uniform sampler2D oGlowBuffer\n\t\t, uniform sampler2D oZBuffer\n\t\t, uniform "
						 "float2 oPixelSize\n");
	for (unsigned i = 0; i < m_vpPlugsIn.GetLength(); ++i)
	{
		oI2dGraphPlug const* plug = m_vpPlugsIn[i];
		bool builtIn = false;
		// The first five inputs get no uniform because "main" sets them from its own parameters.
		// With six inputs only the one at index 5 is declared.
		for (unsigned b = 0; b < c_uBuiltInInputCount && b < m_vpPlugsIn.GetLength(); ++b)
			builtIn = builtIn || m_vpPlugsIn[b] == plug;
		if (plug && !builtIn)
			main.AddPrint("\t, uniform %s %s\n", plug->GetTypeName().GetPtr(), plug->GetName().GetPtr());
	}
	main += "\t)\n{\n";
	// The call below passes inputs by plug name, so each built-in plug needs a local of the same
	// name here.
	main += "float2 inUVs = inTexCoord.xy;\nfloat2 inPixSize = oPixelSize;\nsampler2D inTexture = oBackBuffer;\nsampler2D "
			"inBlurTexture = oGlowBuffer;\nsampler2D inZBuff = oZBuffer;\n";
	main += output.GetUid(*this);
	main += '(';
	bool first = true;
	for (oI2dGraphPlug const* plug : m_vpPlugsIn)
	{
		if (!plug)
			continue;
		if (!first)
			main += ", ";
		first = false;
		main += plug->GetName();
	}
	// The leading comma relies on at least one argument before it, which the built-in inputs
	// provide.
	main += ", outColor);\n}\n";
	output.Append(main);
}

oREGISTER_CLASS(oCPostFxGraph)

void oCVertexShaderFxGraph::StaticConstructor(oCMetaClass& meta)
{
}
oREGISTER_CLASS(oCVertexShaderFxGraph)
