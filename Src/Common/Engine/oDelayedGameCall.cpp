#include "Engine/oDelayedGameCall.h"

#include <algorithm>

namespace
{
	// Heap order: the record that must run first is at the top.
	struct oSRunsLater
	{
		bool operator()(oCGameCallRecord const& a, oCGameCallRecord const& b) const
		{
			if (a.m_fTime != b.m_fTime)
				return a.m_fTime > b.m_fTime;
			return a.m_uSequence < b.m_uSequence;
		}
	};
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
	// One pass keeping the others, then one heap rebuild: linear however
	// many occurrences the call had.
	unsigned kept = 0;
	for (unsigned i = 0; i < m_aHeap.GetLength(); ++i)
		if (m_aHeap[i].m_pCall != &call)
			m_aHeap[kept++] = m_aHeap[i];
	if (kept == m_aHeap.GetLength())
		return;
	while (m_aHeap.GetLength() > kept)
		m_aHeap.RemoveLast();
	std::make_heap(m_aHeap.begin(), m_aHeap.end(), oSRunsLater());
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
		oCGameCallRecord const record = m_aHeap[m_aHeap.GetLength() - 1];
		m_aHeap.RemoveLast();
		record.Call();
	}
}
