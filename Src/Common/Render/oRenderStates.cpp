/*
 * Stores each distinct render state once and hands out its table index as the id. Equal states
 * therefore share an id, and ids stay valid until the stop hook clears the table.
 */
#include "Render/oRenderStates.h"

#include "Kernel/oGlobalFunction.h"
#include "Kernel/oVector.h"
#include "Render/oRenderModule.h"

namespace
{
	oCTVector<oCRenderState>& oRenderStateTable()
	{
		static oCTVector<oCRenderState> s_vTable;
		return s_vTable;
	}

	void oRenderStateTableHook(bool start)
	{
		if (!start) oRenderStateTable().Clear();
	}
	oCGlobalFunction s_oRenderStateTableHook(&oRenderStateTableHook, 600, "RenderStateTable");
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
	// A linear search by value: registering an equal state again returns the first index and
	// installs nothing.
	for (unsigned i = 0; i < table.GetLength(); ++i)
		if (table[i] == state) return i;
	table.AddCopy(state);
	if (oIRenderModule* render = oIRenderModule::GetSingleton()) render->InstallRenderState(state);
	return table.GetLength() - 1;
}

oCRenderState oCRenderState::GetRenderStateFromId(unsigned id)
{
	oCTVector<oCRenderState> const& table = oRenderStateTable();
	// An id beyond the table yields a default state, so callers get a usable value even after the
	// table is cleared.
	return id < table.GetLength() ? table[id] : oCRenderState();
}

unsigned oCRenderState::GetRenderStateCount() { return oRenderStateTable().GetLength(); }

void oCRenderStates::Reset()
{
	m_uZTest = oSZTestMode::None;
	m_bDepthWrite = false;
	m_fPolygonOffsetFactor = 0.0f;
	m_fPolygonOffsetUnits = 0.0f;
	m_uRenderStateId = oCRenderState::RegisterOrGetRenderStateId(oCRenderState());
}
