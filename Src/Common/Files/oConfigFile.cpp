/*
 * Reads and writes typed values in an INI file through the minIni calls, keeping nothing in memory
 * but the path. Typed reads go through _Scan, which fetches the raw text with
 * _ReadValueFromIniFile and parses it with sscanf; ReadString takes the same text unparsed. A set
 * repeats the single-file read over its files until one succeeds, so the order of adding is the
 * order of priority.
 */
#include "Files/oConfigFile.h"

#include "Files/oFile.h"
#include "Files/oIni.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Geometry/oInterval.h"

#include <cstdio>
#include <cstring>

bool oCConfigFile::Open(oCTStr<char> const& path)
{
	if (path.IsEmpty() || !oFile::GetFileExists(path))
		return false;
	m_sPath = path;
	return true;
}

// One section: the engine with the not-found marker as default. A value that
// fills the buffer up to its last two places may have been cut: missing too.
static bool oConfigReadOneSection(char const* section, char const* key, char* buffer, unsigned size, char const* fileName)
{
	// The marker needs 14 bytes with its terminator. In a smaller caller buffer it would come back
	// cut and no longer compare equal, so such reads go through this one.
	char small[16];
	char* target = size < sizeof(small) ? small : buffer;
	int const targetSize = int(size < sizeof(small) ? sizeof(small) : size);
	int const length = ini_gets(section, key, oCConfigFile::c_szNotFound, target, targetSize, fileName);
	// With a size of 128 the longest accepted value has 125 characters. An empty value has length
	// 0 and counts as found. After a miss a buffer of 16 bytes or more holds the marker, so its
	// content means nothing when this returns false.
	if (std::strcmp(target, oCConfigFile::c_szNotFound) == 0 || length >= int(size) - 2)
		return false;
	if (target != buffer)
		std::memcpy(buffer, target, size_t(length) + 1);
	return true;
}

bool oCConfigFile::_ReadValueFromIniFile(oCTStr<char> const& section, oCTStr<char> const& key, char* buffer, unsigned size) const
{
	if (!IsOpen() || size == 0)
		return false;
	// String views need not end in a zero, which the C calls require, hence the copies here and
	// for each part.
	oCTString<char> const keyZ(key.GetPtr(), key.GetLength());
	// Every alternative between '|', in order; empty ones are dropped.
	std::uint32_t const count = section.GetLength();
	// Without a '|' the section is passed on even when empty. With one, "A||B" tries A, then B.
	bool const alternatives = section.Contains('|');
	std::uint32_t start = 0;
	// The loop runs one step past the end so that the last part is closed like the others: for
	// "A|B", i = 1 closes A and i = 3 closes B.
	for (std::uint32_t i = 0; i <= count; ++i)
	{
		if (i < count && section[i] != '|')
			continue;
		std::uint32_t const length = i - start;
		if (length || !alternatives)
		{
			oCTString<char> const part(section.GetPtr() + start, length);
			if (oConfigReadOneSection(part.GetPtr(), keyZ.GetPtr(), buffer, size, m_sPath.GetPtr()))
				return true;
		}
		start = i + 1;
	}
	return false;
}

bool oCConfigFile::HasSection(oCTStr<char> const& section) const
{
	if (!IsOpen())
		return false;
	char name[256];
	// The argument is compared whole here: '|' does not separate alternatives as it does in the
	// reads.
	for (int i = 0; ini_getsection(i, name, int(sizeof(name)), m_sPath.GetPtr()) > 0; ++i)
		if (section.Equals(oCTStr<char>(name)))
			return true;
	return false;
}

bool oCConfigFile::_WriteValueToIniFile(oCTStr<char> const& section, oCTStr<char> const& key, oCTStr<char> const& value) const
{
	if (!IsOpen())
		return false;
	// A '|' has no special meaning when writing either; the section name goes to the file as
	// given.
	oCTString<char> const sectionZ(section.GetPtr(), section.GetLength()), keyZ(key.GetPtr(), key.GetLength()),
		valueZ(value.GetPtr(), value.GetLength());
	return ini_puts(sectionZ.GetPtr(), keyZ.GetPtr(), valueZ.GetPtr(), m_sPath.GetPtr()) != 0;
}

bool oCConfigFile::ReadString(oCTStr<char> const& section, oCTStr<char> const& key, oCTString<char>& text) const
{
	char buffer[c_uTextBufferSize];
	// The text is assigned after a successful read, so a miss leaves the caller's string as it
	// was. The longest value that can be read is 1021 characters.
	if (!_ReadValueFromIniFile(section, key, buffer, sizeof(buffer)))
		return false;
	text = buffer;
	return true;
}

int oCConfigFile::_Scan(oCTStr<char> const& section, oCTStr<char> const& key, char const* format, void* a, void* b, void* c, void* d) const
{
	char buffer[c_uTypedBufferSize];
	if (!_ReadValueFromIniFile(section, key, buffer, sizeof(buffer)))
		return -1;
	// Gives the count of converted values, 0 when the text does not start with a number, or a
	// negative result for an empty value. Callers therefore compare with the exact count they
	// need. The pointers are untyped, so each must match its place in the format; unused ones are
	// ignored by sscanf.
	return std::sscanf(buffer, format, a, b, c, d);
}

bool oCConfigFile::ReadUInt(oCTStr<char> const& section, oCTStr<char> const& key, unsigned& a) const
{
	int v = 0;
	// Scanned as a signed number and then converted, so "-1" arrives as the largest unsigned
	// value.
	if (_Scan(section, key, "%d", &v) != 1)
		return false;
	a = unsigned(v);
	return true;
}

bool oCConfigFile::ReadUInt(oCTStr<char> const& section, oCTStr<char> const& key, unsigned& a, unsigned& b) const
{
	int v[2] = {};
	int const n = _Scan(section, key, "%d %d", &v[0], &v[1]);
	// Numbers that were scanned are stored even when the result is false: "5" for two values sets
	// a to 5 and leaves b alone.
	if (n >= 1)
		a = unsigned(v[0]);
	if (n >= 2)
		b = unsigned(v[1]);
	return n == 2;
}

bool oCConfigFile::ReadUInt(oCTStr<char> const& section, oCTStr<char> const& key, unsigned& a, unsigned& b, unsigned& c) const
{
	int v[3] = {};
	int const n = _Scan(section, key, "%d %d %d", &v[0], &v[1], &v[2]);
	if (n >= 1)
		a = unsigned(v[0]);
	if (n >= 2)
		b = unsigned(v[1]);
	if (n >= 3)
		c = unsigned(v[2]);
	return n == 3;
}

bool oCConfigFile::ReadInt(oCTStr<char> const& section, oCTStr<char> const& key, int& a) const
{
	return _Scan(section, key, "%d", &a) == 1;
}

bool oCConfigFile::ReadInt(oCTStr<char> const& section, oCTStr<char> const& key, int& a, int& b) const
{
	// sscanf writes straight into the caller's variables, so a short value changes the first one
	// although the read returns false.
	return _Scan(section, key, "%d %d", &a, &b) == 2;
}

bool oCConfigFile::ReadInt(oCTStr<char> const& section, oCTStr<char> const& key, int& a, int& b, int& c) const
{
	return _Scan(section, key, "%d %d %d", &a, &b, &c) == 3;
}

bool oCConfigFile::ReadFloat(oCTStr<char> const& section, oCTStr<char> const& key, float& a) const
{
	return _Scan(section, key, "%f", &a) == 1;
}

bool oCConfigFile::ReadFloat(oCTStr<char> const& section, oCTStr<char> const& key, float& a, float& b) const
{
	return _Scan(section, key, "%f %f", &a, &b) == 2;
}

bool oCConfigFile::ReadFloat(oCTStr<char> const& section, oCTStr<char> const& key, float& a, float& b, float& c) const
{
	return _Scan(section, key, "%f %f %f", &a, &b, &c) == 3;
}

bool oCConfigFile::ReadFloat(oCTStr<char> const& section, oCTStr<char> const& key, float& a, float& b, float& c, float& d) const
{
	return _Scan(section, key, "%f %f %f %f", &a, &b, &c, &d) == 4;
}

bool oCConfigFile::ReadColor(oCTStr<char> const& section, oCTStr<char> const& key, oCColor& color) const
{
	// With "1 0.5 0" the first three channels are already overwritten when the missing alpha makes
	// this false.
	return _Scan(section, key, "%f %f %f %f", &color.m_fR, &color.m_fG, &color.m_fB, &color.m_fA) == 4;
}

bool oCConfigFile::ReadFloatInterval(oCTStr<char> const& section, oCTStr<char> const& key, oCFloatInterval& interval) const
{
	float a = 0.f, b = 0.f;
	int const n = _Scan(section, key, "%f %f", &a, &b);
	if (n < 1)
		return false;
	interval.m_fMin = a;
	interval.m_fMax = n >= 2 ? b : a;
	return true;
}

bool oCConfigFile::ReadBool(oCTStr<char> const& section, oCTStr<char> const& key, bool& value) const
{
	int v = 0;
	if (_Scan(section, key, "%d", &v) != 1)
		return false;
	value = v != 0;
	return true;
}

float oCConfigFile::ReadOrDefaultFloat(oCTStr<char> const& section, oCTStr<char> const& key, float defaultValue) const
{
	float value = defaultValue;
	// Returning the default itself, not the local, keeps the fallback independent of what a failed
	// scan left behind.
	return ReadFloat(section, key, value) ? value : defaultValue;
}

oCTString<char> oCConfigFile::ReadOrDefaultString(oCTStr<char> const& section, oCTStr<char> const& key, oCTStr<char> const& defaultValue) const
{
	oCTString<char> value;
	if (!ReadString(section, key, value))
		value = defaultValue;
	return value;
}

// ---------------------------------------------------------------------------

void oCConfigFileSet::AddCfgFile(oCTStr<char> const& path)
{
	oCConfigFile file;
	// A missing file is left out silently, so GetCount can be lower than the number of calls.
	if (file.Open(path))
		m_aFiles.AddCopy(file);
}

bool oCConfigFileSet::ReadFloat(oCTStr<char> const& section, oCTStr<char> const& key, float& value) const
{
	// Falls through to the next file when the key is missing and also when its text is not a
	// number. All '|' alternatives are tried in one file before the next file is asked.
	for (oCConfigFile const& file : m_aFiles)
		if (file.ReadFloat(section, key, value))
			return true;
	return false;
}

bool oCConfigFileSet::ReadBool(oCTStr<char> const& section, oCTStr<char> const& key, bool& value) const
{
	for (oCConfigFile const& file : m_aFiles)
		if (file.ReadBool(section, key, value))
			return true;
	return false;
}

bool oCConfigFileSet::ReadInt(oCTStr<char> const& section, oCTStr<char> const& key, int& value) const
{
	for (oCConfigFile const& file : m_aFiles)
		if (file.ReadInt(section, key, value))
			return true;
	return false;
}

bool oCConfigFileSet::HasSection(oCTStr<char> const& section) const
{
	for (oCConfigFile const& file : m_aFiles)
		if (file.HasSection(section))
			return true;
	return false;
}

bool oCConfigFileSet::ReadUInt(oCTStr<char> const& section, oCTStr<char> const& key, unsigned& value) const
{
	for (oCConfigFile const& file : m_aFiles)
		if (file.ReadUInt(section, key, value))
			return true;
	return false;
}

bool oCConfigFileSet::ReadString(oCTStr<char> const& section, oCTStr<char> const& key, oCTString<char>& text) const
{
	// An empty value counts as found and ends the search.
	for (oCConfigFile const& file : m_aFiles)
		if (file.ReadString(section, key, text))
			return true;
	return false;
}
