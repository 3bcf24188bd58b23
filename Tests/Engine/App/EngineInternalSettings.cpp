/*
 * Checks how the internal engine settings are read from an ini file: a key changes its own field,
 * a missing file makes Load return false, and malformed entries leave the defaults in place. The
 * fixture redirects the global resource root to a temporary folder, and Load finds the file
 * through that global, so Write has to come before Load. ExpectDefaults holds the list of default
 * values that the tests share.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Engine/App/oInternalEngineSettings.h"
#include "Resource/oArchive.h"
#include "Support/TestFiles.h"

namespace
{
	// The resource root points at a fresh temporary folder.
	class EngineInternalSettingsTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_FALSE(m_oRoot.Path().empty());
			// The global outlives the test, so the old root is kept here for TearDown; otherwise
			// later tests would still look in this test's folder.
			m_sPreviousRoot = g_sArchiveManagerResourceRootDirectory;
			g_sArchiveManagerResourceRootDirectory = m_oRoot.c_str();
		}
		void TearDown() override { g_sArchiveManagerResourceRootDirectory = m_sPreviousRoot; }
		void Write(char const* text) const { ASSERT_TRUE(m_oRoot.Write("EngineSettingsInternal.ini", text)); }

		oCTestTempDir m_oRoot;
		oCTString<char> m_sPreviousRoot;
	};

	// The why text is streamed into each check because a failure reports a line of this helper,
	// not the test that called it.
	void ExpectDefaults(oCInternalEngineSettings const& s, char const* why)
	{
		EXPECT_TRUE(s.m_bEnableAll) << why;
		EXPECT_FALSE(s.m_bShowBuild) << why;
		EXPECT_FALSE(s.m_bShowFps) << why;
		EXPECT_EQ(s.m_uFpsWarnLimit, 30u) << why;
		EXPECT_EQ(s.m_uFpsErrorLimit, 15u) << why;
		EXPECT_FALSE(s.m_bShowGraphicsInfos) << why;
		EXPECT_FALSE(s.m_bShowSectorizationInfos) << why;
		EXPECT_FALSE(s.m_bShowUser) << why;
		EXPECT_FALSE(s.m_bShowCameraContext) << why;
		EXPECT_FALSE(s.m_bCheatsAllowed) << why;
		EXPECT_TRUE(s.m_sBuildLabel.IsEmpty()) << why;
	}

	TEST_F(EngineInternalSettingsTest, OneKeyChangesOneField)
	{
		Write("[Watermark]\nfpsWarnLimit=20\n");
		oCInternalEngineSettings s;
		ASSERT_TRUE(s.Load());
		EXPECT_EQ(s.m_uFpsWarnLimit, 20u);
		// Puts the one changed field back to 30, so that the shared check covers the remaining
		// ones.
		s.m_uFpsWarnLimit = 30;
		ExpectDefaults(s, "every other field keeps its default");
	}

	TEST_F(EngineInternalSettingsTest, EveryKeyInItsSection)
	{
		Write("[Watermark]\nenableAll=0\nshowBuild=1\nshowFps=1\nfpsWarnLimit=50\nfpsErrorLimit=25\nshowGraphicsInfos=1\n"
			  "showSectorizationInfos=1\nshowUser=1\nshowCameraContext=1\n[Cheats]\ncheatsAllowed=1\n[Build]\nbuildLabel=Nightly 42\n");
		oCInternalEngineSettings s;
		ASSERT_TRUE(s.Load());
		EXPECT_FALSE(s.m_bEnableAll);
		EXPECT_TRUE(s.m_bShowBuild && s.m_bShowFps && s.m_bShowGraphicsInfos && s.m_bShowSectorizationInfos && s.m_bShowUser &&
					s.m_bShowCameraContext && s.m_bCheatsAllowed);
		EXPECT_EQ(s.m_uFpsErrorLimit, 25u);
		EXPECT_EQ(s.m_sBuildLabel, "Nightly 42");
		s.Reset();
		ExpectDefaults(s, "Reset");
	}

	TEST_F(EngineInternalSettingsTest, MissingFileOrBadValuesKeepTheFields)
	{
		oCInternalEngineSettings s;
		// 99 is not the default of 30, so it shows that a failed Load does not reset the fields
		// either.
		s.m_uFpsWarnLimit = 99;
		EXPECT_FALSE(s.Load()) << "no file";
		EXPECT_EQ(s.m_uFpsWarnLimit, 99u);
		// Keys in the wrong section or without a number are passed over.
		Write("[Other]\nfpsWarnLimit=20\n[Watermark]\nfpsErrorLimit=many\nshowFps\n");
		s.Reset();
		// True although no entry is usable: the result tells that the file was read, not that a
		// key was accepted.
		EXPECT_TRUE(s.Load());
		ExpectDefaults(s, "malformed file");
	}
} // namespace
