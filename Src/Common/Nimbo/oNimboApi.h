#pragma once
// The glue between the engine and the store's game services (oVelatro.h):
// it keeps the application's credentials, starts the SDK and signs the user
// in at start-up (hook 3001), pumps it once a frame from the main scheduler
// (priority 0), publishes the rich-presence status, completes achievements
// for the engine's achievement back end and shuts the SDK down at the end.
//
//     g_oNimboApi.Setup(clientId, clientSecret);   // the game's hook 9999
//     ...                                           // hook 3001: Init; every frame: ProcessData
//     g_oNimboApi.TrySetAchievementComplete(oCTStrLiteral<char>("ACH_FINISH_EASY"));
//
// A failed start or sign-in is said once on standard error (never the
// credentials) and the game carries on signed out: achievements are then
// refused without a call to the SDK and asked again the next time. The SDK
// reports failures through its error query and never throws, so nothing is
// caught here. Main thread only.

#include "Basis/oAchievement.h"
#include "Kernel/Runtime/oSingleton.h"
#include "Kernel/Strings/oString.h"
#include "Nimbo/oVelatro.h"
#include "Threading/oScheduler.h"

class oCRichPresenceValue;

class oCNimboApi : public oIScheduleStep, public oCTSingleton<oCNimboApi, 0>
{
public:
	static constexpr unsigned c_uLanguageBufferSize = 64;
	// The language enumeration's count: a store language not in the table.
	static constexpr unsigned c_uUnknownLanguage = 29;

	oCNimboApi();
	~oCNimboApi() override;

	// Copies both texts; they are handed to the SDK only.
	void Setup(oCTStr<char> const& clientId, oCTStr<char> const& clientSecret);
	// Starts the SDK with the credentials and the per-user folder, registers
	// the authentication listener, signs in, processes once, installs the
	// rich-presence callback and joins the main scheduler.
	void Init();
	// The reverse of Init.
	void ShutDown();
	void StepRun(oSTime const& time) override;
	void Update();

	bool IsSignedIn() const;
	// Set, then stored; false (and nothing stored) when setting fails.
	bool TrySetAchievementComplete(oCTStr<char> const& name);
	// True when the store answered; unlocked written only then.
	bool GetAchievementCompleted(oCTStr<char> const& name, bool& unlocked) const;
	// The language of the store's game language name, or 29.
	unsigned GetGameLanguageEnum() const;
	// Publishes the second text as "status"; nothing when it is empty.
	void _SetRichPresenceStatus(oCRichPresenceValue const& value);

	bool IsStarted() const { return m_bStarted; }
	// The store's folder of this user: the user-data folder + "Tarn/Store/".
	static oCTString<char> ComputeConfigFolder();

private:
	oCTString<char> m_sClientId;
	oCTString<char> m_sClientSecret;
	bool m_bStarted = false;
};

class oCNimboAuthListener : public velatro::api::IAuthListener
{
public:
	void OnAuthSuccess() override;
	// Said once a run on standard error.
	void OnAuthFailure(FailureReason reason) override;
	void OnAuthLost() override {}
	bool m_bFailureReported = false;
};

class oCNimboAchievementsManager : public oIAchievementsManager
{
public:
	oCNimboAchievementsManager() : oIAchievementsManager(true) {}
	bool CanResetProfile() const override { return true; }
	// Nothing to reset on the store.
	void ResetProfile() override {}

protected:
	// The store is not asked: the achievement stays undecided.
	bool _IsAchievementCompleted(oCAchievement const&, bool&) override { return false; }
	// False when signed out, without a call.
	bool _CompleteAchievement(oCAchievement const& achievement) override;
};

// A record of the store's view of one achievement; nothing fills it yet.
struct oCNimboAchievement
{
	oCTString<char> m_sName;
	oCTString<char> m_sDisplayName;
	oCTString<char> m_sDescription;
	bool m_bUnlocked = false;
	bool m_bHidden = false;
	uint64_t m_u64UnlockTime = 0;
};

extern oCNimboApi g_oNimboApi;
extern oCNimboAuthListener g_oNimboAuthListener;
extern oCNimboAchievementsManager g_oNimboAchMgr;
// Store language names by the engine's language enumeration (empty: none).
extern char const* const c_asNimboLanguageNames[29];

// The start-up hook's work (priority 3001): Init, or ShutDown.
void _oInitTermNimboApi(bool start);
// Referred to by the game's start-up file, so that the glue is in the program.
void _oForceLoadNimbo();
// Whether the SDK reports an error for its last call.
bool _oNimboCheckError();
char const* _oNimboGeterrorTypeLabel(unsigned type);
