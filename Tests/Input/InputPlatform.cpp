/*
 * Hands hand-built SDL events directly to the input module's platform handler, with no window or
 * event queue, and checks what the module makes of them. The handler's return value tells whether
 * it took the event. Key states are read only after Step has run the module for a frame, while
 * typed code points are read right after the handler call.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "Input/oInputModule.h"
#include "Kernel/Platform/oPlatform.h"

namespace
{
	SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode code, Uint8 repeat = 0)
	{
		SDL_Event e;
		// SDL_Event is a union, so clearing it whole keeps stray bytes out of the fields not set
		// below.
		SDL_zero(e);
		e.type = type;
		e.key.keysym.sym = sym;
		e.key.keysym.scancode = code;
		e.key.repeat = repeat;
		return e;
	}

	class InputPlatformTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The focus function is program-wide state that another fixture also sets, so it is
			// reset before the module starts.
			oPlatform::SetHasFocusFunction(nullptr);
			m_oInput.InitializeModule();
		}
		void TearDown() override { m_oInput.TerminateModule(); }
		bool Pressed(unsigned key) const { return m_oInput.GetKeyState(oSInputKey::EType(key)).IsPressed(); }
		void Step()
		{
			m_oTime.Increment(1.0f / 60.0f);
			m_oInput.StepRun(m_oTime);
		}

		oCInputModule m_oInput;
		oSTime m_oTime;
	};

	TEST_F(InputPlatformTest, KeysByLayoutLetterOrPosition)
	{
		struct Row
		{
			SDL_Keycode sym;
			SDL_Scancode code;
			unsigned key;
			char const* why;
		};
		// The first two rows are what an AZERTY keyboard sends: the key at the A position types q
		// and gives key 17 (a is 1), while the 1 key types an ampersand yet still gives 28, one
		// above zero's 27.
		Row const rows[] = {
			{SDLK_q, SDL_SCANCODE_A, 17, "a letter follows the layout's character"},
			{SDLK_AMPERSAND, SDL_SCANCODE_1, 28, "the digit row by position"},
			{SDLK_0, SDL_SCANCODE_0, 27, "zero"},
			{SDLK_KP_7, SDL_SCANCODE_KP_7, 44, "keypad digit"},
			{SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 63, "keypad plus"},
			{SDLK_F12, SDL_SCANCODE_F12, 58, "function key"},
			{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 73, "named key"},
			{SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 75, "either Shift"},
			{SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 74, "either Return"},
		};
		for (Row const& r : rows)
		{
			SDL_Event const down = KeyEvent(SDL_KEYDOWN, r.sym, r.code);
			EXPECT_TRUE(m_oInput._HandlePlatformEvent(&down)) << r.why;
			Step();
			EXPECT_TRUE(Pressed(r.key)) << r.why;
			SDL_Event const up = KeyEvent(SDL_KEYUP, r.sym, r.code);
			m_oInput._HandlePlatformEvent(&up);
			// The release needs a step of its own: down and up before the same step would still
			// read as pressed.
			Step();
			EXPECT_FALSE(Pressed(r.key)) << r.why;
		}
		SDL_Event const unknown = KeyEvent(SDL_KEYDOWN, SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP);
		EXPECT_FALSE(m_oInput._HandlePlatformEvent(&unknown));
		EXPECT_FALSE(m_oInput._HandlePlatformEvent(nullptr));
	}

	TEST_F(InputPlatformTest, RepeatsAreNotNewPresses)
	{
		SDL_Event const down = KeyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
		SDL_Event const up = KeyEvent(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A);
		SDL_Event const repeat = KeyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 1);
		m_oInput._HandlePlatformEvent(&down);
		Step();
		m_oInput._HandlePlatformEvent(&up);
		// Release and repeat reach the same step, so a repeat taken as a press would leave key 1
		// down.
		m_oInput._HandlePlatformEvent(&repeat);
		Step();
		EXPECT_FALSE(Pressed(1)) << "a repeat after the release does not press again";
	}

	TEST_F(InputPlatformTest, ButtonsAndText)
	{
		SDL_Event e;
		SDL_zero(e);
		e.type = SDL_MOUSEBUTTONDOWN;
		e.button.button = SDL_BUTTON_X1;
		EXPECT_TRUE(m_oInput._HandlePlatformEvent(&e));
		e.button.button = SDL_BUTTON_MIDDLE;
		m_oInput._HandlePlatformEvent(&e);
		Step();
		EXPECT_TRUE(Pressed(90));
		EXPECT_TRUE(Pressed(89));

		SDL_zero(e);
		e.type = SDL_TEXTINPUT;
		// Six bytes make three code points: one byte for a, two for U+00E9, three for U+20AC.
		SDL_strlcpy(e.text.text, "a\xC3\xA9\xE2\x82\xAC", sizeof(e.text.text));
		EXPECT_TRUE(m_oInput._HandlePlatformEvent(&e));
		oCTVector<unsigned> const& cps = m_oInput.GetTypedCodepoints();
		ASSERT_EQ(cps.GetLength(), 3u);
		EXPECT_EQ(cps[0], unsigned('a'));
		EXPECT_EQ(cps[1], 0xE9u);
		EXPECT_EQ(cps[2], 0x20ACu);
		// A text field filled to its end without a terminator is read safely.
		SDL_memset(e.text.text, 'z', sizeof(e.text.text));
		EXPECT_TRUE(m_oInput._HandlePlatformEvent(&e));
		// The list was not cleared and cps refers to it, so the new characters add to the earlier
		// three.
		EXPECT_EQ(cps.GetLength(), 3u + sizeof(e.text.text));
	}
} // namespace
