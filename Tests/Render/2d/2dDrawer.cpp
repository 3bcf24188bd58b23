/*
 * Checks how the 2D drawer turns its own coordinates into screen coordinates and passes the calls
 * on. A recording module stands in for the real one: it logs calls as text and keeps the lines,
 * strip points and draws it was given, and the tests compare those. A point is multiplied by the
 * scale and then moved by the offset, while a size is just multiplied. Textured quads go into a
 * batch and show up as a draw after a flush. The fixture loads the render module's resources
 * first, because rectangles need the white texture and text needs the default font.
 */
#include "Recording2dRenderModule.h"
#include "RecordingRenderModule.h"
#include "Kernel/Platform/oPlatform.h"
#include "Reflection/oMetaEnum.h"
#include "Support/TestFiles.h"
#include "Support/TestStrings.h"
#include "Render/2d/o2dDrawer.h"
#include "Render/2d/oFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
	class Test2dDrawer : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override
		{
			// The mode is global, so the old value is kept and put back once the resources are
			// loaded. What loading writes to stderr is captured and dropped to keep the test
			// output readable.
			bool const saved = oPlatform::IsCommandLineMode();
			oPlatform::SetCommandLineMode(true);
			testing::internal::CaptureStderr();
			m_oRender.LoadModuleResources(); // the white texture and the default font
			testing::internal::GetCapturedStderr();
			oPlatform::SetCommandLineMode(saved);
			// The new module becomes the current one, and a drawer built without a module finds it
			// there.
			m_p2d = std::make_unique<oCRecording2dRenderModule>();
		}
		void TearDown() override
		{
			// The module goes first, while the textures it may have batched still exist. Then the
			// test's own references are dropped, before the libraries are cleared.
			m_p2d.reset();
			m_apTextures.clear();
			m_oRender.FreeModuleResources();
			g_oFontLibrary.Clear();
			g_oTextureLibrary.Clear();
			oCGraphicResourceTest::TearDown();
		}
		// Makes an installed texture of the given size without pixels. The size is what counts,
		// because texel positions are divided by it. m_apTextures holds a reference until
		// TearDown, so the texture outlives the caller's pointer.
		oCTResourcePtr<oCTexture> MakeTexture(unsigned w, unsigned h)
		{
			oCTResourcePtr<oCTexture> t = oCTexture::RequestEmpty(oCUInt2(w, h), oCRscRequest(0));
			t->Lock();
			t->SetDimensions(oCUInt2(w, h));
			t->Unlock();
			EXPECT_TRUE(t->InstallResource());
			m_apTextures.push_back(t);
			return t;
		}
		// The quads of the one draw the batch made.
		std::vector<oC2dUvRect> FlushedQuads()
		{
			m_p2d->Flush2DTextureBuffer();
			EXPECT_EQ(m_p2d->m_aDraws.size(), 1u);
			// The expectation above doesn't end the function, so an empty list has to be handled
			// before back() is called. The quads are copied out before the clear, which lets the
			// next call count from zero again.
			std::vector<oC2dUvRect> quads = m_p2d->m_aDraws.empty() ? std::vector<oC2dUvRect>() : m_p2d->m_aDraws.back().m_aQuads;
			m_p2d->m_aDraws.clear();
			return quads;
		}
		static std::string Uvs(oC2dUvRect const& q)
		{
			std::string out;
			// Rounding to thousandths removes the noise that sine and cosine leave. Adding 0.f
			// turns a negative zero into a plain one, so a corner at -0.00000004 prints as 0 and
			// not as -0.
			for (oCVec2 const& uv : q.m_av2Uvs)
				out += oCRecording2dRenderModule::Pt(std::round(uv.m_fX * 1000.f) / 1000.f + 0.f, std::round(uv.m_fY * 1000.f) / 1000.f + 0.f) + " ";
			return out;
		}

		oCRecordingRenderModule m_oRender;
		std::unique_ptr<oCRecording2dRenderModule> m_p2d;
		std::vector<oCTResourcePtr<oCTexture>> m_apTextures;
	};

	oCColor const c_oWhite(1.f, 1.f, 1.f, 1.f);
}

// With scale 2 and offset (10,5) the point (1,1) becomes (12,7), as 1*2+10 and 1*2+5. The size
// (3,4) becomes (6,8) without the offset.
TEST_F(Test2dDrawer, ForwardsEachCallMappedByScaleAndOffset)
{
	oCTResourcePtr<oCTexture> const frame = MakeTexture(64, 64);
	oCColor const colours[4] = {oCColor(1, 0, 0, 1), oCColor(0, 1, 0, 1), oCColor(0, 0, 1, 1), oCColor(1, 1, 1, 1)};
	oCVec2 const strip[3] = {oCVec2(0, 0), oCVec2(1, 0), oCVec2(1, 1)};
	struct oSCase
	{
		char const* m_szWhy;
		std::function<void(oC2dDrawer&)> m_fnDraw;
		std::vector<std::string> m_asCalls;
	};
	oSCase const cases[] = {
		{"positions map, sizes scale", [](oC2dDrawer& d) { d.Draw2DRect(oCVec2(1, 1), oCVec2(3, 4), c_oWhite); }, {"Rect 12,7 6,8"}},
		{"a gradient maps like a rectangle", [&](oC2dDrawer& d) { d.Draw2DGradientRect(oCVec2(1, 1), oCVec2(3, 4), colours); },
			{"Gradient 12,7 6,8", "Rect 12,7 6,8"}}, // the base, without corner colours, draws the first
		{"a line rectangle scales its width", [](oC2dDrawer& d) { d.Draw2DLineRect(oCVec2(1, 1), oCVec2(3, 4), 1.5f, c_oWhite); },
			{"LineRect 12,7 6,8 w3"}},
		{"a strip is mapped by the module with the drawer's scale and offset",
			[&](oC2dDrawer& d) { d.Draw2DLineStrip(strip, 3, 1.f, c_oWhite); }, {"ScaledStrip n3 w2 s2 o10,5"}},
		{"an arrow scales its head", [](oC2dDrawer& d) { d.Draw2DArrow(oCVec2(0, 0), oCVec2(1, 0), 2.f, 1.f, c_oWhite); },
			{"Arrow 10,5 12,5 h4 w2"}},
		{"a nine-slice maps its destination only",
			[&](oC2dDrawer& d) {
				// The destination is given as two corners, not as a corner and a size, so the
				// offset applies to both: (3,3) becomes (16,11). The source corners are texels of
				// the texture and stay as they are.
				d.Draw2DSplitBitmap(frame, oCInt2(0, 0), oCInt2(16, 16), oCInt2(48, 48), oCInt2(64, 64), oCInt2(16, 16), oCInt2(48, 48),
					oCInt2(1, 1), oCInt2(3, 3), oCUInt2(1, 1), c_oWhite);
			},
			{"Split 0,0 64,64 16,16 48,48 12,7 16,11"}},
		{"the nine-cell form too",
			[&](oC2dDrawer& d) {
				d.Draw2DSplitStretchBitmap(frame, oCInt2(0, 0), oCInt2(8, 8), oCInt2(56, 56), oCInt2(64, 64), oCInt2(1, 1), oCInt2(3, 3), c_oWhite);
			},
			{"NineCells 0,0 64,64 12,7 16,11"}},
		{"debug text at the drawer's scale in the default font",
			[](oC2dDrawer& d) { d.DrawDebug2dText(oCTStrLiteral<char>("Hi"), oCInt2(1, 1), c_oWhite); }, {"Text Hi 12,7 s2 default"}},
		{"text scales its size", [](oC2dDrawer& d) { d.Draw2DText(oCTStrLiteral<char>("Go"), oCVec2(1, 1), c_oWhite, nullptr, 1.5f, nullptr); },
			{"Text Go 12,7 s3 default"}},
		{"clip rectangles are not mapped", [](oC2dDrawer& d) { d.Enable2dClipping(nullptr, oCIntRect(1, 2, 3, 4)); }, {"Clip 1,2 3,4"}},
	};
	for (oSCase const& c : cases)
	{
		m_p2d->m_asCalls.clear();
		// A new drawer for each case, so clipping set by one can't suppress a call in another. The
		// log is emptied for the same reason.
		oC2dDrawer drawer;
		drawer.SetScale(2.f);
		drawer.SetOffset(oCVec2(10, 5));
		c.m_fnDraw(drawer);
		EXPECT_EQ(m_p2d->m_asCalls, c.m_asCalls) << c.m_szWhy;
	}
}

TEST_F(Test2dDrawer, LinesKeepTheirWidthAndPointsMapInFloat)
{
	oC2dDrawer drawer(m_p2d.get());
	drawer.SetScale(2.f);
	drawer.SetOffset(oCVec2(10, 5));
	// 0.25*2+10 is 10.5, so the fraction survives the mapping; an integer path would have lost it.
	drawer.Draw2DLine(oCVec2(0.25f, 1), oCVec2(2, 3), 3.f, c_oWhite);
	ASSERT_EQ(m_p2d->m_aLines.size(), 1u);
	EXPECT_EQ(m_p2d->m_aLines[0].m_v2From, oCVec2(10.5f, 7));
	EXPECT_EQ(m_p2d->m_aLines[0].m_v2To, oCVec2(14, 11));
	EXPECT_EQ(m_p2d->m_aLines[0].m_fWidth, 3.f) << "passed unscaled";

	m_p2d->m_aLines.clear();
	oCVec2 const strip[3] = {oCVec2(0, 0), oCVec2(1, 0), oCVec2(1, 1)};
	drawer.Draw2DLineStrip(strip, 3, 1.f, c_oWhite);
	// The module maps the strip and breaks it into one line per pair of neighbours. The last point
	// (1,1) arrives at (12,7), and the width is doubled here, unlike that of a single line.
	ASSERT_EQ(m_p2d->m_aLines.size(), 2u) << "three points, two lines";
	EXPECT_EQ(m_p2d->m_aLines[0].m_v2From, oCVec2(10, 5));
	EXPECT_EQ(m_p2d->m_aLines[1].m_v2To, oCVec2(12, 7));
	EXPECT_EQ(m_p2d->m_aLines[1].m_fWidth, 2.f);
	m_p2d->m_aLines.clear();
	drawer.Draw2DLineStrip(strip, 1, 1.f, c_oWhite);
	EXPECT_TRUE(m_p2d->m_aLines.empty()) << "one point draws nothing";
	drawer.Draw2DLineRect(oCVec2(0, 0), oCVec2(1, 1), 1.f, c_oWhite);
	EXPECT_EQ(m_p2d->m_aLines.size(), 4u) << "a line rectangle is four lines";
}

TEST_F(Test2dDrawer, AFreshDrawerMapsEveryPointToItself)
{
	oC2dDrawer const drawer;
	EXPECT_EQ(drawer.GetModule(), m_p2d.get()) << "the singleton";
	EXPECT_EQ(drawer.GetScale(), 1.f);
	EXPECT_EQ(drawer._TransformFloatPoint(oCVec2(3.5f, -4)), oCVec2(3.5f, -4));
	EXPECT_EQ(drawer._TransformIntPoint(oCInt2(-3, 7)), oCInt2(-3, 7));
	EXPECT_EQ(drawer._TransformIntSize(9), 9);
	EXPECT_EQ(drawer.GetClipRect(), oC2dDrawer::c_oNoClipping);
	oC2dDrawer scaled;
	scaled.SetScale(4.f);
	scaled.SetOffset(oCVec2(2, 1));
	// 5*4+2 is 22 and 6*4+1 is 25; the inverse takes the offset off before dividing. These numbers
	// are exact in float, so the test can compare for equality.
	EXPECT_EQ(scaled._InvTransformFloatPoint(scaled._TransformFloatPoint(oCVec2(5, 6))), oCVec2(5, 6));
	EXPECT_EQ(scaled._TransformIntPoint(oCInt2(2147483647, 0)), oCInt2(2147483647, 1)) << "saturated, not wrapped";
}

// At scale 0.5 the corners 1 and 3 become 0.5 and 1.5, which integer destinations cut to 0 and 1.
TEST_F(Test2dDrawer, IntegerDestinationsTruncateTowardZero)
{
	oCTResourcePtr<oCTexture> const t = MakeTexture(8, 4);
	oC2dDrawer drawer;
	drawer.SetScale(0.5f);
	drawer.Draw2DTexure(t, oCInt2(1, 1), oCInt2(3, 3), c_oWhite, true);
	std::vector<oC2dUvRect> quads = FlushedQuads();
	ASSERT_EQ(quads.size(), 1u);
	EXPECT_EQ(oCVec2(quads[0].m_fLeft, quads[0].m_fTop), oCVec2(0, 0));
	EXPECT_EQ(oCVec2(quads[0].m_fRight, quads[0].m_fBottom), oCVec2(1, 1));
	EXPECT_EQ(Uvs(quads[0]), "0,0 1,0 1,1 0,1 ") << "the whole texture";

	// The float destination keeps its fractions; a texel rectangle becomes four corners.
	drawer.Draw2DTexure(t, oCVec2(1, 1), oCVec2(3, 3), c_oWhite, true);
	quads = FlushedQuads();
	ASSERT_EQ(quads.size(), 1u);
	EXPECT_EQ(oCVec2(quads[0].m_fLeft, quads[0].m_fBottom), oCVec2(0.5f, 1.5f));
	// The texels (2,1) to (6,3) of an 8 by 4 texture give 2/8 and 1/4 for the near corner, 6/8 and
	// 3/4 for the far one. Width and height differ, so dividing by the wrong one would show.
	drawer.Draw2DTexure(t, oCInt2(2, 1), oCInt2(6, 3), oCInt2(0, 0), oCInt2(8, 8), c_oWhite, false);
	quads = FlushedQuads();
	ASSERT_EQ(quads.size(), 1u);
	EXPECT_EQ(Uvs(quads[0]), "0.25,0.25 0.75,0.25 0.75,0.75 0.25,0.75 ");

	oC2dDrawer plain;
	plain.Draw2DTexure(oCTResourcePtr<oCTexture>(), oCInt2(0, 0), oCInt2(4, 4), c_oWhite, true);
	// Flushes by hand, because FlushedQuads expects exactly one draw and there should be none.
	m_p2d->Flush2DTextureBuffer();
	EXPECT_TRUE(m_p2d->m_aDraws.empty()) << "no texture: nothing";
}

TEST_F(Test2dDrawer, TurnedTexturesSampleTheirOwnCorners)
{
	oC2dDrawer drawer;
	struct oSCase
	{
		char const* m_szWhy;
		unsigned m_uWidth, m_uHeight;
		float m_fSize, m_fAngle;
		char const* m_szUvs;
	};
	// The corners run top left, top right, bottom right, bottom left. At a quarter turn each takes
	// the coordinates of the next, so the list starts with 1,0. Size divides the sampled span: at
	// 2, the half width 0.5 around the middle becomes 0.25, giving 0.25 to 0.75.
	oSCase const cases[] = {
		{"a square at a quarter turn: each corner samples the next one", 8, 8, 1.f, 1.5707964f, "1,0 1,1 0,1 0,0 "},
		{"a square unturned samples itself", 8, 8, 1.f, 0.f, "0,0 1,0 1,1 0,1 "},
		{"a wide texture unturned samples itself, not outside", 16, 4, 1.f, 0.f, "0,0 1,0 1,1 0,1 "},
		{"a tall one too", 4, 16, 1.f, 0.f, "0,0 1,0 1,1 0,1 "},
		{"size 2 samples the middle half", 8, 8, 2.f, 0.f, "0.25,0.25 0.75,0.25 0.75,0.75 0.25,0.75 "},
		{"a half turn samples it upside down", 16, 4, 1.f, 3.1415927f, "1,1 0,1 0,0 1,0 "},
	};
	for (oSCase const& c : cases)
	{
		oCTResourcePtr<oCTexture> const t = MakeTexture(c.m_uWidth, c.m_uHeight);
		drawer.Draw2DTexureSizeRot(t, c.m_fSize, c.m_fAngle, oCInt2(0, 0), oCInt2(8, 8), c_oWhite, false);
		std::vector<oC2dUvRect> const quads = FlushedQuads();
		ASSERT_EQ(quads.size(), 1u) << c.m_szWhy;
		EXPECT_EQ(Uvs(quads[0]), c.m_szUvs) << c.m_szWhy;
		EXPECT_TRUE(m_p2d->m_aDraws.empty() || m_p2d->m_aDraws.back().m_bBlend);
	}
	oCTResourcePtr<oCTexture> const t = MakeTexture(8, 8);
	drawer.Draw2DTexureSizeRot(t, 0.f, 0.f, oCInt2(0, 0), oCInt2(8, 8), c_oWhite, true);
	m_p2d->Flush2DTextureBuffer();
	EXPECT_TRUE(m_p2d->m_aDraws.empty()) << "size 0 samples no area";
}

TEST_F(Test2dDrawer, CirclesAreThirteenScreenPoints)
{
	oC2dDrawer drawer;
	drawer.SetScale(3.f);
	drawer.SetOffset(oCVec2(100, 100));
	drawer.Draw2DCircle(oCVec2(10, 20), 5.f, 2.f, c_oWhite);
	// The centre and radius are already screen values, so the scale 3 and offset (100,100) must
	// leave no trace: the first point is 10+5, 20. Twelve steps of 30 degrees need thirteen
	// points, the last repeating the first.
	EXPECT_EQ(m_p2d->m_asCalls, (std::vector<std::string>{"Strip n13 w2"})) << "the plain strip: no mapping, width as given";
	// A copy, because the filled circle below replaces the recorded points.
	std::vector<oCVec2> const rim = m_p2d->m_aStripPoints;
	ASSERT_EQ(rim.size(), 13u);
	EXPECT_EQ(rim[0], oCVec2(15, 20));
	// Three steps are 90 degrees, where the cosine in float is close to zero but not exactly zero,
	// hence the tolerance.
	EXPECT_NEAR(rim[3].m_fX, 10.f, 1e-5f);
	EXPECT_NEAR(rim[3].m_fY, 25.f, 1e-5f) << "a quarter on, y downwards";
	EXPECT_EQ(rim[12], rim[0]) << "closed";
	EXPECT_EQ(m_p2d->m_aLines.size(), 12u);

	m_p2d->m_asCalls.clear();
	drawer.Draw2DCircleFilled(oCVec2(10, 20), 5.f, 2.f, c_oWhite);
	// The fan is the centre followed by the same thirteen rim points.
	EXPECT_EQ(m_p2d->m_asCalls, (std::vector<std::string>{"Fan n14"}));
	ASSERT_EQ(m_p2d->m_aStripPoints.size(), 14u);
	EXPECT_EQ(m_p2d->m_aStripPoints[0], oCVec2(10, 20)) << "the centre first";
	EXPECT_EQ(m_p2d->m_aStripPoints[1], rim[0]);
}

TEST_F(Test2dDrawer, TheSameClipCallsTheModuleOnce)
{
	oC2dDrawer drawer;
	drawer.Disable2dClipping();
	EXPECT_TRUE(m_p2d->m_asCalls.empty()) << "nothing to disable at first";
	// The drawer remembers its clip rectangle and calls the module when it changes. The two
	// corners here and the rectangle on the next line describe the same area, so the second call
	// is not passed on.
	drawer.Enable2dClipping(nullptr, oCInt2(10, 20), oCInt2(100, 50));
	drawer.Enable2dClipping(nullptr, oCIntRect(10, 20, 100, 50));
	drawer.Enable2dClipping(nullptr, oCIntRect(0, 0, 8, 8));
	drawer.Disable2dClipping();
	drawer.Disable2dClipping();
	EXPECT_EQ(m_p2d->m_asCalls, (std::vector<std::string>{"Clip 10,20 100,50", "Clip 0,0 8,8", "NoClip"}));
	EXPECT_EQ(drawer.GetClipRect(), oC2dDrawer::c_oNoClipping);
}

TEST_F(Test2dDrawer, NoModuleDrawsNothingAndTheFontIsTheRenderModules)
{
	oC2dDrawer drawer;
	EXPECT_EQ(drawer.GetFont(), m_oRender.GetDefaultFont());
	EXPECT_NE(drawer.GetFont(), nullptr);
	// The drawer was built without a module and looks up the current one when it needs it, so it
	// sees null as soon as the module is gone. Draw calls then do nothing and the desktop size is
	// 0 by 0.
	m_p2d.reset();
	EXPECT_EQ(drawer.GetModule(), nullptr);
	drawer.Draw2DRect(oCVec2(0, 0), oCVec2(1, 1), c_oWhite); // and no crash
	drawer.Enable2dClipping(nullptr, oCIntRect(0, 0, 1, 1));
	drawer.Disable2dClipping();
	EXPECT_EQ(drawer.DrawDebug2dGetDesktopSize(), oCUInt2(0u, 0u));
}

TEST_F(Test2dDrawer, TheNamedColoursAreRegistered)
{
	oCEnumMetaClass const* meta = static_cast<oCEnumMetaClass const*>(oCMetaClassLister::GrabInstance()->TryFindMetaClass(oSColor::c_uClassId));
	ASSERT_NE(meta, nullptr);
	// The count is exact, so a colour added to the enum has to be added here as well.
	ASSERT_EQ(meta->GetEnumValuesCount(), 2u);
	EXPECT_EQ(oTestStr(meta->GetName()), "oSColor::EType");
	EXPECT_EQ(oTestStr(meta->FindEnumValue(oSColor::Black)->GetLabel()), "Black");
	EXPECT_EQ(oTestStr(meta->FindEnumValue(oSColor::White)->GetLabel()), "White");
}

TEST_F(Test2dDrawer, RectanglesAreBatchedQuadsOfTheWhiteTexture)
{
	oCColor const red(1, 0, 0, 0.5f);
	// Calls the module directly, with no drawer in between. The far corner is 1.7+3.9 = 5.6 and
	// 2.2+4.5 = 6.7, cut to (5,6); cutting position and size first would give 4 for x.
	m_p2d->Draw2DRect(oCVec2(1.7f, 2.2f), oCVec2(3.9f, 4.5f), red);
	oCColor const same[4] = {red, red, red, red};
	// The left edge -1.5 is cut to -1 and the right edge -0.5 to 0. Rounding down would give -2
	// and -1.
	m_p2d->Draw2DGradientRect(oCVec2(-1.5f, 0), oCVec2(1, 1), same);
	std::vector<oC2dUvRect> const quads = FlushedQuads();
	ASSERT_EQ(quads.size(), 2u) << "one batch";
	EXPECT_EQ(m_p2d->m_asCalls, (std::vector<std::string>{"Rect 1.7,2.2 3.9,4.5", "Gradient -1.5,0 1,1", "Rect -1.5,0 1,1"}))
		<< "four equal colours are a rectangle";
	EXPECT_EQ(oCVec2(quads[0].m_fLeft, quads[0].m_fTop), oCVec2(1, 2)) << "truncated";
	EXPECT_EQ(oCVec2(quads[0].m_fRight, quads[0].m_fBottom), oCVec2(5, 6)) << "the far corner truncated after the sum";
	EXPECT_EQ(oCVec2(quads[1].m_fLeft, quads[1].m_fRight), oCVec2(-1, 0)) << "toward zero";
	// The four corners sample the same point of the white texture, so the quad's colour alone
	// decides what is seen.
	EXPECT_EQ(Uvs(quads[0]), "0,0 0,0 0,0 0,0 ") << "the white texel";
	EXPECT_EQ(quads[0].m_oColor, red);
}
