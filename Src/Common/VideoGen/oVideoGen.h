#pragma once
// The clip generator: writes small Ogg files with libtheora's and libvorbis's
// encoders from procedural pictures and tones, for the tests and for the
// game's own videos (TarnVideoGen). The pictures are a function of their
// index, so a reader can compare a decoded picture with its source:
//
//     oSVideoGenClip clip;                        // 64 x 48 at 30 fps, 12 pictures
//     clip.m_uFrames = 30;
//     std::string error;
//     oVideoGenWriteClip("/tmp/a.ogv", clip, error);
//     std::vector<uint8_t> rgb = oVideoGenPicture(clip, 7); // picture 7, RGB
//
// Output is deterministic (fixed serial numbers, fixed encoder settings).

#include <cstdint>
#include <string>
#include <vector>

struct oSVideoGenClip
{
	// The visible picture and its place inside the coded frame; the frame is
	// the picture rounded up to 16 pixels plus the offset, unless set.
	uint32_t m_uPictureWidth = 64;
	uint32_t m_uPictureHeight = 48;
	uint32_t m_uPictureX = 0;
	uint32_t m_uPictureY = 0;
	uint32_t m_uFrameWidth = 0; // 0: derived
	uint32_t m_uFrameHeight = 0;
	uint32_t m_uFpsNumerator = 30;
	uint32_t m_uFpsDenominator = 1;
	uint32_t m_uFrames = 12;
	// 0 4:2:0, 2 4:2:2, 3 4:4:4 (libtheora's pixel formats).
	int m_iPixelFormat = 0;
	int m_iQuality = 48; // 0 to 63
	uint32_t m_uKeyframeInterval = 64;
	// A Vorbis tone multiplexed with the pictures, as long as they last.
	bool m_bWithVorbis = false;
	double m_dToneHz = 440.0;
	// The picture's colours and motion (different seeds, different clips).
	uint32_t m_uSeed = 1;
};

// A clip of the given pictures, at (x, y) in a frame of frameW × frameH
// (0: derived), the other settings their defaults.
oSVideoGenClip oVideoGenMakeClip(uint32_t width, uint32_t height, uint32_t frames, uint32_t x = 0, uint32_t y = 0, uint32_t frameW = 0,
	uint32_t frameH = 0);
// The source picture k, RGB, picture width × height, top row first.
std::vector<uint8_t> oVideoGenPicture(oSVideoGenClip const& clip, uint32_t k);
// False with the reason when the encoders refuse the clip or the file cannot be written.
bool oVideoGenWriteClip(std::string const& path, oSVideoGenClip const& clip, std::string& error);
// An Ogg Vorbis file of a stereo tone at 44.1 kHz with a fade in and out (a music track).
bool oVideoGenWriteTone(std::string const& path, double seconds, double hz, std::string& error);
