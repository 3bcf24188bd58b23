// The start screen (its plain logo: no game here picks a language's), the
// further player's start screen with its back frame, the system message box
// and the end credits as the player sees them: each built from its cooked
// screen file ("Ui/Menus/EngagementUiDesc.level.ot",
// "Ui/Menus/EngagementModalUiDesc.level.ot",
// "Ui/Menus/SystemMessageUiDesc.level.ot", "Ui/Menus/CreditsUiDesc.level.ot" with its
// line styles) under the game UI desktop
// of a 1280 x 720 desktop, stepped past its opening transition (the credits
// then 2 s further, 100 pixels of scrolling), drawn through the GL 2D module
// on Mesa and compared with a golden PNG: every channel within 2, at most
// 0.5 % of the pixels off. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/ConsolesEngine/TestConsolesEngine --gtest_filter='ConsolesScreenFrames.*'
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ConsolesEngine/Credits/oGameCreditsGs.h"
#include "ConsolesEngine/oEngagementGs.h"
#include "ConsolesEngine/oModalSystemMessageGs.h"
#include "ConsolesFrameFixture.h"
#include "Input/oInputKeyAction.h"
#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUILabel.h"

namespace
{
	class ConsolesScreenFrames : public oCTConsolesFrame<oCTConsolesFixture<oCGlConsolesBase>>
	{
	protected:
		oCResourceRef Screen(char const* path) { return oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStr<char>(path)); }

		// The shipped credits' three line types, registered in credits, rolled
		// by the base state on layer 0; null when it does not push.
		oCGameCreditsGs* PushCredits(oCGameCredits& credits)
		{
			char const* const include[] = {"BigTitle", "Title", "Name"};
			credits.AutoSetupText(oCResourceRef(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Credits.csv")),
				oCTBuffer<char const* const>(include), oCTBuffer<char const* const>());
			credits.OnGameRegister();
			oCGameCreditsGs* state = oNew<oCGameCreditsGs>();
			state->Setup(m_oGame, Scene(), credits);
			state->SetupCreditDesc(Screen("Menus/CreditsUiDesc.level.ot"), 0);
			state->SetupLineCreditDesc(oSGameCreditsLineType::BigTitle, Screen("Menus/CreditsBigTitleUiDesc.level.ot"));
			state->SetupLineCreditDesc(oSGameCreditsLineType::Title, Screen("Menus/CreditsTitleUiDesc.level.ot"));
			state->SetupLineCreditDesc(oSGameCreditsLineType::Name, Screen("Menus/CreditsNameUiDesc.level.ot"));
			return m_oGame.GetStateStack().Push(m_oTime, *state) ? state : nullptr;
		}

		void ShowEngagement(char const* screen, bool discard, char const* golden)
		{
			oCEngagementGs* state = oNew<oCEngagementGs>();
			oCEngagementGsConfig config(Scene(), Layer(), Screen(screen), Layer().GetRect());
			config.m_bDiscardVisible = discard;
			state->SetConfig(config);
			ASSERT_TRUE(m_oGame.GetStateStack().Push(m_oTime, *state));
			ASSERT_NE(state->GetStartLabel(), nullptr) << screen << " did not build";
			ASSERT_NE(state->GetDiscardFrame(), nullptr);
			EXPECT_EQ(state->GetDiscardFrame()->IsVisible(), discard);
			// A whole pulse (pi s): the frames faded in, the start label opaque again.
			for (int i = 0; i < 40; ++i)
				Frame(float(M_PI) / 40.f);
			EXPECT_NEAR(state->GetStartLabel()->GetTextColor().m_fA, 1.f, 1e-3f);
			EXPECT_TRUE(oTestMatchGoldenPngWithin(
				std::string(TARN_TEST_DATA) + golden, DrawFrame(), c_uConsolesFrameWidth, c_uConsolesFrameHeight, 2, 0.005));
		}
	};
} // namespace

TEST_F(ConsolesScreenFrames, TheEngagementScreen) { ShowEngagement("Menus/EngagementUiDesc.level.ot", false, "/Engagement.png"); }

// A further player joins over play: the dimmed box and its back frame.
TEST_F(ConsolesScreenFrames, TheAdditionalEngagementScreen)
{
	ShowEngagement("Menus/EngagementModalUiDesc.level.ot", true, "/EngagementModal.png");
}

TEST_F(ConsolesScreenFrames, AnOkCancelMessage)
{
	oCInputKeyAction ok, cancel;
	ok.SetKeys(oSInputKey::Return);
	cancel.SetKeys(oSInputKey::Escape);
	oCModalSystemMessageGs::ConfigureUi(Scene(), Screen("Menus/SystemMessageUiDesc.level.ot"), Layer(), Layer().GetRect(), oCModalSystemMessageGs::oTPauseCall());
	oCModalSystemMessageGs::ConfigureKeys(ok, cancel);
	oCModalSystemMessageGs* box = oNew<oCModalSystemMessageGs>();
	box->Initialize(oCTStrLiteral<char>("Quit"), oCTStrLiteral<char>("Back to the desktop"), oCTStrLiteral<char>("Quit the game?"),
		oSModalSystemMessageMode::OkCancel);
	::testing::internal::CaptureStderr(); // no pause call in this test
	ASSERT_TRUE(m_oGame.GetStateStack().Push(m_oTime, *box));
	::testing::internal::GetCapturedStderr();
	ASSERT_NE(box->GetScreen(), nullptr);
	for (int i = 0; i < 10; ++i)
		Frame(0.05f);
	EXPECT_LE(box->GetOpeningTimer(), 0.f);
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/SystemMessage.png", DrawFrame(), c_uConsolesFrameWidth, c_uConsolesFrameHeight, 2, 0.005));
	::testing::internal::CaptureStderr();
	m_oGame.GetStateStack().PopAll(m_oTime);
	::testing::internal::GetCapturedStderr();
	oCModalSystemMessageGs::ClearConfiguration();
}

TEST_F(ConsolesScreenFrames, TheCreditsAfterTwoSecondsOfScrolling)
{
	oCGameCredits credits;
	oCGameCreditsGs* state = PushCredits(credits);
	ASSERT_NE(state, nullptr);
	ASSERT_NE(state->GetMovingFrame(), nullptr);
	EXPECT_EQ(state->GetLines().GetLength(), 28u);
	// The 0.4 s fade, then 2 s at 50 pixels a second.
	while (state->GetTimer() > 0.f)
		Frame(0.05f);
	for (int i = 0; i < 40; ++i)
		Frame(0.05f);
	EXPECT_EQ(state->GetStartPosition() - state->GetMovingFrame()->GetPosition().m_iY, 100);
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/Credits.png", DrawFrame(), c_uConsolesFrameWidth, c_uConsolesFrameHeight, 2, 0.005));
	m_oGame.GetStateStack().PopAll(m_oTime);
	credits.OnGameUnregister();
}

// A resize mid-roll (the desktop to 960 x 540 after 1 s of scrolling): the
// screen and its lines laid out again for the new size, drawn in its top
// left corner, the roll at the share of its way it had come, 1 s further on.
TEST_F(ConsolesScreenFrames, TheCreditsResizedMidRoll)
{
	oCGameCredits credits;
	oCGameCreditsGs* state = PushCredits(credits);
	ASSERT_NE(state, nullptr);
	ASSERT_NE(state->GetMovingFrame(), nullptr);
	while (state->GetTimer() > 0.f)
		Frame(0.05f);
	for (int i = 0; i < 20; ++i)
		Frame(0.05f);
	int32_t const height = state->GetMovingFrame()->GetHeight();
	float const share = float(state->GetStartPosition() - state->GetMovingFrame()->GetPosition().m_iY) / float(height);
	m_pDesktop->SetSize(960, 540, true);
	Frame(0.f);
	ASSERT_NE(state->GetMovingFrame(), nullptr);
	EXPECT_EQ(state->GetScreen()->GetWidth(), 960);
	EXPECT_LT(state->GetMovingFrame()->GetHeight(), height) << "smaller text, a shorter list";
	EXPECT_NEAR(float(state->GetStartPosition() - state->GetMovingFrame()->GetPosition().m_iY) / float(state->GetMovingFrame()->GetHeight()), share,
		1.f / float(state->GetMovingFrame()->GetHeight()));
	for (int i = 0; i < 20; ++i)
		Frame(0.05f);
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/CreditsResized.png", DrawFrame(), c_uConsolesFrameWidth, c_uConsolesFrameHeight, 2, 0.005));
	m_oGame.GetStateStack().PopAll(m_oTime);
	credits.OnGameUnregister();
	m_pDesktop->SetSize(1280, 720, true);
}
