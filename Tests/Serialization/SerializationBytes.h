#pragma once
// Builds binary object streams byte by byte: every number little-endian,
// a string as its 32-bit byte count and its bytes.

#include <cstdint>
#include <cstring>
#include <string>

#include "Serialization/oSerializer.h"

struct oSSerTestBytes
{
	std::string m_s;
	oSSerTestBytes& U32(uint32_t v)
	{
		for (int i = 0; i < 4; ++i)
			m_s.push_back(char((v >> (8 * i)) & 0xFF));
		return *this;
	}
	oSSerTestBytes& I32(int32_t v) { return U32(uint32_t(v)); }
	oSSerTestBytes& U64(uint64_t v) { return U32(uint32_t(v)).U32(uint32_t(v >> 32)); }
	oSSerTestBytes& I64(int64_t v) { return U64(uint64_t(v)); }
	oSSerTestBytes& U16(uint16_t v) { return U8(uint8_t(v & 0xFF)).U8(uint8_t(v >> 8)); }
	oSSerTestBytes& F32(float v)
	{
		uint32_t bits = 0;
		memcpy(&bits, &v, 4);
		return U32(bits);
	}
	oSSerTestBytes& U8(uint8_t v)
	{
		m_s.push_back(char(v));
		return *this;
	}
	oSSerTestBytes& Str(char const* text)
	{
		U32(uint32_t(strlen(text)));
		m_s.append(text);
		return *this;
	}
	oSSerTestBytes& Begin() { return U32(oISerializer::ms_uBeginBlock); }
	oSSerTestBytes& End() { return U32(oISerializer::ms_uEndBlock); }
};
