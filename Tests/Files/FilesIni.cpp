#include "Support/TestFiles.h"
#include "Files/oConfigFile.h"
#include "Files/oIni.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Geometry/oInterval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
	oCTestTempDir dir;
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
	oCTestTempDir dir;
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
	oCTestTempDir dir;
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
	// White space at the start of a value is kept by quoting it.
	EXPECT_EQ(1, ini_puts("Audio", "Pad", "  x", file.c_str()));
	EXPECT_EQ("top=1\n\n[Audio]\nVolume=0.5\nCount=-3\n\nPad=\"  x\"\n", dir.Read("w.ini"));
	EXPECT_EQ("  x", oIniGet("Audio", "Pad", file));
}

TEST(FilesIni, WriteKeepsUntouchedAndCrlf)
{
	oCTestTempDir dir;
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
	oCTestTempDir dir;
	std::string const file = dir.File("cut.ini");
	std::string const value(600, 'q');
	EXPECT_EQ(1, ini_puts("S", "K", value.c_str(), file.c_str()));
	// The written line still fits the reader's buffer.
	std::string const read = oIniGet("S", "K", file, "<none>", 1024);
	EXPECT_EQ(std::string(509 - 2, 'q'), read);
}

TEST(FilesIni, ConfigFile)
{
	oCTestTempDir dir;
	dir.Write("EngineSettings.ini",
		"[Render]\n"
		"MaxFps = 60\n"
		"Size = 1280 720\n"
		"Tint = 1 0.5 0.25 1\n"
		"Rgb = 1 0.5 0.25\n"
		"Range = 2.5\n"
		"Span = 1 3\n"
		"Vsync = true\n"
		"Debug = 2\n"
		"Name = \"Tarn; main\"\n"
		"Marker = ~*NOT~FOUND*~\n"
		"[Render_Mac]\n"
		"Shadows = 1\n"
		"[Audio]\n"
		"Volume = 0.75\n");
	oCTString<char> const path(dir.File("EngineSettings.ini").c_str());

	oCConfigFile config;
	int i = 0;
	EXPECT_FALSE(config.ReadInt(oCTStrLiteral<char>("Render"), oCTStrLiteral<char>("MaxFps"), i)); // not open
	EXPECT_FALSE(config.Open(oCTString<char>(dir.File("none.ini").c_str())));
	EXPECT_FALSE(config.IsOpen());
	ASSERT_TRUE(config.Open(path));
	EXPECT_FALSE(config.Open(oCTString<char>(dir.File("none.ini").c_str())));
	EXPECT_TRUE(config.GetPath().Equals(path)); // the former path stays

	oCTStrLiteral<char> const render("Render");
	EXPECT_TRUE(config.ReadInt(render, oCTStrLiteral<char>("MaxFps"), i));
	EXPECT_EQ(60, i);
	unsigned w = 0, h = 0, d = 0;
	EXPECT_TRUE(config.ReadUInt(render, oCTStrLiteral<char>("Size"), w, h));
	EXPECT_EQ(1280u, w);
	EXPECT_EQ(720u, h);
	EXPECT_FALSE(config.ReadUInt(render, oCTStrLiteral<char>("Size"), w, h, d));

	oCColor color;
	EXPECT_TRUE(config.ReadColor(render, oCTStrLiteral<char>("Tint"), color));
	EXPECT_FLOAT_EQ(0.25f, color.m_fB);
	EXPECT_FALSE(config.ReadColor(render, oCTStrLiteral<char>("Rgb"), color));
	oCFloatInterval interval;
	EXPECT_TRUE(config.ReadFloatInterval(render, oCTStrLiteral<char>("Range"), interval));
	EXPECT_FLOAT_EQ(2.5f, interval.m_fMin);
	EXPECT_FLOAT_EQ(2.5f, interval.m_fMax);
	EXPECT_TRUE(config.ReadFloatInterval(render, oCTStrLiteral<char>("Span"), interval));
	EXPECT_FLOAT_EQ(1.f, interval.m_fMin);
	EXPECT_FLOAT_EQ(3.f, interval.m_fMax);
	EXPECT_FALSE(config.ReadFloatInterval(render, oCTStrLiteral<char>("Name"), interval));
	bool b = false;
	EXPECT_FALSE(config.ReadBool(render, oCTStrLiteral<char>("Vsync"), b));
	EXPECT_TRUE(config.ReadBool(render, oCTStrLiteral<char>("Debug"), b));
	EXPECT_TRUE(b);

	oCTString<char> text;
	EXPECT_TRUE(config.ReadString(render, oCTStrLiteral<char>("Name"), text));
	EXPECT_STREQ("Tarn; main", text.GetPtr());
	EXPECT_FALSE(config.ReadString(render, oCTStrLiteral<char>("Marker"), text)); // the marker reads as missing
	EXPECT_STREQ("dflt", config.ReadOrDefaultString(render, oCTStrLiteral<char>("Missing"), oCTStrLiteral<char>("dflt")).GetPtr());
	EXPECT_FLOAT_EQ(0.75f, config.ReadOrDefaultFloat(oCTStrLiteral<char>("Audio"), oCTStrLiteral<char>("Volume"), 1.f));
	EXPECT_FLOAT_EQ(1.f, config.ReadOrDefaultFloat(oCTStrLiteral<char>("Audio"), oCTStrLiteral<char>("Gain"), 1.f));

	// Alternatives: the first that holds the key; one that exists without it is passed over.
	EXPECT_TRUE(config.ReadInt(oCTStrLiteral<char>("Render_Mac|Render"), oCTStrLiteral<char>("MaxFps"), i));
	EXPECT_EQ(60, i);
	EXPECT_TRUE(config.ReadInt(oCTStrLiteral<char>("Render_Mac|Render"), oCTStrLiteral<char>("Shadows"), i));
	EXPECT_EQ(1, i);
	EXPECT_TRUE(config.ReadInt(oCTStrLiteral<char>("|Missing||Render|"), oCTStrLiteral<char>("Debug"), i));
	EXPECT_FALSE(config.ReadInt(oCTStrLiteral<char>("Audio|Render_Mac"), oCTStrLiteral<char>("MaxFps"), i));

	// Values that may have been cut count as missing: 125 characters for typed reads.
	EXPECT_TRUE(config._WriteValueToIniFile(oCTStrLiteral<char>("Long"), oCTStrLiteral<char>("Typed"), oCTStr<char>(std::string(125, '1').c_str())));
	EXPECT_TRUE(config._WriteValueToIniFile(oCTStrLiteral<char>("Long"), oCTStrLiteral<char>("Cut"), oCTStr<char>(std::string(126, '1').c_str())));
	float f = 0.f;
	EXPECT_TRUE(config.ReadFloat(oCTStrLiteral<char>("Long"), oCTStrLiteral<char>("Typed"), f));
	EXPECT_FALSE(config.ReadFloat(oCTStrLiteral<char>("Long"), oCTStrLiteral<char>("Cut"), f));
	EXPECT_TRUE(config.ReadString(oCTStrLiteral<char>("Long"), oCTStrLiteral<char>("Cut"), text));

	// Changes on disk are read at once: nothing is cached.
	EXPECT_TRUE(config._WriteValueToIniFile(render, oCTStrLiteral<char>("MaxFps"), oCTStrLiteral<char>("30")));
	EXPECT_TRUE(config.ReadInt(render, oCTStrLiteral<char>("maxfps"), i));
	EXPECT_EQ(30, i);

	// A set asks its files in order.
	dir.Write("Override.ini", "[Render]\nMaxFps = 144\n");
	oCConfigFileSet set;
	set.AddCfgFile(oCTString<char>(dir.File("none.ini").c_str()));
	set.AddCfgFile(oCTString<char>(dir.File("Override.ini").c_str()));
	set.AddCfgFile(path);
	EXPECT_EQ(2u, set.GetCount());
	EXPECT_TRUE(set.ReadInt(render, oCTStrLiteral<char>("MaxFps"), i));
	EXPECT_EQ(144, i);
	float volume = 0.f;
	EXPECT_TRUE(set.ReadFloat(oCTStrLiteral<char>("Audio"), oCTStrLiteral<char>("Volume"), volume));
	EXPECT_FALSE(set.ReadBool(render, oCTStrLiteral<char>("Vsync"), b));
	unsigned u = 0;
	EXPECT_TRUE(set.ReadUInt(render, oCTStrLiteral<char>("Debug"), u));
}

namespace
{
	// Every kind of change on disk between two reads must show at the next
	// read, however close in time and size.
	void oIniExpectChangesSeen(oCTestTempDir& dir)
	{
		std::string const file = dir.File("live.ini");
		std::string const other = dir.File("other.ini");
		// Same size in place (same inode, same second, often the same clock tick).
		auto const rewriteInPlace = [&](std::string const& text) {
			std::FILE* f = std::fopen(file.c_str(), "r+b");
			ASSERT_NE(nullptr, f);
			std::fwrite(text.data(), 1, text.size(), f);
			std::fclose(f);
		};
		auto const keepDates = [&](std::string const& path, auto&& change) {
			struct stat before;
			ASSERT_EQ(0, stat(path.c_str(), &before));
			change();
			timespec const dates[2] = {before.st_atim, before.st_mtim};
			ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), dates, 0));
		};
		// Another thread makes the change and hands over: the signal it raises
		// must be counted before the read that comes after the hand-over.
		auto const joined = [&](std::function<void()> change) { std::thread(change).join(); };
		auto const handedOver = [&](std::function<void()> change) {
			std::mutex mutex;
			std::condition_variable done;
			bool changed = false;
			std::thread writer([&] {
				change();
				std::lock_guard<std::mutex> lock(mutex);
				changed = true;
				done.notify_one();
			});
			{
				std::unique_lock<std::mutex> lock(mutex);
				done.wait(lock, [&] { return changed; });
			}
			writer.join();
		};
		struct
		{
			char const* m_szWhy;
			bool m_bSettle; // let the parse age before the change, so only the stamp is looked at
			std::function<void()> m_Change;
			char const* m_szExpected;
		} const cases[] = {
			{"same size, in place, at once", false, [&] { rewriteInPlace("[S]\nK=2\n"); }, "2"},
			{"same size, in place, after the parse aged", true, [&] { rewriteInPlace("[S]\nK=3\n"); }, "3"},
			{"same size, dates put back", true, [&] { keepDates(file, [&] { rewriteInPlace("[S]\nK=4\n"); }); }, "4"},
			{"same size, dates put back, at once", false, [&] { keepDates(file, [&] { rewriteInPlace("[S]\nK=5\n"); }); }, "5"},
			{"another file moved over it", true, [&] {
				 dir.Write("other.ini", "[S]\nK=6\n");
				 keepDates(other, [] {});
				 std::rename(other.c_str(), file.c_str());
			 },
				"6"},
			{"deleted", true, [&] { std::remove(file.c_str()); }, "<none>"},
			{"back again", false, [&] { dir.Write("live.ini", "[S]\nK=7\n"); }, "7"},
			{"moved away", false, [&] { std::rename(file.c_str(), other.c_str()); }, "<none>"},
			{"moved back", false, [&] { std::rename(other.c_str(), file.c_str()); }, "7"},
			{"same size, in place, by a thread then joined", false, [&] { joined([&] { rewriteInPlace("[S]\nK=1\n"); }); }, "1"},
			{"same size, dates put back, by a thread then joined", true, [&] { joined([&] { keepDates(file, [&] { rewriteInPlace("[S]\nK=2\n"); }); }); }, "2"},
			{"same size, in place, by a thread handing over a lock", false, [&] { handedOver([&] { rewriteInPlace("[S]\nK=3\n"); }); }, "3"},
			{"moved away by a thread handing over a lock", true, [&] { handedOver([&] { std::rename(file.c_str(), other.c_str()); }); }, "<none>"},
			{"moved back by a thread then joined", false, [&] { joined([&] { std::rename(other.c_str(), file.c_str()); }); }, "3"},
			{"grown", false, [&] { dir.Write("live.ini", "[S]\nK=8\n[T]\nL=9\n"); }, "8"},
		};
		// As the dates come, and as a file system keeping whole seconds has them:
		// then every change here falls into the same second and only the bytes
		// can tell.
		for (long const granularity : {0L, 1'000'000'000L})
		{
			SCOPED_TRACE(granularity);
			_oIniSetStampGranularity(granularity);
			dir.Write("live.ini", "[S]\nK=1\n");
			EXPECT_EQ("1", oIniGet("S", "K", file));
			for (auto const& c : cases)
			{
				if (c.m_bSettle)
				{
					std::this_thread::sleep_for(std::chrono::milliseconds(120));
					oIniGet("S", "K", file); // the read that finds the parse aged
				}
				c.m_Change();
				EXPECT_EQ(c.m_szExpected, oIniGet("S", "K", file)) << c.m_szWhy;
			}
			char name[16];
			EXPECT_EQ(1, ini_getsection(1, name, sizeof(name), file.c_str()));
			EXPECT_STREQ("T", name);

			// Many quick same-size rewrites, each read back at once, here and
			// from another thread.
			for (int round = 0; round < 50; ++round)
			{
				rewriteInPlace("[S]\nK=" + std::to_string(round % 10) + "\n");
				ASSERT_EQ(std::to_string(round % 10), oIniGet("S", "K", file)) << round;
			}
			for (int round = 0; round < 20; ++round)
			{
				joined([&] { rewriteInPlace("[S]\nK=" + std::to_string(round % 10) + "\n"); });
				ASSERT_EQ(std::to_string(round % 10), oIniGet("S", "K", file)) << "thread " << round;
			}
			// A thread that changes the file and reads it back itself, while
			// the main thread sleeps in the join.
			int stale = 0;
			joined([&] {
				for (int round = 0; round < 50; ++round)
				{
					rewriteInPlace("[S]\nK=" + std::to_string(round % 10) + "\n");
					stale += oIniGet("S", "K", file) != std::to_string(round % 10);
				}
			});
			EXPECT_EQ(0, stale) << "stale reads on the writing thread";
		}
		_oIniSetStampGranularity(0);
	}
} // namespace

// Reads answer from a kept parse, told of changes by a signal.
TEST(FilesIni, ChangesOnDiskAreSeenAtTheNextRead)
{
	oCTestTempDir dir;
	dir.Write("first.ini", "[S]\nK=1\n");
	EXPECT_EQ("1", oIniGet("S", "K", dir.File("first.ini")));
	EXPECT_TRUE(_oIniNoticesSignalled());
	oIniExpectChangesSeen(dir);
}

// Unchanged files are answered from the parse without a look into the
// notice queue on the main thread; other threads still look each time.
TEST(FilesIni, UnchangedReadsMakeNoSystemCall)
{
	oCTestTempDir dir;
	std::string const file = dir.File("quiet.ini");
	std::string text;
	for (int i = 0; i < 100; ++i)
		text += (i % 10 == 0 ? "[S" + std::to_string(i / 10) + "]\n" : std::string()) + "K" + std::to_string(i) + "=" + std::to_string(i) + "\n";
	dir.Write("quiet.ini", text);
	EXPECT_EQ("0", oIniGet("S0", "K0", file));
	ASSERT_TRUE(_oIniNoticesSignalled());
	EXPECT_EQ("0", oIniGet("S0", "K0", file)); // the notices of the first read drained
	// The watches cover every folder of the path, "/tmp" included, where
	// tests running beside this one make their own folders: such a notice
	// rightly costs a drain. Best of a few rounds, so only a short way that
	// never holds fails.
	unsigned long long before = 0, fewest = ~0ull;
	for (int round = 0; round < 5 && fewest != 0; ++round)
	{
		before = _oIniNoticeQueueReads();
		for (int i = 0; i < 100; ++i)
			EXPECT_EQ(std::to_string(i), oIniGet(("S" + std::to_string(i / 10)).c_str(), ("K" + std::to_string(i)).c_str(), file));
		fewest = std::min(fewest, _oIniNoticeQueueReads() - before);
	}
	EXPECT_EQ(0u, fewest);

	dir.Write("quiet.ini", "[S0]\nK0=changed\n");
	EXPECT_EQ("changed", oIniGet("S0", "K0", file));
	EXPECT_LT(before, _oIniNoticeQueueReads());

	unsigned long long const main = _oIniNoticeQueueReads();
	std::thread([&] {
		for (int i = 0; i < 10; ++i)
			EXPECT_EQ("changed", oIniGet("S0", "K0", file));
	}).join();
	EXPECT_LE(main + 10, _oIniNoticeQueueReads());
}

namespace
{
	std::atomic<int> g_iOwnSigio{0};
	void oTestOnSigio(int)
	{
		g_iOwnSigio.fetch_add(1);
	}

	// The program's own SIGIO handler while it lives; with resetNotices the
	// INI queue is made anew on both sides of it, so that it sees the change.
	struct oSTestOwnSigio
	{
		struct sigaction m_Previous = {};

		explicit oSTestOwnSigio(bool resetNotices)
		{
			// Closed first: a signal the queue raised before is not the program's.
			if (resetNotices)
				_oIniResetNotices();
			struct sigaction own = {};
			own.sa_handler = oTestOnSigio;
			sigemptyset(&own.sa_mask);
			EXPECT_EQ(0, sigaction(SIGIO, &own, &m_Previous));
			g_iOwnSigio.store(0);
		}
		~oSTestOwnSigio()
		{
			EXPECT_EQ(0, sigaction(SIGIO, &m_Previous, nullptr));
			_oIniResetNotices();
		}
	};
} // namespace

// A program that handles SIGIO itself keeps it: every read then looks into
// the notice queue, and still sees every change.
TEST(FilesIni, ProgramOwningTheSignalKeepsIt)
{
	{
		oSTestOwnSigio const own(true);
		oCTestTempDir dir;
		dir.Write("first.ini", "[S]\nK=1\n");
		std::string const first = dir.File("first.ini");
		EXPECT_EQ("1", oIniGet("S", "K", first));
		EXPECT_FALSE(_oIniNoticesSignalled());
		unsigned long long const before = _oIniNoticeQueueReads();
		for (int i = 0; i < 10; ++i)
			EXPECT_EQ("1", oIniGet("S", "K", first));
		EXPECT_LE(before + 10, _oIniNoticeQueueReads());
		oIniExpectChangesSeen(dir);
		struct sigaction current = {};
		ASSERT_EQ(0, sigaction(SIGIO, nullptr, &current));
		EXPECT_EQ(oTestOnSigio, current.sa_handler) << "the program's handler stays";
		EXPECT_EQ(0, g_iOwnSigio.load()) << "no signal of the notice queue";
	}
	oCTestTempDir dir;
	std::string const file = dir.File("again.ini");
	dir.Write("again.ini", "[S]\nK=2\n");
	EXPECT_EQ("2", oIniGet("S", "K", file));
	EXPECT_TRUE(_oIniNoticesSignalled()) << "free again, the signal is taken again";

	// Taken over later: the count stops, and once it is no longer trusted
	// the next read finds the signal gone and drains at every read again.
	oSTestOwnSigio const own(false);
	ASSERT_TRUE(dir.Write("again.ini", "[S]\nK=3\n"));
	std::this_thread::sleep_for(std::chrono::milliseconds(150));
	EXPECT_EQ("3", oIniGet("S", "K", file));
	EXPECT_FALSE(_oIniNoticesSignalled());
	for (int round = 0; round < 10; ++round)
	{
		ASSERT_TRUE(dir.Write("again.ini", "[S]\nK=" + std::to_string(round) + "\n"));
		EXPECT_EQ(std::to_string(round), oIniGet("S", "K", file));
	}
}

// A forked child shares the parent's queue, whose signals go to the parent:
// it makes its own, and neither misses the other's changes. Also where the
// program owns SIGIO: a drain in the child must not take the parent's notices.
TEST(FilesIni, ForkedChildSeesChanges)
{
	auto const forkAndChange = [](bool signalled) {
		oCTestTempDir dir;
		std::string const file = dir.File("fork.ini");
		dir.Write("fork.ini", "[S]\nK=1\n");
		EXPECT_EQ("1", oIniGet("S", "K", file));
		EXPECT_EQ("1", oIniGet("S", "K", file));
		EXPECT_EQ(signalled, _oIniNoticesSignalled());
		pid_t const child = fork();
		ASSERT_LE(0, child);
		if (child == 0)
		{
			int failures = 0;
			for (int round = 2; round < 6; ++round)
			{
				std::FILE* f = std::fopen(file.c_str(), "r+b");
				if (!f)
					_exit(100);
				std::fprintf(f, "[S]\nK=%d\n", round);
				std::fclose(f);
				char value[8];
				ini_gets("S", "K", "", value, sizeof(value), file.c_str());
				failures += std::atoi(value) != round;
			}
			_exit(failures);
		}
		int status = -1;
		ASSERT_EQ(child, waitpid(child, &status, 0));
		ASSERT_TRUE(WIFEXITED(status));
		EXPECT_EQ(0, WEXITSTATUS(status)) << "stale reads in the child";
		EXPECT_EQ("5", oIniGet("S", "K", file)) << "the child's change, in the parent";
	};
	forkAndChange(true);
	oSTestOwnSigio const own(true);
	forkAndChange(false);
}

// The path, not only the file: a folder on it renamed, replaced or reached
// through a link that now points elsewhere opens another file.
TEST(FilesIni, ChangesOnThePathAreSeenAtTheNextRead)
{
	oCTestTempDir dir;
	ASSERT_TRUE(dir.MakeFolder("a/b") && dir.MakeFolder("x") && dir.MakeFolder("y"));
	ASSERT_TRUE(dir.Write("a/b/s.ini", "[S]\nK=1\n"));
	ASSERT_TRUE(dir.Write("x/s.ini", "[S]\nK=3\n"));
	ASSERT_TRUE(dir.Write("y/s.ini", "[S]\nK=4\n"));
	std::string const deep = dir.File("a/b/s.ini");
	EXPECT_EQ("1", oIniGet("S", "K", deep));
	// The grandparent moves away and a new tree takes its name.
	ASSERT_EQ(0, std::rename(dir.File("a").c_str(), dir.File("old").c_str()));
	ASSERT_TRUE(dir.MakeFolder("a/b"));
	ASSERT_TRUE(dir.Write("a/b/s.ini", "[S]\nK=2\n"));
	EXPECT_EQ("2", oIniGet("S", "K", deep)) << "grandparent replaced";
	ASSERT_EQ(0, std::rename(dir.File("a/b").c_str(), dir.File("a/c").c_str()));
	EXPECT_EQ("<none>", oIniGet("S", "K", deep)) << "parent moved away";

	// A link on the path is pointed elsewhere.
	ASSERT_EQ(0, symlink(dir.File("x").c_str(), dir.File("link").c_str()));
	std::string const linked = dir.File("link/s.ini");
	EXPECT_EQ("3", oIniGet("S", "K", linked));
	ASSERT_EQ(0, std::remove(dir.File("link").c_str()));
	ASSERT_EQ(0, symlink(dir.File("y").c_str(), dir.File("link").c_str()));
	EXPECT_EQ("4", oIniGet("S", "K", linked)) << "link retargeted";
	// A relative path or one with ".." is read the plain way and still right.
	ASSERT_TRUE(dir.Write("y/s.ini", "[S]\nK=5\n"));
	EXPECT_EQ("5", oIniGet("S", "K", dir.File("x/../y/s.ini")));
	ASSERT_TRUE(dir.Write("y/s.ini", "[S]\nK=6\n"));
	EXPECT_EQ("6", oIniGet("S", "K", dir.File("x/../y/s.ini")));
}
