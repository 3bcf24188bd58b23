#include "Localization/oLocalTextCooking.h"

#include <cstdio>
#include <unistd.h>

#include "Kernel/Runtime/oConsole.h"
#include "Files/oFile.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Strings/oUnicode.h"
#include "Localization/oLocalText.h"
#include "Localization/oLocalTextCookingContent.h"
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
	oFile::NotifyWrite(oCTString<char>(path).GetPtr());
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
	// The rows go through the cooking content: each header names its column
	// (a header of no known type is kept aside and not written), the content
	// is cleaned, and every column it still holds is written.
	oCTVector<oCTString<char>> const& header = rows[0];
	oCTVector<unsigned int> types;
	bool hasId = false;
	for (unsigned int c = 0; c < header.GetLength(); ++c)
	{
		unsigned int const type = _oLocalTextGetColumnType(header[c]);
		hasId = hasId || type == oSLocalTextTable::Id;
		types.AddCopy(type);
	}
	if (!hasId)
	{
		oReportError("Resource", "'%s' has no ID column", source.GetPtr());
		return false;
	}
	oCLocalTextCookingContent content;
	for (unsigned int r = 1; r < rows.GetLength(); ++r)
	{
		// An empty line ends nothing: it is not a row.
		if (rows[r].GetLength() == 1 && rows[r][0].IsEmpty())
			continue;
		unsigned int const row = content.GetRowsCount();
		content.AddRows(1);
		for (unsigned int c = 0; c < types.GetLength() && c < rows[r].GetLength(); ++c)
		{
			oCTString<wchar_t> text;
			oSUnicode::ConvertFromUtf8(rows[r][c].GetPtr(), text);
			// A CSV cell is a whole cell: only a second column of one type
			// adds a piece to it.
			oCTString<wchar_t>& cell = content.GrabSentence(types[c], row);
			if (cell.IsEmpty())
				cell = text;
			else
				oCLocalTextCookingContent::AddToSentence(cell, types[c], text);
		}
	}
	content.Clean(source, true);
	bool ok = true;
	for (unsigned int type = 0; type < oCLocalTextCookingContent::c_uColumns && ok; ++type)
	{
		oCLocalTextCookingContent::oTColumn const& column = content.GetContent(type);
		// The loader needs ID and RAW tables even when they hold no row.
		bool const always = type == oSLocalTextTable::Id || type == oSLocalTextTable::Raw;
		if (type == oSLocalTextTable::None || (column.IsEmpty() && !always))
			continue;
		oCTVector<oCTString<char>> table;
		table.Reserve(column.GetLength());
		for (oCTString<wchar_t> const& cell : column)
			oSUnicode::EncodeToUtf8(table.Add(), cell);
		oCTString<char> path(cookedPath);
		if (type != oSLocalTextTable::Id)
		{
			path += '.';
			path += _oLocalTextGetLangFileNameFlag(type);
		}
		ok = oLocalTextWriteTable(path, table);
	}
	return ok;
}

oCLocalTextCooker::oCLocalTextCooker() : oIResourceCooker(*oCTRegisterClass<oCLocalText>::MetaClass()) {}

bool oCLocalTextCooker::Cook(oCCookingVariant const&, oCResourceCookingInfo& info)
{
	return oLocalTextCookCsv(info.GetSourceFilePath(), info.GetCookedPath());
}
