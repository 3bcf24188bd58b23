// Hash ids: a name with a 32-bit id computed from it, for quick look-ups by
// name; and the running checksum they are built with.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Kernel/Hashes/oChecksum.h"
#include "Kernel/Strings/oFormat.h"
#include "Kernel/Strings/oString.h"

// The 256-entry standard CRC-32 table, built once on first use (without a
// lock: static initialisers on the main thread build hash ids first).
class oCChecksumBuildTable
{
public:
	static void Build();
	static bool ms_bInitDone;
};
extern uint32_t g_au32Crc32Table[256];

// Folds v into the running checksum s: the standard CRC-32 of the eight bytes
// s0 v0 s1 v1 s2 v2 s3 v3 (bytes from the least significant).
uint32_t _oAddCrc32(uint32_t s, uint32_t v);

class oCChecksumBuilder
{
public:
	oCChecksumBuilder() { Clear(); }

	void Clear()
	{
		if (!oCChecksumBuildTable::ms_bInitDone) oCChecksumBuildTable::Build();
		m_u32Checksum = 0;
	}
	// Folds the CRC-32 of the bytes (0 for no bytes) into the checksum.
	void AddBuffer(void const* bytes, size_t count)
	{
		m_u32Checksum = _oAddCrc32(m_u32Checksum, count ? oCrc32(bytes, count, 0) : 0u);
	}
	// An empty view adds nothing.
	void AddString(oCTStr<char> const& s)
	{
		if (s.GetLength()) AddBuffer(s.GetPtr(), s.GetLength());
	}
	void AddUInt(uint32_t value) { m_u32Checksum = _oAddCrc32(m_u32Checksum, value); }
	uint32_t Get() const { return m_u32Checksum; }

	uint32_t m_u32Checksum;
};

class oCHashId
{
public:
	static constexpr uint32_t c_uClassId = 0x10417880u;
	static constexpr uint32_t c_uFlagIgnoreCase = 1u;

	oCHashId() : m_u32Id(0) {}
	oCHashId(oCTStr<char> const& name, uint32_t flags = 0) : m_u32Id(BuildId(name, flags)), m_sName(name) {}
	// A literal name is shared, not copied; the id is case-sensitive.
	template <size_t N>
	oCHashId(char const (&name)[N]) : m_u32Id(0), m_sName(oCTStrLiteral<char>(name))
	{
		m_u32Id = BuildId(m_sName, 0);
	}
	oCHashId(oCHashId const&) = default;
	oCHashId& operator=(oCHashId const&) = default;

	void SetName(oCTStr<char> const& name, uint32_t flags)
	{
		m_sName = name;
		m_u32Id = BuildId(name, flags);
	}
	void SetName(oCTStr<char> const& name) { SetName(name, 0); }
	void Clear()
	{
		m_u32Id = 0;
		m_sName.Clear();
	}

	uint32_t GetId() const { return m_u32Id; }
	oCTString<char> const& GetName() const { return m_sName; }
	bool IsEmpty() const { return m_u32Id == 0; }

	// Editor property "Name": the setter is case-sensitive.
	oCTString<char> const& GetNameString() const { return m_sName; }
	void SetNameString(oCTStr<char> const& name) { SetName(name); }

	// Text form: name(id), or "<empty GfxId>" for id 0.
	void Format(oCTString<char>& out) const;
	void Format(oCTString<wchar_t>& out) const;

	// 0 for an empty name (one whose first character is the terminator);
	// otherwise the fold of the name's CRC-32 into 0. Flag bit 0 lower-cases
	// ASCII letters first.
	static uint32_t BuildId(oCTStr<char> const& name, uint32_t flags);

	bool operator==(oCHashId const& o) const { return m_u32Id == o.m_u32Id; }
	bool operator!=(oCHashId const& o) const { return m_u32Id != o.m_u32Id; }
	bool operator<(oCHashId const& o) const { return m_u32Id < o.m_u32Id; }

	uint32_t m_u32Id;
	oCTString<char> m_sName;
};

extern oCHashId const c_oEmptyHashId;

// Text form under any code: name(id), or "<empty GfxId>".
template <class C> struct oSTStringFormat<oCHashId, C>
{
	static void Format(oCHashId const& v, oCTString<C>& out, oITypeFormatParam&) { v.Format(out); }
};
