/*
 * Wraps POSIX mutexes and semaphores, and builds a broadcast event from a condition variable and a
 * generation counter. Mutex and semaphore carry a flag that makes Initialize and Terminate
 * harmless to repeat and lets the destructor release only what was created. Timed waits turn a
 * relative time in microseconds into one absolute monotonic deadline.
 */
#include "Kernel/Runtime/oMutex.h"

#include <errno.h>
#include <time.h>

oCMutex::oCMutex(bool recursive, char const* name) : m_bInitialized(false)
{
	Initialize(recursive, name);
}

oCMutex::oCMutex(_oCNoInitArg&) : m_bInitialized(false) {}

oCMutex::~oCMutex()
{
	if (m_bInitialized)
		Terminate();
}

void oCMutex::Initialize(bool recursive, char const*)
{
	if (m_bInitialized)
		return;
	pthread_mutexattr_init(&m_attr);
	// Only a recursive mutex may be locked again by the thread that holds it; for the default type
	// POSIX leaves that undefined.
	pthread_mutexattr_settype(&m_attr, recursive ? PTHREAD_MUTEX_RECURSIVE : PTHREAD_MUTEX_DEFAULT);
	pthread_mutex_init(&m_mutex, &m_attr);
	m_bInitialized = true;
}

void oCMutex::Terminate()
{
	if (!m_bInitialized)
		return;
	pthread_mutex_destroy(&m_mutex);
	pthread_mutexattr_destroy(&m_attr);
	m_bInitialized = false;
}

// Needs an initialised mutex; the flag is not checked here, nor in Unlock and TryLock.
void oCMutex::Lock()
{
	pthread_mutex_lock(&m_mutex);
}

void oCMutex::Unlock()
{
	pthread_mutex_unlock(&m_mutex);
}

bool oCMutex::TryLock()
{
	return pthread_mutex_trylock(&m_mutex) == 0;
}

bool oCMutex::TimedLock(long long)
{
	return false;
}

// Absolute CLOCK_MONOTONIC deadline 'microseconds' from now: the timed waits
// take a deadline, and a monotonic one is immune to wall-clock changes.
static timespec oRuntime_DeadlineFromNow(long long microseconds)
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	long long const maxSeconds = 0x7FFFFFFFLL * 1000; // far enough to mean "never"
	long long seconds = microseconds / 1000000;
	if (seconds > maxSeconds)
		seconds = maxSeconds;
	// The sum can pass one second, so the excess is carried below. For 2500000 microseconds at
	// tv_nsec 700000000 it is 1200000000, giving 2 + 1 seconds and 200000000 nanoseconds.
	long long nanoseconds = (microseconds % 1000000) * 1000 + now.tv_nsec;
	timespec deadline;
	deadline.tv_sec = now.tv_sec + static_cast<time_t>(seconds + nanoseconds / 1000000000);
	deadline.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
	return deadline;
}

oCSemaphore::oCSemaphore() : m_bCreated(false)
{
	Initialize(0);
}

oCSemaphore::oCSemaphore(_oCNoInitArg&) : m_bCreated(false) {}

oCSemaphore::oCSemaphore(unsigned int count) : m_bCreated(false)
{
	Initialize(count);
}

oCSemaphore::~oCSemaphore()
{
	if (m_bCreated)
		Terminate();
}

void oCSemaphore::Initialize(unsigned int count)
{
	if (m_bCreated)
		return;
	sem_init(&m_sem, 0, count);
	m_bCreated = true;
}

void oCSemaphore::Terminate()
{
	if (!m_bCreated)
		return;
	sem_destroy(&m_sem);
	m_bCreated = false;
}

void oCSemaphore::Acquire()
{
	// A signal handler can interrupt the wait without a count being taken, so EINTR means try
	// again.
	while (sem_wait(&m_sem) != 0 && errno == EINTR)
	{
	}
}

bool oCSemaphore::TryAcquire(unsigned int timeout)
{
	if (timeout == 0)
	{
		int result;
		while ((result = sem_trywait(&m_sem)) != 0 && errno == EINTR)
		{
		}
		return result == 0;
	}
	timespec const deadline = oRuntime_DeadlineFromNow(timeout);
	int result;
	// The deadline is absolute, so retries after an interruption do not lengthen the total wait.
	while ((result = sem_clockwait(&m_sem, CLOCK_MONOTONIC, &deadline)) != 0 && errno == EINTR)
	{
	}
	return result == 0;
}

void oCSemaphore::Release(unsigned int n)
{
	for (unsigned int i = 0; i < n; ++i)
		sem_post(&m_sem);
}

oCEvent::oCEvent() : m_cond(PTHREAD_COND_INITIALIZER), m_mutex(PTHREAD_MUTEX_INITIALIZER), m_uGeneration(0) {}

oCEvent::~oCEvent()
{
	pthread_cond_destroy(&m_cond);
	pthread_mutex_destroy(&m_mutex);
}

void oCEvent::Signal()
{
	pthread_mutex_lock(&m_mutex);
	// Changed under the mutex, so a waiter cannot miss it between its check and its sleep.
	++m_uGeneration;
	pthread_cond_broadcast(&m_cond);
	pthread_mutex_unlock(&m_mutex);
}

bool oCEvent::Wait(long long time)
{
	pthread_mutex_lock(&m_mutex);
	// Only a Signal after this point ends the wait; earlier ones are already part of the number.
	unsigned long long const generation = m_uGeneration;
	bool signalled = true;
	if (time == c_iInfinite)
	{
		while (m_uGeneration == generation)
			pthread_cond_wait(&m_cond, &m_mutex);
	}
	else
	{
		timespec const deadline = oRuntime_DeadlineFromNow(time < 0 ? 0 : time);
		while (m_uGeneration == generation)
		{
			if (pthread_cond_clockwait(&m_cond, &m_mutex, CLOCK_MONOTONIC, &deadline) == ETIMEDOUT)
			{
				// A signal may arrive just as the time runs out, before the mutex is retaken; it
				// still counts as signalled.
				signalled = m_uGeneration != generation;
				break;
			}
		}
	}
	pthread_mutex_unlock(&m_mutex);
	return signalled;
}
