#pragma once
// Engine threads: start records, the POSIX thread wrapper and thread objects.
// Game logic, rendering and OpenGL stay on the main thread; worker threads
// exist only inside the job system.

#include "Kernel/Strings/oStr.h"

#include <pthread.h>

struct oThreadPriority
{
	enum EType : int
	{
		Lowest = 0,
		Low = 2,
		Normal = 3,
		High = 5,
	};
};

typedef pthread_t oTThreadHandle;

class oCThreadStart
{
public:
	oCThreadStart(oCTStr<char> const& name = oCTStr<char>("oThread"), unsigned long stackSize = 65536,
		oThreadPriority::EType priority = oThreadPriority::Normal, bool secondFlag = false, bool joinable = true);

	// Runs the per-thread hooks around the entry function when asked to.
	void Run() const;

	oCTStr<char> m_sName; // a view: the text must outlive the record
	unsigned long long m_uStackSize;
	oThreadPriority::EType m_ePriority;
	bool m_bSecondFlag; // kept for other platforms
	bool m_bJoinable;
	bool m_bCallThreadHooks;
	void (*m_pEntry)(void*);
	void* m_pUserData;
};

namespace oThread
{
	unsigned long GetLocalId();
	oTThreadHandle GetLocalHandle();

	// Stores entry and user data in the record (which must stay alive and
	// unchanged for the whole life of the thread) and starts the thread.
	// The stack is never smaller than 8192 bytes. Returns a null handle on
	// failure.
	oTThreadHandle Start(oCThreadStart& record, void (*entry)(void*), void* userData, unsigned long* id);
	void Join(oTThreadHandle handle);
	void JoinMultiple(oTThreadHandle const* handles, unsigned int count);

	void LocalSleep(long long microseconds);
	void LocalYield();
	[[noreturn]] void LocalExit();

	// No effect on this platform.
	void SetAffinity(oTThreadHandle handle, unsigned long long mask);
	void SetName(oTThreadHandle handle, char const* name);
	void LocalSetName(char const* name);

	void SetMainId(unsigned long id);
	unsigned long GetMainId();
	bool IsMain();

	unsigned int GetHardwareThreadsCount();
	// The processors the calling thread may run on (its affinity mask, which
	// a process started under taskset or a container quota narrows); the
	// hardware count when the mask cannot be read.
	unsigned int GetAvailableThreadsCount();

	// Stack size a thread started with this record asked for (for checks).
	unsigned long long GetEffectiveStackSize(oCThreadStart const& record);
}

class oIThread
{
public:
	oIThread();
	virtual ~oIThread();
	oIThread(oIThread const&) = delete;
	oIThread& operator=(oIThread const&) = delete;

	virtual void Run() = 0;

	// Copies the record into this object's own and starts the thread on Run().
	oTThreadHandle Start(oCThreadStart const& record);
	bool IsStarted() const { return m_bHasHandle; }
	void RequireStop();
	bool IsStopRequired() const;
	// Waits for the end of a joinable thread, then clears id and handle.
	void Join();
	bool TryJoin() { return false; } // not supported on this platform
	bool IsLocal() const;
	unsigned long GetId() const { return m_uId; }
	oTThreadHandle GetHandle() const { return m_hHandle; }
	oCThreadStart const& GetStartRecord() const { return m_oStart; }

private:
	static void _Entry(void* self);

	unsigned long m_uId;
	oTThreadHandle m_hHandle;
	bool m_bHasHandle;
	bool volatile m_bStopRequired;
	oCThreadStart m_oStart;
};

class oCProcThread : public oIThread
{
public:
	oCProcThread() : m_pEntry(nullptr), m_pUserData(nullptr) {}
	oCProcThread(void (*entry)(void*), void* userData) : m_pEntry(entry), m_pUserData(userData) {}
	// Copies entry and user data only, never the running state.
	oCProcThread(oCProcThread const& other) : oIThread(), m_pEntry(other.m_pEntry), m_pUserData(other.m_pUserData) {}

	void Run() override;

private:
	void (*m_pEntry)(void*);
	void* m_pUserData;
};
