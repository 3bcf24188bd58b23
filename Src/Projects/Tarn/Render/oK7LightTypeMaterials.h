#pragma once
// The game's four light-type materials, which the game pipeline installs on
// its deferred lights layer in place of the engine's: each selects one of
// the game's PBR light shaders ("K7_PBR_*"), declares the parameters that
// shader reads and fills them from one light before the layer draws it.
//
//     oCK7PbrDirLightTypeMaterial* sun = new oCK7PbrDirLightTypeMaterial;
//     sun->Init();                                    // the parameters, then the shader
//     lights.OverrideDefaultLightTypeMaterial(sun, oSLightType::Directional);
//     ...                                             // the layer, per visible light:
//     sun->ApplyLightParam(record);                   // direction, colour, matrices, shadow
//
// The geometry-buffer inputs are "MRT1" to "MRT3" and "RawDepth" (omni and
// directional) or "u_MRT1" to "u_RawDepth" (spot and ambient); the pipeline
// binds them (BindGeometryBuffers). Shadows come from the shadow layers of
// the base layer of the game pipeline on the first render window's view;
// where there is none (no such pipeline, no render light, no shadow layer)
// the shadow inputs keep their values. A light whose class is not the
// material's is left as it is. Main thread only.

#include "Render/Scene/oLightTypeMaterial.h"

#include "Math/Vectors/oMatrix.h"
#include "Render/Shaders/oShaderParam.h"

class oCK7RenderPipeline;

// The light's direction (the negated at-axis of its rotation, normalised
// unless its square is 3e-6 or less) and its view matrix (from its
// position along its at-axis, with its up axis).
oCVec3 oK7LightDirection(oSLightRenderSettings const& light);
oCMatrix4 oK7LightViewMatrix(oSLightRenderSettings const& light);
// The game pipeline of the first render window's view, else null.
oCK7RenderPipeline* oK7FindGamePipeline();

// The four textures of the geometry buffer into a game material's first
// four parameters: the base layer's colours 0 to 2 and its depth.
template <class TMaterial>
void oK7SetGeometryBuffers(TMaterial& material, oCTexture* albedo, oCTexture* surface, oCTexture* normals, oCTexture* depth)
{
	oCTexture* const textures[4] = {albedo, surface, normals, depth};
	oCTextureShaderParam* const params[4] = {material.m_apMrt[0], material.m_apMrt[1], material.m_apMrt[2], material.m_pRawDepth};
	for (unsigned i = 0; i < 4; ++i)
		if (params[i])
			params[i]->SetValue(oTTexturePtr(textures[i]));
}

class oCK7PbrDirLightTypeMaterial : public oILightTypeMaterial
{
	oREFLECTED_VIRTUAL_CLASS(oCK7PbrDirLightTypeMaterial, oILightTypeMaterial, 278519826)
public:
	static constexpr char const* c_sK7DeferredPbrDirLightShader = "K7_PBR_DirectionnalLight";
	// Extents at or below this (on either side) give a box of this size.
	static constexpr float c_fMinExtent = 0.1f;

	static constexpr char const* c_szLabel = "K7 Directional";
	oCK7PbrDirLightTypeMaterial() = default;
	oCTStr<char> GetLabel() const { return oCTStr<char>(c_szLabel); }
	void Init() override;
	void ApplyLightParam(oSLightRenderSettings& light) override;

	oCTextureShaderParam* m_apMrt[3] = {};
	oCTextureShaderParam* m_pRawDepth = nullptr;

	oCTextureShaderParam* m_pPcfPreCompute = nullptr;
	oCVec3ShaderParam* m_pLightDirection = nullptr;
	oCVec4ShaderParam* m_pLightColor = nullptr;
	oCFloatShaderParam* m_pLightIntensity = nullptr;
	oCMatrix4ShaderParam* m_pLightMatrix = nullptr;
	oCVec2ShaderParam* m_pNearFar = nullptr;
	oCFloatShaderParam* m_pRange = nullptr;
	oCBoolShaderParam* m_pComputeShadow = nullptr;
	oCTextureShaderParam* m_pShadowMap = nullptr;
	oCMatrix4ShaderParam* m_pShadowMatrix = nullptr;
	oCIntShaderParam* m_pShadowFilteringLevel = nullptr;
	oCBoolShaderParam* m_pLightOnlyInExtent = nullptr;
};

class oCK7PbrOmniLightTypeMaterial : public oILightTypeMaterial
{
	oREFLECTED_VIRTUAL_CLASS(oCK7PbrOmniLightTypeMaterial, oILightTypeMaterial, 278519833)
public:
	static constexpr char const* c_sK7DeferredPbrOmniLightShader = "K7_PBR_OmniLight";

	static constexpr char const* c_szLabel = "K7 Omni";
	oCK7PbrOmniLightTypeMaterial() = default;
	oCTStr<char> GetLabel() const { return oCTStr<char>(c_szLabel); }
	void Init() override;
	void ApplyLightParam(oSLightRenderSettings& light) override;

	oCTextureShaderParam* m_apMrt[3] = {};
	oCTextureShaderParam* m_pRawDepth = nullptr;

	oCVec3ShaderParam* m_pLightPosition = nullptr;
	oCVec4ShaderParam* m_pLightColor = nullptr;
	oCFloatShaderParam* m_pLightIntensity = nullptr;
	oCFloatShaderParam* m_pLightRadius = nullptr;
	oCMatrix4ShaderParam* m_pLightMatrix = nullptr;
};

class oCK7PbrSpotLightTypeMaterial : public oILightTypeMaterial
{
	oREFLECTED_VIRTUAL_CLASS(oCK7PbrSpotLightTypeMaterial, oILightTypeMaterial, 283099032)
public:
	static constexpr char const* c_sK7DeferredPbrSpotLightShader = "K7_PBR_SpotLight";

	static constexpr char const* c_szLabel = "K7 Spot";
	oCK7PbrSpotLightTypeMaterial() = default;
	oCTStr<char> GetLabel() const { return oCTStr<char>(c_szLabel); }
	void Init() override;
	void ApplyLightParam(oSLightRenderSettings& light) override;

	oCTextureShaderParam* m_apMrt[3] = {};
	oCTextureShaderParam* m_pRawDepth = nullptr;

	oCVec3ShaderParam* m_pLightPosition = nullptr;
	oCVec3ShaderParam* m_pLightDirection = nullptr;
	oCVec4ShaderParam* m_pLightColor = nullptr;
	oCFloatShaderParam* m_pLightIntensity = nullptr;
	// The cone's half angle, radians.
	oCFloatShaderParam* m_pLightRadius = nullptr;
	oCFloatShaderParam* m_pLightMaxDist = nullptr;
	oCBoolShaderParam* m_pComputeShadow = nullptr;
	oCTextureShaderParam* m_pShadowMap = nullptr;
	oCMatrix4ShaderParam* m_pShadowMatrix = nullptr;
	oCIntShaderParam* m_pShadowFilteringLevel = nullptr;
};

class oCK7PbrAmbLightTypeMaterial : public oILightTypeMaterial
{
	oREFLECTED_VIRTUAL_CLASS(oCK7PbrAmbLightTypeMaterial, oILightTypeMaterial, 283625207)
public:
	static constexpr char const* c_sK7DeferredPbrAmbLightShader = "K7_PBR_AmbLight";

	static constexpr char const* c_szLabel = "K7 Ambient";
	oCK7PbrAmbLightTypeMaterial() = default;
	oCTStr<char> GetLabel() const { return oCTStr<char>(c_szLabel); }
	void Init() override;
	void ApplyLightParam(oSLightRenderSettings& light) override;

	oCTextureShaderParam* m_apMrt[3] = {};
	oCTextureShaderParam* m_pRawDepth = nullptr;

	oCVec4ShaderParam* m_pLightColor = nullptr;
	oCFloatShaderParam* m_pLightIntensity = nullptr;
};
