#pragma once
// oCDeferredLightsRenderLayer: adds the light of the scene's omni lights
// into its target over a geometry buffer. Each frame it clears the target to
// black, then draws, for every omni light in view, a unit sphere scaled to the
// light's range with the "PrepassLightsOmni" shader, additively blended, one
// draw call per light (no batching). The shader reads the depth ("u_Z"), the
// world normal ("u_NZ") and the albedo ("u_AS") of the geometry buffer and
// finds each pixel's point with "u_InvViewProj"; the layer never binds those
// three textures: its creator (or the global material parameters) does.
//
//     oCDeferredLightsRenderLayer* lights = oNew<oCDeferredLightsRenderLayer>();
//     lights->CreateColorOnlyRt(view, oSTexturePixelFormat::RGBA16F, 1);
//     static_cast<oCTextureShaderParam*>(lights->GrabParams()._FindParam(oCGfxId("u_Z")))->SetValue(depth);
//     ... "u_NZ" and "u_AS" likewise: the normal and albedo buffers
//     lights->m_pSceneGraph = &graph;
//     lights->m_pCamera = &camera;
//     lights->m_fFadeStartDistance = 50.f;   // lights fade from 50 m...
//     lights->m_fMaxDistance = 100.f;        // ...to nothing at 100 m
//     pipeline.AddLayer(*lights);
//
// A light is drawn when it is an omni or spot light (types 3 and 2), visible,
// of a range (m_fDistMax) above 0, with a diffuse or an ambient intensity,
// its sphere touches the frustum, and its position, colour and range are
// finite (a NaN would poison the additive target). A sphere that reaches the
// camera's near plane is drawn instead as a screen-aligned disc through an
// orthographic camera at the origin. Without a scene graph or a camera the
// layer does nothing, not even its clear; a shader variant that does not
// bind leaves the target cleared. Main thread only.

#include "Math/Vectors/oMatrix.h"
#include "Render/Pipeline/oRenderLayer.h"
#include "Render/Shaders/oShaderParamSet.h"

class oCCamera;
class oCMaterial;
class oCMatrix4ShaderParam;
class oCMeshBuffer;
class oCSceneGraph;
class oCTextureShaderParam;
class oCVec4ShaderParam;

class oCDeferredLightsRenderLayer : public oCDependantRenderLayer
{
	oREFLECTED_VIRTUAL_CLASS(oCDeferredLightsRenderLayer, oCDependantRenderLayer, 221487540)
public:
	// The sphere, the parameters and the material.
	oCDeferredLightsRenderLayer();
	~oCDeferredLightsRenderLayer() override;
	oCDeferredLightsRenderLayer(oCDeferredLightsRenderLayer const&) = delete;
	oCDeferredLightsRenderLayer& operator=(oCDeferredLightsRenderLayer const&) = delete;

	void Render(oCRenderPipeline& pipeline, oCGfxView const& view) override;
	void SetSceneGraph(oCSceneGraph* graph) override { m_pSceneGraph = graph; }

	// "u_InvViewProj", "u_NormalInvView", "u_lightPos", "u_lightCol",
	// "u_lightRad", "u_Z", "u_NZ", "u_AS".
	oCShaderParamSet& GrabParams() { return m_oParams; }
	oCShaderParamSet const& GetParams() const { return m_oParams; }
	oCMaterial* GetMaterial() const { return m_pMaterial.Get(); }
	// Radius 1 about the origin.
	oCMeshBuffer* GetSphereMesh() const { return m_pSphereMesh.Get(); }

	// Camera distance (metres) from which a light's colour fades.
	float m_fFadeStartDistance = 0.f;
	// Lights farther than this are not drawn; 0: no distance test, no fade.
	float m_fMaxDistance = 0.f;
	oCSceneGraph* m_pSceneGraph = nullptr; // not owned
	oCCamera* m_pCamera = nullptr;         // not owned

private:
	oCTResourcePtr<oCMeshBuffer> m_pSphereMesh;
	oCShaderParamSet m_oParams;
	oCTResourcePtr<oCMaterial> m_pMaterial;
	oCTextureShaderParam* m_pDepth = nullptr;
	oCTextureShaderParam* m_pNormal = nullptr;
	oCTextureShaderParam* m_pAlbedo = nullptr;
	oCMatrix4ShaderParam* m_pInvViewProj = nullptr;
	oCMatrix4ShaderParam* m_pNormalInvView = nullptr;
	oCVec4ShaderParam* m_pLightPos = nullptr;
	oCVec4ShaderParam* m_pLightCol = nullptr;
	oCVec4ShaderParam* m_pLightRad = nullptr;
};
