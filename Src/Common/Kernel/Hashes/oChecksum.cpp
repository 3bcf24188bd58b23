/*
 * Computes CRC-32, CRC-64, SHA-256 and MD5 over byte ranges and applies a byte-wise XOR stream.
 * oCrc32 picks the way: long inputs are folded with carry-less multiplication where the processor
 * has it, and the rest goes through the sliced tables; the result equals that of the byte-wise
 * routine. The CRC functions take an earlier result to continue from, while SHA256 keeps its state
 * in the object between update calls, and final pads, writes the digest and starts afresh. The CRC
 * tables are built at compile time.
 */
#include "Kernel/Hashes/oChecksum.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "Kernel/Strings/oString.h"

namespace
{
	// Eight CRC-32 tables for slicing by eight bytes: table 0 is the standard
	// byte table, table k advances a byte that sits k bytes before the end.
	struct oSCrc32SliceTables
	{
		uint32_t m_aau32[8][256];
	};

	constexpr oSCrc32SliceTables oBuildCrc32SliceTables()
	{
		oSCrc32SliceTables o{};
		for (uint32_t i = 0; i < 256; ++i)
		{
			uint32_t c = i;
			// Bits go in lowest first, with the polynomial in reflected form. Entry 128 shifts
			// down to 1 in seven steps and the eighth leaves the polynomial itself, 0xEDB88320.
			for (int k = 0; k < 8; ++k) c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
			o.m_aau32[0][i] = c;
		}
		// Each table is the one before it moved on by one zero byte, so table 0 has to be complete
		// before this loop.
		for (uint32_t i = 0; i < 256; ++i)
			for (int t = 1; t < 8; ++t)
				o.m_aau32[t][i] = (o.m_aau32[t - 1][i] >> 8) ^ o.m_aau32[0][o.m_aau32[t - 1][i] & 0xFFu];
		return o;
	}

	constexpr oSCrc32SliceTables c_oCrc32SliceTables = oBuildCrc32SliceTables();

	struct oSCrc64Table
	{
		uint64_t m_au64[256];
	};

	constexpr oSCrc64Table oBuildCrc64Table()
	{
		oSCrc64Table o{};
		for (uint64_t i = 0; i < 256; ++i)
		{
			uint64_t c = i;
			for (int k = 0; k < 8; ++k) c = (c & 1u) ? (c >> 1) ^ 0x95AC9329AC4BC9B5ull : (c >> 1);
			o.m_au64[i] = c;
		}
		return o;
	}

	constexpr oSCrc64Table c_oCrc64BuiltTable = oBuildCrc64Table();

	inline uint32_t oChecksumLoad32LE(uint8_t const* p)
	{
		// Put together byte by byte, so p needs no alignment and the result does not depend on the
		// processor's byte order.
		return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
	}
	inline uint32_t oChecksumLoad32BE(uint8_t const* p)
	{
		return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
	}
	inline void oChecksumStore32BE(uint8_t* p, uint32_t v)
	{
		p[0] = uint8_t(v >> 24);
		p[1] = uint8_t(v >> 16);
		p[2] = uint8_t(v >> 8);
		p[3] = uint8_t(v);
	}
	// n has to lie between 1 and 31: with 0 the other shift would be by 32, which C++ leaves
	// undefined. The callers here pass constants from 2 to 25.
	inline uint32_t oChecksumRotR(uint32_t v, unsigned n) { return (v >> n) | (v << (32 - n)); }
	inline uint32_t oChecksumRotL(uint32_t v, unsigned n) { return (v << n) | (v >> (32 - n)); }
} // namespace

// The macros write out 256 constant expressions, so the table is filled before static constructors
// run and can be used from them.
uint32_t const oCrypto::c_au32CrcTable[256] = {
#define oCHECKSUM_ROW(i) c_oCrc32SliceTables.m_aau32[0][i]
#define oCHECKSUM_ROW8(i) oCHECKSUM_ROW(i), oCHECKSUM_ROW(i + 1), oCHECKSUM_ROW(i + 2), oCHECKSUM_ROW(i + 3), \
						  oCHECKSUM_ROW(i + 4), oCHECKSUM_ROW(i + 5), oCHECKSUM_ROW(i + 6), oCHECKSUM_ROW(i + 7)
#define oCHECKSUM_ROW64(i) oCHECKSUM_ROW8(i), oCHECKSUM_ROW8(i + 8), oCHECKSUM_ROW8(i + 16), oCHECKSUM_ROW8(i + 24), \
						   oCHECKSUM_ROW8(i + 32), oCHECKSUM_ROW8(i + 40), oCHECKSUM_ROW8(i + 48), oCHECKSUM_ROW8(i + 56)
	oCHECKSUM_ROW64(0), oCHECKSUM_ROW64(64), oCHECKSUM_ROW64(128), oCHECKSUM_ROW64(192)
#undef oCHECKSUM_ROW
#define oCHECKSUM_ROW(i) c_oCrc64BuiltTable.m_au64[i]
};
uint64_t const oCrypto::c_au64CrcTable[256] = {
	oCHECKSUM_ROW64(0), oCHECKSUM_ROW64(64), oCHECKSUM_ROW64(128), oCHECKSUM_ROW64(192)
#undef oCHECKSUM_ROW
#undef oCHECKSUM_ROW8
#undef oCHECKSUM_ROW64
};

uint32_t oCrc32Bytewise(void const* bytes, size_t count, uint32_t previous)
{
	uint8_t const* p = static_cast<uint8_t const*>(bytes);
	// previous is a finished CRC, 0 for a start. The complements on exit and entry cancel between
	// calls, so the CRC of one block can be passed in to go on with the next. The text 123456789
	// gives 0xCBF43926, and a count of 0 returns previous.
	uint32_t c = ~previous;
	for (size_t i = 0; i < count; ++i) c = oCrypto::c_au32CrcTable[(c ^ p[i]) & 0xFFu] ^ (c >> 8);
	return ~c;
}

#if defined(__x86_64__)
namespace
{
	// Carry-less multiplication folding (four 128-bit lanes of 64 bytes, then one
	// lane, then a Barrett reduction) for processors with PCLMULQDQ. Takes and
	// returns the raw register (not complemented). count is at least 64 and a
	// multiple of 16.
	__attribute__((target("pclmul,sse4.1"))) uint32_t oCrc32Clmul(uint8_t const* p, size_t count, uint32_t crc)
	{
		// The first pair moves a lane 64 bytes ahead, the second 16 bytes; the others serve the
		// reductions at the end. In each fold, selector 0x00 multiplies the low halves of lane and
		// pair and 0x11 the high halves.
		alignas(16) static constexpr uint64_t c_au64K1K2[2] = {0x0154442bd4ull, 0x01c6e41596ull};
		alignas(16) static constexpr uint64_t c_au64K3K4[2] = {0x01751997d0ull, 0x00ccaa009eull};
		alignas(16) static constexpr uint64_t c_au64K5K0[2] = {0x0163cd6124ull, 0x0000000000ull};
		alignas(16) static constexpr uint64_t c_au64Poly[2] = {0x01db710641ull, 0x01f7011641ull};

		__m128i x1 = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p + 0x00));
		__m128i x2 = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p + 0x10));
		__m128i x3 = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p + 0x20));
		__m128i x4 = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p + 0x30));
		// The running CRC acts on the first four message bytes, so it is mixed into the lowest 32
		// bits of the first lane before folding starts.
		x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(int(crc)));
		__m128i x0 = _mm_load_si128(reinterpret_cast<__m128i const*>(c_au64K1K2));
		p += 64;
		count -= 64;
		while (count >= 64)
		{
			__m128i const x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
			__m128i const x6 = _mm_clmulepi64_si128(x2, x0, 0x00);
			__m128i const x7 = _mm_clmulepi64_si128(x3, x0, 0x00);
			__m128i const x8 = _mm_clmulepi64_si128(x4, x0, 0x00);
			x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
			x2 = _mm_clmulepi64_si128(x2, x0, 0x11);
			x3 = _mm_clmulepi64_si128(x3, x0, 0x11);
			x4 = _mm_clmulepi64_si128(x4, x0, 0x11);
			x1 = _mm_xor_si128(_mm_xor_si128(x1, x5), _mm_loadu_si128(reinterpret_cast<__m128i const*>(p + 0x00)));
			x2 = _mm_xor_si128(_mm_xor_si128(x2, x6), _mm_loadu_si128(reinterpret_cast<__m128i const*>(p + 0x10)));
			x3 = _mm_xor_si128(_mm_xor_si128(x3, x7), _mm_loadu_si128(reinterpret_cast<__m128i const*>(p + 0x20)));
			x4 = _mm_xor_si128(_mm_xor_si128(x4, x8), _mm_loadu_si128(reinterpret_cast<__m128i const*>(p + 0x30)));
			p += 64;
			count -= 64;
		}
		// Four lanes into one.
		x0 = _mm_load_si128(reinterpret_cast<__m128i const*>(c_au64K3K4));
		// The first lane is folded into the second, that into the third and then the fourth, 16
		// bytes each time, which keeps the message order.
		__m128i x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
		x1 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x1, x0, 0x11), x2), x5);
		x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
		x1 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x1, x0, 0x11), x3), x5);
		x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
		x1 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x1, x0, 0x11), x4), x5);
		while (count >= 16)
		{
			x2 = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p));
			x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
			x1 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x1, x0, 0x11), x2), x5);
			p += 16;
			count -= 16;
		}
		// 128 bits to 64.
		x2 = _mm_clmulepi64_si128(x1, x0, 0x10);
		x3 = _mm_setr_epi32(~0, 0, ~0, 0);
		x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
		x0 = _mm_loadl_epi64(reinterpret_cast<__m128i const*>(c_au64K5K0));
		x2 = _mm_srli_si128(x1, 4);
		x1 = _mm_and_si128(x1, x3);
		x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, x0, 0x00), x2);
		// Barrett reduction to 32 bits.
		x0 = _mm_load_si128(reinterpret_cast<__m128i const*>(c_au64Poly));
		x2 = _mm_and_si128(x1, x3);
		// Selector 0x10 takes the high constant first, which gives the quotient; the low one then
		// multiplies it back by the polynomial. After the XOR the remainder is in the second
		// 32-bit element.
		x2 = _mm_clmulepi64_si128(x2, x0, 0x10);
		x2 = _mm_and_si128(x2, x3);
		x2 = _mm_clmulepi64_si128(x2, x0, 0x00);
		x1 = _mm_xor_si128(x1, x2);
		return uint32_t(_mm_extract_epi32(x1, 1));
	}

	bool oCrc32HasClmul()
	{
		// Asked once and kept. Both features have to be there, since oCrc32Clmul is compiled for
		// both and could stop with an illegal instruction otherwise.
		static bool const s_bHas = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
		return s_bHas;
	}
} // namespace
#endif

uint32_t oCrc32(void const* bytes, size_t count, uint32_t previous)
{
#if defined(__x86_64__)
	if (count >= 64 && oCrc32HasClmul())
	{
		uint8_t const* p = static_cast<uint8_t const*>(bytes);
		// Rounded down to a multiple of 16: of 100 bytes, 96 are folded and 4 go to the tables.
		size_t const uFolded = count & ~size_t(15);
		uint32_t const c = oCrc32Clmul(p, uFolded, ~previous);
		// The folding works on the raw register and oCrc32Sliced on finished values, hence the
		// complement on the way in and out.
		return oCrc32Sliced(p + uFolded, count - uFolded, ~c);
	}
#endif
	return oCrc32Sliced(bytes, count, previous);
}

uint32_t oCrc32Sliced(void const* bytes, size_t count, uint32_t previous)
{
	uint8_t const* p = static_cast<uint8_t const*>(bytes);
	uint32_t c = ~previous;
	auto const& t = c_oCrc32SliceTables.m_aau32;
	// Eight bytes per step through the sliced tables (same result as the
	// byte-wise loop, several times faster).
	while (count >= 8)
	{
		uint32_t const uLo = oChecksumLoad32LE(p) ^ c;
		uint32_t const uHi = oChecksumLoad32LE(p + 4);
		// A byte uses the table numbered by how many bytes follow it in the step: the first has
		// seven behind it and uses table 7, the last uses table 0. The lookups do not depend on
		// each other, so one step replaces eight.
		c = t[7][uLo & 0xFFu] ^ t[6][(uLo >> 8) & 0xFFu] ^ t[5][(uLo >> 16) & 0xFFu] ^ t[4][uLo >> 24] ^
			t[3][uHi & 0xFFu] ^ t[2][(uHi >> 8) & 0xFFu] ^ t[1][(uHi >> 16) & 0xFFu] ^ t[0][uHi >> 24];
		p += 8;
		count -= 8;
	}
	// A 4-byte step for the rest (hash-id names are often that short).
	if (count >= 4)
	{
		// At most 7 bytes are left here. With 15 bytes in all there is one step of 8, one of 4,
		// and 3 single bytes.
		uint32_t const u = oChecksumLoad32LE(p) ^ c;
		c = t[3][u & 0xFFu] ^ t[2][(u >> 8) & 0xFFu] ^ t[1][(u >> 16) & 0xFFu] ^ t[0][u >> 24];
		p += 4;
		count -= 4;
	}
	while (count--) c = t[0][(c ^ *p++) & 0xFFu] ^ (c >> 8);
	return ~c;
}

uint64_t oCrc64(void const* bytes, size_t count, uint64_t initial)
{
	uint8_t const* p = static_cast<uint8_t const*>(bytes);
	// No complement here, unlike CRC-32: initial is the raw register, and the result can be passed
	// back in to go on. Starting from 0, leading zero bytes leave it at 0.
	uint64_t c = initial;
	for (size_t i = 0; i < count; ++i) c = oCrypto::c_au64CrcTable[(c ^ p[i]) & 0xFFu] ^ (c >> 8);
	return c;
}

void oEncryptXor8(void* bytes, size_t count, uint32_t seed)
{
	uint8_t* p = static_cast<uint8_t*>(bytes);
	// The key byte is the low byte of seed + i, so a seed of 254 gives 254, 255, 0, 1. Applying it
	// twice restores the data. To process data in pieces, the seed has to go up by the number of
	// bytes already done.
	for (size_t i = 0; i < count; ++i) p[i] ^= uint8_t(seed + uint32_t(i));
}

void oDecryptXor8(void* bytes, size_t count, uint32_t seed) { oEncryptXor8(bytes, count, seed); }

// ---------------------------------------------------------------------------
// SHA-256

uint32_t const oCrypto::SHA256::sha256_k[64] = {
	0x428a2f98,
	0x71374491,
	0xb5c0fbcf,
	0xe9b5dba5,
	0x3956c25b,
	0x59f111f1,
	0x923f82a4,
	0xab1c5ed5,
	0xd807aa98,
	0x12835b01,
	0x243185be,
	0x550c7dc3,
	0x72be5d74,
	0x80deb1fe,
	0x9bdc06a7,
	0xc19bf174,
	0xe49b69c1,
	0xefbe4786,
	0x0fc19dc6,
	0x240ca1cc,
	0x2de92c6f,
	0x4a7484aa,
	0x5cb0a9dc,
	0x76f988da,
	0x983e5152,
	0xa831c66d,
	0xb00327c8,
	0xbf597fc7,
	0xc6e00bf3,
	0xd5a79147,
	0x06ca6351,
	0x14292967,
	0x27b70a85,
	0x2e1b2138,
	0x4d2c6dfc,
	0x53380d13,
	0x650a7354,
	0x766a0abb,
	0x81c2c92e,
	0x92722c85,
	0xa2bfe8a1,
	0xa81a664b,
	0xc24b8b70,
	0xc76c51a3,
	0xd192e819,
	0xd6990624,
	0xf40e3585,
	0x106aa070,
	0x19a4c116,
	0x1e376c08,
	0x2748774c,
	0x34b0bcb5,
	0x391c0cb3,
	0x4ed8aa4a,
	0x5b9cca4f,
	0x682e6ff3,
	0x748f82ee,
	0x78a5636f,
	0x84c87814,
	0x8cc70208,
	0x90befffa,
	0xa4506ceb,
	0xbef9a3f7,
	0xc67178f2,
};

void oCrypto::SHA256::init()
{
	static constexpr uint32_t c_au32Init[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
		0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
	std::memcpy(m_au32H, c_au32Init, sizeof m_au32H);
	m_uBlockLength = 0;
	m_u64TotalLength = 0;
}

void oCrypto::SHA256::transform(uint8_t const* blocks, size_t blockCount)
{
	for (size_t b = 0; b < blockCount; ++b)
	{
		uint8_t const* pBlock = blocks + b * c_uBlockSize;
		uint32_t w[64];
		for (int i = 0; i < 16; ++i) w[i] = oChecksumLoad32BE(pBlock + 4 * i);
		for (int i = 16; i < 64; ++i)
		{
			uint32_t const s0 = oChecksumRotR(w[i - 15], 7) ^ oChecksumRotR(w[i - 15], 18) ^ (w[i - 15] >> 3);
			uint32_t const s1 = oChecksumRotR(w[i - 2], 17) ^ oChecksumRotR(w[i - 2], 19) ^ (w[i - 2] >> 10);
			w[i] = w[i - 16] + s0 + w[i - 7] + s1;
		}
		uint32_t a = m_au32H[0], bb = m_au32H[1], c = m_au32H[2], d = m_au32H[3];
		uint32_t e = m_au32H[4], f = m_au32H[5], g = m_au32H[6], h = m_au32H[7];
		for (int i = 0; i < 64; ++i)
		{
			uint32_t const S1 = oChecksumRotR(e, 6) ^ oChecksumRotR(e, 11) ^ oChecksumRotR(e, 25);
			uint32_t const ch = (e & f) ^ (~e & g);
			uint32_t const t1 = h + S1 + ch + sha256_k[i] + w[i];
			uint32_t const S0 = oChecksumRotR(a, 2) ^ oChecksumRotR(a, 13) ^ oChecksumRotR(a, 22);
			uint32_t const maj = (a & bb) ^ (a & c) ^ (bb & c);
			uint32_t const t2 = S0 + maj;
			// The registers move down by one, last first, so each takes its neighbour's old value;
			// t1 and t2 are already computed from the old set.
			h = g;
			g = f;
			f = e;
			e = d + t1;
			d = c;
			c = bb;
			bb = a;
			a = t1 + t2;
		}
		m_au32H[0] += a;
		m_au32H[1] += bb;
		m_au32H[2] += c;
		m_au32H[3] += d;
		m_au32H[4] += e;
		m_au32H[5] += f;
		m_au32H[6] += g;
		m_au32H[7] += h;
	}
}

void oCrypto::SHA256::update(void const* bytes, size_t count)
{
	uint8_t const* p = static_cast<uint8_t const*>(bytes);
	m_u64TotalLength += count;
	if (m_uBlockLength)
	{
		// Fills a partly full buffer first. With 50 bytes waiting, 100 more give 14 to the buffer
		// and 64 straight from the input, and leave 22 waiting. Between calls less than a full
		// block waits, which final counts on.
		size_t const uTake = count < c_uBlockSize - m_uBlockLength ? count : c_uBlockSize - m_uBlockLength;
		std::memcpy(m_au8Block + m_uBlockLength, p, uTake);
		m_uBlockLength += uTake;
		p += uTake;
		count -= uTake;
		if (m_uBlockLength < c_uBlockSize) return;
		transform(m_au8Block, 1);
		m_uBlockLength = 0;
	}
	size_t const uBlocks = count / c_uBlockSize;
	if (uBlocks) transform(p, uBlocks);
	p += uBlocks * c_uBlockSize;
	count -= uBlocks * c_uBlockSize;
	if (count) std::memcpy(m_au8Block, p, count);
	m_uBlockLength = count;
}

void oCrypto::SHA256::final(uint8_t digest[32])
{
	uint64_t const u64Bits = m_u64TotalLength * 8;
	// Padding: 0x80, zeros, then the 64-bit big-endian bit length, filling one
	// or two blocks.
	size_t const uBlocks = (m_uBlockLength + 9 > c_uBlockSize) ? 2 : 1;
	// The padding needs 9 bytes besides the data: 55 waiting bytes fit in one block, 56 need two,
	// so m_au8Block has to hold two blocks.
	size_t const uTotal = uBlocks * c_uBlockSize;
	std::memset(m_au8Block + m_uBlockLength, 0, uTotal - m_uBlockLength);
	m_au8Block[m_uBlockLength] = 0x80;
	// Written from the back, lowest byte last; for a message of 3 bytes the final byte is 24.
	for (int i = 0; i < 8; ++i) m_au8Block[uTotal - 1 - i] = uint8_t(u64Bits >> (8 * i));
	transform(m_au8Block, uBlocks);
	for (int i = 0; i < 8; ++i) oChecksumStore32BE(digest + 4 * i, m_au32H[i]);
	init();
}

void oCrypto::Sha256(void const* bytes, size_t count, uint8_t digest[32])
{
	SHA256 o;
	o.update(bytes, count);
	o.final(digest);
}

// ---------------------------------------------------------------------------
// MD5

namespace
{
	void oMd5TransformBlock(uint32_t state[4], uint8_t const* block)
	{
		static constexpr uint32_t c_au32K[64] = {
			0xd76aa478,
			0xe8c7b756,
			0x242070db,
			0xc1bdceee,
			0xf57c0faf,
			0x4787c62a,
			0xa8304613,
			0xfd469501,
			0x698098d8,
			0x8b44f7af,
			0xffff5bb1,
			0x895cd7be,
			0x6b901122,
			0xfd987193,
			0xa679438e,
			0x49b40821,
			0xf61e2562,
			0xc040b340,
			0x265e5a51,
			0xe9b6c7aa,
			0xd62f105d,
			0x02441453,
			0xd8a1e681,
			0xe7d3fbc8,
			0x21e1cde6,
			0xc33707d6,
			0xf4d50d87,
			0x455a14ed,
			0xa9e3e905,
			0xfcefa3f8,
			0x676f02d9,
			0x8d2a4c8a,
			0xfffa3942,
			0x8771f681,
			0x6d9d6122,
			0xfde5380c,
			0xa4beea44,
			0x4bdecfa9,
			0xf6bb4b60,
			0xbebfbc70,
			0x289b7ec6,
			0xeaa127fa,
			0xd4ef3085,
			0x04881d05,
			0xd9d4d039,
			0xe6db99e5,
			0x1fa27cf8,
			0xc4ac5665,
			0xf4292244,
			0x432aff97,
			0xab9423a7,
			0xfc93a039,
			0x655b59c3,
			0x8f0ccc92,
			0xffeff47d,
			0x85845dd1,
			0x6fa87e4f,
			0xfe2ce6e0,
			0xa3014314,
			0x4e0811a1,
			0xf7537e82,
			0xbd3af235,
			0x2ad7d2bb,
			0xeb86d391,
		};
		static constexpr unsigned c_auShift[64] = {
			7,
			12,
			17,
			22,
			7,
			12,
			17,
			22,
			7,
			12,
			17,
			22,
			7,
			12,
			17,
			22,
			5,
			9,
			14,
			20,
			5,
			9,
			14,
			20,
			5,
			9,
			14,
			20,
			5,
			9,
			14,
			20,
			4,
			11,
			16,
			23,
			4,
			11,
			16,
			23,
			4,
			11,
			16,
			23,
			4,
			11,
			16,
			23,
			6,
			10,
			15,
			21,
			6,
			10,
			15,
			21,
			6,
			10,
			15,
			21,
			6,
			10,
			15,
			21,
		};
		uint32_t m[16];
		// MD5 reads its words lowest byte first, the opposite of SHA-256.
		for (int i = 0; i < 16; ++i) m[i] = oChecksumLoad32LE(block + 4 * i);
		uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
		for (unsigned i = 0; i < 64; ++i)
		{
			uint32_t f;
			unsigned g;
			// Four rounds of 16 steps, each with its own mixing function and word order. The
			// multipliers 5, 3 and 7 are odd, so each round uses all 16 words once: steps 16, 17
			// and 18 take words 1, 6 and 11.
			if (i < 16)
			{
				f = (b & c) | (~b & d);
				g = i;
			}
			else if (i < 32)
			{
				f = (d & b) | (~d & c);
				g = (5 * i + 1) & 15u;
			}
			else if (i < 48)
			{
				f = b ^ c ^ d;
				g = (3 * i + 5) & 15u;
			}
			else
			{
				f = c ^ (b | ~d);
				g = (7 * i) & 15u;
			}
			// The four registers rotate; the old d is kept because it is overwritten before a
			// takes it.
			uint32_t const uNext = d;
			d = c;
			c = b;
			b = b + oChecksumRotL(a + f + c_au32K[i] + m[g], c_auShift[i]);
			a = uNext;
		}
		state[0] += a;
		state[1] += b;
		state[2] += c;
		state[3] += d;
	}
} // namespace

void oCrypto::Md5(void const* bytes, size_t count, uint8_t digest[16])
{
	uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
	uint8_t const* p = static_cast<uint8_t const*>(bytes);
	size_t const uFull = count / 64;
	for (size_t i = 0; i < uFull; ++i) oMd5TransformBlock(state, p + 64 * i);
	uint8_t aTail[128] = {};
	size_t const uRest = count - uFull * 64;
	if (uRest) std::memcpy(aTail, p + uFull * 64, uRest);
	aTail[uRest] = 0x80;
	// A rest of 55 bytes still fits in one block with the marker and the length; 56 takes a second
	// one.
	size_t const uTailSize = uRest + 9 > 64 ? 128 : 64;
	uint64_t const u64Bits = uint64_t(count) * 8;
	for (int i = 0; i < 8; ++i) aTail[uTailSize - 8 + i] = uint8_t(u64Bits >> (8 * i));
	for (size_t off = 0; off < uTailSize; off += 64) oMd5TransformBlock(state, aTail + off);
	for (int i = 0; i < 4; ++i)
		for (int k = 0; k < 4; ++k) digest[4 * i + k] = uint8_t(state[i] >> (8 * k));
}

void oComputeMd5Hexa(oCTStr<char> const& view, oCTString<char>& out)
{
	uint8_t au8Digest[16];
	oCrypto::Md5(view.GetPtr(), view.GetLength(), au8Digest);
	static constexpr char c_acHexDigits[] = "0123456789abcdef";
	char acText[33];
	for (int i = 0; i < 16; ++i)
	{
		// The high half comes first, so the byte 0xd4 becomes the digits d4.
		acText[2 * i] = c_acHexDigits[au8Digest[i] >> 4];
		acText[2 * i + 1] = c_acHexDigits[au8Digest[i] & 15u];
	}
	acText[32] = 0;
	out = oCTStr<char>(acText, 32u);
}
