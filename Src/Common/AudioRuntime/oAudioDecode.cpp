/*
 * Turns WAV, Ogg Vorbis and MP3 data, from memory or from a file, into interleaved float frames.
 * Both public open functions wrap their input in one byte source and pass it to a shared Open,
 * which looks at the first bytes and picks the decoder. WAV is converted completely while opening;
 * the Ogg and MP3 decoders take over the source and pull bytes from it through library callbacks
 * on each read. A failure while reading is kept in the decoder, and from then on those two deliver
 * no more frames.
 */
#include "AudioRuntime/oAudioDecode.h"

#include <SDL.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

namespace
{
	// Bytes in memory or a file, read front to back with seeks.
	class oCAudioSource
	{
	public:
		// m_pFile stays null here, and that is how the other methods know to use the bytes in
		// memory.
		explicit oCAudioSource(std::vector<uint8_t>&& bytes) : m_aBytes(std::move(bytes)) {}
		// Takes over the open file, which the destructor closes. The size is measured once, and a
		// failed ftell counts as 0.
		explicit oCAudioSource(std::FILE* file) : m_pFile(file)
		{
			std::fseek(m_pFile, 0, SEEK_END);
			long size = std::ftell(m_pFile);
			m_uFileSize = size > 0 ? uint64_t(size) : 0;
			std::fseek(m_pFile, 0, SEEK_SET);
		}
		~oCAudioSource()
		{
			if (m_pFile != nullptr) std::fclose(m_pFile);
		}
		// A copy would close the same FILE twice.
		oCAudioSource(oCAudioSource const&) = delete;
		oCAudioSource& operator=(oCAudioSource const&) = delete;

		size_t Read(void* out, size_t bytes)
		{
			if (m_pFile != nullptr) return std::fread(out, 1, bytes, m_pFile);
			// Cannot wrap below zero, because Seek and Read keep m_uPos within the bytes.
			size_t left = m_aBytes.size() - size_t(m_uPos);
			if (bytes > left) bytes = left;
			if (bytes != 0) std::memcpy(out, m_aBytes.data() + m_uPos, bytes);
			m_uPos += bytes;
			return bytes;
		}
		bool Seek(int64_t offset, int whence)
		{
			if (m_pFile != nullptr) return std::fseek(m_pFile, long(offset), whence) == 0;
			int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(m_uPos)
																	   : int64_t(m_aBytes.size());
			int64_t to = base + offset;
			// The end itself is a valid position, anything past it is not, and a refused seek
			// leaves the position alone. With 100 bytes, -10 from SEEK_END gives 90 and 101 from
			// SEEK_SET is refused.
			if (to < 0 || to > int64_t(m_aBytes.size())) return false;
			m_uPos = uint64_t(to);
			return true;
		}
		int64_t Tell() const { return m_pFile != nullptr ? std::ftell(m_pFile) : int64_t(m_uPos); }
		uint64_t Size() const { return m_pFile != nullptr ? m_uFileSize : m_aBytes.size(); }

		// The last bytes (at most count), read without moving.
		std::vector<uint8_t> Tail(size_t count)
		{
			uint64_t size = Size();
			if (count > size) count = size_t(size);
			std::vector<uint8_t> out(count);
			int64_t keep = Tell();
			Seek(int64_t(size - count), SEEK_SET);
			// Shrinks to what was really read, so a short read leaves no zero bytes that look like
			// file content.
			out.resize(Read(out.data(), count));
			Seek(keep, SEEK_SET);
			return out;
		}
		std::vector<uint8_t> const& Bytes() const { return m_aBytes; }
		bool IsFile() const { return m_pFile != nullptr; }

	private:
		std::vector<uint8_t> m_aBytes;
		std::FILE* m_pFile = nullptr;
		uint64_t m_uFileSize = 0;
		uint64_t m_uPos = 0;
	};

	// --- WAV: SDL reads the whole file; the decoder hands out its frames ----------
	class oCWavDecoder : public oIAudioDecoder
	{
	public:
		// Borrows the source only for this call, since the samples are copied out as floats. Later
		// reads touch memory alone and never set an error.
		bool Open(oCAudioSource& source, std::string& error)
		{
			std::vector<uint8_t> bytes;
			std::vector<uint8_t> const* data = &source.Bytes();
			if (source.IsFile())
			{
				bytes.resize(size_t(source.Size()));
				bytes.resize(source.Read(bytes.data(), bytes.size()));
				data = &bytes;
			}
			// A data chunk shorter than its header says is an error, not a
			// shorter sound.
			SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
			SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
			SDL_RWops* rw = SDL_RWFromConstMem(data->data(), int(data->size()));
			SDL_AudioSpec wavFormat;
			Uint8* buffer = nullptr;
			Uint32 length = 0;
			// The 1 makes SDL close rw even when loading fails; the sample buffer is ours to free
			// on each way out below.
			if (rw == nullptr || SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length) == nullptr)
			{
				error = std::string("bad WAV file: ") + SDL_GetError();
				return false;
			}
			if (!oAudioFormatValid(wavFormat.channels, wavFormat.freq, error))
			{
				SDL_FreeWAV(buffer);
				return false;
			}
			m_iChannels = wavFormat.channels;
			m_iRate = wavFormat.freq;
			int bytesPerSample = SDL_AUDIO_BITSIZE(wavFormat.format) / 8;
			// Whole frames only: 10 bytes of 16-bit stereo are 2 frames, and the 2 bytes left over
			// are dropped.
			uint64_t frames = length / uint64_t(bytesPerSample * m_iChannels);
			m_aSamples.resize(size_t(frames * m_iChannels));
			for (size_t i = 0; i < m_aSamples.size(); ++i)
			{
				Uint8 const* p = buffer + i * bytesPerSample;
				float v = 0.0f;
				// Scales integers by their negative full range, so the lowest value becomes -1 and
				// the highest stays just under 1. In AUDIO_U8 silence is 128: 0 gives -1, 128
				// gives 0 and 255 gives about 0.992.
				switch (wavFormat.format)
				{
				case AUDIO_U8: v = (float(*p) - 128.0f) / 128.0f; break;
				case AUDIO_S8: v = float(int8_t(*p)) / 128.0f; break;
				case AUDIO_S16LSB: v = float(int16_t(p[0] | (p[1] << 8))) / 32768.0f; break;
				case AUDIO_S32LSB: v = float(int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24))) / 2147483648.0f; break;
				case AUDIO_F32LSB: std::memcpy(&v, p, 4); break;
				default:
					SDL_FreeWAV(buffer);
					error = "bad WAV file: unsupported sample format";
					return false;
				}
				m_aSamples[i] = v;
			}
			SDL_FreeWAV(buffer);
			m_uLength = frames;
			return true;
		}
		uint32_t Read(float* out, uint32_t frames) override
		{
			// Positions count frames, not samples, hence the factor m_iChannels in the copy below.
			uint64_t left = m_uLength - m_uPos;
			if (frames > left) frames = uint32_t(left);
			std::memcpy(out, m_aSamples.data() + m_uPos * m_iChannels, size_t(frames) * m_iChannels * sizeof(float));
			m_uPos += frames;
			return frames;
		}
		bool Rewind() override
		{
			m_uPos = 0;
			return true;
		}

	private:
		std::vector<float> m_aSamples;
		uint64_t m_uPos = 0;
	};

	// --- Ogg Vorbis ---------------------------------------------------------------
	size_t OggRead(void* out, size_t size, size_t count, void* source)
	{
		// The library expects a count of items, as from fread, not of bytes; the test avoids
		// dividing by an item size of 0.
		return static_cast<oCAudioSource*>(source)->Read(out, size * count) / (size == 0 ? 1 : size);
	}
	int OggSeek(void* source, ogg_int64_t offset, int whence) { return static_cast<oCAudioSource*>(source)->Seek(offset, whence) ? 0 : -1; }
	long OggTell(void* source) { return long(static_cast<oCAudioSource*>(source)->Tell()); }

	// The last page of a whole Ogg stream carries the end-of-stream flag and
	// its full body; anything else was cut.
	bool OggEndsComplete(oCAudioSource& source)
	{
		// An Ogg page is at most 27 + 255 + 255 * 255 = 65307 bytes, so this tail holds the whole
		// last page.
		std::vector<uint8_t> tail = source.Tail(65536 + 512);
		// Starts at the last place where a 27-byte page header still fits and walks back, so the
		// first match is the last page. The exit is at i == 0 inside the loop, because an unsigned
		// i is never negative.
		for (size_t i = tail.size() >= 27 ? tail.size() - 27 : 0;; --i)
		{
			if (tail.size() >= 27 && std::memcmp(&tail[i], "OggS", 4) == 0)
			{
				// Byte 26 counts the segments, and the size bytes after it add up to the body. Two
				// segments of 255 and 10 make a page of 27 + 2 + 265 = 294 bytes, which has to end
				// exactly where the file does.
				size_t segments = tail[i + 26];
				if (i + 27 + segments > tail.size()) return false;
				size_t body = 0;
				for (size_t s = 0; s < segments; ++s) body += tail[i + 27 + s];
				return i + 27 + segments + body == tail.size() && (tail[i + 5] & 0x04) != 0;
			}
			if (i == 0) return false;
		}
	}

	class oCOggDecoder : public oIAudioDecoder
	{
	public:
		~oCOggDecoder() override
		{
			// m_oFile is filled only by a successful open, so it may not be cleared otherwise.
			// m_pSource is still alive here, as members go after the destructor body.
			if (m_bOpen) ov_clear(&m_oFile);
		}
		bool Open(std::unique_ptr<oCAudioSource> source, std::string& error)
		{
			m_pSource = std::move(source);
			if (!OggEndsComplete(*m_pSource))
			{
				error = "bad Ogg file: the stream is cut short";
				return false;
			}
			m_pSource->Seek(0, SEEK_SET);
			// No close callback, because m_pSource owns the source and frees it with the decoder.
			ov_callbacks callbacks = {OggRead, OggSeek, nullptr, OggTell};
			int rc = ov_open_callbacks(m_pSource.get(), &m_oFile, nullptr, 0, callbacks);
			if (rc != 0)
			{
				error = "bad Ogg file: not a readable Vorbis stream (" + std::to_string(rc) + ")";
				return false;
			}
			// Set before the format check, so that a stream refused there is still cleared by the
			// destructor.
			m_bOpen = true;
			vorbis_info* info = ov_info(&m_oFile, -1);
			if (info == nullptr || !oAudioFormatValid(info->channels, int(info->rate), error))
			{
				if (info == nullptr) error = "bad Ogg file: no stream information";
				return false;
			}
			m_iChannels = info->channels;
			m_iRate = int(info->rate);
			ogg_int64_t total = ov_pcm_total(&m_oFile, -1);
			// A negative total means the library cannot tell the length; the 0 stored for it also
			// turns off the early-end check in Read.
			m_uLength = total > 0 ? uint64_t(total) : 0;
			return true;
		}
		uint32_t Read(float* out, uint32_t frames) override
		{
			uint32_t done = 0;
			// The library usually hands out fewer frames than asked, so this repeats until the
			// request is met, the stream ends or an error is kept.
			while (done < frames && !Failed())
			{
				float** pcm = nullptr;
				int section = 0;
				long got = ov_read_float(&m_oFile, &pcm, int(frames - done), &section);
				if (got == 0)
				{
					if (m_uLength != 0 && m_uPos < m_uLength) _Fail("bad Ogg file: the stream ends before its length");
					break;
				}
				// Gaps in the data arrive here as negative codes too and count as failure. Frames
				// decoded before that are still returned, and the next call gives 0.
				if (got < 0)
				{
					_Fail("bad Ogg file: damaged data (" + std::to_string(got) + ")");
					break;
				}
				// The library delivers one array per channel. In stereo with done at 0, frame 3 of
				// channel 1 goes to out[7].
				for (long f = 0; f < got; ++f)
					for (int c = 0; c < m_iChannels; ++c) out[(done + f) * m_iChannels + c] = pcm[c][f];
				done += uint32_t(got);
				m_uPos += uint64_t(got);
			}
			return done;
		}
		bool Rewind() override
		{
			// Moves the position only; an error kept earlier stays, and Read goes on returning 0.
			m_uPos = 0;
			return ov_pcm_seek(&m_oFile, 0) == 0;
		}

	private:
		std::unique_ptr<oCAudioSource> m_pSource;
		OggVorbis_File m_oFile;
		bool m_bOpen = false;
		uint64_t m_uPos = 0;
	};

	// --- MP3 -------------------------------------------------------------------------
	mpg123_ssize_t Mp3Read(void* source, void* out, size_t bytes) { return mpg123_ssize_t(static_cast<oCAudioSource*>(source)->Read(out, bytes)); }
	off_t Mp3Seek(void* source, off_t offset, int whence)
	{
		oCAudioSource* s = static_cast<oCAudioSource*>(source);
		// mpg123 wants the new position back, as from lseek, where the Ogg callback reports just 0
		// or -1.
		return s->Seek(offset, whence) ? off_t(s->Tell()) : off_t(-1);
	}

	// Drives one mpg123 handle, which reads through m_pSource. The destructor closes the handle
	// before that member is released.
	class oCMp3Decoder : public oIAudioDecoder
	{
	public:
		~oCMp3Decoder() override
		{
			if (m_pHandle != nullptr)
			{
				mpg123_close(m_pHandle);
				mpg123_delete(m_pHandle);
			}
		}
		bool Open(std::unique_ptr<oCAudioSource> source, std::string& error)
		{
			m_pSource = std::move(source);
			int rc = MPG123_OK;
			m_pHandle = mpg123_new(nullptr, &rc);
			if (m_pHandle == nullptr)
			{
				error = "MP3 decoder unavailable";
				return false;
			}
			// Set before opening so they apply from the first frame. Gapless drops the padding an
			// encoder adds, where the file records it.
			mpg123_param(m_pHandle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT | MPG123_GAPLESS, 0.0);
			mpg123_param(m_pHandle, MPG123_RESYNC_LIMIT, 2048, 0.0);
			// Clears the accepted formats, then allows only float in mono or stereo at these
			// rates. Read depends on it, as it counts frames in sizeof(float).
			mpg123_format_none(m_pHandle);
			long const rates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
			for (long r : rates) mpg123_format(m_pHandle, r, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
			mpg123_replace_reader_handle(m_pHandle, Mp3Read, Mp3Seek, nullptr);
			if (mpg123_open_handle(m_pHandle, m_pSource.get()) != MPG123_OK)
			{
				error = std::string("bad MP3 file: ") + mpg123_strerror(m_pHandle);
				return false;
			}
			long rate = 0;
			int channels = 0, encoding = 0;
			if (mpg123_getformat(m_pHandle, &rate, &channels, &encoding) != MPG123_OK)
			{
				error = std::string("bad MP3 file: ") + mpg123_strerror(m_pHandle);
				return false;
			}
			if (!oAudioFormatValid(channels, int(rate), error)) return false;
			m_iChannels = channels;
			m_iRate = int(rate);
			off_t length = mpg123_length(m_pHandle);
			// Only a length from the file's own frame count can tell a cut file.
			long accurate = 0;
			mpg123_getstate(m_pHandle, MPG123_ACCURATE, &accurate, nullptr);
			// An estimated length is still reported through LengthFrames, but Read does not use it
			// to call a file cut.
			m_bExactLength = length > 0 && accurate != 0;
			m_uLength = length > 0 ? uint64_t(length) : 0;
			return true;
		}
		uint32_t Read(float* out, uint32_t frames) override
		{
			size_t want = size_t(frames) * m_iChannels * sizeof(float);
			size_t got = 0;
			uint8_t* bytes = reinterpret_cast<uint8_t*>(out);
			while (got < want && !Failed())
			{
				size_t n = 0;
				int rc = mpg123_read(m_pHandle, bytes + got, want - got, &n);
				// Added before looking at rc, because the final call can deliver bytes together
				// with MPG123_DONE.
				got += n;
				if (rc == MPG123_DONE)
				{
					// m_uPos moves only after the loop, so the frames of this call have to be
					// added for the comparison.
					uint64_t pos = m_uPos + got / (m_iChannels * sizeof(float));
					if (m_bExactLength && pos < m_uLength) _Fail("bad MP3 file: the stream ends before its length");
					break;
				}
				// Announces a format and is not an error; reading simply goes on.
				if (rc == MPG123_NEW_FORMAT) continue;
				if (rc != MPG123_OK)
				{
					_Fail(std::string("bad MP3 file: ") + mpg123_strerror(m_pHandle));
					break;
				}
			}
			uint32_t done = uint32_t(got / (m_iChannels * sizeof(float)));
			m_uPos += done;
			return done;
		}
		bool Rewind() override
		{
			m_uPos = 0;
			return mpg123_seek(m_pHandle, 0, SEEK_SET) >= 0;
		}

	private:
		std::unique_ptr<oCAudioSource> m_pSource;
		mpg123_handle* m_pHandle = nullptr;
		bool m_bExactLength = false;
		uint64_t m_uPos = 0;
	};

	enum class EKind
	{
		Wav,
		Ogg,
		Mp3,
		Unknown
	};

	EKind Sniff(uint8_t const* p, size_t n)
	{
		// RIFF also wraps other kinds of file, so the form type at byte 8 has to match as well.
		if (n >= 12 && std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, "WAVE", 4) == 0) return EKind::Wav;
		if (n >= 4 && std::memcmp(p, "OggS", 4) == 0) return EKind::Ogg;
		if (n >= 3 && std::memcmp(p, "ID3", 3) == 0) return EKind::Mp3;
		// An MP3 without a tag begins with a frame header, whose first 11 bits are set: FF FB
		// passes because FB & E0 is E0.
		if (n >= 2 && p[0] == 0xFF && (p[1] & 0xE0) == 0xE0) return EKind::Mp3;
		return EKind::Unknown;
	}

	// Peeks at up to 12 bytes and goes back to the start before choosing. WAV gets the source by
	// reference and it is freed on return; the other two take ownership because they keep reading
	// from it.
	std::unique_ptr<oIAudioDecoder> Open(std::unique_ptr<oCAudioSource> source, oEAudioResult& result, std::string& error)
	{
		uint8_t head[12] = {};
		size_t n = source->Read(head, sizeof head);
		source->Seek(0, SEEK_SET);
		// Assumed until a decoder opens, so that each early return below reports damaged data.
		result = oEAudioResult::BadData;
		switch (Sniff(head, n))
		{
		case EKind::Wav:
		{
			auto d = std::make_unique<oCWavDecoder>();
			if (!d->Open(*source, error)) return nullptr;
			result = oEAudioResult::Ok;
			return d;
		}
		case EKind::Ogg:
		{
			auto d = std::make_unique<oCOggDecoder>();
			if (!d->Open(std::move(source), error)) return nullptr;
			result = oEAudioResult::Ok;
			return d;
		}
		case EKind::Mp3:
		{
			mpg123_init(); // does nothing after the first call
			auto d = std::make_unique<oCMp3Decoder>();
			if (!d->Open(std::move(source), error)) return nullptr;
			result = oEAudioResult::Ok;
			return d;
		}
		case EKind::Unknown: break;
		}
		result = oEAudioResult::NotAudio;
		error = "not an audio file (neither WAV, Ogg Vorbis nor MP3)";
		return nullptr;
	}
}

// Shared by all three decoders, which call it before they publish channels and rate; error is
// written only on refusal.
bool oAudioFormatValid(int channels, int rate, std::string& error)
{
	if (channels < 1 || channels > 2)
	{
		error = "unsupported channel count " + std::to_string(channels) + " (1 or 2)";
		return false;
	}
	if (rate < 1000 || rate > 384000)
	{
		error = "unsupported sample rate " + std::to_string(rate);
		return false;
	}
	return true;
}

std::unique_ptr<oIAudioDecoder> oAudioOpenDecoder(std::vector<uint8_t>&& bytes, oEAudioResult& result, std::string& error)
{
	return Open(std::make_unique<oCAudioSource>(std::move(bytes)), result, error);
}

std::unique_ptr<oIAudioDecoder> oAudioOpenFileDecoder(char const* path, oEAudioResult& result, std::string& error)
{
	std::FILE* file = std::fopen(path, "rb");
	if (file == nullptr)
	{
		// Reported for any failed fopen, whatever its cause.
		result = oEAudioResult::FileNotFound;
		error = std::string("cannot open ") + path;
		return nullptr;
	}
	return Open(std::make_unique<oCAudioSource>(file), result, error);
}

// Reads from the decoder's current position without rewinding it. On failure the samples come back
// empty and frames is 0.
bool oAudioDecodeAll(oIAudioDecoder& decoder, std::vector<float>& samples, uint32_t& frames, std::string& error)
{
	uint32_t const chunk = 4096;
	int ch = decoder.Channels();
	samples.clear();
	frames = 0;
	for (;;)
	{
		// Grows with the data actually decoded, never by a declared length.
		if (samples.size() < size_t(frames + chunk) * ch) samples.resize(size_t(frames + chunk) * ch);
		uint32_t got = decoder.Read(samples.data() + size_t(frames) * ch, chunk);
		frames += got;
		// The limit, 536870911 frames, keeps frames + chunk within 32 bits.
		if (got == 0 || frames > 0x7FFFFFFFu / 4) break;
	}
	samples.resize(size_t(frames) * ch);
	samples.shrink_to_fit();
	// Checked after the loop because a failed Read also returns 0, just like the end; the frames
	// decoded until then are thrown away.
	if (decoder.Failed())
	{
		error = decoder.Error();
		samples.clear();
		frames = 0;
		return false;
	}
	if (frames == 0)
	{
		error = "the file holds no samples";
		return false;
	}
	return true;
}
