// TarnVideoGen: writes the four intro clips of the game, each with its music
// track, into a folder; or the sample clip of the test levels' video test,
// three seconds of Theora pictures with a Vorbis tone in one file
// (TarnResources/samples/videos/small.ogv, made once and kept):
//
//     TarnVideoGen <folder>
//     TarnVideoGen --sample TarnResources/samples/videos/small.ogv
//
// Exit status 0 when every file was written, 1 otherwise, 2 for a bad call.

#include <cstdio>
#include <string>

#include "VideoGen/oVideoGen.h"

namespace
{
	struct oSIntroClip
	{
		char const* m_szName;
		uint32_t m_uWidth, m_uHeight;
		uint32_t m_uSeed;
		double m_dMusicHz;
	};

	// Two seconds at 30 pictures a second; the music runs a little longer.
	oSIntroClip const c_aIntros[] = {
		{"Quillon", 320, 240, 1, 262.0},
		{"Vantor", 320, 180, 2, 294.0},
		{"Zentrik", 256, 192, 3, 330.0},
		{"BVK", 320, 176, 4, 349.0},
	};
}

int main(int argc, char** argv)
{
	if (argc == 3 && std::string(argv[1]) == "--sample")
	{
		// 160 x 120 at 30 pictures a second, with its sound in the same file.
		oSVideoGenClip clip = oVideoGenMakeClip(160, 120, 90);
		clip.m_uSeed = 5;
		clip.m_iQuality = 24;
		clip.m_bWithVorbis = true;
		clip.m_dToneHz = 392.0;
		std::string error;
		if (!oVideoGenWriteClip(argv[2], clip, error))
		{
			std::fprintf(stderr, "TarnVideoGen: %s\n", error.c_str());
			return 1;
		}
		std::printf("TarnVideoGen: wrote %s\n", argv[2]);
		return 0;
	}
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: TarnVideoGen <folder> | TarnVideoGen --sample <file.ogv>\n");
		return 2;
	}
	std::string folder(argv[1]);
	if (!folder.empty() && folder.back() != '/')
		folder += '/';
	int failed = 0;
	for (oSIntroClip const& intro : c_aIntros)
	{
		oSVideoGenClip clip = oVideoGenMakeClip(intro.m_uWidth, intro.m_uHeight, 60);
		clip.m_uSeed = intro.m_uSeed;
		clip.m_iQuality = 24;
		std::string error;
		std::string const video = folder + intro.m_szName + ".ogv", music = folder + intro.m_szName + ".ogg";
		if (!oVideoGenWriteClip(video, clip, error) || !oVideoGenWriteTone(music, 2.5, intro.m_dMusicHz, error))
		{
			std::fprintf(stderr, "TarnVideoGen: %s\n", error.c_str());
			++failed;
			continue;
		}
		std::printf("TarnVideoGen: wrote %s and %s\n", video.c_str(), music.c_str());
	}
	return failed ? 1 : 0;
}
