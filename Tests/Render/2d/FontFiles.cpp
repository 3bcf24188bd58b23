// The font files: the BMFont text form (fixtures typed as the format reads
// them), the binary form and its older versions, language variants and the
// page a font takes, through the library on a resource root in a temporary
// folder.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Files/oStream.h"
#include "Kernel/Platform/oLanguage.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oArchive.h"
#include "Serialization/oBinarySerializer.h"
#include "Support/TestFiles.h"

namespace
{
	// Messages of failed loads go to a captured stderr.
	class oCQuiet
	{
	public:
		// The old mode is read in the initialiser, before the body changes it. The test framework
		// allows one stderr capture at a time, so two of these objects must never be alive
		// together; tests put them in short blocks for that reason.
		oCQuiet() : m_bSaved(oPlatform::IsCommandLineMode())
		{
			oPlatform::SetCommandLineMode(true);
			testing::internal::CaptureStderr();
		}
		~oCQuiet()
		{
			// Ends the capture and throws the text away. Without this call the next oCQuiet could
			// not start its own.
			testing::internal::GetCapturedStderr();
			oPlatform::SetCommandLineMode(m_bSaved);
		}

	private:
		bool m_bSaved;
	};

	// Each fixture piece is made of whole lines with their line ends, so cases can be built by
	// joining pieces, leaving one out or repeating one.
	std::string const c_sHead = "info face=\"Test\" size=12\ncommon lineHeight=14 base=11 scaleW=64 scaleH=32 pages=1 packed=0\n";
	std::string const c_sPage = "page id=0 file=\"Test_0.png\"\n";
	// The y offset is derived from the id so that glyphs differ in it: 65 gives 2, while 66 and
	// 300 give 0. The height stays 9, so glyph 65 reaches down to 11.
	std::string Char(int id, int x, int advance)
	{
		return "char id=" + std::to_string(id) + " x=" + std::to_string(x) + " y=2 width=5 height=9 xoffset=1 yoffset=" +
			   std::to_string(id % 3) + " xadvance=" + std::to_string(advance) + " page=0\n";
	}

	// Every call overwrites the same file. The font is the caller's, so what a failed load leaves
	// in it can be examined. It holds an oCQuiet itself and must not be called while another one
	// is alive.
	bool LoadText(oCTestTempDir const& dir, std::string const& text, oCBmFont& font)
	{
		EXPECT_TRUE(dir.Write("font.fnt", text));
		oCQuiet quiet;
		return font.LoadFromText(oCTStr<char>(dir.File("font.fnt").c_str()));
	}

	// The length checks are fatal because the loops index both fonts by the length of the first.
	// They leave only this helper, not the test that called it. Glyphs are compared byte by byte,
	// so floats must match in every bit.
	void ExpectSame(oCBmFont const& a, oCBmFont const& b)
	{
		EXPECT_EQ(oTestStr(a.m_sPageFile), oTestStr(b.m_sPageFile));
		EXPECT_EQ(a.m_fScale, b.m_fScale);
		EXPECT_EQ(a.m_uBase, b.m_uBase);
		EXPECT_EQ(a.m_uLineHeight, b.m_uLineHeight);
		EXPECT_EQ(a.m_uScaleWidth, b.m_uScaleWidth);
		EXPECT_EQ(a.m_uScaleHeight, b.m_uScaleHeight);
		EXPECT_EQ(a.m_uPageCount, b.m_uPageCount);
		EXPECT_EQ(a.m_fGlyphBottom, b.m_fGlyphBottom);
		EXPECT_EQ(a.m_fGlyphTop, b.m_fGlyphTop);
		ASSERT_EQ(a.m_auCodeTable.GetLength(), b.m_auCodeTable.GetLength());
		for (unsigned i = 0; i < a.m_auCodeTable.GetLength(); ++i)
			EXPECT_EQ(a.m_auCodeTable[i], b.m_auCodeTable[i]) << "code " << i;
		ASSERT_EQ(a.m_aChars.GetLength(), b.m_aChars.GetLength());
		for (unsigned i = 0; i < a.m_aChars.GetLength(); ++i)
			EXPECT_EQ(std::memcmp(&a.m_aChars[i], &b.m_aChars[i], sizeof(oCBmFontChar)), 0) << "glyph " << i;
	}

	// A binary font file written field by field, as an older writer did.
	std::vector<uint8_t> OldBinary(unsigned version, std::function<void(oCBinarySaver&)> const& tail)
	{
		oCMemoryBinaryStream memory;
		oCBinarySaver s;
		EXPECT_TRUE(s.Open(memory));
		float scale = 1.f;
		unsigned fields[6] = {version, 11, 14, 64, 32, 1};
		s.Serialize(fields[0], "");
		s.Serialize(scale, "");
		// Starts at 1 because the version was already written ahead of the scale.
		for (unsigned i = 1; i < 6; ++i)
			s.Serialize(fields[i], "");
		tail(s);
		// The saver is closed before its stream is copied, so that the copy holds everything
		// written.
		s.Close();
		return std::vector<uint8_t>(memory.GetContent().begin(), memory.GetContent().end());
	}
	// One glyph (code 65: y offset 2, height 9) and its code table.
	void OneGlyph(oCBinarySaver& s)
	{
		unsigned count = 1, zero = 0, page = 0;
		float values[11] = {4, 2, 5, 9, 1, 2, 6, 0.1f, 0.2f, 0.3f, 0.4f};
		s.Serialize(count, "");
		s.Serialize(zero, "");
		for (unsigned i = 0; i < 7; ++i)
			s.Serialize(values[i], "");
		s.Serialize(page, "");
		for (unsigned i = 7; i < 11; ++i)
			s.Serialize(values[i], "");
		unsigned entries = 66, invalid = oCBmFont::c_uInvalidIndex, glyph = 0;
		s.Serialize(entries, "");
		// Codes 0 to 64 have no glyph. With the entry written after them the table has the 66
		// entries announced.
		for (unsigned i = 0; i < 65; ++i)
			s.Serialize(invalid, "");
		s.Serialize(glyph, "");
	}
	// Builds the string from a range, so zero bytes survive. Unlike LoadText it does not silence
	// messages; a test expecting a failure holds its own oCQuiet.
	bool LoadBytes(oCTestTempDir const& dir, std::vector<uint8_t> const& bytes, oCBmFont& font)
	{
		EXPECT_TRUE(dir.Write("font.fnb", std::string(bytes.begin(), bytes.end())));
		return font.LoadFromBinary(oCTStr<char>(dir.File("font.fnb").c_str()));
	}
} // namespace

TEST(FontFiles, TextFormFixtures)
{
	oCTestTempDir dir;
	struct oSCase
	{
		char const* m_szWhy;
		std::string m_sText;
		bool m_bLoads;
		// Checked for failing cases too: a text load that stops halfway keeps the glyphs read so
		// far. A count of 1000000000 followed by two glyph lines fails with 2 glyphs.
		unsigned m_uGlyphs;
	};
	std::string const two = Char(65, 0, 6) + Char(66, 8, 7);
	oSCase const cases[] = {
		{"the head, one page, the count and its glyph lines", c_sHead + c_sPage + "chars count=2\n" + two, true, 2},
		{"kerning after the glyph lines is not read", c_sHead + c_sPage + "chars count=2\n" + two + "kernings count=1\nkerning first=65\n", true, 2},
		{"lines may end with \\r\\n", "info x\r\ncommon lineHeight=14 base=11 scaleW=64 scaleH=32 pages=1\r\n" + std::string("page id=0 file=\"Test_0.png\"\r\n") + "chars count=1\r\n" + Char(65, 0, 6),
			true, 1},
		{"lines ending in \\r alone run together: the first line is everything", "info x\rcommon lineHeight=14 base=11 scaleW=64 scaleH=32 pages=1\r",
			false, 0},
		{"an info line longer than the buffer reads as two lines", std::string(1200, 'i') + "\n" + c_sHead.substr(c_sHead.find('\n') + 1) + c_sPage + "chars count=0\n",
			false, 0},
		{"two page lines fail", c_sHead + c_sPage + c_sPage + "chars count=2\n" + two, false, 0},
		{"no page line fails", c_sHead + "chars count=2\n" + two, false, 0},
		{"a page line without file=\" fails", c_sHead + "page id=0 name=Test_0.png\nchars count=2\n" + two, false, 0},
		{"a common line short of its five values fails", "info\ncommon lineHeight=14 base=11 scaleW=64\n" + c_sPage + "chars count=0\n", false, 0},
		{"a negative count fails", c_sHead + c_sPage + "chars count=-1\n", false, 0},
		{"a negative id fails, keeping the glyphs before", c_sHead + c_sPage + "chars count=2\n" + Char(65, 0, 6) + Char(-5, 0, 6), false, 1},
		{"an id past U+FFFF fails instead of growing the table", c_sHead + c_sPage + "chars count=2\n" + Char(65, 0, 6) + Char(0x10000, 0, 6),
			false, 1},
		{"a glyph line short of a field fails", c_sHead + c_sPage + "chars count=1\nchar id=65 x=0 y=0 width=5\n", false, 0},
		{"a count is honoured only as far as glyph lines follow", c_sHead + c_sPage + "chars count=1000000000\n" + two, false, 2},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCBmFont font;
		EXPECT_EQ(LoadText(dir, c.m_sText, font), c.m_bLoads);
		EXPECT_EQ(font.m_aChars.GetLength(), c.m_uGlyphs);
		// Holds after failed loads as well: a table entry either is the invalid index or names a
		// glyph that exists, so a lookup cannot run past the glyph array.
		for (uint32_t const entry : font.m_auCodeTable)
			EXPECT_TRUE(entry == oCBmFont::c_uInvalidIndex || entry < font.m_aChars.GetLength());
	}
	oCBmFont missing;
	{
		// The block ends this capture before LoadText below starts another.
		oCQuiet quiet;
		EXPECT_FALSE(missing.LoadFromText(oCTStr<char>(dir.File("nothing.fnt").c_str())));
	}

	oCBmFont font;
	// Id 65 appears twice, as glyphs 0 and 2. Both stay in the array, but the table leads to the
	// later one, with x 16 and advance 9.
	ASSERT_TRUE(LoadText(dir, c_sHead + c_sPage + "chars count=3\n" + Char(65, 0, 6) + Char(66, 8, 7) + Char(65, 16, 9), font));
	EXPECT_EQ(oTestStr(font.m_sPageFile), "Test_0.png") << "the quoted name, without its quote";
	EXPECT_EQ(font.m_uLineHeight, 14u);
	EXPECT_EQ(font.m_uBase, 11u);
	EXPECT_EQ(font.m_uScaleWidth, 64u);
	EXPECT_EQ(font.m_uScaleHeight, 32u);
	EXPECT_EQ(font.m_uPageCount, 1u);
	EXPECT_EQ(font.m_fScale, 1.f);
	ASSERT_EQ(font.m_aChars.GetLength(), 3u) << "glyph lines fill the glyphs in file order";
	EXPECT_EQ(font.m_auCodeTable[65], 2u) << "a later line of one id replaces the table entry";
	EXPECT_EQ(font.GetChar(65).m_fXAdvance, 9.f);
	EXPECT_EQ(font.GetChar(65).m_fX, 16.f);
	EXPECT_EQ(font.m_auCodeTable.GetLength(), 255u) << "255 entries, grown only for a higher id";
	EXPECT_EQ(font.m_fGlyphTop, 0.f) << "the least y offset (id 66 % 3 = 0)";
	EXPECT_EQ(font.m_fGlyphBottom, 11.f) << "y offset 2 + height 9 (id 65)";

	oCBmFont empty;
	ASSERT_TRUE(LoadText(dir, c_sHead + c_sPage + "chars count=0\n", empty));
	EXPECT_EQ(empty.m_aChars.GetLength(), 0u);
	// With no glyph to narrow the range, top and bottom keep their starting values, the largest
	// float and its negative, so top lies above bottom in value.
	EXPECT_EQ(empty.m_fGlyphTop, 3.4028235e38f);
	EXPECT_EQ(empty.m_fGlyphBottom, -3.4028235e38f);
}

TEST(FontFiles, BinaryFormRoundTripsAndReadsOlderVersions)
{
	oCTestTempDir dir;
	oCBmFont text;
	// Id 300 lies beyond the 255 entries a table starts with, so the round trip covers a table
	// that has grown.
	ASSERT_TRUE(LoadText(dir, c_sHead + c_sPage + "chars count=2\n" + Char(65, 0, 6) + Char(300, 8, 7), text));
	// The glyph lines of the text form hold no UVs. Computing them for one glyph, with a texel
	// size taken from the 64 by 32 page, gives the binary form values to carry.
	text.m_aChars[1].ComputeUv(oCVec2(1.f / 64.f, 1.f / 32.f));
	ASSERT_TRUE(text.SaveToBinary(oCTStr<char>(dir.File("saved.fnb").c_str())));
	oCBmFont back;
	ASSERT_TRUE(back.LoadFromBinary(oCTStr<char>(dir.File("saved.fnb").c_str())));
	ExpectSame(text, back);

	oCBmFont v1;
	ASSERT_TRUE(LoadBytes(dir, OldBinary(1, OneGlyph), v1));
	EXPECT_EQ(v1.m_fGlyphTop, 2.f) << "version 1 recomputes top and bottom";
	EXPECT_EQ(v1.m_fGlyphBottom, 11.f);
	EXPECT_TRUE(v1.m_sPageFile.IsEmpty()) << "no page file before version 3";
	EXPECT_EQ(v1.GetChar(65).m_fVBottom, 0.4f) << "binary files carry their UVs";

	oCBmFont v0;
	// The header has already written a page count of 1. The loader then meets 5 and 7 and stores
	// both in the same place, so 7 is what remains. Glyphs and table follow as in version 1.
	ASSERT_TRUE(LoadBytes(dir, OldBinary(0, [](oCBinarySaver& s) {
		unsigned first = 5, second = 7;
		s.Serialize(first, "");
		s.Serialize(second, "");
		OneGlyph(s);
	}),
		v0));
	EXPECT_EQ(v0.m_uPageCount, 7u) << "version 0's two extra values go to the page count, the second stays";
	EXPECT_EQ(v0.m_uLineHeight, 14u);

	oCBmFont v3;
	// Bottom comes before top, and both follow the code table. 40 and -3 differ from the 11 and 2
	// that the glyph itself would give, so a loader that recomputed them would be caught.
	ASSERT_TRUE(LoadBytes(dir, OldBinary(3, [](oCBinarySaver& s) {
		OneGlyph(s);
		float bottom = 40.f, top = -3.f;
		s.Serialize(bottom, "");
		s.Serialize(top, "");
		oCTString<char> page("Page_0.png");
		s.Serialize(page, "");
	}),
		v3));
	EXPECT_EQ(v3.m_fGlyphBottom, 40.f) << "version 3 reads top and bottom";
	EXPECT_EQ(v3.m_fGlyphTop, -3.f);
	EXPECT_EQ(oTestStr(v3.m_sPageFile), "Page_0.png");

	oCBmFont bad;
	// Lives to the end of the test and covers all the failing loads below, so LoadText cannot be
	// used from here on.
	oCQuiet quiet;
	EXPECT_FALSE(LoadBytes(dir, OldBinary(4, OneGlyph), bad)) << "a newer version is not guessed at";
	std::vector<uint8_t> outside = OldBinary(1, OneGlyph);
	// The last four bytes are the entry for code 65, low byte first, so this turns index 0 into 1.
	// The only glyph has index 0.
	outside[outside.size() - 4] = 1; // code 65 names glyph 1 of 1
	EXPECT_FALSE(LoadBytes(dir, outside, bad)) << "an entry that names no glyph fails the load";
	EXPECT_EQ(bad.m_aChars.GetLength(), 0u) << "and nothing half read stays";
	EXPECT_EQ(bad.m_auCodeTable.GetLength(), 0u);
}

TEST(FontFiles, BinaryFileCutAtEveryByteReadsFalse)
{
	oCTestTempDir dir;
	// Every field kind, in a small table: two glyphs, codes 3 and 5.
	oCBmFont font;
	font.m_sPageFile = "Page_0.png";
	font.AddChar(3)->m_fXAdvance = 4.f;
	font.AddChar(5)->m_fXAdvance = 6.f;
	ASSERT_TRUE(font.SaveToBinary(oCTStr<char>(dir.File("whole.fnb").c_str())));
	std::string const whole = dir.Read("whole.fnb");
	// Makes sure the loop below has a file of real length to cut; a nearly empty one would pass
	// without testing much.
	ASSERT_GT(whole.size(), 100u);
	oCQuiet quiet;
	// Runs from an empty file to one that lacks just its last byte. The whole file is left out
	// because it loads.
	for (size_t n = 0; n < whole.size(); ++n)
	{
		// A new font for each length, so glyphs found after a failure can only come from that
		// load.
		oCBmFont cut;
		EXPECT_FALSE(LoadBytes(dir, std::vector<uint8_t>(whole.begin(), whole.begin() + long(n)), cut)) << n << " bytes";
		EXPECT_EQ(cut.m_aChars.GetLength(), 0u);
	}
	oCBmFont textAsBinary;
	EXPECT_FALSE(LoadBytes(dir, std::vector<uint8_t>(c_sHead.begin(), c_sHead.end()), textAsBinary)) << "a text font is no binary font";
}

namespace
{
	// A resource root with the archive "ui" (the fonts a test writes, the
	// default font's source) read from its sources.
	class FontResources : public ::testing::Test
	{
	protected:
		// Writes the default font but does not scan. Scanning waits for the first Request, which
		// lets each test add its own files beforehand.
		void SetUp() override
		{
			ASSERT_FALSE(m_oDir.Path().empty());
			ASSERT_TRUE(m_oDir.MakeFolder("ui/Fonts"));
			ASSERT_TRUE(m_oDir.Write("ui/SystemFont.fnt", Font(20, "SystemFont_0.png")));
			m_eSystem = oLocal::GetSystemLanguage();
		}
		// References go first, then the fonts, then the textures they used as pages, and last the
		// archives behind them. The language is put back once no font is left to reload. It is
		// shared by the whole process and would otherwise carry over into later tests.
		void TearDown() override
		{
			m_apFonts.clear();
			g_oFontLibrary.Clear();
			g_oTextureLibrary.Clear();
			g_oArchiveManager.ShutDown();
			if (m_bKind)
				oLocal::ChangeKindCurrentLanguage(oCTStrLiteral<char>("TXT"), oSLanguage::EN);
		}
		// The line height and the page name serve as labels: a test reads them back from the
		// loaded font to learn which file was used.
		static std::string Font(int lineHeight, char const* page)
		{
			return "info\ncommon lineHeight=" + std::to_string(lineHeight) + " base=10 scaleW=64 scaleH=32 pages=1\npage id=0 file=\"" + page +
				   "\"\nchars count=1\n" + Char(65, 0, 6);
		}
		// The first call starts the archives and scans the folder, so a test must write its files
		// before it. The returned reference stays valid while m_apFonts holds the font; growth of
		// that vector moves the pointers, not the fonts.
		oCFont& Request(char const* archive, char const* path, unsigned request = oCRscRequest::NeverCooked)
		{
			if (!m_bScanned)
			{
				g_oArchiveManager.Init(oCTStr<char>(m_oDir.Path().c_str()));
				EXPECT_TRUE(g_oArchiveManager.ScanSources());
				m_bScanned = true;
			}
			oCQuiet quiet;
			m_apFonts.push_back(oCFont::Request(oCResourceRef(archive, path), oCRscRequest(request)));
			EXPECT_NE(m_apFonts.back().Get(), nullptr);
			return *m_apFonts.back();
		}
		// Joins archive and stream as "ui/Fonts/Title_0.png", or gives an empty string when the
		// font has no page.
		static std::string PagePath(oCFont const& font)
		{
			oCTexture const* page = font.GetTexture();
			return page ? oTestStr(page->GetArchiveId()) + "/" + oTestStr(page->GetStreamId()) : std::string();
		}

		oCTestTempDir m_oDir;
		std::vector<oCTResourcePtr<oCFont>> m_apFonts;
		oSLanguage::EType m_eSystem = oSLanguage::EN;
		bool m_bScanned = false;
		bool m_bKind = false;
	};
} // namespace

TEST_F(FontResources, LanguageFilesReplaceTheBaseFileAndFollowTheKind)
{
	// Kinds outlast a single test, so the kind is added only if an earlier run in this process has
	// not done so.
	if (!oLocal::IsKindExisting(oCTStrLiteral<char>("TXT")))
	{
		oSLanguage::EType const languages[2] = {oSLanguage::EN, oSLanguage::FR};
		oLocal::AddKind(oCTStrLiteral<char>("TXT"), oCTBuffer<oSLanguage::EType const>(languages, 2));
	}
	// Set before the language changes, so that TearDown restores it even if a fatal check ends the
	// test early.
	m_bKind = true;
	oLocal::ChangeKindCurrentLanguage(oCTStrLiteral<char>("TXT"), oSLanguage::FR);
	// Three line heights tell the files apart: 14 for the base Title, 18 for its French variant
	// and 15 for Plain, which has no variant.
	ASSERT_TRUE(m_oDir.Write("ui/Fonts/Title~TXT.fnt", Font(14, "Title_0.png")));
	ASSERT_TRUE(m_oDir.Write("ui/Fonts/Title~TXT.FR.fntl", Font(18, "TitleFr_0.png")));
	ASSERT_TRUE(m_oDir.Write("ui/Fonts/Plain~TXT.fnt", Font(15, "Plain_0.png")));

	oCFont& title = Request("ui", "Fonts/Title~TXT.fnt");
	EXPECT_EQ(oTestStr(title.m_sLocalisationKind), "TXT");
	EXPECT_EQ(title.GetLineHeight(), 18u) << "French is current: the French file";
	EXPECT_EQ(PagePath(title), "ui/Fonts/TitleFr_0.png") << "the page the file names, beside the font in its archive";
	oCFont& plain = Request("ui", "Fonts/Plain~TXT.fnt");
	EXPECT_EQ(plain.GetLineHeight(), 15u) << "no French file: the base file";

	{
		// The change reloads fonts at once, inside this call, which is why it is silenced. The
		// block ends before the next Request takes its own capture.
		oCQuiet quiet;
		oLocal::ChangeKindCurrentLanguage(oCTStrLiteral<char>("TXT"), oSLanguage::EN);
	}
	// The reference is the one obtained under French, so the same font object now holds the other
	// file's data.
	EXPECT_EQ(title.GetLineHeight(), 14u) << "a language change reloads the font: no English file, the base one";
	EXPECT_EQ(PagePath(title), "ui/Fonts/Title_0.png");
	EXPECT_FALSE(title.IsDefaultLoaded());

	oCFont& untagged = Request("ui", "SystemFont.fnt");
	EXPECT_TRUE(untagged.m_sLocalisationKind.IsEmpty()) << "a name without a registered kind has no variants";
}

TEST_F(FontResources, TheDefaultResourceTakesTheDefaultFontAndItsPage)
{
	// Cooked data in use: a default load reads the default font's files.
	g_oArchiveManager.Init(oCTStr<char>(m_oDir.Path().c_str()));
	ASSERT_TRUE(g_oArchiveManager.ScanSources());
	// Tells Request that the archives are already running. They are started by hand here because
	// the cook flag has to be set between the scan and the first request.
	m_bScanned = true;
	g_oArchiveManager.m_bUseCookEntries = true;
	// Neither the archive nor the file exists. Passing 0 replaces the usual NeverCooked request,
	// so the default load is allowed to take place.
	oCFont& stray = Request("nowhere", "Missing.fnt", 0);
	EXPECT_TRUE(stray.IsDefaultLoaded());
	EXPECT_EQ(stray.GetLineHeight(), 20u) << "the default font's source";
	EXPECT_EQ(PagePath(stray), "ui/SystemFont_0.png") << "in the default archive: the default font's page";

	ASSERT_TRUE(m_oDir.Write("ui/Fonts/Broken.fnt", "info\nnot a font\n"));
	g_oArchiveManager.m_bUseCookEntries = false;
	// Drops the last references this test holds, so stray must not be used after this line. The
	// libraries are emptied and the archives shut down in the same order as in TearDown.
	m_apFonts.clear();
	g_oFontLibrary.Clear();
	g_oTextureLibrary.Clear();
	g_oArchiveManager.ShutDown();
	// Makes the next Request start and scan again, which is how the file written after the first
	// scan gets found.
	m_bScanned = false;
	oCFont& broken = Request("ui", "Fonts/Broken.fnt");
	EXPECT_EQ(broken.GetBmFont().m_aChars.GetLength(), 0u) << "without cooked data a broken font stays empty";
	EXPECT_EQ(broken.GetLineHeight(), 0u);
}
