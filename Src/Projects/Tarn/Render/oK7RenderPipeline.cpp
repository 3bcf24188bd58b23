/*
 * Builds and drives a deferred rendering chain: a geometry buffer, ambient occlusion, filtered sun
 * shadow, deferred lights, indirect light, a lighting composite, blended surfaces drawn forward,
 * then post effects that end in the view's target. One builder serves both the main pipeline and a
 * reduced environment pipeline used for cube map faces. Layers are made first, then shader
 * parameters are bound to the layers' sets, and after that cameras and settings write through
 * those bindings. Camera values sit in a global set that the main pipeline fills and the
 * environment one only looks up. Teardown removes parameters before the layers that hold them.
 */
#include "Tarn/Render/oK7RenderPipeline.h"

#include <cmath>
#include <cstring>

#include "Basis/oCamera.h"
#include "Engine/App/oGame.h"
#include "Engine/App/oIEngine.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oQueryRenderLayer.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Pipeline/oShadowRenderSettings.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/PostFx/oColorGradingSettings.h"
#include "Render/Scene/oLensFlare.h"
#include "Render/PostFx/oGammaRenderSettings.h"
#include "Render/PostFx/oScreenSpaceBlocLayers.h"
#include "Render/Scene/oLightsParams.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Shaders/oShader.h"
#include "Render/Views/oDeferredPbrLightsLayer.h"
#include "Render/Views/oImRenderPass.h"
#include "Render/Views/oRenderPass.h"
#include "Render/Views/oShadowSurface.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Resource/oGlobalResourceRef.h"
#include "Tarn/Render/oK7LightTypeMaterials.h"

// Shader descriptions and materials of the chain, loaded with the module
// resources.
oCTGlobalResourceRef<oCShader> g_rrK7SsaoFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_SsaoFx_RawN.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrK7SsaoBlurFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_SsaoBlurFx_RawN.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrK7SsgiRayFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_SsgiRayFx_RawN.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrK7SsgiTemporalFilteringFx(oCTStrLiteral<char>("shaders"),
	oCTStrLiteral<char>("K7_SsgiTemporalFilteringFx_RawN.px.ot"));
// Used by the indirect light bloc as its final blur; the edge-aware shader below goes in as its
// ordinary blur. Swapping the two changes which stage each one runs in.
oCTGlobalResourceRef<oCShader> g_rrK7SsgiBlurFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_SsgiBlurFx_RawN.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrK7SsgiEADBlurFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_EdgeAware_Directional_Gaussian_Blur.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrK7SsgiHistoryFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_History.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrBrightPassFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_16bBloomBrightPass.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrDirectCopyFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DirectCopy.px.ot"));
oCTGlobalResourceRef<oCMaterial> g_rrLightingFxMaterial(oCTStrLiteral<char>("PostFx"), oCTStrLiteral<char>("LightingFx.mat.ot"));
oCTGlobalResourceRef<oCMaterial> g_rrPCFComputeMaterial(oCTStrLiteral<char>("PostFx"), oCTStrLiteral<char>("PCFCompute.mat.ot"));
oCTGlobalResourceRef<oCMaterial> g_rrLightingFxMaterial_IL(oCTStrLiteral<char>("PostFx"), oCTStrLiteral<char>("LightingFx.mat.ot"));
oCTGlobalResourceRef<oCMaterial> g_rrPostFxMaterial(oCTStrLiteral<char>("PostFx"), oCTStrLiteral<char>("PostFx.mat.ot"));
// Taken by the environment pipeline's colour pass. Init(), which binds the grading table, does
// nothing on that pipeline, so its colour pass gets no table from here.
oCTGlobalResourceRef<oCMaterial> g_rrPostFxNoColorGradingMaterial(oCTStrLiteral<char>("PostFx"),
	oCTStrLiteral<char>("K7_PostFx_NoColorGrading.mat.ot"));

// Static, so the main and environment pipelines share one holder for the opaque depth. Whichever
// was built or updated last decides which depth texture materials read.
oCTextureShaderParamHolder oCK7RenderPipeline::m_oOpaqueZColorParam;

// Turns two angles in radians into a unit vector with Y up. Azimuth turns around Y starting from
// +Z, so (0, 0) gives (0, 0, 1), azimuth pi/2 gives (1, 0, 0), and elevation pi/2 gives (0, 1, 0)
// whatever the azimuth.
oCVec3 oK7ComputeSunDirection(float azimuth, float elevation)
{
	float const cosElevation = std::cos(elevation);
	return oCVec3(std::sin(azimuth) * cosElevation, std::sin(elevation), std::cos(azimuth) * cosElevation);
}

// Mode 0 builds the full chain; any other value builds the environment chain, and RenderCubemap
// passes 2. The pipeline is attached to the view before its layers are created, and the returned
// pointer is the one the view now holds, not a second object.
oCK7RenderPipeline* oK7SetupRenderPipeline(oCGfxView& view, unsigned mode)
{
	oCK7RenderPipeline* pipeline = new oCK7RenderPipeline;
	view.SetPipeline(pipeline);
	if (mode == 0)
		pipeline->CreateLayers(view);
	else
		pipeline->CreateEnvLayers(view);
	return pipeline;
}

namespace
{
	// Names of the parameters, built once.
	struct oSK7ParamIds
	{
		// Several names go into more than one parameter set: g_CameraNearFar is bound both
		// globally and in the lighting layer. The two inverse matrices have different names,
		// u_InvViewProj for the shadow filter and g_InvViewProj for the lighting, and hold
		// different values.
		oCGfxId m_oViewMat{"g_ViewMat"}, m_oViewProjMat{"g_ViewProjMat"}, m_oRenderTargetResolution{"g_RenderTargetResolution"},
			m_oViewPos{"g_ViewPos"}, m_oCameraNearFar{"g_CameraNearFar"}, m_oAmbientTop{"g_AmbientTop"}, m_oAmbientBottom{"g_AmbientBottom"},
			m_oAmbientRatio{"g_AmbientRatio"}, m_oAmbientSunColor{"g_AmbientSunColor"}, m_oAmbientSunDirection{"g_AmbientSunDirection"},
			m_oAmbientSunSpecPower{"g_AmbientSunSpecPower"}, m_oAmbientSunAnglePower{"g_AmbientSunAnglePower"}, m_oOpaqueZ{"g_OpaqueZ"},
			m_oPcfInvViewProj{"u_InvViewProj"}, m_oRawDepth{"RawDepth"}, m_oShadowMap{"shadowMap"}, m_oShadowMatrix{"shadowMatrix"},
			m_oShadowFilteringLevel{"shadowFilteringLevel"}, m_oInvViewProj{"g_InvViewProj"}, m_oSsaoMix{"g_SsaoMix"}, m_oSsdoMix{"g_SsdoMix"},
			m_oSsaoColor{"g_SsaoColor"}, m_oFogNominalHeight{"g_FogNominalHeight"}, m_oFogIntensity{"g_FogIntensity"},
			m_oNearIntensity{"g_NearIntensity"}, m_oFogColor{"g_FogColor"}, m_oFogRange{"g_FogRange"}, m_oFogHeightRange{"g_FogHeightRange"},
			m_oFogWorldHeightRange{"g_FogWorldHeightRange"}, m_oNearColor{"g_NearColor"}, m_oNearRange{"g_NearRange"}, m_oGlowMix{"g_GlowMix"},
			m_oSaturation{"g_Saturation"}, m_oColorGrading{"g_ColorGrading"}, m_oGammaFactor{"g_GammaFactor"};
	};
	oSK7ParamIds const& Ids()
	{
		// A function-local static is built on the first call, so the names do not depend on the
		// initialisation order of globals in other translation units.
		static oSK7ParamIds const s_oIds;
		return s_oIds;
	}

	// Works for a layer type that can be default-constructed and named. The layer joins the
	// pipeline before the caller creates its targets or passes, so the order of calls to this
	// helper is the order in which layers are added.
	template <class TLayer>
	TLayer* oAddNamed(oCRenderPipeline& pipeline, char const* name)
	{
		TLayer* layer = new TLayer;
		pipeline.AddLayer(*layer);
		layer->SetName(oCTStr<char>(name));
		return layer;
	}

	// A post-effect layer drawn with a material of the "PostFx" archive.
	oCPostFxRenderLayer* oAddMaterialFx(oCRenderPipeline& pipeline, oCGfxView const& view, char const* name, oSTexturePixelFormat::Type format,
		oCTGlobalResourceRef<oCMaterial> const& material)
	{
		oCPostFxRenderLayer* layer = oAddNamed<oCPostFxRenderLayer>(pipeline, name);
		layer->m_eColorFormat = format;
		// The loaded pointer keeps the material referenced until CreateWithMaterial has been given
		// it. The request names the default material as its option.
		oCTResourcePtr<oCMaterial> const loaded = oCMaterial::Request(material.m_oRef, oCRscRequest(oCRscRequest::DefaultMaterial));
		layer->CreateWithMaterial(view, 1.f, loaded.Get());
		layer->m_bUseDepthInputs = true;
		return layer;
	}

	// Sets depth test and depth write together. A null pass is accepted, so the result of an
	// Add...Pass call can be handed straight in.
	void oSetStates(oCRenderPass* pass, unsigned zTest, bool depthWrite)
	{
		if (!pass)
			return;
		pass->m_oStates.m_uZTest = zTest;
		pass->m_oStates.m_bDepthWrite = depthWrite;
	}
	// Changes depth writing alone and leaves the pass's depth test as it was created.
	void oSetDepthWrite(oCRenderPass* pass, bool depthWrite)
	{
		if (pass)
			pass->m_oStates.m_bDepthWrite = depthWrite;
	}
	// Callers pass -1 for both values, which pulls the surface slightly towards the viewer. Decals
	// and shadows lying exactly on other geometry then win the depth test instead of flickering
	// against it.
	void oSetPolygonOffset(oCRenderPass* pass, float factor, float units)
	{
		if (!pass)
			return;
		pass->m_oStates.m_fPolygonOffsetFactor = factor;
		pass->m_oStates.m_fPolygonOffsetUnits = units;
	}

	// The light-type material, initialised, in the layer, reading the
	// geometry buffer.
	template <class TMaterial>
	TMaterial* oInstall(oCDeferredPbrLightsRenderLayer& lights, int type, oIRenderLayer const& base)
	{
		// The layer frees it through the engine allocator.
		TMaterial* material = oNew<TMaterial>();
		// Init() comes before the material is handed to the layer and before the geometry buffer
		// textures are set on it. Colours 0 to 2 and the depth all come from the same base layer,
		// so they match in size.
		material->Init();
		lights.OverrideDefaultLightTypeMaterial(material, type);
		oK7SetGeometryBuffers(*material, oColorOf(&base, 0), oColorOf(&base, 1), oColorOf(&base, 2), oDepthOf(&base));
		return material;
	}

	// An inverse, the identity when there is none.
	oCMatrix4 oInverseOf(oCMatrix4 const& m)
	{
		oCMatrix4 inverse;
		// A matrix that cannot be inverted, for instance from a degenerate projection, yields the
		// identity, so the shader parameters never receive a half-computed inverse.
		if (!inverse.TryInvert(m))
			inverse = oCMatrix4::Identity;
		return inverse;
	}
}

// --- life ----------------------------------------------------------------------------------

oCK7RenderPipeline::oCK7RenderPipeline() = default;

// The qualified name fixes the call to this class's version, which is the one that would run in a
// destructor anyway, since derived parts are already gone.
oCK7RenderPipeline::~oCK7RenderPipeline() { oCK7RenderPipeline::ClearLayers(); }

// Safe order for emptying the pipeline: parameters and blocs first, since they live in sets owned
// by the layers, then the raw layer pointers, then the base class, which drops the layers
// themselves. Can be called on a pipeline that was never initialised, and twice in a row.
void oCK7RenderPipeline::ClearLayers()
{
	if (m_bInit)
		Destroy();
	// Destroy() already removes the cube map pipeline of an initialised one; this covers a
	// pipeline that holds faces without Init() having run.
	if (m_pCubemapPipeline)
	{
		delete m_pCubemapPipeline;
		m_pCubemapPipeline = nullptr;
	}
	// Only CreateEnvLayers sets this flag and _DestroyCubemapPipeline clears it. An environment
	// pipeline that has already been through RenderCubemap therefore skips this block, and its
	// blocs are not unregistered twice.
	if (m_bBlocsLive)
	{
		// An environment pipeline that rendered no cube map still holds its blocs.
		_UnregisterRenderPipelineBlocs();
		_DestroyCubemapPipeline();
	}
	// These pointers do not own anything. They are cleared so that later calls, most of which test
	// for null, see a pipeline without layers.
	m_pTopViewLayer = m_pBaseLayer = m_pPostSsaoLayer = m_pPreLightingLayer = m_pTransparentLayer = nullptr;
	m_pDebugDrawPass = nullptr;
	m_pPcfLayer = m_pLightingFxLayer = m_pColorFxLayer = m_pCopyFxLayer = nullptr;
	m_pDeferredLightLayer = nullptr;
	m_pQueryLayer = nullptr;
	m_pLensLayer = nullptr;
	oCRenderPipeline::ClearLayers();
}

// Made on first request and then reused: a second call returns the same pass. Returns null when
// there is no transparent layer yet. While the pass exists, _IsPictureStill answers false, so the
// picture is redrawn each time.
oCImRenderPassOpaque* oCK7RenderPipeline::AddDebugDrawPass()
{
	if (!m_pDebugDrawPass && m_pTransparentLayer)
	{
		m_pDebugDrawPass = m_pTransparentLayer->AddDefaultImRenderOpaquePass();
		_Touch();
	}
	return m_pDebugDrawPass;
}

// Does nothing when no debug pass exists. Dropping the pointer is what allows _IsPictureStill to
// report a still picture again.
void oCK7RenderPipeline::RemoveDebugDrawPass()
{
	if (!m_pDebugDrawPass)
		return;
	if (m_pTransparentLayer)
		m_pTransparentLayer->RemovePass(m_pDebugDrawPass);
	m_pDebugDrawPass = nullptr;
	_Touch();
}

// --- building ------------------------------------------------------------------------------

void oCK7RenderPipeline::CreateLayers(oCGfxView& view) { _CreateLayers(view, false); }

// Does the work of both CreateLayers and Init for an environment pipeline, since Init() returns
// early on one. Layers must exist first because two parameters are bound into the lighting layer's
// own set. Of the lighting parameters only the inverse matrix and the near and far distances are
// bound here; fog and occlusion mixes are not.
void oCK7RenderPipeline::CreateEnvLayers(oCGfxView& view)
{
	_CreateLayers(view, true);
	oSK7ParamIds const& ids = Ids();
	_BindEnvironmentGlobals();
	m_oSsaoBloc.Init();
	m_oSsgiBloc.Init();
	m_oDistortBloc.Init();
	m_oDofBloc.Init();
	m_oBloomBloc.Init();
	m_oInvViewProj.Init(m_pLightingFxLayer->m_oParams, ids.m_oInvViewProj, oCMatrix4::Identity);
	m_oLightingCameraNearFar.Init(m_pLightingFxLayer->m_oParams, ids.m_oCameraNearFar, oCVec2(1.f, 1000.f));
	for (oIRenderPipelineBloc* bloc : {static_cast<oIRenderPipelineBloc*>(&m_oSsgiBloc), static_cast<oIRenderPipelineBloc*>(&m_oSsaoBloc),
			 static_cast<oIRenderPipelineBloc*>(&m_oBloomBloc), static_cast<oIRenderPipelineBloc*>(&m_oDistortBloc),
			 static_cast<oIRenderPipelineBloc*>(&m_oDofBloc)})
		RegisterRenderPipelineBloc(*bloc);
	// Records that blocs are registered and initialised, so ClearLayers knows it must undo both if
	// no cube map is ever rendered.
	m_bBlocsLive = true;
}

// Called at creation and again on each camera update of an environment pipeline, because the main
// pipeline may have removed or recreated the parameters in between.
void oCK7RenderPipeline::_BindEnvironmentGlobals()
{
	// Found, not made: the main pipeline owns them (and may have gone).
	oSK7ParamIds const& ids = Ids();
	oCShaderParamSet& globals = oCMaterial::ms_oGlobalParams;
	m_oViewMat.InitWithoutCreating(globals, ids.m_oViewMat);
	m_oViewPos.InitWithoutCreating(globals, ids.m_oViewPos);
	m_oViewProjMat.InitWithoutCreating(globals, ids.m_oViewProjMat);
	m_oCameraNearFar.InitWithoutCreating(globals, ids.m_oCameraNearFar);
	m_oRenderTargetResolution.InitWithoutCreating(globals, ids.m_oRenderTargetResolution);
}

// Creates the whole chain in drawing order. Each step links to textures of earlier ones, so a step
// cannot move above the layer it reads from. With environment set it leaves out the top view, hero
// passes, occlusion queries, shadow filtering and lens flares, and keeps the rest.
void oCK7RenderPipeline::_CreateLayers(oCGfxView& view, bool environment)
{
	m_bEnvironment = environment;
	oSK7ParamIds const& ids = Ids();
	oCRenderPipeline& self = *this;

	// 1. The top view: what the top-down camera sees, at a fixed size.
	if (!environment)
	{
		m_pTopViewLayer = oAddNamed<oCViewRenderLayer>(self, "Top View Layer");
		oSetStates(m_pTopViewLayer->AddManualOpaquePass(oCTStrLiteral<char>("Top View Pass")), oSZTestMode::None, false);
		m_pTopViewLayer->CreateColorOnlyRt(GetTopViewRtSize(), oSTexturePixelFormat::RGBA8, 1);
		m_pTopViewLayer->SetPreventShadows(true);
		m_pTopViewLayer->SetOwnClearColor(true, c_cTopViewClearColor);
		m_pTopViewLayer->ManualForceClear(GetTopViewRtSize());
		m_pTopViewLayer->SetNoOwnExtraction(true);
		m_pTopViewLayer->UpdateAutoRenderTargetSizeFactor(0.f);
		m_pTopViewLayer->m_bHarvestLights = false;
	}

	// 2. The geometry buffer.
	m_pBaseLayer = oAddNamed<oCViewRenderLayer>(self, "Base Layer");
	// Null for an environment pipeline, which has no top view to wait for.
	if (m_pTopViewLayer)
		m_pBaseLayer->AddInputDependency(*m_pTopViewLayer);
	m_pBaseLayer->AddDefaultOpaquePass();
	// This blended pass writes depth, so later layers treat its surfaces as solid; the next one
	// does not, and leaves the depth of what lies behind it.
	oSetDepthWrite(m_pBaseLayer->AddManualTransparentPass(oCTStrLiteral<char>("OpaqueTransparent")), true);
	oSetDepthWrite(m_pBaseLayer->AddManualTransparentPass(oCTStrLiteral<char>("Transparent")), false);
	if (!environment)
	{
		m_pBaseLayer->AddManualOpaquePass(oCTStrLiteral<char>("Opaque HM"));
		// The heroes seen through walls: where something nearer hides them.
		oCMaterialRenderPass* silhouette = m_pBaseLayer->AddManualOpaquePass(oCTStrLiteral<char>("HerosSilhouette"));
		// Depth writing must stay off: the silhouette passes the test only where it lies behind
		// something, so writing would replace the wall's depth with the farther one, and the
		// "Heros" pass added below would then be tested against it.
		oSetStates(silhouette, oSZTestMode::Greater, false);
		// All three geometry buffer targets need the blend mode, not just the first, or the
		// silhouette would blend in one and overwrite the other two. The count matches the three
		// formats used below.
		oCRenderState blend;
		for (unsigned i = 0; i < 3; ++i)
			blend.m_aTargets[i].m_uBlendMode = oSBlendMode::Alpha;
		silhouette->m_oStates.RegisterRenderState(blend);
		m_pBaseLayer->AddManualOpaquePass(oCTStrLiteral<char>("Heros"));
	}
	m_pBaseLayer->AddManualTransparentPass(oCTStrLiteral<char>("OpaqueShadow"));
	// Only the first format goes through oRenderableColorFormat; the other two are used as listed
	// in the table.
	oSTexturePixelFormat::Type const formats[3] = {oRenderableColorFormat(c_aGbufferRtTypes[0]), c_aGbufferRtTypes[1], c_aGbufferRtTypes[2]};
	m_pBaseLayer->CreateColorsAndDepthRt(view, formats, 3);
	m_pBaseLayer->m_bDecompressDepth = true;
	// The base layer gathers the lights of the scene without shading with them. Its light list is
	// where _PostUpdate looks for the shadow-casting sun.
	m_pBaseLayer->m_bUseLights = false;
	m_pBaseLayer->m_bHarvestLights = true;
	m_pBaseLayer->m_bShadowOption = true;
	// One depth texture serves the whole chain: later layers link to it or sample it rather than
	// making their own. That is why they must not clear it.
	oCTexture* const depth = oDepthOf(m_pBaseLayer);
	if (!environment)
	{
		// The flares' occlusion queries against the opaque depth.
		m_pQueryLayer = oAddNamed<oCQueryRenderLayer>(self, "Query Layer");
		m_pQueryLayer->CreateColorAndLinkedDepthRt(view, depth, oSTexturePixelFormat::RGBA8, 1);
	}

	// 3. The opaque depth, for every material: one parameter, whichever
	// pipeline made it (the global set may have been emptied since).
	m_oOpaqueZColorParam.InitWithoutCreating(oCMaterial::ms_oGlobalParams, ids.m_oOpaqueZ);
	// An existing parameter is only pointed at the new depth. Building an environment pipeline
	// thus takes the parameter away from the main one, until the main one's next UpdateRenderCam
	// puts its own depth back.
	if (m_oOpaqueZColorParam.GetParam())
		m_oOpaqueZColorParam.SetValue(oTTexturePtr(depth));
	else
		m_oOpaqueZColorParam.Init(oCMaterial::ms_oGlobalParams, ids.m_oOpaqueZ, oTTexturePtr(depth));

	// 4. Ambient occlusion.
	oCSsaoRenderBlocInitParam ssao{oTTexturePtr(depth)};
	ssao.m_oSsaoShader = g_rrK7SsaoFx.m_oRef;
	ssao.m_oBlurShader = g_rrK7SsaoBlurFx.m_oRef;
	ssao.m_pInputMap1 = oColorOf(m_pBaseLayer, 2);
	ssao.m_bUseInputMap1 = true;
	if (!environment)
	{
		// The main pipeline passes the occlusion scale at creation; the environment one applies
		// the same factor after creation instead, just below.
		ssao.m_fScale = m_oRenderSettings.m_fSsaoRtScaleFactor;
		ssao.m_bCreateCopyLayer = true;
	}
	oIRenderLayer* const occlusion = m_oSsaoBloc.CreateLayers(view, self, *m_pBaseLayer, ssao);
	if (environment)
		m_oSsaoBloc.UpdateAutoRenderTargetSizeFactor(m_oRenderSettings.m_fSsaoRtScaleFactor);

	// 5. Forced opaque surfaces over the geometry buffer and its occlusion.
	m_pPostSsaoLayer = oAddNamed<oCViewRenderLayer>(self, "Base Layer - Post SSAO");
	// Waits for the occlusion because it draws into that texture as well as into the geometry
	// buffer.
	m_pPostSsaoLayer->AddInputDependency(*occlusion);
	// The fourth target is the occlusion result. Surfaces drawn here can therefore replace the
	// occlusion computed for whatever was underneath them, along with the three geometry buffer
	// colours.
	oCTexture* const linked[4] = {oColorOf(m_pBaseLayer, 0), oColorOf(m_pBaseLayer, 1), oColorOf(m_pBaseLayer, 2), oColorOf(occlusion, 0)};
	m_pPostSsaoLayer->CreateLinkedColorsAndDepth(view, oCTBuffer<oCTexture* const>(linked), depth);
	m_pPostSsaoLayer->AddManualOpaquePass(oCTStrLiteral<char>("Opaque"));
	m_pPostSsaoLayer->m_bDecompressDepth = true;
	// Both clears must stay off. The targets already hold the geometry buffer, the occlusion and
	// the depth, and clearing here would erase the frame so far.
	m_pPostSsaoLayer->m_bNoColorClear = true;
	m_pPostSsaoLayer->m_bNoDepthClear = true;
	m_pPostSsaoLayer->SetPreventShadows(true);
	m_pPostSsaoLayer->SetNoOwnExtraction(true);
	m_pPostSsaoLayer->m_bUseLights = false;
	m_pPostSsaoLayer->m_bHarvestLights = false;

	// 6. The sun's shadow, filtered once per pixel.
	if (!environment)
	{
		m_pPcfLayer = oAddMaterialFx(self, view, "PCF computation", oSTexturePixelFormat::R8, g_rrPCFComputeMaterial);
		// The filter rebuilds positions from the depth, so it has to run after the last opaque
		// surfaces have been written to it.
		m_pPcfLayer->AddInputDependency(*m_pPostSsaoLayer);
	}

	// 7. Every light through the game's light materials.
	m_pDeferredLightLayer = oAddNamed<oCDeferredPbrLightsRenderLayer>(self, "Deferred Light Layer");
	// Two targets in either case, read by the lighting pass as maps 0 and 1. Only the main chain
	// attaches the scene depth to this layer.
	if (environment)
		m_pDeferredLightLayer->CreateColorOnlyRt(view, oSTexturePixelFormat::RGBA16F, 2);
	else
		m_pDeferredLightLayer->CreateColorAndLinkedDepthRt(view, depth, oSTexturePixelFormat::RGBA16F, 2);
	// The sun's material is kept because it alone has a slot for the prefiltered shadow; the omni,
	// spot and ambient ones need nothing more after installation.
	oCK7PbrDirLightTypeMaterial* const sun = oInstall<oCK7PbrDirLightTypeMaterial>(*m_pDeferredLightLayer, oSLightType::Directional, *m_pBaseLayer);
	oInstall<oCK7PbrOmniLightTypeMaterial>(*m_pDeferredLightLayer, oSLightType::Omni, *m_pBaseLayer);
	oInstall<oCK7PbrSpotLightTypeMaterial>(*m_pDeferredLightLayer, oSLightType::Spot, *m_pBaseLayer);
	oInstall<oCK7PbrAmbLightTypeMaterial>(*m_pDeferredLightLayer, oSLightType::Ambient, *m_pBaseLayer);
	if (sun->m_pPcfPreCompute)
	{
		// Without the filtering layer the sun's shadow reads as lit.
		oIRenderModule* module = oIRenderModule::GetSingleton();
		oCTexture* const pcf = m_pPcfLayer ? oColorOf(m_pPcfLayer, 0) : module ? module->GetConstantTexture(oSConstantTexture::White)
																			   : nullptr;
		sun->m_pPcfPreCompute->SetValue(oTTexturePtr(pcf));
	}
	if (m_pPcfLayer)
		m_pDeferredLightLayer->AddInputDependency(*m_pPcfLayer);
	// These dependencies make the lights wait for the final geometry buffer, including the
	// surfaces forced in after the occlusion.
	m_pDeferredLightLayer->AddInputDependency(*occlusion);
	m_pDeferredLightLayer->AddInputDependency(*m_pPostSsaoLayer);

	// 8. Indirect light.
	oCSsgiRenderBlocInitParam ssgi{oTTexturePtr(depth)};
	ssgi.m_oRayShader = g_rrK7SsgiRayFx.m_oRef;
	ssgi.m_oTemporalFilterShader = g_rrK7SsgiTemporalFilteringFx.m_oRef;
	ssgi.m_oHistoryShader = g_rrK7SsgiHistoryFx.m_oRef;
	ssgi.m_oBlurShader = g_rrK7SsgiEADBlurFx.m_oRef;
	ssgi.m_oFinalBlurShader = g_rrK7SsgiBlurFx.m_oRef;
	ssgi.m_pInputMap1 = oColorOf(m_pBaseLayer, 2);
	// Indirect light is gathered from the direct light already computed, so this bloc has to be
	// created after, and made to depend on, the deferred light layer.
	ssgi.m_pInputMap2 = oColorOf(m_pDeferredLightLayer, 0);
	ssgi.m_pInputMap3 = oColorOf(m_pBaseLayer, 0);
	float const ssgiFactor = m_oRenderSettings.m_fSsgiRtScaleFactor;
	// The environment chain is created at factor 1 and brought to the configured factor by the
	// next call. In the main chain both calls use the same value.
	oIRenderLayer* const indirect = m_oSsgiBloc.CreateLayers(view, self, *m_pDeferredLightLayer, ssgi, environment ? 1.f : ssgiFactor);
	m_oSsgiBloc.UpdateAutoRenderTargetSizeFactor(ssgiFactor);

	// 9. Forced surfaces drawn into the albedo before the lighting.
	m_pPreLightingLayer = oAddNamed<oCViewRenderLayer>(self, "Pre Lighting Transparent Layer");
	// It draws into colour 0 of the geometry buffer, so a clear would wipe the albedo of
	// everything already drawn.
	m_pPreLightingLayer->m_bNoColorClear = true;
	m_pPreLightingLayer->m_bNoDepthClear = true;
	m_pPreLightingLayer->CreateLinkedColorAndDepth(view, oColorOf(m_pBaseLayer, 0), depth);
	m_pPreLightingLayer->AddManualTransparentPass(oCTStrLiteral<char>("PreLightTransparent"));
	m_pPreLightingLayer->AddManualAdditivePass(oCTStrLiteral<char>("PreLightAdditive"));
	m_pPreLightingLayer->m_bHarvestLights = false;
	m_pPreLightingLayer->AddInputDependency(*m_pBaseLayer);

	// 10. The lit frame: lights, occlusion, indirect light, ambient light, fog.
	m_pLightingFxLayer = oAddMaterialFx(self, view, "Lighting PostFx", oSTexturePixelFormat::RGBA16F, g_rrLightingFxMaterial);
	m_pLightingFxLayer->AddInputDependency(*m_pPreLightingLayer);
	m_pLightingFxLayer->AddInputDependency(*m_pDeferredLightLayer);
	m_pLightingFxLayer->AddInputDependency(*occlusion);
	m_pLightingFxLayer->AddInputDependency(*indirect);
	// The map numbers are a contract with the lighting material: 0 and 1 are the two light
	// targets, 3 the indirect light, 4 the albedo. Number 2 is not assigned here, so the others
	// must not be renumbered to close the gap.
	m_pLightingFxLayer->SetCustomMapColor(0, oColorOf(m_pDeferredLightLayer, 0));
	m_pLightingFxLayer->SetCustomMapColor(1, oColorOf(m_pDeferredLightLayer, 1));
	m_pLightingFxLayer->SetCustomMapColor(3, oColorOf(indirect, 0));
	m_pLightingFxLayer->SetCustomMapColor(4, oColorOf(m_pBaseLayer, 0));

	// 11. Blended and additive surfaces, lit forward, over the lit frame.
	m_pTransparentLayer = oAddNamed<oCViewRenderLayer>(self, "Transparent Layer");
	// Drawn straight into the lit frame with the scene depth, so neither may be cleared. Blended
	// surfaces are hidden by opaque ones through that shared depth.
	m_pTransparentLayer->m_bNoColorClear = true;
	m_pTransparentLayer->m_bNoDepthClear = true;
	m_pTransparentLayer->CreateLinkedColorAndDepth(view, oColorOf(m_pLightingFxLayer, 0), depth);
	m_pTransparentLayer->AddManualOpaquePass(oCTStrLiteral<char>("AdditionalOpaque"));
	m_pTransparentLayer->AddManualTransparentPass(oCTStrLiteral<char>("OpaquePatch"));
	m_pTransparentLayer->AddDefaultTransparentPass();
	m_pTransparentLayer->AddDefaultAdditivePass();
	if (environment)
		oSetPolygonOffset(m_pTransparentLayer->AddManualAdditivePass(oCTStrLiteral<char>("AdditiveOverlay")), -1.f, -1.f);
	// The offset keeps shadows drawn on top of coplanar ground from fighting with it in the depth
	// test.
	oSetPolygonOffset(m_pTransparentLayer->AddManualTransparentPass(oCTStrLiteral<char>("Shadows")), -1.f, -1.f);
	m_pTransparentLayer->AddManualTransparentPass(oCTStrLiteral<char>("Transparent2"));
	// The one blended pass here that is made to write depth, so "Transparent3", added after it, is
	// tested against its surfaces.
	oSetDepthWrite(m_pTransparentLayer->AddManualTransparentPass(oCTStrLiteral<char>("DepthOveride")), true);
	m_pTransparentLayer->AddManualTransparentPass(oCTStrLiteral<char>("Transparent3"));
	if (!environment)
		m_pTransparentLayer->AddManualAdditivePass(oCTStrLiteral<char>("Additive2"));
	m_pTransparentLayer->SetPreventShadows(true);
	// Blended surfaces never enter the geometry buffer, so the deferred lights cannot reach them
	// and they are lit while being drawn. The lights themselves are gathered by the base layer.
	m_pTransparentLayer->m_bUseLights = true;
	m_pTransparentLayer->m_bHarvestLights = false;
	m_pTransparentLayer->AddInputDependency(*m_pLightingFxLayer);

	// 12. One walk of the scene graph (the base layer's) fills all three.
	m_pTransparentLayer->TransferAutoPassExtractionTo(*m_pBaseLayer, true);
	m_pPreLightingLayer->TransferAutoPassExtractionTo(*m_pBaseLayer, true);

	// The flares' quads over the finished scene, before the post chain.
	oIRenderLayer* preDistort = m_pTransparentLayer;
	if (!environment)
	{
		m_pLensLayer = oAddNamed<oCLensRenderLayer>(self, "Lens Layer");
		// Shares the transparent layer's targets, so the flares are added to the same image
		// instead of a copy.
		m_pLensLayer->CreateLinkedColorsAndDepthFromRL(view, *m_pTransparentLayer);
		m_pLensLayer->SetDepthBuffer(oCTResourcePtr<oCRenderTarget>(m_pTransparentLayer->GetRenderTarget()));
		m_pLensLayer->AddInputDependency(*m_pTransparentLayer);
		// The flares' visibility comes from the occlusion queries, which therefore have to be
		// issued first.
		m_pLensLayer->AddInputDependency(*m_pQueryLayer);
		// From here on the post chain follows the lens layer. In the environment chain it follows
		// the transparent layer directly.
		preDistort = m_pLensLayer;
	}

	// 13. to 15. Distortion, bloom, depth of field.
	oIRenderLayer* const distorted = m_oDistortBloc.CreateLayers(view, self, *preDistort, oSTexturePixelFormat::RGBA12);
	oCRenderTarget const* const base = m_pBaseLayer->GetRenderTarget();
	// Falls back to the view's size if the base layer has no target.
	oCUInt2 const baseSize = base ? base->GetSize() : view.GetSize();
	// The bloom works from a reference 1080 high with the picture's own proportions. A 1280 by
	// 1024 target gives 1280 * 1080 / 1024 = 1350, so 1350 by 1080; 2560 by 1440 gives 1920 by
	// 1080. A height of zero would divide by zero, so it uses 1920.
	m_oBloomBloc.SetReferenceSize(oCUInt2(baseSize.m_uY ? baseSize.m_uX * 1080u / baseSize.m_uY : 1920u, 1080u));
	oIRenderLayer* const glow = m_oBloomBloc.CreateLayers(self, *distorted, g_rrBrightPassFx.m_oRef, view, oSTexturePixelFormat::RGBA16F);
	// Depth of field starts from the distorted image, as the bloom does, not from the bloom's
	// result. The two branches meet again in the colour pass.
	oIRenderLayer* const focused = m_oDofBloc.CreateLayers(view, self, *distorted, oTTexturePtr(oDepthOf(m_pTransparentLayer)),
		oRenderableColorFormat(oSTexturePixelFormat::RGBA12));
	m_oDofBloc.UpdateAutoRenderTargetSizeFactor(m_oRenderSettings.m_fDofRtScaleFactor);

	// 16. Glow, saturation, grading, gamma.
	m_pColorFxLayer = oAddMaterialFx(self, view, "Color PostFx", oSTexturePixelFormat::RGBA8,
		environment ? g_rrPostFxNoColorGradingMaterial : g_rrPostFxMaterial);
	m_pColorFxLayer->AddInputDependency(*focused);
	// The bloom bloc may produce no layer at all. The colour pass then has one dependency fewer,
	// and _PostUpdate gives it a black glow map.
	if (glow)
		m_pColorFxLayer->AddInputDependency(*glow);

	// 17. Into the view's own output.
	m_pCopyFxLayer = oAddNamed<oCPostFxRenderLayer>(self, "Copy PostFx");
	m_pCopyFxLayer->Create(view, 1.f, g_rrDirectCopyFx.m_oRef, false);
	// The last layer draws directly into the view's target. RenderCubemap later gives this layer a
	// target of its own so that faces do not land in the view.
	m_pCopyFxLayer->SetRenderTarget(view.GetRenderTarget());
	m_pCopyFxLayer->AddInputDependency(*m_pColorFxLayer);
	m_pCopyFxLayer->SetOutput(true);
	// The copy reads colour 0 of "Color PostFx", which nothing else writes.
	if (!environment)
		SetKeptLayer(m_pCopyFxLayer);
}

// Second stage of construction for the main pipeline: creates each shader parameter with a
// starting value and registers the blocs. Does nothing if already done, on an environment
// pipeline, or before the layers exist. Every Init here needs its match in Destroy().
void oCK7RenderPipeline::Init()
{
	if (m_bInit || m_bEnvironment || !m_pBaseLayer)
		return;
	oSK7ParamIds const& ids = Ids();
	// Has to precede the binding of the grading parameter further down, which takes the default
	// texture as its starting value.
	oCColorGradingSettings::LoadDefaultColorGradingTexture();
	oCShaderParamSet& globals = oCMaterial::ms_oGlobalParams;
	// These go into the global set, where any material can read them and where the environment
	// pipeline later finds them by name.
	m_oViewMat.Init(globals, ids.m_oViewMat, oCMatrix4::Identity);
	m_oViewPos.Init(globals, ids.m_oViewPos, oCVec3::Null);
	m_oViewProjMat.Init(globals, ids.m_oViewProjMat, oCMatrix4::Identity);
	m_oCameraNearFar.Init(globals, ids.m_oCameraNearFar, oCVec2(1.f, 1000.f));
	m_oRenderTargetResolution.Init(globals, ids.m_oRenderTargetResolution, oCVec2(1920.f, 1080.f));
	m_oAmbientTop.Init(globals, ids.m_oAmbientTop, oK7DefaultAmbientLightingSettings::c_cSkyColor);
	m_oAmbientBottom.Init(globals, ids.m_oAmbientBottom, oK7DefaultAmbientLightingSettings::c_cGroundColor);
	m_oAmbientRatio.Init(globals, ids.m_oAmbientRatio, 1.f);
	m_oAmbientSunColor.Init(globals, ids.m_oAmbientSunColor, oK7DefaultAmbientLightingSettings::c_cSunColor);
	m_oAmbientSunDirection.Init(globals, ids.m_oAmbientSunDirection,
		oK7ComputeSunDirection(0.f, oK7DefaultAmbientLightingSettings::c_fSunElevation));
	m_oAmbientSunAnglePower.Init(globals, ids.m_oAmbientSunAnglePower, 1.f);
	m_oAmbientSunSpecPower.Init(globals, ids.m_oAmbientSunSpecPower, 1.f);
	m_oSsaoBloc.Init();
	m_oSsgiBloc.Init();
	if (m_pPcfLayer)
	{
		oCShaderParamSet& pcf = m_pPcfLayer->m_oParams;
		oIRenderModule* module = oIRenderModule::GetSingleton();
		m_oPcfInvViewProj.Init(pcf, ids.m_oPcfInvViewProj, oCMatrix4::Identity);
		m_oPcfRawDepth.Init(pcf, ids.m_oRawDepth, oTTexturePtr(oDepthOf(m_pBaseLayer)));
		m_oShadowFilteringLevel.Init(pcf, ids.m_oShadowFilteringLevel, 1);
		m_oShadowMap.Init(pcf, ids.m_oShadowMap, oTTexturePtr(module ? module->GetDefaultTexture() : nullptr));
		m_oShadowMatrix.Init(pcf, ids.m_oShadowMatrix, oCMatrix4::Identity);
	}
	oCShaderParamSet& lighting = m_pLightingFxLayer->m_oParams;
	m_oInvViewProj.Init(lighting, ids.m_oInvViewProj, oCMatrix4::Identity);
	m_oLightingCameraNearFar.Init(lighting, ids.m_oCameraNearFar, oCVec2(1.f, 1000.f));
	// The occlusion, indirect light and glow mixes start at 0 and take their real values from
	// ApplySettings.
	m_oSsaoMix.Init(lighting, ids.m_oSsaoMix, 0.f);
	m_oSsdoMixParam.Init(lighting, ids.m_oSsdoMix, 0.f);
	m_oSsaoColor.Init(lighting, ids.m_oSsaoColor, oColors::Black);
	m_oFogNominalHeight.Init(lighting, ids.m_oFogNominalHeight, 0.f);
	m_oFogIntensity.Init(lighting, ids.m_oFogIntensity, 1.f);
	m_oNearIntensity.Init(lighting, ids.m_oNearIntensity, 1.f);
	m_oFogColor.Init(lighting, ids.m_oFogColor, oK7DefaultFogSettings::c_cFogColor);
	m_oFogRange.Init(lighting, ids.m_oFogRange, oK7DefaultFogSettings::c_v2FogRange);
	m_oFogHeightRange.Init(lighting, ids.m_oFogHeightRange, oK7DefaultFogSettings::c_v2FogHeightRange);
	m_oFogWorldHeightRange.Init(lighting, ids.m_oFogWorldHeightRange, oK7DefaultFogSettings::c_v2FogWorldHeightRange);
	m_oNearColor.Init(lighting, ids.m_oNearColor, oK7DefaultFogSettings::c_cNearColor);
	m_oNearRange.Init(lighting, ids.m_oNearRange, oK7DefaultFogSettings::c_v2NearRange);
	m_oDistortBloc.Init();
	m_oDofBloc.Init();
	m_oBloomBloc.Init();
	oCShaderParamSet& colour = m_pColorFxLayer->m_oParams;
	m_oColorGrading.Init(colour, ids.m_oColorGrading, oCColorGradingSettings::GetDefaultColorGradingTexture());
	// A static shared by every pipeline, so initialising one resets the multiplier for all of
	// them.
	oCGammaRenderSettings::s_fPowerMultiplicator = 1.f;
	m_oGammaFactor.Init(colour, ids.m_oGammaFactor, oCGammaRenderSettings::c_fDefaultGamma);
	m_oSaturation.Init(colour, ids.m_oSaturation, 1.f);
	m_oGlowMix.Init(colour, ids.m_oGlowMix, 0.f);
	for (oIRenderPipelineBloc* bloc : {static_cast<oIRenderPipelineBloc*>(&m_oSsgiBloc), static_cast<oIRenderPipelineBloc*>(&m_oSsaoBloc),
			 static_cast<oIRenderPipelineBloc*>(&m_oBloomBloc), static_cast<oIRenderPipelineBloc*>(&m_oDistortBloc),
			 static_cast<oIRenderPipelineBloc*>(&m_oDofBloc)})
		RegisterRenderPipelineBloc(*bloc);
	m_bInit = true;
}

// Walks the same five blocs as the registration loops in Init() and CreateEnvLayers. A bloc added
// to one list must be added to the others.
void oCK7RenderPipeline::_UnregisterRenderPipelineBlocs()
{
	for (oIRenderPipelineBloc* bloc : {static_cast<oIRenderPipelineBloc*>(&m_oSsgiBloc), static_cast<oIRenderPipelineBloc*>(&m_oSsaoBloc),
			 static_cast<oIRenderPipelineBloc*>(&m_oBloomBloc), static_cast<oIRenderPipelineBloc*>(&m_oDistortBloc),
			 static_cast<oIRenderPipelineBloc*>(&m_oDofBloc)})
		UnregisterRenderPipelineBloc(*bloc);
}

// Undoes Init() and can be repeated without effect. It must run while the layers still exist,
// because many parameters are removed from sets held by the shadow, lighting and colour layers;
// ClearLayers calls it first for that reason.
void oCK7RenderPipeline::Destroy()
{
	if (!m_bInit)
		return;
	// The environment pipeline borrows the global parameters about to go.
	if (m_pCubemapPipeline)
	{
		delete m_pCubemapPipeline;
		m_pCubemapPipeline = nullptr;
	}
	// Blocs leave the pipeline's list before their own Destroy() runs further down, so the list
	// never holds a destroyed bloc.
	_UnregisterRenderPipelineBlocs();
	oCShaderParamSet& globals = oCMaterial::ms_oGlobalParams;
	// The holder is static and may have been bound by another pipeline, so it is looked up again
	// in the global set before the parameter is removed.
	m_oOpaqueZColorParam.InitWithoutCreating(globals, Ids().m_oOpaqueZ);
	m_oOpaqueZColorParam.Destroy(globals);
	for (oCShaderParamHolder<oCMatrix4ShaderParam>* holder : {&m_oViewMat, &m_oViewProjMat})
		holder->Destroy(globals);
	m_oViewPos.Destroy(globals);
	m_oCameraNearFar.Destroy(globals);
	m_oRenderTargetResolution.Destroy(globals);
	m_oAmbientTop.Destroy(globals);
	m_oAmbientBottom.Destroy(globals);
	m_oAmbientRatio.Destroy(globals);
	m_oAmbientSunColor.Destroy(globals);
	m_oAmbientSunDirection.Destroy(globals);
	m_oAmbientSunAnglePower.Destroy(globals);
	m_oAmbientSunSpecPower.Destroy(globals);
	m_oSsaoBloc.Destroy();
	m_oSsgiBloc.Destroy();
	if (m_pPcfLayer)
	{
		oCShaderParamSet& pcf = m_pPcfLayer->m_oParams;
		m_oPcfInvViewProj.Destroy(pcf);
		m_oPcfRawDepth.Destroy(pcf);
		m_oShadowMap.Destroy(pcf);
		m_oShadowMatrix.Destroy(pcf);
		m_oShadowFilteringLevel.Destroy(pcf);
	}
	oCShaderParamSet& lighting = m_pLightingFxLayer->m_oParams;
	m_oInvViewProj.Destroy(lighting);
	m_oLightingCameraNearFar.Destroy(lighting);
	m_oSsaoMix.Destroy(lighting);
	m_oSsdoMixParam.Destroy(lighting);
	m_oSsaoColor.Destroy(lighting);
	m_oFogNominalHeight.Destroy(lighting);
	m_oFogIntensity.Destroy(lighting);
	m_oNearIntensity.Destroy(lighting);
	m_oFogColor.Destroy(lighting);
	m_oFogRange.Destroy(lighting);
	m_oFogHeightRange.Destroy(lighting);
	m_oFogWorldHeightRange.Destroy(lighting);
	m_oNearColor.Destroy(lighting);
	m_oNearRange.Destroy(lighting);
	m_oDistortBloc.Destroy();
	m_oDofBloc.Destroy();
	m_oBloomBloc.Destroy();
	oCShaderParamSet& colour = m_pColorFxLayer->m_oParams;
	m_oColorGrading.Destroy(colour);
	m_oGammaFactor.Destroy(colour);
	m_oSaturation.Destroy(colour);
	m_oGlowMix.Destroy(colour);
	// Once cleared, Init() may run again on the same layers.
	m_bInit = false;
}

// --- cameras -------------------------------------------------------------------------------

void oCK7RenderPipeline::SetMainRenderCamera(oCCamera* camera)
{
	// _Touch is called only for a real change of camera. UpdateRenderCam comes through here on
	// every update, so an unconditional call would touch the picture each time.
	if (m_pBaseLayer && m_pBaseLayer->GetCamera() != camera)
		_Touch();
	if (m_pTopViewLayer)
	{
		// A top view without a camera borrows the main one. If a later call finds the main camera
		// already there, the layer is switched off, since it would draw the same view again;
		// SetTopViewCameraToLayer turns it back on with a camera of its own.
		if (!m_pTopViewLayer->GetCamera())
			m_pTopViewLayer->SetCamera(camera);
		else if (m_pTopViewLayer->GetCamera() == camera)
			m_pTopViewLayer->SetEnabled(false);
	}
	m_oDistortBloc.SetRenderCamera(camera);
	for (oCViewRenderLayer* layer : {m_pBaseLayer, m_pPostSsaoLayer, m_pPreLightingLayer, m_pTransparentLayer})
		if (layer)
			layer->SetCamera(camera);
	// Handled apart from the loop above because these layers are not oCViewRenderLayer; the lens
	// layer takes its camera through a field.
	if (m_pDeferredLightLayer)
		m_pDeferredLightLayer->SetCamera(camera);
	if (m_pQueryLayer)
		m_pQueryLayer->SetCamera(camera);
	if (m_pLensLayer)
		m_pLensLayer->m_pCamera = camera;
}

// Sets the camera used to decide what is visible, which may differ from the one used to draw. The
// top view, deferred light, query and lens layers are left as they are.
void oCK7RenderPipeline::SetMainCullingCamera(oCCamera* camera)
{
	if (m_pBaseLayer && m_pBaseLayer->GetCullingCamera() != camera)
		_Touch();
	m_oDistortBloc.SetCullingCamera(camera);
	for (oCViewRenderLayer* layer : {m_pBaseLayer, m_pPostSsaoLayer, m_pTransparentLayer, m_pPreLightingLayer})
		if (layer)
			layer->SetCullingCamera(camera);
}

void oCK7RenderPipeline::SetTopViewCameraToLayer(oCCamera* camera)
{
	_Touch();
	if (!m_pTopViewLayer)
		return;
	m_pTopViewLayer->SetCamera(camera);
	// A null camera switches the top view off; any other switches it on, even if
	// SetMainRenderCamera had disabled it.
	m_pTopViewLayer->SetEnabled(camera != nullptr);
}

// Applies one factor to the layers that share the geometry buffer's textures and depth, plus the
// lighting and colour passes; linked targets have to stay the same size. The top view, the shadow
// filter, the blocs and the final copy are not resized here.
void oCK7RenderPipeline::SetRenderRatio(float ratio)
{
	_Touch();
	for (oIRenderLayer* layer : {static_cast<oIRenderLayer*>(m_pBaseLayer), static_cast<oIRenderLayer*>(m_pPostSsaoLayer),
			 static_cast<oIRenderLayer*>(m_pDeferredLightLayer), static_cast<oIRenderLayer*>(m_pPreLightingLayer),
			 static_cast<oIRenderLayer*>(m_pLightingFxLayer), static_cast<oIRenderLayer*>(m_pTransparentLayer),
			 static_cast<oIRenderLayer*>(m_pColorFxLayer)})
		if (layer)
			layer->UpdateAutoRenderTargetSizeFactor(ratio);
}

void oCK7RenderPipeline::SetDefaultSceneGraph(oCSceneGraph* graph)
{
	_Touch();
	if (m_pTopViewLayer)
		m_pTopViewLayer->SetSceneGraph(graph);
	m_oDistortBloc.SetSceneGraph(graph);
	for (oIRenderLayer* layer : {static_cast<oIRenderLayer*>(m_pBaseLayer), static_cast<oIRenderLayer*>(m_pPostSsaoLayer),
			 static_cast<oIRenderLayer*>(m_pDeferredLightLayer), static_cast<oIRenderLayer*>(m_pTransparentLayer),
			 static_cast<oIRenderLayer*>(m_pPreLightingLayer)})
		if (layer)
			layer->SetSceneGraph(graph);
	// Kept for two later uses: _IsPictureStill asks the graph whether it changed, and
	// RenderCubemap hands it to the environment pipeline.
	m_pSceneGraph = graph;
}

// Pushes one camera into every layer, the global parameters and the blocs. For each cube map face
// it has to be called again before Render, since the matrices are those of the camera as it stands
// at the call.
void oCK7RenderPipeline::UpdateRenderCam(oCCamera& camera)
{
	SetMainRenderCamera(&camera);
	if (!m_pBaseLayer)
		return;
	// The main pipeline may have destroyed its global parameters since the last update, so the
	// environment one finds them afresh before writing.
	if (m_bEnvironment)
		_BindEnvironmentGlobals();
	oCRenderTarget const* target = m_pBaseLayer->GetRenderTarget();
	// The size is that of the base layer's target, not of the view, so the matrices and the
	// resolution parameter follow the render ratio.
	oCUInt2 const size = target ? target->GetSize() : oCUInt2(0, 0);
	oCMatrix4 view, projection, viewProjection;
	camera.ComputeViewMatrix(view);
	camera.ComputeProjectionMatrix(size, projection, true, false);
	viewProjection.Mul(projection, view);
	// Remembered so that _IsPictureStill can compare it with the matrix of the last picture drawn.
	m_m4ViewProj = viewProjection;
	m_oViewMat.SetValue(view);
	m_oViewProjMat.SetValue(viewProjection);
	m_oViewPos.SetValue(camera.GetPosition());
	oCVec2 const nearFar(camera.GetNear(), camera.GetFar());
	m_oCameraNearFar.SetValue(nearFar);
	m_oRenderTargetResolution.SetValue(oCVec2(float(size.m_uX), float(size.m_uY)));
	m_oSsaoBloc.Update(camera);
	m_oSsgiBloc.Update(camera);
	oCMatrix4 matrix;
	// Not the matrix built above: it is computed with other flags, and the shadow filter's below
	// differs again in the last one. The two inverses are therefore not interchangeable.
	camera.ComputeViewProjectionMatrix(size, matrix, false, false);
	m_oInvViewProj.SetValue(oInverseOf(matrix));
	m_oLightingCameraNearFar.SetValue(nearFar);
	camera.ComputeViewProjectionMatrix(size, matrix, false, true);
	m_oPcfInvViewProj.SetValue(oInverseOf(matrix));
	m_oDistortBloc.Update(camera);
	m_oDofBloc.Update(camera);
	m_oBloomBloc.Update(camera);
	// Takes the shared opaque depth back for this pipeline, in case another one was built or
	// updated in the meantime.
	m_oOpaqueZColorParam.SetValue(oTTexturePtr(oDepthOf(m_pBaseLayer)));
}

// Binds what is known only once the lights have been gathered: the shadow map and matrix of the
// sun that casts shadows. Without such a sun both parameters keep what they held. It also gives
// the colour pass a black glow map when the bloom has no layer and fewer than two custom maps are
// set.
void oCK7RenderPipeline::_PostUpdate()
{
	if (m_pBaseLayer)
		if (oCRenderLight const* sun = m_pBaseLayer->GetLightConfig().FindDirectionalLightCastingShadows())
			if (sun->m_pShadow)
			{
				m_oShadowMap.SetValue(sun->m_pShadow->m_pDepthTexture);
				m_oShadowMatrix.SetValue(sun->m_pShadow->m_m4Matrix);
			}
	// A bloom too small to make a layer adds nothing to the colour pass.
	if (m_pColorFxLayer && !m_oBloomBloc.GrabLastLayer() && m_pColorFxLayer->GetCustomColorMaps().GetLength() < 2)
		if (oIRenderModule* module = oIRenderModule::GetSingleton())
			if (oCTexture* black = module->GetConstantTexture(oSConstantTexture::TransparentBlack))
				m_pColorFxLayer->SetCustomMapColor(1, black);
}

// --- settings ------------------------------------------------------------------------------

void oCK7RenderPipeline::ApplySettings(oIRenderPipelineSettings const& settings)
{
	_Touch();
	// The base class sees every settings object first, including types that none of the tests
	// below recognise.
	oCRenderPipeline::ApplySettings(settings);
	// The tests are independent, not a chain of else branches. An object matches by its dynamic
	// type, and one derived from several settings classes would be applied by each matching block.
	if (oCSsaoRenderBlocSettings const* ssao = dynamic_cast<oCSsaoRenderBlocSettings const*>(&settings))
	{
		m_oSsaoMix.SetValue(ssao->m_fMix);
		m_oSsaoColor.SetValueColor(ssao->m_cColor);
	}
	if (oCSsgiRenderBlocSettings const* ssgi = dynamic_cast<oCSsgiRenderBlocSettings const*>(&settings))
		m_oSsdoMixParam.SetValue(ssgi->m_fMix);
	if (oCBloomRenderBlocSettings const* bloom = dynamic_cast<oCBloomRenderBlocSettings const*>(&settings))
		m_oGlowMix.SetValue(bloom->m_fGlowMix);
	if (oCK7AmbientLightingSettings const* ambient = dynamic_cast<oCK7AmbientLightingSettings const*>(&settings))
	{
		m_oAmbientTop.SetValueColor(ambient->m_cSkyColor);
		m_oAmbientBottom.SetValueColor(ambient->m_cGroundColor);
		m_oAmbientRatio.SetValue(ambient->m_fAmbientRatio);
		m_oAmbientSunColor.SetValueColor(ambient->m_cSunColor);
		m_oAmbientSunSpecPower.SetValue(ambient->m_fSunSpecPower);
		m_oAmbientSunAnglePower.SetValue(ambient->m_fSunAnglePower);
		// The settings hold the sun as two angles while the shaders need a direction, so the
		// conversion happens on every change.
		m_oAmbientSunDirection.SetValue(oK7ComputeSunDirection(ambient->m_fSunAzimuth, ambient->m_fSunElevation));
	}
	if (oCXDeferredLightingSettings const* deferred = dynamic_cast<oCXDeferredLightingSettings const*>(&settings))
		if (m_pDeferredLightLayer)
		{
			m_pDeferredLightLayer->m_fUnused = deferred->m_fDeferredValue;
			m_pDeferredLightLayer->m_fMaxLightDistance = deferred->m_fMaxLightDistance;
		}
	if (oCShadowRenderSettings const* shadow = dynamic_cast<oCShadowRenderSettings const*>(&settings))
	{
		// The level is kept in a member as well as sent to the shadow filter's parameter.
		m_iShadowFilteringLevel = shadow->m_iFilteringLevel;
		m_oShadowFilteringLevel.SetValue(shadow->m_iFilteringLevel);
	}
	if (oCK7FogSettings const* fog = dynamic_cast<oCK7FogSettings const*>(&settings))
	{
		m_oFogColor.SetValueColor(fog->m_cFogColor);
		m_oFogRange.SetValue(fog->m_v2FogRange);
		m_oFogHeightRange.SetValue(fog->m_v2FogHeightRange);
		m_oFogWorldHeightRange.SetValue(fog->m_v2FogWorldHeightRange);
		m_oNearColor.SetValueColor(fog->m_cNearColor);
		m_oNearRange.SetValue(fog->m_v2NearRange);
	}
	if (oCColorGradingSettings const* grading = dynamic_cast<oCColorGradingSettings const*>(&settings))
	{
		// No working table yet: the default one, else white (no table: the colours pass).
		oCTexture* table = grading->GetWorkingTexture();
		if (!table)
			table = oCColorGradingSettings::GetDefaultColorGradingTexture().Get();
		// Without a render module and without a default table, the parameter receives a null
		// texture.
		oIRenderModule* module = oIRenderModule::GetSingleton();
		if (!table && module)
			table = module->GetConstantTexture(oSConstantTexture::White);
		m_oColorGrading.SetValue(oTTexturePtr(table));
	}
	if (oCK7GameRenderSettings const* game = dynamic_cast<oCK7GameRenderSettings const*>(&settings))
	{
		// The whole object is copied, because _CreateLayers reads the scale factors from it when
		// layers are built. The occlusion and indirect light blocs are also resized at once; the
		// depth of field factor is read only during that build.
		m_oRenderSettings = *game;
		m_oSsaoBloc.UpdateAutoRenderTargetSizeFactor(game->m_fSsaoRtScaleFactor);
		m_oSsgiBloc.UpdateAutoRenderTargetSizeFactor(game->m_fSsgiRtScaleFactor);
	}
	if (oCGammaRenderSettings const* gamma = dynamic_cast<oCGammaRenderSettings const*>(&settings))
	{
		// The raw gamma is stored apart from the multiplier, so UpdateGammaSettings can be called
		// again after the multiplier alone has changed.
		m_fGamma = gamma->m_fGamma;
		UpdateGammaSettings();
	}
}

void oCK7RenderPipeline::UpdateGammaSettings()
{
	_Touch();
	// A gamma of 2 with a multiplier of 1.1 sends 2.2 to the colour pass; with the multiplier at
	// 1, as Init() leaves it, the gamma goes through unchanged.
	m_oGammaFactor.SetValue(m_fGamma * oCGammaRenderSettings::s_fPowerMultiplicator);
}

// Tells whether the last picture can stand for this frame. Everything _OnPictureDrawn recorded
// must still hold: the view size, the view-projection matrix and the state of the scene graph. The
// matrices are compared byte by byte, so even a difference in the sign of a zero counts as a
// change and costs a redraw, not a stale picture.
bool oCK7RenderPipeline::_IsPictureStill(oCGfxView const& view) const
{
	// The debug drawing changes every frame without the scene graph knowing.
	if (m_bPictureTouched || m_pDebugDrawPass || !m_pSceneGraph || view.GetSize() != m_v2KeptSize ||
		std::memcmp(&m_m4ViewProj, &m_m4KeptViewProj, sizeof(oCMatrix4)) != 0)
		return false;
	// A changed stamp is still accepted if the graph drew nothing then and draws nothing now,
	// since such a change cannot be seen.
	return m_pSceneGraph->GetChangeStamp() == m_uKeptGraphStamp || (m_bKeptGraphEmpty && m_pSceneGraph->DrawsNothing());
}

// Takes the snapshot that _IsPictureStill compares against, so it belongs right after a picture
// has really been drawn. The stamp of 0 used without a scene graph is never compared, because
// _IsPictureStill refuses a missing graph first.
void oCK7RenderPipeline::_OnPictureDrawn(oCGfxView const& view)
{
	m_bPictureTouched = false;
	m_v2KeptSize = view.GetSize();
	m_m4KeptViewProj = m_m4ViewProj;
	m_uKeptGraphStamp = m_pSceneGraph ? m_pSceneGraph->GetChangeStamp() : 0;
	m_bKeptGraphEmpty = m_pSceneGraph && m_pSceneGraph->DrawsNothing();
}

// Brings a bloc back only if it is inactive, so repeated calls do not reactivate it again. _Touch
// runs in either case.
void oCK7RenderPipeline::_Activate(oIRenderPipelineBloc& bloc)
{
	_Touch();
	if (!bloc.IsActive())
		bloc.DisableDefinitiveDeactivationAndReactivate();
}

// Counterpart of _Activate: forces the bloc off only if it is still active.
void oCK7RenderPipeline::_Deactivate(oIRenderPipelineBloc& bloc)
{
	_Touch();
	if (bloc.IsActive())
		bloc.ForceDefinitiveDeactivation();
}

// --- cube maps -----------------------------------------------------------------------------

void oCK7RenderPipeline::RenderCubemap(oCGfxView& view, oCCamera& camera, oCTString<char> const&, oCTString<char> const&)
{
	// The exchange below swaps out whatever pipeline the view holds, so this goes on only when
	// that is the present one.
	if (&view.GrabPipeline() != this)
		return;
	// Faces in the usual cube map order: +X, -X, +Y, -Y, +Z, -Z. The table of up vectors below
	// must keep the same order.
	static oCVec3 const s_aDirections[c_uCubemapFaceCount] = {oCVec3::UnitX, oCVec3::UnitX * -1.f, oCVec3::UnitY, oCVec3::UnitY * -1.f,
		oCVec3::UnitZ, oCVec3::UnitZ * -1.f};
	// The two vertical faces need an up vector along Z, because UnitY would be parallel to the
	// viewing direction and leave the camera's roll undefined.
	static oCVec3 const s_aUps[c_uCubemapFaceCount] = {oCVec3::UnitY, oCVec3::UnitY, oCVec3::UnitZ * -1.f, oCVec3::UnitZ, oCVec3::UnitY,
		oCVec3::UnitY};
	// The previous faces go; this pipeline leaves the view until the faces are drawn.
	if (m_pCubemapPipeline)
	{
		delete m_pCubemapPipeline;
		m_pCubemapPipeline = nullptr;
	}
	// A plain pipeline takes this one's place first. The setup calls that follow replace the
	// view's pipeline, and this object must not be the one they replace. The returned pointer is
	// not needed, as it is this object.
	view.ExchangePipeline(new oCRenderPipeline);
	oIEngine* engine = oIEngine::GetSingleton();
	if (oIGame* game = engine ? engine->GetGame() : nullptr)
		game->SetupRenderPipeline(view, 2);
	// The game is free to build something else, or there may be no game. Unless the view now holds
	// an environment pipeline of this class, one is built directly.
	oCK7RenderPipeline* environment = dynamic_cast<oCK7RenderPipeline*>(&view.GrabPipeline());
	if (!environment || !environment->IsEnvironment())
		environment = oK7SetupRenderPipeline(view, 2);
	// Done by hand here, before the first Render of a pipeline that was only just built.
	environment->_ComputeLayersOrdering();
	environment->SetDefaultSceneGraph(m_pSceneGraph);
	// The faces land in a target of their own, whatever the view's output is.
	if (oCPostFxRenderLayer* copy = environment->GetCopyFxLayer())
		copy->CreateColorOnlyRt(view, oSTexturePixelFormat::RGBA8, 1);

	// The caller's camera is turned to each face in place, so a full copy is kept and put back
	// after the loop.
	oCCamera const saved = camera;
	oCVec3 const eye = camera.GetPosition();
	for (unsigned face = 0; face < c_uCubemapFaceCount; ++face)
	{
		// The target is one unit from the eye along the face's axis: from (1, 2, 3), the +Y face
		// looks at (1, 3, 3). The eye itself stays the same for all six faces.
		camera.SetLookAt(eye + s_aDirections[face], true);
		camera.SetRequiredUp(s_aUps[face]);
		environment->SetMainRenderCamera(&camera);
		environment->SetMainCullingCamera(&camera);
		environment->UpdateRenderCam(camera);
		environment->Render(view);
	}
	camera = saved;
	// Unregisters first, then releases the blocs and parameters. The layers stay, because the copy
	// layer's target holds the result that _GrabLastCubemapRt returns.
	environment->_UnregisterRenderPipelineBlocs();
	environment->_DestroyCubemapPipeline();
	// The view gets its own pipeline back; this one keeps the faces.
	m_pCubemapPipeline = static_cast<oCK7RenderPipeline*>(view.ExchangePipeline(this));
	// Rendering the faces changed global parameters such as the camera matrices and the opaque
	// depth, so the main picture is touched.
	_Touch();
}

// Reads the copy layer of the pipeline it is called on. On the environment pipeline that is the
// target made in RenderCubemap; on the main one it would be the view's own output.
oCTResourcePtr<oCTexture> oCK7RenderPipeline::_GrabLastCubemapRt() const
{
	return oCTResourcePtr<oCTexture>(oColorOf(m_pCopyFxLayer, 0));
}

// Undoes the bloc and parameter setup of CreateEnvLayers, except the registration, which the
// callers remove beforehand. The global parameters are left alone because this pipeline only
// looked them up, and the layers remain until ClearLayers.
void oCK7RenderPipeline::_DestroyCubemapPipeline()
{
	m_oSsaoBloc.Destroy();
	m_oSsgiBloc.Destroy();
	if (m_pLightingFxLayer)
	{
		m_oInvViewProj.Destroy(m_pLightingFxLayer->m_oParams);
		m_oLightingCameraNearFar.Destroy(m_pLightingFxLayer->m_oParams);
	}
	m_oDistortBloc.Destroy();
	m_oDofBloc.Destroy();
	m_oBloomBloc.Destroy();
	// Keeps ClearLayers from unregistering and destroying the same blocs a second time.
	m_bBlocsLive = false;
}
