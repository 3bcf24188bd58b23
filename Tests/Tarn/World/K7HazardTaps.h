#pragma once
// What the hazard tests listen to: every value one signal of a component
// sends, and how often a component was switched on.
//
//     K7HazardTap extents(stack, oCK7EntityCpntCrateStack::c_iExtentSignalId);
//     K7HazardCount played;  cpnt.m_oActivatedSignal.Add(&played, &K7HazardCount::On);

#include <vector>

#include "GameEntity/oEntityCpnt.h"

struct K7HazardTap
{
	K7HazardTap(oIEntityCpnt& cpnt, int id) : m_pSignal(cpnt.GrabValueSignal(id)) { m_pSignal->Add(this, &K7HazardTap::On); }
	~K7HazardTap() { m_pSignal->Remove(this, &K7HazardTap::On); }
	K7HazardTap(K7HazardTap const&) = delete;
	K7HazardTap& operator=(K7HazardTap const&) = delete;
	void On(oCEntityValueUnion const& v) { m_aValues.push_back(v); }
	oTEntityValueSignal* m_pSignal;
	std::vector<oCEntityValueUnion> m_aValues;
};

struct K7HazardCount
{
	unsigned m_uCount = 0;
	void On(oIEntityCpnt&) { ++m_uCount; }
};
