#pragma once
// Game states on a handed-in game whose UI manager has one 640 x 360 desktop
// (and the game UI desktop under it), with the input module and the fixture
// resource folder Data/Streams/ open; the stack is emptied at the end.

#include <gtest/gtest.h>

#include "EngineTestGame.h"
#include "EngineTestSupport.h"
#include "StreamFixtureRoot.h"
#include "Input/oInputModule.h"
#include "Ui/oUIWindowMgr.h"

class oCGameStateUiFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		oCStreamFixtureRoot::Open();
		m_pDesktop = m_oUi._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
		m_pDesktop->SetSize(640, 360, true);
		m_oEngine.SetUIWindowMgr(&m_oUi);
		m_oGame.PostModuleInitialization();
	}
	void TearDown() override
	{
		m_oGame.GetStateStack().PopAll(m_oTime);
		m_oUi.CallWindowUpdates(m_oTime);
		m_oEngine.SetUIWindowMgr(nullptr);
		oCStreamFixtureRoot::Close();
	}

	oCTestEngine m_oEngine;
	oCInputModule m_oInput;
	oCUIWindowMgr m_oUi;
	oCUIDesktop* m_pDesktop = nullptr;
	oCEngineTestHandedInGame m_oGame;
	oSTime m_oTime;
};
