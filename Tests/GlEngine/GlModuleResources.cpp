/*
 * Loads the module's resources afresh for each test, keeping what was printed to stderr meanwhile,
 * then checks them through the module's getters and through GL itself. Texture checks go down to
 * the pixels read back and the GL names, so they cover the upload and the deletion as well as the
 * objects in memory. Teardown frees the resources and flushes the graphic libraries while the base
 * fixture's context is still up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlEngine/oGlBuffer.h"
#include "GlEngine/oGlRenderModule.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Shaders/oShader.h"
#include "Render/Materials/oTexture.h"
#include "Support/GlTestContext.h"
#include "Support/TestFiles.h"
#include "Support/TestGraphicLibraries.h"

// The render module's shared resources on a headless Mesa context.
class GlModuleResourcesTest : public GlContextTest
{
protected:
	void SetUp() override
	{
		GlContextTest::SetUp();
		// A fatal assertion in the base SetUp only returns from that function, so this one has to
		// stop by itself.
		if (HasFatalFailure())
			return;
		m_oModule.InitializeModule();
		// The mode is process-wide, so it is put back after loading for the tests that follow.
		bool const saved = oPlatform::IsCommandLineMode();
		oPlatform::SetCommandLineMode(true);
		testing::internal::CaptureStderr();
		m_oModule.LoadModuleResources();
		m_sPrinted = testing::internal::GetCapturedStderr();
		oPlatform::SetCommandLineMode(saved);
	}
	void TearDown() override
	{
		// The texture test has already freed the resources by itself, so this call must also work
		// a second time.
		m_oModule.FreeModuleResources();
		oFlushGraphicLibraries();
		GlContextTest::TearDown();
	}

	oIGlRenderModule m_oModule;
	std::string m_sPrinted;
};

TEST_F(GlModuleResourcesTest, ConstantTexturesReadBackAsTheirColours)
{
	// Indexed by constant texture number, so the order follows oSConstantTexture and there must be
	// an entry for each number below Count.
	std::vector<std::vector<int>> const colours = {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255},
		{255, 0, 0, 255}, {0, 0, 0, 0}, {136, 136, 136, 255}, {128, 128, 255, 255}};
	std::vector<GLuint> names;
	for (unsigned i = 0; i < oSConstantTexture::Count; ++i)
	{
		oCTexture* t = m_oModule.GetConstantTexture(i);
		ASSERT_NE(t, nullptr);
		ASSERT_NE(t->m_pApiData, nullptr) << "texture " << i << " reached GL";
		// No expected colour contains a 7, so a read that reports success but writes nothing still
		// fails the comparison.
		unsigned char pixel[4] = {7, 7, 7, 7};
		ASSERT_TRUE(m_oModule.GetTextureBufferFromVideoMemory(*t, pixel, oCUInt2(1, 1))) << i;
		EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2], pixel[3]}), colours[i]) << "texture " << i;
		EXPECT_FALSE(m_oModule.GetTextureBufferFromVideoMemory(*t, pixel, oCUInt2(2, 1))) << "a size not the texture's";
		// Names are noted while the API data exists, to ask GL about them after the freeing.
		names.push_back(static_cast<oCGlTexture*>(t->m_pApiData)->m_uName);
	}
	EXPECT_EQ(m_oModule.BuildSafeTexture(nullptr), m_oModule.GetConstantTexture(oSConstantTexture::White));

	// Changed pixels of an installed texture upload again at the unlock.
	oCTexture& grey = *m_oModule.GetConstantTexture(oSConstantTexture::MidGrey);
	grey.Lock();
	grey.SetAllPixels(oCColor(0.f, 1.f, 0.f, 1.f));
	grey.Unlock();
	unsigned char pixel[4] = {};
	ASSERT_TRUE(m_oModule.GetTextureBufferFromVideoMemory(grey, pixel, oCUInt2(1, 1)));
	EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2], pixel[3]}), (std::vector<int>{0, 255, 0, 255}));

	m_oModule.FreeModuleResources();
	g_oTextureLibrary.Clear(); // released dynamic textures go at the library's flush
	for (GLuint name : names)
		EXPECT_EQ(g_oGl.IsTexture(name), GL_FALSE) << "freeing the resources deletes their GL textures";
}

TEST_F(GlModuleResourcesTest, MaterialsQuadAndTheMissingShadersArchive)
{
	// The match is letter for letter, spelling included, so this string has to change together
	// with the message.
	EXPECT_NE(m_sPrinted.find("Message: 'shaders' archive not found. Engine cannto start properly"), std::string::npos) << m_sPrinted;
	EXPECT_EQ(m_oModule.GetShadersArchive(), nullptr) << "start-up went on without it";
	ASSERT_NE(m_oModule.GetDefaultMaterial(oSDefaultMaterial::Wireframe), nullptr);
	EXPECT_TRUE(m_oModule.GetDefaultMaterial(oSDefaultMaterial::Wireframe)->m_bWireframe);
	EXPECT_EQ(oTestStr(m_oModule.GetDefaultMaterial(oSDefaultMaterial::Red)->GetShaderRef().GetPath()), "u_EmissiveColor.px.ot");
	EXPECT_TRUE(m_oModule.GetDefaultMaterial(oSDefaultMaterial::Empty)->GetShaderRef().IsEmpty());
	ASSERT_NE(m_oModule.GetFullScreenQuadMesh(), nullptr);
	EXPECT_EQ(m_oModule.GetFullScreenQuadMesh()->GetVertexCount(), 4u);
	EXPECT_EQ(m_oModule.GetFullScreenQuadMesh()->GetTriangleCount(), 2u);
	EXPECT_NE(m_oModule.GetDefaultFont(), nullptr);
	oSTime now;
	now.SetCurrent(3.f);
	m_oModule.StepRun(now);
	EXPECT_EQ(m_oModule.GetTimeParam()->m_tValue, 3.f);
}

TEST_F(GlModuleResourcesTest, TexturesPastTheLimitAreRefused)
{
	oCTResourcePtr<oCTexture> big = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	big->Lock();
	// One texel too wide and only one high: with a limit of 16384 this asks for 16385 x 1, which
	// breaks the limit while needing few pixels.
	big->SetDimensions(oCUInt2(m_oModule.GetMaxTextureSize() + 1, 1));
	big->Unlock();
	EXPECT_FALSE(m_oModule.InstallTexture(*big));
	EXPECT_EQ(big->m_pApiData, nullptr) << "nothing made";
}
