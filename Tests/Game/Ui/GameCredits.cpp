// Credits data: lines generated from a cooked text table by inclusion and
// exclusion patterns, their registration, the older line form, copies and
// stored forms; and the element animation level object's publication.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Files/oConfigFile.h"
#include "Files/oFile.h"
#include "Game/Ui/o2dElementAnimGo.h"
#include "Game/Ui/oGameCredits.h"
#include "Kernel/Platform/oPath.h"
#include "Localization/oLocalText.h"
#include "Localization/oLocalTextCooking.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oArchive.h"
#include "Resource/oLibrary.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"

namespace
{
	// A resource root in a temporary folder with one cooked system text
	// table, "Texts/Credits.csv".
	class GameCredits : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Paths below are made by plain concatenation, so this one has to end with a
			// separator.
			m_sRoot = m_oDir.Path();
			ASSERT_FALSE(m_sRoot.empty());
			oCreateDirectory(oCTStr<char>((m_sRoot + "Texts/").c_str()), oSDirectoryCreate::AcceptExisting, true);
			// The unnamed streams are destroyed at the end of their statements, which flushes and
			// closes both files before anything reads them.
			std::ofstream(m_sRoot + "EngineSettings.ini") << "[Debug]\nUseRscCache = 0\n";
			// Each row stands for a case: one id for each included pattern, Credits_Old_Name that
			// holds both the included Name and the excluded Old, and Credits_Misc that matches no
			// pattern.
			std::ofstream(m_sRoot + "Texts/Credits.csv") << "ID,RAW,EN\nFILE_VERSION,,1\nCredits_Title_01,,Direction\n"
															"Credits_Name_02,,Ann Example\nCredits_Old_Name,,Former\nCredits_Misc,,Thanks\n";
			g_oArchiveManager.Init(oCTStr<char>(m_sRoot.c_str()));
			oCConfigFile config(oCTStr<char>((m_sRoot + "EngineSettings.ini").c_str()));
			// The scan has to run before the lookup below, which finds the table among the scanned
			// entries.
			g_oArchiveManager.ScanArchives(config);
			oCArchiveEntry* entry = g_oArchiveManager.FindArchiveEntry(m_oTable);
			ASSERT_NE(entry, nullptr);
			oCResourceCookingInfo info(*oCTRegisterClass<oCLocalText>::MetaClass(), *entry, c_sGenCookExtension, c_sCookingFolderName, nullptr,
				&oCCookingPlatform::PfmEditor);
			oCLocalTextCooker cooker;
			// Cooking comes before the library manager starts, so the table is ready when a test
			// first asks for it.
			ASSERT_TRUE(cooker.Cook(oCCookingVariant(c_sGenCookExtension), info));
			g_oLibraryManager.Init(g_oArchiveManager);
			// The tests read their sentences from the EN column, such as "Ann Example" for
			// Credits_Name_02.
			oLocal::AddKind(oLocal::SystemKindSymbol, oSLanguage::EN);
		}
		// The managers and the language kinds are global, so whatever stays here would reach the
		// next test. The library manager was started on the archive manager and therefore shuts
		// down first. GoogleTest also calls this after an assertion has stopped SetUp half way.
		void TearDown() override
		{
			g_oLibraryManager.ShutDown();
			g_oArchiveManager.ShutDown();
			oLocal::_ClearKinds();
		}

		// Gives "type:id" for each line with a single space between lines, and an empty string for
		// an empty list, so one comparison checks count, order, types and ids.
		static std::string Lines(oCGameCredits const& credits)
		{
			std::string out;
			for (oCGameCreditsLine const* line : credits.m_apLines)
				out += (out.empty() ? "" : " ") + oStr(line->m_sLineType) + ":" + oStr(line->m_oText.GetId());
			return out;
		}

		oCTestTempDir m_oDir;
		std::string m_sRoot;
		oCResourceRef m_oTable{oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Credits.csv")};
		// The pattern that matches an id also becomes the type of its line.
		char const* const m_aszInclude[2] = {"Title", "Name"};
		char const* const m_aszExclude[1] = {"Old"};
	};
} // namespace

TEST_F(GameCredits, LinesComeFromTheTableByPattern)
{
	oSTestClassRegistration const rows[] = {
		{"oCGameCreditsLine", 267374858, "oISerializable", 1, 1, false},
		{"oCGameCredits", 267374861, "oISerializable", 1, 0, false},
		{"oC2dElementAnimGo", 0xFBAE85B, "oIImmaterialGo", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);

	oCGameCredits credits;
	credits.AutoSetupText(m_oTable, m_aszInclude, m_aszExclude);
	EXPECT_EQ(Lines(credits), "Title:Credits_Title_01 Name:Credits_Name_02") << "excluded Old, Misc matches nothing";
	EXPECT_EQ(credits.m_oTextTable.Get(), nullptr) << "the table is held only while generating";

	// Registration makes the sentences readable; the check that follows reads one through the
	// line.
	credits.OnGameRegister();
	EXPECT_EQ(oStr(credits.m_apLines[1]->m_oText.GetSentence()), "Ann Example");
	credits.AutoSetupText(m_oTable, m_aszInclude, m_aszExclude);
	// Two lines and not four: generating again replaces the list instead of adding to it.
	ASSERT_EQ(credits.m_apLines.GetLength(), 2u);
	EXPECT_EQ(oStr(credits.m_apLines[0]->m_oText.GetSentence()), "Direction") << "regenerated while registered: registered at once";

	// An empty reference keeps the lines.
	credits.AutoSetupText(oCResourceRef(), m_aszInclude, m_aszExclude);
	EXPECT_EQ(credits.m_apLines.GetLength(), 2u);
	credits.OnGameUnregister();

	// A missing table leaves the list empty.
	testing::internal::CaptureStderr();
	credits.AutoSetupText(oCResourceRef(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Nowhere.csv")), m_aszInclude, m_aszExclude);
	testing::internal::GetCapturedStderr();
	// Unlike an empty reference, a reference to a table that can't be found drops the two lines
	// held until now.
	EXPECT_TRUE(credits.m_apLines.IsEmpty());
}

TEST(GameCreditsPatterns, APartMatchesOnlyWhenEqual)
{
	// An id is split at its underscores and a pattern must equal one whole part. Credits_Title_01
	// has the parts Credits, Title and 01, so Credits_Title can't match. A__B has an empty middle
	// part, which shows that an empty pattern is refused even there.
	struct
	{
		char const* m_sId;
		char const* m_sPattern;
		bool m_bMatches;
		char const* m_sWhy;
	} const rows[] = {
		{"Credits_Title_01", "Title", true, "a middle part"},
		{"Credits_Title_01", "Credits", true, "the first part"},
		{"Credits_Title_01", "01", true, "the last part"},
		{"Credits_Title_01", "Tit", false, "only the start of a part"},
		{"Credits_Title_01", "Credits_Title", false, "more than one part"},
		{"Credits_Title_01", "", false, "an empty pattern"},
		{"A__B", "", false, "an empty part does not match an empty pattern"},
		{"Credits_Titles", "Title", false, "a part that begins with the pattern"},
	};
	for (auto const& row : rows)
		EXPECT_EQ(oCGameCredits::Matches(oCTStr<char>(row.m_sId), row.m_sPattern), row.m_bMatches) << row.m_sWhy;
}

TEST_F(GameCredits, StoredFormsAndCopies)
{
	// A 1.0 line stores its type as an int.
	std::string const line10 = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oISerializable[1941868](1.0)\n"
							   "*Class1=oCGameCreditsLine[267374858](1.0)<[1941868]\n*Objects=0\nObject=C1\n{\n"
							   "i|(null)=1\nu|(null)=3\ns|(null)=Texts\ns|(null)=Credits.csv\nu|(null)=2\ns|(null)=Credits_Name_02\n}\n";
	oCGameCreditsLine old;
	ASSERT_TRUE(oTestLoadObject(old, line10, false));
	// The stored 1 becomes "Title" although the id says Name, so the type comes from the number
	// and not from the id.
	EXPECT_EQ(oStr(old.m_sLineType), "Title");
	EXPECT_EQ(oStr(old.m_oText.GetId()), "Credits_Name_02");
	oCTString<char> name;
	old.BuildShortName(name);
	EXPECT_EQ(oStr(name), "Credits_Name_02");

	oCGameCredits credits;
	credits.AutoSetupText(m_oTable, m_aszInclude, m_aszExclude);
	oCGameCredits copy(credits);
	ASSERT_EQ(copy.m_apLines.GetLength(), 2u);
	// The list holds pointers, so a copy that shared them would leave two objects owning the same
	// lines.
	EXPECT_NE(copy.m_apLines[0], credits.m_apLines[0]) << "a copy owns copies";
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCGameCredits back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(credits, binary), binary));
		EXPECT_EQ(Lines(back), "Title:Credits_Title_01 Name:Credits_Name_02");
		// The path survives although the table itself is not held after generating: the reference
		// is saved, not the loaded text.
		EXPECT_EQ(oStr(back.m_oTextTable.GetPath()), "Credits.csv");
	}
}

TEST(ElementAnimGo, PublishedUnderItsNameWhileRegistered)
{
	oC2dElementAnimGo go;
	go.m_oAnim.m_fDuration = 0.5f;
	go.SetGoName(oCTStrLiteral<char>("Pulse"));
	go._GameRegister();
	// The manager hands out the address of the animation inside this local object, so the object
	// has to be unregistered before it goes out of scope.
	EXPECT_EQ(oC2dElementAnimMgr::Grab().FindAnim(oCTStrLiteral<char>("Pulse")), &go.m_oAnim);
	go._GameUnregister();
	EXPECT_EQ(oC2dElementAnimMgr::Grab().FindAnim(oCTStrLiteral<char>("Pulse")), nullptr);
	for (bool binary : {false, true})
	{
		oC2dElementAnimGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(go, binary), binary));
		EXPECT_EQ(back.m_oAnim.m_fDuration, 0.5f);
	}
}
