// Pictures: readiness of their texture, the sprite sheet's frames and loop,
// the reversed end, the nine-slice call and the material path's corners.

#include "UiRecording2d.h"

#include "Ui/oUIPicture.h"

namespace
{
	// Adds to the drawing fixture a ready-made sprite sheet picture and a clock that the test
	// moves by hand. Frames are judged by the quads in the render log, playback by the picture's
	// own time.
	class UiPictures : public oCUiDrawTest
	{
	protected:
		oCUIAnimPicture* AddSheet()
		{
			oCUIAnimPicture* p = oNew<oCUIAnimPicture>();
			m_pDesktop->AddChild(*p);
			p->SetPosition(10, 10);
			p->SetSize(64, 32, true);
			// Four columns and two rows cut the 128 x 64 texture into cells of 32 x 32, so a frame
			// covers 0.25 by 0.5 in texture coordinates.
			p->GrabInput().m_uColumns = 4;
			p->GrabInput().m_uRows = 2;
			p->GrabInput().m_pTexture = MakeTexture(128, 64, "sheet");
			// Frames run from 0 to 7 at 8 per second, one second in all, and the loop re-enters by
			// way of frame 2.
			p->GrabSequence() = oCUIAnimPictureSequence{0, 2, 7, 8.f, true};
			return p;
		}
		void Step(float dt)
		{
			// The clock moves before the updates run, so the windows see the new time within the
			// same step.
			m_oTime.Increment(dt);
			m_pMgr->CallWindowUpdates(m_oTime);
		}
		oSTime m_oTime;
	};
}

TEST_F(UiPictures, LoadingTextureDrawsNothingThenDraws)
{
	// The last argument leaves the texture uninstalled, so the picture added next finds no size to
	// take over.
	oCTResourcePtr<oCTexture> const texture = MakeTexture(32, 16, "pic", false);
	oCUIPicture* picture = m_pDesktop->AddPicture(texture);
	EXPECT_TRUE(picture->IsAutoWidth()) << "not loaded: not sized to it";
	picture->SetPosition(5, 6);
	picture->SetSize(40, 20, true);
	EXPECT_TRUE(QuadsOf(Render(), "pic").empty());
	ASSERT_TRUE(texture->InstallResource());
	EXPECT_EQ(QuadsOf(Render(), "pic"), std::vector<std::string>{"5,6 45,26 uv 0,0 1,1 a1"});

	oCUIPicture* sized = m_pDesktop->AddPicture(texture);
	EXPECT_EQ(sized->GetSize(), oCInt2(32, 16)) << "a loaded texture sizes the picture";
	EXPECT_EQ(sized->GetMinInternalClientSize(), oCInt2(32, 16));
	EXPECT_FALSE(sized->IsAutoWidth());

	// The last two numbers act as a width and a height: on the 32 x 16 texture, 8/32 and 4/16 give
	// 0.25, and adding 16/32 and 8/16 gives 0.75.
	picture->SetPixelUVs(oCIntRect(8, 4, 16, 8), *texture);
	picture->SetColor(oCColor(1.f, 1.f, 1.f, 0.5f));
	// Both pictures use the same texture, so the second one's quad would otherwise appear in the
	// list compared below.
	sized->HideRightNow();
	EXPECT_EQ(QuadsOf(Render(), "pic"), std::vector<std::string>{"5,6 45,26 uv 0.25,0.25 0.75,0.75 a0.5"});
}

TEST_F(UiPictures, SheetFramesAtTheirTimes)
{
	struct
	{
		float m_fTime;
		uint32_t m_uFrame;
		char const* m_sUvs;
	} const rows[] = {
		{0.f, 0, "uv 0,0 0.25,0.5"},
		{0.4f, 3, "uv 0.75,0 1,0.5"}, // column 3, row 0
		{0.5f, 4, "uv 0,0.5 0.25,1"}, // column 0, row 1
		{5.f, 7, "uv 0.75,0.5 1,1"},  // held at the end frame
	};
	oCUIAnimPicture* p = AddSheet();
	for (auto const& row : rows)
	{
		// The frame is the time multiplied by the rate, cut to a whole number: 0.4 x 8 = 3.2 gives
		// 3. At 5 s the product is 40 and the result stays at 7, so looping is not part of this
		// calculation.
		EXPECT_EQ(oCUIAnimPictureInput::ComputeFrame(p->GrabSequence(), row.m_fTime), row.m_uFrame) << row.m_fTime;
		p->SetTime(row.m_fTime);
		EXPECT_EQ(QuadsOf(Render(), "sheet"), std::vector<std::string>{std::string("10,10 74,42 ") + row.m_sUvs + " a1"}) << row.m_fTime;
	}
	p->GrabInput().m_uColumns = 0;
	EXPECT_TRUE(QuadsOf(Render(), "sheet").empty()) << "no columns: nothing";
}

TEST_F(UiPictures, LoopWrapsToTheLoopStartAndReverseEndsOnce)
{
	oCUIAnimPicture* p = AddSheet();
	int ends = 0;
	// A local struct cannot reach the test's variables, so it carries a pointer to the counter.
	// The handler is bound to this object, which therefore has to live as long as the steps that
	// may call it.
	struct oSEnd
	{
		int* m_pEnds;
		void On(oCUIAnimPicture&) { ++*m_pEnds; }
	} end{&ends};
	p->m_oEndHandler = oCUIAnimPicture::oTEndHandler(&end, &oSEnd::On);
	p->StartAutoPlay();
	ASSERT_TRUE(p->IsRegisteredWithDesktop());
	// Quarter seconds are exact in binary, so four steps reach 1 exactly and the time can be
	// compared for equality. Reaching the end does not wrap yet; the next step, which passes it,
	// does.
	for (int i = 0; i < 4; ++i)
		Step(0.25f);
	EXPECT_EQ(p->GetTime(), 1.f);
	EXPECT_EQ(ends, 0);
	Step(0.25f);
	// The 0.25 s by which the step overshoots the end is not added to the new time.
	EXPECT_EQ(p->GetTime(), 0.375f) << "1 s x (2 - 0 + 1) / 8";
	EXPECT_EQ(ends, 1);

	p->SetReverse(true);
	p->SetTime(0.25f);
	ends = 0;
	Step(0.125f);
	Step(0.125f);
	EXPECT_EQ(p->GetTime(), 0.f);
	EXPECT_EQ(ends, 1);
	Step(0.125f);
	Step(0.125f);
	EXPECT_EQ(p->GetTime(), 0.f);
	EXPECT_EQ(ends, 1) << "resting at 0 does not call the handler again";
}

TEST_F(UiPictures, AutoPlayFollowsVisibilityAndParent)
{
	oCUIAnimPicture* p = AddSheet();
	p->StartAutoPlay();
	Step(0.25f);
	// Hiding and removing differ: a hidden picture registers itself again when shown, while
	// removal from the parent ends auto-play altogether.
	p->HideRightNow();
	EXPECT_FALSE(p->IsRegisteredWithDesktop());
	p->_SetVisible(true, true);
	EXPECT_TRUE(p->IsRegisteredWithDesktop());
	EXPECT_EQ(p->GetTime(), 0.f) << "shown again from the start";
	m_pDesktop->RemoveChild(*p);
	EXPECT_FALSE(p->IsAutoPlaying());
	EXPECT_FALSE(p->IsRegisteredWithDesktop());
	// Once removed, the picture has no parent to free it, so the test does.
	p->DestroyAndDelete();

	oCUIAnimPicture* detached = oNew<oCUIAnimPicture>();
	detached->StartAutoPlay();
	EXPECT_TRUE(detached->IsAutoPlaying());
	EXPECT_FALSE(detached->IsRegisteredWithDesktop()) << "no desktop yet";
	m_pDesktop->AddChild(*detached);
	EXPECT_TRUE(detached->IsRegisteredWithDesktop());
}

TEST_F(UiPictures, SplitPictureCutsTheTextureAndTheWholeRectangle)
{
	oCUISplitPicture* p = oNew<oCUISplitPicture>();
	m_pDesktop->AddChild(*p);
	p->SetPosition(100, 50);
	p->SetSize(200, 80, true);
	p->SetTexture(MakeTexture(64, 48, "panel"));
	p->SetSplits(oCInt2(16, 12), oCInt2(48, 36));
	p->SetBorder(oCInt2(20, 15));
	// The inner corner is the size less the border: 200 - 20 = 180 and 80 - 15 = 65. The last two
	// points are the rectangle's corners on the desktop.
	EXPECT_EQ(Matching(Render(), "Split"), std::vector<std::string>{"Split panel 0,0 16,12 48,36 64,48 20,15 180,65 100,50 300,130 t0,0"});
	p->SetSize(30, 20, true); // smaller than twice the border: corners overlap
	// With 30 x 20 the same subtraction gives 10,5, which lies before the border's 20,15. The
	// values are passed on without clamping.
	EXPECT_EQ(Matching(Render(), "Split"), std::vector<std::string>{"Split panel 0,0 16,12 48,36 64,48 20,15 10,5 100,50 130,70 t0,0"});
	p->SetTexture(oCTResourcePtr<oCTexture>());
	EXPECT_TRUE(Matching(Render(), "Split").empty());
}

// Across, 0 to 800 maps to -1 to 1, so 200 gives 2 x 200 / 800 - 1 = -0.5. Down, the sign flips:
// 150 of 600 gives 1 - 2 x 150 / 600 = 0.5.
TEST_F(UiPictures, MaterialCornersInNormalisedDeviceCoordinates)
{
	struct
	{
		oCInt2 m_i2TopLeft, m_i2BottomRight;
		float m_fLeft, m_fTop, m_fRight, m_fBottom;
	} const rows[] = {
		{oCInt2(0, 0), oCInt2(800, 600), -1.f, 1.f, 1.f, -1.f},
		{oCInt2(200, 150), oCInt2(400, 300), -0.5f, 0.5f, 0.f, 0.f},
	};
	for (auto const& row : rows)
	{
		oC2dUvRect q;
		ASSERT_TRUE(oCUIPicture::ComputeNdcRect(row.m_i2TopLeft, row.m_i2BottomRight, oCInt2(800, 600), q));
		EXPECT_EQ(q.m_fLeft, row.m_fLeft);
		EXPECT_EQ(q.m_fTop, row.m_fTop);
		EXPECT_EQ(q.m_fRight, row.m_fRight);
		EXPECT_EQ(q.m_fBottom, row.m_fBottom);
	}
	oC2dUvRect q;
	// The width would be the divisor, so a zero is reported by the return value.
	EXPECT_FALSE(oCUIPicture::ComputeNdcRect(oCInt2(0, 0), oCInt2(1, 1), oCInt2(0, 600), q)) << "a desktop without a size";
}
