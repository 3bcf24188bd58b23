/*
 * Translates report levels to labels, icons and log levels, serializes them, and holds the
 * categories of report entries. GetLabel and GetLevel share one label table, which makes them
 * inverses for the three real levels. Categories get their id and name during static
 * initialisation and their icons later, from the hook registered at the end; until it has run, no
 * icon is set.
 */
#include "Basis/oGameReportVocabulary.h"

#include <cstdio>

#include "Reflection/oIcons.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Serialization/oSerializer.h"

namespace
{
	// Indexed by the level value, so the order must follow the enum.
	char const* const c_asReportLevelLabels[oSGameReportLevel::Count] = {"Info", "Warn", "Error"};
}

oCTStr<char> oSGameReportLevel::GetLabel(unsigned level)
{
	return level < Count ? oCTStr<char>(c_asReportLevelLabels[level]) : oCTStr<char>();
}

oCTStr<char> oSGameReportLevel::GetIcon(unsigned level)
{
	switch (level)
	{
	case Info:
		return oIcons::Info;
	case Warn:
		return oIcons::Warning;
	case Error:
		return oIcons::Error;
	default:
		return oCTStr<char>();
	}
}

oSGameReportLevel::EType oSGameReportLevel::GetLevel(oCTStr<char> const& label)
{
	for (unsigned i = 0; i < Count; ++i)
		if (label.Equals(oCTStr<char>(c_asReportLevelLabels[i])))
			return EType(i);
	return Count;
}

oSLogLevel::EType oSGameReportLevel::GetLogLevel(EType level)
{
	switch (level)
	{
	case Warn:
		return oSLogLevel::Warn;
	case Error:
		return oSLogLevel::Error;
	default:
		return oSLogLevel::Info;
	}
}

bool oSGameReportLevel::Serialize(oISerializer& s, EType& level, char const* name)
{
	// A read goes into this copy, so a failed or refused one leaves the caller's level as it was.
	unsigned value = level;
	if (!s.Serialize(value, name))
		return false;
	if (s.IsSaving())
		return true;
	// Count itself passes, since it also means no level: 3 is accepted, 4 is refused.
	if (value > Count)
	{
		oCTStr<char> const source = s.GetDebugDataSourceName();
		std::fprintf(stderr, "%.*s: %u is not a report level\n", int(source.GetLength()), source.GetPtr(), value);
		return false;
	}
	level = EType(value);
	return true;
}

// --- categories -----------------------------------------------------------------------

namespace oGameReportCategories
{
	// FindCategory answers the first match, so the ids must differ from one another.
	oCGameReportCategory Default(0, oCTStr<char>("Others", true, true));
	oCGameReportCategory LevelArt(296294699, oCTStr<char>("Level art", true, true));
	oCGameReportCategory Vfx(296294700, oCTStr<char>("VFX", true, true));
	oCGameReportCategory LevelDesign(296294701, oCTStr<char>("Level building", true, true));
	oCGameReportCategory Cinematics(296294702, oCTStr<char>("Cinematics", true, true));
	oCGameReportCategory Localization(296294703, oCTStr<char>("Localization", true, true));
	oCGameReportCategory SoundDesign(296294704, oCTStr<char>("Sounds", true, true));

	oCGameReportCategory* GetCategory(unsigned index)
	{
		// Both look-ups go through this table: a category missing here is found neither by index
		// nor by id.
		static oCGameReportCategory* const s_apCategories[] = {&Default, &LevelArt, &Vfx, &LevelDesign, &Cinematics, &Localization, &SoundDesign};
		return index < sizeof(s_apCategories) / sizeof(s_apCategories[0]) ? s_apCategories[index] : nullptr;
	}

	oCGameReportCategory* FindCategory(unsigned id)
	{
		// Ends on the null that GetCategory answers past the table, here at index 7.
		for (unsigned i = 0; oCGameReportCategory* category = GetCategory(i); ++i)
			if (category->GetId() == id)
				return category;
		return nullptr;
	}
} // namespace oGameReportCategories

static void _oInitTermGameReportCategories(bool start)
{
	if (!start)
		return;
	// Icon paths such as Texture are defined in another source file, and C++ does not fix the
	// order in which files initialise their objects; a category constructor could read a path
	// before it exists.
	oGameReportCategories::Default.SetIcon(oIcons::Actor);
	oGameReportCategories::LevelArt.SetIcon(oIcons::Texture);
	oGameReportCategories::Vfx.SetIcon(oIcons::VFx);
	oGameReportCategories::LevelDesign.SetIcon(oIcons::Level);
	oGameReportCategories::Cinematics.SetIcon(oIcons::Cinematic);
	oGameReportCategories::Localization.SetIcon(oIcons::Localization);
	oGameReportCategories::SoundDesign.SetIcon(oIcons::Sound);
}
static oCGlobalFunction s_oGameReportCategoriesHook(&_oInitTermGameReportCategories, oStartup::c_uLast, "oGameReportCategories");
