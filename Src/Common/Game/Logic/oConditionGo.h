#pragma once
// oCConditionGo: asks its probe when Sc_TriggerIn is called and fires the
// true or the false signal with the answer; nothing when the probe cannot
// answer (no test, or a test that fails to evaluate).
//
//     condition.m_oProbe.SetTest(test);   // e.g. a toggle's Sc_GetValueIsOn
//     condition.Sc_TriggerIn();           // evaluated afresh every call
//
// No saved state, no per-frame work. Stored form (1.1): the game object, the
// true signal, the false signal (from minor 1), the probe. Main thread only.

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Calls/oGameProbe.h"
#include "Engine/Objects/oImmaterialGo.h"

class oCConditionGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCConditionGo, oIImmaterialGo, 8240)
public:
	static constexpr unsigned c_uMinor = 1;

	oCConditionGo() = default;
	oCConditionGo(oCConditionGo const&) = delete;
	oCConditionGo& operator=(oCConditionGo const&) = delete;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;

	void Sc_TriggerIn();

	oCGameCallSignal m_oCallTrue{*this};
	oCGameCallSignal m_oCallFalse{*this};
	oCGameProbe m_oProbe{*this};
};
