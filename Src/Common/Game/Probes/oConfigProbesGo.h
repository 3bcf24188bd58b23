#pragma once
// Level logic that depends on how the program was configured or launched,
// read once at every start and answered through bool script methods (for
// game tests, conditions and delegates); neither object fires signals.
//
//     oCConfigFileEntryGo   one entry of an INI file under the resource root:
//                           file "Settings/Demo.ini", section "A|B" (the
//                           first holding the entry wins), entry "Mode",
//                           expected "Fast" -> Sc_HasExpectedValue
//     oCCommandLineArgGo    one command-line argument: "-dev" is given as
//                           "-dev" or "-dev=<value>" (never "-devx"); a name
//                           ending with "=" takes any value after it
//
// The file name must be a relative path without "..": another is refused
// with an error, as is a file that cannot be read. Comparisons are exact and
// case-sensitive. An empty argument name names no argument.
//
// Stored forms (1.0, no version gate): the game object, then the file name,
// section, entry and expected value; or the argument name and its expected
// value. Main thread only.

#include "Engine/Objects/oImmaterialGo.h"

class oCConfigFileEntryGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCConfigFileEntryGo, oIImmaterialGo, 140872323)
public:
	bool Serialize(oISerializer& s) override;
	// "<section>-<entry>" when both are set.
	void BuildShortName(oCTString<char>& out) const override;
	void GameStart() override;

	bool Sc_HasExpectedValue() const { return m_sReadValue.Equals(m_sExpectedValue); }
	bool Sc_HasNotExpectedValue() const { return !Sc_HasExpectedValue(); }
	oCTString<char> const& GetReadValue() const { return m_sReadValue; }

	oCTString<char> m_sFileName; // relative to the resource root
	oCTString<char> m_sSection;  // alternatives separated by '|'
	oCTString<char> m_sEntry;
	oCTString<char> m_sExpectedValue;

private:
	oCTString<char> m_sReadValue;
};

class oCCommandLineArgGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCCommandLineArgGo, oIImmaterialGo, 140872316)
public:
	// The found value of an argument that is not there.
	static constexpr char const* c_szNotFound = "<not found>";

	bool Serialize(oISerializer& s) override;
	// "<name>=" and the expected value, when a name is set.
	void BuildShortName(oCTString<char>& out) const override;
	void GameStart() override;

	bool Sc_IsInCommandLine() const { return !m_sFoundValue.Equals(oCTStr<char>(c_szNotFound)); }
	bool Sc_IsNotInCommandLine() const { return !Sc_IsInCommandLine(); }
	bool Sc_HasExpectedValue() const { return !m_sArgName.IsEmpty() && m_sFoundValue.Equals(m_sArgExpectedValue); }
	bool Sc_HasNotExpectedValue() const { return !Sc_HasExpectedValue(); }
	oCTString<char> const& GetFoundValue() const { return m_sFoundValue; }

	oCTString<char> m_sArgName;
	oCTString<char> m_sArgExpectedValue;

private:
	oCTString<char> m_sFoundValue;
};
