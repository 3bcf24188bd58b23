#pragma once
// oCShaderCompileParam: the 64-bit permutation word of a shader variant. Its
// bit fields say which features a variant supports (skinning, up to four
// lights with their types, specular and shadows, fog, particles...). The word
// keys a shader's variant map, names cooked variant files and becomes the
// list of "-DSH_..." defines the GLSL module compiles the sources with.
//
//     oCShaderCompileParam word;          // ShadowQuality from the render settings
//     word.Set(oCShaderCompileParam::Skinning, 1);
//     word.Set(oCShaderCompileParam::LightCount, 1);
//     word.SetLightType(0, 1);
//     oCShaderCompileParamOut defines;
//     word.BuildCompileParams(defines);   // "-DSH_SKINNING", "-DSH_SHADOW0=0", ...
//
// Ranges: ShadowQuality 0-3, LightCount 0-7 (5: more lights than slots, 6: no
// lighting, 7: default lights), LightTypeN 0-6. Values a producer should not
// write (ShadowQuality 4-7, light type 7) still build a define of their digit.

#include <cstdint>

#include "Kernel/Strings/oString.h"

// A terminated list of pointers to static define texts.
struct oCShaderCompileParamOut
{
	static constexpr unsigned c_uCapacity = 64;
	unsigned m_uCount = 0;
	char const* m_apDefines[c_uCapacity] = {};

	void Add(char const* define)
	{
		// The last slot stays null: the list is always terminated.
		if (m_uCount + 1 < c_uCapacity)
			m_apDefines[m_uCount++] = define;
	}
};

struct oSShaderCompileParamDesc
{
	oCTStr<char> m_sName;
	uint32_t m_uFirstBit;
	uint32_t m_uWidth;
};

class oCShaderCompileParam
{
public:
	// Field indices of the description table.
	enum EField : unsigned
	{
		Shadow0,
		Shadow1,
		Shadow2,
		Shadow3,
		ShadowQuality,
		Skinning,
		SpecularMap,
		NormalMap,
		LightMap,
		LinearFog,
		AdditiveFog,
		OffsetMapping,
		CustomizeOutColor,
		UserFlags0,
		UserFlags1,
		UserFlags2,
		UserFlags3,
		UseForParticles,
		NoVertexTransform,
		LightCount,
		LightType0,
		Specular0,
		LightType1,
		Specular1,
		LightType2,
		Specular2,
		LightType3,
		Specular3,
		TranspDiscard,
		FixedPipelineInputs,
		InstanceWorld,
		BinaryDiscard,
		UseGeometryShader,
		FieldCount
	};

	// Word 0 with the render settings' shadow quality (modulo 8).
	oCShaderCompileParam();
	explicit oCShaderCompileParam(uint64_t word) : m_u64Word(word) {}

	// Built at start-up before any configuration: ShadowQuality 1, all else 0.
	static oCShaderCompileParam const Default;

	unsigned Get(EField field) const;
	// The value is cut to the field's width.
	void Set(EField field, unsigned value);

	void SetShadow(unsigned light, bool on);
	void SetLightType(unsigned light, unsigned type);
	void SetLightSpecular(unsigned light, bool on);
	void SetFromProgramUid(uint64_t word) { m_u64Word = word; }
	uint64_t GetProgramUid() const { return m_u64Word; }

	void BuildCompileParams(oCShaderCompileParamOut& out) const;
	// The defines without "=0", joined, with "-DSH_" made "/".
	void BuildParamsDebugString(oCTString<char>& out) const;
	bool IsConfigurationValid(bool unused = false) const;
	bool _HasParametersNeedingLight() const;

	static unsigned GetParamDescriptionsCount() { return FieldCount; }
	static oSShaderCompileParamDesc const* GetParamDescriptions();
	static oSShaderCompileParamDesc const* FindParamDescription(oCTStr<char> const& name);

	bool operator==(oCShaderCompileParam const& o) const { return m_u64Word == o.m_u64Word; }
	bool operator!=(oCShaderCompileParam const& o) const { return m_u64Word != o.m_u64Word; }
	bool operator<(oCShaderCompileParam const& o) const { return m_u64Word < o.m_u64Word; }

	uint64_t m_u64Word = 0;
};
