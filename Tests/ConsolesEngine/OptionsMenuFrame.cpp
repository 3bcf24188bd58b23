// An options menu drawn on Mesa at 1280 x 720 from the cooked TarnResources/:
// the menu screen (Menus/OptionsMenu.level.ot) with three rows built from
// the row screen (Menus/OptionElement.level.ot), named by the sentences of
// Texts/Options.csv: a toggle on, a ratio at 50 % with its bar, and a
// multiple choice at its middle entry; the first row selected. The frame is
// compared with a golden PNG: every channel within 2, at most 0.5 % of the
// pixels off. Regenerate it with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/ConsolesEngine/TestConsolesEngine --gtest_filter='OptionsMenuFrame.*'

#include <gtest/gtest.h>

#include "GlEngine/Gl2dFrameTest.h"
#include "Localization/oLocalText.h"
#include "OptionsMenuFixture.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oGfxView.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUIScroll.h"
#include "Ui/oUISkin.h"

namespace
{
	class oCOptionsGlFrame : public oCGl2dFrameTest
	{
	protected:
		oCOptionsGlFrame() : oCGl2dFrameTest(oCUInt2(1280u, 720u), oCColor(0.f, 0.f, 0.f, 1.f)) {}
	};

	class OptionsMenuFrame : public oCTOptionsMenuFixture<oCOptionsGlFrame>
	{
	protected:
		void SetUp() override
		{
			oCTOptionsMenuFixture<oCOptionsGlFrame>::SetUp();
			if (!HasFatalFailure())
				m_oUi._LoadFonts();
		}
		// The skin's texture and font and the texts go before the libraries stop.
		void ReleaseResources() override
		{
			m_pTexts = oCTResourcePtr<oCLocalText>();
			m_oUi.GrabSkin().SetUiTexture(oCTResourcePtr<oCTexture>());
			m_oUi.GrabSkin().SetFont(oCTResourcePtr<oCFont>());
		}
		oCTStr<char> Sentence(char const* id) const
		{
			unsigned const row = m_pTexts ? m_pTexts->FindIndexFromId(oCTStr<char>(id)) : oCLocalText::c_uNoRow;
			return row == oCLocalText::c_uNoRow ? oCTStr<char>() : oCTStr<char>(m_pTexts->GetSentence(row));
		}

		oCTResourcePtr<oCLocalText> m_pTexts;
	};
} // namespace

TEST_F(OptionsMenuFrame, AToggleARatioAtHalfAndAMultipleChoice)
{
	m_pTexts = oCLocalText::Request(oCResourceRef(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Options.csv")), oCRscRequest::Default);
	ASSERT_TRUE(m_pTexts);
	bool subtitles = true;
	float volume = 0.5f;
	unsigned camera = 1;
	oCTVector<oCTString<char>> cameras;
	for (char const* id : {"OPTIONS_CAMERA_FOLLOW", "OPTIONS_CAMERA_FIXED", "OPTIONS_CAMERA_FREE"})
		cameras.AddCopy(oCTString<char>(Sentence(id)));
	auto* toggle = Row(&oCGameOptionsMenuGs::AddToggleOption);
	toggle->Init(Sentence("OPTIONS_SUBTITLES"), &subtitles, Sentence("OPTIONS_ON"), Sentence("OPTIONS_OFF"));
	auto* ratio = Row(&oCGameOptionsMenuGs::AddRatioOption);
	ratio->Init(Sentence("OPTIONS_MUSIC_VOLUME"), &volume);
	auto* choice = Row(&oCGameOptionsMenuGs::AddMultiChoiceOption);
	choice->Init(Sentence("OPTIONS_CAMERA"), &camera, cameras);
	LinkRows();
	ASSERT_TRUE(toggle->IsSelected());
	EXPECT_EQ(std::string(ratio->GetValueText().GetPtr()), "50%");
	EXPECT_FLOAT_EQ(ratio->GetScrollBar()->GetScrollPos(), 0.5f);
	EXPECT_EQ(std::string(choice->GetValueText().GetPtr()), "Fixed");

	oCGfxView view;
	view.SetSize(m_oFrameSize);
	oCUiDrawer drawer;
	drawer.RenderDesktopToView(*m_pDesktop, view, nullptr, nullptr, false);
	g_oGl2dRenderModule.Flush2DTextureBuffer();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/Options.png", m_oTarget.ReadBack(), 1280, 720, 2, 0.005));
}
