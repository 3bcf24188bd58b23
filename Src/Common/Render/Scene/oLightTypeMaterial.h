#pragma once
// Light type materials: what the deferred light layer draws one light of a
// kind with. A light type material owns the material of the light's pass
// (a deferred lighting shader) and the parameters of that pass, and copies
// one light's values into them before the light is drawn. The layer fills the
// four common parameters and the geometry-buffer textures each frame; the
// engine's four kinds below light directional, ambient, omni and spot lights
// with the "DeferredPbrLight*" shaders; the game may install its own kinds.
//
//     oCGenPbrOmniLightTypeMaterial omni;
//     omni.Init();                              // "DeferredPbrLightOmni", no fog
//     oSLightRenderSettings record(light);
//     omni.ApplyLightParam(record);             // position, colour, radius, radius squared
//
// Main thread only.

#include "Reflection/oRegisterClass.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Resource/oGlobalResourceRef.h"
#include "Resource/oLibrary.h"

class oCMaterial;
class oCRenderTarget;
class oCShader;
struct oSLightRenderSettings;

// The shader descriptions of the four kinds in the "shaders" archive.
extern oCTGlobalResourceRef<oCShader> g_rrDefaultPbrLightsDir;  // "DeferredPbrLightDir.px.ot"
extern oCTGlobalResourceRef<oCShader> g_rrDefaultPbrLightsAmb;  // "DeferredPbrLightAmb.px.ot"
extern oCTGlobalResourceRef<oCShader> g_rrDefaultPbrLightsOmni; // "DeferredPbrLightOmni.px.ot"
extern oCTGlobalResourceRef<oCShader> g_rrDefaultPbrLightsSpot; // "DeferredPbrLightSpot.px.ot"

class oILightTypeMaterial
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oILightTypeMaterial, 277312614)
	oREFLECTED_ABSTRACT

public:
	oILightTypeMaterial();
	virtual ~oILightTypeMaterial();
	oILightTypeMaterial(oILightTypeMaterial const&) = delete;
	oILightTypeMaterial& operator=(oILightTypeMaterial const&) = delete;

	// A new dynamic material and the four common parameters ("u_InvViewProj",
	// "u_InvProj", "u_InvView", "u_EyePos"); kinds add theirs after them.
	virtual void Init();
	// Copies the record's light into the kind's parameters, each marked
	// modified; the record's light is of the kind's class.
	virtual void ApplyLightParam(oSLightRenderSettings& light) {}

	// Points "u_MRT1", "u_MRT2", "u_MRT3" at colour targets 0 (albedo), 1
	// (roughness, metalness) and 2 (normals) of a view layer's target and
	// "u_RawDepth" at its depth (the layout is TarnResources/@shaders/
	// sh_gbuffer.glh). Only the texture parameters of those names that the
	// kind has are set, the game's kinds included; a target slot that is empty
	// leaves the parameter empty. The number of parameters set.
	unsigned BindGeometryBuffers(oCRenderTarget const& gbuffer);

	oCMaterial* GetMaterial() const { return m_pMaterial.Get(); }
	oCShaderParamSet const& GetParams() const { return m_oParams; }
	oCShaderParamSet& GrabParams() { return m_oParams; }

	oCMatrix4ShaderParam* m_pInvViewProj = nullptr;
	oCMatrix4ShaderParam* m_pInvProj = nullptr;
	oCMatrix4ShaderParam* m_pInvView = nullptr;
	oCVec3ShaderParam* m_pEyePos = nullptr;

protected:
	// Locks the material, names its shader and takes it off the fog permutation.
	void _SetShader(oCTStr<char> const& shaderName);

	oCTResourcePtr<oCMaterial> m_pMaterial;
	oCShaderParamSet m_oParams;
};

class oCGenPbrDirLightTypeMaterial : public oILightTypeMaterial
{
	oREFLECTED_VIRTUAL_CLASS(oCGenPbrDirLightTypeMaterial, oILightTypeMaterial, 278264957)
public:
	void Init() override;
	// Direction: the negated at-axis of the rotation, normalised unless
	// (almost) zero; the light's diffuse intensity.
	void ApplyLightParam(oSLightRenderSettings& light) override;

	oCVec3ShaderParam* m_pDirection = nullptr;
	oCVec4ShaderParam* m_pColor = nullptr;
	oCFloatShaderParam* m_pIntensity = nullptr;
	oCTextureShaderParam* m_apMrt[3] = {};
	oCTextureShaderParam* m_pRawDepth = nullptr;
};

class oCGenPbrAmbLightTypeMaterial : public oILightTypeMaterial
{
	oREFLECTED_VIRTUAL_CLASS(oCGenPbrAmbLightTypeMaterial, oILightTypeMaterial, 278264958)
public:
	void Init() override;
	void ApplyLightParam(oSLightRenderSettings& light) override;

	oCVec4ShaderParam* m_pColor = nullptr;
	oCFloatShaderParam* m_pIntensity = nullptr;
	oCTextureShaderParam* m_apMrt[3] = {};
};

class oCGenPbrOmniLightTypeMaterial : public oILightTypeMaterial
{
	oREFLECTED_VIRTUAL_CLASS(oCGenPbrOmniLightTypeMaterial, oILightTypeMaterial, 277312661)
public:
	void Init() override;
	// The intensity sent is the range squared (the shader's squared radius),
	// not the light's diffuse intensity.
	void ApplyLightParam(oSLightRenderSettings& light) override;

	oCVec3ShaderParam* m_pPosition = nullptr;
	oCVec4ShaderParam* m_pColor = nullptr;
	oCFloatShaderParam* m_pIntensity = nullptr;
	oCFloatShaderParam* m_pRadius = nullptr;
	oCTextureShaderParam* m_apMrt[3] = {};
	oCTextureShaderParam* m_pRawDepth = nullptr;
};

class oCGenPbrSpotLightTypeMaterial : public oILightTypeMaterial
{
	oREFLECTED_VIRTUAL_CLASS(oCGenPbrSpotLightTypeMaterial, oILightTypeMaterial, 283097828)
public:
	void Init() override;
	void ApplyLightParam(oSLightRenderSettings& light) override;

	oCTextureShaderParam* m_apMrt[3] = {};
	oCTextureShaderParam* m_pRawDepth = nullptr;
	oCVec3ShaderParam* m_pPosition = nullptr;
	oCVec3ShaderParam* m_pDirection = nullptr;
	oCVec4ShaderParam* m_pColor = nullptr;
	oCFloatShaderParam* m_pIntensity = nullptr;
	oCFloatShaderParam* m_pRadius = nullptr;
	oCFloatShaderParam* m_pConeCos = nullptr;     // cosine of the node's half angle
	oCFloatShaderParam* m_pMinDistance = nullptr; // where the lit range starts
};
