// The shipped default font as the game loads it (the cooked binary form of
// ui/SystemFont.fnt and its cooked page, both made by the build from
// TarnResources/ui, written by make_system_font.py) drawing text through the
// GL 2D module into a 320 x 240 frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Gl2dFrameTest.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"

namespace
{
	class Gl2dText : public oCGl2dFrameTest
	{
	protected:
		static constexpr unsigned c_uWidth = 320, c_uHeight = 240;

		Gl2dText() : oCGl2dFrameTest(oCUInt2(c_uWidth, c_uHeight), oCColor(0.1f, 0.12f, 0.2f, 1.f)) {}
		void ReleaseResources() override { m_pFont.Clear(); }

		oCTResourcePtr<oCFont> m_pFont;
	};
} // namespace

// Regenerate with: TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/GlEngine/TestGlEngine --gtest_filter='Gl2dText.*'
TEST_F(Gl2dText, TheShippedFontDrawsPlainAndJustifiedText)
{
	m_pFont = oCFont::Request(g_oDefaultFont, oCRscRequest(oCRscRequest::Default));
	ASSERT_NE(m_pFont.Get(), nullptr);
	ASSERT_FALSE(m_pFont->IsDefaultLoaded()) << "the cooked font of the ui archive";
	oCBmFont const& table = m_pFont->GetBmFont();
	EXPECT_EQ(m_pFont->GetLineHeight(), 19u);
	EXPECT_EQ(oTestStr(table.m_sPageFile), "SystemFont_0.png");
	for (uint32_t const code : {uint32_t('A'), uint32_t('~'), 0xE9u, 0xE7u, 0x153u, 0x178u, 127u, 0xE4u, 0x20ACu})
		EXPECT_TRUE(table.HasChar(code)) << code;
	ASSERT_NE(m_pFont->GetTexture(), nullptr);
	EXPECT_EQ(m_pFont->GetTexture()->GetSize(), oCUInt2(256u, 256u));
	EXPECT_TRUE(m_pFont->GetTexture()->IsInstalled());
	oCBmFontChar const& a = table.GetChar('A');
	EXPECT_FLOAT_EQ(a.m_fULeft, a.m_fX / 256.f) << "the binary form carries its UVs";

	oCFontDrawSettings const white;
	m_pFont->DrawString(oCTStrLiteral<char>("Hello, world"), 12.f, 10.f, white);
	// The guillemets and the capitals with accents, at twice the size.
	m_pFont->DrawString(oCTStr<char>("\xC2\xAB \xC3\x89t\xC3\xA9 \xC3\x80 \xC5\x92il \xC2\xBB"), 150.f, 4.f,
		oCFontDrawSettings(oCColor(1.f, 0.8f, 0.3f, 1.f), 1.5f, -1.f, oSFontCharacterFallback::Degrade, nullptr));
	// A paragraph wrapped at 296 pixels and justified, each line but the last
	// spread over the width; the font has every letter of it and the euro
	// sign, while the sign it lacks (a CJK one), with no fallback, is left out.
	char const* const paragraph = "Le c\xC5\x93ur d\xC3\xA9\xC3\xA7u mais l'\xC3\xA2me plut\xC3\xB4t na\xC3\xAFve, Lou\xC3\xBFs "
								  "r\xC3\xAAva de crapa\xC3\xBCter en cano\xC3\xAB au del\xC3\xA0 des \xC3\xAEles, pr\xC3\xA8s du "
								  "m\xC3\xA4lstr\xC3\xB6m o\xC3\xB9 br\xC3\xBBlent les nov\xC3\xA6. Prix : 12 \xE2\x82\xAC. \xE6\x97\xA5";
	g_oGl2dRenderModule.Draw2DTextInRect(oCTStr<char>(paragraph), oCVec2(12.f, 48.f), oCVec2(296.f, 180.f), oEGfxAlign::Left, oEGfxAlign::Left,
		oCColor(0.8f, 1.f, 0.85f, 1.f), m_pFont, 1.f, true, nullptr);
	{
		// A steady frame of text queues without allocating.
		uint64_t const bytes = oCBasicAllocator::GetTotalAlloc();
		m_pFont->DrawString(oCTStrLiteral<char>("Hello, world"), 12.f, 214.f, white);
		EXPECT_EQ(oCBasicAllocator::GetTotalAlloc(), bytes);
	}
	g_oGl2dRenderModule.Flush2DTextureBuffer();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/Text2d.png", m_oTarget.ReadBack(), c_uWidth, c_uHeight, 2, 0.005));
}

// Text drawn at a quarter of its page's size keeps its strokes wherever it
// falls on the pixel grid: a capital T's ink (summed over its box) stays
// near its share of the full-size glyph's at every sub-pixel offset,
// through the page's mip levels, instead of vanishing where the pixels'
// samples step over its thin bar.
TEST_F(Gl2dText, SmallTextKeepsItsStrokesAtEverySubPixelOffset)
{
	m_pFont = oCFont::Request(g_oDefaultFont, oCRscRequest(oCRscRequest::Default));
	ASSERT_NE(m_pFont.Get(), nullptr);
	ASSERT_NE(m_pFont->GetTexture(), nullptr);
	constexpr unsigned c_uOffsets = 16;
	constexpr float c_fZoom = 0.25f;
	oCFontDrawSettings const small(oCColor(1.f, 1.f, 1.f, 1.f), c_fZoom, -1.f, oSFontCharacterFallback::Degrade, nullptr);
	oCFontDrawSettings const full;
	for (unsigned k = 0; k < c_uOffsets; ++k)
		m_pFont->DrawString(oCTStrLiteral<char>("T"), 8.f + 18.f * float(k) + float(k) / c_uOffsets, 20.f + float(k) / c_uOffsets, small);
	m_pFont->DrawString(oCTStrLiteral<char>("T"), 8.f, 100.f, full);
	g_oGl2dRenderModule.Flush2DTextureBuffer();
	std::vector<uint8_t> const rgba = m_oTarget.ReadBack();
	ASSERT_EQ(rgba.size(), size_t(c_uWidth) * c_uHeight * 4);
	// The red channel above the background's, over a box; rows from the top.
	auto const ink = [&](int x0, int y0, int w, int h) {
		double sum = 0.;
		for (int y = y0; y < y0 + h; ++y)
			for (int x = x0; x < x0 + w; ++x)
				sum += std::max(0, int(rgba[(size_t(c_uHeight - 1 - y) * c_uWidth + size_t(x)) * 4]) - int(0.1f * 255.f + 0.5f));
		return sum;
	};
	double const whole = ink(4, 96, 24, 24) * c_fZoom * c_fZoom;
	ASSERT_GT(whole, 0.);
	double least = 1e9, most = 0.;
	for (unsigned k = 0; k < c_uOffsets; ++k)
	{
		double const t = ink(4 + 18 * int(k), 16, 12, 10);
		least = std::min(least, t);
		most = std::max(most, t);
	}
	EXPECT_GT(least, 0.45 * whole);
	EXPECT_LT(most, 1.6 * whole);
	EXPECT_TRUE(m_pFont->GetTexture()->_GetInstanciateMips()) << "the page keeps its mip levels";
}
