#pragma once
// The cooked arena as the game streams it, in the game scene fixture
// (K7OnLevel.h), with the arena's look-ups. A fixture that loads the arena
// itself (or another level) clears m_bStartArena before SetUp: the flag
// sets and the teardown stay.
//
//     class K7ArenaThing : public K7ArenaLevelFixture {};
//     TEST_F(K7ArenaThing, ...) { oCEntitySpawnerGo* s = SpawnerNamed("GruntSpawner"); ... }

#include <gtest/gtest.h>

#include "GameEntity/oEntitySpawnerGo.h"
#include "K7OnLevel.h"

#include <vector>

// Counts a component's activations.
struct oSArenaPulses
{
	unsigned m_uCount = 0;
	void On(oIEntityCpnt&) { ++m_uCount; }
};

// Keeps each int a value signal sends.
struct oSArenaValues
{
	std::vector<int> m_a;
	void On(oCEntityValueUnion const& v) { m_a.push_back(v.GetInt()); }
};

class K7ArenaLevelFixture : public K7TOnLevel<K7GameSceneFixture>
{
protected:
	K7ArenaLevelFixture() : K7TOnLevel(oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Arena/Arena.level.ot"))) {}
	// The entity's first component of the name, as a T.
	template <class T = oIEntityCpnt>
	static T* Named(oCEntity& e, char const* name)
	{
		return static_cast<T*>(e.FindFirstEntityCpnt(oCHashId(name), false));
	}
	void Frames(int n)
	{
		for (int i = 0; i < n; ++i)
			Frame();
	}
	oCEntitySpawnerGo* SpawnerNamed(char const* name) const
	{
		return dynamic_cast<oCEntitySpawnerGo*>(m_pArena->GrabLevel().FindGameObjectByName(oCTStr<char>(name)));
	}
	// The entity a spawner of the arena placed, or null.
	oCEntity* EntityOf(char const* name) const
	{
		oCEntitySpawnerGo* spawner = SpawnerNamed(name);
		return spawner ? spawner->GetEntity() : nullptr;
	}

	// The arena's names for the level's start flag and the level.
	bool& m_bStartArena = m_bStartLevel;
	oCStreamedGameLevel*& m_pArena = m_pLevel;
};
