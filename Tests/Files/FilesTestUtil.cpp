/*
 * Gives a test its own folder under /tmp, with helpers that write, read and look up files by name
 * inside it, and deletes the tree on destruction.
 */
#include "Files/FilesTestUtil.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

oCFilesTempDir::oCFilesTempDir()
{
	// mkdtemp replaces the X characters in place, so this must be a writable array.
	char pattern[] = "/tmp/tarn-files-XXXXXX";
	char* dir = mkdtemp(pattern);
	m_sPath = std::string(dir ? dir : "/tmp") + "/";
}

oCFilesTempDir::~oCFilesTempDir()
{
	std::error_code error;
	// Rights come back first, since a folder without them cannot be listed or emptied.
	std::filesystem::permissions(m_sPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
	for (auto const& entry : std::filesystem::recursive_directory_iterator(m_sPath, error))
		std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
	std::filesystem::remove_all(m_sPath, error);
}

void oCFilesTempDir::Write(std::string const& name, std::string const& content) const
{
	std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
	out << content;
}

std::string oCFilesTempDir::Read(std::string const& name) const
{
	std::ifstream in(File(name), std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

bool oCFilesTempDir::Exists(std::string const& name) const
{
	return std::filesystem::exists(File(name));
}
