#pragma once
// oCBasicSignalGo: a relay owning one game-call signal, fired on demand
// (Sc_Trigger, only while enabled), once at start, once on the first scene
// update or on every scene update (those three whatever the enabled flag).
//
//     relay.m_bTriggerEveryFrame = true;   // joins the relay step at start
//     relay.Sc_Disable();                  // refuses Sc_Trigger only
//
// Per-frame work runs in the scene's relay step (priority 0, id 8100). The
// enabled flag is the saved state; restoring false also takes the relay
// out of its step.
//
// Stored form (1.2): the game object, active on start, trigger on start,
// the signal, every frame (from minor 1), first update (from minor 2).
// Main thread only.

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Saves/oStateSave.h"
#include "Game/Logic/oSceneStepSeat.h"

struct oSTime;

class oCGoStateBasicSignalGo : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCGoStateBasicSignalGo, oIGoState, 147613280)
public:
	bool Serialize(oISerializer& s) override;
	bool m_bActive = false;
};

class oCBasicSignalGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicSignalGo, oIImmaterialGo, 8100)
public:
	static constexpr unsigned c_uMinor = 2;
	static constexpr int c_iStepPriority = 0;

	oCBasicSignalGo();
	oCBasicSignalGo(oCBasicSignalGo const&) = delete;
	oCBasicSignalGo& operator=(oCBasicSignalGo const&) = delete;
	~oCBasicSignalGo() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void GameStart() override;
	void GameStop() override;
	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override;
	void LoadGoState(oIGoState const& state) override;

	void Sc_SetEnabled(bool enabled) { m_bEnabled = enabled; }
	void Sc_Enable() { m_bEnabled = true; }
	void Sc_Disable() { m_bEnabled = false; }
	void Sc_Trigger()
	{
		if (m_bEnabled)
			_Fire();
	}

	bool IsEnabled() const { return m_bEnabled; }
	bool IsInStep() const { return m_oSeat.IsSeated(); }
	void _GameUpdate(oSTime const& time);

	bool m_bActiveOnStart = true;
	bool m_bTriggerSignalOnStart = false;
	oCGameCallSignal m_oSignal{*this};
	bool m_bTriggerEveryFrame = false;
	bool m_bTriggerOnFirstUpdate = false;

private:
	void _Fire() { m_oSignal.Call(oCGameCallSignalInfo(*this)); }
	void _JoinStep();
	void _LeaveStep();

	bool m_bEnabled = false;
	oCSceneStepSeat m_oSeat;
};
