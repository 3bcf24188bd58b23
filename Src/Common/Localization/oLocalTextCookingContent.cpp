/*
 * Holds a text table while it is being cooked, as one column of wide strings per table type, and
 * prepares it for writing. Header names are mapped to types, rows are added to every column at
 * once, and cells are filled or extended piece by piece. Clean then drops unusable rows, empties
 * unused columns and applies the language policies. Until Clean runs, one row index means the same
 * sentence in every column; afterwards a column may hold no rows at all. The character checks only
 * read the result.
 */
#include "Localization/oLocalTextCookingContent.h"

#include <cwchar>
#include <string_view>
#include <unordered_set>

#include "Files/oConfigFile.h"
#include "Kernel/Runtime/oAssert.h"
#include "Kernel/Platform/oLanguage.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Platform/oTypography.h"
#include "Kernel/Strings/oUnicode.h"

bool _oLocalTextTestColumnName(oCTStr<char> const& name, oCTStr<char> const& key)
{
	if (!name.StartsWith(key))
		return false;
	// The key must end the name or be followed by a space: "ID" accepts "ID" and "ID menu" but not
	// "IDENT".
	return name.GetLength() == key.GetLength() || name.GetPtr()[key.GetLength()] == ' ';
}

unsigned int _oLocalTextGetColumnType(oCTStr<char> const& name)
{
	// ID and RAW are tried before the languages, and among the languages the lowest value that
	// matches wins. An unknown header gets the None column, which takes cells like the others.
	if (_oLocalTextTestColumnName(name, c_sLocalTextId))
		return oSLocalTextTable::Id;
	if (_oLocalTextTestColumnName(name, c_sLocalTextRaw))
		return oSLocalTextTable::Raw;
	for (unsigned int language = 0; language < oSLanguage::Count; ++language)
		if (_oLocalTextTestColumnName(name, oSLanguage::GetSymbol(oSLanguage::EType(language))))
			return language;
	return oSLocalTextTable::None;
}

unsigned int _oLocalTextConvertFromWide(oCTStr<wchar_t> const& text, oCTString<char>& out)
{
	unsigned int unknown = 0;
	for (unsigned int i = 0; i < text.GetLength(); ++i)
	{
		uint32_t const cp = uint32_t(text.GetPtr()[i]);
		// Codes up to 126 pass unchanged, control characters included. Others use their Latin
		// fallback, or become '?' and are counted, so the result is the number of characters lost.
		if (cp <= 126)
		{
			out += char(cp);
			continue;
		}
		char const fallback = oChrFallBackToLatinPrintable(cp, '\0');
		if (fallback != '\0')
			out += fallback;
		else
		{
			out += '?';
			++unknown;
		}
	}
	return unknown;
}

unsigned int oCLocalTextCookingContent::_Column(unsigned int type)
{
	oASSERT(type < c_uColumns);
	// Where the assert does not stop the program, a bad type lands in the None column and not
	// outside the array.
	return type < c_uColumns ? type : unsigned(oSLocalTextTable::None);
}

void oCLocalTextCookingContent::AddRows(unsigned int count)
{
	// Rows line up only while the columns are equally long, so add them before Clean: with 5 IDs
	// and an emptied language, one more row would be row 5 in one and row 0 in the other.
	for (oTColumn& column : m_aColumns)
		column.SetLength(column.GetLength() + count);
}

void oCLocalTextCookingContent::RemoveRow(unsigned int row)
{
	for (oTColumn& column : m_aColumns)
		if (row < column.GetLength())
			column.Remove(row);
}

void oCLocalTextCookingContent::AddToSentence(oCTString<wchar_t>& cell, unsigned int type, oCTStr<wchar_t> const& text)
{
	// The pieces "Start" and "game" give "*Start game" in RAW, and "MENU" and "START" give
	// "MENU_START" in ID. Language cells are joined with nothing between.
	if (type == oSLocalTextTable::Raw)
		cell += cell.IsEmpty() ? L'*' : L' ';
	else if (type == oSLocalTextTable::Id && cell.IsNotEmpty())
		cell += L'_';
	cell += text;
}

void oCLocalTextCookingContent::AddToSentence(oCTString<wchar_t>& cell, unsigned int type, double number)
{
	wchar_t buffer[64];
	// %g keeps six significant digits and drops trailing zeros: 3.0 gives "3", but 1234567 gives
	// "1.23457e+06".
	std::swprintf(buffer, 64, L"%g", number);
	AddToSentence(cell, type, oCTStr<wchar_t>(buffer));
}

namespace
{
	bool oIsBlankOrUnderscoreId(oCTStr<wchar_t> const& id, wchar_t filler)
	{
		// One filler at a time, so an ID mixing both, such as "_ _", is not blank and its row
		// stays.
		for (unsigned int i = 0; i < id.GetLength(); ++i)
			if (id.GetPtr()[i] != filler)
				return false;
		return true;
	}
} // namespace

void oCLocalTextCookingContent::Clean(oCTStr<char> const& path, bool applyPolicies)
{
	// Rows are dropped in one compaction of every column: removing them one
	// by one would move the later rows once per removed row.
	oTColumn& ids = m_aColumns[oSLocalTextTable::Id];
	unsigned int const rows = ids.GetLength();
	oCTVector<uint8_t> keep;
	keep.SetLength(rows);
	for (unsigned int r = 0; r < rows; ++r)
	{
		oCTString<wchar_t>& id = ids[r];
		keep[r] = !(id.IsEmpty() || oIsBlankOrUnderscoreId(id, L' ') || oIsBlankOrUnderscoreId(id, L'_'));
		// Done before the search for duplicates, so that IDs which become equal through the
		// replacement count as one.
		if (keep[r])
			oSUnicode::FallbackNonLatinPrintable(id, '-');
	}
	// The first row of an ID stays.
	std::unordered_set<std::wstring_view> seen;
	seen.reserve(rows);
	for (unsigned int r = 0; r < rows; ++r)
		if (keep[r] && !seen.insert(std::wstring_view(ids[r].GetPtr(), ids[r].GetLength())).second)
			keep[r] = 0;
	// The views point into the ID strings, which the compaction below overwrites, so they must be
	// gone first.
	seen.clear();
	for (oTColumn& column : m_aColumns)
	{
		// The next position to write, never ahead of r. With keep 1, 0, 1, row 2 moves to row 1
		// and the length becomes 2.
		unsigned int kept = 0;
		for (unsigned int r = 0; r < column.GetLength(); ++r)
		{
			if (r < rows && !keep[r])
				continue;
			if (kept != r)
				column[kept] = column[r];
			++kept;
		}
		column.SetLength(kept);
	}

	// A language (or RAW, or ID) absent from the source holds no rows.
	for (oTColumn& column : m_aColumns)
	{
		bool empty = true;
		for (oCTString<wchar_t> const& cell : column)
			if (cell.IsNotEmpty())
			{
				empty = false;
				break;
			}
		// The cooker writes no file for an emptied language, and the loader then answers blank
		// rows for it.
		if (empty)
			column.Clear();
	}

	if (!applyPolicies)
		return;
	// The policies sit beside the source: "Menus.csv" reads "Menus.ini".
	oCTString<char> policyPath = oFilePath::RemoveAllExtensions(path);
	policyPath += ".ini";
	oCConfigFile policies;
	bool const opened = policies.Open(policyPath);
	for (unsigned int language = 0; language < oSLanguage::Count; ++language)
	{
		oCLocalPolicy policy = oCLocalPolicy::GetLanguagePolicy(oSLanguage::EType(language));
		if (opened)
		{
			bool removeDuplicateSpaces = false;
			// The language's own section comes first and DEFAULT is asked only when that gives no
			// value. With neither, the language's built-in policy stands.
			if (policies.ReadBool(oSLanguage::GetSymbol(oSLanguage::EType(language)), "RemoveDuplicateSpaces", removeDuplicateSpaces) ||
				policies.ReadBool("DEFAULT", "RemoveDuplicateSpaces", removeDuplicateSpaces))
				policy.SetRemoveDuplicateSpaces(removeDuplicateSpaces);
		}
		for (oCTString<wchar_t>& cell : m_aColumns[language])
			policy.FixText(cell);
	}
	policies.Close();
}

unsigned int oCLocalTextCookingContent::CheckUnavailableCharacters(oTCharacterCheck const& check, oCTVector<unsigned int>& first,
	oCTVector<unsigned int>& second, unsigned int language, unsigned int row) const
{
	oTColumn const& column = GetContent(language);
	if (row >= column.GetLength() || !check.IsValid())
		return 0;
	unsigned int const before = first.GetLength();
	// Both lists are appended to, so only the growth of first counts for this row: from 2 entries
	// to 5 gives 3.
	check.Call(column[row].GetPtr() ? column[row].GetPtr() : L"", first, second);
	return first.GetLength() > before ? first.GetLength() - before : 0;
}

unsigned int oCLocalTextCookingContent::CheckUnavailableCharacters(oTCharacterCheck const& check, oCTStr<char> const&, unsigned int language) const
{
	unsigned int missing = 0;
	for (unsigned int row = 0; row < GetContent(language).GetLength(); ++row)
	{
		// Fresh lists for each row, so a character reported in two rows counts twice.
		oCTVector<unsigned int> first, second;
		missing += CheckUnavailableCharacters(check, first, second, language, row);
	}
	return missing;
}

unsigned int oCLocalTextCookingContent::CheckUnavailableCharacters(oTCharacterCheck const& check, oCTStr<char> const& path) const
{
	unsigned int missing = 0;
	// Languages only; ID, RAW and unknown columns are not checked.
	for (unsigned int language = 0; language < oSLanguage::Count; ++language)
		missing += CheckUnavailableCharacters(check, path, language);
	return missing;
}
