// Element styles and the label, picture and animated-picture descriptions:
// the style registry's class filter and order, a label sized from its text
// and filling its height, the older label form, picture texels and the
// sprite sheet's frame limits, and the stored forms.
#include "UiDescFixtures.h"
#include "UiRecording2d.h"

#include "Kernel/Containers/oAlloc.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"
#include "Ui/Descriptions/o2dLabelDesc.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"

namespace
{
	// A second concrete style class beside oCTextStyle, so that the registry can hold two classes
	// under one name. It adds no data of its own; only its class identity matters to the lookups.
	class oCOtherStyle : public oI2dElementStyle
	{
		oREFLECTED_VIRTUAL_CLASS(oCOtherStyle, oI2dElementStyle, 0x7E5A0962)
	};

	class UiDescribedWidgets : public oCUiDrawTest
	{
	protected:
		// The base SetUp has to run first because m_pDesktop is used right after it. The 1920 x
		// 1080 size is what the expected pixel sizes rest on: a height of 0.05 becomes 0.05 x 1080
		// = 54.
		void SetUp() override
		{
			oCUiDrawTest::SetUp();
			m_pDesktop->SetSize(1920, 1080, true);
		}
	};

} // namespace

// The reflection macro in the class declares this function, so it needs a definition; the body is
// empty because the class has no fields to describe.
void oCOtherStyle::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCOtherStyle)

TEST(UiElementStyles, FoundByClassThenNameFirstRegisteredFirst)
{
	// The ids of the three descriptions are the same numbers that the stored headers carry in
	// OlderFormsAndRoundTrips, so the two places must agree.
	oSTestClassRegistration const rows[] = {
		{"oI2dElementStyle", 12668469, "oISerializable", 1, 0, true},
		{"oCTextStyle", 184037338, "oI2dElementStyle", 1, 0, false},
		{"oC2dLabelDesc", 126637338, "oC2dElementDesc", 1, 4, false},
		{"oC2dPictureDesc", 126637343, "oC2dElementDesc", 1, 4, false},
		{"oC2dAnimPictureDesc", 126647341, "oC2dElementDesc", 1, 2, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);

	oC2dElementStyleMgr& mgr = oC2dElementStyleMgr::Grab();
	// Lookups return the addresses of these locals, so the registry refers to the objects
	// themselves. Each one must be unregistered before the test ends, or the shared manager would
	// keep a pointer to a dead object.
	oCOtherStyle other;
	oCTextStyle first, second;
	// With one name for all three, only the class and the order of registration can decide a
	// lookup.
	other.m_sName = first.m_sName = second.m_sName = "Shared";
	mgr.Register2dElemStyle(other);
	mgr.Register2dElemStyle(first);
	mgr.Register2dElemStyle(second);
	EXPECT_EQ(mgr.FindStyleT<oCTextStyle>(oCTStrLiteral<char>("Shared")), &first) << "another class of the name is passed over";
	EXPECT_EQ(mgr.FindStyleT<oCOtherStyle>(oCTStrLiteral<char>("Shared")), &other);
	EXPECT_EQ(mgr.FindStyleT<oI2dElementStyle>(oCTStrLiteral<char>("Shared")), &other) << "derived classes match the base";
	// The name comparison is case-sensitive.
	EXPECT_EQ(mgr.FindStyleT<oCTextStyle>(oCTStrLiteral<char>("shared")), nullptr);

	oC2dLabelDesc label;
	label.m_sTextStyleName = "Shared";
	EXPECT_EQ(&label.GetCurrentTextStyle(), &first) << "a label takes the text style";
	// The label is not touched between these checks: it looks the style up by name on each call,
	// so a change in the registry shows at once.
	mgr.Unregister2dElemStyle(first);
	EXPECT_EQ(&label.GetCurrentTextStyle(), &second) << "then the next one";
	mgr.Unregister2dElemStyle(second);
	// The oCOtherStyle named Shared is still registered at this point, yet the label does not take
	// it, since it accepts text styles only.
	EXPECT_EQ(&label.GetCurrentTextStyle(), &label.m_oTextStyle) << "none left: the embedded one";
	mgr.Unregister2dElemStyle(other);
}

TEST_F(UiDescribedWidgets, LabelIsAsWideAsItsTextAndFillsItsHeight)
{
	oCTStr<char> const text = oCTStrLiteral<char>("abc");
	oCVec2 const dims = m_pFont->GetTextDimensionsF(text, 1.f);
	ASSERT_EQ(dims.m_fX, 3.f * dims.m_fY) << "the fixture font: a text three times as wide as tall";
	oC2dLabelDesc label;
	label.m_sTempText = "abc";
	// The width given is 0, so the 162 pixels expected below come from the text: 0.05 x 1080 = 54
	// high, times the ratio 3.
	label.m_v2Size = oCVec2(0.f, 0.05f);
	label.m_oTextStyle.m_fTextHeight = 0.05f;
	label.m_oTextStyle.m_oFont.m_pResource = m_pFont;
	label.m_oTextStyle.m_cColor = oColors::Red;
	label.m_oTextStyle.m_uHAlign = 2;
	label.m_oTextStyle.m_uVAlign = 0;
	label.m_oTextStyle.m_bJustify = true;
	EXPECT_EQ(label.GetDefaultAspectRatio(), 3.f);
	ASSERT_NE(label.Build(*m_pDesktop), nullptr);
	// Build creates the window and this call lays it out against the desktop, so the size is read
	// only afterwards.
	label.UpdateWindowsRectRec(m_pDesktop->GetRect());
	oCUILabel* window = static_cast<oCUILabel*>(label.GetWindow());
	EXPECT_EQ(window->GetSize(), oCInt2(162, 54));
	EXPECT_NEAR(window->GetTextZoom() * m_pFont->GetLineHeightF(), 54.f, 1e-3f) << "the text fills the height";
	EXPECT_EQ(oStr(window->GetTitle()), "abc");
	EXPECT_EQ(window->GetTextColor(), oColors::Red);
	EXPECT_EQ(window->GetTextHAlign(), oEGfxAlign::Right);
	// One alignment enum serves both axes, so a vertical value of 0 reads back as Left.
	EXPECT_EQ(window->GetTextVAlign(), oEGfxAlign::Left);
	EXPECT_TRUE(window->GetTextJustify());
	EXPECT_TRUE(window->IsMouseTarget());
	label.Destroy(false);
	label.m_oTextStyle.m_oFont.m_pResource.Clear();
}

TEST_F(UiDescribedWidgets, PictureTexelsAndSpriteSheetFrames)
{
	oC2dPictureDesc picture;
	picture.m_oPicture = oCResourceRef(oCTStrLiteral<char>("ui"), oCTStrLiteral<char>("half.png"));
	picture.m_pTexture = MakeTexture(256, 128, "half");
	picture.m_oUvs = oCFloatRect(0.5f, 0.f, 0.5f, 1.f);
	picture.m_bReceiveMouseEvents = true;
	picture._RefreshPictureRatio();
	// The ratio comes from the whole texture, 256 / 128 = 2, and not from the square half that the
	// UVs select.
	EXPECT_EQ(picture.GetDefaultAspectRatio(), 2.f);
	ASSERT_NE(picture.Build(*m_pDesktop), nullptr);
	oCUIPicture* window = static_cast<oCUIPicture*>(picture.GetWindow());
	// Texels x 128, y 0, width 128, height 128.
	EXPECT_EQ(window->GrabUvs().m_av2Uvs[0], oCVec2(0.5f, 0.f));
	// The rectangle holds x, y, width and height, while the window holds corners: the far corner
	// is 0.5 + 0.5 = 1 and 0 + 1 = 1.
	EXPECT_EQ(window->GrabUvs().m_av2Uvs[2], oCVec2(1.f, 1.f));
	EXPECT_TRUE(window->IsMouseTarget());
	EXPECT_FALSE(window->IsFocusOnClick());
	picture.Destroy(false);

	// A texture that is not there: an empty picture, ratio 1, no crash.
	oC2dPictureDesc missing;
	missing.m_oPicture = oCResourceRef(oCTStrLiteral<char>("ui"), oCTStrLiteral<char>("missing.png"));
	// Whatever is written to stderr up to GetCapturedStderr is swallowed and discarded; the test
	// does not check it.
	testing::internal::CaptureStderr();
	missing.OnGameRegister();
	missing._RefreshPictureRatio();
	EXPECT_EQ(missing.GetDefaultAspectRatio(), 1.f) << "no texture: 1";
	ASSERT_NE(missing.Build(*m_pDesktop), nullptr);
	missing.UpdateWindowsRectRec(m_pDesktop->GetRect());
	Render();
	testing::internal::GetCapturedStderr();
	// Without a size of its own the picture covers the whole desktop, even though its ratio is 1.
	EXPECT_EQ(missing.GetWindow()->GetSize(), oCInt2(1920, 1080));
	missing.Destroy(false);
	missing.OnGameUnregister();

	oC2dAnimPictureDesc sheet;
	// The fields are written directly, past any setter limits, so that Ui_SetGridSize has to
	// correct them: 4 x 2 gives frames 0 to 7, and 20, 12 and 15 all drop to 7.
	sheet.m_uEndFrame = 20;
	sheet.m_uStartFrame = 12;
	sheet.m_uStartLoopFrame = 15;
	sheet.Ui_SetGridSize(4, 2);
	EXPECT_EQ(sheet.m_uEndFrame, 7u) << "within the 8 frames";
	EXPECT_EQ(sheet.m_uStartFrame, 7u);
	EXPECT_EQ(sheet.m_uStartLoopFrame, 7u);
	// An empty grid is raised to 1 x 1, which leaves frame 0 as the only valid index.
	sheet.Ui_SetGridSize(0, 0);
	EXPECT_EQ(sheet.m_v2uGridSize, oCUInt2(1u, 1u));
	EXPECT_EQ(sheet.m_uEndFrame, 0u);
	sheet.Ui_SetGridSize(4, 2);
	sheet.Ui_SetEndFrame(6);
	sheet.Ui_SetStartFrame(2);
	// The limit is the end frame 6 and not the sheet's last frame 7, so the end has to be set
	// before this call.
	sheet.Ui_SetStartLoopFrame(9);
	EXPECT_EQ(sheet.m_uStartLoopFrame, 6u);
	// Frame 7 exists in the 4 x 2 sheet but lies beyond the end frame 6.
	sheet.Ui_SetDebugFrame(7);
	EXPECT_EQ(sheet.m_uDebugFrame, 6u) << "past the end: the loop start";

	sheet.m_oPicture = oCResourceRef(oCTStrLiteral<char>("ui"), oCTStrLiteral<char>("sheet.png"));
	sheet.m_pTexture = MakeTexture(128, 64, "sheet");
	// The grid divides the texture: 128 / 4 = 32 wide and 64 / 2 = 32 high.
	EXPECT_EQ(sheet.GetDefaultAspectRatio(), 1.f) << "one frame of 32 x 32";
	ASSERT_NE(sheet.Build(*m_pDesktop), nullptr);
	oCUIAnimPicture* anim = static_cast<oCUIAnimPicture*>(sheet.GetWindow());
	EXPECT_EQ(anim->GrabInput().m_uColumns, 4u);
	EXPECT_EQ(anim->GrabSequence().m_uStartFrame, 2u);
	EXPECT_EQ(anim->GrabSequence().m_uEndFrame, 6u);
	EXPECT_TRUE(anim->IsAutoPlaying());
	sheet.Destroy(false);
}

TEST_F(UiDescribedWidgets, OlderFormsAndRoundTrips)
{
	// Label minor 3: font, text, colour, size, alignments, justify in the label.
	std::string const label3 = oUiDescHeader("oC2dLabelDesc", 126637338, 3) + oUiDescBase("L") +
							   "u|(null)=3\ns|(null)=\ns|(null)=\nu|(null)=4294967295\ns|(null)=\n"
							   "s|(null)=\ns|(null)=\ns|(null)=Hello\nf|(null)=0\nf|(null)=0.5\nf|(null)=1\nf|(null)=1\nf|(null)=0.04\n"
							   "u|(null)=0\nu|(null)=2\nb|(null)=1\n}\n";
	oC2dLabelDesc label;
	// After Hello the text holds four colour floats, the height 0.04, the two alignments and the
	// justify flag. They all land in the embedded m_oTextStyle, although this form stored them in
	// the label.
	ASSERT_TRUE(oTestLoadObject(label, label3, false));
	EXPECT_EQ(oStr(label.m_sTempText), "Hello");
	EXPECT_EQ(label.m_oTextStyle.m_cColor, oCColor(0.f, 0.5f, 1.f, 1.f));
	EXPECT_EQ(label.m_oTextStyle.m_fTextHeight, 0.04f);
	EXPECT_EQ(label.m_oTextStyle.m_uHAlign, 0u);
	EXPECT_EQ(label.m_oTextStyle.m_uVAlign, 2u);
	EXPECT_TRUE(label.m_oTextStyle.m_bJustify);

	// Pictures of minors 0 to 3: what a minor lacks keeps its default.
	struct
	{
		unsigned m_uMinor;
		// Each minor extends the one before it: four colour floats from 1, the mouse flag from 2,
		// the UV rectangle from 3.
		char const* m_sFields;
		oCColor m_oColor;
		bool m_bMouse;
		oCFloatRect m_oUvs;
	} const pictures[] = {
		{0, "", oColors::White, false, {0.f, 0.f, 1.f, 1.f}},
		{1, "f|(null)=1\nf|(null)=0\nf|(null)=0\nf|(null)=1\n", oColors::Red, false, {0.f, 0.f, 1.f, 1.f}},
		{2, "f|(null)=1\nf|(null)=0\nf|(null)=0\nf|(null)=1\nb|(null)=1\n", oColors::Red, true, {0.f, 0.f, 1.f, 1.f}},
		{3, "f|(null)=1\nf|(null)=0\nf|(null)=0\nf|(null)=1\nb|(null)=1\nf|(null)=0.5\nf|(null)=0\nf|(null)=0.5\nf|(null)=1\n", oColors::Red,
			true, {0.5f, 0.f, 0.5f, 1.f}},
	};
	for (auto const& row : pictures)
	{
		SCOPED_TRACE(row.m_uMinor);
		oC2dPictureDesc picture;
		// The row's fields all carry the key (null), so their order alone tells them apart; a new
		// piece has to go where the loader reads it.
		ASSERT_TRUE(oTestLoadObject(picture,
			oUiDescHeader("oC2dPictureDesc", 126637343, row.m_uMinor) + oUiDescBase("P") + "s|(null)=\ns|(null)=\n" + row.m_sFields + "}\n", false));
		EXPECT_EQ(picture.m_cColor, row.m_oColor);
		EXPECT_EQ(picture.m_bReceiveMouseEvents, row.m_bMouse);
		EXPECT_EQ(picture.m_oUvs, row.m_oUvs);
		EXPECT_EQ(picture.GetDefaultAspectRatio(), 1.f);
	}

	// Animated picture minor 0: no debug frame; the loop starts at the start.
	std::string const anim0 = oUiDescHeader("oC2dAnimPictureDesc", 126647341, 0) + oUiDescBase("A") +
							  "s|(null)=\ns|(null)=\nu|(null)=4\nu|(null)=2\nf|(null)=1\nf|(null)=1\nf|(null)=1\nf|(null)=1\nb|(null)=0\n"
							  "u|(null)=3\nu|(null)=7\nf|(null)=6\n}\n";
	oC2dAnimPictureDesc anim;
	ASSERT_TRUE(oTestLoadObject(anim, anim0, false));
	EXPECT_EQ(anim.m_v2uGridSize, oCUInt2(4u, 2u));
	EXPECT_EQ(anim.m_uStartFrame, 3u);
	// The form stores only 3 and 7 as frames, so the loop start is filled from the start frame.
	EXPECT_EQ(anim.m_uStartLoopFrame, 3u);
	EXPECT_EQ(anim.m_uEndFrame, 7u);
	EXPECT_EQ(anim.m_fFps, 6.f);

	// Current forms, in a tree, through both formats.
	oC2dElementDesc root;
	oC2dLabelDesc* l = oNew<oC2dLabelDesc>();
	l->m_sTempText = "Title";
	l->m_sTextStyleName = "Big";
	l->m_oTextStyle.m_fTextHeight = 0.1f;
	oC2dPictureDesc* p = oNew<oC2dPictureDesc>();
	p->m_oUvs = oCFloatRect(0.25f, 0.f, 0.5f, 1.f);
	// This value is set to show that saving does not carry it over: the loaded picture reports 1.
	p->m_fDefaultAspectRatio = 3.f;
	oC2dAnimPictureDesc* a = oNew<oC2dAnimPictureDesc>();
	a->m_uDebugFrame = 5;
	a->m_fFps = 24.f;
	root.AddChild(*l);
	root.AddChild(*p);
	root.AddChild(*a);
	// The same flag goes to the save and the load, since the reader must be told which format it
	// gets.
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oC2dElementDesc back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(root, binary), binary));
		// This stops the test before the indexing below if a child is lost; the casts also rely on
		// the children keeping the order in which they were added.
		ASSERT_EQ(back.GetChildren().GetLength(), 3u);
		auto* bl = static_cast<oC2dLabelDesc*>(back.GetChildren()[0]);
		auto* bp = static_cast<oC2dPictureDesc*>(back.GetChildren()[1]);
		auto* ba = static_cast<oC2dAnimPictureDesc*>(back.GetChildren()[2]);
		ASSERT_EQ(bl->GetMetaClass(), oCTRegisterClass<oC2dLabelDesc>::MetaClass());
		EXPECT_EQ(oStr(bl->m_sTempText), "Title");
		EXPECT_EQ(oStr(bl->m_sTextStyleName), "Big");
		EXPECT_EQ(bl->m_oTextStyle.m_fTextHeight, 0.1f);
		EXPECT_EQ(bp->m_oUvs, oCFloatRect(0.25f, 0.f, 0.5f, 1.f));
		EXPECT_EQ(bp->GetDefaultAspectRatio(), 1.f) << "not cooked: the ratio comes from the texture (none here)";
		EXPECT_EQ(ba->m_uDebugFrame, 5u);
		EXPECT_EQ(ba->m_fFps, 24.f);
	}
}
