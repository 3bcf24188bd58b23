#pragma once
// oIVideoDecoder: the decoder of one video file format, and the registry that
// maps file extensions to decoder factories. A decoder opens a file, then,
// asked once a frame, writes the picture due at its clock into the caller's
// 32-bit pixel buffer (GetBufferSize() pixels, GetBufferMinAlign() aligned):
//
//     oIVideoDecoder* d = oIVideoDecoder::CreateImplementation(path); // by extension
//     if (d && d->Open(path, false, oEVideoDecodeOutput::RGBA))
//     {
//         d->Start(0.f);
//         int r = d->Progress(dt, pixels); // 0 new picture, 1 none, 2 failed, 3 ended
//     }
//     delete d;                            // closes through its destructor
//
// Registration happens in start-up hooks (priority 8999) and is closed at
// priority 3000; the registry is emptied when the hooks shut down. Main
// thread only.

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oString.h"
#include "Math/Vectors/oVec.h"

#include <cstdint>

struct oSTime;

struct oEVideoDecodeOutput
{
	enum Type : int32_t
	{
		RGBA = 0,  // 8 bits a channel, red in the lowest byte, alpha 255
		YUV32 = 1, // packed (Y', Cb, Cr, 255)
	};
};

// The results of ProgressPlayback and Progress.
struct oSVideoProgress
{
	enum : int
	{
		NewPicture = 0,
		NoPicture = 1,
		Failed = 2,
		Ended = 3,
	};
};

class oIVideoDecoder
{
public:
	typedef oIVideoDecoder* (*oTFactory)();
	// The clock before Start and after Stop and Close.
	static constexpr float c_fNotStarted = -3.4028235e38f;
	// Frames larger than this a side are refused by every decoder.
	static constexpr uint32_t c_uMaxFrameSide = 8192;

	oIVideoDecoder() = default;
	virtual ~oIVideoDecoder() = default;
	oIVideoDecoder(oIVideoDecoder const&) = delete;
	oIVideoDecoder& operator=(oIVideoDecoder const&) = delete;

	virtual unsigned GetBufferMinAlign() const { return 4; }
	virtual void UpdateBuffer(oCColor4u*) {}
	// The decoded frame, the visible picture and its offset in the frame, in pixels.
	virtual oCUInt2 GetBufferSize() const = 0;
	virtual oCUInt2 GetDisplaySize() const = 0;
	virtual oCUInt2 GetDisplayOffset() const = 0;
	virtual bool OpenFile(oCTStr<char> const& path, bool withAudio) = 0;
	virtual void CloseFile() = 0;
	virtual void StartPlayback(float startTime) = 0;
	virtual void StopPlayback() = 0;
	// time.m_fCurrent is the playback clock after this frame's delta.
	virtual int ProgressPlayback(oSTime const& time, oCColor4u* buffer) = 0;
	virtual bool IsPlaybackFinished() const = 0;

	bool Open(oCTStr<char> const& path, bool withAudio, oEVideoDecodeOutput::Type output);
	void Close();
	void Start(float startTime);
	// ProgressPlayback at current + dt; the clock advances whatever the result.
	int Progress(float dt, oCColor4u* buffer);
	void Stop();
	bool IsFinished() const { return IsPlaybackFinished(); }

	float GetCurrentTime() const { return m_fCurrentTime; }
	bool IsOpen() const { return m_bOpen; }
	bool GetWithAudio() const { return m_bWithAudio; }
	oEVideoDecodeOutput::Type GetOutputType() const { return m_eOutputType; }

	// Appends a factory for the extension (with its dot, e.g. ".ogv"); refused
	// once registration is closed.
	static bool RegisterImplementation(oTFactory factory, oCTStr<char> const& extension, int32_t priority);
	// A new decoder for the path (owned by the caller), or null: the highest
	// priority among the extensions the path ends with (case-insensitive; of
	// equal priorities the later registration), else, for a cooked file, the
	// extensions followed by a dot inside the path.
	static oIVideoDecoder* CreateImplementation(oCTStr<char> const& path);
	// "*.ogv" for each registration, separated by ';'.
	static oCTString<char> BuildExtensionPatterns();
	static void _CloseRegistration();
	static void _ClearRegistry();

protected:
	float m_fCurrentTime = c_fNotStarted;
	bool m_bOpen = false;
	bool m_bWithAudio = false;
	oEVideoDecodeOutput::Type m_eOutputType = oEVideoDecodeOutput::RGBA;
};
