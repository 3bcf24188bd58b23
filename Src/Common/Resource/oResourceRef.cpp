/*
 * Translates between a resource's identity, an archive id with a path inside it, and a source file
 * on disk, and stores lists of such identities as text. GetSourceFilePath is the way to the disk,
 * and the existence test, the game check and the editor launch all build on it. SetFromFilePath
 * goes the other way and splits a file path into archive id and path. Both directions refuse texts
 * that would lead outside the archive, and an empty source path means that no location could be
 * given.
 */
#include "Resource/oResourceRef.h"

#include "Kernel/Runtime/oConsole.h"
#include "Files/oFile.h"
#include "Files/oStream.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Platform/oPlatform.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oArchive.h"

oCResourceRef const oCResourceRef::Empty;
oCResourceRef const c_rrDynamicResourceRef(g_DynamicArchiveId, c_sEmpty, nullptr);
oCResourceRef const c_rrDefaultResourceRef(g_DefaultArchiveId, g_DefaultResourceId, nullptr);

// --- path checks -------------------------------------------------------------

bool oResourceIsSafeRelativePath(oCTStr<char> const& path)
{
	uint32_t const n = path.GetLength();
	// An empty path is accepted, so callers that need a name must test for it themselves.
	if (n == 0)
		return true;
	// A leading separator, or a colon as in a drive name, would make the path absolute.
	if (path[0] == '/' || path[0] == '\\' || path.Contains(':'))
		return false;
	uint32_t start = 0;
	// The loop runs one step past the last character so that the final segment is tested as well:
	// in "a/.." the check at i = 4 sees the two dots from start = 2. Only whole segments count, so
	// "a..b" passes.
	for (uint32_t i = 0; i <= n; ++i)
	{
		if (i == n || path[i] == '/' || path[i] == '\\')
		{
			if (i - start == 2 && path[start] == '.' && path[start + 1] == '.')
				return false;
			start = i + 1;
		}
	}
	return true;
}

// --- oCResourceRef -------------------------------------------------------------

void oCResourceRef::Set(oCTStr<char> const& archiveId, oCTStr<char> const& path)
{
	m_sArchiveId = archiveId;
	m_sPath = path;
	_ComputeEmptyFlag();
}

void oCResourceRef::Set(oCTStr<char> const& archiveId, oCTStr<char> const& path, oIMetaClass const* resourceClass)
{
	// The two-argument form leaves the resource class as it was, so it is set separately here.
	Set(archiveId, path);
	m_pResourceClass = resourceClass;
}

void oCResourceRef::Clear()
{
	m_sArchiveId.Clear();
	m_sPath.Clear();
	m_bEmpty = true;
}

bool oCResourceRef::operator==(oCResourceRef const& o) const
{
	// The resource class is not compared: two references to the same path with different classes
	// are equal.
	return m_bEmpty == o.m_bEmpty && m_sArchiveId.Equals(o.m_sArchiveId) && m_sPath.Equals(o.m_sPath);
}

bool oCResourceRef::IsVisibleForUser() const { return oCArchive::IsVisibleForUser(m_sArchiveId); }

void oCResourceRef::Format(oCTString<char>& out) const
{
	// The text is appended, not assigned; archive "Common" with path "tex/a.dds" adds
	// "[Common/tex/a.dds]".
	out += '[';
	out += m_sArchiveId;
	out += '/';
	out += m_sPath;
	out += ']';
}

void oCResourceRef::Format(oCTString<wchar_t>& out) const
{
	oCTString<char> text;
	Format(text);
	out += text;
}

oCTStr<char> oCResourceRef::GetFileName() const
{
	uint32_t const i = m_sPath.FindLastIndex('/');
	// Only '/' counts as a separator here; a path without one is returned whole.
	return i == c_uStrNotFound ? oCTStr<char>(m_sPath) : m_sPath + (i + 1);
}

void oCResourceRef::GetSourceFilePath(oCTString<char>& out, bool) const
{
	out.Clear();
	if (oCArchive* archive = g_oArchiveManager.FindArchive(m_sArchiveId, true))
	{
		// A known entry supplies its own source path, which takes precedence over one built from
		// the main directory. Whether the file exists is not tested here.
		if (oCArchiveEntry* entry = archive->FindEntry(m_sPath))
		{
			out = entry->GetSourcePath();
			return;
		}
		if (!oResourceIsSafeRelativePath(m_sPath))
			return;
		out = archive->GetMainDirectory();
		out += m_sPath;
		return;
	}
	// No archive of that id: the root, the id and the path, unless either text
	// would leave the root.
	if (m_sArchiveId.IsEmpty() || !oResourceIsSafeRelativePath(m_sArchiveId) || m_sArchiveId.Contains('/') || m_sArchiveId.Contains('\\') ||
		m_sArchiveId.Equals(".") || !oResourceIsSafeRelativePath(m_sPath))
		return;
	// The root is joined without a separator, so it has to end with one: "data/", "Common" and
	// "a.dds" give "data/Common/a.dds".
	out = GetArchiveManagerResourceRootDirectory();
	out += m_sArchiveId;
	out += '/';
	out += m_sPath;
}

bool oCResourceRef::GetSourcePathExists() const
{
	oCTString<char> path;
	GetSourceFilePath(path);
	return path.IsNotEmpty() && oFile::GetFileExists(path);
}

bool oCResourceRef::SetFromFilePath(oCTStr<char> const& path)
{
	if (path.IsEmpty())
	{
		Clear();
		return false;
	}
	oCTString<char> const& root = GetArchiveManagerResourceRootDirectory();
	oCTStr<char> taken = path;
	uint32_t common;
	// With the root "D:/data/", the path "D:/data/Common/tex/a.dds" is cut to "Common/tex/a.dds"
	// and later split into "Common" and "tex/a.dds". Without that prefix, the common resources
	// folder is looked for anywhere in the path, and the extra 1 skips the separator behind it.
	// Any other absolute path is accepted only if an archive entry is found for it.
	if (root.IsNotEmpty() && path.StartsWith(root))
		taken = path + root.GetLength();
	else if ((common = path.FindFirstIndex(g_sCommonResources)) != c_uStrNotFound)
		taken = path + (common + g_sCommonResources.GetLength() + 1);
	else if (path.Contains(':') || path[0] == '/' || path.FindFirstIndex(oCTStrLiteral<char>("\\\\")) != c_uStrNotFound)
	{
		if (oCArchiveEntry* entry = g_oArchiveManager.FindArchiveEntryFromFilePath(path))
		{
			Set(entry->GetArchive()->GetArchiveId(), entry->GetPath());
			return true;
		}
		Clear();
		return false;
	}
	uint32_t split = taken.FindFirstIndex('/');
	if (split == c_uStrNotFound)
		split = taken.FindFirstIndex('\\');
	if (split == c_uStrNotFound)
		return false;
	oCTString<char> archiveId(taken.GetPtr(), split);
	// A leading '@' is not part of the archive id: "@Common" becomes "Common".
	if (archiveId.GetLength() && archiveId[0] == '@')
		archiveId.Remove(0);
	// The test that follows is stricter than oResourceIsSafeRelativePath: two dots inside a name,
	// as in "a..b.dds", are refused too.
	oCTStr<char> const rest = taken + (split + 1);
	// ".." anywhere in the path, or an archive id that names no folder of the
	// root, would lead outside the archive.
	if (rest.FindFirstIndex(oCTStrLiteral<char>("..")) != c_uStrNotFound || archiveId.Equals("..") || archiveId.Equals(".") ||
		archiveId.Contains('\\') || archiveId.Contains(':'))
	{
		Clear();
		return false;
	}
	m_sArchiveId = archiveId;
	m_sPath = oCTString<char>(rest);
	m_bEmpty = false;
	return true;
}

bool oCResourceRef::GameCheck(oCTString<char>& message) const
{
	if (m_sArchiveId.IsEmpty())
		return true;
	oCTString<char> source;
	GetSourceFilePath(source);
	// A reference without a source path passes the check; only a known location with no file there
	// fails. The message is written in that case alone, for example "oCTextureRef 'tex/a.dds' not
	// found".
	if (source.IsNotEmpty() && !oFile::GetFileExists(source))
	{
		message.Clear();
		if (m_pResourceClass)
			message += m_pResourceClass->GetName();
		message += "Ref '";
		message += m_sPath;
		message += "' not found";
		return false;
	}
	return true;
}

bool oCResourceRef::EditInNewProcess() const
{
	oCTString<char> exe, source, argument("-ed=");
	oPlatform::GetExecutableFileName(exe);
	GetSourceFilePath(source);
	if (exe.IsEmpty())
		return false;
	argument += source;
	// The pointers lead into the local strings, which must not change before the call; the null
	// ends the list.
	char const* argv[] = {exe.GetPtr(), argument.GetPtr(), nullptr};
	return oPlatform::SpawnDetached(argv);
}

// --- oCResourceRefClassList ------------------------------------------------------

void oCResourceRefClassList::Add(oCResourceRefClass const& item)
{
	// Items stay unique because additions look for an equal one first; Merge relies on this.
	if (!Find(item))
		AddCopy(item);
}

void oCResourceRefClassList::Merge(oCResourceRefClassList const& other)
{
	for (oCResourceRefClass const& item : other)
		Add(item);
}

bool oCResourceRefClassList::SaveToCache(oCTStr<char> const& path) const
{
	if (oFile::GetFileExists(path))
	{
		// A read-only file might refuse deletion, so the flag is removed first. If the old file
		// still cannot be deleted, nothing is written.
		oSetFileReadOnly(path, false);
		if (!oFile::DeleteFile(path))
			return false;
	}
	oCTString<char> text;
	for (oCResourceRefClass const& item : *this)
	{
		// Empty references are left out, so a list read back can be shorter than the one saved. A
		// line looks like "Common|tex/a.dds|oCTexture".
		if (item.m_oRef.IsEmpty())
			continue;
		text += item.m_oRef.m_sArchiveId;
		text += '|';
		text += item.m_oRef.m_sPath;
		text += '|';
		if (item.m_pClass)
			text += item.m_pClass->GetName();
		else
			text += "NONE";
		text += '\n';
	}
	return oWriteTextFile(path, text);
}

bool oCResourceRefClassList::ReadFromCache(oCTStr<char> const& path)
{
	// Cleared before reading, so a failed read leaves an empty list rather than the old one.
	Clear();
	oCTVector<oCTString<char>> lines;
	oCTString<char> problem;
	if (!oGetTextFileLines(path, lines, 1024, c_u64ResourceTextFileMaxBytes, &problem))
	{
		if (problem.IsNotEmpty())
			oReportError("Resource", "%s", problem.GetPtr());
		return false;
	}
	for (oCTString<char> const& text : lines)
	{
		uint32_t const a = text.FindFirstIndex('|');
		// A line that lacks one of its two bars ends the reading; the items before it stay and the
		// result is still true.
		if (a == c_uStrNotFound)
			break;
		// In "Common|tex/a.dds|oCTexture", a is 6 and b, counted from the start of rest, is 9.
		oCTStr<char> const rest = text + (a + 1);
		uint32_t const b = rest.FindFirstIndex('|');
		if (b == c_uStrNotFound)
			break;
		// The base class's Add appends without the search for duplicates, so repeated lines give
		// repeated items.
		oCResourceRefClass& item = oCTVector<oCResourceRefClass>::Add();
		item.m_oRef.Set(oCTStr<char>(text.GetPtr(), a), oCTStr<char>(rest.GetPtr(), b));
		oCTString<char> const className(rest + (b + 1));
		// SaveToCache writes "NONE" for an item without a class, so the look-up is skipped for it.
		if (!className.Equals("NONE"))
			item.m_pClass = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName(className.GetPtr(), true);
	}
	return true;
}
