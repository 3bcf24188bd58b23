#pragma once
// The in-memory table a text-table cook works on: 32 columns of wide cells,
// one per table type (0-28 languages, 29 columns of no known type, 30 the
// ID column, 31 the RAW column), all of one length, the row count. A cook
// fills it (AddRows, then cells), cleans it (empty and duplicate IDs, empty
// columns, each language's typography) and writes the columns it holds.
//
//     oCLocalTextCookingContent content;
//     content.AddRows(1);
//     content.AddSentencesText(oSLocalTextTable::Id, 0, L"TITLE");
//     content.AddSentencesText(oLocalTextGetColumnType("FR (draft)"), 0, L"Titre");
//     content.Clean(sourcePath, true);   // policies from <source without extensions>.ini

#include "Kernel/Runtime/oCall.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Localization/oLocalText.h"

// True when name begins with key followed by nothing or by a blank: "FR"
// and "FR (note)" name French, "FRX" does not.
bool _oLocalTextTestColumnName(oCTStr<char> const& name, oCTStr<char> const& key);
// "ID" (30), "RAW" (31), then the language symbols in order; 29 when none matches.
unsigned int _oLocalTextGetColumnType(oCTStr<char> const& name);
// Appends every character up to 126 as it is, others as their ASCII
// fallback or "?"; answers how many became "?".
unsigned int _oLocalTextConvertFromWide(oCTStr<wchar_t> const& text, oCTString<char>& out);

class oCLocalTextCookingContent
{
public:
	static constexpr unsigned int c_uColumns = 32;
	typedef oCTVector<oCTString<wchar_t>> oTColumn;
	// Called with a cell's text: fills the first list with what the font
	// lacks (the second is the caller's).
	typedef oCTCall3<wchar_t const*, oCTVector<unsigned int>&, oCTVector<unsigned int>&> oTCharacterCheck;

	// No source-table reader is built in: always false.
	bool LoadFromFile(oCTStr<char> const& path) { return false; }

	// Types at or above c_uColumns are refused by the accessors (asserted).
	oTColumn const& GetContent(unsigned int type) const { return m_aColumns[_Column(type)]; }
	oTColumn& GrabContent(unsigned int type) { return m_aColumns[_Column(type)]; }
	oCTString<wchar_t>& GrabSentence(unsigned int type, unsigned int row) { return m_aColumns[_Column(type)][row]; }
	// The ID column's length.
	unsigned int GetRowsCount() const { return m_aColumns[oSLocalTextTable::Id].GetLength(); }
	// count empty cells at the end of every column.
	void AddRows(unsigned int count);
	// Later rows move up; a row out of range is ignored.
	void RemoveRow(unsigned int row);
	void AddSentencesText(unsigned int type, unsigned int row, oCTStr<wchar_t> const& text)
	{
		AddToSentence(GrabSentence(type, row), type, text);
	}
	// A RAW piece goes after "*" in an empty cell and after a blank
	// otherwise; an ID piece after "_" in a cell that is not empty; other
	// pieces are appended as they are.
	static void AddToSentence(oCTString<wchar_t>& cell, unsigned int type, oCTStr<wchar_t> const& text);
	// The number as "%g".
	static void AddToSentence(oCTString<wchar_t>& cell, unsigned int type, double number);

	// In order: rows whose ID is empty, blanks only or underscores only go;
	// IDs keep printable ASCII ("-" for the rest); later rows of an ID seen
	// before go; columns with no text are emptied; with policies, each
	// language's typography (its default, "RemoveDuplicateSpaces" read from
	// <path without extensions>.ini, section of the language symbol, else
	// "DEFAULT") is applied to its cells.
	void Clean(oCTStr<char> const& path, bool applyPolicies);

	// The entries check put in its first list, over the rows of one
	// language column (0 when empty), of the 29 languages, or of one cell.
	unsigned int CheckUnavailableCharacters(oTCharacterCheck const& check, oCTStr<char> const& path) const;
	unsigned int CheckUnavailableCharacters(oTCharacterCheck const& check, oCTStr<char> const& path, unsigned int language) const;
	unsigned int CheckUnavailableCharacters(oTCharacterCheck const& check, oCTVector<unsigned int>& first,
		oCTVector<unsigned int>& second, unsigned int language, unsigned int row) const;

private:
	static unsigned int _Column(unsigned int type);

	oTColumn m_aColumns[c_uColumns];
};
