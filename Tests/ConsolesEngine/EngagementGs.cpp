// The engagement screen from "Ui/Menus/EngagementUiDesc.level.ot": its widgets, the
// computer's frame shown, the back frame and label, the pulsing start label,
// and validation only by a fresh key press.
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "ConsolesEngine/oEngagementGs.h"
#include "ConsolesFixture.h"
#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUILabel.h"

// The engagement's answer is its pop: the result record carries nothing.
static_assert(std::is_empty_v<oCEngagementResult> && std::is_default_constructible_v<oCEngagementResult>);

namespace
{
	class EngagementGs : public oCConsolesFixture
	{
	protected:
		// The configuration has to be set before the push, which builds the screen: tests read the
		// widgets straight after it, without a frame.
		oCEngagementGs& Push(char const* level, bool discard = false)
		{
			oCEngagementGs* state = oNew<oCEngagementGs>();
			oCEngagementGsConfig config(Scene(), Layer(), oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStr<char>(level)), Layer().GetRect());
			config.m_bDiscardVisible = discard;
			state->SetConfig(config);
			m_oGame.GetStateStack().Push(m_oTime, *state);
			return *state;
		}
	};
} // namespace

TEST_F(EngagementGs, BuildsItsScreenAndPulsesTheStartLabel)
{
	oCEngagementGs& state = Push("Menus/EngagementUiDesc.level.ot");
	ASSERT_NE(state.GetScreen(), nullptr);
	ASSERT_NE(state.GetStartLabel(), nullptr);
	EXPECT_EQ(state.GetStartLabel()->GetParent()->GetIdentifier(), oCTStrLiteral<char>("PC_FRAME"));
	ASSERT_NE(state.GetDiscardFrame(), nullptr);
	EXPECT_FALSE(state.GetDiscardFrame()->IsVisible()) << "discard hidden by default";
	ASSERT_NE(state.GetDiscardLabel(), nullptr);
	EXPECT_EQ(state.GetDiscardLabel()->GetTitle(), oCTStrLiteral<char>("Back")) << "no sentence: the level's text";
	// Phase 2 x time: alpha 1 at once, 0 after pi/2 s.
	Frame(0.f);
	EXPECT_NEAR(state.GetStartLabel()->GetTextColor().m_fA, 1.f, 1e-5f);
	// Ten steps that add up to pi/2 s bring the phase to 2 x pi/2 = pi, where the label is fully
	// transparent. The tolerance is wider than before because ten rounded steps are summed.
	float const quarter = float(M_PI) / 2.f / 10.f;
	for (int i = 0; i < 10; ++i)
		Frame(quarter);
	EXPECT_NEAR(state.GetStartLabel()->GetTextColor().m_fA, 0.f, 1e-4f);
	m_oGame.GetStateStack().PopAll(m_oTime);
	EXPECT_EQ(Scene().GrabStreamer().FindLevel(oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/EngagementUiDesc.level.ot"))), nullptr)
		<< "the screen's level given back";
}

TEST_F(EngagementGs, TheDiscardFrameAndItsSentence)
{
	// Set up by hand rather than through Push, which has no way to pass a sentence and pushes at
	// once.
	oCEngagementGs* state = oNew<oCEngagementGs>();
	oCEngagementGsConfig config(Scene(), Layer(), oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/EngagementUiDesc.level.ot")), Layer().GetRect());
	config.m_bDiscardVisible = true;
	// The level's own text is "Back" and this sentence reads "Quit", so the title shows which of
	// the two was used.
	config.m_oDiscardSentence.Set(oCResourceRef(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Menus.csv")), oCTStrLiteral<char>("MENU_QUIT"));
	state->SetConfig(config);
	m_oGame.GetStateStack().Push(m_oTime, *state);
	ASSERT_NE(state->GetDiscardFrame(), nullptr);
	EXPECT_TRUE(state->GetDiscardFrame()->IsVisible());
	ASSERT_NE(state->GetDiscardLabel(), nullptr);
	EXPECT_EQ(state->GetDiscardLabel()->GetTitle(), oCTStrLiteral<char>("Quit"));
}

TEST_F(EngagementGs, OnlyAFreshPressValidates)
{
	// Runs with a screen that builds and with one that does not load: validation depends on the
	// keys and must work without widgets, or the player could not get past a missing screen.
	for (char const* level : {"Menus/EngagementUiDesc.level.ot", "Menus/Missing.level.ot"})
	{
		SCOPED_TRACE(level);
		// The key that was down when the screen came must be let go first.
		Frame(0.1f, oSInputKey::Space, true);
		::testing::internal::CaptureStderr();
		oCEngagementGs& state = Push(level);
		::testing::internal::GetCapturedStderr();
		if (std::string(level) == "Menus/Missing.level.ot")
		{
			EXPECT_EQ(state.GetScreen(), nullptr);
			EXPECT_EQ(state.GetStartLabel(), nullptr) << "no screen, no widget";
		}
		Frame(0.1f, oSInputKey::Space, true);
		Frame(0.1f, oSInputKey::Space, true);
		EXPECT_FALSE(state.AskedForPop()) << "held since entry";
		// The frames above left the key down. Letting it go must not validate by itself, but it
		// ends the wait for the release.
		m_oInput._SetKeyUp(oSInputKey::Space);
		Frame(0.1f);
		EXPECT_FALSE(state.AskedForPop()) << "released";
		Frame(0.1f, oSInputKey::Return);
		// Asked of the stack and not of the state, which has been popped by now. The empty stack
		// also lets the next round start clean.
		EXPECT_TRUE(m_oGame.GetStateStack().IsEmpty()) << "a fresh press validates; the stack pops it";
	}
}
