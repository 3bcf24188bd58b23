#pragma once
// What a road checks at its end: its trace against the trace file of the
// test data folder, and the frames it read back against their golden PNGs
// there (each channel within 3, at most 0.5 % of the pixels off unless
// said). Both are written first when goldens are regenerated
// (TARN_REGENERATE_GOLDENS=1).
//
//     EXPECT_TRUE(oRoadTraceMatches("ArenaFight.trace", s_oFight.m_sTrace));
//     EXPECT_TRUE(oRoadTraceMatchesWithin("RoadPursuer.trace", trace, 1e-3f));   // "word x y z" lines
//     EXPECT_TRUE(oRoadRunMatches(run, "ArenaFight.png", c_uFightWidth, c_uFightHeight));
//     oRoadExpectFrames(player.m_aFrames, {"RoadHud", "RoadCampScoring"}, c_uFrontWidth, c_uFrontHeight);

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "Support/TestPng.h"

inline std::string oRoadDataPath(std::string const& name) { return std::string(TARN_TEST_DATA) + "/" + name; }

// The file's bytes; empty when it cannot be read.
inline std::string oRoadTraceFile(std::string const& path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream stored;
	stored << in.rdbuf();
	return stored.str();
}

// The trace equals the data folder's file of that name.
inline ::testing::AssertionResult oRoadTraceMatches(std::string const& name, std::string const& trace)
{
	std::string const path = oRoadDataPath(name);
	if (oTestRegeneratingGoldens() && !(std::ofstream(path) << trace))
		return ::testing::AssertionFailure() << "cannot write " << path;
	std::string const stored = oRoadTraceFile(path);
	if (stored == trace)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "the trace is not " << path << "'s:\n--- got\n"
										 << trace << "--- stored\n"
										 << stored;
}

// The same line by line, where each line is a word and up to three numbers
// (a position): the words equal, the numbers within tolerance, as many
// lines as the file's.
inline ::testing::AssertionResult oRoadTraceMatchesWithin(std::string const& name, std::string const& trace, float tolerance)
{
	std::string const path = oRoadDataPath(name);
	if (oTestRegeneratingGoldens() && !(std::ofstream(path) << trace))
		return ::testing::AssertionFailure() << "cannot write " << path;
	std::string const stored = oRoadTraceFile(path);
	std::istringstream want(stored), got(trace);
	std::string wantLine, gotLine;
	unsigned line = 0;
	::testing::AssertionResult result = ::testing::AssertionSuccess();
	bool ok = true;
	for (;;)
	{
		bool const hasWant = bool(std::getline(want, wantLine));
		bool const hasGot = bool(std::getline(got, gotLine));
		if (!hasWant || !hasGot)
		{
			if (hasWant != hasGot)
			{
				ok = false;
				result << "trace line " << line + 1 << ": " << (hasWant ? "missing, " + path + " has: " + wantLine : "more than " + path + " has: " + gotLine) << "\n";
			}
			break;
		}
		++line;
		std::istringstream w(wantLine), g(gotLine);
		std::string wantWord, gotWord;
		float wv[3] = {}, gv[3] = {};
		w >> wantWord >> wv[0] >> wv[1] >> wv[2];
		g >> gotWord >> gv[0] >> gv[1] >> gv[2];
		bool same = gotWord == wantWord;
		for (int k = 0; k < 3; ++k)
			same = same && std::fabs(gv[k] - wv[k]) <= tolerance;
		if (!same)
		{
			ok = false;
			result << "trace line " << line << ": " << gotLine << " (stored: " << wantLine << ")\n";
		}
	}
	return ok ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << result.message();
}

// A frame of the given size matches the golden of that name.
inline ::testing::AssertionResult oRoadFrameMatches(std::string const& name, std::vector<uint8_t> const& rgba, unsigned width, unsigned height,
	unsigned wantWidth, unsigned wantHeight, double mostOff = 0.005)
{
	if (width != wantWidth || height != wantHeight)
		return ::testing::AssertionFailure() << name << ": the frame is " << width << " x " << height << ", not " << wantWidth << " x " << wantHeight;
	return oTestMatchGoldenPngWithin(oRoadDataPath(name), rgba, width, height, 3, mostOff);
}

// The run's frame read back, without a GL error, matches the golden.
inline ::testing::AssertionResult oRoadRunMatches(oSGameHarnessRun const& run, std::string const& name, unsigned wantWidth, unsigned wantHeight)
{
	if (run.m_uGlErrors != 0)
		return ::testing::AssertionFailure() << name << ": " << run.m_uGlErrors << " GL errors when the frame was read back";
	return oRoadFrameMatches(name, run.m_aRgba, run.m_uWidth, run.m_uHeight, wantWidth, wantHeight);
}

// Frames read back by name (m_sName, m_aRgba, m_uWidth, m_uHeight), in
// order, each against "<name>.png"; mostOff, when given, names a frame's
// share of pixels allowed off.
template <class Frame>
void oRoadExpectFrames(std::vector<Frame> const& frames, std::vector<std::string> const& names, unsigned width, unsigned height,
	std::function<double(std::string const&)> const& mostOff = {})
{
	ASSERT_EQ(frames.size(), names.size());
	for (size_t k = 0; k < frames.size(); ++k)
	{
		EXPECT_EQ(frames[k].m_sName, names[k]);
		EXPECT_TRUE(oRoadFrameMatches(names[k] + ".png", frames[k].m_aRgba, frames[k].m_uWidth, frames[k].m_uHeight, width, height,
			mostOff ? mostOff(names[k]) : 0.005));
	}
}
