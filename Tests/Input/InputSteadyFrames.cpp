// After warm-up, a frame of the shell's pump and the input step allocates
// nothing: operator new is counted while the test asks for it.

#include "InputSdlFixture.h"
#include "Support/CountingNew.h"

namespace
{
	class InputSteadyFrames : public InputSdlFixture
	{
	protected:
		// Keys, buttons, the wheel, the pad's buttons and sticks all change.
		void Busy(int f)
		{
			PushKey(f % 2 == 0, SDL_SCANCODE_A, SDLK_a);
			PushKey(f % 3 == 0, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
			PushButton(f % 4 < 2, SDL_BUTTON_X1);
			PushButton(f % 2 == 1, SDL_BUTTON_LEFT);
			PushWheel(f % 5 == 0 ? 1 : 0);
			SDL_JoystickSetVirtualButton(m_pPad, SDL_CONTROLLER_BUTTON_A, Uint8(f % 2));
			SDL_JoystickSetVirtualAxis(m_pPad, SDL_CONTROLLER_AXIS_LEFTX, Sint16((f % 5 + 3) * 4000));
			m_oInput._UpdateMousePosState(oCVec2(float(f % 11), 3.0f), oCVec2(64.0f, 64.0f));
			Frame();
		}
		SDL_Joystick* m_pPad = nullptr;
	};

	TEST_F(InputSteadyFrames, HundredStepsAllocateNothing)
	{
		m_pPad = AttachPad(true);
		ASSERT_NE(m_pPad, nullptr);
		struct Counter
		{
			int m_iCalls = 0;
			void On(oCInputKeyAction&) { ++m_iCalls; }
		} counter;
		oCInputKeyAction jump(oSInputKey::A, oSInputKeyModifier::None), pad(oSInputKey::FirstPadButton0, oSInputKeyModifier::None);
		jump.m_oStrokeCallback = oCInputKeyAction::oTCallback(&counter, &Counter::On);
		jump.SetAutoRestrikeDelay(0.0f);
		jump.AddToModule(0);
		pad.AddToModule(1);
		oCInputAxisAction axis(oSInputPadAxis::LeftStickRight);
		m_oInput.SetAxisActions(&axis, 1);
		for (int f = 0; f < 20; ++f)
			Busy(f);
		ASSERT_TRUE(m_oInput.HasPad());
		oTestCountingNew::Start();
		for (int f = 20; f < 120; ++f)
			Busy(f);
		EXPECT_EQ(oTestCountingNew::Stop(), 0u);
		EXPECT_GT(counter.m_iCalls, 0) << "the frames did something";
		EXPECT_GT(axis.GetValue(), 0.0f);
		m_oInput.SetAxisActions(nullptr, 0);
	}
} // namespace
