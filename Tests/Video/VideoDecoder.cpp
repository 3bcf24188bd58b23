/*
 * Checks which decoder the registry makes for a path, and how the decoder's public calls keep its
 * clock and open state around the scripted one. The registry and the script are static and shared
 * by all tests, so the fixture clears and resets them before each test and clears the registry
 * again afterwards. For the choice, numbered decoder types are registered and the number read back
 * from the created object tells which factory ran. The clock test needs no registry and drives a
 * scripted decoder directly.
 */
#include <gtest/gtest.h>

#include "ScriptedVideoDecoder.h"
#include "Video/oVideoDecoder.h"

#include <memory>

namespace
{
	// Decoders told apart by the factory that made them.
	struct oSTaggedBase : oCScriptedVideoDecoder
	{
		int m_iTag = 0;
	};
	template <int N>
	struct oSTagged : oSTaggedBase
	{
		// The base part is built first with tag 0, and then N replaces it.
		oSTagged() { m_iTag = N; }
		static oIVideoDecoder* New() { return new oSTagged<N>; }
	};
	// The cast holds only because every factory registered in this file makes an oSTagged. Tags
	// start at 1, so -1 can only mean that no decoder was made.
	int TagOf(oIVideoDecoder* decoder) { return decoder ? static_cast<oSTaggedBase*>(decoder)->m_iTag : -1; }

	class VideoDecoder : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			oIVideoDecoder::_ClearRegistry();
			oCScriptedVideoDecoder::Reset();
		}
		void TearDown() override { oIVideoDecoder::_ClearRegistry(); }
	};
}

// The decoder chosen for a path: the extension's end, its case, the
// priorities and, for cooked files, the extension inside the name.
TEST_F(VideoDecoder, ChoosesByExtensionPriorityAndCookedName)
{
	struct
	{
		// The extension is matched before priorities count, so tag 3 never competes with the two
		// .ogv decoders. Between those the larger number wins, as -5 does over -9, and a tie goes
		// to tag 2, registered last.
		int m_aiPriorities[3]; // for tags 1, 2 (".ogv") and 3 (".webm")
		char const* m_szPath;
		int m_iTag; // -1: none
		char const* m_pWhy;
	} const cases[] = {
		{{0, 0, 0}, "Videos/Intro.ogv", 2, "equal priorities: the later registration"},
		{{1, 0, 0}, "Videos/Intro.ogv", 1, "the higher priority, registered first"},
		{{-5, -9, 0}, "Videos/Intro.ogv", 1, "negative priorities are compared too"},
		{{0, 0, 0}, "VIDEOS/INTRO.OGV", 2, "the extension without regard to case"},
		{{0, 0, 0}, "Videos/Intro.webm", 3, "another extension"},
		{{0, 0, 0}, "_Cooking/Videos/Intro.ogv.Video.gen", 2, "a cooked name made of a .ogv name"},
		{{0, 0, 0}, "_Cooking/Videos/Intro.OGV.Video.GEN", 2, "a cooked name in upper case"},
		{{0, 0, 0}, "_Cooking/Videos/Intro.ogvx.Video.gen", -1, "the extension must be followed by its dot"},
		{{0, 0, 0}, "Videos/Intro.ogv.txt", -1, "a non-cooked file that only contains it"},
		{{0, 0, 0}, "Videos/Intro.avi", -1, "no decoder"},
		{{0, 0, 0}, "", -1, "no path"},
	};
	for (auto const& c : cases)
	{
		// Without this, the registrations of earlier rows would stay and compete with this row's.
		oIVideoDecoder::_ClearRegistry();
		EXPECT_TRUE(oIVideoDecoder::RegisterImplementation(&oSTagged<1>::New, oCTStrLiteral<char>(".ogv"), c.m_aiPriorities[0]));
		EXPECT_TRUE(oIVideoDecoder::RegisterImplementation(&oSTagged<2>::New, oCTStrLiteral<char>(".ogv"), c.m_aiPriorities[1]));
		EXPECT_TRUE(oIVideoDecoder::RegisterImplementation(&oSTagged<3>::New, oCTStrLiteral<char>(".webm"), c.m_aiPriorities[2]));
		std::unique_ptr<oIVideoDecoder> decoder(oIVideoDecoder::CreateImplementation(oCTStr<char>(c.m_szPath)));
		EXPECT_EQ(TagOf(decoder.get()), c.m_iTag) << c.m_pWhy;
	}
	// The registry still holds the last row's three decoders. Each registration gives one pattern,
	// so .ogv is listed twice.
	EXPECT_EQ(std::string(oIVideoDecoder::BuildExtensionPatterns().GetPtr()), "*.ogv;*.ogv;*.webm");
	// Closed registration refuses late decoders.
	oIVideoDecoder::_CloseRegistration();
	EXPECT_FALSE(oIVideoDecoder::RegisterImplementation(&oSTagged<1>::New, oCTStrLiteral<char>(".mkv"), 0));
}

// The wrappers keep the clock: not started until Start, advanced by every
// Progress whatever its result, not started again after Stop and Close.
TEST_F(VideoDecoder, WrappersKeepTheClockAndTheOpenState)
{
	oCScriptedVideoDecoder decoder;
	// With a single picture, the second Progress already reports the end.
	oCScriptedVideoDecoder::s_iPictures = 1;
	EXPECT_EQ(decoder.GetCurrentTime(), oIVideoDecoder::c_fNotStarted);
	ASSERT_TRUE(decoder.Open(oCTStrLiteral<char>("a.ogv"), true, oEVideoDecodeOutput::YUV32));
	EXPECT_TRUE(decoder.IsOpen() && decoder.GetWithAudio());
	EXPECT_EQ(decoder.GetOutputType(), oEVideoDecodeOutput::YUV32);
	decoder.Start(0.5f);
	// Eight pixels hold the 4 x 2 picture that the scripted decoder writes.
	oCColor4u pixels[8];
	EXPECT_EQ(decoder.Progress(0.25f, pixels), oSVideoProgress::NewPicture);
	EXPECT_EQ(decoder.Progress(0.25f, pixels), oSVideoProgress::Ended);
	// The clock moves before the decoder is called: 0.5 + 0.25 = 0.75, then 1.0 in the call that
	// ends. These values are exact in a float, so they can be compared for equality.
	EXPECT_EQ(decoder.m_afClock, (std::vector<float>{0.75f, 1.0f}));
	EXPECT_FLOAT_EQ(decoder.GetCurrentTime(), 1.0f);
	decoder.Stop();
	EXPECT_EQ(decoder.GetCurrentTime(), oIVideoDecoder::c_fNotStarted);
	decoder.Close();
	EXPECT_FALSE(decoder.IsOpen() || decoder.GetWithAudio());
	oCScriptedVideoDecoder::s_bOpens = false;
	EXPECT_FALSE(decoder.Open(oCTStrLiteral<char>("a.ogv"), true, oEVideoDecodeOutput::RGBA));
	EXPECT_FALSE(decoder.IsOpen());
}
