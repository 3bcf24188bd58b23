#pragma once
// oCLocalText: one text table of the game, loaded only from its cooked files
// (an ID table, one table per language, a RAW table). Rows are reached by
// index; the language is that of the localization kind the text follows, and
// a change of that language reloads the text.

#include "Kernel/Platform/oLanguage.h"
#include "Resource/oLibrary.h"

class oISerializer;

inline constexpr oCTStrLiteral<char> c_sLocalTextId("ID");
inline constexpr oCTStrLiteral<char> c_sLocalTextRaw("RAW");
inline constexpr oCTStrLiteral<char> c_sLocalTextFileVersionSentenceId("FILE_VERSION");
inline constexpr oCTStrLiteral<char> c_sLocalTextNullSentenceA("<null>");

// Table types: 0-28 languages, 29 none, 30 the ID column, 31 the RAW column.
struct oSLocalTextTable
{
	enum : unsigned int
	{
		None = 29,
		Id = 30,
		Raw = 31,
	};
};
oCTStr<char> _oLocalTextGetLangFileNameFlag(unsigned int type);

class oCLocalText : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCLocalText, oIResource, 22016549)
public:
	static constexpr unsigned int c_uNoRow = 0xFFFFFFFFu;

	oCLocalText() = default;
	~oCLocalText() override;

	bool LoadFromEntry() override { return false; }
	void Unload() override;
	bool UsesCooking() const override { return true; }
	bool LoadFromCooking(oCTStr<char> const& path) override;

	unsigned int GetSentencesCount() const { return m_asSentences.GetLength(); }
	oCTString<char> const& GetId(unsigned int index) const;
	oCTString<char> const& GetRaw(unsigned int index) const;
	oCTString<char> const& GetSentence(unsigned int index) const;
	unsigned int FindIndexFromId(oCTStr<char> const& id) const;
	unsigned int FindFirstIndexFromIdStartingWith(oCTStr<char> const& prefix) const;
	unsigned int FindFirstIndexFromRaw(oCTStr<char> const& text) const;
	unsigned int FindFirstIndexFromSentence(oCTStr<char> const& text) const;
	bool IsLoadedWithRaw() const { return true; }
	oSLanguage::EType GetCurrentLanguage() const { return m_eCurrentLanguage; }
	oCTString<char> const& GetKind() const { return m_sKind; }

	static oCTResourcePtr<oCLocalText> Request(oCResourceRef const& ref, oCRscRequest const& request);
	// Version 0, the row count, then the table as a vector of strings.
	static bool SerializeSentences(oCTVector<oCTString<char>>& table, oISerializer& serializer);
	static bool SerializeSentences(oCTVector<oCTString<wchar_t>>& table, oISerializer& serializer);
	static unsigned int GetKnownFileVersions(oCTString<char>& out, char firstSeparator, char secondSeparator);

	void _Clear();
	bool _LoadFromCooking(oCTStr<char> const& path);
	void _LanguangeChanged(oCTStr<char> const& kind, oSLanguage::EType oldLanguage, oSLanguage::EType newLanguage);

	oSLanguage::EType m_eCurrentLanguage = oSLanguage::None;
	oCTString<char> m_sKind;
	oCTVector<oCTString<char>> m_asIds;
	oCTVector<oCTString<char>> m_asRaws;
	oCTVector<oCTString<char>> m_asSentences;
	bool m_bNotifierAdded = false;
};

extern oCTLibrary<oCLocalText> g_oLocalTextLibrary;

oSLanguage::EType _oLocalTextGetLanguageToLoad(oCTStr<char> const& kind);
// Reads one cooked table (path + "." + the type's suffix). With expected rows,
// a missing file gives that many empty rows and the table is cut or padded.
bool _oLocalTextLoadLang(oCTVector<oCTString<char>>& table, oCTStr<char> const& path, unsigned int type, unsigned int expectedRows);
// The characters that one language's texts use, in order of first appearance.
void oLocalTextExtractLangToString(oSLanguage::EType language, oCTString<wchar_t>& characters);
