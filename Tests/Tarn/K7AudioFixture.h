#pragma once
// The game's front-end fixture (oCTConsolesFixture on oCK7Game) over the
// cooked TarnResources/ with the audio module on the buffer output, its
// events on and its voices in English: the shipped banks play.
//
//     class MyTest : public K7AudioFixture { ... SetUp: K7AudioFixture::SetUp(); then the test's own };

#include <gtest/gtest.h>

#include "AudioFMod/FModTestModule.h"
#include "ConsolesEngine/ConsolesFixture.h"
#include "Tarn/App/oK7Game.h"

// The audio fixture on the cooked resource root instead of its own folder,
// opened before the game starts: what the game's start-up loads (the UI
// desktop's resources) then points into the archives that stay.
class K7AudioRootFixture : public oFModTest::oCFModFixture
{
protected:
	void SetUp() override
	{
		oCFModFixture::SetUp();
		// What earlier tests of the process loaded goes before the archives that hold its entries.
		g_oLibraryManager.ShutDown();
		g_oArchiveManager.ShutDown();
		ASSERT_TRUE(oOpenResourceRoot(TARN_RESOURCES "/"));
	}
};

class K7AudioFixture : public oCTConsolesFixture<K7AudioRootFixture, oCK7Game>
{
protected:
	void SetUp() override
	{
		oCTConsolesFixture::SetUp();
		if (HasFatalFailure())
			return;
		m_oModule.GrabVoiceLanguages().AddCopy(oSLanguage::EN);
		Start("", true);
		m_oModule.m_eCurrentLanguage = oSLanguage::EN;
	}
	// After the test's own tear-down.
	void TearDown() override
	{
		m_oUi.CallWindowUpdates(m_oTime);
		m_oModule.TerminateModule();
		g_oLibraryManager.ShutDown();
		oCTConsolesFixture::TearDown();
	}
};
