#pragma once
// oCConfigFile: one INI configuration file by path, with typed reads. The
// file is not held open: every read sees the file as it is on disk, so
// changes are seen at once. A section argument may list alternatives separated by '|';
// for each key they are tried in order and the first one holding the key
// gives the value (an alternative that exists but lacks the key is passed
// over). oCConfigFileSet asks several files in turn.

#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

class oCColor;
class oCFloatInterval;

class oCConfigFile
{
public:
	// The default the engine is asked with; that text coming back means missing.
	static constexpr char const* c_szNotFound = "~*NOT~FOUND*~";
	static constexpr unsigned c_uTextBufferSize = 1024;
	static constexpr unsigned c_uTypedBufferSize = 128;

	oCConfigFile() = default;
	explicit oCConfigFile(oCTStr<char> const& path) { Open(path); }

	// Remembers the path when the file exists; otherwise keeps the former one.
	bool Open(oCTStr<char> const& path);
	void Close() { m_sPath.Clear(); }
	bool IsOpen() const { return m_sPath.IsNotEmpty(); }
	// The file has a section of that exact name (keys or not).
	bool HasSection(oCTStr<char> const& section) const;
	oCTString<char> const& GetPath() const { return m_sPath; }

	// Every read is false when the file is not open, the key is missing, its
	// value may have been cut, or fewer numbers than asked could be scanned.
	bool ReadString(oCTStr<char> const& section, oCTStr<char> const& key, oCTString<char>& text) const;
	bool ReadUInt(oCTStr<char> const& section, oCTStr<char> const& key, unsigned& a) const;
	bool ReadUInt(oCTStr<char> const& section, oCTStr<char> const& key, unsigned& a, unsigned& b) const;
	bool ReadUInt(oCTStr<char> const& section, oCTStr<char> const& key, unsigned& a, unsigned& b, unsigned& c) const;
	bool ReadInt(oCTStr<char> const& section, oCTStr<char> const& key, int& a) const;
	bool ReadInt(oCTStr<char> const& section, oCTStr<char> const& key, int& a, int& b) const;
	bool ReadInt(oCTStr<char> const& section, oCTStr<char> const& key, int& a, int& b, int& c) const;
	bool ReadFloat(oCTStr<char> const& section, oCTStr<char> const& key, float& a) const;
	bool ReadFloat(oCTStr<char> const& section, oCTStr<char> const& key, float& a, float& b) const;
	bool ReadFloat(oCTStr<char> const& section, oCTStr<char> const& key, float& a, float& b, float& c) const;
	bool ReadFloat(oCTStr<char> const& section, oCTStr<char> const& key, float& a, float& b, float& c, float& d) const;
	// Red, green, blue and alpha: all four are required.
	bool ReadColor(oCTStr<char> const& section, oCTStr<char> const& key, oCColor& color) const;
	// One number sets both ends, two set minimum and maximum.
	bool ReadFloatInterval(oCTStr<char> const& section, oCTStr<char> const& key, oCFloatInterval& interval) const;
	// A number; non-zero is true ("true" is not a number).
	bool ReadBool(oCTStr<char> const& section, oCTStr<char> const& key, bool& value) const;
	float ReadOrDefaultFloat(oCTStr<char> const& section, oCTStr<char> const& key, float defaultValue) const;
	oCTString<char> ReadOrDefaultString(oCTStr<char> const& section, oCTStr<char> const& key, oCTStr<char> const& defaultValue) const;

	bool _WriteValueToIniFile(oCTStr<char> const& section, oCTStr<char> const& key, oCTStr<char> const& value) const;
	bool _ReadValueFromIniFile(oCTStr<char> const& section, oCTStr<char> const& key, char* buffer, unsigned size) const;

private:
	int _Scan(oCTStr<char> const& section, oCTStr<char> const& key, char const* format, void* a, void* b = nullptr, void* c = nullptr,
		void* d = nullptr) const;

	oCTString<char> m_sPath;
};

class oCConfigFileSet
{
public:
	// Adds the file when it exists.
	void AddCfgFile(oCTStr<char> const& path);
	unsigned GetCount() const { return m_aFiles.GetLength(); }
	bool HasSection(oCTStr<char> const& section) const;
	// The first file, in insertion order, that has the key.
	bool ReadFloat(oCTStr<char> const& section, oCTStr<char> const& key, float& value) const;
	bool ReadBool(oCTStr<char> const& section, oCTStr<char> const& key, bool& value) const;
	bool ReadInt(oCTStr<char> const& section, oCTStr<char> const& key, int& value) const;
	bool ReadUInt(oCTStr<char> const& section, oCTStr<char> const& key, unsigned& value) const;
	// The raw text; text is left alone when no file has the key.
	bool ReadString(oCTStr<char> const& section, oCTStr<char> const& key, oCTString<char>& text) const;

private:
	oCTVector<oCConfigFile> m_aFiles;
};
