// The options-menu rows over the cooked row screen, one table per kind,
// driven by presses of their buttons (l: left arrow, r: right arrow, m: main
// button) and by SetValue: the bound value, the value label, which arrows
// are enabled, and the value-changed and player-change signals each step
// raised. Then the displays (two stand-in screens with different modes), the
// language row's refreshes, the key-binding row's binder, and rows without a
// screen or a value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/App/oGameInputDisplay.h"
#include "Localization/oLocalText.h"
#include "OptionsMenuFixture.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIScroll.h"

namespace
{
	// Checks each kind of options row through the same path: Row adds it to the menu by way of the
	// menu's own Add method, Init binds it to a variable of the test, and Press or SetValue then
	// changes it. The variable, the label text, the arrows and the signal counts are compared
	// after the change. TakeCounts returns the value-changed and player-change counts, in that
	// order, and starts them again from zero, so each check sees only what happened since the
	// previous call.
	class OptionsMenuElements : public oCOptionsMenuFixture
	{
	protected:
		// Presses the buttons of the script in order.
		void Press(oCOptionsMenuElementGameUi& row, char const* script)
		{
			// Any letter other than l and r presses the main button. An empty script presses
			// nothing, which lets a table row check the state right after Init.
			for (char const* c = script; *c; ++c)
			{
				oCUIGameButton* button = *c == 'l' ? row.GetLeftButton() : *c == 'r' ? row.GetRightButton()
																					 : row.GetMainButton();
				// A fatal assertion leaves only this helper, so the calling test goes on to its
				// own checks after a missing button.
				ASSERT_NE(button, nullptr);
				button->ManualPress();
			}
		}
		std::string Text(oCOptionsMenuElementGameUi const& row) const { return row.GetValueText().GetPtr(); }
		// "LR": the enabled arrows, '-' for a disabled one.
		std::string Arrows(oCOptionsMenuElementGameUi const& row) const
		{
			// A row with only its right arrow enabled gives "-R", one with none gives "--".
			return std::string(1, Enabled(row.GetLeftButton()) ? 'L' : '-') + (Enabled(row.GetRightButton()) ? 'R' : '-');
		}
	};

	using oTCounts = std::pair<int, int>;
	// The key that follows A in the enumeration: it has to differ from A, which the binding test
	// starts with, so that a rebinding shows.
	constexpr oSInputKey::EType c_eB = oSInputKey::EType(oSInputKey::A + 1);
} // namespace

// Each table row gets a new toggle with its own bound bool. The arrows never flip the value; they
// either stay enabled or show which state is on.
TEST_F(OptionsMenuElements, ToggleFlipsOnItsMainButtonOnly)
{
	struct
	{
		// When false, the value picks the one enabled arrow: left while off, right while on.
		bool m_bArrowsAlways, m_bStart;
		char const* m_szPresses;
		bool m_bEnd;
		char const* m_szText;
		char const* m_szArrows;
		// Expected counts, value-changed first and player-change second; a flip by the player
		// raises both.
		oTCounts m_oCounts;
		char const* m_szWhy;
	} const rows[] = {
		{true, false, "m", true, "On", "LR", {1, 1}, "the main press flips, both signals"},
		{true, true, "mm", true, "On", "LR", {2, 2}, "twice returns"},
		{true, true, "lr", true, "On", "LR", {0, 0}, "the arrows change nothing and raise nothing"},
		{false, false, "", false, "Off", "L-", {0, 0}, "by value: the left arrow while false"},
		{false, false, "m", true, "On", "-R", {1, 1}, "by value: the right arrow while true"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		bool value = row.m_bStart;
		auto* toggle = Row(&oCGameOptionsMenuGs::AddToggleOption);
		ASSERT_NE(toggle->GetWindow(), nullptr);
		toggle->Init(oCTStrLiteral<char>("Subtitles"), &value, oCTStrLiteral<char>("On"), oCTStrLiteral<char>("Off"), row.m_bArrowsAlways);
		EXPECT_EQ(std::string(toggle->GetTitleLabel()->GetTitle().GetPtr()), "Subtitles");
		EXPECT_TRUE(toggle->GetMainButton()->m_bPressKeepsLook) << "the main button keeps its look when pressed";
		EXPECT_EQ(TakeCounts(*toggle), oTCounts(0, 0)) << "Init raises nothing";
		Press(*toggle, row.m_szPresses);
		EXPECT_EQ(value, row.m_bEnd);
		EXPECT_EQ(Text(*toggle), row.m_szText);
		EXPECT_EQ(Arrows(*toggle), row.m_szArrows);
		EXPECT_EQ(TakeCounts(*toggle), row.m_oCounts);
		// The argument is worked out before the call, and the call then writes through the bound
		// pointer, so the text check below reads the new value. In the first row true becomes
		// false and the label must say "Off".
		toggle->SetValue(!value);
		EXPECT_EQ(TakeCounts(*toggle), oTCounts(1, 0)) << "SetValue: value-changed only";
		EXPECT_EQ(Text(*toggle), value ? "On" : "Off");
	}
}

TEST_F(OptionsMenuElements, RatioStepsClampsAndFollowsItsScrollBar)
{
	struct
	{
		float m_fMin, m_fMax, m_fStart;
		char const* m_szPresses;
		float m_fEnd;
		char const* m_szText;
		char const* m_szArrows;
		// Expected place of the bar, (value - min) / (max - min): 0.7 in 0.2 to 1.2 gives 0.5. An
		// empty range would divide by zero, hence the fixed 0 for it.
		float m_fScroll;
		char const* m_szWhy;
	} const rows[] = {
		{0.f, 1.f, 0.98f, "r", 1.f, "100%", "L-", 1.f, "right from 0.98 stops at the maximum"},
		{0.f, 1.f, 0.5f, "l", 0.45f, "45%", "LR", 0.45f, "one step left"},
		{0.f, 1.f, 0.02f, "l", 0.f, "0%", "-R", 0.f, "left stops at the minimum"},
		{0.5f, 0.5f, 0.5f, "", 0.5f, "50%", "--", 0.f, "an empty range: the bar at its start, both arrows off"},
		{0.2f, 1.2f, 0.7f, "", 0.7f, "70%", "LR", 0.5f, "the bar in the range"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		float value = row.m_fStart;
		auto* ratio = Row(&oCGameOptionsMenuGs::AddRatioOption);
		// The last argument is the step. From 0.98 a step right would reach 1.03 and is cut to 1;
		// from 0.02 a step left would reach -0.03 and is cut to 0.
		ratio->Init(oCTStrLiteral<char>("Music volume"), &value, row.m_fMin, row.m_fMax, 0.05f);
		ASSERT_NE(ratio->GetScrollBar(), nullptr);
		TakeCounts(*ratio);
		Press(*ratio, row.m_szPresses);
		EXPECT_NEAR(value, row.m_fEnd, 1e-6f);
		// The percentage is that of the value itself and not of its place in the range: 0.7 in 0.2
		// to 1.2 reads 70% while the bar stands at half.
		EXPECT_EQ(Text(*ratio), row.m_szText);
		EXPECT_EQ(Arrows(*ratio), row.m_szArrows);
		EXPECT_NEAR(ratio->GetScrollBar()->GetScrollPos(), row.m_fScroll, 1e-5f);
		// Each press raises both signals once, also when the step is cut short at a limit.
		int const presses = int(std::string(row.m_szPresses).size());
		EXPECT_EQ(TakeCounts(*ratio), oTCounts(presses, presses));
	}

	// The player drags the bar to p: (1 - p) x min + p x max, both signals.
	float value = 0.5f;
	auto* ratio = Row(&oCGameOptionsMenuGs::AddRatioOption);
	ratio->Init(oCTStrLiteral<char>("Music volume"), &value, 0.2f, 1.f, 0.05f);
	TakeCounts(*ratio);
	ratio->GetScrollBar()->SetScrollPos(0.25f);
	// A scroll by zero leaves the bar where it was just put and makes it report its position as if
	// the player had moved it.
	ratio->GetScrollBar()->ManualScroll(0.f);
	// 0.75 x 0.2 + 0.25 x 1 = 0.15 + 0.25 = 0.4.
	EXPECT_NEAR(value, 0.4f, 1e-6f);
	EXPECT_EQ(Text(*ratio), "40%");
	EXPECT_EQ(TakeCounts(*ratio), oTCounts(1, 1));
	// The row moves its own bar here. If that came back as a scroll, a player change would be
	// counted as well.
	ratio->SetValue(1.f);
	EXPECT_EQ(TakeCounts(*ratio), oTCounts(1, 0)) << "SetValue from code; the bar set by the display does not call back";
	EXPECT_FLOAT_EQ(ratio->GetScrollBar()->GetScrollPos(), 1.f);
}

// The custom state is a flag beside the index, not an extra index: the old choice is kept while
// "Custom" is shown, and the first arrow press only returns to it.
TEST_F(OptionsMenuElements, MultipleChoiceStepsLeavesItsCustomStateAndClamps)
{
	oCTVector<oCTString<char>> choices;
	for (char const* text : {"Follow", "Fixed", "Free"})
		choices.AddCopy(oCTString<char>(oCTStr<char>(text)));
	struct
	{
		unsigned m_uStart;
		bool m_bCustom;
		char const* m_szPresses;
		unsigned m_uEnd;
		char const* m_szText;
		char const* m_szArrows;
		char const* m_szWhy;
	} const rows[] = {
		{2, false, "", 2, "Free", "L-", "the last index: no right arrow"},
		{2, false, "l", 1, "Fixed", "LR", "one step left"},
		{0, false, "", 0, "Follow", "-R", "the first index: no left arrow"},
		{2, true, "", 2, "Custom", "LR", "custom: both arrows"},
		{2, true, "r", 2, "Free", "L-", "a right press leaves custom at the old index"},
		{1, true, "l", 1, "Fixed", "LR", "a left press leaves custom at the old index"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		unsigned index = row.m_uStart;
		// Bound by pointer like the index, so the row itself sets and clears it.
		bool custom = false;
		auto* choice = Row(&oCGameOptionsMenuGs::AddMultiChoiceOption);
		choice->Init(oCTStrLiteral<char>("Camera"), &index, choices, &custom, oCTStrLiteral<char>("Custom"));
		if (row.m_bCustom)
			choice->SetValueToCustom();
		EXPECT_EQ(TakeCounts(*choice), oTCounts(0, 0)) << "the custom state raises nothing";
		Press(*choice, row.m_szPresses);
		// With custom on and index 2, a right press must end at 2 again: it clears the flag and
		// takes no step.
		EXPECT_EQ(index, row.m_uEnd);
		// Once a button was pressed the flag must be off. With an empty script the left side may
		// be true, so the condition tests nothing there.
		EXPECT_FALSE(custom && *row.m_szPresses);
		EXPECT_EQ(Text(*choice), row.m_szText);
		EXPECT_EQ(Arrows(*choice), row.m_szArrows);
	}

	// From code: past the choices takes the last one and leaves custom.
	unsigned index = 0;
	// Set before Init, so this row starts out in the custom state without a call to
	// SetValueToCustom.
	bool custom = true;
	auto* choice = Row(&oCGameOptionsMenuGs::AddMultiChoiceOption);
	choice->Init(oCTStrLiteral<char>("Camera"), &index, choices, &custom, oCTStrLiteral<char>("Custom"));
	TakeCounts(*choice);
	// Three choices make 2 the last index, so 7 becomes 2, and this is written back to the bound
	// variable.
	choice->SetValue(7);
	EXPECT_EQ(index, 2u);
	EXPECT_FALSE(custom);
	EXPECT_EQ(Text(*choice), "Free");
	EXPECT_EQ(TakeCounts(*choice), oTCounts(1, 0));
	// A caller's index beyond the list reads as the last choice.
	index = 9;
	// The index was changed behind the row's back, so nothing shows until the display is asked to
	// read it again.
	choice->UpdateDisplay();
	EXPECT_EQ(Text(*choice), "Free");
	EXPECT_EQ(Arrows(*choice), "L-");

	// An empty list shows an empty value and offers no arrow.
	unsigned none = 4;
	auto* empty = Row(&oCGameOptionsMenuGs::AddMultiChoiceOption);
	empty->Init(oCTStrLiteral<char>("Nothing"), &none, oCTVector<oCTString<char>>(), nullptr, oCTStr<char>());
	// With no choices there is no last index to clamp to, so the bound 4 has to end at 0. The
	// custom call that follows has no flag to set and must leave the row empty.
	empty->SetValue(3);
	empty->SetValueToCustom();
	EXPECT_EQ(none, 0u);
	EXPECT_EQ(Text(*empty), "");
	EXPECT_EQ(Arrows(*empty), "--");
}

// The two rows work as a pair: the resolution row is given the screen row and offers the modes of
// the screen chosen there. In both, index -1 is the default entry, stored as an empty name or as a
// size of 0 x 0.
TEST_F(OptionsMenuElements, DisplayScreenAndResolutionFollowTheScreens)
{
	oCTString<char> screen;
	oCUInt2 size(1920u, 1080u);
	auto* screens = Row(&oCGameOptionsMenuGs::AddScreenDisplayOption);
	screens->Init(oCTStrLiteral<char>("Screen"), &screen, oCTStrLiteral<char>("Default"));
	auto* sizes = Row(&oCGameOptionsMenuGs::AddScreenResolutionOption);
	// Comes after the screen row's own Init, since it takes that row as the source of its modes.
	sizes->Init(oCTStrLiteral<char>("Resolution"), &size, screens, oCTStrLiteral<char>("Default"));
	EXPECT_EQ(screens->GetScreenId(), -1);
	// The entry is -1, yet modes need a real screen, so the default resolves to screen 0.
	EXPECT_EQ(screens->GetDisplayScreenId(), 0u);
	EXPECT_EQ(Text(*screens), "Default");
	EXPECT_EQ(Arrows(*screens), "-R");
	// The default screen is screen 0: 1920 x 1080 is its first (largest) mode.
	EXPECT_EQ(sizes->GetResolutionIndex(), 0);
	EXPECT_EQ(Text(*sizes), "1920x1080");
	// The two rows run in opposite directions: right raises the screen index but lowers the
	// resolution index, because the modes are listed from the largest down.
	EXPECT_EQ(Arrows(*sizes), "LR") << "left: the next smaller one, right: back to the default";
	TakeCounts(*screens);
	TakeCounts(*sizes);

	struct
	{
		oCOptionsMenuElementGameUi* m_pRow;
		char const* m_szPresses;
		char const* m_szScreen;
		char const* m_szScreenText;
		char const* m_szSizeText;
		char const* m_szSizeArrows;
		char const* m_szWhy;
	} const steps[] = {
		{sizes, "l", "", "Default", "1280x720", "-R", "resolution left: index + 1"},
		{sizes, "r", "", "Default", "1920x1080", "LR", "resolution right: index - 1"},
		{sizes, "r", "", "Default", "Default", "L-", "right from 0: the default entry"},
		{sizes, "l", "", "Default", "1920x1080", "LR", "left from the default: the first mode"},
		{screens, "r", "Left", "1:Display1", "1920x1080", "LR", "screen 0 has the mode"},
		{screens, "r", "Right", "2:Display2", "Default", "L-", "screen 1 lacks 1920 x 1080: the resolution falls back"},
		{sizes, "ll", "Right", "2:Display2", "1280x720", "-R", "screen 1's modes"},
		{screens, "l", "Left", "1:Display1", "1280x720", "-R", "1280 x 720 stays on screen 0"},
		{screens, "l", "", "Default", "1280x720", "-R", "left from screen 0: the default, the name cleared"},
	};
	// The steps share one pair of rows and each starts where the one before it ended, so their
	// order matters. After the fall back on screen 1, for example, "ll" goes from the default
	// entry to index 0 and then to index 1, which is 1280x720.
	for (auto const& step : steps)
	{
		SCOPED_TRACE(step.m_szWhy);
		Press(*step.m_pRow, step.m_szPresses);
		EXPECT_EQ(std::string(screen.GetPtr()), step.m_szScreen);
		EXPECT_EQ(Text(*screens), step.m_szScreenText);
		EXPECT_EQ(Text(*sizes), step.m_szSizeText);
		EXPECT_EQ(Arrows(*sizes), step.m_szSizeArrows);
	}
	EXPECT_EQ(Arrows(*screens), "-R");
	EXPECT_EQ(size, oCUInt2(1280u, 720u));

	TakeCounts(*screens);
	TakeCounts(*sizes);
	screens->SetValue(oCTStrLiteral<char>("Right"));
	EXPECT_EQ(screens->GetScreenId(), 1);
	EXPECT_EQ(TakeCounts(*screens), oTCounts(1, 0));
	EXPECT_EQ(Text(*screens), "2:Display2");
	// An unknown name is not kept: the bound string is cleared and the row goes back to the
	// default entry.
	screens->SetValue(oCTStrLiteral<char>("Nowhere"));
	EXPECT_EQ(screens->GetScreenId(), -1);
	EXPECT_TRUE(screen.IsEmpty());
	EXPECT_EQ(TakeCounts(*screens), oTCounts(0, 0)) << "no screen of that name: no signal";
	EXPECT_EQ(Text(*screens), "Default") << "and the display shows the default entry";
	// Screen 0 has no 800 x 600 mode, so the size is reset to 0 x 0, in the same way as an unknown
	// screen name.
	sizes->SetValue(oCUInt2(800u, 600u));
	EXPECT_EQ(sizes->GetResolutionIndex(), -1);
	EXPECT_EQ(size, oCUInt2(0u, 0u));
	EXPECT_EQ(TakeCounts(*sizes), oTCounts(0, 0));
	EXPECT_EQ(Text(*sizes), "Default");
}

// The default entry comes after the last language, so its index is the length of the list, 2 for
// EN and FR, and its value is None.
TEST_F(OptionsMenuElements, LanguageStepsThroughItsListAndTheDefaultEntry)
{
	oCTVector<oSLanguage::EType> languages;
	languages.AddCopy(oSLanguage::EN);
	languages.AddCopy(oSLanguage::FR);
	oCTResourcePtr<oCLocalText> names =
		oCLocalText::Request(oCResourceRef(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Options.csv")), oCRscRequest::Default);
	// The steps below expect names from this table, so the test stops here if the table or its FR
	// row is absent.
	ASSERT_TRUE(names && names->FindIndexFromId(oCTStrLiteral<char>("FR")) != oCLocalText::c_uNoRow);

	oSLanguage::EType value = oSLanguage::None;
	auto* language = Row(&oCGameOptionsMenuGs::AddLanguageOption);
	language->Init(oCTStrLiteral<char>("Language"), oCTStrLiteral<char>("GAM"), value, names, oCTStrLiteral<char>("Default"), &languages);
	EXPECT_EQ(language->GetIndex(), 2u) << "29 sits at the default entry";
	EXPECT_EQ(Text(*language), "Default");
	TakeCounts(*language);

	struct
	{
		char const* m_szPresses;
		oSLanguage::EType m_eValue;
		unsigned m_uIndex;
		char const* m_szText;
		char const* m_szArrows;
		char const* m_szWhy;
	} const steps[] = {
		{"l", oSLanguage::FR, 1, "Français", "LR", "left from the default entry: the last language, named by the table"},
		{"l", oSLanguage::EN, 0, "English", "-R", "the first language"},
		{"r", oSLanguage::FR, 1, "Français", "LR", "right"},
		{"r", oSLanguage::None, 2, "Default", "L-", "right from the last: the default entry"},
	};
	for (auto const& step : steps)
	{
		SCOPED_TRACE(step.m_szWhy);
		Press(*language, step.m_szPresses);
		EXPECT_EQ(value, step.m_eValue);
		EXPECT_EQ(language->GetIndex(), step.m_uIndex);
		EXPECT_EQ(Text(*language), step.m_szText);
		EXPECT_EQ(Arrows(*language), step.m_szArrows);
		// Only the player-change count is compared, and reading it also clears both counts for the
		// next step.
		EXPECT_EQ(TakeCounts(*language).second, 1) << "one player change a press";
	}

	// A refresh is no player's change: value-changed only, so the menu stays
	// unchanged by the player.
	m_pMenu->ClearChangedByPlayer();
	m_pMenu->RefreshDisplayedOptions();
	EXPECT_EQ(TakeCounts(*language), oTCounts(1, 0));
	EXPECT_FALSE(m_pMenu->IsChangedByPlayer());

	// Without a table the symbol is shown; a language out of the list is the default.
	oSLanguage::EType french = oSLanguage::FR;
	auto* bare = Row(&oCGameOptionsMenuGs::AddLanguageOption);
	bare->Init(oCTStrLiteral<char>("Voices"), oCTStrLiteral<char>("GAM"), french, oCTResourcePtr<oCLocalText>(), oCTStrLiteral<char>("Default"),
		&languages);
	EXPECT_EQ(Text(*bare), "FR *!*");
	// Without a list: the languages of the text kind.
	oCTStr<char> const kind = oCTStrLiteral<char>("OPTIONS_ROW_KIND");
	// Kinds are registered globally and not per test, so the kind is added only if it is not there
	// yet, as when the test is repeated in one process.
	if (!oLocal::IsKindExisting(kind))
		oLocal::AddKind(kind, languages.GetBuffer());
	french = oSLanguage::FR;
	auto* kindRow = Row(&oCGameOptionsMenuGs::AddLanguageOption);
	kindRow->Init(oCTStrLiteral<char>("Texts"), kind, french, names, oCTStrLiteral<char>("Default"));
	EXPECT_EQ(kindRow->GetLanguages().GetLength(), 2u);
	// The list came from the kind, in the same order as languages: EN at 0, FR at 1.
	EXPECT_EQ(kindRow->GetIndex(), 1u);
	// A table without the language's row names it by its symbol.
	oSLanguage::EType german = oSLanguage::DE;
	oCTVector<oSLanguage::EType> germanOnly;
	germanOnly.AddCopy(oSLanguage::DE);
	auto* unnamed = Row(&oCGameOptionsMenuGs::AddLanguageOption);
	unnamed->Init(oCTStrLiteral<char>("Voices"), oCTStrLiteral<char>("GAM"), german, names, oCTStrLiteral<char>("Default"), &germanOnly);
	EXPECT_EQ(Text(*unnamed), "DE *!*");
	// The list of this row holds only EN and FR, so DE cannot be kept: the bound variable becomes
	// None and the default entry is shown.
	bare->SetValue(oSLanguage::DE);
	EXPECT_EQ(french, oSLanguage::None);
	EXPECT_EQ(Text(*bare), "Default");
}

// A press on the main button does not bind anything itself. It asks the menu for a child state
// that waits for a key, and the row changes only when that state reports one.
TEST_F(OptionsMenuElements, KeyBindingPushesTheBinderAndShowsItsKeyAgain)
{
	std::vector<oSInputKey::EType> notified;
	struct oSNotified
	{
		std::vector<oSInputKey::EType>* m_pOut;
		void Call(oSInputKey::EType* key) { m_pOut->push_back(*key); }
	} sink{&notified};
	// Kept in a variable because the same call is needed to unregister at the end. It points to
	// locals of this test, so it must not stay registered after them.
	oCInputModule::oTKeyBindingCb const call(&sink, &oSNotified::Call);
	m_oInput.RegisterKeyBindingModifiedNotification(call);

	oSInputKey::EType key = oSInputKey::A;
	auto* binding = Row(&oCGameOptionsMenuGs::AddKeyBindingOption);
	EXPECT_EQ(binding->GetOwner(), m_pMenu);
	binding->Init(oCTStrLiteral<char>("Jump"), &key, oCTStrLiteral<char>("Jump"), oCTStrLiteral<char>("Press a key"));
	ASSERT_NE(binding->GetInputDisplay(), nullptr);
	EXPECT_EQ(std::string(binding->GetInputDisplay()->GetInputId().GetPtr()), "Jump");
	EXPECT_EQ(Text(*binding), "Press a key");
	EXPECT_EQ(TakeCounts(*binding), oTCounts(1, 0)) << "Init raises value-changed once";
	// Both halves matter: the waiting text and the input display take turns, so exactly one of
	// them should be visible.
	auto const waiting = [&] { return binding->GetValueLabel()->IsVisible() && !binding->GetInputDisplay()->IsVisible(); };
	EXPECT_FALSE(waiting()) << "the input display shows the binding";
	EXPECT_EQ(Arrows(*binding), "--");

	// Found: the key is stored and reported.
	Press(*binding, "m");
	EXPECT_NE(m_pMenu->GetPendingChildState(), nullptr) << "pushed at the menu's next update";
	EXPECT_TRUE(waiting());
	// The first frame pushes the binder, the second gives it the key, and the third, with the key
	// up again, lets it be popped.
	Frame(0.05f);
	ASSERT_NE(m_pMenu->GetChildState(), nullptr);
	EXPECT_TRUE(waiting());
	Frame(0.05f, c_eB);
	Frame(0.05f);
	EXPECT_EQ(m_pMenu->GetChildState(), nullptr);
	EXPECT_EQ(key, c_eB);
	EXPECT_EQ(notified, std::vector<oSInputKey::EType>{c_eB});
	// Opening the binder raises nothing; the found key raises both signals once.
	EXPECT_EQ(TakeCounts(*binding), oTCounts(1, 1));
	EXPECT_FALSE(waiting());
	EXPECT_TRUE(m_pMenu->IsChangedByPlayer());

	// Cancelled with Escape: the old key stays, and the waiting text goes at once.
	Press(*binding, "m");
	Frame(0.05f);
	// Escape serves as the way out here and is not taken as the new key, so neither the variable
	// nor the list of notified keys changes.
	Frame(0.05f, oSInputKey::Escape);
	Frame(0.05f);
	EXPECT_EQ(m_pMenu->GetChildState(), nullptr);
	EXPECT_EQ(key, c_eB);
	EXPECT_EQ(notified.size(), 1u);
	EXPECT_EQ(TakeCounts(*binding), oTCounts(0, 0));
	EXPECT_FALSE(waiting());
	m_oInput.UnregisterKeyBindingModifiedNotification(call);
}

TEST_F(OptionsMenuElements, RowsWithoutAScreenOrAValueShowNothingAndKeepWorking)
{
	bool on = false;
	::testing::internal::CaptureStderr();
	// The second argument replaces the row's usual level with one that does not exist; the capture
	// around it keeps the report for the check below.
	auto* missing = Row(&oCGameOptionsMenuGs::AddToggleOption, "Missing.level.ot");
	std::string const error = ::testing::internal::GetCapturedStderr();
	EXPECT_FALSE(error.empty()) << "the level that does not load is reported";
	EXPECT_EQ(missing->GetWindow(), nullptr);
	EXPECT_EQ(missing->GetMainButton(), nullptr);
	// From here on every call finds no widgets to fill, yet the binding still has to work:
	// SetValue writes to the variable even though nothing can show it.
	missing->Init(oCTStrLiteral<char>("Subtitles"), &on, oCTStrLiteral<char>("On"), oCTStrLiteral<char>("Off"));
	missing->SetValue(true);
	EXPECT_TRUE(on);
	EXPECT_FALSE(missing->IsSelected());
	EXPECT_EQ(Text(*missing), "");

	// No bound value: nothing is written, the displays show a resting state.
	auto* ratio = Row(&oCGameOptionsMenuGs::AddRatioOption);
	ratio->Init(oCTStrLiteral<char>("Volume"), nullptr);
	// Both arrows are disabled, but a manual press still goes to the button, so the row must cope
	// with the null value itself and not count on the arrows being off.
	Press(*ratio, "lr");
	ratio->SetValue(0.3f);
	EXPECT_EQ(Text(*ratio), "0%");
	EXPECT_EQ(Arrows(*ratio), "--");
	auto* choice = Row(&oCGameOptionsMenuGs::AddMultiChoiceOption);
	choice->Init(oCTStrLiteral<char>("Camera"), nullptr, oCTVector<oCTString<char>>());
	// There is neither a variable nor a choice, so the only demand is that the call returns.
	choice->SetValue(2);
	auto* binding = Row(&oCGameOptionsMenuGs::AddKeyBindingOption);
	binding->Init(oCTStrLiteral<char>("Jump"), nullptr, oCTStrLiteral<char>("Jump"), oCTStrLiteral<char>("Press a key"));
	// Calls the handler directly, without a binder, to reach the case of a found key with nowhere
	// to store it; the row must go on reading None.
	binding->_OnKeyFound(oSInputKey::EType(3));
	EXPECT_EQ(binding->GetValue(), oSInputKey::None);
}
