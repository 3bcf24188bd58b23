#include "Render/Shaders/oGraphicsId.h"

#include "Kernel/Hashes/oHashId.h"
#include "Serialization/oSerializer.h"

uint32_t oCGfxId::BuildId(oCTStr<char> const& name) { return oCHashId::BuildId(name, 0); }

void oCGfxId::SetName(oCTStr<char> const& name)
{
	m_uId = BuildId(name);
	// A name cut at its first terminator is what the id was computed from.
	if (name.GetLength() && name.GetPtr()[0] == 0)
		m_sName.Clear();
	else
		m_sName = name;
}

void oCGfxId::Clear()
{
	m_uId = 0;
	m_sName.Clear();
}

bool oCGfxId::Serialize(oISerializer& s, char const*)
{
	unsigned version = 0;
	if (!s.Serialize(version, nullptr) || !s.Serialize(m_sName, nullptr))
		return false;
	unsigned id = m_uId;
	if (!s.Serialize(id, nullptr))
		return false;
	m_uId = id;
	return true;
}
