#pragma once
// The vocabulary of the game report (the findings of the level checks): the
// severity levels and the subject categories of its entries.

#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Strings/oString.h"

class oISerializer;

struct oSGameReportLevel
{
	enum EType : unsigned
	{
		Info = 0,
		Warn = 1,
		Error = 2,
		Count = 3, // also "no level"
	};

	// "Info", "Warn", "Error"; empty for other values.
	static oCTStr<char> GetLabel(unsigned level);
	static oCTStr<char> GetIcon(unsigned level);
	// The first level whose label equals the text exactly (case-sensitive),
	// else Count.
	static EType GetLevel(oCTStr<char> const& label);
	// Info, Warn and Error of the log; Info for Count.
	static oSLogLevel::EType GetLogLevel(EType level);
	// The level as a named unsigned 32-bit value. A read changes the level
	// only when it succeeds and the value is a level or Count; another value
	// fails with an error.
	static bool Serialize(oISerializer& s, EType& level, char const* name);
};

// The subject area of a report entry.
class oCGameReportCategory
{
public:
	oCGameReportCategory(unsigned id, oCTStr<char> const& name) : m_uId(id), m_sName(name) {}
	oCGameReportCategory(oCGameReportCategory const&) = delete;
	oCGameReportCategory& operator=(oCGameReportCategory const&) = delete;

	unsigned GetId() const { return m_uId; }
	oCTString<char> const& GetName() const { return m_sName; }
	oCTString<char> const& GetIcon() const { return m_sIcon; }
	void SetIcon(oCTStr<char> const& icon) { m_sIcon = icon; }

private:
	unsigned m_uId;
	oCTString<char> m_sName;
	oCTString<char> m_sIcon;
};

// The seven process-wide categories, built at static initialisation; their
// icons are set by a start-up hook.
namespace oGameReportCategories
{
	extern oCGameReportCategory Default;
	extern oCGameReportCategory LevelArt;
	extern oCGameReportCategory Vfx;
	extern oCGameReportCategory LevelDesign;
	extern oCGameReportCategory Cinematics;
	extern oCGameReportCategory Localization;
	extern oCGameReportCategory SoundDesign;
	// All seven in table order; null past the end.
	oCGameReportCategory* GetCategory(unsigned index);
	oCGameReportCategory* FindCategory(unsigned id);
} // namespace oGameReportCategories
