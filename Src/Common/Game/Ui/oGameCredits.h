#pragma once
// The end credits as data: oCGameCredits holds a list of lines, each a
// localized sentence with a line type ("BigTitle", "Title", "Name"), and the
// text table they come from. The credits game state builds one window per
// line from the screen description the line type picks.
//
//     oCGameCredits credits;
//     char const* include[] = {"Title", "Name"};
//     char const* exclude[] = {"Old"};
//     credits.AutoSetupText(oCResourceRef("Texts", "Credits.csv"), include, exclude);
//     // Credits_Title_01 -> a line typed "Title"; Credits_Old_Name is left out.
//
// A pattern matches an identifier when one of the identifier's parts
// separated by '_' equals it; an empty pattern matches nothing. Lines are
// owned by the credits (copies own copies). Main thread only.

#include "Kernel/Containers/oVector.h"
#include "Localization/oLocalSentence.h"
#include "Reflection/oMetaEnum.h"
#include "Serialization/oSerializer.h"

struct oSGameCreditsLineType
{
	enum EType : int32_t
	{
		BigTitle = 0,
		Title = 1,
		Name = 2,
		Count = 3,
	};
	// The label of a value; empty for a value out of range.
	static oCTStr<char> GetLabel(int value);
};
oDECLARE_ENUM(oSGameCreditsLineType::EType, 267375283)

class oCGameCreditsLine : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCGameCreditsLine, oISerializable, 267374858)
public:
	// From 1.1 the type as its text; a 1.0 line stores the type as an int,
	// read back as its label. Then the sentence.
	bool Serialize(oISerializer& s) override;
	// The sentence identifier, or the base short name without a text.
	void BuildShortName(oCTString<char>& out) const override;
	void OnGameRegister() { m_oText.OnGameRegister(oCRscRequest::Default); }
	void OnPostGameRegister() { m_oText.OnPostGameRegister(); }
	void OnGameUnregister() { m_oText.OnGameUnregister(); }
	void SetTextId(oCResourceRef const& text, oCTStr<char> const& id) { m_oText.Set(text, id); }

	oCTString<char> m_sLineType;
	oCLocalSentence m_oText;
};

class oCGameCredits : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCGameCredits, oISerializable, 267374861)
public:
	oCGameCredits() = default;
	oCGameCredits(oCGameCredits const& other);
	oCGameCredits& operator=(oCGameCredits const& other);
	~oCGameCredits() override;

	// The text table, the extra sentence, the lines (owned objects).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister();
	void OnPostGameRegister();
	void OnGameUnregister();
	// Takes the table and generates the lines from it (see the header).
	void AutoSetupText(oCResourceRef const& table, oCTBuffer<char const* const> const& include, oCTBuffer<char const* const> const& exclude);
	void _AutoSetupText(oCTBuffer<char const* const> const& include, oCTBuffer<char const* const> const& exclude);
	// Whether one of the identifier's '_' parts equals the pattern.
	static bool Matches(oCTStr<char> const& id, char const* pattern);

	oCTResourceRef<oCLocalText> m_oTextTable;
	oCLocalSentence m_oExtraSentence;
	oCTVector<oCGameCreditsLine*> m_apLines;
	bool m_bRegistered = false;

private:
	void _DeleteLines();
};
