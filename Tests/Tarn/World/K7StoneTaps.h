#pragma once
// The standing stone in the game scene fixture's tests: its settings with
// the charge and radius of a slam, a tap that keeps what one of the stone's
// value signals sent (with each value's turn on the call records' counter,
// so that taps and stand-ins can be put in order), and the spawned stone.
//
//     K7StoneTap magnetic(*stone, oCK7EntityCpntDolmarController::MagneticSignal);
//     magnetic.Last().GetBool();

#include <gtest/gtest.h>

#include <vector>

#include "GameEntity/oEntityValueUnion.h"
#include "Kernel/Containers/oAlloc.h"
#include "Tarn/Scene/oK7CallRecord.h"
#include "Tarn/World/oK7EntityCpntDolmarController.h"

class K7StoneTap
{
public:
	K7StoneTap(oIEntityCpnt& cpnt, int id) : m_pSignal(cpnt.GrabValueSignal(id))
	{
		EXPECT_NE(m_pSignal, nullptr) << id;
		if (m_pSignal)
			m_pSignal->Add(this, &K7StoneTap::On);
	}
	~K7StoneTap()
	{
		if (m_pSignal)
			m_pSignal->Remove(this, &K7StoneTap::On);
	}
	K7StoneTap(K7StoneTap const&) = delete;
	K7StoneTap& operator=(K7StoneTap const&) = delete;

	void On(oCEntityValueUnion const& value)
	{
		m_aValues.push_back(value);
		m_oCalls.Add("Sent");
	}
	size_t Count() const { return m_aValues.size(); }
	oCEntityValueUnion const& Last() const { return m_aValues.back(); }
	void Clear()
	{
		m_aValues.clear();
		m_oCalls.Clear();
	}

	std::vector<oCEntityValueUnion> m_aValues;
	oCK7CallRecord m_oCalls; // one "Sent" per value
	oTEntityValueSignal* m_pSignal = nullptr;
};

// The slam of these tests: charge 0.5 to 2 s, radius 1 to 3 m.
inline oCK7EntityCpntDolmarControllerSettings* oNewStoneSettings()
{
	auto* s = oNew<oCK7EntityCpntDolmarControllerSettings>();
	s->SetName(oCTStrLiteral<char>("Stone"));
	s->m_oChargeTime = oCFloatInterval(0.5f, 2.f);
	s->m_oEffectRadius = oCFloatInterval(1.f, 3.f);
	return s;
}
