#pragma once
// Languages and localisation kinds. oSLanguage is the fixed table of 29
// languages (symbol for file names and the command line, display label, store
// language name); oLocal keeps the localisation kinds: named channels ("SYS"
// for the system language, the game's text and voice languages...) that each
// have available languages, a current language and change notifiers.

#include "Kernel/Runtime/oCall.h"
#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

struct oSLanguage
{
	enum EType : unsigned int
	{
		EN = 0,
		FR,
		DE,
		ES,
		IT,
		PT,
		NL,
		NO,
		SV,
		FI,
		PL,
		CZ,
		SK,
		EL,
		RO,
		BG,
		HU,
		UK,
		RU,
		JP,
		ZH_S,
		ZH_T,
		KO,
		PT_BR,
		DA,
		TH,
		TR,
		C0,
		C1,
		Count = 29,
		None = 29,
	};

	static oCTStr<char> GetSymbol(EType language);
	static oCTStr<char> GetLabel(EType language);
	static oCTStr<char> GetStoreLanguageName(EType language);
	// Symbols ignore ASCII case; labels and store names are exact. None when
	// nothing matches (an empty store name finds Slovak, whose name is empty).
	static EType FindLanguageFromSymbol(char const* symbol);
	static EType FindLanguageFromLabel(oCTStr<char> const& label);
	static EType FindLanguageFromStoreLanguageName(oCTStr<char> const& storeName);
};

extern oCTStr<char> const c_asLanguageSymbol[oSLanguage::Count];
extern oCTStr<char> const c_asLanguageLabel[oSLanguage::Count];
extern oCTStr<char> const c_asStoreLanguageNames[oSLanguage::Count]; // the digital store's language names
extern oCTStr<char> const c_asAmericaCountryCodes[55];

// Kind name, previous language, new language.
typedef oCTCall3<oCTStr<char> const&, oSLanguage::EType, oSLanguage::EType, void> oTLocalKindNotifier;

class oCLocalKind
{
public:
	oCTString<char> m_sName;
	oSLanguage::EType m_eCurrent;
	oCTVector<oSLanguage::EType> m_vAvailable;
	oCTVector<oTLocalKindNotifier> m_vNotifiers;
};

namespace oLocal
{
	inline constexpr oCTStrLiteral<char> SystemKindSymbol("SYS");

	// Appends a kind (an existing kind of the same name is not looked for).
	// The buffer form: available = the languages, current = the first one
	// (none for an empty buffer). The single form: current = the language, or
	// the system language when it is None; returns the current language.
	void AddKind(oCTStr<char> const& kind, oCTBuffer<oSLanguage::EType const> languages);
	oSLanguage::EType AddKind(oCTStr<char> const& kind, oSLanguage::EType language);
	void AddKindAvailableLanguage(oCTStr<char> const& kind, oSLanguage::EType language);
	bool IsKindExisting(oCTStr<char> const& kind);
	unsigned int GetAllKindsCount();
	unsigned int GetKindIndex(oCTStr<char> const& kind); // 0xFFFFFFFF when missing
	oCTStr<char> GetKindNameByIndex(unsigned int index);
	oSLanguage::EType GetKindCurrentLanguage(oCTStr<char> const& kind);
	oCTBuffer<oSLanguage::EType const> GetKindAvailableLanguages(oCTStr<char> const& kind);
	void GetKindAvailableLanguages(oCTStr<char> const& kind, oCTVector<oSLanguage::EType>& out);
	bool GetKindAvailableLanguage(oCTStr<char> const& kind, oSLanguage::EType language);
	// Calls each notifier of the kind in registration order when the language
	// changes; nothing for the current language or a missing kind.
	void ChangeKindCurrentLanguage(oCTStr<char> const& kind, oSLanguage::EType language);
	void AddKindLanguageChangeNotifier(oCTStr<char> const& kind, oTLocalKindNotifier const& call);
	bool RemoveKindLanguageChangeNotifier(oCTStr<char> const& kind, oTLocalKindNotifier const& call);

	oSLanguage::EType GetSystemLanguage();
	void SetSystemLanguage(oSLanguage::EType language);
	// Empty when there is no system language.
	oCTStr<char> GetSystemLanguageSymbol();
	void AddSystemLanguageChangeNotifier(oTLocalKindNotifier const& call);
	bool RemoveSystemLanguageChangeNotifer(oTLocalKindNotifier const& call);
	void SetSystemLanguageProvider(oCTCall0<oSLanguage::EType> const& provider);

	// The system language when the kind offers it, else English, else French,
	// else the kind's first language; English for an empty or missing kind.
	oSLanguage::EType GetFallbackLanguage(oCTStr<char> const& kind);
	// In the file name (after the last '/'): the text between the first '~'
	// and the next '.' ("Menus/Title~VO.bankset" gives "VO"); empty otherwise.
	void DetectKindFromFileName(oCTStr<char> const& path, oCTString<char>& kind);
	void DetectRegisteredKindFromFileName(oCTStr<char> const& path, oCTString<char>& kind, oCTStr<char> const& def);
	// Seconds: 1 + 0.1 per character.
	float GetReadingDuration(oCTStr<char> const& text, oSLanguage::EType language);
	bool IsAmericaCountryCode(oCTStr<char> const& code);

	// The first preferred system language that the table knows (None when
	// there is none): SDL's preferred locales, else LANGUAGE, LC_ALL,
	// LC_MESSAGES and LANG.
	oSLanguage::EType GetPlatformLanguage();
	// The same walk over a given list of locale names ("pt-BR", "zh_TW.UTF-8").
	oSLanguage::EType _MatchPlatformLanguages(char const* const* locales, unsigned int count);
	// The system language as start-up detects it: "-loc", the provider, then
	// the platform; English when nothing is found.
	oSLanguage::EType _DetectSystemLanguage();
	// Destroys every kind (start-up hook stop).
	void _ClearKinds();
}
