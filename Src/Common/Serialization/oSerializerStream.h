#pragma once
// oCTSerializerStream: the stream under an object reader or writer. It is
// either the caller's (lent to Open, never closed here) or a file stream that
// Open made from a path, which the holder owns: Close and the destructor
// close and destroy it.
//
//     oCTSerializerStream<oIReadTextStream, oCFileTextStream> m_oStream;
//     bool oCTextLoader::Open(char const* path)
//     {
//         return m_oStream.Open(oCTStr<char>(path), &oCFileTextStream::OpenAsRead, [this] { return _ReadHeader(); });
//     }

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Strings/oStr.h"

template <class TStream, class TFile>
class oCTSerializerStream
{
public:
	oCTSerializerStream() = default;
	~oCTSerializerStream() { Close(); }
	oCTSerializerStream(oCTSerializerStream const&) = delete;
	oCTSerializerStream& operator=(oCTSerializerStream const&) = delete;

	// Opens the file at path with open (OpenAsRead or OpenAsWriteCreate),
	// then runs start (the format's header); when either fails the holder is
	// closed and the answer is false.
	template <class TStart>
	bool Open(oCTStr<char> const& path, bool (TFile::*open)(oCTStr<char> const&), TStart const& start)
	{
		Close();
		m_pOwnFile = oNew<TFile>();
		if ((m_pOwnFile->*open)(path))
		{
			m_pStream = m_pOwnFile;
			if (start())
				return true;
		}
		Close();
		return false;
	}

	// Uses the caller's stream, then runs start; closed and false when it fails.
	template <class TStart>
	bool Open(TStream& stream, TStart const& start)
	{
		Close();
		m_pStream = &stream;
		if (start())
			return true;
		Close();
		return false;
	}

	void Close()
	{
		if (m_pOwnFile)
		{
			m_pOwnFile->Close();
			oDelete(m_pOwnFile);
			m_pOwnFile = nullptr;
		}
		m_pStream = nullptr;
	}

	TStream* Get() const { return m_pStream; }
	TStream* operator->() const { return m_pStream; }
	explicit operator bool() const { return m_pStream != nullptr; }

	// The stream's name for messages, or closedName when nothing is open.
	oCTStr<char> GetDebugDataSourceName(oCTStr<char> const& closedName) const
	{
		return m_pStream ? m_pStream->GetDebugDataSourceName() : closedName;
	}

private:
	TStream* m_pStream = nullptr;
	TFile* m_pOwnFile = nullptr;
};
