// The store glue over a recording SDK: the calls of start-up in order, one
// pump a frame after the modules' steps, shut-down in reverse, and the edge
// cases of achievements, rich presence and the store language. A failed
// start is said once on standard error, without the credentials.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Basis/oRichPresence.h"
#include "RecordingVelatro.h"
#include "Nimbo/oNimboApi.h"
#include "Support/TestFiles.h"

namespace
{
	char const* const c_szClientId = "12345678901234567";
	char const* const c_szSecret = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

	// A step of the modules' priority that leaves its mark in the SDK's record.
	class oCMarkStep : public oIScheduleStep
	{
	public:
		// Priority 200 against the glue's 0: the scheduler runs the higher number first, which
		// puts this mark before the pump.
		explicit oCMarkStep(oCRecordingVelatro& sdk) : oIScheduleStep(200, oCTStrLiteral<char>("Module")), m_pSdk(&sdk) {}
		void StepRun(oSTime const&) override { m_pSdk->m_asCalls.push_back("module step"); }
		// Not owned; the recorder has to outlive the step.
		oCRecordingVelatro* m_pSdk;
	};

	// Runs the global glue object against a fresh recorder. The recorder is a member, so it is
	// installed before SetUp and still there when TearDown shuts the glue down.
	class NimboApi : public ::testing::Test
	{
	protected:
		void SetUp() override { g_oNimboApi.Setup(oCTStr<char>(c_szClientId), oCTStr<char>(c_szSecret)); }
		void TearDown() override
		{
			g_oNimboApi.ShutDown();
			// The glue is global, so credentials left in it would carry over into the next test.
			g_oNimboApi.Setup(oCTStr<char>(), oCTStr<char>());
		}
		// Init already delivers the sign-in outcome, because it pumps once itself. Clearing the
		// record afterwards lets a test list just its own calls. With m_bSignInSucceeds off, this
		// leaves the glue started but signed out.
		void SignedIn()
		{
			g_oNimboApi.Init();
			m_oSdk.m_asCalls.clear();
		}
		oCRecordingVelatro m_oSdk;
	};
}

TEST_F(NimboApi, StartsPumpsEachFrameAndStopsInReverse)
{
	std::string id, secret, folder;
	// The texts are copied during the call, so the checks below do not depend on how long the
	// pointers in options stay valid.
	m_oSdk.m_oOnInit = [&](velatro::api::InitOptions const& options) {
		id = options.clientID;
		secret = options.clientSecret;
		folder = options.configFilePath;
	};
	g_oNimboApi.Init();
	// The order matters: the listener has to be registered before the pump, because ProcessData
	// hands the outcome to the listeners registered by then.
	EXPECT_EQ(m_oSdk.m_asCalls, (std::vector<std::string>{"Init", "Register 7", "SignIn 0 null", "ProcessData",
									// The signed-in listener asks for the statistics at once.
									"RequestUserStatsAndAchievements 0 null"}));
	EXPECT_EQ(id, c_szClientId);
	EXPECT_EQ(secret, c_szSecret);
	EXPECT_EQ(folder, oTestStr(oCNimboApi::ComputeConfigFolder())) << "a per-user folder, not the current one";
	EXPECT_NE(folder, ".");
	// 11 is the length of "Tarn/Store/"; the folder must be longer, so something has to stand in
	// front of it.
	EXPECT_TRUE(folder.size() > 11 && folder.compare(folder.size() - 11, 11, "Tarn/Store/") == 0) << folder;
	EXPECT_TRUE(g_oRichPresenceMgr.GetStatusCallback().IsValid()) << "the status callback is installed";
	EXPECT_EQ(g_oNimboApi.GetScheduler(), &oCMainScheduler::GetInstance());
	EXPECT_EQ(g_oNimboApi.GetPriority(), 0);

	oCMarkStep module(m_oSdk);
	oCMainScheduler::GetInstance().AddStep(module);
	m_oSdk.m_asCalls.clear();
	oSTime time;
	for (int frame = 0; frame < 2; ++frame)
		oCMainScheduler::GetInstance().Run(time);
	// The step is a local object in a shared scheduler, so it has to be taken out before it goes
	// out of scope.
	oCMainScheduler::GetInstance().RemoveStep(module);
	EXPECT_EQ(m_oSdk.m_asCalls, (std::vector<std::string>{"module step", "ProcessData", "module step", "ProcessData"}))
		<< "one pump a frame, after the priority-200 steps";

	m_oSdk.m_asCalls.clear();
	g_oNimboApi.ShutDown();
	// The listener is withdrawn while the SDK is still up, then the SDK is stopped.
	EXPECT_EQ(m_oSdk.m_asCalls, (std::vector<std::string>{"Unregister 7", "Shutdown"}));
	EXPECT_FALSE(g_oRichPresenceMgr.GetStatusCallback().IsValid());
	EXPECT_EQ(g_oNimboApi.GetScheduler(), nullptr);
	m_oSdk.m_asCalls.clear();
	g_oNimboApi.ShutDown();
	EXPECT_TRUE(m_oSdk.m_asCalls.empty()) << "a second shut-down does nothing";
}

TEST_F(NimboApi, FailedStartIsSaidOnceWithoutCredentials)
{
	m_oSdk.m_bInitFails = true;
	// Both the start and the sign-in fail, yet one line is expected: the refusal that follows adds
	// nothing.
	m_oSdk.m_bSignInSucceeds = false;
	::testing::internal::CaptureStderr();
	g_oNimboApi.Init();
	// One more pump, which must not repeat the message.
	g_oNimboApi.Update();
	std::string const said = ::testing::internal::GetCapturedStderr();
	// The name in brackets comes from the error's type, through the label table, not from the
	// recorder's own GetName or GetMsg.
	EXPECT_EQ(said, "Store: the game services did not start (UNAUTHORIZED_ACCESS); the game goes on signed out\n");
	EXPECT_EQ(said.find(c_szSecret), std::string::npos);
	EXPECT_EQ(m_oSdk.m_asCalls[1], "Register 7") << "the rest of the start goes on";
	EXPECT_FALSE(g_oNimboApi.IsSignedIn());

	// Init fine, sign-in refused: said once, however often it is refused.
	g_oNimboApi.ShutDown();
	m_oSdk.m_bInitFails = false;
	::testing::internal::CaptureStderr();
	g_oNimboApi.Init();
	// Init has already delivered one refusal through its pump; this second one, sent straight to
	// the listener, must stay silent.
	g_oNimboAuthListener.OnAuthFailure(velatro::api::IAuthListener::FAILURE_REASON_REFUSED);
	EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Store: sign-in failed; the game goes on signed out\n");
}

TEST_F(NimboApi, AchievementsAskTheStoreOnlyWhenTheyCan)
{
	m_oSdk.m_bSignInSucceeds = false;
	::testing::internal::CaptureStderr();
	// The refused sign-in writes its line to standard error, captured and dropped here to keep the
	// output quiet.
	SignedIn();
	::testing::internal::GetCapturedStderr();
	oCAchievement finish(oCTStrLiteral<char>("ACH_FINISH_EASY"));
	finish.Register();
	EXPECT_EQ(oIAchievementsManager::GetGlobal(), &g_oNimboAchMgr) << "the glue is the achievement back end";
	EXPECT_FALSE(g_oNimboAchMgr.CompleteAchievement(finish)) << "signed out";
	EXPECT_EQ(m_oSdk.m_asCalls, (std::vector<std::string>{"SignedIn"})) << "no store call";
	EXPECT_NE(finish.GetState(), oCAchievement::Completed) << "asked again next time";

	// Set directly, without a new sign-in or pump: the glue asks the SDK for the state at the time
	// of the request.
	m_oSdk.m_bSignedIn = true;
	m_oSdk.m_bSetAchievementFails = true;
	m_oSdk.m_asCalls.clear();
	EXPECT_FALSE(g_oNimboAchMgr.CompleteAchievement(finish));
	EXPECT_EQ(m_oSdk.m_asCalls, (std::vector<std::string>{"SignedIn", "SetAchievement ACH_FINISH_EASY"})) << "nothing stored";

	m_oSdk.m_bSetAchievementFails = false;
	m_oSdk.m_bStoreFails = true;
	// Setting succeeded but storing did not, and the call still reports failure, so success means
	// both steps went through.
	EXPECT_FALSE(g_oNimboApi.TrySetAchievementComplete(oCTStrLiteral<char>("ACH_X"))) << "storing failed";
	m_oSdk.m_bStoreFails = false;
	m_oSdk.m_asCalls.clear();
	EXPECT_TRUE(g_oNimboAchMgr.CompleteAchievement(finish));
	EXPECT_EQ(m_oSdk.m_asCalls,
		(std::vector<std::string>{"SignedIn", "SetAchievement ACH_FINISH_EASY", "StoreStatsAndAchievements null"}));
	EXPECT_EQ(finish.GetState(), oCAchievement::Completed);

	bool unlocked = false;
	m_oSdk.m_bUnlocked = true;
	m_oSdk.m_asCalls.clear();
	// The sign-in state is not asked for here, unlike when an achievement is completed: the record
	// holds the one query.
	EXPECT_TRUE(g_oNimboApi.GetAchievementCompleted(oCTStrLiteral<char>("ACH_X"), unlocked));
	EXPECT_TRUE(unlocked);
	EXPECT_EQ(m_oSdk.m_asCalls, (std::vector<std::string>{"GetAchievement ACH_X 0 0 0"})) << "flag false and time 0 beforehand";
	// This switch makes the recorder's GetAchievement fail as well. m_bUnlocked is still true, so
	// an answer written despite the failure would show.
	m_oSdk.m_bSetAchievementFails = true;
	unlocked = false;
	EXPECT_FALSE(g_oNimboApi.GetAchievementCompleted(oCTStrLiteral<char>("ACH_X"), unlocked));
	EXPECT_FALSE(unlocked) << "left alone without an answer";

	bool completed = false;
	// False although the achievement is already in the Completed state: the return value says
	// whether there is an answer.
	EXPECT_FALSE(g_oNimboAchMgr.IsAchievementCompleted(finish, completed)) << "the store is not asked";
	EXPECT_TRUE(g_oNimboAchMgr.CanResetProfile());
	m_oSdk.m_asCalls.clear();
	g_oNimboAchMgr.ResetProfile();
	EXPECT_TRUE(m_oSdk.m_asCalls.empty()) << "nothing is reset";
	// finish is a local object that was registered above, so it has to leave the registry before
	// it is destroyed.
	finish.Unregister();
}

TEST_F(NimboApi, RichPresenceAndStoreLanguage)
{
	SignedIn();
	g_oRichPresenceMgr.SetStatus(oCRichPresenceValue(oCTStrLiteral<char>("play"), oCTStrLiteral<char>("level")));
	EXPECT_TRUE(m_oSdk.m_asCalls.empty()) << "an empty second text publishes nothing";
	g_oRichPresenceMgr.SetStatus(
		oCRichPresenceValue(oCTStrLiteral<char>("menu"), oCTStrLiteral<char>("In the menus"), oCTStrLiteral<char>("main")));
	// Of the three texts just the middle one reaches the SDK, under the key "status".
	EXPECT_EQ(m_oSdk.m_asCalls, (std::vector<std::string>{"SetRichPresence status In the menus null"}));

	struct Row
	{
		// Owned text, because the last row builds its name at run time.
		std::string m_sName;
		unsigned m_uLanguage;
		char const* m_szWhy;
	};
	Row const rows[] = {
		{"english", 0, "the first entry"},
		{"russian", 18, "a text language of the game"},
		{"brazilian", 23, ""},
		{"French", 29, "the comparison keeps case"},
		{"klingon", 29, "not in the table"},
		{"", 29, "empty: not the empty entries of the table"},
		{std::string(64, 'e'), 29, "64 characters: cut to 63 in the buffer, not a name"},
	};
	// 29 is the answer for a name without a match. Every round expects a fresh query, so the
	// language must not be remembered between calls.
	for (Row const& row : rows)
	{
		m_oSdk.m_sLanguage = row.m_sName;
		m_oSdk.m_asCalls.clear();
		EXPECT_EQ(g_oNimboApi.GetGameLanguageEnum(), row.m_uLanguage) << row.m_sName << ": " << row.m_szWhy;
		EXPECT_EQ(m_oSdk.m_asCalls, (std::vector<std::string>{"GetCurrentGameLanguageCopy 64 0"}));
	}
	EXPECT_STREQ(_oNimboGeterrorTypeLabel(0), "UNAUTHORIZED_ACCESS");
	EXPECT_STREQ(_oNimboGeterrorTypeLabel(3), "RUNTIME_ERROR");
	// 4 is one past the last named type and falls back to the generic label.
	EXPECT_STREQ(_oNimboGeterrorTypeLabel(4), "UNKNOWN_ERROR");
}
