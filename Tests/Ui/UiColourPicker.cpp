// The colour pick window (initial colour and multiplier, Ok and Cancel, the
// palette and sliders, presets, history, the hexadecimal and channel fields)
// and the colour control that opens it, on the recording drawer with the
// null editor host (no history preference is read or written).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>
#include <map>
#include <string>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Editor/oEditorControl.h"
#include "Reflection/oMetaClass.h"
#include "Ui/Editor/Colour/oUIColorCtrl.h"
#include "Ui/Editor/Colour/oUIColorPickWindow.h"
#include "Ui/Editor/oUIEdit.h"
#include "Ui/Editor/oUISlider.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIWindowMgr.h"
#include "UiEditorSupport.h"

namespace
{
	// What the pick window reported: 'u' live, 'v' final, with the final colour.
	struct oSPickLog
	{
		void OnPicked(oCUIValueEvent& event)
		{
			m_sKinds += event.m_bValidated ? 'v' : 'u';
			// The cast relies on the event's window being a pick window. That holds because Open
			// is the one place that installs this handler.
			m_oLast = static_cast<oCColorPickWindow*>(event.m_pWindow)->GetFinalCurrentColor();
		}
		// One letter per report, in order, so "uuv" means two live changes followed by a final
		// answer.
		std::string m_sKinds;
		oCColor m_oLast{0.f, 0.f, 0.f, 0.f};
	};

	bool oPickSame(oCColor const& a, oCColor const& b, float tolerance = 1e-6f)
	{
		// A comparison with NaN is false, so a colour with a NaN channel never counts as the same,
		// not even as itself. The same goes for two equal infinities, whose difference is NaN.
		return std::fabs(a.m_fR - b.m_fR) <= tolerance && std::fabs(a.m_fG - b.m_fG) <= tolerance &&
			   std::fabs(a.m_fB - b.m_fB) <= tolerance && std::fabs(a.m_fA - b.m_fA) <= tolerance;
	}
	std::string oPickText(oCColor const& c)
	{
		return std::to_string(c.m_fR) + "," + std::to_string(c.m_fG) + "," + std::to_string(c.m_fB) + "," + std::to_string(c.m_fA);
	}
	oCUIEvent oPickMouseAt(oCUIWindow* window, int x, int y, char left)
	{
		// The event is built by hand and passed straight to a handler, without going through the
		// window manager. This lets a test use positions outside the window, such as (300, -20)
		// for a drag that has left the palette.
		return oCUIEvent(window, oCInt2(x, y), oUiButtons(left));
	}

	class UiColourPicker : public oCUiEditorTest
	{
	protected:
		// Opens a pick window at (10, 10) as a child of the desktop. With withCall false the
		// picked call stays empty, a state in which the window behaves differently.
		oCColorPickWindow* Open(oCColor const& initial, bool withCall = true)
		{
			oCColorPickWindow* pick = oNew<oCColorPickWindow>();
			m_pDesktop->AddChild(*pick);
			pick->SetPosition(10, 10);
			if (withCall)
				pick->m_oColorPicked = oCUIWindow::oTValueHandler(&m_oLog, &oSPickLog::OnPicked);
			// The call is already installed here, and the logs of the tests show that setting the
			// initial colour reports nothing.
			pick->SetInitialColor(initial);
			return pick;
		}
		void Validate(oCUIWindow& field, char const* text)
		{
			// The text has to be in place before the event is sent, since the event itself carries
			// no text. The event is validated, as when an entry is confirmed; an unvalidated one
			// would not apply the field.
			field.SetTitle(oCTStr<char>(text));
			oCUIValueEvent event(&field, true);
			field.OnValueChanged(event);
		}
		// The colour lines of the window's drawing at a screen rectangle.
		std::vector<std::string> ColoursAt(std::string const& kind, int x, int y, int w, int h)
		{
			// Lines from earlier drawing are dropped first, so the result describes a single pass.
			m_p2d->m_asColours.clear();
			Render();
			// The trailing space ends the height, so a search for "30,1" cannot match a line for
			// "30,14". What follows the prefix is the colour text that the callers compare.
			std::string const prefix = kind + " " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "," +
									   std::to_string(h) + " ";
			std::vector<std::string> out;
			for (std::string const& line : m_p2d->m_asColours)
				if (line.compare(0, prefix.size(), prefix) == 0)
					out.push_back(line.substr(prefix.size()));
			return out;
		}
		oSPickLog m_oLog;
	};
} // namespace

TEST_F(UiColourPicker, ABrighterInitialColourIsShownNormalisedWithItsMultiplierAndOkReturnsItExactly)
{
	oCColorPickWindow* pick = Open(oCColor(2.f, 1.f, 0.5f, 1.f));
	EXPECT_TRUE(oPickSame(pick->GetInitialSwatch()->m_oColor, oCColor(2.f, 1.f, 0.5f, 1.f))) << "the swatch keeps the raw colour";
	// The colour is divided by its largest component, here 2, and that divisor becomes the
	// multiplier: (2, 1, 0.5) turns into (1, 0.5, 0.25) times 2.
	EXPECT_TRUE(oPickSame(pick->GetCurrentColor(), oCColor(1.f, 0.5f, 0.25f, 1.f)));
	EXPECT_EQ(std::string(pick->GetMultiplierSpinner()->GetTitle().Sz()), "2");
	// Bytes are cut off, not rounded: 0.5 * 255 = 127.5 gives 7f and 0.25 * 255 = 63.75 gives 3f.
	// The byte field below shows the same 127.
	EXPECT_EQ(std::string(pick->GetHexaEdit()->GetTitle().Sz()), "ff7f3fff");
	EXPECT_EQ(std::string(pick->GetChannelSpinner(oCColorPickWindow::RedUnit)->GetTitle().Sz()), "1.00");
	EXPECT_EQ(std::string(pick->GetChannelSpinner(oCColorPickWindow::GreenByte)->GetTitle().Sz()), "127");
	EXPECT_EQ(std::string(pick->GetChannelSpinner(oCColorPickWindow::BlueUnit)->GetTitle().Sz()), "0.25");

	// The initial swatch: client (5, 5) of the window at (10, 10), then (0, 260).
	EXPECT_EQ(ColoursAt("Rect", 15, 275, 32, 16), std::vector<std::string>({"1,0.5,0.25,1"})) << "filled scaled down";
	EXPECT_EQ(ColoursAt("LineRect", 15, 275, 32, 16), std::vector<std::string>({"0,0,0,1"}));
	// The inner border lies one pixel inside the 32 x 16 swatch, at (16, 276) with 30 x 14. The
	// current swatch starts 32 further right, at 47, so its inner border would be at 48.
	EXPECT_EQ(ColoursAt("LineRect", 16, 276, 30, 14), std::vector<std::string>({"1,1,1,1"})) << "white inner border: brighter than 1";
	EXPECT_TRUE(ColoursAt("LineRect", 48, 276, 30, 14).empty()) << "the current swatch (scale 1) has no inner border";

	oCUIEvent click(pick->GetOkButton(), oCInt2(0, 0), oUiButtons('r'));
	pick->OnOk(click);
	EXPECT_EQ(m_oLog.m_sKinds, "v");
	// Compared exactly, without a tolerance: the multiplier has to bring the normalised colour
	// back to the very values that were put in.
	EXPECT_EQ(m_oLog.m_oLast.m_fR, 2.f);
	EXPECT_EQ(m_oLog.m_oLast.m_fG, 1.f);
	EXPECT_EQ(m_oLog.m_oLast.m_fB, 0.5f);
	EXPECT_EQ(m_oLog.m_oLast.m_fA, 1.f);
	EXPECT_TRUE(oPickSame(pick->GetHistory()[0], oCColor(2.f, 1.f, 0.5f, 1.f))) << "the final colour goes into the history";
}

TEST_F(UiColourPicker, CancelPutsTheInitialColourBackExactlyWithMultiplierOne)
{
	// Green is above 1, so this colour too is split into a normalised colour and a multiplier when
	// the window opens.
	oCColor const initial(0.3f, 1.7f, 0.2f, 0.6f);
	oCColorPickWindow* pick = Open(initial);
	pick->SetCurrentColor(oCColor(0.1f, 0.2f, 0.3f, 1.f), true, true);
	Validate(*pick->GetMultiplierSpinner(), "4");
	EXPECT_EQ(pick->GetMultiplier(), 4.f);
	oCUIEvent click(pick->GetCancelButton(), oCInt2(0, 0), oUiButtons('r'));
	pick->OnCancel(click);
	EXPECT_EQ(m_oLog.m_sKinds, "uuv") << "a live change, the multiplier, then the validated answer";
	EXPECT_EQ(pick->GetMultiplier(), 1.f);
	// The bytes are compared because dividing by 1.7 and multiplying again could change the last
	// bit. Cancel gives back the stored colour itself, which is why the multiplier has to be 1 by
	// then.
	EXPECT_EQ(std::memcmp(&m_oLog.m_oLast, &initial, sizeof(oCColor)), 0) << oPickText(m_oLog.m_oLast);
}

TEST_F(UiColourPicker, PalettePicksKeepAlphaAndAreWholeBytesAndDragsNeedAPress)
{
	oCColorPickWindow* pick = Open(oCColor(0.3f, 0.6f, 0.9f, 0.4f));
	oCUIPicture* palette = pick->GetPalettePicture();
	// The held event comes before any press, so the window must not take it for the continuation
	// of a drag.
	oCUIEvent held = oPickMouseAt(palette, 100, 50, 'h');
	pick->OnMouseOnPalette(held);
	EXPECT_EQ(m_oLog.m_sKinds, "") << "held without a press on the palette: no drag";
	oCUIEvent press = oPickMouseAt(palette, 100, 50, 'p');
	pick->OnMouseOnPalette(press);
	// The drag goes on outside the palette. Its position is clamped per axis, so (300, -20) counts
	// as (255, 0).
	oCUIEvent drag = oPickMouseAt(palette, 300, -20, 'h');
	pick->OnMouseOnPalette(drag);
	EXPECT_EQ(m_oLog.m_sKinds, "uu");
	oCColor const c = pick->GetCurrentColor();
	EXPECT_EQ(c.m_fA, 0.4f) << "alpha kept";
	// A channel that is a whole byte gives an integer when multiplied by 255, apart from a small
	// float error.
	for (float v : {c.m_fR, c.m_fG, c.m_fB})
		EXPECT_NEAR(v * 255.f, std::round(v * 255.f), 1e-4f) << "a byte of the palette texture: " << oPickText(c);
	// The smallest component of a fully saturated colour is 0, and for this hue that is red.
	EXPECT_EQ(c.m_fR, 0.f) << "x clamped to 255: full saturation, y to 0: full value; hue of (0.3, 0.6, 0.9) is blue-ish";
	// Cursor 1 follows the horizontal position on the palette and cursor 0 the vertical one.
	EXPECT_EQ(pick->GetCursor(1)->GetPosition().m_iX, 255);
	EXPECT_EQ(pick->GetCursor(0)->GetPosition().m_iY, 0);
	oCUIEvent release = oPickMouseAt(palette, 300, -20, 'r');
	pick->OnMouseOnPalette(release);
	// The same held event that moved the colour before is sent again; the release is the only
	// difference.
	pick->OnMouseOnPalette(drag);
	EXPECT_EQ(m_oLog.m_sKinds, "uu") << "after the release a held button does nothing";

	// The sliders: hue from y / 255, alpha 1 - y / 255.
	oCUIEvent huePress = oPickMouseAt(pick->GetHueSlider(), 3, 85, 'p');
	pick->OnMouseOnMainSlider(huePress);
	// Row 85 of 255 gives a hue of one third.
	EXPECT_FLOAT_EQ(pick->GetHue(), 85.f / 255.f);
	EXPECT_EQ(pick->GetCursor(2)->GetPosition().m_iY, 85);
	oCUIEvent alphaPress = oPickMouseAt(pick->GetAlphaSlider(), 3, 51, 'p');
	pick->OnMouseOnAlphaSlider(alphaPress);
	// The alpha slider runs the other way, with opaque at the top: 1 - 51 / 255 = 0.8.
	EXPECT_FLOAT_EQ(pick->GetCurrentColor().m_fA, 1.f - 51.f / 255.f);
}

TEST_F(UiColourPicker, WithoutAColourPickedCallDragsPresetsAndFieldsDoNothing)
{
	oCColorPickWindow* pick = Open(oCColor(0.2f, 0.4f, 0.6f, 1.f), false);
	oCColor const before = pick->GetCurrentColor();
	// Each of the three pictures is passed to all three handlers, so none of the nine calls may
	// change the colour, whichever window the event names.
	for (oCUIPicture* target : {pick->GetPalettePicture(), pick->GetHueSlider(), pick->GetAlphaSlider()})
	{
		oCUIEvent press = oPickMouseAt(target, 40, 40, 'p');
		pick->OnMouseOnPalette(press);
		pick->OnMouseOnMainSlider(press);
		pick->OnMouseOnAlphaSlider(press);
	}
	oCUIEvent preset = oPickMouseAt(pick->GetPresetSwatches()[3], 2, 2, 'p');
	pick->OnMouseOnBasicColor(preset);
	Validate(*pick->GetHexaEdit(), "00ff00");
	Validate(*pick->GetChannelSpinner(oCColorPickWindow::RedUnit), "0.9");
	// One check at the end covers the drags, the preset and both fields, since any of them would
	// have moved the colour away from its starting value.
	EXPECT_TRUE(oPickSame(pick->GetCurrentColor(), before)) << oPickText(pick->GetCurrentColor());
	oCUIEvent click(pick->GetOkButton(), oCInt2(0, 0), oUiButtons('r'));
	pick->OnOk(click); // nothing to call: no crash
}

TEST_F(UiColourPicker, PresetsAndHistorySwatchesSetTheColour)
{
	oCColorPickWindow* pick = Open(oCColor(0.2f, 0.4f, 0.6f, 1.f));
	// The swatches form one list of three rows: 17 greys from index 0, 16 colours from 17 and 16
	// darker ones from 33. The indices below count on this layout.
	ASSERT_EQ(pick->GetPresetSwatches().GetLength(), 17u + 16u + 16u);
	EXPECT_TRUE(oPickSame(pick->GetPresetSwatches()[4]->m_oColor, oCColor(0.25f, 0.25f, 0.25f, 1.f))) << "grey 4 / 16";
	EXPECT_TRUE(oPickSame(pick->GetPresetSwatches()[17]->m_oColor, oCColor(1.f, 0.f, 0.f, 1.f))) << "row 1 starts at red";
	EXPECT_TRUE(oPickSame(pick->GetPresetSwatches()[33]->m_oColor, oCColor(0.5f, 0.f, 0.f, 1.f))) << "row 2: darker";
	oCUIEvent press = oPickMouseAt(pick->GetPresetSwatches()[17], 2, 2, 'p');
	pick->OnMouseOnBasicColor(press);
	EXPECT_TRUE(oPickSame(pick->GetCurrentColor(), oCColor(1.f, 0.f, 0.f, 1.f)));
	ASSERT_EQ(pick->GetHistorySwatches().GetLength(), 32u);
	// The tag is the index of the swatch stored in a pointer, not an address, and must never be
	// dereferenced.
	EXPECT_EQ(pick->GetHistorySwatches()[20]->GetTag(), reinterpret_cast<void const*>(uintptr_t(20)));
	EXPECT_TRUE(oPickSame(pick->GetHistory()[20], oColors::White)) << "the null host: every entry opaque white";
	oCUIEvent history = oPickMouseAt(pick->GetHistorySwatches()[20], 2, 2, 'p');
	pick->OnMouseOnHistoryColor(history);
	EXPECT_TRUE(oPickSame(pick->GetCurrentColor(), oColors::White));
	// One live report for the preset and one for the history swatch; neither counts as a final
	// answer.
	EXPECT_EQ(m_oLog.m_sKinds, "uu");
}

TEST_F(UiColourPicker, TheHistoryMovesAKnownColourFirstAndDropsTheOldestForANewOne)
{
	oCColorPickWindow* pick = Open(oColors::White);
	// Each new colour goes to the front, so 32 different reds push out the whole initial content.
	// Red i / 64 ends up at index 31 - i, with 31 / 64 first and 0 last.
	for (unsigned i = 0; i < 32; ++i)
		pick->SaveInHistory(oCColor(float(i) / 64.f, 0.f, 0.f, 1.f));
	ASSERT_EQ(pick->GetHistory().GetLength(), 32u);
	EXPECT_TRUE(oPickSame(pick->GetHistory()[31], oCColor(0.f, 0.f, 0.f, 1.f))) << "the whites dropped out one by one";
	// The value differs from the stored 10 / 64 by only 0.000001, which the history takes for the
	// same colour. That entry moves from index 21 to the front and the others keep their relative
	// order.
	pick->SaveInHistory(oCColor(10.f / 64.f + 0.000001f, 0.f, 0.f, 1.f));
	ASSERT_EQ(pick->GetHistory().GetLength(), 32u) << "a near duplicate moves, it is not added";
	// The wider tolerance accepts either the stored value or the slightly different one just
	// passed in.
	EXPECT_TRUE(oPickSame(pick->GetHistory()[0], oCColor(10.f / 64.f, 0.f, 0.f, 1.f), 1e-5f));
	EXPECT_TRUE(oPickSame(pick->GetHistory()[31], oCColor(0.f, 0.f, 0.f, 1.f))) << "nothing dropped";
	// Counting the matches shows that the old entry was really removed and not just copied to the
	// front.
	unsigned tens = 0;
	for (oCColor const& c : pick->GetHistory())
		tens += std::fabs(c.m_fR - 10.f / 64.f) < 1e-5f ? 1 : 0;
	EXPECT_EQ(tens, 1u);
	pick->SaveInHistory(oCColor(0.f, 1.f, 0.f, 1.f));
	EXPECT_TRUE(oPickSame(pick->GetHistory()[0], oCColor(0.f, 1.f, 0.f, 1.f)));
	// Black was last and falls out for the new green, so 1 / 64, which stood before it, takes the
	// last place.
	EXPECT_TRUE(oPickSame(pick->GetHistory()[31], oCColor(1.f / 64.f, 0.f, 0.f, 1.f))) << "the oldest (0) dropped";
	EXPECT_TRUE(oPickSame(pick->GetHistorySwatches()[0]->m_oColor, oCColor(0.f, 1.f, 0.f, 1.f))) << "the swatches follow";
	// NaN equals nothing, itself included, so stored as it is it could never be recognised as a
	// duplicate.
	pick->SaveInHistory(oCColor(std::nanf(""), 1.f, 0.f, 1.f));
	EXPECT_FALSE(std::isnan(pick->GetHistory()[0].m_fR)) << "a colour that is not a number is stored as 0";
}

TEST_F(UiColourPicker, TheHexadecimalFieldReadsThreeOrFourBytes)
{
	struct
	{
		char const* m_sText;
		oCColor m_oExpected;
		char const* m_sReason;
	} const cases[] = {
		{"ff8000", oCColor(1.f, 128.f / 255.f, 0.f, 1.f), "three bytes: opaque"},
		{"ff80007f", oCColor(1.f, 128.f / 255.f, 0.f, 127.f / 255.f), "the fourth byte is alpha"},
		{"ff", oColors::White, "fewer than three bytes: opaque white"},
		{"", oColors::White, "empty"},
		{"zz00ff", oColors::White, "not hexadecimal"},
		{"0000ff00ffffffffffffffffffffffffffffffffffffffffffff", oCColor(0.f, 0.f, 1.f, 0.f), "a long text: the first four bytes"},
	};
	oCColorPickWindow* pick = Open(oCColor(0.2f, 0.4f, 0.6f, 0.8f));
	for (auto const& c : cases)
	{
		// The colour is reset before each case. Without this, the later cases that expect white
		// could pass on the white left by the case before, even if the field had done nothing.
		pick->SetCurrentColor(oCColor(0.2f, 0.4f, 0.6f, 0.8f), true, false);
		Validate(*pick->GetHexaEdit(), c.m_sText);
		EXPECT_TRUE(oPickSame(pick->GetCurrentColor(), c.m_oExpected)) << c.m_sReason << ": " << oPickText(pick->GetCurrentColor());
	}
	pick->GetHexaEdit()->SetTitle(oCTStrLiteral<char>("00ff00"));
	// The event is marked as not validated, like one sent while the user is still typing.
	oCUIValueEvent live(pick->GetHexaEdit(), false);
	pick->GetHexaEdit()->OnValueChanged(live);
	EXPECT_FALSE(oPickSame(pick->GetCurrentColor(), oCColor(0.f, 1.f, 0.f, 1.f))) << "typing alone does not apply";
}

TEST_F(UiColourPicker, ChannelFieldsSetTheirComponentAndHsvHslRoundTrip)
{
	oCColorPickWindow* pick = Open(oCColor(0.2f, 0.4f, 0.6f, 1.f));
	Validate(*pick->GetChannelSpinner(oCColorPickWindow::RedByte), "51");
	EXPECT_FLOAT_EQ(pick->GetCurrentColor().m_fR, 51.f / 255.f) << "byte fields divide by 255";
	Validate(*pick->GetChannelSpinner(oCColorPickWindow::AlphaUnit), "7");
	EXPECT_EQ(pick->GetCurrentColor().m_fA, 1.f) << "clamped to 1";
	Validate(*pick->GetChannelSpinner(oCColorPickWindow::GreenUnit), "abc");
	EXPECT_FLOAT_EQ(pick->GetCurrentColor().m_fG, 0.4f) << "not a number: unchanged";
	Validate(*pick->GetChannelSpinner(oCColorPickWindow::Value), "0.5");
	EXPECT_FLOAT_EQ(pick->GetValue(), 0.5f);
	// In HSV the value is the largest of the three components, so the colour itself has to follow
	// the field.
	EXPECT_FLOAT_EQ(std::max({pick->GetCurrentColor().m_fR, pick->GetCurrentColor().m_fG, pick->GetCurrentColor().m_fB}), 0.5f);
	Validate(*pick->GetChannelSpinner(oCColorPickWindow::Lightness), "0.75");
	EXPECT_FLOAT_EQ(pick->GetLightness(), 0.75f);

	// Each colour read as HSV and HSL and written back unchanged.
	oCColor const colours[] = {oCColor(0.2f, 0.4f, 0.6f, 1.f), oCColor(0.9f, 0.1f, 0.3f, 0.5f), oCColor(0.5f, 0.5f, 0.5f, 1.f),
		oCColor(0.f, 1.f, 0.f, 1.f)};
	for (oCColor const& c : colours)
	{
		pick->SetCurrentColor(c, true, false);
		// All three are read before anything is written, because SetCurrentHSV replaces the state
		// they come from.
		float const h = pick->GetHue(), s = pick->GetSaturation(), v = pick->GetValue();
		pick->SetCurrentHSV(h, s, v, true, false);
		EXPECT_TRUE(oPickSame(pick->GetCurrentColor(), c, 1e-5f)) << "HSV " << oPickText(c);
		// The colour is set again so that the HSL half starts from c and not from the result of
		// the HSV half. Its components come from the colour's own conversion, which fills the
		// three variables passed to it.
		pick->SetCurrentColor(c, true, false);
		float hh = 0.f, ss = 0.f, l = 0.f;
		c.GetToHSL(hh, ss, l);
		pick->SetCurrentHSL(hh, ss, l, true, false);
		EXPECT_TRUE(oPickSame(pick->GetCurrentColor(), c, 1e-5f)) << "HSL " << oPickText(c);
	}
}

TEST_F(UiColourPicker, ColoursThatAreNotNumbersAreClampedAndDrawn)
{
	float const nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
	// Opening with these values also sends them through the split by the largest component, where
	// infinity divided by infinity would give another NaN.
	oCColorPickWindow* pick = Open(oCColor(nan, inf, 0.5f, -inf));
	oCColor const c = pick->GetFinalCurrentColor();
	for (float v : {c.m_fR, c.m_fG, c.m_fB, c.m_fA})
		EXPECT_FALSE(std::isnan(v));
	(void)Render();
	pick->SetCurrentHSV(nan, inf, -inf, true, true);
	// Both comparisons are false for NaN, so this rejects NaN as well as values outside 0 to 1.
	for (float v : {pick->GetHue(), pick->GetSaturation(), pick->GetValue()})
		EXPECT_TRUE(v >= 0.f && v <= 1.f);
}

// --- the colour control --------------------------------------------------------------------------

namespace
{
	class UiColourCtrl : public oCUiEditorTest
	{
	protected:
		oCUIColorCtrl* AddCtrl(oCUIWindow& parent)
		{
			// The control covers (100, 100) to (140, 120) in its parent's client area, and the
			// clicks at (110, 110) in the tests rely on that.
			oCUIColorCtrl* ctrl = Add<oCUIColorCtrl>(parent, 100, 100, 40, 20);
			ctrl->SetDisplayedColor(oCColor(0.25f, 0.5f, 0.75f, 1.f));
			// Listening starts after the colour is set, so the log begins empty whatever the
			// setter reports.
			Listen(*ctrl, m_oValues);
			return ctrl;
		}
		void Click(int x, int y, bool right = false)
		{
			// A press and a release in two separate updates. For a right click the left button is
			// passed as '-' and the action goes into the second argument.
			Mouse(x, y, right ? oUiButtons('-', 'p') : oUiButtons('p'));
			Mouse(x, y, right ? oUiButtons('-', 'r') : oUiButtons('r'));
		}
		oSUiValueLog m_oValues;
	};
} // namespace

TEST_F(UiColourCtrl, LiveChangesAreUnvalidatedOkIsValidatedEvenWhenEqualAndCancelRestores)
{
	oCUIColorCtrl* ctrl = AddCtrl(*m_pDesktop);
	// The click is real mouse input through the manager, while Ok and Cancel are called directly
	// on the pick window further down.
	Click(110, 110);
	oCColorPickWindow* pick = ctrl->GetPickWindow();
	ASSERT_NE(pick, nullptr);
	EXPECT_TRUE(pick->IsModal());
	EXPECT_EQ(m_pMgr->GetTopModal(), pick);
	EXPECT_TRUE(oPickSame(pick->GetInitialColor(), oCColor(0.25f, 0.5f, 0.75f, 1.f)));
	// The second click lands on the same spot while the modal window is open, and must neither
	// open another nor replace the first.
	Click(110, 110);
	EXPECT_EQ(ctrl->GetPickWindow(), pick) << "one pick window per control";

	pick->SetCurrentColor(oCColor(1.f, 0.f, 0.f, 1.f), true, true);
	EXPECT_EQ(m_oValues.m_sKinds, "u");
	// The control takes over live changes at once and does not wait for Ok.
	EXPECT_TRUE(oPickSame(ctrl->GetDisplayedColor(), oCColor(1.f, 0.f, 0.f, 1.f)));
	pick->SetCurrentColor(oCColor(1.f, 0.f, 0.f, 1.f), true, true);
	EXPECT_EQ(m_oValues.m_sKinds, "u") << "an unvalidated equal colour is not raised";
	oCUIEvent click(pick->GetOkButton(), oCInt2(0, 0), oUiButtons('r'));
	pick->OnOk(click);
	EXPECT_EQ(m_oValues.m_sKinds, "uv") << "Ok is raised even for an equal colour";
	// Ok does not remove the window immediately; time has to pass first. From here on the old pick
	// pointer is stale, which is why it is fetched again after the next click.
	Clock(1.f);
	EXPECT_EQ(ctrl->GetPickWindow(), nullptr) << "closed: the destroying call cleared it";
	EXPECT_FALSE(m_pMgr->HasTopModal());

	Click(110, 110);
	pick = ctrl->GetPickWindow();
	ASSERT_NE(pick, nullptr);
	pick->SetCurrentColor(oCColor(0.f, 1.f, 0.f, 0.5f), true, true);
	oCUIEvent cancel(pick->GetCancelButton(), oCInt2(0, 0), oUiButtons('r'));
	pick->OnCancel(cancel);
	// The second round adds a live change to green and then one validated report, the one that
	// restores the colour.
	EXPECT_EQ(m_oValues.m_sKinds, "uvuv");
	// Cancel returns to the red accepted in the first round, not to the blue the control started
	// with: each opening takes a new initial colour.
	EXPECT_TRUE(oPickSame(ctrl->GetDisplayedColor(), oCColor(1.f, 0.f, 0.f, 1.f))) << "the colour shown when it opened";
	Clock(2.f);
}

TEST_F(UiColourCtrl, ARightPressOpensItAndDisabledControlsOrWindowsDoNothing)
{
	oCUIColorCtrl* right = AddCtrl(*m_pDesktop);
	Click(110, 110, true);
	ASSERT_NE(right->GetPickWindow(), nullptr) << "right press";
	oCUIEvent cancel(right->GetPickWindow()->GetCancelButton(), oCInt2(0, 0), oUiButtons('r'));
	right->GetPickWindow()->OnCancel(cancel);
	// The window is given time to close before its control is destroyed, so the next control
	// starts without a modal window in its way.
	Clock(1.f);
	right->DestroyAndDelete();

	oCUIColorCtrl* disabled = AddCtrl(*m_pDesktop);
	disabled->SetEnabled(false);
	Click(110, 110);
	EXPECT_EQ(disabled->GetPickWindow(), nullptr) << "disabled control";
	disabled->DestroyAndDelete();

	oCUIWindow* panel = Add<oCUIWindow>(*m_pDesktop, 0, 0, 400, 400);
	oCUIColorCtrl* inside = AddCtrl(*panel);
	panel->SetEnabled(false);
	// The panel's client margin of 5 moves the control to (105, 105) on screen, and the click
	// moves with it. It would hit the control if the panel were enabled.
	Click(110 + 5, 110 + 5);
	EXPECT_EQ(inside->GetPickWindow(), nullptr) << "inside a disabled window";
	EXPECT_FALSE(m_pMgr->HasTopModal());
}

TEST_F(UiColourCtrl, DestroyingTheControlClosesItsPickWindowWhichNoLongerReports)
{
	oCUIColorCtrl* ctrl = AddCtrl(*m_pDesktop);
	// The tag is set on the control before the window exists and is handed on when the window
	// opens. Any address would do; the test only compares it.
	ctrl->SetPickWindowTag(&m_oValues);
	Click(110, 110);
	oCColorPickWindow* pick = ctrl->GetPickWindow();
	ASSERT_NE(pick, nullptr);
	EXPECT_EQ(pick->GetTag(), &m_oValues);
	ctrl->DestroyAndDelete();
	// The pick window outlives its control for a short time, so it can still be read here. Both
	// calls are emptied at once, because they would otherwise lead into the deleted control when
	// the window closes.
	EXPECT_FALSE(pick->m_oColorPicked.IsValid());
	EXPECT_FALSE(pick->m_oDestroyHandler.IsValid());
	Clock(1.f);
	EXPECT_FALSE(m_pMgr->HasTopModal());
	EXPECT_EQ(m_oValues.m_sKinds, "");
}

// --- with an editor host, and by class id ------------------------------------------------------

namespace
{
	// An editor host that keeps its preferences in a map; nothing else.
	class CColourPrefsHost : public oIEditorControlBehaviour
	{
	public:
		// Public, so that a test can fill it before the window opens and read it directly
		// afterwards.
		std::map<std::string, std::string> m_oPrefs;
		void SetSubjectDirty(oCSubject const&) override {}
		void PopupMenu(oCUIMenu&) override {}
		void PopupSubClassMenu(oIMetaClass const&, oCEditorClassChosenCall const&) override {}
		void RefreshPropGrid(bool) override {}
		void RefreshSceneTreeView() override {}
		void UpdateSceneTreeViewAllVisibilityIcons() override {}
		void RefreshManipulator() override {}
		void SetCustomDirty(oCTStr<char> const&, bool) override {}
		void PopupResourceSelector(oIMetaClass const*, oCEditorResourceChosenCall const&) override {}
		void SelectObject(oISerializable&) override {}
		void SelectObjects(oCTVector<oISerializable*> const&) override {}
		bool IsObjectSelected(oISerializable const&) override { return false; }
		bool IsObjectValidAndSelectable(oISerializable const*) override { return false; }
		void CenterOnObjects(bool, oCTVector<oCSubject> const&) override {}
		void SetPrefValue(oCTStr<char> const& name, oCTStr<char> const& value) override
		{
			// The strings are copied by pointer and length, so this does not depend on a
			// terminating zero.
			m_oPrefs[std::string(name.GetPtr(), name.GetLength())] = std::string(value.GetPtr(), value.GetLength());
		}
		bool GetPrefValue(oCTStr<char> const& name, oCTString<char>& value) override
		{
			auto it = m_oPrefs.find(std::string(name.GetPtr(), name.GetLength()));
			// For an unknown name the result is false and value is left untouched, which keeps a
			// missing preference distinct from an empty one.
			if (it == m_oPrefs.end())
				return false;
			value = oCTStr<char>(it->second.c_str());
			return true;
		}
		void ResetObjectToInitPos() override {}
		void SetExternalEditableSubjects(oCTVector<oCSubject> const&, oCEditorSubjectsChangedCall const&) override {}
		void ClearExternalEditableSubjects() override {}
		void ClearSelection() override {}
		void Focus3dWindow() override {}
		void SetPickSelectionActive(bool) override {}
		bool ValidateRenameGo(oCGameObject&, oCTStr<char> const&) override { return true; }
		bool ValidateDeleteGo(oCGameObject&) override { return true; }
		void PausePlayTestInEditor() override {}
		void SetEntitySubjectListDirty() override {}
	};
} // namespace

TEST_F(UiColourPicker, AnAttachedHostKeepsTheHistoryInItsPreferences)
{
	CColourPrefsHost host;
	// The entries have to be in the map before Open, because the history is read while the window
	// is being set up. They cover both accepted forms, bars in brackets and plain spaces, and one
	// entry with too few numbers.
	host.m_oPrefs["ColorPickerHistory.0"] = "[0.5|0.25|0|0.75]";
	host.m_oPrefs["ColorPickerHistory.1"] = "0 0 1";
	host.m_oPrefs["ColorPickerHistory.2"] = "1 2";
	host.m_oPrefs["ColorPickerHistory.3"] = "0.1 0.2 0.3 0.4";
	oCUiEditorControl* editor = oCUiEditorControl::Get();
	ASSERT_NE(editor, nullptr);
	// The previous behaviour is kept because host is a local object: the editor must not hold its
	// address once the test ends.
	oIEditorControlBehaviour* const saved = editor->GetBehaviour();
	editor->SetBehaviour(&host);
	oCColorPickWindow* pick = Open(oCColor(0.f, 1.f, 0.f, 1.f));
	EXPECT_TRUE(oPickSame(pick->GetHistory()[0], oCColor(0.5f, 0.25f, 0.f, 0.75f)));
	EXPECT_TRUE(oPickSame(pick->GetHistory()[1], oCColor(0.f, 0.f, 1.f, 1.f))) << "three numbers: opaque";
	// An unusable entry falls back to white without shifting the ones after it, so entry 3 keeps
	// its place.
	EXPECT_TRUE(oPickSame(pick->GetHistory()[2], oColors::White)) << "two numbers are not used";
	EXPECT_TRUE(oPickSame(pick->GetHistory()[3], oCColor(0.1f, 0.2f, 0.3f, 0.4f)));
	EXPECT_TRUE(oPickSame(pick->GetHistorySwatches()[0]->m_oColor, oCColor(0.5f, 0.25f, 0.f, 0.75f)));
	oCUIEvent click(pick->GetOkButton(), oCInt2(0, 0), oUiButtons('r'));
	// Ok puts the green in front and writes the history, so it has to happen while host is still
	// attached. The checks after the restore need only the map.
	pick->OnOk(click);
	editor->SetBehaviour(saved);
	EXPECT_EQ(host.m_oPrefs["ColorPickerHistory.0"], "[0|1|0|1]");
	// The former first entry moved down one place and was written back in the bracketed form.
	EXPECT_EQ(host.m_oPrefs["ColorPickerHistory.1"], "[0.5|0.25|0|0.75]");
	// Only four entries were filled in beforehand; the other 28 were added by the save.
	EXPECT_EQ(host.m_oPrefs.size(), 32u) << "every entry written";
}

// A plain TEST without the desktop fixture, so each widget has to survive being created and
// deleted without a parent.
TEST(UiColourWidgetClasses, EditorPanelsCreateThemFromTheirClassIds)
{
	struct
	{
		unsigned m_uId;
		char const* m_sName;
	} const classes[] = {
		{5467, "oCUIColorZoneWindow"},
		{5729, "oCColorPickWindow"},
		{77729228, "oCUIColorCtrl"},
		{34437426, "oCUIColorRamp"},
		{36422869, "oCUIFloatRamp"},
		{263908882, "oCUIVec2Ramp"},
	};
	for (auto const& c : classes)
	{
		oIMetaClass* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClass(c.m_uId);
		ASSERT_NE(meta, nullptr) << c.m_sName;
		oCTString<char> name;
		meta->AppendName(name);
		EXPECT_EQ(std::string(name.Sz()), c.m_sName);
		// The direct superclass is checked before the object is created, and the cast from void*
		// to oCUIWindow further down relies on it.
		EXPECT_EQ(meta->GetSuperClass(), oCTRegisterClass<oCUIWindow>::MetaClass()) << c.m_sName;
		void* object = meta->CreateObject();
		ASSERT_NE(object, nullptr) << c.m_sName;
		// The created object belongs to the caller and has to be deleted here.
		oDelete(static_cast<oCUIWindow*>(object));
	}
}
