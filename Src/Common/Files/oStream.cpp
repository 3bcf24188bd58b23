/*
 * Implements text and binary streams over memory and over files. Memory streams keep their content
 * in a string or a byte vector with positions beside it; file streams hold a handle and do most of
 * their work through oFile. Opening a file stream closes what it had open first, and a guard is
 * attached only after the open succeeded. Text is copied between any two streams by pairing
 * ReadLine with WriteLine, while binary content is read straight into the vector of the memory
 * stream. Failures come back as false or as reserved values such as c_uStreamReadLineError, which
 * callers must test before using a length.
 */
#include "Files/oStream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// A terminated copy of a path view for the library calls.
static oCTString<char> oStreamPathZ(oCTStr<char> const& path)
{
	return oCTString<char>(path.GetPtr(), path.GetLength());
}

// ---------------------------------------------------------------------------
// Interfaces

bool oIWriteTextStream::Print(char const* format, ...)
{
	va_list args;
	va_start(args, format);
	bool const result = Print(format, args);
	va_end(args);
	return result;
}

oCTStr<char> oIReadTextStream::GetDebugDataSourceName()
{
	return oCTStrLiteral<char>("<Unbknown Text Stream>");
}

oCTStr<char> oIReadBinaryStream::GetDebugDataSourceName()
{
	return oCTStr<char>();
}

static constexpr unsigned c_uStreamCopyLineSize = 65000;

bool oIWriteTextStream::ReadFromStream(oIReadTextStream& source)
{
	// One buffer serves all lines, and both failures and the end leave through the loop so that it
	// is freed. WriteLine adds the line end that ReadLine removed, so "\r\n" arrives in the target
	// as whatever its WriteLine writes.
	char* line = static_cast<char*>(std::malloc(c_uStreamCopyLineSize));
	if (!line)
		return false;
	bool ok = true;
	while (ok && !source.IsEof())
	{
		unsigned const length = source.ReadLine(line, c_uStreamCopyLineSize);
		if (length == c_uStreamReadLineError)
			ok = false;
		else if (length == 0 && source.IsEof())
			break; // a file tells its end only after the read that reached it: that is no line
		else
			ok = WriteLine(oCTStr<char>(line, length));
	}
	std::free(line);
	return ok;
}

bool oIReadTextStream::WriteToStream(oIWriteTextStream& target)
{
	return target.ReadFromStream(*this);
}

// ---------------------------------------------------------------------------
// Memory text

bool oCMemoryTextStream::WriteLine(oCTStr<char> const& text)
{
	m_sText += text;
	m_sText += '\n';
	return true;
}

bool oCMemoryTextStream::PrintF(char const* format, ...)
{
	va_list args;
	va_start(args, format);
	m_sText.AddPrintArgs(format, args);
	va_end(args);
	return true;
}

bool oCMemoryTextStream::Print(char const* format, va_list args)
{
	m_sText.AddPrintArgs(format, args);
	return true;
}

unsigned oCMemoryTextStream::ReadLine(char* buffer, unsigned size)
{
	// Unlike the file version, a size of 0 is no error here. A size of 1 has room for the
	// terminator only and cannot move past a character, so a reading loop needs at least 2.
	if (size == 0)
		return 0;
	char const* text = m_sText.GetPtr();
	int const length = int(m_sText.GetLength());
	int position = m_iReadPosition < 0 ? 0 : m_iReadPosition;
	unsigned copied = 0;
	// One place is kept for the terminator. A line that does not fit is continued by the next
	// call: with size 4, "abcdef" comes as "abc" and then "def".
	while (position < length && copied + 1 < size)
	{
		char const c = text[position];
		if (c == 0 || c == '\n' || c == '\r')
			break;
		buffer[copied++] = c;
		++position;
	}
	buffer[copied] = 0;
	// A NUL ends the text: without this a reader would get empty lines forever
	// and never see the end.
	if (position < length && text[position] == 0)
		position = length;
	// The whole run of line ends is skipped, so "\r\n" counts as one and blank lines between two
	// lines vanish: "a\n\nb" reads as "a", "b".
	while (position < length && (text[position] == '\r' || text[position] == '\n'))
		++position;
	m_iReadPosition = position;
	return copied;
}

bool oCMemoryTextStream::ReadHexValue(int& value)
{
	int const position = m_iReadPosition;
	// The position moves by two even when the read fails, so the next call starts at the following
	// pair. "7F0A" gives 127, then 10.
	m_iReadPosition += 2;
	if (position < 0 || position >= int(m_sText.GetLength()))
		return false;
	char digits[3] = {m_sText.GetPtr()[position], 0, 0};
	// A single character left at the end is read as a one-digit number.
	if (position + 1 < int(m_sText.GetLength()))
		digits[1] = m_sText.GetPtr()[position + 1];
	unsigned scanned = 0;
	if (std::sscanf(digits, "%02x", &scanned) != 1)
		return false;
	value = int(scanned);
	return true;
}

// ---------------------------------------------------------------------------
// File text

bool oCFileTextStream::_Open(oCTStr<char> const& path, oCFileOpen const& open)
{
	// The old file is closed before the new one is tried, so after a failed open the previous one
	// is gone as well.
	Close();
	if (!oFile::OpenFile(m_pFile, oStreamPathZ(path).GetPtr(), open))
		return false;
	m_eRights = open.m_eRights;
	m_sPath = path;
	return true;
}

bool oCFileTextStream::OpenAsWriteCreate(oCTStr<char> const& path)
{
	return _Open(path, oCFileOpen(oSFileOpenTarget::Any, oSFileOpenRights::Write, oSFileOpenPosition::Begin, false));
}

bool oCFileTextStream::OpenAsWriteCreate(oCTStr<char> const& path, oCFileTextStreamGuard& guard)
{
	if (!OpenAsWriteCreate(path))
		return false;
	// Set only on success: a failed open leaves the guard as it was.
	guard.Set(this);
	return true;
}

bool oCFileTextStream::OpenAsWriteNew(oCTStr<char> const& path)
{
	Close();
	oCTString<char> const target = oStreamPathZ(path);
	// "x" makes fopen fail when the file already exists, so an existing file is never truncated.
	// This open does not go through oFile::OpenFile and calls oFile::NotifyWrite itself.
	oFileHandle handle = std::fopen(target.GetPtr(), "wx");
	if (!handle)
		return false;
	oFile::NotifyWrite(target.GetPtr());
	m_pFile = handle;
	m_eRights = oSFileOpenRights::Write;
	return true;
}

bool oCFileTextStream::OpenAsRead(oCTStr<char> const& path)
{
	return _Open(path, oCFileOpen(oSFileOpenTarget::Existing, oSFileOpenRights::Read, oSFileOpenPosition::Begin, false));
}

bool oCFileTextStream::OpenAsRead(oCTStr<char> const& path, oCFileTextStreamGuard& guard)
{
	if (!OpenAsRead(path))
		return false;
	guard.Set(this);
	return true;
}

void oCFileTextStream::Close()
{
	if (m_pFile)
		oFile::CloseFile(m_pFile);
	m_eRights = oSFileOpenRights::EType(3);
}

bool oCFileTextStream::WriteLine(oCTStr<char> const& text)
{
	if (!m_pFile)
		return false;
	// The text is written by length and needs no terminator. If the second write fails, the text
	// may already be in the file without its line end.
	return oFile::WriteFile(m_pFile, text.GetPtr(), text.GetLength()) && oFile::WriteFile(m_pFile, "\n", 1);
}

bool oCFileTextStream::PrintF(char const* format, ...)
{
	if (!m_pFile)
		return false;
	va_list args;
	va_start(args, format);
	int const n = std::vfprintf(m_pFile, format, args);
	va_end(args);
	return n > 0;
}

bool oCFileTextStream::Print(char const* format, va_list args)
{
	if (m_pFile)
		std::vfprintf(m_pFile, format, args);
	return true;
}

unsigned oCFileTextStream::ReadLine(char* buffer, unsigned size)
{
	if (size == 0 || !m_pFile)
		return c_uStreamReadLineError;
	// Cleared first, so that a read which meets the end at once gives an empty line instead of old
	// content. A return of 0 is either a blank line or the end; IsEof tells them apart.
	buffer[0] = 0;
	bool atEnd = false;
	if (!oFile::ReadFileTextLine(m_pFile, buffer, size, &atEnd) && !atEnd)
		return c_uStreamReadLineError;
	// Cuts at the first '\r' or '\n': "abc\r\n" gives 3. Blank lines are kept, unlike in the
	// memory stream.
	std::size_t const length = std::strcspn(buffer, "\r\n");
	buffer[length] = 0;
	return unsigned(length);
}

bool oCFileTextStream::ReadHexValue(int& value)
{
	unsigned scanned = 0;
	// fscanf skips white space before the digits, so pairs may be spread over several lines. A
	// failed scan leaves value untouched.
	if (!m_pFile || std::fscanf(m_pFile, "%02x", &scanned) != 1)
		return false;
	value = int(scanned);
	return true;
}

// ---------------------------------------------------------------------------
// Memory binary

void oCMemoryBinaryStream::_GrowContent(std::uint32_t end)
{
	m_aContent._Grow(end);
}

bool oCMemoryBinaryStream::Seek(std::int64_t delta)
{
	std::uint32_t const length = m_aContent.GetLength();
	// At the end of the content every move is refused, also one backwards. Before it the target
	// may reach the end itself: with length 10 and position 4, a delta of 6 is accepted, while 7
	// and -5 are refused.
	if (m_uReadPosition >= length)
		return false;
	std::int64_t const target = std::int64_t(m_uReadPosition) + delta;
	if (target < 0 || target > std::int64_t(length))
		return false;
	m_uReadPosition = std::uint32_t(target);
	return true;
}

bool oCMemoryBinaryStream::SeekWritePosition(std::int64_t delta)
{
	// Computed in signed 64 bits, so that going below zero shows as negative instead of wrapping.
	// The position may equal the length, which is where appending starts.
	std::int64_t const target = std::int64_t(m_uWritePosition) + delta;
	if (target < 0 || target > std::int64_t(m_aContent.GetLength()))
		return false;
	m_uWritePosition = std::uint32_t(target);
	return true;
}

bool oCMemoryBinaryStream::SetWritePosition(std::uint32_t position)
{
	if (position > m_aContent.GetLength())
		return false;
	m_uWritePosition = position;
	return true;
}

void oCMemoryBinaryStream::ClearContent()
{
	m_aContent.Clear();
	// Both positions must go back with the content, or they would point past its end.
	m_uReadPosition = 0;
	m_uWritePosition = 0;
}

std::uint8_t* oCMemoryBinaryStream::SetEmptyBuffer(std::uint32_t n)
{
	m_uReadPosition = 0;
	m_uWritePosition = 0;
	if (n == 0)
	{
		m_aContent.Clear();
		return nullptr;
	}
	// The caller fills the n bytes through the returned pointer, which should not be kept once the
	// content changes its length.
	m_aContent.SetLength(n);
	return m_aContent.GetData();
}

oCTBuffer<std::uint8_t const> oCMemoryBinaryStream::GetContentAtReadPosition() const
{
	std::uint32_t const length = m_aContent.GetLength();
	if (m_uReadPosition >= length)
		return oCTBuffer<std::uint8_t const>(nullptr, 0);
	// A view of the unread bytes, not a copy; it moves no position.
	return oCTBuffer<std::uint8_t const>(m_aContent.GetData() + m_uReadPosition, length - m_uReadPosition);
}

bool oCMemoryBinaryStream::ReadFileContent(oCTStr<char> const& path, bool replace)
{
	oCFileBinaryStream file;
	if (!file.OpenAsRead(path))
		return false;
	return file.ReadFileContentToMemoryStream(*this, replace);
}

// ---------------------------------------------------------------------------
// File binary

bool oCFileBinaryStream::_Open(oCTStr<char> const& path, oCFileOpen const& open)
{
	Close();
	if (!oFile::OpenFile(m_pFile, oStreamPathZ(path).GetPtr(), open))
		return false;
	m_eRights = open.m_eRights;
	return true;
}

bool oCFileBinaryStream::OpenAsWriteCreate(oCTStr<char> const& path)
{
	return _Open(path, oCFileOpen(oSFileOpenTarget::Any, oSFileOpenRights::Write, oSFileOpenPosition::Begin, true));
}

bool oCFileBinaryStream::OpenAsWriteCreate(oCTStr<char> const& path, oCFileBinaryStreamGuard& guard)
{
	if (!OpenAsWriteCreate(path))
		return false;
	guard.Set(this);
	return true;
}

bool oCFileBinaryStream::OpenAsRead(oCTStr<char> const& path)
{
	return _Open(path, oCFileOpen::BinaryReadExisting);
}

bool oCFileBinaryStream::OpenAsRead(oCTStr<char> const& path, oCFileBinaryStreamGuard& guard)
{
	if (!OpenAsRead(path))
		return false;
	guard.Set(this);
	return true;
}

void oCFileBinaryStream::Close()
{
	if (m_pFile)
		oFile::CloseFile(m_pFile);
	m_eRights = oSFileOpenRights::EType(3);
}

std::uint64_t oCFileBinaryStream::Write(void const* data, std::uint64_t size)
{
	// Writing nothing succeeds even without an open file. Otherwise the result is the full size or
	// c_uStreamWriteError, never a partial count.
	if (size == 0)
		return 0;
	if (!m_pFile || !oFile::WriteFile(m_pFile, data, size))
		return c_uStreamWriteError;
	return size;
}

bool oCFileBinaryStream::Read(void* buffer, std::uint64_t size)
{
	return m_pFile && oFile::ReadFile(m_pFile, buffer, size);
}

bool oCFileBinaryStream::ReadAvailable(void* buffer, std::uint64_t size, std::uint64_t& count)
{
	// Without an open file count is not written, so test the result first.
	return m_pFile && oFile::ReadFileAvailable(m_pFile, buffer, size, count);
}

void oCFileBinaryStream::SeekToBeginning()
{
	if (m_pFile)
		oFile::SeekFileToBeginning(m_pFile);
}

bool oCFileBinaryStream::SeekToPosition(std::uint64_t position)
{
	return m_pFile && oFile::SeekFileToPosition(m_pFile, position);
}

std::uint64_t oCFileBinaryStream::GetFileSize() const
{
	std::uint64_t size = 0;
	// All bits set stands for failure, since 0 is the valid size of an empty file.
	if (!m_pFile || !oFile::GetFileSize(m_pFile, size))
		return ~std::uint64_t(0);
	return size;
}

bool oCFileBinaryStream::WriteMemoryStreamContentToFile(oCMemoryBinaryStream const& memory)
{
	std::uint64_t const length = memory.GetLength();
	// An empty memory stream gives 0 == 0 and so reports success, whether or not a file is open.
	return Write(memory.GetContent().GetData(), length) == length;
}

bool oCFileBinaryStream::ReadFileContentToMemoryStream(oCMemoryBinaryStream& memory, bool replace)
{
	// The size is that of the whole file, but Read starts at the current position, so the file
	// should stand at its beginning.
	std::uint64_t const size = GetFileSize();
	if (size == ~std::uint64_t(0))
		return false;
	oCTVector<std::uint8_t>& content = memory.GrabContent();
	if (size == 0)
	{
		if (replace)
		{
			content.Clear();
			memory.SeekReadPosition(0);
		}
		return true;
	}
	// Without replace the file is added behind the present content: 100 bytes held and 20 read
	// give a length of 120, with the read going to offset 100. The sum is made in 64 bits, so a
	// total of 4294967296 is refused instead of wrapping to 0.
	std::uint64_t const start = replace ? 0 : content.GetLength();
	if (start + size > 0xFFFFFFFFu)
		return false; // larger than a memory stream can hold
	// The room is made before reading, so a failed read leaves the content at its new length.
	content.SetLength(unsigned(start + size));
	return Read(content.GetData() + start, size);
}
