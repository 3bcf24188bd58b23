#pragma once
// The resource application: the application base that carries the name of
// the resource folder and answers low-memory notices by flushing resources.
// Also the start-up hooks of the resource layer, the build-information reader
// and the look-up of a file named relative to a resource.

#include "Kernel/Platform/oApplication.h"
#include "Kernel/Strings/oString.h"

class oCResourceRef;

class oCResourceApplication : public oIApplication
{
public:
	static constexpr unsigned int c_uKind = 1;

	explicit oCResourceApplication(oCTStr<char> const& resourceFolder) : m_sResourceFolder(resourceFolder) {}
	~oCResourceApplication() override = default;

	bool IsKind(unsigned int kind) const override { return kind == c_uKind || oIApplication::IsKind(kind); }
	void OnLowMemory() override;
	// The "-ord=" switch when given (read once), else the resource folder.
	oCTStr<char> GetRscDir() const;
	oCTString<char> const& GetResourceFolder() const { return m_sResourceFolder; }

protected:
	// Forgets the folder (at engine stop).
	void _ClearResourceFolder()
	{
		m_sResourceFolder.Clear();
		m_sRscDir.Clear();
		m_bRscDirRead = false;
	}

private:
	oCTString<char> m_sResourceFolder;
	mutable oCTString<char> m_sRscDir;
	mutable bool m_bRscDirRead = false;
};

// Reads "O_BUILD_..." lines into the build identity; false when the file
// cannot be opened.
bool __oReadBuildInfoFile(oCTStr<char> const& path);
// A file named relative to a resource (next to it, in subFolder, then in each
// parent folder), else the archive's entry of that name. Relative paths that
// would leave the archive are refused.
bool oResourceFindFile(oCResourceRef const& ref, oCTStr<char> const& relativePath, oCTStr<char> const& subFolder, oCResourceRef& out);
