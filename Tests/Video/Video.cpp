#include <gtest/gtest.h>

#include "ScriptedVideoDecoder.h"
#include "Video/oVideo.h"

namespace
{
	class Video : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			oIVideoDecoder::_ClearRegistry();
			oIVideoDecoder::RegisterImplementation(&oCScriptedVideoDecoder::New, oCTStrLiteral<char>(".ogv"), 0);
			oCScriptedVideoDecoder::Reset();
			m_oVideo._SetFilePath(oCTStrLiteral<char>("Videos/Intro.ogv"));
		}
		void TearDown() override
		{
			m_oVideo.Stop(m_pTexture);
			m_pTexture.Clear();
			EXPECT_EQ(oCScriptedVideoDecoder::s_iLive, 0);
			oIVideoDecoder::_ClearRegistry();
		}
		uint8_t Shown() const { return static_cast<oCColor4u const*>(m_pTexture->GetRawPixels())[0].m_uR; }

		oCVideo m_oVideo;
		oCTResourcePtr<oCTexture> m_pTexture;
	};
}

// Start refuses, keeping no decoder, without a path, without a decoder for
// the file, when the decoder cannot open it and when the file has no
// picture; a video never started is finished.
TEST_F(Video, StartRefusesWithoutPathDecoderOrFileAndKeepsNoDecoder)
{
	EXPECT_TRUE(m_oVideo.IsFinished());
	EXPECT_EQ(m_oVideo.GetCurrentTime(), oIVideoDecoder::c_fNotStarted);
	EXPECT_EQ(m_oVideo.GetBufferSize(), oCUInt2());
	EXPECT_FALSE(m_oVideo.CreateTexture());
	struct
	{
		char const* m_szPath;
		bool m_bOpens, m_bPicture;
		int m_iMade;
		char const* m_pWhy;
	} const cases[] = {
		{"", true, true, 0, "no path"},
		{"Videos/Intro.avi", true, true, 0, "no decoder for the extension"},
		{"Videos/Intro.ogv", false, true, 1, "the decoder cannot open the file"},
		{"Videos/Intro.ogv", true, false, 1, "the file opens with no picture stream"},
	};
	for (auto const& c : cases)
	{
		oCVideo video;
		video._SetFilePath(oCTStr<char>(c.m_szPath));
		oCScriptedVideoDecoder::s_bOpens = c.m_bOpens;
		oCScriptedVideoDecoder::s_bPicture = c.m_bPicture;
		oCScriptedVideoDecoder::s_iMade = 0;
		EXPECT_FALSE(video.Start(false, 0.f)) << c.m_pWhy;
		EXPECT_EQ(video.GetDecoder(), nullptr) << c.m_pWhy;
		EXPECT_EQ(oCScriptedVideoDecoder::s_iMade, c.m_iMade) << c.m_pWhy;
		EXPECT_EQ(oCScriptedVideoDecoder::s_iLive, 0) << c.m_pWhy;
		EXPECT_TRUE(video.IsFinished()) << c.m_pWhy;
	}
}

// The texture takes the frame's size and starts black; each frame's new
// picture reaches its pixels; the display rectangle is the picture's.
TEST_F(Video, PicturesReachTheTextureUntilTheEnd)
{
	ASSERT_TRUE(m_oVideo.Start(true, 0.f));
	EXPECT_EQ(m_oVideo.GetDisplayRect(), oCIntRect(1, 1, 3, 1));
	m_pTexture = m_oVideo.CreateTexture();
	ASSERT_TRUE(m_pTexture);
	EXPECT_EQ(m_pTexture->GetSize(), oCUInt2(4, 2));
	oCColor4u const* pixels = static_cast<oCColor4u const*>(m_pTexture->GetRawPixels());
	ASSERT_NE(pixels, nullptr);
	for (int i = 0; i < 8; ++i)
		EXPECT_EQ(pixels[i], oCColor4u::Black);
	for (uint8_t k = 0; k < 3; ++k)
	{
		m_oVideo.UpdateRendering(m_pTexture, 0.1f);
		EXPECT_EQ(Shown(), k);
	}
	EXPECT_FALSE(m_oVideo.IsFinished());
	m_oVideo.UpdateRendering(m_pTexture, 0.1f);
	EXPECT_TRUE(m_oVideo.IsFinished());
	EXPECT_EQ(Shown(), 2);
	// Finished: no further call reaches the decoder.
	m_oVideo.UpdateRendering(m_pTexture, 0.1f);
	EXPECT_EQ(static_cast<oCScriptedVideoDecoder*>(m_oVideo.GetDecoder())->m_afClock.size(), 4u);
	m_oVideo.Stop(m_pTexture);
	EXPECT_EQ(m_oVideo.GetDecoder(), nullptr);
	EXPECT_EQ(m_pTexture->GetRawPixels(), nullptr);
}

// A looping video restarts at 0 in the call that reported the end and shows
// picture 0 in that same call: no frame repeats the last picture.
TEST_F(Video, LoopingRestartsAtZeroInTheCallThatEnded)
{
	m_oVideo.SetLoop(true);
	ASSERT_TRUE(m_oVideo.Start(false, 0.f));
	m_pTexture = m_oVideo.CreateTexture();
	std::vector<int> shown;
	for (int i = 0; i < 7; ++i)
	{
		m_oVideo.UpdateRendering(m_pTexture, 0.1f);
		shown.push_back(Shown());
	}
	EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
	EXPECT_EQ(oCScriptedVideoDecoder::s_iOpens, 3);
	EXPECT_FALSE(m_oVideo.IsFinished());
	EXPECT_EQ(m_oVideo.GetCurrentTime(), 0.f);
}

// A decoding failure freezes the last picture: the video is no longer advanced.
TEST_F(Video, ADecodingFailureFreezesTheLastPicture)
{
	oCScriptedVideoDecoder::s_iFailAt = 1;
	ASSERT_TRUE(m_oVideo.Start(false, 0.f));
	m_pTexture = m_oVideo.CreateTexture();
	m_oVideo.UpdateRendering(m_pTexture, 0.1f);
	m_oVideo.UpdateRendering(m_pTexture, 0.1f);
	EXPECT_TRUE(m_oVideo.IsStopped());
	m_oVideo.UpdateRendering(m_pTexture, 0.1f);
	EXPECT_EQ(Shown(), 0);
	EXPECT_EQ(static_cast<oCScriptedVideoDecoder*>(m_oVideo.GetDecoder())->m_afClock.size(), 2u);
	// A texture of another size cannot take the frame: stopped, untouched.
	ASSERT_TRUE(m_oVideo.Start(false, 0.f));
	oCTResourcePtr<oCTexture> small = oCTexture::RequestEmpty(oCUInt2(2, 2), oCRscRequest(0));
	m_oVideo.UpdateRendering(small, 0.1f);
	EXPECT_TRUE(m_oVideo.IsStopped());
}
