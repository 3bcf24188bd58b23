#pragma once
// oCTimerGo: counts a loop duration down a given number of times on the
// scene clock, firing its one-loop signal at the end of every loop and its
// all-loops signal after the last.
//
//     timer.m_fLoopDuration = 1.f; timer.m_uLoopsCount = 3;
//     timer.Sc_Begin();               // restarts silently when running
//     ...                             // one-loop end near 1, 2, 3 s, then all-loops
//     timer.Sc_End();                 // stops, firing nothing
//
// While running it sits in the scene's timer step (priority 30, id 8110) and
// subtracts the scene's own delta (scaled, still while paused) each update;
// at most one loop ends per update and the overshoot is dropped. The run
// state (loops left and done, run duration, time left) is the saved state.
//
// Stored form (2.0): the game object, loop duration (read values that are
// NaN or out of [0.0001, 1000] are brought back into it, so a loop always
// ends), loops count, begin on start, log, one-loop and all-loops signals.
// Main thread only.

#include <cstdint>

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Saves/oStateSave.h"
#include "Game/Logic/oSceneStepSeat.h"

struct oSTime;

class oCTimerGoState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCTimerGoState, oIGoState, 142957673)
public:
	bool Serialize(oISerializer& s) override;

	uint32_t m_uRunLoopsLeft = 0;
	uint32_t m_uRunLoopDone = 0;
	float m_fRunLoopsDuration = -1.0f;
	float m_fCurrentLoopTimeLeft = 0.0f;
};

class oCTimerGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCTimerGo, oIImmaterialGo, 8110)
public:
	static constexpr int c_iStepPriority = 30;
	static constexpr float c_fMinLoopDuration = 0.0001f;
	static constexpr float c_fMaxLoopDuration = 1000.0f;
	// Sc_End keeps the id the two shared once; this one is the timer's next free id.
	static constexpr unsigned c_uAddRunLoopsLeftId = 8128;

	oCTimerGo() = default;
	oCTimerGo(oCTimerGo const&) = delete;
	oCTimerGo& operator=(oCTimerGo const&) = delete;
	~oCTimerGo() override;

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

	bool Sc_IsRunning() const { return m_uLoopsLeft != 0; }
	void Sc_Begin() { _Begin(m_uLoopsCount, m_fLoopDuration); }
	uint32_t Sc_GetRunLoopsTotal() const { return m_uLoopsDone + m_uLoopsLeft; }
	uint32_t Sc_GetRunLoopsDone() const { return m_uLoopsDone; }
	uint32_t Sc_GetRunLoopsLeft() const { return m_uLoopsLeft; }
	void Sc_End() { _End(); }
	// Nothing while stopped; wraps in 32 bits.
	void Sc_AddRunLoopsLeft(uint32_t count)
	{
		if (m_uLoopsLeft != 0)
			m_uLoopsLeft += count;
	}

	float GetCurrentLoopTimeLeft() const { return m_fTimeLeft; }
	bool IsInStep() const { return m_oSeat.IsSeated(); }
	// The step's update.
	void _GameUpdate(oSTime const& time);

	float m_fLoopDuration = 5.0f;
	uint32_t m_uLoopsCount = 1;
	bool m_bBeginOnGameStart = false;
	bool m_bLog = false;
	oCGameCallSignal m_oOneLoopEndSignal{*this};
	oCGameCallSignal m_oAllLoopsEndSignal{*this};

private:
	void _Begin(uint32_t loops, float duration);
	void _End();
	void _JoinStep();
	void _LeaveStep();

	uint32_t m_uLoopsLeft = 0;
	uint32_t m_uLoopsDone = 0;
	float m_fRunDuration = -1.0f;
	float m_fTimeLeft = 0.0f;
	oCSceneStepSeat m_oSeat;
};
