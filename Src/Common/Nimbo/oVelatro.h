#pragma once
// The subset of the store's game-services SDK (velatro::api) that the game
// calls. No such SDK is installed here: the calls go to the current SDK
// object, by default an offline stand-in (oVelatroOffline.cpp) that keeps
// everything on this machine. SetSdk installs another one, as tests do with
// a recording fake:
//
//     velatro::api::ISdk* previous = velatro::api::SetSdk(&fake);
//     ...
//     velatro::api::SetSdk(previous);
//
// The SDK owns the interface objects it returns (callers keep none) and
// reports the failure of the last call through GetError (null: none); it
// never throws. The caller owns the listeners it registers. Main thread only.

#include <cstdint>

namespace velatro::api
{
	typedef uint64_t ProductID;
	typedef uint64_t UserID;

	// Listener types; the authentication listener is type 7.
	typedef unsigned ListenerType;
	constexpr ListenerType AUTH = 7;

	struct InitOptions
	{
		char const* clientID = nullptr;
		char const* clientSecret = nullptr;
		// Where the SDK keeps its files.
		char const* configFilePath = nullptr;
		void* reserved1 = nullptr;
		void* reserved2 = nullptr;
	};

	class IError
	{
	public:
		enum Type
		{
			UNAUTHORIZED_ACCESS,
			INVALID_ARGUMENT,
			INVALID_STATE,
			RUNTIME_ERROR,
		};
		virtual ~IError() = default;
		virtual char const* GetName() const = 0;
		virtual char const* GetMsg() const = 0;
		virtual Type GetType() const = 0;
	};

	class IVelatroListener
	{
	public:
		virtual ~IVelatroListener() = default;
	};

	class IAuthListener : public IVelatroListener
	{
	public:
		enum FailureReason
		{
			FAILURE_REASON_UNDEFINED,
			FAILURE_REASON_NO_CREDENTIALS,
			FAILURE_REASON_REFUSED,
		};
		virtual void OnAuthSuccess() = 0;
		virtual void OnAuthFailure(FailureReason reason) = 0;
		virtual void OnAuthLost() = 0;
	};

	class IListenerRegistrar
	{
	public:
		virtual ~IListenerRegistrar() = default;
		virtual void Register(ListenerType type, IVelatroListener* listener) = 0;
		virtual void Unregister(ListenerType type, IVelatroListener* listener) = 0;
	};

	class IUser
	{
	public:
		virtual ~IUser() = default;
		// The outcome reaches the listener, or the registered authentication
		// listeners when it is null, in a later ProcessData.
		virtual void SignIn(bool requireOnline, IAuthListener* listener) = 0;
		virtual bool SignedIn() = 0;
	};

	class IStats
	{
	public:
		virtual ~IStats() = default;
		virtual void RequestUserStatsAndAchievements(UserID user, IVelatroListener* listener) = 0;
		virtual void SetAchievement(char const* name) = 0;
		virtual void StoreStatsAndAchievements(IVelatroListener* listener) = 0;
		virtual void GetAchievement(char const* name, bool& unlocked, uint32_t& unlockTime, UserID user) = 0;
	};

	class IFriends
	{
	public:
		virtual ~IFriends() = default;
		virtual void SetRichPresence(char const* key, char const* value, IVelatroListener* listener) = 0;
	};

	class IApps
	{
	public:
		virtual ~IApps() = default;
		// The language's name, cut to size - 1 characters and ended by a zero.
		virtual void GetCurrentGameLanguageCopy(char* buffer, uint32_t size, ProductID product) = 0;
	};

	// The whole SDK as one object: the seam behind the free functions.
	class ISdk
	{
	public:
		virtual ~ISdk() = default;
		virtual void Init(InitOptions const& options) = 0;
		virtual IListenerRegistrar* ListenerRegistrar() = 0;
		virtual IUser* User() = 0;
		virtual void ProcessData() = 0;
		virtual IStats* Stats() = 0;
		virtual IFriends* Friends() = 0;
		virtual IApps* Apps() = 0;
		virtual IError const* GetError() = 0;
		virtual void Shutdown() = 0;
	};

	// Installs an SDK (null: the offline stand-in); answers the one before.
	ISdk* SetSdk(ISdk* sdk);
	ISdk& GetSdk();
	ISdk& GetOfflineSdk();

	void Init(InitOptions const& options);
	IListenerRegistrar* ListenerRegistrar();
	IUser* User();
	void ProcessData();
	IStats* Stats();
	IFriends* Friends();
	IApps* Apps();
	IError const* GetError();
	void Shutdown();
}
