#include "Render/Scene/oLensFlare.h"

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oAssert.h"
#include "Reflection/oMetaClass.h"
#include "Render/Pipeline/oQueryRenderLayer.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Module/oRenderSettings.h"

float oLensFlareVisibilityFactor(float visibleRatio)
{
	// Not a number fades out as a hidden flare does.
	if (!(visibleRatio > 0.25f))
		return 0.f;
	if (visibleRatio >= 0.55f)
		return 1.f;
	return (visibleRatio - 0.25f) / 0.3f;
}

// --- oILensRenderQuad ------------------------------------------------------------------

void oILensRenderQuad::SetMaterial(oCTResourcePtr<oCMaterial> const& material) { SetMaterialAndTexture(material, m_pTexture); }

void oILensRenderQuad::SetTexture(oCTResourcePtr<oCTexture> const& texture) { SetMaterialAndTexture(m_pMaterial, texture); }

void oILensRenderQuad::SetMaterialAndTexture(oCTResourcePtr<oCMaterial> const& material, oCTResourcePtr<oCTexture> const& texture)
{
	m_pMaterial = material;
	m_pTexture = texture;
	if (m_pLayer)
		m_pLayer->_QuadMaterialOrTextureChanged(*this);
}

// --- oCLensRenderLayer -----------------------------------------------------------------

void oCLensRenderLayer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCLensRenderLayer)

oCLensRenderLayer::oCLensRenderLayer()
	: oCDependantRenderLayer(oCTStrLiteral<char>("Lens render layer"))
{
}

oCLensRenderLayer::~oCLensRenderLayer()
{
	for (oSLensQuadGroup* group : m_apGroups)
	{
		for (oILensRenderQuad* quad : group->m_apQuads)
		{
			quad->m_pLayer = nullptr;
			quad->m_pGroup = nullptr;
			if (oILensFlareRsRuntime* runtime = dynamic_cast<oILensFlareRsRuntime*>(quad))
				if (runtime->m_pPool && runtime->m_pPool->GetLayer() == this)
					runtime->m_pPool->_LayerGone();
		}
		oDelete(group);
	}
}

unsigned oCLensRenderLayer::GetQuadCount() const
{
	unsigned count = 0;
	for (oSLensQuadGroup const* group : m_apGroups)
		count += group->m_apQuads.GetLength();
	return count;
}

oSLensQuadGroup& oCLensRenderLayer::_FindOrCreateGroup(oCMaterial* material, oCTexture* texture, bool occlusionCheck)
{
	for (oSLensQuadGroup* group : m_apGroups)
		if (group->m_pMaterial == material && group->m_pTexture == texture && group->m_bOcclusionCheck == occlusionCheck)
			return *group;
	oSLensQuadGroup* group = oNew<oSLensQuadGroup>();
	group->m_pMaterial = material;
	group->m_pTexture = texture;
	group->m_bOcclusionCheck = occlusionCheck;
	m_apGroups.AddCopy(group);
	return *group;
}

void oCLensRenderLayer::_Link(oILensRenderQuad& quad, oSLensQuadGroup& group)
{
	quad.m_pLayer = this;
	quad.m_pGroup = &group;
	quad.m_uIndexInGroup = group.m_apQuads.GetLength();
	group.m_apQuads.AddCopy(&quad);
}

// Swap-removal keeps taking many quads out linear.
void oCLensRenderLayer::_Unlink(oILensRenderQuad& quad)
{
	oSLensQuadGroup& group = *quad.m_pGroup;
	unsigned const last = group.m_apQuads.GetLength() - 1;
	if (quad.m_uIndexInGroup != last)
	{
		oILensRenderQuad* moved = group.m_apQuads[last];
		group.m_apQuads[quad.m_uIndexInGroup] = moved;
		moved->m_uIndexInGroup = quad.m_uIndexInGroup;
	}
	group.m_apQuads.Remove(last);
	quad.m_pLayer = nullptr;
	quad.m_pGroup = nullptr;
	if (group.m_apQuads.IsEmpty())
	{
		m_apGroups.FindAndRemove(&group);
		oDelete(&group);
	}
}

void oCLensRenderLayer::AddQuad(oILensRenderQuad& quad, bool occlusionCheck)
{
	oASSERT(!quad.m_pLayer);
	if (quad.m_pLayer)
		return;
	_Link(quad, _FindOrCreateGroup(quad.GetMaterial(), quad.GetTexture(), occlusionCheck));
}

void oCLensRenderLayer::RemoveQuad(oILensRenderQuad& quad)
{
	if (quad.m_pLayer != this)
		return;
	_Unlink(quad);
}

void oCLensRenderLayer::_QuadMaterialOrTextureChanged(oILensRenderQuad& quad)
{
	if (quad.m_pLayer != this)
		return;
	oSLensQuadGroup* current = quad.m_pGroup;
	if (current->m_pMaterial == quad.GetMaterial() && current->m_pTexture == quad.GetTexture())
		return;
	bool const occlusionCheck = current->m_bOcclusionCheck;
	_Unlink(quad);
	_Link(quad, _FindOrCreateGroup(quad.GetMaterial(), quad.GetTexture(), occlusionCheck));
}

// --- settings and runtimes -------------------------------------------------------------

void oILensFlareRsSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oILensFlareRsSettings)

void oILensFlareRsRuntime::StaticConstructor(oCMetaClass&)
{
}
oREGISTER_CLASS(oILensFlareRsRuntime)

oIMetaClass const* oCLensFlareSettingsGroup::GetSettingsBaseClass() const
{
	return oCTRegisterClass<oILensFlareRsSettings>::MetaClass();
}

// --- oCLensFlareRuntimePool ------------------------------------------------------------

void oCLensFlareRuntimePool::RuntimeAdd(oIRsRuntime& runtime)
{
	oILensFlareRsRuntime* flare = dynamic_cast<oILensFlareRsRuntime*>(&runtime);
	if (!flare)
		return;
	flare->m_pPool = this;
	if (m_pLayer)
		m_pLayer->AddQuad(*flare, false);
}

void oCLensFlareRuntimePool::RuntimeRemove(oIRsRuntime& runtime)
{
	oILensFlareRsRuntime* flare = dynamic_cast<oILensFlareRsRuntime*>(&runtime);
	if (!flare)
		return;
	if (m_pLayer)
		m_pLayer->RemoveQuad(*flare);
	flare->m_pPool = nullptr;
}

void oCLensFlareRuntimePool::AddToLayer(oCLensRenderLayer& layer, bool occlusionCheck)
{
	oASSERT(!m_pLayer);
	if (m_pLayer)
		return;
	m_pLayer = &layer;
	for (oIRsRuntime* runtime : GetRuntimes())
		if (oILensFlareRsRuntime* flare = dynamic_cast<oILensFlareRsRuntime*>(runtime))
			layer.AddQuad(*flare, occlusionCheck);
}

void oCLensFlareRuntimePool::RemoveFromLayer()
{
	if (!m_pLayer)
		return;
	for (oIRsRuntime* runtime : GetRuntimes())
		if (oILensFlareRsRuntime* flare = dynamic_cast<oILensFlareRsRuntime*>(runtime))
			m_pLayer->RemoveQuad(*flare);
	m_pLayer = nullptr;
}

void oCLensFlareRuntimePool::ComputeEmissionPositionAndDirection(oSLensFlareEmissionParam& param) const
{
	if (m_oEmissionCall.IsValid())
		m_oEmissionCall.Call(param);
	oCQueryRenderLayerPrim* prim = m_pQueryPrim;
	if (!prim)
		return;
	prim->m_v3Position = param.m_v3Position;
	prim->m_bEnabled = param.m_fIntensity > 0.f;
	// With "LastFrameLensFlareQuery" the slot issued a frame earlier.
	oCRenderPipeline const* pipeline = m_pLayer ? m_pLayer->GetPipeline() : nullptr;
	unsigned const counter = pipeline ? pipeline->GetRenderCounter() : 0u;
	unsigned const slotIndex = oCRenderSettings::Get().m_bLastFrameLensFlareQuery ? 1u - (counter & 1u) : 0u;
	oSQueryRenderLayerSlot& slot = prim->m_aSlots[slotIndex];
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (!prim->m_bEnabled)
	{
		if (module && slot.m_oQuery.m_uState == oCRenderQueryParams::Ended)
			module->CancelQuery(slot.m_oQuery);
		return;
	}
	if (slot.m_uExpectedSamples == 0)
	{
		param.m_fIntensity = 0.f;
		return;
	}
	if (module && slot.m_oQuery.m_uState == oCRenderQueryParams::Ended)
		module->GetQueryValue(slot.m_oQuery);
	if (slot.m_oQuery.m_uState == oCRenderQueryParams::Ready)
	{
		slot.m_uMeasuredSamples = slot.m_oQuery.m_uResult;
		slot.m_fVisibility = float(slot.m_oQuery.m_uResult) / float(slot.m_uExpectedSamples);
	}
	param.m_fIntensity *= oLensFlareVisibilityFactor(slot.m_fVisibility);
}
