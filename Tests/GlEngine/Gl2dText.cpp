// The shipped default font as the game loads it (the cooked binary form of
// ui/SystemFont.fnt and its cooked page, both made by the build from
// TarnResources/ui, written by make_system_font.py) drawing text through the
// GL 2D module into a 320 x 240 frame.

#include <gtest/gtest.h>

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
