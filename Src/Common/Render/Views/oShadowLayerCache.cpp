/*
 * Hands shadow layers from one small pool to the lights of a frame and takes them back. A layer is
 * either in the free list or in the list of the use that borrowed it, and m_uCreated counts both
 * kinds, so the limit is tested against that number. CreateOrDeleteShadowLayer takes a layer
 * through GetUnusedShadowLayer and ties it to a light record; RecclaimShadowLayers unties it and
 * makes it free again. Dealloc reaches free layers only.
 */
#include "Render/Views/oShadowLayerCache.h"

#include "Reflection/oMetaClass.h"
#include "Render/Scene/oLight.h"
#include "Render/Scene/oLightsParams.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Views/oShadowLayer.h"
#include "Render/Materials/oTexture.h"

// --- cache -----------------------------------------------------------------------------

oCShadowLayerCache::oCShadowLayerCache() = default;

oCShadowLayerCache::~oCShadowLayerCache() { Dealloc(); }

oCShadowRenderLayer* oCShadowLayerCache::_NewLayer() const
{
	if (!m_pLayerClass)
		return new oCShadowRenderLayer;
	oCShadowRenderLayer* layer = static_cast<oCShadowRenderLayer*>(m_pLayerClass->CreateObject());
	if (layer)
		layer->m_pMadeBy = m_pLayerClass;
	return layer;
}

// A layer goes back to the class that made it, even when SetShadowLayerMetaClass has chosen
// another since.
void oCShadowLayerCache::_DeleteLayer(oCShadowRenderLayer* layer)
{
	if (layer->m_pMadeBy)
		layer->m_pMadeBy->DestroyObject(layer);
	else
		delete layer;
}

bool oCShadowLayerCache::SetShadowLayerMetaClass(oIMetaClass const& metaClass)
{
	// This test is what makes the static_cast in _NewLayer valid.
	oIMetaClass const* base = oCTRegisterClass<oCShadowRenderLayer>::MetaClass();
	if (!base || !metaClass.IsKindOf(*base))
		return false;
	m_pLayerClass = &metaClass;
	return true;
}

oCShadowRenderLayer* oCShadowLayerCache::GetUnusedShadowLayer(oCShadowRenderLayerSpecs const& specs, oCShadowLayerUse& use)
{
	// Two attempts are enough: with four layers made, three lent and one free with other specs,
	// the first destroys the free one, m_uCreated falls to 3 and the second creates a layer that
	// fits.
	for (int attempt = 0; attempt < 2; ++attempt)
	{
		for (oCShadowRenderLayer* layer = m_oFree.GetFirst(); layer; layer = oTShadowLayerList::GetNext(layer))
			if (layer->GetSpecs().Fit(specs))
			{
				m_oFree.Remove(layer);
				use.GrabLayers().InsertFirst(layer);
				layer->OnSetUserDataFromPipeline(m_pUserData);
				return layer;
			}
		if (m_uCreated < m_uMaxCount)
		{
			oCShadowRenderLayer* layer = _NewLayer();
			if (!layer)
				return nullptr;
			++m_uCreated;
			layer->OnSetUserDataFromPipeline(m_pUserData);
			layer->CreateShadow(m_iFixedMapSize > 0 ? unsigned(m_iFixedMapSize) : 0u, specs);
			use.GrabLayers().InsertFirst(layer);
			return layer;
		}
		if (m_oFree.IsEmpty())
			return nullptr;
		// Free layers of other specs make room for one of these.
		Dealloc();
	}
	return nullptr;
}

bool oCShadowLayerCache::CreateOrDeleteShadowLayer(oCRenderPipeline& pipeline, oC3dLightBase const& light, oCRenderLight& record,
	oCCamera const& camera, oCGfxView const& view, oCShadowLayerUse& use, bool useCastersMaterials, unsigned depthFormat)
{
	// Cleared first, so that each early return leaves the record without a shadow.
	record.m_pShadow = nullptr;
	record.m_bCastsShadowsNow = false;
	// An omni light has no direction to look along unless its frustum is given.
	if (record.m_uType == oSRenderLightType::Omni && !light.m_bShadowFrustumOverride)
		return false;
	oCShadowRenderLayer* layer = GetUnusedShadowLayer(oCShadowRenderLayerSpecs{light.m_uShadowMapSizeFactor, depthFormat}, use);
	if (!layer)
		return false;
	if (oCTexture* depth = layer->GetSurface().m_pDepthTexture.Get())
	{
		unsigned const clamp = record.m_iClampFlag ? 2u : 3u;
		if (unsigned(depth->GetUvClampMode()) != clamp)
		{
			depth->Lock();
			depth->SetUvClampMode(oSTextureUvClampMode::Type(clamp));
			depth->Unlock();
		}
	}
	layer->m_pCamera = &camera;
	// Update works from the record's light, so the layer must have it before the call below.
	layer->m_pRenderLight = &record;
	layer->SetEnabled(true);
	record.m_pShadow = &layer->GetSurface();
	record.m_bCastsShadowsNow = true;
	layer->m_bUseCastersMaterials = useCastersMaterials;
	layer->Update(pipeline, view);
	return true;
}

void oCShadowLayerCache::RecclaimShadowLayers(oCShadowLayerUse& use)
{
	while (oCShadowRenderLayer* layer = use.GrabLayers().GetFirst())
	{
		use.GrabLayers().Remove(layer);
		// The layer may wait in the free list for many frames and must not hold on to a record of
		// this one.
		layer->m_pRenderLight = nullptr;
		m_oFree.InsertLast(layer);
	}
}

void oCShadowLayerCache::Dealloc()
{
	while (oCShadowRenderLayer* layer = m_oFree.GetFirst())
	{
		m_oFree.Remove(layer);
		_DeleteLayer(layer);
		--m_uCreated;
	}
}

void oCShadowLayerCache::PostRender()
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	unsigned const size = module ? module->GetDefaultShadowMapSize() : 0u;
	if (size == m_uLastDefaultSize)
		return;
	if (m_uLastDefaultSize != 0)
		Dealloc();
	m_uLastDefaultSize = size;
}
