// Where a bank set's "B=" line finds its bank: the build's cook of the shipped
// sources, found through their archive entries.

#include <gtest/gtest.h>

#include <string>

#include "Audio/oAudioBankFile.h"
#include "Files/oConfigFile.h"
#include "Resource/oArchive.h"
#include "Support/TestFiles.h"
#include "Support/TestHooks.h"
#include "Kernel/Runtime/oStartupOrder.h"

// The class registry: the bank resource names its cooked files.
static ::testing::Environment* const g_pAudioBankFileHooks = ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst));

// Runs against the real resource tree, so the banks must have been cooked by the build beforehand.
class AudioBankFile : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The root is set first; the scan then works from the settings file found in that root.
		g_oArchiveManager.Init(oCTStr<char>(m_sRoot.c_str()));
		oCConfigFile config(oCTStr<char>((m_sRoot + "EngineSettings.ini").c_str()));
		g_oArchiveManager.ScanArchives(config);
	}
	void TearDown() override { g_oArchiveManager.ShutDown(); }
	std::string m_sRoot = std::string(TARN_RESOURCES) + "/";
};

TEST_F(AudioBankFile, BankNamesFindTheCookedBanksOfTheirSources)
{
	// The root is taken back from the manager, so that the paths asked for are in its own form.
	std::string const root(g_oArchiveManager.GetRootDirectory().GetPtr());
	for (char const* name : {"Master", "Game", "Voices_EN", "Voices_FR"})
	{
		oCTString<char> cooked;
		// The request ends in .bank while the shipped source is a .banksrc; the answer is a path
		// below _Cooking.
		ASSERT_TRUE(oCAudioBankFile::FindCooked(oCTStr<char>((root + "Sounds/" + name + ".bank").c_str()), cooked)) << name;
		EXPECT_NE(std::string(cooked.GetPtr()).find("/_Cooking/"), std::string::npos) << cooked.GetPtr();
		std::string const golden = oTestReadFile(std::string(TARN_RESOURCES) + "/../Tests/AudioRuntime/Data/Banks/" + name + ".bank");
		// Without this check two files that both read as empty would compare equal and pass.
		EXPECT_FALSE(golden.empty());
		// Comparing inside EXPECT_TRUE keeps gtest from printing whole binary banks on a failure.
		EXPECT_TRUE(oTestReadFile(cooked.GetPtr()) == golden) << name << ": the build's cook is the golden bank";
	}
	struct oSCase
	{
		char const* m_pWhy;
		char const* m_pPath;
	};
	oSCase const refused[] = {
		{"no such source", "Sounds/Nothing.bank"},
		{"the source itself is no bank", "Sounds/Master.banksrc"},
		{"another extension", "Sounds/Master.wav"},
	};
	for (oSCase const& c : refused)
	{
		oCTString<char> cooked;
		EXPECT_FALSE(oCAudioBankFile::FindCooked(oCTStr<char>((root + c.m_pPath).c_str()), cooked)) << c.m_pWhy;
		// A refusal must also leave the output string empty.
		EXPECT_TRUE(cooked.IsEmpty()) << c.m_pWhy;
	}
}
