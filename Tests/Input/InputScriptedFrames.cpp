// Scripted SDL events pushed frame by frame through the shell's pump and the
// module's step; each frame prints the flags of chosen keys, compared with
// tables written by hand: S just stroke, P pressed, R just released, E eaten,
// "." none.

#include <cstdio>
#include <functional>
#include <string>

#include "InputSdlFixture.h"

namespace
{
	class InputScriptedFrames : public InputSdlFixture
	{
	protected:
		std::string Flags(unsigned key) const
		{
			oCInputKeyState const& s = m_oInput.GetKeyState(oSInputKey::EType(key));
			std::string out;
			if (s.IsJustStroke())
				out += 'S';
			if (s.IsPressed())
				out += 'P';
			if (s.IsJustReleased())
				out += 'R';
			if (s.IsEaten())
				out += 'E';
			return out.empty() ? "." : out;
		}
		// Runs the frames; before each one, script(frame) pushes its events.
		std::string Run(int frames, std::vector<unsigned> const& keys, std::function<void(int)> const& script,
			std::function<std::string()> const& extra = nullptr)
		{
			std::string out;
			for (int f = 1; f <= frames; ++f)
			{
				script(f);
				Frame();
				out += std::to_string(f);
				for (unsigned key : keys)
					out += " " + std::string(oSInputKey::GetShortLabel(oSInputKey::EType(key)).GetPtr(), oSInputKey::GetShortLabel(oSInputKey::EType(key)).GetLength()) +
						   "=" + Flags(key);
				if (extra)
					out += extra();
				out += "\n";
			}
			return out;
		}
	};

	TEST_F(InputScriptedFrames, PressAndReleaseWithinOneFrame)
	{
		// Down for exactly that frame, just released in the next.
		std::string const golden = "1 A=SP\n"
								   "2 A=R\n"
								   "3 A=.\n";
		EXPECT_EQ(Run(3, {1}, [&](int f) {
			if (f == 1)
			{
				PushKey(true, SDL_SCANCODE_A, SDLK_a);
				PushKey(false, SDL_SCANCODE_A, SDLK_a);
			}
		}),
			golden);
	}

	TEST_F(InputScriptedFrames, PolledKeyTappedWithinOneFrameStillStrikes)
	{
		// The key-down table is up again at the step, but the key's events
		// still give it its one frame, like the event-driven letter.
		std::string const golden = "1 A=SP Esc=SP\n"
								   "2 A=R Esc=R\n";
		EXPECT_EQ(Run(2, {1, 73}, [&](int f) {
			if (f == 1)
			{
				PushKey(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
				PushKey(false, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
				PushKey(true, SDL_SCANCODE_A, SDLK_a);
				PushKey(false, SDL_SCANCODE_A, SDLK_a);
			}
		}),
			golden);
	}

	TEST_F(InputScriptedFrames, MouseButtonFourHeldThreeFrames)
	{
		std::string const golden = "1 MsBk=SP MsFd=.\n"
								   "2 MsBk=P MsFd=.\n"
								   "3 MsBk=P MsFd=.\n"
								   "4 MsBk=R MsFd=.\n"
								   "5 MsBk=. MsFd=.\n";
		EXPECT_EQ(Run(5, {90, 91}, [&](int f) {
			if (f == 1)
				PushButton(true, SDL_BUTTON_X1);
			if (f == 4)
				PushButton(false, SDL_BUTTON_X1);
		}),
			golden);
	}

	TEST_F(InputScriptedFrames, WheelBurst)
	{
		// Pressed while the frames bring positive steps, released in the
		// first without one; a step down afterwards is the other key.
		std::string const golden = "1 MsWhUp=SP MsWhDn=.\n"
								   "2 MsWhUp=P MsWhDn=.\n"
								   "3 MsWhUp=P MsWhDn=.\n"
								   "4 MsWhUp=R MsWhDn=.\n"
								   "5 MsWhUp=. MsWhDn=SP\n"
								   "6 MsWhUp=. MsWhDn=R\n";
		EXPECT_EQ(Run(6, {92, 93}, [&](int f) {
			if (f <= 3)
				PushWheel(f == 2 ? 3 : 1);
			if (f == 5)
				PushWheel(-1);
		}),
			golden);
	}

	TEST_F(InputScriptedFrames, ShiftHeldWhileAGoesDown)
	{
		// The right Shift counts as Shift; the modifier follows it.
		std::string const golden = "1 Sht=SP A=. mod=1\n"
								   "2 Sht=P A=SP mod=1\n"
								   "3 Sht=P A=R mod=1\n"
								   "4 Sht=R A=. mod=0\n";
		EXPECT_EQ(Run(
					  4, {75, 1},
					  [&](int f) {
						  if (f == 1)
							  PushKey(true, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT);
						  if (f == 2)
							  PushKey(true, SDL_SCANCODE_A, SDLK_a);
						  if (f == 3)
							  PushKey(false, SDL_SCANCODE_A, SDLK_a);
						  if (f == 4)
							  PushKey(false, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT);
					  },
					  [&] { return " mod=" + std::to_string(m_oInput.GetCurrentKeyModifier().GetValue()); }),
			golden);
	}

	TEST_F(InputScriptedFrames, FocusLostWithAKeyAndAPadButtonHeld)
	{
		SDL_Joystick* pad = AttachPad(true);
		ASSERT_NE(pad, nullptr);
		// Frame 1 installs the pad; both go down in frame 2; the focus goes in
		// frame 4 and comes back in frame 6 with both still physically held:
		// the key table forgot Space, the pad is read again.
		std::string const golden = "1 Spc=. FpBt0=.\n"
								   "2 Spc=SP FpBt0=SP\n"
								   "3 Spc=P FpBt0=P\n"
								   "4 Spc=R FpBt0=R\n"
								   "5 Spc=. FpBt0=.\n"
								   "6 Spc=. FpBt0=SP\n";
		EXPECT_EQ(Run(6, {78, 94}, [&](int f) {
			if (f == 2)
			{
				PushKey(true, SDL_SCANCODE_SPACE, SDLK_SPACE);
				SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
			}
			if (f == 4)
				PushFocus(false);
			if (f == 6)
				PushFocus(true);
		}),
			golden);
	}

	TEST_F(InputScriptedFrames, FixedMousePosition)
	{
		// Every frame's delta is the reported position once the mouse is held
		// at (0, 0); before that only changes count.
		std::string const golden = "1 d=(10,5)\n"
								   "2 d=(0,0)\n"
								   "3 d=(10,5)\n"
								   "4 d=(10,5)\n";
		oCVec2 const size(64.0f, 64.0f);
		EXPECT_EQ(Run(
					  4, {},
					  [&](int f) {
						  if (f == 3)
							  m_oInput.SetFixMousePosition(true);
					  },
					  [&] {
						  m_oInput._UpdateMousePosState(oCVec2(10.0f, 5.0f), size);
						  oCVec2 const d = m_oInput.GetMousePosState().m_v2Delta;
						  char text[32];
						  std::snprintf(text, sizeof(text), " d=(%g,%g)", d.m_fX, d.m_fY);
						  return std::string(text);
					  }),
			golden);
		m_oInput.SetFixMousePosition(false);
	}

	TEST_F(InputScriptedFrames, TypedAccentAndEuro)
	{
		// Code points as they are, the text in UTF-8.
		std::string const golden = "1 cps=E9,20AC text=C3A9E282AC\n"
								   "2 cps= text=\n";
		EXPECT_EQ(Run(
					  2, {},
					  [&](int f) {
						  if (f == 1)
							  PushText("\xC3\xA9\xE2\x82\xAC");
					  },
					  [&] {
						  std::string out = " cps=";
						  char hex[16];
						  oCTVector<unsigned> const& cps = m_oInput.GetTypedCodepoints();
						  for (unsigned i = 0; i < cps.GetLength(); ++i)
						  {
							  std::snprintf(hex, sizeof(hex), i ? ",%X" : "%X", cps[i]);
							  out += hex;
						  }
						  out += " text=";
						  oCTString<char> text;
						  m_oInput.GetCharactersPressed(text);
						  for (char c : text)
						  {
							  std::snprintf(hex, sizeof(hex), "%02X", unsigned(static_cast<unsigned char>(c)));
							  out += hex;
						  }
						  // The UI takes both every frame.
						  m_oInput.ClearCharactersPressed();
						  m_oInput.ClearTypedCodepoints();
						  return out;
					  }),
			golden);
	}

	TEST_F(InputScriptedFrames, DoubleClicksAreEventsOnly)
	{
		PushButton(true, SDL_BUTTON_LEFT, 2);
		PushButton(false, SDL_BUTTON_LEFT, 2);
		Frame();
		ASSERT_EQ(m_oInput.GetInputEvents().GetLength(), 1u);
		EXPECT_EQ(m_oInput.GetInputEvents()[0].m_eKind, oCInputEvent::LeftDoubleClick);
		// Key 87 follows the event but stays disabled: the UI and the any-key
		// queries never hear it.
		EXPECT_TRUE(m_oInput.GetKeyState(oSInputKey::MouseButtonDoubleLeft).IsPressed());
		EXPECT_FALSE(m_oInput.GetKeyState(oSInputKey::MouseButtonDoubleLeft).IsEnabled());
		EXPECT_FALSE(m_oInput.HasAnyMouseButtonPressed() && !m_oInput.GetKeyState(oSInputKey::MouseButtonLeft).IsPressed());
		Frame();
		EXPECT_EQ(m_oInput.GetInputEvents().GetLength(), 0u) << "the events live one frame";
		EXPECT_TRUE(m_oInput.GetKeyState(oSInputKey::MouseButtonDoubleLeft).IsJustReleased());
	}
} // namespace
