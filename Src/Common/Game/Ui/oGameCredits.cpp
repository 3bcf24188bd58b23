/*
 * Keeps a list of credit lines, each a type label and a localized text, either loaded or generated
 * from a text table. _AutoSetupText replaces the list with one line per table id that passes the
 * include and exclude patterns. The credits own their lines, and registration calls are passed on
 * to them. m_bRegistered lets lines generated after registration catch up.
 */
#include "Game/Ui/oGameCredits.h"

#include "Kernel/Strings/oSz.h"
#include "Localization/oLocalText.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oResourceRefSerialize.h"

namespace
{
	// Both tables are indexed by the enum value, so their order must follow the enum.
	char const* const c_aszLineTypeNames[] = {"oSGameCreditsLineType::BigTitle", "oSGameCreditsLineType::Title", "oSGameCreditsLineType::Name"};
	char const* const c_aszLineTypeLabels[] = {"BigTitle", "Title", "Name"};
} // namespace

oCTStr<char> oSGameCreditsLineType::GetLabel(int value)
{
	// A value outside the enum gives an empty label, which also covers bad numbers from old files.
	return value >= 0 && value < Count ? oCTStr<char>(c_aszLineTypeLabels[value]) : oCTStr<char>();
}

void oEnumStaticConstructor(oCEnumMetaClass& meta, oSGameCreditsLineType::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oSGameCreditsLineType"));
	meta.SetLabel(oCTStrLiteral<char>("Game credits line type"));
	for (int value = 0; value < oSGameCreditsLineType::Count; ++value)
		meta.AddEnumValue(267375284u + unsigned(value), value, oCTStr<char>(c_aszLineTypeNames[value]),
			oCTStr<char>(c_aszLineTypeLabels[value]));
}
oREGISTER_ENUM(oSGameCreditsLineType::EType)

void oCGameCreditsLine::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel("Credits line");
}
void oCGameCredits::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("Game Credits");
}
oREGISTER_CLASS(oCGameCreditsLine)
oREGISTER_CLASS(oCGameCredits)

// --- line ---------------------------------------------------------------------------------------

bool oCGameCreditsLine::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// Minor 0 stored the type as a number, later files store its label. A stored 1 becomes
	// "Title".
	if (s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1)
	{
		if (!s.Serialize(m_sLineType, nullptr))
			return false;
	}
	else
	{
		int type = 0;
		if (!s.Serialize(type, nullptr))
			return false;
		m_sLineType = oSGameCreditsLineType::GetLabel(type);
	}
	return m_oText.Serialize(s);
}

void oCGameCreditsLine::BuildShortName(oCTString<char>& out) const
{
	// A line without text falls back to the general name.
	if (m_oText.IsEmpty())
		oISerializable::BuildShortName(out);
	else
		out = m_oText.GetId();
}

// --- credits -------------------------------------------------------------------------------------

oCGameCredits::oCGameCredits(oCGameCredits const& other) : oISerializable(other) { *this = other; }

oCGameCredits& oCGameCredits::operator=(oCGameCredits const& other)
{
	// Needed because _DeleteLines would otherwise destroy the very lines about to be copied.
	if (this == &other)
		return *this;
	_DeleteLines();
	m_oTextTable = other.m_oTextTable;
	m_oExtraSentence = other.m_oExtraSentence;
	for (oCGameCreditsLine const* line : other.m_apLines)
	{
		// Each line is duplicated, so no two credits ever own the same one.
		oCGameCreditsLine* copy = oNew<oCGameCreditsLine>();
		copy->m_sLineType = line->m_sLineType;
		copy->m_oText = line->m_oText;
		m_apLines.AddCopy(copy);
	}
	// The fresh copies have not had OnGameRegister called.
	m_bRegistered = false;
	return *this;
}

oCGameCredits::~oCGameCredits() { _DeleteLines(); }

void oCGameCredits::_DeleteLines()
{
	for (oCGameCreditsLine* line : m_apLines)
		oISerializable::DestroyObject(line);
	m_apLines.Clear();
}

bool oCGameCredits::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s) || !oSTSerialize<oCTResourceRef<oCLocalText>>::Serialize(s, m_oTextTable, nullptr) ||
		!m_oExtraSentence.Serialize(s))
		return false;
	// Loading replaces the list, so the owned lines are destroyed before the vector is filled
	// again.
	if (!s.IsSaving())
		_DeleteLines();
	return oSerializeOwnedPtrVector(s, m_apLines, nullptr);
}

void oCGameCredits::OnGameRegister()
{
	m_oExtraSentence.OnGameRegister(oCRscRequest::Default);
	for (oCGameCreditsLine* line : m_apLines)
		line->OnGameRegister();
	m_bRegistered = true;
}

void oCGameCredits::OnPostGameRegister()
{
	m_oExtraSentence.OnPostGameRegister();
	for (oCGameCreditsLine* line : m_apLines)
		line->OnPostGameRegister();
}

void oCGameCredits::OnGameUnregister()
{
	// Reverse of registration: the lines first, then the extra sentence.
	for (oCGameCreditsLine* line : m_apLines)
		line->OnGameUnregister();
	m_oExtraSentence.OnGameUnregister();
	m_bRegistered = false;
}

void oCGameCredits::AutoSetupText(oCResourceRef const& table, oCTBuffer<char const* const> const& include, oCTBuffer<char const* const> const& exclude)
{
	m_oTextTable = table;
	_AutoSetupText(include, exclude);
}

bool oCGameCredits::Matches(oCTStr<char> const& id, char const* pattern)
{
	// An empty pattern would match an empty part (as in "A__B"): it matches nothing.
	if (pattern == nullptr || *pattern == 0 || id.IsEmpty())
		return false;
	// The pattern has to equal a whole part between underscores: "Title" matches "Game_Title_01"
	// but not "Game_Titles_01".
	return !oCTSz<char>(id.GetPtr()).FindFirstSplitEqual(pattern, '_').IsEmpty();
}

void oCGameCredits::_AutoSetupText(oCTBuffer<char const* const> const& include, oCTBuffer<char const* const> const& exclude)
{
	// Without a table the present lines stay. Past this point they are gone, so a table that fails
	// to load leaves the credits empty.
	if (m_oTextTable.IsEmpty())
		return;
	_DeleteLines();
	if (m_oTextTable.Get() == nullptr)
		m_oTextTable.m_pResource = oCLocalText::Request(m_oTextTable, oCRscRequest::Default);
	oCLocalText const* text = m_oTextTable.Get();
	// A table that only loaded as the default counts as a failure, so no lines are made from its
	// ids.
	if (text == nullptr || text->IsDefaultLoaded())
	{
		m_oTextTable.Unload();
		return;
	}
	for (unsigned row = 0; row < text->GetSentencesCount(); ++row)
	{
		oCTString<char> const& id = text->GetId(row);
		// Exclusion wins over any include pattern.
		bool excluded = false;
		for (char const* pattern : exclude)
			excluded = excluded || Matches(id, pattern);
		if (excluded)
			continue;
		// The order of the include list decides, not the order within the id. With "Title" before
		// "Name", the id "Name_Title_3" becomes a "Title" line.
		char const* const* chosen = nullptr;
		for (char const* const& pattern : include)
			if (Matches(id, pattern))
			{
				chosen = &pattern;
				break;
			}
		if (chosen == nullptr)
			continue;
		oCGameCreditsLine* line = oNew<oCGameCreditsLine>();
		// The matching pattern itself becomes the line type, so include patterns should be spelled
		// like the type labels.
		line->m_sLineType = *chosen;
		line->SetTextId(m_oTextTable, id);
		// The text id is set first, so that registration finds it.
		if (m_bRegistered)
			line->OnGameRegister();
		m_apLines.AddCopy(line);
	}
	// The table is needed only to list the ids; its reference stays in m_oTextTable.
	m_oTextTable.Unload();
}
