/*
 * Groups primitives by the shader variant they resolve to and draws each group under the fixed
 * states of the pass. AddObject settles material, lights and variant, _AddToBatch files the copy,
 * and Render sorts and draws. Batches outlive the frame while their entries return to the pool
 * they share. The context must be set before objects are added, because the variant choice reads
 * it.
 */
#include "Render/Views/oRenderPass.h"

#include "Kernel/Containers/oAlloc.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Shaders/oShader.h"

// --- pass ------------------------------------------------------------------------------

oCRenderPass::oCRenderPass(oCTStr<char> const& name) : m_sName(name) {}

void oCRenderPass::Render()
{
	if (oIRenderModule* module = oIRenderModule::GetSingleton())
		module->ApplyRenderStates(m_oStates);
}

void oCRenderPass::_ConfigureStates(bool depthWrite, unsigned blend)
{
	m_oStates.m_uZTest = oSZTestMode::Less;
	m_oStates.m_bDepthWrite = depthWrite;
	// The blend mode belongs to the registered render state, so a copy is edited and registered
	// again; changing the copy alone would leave m_oStates as it was.
	oCRenderState state = m_oStates.GetRenderState();
	state.m_aTargets[0].m_uBlendMode = blend;
	m_oStates.RegisterRenderState(state);
}

// --- material pass ---------------------------------------------------------------------

oCMaterialRenderPass::oCMaterialRenderPass(oCTStr<char> const& name) : oCRenderPass(name)
{
	// Only the main thread fills a pass: no lock.
	m_oEntryPool.Initialize(false, sizeof(oCDrawPrimitiveEx), c_uEntriesPerBlock);
}

oCMaterialRenderPass::~oCMaterialRenderPass()
{
	// The batches give their entries back before the pool goes.
	for (oSBatchEntry& entry : m_aBatches)
		oDelete(entry.m_pBatch);
	m_oEntryPool.Terminate();
}

namespace
{
	// A variant that cannot be bound draws nothing.
	bool IsDrawable(oCShaderVariant const* variant) { return variant && variant->m_pApiData; }
}

bool oCMaterialRenderPass::AddObject(oCDrawPrimitive const& primitive, bool forShadows, oCMaterial const* material)
{
	oCDrawPrimitiveEx ex(primitive);
	if (material)
		ex.m_pMaterial = const_cast<oCMaterial*>(material);
	if (!ex.m_pLightConfig)
		ex.m_pLightConfig = m_pLayerLights;
	if (!IsDrawable(ex.SelectShaderVariant(m_oContext, forShadows, nullptr)))
	{
		oIRenderModule* module = oIRenderModule::GetSingleton();
		oCMaterial* error = module ? module->GetErrorMaterial() : nullptr;
		if (!error)
			return false;
		ex.m_pMaterial = error;
		ex.SelectShaderVariant(m_oContext, false, nullptr);
	}
	return _AddToBatch(ex);
}

bool oCMaterialRenderPass::_AddToBatch(oCDrawPrimitiveEx const& primitive)
{
	oCShaderVariant const* variant = primitive.GetVariant();
	// Binary search in the address order of the variants.
	unsigned lo = 0, hi = m_aBatches.GetLength();
	// Ends at the first batch whose variant address is not below the wanted one. With addresses
	// 10, 20, 30, looking for 20 stops at index 1; looking for 25 stops at 2, the slot where an
	// insertion keeps the order.
	while (lo < hi)
	{
		unsigned const mid = (lo + hi) / 2;
		if (std::less<oCShaderVariant const*>()(m_aBatches[mid].m_pVariant, variant))
			lo = mid + 1;
		else
			hi = mid;
	}
	// The length test comes first, since lo may be one past the last batch.
	if (lo == m_aBatches.GetLength() || m_aBatches[lo].m_pVariant != variant)
		m_aBatches.InsertCopy(lo, oSBatchEntry{variant, oNew<oCDrawPrimitiveBatch>(&m_oEntryPool)});
	return m_aBatches[lo].m_pBatch->AddObject(primitive);
}

void oCMaterialRenderPass::Render()
{
	if (m_aBatches.IsEmpty())
		return;
	// Distances order primitives inside one batch only; two batches are not interleaved by depth.
	if (m_eSortType != oERenderSortType::None)
		for (oSBatchEntry& entry : m_aBatches)
			entry.m_pBatch->SortByDistance(m_oContext.GetCameraPosition(), m_eSortType);
	oCRenderPass::Render();
	for (oSBatchEntry& entry : m_aBatches)
		if (!entry.m_pBatch->IsEmpty())
			entry.m_pBatch->Render(m_oContext);
}

void oCMaterialRenderPass::ForceClearObjectLists()
{
	for (oSBatchEntry& entry : m_aBatches)
		entry.m_pBatch->ClearPrimitives();
}

// --- automatic passes ------------------------------------------------------------------

oCAutoMaterialRenderPass::oCAutoMaterialRenderPass(oCTStr<char> const& name) : oCMaterialRenderPass(name) {}

bool oCAutoMaterialRenderPass::CanAddObject(oCDrawPrimitive const& primitive) const
{
	return primitive.m_pMaterial && Accepts(primitive.m_pMaterial->GetAlphaMode());
}

void oCAutoMaterialRenderPass::Set(unsigned mode)
{
	// Clearing first means that an out-of-range mode leaves a pass that accepts nothing.
	for (bool& accept : m_abAccept)
		accept = false;
	if (mode < c_uAlphaModeCount)
		m_abAccept[mode] = true;
}

void oCAutoMaterialRenderPass::Set(unsigned modeA, unsigned modeB)
{
	// Must precede the second flag, because this call clears them all.
	Set(modeA);
	if (modeB < c_uAlphaModeCount)
		m_abAccept[modeB] = true;
}

bool oCOverrideMaterialRenderPass::AddObject(oCDrawPrimitive const& primitive, bool, oCMaterial const*)
{
	return oCMaterialRenderPass::AddObject(primitive, false, m_pOverrideMaterial.Get());
}
