// The ramp widgets on the recording drawer: key picking, dragging, adding
// and deleting in the key band (the shared strip), the colour ramp's
// gradient, alpha strip and pick window, and the float and vector ramps'
// graph, labels and spinner editors. Each widget is 200 x 60 at (100, 100)
// with client margins 0: the key band is rows 150 to 159 of the desktop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Kernel/Containers/oAlloc.h"
#include "Ui/Editor/Colour/oUIColorPickWindow.h"
#include "Ui/Editor/Ramps/oUIColorRamp.h"
#include "Ui/Editor/Ramps/oUIValueRamps.h"
#include "Ui/Editor/oUIMenu.h"
#include "Ui/Editor/oUISlider.h"
#include "Ui/oUIWindowMgr.h"
#include "UiEditorSupport.h"

namespace
{
	// Places ramps at a fixed spot, turns band positions into mouse events and records value
	// changes as letters, "v" for a validated change and "u" for one that is not. The tests
	// compare those letters, the ramp's keys and the logged draw calls.
	class UiRamps : public oCUiEditorTest
	{
	protected:
		template <class T>
		T* AddRamp()
		{
			T* ramp = Add<T>(*m_pDesktop, 100, 100, 200, 60);
			// With no margin, client and window coordinates agree, and the pixel positions
			// expected throughout rely on that.
			ramp->SetClientMargin(oCUIMargin(0, 0, 0, 0));
			Listen(*ramp, m_oValues);
			return ramp;
		}
		// Client x of the band; the widget reads t = (x + 1) / 200.
		void Band(int x, char left, char right = '-') { Mouse(100 + x, 155, oUiButtons(left, right)); }
		std::vector<std::string> Colours(std::string const& prefix)
		{
			// Render empties its own log but not this one, so lines from an earlier draw would
			// otherwise be returned again.
			m_p2d->m_asColours.clear();
			Render();
			std::vector<std::string> out;
			for (std::string const& line : m_p2d->m_asColours)
				if (line.compare(0, prefix.size(), prefix) == 0)
					out.push_back(line);
			return out;
		}
		static std::vector<float> Keys(oCFloatRamp const& ramp)
		{
			std::vector<float> keys;
			for (auto const& k : ramp.GetData())
				keys.push_back(k.m_Key);
			return keys;
		}
		// On a 200 pixel widget these keys lie at 0, 100, 120 and 200 pixels. The inner two are
		// close enough for a short drag to carry one past the other.
		static oCFloatRamp FourKeys()
		{
			oCFloatRamp r;
			r.SetOrInsertAt(0.f, 0.f);
			r.SetOrInsertAt(0.5f, 1.f);
			r.SetOrInsertAt(0.6f, 0.5f);
			r.SetOrInsertAt(1.f, 0.f);
			return r;
		}
		void DeleteKey(oCUIWindow& window, bool& handled)
		{
			// Hands the event straight to the window, whatever has the focus, and reports whether
			// the window consumed it.
			oCUIKeyEvent event(&window);
			event.m_eKey = oSInputKey::Delete;
			window.OnKeyEvent(event);
			handled = event.m_bHandled;
		}
		oSUiValueLog m_oValues;
	};
} // namespace

TEST_F(UiRamps, ADraggedKeyHoldsNearANeighbourOrItselfAndJumpsBeyond)
{
	oCUIFloatRamp* ramp = AddRamp<oCUIFloatRamp>();
	ramp->SetDisplayed(FourKeys());
	// Client x 99 reads as (99 + 1) / 200 = 0.5, exactly on the second key.
	Band(99, 'p');
	ASSERT_EQ(ramp->GetSelectedVal(), 0.5f);
	EXPECT_EQ(m_pDesktop->GetMgr()->GetFocus(), ramp) << "focus for the Delete key";
	// The rows build on each other, since a refused step leaves the key where the previous one put
	// it. Two pixels are 0.01: x 101 reads 0.51 and still holds, while x 102 reads 0.515 and
	// moves.
	struct
	{
		int m_iX;
		float m_fExpected;
		char const* m_sReason;
	} const steps[] = {
		{100, 0.5f, "one pixel: the key itself is within two pixels"},
		{101, 0.5f, "two pixels: still within reach of itself"},
		{102, 0.5f + 3.f / 200.f, "three pixels: it moves"},
		{118, 0.5f + 3.f / 200.f, "0.595 lies within two pixels of the key at 0.6"},
		{120, 0.5f + 3.f / 200.f, "0.605, still within two pixels of 0.6"},
		{124, 0.5f + 3.f / 200.f + 22.f / 200.f, "past the neighbour by more than two pixels: it jumps"},
	};
	for (auto const& s : steps)
	{
		Band(s.m_iX, 'h');
		EXPECT_FLOAT_EQ(ramp->GetSelectedVal(), s.m_fExpected) << s.m_sReason;
	}
	// Just the moves at x 102 and x 124 are reported; the four held positions leave no trace in
	// the log.
	EXPECT_EQ(m_oValues.m_sKinds, "vv") << "one validated change per applied step";
	EXPECT_EQ(ramp->GetDisplayed().GetKeysCount(), 4u);
	EXPECT_EQ(*ramp->GetDisplayed().GetValueAtKey(ramp->GetSelectedVal()), 1.f) << "the value travels with the key";
	Band(124, 'r');
}

TEST_F(UiRamps, EndKeysNeverMoveNorGoAndDeleteRemovesInnerKeys)
{
	oCUIFloatRamp* ramp = AddRamp<oCUIFloatRamp>();
	ramp->SetDisplayed(FourKeys());
	// x 1 reads 0.01, within two pixels of the key at 0, and x 199 reads exactly 1, so both
	// presses select an end key.
	for (int x : {1, 199}) // client x 0 is outside the hit test
	{
		Band(x, 'p');
		ASSERT_TRUE(ramp->HasSelectedVal()) << x;
		// Drags 20 pixels inwards from either end, far beyond the two pixel hold that would by
		// itself keep a key in place.
		Band(x + (x == 1 ? 20 : -20), 'h');
		Band(x, 'r');
		bool handled = false;
		DeleteKey(*ramp, handled);
		EXPECT_TRUE(handled) << "Delete on an end key is consumed";
	}
	EXPECT_EQ(Keys(ramp->GetDisplayed()), std::vector<float>({0.f, 0.5f, 0.6f, 1.f}));
	// The refused drags and deletions must not be announced as changes either.
	EXPECT_EQ(m_oValues.m_sKinds, "");

	Band(119, 'p');
	ASSERT_EQ(ramp->GetSelectedVal(), 0.6f);
	bool handled = false;
	DeleteKey(*ramp, handled);
	EXPECT_TRUE(handled);
	EXPECT_EQ(Keys(ramp->GetDisplayed()), std::vector<float>({0.f, 0.5f, 1.f}));
	EXPECT_FALSE(ramp->HasSelectedVal());
	EXPECT_EQ(m_oValues.m_sKinds, "v");
	// The first Delete cleared the selection along with the key, so this second one finds nothing
	// to act on.
	DeleteKey(*ramp, handled);
	EXPECT_FALSE(handled) << "no selection: the key travels on";
}

TEST_F(UiRamps, RightPressesAddKeysWithoutChangingTheShapeAndLeftPressesAwayClearTheSelection)
{
	oCUIFloatRamp* ramp = AddRamp<oCUIFloatRamp>();
	ramp->SetDisplayed(FourKeys());
	Band(100, '-', 'p');
	Band(100, '-', 'r');
	EXPECT_EQ(ramp->GetDisplayed().GetKeysCount(), 4u) << "on a key (0.505 is within two pixels of 0.5): nothing";
	EXPECT_EQ(m_oValues.m_sKinds, "");
	// A copy taken before the insertion, as the displayed ramp itself is about to change.
	oCFloatRamp const before = ramp->GetDisplayed();
	// x 59 reads 0.3, between the keys at 0 and 0.5. The new key takes the value already there,
	// 0.3 / 0.5 = 0.6, so the curve keeps its course.
	Band(59, '-', 'p');
	Band(59, '-', 'r');
	ASSERT_EQ(ramp->GetDisplayed().GetKeysCount(), 5u);
	EXPECT_EQ(ramp->GetSelectedVal(), 0.3f) << "the new key is selected";
	EXPECT_EQ(m_oValues.m_sKinds, "v");
	// Steps of 1/64 are exact in a float, so the loop takes 65 samples and ends precisely on 1.
	for (float x = 0.f; x <= 1.f; x += 1.f / 64.f)
		EXPECT_NEAR(ramp->GetDisplayed().EvalAt(x), before.EvalAt(x), 1e-6f) << x;

	// x 150 reads 0.755, well away from the keys at 0.6 and 1.
	Band(150, 'p');
	EXPECT_FALSE(ramp->HasSelectedVal()) << "a left press away from every key";
	Band(150, 'r');
}

TEST_F(UiRamps, TheMenuAboveTheBandHasInertCopyAndPasteEntries)
{
	oCUIColorRamp* ramp = AddRamp<oCUIColorRamp>();
	oCColorRamp keys;
	keys.SetOrInsertAt(0.f, oColors::Red);
	ramp->SetDisplayed(keys);
	// Desktop row 120 is client row 20, above the key band that starts at row 50. The same right
	// press inside the band would add a key.
	Mouse(150, 120, oUiButtons('-', 'p'));
	oCUIMenu* menu = ramp->GetLastMenu();
	ASSERT_NE(menu, nullptr);
	ASSERT_EQ(menu->GetItemCount(), 2u);
	EXPECT_NE(menu->FindItemByText(oCTStrLiteral<char>("Copy values")), nullptr);
	EXPECT_NE(menu->FindItemByText(oCTStrLiteral<char>("Paste values")), nullptr);
	oCUIMenuEvent chosen(menu, menu->GetItem(1));
	// Raises the entries' signals directly, without a mouse choice, and the checks below show that
	// neither the keys nor the change log reacts.
	menu->GetItem(0)->m_oChosenSignal.Call(chosen);
	menu->GetItem(1)->m_oChosenSignal.Call(chosen);
	EXPECT_EQ(ramp->GetDisplayed().GetKeysCount(), 1u);
	EXPECT_EQ(m_oValues.m_sKinds, "");
}

// --- colour ramp ---------------------------------------------------------------------------------

TEST_F(UiRamps, TheColourRampScalesBrightKeysInTheGradientShowsAlphaAsGreyAndLeavesBandsBeforeTheFirstKey)
{
	oCUIColorRamp* ramp = AddRamp<oCUIColorRamp>();
	oCColorRamp keys;
	keys.SetOrInsertAt(0.5f, oCColor(2.f, 1.f, 0.5f, 1.f));
	keys.SetOrInsertAt(1.f, oCColor(0.f, 0.f, 1.f, 0.f));
	ramp->SetDisplayed(keys);
	// A = 40, third 13, top 109, band top 122, bottom 149; x(0.5) = 200.
	EXPECT_EQ(Colours("Gradient"), std::vector<std::string>({
									   "Gradient 200,122 100,27 1,0.5,0.25,1 0,0,1,1 0,0,1,1 1,0.5,0.25,1",
									   "Gradient 200,109 100,13 1,1,1,1 0,0,0,1 0,0,0,1 1,1,1,1",
								   }))
		<< "scaled down and opaque in the band; the transparent key black in the strip; nothing left of x 200";
	// The markers are centred on their key: 4 wide from 198 and 2 wide from 199 both centre on x
	// 200. The bands are drawn at full width, so they remain visible to the left of the first key.
	std::vector<std::string> const rects = Colours("Rect");
	for (char const* expected : {"Rect 100,110 200,13 1,1,1,1", "Rect 100,123 200,13 0,0,0,1", "Rect 100,136 200,13 1,1,1,1",
			 "Rect 198,151 4,6 0,0,0,1", "Rect 199,152 2,4 2,1,0.5,1", "Rect 299,152 2,4 0,0,1,1"})
		EXPECT_NE(std::find(rects.begin(), rects.end(), expected), rects.end()) << expected << ": bands, markers, the raw colour inside";
	EXPECT_EQ(Colours("LineRect"), std::vector<std::string>({"LineRect 100,109 201,41 0,0,0,1"}));

	Band(99, 'p');
	Band(99, 'r');
	EXPECT_NE(std::find(Colours("Rect").begin(), Colours("Rect").end(), std::string("Rect 198,151 4,6 1,0,0,1")),
		Colours("Rect").end())
		<< "the selected marker in red";
}

TEST_F(UiRamps, AColourRampOfOneKeyFillsTheWidthAndOfNoneShowsTheBackground)
{
	oCUIColorRamp* ramp = AddRamp<oCUIColorRamp>();
	oCColorRamp keys;
	// No component exceeds 1, so the colour is not scaled, and the alpha of 0.5 appears as mid
	// grey.
	keys.SetOrInsertAt(0.3f, oCColor(0.2f, 0.4f, 0.6f, 0.5f));
	ramp->SetDisplayed(keys);
	EXPECT_EQ(Colours("Gradient"), std::vector<std::string>({
									   "Gradient 100,122 200,27 0.2,0.4,0.6,1 0.2,0.4,0.6,1 0.2,0.4,0.6,1 0.2,0.4,0.6,1",
									   "Gradient 100,109 200,13 0.5,0.5,0.5,1 0.5,0.5,0.5,1 0.5,0.5,0.5,1 0.5,0.5,0.5,1",
								   }));
	ramp->SetDisplayed(oCColorRamp());
	EXPECT_TRUE(Colours("Gradient").empty());
	// A count of three also rules out markers, which are logged as "Rect" lines too.
	EXPECT_EQ(Colours("Rect").size(), 3u) << "the three bands alone";
	// Covers a component that is not a number and infinities of both signs, in colour and in
	// alpha. Nothing is compared; the draw merely has to complete.
	oCColorRamp odd;
	odd.SetOrInsertAt(0.5f, oCColor(std::nanf(""), INFINITY, 0.5f, 1.f));
	odd.SetOrInsertAt(0.7f, oCColor(0.f, 0.f, 0.f, -INFINITY));
	ramp->SetDisplayed(odd);
	(void)Render(); // keys that are not numbers: drawn sanitised, no crash
}

TEST_F(UiRamps, TheColourRampEditsItsKeyInOnePickWindowAtATime)
{
	oCUIColorRamp* ramp = AddRamp<oCUIColorRamp>();
	oCColorRamp keys;
	keys.SetOrInsertAt(0.f, oColors::Black);
	keys.SetOrInsertAt(0.5f, oCColor(2.f, 0.f, 0.f, 1.f));
	ramp->SetDisplayed(keys);
	Band(99, 'd');
	Band(99, 'r');
	EXPECT_EQ(ramp->GetPicker(), nullptr) << "a double click before any selection";
	// Selecting comes first: the same double click that did nothing above opens the picker once
	// the key is selected.
	Band(99, 'p');
	Band(99, 'r');
	Band(99, 'd');
	oCColorPickWindow* first = ramp->GetPicker();
	ASSERT_NE(first, nullptr) << "a double click on the selected key";
	// The key's brightest component becomes the multiplier, leaving the picker a colour within 0
	// to 1. A pick of 0,1,0 is therefore stored as 0,2,0.
	EXPECT_EQ(first->GetMultiplier(), 2.f);
	first->SetCurrentColor(oCColor(0.f, 1.f, 0.f, 1.f), true, true);
	EXPECT_EQ(m_oValues.m_sKinds, "u");
	EXPECT_EQ(*ramp->GetDisplayed().GetValueAtKey(0.5f), oCColor(0.f, 2.f, 0.f, 1.f)) << "times the multiplier";

	// Asks for a picker while the first is still open. The first must lose its handler, or two
	// windows could write to the same key.
	ramp->EditCurrent();
	oCColorPickWindow* second = ramp->GetPicker();
	ASSERT_NE(second, first);
	EXPECT_FALSE(first->m_oColorPicked.IsValid()) << "the older picker is detached";
	EXPECT_EQ(m_pMgr->GetTopModal(), second);
	Clock(1.f); // the first one is freed
	oCUIEvent ok(second->GetOkButton(), oCInt2(0, 0), oUiButtons('r'));
	second->OnOk(ok);
	EXPECT_EQ(m_oValues.m_sKinds, "uv");
	EXPECT_EQ(m_pDesktop->GetMgr()->GetFocus(), ramp) << "the focus comes back on the final answer";
	Clock(2.f);
	EXPECT_EQ(ramp->GetPicker(), nullptr);

	Mouse(200, 155, oUiButtons('-'));
	Mouse(200, 155, oUiButtons('-', '-'));
	ramp->EditCurrent();
	oCColorPickWindow* third = ramp->GetPicker();
	ASSERT_NE(third, nullptr);
	// Destroys the ramp while its picker is open. The picker outlives it for a while, so its
	// handlers must be cleared, and they are read before the clock moves on and the window goes.
	ramp->DestroyAndDelete();
	EXPECT_FALSE(third->m_oColorPicked.IsValid()) << "detached at the widget's destruction";
	EXPECT_FALSE(third->m_oDestroyHandler.IsValid());
	Clock(3.f);
	EXPECT_FALSE(m_pMgr->HasTopModal());
}

// --- float and vector ramps ----------------------------------------------------------------------

TEST_F(UiRamps, TheFloatRampPlotsFromZeroToItsLargestValue)
{
	oCUIFloatRamp* ramp = AddRamp<oCUIFloatRamp>();
	oCFloatRamp keys;
	keys.SetOrInsertAt(0.f, 2.f);
	keys.SetOrInsertAt(0.5f, 5.f);
	keys.SetOrInsertAt(1.f, 2.f);
	ramp->SetDisplayed(keys);
	EXPECT_EQ(ramp->m_fValueMax, 5.f);
	// The lower bound is the smaller of 0 and the least value, so positive keys are plotted from 0
	// and not from 2.
	EXPECT_EQ(ramp->m_fValueMin, 0.f);
	// G = 39, base 149: y(5) = 110, y(2) = 149 - trunc(15.6) = 134.
	EXPECT_EQ(Colours("Line "), std::vector<std::string>({"Line 100,134 200,110 0,0,0.5,1", "Line 200,110 300,134 0,0,0.5,1"}));
	std::vector<std::string> const texts = Matching(Render(), "Text");
	EXPECT_EQ(texts, std::vector<std::string>({"Text 5 100,110", "Text 0 100,139"}));
	std::vector<std::string> const squares = Colours("Rect");
	EXPECT_NE(std::find(squares.begin(), squares.end(), "Rect 198,108 4,4 0,0,0,1"), squares.end()) << "the square of key 1";
	// Matching on the size 4,4 leaves out the key markers, whose outer rectangle is 4 by 6.
	EXPECT_EQ(std::count_if(squares.begin(), squares.end(), [](std::string const& s) { return s.find(" 4,4 ") != std::string::npos; }), 2)
		<< "the last key has no square";

	Band(99, 'p');
	Band(99, 'r');
	std::vector<std::string> const selected = Matching(Render(), "Text x=");
	ASSERT_EQ(selected.size(), 1u);
	EXPECT_EQ(selected[0].substr(0, 15), "Text x=0.5 y=5 ");
	EXPECT_EQ(selected[0].substr(selected[0].size() - 4), ",110") << "at the top, right-aligned";
	// The horizontal position depends on the text's width, so it is only required to start left of
	// the widget's right edge at 300. The number begins after the 15 characters compared above,
	// and the conversion stops at the comma.
	EXPECT_LT(std::stoi(selected[0].substr(15)), 300);
}

TEST_F(UiRamps, OneKeyDrawsNoLineNoKeyOnlyTheBackgroundAndEqualValuesAUnitRange)
{
	oCUIFloatRamp* ramp = AddRamp<oCUIFloatRamp>();
	oCFloatRamp one;
	one.SetOrInsertAt(0.25f, 3.f);
	ramp->SetDisplayed(one);
	EXPECT_TRUE(Colours("Line ").empty());
	EXPECT_EQ(Matching(Render(), "Text"), std::vector<std::string>({"Text 3 100,110", "Text 0 100,139"}));
	// The key at 0.25 lies at 100 + 50 = 150, and its marker starts two pixels to the left of
	// that.
	EXPECT_EQ(Colours("Rect 148,151").size(), 1u) << "the marker";

	ramp->SetDisplayed(oCFloatRamp());
	EXPECT_EQ(ramp->m_fValueMin, 0.f);
	EXPECT_TRUE(Colours("Line ").empty());
	EXPECT_EQ(Matching(Render(), "Text"), std::vector<std::string>({"Text 0 100,139"})) << "no maximum label without keys";
	EXPECT_EQ(Colours("Rect").size(), 1u) << "the background alone";

	// With both values at -3 the bounds coincide, so the range is widened by 0.5 each way. The
	// line then sits at 149 - trunc(0.5 x 39) = 130.
	oCFloatRamp flat;
	flat.SetOrInsertAt(0.f, -3.f);
	flat.SetOrInsertAt(1.f, -3.f);
	ramp->SetDisplayed(flat);
	EXPECT_EQ(Colours("Line "), std::vector<std::string>({"Line 100,130 300,130 0,0,0.5,1"})) << "[-3.5, -2.5]: the line mid-height";
	float lo = 0.f, hi = 0.f;
	oUIRampPlotRange(0.f, 0.f, lo, hi);
	EXPECT_EQ(lo, -0.5f);
	EXPECT_EQ(hi, 0.5f);
}

TEST_F(UiRamps, TheVectorRampPutsNegativeYBelowZeroWithItsOwnRange)
{
	oCUIVec2Ramp* ramp = AddRamp<oCUIVec2Ramp>();
	oCVec2Ramp keys;
	keys.SetOrInsertAt(0.f, oCVec2(1.f, -2.f));
	keys.SetOrInsertAt(1.f, oCVec2(3.f, 1.f));
	// The components have separate ranges, so 3 in x and 1 in y both reach the top row 110, while
	// -2 in y lies on the base row 149.
	ramp->SetDisplayed(keys);
	EXPECT_EQ(ramp->m_v2ValueMin.m_fY, -2.f);
	EXPECT_EQ(ramp->m_v2ValueMax.m_fX, 3.f);
	// x over [0, 3]: y(1) = 149 - 13, y(3) = 110; y over [-2, 1]: 149 to 110.
	EXPECT_EQ(Colours("Line "), std::vector<std::string>({"Line 100,136 300,110 0,0,0.5,1", "Line 100,149 300,110 0,0.5,0,1"}));
}

TEST_F(UiRamps, TheSpinnerEditorsApplyEveryChangeAndCloseWithTheFocus)
{
	oCUIVec2Ramp* ramp = AddRamp<oCUIVec2Ramp>();
	oCVec2Ramp keys;
	keys.SetOrInsertAt(0.f, oCVec2(1.f, 2.f));
	keys.SetOrInsertAt(1.f, oCVec2(3.f, 4.f));
	ramp->SetDisplayed(keys);
	Band(199, 'p');
	Band(199, 'r');
	Mouse(299, 155, oUiButtons('-'));
	ramp->EditCurrent();
	oCUIWindow* editor = ramp->GetEditor();
	ASSERT_NE(editor, nullptr);
	oCUIWindow* x = editor->FindChildByIdentifier(oCTStrLiteral<char>("X"));
	oCUIWindow* y = editor->FindChildByIdentifier(oCTStrLiteral<char>("Y"));
	ASSERT_NE(x, nullptr);
	ASSERT_NE(y, nullptr);
	EXPECT_EQ(std::string(x->GetTitle().Sz()), "3");
	EXPECT_EQ(y->GetPosition().m_iX, 100);
	// The ramp takes the number from the spinner's title, so the title is set before the event is
	// raised. The Y spinner is left alone and keeps contributing its 4.
	x->SetTitle(oCTStrLiteral<char>("7.5"));
	oCUIValueEvent live(x, false);
	x->OnValueChanged(live);
	EXPECT_EQ(*ramp->GetDisplayed().GetValueAtKey(1.f), oCVec2(7.5f, 4.f)) << "an unvalidated change is applied too";
	EXPECT_EQ(m_oValues.m_sKinds, "u");
	// The plotted range follows the edit at once, without another SetDisplayed call.
	EXPECT_EQ(ramp->m_v2ValueMax.m_fX, 7.5f);
	// X needs the focus first, because it is the loss of focus that closes the editor.
	x->SetFocus();
	y->SetFocus();
	EXPECT_EQ(ramp->GetEditor(), nullptr) << "the focus going from X to Y closes the editor";
	Clock(1.f);
	EXPECT_FALSE(m_pMgr->HasTopModal());

	oCUIFloatRamp* floats = Add<oCUIFloatRamp>(*m_pDesktop, 100, 300, 200, 60);
	oCFloatRamp f;
	f.SetOrInsertAt(0.4f, 2.f);
	floats->SetDisplayed(f);
	// Selects the key in code. This ramp was not made by AddRamp, so it neither has its margins
	// set to 0 nor reports to the value log.
	floats->_SetSelectedVal(0.4f);
	floats->EditCurrent();
	oCUIWindow* spinner = floats->GetEditor();
	ASSERT_NE(spinner, nullptr);
	EXPECT_EQ(spinner->GetSize(), oCInt2(100, 20));
	spinner->SetFocus();
	Press(oSInputKey::Return);
	EXPECT_EQ(floats->GetEditor(), nullptr) << "Return gives the focus back, which closes it";
	EXPECT_EQ(m_pMgr->GetFocus(), floats);
	Clock(2.f);

	// Opens the editor again so that the ramp can be destroyed under it. The spinner still exists
	// afterwards, and its handlers are read before the clock advances.
	floats->EditCurrent();
	spinner = floats->GetEditor();
	ASSERT_NE(spinner, nullptr);
	floats->DestroyAndDelete();
	EXPECT_FALSE(spinner->m_oValueHandler.IsValid()) << "the editor no longer calls into the destroyed widget";
	EXPECT_FALSE(spinner->m_oFocusHandler.IsValid());
	Clock(3.f);
	EXPECT_FALSE(m_pMgr->HasTopModal());
}
