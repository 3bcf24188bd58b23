#pragma once
// The game scene of K7GameSceneFixture with a level of cameras: the test
// adds its objects to m_oLevel in SetUp, Start puts the level in the scene,
// starts it and spawns the heroes asked for (hero 2 off the first pad);
// the level leaves the scene at the end.

#include "../K7GameSceneFixture.h"
#include "Engine/Scene/oGameLevel.h"

class K7CameraLevelFixture : public K7GameSceneFixture
{
protected:
	void TearDown() override
	{
		if (m_bInScene)
		{
			if (m_oScene.IsStarted())
				m_oScene.GameStop();
			m_oScene.RemoveLevel(m_oLevel);
		}
		K7GameSceneFixture::TearDown();
	}
	void Start(unsigned heroes, oCVec3 const& at1 = oCVec3(0.f, 0.f, 0.f), oCVec3 const& at2 = oCVec3(3.f, 0.f, 0.f))
	{
		m_oScene.AddLevel(m_oLevel, true);
		m_bInScene = true;
		m_oScene.GameStart();
		if (heroes >= 1)
		{
			m_oHero1 = SpawnHero(false, 20.f);
			m_oHero1.m_pEntity->SetPosition(at1);
		}
		if (heroes >= 2)
		{
			m_oHero2 = SpawnHero(true, 20.f);
			m_oHero2.m_pController->m_bHasFirstPad = false;
			m_oHero2.m_pEntity->SetPosition(at2);
		}
	}
	// Two-player play or solo, as the scene and the controllers record it.
	void CoOp(bool on)
	{
		m_oScene.Set2PlayersMode(on);
		for (oSHero const* hero : {&m_oHero1, &m_oHero2})
			if (hero->m_pController)
				hero->m_pController->m_bTwoPlayersMode = on;
	}

	oCGameLevel m_oLevel;
	bool m_bInScene = false;
};
