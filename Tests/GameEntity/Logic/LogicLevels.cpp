// Levels typed from the stored forms, each a spawner whose template holds
// logic components beside a recording component (Logic*.level.ot). Each runs
// frames at a fixed delta and prints one trace: what the recorder does,
// every value and activation it spies on, the messages that wait when a
// phase ends, each line under the phase it happens in. The traces equal the
// goldens beside the levels (rewrite on purpose: TARN_UPDATE_GOLDEN=1), the
// level written as a binary file runs the same trace, and written back as
// text it equals its source byte for byte.
#include <gtest/gtest.h>

#include "Engine/Scene/oGameLevel.h"
#include "Kernel/Platform/oPlatform.h"
#include "LogicTraceTypes.h"
#include "Support/TestFiles.h"

namespace
{
	struct oSLogicLevel
	{
		char const* m_szName; // <name>.level.ot in the data folder
		unsigned m_uFrames;
		float m_fDelta;
		char const* m_szGolden = nullptr; // <golden>.golden.txt; the name when null
	};

	// Every run starts with the computer profile PC Medium (put back
	// afterwards) and the same draws of oRand().
	struct oSLevelRunScope
	{
		static std::vector<int> Draws()
		{
			std::vector<int> draws;
			for (int k = 1; k <= 512; ++k)
				draws.push_back((k * 7919) % 32768);
			return draws;
		}
		oSPlatformProfile::EType m_eSaved = oPlatform::GetCurrentProfile();
		oCLogicRandDraws m_oDraws{Draws()};
		oSLevelRunScope() { oPlatform::SetCurrentPcProfile(oSPlatformProfile::PcMedium); }
		~oSLevelRunScope() { oPlatform::SetCurrentPcProfile(m_eSaved); }
	};

	void oExpectLevelTrace(oSLogicLevel const& l)
	{
		SCOPED_TRACE(l.m_szName);
		std::string const source = std::string(TARN_TEST_DATA) + "/" + l.m_szName + ".level.ot";
		std::string trace;
		{
			oSLevelRunScope const scope;
			ASSERT_TRUE(oSLogicWorld::RunLevel(source, l.m_uFrames, l.m_fDelta, trace));
		}
		std::string const golden = std::string(TARN_TEST_DATA) + "/" + (l.m_szGolden ? l.m_szGolden : l.m_szName) + ".golden.txt";
		EXPECT_TRUE(oTestMatchesGolden(golden, trace)) << trace;

		oCTestTempDir dir;
		oCGameLevel level;
		ASSERT_TRUE(level.LoadFromTextFile(oCTStr<char>(source.c_str())));
		std::string const text = dir.File("back.level.ot");
		ASSERT_TRUE(level.SaveToTextFile(oCTStr<char>(text.c_str()), false));
		EXPECT_EQ(oTestReadFile(text), oTestReadFile(source)) << "written back as text";
		std::string const binary = dir.File("level.level.ob");
		ASSERT_TRUE(level.SaveToBinaryFile(oCTStr<char>(binary.c_str()), false));
		std::string again;
		{
			oSLevelRunScope const scope;
			ASSERT_TRUE(oSLogicWorld::RunLevel(binary, l.m_uFrames, l.m_fDelta, again));
		}
		EXPECT_EQ(again, trace) << "run from the binary file";
	}
} // namespace

// Rec publishes a float, then an int, the values two tests of the listening
// "Listen" read (> 1 and >= 5): it republishes at once and switches OnTrue
// and OnFalse at the dispatch; two changes in one phase queue two switches;
// its deactivation drops the switch of the change before it. "Once" tests
// once per activation, inverted, and names nothing for false.
TEST(LogicLevels, Tester) { oExpectLevelTrace({"LogicTester", 9, 0.1f}); }

// The state S at start and later, the machine M keeping one member.
TEST(LogicLevels, States) { oExpectLevelTrace({"LogicStates", 9, 0.1f}); }

// A sequence with one-shot and lasting entries, restarted and stopped from
// outside; counters with and without reset.
TEST(LogicLevels, Sequences) { oExpectLevelTrace({"LogicSequences", 9, 0.1f}); }

// Constant values pushed and republished, a game call fired twice.
TEST(LogicLevels, Constants) { oExpectLevelTrace({"LogicConstants", 7, 0.1f}); }

// Conditions and values come from constant values the recorder pushes: the
// boolean selector keeps its non-interruptible entry until it stops, the
// switch selector follows its value at the dispatch, the value selector
// follows its conditions at once, and the platform-profile selector resends
// at each listened change with the profile of that moment.
TEST(LogicLevels, Selectors) { oExpectLevelTrace({"LogicSelectors", 10, 0.1f}); }

// Two spawners of one model, each with its filter record and its draws:
// Left's entity has Red, Right's Blue; the savable randoms repeat their
// draws after each respawn, the weighted random (seeded anew) does not.
TEST(LogicLevels, Chance)
{
	oExpectLevelTrace({"Chance", 12, 0.1f, "Chance.10Hz"});
	oExpectLevelTrace({"Chance", 12, 1.f / 60.f, "Chance.60Hz"});
}

// A timer of two 0.3 s loops, a smooth value, a value animation of 1 s
// played once, a mixer, a scene time scale and an entity time freeze, with
// the scene's and the entity's time scales each frame.
TEST(LogicLevels, Time)
{
	oExpectLevelTrace({"Time", 16, 0.1f, "Time.10Hz"});
	oExpectLevelTrace({"Time", 96, 1.f / 60.f, "Time.60Hz"});
}
