// The stored forms of the enemy controller, the behaviour base and the
// enemy spawner, typed here from their field tables with the legacy writer:
// old minors with their dropped and converted items, the current minor
// with every row away from its default, both object formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Enemies/K7EnemyWorld.h"
#include "LegacyForms.h"
#include "Support/TestSerialization.h"

using namespace oLegacyForms;

TEST(K7EnemyStoredForms, Probe)
{
	auto& s = oTestNewRecord<oCK7EntityCpntEnemySpawnerSettings>();
	std::cout << oTestSaveObject(s, false) << std::endl;
	oDelete(&s);
}
