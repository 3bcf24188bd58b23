// The configuration-entry and command-line probes: entries of a fixture INI
// under the resource root read through the section list "A|B", arguments
// looked up in given argument vectors, the paths refused, the short names
// and the stored forms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Probes/oConfigProbesGo.h"
#include "Kernel/Platform/oApplication.h"
#include "Logic/LogicTestSupport.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oArchive.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// The resource root is the tests' data folder while one lives.
	struct oSDataRoot
	{
		// The initialiser list runs before the body, so m_sPrevious takes the old root before the
		// assignment replaces it.
		oSDataRoot() : m_sPrevious(g_sArchiveManagerResourceRootDirectory) { g_sArchiveManagerResourceRootDirectory = TARN_TEST_DATA "/"; }
		// Putting the root back in the destructor also covers a test that a failed ASSERT leaves
		// early, so later tests do not inherit the data folder.
		~oSDataRoot() { g_sArchiveManagerResourceRootDirectory = m_sPrevious; }
		oCTString<char> m_sPrevious;
	};

	// The given arguments are the process's command line while one lives.
	struct oSCommandLine
	{
		explicit oSCommandLine(std::vector<char const*> const& args)
			: m_pPrevious(oCCommandLine::GetSingleton()), m_oLine(int(args.size()), args.data())
		{
		}
		// This body runs before the members are destroyed, so the singleton pointer has already
		// left m_oLine when that object goes.
		~oSCommandLine() { *oCCommandLine::_GrabPointer() = m_pPrevious; }
		// Must stay declared above m_oLine: members are initialised in declaration order, and the
		// former singleton has to be read before the new command line is constructed.
		oCCommandLine* m_pPrevious;
		oCCommandLine m_oLine;
	};
} // namespace

TEST(ConfigProbes, Registrations)
{
	// The text form of a stored object carries the class name, id and version, as in
	// "oCGoStateDetectorGo[115760500](1.1)", so changing one of these values affects data already
	// saved.
	oSTestClassRegistration const rows[] = {
		{"oCConfigFileEntryGo", 140872323, "oIImmaterialGo", 1, 0, false},
		{"oCCommandLineArgGo", 140872316, "oIImmaterialGo", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	// Methods are looked up by id and only then compared by name. Both classes have an
	// Sc_HasExpectedValue, under different ids, so the name alone would not tell them apart.
	struct
	{
		oIMetaClass const* m_pMeta;
		unsigned m_uId;
		char const* m_szName;
	} const methods[] = {
		{oCTRegisterClass<oCConfigFileEntryGo>::MetaClass(), 140872328, "Sc_HasExpectedValue"},
		{oCTRegisterClass<oCConfigFileEntryGo>::MetaClass(), 140872329, "Sc_HasNotExpectedValue"},
		{oCTRegisterClass<oCCommandLineArgGo>::MetaClass(), 140872319, "Sc_IsInCommandLine"},
		{oCTRegisterClass<oCCommandLineArgGo>::MetaClass(), 140872320, "Sc_HasExpectedValue"},
		{oCTRegisterClass<oCCommandLineArgGo>::MetaClass(), 140872321, "Sc_HasNotExpectedValue"},
		{oCTRegisterClass<oCCommandLineArgGo>::MetaClass(), 140872322, "Sc_IsNotInCommandLine"},
	};
	for (auto const& m : methods)
	{
		oIMetaMethod const* method = m.m_pMeta->FindMethod(m.m_uId, true);
		// Fatal because the next line dereferences the pointer; the rows after a missing method
		// are then not checked.
		ASSERT_NE(method, nullptr) << m.m_szName;
		EXPECT_EQ(oTestStr(method->GetName()), m.m_szName);
	}
}

TEST(ConfigProbes, ConfigurationEntries)
{
	// Declared outside the loop, so the root is in place before a scene starts and is restored
	// only after the last scene is gone.
	oSDataRoot root;
	struct
	{
		char const* m_szFile;
		char const* m_szSection;
		char const* m_szEntry;
		char const* m_szExpected;
		// What GetReadValue must return after the start, "" when nothing was read. The row
		// expecting "" names the same entry that gives "Fast" in the first row, so its "" comes
		// from the skipped read and not from the file.
		char const* m_szRead;
		bool m_bHas;
		char const* m_szWhy;
	} const rows[] = {
		{"Probes/Probe.ini", "A|B", "Mode", "Fast", "Fast", true, "the first section that holds the entry"},
		{"Probes/Probe.ini", "A|B", "Speed", "Quick", "Quick", true, "the next one when the first lacks it"},
		{"Probes/Probe.ini", "B|A", "Mode", "Slow", "Slow", true, "in the order listed"},
		{"Probes/Probe.ini", "A|B", "Mode", "fast", "Fast", false, "texts differing in case do not match"},
		{"Probes/Probe.ini", "A|B", "Mode", "", "", true, "an empty expected value skips the read: empty equals empty"},
		{"Probes/Probe.ini", "A|B", "Missing", "Fast", "", false, "a missing entry reads empty"},
		{"Probes/Probe.ini", "A|B", "Empty", "Fast", "", false, "an empty entry"},
		{"Probes/Nowhere.ini", "A|B", "Mode", "Fast", "", false, "a missing file reads empty"},
		{"", "A|B", "Mode", "Fast", "", false, "no file name: nothing read"},
		{"Probes/Probe.ini", "", "Mode", "Fast", "", false, "no section: nothing read"},
		{"Probes/../Probes/Probe.ini", "A|B", "Mode", "Fast", "", false, "a path with \"..\" is refused (it used to be appended unchecked)"},
		{TARN_TEST_DATA "/Probes/Probe.ini", "A|B", "Mode", "Fast", "", false, "an absolute path is refused"},
		{"Probes/Folder.ini", "A|B", "Mode", "Fast", "", false, "a file that cannot be read: an error, nothing read"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// A new scene and probe for each row, so a value read for one row cannot satisfy the next.
		// The four fields are filled before Start, and the results are looked at only after it.
		oSLogicScene scene;
		oCConfigFileEntryGo& probe = scene.Add<oCConfigFileEntryGo>("Probe");
		probe.m_sFileName = row.m_szFile;
		probe.m_sSection = row.m_szSection;
		probe.m_sEntry = row.m_szEntry;
		probe.m_sExpectedValue = row.m_szExpected;
		scene.Start();
		EXPECT_EQ(oTestStr(probe.GetReadValue()), row.m_szRead);
		EXPECT_EQ(probe.Sc_HasExpectedValue(), row.m_bHas);
		// The two queries are exact opposites even when nothing was read: a missing file with
		// "Fast" expected answers true here.
		EXPECT_EQ(probe.Sc_HasNotExpectedValue(), !row.m_bHas);
	}
}

TEST(ConfigProbes, CommandLineArguments)
{
	struct
	{
		std::vector<char const*> m_aArgs;
		char const* m_szName;
		char const* m_szExpected;
		// The rest of the argument after the name: "-level=Road" less "-level=" leaves "Road",
		// less "-level" leaves "=Road". The text "<not found>" marks absence, because "" already
		// means a bare switch. A rest such as the "x" of "-devx" is no match, while one beginning
		// with "=" is.
		char const* m_szFound;
		bool m_bIn;
		bool m_bHas;
		char const* m_szWhy;
	} const rows[] = {
		{{"tarn", "-level=Road"}, "-level=", "Road", "Road", true, true, "a name with its \"=\" yields the value"},
		{{"tarn", "-level=Road"}, "-level", "Road", "=Road", true, false, "the same name without \"=\": the value begins with \"=\""},
		{{"tarn", "-level=Road"}, "-level", "=Road", "=Road", true, true, ""},
		{{"tarn", "-dev"}, "-dev", "", "", true, true, "a bare switch yields an empty value"},
		{{"tarn", "-devx"}, "-dev", "", "<not found>", false, false, "a longer argument is another one (it used to match)"},
		{{"tarn", "-devx", "-dev=2"}, "-dev", "=2", "=2", true, true, "the first argument that matches"},
		{{"tarn", "-Dev"}, "-dev", "", "<not found>", false, false, "case-sensitive"},
		{{"tarn", "-mode=<not found>"}, "-mode=", "", "<not found>", false, false, "a literal \"<not found>\" reads as absent"},
		{{"tarn", "-dev"}, "", "", "<not found>", false, false, "an empty name names no argument"},
		{{"tarn", "="}, "", "=", "<not found>", false, false, "an empty name is never the expected value"},
		{{"tarn"}, "-dev", "", "<not found>", false, false, "not given"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Built before the scene and so destroyed after it: the probe has this command line for
		// its whole life, and the former one returns at the end of each row.
		oSCommandLine line(row.m_aArgs);
		oSLogicScene scene;
		oCCommandLineArgGo& probe = scene.Add<oCCommandLineArgGo>("Probe");
		probe.m_sArgName = row.m_szName;
		probe.m_sArgExpectedValue = row.m_szExpected;
		scene.Start();
		EXPECT_EQ(oTestStr(probe.GetFoundValue()), row.m_szFound);
		EXPECT_EQ(probe.Sc_IsInCommandLine(), row.m_bIn);
		EXPECT_EQ(probe.Sc_IsNotInCommandLine(), !row.m_bIn);
		// An absent argument never has the expected value, not even an expected "": "-devx"
		// searched for "-dev" gives false here and true from the opposite query. The configuration
		// probe differs, since there an empty expected value matches.
		EXPECT_EQ(probe.Sc_HasExpectedValue(), row.m_bHas);
		EXPECT_EQ(probe.Sc_HasNotExpectedValue(), !row.m_bHas);
	}
}

TEST(ConfigProbes, ShortNamesAndStoredForms)
{
	oCConfigFileEntryGo c;
	c.SetGoName(oCTStrLiteral<char>("Probe"));
	oCTString<char> name;
	c.BuildShortName(name);
	// The short name while section and entry are still empty. It also serves as the expected
	// default for the command-line probe below, which works because both objects are given the
	// name "Probe".
	std::string const fallback = oTestStr(name);
	c.m_sSection = "A|B";
	c.m_sEntry = "Mode";
	// Emptied before each call so that the comparison sees only what that call wrote.
	name.Clear();
	c.BuildShortName(name);
	EXPECT_EQ(oTestStr(name), "A|B-Mode");
	oCCommandLineArgGo a;
	a.SetGoName(oCTStrLiteral<char>("Probe"));
	name.Clear();
	a.BuildShortName(name);
	EXPECT_EQ(oTestStr(name), fallback) << "no name: the default short name";
	a.m_sArgName = "-dev";
	name.Clear();
	a.BuildShortName(name);
	// The "=" is added even with no expected value. It belongs to the short name only: in the
	// lookup, the name "-dev" needs "=2" as its expected value to match "-dev=2".
	EXPECT_EQ(oTestStr(name), "-dev=");
	a.m_sArgExpectedValue = "2";
	name.Clear();
	a.BuildShortName(name);
	EXPECT_EQ(oTestStr(name), "-dev=2");

	// Section, entry, argument name and expected argument value are still set from above. With
	// these two, every field checked below holds its own non-empty text, so a field lost or
	// swapped in storage would show.
	c.m_sFileName = "Probes/Probe.ini";
	c.m_sExpectedValue = "Fast";
	for (bool binary : {false, true})
	{
		// Loaded into a fresh object on each pass, so the values compared come from the stored
		// data and not from the pass before.
		oCConfigFileEntryGo c2;
		ASSERT_TRUE(oTestLoadObject(c2, oTestSaveObject(c, binary), binary));
		EXPECT_EQ(oTestStr(c2.m_sFileName), "Probes/Probe.ini");
		EXPECT_EQ(oTestStr(c2.m_sSection), "A|B");
		EXPECT_EQ(oTestStr(c2.m_sEntry), "Mode");
		EXPECT_EQ(oTestStr(c2.m_sExpectedValue), "Fast");
		oCCommandLineArgGo a2;
		ASSERT_TRUE(oTestLoadObject(a2, oTestSaveObject(a, binary), binary));
		EXPECT_EQ(oTestStr(a2.m_sArgName), "-dev");
		EXPECT_EQ(oTestStr(a2.m_sArgExpectedValue), "2");
	}
}
