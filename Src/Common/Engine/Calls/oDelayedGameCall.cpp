/*
 * Holds pending calls in a vector kept as a heap, with the next one due at index 0. Each addition
 * stamps a rising sequence number that settles equal times, and StepRun pops records until the top
 * one is not yet due.
 */
#include "Engine/Calls/oDelayedGameCall.h"

#include <algorithm>

namespace
{
	// Heap order: the record that must run first is at the top.
	struct oSRunsLater
	{
		// The standard heap puts the greatest element on top, so "less" here means "runs later".
		// Times 2.0, 3.0 and 2.0 with sequences 5, 6 and 7 run as 7, 5, 6.
		bool operator()(oCGameCallRecord const& a, oCGameCallRecord const& b) const
		{
			if (a.m_fTime != b.m_fTime)
				return a.m_fTime > b.m_fTime;
			return a.m_uSequence < b.m_uSequence;
		}
	};

	// One pass keeping the others, then one heap rebuild: linear however
	// many occurrences go.
	template <class F>
	void oRemoveRecordsIf(oCTVector<oCGameCallRecord>& heap, F const& removed)
	{
		// kept never passes i, so no record is overwritten before it has been tested.
		unsigned kept = 0;
		for (unsigned i = 0; i < heap.GetLength(); ++i)
			if (!removed(heap[i]))
				heap[kept++] = heap[i];
		if (kept == heap.GetLength())
			return;
		while (heap.GetLength() > kept)
			heap.RemoveLast();
		std::make_heap(heap.begin(), heap.end(), oSRunsLater());
	}
} // namespace

void oCGameCallRecord::Call() const
{
	if (m_pCall)
		m_pCall->_Call(m_oInfo);
}

oCGameCallScheduleStep::oCGameCallScheduleStep() : oIScheduleStep(0, oCTStrLiteral<char>("Schedule step")) {}

oCGameCallScheduleStep::~oCGameCallScheduleStep()
{
	ClearAllCallOccurences();
}

void oCGameCallScheduleStep::AddCallOccurrence(oIGameCall& call, oCGameCallSignalInfo const& info, float time)
{
	oCGameCallRecord& record = m_aHeap.Add();
	record.m_pCall = &call;
	record.m_oInfo = info;
	record.m_fTime = time;
	record.m_uSequence = m_uNextSequence++;
	std::push_heap(m_aHeap.begin(), m_aHeap.end(), oSRunsLater());
}

void oCGameCallScheduleStep::RemoveAnyCallOccurence(oIGameCall& call)
{
	oRemoveRecordsIf(m_aHeap, [&call](oCGameCallRecord const& record) { return record.m_pCall == &call; });
}

// Matches through each call's current signal, so it must run while the calls are still linked to
// it.
void oCGameCallScheduleStep::RemoveSignalOccurrences(oCGameCallSignal const& signal)
{
	oRemoveRecordsIf(m_aHeap, [&signal](oCGameCallRecord const& record) { return record.m_pCall->GetSignal() == &signal; });
}

void oCGameCallScheduleStep::ClearAllCallOccurences()
{
	m_aHeap.Clear();
}

void oCGameCallScheduleStep::StepRun(oSTime const& time)
{
	while (!m_aHeap.IsEmpty() && time.m_fCurrent >= m_aHeap[0].m_fTime)
	{
		// Taken out before it runs: the call may add or remove occurrences.
		std::pop_heap(m_aHeap.begin(), m_aHeap.end(), oSRunsLater());
		// A copy, not a reference: the call may add occurrences and move the vector while it still
		// reads this info.
		oCGameCallRecord const record = m_aHeap[m_aHeap.GetLength() - 1];
		m_aHeap.RemoveLast();
		record.Call();
	}
}
