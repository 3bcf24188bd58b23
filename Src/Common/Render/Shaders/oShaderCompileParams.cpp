/*
 * Packs shader features into a 64-bit word and turns that word into compiler defines. One table
 * gives each field's first bit and width; Get and Set work from it, and the setters, the validity
 * check and the define builder go through those two. BuildCompileParams picks static texts from
 * the define tables by field value, and the debug string is derived from its output. Setters
 * accept any combination; only IsConfigurationValid judges whether the fields fit together.
 */
#include "Render/Shaders/oShaderCompileParams.h"

#include "Render/Module/oRenderSettings.h"

namespace
{
	// Indexed by EField, so entries must stay in enum order. The fields fill bits 0 to 44 without
	// gap or overlap. Variant lists store whole words, so moving a field changes what the stored
	// words mean.
	oSShaderCompileParamDesc const c_aDescs[oCShaderCompileParam::FieldCount] = {
		{oCTStrLiteral<char>("Shadow0"), 0, 1},
		{oCTStrLiteral<char>("Shadow1"), 1, 1},
		{oCTStrLiteral<char>("Shadow2"), 2, 1},
		{oCTStrLiteral<char>("Shadow3"), 3, 1},
		{oCTStrLiteral<char>("ShadowQuality"), 4, 3},
		{oCTStrLiteral<char>("Skinning"), 7, 1},
		{oCTStrLiteral<char>("SpecularMap"), 8, 1},
		{oCTStrLiteral<char>("NormalMap"), 9, 1},
		{oCTStrLiteral<char>("LightMap"), 10, 1},
		{oCTStrLiteral<char>("LinearFog"), 11, 1},
		{oCTStrLiteral<char>("AdditiveFog"), 12, 1},
		{oCTStrLiteral<char>("OffsetMapping"), 13, 1},
		{oCTStrLiteral<char>("CustomizeOutColor"), 14, 1},
		{oCTStrLiteral<char>("UserFlags0"), 15, 1},
		{oCTStrLiteral<char>("UserFlags1"), 16, 1},
		{oCTStrLiteral<char>("UserFlags2"), 17, 1},
		{oCTStrLiteral<char>("UserFlags3"), 18, 1},
		{oCTStrLiteral<char>("UseForParticles"), 19, 1},
		{oCTStrLiteral<char>("NoVertexTransform"), 20, 1},
		{oCTStrLiteral<char>("LightCount"), 21, 3},
		{oCTStrLiteral<char>("LightType0"), 24, 3},
		{oCTStrLiteral<char>("Specular0"), 27, 1},
		{oCTStrLiteral<char>("LightType1"), 28, 3},
		{oCTStrLiteral<char>("Specular1"), 31, 1},
		{oCTStrLiteral<char>("LightType2"), 32, 3},
		{oCTStrLiteral<char>("Specular2"), 35, 1},
		{oCTStrLiteral<char>("LightType3"), 36, 3},
		{oCTStrLiteral<char>("Specular3"), 39, 1},
		{oCTStrLiteral<char>("TranspDiscard"), 40, 1},
		{oCTStrLiteral<char>("FixedPipelineInputs"), 41, 1},
		{oCTStrLiteral<char>("InstanceWorld"), 42, 1},
		{oCTStrLiteral<char>("BinaryDiscard"), 43, 1},
		{oCTStrLiteral<char>("UseGeometryShader"), 44, 1},
	};

	typedef oCShaderCompileParam P;

	// The flags with a define, in define order.
	struct oSFlagDefine
	{
		P::EField m_eField;
		char const* m_szDefine;
	};
	// SpecularMap, LightMap and TranspDiscard have no entry here: they change the word, and so the
	// map key, but add no define. The user flag defines count from 1 while the fields count from
	// 0.
	oSFlagDefine const c_aFlagDefines[] = {
		{P::Skinning, "-DSH_SKINNING"},
		{P::Specular0, "-DSH_SPECULAR0"},
		{P::Specular1, "-DSH_SPECULAR1"},
		{P::Specular2, "-DSH_SPECULAR2"},
		{P::Specular3, "-DSH_SPECULAR3"},
		{P::NormalMap, "-DSH_NORMALMAP"},
		{P::InstanceWorld, "-DSH_INSTANCEWORLD"},
		{P::BinaryDiscard, "-DSH_BINARYDISCARD"},
		{P::UseGeometryShader, "-DSH_USE_GEOMETRY_SHADER"},
		{P::LinearFog, "-DSH_LINEAR_FOG"},
		{P::AdditiveFog, "-DSH_ADDITIVE_FOG"},
		{P::OffsetMapping, "-DSH_OFFSETMAP"},
		{P::CustomizeOutColor, "-DSH_CUSTOMIZEOUTCLR"},
		{P::UseForParticles, "-DSH_PARTICLE"},
		{P::NoVertexTransform, "-DSH_NOVXTRANSFORM"},
		{P::FixedPipelineInputs, "-DSH_FIXED_PIPELINE_INPUTS"},
		{P::UserFlags0, "-DSH_USERFLAG1"},
		{P::UserFlags1, "-DSH_USERFLAG2"},
		{P::UserFlags2, "-DSH_USERFLAG3"},
		{P::UserFlags3, "-DSH_USERFLAG4"},
	};

	// Every 3-bit field has a define for each of its eight values, so that no
	// word reads past a table.
#define oSH_DIGITS_(Name) \
	{ \
		Name "=0", Name "=1", Name "=2", Name "=3", Name "=4", Name "=5", Name "=6", Name "=7" \
	}
	char const* const c_aShadowDefines[4][2] = {{"-DSH_SHADOW0=0", "-DSH_SHADOW0=1"},
		{"-DSH_SHADOW1=0", "-DSH_SHADOW1=1"},
		{"-DSH_SHADOW2=0", "-DSH_SHADOW2=1"},
		{"-DSH_SHADOW3=0", "-DSH_SHADOW3=1"}};
	char const* const c_aShadowQualityDefines[8] = oSH_DIGITS_("-DSH_SHADOWQUALITY");
	char const* const c_aLightsDefines[8] = oSH_DIGITS_("-DSH_LIGHTS");
	char const* const c_aLightTypeDefines[4][8] = {
		oSH_DIGITS_("-DSH_LIGHT0"), oSH_DIGITS_("-DSH_LIGHT1"), oSH_DIGITS_("-DSH_LIGHT2"), oSH_DIGITS_("-DSH_LIGHT3")};
#undef oSH_DIGITS_

	P::EField const c_aShadowFields[4] = {P::Shadow0, P::Shadow1, P::Shadow2, P::Shadow3};
	// A light number needs a table to reach its field, because the LightType and Specular fields
	// alternate in the enum and are not consecutive.
	P::EField const c_aLightTypeFields[4] = {P::LightType0, P::LightType1, P::LightType2, P::LightType3};
	P::EField const c_aSpecularFields[4] = {P::Specular0, P::Specular1, P::Specular2, P::Specular3};

	oCShaderCompileParam MakeDefault()
	{
		// Starting from an explicit 0 avoids the default constructor, which reads the render
		// settings. The result is 1 << 4, or 0x10.
		oCShaderCompileParam word(0);
		word.Set(oCShaderCompileParam::ShadowQuality, 1);
		return word;
	}
} // namespace

// Must stay below c_aDescs: MakeDefault reads that table through Set, and objects in one source
// file are initialized in order of definition.
oCShaderCompileParam const oCShaderCompileParam::Default = MakeDefault();

oCShaderCompileParam::oCShaderCompileParam() { Set(ShadowQuality, oCRenderSettings::Get().m_uShaderQuality % 8); }

unsigned oCShaderCompileParam::Get(EField field) const
{
	oSShaderCompileParamDesc const& d = c_aDescs[field];
	// For word 0x30, ShadowQuality is (0x30 >> 4) & 7 = 3.
	return unsigned((m_u64Word >> d.m_uFirstBit) & ((uint64_t(1) << d.m_uWidth) - 1));
}

void oCShaderCompileParam::Set(EField field, unsigned value)
{
	oSShaderCompileParamDesc const& d = c_aDescs[field];
	uint64_t const mask = ((uint64_t(1) << d.m_uWidth) - 1) << d.m_uFirstBit;
	// The value is widened before the shift because fields such as LightType2 start at bit 32 or
	// above. Excess bits are masked off and never reach a neighbour: LightCount 9 is stored as 1.
	m_u64Word = (m_u64Word & ~mask) | ((uint64_t(value) << d.m_uFirstBit) & mask);
}

void oCShaderCompileParam::SetShadow(unsigned light, bool on)
{
	// A light number above 3 falls back to light 0, here and in SetLightType, whereas
	// SetLightSpecular ignores it.
	Set(light >= 1 && light <= 3 ? c_aShadowFields[light] : Shadow0, on ? 1u : 0u);
}

void oCShaderCompileParam::SetLightType(unsigned light, unsigned type)
{
	Set(light >= 1 && light <= 3 ? c_aLightTypeFields[light] : LightType0, type & 7);
}

void oCShaderCompileParam::SetLightSpecular(unsigned light, bool on)
{
	// Only lights 0 to 3 exist; another number changes nothing.
	if (light <= 3)
		Set(c_aSpecularFields[light], on ? 1u : 0u);
}

void oCShaderCompileParam::BuildCompileParams(oCShaderCompileParamOut& out) const
{
	for (oSFlagDefine const& flag : c_aFlagDefines)
		if (Get(flag.m_eField))
			out.Add(flag.m_szDefine);
	// Unlike the flags, these fields give a define even when 0, so the default word yields ten. At
	// most 30 are added in total, well within the list's capacity.
	for (unsigned i = 0; i < 4; ++i)
		out.Add(c_aShadowDefines[i][Get(c_aShadowFields[i])]);
	out.Add(c_aShadowQualityDefines[Get(ShadowQuality)]);
	out.Add(c_aLightsDefines[Get(LightCount)]);
	for (unsigned i = 0; i < 4; ++i)
		out.Add(c_aLightTypeDefines[i][Get(c_aLightTypeFields[i])]);
}

void oCShaderCompileParam::BuildParamsDebugString(oCTString<char>& out) const
{
	out.Clear();
	oCShaderCompileParamOut defines;
	BuildCompileParams(defines);
	oCTString<char> joined;
	for (unsigned i = 0; i < defines.m_uCount; ++i)
	{
		oCTStr<char> const define(defines.m_apDefines[i]);
		// Flag defines carry no "=" and pass. Skinning with ShadowQuality 1 gives
		// "/SKINNING/SHADOWQUALITY=1".
		if (define.FindFirstIndex(oCTStrLiteral<char>("=0")) == c_uStrNotFound)
			joined += define;
	}
	oCTStr<char>(joined).Replace(oCTStrLiteral<char>("-DSH_"), oCTStrLiteral<char>("/"), out);
}

bool oCShaderCompileParam::_HasParametersNeedingLight() const
{
	// ShadowQuality is left out on purpose of this test: it may be nonzero with no lights, as in
	// the default word.
	for (unsigned i = 0; i < 4; ++i)
		if (Get(c_aShadowFields[i]) || Get(c_aLightTypeFields[i]) || Get(c_aSpecularFields[i]))
			return true;
	return false;
}

bool oCShaderCompileParam::IsConfigurationValid(bool) const
{
	unsigned const lights = Get(LightCount);
	// Specular on light N needs at least N + 1 lights, so Specular1 with LightCount 1 is refused.
	if ((Get(Specular0) && lights < 1) || (Get(Specular1) && lights < 2) || (Get(Specular3) && lights < 4) ||
		(Get(Specular2) && lights < 3))
		return false;
	// Light types must fill the slots from 0 without a gap: types on lights 0 and 2 but not 1 are
	// refused.
	if (!Get(LightType0) && (Get(LightType1) || Get(LightType2) || Get(LightType3)))
		return false;
	if (!Get(LightType1) && (Get(LightType2) || Get(LightType3)))
		return false;
	if (!Get(LightType2) && Get(LightType3))
		return false;
	if (Get(Skinning) && Get(InstanceWorld))
		return false;
	// Counts 0 and 5 to 7 use no light slot, so any shadow, type or specular bit makes them
	// invalid. LightCount 6 with Specular0 passes the first test and is refused by the last.
	bool const slotsUsed = lights >= 1 && lights <= 4;
	if (Get(UseForParticles) || Get(NoVertexTransform))
		if (_HasParametersNeedingLight() || Get(Skinning) || Get(InstanceWorld) || slotsUsed)
			return false;
	if (Get(UseGeometryShader) && (Get(Skinning) || Get(InstanceWorld)))
		return false;
	if (!slotsUsed && _HasParametersNeedingLight())
		return false;
	return true;
}

oSShaderCompileParamDesc const* oCShaderCompileParam::GetParamDescriptions() { return c_aDescs; }

oSShaderCompileParamDesc const* oCShaderCompileParam::FindParamDescription(oCTStr<char> const& name)
{
	// The result points into the static table, so callers do not free it; an unknown name gives
	// null.
	for (oSShaderCompileParamDesc const& d : c_aDescs)
		if (d.m_sName == name)
			return &d;
	return nullptr;
}
