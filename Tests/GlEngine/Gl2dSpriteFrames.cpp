// The game's own sprite sheet, cooked by the build: ui/HeroSprites.ini names
// the frame ranges of ui/HeroSprites.png (both written by
// TarnResources/ui/make_sprites.py and its sheet), applied to sprite
// animation definitions by name and drawn frame by frame through the GL 2D
// module and the drawer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gl2dFrameTest.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/2d/o2dDrawer.h"
#include "Render/2d/oSpriteSheet.h"
#include "Render/Materials/oTexture.h"

namespace
{
	class Gl2dSpriteFrames : public oCGl2dFrameTest
	{
	protected:
		static constexpr unsigned c_uFrame = 32; // pixels per frame side, four frames a row
		static constexpr unsigned c_uColumns = 4;

		Gl2dSpriteFrames() : oCGl2dFrameTest(oCUInt2(oCGlTestTarget::c_uSize, oCGlTestTarget::c_uSize), oCColor(0.2f, 0.25f, 0.3f, 1.f)) {}
		void ReleaseResources() override
		{
			m_pSheet.Clear();
			m_pTexture.Clear();
			g_oSpriteSheetLibrary.Clear();
		}

		// The frame's texels: frame n at column n % 4, row n / 4.
		void DrawFrame(oC2dDrawer& drawer, int n, oCInt2 const& at, bool flip)
		{
			int const x = (n % int(c_uColumns)) * int(c_uFrame), y = (n / int(c_uColumns)) * int(c_uFrame);
			int const l = flip ? x + int(c_uFrame) : x, r = flip ? x : x + int(c_uFrame);
			drawer.Draw2DTexure(m_pTexture, oCInt2(l, y), oCInt2(r, y + int(c_uFrame)), at,
				oCInt2(at.m_iX + int(c_uFrame), at.m_iY + int(c_uFrame)), oCColor(1, 1, 1, 1), true);
		}

		oCTResourcePtr<oCSpriteSheet> m_pSheet;
		oCTResourcePtr<oCTexture> m_pTexture;
	};
} // namespace

// Regenerate with: TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/GlEngine/TestGlEngine --gtest_filter='Gl2dSpriteFrames.*'
TEST_F(Gl2dSpriteFrames, TheSheetsRangesDrawTheirFrames)
{
	m_pSheet = oCSpriteSheet::Request(oCResourceRef("ui", "HeroSprites.ini"), oCRscRequest(0));
	ASSERT_NE(m_pSheet.Get(), nullptr);
	ASSERT_FALSE(m_pSheet->IsDefaultLoaded()) << "the sheet is in the ui archive";
	m_pTexture = oCTexture::Request(oCResourceRef("ui", "HeroSprites.png"), oCRscRequest(oCTexture::RqUi));
	ASSERT_NE(m_pTexture.Get(), nullptr);
	ASSERT_EQ(m_pTexture->GetSize(), oCUInt2(128u, 64u)) << "the cooked texture";
	ASSERT_TRUE(m_pTexture->IsInstalled());

	oCSpriteAnimDef walk, jump;
	walk.m_sName = "Walk";
	jump.m_sName = "Jump";
	jump.m_bHorizontalFlip = true;
	m_pSheet->ApplySettings(walk);
	m_pSheet->ApplySettings(jump);
	EXPECT_EQ(walk.m_iStart, 0);
	EXPECT_EQ(walk.m_iEnd, 5);
	EXPECT_EQ(jump.m_iStart, 6);
	EXPECT_EQ(jump.m_iEnd, 7);
	EXPECT_TRUE(jump.m_bHorizontalFlip) << "the sheet sets the range only";

	oC2dDrawer drawer;
	// Every frame of each range by its index, Jump turned to face left.
	for (int n = walk.m_iStart; n <= walk.m_iEnd; ++n)
		DrawFrame(drawer, n, oCInt2(16 + 36 * (n - walk.m_iStart), 16), walk.m_bHorizontalFlip);
	for (int n = jump.m_iStart; n <= jump.m_iEnd; ++n)
		DrawFrame(drawer, n, oCInt2(16 + 36 * (n - jump.m_iStart), 64), jump.m_bHorizontalFlip);
	// The frame the walk shows at a time, at 10 frames a second: 0.1 s a frame, looping.
	walk.m_fFps = 10.f;
	float const times[5] = {0.05f, 0.15f, 0.35f, 0.55f, 0.65f};
	for (unsigned i = 0; i < 5; ++i)
		DrawFrame(drawer, int(walk.ComputeOffset(times[i])), oCInt2(16 + 36 * int(i), 112), false);
	EXPECT_EQ(walk.ComputeOffset(0.65f), 0.f) << "six frames: the loop went round";
	// At twice the size through a scaled drawer.
	oC2dDrawer large;
	large.SetScale(2.f);
	large.SetOffset(oCVec2(16, 160));
	DrawFrame(large, 3, oCInt2(0, 0), false);
	DrawFrame(large, 7, oCInt2(40, 0), false);
	g_oGl2dRenderModule.Flush2DTextureBuffer();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/SpriteFrames.png", m_oTarget.ReadBack(), oCGlTestTarget::c_uSize,
		oCGlTestTarget::c_uSize, 2, 0.005));
}
