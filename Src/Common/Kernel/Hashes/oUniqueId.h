// oCUniqueId: the engine's 128-bit identifier (levels, sound projects and
// editor windows name things with it). Four unsigned 32-bit values; all zero
// is the null id. In the UUID text form the first group is m_u32Val1, the
// second and third the low and high halves of m_u32Val2, and the last eight
// bytes those of m_u32Val3 and m_u32Val4 in memory order.
#pragma once

#include <cstdint>

#include "Kernel/Strings/oFormat.h"

class oCUniqueId
{
public:
	static constexpr uint32_t c_uClassId = 17615402u;

	constexpr oCUniqueId() : m_u32Val1(0), m_u32Val2(0), m_u32Val3(0), m_u32Val4(0) {}
	constexpr oCUniqueId(uint32_t v1, uint32_t v2, uint32_t v3, uint32_t v4)
		: m_u32Val1(v1), m_u32Val2(v2), m_u32Val3(v3), m_u32Val4(v4)
	{
	}

	bool operator==(oCUniqueId const& o) const
	{
		return m_u32Val1 == o.m_u32Val1 && m_u32Val2 == o.m_u32Val2 && m_u32Val3 == o.m_u32Val3 && m_u32Val4 == o.m_u32Val4;
	}
	bool operator!=(oCUniqueId const& o) const { return !(*this == o); }

	bool IsNull() const { return (m_u32Val1 | m_u32Val2 | m_u32Val3 | m_u32Val4) == 0; }
	void SetNull() { m_u32Val1 = m_u32Val2 = m_u32Val3 = m_u32Val4 = 0; }

	// A new random (version 4) UUID from the system's random source, its 16
	// bytes copied in order into the id's.
	void Generate();

	// Appends, braced, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}"
	// (lower case), else the four values as eight hexadecimal digits each
	// joined by "-".
	void Format(oCTString<char>& out, bool braced = true) const;
	void Format(oCTString<wchar_t>& out, bool braced = true) const;

	// Reads the braced form; true only when all 11 fields were read.
	bool Scan(char const* text);
	// Reads the plain form: exactly four groups of eight hexadecimal digits
	// joined by "-", nothing after. The id is unchanged on failure.
	bool ScanPlain(char const* text);

	uint32_t m_u32Val1;
	uint32_t m_u32Val2;
	uint32_t m_u32Val3;
	uint32_t m_u32Val4;
};

// Typed format: an empty code, or one starting with "c", gives the braced
// form; any other code the plain form.
template <class C> struct oSTStringFormat<oCUniqueId, C>
{
	static void Format(oCUniqueId const& v, oCTString<C>& out, oITypeFormatParam& p)
	{
		v.Format(out, p.GetCodeLength() == 0 || p.GetCodeChar(0) == 'c');
	}
};
