// TarnCook on PNG textures whose settings beside them list image
// processors: the cooked textures, read back, have the sizes the processors
// give, with a chain of halved mips; an unknown processor fails its cook
// naming the file and the name, and leaves no cooked file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Render/Materials/oTexture.h"
#include "Render/Shaders/oShader.h"
#include "Serialization/oSerializer.h"
#include "Support/TestCook.h"
#include "Support/TestPng.h"

TEST(TextureCooker, ProcessorsShapeTheCookedTexture)
{
	std::filesystem::path const root = std::filesystem::temp_directory_path() / ("TarnTextures-" + std::to_string(getpid()));
	std::filesystem::remove_all(root);
	std::string const dir = root.string() + "/";
	struct
	{
		char const* m_szName;
		unsigned m_uW, m_uH;
		char const* m_szSettings;
		unsigned m_uCookedW, m_uCookedH;
	} const cases[] = {
		{"Stretch", 300, 200, "[ImageProcessors]\nProcessors = oCStretchSqPow2ImageProcessor\n", 512, 512},
		{"Pad", 3, 2, "[ImageProcessors]\nProcessors = oCBlitSqPow2ImageProcessor\n", 4, 4},
		{"Max", 1024, 300, "[ImageProcessors]\nProcessors = oCMaxSizeImageProcessor\n[oCMaxSizeImageProcessor]\nMaxWidth = 512\n", 512, 150},
		{"Both", 300, 200,
			"[ImageProcessors]\nProcessors = oCMaxSizeImageProcessor, oCBlitSqPow2ImageProcessor\n[oCMaxSizeImageProcessor]\nMaxWidth = 150\n", 256,
			256},
		{"Plain", 6, 4, nullptr, 6, 4},
	};
	for (auto const& c : cases)
	{
		std::filesystem::create_directories(root / "tex");
		ASSERT_TRUE(oTestWritePng(dir + "tex/" + c.m_szName + ".png", std::vector<uint8_t>(c.m_uW * c.m_uH * 4, 255), c.m_uW, c.m_uH));
		if (c.m_szSettings)
			oTestWriteSource(dir + "tex/" + c.m_szName + ".png.ini", c.m_szSettings);
	}
	oSCookRun const run = oTestCook(dir);
	EXPECT_EQ(run.m_iStatus, 0) << run.m_sOutput;
	for (auto const& c : cases)
	{
		oCTexture texture;
		std::string const cooked = dir + "_Cooking/tex/" + c.m_szName + ".png.Texture.gen";
		ASSERT_TRUE(oISerializable::LoadContentFromFile(texture, oCTStr<char>(cooked.c_str()), true)) << cooked;
		EXPECT_EQ(texture.GetSize(), oCUInt2(c.m_uCookedW, c.m_uCookedH)) << c.m_szName;
		unsigned w = c.m_uCookedW, h = c.m_uCookedH;
		for (oCTextureMip const& mip : texture.GetMips())
		{
			w /= 2, h /= 2;
			EXPECT_EQ(mip.m_uSize, w * h * 4) << c.m_szName << ": each mip is the level above halved";
		}
		EXPECT_EQ(w >= 2 && h >= 2, false) << c.m_szName << ": down to a side of 1";
	}

	// An unknown processor fails its cook, naming the file and the name.
	oTestWriteSource(dir + "tex/Plain.png.ini", "[ImageProcessors]\nProcessors = oCBlitSqPow2ImageProcessor, oCNoSuchProcessor\n");
	std::filesystem::last_write_time(dir + "tex/Plain.png.ini", std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
	oSCookRun const bad = oTestCook(dir);
	EXPECT_EQ(bad.m_iStatus, 1) << bad.m_sOutput;
	EXPECT_NE(bad.m_sOutput.find("tex/Plain.png: 'oCNoSuchProcessor' is not an image processor"), std::string::npos) << bad.m_sOutput;
	EXPECT_FALSE(std::filesystem::exists(dir + "_Cooking/tex/Plain.png.Texture.gen")) << "the settings changed: cooked again, and failed";
	std::filesystem::remove_all(root);
}

// The shipped UI skin is padded to a square power of two by its settings.
TEST(TextureCooker, TheShippedUiSkinIsPadded)
{
	oCTexture texture;
	std::string const cooked = std::string(TARN_RESOURCES) + "/_Cooking/ui/UI.png.Texture.gen";
	ASSERT_TRUE(oISerializable::LoadContentFromFile(texture, oCTStr<char>(cooked.c_str()), true)) << cooked;
	EXPECT_EQ(texture.GetSize(), oCUInt2(512, 512)) << "196 x 326 padded";
}

// TarnCook lists the words of each shader's profile beside its cooked pair.
TEST(TextureCooker, TheShippedShadersHaveTheirVariantLists)
{
	oCTVector<unsigned long long> words;
	std::string const shader = std::string(TARN_RESOURCES) + "/_Cooking/@shaders/u_GBufferSurface.px.ot";
	oCShaderVariant::GetShaderUseVariantsForLoading(oCTStr<char>(shader.c_str()), words);
	// Plain, fogged and skinned (a skinned fogged word is excluded), in enumeration order.
	oCShaderCompileParam plain(0);
	plain.Set(oCShaderCompileParam::ShadowQuality, 1);
	oCShaderCompileParam fogged = plain, skinned = plain;
	fogged.Set(oCShaderCompileParam::LinearFog, 1);
	skinned.Set(oCShaderCompileParam::Skinning, 1);
	ASSERT_EQ(words.GetLength(), 3u);
	EXPECT_EQ(words[0], plain.m_u64Word);
	EXPECT_EQ(words[1], fogged.m_u64Word);
	EXPECT_EQ(words[2], skinned.m_u64Word);
	words.Clear();
	std::string const none = std::string(TARN_RESOURCES) + "/_Cooking/@shaders/BrightPassFx.px.ot";
	oCShaderVariant::GetShaderUseVariantsForLoading(oCTStr<char>(none.c_str()), words);
	EXPECT_EQ(words.GetLength(), 0u) << "no profile, no list";
}
