#pragma once
// File helpers shared by the tests: engine texts as standard strings, and a
// fresh temporary folder per test, removed with everything in it when the
// test ends, also when one of its ASSERTs failed.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Kernel/Strings/oStr.h"

inline std::string oTestStr(oCTStr<char> const& s) { return std::string(s.GetPtr(), s.GetLength()); }

// The whole file, empty when it cannot be read.
inline std::string oTestReadFile(std::string const& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

// Whether the goldens are being rewritten (on purpose: TARN_UPDATE_GOLDEN=1).
inline bool oTestUpdatingGoldens() { return std::getenv("TARN_UPDATE_GOLDEN") != nullptr; }

// The golden file's content equals content; while goldens are rewritten it
// is written first. Returns whether they are equal (the caller expects it).
inline bool oTestMatchesGolden(std::string const& path, std::string const& content)
{
	if (oTestUpdatingGoldens())
		std::ofstream(path, std::ios::binary) << content;
	return oTestReadFile(path) == content;
}

class oCTestTempDir
{
public:
	oCTestTempDir()
	{
		char pattern[] = "/tmp/tarn-test-XXXXXX";
		char* dir = mkdtemp(pattern);
		m_sPath = dir ? std::string(dir) + "/" : std::string();
	}
	~oCTestTempDir()
	{
		if (m_sPath.empty())
			return;
		// Read-only files and folders made by a test are removed as well.
		std::error_code error;
		std::filesystem::permissions(m_sPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
		for (auto const& entry : std::filesystem::recursive_directory_iterator(m_sPath, error))
			std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
		std::filesystem::remove_all(m_sPath, error);
	}
	oCTestTempDir(oCTestTempDir const&) = delete;
	oCTestTempDir& operator=(oCTestTempDir const&) = delete;

	// The folder, with its trailing '/'; empty when none could be made.
	std::string const& Path() const { return m_sPath; }
	char const* c_str() const { return m_sPath.c_str(); }
	std::string File(std::string const& name) const { return m_sPath + name; }
	// Writes the file (its folders must exist); true when every byte went out.
	bool Write(std::string const& name, std::string const& content) const
	{
		std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
		out << content;
		return bool(out.flush());
	}
	std::string Read(std::string const& name) const { return oTestReadFile(File(name)); }
	bool Exists(std::string const& name) const { return std::filesystem::exists(File(name)); }
	bool MakeFolder(std::string const& name) const
	{
		std::error_code error;
		std::filesystem::create_directories(File(name), error);
		return !error;
	}

private:
	std::string m_sPath;
};
