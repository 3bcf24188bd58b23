#pragma once
// The game scene fixture with one level of entity spawners, for the world
// objects whose components keep save records (records live in spawners):
//
//     oCEntitySpawnerGo& crate = AddSpawner("Crate", {saved}, oCVec3(1, 0, 2));
//     AddLevel();                 // registered, the scene started: spawned
//
// The level leaves the scene before the scene stops.

#include "../K7GameSceneFixture.h"

#include "Engine/Scene/oGameLevel.h"
#include "GameEntity/oEntitySpawnerGo.h"

#include <initializer_list>

class K7WorldFixture : public K7GameSceneFixture
{
protected:
	void TearDown() override
	{
		if (m_bLevelAdded)
			m_oScene.RemoveLevel(m_oLevel);
		K7GameSceneFixture::TearDown();
	}

	// A spawner of the level whose template holds the components (owned by
	// it; activated on start unless asked otherwise beforehand).
	oCEntitySpawnerGo& AddSpawner(char const* name, std::initializer_list<oIEntityCpntSettings*> cpnts, oCVec3 const& at = oCVec3(0.f, 0.f, 0.f))
	{
		oCEntitySpawnerGo* spawner = oNew<oCEntitySpawnerGo>();
		spawner->SetGoName(oCTStr<char>(name));
		spawner->SetPos(at);
		for (oIEntityCpntSettings* cpnt : cpnts)
			spawner->GrabEntitySettings().AddEntityCpntSettings(*cpnt);
		m_oLevel.AddGameObject(*spawner);
		return *spawner;
	}

	// The level in the scene, the scene started.
	void AddLevel()
	{
		if (!m_oScene.IsStarted())
			m_oScene.GameStart();
		m_oScene.AddLevel(m_oLevel, true);
		m_bLevelAdded = true;
	}

	template <class T>
	static T* FindOn(oCEntitySpawnerGo& spawner)
	{
		return spawner.GetEntity() ? Find<T>(*spawner.GetEntity()) : nullptr;
	}

	oCGameLevel m_oLevel;
	bool m_bLevelAdded = false;
};
