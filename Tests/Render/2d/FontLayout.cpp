/*
 * Checks how oCFont lays out text as quads, and how it measures, wraps, shortens, hit-tests and
 * meshes it, against a small font whose round metrics let the expected numbers be worked out by
 * hand. The fixture fills that font glyph by glyph, and Layout runs BuildRects from the origin and
 * returns the quads it reported. Most tests are tables whose rows hold a reason, an input and the
 * expected result, and the reason is printed when a row fails. Glyphs added by one test do not
 * reach the next, because the fixture requests a font before each test and clears the libraries
 * after it.
 */
#include "Render/2d/oFont.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Materials/oTexture.h"
#include "Spatial/oTriangleMesh.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// Line height 10, base 8; 'A' and 'B' 8 x 10 with advance 10, ' ' advance
	// 5 (width 0), U+00E9 advance 7, '.' advance 2, and '~' present but with
	// advance 0.
	class FontLayout : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_pFont = oCFont::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			// A fatal failure in SetUp makes the test framework skip the test body, so the tests
			// use m_pFont without checking it again.
			ASSERT_NE(m_pFont.Get(), nullptr);
			oCBmFont& bm = m_pFont->GrabBmFont();
			// Line height and base differ on purpose: bottom alignment of one line in a box ending
			// at 50 gives 42 with the shift of 2 between them, and would give 40 without it.
			bm.m_uLineHeight = 10;
			bm.m_uBase = 8;
			Add('A', 10.f, 8.f);
			Add('B', 10.f, 8.f);
			Add(' ', 5.f, 0.f);
			Add(0xE9, 7.f, 6.f);
			Add('~', 0.f, 8.f);
			Add('.', 2.f, 1.f);
		}
		void TearDown() override
		{
			// The fixture drops its own reference before the libraries are cleared, and the fonts
			// go before the textures because a font can hold a page texture, as the scale and UV
			// test sets one.
			m_pFont.Clear();
			g_oFontLibrary.Clear();
			g_oTextureLibrary.Clear();
		}
		// The height is 10 even for the space, whose quad is then 0 wide but still counted: "AA
		// AA" gives five quads, not four. Advance and width are separate, so a quad's right edge
		// (8 for 'A') is not where the pen goes next (10).
		void Add(uint32_t code, float advance, float width)
		{
			oCBmFontChar* c = m_pFont->GrabBmFont().AddChar(code);
			ASSERT_NE(c, nullptr);
			c->m_fWidth = width;
			c->m_fHeight = 10.f;
			c->m_fXAdvance = advance;
		}
		// Takes the settings by reference because a copy of oCFontDrawSettings loses its rect
		// modifier, and the modifier test would then run without one. The room is the number of
		// quads BuildRects may write; the default of 64 is more than the tables need.
		template <class C>
		std::vector<oC2dUvRect> Layout(oCTStr<C> const& text, oCFontDrawSettings const& settings, unsigned room = 64)
		{
			std::vector<oC2dUvRect> rects(room);
			// The buffer writes straight into the vector's storage, so the vector must not be
			// resized until BuildRects has returned.
			oCTBuffer<oC2dUvRect> buffer(rects.data(), room);
			// A start value that no test expects: if BuildRects left the count alone, the size
			// checks would see 99 quads instead of passing by chance.
			unsigned count = 99;
			m_pFont->BuildRects(buffer, count, text, 0.f, 0.f, settings);
			rects.resize(count);
			return rects;
		}

		oCTResourcePtr<oCFont> m_pFont;
	};

	// Exercises the modifier hooks in one pass: FilterChar rejects 'B', ModifyRect widens a quad
	// by 2, and the begin and end hooks leave behind what the test reads afterwards, the number of
	// starts and the final quad counter.
	struct oSRecordingModifier : oITextDrawRectModifier
	{
		bool FilterChar(oSTextDrawRectState const& s) override { return s.m_uCodepoint != 'B'; }
		void ModifyRect(oSTextDrawRectState const&, oC2dUvRect& r) override { r.m_fRight += 2.f; }
		void BeginText(oSTextDrawRectState const&) override { ++m_iBegins; }
		void EndText(oSTextDrawRectState const& s) override { m_uRects = s.m_uRectCounter; }
		int m_iBegins = 0;
		unsigned m_uRects = 0;
	};
}

TEST_F(FontLayout, OneQuadPerVisibleGlyph)
{
	oCFontDrawSettings const plain;
	oCFontDrawSettings wrap35 = plain;
	// With "AA AA" the pen goes 10, 20, 25, 35, 45. Reaching exactly 35 still fits, so it is the
	// last 'A' that overflows, and the whole second word moves down because the break is at the
	// space.
	wrap35.m_fJustifyWidth = 35.f;
	oCFontDrawSettings wrap25 = plain;
	// With "AAAA" the third 'A' takes the pen to 30, past 25. There is no space to go back to, so
	// that 'A' stays at 20 and the fourth starts the next line.
	wrap25.m_fJustifyWidth = 25.f;
	struct oSCase
	{
		char const* m_szWhy;
		char const* m_szText;
		oCFontDrawSettings const* m_pSettings;
		std::vector<std::pair<float, float>> m_aTopLefts;
	};
	// The UTF-8 literals are split before the 'B' because a hex escape takes as many hex digits as
	// follow it, and 'B' is one. Joined together, "\xA9B" would be read as a single escape.
	oSCase const cases[] = {
		{"glyphs follow their advances", "AB", &plain, {{0, 0}, {10, 0}}},
		{"'\\n' starts a line one line height down", "A\nB", &plain, {{0, 0}, {0, 10}}},
		{"'\\r' is ignored", "A\rB", &plain, {{0, 0}, {10, 0}}},
		{"an advance of 0 draws nothing and does not move the pen", "A~B", &plain, {{0, 0}, {10, 0}}},
		{"UTF-8 beyond ASCII is laid out by code point", "A\xC3\xA9"
														 "B",
			&plain, {{0, 0}, {10, 0}, {17, 0}}},
		{"wrapping breaks at the last space; the space stays on its line", "AA AA", &wrap35, {{0, 0}, {10, 0}, {20, 0}, {0, 10}, {10, 10}}},
		{"a word wider than the line breaks after the unit that overflowed", "AAAA", &wrap25, {{0, 0}, {10, 0}, {20, 0}, {0, 10}}},
		{"text that fits is not wrapped", "AA", &wrap25, {{0, 0}, {10, 0}}},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::vector<oC2dUvRect> const rects = Layout(oCTStr<char>(c.m_szText), *c.m_pSettings);
		// Fatal, since the loop below indexes both lists with the same counter and would read past
		// the shorter one.
		ASSERT_EQ(rects.size(), c.m_aTopLefts.size());
		for (size_t i = 0; i < rects.size(); ++i)
		{
			EXPECT_FLOAT_EQ(rects[i].m_fLeft, c.m_aTopLefts[i].first) << "quad " << i;
			EXPECT_FLOAT_EQ(rects[i].m_fTop, c.m_aTopLefts[i].second) << "quad " << i;
		}
	}
}

TEST_F(FontLayout, QuadsTakeScaleColourUvsAndTheModifier)
{
	// The page size turns glyph pixels into UVs: the left edge is 40 / 80 = 0.5, the right edge
	// (40 + 8) / 80 = 0.6 and the bottom 10 / 20 = 0.5.
	oCTResourcePtr<oCTexture> page = oCTexture::RequestEmpty(oCUInt2(80, 20), oCRscRequest(0));
	oCBmFontChar* c = m_pFont->GrabBmFont().AddChar('C');
	c->m_fX = 40.f; // a glyph elsewhere on the page
	c->m_fWidth = 8.f, c->m_fHeight = 10.f, c->m_fXAdvance = 10.f, c->m_fXOffset = 1.f, c->m_fYOffset = 2.f;
	m_pFont->SetPageTexture(page);
	// At scale 2 the offsets (1, 2) put the corner at (2, 4), and the 8 x 10 glyph becomes 16 x
	// 20, which ends at (18, 24). The -1 is the justify width that means no wrapping.
	oCFontDrawSettings const settings(oCColor(1, 0, 0, 1), 2.f, -1.f, oSFontCharacterFallback::Degrade, nullptr);
	std::vector<oC2dUvRect> rects = Layout(oCTStrLiteral<char>("C"), settings);
	ASSERT_EQ(rects.size(), 1u);
	EXPECT_FLOAT_EQ(rects[0].m_fLeft, 2.f) << "offsets scale";
	EXPECT_FLOAT_EQ(rects[0].m_fTop, 4.f);
	EXPECT_FLOAT_EQ(rects[0].m_fRight, 18.f);
	EXPECT_FLOAT_EQ(rects[0].m_fBottom, 24.f);
	// UV 0 belongs to the top left corner and UV 2 to the one diagonally opposite, so these two
	// are enough to pin the whole rectangle.
	EXPECT_FLOAT_EQ(rects[0].m_av2Uvs[0].m_fX, 0.5f);
	EXPECT_FLOAT_EQ(rects[0].m_av2Uvs[2].m_fX, 0.6f);
	EXPECT_FLOAT_EQ(rects[0].m_av2Uvs[2].m_fY, 0.5f);
	EXPECT_EQ(rects[0].m_oColor.m_fG, 0.f);

	oSRecordingModifier modifier;
	oCFontDrawSettings const modified(oCColor(1, 1, 1, 1), 1.f, -1.f, oSFontCharacterFallback::Degrade, &modifier);
	// The first 'A' is widened from 8 to 10, and the pen moves by the same 2, from 10 to 12. The
	// skipped 'B' must not advance the pen, or the second 'A' would be at 22 or beyond.
	rects = Layout(oCTStrLiteral<char>("ABA"), modified);
	ASSERT_EQ(rects.size(), 2u) << "the modifier skipped 'B'";
	EXPECT_FLOAT_EQ(rects[1].m_fLeft, 12.f) << "a widened quad pushes the pen";
	EXPECT_EQ(modifier.m_iBegins, 1);
	EXPECT_EQ(modifier.m_uRects, 2u);

	// Four glyphs against room for two: the reported count has to stop at the room as well, since
	// Layout sizes its result by it.
	rects = Layout(oCTStrLiteral<char>("AAAA"), oCFontDrawSettings(), 2);
	EXPECT_EQ(rects.size(), 2u) << "no quad past the room given";
	// The escape makes one or two wchar_t units depending on the platform, and either way it must
	// count as one character with one quad.
	std::vector<oC2dUvRect> const wide = Layout(oCTStr<wchar_t>(L"\U00010041"), oCFontDrawSettings());
	EXPECT_EQ(wide.size(), 1u) << "beyond U+FFFF the low 16 bits are drawn ('A')";
}

TEST_F(FontLayout, TextBlocksArePlacedInTheirBox)
{
	oCFontDrawSettings const plain;
	oCFontDrawSettings wrapped = plain;
	wrapped.m_fJustifyWidth = 30.f;
	typedef oEGfxAlign A;
	struct oSCase
	{
		char const* m_szWhy;
		char const* m_szText;
		float m_fTop, m_fBottom;
		A::Type m_eH, m_eV;
		oCFontDrawSettings const* m_pSettings;
		float m_fX, m_fY;
	};
	// Box x 0..100 (30 wide when wrapped); d = base - line height = -2.
	oSCase const cases[] = {
		{"left and top: the box's corner", "AA", 0, 50, A::Left, A::Left, &plain, 0, 0},
		{"centred both ways", "AA", 0, 50, A::Center, A::Center, &plain, 40, 20},
		{"bottom: the last baseline lands on the bottom", "AA", 0, 50, A::Right, A::Right, &plain, 80, 42},
		{"left and bottom measures the lines only", "A\nA", 0, 50, A::Left, A::Right, &plain, 0, 32},
		{"a box growing upwards flips the height and the baseline shift", "AA", 50, 0, A::Left, A::Right, &plain, 0, 8},
		{"wrapping aligns left and measures the wrapped lines", "AA AA", 0, 50, A::Right, A::Center, &wrapped, 0, 15},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCFont::oSTextDisplay display;
		// A justify width of -1 means no wrapping and leaves the box 100 wide. A wrapped row gets
		// a box as wide as its justify width, so that both describe the same line.
		float const right = c.m_pSettings->m_fJustifyWidth == -1.f ? 100.f : 30.f;
		m_pFont->ComputeTextDisplaySettings(oCTStr<char>(c.m_szText), 0.f, c.m_fTop, right, c.m_fBottom, c.m_eH, c.m_eV, *c.m_pSettings, display);
		EXPECT_FLOAT_EQ(display.m_fX, c.m_fX);
		EXPECT_FLOAT_EQ(display.m_fY, c.m_fY);
		oCTString<wchar_t> wide;
		// Assigning the narrow text converts it, so both overloads are given the same characters
		// from one table row.
		wide = oCTStr<char>(c.m_szText);
		oCFont::oSTextDisplay wideDisplay;
		m_pFont->ComputeTextDisplaySettings(wide, 0.f, c.m_fTop, right, c.m_fBottom, c.m_eH, c.m_eV, *c.m_pSettings, wideDisplay);
		EXPECT_FLOAT_EQ(wideDisplay.m_fY, c.m_fY) << "wide text places alike";
	}
}

TEST_F(FontLayout, MeasuringAndWrapping)
{
	// The lines are 20 and 10 wide: the width comes from the wider one, 20 x 2, and not from their
	// sum.
	oCVec2 const size = m_pFont->GetTextDimensionsF(oCTStrLiteral<char>("AA\nA"), 2.f);
	EXPECT_FLOAT_EQ(size.m_fX, 40.f) << "the wider line x scale";
	EXPECT_FLOAT_EQ(size.m_fY, 40.f) << "two lines x line height x scale";
	EXPECT_FLOAT_EQ(m_pFont->GetTextDimensionsF(oCTStr<char>(""), 1.f).m_fY, 10.f) << "an empty text is one line high";

	struct oSCase
	{
		char const* m_szWhy;
		char const* m_szText;
		float m_fWidth;
		char const* m_szWrapped;
	};
	// ComputeWrappedText treats an overlong word differently from BuildRects: at width 25 it
	// breaks "AAAA" before the third letter, giving two and two, while the quads keep three on the
	// first line. A break at a space replaces the space and keeps the length, but a break inside a
	// word inserts a newline and makes the text one longer.
	oSCase const cases[] = {
		{"a text that fits comes back as it is", "AA AA", 50.f, "AA AA"},
		{"the space before a word that does not fit becomes a newline", "AA AA", 35.f, "AA\nAA"},
		{"a word wider than a line is broken before the overflowing unit", "AAAA", 25.f, "AA\nAA"},
	};
	for (oSCase const& c : cases)
	{
		// The result may point into this buffer, so the buffer has to live as long as the wrapped
		// text is read.
		oCTString<char> buffer;
		oCTStr<char> const text(c.m_szText);
		oCTStr<char> const wrapped = m_pFont->ComputeWrappedText(text, buffer, c.m_fWidth, 1.f);
		EXPECT_EQ(std::string(wrapped.GetPtr(), wrapped.GetLength()), c.m_szWrapped) << c.m_szWhy;
	}
	oCTString<char> untouched;
	oCTStr<char> const fits(oCTStrLiteral<char>("AB"));
	// Equal pointers show that the result is a view of the caller's text in this case; the caller
	// must then keep that text alive, not just the buffer.
	EXPECT_EQ(m_pFont->ComputeWrappedText(fits, untouched, 50.f, 1.f).GetPtr(), fits.GetPtr()) << "no copy when it fits";
	EXPECT_TRUE(untouched.IsEmpty());
}

TEST_F(FontLayout, GlyphLookupAndSettingsCopies)
{
	oCBmFont& bm = m_pFont->GrabBmFont();
	// The two lookups disagree on purpose: HasChar asks for an advance above nothing, while
	// FindCharOrOmit returns the entry that the table holds.
	EXPECT_FALSE(bm.HasChar('~')) << "an advance of 0 counts as absent";
	EXPECT_NE(bm.FindCharOrOmit('~'), nullptr) << "but omit still finds it";
	EXPECT_EQ(bm.FindCharOrMissing('Z'), nullptr) << "no glyph 127 in this font";
	EXPECT_EQ(bm.AddChar(0x10000), nullptr) << "the table never grows past the Basic Multilingual Plane";
	bm.AddChar(127)->m_fXAdvance = 3.f;
	EXPECT_EQ(bm.FindCharOrMissing('Z'), bm.FindCharOrOmit(127));
	EXPECT_EQ(bm.FindCharOrFallback(0xFFFF, oSFontCharacterFallback::Omit), nullptr);

	oSRecordingModifier modifier;
	// The values all differ from those of `assigned` below, so an assignment that did nothing
	// could not be mistaken for a copy.
	oCFontDrawSettings const original(oCColor(0, 1, 0, 1), 3.f, 40.f, oSFontCharacterFallback::Missing, &modifier);
	// Scale, justify width, fallback and colour are carried over and the modifier pointer is not,
	// so code that needs the modifier must pass the original settings on by reference or pointer.
	oCFontDrawSettings copy(original);
	EXPECT_EQ(copy.m_pRectModifier, nullptr) << "a copy drops the modifier";
	EXPECT_EQ(copy.m_fScale, 3.f);
	EXPECT_EQ(copy.m_fJustifyWidth, 40.f);
	EXPECT_EQ(copy.m_eFallback, oSFontCharacterFallback::Missing);
	EXPECT_EQ(copy.m_oColor.m_fG, 1.f);
	oCFontDrawSettings assigned(oCColor(1, 1, 1, 1), 1.f, -1.f, oSFontCharacterFallback::Degrade, &modifier);
	assigned = original;
	EXPECT_EQ(assigned.m_pRectModifier, nullptr) << "an assignment too";
}

TEST_F(FontLayout, JustifiedLinesSpreadOverTheJustifyWidth)
{
	// Positions from the layout's steps: when a glyph takes the pen past J,
	// the line is cut at its last breakable unit p (kept: the quads up to
	// p's), W is the pen less the widths of the quads scanned back, and each
	// of the line's g gaps before p (runs of breakables) widens by
	// (J - W) / g; the units after p are laid out again on the next line.
	struct oSCase
	{
		char const* m_szWhy;
		char const* m_szText;
		float m_fJustify;
		std::vector<std::pair<float, float>> m_aTopLefts;
	};
	// The widening is added right after the first breakable of a gap. In "A  B A" the first space
	// stays at 10, the second moves from 15 to 18 and 'B' from 20 to 23. In "A B A BB" the shifts
	// add up: 'B' moves by 4 to 19, the next 'A' by 8 to 38.
	oSCase const cases[] = {
		// "AA BB " ends at 50; the second "A" takes the pen to 60 > 54: W =
		// 60 - 8 = 52, one gap widens by 2 (the space kept on the line too).
		{"one gap widens; the last line is not spread", "AA BB AA", 54.f, {{0, 0}, {10, 0}, {20, 0}, {27, 0}, {37, 0}, {47, 0}, {0, 10}, {10, 10}}},
		// The pen reaches 65 at the last "B": W = 65 - 8 - 8 = 49, two gaps
		// before the cut widen by (57 - 49) / 2 = 4.
		{"every gap widens alike", "A B A BB", 57.f, {{0, 0}, {10, 0}, {19, 0}, {29, 0}, {38, 0}, {48, 0}, {0, 10}, {10, 10}}},
		{"lines ended by '\\n' are not spread", "AA BB\nAA BB", 54.f,
			{{0, 0}, {10, 0}, {20, 0}, {25, 0}, {35, 0}, {0, 10}, {10, 10}, {20, 10}, {25, 10}, {35, 10}}},
		// W = 45 - 8 = 37: the gap (a run of two spaces) widens by 3, and
		// the word after the run moves with it.
		{"a run of breakables is one gap", "A  B A", 40.f, {{0, 0}, {10, 0}, {18, 0}, {23, 0}, {33, 0}, {0, 10}}},
		{"a word wider than the width is not spread", "AAAA", 25.f, {{0, 0}, {10, 0}, {20, 0}, {0, 10}}},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCFontDrawSettings settings;
		settings.m_fJustifyWidth = c.m_fJustify;
		std::vector<oC2dUvRect> const rects = Layout(oCTStr<char>(c.m_szText), settings);
		ASSERT_EQ(rects.size(), c.m_aTopLefts.size());
		for (size_t i = 0; i < rects.size(); ++i)
		{
			EXPECT_FLOAT_EQ(rects[i].m_fLeft, c.m_aTopLefts[i].first) << "quad " << i;
			EXPECT_FLOAT_EQ(rects[i].m_fTop, c.m_aTopLefts[i].second) << "quad " << i;
		}
	}
	oCFontDrawSettings justified;
	justified.m_fJustifyWidth = 54.f;
	std::vector<oC2dUvRect> const wide = Layout(oCTStr<wchar_t>(L"AA BB AA"), justified);
	ASSERT_EQ(wide.size(), 8u);
	// Index 3 is the first 'B', after two letters and the space: 25 + 2 = 27, the first position
	// that shows the widened gap.
	EXPECT_FLOAT_EQ(wide[3].m_fLeft, 27.f) << "wide text lays out alike";
}

TEST_F(FontLayout, ShorteningKeepsTheEndBehindTheMark)
{
	struct oSCase
	{
		char const* m_szWhy;
		char const* m_szText;
		unsigned m_uWidth;
		char const* m_szShortened;
	};
	// Letters are taken from the end while the mark and the letters fit. "AB" at 5 fails at once,
	// because the mark alone is 6. The accented text is 10 + 7 + 10 = 27 wide: at 27 it is kept
	// whole without room for a mark, and at 26 it becomes 6 + 10 + 7 = 23.
	oSCase const cases[] = {
		// The mark is 6 wide: 6 + four letters (40) < 47, five would not be.
		{"the mark and the last four letters", "ABABAB", 47, "...ABAB"},
		{"a text that fits comes back whole", "AB", 100, "AB"},
		{"an empty text stays empty", "", 10, ""},
		{"not even the last letter fits with the mark: empty", "AB", 5, ""},
		{"the walk reaching the start without passing the width keeps it whole", "A\xC3\xA9"
																				 "B",
			27, "A\xC3\xA9"
				"B"},
		{"UTF-8 is cut by code point and encoded again", "A\xC3\xA9"
														 "B",
			26, "...\xC3\xA9"
				"B"},
	};
	for (oSCase const& c : cases)
		EXPECT_EQ(oTestStr(m_pFont->Shorten(oCTStr<char>(c.m_szText), c.m_uWidth)), c.m_szShortened) << c.m_szWhy;
	// With a mark of width 0, four letters take 40 of the 47 and a fifth would need 50. Even with
	// the End place, the letters dropped are those at the start.
	EXPECT_EQ(oTestStr(m_pFont->Shorten(oCTStrLiteral<char>("ABABAB"), 47, oSFontShorteningPlace::End, oCTStrLiteral<char>("~"))), "~ABAB")
		<< "the place changes nothing; a mark of no width leaves room for the same letters";
}

TEST_F(FontLayout, HitTestsFindTheCharacterUnderAPoint)
{
	struct oSCase
	{
		char const* m_szWhy;
		bool m_bMultiline;
		char const* m_szText;
		int m_iX, m_iY;
		uint32_t m_uMax;
		float m_fScale;
		int m_iIndex;
	};
	// In "AB\nBA" the newline has an index of its own, so the second line starts at 3. The row is
	// y over the line height: 12 lies in row 1, and 25 in row 2, which does not exist. In the last
	// row the line height is 10 x 0.05 = 0.5, less than a pixel. A miss is -1 in the multiline
	// search, while the single-line one answers with the index where it stopped.
	oSCase const cases[] = {
		{"left of the line: 0", false, "ABAB", 0, 0, 99, 1.f, 0},
		{"inside the first glyph", false, "ABAB", 5, 0, 99, 1.f, 0},
		{"inside the second", false, "ABAB", 15, 0, 99, 1.f, 1},
		{"advances scale", false, "ABAB", 15, 0, 99, 2.f, 0},
		{"past the end: maxChars", false, "ABAB", 100, 0, 4, 1.f, 4},
		{"a newline stops the line", false, "AB\nA", 100, 0, 99, 1.f, 2},
		{"maxChars 0: 0", false, "ABAB", 15, 0, 0, 1.f, 0},
		{"row 1, x below 1: the first index of the second line", true, "AB\nBA", 0, 12, 99, 1.f, 3},
		{"row 1, the second glyph", true, "AB\nBA", 15, 12, 99, 1.f, 4},
		{"row 0, past its end: its newline", true, "AB\nBA", 100, 0, 99, 1.f, 2},
		{"past the last line's end: -1", true, "AB\nBA", 100, 12, 99, 1.f, -1},
		{"a row the text does not have: -1", true, "AB\nBA", 0, 25, 99, 1.f, -1},
		{"maxChars ends the search", true, "AB\nBA", 15, 12, 2, 1.f, -1},
		{"a row height below a pixel is row 0, not a division by zero", true, "AB\nBA", 15, 50, 99, 0.05f, 1},
	};
	for (oSCase const& c : cases)
	{
		oCTStr<char> const text(c.m_szText);
		oCInt2 const pos(c.m_iX, c.m_iY);
		int const found = c.m_bMultiline ? m_pFont->FindCharAtMultilinePosition(pos, text, c.m_uMax, c.m_fScale)
										 : m_pFont->FindCharAtLinePosition(pos, text, c.m_uMax, c.m_fScale);
		EXPECT_EQ(found, c.m_iIndex) << c.m_szWhy;
		// The table's texts are plain ASCII, so a character is one unit in both forms and the same
		// index is expected.
		oCTString<wchar_t> wide;
		wide = text;
		int const wideFound = c.m_bMultiline ? m_pFont->FindCharAtMultilinePosition(pos, wide, c.m_uMax, c.m_fScale)
											 : m_pFont->FindCharAtLinePosition(pos, wide, c.m_uMax, c.m_fScale);
		EXPECT_EQ(wideFound, c.m_iIndex) << c.m_szWhy << " (wide)";
	}
	// The accented letter covers 0 to 7 and the 'A' 7 to 17, so x = 12 hits the 'A'. Counted in
	// bytes its index would be 2.
	EXPECT_EQ(m_pFont->FindCharAtLinePosition(oCInt2(12, 0), oCTStr<char>("\xC3\xA9"
																		  "AB"),
				  99, 1.f),
		1)
		<< "indices count code points";
}

TEST_F(FontLayout, MetricsCaretsAvailabilityAndMeshes)
{
	EXPECT_FLOAT_EQ(m_pFont->GetTextHeightF(oCTStr<char>("")), 10.f) << "an empty text is one line";
	EXPECT_FLOAT_EQ(m_pFont->GetTextHeightF(oCTStr<wchar_t>(L"A\nB")), 20.f);
	EXPECT_EQ(m_pFont->GetBaseLine(1.5f), 12u);
	// 8 x 0.3 = 2.4 becomes 2.
	EXPECT_EQ(m_pFont->GetBaseLine(0.3f), 2u) << "base × scale truncated";
	EXPECT_EQ(m_pFont->GetCharWidth('A'), 10u);
	EXPECT_EQ(m_pFont->GetCharWidth('Z'), 0u) << "absent";
	// The newline has no glyph in this font and adds nothing: (10 + 10) x 2 = 40, on one line.
	EXPECT_FLOAT_EQ(m_pFont->GetStringWidthF(oCTStr<char>("A\nB"), 2.f), 40.f) << "'\\n' is not special here";
	// (10 + 2 + 10) x 0.5 = 11.
	EXPECT_EQ(m_pFont->GetStringWidth(oCTStr<char>("A.A"), 0.5f), 11);

	// Index 4 lies after the first 'B' of the second line, hence x = 10, and y is the bottom of
	// that line, not its top.
	oCVec2 const caret = m_pFont->GetTextCaretPositionF(oCTStr<char>("AB\nBA"), 1.f, 4);
	EXPECT_FLOAT_EQ(caret.m_fX, 10.f) << "the width of the caret's line";
	EXPECT_FLOAT_EQ(caret.m_fY, 20.f) << "the height of the lines up to it";
	// Both parts are 10 x 0.55 = 5.5, cut to 5.
	EXPECT_EQ(m_pFont->GetTextCaretPosition(oCTStr<char>("AB"), 0.55f, 1), oCUInt2(5u, 5u)) << "truncated";
	EXPECT_EQ(m_pFont->GetTextDimensions(oCTStr<char>("A.B"), 1.5f), oCUInt2(33u, 15u));

	oCTVector<unsigned> positions;
	oCTVector<uint32_t> codes;
	// The tab and the newline are neither reported nor counted, so the numbering runs A 0, Z 1, ~
	// 2, B 3, euro 4. These positions are therefore not indices into the text.
	m_pFont->GetUnavailableCharacters(oCTStr<char>("A\tZ~\nB\xE2\x82\xAC"), positions, codes);
	ASSERT_EQ(positions.GetLength(), 3u) << "Z, ~ (advance 0) and the euro sign";
	EXPECT_EQ(positions[0], 1u) << "code points below 32 are not numbered";
	EXPECT_EQ(positions[1], 2u);
	EXPECT_EQ(positions[2], 4u);
	EXPECT_EQ(codes[0], uint32_t('Z'));
	EXPECT_EQ(codes[1], uint32_t('~'));
	EXPECT_EQ(codes[2], 0x20ACu);

	oSTriangleMesh mesh;
	// Leftover vertices would make the count 11 instead of 2 quads x 4 = 8, and would shift the
	// indices checked below.
	mesh.SetVertexCount(3); // emptied first
	m_pFont->BuildMesh(mesh, oCTStrLiteral<char>("AB"), oCFontDrawSettings(oCColor(0, 1, 0, 1), 1.f, -1.f, oSFontCharacterFallback::Degrade, nullptr));
	ASSERT_EQ(mesh.GetNbVertices(), 8u);
	ASSERT_EQ(mesh.GetNbTriangles(), 4u);
	// Both triangles of a quad share the diagonal from corner 0 to corner 2.
	EXPECT_EQ(mesh.m_aTriangles[0], oSTriangle(0, 2, 1)) << "the reversed winding";
	EXPECT_EQ(mesh.m_aTriangles[1], oSTriangle(2, 0, 3));
	float const corners[4][2] = {{10, 0}, {18, 0}, {18, -10}, {10, -10}}; // 'B', y negated
	for (unsigned k = 0; k < 4; ++k)
	{
		// The first quad owns vertices 0 to 3, so the offset of 4 selects 'B', which starts at its
		// pen position 10.
		oSVertex const& v = mesh.m_aVertices[4 + k];
		EXPECT_EQ(v.m_v3Position, oCVec3(corners[k][0], corners[k][1], 0.f)) << "corner " << k;
		EXPECT_EQ(v.m_v3Normal, oCVec3(0.f, 0.f, 1.f));
		EXPECT_EQ(v.m_oColor.m_fG, 1.f);
		EXPECT_EQ(v.m_oColor.m_fR, 0.f);
	}
	m_pFont->BuildMesh(mesh, oCTStr<char>(""), oCFontDrawSettings());
	EXPECT_EQ(mesh.GetNbVertices(), 0u);

	oCFont::oSTextDisplay hack, noHack;
	// Same text and same upward box for both calls. The first gives 0 + 10 - 2 = 8; the second
	// keeps the formula for a downward box, 0 - 10 + 2 = -8.
	m_pFont->ComputeTextDisplaySettings(oCTStrLiteral<char>("AA"), 0.f, 50.f, 100.f, 0.f, oEGfxAlign::Left, oEGfxAlign::Right, oCFontDrawSettings(), hack);
	m_pFont->ComputeTextDisplaySettingsNoHack(oCTStrLiteral<char>("AA"), 0.f, 50.f, 100.f, 0.f, oEGfxAlign::Left, oEGfxAlign::Right, oCFontDrawSettings(), noHack);
	EXPECT_FLOAT_EQ(hack.m_fY, 8.f) << "an upward box flips";
	EXPECT_FLOAT_EQ(noHack.m_fY, -8.f) << "bottom - height - (base - line height), no flip";
	oCFontDrawSettings justified;
	justified.m_fJustifyWidth = 30.f;
	// The output is reused and still holds y = -8, so a call that wrote nothing would be noticed.
	// Right alignment is asked for but has no effect on justified text.
	m_pFont->ComputeTextDisplaySettingsNoHack(oCTStrLiteral<char>("AA AA"), 4.f, 6.f, 34.f, 50.f, oEGfxAlign::Right, oEGfxAlign::Left, justified, noHack);
	EXPECT_FLOAT_EQ(noHack.m_fX, 4.f) << "justified and top: the box's corner at once";
	EXPECT_FLOAT_EQ(noHack.m_fY, 6.f);
}
