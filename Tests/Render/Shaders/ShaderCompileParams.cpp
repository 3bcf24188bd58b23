/*
 * Checks the 64-bit word that selects a shader variant: how it is constructed, how its bit fields
 * are set and read, how it turns into compiler defines and a debug label, and which combinations
 * count as valid. The helpers build a word from field and value pairs and turn the results into
 * standard strings for comparison. Building defines and judging validity are separate steps, so
 * several tests use words that the validity rules refuse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Module/oRenderSettings.h"
#include "Render/Shaders/oShaderCompileParams.h"

namespace
{
	typedef oCShaderCompileParam P;

	std::vector<std::string> Defines(P const& word)
	{
		oCShaderCompileParamOut out;
		word.BuildCompileParams(out);
		// The count leaves out the closing null, so the entry at that index must be the
		// terminator.
		EXPECT_EQ(out.m_apDefines[out.m_uCount], nullptr) << "the list is terminated";
		// Copied into strings, so the result does not depend on the local output object once the
		// function returns.
		return std::vector<std::string>(out.m_apDefines, out.m_apDefines + out.m_uCount);
	}

	std::string Label(P const& word)
	{
		oCTString<char> label;
		word.BuildParamsDebugString(label);
		return label.GetPtr();
	}

	P Word(std::initializer_list<std::pair<P::EField, unsigned>> fields)
	{
		// Starts from 0 rather than the default constructor, which would bring in the shadow
		// quality of the current render settings and make the expected values depend on them.
		P word(0);
		for (auto const& f : fields)
			word.Set(f.first, f.second);
		return word;
	}
} // namespace

TEST(ShaderCompileParams, ConstructionCarriesOnlyTheShadowQuality)
{
	P word;
	// The quality is reduced modulo 8 and placed from bit 4 up: a setting of 3 gives 0x30. The
	// Default word has quality 1, which is 16, whatever the settings say.
	EXPECT_EQ(word.m_u64Word, uint64_t(oCRenderSettings::Get().m_uShaderQuality % 8) << 4);
	EXPECT_EQ(P::Default.m_u64Word, uint64_t(1) << 4);
}

TEST(ShaderCompileParams, DefinesOfWordZeroAndSpecularMap)
{
	// These ten defines appear even when their fields are 0, while plain flags appear only when
	// set. An empty word therefore still yields a full list.
	std::vector<std::string> const zero = {"-DSH_SHADOW0=0", "-DSH_SHADOW1=0", "-DSH_SHADOW2=0", "-DSH_SHADOW3=0",
		"-DSH_SHADOWQUALITY=0", "-DSH_LIGHTS=0", "-DSH_LIGHT0=0", "-DSH_LIGHT1=0", "-DSH_LIGHT2=0", "-DSH_LIGHT3=0"};
	EXPECT_EQ(Defines(P(0)), zero);
	// The label leaves out fields that are 0, unlike the defines.
	EXPECT_EQ(Label(P(0)), "");
	P const specularMap = Word({{P::SpecularMap, 1}});
	EXPECT_EQ(Defines(specularMap), zero) << "no define of its own";
	EXPECT_NE(specularMap, P(0)) << "but another key";
}

TEST(ShaderCompileParams, EveryFlagInDefineOrder)
{
	P word(0);
	for (P::EField f : {P::Skinning, P::Specular0, P::Specular1, P::Specular2, P::Specular3, P::NormalMap, P::InstanceWorld,
			 P::BinaryDiscard, P::UseGeometryShader, P::LinearFog, P::AdditiveFog, P::OffsetMapping, P::CustomizeOutColor,
			 P::UseForParticles, P::NoVertexTransform, P::FixedPipelineInputs, P::UserFlags0, P::UserFlags1, P::UserFlags2,
			 P::UserFlags3, P::Shadow2})
		word.Set(f, 1);
	word.Set(P::ShadowQuality, 3);
	word.Set(P::LightCount, 4);
	word.Set(P::LightType3, 6);
	std::vector<std::string> const expected = {"-DSH_SKINNING", "-DSH_SPECULAR0", "-DSH_SPECULAR1", "-DSH_SPECULAR2",
		"-DSH_SPECULAR3", "-DSH_NORMALMAP", "-DSH_INSTANCEWORLD", "-DSH_BINARYDISCARD", "-DSH_USE_GEOMETRY_SHADER",
		"-DSH_LINEAR_FOG", "-DSH_ADDITIVE_FOG", "-DSH_OFFSETMAP", "-DSH_CUSTOMIZEOUTCLR", "-DSH_PARTICLE", "-DSH_NOVXTRANSFORM",
		"-DSH_FIXED_PIPELINE_INPUTS", "-DSH_USERFLAG1", "-DSH_USERFLAG2", "-DSH_USERFLAG3", "-DSH_USERFLAG4",
		"-DSH_SHADOW0=0", "-DSH_SHADOW1=0", "-DSH_SHADOW2=1", "-DSH_SHADOW3=0", "-DSH_SHADOWQUALITY=3", "-DSH_LIGHTS=4",
		"-DSH_LIGHT0=0", "-DSH_LIGHT1=0", "-DSH_LIGHT2=0", "-DSH_LIGHT3=6"};
	// The order comes from the builder, not from the calls to Set: Shadow2 is set in the same loop
	// but lands among the fixed defines. The user flags shift by one, UserFlags0 giving USERFLAG1.
	// Skinning together with instancing is not a valid configuration, yet its defines are built
	// all the same.
	EXPECT_EQ(Defines(word), expected);
}

TEST(ShaderCompileParams, OutOfRangeDigitsStayInTheirTables)
{
	// Quality 7 and light type 7 are not produced, but a word holding them
	// still gets a define of its digit and reads nothing past the tables.
	P word = Word({{P::ShadowQuality, 7}, {P::LightType0, 7}, {P::LightCount, 7}});
	std::vector<std::string> const d = Defines(word);
	// No flag is set, so only the fixed defines remain: four shadows, then the quality at index 4,
	// the light count at 5 and the first light type at 6.
	ASSERT_EQ(d.size(), 10u);
	EXPECT_EQ(d[4], "-DSH_SHADOWQUALITY=7");
	EXPECT_EQ(d[5], "-DSH_LIGHTS=7");
	EXPECT_EQ(d[6], "-DSH_LIGHT0=7");
}

TEST(ShaderCompileParams, SettersAndLabel)
{
	P word(0);
	word.SetShadow(7, true);
	EXPECT_EQ(word.Get(P::Shadow0), 1u) << "an unknown light addresses Shadow0";
	word.SetShadow(2, true);
	EXPECT_EQ(word.Get(P::Shadow2), 1u);
	// Only the low three bits of the type are kept: 9 & 7 is 1.
	word.SetLightType(3, 9);
	EXPECT_EQ(word.Get(P::LightType3), 1u) << "type & 7";
	// Light 5 does not exist, so the type goes to slot 0, as with the shadow of light 7 above.
	word.SetLightType(5, 2);
	EXPECT_EQ(word.Get(P::LightType0), 2u);
	word.SetLightSpecular(1, true);
	EXPECT_EQ(word.Get(P::Specular1), 1u);
	word.SetFromProgramUid(0x123);
	EXPECT_EQ(word.GetProgramUid(), 0x123u);

	P const skinned = Word({{P::Skinning, 1}, {P::Shadow0, 1}, {P::ShadowQuality, 1}, {P::LightCount, 1}, {P::LightType0, 1}});
	// Flags come first, then shadows, quality, light count and light types, with the fields at 0
	// left out.
	EXPECT_EQ(Label(skinned), "/SKINNING/SHADOW0=1/SHADOWQUALITY=1/LIGHTS=1/LIGHT0=1");
}

// A specular flag needs a light count above its own index: Specular2 passes with 3 and fails with
// 2. Light types must fill the slots from 0 without a gap, so types 1, 0, 2 fail at slot 1. Counts
// 5 to 7 act as modes rather than numbers of lights, and the rows pairing 5 with a light type or 7
// with a shadow are refused. Rows marked false break at least one rule; when adding a rule, add a
// passing neighbour as well.
TEST(ShaderCompileParams, Validity)
{
	struct
	{
		P m_oWord;
		bool m_bValid;
		char const* m_szWhy;
	} const cases[] = {
		{P(0), true, "the empty word"},
		{Word({{P::Specular2, 1}, {P::LightCount, 3}, {P::LightType0, 1}, {P::LightType1, 1}, {P::LightType2, 1}}), true,
			"Specular2 with three lights"},
		{Word({{P::Specular2, 1}, {P::LightCount, 2}, {P::LightType0, 1}, {P::LightType1, 1}}), false,
			"Specular2 needs three lights"},
		{Word({{P::Specular0, 1}, {P::LightCount, 0}}), false, "Specular0 needs a light"},
		{Word({{P::Specular3, 1}, {P::LightCount, 3}, {P::LightType0, 1}}), false, "Specular3 needs four lights"},
		{Word({{P::LightType1, 2}, {P::LightCount, 2}}), false, "slot 1 filled with slot 0 empty"},
		{Word({{P::LightType0, 1}, {P::LightType2, 2}, {P::LightCount, 3}}), false, "a gap at slot 1"},
		{Word({{P::LightType0, 1}, {P::LightType1, 1}, {P::LightType3, 2}, {P::LightCount, 4}}), false, "a gap at slot 2"},
		{Word({{P::Skinning, 1}, {P::InstanceWorld, 1}}), false, "skinning and instancing exclude each other"},
		{Word({{P::UseForParticles, 1}, {P::LightCount, 6}}), true, "particles without lighting"},
		{Word({{P::UseForParticles, 1}, {P::LightCount, 1}}), false, "particles with a light slot"},
		{Word({{P::NoVertexTransform, 1}, {P::Skinning, 1}}), false, "no transform with skinning"},
		{Word({{P::UseForParticles, 1}, {P::Shadow3, 1}, {P::LightCount, 6}}), false, "particles with a shadow"},
		{Word({{P::UseGeometryShader, 1}, {P::Skinning, 1}}), false, "geometry shader with skinning"},
		{Word({{P::UseGeometryShader, 1}, {P::InstanceWorld, 1}}), false, "geometry shader with instancing"},
		{Word({{P::UseGeometryShader, 1}}), true, "geometry shader alone"},
		{Word({{P::LightCount, 5}, {P::LightType0, 1}}), false, "overflow count with a light bit"},
		{Word({{P::LightCount, 7}, {P::Shadow1, 1}}), false, "default-lights mode with a shadow"},
		{Word({{P::LightCount, 5}}), true, "overflow count alone"},
		{Word({{P::LightCount, 1}, {P::LightType0, 3}, {P::Shadow0, 1}, {P::Specular0, 1}}), true, "one lit, shadowed light"},
	};
	for (auto const& c : cases)
		EXPECT_EQ(c.m_oWord.IsConfigurationValid(), c.m_bValid) << c.m_szWhy;
}

TEST(ShaderCompileParams, Descriptions)
{
	EXPECT_EQ(P::GetParamDescriptionsCount(), 33u);
	oSShaderCompileParamDesc const* lights = P::FindParamDescription(oCTStrLiteral<char>("LightCount"));
	ASSERT_NE(lights, nullptr);
	// First bit 21 and width 3 cover bits 21 to 23, so the field holds 0 to 7 and a light count of
	// 1 adds 0x200000 to the word.
	EXPECT_EQ(lights->m_uFirstBit, 21u);
	EXPECT_EQ(lights->m_uWidth, 3u);
	EXPECT_EQ(P::FindParamDescription(oCTStrLiteral<char>("lightcount")), nullptr) << "names match exactly";
	EXPECT_EQ(P::FindParamDescription(oCTStrLiteral<char>("Light")), nullptr);
	oSShaderCompileParamDesc const* last = &P::GetParamDescriptions()[32];
	// Compares addresses: the lookup returns a pointer into the table itself, here its last entry,
	// index 32 of 33.
	EXPECT_EQ(last, P::FindParamDescription(oCTStrLiteral<char>("UseGeometryShader")));
	EXPECT_EQ(last->m_uFirstBit, 44u);
}
