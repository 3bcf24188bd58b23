// Occlusion queries and GPU timers of the GL render module.
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlRenderModule.h"
#include "Kernel/Runtime/oThread.h"
#include "Render/Module/oGpuTimer.h"

#include <chrono>

namespace
{
	uint64_t RealQueryClock()
	{
		return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
	}
	void RealQuerySleep(unsigned microseconds) { oThread::LocalSleep((long long)microseconds); }

	// Shared by all modules. The clock counts microseconds, so m_uQueryMaxWait is compared in
	// microseconds too.
	oIGlRenderModule::oTQueryClock s_pQueryClock = &RealQueryClock;
	oIGlRenderModule::oTQuerySleep s_pQuerySleep = &RealQuerySleep;

	bool IsAvailable(GLuint query)
	{
		GLuint available = 0;
		g_oGl.GetQueryObjectuiv(query, GL_QUERY_RESULT_AVAILABLE, &available);
		return available != 0;
	}
	void DeleteQuery(uint32_t& name)
	{
		// Name 0 stands for no query. Zeroing the caller's field below makes a second call
		// harmless.
		if (name == 0)
			return;
		GLuint const q = name;
		g_oGl.DeleteQueries(1, &q);
		name = 0;
	}
	uint32_t NewTimestamp()
	{
		GLuint q = 0;
		g_oGl.GenQueries(1, &q);
		// A timestamp query needs no begin and end: the GPU writes its clock once the commands
		// issued before it are done.
		g_oGl.QueryCounter(q, GL_TIMESTAMP);
		return q;
	}
}

void oIGlRenderModule::_SetQueryWait(oTQueryClock clock, oTQuerySleep sleep)
{
	// Null puts the real function back.
	s_pQueryClock = clock ? clock : &RealQueryClock;
	s_pQuerySleep = sleep ? sleep : &RealQuerySleep;
}

// --- tracked list --------------------------------------------------------------------------

namespace
{
	// Takes a query off the list that counts into owner.
	void UnlinkTracked(oCRenderQueryParams& q, oCRenderQueryParams*& first, oCRenderQueryParams*& last, unsigned& count)
	{
		// The two ends are marked differently: the first query has a null m_pPrevious, the last
		// has QueryListEnd() as its m_pNext.
		if (q.m_pPrevious)
			q.m_pPrevious->m_pNext = q.m_pNext;
		else
			first = q.m_pNext;
		if (q.m_pNext != oIGlRenderModule::QueryListEnd())
			q.m_pNext->m_pPrevious = q.m_pPrevious;
		else
			last = q.m_pPrevious;
		--count;
		q.m_pNext = q.m_pPrevious = nullptr;
		q.m_pOwner = nullptr;
	}
}

void oIGlRenderModule::BeginQuery(oCRenderQueryParams& query, bool track)
{
	oI3dRenderModule::BeginQuery(query, track);
	// A tracked query begun again keeps its one place on the list.
	if (track && !IsTracking(query))
	{
		// New queries go in at the head. On an empty list m_pFirstTrackedQuery is the end mark, so
		// the query becomes the last one as well.
		query.m_pNext = m_pFirstTrackedQuery;
		query.m_pPrevious = nullptr;
		if (m_pFirstTrackedQuery != QueryListEnd())
			m_pFirstTrackedQuery->m_pPrevious = &query;
		else
			m_pLastTrackedQuery = &query;
		m_pFirstTrackedQuery = &query;
		query.m_pOwner = &m_uTrackedQueryCount;
		++m_uTrackedQueryCount;
	}
	// The name of an earlier, never read round would otherwise be lost.
	DeleteQuery(query.m_uGlQuery);
	GLuint name = 0;
	g_oGl.GenQueries(1, &name);
	g_oGl.BeginQuery(GL_SAMPLES_PASSED, name);
	query.m_uGlQuery = name;
	m_uCurrentGlQuery = name;
}

void oIGlRenderModule::EndQuery(oCRenderQueryParams& query)
{
	oI3dRenderModule::EndQuery(query);
	// Ending with no query active is a GL error, so an end without a begin, or after a context
	// loss, makes no GL call.
	if (m_uCurrentGlQuery != 0)
		g_oGl.EndQuery(GL_SAMPLES_PASSED);
	m_uCurrentGlQuery = 0;
}

bool oIGlRenderModule::IsQueryReady(oCRenderQueryParams& query)
{
	// Asks once without waiting. A query that has no GL name is never ready.
	return query.m_uGlQuery != 0 && IsAvailable(query.m_uGlQuery);
}

void oIGlRenderModule::GetQueryValue(oCRenderQueryParams& query)
{
	// Taken off the list before any early return, so a restored context does not issue a query
	// that has already been collected.
	if (IsTracking(query))
		UnlinkTracked(query, m_pFirstTrackedQuery, m_pLastTrackedQuery, m_uTrackedQueryCount);
	if (query.m_uGlQuery == 0)
	{
		query.m_uState = oCRenderQueryParams::GaveUp;
		return;
	}
	// Polls at least once, even with a maximum wait of 0. With a limit of 2500 and exact sleeps of
	// 1000, it polls at 0, 1000, 2000 and 3000, then gives up. m_uResult is written only when the
	// answer came, so m_uState must be checked first.
	uint64_t const start = s_pQueryClock();
	bool available = IsAvailable(query.m_uGlQuery);
	while (!available && s_pQueryClock() - start <= m_uQueryMaxWait)
	{
		s_pQuerySleep(1000);
		available = IsAvailable(query.m_uGlQuery);
	}
	if (available)
	{
		GLuint result = 0;
		g_oGl.GetQueryObjectuiv(query.m_uGlQuery, GL_QUERY_RESULT, &result);
		query.m_uResult = result;
	}
	DeleteQuery(query.m_uGlQuery);
	query.m_uState = available ? oCRenderQueryParams::Ready : oCRenderQueryParams::GaveUp;
}

void oIGlRenderModule::CancelQuery(oCRenderQueryParams& query)
{
	oI3dRenderModule::CancelQuery(query);
	if (IsTracking(query))
		UnlinkTracked(query, m_pFirstTrackedQuery, m_pLastTrackedQuery, m_uTrackedQueryCount);
	DeleteQuery(query.m_uGlQuery);
}

void oIGlRenderModule::HardwareContextLost()
{
	oI3dRenderModule::HardwareContextLost();
	// The names died with the context: forget them, delete nothing.
	for (oCRenderQueryParams* q = m_pFirstTrackedQuery; q != QueryListEnd(); q = q->m_pNext)
	{
		q->m_u64Reserved = 0;
		q->m_uGlQuery = 0;
	}
	m_uCurrentGlQuery = 0;
	// -1 means not asked yet: the next timer call queries the new context for its timestamp
	// support.
	m_iTimestampBits = -1;
	// Timers are reached through their own tree, as they are not on the query list.
	oCGpuTimer::ms_oRoot.Walk([](oCGpuTimer& t) {
		t.m_uStartQuery = t.m_uStopQuery = 0;
		return oRecursiveIteration::Continue;
	});
}

void oIGlRenderModule::HardwareContextRestored()
{
	oI3dRenderModule::HardwareContextRestored();
	for (oCRenderQueryParams* q = m_pFirstTrackedQuery; q != QueryListEnd(); q = q->m_pNext)
	{
		// The loss cleared the names, so each tracked query gets a new, empty round and a waiting
		// reader can still get an answer, of 0 samples. Tracking is off because the query is
		// already on the list being walked.
		BeginQuery(*q, false);
		EndQuery(*q);
	}
}

// --- timers ------------------------------------------------------------------------------

namespace
{
	bool HasTimestamps(int& bits)
	{
		// Asked once per context: negative is unknown, 0 means the context has no usable
		// timestamps.
		if (bits < 0)
		{
			GLint b = 0;
			g_oGl.GetQueryiv(GL_TIMESTAMP, GL_QUERY_COUNTER_BITS, &b);
			bits = b;
		}
		return bits > 0;
	}
}

void oIGlRenderModule::StartGpuTimer(oCGpuTimer& timer)
{
	if (!m_bGpuTiming || !HasTimestamps(m_iTimestampBits))
		return;
	// Both names go, so an old stop is never paired with the new start.
	DeleteQuery(timer.m_uStartQuery);
	DeleteQuery(timer.m_uStopQuery);
	timer.m_uStartQuery = NewTimestamp();
	timer.m_bResultReady = false;
}

void oIGlRenderModule::StopGpuTimer(oCGpuTimer& timer)
{
	if (!m_bGpuTiming || !HasTimestamps(m_iTimestampBits))
		return;
	// A second stop replaces the first rather than losing its name.
	DeleteQuery(timer.m_uStopQuery);
	timer.m_uStopQuery = NewTimestamp();
	timer.m_bResultReady = false;
}

void oIGlRenderModule::GetGpuTimerResults(oCGpuTimer& timer)
{
	if (!m_bGpuTiming)
		return;
	// Stays 0.0 when a start or stop is missing or the wait runs out, and m_bResultReady is still
	// set below. Ready therefore means collected, not measured.
	timer.m_dResult = 0.0;
	if (timer.m_uStartQuery != 0 && timer.m_uStopQuery != 0)
	{
		// Busy: timers serve profiling runs, where a sleep would skew them.
		uint64_t const start = s_pQueryClock();
		// Only the stop is polled. It was issued after the start, so once it is available the
		// start is too and neither read below stalls.
		bool available = IsAvailable(timer.m_uStopQuery);
		while (!available && s_pQueryClock() - start <= m_uQueryMaxWait)
			available = IsAvailable(timer.m_uStopQuery);
		if (available)
		{
			GLuint64 t0 = 0, t1 = 0;
			g_oGl.GetQueryObjectui64v(timer.m_uStartQuery, GL_QUERY_RESULT, &t0);
			g_oGl.GetQueryObjectui64v(timer.m_uStopQuery, GL_QUERY_RESULT, &t1);
			timer.m_u64StartTime = t0;
			timer.m_u64StopTime = t1;
			// Nanoseconds to milliseconds: 5000000 to 7500000 gives 2.5. The comparison keeps the
			// unsigned difference from wrapping when the stop is not later than the start.
			timer.m_dResult = t1 > t0 ? double(t1 - t0) / 1000000.0 : 0.0;
		}
	}
	// Reading uses up both names, so a second call without a new start and stop resets the result
	// to 0.0.
	DeleteQuery(timer.m_uStartQuery);
	DeleteQuery(timer.m_uStopQuery);
	timer.m_bResultReady = true;
}
