#include "Files/oIni.h"

#include "Files/oFileOpen.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

// ---------------------------------------------------------------------------
// Glue: the engine's only file access goes through the oFile functions.

static bool oIniOpenRead(oFileHandle& handle, char const* fileName)
{
	return oFile::OpenFile(handle, fileName, oCFileOpen(oSFileOpenTarget::Existing, oSFileOpenRights::Read, oSFileOpenPosition::Begin, false));
}

static bool oIniOpenWrite(oFileHandle& handle, char const* fileName)
{
	return oFile::OpenFile(handle, fileName, oCFileOpen(oSFileOpenTarget::Any, oSFileOpenRights::Write, oSFileOpenPosition::Begin, false));
}

// 1 for a line, 0 at the end of the file, -1 when the line cannot be read
// (a read error or a line longer than the buffer).
static int oIniReadLine(oFileHandle handle, char* buffer, int size)
{
	bool atEnd = false;
	if (oFile::ReadFileTextLine(handle, buffer, unsigned(size), &atEnd))
		return 1;
	return atEnd ? 0 : -1;
}

// Every write is a whole line.
static bool oIniWriteLine(oFileHandle handle, char const* text)
{
	std::size_t const length = std::strlen(text);
	if (!oFile::WriteFile(handle, text, length))
		return false;
	if (length == 0 || text[length - 1] != '\n')
		return oFile::WriteFile(handle, "\n", 1);
	return true;
}

static void oIniClose(oFileHandle& handle)
{
	oFile::CloseFile(handle);
}

// ---------------------------------------------------------------------------
// Syntax helpers. Every code below 33 is white space.

static inline bool oIniIsWhite(char c)
{
	return static_cast<unsigned char>(c) < 33;
}

static char* oIniSkipLeading(char* text)
{
	while (*text && oIniIsWhite(*text))
		++text;
	return text;
}

static char* oIniSkipTrailing(char* end, char const* start)
{
	while (end > start && oIniIsWhite(end[-1]))
		--end;
	return end;
}

static void oIniCopy(char* buffer, int bufferSize, char const* text, std::size_t length)
{
	if (length > std::size_t(bufferSize - 1))
		length = std::size_t(bufferSize - 1);
	std::memcpy(buffer, text, length);
	buffer[length] = 0;
}

// A section header: returns the name's start and sets its end; null otherwise.
static char* oIniHeaderName(char* line, char*& nameEnd)
{
	char* start = oIniSkipLeading(line);
	if (*start != '[')
		return nullptr;
	char* close = std::strchr(start + 1, ']');
	if (!close)
		return nullptr;
	nameEnd = close;
	return start + 1;
}

static bool oIniNameEquals(char const* name, char const* nameEnd, char const* wanted)
{
	std::size_t const length = std::size_t(nameEnd - name);
	return std::strlen(wanted) == length && strncasecmp(name, wanted, length) == 0;
}

// A key line: returns the key's start, sets its end (trailing white removed)
// and the separator; null for comments, headers and lines without separator.
static char* oIniKeyName(char* line, char*& keyEnd, char*& separator)
{
	char* start = oIniSkipLeading(line);
	if (*start == ';' || *start == '#' || *start == '[' || *start == 0)
		return nullptr;
	separator = std::strchr(start, '=');
	if (!separator)
		separator = std::strchr(start, ':');
	if (!separator)
		return nullptr;
	keyEnd = oIniSkipTrailing(separator, start);
	return start;
}

// Cleans a value in place: cuts an unquoted comment and trailing white space,
// then removes outer quotes and unescapes \" and "".
static char* oIniCleanValue(char* value)
{
	value = oIniSkipLeading(value);
	bool quoted = false;
	char* p = value;
	while (*p)
	{
		if ((*p == ';' || *p == '#') && !quoted)
			break;
		if (*p == '"')
		{
			if (p[1] == '"')
				++p;
			else
				quoted = !quoted;
		}
		else if (*p == '\\' && p[1] == '"')
			++p;
		++p;
	}
	char* end = oIniSkipTrailing(p, value);
	*end = 0;
	std::size_t const length = std::size_t(end - value);
	if (length >= 2 && value[0] == '"' && end[-1] == '"')
	{
		char* out = value;
		for (char const* in = value + 1; in < end - 1;)
		{
			if ((*in == '"' || *in == '\\') && in + 1 < end - 1 && in[1] == '"')
				++in;
			*out++ = *in++;
		}
		*out = 0;
	}
	return value;
}

// Positions the reader after the header of section (nothing to do for the
// empty section). False when the section is not in the file.
static bool oIniFindSection(oFileHandle handle, char const* section, char* line, int lineSize)
{
	if (!section || !*section)
		return true;
	while (oIniReadLine(handle, line, lineSize) > 0)
	{
		char* nameEnd = nullptr;
		char* name = oIniHeaderName(line, nameEnd);
		if (name && oIniNameEquals(name, nameEnd, section))
			return true;
	}
	return false;
}

// Reads the value of key in section into line; returns the cleaned value or null.
static char* oIniFindValue(oFileHandle handle, char const* section, char const* key, char* line, int lineSize)
{
	if (!oIniFindSection(handle, section, line, lineSize))
		return nullptr;
	while (oIniReadLine(handle, line, lineSize) > 0)
	{
		if (*oIniSkipLeading(line) == '[')
			return nullptr;
		char* keyEnd = nullptr;
		char* separator = nullptr;
		char* name = oIniKeyName(line, keyEnd, separator);
		if (name && oIniNameEquals(name, keyEnd, key))
			return oIniCleanValue(separator + 1);
	}
	return nullptr;
}

// ---------------------------------------------------------------------------
// Reading

int ini_gets(char const* section, char const* key, char const* defaultValue, char* buffer, int bufferSize, char const* fileName)
{
	if (!key || !buffer || bufferSize <= 0)
		return 0;
	char line[c_iIniLineBufferSize];
	char const* value = nullptr;
	oFileHandle handle = nullptr;
	if (fileName && oIniOpenRead(handle, fileName))
	{
		value = oIniFindValue(handle, section, key, line, sizeof(line));
		oIniClose(handle);
	}
	if (!value)
		value = defaultValue ? defaultValue : "";
	oIniCopy(buffer, bufferSize, value, std::strlen(value));
	return int(std::strlen(buffer));
}

long ini_getl(char const* section, char const* key, long defaultValue, char const* fileName)
{
	char buffer[64];
	int const length = ini_gets(section, key, "", buffer, sizeof(buffer), fileName);
	return length == 0 ? defaultValue : std::strtol(buffer, nullptr, 10);
}

int ini_getsection(int index, char* buffer, int bufferSize, char const* fileName)
{
	if (!buffer || bufferSize <= 0)
		return 0;
	buffer[0] = 0;
	oFileHandle handle = nullptr;
	if (index < 0 || !fileName || !oIniOpenRead(handle, fileName))
		return 0;
	char line[c_iIniLineBufferSize];
	while (oIniReadLine(handle, line, sizeof(line)) > 0)
	{
		char* nameEnd = nullptr;
		char* name = oIniHeaderName(line, nameEnd);
		if (name && index-- == 0)
		{
			oIniCopy(buffer, bufferSize, name, std::size_t(nameEnd - name));
			break;
		}
	}
	oIniClose(handle);
	return int(std::strlen(buffer));
}

int ini_getkey(char const* section, int index, char* buffer, int bufferSize, char const* fileName)
{
	if (!buffer || bufferSize <= 0)
		return 0;
	buffer[0] = 0;
	oFileHandle handle = nullptr;
	if (index < 0 || !fileName || !oIniOpenRead(handle, fileName))
		return 0;
	char line[c_iIniLineBufferSize];
	if (oIniFindSection(handle, section, line, sizeof(line)))
	{
		while (oIniReadLine(handle, line, sizeof(line)) > 0)
		{
			if (*oIniSkipLeading(line) == '[')
				break;
			char* keyEnd = nullptr;
			char* separator = nullptr;
			char* name = oIniKeyName(line, keyEnd, separator);
			if (name && index-- == 0)
			{
				oIniCopy(buffer, bufferSize, name, std::size_t(keyEnd - name));
				break;
			}
		}
	}
	oIniClose(handle);
	return int(std::strlen(buffer));
}

int _oReadPrivateProfileString(char const* section, char const* key, char const* defaultValue, char* buffer, int bufferSize, char const* fileName)
{
	return ini_gets(section, key, defaultValue, buffer, bufferSize, fileName);
}

// ---------------------------------------------------------------------------
// Writing

namespace
{
	struct oSIniWriter
	{
		oFileHandle m_pFile = nullptr;
		bool m_bWroteLine = false;
		bool m_bFailed = false;

		void Line(char const* text)
		{
			if (!oIniWriteLine(m_pFile, text))
				m_bFailed = true;
			m_bWroteLine = true;
		}
		void Empty() { Line("\n"); }
		// Section headers are set apart by one empty line, except at the top.
		void BeforeHeader()
		{
			if (m_bWroteLine)
				Empty();
		}
	};
} // namespace

// "[name]" cut to fit the line buffer.
static void oIniMakeHeader(char* out, char const* section)
{
	std::size_t length = std::strlen(section);
	if (length > std::size_t(c_iIniLineBufferSize - 5))
		length = std::size_t(c_iIniLineBufferSize - 5);
	out[0] = '[';
	std::memcpy(out + 1, section, length);
	out[length + 1] = ']';
	out[length + 2] = 0;
}

// key=value, the value quoted when it holds a quote or a comment character,
// or starts or ends with white space; cut so that the line fits the buffer.
static void oIniMakeKeyLine(char* out, char const* key, char const* value)
{
	int const maxKey = c_iIniLineBufferSize - 4;
	int const maxLine = c_iIniLineBufferSize - 3;
	int n = 0;
	for (char const* k = key; *k && n < maxKey; ++k)
		out[n++] = *k;
	out[n++] = '=';
	std::size_t const valueLength = std::strlen(value);
	// White space at either end would be trimmed by the reader: quote it too.
	bool const quote = std::strpbrk(value, "\"#;") != nullptr || (valueLength && (oIniIsWhite(value[0]) || oIniIsWhite(value[valueLength - 1])));
	if (!quote)
	{
		for (char const* v = value; *v && n < maxLine; ++v)
			out[n++] = *v;
	}
	else if (n + 2 <= maxLine)
	{
		out[n++] = '"';
		for (char const* v = value; *v; ++v)
		{
			int const need = (*v == '"') ? 2 : 1;
			if (n + need + 1 > maxLine)
				break;
			if (*v == '"')
				out[n++] = '\\';
			out[n++] = *v;
		}
		out[n++] = '"';
	}
	out[n] = 0;
}

int ini_puts(char const* section, char const* key, char const* value, char const* fileName)
{
	if (!fileName || !*fileName)
		return 0;
	if (!section)
		section = "";
	bool const hasKeyValue = key && value;
	char keyLine[c_iIniLineBufferSize];
	char header[c_iIniLineBufferSize];
	if (hasKeyValue)
		oIniMakeKeyLine(keyLine, key, value);
	oIniMakeHeader(header, section);

	oFileHandle source = nullptr;
	if (!oIniOpenRead(source, fileName))
	{
		if (oFile::GetFileExists(fileName))
			return 0; // there but unreadable: leave it alone
		if (!hasKeyValue)
			return 1;
		oFileHandle target = nullptr;
		if (!oIniOpenWrite(target, fileName))
			return 0;
		bool ok = true;
		if (*section)
			ok = oIniWriteLine(target, header);
		ok = ok && oIniWriteLine(target, keyLine);
		ok = (std::fclose(target) == 0) && ok;
		return ok ? 1 : 0;
	}

	char line[c_iIniLineBufferSize];
	if (hasKeyValue)
	{
		char const* current = oIniFindValue(source, section, key, line, sizeof(line));
		if (current && std::strcmp(current, value) == 0)
		{
			oIniClose(source);
			return 1;
		}
		oFile::SeekFileToBeginning(source);
		std::clearerr(source);
	}

	char tempPath[4096];
	oSIniWriter writer;
	if (!oFile::BeginReplaceFile(fileName, writer.m_pFile, tempPath, sizeof(tempPath)))
	{
		oIniClose(source);
		return 0;
	}

	int status = 1;
	bool done = false; // the change is made; only copying remains
	bool inSection = !*section;

	// Up to the section.
	while (!inSection && (status = oIniReadLine(source, line, sizeof(line))) > 0)
	{
		char* text = oIniSkipLeading(line);
		if (!*text)
			continue;
		char* nameEnd = nullptr;
		char* name = oIniHeaderName(text, nameEnd);
		if (name && oIniNameEquals(name, nameEnd, section))
		{
			inSection = true;
			if (key)
			{
				writer.BeforeHeader();
				writer.Line(text);
			}
			break;
		}
		if (name)
			writer.BeforeHeader();
		writer.Line(text);
	}
	if (status == 0 && !inSection)
	{
		if (hasKeyValue)
		{
			writer.BeforeHeader();
			writer.Line(header);
			writer.Line(keyLine);
		}
		done = true;
	}

	// Inside the section.
	while (status > 0 && !done && (status = oIniReadLine(source, line, sizeof(line))) > 0)
	{
		char* text = oIniSkipLeading(line);
		if (!*text)
			continue;
		if (*text == '[')
		{
			if (hasKeyValue)
			{
				writer.Line(keyLine);
				writer.Empty();
			}
			else
				writer.BeforeHeader();
			writer.Line(text);
			done = true;
			break;
		}
		if (!key)
			continue; // the whole section goes
		char* keyEnd = nullptr;
		char* separator = nullptr;
		char* name = oIniKeyName(text, keyEnd, separator);
		if (name && oIniNameEquals(name, keyEnd, key))
		{
			if (value)
				writer.Line(keyLine);
			done = true;
			break;
		}
		writer.Line(text);
	}
	if (status == 0 && !done)
	{
		if (hasKeyValue)
		{
			writer.Empty();
			writer.Line(keyLine);
		}
		done = true;
	}

	// The rest of the file.
	while (status > 0 && (status = oIniReadLine(source, line, sizeof(line))) > 0)
	{
		char* text = oIniSkipLeading(line);
		if (!*text)
			continue;
		char* nameEnd = nullptr;
		if (oIniHeaderName(text, nameEnd))
			writer.BeforeHeader();
		writer.Line(text);
	}

	oIniClose(source);
	// A line that could not be read (too long, or a read error) would cut the
	// copy short: keep the old file as it is.
	bool const ok = status == 0 && !writer.m_bFailed;
	return oFile::EndReplaceFile(writer.m_pFile, tempPath, fileName, ok) ? 1 : 0;
}

int ini_putl(char const* section, char const* key, long value, char const* fileName)
{
	char text[32];
	std::snprintf(text, sizeof(text), "%ld", value);
	return ini_puts(section, key, text, fileName);
}

bool _oWritePrivateProfileString(char const* section, char const* key, char const* value, char const* fileName)
{
	return ini_puts(section, key, value, fileName) != 0;
}
