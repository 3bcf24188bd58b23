#include "Localization/oLocalTextCooking.h"

#include <cstdio>
#include <unistd.h>

#include "Kernel/oConsole.h"
#include "Files/oFile.h"
#include "Kernel/oPath.h"
#include "Localization/oLocalText.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oResource.h"
#include "Serialization/oBinarySerializer.h"

bool oLocalTextParseCsv(oCTStr<char> const& text, oCLocalTextCsvRows& rows, unsigned int* errorLine)
{
	rows.Clear();
	uint32_t const n = text.GetLength();
	uint32_t i = 0;
	unsigned int line = 1;
	// A UTF-8 byte-order mark is not part of the first cell.
	if (n >= 3 && (unsigned char)text[0] == 0xEF && (unsigned char)text[1] == 0xBB && (unsigned char)text[2] == 0xBF)
		i = 3;
	while (i < n)
	{
		oCTVector<oCTString<char>>& row = rows.Add();
		for (;;)
		{
			oCTString<char>& cell = row.Add();
			if (i < n && text[i] == '"')
			{
				unsigned int const openedAt = line;
				++i;
				for (;;)
				{
					if (i >= n)
					{
						if (errorLine)
							*errorLine = openedAt;
						return false;
					}
					if (text[i] == '"')
					{
						if (i + 1 < n && text[i + 1] == '"')
						{
							cell += '"';
							i += 2;
							continue;
						}
						++i;
						break;
					}
					if (text[i] == '\n')
						++line;
					cell += text[i++];
				}
			}
			while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
				cell += text[i++];
			if (i < n && text[i] == ',')
			{
				++i;
				continue;
			}
			break;
		}
		if (i < n && text[i] == '\r')
			++i;
		if (i < n && text[i] == '\n')
		{
			++i;
			++line;
		}
	}
	return true;
}

bool oLocalTextWriteTable(oCTStr<char> const& path, oCTVector<oCTString<char>>& table)
{
	oIResource::_CreateCookingFolderIfNeeded(path);
	oCTString<char> temporary(path);
	// A name of this process: two builds may cook the same tree at once.
	temporary.AddPrint(".%d.tmp", int(getpid()));
	oCBinarySaver saver;
	if (!saver.Open(temporary.GetPtr()))
		return false;
	bool const ok = oCLocalText::SerializeSentences(table, saver);
	saver.Close();
	// Replaced in one rename, so a reader never sees half a table.
	if (!ok || std::rename(temporary.GetPtr(), oCTString<char>(path).GetPtr()) != 0)
	{
		oFile::DeleteFile(temporary);
		return false;
	}
	return true;
}

bool oLocalTextCookCsv(oCTStr<char> const& source, oCTStr<char> const& cookedPath)
{
	std::uint64_t size = 0;
	if (!oFile::GetFileSize(source, size) || size > (64u << 20))
	{
		oReportError("Resource", "the text table '%s' cannot be read", source.GetPtr());
		return false;
	}
	oCTString<char> text;
	if (!oGetTextFileContent(source, text))
		return false;
	oCLocalTextCsvRows rows;
	unsigned int errorLine = 0;
	if (!oLocalTextParseCsv(text, rows, &errorLine))
	{
		oReportError("Resource", "'%s': a quoted cell opened on line %u is not closed", source.GetPtr(), errorLine);
		return false;
	}
	if (rows.IsEmpty())
	{
		oReportError("Resource", "'%s' has no header row", source.GetPtr());
		return false;
	}
	// Columns: table type of each header cell (ID, RAW or a language symbol).
	oCTVector<oCTString<char>> const& header = rows[0];
	oCTVector<unsigned int> types;
	unsigned int idColumn = ~0u;
	for (unsigned int c = 0; c < header.GetLength(); ++c)
	{
		unsigned int type = oSLocalTextTable::None;
		if (header[c].Equals(c_sLocalTextId))
			type = oSLocalTextTable::Id, idColumn = c;
		else if (header[c].Equals(c_sLocalTextRaw))
			type = oSLocalTextTable::Raw;
		else if (header[c].IsNotEmpty())
		{
			type = oSLanguage::FindLanguageFromSymbol(header[c].GetPtr());
			if (type == oSLanguage::None)
			{
				oReportError("Resource", "'%s': the column '%s' is no language", source.GetPtr(), header[c].GetPtr());
				return false;
			}
		}
		types.AddCopy(type);
	}
	if (idColumn == ~0u)
	{
		oReportError("Resource", "'%s' has no ID column", source.GetPtr());
		return false;
	}
	bool ok = true;
	for (unsigned int c = 0; c < types.GetLength() && ok; ++c)
	{
		if (types[c] == oSLocalTextTable::None)
			continue;
		oCTVector<oCTString<char>> table;
		for (unsigned int r = 1; r < rows.GetLength(); ++r)
		{
			// An empty line ends nothing: it is not a row.
			if (rows[r].GetLength() == 1 && rows[r][0].IsEmpty())
				continue;
			table.AddCopy(c < rows[r].GetLength() ? rows[r][c] : oCTString<char>());
		}
		oCTString<char> path(cookedPath);
		if (types[c] != oSLocalTextTable::Id)
		{
			path += '.';
			path += _oLocalTextGetLangFileNameFlag(types[c]);
		}
		ok = oLocalTextWriteTable(path, table);
	}
	// The loader needs a RAW table: without a RAW column it holds no row.
	if (ok && !types.Find(unsigned(oSLocalTextTable::Raw)))
	{
		oCTVector<oCTString<char>> empty;
		oCTString<char> path(cookedPath);
		path += '.';
		path += c_sLocalTextRaw;
		ok = oLocalTextWriteTable(path, empty);
	}
	return ok;
}

oCLocalTextCooker::oCLocalTextCooker() : oIResourceCooker(*oCTRegisterClass<oCLocalText>::MetaClass()) {}

bool oCLocalTextCooker::Cook(oCCookingVariant const&, oCResourceCookingInfo& info)
{
	return oLocalTextCookCsv(info.GetSourceFilePath(), info.GetCookedPath());
}
