#pragma once
// Sequential reading and writing: text streams (lines and formatted output)
// and binary streams (raw byte blocks), each with a file implementation over a
// library stream handle and a memory implementation. Bytes move unchanged: no
// byte-order, character-set or byte-order-mark handling here. Lines are
// written with "\n" and read up to "\n" or "\r\n" (or "\r" in memory).

#include "Files/oFileOpen.h"
#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>

class oIReadTextStream;

// ReadLine's result for a read error (or a file line that does not fit).
constexpr unsigned c_uStreamReadLineError = 0xFFFFFFFFu;
// Binary Write's result for a failed write.
constexpr std::uint64_t c_uStreamWriteError = ~std::uint64_t(0);

class oIWriteTextStream
{
public:
	virtual ~oIWriteTextStream() = default;
	virtual bool WriteLine(oCTStr<char> const& text) = 0;
	__attribute__((format(printf, 2, 3))) virtual bool PrintF(char const* format, ...) = 0;
	virtual bool Print(char const* format, va_list args) = 0;
	__attribute__((format(printf, 2, 3))) bool Print(char const* format, ...);
	// Copies the source line by line until its end; false on the first failure.
	bool ReadFromStream(oIReadTextStream& source);
};

class oIReadTextStream
{
public:
	virtual ~oIReadTextStream() = default;
	// The line's length without its line end, or c_uStreamReadLineError.
	virtual unsigned ReadLine(char* buffer, unsigned size) = 0;
	virtual bool ReadHexValue(int& value) = 0;
	virtual bool IsEof() = 0;
	virtual oCTStr<char> GetDebugDataSourceName();
	bool WriteToStream(oIWriteTextStream& target);
};

class oIWriteBinaryStream
{
public:
	virtual ~oIWriteBinaryStream() = default;
	virtual std::uint64_t Write(void const* data, std::uint64_t size) = 0;
};

class oIReadBinaryStream
{
public:
	virtual ~oIReadBinaryStream() = default;
	virtual bool Read(void* buffer, std::uint64_t size) = 0;
	virtual bool Eof() const = 0;
	virtual void SeekToBeginning() = 0;
	virtual oCTStr<char> GetDebugDataSourceName();
};

// ---------------------------------------------------------------------------

class oCMemoryTextStream : public oIWriteTextStream, public oIReadTextStream
{
public:
	using oIWriteTextStream::Print;
	bool WriteLine(oCTStr<char> const& text) override;
	__attribute__((format(printf, 2, 3))) bool PrintF(char const* format, ...) override;
	bool Print(char const* format, va_list args) override;
	// Blank lines are skipped: "a\n\nb" reads as a, then b. A line longer than
	// size - 1 characters comes back in pieces.
	unsigned ReadLine(char* buffer, unsigned size) override;
	// "%02x" at the read position, which moves by 2 whatever the outcome.
	bool ReadHexValue(int& value) override;
	bool IsEof() override { return m_iReadPosition >= int(m_sText.GetLength()); }

	oCTString<char> const& GetText() const { return m_sText; }
	oCTString<char>& GrabText() { return m_sText; }
	void SetText(oCTStr<char> const& text)
	{
		m_sText = text;
		m_iReadPosition = 0;
	}
	int GetReadPosition() const { return m_iReadPosition; }
	void SetReadPosition(int position) { m_iReadPosition = position; }

private:
	oCTString<char> m_sText;
	std::int32_t m_iReadPosition = 0;
};

class oCFileTextStreamGuard;

class oCFileTextStream : public oIWriteTextStream, public oIReadTextStream
{
public:
	oCFileTextStream() = default;
	oCFileTextStream(oCFileTextStream const&) = delete;
	oCFileTextStream& operator=(oCFileTextStream const&) = delete;
	~oCFileTextStream() override { Close(); }

	// Creates or truncates.
	bool OpenAsWriteCreate(oCTStr<char> const& path);
	bool OpenAsWriteCreate(oCTStr<char> const& path, oCFileTextStreamGuard& guard);
	// Creates a file that must not exist yet (false when it does).
	bool OpenAsWriteNew(oCTStr<char> const& path);
	bool OpenAsRead(oCTStr<char> const& path);
	bool OpenAsRead(oCTStr<char> const& path, oCFileTextStreamGuard& guard);
	void Close();
	bool IsOpen() const { return m_pFile != nullptr; }
	bool IsOpenAsRead() const { return m_pFile && oSFileOpenRights::HasRead(m_eRights); }
	bool IsOpenAsWrite() const { return m_pFile && oSFileOpenRights::HasWrite(m_eRights); }

	using oIWriteTextStream::Print;
	bool WriteLine(oCTStr<char> const& text) override;
	__attribute__((format(printf, 2, 3))) bool PrintF(char const* format, ...) override;
	bool Print(char const* format, va_list args) override;
	// The line without its "\n" or "\r\n"; 0 for an empty line and at the end
	// (IsEof tells them apart); c_uStreamReadLineError for a read error or a
	// line of more than size - 2 characters.
	unsigned ReadLine(char* buffer, unsigned size) override;
	bool ReadHexValue(int& value) override;
	bool IsEof() override { return m_pFile && oFile::IsFileAtEnd(m_pFile); }

	oFileHandle GetHandle() const { return m_pFile; }
	// The path last opened, so that a reader's errors name the file.
	oCTStr<char> GetDebugDataSourceName() override
	{
		return m_sPath.IsEmpty() ? oIReadTextStream::GetDebugDataSourceName() : oCTStr<char>(m_sPath);
	}

private:
	bool _Open(oCTStr<char> const& path, oCFileOpen const& open);

	oFileHandle m_pFile = nullptr;
	oSFileOpenRights::EType m_eRights = oSFileOpenRights::EType(3);
	oCTString<char> m_sPath;
};

class oCMemoryBinaryStream : public oIWriteBinaryStream, public oIReadBinaryStream
{
public:
	// Grows the content when the block passes its end; overwrites inside it.
	std::uint64_t Write(void const* data, std::uint64_t size) override { return WriteDirect(data, size); }
	// False at or past the end (also for size 0) or when fewer bytes remain.
	bool Read(void* buffer, std::uint64_t size) override { return ReadDirect(buffer, size); }
	// The same as Write and Read, inline, for the object formats' readers and
	// writers that hold the stream by its class (no virtual call per field).
	std::uint64_t WriteDirect(void const* data, std::uint64_t size)
	{
		if (size == 0)
			return 0;
		std::uint64_t const end = std::uint64_t(m_uWritePosition) + size;
		if (end > 0xFFFFFFFFu)
			return c_uStreamWriteError;
		// Bytes are trivial: the new ones are written at once, not zeroed first.
		if (end > m_aContent.GetLength())
			m_aContent._Grow(unsigned(end));
		std::memcpy(m_aContent.GetData() + m_uWritePosition, data, std::size_t(size));
		m_uWritePosition = std::uint32_t(end);
		return size;
	}
	bool ReadDirect(void* buffer, std::uint64_t size)
	{
		std::uint32_t const length = m_aContent.GetLength();
		if (m_uReadPosition >= length || std::uint64_t(length - m_uReadPosition) < size)
			return false;
		std::memcpy(buffer, m_aContent.GetData() + m_uReadPosition, std::size_t(size));
		m_uReadPosition += std::uint32_t(size);
		return true;
	}
	// Fields of fixed size: the copy is of that size and growing the block
	// stays out of the way.
	template <unsigned N>
	[[gnu::always_inline]] bool WriteFixed(void const* data)
	{
		std::uint32_t const at = m_uWritePosition;
		if (at > 0xFFFFFFFFu - N)
			return false;
		if (at + N <= m_aContent.GetCapacity())
		{
			if (at + N > m_aContent.GetLength())
				m_aContent._SetLengthInCapacity(at + N);
		}
		else
			_GrowContent(at + N);
		std::memcpy(m_aContent.GetData() + at, data, N);
		m_uWritePosition = at + N;
		return true;
	}
	template <unsigned N>
	[[gnu::always_inline]] bool ReadFixed(void* buffer)
	{
		std::uint32_t const at = m_uReadPosition;
		static_assert(N > 0);
		// One test in 64 bits: at or past the end, or too few bytes left.
		if (std::uint64_t(at) + N > m_aContent.GetLength())
			return false;
		std::memcpy(buffer, m_aContent.GetData() + at, N);
		m_uReadPosition = at + N;
		return true;
	}
	bool Eof() const override { return m_uReadPosition >= m_aContent.GetLength(); }
	void SeekToBeginning() override { m_uReadPosition = 0; }
	void SeekReadPosition(std::uint32_t position) { m_uReadPosition = position; }
	// Relative to the read position; the length itself may be reached.
	bool Seek(std::int64_t delta);
	bool SeekWritePosition(std::int64_t delta);
	bool SetWritePosition(std::uint32_t position);
	void ClearContent();
	// Both positions 0; n bytes to fill (null and an empty stream for 0).
	std::uint8_t* SetEmptyBuffer(std::uint32_t n);
	oCTBuffer<std::uint8_t const> GetContentAtReadPosition() const;
	bool ReadFileContent(oCTStr<char> const& path, bool replace);

	oCTVector<std::uint8_t> const& GetContent() const { return m_aContent; }
	oCTVector<std::uint8_t>& GrabContent() { return m_aContent; }
	std::uint32_t GetLength() const { return m_aContent.GetLength(); }
	std::uint32_t GetReadPosition() const { return m_uReadPosition; }
	std::uint32_t GetWritePosition() const { return m_uWritePosition; }

private:
	// The content grown to end bytes (its new bytes not zeroed).
	[[gnu::noinline]] void _GrowContent(std::uint32_t end);

	oCTVector<std::uint8_t> m_aContent;
	std::uint32_t m_uReadPosition = 0;
	std::uint32_t m_uWritePosition = 0;
};

class oCFileBinaryStreamGuard;

class oCFileBinaryStream : public oIWriteBinaryStream, public oIReadBinaryStream
{
public:
	oCFileBinaryStream() = default;
	oCFileBinaryStream(oCFileBinaryStream const&) = delete;
	oCFileBinaryStream& operator=(oCFileBinaryStream const&) = delete;
	~oCFileBinaryStream() override { Close(); }

	bool OpenAsWriteCreate(oCTStr<char> const& path);
	bool OpenAsWriteCreate(oCTStr<char> const& path, oCFileBinaryStreamGuard& guard);
	bool OpenAsRead(oCTStr<char> const& path);
	bool OpenAsRead(oCTStr<char> const& path, oCFileBinaryStreamGuard& guard);
	void Close();
	bool IsOpen() const { return m_pFile != nullptr; }
	bool IsOpenAsRead() const { return m_pFile && oSFileOpenRights::HasRead(m_eRights); }
	bool IsOpenAsWrite() const { return m_pFile && oSFileOpenRights::HasWrite(m_eRights); }

	std::uint64_t Write(void const* data, std::uint64_t size) override;
	bool Read(void* buffer, std::uint64_t size) override;
	bool ReadAvailable(void* buffer, std::uint64_t size, std::uint64_t& count);
	bool Eof() const override { return m_pFile && oFile::IsFileAtEnd(m_pFile); }
	void SeekToBeginning() override;
	bool SeekToPosition(std::uint64_t position);
	// All ones when it cannot be told.
	std::uint64_t GetFileSize() const;

	// The memory stream's whole content, whatever its positions.
	bool WriteMemoryStreamContentToFile(oCMemoryBinaryStream const& memory);
	// Replaces the memory stream's content with the file's, or appends it;
	// the memory stream's positions stay as they were.
	bool ReadFileContentToMemoryStream(oCMemoryBinaryStream& memory, bool replace);

private:
	bool _Open(oCTStr<char> const& path, oCFileOpen const& open);

	oFileHandle m_pFile = nullptr;
	oSFileOpenRights::EType m_eRights = oSFileOpenRights::EType(3);
};

// Closes the stream it points to, if still open, when it goes.
class oCFileTextStreamGuard
{
public:
	oCFileTextStreamGuard() = default;
	explicit oCFileTextStreamGuard(oCFileTextStream* stream) : m_pStream(stream) {}
	oCFileTextStreamGuard(oCFileTextStreamGuard const&) = delete;
	oCFileTextStreamGuard& operator=(oCFileTextStreamGuard const&) = delete;
	~oCFileTextStreamGuard()
	{
		if (m_pStream && m_pStream->IsOpen())
			m_pStream->Close();
	}
	void Set(oCFileTextStream* stream) { m_pStream = stream; }

private:
	oCFileTextStream* m_pStream = nullptr;
};

class oCFileBinaryStreamGuard
{
public:
	oCFileBinaryStreamGuard() = default;
	explicit oCFileBinaryStreamGuard(oCFileBinaryStream* stream) : m_pStream(stream) {}
	oCFileBinaryStreamGuard(oCFileBinaryStreamGuard const&) = delete;
	oCFileBinaryStreamGuard& operator=(oCFileBinaryStreamGuard const&) = delete;
	~oCFileBinaryStreamGuard()
	{
		if (m_pStream && m_pStream->IsOpen())
			m_pStream->Close();
	}
	void Set(oCFileBinaryStream* stream) { m_pStream = stream; }

private:
	oCFileBinaryStream* m_pStream = nullptr;
};
