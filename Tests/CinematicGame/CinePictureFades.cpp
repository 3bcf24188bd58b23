// The full-screen picture blocks: the three opacity curves, the hold time's
// limits, the window in the scene's fading layer from loading to unloading,
// a picture changed in the editor, what a block without a scene or with a
// picture that does not load does, and the stored forms.
#include <cmath>

#include "CineScreenFixture.h"
#include "CinematicGame/Screen/oPictureCineBlocs.h"
#include "Support/TestSerialization.h"
#include "Ui/oUIPicture.h"

// Needs no scene, window or texture: the curves are worked out from the time given and the block's
// own duration, hold and fade lengths.
TEST(CinePictureFades, Opacity)
{
	// The values index the blocs array in the loop below, so their order must stay the same as the
	// order of the pointers there.
	enum EKind
	{
		In,
		Out,
		OutIn
	};
	struct oSCase
	{
		char const* m_szWhy;
		EKind m_eKind;
		// The times are seconds counted from the block's start. m_fOut and m_fIn reach only the
		// fade-out-in block, which in turn leaves m_fHold unused.
		float m_fDuration, m_fHold, m_fOut, m_fIn, m_fTime, m_fExpected;
	};
	float const nan = std::nanf("");
	oSCase const cases[] = {
		{"fade-in: held", In, 2.f, 0.5f, 0.f, 0.f, 0.25f, 1.f},
		{"fade-in: the hold's end", In, 2.f, 0.5f, 0.f, 0.f, 0.5f, 1.f},
		{"fade-in: half-way down", In, 2.f, 0.5f, 0.f, 0.f, 1.25f, 0.5f},
		{"fade-in: gone at the end", In, 2.f, 0.5f, 0.f, 0.f, 2.f, 0.f},
		{"fade-in held for the whole block", In, 2.f, 2.f, 0.f, 0.f, 1.9f, 1.f},
		{"fade-in: a time that is not a number gives 0", In, 2.f, 0.5f, 0.f, 0.f, nan, 0.f},
		{"fade-out: from nothing", Out, 2.f, 0.5f, 0.f, 0.f, 0.f, 0.f},
		{"fade-out: half-way up", Out, 2.f, 0.5f, 0.f, 0.f, 0.75f, 0.5f},
		{"fade-out: held from 1.5 s", Out, 2.f, 0.5f, 0.f, 0.f, 1.5f, 1.f},
		{"fade-out: past the end stays clamped", Out, 2.f, 0.f, 0.f, 0.f, 2.5f, 1.f},
		{"fade-out-in: coming in", OutIn, 3.f, 0.f, 1.f, 1.f, 0.5f, 0.5f},
		{"fade-out-in: held", OutIn, 3.f, 0.f, 1.f, 1.f, 1.5f, 1.f},
		{"fade-out-in: going away", OutIn, 3.f, 0.f, 1.f, 1.f, 2.5f, 0.5f},
		{"fade-out-in: gone at the end", OutIn, 3.f, 0.f, 1.f, 1.f, 3.f, 0.f},
		{"fade-out-in with O = 0: opaque from the start", OutIn, 3.f, 0.f, 0.f, 1.f, 0.f, 1.f},
		{"fade-out-in with O = 0: then the fade-away", OutIn, 3.f, 0.f, 0.f, 1.f, 2.5f, 0.5f},
		{"fade-out-in ignores the hold time", OutIn, 3.f, 2.f, 1.f, 1.f, 0.5f, 0.5f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCPictureCineBlocFadeIn in;
		oCPictureCineBlocFadeOut out;
		oCPictureCineBlocFadeOutIn outIn;
		oIPictureDurationCineBloc* blocs[] = {&in, &out, &outIn};
		oIPictureDurationCineBloc& bloc = *blocs[c.m_eKind];
		// The duration has to come before the hold time, because the setter limits the hold to the
		// duration of that moment and a new block lasts 1 s. The other way round, the hold of 2 s
		// would be cut to 1 s, and the row at 1.9 s would give about 0.1 instead of 1.
		bloc.SetDuration(c.m_fDuration);
		bloc.Ui_SetTimeToStayStill(c.m_fHold);
		// Written on every pass, whichever block the row picks, which spares a branch; the other
		// two blocks are not touched by it.
		outIn.m_fFadeOutDuration = c.m_fOut;
		outIn.m_fFadeInDuration = c.m_fIn;
		// The comparison also fails when the opacity is itself not a number, so the row with that
		// time proves that a real 0 comes back.
		EXPECT_NEAR(bloc.ComputeOpacity(c.m_fTime), c.m_fExpected, 1e-6f);
	}
}

TEST(CinePictureFades, HoldTimeStaysInsideTheBlock)
{
	struct oSCase
	{
		char const* m_szWhy;
		float m_fValue, m_fExpected;
	};
	oSCase const cases[] = {
		{"inside", 0.4f, 0.4f},
		{"past the duration: the duration", 3.f, 1.f},
		{"negative: 0", -1.f, 0.f},
		{"not a number: 0", std::nanf(""), 0.f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCPictureCineBlocFadeIn bloc; // 1 s by default
		bloc.Ui_SetTimeToStayStill(c.m_fValue);
		// An exact comparison is right here: the setter either keeps the value as given or puts
		// one of the two limits in its place.
		EXPECT_EQ(bloc.GetTimeToStayStill(), c.m_fExpected);
	}
}

TEST(CinePictureFades, EditorPoints)
{
	oCPictureCineBlocFadeOutIn bloc;
	bloc.SetDuration(3.f);
	bloc.m_fFadeOutDuration = 0.5f;
	bloc.m_fFadeInDuration = 1.f;
	oCTVector<oCVec2> points;
	bloc.GetUiPoints(points);
	// The checks below index the array, so a wrong count has to end the test here.
	ASSERT_EQ(points.GetLength(), 4u);
	// The y axis runs against the opacity: the held stretch lies at y = 0 and the clear end at y =
	// 1. The hold begins at the fade-out's length, 0.5 s, and ends at 3 - 1 = 2 s.
	EXPECT_EQ(points[1], oCVec2(0.5f, 0.f));
	EXPECT_EQ(points[2], oCVec2(2.f, 0.f));
	EXPECT_EQ(points[3], oCVec2(3.f, 1.f));
}

// The picture lives in the fading layer from loading to unloading, shown
// only inside the block, covering the layer, its opacity on the curve.
TEST_F(CineScreenResources, APictureFadeCoversTheFadingLayer)
{
	m_oScene.m_bLayers = true;
	// Starts at 1 s and lasts 2 s, so there is time before the block in which the window exists
	// but must not show.
	oCPictureCineBlocFadeIn& fade = Add<oCPictureCineBlocFadeIn>(1.f, 2.f);
	fade.Ui_SetTexture(Texture("Black.png"));
	fade.Ui_SetTimeToStayStill(0.5f);
	fade.m_oColor = oCColor(0.5f, 0.25f, 1.f, 1.f);
	EXPECT_EQ(fade.GetWindow(), nullptr) << "the data is not loaded yet";
	Play();
	// Kept across the steps to prove that the block holds on to one window. After the unloading it
	// must not be followed any more.
	oCUIPicture* window = fade.GetWindow();
	ASSERT_NE(window, nullptr);
	oCUIWindow& hud = *Layer(oCScreenTestScene::c_uHud);
	EXPECT_EQ(window->GetParent(), &hud);
	EXPECT_FALSE(window->IsVisible()) << "hidden before the block";
	// A picture over the whole layer could otherwise catch the mouse in place of the windows
	// around it.
	EXPECT_FALSE(window->IsMouseTarget());
	EXPECT_EQ(window->GetColor(), fade.m_oColor);
	Step(1.f);
	EXPECT_TRUE(window->IsVisible());
	EXPECT_EQ(window->GetRect().m_i2Size, hud.GetClientSize()) << "fitted to the layer";
	EXPECT_FLOAT_EQ(window->GetAlpha(), 1.f);
	// Now 1.25 s into the block: (2 - 1.25) / (2 - 0.5) = 0.5.
	Step(1.25f);
	EXPECT_FLOAT_EQ(window->GetAlpha(), 0.5f);
	// The playhead reaches 3.25 s, past the block's end at 3 s.
	Step(1.f);
	EXPECT_FALSE(fade.IsEntered());
	EXPECT_FALSE(window->IsVisible()) << "hidden again after the block";
	EXPECT_EQ(fade.GetWindow(), window) << "kept until the data unloads";
	m_oCine.UnloadBlocsData();
	EXPECT_EQ(fade.GetWindow(), nullptr);
	EXPECT_EQ(hud.GetChildren().GetLength(), 0u);
}

TEST_F(CineScreenResources, AFadeOutStartsClearAndTheEditorMaySwapItsPicture)
{
	m_oScene.m_bLayers = true;
	// Starts at 0 s, so Play alone enters it and the opacity of 0 can be checked before any step.
	oCPictureCineBlocFadeOut& fade = Add<oCPictureCineBlocFadeOut>(0.f, 2.f);
	fade.Ui_SetTexture(Texture("Black.png"));
	Play();
	ASSERT_NE(fade.GetWindow(), nullptr);
	EXPECT_TRUE(fade.GetWindow()->IsVisible());
	EXPECT_FLOAT_EQ(fade.GetWindow()->GetAlpha(), 0.f);
	Step(0.5f);
	// No hold time is set, so the rise takes the full 2 s: 0.5 / 2 = 0.25.
	EXPECT_FLOAT_EQ(fade.GetWindow()->GetAlpha(), 0.25f);
	// A new picture while entered: the same window shows it, still visible.
	fade.Ui_SetTexture(Texture("CinematicTitleCard.png"));
	ASSERT_NE(fade.GetWindow(), nullptr);
	EXPECT_EQ(fade.GetWindow()->GetTexture().Get(), fade.GetTexture().Get());
	// The size tells the new picture from the old one; the check before it would also pass if
	// neither the block nor the window had changed.
	EXPECT_EQ(fade.GetTexture()->GetSize(), oCUInt2(320, 80)) << "the title card";
	EXPECT_TRUE(fade.GetWindow()->IsVisible());
	// No picture: no window.
	fade.Ui_SetTexture(oCResourceRef());
	EXPECT_EQ(fade.GetWindow(), nullptr);
	// A picture again, outside the block this time: made hidden.
	Step(2.f);
	// The playhead stands at 2.5 s, past the end at 2 s, but the data is still loaded. The setter
	// therefore makes a window at once and takes its visibility from whether the block is entered.
	fade.Ui_SetTexture(Texture("Black.png"));
	ASSERT_NE(fade.GetWindow(), nullptr);
	EXPECT_FALSE(fade.GetWindow()->IsVisible());
}

TEST_F(CineScreenResources, PictureBlocksThatCannotShowStayEmpty)
{
	// A picture that does not load: an error, no window.
	oCPictureCineBlocFadeOutIn& missing = Add<oCPictureCineBlocFadeOutIn>(0.f, 1.f);
	missing.Ui_SetTexture(Texture("NoSuchPicture.png"));
	::testing::internal::CaptureStderr();
	// The error is written while Play runs, so the capture is kept around this call alone.
	Play();
	std::string const err = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(err.find("NoSuchPicture.png] does not load"), std::string::npos) << err;
	EXPECT_EQ(missing.GetWindow(), nullptr);
	Step(0.5f);
	// The block runs through its span like any other, so its updates have to cope with having no
	// window.
	EXPECT_TRUE(missing.IsEntered());
	m_oCine.UnloadBlocsData();

	// A cinematic without a scene: loads, plays and unloads without a window.
	oCCinematic alone;
	oCPictureCineBlocFadeIn& fade = *oNew<oCPictureCineBlocFadeIn>();
	fade.Ui_SetTexture(Texture("Black.png"));
	alone.AddBloc(fade);
	alone.LoadBlocsData();
	// The picture did load, so the missing window below comes from the missing scene and not from
	// the texture.
	EXPECT_NE(fade.GetTexture().Get(), nullptr);
	EXPECT_EQ(fade.GetWindow(), nullptr);
	alone.GrabPlayer().Restart(false, 0.f, true);
	// Half a second lies inside the block's default length of 1 s.
	alone.GrabPlayer()._ForceUpdate(0.5f);
	EXPECT_TRUE(fade.IsEntered());
	alone.GrabPlayer().Stop();
	alone.UnloadBlocsData();
}

TEST(CinePictureFades, ThePictureAndItsTintHaveTheirOwnEditorIds)
{
	oIMetaClass const& meta = *oCTRegisterClass<oIPictureDurationCineBloc>::MetaClass();
	oIMetaField const* picture = meta.FindField(110988096, false);
	oIMetaField const* tint = meta.FindField(oIPictureDurationCineBloc::c_uColorId, false);
	ASSERT_NE(picture, nullptr);
	ASSERT_NE(tint, nullptr);
	// The lookup goes by id, so two fields sharing one id would give the same pointer twice.
	EXPECT_NE(picture, tint);
}

TEST(CinePictureFades, StoredForms)
{
	// The four times differ from one another, so fields read back in the wrong order would show.
	// They are also exact in binary, which lets the checks below compare without a tolerance.
	oCPictureCineBlocFadeOutIn bloc;
	bloc.SetDuration(3.f);
	bloc.Ui_SetTexture(oCResourceRef(oCTStrLiteral<char>("Textures"), oCTStrLiteral<char>("Black.png")));
	bloc.Ui_SetTimeToStayStill(0.5f);
	bloc.m_oColor = oCColor(1.f, 0.5f, 0.f, 1.f);
	bloc.m_fFadeOutDuration = 0.25f;
	bloc.m_fFadeInDuration = 0.75f;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCPictureCineBlocFadeOutIn back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(bloc, binary), binary));
		EXPECT_EQ(back.GetDuration(), 3.f);
		EXPECT_EQ(back.Ui_GetTexture().GetPath(), bloc.Ui_GetTexture().GetPath());
		EXPECT_EQ(back.GetTimeToStayStill(), 0.5f);
		EXPECT_EQ(back.m_oColor, bloc.m_oColor);
		EXPECT_EQ(back.m_fFadeOutDuration, 0.25f);
		EXPECT_EQ(back.m_fFadeInDuration, 0.75f);
	}
}

// Minor 0 stored the picture alone, minor 1 added the hold time; the tint
// came with minor 2.
TEST(CinePictureFades, OlderStoredMinors)
{
	struct oSCase
	{
		char const* m_szWhy;
		char const* m_szMinor;
		// Lines added after the common ones. The fields carry no names in the text, so their place
		// in the list decides which member gets which value.
		std::vector<std::string> m_asExtra;
		float m_fHold;
	};
	oSCase const cases[] = {
		{"minor 0: no hold time, white", "1.0", {}, 0.f},
		{"minor 1: the hold time, white", "1.1", {"f|(null)=0.25"}, 0.25f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// The order is the duration, then the picture's folder and its file name.
		std::vector<std::string> fields = {"f|(null)=2", "s|(null)=Textures", "s|(null)=Black.png"};
		fields.insert(fields.end(), c.m_asExtra.begin(), c.m_asExtra.end());
		// The class chain runs from the base to the block's own class, and only the picture
		// class's minor changes between the rows.
		std::string const text = oCineTypedBlocText({"oIDurationCineBloc[20520189](1.0)<[20520188]",
														std::string("oIPictureDurationCineBloc[20520190](") + c.m_szMinor + ")<[20520189]",
														"oCPictureCineBlocFadeIn[111331870](1.0)<[20520190]"},
			fields);
		oCPictureCineBlocFadeIn bloc;
		bloc.m_oColor = oColors::Red;
		ASSERT_TRUE(oTestLoadObject(bloc, text, false)) << text;
		EXPECT_EQ(bloc.GetDuration(), 2.f);
		EXPECT_EQ(bloc.Ui_GetTexture().GetPath(), oCTStrLiteral<char>("Black.png"));
		// With minor 0 there is nothing to read, so the hold time has to stay at the new block's
		// 0.
		EXPECT_EQ(bloc.GetTimeToStayStill(), c.m_fHold);
	}
}
