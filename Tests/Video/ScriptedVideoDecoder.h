#pragma once
// A decoder that plays a script instead of a file: a fixed number of
// pictures, one per call, each filling the buffer with its index; then the
// end. It counts its opens and records the clock of each call.

#include <vector>

#include "Threading/oScheduler.h"
#include "Video/oVideoDecoder.h"

class oCScriptedVideoDecoder : public oIVideoDecoder
{
public:
	static inline int s_iPictures = 3;
	static inline bool s_bOpens = true;
	static inline bool s_bPicture = true; // false: opens as sound only, 0 x 0
	static inline int s_iOpens = 0;
	static inline int s_iLive = 0;
	static inline int s_iMade = 0;
	static inline int s_iFailAt = -1; // the call that reports a failure

	// The script of every test's start.
	static void Reset()
	{
		s_iPictures = 3, s_bOpens = true, s_bPicture = true, s_iOpens = s_iMade = 0, s_iFailAt = -1;
	}

	oCScriptedVideoDecoder() { ++s_iLive, ++s_iMade; }
	~oCScriptedVideoDecoder() override { --s_iLive; }
	static oIVideoDecoder* New() { return new oCScriptedVideoDecoder; }

	oCUInt2 GetBufferSize() const override { return m_bFileOpen && s_bPicture ? oCUInt2(4, 2) : oCUInt2(); }
	oCUInt2 GetDisplaySize() const override { return m_bFileOpen ? oCUInt2(3, 1) : oCUInt2(); }
	oCUInt2 GetDisplayOffset() const override { return m_bFileOpen ? oCUInt2(1, 1) : oCUInt2(); }
	bool OpenFile(oCTStr<char> const&, bool) override
	{
		++s_iOpens;
		return m_bFileOpen = s_bOpens;
	}
	void CloseFile() override { m_bFileOpen = false; }
	void StartPlayback(float) override { m_iNext = 0, m_bEnded = false; }
	void StopPlayback() override {}
	int ProgressPlayback(oSTime const& time, oCColor4u* buffer) override
	{
		m_afClock.push_back(time.m_fCurrent);
		if (int(m_afClock.size()) - 1 == s_iFailAt)
			return oSVideoProgress::Failed;
		if (m_iNext >= s_iPictures)
		{
			m_bEnded = true;
			return oSVideoProgress::Ended;
		}
		for (int i = 0; i < 8; ++i)
			buffer[i] = oCColor4u(uint8_t(m_iNext), 0, 0, 255);
		++m_iNext;
		return oSVideoProgress::NewPicture;
	}
	bool IsPlaybackFinished() const override { return m_bEnded; }

	std::vector<float> m_afClock;
	int m_iNext = 0;
	bool m_bEnded = false;
	bool m_bFileOpen = false;
};
