/*
 * Runs shaders and their variants against a fake render module and a small archive written to a
 * temporary folder. A test makes a shader, asks it for a variant by compile word or installs it,
 * and the request reaches the fake module, which accepts or refuses it and records the word.
 * Comparing those records with the shader's variant map separates the word asked for from the word
 * built. The fixture owns the module, the archive and the shaders, and its teardown order matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Files/oFile.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Shaders/oShader.h"
#include "Resource/oArchive.h"
#include "Support/TestFiles.h"

namespace
{
	typedef oCShaderCompileParam P;

	// Builds every variant whose shadow quality is at most m_uMaxQuality (or
	// none when m_bFailAll), recording the words it was asked for.
	class oCFakeRenderModule : public oIRenderModule
	{
	public:
		oCTStr<char> GetName() const override { return oCTStrLiteral<char>("FakeRenderModule"); }
		oCTStr<char> GetFeedName() const override { return GetName(); }
		void AppendFeed(oIInfoFeedParam&) const override {}
		void StepRun(oSTime const&) override {}
		bool InstallShaderVariant(oCShaderVariant& variant) override
		{
			// Recorded before the verdict, so refused attempts show up too and the fallback test
			// can read the whole sequence of tries.
			m_aWords.push_back(variant.m_oWord.m_u64Word);
			bool const ok = !m_bFailAll && variant.m_oWord.Get(P::ShadowQuality) <= m_uMaxQuality;
			// The module's own address merely serves as a non-null value; the fake does not read
			// it back.
			variant.m_pApiData = ok ? this : nullptr;
			return ok;
		}
		bool UninstallShaderVariant(oCShaderVariant& variant) override
		{
			variant.m_pApiData = nullptr;
			return true;
		}
		// Decodes the shadow quality from the recorded words in call order, keeping repeats.
		std::vector<unsigned> Qualities() const
		{
			std::vector<unsigned> out;
			for (uint64_t w : m_aWords)
				out.push_back(P(w).Get(P::ShadowQuality));
			return out;
		}
		std::vector<uint64_t> m_aWords;
		// With 7 the fake refuses none of the qualities requested here, so only tests that lower
		// it or set the flag below see failures.
		unsigned m_uMaxQuality = 7;
		bool m_bFailAll = false;
	};

	class Shader : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_pModule = std::make_unique<oCFakeRenderModule>();
			ASSERT_FALSE(m_oDir.Path().empty());
			ASSERT_TRUE(m_oDir.MakeFolder("shaders"));
			// Only "plain" gets a "_binary_shadow" partner; "solo" has none, "Water_GS" carries
			// the geometry suffix, and "effect" lacks the ".px.ot" ending. The files must exist
			// before the archive scans the folder below.
			for (char const* name : {"plain.px.ot", "plain_binary_shadow.px.ot", "solo.px.ot", "Water_GS.px.ot", "effect.shader.ot"})
				ASSERT_TRUE(m_oDir.Write(std::string("shaders/") + name, "oCShader\n"));
			m_oArchive._SetArchiveId(oCTStrLiteral<char>("shaders"), false);
			m_oArchive.LoadFromDirectory(oCTStr<char>(m_oDir.File("shaders/").c_str()), false, false, false);
		}
		void TearDown() override
		{
			// The entries belong to the archive, so the shaders let go of them before it is
			// destroyed. It has to happen while m_aShaders still holds its references, because
			// m_apShaders are plain pointers.
			for (oCShader* shader : m_apShaders)
				shader->m_pEntry = nullptr;
			m_aShaders.clear();
			g_oShaderVariantLibrary.Clear();
			g_oShaderLibrary.Clear();
			m_oArchive.Destroy();
			// Released last, so that a variant uninstalled while the libraries are cleared can
			// still reach a module.
			m_pModule.reset();
		}
		// A shader standing for the archive entry of that name (dynamic when null).
		oCShader& MakeShader(char const* entry)
		{
			// A dynamic request yields a shader without an archive entry; assigning one by hand
			// below makes it stand for a file without going through the archive's own loading.
			oCTResourcePtr<oCShader> shader = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			EXPECT_NE(shader.Get(), nullptr);
			if (entry)
			{
				shader->m_pEntry = m_oArchive.FindEntry(oCTStr<char>(entry));
				EXPECT_NE(shader->m_pEntry, nullptr) << entry;
			}
			// This reference keeps the shader alive until TearDown, which is what makes returning
			// a plain reference valid.
			m_aShaders.push_back(shader);
			m_apShaders.push_back(shader.Get());
			return *shader;
		}

		std::unique_ptr<oCFakeRenderModule> m_pModule;
		oCTestTempDir m_oDir;
		oCArchive m_oArchive;
		std::vector<oCTResourcePtr<oCShader>> m_aShaders;
		std::vector<oCShader*> m_apShaders;
	};
} // namespace

TEST_F(Shader, OneVariantPerWordAndTheGeometryBit)
{
	oCShader& shader = MakeShader("plain.px.ot");
	P word(0);
	word.Set(P::Skinning, 1);
	oCShaderVariant* first = shader.GetVariant(word).Get();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(shader.GetVariant(word).Get(), first) << "asked twice, one variant";
	EXPECT_TRUE(first->IsInstalled());
	EXPECT_EQ(first->GetShader(), &shader);
	P geometry = word;
	geometry.Set(P::UseGeometryShader, 1);
	oCShaderVariant* second = shader.GetVariant(geometry).Get();
	EXPECT_NE(second, first);
	EXPECT_EQ(shader.GetVariantCount(), 2u);
	// Both are built with the bit cleared: the shader has no "_GS" name.
	EXPECT_EQ(first->m_oWord, word);
	EXPECT_EQ(second->m_oWord, word);
	// Variants are kept in ascending word order. The geometry flag is bit 44, so adding it to the
	// same word gives the larger key and the second place.
	EXPECT_LT(shader.GetVariants()[0].m_u64Word, shader.GetVariants()[1].m_u64Word);
	EXPECT_EQ(shader.GetVariants()[1].m_u64Word, geometry.m_u64Word) << "keyed by the requested word";
	EXPECT_FALSE(shader.UseGeometryShader());

	oCShader& water = MakeShader("Water_GS.px.ot");
	EXPECT_TRUE(water.UseGeometryShader());
	// The name decides in both directions: "_GS" sets the bit even for a requested word of 0,
	// while "plain" above had it cleared.
	EXPECT_EQ(water.GetVariant(P(0)).Get()->m_oWord.Get(P::UseGeometryShader), 1u) << "set for every variant";
}

TEST_F(Shader, DynamicShaderUsesTheDefaultWord)
{
	oCShader& shader = MakeShader(nullptr);
	P word(0);
	word.Set(P::NormalMap, 1);
	oCShaderVariant* variant = shader.GetVariant(word).Get();
	ASSERT_NE(variant, nullptr);
	// The requested normal map is dropped from the build, yet the map below still files the
	// variant under the word that asked for it.
	EXPECT_EQ(variant->m_oWord, P::Default);
	EXPECT_EQ(shader.GetVariants()[0].m_u64Word, word.m_u64Word);
}

TEST_F(Shader, BinaryShadowCompanion)
{
	struct
	{
		char const* m_szEntry;
		char const* m_szCompanion;
		char const* m_szWhy;
	} const cases[] = {
		{"plain.px.ot", "plain_binary_shadow", "the companion exists"},
		{"solo.px.ot", "", "no companion in the archive"},
		{"effect.shader.ot", "effect", "no \".px.ot\" to replace: its own entry"},
	};
	for (auto const& c : cases)
	{
		oCShader& shader = MakeShader(c.m_szEntry);
		EXPECT_TRUE(shader.InstallResource()) << c.m_szWhy;
		// For the first row ".px.ot" becomes "_binary_shadow.px.ot", that entry is found, and its
		// name is kept without the ending: "plain_binary_shadow".
		EXPECT_STREQ(shader.GetBinaryShadowShaderName().GetPtr(), c.m_szCompanion) << c.m_szWhy;
	}
}

TEST_F(Shader, ShadowQualityFallback)
{
	struct
	{
		unsigned m_uMaxQuality;
		bool m_bFailAll;
		bool m_bShadow;
		std::vector<unsigned> m_aTried;
		bool m_bInstalled;
		char const* m_szWhy;
	} const cases[] = {
		{7, true, true, {3, 2, 1, 0}, false, "fails at every quality: tried down to 0, then default-loaded"},
		{1, false, true, {3, 2, 1}, true, "fails above 1: installs at 1"},
		{7, true, false, {3}, false, "no shadow bit: no lower quality is tried"},
	};
	for (auto const& c : cases)
	{
		// One module serves all rows, so its record is emptied for each; a new shader per row also
		// keeps an earlier row's variant from being found again.
		m_pModule->m_aWords.clear();
		m_pModule->m_uMaxQuality = c.m_uMaxQuality;
		m_pModule->m_bFailAll = c.m_bFailAll;
		oCShader& shader = MakeShader("plain.px.ot");
		P word(0);
		word.Set(P::ShadowQuality, 3);
		word.Set(P::LightCount, 1);
		word.Set(P::LightType0, 1);
		word.Set(P::Shadow0, c.m_bShadow ? 1u : 0u);
		oCTResourcePtr<oCShaderVariant> const& variant = shader.GetVariant(word);
		ASSERT_NE(variant.Get(), nullptr);
		// Second row: 3 and 2 exceed the limit of 1 and are refused, 1 is accepted, and quality 0
		// is not tried.
		EXPECT_EQ(m_pModule->Qualities(), c.m_aTried) << c.m_szWhy;
		EXPECT_EQ(variant->IsInstalled(), c.m_bInstalled) << c.m_szWhy;
		EXPECT_EQ(variant->IsDefaultLoaded(), !c.m_bInstalled) << c.m_szWhy;
		// Left unlocked either way: a failed variant binds nothing, cleanly.
		EXPECT_FALSE(variant->IsLocked()) << c.m_szWhy;
		EXPECT_EQ(shader.GetVariants()[0].m_u64Word, word.m_u64Word) << "the map keeps the requested word";
	}
}

TEST_F(Shader, VariantWithoutShaderOrRenderModule)
{
	oCShader& shader = MakeShader("plain.px.ot");
	m_pModule.reset();
	ASSERT_EQ(oIRenderModule::GetSingleton(), nullptr);
	oCShaderVariant* variant = shader.GetVariant(P(0)).Get();
	ASSERT_NE(variant, nullptr);
	EXPECT_FALSE(variant->IsInstalled()) << "nothing can build it";
	// Drops the variant that could not be built before a module exists again.
	shader.ClearAllVariants();
	m_pModule = std::make_unique<oCFakeRenderModule>();
	oCTResourcePtr<oCShaderVariant> alone = g_oShaderVariantLibrary.Request(c_rrDynamicResourceRef, oCRscRequest::Default);
	EXPECT_TRUE(alone->IsInstalled()) << "a variant without a shader installs as a no-op";
	// The install succeeded without asking the module for anything, so success alone does not mean
	// that something was compiled.
	EXPECT_TRUE(m_pModule->m_aWords.empty());
}

// The cooked variant list beside the cooked pair is built when the shader
// installs; words the validity rules refuse are skipped.
TEST_F(Shader, InstallBuildsTheListedValidVariants)
{
	P lit(0);
	lit.Set(P::LightCount, 1);
	lit.Set(P::LightType0, 1);
	P gap(0);
	gap.Set(P::LightType1, 2); // a light in slot 1 with slot 0 empty
	std::string bytes;
	// Writes the words as eight bytes with the lowest first. Three words make 24 bytes; the "xyz"
	// appended below leaves a tail shorter than a word, which must not produce a fourth variant.
	for (uint64_t word : {uint64_t(0), lit.m_u64Word, gap.m_u64Word})
		for (unsigned b = 0; b < 8; ++b)
			bytes += char(word >> (8 * b));
	// The folder is named after the archive id given in SetUp, and the list after the entry with
	// ".px.ot" replaced.
	ASSERT_TRUE(m_oDir.MakeFolder("_Cooking/@shaders"));
	ASSERT_TRUE(m_oDir.Write("_Cooking/@shaders/plain.VariantList", bytes + "xyz"));
	g_oArchiveManager.Init(oCTStr<char>(m_oDir.c_str()));
	oCShader& plain = MakeShader("plain.px.ot");
	EXPECT_TRUE(plain.InstallResource());
	g_oArchiveManager.ShutDown();
	ASSERT_EQ(plain.GetVariantCount(), 2u);
	EXPECT_EQ(plain.GetVariants()[0].m_u64Word, 0u);
	EXPECT_EQ(plain.GetVariants()[1].m_u64Word, lit.m_u64Word);
	EXPECT_TRUE(plain.GetVariants()[1].m_pVariant->IsInstalled());
	// Two requests for three listed words: the one with the gap is refused before it reaches the
	// module, not by it.
	EXPECT_EQ(m_pModule->m_aWords, std::vector<uint64_t>({0, lit.m_u64Word}));

	oCShader& solo = MakeShader("solo.px.ot");
	EXPECT_TRUE(solo.InstallResource());
	EXPECT_EQ(solo.GetVariantCount(), 0u) << "no list, nothing built";
}
