#include "GlEngine/oGlslRenderModule.h"

#include "GlEngine/oGlMeshBuffer.h"
#include "GlEngine/oGlStates.h"
#include "GlEngine/oGlVertexBind.h"
#include "Kernel/oApplication.h"
#include "Render/oDrawPrimitive.h"
#include "Render/oMeshBuffer.h"
#include "Render/oShader.h"

oCGlslRenderModule::oCGlslRenderModule()
{
	for (int& unit : m_aiTextureUnits)
		unit = -1;
}

oCGlslRenderModule::~oCGlslRenderModule() = default;

void oCGlslRenderModule::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCGlslRenderModule)

	// --- engine module ---------------------------------------------------------------------------

	void oCGlslRenderModule::InitializeModule()
{
	oIGlRenderModule::InitializeModule();
	_ResetBinding();
	bool useCache = false;
	if (oCConfigFile const* file = GetConfigFile())
		file->ReadBool(oCTStrLiteral<char>("Render"), oCTStrLiteral<char>("UseLocalBinaryCache"), useCache);
	m_oBuilder.InitializeCache(useCache);
}

void oCGlslRenderModule::LoadModuleResources() { oIGlRenderModule::LoadModuleResources(); }

void oCGlslRenderModule::FreeModuleResources() { oIGlRenderModule::FreeModuleResources(); }

void oCGlslRenderModule::TerminateModule() { oIGlRenderModule::TerminateModule(); }

// --- shader variants -------------------------------------------------------------------------

bool oCGlslRenderModule::InstallShaderVariant(oCShaderVariant& variant) { return m_oBuilder.InstallShaderVariant(variant); }

bool oCGlslRenderModule::UninstallShaderVariant(oCShaderVariant& variant) { return m_oBuilder.UninstallShaderVariant(variant); }

oCTStr<char> oCGlslRenderModule::GetShaderExtension() const { return oCGlslShaderBuilder::GetShaderExtension(); }

// --- binding ---------------------------------------------------------------------------------

void oCGlslRenderModule::_ResetBinding()
{
	m_uBoundProgram = 0;
	m_pBoundInfo = nullptr;
	for (unsigned i = 0; i <= m_uHighestLocation && i < c_uTextureUnitTableSize; ++i)
		m_aiTextureUnits[i] = -1;
	m_uTextureUnitsUsed = 0;
	m_uHighestLocation = 0;
}

void oCGlslRenderModule::BindShaderVariant(oCShaderVariant&) {}

void oCGlslRenderModule::UnBindShaderVariant(oCShaderVariant&) {}

void oCGlslRenderModule::ApplyParamsToShaderVariant(oCShaderVariant&, oCShaderParamSet const&, oCShaderParamApplyHint const&) {}

int oCGlslRenderModule::_GetTextureUnit(int) { return -1; }

void oCGlslRenderModule::_UploadParam(oIShaderParam&, GLint) {}

// --- mesh buffers ----------------------------------------------------------------------------

bool oCGlslRenderModule::UninstallMeshBuffer(oCMeshBuffer&) { return true; }

// --- draws -----------------------------------------------------------------------------------

void oCGlslRenderModule::DrawPrimitive(oCDrawPrimitiveEx const& primitive, oCRenderContext* context, oCRenderEffect* effect)
{
	oIGlRenderModule::DrawPrimitive(primitive, context, effect);
	if (primitive.m_pMeshBuffer)
		DrawMesh(primitive, context, effect);
	else if (primitive.m_pParticleData)
		DrawParticles(primitive, context);
}

void oCGlslRenderModule::DrawMesh(oCDrawPrimitiveEx const&, oCRenderContext*, oCRenderEffect*) {}

void oCGlslRenderModule::_UploadBoneMatrices(oCDrawPrimitiveEx const&) {}
