#pragma once
// Job system: data-parallel task sets cut into sub-ranges on one shared pipe,
// executed by a scheduler's worker threads and by the thread that waits.
//
//     struct oCDoubleAll : oITaskSet
//     {
//         oCDoubleAll(float* values, unsigned int n) : oITaskSet(n), m_pValues(values) {}
//         void ExecuteRange(oCTaskSetPartition range, unsigned int) override
//         {
//             for (unsigned int i = range.m_uStart; i < range.m_uEnd; ++i) m_pValues[i] *= 2;
//         }
//         float* m_pValues;
//     };
//     oCDoubleAll set(values, n);
//     g_oMainTaskScheduler.AddTaskSetToPipe(set);
//     g_oMainTaskScheduler.WaitforTaskSet(set); // the caller helps meanwhile
//
// No priorities, no dependencies between sets. Thread index 0 is the waiting
// thread, 1 to the worker count the workers, so a set may keep per-thread
// scratch data without locks.
//
// A queued set is one record on the pipe, not one per range: threads claim
// its ranges, last first, with one compare-and-swap each (a set left to its
// waiter is claimed whole by the first waiting thread, which runs its ranges
// last first). Idle workers poll
// for a short while before they sleep, and an add wakes a sleeper only when
// no worker is awake to take the work; a worker that finds more ranges than
// takers wakes the next one, so the adding thread posts at most once. No
// more workers take ranges at once than GetEngagedMax (the processors the
// process may run on, less the adding thread's); the others sleep.
//
// A set too small to pay for its helpers is left to the thread that waits
// for it: the scheduler keeps, per set class and order of size, the time an
// item took from the add to the end of the wait, run in parallel and run
// by the waiter alone, and takes the faster. It tries the other way after 64
// sets, then twice as far apart each time the try confirms the choice (up to
// c_uTrialGapMax sets); a try that overturns it, or a choice that turns
// between tries, brings them back to every 64. A try runs c_uTrialSets sets
// the other way (in parallel, after one more that wakes the sleeping
// workers) and the fastest of them becomes that way's figure: one set whose
// thread lost its processor does not decide it. Between tries a figure
// follows the median of its last three sets, for the same reason.
// A set left alone reads the clock only once in c_uAloneTimedEvery sets and
// makes no system call. Only sets that took under c_iAloneMaxNanoseconds in
// parallel are ever left alone; the ranges, their order and the counts stay
// the same.

#include "Kernel/Runtime/oAtomic.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Runtime/oMutex.h"
#include "Kernel/Runtime/oThread.h"

#include <atomic>


struct oCTaskSetPartition
{
	unsigned int m_uStart;
	unsigned int m_uEnd; // exclusive
};

class oITaskSet
{
public:
	oITaskSet() : oITaskSet(1u) {}
	explicit oITaskSet(unsigned int size, unsigned int second = 1)
		: m_uSetSize(size), m_uSecond(second), m_uThird(1), m_uPending(0)
	{
	}
	virtual ~oITaskSet() {}

	virtual void ExecuteRange(oCTaskSetPartition range, unsigned int threadIndex) = 0;

	unsigned int GetSetSize() const { return m_uSetSize; }
	void SetSetSize(unsigned int size) { m_uSetSize = size; }
	unsigned int GetPending() const { return oAtomic::Load(m_uPending); }
	bool IsFinished() const { return GetPending() == 0; }

	unsigned int m_uSetSize;
	unsigned int m_uSecond;           // not read by the job system
	unsigned int m_uThird;            // not read by the job system
	unsigned int volatile m_uPending; // sub-ranges not yet finished (each claim's, once run)

private:
	friend class oCTaskScheduler;
	// Written when the set is queued, read by its waiter.
	long long m_iQueuedAt = 0; // steady-clock nanoseconds, when timed
	bool m_bRunAlone = false;  // left to the waiting thread, no worker woken
	bool m_bTrial = false;     // run the way the timings do not prefer
	bool m_bTrialEnd = false;  // the last set of its try
	bool m_bTimed = false;     // its wait records the time it took
};

// One queued sub-range.
struct _oCSubTaskSet
{
	oITaskSet* m_pTaskSet;
	unsigned int m_uStart;
	unsigned int m_uEnd;
};

// Takes the first min(n, end - start) items of a sub-range and advances its start.
oCTaskSetPartition SplitTask(_oCSubTaskSet& subTask, unsigned int n);

class oCTaskScheduler;

class oCTaskSchedulerThread : public oIThread
{
public:
	oCTaskSchedulerThread() : m_pScheduler(nullptr), m_uThreadIndex(0xFFFFFFFFu) {}
	void Run() override;

	oCTaskScheduler* m_pScheduler;
	unsigned int m_uThreadIndex;
};

class oCTaskScheduler
{
public:
	oCTaskScheduler();
	~oCTaskScheduler();
	oCTaskScheduler(oCTaskScheduler const&) = delete;
	oCTaskScheduler& operator=(oCTaskScheduler const&) = delete;

	// Starts workerCount workers with a copy of the record that runs the
	// per-thread hooks. False when the scheduler already runs.
	bool Initialize(oCThreadStart const& record, unsigned int workerCount);
	bool Initialize(oCThreadStart const& record);
	bool Initialize();

	// H - 1 workers for H hardware threads, but 1 below three. H is the
	// number of processors the process may run on (its affinity mask).
	static unsigned int GetDefaultWorkersCount();
	static unsigned int GetDefaultWorkersCount(unsigned int hardwareThreads);

	// How many workers take ranges at once: the processors of the affinity
	// mask less the adding thread's (at least one), at most the workers.
	// The other workers sleep, so that on two processors seven workers wake
	// as one would. The mask is read at Initialize and by RereadProcessors,
	// never per set.
	static unsigned int GetEngagedMax(unsigned int workerCount, unsigned int processors);
	unsigned int GetEngagedMax() const { return m_uEngagedMax.load(); }
	// Reads the calling thread's affinity mask again (after it changed);
	// returns the new figure.
	unsigned int RereadProcessors();

	// The sub-range length and count a set of setSize items is cut into with
	// workerCount workers: divisor W * W - 1, but 4 for one worker (it and
	// the waiter take two ranges each) and 1 without workers.
	static unsigned int GetRangeLength(unsigned int setSize, unsigned int workerCount);
	static unsigned int GetRangesCount(unsigned int setSize, unsigned int workerCount);

	// Cuts the set into sub-ranges, queues them and wakes the workers. The set
	// must stay alive until it has been waited for. With no worker the ranges
	// run on the thread that waits.
	void AddTaskSetToPipe(oITaskSet& set);
	// Returns when every range of the set is done; meanwhile the caller
	// executes queued ranges itself (thread index 0), of any set.
	void WaitforTaskSet(oITaskSet const& set);
	// Stops and joins every worker; the scheduler is empty afterwards.
	void WaitforAllAndTerminate();

	// Executes one queued range; false when the pipe was empty.
	bool _ExecuteAvailableTask(unsigned int threadIndex);

	unsigned int GetWorkersCount() const { return m_uWorkersCount; }
	bool IsRunning() const { return m_uWorkersCount != 0; }
	oCThreadStart const& GetStartRecord() const { return m_oStart; }

	// What the sets of one class took one way, in nanoseconds per item: the
	// figure moves an eighth of the way to the median of the last three
	// samples, so that one set whose thread lost its processor moves it not
	// at all. A median over four times the figure counts as four times when
	// bounded (parallel runs); unbounded (the waiter alone), a sample that
	// far is taken whole, which sends a set grown long back to the workers.
	struct oSLoopWay
	{
		std::atomic<float> m_fFigure{0.f}; // 0 unknown
		std::atomic<float> m_fLast{0.f};   // the last two samples
		std::atomic<float> m_fBefore{0.f};
		void Take(float figure); // the figure as it stands, history and all
		void Add(float sample, bool bounded);
	};

private:
	friend class oCTaskSchedulerThread;
	struct oSRecord; // one queued set: its ranges not yet claimed
	// Ranges [m_uLow, m_uLow + m_uCount) of a set, claimed by one thread.
	struct oSClaim
	{
		oITaskSet* m_pSet;
		unsigned int m_uSize;
		unsigned int m_uLength;
		unsigned int m_uLow;
		unsigned int m_uCount;
	};

	static constexpr unsigned int c_uLoopTimings = 32;
	static constexpr long long c_iAloneMaxNanoseconds = 100000;
	static constexpr unsigned int c_uTrialGapMin = 64;
	static constexpr unsigned int c_uTrialGapMax = 2048;
	static constexpr unsigned int c_uAloneTimedEvery = 16;
	static constexpr unsigned int c_uTrialSets = 2;
	// The per-class timings behind leaving a set to its waiter.
	struct oSLoopTiming
	{
		std::atomic<unsigned long long> m_uKey{0};
		oSLoopWay m_oParallel;
		oSLoopWay m_oAlone;
		std::atomic<unsigned int> m_uRuns{0};
		std::atomic<unsigned int> m_uLastTrial{0}; // the run of the last try
		std::atomic<unsigned int> m_uTrialGap{c_uTrialGapMin};
		std::atomic<unsigned int> m_uTrialStep{0}; // sets of the running try so far
		std::atomic<float> m_fTrialBest{0.f};      // its fastest set yet, 0 none
		std::atomic<bool> m_bPreferAlone{false};   // the way the last choice took
	};
	// The set's slot; claim takes it over for the set's key, else null when
	// another key holds it.
	oSLoopTiming* _LoopTiming(oITaskSet const& set, bool claim);
	// Sets the set's way (alone or not), whether it is a try and whether
	// its wait times it.
	void _Choose(oITaskSet& set);
	void _RecordLoopTime(oITaskSet const& set, long long nanoseconds);

	bool _Engage(); // takes a place among the workers that take ranges
	bool _Claim(oSClaim& claim, bool worker);
	void _PopExhausted();
	bool _HasWork() const;
	void _WakeSleepers(unsigned int wanted);
	void _WorkerLoop(oCTaskSchedulerThread& worker);
	void _FreeRecords();

	// Sized once before any worker starts and never grown: running workers
	// must not move.
	oCTVector<oCTaskSchedulerThread> m_aWorkers;
	unsigned int m_uWorkersCount;
	oCThreadStart m_oStart;                // workers read it for their whole life
	oCSemaphore m_oSemaphore;              // sleeping workers wait on it
	oCMutex m_oMutex;                      // guards the pipe and the spare records
	oCTVector<oSRecord*> m_aPipe;          // a stack: the last queued set runs first
	oSRecord* m_pSpareRecords;             // records are reused, never freed while running
	std::atomic<oSRecord*> m_pTop;         // the pipe's last record, read without the lock
	std::atomic<unsigned int> m_uSleeping; // workers asleep or about to be, not yet woken
	std::atomic<unsigned int> m_uPolling;  // idle workers awake and looking for work
	std::atomic<unsigned int> m_uEngaged;  // workers holding a place: running ranges or polling
	std::atomic<unsigned int> m_uEngagedMax;
	oSLoopTiming m_aLoopTimings[c_uLoopTimings];
};

// Parallel work inside a frame, and background work such as rebuilds. Both
// start at kernel start-up (hook priority 3000) and stop at termination.
extern oCTaskScheduler g_oMainTaskScheduler;
extern oCTaskScheduler g_oLongTermTaskScheduler;

namespace oTaskScheduler
{
	// What the priority-3000 hook does, also usable by tools and tests.
	void StartDefaultSchedulers();
	void StopDefaultSchedulers();
}
