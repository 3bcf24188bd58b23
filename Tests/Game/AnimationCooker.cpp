// TarnCook on animation and animation-set sources, run as the build runs it:
// the shipped walker cycles load from the cooked tree through the libraries
// and sample the keys typed in their sources; a set is cooked again when one
// of its sources changes; broken sources fail naming file, line and reason
// and leave no cooked file.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "Render/Animation/oAnimSet.h"
#include "Render/Animation/oAnimation.h"
#include "Support/TestCook.h"
#include "Support/TestResourceRoot.h"

namespace
{
	// The cooker's output followed by "status <exit status>".
	std::string RunCook(std::string const& root)
	{
		oSCookRun const run = oTestCook(root);
		// The status goes on a line of its own after the output, so a test can search for
		// "\nstatus 1" without matching the word inside a message.
		return run.m_sOutput + "\nstatus " + std::to_string(run.m_iStatus);
	}

	// Gives a test an empty folder of its own. The process id keeps simultaneous runs apart, and
	// name keeps the tests of one run apart. The path comes back without a trailing slash, so
	// callers append one before joining file names to it.
	std::filesystem::path AnimFolder(char const* name)
	{
		std::filesystem::path const root = std::filesystem::temp_directory_path() / ("TarnAnimations-" + std::to_string(getpid())) / name;
		// Emptying comes first because a name can be used repeatedly: the broken-source cases all
		// share "Bad", and a cooked file left by one would spoil the next one's check that none
		// exists.
		std::filesystem::remove_all(root);
		std::filesystem::create_directories(root);
		return root;
	}

	// A rotation by degrees about a unit axis.
	oCQuaternion AxisDegrees(oCVec3 const& axis, float degrees)
	{
		// Dividing by 360 rather than 180 gives half the angle in radians, as a quaternion needs.
		// For 90 degrees, half is about 0.785, and both the sine and the cosine are about 0.707.
		float const half = degrees * 3.14159265f / 360.f;
		return oCQuaternion(axis * std::sin(half), std::cos(half));
	}

	// F2A2 keys come back within half a quantum of their ranges.
	void ExpectKey(oCAnimKeyTr const& key, oCQuaternion const& rotation, oCVec3 const& translation)
	{
		// A quaternion and its negation are the same rotation, so the expected one is flipped when
		// the two point to opposite sides. Without this, a correct key stored with the other sign
		// would fail all four comparisons.
		float const sign = key.m_qRotation.Dot(rotation) < 0.f ? -1.f : 1.f;
		EXPECT_NEAR(key.m_qRotation.m_fX, sign * rotation.m_fX, 1e-3f);
		EXPECT_NEAR(key.m_qRotation.m_fY, sign * rotation.m_fY, 1e-3f);
		EXPECT_NEAR(key.m_qRotation.m_fZ, sign * rotation.m_fZ, 1e-3f);
		EXPECT_NEAR(key.m_qRotation.m_fW, sign * rotation.m_fW, 1e-3f);
		EXPECT_NEAR(key.m_v3Translation.m_fX, translation.m_fX, 1e-4f);
		EXPECT_NEAR(key.m_v3Translation.m_fY, translation.m_fY, 1e-4f);
		EXPECT_NEAR(key.m_v3Translation.m_fZ, translation.m_fZ, 1e-4f);
	}
}

TEST(AnimationCooker, TheShippedWalkLoadsFromItsCookedFileAndSamplesItsSource)
{
	// The cooked tree of the build, copied: the archive and its cooked files.
	std::filesystem::path const root = AnimFolder("Shipped");
	oTestCopyShippedArchive(root, "Animations");
	ASSERT_TRUE(oOpenResourceRoot((root.string() + "/").c_str()));
	{
		oCTResourcePtr<oCAnimation> walk =
			oCAnimation::Request(oCResourceRef(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("WalkerWalk.animsrc")), oCRscRequest(0));
		ASSERT_NE(walk.Get(), nullptr);
		EXPECT_FALSE(walk->IsDefaultLoaded());
		EXPECT_EQ(walk->GetTrackCount(), 15u);
		EXPECT_EQ(walk->GetDuration(), 1.f);
		// The name passed here carries a "Walker:" prefix that this lookup disregards; the Hips
		// lookups below pass a bare name.
		oCAnimationTrack const* thigh = walk->FindTrackByNameIgnoreNameSpace(oCTStrLiteral<char>("Walker:UpperLeg_L"));
		ASSERT_NE(thigh, nullptr);
		EXPECT_EQ(thigh->GetKeyFormat(), uint32_t(oSAnimationKeyFormat::F2A2));
		// "key 0.25  1 0 0 0    0.1 -0.05 0", sampled a cycle later; and
		// "key 0  1 0 0 -25  0.1 -0.05 0" at the end of the cycle.
		oCAnimKeyTr key;
		ASSERT_TRUE(thigh->ComputeValueAtTime(1.25f, key, true));
		// The key turns by 0 degrees, so its axis does not matter and the identity is expected.
		ExpectKey(key, oCQuaternion(), oCVec3(0.1f, -0.05f, 0.f));
		// With a duration of 1, time 2 is two whole cycles, so the looped sample must show the
		// pose of time 0. Its -25 degrees about x make a quaternion of about x -0.216, w 0.976.
		ASSERT_TRUE(thigh->ComputeValueAtTime(2.f, key, true));
		ExpectKey(key, AxisDegrees(oCVec3(1.f, 0.f, 0.f), -25.f), oCVec3(0.1f, -0.05f, 0.f));

		oCTResourcePtr<oCAnimSet> set =
			oCAnimSet::Request(oCResourceRef(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("Walker.animset")), oCRscRequest(0));
		ASSERT_NE(set.Get(), nullptr);
		EXPECT_EQ(set->GetEntryCount(), 6u) << "idle, walk, run, back, left, right";
		// The animations found in the set are kept as raw pointers, so they are used only inside
		// this block, while set still holds its reference.
		oCAnimation const* fromSet = set->FindAnimByName(oCTStrLiteral<char>("Walk")).Get();
		ASSERT_NE(fromSet, nullptr);
		EXPECT_EQ(std::string(fromSet->GetName().GetPtr()), "Walk");
		ASSERT_NE(fromSet->FindTrackByName(oCTStrLiteral<char>("Hips")), nullptr);
		// "key 0.25  0 1 0 0  0 0.97 0" of the hips.
		ASSERT_TRUE(fromSet->FindTrackByName(oCTStrLiteral<char>("Hips"))->ComputeValueAtTime(0.25f, key, false));
		ExpectKey(key, oCQuaternion(), oCVec3(0.f, 0.97f, 0.f));
		oCAnimation const* idle = set->FindAnimByName(oCTStrLiteral<char>("Idle")).Get();
		ASSERT_NE(idle, nullptr);
		EXPECT_EQ(idle->GetDuration(), 2.f);
		oCAnimation const* run = set->FindAnimByName(oCTStrLiteral<char>("Run")).Get();
		ASSERT_NE(run, nullptr);
		// 0.6 has no exact binary form, unlike the durations 1 and 2 above, so this comparison
		// allows rounding.
		EXPECT_FLOAT_EQ(run->GetDuration(), 0.6f);
	}
	// The block above has ended, so walk and set have released their resources before the
	// libraries shut down. The archives go last.
	g_oLibraryManager.ShutDown();
	g_oArchiveManager.ShutDown();
}

// The three runs share one folder and depend on their order: the first fills the cooked tree, the
// second finds nothing to do, and the third sees one newer source.
TEST(AnimationCooker, ASetIsCookedAgainWhenOneOfItsSourcesChanges)
{
	std::filesystem::path const root = AnimFolder("Again");
	std::string const dir = root.string() + "/";
	// A key lists its time, the rotation axis, the angle in degrees and the translation: the
	// second is at time 1, turned 90 degrees about z, at (0, 1, 0).
	oTestWriteSource(dir + "Anims/Wave.animsrc", "format Plain\ntrack Arm\nkey 0 0 0 1 0  0 1 0\nkey 1 0 0 1 90  0 1 0\n");
	oTestWriteSource(dir + "Anims/Set.animset", "Wave = Wave.animsrc\n");
	std::string first = RunCook(dir);
	EXPECT_NE(first.find("2 cooked, 0 up to date, 0 failed"), std::string::npos) << first;
	std::string second = RunCook(dir);
	EXPECT_NE(second.find("0 cooked, 2 up to date, 0 failed"), std::string::npos) << second;
	// Only the source's time changes; its text and the set file stay as they were. Five seconds
	// ahead makes it clearly newer than the files just cooked, even where file times are coarse.
	std::filesystem::last_write_time(dir + "Anims/Wave.animsrc", std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
	std::string third = RunCook(dir);
	EXPECT_NE(third.find("cooked Anims/Set.animset"), std::string::npos) << third;
	EXPECT_NE(third.find("2 cooked, 0 up to date, 0 failed"), std::string::npos) << third;
}

TEST(AnimationCooker, BrokenSourcesFailNamingFileLineAndReason)
{
	std::string const good = "Wave = Wave.animsrc\n";
	struct
	{
		char const* m_szWhy;
		// Null in this field or the next means a valid file is written in its place, so each case
		// breaks just one of the two.
		char const* m_szSource;
		char const* m_szSet;
		char const* m_szReport;
	} const cases[] = {
		{"an unknown statement", "format Plain\ntrack Arm\nkey 0 0 0 1 0 0 0 0\nbone Leg\n", nullptr,
			"Anims/Wave.animsrc:4: unknown statement (format, track or key)"},
		{"key times that decrease", "format F2A2\ntrack Arm\nkey 0 0 0 1 0 0 0 0\nkey 1 0 0 1 0 0 0 0\n# back\nkey 0.5 0 0 1 0 0 0 0\n",
			nullptr, "Anims/Wave.animsrc:6: key times must ascend"},
		{"a key before any track", "format Plain\nkey 0 0 0 1 0 0 0 0\n", nullptr, "Anims/Wave.animsrc:2: \"key\" before any track"},
		{"a bad number", "format Plain\ntrack Arm\nkey 0 0 0 1 4O 0 0 0\n", nullptr, "Anims/Wave.animsrc:3: not a number: \"4O\""},
		{"a number out of range", "format Plain\ntrack Arm\nkey 0 0 0 1 1e99 0 0 0\n", nullptr, "Anims/Wave.animsrc:3: not a number"},
		{"a key of too few numbers", "format Plain\ntrack Arm\nkey 0 0 0 1 0 0 0\n", nullptr, "Anims/Wave.animsrc:3: a key takes"},
		{"no key format", "track Arm\nkey 0 0 0 1 0 0 0 0\n", nullptr, "Anims/Wave.animsrc:1: the key format (Plain or F2A2) comes"},
		{"an unknown key format", "format Packed\n", nullptr, "Anims/Wave.animsrc:1: the key format is Plain or F2A2"},
		{"a track without keys", "format Plain\ntrack Arm\ntrack Leg\nkey 0 0 0 1 0 0 0 0\n", nullptr, "Anims/Wave.animsrc:2: a track without keys"},
		{"a track given twice", "format Plain\ntrack Arm\nkey 0 0 0 1 0 0 0 0\ntrack Arm\n", nullptr, "Anims/Wave.animsrc:4: a track of that name"},
		{"a turn about no axis", "format Plain\ntrack Arm\nkey 0 0 0 0 30 0 0 0\n", nullptr, "Anims/Wave.animsrc:3: a rotation about an axis of length 0"},
		{"no track", "# empty\nformat Plain\n", nullptr, "Anims/Wave.animsrc:2: no track"},
		{"a set naming a missing source", nullptr, "Wave = Wave.animsrc\nRun = Run.animsrc\n", "Anims/Set.animset:2: the animation source does not exist"},
		{"a set entry given twice", nullptr, "Wave = Wave.animsrc\nWave = Wave.animsrc\n", "Anims/Set.animset:2: an entry of that name"},
		{"a set path leaving the archive", nullptr, "Wave = ../Other/Wave.animsrc\n", "Anims/Set.animset:1: an animation source path stays inside"},
		{"a set line of another shape", nullptr, "Wave Wave.animsrc\n", "Anims/Set.animset:1: an entry reads <name> = <animation source>"},
		{"an empty set", nullptr, "# nothing\n", "Anims/Set.animset:1: no animation"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::string const dir = AnimFolder("Bad").string() + "/";
		oTestWriteSource(dir + "Anims/Wave.animsrc", c.m_szSource ? c.m_szSource : "format Plain\ntrack Arm\nkey 0 0 0 1 0 0 0 0\n");
		oTestWriteSource(dir + "Anims/Set.animset", c.m_szSet ? c.m_szSet : good);
		std::string const run = RunCook(dir);
		EXPECT_NE(run.find(c.m_szReport), std::string::npos) << run;
		EXPECT_NE(run.find("\nstatus 1"), std::string::npos) << run;
		// A broken source also fails the set that holds it, with the source's own line.
		EXPECT_NE(run.find(c.m_szSource ? "2 failed" : "1 failed"), std::string::npos) << run;
		if (c.m_szSource)
		{
			// The second search starts one character past the first match. If there was no first
			// match, npos + 1 wraps to 0, the search runs from the start again and this check
			// fails too.
			EXPECT_NE(run.find(c.m_szReport, run.find(c.m_szReport) + 1), std::string::npos) << "reported by the set too: " << run;
		}
		EXPECT_FALSE(std::filesystem::exists(dir + "_Cooking/Anims/Set.animset.AnimSet.gen"));
		// The animation's cooked file is checked only when its source is broken; in the other
		// cases that source is valid and may be cooked.
		if (c.m_szSource)
		{
			EXPECT_FALSE(std::filesystem::exists(dir + "_Cooking/Anims/Wave.animsrc.Animation.gen"));
		}
	}
}
