#pragma once
// Mutex, counting semaphore and condition event over POSIX.

#include <pthread.h>
#include <semaphore.h>

// Tag for the constructors that leave a synchronisation object uninitialised
// (the owner calls Initialize later).
#ifndef oNOINITARG_DEFINED
#define oNOINITARG_DEFINED
struct _oCNoInitArg
{
};
#endif

class oCMutex
{
public:
	explicit oCMutex(bool recursive = false, char const* name = nullptr);
	explicit oCMutex(_oCNoInitArg&);
	~oCMutex();
	oCMutex(oCMutex const&) = delete;
	oCMutex& operator=(oCMutex const&) = delete;

	void Initialize(bool recursive, char const* name = nullptr);
	void Terminate();
	bool IsInitialized() const { return m_bInitialized; }

	void Lock();
	void Unlock();
	bool TryLock();                         // true when acquired without waiting
	bool TimedLock(long long microseconds); // not supported: false, nothing locked

private:
	pthread_mutex_t m_mutex;
	pthread_mutexattr_t m_attr;
	bool m_bInitialized;
};

// Holds a mutex for the lifetime of a scope.
class oCMutexLock
{
public:
	explicit oCMutexLock(oCMutex& mutex) : m_rMutex(mutex) { m_rMutex.Lock(); }
	~oCMutexLock() { m_rMutex.Unlock(); }
	oCMutexLock(oCMutexLock const&) = delete;
	oCMutexLock& operator=(oCMutexLock const&) = delete;

private:
	oCMutex& m_rMutex;
};

class oCSemaphore
{
public:
	oCSemaphore(); // count 0
	explicit oCSemaphore(_oCNoInitArg&);
	explicit oCSemaphore(unsigned int count);
	~oCSemaphore();
	oCSemaphore(oCSemaphore const&) = delete;
	oCSemaphore& operator=(oCSemaphore const&) = delete;

	void Initialize(unsigned int count = 0);
	void Terminate();
	bool IsCreated() const { return m_bCreated; }

	void Acquire(); // waits until the count is positive, then takes one
	// Takes one count, waiting at most timeout microseconds; 0 never waits.
	bool TryAcquire(unsigned int timeout);
	void Release(unsigned int n = 1);

private:
	sem_t m_sem;
	bool m_bCreated;
};

// Broadcast condition: Signal wakes every thread waiting at that moment; a
// signal with no waiter is lost.
class oCEvent
{
public:
	static constexpr long long c_iInfinite = 0x7FFFFFFFFFFFFFFFLL;

	oCEvent();
	~oCEvent();
	oCEvent(oCEvent const&) = delete;
	oCEvent& operator=(oCEvent const&) = delete;

	void Initialize() {}
	void Terminate() {}

	void Signal();
	// Waits for the next signal, at most time microseconds (c_iInfinite: no
	// limit). True when signalled, false when the time ran out.
	bool Wait(long long time = c_iInfinite);

private:
	pthread_cond_t m_cond;
	pthread_mutex_t m_mutex;
	unsigned long long m_uGeneration; // guards against spurious wake-ups
};
