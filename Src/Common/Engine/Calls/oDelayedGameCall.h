#pragma once
// The scene's delayed-call step: every fired game call waits here until the
// scene clock reaches its due time.
//
//     step.AddCallOccurrence(call, info, sceneTime + call.m_fDelay);
//     ...
//     step.StepRun(time); // runs every occurrence with due time <= time.current
//
// Occurrences run by ascending due time; among equal times the one added last
// runs first. They are kept in a binary heap, so adding and running cost
// O(log n) however many are pending. The step owns its records, not the
// calls: a call that leaves its signal or is destroyed has its occurrences
// removed first (RemoveAnyCallOccurence). Main thread only.

#include <cstdint>

#include "Engine/Calls/oGameCall.h"
#include "Threading/oScheduler.h"

// One pending occurrence.
struct oCGameCallRecord
{
	// Runs the call with the recorded info.
	void Call() const;

	oIGameCall* m_pCall = nullptr;
	oCGameCallSignalInfo m_oInfo;
	float m_fTime = -1.0f;    // seconds on the scene clock
	uint64_t m_uSequence = 0; // order of addition: the later first among equal times
};

class oCGameCallScheduleStep : public oIScheduleStep
{
public:
	oCGameCallScheduleStep();
	oCGameCallScheduleStep(oCGameCallScheduleStep const&) = delete;
	oCGameCallScheduleStep& operator=(oCGameCallScheduleStep const&) = delete;
	~oCGameCallScheduleStep() override;

	void AddCallOccurrence(oIGameCall& call, oCGameCallSignalInfo const& info, float time);
	// Every pending occurrence of the call; a call without any changes nothing.
	void RemoveAnyCallOccurence(oIGameCall& call);
	// Every pending occurrence of the calls of one signal, in one pass.
	void RemoveSignalOccurrences(oCGameCallSignal const& signal);
	void ClearAllCallOccurences();
	// Runs and frees, in order, every occurrence due at time.current; calls
	// that fire occurrences due by then see them run in this same run.
	void StepRun(oSTime const& time) override;

	unsigned GetOccurrenceCount() const { return m_aHeap.GetLength(); }
	// The next to run, or null.
	oCGameCallRecord const* GetNextRecord() const { return m_aHeap.IsEmpty() ? nullptr : &m_aHeap[0]; }

private:
	oCTVector<oCGameCallRecord> m_aHeap; // min-heap on (time, newest first)
	uint64_t m_uNextSequence = 0;
};
