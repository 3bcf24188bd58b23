/*
 * Holds the checksum, digest and scrambling routines to known answers, to zlib and to one another.
 * The CRC-32 variants must agree on the same bytes, and CRC or SHA-256 input may be cut into
 * pieces without changing the result: the previous CRC is passed back in, or update is called
 * repeatedly before final. Digests are compared as hex text. No state passes from one test to the
 * next.
 */
#include "Kernel/Hashes/oChecksum.h"
#include "Kernel/Hashes/oHashId.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

// Writes two lowercase digits per byte, high four bits first, so byte 0xBA becomes "ba". The
// expected digests are spelled the same way and can be compared as text.
static std::string ChecksumHex(uint8_t const* p, size_t n)
{
	static char const c_acDigits[] = "0123456789abcdef";
	std::string s;
	for (size_t i = 0; i < n; ++i)
	{
		s += c_acDigits[p[i] >> 4];
		s += c_acDigits[p[i] & 15];
	}
	return s;
}

TEST(Checksum, Crc32KnownValues)
{
	EXPECT_EQ(oCrc32("123456789", 9, 0), 0xCBF43926u);
	EXPECT_EQ(oCrc32Bytewise("123456789", 9, 0), 0xCBF43926u);
	EXPECT_EQ(oCrc32Sliced("123456789", 9, 0), 0xCBF43926u);
	EXPECT_EQ(oCrc32("abc", 3, 0), 0x352441C2u);
	// No bytes: previous comes back unchanged.
	EXPECT_EQ(oCrc32("", 0, 0), 0u);
	EXPECT_EQ(oCrc32("x", 0, 0x12345678u), 0x12345678u);
	// A running CRC over pieces equals the CRC of the whole.
	EXPECT_EQ(oCrc32("6789", 4, oCrc32("12345", 5, 0)), 0xCBF43926u);
	EXPECT_EQ(oCrypto::c_au32CrcTable[1], 0x77073096u);
	EXPECT_EQ(oCrypto::c_au32CrcTable[255], 0x2D02EF8Du);
}

TEST(Checksum, Crc32MatchesZlib)
{
	// The fixed seed gives the same bytes on each run, so a mismatch can be reproduced. The
	// longest case, offset 5 plus length 65536, fits in the 70000 bytes.
	std::mt19937 oGen(12345);
	std::vector<uint8_t> aBuffer(70000);
	for (uint8_t& b : aBuffer) b = uint8_t(oGen());
	// Lengths around the 8-byte steps and odd start offsets.
	size_t const aLengths[] = {0, 1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 79, 80, 127, 128, 129, 1000, 4097, 65536};
	for (size_t uOffset : {0u, 1u, 3u, 5u})
		for (size_t uLength : aLengths)
		{
			uint8_t const* p = aBuffer.data() + uOffset;
			uint32_t const uZlib = uint32_t(crc32(0L, p, uInt(uLength)));
			EXPECT_EQ(oCrc32(p, uLength, 0), uZlib) << uOffset << " " << uLength;
			EXPECT_EQ(oCrc32Sliced(p, uLength, 0), uZlib) << uOffset << " " << uLength;
			EXPECT_EQ(oCrc32Bytewise(p, uLength, 0), uZlib) << uOffset << " " << uLength;
			// Continuation, as zlib does it.
			EXPECT_EQ(oCrc32(p, uLength, 0xDEADBEEFu), uint32_t(crc32(0xDEADBEEFuL, p, uInt(uLength))));
		}
}

TEST(Checksum, Crc64)
{
	EXPECT_EQ(oCrc64("123456789", 9, 0), 0xE9C6D914C4B8D9CAull);
	EXPECT_EQ(oCrc64("", 0, 77), 77u);
	EXPECT_EQ(oCrc64("6789", 4, oCrc64("12345", 5, 0)), 0xE9C6D914C4B8D9CAull);
	EXPECT_EQ(oCrypto::c_au64CrcTable[0], 0u);
	// In a CRC table that works from the lowest bit, index 128 is shifted down to 1 in seven steps
	// and the eighth leaves the polynomial itself, so this entry pins the polynomial.
	EXPECT_EQ(oCrypto::c_au64CrcTable[128], 0x95AC9329AC4BC9B5ull);
}

TEST(Checksum, Sha256KnownAnswers)
{
	struct SCase
	{
		std::string text;
		// Null where no reference digest is given; the one-shot and piecewise results are then
		// still compared with each other.
		char const* digest;
	};
	SCase const aCases[] = {
		{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
		{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
		{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
			"248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
		{std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
		// 55 and 56 bytes: the padding fits in one block, then needs two.
		{std::string(55, 'x'), nullptr},
		{std::string(56, 'x'), nullptr},
	};
	for (SCase const& c : aCases)
	{
		uint8_t au8Digest[32];
		oCrypto::Sha256(c.text.data(), c.text.size(), au8Digest);
		if (c.digest)
		{
			EXPECT_EQ(ChecksumHex(au8Digest, 32), c.digest) << c.text.size();
		}
		// Incremental in uneven pieces gives the same digest.
		oCrypto::SHA256 oSha;
		// Piece lengths run 1, 4, 13, 40, 25, 76 and so on. The + 1 keeps k from reaching 0, which
		// would stall the loop, and min cuts the last piece to what is left. Empty text gets no
		// update at all, so final must work on a fresh object.
		for (size_t i = 0, k = 1; i < c.text.size(); i += k, k = k * 3 % 97 + 1)
			oSha.update(c.text.data() + i, std::min(k, c.text.size() - i));
		uint8_t au8Pieces[32];
		oSha.final(au8Pieces);
		EXPECT_EQ(ChecksumHex(au8Pieces, 32), ChecksumHex(au8Digest, 32)) << c.text.size();
	}
}

TEST(Checksum, Md5KnownAnswers)
{
	struct SCase
	{
		char const* text;
		char const* digest;
	};
	SCase const aCases[] = {
		{"", "d41d8cd98f00b204e9800998ecf8427e"},
		{"a", "0cc175b9c0f1b6a831c399e269772661"},
		{"abc", "900150983cd24fb0d6963f7d28e17f72"},
		{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
		{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
		{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
			"57edf4a22be3c955ac49da2e2107b67a"},
	};
	for (SCase const& c : aCases)
	{
		// The old contents show that the digest replaces the string instead of being appended to
		// it.
		oCTString<char> s("previous text");
		oComputeMd5Hexa(oCTStr<char>(c.text), s);
		EXPECT_STREQ(s.Sz(), c.digest) << c.text;
	}
}

TEST(Checksum, XorScrambler)
{
	std::vector<uint8_t> aData(600);
	for (size_t i = 0; i < aData.size(); ++i) aData[i] = uint8_t(i * 7);
	std::vector<uint8_t> aScrambled = aData;
	oEncryptXor8(aScrambled.data(), aScrambled.size(), 0x1234u);
	EXPECT_NE(aScrambled, aData);
	// Index 256 is combined with the same value as index 0.
	EXPECT_EQ(uint8_t(aScrambled[0] ^ aData[0]), uint8_t(aScrambled[256] ^ aData[256]));
	// aData[0] is 0, so this is the scrambled byte itself: the low byte of the key 0x1234.
	EXPECT_EQ(uint8_t(aScrambled[0] ^ aData[0]), 0x34u);
	oDecryptXor8(aScrambled.data(), aScrambled.size(), 0x1234u);
	EXPECT_EQ(aScrambled, aData);
}
