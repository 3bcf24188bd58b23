/*
 * One object plays all the SDK's interfaces, so calls made through different ones end up in a
 * single ordered record. Each recorded call first clears the error, and a call told to fail then
 * sets it, so GetError speaks of the latest recorded call. Sign-in takes two steps: SignIn marks
 * it pending, and the next ProcessData settles the state and informs the listeners.
 */
#pragma once
// A recording stand-in for the whole store SDK: every call is appended to
// m_asCalls as one line ("Init", "Register 7", "SignIn 0 null",
// "SetAchievement ACH_X" ...), with knobs for what the SDK answers. Install
// it with velatro::api::SetSdk; SignIn's outcome is delivered to the
// registered authentication listeners by the next ProcessData.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Nimbo/oVelatro.h"

// The interfaces other than ISdk are inherited privately, so outside code gets at them through the
// accessors, which return this object.
class oCRecordingVelatro : public velatro::api::ISdk,
						   velatro::api::IListenerRegistrar,
						   velatro::api::IUser,
						   velatro::api::IStats,
						   velatro::api::IFriends,
						   velatro::api::IApps
{
public:
	// Installs itself and remembers the SDK it replaces; the destructor puts that one back. Nested
	// recorders must therefore be destroyed in reverse order of creation.
	oCRecordingVelatro() { m_pPrevious = velatro::api::SetSdk(this); }
	~oCRecordingVelatro() override { velatro::api::SetSdk(m_pPrevious); }

	// --- knobs ----------------------------------------------------------------------
	bool m_bInitFails = false;
	// Read when ProcessData delivers the outcome, not when SignIn is called.
	bool m_bSignInSucceeds = true;
	// Makes GetAchievement fail too.
	bool m_bSetAchievementFails = false;
	bool m_bStoreFails = false;
	bool m_bUnlocked = false;
	std::string m_sLanguage = "english";
	// Called at Init (for traces of what was set up before it).
	std::function<void(velatro::api::InitOptions const&)> m_oOnInit;

	std::vector<std::string> m_asCalls;
	// Not owned: a listener must stay alive until it is unregistered or the recorder is no longer
	// pumped.
	std::vector<velatro::api::IVelatroListener*> m_apAuthListeners;
	// Set by ProcessData, but open to tests that want to change the state without a sign-in.
	bool m_bSignedIn = false;

	// --- the SDK -------------------------------------------------------------------------
	void Init(velatro::api::InitOptions const& options) override
	{
		// Recorded before the callback runs and before any failure is set, because _Call clears
		// the error.
		_Call("Init");
		if (m_oOnInit)
			m_oOnInit(options);
		if (m_bInitFails)
			_Fail(velatro::api::IError::UNAUTHORIZED_ACCESS);
	}
	velatro::api::IListenerRegistrar* ListenerRegistrar() override { return this; }
	velatro::api::IUser* User() override { return this; }
	velatro::api::IStats* Stats() override { return this; }
	velatro::api::IFriends* Friends() override { return this; }
	velatro::api::IApps* Apps() override { return this; }
	// Not recorded, so asking neither adds a line nor clears the error. The pointer refers to one
	// shared object, whose type the next failure overwrites.
	velatro::api::IError const* GetError() override { return m_bError ? &m_oError : nullptr; }
	void ProcessData() override
	{
		_Call("ProcessData");
		if (!m_bSignInPending)
			return;
		// Cleared before the listeners run, so that a SignIn made from a callback stays pending
		// for the next pump.
		m_bSignInPending = false;
		m_bSignedIn = m_bSignInSucceeds;
		// Iterates over a copy, because a listener may register or unregister from its callback
		// and change the vector.
		for (velatro::api::IVelatroListener* listener : std::vector<velatro::api::IVelatroListener*>(m_apAuthListeners))
		{
			// The cast holds because Register stores listeners of type AUTH and no others.
			auto* auth = static_cast<velatro::api::IAuthListener*>(listener);
			m_bSignInSucceeds ? auth->OnAuthSuccess() : auth->OnAuthFailure(velatro::api::IAuthListener::FAILURE_REASON_REFUSED);
		}
	}
	// Just recorded: the signed-in state and the listeners remain as they were.
	void Shutdown() override { _Call("Shutdown"); }

	void Register(velatro::api::ListenerType type, velatro::api::IVelatroListener* listener) override
	{
		// The number of the type goes into the record, whatever the type; further on, only AUTH
		// listeners are kept.
		_Call("Register " + std::to_string(type));
		if (type == velatro::api::AUTH)
			m_apAuthListeners.push_back(listener);
	}
	void Unregister(velatro::api::ListenerType type, velatro::api::IVelatroListener* listener) override
	{
		_Call("Unregister " + std::to_string(type));
		for (size_t i = 0; i < m_apAuthListeners.size(); ++i)
			if (type == velatro::api::AUTH && m_apAuthListeners[i] == listener)
				m_apAuthListeners.erase(m_apAuthListeners.begin() + long(i));
	}
	void SignIn(bool requireOnline, velatro::api::IAuthListener* listener) override
	{
		// The listener given here is noted as present or null but not called; the outcome goes to
		// the registered ones.
		_Call(std::string("SignIn ") + (requireOnline ? "1" : "0") + (listener ? " listener" : " null"));
		m_bSignInPending = true;
	}
	bool SignedIn() override
	{
		_Call("SignedIn");
		return m_bSignedIn;
	}
	void RequestUserStatsAndAchievements(velatro::api::UserID user, velatro::api::IVelatroListener* listener) override
	{
		_Call("RequestUserStatsAndAchievements " + std::to_string(user) + (listener ? " listener" : " null"));
	}
	void SetAchievement(char const* name) override
	{
		// name must not be null, since it is appended to a std::string.
		_Call(std::string("SetAchievement ") + name);
		if (m_bSetAchievementFails)
			_Fail(velatro::api::IError::INVALID_STATE);
	}
	void StoreStatsAndAchievements(velatro::api::IVelatroListener* listener) override
	{
		_Call(std::string("StoreStatsAndAchievements") + (listener ? " listener" : " null"));
		if (m_bStoreFails)
			_Fail(velatro::api::IError::RUNTIME_ERROR);
	}
	void GetAchievement(char const* name, bool& unlocked, uint32_t& unlockTime, velatro::api::UserID user) override
	{
		// Writes down the values the caller passed in before they are replaced, so a test can see
		// how they were initialized.
		_Call(std::string("GetAchievement ") + name + " " + (unlocked ? "1" : "0") + " " + std::to_string(unlockTime) + " " +
			  std::to_string(user));
		// On failure both outputs keep the caller's values.
		if (m_bSetAchievementFails)
			return _Fail(velatro::api::IError::INVALID_STATE);
		unlocked = m_bUnlocked;
		unlockTime = 1234;
	}
	void SetRichPresence(char const* key, char const* value, velatro::api::IVelatroListener* listener) override
	{
		_Call(std::string("SetRichPresence ") + key + " " + value + (listener ? " listener" : " null"));
	}
	void GetCurrentGameLanguageCopy(char* buffer, uint32_t size, velatro::api::ProductID product) override
	{
		_Call("GetCurrentGameLanguageCopy " + std::to_string(size) + " " + std::to_string(product));
		// Cuts the name to size - 1 characters and terminates it: 64 characters into a buffer of
		// 64 leave 63.
		std::snprintf(buffer, size, "%s", m_sLanguage.c_str());
	}

private:
	class oCError : public velatro::api::IError
	{
	public:
		char const* GetName() const override { return "error"; }
		char const* GetMsg() const override { return "recorded failure"; }
		Type GetType() const override { return m_eType; }
		Type m_eType = RUNTIME_ERROR;
	};

	// Starts each recorded call with a clean error state, so a failure has to be set after it.
	void _Call(std::string const& line)
	{
		m_bError = false;
		m_asCalls.push_back(line);
	}
	// Call after _Call, which would otherwise wipe the error again.
	void _Fail(velatro::api::IError::Type type)
	{
		m_bError = true;
		m_oError.m_eType = type;
	}

	velatro::api::ISdk* m_pPrevious = nullptr;
	bool m_bSignInPending = false;
	bool m_bError = false;
	oCError m_oError;
};
