/*
 * Implements file and directory work on engine strings over the POSIX calls. Path views are first
 * copied into terminated strings and then handed to the char-pointer overloads or the system.
 * Whole-file writes share one route, oWriteBinaryFile, which writes a temporary file and then puts
 * it in the target's place. The directory functions build on a common listing that appends names
 * directly to the path, so directory paths must end with a separator. Failures come back as false
 * or 0, and work already done, such as deleted files, is not undone.
 */
#include "Files/oFile.h"

#include "Files/oStream.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Strings/oUnicode.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

// A terminated copy of a path view for the system calls.
static oCTString<char> oFilePathZ(oCTStr<char> const& path)
{
	return oCTString<char>(path.GetPtr(), path.GetLength());
}

// --- handle and path functions on engine strings -------------------------------

bool oFile::OpenFile(oFileHandle& handle, oCTStr<char> const& path, oCFileOpen const& open)
{
	// The temporary copy lives until the end of this full expression, so its pointer stays valid
	// for the whole nested call.
	return OpenFile(handle, oFilePathZ(path).GetPtr(), open);
}

bool oFile::GetFileSize(oCTStr<char> const& path, std::uint64_t& size)
{
	return GetFileSize(oFilePathZ(path).GetPtr(), size);
}

bool oFile::GetFileLastModifTime(oCTStr<char> const& path, std::int64_t& time)
{
	return GetFileLastModifTime(oFilePathZ(path).GetPtr(), time);
}

bool oFile::SetFileLastModifTime(oCTStr<char> const& path, std::int64_t time)
{
	return SetFileLastModifTime(oFilePathZ(path).GetPtr(), time);
}

bool oFile::TouchFile(oCTStr<char> const& path)
{
	return TouchFile(oFilePathZ(path).GetPtr());
}

bool oFile::GetFileExists(oCTStr<char> const& path)
{
	return GetFileExists(oFilePathZ(path).GetPtr());
}

bool oFile::MoveFile(oCTStr<char> const&, oCTStr<char> const&)
{
	return false;
}

bool oFile::DeleteFile(oCTStr<char> const& path, bool flag)
{
	return DeleteFile(oFilePathZ(path).GetPtr(), flag);
}

bool oFile::CopyFile(oCTStr<char> const& from, oCTStr<char> const& to, bool flag)
{
	return CopyFile(oFilePathZ(from).GetPtr(), oFilePathZ(to).GetPtr(), flag);
}

// --- user folders and output files ------------------------------------------------

static oFile::oTSaveGameDirectoryProvider s_pfoFileSaveGameDirectoryProvider = nullptr;

oCTString<char> oFile::GetCurrentUserDirectory()
{
	oCTString<char> out;
	char const* dataHome = std::getenv("XDG_DATA_HOME");
	// A relative XDG_DATA_HOME is ignored, as the XDG rules ask. The fallback for HOME=/home/user
	// is "/home/user/.local/share/", and for an unset or empty HOME "/tmp/.local/share/".
	if (dataHome && dataHome[0] == '/')
		out = dataHome;
	else
	{
		char const* home = std::getenv("HOME");
		out = home && *home ? home : "/tmp";
		out += "/.local/share";
	}
	oFilePath::AddEndingSeparatorIfNone(out);
	return out;
}

void oFile::SetCurrentUserSaveGameDirectoryProvider(oTSaveGameDirectoryProvider provider)
{
	s_pfoFileSaveGameDirectoryProvider = provider;
}

oFile::oTSaveGameDirectoryProvider oFile::GetCurrentUserSaveGameDirectoryProvider()
{
	return s_pfoFileSaveGameDirectoryProvider;
}

oCTString<char> oFile::GetCurrentUserSaveGameDirectory()
{
	// A null provider means the general user directory. A provider's path is passed on as it is,
	// with no separator added, so the provider has to supply it.
	return s_pfoFileSaveGameDirectoryProvider ? s_pfoFileSaveGameDirectoryProvider() : GetCurrentUserDirectory();
}

void oFile::GetOutputFilePath(oCTString<char>& out, oCTStr<char> const& folderName, oCTStr<char> const& baseName, oCTStr<char> const& extension)
{
	oCTString<char> stem;
	oPlatform::GetOutputDirectory(stem, folderName);
	stem += baseName;
	// The name carries the time in seconds, and a serial from 2 up when that is taken:
	// "log_1700000000.txt", then "log_1700000000_2.txt". The extension must bring its own dot.
	stem.AddPrint("_%lld", static_cast<long long>(std::time(nullptr)));
	out = stem;
	out += extension;
	// The bound ends the search even if every name is in use, so the result is not guaranteed to
	// be free; a caller that must not overwrite has to create the file exclusively.
	for (unsigned serial = 2; GetFileExists(out) && serial < 100000; ++serial)
	{
		out = stem;
		out.AddPrint("_%u", serial);
		out += extension;
	}
}

// One path per thread, so writers on different threads do not replace each other's. The reference
// handed out changes with the next output written on the same thread.
static thread_local oCTString<char> t_soFileLastOutputPath;

oCTString<char> const& oFile::_GetLastOutputFilePath()
{
	return t_soFileLastOutputPath;
}

bool oFile::WriteOutputTextFile(oCTStr<char> const& folderName, oCTStr<char> const& baseName, oTOutputWriter const& writer, bool open,
	oCTStr<char> const& extension)
{
	// With no writer there is nothing to do: success, and no file is created.
	if (writer.IsEmpty())
		return true;
	oCFileTextStream stream;
	oCTString<char> path;
	// The name is free when chosen, but another writer may take it first:
	// create it exclusively and choose again when that happens.
	for (int attempt = 0; attempt < 8 && !stream.IsOpen(); ++attempt)
	{
		GetOutputFilePath(path, folderName, baseName, extension);
		oCreateDirectory(oFilePath::GetDirectory(path), oSDirectoryCreate::AcceptExisting, false);
		// errno is tested straight after the open, before another call can change it. A name taken
		// meanwhile leads to a new attempt, up to eight in all; any other error ends the loop.
		if (!stream.OpenAsWriteNew(path) && errno != EEXIST)
			break;
	}
	if (!stream.IsOpen())
		return false;
	// Recorded before the writer runs, so the path is known even when the writer reports failure.
	t_soFileLastOutputPath = path;
	bool const result = writer.Call(stream);
	stream.Close();
	(void)open; // handing the file to an editor is not available here
	return result;
}

namespace
{
	struct oSFileTextPrinter
	{
		oCTStr<char> m_sText;
		// The text is passed as an argument and not as the format, so a '%' in it is printed as it
		// stands. Empty text counts as success whatever PrintF returns.
		bool Write(oIWriteTextStream& stream) { return stream.PrintF("%s", oCTString<char>(m_sText.GetPtr(), m_sText.GetLength()).GetPtr()) || m_sText.IsEmpty(); }
	};
} // namespace

bool oFile::WriteOutputTextFile(oCTStr<char> const& folderName, oCTStr<char> const& baseName, oCTStr<char> const& text, bool open,
	oCTStr<char> const& extension)
{
	oSFileTextPrinter printer{text};
	// The writer refers to the local printer, which is enough because the call has finished with
	// it before this returns.
	return WriteOutputTextFile(folderName, baseName, oTOutputWriter(&printer, &oSFileTextPrinter::Write), open, extension);
}

bool oPlatform::OpenTextEditor(oCTStr<char> const& text)
{
	oCTString<char> path = oFilePath::GetTemporaryFileName(oCTStr<char>());
	if (path.IsEmpty())
		return false;
	oFile::DeleteFile(path); // the name was reserved by an empty file
	path += ".txt";
	return oWriteTextFile(path, text);
}

// --- whole files -------------------------------------------------------------------

bool oGetTextFileContent(oCTStr<char> const& path, oCTString<char>& text)
{
	oFileHandle handle = nullptr;
	if (!oFile::OpenFile(handle, path, oCFileOpen::BinaryReadExisting))
		return false;
	std::uint64_t size = 0;
	// The size has to fit the 32-bit length of a string. If opening or this test fails, the
	// caller's text is unchanged; a failed read clears it.
	bool ok = oFile::GetFileSize(handle, size) && size < c_uStrMaxLength;
	if (ok)
	{
		text.Clear();
		if (size)
		{
			char* buffer = text.Resize(std::uint32_t(size));
			ok = buffer && oFile::ReadFile(handle, buffer, size);
			if (ok)
				text._SetLength(std::uint32_t(size));
			else
				text.Clear();
		}
	}
	oFile::CloseFile(handle);
	return ok;
}

bool oGetTextFileLines(oCTStr<char> const& path, oCTVector<oCTString<char>>& lines, std::uint32_t maxLineLength, std::uint64_t maxBytes,
	oCTString<char>* problem)
{
	lines.Clear();
	if (problem)
		problem->Clear();
	std::uint64_t size = 0;
	if (!oFile::GetFileSize(path, size))
		return false;
	// Tested before loading, so a file over the limit is not brought into memory.
	if (size > maxBytes)
	{
		if (problem)
			problem->Print("'%s' is larger than %llu bytes", path.GetPtr(), (unsigned long long)maxBytes);
		return false;
	}
	oCTString<char> text;
	if (!oGetTextFileContent(path, text))
		return false;
	std::uint32_t start = 0;
	std::uint32_t const n = text.GetLength();
	while (start < n)
	{
		std::uint32_t end = start;
		while (end < n && text[end] != '\n')
			++end;
		// Drops one '\r' before the '\n': "a\r\nb\n" gives "a" and "b". A final line break adds no
		// empty line, but "a\n\nb" keeps the empty one in the middle. The limit below applies to
		// the length without line ending.
		std::uint32_t length = end - start;
		if (length && text[start + length - 1] == '\r')
			--length;
		if (length > maxLineLength)
		{
			if (problem)
				problem->Print("'%s': a line is longer than %u characters", path.GetPtr(), maxLineLength);
			// A line over the limit rejects the whole file, so the caller does not get a partial
			// list.
			lines.Clear();
			return false;
		}
		lines.Add() = oCTString<char>(text.GetPtr() + start, length);
		start = end + 1;
	}
	return true;
}

bool oGetBinaryFileContent(oCTStr<char> const& path, oCTVector<std::uint8_t>& bytes)
{
	oFileHandle handle = nullptr;
	if (!oFile::OpenFile(handle, path, oCFileOpen::BinaryReadExisting))
		return false;
	std::uint64_t size = 0;
	// Keeps the size within the 32 bits that SetLength is given below.
	bool ok = oFile::GetFileSize(handle, size) && size < 0xFFFFFFFFu;
	if (ok && size)
	{
		bytes.SetLength(unsigned(size));
		ok = oFile::ReadFile(handle, bytes.GetData(), size);
		if (!ok)
			bytes.Clear();
	}
	oFile::CloseFile(handle);
	return ok;
}

bool oWriteBinaryFile(oCTStr<char> const& path, void const* data, std::uint64_t size)
{
	oCTString<char> const target = oFilePathZ(path);
	oFileHandle handle = nullptr;
	char tempPath[4096];
	if (!oFile::BeginReplaceFile(target.GetPtr(), handle, tempPath, sizeof(tempPath)))
		return false;
	bool const written = oFile::WriteFile(handle, data, size);
	// A failed write is handed on instead of returning early, so the handle and the temporary path
	// reach EndReplaceFile in both cases.
	return oFile::EndReplaceFile(handle, tempPath, target.GetPtr(), written);
}

bool oWriteTextFile(oCTStr<char> const& path, oCTStr<char> const& text)
{
	return oWriteBinaryFile(path, text.GetPtr(), text.GetLength());
}

bool oWriteUtf8TextFile(oCTStr<char> const& path, oCTStr<wchar_t> const& text)
{
	oCTString<char> utf8;
	oSUnicode::EncodeToUtf8(utf8, text);
	// Text that encodes to nothing gives false and leaves the target file untouched.
	return utf8.IsNotEmpty() && oWriteBinaryFile(path, utf8.GetPtr(), utf8.GetLength());
}

std::uint64_t oGetFileSize(oCTStr<char> const& path)
{
	std::uint64_t size = 0;
	// 0 stands for an empty file as well as for one whose size cannot be read.
	return oFile::GetFileSize(path, size) ? size : 0;
}

std::int64_t oGetFileLastModifTime(oCTStr<char> const& path)
{
	std::int64_t time = 0;
	return oFile::GetFileLastModifTime(path, time) ? time : 0;
}

bool oFileIsReadOnly(oCTStr<char> const& path)
{
	struct stat st;
	// A file that cannot be examined counts as read-only. The test looks at the owner's write bit,
	// not at the rights of the running process.
	return stat(oFilePathZ(path).GetPtr(), &st) != 0 || (st.st_mode & S_IWUSR) == 0;
}

bool oSetFileReadOnly(oCTStr<char> const& path, bool readOnly)
{
	oCTString<char> const z = oFilePathZ(path);
	// Setting read-only replaces all permission bits, while the way back adds just the owner's
	// write bit: 0755 becomes 0444 and then 0644. The 07777 mask removes the file type from the
	// mode.
	if (readOnly)
		return chmod(z.GetPtr(), 0444) == 0;
	struct stat st;
	return stat(z.GetPtr(), &st) == 0 && chmod(z.GetPtr(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool oInsertTextFileSection(oCTStr<char> const& path, oCTStr<char> const& beginMarker, oCTStr<char> const& endMarker,
	oCTStr<char> const& content, oCTStr<char> const& insertBefore, bool forceWritable)
{
	oCTString<char> old;
	if (!oGetTextFileContent(path, old))
		return false;
	oCTString<char> text;
	// An existing block is replaced, else a new one goes before the insertion text, else at the
	// end. An empty marker or insertion text counts as not found.
	std::uint32_t const begin = beginMarker.IsEmpty() ? c_uStrNotFound : old.FindFirstIndex(beginMarker);
	std::uint32_t const before = insertBefore.IsEmpty() ? c_uStrNotFound : old.FindFirstIndex(insertBefore);
	if (begin != c_uStrNotFound)
	{
		// The end marker must follow the begin marker, or the tail is unknown.
		oCTStr<char> const afterBegin = old + (begin + beginMarker.GetLength());
		std::uint32_t const endRelative = afterBegin.FindFirstIndex(endMarker);
		if (endMarker.IsEmpty() || endRelative == c_uStrNotFound)
			return false;
		// For "a<B>x<E>c" with markers "<B>" and "<E>", begin is 1 and endRelative 1, so tail = 1
		// + 3 + 1 + 3 = 8, the index of "c". The content "y" then gives "a<B>y<E>c".
		std::uint32_t const tail = begin + beginMarker.GetLength() + endRelative + endMarker.GetLength();
		text.AddRange(old, 0, begin);
		text += beginMarker;
		text += content;
		text += endMarker;
		text.AddRange(old, tail, old.GetLength() - tail);
	}
	else if (before != c_uStrNotFound)
	{
		text.AddRange(old, 0, before);
		text += beginMarker;
		text += content;
		text += endMarker;
		text.AddRange(old, before, old.GetLength() - before);
	}
	else
	{
		// No marker and no insertion point: the block goes at the end.
		text = old;
		text += beginMarker;
		text += content;
		text += endMarker;
	}
	// Repeating a call with the same content ends here without a write, so the file keeps its
	// date. It also lets an up-to-date read-only file succeed, since write access is checked
	// afterwards.
	if (text.Equals(old))
		return true;
	if (oFileIsReadOnly(path) && !(forceWritable && oSetFileReadOnly(path, false)))
		return false;
	return oWriteTextFile(path, text);
}

// --- directories -----------------------------------------------------------------

bool oDirectoryExists(oCTStr<char> const& path)
{
	struct stat st;
	// stat follows links, so a link to a directory counts as one.
	return stat(oFilePathZ(path).GetPtr(), &st) == 0 && S_ISDIR(st.st_mode);
}

static bool oFileCreateOneDirectory(oCTString<char> const& path, oSDirectoryCreate::EType mode)
{
	// With MustCreate an existing directory reaches mkdir, which fails on it.
	if (mode == oSDirectoryCreate::AcceptExisting && oDirectoryExists(path))
		return true;
	return mkdir(path.GetPtr(), 0777) == 0;
}

bool oCreateDirectory(oCTStr<char> const& path, oSDirectoryCreate::EType mode, bool hierarchy)
{
	oCTString<char> const z = oFilePathZ(path);
	if (z.IsEmpty())
		return false;
	if (hierarchy && z.GetLength() > 1)
	{
		// The last character is left out so that a trailing slash is not taken for the parent's:
		// "/a/b/c/" gives the parent "/a/b/". A slash at index 0 is the root, which needs no
		// creating. Missing parents are made from the top down by the recursion.
		oCTStr<char> const withoutLast(z.GetPtr(), z.GetLength() - 1);
		std::uint32_t const slash = withoutLast.FindLastIndex('/');
		if (slash != c_uStrNotFound && slash > 0)
		{
			oCTString<char> const parent(z.GetPtr(), slash + 1);
			if (!oDirectoryExists(parent) && !oCreateDirectory(parent, oSDirectoryCreate::MustCreate, true))
				return false;
		}
	}
	return oFileCreateOneDirectory(z, mode);
}

namespace
{
	enum class oEFileListKind
	{
		Files,
		Directories,
	};
} // namespace

static bool oFileListDirectory(oCTStr<char> const& path, oCDirectoryContent& content, oCTStr<char> const& filter, bool fullPaths, oEFileListKind kind)
{
	oCTString<char> const directory = oFilePathZ(path);
	DIR* dir = opendir(directory.GetPtr());
	if (!dir)
		return false;
	oCTString<char> const pattern = oFilePathZ(filter);
	// An empty filter or "*" skips fnmatch and so includes names starting with a dot. Other
	// patterns need the dot spelled out: "*.txt" does not match ".a.txt". The deleting functions
	// pass "*" and rely on seeing hidden entries.
	bool const all = pattern.IsEmpty() || pattern.Equals("*");
	while (struct dirent* entry = readdir(dir))
	{
		char const* name = entry->d_name;
		if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
			continue;
		unsigned char type = entry->d_type;
		if (type == DT_UNKNOWN)
		{
			// Some file systems do not tell the kind in the listing.
			oCTString<char> full = directory;
			full += name;
			struct stat st;
			if (lstat(full.GetPtr(), &st) != 0)
				continue;
			type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG
																	  : DT_LNK;
		}
		// Links and special files are never listed, so no walk leaves the tree.
		if (type != (kind == oEFileListKind::Directories ? DT_DIR : DT_REG))
			continue;
		if (!all && fnmatch(pattern.GetPtr(), name, FNM_PERIOD) != 0)
			continue;
		// Entries are added to what the list already holds; the recursive listing relies on this
		// to gather all folders in one list.
		oSDirectoryContentEntry& added = content.Add();
		added.m_sName = name;
		if (fullPaths)
		{
			added.m_sFullPath = directory;
			added.m_sFullPath += name;
			// The ending slash lets the path be passed back in as a directory to list.
			if (kind == oEFileListKind::Directories)
				added.m_sFullPath += '/';
		}
	}
	closedir(dir);
	return true;
}

bool oGetDirectoryFiles(oCTStr<char> const& path, oCDirectoryContent& content, oCTStr<char> const& filter, bool fullPaths)
{
	return oFileListDirectory(path, content, filter, fullPaths, oEFileListKind::Files);
}

bool oGetDirectorySubDirectories(oCTStr<char> const& path, oCDirectoryContent& content, oCTStr<char> const& filter, bool fullPaths)
{
	return oFileListDirectory(path, content, filter, fullPaths, oEFileListKind::Directories);
}

bool oGetDirectoryFilesRecursive(oCTStr<char> const& path, oCDirectoryContent& content, oCTStr<char> const& filter, bool fullPaths)
{
	if (!oFileListDirectory(path, content, filter, fullPaths, oEFileListKind::Files))
		return false;
	oCDirectoryContent subDirectories;
	// The caller's filter is for file names; applied here, "*.txt" would keep the walk out of a
	// folder named "docs". Full paths are needed for the recursion even when the caller wants
	// names alone.
	oFileListDirectory(path, subDirectories, oCTStrLiteral<char>("*"), true, oEFileListKind::Directories);
	for (oSDirectoryContentEntry const& sub : subDirectories)
		oGetDirectoryFilesRecursive(sub.m_sFullPath, content, filter, fullPaths); // an unreadable branch is passed over
	return true;
}

bool oDeleteDirectoryContent(oCTStr<char> const& path)
{
	oCDirectoryContent subDirectories;
	if (!oGetDirectorySubDirectories(path, subDirectories, oCTStrLiteral<char>("*"), true))
		return false;
	// Empties the subdirectories too, but the directories themselves stay. Each listing is
	// complete before anything in it is deleted, and the first failure stops the work.
	for (oSDirectoryContentEntry const& sub : subDirectories)
		if (!oDeleteDirectoryContent(sub.m_sFullPath))
			return false;
	oCDirectoryContent files;
	if (!oGetDirectoryFiles(path, files, oCTStrLiteral<char>("*"), true))
		return false;
	for (oSDirectoryContentEntry const& file : files)
		if (unlink(file.m_sFullPath.GetPtr()) != 0)
			return false;
	return true;
}

bool oDeleteDirectory(oCTStr<char> const& path, bool)
{
	oCDirectoryContent subDirectories;
	if (!oGetDirectorySubDirectories(path, subDirectories, oCTStrLiteral<char>("*"), true))
		return false;
	// Subdirectories go first because rmdir accepts just an empty directory.
	for (oSDirectoryContentEntry const& sub : subDirectories)
		if (!oDeleteDirectory(sub.m_sFullPath))
			return false;
	// What is left are files and links (a link is removed, never followed).
	oCTString<char> const directory = oFilePathZ(path);
	DIR* dir = opendir(directory.GetPtr());
	if (!dir)
		return false;
	bool ok = true;
	while (struct dirent* entry = readdir(dir))
	{
		if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
			continue;
		oCTString<char> full = directory;
		full += entry->d_name;
		struct stat st;
		if (lstat(full.GetPtr(), &st) == 0 && S_ISDIR(st.st_mode))
			continue; // a directory that appeared meanwhile: rmdir below fails
		if (unlink(full.GetPtr()) != 0)
			ok = false;
	}
	closedir(dir);
	return ok && rmdir(directory.GetPtr()) == 0;
}

// --- change watching -----------------------------------------------------------------

void oCFileDateChecker::SetPath(oCTStr<char> const& path, bool takeCurrentDate)
{
	m_sPath = path;
	// A last check of 0 lets the first IsModified look at the disk at once. With a reference time
	// of 0 that first look reports an existing file as modified.
	m_iLastCheck = 0;
	m_iReferenceTime = takeCurrentDate ? oGetFileLastModifTime(path) : 0;
}

void oCFileDateChecker::ClearPath()
{
	m_sPath.Clear();
	m_iLastCheck = 0;
	m_iReferenceTime = 0;
}

bool oCFileDateChecker::IsModified()
{
	std::int64_t const now = std::int64_t(std::time(nullptr));
	// With an interval of 2 and a check at second 100, calls up to 102 return false without
	// touching the disk and 103 looks again. A change in between is reported later, not lost.
	if (now - m_iLastCheck <= std::int64_t(m_uInterval))
		return false;
	m_iLastCheck = now;
	std::int64_t const time = oGetFileLastModifTime(m_sPath);
	// Any difference counts, so an older date is a change too. A file that vanished sets the
	// reference to 0 without being reported, and is reported when it comes back.
	if (time == m_iReferenceTime)
		return false;
	m_iReferenceTime = time;
	return time != 0;
}

// --- CSV ---------------------------------------------------------------------------------

void oCCsvWriter::AddCell(oCTStr<char> const& text)
{
	// Cells of the first row set the column count, where -1 means none yet; later rows count their
	// cells separately.
	if (m_uRowCount == 0)
		m_iColumnCount = m_iColumnCount == -1 ? 1 : m_iColumnCount + 1;
	else
		++m_uCellCount;
	// A quote inside the cell is doubled so that readers keep the cell whole.
	oCTString<char> cell("\"");
	for (char const c : text)
	{
		cell += c;
		if (c == '"')
			cell += '"';
	}
	cell += "\", ";
	m_pStream->PrintF("%s", cell.GetPtr());
}

void oCCsvWriter::EndRow()
{
	// Once this leaves 0 the column count is fixed, and the cell count starts afresh for each row.
	++m_uRowCount;
	m_uCellCount = 0;
	m_pStream->PrintF("\n");
}
