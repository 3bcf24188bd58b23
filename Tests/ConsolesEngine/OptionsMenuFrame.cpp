// An options menu drawn on Mesa at 1280 x 720 from the cooked TarnResources/:
// the menu screen (Menus/OptionsMenu.level.ot) with three rows built from
// the row screen (Menus/OptionElement.level.ot), named by the sentences of
// Texts/Options.csv: a toggle on, a ratio at 50 % with its bar, and a
// multiple choice at its middle entry; the first row selected. The frame is
// compared with a golden PNG: every channel within 2, at most 0.5 % of the
// pixels off. Regenerate it with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/ConsolesEngine/TestConsolesEngine --gtest_filter='OptionsMenuFrame.*'

#include <gtest/gtest.h>

#include "ConsolesFrameFixture.h"
#include "Localization/oLocalText.h"
#include "OptionsMenuFixture.h"
#include "Ui/oUIScroll.h"

namespace
{
	class OptionsMenuFrame : public oCTConsolesFrame<oCTOptionsMenuFixture<oCGlConsolesBase>>
	{
	protected:
		void ReleaseResources() override
		{
			m_pTexts = oCTResourcePtr<oCLocalText>();
			oCTConsolesFrame<oCTOptionsMenuFixture<oCGlConsolesBase>>::ReleaseResources();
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
	EXPECT_TRUE(
		oTestMatchGoldenPngWithin(TARN_TEST_DATA "/Options.png", DrawFrame(), c_uConsolesFrameWidth, c_uConsolesFrameHeight, 2, 0.005));
}
