#pragma once
// The timer: while active it counts a loop duration down again and again
// in its pre-update (priority 900), activating its tick target at the end of
// each loop; with a loop count (0: endless) it deactivates itself after that
// many loops and activates its end target. A true stop value pauses it.
//
//     265454170  float   progress in the loop: 1 - remaining / loop duration
//     265454179  int     loops done since the activation
//     292077759  string  remaining time "MM:SS" (sent while listened)
//
// A loop lasts the loop-duration value, plus (variation v > 0) an offset of
// (oRand() mod 1000) * 0.001 * 2v - v. The end of a loop carries the
// overshoot into the next, and at most one loop ends per update, so a frame
// longer than a loop leaves the remaining time negative. A first loop that
// is not positive (a NaN included) stops the timer at its activation; a
// later loop that is not positive reports progress 1. A negative remaining
// time reads "00:00". Counted in the entity's time, or with unscaled time
// set in the frame time the phase got. Main thread only.

#include "GameEntity/oEntityCpnt.h"

class oCEntityCpntTimerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntTimerSettings, oIEntityCpntSettings, 260117221)
public:
	static constexpr unsigned c_uMinor = 5;

	oCEntityCpntTimerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base; minor 3 and older: the loop duration as a float; minor 1
	// on: the variation (a NaN fails the read); minor 4 and older: the loop
	// count as an unsigned; the tick and end targets; the stop value (minor
	// 2 on), unscaled time (minor 3 on), the loop-duration value (minor 4
	// on) and the loop-count value (minor 5 on).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// Pre-start: a stop value without a publisher that is true by default
	// stops the timer for good (Error).
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	int GetDisplayPriority() const override { return 1000; }

	oCEntityCpntValuePicker m_oLoopDuration; // float, seconds
	float m_fRandomVariation = 0.f;          // seconds
	oCEntityCpntValuePicker m_oLoopCount;    // int, 0 for endless
	bool m_bUnscaledTime = false;
	oCEntityCpntPicker m_oTickTarget;
	oCEntityCpntPicker m_oEndTarget;
	oCEntityCpntValuePicker m_oStopValue; // bool
};

class oCEntityCpntTimer : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntTimer, oIEntityCpnt, 260117219)
public:
	static constexpr int c_iProgressSignalId = 265454170;
	static constexpr int c_iLoopsDoneSignalId = 265454179;
	static constexpr int c_iRemainingTextSignalId = 292077759;
	static constexpr int c_iUpdatePriority = 900;

	oCEntityCpntTimer() = default;
	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	float GetRemaining() const { return m_fRemaining; }
	float GetLoopDuration() const { return m_fLoopDuration; }
	int GetLoopsDone() const { return m_iLoopsDone; }
	// "MM:SS" of the seconds: minutes and seconds truncated, "00:00" below 0.
	static void FormatRemaining(float seconds, oCTString<char>& out);

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCEntityCpntTimerSettings const& _Settings() const { return GetSettingsAs<oCEntityCpntTimerSettings>(); }
	float _ComputeLoopDuration() const;
	void _Update(float delta);
	void _PublishProgress();
	void _PublishLoops();
	void _PublishRemaining();

	oIEntityCpnt* m_pTickTarget = nullptr; // siblings
	oIEntityCpnt* m_pEndTarget = nullptr;
	float m_fRemaining = 0.f;
	float m_fLoopDuration = 0.f;
	int m_iLoopsDone = 0;
	int m_iLoopCount = 0;
	oTEntityValueSignal m_oProgress;
	oTEntityValueSignal m_oLoopsDone;
	oTEntityValueSignal m_oRemainingText;
	oCEntityCpntValueListener m_oStop;
	oCEntityCpntValueListener m_oDuration;
	oCEntityCpntValueListener m_oCount;
	oCEntityValueUnion m_oValue; // what the signals send, reused
};
