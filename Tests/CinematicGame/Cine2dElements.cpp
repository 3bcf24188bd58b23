// The 2D text and picture blocks on a 1920 x 1080 desktop: the fade table,
// placement from reference, pivot and size (an 8 x 4 picture), the window's
// life over the block, the shown sentence with its bounds, values that are
// not numbers, and the stored forms (minor 0 typed by hand).
#include <cmath>

#include "CineScreenFixture.h"
#include "CinematicGame/Screen/o2dElementCineBlocs.h"
#include "Support/TestSerialization.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"

namespace
{
	oCResourceRef CineTexts() { return oCResourceRef(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Cinematics.csv")); }
} // namespace

TEST(Cine2dElements, Opacity)
{
	struct oSCase
	{
		char const* m_szWhy;
		float m_fDuration, m_fFade, m_fTime, m_fExpected;
	};
	// In the fading-out row the fade begins at 2 - 0.5 = 1.5, so at 1.75 half of it has run. With
	// a fade of 0 the opacity must be 1 even at time 0, not the result of a division by 0.
	oSCase const cases[] = {
		{"fades overlap: the fade-out is tested first, 1 - 0.3 / 0.8", 1.f, 0.8f, 0.5f, 0.625f},
		{"fading in", 2.f, 0.5f, 0.25f, 0.5f},
		{"between the fades", 2.f, 0.5f, 1.f, 1.f},
		{"fading out", 2.f, 0.5f, 1.75f, 0.5f},
		{"no fade: shown at the start", 2.f, 0.f, 0.f, 1.f},
		{"no fade: shown in the middle", 2.f, 0.f, 1.f, 1.f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCCineBloc2dText bloc;
		bloc.SetDuration(c.m_fDuration);
		bloc.m_fFadeDuration = c.m_fFade;
		EXPECT_NEAR(bloc.ComputeOpacity(c.m_fTime), c.m_fExpected, 1e-6f);
	}
}

TEST_F(CineScreenResources, PicturePlacement)
{
	struct oSCase
	{
		char const* m_szWhy;
		float m_fPosX, m_fPosY, m_fSizeX, m_fSizeY;
		// One number sets the alignment of all four fields: 0 is left or top, 1 the centre, 2
		// right or bottom.
		unsigned m_uAlign; // reference and pivot, both axes
		oCIntRect m_oExpected;
	};
	// Position and size are fractions of the desktop: 0.5 of 1920 x 1080 is (960, 540). A size of
	// 0 is worked out instead, from the other size and the aspect, or from the picture if both are
	// 0. Centred, half the 8 x 4 picture is taken off: 960 - 4 = 956 and 540 - 2 = 538. At the
	// right and bottom all of it is: 1912 and 1076.
	oSCase const cases[] = {
		{"defaults: the picture's own size, its top-left at the centre", 0.5f, 0.5f, 0.f, 0.f, 0, oCIntRect(oCInt2(960, 540), oCInt2(8, 4))},
		{"half the width, a quarter of the height", 0.5f, 0.5f, 0.5f, 0.25f, 0, oCIntRect(oCInt2(960, 540), oCInt2(960, 270))},
		{"a fifth of the height, the width by the aspect (2)", 0.5f, 0.5f, 0.f, 0.2f, 0, oCIntRect(oCInt2(960, 540), oCInt2(432, 216))},
		{"half the width, the height by the aspect", 0.5f, 0.5f, 0.5f, 0.f, 0, oCIntRect(oCInt2(960, 540), oCInt2(960, 480))},
		{"centred reference and pivot at 0: centred", 0.f, 0.f, 0.f, 0.f, 1, oCIntRect(oCInt2(956, 538), oCInt2(8, 4))},
		{"right and bottom: the bottom-right corner", 0.f, 0.f, 0.f, 0.f, 2, oCIntRect(oCInt2(1912, 1076), oCInt2(8, 4))},
		{"any other alignment counts as right", 0.f, 0.f, 0.f, 0.f, 7, oCIntRect(oCInt2(1912, 1076), oCInt2(8, 4))},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCCinematic cine;
		oCCineBloc2dPicture& picture = *oNew<oCCineBloc2dPicture>();
		// From here the cinematic owns the block; the reference stays good for the rest of the
		// pass.
		cine.AddBloc(picture);
		picture.SetTexRef(Texture("Checker.png"));
		picture.m_fPosX = c.m_fPosX;
		picture.m_fPosY = c.m_fPosY;
		picture.m_fSizeX = c.m_fSizeX;
		picture.m_fSizeY = c.m_fSizeY;
		picture.m_eHReference = picture.m_eVReference = picture.m_eHPivot = picture.m_eVPivot = c.m_uAlign;
		cine.LoadBlocsData();
		// The first step runs at once and enters the block, which creates the window with the
		// placement set above.
		cine.GrabPlayer().Restart(false, 0.f, true);
		ASSERT_NE(picture.GetWindow(), nullptr);
		EXPECT_EQ(picture.GetWindow()->GetParent(), m_pDesktop) << "desktop 0";
		EXPECT_EQ(picture.GetWindow()->GetRect(), c.m_oExpected);
		cine.GrabPlayer().Stop();
		EXPECT_EQ(picture.GetWindow(), nullptr) << "gone when the block exits";
		cine.UnloadBlocsData();
	}
}

TEST_F(CineScreenResources, APictureZoomsAndFollowsTheDesktop)
{
	oCCineBloc2dPicture& picture = Add<oCCineBloc2dPicture>(0.f, 2.f);
	picture.SetTexRef(Texture("Checker.png"));
	// With both sizes at 0 the zoom scales the picture's own size: 8 x 4 becomes 32 x 16.
	picture.SetZoom(4.f);
	// Only the horizontal axis is centred: x is 960 - 16 = 944. The vertical axis keeps its
	// defaults, with the top edge at half the height, 540.
	picture.m_eHReference = picture.m_eHPivot = 1;
	picture.m_fPosX = 0.f;
	Play();
	ASSERT_NE(picture.GetWindow(), nullptr);
	EXPECT_EQ(picture.GetWindow()->GetRect(), oCIntRect(oCInt2(944, 540), oCInt2(32, 16)));
	EXPECT_FLOAT_EQ(picture.GetWindow()->GetAlpha(), 0.f) << "the first step starts the fade-in";
	// The new desktop size shows in the window after the next step: x is 640 - 16 = 624 and y is
	// 360.
	m_pDesktop->SetSize(1280, 720, true);
	Step(0.25f);
	EXPECT_EQ(picture.GetWindow()->GetRect(), oCIntRect(oCInt2(624, 360), oCInt2(32, 16)));
	EXPECT_FLOAT_EQ(picture.GetWindow()->GetAlpha(), 0.5f);
	// A new size while shown rebuilds the window with its opacity.
	picture.SetSizeY(0.5f);
	// The window is fetched again, because setting the size replaced the one seen before.
	ASSERT_NE(picture.GetWindow(), nullptr);
	// Half of 720 is 360, and the aspect of 2 gives the width 720. The zoom of 4 plays no part
	// once a size is set.
	EXPECT_EQ(picture.GetWindow()->GetRect().m_i2Size, oCInt2(720, 360));
	EXPECT_FLOAT_EQ(picture.GetWindow()->GetAlpha(), 0.5f);
}

TEST_F(CineScreenResources, TheShownText)
{
	struct oSCase
	{
		char const* m_szWhy;
		bool m_bTable;
		char const* m_szId; // null: an index past the table's end
		char const* m_szExpected;
		char const* m_szError;
	};
	oSCase const cases[] = {
		{"no table: the literal text", false, "", "Literal", nullptr},
		{"a sentence of the table", true, "CINE_TITLE_CARD", "The Tarn at dusk", nullptr},
		{"an index past the end: a marker and an error", true, nullptr, "<local sentence index invalid>", "past the end"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCCinematic cine;
		oCCineBloc2dText& text = *oNew<oCCineBloc2dText>();
		cine.AddBloc(text);
		text.m_sText = oCTStrLiteral<char>("Literal");
		if (c.m_bTable)
			text.m_rLocalText = CineTexts();
		cine.LoadBlocsData();
		// The index is set after the data is loaded but before the start, since the sentence is
		// read when the window is created.
		if (c.m_bTable)
		{
			oCTResourcePtr<oCLocalText> table = oCLocalText::Request(CineTexts(), oCRscRequest());
			// A table that fell back to default content would make the index lookup below
			// meaningless.
			ASSERT_FALSE(table->IsDefaultLoaded());
			// Three beyond the number of sentences, so the index is past the end however long the
			// table is.
			text.m_uSentenceIndex = c.m_szId ? table->FindIndexFromId(oCTStr<char>(c.m_szId)) : table->GetSentencesCount() + 3;
		}
		::testing::internal::CaptureStderr();
		cine.GrabPlayer().Restart(false, 0.f, true);
		std::string const err = ::testing::internal::GetCapturedStderr();
		// The cast gives null for a missing window as well as for one that is not a label, so the
		// next check covers both.
		oCUILabel* label = dynamic_cast<oCUILabel*>(text.GetWindow());
		ASSERT_NE(label, nullptr);
		EXPECT_EQ(std::string(label->GetTitle().GetPtr()), c.m_szExpected);
		EXPECT_EQ(label->GetTextColor(), oColors::White);
		EXPECT_EQ(label->GetTextHAlign(), oEGfxAlign::Center);
		// Rows without an expected error require silence, so a stray message fails them too.
		if (c.m_szError)
			EXPECT_NE(err.find(c.m_szError), std::string::npos) << err;
		else
			EXPECT_EQ(err, "");
		oCTString<char> name;
		text.BuildShortName(name);
		// The short name is the sentence's id when the index is valid. Without a table, or with an
		// index past the end, it falls back to the literal text. The null test comes before the
		// read of the first character.
		EXPECT_EQ(std::string(name.GetPtr()), c.m_szId && *c.m_szId ? c.m_szId : "Literal");
		cine.GrabPlayer().Stop();
		cine.UnloadBlocsData();
	}
}

TEST_F(CineScreenResources, SizesThatAreNotNumbersKeepTheWindowHidden)
{
	oCCineBloc2dPicture& picture = Add<oCCineBloc2dPicture>(0.f, 2.f);
	picture.SetTexRef(Texture("Checker.png"));
	// Placement cannot be worked out from this width, so the window is created but stays hidden.
	picture.m_fSizeX = std::nanf("");
	::testing::internal::CaptureStderr();
	Play();
	Step(0.5f);
	std::string const err = ::testing::internal::GetCapturedStderr();
	ASSERT_NE(picture.GetWindow(), nullptr);
	EXPECT_FALSE(picture.GetWindow()->IsVisible());
	EXPECT_NE(err.find("not a number"), std::string::npos) << err;
	// The first and the last match are at the same place, so the message occurs once although two
	// steps ran.
	EXPECT_EQ(err.find("not a number"), err.rfind("not a number")) << "said once, not every frame";
}

TEST_F(CineScreenResources, APictureThatDoesNotLoadShowsNothing)
{
	oCCineBloc2dPicture& picture = Add<oCCineBloc2dPicture>(0.f, 2.f);
	picture.SetTexRef(Texture("NoSuchPicture.png"));
	::testing::internal::CaptureStderr();
	Play();
	std::string const err = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(err.find("NoSuchPicture.png] does not load"), std::string::npos) << err;
	// A missing texture does not keep the block from being entered; it only has no window, which
	// callers must expect.
	EXPECT_TRUE(picture.IsEntered());
	EXPECT_EQ(picture.GetWindow(), nullptr);
	EXPECT_EQ(m_pDesktop->GetChildren().GetLength(), 1u) << "only the game UI desktop";
}

TEST(Cine2dElements, StoredForms)
{
	oCCineBloc2dText text;
	text.m_fPosX = 0.1f;
	text.m_fPosY = 0.2f;
	text.SetDuration(3.f);
	text.m_fFadeDuration = 0.25f;
	text.m_fSizeX = 0.5f;
	text.m_fSizeY = 0.125f;
	// Neighbouring alignments differ, as do the two of each axis, so a reader that swaps axes, or
	// reference with pivot, is caught.
	text.m_eHReference = 2;
	text.m_eVReference = 1;
	text.m_eHPivot = 1;
	text.m_eVPivot = 2;
	text.m_bMustFitParent = false;
	text.m_sText = oCTStrLiteral<char>("Hello");
	text.m_fTextZoom = 2.f;
	text.m_oColor = oColors::Red;
	text.m_rLocalText = CineTexts();
	text.m_uSentenceIndex = 3;
	text.m_rFont = oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("SystemFont.fnt"));
	oCCineBloc2dPicture picture;
	picture.SetTexRef(oCResourceRef(oCTStrLiteral<char>("Textures"), oCTStrLiteral<char>("Checker.png")));
	picture.SetZoom(3.f);
	// Both forms must give back the same values. Floats are compared exactly, so the text form has
	// to write enough digits for 0.1f to return unchanged.
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		// A fresh block in each pass, so no value can be left from the pass before.
		oCCineBloc2dText back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(text, binary), binary));
		EXPECT_EQ(back.m_fPosX, 0.1f);
		EXPECT_EQ(back.m_fPosY, 0.2f);
		EXPECT_EQ(back.GetDuration(), 3.f);
		EXPECT_EQ(back.m_fFadeDuration, 0.25f);
		EXPECT_EQ(back.m_fSizeX, 0.5f);
		EXPECT_EQ(back.m_fSizeY, 0.125f);
		EXPECT_EQ(back.m_eHReference, 2u);
		EXPECT_EQ(back.m_eVReference, 1u);
		EXPECT_EQ(back.m_eHPivot, 1u);
		EXPECT_EQ(back.m_eVPivot, 2u);
		EXPECT_FALSE(back.m_bMustFitParent);
		EXPECT_EQ(back.m_sText, text.m_sText);
		EXPECT_EQ(back.m_fTextZoom, 2.f);
		EXPECT_EQ(back.m_oColor, oColors::Red);
		EXPECT_EQ(back.m_rLocalText.GetPath(), text.m_rLocalText.GetPath());
		EXPECT_EQ(back.m_uSentenceIndex, 3u);
		EXPECT_EQ(back.m_rFont.GetPath(), text.m_rFont.GetPath());
		oCCineBloc2dPicture backPicture;
		ASSERT_TRUE(oTestLoadObject(backPicture, oTestSaveObject(picture, binary), binary));
		EXPECT_EQ(backPicture.GetTexRef().GetPath(), picture.GetTexRef().GetPath());
		EXPECT_EQ(backPicture.GetZoom(), 3.f);
	}
}

// Minor 0 stored position, duration and fade only and meant a centred
// window: (0.5, 0.5) reads as position 0 with centred alignments; minor 1
// has no must-fit flag (kept set).
TEST(Cine2dElements, OlderStoredMinors)
{
	oCCineBloc2dText zero;
	// The fields are read by position: x, y, duration, fade, then the text, its zoom and the four
	// colour parts. There is no size, alignment, table or font in this minor.
	std::string text = oCineTypedBlocText({"oICineBloc2dElement[38834579](1.0)<[20520188]", "oCCineBloc2dText[38834598](1.0)<[38834579]"},
		{"f|(null)=0.5", "f|(null)=0.5", "f|(null)=4", "f|(null)=1", "s|(null)=Old", "f|(null)=1.5", "f|(null)=1", "f|(null)=0", "f|(null)=0",
			"f|(null)=1"});
	ASSERT_TRUE(oTestLoadObject(zero, text, false)) << text;
	// The stored 0.5 becomes 0 because the centred reference already supplies the half; keeping
	// both would move the window off the centre.
	EXPECT_EQ(zero.m_fPosX, 0.f);
	EXPECT_EQ(zero.m_fPosY, 0.f);
	EXPECT_EQ(zero.GetDuration(), 4.f);
	EXPECT_EQ(zero.m_fFadeDuration, 1.f);
	EXPECT_EQ(zero.m_eHReference, 1u);
	EXPECT_EQ(zero.m_eVPivot, 1u);
	EXPECT_EQ(zero.m_fSizeX, 0.f);
	EXPECT_EQ(std::string(zero.m_sText.GetPtr()), "Old");
	EXPECT_EQ(zero.m_fTextZoom, 1.5f);
	EXPECT_EQ(zero.m_oColor, oCColor(1.f, 0.f, 0.f, 1.f));
	EXPECT_TRUE(zero.m_rLocalText.IsEmpty());

	// The base's old class name at version 1.0 still reads.
	std::string renamed = text;
	// 19 is the length of the old text to replace. Only the name in the class line changes; the id
	// in brackets stays the same.
	renamed.replace(renamed.find("oICineBloc2dElement"), 19, "oCCineBloc2dElement");
	oCCineBloc2dText old;
	ASSERT_TRUE(oTestLoadObject(old, renamed, false)) << renamed;
	EXPECT_EQ(old.m_eHPivot, 1u);

	oCCineBloc2dPicture one;
	// Set before the read, which must leave it alone because the file has no value for it.
	one.m_bMustFitParent = true;
	// After the position, duration and fade come the two sizes and four alignments: horizontal and
	// vertical reference, then horizontal and vertical pivot. The picture's own fields follow, its
	// texture and zoom.
	text = oCineTypedBlocText({"oICineBloc2dElement[38834579](1.1)<[20520188]", "oCCineBloc2dPicture[38835313](1.0)<[38834579]"},
		{"f|(null)=0.25", "f|(null)=0.75", "f|(null)=2", "f|(null)=0.5", "f|(null)=0.5", "f|(null)=0", "u|(null)=2", "u|(null)=2", "u|(null)=0",
			"u|(null)=1", "s|(null)=Textures", "s|(null)=Checker.png", "f|(null)=2"});
	ASSERT_TRUE(oTestLoadObject(one, text, false)) << text;
	EXPECT_EQ(one.m_fPosX, 0.25f) << "not moved: only minor 0 meant centred";
	EXPECT_EQ(one.m_fSizeX, 0.5f);
	EXPECT_EQ(one.m_eHReference, 2u);
	EXPECT_EQ(one.m_eVPivot, 1u);
	EXPECT_TRUE(one.m_bMustFitParent);
	EXPECT_EQ(one.GetZoom(), 2.f);
}
