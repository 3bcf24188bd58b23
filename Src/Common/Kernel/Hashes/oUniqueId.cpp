/*
 * Generates 128-bit ids and converts them to and from two text forms. Format writes either a
 * braced form with GUID-style grouping, which Scan reads, or four plain hexadecimal words, which
 * ScanPlain reads. Both readers collect into locals and assign the members only after their checks
 * pass, so a failed read leaves the id as it was.
 */
#include "Kernel/Hashes/oUniqueId.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/random.h>

namespace
{
	// 16 random bytes from the kernel. Should the source fail (it does not on
	// any supported system), a clock-and-counter mix keeps ids distinct.
	void oUniqueIdFillRandom(uint8_t (&bytes)[16])
	{
		size_t uDone = 0;
		while (uDone < sizeof bytes)
		{
			// A call may deliver fewer bytes than asked or be interrupted by a signal, so the loop
			// asks again for the remainder.
			ssize_t const iGot = getrandom(bytes + uDone, sizeof bytes - uDone, 0);
			if (iGot > 0)
				uDone += size_t(iGot);
			else if (iGot < 0 && errno == EINTR)
				continue;
			else
				break;
		}
		if (uDone == sizeof bytes) return;
		static uint64_t s_u64UniqueIdCounter = 0;
		timespec oTime;
		clock_gettime(CLOCK_REALTIME, &oTime);
		uint64_t u64A = uint64_t(oTime.tv_sec) * 1000000000ull + uint64_t(oTime.tv_nsec);
		// The counter changes on each fallback, so bytes 8 to 15 get a different seed even when
		// two calls read the same clock value.
		uint64_t u64B = ++s_u64UniqueIdCounter ^ reinterpret_cast<uintptr_t>(&oTime);
		for (int i = 0; i < 16; ++i)
		{
			// splitmix64 steps
			uint64_t z = (i < 8 ? u64A : u64B) + 0x9E3779B97F4A7C15ull * uint64_t(i + 1);
			z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
			z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
			// XOR keeps the contribution of random bytes that arrived before the failure.
			bytes[i] ^= uint8_t(z ^ (z >> 31));
		}
	}

	template <class C> void oUniqueIdFormat(oCUniqueId const& id, oCTString<C>& out, bool braced, C const* bracedFormat,
		C const* plainFormat)
	{
		if (braced)
		{
			// The last two words are printed byte by byte in memory order, unlike the plain form,
			// which prints them as numbers. On a little-endian machine m_u32Val3 = 0x04030201
			// appears here as 0102-0304 and there as 04030201.
			uint8_t const* p = reinterpret_cast<uint8_t const*>(&id.m_u32Val3);
			// The low half of m_u32Val2 comes first: 0x56781234 prints as 1234-5678.
			out.AddPrint(bracedFormat, id.m_u32Val1, id.m_u32Val2 & 0xFFFFu, id.m_u32Val2 >> 16, p[0], p[1], p[2], p[3], p[4],
				p[5], p[6], p[7]);
		}
		else
			out.AddPrint(plainFormat, id.m_u32Val1, id.m_u32Val2, id.m_u32Val3, id.m_u32Val4);
	}

	int oUniqueIdHexDigit(char c)
	{
		if (c >= '0' && c <= '9') return c - '0';
		if (c >= 'a' && c <= 'f') return c - 'a' + 10;
		if (c >= 'A' && c <= 'F') return c - 'A' + 10;
		return -1;
	}
} // namespace

// Generate copies 16 bytes over the four members at once, which relies on this size.
static_assert(sizeof(oCUniqueId) == 16 && alignof(oCUniqueId) == 4, "stored as 16 bytes");

void oCUniqueId::Generate()
{
	uint8_t au8Bytes[16];
	// Zeroed because the fallback XORs into these bytes and would otherwise read indeterminate
	// values.
	std::memset(au8Bytes, 0, sizeof au8Bytes);
	oUniqueIdFillRandom(au8Bytes);
	// The system's random UUIDs carry version 4 and the RFC 4122 variant.
	au8Bytes[6] = uint8_t((au8Bytes[6] & 0x0Fu) | 0x40u);
	au8Bytes[8] = uint8_t((au8Bytes[8] & 0x3Fu) | 0x80u);
	std::memcpy(&m_u32Val1, au8Bytes, sizeof au8Bytes);
}

void oCUniqueId::Format(oCTString<char>& out, bool braced) const
{
	oUniqueIdFormat<char>(*this, out, braced, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", "%08x-%08x-%08x-%08x");
}

void oCUniqueId::Format(oCTString<wchar_t>& out, bool braced) const
{
	oUniqueIdFormat<wchar_t>(*this, out, braced, L"{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}",
		L"%08x-%08x-%08x-%08x");
}

bool oCUniqueId::Scan(char const* text)
{
	if (!text) return false;
	unsigned int a[11] = {};
	int const iRead = oStrScan(text, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", &a[0], &a[1], &a[2], &a[3],
		&a[4], &a[5], &a[6], &a[7], &a[8], &a[9], &a[10]);
	if (iRead != 11) return false;
	m_u32Val1 = a[0];
	// Reverses the order used by Format: 1234-5678 becomes 0x56781234.
	m_u32Val2 = (a[1] & 0xFFFFu) | ((a[2] & 0xFFFFu) << 16);
	uint8_t au8Tail[8];
	for (int i = 0; i < 8; ++i) au8Tail[i] = uint8_t(a[3 + i]);
	std::memcpy(&m_u32Val3, au8Tail, 4);
	std::memcpy(&m_u32Val4, au8Tail + 4, 4);
	return true;
}

bool oCUniqueId::ScanPlain(char const* text)
{
	if (!text) return false;
	uint32_t au32[4];
	for (int g = 0; g < 4; ++g)
	{
		uint32_t u = 0;
		for (int i = 0; i < 8; ++i)
		{
			int const d = oUniqueIdHexDigit(*text);
			// The terminator is not a digit either, so a short text stops here before anything
			// past its end is read.
			if (d < 0) return false;
			// Each digit moves the earlier ones up four bits, so "1a" gives 0x1a, and eight digits
			// exactly fill the word.
			u = (u << 4) | uint32_t(d);
			++text;
		}
		au32[g] = u;
		if (g < 3 && *text++ != '-') return false;
	}
	// Text after the fourth group is refused.
	if (*text != 0) return false;
	m_u32Val1 = au32[0];
	m_u32Val2 = au32[1];
	m_u32Val3 = au32[2];
	m_u32Val4 = au32[3];
	return true;
}
