#pragma once
// A render module for the resource tests: it records every install and
// uninstall of textures, materials, mesh buffers, meshes and geometries in order, and
// refuses the kinds a test asks it to. Construct one per test (it is the
// render-module singleton while it lives). oCTRecordingRenderModule puts the
// same recording on another module of the chain (the 3D module).
//
//     oCRecordingRenderModule module;
//     buffer->InstallResource();
//     EXPECT_EQ(module.Count("InstallMeshBuffer"), 1);

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Render/Meshes/oGeometry.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Shaders/oShader.h"
#include "Render/Meshes/oSkeleton.h"
#include "Render/Materials/oTexture.h"

template <class TBase>
class oCTRecordingRenderModule : public TBase
{
public:
	oCTStr<char> GetName() const override { return oCTStrLiteral<char>("RecordingRenderModule"); }
	void StepRun(oSTime const&) override {}

	bool InstallTexture(oCTexture&) override { return _Record("InstallTexture"); }
	bool UninstallTexture(oCTexture&) override { return _Record("UninstallTexture"); }
	bool InstallMeshBuffer(oCMeshBuffer&) override { return _Record("InstallMeshBuffer"); }
	bool UninstallMeshBuffer(oCMeshBuffer&) override { return _Record("UninstallMeshBuffer"); }
	bool InstallMaterial(oCMaterial&) override { return _Record("InstallMaterial"); }
	bool UninstallMaterial(oCMaterial&) override { return _Record("UninstallMaterial"); }
	bool InstallMesh(oCMesh&) override { return _Record("InstallMesh"); }
	bool UninstallMesh(oCMesh&) override { return _Record("UninstallMesh"); }
	bool InstallGeometry(oCGeometry&) override { return _Record("InstallGeometry"); }
	bool UninstallGeometry(oCGeometry&) override { return _Record("UninstallGeometry"); }

	int Count(std::string const& call) const
	{
		int n = 0;
		for (std::string const& c : m_asCalls)
			n += c == call ? 1 : 0;
		return n;
	}

	std::vector<std::string> m_asCalls;
	// Calls answered false (still recorded).
	std::vector<std::string> m_asRefused;

protected:
	bool _Record(char const* call)
	{
		m_asCalls.emplace_back(call);
		for (std::string const& r : m_asRefused)
			if (r == call)
				return false;
		return true;
	}
};
typedef oCTRecordingRenderModule<oIRenderModule> oCRecordingRenderModule;

// Adds shader programs to the recording: a variant gets its program (the back
// end's object) unless the test refuses programs, and binds are recorded.
template <class TBase>
class oCTRecordingProgramsModule : public oCTRecordingRenderModule<TBase>
{
public:
	bool InstallShaderVariant(oCShaderVariant& variant) override
	{
		variant.m_pApiData = m_bPrograms ? this : nullptr;
		return m_bPrograms;
	}
	bool UninstallShaderVariant(oCShaderVariant& variant) override
	{
		variant.m_pApiData = nullptr;
		return true;
	}
	void BindShaderVariant(oCShaderVariant&) override { this->m_asCalls.emplace_back("Bind"); }
	void UnBindShaderVariant(oCShaderVariant&) override { this->m_asCalls.emplace_back("Unbind"); }

	bool m_bPrograms = true;
};

// Empties the graphic-resource libraries after each test, while the class
// registry that destroys parameters still lives (the libraries' default
// resources would otherwise outlive it).
class oCGraphicResourceTest : public ::testing::Test
{
protected:
	void TearDown() override
	{
		g_oGeometryLibrary.Clear();
		g_oMeshLibrary.Clear();
		g_oMaterialLibrary.Clear();
		g_oMeshBufferLibrary.Clear();
		g_oSkeletonLibrary.Clear();
		g_oShaderLibrary.Clear();
		g_oShaderVariantLibrary.Clear();
	}
};
