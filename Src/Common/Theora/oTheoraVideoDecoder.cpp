/*
 * Plays the Theora video of an Ogg file by moving bytes through three stages: file chunks go into
 * the sync state, complete pages into one packet queue per stream, and packets into the decoder.
 * Opening finds the streams, collects their three headers each, checks the picture format and
 * creates the decoders; a failure on the way closes everything again. Playback then pulls packets
 * until one decoded picture is ready for the clock, and reads more of the file only when the queue
 * gives none. The header counts in the state double as flags for which stream objects exist, so
 * opening, playback and closing all depend on them.
 */
#include "Theora/oTheoraVideoDecoder.h"

#include "Files/oFile.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Threading/oScheduler.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <cstring>
#include <new>

// The library state, kept out of the header.
struct oSTheoraState
{
	ogg_sync_state m_oSync;
	ogg_page m_oPage;
	// Shared scratch for both streams: each packetout overwrites it, so a packet must be used
	// before the next one is taken.
	ogg_packet m_oPacket;
	ogg_stream_state m_oTheoraStream;
	th_info m_oTheoraInfo;
	th_comment m_oTheoraComment;
	// Built up by the header packets and needed until the decoder is allocated; _InitDecoders then
	// frees it, or CloseFile after a failure.
	th_setup_info* m_pSetup = nullptr;
	th_dec_ctx* m_pDecoder = nullptr;
	// 0 means no such stream, 1 that its first header was found, 3 that its headers are complete.
	// Non-zero also means that m_oTheoraStream holds live buffers.
	int m_iTheoraHeaders = 0;
	ogg_stream_state m_oVorbisStream;
	vorbis_info m_oVorbisInfo;
	vorbis_comment m_oVorbisComment;
	vorbis_dsp_state m_oVorbisDsp;
	vorbis_block m_oVorbisBlock;
	int m_iVorbisHeaders = 0;
	// Set once the DSP state and the block are both initialised, which tells CloseFile to clear
	// them.
	bool m_bVorbisSynthesis = false;
	// Set after the library init calls in OpenFile; without it CloseFile would clear structures
	// that were never initialised.
	bool m_bInitialised = false;
};

namespace
{
	// Clock and picture times are compared this loosely: the clock is a sum of
	// float deltas, the picture times exact fractions.
	constexpr double c_dTimeSlack = 1e-4;

	oIVideoDecoder* oNewDecoder() { return _oNewTheoraVideoDecoder(); }

	void oTheoraHook(bool start)
	{
		if (start)
			oIVideoDecoder::RegisterImplementation(&oNewDecoder, oCTStrLiteral<char>(".ogv"), 0);
	}
	oCGlobalFunction g_oTheoraHook(&oTheoraHook, oStartup::c_uRegistrations, "oCTheoraVideoDecoder registration");

	char const* oPixelFormatName(th_pixel_fmt format)
	{
		switch (format)
		{
		case TH_PF_420: return "4:2:0";
		case TH_PF_422: return "4:2:2";
		case TH_PF_444: return "4:4:4";
		default: return "reserved";
		}
	}
}

// Empty on purpose: a reference to it makes the linker keep this object file when it comes from a
// static library, and with it the static hook object above.
void _oForceLoadTheora() {}

oIVideoDecoder* _oNewTheoraVideoDecoder() { return new (std::nothrow) oCTheoraVideoDecoder(); }

bool oTheoraCheckVideoFile(oCTStr<char> const& path, oCTString<char>& reason)
{
	// Audio is requested as well, so a file with corrupt Vorbis headers fails the check even if
	// its video is sound.
	oCTheoraVideoDecoder decoder;
	if (!decoder.OpenFile(path, true))
	{
		reason = decoder.GetLastError();
		return false;
	}
	// Must be read before CloseFile, which resets the header count to 0.
	bool const theora = decoder.HasTheora();
	decoder.CloseFile();
	if (!theora)
		reason = "no Theora stream";
	return theora;
}

oCTheoraVideoDecoder::oCTheoraVideoDecoder() : m_pState(new oSTheoraState) {}

oCTheoraVideoDecoder::~oCTheoraVideoDecoder()
{
	CloseFile();
	delete m_pState;
}

bool oCTheoraVideoDecoder::HasTheora() const { return m_pState->m_iTheoraHeaders != 0; }
bool oCTheoraVideoDecoder::HasVorbis() const { return m_pState->m_iVorbisHeaders != 0; }

// The coded frame, which is the size _OutputPicture writes. The visible picture given by
// GetDisplaySize and GetDisplayOffset is a rectangle inside it, so a buffer sized from the display
// size could be too small.
oCUInt2 oCTheoraVideoDecoder::GetBufferSize() const
{
	return HasTheora() ? oCUInt2(m_pState->m_oTheoraInfo.frame_width, m_pState->m_oTheoraInfo.frame_height) : oCUInt2();
}

oCUInt2 oCTheoraVideoDecoder::GetDisplaySize() const
{
	return HasTheora() ? oCUInt2(m_pState->m_oTheoraInfo.pic_width, m_pState->m_oTheoraInfo.pic_height) : oCUInt2();
}

oCUInt2 oCTheoraVideoDecoder::GetDisplayOffset() const
{
	return HasTheora() ? oCUInt2(m_pState->m_oTheoraInfo.pic_x, m_pState->m_oTheoraInfo.pic_y) : oCUInt2();
}

// Resets the playback fields without closing or freeing anything, so CloseFile calls it last.
// m_sLastError is left alone, which lets the reason of a failed open outlive the close.
void oCTheoraVideoDecoder::_Reset()
{
	m_pFile = nullptr;
	m_iPpLevel = m_iPpLevelMax = m_iPpPending = 0;
	m_bStarted = m_bPictureReady = m_bEndOfFile = m_bFinished = false;
	m_iReadyGranulePos = m_iOutputFrame = -1;
	m_dReadyTime = 0.0;
	m_iFramesDecoded = m_iFramesDropped = m_iFramesOutput = 0;
	m_dLastOutputTime = -1.0;
}

// Always returns false, so that a failing step can report, clean up and return in one statement.
// The stream state is gone afterwards, and callers must not touch it again.
bool oCTheoraVideoDecoder::_Fail(oCTStr<char> const& path, char const* reason)
{
	m_sLastError = reason;
	oReportError("Video", "'%s' cannot be played: %s", path.GetPtr(), reason);
	CloseFile();
	m_sLastError = reason;
	return false;
}

long oCTheoraVideoDecoder::_ReadChunk()
{
	char* buffer = ogg_sync_buffer(&m_pState->m_oSync, c_uChunkSize);
	if (!buffer || !m_pFile)
		return 0;
	size_t const bytes = std::fread(buffer, 1, c_uChunkSize, m_pFile);
	// The library must be told how many bytes really arrived, since the last chunk of a file is
	// usually shorter than the space it handed out.
	ogg_sync_wrote(&m_pState->m_oSync, long(bytes));
	if (bytes == 0)
		m_bEndOfFile = true;
	return long(bytes);
}

// Needs a fresh page in m_oPage. The header counts are tested first because a stream state is not
// initialised until its first header has been found.
void oCTheoraVideoDecoder::_QueuePage()
{
	// A page of another stream is refused by both, which is what is wanted.
	if (m_pState->m_iTheoraHeaders)
		ogg_stream_pagein(&m_pState->m_oTheoraStream, &m_pState->m_oPage);
	if (m_pState->m_iVorbisHeaders)
		ogg_stream_pagein(&m_pState->m_oVorbisStream, &m_pState->m_oPage);
}

void oCTheoraVideoDecoder::_QueueAllPages()
{
	while (ogg_sync_pageout(&m_pState->m_oSync, &m_pState->m_oPage) > 0)
		_QueuePage();
}

bool oCTheoraVideoDecoder::OpenFile(oCTStr<char> const& path, bool withAudio)
{
	CloseFile();
	m_sLastError.Clear();
	oSTheoraState& s = *m_pState;
	if (!oFile::OpenFile(m_pFile, path, oCFileOpen::BinaryReadExisting) || !m_pFile)
	{
		m_pFile = nullptr;
		return _Fail(path, "the file cannot be opened");
	}
	char magic[4] = {};
	if (std::fread(magic, 1, 4, m_pFile) != 4 || std::memcmp(magic, "OggS", 4) != 0)
		return _Fail(path, "not an Ogg file (no \"OggS\" at its start)");
	// The four signature bytes belong to the first page, so the sync layer has to see them again.
	if (std::fseek(m_pFile, 0, SEEK_SET) != 0)
		return _Fail(path, "the file cannot be rewound");

	ogg_sync_init(&s.m_oSync);
	vorbis_info_init(&s.m_oVorbisInfo);
	vorbis_comment_init(&s.m_oVorbisComment);
	th_comment_init(&s.m_oTheoraComment);
	th_info_init(&s.m_oTheoraInfo);
	s.m_bInitialised = true;

	// Stream discovery: the beginning-of-stream pages come first.
	bool discovering = true;
	while (discovering)
	{
		if (_ReadChunk() == 0)
			break;
		while (ogg_sync_pageout(&s.m_oSync, &s.m_oPage) > 0)
		{
			if (!ogg_page_bos(&s.m_oPage))
			{
				_QueuePage();
				discovering = false;
				break;
			}
			// Each first page goes into a temporary stream, because its packet must be read before
			// the codec is known.
			ogg_stream_state probe;
			ogg_stream_init(&probe, ogg_page_serialno(&s.m_oPage));
			ogg_stream_pagein(&probe, &s.m_oPage);
			if (ogg_stream_packetout(&probe, &s.m_oPacket) != 1)
			{
				ogg_stream_clear(&probe);
				continue;
			}
			if (!s.m_iTheoraHeaders && th_decode_headerin(&s.m_oTheoraInfo, &s.m_oTheoraComment, &s.m_pSetup, &s.m_oPacket) > 0)
			{
				// The copy takes over the heap buffers that probe points to, so probe must not be
				// cleared on this path. Streams that are not chosen, such as a second Theora
				// stream, are cleared below.
				std::memcpy(&s.m_oTheoraStream, &probe, sizeof(probe));
				s.m_iTheoraHeaders = 1;
			}
			else if (withAudio && !s.m_iVorbisHeaders &&
					 vorbis_synthesis_headerin(&s.m_oVorbisInfo, &s.m_oVorbisComment, &s.m_oPacket) >= 0)
			{
				std::memcpy(&s.m_oVorbisStream, &probe, sizeof(probe));
				s.m_iVorbisHeaders = 1;
			}
			else
				ogg_stream_clear(&probe);
		}
	}
	m_bStarted = true;

	// The remaining headers of the chosen streams.
	while ((s.m_iTheoraHeaders && s.m_iTheoraHeaders < 3) || (s.m_iVorbisHeaders && s.m_iVorbisHeaders < 3))
	{
		int got;
		while (s.m_iTheoraHeaders && s.m_iTheoraHeaders < 3 && (got = ogg_stream_packetout(&s.m_oTheoraStream, &s.m_oPacket)) != 0)
		{
			// A negative result from packetout means a gap in the data. A zero from
			// th_decode_headerin means that video data came before the headers were complete,
			// which is just as fatal here.
			if (got < 0 || th_decode_headerin(&s.m_oTheoraInfo, &s.m_oTheoraComment, &s.m_pSetup, &s.m_oPacket) <= 0)
				return _Fail(path, "corrupt Theora stream headers");
			++s.m_iTheoraHeaders;
		}
		while (s.m_iVorbisHeaders && s.m_iVorbisHeaders < 3 && (got = ogg_stream_packetout(&s.m_oVorbisStream, &s.m_oPacket)) != 0)
		{
			if (got < 0 || vorbis_synthesis_headerin(&s.m_oVorbisInfo, &s.m_oVorbisComment, &s.m_oPacket) < 0)
				return _Fail(path, "corrupt Vorbis stream headers");
			++s.m_iVorbisHeaders;
		}
		if ((!s.m_iTheoraHeaders || s.m_iTheoraHeaders == 3) && (!s.m_iVorbisHeaders || s.m_iVorbisHeaders == 3))
			break;
		if (ogg_sync_pageout(&s.m_oSync, &s.m_oPage) > 0)
			_QueuePage();
		else if (_ReadChunk() == 0)
			return _Fail(path, "the file ends inside its stream headers");
	}
	// Discovery may have reached the end of a file in which no stream was chosen; playback finds
	// the end again by its own read.
	m_bEndOfFile = false;
	if (s.m_iTheoraHeaders && !_CheckInfo(path))
		return false;
	return _InitDecoders(path);
}

bool oCTheoraVideoDecoder::_CheckInfo(oCTStr<char> const& path)
{
	th_info const& info = m_pState->m_oTheoraInfo;
	char reason[160];
	if (info.pixel_fmt != TH_PF_420)
	{
		std::snprintf(reason, sizeof(reason), "its %s chroma layout is not supported (4:2:0 only)", oPixelFormatName(info.pixel_fmt));
		return _Fail(path, reason);
	}
	if (info.frame_width == 0 || info.frame_height == 0 || info.frame_width > c_uMaxFrameSide || info.frame_height > c_uMaxFrameSide)
	{
		std::snprintf(reason, sizeof(reason), "frame %u x %u outside 1 to %u a side", info.frame_width, info.frame_height, c_uMaxFrameSide);
		return _Fail(path, reason);
	}
	// The sums are made in 64 bits because 32 bits could wrap: an offset of 4294967295 plus a
	// width of 2 would give 1 and pass.
	if (uint64_t(info.pic_x) + info.pic_width > info.frame_width || uint64_t(info.pic_y) + info.pic_height > info.frame_height)
		return _Fail(path, "its picture lies outside its frame");
	if (info.fps_numerator == 0 || info.fps_denominator == 0)
		return _Fail(path, "no frame rate");
	return true;
}

bool oCTheoraVideoDecoder::_InitDecoders(oCTStr<char> const& path)
{
	oSTheoraState& s = *m_pState;
	if (s.m_iTheoraHeaders)
	{
		s.m_pDecoder = th_decode_alloc(&s.m_oTheoraInfo, s.m_pSetup);
		if (!s.m_pDecoder)
			return _Fail(path, "the Theora decoder refuses its headers");
		th_decode_ctl(s.m_pDecoder, TH_DECCTL_GET_PPLEVEL_MAX, &m_iPpLevelMax, sizeof(m_iPpLevelMax));
		// Playback starts at the highest quality. Late pictures lower the level, and nothing
		// raises it again until a file is opened.
		m_iPpLevel = m_iPpLevelMax;
		th_decode_ctl(s.m_pDecoder, TH_DECCTL_SET_PPLEVEL, &m_iPpLevel, sizeof(m_iPpLevel));
		m_iPpPending = 0;
	}
	else
	{
		th_info_clear(&s.m_oTheoraInfo);
		th_comment_clear(&s.m_oTheoraComment);
		th_info_init(&s.m_oTheoraInfo);
		th_comment_init(&s.m_oTheoraComment);
	}
	// The decoder no longer needs the setup data once it is allocated. The pointer is nulled so
	// that CloseFile does not free it a second time.
	th_setup_free(s.m_pSetup);
	s.m_pSetup = nullptr;
	if (s.m_iVorbisHeaders)
	{
		if (vorbis_synthesis_init(&s.m_oVorbisDsp, &s.m_oVorbisInfo) != 0)
			return _Fail(path, "the Vorbis decoder refuses its headers");
		vorbis_block_init(&s.m_oVorbisDsp, &s.m_oVorbisBlock);
		s.m_bVorbisSynthesis = true;
	}
	return true;
}

// Works from any stage of a partly completed open, as each flag or count guards its own resource.
// Decoder states go before the info structures they were made from. The state is then replaced by
// a fresh one, so a second call finds nothing left to release.
void oCTheoraVideoDecoder::CloseFile()
{
	oSTheoraState& s = *m_pState;
	if (m_pFile)
		std::fclose(m_pFile);
	if (s.m_bVorbisSynthesis)
	{
		vorbis_block_clear(&s.m_oVorbisBlock);
		vorbis_dsp_clear(&s.m_oVorbisDsp);
	}
	if (s.m_iVorbisHeaders)
		ogg_stream_clear(&s.m_oVorbisStream);
	if (s.m_iTheoraHeaders)
		ogg_stream_clear(&s.m_oTheoraStream);
	if (s.m_pDecoder)
		th_decode_free(s.m_pDecoder);
	th_setup_free(s.m_pSetup);
	if (s.m_bInitialised)
	{
		vorbis_comment_clear(&s.m_oVorbisComment);
		vorbis_info_clear(&s.m_oVorbisInfo);
		th_comment_clear(&s.m_oTheoraComment);
		th_info_clear(&s.m_oTheoraInfo);
		ogg_sync_clear(&s.m_oSync);
	}
	*m_pState = oSTheoraState();
	_Reset();
}

// Resets the counters and drops a waiting picture, but ignores the start time and does not rewind
// the file: playback goes on from the present stream position. Starting from the beginning needs
// OpenFile again.
void oCTheoraVideoDecoder::StartPlayback(float)
{
	m_bPictureReady = false;
	m_iReadyGranulePos = -1;
	m_iFramesDecoded = m_iFramesDropped = m_iFramesOutput = 0;
	m_dLastOutputTime = -1.0;
	m_bFinished = false;
}

int oCTheoraVideoDecoder::ProgressPlayback(oSTime const& time, oCColor4u* buffer)
{
	oSTheoraState& s = *m_pState;
	if (!m_pFile)
		return oSVideoProgress::Failed;
	double const t = time.m_fCurrent;
	for (;;)
	{
		// The audio is not played: its packets are taken so that they do not pile up.
		if (s.m_iVorbisHeaders)
			while (ogg_stream_packetout(&s.m_oVorbisStream, &s.m_oPacket) != 0)
			{
			}
		while (s.m_pDecoder && !m_bPictureReady && ogg_stream_packetout(&s.m_oTheoraStream, &s.m_oPacket) > 0)
		{
			// A level change waits for the next packet, so it applies between pictures. At level
			// 3, a dropped picture asks for -1 and the next packet is decoded at level 2.
			if (m_iPpPending)
			{
				m_iPpLevel += m_iPpPending;
				th_decode_ctl(s.m_pDecoder, TH_DECCTL_SET_PPLEVEL, &m_iPpLevel, sizeof(m_iPpLevel));
				m_iPpPending = 0;
			}
			// Ogg gives a position only to the last packet completed on a page and -1 to the
			// others; the decoder counts on from the last known one.
			if (s.m_oPacket.granulepos >= 0)
				th_decode_ctl(s.m_pDecoder, TH_DECCTL_SET_GRANPOS, &s.m_oPacket.granulepos, sizeof(s.m_oPacket.granulepos));
			ogg_int64_t granule = -1;
			int const decoded = th_decode_packetin(s.m_pDecoder, &s.m_oPacket, &granule);
			// A duplicate frame still counts as a picture, since it fills its own display
			// interval.
			if (decoded != 0 && decoded != TH_DUPFRAME)
				continue;
			double const pictureTime = th_granule_time(s.m_pDecoder, granule);
			++m_iFramesDecoded;
			// The granule time is the end of the picture's display interval.
			if (pictureTime + c_dTimeSlack >= t)
			{
				m_bPictureReady = true;
				m_iReadyGranulePos = granule;
				m_dReadyTime = pictureTime;
			}
			else
			{
				++m_iFramesDropped;
				if (m_iPpLevel > 0)
					m_iPpPending = -1;
			}
		}
		// The end comes once the last queued picture is out.
		if (m_bEndOfFile && !m_bPictureReady)
		{
			m_bFinished = true;
			return oSVideoProgress::Ended;
		}
		if (!m_bPictureReady)
		{
			_ReadChunk();
			// A failed read and the end of the file both return too few bytes; ferror tells them
			// apart.
			if (std::ferror(m_pFile))
			{
				oReportError("Video", "a read failed while playing; playback stops on its last picture");
				m_bFinished = true;
				return oSVideoProgress::Failed;
			}
			_QueueAllPages();
			continue;
		}
		// The last picture still covers the clock, so the next one stays ready for a later call.
		// After output of the picture ending at 0.08, a clock of 0.07 gives NoPicture and 0.09
		// gives the next picture.
		if (!m_bStarted || t <= m_dLastOutputTime + c_dTimeSlack)
			return oSVideoProgress::NoPicture;
		return _OutputPicture(buffer) ? oSVideoProgress::NewPicture : oSVideoProgress::Failed;
	}
}

bool oCTheoraVideoDecoder::_OutputPicture(oCColor4u* buffer)
{
	oSTheoraState& s = *m_pState;
	// Cleared before anything can fail, so a failed output uses up its picture and the next call
	// moves on.
	m_bPictureReady = false;
	th_ycbcr_buffer planes;
	if (!buffer || th_decode_ycbcr_out(s.m_pDecoder, planes) != 0)
		return false;
	uint32_t const width = s.m_oTheoraInfo.frame_width, height = s.m_oTheoraInfo.frame_height;
	uint32_t const rowBytes = width * 4;
	// Rounded up, so that an odd width keeps a chroma sample for its last column: 5 pixels need 3.
	uint32_t const chromaWidth = (width + 1) / 2;
	if (planes[0].width < int(width) || planes[0].height < int(height) || planes[1].width < int(chromaWidth) ||
		planes[2].width < int(chromaWidth))
		return false;
	bool const rgba = m_eOutputType == oEVideoDecodeOutput::RGBA;
	auto const convert = rgba ? &oColorConversion::YUV422_TO_RGBA32 : &oColorConversion::YUV422_TO_YUV32;
	uint8_t* out = reinterpret_cast<uint8_t*>(buffer);
	// Row by row: the library's planes may run bottom up (negative strides).
	for (uint32_t y = 0; y < height; ++y)
	{
		uint8_t const* rowY = planes[0].data + ptrdiff_t(y) * planes[0].stride;
		// In 4:2:0 two picture rows share one chroma row: rows 0 and 1 use chroma row 0, rows 2
		// and 3 use row 1. Passing single rows is what lets a 4:2:2 converter handle this layout.
		uint8_t const* rowU = planes[1].data + ptrdiff_t(y >> 1) * planes[1].stride;
		uint8_t const* rowV = planes[2].data + ptrdiff_t(y >> 1) * planes[2].stride;
		if (!convert(out + uint64_t(y) * rowBytes, rowBytes, rowY, width, rowU, rowV, chromaWidth, width, 1, rowBytes, width,
				chromaWidth))
			return false;
	}
	++m_iFramesOutput;
	m_dLastOutputTime = m_dReadyTime;
	m_iOutputFrame = th_granule_frame(s.m_pDecoder, m_iReadyGranulePos);
	return true;
}
