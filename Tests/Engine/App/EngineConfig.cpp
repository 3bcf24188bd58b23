/*
 * Starts a test engine with stub modules on a folder made for the test and checks which values its
 * EngineSettings.ini puts into the engine and the render settings. The fixture writes the file and
 * points the archive manager at the folder, but the modules start only when a test calls Start, so
 * a test rewrites or unlinks the file before that. Other tests edit the file after the start and
 * count the ConfigFileModified entries in the trace. Settings, trace and archive manager are
 * shared by the whole process, which is why they are set up again for each run.
 */
#include "EngineTestSupport.h"

#include "Kernel/Platform/oApplication.h"
#include "Render/Module/oRenderSettings.h"
#include "Resource/oArchive.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <thread>
#include <chrono>

namespace
{
	// Each value differs from the one NoFileKeepsEveryDefault expects, so a key that is not read
	// shows up: LowFPS is 12 against 8, MaxFps 144 against 0. The text ends in a line break so
	// that a test can append another section.
	std::string const c_sAllEngineKeys = "[Render]\nLowFPS = 12\nSlowMode = 4\nShowLoadingProgress = 1\nRunIfNoFocus = 0\n"
										 "LastFrameLensFlareQuery = 0\nVSync = 0\nSimulateLowFps = 1\nShadowMapSize = 1024\n"
										 "FpsIfNoFocus = 3\nMaxFps = 144\n";

	// Moves the file's date away from what the checker recorded.
	void oEngineConfigTouch(std::string const& path, long seconds)
	{
		// A failed ASSERT here leaves only this helper; the calling test records the failure and
		// goes on.
		struct stat st;
		ASSERT_EQ(stat(path.c_str(), &st), 0);
		struct utimbuf times;
		times.actime = st.st_atime + seconds;
		times.modtime = st.st_mtime + seconds;
		ASSERT_EQ(utime(path.c_str(), &times), 0);
	}

	// Matches whole entries only, and counts from the last time the trace was cleared.
	long oEngineConfigCount(std::string const& entry)
	{
		std::vector<std::string> const& trace = oTestEngineTrace();
		return long(std::count(trace.begin(), trace.end(), entry));
	}

	// Starts the stub modules on a resource root of the test, in this process.
	class EngineConfigTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Without this, values read by an earlier test would still stand and could pass for
			// defaults.
			oTestEngineResetSettings();
			oTestEngineTrace().clear();
			m_sFolder = oTestEngineFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
			// MaxFps = 0 equals the default, so the file exists without changing a value the tests
			// look at.
			oTestEngineWriteFile(m_sFolder + "EngineSettings.ini", "[Render]\nMaxFps = 0\n");
			oTestEngineWriteFile(m_sFolder + "Archive/readme.txt", "");
			g_oArchiveManager.Init(oCTStr<char>(m_sFolder.c_str()));
			m_oEngine.m_bStubModules = true;
		}
		void TearDown() override
		{
			// A test may never call Start, as the one that calls _OnConfigFileModified directly;
			// then there are no modules to shut down.
			if (m_bStarted)
				m_oEngine.ShutDownModules();
			oTestEngineResetSettings();
		}
		// Kept out of SetUp so that a test can first put its own file in place.
		void Start()
		{
			m_oEngine.InitializeModules();
			m_bStarted = true;
		}

		std::string m_sFolder;
		oCTestEngine m_oEngine;
		bool m_bStarted = false;
	};
}

TEST_F(EngineConfigTest, NoFileKeepsEveryDefault)
{
	unlink((m_sFolder + "EngineSettings.ini").c_str());
	Start();
	EXPECT_FALSE(m_oEngine.GrabEngineConfigFile().IsOpen());
	oCRenderSettings const& settings = oCRenderSettings::Get();
	EXPECT_EQ(m_oEngine.GetLowFps(), 8u);
	EXPECT_EQ(m_oEngine.GetSlowModeDivisor(), 10u);
	EXPECT_FALSE(m_oEngine.GetSimulateLowFps());
	EXPECT_FALSE(settings.m_bShowLoadingProgress);
	EXPECT_TRUE(settings.m_bRunIfNoFocus);
	EXPECT_TRUE(settings.m_bLastFrameLensFlareQuery);
	EXPECT_TRUE(settings.m_bVSync);
	EXPECT_EQ(settings.m_uShadowMapSize, 2048u) << "the size without a key";
	EXPECT_EQ(settings.m_uFpsIfNoFocus, 5u);
	EXPECT_EQ(settings.m_uMaxFps, 0u);
	EXPECT_TRUE(settings.m_bCookedVariants);
}

TEST_F(EngineConfigTest, EveryEngineKeyReachesItsTarget)
{
	oTestEngineWriteFile(m_sFolder + "EngineSettings.ini", c_sAllEngineKeys + "[Debug]\nEnableCookedVariants = 0\n");
	Start();
	oCRenderSettings const& settings = oCRenderSettings::Get();
	EXPECT_EQ(m_oEngine.GetLowFps(), 12u);
	EXPECT_EQ(m_oEngine.GetSlowModeDivisor(), 4u);
	EXPECT_TRUE(settings.m_bShowLoadingProgress);
	EXPECT_FALSE(settings.m_bRunIfNoFocus);
	EXPECT_FALSE(settings.m_bLastFrameLensFlareQuery);
	EXPECT_FALSE(settings.m_bVSync);
	EXPECT_TRUE(m_oEngine.GetSimulateLowFps());
	EXPECT_EQ(settings.m_uShadowMapSize, 1024u);
	EXPECT_EQ(settings.m_uFpsIfNoFocus, 3u);
	EXPECT_EQ(settings.m_uMaxFps, 144u);
	EXPECT_FALSE(settings.m_bCookedVariants);
}

TEST_F(EngineConfigTest, MalformedValuesKeepTheirDefaults)
{
	// One kind of bad line after the other: a word for a number, an empty value, a word for a
	// switch, a key without an equals sign and a section header that is not closed.
	oTestEngineWriteFile(m_sFolder + "EngineSettings.ini", "[Render]\nLowFPS = fast\nMaxFps =\nVSync = yes\nSlowMode\n[Render\nShadowMapSize = -4x\n");
	Start();
	EXPECT_EQ(m_oEngine.GetLowFps(), 8u);
	EXPECT_EQ(m_oEngine.GetSlowModeDivisor(), 10u);
	EXPECT_EQ(oCRenderSettings::Get().m_uMaxFps, 0u);
	EXPECT_TRUE(oCRenderSettings::Get().m_bVSync);
}

TEST_F(EngineConfigTest, SectionAlternativesAreTriedInOrder)
{
	oTestEngineWriteFile(m_sFolder + "EngineSettings.ini", "[A]\nOnlyA = 1\nBoth = 2\n[B]\nBoth = 3\nOnlyB = 4\n");
	Start();
	oCConfigFile const& file = m_oEngine.GetEngineConfigFile();
	struct Case
	{
		char const* section;
		char const* key;
		unsigned expected;
	};
	// The first section that has the key wins: Both is 2 through "A|B" and 3 through "B|A". OnlyB
	// is missing in A, so the search goes on to B and finds 4.
	Case const cases[] = {{"A|B", "Both", 2}, {"B|A", "Both", 3}, {"A|B", "OnlyB", 4}, {"Missing|B", "OnlyB", 4}, {"A|B", "None", 99}};
	for (Case const& c : cases)
	{
		// No section holds 99, so a 99 that survives shows that a failed read leaves the caller's
		// value alone.
		unsigned value = 99;
		file.ReadUInt(oCTStr<char>(c.section), oCTStr<char>(c.key), value);
		EXPECT_EQ(value, c.expected) << c.section << " " << c.key;
	}
}

TEST(EngineConfig, CookedVariantsSwitches)
{
	struct Case
	{
		char const* why;
		char const* file;
		char const* sw;
		bool expected;
	};
	Case const cases[] = {
		{"default", "", nullptr, true},
		{"the file turns them off", "[Debug]\nEnableCookedVariants = 0\n", nullptr, false},
		{"-enablecookedvariants wins over the file", "[Debug]\nEnableCookedVariants = 0\n", "-enablecookedvariants", true},
		{"-disablecookedvariants wins over the file", "[Debug]\nEnableCookedVariants = 1\n", "-disablecookedvariants", false},
	};
	// The settings are not reset between the cases: the third has to come out true although the
	// second left false.
	for (Case const& c : cases)
	{
		std::string const folder = oTestEngineFolder("Cooked");
		oTestEngineWriteFile(folder + "EngineSettings.ini", c.file);
		g_oArchiveManager.Init(oCTStr<char>(folder.c_str()));
		char const* argv[] = {"TestEngine", c.sw};
		// Without a switch the count is 1, which keeps the null second entry out of the command
		// line. The object is made before the engine starts, so the switch is there when the
		// modules initialise.
		oCCommandLine commandLine(c.sw ? 2 : 1, argv);
		oCTestEngine engine;
		engine.InitializeModules();
		EXPECT_EQ(oCRenderSettings::Get().m_bCookedVariants, c.expected) << c.why;
		engine.ShutDownModules();
	}
	oTestEngineResetSettings();
}

TEST_F(EngineConfigTest, AnEditedFileIsReadAgainAtTheNextAccessAfterOneSecond)
{
	Start();
	EXPECT_EQ(m_oEngine._ComputeFramePeriod(), 0);
	std::string const path = m_sFolder + "EngineSettings.ini";
	oTestEngineWriteFile(path, "[Render]\nMaxFps = 60\n");
	// The rewrite may fall into the same second as the first write; ten seconds more make the date
	// differ for certain.
	oEngineConfigTouch(path, 10);
	oTestEngineTrace().clear();
	// The date was looked at during the start: not again within the second.
	m_oEngine.GrabEngineConfigFile();
	EXPECT_EQ(oEngineConfigCount("input.ConfigFileModified"), 0);
	EXPECT_EQ(m_oEngine._ComputeFramePeriod(), 0);
	std::this_thread::sleep_for(std::chrono::seconds(2)); // sleep() would end at the first signal (an INI change notice)
	EXPECT_EQ(m_oEngine._ComputeFramePeriod(), 0) << "nothing reads the file every frame";
	m_oEngine.GrabEngineConfigFile();
	for (char const* module : {"render", "physics", "2d render", "audio", "input"})
		EXPECT_EQ(oEngineConfigCount(std::string(module) + ".ConfigFileModified"), 1) << module;
	// One million divided by 60 is 16666.67, cut to 16666.
	EXPECT_EQ(m_oEngine._ComputeFramePeriod(), 16666) << "the next frame paces at the new MaxFps";
	// No change since: no notice.
	std::this_thread::sleep_for(std::chrono::seconds(2));
	m_oEngine.GrabEngineConfigFile();
	// The trace was not cleared since the first notice, so a count of 1 means that no second one
	// came.
	EXPECT_EQ(oEngineConfigCount("input.ConfigFileModified"), 1);
}

TEST_F(EngineConfigTest, AFileCreatedAfterStartOpensWithoutNotice)
{
	std::string const path = m_sFolder + "EngineSettings.ini";
	unlink(path.c_str());
	Start();
	EXPECT_FALSE(m_oEngine.GrabEngineConfigFile().IsOpen());
	oTestEngineWriteFile(path, "[Render]\nMaxFps = 30\n");
	oTestEngineTrace().clear();
	std::this_thread::sleep_for(std::chrono::seconds(2));
	// Opening the file for the first time does not count as a modification, so the modules are not
	// told.
	EXPECT_TRUE(m_oEngine.GrabEngineConfigFile().IsOpen());
	EXPECT_EQ(oEngineConfigCount("input.ConfigFileModified"), 0);
	EXPECT_EQ(oCRenderSettings::Get().m_uMaxFps, 0u) << "without a notice nobody reads it yet";
}

TEST_F(EngineConfigTest, AFileThatDropsTheShadowMapSizeGoesBackTo2048)
{
	std::string const path = m_sFolder + "EngineSettings.ini";
	oTestEngineWriteFile(path, "[Render]\nShadowMapSize = 512\n");
	// Calls the handler directly, without Start or a date check. Each call gets a config object
	// newly made from the rewritten file.
	m_oEngine._OnConfigFileModified(oCConfigFile(oCTStr<char>(path.c_str())));
	EXPECT_EQ(oCRenderSettings::Get().m_uShadowMapSize, 512u) << "the shipped file's value";
	oTestEngineWriteFile(path, "[Render]\nMaxFps = 30\n");
	m_oEngine._OnConfigFileModified(oCConfigFile(oCTStr<char>(path.c_str())));
	EXPECT_EQ(oCRenderSettings::Get().m_uShadowMapSize, 2048u) << "no key: the one default, not the last value read";
}
