#pragma once
// A fresh temporary folder per test, removed with everything in it.

#include <string>

class oCFilesTempDir
{
public:
	oCFilesTempDir();
	~oCFilesTempDir();
	// The folder, with its trailing '/'.
	std::string const& Path() const { return m_sPath; }
	std::string File(std::string const& name) const { return m_sPath + name; }
	void Write(std::string const& name, std::string const& content) const;
	std::string Read(std::string const& name) const;
	bool Exists(std::string const& name) const;

private:
	std::string m_sPath;
};
