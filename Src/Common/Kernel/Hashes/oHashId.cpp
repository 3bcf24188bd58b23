/*
 * Builds 32-bit ids from names and writes them as text. BuildId takes the CRC-32 of the name and
 * folds it into a checksum that starts at 0, while both Format overloads print the stored name and
 * id without computing anything again.
 */
#include "Kernel/Hashes/oHashId.h"

uint32_t g_au32Crc32Table[256];
bool oCChecksumBuildTable::ms_bInitDone = false;

void oCChecksumBuildTable::Build()
{
	for (uint32_t i = 0; i < 256; ++i) g_au32Crc32Table[i] = oCrypto::c_au32CrcTable[i];
	ms_bInitDone = true;
}

uint32_t _oAddCrc32(uint32_t s, uint32_t v)
{
	// The bytes alternate, so swapping s and v generally changes the result: s = 0x11223344 and v
	// = 0xAABBCCDD give 44 DD 33 CC 22 BB 11 AA.
	uint8_t const au8Mixed[8] = {uint8_t(s), uint8_t(v), uint8_t(s >> 8), uint8_t(v >> 8),
		uint8_t(s >> 16), uint8_t(v >> 16), uint8_t(s >> 24), uint8_t(v >> 24)};
	return oCrc32(au8Mixed, sizeof au8Mixed, 0);
}

uint32_t oCHashId::BuildId(oCTStr<char> const& name, uint32_t flags)
{
	uint32_t const uLength = name.GetLength();
	// The length is tested first, so the first character of a zero-length view is not read.
	if (uLength == 0 || name.GetPtr()[0] == 0) return 0;
	oCChecksumBuilder oBuilder;
	if (flags & c_uFlagIgnoreCase)
	{
		// The CRC of the lower-cased name, a chunk at a time; ASCII letters only,
		// as the C locale maps them.
		char acChunk[256];
		uint32_t uCrc = 0;
		for (uint32_t uDone = 0; uDone < uLength;)
		{
			uint32_t const uTake = uLength - uDone < sizeof acChunk ? uLength - uDone : uint32_t(sizeof acChunk);
			for (uint32_t i = 0; i < uTake; ++i)
			{
				char const c = name.GetPtr()[uDone + i];
				acChunk[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
			}
			// Passing uCrc back in continues the same CRC, so a 300-character name, taken as 256
			// and then 44, hashes as one piece.
			uCrc = oCrc32(acChunk, uTake, uCrc);
			uDone += uTake;
		}
		// AddString folds a CRC in the same way, so a name without capitals gets the same id with
		// or without the flag.
		oBuilder.AddUInt(uCrc);
	}
	else
		oBuilder.AddString(name);
	return oBuilder.Get();
}

void oCHashId::Format(oCTString<char>& out) const
{
	// The id decides, not the stored name.
	if (m_u32Id == 0)
	{
		out += oCTStrLiteral<char>("<empty GfxId>");
		return;
	}
	out += m_sName;
	out._AddChar('(');
	oSTStringFormat<uint32_t, char>::Format(m_u32Id, out, oCTTextTypeFormatParam<char>::GetEmpty());
	out._AddChar(')');
}

void oCHashId::Format(oCTString<wchar_t>& out) const
{
	if (m_u32Id == 0)
	{
		out += oCTStrLiteral<wchar_t>(L"<empty GfxId>");
		return;
	}
	out += m_sName;
	out._AddChar(L'(');
	oSTStringFormat<uint32_t, wchar_t>::Format(m_u32Id, out, oCTTextTypeFormatParam<wchar_t>::GetEmpty());
	out._AddChar(L')');
}

oCHashId const c_oEmptyHashId;
