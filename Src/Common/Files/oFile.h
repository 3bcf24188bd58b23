#pragma once
// Whole-file reads and writes, file dates and permissions, directories
// (creation, listing, clean-up), the user's folders, generated output files,
// a file-change watcher and a small CSV writer. Directory paths end with '/'.
// Failures are false, empty or zero results; nothing is shown to the user.

#include "Files/oFileOpen.h"
#include "Kernel/Runtime/oCall.h"
#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

#include <cstdint>

class oIWriteTextStream;

// --- handle and path functions on engine strings -------------------------------

namespace oFile
{
	bool OpenFile(oFileHandle& handle, oCTStr<char> const& path, oCFileOpen const& open);
	bool GetFileSize(oCTStr<char> const& path, std::uint64_t& size);
	bool GetFileLastModifTime(oCTStr<char> const& path, std::int64_t& time);
	bool SetFileLastModifTime(oCTStr<char> const& path, std::int64_t time);
	bool TouchFile(oCTStr<char> const& path);
	bool GetFileExists(oCTStr<char> const& path);
	bool MoveFile(oCTStr<char> const& from, oCTStr<char> const& to);
	bool DeleteFile(oCTStr<char> const& path, bool flag = false);
	bool CopyFile(oCTStr<char> const& from, oCTStr<char> const& to, bool flag = false);

	// The user's data folder ($XDG_DATA_HOME, else ~/.local/share), with "/".
	oCTString<char> GetCurrentUserDirectory();
	typedef oCTString<char> (*oTSaveGameDirectoryProvider)();
	void SetCurrentUserSaveGameDirectoryProvider(oTSaveGameDirectoryProvider provider);
	oTSaveGameDirectoryProvider GetCurrentUserSaveGameDirectoryProvider();
	// The provider's answer when one is set, else GetCurrentUserDirectory().
	oCTString<char> GetCurrentUserSaveGameDirectory();

	// The output folder beside the executable ("<exe>.<folder or Out>/"), then
	// baseName, "_", the time in seconds since the epoch and extension. When
	// that file exists already (two reports in one second), "_2", "_3"... is
	// put before the extension so that no report replaces another.
	void GetOutputFilePath(oCTString<char>& out, oCTStr<char> const& folderName, oCTStr<char> const& baseName, oCTStr<char> const& extension);
	typedef oCTCall1<oIWriteTextStream&, bool> oTOutputWriter;
	// Creates a new output file and lets the writer fill it; the writer's result.
	bool WriteOutputTextFile(oCTStr<char> const& folderName, oCTStr<char> const& baseName, oTOutputWriter const& writer, bool open,
		oCTStr<char> const& extension = oCTStrLiteral<char>(".txt"));
	bool WriteOutputTextFile(oCTStr<char> const& folderName, oCTStr<char> const& baseName, oCTStr<char> const& text, bool open,
		oCTStr<char> const& extension = oCTStrLiteral<char>(".txt"));
	// The path of the last output file written by this thread (empty before).
	oCTString<char> const& _GetLastOutputFilePath();
} // namespace oFile

// --- whole files -------------------------------------------------------------------

// The bytes of the file; false when it cannot be opened or sized.
bool oGetTextFileContent(oCTStr<char> const& path, oCTString<char>& text);
// The lines of a text file, each without its "\n" or "\r\n" end. False when
// the file cannot be read, is larger than maxBytes (checked before anything is
// read) or holds a line longer than maxLineLength; then problem, when given,
// says which of the last two it was (empty otherwise).
bool oGetTextFileLines(oCTStr<char> const& path, oCTVector<oCTString<char>>& lines, std::uint32_t maxLineLength, std::uint64_t maxBytes,
	oCTString<char>* problem = nullptr);
// An empty file is true with bytes untouched; a failed read frees bytes.
bool oGetBinaryFileContent(oCTStr<char> const& path, oCTVector<std::uint8_t>& bytes);
// The whole-file writes replace the file in one rename once everything is
// written: a failed write leaves the previous file as it was.
bool oWriteBinaryFile(oCTStr<char> const& path, void const* data, std::uint64_t size);
bool oWriteTextFile(oCTStr<char> const& path, oCTStr<char> const& text);
// The wide text (one code point per element) as UTF-8, without byte-order
// mark; true when something was written.
bool oWriteUtf8TextFile(oCTStr<char> const& path, oCTStr<wchar_t> const& text);
std::uint64_t oGetFileSize(oCTStr<char> const& path);
std::int64_t oGetFileLastModifTime(oCTStr<char> const& path);
// True when the path cannot be examined or its owner may not write it.
bool oFileIsReadOnly(oCTStr<char> const& path);
// true: 0444; false: adds the owner's write permission.
bool oSetFileReadOnly(oCTStr<char> const& path, bool readOnly);
// Keeps a generated block between beginMarker and endMarker inside a text
// file: replaces the block, or inserts it before insertBefore (or at the end
// when that is missing). A begin marker without its end marker after it is
// refused without writing. A read-only file is written only with
// forceWritable, after making it writable.
bool oInsertTextFileSection(oCTStr<char> const& path, oCTStr<char> const& beginMarker, oCTStr<char> const& endMarker,
	oCTStr<char> const& content, oCTStr<char> const& insertBefore, bool forceWritable);

// --- directories -----------------------------------------------------------------

struct oSDirectoryContentEntry
{
	oCTString<char> m_sName;
	oCTString<char> m_sFullPath; // empty unless full paths were asked for
};
typedef oCTVector<oSDirectoryContentEntry> oCDirectoryContent;

struct oSDirectoryCreate
{
	enum EType : std::int32_t
	{
		AcceptExisting = 0,
		MustCreate = 1,
	};
};

bool oDirectoryExists(oCTStr<char> const& path);
bool oCreateDirectory(oCTStr<char> const& path, oSDirectoryCreate::EType mode, bool hierarchy);
// Filters are shell patterns ("*", "name~*"), matched with case.
bool oGetDirectoryFiles(oCTStr<char> const& path, oCDirectoryContent& content, oCTStr<char> const& filter, bool fullPaths);
bool oGetDirectorySubDirectories(oCTStr<char> const& path, oCDirectoryContent& content, oCTStr<char> const& filter, bool fullPaths);
bool oGetDirectoryFilesRecursive(oCTStr<char> const& path, oCDirectoryContent& content, oCTStr<char> const& filter, bool fullPaths);
// Removes every file below path; the directories stay.
bool oDeleteDirectoryContent(oCTStr<char> const& path);
// Removes the files and the directories below path, and path itself.
bool oDeleteDirectory(oCTStr<char> const& path, bool flag = false);
// Not available on this platform: false, so callers take their fallbacks.
inline bool oMoveDirectory(oCTStr<char> const&, oCTStr<char> const&) { return false; }
inline bool oCopyDirectory(oCTStr<char> const&, oCTStr<char> const&) { return false; }
inline bool oDirectoryIsEmpty(oCTStr<char> const&) { return false; }
inline bool oDirectoryHasSubDirectories(oCTStr<char> const&) { return false; }
inline bool oDirectoryHasFiles(oCTStr<char> const&) { return false; }

namespace oPlatform
{
	// Writes the text to a temporary ".txt" file; opening it is not available here.
	bool OpenTextEditor(oCTStr<char> const& text);
	inline bool ExecuteProcess(oCTStr<char> const&, oCTStr<char> const&) { return false; }
	inline oCTString<char> FileChooserDialog(oCTStr<char> const&, oCTStr<char> const&) { return oCTString<char>(); }
} // namespace oPlatform

// --- change watching -----------------------------------------------------------------

class oCFileDateChecker
{
public:
	explicit oCFileDateChecker(std::uint32_t intervalSeconds = 1) : m_uInterval(intervalSeconds) {}
	void SetInterval(std::uint32_t seconds) { m_uInterval = seconds; }
	void SetPath(oCTStr<char> const& path, bool takeCurrentDate);
	void ClearPath();
	// At most one look at the file per interval; true when its modification
	// time changed to a non-zero value since the last look.
	bool IsModified();
	oCTString<char> const& GetPath() const { return m_sPath; }

private:
	oCTString<char> m_sPath;
	std::uint32_t m_uInterval;
	std::int64_t m_iLastCheck = 0;
	std::int64_t m_iReferenceTime = 0;
};

// --- CSV ---------------------------------------------------------------------------------

// Every cell is written between double quotes and followed by ", "; a double
// quote inside a cell is doubled.
class oCCsvWriter
{
public:
	explicit oCCsvWriter(oIWriteTextStream& stream) : m_pStream(&stream) {}
	void AddCell(oCTStr<char> const& text);
	void EndRow();
	std::int32_t GetColumnCount() const { return m_iColumnCount; }
	std::uint32_t GetRowCount() const { return m_uRowCount; }

private:
	oIWriteTextStream* m_pStream;
	std::int32_t m_iColumnCount = -1;
	std::uint32_t m_uRowCount = 0;
	std::uint32_t m_uCellCount = 0;
};
