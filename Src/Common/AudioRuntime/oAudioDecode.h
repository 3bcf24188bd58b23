#pragma once
// Decoders behind the runtime's sounds: WAV through SDL, Ogg Vorbis through
// libvorbisfile, MP3 through libmpg123, all to interleaved float. The kind is
// told by the file's first bytes. A decoder that ends before the data its
// header declares (a truncated file) fails with a message; nothing is ever
// allocated from a declared size before the data is seen.

#include "AudioRuntime/oAudioRuntime.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class oIAudioDecoder
{
public:
	virtual ~oIAudioDecoder() = default;
	// Frames written (up to frames); 0 at the end or on failure (then Failed()).
	virtual uint32_t Read(float* out, uint32_t frames) = 0;
	// Back to the first frame.
	virtual bool Rewind() = 0;

	int Channels() const { return m_iChannels; }
	int Rate() const { return m_iRate; }
	uint64_t LengthFrames() const { return m_uLength; } // 0 when unknown
	bool Failed() const { return !m_sError.empty(); }
	std::string const& Error() const { return m_sError; }

protected:
	void _Fail(std::string const& error)
	{
		if (m_sError.empty()) m_sError = error;
	}
	int m_iChannels = 0;
	int m_iRate = 0;
	uint64_t m_uLength = 0;
	std::string m_sError;
};

// Decodes bytes of a whole file, which move into the decoder; null with the
// result and a message when the file is no audio or damaged.
std::unique_ptr<oIAudioDecoder> oAudioOpenDecoder(std::vector<uint8_t>&& bytes, oEAudioResult& result, std::string& error);
// Reads the file as it plays.
std::unique_ptr<oIAudioDecoder> oAudioOpenFileDecoder(char const* path, oEAudioResult& result, std::string& error);

// A whole decode: the decoder's frames, or false with a message.
bool oAudioDecodeAll(oIAudioDecoder& decoder, std::vector<float>& samples, uint32_t& frames, std::string& error);

// Channel counts and rates the runtime accepts.
bool oAudioFormatValid(int channels, int rate, std::string& error);
