#include "Threading/oTaskScheduler.h"

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oAssert.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <typeinfo>


oCTaskScheduler g_oMainTaskScheduler;
oCTaskScheduler g_oLongTermTaskScheduler;

oCTaskSetPartition SplitTask(_oCSubTaskSet& subTask, unsigned int n)
{
	unsigned int const available = subTask.m_uEnd - subTask.m_uStart;
	unsigned int const taken = n < available ? n : available;
	oCTaskSetPartition const partition = {subTask.m_uStart, subTask.m_uStart + taken};
	subTask.m_uStart += taken;
	return partition;
}

// One queued set. The state word holds a generation in its high half and
// the number of ranges not yet claimed in its low half; a claim is one
// compare-and-swap that takes the last of them. A record whose last range is
// claimed leaves the pipe for the spares with a new generation, so a thread
// that still holds it from before fails its claim instead of mixing the old
// set's fields with the new one's. Records are freed only once no worker runs.
struct alignas(64) oCTaskScheduler::oSRecord
{
	std::atomic<unsigned long long> m_uState{0};
	std::atomic<oITaskSet*> m_pSet{nullptr};
	std::atomic<unsigned int> m_uSize{0};
	std::atomic<unsigned int> m_uLength{0};
	std::atomic<bool> m_bAlone{false}; // left to waiting threads: workers pass it by
	oSRecord* m_pNextSpare = nullptr;  // under the scheduler's mutex
};

namespace
{
	constexpr unsigned long long c_uTaskGenerationOne = 1ull << 32;
	constexpr unsigned long long c_uTaskUnclaimedMask = c_uTaskGenerationOne - 1;

	// How long an idle worker keeps looking for work before it sleeps: long
	// enough to bridge the gaps between the task sets of one frame (and the
	// tail of a set, while others finish their last ranges), short enough
	// that an idle program sleeps.
	constexpr auto c_oTaskWorkerPoll = std::chrono::microseconds(250);

	inline unsigned int oTaskUnclaimed(unsigned long long state)
	{
		return static_cast<unsigned int>(state & c_uTaskUnclaimedMask);
	}

	inline long long oTaskNow()
	{
		return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
	}

	inline void oTaskPause()
	{
#if defined(__x86_64__) || defined(__i386__)
		__builtin_ia32_pause();
#endif
	}
}

void oCTaskScheduler::oSLoopWay::Take(float figure)
{
	m_fFigure.store(figure, std::memory_order_relaxed);
	m_fLast.store(figure, std::memory_order_relaxed);
	m_fBefore.store(figure, std::memory_order_relaxed);
}

void oCTaskScheduler::oSLoopWay::Add(float sample, bool bounded)
{
	float const old = m_fFigure.load(std::memory_order_relaxed);
	if (old <= 0.f || (!bounded && sample > 4.f * old))
	{
		Take(sample);
		return;
	}
	float const last = m_fLast.load(std::memory_order_relaxed);
	float const before = m_fBefore.load(std::memory_order_relaxed);
	m_fBefore.store(last, std::memory_order_relaxed);
	m_fLast.store(sample, std::memory_order_relaxed);
	float median = std::max(std::min(last, before), std::min(std::max(last, before), sample));
	if (median > 4.f * old)
		median = 4.f * old;
	m_fFigure.store(old + (median - old) * 0.125f, std::memory_order_relaxed);
}

void oCTaskSchedulerThread::Run()
{
	m_pScheduler->_WorkerLoop(*this);
}

oCTaskScheduler::oCTaskScheduler()
	: m_uWorkersCount(0), m_oStart(), m_oSemaphore(), m_oMutex(false), m_pSpareRecords(nullptr), m_pTop(nullptr),
	  m_uSleeping(0), m_uPolling(0), m_uEngaged(0), m_uEngagedMax(0)
{
}

oCTaskScheduler::~oCTaskScheduler()
{
	WaitforAllAndTerminate();
	_FreeRecords();
}

unsigned int oCTaskScheduler::GetDefaultWorkersCount(unsigned int hardwareThreads)
{
	return hardwareThreads < 3 ? 1u : hardwareThreads - 1;
}

unsigned int oCTaskScheduler::GetDefaultWorkersCount()
{
	return GetDefaultWorkersCount(oThread::GetAvailableThreadsCount());
}

unsigned int oCTaskScheduler::GetEngagedMax(unsigned int workerCount, unsigned int processors)
{
	// The adding thread keeps a processor of its own: a worker more would
	// only take turns with it and with the other workers.
	unsigned int const helpers = processors < 3 ? 1u : processors - 1;
	return workerCount < helpers ? workerCount : helpers;
}

unsigned int oCTaskScheduler::RereadProcessors()
{
	unsigned int const max = GetEngagedMax(m_uWorkersCount, oThread::GetAvailableThreadsCount());
	m_uEngagedMax.store(max);
	return max;
}

unsigned int oCTaskScheduler::GetRangeLength(unsigned int setSize, unsigned int workerCount)
{
	// Cut finer than one range per thread so that uneven items even out.
	// One worker and the waiter take two ranges each: one range for the pair
	// would leave one of them idle. With no worker the waiting thread takes
	// everything in one range.
	unsigned int const divisor = workerCount == 0 ? 1u : workerCount == 1 ? 4u
																		  : workerCount * workerCount - 1;
	return divisor > setSize ? 1u : setSize / divisor;
}

unsigned int oCTaskScheduler::GetRangesCount(unsigned int setSize, unsigned int workerCount)
{
	unsigned int const length = GetRangeLength(setSize, workerCount);
	return setSize / length + (setSize % length != 0 ? 1u : 0u);
}

bool oCTaskScheduler::Initialize(oCThreadStart const& record, unsigned int workerCount)
{
	if (m_uWorkersCount != 0 || workerCount == 0)
		return false;
	m_oStart = record;
	m_oStart.m_bCallThreadHooks = true;
	m_aWorkers.SetLength(workerCount, true);
	m_uWorkersCount = workerCount;
	RereadProcessors();
	for (unsigned int i = 0; i < workerCount; ++i)
	{
		m_aWorkers[i].m_pScheduler = this;
		m_aWorkers[i].m_uThreadIndex = i + 1;
	}
	// Started once every worker object is complete: a worker may take a range
	// and touch the scheduler as soon as it runs.
	for (unsigned int i = 0; i < workerCount; ++i)
		m_aWorkers[i].Start(m_oStart);
	return true;
}

bool oCTaskScheduler::Initialize(oCThreadStart const& record)
{
	return Initialize(record, GetDefaultWorkersCount());
}

bool oCTaskScheduler::Initialize()
{
	return Initialize(oCThreadStart("oThread", 65536, oThreadPriority::Normal, false, true));
}

oCTaskScheduler::oSLoopTiming* oCTaskScheduler::_LoopTiming(oITaskSet const& set, bool claim)
{
	// Keyed by the set's class and the bit length of its size; one slot per
	// key hash, taken over by the key that comes (the figures are advice).
	unsigned long long const type = reinterpret_cast<uintptr_t>(&typeid(set));
	unsigned long long const key = (type * 0x9E3779B97F4A7C15ull) ^ static_cast<unsigned long long>(std::bit_width(set.m_uSetSize));
	oSLoopTiming& timing = m_aLoopTimings[(key >> 40) % c_uLoopTimings];
	if (timing.m_uKey.load(std::memory_order_relaxed) == key)
		return &timing;
	if (!claim)
		return nullptr;
	timing.m_uKey.store(key, std::memory_order_relaxed);
	timing.m_oParallel.Take(0.f);
	timing.m_oAlone.Take(0.f);
	timing.m_uRuns.store(0, std::memory_order_relaxed);
	timing.m_uLastTrial.store(0, std::memory_order_relaxed);
	timing.m_uTrialGap.store(c_uTrialGapMin, std::memory_order_relaxed);
	timing.m_uTrialStep.store(0, std::memory_order_relaxed);
	timing.m_fTrialBest.store(0.f, std::memory_order_relaxed);
	timing.m_bPreferAlone.store(false, std::memory_order_relaxed);
	return &timing;
}

void oCTaskScheduler::_Choose(oITaskSet& set)
{
	set.m_bRunAlone = false;
	set.m_bTrial = false;
	set.m_bTrialEnd = false;
	set.m_bTimed = true;
	oSLoopTiming& timing = *_LoopTiming(set, true);
	unsigned int const run = timing.m_uRuns.fetch_add(1, std::memory_order_relaxed);
	float const parallel = timing.m_oParallel.m_fFigure.load(std::memory_order_relaxed);
	float const alone = timing.m_oAlone.m_fFigure.load(std::memory_order_relaxed);
	float const items = static_cast<float>(set.m_uSetSize);
	// Long sets (and sets whose ranges wait for each other) stay parallel.
	if (parallel <= 0.f || parallel * items > static_cast<float>(c_iAloneMaxNanoseconds) ||
		alone * items > 2.f * static_cast<float>(c_iAloneMaxNanoseconds))
		return;
	if (alone <= 0.f)
	{
		set.m_bRunAlone = true; // the first try alone
		return;
	}
	bool const aloneIsFaster = alone <= parallel;
	// A choice turned by the figures themselves, not by a try, is no
	// confirmed one: the other way is tried again soon.
	if (timing.m_bPreferAlone.load(std::memory_order_relaxed) != aloneIsFaster)
	{
		timing.m_bPreferAlone.store(aloneIsFaster, std::memory_order_relaxed);
		timing.m_uTrialGap.store(c_uTrialGapMin, std::memory_order_relaxed);
		timing.m_uLastTrial.store(run, std::memory_order_relaxed);
		timing.m_uTrialStep.store(0, std::memory_order_relaxed); // a try begun is dropped
	}
	// Now and then sets run the other way, so that both figures follow the
	// machine's load; a try in parallel wakes sleepers, so tries grow rarer
	// while they confirm the choice.
	if (run - timing.m_uLastTrial.load(std::memory_order_relaxed) >= timing.m_uTrialGap.load(std::memory_order_relaxed))
	{
		unsigned int const step = timing.m_uTrialStep.fetch_add(1, std::memory_order_relaxed);
		if (step == 0)
			timing.m_fTrialBest.store(0.f, std::memory_order_relaxed);
		// A try in parallel begins with a set that wakes the sleepers, which
		// a run of parallel sets keeps awake; it is not timed.
		unsigned int const first = aloneIsFaster ? 1u : 0u;
		if (step < first)
		{
			set.m_bTimed = false;
			return;
		}
		set.m_bTrial = true;
		set.m_bRunAlone = !aloneIsFaster;
		if (step + 1 >= first + c_uTrialSets)
		{
			set.m_bTrialEnd = true;
			timing.m_uTrialStep.store(0, std::memory_order_relaxed);
			timing.m_uLastTrial.store(run, std::memory_order_relaxed);
		}
		return;
	}
	set.m_bRunAlone = aloneIsFaster;
	// Left alone, a set reads no clock but once in c_uAloneTimedEvery: the
	// figure still sees a set grown long within that many sets.
	set.m_bTimed = !aloneIsFaster || run % c_uAloneTimedEvery == 0;
}

void oCTaskScheduler::_RecordLoopTime(oITaskSet const& set, long long nanoseconds)
{
	oSLoopTiming* const timing = _LoopTiming(set, false);
	if (!timing || nanoseconds < 0)
		return;
	float const perItem = static_cast<float>(nanoseconds) / static_cast<float>(set.m_uSetSize);
	oSLoopWay& way = set.m_bRunAlone ? timing->m_oAlone : timing->m_oParallel;
	if (!set.m_bTrial)
	{
		way.Add(perItem, !set.m_bRunAlone);
		return;
	}
	// A try's fastest set stands for its way: the figure from before is
	// stale, and a slower set of the try was held up, not slow.
	float const best = timing->m_fTrialBest.load(std::memory_order_relaxed);
	float const tried = best > 0.f && best < perItem ? best : perItem;
	timing->m_fTrialBest.store(tried, std::memory_order_relaxed);
	if (!set.m_bTrialEnd)
		return;
	timing->m_fTrialBest.store(0.f, std::memory_order_relaxed);
	way.Take(tried);
	// A try that confirms the choice puts the next one twice as far; one
	// that overturns it brings the tries back to the closest.
	float const parallel = timing->m_oParallel.m_fFigure.load(std::memory_order_relaxed);
	float const alone = timing->m_oAlone.m_fFigure.load(std::memory_order_relaxed);
	bool const confirmed = set.m_bRunAlone ? parallel < alone : alone <= parallel;
	unsigned int const gap = timing->m_uTrialGap.load(std::memory_order_relaxed);
	timing->m_uTrialGap.store(!confirmed ? c_uTrialGapMin : gap < c_uTrialGapMax ? 2 * gap
																				 : c_uTrialGapMax,
		std::memory_order_relaxed);
}

void oCTaskScheduler::AddTaskSetToPipe(oITaskSet& set)
{
	oASSERT(set.IsFinished()); // a set still in flight would have its count overwritten
	unsigned int const size = set.m_uSetSize;
	if (size == 0)
	{
		oAtomic::Store(set.m_uPending, 0u);
		return;
	}
	unsigned int const length = GetRangeLength(size, m_uWorkersCount);
	unsigned int const count = size / length + (size % length != 0 ? 1u : 0u);
	set.m_bRunAlone = false;
	set.m_bTrial = false;
	set.m_bTrialEnd = false;
	set.m_bTimed = false;
	if (m_uWorkersCount != 0 && count > 1)
		_Choose(set);
	set.m_iQueuedAt = set.m_bTimed ? oTaskNow() : 0;
	oAtomic::Store(set.m_uPending, count);
	m_oMutex.Lock();
	oSRecord* record = m_pSpareRecords;
	if (record)
		m_pSpareRecords = record->m_pNextSpare;
	else if (!(record = oNew<oSRecord>()))
	{
		// No memory for a record: the adding thread runs the set itself.
		m_oMutex.Unlock();
		for (unsigned int start = 0;; start += length)
		{
			unsigned int const end = size - start > length ? start + length : size;
			set.ExecuteRange(oCTaskSetPartition{start, end}, 0);
			oAtomic::Decrement(set.m_uPending);
			if (end == size)
				return;
		}
	}
	// The fields change only after the generation did (when the record left
	// the pipe): a claimer that reads a new field with acquire sees the new
	// generation too and fails its exchange.
	record->m_pSet.store(&set, std::memory_order_release);
	record->m_uSize.store(size, std::memory_order_release);
	record->m_uLength.store(length, std::memory_order_release);
	record->m_bAlone.store(set.m_bRunAlone, std::memory_order_release);
	unsigned long long const generation = record->m_uState.load(std::memory_order_relaxed) & ~c_uTaskUnclaimedMask;
	record->m_uState.store(generation | count, std::memory_order_release);
	m_aPipe.AddCopy(record);
	m_pTop.store(record);
	m_oMutex.Unlock();
	// A worker that is awake takes the first range and wakes the next helper
	// if more remain; only when none is awake does the adder post, once.
	if (m_uWorkersCount != 0 && !set.m_bRunAlone)
		_WakeSleepers(1);
}

bool oCTaskScheduler::_HasWork() const
{
	// Only workers ask: a set left to its waiter is no work of theirs.
	oSRecord const* const record = m_pTop.load();
	return record && oTaskUnclaimed(record->m_uState.load()) != 0 && !record->m_bAlone.load(std::memory_order_acquire);
}

void oCTaskScheduler::_WakeSleepers(unsigned int wanted)
{
	if (wanted == 0 || m_uPolling.load() != 0)
		return; // an awake worker will take the next range
	if (m_uEngaged.load() >= m_uEngagedMax.load())
		return; // every place is taken: its holders take the next range when done
	unsigned int sleeping = m_uSleeping.load();
	while (sleeping != 0)
	{
		// Counted out here, so that a sleeper that changes its mind knows a
		// post is on its way.
		if (m_uSleeping.compare_exchange_weak(sleeping, sleeping - 1))
		{
			m_oSemaphore.Release(1);
			return;
		}
	}
}

void oCTaskScheduler::_PopExhausted()
{
	oCMutexLock lock(m_oMutex);
	while (!m_aPipe.IsEmpty() && oTaskUnclaimed(m_aPipe.GetLast()->m_uState.load()) == 0)
	{
		oSRecord* const record = m_aPipe.GetLast();
		// Keeps the block: sets are queued every frame.
		m_aPipe.Truncate(m_aPipe.GetLength() - 1);
		record->m_uState.fetch_add(c_uTaskGenerationOne, std::memory_order_relaxed);
		record->m_pNextSpare = m_pSpareRecords;
		m_pSpareRecords = record;
	}
	m_pTop.store(m_aPipe.IsEmpty() ? nullptr : m_aPipe.GetLast());
}

bool oCTaskScheduler::_Claim(oSClaim& claim, bool worker)
{
	for (;;)
	{
		oSRecord* const record = m_pTop.load(std::memory_order_acquire);
		if (!record)
			return false;
		unsigned long long state = record->m_uState.load(std::memory_order_acquire);
		unsigned int const unclaimed = oTaskUnclaimed(state);
		if (unclaimed == 0)
		{
			_PopExhausted(); // its last claimer is about to; make sure
			continue;
		}
		// Read before the exchange below checks that the generation they
		// belong to is still the record's.
		oITaskSet* const set = record->m_pSet.load(std::memory_order_acquire);
		unsigned int const size = record->m_uSize.load(std::memory_order_acquire);
		unsigned int const length = record->m_uLength.load(std::memory_order_acquire);
		bool const alone = record->m_bAlone.load(std::memory_order_acquire);
		if (worker && alone)
			return false;
		// A set left to the waiters goes whole to the first: one exchange,
		// not one per range.
		unsigned int const count = alone ? unclaimed : 1u;
		if (!record->m_uState.compare_exchange_weak(state, state - count, std::memory_order_acq_rel, std::memory_order_relaxed))
			continue;
		claim = {set, size, length, unclaimed - count, count}; // the last ranges
		if (claim.m_uLow == 0)
			_PopExhausted();
		else if (worker)
			_WakeSleepers(claim.m_uLow);
		return true;
	}
}

bool oCTaskScheduler::_ExecuteAvailableTask(unsigned int threadIndex)
{
	oSClaim claim;
	if (!_Claim(claim, threadIndex != 0))
		return false;
	oITaskSet* const set = claim.m_pSet;
	// The last range first.
	for (unsigned int index = claim.m_uLow + claim.m_uCount; index-- > claim.m_uLow;)
	{
		unsigned int const start = index * claim.m_uLength;
		unsigned int const end = claim.m_uSize - start > claim.m_uLength ? start + claim.m_uLength : claim.m_uSize;
		set->ExecuteRange(oCTaskSetPartition{start, end}, threadIndex);
	}
	// Counted off at once, and the last access to the set: its waiter may
	// now destroy it.
	unsigned int const left = oAtomic::Add(set->m_uPending, 0u - claim.m_uCount);
	oASSERT(left <= ~0u - claim.m_uCount); // more sub-ranges finished than were queued
	return true;
}

bool oCTaskScheduler::_Engage()
{
	unsigned int engaged = m_uEngaged.load();
	while (engaged < m_uEngagedMax.load())
		if (m_uEngaged.compare_exchange_weak(engaged, engaged + 1))
			return true;
	return false;
}

void oCTaskScheduler::_WorkerLoop(oCTaskSchedulerThread& worker)
{
	unsigned int const index = worker.m_uThreadIndex;
	bool engaged = false;
	while (!worker.IsStopRequired())
	{
		// Only so many workers take ranges at once; one without a place
		// sleeps. It needs no last look for work: each holder of a place
		// looks once more after it gave the place up.
		if (!engaged && !(engaged = _Engage()))
		{
			m_uSleeping.fetch_add(1);
			m_oSemaphore.Acquire();
			continue;
		}
		if (_ExecuteAvailableTask(index))
			continue;

		// Idle: poll a while, yielding now and then so that a thread sharing
		// this processor gets on, then sleep.
		m_uPolling.fetch_add(1);
		bool found = false;
		auto const deadline = std::chrono::steady_clock::now() + c_oTaskWorkerPoll;
		for (unsigned int spin = 1; !worker.IsStopRequired(); ++spin)
		{
			if ((found = _HasWork()))
				break;
			// A set left to its waiter says that helpers do not pay here
			// now: sleep rather than take the waiter's processor.
			oSRecord const* const top = m_pTop.load();
			if (top && top->m_bAlone.load(std::memory_order_acquire) && oTaskUnclaimed(top->m_uState.load()) != 0)
				break;
			if (spin % 64 != 0)
				oTaskPause();
			else if (std::chrono::steady_clock::now() < deadline)
				oThread::LocalYield();
			else
				break;
		}
		m_uPolling.fetch_sub(1);
		if (found || worker.IsStopRequired())
			continue;

		// The place is given up before the last look below, so that an add
		// that saw every place taken is seen by that look.
		m_uEngaged.fetch_sub(1);
		engaged = false;
		// Counted as a sleeper before the last look: an add that comes after
		// it sees the count and posts; one that came before is seen here.
		m_uSleeping.fetch_add(1);
		if (_HasWork())
		{
			unsigned int sleeping = m_uSleeping.load();
			bool counted = false;
			while (sleeping != 0 && !(counted = m_uSleeping.compare_exchange_weak(sleeping, sleeping - 1)))
			{
			}
			if (counted)
				continue;
			// A waker took this sleeper's count: its post is on the way.
		}
		m_oSemaphore.Acquire();
	}
}

void oCTaskScheduler::WaitforTaskSet(oITaskSet const& set)
{
	// Spin and help rather than sleep: a frame's sets are short. After a
	// while without anything to take, yield so that a worker sharing this
	// core can finish its range.
	unsigned int idleSpins = 0;
	// Timed only when the wait sees the set's end: a set done before it
	// came has no end time.
	bool const timed = set.m_bTimed && set.GetPending() != 0;
	while (set.GetPending() != 0)
	{
		if (_ExecuteAvailableTask(0))
			idleSpins = 0;
		else if (++idleSpins < 64)
			oTaskPause();
		else
			oThread::LocalYield();
	}
	if (timed)
		_RecordLoopTime(set, oTaskNow() - set.m_iQueuedAt);
}

void oCTaskScheduler::WaitforAllAndTerminate()
{
	if (m_uWorkersCount == 0)
		return;
	for (unsigned int i = 0; i < m_uWorkersCount; ++i)
		if (m_aWorkers[i].IsStarted())
			m_aWorkers[i].RequireStop();
	m_oSemaphore.Release(10 * m_uWorkersCount);
	for (unsigned int i = 0; i < m_uWorkersCount; ++i)
		if (m_aWorkers[i].IsStarted())
			m_aWorkers[i].Join();
	m_aWorkers.Clear();
	m_uWorkersCount = 0;
	// Ranges nobody took still owe their sets a finish; run them here. Then
	// drop the spare wake-ups so a later start begins with no sleeper owed.
	while (_ExecuteAvailableTask(0))
	{
	}
	while (m_oSemaphore.TryAcquire(0))
	{
	}
	m_uSleeping.store(0);
	m_uPolling.store(0);
	m_uEngaged.store(0);
	m_uEngagedMax.store(0);
	_FreeRecords();
}

void oCTaskScheduler::_FreeRecords()
{
	// Only when no worker runs: a worker may hold a record it read before.
	oCMutexLock lock(m_oMutex);
	while (oSRecord* const record = m_pSpareRecords)
	{
		m_pSpareRecords = record->m_pNextSpare;
		oDelete(record);
	}
}

void oTaskScheduler::StartDefaultSchedulers()
{
	g_oMainTaskScheduler.Initialize(oCThreadStart("oMainTaskScheduler", 65536, oThreadPriority::High, false, true));
	g_oLongTermTaskScheduler.Initialize(oCThreadStart("oLongTermTaskScheduler", 65536, oThreadPriority::Low, false, true));
}

void oTaskScheduler::StopDefaultSchedulers()
{
	g_oLongTermTaskScheduler.WaitforAllAndTerminate();
	g_oMainTaskScheduler.WaitforAllAndTerminate();
}

static void oTaskScheduler_Hook(bool start)
{
	if (start)
		oTaskScheduler::StartDefaultSchedulers();
	else
		oTaskScheduler::StopDefaultSchedulers();
}

static oCGlobalFunction s_oTaskSchedulerHook(&oTaskScheduler_Hook, oStartup::c_uServices, "oTaskScheduler");
