/*
 * Chooses the shader variant of a draw primitive and draws primitives in batches.
 * ComputePermutation gathers lights, material, context and settings into one word, by which
 * SelectShaderVariant finds the variant and remembers it. A batch copies primitives into pool
 * memory, and sorting rearranges only an array of indices, never the entries. Render binds one
 * effect, from the first primitive's variant, for the whole batch, so variants are selected before
 * adding and the entries of a batch are expected to share one. It leaves the batch empty.
 */
#include "Render/Draw/oDrawPrimitive.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "Render/Materials/oMaterial.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Module/oRenderStates.h"
#include "Render/Shaders/oShader.h"

// --- variant choice --------------------------------------------------------------------

oCShaderCompileParam oCDrawPrimitiveEx::ComputePermutation(oCRenderContext const& context, bool shadowPass)
{
	typedef oCShaderCompileParam P;
	oCRenderSettings const& settings = oCRenderSettings::Get();
	// The lights are handed the address of this word, so it is cleared before Init and only added
	// to afterwards.
	m_oWord = P(0);
	m_oLights.Init(&m_oWord, m_bReceivesShadows && settings.m_bShadows, &context);
	if (!m_bUnlit && context.m_bLighting && m_pLightConfig && m_pMaterial)
		m_oLights.FindLights(*m_pLightConfig, *m_pMaterial, *this);
	else
		m_oLights.SetNoLights();
	if (m_pParticleData)
		m_oWord.Set(P::UseForParticles, 1);
	m_oWord.Set(P::ShadowQuality, settings.m_uShaderQuality);
	if (m_pMaterial)
	{
		unsigned const alpha = shadowPass ? m_pMaterial->GetShadowAlphaMode() : m_pMaterial->GetAlphaMode();
		if (alpha == oCMaterial::AlphaMode::Binary)
			m_oWord.Set(P::BinaryDiscard, 1);
	}
	// Whatever context flags are set, the word records only that there are some.
	if (context.m_uUserFlags != 0 || (m_pParamBlock && m_pParamBlock->m_bUserFlag0))
	{
		m_oWord.Set(P::UserFlags0, 1);
		m_oWord.Set(P::UserFlags1, 0);
		m_oWord.Set(P::UserFlags2, 0);
		m_oWord.Set(P::UserFlags3, 0);
	}
	if (m_pBoneData)
		m_oWord.Set(P::Skinning, 1);
	if (m_pMaterial && m_pMaterial->m_bFog && settings.m_bFog && context.m_bFog)
	{
		// Material, settings and context must all allow fog. Additive fog refines linear fog and
		// is never set alone.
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
	// Without a material or shader the variant is null and compiled is not written.
	m_pVariant = shader ? shader->GetVariant(word, compiled).Get() : nullptr;
	return m_pVariant;
}

int oCDrawPrimitiveEx::CompareForBatchSort(oCDrawPrimitiveEx const& a, oCDrawPrimitiveEx const& b)
{
	// std::less gives a total order even for unrelated pointers, which the plain operator does not
	// promise. The order serves to bring equal materials together.
	if (a.m_pMaterial != b.m_pMaterial)
		return std::less<oCMaterial const*>()(a.m_pMaterial, b.m_pMaterial) ? -1 : 1;
	return oCLightsParams::CompareForBatchSort(a.m_oLights, b.m_oLights);
}

// --- batch -----------------------------------------------------------------------------

oCDrawPrimitiveBatch::oCDrawPrimitiveBatch(oCFreeAllocator* pool) : m_pPool(pool ? pool : &m_oOwnPool)
{
	if (!pool)
		m_oOwnPool.Initialize(false, sizeof(oCDrawPrimitiveEx), c_uOwnPoolBlockLength);
}

oCDrawPrimitiveBatch::~oCDrawPrimitiveBatch()
{
	// The entries live in the pool, so they must be destroyed before it is terminated. A pool
	// passed in is left running for its owner.
	Clear();
	if (m_pPool == &m_oOwnPool)
		m_oOwnPool.Terminate();
}

bool oCDrawPrimitiveBatch::AddObject(oCDrawPrimitiveEx const& primitive)
{
	void* memory = m_pPool->Allocate();
	if (!memory)
		return false;
	// The length before the append is the index the new entry is about to get, so this line has to
	// come first.
	m_auOrder.AddCopy(m_apPrimitives.GetLength());
	m_apPrimitives.AddCopy(new (memory) oCDrawPrimitiveEx(primitive));
	return true;
}

void oCDrawPrimitiveBatch::Clear()
{
	// The entries go back to the pool and the vectors keep their blocks for
	// the next frame's entries.
	for (oCDrawPrimitiveEx* entry : m_apPrimitives)
	{
		// The entries were built with placement new, so the destructor is called by hand before
		// the memory goes back.
		entry->~oCDrawPrimitiveEx();
		m_pPool->Deallocate(entry);
	}
	m_apPrimitives.Truncate(0);
	m_auOrder.Truncate(0);
}

oCDrawPrimitiveEx* oCDrawPrimitiveBatch::FindInstance(oCDrawPrimitiveEx const& primitive)
{
	for (oCDrawPrimitiveEx* entry : m_apPrimitives)
		if (entry->m_pGeometry == primitive.m_pGeometry && entry->m_pMaterial == primitive.m_pMaterial)
			return entry;
	return nullptr;
}

namespace
{
	// Unsigned order of the bits is the order of the floats.
	uint32_t SortableBits(float f)
	{
		uint32_t u;
		std::memcpy(&u, &f, sizeof(u));
		// Negative floats have all bits flipped, others only the sign bit set: -2 gives
		// 0x3FFFFFFF, -1 gives 0x407FFFFF and 1 gives 0xBF800000, in ascending order.
		return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
	}
}

void oCDrawPrimitiveBatch::SortByDistance(oCVec3 const& eye, oERenderSortType::EType type)
{
	unsigned const n = m_apPrimitives.GetLength();
	if (n < 2)
		return;
	m_aSortKeys.SetLength(n);
	m_aSortScratch.SetLength(n);
	// Farthest first is nearest first of the negated distances.
	float const sign = type == oERenderSortType::FarthestFirst ? -1.f : 1.f;
	oSSortKey* keys = m_aSortKeys.GetData();
	unsigned counts[4][256] = {};
	for (unsigned i = 0; i < n; ++i)
	{
		uint32_t const index = m_auOrder[i];
		oCBox3 const* bounds = m_apPrimitives[index]->GetWorldBounds();
		// A primitive without bounds counts as being at the eye: first when nearest leads, last
		// when farthest leads.
		float distance = 0.f;
		if (bounds)
		{
			oCVec3 const d = bounds->GetCenter() - eye;
			// The squared distance sorts the same way as the distance and needs no root.
			distance = d.Dot(d);
		}
		uint32_t const key = SortableBits(sign * distance);
		keys[i] = {key, index};
		// All four digit counts are gathered in one pass; they stay right because the later passes
		// move keys without changing them.
		for (unsigned digit = 0; digit < 4; ++digit)
			++counts[digit][(key >> (8 * digit)) & 0xFF];
	}
	// Least significant digit first, each pass stable: equal keys keep the
	// draw order they had. A digit all keys share needs no pass.
	oSSortKey* from = keys;
	oSSortKey* to = m_aSortScratch.GetData();
	for (unsigned digit = 0; digit < 4; ++digit)
	{
		unsigned const shift = 8 * digit;
		if (counts[digit][(from[0].m_uKey >> shift) & 0xFF] == n)
			continue;
		unsigned offset = 0;
		// Turns the counts into start positions: 2, 0, 3 become 0, 2, 2.
		for (unsigned& count : counts[digit])
		{
			unsigned const c = count;
			count = offset;
			offset += c;
		}
		for (unsigned i = 0; i < n; ++i)
			to[counts[digit][(from[i].m_uKey >> shift) & 0xFF]++] = from[i];
		std::swap(from, to);
	}
	// After each pass the two arrays trade places, so from points at the sorted one however many
	// passes were skipped.
	for (unsigned i = 0; i < n; ++i)
		m_auOrder[i] = from[i].m_uIndex;
}

void oCDrawPrimitiveBatch::Render(oCRenderContext& context)
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (m_apPrimitives.IsEmpty() || !module)
	{
		Clear();
		return;
	}
	oCRenderEffect effect;
	effect.m_pVariant = GetPrimitive(0).GetVariant();
	if (effect.Bind())
	{
		m_pAppliedMaterial = nullptr;
		m_pLastParamBlock = nullptr;
		for (uint32_t const index : m_auOrder)
		{
			oCDrawPrimitiveEx const& entry = *m_apPrimitives[index];
			// A primitive without a material has nothing to draw with.
			if (!entry.m_pMaterial)
				continue;
			// Neighbours with the same material share one application: A, A, B applies A once,
			// then releases it and applies B. A remembered parameter block can ask for the
			// material to be applied again.
			if (entry.m_pMaterial == m_pAppliedMaterial)
			{
				if (m_pLastParamBlock && m_pLastParamBlock->m_bReapplyMaterial)
					module->ApplyMaterial(*m_pAppliedMaterial, effect);
			}
			else
			{
				if (m_pAppliedMaterial)
					module->UnApplyMaterial(*m_pAppliedMaterial);
				m_pAppliedMaterial = entry.m_pMaterial;
				module->ApplyMaterial(*m_pAppliedMaterial, effect);
				// The remembered block belonged to the previous material and must not trigger a
				// reapply of this one.
				m_pLastParamBlock = nullptr;
			}
			module->ApplyPrimitiveParams(*entry.m_pMaterial, entry, context, effect);
			module->DrawPrimitive(entry, &context, &effect);
			module->UnApplyPrimitiveParams(*entry.m_pMaterial, entry);
			if (context.m_bKeepParamState)
				m_pLastParamBlock = entry.m_pParamBlock;
		}
		// The loop releases a material only when another follows, so the last one is released
		// here, while the effect is still bound.
		if (m_pAppliedMaterial)
			module->UnApplyMaterial(*m_pAppliedMaterial);
		effect.Unbind();
		m_pAppliedMaterial = nullptr;
		m_pLastParamBlock = nullptr;
	}
	// Also reached when the effect fails to bind, so undrawn entries do not carry over into the
	// next use.
	Clear();
}
