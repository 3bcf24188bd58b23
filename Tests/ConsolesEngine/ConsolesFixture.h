#pragma once
// Front-end states on a handed-in game: a 1280 x 720 desktop with the game
// UI desktop under it, the input module, a started scene, and the cooked
// TarnResources/ as the resource root. Frame() steps the game, a key going
// down in it when asked (and held on into the next frames when asked).
// Over a base that opens the resource root itself (the GL frame fixture),
// oCTConsolesFixture<Base> leaves the root and the libraries to it; a game's
// own states run on its game class (oCTConsolesFixture<Base, oCMyGame>).

#include <gtest/gtest.h>

#include <type_traits>

#include "Engine/App/oGame.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/EngineTestSupport.h"
#include "Input/oInputModule.h"
#include "Support/SceneRunner.h"
#include "Support/TestResourceRoot.h"
#include "Ui/oUIWindowMgr.h"

class oCConsolesTestGame : public oIGame
{
public:
	oCTStr<char> GetShortName() const override { return oCTStrLiteral<char>("Consoles"); }
};

template <class Base = ::testing::Test, class Game = oCConsolesTestGame>
class oCTConsolesFixture : public Base
{
protected:
	static constexpr bool c_bOwnRoot = std::is_same_v<Base, ::testing::Test>;

	void SetUp() override
	{
		Base::SetUp();
		if (this->HasFatalFailure())
			return;
		if constexpr (c_bOwnRoot)
		{
			ASSERT_TRUE(oOpenResourceRoot(TARN_RESOURCES "/"));
		}
		m_pDesktop = m_oUi._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
		m_pDesktop->SetSize(1280, 720, true);
		m_oEngine.SetUIWindowMgr(&m_oUi);
		m_oGame.PostModuleInitialization();
		m_oRun.Start();
		m_bStarted = true;
		m_oTime.m_fCurrent = 1.f;
	}
	void TearDown() override
	{
		if (m_bStarted)
		{
			m_oGame.GetStateStack().PopAll(m_oTime);
			m_oUi.CallWindowUpdates(m_oTime);
			m_oRun.Stop();
			m_oEngine.SetUIWindowMgr(nullptr);
			if constexpr (c_bOwnRoot)
			{
				g_oLibraryManager.ShutDown();
				g_oArchiveManager.ShutDown();
			}
		}
		Base::TearDown();
	}
	oCGameScene& Scene() { return m_oRun.GrabScene(); }
	// The game UI desktop's main layer, where the game builds its screens.
	oCUIWindow& Layer() { return m_oGame.GetGameUiDesktop()->GrabMainLayer(); }
	// One frame of dt; key goes down in it (and up again unless held).
	void Frame(float dt, oSInputKey::EType key = oSInputKey::None, bool hold = false)
	{
		m_oTime.Increment(dt);
		if (key != oSInputKey::None)
			m_oInput._SetKeyDown(key);
		m_oInput.StepRun(m_oTime);
		m_oUi.CallWindowUpdates(m_oTime);
		m_oGame.Update(m_oTime);
		if (key != oSInputKey::None && !hold)
			m_oInput._SetKeyUp(key);
	}

	oCTestEngine m_oEngine;
	oCInputModule m_oInput;
	oCUIWindowMgr m_oUi;
	oCUIDesktop* m_pDesktop = nullptr;
	Game m_oGame;
	oCSceneRunner m_oRun;
	oSTime m_oTime;
	bool m_bStarted = false;
};

using oCConsolesFixture = oCTConsolesFixture<>;
