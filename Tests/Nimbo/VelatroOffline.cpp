// The offline stand-in of the store's SDK: no start without well-formed
// credentials, sign-in by its setting, achievements kept in a file of the
// configuration folder across runs (names that the file cannot hold
// refused), rich presence only once started, and the language from its
// setting or LANG.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Nimbo/oVelatro.h"
#include "Support/TestFiles.h"

namespace
{
	using namespace velatro::api;

	// Appends one word per outcome, so comparing the whole text also shows an outcome that came
	// twice or not at all.
	class oCAuthLog : public IAuthListener
	{
	public:
		void OnAuthSuccess() override { m_sLog += "success;"; }
		void OnAuthFailure(FailureReason) override { m_sLog += "failure;"; }
		void OnAuthLost() override { m_sLog += "lost;"; }
		std::string m_sLog;
	};

	// Runs the offline SDK in a temporary folder, with the SDK that was installed before put back
	// afterwards.
	class VelatroOffline : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// With no SDK installed, the free functions used below reach the offline one.
			m_pPrevious = SetSdk(nullptr);
			// Settings from the environment of whoever runs the tests must not decide the results.
			unsetenv("VELATRO_OFFLINE_SIGN_IN");
			unsetenv("VELATRO_OFFLINE_LANGUAGE");
			m_oOptions.clientID = "12345678901234567";
			m_oOptions.clientSecret = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
			m_sFolder = m_oDir.Path() + "Tarn/Store/";
			// Points into m_sFolder, which therefore must not change while the options are in use.
			m_oOptions.configFilePath = m_sFolder.c_str();
		}
		void TearDown() override
		{
			// Has to come before SetSdk, so that it stops the offline SDK and not the one being
			// restored.
			Shutdown();
			SetSdk(m_pPrevious);
		}
		// Started and signed in (or refused), the outcome delivered.
		void Start()
		{
			Init(m_oOptions);
			// Registered before the pump, which is when the outcome is delivered. SignIn gets no
			// listener of its own, so the log hears of it through the registration alone.
			ListenerRegistrar()->Register(AUTH, &m_oAuth);
			User()->SignIn(false, nullptr);
			ProcessData();
		}
		oCTestTempDir m_oDir;
		std::string m_sFolder;
		InitOptions m_oOptions;
		oCAuthLog m_oAuth;
		ISdk* m_pPrevious = nullptr;
	};
}

TEST_F(VelatroOffline, CredentialsAndSignInSetting)
{
	struct Row
	{
		char const* m_szId;
		char const* m_szSecret;
		char const* m_szWhy;
	};
	// Null, empty, too short and wrong letter case: each row has to be refused in the same way.
	Row const bad[] = {
		{nullptr, nullptr, "none"},
		{"", "", "empty"},
		{"1234567890123456", nullptr, "an id of 16 digits"},
		{"12345678901234567", "0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef", "upper-case hexadecimal"},
	};
	for (Row const& row : bad)
	{
		m_oOptions.clientID = row.m_szId;
		m_oOptions.clientSecret = row.m_szSecret;
		m_oAuth.m_sLog.clear();
		Start();
		// A failed Init does not stop the sequence: sign-in still reports a refusal. A single
		// entry also shows that registering again in each round does not bring the outcome twice.
		EXPECT_EQ(m_oAuth.m_sLog, "failure;") << row.m_szWhy;
		EXPECT_FALSE(User()->SignedIn()) << row.m_szWhy;
		// Start made further calls after its Init, so Init is repeated to read its error directly
		// afterwards.
		Init(m_oOptions);
		ASSERT_NE(GetError(), nullptr) << row.m_szWhy << ": said through the error query";
		EXPECT_EQ(GetError()->GetType(), IError::INVALID_ARGUMENT);
		Shutdown();
	}
	m_oOptions.clientID = "12345678901234567";
	m_oOptions.clientSecret = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
	m_oAuth.m_sLog.clear();
	Start();
	EXPECT_EQ(m_oAuth.m_sLog, "success;");
	EXPECT_TRUE(User()->SignedIn());
	Shutdown();
	// Well-formed credentials are still in place, so the refusal can come from the setting alone.
	setenv("VELATRO_OFFLINE_SIGN_IN", "0", 1);
	m_oAuth.m_sLog.clear();
	Start();
	EXPECT_EQ(m_oAuth.m_sLog, "failure;") << "the setting refuses";
	EXPECT_FALSE(User()->SignedIn());
	unsetenv("VELATRO_OFFLINE_SIGN_IN");
}

TEST_F(VelatroOffline, AchievementsAreStoredForTheNextRun)
{
	// Before Start, so the SDK has to refuse it.
	Stats()->SetAchievement("ACH_FINISH_EASY");
	EXPECT_NE(GetError(), nullptr) << "not started";
	Start();
	Stats()->SetAchievement("ACH_FINISH_EASY");
	EXPECT_EQ(GetError(), nullptr);
	// The file holds one name per line, so this one would read back as two names, ACH and FAKE.
	Stats()->SetAchievement("ACH\nFAKE");
	ASSERT_NE(GetError(), nullptr) << "a name the file cannot hold";
	EXPECT_EQ(GetError()->GetType(), IError::INVALID_ARGUMENT);
	Stats()->StoreStatsAndAchievements(nullptr);
	EXPECT_EQ(GetError(), nullptr);
	// The refused name left nothing behind. Nothing in the test creates the folder, so the SDK has
	// to.
	EXPECT_EQ(oTestReadFile(m_sFolder + "Achievements.txt"), "ACH_FINISH_EASY\n");

	// A stop and a start stand for a new run: what was in memory must be gone and the file must
	// remain.
	Shutdown();
	Start();
	bool unlocked = false;
	uint32_t time = 7;
	Stats()->GetAchievement("ACH_FINISH_EASY", unlocked, time, 0);
	EXPECT_FALSE(unlocked) << "not read before the statistics are asked for";
	// This request is what loads the stored names; until then the query above answers false.
	Stats()->RequestUserStatsAndAchievements(0, nullptr);
	Stats()->GetAchievement("ACH_FINISH_EASY", unlocked, time, 0);
	EXPECT_EQ(GetError(), nullptr);
	EXPECT_TRUE(unlocked) << "kept across runs";
	// unlocked is still true from the query before, so an unknown name must actively set it to
	// false.
	Stats()->GetAchievement("ACH_OTHER", unlocked, time, 0);
	EXPECT_FALSE(unlocked);

	Friends()->SetRichPresence("status", "In the menus", nullptr);
	EXPECT_EQ(GetError(), nullptr);
	// A missing key is refused even while the SDK is running.
	Friends()->SetRichPresence(nullptr, "x", nullptr);
	EXPECT_NE(GetError(), nullptr);
	Shutdown();
	Friends()->SetRichPresence("status", "In the menus", nullptr);
	EXPECT_NE(GetError(), nullptr) << "not started";
}

TEST_F(VelatroOffline, LanguageFromItsSettingOrLang)
{
	char const* const lang = std::getenv("LANG");
	// Copied because setenv may invalidate the text that getenv returned; after this, lang serves
	// just to tell whether the variable existed.
	std::string const saved = lang ? lang : "";
	struct Row
	{
		char const* m_szSetting;
		char const* m_szLang;
		char const* m_szName;
	};
	// The setting wins over LANG. The territory counts as well, since pt_BR gives brazilian, and
	// "C" or no variable at all falls back to english.
	Row const rows[] = {
		{"german", "fr_FR.UTF-8", "german"},
		{nullptr, "fr_FR.UTF-8", "french"},
		{nullptr, "pt_BR.UTF-8", "brazilian"},
		{nullptr, "C", "english"},
		{nullptr, nullptr, "english"},
	};
	for (Row const& row : rows)
	{
		row.m_szSetting ? setenv("VELATRO_OFFLINE_LANGUAGE", row.m_szSetting, 1) : unsetenv("VELATRO_OFFLINE_LANGUAGE");
		row.m_szLang ? setenv("LANG", row.m_szLang, 1) : unsetenv("LANG");
		char buffer[64] = {};
		// Asked without Init: the language does not depend on a started SDK.
		Apps()->GetCurrentGameLanguageCopy(buffer, sizeof(buffer), 0);
		EXPECT_STREQ(buffer, row.m_szName) << (row.m_szLang ? row.m_szLang : "no LANG");
	}
	// The last row left both variables unset, so the name is english: three letters and the
	// terminator fill the four bytes.
	char small[4];
	Apps()->GetCurrentGameLanguageCopy(small, sizeof(small), 0);
	EXPECT_STREQ(small, "eng") << "cut to the buffer";
	unsetenv("VELATRO_OFFLINE_LANGUAGE");
	// A variable that was absent is removed again rather than set to an empty text.
	lang ? setenv("LANG", saved.c_str(), 1) : unsetenv("LANG");
}
