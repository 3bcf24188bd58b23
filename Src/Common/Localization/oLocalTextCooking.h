#pragma once
// Cooking of text tables: a table authored as CSV (a header row naming the
// columns "ID", "RAW" and language symbols, then one row per sentence) is
// filled into the cooking content (Localization/oLocalTextCookingContent.h),
// cleaned there, and written as the cooked ID, RAW and per-language tables of
// a localized text. A header of no known type is kept aside and not written.

#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Resource/oCooking.h"

typedef oCTVector<oCTVector<oCTString<char>>> oCLocalTextCsvRows;

// Quoted cells may hold separators, line ends and doubled quotes; false (with
// the line number) for a quote left open.
bool oLocalTextParseCsv(oCTStr<char> const& text, oCLocalTextCsvRows& rows, unsigned int* errorLine = nullptr);
// Writes the cooked tables of the CSV file at source for the cooked path.
bool oLocalTextCookCsv(oCTStr<char> const& source, oCTStr<char> const& cookedPath);
// Writes one cooked table in the binary object format.
bool oLocalTextWriteTable(oCTStr<char> const& path, oCTVector<oCTString<char>>& table);

class oCLocalTextCooker : public oIResourceCooker
{
public:
	oCLocalTextCooker();
	bool Cook(oCCookingVariant const& variant, oCResourceCookingInfo& info) override;
};
