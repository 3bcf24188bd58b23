#include <gtest/gtest.h>

#include "Theora/oTheoraVideoDecoder.h"
#include "TheoraClips.h"

using namespace oTheoraTest;

namespace
{
	constexpr float c_fStep = 1.0f / 30.0f;

	std::string Clip(char const* name)
	{
		oCClips& clips = oCClips::Get();
		std::string const n(name);
		if (n == "wide") // 16:9, the frame taller than the picture
			return clips.Make(n, MakeClip(64, 36, 30));
		if (n == "four3")
			return clips.Make(n, MakeClip(64, 48, 30));
		if (n == "offset") // a frame larger than its picture, placed off the origin
			return clips.Make(n, MakeClip(40, 24, 12, false, 8, 8, 64, 48));
		if (n == "audio")
			return clips.Make(n, MakeClip(64, 48, 20, true));
		if (n == "422")
			return clips.Make(n, MakeClip(64, 48, 4, false, 0, 0, 0, 0, 2));
		if (n == "huge") // a frame wider than 8192 pixels
			return clips.Make(n, MakeClip(8200, 16, 1, false, 0, 0, 8208, 16));
		if (n == "long") // pages that spread over many 4096-byte chunks
			return clips.Make(n, MakeClip(160, 120, 45));
		if (n == "tone")
			return clips.MakeTone("tone.ogg", 0.5);
		return std::string();
	}

	struct oSPlayback
	{
		std::vector<int> m_aiResults;
		std::vector<long long> m_aiPictures; // index of each output picture
	};

	// Plays to the end (or maxCalls) with the step, comparing each new picture with its source.
	oSPlayback Play(oCTheoraVideoDecoder& decoder, float step, int maxCalls, oSVideoGenClip const* clip = nullptr)
	{
		oSPlayback run;
		oCUInt2 const size = decoder.GetBufferSize();
		std::vector<oCColor4u> frame(size_t(size.m_uX) * size.m_uY + 1);
		for (int i = 0; i < maxCalls; ++i)
		{
			int const r = decoder.Progress(step, frame.data());
			run.m_aiResults.push_back(r);
			if (r == oSVideoProgress::NewPicture)
			{
				run.m_aiPictures.push_back(decoder.GetOutputFrame());
				if (clip)
				{
					uint32_t const k = uint32_t(run.m_aiPictures.back());
					EXPECT_GE(Psnr(frame, size.m_uX, *clip, k), 30.0) << "picture " << k;
					if (k + 1 < clip->m_uFrames)
					{
						EXPECT_LT(Psnr(frame, size.m_uX, *clip, k + 1), Psnr(frame, size.m_uX, *clip, k)) << "picture " << k;
					}
				}
			}
			if (r == oSVideoProgress::Ended || r == oSVideoProgress::Failed)
				break;
		}
		return run;
	}
}

// What opening reports for the generator's clips and for files it must refuse.
TEST(TheoraVideoDecoder, OpensTheGeneratorsClipsAndRefusesBadFilesWithAReason)
{
	oCClips& clips = oCClips::Get();
	std::string const four3 = Clip("four3");
	struct
	{
		std::string m_sPath;
		bool m_bAudio, m_bOpens, m_bTheora, m_bVorbis;
		oCUInt2 m_oFrame, m_oPicture, m_oOffset;
		char const* m_szReason; // part of the refusal's reason
		char const* m_pWhy;
	} const cases[] = {
		{Clip("wide"), false, true, true, false, {64, 48}, {64, 36}, {0, 0}, "", "16:9, padded to 16 rows"},
		{four3, false, true, true, false, {64, 48}, {64, 48}, {0, 0}, "", "4:3"},
		{Clip("offset"), false, true, true, false, {64, 48}, {40, 24}, {8, 8}, "", "picture inside a larger frame"},
		{Clip("audio"), true, true, true, true, {64, 48}, {64, 48}, {0, 0}, "", "Vorbis set up when asked"},
		{Clip("audio"), false, true, true, false, {64, 48}, {64, 48}, {0, 0}, "", "Vorbis left alone without audio"},
		{Clip("tone"), true, true, false, true, {0, 0}, {0, 0}, {0, 0}, "", "Vorbis only: no picture"},
		{clips.Write("text.ogv", "This is not a video at all"), false, false, false, false, {}, {}, {}, "OggS", "not Ogg"},
		{clips.Write("short.ogv", "Og"), false, false, false, false, {}, {}, {}, "OggS", "shorter than the magic"},
		{clips.Cut(four3, "cut.ogv", 300), false, false, false, false, {}, {}, {}, "ends inside", "cut inside its headers"},
		{clips.Path("missing.ogv"), false, false, false, false, {}, {}, {}, "cannot be opened", "no file"},
		{Clip("422"), false, false, false, false, {}, {}, {}, "4:2:2", "chroma layout other than 4:2:0"},
		{Clip("huge"), false, false, false, false, {}, {}, {}, "8192", "frame past the size limit"},
	};
	for (auto const& c : cases)
	{
		oCTheoraVideoDecoder decoder;
		EXPECT_EQ(decoder.Open(oCTStr<char>(c.m_sPath.c_str()), c.m_bAudio, oEVideoDecodeOutput::RGBA), c.m_bOpens) << c.m_pWhy;
		EXPECT_EQ(decoder.IsOpen(), c.m_bOpens) << c.m_pWhy;
		EXPECT_EQ(decoder.HasTheora(), c.m_bTheora) << c.m_pWhy;
		EXPECT_EQ(decoder.HasVorbis(), c.m_bVorbis) << c.m_pWhy;
		EXPECT_EQ(decoder.GetBufferSize(), c.m_oFrame) << c.m_pWhy;
		EXPECT_EQ(decoder.GetDisplaySize(), c.m_oPicture) << c.m_pWhy;
		EXPECT_EQ(decoder.GetDisplayOffset(), c.m_oOffset) << c.m_pWhy;
		if (!c.m_bOpens)
		{
			EXPECT_NE(decoder.GetLastError().FindFirstIndex(oCTStr<char>(c.m_szReason)), c_uStrNotFound)
				<< c.m_pWhy << ": " << decoder.GetLastError().GetPtr();
		}
	}
}

// Every picture of each clip comes out once, in order, matching its source,
// the first one in the first call and the last ones before the end.
TEST(TheoraVideoDecoder, OutputsEveryPictureInOrderMatchingItsSource)
{
	for (char const* name : {"wide", "four3", "offset", "audio", "long"})
	{
		SCOPED_TRACE(name);
		std::string const path = Clip(name);
		oSVideoGenClip const& clip = oCClips::Get().Clip(name);
		oCTheoraVideoDecoder decoder;
		ASSERT_TRUE(decoder.Open(oCTStr<char>(path.c_str()), true, oEVideoDecodeOutput::RGBA)) << name;
		decoder.Start(0.f);
		oSPlayback const run = Play(decoder, c_fStep, 400, &clip);
		ASSERT_FALSE(run.m_aiResults.empty());
		EXPECT_EQ(run.m_aiResults.front(), oSVideoProgress::NewPicture) << name;
		EXPECT_EQ(run.m_aiResults.back(), oSVideoProgress::Ended) << name;
		ASSERT_EQ(run.m_aiPictures.size(), clip.m_uFrames) << name;
		for (size_t k = 0; k < run.m_aiPictures.size(); ++k)
			EXPECT_EQ(run.m_aiPictures[k], (long long)k) << name;
		EXPECT_EQ(decoder.GetFramesDropped(), 0) << name;
		EXPECT_TRUE(decoder.IsFinished()) << name;
		// Finished stays finished.
		std::vector<oCColor4u> frame(64 * 48 * 25);
		EXPECT_EQ(decoder.Progress(c_fStep, frame.data()), oSVideoProgress::Ended) << name;
	}
}

// Frames shorter than the picture interval repeat the picture (no new one);
// longer ones drop the pictures in between and lower the post-processing
// level one step a drop, down to 0.
TEST(TheoraVideoDecoder, FrameDeltasPaceThePicturesAndDropsLowerPostProcessing)
{
	std::string const path = Clip("long");
	{
		oCTheoraVideoDecoder decoder;
		ASSERT_TRUE(decoder.Open(oCTStr<char>(path.c_str()), false, oEVideoDecodeOutput::RGBA));
		decoder.Start(0.f);
		oSPlayback const run = Play(decoder, c_fStep / 2.f, 400);
		EXPECT_EQ(run.m_aiPictures.size(), 45u);
		EXPECT_EQ(run.m_aiResults[0], oSVideoProgress::NewPicture);
		EXPECT_EQ(run.m_aiResults[1], oSVideoProgress::NoPicture);
		EXPECT_EQ(run.m_aiResults[2], oSVideoProgress::NewPicture);
	}
	oCTheoraVideoDecoder decoder;
	ASSERT_TRUE(decoder.Open(oCTStr<char>(path.c_str()), false, oEVideoDecodeOutput::RGBA));
	ASSERT_GT(decoder.GetMaxPostProcessingLevel(), 0);
	EXPECT_EQ(decoder.GetPostProcessingLevel(), decoder.GetMaxPostProcessingLevel());
	decoder.Start(0.f);
	oSPlayback const run = Play(decoder, 3.f * c_fStep, 400);
	// Pictures 2, 5, 8... : each the one due at 3, 6, 9... intervals.
	ASSERT_GE(run.m_aiPictures.size(), 2u);
	EXPECT_EQ(run.m_aiPictures[0], 2);
	EXPECT_EQ(run.m_aiPictures[1], 5);
	EXPECT_GT(decoder.GetFramesDropped(), decoder.GetMaxPostProcessingLevel());
	EXPECT_EQ(decoder.GetPostProcessingLevel(), 0);
	EXPECT_EQ(decoder.GetFramesDecoded(), 45);
}

// Damaged data while playing ends playback on the last good picture; nothing
// crashes. Two decoders with audio open at once do not share state.
TEST(TheoraVideoDecoder, DamagedDataEndsPlaybackAndDecodersAreIndependent)
{
	oCClips& clips = oCClips::Get();
	std::string const path = Clip("long");
	std::ifstream in(path, std::ios::binary);
	std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	std::string damaged = bytes;
	for (size_t i = bytes.size() / 2; i < bytes.size(); i += 97)
		damaged[i] = char(damaged[i] ^ 0x5A);
	struct
	{
		std::string m_sPath;
		char const* m_pWhy;
	} const cases[] = {
		{clips.Cut(path, "half.ogv", bytes.size() / 2), "cut in the middle"},
		{clips.Write("damaged.ogv", damaged), "bytes flipped in its second half"},
	};
	for (auto const& c : cases)
	{
		oCTheoraVideoDecoder decoder;
		ASSERT_TRUE(decoder.Open(oCTStr<char>(c.m_sPath.c_str()), false, oEVideoDecodeOutput::RGBA)) << c.m_pWhy;
		decoder.Start(0.f);
		oSPlayback const run = Play(decoder, c_fStep, 400);
		EXPECT_EQ(run.m_aiResults.back(), oSVideoProgress::Ended) << c.m_pWhy;
		EXPECT_GT(run.m_aiPictures.size(), 5u) << c.m_pWhy;
		EXPECT_LT(run.m_aiPictures.size(), 45u) << c.m_pWhy;
	}

	std::string const audio = Clip("audio");
	oCTheoraVideoDecoder a, b;
	ASSERT_TRUE(a.Open(oCTStr<char>(audio.c_str()), true, oEVideoDecodeOutput::RGBA));
	ASSERT_TRUE(b.Open(oCTStr<char>(audio.c_str()), true, oEVideoDecodeOutput::RGBA));
	a.Start(0.f), b.Start(0.f);
	std::vector<oCColor4u> frame(64 * 48);
	EXPECT_EQ(a.Progress(c_fStep, frame.data()), oSVideoProgress::NewPicture);
	a.Close();
	EXPECT_EQ(Play(b, c_fStep, 400).m_aiPictures.size(), 20u);
}

// The packed Y'CbCr output keeps the luma and the chroma of the source.
TEST(TheoraVideoDecoder, PackedYuvOutputCarriesTheSourceLuma)
{
	std::string const path = Clip("four3");
	oCTheoraVideoDecoder rgb, yuv;
	ASSERT_TRUE(rgb.Open(oCTStr<char>(path.c_str()), false, oEVideoDecodeOutput::RGBA));
	ASSERT_TRUE(yuv.Open(oCTStr<char>(path.c_str()), false, oEVideoDecodeOutput::YUV32));
	rgb.Start(0.f), yuv.Start(0.f);
	std::vector<oCColor4u> a(64 * 48), b(64 * 48);
	ASSERT_EQ(rgb.Progress(c_fStep, a.data()), oSVideoProgress::NewPicture);
	ASSERT_EQ(yuv.Progress(c_fStep, b.data()), oSVideoProgress::NewPicture);
	// Y' from the RGB pixel, within the rounding of both conversions.
	for (size_t i = 0; i < a.size(); i += 61)
	{
		double const y = 16.0 + 0.256788 * a[i].m_uR + 0.504129 * a[i].m_uG + 0.097906 * a[i].m_uB;
		EXPECT_NEAR(double(b[i].m_uR), y, 3.0) << i;
		EXPECT_EQ(b[i].m_uA, 255);
	}
}
