#pragma once
// A level of entity models for the spawning tests, built in code: a model
// "Child" whose entities spawned components make, and models of spawning
// entities whose entries each test adds. What every entity a spawner makes
// receives (position, orientation, impulses) is recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameEntity/Spawning/oEntityCpntEntitySpawner.h"
#include "Logic/LogicTestTypes.h"

inline void oExpectNearVec(oCVec3 const& expected, oCVec3 const& actual, char const* what = "")
{
	EXPECT_NEAR(expected.m_fX, actual.m_fX, 1e-5f) << what;
	EXPECT_NEAR(expected.m_fY, actual.m_fY, 1e-5f) << what;
	EXPECT_NEAR(expected.m_fZ, actual.m_fZ, 1e-5f) << what;
}

struct oSSpawnRecord
{
	oCEntity* m_pEntity = nullptr;
	oCVec3 m_v3Position;
	oCQuaternion m_qOrientation;
	std::vector<oCVec3> m_av3Forces, m_av3Points;
};

struct oSSpawningLevel
{
	oSSpawningLevel();
	~oSSpawningLevel();
	oSSpawningLevel(oSSpawningLevel const&) = delete;
	oSSpawningLevel& operator=(oSSpawningLevel const&) = delete;

	// A model with no entry yet, in the level.
	oCEntitySettingsGo& AddModel(char const* name);
	// An entity-spawner entry of the model that spawns "Child".
	oCEntityCpntEntitySpawnerSettings& AddSpawner(oCEntitySettingsGo& model, char const* name);
	// Registers the level in the world's scene (once), then spawns.
	oCEntity& Spawn(oCEntitySettingsGo& model, oCVec3 const& position = oCVec3(0.f, 0.f, 0.f),
		oCQuaternion const& orientation = oCQuaternion::Identity);
	// Records every entity the component spawns from now on.
	void Watch(oCEntity& entity, char const* spawner);

	void _OnSpawned(oCEntity& entity);
	void _OnImpulse(oCVec3 const& force, oCVec3 const& point);

	oSEntityWorld m_oWorld;
	oCGameLevel m_oLevel;
	oCEntitySettingsGo* m_pChild = nullptr;
	std::vector<oSSpawnRecord> m_aSpawned;
	bool m_bAdded = false;
};
