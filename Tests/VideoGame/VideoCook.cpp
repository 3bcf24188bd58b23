// TarnCook on videos, run as the build runs it: a clip is checked and copied
// to its cooked name, from which the video resource loads and plays; a file
// that is not a Theora video fails the cook with its reason and leaves no
// cooked file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Support/TestCook.h"
#include "Support/TestFiles.h"
#include "Support/TestResourceRoot.h"
#include "Theora/oTheoraVideoDecoder.h"
#include "Video/oVideo.h"
#include "VideoGen/oVideoGen.h"

namespace
{
	std::string Bytes(std::string const& path)
	{
		std::ifstream in(path, std::ios::binary);
		return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	}
}

TEST(VideoCook, ClipsAreCheckedAndCopiedAndBadFilesFailWithTheirReason)
{
	oCTestTempDir dir;
	std::string const root = dir.Path(), videos = root + "Videos/", cooked = root + "_Cooking/Videos/";
	std::filesystem::create_directories(videos);
	std::ofstream(root + "EngineSettings.ini") << "[Debug]\nUseRscCache = 0\n[Resource]\nLoadCooking = 1\n";
	std::ofstream(videos + "Archive.ini") << "[Updates]\nLoadOnDemand = 1\n";
	oSVideoGenClip clip;
	std::string error;
	ASSERT_TRUE(oVideoGenWriteClip(videos + "Intro.ogv", clip, error)) << error;

	oSCookRun run = oTestCook(root);
	EXPECT_EQ(run.m_iStatus, 0) << run.m_sOutput;
	std::string const target = cooked + "Intro.ogv.Video.gen";
	EXPECT_EQ(Bytes(target), Bytes(videos + "Intro.ogv"));

	// The resource finds its cooked file and the decoder reads it by its name.
	ASSERT_TRUE(oOpenResourceRoot(root.c_str()));
	oIVideoDecoder::_ClearRegistry();
	oIVideoDecoder::RegisterImplementation(&_oNewTheoraVideoDecoder, oCTStrLiteral<char>(".ogv"), 0);
	{
		oCTResourcePtr<oCVideo> video = oCVideo::Request(oCResourceRef(oCTStrLiteral<char>("Videos"), oCTStrLiteral<char>("Intro.ogv"), nullptr),
			oCRscRequest(oCRscRequest::Default));
		ASSERT_TRUE(video);
		EXPECT_TRUE(video->GetFilePath().EndsWith(oCTStrLiteral<char>("Intro.ogv.Video.gen"))) << video->GetFilePath().GetPtr();
		ASSERT_TRUE(video->Start(false, 0.f));
		EXPECT_EQ(video->GetDisplaySize(), oCUInt2(64, 48));
		video->Stop(oCTResourcePtr<oCTexture>());
	}
	oIVideoDecoder::_ClearRegistry();
	g_oLibraryManager.ShutDown();
	g_oArchiveManager.ShutDown();

	struct
	{
		std::string m_sBytes;
		char const* m_szReason;
		char const* m_pWhy;
	} const cases[] = {
		{"not a video", "OggS", "not Ogg"},
		{Bytes(videos + "Intro.ogv").substr(0, 200), "ends inside", "cut inside its headers"},
	};
	for (auto const& c : cases)
	{
		std::ofstream(videos + "Bad.ogv", std::ios::binary | std::ios::trunc) << c.m_sBytes;
		run = oTestCook(root);
		EXPECT_EQ(run.m_iStatus, 1) << c.m_pWhy;
		EXPECT_NE(run.m_sOutput.find("Bad.ogv"), std::string::npos) << run.m_sOutput;
		EXPECT_NE(run.m_sOutput.find(c.m_szReason), std::string::npos) << run.m_sOutput;
		EXPECT_FALSE(std::filesystem::exists(cooked + "Bad.ogv.Video.gen")) << c.m_pWhy;
	}
}
