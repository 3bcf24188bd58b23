/*
 * Turns target, rights and position triples into fopen mode strings, wraps buffered streams opened
 * with them, and queries or changes files by path through system calls. Replacing and copying
 * share one scheme: the data goes to a uniquely named temporary beside the target, and a rename
 * then puts it in place, so readers see either the old file or the new one. BeginReplaceFile comes
 * first, then the writes, then EndReplaceFile with the same path and temporary name. Opening for
 * writing, touching, replacing and copying report to one process-wide observer through
 * NotifyWrite.
 */
#include "Files/oFileOpen.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// Labels and mode tables

char const* oSFileOpenTarget::GetLabel(EType type)
{
	static char const* const s_aLabels[] = {"New", "Existing", "Any"};
	// The unsigned cast covers negative values with the same test: -1 becomes 4294967295 and gets
	// the empty label.
	return unsigned(type) < 3 ? s_aLabels[type] : "";
}

char const* oSFileOpenRights::GetLabel(EType type)
{
	static char const* const s_aLabels[] = {"Read", "Write", "Both"};
	return unsigned(type) < 3 ? s_aLabels[type] : "";
}

char const* oSFileOpenPosition::GetLabel(EType type)
{
	static char const* const s_aLabels[] = {"Begin", "End"};
	return unsigned(type) < 2 ? s_aLabels[type] : "";
}

char const* oSFileCreateMode::GetLabel(EType type)
{
	static char const* const s_aLabels[] = {"Always", "New"};
	return unsigned(type) < 2 ? s_aLabels[type] : "";
}

// Indexed by target * 6 + rights * 2 + position. Existing|Write|Begin opens the
// existing file for writing from its start without truncating it ("rb+"): an
// exclusive creation there could never open an existing file.
static char const* const s_aoFileBinaryModes[18] = {
	"",
	"",
	"wb",
	"ab",
	"wb+",
	"wb+",
	"rb",
	"",
	"rb+",
	"ab",
	"rb+",
	"",
	"",
	"",
	"wb",
	"ab",
	"wb+",
	"ab+",
};
// Same layout as the binary table, with "t" for "b"; a change to an entry in one belongs in the
// other too.
static char const* const s_aoFileTextModes[18] = {
	"",
	"",
	"wt",
	"at",
	"wt+",
	"wt+",
	"rt",
	"",
	"rt+",
	"at",
	"rt+",
	"",
	"",
	"",
	"wt",
	"at",
	"wt+",
	"at+",
};

// Existing|Write|Begin gives 1 * 6 + 1 * 2 + 0 = 8, which is "rb+" in the binary table;
// Any|Both|End gives 17, the last entry. Reordering the enums would silently select other modes.
// An out-of-range part gives -1, which the callers turn into an empty mode.
static int oFileModeIndex(oSFileOpenTarget::EType target, oSFileOpenRights::EType rights, oSFileOpenPosition::EType position)
{
	if (unsigned(target) > 2 || unsigned(rights) > 2 || unsigned(position) > 1)
		return -1;
	return int(target) * 6 + int(rights) * 2 + int(position);
}

char const* oCFileOpen::BinaryFileMode(oSFileOpenTarget::EType target, oSFileOpenRights::EType rights, oSFileOpenPosition::EType position)
{
	int const i = oFileModeIndex(target, rights, position);
	return i < 0 ? "" : s_aoFileBinaryModes[i];
}

char const* oCFileOpen::TextFileMode(oSFileOpenTarget::EType target, oSFileOpenRights::EType rights, oSFileOpenPosition::EType position)
{
	int const i = oFileModeIndex(target, rights, position);
	return i < 0 ? "" : s_aoFileTextModes[i];
}

char const* oCFileOpen::FileMode(oSFileOpenTarget::EType target, oSFileOpenRights::EType rights, oSFileOpenPosition::EType position, bool binary)
{
	return binary ? BinaryFileMode(target, rights, position) : TextFileMode(target, rights, position);
}

// TextReadExisting prints as "[Existing|Read|Begin]". Text that doesn't fit is cut; with size 0
// nothing is written, so the buffer may then be unterminated.
char const* oCFileOpen::Print(char* buffer, unsigned size) const
{
	if (size)
		std::snprintf(buffer, size, "[%s|%s|%s]", oSFileOpenTarget::GetLabel(m_eTarget), oSFileOpenRights::GetLabel(m_eRights),
			oSFileOpenPosition::GetLabel(m_ePosition));
	return buffer;
}

// ---------------------------------------------------------------------------
// Handles

static oFile::oTWriteObserver s_poFileWriteObserver = nullptr;
// Handed back unchanged as the observer's first argument. The pair is read without a lock, hence
// the need to set it before other threads write.
static void* s_poFileWriteObserverUser = nullptr;

void oFile::SetWriteObserver(oTWriteObserver observer, void* user)
{
	s_poFileWriteObserver = observer;
	s_poFileWriteObserverUser = user;
}

void oFile::NotifyWrite(char const* path)
{
	if (s_poFileWriteObserver && path)
		s_poFileWriteObserver(s_poFileWriteObserverUser, path);
}

bool oFile::OpenFile(oFileHandle& handle, char const* path, oCFileOpen const& open)
{
	// Cleared before the checks, so a refused call can't leave the caller with an old handle. An
	// unsupported mode combination arrives here as an empty string and fails without reaching
	// fopen.
	handle = nullptr;
	char const* mode = open.GetFileMode();
	if (!path || !*path || !*mode)
		return false;
	handle = std::fopen(path, mode);
	// The observer is told at opening, before the caller has written anything, so it can't count
	// on finding the final content.
	if (handle && oSFileOpenRights::HasWrite(open.m_eRights))
		NotifyWrite(path);
	return handle != nullptr;
}

void oFile::CloseFile(oFileHandle& handle)
{
	if (handle)
		std::fclose(handle);
	handle = nullptr;
}

bool oFile::ReadFile(oFileHandle handle, void* buffer, std::uint64_t size, bool* atEnd)
{
	if (atEnd)
		*atEnd = false;
	if (size == 0)
		return true;
	// After a short read the buffer holds the bytes that did arrive and the stream has moved past
	// them; the caller must seek back to retry.
	std::size_t const n = std::fread(buffer, 1, size_t(size), handle);
	if (n == size)
		return true;
	if (atEnd)
		*atEnd = std::feof(handle) != 0;
	return false;
}

bool oFile::ReadFileAvailable(oFileHandle handle, void* buffer, std::uint64_t size, std::uint64_t& count)
{
	if (size == 0)
		return true;
	std::size_t const n = std::fread(buffer, 1, size_t(size), handle);
	count = n;
	// Zero bytes with the end flag set is still success, so a reading loop ends on a count of 0,
	// not on false.
	return n > 0 || std::feof(handle);
}

bool oFile::WriteFile(oFileHandle handle, void const* data, std::uint64_t size)
{
	if (size == 0)
		return true;
	// True means the stream accepted the bytes. They may still be in its buffer, so a full disk
	// can first show at a later flush or close.
	return std::fwrite(data, 1, size_t(size), handle) == size;
}

bool oFile::GetFileSize(oFileHandle handle, std::uint64_t& size)
{
	struct stat st;
	// The descriptor's size leaves out bytes still waiting in the stream's buffer; flush first
	// when measuring a file being written.
	if (fstat(fileno(handle), &st) == 0)
	{
		size = std::uint64_t(st.st_size);
		return true;
	}
	// For streams that have no descriptor behind them: measures by seeking to the end, then
	// restores the old position.
	long const old = std::ftell(handle);
	if (old < 0 || std::fseek(handle, 0, SEEK_END) != 0)
		return false;
	long const end = std::ftell(handle);
	std::fseek(handle, old, SEEK_SET);
	if (end < 0)
		return false;
	size = std::uint64_t(end);
	return true;
}

bool oFile::GetFilePosition(oFileHandle handle, std::uint64_t& position)
{
	off_t const p = ftello(handle);
	if (p < 0)
		return false;
	position = std::uint64_t(p);
	return true;
}

bool oFile::IsFileAtEnd(oFileHandle handle)
{
	// The flag is set by a read that runs into the end, not by position: after reading exactly the
	// last byte, or seeking to the end, this is still false.
	return feof_unlocked(handle) != 0;
}

bool oFile::SeekFileToPosition(oFileHandle handle, std::uint64_t position)
{
	return fseeko(handle, off_t(position), SEEK_SET) == 0;
}

bool oFile::SeekFileToBeginning(oFileHandle handle)
{
	return fseeko(handle, 0, SEEK_SET) == 0;
}

// The library's line read scans its own buffer for the line end instead of
// taking one byte per call; the results are those of a byte-by-byte read.
bool oFile::ReadFileTextLine(oFileHandle handle, char* buffer, unsigned size, bool* atEnd)
{
	if (atEnd)
		*atEnd = false;
	if (size == 0)
		return true;
	buffer[0] = 0;
	if (size == 1)
		return false;
	// The library call takes an int, so a larger size is capped rather than turning negative. The
	// unlocked calls here take no stream lock, so one handle must not be used by two threads at
	// once.
	int const readSize = size > 0x7FFFFFFFu ? 0x7FFFFFFF : int(size);
	if (!fgets_unlocked(buffer, readSize, handle))
	{
		// The buffer's content is unspecified after a read error, so it is emptied again.
		buffer[0] = 0;
		if (feof_unlocked(handle) && !ferror_unlocked(handle))
		{
			if (atEnd)
				*atEnd = true;
		}
		return false;
	}
	// With size 8, "abcdef\n" fits exactly with its terminator. "abcdefg\n" fills the buffer
	// before its line end and returns false, and the next call reads the remaining "\n".
	std::size_t const length = std::strlen(buffer);
	if (length && buffer[length - 1] == '\n')
		return true;
	if (ferror_unlocked(handle))
		return false;
	if (feof_unlocked(handle))
	{
		if (atEnd)
			*atEnd = true;
		return length > 0;
	}
	// The buffer filled up before the line end (or the line holds a NUL byte).
	return false;
}

// ---------------------------------------------------------------------------
// Paths

bool oFile::GetFileSize(char const* path, std::uint64_t& size)
{
	struct stat st;
	if (!path || stat(path, &st) != 0)
		return false;
	size = std::uint64_t(st.st_size);
	return true;
}

bool oFile::GetFileLastModifTime(char const* path, std::int64_t& time)
{
	struct stat st;
	if (!path || stat(path, &st) != 0)
		return false;
	time = std::int64_t(st.st_mtime);
	return true;
}

bool oFile::SetFileLastModifTime(char const* path, std::int64_t time)
{
	if (!path)
		return false;
	struct timespec times[2];
	// The first element is the access time, the second the modification time; both get whole
	// seconds.
	times[0].tv_sec = time_t(time);
	times[0].tv_nsec = 0;
	times[1] = times[0];
	return utimensat(AT_FDCWD, path, times, 0) == 0;
}

bool oFile::TouchFile(char const* path)
{
	if (!path || !*path)
		return false;
	// There is no O_TRUNC, so an existing file keeps its content. The null times below mean the
	// current time.
	int const fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
	if (fd < 0)
		return false;
	bool const ok = futimens(fd, nullptr) == 0;
	close(fd);
	NotifyWrite(path);
	return ok;
}

bool oFile::GetFileExists(char const* path)
{
	// Directories count as existing too, and a symbolic link whose target is missing does not,
	// because stat follows links.
	struct stat st;
	return path && stat(path, &st) == 0;
}

bool oFile::MoveFile(char const*, char const*)
{
	return false;
}

bool oFile::DeleteFile(char const* path, bool)
{
	return path && unlink(path) == 0;
}

// ---------------------------------------------------------------------------
// Replacing files whole

static unsigned s_uoFileReplaceCounter = 0;

// Temporaries are named "<path>~<writer's pid>-<serial><nanoseconds>" (hex),
// so that a later write can tell those of a writer that is gone. Before the
// pid had its separator they were "<path>~<hex>", whose writers are gone too.

static int oFileCreateUniqueBeside(char const* path, char* tempPath, unsigned tempPathSize)
{
	for (int attempt = 0; attempt < 100; ++attempt)
	{
		// Threads share the pid, so the atomic serial keeps their names apart. The final guarantee
		// is O_EXCL, which refuses a name already present.
		unsigned const serial = __atomic_add_fetch(&s_uoFileReplaceCounter, 1u, __ATOMIC_RELAXED);
		struct timespec now;
		clock_gettime(CLOCK_REALTIME, &now);
		int const n = std::snprintf(tempPath, tempPathSize, "%s~%x-%x%lx", path, unsigned(getpid()), serial, long(now.tv_nsec));
		if (n < 0 || unsigned(n) >= tempPathSize)
			return -1;
		// 0666 before the process mask, as for any new file.
		int const fd = open(tempPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
		// A name collision is worth another attempt with a new serial; any other error, such as a
		// missing folder, would recur with every name.
		if (fd >= 0 || errno != EEXIST)
			return fd;
	}
	return -1;
}

bool oFile::BeginReplaceFile(char const* path, oFileHandle& handle, char* tempPath, unsigned tempPathSize)
{
	handle = nullptr;
	if (tempPathSize)
		tempPath[0] = 0;
	if (!path || !*path)
		return false;
	struct stat st;
	// Renaming needs write permission on the folder, not on the file replaced, so without this
	// test a read-only target would be overwritten. A missing target passes.
	if (stat(path, &st) == 0 && (S_ISDIR(st.st_mode) || access(path, W_OK) != 0))
		return false;
	int const fd = oFileCreateUniqueBeside(path, tempPath, tempPathSize);
	if (fd < 0)
		return false;
	// On success the stream owns the descriptor and fclose closes it; on failure it is still ours
	// to close.
	handle = fdopen(fd, "wb");
	if (!handle)
	{
		close(fd);
		unlink(tempPath);
		return false;
	}
	return true;
}

bool oFile::EndReplaceFile(oFileHandle& handle, char const* tempPath, char const* path, bool commit)
{
	// A failed BeginReplaceFile leaves a null handle, so calling this afterwards is harmless and
	// returns false.
	if (!handle)
		return false;
	// Without commit, ok starts false and the steps below reduce to closing and unlinking.
	bool ok = commit && std::fflush(handle) == 0 && !std::ferror(handle);
	if (ok)
	{
		struct stat st;
		if (stat(path, &st) == 0)
			fchmod(fileno(handle), st.st_mode & 07777);
		// fsync sees just what the stream has handed to the system, hence the flush before it. It
		// must also precede the rename, or a power cut could leave the new name on incomplete
		// data.
		ok = fsync(fileno(handle)) == 0;
	}
	// fclose stands first in the expression so that it runs even when ok is already false;
	// otherwise the handle would leak.
	ok = (std::fclose(handle) == 0) && ok;
	handle = nullptr;
	if (ok)
		ok = std::rename(tempPath, path) == 0;
	if (!ok)
		unlink(tempPath);
	else
		NotifyWrite(path);
	return ok;
}

// The pid of the writer of a temporary named <tag> after "~", 0 for the
// older form without a pid, or -1 when tag is not a temporary's.
static long oFileTemporaryWriter(char const* tag)
{
	char const* dash = nullptr;
	char const* at = tag;
	for (; *at; ++at)
	{
		if (*at == '-' && !dash && at != tag)
			dash = at;
		else if (!std::isxdigit(static_cast<unsigned char>(*at)))
			return -1;
	}
	if (at == tag || (dash && dash + 1 == at))
		return -1;
	if (!dash)
		return 0;
	// A 32-bit pid prints as at most eight hex digits, so a longer field is some other file's. As
	// an example, "1a2b-3f0" yields 6699, while "-3f0", "12-" and "1-2-3" yield -1.
	if (dash - tag > 8)
		return -1;
	return std::strtol(std::string(tag, dash).c_str(), nullptr, 16);
}

unsigned oFile::RemoveStaleReplaceTemporaries(char const* path)
{
	if (!path || !*path)
		return 0;
	char const* slash = std::strrchr(path, '/');
	// "saves/a.sav" gives folder "saves" and prefix "a.sav~"; "/a" gives "/", and "a" gives ".".
	std::string const folder = !slash ? std::string(".") : slash == path ? std::string("/")
																		 : std::string(path, slash);
	std::string const prefix = std::string(slash ? slash + 1 : path) + "~";
	DIR* dir = opendir(folder.c_str());
	if (!dir)
		return 0;
	long const self = long(getpid());
	unsigned removed = 0;
	while (dirent* entry = readdir(dir))
	{
		if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0)
			continue;
		// Signal 0 sends nothing and just tests whether the process exists. A failure other than
		// ESRCH, such as lacking permission, means it may be alive, so the file stays. If the pid
		// has since been reused, the file stays as well. Writer 0, the older form, skips the test
		// and is removed.
		long const writer = oFileTemporaryWriter(entry->d_name + prefix.size());
		// Another thread of this program, or a program still running, may
		// be writing it.
		if (writer < 0 || writer == self || (writer > 0 && (kill(pid_t(writer), 0) == 0 || errno != ESRCH)))
			continue;
		std::string const file = folder + "/" + entry->d_name;
		struct stat st;
		// lstat does not follow links, so a symbolic link or directory with a matching name is
		// left alone.
		if (lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(file.c_str()) == 0)
			++removed;
	}
	closedir(dir);
	return removed;
}

bool oFile::SyncFolderOf(char const* path)
{
	if (!path || !*path)
		return false;
	char const* slash = std::strrchr(path, '/');
	std::string const folder = !slash ? std::string(".") : slash == path ? std::string("/")
																		 : std::string(path, slash);
	// A rename changes the folder's own data, which syncing the file doesn't cover. EndReplaceFile
	// doesn't call this; callers who need the new name to be durable do so after it succeeds.
	int const fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0)
		return false;
	bool const ok = fsync(fd) == 0;
	close(fd);
	return ok;
}

// ---------------------------------------------------------------------------
// Copy with metadata

static bool oFileCopyData(int in, int out)
{
	for (;;)
	{
		// The null offsets make both descriptors advance with each chunk of up to 1 GiB. If a call
		// fails after one full chunk, the loop below resumes at 1 GiB instead of starting over. A
		// result of 0 is the end of the input.
		ssize_t const n = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
		if (n == 0)
			return true;
		if (n < 0)
			break;
	}
	// Not supported between these file systems: plain reads and writes from
	// wherever the descriptors stand.
	char buffer[65536];
	for (;;)
	{
		ssize_t n = read(in, buffer, sizeof(buffer));
		if (n == 0)
			return true;
		if (n < 0)
		{
			if (errno == EINTR)
				continue;
			return false;
		}
		char const* p = buffer;
		// write may take fewer bytes than asked, so the rest is offered again until the block is
		// gone.
		while (n > 0)
		{
			ssize_t const w = write(out, p, size_t(n));
			if (w < 0)
			{
				if (errno == EINTR)
					continue;
				return false;
			}
			p += w;
			n -= w;
		}
	}
}

// Best effort, with no result: an attribute that can't be read or set is skipped, and the copy
// still succeeds. The list is a run of NUL-terminated names, so each step moves past a name and
// its terminator.
static void oFileCopyXattrs(int in, int out)
{
	ssize_t const listSize = flistxattr(in, nullptr, 0);
	if (listSize <= 0)
		return;
	char* names = static_cast<char*>(std::malloc(size_t(listSize)));
	ssize_t const got = names ? flistxattr(in, names, size_t(listSize)) : -1;
	for (char const* name = names; got > 0 && name < names + got; name += std::strlen(name) + 1)
	{
		ssize_t const valueSize = fgetxattr(in, name, nullptr, 0);
		if (valueSize < 0)
			continue;
		// The extra byte keeps the request above zero for an empty value, since malloc(0) may
		// return null and the attribute would be lost.
		void* value = std::malloc(size_t(valueSize) + 1);
		if (!value)
			continue;
		ssize_t const n = fgetxattr(in, name, value, size_t(valueSize));
		if (n >= 0)
			fsetxattr(out, name, value, size_t(n), 0); // a target that refuses one (a security label, say) keeps the rest
		std::free(value);
	}
	std::free(names);
}

bool oFile::CopyFile(char const* from, char const* to, bool)
{
	if (!from || !to)
		return false;
	int const in = open(from, O_RDONLY | O_CLOEXEC);
	if (in < 0)
		return false;
	struct stat st;
	// Checked on the open descriptor, so the file examined is the one copied. Directories and
	// devices are refused.
	if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode))
	{
		close(in);
		return false;
	}
	char tempPath[4096];
	int const out = oFileCreateUniqueBeside(to, tempPath, sizeof(tempPath));
	if (out < 0)
	{
		close(in);
		return false;
	}
	bool ok = oFileCopyData(in, out);
	if (ok)
	{
		// Attributes go first because setting user attributes needs write permission, which the
		// copied mode may take away. Times go last because writing the data changes the
		// modification time.
		oFileCopyXattrs(in, out);
		ok = fchmod(out, st.st_mode & 07777) == 0;
		struct timespec times[2] = {st.st_atim, st.st_mtim};
		ok = futimens(out, times) == 0 && ok;
	}
	close(in);
	ok = close(out) == 0 && ok;
	// If the target is a directory the rename fails, and the temporary is removed like after any
	// other failure.
	if (ok)
		ok = std::rename(tempPath, to) == 0;
	if (!ok)
		unlink(tempPath);
	else
		oFile::NotifyWrite(to);
	return ok;
}
