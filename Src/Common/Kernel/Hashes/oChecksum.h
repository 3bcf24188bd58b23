// Checksums and digests: CRC-32 (the save envelope, hash ids), CRC-64
// (shared-string keys), SHA-256, an MD5 hexadecimal digest and a byte-wise
// XOR scrambler.
//
// MD5 and the XOR scrambler are NOT security measures. MD5 is broken for
// collision resistance and the scrambler is trivially reversible by anyone:
// never use either to protect secrets, passwords or anything an attacker may
// forge. They only fingerprint or obscure data.
#pragma once

#include <cstddef>
#include <cstdint>

template <class T> class oCTStr;
template <class T> class oCTString;

// Standard CRC-32 (reflected polynomial 0xEDB88320). The register starts as
// the complement of previous and the result is complemented, so previous = 0
// gives the usual CRC-32 and passing a previous result continues a running
// CRC over consecutive pieces. Zero bytes return previous.
uint32_t oCrc32(void const* bytes, size_t count, uint32_t previous = 0);
// oCrc32 uses carry-less multiplication where the processor has it and
// otherwise this portable form, eight bytes a step through sliced tables.
uint32_t oCrc32Sliced(void const* bytes, size_t count, uint32_t previous = 0);
// The same, one byte at a time through a single table (reference form).
uint32_t oCrc32Bytewise(void const* bytes, size_t count, uint32_t previous = 0);

// CRC-64 with the polynomial 0xAD93D23594C935A9, reflected (0x95AC9329AC4BC9B5),
// register starting at initial, no final complement. The check value of
// "123456789" with initial 0 is 0xE9C6D914C4B8D9CA.
uint64_t oCrc64(void const* bytes, size_t count, uint64_t initial = 0);

// MD5 (RFC 1321) of the view's bytes, assigned to out as 32 lower-case
// hexadecimal digits. Not for security (see above).
void oComputeMd5Hexa(oCTStr<char> const& view, oCTString<char>& out);

// XORs byte i with the low 8 bits of seed + i. Its own inverse: applying it
// twice with the same seed restores the data. Obscures, does not protect.
void oEncryptXor8(void* bytes, size_t count, uint32_t seed);
void oDecryptXor8(void* bytes, size_t count, uint32_t seed);

namespace oCrypto
{
	// The standard CRC-32 table and the reflected CRC-64 table.
	extern uint32_t const c_au32CrcTable[256];
	extern uint64_t const c_au64CrcTable[256];

	// SHA-256 (FIPS 180-4) of the bytes into digest.
	void Sha256(void const* bytes, size_t count, uint8_t digest[32]);
	// MD5 (RFC 1321) of the bytes into digest. Not for security (see above).
	void Md5(void const* bytes, size_t count, uint8_t digest[16]);

	// Incremental SHA-256: init, any number of update calls, final.
	class SHA256
	{
	public:
		static uint32_t const sha256_k[64];
		static constexpr unsigned c_uBlockSize = 64;
		static constexpr unsigned c_uDigestSize = 32;

		SHA256() { init(); }
		void init();
		void update(void const* bytes, size_t count);
		void final(uint8_t digest[32]);

	private:
		void transform(uint8_t const* blocks, size_t blockCount);

		uint8_t m_au8Block[2 * c_uBlockSize];
		size_t m_uBlockLength;
		uint64_t m_u64TotalLength;
		uint32_t m_au32H[8];
	};
} // namespace oCrypto
