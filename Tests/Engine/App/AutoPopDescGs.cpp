// The timed description screen on a handed-in game with a UI desktop and the
// fixture resource folder: its phases frame by frame, the skipped first
// update, exit keys (eaten or not), a level that does not build, all
// durations 0, and a child state on top freezing the phases; the phases of
// the description and picture screens over one table of durations.
#include <gtest/gtest.h>

#include "App/GameStateUiFixture.h"
#include "Engine/App/oAutoPopDescGs.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Input/oInputModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	class AutoPopDescGs : public oCGameStateUiFixture
	{
	protected:
		void SetUp() override
		{
			oCGameStateUiFixture::SetUp();
			m_oTime.m_fCurrent = 5.f;
			m_uWindows = m_pDesktop->GetChildren().GetLength();
		}
		// Nothing of the state's left on the desktop.
		bool Cleared() const { return m_pDesktop->GetChildren().GetLength() == m_uWindows; }
		oCAutoPopDescGs& Push(char const* level, float fadeIn = 1.f, float display = 2.f, float fadeOut = 1.f)
		{
			oCAutoPopDescGs* state = oNew<oCAutoPopDescGs>();
			state->SetDesc(oCResourceRef(oCTStrLiteral<char>("_EdLevels"), oCTStr<char>(level), nullptr));
			state->SetFadeInDuration(fadeIn);
			state->SetDisplayDuration(display);
			state->SetFadeOutDuration(fadeOut);
			m_oGame.GetStateStack().Push(m_oTime, *state);
			return *state;
		}
		// One frame of dt; the key, when given, goes down in it (eaten by
		// another consumer when asked). False once the stack is empty.
		bool Frame(float dt, oSInputKey::EType key = oSInputKey::None, bool eaten = false)
		{
			m_oTime.Increment(dt);
			if (key != oSInputKey::None)
				m_oInput._SetKeyDown(key);
			m_oInput.StepRun(m_oTime);
			if (eaten)
				m_oInput.SetKeyStateEatenThisFrame(key);
			if (key != oSInputKey::None)
				m_oInput._SetKeyUp(key);
			return m_oGame.Update(m_oTime) && !m_oGame.GetStateStack().IsEmpty();
		}
		float Alpha(oCAutoPopDescGs& state) { return state.GetDescWindow()->GetAlpha(); }

		unsigned m_uWindows = 0;
	};
} // namespace

TEST_F(AutoPopDescGs, PhasesWithTheDefaults)
{
	oCAutoPopDescGs& state = Push("Screen.level.ot");
	EXPECT_FALSE(Cleared());
	EXPECT_FALSE(state.GetCursorWish().IsTrue());
	ASSERT_NE(state.GetDescWindow(), nullptr);
	ASSERT_NE(state.GetBackground(), nullptr);
	EXPECT_EQ(state.GetBackground()->GetRect(), oCIntRect(0, 0, 640, 360));
	EXPECT_EQ(state.GetDescWindow()->GetParent(), state.GetBackground());
	EXPECT_EQ(Alpha(state), 0.f);
	// Frames of 0.25 s: 4 fade in, 8 display, 4 fade out, and the next asks
	// to pop.
	struct
	{
		unsigned m_uFrames;
		float m_fAlpha;
		char const* m_szWhy;
	} const rows[] = {
		{1, 0.25f, "the first update fades in too"},
		{1, 0.5f, "half faded in"},
		{2, 1.f, "full at 1 s"},
		{8, 1.f, "displayed until 3 s"},
		{2, 0.5f, "half faded out"},
		{2, 0.f, "faded out at 4 s"},
	};
	for (auto const& row : rows)
	{
		for (unsigned i = 0; i < row.m_uFrames; ++i)
			ASSERT_TRUE(Frame(0.25f)) << row.m_szWhy;
		EXPECT_NEAR(Alpha(state), row.m_fAlpha, 1e-5f) << row.m_szWhy;
	}
	EXPECT_FALSE(Frame(0.25f)) << "popped in the frame after the fade-out";
	EXPECT_TRUE(Cleared()) << "background and screen gone";
}

TEST_F(AutoPopDescGs, EndsEarlyOrAtOnce)
{
	struct
	{
		char const* m_szLevel;
		float m_fDurations;
		int m_iKeyFrame; // the frame Space goes down in; 0: never
		bool m_bEaten;
		int m_iPoppedAt; // the frame that pops; 0: inside the push
		char const* m_szWhy;
	} const rows[] = {
		{"Missing.level.ot", 1.f, 0, false, 0, "a level that does not build"},
		{"Hidden.level.ot", 1.f, 0, false, 0, "a level without a description"},
		{"Screen.level.ot", 0.f, 0, false, 1, "all durations 0: the first update that can act"},
		{"Screen.level.ot", 1.f, 1, false, 17, "Space on the frame after entry is ignored"},
		{"Screen.level.ot", 1.f, 3, false, 3, "Space later pops"},
		{"Screen.level.ot", 1.f, 3, true, 17, "an eaten key does not pop"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		Push(row.m_szLevel, row.m_fDurations, row.m_fDurations * 2.f, row.m_fDurations);
		if (row.m_iPoppedAt == 0)
		{
			EXPECT_TRUE(m_oGame.GetStateStack().IsEmpty());
			m_oUi.CallWindowUpdates(m_oTime);
			EXPECT_TRUE(Cleared()) << "nothing shown";
			continue;
		}
		int frame = 1;
		while (Frame(0.25f, frame == row.m_iKeyFrame ? oSInputKey::Space : oSInputKey::None, row.m_bEaten) && frame < 40)
			++frame;
		EXPECT_EQ(frame, row.m_iPoppedAt);
	}
}

TEST_F(AutoPopDescGs, AChildOnTopFreezesThePhases)
{
	oCAutoPopDescGs& state = Push("Screen.level.ot");
	Frame(0.25f);
	Frame(0.25f);
	EXPECT_NEAR(Alpha(state), 0.5f, 1e-5f);
	oCAutoPopDescGs* child = oNew<oCAutoPopDescGs>();
	child->SetDesc(oCResourceRef(oCTStrLiteral<char>("_EdLevels"), oCTStrLiteral<char>("Screen.level.ot"), nullptr));
	ASSERT_TRUE(state.PushChildState(*child));
	for (int i = 0; i < 4; ++i)
		Frame(0.25f);
	EXPECT_NEAR(Alpha(state), 0.5f, 1e-5f) << "frozen under the child";
}

TEST(AutoPopPhases, FadeShowFadeAndPopOfTheTimedScreens)
{
	// Frames of 0.125 s (exact in binary). Full: the first frame at alpha 1;
	// fading: the last frame at alpha 1; pop: the first frame with no phase left.
	struct
	{
		float m_fFadeIn, m_fDisplay, m_fFadeOut;
		float m_fFull, m_fLastFull, m_fPop;
		char const* m_szWhy;
	} const rows[] = {
		{1.f, 2.f, 1.f, 1.f, 3.f, 4.125f, "a description screen's defaults"},
		{1.f, 1.f, 1.f, 1.f, 2.f, 3.125f, "a picture screen's defaults: pops in the frame after 3 s"},
		{0.f, 1.f, 1.f, 0.125f, 1.f, 2.125f, "no fade-in: full from the first update"},
		{0.f, 0.f, 0.f, -1.f, -1.f, 0.125f, "all 0: pops at the first update"},
		{1e-8f, 1e-8f, 1e-8f, -1.f, -1.f, 0.125f, "durations at or below 1e-7 count as absent"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSAutoPopPhases phases;
		float full = -1.f, lastFull = -1.f, pop = -1.f, alpha = 0.f;
		for (int frame = 1; frame <= 100 && pop < 0.f; ++frame)
		{
			float const t = 0.125f * float(frame);
			if (!phases.Advance(0.125f, row.m_fFadeIn, row.m_fDisplay, row.m_fFadeOut, alpha))
				pop = t;
			else if (alpha == 1.f)
			{
				full = full < 0.f ? t : full;
				lastFull = t;
			}
		}
		EXPECT_EQ(full, row.m_fFull);
		EXPECT_EQ(lastFull, row.m_fLastFull);
		EXPECT_EQ(pop, row.m_fPop);
	}
}
