/*
 * Loads one text table from its cooked files and answers look-ups by row, ID, RAW text or
 * sentence. The first load picks the localization kind and subscribes to its language changes; a
 * load then reads the ID table, the table of the kind's current language and the RAW table, in
 * that order, because the ID count sets the number of sentences. The three tables share one row
 * index. A language change goes through g_oLocalTextLibrary, which reloads the whole text.
 * Look-ups return references to a table cell or a static placeholder, so a reference to a cell
 * must not be kept across a reload or unload.
 */
#include "Localization/oLocalText.h"

#include "Kernel/Runtime/oConsole.h"
#include "Files/oFile.h"
#include "Files/oStream.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oArchive.h"
#include "Serialization/oBinarySerializer.h"

oREGISTER_CLASS(oCLocalText)

oCTLibrary<oCLocalText> g_oLocalTextLibrary(true);

// Cooked tables larger than this are refused before anything is read.
static constexpr uint64_t c_uLocalTextMaxFileSize = 256u << 20;

static oCTString<char> const& oLocalTextPlaceholder(int which)
{
	// Static, because the look-ups hand out references that must outlive the call. Positions 0 to
	// 2 serve sentences, 3 and 4 IDs, 5 and 6 RAW cells, and 7, an empty text, a row marked as
	// null.
	static oCTString<char> const s_asTexts[] = {
		oCTString<char>("<default sentence>"),
		oCTString<char>("<no sentence, invalid sentence index>"),
		oCTString<char>("<empty sentence, empty raw, no id>"),
		oCTString<char>("<default id>"),
		oCTString<char>("<no id, invalid sentence index>"),
		oCTString<char>("<default raw>"),
		oCTString<char>("<no raw, invalid sentence index>"),
		oCTString<char>(),
	};
	return s_asTexts[which];
}

// The marker is recognised by the identity of its text.
static bool oLocalTextIsNullMarker(oCTString<char> const& s) { return s.GetPtr() == c_sLocalTextNullSentenceA.GetPtr(); }

// Gives the part after the dot in a cooked table's name, for the cooker and the loader alike, so
// both must change together. The ID table is the exception: both use the bare path for it.
oCTStr<char> _oLocalTextGetLangFileNameFlag(unsigned int type)
{
	if (type == oSLocalTextTable::Id)
		return c_sLocalTextId;
	if (type == oSLocalTextTable::Raw)
		return c_sLocalTextRaw;
	return oSLanguage::GetSymbol(oSLanguage::EType(type));
}

void oCLocalText::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Localized text"));
	RegisterResourceFileExtensions(meta, oCTStr<char>());
}

oCLocalText::~oCLocalText()
{
	// The notifier points to this text, so it has to go before the text does. It is removed under
	// the kind it was added with, which works because m_sKind is filled only while empty and
	// _Clear leaves it alone.
	if (m_sKind.IsNotEmpty() && m_bNotifierAdded)
		oLocal::RemoveKindLanguageChangeNotifier(m_sKind, oTLocalKindNotifier(this, &oCLocalText::_LanguangeChanged));
}

void oCLocalText::_Clear()
{
	m_eCurrentLanguage = oSLanguage::None;
	m_asIds.Clear();
	m_asRaws.Clear();
	m_asSentences.Clear();
}

void oCLocalText::Unload()
{
	// Only the tables and the language go. The kind and its notifier stay, so a later load neither
	// detects the kind again nor subscribes twice.
	_Clear();
	oIResource::Unload();
}

oSLanguage::EType _oLocalTextGetLanguageToLoad(oCTStr<char> const& kind)
{
	oSLanguage::EType language = oLocal::GetKindCurrentLanguage(kind);
	// None or anything above it means that the kind has no usable language of its own.
	if (language >= oSLanguage::None)
		language = oLocal::GetSystemLanguage();
	return language;
}

static bool oLocalTextReadTable(oCTStr<char> const& path, oCTVector<oCTString<char>>& table)
{
	std::uint64_t size = 0;
	if (!oFile::GetFileSize(path, size))
		return false;
	if (size > c_uLocalTextMaxFileSize)
	{
		oReportError("Resource", "the text table '%s' is too large", path.GetPtr());
		return false;
	}
	oCMemoryBinaryStream stream;
	if (!stream.ReadFileContent(path, true))
		return false;
	oCBinaryLoader loader;
	if (!loader.Open(stream))
	{
		oReportError("Resource", "the text table '%s' has no valid header", path.GetPtr());
		return false;
	}
	bool const ok = oCLocalText::SerializeSentences(table, loader);
	loader.Close();
	if (!ok)
		oReportError("Resource", "the text table '%s' cannot be read", path.GetPtr());
	return ok;
}

bool _oLocalTextLoadLang(oCTVector<oCTString<char>>& table, oCTStr<char> const& path, unsigned int type, unsigned int expectedRows)
{
	oCTString<char> file(path);
	file += '.';
	file += _oLocalTextGetLangFileNameFlag(type);
	table.Clear();
	// Only a caller that knows its row count accepts a missing file: a language without a table
	// then reads as empty rows, and GetSentence falls back to RAW or the ID. With 0 expected rows
	// a missing file is a failure.
	if (expectedRows != 0 && !oFile::GetFileExists(file))
	{
		table.SetLength(expectedRows);
		return true;
	}
	if (!oLocalTextReadTable(file, table))
		return false;
	// Keeps sentences in step with the IDs: with 3 IDs, a table of 5 rows is cut to 3 and one of 2
	// rows gains an empty third.
	if (expectedRows != 0)
		table.SetLength(expectedRows);
	return true;
}

bool oCLocalText::LoadFromCooking(oCTStr<char> const& path)
{
	if (_LoadFromCooking(path))
		return true;
	// A load can fail after some tables were filled; clearing them all avoids IDs without matching
	// sentences.
	_Clear();
	return false;
}

bool oCLocalText::_LoadFromCooking(oCTStr<char> const& path)
{
	if (m_sKind.IsEmpty())
	{
		oLocal::DetectRegisteredKindFromFileName(path, m_sKind, oLocal::SystemKindSymbol);
		if (!m_bNotifierAdded)
		{
			oLocal::AddKindLanguageChangeNotifier(m_sKind, oTLocalKindNotifier(this, &oCLocalText::_LanguangeChanged));
			m_bNotifierAdded = true;
		}
	}
	// Asked again on each load, which is how a reload after a language change gets the new
	// language's table.
	m_eCurrentLanguage = _oLocalTextGetLanguageToLoad(m_sKind);
	if (!oFile::GetFileExists(path))
	{
		oReportError("Resource", "the text table '%s' is missing", path.GetPtr());
		return false;
	}
	if (!oLocalTextReadTable(path, m_asIds))
		return false;
	if (!_oLocalTextLoadLang(m_asSentences, path, m_eCurrentLanguage, m_asIds.GetLength()))
		return false;
	// Gives each null row the very pointer that oLocalTextIsNullMarker compares. Without this pass
	// the row would show the text "<null>" instead of an empty one.
	for (oCTString<char>& sentence : m_asSentences)
		if (sentence.Equals(c_sLocalTextNullSentenceA))
			sentence = c_sLocalTextNullSentenceA; // shares the constant's text
	// Zero expected rows: the RAW file must exist, and its length is taken as it is.
	if (!_oLocalTextLoadLang(m_asRaws, path, oSLocalTextTable::Raw, 0))
		return false;
	// An empty RAW table is padded with empty cells, so that GetRaw answers an empty text for a
	// valid row and not the invalid index placeholder.
	if (m_asRaws.IsEmpty())
		m_asRaws.SetLength(m_asSentences.GetLength());
	return true;
}

oCTString<char> const& oCLocalText::GetSentence(unsigned int index) const
{
	if (IsDefaultLoaded())
		return oLocalTextPlaceholder(0);
	if (index >= m_asSentences.GetLength())
		return oLocalTextPlaceholder(1);
	oCTString<char> const& sentence = m_asSentences[index];
	// A null row is empty on purpose and stops here. A row that is merely empty goes on to its RAW
	// text, then to its ID: with no sentence, RAW "Start" and ID "BTN_START", the answer is
	// "Start".
	if (sentence.IsNotEmpty())
		return oLocalTextIsNullMarker(sentence) ? oLocalTextPlaceholder(7) : sentence;
	// The RAW table may be shorter than the sentences: it is not read past its end.
	if (index < m_asRaws.GetLength() && m_asRaws[index].IsNotEmpty())
		return m_asRaws[index];
	if (index < m_asIds.GetLength())
		return m_asIds[index];
	return oLocalTextPlaceholder(2);
}

oCTString<char> const& oCLocalText::GetId(unsigned int index) const
{
	if (IsDefaultLoaded())
		return oLocalTextPlaceholder(3);
	return index < m_asIds.GetLength() ? m_asIds[index] : oLocalTextPlaceholder(4);
}

oCTString<char> const& oCLocalText::GetRaw(unsigned int index) const
{
	if (IsDefaultLoaded())
		return oLocalTextPlaceholder(5);
	return index < m_asRaws.GetLength() ? m_asRaws[index] : oLocalTextPlaceholder(6);
}

static unsigned int oLocalTextFind(oCTVector<oCTString<char>> const& table, oCTStr<char> const& text, bool prefix)
{
	// A linear scan from row 0, so among several matches the lowest row wins. The c_uNoRow
	// answered otherwise lies past the end of a table, and passing it to GetSentence, GetId or
	// GetRaw gives their invalid index placeholder.
	for (unsigned int i = 0; i < table.GetLength(); ++i)
		if (prefix ? table[i].StartsWith(text) : table[i].Equals(text))
			return i;
	return oCLocalText::c_uNoRow;
}

unsigned int oCLocalText::FindIndexFromId(oCTStr<char> const& id) const { return oLocalTextFind(m_asIds, id, false); }
unsigned int oCLocalText::FindFirstIndexFromIdStartingWith(oCTStr<char> const& prefix) const { return oLocalTextFind(m_asIds, prefix, true); }
unsigned int oCLocalText::FindFirstIndexFromRaw(oCTStr<char> const& text) const { return oLocalTextFind(m_asRaws, text, false); }
unsigned int oCLocalText::FindFirstIndexFromSentence(oCTStr<char> const& text) const
{
	// Searches the stored sentences, not what GetSentence would show: a row displayed through its
	// RAW text or ID is not found by that text. Null rows are skipped, so looking for "<null>"
	// does not match them.
	for (unsigned int i = 0; i < m_asSentences.GetLength(); ++i)
		if (!oLocalTextIsNullMarker(m_asSentences[i]) && m_asSentences[i].Equals(text))
			return i;
	return c_uNoRow;
}

oCTResourcePtr<oCLocalText> oCLocalText::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oLocalTextLibrary.Request(ref, request);
}

template <class C>
static bool oLocalTextSerializeSentencesT(oCTVector<oCTString<C>>& table, oISerializer& serializer)
{
	// One function both saves and loads, so the order of the three fields is the file format. When
	// loading, the vector brings its own length; count is not used to size the table.
	unsigned int version = 0, count = table.GetLength();
	if (!serializer.Serialize(version, "Version"))
		return false;
	if (!serializer.Serialize(count, "Count"))
		return false;
	return oSTSerialize<oCTVector<oCTString<C>>>::Serialize(serializer, table, "Sentences");
}

bool oCLocalText::SerializeSentences(oCTVector<oCTString<char>>& table, oISerializer& serializer)
{
	return oLocalTextSerializeSentencesT(table, serializer);
}

bool oCLocalText::SerializeSentences(oCTVector<oCTString<wchar_t>>& table, oISerializer& serializer)
{
	return oLocalTextSerializeSentencesT(table, serializer);
}

void oCLocalText::_LanguangeChanged(oCTStr<char> const&, oSLanguage::EType, oSLanguage::EType)
{
	// The sentences of the old language are the only ones in memory, so the whole text is loaded
	// again. The arguments are not needed, as the load asks for the kind's language itself.
	g_oLocalTextLibrary.ReloadResource(*this);
}

unsigned int oCLocalText::GetKnownFileVersions(oCTString<char>& out, char firstSeparator, char secondSeparator)
{
	unsigned int count = 0;
	for (oIResource* resource = g_oLocalTextLibrary.GetFileResources().m_pHead; resource; resource = resource->m_pNext)
	{
		oCLocalText const& text = *static_cast<oCLocalText*>(resource);
		unsigned int const row = text.FindIndexFromId(c_sLocalTextFileVersionSentenceId);
		if (row == c_uNoRow)
			continue;
		// Text already in out is kept, and it too is separated from the first entry.
		if (firstSeparator && out.IsNotEmpty())
			out += firstSeparator;
		out += text.GetArchiveEntry().GetPath();
		// The second separator comes after another first one: with ' ' and '-', an entry reads
		// "Menus.csv -12".
		if (secondSeparator)
		{
			out += firstSeparator;
			out += secondSeparator;
		}
		out += text.GetSentence(row);
		++count;
	}
	return count;
}

void oLocalTextExtractLangToString(oSLanguage::EType language, oCTString<wchar_t>& characters)
{
	// Must come before the requests below, since a text picks its language when it loads. The
	// kinds stay in this language after the call.
	for (unsigned int k = 0; k < oLocal::GetAllKindsCount(); ++k)
		oLocal::ChangeKindCurrentLanguage(oCTString<char>(oLocal::GetKindNameByIndex(k)), language);
	for (oCArchive* archive : g_oArchiveManager.GetArchivesList())
	{
		if (!archive->IsVisibleForUser())
			continue;
		oCTVector<oCArchiveEntry*> const entries = archive->GrabResourcesList();
		for (oCArchiveEntry* entry : entries)
		{
			if (!entry->GetPath().EndsWithInsensitive(oCTStrLiteral<char>(".xls")) &&
				!entry->GetPath().EndsWithInsensitive(oCTStrLiteral<char>(".csv")))
				continue;
			oCTResourcePtr<oCLocalText> text = oCLocalText::Request(oCResourceRef(archive->GetArchiveId(), entry->GetPath()), oCRscRequest::Default);
			for (unsigned int i = 0; i < text->GetSentencesCount(); ++i)
			{
				// Widened first so that the test below works on whole characters and not on single
				// UTF-8 bytes. Rows without a sentence contribute the characters of their fallback
				// or placeholder text.
				oCTString<wchar_t> wide;
				wide.AddUtf8(text->GetSentence(i));
				for (wchar_t ch : wide)
					if (!characters.Contains(ch))
						characters += ch;
			}
		}
	}
}
