// The description previews of the layout editor: what each description
// class draws with the immediate renderer, recorded by a renderer of this
// file. The element is 200 x 200 pixels at (400, 150) of a 1000 x 500
// parent whose top-left is (100, 50): on screen (500, 200) to (700, 400),
// in the view (10, -8) to (14, -4) at 0.02 per pixel, y negated.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Math/Geometry/oImRenderer.h"
#include "Ui/Descriptions/o2dLabelDesc.h"
#include "Ui/Descriptions/oUIControlDescs.h"
#include "Ui/Descriptions/oUIFrameDescs.h"
#include "UiRecording2d.h"

namespace
{
	// Rounds to three decimals so that float noise stays out of the compared strings. Adding 0.0
	// turns a negative zero into a plain one: -0.0001 rounds to -0 and would otherwise print as
	// "-0".
	std::string oPvNum(float f)
	{
		char text[32];
		std::snprintf(text, sizeof(text), "%g", double(std::round(f * 1000.f) / 1000.f) + 0.0);
		return text;
	}
	std::string oPvPt(oCVec2 const& p) { return oPvNum(p.m_fX) + "," + oPvNum(p.m_fY); }

	// One line per call: "Pic <texture> <min> <max> uv <top-left> <bottom-right> c<r>,<g>",
	// "LineRect <min> <max> w<width> c<r>,<g>", "Text <text> <min> <max> h<align> v<align> j<0|1> s<size>".
	class oCPreviewRecorder : public oCNullImRenderer
	{
	public:
		using oCNullImRenderer::Draw3dTextInBox;

		void Draw2dPicture(oCVec2 const& min, oCVec2 const& max, oTImResourcePtr<oCTexture> const& texture,
			oCImDrawOpt const& options) const override
		{
			// The overload without texture coordinates passes on the corners of the whole texture,
			// clockwise from the top-left. The log reads corners 0 and 2, so such a call shows as
			// "uv 0,0 1,1".
			oCVec2 const uvs[4] = {oCVec2(0.f, 0.f), oCVec2(1.f, 0.f), oCVec2(1.f, 1.f), oCVec2(0.f, 1.f)};
			Draw2dPicture(min, max, texture, uvs, options);
		}
		void Draw2dPicture(oCVec2 const& min, oCVec2 const& max, oTImResourcePtr<oCTexture> const& texture, oCVec2 const* uvs,
			oCImDrawOpt const& options) const override
		{
			// A texture that did not come through Give logs as "?", so a wrong texture fails the
			// comparison by name.
			auto const it = m_oNames.find(texture.Get());
			m_asLog.push_back("Pic " + (it == m_oNames.end() ? std::string("?") : it->second) + " " + oPvPt(min) + " " + oPvPt(max) +
							  " uv " + oPvPt(uvs[0]) + " " + oPvPt(uvs[2]) + Colour(options));
			// Each draw call adds one entry here and one to m_asLog, so the same index in both
			// belongs to the same call. The rotation test relies on that.
			m_aoOptions.push_back(options);
		}
		void Draw2dLineRect(oCVec2 const& min, oCVec2 const& max, float width, oCImDrawOpt const& options) const override
		{
			m_asLog.push_back("LineRect " + oPvPt(min) + " " + oPvPt(max) + " w" + oPvNum(width) + Colour(options));
			m_aoOptions.push_back(options);
		}
		void Draw3dTextInBox(oCTStr<char> const& text, oCVec3 const& min, oCVec3 const& max, oEGfxAlign::Type h, oEGfxAlign::Type v,
			bool justify, oCFont const&, float size, bool, oCImDrawOpt const& options) const override
		{
			// The font, the corners' z and the two unnamed flags are left out of the line, so a
			// change in them does not show in these tests.
			m_asLog.push_back("Text " + std::string(text.GetPtr(), text.GetLength()) + " " + oPvPt(oCVec2(min.m_fX, min.m_fY)) + " " +
							  oPvPt(oCVec2(max.m_fX, max.m_fY)) + " h" + std::to_string(h) + " v" + std::to_string(v) + " j" +
							  (justify ? "1" : "0") + " s" + oPvNum(size) + Colour(options));
			m_aoOptions.push_back(options);
		}
		static std::string Colour(oCImDrawOpt const& options)
		{
			// Blue and alpha are not logged: white and yellow both read "c1,1", black reads
			// "c0,0".
			return " c" + oPvNum(options.m_oColor.m_fR) + "," + oPvNum(options.m_oColor.m_fG);
		}

		// Keyed by the texture's address and not cleared by Preview, so one description can be
		// previewed repeatedly after a single Give.
		std::map<oCTexture const*, std::string> m_oNames;
		// Mutable because the renderer's draw calls are const.
		mutable std::vector<std::string> m_asLog;
		mutable std::vector<oCImDrawOpt> m_aoOptions;
	};

	class UiDescriptionPreviews : public oCUiDrawTest
	{
	protected:
		// Same size as the parent but at another origin. A size taken from either gives the same
		// number, while a position measured from the wrong one is off by (100, 50).
		oCIntRect const m_oReference{0, 0, 1000, 500};
		oCIntRect const m_oParent{100, 50, 1000, 500};

		// The element of the file comment.
		static void Place(oC2dElementDesc& desc)
		{
			// The position names the element's centre: half of 1000 x 500 is (500, 250), plus the
			// parent's corner (100, 50) gives (600, 300). The size is 0.2 x 1000 by 0.4 x 500,
			// which is 200 x 200.
			desc.m_v2Pos = oCVec2(0.5f, 0.5f);
			desc.m_v2Size = oCVec2(0.2f, 0.4f);
		}
		// A loaded texture behind a non-empty reference.
		void Give(oCTResourceRef<oCTexture>& reference, char const* name)
		{
			reference = oCResourceRef(oCTStrLiteral<char>("ui"), oCTStr<char>(name));
			// The 64 x 32 size matters to the split picture, whose 16 and 8 texel borders each
			// become 0.25 in texture coordinates.
			reference.m_pResource = MakeTexture(64, 32, name);
			m_oRecorder.m_oNames[reference.m_pResource.Get()] = name;
		}
		// Clears both records first, so the result holds just this preview's calls. The options
		// stay in the recorder until the next Preview.
		std::vector<std::string> Preview(oC2dElementDesc& desc)
		{
			m_oRecorder.m_asLog.clear();
			m_oRecorder.m_aoOptions.clear();
			desc.DebugDrawSelf(m_oReference, m_oParent, 0, m_oRecorder, m_oInfo);
			return m_oRecorder.m_asLog;
		}

		oCPreviewRecorder m_oRecorder;
		oCDebugDrawInfo m_oInfo;
	};
} // namespace

TEST_F(UiDescriptionPreviews, EachClassDrawsItsElementInTheViewFrame)
{
	typedef std::vector<std::string> Log;

	oC2dElementDesc plain;
	Place(plain);
	m_oRecorder.m_asLog.clear();
	// Called directly because Preview goes through DebugDrawSelf. Negating y swaps the edges: the
	// top at 200 pixels becomes the maximum y of -4, the bottom at 400 the minimum of -8.
	plain.DebugDrawSelfLine(m_oReference, m_oParent, 0, oColors::Red, 2.f, m_oRecorder, m_oInfo);
	EXPECT_EQ(m_oRecorder.m_asLog, (Log{"LineRect 10,-8 14,-4 w2 c1,0"})) << "corners at 0.02 per pixel, y negated";
	EXPECT_EQ(Preview(plain), Log{}) << "the base draws nothing";

	oC2dLabelDesc label;
	Place(label);
	label.m_sTempText = "abc";
	label.m_oTextStyle.m_fTextHeight = 0.05f;
	label.m_oTextStyle.m_cColor = oColors::Green;
	label.m_oTextStyle.m_uHAlign = 2;
	label.m_oTextStyle.m_uVAlign = 0;
	label.m_oTextStyle.m_bJustify = true;
	label.m_oTextStyle.m_oFont.m_pResource = m_pFont;
	// 500 x 0.05 is 25 pixels, which at 0.02 per pixel gives the logged size of 0.5.
	EXPECT_EQ(Preview(label), (Log{"Text abc 10,-8 14,-4 h2 v0 j1 s0.5 c0,1"})) << "text height 500 x 0.05 pixels";
	label.m_oTextStyle.m_oFont.m_pResource.Clear();

	oC2dPictureDesc picture;
	Place(picture);
	Give(picture.m_oPicture, "half");
	picture.m_pTexture = picture.m_oPicture.m_pResource;
	// The rectangle is a corner and a size, so 0.5 plus 0.5 puts the right edge at 1: the right
	// half of the texture.
	picture.m_oUvs = oCFloatRect(0.5f, 0.f, 0.5f, 1.f);
	picture.m_cColor = oColors::Red;
	EXPECT_EQ(Preview(picture), (Log{"Pic half 10,-8 14,-4 uv 0.5,0 1,1 c1,0"}));

	oC2dAnimPictureDesc sheet;
	Place(sheet);
	Give(sheet.m_oPicture, "sheet");
	sheet.m_pTexture = sheet.m_oPicture.m_pResource;
	sheet.m_v2uGridSize = oCUInt2(4u, 2u);
	// With 4 columns, frame 5 is column 5 % 4 = 1 and row 5 / 4 = 1. A cell measures 0.25 x 0.5,
	// hence the corners 0.25,0.5 and 0.5,1.
	sheet.m_uDebugFrame = 5;
	EXPECT_EQ(Preview(sheet), (Log{"Pic sheet 10,-8 14,-4 uv 0.25,0.5 0.5,1 c1,1"})) << "frame 5: column 1, row 1";
	// Zero columns leave nothing to divide the frame number by, so the preview has to stop before
	// it works out a cell.
	sheet.m_v2uGridSize = oCUInt2(0u, 2u);
	EXPECT_EQ(Preview(sheet), Log{}) << "an empty grid draws nothing";

	oCUIGaugeDesc gauge;
	Place(gauge);
	Give(gauge.m_aoTextures[0], "back");
	Give(gauge.m_aoTextures[1], "fill");
	Give(gauge.m_aoTextures[2], "second");
	// No fill values are set here: the half and the three quarters come from the preview itself.
	// The second fill starts where the first ends, and without the cut each part shows its whole
	// texture, squeezed.
	EXPECT_EQ(Preview(gauge), (Log{"Pic back 10,-8 14,-4 uv 0,0 1,1 c1,1", "Pic fill 10,-8 12,-4 uv 0,0 1,1 c1,1",
								  "Pic second 12,-8 13,-4 uv 0,0 1,1 c1,1"}))
		<< "left to right: the fill to the half, the second fill to three quarters";
	gauge.m_uDirection = 3;
	// With the cut, each part takes the texels that lie under it. Texture v runs down while view y
	// runs up, so the lower half is v 0.5 to 1 and the quarter above it v 0.25 to 0.5.
	gauge.m_bCut = true;
	EXPECT_EQ(Preview(gauge), (Log{"Pic back 10,-8 14,-4 uv 0,0 1,1 c1,1", "Pic fill 10,-8 14,-6 uv 0,0.5 1,1 c1,1",
								  "Pic second 10,-6 14,-5 uv 0,0.25 1,0.5 c1,1"}))
		<< "bottom to top, cut: the lower half, then the quarter above it";

	oCUICircularGaugeDesc ring;
	Place(ring);
	Give(ring.m_aoTextures[0], "empty");
	Give(ring.m_aoTextures[1], "full");
	// The circular gauge previews as two halves side by side, each with its whole texture: the
	// first on the left, the second on the right.
	EXPECT_EQ(Preview(ring), (Log{"Pic empty 10,-8 12,-4 uv 0,0 1,1 c1,1", "Pic full 12,-8 14,-4 uv 0,0 1,1 c1,1"}));

	oC2dButtonDesc button;
	Place(button);
	Give(button.m_oPic, "button");
	button.m_oPictureUvs = oCFloatRect(0.f, 0.5f, 1.f, 0.5f);
	button.m_sTempText = "Go";
	button.m_fTextZoom = 0.5f;
	EXPECT_EQ(Preview(button), (Log{"Pic button 10,-8 14,-4 uv 0,0.5 1,1 c1,1"})) << "no font: the picture only";
	button.m_oFont.m_pResource = m_pFont;
	// The height is 100 pixels, or 2 in the view. The log keeps the order of the calls, so this
	// also demands the text after the picture, on top of it.
	EXPECT_EQ(Preview(button), (Log{"Pic button 10,-8 14,-4 uv 0,0.5 1,1 c1,1", "Text Go 10,-8 14,-4 h1 v1 j0 s2 c0,0"}))
		<< "text height 200 x 0.5 pixels";
	button.m_oFont.m_pResource.Clear();

	oCUISplitPictureDesc split;
	Place(split);
	Give(split.m_oSplitPictureStyle.m_oTexture, "split");
	split.m_oSplitPictureStyle.m_i2Split = oCInt2(16, 8);
	split.m_oSplitPictureStyle.m_oBorder.m_fX = 0.02f; // 20 pixels of the reference width
	split.m_oSplitPictureStyle.m_oBorder.m_fY = 0.02f; // 10 pixels of its height
	// The columns become corner, middle, middle, corner. Over three rows that makes 3 x 4 = 12
	// pictures.
	split.m_oSplitPictureStyle.m_u2Repeat = oCUInt2(2u, 1u);
	std::vector<std::string> const slices = Preview(split);
	ASSERT_EQ(slices.size(), 12u) << "nine slices, the middle column twice";
	EXPECT_EQ(slices[0], "Pic split 10,-4.2 10.4,-4 uv 0,0 0.25,0.25 c1,1") << "the top-left corner keeps its texels";
	// The borders take 0.4 on each side of the width of 4. The remaining 3.2 is shared by two
	// repeats of 1.6, which puts the joins at 10.4, 12 and 13.6. Both repeats use the same texture
	// range.
	EXPECT_EQ(slices[1], "Pic split 10.4,-4.2 12,-4 uv 0.25,0 0.75,0.25 c1,1") << "the top edge repeated twice";
	EXPECT_EQ(slices[2], "Pic split 12,-4.2 13.6,-4 uv 0.25,0 0.75,0.25 c1,1");

	oC2dScrollBarDesc bar;
	Place(bar);
	Give(bar.m_aoTextures[0], "track");
	Give(bar.m_aoTextures[1], "cursor");
	// A quarter of the element's 4 units is 1, so the cursor spans y -5 to -4 when vertical and x
	// 10 to 11 when horizontal.
	bar.m_fCursorSizeRatio = 0.25f;
	EXPECT_EQ(Preview(bar), (Log{"Pic track 10,-8 14,-4 uv 0,0 1,1 c1,1", "Pic cursor 10,-5 14,-4 uv 0,0 1,1 c1,1"}))
		<< "vertical: the cursor over the top quarter";
	bar.m_iDirection = 0;
	EXPECT_EQ(Preview(bar)[1], "Pic cursor 10,-8 11,-4 uv 0,0 1,1 c1,1") << "horizontal: the left quarter";

	oCUIScrollPanelDesc panel;
	Place(panel);
	panel.m_oScrollBarStyle.m_uDirection = 1;
	panel.m_oScrollBarStyle.m_fThicknessRatio = 0.1f;
	EXPECT_EQ(Preview(panel), (Log{"LineRect 13.6,-8 14,-4 w1 c0,1"})) << "a 20-pixel strip (0.1 of the height) on the right";
	panel.m_oScrollBarStyle.m_uDirection = 0;
	// Changes what the ratio is measured against: 0.1 of the reference's 500 pixels is 50, or 1 in
	// the view, where the element's own height gave 20 pixels, or 0.4.
	panel.m_oScrollBarStyle.m_bScreenRelative = true;
	EXPECT_EQ(Preview(panel), (Log{"LineRect 10,-8 14,-7 w1 c0,1"})) << "50 pixels (0.1 of the reference height) along the bottom";
}

TEST_F(UiDescriptionPreviews, TheRotationTurnsAboutTheCentreAndTexturesWaitForTheirLoad)
{
	oC2dPictureDesc picture;
	Place(picture);
	picture.m_fRotation = float(M_PI) / 2.f;
	Give(picture.m_oPicture, "pic");
	picture.m_pTexture = picture.m_oPicture.m_pResource;
	ASSERT_EQ(Preview(picture).size(), 1u);
	// A reference into the recorder's options, which the next Preview clears, so the matrix is
	// read before the scroll bar is drawn.
	oCMatrix4 const& matrix = m_oRecorder.m_aoOptions[0].m_m4Matrix;
	// The element's centre, (600, 300) on screen, is (12, -6) in the view. A turn about any other
	// point would move it.
	oCVec3 const centre = matrix.TransformPoint(oCVec3(12.f, -6.f, 0.f));
	EXPECT_NEAR(centre.m_fX, 12.f, 1e-4f);
	EXPECT_NEAR(centre.m_fY, -6.f, 1e-4f);
	oCVec3 const right = matrix.TransformPoint(oCVec3(14.f, -6.f, 0.f));
	EXPECT_NEAR(right.m_fX, 12.f, 1e-4f) << "a quarter turn moves the right edge's middle onto the vertical";
	// The point was 2 to the right of the centre and must end 2 above or below it. The absolute
	// value leaves the sense of the turn open.
	EXPECT_NEAR(std::fabs(right.m_fY + 6.f), 2.f, 1e-4f);

	// A texture still loading is requested and not drawn.
	oC2dScrollBarDesc bar;
	Place(bar);
	bar.m_aoTextures[0] = oCResourceRef(oCTStrLiteral<char>("ui"), oCTStrLiteral<char>("loading.png"));
	// The last argument leaves the texture unloaded. Give is no use here because it makes loaded
	// ones, and a draw would show up as "Pic ?" against the empty log.
	bar.m_aoTextures[0].m_pResource = MakeTexture(8, 8, "loading", false);
	EXPECT_EQ(Preview(bar), std::vector<std::string>{});
}
