/*
 * Implements what reflected items have in common, and the id of composed types. An item owns its
 * user data records: AddUserData hands them over, look-up and removal take the first of a type,
 * and Clear or the destructor deletes those left. The dynamic id counter and the icon provider are
 * static, so all items share them. A full type id grows through Append, which refuses a ninth id
 * and marks the whole id as overflowed until Clear.
 */
#include "Reflection/oMetaItem.h"

#include <cctype>

static unsigned g_uMetaItemNextDynamicId = 0xFFFFFFFFu;
static oIIconMetaItemUserDataApi* g_pMetaItemIconApi = nullptr;

oIMetaItem::oIMetaItem(bool flag1, bool flag2, unsigned id) : m_uId(id), m_uFlags(0)
{
	if (flag1)
		m_uFlags |= oSMetaFlags::Kind1;
	if (flag2)
		m_uFlags |= oSMetaFlags::Kind2;
}

// Copies carry no user data: records are owned by one item.
oIMetaItem::oIMetaItem(oIMetaItem const& other)
	: m_sName(other.m_sName), m_sLabel(other.m_sLabel), m_uId(other.m_uId), m_uFlags(other.m_uFlags)
{
}

oIMetaItem::~oIMetaItem()
{
	for (oIMetaItemUserData* data : m_vpUserData)
		oDelete(data);
}

// Keeps the id and the flags. Unlike the destructor, it calls Clear on each record before deleting
// it.
void oIMetaItem::Clear()
{
	m_sName.Clear();
	m_sLabel.Clear();
	for (oIMetaItemUserData* data : m_vpUserData)
	{
		data->Clear();
		oDelete(data);
	}
	m_vpUserData.Clear();
}

void oIMetaItem::SetName(oCTStr<char> const& name) { m_sName = name; }
void oIMetaItem::SetLabel(oCTStr<char> const& label) { m_sLabel = label; }

oIMetaItemUserData* oIMetaItem::FindUserData(unsigned typeId) const
{
	for (oIMetaItemUserData* data : m_vpUserData)
		if (data->GetTypeId() == typeId)
			return data;
	return nullptr;
}

bool oIMetaItem::RemoveUserDataValue(unsigned typeId)
{
	for (unsigned i = 0; i < m_vpUserData.GetLength(); ++i)
		if (m_vpUserData[i]->GetTypeId() == typeId)
		{
			// Delete comes first because Remove drops the list's pointer to the record. Later
			// records of the same type stay.
			oDelete(m_vpUserData[i]);
			m_vpUserData.Remove(i);
			return true;
		}
	return false;
}

void oIMetaItem::SetIconApi(oIIconMetaItemUserDataApi* api) { g_pMetaItemIconApi = api; }
oIIconMetaItemUserDataApi* oIMetaItem::GetIconApi() { return g_pMetaItemIconApi; }

unsigned oIMetaItem::GetNewDynamicId() { return g_uMetaItemNextDynamicId--; }

oCTStr<char> oIMetaItem::GetCleanName(oCTStr<char> const& name)
{
	oCTStr<char> s = name;
	while (s.IsNotEmpty() && s[0] == '_')
		++s;
	static char const* const s_aszSilentPrefixes[] = {"Ui", "UI", "Sc", "SC"};
	for (char const* prefix : s_aszSilentPrefixes)
		if (s.StartsWith(oCTStr<char>(prefix, 2)))
			s += 2u;
	// Underscores behind a prefix go too: '_Ui_Name' becomes 'Ui_Name', then '_Name', then 'Name'.
	while (s.IsNotEmpty() && s[0] == '_')
		++s;
	return s;
}

void oIMetaItem::BuildDummyLabel(oCTStr<char> const& source, oCTString<char>& label)
{
	uint32_t const n = source.GetLength();
	if (n == 0)
		return;
	// The cast matters: toupper is undefined for negative char values other than EOF.
	label += char(toupper(static_cast<unsigned char>(source[0])));
	for (uint32_t i = 1; i < n; ++i)
	{
		char const c = source[i];
		if (c >= '0' && c <= '9')
		{
			// Each digit gets its own blank, so 'Slot12' gives 'Slot 1 2'.
			label += ' ';
			label += c;
		}
		else if (c >= 'A' && c <= 'Z')
		{
			label += ' ';
			label += char(c - 'A' + 'a');
		}
		else if (c == '_')
			label += ' ';
		else
			label += c;
	}
}

void oIMetaItem::FormatTo(oCTString<char>& out, oCTStr<char> const& format) const
{
	for (char c : format)
	{
		// The four code letters have no escape, so a format cannot print them as plain text. With
		// label Speed and id 12, 'l(i)' gives 'Speed(12)'.
		switch (c)
		{
		case 'i': out.AddPrint("%u", m_uId); break;
		case 'l': out += GetLabel(); break;
		case 'n': out += m_sName; break;
		case 'x': out.AddHexadecimal(static_cast<void const*>(this)); break;
		default: out += c; break;
		}
	}
}

// --- full type ids -------------------------------------------------------------

bool oCMetaTypeFullId::Append(unsigned id, bool flag)
{
	if (m_uCount >= c_uMaxIds)
	{
		m_bOverflow = true;
		return false;
	}
	m_auIds[m_uCount] = id;
	if (flag)
		m_uFlags |= uint8_t(1u << m_uCount);
	else
		m_uFlags &= uint8_t(~(1u << m_uCount));
	++m_uCount;
	return true;
}

bool oCMetaTypeFullId::Append(oCMetaTypeFullId const& other)
{
	bool ok = !other.m_bOverflow;
	if (!ok)
		m_bOverflow = true;
	// Append stands before ok so that it runs even after a failure. Adding four ids to six stores
	// two, refuses two and returns false.
	for (unsigned i = 0; i < other.m_uCount; ++i)
		ok = Append(other.m_auIds[i], other.GetFlag(i)) && ok;
	return ok;
}

void oCMetaTypeFullId::Clear()
{
	// Comparison and hash read all eight places, so no old id may remain in an unused one.
	for (unsigned i = 0; i < m_uCount; ++i)
		m_auIds[i] = 0;
	m_uFlags = 0;
	m_uCount = 0;
	m_bOverflow = false;
}

bool oCMetaTypeFullId::operator==(oCMetaTypeFullId const& o) const
{
	if (m_uFlags != o.m_uFlags || m_bOverflow != o.m_bOverflow)
		return false;
	for (unsigned i = 0; i < c_uMaxIds; ++i)
		if (m_auIds[i] != o.m_auIds[i])
			return false;
	return true;
}

uint64_t oCMetaTypeFullId::ComputeHash() const
{
	// FNV-1a over the ids and the flag byte.
	uint64_t h = 1469598103934665603ull;
	for (unsigned i = 0; i < c_uMaxIds; ++i)
	{
		h ^= m_auIds[i];
		h *= 1099511628211ull;
	}
	// Overflow goes into bit 8, just above the eight flag bits, so it cannot pass for one of them.
	h ^= m_uFlags | (m_bOverflow ? 0x100u : 0u);
	h *= 1099511628211ull;
	return h;
}

void oCMetaTypeFullId::FormatTo(oCTString<char>& out) const
{
	out.AddPrint("%u", m_auIds[0]);
	for (unsigned i = 1; i < m_uCount; ++i)
		out.AddPrint(" %u", m_auIds[i]);
}
