/*
 * Pairs a reference with a generated id, and labels, clears and stores the two together.
 */
#include "Resource/oResourceUniqueId.h"

#include "Serialization/oValueTypeSerialize.h"

void oCResourceUniqueId::SetupNew(oCResourceRef const& ref)
{
	m_oId.Generate();
	m_oRef = ref;
}

void oCResourceUniqueId::SetNull()
{
	m_oId.SetNull();
	m_oRef.Clear();
}

// Appends to out without clearing it: "Levels" and "Crypt.level.ot" add "Levels/Crypt.level.ot".
void oCResourceUniqueId::BuildLabel(oCTString<char>& out) const
{
	if (m_oRef.IsEmpty())
	{
		out += "(Empty)";
		return;
	}
	out += m_oRef.GetArchiveId();
	out += "/";
	out += m_oRef.GetPath();
}

bool oCResourceUniqueId::Serialize(oISerializer& s, char const* name)
{
	unsigned version = 1;
	// The order is the stored layout, and the first failure stops the rest.
	return s.Serialize(version, "") && m_oRef.Serialize(s, name) && oSTSerialize<oCUniqueId>::Serialize(s, m_oId, "");
}
