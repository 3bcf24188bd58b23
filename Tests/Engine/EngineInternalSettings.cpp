/*
 * Checks how the internal engine settings are read from EngineSettingsInternal.ini. The fixture
 * points the global resource root at a temporary folder, Write puts the ini text there, and Load
 * has to find it through that root. ExpectDefaults compares the fields with their default values,
 * so a test shows what stayed as well as what changed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Engine/oInternalEngineSettings.h"
#include "Files/oFile.h"
#include "Resource/oArchive.h"

namespace
{
	// The resource root points at a fresh temporary folder.
	class EngineInternalSettingsTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// mkdtemp replaces the six X in place, so the pattern has to be a writable array.
			char pattern[] = "/tmp/tarn_internal_XXXXXX";
			ASSERT_NE(mkdtemp(pattern), nullptr);
			// The closing slash is needed because Write appends the file name directly to the
			// root.
			m_sRoot = std::string(pattern) + "/";
			m_sPreviousRoot = g_sArchiveManagerResourceRootDirectory;
			g_sArchiveManagerResourceRootDirectory = m_sRoot.c_str();
		}
		void TearDown() override
		{
			// The old root is restored first, so the global does not name a deleted folder.
			g_sArchiveManagerResourceRootDirectory = m_sPreviousRoot;
			oDeleteDirectory(oCTStr<char>(m_sRoot.c_str()));
		}
		void Write(char const* text) const
		{
			ASSERT_TRUE(oWriteTextFile(oCTStr<char>((m_sRoot + "EngineSettingsInternal.ini").c_str()), oCTStr<char>(text)));
		}

		std::string m_sRoot;
		oCTString<char> m_sPreviousRoot;
	};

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
		// The one changed field goes back to 30 by hand, because ExpectDefaults checks it too.
		s.m_uFpsWarnLimit = 30;
		ExpectDefaults(s, "every other field keeps its default");
	}

	TEST_F(EngineInternalSettingsTest, EveryKeyInItsSection)
	{
		// Each flag gets the opposite of its default, so a key that is not read leaves a visible
		// difference.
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
		// 99 is not the default, so finding it after the failed Load shows that the field was
		// neither read nor reset.
		s.m_uFpsWarnLimit = 99;
		EXPECT_FALSE(s.Load()) << "no file";
		EXPECT_EQ(s.m_uFpsWarnLimit, 99u);
		// Keys in the wrong section or without a number are passed over.
		Write("[Other]\nfpsWarnLimit=20\n[Watermark]\nfpsErrorLimit=many\nshowFps\n");
		s.Reset();
		// Load succeeds once the file exists, even if no key is usable: "many" leaves the error
		// limit at 15.
		EXPECT_TRUE(s.Load());
		ExpectDefaults(s, "malformed file");
	}
} // namespace
