/*
 * Requests cooked text tables through the resource library and checks which string each row
 * answers with, then tests the CSV parser alone and the game's own menu table. A global
 * environment starts the engine's registries before the first test and ends them after the last. A
 * test that requests a text sets up its kind first, because the kind decides the language that is
 * shown. Texts are released before the library is flushed or shut down, so that the next request
 * reads the files again.
 */
#include <gtest/gtest.h>

#include <string>

#include "Files/oConfigFile.h"
#include "Files/oFile.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Platform/oPath.h"
#include "Localization/oLocalText.h"
#include "Localization/oLocalTextCooking.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oArchive.h"
#include "Support/TestFiles.h"
#include "Support/TestResourceRoot.h"
#include "LocalizationTextsFixture.h"
#include "Kernel/Runtime/oStartupOrder.h"


class oCLocalizationTestEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		// The functions are sorted before the range is run. TearDown runs the same range with
		// false to undo it.
		oCGlobalFunction::Sort();
		oCGlobalFunction::InvokeAll(true, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
	}
	void TearDown() override
	{
		// The managers and kinds go first, while the classes that SetUp registered still exist for
		// the resources being released.
		g_oLibraryManager.ShutDown();
		g_oArchiveManager.ShutDown();
		oLocal::_ClearKinds();
		oCGlobalFunction::InvokeAll(false, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
	}
};

// The initializer runs before main, so the environment is known before the tests start. GoogleTest
// takes ownership of the object, so it must not be deleted here.
static ::testing::Environment* const g_pLocalizationTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCLocalizationTestEnvironment);

TEST_F(LocalizationTexts, RowsOfTheKindsLanguageWithFallbacksAndNullCells)
{
	oLocal::AddKind(oCTStrLiteral<char>("GAM"), oSLanguage::EN);
	// The kind comes from the file name: the part after '~' gives "GAM", while a plain name such
	// as "NoRaw.csv" falls under "SYS".
	oCTResourcePtr<oCLocalText> text = oCLocalText::Request(oCResourceRef("Texts", "Menu~GAM.csv"), oCRscRequest::Default);
	ASSERT_TRUE(text);
	ASSERT_FALSE(text->IsDefaultLoaded());
	EXPECT_EQ(oTestStr(text->GetKind()), "GAM");
	EXPECT_EQ(text->GetCurrentLanguage(), oSLanguage::EN);
	// The later row of the ID "TITLE" was dropped when the table was cooked.
	ASSERT_EQ(text->GetSentencesCount(), 5u);
	EXPECT_EQ(oTestStr(text->GetSentence(1)), "Tarn, the game");
	EXPECT_EQ(oTestStr(text->GetSentence(2)), "Raw fallback"); // empty cell: the raw text
	EXPECT_EQ(oTestStr(text->GetSentence(3)), "");             // "<null>": empty on purpose
	EXPECT_EQ(oTestStr(text->GetSentence(4)), "ONLY_ID");      // neither sentence nor raw: the ID
	// Valid rows are 0 to 4, so 5 is the first index past the end and gets a placeholder.
	EXPECT_EQ(oTestStr(text->GetSentence(5)), "<no sentence, invalid sentence index>");
	EXPECT_EQ(oTestStr(text->GetId(9)), "<no id, invalid sentence index>");
	EXPECT_EQ(oTestStr(text->GetRaw(9)), "<no raw, invalid sentence index>");
	EXPECT_EQ(text->FindIndexFromId(oCTStrLiteral<char>("TITLE")), 1u); // the first of two
	EXPECT_EQ(text->FindFirstIndexFromSentence(oCTStrLiteral<char>("second")), oCLocalText::c_uNoRow);
	// IDs are compared with case, so "title" does not find "TITLE".
	EXPECT_EQ(text->FindIndexFromId(oCTStrLiteral<char>("title")), oCLocalText::c_uNoRow);
	EXPECT_EQ(text->FindFirstIndexFromIdStartingWith(oCTStrLiteral<char>("NULL")), 3u);
	// The marker is turned into an empty sentence, so searching for its spelling finds nothing.
	EXPECT_EQ(text->FindFirstIndexFromSentence(oCTStrLiteral<char>("<null>")), oCLocalText::c_uNoRow);

	oCTString<char> versions;
	EXPECT_EQ(oCLocalText::GetKnownFileVersions(versions, ';', '='), 1u);
	EXPECT_EQ(oTestStr(versions), "Menu~GAM.csv;=v3");

	// The kind's language changes: the text reloads in French.
	oLocal::AddKindAvailableLanguage(oCTStrLiteral<char>("GAM"), oSLanguage::FR);
	// The pointer requested above is kept; the same object answers in French afterwards.
	oLocal::ChangeKindCurrentLanguage(oCTStrLiteral<char>("GAM"), oSLanguage::FR);
	EXPECT_EQ(text->GetCurrentLanguage(), oSLanguage::FR);
	EXPECT_EQ(oTestStr(text->GetSentence(1)), "Tarn le jeu");
	EXPECT_EQ(oTestStr(text->GetSentence(3)), "Nul");
	text.Clear();
}

TEST_F(LocalizationTexts, MissingLanguageShowsRawAndShortRawTablesStayInRange)
{
	// The system kind in German: there is no German table.
	oLocal::AddKind(oLocal::SystemKindSymbol, oSLanguage::DE);
	oCTResourcePtr<oCLocalText> text = oCLocalText::Request(oCResourceRef("Texts", "NoRaw.csv"), oCRscRequest::Default);
	ASSERT_FALSE(text->IsDefaultLoaded());
	EXPECT_EQ(oTestStr(text->GetKind()), "SYS");
	// The language reported is the kind's, even though no table exists for it. With no RAW text
	// either, row 0 falls back to its ID, "A".
	EXPECT_EQ(text->GetCurrentLanguage(), oSLanguage::DE);
	ASSERT_EQ(text->GetSentencesCount(), 3u);
	EXPECT_EQ(oTestStr(text->GetSentence(0)), "A");
	EXPECT_EQ(oTestStr(text->GetRaw(0)), ""); // no RAW column: an empty RAW table, padded
	text.Clear();
	// Takes effect for this text only because the pointer was cleared first; the changed files
	// below are then read by a fresh request.
	g_oLibraryManager.ForceFlushDynamicAndFileResources();

	// A RAW table of one row under three sentences; an English table of five rows is cut to three.
	oCTVector<oCTString<char>> raw, english;
	raw.AddCopy(oCTString<char>("raw-a"));
	// The first three cells are empty on purpose. Row 0 takes "raw-a", row 2 has no RAW row and
	// shows its ID "C", and "x" and "y" lie past the three IDs.
	for (char const* s : {"", "", "", "x", "y"})
		english.AddCopy(oCTString<char>(s));
	ASSERT_TRUE(oLocalTextWriteTable(oCTStr<char>(Cooked("NoRaw.csv.LocalText.gen.RAW").c_str()), raw));
	ASSERT_TRUE(oLocalTextWriteTable(oCTStr<char>(Cooked("NoRaw.csv.LocalText.gen.EN").c_str()), english));
	// English is added to the kind before it is chosen as its language.
	oLocal::AddKindAvailableLanguage(oLocal::SystemKindSymbol, oSLanguage::EN);
	oLocal::SetSystemLanguage(oSLanguage::EN);
	text = oCLocalText::Request(oCResourceRef("Texts", "NoRaw.csv"), oCRscRequest::Default);
	ASSERT_FALSE(text->IsDefaultLoaded());
	ASSERT_EQ(text->GetSentencesCount(), 3u);
	EXPECT_EQ(oTestStr(text->GetSentence(0)), "raw-a");
	EXPECT_EQ(oTestStr(text->GetSentence(2)), "C");
	// A RAW table with one row is not padded, unlike the empty one above, so index 2 is out of
	// range.
	EXPECT_EQ(oTestStr(text->GetRaw(2)), "<no raw, invalid sentence index>");
	text.Clear();
	g_oLibraryManager.ForceFlushDynamicAndFileResources();

	// A missing RAW file or a broken ID file fails the load: default data.
	oFile::DeleteFile(oCTStr<char>(Cooked("NoRaw.csv.LocalText.gen.RAW").c_str()));
	text = oCLocalText::Request(oCResourceRef("Texts", "NoRaw.csv"), oCRscRequest::Default);
	EXPECT_TRUE(text->IsDefaultLoaded());
	EXPECT_EQ(oTestStr(text->GetSentence(0)), "<default sentence>");
	EXPECT_EQ(oTestStr(text->GetId(0)), "<default id>");
	EXPECT_EQ(oTestStr(text->GetRaw(0)), "<default raw>");
	text.Clear();
	g_oLibraryManager.ForceFlushDynamicAndFileResources();
	// The file without a language suffix holds the IDs.
	oWriteTextFile(oCTStr<char>(Cooked("Menu~GAM.csv.LocalText.gen").c_str()), oCTStrLiteral<char>("not a table"));
	text = oCLocalText::Request(oCResourceRef("Texts", "Menu~GAM.csv"), oCRscRequest::Default);
	EXPECT_TRUE(text->IsDefaultLoaded());
	text.Clear();
}

TEST(LocalizationCsv, QuotedCellsAndUnclosedQuotes)
{
	oCLocalTextCsvRows rows;
	// The byte order mark must not end up in the first header. Both line endings close a row, a
	// line break inside quotes stays in the cell, and a doubled quote gives one. The last line
	// break adds no third row.
	ASSERT_TRUE(oLocalTextParseCsv(oCTStrLiteral<char>("\xEF\xBB\xBFID,EN\r\nA,\"one, \"\"two\"\"\nthree\"\n"), rows));
	ASSERT_EQ(rows.GetLength(), 2u);
	EXPECT_EQ(oTestStr(rows[0][0]), "ID");
	EXPECT_EQ(oTestStr(rows[1][1]), "one, \"two\"\nthree");
	unsigned int line = 0;
	EXPECT_FALSE(oLocalTextParseCsv(oCTStrLiteral<char>("ID\nA\n\"open\n"), rows, &line));
	// Lines count from 1, and the one reported is where the quote opens, not where the input ends.
	EXPECT_EQ(line, 3u);
}

// The game's own table, cooked by the build.
class LocalizationGameTexts : public ::testing::Test
{
protected:
	void TearDown() override
	{
		// Kinds and managers outlive a single test, so they are emptied for the next one.
		g_oLibraryManager.ShutDown();
		g_oArchiveManager.ShutDown();
		oLocal::_ClearKinds();
	}
};

TEST_F(LocalizationGameTexts, MenusTableIsCookedInEnglishAndFrench)
{
	ASSERT_TRUE(oOpenResourceRoot(TARN_RESOURCES "/"));
	oLocal::AddKind(oLocal::SystemKindSymbol, oSLanguage::EN);
	oLocal::AddKindAvailableLanguage(oLocal::SystemKindSymbol, oSLanguage::FR);
	{
		// The inner block releases the text before TearDown shuts the managers down.
		oCTResourcePtr<oCLocalText> text = oCLocalText::Request(oCResourceRef("Texts", "Menus.csv"), oCRscRequest::Default);
		ASSERT_FALSE(text->IsDefaultLoaded());
		unsigned int const play = text->FindIndexFromId(oCTStrLiteral<char>("MENU_PLAY"));
		ASSERT_NE(play, oCLocalText::c_uNoRow);
		EXPECT_EQ(oTestStr(text->GetSentence(play)), "Play");
		// The row found in English stays good in French, since the languages share one list of
		// IDs.
		oLocal::SetSystemLanguage(oSLanguage::FR);
		EXPECT_EQ(oTestStr(text->GetSentence(play)), "Jouer");
		EXPECT_EQ(oTestStr(text->GetSentence(text->FindIndexFromId(oCTStrLiteral<char>("OPTIONS_FULLSCREEN")))), "Plein écran");
	}
}
