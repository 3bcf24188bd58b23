/*
 * Drives oCInputModule without real devices: input is pushed in through the module's underscore
 * methods, then Step advances the clock and runs the module once. Keys and the wheel turn into key
 * states during that step, so the tests push, step and then read; typed text and the mouse
 * position can be read without a step. A key state tells apart the step of the strike, the steps
 * it stays down and the step of the release. The focus is a global flag read through a callback,
 * which lets a test take it away between steps.
 */
#include <gtest/gtest.h>

#include "Input/oInputModule.h"
#include "Kernel/Platform/oMac.h"
#include "Kernel/Platform/oPlatform.h"

namespace
{
	bool g_bInputTestFocus = true;
	bool InputTestHasFocus() { return g_bInputTestFocus; }

	// A started module stepped at 60 fps, with the focus under the test's hand.
	class InputModuleTest : public ::testing::Test
	{
	protected:
		// The flag is set again before each test, since a failed assertion can end the previous
		// one without the focus.
		void SetUp() override
		{
			g_bInputTestFocus = true;
			oPlatform::SetHasFocusFunction(&InputTestHasFocus);
			m_oInput.InitializeModule();
		}
		// One test has already terminated the module itself when this runs, so TerminateModule has
		// to accept a second call.
		void TearDown() override
		{
			m_oInput.TerminateModule();
			oPlatform::SetHasFocusFunction(nullptr);
		}
		void Step()
		{
			m_oTime.Increment(1.0f / 60.0f);
			m_oInput.StepRun(m_oTime);
		}
		oCInputKeyState const& Key(unsigned key) const { return m_oInput.GetKeyState(oSInputKey::EType(key)); }

		oCInputModule m_oInput;
		oSTime m_oTime;
	};

	TEST_F(InputModuleTest, IsTheSingletonAndJoinsTheMainScheduler)
	{
		EXPECT_EQ(oCInputModule::GetSingleton(), &m_oInput);
		EXPECT_EQ(m_oInput.GetScheduler(), &oCMainScheduler::GetInstance());
		EXPECT_EQ(m_oInput.GetPriority(), 200);
		EXPECT_EQ(m_oInput.GetName(), "Input module");
		EXPECT_EQ(m_oInput.GetKeyActionActiveFlags(), 0xFFFFFFFFu);
		m_oInput.TerminateModule();
		EXPECT_EQ(m_oInput.GetScheduler(), nullptr);
	}

	TEST_F(InputModuleTest, KeyActivationWithoutPad)
	{
		struct Row
		{
			unsigned key;
			bool enabled;
			char const* why;
		};
		// Activation depends on more than the platform code: the wheel is enabled although ToMac
		// gives it none, and pad keys wait for a pad.
		Row const rows[] = {
			{0, false, "None"},
			{1, true, "letters have a code"},
			{67, false, "Insert has none"},
			{82, false, "PrintScreen has none"},
			{85, true, "left button"},
			{87, false, "double clicks never go down here"},
			{90, true, "back button"},
			{92, true, "wheel"},
			{94, false, "pad button without a pad"},
			{94 + 12, false, "pad axis without a pad"},
			{262, false, "phone back"},
		};
		for (Row const& r : rows)
			EXPECT_EQ(Key(r.key).IsEnabled(), r.enabled) << r.key << ": " << r.why;
	}

	TEST_F(InputModuleTest, PressAndReleaseWithinOneFrameIsDownForExactlyOneStep)
	{
		// Both events arrive before the step. Applying the release at once would lose the tap, so
		// it is held back: pressed in step 1, released in step 2, quiet in step 3.
		m_oInput._SetKeyDown(oSInputKey::A);
		m_oInput._SetKeyUp(oSInputKey::A);
		Step();
		EXPECT_TRUE(Key(1).IsPressed());
		EXPECT_TRUE(Key(1).IsJustStroke());
		EXPECT_EQ(Key(1).GetStrikeTime(), m_oTime.m_fCurrent);
		EXPECT_TRUE(m_oInput.HasAnyKeyboardKeyPressed());
		Step();
		EXPECT_FALSE(Key(1).IsPressed());
		EXPECT_TRUE(Key(1).IsJustReleased());
		Step();
		EXPECT_FALSE(Key(1).IsJustReleased());
	}

	TEST_F(InputModuleTest, HeldButtonStrikesOnceAndCountsItsTime)
	{
		m_oInput._SetKeyDown(oSInputKey::MouseButtonBack);
		Step();
		EXPECT_TRUE(Key(90).IsJustStroke());
		for (int i = 0; i < 3; ++i)
		{
			Step();
			EXPECT_TRUE(Key(90).IsPressed());
			EXPECT_FALSE(Key(90).IsJustStroke());
		}
		// The strike step counts as zero held time, so the three further steps give 3/60 = 0.05 s.
		EXPECT_NEAR(Key(90).GetHeldTime(), 3.0f / 60.0f, 1e-5f);
		EXPECT_TRUE(m_oInput.HasAnyMouseButtonPressed());
		m_oInput._SetKeyUp(oSInputKey::MouseButtonBack);
		Step();
		EXPECT_TRUE(Key(90).IsJustReleased());
		EXPECT_FALSE(Key(90).IsPressed());
	}

	TEST_F(InputModuleTest, WheelBurstStaysPressedWhileItLasts)
	{
		// The wheel has no release event. A step with a non-zero wheel counts as key down and a
		// step without as key up, so two turned steps in a row give one strike, and the third step
		// gives the release.
		m_oInput._SetMouseWheel(1);
		Step();
		EXPECT_TRUE(Key(92).IsJustStroke());
		EXPECT_EQ(m_oInput.GetMouseWheel(), 0) << "the step clears the wheel";
		m_oInput._SetMouseWheel(1);
		Step();
		EXPECT_TRUE(Key(92).IsPressed());
		EXPECT_FALSE(Key(92).IsJustStroke());
		Step();
		EXPECT_TRUE(Key(92).IsJustReleased());
	}

	TEST_F(InputModuleTest, TheShellWheelReachesTheModule)
	{
		// Goes in through the shell's entry point, which is not handed the module. The sign picks
		// the key: +1 is 92, -1 is 93.
		oMac::MouseWheel(-1);
		EXPECT_EQ(m_oInput.GetMouseWheel(), -1);
		Step();
		EXPECT_TRUE(Key(93).IsJustStroke());
	}

	TEST_F(InputModuleTest, ModifiersFollowTheirKeys)
	{
		m_oInput._SetKeyDown(oSInputKey::Shift);
		m_oInput._SetKeyDown(oSInputKey::A);
		Step();
		EXPECT_EQ(m_oInput.GetCurrentKeyModifier(), oCInputKeyModifierFlags(oCInputKeyModifierFlags::Shift));
		EXPECT_TRUE(Key(1).IsPressed());
		m_oInput._SetKeyUp(oSInputKey::Shift);
		Step();
		EXPECT_EQ(m_oInput.GetCurrentKeyModifier().GetValue(), 0);
	}

	TEST_F(InputModuleTest, LosingTheFocusReleasesEveryKey)
	{
		m_oInput._SetKeyDown(oSInputKey::Space);
		m_oInput._SetKeyDown(oSInputKey::MouseButtonLeft);
		Step();
		ASSERT_TRUE(Key(78).IsPressed());
		// No key-up event is sent; losing the focus alone must release both the key and the mouse
		// button.
		g_bInputTestFocus = false;
		Step();
		EXPECT_TRUE(Key(78).IsJustReleased());
		EXPECT_TRUE(Key(85).IsJustReleased());
		EXPECT_FALSE(m_oInput.HasAnyKeyPressed(false));
		g_bInputTestFocus = true;
		Step();
		EXPECT_FALSE(Key(78).IsPressed()) << "the focus comes back without the old press";
	}

	TEST_F(InputModuleTest, ArrowKeysDriveTheVirtualStick)
	{
		EXPECT_EQ(m_oInput.GetDefaultVirtualStickPosition().m_fX, 0.0f);
		// Opposite arrows do not cancel on the default stick: Left gives -1 even with Right held.
		// Down gives +1, as y grows downwards.
		m_oInput._SetKeyDown(oSInputKey::Left);
		m_oInput._SetKeyDown(oSInputKey::Right);
		m_oInput._SetKeyDown(oSInputKey::Down);
		Step();
		oCVec2 const stick = m_oInput.GetDefaultVirtualStickPosition();
		EXPECT_EQ(stick.m_fX, -1.0f) << "left wins over right";
		EXPECT_EQ(stick.m_fY, 1.0f);
	}

	TEST_F(InputModuleTest, EatenKeyHidesItsEventsForTheFrame)
	{
		m_oInput._SetKeyDown(oSInputKey::Return);
		Step();
		// Eating hides the strike but not the held state, and the mark is gone after one step even
		// though the key is still down.
		m_oInput.SetKeyStateEatenThisFrame(oSInputKey::Return);
		EXPECT_FALSE(Key(74).GetEvent(oSInputKeyEventKind::JustStroke));
		EXPECT_TRUE(Key(74).GetEvent(oSInputKeyEventKind::Pressed));
		Step();
		EXPECT_FALSE(Key(74).IsEaten());
	}

	TEST_F(InputModuleTest, TypedTextAndCodepoints)
	{
		// Two stores are filled: the UTF-8 text and the list of code points. The surrogate 0xD800
		// has no UTF-8 form, so three entries become four bytes of text, 1 for h and 3 for 0x20AC.
		m_oInput._AddTypedCodepoint('h');
		m_oInput._AddTypedCodepoint(0x20AC);
		m_oInput._AddTypedCodepoint(0xD800); // no scalar value: no text, but kept as typed
		EXPECT_TRUE(m_oInput.HasCharactersPressed());
		oCTString<char> text;
		m_oInput.GetCharactersPressed(text);
		// UTF-8, not the low 8 bits (which gave 0xAC, a broken sequence).
		EXPECT_EQ(text, "h\xE2\x82\xAC");
		ASSERT_EQ(m_oInput.GetTypedCodepoints().GetLength(), 3u);
		EXPECT_EQ(m_oInput.GetTypedCodepoints()[1], 0x20ACu);
		m_oInput.ClearCharactersPressed();
		EXPECT_FALSE(m_oInput.HasCharactersPressed());
		EXPECT_EQ(m_oInput.GetTypedCodepoints().GetLength(), 3u) << "code points stay";
	}

	TEST_F(InputModuleTest, MousePositionDeltaAndFixedMouse)
	{
		// The previous position is (0, 0), so the first delta is the position itself; 100 / 200
		// and 50 / 100 both give 0.5.
		m_oInput._UpdateMousePosState(oCVec2(100, 50), oCVec2(200, 100));
		oCInputMousePosState const& m = m_oInput.GetMousePosState();
		EXPECT_EQ(m.m_v2Delta.m_fX, 100.0f);
		EXPECT_EQ(m.m_v2RelPosition.m_fX, 0.5f);
		EXPECT_EQ(m.m_v2RelPosition.m_fY, 0.5f);
		EXPECT_EQ(m_oInput.GetTimeSinceLastMouseMove(), 0.0f);
		m_oInput._UpdateMousePosState(oCVec2(100, 50), oCVec2(200, 100));
		EXPECT_EQ(m.m_v2Delta.m_fX, 0.0f);
		// Held at (0, 0): every frame's delta is the reported position.
		m_oInput.SetFixMousePosition(true);
		EXPECT_EQ(oPlatform::GetCursorVisibilityMode(), 1);
		for (int i = 0; i < 2; ++i)
		{
			m_oInput._UpdateMousePosState(oCVec2(30, 20), oCVec2(200, 100));
			EXPECT_EQ(m.m_v2Delta.m_fX, 30.0f);
			EXPECT_EQ(m.m_v2Delta.m_fY, 20.0f);
		}
		m_oInput.SetFixMousePosition(false);
		EXPECT_EQ(oPlatform::GetCursorVisibilityMode(), 0);
		// A zero size gives no relative position, never infinities.
		m_oInput._UpdateMousePosState(oCVec2(5, 5), oCVec2(0, 0));
		EXPECT_EQ(m.m_v2RelPosition.m_fX, 0.0f);
	}

	TEST_F(InputModuleTest, CheatsSignalHearsChangesOnly)
	{
		struct Listener
		{
			int m_iCalls = 0;
			void OnCheats(oCInputModule&) { ++m_iCalls; }
		} listener;
		m_oInput.GrabCheatsSignal().Add(&listener, &Listener::OnCheats);
		// The second call changes nothing and must stay silent: true, true, false gives two calls.
		_oInputSetCheatsactive(true);
		_oInputSetCheatsactive(true);
		EXPECT_TRUE(m_oInput.GetCheatsActive());
		_oInputSetCheatsactive(false);
		EXPECT_EQ(listener.m_iCalls, 2);
	}
} // namespace
