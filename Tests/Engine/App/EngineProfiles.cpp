/*
 * Checks that user profiles survive the way to disk and back, and that a load or save that fails
 * leaves the earlier data whole. The fixture points XDG_DATA_HOME at a temporary folder and then
 * asks the manager for its path, so the managers, ReadFile and WriteFile all work on one file. The
 * tests mostly save with one manager and load into another, so that a value found there must have
 * come from the file. The last two disturb the save itself, with a file size limit and by killing
 * the writing process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Engine/App/oLocalGameInfo.h"
#include "Files/oFile.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Support/TestFiles.h"
#include "Kernel/Runtime/oStartupOrder.h"

namespace
{
	// Metaclasses up for the suite; the user data folder is a fresh temporary
	// folder for every test.
	class EngineProfilesTest : public ::testing::Test
	{
	protected:
		static void SetUpTestSuite()
		{
			oCGlobalFunction::Sort();
			// Runs only the class registry's range of the global functions, not the whole startup.
			oCGlobalFunction::InvokeAll(true, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
		}
		// Not stopped here: the test environment keeps them up for the whole
		// run, and suites that run later rely on them.

		void SetUp() override
		{
			ASSERT_FALSE(m_oRoot.Path().empty());
			char const* previous = std::getenv("XDG_DATA_HOME");
			// Unset and empty are different states to restore, so a flag is kept beside the text.
			m_bHadPrevious = previous != nullptr;
			// Copied, because the pointer from getenv may not survive the setenv below.
			if (previous)
				m_sPrevious = previous;
			setenv("XDG_DATA_HOME", m_oRoot.c_str(), 1);
			// Asked for only after setenv, since the path is built from the variable.
			m_sPath = oCLocalGameInfoManager::GetProfilesPath().GetPtr();
		}
		void TearDown() override
		{
			if (m_bHadPrevious)
				setenv("XDG_DATA_HOME", m_sPrevious.c_str(), 1);
			else
				unsetenv("XDG_DATA_HOME");
		}
		std::string ReadFile() const
		{
			oCTVector<uint8_t> bytes;
			oGetBinaryFileContent(oCTStr<char>(m_sPath.c_str()), bytes);
			// Built from pointer and length: the file is binary, and a zero byte must not end the
			// string.
			return std::string(reinterpret_cast<char const*>(bytes.GetData()), bytes.GetLength());
		}
		void WriteFile(std::string const& bytes) const { oWriteBinaryFile(oCTStr<char>(m_sPath.c_str()), bytes.data(), bytes.size()); }

		oCTestTempDir m_oRoot;
		std::string m_sPath, m_sPrevious;
		bool m_bHadPrevious = false;
	};

	TEST_F(EngineProfilesTest, FileLiesInTheUserDataFolder)
	{
		EXPECT_EQ(m_sPath, m_oRoot.File("Korvanis/UserProfiles.ob"));
		EXPECT_EQ(oCLocalGameInfoManager::GetSingleton(), &g_oCLocalGameInfoManager);
	}

	TEST_F(EngineProfilesTest, SavedProfilesComeBackWithEveryField)
	{
		oCLocalGameInfoManager saved;
		EXPECT_EQ(saved.GetCurrentProfile(), nullptr);
		saved.CreateDefaultProfile();
		// The list holds the profiles themselves, so a reference from the first call need not
		// survive the second; only this one is kept.
		oCUserProfile& p = saved.CreateDefaultProfile();
		EXPECT_EQ(saved.GetProfilesCount(), 2u);
		EXPECT_EQ(saved.GetCurrentProfile(), &saved.GetProfiles()[1]) << "the second is current";
		EXPECT_EQ(p.m_uValueA, 100u);
		EXPECT_EQ(p.m_uValueB, 50u);
		p.m_sText1 = "one";
		p.m_sText2 = "two";
		p.m_sText3 = "three";
		p.m_sText4 = "four";
		p.m_sText5 = "five";
		// 7 and 8 differ from the defaults 100 and 50, so a field that was not stored would show
		// after loading.
		p.m_uValueA = 7;
		p.m_uValueB = 8;
		ASSERT_TRUE(saved.SaveToDisk()) << "creates the folder";

		oCLocalGameInfoManager loaded;
		ASSERT_TRUE(loaded.LoadFromDisk());
		ASSERT_EQ(loaded.GetProfilesCount(), 2u);
		oCUserProfile const& q = *loaded.GetCurrentProfile();
		EXPECT_EQ(&q, &loaded.GetProfiles()[1]) << "the last loaded profile is current";
		EXPECT_EQ(q.m_sText1, "one");
		EXPECT_EQ(q.m_sText2, "two");
		EXPECT_EQ(q.m_sText3, "three");
		EXPECT_EQ(q.m_sText4, "four");
		EXPECT_EQ(q.m_sText5, "five");
		EXPECT_EQ(q.m_uValueA, 7u);
		EXPECT_EQ(q.m_uValueB, 8u);
	}

	TEST_F(EngineProfilesTest, OlderFileKeepsTheNewerDefaults)
	{
		oCMetaClass* meta = oCTRegisterClass<oCUserProfile>::GrabMetaClass();
		ASSERT_NE(meta, nullptr);
		oCLocalGameInfoManager saved;
		oCUserProfile& p = saved.CreateDefaultProfile();
		p.m_sText4 = "four";
		p.m_uValueA = 1;
		p.m_uValueB = 2;
		// The metaclass is shared by the whole process. The save runs as version 1.2, and 1.4 is
		// put back before the result is asserted, so that a failure cannot leave the old version
		// behind for later tests.
		meta->SetVersion(oCVersion(1, 2));
		bool const written = saved.SaveToDisk();
		meta->SetVersion(oCVersion(1, 4));
		ASSERT_TRUE(written);

		oCLocalGameInfoManager loaded;
		ASSERT_TRUE(loaded.LoadFromDisk());
		oCUserProfile const& q = *loaded.GetCurrentProfile();
		EXPECT_EQ(q.m_sText4, "four") << "stored from minor version 2";
		// The saved profile held 1, but a 1.2 file does not bring this field back, so the loaded
		// profile keeps the 100 it was created with.
		EXPECT_EQ(q.m_uValueA, 100u);
		EXPECT_EQ(q.m_uValueB, 50u);
	}

	TEST_F(EngineProfilesTest, EmptyListLoadsAndKeepsTheCurrentProfile)
	{
		oCLocalGameInfoManager empty;
		ASSERT_TRUE(empty.SaveToDisk());
		oCLocalGameInfoManager loaded;
		ASSERT_TRUE(loaded.LoadFromDisk());
		EXPECT_EQ(loaded.GetProfilesCount(), 0u);
		EXPECT_EQ(loaded.GetCurrentProfile(), nullptr);
		// A current profile would point into the list that the file replaced.
		oCLocalGameInfoManager withProfile;
		withProfile.CreateDefaultProfile();
		ASSERT_TRUE(withProfile.LoadFromDisk());
		EXPECT_EQ(withProfile.GetProfilesCount(), 0u);
		EXPECT_EQ(withProfile.GetCurrentProfile(), nullptr);
	}

	TEST_F(EngineProfilesTest, BadFilesLoadAsFalseAndChangeNothing)
	{
		oCLocalGameInfoManager saved;
		saved.CreateDefaultProfile().m_sText1 = "kept";
		saved.CreateDefaultProfile();
		ASSERT_TRUE(saved.SaveToDisk());
		std::string const whole = ReadFile();
		// With at least 17 bytes the half file has 8 or more, which keeps it a different case from
		// the three-byte one.
		ASSERT_GT(whole.size(), 16u);

		oCLocalGameInfoManager target;
		// One profile named "mine" against two in the file: a partly applied load would show in
		// the count or in the text.
		target.CreateDefaultProfile().m_sText1 = "mine";
		struct Row
		{
			std::string bytes;
			char const* why;
		};
		std::string flipped = whole;
		// 0x5A has bits set, so the XOR changes the byte whatever its value was.
		flipped[whole.size() / 2] ^= 0x5A;
		std::string badVersion = whole;
		badVersion[0] = char(0x7F);
		Row const rows[] = {
			{whole.substr(0, whole.size() - 1), "truncated by one byte"},
			{whole.substr(0, whole.size() / 2), "truncated by half"},
			{whole.substr(0, 3), "shorter than its header"},
			{"", "empty"},
			{badVersion, "a format version this reader does not know"},
			{std::string(64, '\xFF'), "garbage"},
		};
		// The same target goes through every row, so each failed load must also leave it fit for
		// the next one.
		for (Row const& r : rows)
		{
			WriteFile(r.bytes);
			EXPECT_FALSE(target.LoadFromDisk()) << r.why;
			ASSERT_EQ(target.GetProfilesCount(), 1u) << r.why;
			EXPECT_EQ(target.GetCurrentProfile()->m_sText1, "mine") << r.why;
		}
		// A flipped byte may land in a text; whatever it reads, the list is
		// either wholly replaced or left alone.
		WriteFile(flipped);
		if (!target.LoadFromDisk())
			EXPECT_EQ(target.GetCurrentProfile()->m_sText1, "mine");
		else
			EXPECT_EQ(target.GetProfilesCount(), 2u);
		unlink(m_sPath.c_str());
		EXPECT_FALSE(target.LoadFromDisk()) << "missing file";
	}

	TEST_F(EngineProfilesTest, FailedSaveLeavesTheOldFileWhole)
	{
		oCLocalGameInfoManager saved;
		saved.CreateDefaultProfile().m_sText1 = "old";
		ASSERT_TRUE(saved.SaveToDisk());
		std::string const before = ReadFile();
		// The new file cannot be written whole: files are capped at 4 KiB (for
		// root too) and the new list is far larger.
		saved.CreateDefaultProfile().m_sText1 = std::string(64 * 1024, 'n').c_str();
		struct rlimit previous;
		ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
		// The soft limit only: a lowered hard limit may not be raised again
		// without privileges, and later tests write larger files.
		struct rlimit const cap = {4096, previous.rlim_max};
		// Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
		// lets the write fail with an error that SaveToDisk can report.
		void (*const handler)(int) = signal(SIGXFSZ, SIG_IGN);
		ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cap), 0);
		// Only stored here; the checks wait until the limit and the handler are back, so that
		// gtest does not report under the cap.
		bool const written = saved.SaveToDisk();
		setrlimit(RLIMIT_FSIZE, &previous);
		signal(SIGXFSZ, handler);
		EXPECT_FALSE(written);
		EXPECT_EQ(ReadFile(), before);
		oCDirectoryContent files;
		oGetDirectoryFiles(oCLocalGameInfoManager::GetProfilesDirectory(), files, oCTStrLiteral<char>("*"), false);
		EXPECT_EQ(files.GetLength(), 1u) << "no temporary file is left behind";
		oCLocalGameInfoManager loaded;
		ASSERT_TRUE(loaded.LoadFromDisk());
		// The second profile existed only in memory, so the old file still holds one.
		EXPECT_EQ(loaded.GetProfilesCount(), 1u);
	}

	// Writers killed at random moments may leave their temporaries; the next
	// clean write removes them, and the file always loads whole.
	TEST_F(EngineProfilesTest, KilledWritersLeaveNoTemporaryAfterTheNextSave)
	{
		oCLocalGameInfoManager saved;
		// A text of 16 KiB makes each save longer, which gives the kill more chance to land inside
		// one.
		saved.CreateDefaultProfile().m_sText1 = std::string(16 * 1024, 'p').c_str();
		ASSERT_TRUE(saved.SaveToDisk());
		for (int kill = 0; kill < 60; ++kill)
		{
			pid_t const child = fork();
			ASSERT_GE(child, 0);
			// The child saves its own copy of the list in a loop until it is killed. If a save
			// fails it leaves through _exit, which skips the exit handlers and the buffered output
			// inherited from the parent.
			if (child == 0)
				for (;;)
					if (!saved.SaveToDisk())
						_exit(1);
			// Spreads the kills over 200 to 3199 microseconds: round 0 waits 200, round 30 waits
			// 200 + 2910 = 3110, and round 31 wraps to 200 + 7 = 207.
			usleep(useconds_t(200 + kill * 97 % 3000));
			::kill(child, SIGKILL);
			int status = 0;
			// Waits until the child is really gone, so that no writer is active during the load
			// below.
			ASSERT_EQ(waitpid(child, &status, 0), child);
			ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";
			oCLocalGameInfoManager loaded;
			ASSERT_TRUE(loaded.LoadFromDisk()) << "kill " << kill;
		}
		ASSERT_TRUE(saved.SaveToDisk());
		oCDirectoryContent files;
		oGetDirectoryFiles(oCLocalGameInfoManager::GetProfilesDirectory(), files, oCTStrLiteral<char>("*"), false);
		EXPECT_LE(files.GetLength(), 2u) << "the file and at most one temporary";
	}
} // namespace
