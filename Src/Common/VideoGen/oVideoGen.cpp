/*
 * Generates test media: Ogg files with a Theora video of computed pictures and an optional mono
 * Vorbis tone, or a stereo Vorbis tone alone. Both writers follow the same path: set up the
 * encoders, write the header pages, feed raw data block by block, move the resulting packets into
 * an Ogg stream and write its pages to the file. Pictures and tones are pure functions of their
 * parameters and the frame or sample index. Failures return false with a message in error, and
 * small owner structs release the encoders, streams and file on every return path.
 */
#include "VideoGen/oVideoGen.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	// The two serials must differ: a reader uses them to tell apart the pages of the streams
	// interleaved in one file.
	constexpr int c_iTheoraSerial = 0x7A1;
	constexpr int c_iVorbisSerial = 0x7A2;
	constexpr long c_lAudioRate = 44100;

	// Adding 0.5 before the truncating cast rounds to nearest: 16.4 gives 16 and 16.5 gives 17. At
	// exactly 255.0 the sum 255.5 still truncates to 255.
	uint8_t oClampByte(double v) { return uint8_t(v < 0.0 ? 0.0 : v > 255.0 ? 255.0
																			: v + 0.5); }

	// Pages of one stream go to the file as they fill; flush forces the rest.
	bool oWritePages(std::FILE* file, ogg_stream_state& stream, bool flush)
	{
		// Without flush, packets that do not yet fill a page stay in the stream for a later call,
		// so the last call on a stream must flush. A short write returns false at once.
		ogg_page page;
		while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page))
			if (std::fwrite(page.header, 1, size_t(page.header_len), file) != size_t(page.header_len) ||
				std::fwrite(page.body, 1, size_t(page.body_len), file) != size_t(page.body_len))
				return false;
		return true;
	}

	// The Vorbis encoder of one mono or stereo stream.
	struct oSVorbisWriter
	{
		// The libvorbis states point to one another, the block to the dsp state and that to the
		// info, so a writer must stay where it was initialised and not be copied.
		vorbis_info m_oInfo;
		vorbis_comment m_oComment;
		vorbis_dsp_state m_oDsp;
		vorbis_block m_oBlock;
		ogg_stream_state m_oStream;
		int m_iChannels = 1;
		bool m_bReady = false;

		bool Init(int channels, std::string& error)
		{
			m_iChannels = channels;
			vorbis_info_init(&m_oInfo);
			if (vorbis_encode_init_vbr(&m_oInfo, channels, c_lAudioRate, 0.1f) != 0)
			{
				// The destructor skips a writer that is not ready, so the info is cleared here.
				vorbis_info_clear(&m_oInfo);
				error = "the Vorbis encoder refuses its settings";
				return false;
			}
			vorbis_comment_init(&m_oComment);
			vorbis_analysis_init(&m_oDsp, &m_oInfo);
			vorbis_block_init(&m_oDsp, &m_oBlock);
			ogg_stream_init(&m_oStream, c_iVorbisSerial);
			m_bReady = true;
			return true;
		}
		~oSVorbisWriter()
		{
			if (!m_bReady)
				return;
			// Released in the reverse order of Init, since the later states refer to the earlier
			// ones.
			ogg_stream_clear(&m_oStream);
			vorbis_block_clear(&m_oBlock);
			vorbis_dsp_clear(&m_oDsp);
			vorbis_comment_clear(&m_oComment);
			vorbis_info_clear(&m_oInfo);
		}
		// The first header (the beginning of stream) and the two others.
		void Headers(ogg_packet& first, ogg_packet& comment, ogg_packet& code)
		{
			// The packets point into memory held by the dsp state; they stay valid only while it
			// lives, and ogg_stream_packetin copies them.
			vorbis_analysis_headerout(&m_oDsp, &m_oComment, &first, &comment, &code);
		}
		// Samples per channel, interleaved floats; none ends the stream.
		void Write(float const* samples, int count)
		{
			if (count > 0)
			{
				// The encoder wants one array per channel: with two channels, samples[5] goes to
				// buffer[1][2].
				float** buffer = vorbis_analysis_buffer(&m_oDsp, count);
				for (int i = 0; i < count; ++i)
					for (int c = 0; c < m_iChannels; ++c)
						buffer[c][i] = samples[i * m_iChannels + c];
			}
			vorbis_analysis_wrote(&m_oDsp, count);
			ogg_packet packet;
			// One call may yield no block or several, as the encoder holds samples back until it
			// has enough for a block. The packets only reach m_oStream here; the caller writes the
			// pages.
			while (vorbis_analysis_blockout(&m_oDsp, &m_oBlock) == 1)
			{
				// No packet is taken from the analysis itself: the block goes through the bitrate
				// manager, and flushpacket hands out the finished packets.
				vorbis_analysis(&m_oBlock, nullptr);
				vorbis_bitrate_addblock(&m_oBlock);
				while (vorbis_bitrate_flushpacket(&m_oDsp, &packet))
					ogg_stream_packetin(&m_oStream, &packet);
			}
		}
	};

	struct oSFileCloser
	{
		std::FILE* m_pFile;
		~oSFileCloser()
		{
			if (m_pFile)
				std::fclose(m_pFile);
		}
	};

	double oToneSample(double hz, long i, long total)
	{
		// The tone fades in and out over 0.05 seconds, because a hard edge would be heard as a
		// click. Sample 441 is at 0.01 s, so its fade is 0.2 and its amplitude 0.3 * 0.2 = 0.06.
		double const t = double(i) / c_lAudioRate;
		double const fade = std::fmin(1.0, std::fmin(t / 0.05, double(total - i) / c_lAudioRate / 0.05));
		return 0.3 * fade * std::sin(2.0 * M_PI * hz * t);
	}
}

oSVideoGenClip oVideoGenMakeClip(uint32_t width, uint32_t height, uint32_t frames, uint32_t x, uint32_t y, uint32_t frameW, uint32_t frameH)
{
	oSVideoGenClip clip;
	clip.m_uPictureWidth = width, clip.m_uPictureHeight = height, clip.m_uFrames = frames;
	clip.m_uPictureX = x, clip.m_uPictureY = y, clip.m_uFrameWidth = frameW, clip.m_uFrameHeight = frameH;
	return clip;
}

std::vector<uint8_t> oVideoGenPicture(oSVideoGenClip const& clip, uint32_t k)
{
	uint32_t const w = clip.m_uPictureWidth, h = clip.m_uPictureHeight;
	// Packed RGB, three bytes a pixel, rows from the top without padding.
	std::vector<uint8_t> rgb(size_t(w) * h * 3);
	double const phase = 0.07 * k + 0.13 * clip.m_uSeed;
	// An even side of about a third of the height: 240 gives 80, 100 gives 33 and then 32. The
	// span is at least 1, so the modulo below never divides by zero.
	uint32_t const side = (h / 3) & ~1u;
	uint32_t const span = w > side ? w - side : 1;
	// On even pixels: a sharp colour edge inside a chroma block would blur.
	uint32_t const squareX = ((k * (w / 16 + 1) + clip.m_uSeed * 7) % span) & ~1u;
	// For a 320x240 clip with seed 0 the square moves 21 pixels a frame within a span of 240:
	// frame 1 starts at 21, made even as 20, and frame 12 wraps from 252 to 12. Its top row is
	// (240 - 80) / 2 = 80.
	uint32_t const squareY = ((h - side) / 2) & ~1u;
	for (uint32_t y = 0; y < h; ++y)
		for (uint32_t x = 0; x < w; ++x)
		{
			double const u = double(x) / w, v = double(y) / h;
			uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
			bool const square = x >= squareX && x < squareX + side && y >= squareY && y < squareY + side;
			if (square)
			{
				// The blue value tells seeds apart and stays between 40 and 199: seed 3 gives 190,
				// seed 4 wraps to 80.
				p[0] = 230, p[1] = 220, p[2] = uint8_t(40 + (clip.m_uSeed * 50) % 160);
				continue;
			}
			// The background waves stay within 48 to 208 for red and green and 40 to 180 for blue,
			// so clamping never flattens them.
			p[0] = oClampByte(128.0 + 80.0 * std::sin(2.0 * M_PI * (u + phase)));
			p[1] = oClampByte(128.0 + 80.0 * std::cos(2.0 * M_PI * (v - 0.6 * phase)));
			p[2] = oClampByte(110.0 + 70.0 * std::sin(2.0 * M_PI * (u + v + 0.3 * clip.m_uSeed)));
		}
	return rgb;
}

bool oVideoGenWriteClip(std::string const& path, oSVideoGenClip const& clip, std::string& error)
{
	th_info info;
	th_info_init(&info);
	// Theora codes frames in multiples of 16. A frame size of zero is derived by rounding offset
	// plus picture up: 0 + 100 becomes 112. A given size is used as it is, and the encoder refuses
	// one that is no multiple of 16.
	uint32_t const frameW = clip.m_uFrameWidth ? clip.m_uFrameWidth : (clip.m_uPictureX + clip.m_uPictureWidth + 15) & ~15u;
	uint32_t const frameH = clip.m_uFrameHeight ? clip.m_uFrameHeight : (clip.m_uPictureY + clip.m_uPictureHeight + 15) & ~15u;
	info.frame_width = frameW;
	info.frame_height = frameH;
	info.pic_width = clip.m_uPictureWidth;
	info.pic_height = clip.m_uPictureHeight;
	info.pic_x = clip.m_uPictureX;
	info.pic_y = clip.m_uPictureY;
	info.colorspace = TH_CS_UNSPECIFIED;
	info.pixel_fmt = th_pixel_fmt(clip.m_iPixelFormat);
	info.fps_numerator = clip.m_uFpsNumerator;
	info.fps_denominator = clip.m_uFpsDenominator;
	info.aspect_numerator = info.aspect_denominator = 1;
	// A target bitrate of zero makes the encoder work by quality instead.
	info.target_bitrate = 0;
	info.quality = clip.m_iQuality;
	// The granule position counts frames since the last keyframe in this many bits, which limits
	// the keyframe interval set below to 64.
	info.keyframe_granule_shift = 6;
	th_enc_ctx* encoder = th_encode_alloc(&info);
	th_info_clear(&info);
	if (!encoder)
	{
		error = "the Theora encoder refuses the clip's settings";
		return false;
	}
	struct oSEncoderFree
	{
		th_enc_ctx* m_p;
		~oSEncoderFree() { th_encode_free(m_p); }
	} encoderFree{encoder};
	ogg_uint32_t keyframe = clip.m_uKeyframeInterval;
	th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &keyframe, sizeof(keyframe));

	std::FILE* file = std::fopen(path.c_str(), "wb");
	// Opened only once the encoder has accepted the settings, so refused settings leave an
	// existing file untouched.
	if (!file)
	{
		error = "cannot write " + path;
		return false;
	}
	oSFileCloser closer{file};
	ogg_stream_state video;
	ogg_stream_init(&video, c_iTheoraSerial);
	struct oSStreamClear
	{
		ogg_stream_state* m_p;
		~oSStreamClear() { ogg_stream_clear(m_p); }
	} videoClear{&video};
	oSVorbisWriter audio;
	if (clip.m_bWithVorbis && !audio.Init(1, error))
		return false;

	// Headers: both beginning-of-stream pages first, then the rest.
	th_comment comment;
	th_comment_init(&comment);
	ogg_packet packet;
	// Once false, ok stays false: the later writes are skipped and the error is reported at the
	// end.
	bool ok = true;
	bool first = true;
	ogg_packet vorbisHeaders[3];
	if (clip.m_bWithVorbis)
		audio.Headers(vorbisHeaders[0], vorbisHeaders[1], vorbisHeaders[2]);
	// Each call yields one header packet until none is left, and all must be taken before the
	// first picture goes in. The first one is flushed alone, because Ogg wants every stream's
	// opening page ahead of all other pages.
	while (th_encode_flushheader(encoder, &comment, &packet) > 0)
	{
		ogg_stream_packetin(&video, &packet);
		if (first)
		{
			ok = ok && oWritePages(file, video, true);
			if (clip.m_bWithVorbis)
			{
				ogg_stream_packetin(&audio.m_oStream, &vorbisHeaders[0]);
				ok = ok && oWritePages(file, audio.m_oStream, true);
			}
			first = false;
		}
	}
	th_comment_clear(&comment);
	// Flushing the remaining headers makes the picture data begin on a fresh page.
	ok = ok && oWritePages(file, video, true);
	if (clip.m_bWithVorbis)
	{
		ogg_stream_packetin(&audio.m_oStream, &vorbisHeaders[1]);
		ogg_stream_packetin(&audio.m_oStream, &vorbisHeaders[2]);
		ok = ok && oWritePages(file, audio.m_oStream, true);
	}

	// The planes of the whole frame; the padding is black.
	int const chromaShiftX = clip.m_iPixelFormat == TH_PF_444 ? 0 : 1;
	// 4:4:4 keeps full chroma, 4:2:2 halves only its width and 4:2:0 both sides: a 112x112 frame
	// has 56x56 chroma planes in the last case.
	int const chromaShiftY = clip.m_iPixelFormat == TH_PF_420 ? 1 : 0;
	uint32_t const chromaW = frameW >> chromaShiftX, chromaH = frameH >> chromaShiftY;
	std::vector<uint8_t> planeY(size_t(frameW) * frameH), planeU(size_t(chromaW) * chromaH), planeV(planeU.size());
	std::vector<float> samples;
	// The sound lasts as long as the pictures: 30 frames at 30000/1001 a second take 1.001 s,
	// which is 44144 samples.
	long const totalSamples = long(double(clip.m_uFrames) * clip.m_uFpsDenominator / clip.m_uFpsNumerator * c_lAudioRate);
	long samplesWritten = 0;
	for (uint32_t k = 0; k < clip.m_uFrames && ok; ++k)
	{
		std::vector<uint8_t> const rgb = oVideoGenPicture(clip, k);
		// Black in video range is 16 for luma and 128 for chroma; whatever the picture does not
		// cover keeps these values.
		std::memset(planeY.data(), 16, planeY.size());
		std::memset(planeU.data(), 128, planeU.size());
		std::memset(planeV.data(), 128, planeV.size());
		// Chroma is summed per block and divided by the number of picture pixels that fell into
		// it, so a block cut by the picture's edge is not darkened or tinted by the padding.
		std::vector<double> sumU(planeU.size()), sumV(planeU.size());
		std::vector<int> count(planeU.size());
		for (uint32_t y = 0; y < clip.m_uPictureHeight; ++y)
			for (uint32_t x = 0; x < clip.m_uPictureWidth; ++x)
			{
				uint8_t const* p = &rgb[(size_t(y) * clip.m_uPictureWidth + x) * 3];
				double const r = p[0], g = p[1], b = p[2];
				uint32_t const fx = x + clip.m_uPictureX, fy = y + clip.m_uPictureY;
				// RGB of 0 to 255 maps to luma of 16 to 235: white gives 16 + 0.858823 * 255 =
				// 235.
				planeY[size_t(fy) * frameW + fx] = oClampByte(16.0 + 0.256788 * r + 0.504129 * g + 0.097906 * b);
				// With 4:2:0 and a chroma width of 56, frame pixel (5, 3) belongs to block 1 * 56
				// + 2 = 58.
				size_t const c = size_t(fy >> chromaShiftY) * chromaW + (fx >> chromaShiftX);
				sumU[c] += 128.0 - 0.148223 * r - 0.290993 * g + 0.439216 * b;
				sumV[c] += 128.0 + 0.439216 * r - 0.367788 * g - 0.071427 * b;
				++count[c];
			}
		for (size_t c = 0; c < planeU.size(); ++c)
			if (count[c])
				planeU[c] = oClampByte(sumU[c] / count[c]), planeV[c] = oClampByte(sumV[c] / count[c]);
		th_ycbcr_buffer buffer;
		buffer[0] = {int(frameW), int(frameH), int(frameW), planeY.data()};
		buffer[1] = {int(chromaW), int(chromaH), int(chromaW), planeU.data()};
		buffer[2] = {int(chromaW), int(chromaH), int(chromaW), planeV.data()};
		if (th_encode_ycbcr_in(encoder, buffer) != 0)
		{
			error = "the Theora encoder refuses a picture";
			return false;
		}
		bool const last = k + 1 == clip.m_uFrames;
		// All packets are drained before the next picture goes in. The last flag marks the final
		// packet as the end of the stream, and the flush below gets its page into the file.
		while (th_encode_packetout(encoder, last, &packet) > 0)
			ogg_stream_packetin(&video, &packet);
		ok = ok && oWritePages(file, video, last);
		if (clip.m_bWithVorbis)
		{
			// The target is computed from the start rather than added up per frame, so rounding
			// does not build up: at 30000/1001 the targets are 1471, 2942 and 4414, giving 1471,
			// 1471 and 1472 samples.
			long const until = last ? totalSamples : long(double(k + 1) * clip.m_uFpsDenominator / clip.m_uFpsNumerator * c_lAudioRate);
			samples.clear();
			for (; samplesWritten < until; ++samplesWritten)
				samples.push_back(float(oToneSample(clip.m_dToneHz, samplesWritten, totalSamples)));
			audio.Write(samples.data(), int(samples.size()));
			// Ends the sound, which also releases the blocks the encoder was still holding back.
			if (last)
				audio.Write(nullptr, 0);
			ok = ok && oWritePages(file, audio.m_oStream, last);
		}
	}
	// The flush brings a late write error to light while it can still be reported; the closer
	// ignores the result of fclose.
	if (!ok || std::fflush(file) != 0)
	{
		error = "cannot write " + path;
		return false;
	}
	return true;
}

bool oVideoGenWriteTone(std::string const& path, double seconds, double hz, std::string& error)
{
	// The encoder is set up before the file is opened, so a refusal does not empty an existing
	// file.
	oSVorbisWriter audio;
	if (!audio.Init(2, error))
		return false;
	std::FILE* file = std::fopen(path.c_str(), "wb");
	if (!file)
	{
		error = "cannot write " + path;
		return false;
	}
	oSFileCloser closer{file};
	ogg_packet headers[3];
	audio.Headers(headers[0], headers[1], headers[2]);
	ogg_stream_packetin(&audio.m_oStream, &headers[0]);
	bool ok = oWritePages(file, audio.m_oStream, true);
	ogg_stream_packetin(&audio.m_oStream, &headers[1]);
	ogg_stream_packetin(&audio.m_oStream, &headers[2]);
	ok = ok && oWritePages(file, audio.m_oStream, true);
	long const total = long(seconds * c_lAudioRate);
	std::vector<float> block;
	for (long at = 0; at < total && ok; at += 4096)
	{
		// The last block takes the remainder: 44100 samples make ten blocks of 4096 and one of
		// 3140.
		long const n = std::min<long>(4096, total - at);
		// Two floats a sample, the same value for left and right.
		block.resize(size_t(n) * 2);
		for (long i = 0; i < n; ++i)
			block[size_t(i) * 2] = block[size_t(i) * 2 + 1] = float(oToneSample(hz, at + i, total));
		audio.Write(block.data(), int(n));
		ok = oWritePages(file, audio.m_oStream, false);
	}
	// Ending the stream comes before the final flush, so that the encoder's held-back packets are
	// in the stream when its last pages are written.
	audio.Write(nullptr, 0);
	ok = ok && oWritePages(file, audio.m_oStream, true);
	if (!ok || std::fflush(file) != 0)
	{
		error = "cannot write " + path;
		return false;
	}
	return true;
}
