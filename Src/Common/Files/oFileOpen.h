#pragma once
// File open modes and the handle-level file functions: the engine's only door
// to the file system. Paths are 8-bit, '/'-separated; failures are false
// results, nothing throws and nothing is shown.

#include <cstdint>
#include <cstdio>

using oFileHandle = std::FILE*;

struct oSFileOpenTarget
{
	enum EType : std::int32_t
	{
		New,
		Existing,
		Any
	};
	static char const* GetLabel(EType type);
};

struct oSFileOpenRights
{
	enum EType : std::int32_t
	{
		Read,
		Write,
		Both
	};
	static char const* GetLabel(EType type);
	static bool HasRead(EType rights) { return rights != Write; }
	static bool HasWrite(EType rights) { return rights != Read; }
};

struct oSFileOpenPosition
{
	enum EType : std::int32_t
	{
		Begin,
		End
	};
	static char const* GetLabel(EType type);
};

struct oSFileCreateMode
{
	enum EType : std::int32_t
	{
		Always,
		New
	};
	static char const* GetLabel(EType type);
};

class oCFileOpen
{
public:
	constexpr oCFileOpen(oSFileOpenTarget::EType target, oSFileOpenRights::EType rights, oSFileOpenPosition::EType position, bool binary)
		: m_eTarget(target), m_eRights(rights), m_ePosition(position), m_bBinary(binary)
	{
	}

	// The system-library mode string; empty when the combination is not supported.
	static char const* FileMode(oSFileOpenTarget::EType target, oSFileOpenRights::EType rights, oSFileOpenPosition::EType position, bool binary);
	static char const* BinaryFileMode(oSFileOpenTarget::EType target, oSFileOpenRights::EType rights, oSFileOpenPosition::EType position);
	static char const* TextFileMode(oSFileOpenTarget::EType target, oSFileOpenRights::EType rights, oSFileOpenPosition::EType position);
	char const* GetFileMode() const { return FileMode(m_eTarget, m_eRights, m_ePosition, m_bBinary); }

	// "[target|rights|position]" into buffer (always terminated); returns buffer.
	char const* Print(char* buffer, unsigned size) const;

	static oCFileOpen const TextReadExisting;
	static oCFileOpen const TextWriteNew;
	static oCFileOpen const BinaryReadExisting;
	static oCFileOpen const BinaryWriteNew;
	static oCFileOpen const BinaryWriteExistingStart;

	oSFileOpenTarget::EType m_eTarget;
	oSFileOpenRights::EType m_eRights;
	oSFileOpenPosition::EType m_ePosition;
	bool m_bBinary;
};

inline oCFileOpen const oCFileOpen::TextReadExisting{oSFileOpenTarget::Existing, oSFileOpenRights::Read, oSFileOpenPosition::Begin, false};
inline oCFileOpen const oCFileOpen::TextWriteNew{oSFileOpenTarget::New, oSFileOpenRights::Write, oSFileOpenPosition::Begin, false};
inline oCFileOpen const oCFileOpen::BinaryReadExisting{oSFileOpenTarget::Existing, oSFileOpenRights::Read, oSFileOpenPosition::Begin, true};
inline oCFileOpen const oCFileOpen::BinaryWriteNew{oSFileOpenTarget::New, oSFileOpenRights::Write, oSFileOpenPosition::Begin, true};
inline oCFileOpen const oCFileOpen::BinaryWriteExistingStart{oSFileOpenTarget::Existing, oSFileOpenRights::Write, oSFileOpenPosition::Begin, true};

namespace oFile
{
	// On failure the handle is null and the result false.
	bool OpenFile(oFileHandle& handle, char const* path, oCFileOpen const& open);
	void CloseFile(oFileHandle& handle);
	// Exactly size bytes; atEnd (cleared first) tells a short read at the end of the file.
	bool ReadFile(oFileHandle handle, void* buffer, std::uint64_t size, bool* atEnd = nullptr);
	// Up to size bytes; true when at least one byte was read or the end was reached.
	bool ReadFileAvailable(oFileHandle handle, void* buffer, std::uint64_t size, std::uint64_t& count);
	bool WriteFile(oFileHandle handle, void const* data, std::uint64_t size);
	bool GetFileSize(oFileHandle handle, std::uint64_t& size);
	bool GetFilePosition(oFileHandle handle, std::uint64_t& position);
	bool IsFileAtEnd(oFileHandle handle);
	bool SeekFileToPosition(oFileHandle handle, std::uint64_t position);
	bool SeekFileToBeginning(oFileHandle handle);
	// One line with its line end ('\r' too) into buffer, terminated. True for a
	// complete line, or a last line without '\n' (atEnd set). False at the end
	// of the file (atEnd set), on a read error, or when the line has more than
	// size - 2 characters before its '\n' (atEnd clear, the rest stays unread).
	bool ReadFileTextLine(oFileHandle handle, char* buffer, unsigned size, bool* atEnd = nullptr);

	bool GetFileSize(char const* path, std::uint64_t& size);
	bool GetFileLastModifTime(char const* path, std::int64_t& time);
	// Sets the modification (and access) time, in seconds since the epoch.
	bool SetFileLastModifTime(char const* path, std::int64_t time);
	// Sets the file's times to now, creating an empty file when it is missing.
	bool TouchFile(char const* path);
	bool GetFileExists(char const* path);
	// Not available: false, so that callers take their copy-and-delete path.
	bool MoveFile(char const* from, char const* to);
	bool DeleteFile(char const* path, bool flag = false);
	// Data, permissions, times and extended attributes; an existing target is
	// replaced only once the copy is complete.
	bool CopyFile(char const* from, char const* to, bool flag = false);

	// Writes that must never destroy the previous file: BeginReplaceFile opens a
	// new, uniquely named temporary file beside path (tempPath receives its
	// name); EndReplaceFile with commit flushes it to disk, gives it the
	// permissions of the file it replaces and renames it over path in one step.
	// Without commit, or when anything fails, the temporary file is removed and
	// path is left as it was. A read-only target is refused.
	bool BeginReplaceFile(char const* path, oFileHandle& handle, char* tempPath, unsigned tempPathSize);
	bool EndReplaceFile(oFileHandle& handle, char const* tempPath, char const* path, bool commit);
	// Removes the temporaries BeginReplaceFile left beside path when their
	// writer was killed between its write and its rename: only files of
	// their name pattern, and only those of a program no longer running.
	// Scans path's folder: for folders of a few files (saves, profiles).
	// Answers how many it removed.
	unsigned RemoveStaleReplaceTemporaries(char const* path);
	// Flushes the folder that holds path ("." for a bare name) to disk, so that
	// a file just renamed into it keeps its new name through a power cut.
	bool SyncFolderOf(char const* path);

	// Told the path of each file these functions (and the file streams) create
	// or change, once that succeeded: opened for writing, replaced, copied to,
	// touched. One observer for the process, called on the writing thread; set
	// it before other threads write (a tool that lists its outputs). Null
	// stops the telling. A writer that renames a file of its own into place,
	// or leaves one alone because it already holds what it would write, tells
	// it with NotifyWrite.
	typedef void (*oTWriteObserver)(void* user, char const* path);
	void SetWriteObserver(oTWriteObserver observer, void* user);
	void NotifyWrite(char const* path);
} // namespace oFile
