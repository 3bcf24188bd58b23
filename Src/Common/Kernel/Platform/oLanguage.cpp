/*
 * Maps the languages to their text forms through parallel tables, and keeps a run-time registry of
 * named localisation kinds. The start-up hook adds the "SYS" kind first, with a language taken
 * from the command line, a provider or the platform's locale; the stop side of the same hook
 * empties the registry. Other kinds are appended by AddKind and found by a linear search on their
 * name, and the system language functions are the same kind calls made with "SYS". A language
 * change is stored first and then announced to the kind's notifiers, which may themselves alter
 * the registry.
 */
#include "Kernel/Platform/oLanguage.h"

#include "Kernel/Platform/oApplication.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

#include <SDL2/SDL.h>
#include <cstdlib>

// Indexed directly by oSLanguage::EType, like the two tables that follow: an entry's position is
// its meaning, so a language added, removed or moved in the enum needs the same edit in all three.
oCTStr<char> const c_asLanguageSymbol[oSLanguage::Count] = {
	oCTStrLiteral<char>("EN"),
	oCTStrLiteral<char>("FR"),
	oCTStrLiteral<char>("DE"),
	oCTStrLiteral<char>("ES"),
	oCTStrLiteral<char>("IT"),
	oCTStrLiteral<char>("PT"),
	oCTStrLiteral<char>("NL"),
	oCTStrLiteral<char>("NO"),
	oCTStrLiteral<char>("SV"),
	oCTStrLiteral<char>("FI"),
	oCTStrLiteral<char>("PL"),
	oCTStrLiteral<char>("CZ"),
	oCTStrLiteral<char>("SK"),
	oCTStrLiteral<char>("EL"),
	oCTStrLiteral<char>("RO"),
	oCTStrLiteral<char>("BG"),
	oCTStrLiteral<char>("HU"),
	oCTStrLiteral<char>("UK"),
	oCTStrLiteral<char>("RU"),
	oCTStrLiteral<char>("JP"),
	oCTStrLiteral<char>("ZH-S"),
	oCTStrLiteral<char>("ZH-T"),
	oCTStrLiteral<char>("KO"),
	oCTStrLiteral<char>("PT-BR"),
	oCTStrLiteral<char>("DA"),
	oCTStrLiteral<char>("TH"),
	oCTStrLiteral<char>("TR"),
	oCTStrLiteral<char>("C0"),
	oCTStrLiteral<char>("C1"),
};

oCTStr<char> const c_asLanguageLabel[oSLanguage::Count] = {
	oCTStrLiteral<char>("English"),
	oCTStrLiteral<char>("French"),
	oCTStrLiteral<char>("German"),
	oCTStrLiteral<char>("Spanish"),
	oCTStrLiteral<char>("Italian"),
	oCTStrLiteral<char>("Portuguese"),
	oCTStrLiteral<char>("Dutch"),
	oCTStrLiteral<char>("Norwegian"),
	oCTStrLiteral<char>("Swedish"),
	oCTStrLiteral<char>("Finnish"),
	oCTStrLiteral<char>("Polish"),
	oCTStrLiteral<char>("Czech"),
	oCTStrLiteral<char>("Slovak"),
	oCTStrLiteral<char>("Greek"),
	oCTStrLiteral<char>("Romanian"),
	oCTStrLiteral<char>("Bulgarian"),
	oCTStrLiteral<char>("Hungarian"),
	oCTStrLiteral<char>("Ukrainian"),
	oCTStrLiteral<char>("Russian"),
	oCTStrLiteral<char>("Japanese"),
	oCTStrLiteral<char>("Simplified Chinese"),
	oCTStrLiteral<char>("Traditional Chinese"),
	oCTStrLiteral<char>("Korean"),
	oCTStrLiteral<char>("Brazilian"),
	oCTStrLiteral<char>("Danish"),
	oCTStrLiteral<char>("Thai"),
	oCTStrLiteral<char>("Turkish"),
	oCTStrLiteral<char>("Custom0"),
	oCTStrLiteral<char>("Custom1"),
};

// SK, C0 and C1 have no store name; their empty entries must stay so that the later languages keep
// their index.
oCTStr<char> const c_asStoreLanguageNames[oSLanguage::Count] = {
	oCTStrLiteral<char>("english"),
	oCTStrLiteral<char>("french"),
	oCTStrLiteral<char>("german"),
	oCTStrLiteral<char>("spanish"),
	oCTStrLiteral<char>("italian"),
	oCTStrLiteral<char>("portuguese"),
	oCTStrLiteral<char>("dutch"),
	oCTStrLiteral<char>("norwegian"),
	oCTStrLiteral<char>("swedish"),
	oCTStrLiteral<char>("finnish"),
	oCTStrLiteral<char>("polish"),
	oCTStrLiteral<char>("czech"),
	oCTStr<char>(),
	oCTStrLiteral<char>("greek"),
	oCTStrLiteral<char>("romanian"),
	oCTStrLiteral<char>("bulgarian"),
	oCTStrLiteral<char>("hungarian"),
	oCTStrLiteral<char>("ukrainian"),
	oCTStrLiteral<char>("russian"),
	oCTStrLiteral<char>("japanese"),
	oCTStrLiteral<char>("schinese"),
	oCTStrLiteral<char>("tchinese"),
	oCTStrLiteral<char>("koreana"),
	oCTStrLiteral<char>("brazilian"),
	oCTStrLiteral<char>("danish"),
	oCTStrLiteral<char>("thai"),
	oCTStrLiteral<char>("turkish"),
	oCTStr<char>(),
	oCTStr<char>(),
};

// Not sorted, so it can only be searched from end to end.
oCTStr<char> const c_asAmericaCountryCodes[55] = {
	oCTStrLiteral<char>("US"),
	oCTStrLiteral<char>("CA"),
	oCTStrLiteral<char>("AI"),
	oCTStrLiteral<char>("AG"),
	oCTStrLiteral<char>("AR"),
	oCTStrLiteral<char>("AW"),
	oCTStrLiteral<char>("BS"),
	oCTStrLiteral<char>("BB"),
	oCTStrLiteral<char>("BZ"),
	oCTStrLiteral<char>("BM"),
	oCTStrLiteral<char>("BO"),
	oCTStrLiteral<char>("BQ"),
	oCTStrLiteral<char>("BR"),
	oCTStrLiteral<char>("VG"),
	oCTStrLiteral<char>("KY"),
	oCTStrLiteral<char>("CL"),
	oCTStrLiteral<char>("CO"),
	oCTStrLiteral<char>("CR"),
	oCTStrLiteral<char>("CU"),
	oCTStrLiteral<char>("CW"),
	oCTStrLiteral<char>("DM"),
	oCTStrLiteral<char>("DO"),
	oCTStrLiteral<char>("EC"),
	oCTStrLiteral<char>("SV"),
	oCTStrLiteral<char>("FK"),
	oCTStrLiteral<char>("GF"),
	oCTStrLiteral<char>("GL"),
	oCTStrLiteral<char>("GD"),
	oCTStrLiteral<char>("GP"),
	oCTStrLiteral<char>("GT"),
	oCTStrLiteral<char>("GY"),
	oCTStrLiteral<char>("HT"),
	oCTStrLiteral<char>("HN"),
	oCTStrLiteral<char>("JM"),
	oCTStrLiteral<char>("MQ"),
	oCTStrLiteral<char>("MX"),
	oCTStrLiteral<char>("MS"),
	oCTStrLiteral<char>("NI"),
	oCTStrLiteral<char>("PA"),
	oCTStrLiteral<char>("PY"),
	oCTStrLiteral<char>("PE"),
	oCTStrLiteral<char>("PR"),
	oCTStrLiteral<char>("KN"),
	oCTStrLiteral<char>("LC"),
	oCTStrLiteral<char>("MF"),
	oCTStrLiteral<char>("PM"),
	oCTStrLiteral<char>("VC"),
	oCTStrLiteral<char>("BL"),
	oCTStrLiteral<char>("SX"),
	oCTStrLiteral<char>("SR"),
	oCTStrLiteral<char>("TT"),
	oCTStrLiteral<char>("TC"),
	oCTStrLiteral<char>("VI"),
	oCTStrLiteral<char>("UY"),
	oCTStrLiteral<char>("VE"),
};

namespace
{
	// The kind registry, in registration order.
	oCTVector<oCLocalKind>& oLocalKinds()
	{
		// A function-local static is built on first use, so the registry exists even for a caller
		// that runs during static initialisation.
		static oCTVector<oCLocalKind> s_vKinds;
		return s_vKinds;
	}

	oCTCall0<oSLanguage::EType>& oLocalProvider()
	{
		// Holds no call until SetSystemLanguageProvider stores one; _DetectSystemLanguage tests
		// IsValid before calling it.
		static oCTCall0<oSLanguage::EType> s_oProvider;
		return s_oProvider;
	}

	// Returns the first kind with that name, so a later kind with the same name can't be reached
	// by name. The pointer is into the registry's vector: use it at once and don't keep it across
	// an AddKind, which may move the elements.
	oCLocalKind* oLocalFindKind(oCTStr<char> const& kind)
	{
		for (oCLocalKind& k : oLocalKinds())
			if (k.m_sName.Equals(kind)) return &k;
		return nullptr;
	}

	// Changes only A to Z ('A' is 65 and gives 97, 'a') and ignores the C locale, so symbols
	// compare the same on every system.
	char oLocalLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

	// Normalises a system locale name to the tag form the language walk reads:
	// '_' becomes '-', the encoding and modifier go, and a Chinese region
	// becomes its script ("zh_TW.UTF-8" gives "zh-Hant").
	void oLocalNormaliseLocale(char const* locale, oCTString<char>& out)
	{
		out.Clear();
		for (char const* p = locale; *p != 0 && *p != '.' && *p != '@'; ++p) out += *p == '_' ? '-' : *p;
		// Needs the dash: a bare "zh" is left for the plain "zh" prefix of the language walk, and
		// a tag that already names its script, such as "zh-Hant-TW", is kept whole.
		if (out.StartsWith(oCTStr<char>("zh-")) && !out.StartsWith(oCTStr<char>("zh-Hans")) && !out.StartsWith(oCTStr<char>("zh-Hant")))
		{
			// The region is a view into out's own text, so the test must be finished before out is
			// assigned below. "zh-HK" gives region "HK" and "zh-Hant"; regions other than TW, HK
			// and MO, such as CN or SG, give "zh-Hans".
			oCTStr<char> region(out.GetPtr() + 3, out.GetLength() - 3);
			bool traditional = region.StartsWith(oCTStr<char>("TW")) || region.StartsWith(oCTStr<char>("HK")) ||
							   region.StartsWith(oCTStr<char>("MO"));
			out = traditional ? "zh-Hant" : "zh-Hans";
		}
	}

	// Start registers the system kind with its current language only. Its available list stays
	// empty, so GetFallbackLanguage asked about "SYS" itself answers English.
	void oLocalInitTermKinds(bool start)
	{
		if (start)
		{
			oCLocalKind& k = oLocalKinds().Add();
			k.m_sName = oLocal::SystemKindSymbol;
			k.m_eCurrent = oLocal::_DetectSystemLanguage();
		}
		else
			oLocal::_ClearKinds();
	}
	// Ties the registry to kernel start-up and shut-down. The command line has to be built before
	// the hooks start, or detection finds no "-loc" switch.
	oCGlobalFunction s_oLocalInitTermKindsHook(oLocalInitTermKinds, oStartup::c_uLanguages, "_oInitTermLocalKinds");
}

// --- language table --------------------------------------------------------------------

oCTStr<char> oSLanguage::GetSymbol(EType language) { return language < Count ? c_asLanguageSymbol[language] : oCTStr<char>(); }
// None has the same value as Count (29), so the single bound test covers None as well as values
// out of range, and both give an empty string.
oCTStr<char> oSLanguage::GetLabel(EType language) { return language < Count ? c_asLanguageLabel[language] : oCTStr<char>(); }
oCTStr<char> oSLanguage::GetStoreLanguageName(EType language)
{
	return language < Count ? c_asStoreLanguageNames[language] : oCTStr<char>();
}

oSLanguage::EType oSLanguage::FindLanguageFromSymbol(char const* symbol)
{
	if (symbol == nullptr) return None;
	for (unsigned int i = 0; i < Count; ++i)
	{
		oCTStr<char> const& s = c_asLanguageSymbol[i];
		uint32_t k = 0;
		while (k < s.GetLength() && symbol[k] != 0 && oLocalLowerAscii(symbol[k]) == oLocalLowerAscii(s[k])) ++k;
		// Both texts must end together, which keeps a symbol from matching a longer one: "pt"
		// finds PT and not PT-BR, while "pt-br" fails on PT, where '-' is left over, and goes on
		// to PT-BR.
		if (k == s.GetLength() && symbol[k] == 0) return EType(i);
	}
	return None;
}

oSLanguage::EType oSLanguage::FindLanguageFromLabel(oCTStr<char> const& label)
{
	for (unsigned int i = 0; i < Count; ++i)
		if (c_asLanguageLabel[i].Equals(label)) return EType(i);
	return None;
}

oSLanguage::EType oSLanguage::FindLanguageFromStoreLanguageName(oCTStr<char> const& storeName)
{
	for (unsigned int i = 0; i < Count; ++i)
		if (c_asStoreLanguageNames[i].Equals(storeName)) return EType(i);
	return None;
}

// --- localisation kinds ------------------------------------------------------------------

namespace oLocal
{
	// The order of the languages matters: the first becomes the current one, and
	// GetFallbackLanguage uses it as its last resort.
	void AddKind(oCTStr<char> const& kind, oCTBuffer<oSLanguage::EType const> languages)
	{
		oCLocalKind& k = oLocalKinds().Add();
		k.m_sName = kind;
		k.m_eCurrent = languages.GetLength() != 0 ? languages[0] : oSLanguage::None;
		for (oSLanguage::EType l : languages) k.m_vAvailable.AddCopy(l);
	}

	oSLanguage::EType AddKind(oCTStr<char> const& kind, oSLanguage::EType language)
	{
		// The system language is read once, here: a later SetSystemLanguage doesn't alter kinds
		// already added. Before the start-up hook has run there is no "SYS" kind, and None stays
		// None.
		oSLanguage::EType current = language != oSLanguage::None ? language : GetSystemLanguage();
		oCLocalKind& k = oLocalKinds().Add();
		k.m_sName = kind;
		k.m_eCurrent = current;
		k.m_vAvailable.AddCopy(language);
		return current;
	}

	// An unknown kind is ignored, and a language already in the list is added again.
	void AddKindAvailableLanguage(oCTStr<char> const& kind, oSLanguage::EType language)
	{
		if (oCLocalKind* k = oLocalFindKind(kind)) k->m_vAvailable.AddCopy(language);
	}

	bool IsKindExisting(oCTStr<char> const& kind) { return oLocalFindKind(kind) != nullptr; }
	unsigned int GetAllKindsCount() { return oLocalKinds().GetLength(); }

	// Gives an index rather than a pointer because an index still names the same kind after the
	// vector grows; ChangeKindCurrentLanguage depends on this.
	unsigned int GetKindIndex(oCTStr<char> const& kind)
	{
		oCTVector<oCLocalKind>& kinds = oLocalKinds();
		for (unsigned int i = 0; i < kinds.GetLength(); ++i)
			if (kinds[i].m_sName.Equals(kind)) return i;
		return 0xFFFFFFFFu;
	}

	oCTStr<char> GetKindNameByIndex(unsigned int index)
	{
		return index < oLocalKinds().GetLength() ? oCTStr<char>(oLocalKinds()[index].m_sName) : oCTStr<char>();
	}

	// None can mean a missing kind or one registered without a language; IsKindExisting tells them
	// apart.
	oSLanguage::EType GetKindCurrentLanguage(oCTStr<char> const& kind)
	{
		oCLocalKind const* k = oLocalFindKind(kind);
		return k != nullptr ? k->m_eCurrent : oSLanguage::None;
	}

	// The buffer looks into the kind's own list, so it is good only until that list or the
	// registry changes. The overload that fills a vector makes a copy to keep.
	oCTBuffer<oSLanguage::EType const> GetKindAvailableLanguages(oCTStr<char> const& kind)
	{
		oCLocalKind const* k = oLocalFindKind(kind);
		return k != nullptr ? k->m_vAvailable.GetBuffer() : oCTBuffer<oSLanguage::EType const>();
	}

	void GetKindAvailableLanguages(oCTStr<char> const& kind, oCTVector<oSLanguage::EType>& out)
	{
		// Cleared before the lookup, so a missing kind gives an empty list and not the caller's
		// old content.
		out.Clear();
		if (oCLocalKind const* k = oLocalFindKind(kind))
			for (oSLanguage::EType l : k->m_vAvailable) out.AddCopy(l);
	}

	bool GetKindAvailableLanguage(oCTStr<char> const& kind, oSLanguage::EType language)
	{
		oCLocalKind const* k = oLocalFindKind(kind);
		return k != nullptr && k->m_vAvailable.Find(language);
	}

	// The kind's available list isn't consulted: the language given is made current as it is.
	// Every access in the loop goes through the index again because a notifier may add kinds,
	// change the notifier list or clear the registry.
	void ChangeKindCurrentLanguage(oCTStr<char> const& kind, oSLanguage::EType language)
	{
		unsigned int index = GetKindIndex(kind);
		if (index == 0xFFFFFFFFu) return;
		oSLanguage::EType previous = oLocalKinds()[index].m_eCurrent;
		if (previous == language) return;
		// Stored before the calls, so a notifier that asks for the kind's current language already
		// gets the new one.
		oLocalKinds()[index].m_eCurrent = language;
		// The name is copied: a notifier may register kinds and move the list.
		oCTString<char> const name(oLocalKinds()[index].m_sName);
		// The count is taken once, so a notifier added during the round is first called at the
		// next change.
		unsigned int const count = oLocalKinds()[index].m_vNotifiers.GetLength();
		for (unsigned int i = 0; i < count; ++i)
		{
			// The registry may have been cleared by the previous call, and below, the notifier
			// list may have become shorter.
			if (index >= oLocalKinds().GetLength()) break;
			oCTVector<oTLocalKindNotifier> const& notifiers = oLocalKinds()[index].m_vNotifiers;
			if (i >= notifiers.GetLength()) break;
			// Called through a copy, because the call may change the vector that holds the
			// original.
			oTLocalKindNotifier const call = notifiers[i];
			call.Call(name, previous, language);
		}
	}

	// The same call added twice is called twice per change, and each removal takes out one
	// registration.
	void AddKindLanguageChangeNotifier(oCTStr<char> const& kind, oTLocalKindNotifier const& call)
	{
		if (oCLocalKind* k = oLocalFindKind(kind)) k->m_vNotifiers.AddCopy(call);
	}

	bool RemoveKindLanguageChangeNotifier(oCTStr<char> const& kind, oTLocalKindNotifier const& call)
	{
		oCLocalKind* k = oLocalFindKind(kind);
		if (k == nullptr) return false;
		unsigned int i = 0;
		if (!k->m_vNotifiers.Find(call, &i)) return false;
		k->m_vNotifiers.Remove(i);
		return true;
	}

	oSLanguage::EType GetSystemLanguage() { return GetKindCurrentLanguage(SystemKindSymbol); }
	void SetSystemLanguage(oSLanguage::EType language) { ChangeKindCurrentLanguage(SystemKindSymbol, language); }
	oCTStr<char> GetSystemLanguageSymbol() { return oSLanguage::GetSymbol(GetSystemLanguage()); }
	void AddSystemLanguageChangeNotifier(oTLocalKindNotifier const& call) { AddKindLanguageChangeNotifier(SystemKindSymbol, call); }
	bool RemoveSystemLanguageChangeNotifer(oTLocalKindNotifier const& call)
	{
		return RemoveKindLanguageChangeNotifier(SystemKindSymbol, call);
	}
	// Only stores the provider. Detection runs in the start-up hook, so a provider set after that
	// leaves the current system language as it is.
	void SetSystemLanguageProvider(oCTCall0<oSLanguage::EType> const& provider) { oLocalProvider() = provider; }

	oSLanguage::EType GetFallbackLanguage(oCTStr<char> const& kind)
	{
		oCTBuffer<oSLanguage::EType const> available = GetKindAvailableLanguages(kind);
		// A missing kind and a kind without languages both arrive here as an empty buffer.
		if (available.GetLength() == 0) return oSLanguage::EN;
		oSLanguage::EType const system = GetSystemLanguage();
		// With the system in ES, a kind offering DE and FR gives FR, and one offering DE and IT
		// gives DE, its first entry.
		if (system != oSLanguage::None && available.Find(system)) return system;
		if (available.Find(oSLanguage::EN)) return oSLanguage::EN;
		if (available.Find(oSLanguage::FR)) return oSLanguage::FR;
		return available[0];
	}

	void DetectKindFromFileName(oCTStr<char> const& path, oCTString<char>& kind)
	{
		// Every early return below leaves this empty result. The path must not be a view of kind's
		// own text, which is lost here.
		kind.Clear();
		// "Menus/Title~VO.bankset" has its slash at 5, leaving "Title~VO.bankset"; the tilde at 5
		// leaves "VO.bankset", and the dot at 2 cuts it to "VO". A path without any '/' yields no
		// kind.
		uint32_t slash = path.FindLastIndex('/');
		if (slash == c_uStrNotFound) return;
		oCTStr<char> name(path.GetPtr() + slash + 1, path.GetLength() - slash - 1);
		uint32_t tilde = name.FindFirstIndex('~');
		if (tilde == c_uStrNotFound) return;
		oCTStr<char> rest(name.GetPtr() + tilde + 1, name.GetLength() - tilde - 1);
		// Searched only after the tilde, so dots earlier in the name don't matter.
		uint32_t dot = rest.FindFirstIndex('.');
		if (dot == c_uStrNotFound) return;
		kind = oCTStr<char>(rest.GetPtr(), dot);
	}

	void DetectRegisteredKindFromFileName(oCTStr<char> const& path, oCTString<char>& kind, oCTStr<char> const& def)
	{
		oCTString<char> detected;
		DetectKindFromFileName(path, detected);
		// A name without a marker and a marker that names no registered kind both end in def.
		oCLocalKind const* k = detected.IsEmpty() ? nullptr : oLocalFindKind(detected);
		if (k != nullptr)
			kind = k->m_sName;
		else
			kind = def;
	}

	float GetReadingDuration(oCTStr<char> const& text, oSLanguage::EType)
	{
		// A text of 20 characters gives 3 seconds, and an empty one still gives 1.
		return 1.0f + 0.1f * float(text.GetLength());
	}

	// Compares exactly, so the code must be in capitals: "US" is found, "us" is not.
	bool IsAmericaCountryCode(oCTStr<char> const& code)
	{
		for (oCTStr<char> const& c : c_asAmericaCountryCodes)
			if (c.Equals(code)) return true;
		return false;
	}

	oSLanguage::EType _MatchPlatformLanguages(char const* const* locales, unsigned int count)
	{
		struct oSPrefix
		{
			char const* m_sPrefix;
			oSLanguage::EType m_eLanguage;
		};
		// The first matching prefix wins, so the two script forms must stay ahead of the plain
		// "zh", which would otherwise take "zh-Hant" as simplified.
		static oSPrefix const c_aPrefixes[] = {
			{"zh-Hans", oSLanguage::ZH_S},
			{"zh-Hant", oSLanguage::ZH_T},
			{"zh", oSLanguage::ZH_S},
			{"en", oSLanguage::EN},
			{"fr", oSLanguage::FR},
			{"de", oSLanguage::DE},
			{"es", oSLanguage::ES},
			{"it", oSLanguage::IT},
			{"pt", oSLanguage::PT},
			{"pl", oSLanguage::PL},
			{"ru", oSLanguage::RU},
			{"ko", oSLanguage::KO},
		};
		oCTString<char> tag;
		for (unsigned int i = 0; i < count; ++i)
		{
			// Null entries are skipped, and a locale that matches no prefix passes the turn to the
			// next: "sv_SE" followed by "fr_FR" gives French. The caller's order is therefore the
			// order of preference.
			if (locales[i] == nullptr) continue;
			oLocalNormaliseLocale(locales[i], tag);
			for (oSPrefix const& p : c_aPrefixes)
				if (tag.StartsWith(oCTStr<char>(p.m_sPrefix))) return p.m_eLanguage;
		}
		return oSLanguage::None;
	}

	oSLanguage::EType GetPlatformLanguage()
	{
		oCTVector<oCTString<char>> names;
		if (SDL_Locale* locales = SDL_GetPreferredLocales())
		{
			// SDL ends the array with an entry whose language is null. The names are copied, so
			// the array can be freed right after the loop.
			for (SDL_Locale const* l = locales; l->language != nullptr; ++l)
			{
				oCTString<char>& name = names.Add();
				name = l->language;
				if (l->country != nullptr)
				{
					name += '-';
					name += l->country;
				}
			}
			SDL_free(locales);
		}
		// The environment is read only when SDL reports no locale at all, not when its locales are
		// merely unknown to the prefix list.
		if (names.IsEmpty())
		{
			// LANGUAGE is a ':' separated list; the others hold one locale.
			if (char const* language = getenv("LANGUAGE"))
				oCTStr<char>(language).Split(':', names);
			// Appended after the LANGUAGE entries, so they count only if none of those matches:
			// LANGUAGE "sv:de" with LANG "en_US.UTF-8" gives German. A variable that is set but
			// empty is passed over.
			static char const* const c_asVariables[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
			for (char const* variable : c_asVariables)
				if (char const* value = getenv(variable))
					if (value[0] != 0) names.AddCopy(oCTString<char>(value));
		}
		// Collected only once names is complete, since a further Add could move the strings these
		// pointers refer to.
		oCTVector<char const*> pointers;
		for (oCTString<char> const& n : names) pointers.AddCopy(n.GetPtr());
		return _MatchPlatformLanguages(pointers.GetData(), pointers.GetLength());
	}

	// Each source that yields None hands over to the next, and English closes the chain, so the
	// result is never None.
	oSLanguage::EType _DetectSystemLanguage()
	{
		if (oCCommandLine const* cmd = oCCommandLine::GetSingleton())
			if (char const* value = cmd->FindValue(oCTStrLiteral<char>("-loc")))
			{
				// "-loc=FR" leaves "=FR", and the step gives "FR". A bare "-loc" stays an empty
				// text that matches no symbol, so detection goes on to the provider, as it does
				// for an unknown symbol.
				if (value[0] != 0) ++value; // the separator
				oSLanguage::EType l = oSLanguage::FindLanguageFromSymbol(value);
				if (l != oSLanguage::None) return l;
			}
		if (oLocalProvider().IsValid())
		{
			oSLanguage::EType l = oLocalProvider().Call();
			if (l != oSLanguage::None) return l;
		}
		oSLanguage::EType l = GetPlatformLanguage();
		return l != oSLanguage::None ? l : oSLanguage::EN;
	}

	// The notifiers go with their kinds, and buffers or names obtained from the registry must not
	// be used afterwards. The system language reads as None from here on, while the provider is
	// kept.
	void _ClearKinds()
	{
		oCTVector<oCLocalKind>& kinds = oLocalKinds();
		kinds.Clear();
	}
}
