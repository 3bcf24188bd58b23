#pragma once
// GLSL on a headless Mesa context: GlslSourcesTest gives a resource root in a
// temporary folder with the game's shader sources and a test's probes;
// GlslModuleTest adds the GLSL render module on them.
//
//     class MyTest : public GlslModuleTest {};
//     TEST_F(MyTest, X) {
//         oCShaderVariant& v = Build("u_TexturedUnlit");
//         Module().BindShaderVariant(v); ...
//     }

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GlEngine/oGlMeshBuffer.h"
#include "GlEngine/oGlslRenderModule.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Shaders/oShader.h"
#include "Resource/oArchive.h"
#include "Resource/oLibrary.h"
#include "Support/GlTestContext.h"
#include "Support/TestFiles.h"
#include "Support/TestGraphicLibraries.h"

// Read-backs only the tests need, loaded beside the engine's table.
inline void oTestGetUniformfv(GLuint program, GLint location, GLfloat* out)
{
	using F = void(GLAPIENTRY*)(GLuint, GLint, GLfloat*);
	static F const f = reinterpret_cast<F>(SDL_GL_GetProcAddress("glGetUniformfv"));
	f(program, location, out);
}
inline void oTestGetUniformiv(GLuint program, GLint location, GLint* out)
{
	using F = void(GLAPIENTRY*)(GLuint, GLint, GLint*);
	static F const f = reinterpret_cast<F>(SDL_GL_GetProcAddress("glGetUniformiv"));
	f(program, location, out);
}

inline GLboolean oTestIsBuffer(GLuint name)
{
	using F = GLboolean(GLAPIENTRY*)(GLuint);
	static F const f = reinterpret_cast<F>(SDL_GL_GetProcAddress("glIsBuffer"));
	return f(name);
}

// A headless Mesa context with a resource root in a temporary folder that
// holds the game's shader sources (TarnResources/@shaders) and the probe
// shaders WriteProbes writes; variants build from the sources, not the cooked
// pairs. Derived fixtures uninstall their variants (m_aVariants) before
// calling TearDown; the shaders' archive entries are dropped here.
class GlslSourcesTest : public GlContextTest
{
protected:
	void SetUp() override
	{
		GlContextTest::SetUp();
		if (HasFatalFailure())
			return;
		m_bCookedBefore = oCRenderSettings::Get().m_bCookedVariants;
		oCRenderSettings::Grab().m_bCookedVariants = false;
		m_bSourcesSet = true;
		m_sRoot = m_oDir.Path();
		ASSERT_FALSE(m_sRoot.empty());
		ASSERT_TRUE(m_oDir.MakeFolder("@shaders"));
		for (auto const& entry : std::filesystem::directory_iterator(std::string(TARN_RESOURCES) + "/@shaders"))
			std::filesystem::copy_file(entry.path(), m_sRoot + "@shaders/" + entry.path().filename().string());
		WriteProbes();
		g_oArchiveManager.Init(oCTStr<char>(m_sRoot.c_str()));
		g_oArchiveManager.ScanSources();
	}
	void TearDown() override
	{
		if (m_bSourcesSet)
		{
			m_aVariants.clear();
			for (oCTResourcePtr<oCShader>& shader : m_aShaders)
				shader->m_pEntry = nullptr;
			m_aShaders.clear();
			g_oArchiveManager.ShutDown();
			oCRenderSettings::Grab().m_bCookedVariants = m_bCookedBefore;
		}
		GlContextTest::TearDown();
	}

	// Probe shaders a test writes before the archive is scanned.
	virtual void WriteProbes() {}

	// A probe with a pixel source only: the default vertex stage goes with it.
	void WriteShader(std::string const& name, std::string const& pixel)
	{
		ASSERT_TRUE(m_oDir.Write("@shaders/" + name + ".px.ot", "// probe\n"));
		ASSERT_TRUE(m_oDir.Write("@shaders/" + name + ".gl.px", pixel));
	}
	void WriteShader(std::string const& name, std::string const& vertex, std::string const& pixel)
	{
		WriteShader(name, pixel);
		ASSERT_TRUE(m_oDir.Write("@shaders/" + name + ".gl.vx", vertex));
	}

	// A variant of the shader of that description (".px.ot" included), not
	// yet built; kept until TearDown.
	oCShaderVariant& MakeVariant(std::string const& description, oCShaderCompileParam const& word)
	{
		oCTResourcePtr<oCShader> shader = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest(0));
		shader->m_pEntry = g_oArchiveManager.FindArchiveEntry(oCResourceRef("shaders", description.c_str()));
		EXPECT_NE(shader->m_pEntry, nullptr) << description;
		oCTResourcePtr<oCShaderVariant> variant = g_oShaderVariantLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		variant->m_oWord = word;
		variant->m_pShader = shader.Get();
		m_aShaders.push_back(shader);
		m_aVariants.push_back(variant);
		return *variant;
	}

	oCTestTempDir m_oDir;
	std::string m_sRoot;
	std::vector<oCTResourcePtr<oCShader>> m_aShaders;
	std::vector<oCTResourcePtr<oCShaderVariant>> m_aVariants;

private:
	bool m_bCookedBefore = true;
	bool m_bSourcesSet = false;
};

// A GLSL render module, initialised, with its module resources loaded (what
// it says of files it lacks kept off the test's output).
inline std::unique_ptr<oCGlslRenderModule> oTestStartGlslModule()
{
	auto module = std::make_unique<oCGlslRenderModule>();
	module->InitializeModule();
	bool const saved = oPlatform::IsCommandLineMode();
	oPlatform::SetCommandLineMode(true);
	testing::internal::CaptureStderr();
	module->LoadModuleResources();
	testing::internal::GetCapturedStderr();
	oPlatform::SetCommandLineMode(saved);
	return module;
}

// The GLSL render module as the render-module singleton on those sources,
// initialised and with its module resources (fallback textures, instance
// buffers) loaded.
class GlslModuleTest : public GlslSourcesTest
{
protected:
	void SetUp() override
	{
		GlslSourcesTest::SetUp();
		if (HasFatalFailure())
			return;
		m_pModule = oTestStartGlslModule();
	}
	void TearDown() override
	{
		if (m_pModule)
		{
			for (oCTResourcePtr<oCShaderVariant>& variant : m_aVariants)
				m_pModule->UninstallShaderVariant(*variant);
			m_aVariants.clear();
			for (oCTResourcePtr<oCShader>& shader : m_aShaders)
				shader->m_pEntry = nullptr;
			m_aShaders.clear();
			m_aMeshes.clear();
			m_pModule->FreeModuleResources();
			oFlushGraphicLibraries();
			m_pModule->TerminateModule();
			m_pModule.reset();
		}
		GlslSourcesTest::TearDown();
	}

	// A built variant of the shader of that name (".px.ot" added).
	oCShaderVariant& Build(std::string const& name, oCShaderCompileParam const& word = oCShaderCompileParam(0))
	{
		oCShaderVariant& variant = MakeVariant(name + ".px.ot", word);
		EXPECT_TRUE(m_pModule->InstallShaderVariant(variant)) << name;
		return variant;
	}

	GLuint Program(oCShaderVariant const& variant) const
	{
		oGlslShaderInfo const* info = oGlslShaderInfo::Of(variant);
		return info ? info->m_uProgram : 0;
	}

	// An installed mesh buffer filled by `fill` (kept until TearDown).
	template <class F>
	oCMeshBuffer& Mesh(F&& fill)
	{
		oCTResourcePtr<oCMeshBuffer> buffer = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow | oCMeshBuffer::c_uRequestKeepRamData));
		buffer->Lock();
		fill(buffer->GrabMeshes().GrabSingle());
		buffer->AddLockFlags(oCMeshBuffer::c_uLockVertices);
		buffer->Unlock();
		m_aMeshes.push_back(buffer);
		return *buffer;
	}

	oCGlslRenderModule& Module() { return *m_pModule; }

	std::unique_ptr<oCGlslRenderModule> m_pModule;
	std::vector<oCTResourcePtr<oCMeshBuffer>> m_aMeshes;
};
