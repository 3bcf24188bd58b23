#pragma once
// A game-scene fixture (K7GameSceneFixture or one built on it) started on
// a cooked level of TarnResources/, the game's navigation flags read as the
// game reads them:
//
//     class K7QuarryYard : public K7TOnLevel<K7GameSceneFixture> { ... };
//     K7QuarryYard() : K7TOnLevel(c_rrQuarry) {}
//     m_pLevel->GrabLevel().FindGameObjectByName(...)
//
// A fixture that loads its level itself clears m_bStartLevel before SetUp:
// the flag sets and the teardown stay.

#include <gtest/gtest.h>

#include "../K7GameSceneFixture.h"
#include "Detour/Flags/oDetourFlags.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Tarn/App/oK7CommonGame.h"

template <class Base>
class K7TOnLevel : public Base
{
protected:
	explicit K7TOnLevel(oCResourceRef const& level) : m_rLevel(level) {}
	void SetUp() override
	{
		m_pHookBefore = g_oDetourFlagsMgr.GetSerializeHook();
		g_oDetourFlagsMgr.SetSerializeHook(&_oK7SerializeDetourFlags);
		// The scene's own set-up, not the base's: the level comes before the start.
		K7GameSceneFixture::SetUp();
		if (this->HasFatalFailure() || !m_bStartLevel)
			return;
		ASSERT_TRUE(this->m_oScene.GrabStreamer().AddMasterLevel(m_rLevel, m_pLevel, true));
		this->m_oScene.GameStart();
		this->Frame();
	}
	void TearDown() override
	{
		// The spawned entities go before the templates they were made from.
		if (this->m_oScene.IsStarted())
			this->m_oScene.GameStop();
		this->m_oScene.GrabStreamer().RemoveAllMasterLevels();
		Base::TearDown();
		g_oDetourFlagsMgr.SetSerializeHook(m_pHookBefore);
	}

	oCResourceRef m_rLevel;
	bool m_bStartLevel = true;
	oCStreamedGameLevel* m_pLevel = nullptr;
	oCDetourFlagsMgr::oTSerializeHook m_pHookBefore = nullptr;
};
