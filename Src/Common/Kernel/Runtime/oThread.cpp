/*
 * Wraps POSIX threads in free functions and in a thread object that runs a virtual method. A start
 * goes from oIThread::Start through oThread::Start to pthread_create, and the new thread comes
 * back through the start record's Run to the entry function and so to the object's own Run. The
 * record is passed by address, so it has to outlive the thread. Stopping is cooperative: a flag is
 * raised, the running code polls it, and Join then waits for the end.
 */
#include "Kernel/Runtime/oThread.h"

#include "Kernel/Runtime/oAtomic.h"
#include "Kernel/Runtime/oGlobalFunction.h"

#include <cerrno>
#include <ctime>
#include <sched.h>
#include <unistd.h>

namespace
{
	// Recorded during static initialisation and again by kernel start-up.
	unsigned long g_uThreadMainId = static_cast<unsigned long>(pthread_self());

	// Has the signature pthread_create asks for. The result is always null, which is why the joins
	// here pass no place to receive one.
	void* oThread_PosixEntry(void* record)
	{
		static_cast<oCThreadStart const*>(record)->Run();
		return nullptr;
	}
}

oCThreadStart::oCThreadStart(oCTStr<char> const& name, unsigned long stackSize, oThreadPriority::EType priority,
	bool secondFlag, bool joinable)
	: m_sName(name), m_uStackSize(stackSize), m_ePriority(priority), m_bSecondFlag(secondFlag),
	  m_bJoinable(joinable), m_bCallThreadHooks(false), m_pEntry(nullptr), m_pUserData(nullptr)
{
}

// Runs on the new thread. The hooks get true before the entry and false after it, so what they set
// up per thread is there for the whole entry.
void oCThreadStart::Run() const
{
	if (m_bCallThreadHooks)
		oCThreadFunction::InvokeAll(true);
	if (m_pEntry)
		m_pEntry(m_pUserData);
	if (m_bCallThreadHooks)
		oCThreadFunction::InvokeAll(false);
}

unsigned long oThread::GetLocalId()
{
	return static_cast<unsigned long>(pthread_self());
}

oTThreadHandle oThread::GetLocalHandle()
{
	return pthread_self();
}

// Raises small requests to 8192: 4096 becomes 8192, while the default 65536 stays. Start may
// enlarge the result further.
unsigned long long oThread::GetEffectiveStackSize(oCThreadStart const& record)
{
	return record.m_uStackSize < 8192 ? 8192 : record.m_uStackSize;
}

// Of the record's settings, only the stack size and the joinable flag reach the thread attributes
// here.
oTThreadHandle oThread::Start(oCThreadStart& record, void (*entry)(void*), void* userData, unsigned long* id)
{
	// Filled in before pthread_create, because the new thread may read them before this function
	// returns.
	record.m_pEntry = entry;
	record.m_pUserData = userData;
	pthread_attr_t attr;
	pthread_attr_init(&attr);
	unsigned long long stack = GetEffectiveStackSize(record);
	// The C library refuses stacks below its own minimum.
	if (stack < static_cast<unsigned long long>(PTHREAD_STACK_MIN))
		stack = PTHREAD_STACK_MIN;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
	stack *= 4; // instrumented frames are several times larger
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
	stack *= 4;
#endif
#endif
	pthread_attr_setstacksize(&attr, static_cast<size_t>(stack));
	pthread_attr_setdetachstate(&attr, record.m_bJoinable ? PTHREAD_CREATE_JOINABLE : PTHREAD_CREATE_DETACHED);
	pthread_t handle;
	int const result = pthread_create(&handle, &attr, &oThread_PosixEntry, &record);
	pthread_attr_destroy(&attr);
	if (result != 0)
	{
		// An id of 0 marks the failure; oIThread::Start relies on it to know whether a thread
		// exists.
		if (id)
			*id = 0;
		return oTThreadHandle();
	}
	if (id)
		*id = static_cast<unsigned long>(handle);
	return handle;
}

void oThread::Join(oTThreadHandle handle)
{
	pthread_join(handle, nullptr);
}

// Waits in array order. Threads that end early are simply collected later, so the whole wait lasts
// as long as the slowest one.
void oThread::JoinMultiple(oTThreadHandle const* handles, unsigned int count)
{
	for (unsigned int i = 0; i < count; ++i)
		Join(handles[i]);
}

void oThread::LocalSleep(long long microseconds)
{
	if (microseconds <= 0)
		return;
	// Toward a fixed deadline: a signal handled on this thread cuts the sleep
	// short whatever SA_RESTART says, and the sleep then goes on for what is left.
	timespec deadline;
	clock_gettime(CLOCK_MONOTONIC, &deadline);
	// The sum can pass one second, and the carry goes into tv_sec. Sleeping 1500000 from a tv_nsec
	// of 700000000 gives 1200000000 here, so tv_sec grows by 1 + 1 and tv_nsec becomes 200000000.
	long long const nanoseconds = (long long)deadline.tv_nsec + (microseconds % 1000000) * 1000;
	deadline.tv_sec += time_t(microseconds / 1000000 + nanoseconds / 1000000000);
	deadline.tv_nsec = long(nanoseconds % 1000000000);
	// clock_nanosleep returns the error number itself and does not set errno.
	while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR)
	{
	}
}

void oThread::LocalYield()
{
	sched_yield();
}

// Control does not come back to oCThreadStart::Run, so the closing thread hooks are not called for
// a thread that ends this way.
void oThread::LocalExit()
{
	pthread_exit(nullptr);
}

void oThread::SetAffinity(oTThreadHandle, unsigned long long) {}
void oThread::SetName(oTThreadHandle, char const*) {}
void oThread::LocalSetName(char const*) {}

void oThread::SetMainId(unsigned long id)
{
	g_uThreadMainId = id;
}

unsigned long oThread::GetMainId()
{
	return g_uThreadMainId;
}

bool oThread::IsMain()
{
	return pthread_equal(pthread_self(), static_cast<pthread_t>(g_uThreadMainId)) != 0;
}

unsigned int oThread::GetHardwareThreadsCount()
{
	long const count = sysconf(_SC_NPROCESSORS_ONLN);
	// sysconf gives -1 on failure, so the result is held to at least 1.
	return count < 1 ? 1u : static_cast<unsigned int>(count);
}

unsigned int oThread::GetAvailableThreadsCount()
{
	cpu_set_t set;
	CPU_ZERO(&set);
	if (sched_getaffinity(0, sizeof(set), &set) == 0)
	{
		int const count = CPU_COUNT(&set);
		if (count > 0)
			return static_cast<unsigned int>(count);
	}
	return GetHardwareThreadsCount(); // more processors than the set holds, say
}

oIThread::oIThread() : m_uId(0), m_hHandle(), m_bHasHandle(false), m_bStopRequired(false), m_oStart() {}

// Does not wait for the thread, which uses this object and its record while it runs: join before
// destroying.
oIThread::~oIThread() {}

void oIThread::_Entry(void* self)
{
	static_cast<oIThread*>(self)->Run();
}

oTThreadHandle oIThread::Start(oCThreadStart const& record)
{
	// The object's own copy is what the thread reads, so the caller's record may go away after
	// this call. The text behind its name must still live on.
	m_oStart = record;
	// Cleared before the thread exists, so a request left from an earlier run cannot stop the new
	// one.
	oAtomic::Store(m_bStopRequired, false);
	m_hHandle = oThread::Start(m_oStart, &oIThread::_Entry, this, &m_uId);
	m_bHasHandle = m_uId != 0;
	return m_hHandle;
}

// Only raises the flag. The thread ends when its Run checks IsStopRequired and returns.
void oIThread::RequireStop()
{
	oAtomic::Store(m_bStopRequired, true);
}

bool oIThread::IsStopRequired() const
{
	return oAtomic::Load(m_bStopRequired);
}

void oIThread::Join()
{
	if (!m_bHasHandle)
		return;
	// A detached thread cannot be joined; forget it instead.
	if (m_oStart.m_bJoinable)
		oThread::Join(m_hHandle);
	// Forgetting the handle makes a second Join return at once and lets the object be started
	// again.
	m_hHandle = oTThreadHandle();
	m_bHasHandle = false;
	m_uId = 0;
}

bool oIThread::IsLocal() const
{
	return m_bHasHandle && pthread_equal(pthread_self(), m_hHandle) != 0;
}

void oCProcThread::Run()
{
	if (m_pEntry)
		m_pEntry(m_pUserData);
}
