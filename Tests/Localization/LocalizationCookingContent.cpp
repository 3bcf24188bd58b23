/*
 * Builds small text tables in memory, lets the cooking class clean them and compares the cells
 * that are left. CookFill adds the rows, AddSentencesText puts text in further columns, and
 * CookColumn reads one column back as plain strings that a single EXPECT_EQ can compare. Clean has
 * to run once the text is in, because it drops rows, which renumbers those after them, and empties
 * columns without text. For the font check the table calls back into a counting object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/oFile.h"
#include "Kernel/Platform/oLanguage.h"
#include "Localization/oLocalTextCookingContent.h"
#include "Support/TestFiles.h"

// The table a text-table cook cleans: column names, cell assembly, row and
// column cleaning, typography policies and the font check.

namespace
{
	std::wstring CookCell(oCTStr<wchar_t> const& s)
	{
		// This std::wstring constructor needs a real pointer, so a null one is swapped for an
		// empty literal; that relies on a null string having length 0.
		return std::wstring(s.GetPtr() ? s.GetPtr() : L"", s.GetLength());
	}

	// One row per ID, the English cell beside it.
	void CookFill(oCLocalTextCookingContent& content, std::vector<std::pair<wchar_t const*, wchar_t const*>> const& rows)
	{
		for (auto const& [id, english] : rows)
		{
			// The count must be read before AddRows: it is the index the new row will get, so with
			// two rows present the new cells go to row 2.
			unsigned int const row = content.GetRowsCount();
			content.AddRows(1);
			content.AddSentencesText(oSLocalTextTable::Id, row, id);
			content.AddSentencesText(oSLanguage::EN, row, english);
		}
	}

	std::vector<std::wstring> CookColumn(oCLocalTextCookingContent const& content, unsigned int type)
	{
		std::vector<std::wstring> cells;
		for (oCTString<wchar_t> const& cell : content.GetContent(type))
			cells.push_back(CookCell(cell));
		return cells;
	}

	// A font check that lacks every character above U+00FF, one entry each.
	struct oSCookFontCheck
	{
		void Check(wchar_t const* text, oCTVector<unsigned int>& missing, oCTVector<unsigned int>& positions)
		{
			// Calls that find nothing count too, which lets a test see that a plain cell was
			// visited.
			++m_uCalls;
			for (unsigned int i = 0; text[i]; ++i)
				if (unsigned(text[i]) > 0xFF)
				{
					missing.AddCopy(unsigned(text[i]));
					positions.AddCopy(i);
				}
		}
		unsigned int m_uCalls = 0;
	};
} // namespace

TEST(LocalizationCookingContent, HeadersNameTheirColumns)
{
	struct oSCase
	{
		char const* m_szHeader;
		unsigned int m_uType;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{"EN", oSLanguage::EN, "the symbol alone"},
		{"EN (UK spelling)", oSLanguage::EN, "a blank then a note"},
		{"ENX", oSLocalTextTable::None, "one more letter is another name"},
		{"ID", oSLocalTextTable::Id, "the ID column"},
		{"RAW", oSLocalTextTable::Raw, "the RAW column"},
		{"PT-BR", oSLanguage::PT_BR, "not Portuguese: the key is followed by '-'"},
		{"", oSLocalTextTable::None, "an empty header"},
		{"Notes", oSLocalTextTable::None, "no known type"},
	};
	for (oSCase const& c : cases)
		EXPECT_EQ(_oLocalTextGetColumnType(c.m_szHeader), c.m_uType) << c.m_szWhy;
}

TEST(LocalizationCookingContent, PiecesAssembleIntoCells)
{
	// The column type decides how pieces are joined: RAW starts with '*' and puts blanks between
	// them, ID uses underscores, and a language adds nothing.
	oCTString<wchar_t> raw, id, french;
	for (wchar_t const* piece : {L"one", L"two", L"three"})
		oCLocalTextCookingContent::AddToSentence(raw, oSLocalTextTable::Raw, piece);
	oCLocalTextCookingContent::AddToSentence(id, oSLocalTextTable::Id, L"MENU");
	oCLocalTextCookingContent::AddToSentence(id, oSLocalTextTable::Id, 2.5);
	oCLocalTextCookingContent::AddToSentence(french, oSLanguage::FR, L"Bon");
	oCLocalTextCookingContent::AddToSentence(french, oSLanguage::FR, L"jour");
	EXPECT_EQ(CookCell(raw), L"*one two three");
	EXPECT_EQ(CookCell(id), L"MENU_2.5");
	EXPECT_EQ(CookCell(french), L"Bonjour");
}

TEST(LocalizationCookingContent, CleaningDropsRowsAndEmptyColumns)
{
	oCLocalTextCookingContent content;
	// Rows 0, 1 and 6 survive. The second "A" is a duplicate, and the IDs made of underscores,
	// blanks or nothing are dropped. In the last ID é becomes e and the Chinese character becomes
	// '-', hence "cafe-".
	CookFill(content, {{L"A", L"first"}, {L"B", L"bee"}, {L"A", L"again"}, {L"___", L"underscores"}, {L"  ", L"blanks"},
						  {L"", L"no id"}, {L"caf\u00E9\u4E2D", L"accents"}});
	content.AddSentencesText(oSLocalTextTable::Raw, 1, L"raw b");
	EXPECT_EQ(content.GetRowsCount(), 7u);
	content.Clean("/nowhere/Menus.csv", false);
	EXPECT_EQ(CookColumn(content, oSLocalTextTable::Id), (std::vector<std::wstring>{L"A", L"B", L"cafe-"}));
	EXPECT_EQ(CookColumn(content, oSLanguage::EN), (std::vector<std::wstring>{L"first", L"bee", L"accents"}));
	// One RAW text is enough to keep the column at full length, with empty cells in the other
	// rows.
	EXPECT_EQ(CookColumn(content, oSLocalTextTable::Raw), (std::vector<std::wstring>{L"", L"*raw b", L""}));
	// French had no text at all: no rows, while the others keep theirs.
	EXPECT_TRUE(content.GetContent(oSLanguage::FR).IsEmpty());
	EXPECT_EQ(content.GetRowsCount(), 3u);

	content.RemoveRow(0);
	EXPECT_EQ(CookColumn(content, oSLanguage::EN), (std::vector<std::wstring>{L"bee", L"accents"}));
	EXPECT_TRUE(content.GetContent(oSLanguage::FR).IsEmpty()) << "a row out of an emptied column's range is ignored";
	EXPECT_FALSE(content.LoadFromFile("/nowhere/Menus.xls"));
}

TEST(LocalizationCookingContent, PolicyFileSetsDuplicateSpacesPerLanguage)
{
	oCTestTempDir dir;
	// The CSV itself is never written; Clean only needs its path here to find the policy file.
	std::string const source = dir.Path() + "Menus.local.csv";
	struct oSCase
	{
		char const* m_szIni; // null: no policy file
		bool m_bEnglishSingle;
		bool m_bFrenchSingle;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{"[DEFAULT]\nRemoveDuplicateSpaces=1\n", true, true, "every language takes the default section"},
		{"[DEFAULT]\nRemoveDuplicateSpaces=1\n[FR]\nRemoveDuplicateSpaces=0\n", true, false, "a language section overrides it"},
		{"[DEFAULT]\nRemoveDuplicateSpaces=0\n", false, false, "off by default"},
	};
	// Each pass overwrites the same policy file and starts from new content, so no case depends on
	// the one before.
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// Beside the source, named without all its extensions.
		ASSERT_TRUE(oWriteTextFile(oCTStr<char>((dir.Path() + "Menus.ini").c_str()), c.m_szIni));
		oCLocalTextCookingContent content;
		CookFill(content, {{L"A", L"one  two"}});
		content.AddSentencesText(oSLanguage::FR, 0, L"un  deux");
		content.Clean(source.c_str(), true);
		EXPECT_EQ(CookColumn(content, oSLanguage::EN)[0], c.m_bEnglishSingle ? L"one two" : L"one  two");
		EXPECT_EQ(CookColumn(content, oSLanguage::FR)[0], c.m_bFrenchSingle ? L"un deux" : L"un  deux");
	}
}

TEST(LocalizationCookingContent, FontCheckCountsMissingCharacters)
{
	oCLocalTextCookingContent content;
	CookFill(content, {{L"A", L"plain"}, {L"B", L"\u4E2D\u6587"}, {L"C", L"\u00E9t\u00E9 \u2603"}});
	content.AddSentencesText(oSLanguage::FR, 2, L"\u2603");
	oSCookFontCheck font;
	oCLocalTextCookingContent::oTCharacterCheck const check(&font, &oSCookFontCheck::Check);
	// Row A lacks nothing, row B two characters and row C one, which makes 3. The French snowman
	// brings the count over all languages to 4. The call count is compared right after this pass,
	// since the later ones may raise it.
	EXPECT_EQ(content.CheckUnavailableCharacters(check, "", oSLanguage::EN), 3u);
	EXPECT_EQ(font.m_uCalls, 3u) << "once per row";
	EXPECT_EQ(content.CheckUnavailableCharacters(check, "", oSLanguage::DE), 0u) << "an empty column";
	EXPECT_EQ(content.CheckUnavailableCharacters(check, ""), 4u) << "all languages";

	oCTString<char> narrow;
	// An accented letter that can be reduced to its base is not counted. Only the snowman is, and
	// it turns into '?'.
	EXPECT_EQ(_oLocalTextConvertFromWide(L"\u00E9t\u00E9 \u2603~", narrow), 1u);
	EXPECT_EQ(oTestStr(narrow), "ete ?~");
}
