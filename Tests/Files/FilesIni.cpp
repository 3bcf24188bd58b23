#include "Files/FilesTestUtil.h"
#include "Files/oIni.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
	std::string oIniGet(char const* section, char const* key, std::string const& file, char const* def = "<none>", int size = 512)
	{
		std::string buffer(size_t(size), '\0');
		int const n = ini_gets(section, key, def, buffer.data(), size, file.c_str());
		buffer.resize(size_t(n));
		return buffer;
	}

	char const c_szIniSample[] =
		"top = before any section\n"
		"; a comment line\n"
		"# another comment\n"
		"[Render]\n"
		"  Width = 1280   ; inline comment\n"
		"Height=720#hash comment\n"
		"Title = \"Tarn; the game\"  ; comment after quotes\n"
		"Quote = \"say \\\"hi\\\" and \"\"bye\"\"\"\n"
		"Colon : 12 13\n"
		"Both : a = b\n"
		"Empty =\n"
		"no separator here\n"
		"[ Render ]\n"
		"Spaced = 1\n"
		"[Audio]\n"
		"Volume = 0.5\n"
		"Marker = ~*NOT~FOUND*~\n"
		"[Debug]\r\n"
		"Crlf = yes\r\n";
} // namespace

TEST(FilesIni, ReadSyntax)
{
	oCFilesTempDir dir;
	std::string const file = dir.File("Engine.ini");
	dir.Write("Engine.ini", c_szIniSample);

	struct
	{
		char const* m_szSection;
		char const* m_szKey;
		char const* m_szExpected;
	} const cases[] = {
		{"", "top", "before any section"},
		{"Render", "Width", "1280"},
		{"rEnDeR", "WIDTH", "1280"}, // names ignore case
		{"Render", "Height", "720"},
		{"Render", "Title", "Tarn; the game"},
		{"Render", "Quote", "say \"hi\" and \"bye\""},
		{"Render", "Colon", "12 13"},
		{"Render", "Both : a", "b"}, // '=' wins over an earlier ':'
		{"Render", "Empty", ""},
		{"Render", "no separator here", "<none>"},
		{"Render", "Spaced", "<none>"}, // "[ Render ]" is another section
		{" Render ", "Spaced", "1"},
		{"Render", "Volume", "<none>"}, // stands after the next header
		{"", "Width", "<none>"},        // the empty section ends at the first header
		{"Audio", "Volume", "0.5"},
		{"Debug", "Crlf", "yes"},
		{"Missing", "Width", "<none>"},
	};
	for (auto const& c : cases)
		EXPECT_EQ(c.m_szExpected, oIniGet(c.m_szSection, c.m_szKey, file)) << c.m_szSection << "/" << c.m_szKey;

	// Buffer limits: at most size - 1 characters, always terminated.
	EXPECT_EQ("128", oIniGet("Render", "Width", file, "", 4));
	char small[4] = {'x', 'x', 'x', 'x'};
	EXPECT_EQ(0, ini_gets("Render", "Width", "", small, 0, file.c_str()));
	EXPECT_EQ('x', small[0]);
	EXPECT_EQ(0, ini_gets("Render", nullptr, "", small, 4, file.c_str()));
	EXPECT_EQ("dflt", oIniGet("Render", "Width", dir.File("none.ini"), "dflt"));

	EXPECT_EQ(1280, ini_getl("Render", "Width", -1, file.c_str()));
	EXPECT_EQ(12, ini_getl("Render", "Colon", -1, file.c_str()));
	EXPECT_EQ(0, ini_getl("Render", "Title", -1, file.c_str()));
	EXPECT_EQ(-1, ini_getl("Render", "Empty", -1, file.c_str()));

	char name[64];
	EXPECT_EQ(6, ini_getsection(0, name, sizeof(name), file.c_str()));
	EXPECT_STREQ("Render", name);
	EXPECT_EQ(8, ini_getsection(1, name, sizeof(name), file.c_str()));
	EXPECT_STREQ(" Render ", name);
	EXPECT_EQ(5, ini_getsection(3, name, sizeof(name), file.c_str()));
	EXPECT_STREQ("Debug", name);
	EXPECT_EQ(0, ini_getsection(4, name, sizeof(name), file.c_str()));
	EXPECT_STREQ("", name);
	EXPECT_EQ(5, ini_getkey("Render", 0, name, sizeof(name), file.c_str()));
	EXPECT_STREQ("Width", name);
	EXPECT_EQ(5, ini_getkey("Render", 4, name, sizeof(name), file.c_str()));
	EXPECT_STREQ("Colon", name);
	EXPECT_EQ(0, ini_getkey("Render", 7, name, sizeof(name), file.c_str()));
	EXPECT_EQ(3, ini_getkey("", 0, name, sizeof(name), file.c_str()));
	EXPECT_STREQ("top", name);
}

TEST(FilesIni, LineLengthLimit)
{
	oCFilesTempDir dir;
	std::string const file = dir.File("long.ini");
	std::string const fits(510 - 2, 'v'), tooLong(511 - 2, 'w');
	dir.Write("long.ini", "[S]\nA=" + fits + "\nB=" + tooLong + "\nC=after\n");
	EXPECT_EQ(fits, oIniGet("S", "A", file));
	// The long line ends the scan as at the end of the file.
	EXPECT_EQ("<none>", oIniGet("S", "B", file));
	EXPECT_EQ("<none>", oIniGet("S", "C", file));

	// Writing into such a file is refused and leaves it whole.
	std::string const before = dir.Read("long.ini");
	EXPECT_EQ(0, ini_puts("S", "D", "1", file.c_str()));
	EXPECT_EQ(before, dir.Read("long.ini"));
}

TEST(FilesIni, WriteGolden)
{
	oCFilesTempDir dir;
	std::string const file = dir.File("w.ini");

	// A new file: header and key line.
	EXPECT_EQ(1, ini_puts("Render", "Width", "1280", file.c_str()));
	EXPECT_EQ("[Render]\nWidth=1280\n", dir.Read("w.ini"));
	// Removing from a missing file is a success that creates nothing.
	EXPECT_EQ(1, ini_puts("Render", nullptr, nullptr, dir.File("none.ini").c_str()));
	EXPECT_FALSE(dir.Exists("none.ini"));

	EXPECT_EQ(1, ini_puts("Audio", "Volume", "0.5", file.c_str()));
	EXPECT_EQ("[Render]\nWidth=1280\n\n[Audio]\nVolume=0.5\n", dir.Read("w.ini"));
	// A new key goes at the end of its section, followed by one empty line.
	EXPECT_EQ(1, ini_puts("Render", "Height", "720", file.c_str()));
	EXPECT_EQ("[Render]\nWidth=1280\nHeight=720\n\n[Audio]\nVolume=0.5\n", dir.Read("w.ini"));
	// Replacing a value in place; quoting what needs it.
	EXPECT_EQ(1, ini_puts("render", "WIDTH", "say \"hi\"; now ", file.c_str()));
	EXPECT_EQ("[Render]\nWIDTH=\"say \\\"hi\\\"; now \"\nHeight=720\n\n[Audio]\nVolume=0.5\n", dir.Read("w.ini"));
	EXPECT_EQ("say \"hi\"; now ", oIniGet("Render", "Width", file));
	// A new key at the end of the last section comes after an empty line.
	EXPECT_EQ(1, ini_putl("Audio", "Count", -3, file.c_str()));
	EXPECT_EQ(-3, ini_getl("Audio", "Count", 0, file.c_str()));
	EXPECT_EQ("[Render]\nWIDTH=\"say \\\"hi\\\"; now \"\nHeight=720\n\n[Audio]\nVolume=0.5\n\nCount=-3\n", dir.Read("w.ini"));
	// A key removal, then a section removal.
	EXPECT_EQ(1, ini_puts("Render", "Height", nullptr, file.c_str()));
	EXPECT_EQ("<none>", oIniGet("Render", "Height", file));
	EXPECT_EQ(1, ini_puts("Render", nullptr, nullptr, file.c_str()));
	EXPECT_EQ("[Audio]\nVolume=0.5\nCount=-3\n", dir.Read("w.ini"));
	// A key for the empty section goes before the first header.
	EXPECT_EQ(1, ini_puts("", "top", "1", file.c_str()));
	EXPECT_EQ("top=1\n\n[Audio]\nVolume=0.5\nCount=-3\n", dir.Read("w.ini"));
	EXPECT_EQ("1", oIniGet("", "top", file));
}

TEST(FilesIni, WriteKeepsUntouchedAndCrlf)
{
	oCFilesTempDir dir;
	std::string const file = dir.File("c.ini");
	std::string const original = "  ; keep me\r\n[A]\r\n   x = 1\r\n\r\n\r\n[B]\r\ny=2\r\n";
	dir.Write("c.ini", original);

	// The value already stored: the file is not rewritten (not even reformatted).
	EXPECT_EQ(1, ini_puts("A", "x", "1", file.c_str()));
	EXPECT_EQ(original, dir.Read("c.ini"));

	// A change rewrites it: leading white space and empty lines go, copied
	// lines keep their own line ends, new lines end with "\n".
	EXPECT_EQ(1, ini_puts("B", "z", "3", file.c_str()));
	EXPECT_EQ("; keep me\r\n\n[A]\r\nx = 1\r\n\n[B]\r\ny=2\r\n\nz=3\n", dir.Read("c.ini"));
	EXPECT_EQ("1", oIniGet("A", "x", file));
	EXPECT_EQ("2", oIniGet("B", "y", file));
	EXPECT_EQ("3", oIniGet("B", "z", file));
	// No temporary file is left beside it.
	int entries = 0;
	for (auto const& entry : std::filesystem::directory_iterator(dir.Path()))
		entries += entry.is_regular_file() ? 1 : 0;
	EXPECT_EQ(1, entries);
}

TEST(FilesIni, WriteCutsLongTexts)
{
	oCFilesTempDir dir;
	std::string const file = dir.File("cut.ini");
	std::string const value(600, 'q');
	EXPECT_EQ(1, ini_puts("S", "K", value.c_str(), file.c_str()));
	// The written line still fits the reader's buffer.
	std::string const read = oIniGet("S", "K", file, "<none>", 1024);
	EXPECT_EQ(std::string(509 - 2, 'q'), read);
}
