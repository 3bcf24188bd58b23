/*
 * Checks which variant words, one 64-bit word per shader variant, are listed for cooking and for
 * loading. The fixture makes a temporary folder the root of the global archive manager, and the
 * tests write input files there. For cooking, a profile in oCookingPlatforms.ini gives values for
 * each field; their combinations are filtered by validity and by exclude rules. Where no profile
 * applies, the words come from the names of files under _ShaderUse. For loading, they are read as
 * raw bytes from a list file beside the shader.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Shaders/oShader.h"
#include "Resource/oArchive.h"
#include "Support/TestFiles.h"

namespace
{
	typedef oCShaderCompileParam P;

	// Builds an expected word by setting fields on a word of 0, so the tests need no bit
	// positions; a field not named stays 0.
	uint64_t VariantWord(std::vector<std::pair<P::EField, unsigned>> const& fields)
	{
		P word(0);
		for (auto const& [field, value] : fields)
			word.Set(field, value);
		return word.m_u64Word;
	}

	class ShaderVariantLists : public ::testing::Test
	{
	protected:
		// The manager is global, so each test starts it on its own folder and shuts it down again.
		// The folder is a member and is still there during TearDown.
		void SetUp() override { g_oArchiveManager.Init(oCTStr<char>(m_oDir.c_str())); }
		void TearDown() override { g_oArchiveManager.ShutDown(); }

		// The platforms file: a "CookVariantProfiles" line for Lit, then the profile.
		void Profile(std::string const& body, std::string const& head = "Lit=LitProfile\n")
		{
			// A failed ASSERT leaves only this helper; the calling test goes on.
			ASSERT_TRUE(m_oDir.Write("oCookingPlatforms.ini", "[CookVariantProfiles]\n" + head + "[LitProfile]\n" + body));
		}
		// The list alone can't tell a refused profile from one that yields nothing, so a test that
		// cares passes ok.
		std::vector<uint64_t> Cook(char const* platform = "Linux", char const* shader = "shaders/Lit.px.ot", bool* ok = nullptr)
		{
			oCTVector<unsigned long long> words;
			bool const result = oCShaderVariant::GetShaderUseVariantsForCooking(oCTStr<char>(shader), words, oCTStr<char>(platform));
			if (ok)
				*ok = result;
			return std::vector<uint64_t>(words.begin(), words.end());
		}
		oCTestTempDir m_oDir;
	};
} // namespace

TEST_F(ShaderVariantLists, ProfilesEnumerateValidWordsInTableOrder)
{
	// Compared as whole vectors below, so the order of the words counts too.
	uint64_t const one = VariantWord({{P::LightCount, 1}, {P::LightType0, 1}});
	uint64_t const two = VariantWord({{P::LightCount, 2}, {P::LightType0, 1}});
	uint64_t const twoSpecular = VariantWord({{P::LightCount, 2}, {P::LightType0, 1}, {P::Specular1, 1}});
	// With LightCount=1/2 and Specular1=0/1 there are four candidates; one light with Specular1 is
	// invalid, which leaves three. In the exclude rows 5 is 101 in binary and contains the bit of
	// 1, yet a rule for 1 spares it because the whole field is compared. A rule for 9, or 1001,
	// must not be cut to its low three bits, which would exclude 1.
	struct
	{
		char const* m_szBody;
		std::vector<uint64_t> m_aWords;
		char const* m_szWhy;
	} const cases[] = {
		{"", {0}, "no field key: the one candidate 0"},
		{"LightCount=\n", {0}, "an empty value is the single value 0"},
		{"LightCount=1/2\nLightType0=1\n", {one, two}, "two light counts"},
		{"LightCount=1/2\nLightType0=1\nSpecular1=0/1\n", {one, two, twoSpecular}, "Specular1 only with two lights, table order"},
		{"LightCount=1/x/2\nLightType0=1\n", {one, two}, "a non-number is 0, and 0 lights of type 1 is invalid"},
		{"LightCount=1/1\nLightType0=1\n", {one}, "a word enumerated twice is added once"},
		{"LightCount=1/2\nLightType0=1\nExclude0=LightCount=2\n", {one}, "an exclude rule"},
		{"LightCount=1/2\nLightType0=1\nExclude1=LightCount=2\n", {one, two}, "rules start at Exclude0"},
		{"LightCount=1/2\nLightType0=1\nExclude0=Bogus=1/LightCount=x/LightCount/a=b=c\n", {one, two}, "ignored terms leave an empty mask"},
		{"LightCount=1/5\nLightType0=0\nExclude0=LightCount=1\n", {VariantWord({{P::LightCount, 5}})}, "the whole three-bit field: 1 does not exclude 5"},
		{"LightCount=4/1\nLightType0=1\nExclude0=LightCount=4\n", {one}, "a term asking 4 matches"},
		{"LightCount=1/2\nLightType0=1\nExclude0=LightCount=9\n", {one, two}, "a value wider than its field excludes nothing"},
	};
	for (auto const& c : cases)
	{
		// The file is rewritten for each row, so Cook has to read it afresh each time.
		Profile(c.m_szBody);
		EXPECT_EQ(Cook(), c.m_aWords) << c.m_szWhy;
	}
}

TEST_F(ShaderVariantLists, PlatformTermsKeepOrDropARule)
{
	// A platform term decides whether the rule exists at all; it adds no field to match. On Linux
	// and Win !Mac holds and skinned words go, while on Mac the rule is dropped.
	Profile("Skinning=0/1\nExclude0=PLATFORM=!Mac/Skinning=1\n");
	uint64_t const skinned = VariantWord({{P::Skinning, 1}});
	EXPECT_EQ(Cook("Linux"), std::vector<uint64_t>({0}));
	EXPECT_EQ(Cook("Win"), std::vector<uint64_t>({0}));
	EXPECT_EQ(Cook("Mac"), std::vector<uint64_t>({0, skinned})) << "kept only off Mac";
	// Without the exclamation mark the outcome is reversed.
	Profile("Skinning=0/1\nExclude0=PLATFORM=Mac/Skinning=1\n");
	EXPECT_EQ(Cook("Linux"), std::vector<uint64_t>({0, skinned}));
	EXPECT_EQ(Cook("Mac"), std::vector<uint64_t>({0}));
}

TEST_F(ShaderVariantLists, ProfileChoiceAndRefusedProfiles)
{
	// The "Default" profile stands for a shader without a key of its own, or with an empty one.
	for (char const* head : {"Default=LitProfile\n", "Lit=\nDefault=LitProfile\n"})
	{
		Profile("NormalMap=1\n", head);
		EXPECT_EQ(Cook(), std::vector<uint64_t>({VariantWord({{P::NormalMap, 1}})})) << head;
	}
	// Neither Lit nor Default has a key, so the profile goes unused although its section is there.
	Profile("NormalMap=1\n", "Other=LitProfile\n");
	EXPECT_TRUE(Cook().empty()) << "no profile and no usage records";

	// Starts as true, so the false below must come from the call.
	bool ok = true;
	// Nine needs four bits and the field has three. An exclude term with such a value is ignored,
	// but here it refuses the whole profile.
	Profile("LightCount=9\n");
	EXPECT_TRUE(Cook("Linux", "shaders/Lit.px.ot", &ok).empty());
	EXPECT_FALSE(ok) << "a value that spills into the next field";
	// 8^6 x 2^6 candidates, past the limit.
	Profile("LightCount=0/1/2/3/4/5/6/7\nLightType0=0/1/2/3/4/5/6/7\nLightType1=0/1/2/3/4/5/6/7\nLightType2=0/1/2/3/4/5/6/7\n"
			"LightType3=0/1/2/3/4/5/6/7\nShadowQuality=0/1/2/3/4/5/6/7\n"
			"Shadow0=0/1\nShadow1=0/1\nShadow2=0/1\nShadow3=0/1\nSkinning=0/1\nNormalMap=0/1\n");
	ok = true;
	// The product is 262,144 × 64 = 16,777,216 combinations.
	EXPECT_TRUE(Cook("Linux", "shaders/Lit.px.ot", &ok).empty());
	EXPECT_FALSE(ok) << "too many candidates";

	// Section names without a closing bracket and a key of control bytes. This counts as having no
	// profile, not as a failure: ok starts as false and must turn true.
	ASSERT_TRUE(m_oDir.Write("oCookingPlatforms.ini", "[CookVariantProfiles\nLit=LitProfile\n\x01\x02=\n[LitProfile"));
	ok = false;
	EXPECT_TRUE(Cook("Linux", "shaders/Lit.px.ot", &ok).empty()) << "a malformed file holds no profile";
	EXPECT_TRUE(ok);
}

TEST_F(ShaderVariantLists, UsageRecordsWithoutAProfile)
{
	EXPECT_TRUE(Cook().empty()) << "no platforms file";
	ASSERT_TRUE(m_oDir.Write("oCookingPlatforms.ini", "[CookVariantProfiles]\n"));
	EXPECT_TRUE(Cook().empty()) << "no _ShaderUse folder";
	ASSERT_TRUE(m_oDir.MakeFolder("_ShaderUse/level1/deeper"));
	// The number is taken after the last tilde, so Lit~a~5 gives 5, and a doubled extension still
	// gives 128. Folders are searched at any depth used here.
	for (char const* name : {"_ShaderUse/Lit~128.ShaderUse", "_ShaderUse/level1/deeper/Lit~2097152.ShaderUse",
			 "_ShaderUse/level1/Lit~128.ShaderUse.ShaderUse", "_ShaderUse/level1/Lit~12x.ShaderUse", "_ShaderUse/Lit~99.txt",
			 "_ShaderUse/LitMore~7.ShaderUse", "_ShaderUse/Lit~a~5.ShaderUse"})
		ASSERT_TRUE(m_oDir.Write(name, ""));
	std::vector<uint64_t> words = Cook();
	// Sorted because the order in which the folders are walked is not part of what is tested.
	std::sort(words.begin(), words.end());
	// 128 recorded twice, 12x not a number, 99 not a record, LitMore another shader.
	EXPECT_EQ(words, std::vector<uint64_t>({5, 128, 2097152}));
}

TEST_F(ShaderVariantLists, LoadingListsReadWholeWords)
{
	oCTVector<unsigned long long> words;
	// The caller passes the path of the shader, and Lit.px.ot leads to Lit.VariantList in the same
	// folder.
	oCShaderVariant::GetShaderUseVariantsForLoading(oCTStr<char>(m_oDir.File("Lit.px.ot").c_str()), words);
	EXPECT_EQ(words.GetLength(), 0u) << "no file, no words";
	// The lowest byte comes first: the leading 1 makes the first word 1, and 0x80 as the sixteenth
	// byte sets the top bit of the second. The four nines are half a word.
	std::string bytes = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, char(0x80), 9, 9, 9, 9};
	ASSERT_TRUE(m_oDir.Write("Lit.VariantList", bytes));
	oCShaderVariant::GetShaderUseVariantsForLoading(oCTStr<char>(m_oDir.File("Lit.px.ot").c_str()), words);
	ASSERT_EQ(words.GetLength(), 2u) << "20 bytes: two words, the tail ignored";
	EXPECT_EQ(words[0], 1ull);
	EXPECT_EQ(words[1], 0x8000000000000000ull) << "little-endian, unchecked";
	ASSERT_TRUE(m_oDir.Write("Lit.VariantList", "1234567"));
	// Emptied first, so a length of 0 shows that the seven bytes added nothing.
	words.Clear();
	oCShaderVariant::GetShaderUseVariantsForLoading(oCTStr<char>(m_oDir.File("Lit.px.ot").c_str()), words);
	EXPECT_EQ(words.GetLength(), 0u) << "shorter than a word";
}
