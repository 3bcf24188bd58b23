/*
 * Equal blend blocks share one entry in a process-wide table, and the entry's index is the id that
 * pass states store. Registering looks a block up, appends it when new and hands it to the render
 * module; reading an id gives back a copy. A render effect points at one shader variant: select it
 * first, then bind, apply parameter sets and unbind through the render module.
 */
#include "Render/Module/oRenderStates.h"

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Kernel/Containers/oVector.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Shaders/oShader.h"

namespace
{
	oCTVector<oCRenderState>& oRenderStateTable()
	{
		static oCTVector<oCRenderState> s_vTable;
		return s_vTable;
	}

	void oRenderStateTableHook(bool start)
	{
		// Clearing ends the life of every id handed out: an old id reads back as the default
		// block, or as whichever block later takes its index.
		if (!start) oRenderStateTable().Clear();
	}
	oCGlobalFunction s_oRenderStateTableHook(&oRenderStateTableHook, oStartup::c_uApplication, "RenderStateTable");
}

bool oCRenderState::operator==(oCRenderState const& o) const
{
	for (unsigned i = 0; i < c_uTargetCount; ++i)
		if (!(m_aTargets[i] == o.m_aTargets[i])) return false;
	return true;
}

unsigned oCRenderState::RegisterOrGetRenderStateId(oCRenderState const& state)
{
	oCTVector<oCRenderState>& table = oRenderStateTable();
	// With three distinct blocks stored, an equal one returns its index, 0 to 2, and a fourth is
	// appended and returns 3. Appending at the end keeps earlier ids valid.
	for (unsigned i = 0; i < table.GetLength(); ++i)
		if (table[i] == state) return i;
	table.AddCopy(state);
	if (oIRenderModule* render = oIRenderModule::GetSingleton()) render->InstallRenderState(state);
	return table.GetLength() - 1;
}

oCRenderState oCRenderState::GetRenderStateFromId(unsigned id)
{
	oCTVector<oCRenderState> const& table = oRenderStateTable();
	return id < table.GetLength() ? table[id] : oCRenderState();
}

unsigned oCRenderState::GetRenderStateCount() { return oRenderStateTable().GetLength(); }

void oCRenderStates::Reset()
{
	m_uZTest = oSZTestMode::None;
	m_bDepthWrite = false;
	m_fPolygonOffsetFactor = 0.0f;
	m_fPolygonOffsetUnits = 0.0f;
	// Looked up rather than set to 0, because the default block's index depends on what was
	// registered before it.
	m_uRenderStateId = oCRenderState::RegisterOrGetRenderStateId(oCRenderState());
}

// --- render effect ------------------------------------------------------------------------

void oCRenderEffect::SetVariant(oCMaterial const& material, oCShaderCompileParam const& word)
{
	if (oCShader* shader = material.UiGetShader())
		SetVariant(*shader, word);
}

void oCRenderEffect::SetVariant(oCShader& shader, oCShaderCompileParam const& word) { m_pVariant = shader.GetVariant(word).Get(); }

bool oCRenderEffect::Bind()
{
	oIRenderModule* render = oIRenderModule::GetSingleton();
	if (m_pVariant && m_pVariant->m_pApiData && render)
	{
		render->BindShaderVariant(*m_pVariant);
		m_bBound = true;
	}
	return m_bBound;
}

void oCRenderEffect::Unbind()
{
	oIRenderModule* render = oIRenderModule::GetSingleton();
	if (m_pVariant && render)
		render->UnBindShaderVariant(*m_pVariant);
	m_bBound = false;
}

void oCRenderEffect::ApplyParams(oCShaderParamSet const& set, oCRenderEffectApplyHint const& hint)
{
	oIRenderModule* render = oIRenderModule::GetSingleton();
	if (set.GetParamCount() != 0 && m_pVariant && render)
		render->ApplyParamsToShaderVariant(*m_pVariant, set, hint);
}
