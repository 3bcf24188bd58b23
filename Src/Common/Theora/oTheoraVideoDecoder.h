#pragma once
// oCTheoraVideoDecoder: the decoder of Ogg files with a Theora video stream
// and, optionally, a Vorbis audio stream (libogg, libtheora, libvorbis). The
// file is read in 4096-byte chunks only when the streams run dry; each
// ProgressPlayback decodes up to the picture due at the clock (picture k is
// due while the clock lies in (k, k + 1] picture intervals), drops the late
// ones, lowering the post-processing level one step per drop, and converts
// the due picture into the caller's RGBA (or packed Y'CbCr) buffer. Every
// queued picture is output before the end is reported.
//
// The audio stream is only set up (headers, synthesis state) when asked:
// its packets are read and discarded, no sound leaves the decoder.
//
// Refused at open, with a message: a file that is not Ogg, that ends inside
// its stream headers or whose headers are corrupt, a frame wider or higher
// than 8192 pixels or with its picture outside it, and chroma layouts other
// than 4:2:0. A start-up hook (8999) registers the decoder for ".ogv".

#include "Kernel/Strings/oString.h"
#include "Video/oVideoDecoder.h"

#include <cstdio>

// Links the module in (the game calls it once).
void _oForceLoadTheora();
oIVideoDecoder* _oNewTheoraVideoDecoder();

// True when the file opens as a video with a Theora stream; otherwise false
// with the reason.
bool oTheoraCheckVideoFile(oCTStr<char> const& path, oCTString<char>& reason);

struct oSTheoraState;

class oCTheoraVideoDecoder : public oIVideoDecoder
{
public:
	static constexpr unsigned c_uChunkSize = 4096;

	oCTheoraVideoDecoder();
	~oCTheoraVideoDecoder() override;

	oCUInt2 GetBufferSize() const override;
	oCUInt2 GetDisplaySize() const override;
	oCUInt2 GetDisplayOffset() const override;
	bool OpenFile(oCTStr<char> const& path, bool withAudio) override;
	void CloseFile() override;
	void StartPlayback(float startTime) override;
	void StopPlayback() override {}
	int ProgressPlayback(oSTime const& time, oCColor4u* buffer) override;
	bool IsPlaybackFinished() const override { return m_bFinished; }

	bool HasTheora() const;
	bool HasVorbis() const;
	int GetPostProcessingLevel() const { return m_iPpLevel; }
	int GetMaxPostProcessingLevel() const { return m_iPpLevelMax; }
	int GetFramesDecoded() const { return m_iFramesDecoded; }
	int GetFramesDropped() const { return m_iFramesDropped; }
	int GetFramesOutput() const { return m_iFramesOutput; }
	// The index of the last picture output in the stream (-1 before).
	long long GetOutputFrame() const { return m_iOutputFrame; }
	// Why the last OpenFile failed (empty after a success).
	oCTString<char> const& GetLastError() const { return m_sLastError; }

private:
	bool _Fail(oCTStr<char> const& path, char const* reason);
	// Reads one chunk into the sync state; 0 at the end of the file.
	long _ReadChunk();
	void _QueuePage();
	void _QueueAllPages();
	bool _CheckInfo(oCTStr<char> const& path);
	bool _InitDecoders(oCTStr<char> const& path);
	bool _OutputPicture(oCColor4u* buffer);
	void _Reset();

	oSTheoraState* m_pState;
	std::FILE* m_pFile = nullptr;
	int m_iPpLevel = 0;
	int m_iPpLevelMax = 0;
	int m_iPpPending = 0;
	bool m_bStarted = false;
	bool m_bPictureReady = false;
	bool m_bEndOfFile = false;
	bool m_bFinished = false;
	long long m_iReadyGranulePos = -1;
	double m_dReadyTime = 0.0;
	long long m_iOutputFrame = -1;
	int m_iFramesDecoded = 0;
	int m_iFramesDropped = 0;
	int m_iFramesOutput = 0;
	double m_dLastOutputTime = -1.0;
	oCTString<char> m_sLastError;
};
