/*
 * Saves an object graph as readable text lines and loads it back. The saver writes a header, the
 * class table, the list of objects, one brace-enclosed block per object and the main object last;
 * the loader takes the lines in that same order. Values are matched by position: the loader cuts
 * each line at its first '=' and does not compare field names, so an object has to read its fields
 * in the order it wrote them. The saver builds most lines in one shared string, and the loader
 * hands out views of one line buffer that last only until the next read. Blocks without a class
 * table go through the harvester, which checks a stored chain of classes against the object's own.
 */
#include "Serialization/oTextSerializer.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>

#include "Files/oStream.h"
#include "Kernel/Strings/oSz.h"

namespace
{
	// A null name becomes the text "(null)", so strlen and "%s" further on get a real string.
	char const* oTextSerName(char const* name)
	{
		return name ? name : "(null)";
	}

	// 2048 bytes become at most 2732 base64 characters (683 groups of 4), so a chunk line stays
	// well below the loader's 65000 character buffer.
	constexpr unsigned c_uTextBlobChunkSize = 2048;
	// A run of 65536 empty lines is still accepted; the next one stops the read.
	constexpr unsigned c_uTextMaxEmptyLines = 1u << 16;
	// Raw blocks are base64 chunks from 1.13 on; before, letter pairs, which
	// end with 'z' from 1.2 on.
	constexpr unsigned c_uTextBlobChunksMinorVersion = 13;
	constexpr unsigned c_uTextBlobEndMarkMinorVersion = 2;
} // namespace

// --- writer ---------------------------------------------------------------------------

oCTextSaver::oCTextSaver() = default;
oCTextSaver::~oCTextSaver() = default;

bool oCTextSaver::Open(char const* path)
{
	// _WriteHeader writes through m_oStream itself, so it fails if it runs before the stream is in
	// place.
	return m_oStream.Open(oCTStr<char>(path), &oCFileTextStream::OpenAsWriteCreate, [this] { return _WriteHeader(); });
}

bool oCTextSaver::Open(oIWriteTextStream& stream)
{
	return m_oStream.Open(stream, [this] { return _WriteHeader(); });
}

void oCTextSaver::Close()
{
	m_oStream.Close();
}

// Used where a format string is handy. The shared line is emptied before the arguments are read,
// so no argument may point into m_sLine.
bool oCTextSaver::_Line(char const* format, ...)
{
	if (!m_oStream)
		return false;
	_Begin();
	va_list args;
	va_start(args, format);
	m_sLine.AddPrintArgs(format, args);
	va_end(args);
	return m_oStream->WriteLine(m_sLine);
}

void oCTextSaver::_Begin()
{
	// Emptied without giving its buffer back.
	if (m_sLine.GetCapacity() != 0)
		m_sLine._SetLength(0);
	// The loader skips leading tabs, so the indent has no effect on the values read.
	for (unsigned i = 0; i < m_uIndent; ++i)
		m_sLine += '\t';
}

void oCTextSaver::_Add(char const* text, unsigned length)
{
	// Comparing the length with the room left, rather than adding it to the position, cannot
	// overflow. With a capacity of 64 and 60 characters used, 4 more are copied in place and 5 go
	// through the growing append below.
	unsigned const at = m_sLine.GetLength();
	// A string with a capacity owns its block (it holds one more character).
	if (m_sLine.GetCapacity() != 0 && length <= m_sLine.GetCapacity() - at)
	{
		std::memcpy(m_sLine.GetBuffer() + at, text, length);
		m_sLine._SetLength(at + length);
		return;
	}
	m_sLine += oCTStr<char>(text, length);
}

void oCTextSaver::_Add(char const* text)
{
	_Add(text, unsigned(strlen(text)));
}

// The name must hold no '=', because the loader starts the value after the first one in the line.
void oCTextSaver::_AddName(char const* prefix, char const* name)
{
	_Add(prefix);
	_Add(oTextSerName(name));
}

void oCTextSaver::_AddNumber(long long v)
{
	// The longest value, -9223372036854775808, takes 20 characters. to_chars writes no terminator,
	// so the length is passed on explicitly.
	char digits[24];
	char* const end = std::to_chars(digits, digits + sizeof(digits), v).ptr;
	_Add(digits, unsigned(end - digits));
}

// A separate overload, since values above 9223372036854775807 would turn negative in the signed
// one.
void oCTextSaver::_AddNumber(unsigned long long v)
{
	char digits[24];
	char* const end = std::to_chars(digits, digits + sizeof(digits), v).ptr;
	_Add(digits, unsigned(end - digits));
}

// _Begin and _Add work without a stream; the check is made here, so a field saved while nothing is
// open returns false.
bool oCTextSaver::_End()
{
	return m_oStream && m_oStream->WriteLine(m_sLine);
}

bool oCTextSaver::_WriteHeader()
{
	if (!m_oStream || !m_oStream->WriteLine(oCTStrLiteral<char>("//KORVANIS oCTextSaver")))
		return false;
	oCTString<char> line;
	line.Print("//V%d.%d", int(c_uTextMajorVersion), int(c_uTextMinorVersion));
	if (!m_oStream->WriteLine(line))
		return false;
	// The number after FLAGS= has to equal the count of "//FLAG:" lines that follow, as the loader
	// reads exactly that many.
	if (!m_bCooked)
		return m_oStream->WriteLine(oCTStrLiteral<char>("//FLAGS=0"));
	return m_oStream->WriteLine(oCTStrLiteral<char>("//FLAGS=1")) && m_oStream->WriteLine(oCTStrLiteral<char>("//FLAG:Cooked=1"));
}

// Binary search for the first entry not below classId. With ids 10, 20, 30 and 20 wanted, the
// range goes from 0..3 to 0..1 to 1..1, and entry 1 matches.
unsigned oCTextSaver::_FindClassIndex(unsigned classId) const
{
	// The table is sorted by class id when blocks are written.
	unsigned lo = 0, hi = m_aClassTable.GetLength();
	while (lo < hi)
	{
		unsigned const mid = (lo + hi) / 2;
		if (m_aClassTable[mid].m_uClassId < classId)
			lo = mid + 1;
		else
			hi = mid;
	}
	if (lo < m_aClassTable.GetLength() && m_aClassTable[lo].m_uClassId == classId)
		return lo;
	return c_uVectorNotFound;
}

// The order of steps matters: collect, sort, index, then write. Blocks and pointers are written as
// positions in the sorted tables, so nothing may be added or moved once the first line is out.
bool oCTextSaver::ProcessObjectAndPointers(oISerializable& main, char const* name)
{
	m_aClassTable.Clear();
	if (!_CollectObjectsAndClasses(main))
		return false;
	std::stable_sort(m_aClassTable.begin(), m_aClassTable.end(),
		[](oCMetaClassSaveInfo const& a, oCMetaClassSaveInfo const& b) { return a.m_uClassId < b.m_uClassId; });
	{
		// Each object's class id asked once, not at every comparison; the
		// order is that of a stable sort by class id.
		struct oSKeyed
		{
			unsigned m_uClassId;
			oISerializable* m_pObject;
		};
		oCTVector<oSKeyed> keyed;
		keyed.Reserve(m_apObjects.GetLength());
		for (oISerializable* obj : m_apObjects)
			keyed.AddCopy(oSKeyed{obj->GetClassId(), obj});
		auto const less = [](oSKeyed const& a, oSKeyed const& b) { return a.m_uClassId < b.m_uClassId; };
		if (!std::is_sorted(keyed.begin(), keyed.end(), less))
		{
			std::stable_sort(keyed.begin(), keyed.end(), less);
			for (unsigned i = 0; i < keyed.GetLength(); ++i)
				m_apObjects[i] = keyed[i].m_pObject;
		}
	}
	// Sorting has moved the entries, so lookups built on earlier positions are dropped and rebuilt
	// before any "C<n>" or "&<n>" is written.
	m_aClassIndex.Clear();
	RebuildBuildMetaClassInfoCache();
	_BuildObjectIndex();

	if (!_Line("*Classes=%d", int(m_aClassTable.GetLength())))
		return false;
	for (unsigned i = 0; i < m_aClassTable.GetLength(); ++i)
	{
		oCMetaClassSaveInfo const& e = m_aClassTable[i];
		// The "<[id]" part is left out for a class without a superclass, and the loader takes its
		// absence to mean just that. A derived class gives for example "*Class2=Foo[7](1.0)<[3]".
		bool ok = e.m_uSuperClassId == oCMetaClassSaveInfo::c_uNoSuperClassId
					  ? _Line("*Class%d=%s[%i](%d.%d)", int(i), e.m_sName.Sz(), int(e.m_uClassId), int(e.m_u16Major), int(e.m_u16Minor))
					  : _Line("*Class%d=%s[%i](%d.%d)<[%i]", int(i), e.m_sName.Sz(), int(e.m_uClassId), int(e.m_u16Major), int(e.m_u16Minor),
							int(e.m_uSuperClassId));
		if (!ok)
			return false;
	}
	if (!_Line("*Objects=%d", int(m_apObjects.GetLength())))
		return false;
	// One line per object: no format parser.
	for (unsigned i = 0; i < m_apObjects.GetLength(); ++i)
	{
		_Begin();
		_Add("*SingleObject");
		_AddNumber((long long)int(i));
		_Add("=C");
		_AddNumber((long long)int(_FindClassIndex(m_apObjects[i]->GetClassId())));
		if (!_End())
			return false;
	}
	char blockName[32] = "SingleObject";
	// Length of "SingleObject". Each round writes the number over the previous one from this
	// position and ends it again, so object 3 gives "SingleObject3"; the last byte of the buffer
	// is kept for the terminator.
	constexpr unsigned c_uBlockNamePrefix = 12;
	for (unsigned i = 0; i < m_apObjects.GetLength(); ++i)
	{
		*std::to_chars(blockName + c_uBlockNamePrefix, blockName + sizeof(blockName) - 1, int(i)).ptr = 0;
		if (!Serialize(*m_apObjects[i], blockName))
			return false;
	}
	// The main object comes after all listed objects, under the caller's name.
	return Serialize(main, name);
}

void oCTextSaver::AddDebug(char const* text)
{
	if (!text)
		text = "(null)";
	// Each line feed is followed by "//", so every line of a longer text is skipped by the loader:
	// "a", line feed, "b" becomes "// a" and "//b". It is built apart from m_sLine, which _Line
	// empties first.
	oCTString<char> t;
	for (char const* p = text; *p; ++p)
	{
		t += *p;
		if (*p == '\n')
			t += "//";
	}
	// The text goes in as an argument, so percent signs in it are not taken as formats.
	_Line("// %s", t.Sz());
}

// Writes one of three forms: "=NULL", "=MAIN", or "=&<n>" with the position in the object list. A
// pointer to an object that is not in that list makes the save fail.
bool oCTextSaver::Serialize(oISerializable*& ptr, char const* name)
{
	if (!ptr)
	{
		_Begin();
		_AddName("", name);
		_Add("=NULL");
		return _End();
	}
	if (ptr == m_pMainObject)
	{
		_Begin();
		_AddName("", name);
		_Add("=MAIN");
		return _End();
	}
	unsigned const index = _FindObjectIndex(ptr);
	if (index == c_uVectorNotFound)
		return false;
	_Begin();
	_AddName("", name);
	_Add("=&");
	_AddNumber((long long)int(index));
	return _End();
}

// Writes "name=C<n>", then the fields between two brace lines. Fields use the same m_sLine, so
// each brace line is started afresh with _Begin. A class missing from the table fails before
// anything is written.
bool oCTextSaver::Serialize(oISerializable& obj, char const* name)
{
	unsigned const index = _FindClassIndex(obj.GetClassId());
	if (index == c_uVectorNotFound)
		return false;
	_Begin();
	_AddName("", name);
	_Add("=C");
	_AddNumber((long long)int(index));
	if (!_End())
		return false;
	_Begin();
	_Add('{');
	if (!_End() || !obj.Serialize(*this))
		return false;
	_Begin();
	_Add('}');
	return _End();
}

bool oCTextSaver::Serialize(int& v, char const* name)
{
	_Begin();
	_AddName("i|", name);
	_Add('=');
	_AddNumber((long long)v);
	return _End();
}
bool oCTextSaver::Serialize(unsigned int& v, char const* name)
{
	_Begin();
	_AddName("u|", name);
	_Add('=');
	_AddNumber((unsigned long long)v);
	return _End();
}
bool oCTextSaver::Serialize(long long& v, char const* name)
{
	_Begin();
	_AddName("i|", name);
	_Add('=');
	_AddNumber(v);
	return _End();
}
bool oCTextSaver::Serialize(unsigned long long& v, char const* name)
{
	_Begin();
	_AddName("u|", name);
	_Add('=');
	_AddNumber(v);
	return _End();
}
bool oCTextSaver::Serialize(float& v, char const* name)
{
	// Nine significant digits as "%.9g" writes them (the shortest form that
	// reads back the same float), without the format parser.
	if (!std::isfinite(v))
		return _Line("f|%s=%.9g", oTextSerName(name), double(v));
	// Nine digits with sign, point and exponent need about 15 characters, as in -1.17549435e-38.
	// The float 0.1 is written as 0.100000001.
	char digits[32];
	char* const end = std::to_chars(digits, digits + sizeof(digits), double(v), std::chars_format::general, 9).ptr;
	_Begin();
	_AddName("f|", name);
	_Add('=');
	_Add(digits, unsigned(end - digits));
	return _End();
}
bool oCTextSaver::Serialize(bool& v, char const* name)
{
	_Begin();
	_AddName("b|", name);
	// Written as a digit because the loader reads a bool as a number and accepts just 0 and 1.
	_Add(v ? "=1" : "=0");
	return _End();
}
bool oCTextSaver::Serialize(unsigned char& v, char const* name)
{
	_Begin();
	_AddName("uc|", name);
	_Add('=');
	// Cast to a number so that the byte 65 is written as 65, not as the letter A.
	_AddNumber((long long)int(v));
	return _End();
}

bool oCTextSaver::_WriteString(char const* text, char const* name)
{
	// Escaped when the text holds a line end or a backslash: backslashes
	// doubled, line feeds as \n, carriage returns dropped. A reader takes a
	// backslash before any other character as it stands (hand-written paths
	// such as Textures\rocks.png), and a carriage return would end the value
	// early, so a text holding one loses it rather than the rest of the line.
	_Begin();
	_AddName("s|", name);
	_Add('=');
	if (!strpbrk(text, "\n\r\\"))
		_Add(text);
	else
		for (char const* p = text; *p; ++p)
		{
			// Doubling keeps a backslash before an n apart from a line feed: C:\new is written as
			// C:\\new and reads back unchanged.
			if (*p == '\\')
				_Add("\\\\");
			else if (*p == '\n')
				_Add("\\n");
			else if (*p != '\r')
				_Add(*p);
		}
	return _End();
}

bool oCTextSaver::Serialize(oCTString<char>& v, char const* name)
{
	return _WriteString(v.Sz(), name);
}

// The length is not used: the text runs to its first zero, so the buffer must be terminated. A
// null buffer is written as an empty string.
bool oCTextSaver::Serialize(char* buffer, unsigned length, char const* name)
{
	return _WriteString(buffer ? buffer : "", name);
}

// Writes one line per character after two marker lines and the length. "Hi" gives the oCStringW
// line, "ver=0", length 2, then char 72 and char 105.
bool oCTextSaver::Serialize(oCTString<wchar_t>& v, char const* name)
{
	if (!m_oStream)
		return false;
	oCTString<char> line;
	line.Print("oCStringW|%s", oTextSerName(name));
	if (!m_oStream->WriteLine(line) || !m_oStream->WriteLine(oCTStrLiteral<char>("ver=0")))
		return false;
	unsigned length = v.GetLength();
	if (!Serialize(length, "length"))
		return false;
	for (unsigned i = 0; i < length; ++i)
	{
		unsigned code = unsigned(v.GetPtr()[i]);
		if (!Serialize(code, "char"))
			return false;
	}
	return true;
}

bool oCTextSaver::Serialize(void* data, unsigned size, char const* name)
{
	// Rounded up: 5000 bytes give 7047 / 2048 = 3 chunks of 2048, 2048 and 904 bytes. A size of 0
	// gives no chunks, and the LEN line stands alone.
	unsigned const chunks = (size + c_uTextBlobChunkSize - 1) / c_uTextBlobChunkSize;
	if (!_Line("%s(bin)=LEN %d CHUNKS %d CHUNKSIZE %d", oTextSerName(name), int(size), int(chunks), int(c_uTextBlobChunkSize)))
		return false;
	oCTVector<char> encoded;
	// Sized once for a full chunk plus the terminator that "%s" needs, and reused for each chunk.
	encoded.SetLength(oBase64EncodeLengthRequired(c_uTextBlobChunkSize) + 1);
	for (unsigned k = 0; k < chunks; ++k)
	{
		unsigned const offset = k * c_uTextBlobChunkSize;
		unsigned const n = std::min(c_uTextBlobChunkSize, size - offset);
		unsigned length = 0;
		oBase64Encode(static_cast<uint8_t const*>(data) + offset, n, encoded.GetData(), length);
		encoded[length] = 0;
		oCTString<char> line;
		line.Print("Chunk%d=%s", int(k), encoded.GetData());
		if (!m_oStream || !m_oStream->WriteLine(line))
			return false;
	}
	return true;
}

// --- reader ------------------------------------------------------------------------------

oCTextLoader::oCTextLoader()
{
	m_acLine.SetLength(c_uLineBufferSize);
}

oCTextLoader::~oCTextLoader() = default;

bool oCTextLoader::Open(char const* path)
{
	// Reset before opening, because the header lines are counted too.
	m_uLineNumber = 0;
	return m_oStream.Open(oCTStr<char>(path), &oCFileTextStream::OpenAsRead, [this] { return _ReadHeader(); });
}

bool oCTextLoader::Open(oIReadTextStream& stream)
{
	m_uLineNumber = 0;
	return m_oStream.Open(stream, [this] { return _ReadHeader(); });
}

void oCTextLoader::Close()
{
	m_oStream.Close();
}

oCTStr<char> oCTextLoader::GetDebugDataSourceName() const
{
	return m_oStream.GetDebugDataSourceName(oCTStrLiteral<char>("<Null Text Stream>"));
}

bool oCTextLoader::_ReadRawLine(oCTStr<char>& line)
{
	// Cleared first, so a failed read does not leave a view of older text.
	line = oCTStr<char>();
	if (!m_oStream || m_bReadError || m_oStream->IsEof())
		return false;
	unsigned const size = m_acLine.GetLength();
	// With a buffer of 65000, the longest line accepted has 64998 characters. A longer line sets
	// m_bReadError, after which all further reads fail.
	unsigned n = m_oStream->ReadLine(m_acLine.GetData(), size);
	// A line that fills the buffer did not fit.
	if (n == c_uStreamReadLineError || n + 1 >= size)
	{
		m_bReadError = true;
		return false;
	}
	// Nothing read at the end is no line.
	if (n > 0 || !m_oStream->IsEof())
		++m_uLineNumber;
	// The number parsers and sscanf need this terminator. The cut at the first carriage return
	// below removes the one that a CRLF line end leaves behind.
	char* text = m_acLine.GetData();
	text[n] = 0;
	if (char* cr = static_cast<char*>(memchr(text, '\r', n)))
	{
		*cr = 0;
		n = unsigned(cr - text);
	}
	line = oCTStr<char>(text, n);
	// A stream that keeps answering empty lines without ending is given up on.
	m_uEmptyLines = n == 0 ? m_uEmptyLines + 1 : 0;
	if (m_uEmptyLines > c_uTextMaxEmptyLines)
	{
		m_bReadError = true;
		return false;
	}
	return true;
}

bool oCTextLoader::_NextDataLine(oCTStr<char>& line)
{
	// The loop steps over '{', so once a field has been read, _ReadBlockEnd must no longer expect
	// the opening brace.
	m_bOpenBracePending = false;
	for (;;)
	{
		if (!_ReadRawLine(line))
			return false;
		char const* p = line.GetPtr();
		unsigned n = line.GetLength();
		while (n && *p == '\t')
			++p, --n;
		if (n == 0)
			continue;
		// The closing brace is skipped as well, so nothing here stops at the end of a block: an
		// object that reads more fields than it wrote takes lines of the next block.
		if (p[0] == '/' || (n > 1 && p[1] == '/') || p[0] == '{' || p[0] == '}')
			continue;
		line = oCTStr<char>(p, n);
		return true;
	}
}

bool oCTextLoader::_NextValue(oCTStr<char>& value)
{
	// A stream that ends where a value is expected is cut short: every read fails there.
	oCTStr<char> line;
	if (!_NextDataLine(line))
		return false;
	// Only the first '=' separates, so "s|path=a=b" gives "a=b", and '=' characters in base64 text
	// survive. Without any '=', the value is an empty view at the line's terminator, which can
	// still be parsed.
	uint32_t const eq = line.FindFirstIndex('=');
	value = eq == c_uStrNotFound ? oCTStr<char>(line.GetPtr() + line.GetLength(), 0u) : oCTStr<char>(line.GetPtr() + eq + 1, line.GetLength() - eq - 1);
	return true;
}

bool oCTextLoader::_ReadHeader()
{
	oCTStr<char> line;
	if (!_ReadRawLine(line))
		return false;
	// The first line is read and dropped unchecked; the version in this second one decides.
	if (!_ReadRawLine(line))
		return false;
	char const* v = strchr(line.GetPtr(), 'V');
	int major = 0, minor = 0;
	if (!v || sscanf(v + 1, "%d.%d", &major, &minor) != 2)
		return false;
	// A higher minor version than the saver's own is refused, since its format is not known here.
	if (major != int(c_uTextMajorVersion) || minor < 0 || minor > int(c_uTextMinorVersion))
		return false;
	if (minor >= int(c_uFlagsMinorVersion))
	{
		int flags = 0;
		if (!_ReadRawLine(line) || sscanf(line.GetPtr(), "//FLAGS=%d", &flags) != 1 || flags < 0)
			return false;
		for (int i = 0; i < flags; ++i)
		{
			if (!_ReadRawLine(line) || !line.StartsWith(oCTStrLiteral<char>("//FLAG:")))
				return false;
			// Skips the 7 characters of "//FLAG:". "//FLAG:Cooked=1" leaves "Cooked=1", which
			// splits into the name "Cooked" and the value "1".
			oCTStr<char> rest(line.GetPtr() + 7, line.GetLength() - 7);
			uint32_t const eq = rest.FindFirstIndex('=');
			if (eq == c_uStrNotFound)
				return false;
			oCTString<char> flagName(rest.GetPtr(), eq);
			oCTString<char> flagValue(rest.GetPtr() + eq + 1, rest.GetLength() - eq - 1);
			ProcessFlag(flagName, flagValue);
		}
	}
	// Stored once the whole header has been accepted. The reader of raw blocks picks its format by
	// this version.
	m_oReadVersion = oCVersion(uint16_t(major), uint16_t(minor));
	return true;
}

static bool _oTextParseUnsigned(char const* p, unsigned long& out)
{
	while (*p == ' ' || *p == '\t')
		++p;
	// strtoul would accept a minus sign and wrap, turning -1 into the largest value, so the sign
	// is refused first.
	if (*p == '-')
		return false;
	char* end = nullptr;
	// strtoul sets errno on failure but does not clear it on success; an old ERANGE would make a
	// good number fail.
	errno = 0;
	unsigned long const u = strtoul(p, &end, 10);
	if (end == p || errno == ERANGE)
		return false;
	out = u;
	return true;
}

bool oCTextLoader::Serialize(int& v, char const* name)
{
	oCTStr<char> value;
	if (!_NextValue(value))
		return false;
	char* end = nullptr;
	errno = 0;
	long const l = strtol(value.GetPtr(), &end, 10);
	// long may have 64 bits, so the int range is tested explicitly. Where it has 32, ERANGE
	// catches the overflow. On failure v keeps its value.
	if (end == value.GetPtr() || errno == ERANGE || l < -2147483647L - 1 || l > 2147483647L)
		return false;
	v = int(l);
	return true;
}

bool oCTextLoader::Serialize(unsigned int& v, char const* name)
{
	oCTStr<char> value;
	unsigned long u = 0;
	if (!_NextValue(value) || !_oTextParseUnsigned(value.GetPtr(), u))
		return false;
	v = unsigned(u & 0xFFFFFFFFu);
	return true;
}

bool oCTextLoader::Serialize(long long& v, char const* name)
{
	oCTStr<char> value;
	if (!_NextValue(value))
		return false;
	errno = 0;
	long long const l = strtoll(value.GetPtr(), nullptr, 10);
	if (errno == ERANGE)
		return false;
	v = l;
	return true;
}

bool oCTextLoader::Serialize(unsigned long long& v, char const* name)
{
	oCTStr<char> value;
	if (!_NextValue(value))
		return false;
	char const* p = value.GetPtr();
	while (*p == ' ' || *p == '\t')
		++p;
	// The sign test of _oTextParseUnsigned is repeated here because that function works in
	// unsigned long, which may have only 32 bits.
	if (*p == '-')
		return false;
	errno = 0;
	unsigned long long const u = strtoull(p, nullptr, 10);
	if (errno == ERANGE)
		return false;
	v = u;
	return true;
}

bool oCTextLoader::Serialize(float& v, char const* name)
{
	oCTStr<char> value;
	if (!_NextValue(value))
		return false;
	char* end = nullptr;
	float const f = strtof(value.GetPtr(), &end);
	// A number too large for a float, such as 1e99, comes back as infinity and is refused together
	// with text that holds no number.
	if (end == value.GetPtr() || std::isinf(f))
		return false;
	v = f;
	return true;
}

bool oCTextLoader::Serialize(bool& v, char const* name)
{
	unsigned u = 0;
	if (!Serialize(u, name) || u > 1)
		return false;
	v = u != 0;
	return true;
}

bool oCTextLoader::Serialize(unsigned char& v, char const* name)
{
	unsigned u = 0;
	if (!Serialize(u, name) || u > 255)
		return false;
	v = (unsigned char)u;
	return true;
}

// Undoes the escaping of _WriteString. A hand-written single backslash stays as it is, except
// before an n, where it becomes a line feed, or before another backslash, where the two become
// one.
static void _oTextUnescape(oCTStr<char> const& value, oCTString<char>& out)
{
	out.Clear();
	if (!value.Contains('\\'))
	{
		out = value;
		return;
	}
	char const* p = value.GetPtr();
	unsigned const n = value.GetLength();
	for (unsigned i = 0; i < n; ++i)
	{
		// A backslash at the very end has no partner and is kept.
		if (p[i] != '\\' || i + 1 == n)
		{
			out += p[i];
			continue;
		}
		char const next = p[i + 1];
		if (next == 'n')
			out += '\n';
		else if (next == '\\')
			out += '\\';
		else
		{
			out += '\\';
			out += next;
		}
		// Steps over the second character of the pair, so the second half of a doubled backslash
		// does not start a new escape.
		++i;
	}
}

bool oCTextLoader::Serialize(oCTString<char>& v, char const* name)
{
	oCTStr<char> value;
	if (!_NextValue(value))
		return false;
	oCTString<char> text;
	_oTextUnescape(value, text);
	v = static_cast<oCTString<char>&&>(text);
	return true;
}

bool oCTextLoader::Serialize(char* buffer, unsigned length, char const* name)
{
	oCTStr<char> value;
	if (!_NextValue(value))
		return false;
	oCTString<char> text;
	_oTextUnescape(value, text);
	// The length includes the terminator: a buffer of 32 takes 31 characters, counted after
	// unescaping. Text that is too long is refused, not cut, and the buffer stays untouched.
	if (text.GetLength() >= length)
		return false;
	memcpy(buffer, text.GetPtr(), text.GetLength());
	buffer[text.GetLength()] = 0;
	return true;
}

bool oCTextLoader::Serialize(oCTString<wchar_t>& v, char const* name)
{
	oCTStr<char> line;
	if (!_NextDataLine(line) || !line.StartsWith(oCTStrLiteral<char>("oCStringW|")))
		return false;
	if (!_NextDataLine(line) || !line.StartsWith(oCTStrLiteral<char>("ver=")))
		return false;
	unsigned long version = 1;
	if (!_oTextParseUnsigned(line.GetPtr() + 4, version) || version != 0)
		return false;
	unsigned length = 0;
	// The limit is tested before the loop, so a damaged length cannot make the string grow without
	// bound.
	if (!Serialize(length, "length") || length > c_uMaxStringLength)
		return false;
	// Characters are appended as they are read: one line each.
	oCTString<wchar_t> text;
	for (unsigned i = 0; i < length; ++i)
	{
		unsigned code = 0;
		if (!Serialize(code, "char"))
			return false;
		text += wchar_t(code);
	}
	// Handed over after the last character, so a read that fails midway leaves v as it was.
	v = static_cast<oCTString<wchar_t>&&>(text);
	return true;
}

bool oCTextLoader::Serialize(void* data, unsigned size, char const* name)
{
	oCTStr<char> value;
	if (m_oReadVersion.m_u16Minor >= c_uTextBlobChunksMinorVersion)
	{
		if (!_NextValue(value))
			return false;
		int length = 0, chunks = 0, chunkSize = 0;
		if (sscanf(value.GetPtr(), "LEN %d CHUNKS %d CHUNKSIZE %d", &length, &chunks, &chunkSize) != 3)
			return false;
		// Callers ask for the size they stored: a shorter block would leave the
		// rest of their buffer unread, a longer one would not fit.
		if (length < 0 || chunks < 0 || unsigned(length) != size)
			return false;
		// An empty block has no chunk lines. Leaving here also keeps chunks - 1 from going
		// negative below.
		if (chunks == 0)
			return length == 0;
		// The last chunk must hold at least one byte. For 5000 bytes in chunks of 2048, 3 chunks
		// pass (4096 < 5000) and 4 are refused (6144). The product is taken in 64 bits so that it
		// cannot overflow.
		if (chunkSize <= 0 || uint64_t(chunks - 1) * uint64_t(chunkSize) >= uint64_t(length))
			return false;
		uint8_t* out = static_cast<uint8_t*>(data);
		unsigned done = 0;
		for (int k = 0; k < chunks; ++k)
		{
			unsigned const expected = std::min(unsigned(chunkSize), unsigned(length) - done);
			if (!_NextValue(value))
				return false;
			// Checked before decoding, because the decoder writes straight into the caller's
			// buffer.
			if (oBase64DecodeLengthRequired(value.GetPtr(), value.GetLength()) != expected || size - done < expected)
				return false;
			unsigned decoded = 0;
			if (!oBase64Decode(value.GetPtr(), value.GetLength(), out + done, decoded) || decoded != expected)
				return false;
			done += expected;
		}
		// Catches too few chunks: 2 chunks of 2048 for 5000 bytes end at 4096. By then the buffer
		// is partly filled, so its content counts only when true is returned.
		return done == unsigned(length);
	}
	// Older files: two letters per byte ('a' plus a nibble, low first),
	// followed by 'z' from 1.2 on.
	uint64_t const needed = uint64_t(size) * 2 + 202;
	// The whole block is on one line, so the buffer has to be large enough before that line is
	// read: 40000 bytes need 80202 characters, more than the usual 65000. It stays grown
	// afterwards.
	if (needed > m_acLine.GetLength())
	{
		if (needed > 0x7FFFFFFFu)
			return false;
		m_acLine.SetLength(unsigned(needed));
	}
	if (!_NextValue(value))
		return false;
	char const* p = value.GetPtr();
	unsigned const n = value.GetLength();
	unsigned bytes = 0;
	unsigned i = 0;
	for (; i + 1 < n && p[i] != 'z'; i += 2)
	{
		// The byte 0x4B is stored as "le": l is 11, the low half, and e is 4. A character below
		// 'a' wraps to a huge unsigned value, so one comparison refuses both sides, and 'z' (25)
		// cannot be mistaken for data.
		unsigned const lo = unsigned(p[i] - 'a'), hi = unsigned(p[i + 1] - 'a');
		if (lo > 15 || hi > 15 || bytes >= size)
			return false;
		static_cast<uint8_t*>(data)[bytes++] = uint8_t(lo | (hi << 4));
	}
	if (bytes != size)
		return false;
	if (m_oReadVersion.m_u16Minor >= c_uTextBlobEndMarkMinorVersion)
		return i < n && p[i] == 'z';
	// Without an end mark the pairs must use up the value exactly; an odd character left over is
	// refused.
	return i == n;
}

bool oCTextLoader::Serialize(oISerializable*& ptr, char const* name)
{
	oCTStr<char> value;
	if (!_NextValue(value))
		return false;
	if (value == "NULL")
	{
		ptr = nullptr;
		return true;
	}
	if (value == "MAIN")
	{
		ptr = m_pMainObject;
		// "MAIN" is refused when no main object is set, so a true result with a null pointer comes
		// only from "NULL".
		return ptr != nullptr;
	}
	if (value.GetLength() < 2 || value[0] != '&')
		return false;
	unsigned long index = 0;
	if (!_oTextParseUnsigned(value.GetPtr() + 1, index) || index >= m_apObjects.GetLength())
		return false;
	ptr = _ResolveObjectIndex(unsigned(index), m_bReadingLink);
	return ptr != nullptr;
}

bool oCTextLoader::Serialize(oISerializable& obj, char const* name)
{
	return _ReadObjectBlock(obj);
}

bool oCTextLoader::ProcessObjectAndPointers(oISerializable& main, char const* name)
{
	// The walk over the graph is inherited; this class supplies the steps for the text format
	// below.
	return _ReadGraph(main);
}

// --- the steps of a graph read ---------------------------------------------------------

bool oCTextLoader::_ParseClassIndex(oCTStr<char> const& value, unsigned& index) const
{
	// Accepts "C<n>" with n inside the class table; index is set only on success.
	unsigned long i = 0;
	if (value.GetLength() < 2 || value[0] != 'C' || !_oTextParseUnsigned(value.GetPtr() + 1, i) || i >= m_aClassTable.GetLength())
		return false;
	index = unsigned(i);
	return true;
}

bool oCTextLoader::_ReadSectionBegin(unsigned& count)
{
	oCTStr<char> value;
	int n = -1;
	// The name of the section is not checked, so sections must be read in the order they were
	// written. A missing or negative count fails.
	if (!_NextValue(value) || sscanf(value.GetPtr(), "%d", &n) != 1 || n < 0)
		return false;
	count = unsigned(n);
	return true;
}

bool oCTextLoader::_ReadSectionEnd()
{
	// Sections end where the next begins.
	return true;
}

bool oCTextLoader::_ReadClassEntry(oCMetaClassSaveInfo& e)
{
	oCTStr<char> value;
	if (!_NextValue(value) || value.IsEmpty())
		return false;
	char const* text = value.GetPtr();
	// Each mark is searched from the one before it, so a missing one leaves dot null.
	// "Foo[7](1.2)<[3]" gives Foo, id 7, version 1.2 and superclass 3.
	char const* open = strchr(text, '[');
	char const* paren = open ? strchr(open, '(') : nullptr;
	char const* dot = paren ? strchr(paren, '.') : nullptr;
	if (!dot)
		return false;
	e.m_sName = oCTStr<char>(text, uint32_t(open - text));
	// The saver prints ids as int, so 4294967295 is written as -1. strtoul takes the sign, and the
	// cast to unsigned restores the id.
	e.m_uClassId = unsigned(strtoul(open + 1, nullptr, 10));
	e.m_u16Major = uint16_t(strtoul(paren + 1, nullptr, 10));
	e.m_u16Minor = uint16_t(strtoul(dot + 1, nullptr, 10));
	char const* super = strchr(dot, '[');
	e.m_uSuperClassId = super ? unsigned(strtoul(super + 1, nullptr, 10)) : oCMetaClassSaveInfo::c_uNoSuperClassId;
	return true;
}

bool oCTextLoader::_ReadListedClass(oCMetaClassLister const& registry, oIMetaClass const*& meta)
{
	oCTStr<char> value;
	if (!_NextValue(value))
		return false;
	// False means that no line could be read. An index outside the table still returns true and
	// leaves meta as it was, so the caller has to set meta beforehand and test it.
	unsigned index = 0;
	if (_HasClassTable())
	{
		if (_ParseClassIndex(value, index))
			meta = registry.TryFindMetaClass(m_aClassTable[index].m_uClassId);
	}
	else if (char const* open = strchr(value.GetPtr(), '['))
		meta = registry.TryFindMetaClass(unsigned(strtoul(open + 1, nullptr, 10)));
	else
	{
		oCTString<char> className(value);
		meta = _FindClassByStoredName(registry, className);
	}
	return true;
}

bool oCTextLoader::_ReadBlockBegin(unsigned& index)
{
	if (!_NextValue(m_sBlockValue))
		return false;
	// Set after _NextValue, which clears it.
	m_bOpenBracePending = true;
	// Without a class table, index is left alone and the class chain stays in m_sBlockValue.
	// _HarvestOldBlockClasses must use it before another line is read.
	return !_HasClassTable() || _ParseClassIndex(m_sBlockValue, index);
}

bool oCTextLoader::_HarvestOldBlockClasses(oISerializable& obj)
{
	// Copied: the value is a view of the line buffer, which class code run by
	// the harvester may read into again.
	oCTString<char> blockValue(m_sBlockValue);
	oCTextLoaderHarvester harvester(*this, obj, blockValue);
	return obj.HarvestClassInfo(harvester);
}

bool oCTextLoader::_ReadBlockEnd()
{
	// The block must end with its closing brace: a file cut inside a block is
	// refused. When its object read no field, its opening brace comes first.
	bool openBrace = m_bOpenBracePending;
	m_bOpenBracePending = false;
	oCTStr<char> line;
	// Raw lines are read because _NextDataLine would skip the very brace that is looked for. A
	// field the object did not read ends the loop and fails the block.
	while (_ReadRawLine(line))
	{
		char const* p = line.GetPtr();
		unsigned n = line.GetLength();
		while (n && *p == '\t')
			++p, --n;
		if (n == 0 || p[0] == '/' || (n > 1 && p[1] == '/'))
			continue;
		if (openBrace && p[0] == '{')
		{
			openBrace = false;
			continue;
		}
		return p[0] == '}';
	}
	return false;
}

// --- the harvester of files before 1.10 -------------------------------------------------------

bool oCTextLoaderHarvester::OnNewClass(oCTStr<char> const& name, unsigned classId, unsigned major, unsigned minor)
{
	// Each call handles one class of the object and normally consumes one stored record from
	// m_uPos. Levels counted in m_iSkip pass without consuming any.
	if (m_iSkip > 0)
	{
		--m_iSkip;
		return true;
	}
	if (m_bDone)
		return true;
	char const* p = m_sValue.GetPtr();
	unsigned const n = m_sValue.GetLength();
	// The stored chain has ended but the object has more classes. The object must accept this and
	// leave loadedName, empty at first, equal to the class name; otherwise the load fails.
	if (m_uPos >= n)
	{
		oCTString<char> loadedName;
		oSClassInfo version(0, 0);
		oCSerializationChangeInfo info(m_oSerializer, loadedName, name, 0, classId, version, m_iSkip);
		return m_oObject.OnLoadingChangedClassHierarchy(info) && loadedName == name;
	}
	unsigned i = m_uPos;
	while (i < n && p[i] != '(' && p[i] != '[')
		++i;
	if (i >= n)
		return false;
	oCTString<char> storedName(p + m_uPos, i - m_uPos);
	bool hadId = false;
	unsigned storedId = 0;
	if (p[i] == '[')
	{
		hadId = true;
		++i;
		unsigned digits = 0;
		uint64_t id = 0;
		while (i < n && p[i] >= '0' && p[i] <= '9')
		{
			id = id * 10 + unsigned(p[i] - '0');
			// Tested after each digit, so the 64-bit sum cannot overflow however many digits
			// follow.
			if (id > 0xFFFFFFFFu)
				return false;
			++i, ++digits;
		}
		if (i >= n || p[i] != ']' || digits == 0 || i + 1 >= n || p[i + 1] != '(')
			return false;
		storedId = unsigned(id);
		// Leaves i on the "(", where a record without an id already stands.
		++i;
	}
	++i; // past "("
	unsigned numbers[2] = {0, 0};
	char const ends[2] = {'.', ')'};
	// The first round reads the major number up to '.', the second the minor up to ')'. Values
	// above 65535 are refused.
	for (unsigned k = 0; k < 2; ++k)
	{
		uint64_t value = 0;
		while (i < n && p[i] != ends[k])
		{
			if (p[i] < '0' || p[i] > '9')
				return false;
			value = value * 10 + unsigned(p[i] - '0');
			if (value > 0xFFFFu)
				return false;
			++i;
		}
		if (i >= n)
			return false;
		numbers[k] = unsigned(value);
		++i;
	}
	oSClassInfo version(numbers[0], numbers[1]);
	unsigned recordId = classId;
	if ((hadId && storedId != classId) || !(storedName == name))
	{
		// Taken before the hook, which may change storedName. Later classes go on reading records
		// only if the names differed and the hook made them equal; otherwise m_bDone lets them
		// pass unread.
		bool const namesEqual = storedName == name;
		oCSerializationChangeInfo info(m_oSerializer, storedName, name, storedId, classId, version, m_iSkip);
		if (!m_oObject.OnLoadingChangedClassHierarchy(info))
			return false;
		// A rule that names no class leaves the record under the current level.
		if (info.m_uStoredId != 0)
			recordId = info.m_uStoredId;
		m_bDone = namesEqual || !(storedName == name);
	}
	// Tested after the hook, on the version it may have adjusted. For a class at 1.5, a stored 1.3
	// is accepted, while 1.6 and 2.0 are refused.
	if (version.m_uMajor != major || version.m_uMinor > minor)
		return false;
	m_oSerializer.AddLoadedClassInfo(recordId, name, version);
	// Skips the one character between records. After the last one, the position is held at n, so a
	// further class takes the branch for an ended chain.
	m_uPos = i + 1 <= n ? i + 1 : n;
	return true;
}
