/*
 * Sets up and feeds the passes that draw deferred lights. Each kind's Init runs the base Init
 * first, which requests the material and adds the common parameters, then adds the kind's own
 * uniforms and finally names the shader on that material. After that, BindGeometryBuffers supplies
 * the textures and ApplyLightParam copies one light record into the uniforms. The parameter
 * pointers lead into m_oParams, so they stay null until Init has run.
 */
#include "Render/Scene/oLightTypeMaterial.h"

#include <cmath>

#include "Render/Scene/oLight.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Shaders/oShader.h"

// These names carry the file suffix, while the Init methods below pass the same base names to
// _SetShader without it. A renamed shader has to change in both places.
oCTGlobalResourceRef<oCShader> g_rrDefaultPbrLightsDir(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DeferredPbrLightDir.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrDefaultPbrLightsAmb(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DeferredPbrLightAmb.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrDefaultPbrLightsOmni(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DeferredPbrLightOmni.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrDefaultPbrLightsSpot(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DeferredPbrLightSpot.px.ot"));

namespace
{
	// -at of the rotation, normalised unless its square is 3e-6 or less.
	oCVec3 LightDirection(oSLightRenderSettings const& light)
	{
		// Lights shine along their at-axis, so the negated axis points back against the light: at
		// (0, 0, 1) gives (0, 0, -1).
		oCVec3 d = light.m_qRotation.ComputeAt() * -1.f;
		float const square = d.Dot(d);
		// A vector shorter than about 0.0017 is returned as it is, which keeps a zero axis from
		// causing a division by zero.
		if (square > 3e-6f)
			d = d * (1.f / std::sqrt(square));
		return d;
	}

	void AddMrt(oCShaderParamSet& set, oCTextureShaderParam* (&mrt)[3])
	{
		mrt[0] = set.AddParamTexture(oCGfxId("u_MRT1"));
		mrt[1] = set.AddParamTexture(oCGfxId("u_MRT2"));
		mrt[2] = set.AddParamTexture(oCGfxId("u_MRT3"));
	}

	// The live node wins over the record's copy, so a later change to the node's intensity still
	// counts. A non-null m_pLight must therefore point at a light that still exists.
	float DiffuseOf(oSLightRenderSettings const& light) { return light.m_pLight ? light.m_pLight->m_fDiffuseIntensity : light.m_fDiffuseIntensity; }
}

// --- base ------------------------------------------------------------------------------

void oILightTypeMaterial::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oILightTypeMaterial);

oILightTypeMaterial::oILightTypeMaterial() = default;

oILightTypeMaterial::~oILightTypeMaterial() = default;

void oILightTypeMaterial::Init()
{
	m_pMaterial = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::DefaultMaterial));
	// The layer writes these four through the public pointers, so a kind that overrides Init has
	// to call this version or they stay null.
	m_pInvViewProj = m_oParams.AddParamMatrix4(oCGfxId("u_InvViewProj"));
	m_pInvProj = m_oParams.AddParamMatrix4(oCGfxId("u_InvProj"));
	m_pInvView = m_oParams.AddParamMatrix4(oCGfxId("u_InvView"));
	m_pEyePos = m_oParams.AddParamVec3(oCGfxId("u_EyePos"));
}

unsigned oILightTypeMaterial::BindGeometryBuffers(oCRenderTarget const& gbuffer)
{
	static oCGfxId const c_aIds[4] = {oCGfxId("u_MRT1"), oCGfxId("u_MRT2"), oCGfxId("u_MRT3"), oCGfxId("u_RawDepth")};
	unsigned set = 0;
	for (unsigned i = 0; i < 4; ++i)
	{
		oIShaderParam* found = m_oParams._FindParam(c_aIds[i]);
		// A game kind may reuse a name for another kind of value: leave it.
		if (!found || found->GetMetaClass() != oCTRegisterClass<oCTextureShaderParam>::MetaClass())
			continue;
		// Indices 0 to 2 are colour targets and 3 is depth. With only two colour targets, i = 2
		// yields null, so u_MRT3 is emptied instead of keeping the texture of an earlier target.
		oCTexture* texture = i < 3 ? (i < gbuffer.GetColorCount() ? gbuffer.GetColor(i).Get() : nullptr) : gbuffer.GetDepth().Get();
		oCTextureShaderParam* param = static_cast<oCTextureShaderParam*>(found);
		param->SetValue(oTTexturePtr(texture));
		param->SetModified();
		// Counts parameters found, even those given an empty texture: 4 for the directional, omni
		// and spot kinds, 3 for ambient, which adds no u_RawDepth.
		++set;
	}
	return set;
}

void oILightTypeMaterial::_SetShader(oCTStr<char> const& shaderName)
{
	// Without a material this does nothing and reports nothing, so the base Init must come before
	// any call.
	if (!m_pMaterial)
		return;
	m_pMaterial->Lock();
	m_pMaterial->SetShaderName(shaderName);
	// Light passes never take the fog permutation.
	m_pMaterial->m_bFog = false;
	m_pMaterial->Unlock();
}

// --- kinds -----------------------------------------------------------------------------

void oCGenPbrDirLightTypeMaterial::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCGenPbrDirLightTypeMaterial);

void oCGenPbrDirLightTypeMaterial::Init()
{
	oILightTypeMaterial::Init();
	m_pDirection = m_oParams.AddParamVec3(oCGfxId("u_lightDirection"));
	m_pColor = m_oParams.AddParamVec4(oCGfxId("u_lightColor"));
	m_pIntensity = m_oParams.AddParamFloat(oCGfxId("u_lightIntensity"));
	AddMrt(m_oParams, m_apMrt);
	m_pRawDepth = m_oParams.AddParamTexture(oCGfxId("u_RawDepth"));
	_SetShader(oCTStrLiteral<char>("DeferredPbrLightDir"));
}

void oCGenPbrDirLightTypeMaterial::ApplyLightParam(oSLightRenderSettings& light)
{
	// Init assigns all the pointers together, so testing one covers the rest. Applying a light
	// before Init has no effect.
	if (!m_pDirection)
		return;
	m_pDirection->SetValue(LightDirection(light));
	m_pColor->SetValueColor(light.m_cColor);
	m_pIntensity->SetValue(DiffuseOf(light));
}

void oCGenPbrAmbLightTypeMaterial::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCGenPbrAmbLightTypeMaterial);

void oCGenPbrAmbLightTypeMaterial::Init()
{
	oILightTypeMaterial::Init();
	m_pColor = m_oParams.AddParamVec4(oCGfxId("u_lightColor"));
	m_pIntensity = m_oParams.AddParamFloat(oCGfxId("u_lightIntensity"));
	// An ambient light has no position or direction to send, and this pass does not ask for depth
	// either.
	AddMrt(m_oParams, m_apMrt);
	_SetShader(oCTStrLiteral<char>("DeferredPbrLightAmb"));
}

void oCGenPbrAmbLightTypeMaterial::ApplyLightParam(oSLightRenderSettings& light)
{
	if (!m_pColor)
		return;
	m_pColor->SetValueColor(light.m_cColor);
	m_pIntensity->SetValue(DiffuseOf(light));
}

void oCGenPbrOmniLightTypeMaterial::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCGenPbrOmniLightTypeMaterial);

void oCGenPbrOmniLightTypeMaterial::Init()
{
	oILightTypeMaterial::Init();
	m_pPosition = m_oParams.AddParamVec3(oCGfxId("u_lightPosition"));
	m_pColor = m_oParams.AddParamVec4(oCGfxId("u_lightColor"));
	m_pIntensity = m_oParams.AddParamFloat(oCGfxId("u_lightIntensity"));
	m_pRadius = m_oParams.AddParamFloat(oCGfxId("u_lightRadius"));
	AddMrt(m_oParams, m_apMrt);
	m_pRawDepth = m_oParams.AddParamTexture(oCGfxId("u_RawDepth"));
	_SetShader(oCTStrLiteral<char>("DeferredPbrLightOmni"));
}

void oCGenPbrOmniLightTypeMaterial::ApplyLightParam(oSLightRenderSettings& light)
{
	if (!m_pPosition)
		return;
	m_pPosition->SetValue(light.m_v3Position);
	m_pColor->SetValueColor(light.m_cColor);
	m_pRadius->SetValue(light.m_fRange);
	// A range of 5 sends radius 5 and intensity 25; m_fDiffuseIntensity has no influence on this
	// pass.
	m_pIntensity->SetValue(light.m_fRange * light.m_fRange);
}

void oCGenPbrSpotLightTypeMaterial::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCGenPbrSpotLightTypeMaterial);

void oCGenPbrSpotLightTypeMaterial::Init()
{
	oILightTypeMaterial::Init();
	AddMrt(m_oParams, m_apMrt);
	m_pRawDepth = m_oParams.AddParamTexture(oCGfxId("u_RawDepth"));
	// The spot uniforms are spelled with a capital L, unlike u_lightPosition and the others above.
	// Parameters are looked up by name, so the spelling must match the shader.
	m_pPosition = m_oParams.AddParamVec3(oCGfxId("u_LightPosition"));
	m_pDirection = m_oParams.AddParamVec3(oCGfxId("u_LightDirection"));
	m_pColor = m_oParams.AddParamVec4(oCGfxId("u_LightColor"));
	m_pIntensity = m_oParams.AddParamFloat(oCGfxId("u_LightIntensity"));
	m_pRadius = m_oParams.AddParamFloat(oCGfxId("u_LightRadius"));
	m_pConeCos = m_oParams.AddParamFloat(oCGfxId("u_LightConeCos"));
	m_pMinDistance = m_oParams.AddParamFloat(oCGfxId("u_LightMinDist"));
	_SetShader(oCTStrLiteral<char>("DeferredPbrLightSpot"));
}

void oCGenPbrSpotLightTypeMaterial::ApplyLightParam(oSLightRenderSettings& light)
{
	if (!m_pPosition)
		return;
	m_pPosition->SetValue(light.m_v3Position);
	m_pColor->SetValueColor(light.m_cColor);
	m_pRadius->SetValue(light.m_fRange);
	m_pIntensity->SetValue(DiffuseOf(light));
	m_pDirection->SetValue(LightDirection(light));
	// The node's cone and the start of its lit range, as the forward path
	// sends them; a record without its node gets the node's defaults.
	float angle = oC3dSpotLight::c_fDefaultAngle, minDistance = 0.f;
	// The type is tested before the cast because static_cast checks nothing at run time. A record
	// pointing at another kind of light keeps the defaults.
	if (light.m_pLight && light.m_pLight->GetLightType() == oSLightType::Spot)
	{
		oC3dSpotLight const& node = static_cast<oC3dSpotLight const&>(*light.m_pLight);
		angle = node.m_fAngle;
		minDistance = node.m_fDistMin;
	}
	// The default half angle of 56.25 degrees is sent as about 0.556.
	m_pConeCos->SetValue(std::cos(angle));
	m_pMinDistance->SetValue(minDistance);
}
