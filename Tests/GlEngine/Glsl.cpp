/*
 * Builds shader variants with a GLSL builder and checks the linked program, its uniform list, its
 * attribute locations and the program binaries kept on disk. A test sets up the builder's cache
 * first, then asks MakeVariant for a description plus a parameter word, installs the variant, and
 * reads the outcome through oGlslShaderInfo::Of and Param. The Glsl fixture owns the builder and
 * releases variants through it; GlslCache adds a switched-on cache, a simulated restart and a
 * count of compiled stages. Most tests keep the cache off so that a stored binary cannot stand in
 * for a build.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "Files/oFile.h"
#include "GlEngine/oGlsl.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Shaders/oShader.h"
#include "Render/Shaders/oShaderCooking.h"
#include "Resource/oArchive.h"
#include "Resource/oLibrary.h"
#include "GlslModuleFixture.h"
#include "Support/GlTestContext.h"
#include "Support/TestFiles.h"
#include "Support/TestHooks.h"
#include "Kernel/Runtime/oStartupOrder.h"

// The class registry: variants fill their uniform lists through it.
static ::testing::Environment* const g_pGlslTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst));

namespace
{
	typedef oCShaderCompileParam P;

	// Starts from the zero word and sets the listed fields in order, so a case names just the
	// fields in which it differs from P(0).
	P Word(std::initializer_list<std::pair<P::EField, unsigned>> fields)
	{
		P word(0);
		for (auto const& f : fields)
			word.Set(f.first, f.second);
		return word;
	}

	// The game's shader sources and a few probes of the build rules, built by
	// the GLSL builder alone.
	class Glsl : public GlslSourcesTest
	{
	protected:
		// The probes come in contrasts: versioned and versionedPlain have the same version line,
		// but the first uses O_GLSL and so shows whether a define was added. The last probe is
		// written directly as a description holding nothing but a comment.
		void WriteProbes() override
		{
			WriteShader("probe", "out vec4 fragOutColor;\nvoid main() { fragOutColor = vec4(O_GLSL); }\n");
			// A text with its own version line gets no defines: O_GLSL is unknown.
			WriteShader("versioned", "#version 330 core\nout vec4 fragOutColor;\nvoid main() { fragOutColor = vec4(O_GLSL); }\n");
			WriteShader("versionedPlain", "#version 330 core\nout vec4 fragOutColor;\nvoid main() { fragOutColor = vec4(1.0); }\n");
			WriteShader("broken", "out vec4 fragOutColor;\nvoid main() { this does not compile; }\n");
			WriteShader("noInclude", "#include \"absent.glh\"\nout vec4 fragOutColor;\nvoid main() { fragOutColor = vec4(1.0); }\n");
			ASSERT_TRUE(m_oDir.Write("@shaders/noSources.px.ot", "// a description without sources\n"));
		}
		// The order matters: variants are uninstalled while both they and the builder still exist,
		// then the handles are dropped, then the libraries are cleared, and the base class is torn
		// down last.
		void TearDown() override
		{
			for (oCTResourcePtr<oCShaderVariant>& variant : m_aVariants)
				m_pBuilder->UninstallShaderVariant(*variant);
			m_aVariants.clear();
			// Each shader is detached from its entry while the handle still keeps it reachable.
			for (oCTResourcePtr<oCShader>& shader : m_aShaders)
				shader->m_pEntry = nullptr;
			m_aShaders.clear();
			g_oShaderVariantLibrary.Clear();
			g_oShaderLibrary.Clear();
			GlslSourcesTest::TearDown();
		}

		// Asks the builder for the path, whether or not a file is there yet. The result is a
		// std::string because the buffer it is built in ends with this call.
		std::string CacheFile(oCShaderVariant const& variant) const
		{
			oCTString<char> path;
			m_pBuilder->BuildLocalCacheFileName(variant, path);
			return path.GetPtr();
		}

		// Held by pointer so that GlslCache can replace it with a fresh builder in the middle of a
		// test.
		std::unique_ptr<oCGlslShaderBuilder> m_pBuilder = std::make_unique<oCGlslShaderBuilder>();
	};

	// Answers null for a name the variant has no parameter for; the tests use that to show that a
	// uniform is absent from the program.
	oIShaderParam const* Param(oCShaderVariant const& variant, char const* name)
	{
		return variant.UiGetParams()._FindParam(oCGfxId(name));
	}
} // namespace

TEST_F(Glsl, DiffuseBuildsFromSourcesAndFromTheCookedPair)
{
	// With the cache off, each install below has to build its program from the sources or from the
	// cooked pair.
	m_pBuilder->InitializeCache(false);
	struct
	{
		P m_oWord;
		char const* m_szWhy;
	} const cases[] = {
		{P(0), "the empty word"},
		{Word({{P::Skinning, 1}}), "skinned: the bone array"},
		{Word({{P::InstanceWorld, 1}}), "instanced: world is an attribute"},
		{Word({{P::LinearFog, 1}, {P::BinaryDiscard, 1}}), "fog and binary discard"},
		{Word({{P::LightCount, 1}, {P::LightType0, 1}, {P::Shadow0, 1}, {P::ShadowQuality, 3}}), "one shadowed light"},
	};
	// The TarnCook rule for this one description (the probes do not cook).
	unsigned written = 0;
	oCArchive* shaders = g_oArchiveManager.FindArchive(oCTStrLiteral<char>("shaders"), true);
	ASSERT_NE(shaders, nullptr);
	ASSERT_TRUE(oCookWholeShaderPair(oCTStr<char>((m_sRoot + "@shaders/u_Diffuse.px.ot").c_str()),
		oCTStr<char>((m_sRoot + "@shaders/_default_vx.gl.vx").c_str()), shaders->GetDirectories(),
		oCTStr<char>((m_sRoot + "_Cooking/@shaders/").c_str()), written));
	// One file for each stage. The vertex file takes the name u_Diffuse although its text comes
	// from the default vertex source.
	EXPECT_EQ(written, 2u);
	EXPECT_TRUE(m_oDir.Exists("_Cooking/@shaders/u_Diffuse.px.ot.Shader.gls"));
	EXPECT_TRUE(m_oDir.Exists("_Cooking/@shaders/u_Diffuse.vx.ot.Shader.gls"));
	// The cooked pair is already on disk in both rounds, so this setting alone decides which input
	// is read. The five words run once per round, ten installs in all, and must give the same
	// interface either way.
	for (bool cooked : {false, true})
	{
		oCRenderSettings::Grab().m_bCookedVariants = cooked;
		for (auto const& c : cases)
		{
			SCOPED_TRACE(std::string(c.m_szWhy) + (cooked ? ", cooked" : ", sources"));
			oCShaderVariant& variant = MakeVariant("u_Diffuse.px.ot", c.m_oWord);
			ASSERT_TRUE(m_pBuilder->InstallShaderVariant(variant));
			oGlslShaderInfo const* info = oGlslShaderInfo::Of(variant);
			ASSERT_NE(info, nullptr);
			EXPECT_NE(info->m_uProgram, 0u);
			// The serial must not be 0, because a parameter whose location has not been looked up
			// carries the stamp 0.
			EXPECT_NE(info->m_uSerial, 0u);
			oIShaderParam const* color = Param(variant, "u_color");
			oIShaderParam const* map = Param(variant, "u_DiffuseMap");
			ASSERT_TRUE(color && map);
			EXPECT_EQ(color->GetClassId(), oCVec4ShaderParam::c_uClassId);
			EXPECT_EQ(map->GetClassId(), oCTextureShaderParam::c_uClassId) << "a sampler becomes a texture";
			// The slot holds the location plus one, which leaves 0 free for "not in this program":
			// location 5 is stored as 6, and GL's answer of -1 becomes 0.
			EXPECT_EQ(color->m_u64BindingSlot, uint64_t(g_oGl.GetUniformLocation(info->m_uProgram, "u_color") + 1));
			EXPECT_EQ(color->m_u64BindingStamp, info->m_uSerial) << "stamped with the link serial";
			bool const instanced = c.m_oWord.Get(P::InstanceWorld) != 0;
			bool const skinned = c.m_oWord.Get(P::Skinning) != 0;
			// With instancing the name world moves from the uniforms to the attributes, so exactly
			// one of this check and the next finds it.
			EXPECT_EQ(Param(variant, "world") != nullptr, !instanced);
			EXPECT_EQ(info->m_aiLocations[10] >= 0, instanced) << "the instanced world attribute";
			EXPECT_EQ(info->m_aiLocations[7] >= 0, skinned) << "inSkinWeights";
			oIShaderParam const* bones = Param(variant, "boneMatrix");
			EXPECT_EQ(bones != nullptr, skinned) << "\"boneMatrix[0]\" is read as \"boneMatrix\"";
			if (bones)
			{
				// The class is asserted before the cast below, which does no check of its own.
				ASSERT_EQ(bones->GetClassId(), oCMatrix4ArrayShaderParam::c_uClassId);
				EXPECT_EQ(static_cast<oCMatrix4ArrayShaderParam const*>(bones)->GetCapacity(), 32u) << "the array size";
			}
			EXPECT_EQ(Param(variant, "f4FogColor") != nullptr, c.m_oWord.Get(P::LinearFog) != 0);
		}
	}
}

TEST_F(Glsl, TheGameShadersBuildForTheirDefaultWord)
{
	m_pBuilder->InitializeCache(false);
	// Each with a uniform its pass cannot do without.
	struct
	{
		char const* m_szDescription;
		// Must match the shader's spelling exactly, as GLSL names are case-sensitive: the omni
		// light has u_lightRadius, the spot light u_LightRadius.
		char const* m_szUniform;
	} const cases[] = {
		{"u_EmissiveColor.px.ot", "u_color"},
		{"DeferredPbrLightDir.px.ot", "u_lightDirection"},
		{"DeferredPbrLightAmb.px.ot", "u_lightColor"},
		{"DeferredPbrLightOmni.px.ot", "u_lightRadius"},
		{"DeferredPbrLightSpot.px.ot", "u_LightRadius"},
		{"DownFilterFx.px.ot", "VertexParams"},
		{"BrightPassFx.px.ot", "FxTexture0"},
		{"HorizontalBlurFx.px.ot", "PixelParams"},
		{"VerticalBlurFx.px.ot", "PixelParams"},
		{"CombineFx.px.ot", "MixerParams"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szDescription);
		oCShaderVariant& variant = MakeVariant(c.m_szDescription, P());
		ASSERT_TRUE(m_pBuilder->InstallShaderVariant(variant));
		oGlslShaderInfo const* info = oGlslShaderInfo::Of(variant);
		ASSERT_NE(info, nullptr);
		EXPECT_NE(info->m_uProgram, 0u);
		EXPECT_NE(Param(variant, c.m_szUniform), nullptr);
	}
	// The ambient pass reads no depth and no position.
	oCShaderVariant& ambient = MakeVariant("DeferredPbrLightAmb.px.ot", P());
	// The install has to succeed before the null checks mean anything, since a variant that failed
	// to build has no parameters at all.
	ASSERT_TRUE(m_pBuilder->InstallShaderVariant(ambient));
	EXPECT_EQ(Param(ambient, "u_RawDepth"), nullptr);
	EXPECT_EQ(Param(ambient, "u_lightPosition"), nullptr);
}

// A linker gives no location to an attribute that does not contribute to the result, so the answer
// is -1 even where the source declares the name. Each row checks the name table, whether the
// attribute is in use, and that the stored location equals the one GL reports.
TEST_F(Glsl, AttributeLocationsOfTheDefaultVertexStage)
{
	m_pBuilder->InitializeCache(false);
	// u_Diffuse has no vertex source: the default one is compiled.
	oCShaderVariant& variant = MakeVariant("u_Diffuse.px.ot", P(0));
	ASSERT_TRUE(m_pBuilder->InstallShaderVariant(variant));
	oGlslShaderInfo const* info = oGlslShaderInfo::Of(variant);
	ASSERT_NE(info, nullptr);
	struct
	{
		// The position in c_aszGlslAttributeNames and in m_aiLocations, which run in parallel. It
		// is given by hand, so the rows may leave out an index, as they do with 1 and 6.
		unsigned m_uIndex;
		char const* m_szName;
		bool m_bUsed;
	} const cases[] = {
		{0, "position", true},
		{2, "inUVs", true},
		{3, "inUV2s", false},
		{4, "inTangent", false},
		{5, "inBinormal", false},
		{7, "inSkinWeights", false},
		{8, "inSkinIndices", false},
		{9, "inBlind0", false},
		{10, "world", false},
		{11, "instColor", false},
		{12, "instAnimUv", false},
	};
	for (auto const& c : cases)
	{
		EXPECT_STREQ(c_aszGlslAttributeNames[c.m_uIndex], c.m_szName);
		EXPECT_EQ(info->m_aiLocations[c.m_uIndex] >= 0, c.m_bUsed) << c.m_szName;
		EXPECT_EQ(info->m_aiLocations[c.m_uIndex], g_oGl.GetAttribLocation(info->m_uProgram, c.m_szName)) << c.m_szName;
	}
}

TEST_F(Glsl, DefinesAndFailures)
{
	m_pBuilder->InitializeCache(false);
	struct
	{
		char const* m_szShader;
		bool m_bBuilds;
		char const* m_szWhy;
	} const cases[] = {
		{"probe.px.ot", true, "\"#define O_GLSL 1\" reaches a source without a version line"},
		{"versionedPlain.px.ot", true, "a text with its own version line compiles as it stands"},
		{"versioned.px.ot", false, "and gets no defines"},
		{"broken.px.ot", false, "a source that does not compile"},
		{"noInclude.px.ot", false, "a missing include"},
		{"noSources.px.ot", false, "a description without sources"},
	};
	for (auto const& c : cases)
	{
		oCShaderVariant& variant = MakeVariant(c.m_szShader, P(0));
		// An expectation and not an assertion, so one wrong row does not hide the rows after it.
		EXPECT_EQ(m_pBuilder->InstallShaderVariant(variant), c.m_bBuilds) << c.m_szWhy;
		DrainGlErrors(); // the compiler's report of an expected failure
		EXPECT_EQ(oGlslShaderInfo::Of(variant) != nullptr, c.m_bBuilds) << c.m_szWhy << ": nothing half-made";
		if (!c.m_bBuilds)
		{
			EXPECT_EQ(variant.UiGetParams().GetParamCount(), 0u) << c.m_szWhy;
		}
	}
	// Cooked variants on without cooked files: false, nothing made.
	oCRenderSettings::Grab().m_bCookedVariants = true;
	oCShaderVariant& uncooked = MakeVariant("u_Diffuse.px.ot", P(0));
	EXPECT_FALSE(m_pBuilder->InstallShaderVariant(uncooked));
	EXPECT_EQ(oGlslShaderInfo::Of(uncooked), nullptr);
}

TEST_F(Glsl, NoCacheWithoutTheKey)
{
	m_pBuilder->InitializeCache(false);
	oCShaderVariant& variant = MakeVariant("u_Diffuse.px.ot", P(0));
	ASSERT_TRUE(m_pBuilder->InstallShaderVariant(variant));
	EXPECT_FALSE(m_oDir.Exists("_LocalData"));
	EXPECT_TRUE(m_pBuilder->GetCacheFolder().IsEmpty());
	// The renderer id is filled even with the cache off. It has to be free of spaces because it
	// becomes part of the cache folder's name.
	EXPECT_FALSE(m_pBuilder->GetRendererId().IsEmpty());
	EXPECT_EQ(std::string(m_pBuilder->GetRendererId().GetPtr()).find(' '), std::string::npos);
}

namespace
{
	class GlslCache : public Glsl
	{
	protected:
		void SetUp() override
		{
			Glsl::SetUp();
			// A fatal assertion in the base SetUp returns from that function alone, so the failure
			// has to be asked for here before the builder is used.
			if (HasFatalFailure())
				return;
			// Must come before the format list is read. A driver may support program binaries and
			// still list no format, and then there is nothing to cache and the test is skipped.
			m_pBuilder->InitializeCache(true);
			if (m_pBuilder->GetBinaryFormats().IsEmpty())
				GTEST_SKIP() << "the driver lists no program-binary format";
		}
		// A new run of the program: a builder set up again over the same folder.
		void NewRun()
		{
			// The old builder releases its variants before it is replaced. The handles stay in
			// m_aVariants, so TearDown hands them to the new builder once more, and uninstalling
			// has to accept a variant that was already released.
			for (oCTResourcePtr<oCShaderVariant>& variant : m_aVariants)
				m_pBuilder->UninstallShaderVariant(*variant);
			m_pBuilder = std::make_unique<oCGlslShaderBuilder>();
			m_pBuilder->InitializeCache(true);
		}
		// Installs and answers how many stages were compiled for it.
		uint64_t InstallCounting(oCShaderVariant& variant, bool& ok)
		{
			// Counts from zero for this one install: 2 means that a vertex and a pixel stage were
			// compiled, 0 that the program came from a stored binary.
			g_oGl.ResetCounts();
			ok = m_pBuilder->InstallShaderVariant(variant);
			return g_oGl.GetCount(oCGlFunctions::eCompileShader);
		}
	};
} // namespace

TEST_F(GlslCache, SecondRunLoadsTheBinary)
{
	P const word = Word({{P::Skinning, 1}});
	oCShaderVariant& first = MakeVariant("u_Diffuse.px.ot", word);
	bool ok = false;
	EXPECT_EQ(InstallCounting(first, ok), 2u);
	ASSERT_TRUE(ok);
	// The folder joins renderer id and build label, so another driver or another build gets its
	// own. The file name is the description without its extension, then the whole word as a
	// decimal number.
	std::string const expected = m_sRoot + "_LocalData/Glsl_" + m_pBuilder->GetRendererId().GetPtr() + "_" +
								 oBuild::GetLabel().GetPtr() + "/u_Diffuse~UID" + std::to_string(word.m_u64Word) + ".bin";
	EXPECT_EQ(CacheFile(first), expected);
	ASSERT_TRUE(std::filesystem::exists(expected));
	// The first 4 bytes hold the binary's format code, so a useful file must be longer than that.
	EXPECT_GT(std::filesystem::file_size(expected), 4u);
	// Written whole beside its place and renamed: no temporary file is left.
	unsigned files = 0;
	for (auto const& entry : std::filesystem::directory_iterator(std::filesystem::path(expected).parent_path()))
		files += entry.is_regular_file() ? 1u : 0u;
	EXPECT_EQ(files, 1u);

	NewRun();
	oCShaderVariant& second = MakeVariant("u_Diffuse.px.ot", word);
	EXPECT_EQ(InstallCounting(second, ok), 0u) << "loaded from the cache";
	ASSERT_TRUE(ok);
	oGlslShaderInfo const* info = oGlslShaderInfo::Of(second);
	ASSERT_NE(info, nullptr);
	// The stored file is a program binary, so the parameter list has to be read back from GL after
	// loading it.
	EXPECT_NE(Param(second, "boneMatrix"), nullptr) << "uniforms read from the loaded program";
	EXPECT_GE(info->m_aiLocations[0], 0);
}

TEST_F(GlslCache, BadFilesAreRemovedAndRebuilt)
{
	oCShaderVariant& seed = MakeVariant("u_Diffuse.px.ot", P(0));
	bool ok = false;
	InstallCounting(seed, ok);
	ASSERT_TRUE(ok);
	std::string const path = CacheFile(seed);
	std::string const good = oTestReadFile(path);
	ASSERT_GT(good.size(), 4u);
	// Changes bytes 0 and 3, both inside the format code, and leaves the program data as it was.
	std::string foreign = good;
	foreign[0] = char(foreign[0] ^ 0x5A);
	foreign[3] = char(0x7F);
	// Keeps the valid format code and the length but fills the rest with one byte value: a file of
	// 1004 bytes keeps 4 and has 1000 replaced. The code check passes, and the driver itself has
	// to turn the data down.
	std::string refused = good.substr(0, 4) + std::string(good.size() - 4, '\x11');
	struct
	{
		std::string m_sContent;
		bool m_bOld;
		char const* m_szWhy;
	} const cases[] = {
		{foreign, false, "a format code the driver does not list"},
		{good, true, "a file older than the executable"},
		{good.substr(0, 4), false, "a 4-byte file"},
		{refused, false, "a binary the driver refuses"},
	};
	for (auto const& c : cases)
	{
		NewRun();
		// Write takes a path relative to the test folder, hence the cut at the length of m_sRoot.
		// The new builder is already set up, so the damaged file is met by the install and not by
		// the folder's clean-up.
		ASSERT_TRUE(m_oDir.Write(path.substr(m_sRoot.size()), c.m_sContent));
		if (c.m_bOld)
		{
			// Sets access and modification time to 1000 seconds after the epoch, well before the
			// executable was made.
			struct utimbuf const times = {1000, 1000};
			ASSERT_EQ(utime(path.c_str(), &times), 0);
		}
		oCShaderVariant& variant = MakeVariant("u_Diffuse.px.ot", P(0));
		EXPECT_EQ(InstallCounting(variant, ok), 2u) << c.m_szWhy << ": built again";
		EXPECT_TRUE(ok) << c.m_szWhy;
		DrainGlErrors(); // a refused binary may also raise a GL error
		std::string const rewritten = oTestReadFile(path);
		// The three checks serve different rows: the format code shows that the foreign file was
		// replaced, the size that the 4-byte file was, and the time that the old file was.
		EXPECT_EQ(rewritten.substr(0, 4), good.substr(0, 4)) << c.m_szWhy << ": written again whole";
		EXPECT_GT(rewritten.size(), 4u) << c.m_szWhy;
		EXPECT_GT(oGetFileLastModifTime(oCTStr<char>(path.c_str())), 1000) << c.m_szWhy;
	}
}

TEST_F(GlslCache, NewBuildLabelLeavesOnlyItsFolder)
{
	std::string const local = m_sRoot + "_LocalData/";
	std::string const current = std::string("Glsl_") + m_pBuilder->GetRendererId().GetPtr() + "_";
	ASSERT_TRUE(m_oDir.MakeFolder("_LocalData/GlslOlder/sub"));
	ASSERT_TRUE(m_oDir.Write("_LocalData/GlslOlder/sub/a.bin", "x"));
	ASSERT_TRUE(m_oDir.MakeFolder("_LocalData/Other"));
	// A link named like a cache folder, to a folder outside the cache.
	ASSERT_TRUE(m_oDir.MakeFolder("outside"));
	ASSERT_TRUE(m_oDir.Write("outside/keep.txt", "keep"));
	std::filesystem::create_directory_symlink(m_sRoot + "outside", local + "GlslLinked");
	// A copy of the label, needed because the next line changes the label for the whole process.
	oCTString<char> const before(oBuild::GetLabel());
	oBuild::SetLabel(oCTStrLiteral<char>("NextBuild"));
	NewRun();
	// Restored before the first assertion that could leave the test, so a failure does not pass
	// the changed label on to later tests.
	oBuild::SetLabel(before);
	std::vector<std::string> glsl;
	// Counts real entries whose name begins with Glsl; the link is left out whether or not it is
	// still there. A single result means that GlslOlder went together with its subfolder.
	for (auto const& entry : std::filesystem::directory_iterator(local))
		if (entry.path().filename().string().rfind("Glsl", 0) == 0 && !entry.is_symlink())
			glsl.push_back(entry.path().filename().string());
	ASSERT_EQ(glsl.size(), 1u);
	EXPECT_EQ(glsl[0], current + "NextBuild");
	EXPECT_TRUE(m_oDir.Exists("_LocalData/Other")) << "folders not named Glsl stay";
	EXPECT_TRUE(m_oDir.Exists("outside/keep.txt")) << "nothing is removed through a link";
}

TEST_F(Glsl, ForwardLitAndShadowShadersBuild)
{
	m_pBuilder->InitializeCache(false);
	P lit = Word({{P::LightCount, 4}, {P::LightType0, 0}, {P::LightType1, 0}, {P::LightType2, 1}, {P::LightType3, 6}, {P::Specular0, 1}});
	// Index 2 is the spot light among the four types 0, 0, 1 and 6, which is why the first row
	// asks for shadowTexture2.
	lit.SetShadow(2, true);
	struct
	{
		char const* m_szDescription;
		P m_oWord;
		char const* m_szUniform; // null: none asked
		char const* m_szWhy;
	} const cases[] = {
		{"u_ForwardLit.px.ot", lit, "shadowTexture2", "two omni, a shadowed spot, an ambient light"},
		{"u_ForwardLit.px.ot", Word({{P::LightCount, 1}, {P::LightType0, 2}}), "lightsDirArray", "one directional light"},
		{"u_ForwardLit.px.ot", Word({{P::LightCount, 6}}), "u_color", "unlit"},
		{"u_ForwardLit.px.ot", Word({{P::LightCount, 5}, {P::LinearFog, 1}, {P::BinaryDiscard, 1}}), "f4FogColor", "overflow, fog, discard"},
		{"shadow.px.ot", Word({{P::LightCount, 6}}), nullptr, "depth only"},
		{"K7_PBR_binary_shadow.px.ot", Word({{P::LightCount, 6}}), "u_DiffuseMap", "cut-out depth"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCShaderVariant& variant = MakeVariant(c.m_szDescription, c.m_oWord);
		ASSERT_TRUE(m_pBuilder->InstallShaderVariant(variant));
		// The depth-only row names no uniform, so for it a successful build is the whole check.
		if (c.m_szUniform)
		{
			EXPECT_NE(Param(variant, c.m_szUniform), nullptr);
		}
	}
}
