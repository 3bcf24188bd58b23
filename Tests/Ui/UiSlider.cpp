// The slider (value from the mouse, clamping, snapping, a collapsed slider,
// its drawing) and the spinner (drag steps by modifier, non-numeric text).

#include <gtest/gtest.h>

#include <string>

#include "Ui/Editor/oUISlider.h"
#include "UiEditorSupport.h"

namespace
{
	// Works in desktop pixels: a slider is 200 pixels wide for a range of 100, so a pixel is worth
	// 0.5.
	class UiSliderTest : public oCUiEditorTest
	{
	protected:
		// 200 x 20 at (100, 100): client x = desktop x - 100, maximum 100.
		oCUISlider* Slider() { return Add<oCUISlider>(*m_pDesktop, 100, 100, 200, 20); }
	};

	// Ignores its input and answers above the slider's maximum of 100, so a missing clamp after
	// the snap would show up as 150.
	struct oSSnapToHundredFifty
	{
		void Snap(float& v) { v = 150.f; }
	};
} // namespace

TEST_F(UiSliderTest, HoldingRaisesAValidatedEventEveryFrameMovedOrNot)
{
	oCUISlider* slider = Slider();
	oSUiValueLog log;
	Listen(*slider, log);
	Mouse(151, 110, oUiButtons('p'));
	EXPECT_FLOAT_EQ(slider->m_fValue, 25.f) << "(51 - 1) x 100 / 200";
	EXPECT_EQ(m_pMgr->GetStealMouseWindow(), slider) << "the press captures the mouse";
	Mouse(151, 110, oUiButtons('h'));
	Mouse(151, 110, oUiButtons('h'));
	// One event from the press and one from each of the two holds, although the mouse stayed on
	// the same pixel.
	EXPECT_EQ(log.m_sKinds, "vvv");
	Mouse(151, 110, oUiButtons('r'));
	EXPECT_EQ(log.m_sKinds, "vvv") << "no event once released";
	EXPECT_EQ(m_pMgr->GetStealMouseWindow(), nullptr);
}

TEST_F(UiSliderTest, TheValueIsClampedToTheBar)
{
	// The value is (client x - 1) x 100 / 200. At x = 100 that is -0.5, held at 0; at x = 301 it
	// is exactly 100.
	struct Case
	{
		int x;
		float value;
		char const* why;
	} const cases[] = {
		{101, 0.f, "the first pixel gives 0"},
		{100, 0.f, "the left edge gives slightly below 0, clamped"},
		{40, 0.f, "far left of the bar while captured"},
		{301, 100.f, "the right end gives the maximum"},
		{500, 100.f, "far right while captured"},
		{201, 50.f, "the middle"},
	};
	for (Case const& c : cases)
	{
		oCUISlider* slider = Slider();
		// The press lands inside the slider, and its capture is what lets the next update reach it
		// from outside.
		Mouse(151, 110, oUiButtons('p'));
		Mouse(c.x, 110, oUiButtons('h'));
		EXPECT_FLOAT_EQ(slider->m_fValue, c.value) << c.why;
		// Ends the capture before the slider is destroyed, so the next case starts with a new
		// slider and a free mouse.
		Mouse(c.x, 110, oUiButtons('r'));
		slider->DestroyAndDelete();
	}
}

TEST_F(UiSliderTest, ASnapAboveTheMaximumIsClampedAndOnlyWithShift)
{
	oCUISlider* slider = Slider();
	oSSnapToHundredFifty snap;
	slider->m_oSnapHandler = oCUISlider::oTSnapHandler(&snap, &oSSnapToHundredFifty::Snap);
	Mouse(151, 110, oUiButtons('p'));
	EXPECT_FLOAT_EQ(slider->m_fValue, 25.f) << "no snapping without Shift";
	Hold(oSInputKey::Shift);
	// Same pixel as before, so the change from 25 comes from the snap alone: 150, then clamped to
	// 100.
	Mouse(151, 110, oUiButtons('h'));
	EXPECT_FLOAT_EQ(slider->m_fValue, 100.f);
}

TEST_F(UiSliderTest, ACollapsedSliderKeepsItsValue)
{
	oCUISlider* slider = Slider();
	oSUiValueLog log;
	Listen(*slider, log);
	Mouse(151, 110, oUiButtons('p'));
	// The client width divides the mouse position. At 0 the update is dropped: the value stays and
	// no event follows the one from the press.
	slider->SetSize(0, 20, true);
	Mouse(170, 110, oUiButtons('h'));
	EXPECT_FLOAT_EQ(slider->m_fValue, 25.f) << "no division by an empty client width";
	EXPECT_EQ(log.m_sKinds, "v");
}

TEST_F(UiSliderTest, DrawsTheBackgroundAndTheGreenFill)
{
	oCUISlider* slider = Slider();
	m_p2d->Name(slider->m_pBackground.Get(), "slider");
	// Set directly, without the mouse, so the drawing is tested on its own.
	slider->m_fValue = 25.f;
	std::vector<std::string> const cells = Matching(Render(), "NineCells slider");
	ASSERT_EQ(cells.size(), 2u);
	EXPECT_EQ(cells[0], "NineCells slider 0,0 3,3 12,12 16,16 100,100 300,120 a1") << "over the whole client area";
	// 200 x 25 / 100 = 50 pixels, which ends the fill at 100 + 50 = 150.
	EXPECT_EQ(cells[1], "NineCells slider 0,0 3,3 12,12 16,16 100,100 150,120 a1") << "a quarter filled";
	EXPECT_EQ(slider->GetMinInternalClientSize(), oCInt2(50, 20));
}

TEST_F(UiSliderTest, ASpinnerDragStepsByModifier)
{
	// The mouse moves 10 pixels in each case, so the change is ten times the step: 0.5, 0.1 or 10,
	// added to the number in the title.
	struct Case
	{
		char const* text;
		oSInputKey::EType held;
		bool unit;
		char const* after;
		char const* why;
	} const cases[] = {
		{"abc", oSInputKey::None, false, "0.5", "a text that is no number restarts from 0"},
		{"1", oSInputKey::None, false, "1.5", "0.05 a pixel"},
		{"1", oSInputKey::Shift, false, "1.1", "0.01 a pixel with Shift"},
		{"1", oSInputKey::Ctrl, false, "11", "1 a pixel with Ctrl"},
		{"1", oSInputKey::None, true, "11", "1 a pixel in unit steps"},
	};
	for (Case const& c : cases)
	{
		oCUISpinner* spinner = Add<oCUISpinner>(*m_pDesktop, 100, 200, 100, 14);
		spinner->SetTitle(oCTStr<char>(c.text));
		spinner->m_bUnitStep = c.unit;
		oSUiValueLog log;
		Listen(*spinner, log);
		// The modifier goes down before the press, so it is held for the whole drag.
		if (c.held != oSInputKey::None)
			Hold(c.held);
		Mouse(120, 205, oUiButtons('p'));
		EXPECT_EQ(m_pMgr->GetStealMouseWindow(), spinner);
		// A hold on the pressed pixel raises nothing and does not count as a drag, so a plain
		// click leaves the text alone.
		Mouse(120, 205, oUiButtons('h'));
		EXPECT_FALSE(spinner->IsDragged()) << "no movement, no change";
		Mouse(130, 205, oUiButtons('h'));
		EXPECT_STREQ(spinner->GetTitle().GetPtr(), c.after) << c.why;
		EXPECT_TRUE(spinner->IsDragged());
		// The single event comes from the move; neither the press nor the still hold raised one.
		EXPECT_EQ(log.m_sKinds, "v") << c.why;
		Mouse(130, 205, oUiButtons('r'));
		EXPECT_FALSE(spinner->IsPressed());
		EXPECT_EQ(m_pMgr->GetStealMouseWindow(), nullptr);
		// A key left down would change the step of the cases that follow.
		if (c.held != oSInputKey::None)
			Release(c.held);
		spinner->DestroyAndDelete();
	}
}

TEST_F(UiSliderTest, ADisabledSpinnerDoesNotChange)
{
	oCUISpinner* spinner = Add<oCUISpinner>(*m_pDesktop, 100, 200, 100, 14);
	spinner->SetTitle(oCTStrLiteral<char>("2"));
	Mouse(120, 205, oUiButtons('p'));
	// Disabled while the button is already down, so the drag has begun. At 0.05 a pixel the 20
	// pixels would otherwise turn 2 into 3.
	spinner->SetEnabled(false);
	Mouse(140, 205, oUiButtons('h'));
	EXPECT_STREQ(spinner->GetTitle().GetPtr(), "2");
}
