#include "Threading/oTaskScheduler.h"

#include "Kernel/oAlloc.h"
#include "Kernel/oAssert.h"
#include "Kernel/oGlobalFunction.h"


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

void oCTaskSchedulerThread::Run()
{
	while (!IsStopRequired())
	{
		m_pScheduler->m_oSemaphore.Acquire();
		if (IsStopRequired())
			break;
		m_pScheduler->_ExecuteAvailableTask(m_uThreadIndex);
	}
}

oCTaskScheduler::oCTaskScheduler() : m_uWorkersCount(0), m_oStart(), m_oSemaphore(), m_oMutex(false) {}

oCTaskScheduler::~oCTaskScheduler()
{
	WaitforAllAndTerminate();
}

unsigned int oCTaskScheduler::GetDefaultWorkersCount(unsigned int hardwareThreads)
{
	return hardwareThreads < 3 ? 1u : hardwareThreads - 1;
}

unsigned int oCTaskScheduler::GetDefaultWorkersCount()
{
	return GetDefaultWorkersCount(oThread::GetHardwareThreadsCount());
}

unsigned int oCTaskScheduler::GetRangeLength(unsigned int setSize, unsigned int workerCount)
{
	// Cut finer than one range per thread so that uneven items even out;
	// with no worker the waiting thread takes everything in one range.
	unsigned int const divisor = workerCount <= 1 ? 1u : workerCount * workerCount - 1;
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
	unsigned int queued = 0;
	m_oMutex.Lock();
	for (unsigned int start = 0; start < size; start += length)
	{
		_oCSubTaskSet* subTask = oNew<_oCSubTaskSet>();
		subTask->m_pTaskSet = &set;
		subTask->m_uStart = start;
		subTask->m_uEnd = size - start > length ? start + length : size;
		m_aPipe.AddCopy(subTask);
		++queued;
		if (size - start <= length)
			break; // start + length would wrap for sets near 2^32 items
	}
	oAtomic::Store(set.m_uPending, queued);
	m_oMutex.Unlock();
	m_oSemaphore.Release(queued);
}

bool oCTaskScheduler::_ExecuteAvailableTask(unsigned int threadIndex)
{
	m_oMutex.Lock();
	if (m_aPipe.IsEmpty())
	{
		m_oMutex.Unlock();
		return false;
	}
	_oCSubTaskSet* const subTask = m_aPipe.GetLast();
	m_aPipe.RemoveLast();
	m_oMutex.Unlock();

	oITaskSet* const set = subTask->m_pTaskSet;
	set->ExecuteRange(oCTaskSetPartition{subTask->m_uStart, subTask->m_uEnd}, threadIndex);
	oDelete(subTask);
	// The last access to the set: its waiter may now destroy it.
	unsigned int const left = oAtomic::Decrement(set->m_uPending);
	oASSERT(left != ~0u); // more sub-ranges finished than were queued
	return true;
}

void oCTaskScheduler::WaitforTaskSet(oITaskSet const& set)
{
	// Spin and help rather than sleep: a frame's sets are short. After a
	// while without anything to take, yield so that a worker sharing this
	// core can finish its range.
	unsigned int idleSpins = 0;
	while (set.GetPending() != 0)
	{
		if (m_oSemaphore.TryAcquire(0))
		{
			_ExecuteAvailableTask(0);
			idleSpins = 0;
		}
		else if (++idleSpins < 64)
		{
#if defined(__x86_64__) || defined(__i386__)
			__builtin_ia32_pause();
#endif
		}
		else
		{
			oThread::LocalYield();
		}
	}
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
	// drop the spare wake-ups so a later start begins with a count that
	// matches the pipe.
	while (_ExecuteAvailableTask(0))
	{
	}
	while (m_oSemaphore.TryAcquire(0))
	{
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

static oCGlobalFunction s_oTaskSchedulerHook(&oTaskScheduler_Hook, 3000, "oTaskScheduler");
