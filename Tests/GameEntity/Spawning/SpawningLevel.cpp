// The spawning level (Spawning.level.ot): a gun whose entity spawners fire
// (two entities pushed along -D), burst (one pushed from an impact point),
// keep (one, gone when the spawner deactivates) and hang (one under the
// spawn point, never pushed); its spawner value hands 7 to each fired
// entity's "Speed"; each spawned child despawns itself at its third run; a
// crate despawns itself and runs its spawner's destroyed call; sectors
// North (Guard, Scout) and South (Miner) are switched on and North off
// again, newest spawner first; a cinematic block switches "Lamp" on and
// off at the dispatches after its start and end; a rebuilder asks for the
// cube around the gun. The trace equals the golden (rewrite on purpose:
// TARN_UPDATE_GOLDEN=1), the level written as a binary file runs the same
// trace, and written back as text it equals its source byte for byte.
#include <gtest/gtest.h>

#include "Engine/Scene/oGameLevel.h"
#include "Spawning/SpawningLevelTypes.h"
#include "Support/TestFiles.h"

TEST(SpawningLevel, Trace)
{
	std::string const source = TARN_TEST_DATA "/Spawning.level.ot";
	std::string trace;
	ASSERT_TRUE(oRunSpawningLevel(source, 9, 0.1f, trace));
	EXPECT_TRUE(oTestMatchesGolden(TARN_TEST_DATA "/Spawning.golden.txt", trace)) << trace;

	oCTestTempDir dir;
	oCGameLevel level;
	ASSERT_TRUE(level.LoadFromTextFile(oCTStr<char>(source.c_str())));
	std::string const text = dir.File("back.level.ot");
	ASSERT_TRUE(level.SaveToTextFile(oCTStr<char>(text.c_str()), false));
	EXPECT_EQ(oTestReadFile(text), oTestReadFile(source)) << "written back as text";
	std::string const binary = dir.File("Spawning.level.ob");
	ASSERT_TRUE(level.SaveToBinaryFile(oCTStr<char>(binary.c_str()), false));
	std::string again;
	ASSERT_TRUE(oRunSpawningLevel(binary, 9, 0.1f, again));
	EXPECT_EQ(again, trace) << "run from the binary file";
}
