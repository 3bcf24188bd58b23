/*
 * Fills the shader parameters of the four deferred light types: directional, omni, spot and
 * ambient. Each material's Init declares its parameters once, keeps pointers to them and selects
 * the shader; ApplyLightParam then writes one light's values through those pointers, so Init has
 * to come first. The directional and spot materials also look up the light's shadow surface in the
 * game pipeline's base layer. The helpers at the top and in the unnamed namespace are shared by
 * the four.
 */
#include "Tarn/Render/oK7LightTypeMaterials.h"

#include <cmath>

#include "Render/Materials/oMaterial.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Module/oRenderWindow.h"
#include "Render/Scene/oLight.h"
#include "Render/Scene/oLightsParams.h"
#include "Render/Shaders/oShader.h"
#include "Render/Views/oShadowSurface.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Resource/oGlobalResourceRef.h"
#include "Tarn/Render/oK7RenderPipeline.h"

// The shader descriptions stay loaded with the module resources.
oCTGlobalResourceRef<oCShader> g_rrGenPbrLightsDirectional(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_PBR_DirectionnalLight.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrGenPbrLightsOmni(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_PBR_OmniLight.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrGenPbrLightsSpot(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_PBR_SpotLight.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrGenPbrLightsAmb(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_PBR_AmbLight.px.ot"));

// --- shared steps --------------------------------------------------------------------------

oCVec3 oK7LightDirection(oSLightRenderSettings const& light)
{
	// The at-axis is the way the light looks, so its negation points back towards the light. The
	// square test avoids dividing by zero: a vector shorter than about 0.0017 is returned
	// unnormalised.
	oCVec3 d = light.m_qRotation.ComputeAt() * -1.f;
	float const square = d.Dot(d);
	if (square > 3.0e-6f)
		d = d * (1.f / std::sqrt(square));
	return d;
}

oCMatrix4 oK7LightViewMatrix(oSLightRenderSettings const& light)
{
	oCMatrix4 view;
	// The target is the position moved by the at-axis; only its direction from the position
	// matters to the view.
	view.LookAtRH(light.m_v3Position, light.m_v3Position + light.m_qRotation.ComputeAt(), light.m_qRotation.ComputeUp());
	return view;
}

oCK7RenderPipeline* oK7FindGamePipeline()
{
	// Each link may be missing: no window manager, no first window or no view all end in null, as
	// does a view whose pipeline is of another class.
	oIRenderWindowMgr* windows = GrabSingleRenderWindowMgr();
	oIRenderWindow* first = windows ? windows->GetFirstRenderWindow() : nullptr;
	oCGfxView* view = first ? first->GetGfxView() : nullptr;
	// Another pipeline's light configuration is not the game's: no shadows from it.
	return view ? dynamic_cast<oCK7RenderPipeline*>(&view->GrabPipeline()) : nullptr;
}

namespace
{
	oCTexture* oDefaultTexture()
	{
		oIRenderModule* module = oIRenderModule::GetSingleton();
		return module ? module->GetDefaultTexture() : nullptr;
	}

	// The light object's own intensity wins; the value in the settings serves only when no light
	// object is attached.
	float oDiffuseOf(oSLightRenderSettings const& light) { return light.m_pLight ? light.m_pLight->m_fDiffuseIntensity : light.m_fDiffuseIntensity; }

	// The light as its material's class, else null (the light is left alone).
	template <class TLight>
	TLight const* oLightOf(oSLightRenderSettings const& light)
	{
		return light.m_pLight ? dynamic_cast<TLight const*>(light.m_pLight) : nullptr;
	}

	// The shadow layer serving the light this frame in the game pipeline's
	// base layer, with that pipeline.
	oCShadowSurface const* oShadowOf(oC3dLightBase const& light, bool spot, oCK7RenderPipeline*& pipeline)
	{
		// The pipeline is written before any early return. A non-null surface implies a non-null
		// pipeline, and callers rely on this when they read the filtering level without a test of
		// their own.
		pipeline = oK7FindGamePipeline();
		oCViewRenderLayer const* base = pipeline ? pipeline->GetBaseLayer() : nullptr;
		if (!base)
			return nullptr;
		oCRenderLightConfig const& config = base->GetLightConfig();
		oCRenderLight const* record = spot ? config.FindSpotLight(light) : config.FindDirectionalLight(light);
		// A light can have a record but no shadow, so the result may be null here as well.
		return record ? record->m_pShadow : nullptr;
	}

	// The shader name and fog flag change together under one lock. A null material is skipped.
	void oSelectShader(oCTResourcePtr<oCMaterial> const& material, char const* shader)
	{
		if (!material)
			return;
		material->Lock();
		material->SetShaderName(oCTStr<char>(shader));
		// Light passes never take the fog permutation.
		material->m_bFog = false;
		material->Unlock();
	}

	// A template because each material class declares its own m_apMrt and m_pRawDepth. The first
	// three names are the colour inputs and the fourth must be the depth; the array type enforces
	// exactly four.
	template <class TMaterial>
	void oAddGeometryBuffers(TMaterial& material, char const* const (&names)[4])
	{
		oCShaderParamSet& set = material.GrabParams();
		for (unsigned i = 0; i < 3; ++i)
			material.m_apMrt[i] = set.AddParamTexture(oCGfxId(names[i]));
		material.m_pRawDepth = set.AddParamTexture(oCGfxId(names[3]));
	}

	// The two name tables hold the same inputs in the same order, and Init must pick the one its
	// shader uses.
	char const* const c_aszMrt[4] = {"MRT1", "MRT2", "MRT3", "RawDepth"};
	char const* const c_aszPrefixedMrt[4] = {"u_MRT1", "u_MRT2", "u_MRT3", "u_RawDepth"};
}

// --- directional ---------------------------------------------------------------------------

void oCK7PbrDirLightTypeMaterial::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7PbrDirLightTypeMaterial)

void oCK7PbrDirLightTypeMaterial::Init()
{
	oILightTypeMaterial::Init();
	oCShaderParamSet& set = m_oParams;
	m_pLightDirection = set.AddParamVec3(oCGfxId("lightDirection"));
	m_pLightColor = set.AddParamVec4(oCGfxId("lightColor"));
	m_pLightIntensity = set.AddParamFloat(oCGfxId("lightIntensity"));
	m_pLightMatrix = set.AddParamMatrix4(oCGfxId("lightMatrix"));
	oAddGeometryBuffers(*this, c_aszMrt);
	m_pPcfPreCompute = set.AddParamTexture(oCGfxId("PCFPreCompute"));
	oSelectShader(m_pMaterial, c_sK7DeferredPbrDirLightShader);
	m_pNearFar = set.AddParamVec2(oCGfxId("nearFar"));
	m_pRange = set.AddParamFloat(oCGfxId("range"));
	m_pComputeShadow = set.AddParamBool(oCGfxId("computeShadow"));
	m_pShadowMap = set.AddParamTexture(oCGfxId("shadowMap"));
	m_pShadowMatrix = set.AddParamMatrix4(oCGfxId("shadowMatrix"));
	m_pShadowFilteringLevel = set.AddParamInt(oCGfxId("shadowFilteringLevel"));
	m_pLightOnlyInExtent = set.AddParamBool(oCGfxId("lightOnlyInExtent"));
}

void oCK7PbrDirLightTypeMaterial::ApplyLightParam(oSLightRenderSettings& settings)
{
	oC3dDirectionalLight const* light = oLightOf<oC3dDirectionalLight>(settings);
	// One parameter stands for all of them: Init adds them together, so a null direction means
	// that Init has not run. A light of another class also leaves every parameter untouched.
	if (!light || !m_pLightDirection)
		return;
	m_pLightDirection->SetValue(oK7LightDirection(settings));
	m_pLightColor->SetValueColor(settings.m_cColor);
	m_pLightIntensity->SetValue(oDiffuseOf(settings));
	// Needs both the light's flag and the global shadow setting, unlike the spot, which asks only
	// the light.
	bool const shadow = settings.m_bCastsShadows && oCRenderSettings::Get().m_bShadows;
	m_pComputeShadow->SetValue(shadow);
	oCK7RenderPipeline* pipeline = nullptr;
	oCShadowSurface const* surface = oShadowOf(*light, false, pipeline);
	m_pNearFar->SetValue(oCVec2(light->m_fNear, light->m_fFar));
	m_pRange->SetValue(settings.m_fRange);
	oCVec2 const extent = light->GetExtent();
	// Both sides must exceed the minimum, or both are replaced: an extent of 50 by 0.05 gives a
	// box of 0.1 by 0.1, not 50 by 0.1.
	bool const wide = extent.m_fX > c_fMinExtent && extent.m_fY > c_fMinExtent;
	oCMatrix4 box;
	box.OrthographicRH(wide ? extent.m_fX : c_fMinExtent, wide ? extent.m_fY : c_fMinExtent, light->m_fNear, light->m_fFar);
	oCMatrix4 matrix;
	// Combines the light's view with its orthographic box, so the shader gets a single matrix for
	// the lit volume.
	matrix.Mul(box, oK7LightViewMatrix(settings));
	m_pLightMatrix->SetValue(matrix);
	m_pLightOnlyInExtent->SetValue(light->m_bBounded);
	// There are three outcomes. With shadows on and a surface found, the shadow inputs are
	// refreshed. With shadows on but no surface, they keep their last values while computeShadow
	// stays true. With shadows off they are reset, unless the light asks to hold them.
	if (shadow)
	{
		if (surface)
		{
			m_pShadowMatrix->SetValue(surface->m_m4Matrix);
			m_pShadowMap->SetValue(surface->m_pDepthTexture);
			m_pShadowFilteringLevel->SetValue(pipeline->GetShadowFilteringLevel());
		}
	}
	else if (!light->m_bHoldShadowParams)
	{
		// Replaces the previous light's or frame's shadow map, so the material does not go on
		// referring to it. The filtering level is left alone.
		m_pShadowMatrix->SetValue(oCMatrix4::Identity);
		m_pShadowMap->SetValue(oTTexturePtr(oDefaultTexture()));
	}
}

// --- omni ----------------------------------------------------------------------------------

void oCK7PbrOmniLightTypeMaterial::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7PbrOmniLightTypeMaterial)

void oCK7PbrOmniLightTypeMaterial::Init()
{
	oILightTypeMaterial::Init();
	oCShaderParamSet& set = m_oParams;
	m_pLightMatrix = set.AddParamMatrix4(oCGfxId("lightMatrix"));
	m_pLightPosition = set.AddParamVec3(oCGfxId("lightPosition"));
	m_pLightColor = set.AddParamVec4(oCGfxId("lightColor"));
	m_pLightIntensity = set.AddParamFloat(oCGfxId("lightIntensity"));
	m_pLightRadius = set.AddParamFloat(oCGfxId("lightRadius"));
	// This material declares no shadow inputs, so omni lights are drawn without shadows.
	oAddGeometryBuffers(*this, c_aszMrt);
	oSelectShader(m_pMaterial, c_sK7DeferredPbrOmniLightShader);
}

void oCK7PbrOmniLightTypeMaterial::ApplyLightParam(oSLightRenderSettings& settings)
{
	// Same guard as the directional material, with the position standing for all the parameters.
	if (!oLightOf<oC3dOmniLight>(settings) || !m_pLightPosition)
		return;
	m_pLightPosition->SetValue(settings.m_v3Position);
	m_pLightColor->SetValueColor(settings.m_cColor);
	m_pLightMatrix->SetValue(oK7LightViewMatrix(settings));
	// The range serves as the radius here; the spot gives its radius parameter another meaning.
	m_pLightRadius->SetValue(settings.m_fRange);
	m_pLightIntensity->SetValue(oDiffuseOf(settings));
}

// --- spot ----------------------------------------------------------------------------------

void oCK7PbrSpotLightTypeMaterial::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7PbrSpotLightTypeMaterial)

void oCK7PbrSpotLightTypeMaterial::Init()
{
	oILightTypeMaterial::Init();
	oCShaderParamSet& set = m_oParams;
	// Uses the prefixed table. The other names differ from the directional ones as well,
	// "u_LightColor" here against "lightColor" there, so names cannot be copied between the two
	// Inits.
	oAddGeometryBuffers(*this, c_aszPrefixedMrt);
	m_pLightPosition = set.AddParamVec3(oCGfxId("u_LightPosition"));
	m_pLightDirection = set.AddParamVec3(oCGfxId("u_LightDirection"));
	m_pLightColor = set.AddParamVec4(oCGfxId("u_LightColor"));
	m_pLightIntensity = set.AddParamFloat(oCGfxId("u_LightIntensity"));
	m_pLightRadius = set.AddParamFloat(oCGfxId("u_LightRadius"));
	m_pLightMaxDist = set.AddParamFloat(oCGfxId("u_LightMaxDist"));
	m_pComputeShadow = set.AddParamBool(oCGfxId("u_computeShadow"));
	m_pShadowMap = set.AddParamTexture(oCGfxId("u_ShadowMap"));
	m_pShadowMatrix = set.AddParamMatrix4(oCGfxId("u_ShadowMatrix"));
	m_pShadowFilteringLevel = set.AddParamInt(oCGfxId("u_shadowFilteringLevel"));
	oSelectShader(m_pMaterial, c_sK7DeferredPbrSpotLightShader);
}

void oCK7PbrSpotLightTypeMaterial::ApplyLightParam(oSLightRenderSettings& settings)
{
	oC3dSpotLight const* light = oLightOf<oC3dSpotLight>(settings);
	if (!light || !m_pLightPosition)
		return;
	m_pLightPosition->SetValue(settings.m_v3Position);
	m_pLightColor->SetValueColor(settings.m_cColor);
	// Despite the parameter's name this is the cone's angle, not a distance; the reach goes into
	// u_LightMaxDist below.
	m_pLightRadius->SetValue(light->m_fAngle);
	m_pLightIntensity->SetValue(oDiffuseOf(settings));
	m_pLightDirection->SetValue(oK7LightDirection(settings));
	// The spot reaches as far as its range.
	m_pLightMaxDist->SetValue(settings.m_fRange);
	// The render settings' shadow switch is not asked: the spot's own flag decides.
	m_pComputeShadow->SetValue(settings.m_bCastsShadows);
	// A spot that casts no shadow gets the identity matrix and the default texture each time.
	// There is no hold flag as on the directional light.
	if (!settings.m_bCastsShadows)
	{
		m_pShadowMatrix->SetValue(oCMatrix4::Identity);
		m_pShadowMap->SetValue(oTTexturePtr(oDefaultTexture()));
		return;
	}
	oCK7RenderPipeline* pipeline = nullptr;
	// Passing true searches the spot lights of the configuration. When no surface is found, the
	// matrix, map and filtering level stay as the last spot left them.
	if (oCShadowSurface const* surface = oShadowOf(*light, true, pipeline))
	{
		m_pShadowMatrix->SetValue(surface->m_m4Matrix);
		m_pShadowMap->SetValue(surface->m_pDepthTexture);
		m_pShadowFilteringLevel->SetValue(pipeline->GetShadowFilteringLevel());
	}
}

// --- ambient -------------------------------------------------------------------------------

void oCK7PbrAmbLightTypeMaterial::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7PbrAmbLightTypeMaterial)

void oCK7PbrAmbLightTypeMaterial::Init()
{
	oILightTypeMaterial::Init();
	oCShaderParamSet& set = m_oParams;
	// Ambient light has no position, direction or range, so besides the geometry buffers only a
	// colour and an intensity are declared.
	oAddGeometryBuffers(*this, c_aszPrefixedMrt);
	m_pLightColor = set.AddParamVec4(oCGfxId("u_lightColor"));
	m_pLightIntensity = set.AddParamFloat(oCGfxId("u_lightIntensity"));
	oSelectShader(m_pMaterial, c_sK7DeferredPbrAmbLightShader);
}

void oCK7PbrAmbLightTypeMaterial::ApplyLightParam(oSLightRenderSettings& settings)
{
	// The colour parameter stands for a completed Init here.
	if (!oLightOf<oC3dAmbientLight>(settings) || !m_pLightColor)
		return;
	m_pLightColor->SetValueColor(settings.m_cColor);
	m_pLightIntensity->SetValue(oDiffuseOf(settings));
}
