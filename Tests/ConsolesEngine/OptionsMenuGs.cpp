// The options menu state over its cooked screen: rows stacked in order of
// creation, the left and right keys reaching only the selected row and only
// while the menu has the focus, the changed-by-player flag, and the rows and
// their level given back on exit. Then the key binder on its own, one table
// of the keys struck in one frame and the ranges allowed.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/App/oGameUiDesktop.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Input/oInputPad.h"
#include "OptionsMenuFixture.h"
#include "Reflection/oMetaClass.h"
#include "Ui/oUIPicture.h"

namespace
{
	class OptionsMenuGs : public oCOptionsMenuFixture
	{
	};

	// A state that only takes the focus from the menu.
	class oCOverMenuGs : public oIGameState
	{
	};

	// The first pad's directional buttons: its buttons 12 to 15.
	constexpr oSInputKey::EType c_ePadDpadUp = oSInputKey::EType(106);
	// With 106 as button 12, 109 is button 15, so the key binder test turns this key into bit 1 <<
	// 15 of the scripted pad's mask.
	constexpr oSInputKey::EType c_ePadDpadLast = oSInputKey::EType(109);

	// A pad whose buttons are what the test says.
	class oCScriptedPad : public oIInputPadDriver
	{
	public:
		// Each poll reports the mask as it stands. A button therefore stays down until the test
		// clears its bit.
		bool UpdateState(oCInputPadState& state) override
		{
			state.m_uButtons = m_uButtons;
			return true;
		}
		uint32_t m_uButtons = 0;
	};
} // namespace

TEST_F(OptionsMenuGs, RowsStackAndTheKeysReachOnlyTheSelectedRowWhileFocused)
{
	float first = 0.5f, second = 0.5f;
	bool toggle = false;
	auto* a = Row(&oCGameOptionsMenuGs::AddRatioOption);
	a->Init(oCTStrLiteral<char>("Music"), &first);
	auto* b = Row(&oCGameOptionsMenuGs::AddRatioOption);
	b->Init(oCTStrLiteral<char>("Effects"), &second);
	auto* c = Row(&oCGameOptionsMenuGs::AddToggleOption);
	c->Init(oCTStrLiteral<char>("Subtitles"), &toggle, oCTStrLiteral<char>("On"), oCTStrLiteral<char>("Off"));
	LinkRows();
	ASSERT_EQ(m_pMenu->GetElements().GetLength(), 3u);
	// RowRect gives each row the same rectangle at y = 0, so the offsets come from the menu's add
	// operation: with a height of 72 the rows sit at 0, 72 and 144.
	int32_t const height = RowRect().m_i2Size.m_iY;
	EXPECT_EQ(a->GetWindow()->GetPosition().m_iY, 0);
	EXPECT_EQ(b->GetWindow()->GetPosition().m_iY, height);
	EXPECT_EQ(c->GetWindow()->GetPosition().m_iY, 2 * height);
	EXPECT_TRUE(a->IsSelected());
	EXPECT_FALSE(b->IsSelected());

	// This writes 0.8 through to second although the row is not selected. The player flag must
	// stay clear all the same, since it tells input from code.
	b->SetValue(0.8f);
	EXPECT_FALSE(m_pMenu->IsChangedByPlayer()) << "SetValue is no player's change";
	// One frame with Right takes the selected ratio from 0.5 to 0.55; the Left presses below take
	// the second from 0.8 to 0.75 and then to 0.7.
	Frame(0.05f, oSInputKey::Right);
	EXPECT_FLOAT_EQ(first, 0.55f);
	EXPECT_FLOAT_EQ(second, 0.8f) << "only the selected row";
	EXPECT_TRUE(m_pMenu->IsChangedByPlayer());
	// Cleared so that the flag read after the Left presses below does not owe its value to this
	// Right press.
	m_pMenu->ClearChangedByPlayer();

	m_pZone->NavigateDown();
	EXPECT_TRUE(b->IsSelected());
	Frame(0.05f, oSInputKey::Left);
	EXPECT_FLOAT_EQ(first, 0.55f);
	EXPECT_FLOAT_EQ(second, 0.75f);

	// Without the focus the keys reach no row.
	m_pMenu->PushChildState(*oNew<oCOverMenuGs>());
	Frame(0.05f, oSInputKey::Left);
	EXPECT_FLOAT_EQ(second, 0.75f);
	// The pop is only asked for here. The plain frame that follows lets it take effect, so the
	// next Left finds the menu focused again.
	m_pMenu->AskPopChildStateRec();
	Frame(0.05f);
	Frame(0.05f, oSInputKey::Left);
	EXPECT_FLOAT_EQ(second, 0.7f) << "the focus back";
	EXPECT_TRUE(m_pMenu->IsChangedByPlayer());

	// A hidden row is not selected: its arrows stay still.
	b->SetVisibleRightNow(false);
	Frame(0.05f, oSInputKey::Left);
	EXPECT_FLOAT_EQ(second, 0.7f);
}

TEST_F(OptionsMenuGs, ExitDestroysTheRowsAndGivesTheirLevelBack)
{
	// The game's subclasses derive from the two registered states.
	EXPECT_EQ(oCGameOptionsMenuGs::c_uClassId, 244997077u);
	EXPECT_EQ(oCGameOptionsInputKeyBinderGs::c_uClassId, 264011596u);
	for (oIMetaClass const* meta : {oCTRegisterClass<oCGameOptionsMenuGs>::MetaClass(), oCTRegisterClass<oCGameOptionsInputKeyBinderGs>::MetaClass()})
	{
		ASSERT_NE(meta, nullptr);
		EXPECT_TRUE(meta->IsKindOf(*oCTRegisterClass<oIGameState>::MetaClass()));
	}

	bool on = true;
	oCOptionsMenuToggleElementGameUi* row = Row(&oCGameOptionsMenuGs::AddToggleOption);
	row->Init(oCTStrLiteral<char>("Subtitles"), &on, oCTStrLiteral<char>("On"), oCTStrLiteral<char>("Off"));
	Row(&oCGameOptionsMenuGs::AddRatioOption);
	oCGameStreamer& streamer = Scene().GrabStreamer();
	ASSERT_NE(streamer.FindLevel(Ref("OptionElement.level.ot")), nullptr) << "one manual level for every row";
	EXPECT_EQ(m_pZone->GetChildren().GetLength(), 2u);
	// Popping runs the menu's exit, which destroys the rows, so row must not be used from here on.
	// The teardown pops again, on a stack that is then already empty.
	m_oGame.GetStateStack().PopAll(m_oTime);
	EXPECT_EQ(m_pZone->GetChildren().GetLength(), 0u);
	EXPECT_EQ(streamer.FindLevel(Ref("OptionElement.level.ot")), nullptr);
	EXPECT_NE(streamer.FindLevel(Ref("OptionsMenu.level.ot")), nullptr) << "the menu's own screen is the caller's";
}

TEST_F(OptionsMenuGs, KeyBinderRecordsTheFirstKeyOfEachAllowedRange)
{
	struct
	{
		std::vector<oSInputKey::EType> m_aKeys; // down in one frame
		bool m_bKeyboard, m_bMouse, m_bPad;
		// None has two meanings, told apart by the next field: with a pop the player cancelled
		// with Escape, without one the binder saw no key it accepts and is still waiting.
		oSInputKey::EType m_eFound;
		bool m_bPopped;
		char const* m_szWhy;
	} const rows[] = {
		{{oSInputKey::Escape, oSInputKey::A}, true, true, true, oSInputKey::A, true, "Escape and a letter: the letter"},
		{{oSInputKey::Escape}, true, true, true, oSInputKey::None, true, "Escape alone cancels"},
		{{oSInputKey::CapsLock}, true, true, true, oSInputKey::None, false, "Caps lock is ignored"},
		{{oSInputKey::PrintScreen}, true, true, true, oSInputKey::None, false, "PrintScreen is ignored"},
		{{oSInputKey::A, c_ePadDpadUp}, true, true, true, c_ePadDpadUp, true, "a pad direction overrides a key of the frame"},
		{{oSInputKey::A, oSInputKey::MouseButtonLeft}, true, true, true, oSInputKey::MouseButtonLeft, true, "the mouse overrides the keyboard"},
		{{oSInputKey::Space, oSInputKey::A}, true, true, true, oSInputKey::A, true, "the first key of the range"},
		{{oSInputKey::A}, false, true, true, oSInputKey::None, false, "the keyboard not allowed"},
		{{c_ePadDpadLast, oSInputKey::A}, true, true, false, oSInputKey::A, true, "the pad not allowed"},
		{{oSInputKey::MouseButtonLeft}, true, false, true, oSInputKey::None, false, "the mouse not allowed"},
		{{c_ePadDpadLast}, true, true, true, c_ePadDpadLast, true, "the last directional button"},
	};
	auto* pad = new oCScriptedPad;
	m_oInput._ChangePadDriver(pad);
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		std::vector<oSInputKey::EType> results;
		// The binder calls this sink when it exits, so the sink and the results it points to must
		// outlive the binder's time on the stack. Both live for one turn of the loop, and the
		// binder is popped within it.
		struct oSSink
		{
			std::vector<oSInputKey::EType>* m_pOut;
			void Call(oSInputKey::EType key) { m_pOut->push_back(key); }
		} sink{&results};
		auto* binder = oNew<oCGameOptionsInputKeyBinderGs>();
		binder->m_bKeyboardAllowed = row.m_bKeyboard;
		binder->m_bMouseAllowed = row.m_bMouse;
		binder->m_bPadAllowed = row.m_bPad;
		binder->m_oResultCall = oCGameOptionsInputKeyBinderGs::oTResultCall(&sink, &oSSink::Call);
		oCUIWindow& desktop = *m_oGame.GetGameUiDesktop();
		// Counted before the push adds the overlay, so that the same count after the pop proves
		// the overlay was removed.
		unsigned const desktopChildren = desktop.GetChildren().GetLength();
		ASSERT_TRUE(m_pMenu->PushChildState(*binder));
		ASSERT_NE(binder->GetOverlay(), nullptr);
		EXPECT_EQ(binder->GetOverlay()->GetColor(), oColors::TransparentBlack);
		EXPECT_EQ(binder->GetOverlay()->GetParent(), &desktop);
		EXPECT_EQ(binder->GetOverlay()->GetPosition(), oCInt2(0, 0)) << "fitted to the game UI desktop";
		EXPECT_GT(binder->GetOverlay()->GetWidth(), desktop.GetWidth() - 20);
		Frame(0.05f);
		// Frame is given at most one key here, so this frame is played by hand to have several
		// down at once. The order matters: time advances, the keys go down, the input steps, and
		// only then does the game read it.
		m_oTime.Increment(0.05f);
		// Pad keys become bits of the pad's mask, counted from its first button, while keyboard
		// and mouse keys go straight to the input. The release below splits them the same way.
		for (oSInputKey::EType key : row.m_aKeys)
			if (key >= oSInputKey::FirstPadButton0)
				pad->m_uButtons |= 1u << (key - oSInputKey::FirstPadButton0);
			else
				m_oInput._SetKeyDown(key);
		m_oInput.StepRun(m_oTime);
		m_oGame.Update(m_oTime);
		pad->m_uButtons = 0;
		for (oSInputKey::EType key : row.m_aKeys)
			if (key < oSInputKey::FirstPadButton0)
				m_oInput._SetKeyUp(key);
		// A frame with nothing held gives the binder's pop time to finish before the child state
		// is read.
		Frame(0.05f);
		bool const popped = m_pMenu->GetChildState() == nullptr;
		EXPECT_EQ(popped, row.m_bPopped);
		if (!popped)
		{
			// The binder is read only on this branch, where it is still on the stack. Once it has
			// popped, the pointer must be taken as dead.
			EXPECT_EQ(binder->GetFoundKey(), oSInputKey::None);
			m_pMenu->AskPopChildStateRec();
			Frame(0.05f);
		}
		// Comparing the whole list catches a missing answer and a second one as well as a wrong
		// key.
		EXPECT_EQ(results, std::vector<oSInputKey::EType>{row.m_eFound}) << "one answer on exit, None when none was found";
		EXPECT_EQ(desktop.GetChildren().GetLength(), desktopChildren) << "the overlay went";
	}
	m_oInput._ChangePadDriver(nullptr);
}
