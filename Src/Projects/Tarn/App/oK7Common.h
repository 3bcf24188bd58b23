#pragma once
// The game's shared names: its name and text kind, the identifiers of the
// common localized texts and the three text tables, and the game's flags
// manager.

#include "Basis/oGameFlagsMgr.h"
#include "Kernel/Strings/oString.h"
#include "Resource/oResourceRef.h"

// "Tarn": the game's name and short name.
extern oCTStr<char> const c_sK7GameName;
// "GAM": the localization kind of the game's texts.
extern oCTStr<char> const c_sK7DefaultGameKind;

// The common localized texts, by value.
struct oSK7LocalTextCommon
{
	static constexpr unsigned c_uCount = 90;
	// The text id of a value; empty past the table.
	static oCTStr<char> GetId(unsigned value);
};

// "Texts": "Common~GAM.csv", "Names~GAM.csv", "Langs~GAM.csv".
extern oCResourceRef const c_rrK7CommonLocalText;
extern oCResourceRef const c_rrK7NamesText;
extern oCResourceRef const c_rrK7LanguagesLocalText;

// The game's flags manager: the base's behaviour under the game's name.
class oCK7GameFlagsMgr : public oCGameFlagsMgr
{
};
extern oCK7GameFlagsMgr g_oK7GameFlagsMgr;
