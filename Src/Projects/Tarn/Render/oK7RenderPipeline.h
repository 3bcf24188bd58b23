#pragma once
// oCK7RenderPipeline: the game's render pipeline, the one chain every view
// of the game draws through, from the scene to the view's output:
//
//     Top View Layer            512 x 512, the top-down camera's view
//     Base Layer                the geometry buffer (3 colours + depth)
//     Ssao ...                  ambient occlusion of the geometry buffer
//     Base Layer - Post SSAO    forced opaque surfaces over it
//     PCF computation           the sun's shadow, filtered, per pixel
//     Deferred Light Layer      every light with the game's light materials
//     SSGI ...                  indirect light of the lit frame
//     Pre Lighting Transparent  forced surfaces under the lighting
//     Lighting PostFx           lights + occlusion + indirect + ambient + fog
//     Transparent Layer         blended and additive surfaces, lit forward
//     Distort ... / Ib ... / DoF ...   distortion, bloom, depth of field
//     Color PostFx              glow, saturation, colour grading, gamma
//     Copy PostFx               into the view's own output (the output layer)
//
// It owns the shader parameters that carry the camera, ambient light, fog,
// occlusion, glow, saturation and gamma to the shaders (global ones begin
// with "g_"), and maps the game's render settings (oK7RenderSettings.h) and
// the post-effect settings onto them and onto its blocs.
//
//     oCK7RenderPipeline* game = oK7SetupRenderPipeline(view, 0);  // on the view, which owns it
//     game->Init();                                     // once, when the game starts
//     ...                                               // every frame, in the game's pre-update:
//     game->SetMainCullingCamera(&camera);
//     game->UpdateRenderCam(camera);
//     ...                                               // the engine renders the view
//     game->Destroy();                                  // when the game stops
//
// An environment pipeline (oK7SetupRenderPipeline with another mode, for
// cube-map faces) lacks the top view, the shadow filtering and the heroes'
// passes, and needs no Init; it borrows the main pipeline's global
// parameters. Writes through parameters that are not bound (before Init,
// after Destroy, an environment pipeline's own) change nothing. Main thread
// only.

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oVec.h"
#include "Render/Materials/oPixelFormat.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/PostFx/oBloomRenderBloc.h"
#include "Render/PostFx/oDistortRenderBloc.h"
#include "Render/PostFx/oDof2RenderBloc.h"
#include "Render/PostFx/oSsaoRenderBloc.h"
#include "Render/PostFx/oSsgiRenderBloc.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Tarn/Render/oK7RenderSettings.h"

class oCDeferredPbrLightsRenderLayer;
class oCPostFxRenderLayer;
class oCViewRenderLayer;
class oCImRenderPassOpaque;
class oCQueryRenderLayer;
class oCLensRenderLayer;

class oCK7RenderPipeline : public oCRenderPipeline
{
public:
	// The geometry buffer's colour formats, in target order: albedo,
	// roughness and metalness, normals.
	static constexpr oSTexturePixelFormat::Type c_aGbufferRtTypes[3] = {oSTexturePixelFormat::RGBA12, oSTexturePixelFormat::RGBA8,
		oSTexturePixelFormat::RGBA16F};
	static constexpr unsigned c_uTopViewRtWidth = 512;
	static constexpr oCColor c_cTopViewClearColor = oCColor(0.5f, 0.5f, 0.5f, 1.f);

	oCK7RenderPipeline();
	// Destroy when initialised, then the layers.
	~oCK7RenderPipeline() override;

	// --- building ----------------------------------------------------------------------------
	// The full chain for the view (see the header).
	void CreateLayers(oCGfxView& view);
	// The environment chain, its blocs initialised and registered, the
	// main pipeline's global parameters borrowed.
	void CreateEnvLayers(oCGfxView& view);
	// The main pipeline's parameters bound and its blocs registered; once,
	// after CreateLayers.
	void Init();
	// Blocs unregistered and destroyed, every parameter unbound (also the
	// environment pipeline kept by RenderCubemap, which goes).
	void Destroy();
	void _UnregisterRenderPipelineBlocs();
	// Before the layers go: Destroy when initialised.
	void ClearLayers() override;

	// --- cameras -----------------------------------------------------------------------------
	// The render camera of every layer and the camera parameters of the frame.
	void UpdateRenderCam(oCCamera& camera);
	void SetMainRenderCamera(oCCamera* camera);
	void SetMainCullingCamera(oCCamera* camera);
	// Null allowed: the top view goes dark without a camera.
	void SetTopViewCameraToLayer(oCCamera* camera);
	static oCUInt2 GetTopViewRtSize() { return oCUInt2(c_uTopViewRtWidth, c_uTopViewRtWidth); }
	void SetRenderRatio(float ratio);
	void SetDefaultSceneGraph(oCSceneGraph* graph) override;

	// --- settings ----------------------------------------------------------------------------
	// The blocs first, then the game's mapping of the settings kinds.
	void ApplySettings(oIRenderPipelineSettings const& settings) override;
	// "g_GammaFactor" = the last gamma × oCGammaRenderSettings::s_fPowerMultiplicator.
	void UpdateGammaSettings();
	void SetFogNominalHeight(float value) { _Touch(), m_oFogNominalHeight.SetValue(value); }
	void SetFogRatio(float value) { _Touch(), m_oFogIntensity.SetValue(value); }
	void SetNearRatio(float value) { _Touch(), m_oNearIntensity.SetValue(value); }
	void SetSaturation(float value) { _Touch(), m_oSaturation.SetValue(value); }
	// The gamma kept for UpdateGammaSettings is not changed.
	void SetGammaFactor(float value) { _Touch(), m_oGammaFactor.SetValue(value); }
	void ApplyPerformanceSettings() {}
	void _ApplyPerformanceSettings() {}
	void _OnSwitchModeChanged(bool) {}

	// --- the player's switches: a bloc switched off stays off, whatever its
	// settings say, until switched on again -------------------------------------------------
	void ActivateBloom() { _Activate(m_oBloomBloc); }
	void ActivateSSAO() { _Activate(m_oSsaoBloc); }
	void ActivateSSGI() { _Activate(m_oSsgiBloc); }
	void ActivateDof() { _Activate(m_oDofBloc); }
	void DeactivateBloom() { _Deactivate(m_oBloomBloc); }
	void DeactivateSSAO() { _Deactivate(m_oSsaoBloc); }
	void DeactivateSSGI() { _Deactivate(m_oSsgiBloc); }
	void DeactivateDof() { _Deactivate(m_oDofBloc); }
	void SetActivateBloom(bool on) { on ? ActivateBloom() : DeactivateBloom(); }
	void SetActivateSSAO(bool on) { on ? ActivateSSAO() : DeactivateSSAO(); }
	void SetActivateSSGI(bool on) { on ? ActivateSSGI() : DeactivateSSGI(); }
	void SetActivateDof(bool on) { on ? ActivateDof() : DeactivateDof(); }

	// --- cube maps ---------------------------------------------------------------------------
	// The six faces (+X, -X, +Y, -Y, +Z, -Z, ups +Y, +Y, -Z, +Z, +Y, +Y) seen
	// from the camera's position through an environment pipeline on the
	// view, asked of the game (mode 2; built here when the game builds
	// none). The view gets this pipeline back afterwards and the camera its
	// direction; the environment pipeline is kept, with the last face ("-Z")
	// in its output, until the next call or Destroy. folder and name are not
	// used: the faces are not stored.
	void RenderCubemap(oCGfxView& view, oCCamera& camera, oCTString<char> const& folder, oCTString<char> const& name) override;
	// A new reference to colour 0 of the Copy PostFx layer's target.
	oCTResourcePtr<oCTexture> _GrabLastCubemapRt() const;
	void _DestroyCubemapPipeline();
	// The environment pipeline of the last RenderCubemap (null: none).
	oCK7RenderPipeline* GetCubemapPipeline() const { return m_pCubemapPipeline; }

	// --- what the chain is made of -------------------------------------------------------------
	bool IsEnvironment() const { return m_bEnvironment; }
	bool IsInitialised() const { return m_bInit; }
	oCViewRenderLayer* GetTopViewLayer() const { return m_pTopViewLayer; }
	oCViewRenderLayer* GetBaseLayer() const { return m_pBaseLayer; }
	oCViewRenderLayer* GetPostSsaoLayer() const { return m_pPostSsaoLayer; }
	oCPostFxRenderLayer* GetPcfLayer() const { return m_pPcfLayer; }
	oCDeferredPbrLightsRenderLayer* GetDeferredLightLayer() const { return m_pDeferredLightLayer; }
	oCViewRenderLayer* GetPreLightingLayer() const { return m_pPreLightingLayer; }
	oCPostFxRenderLayer* GetLightingFxLayer() const { return m_pLightingFxLayer; }
	oCViewRenderLayer* GetTransparentLayer() const { return m_pTransparentLayer; }
	oCPostFxRenderLayer* GetColorFxLayer() const { return m_pColorFxLayer; }
	oCPostFxRenderLayer* GetCopyFxLayer() const { return m_pCopyFxLayer; }
	// The flares' occlusion queries after the geometry buffer, and their
	// quads over the transparent layer before the post chain (game view only).
	oCQueryRenderLayer* GetQueryLayer() const { return m_pQueryLayer; }
	oCLensRenderLayer* GetLensLayer() const { return m_pLensLayer; }
	oCSsaoRenderBloc& GrabSsaoBloc() { return m_oSsaoBloc; }
	oCSsgiRenderBloc& GrabSsgiBloc() { return m_oSsgiBloc; }
	oCBloomRenderBloc& GrabBloomBloc() { return m_oBloomBloc; }
	oCDof2RenderBloc& GrabDofBloc() { return m_oDofBloc; }
	oCDistortRenderBloc& GrabDistortBloc() { return m_oDistortBloc; }
	oCSceneGraph* GetSceneGraph() const { return m_pSceneGraph; }
	float GetGamma() const { return m_fGamma; }
	int32_t GetShadowFilteringLevel() const { return m_iShadowFilteringLevel; }
	oCK7GameRenderSettings const& GetRenderSettings() const { return m_oRenderSettings; }

	// --- the debug renderer's pass, made on demand (levels of test objects) -----------------
	// One "~DebugDraw" pass at the end of the transparent layer, drawing the
	// immediate renderer's 3D draw signal with the render camera; asked again,
	// the same pass. Null without a transparent layer. The shipped levels
	// never ask, so their frames keep the chain as it is built.
	oCImRenderPassOpaque* AddDebugDrawPass();
	void RemoveDebugDrawPass();
	oCImRenderPassOpaque* GetDebugDrawPass() const { return m_pDebugDrawPass; }

	// The global "g_OpaqueZ", shared by every pipeline.
	static oCTextureShaderParamHolder m_oOpaqueZColorParam;

protected:
	// The shadow-casting sun's map and matrix into "shadowMap" and
	// "shadowMatrix" (kept without one).
	void _PostUpdate() override;
	// The picture of the last full frame holds (only "Copy PostFx" draws
	// again) while the view keeps its size, the render camera its matrices,
	// no setting or parameter of the chain was set, and the scene graph
	// either took no step and lost or gained no object (a paused scene) or
	// draws nothing now as it did then (the front end's empty scene), and
	// no debug-draw pass is there.
	bool _IsPictureStill(oCGfxView const& view) const override;
	void _OnPictureDrawn(oCGfxView const& view) override;

private:
	void _CreateLayers(oCGfxView& view, bool environment);
	void _BindEnvironmentGlobals();
	void _Activate(oIRenderPipelineBloc& bloc);
	void _Deactivate(oIRenderPipelineBloc& bloc);
	// A setting or parameter of the chain changed: the next frame is full.
	void _Touch() { m_bPictureTouched = true; }

	oCViewRenderLayer* m_pTopViewLayer = nullptr;
	oCViewRenderLayer* m_pBaseLayer = nullptr;
	oCQueryRenderLayer* m_pQueryLayer = nullptr;
	oCLensRenderLayer* m_pLensLayer = nullptr;
	oCSsaoRenderBloc m_oSsaoBloc;
	oCViewRenderLayer* m_pPostSsaoLayer = nullptr;
	oCPostFxRenderLayer* m_pPcfLayer = nullptr;
	oCSsgiRenderBloc m_oSsgiBloc;
	oCFloatShaderParamHolder m_oSsdoMixParam;
	oCDeferredPbrLightsRenderLayer* m_pDeferredLightLayer = nullptr;
	oCViewRenderLayer* m_pPreLightingLayer = nullptr;
	oCPostFxRenderLayer* m_pLightingFxLayer = nullptr;
	oCViewRenderLayer* m_pTransparentLayer = nullptr;
	oCImRenderPassOpaque* m_pDebugDrawPass = nullptr; // owned by the transparent layer
	oCBloomRenderBloc m_oBloomBloc;
	oCDof2RenderBloc m_oDofBloc;
	oCDistortRenderBloc m_oDistortBloc;
	oCPostFxRenderLayer* m_pColorFxLayer = nullptr;
	oCPostFxRenderLayer* m_pCopyFxLayer = nullptr;
	oCSceneGraph* m_pSceneGraph = nullptr;
	// Global set.
	oCMatrix4ShaderParamHolder m_oViewMat;
	oCMatrix4ShaderParamHolder m_oViewProjMat;
	oCVec2ShaderParamHolder m_oRenderTargetResolution;
	oCVec3ShaderParamHolder m_oViewPos;
	oCVec2ShaderParamHolder m_oCameraNearFar;
	oCVec4ShaderParamHolder m_oAmbientTop;
	oCVec4ShaderParamHolder m_oAmbientBottom;
	oCFloatShaderParamHolder m_oAmbientRatio;
	oCVec4ShaderParamHolder m_oAmbientSunColor;
	oCVec3ShaderParamHolder m_oAmbientSunDirection;
	oCFloatShaderParamHolder m_oAmbientSunSpecPower;
	oCFloatShaderParamHolder m_oAmbientSunAnglePower;
	// PCF computation.
	oCMatrix4ShaderParamHolder m_oPcfInvViewProj;
	oCTextureShaderParamHolder m_oPcfRawDepth;
	oCTextureShaderParamHolder m_oShadowMap;
	oCMatrix4ShaderParamHolder m_oShadowMatrix;
	oCIntShaderParamHolder m_oShadowFilteringLevel;
	// Lighting PostFx.
	oCMatrix4ShaderParamHolder m_oInvViewProj;
	oCVec2ShaderParamHolder m_oLightingCameraNearFar;
	oCFloatShaderParamHolder m_oSsaoMix;
	oCVec4ShaderParamHolder m_oSsaoColor;
	oCFloatShaderParamHolder m_oFogNominalHeight;
	oCFloatShaderParamHolder m_oFogIntensity;
	oCFloatShaderParamHolder m_oNearIntensity;
	oCVec4ShaderParamHolder m_oFogColor;
	oCVec2ShaderParamHolder m_oFogRange;
	oCVec2ShaderParamHolder m_oFogHeightRange;
	oCVec2ShaderParamHolder m_oFogWorldHeightRange;
	oCVec4ShaderParamHolder m_oNearColor;
	oCVec2ShaderParamHolder m_oNearRange;
	// Color PostFx.
	oCFloatShaderParamHolder m_oGlowMix;
	oCFloatShaderParamHolder m_oSaturation;
	oCTextureShaderParamHolder m_oColorGrading;
	oCFloatShaderParamHolder m_oGammaFactor;

	float m_fGamma = 1.f;
	int32_t m_iShadowFilteringLevel = 0;
	oCK7GameRenderSettings m_oRenderSettings;
	bool m_bEnvironment = false;
	bool m_bInit = false;
	bool m_bBlocsLive = false;
	// What the kept picture was drawn with.
	oCMatrix4 m_m4ViewProj = oCMatrix4::Identity;
	oCMatrix4 m_m4KeptViewProj = oCMatrix4::Identity;
	oCUInt2 m_v2KeptSize;
	uint32_t m_uKeptGraphStamp = 0;
	bool m_bKeptGraphEmpty = false;
	bool m_bPictureTouched = true;
	oCK7RenderPipeline* m_pCubemapPipeline = nullptr; // owned
};

// The sun's direction for an azimuth and an elevation in radians:
// (sin a · cos e, sin e, cos a · cos e).
oCVec3 oK7ComputeSunDirection(float azimuth, float elevation);

// A new game pipeline on the view, which owns it: the full chain for mode
// 0, the environment chain for any other. Answers it.
oCK7RenderPipeline* oK7SetupRenderPipeline(oCGfxView& view, unsigned mode);
