/*
 * Chooses the shader variant for a primitive and draws primitives in batches. ComputePermutation
 * turns the primitive, its material, the context and the global settings into a parameter word,
 * and SelectShaderVariant looks up the variant for that word. A batch can be reordered by distance
 * and is then drawn by Render with the variant of its first primitive, so all entries have to
 * share that variant and it must be selected beforehand. Render leaves the batch empty.
 */
#include "Render/oDrawPrimitive.h"

#include <algorithm>

#include "Render/oMaterial.h"
#include "Render/oRenderContext.h"
#include "Render/oRenderModule.h"
#include "Render/oRenderSettings.h"
#include "Render/oRenderStates.h"
#include "Render/oShader.h"

// --- variant choice --------------------------------------------------------------------

oCShaderCompileParam oCDrawPrimitiveEx::ComputePermutation(oCRenderContext const& context, bool shadowPass)
{
	typedef oCShaderCompileParam P;
	oCRenderSettings const& settings = oCRenderSettings::Get();
	// Cleared first because the light parameters receive a pointer to this word; bits from an
	// earlier call must not survive.
	m_oWord = P(0);
	m_oLights.Init(&m_oWord, m_bReceivesShadows && settings.m_bShadows, &context);
	// Lights are looked up only when primitive, context, light configuration and material all
	// allow it; otherwise the lights are explicitly set to none.
	if (!m_bUnlit && context.m_bLighting && m_pLightConfig && m_pMaterial)
		m_oLights.FindLights(*m_pLightConfig, *m_pMaterial, *this);
	else
		m_oLights.SetNoLights();
	if (m_pParticleData)
		m_oWord.Set(P::UseForParticles, 1);
	m_oWord.Set(P::ShadowQuality, settings.m_uShaderQuality);
	if (m_pMaterial)
	{
		// A material can have a different alpha mode for shadows, so the discard bit may differ
		// between the two passes.
		unsigned const alpha = shadowPass ? m_pMaterial->GetShadowAlphaMode() : m_pMaterial->GetAlphaMode();
		if (alpha == oCMaterial::AlphaMode::Binary)
			m_oWord.Set(P::BinaryDiscard, 1);
	}
	// Any non-zero user flags just switch on the first bit; their actual value does not reach the
	// word.
	if (context.m_uUserFlags != 0 || (m_pParamBlock && m_pParamBlock->m_bUserFlag0))
	{
		m_oWord.Set(P::UserFlags0, 1);
		m_oWord.Set(P::UserFlags1, 0);
		m_oWord.Set(P::UserFlags2, 0);
		m_oWord.Set(P::UserFlags3, 0);
	}
	if (m_pBoneData)
		m_oWord.Set(P::Skinning, 1);
	// Fog needs the consent of material, settings and context. Additive materials get a second bit
	// on top of the linear one.
	if (m_pMaterial && m_pMaterial->m_bFog && settings.m_bFog && context.m_bFog)
	{
		m_oWord.Set(P::LinearFog, 1);
		if (m_pMaterial->GetAlphaMode() == oCMaterial::AlphaMode::Additive)
			m_oWord.Set(P::AdditiveFog, 1);
	}
	if (m_uInstancing != 0)
		m_oWord.Set(P::InstanceWorld, 1);
	return m_oWord;
}

oCShaderVariant* oCDrawPrimitiveEx::SelectShaderVariant(oCRenderContext const& context, bool shadowPass, bool* compiled)
{
	oCShaderCompileParam const word = ComputePermutation(context, shadowPass);
	oCShader* shader = m_pMaterial ? m_pMaterial->UiGetShader() : nullptr;
	// Without a material or shader the variant becomes null, replacing any earlier choice.
	m_pVariant = shader ? shader->GetVariant(word, compiled).Get() : nullptr;
	return m_pVariant;
}

int oCDrawPrimitiveEx::CompareForBatchSort(oCDrawPrimitiveEx const& a, oCDrawPrimitiveEx const& b)
{
	// Material first, lights second, so primitives that can share a material application end up
	// together.
	if (a.m_pMaterial != b.m_pMaterial)
		return std::less<oCMaterial const*>()(a.m_pMaterial, b.m_pMaterial) ? -1 : 1;
	return oCLightsParams::CompareForBatchSort(a.m_oLights, b.m_oLights);
}

// --- batch -----------------------------------------------------------------------------

oCDrawPrimitiveEx* oCDrawPrimitiveBatch::FindInstance(oCDrawPrimitiveEx const& primitive) const
{
	// Returns the first entry with the same geometry and material; lights and parameter blocks are
	// not compared.
	for (oCDrawPrimitiveEx& entry : m_oPrimitives)
		if (entry.m_pGeometry == primitive.m_pGeometry && entry.m_pMaterial == primitive.m_pMaterial)
			return &entry;
	return nullptr;
}

// Sorts small key and index pairs, then relinks the list's nodes in that order, so the primitives
// themselves are not copied. Squared distances 9, 1 and 4 with farthest first become keys -9, -1
// and -4, giving the order 0, 2, 1.
void oCDrawPrimitiveBatch::SortByDistance(oCVec3 const& eye, oERenderSortType::EType type)
{
	unsigned const n = m_oPrimitives.GetLength();
	if (n < 2)
		return;
	m_aSortKeys.SetLength(n);
	m_apSortNodes.SetLength(n);
	m_apSortedNodes.SetLength(n);
	// Farthest first is nearest first of the negated distances.
	float const sign = type == oERenderSortType::FarthestFirst ? -1.f : 1.f;
	unsigned i = 0;
	for (oCNode* node = m_oPrimitives._GetFirstNode(); i < n; node = node->m_pNext, ++i)
	{
		oCBox3 const* bounds = node->Get().GetWorldBounds();
		// A primitive without bounds counts as being at the eye: first when sorting nearest first,
		// last when farthest first.
		float distance = 0.f;
		if (bounds)
		{
			// The squared distance orders the same way as the distance and saves the root.
			oCVec3 const d = bounds->GetCenter() - eye;
			distance = d.Dot(d);
		}
		m_aSortKeys[i] = {sign * distance, i};
		m_apSortNodes[i] = node;
	}
	std::sort(m_aSortKeys.begin(), m_aSortKeys.end(), [](oSSortKey const& a, oSSortKey const& b) { return a.m_fKey < b.m_fKey; });
	for (i = 0; i < n; ++i)
		m_apSortedNodes[i] = m_apSortNodes[m_aSortKeys[i].m_uIndex];
	m_oPrimitives._Reorder(m_apSortedNodes.GetData(), n);
}

void oCDrawPrimitiveBatch::Render(oCRenderContext& context)
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	// Even when nothing can be drawn the batch is emptied, so no primitives carry over to the next
	// use.
	if (m_oPrimitives.IsEmpty() || !module)
	{
		m_oPrimitives.Clear();
		return;
	}
	oCRenderEffect effect;
	effect.m_pVariant = m_oPrimitives.GetFirst()->GetVariant();
	if (effect.Bind())
	{
		m_pAppliedMaterial = nullptr;
		m_pLastParamBlock = nullptr;
		for (oCDrawPrimitiveEx const& entry : m_oPrimitives)
		{
			// A primitive without a material has nothing to draw with.
			if (!entry.m_pMaterial)
				continue;
			if (entry.m_pMaterial == m_pAppliedMaterial)
			{
				// The same material is normally not applied twice in a row. The exception is a
				// previous parameter block that asks for it, which is remembered only when the
				// context keeps parameter state.
				if (m_pLastParamBlock && m_pLastParamBlock->m_bReapplyMaterial)
					module->ApplyMaterial(*m_pAppliedMaterial, effect);
			}
			else
			{
				if (m_pAppliedMaterial)
					module->UnApplyMaterial(*m_pAppliedMaterial);
				m_pAppliedMaterial = entry.m_pMaterial;
				module->ApplyMaterial(*m_pAppliedMaterial, effect);
				// The material has just been applied in full, so the previous primitive's block no
				// longer matters.
				m_pLastParamBlock = nullptr;
			}
			module->ApplyPrimitiveParams(*entry.m_pMaterial, entry, context, effect);
			module->DrawPrimitive(entry, &context, &effect);
			module->UnApplyPrimitiveParams(*entry.m_pMaterial, entry);
			if (context.m_bKeepParamState)
				m_pLastParamBlock = entry.m_pParamBlock;
		}
		// The loop releases a material only on a change, so the last one is released here.
		if (m_pAppliedMaterial)
			module->UnApplyMaterial(*m_pAppliedMaterial);
		effect.Unbind();
		m_pAppliedMaterial = nullptr;
		m_pLastParamBlock = nullptr;
	}
	m_oPrimitives.Clear();
}
