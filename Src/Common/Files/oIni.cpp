#include "Files/oIni.h"

#include "Files/oFileOpen.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <string>
#include <strings.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

// ---------------------------------------------------------------------------
// Glue: the engine's only file access goes through the oFile functions.

static bool oIniOpenRead(oFileHandle& handle, char const* fileName)
{
	return oFile::OpenFile(handle, fileName, oCFileOpen(oSFileOpenTarget::Existing, oSFileOpenRights::Read, oSFileOpenPosition::Begin, false));
}

static bool oIniOpenWrite(oFileHandle& handle, char const* fileName)
{
	return oFile::OpenFile(handle, fileName, oCFileOpen(oSFileOpenTarget::Any, oSFileOpenRights::Write, oSFileOpenPosition::Begin, false));
}

// 1 for a line, 0 at the end of the file, -1 when the line cannot be read
// (a read error or a line longer than the buffer).
static int oIniReadLine(oFileHandle handle, char* buffer, int size)
{
	bool atEnd = false;
	if (oFile::ReadFileTextLine(handle, buffer, unsigned(size), &atEnd))
		return 1;
	return atEnd ? 0 : -1;
}

// Every write is a whole line.
static bool oIniWriteLine(oFileHandle handle, char const* text)
{
	std::size_t const length = std::strlen(text);
	if (!oFile::WriteFile(handle, text, length))
		return false;
	if (length == 0 || text[length - 1] != '\n')
		return oFile::WriteFile(handle, "\n", 1);
	return true;
}

static void oIniClose(oFileHandle& handle)
{
	oFile::CloseFile(handle);
}

// ---------------------------------------------------------------------------
// Syntax helpers. Every code below 33 is white space.

static inline bool oIniIsWhite(char c)
{
	return static_cast<unsigned char>(c) < 33;
}

static char* oIniSkipLeading(char* text)
{
	while (*text && oIniIsWhite(*text))
		++text;
	return text;
}

static char* oIniSkipTrailing(char* end, char const* start)
{
	while (end > start && oIniIsWhite(end[-1]))
		--end;
	return end;
}

static void oIniCopy(char* buffer, int bufferSize, char const* text, std::size_t length)
{
	if (length > std::size_t(bufferSize - 1))
		length = std::size_t(bufferSize - 1);
	std::memcpy(buffer, text, length);
	buffer[length] = 0;
}

// A section header: returns the name's start and sets its end; null otherwise.
static char* oIniHeaderName(char* line, char*& nameEnd)
{
	char* start = oIniSkipLeading(line);
	if (*start != '[')
		return nullptr;
	char* close = std::strchr(start + 1, ']');
	if (!close)
		return nullptr;
	nameEnd = close;
	return start + 1;
}

static bool oIniNameEquals(char const* name, char const* nameEnd, char const* wanted)
{
	std::size_t const length = std::size_t(nameEnd - name);
	return std::strlen(wanted) == length && strncasecmp(name, wanted, length) == 0;
}

// A key line: returns the key's start, sets its end (trailing white removed)
// and the separator; null for comments, headers and lines without separator.
static char* oIniKeyName(char* line, char*& keyEnd, char*& separator)
{
	char* start = oIniSkipLeading(line);
	if (*start == ';' || *start == '#' || *start == '[' || *start == 0)
		return nullptr;
	separator = std::strchr(start, '=');
	if (!separator)
		separator = std::strchr(start, ':');
	if (!separator)
		return nullptr;
	keyEnd = oIniSkipTrailing(separator, start);
	return start;
}

// Cleans a value in place: cuts an unquoted comment and trailing white space,
// then removes outer quotes and unescapes \" and "".
static char* oIniCleanValue(char* value)
{
	value = oIniSkipLeading(value);
	bool quoted = false;
	char* p = value;
	while (*p)
	{
		if ((*p == ';' || *p == '#') && !quoted)
			break;
		if (*p == '"')
		{
			if (p[1] == '"')
				++p;
			else
				quoted = !quoted;
		}
		else if (*p == '\\' && p[1] == '"')
			++p;
		++p;
	}
	char* end = oIniSkipTrailing(p, value);
	*end = 0;
	std::size_t const length = std::size_t(end - value);
	if (length >= 2 && value[0] == '"' && end[-1] == '"')
	{
		char* out = value;
		for (char const* in = value + 1; in < end - 1;)
		{
			if ((*in == '"' || *in == '\\') && in + 1 < end - 1 && in[1] == '"')
				++in;
			*out++ = *in++;
		}
		*out = 0;
	}
	return value;
}

// Positions the reader after the header of section (nothing to do for the
// empty section). False when the section is not in the file.
static bool oIniFindSection(oFileHandle handle, char const* section, char* line, int lineSize)
{
	if (!section || !*section)
		return true;
	while (oIniReadLine(handle, line, lineSize) > 0)
	{
		char* nameEnd = nullptr;
		char* name = oIniHeaderName(line, nameEnd);
		if (name && oIniNameEquals(name, nameEnd, section))
			return true;
	}
	return false;
}

// Reads the value of key in section into line; returns the cleaned value or null.
static char* oIniFindValue(oFileHandle handle, char const* section, char const* key, char* line, int lineSize)
{
	if (!oIniFindSection(handle, section, line, lineSize))
		return nullptr;
	while (oIniReadLine(handle, line, lineSize) > 0)
	{
		if (*oIniSkipLeading(line) == '[')
			return nullptr;
		char* keyEnd = nullptr;
		char* separator = nullptr;
		char* name = oIniKeyName(line, keyEnd, separator);
		if (name && oIniNameEquals(name, keyEnd, key))
			return oIniCleanValue(separator + 1);
	}
	return nullptr;
}

// ---------------------------------------------------------------------------
// The parse cache
//
// A file is parsed once into its sections and keys, with the same line
// reader and syntax helpers as above, so every answer is the one a scan of
// the file would give. Each read looks at the file's identity and dates
// first (one stat): a rename, a deletion or any write changes the inode, the
// size or the change time, and the parse is made anew.
//
// The change time alone cannot tell two writes within one clock tick apart
// (the kernel stamps files with a coarse clock, some file systems to the
// second). A parse is trusted on its stamp only once the change time lay
// clearly before the moment its bytes were read: any later write is then
// stamped later. Until then each read compares the file's bytes with the
// ones parsed, which keeps a same-size rewrite in the same second visible.

namespace
{
	struct oSIniStamp
	{
		dev_t m_Device = 0;
		ino_t m_Inode = 0;
		off_t m_Size = 0;
		timespec m_Modified = {};
		timespec m_Changed = {};

		bool operator==(oSIniStamp const& o) const
		{
			return m_Device == o.m_Device && m_Inode == o.m_Inode && m_Size == o.m_Size && m_Modified.tv_sec == o.m_Modified.tv_sec &&
				   m_Modified.tv_nsec == o.m_Modified.tv_nsec && m_Changed.tv_sec == o.m_Changed.tv_sec && m_Changed.tv_nsec == o.m_Changed.tv_nsec;
		}
	};

	std::atomic<long> g_iIniStampGranularityNs{0};

	timespec oIniCoarsen(timespec t)
	{
		long const granularity = g_iIniStampGranularityNs.load(std::memory_order_relaxed);
		if (granularity > 1)
			t.tv_nsec -= t.tv_nsec % granularity;
		return t;
	}

	oSIniStamp oIniMakeStamp(struct stat const& st)
	{
		oSIniStamp stamp;
		stamp.m_Device = st.st_dev;
		stamp.m_Inode = st.st_ino;
		stamp.m_Size = st.st_size;
		stamp.m_Modified = oIniCoarsen(st.st_mtim);
		stamp.m_Changed = oIniCoarsen(st.st_ctim);
		return stamp;
	}

	// How long after its change time a file's stamp is trusted: a few clock
	// ticks, or two seconds where the file system keeps whole seconds only.
	constexpr long long c_iIniSettleNs = 50'000'000;
	constexpr long long c_iIniSettleCoarseNs = 2'050'000'000;

	long long oIniNs(timespec const& t)
	{
		return (long long)t.tv_sec * 1'000'000'000 + t.tv_nsec;
	}

	bool oIniStampSettled(oSIniStamp const& stamp, timespec const& readStart)
	{
		bool const coarse = stamp.m_Changed.tv_nsec == 0 && stamp.m_Modified.tv_nsec == 0;
		return oIniNs(stamp.m_Changed) + (coarse ? c_iIniSettleCoarseNs : c_iIniSettleNs) < oIniNs(readStart);
	}

	struct oSIniKey
	{
		std::string m_sName;  // as written
		std::string m_sValue; // cleaned
	};

	struct oSIniSection
	{
		std::string m_sName;
		std::vector<oSIniKey> m_Keys;
		std::unordered_map<std::string, std::size_t> m_FirstKey; // folded name -> first key of that name
	};

	struct oSIniParse
	{
		oSIniSection m_Top;                   // the keys before the first header
		std::vector<oSIniSection> m_Sections; // in file order
		std::unordered_map<std::string, std::size_t> m_FirstSection;
	};

	std::string oIniFold(char const* name, std::size_t length)
	{
		std::string folded(name, length);
		for (char& c : folded)
			if (c >= 'A' && c <= 'Z')
				c = char(c - 'A' + 'a');
		return folded;
	}

	// One watch of an entry: the file itself, or a folder on its path that
	// holds the next component (a rename, deletion or creation of that name
	// changes what the path opens).
	struct oSIniWatch
	{
		int m_iWd = -1;
		std::string m_sChild; // empty for the file's own watch
	};

	struct oSIniCacheEntry
	{
		std::string m_sPath;
		oSIniStamp m_Stamp;
		bool m_bSettled = false;
		std::string m_sBytes; // kept until the stamp is settled
		oSIniParse m_Parse;
		unsigned long long m_uLastUse = 0;
		// Armed watches with no event since the entry was checked: the parse
		// is the file's and the next read needs no look at the disk.
		std::vector<oSIniWatch> m_Watches;
		bool m_bWatchedClean = false;
	};

	constexpr std::size_t c_uIniCacheFiles = 16;

	struct oSIniCache
	{
		std::mutex m_Mutex;
		std::vector<oSIniCacheEntry> m_Entries;
		unsigned long long m_uUseClock = 0;
		int m_iNotify = -2; // -2: not made yet, -1: not available
		// The queue signals each notice it takes (see oIniTakeNoticeSignal).
		bool m_bSignalled = false;
		// The signal count read before the last drain that emptied the queue,
		// and whether that drain may stand for the main thread's next reads.
		std::uint32_t m_uDrainedSignals = 0;
		bool m_bDrainedQuiet = false;
		long long m_iDrainedAtNs = 0; // monotonic, coarse
		std::uint32_t m_uForks = 0;   // the process's fork count the queue belongs to

		~oSIniCache()
		{
			if (m_iNotify >= 0)
				close(m_iNotify);
		}
	};

	oSIniCache& oIniGetCache()
	{
		static oSIniCache s_Cache;
		return s_Cache;
	}

	// The whole file and its stamp, taken from the open file so that both
	// belong to the same inode; readStart is taken before the first byte.
	bool oIniReadBytes(char const* fileName, std::string& bytes, oSIniStamp& stamp, timespec& readStart)
	{
		oFileHandle handle = nullptr;
		if (!oIniOpenRead(handle, fileName))
			return false;
		clock_gettime(CLOCK_REALTIME_COARSE, &readStart);
		struct stat st;
		bool ok = fstat(fileno(handle), &st) == 0;
		if (ok)
		{
			stamp = oIniMakeStamp(st);
			bytes.clear();
			char chunk[16384];
			std::uint64_t count = 0;
			while (ok && oFile::ReadFileAvailable(handle, chunk, sizeof(chunk), count) && count > 0)
				bytes.append(chunk, std::size_t(count));
			ok = !std::ferror(handle);
		}
		oIniClose(handle);
		return ok;
	}

	void oIniParseBytes(std::string const& bytes, oSIniParse& parse)
	{
		parse = oSIniParse();
		if (bytes.empty())
			return;
		std::FILE* memory = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
		if (!memory)
			return;
		char line[c_iIniLineBufferSize];
		oSIniSection* current = &parse.m_Top;
		while (oIniReadLine(memory, line, sizeof(line)) > 0)
		{
			char* text = oIniSkipLeading(line);
			if (*text == '[')
			{
				char* nameEnd = nullptr;
				char* name = oIniHeaderName(line, nameEnd);
				if (!name)
				{
					current = nullptr; // a broken header still ends the section
					continue;
				}
				parse.m_Sections.emplace_back();
				oSIniSection& section = parse.m_Sections.back();
				section.m_sName.assign(name, std::size_t(nameEnd - name));
				parse.m_FirstSection.emplace(oIniFold(name, std::size_t(nameEnd - name)), parse.m_Sections.size() - 1);
				current = &section;
				continue;
			}
			if (!current)
				continue;
			char* keyEnd = nullptr;
			char* separator = nullptr;
			char* name = oIniKeyName(line, keyEnd, separator);
			if (!name)
				continue;
			std::size_t const length = std::size_t(keyEnd - name);
			oSIniKey key;
			key.m_sName.assign(name, length);
			char const* value = oIniCleanValue(separator + 1);
			key.m_sValue.assign(value);
			current->m_FirstKey.emplace(oIniFold(name, length), current->m_Keys.size());
			current->m_Keys.push_back(std::move(key));
		}
		std::fclose(memory);
	}

	// Change notices
	//
	// A stat per read costs more than the look-up itself. Where the kernel
	// tells of changes (inotify, on local file systems), an entry watches its
	// file and every folder on its absolute path for the name that follows;
	// a read then only drains the notice queue (one non-blocking read) and,
	// when nothing touched the entry, answers from the parse. The watches are
	// armed before the file is checked, so a write after the check is always
	// noticed. Anything else (no inotify, a relative path or one with "." or
	// "..", a network or unknown file system, a full queue) falls back to
	// the stat and the stamp rules above.

	// Change signal
	//
	// Draining the queue is still one system call per read. Where nobody else
	// handles SIGIO, the queue raises it for every notice it takes, from
	// inside the system call that made the change, and the handler only
	// counts. A read compares the count with the one seen before the last
	// drain that emptied the queue: equal, no notice came since, and the
	// parse answers without any system call. A later notice finds the queue
	// empty and signals; one that joins notices still queued is read by the
	// next drain anyway.
	//
	// The signal goes to the main thread alone, and only reads there take
	// the short way: a signal for the whole process goes to the main thread
	// first, whichever thread wrote, and a reader elsewhere would answer
	// before it is counted. The main thread takes a signal aimed at it before
	// its own write returns and before any wait it sleeps in (a lock, a
	// join, a pipe) returns: a read after a change made there, or handed over
	// through such a wait, sees it. A change handed over with no system call
	// on the main thread's side (a spin on shared memory) within the few
	// microseconds a signal takes to reach a running thread may still be
	// answered from the old parse. Reads on other threads, and all reads when
	// SIGIO has an owner, drain the queue as before. Waits that a signal
	// cuts short whatever SA_RESTART says (sleeps, poll) loop over their
	// remaining time in the engine.
	//
	// A count is trusted for c_iIniSignalTrustNs after its drain only: a
	// program that takes SIGIO over later, or blocks it on the main thread
	// for good, stops the count, and the drain after that time finds it so
	// and goes back to draining at every read.

	constexpr long long c_iIniSignalTrustNs = 100'000'000;

	std::atomic<std::uint32_t> g_uIniNoticeSignals{0};
	static_assert(std::atomic<std::uint32_t>::is_always_lock_free, "counted from a signal handler");
	std::atomic<unsigned long long> g_uIniQueueReads{0};
	std::atomic<std::uint32_t> g_uIniForks{0};

	void oIniOnNoticeSignal(int, siginfo_t*, void*)
	{
		g_uIniNoticeSignals.fetch_add(1);
	}

	// A forked child shares the parent's queue (a drain there would take the
	// parent's notices), whose signals go to the parent: it leaves that queue
	// alone and makes its own.
	void oIniOnFork()
	{
		g_uIniForks.fetch_add(1);
	}

	bool oIniOnMainThread()
	{
		static thread_local signed char t_iMain = -1;
		if (t_iMain < 0)
			t_iMain = gettid() == getpid() ? 1 : 0;
		return t_iMain == 1;
	}

	bool oIniMainThreadTakesSignal()
	{
		sigset_t blocked;
		return pthread_sigmask(SIG_BLOCK, nullptr, &blocked) == 0 && sigismember(&blocked, SIGIO) == 0;
	}

	// Takes SIGIO for the queue when nobody handles it (default or ignored,
	// or already ours); false, with nothing changed, otherwise.
	bool oIniTakeNoticeSignal(int fd)
	{
		struct sigaction current;
		if (sigaction(SIGIO, nullptr, &current) != 0)
			return false;
		bool const ours = (current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == oIniOnNoticeSignal;
		if (!ours)
		{
			if ((current.sa_flags & SA_SIGINFO) != 0 || (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN))
				return false;
			struct sigaction action = {};
			action.sa_sigaction = oIniOnNoticeSignal;
			action.sa_flags = SA_SIGINFO | SA_RESTART;
			sigemptyset(&action.sa_mask);
			if (sigaction(SIGIO, &action, nullptr) != 0)
				return false;
		}
		f_owner_ex const owner = {F_OWNER_TID, getpid()};
		int const flags = fcntl(fd, F_GETFL);
		if (flags < 0 || fcntl(fd, F_SETSIG, SIGIO) != 0 || fcntl(fd, F_SETOWN_EX, &owner) != 0 || fcntl(fd, F_SETFL, flags | O_ASYNC | O_NONBLOCK) != 0)
		{
			if (!ours)
				sigaction(SIGIO, &current, nullptr);
			return false;
		}
		return true;
	}

	int oIniNotifyFd(oSIniCache& cache)
	{
		if (cache.m_iNotify == -2)
		{
			static std::once_flag s_ForkHandler;
			std::call_once(s_ForkHandler, [] { pthread_atfork(nullptr, nullptr, oIniOnFork); });
			cache.m_uForks = g_uIniForks.load();
			cache.m_bDrainedQuiet = false;
			cache.m_iNotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
			if (cache.m_iNotify < 0)
				cache.m_iNotify = -1;
			cache.m_bSignalled = cache.m_iNotify >= 0 && oIniTakeNoticeSignal(cache.m_iNotify);
		}
		return cache.m_iNotify;
	}

	// From the virtual system call page: no system call.
	long long oIniCoarseNowNs()
	{
		timespec now;
		clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
		return oIniNs(now);
	}

	// No notice since the last drain, as far as the signal tells.
	bool oIniNoticesQuiet(oSIniCache const& cache)
	{
		return cache.m_bSignalled && cache.m_bDrainedQuiet && g_uIniNoticeSignals.load() == cache.m_uDrainedSignals && oIniOnMainThread() &&
			   oIniCoarseNowNs() - cache.m_iDrainedAtNs < c_iIniSignalTrustNs;
	}

	// Whether SIGIO still counts for the queue; where the program took it
	// over, the queue stops raising it and every read drains.
	bool oIniSignalStillOurs(oSIniCache& cache)
	{
		if (!cache.m_bSignalled)
			return false;
		struct sigaction current;
		if (sigaction(SIGIO, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == oIniOnNoticeSignal)
			return true;
		int const flags = fcntl(cache.m_iNotify, F_GETFL);
		if (flags >= 0)
			fcntl(cache.m_iNotify, F_SETFL, flags & ~O_ASYNC);
		cache.m_bSignalled = false;
		return false;
	}

	// Drops the queue; closing it drops its watches with it, without notices
	// (and in a forked child leaves the parent's watches alone).
	void oIniCloseNotices(oSIniCache& cache)
	{
		for (oSIniCacheEntry& entry : cache.m_Entries)
		{
			entry.m_Watches.clear();
			entry.m_bWatchedClean = false;
		}
		if (cache.m_iNotify >= 0)
			close(cache.m_iNotify);
		cache.m_iNotify = -2;
		cache.m_bSignalled = false;
		cache.m_bDrainedQuiet = false;
	}

	// File systems whose changes all pass through this kernel's notices.
	bool oIniLocalFileSystem(char const* path)
	{
		struct statfs fs;
		if (statfs(path, &fs) != 0)
			return false;
		switch (static_cast<unsigned long>(fs.f_type))
		{
		case 0xEF53UL:     // ext2, ext3, ext4
		case 0x58465342UL: // xfs
		case 0x9123683EUL: // btrfs
		case 0x01021994UL: // tmpfs
		case 0xF2F52010UL: // f2fs
		case 0x794C7630UL: // overlayfs
			return true;
		default:
			return false;
		}
	}

	void oIniDropWatches(oSIniCache& cache, oSIniCacheEntry& entry)
	{
		for (oSIniWatch const& watch : entry.m_Watches)
		{
			bool shared = false;
			for (oSIniCacheEntry const& other : cache.m_Entries)
				if (&other != &entry)
					for (oSIniWatch const& w : other.m_Watches)
						shared = shared || w.m_iWd == watch.m_iWd;
			if (!shared && cache.m_iNotify >= 0)
				inotify_rm_watch(cache.m_iNotify, watch.m_iWd);
		}
		entry.m_Watches.clear();
		entry.m_bWatchedClean = false;
	}

	// Marks the entries the queued notices touch; a queue that cannot be read
	// leaves no entry trusted.
	void oIniDrainNotices(oSIniCache& cache)
	{
		// Read before the queue: a signal from here on counts for the next read.
		std::uint32_t const signals = g_uIniNoticeSignals.load();
		cache.m_bDrainedQuiet = false;
		alignas(inotify_event) char buffer[4096];
		for (;;)
		{
			g_uIniQueueReads.fetch_add(1, std::memory_order_relaxed);
			ssize_t const size = read(cache.m_iNotify, buffer, sizeof(buffer));
			if (size <= 0)
			{
				if (size < 0 && errno == EINTR)
					continue;
				if (size < 0 && errno != EAGAIN)
				{
					for (oSIniCacheEntry& entry : cache.m_Entries)
						entry.m_bWatchedClean = false;
					return;
				}
				// Empty. The count stands for the main thread's next reads
				// when the signal reaches it (a thread may block it).
				cache.m_uDrainedSignals = signals;
				cache.m_bDrainedQuiet = oIniOnMainThread() && oIniSignalStillOurs(cache) && oIniMainThreadTakesSignal();
				cache.m_iDrainedAtNs = oIniCoarseNowNs();
				return;
			}
			for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= size;)
			{
				inotify_event const* event = reinterpret_cast<inotify_event const*>(buffer + at);
				at += ssize_t(sizeof(inotify_event) + event->len);
				bool const all = (event->mask & IN_Q_OVERFLOW) != 0;
				char const* name = event->len ? event->name : "";
				for (oSIniCacheEntry& entry : cache.m_Entries)
					for (oSIniWatch& watch : entry.m_Watches)
					{
						if (!all && watch.m_iWd != event->wd)
							continue;
						// A folder's notice counts for the name on the path, or
						// when it is about the folder itself.
						if (all || watch.m_sChild.empty() || !*name || watch.m_sChild == name)
							entry.m_bWatchedClean = false;
						if (event->mask & IN_IGNORED)
							watch.m_iWd = -1; // the kernel dropped it: arm anew
					}
			}
		}
	}

	// Watches the file and the folders of its path; false (and no watch)
	// where notices cannot stand for a look at the disk.
	bool oIniArmWatches(oSIniCache& cache, oSIniCacheEntry& entry)
	{
		oIniDropWatches(cache, entry);
		std::string const& path = entry.m_sPath;
		if (path.size() < 2 || path[0] != '/' || path.back() == '/' || oIniNotifyFd(cache) < 0)
			return false;
		uint32_t const folderMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_MASK_ADD;
		uint32_t const fileMask = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_MASK_ADD;
		std::size_t start = 1;
		std::string folder = "/";
		while (start <= path.size())
		{
			std::size_t const end = std::min(path.find('/', start), path.size());
			std::string const name = path.substr(start, end - start);
			if (name.empty() || name == "." || name == "..")
			{
				oIniDropWatches(cache, entry);
				return false;
			}
			int const wd = inotify_add_watch(cache.m_iNotify, folder.c_str(), folderMask);
			if (wd < 0)
			{
				oIniDropWatches(cache, entry);
				return false;
			}
			entry.m_Watches.push_back({wd, name});
			if (folder.size() > 1)
				folder += '/';
			folder += name;
			start = end + 1;
		}
		int const wd = inotify_add_watch(cache.m_iNotify, path.c_str(), fileMask);
		if (wd < 0 || !oIniLocalFileSystem(path.c_str()))
		{
			if (wd >= 0)
				entry.m_Watches.push_back({wd, std::string()});
			oIniDropWatches(cache, entry);
			return false;
		}
		entry.m_Watches.push_back({wd, std::string()});
		return true;
	}

	// The entry for fileName, up to date with the file; null when the file
	// cannot be read. Called with the cache locked.
	oSIniCacheEntry* oIniLookUp(oSIniCache& cache, char const* fileName)
	{
		oSIniCacheEntry* entry = nullptr;
		for (oSIniCacheEntry& e : cache.m_Entries)
			if (e.m_sPath == fileName)
			{
				entry = &e;
				break;
			}
		if (cache.m_iNotify >= 0 && cache.m_uForks != g_uIniForks.load(std::memory_order_relaxed))
			oIniCloseNotices(cache);
		if (cache.m_iNotify >= 0 && !oIniNoticesQuiet(cache))
			oIniDrainNotices(cache);
		if (entry && entry->m_bWatchedClean)
		{
			entry->m_uLastUse = ++cache.m_uUseClock;
			return entry;
		}
		struct stat st;
		bool const fresh = entry == nullptr;
		if (fresh)
		{
			// A missing file costs one stat, as it always did.
			if (stat(fileName, &st) != 0)
				return nullptr;
			if (cache.m_Entries.size() >= c_uIniCacheFiles)
			{
				auto oldest = cache.m_Entries.begin();
				for (auto it = cache.m_Entries.begin(); it != cache.m_Entries.end(); ++it)
					if (it->m_uLastUse < oldest->m_uLastUse)
						oldest = it;
				oIniDropWatches(cache, *oldest);
				cache.m_Entries.erase(oldest);
			}
			cache.m_Entries.emplace_back();
			entry = &cache.m_Entries.back();
			entry->m_sPath = fileName;
		}
		auto drop = [&] {
			oIniDropWatches(cache, *entry);
			if (entry != &cache.m_Entries.back())
				*entry = std::move(cache.m_Entries.back());
			cache.m_Entries.pop_back();
			return nullptr;
		};
		// Armed before the file is looked at: whatever changes after the look
		// leaves a notice.
		bool const armed = oIniArmWatches(cache, *entry);
		if (armed)
			oIniDrainNotices(cache);
		if (!fresh)
		{
			if (stat(fileName, &st) != 0)
				return drop();
			if (entry->m_bSettled && entry->m_Stamp == oIniMakeStamp(st))
			{
				entry->m_bWatchedClean = armed;
				entry->m_uLastUse = ++cache.m_uUseClock;
				return entry;
			}
		}

		std::string bytes;
		oSIniStamp stamp;
		timespec readStart;
		if (!oIniReadBytes(fileName, bytes, stamp, readStart))
			return drop();
		// An unsettled parse whose bytes are still the file's stands.
		bool const sameBytes = !fresh && !entry->m_bSettled && entry->m_sBytes == bytes;
		if (!sameBytes)
			oIniParseBytes(bytes, entry->m_Parse);
		entry->m_Stamp = stamp;
		entry->m_bWatchedClean = armed;
		entry->m_bSettled = oIniStampSettled(stamp, readStart);
		if (entry->m_bSettled)
			std::string().swap(entry->m_sBytes);
		else
			entry->m_sBytes = std::move(bytes);
		entry->m_uLastUse = ++cache.m_uUseClock;
		return entry;
	}

	void oIniForget(char const* fileName)
	{
		oSIniCache& cache = oIniGetCache();
		std::lock_guard<std::mutex> lock(cache.m_Mutex);
		for (std::size_t i = 0; i < cache.m_Entries.size(); ++i)
			if (cache.m_Entries[i].m_sPath == fileName)
			{
				oIniDropWatches(cache, cache.m_Entries[i]);
				cache.m_Entries.erase(cache.m_Entries.begin() + std::ptrdiff_t(i));
				return;
			}
	}

	// The section's parse: the top keys for the empty section, else the first
	// header of that name; null when there is none.
	oSIniSection const* oIniFindParsedSection(oSIniParse const& parse, char const* section)
	{
		if (!section || !*section)
			return &parse.m_Top;
		auto const it = parse.m_FirstSection.find(oIniFold(section, std::strlen(section)));
		return it == parse.m_FirstSection.end() ? nullptr : &parse.m_Sections[it->second];
	}
} // namespace

// ---------------------------------------------------------------------------
// Reading

int ini_gets(char const* section, char const* key, char const* defaultValue, char* buffer, int bufferSize, char const* fileName)
{
	if (!key || !buffer || bufferSize <= 0)
		return 0;
	char const* value = nullptr;
	oSIniCache& cache = oIniGetCache();
	std::lock_guard<std::mutex> lock(cache.m_Mutex);
	if (fileName)
	{
		if (oSIniCacheEntry const* entry = oIniLookUp(cache, fileName))
		{
			if (oSIniSection const* parsed = oIniFindParsedSection(entry->m_Parse, section))
			{
				auto const it = parsed->m_FirstKey.find(oIniFold(key, std::strlen(key)));
				if (it != parsed->m_FirstKey.end())
					value = parsed->m_Keys[it->second].m_sValue.c_str();
			}
		}
	}
	if (!value)
		value = defaultValue ? defaultValue : "";
	oIniCopy(buffer, bufferSize, value, std::strlen(value));
	return int(std::strlen(buffer));
}

long ini_getl(char const* section, char const* key, long defaultValue, char const* fileName)
{
	char buffer[64];
	int const length = ini_gets(section, key, "", buffer, sizeof(buffer), fileName);
	return length == 0 ? defaultValue : std::strtol(buffer, nullptr, 10);
}

int ini_getsection(int index, char* buffer, int bufferSize, char const* fileName)
{
	if (!buffer || bufferSize <= 0)
		return 0;
	buffer[0] = 0;
	if (index < 0 || !fileName)
		return 0;
	oSIniCache& cache = oIniGetCache();
	std::lock_guard<std::mutex> lock(cache.m_Mutex);
	oSIniCacheEntry const* entry = oIniLookUp(cache, fileName);
	if (entry && std::size_t(index) < entry->m_Parse.m_Sections.size())
	{
		std::string const& name = entry->m_Parse.m_Sections[std::size_t(index)].m_sName;
		oIniCopy(buffer, bufferSize, name.c_str(), std::strlen(name.c_str()));
	}
	return int(std::strlen(buffer));
}

int ini_getkey(char const* section, int index, char* buffer, int bufferSize, char const* fileName)
{
	if (!buffer || bufferSize <= 0)
		return 0;
	buffer[0] = 0;
	if (index < 0 || !fileName)
		return 0;
	oSIniCache& cache = oIniGetCache();
	std::lock_guard<std::mutex> lock(cache.m_Mutex);
	oSIniCacheEntry const* entry = oIniLookUp(cache, fileName);
	oSIniSection const* parsed = entry ? oIniFindParsedSection(entry->m_Parse, section) : nullptr;
	if (parsed && std::size_t(index) < parsed->m_Keys.size())
	{
		std::string const& name = parsed->m_Keys[std::size_t(index)].m_sName;
		oIniCopy(buffer, bufferSize, name.c_str(), std::strlen(name.c_str()));
	}
	return int(std::strlen(buffer));
}

void _oIniSetStampGranularity(long nanoseconds)
{
	g_iIniStampGranularityNs.store(nanoseconds, std::memory_order_relaxed);
}

unsigned long long _oIniNoticeQueueReads()
{
	return g_uIniQueueReads.load(std::memory_order_relaxed);
}

bool _oIniNoticesSignalled()
{
	oSIniCache& cache = oIniGetCache();
	std::lock_guard<std::mutex> lock(cache.m_Mutex);
	return cache.m_iNotify >= 0 && cache.m_bSignalled;
}

void _oIniResetNotices()
{
	oSIniCache& cache = oIniGetCache();
	std::lock_guard<std::mutex> lock(cache.m_Mutex);
	oIniCloseNotices(cache);
}

int _oReadPrivateProfileString(char const* section, char const* key, char const* defaultValue, char* buffer, int bufferSize, char const* fileName)
{
	return ini_gets(section, key, defaultValue, buffer, bufferSize, fileName);
}

// ---------------------------------------------------------------------------
// Writing

namespace
{
	struct oSIniWriter
	{
		oFileHandle m_pFile = nullptr;
		bool m_bWroteLine = false;
		bool m_bFailed = false;

		void Line(char const* text)
		{
			if (!oIniWriteLine(m_pFile, text))
				m_bFailed = true;
			m_bWroteLine = true;
		}
		void Empty() { Line("\n"); }
		// Section headers are set apart by one empty line, except at the top.
		void BeforeHeader()
		{
			if (m_bWroteLine)
				Empty();
		}
	};
} // namespace

// "[name]" cut to fit the line buffer.
static void oIniMakeHeader(char* out, char const* section)
{
	std::size_t length = std::strlen(section);
	if (length > std::size_t(c_iIniLineBufferSize - 5))
		length = std::size_t(c_iIniLineBufferSize - 5);
	out[0] = '[';
	std::memcpy(out + 1, section, length);
	out[length + 1] = ']';
	out[length + 2] = 0;
}

// key=value, the value quoted when it holds a quote or a comment character,
// or starts or ends with white space; cut so that the line fits the buffer.
static void oIniMakeKeyLine(char* out, char const* key, char const* value)
{
	int const maxKey = c_iIniLineBufferSize - 4;
	int const maxLine = c_iIniLineBufferSize - 3;
	int n = 0;
	for (char const* k = key; *k && n < maxKey; ++k)
		out[n++] = *k;
	out[n++] = '=';
	std::size_t const valueLength = std::strlen(value);
	// White space at either end would be trimmed by the reader: quote it too.
	bool const quote = std::strpbrk(value, "\"#;") != nullptr || (valueLength && (oIniIsWhite(value[0]) || oIniIsWhite(value[valueLength - 1])));
	if (!quote)
	{
		for (char const* v = value; *v && n < maxLine; ++v)
			out[n++] = *v;
	}
	else if (n + 2 <= maxLine)
	{
		out[n++] = '"';
		for (char const* v = value; *v; ++v)
		{
			int const need = (*v == '"') ? 2 : 1;
			if (n + need + 1 > maxLine)
				break;
			if (*v == '"')
				out[n++] = '\\';
			out[n++] = *v;
		}
		out[n++] = '"';
	}
	out[n] = 0;
}

static int oIniPutsUncached(char const* section, char const* key, char const* value, char const* fileName)
{
	if (!section)
		section = "";
	bool const hasKeyValue = key && value;
	char keyLine[c_iIniLineBufferSize];
	char header[c_iIniLineBufferSize];
	if (hasKeyValue)
		oIniMakeKeyLine(keyLine, key, value);
	oIniMakeHeader(header, section);

	oFileHandle source = nullptr;
	if (!oIniOpenRead(source, fileName))
	{
		if (oFile::GetFileExists(fileName))
			return 0; // there but unreadable: leave it alone
		if (!hasKeyValue)
			return 1;
		oFileHandle target = nullptr;
		if (!oIniOpenWrite(target, fileName))
			return 0;
		bool ok = true;
		if (*section)
			ok = oIniWriteLine(target, header);
		ok = ok && oIniWriteLine(target, keyLine);
		ok = (std::fclose(target) == 0) && ok;
		return ok ? 1 : 0;
	}

	char line[c_iIniLineBufferSize];
	if (hasKeyValue)
	{
		char const* current = oIniFindValue(source, section, key, line, sizeof(line));
		if (current && std::strcmp(current, value) == 0)
		{
			oIniClose(source);
			return 1;
		}
		oFile::SeekFileToBeginning(source);
		std::clearerr(source);
	}

	char tempPath[4096];
	oSIniWriter writer;
	if (!oFile::BeginReplaceFile(fileName, writer.m_pFile, tempPath, sizeof(tempPath)))
	{
		oIniClose(source);
		return 0;
	}

	int status = 1;
	bool done = false; // the change is made; only copying remains
	bool inSection = !*section;

	// Up to the section.
	while (!inSection && (status = oIniReadLine(source, line, sizeof(line))) > 0)
	{
		char* text = oIniSkipLeading(line);
		if (!*text)
			continue;
		char* nameEnd = nullptr;
		char* name = oIniHeaderName(text, nameEnd);
		if (name && oIniNameEquals(name, nameEnd, section))
		{
			inSection = true;
			if (key)
			{
				writer.BeforeHeader();
				writer.Line(text);
			}
			break;
		}
		if (name)
			writer.BeforeHeader();
		writer.Line(text);
	}
	if (status == 0 && !inSection)
	{
		if (hasKeyValue)
		{
			writer.BeforeHeader();
			writer.Line(header);
			writer.Line(keyLine);
		}
		done = true;
	}

	// Inside the section.
	while (status > 0 && !done && (status = oIniReadLine(source, line, sizeof(line))) > 0)
	{
		char* text = oIniSkipLeading(line);
		if (!*text)
			continue;
		if (*text == '[')
		{
			if (hasKeyValue)
			{
				writer.Line(keyLine);
				writer.Empty();
			}
			else
				writer.BeforeHeader();
			writer.Line(text);
			done = true;
			break;
		}
		if (!key)
			continue; // the whole section goes
		char* keyEnd = nullptr;
		char* separator = nullptr;
		char* name = oIniKeyName(text, keyEnd, separator);
		if (name && oIniNameEquals(name, keyEnd, key))
		{
			if (value)
				writer.Line(keyLine);
			done = true;
			break;
		}
		writer.Line(text);
	}
	if (status == 0 && !done)
	{
		if (hasKeyValue)
		{
			writer.Empty();
			writer.Line(keyLine);
		}
		done = true;
	}

	// The rest of the file.
	while (status > 0 && (status = oIniReadLine(source, line, sizeof(line))) > 0)
	{
		char* text = oIniSkipLeading(line);
		if (!*text)
			continue;
		char* nameEnd = nullptr;
		if (oIniHeaderName(text, nameEnd))
			writer.BeforeHeader();
		writer.Line(text);
	}

	oIniClose(source);
	// A line that could not be read (too long, or a read error) would cut the
	// copy short: keep the old file as it is.
	bool const ok = status == 0 && !writer.m_bFailed;
	return oFile::EndReplaceFile(writer.m_pFile, tempPath, fileName, ok) ? 1 : 0;
}

int ini_puts(char const* section, char const* key, char const* value, char const* fileName)
{
	if (!fileName || !*fileName)
		return 0;
	int const result = oIniPutsUncached(section, key, value, fileName);
	// The rename gives the file a new identity anyway; the old parse is no use.
	oIniForget(fileName);
	return result;
}

int ini_putl(char const* section, char const* key, long value, char const* fileName)
{
	char text[32];
	std::snprintf(text, sizeof(text), "%ld", value);
	return ini_puts(section, key, text, fileName);
}

bool _oWritePrivateProfileString(char const* section, char const* key, char const* value, char const* fileName)
{
	return ini_puts(section, key, value, fileName) != 0;
}
