/*
 * Settles which folder holds the resources, passes it to the archive manager at start-up, reads
 * the build identity from a file in the resource root, and finds files named relative to a
 * resource. Static hook objects tie the start-up functions to their start-up steps. The build hook
 * depends on the archive manager's root directory and does nothing while that is empty. The file
 * search works on its own: it probes source files folder by folder and then falls back to the
 * archive's entries.
 */
#include "Resource/oResourceApplication.h"

#include <cstdio>

#include "Files/oFile.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Platform/oPlatform.h"
#include "Resource/oArchive.h"
#include "Resource/oLibrary.h"
#include "Resource/oResourceRef.h"

void oCResourceApplication::OnLowMemory() { g_oLibraryManager.ForceFlushDynamicAndFileResources(); }

oCTStr<char> oCResourceApplication::GetRscDir() const
{
	if (!m_bRscDirRead)
	{
		// Set before the look-up, so the answer is kept whatever it is; only _ClearResourceFolder
		// makes the next call read the switch again.
		m_bRscDirRead = true;
		oCCommandLine const* commandLine = &GetCommandLine();
		// An application without arguments of its own falls back to the global command line, which
		// may be null and is tested below.
		if (commandLine->GetCount() == 0)
			commandLine = oCCommandLine::GetSingleton();
		if (char const* value = commandLine ? commandLine->FindValue(oCTStrLiteral<char>("-ord=")) : nullptr)
			m_sRscDir = value;
		else
			m_sRscDir = m_sResourceFolder;
	}
	return m_sRscDir;
}

static void _oResourceApplicationSetupRscDir(bool start)
{
	if (!start)
		return;
	oIApplication* application = oIApplication::GetSingleton();
	// The kind test must come before the cast: other application types have no GetRscDir.
	if (application && application->IsKind(oCResourceApplication::c_uKind))
		g_oArchiveManager.Init(static_cast<oCResourceApplication*>(application)->GetRscDir());
}

bool __oReadBuildInfoFile(oCTStr<char> const& path)
{
	oCTVector<oCTString<char>> lines;
	oCTString<char> problem;
	if (!oGetTextFileLines(path, lines, 256, 1u << 20, &problem))
	{
		// The reader may fail without giving a problem text; the failure is then returned but not
		// reported.
		if (problem.IsNotEmpty())
			oReportError("Resource", "%s", problem.GetPtr());
		return false;
	}
	oCTStrLiteral<char> const label("O_BUILD_LABEL "), jobName("O_BUILD_JOB_NAME ");
	for (oCTString<char> const& line : lines)
	{
		int number;
		// The labels end with a space, so the value starts right behind it: "O_BUILD_LABEL main"
		// gives "main". For the numbers, sscanf must return 1, so a line without digits changes
		// nothing.
		if (line.StartsWith(label))
			oBuild::SetLabel(line + label.GetLength());
		else if (line.StartsWith(jobName))
			oBuild::SetJobName(line + jobName.GetLength());
		else if (std::sscanf(line.GetPtr(), "O_BUILD_JOB_NUMBER %d", &number) == 1)
			oBuild::SetJobNumber(unsigned(number));
		else if (std::sscanf(line.GetPtr(), "O_BUILD_CODE_VERSION %d", &number) == 1)
			oBuild::SetCodeVersion(unsigned(number));
	}
	return true;
}

static void _oReadBuildInfoFile(bool start)
{
	// Without a resource root the name would be read from the current folder.
	if (!start || GetArchiveManagerResourceRootDirectory().IsEmpty())
		return;
	oCTString<char> path(GetArchiveManagerResourceRootDirectory());
	path += "oBuild.nfo";
	// A missing file is a normal case and is passed over without a report.
	if (oFile::GetFileExists(path))
		__oReadBuildInfoFile(path);
}

static void _oLibraryGlobalTimers(bool) {}

static oCGlobalFunction s_oResourceApplicationSetupRscDirHook(_oResourceApplicationSetupRscDir, oStartup::c_uResourceRoot, "ResourceApplicationSetupRscDir");
static oCGlobalFunction s_oReadBuildInfoFileHook(_oReadBuildInfoFile, oStartup::c_uBuildInfoFile, "ReadBuildInfoFile");
static oCGlobalFunction s_oLibraryGlobalTimersHook(_oLibraryGlobalTimers, oStartup::c_uApplication, "LibraryGlobalTimers");

bool oResourceFindFile(oCResourceRef const& ref, oCTStr<char> const& relativePath, oCTStr<char> const& subFolder, oCResourceRef& out)
{
	if (!oResourceIsSafeRelativePath(relativePath) || !oResourceIsSafeRelativePath(subFolder))
	{
		out.Clear();
		return false;
	}
	// For "a/b/c.x", the file "t.y" and the subfolder "s", the probes are "a/b/t.y", "a/b/s/t.y",
	// "a/t.y", "a/s/t.y", "t.y" and "s/t.y".
	oCTString<char> folder = oFilePath::GetDirectory(ref.GetPath());
	oFilePath::SimplifyPath(folder);
	if (relativePath.IsNotEmpty())
	{
		for (unsigned guard = 0; guard < 256; ++guard)
		{
			oCTString<char> path(folder);
			path += relativePath;
			out.Set(ref.GetArchiveId(), path);
			if (out.GetSourcePathExists())
				return true;
			path = folder;
			path += subFolder;
			path += '/';
			path += relativePath;
			out.Set(ref.GetArchiveId(), path);
			if (out.GetSourcePathExists())
				return true;
			// The empty folder is the archive's top; it is tested only after both probes, so the
			// top is searched too.
			if (folder.IsEmpty())
				break;
			// The folder ends with a slash, which must go first for GetDirectory to give the
			// parent: "a/b/" becomes "a/b", then "a/".
			folder.ReduceLength(folder.GetLength() - 1);
			folder = oFilePath::GetDirectory(folder);
		}
	}
	if (oCArchive* archive = g_oArchiveManager.FindArchive(ref.GetArchiveId(), true))
	{
		oCTStr<char> const fileName = oFilePath::GetFileName(relativePath);
		oCTString<char> const lastFolder = oFilePath::GetLastDirectory(relativePath);
		oCArchiveEntry* entry = nullptr;
		// The name with its last folder is the narrower match, so it is tried before the bare file
		// name.
		if (lastFolder.IsNotEmpty())
		{
			oCTString<char> withFolder(lastFolder);
			withFolder += fileName;
			entry = archive->FindEntryFromFileName(withFolder, true);
		}
		if (!entry && fileName.IsNotEmpty())
			entry = archive->FindEntryFromFileName(fileName, true);
		if (entry)
		{
			out.Set(archive->GetArchiveId(), entry->GetPath());
			return true;
		}
	}
	out.Clear();
	return false;
}
