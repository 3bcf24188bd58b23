#pragma once
// Helpers of the combat tests: records of one hit on the test's stack, the
// entity trace cut down to what a delivery publishes, and a hit listener
// that writes what it sees into the trace.

#include <string>

#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Combat/oEntityDamage.h"
#include "Logic/LogicTestTypes.h"

// One hit's damage and feedback, and the hit description over them.
struct oSTestHit
{
	explicit oSTestHit(float damage, oCVec3 const& position = oCVec3(0.f, 0.f, 0.f), oCVec3 const& normal = oCVec3(0.f, 1.f, 0.f))
	{
		m_oDamage.m_fDamage = damage;
		m_oDamage.m_fHitValue1 = 10.f;
		m_oDamage.m_fHitValue2 = 5.f;
		m_oHit.m_pDamage = &m_oDamage;
		m_oHit.m_pFeedback = &m_oFeedback;
		m_oHit.m_v3Position = position;
		m_oHit.m_v3Normal = normal;
	}
	oSTestHit(oSTestHit const&) = delete;
	oSTestHit& operator=(oSTestHit const&) = delete;

	oCBasicDamage m_oDamage;
	oCBasicDamageFeedback m_oFeedback;
	oCEntityHitData m_oHit;
};

// Trace lines of value spies ("name=value") and of component activations
// ("name*"), and lines the test added that start with "@".
inline std::string oCombatTrace()
{
	std::string text;
	for (std::string const& line : oSEntityTrace::Lines())
		if (!line.empty() && (line.find('=') != std::string::npos || line.back() == '*' || line[0] == '@'))
			text += (text.empty() ? "" : " ") + line;
	return text;
}

// The activations only ("name*"), in order.
inline std::string oCombatActivations()
{
	std::string text;
	for (std::string const& line : oSEntityTrace::Lines())
		if (!line.empty() && line.back() == '*')
			text += (text.empty() ? "" : " ") + line;
	return text;
}

// A hit listener: "@<name>" and the feedback's hit mark at its call.
struct oSTestHitListener
{
	explicit oSTestHitListener(char const* name) : m_sName(name) {}
	void OnHit(oCEntityHitData const& hit)
	{
		oSEntityTrace::Add("@" + m_sName + (hit.m_pFeedback && hit.m_pFeedback->m_bHit ? "(hit)" : "(not yet)"));
	}
	std::string m_sName;
};

template <class T>
T& oCombatCpnt(oCEntity const& entity, char const* name)
{
	return *static_cast<T*>(oLogicCpnt(entity, name));
}

// A hit-point entry with the starting maximum, on start.
inline oCEntityCpntHitPointSettings& oAddHitPoint(oSTestTemplate& t, char const* name, float max)
{
	auto& hp = oAddLogicEntry<oCEntityCpntHitPointSettings>(t, name, true);
	hp.m_oMaxHitPoint.GrabDefaultValue().SetValue(max);
	return hp;
}
