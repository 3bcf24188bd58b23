// The offline stand-in of the store's game-services SDK. It starts only with
// well-formed credentials (a client id of 17 decimal digits and a secret of
// 64 lowercase hexadecimal digits); signing in then succeeds unless the
// setting VELATRO_OFFLINE_SIGN_IN is "0". Achievements are set on the signed
// in user and stored, one name a line, in "Achievements.txt" of the
// configuration folder (written to a temporary file and renamed over it).
// Rich presence is recorded. The game language is the setting
// VELATRO_OFFLINE_LANGUAGE, else the language of LANG, else "english".

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "Nimbo/oVelatro.h"

namespace velatro::api
{
	namespace
	{
		class oCOfflineError : public IError
		{
		public:
			char const* GetName() const override { return m_szName; }
			char const* GetMsg() const override { return m_szMessage; }
			Type GetType() const override { return m_eType; }

			char const* m_szName = "";
			char const* m_szMessage = "";
			Type m_eType = RUNTIME_ERROR;
		};

		bool oIsDigits(char const* text, size_t count, bool hex)
		{
			if (!text || std::strlen(text) != count)
				return false;
			for (size_t i = 0; i < count; ++i)
			{
				char const c = text[i];
				if (!((c >= '0' && c <= '9') || (hex && c >= 'a' && c <= 'f')))
					return false;
			}
			return true;
		}

		// Names the file can hold one a line.
		bool oIsAchievementName(char const* name)
		{
			if (!name || !*name || std::strlen(name) > 128)
				return false;
			for (char const* c = name; *c; ++c)
				if (!((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '_'))
					return false;
			return true;
		}

		char const* oStoreLanguageOfLang(char const* lang)
		{
			struct oSLang
			{
				char const* m_szCode;
				char const* m_szName;
			};
			static oSLang const c_aLangs[] = {{"pt_BR", "brazilian"}, {"zh_TW", "tchinese"}, {"zh", "schinese"}, {"en", "english"},
				{"fr", "french"}, {"de", "german"}, {"es", "spanish"}, {"it", "italian"}, {"pt", "portuguese"}, {"nl", "dutch"},
				{"nb", "norwegian"}, {"sv", "swedish"}, {"fi", "finnish"}, {"pl", "polish"}, {"cs", "czech"}, {"el", "greek"},
				{"ro", "romanian"}, {"bg", "bulgarian"}, {"hu", "hungarian"}, {"uk", "ukrainian"}, {"ru", "russian"}, {"ja", "japanese"},
				{"ko", "koreana"}, {"da", "danish"}, {"th", "thai"}, {"tr", "turkish"}};
			if (lang)
				for (oSLang const& entry : c_aLangs)
					if (std::strncmp(lang, entry.m_szCode, std::strlen(entry.m_szCode)) == 0)
						return entry.m_szName;
			return "english";
		}

		class oCOfflineSdk : public ISdk, IListenerRegistrar, IUser, IStats, IFriends, IApps
		{
		public:
			// --- the SDK ---------------------------------------------------------------
			void Init(InitOptions const& options) override
			{
				_Clear();
				if (!oIsDigits(options.clientID, 17, false) || !oIsDigits(options.clientSecret, 64, true))
					return _Fail(IError::INVALID_ARGUMENT, "no valid client credentials");
				m_bInitialized = true;
				m_sFolder = options.configFilePath ? options.configFilePath : "";
				if (!m_sFolder.empty() && m_sFolder.back() != '/')
					m_sFolder += '/';
			}
			IListenerRegistrar* ListenerRegistrar() override { return this; }
			IUser* User() override { return this; }
			IStats* Stats() override { return this; }
			IFriends* Friends() override { return this; }
			IApps* Apps() override { return this; }
			IError const* GetError() override { return m_bError ? &m_oError : nullptr; }
			void ProcessData() override
			{
				_Clear();
				if (m_eSignIn == oESignIn::None)
					return;
				bool const success = m_eSignIn == oESignIn::Succeeds;
				m_eSignIn = oESignIn::None;
				m_bSignedIn = success;
				// Listeners may unregister themselves from their call.
				std::vector<IAuthListener*> const listeners = m_pSignInListener ? std::vector<IAuthListener*>{m_pSignInListener} : _AuthListeners();
				m_pSignInListener = nullptr;
				for (IAuthListener* listener : listeners)
					success ? listener->OnAuthSuccess() : listener->OnAuthFailure(IAuthListener::FAILURE_REASON_REFUSED);
			}
			void Shutdown() override
			{
				_Clear();
				m_bInitialized = m_bSignedIn = false;
				m_eSignIn = oESignIn::None;
				m_aListeners.clear();
				m_asUnlocked.clear();
				m_asPresence.clear();
			}

			// --- listeners ----------------------------------------------------------------
			void Register(ListenerType type, IVelatroListener* listener) override
			{
				_Clear();
				if (listener)
					m_aListeners.emplace_back(type, listener);
			}
			void Unregister(ListenerType type, IVelatroListener* listener) override
			{
				_Clear();
				for (size_t i = 0; i < m_aListeners.size(); ++i)
					if (m_aListeners[i].first == type && m_aListeners[i].second == listener)
					{
						m_aListeners.erase(m_aListeners.begin() + long(i));
						return;
					}
			}

			// --- user --------------------------------------------------------------------
			void SignIn(bool, IAuthListener* listener) override
			{
				_Clear();
				char const* setting = std::getenv("VELATRO_OFFLINE_SIGN_IN");
				m_eSignIn = m_bInitialized && !(setting && std::strcmp(setting, "0") == 0) ? oESignIn::Succeeds : oESignIn::Fails;
				m_pSignInListener = listener;
			}
			bool SignedIn() override { return m_bSignedIn; }

			// --- statistics ------------------------------------------------------------------
			void RequestUserStatsAndAchievements(UserID, IVelatroListener*) override
			{
				_Clear();
				if (!m_bSignedIn)
					return _Fail(IError::INVALID_STATE, "not signed in");
				m_asUnlocked.clear();
				if (std::FILE* file = std::fopen(_AchievementsPath().c_str(), "r"))
				{
					char line[160];
					while (std::fgets(line, sizeof(line), file))
					{
						line[std::strcspn(line, "\r\n")] = 0;
						if (oIsAchievementName(line))
							m_asUnlocked.emplace_back(line);
					}
					std::fclose(file);
				}
			}
			void SetAchievement(char const* name) override
			{
				_Clear();
				if (!m_bSignedIn)
					return _Fail(IError::INVALID_STATE, "not signed in");
				if (!oIsAchievementName(name))
					return _Fail(IError::INVALID_ARGUMENT, "not an achievement name");
				if (!_IsUnlocked(name))
					m_asUnlocked.emplace_back(name);
			}
			void StoreStatsAndAchievements(IVelatroListener*) override
			{
				_Clear();
				if (!m_bSignedIn)
					return _Fail(IError::INVALID_STATE, "not signed in");
				if (m_sFolder.empty())
					return _Fail(IError::RUNTIME_ERROR, "no configuration folder");
				_CreateFolders(m_sFolder);
				std::string const path = _AchievementsPath(), temporary = path + ".tmp";
				std::FILE* file = std::fopen(temporary.c_str(), "w");
				bool written = file != nullptr;
				for (std::string const& name : m_asUnlocked)
					written = written && std::fprintf(file, "%s\n", name.c_str()) > 0;
				if (file)
					written = std::fclose(file) == 0 && written;
				if (!written || std::rename(temporary.c_str(), path.c_str()) != 0)
				{
					std::remove(temporary.c_str());
					return _Fail(IError::RUNTIME_ERROR, "the achievements were not stored");
				}
			}
			void GetAchievement(char const* name, bool& unlocked, uint32_t& unlockTime, UserID) override
			{
				_Clear();
				if (!m_bSignedIn)
					return _Fail(IError::INVALID_STATE, "not signed in");
				unlocked = name && _IsUnlocked(name);
				unlockTime = 0;
			}

			// --- friends and applications ------------------------------------------------------
			void SetRichPresence(char const* key, char const* value, IVelatroListener*) override
			{
				_Clear();
				if (!m_bInitialized)
					return _Fail(IError::INVALID_STATE, "not initialised");
				if (!key || !value)
					return _Fail(IError::INVALID_ARGUMENT, "no key or value");
				for (auto& entry : m_asPresence)
					if (entry.first == key)
					{
						entry.second = value;
						return;
					}
				m_asPresence.emplace_back(key, value);
			}
			void GetCurrentGameLanguageCopy(char* buffer, uint32_t size, ProductID) override
			{
				_Clear();
				if (!buffer || size == 0)
					return _Fail(IError::INVALID_ARGUMENT, "no buffer");
				char const* setting = std::getenv("VELATRO_OFFLINE_LANGUAGE");
				char const* name = setting && *setting ? setting : oStoreLanguageOfLang(std::getenv("LANG"));
				std::snprintf(buffer, size, "%s", name);
			}

		private:
			enum class oESignIn
			{
				None,
				Succeeds,
				Fails,
			};

			void _Clear() { m_bError = false; }
			void _Fail(IError::Type type, char const* message)
			{
				static char const* const c_aszNames[] = {"UNAUTHORIZED_ACCESS", "INVALID_ARGUMENT", "INVALID_STATE", "RUNTIME_ERROR"};
				m_bError = true;
				m_oError.m_eType = type;
				m_oError.m_szName = c_aszNames[type];
				m_oError.m_szMessage = message;
			}
			std::vector<IAuthListener*> _AuthListeners() const
			{
				std::vector<IAuthListener*> out;
				for (auto const& entry : m_aListeners)
					if (entry.first == AUTH)
						out.push_back(static_cast<IAuthListener*>(entry.second));
				return out;
			}
			bool _IsUnlocked(char const* name) const
			{
				for (std::string const& unlocked : m_asUnlocked)
					if (unlocked == name)
						return true;
				return false;
			}
			std::string _AchievementsPath() const { return m_sFolder + "Achievements.txt"; }
			static void _CreateFolders(std::string const& folder)
			{
				for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1))
					mkdir(folder.substr(0, at).c_str(), 0700);
			}

			bool m_bInitialized = false;
			bool m_bSignedIn = false;
			oESignIn m_eSignIn = oESignIn::None;
			IAuthListener* m_pSignInListener = nullptr;
			std::string m_sFolder;
			std::vector<std::pair<ListenerType, IVelatroListener*>> m_aListeners;
			std::vector<std::string> m_asUnlocked;
			std::vector<std::pair<std::string, std::string>> m_asPresence;
			bool m_bError = false;
			oCOfflineError m_oError;
		};

		ISdk* s_pSdk = nullptr;
	}

	ISdk& GetOfflineSdk()
	{
		static oCOfflineSdk s_oSdk;
		return s_oSdk;
	}

	ISdk* SetSdk(ISdk* sdk)
	{
		ISdk* const previous = s_pSdk;
		s_pSdk = sdk;
		return previous;
	}

	ISdk& GetSdk() { return s_pSdk ? *s_pSdk : GetOfflineSdk(); }

	void Init(InitOptions const& options) { GetSdk().Init(options); }
	IListenerRegistrar* ListenerRegistrar() { return GetSdk().ListenerRegistrar(); }
	IUser* User() { return GetSdk().User(); }
	void ProcessData() { GetSdk().ProcessData(); }
	IStats* Stats() { return GetSdk().Stats(); }
	IFriends* Friends() { return GetSdk().Friends(); }
	IApps* Apps() { return GetSdk().Apps(); }
	IError const* GetError() { return GetSdk().GetError(); }
	void Shutdown() { GetSdk().Shutdown(); }
}
