/*
 * Draws shadow casters into a depth map seen from a light and produces the matrix that looks the
 * map up. For a layer, Update must run first: it turns the light record into view and projection,
 * and sets the frustum, bias, context and culler that AddObject and Render rely on. AddObject then
 * culls and batches casters, Render draws and empties them, and PostRender drops what an early
 * exit left behind. The use at the end passes primitives and calls on to every layer in its list.
 */
#include "Render/Views/oShadowLayer.h"

#include <cmath>

#include "Basis/oCamera.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/oGfxView.h"
#include "Render/Scene/oLight.h"
#include "Render/Scene/oLightsParams.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Pipeline/oRenderTarget.h"

// --- pass ------------------------------------------------------------------------------

oCShadowRenderPass::oCShadowRenderPass() : oCAutoMaterialRenderPass(oCTStrLiteral<char>("Shadow")), m_pActiveCuller(&m_oFrustumCuller)
{
	// Blended and additive materials cast no shadow.
	Set(oCMaterial::AlphaMode::Opaque, oCMaterial::AlphaMode::Binary);
	// Depth only.
	ConfigureOpaqueStates();
	// Starts from the state that ConfigureOpaqueStates just registered, so the blend setting is
	// kept; calling that method again later would not turn colour writes back off.
	oCRenderState state = m_oStates.GetRenderState();
	state.m_aTargets[0].m_bColorWrite = false;
	m_oStates.RegisterRenderState(state);
}

// Tests against the active culler, by default the light's frustum, so a caster outside the
// camera's view can still be taken. One without bounds is kept.
bool oCShadowRenderPass::CanAddObject(oCDrawPrimitive const& primitive) const
{
	if (!oCAutoMaterialRenderPass::CanAddObject(primitive))
		return false;
	oCBox3 const* bounds = primitive.GetWorldBounds();
	return !(bounds && m_pActiveCuller && m_pActiveCuller->IsBoxCulled(*bounds));
}

void oCShadowRenderPass::SetLightMatrices(oCMatrix4 const& view, oCMatrix4 const& projection)
{
	m_m4LightView = view;
	m_m4LightProjection = projection;
	oCMatrix4 viewProjection;
	viewProjection.Mul(projection, view);
	m_oFrustum.ComputePlanesFromMatrix(viewProjection);
	m_oFrustumCuller.Setup(view, m_oFrustum, oCVec3(0.f, 0.f, 0.f), 0.f, 0.f);
}

void oCShadowRenderPass::Render()
{
	// Update replaces the whole context, so the light's frustum is written into it here, before
	// the batches receive it.
	m_oContext.m_oFrustum = m_oFrustum;
	oCMaterialRenderPass::Render();
}

// --- layer -----------------------------------------------------------------------------

namespace
{
	float const c_fMinSpotAngle = 0.1f; // radians
	// Depth-bias pairs (factor, units).
	float const c_afFrontBias[2] = {0.f, 0.f};
	// Scaled by (shadow bias + 1): a bias of 0 gives 20 and 6, a bias of 0.5 gives 30 and 9. The
	// front pair stays 0 whatever the bias.
	float const c_afBackBias[2] = {20.f, 6.f};

	oCTResourcePtr<oCMaterial> NewShadowMaterial(char const* shader)
	{
		oCTResourcePtr<oCMaterial> material = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest::Default);
		if (material)
		{
			material->Lock();
			material->SetShaderName(oCTStr<char>(shader));
			material->SetFaceCulling(oSFaceCulling::Front);
			material->Unlock();
		}
		// Null when the request failed; AddObject then passes no material and casters are drawn
		// with their own.
		return material;
	}
}

void oCShadowRenderLayer::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCShadowRenderLayer)

oCShadowRenderLayer::oCShadowRenderLayer()
	: oIRenderLayer(oCTStrLiteral<char>("Shadow render layer"))
{
	if (oIRenderModule* module = oIRenderModule::GetSingleton())
		module->FillCaps(m_oCaps);
	m_oPass._SetLayer(nullptr, nullptr);
}

oCShadowRenderLayer::~oCShadowRenderLayer() = default;

// A non-zero default size from the module wins and is not clamped here. Otherwise the product is
// formed in 64 bits, so it cannot wrap before the clamp: factor 4 with a setting of 2048 wants
// 8192, and a texture limit of 4096 brings it down to 4096.
unsigned oCShadowRenderLayer::ComputeBestMapSize(unsigned sizeFactor) const
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (module && module->GetDefaultShadowMapSize() != 0)
		return module->GetDefaultShadowMapSize();
	uint64_t const wanted = uint64_t(sizeFactor) * oCRenderSettings::Get().m_uShadowMapSize;
	return unsigned(wanted < m_oCaps.m_uMaxTextureSize ? wanted : m_oCaps.m_uMaxTextureSize);
}

void oCShadowRenderLayer::CreateShadow(unsigned mapSize, oCShadowRenderLayerSpecs const& specs)
{
	if (mapSize == 0)
		mapSize = ComputeBestMapSize(specs.m_uSizeFactor);
	m_pShadowMaterial = NewShadowMaterial("shadow");
	m_pBinaryShadowMaterial = NewShadowMaterial("K7_PBR_binary_shadow");
	oCTResourcePtr<oCRenderTarget> target = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest::Default);
	if (target)
	{
		target->Lock();
		target->Create(oCUInt2(mapSize, mapSize));
		target->CreateDepth(oSTexturePixelFormat::Type(specs.m_uDepthFormat), false);
		target->Unlock();
		m_oSurface.m_pDepthTexture = target->GetDepth();
	}
	// Without a target this sets null, and GetShadowSize then answers 0 by 0.
	SetRenderTarget(target.Get());
	m_oSurface.m_uSizeFactor = specs.m_uSizeFactor;
	m_uDepthFormat = specs.m_uDepthFormat;
}

oCUInt2 oCShadowRenderLayer::GetShadowSize() const
{
	oCRenderTarget const* target = GetRenderTarget();
	return target ? target->GetSize() : oCUInt2(0, 0);
}

void oCShadowRenderLayer::ComputeSpotMatrices(oCRenderLight const& record, oCMatrix4& view, oCMatrix4& projection)
{
	oCVec3 eye = record.m_v3Position;
	oCVec3 direction = record.m_v3Direction;
	float angle = record.m_fConeAngle < c_fMinSpotAngle ? c_fMinSpotAngle : record.m_fConeAngle;
	float farZ = record.m_fMaxDistance;
	oC3dLightBase const* light = record.m_pLight;
	if (light && light->m_bShadowFrustumOverride)
	{
		eye = light->m_v3OverridePosition;
		direction = light->m_v3OverrideDirection;
		angle = light->m_fOverrideAngle;
		// The reach grows by the distance the eye was moved, then by the opening of the cone. With
		// a maximum distance of 10, an eye moved by 5 and an angle whose tangent is 1, the far
		// plane lies at (10 + 5) * 2 = 30.
		farZ = (record.m_fMaxDistance + eye.GetDistance(record.m_v3Position)) * (std::tan(angle) + 1.f);
	}
	// A zero direction looks along +Z.
	oCVec3 const target = direction.GetSquareNorm() > 3e-6f ? eye + direction : eye + oCVec3(0.f, 0.f, 1.f);
	view.LookAtRH(eye, target, oCVec3(0.f, 1.f, 0.f));
	// The cone angle is measured from the axis, hence the doubling; the floor of 0.1 gives a field
	// of view of 0.2 radians. The near plane follows the far one at a thousandth: 30 gives 0.03.
	projection.PerspectiveRH(2.f * angle, 1.f, farZ / 1000.f, farZ, false);
}

void oCShadowRenderLayer::ComputeDirectionalMatrices(oCRenderLight const& record, oCMatrix4& view, oCMatrix4& projection)
{
	view.LookAtRH(record.m_v3Position, record.m_v3Position + record.m_v3Direction, record.m_v3Up);
	projection.OrthographicRH(record.m_fExtent, record.m_fExtent, record.m_fNear, record.m_fFar);
}

// Takes a world position to map coordinates: view first, then projection, then the bias, which
// halves and shifts each axis. A clip value of -1 becomes 0, 0 becomes 0.5 and 1 becomes 1.
oCMatrix4 oCShadowRenderLayer::ComputeShadowMatrix(oCMatrix4 const& view, oCMatrix4 const& projection)
{
	oCMatrix4 bias;
	bias.m_af[0][0] = bias.m_af[1][1] = bias.m_af[2][2] = 0.5f;
	bias.m_af[3][0] = bias.m_af[3][1] = bias.m_af[3][2] = 0.5f;
	oCMatrix4 viewProjection, out;
	viewProjection.Mul(projection, view);
	out.Mul(bias, viewProjection);
	return out;
}

void oCShadowRenderLayer::ComputeDepthBias(bool frontFaceCulling, float shadowBias, float& factor, float& units)
{
	float const* pair = frontFaceCulling ? c_afFrontBias : c_afBackBias;
	factor = pair[0] * (shadowBias + 1.f);
	units = pair[1] * (shadowBias + 1.f);
}

void oCShadowRenderLayer::Update(oCRenderPipeline&, oCGfxView const&)
{
	if (!m_pRenderLight)
		return;
	oCRenderLight const& record = *m_pRenderLight;
	// Seeded with the last matrices. An omni light without a frustum override computes none, so
	// its matrices, surface and bias stay as they were.
	oCMatrix4 view = m_oPass.m_m4LightView, projection = m_oPass.m_m4LightProjection;
	bool computed = true;
	if (record.m_uType == oSRenderLightType::Directional)
		ComputeDirectionalMatrices(record, view, projection);
	else if (record.m_uType != oSRenderLightType::Omni || (record.m_pLight && record.m_pLight->m_bShadowFrustumOverride))
		ComputeSpotMatrices(record, view, projection);
	else
		computed = false;
	// Without a camera the eye view of the last update remains.
	if (m_pCamera)
		m_pCamera->ComputeViewMatrix(m_oPass.m_m4EyeView);
	if (computed)
	{
		m_oPass.SetLightMatrices(view, projection);
		m_oSurface.m_m4Matrix = ComputeShadowMatrix(view, projection);
		m_oSurface.m_bFrontFaceCulling = record.m_bShadowFrontFaceCulling;
		ComputeDepthBias(record.m_bShadowFrontFaceCulling, record.m_fShadowBias, m_oPass.m_oStates.m_fPolygonOffsetFactor,
			m_oPass.m_oStates.m_fPolygonOffsetUnits);
	}
	// Built from the matrices stored in the pass, so it is valid whether or not new ones were
	// computed above.
	oCRenderContext context(m_oPass.m_m4LightView, m_oPass.m_m4LightProjection);
	context.m_uUserFlags = GetVariantWord();
	context.m_bLighting = false;
	context.m_bKeepParamState = false;
	context.SetOriginalEyeView(m_oPass.m_m4EyeView);
	m_oPass.m_oContext = context;
	// Chosen on every update, so clearing the override brings the light's own frustum culler back.
	m_oPass.m_pActiveCuller = m_pCullerOverride ? m_pCullerOverride : &m_oPass.m_oFrustumCuller;
}

bool oCShadowRenderLayer::AddObject(oCDrawPrimitive const& primitive)
{
	if (!m_oPass.CanAddObject(primitive))
		return false;
	oCMaterial const* material = m_pShadowMaterial.Get();
	oCMaterial const* own = primitive.m_pMaterial;
	// Only a caster whose shadow alpha mode is Binary leaves the shared material: its companion is
	// preferred, and its own material serves when there is none.
	if (m_bUseCastersMaterials && own && own->GetShadowAlphaMode() == oCMaterial::ShadowAlphaMode::Binary)
		material = own->GetShadowCompanion() ? own->GetShadowCompanion().Get() : own;
	return m_oPass.AddObject(primitive, true, material);
}

void oCShadowRenderLayer::Render(oCRenderPipeline&, oCGfxView const& view)
{
	oCRenderSettings& settings = oCRenderSettings::Grab();
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (!settings.m_bShadows || !module)
		return;
	unsigned const culling = m_oSurface.m_bFrontFaceCulling ? oSFaceCulling::Front : oSFaceCulling::Back;
	// Compared first, so the material is locked and changed only when the light's culling side
	// differs from the last one used.
	if (m_pShadowMaterial && m_pShadowMaterial->GetFaceCulling() != culling)
	{
		m_pShadowMaterial->Lock();
		m_pShadowMaterial->SetFaceCulling(culling);
		m_pShadowMaterial->Unlock();
	}
	// Nothing drawn into the map samples shadows itself.
	settings.m_bShadows = false;
	oCUInt2 const size = GetShadowSize();
	module->PrepareRender(*this, size);
	module->Clear(oCColor(0.f, 0.f, 0.f, 0.f), false, true, false);
	module->SetProjection(m_oPass.m_m4LightProjection);
	module->SetModelView(m_oPass.m_m4LightView);
	// Rendered and emptied at once: the view gives the layer back before its
	// own post-render reaches the lent layers.
	m_oPass._Render();
	module->EndRender(*this, view);
	// This point is reached only when shadows were on at entry, so true restores the setting. A
	// return added after it was switched off would leave shadows off for later drawing.
	settings.m_bShadows = true;
}

// Matters when Render returned early: the casters gathered for this frame would otherwise still be
// in the batches for the next.
void oCShadowRenderLayer::PostRender(oCRenderPipeline&, oCGfxView const&) { m_oPass.PostRender(); }

// --- use -------------------------------------------------------------------------------

unsigned oCShadowLayerUse::GetLayerCount() const { return m_oLayers.GetLength(); }

// Each layer culls for itself, so one primitive may land in several maps or in none.
void oCShadowLayerUse::AddPrimitive(oCDrawPrimitive const& primitive)
{
	m_bBusy = true;
	for (oCShadowRenderLayer* layer = m_oLayers.GetFirst(); layer; layer = oTShadowLayerList::GetNext(layer))
		layer->AddObject(primitive);
	m_bBusy = false;
}

void oCShadowLayerUse::Render(oCRenderPipeline& pipeline, oCGfxView const& view)
{
	m_bBusy = true;
	oIRenderModule* module = oIRenderModule::GetSingleton();
	for (oCShadowRenderLayer* layer = m_oLayers.GetFirst(); layer; layer = oTShadowLayerList::GetNext(layer))
	{
		layer->Render(pipeline, view);
		// Follows the layer's own render, once its depth is written.
		if (module && layer->GetSurface().m_pDepthTexture)
			module->DecompressDepth(*layer->GetSurface().m_pDepthTexture);
	}
	m_bBusy = false;
}

void oCShadowLayerUse::PostRender(oCRenderPipeline& pipeline, oCGfxView const& view)
{
	for (oCShadowRenderLayer* layer = m_oLayers.GetFirst(); layer; layer = oTShadowLayerList::GetNext(layer))
		layer->PostRender(pipeline, view);
}
