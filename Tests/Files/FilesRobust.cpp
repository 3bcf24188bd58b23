// Malformed input: random INI-like text and random shader-like sources must
// give false results or error lines, never a crash, and a successful INI
// write must read back.

#include "Support/TestFiles.h"
#include "Files/oIni.h"
#include "Files/oSourcePreprocessor.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	// Linear congruential generator seeded by the caller. The sequence is the same on every run,
	// so a round that fails can be reached again.
	struct oSRobustRandom
	{
		unsigned m_uState;
		unsigned Next(unsigned range)
		{
			m_uState = m_uState * 1664525u + 1013904223u;
			// The low bits of such a generator repeat quickly (odd factor and odd increment make
			// the lowest bit just alternate), so 8 bits are dropped first. The result lies in 0 to
			// range - 1; range must not be 0.
			return (m_uState >> 8) % range;
		}
	};

	std::string oRobustText(oSRobustRandom& random, char const* const* tokens, unsigned tokenCount, unsigned length)
	{
		std::string text;
		// Whole tokens are added, so the text can pass length by part of the last token; length 0
		// gives an empty text.
		while (text.size() < length)
			text += tokens[random.Next(tokenCount)];
		return text;
	}
} // namespace

TEST(FilesRobust, RandomIniText)
{
	static char const* const tokens[] = {"[", "]", "Sec", "Key", "=", ":", ";", "#", "\"", "\\", " ", "\t", "\r", "\n", "\n", "\n", "a", "1", "\x01", "\xC3\xA9"};
	static char const* const valueTokens[] = {"v", " ", "\"", ";", "#", "\\", "x", "=", ":"};
	oCTestTempDir dir;
	std::string const file = dir.File("random.ini");
	oSRobustRandom random{7};
	for (int round = 0; round < 120; ++round)
	{
		dir.Write("random.ini", oRobustText(random, tokens, sizeof(tokens) / sizeof(tokens[0]), random.Next(400)));
		char buffer[64];
		// The results of these reads are ignored: with random text no value can be expected, only
		// that the calls return.
		ini_gets("Sec", "Key", "d", buffer, sizeof(buffer), file.c_str());
		ini_gets("", "a", "d", buffer, sizeof(buffer), file.c_str());
		for (int i = 0; i < 8; ++i)
		{
			ini_getsection(i, buffer, sizeof(buffer), file.c_str());
			ini_getkey("Sec", i, buffer, sizeof(buffer), file.c_str());
		}
		// The value must not end with a blank the reader would trim.
		std::string value = oRobustText(random, valueTokens, sizeof(valueTokens) / sizeof(valueTokens[0]), 1 + random.Next(20)) + "v";
		ASSERT_EQ(1, ini_puts("Sec", "Key", value.c_str(), file.c_str())) << round;
		// Value tokens are one character each, so a value has at most 20 + 1 characters and this
		// buffer never cuts it.
		char readBack[128];
		ini_gets("Sec", "Key", "<missing>", readBack, sizeof(readBack), file.c_str());
		EXPECT_EQ(value, std::string(readBack)) << "round " << round;
		EXPECT_EQ(1, ini_puts("Sec", nullptr, nullptr, file.c_str()));
		ini_gets("Sec", "Key", "<missing>", readBack, sizeof(readBack), file.c_str());
	}
}

TEST(FilesRobust, RandomShaderSources)
{
	static char const* const tokens[] = {"#", "if ", "ifdef ", "ifndef ", "elif ", "else", "endif", "define ", "undef ", "include \"", "\"",
		"A", "B", "1", "==", "!=", ">=", "<", "||", "&&", "+", "-", "(", ")", "//", " ", "\t", "\n", "\n", "\r\n", "x;"};
	oCTestTempDir dir;
	oSRobustRandom random{11};
	oCTVector<oCTString<char>> directories;
	directories.Add() = dir.Path().c_str();
	char const* const arguments[] = {"-DA=1", "-DB", nullptr};
	int failures = 0;
	for (int round = 0; round < 120; ++round)
	{
		dir.Write("s.gl", oRobustText(random, tokens, sizeof(tokens) / sizeof(tokens[0]), random.Next(300)));
		// The line break in front puts the directive on a line of its own, whatever the random
		// text ends with.
		dir.Write("t.gl", oRobustText(random, tokens, sizeof(tokens) / sizeof(tokens[0]), random.Next(100)) + "\n#include \"s.gl\"\n");
		oCSourcePreprocessor preprocessor;
		oCTString<char> output;
		bool const full = preprocessor.OpenShaderFile(oCTStrLiteral<char>("t.gl"), output, directories, arguments, true);
		// Preprocessor and output are used again, so this call starts from whatever the first one
		// left, after a failure too.
		bool const light = preprocessor.OpenShaderFile(oCTStrLiteral<char>("t.gl"), output, directories, arguments, false);
		failures += full ? 0 : 1;
		(void)light;
	}
	EXPECT_GT(failures, 0); // the random sources do reach the error paths
}
