#include "Nimbo/oNimboApi.h"

#include <cstdio>
#include <cstring>

#include "Basis/oRichPresence.h"
#include "Files/oFile.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

oCNimboApi g_oNimboApi;
oCNimboAuthListener g_oNimboAuthListener;
oCNimboAchievementsManager g_oNimboAchMgr;

char const* const c_asNimboLanguageNames[29] = {"english", "french", "german", "spanish", "italian", "portuguese", "dutch", "norwegian",
	"swedish", "finnish", "polish", "czech", "", "greek", "romanian", "bulgarian", "hungarian", "ukrainian", "russian", "japanese",
	"schinese", "tchinese", "koreana", "brazilian", "danish", "thai", "turkish", "", ""};

namespace
{
	oCGlobalFunction g_oNimboHook(&_oInitTermNimboApi, oStartup::c_uStoreServices, nullptr);

	void oReportStoreError(char const* what)
	{
		velatro::api::IError const* error = velatro::api::GetError();
		std::fprintf(stderr, "Store: %s (%s); the game goes on signed out\n", what,
			error ? _oNimboGeterrorTypeLabel(unsigned(error->GetType())) : "no reason given");
	}
}

void _oForceLoadNimbo() {}

bool _oNimboCheckError() { return velatro::api::GetError() != nullptr; }

char const* _oNimboGeterrorTypeLabel(unsigned type)
{
	static char const* const c_aszLabels[] = {"UNAUTHORIZED_ACCESS", "INVALID_ARGUMENT", "INVALID_STATE", "RUNTIME_ERROR"};
	return type < 4 ? c_aszLabels[type] : "UNKNOWN_ERROR";
}

void _oInitTermNimboApi(bool start)
{
	if (start)
		g_oNimboApi.Init();
	else
		g_oNimboApi.ShutDown();
}

// --- the glue ------------------------------------------------------------------------------

oCNimboApi::oCNimboApi() : oIScheduleStep(0, oCTStrLiteral<char>("Velatro")) {}

oCNimboApi::~oCNimboApi() = default;

void oCNimboApi::Setup(oCTStr<char> const& clientId, oCTStr<char> const& clientSecret)
{
	m_sClientId = clientId;
	m_sClientSecret = clientSecret;
}

oCTString<char> oCNimboApi::ComputeConfigFolder()
{
	oCTString<char> folder = oFile::GetCurrentUserDirectory();
	folder += "Tarn/Store/";
	return folder;
}

void oCNimboApi::Init()
{
	oCTString<char> const folder = ComputeConfigFolder();
	velatro::api::InitOptions options;
	options.clientID = m_sClientId.GetPtr();
	options.clientSecret = m_sClientSecret.GetPtr();
	options.configFilePath = folder.GetPtr();
	velatro::api::Init(options);
	bool const failed = _oNimboCheckError();
	if (failed)
		oReportStoreError("the game services did not start");
	// Signing in cannot work either then: one line is enough.
	g_oNimboAuthListener.m_bFailureReported = failed;
	velatro::api::ListenerRegistrar()->Register(velatro::api::AUTH, &g_oNimboAuthListener);
	velatro::api::User()->SignIn(false, nullptr);
	velatro::api::ProcessData();
	g_oRichPresenceMgr.SetStatusCallback(oCRichPresenceManager::oTStatusCall(this, &oCNimboApi::_SetRichPresenceStatus));
	oCMainScheduler::GetInstance().AddStep(*this);
	m_bStarted = true;
}

void oCNimboApi::ShutDown()
{
	if (!m_bStarted)
		return;
	m_bStarted = false;
	g_oRichPresenceMgr.SetStatusCallback(oCRichPresenceManager::oTStatusCall());
	oCMainScheduler::GetInstance().RemoveStep(*this);
	velatro::api::ListenerRegistrar()->Unregister(velatro::api::AUTH, &g_oNimboAuthListener);
	velatro::api::Shutdown();
}

void oCNimboApi::StepRun(oSTime const&) { Update(); }

void oCNimboApi::Update() { velatro::api::ProcessData(); }

bool oCNimboApi::IsSignedIn() const { return velatro::api::User()->SignedIn(); }

bool oCNimboApi::TrySetAchievementComplete(oCTStr<char> const& name)
{
	oCTString<char> const text(name);
	velatro::api::Stats()->SetAchievement(text.GetPtr());
	if (_oNimboCheckError())
		return false;
	velatro::api::Stats()->StoreStatsAndAchievements(nullptr);
	return !_oNimboCheckError();
}

bool oCNimboApi::GetAchievementCompleted(oCTStr<char> const& name, bool& unlocked) const
{
	oCTString<char> const text(name);
	bool flag = false;
	uint32_t time = 0;
	velatro::api::Stats()->GetAchievement(text.GetPtr(), flag, time, 0);
	if (_oNimboCheckError())
		return false;
	unlocked = flag;
	return true;
}

unsigned oCNimboApi::GetGameLanguageEnum() const
{
	char buffer[c_uLanguageBufferSize] = {};
	velatro::api::Apps()->GetCurrentGameLanguageCopy(buffer, c_uLanguageBufferSize, 0);
	// Whatever the SDK wrote, the text ends inside the buffer.
	buffer[c_uLanguageBufferSize - 1] = 0;
	if (!buffer[0])
		return c_uUnknownLanguage;
	for (unsigned i = 0; i < c_uUnknownLanguage; ++i)
		if (std::strcmp(buffer, c_asNimboLanguageNames[i]) == 0)
			return i;
	return c_uUnknownLanguage;
}

void oCNimboApi::_SetRichPresenceStatus(oCRichPresenceValue const& value)
{
	if (value.m_sStatus.IsEmpty())
		return;
	velatro::api::Friends()->SetRichPresence("status", value.m_sStatus.GetPtr(), nullptr);
}

// --- listener and achievements ----------------------------------------------------------

void oCNimboAuthListener::OnAuthSuccess() { velatro::api::Stats()->RequestUserStatsAndAchievements(0, nullptr); }

void oCNimboAuthListener::OnAuthFailure(FailureReason)
{
	if (m_bFailureReported)
		return;
	m_bFailureReported = true;
	std::fprintf(stderr, "Store: sign-in failed; the game goes on signed out\n");
}

bool oCNimboAchievementsManager::_CompleteAchievement(oCAchievement const& achievement)
{
	if (!g_oNimboApi.IsSignedIn())
		return false;
	return g_oNimboApi.TrySetAchievementComplete(achievement.GetName());
}
