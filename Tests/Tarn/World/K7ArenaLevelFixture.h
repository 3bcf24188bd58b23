#pragma once
// The cooked arena as the game streams it, in the game scene fixture: the
// game's navigation flag sets read back as the cooker wrote them, the arena
// added as the master level and the game started; stopped and removed after.
// A fixture that loads the arena itself (or another level) clears
// m_bStartArena before SetUp: the flag sets and the teardown stay.
//
//     class K7ArenaThing : public K7ArenaLevelFixture {};
//     TEST_F(K7ArenaThing, ...) { oCEntitySpawnerGo* s = SpawnerNamed("GruntSpawner"); ... }

#include <gtest/gtest.h>

#include "../K7GameSceneFixture.h"
#include "Detour/Flags/oDetourFlags.h"
#include "Engine/Scene/oGameStreamer.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Tarn/App/oK7CommonGame.h"

class K7ArenaLevelFixture : public K7GameSceneFixture
{
protected:
	void SetUp() override
	{
		m_pHookBefore = g_oDetourFlagsMgr.GetSerializeHook();
		g_oDetourFlagsMgr.SetSerializeHook(&_oK7SerializeDetourFlags);
		K7GameSceneFixture::SetUp();
		if (HasFatalFailure() || !m_bStartArena)
			return;
		oCResourceRef const arena(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Arena/Arena.level.ot"));
		ASSERT_TRUE(m_oScene.GrabStreamer().AddMasterLevel(arena, m_pArena, true));
		m_oScene.GameStart();
		Frame();
	}
	void TearDown() override
	{
		// The spawned enemies go before the templates they were made from.
		if (m_oScene.IsStarted())
			m_oScene.GameStop();
		m_oScene.GrabStreamer().RemoveAllMasterLevels();
		K7GameSceneFixture::TearDown();
		g_oDetourFlagsMgr.SetSerializeHook(m_pHookBefore);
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

	bool m_bStartArena = true;
	oCStreamedGameLevel* m_pArena = nullptr;
	oCDetourFlagsMgr::oTSerializeHook m_pHookBefore = nullptr;
};
