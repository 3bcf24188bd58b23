// Pad state rules as tables, and pads over SDL virtual joysticks driven
// through the shell's pump and the module's step.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Files/oConfigFile.h"
#include "Files/oStream.h"
#include "Serialization/oTextSerializer.h"
#include "Input/oInputPad.h"
#include "InputSdlFixture.h"

namespace
{
	constexpr float c_fTol = 1e-4f;

	TEST(InputPadRules, StickDeadZoneAndUnitCircle)
	{
		struct Row
		{
			float x, y, ex, ey;
			char const* why;
		};
		// The dead zone looks at the length of the vector, not at its components: (0.2, 0.1) has
		// length 0.224, below 0.24. Values outside it are not stretched, so 0.24 stays 0.24 and
		// does not restart from 0. Vectors longer than 1 are divided by their length: 0.9 / 1.273
		// = 0.707.
		Row const rows[] = {
			{0.2f, 0.1f, 0.0f, 0.0f, "inside the 0.24 dead zone"},
			{0.9f, 0.9f, 0.70711f, 0.70711f, "cut to the unit circle"},
			{0.24f, 0.0f, 0.24f, 0.0f, "the dead zone's edge is outside it"},
			{0.0f, -0.5f, 0.0f, -0.5f, "up is negative y"},
		};
		for (Row const& r : rows)
		{
			oCInputPadStickState s;
			s.SetPosition(oCVec2(r.x, r.y));
			EXPECT_NEAR(s.m_fX, r.ex, c_fTol) << r.why;
			EXPECT_NEAR(s.m_fY, r.ey, c_fTol) << r.why;
		}
		oCInputPadStickState s;
		s.SetPosition(oCVec2(0.3f, 0.0f));
		// The threshold cuts off the reading without changing the stored position: 0.3 reads as 0
		// at 0.5 and whole at 0.2.
		EXPECT_EQ(s.GetPosition(0.5f).m_fX, 0.0f) << "below the asked threshold";
		EXPECT_EQ(s.GetPosition(0.2f).m_fX, 0.3f);
	}

	TEST(InputPadRules, MergeTakesTheLargerMagnitudePerComponent)
	{
		struct Row
		{
			float ax, ay, bx, by, ex, ey;
			char const* why;
		};
		// Sizes are compared without their sign, and the winner keeps its sign. In the third row
		// the parts 0.15 and 0.1 make a vector of length 0.18, below the 0.24 dead zone, so both
		// fall to 0.
		Row const rows[] = {
			{0.5f, 0.0f, -0.7f, 0.1f, -0.7f, 0.1f, "the other's larger x, and its y over zero"},
			{0.5f, 0.3f, -0.5f, -0.1f, 0.5f, 0.3f, "on a tie this stick keeps its value"},
			{0.1f, 0.1f, 0.15f, 0.0f, 0.0f, 0.0f, "the merged result goes through the dead zone"},
		};
		for (Row const& r : rows)
		{
			oCInputPadStickState a, b;
			// Written straight into the members, as SetPosition would already flatten (0.1, 0.1)
			// to zero before the merge.
			a.m_fX = r.ax, a.m_fY = r.ay, b.m_fX = r.bx, b.m_fY = r.by;
			a.MergeWith(b);
			EXPECT_NEAR(a.m_fX, r.ex, c_fTol) << r.why;
			EXPECT_NEAR(a.m_fY, r.ey, c_fTol) << r.why;
		}
	}

	TEST(InputPadRules, AxesTriggersAndHat)
	{
		oCInputAxisState axis;
		// A lone axis has a much smaller dead zone than a stick; triggers, which pass through the
		// trigger stick, get the stick's 0.24.
		axis.SetValue(0.005f);
		EXPECT_EQ(axis.GetValue(), 0.0f) << "axis dead zone 0.01";
		axis.SetValue(0.3f);
		EXPECT_EQ(axis.GetValue(), 0.3f);

		struct Row
		{
			int raw; // of 0 .. 32767
			float axis;
			bool button;
			char const* why;
		};
		// raw / 32767 gives the pull: 6553 is 0.2, 19660 is 0.6, 16383 is just under 0.5. The
		// button asks for more than 0.5 and the axis just for leaving the dead zone, so a half
		// pull moves the axis without pressing the button.
		Row const triggers[] = {
			{6553, 0.0f, false, "0.2 is inside the trigger stick's dead zone"},
			{19660, 0.6f, true, "0.6 gives its axis and button 6"},
			{16383, 0.5f, false, "0.5 is not past the button threshold"},
			{-5, 0.0f, false, "values below the range are held to it"},
		};
		for (Row const& r : triggers)
		{
			oCInputPadState pad;
			oSInputPadElement::SetAnalogTrigger(pad, false, r.raw, 0, 32767);
			EXPECT_NEAR(pad.GetAxis(oSInputPadAxis::LeftTrigger).GetValue(), r.axis, 1e-3f) << r.why;
			EXPECT_EQ(pad.GetButton(6), r.button) << r.why;
			// Both triggers share one stick: the left pulls x towards -1, the right towards +1.
			EXPECT_NEAR(pad.m_oTriggerStick.m_fX, -r.axis, 1e-3f) << r.why;
		}
		oCInputPadState digital;
		// A digital trigger has no measured pull, so a press gives the full value 1 as well as
		// button 7.
		oSInputPadElement::SetDigitalTrigger(digital, true, true);
		EXPECT_TRUE(digital.GetButton(7));
		EXPECT_EQ(digital.m_oTriggerStick.m_fX, 1.0f);
		EXPECT_EQ(digital.GetAxis(oSInputPadAxis::RightTrigger).GetValue(), 1.0f);

		struct Hat
		{
			unsigned n;
			uint32_t dpad; // bits 12 up, 13 down, 14 left, 15 right
			char const* why;
		};
		// Positions run clockwise from 1 for up, two steps to a quarter turn: 3 right, 5 down, 7
		// left, with the diagonals in between. 8 therefore lies between left and up, and 9 is past
		// the circle.
		Hat const hats[] = {
			{0, 0, "centred"},
			{2, (1u << 12) | (1u << 15), "up and right"},
			{5, 1u << 13, "down"},
			{8, (1u << 14) | (1u << 12), "left and up"},
			{9, 0, "no such position: centred"},
		};
		for (Hat const& h : hats)
		{
			oCInputPadState pad;
			// Button 0 must survive the call and the old up bit must not: with n = 5 the mask goes
			// from bits 0 and 12 to bits 0 and 13.
			pad.m_uButtons = 1u | (1u << 12);
			pad.SetDirectionalButtonsFromClockwise(h.n);
			EXPECT_EQ(pad.m_uButtons, 1u | h.dpad) << h.why << ": the other buttons stay";
		}
	}

	TEST(InputPadRules, StickElementsHalfAxesAndDirections)
	{
		oCInputPadState pad;
		// The raw range -32768 .. 32767 of a controller.
		oSInputPadElement::SetStick(pad.m_oLeftStick, 32767, -16384, -32768, 32767);
		oSInputPadElement::SetStick(pad.m_oRightStick, -32768, 0, -32768, 32767);
		// -16384 lies a quarter of the way along the raw range, which is -0.5. The length of (1,
		// -0.5) is 1.118, so x becomes 1 / 1.118 = 0.894 and y becomes -0.5 / 1.118 = -0.447.
		EXPECT_NEAR(pad.m_oLeftStick.m_fX, 0.8944f, 1e-3f) << "(1, -0.5) cut to the unit circle";
		EXPECT_NEAR(pad.m_oLeftStick.m_fY, -0.4472f, 1e-3f);
		// Axes and buttons are derived from the sticks, so these two calls must follow the stick
		// updates. One signed component feeds two half axes: y = -0.447 gives Up 0.447 and Down 0.
		pad.SetStickAxisStatesFromStickStates();
		pad.SetStickButtonsFromStickStates();
		EXPECT_NEAR(pad.GetAxis(oSInputPadAxis::LeftStickRight).GetValue(), 0.8944f, 1e-3f);
		EXPECT_NEAR(pad.GetAxis(oSInputPadAxis::LeftStickUp).GetValue(), 0.4472f, 1e-3f);
		EXPECT_EQ(pad.GetAxis(oSInputPadAxis::LeftStickDown).GetValue(), 0.0f);
		EXPECT_NEAR(pad.GetAxis(oSInputPadAxis::RightStickLeft).GetValue(), 1.0f, 1e-4f);
		EXPECT_EQ(pad.m_uButtons, (1u << 19) | (1u << 22)) << "left stick right, right stick left; 0.447 up is below 0.5";
		// Minimum and maximum are equal here, so scaling by the range would divide by zero.
		EXPECT_EQ(oSInputPadElement::StickComponent(5, 5, 5), 0.0f) << "an empty range reads the centre";

		oCInputPadState other;
		other.SetTriggersAxisAndButtons(0.8f, 0.0f);
		other.SetButton(3, true);
		// The merge joins the button masks and takes the triggers along with the sticks: 3 and 6
		// come from other, 19 was already in pad.
		pad.MergeWith(other);
		EXPECT_NEAR(pad.GetAxis(oSInputPadAxis::LeftTrigger).GetValue(), 0.8f, c_fTol);
		EXPECT_NEAR(pad.m_oTriggerStick.m_fX, -0.8f, c_fTol);
		EXPECT_TRUE(pad.GetButton(3) && pad.GetButton(6) && pad.GetButton(19));
		EXPECT_FALSE(pad.HasZeroValues());
		pad.Reset();
		EXPECT_TRUE(pad.HasZeroValues());
	}

	// --- the module with pads over SDL virtual joysticks -------------------------------

	struct PadChangeLog
	{
		std::vector<oSInputPadChange> m_aChanges;
		// Read inside the callback, because afterwards it would no longer show whether the keys
		// were recomputed before or after the call. A later change overwrites it.
		bool m_bPadKeyEnabled = false;
		void OnChange(oSInputPadChange const& c)
		{
			m_aChanges.push_back(c);
			m_bPadKeyEnabled = oCInputModule::GetSingleton()->GetKeyState(oSInputKey::FirstPadButton0).IsEnabled();
		}
	};

	class InputPadsTest : public InputSdlFixture
	{
	protected:
		void SetUp() override
		{
			InputSdlFixture::SetUp();
			m_oInput.AddPadChangeCb(oCInputModule::oTPadChangeCb(&m_oLog, &PadChangeLog::OnChange));
		}
		// Triggers at rest: a virtual axis starts in the middle of its range.
		void Rest(SDL_Joystick* pad)
		{
			// Left in the middle, a trigger would read as half pulled. That 0.5 is outside the
			// 0.24 dead zone and would keep a resting pad from having zero values.
			SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
			SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
		}
		PadChangeLog m_oLog;
	};

	TEST_F(InputPadsTest, AttachingInstallsTheDriverOnce)
	{
		EXPECT_FALSE(m_oInput.GetKeyState(oSInputKey::FirstPadButton0).IsEnabled()) << "no pad: pad keys are disabled";
		// The vendor and product numbers come back in decimal in the driver's name: 0x045E is 1118
		// and 0x028E is 654.
		SDL_Joystick* first = AttachPad(true, 0x045E, 0x028E, "Pad one");
		ASSERT_NE(first, nullptr);
		Rest(first);
		Frame();
		ASSERT_TRUE(m_oInput.HasPad());
		ASSERT_EQ(m_oLog.m_aChanges.size(), 1u);
		EXPECT_EQ(m_oLog.m_aChanges[0].m_pOld, nullptr);
		EXPECT_EQ(m_oLog.m_aChanges[0].m_pNew, m_oInput.GetPadDriver());
		// m_iPad tells the places apart: -1 for the first and 1 for the second.
		EXPECT_EQ(m_oLog.m_aChanges[0].m_iPad, -1);
		EXPECT_TRUE(m_oLog.m_bPadKeyEnabled) << "key activation is recomputed before the callbacks";
		EXPECT_TRUE(m_oInput.GetKeyState(oSInputKey::EType(94 + 12)).IsEnabled()) << "pad axis keys too";
		oIInputPadDriver const* driver = m_oInput.GetPadDriver();
		EXPECT_EQ(driver->GetName(), "SDL: VID1118 PID654");
		EXPECT_EQ(driver->GetModelId(), "PAD_X360");
		EXPECT_EQ(driver->GetModelLabel(), "X360 controller");
		EXPECT_EQ(driver->GetButtonLabel(23), "Button 23");

		// A second pad takes the second place; the first stays.
		SDL_Joystick* second = AttachPad(true, 0x054C, 0x05C4, "Pad two");
		ASSERT_NE(second, nullptr);
		Rest(second);
		Frame();
		EXPECT_EQ(m_oInput.GetPadDriver(), driver);
		ASSERT_NE(m_oInput.GetSecondPadDriver(), nullptr);
		EXPECT_EQ(m_oInput.GetSecondPadDriver()->GetModelId(), "PAD_DS4");
		ASSERT_EQ(m_oLog.m_aChanges.size(), 2u);
		EXPECT_EQ(m_oLog.m_aChanges[1].m_pNew, m_oInput.GetSecondPadDriver());
		EXPECT_EQ(m_oLog.m_aChanges[1].m_iPad, 1);
		oIInputPadDriver const* const two = m_oInput.GetSecondPadDriver();

		// Detaching the first: the second pad, the only one left, is the first now.
		DetachPad(first);
		// One detach causes two changes in one frame. The surviving driver object is moved, not
		// created again, and the second place is reported empty before the first is reported
		// taken, so a listener that follows the changes does not hold the same driver in both
		// places.
		Frame();
		ASSERT_TRUE(m_oInput.HasPad());
		EXPECT_EQ(m_oInput.GetPadDriver(), two);
		EXPECT_EQ(m_oInput.GetSecondPadDriver(), nullptr);
		ASSERT_EQ(m_oLog.m_aChanges.size(), 4u);
		EXPECT_EQ(m_oLog.m_aChanges[2].m_iPad, 1) << "the second place emptied";
		EXPECT_EQ(m_oLog.m_aChanges[2].m_pNew, nullptr);
		EXPECT_EQ(m_oLog.m_aChanges[3].m_iPad, -1) << "then the first taken";
		EXPECT_EQ(m_oLog.m_aChanges[3].m_pNew, two);

		DetachPad(second);
		Frame();
		EXPECT_FALSE(m_oInput.HasPad());
		EXPECT_FALSE(m_oInput.GetKeyState(oSInputKey::FirstPadButton0).IsEnabled());
		EXPECT_EQ(m_oLog.m_aChanges.size(), 5u);
	}

	// Two pads: each its own block of keys and its own sticks, the union both.
	TEST_F(InputPadsTest, TheSecondPadHasItsOwnKeysAndSticks)
	{
		// The pads are attached in separate frames, so which one is first does not depend on the
		// order in which a single pump finds them.
		SDL_Joystick* one = AttachPad(true, 0x045E, 0x028E, "Pad one");
		ASSERT_NE(one, nullptr);
		Rest(one);
		Frame();
		SDL_Joystick* two = AttachPad(true, 0x054C, 0x05C4, "Pad two");
		ASSERT_NE(two, nullptr);
		Rest(two);
		Frame();
		ASSERT_NE(m_oInput.GetSecondPadDriver(), nullptr);
		// X is place 2 in a block, so the press concerns keys 94 + 2 = 96, 118 + 2 = 120 and 142 +
		// 2 = 144; the last two go down.
		SDL_JoystickSetVirtualButton(two, SDL_CONTROLLER_BUTTON_X, 1);
		SDL_JoystickSetVirtualAxis(two, SDL_CONTROLLER_AXIS_LEFTX, 32767);
		Frame();
		EXPECT_TRUE(m_oInput.GetKeyState(oSInputKey::EType(118 + 2)).IsPressed()) << "the second block";
		EXPECT_FALSE(m_oInput.GetKeyState(oSInputKey::EType(94 + 2)).IsPressed()) << "not the first pad's";
		EXPECT_TRUE(m_oInput.GetKeyState(oSInputKey::EType(142 + 2)).IsPressed()) << "the union pad";
		oCInputVirtualStickState const first(true, oCInputVirtualStickState::c_uLoadedPad);
		oCInputVirtualStickState const second(true, oCInputVirtualStickState::c_uSecondPad);
		EXPECT_EQ(first.GetPosition().m_fX, 0.0f) << "the first pad rests";
		EXPECT_NEAR(second.GetPosition().m_fX, 1.0f, 1e-3f) << "the second pad's own stick";
		// The button and the stick are still held when the pad goes away, so the release and the
		// centred stick have to come from its removal.
		DetachPad(two);
		Frame();
		EXPECT_EQ(m_oInput.GetSecondPadDriver(), nullptr);
		EXPECT_FALSE(m_oInput.GetKeyState(oSInputKey::EType(118 + 2)).IsPressed()) << "released with its pad";
		EXPECT_EQ(second.GetPosition().m_fX, 0.0f);
		EXPECT_TRUE(m_oInput.HasPad());
		DetachPad(one);
		Frame();
	}

	TEST_F(InputPadsTest, ButtonsSticksAndTriggersReachTheKeys)
	{
		SDL_Joystick* pad = AttachPad(true);
		ASSERT_NE(pad, nullptr);
		Rest(pad);
		Frame();
		ASSERT_TRUE(m_oInput.HasPad());
		EXPECT_EQ(m_oInput.GetPadDriver()->GetModelId(), "PAD_GENERIC");
		EXPECT_TRUE(m_oInput.GetFirstPadState().HasZeroValues()) << "at rest";

		struct Row
		{
			SDL_GameControllerButton button;
			unsigned bit;
			char const* why;
		};
		Row const rows[] = {
			{SDL_CONTROLLER_BUTTON_A, 0, "QuadDown"},
			{SDL_CONTROLLER_BUTTON_Y, 3, "QuadUp"},
			{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5, "ShoulderRight"},
			{SDL_CONTROLLER_BUTTON_BACK, 8, "Back"},
			{SDL_CONTROLLER_BUTTON_START, 9, "Start"},
			{SDL_CONTROLLER_BUTTON_RIGHTSTICK, 11, "RightStickThumb"},
			{SDL_CONTROLLER_BUTTON_DPAD_LEFT, 14, "DirLeft"},
		};
		for (Row const& r : rows)
		{
			SDL_JoystickSetVirtualButton(pad, r.button, 1);
			Frame();
			EXPECT_EQ(m_oInput.GetFirstPadState().m_uButtons, 1u << r.bit) << r.why;
			EXPECT_TRUE(m_oInput.GetKeyState(oSInputKey::EType(94 + r.bit)).IsJustStroke()) << r.why;
			EXPECT_TRUE(m_oInput.GetKeyState(oSInputKey::EType(142 + r.bit)).IsJustStroke()) << r.why << ": the union pad";
			EXPECT_TRUE(m_oInput.HasAnyKeyPressed(false)) << r.why;
			// Let go within the loop, because the next row expects a mask with a single bit and a
			// fresh strike of its own.
			SDL_JoystickSetVirtualButton(pad, r.button, 0);
			Frame();
		}

		oCInputAxisAction actions[2] = {oCInputAxisAction(oSInputPadAxis::RightTrigger), oCInputAxisAction(oSInputPadAxis::LeftStickDown)};
		// The module writes into this local array during its steps, so it is told to forget it
		// with SetAxisActions(nullptr, 0) before the test returns.
		m_oInput.SetAxisActions(actions, 2);
		SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767);
		SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
		Frame();
		oCInputPadState const& s = m_oInput.GetFirstPadState();
		EXPECT_NEAR(s.m_oLeftStick.m_fY, 1.0f, 1e-3f) << "+y is down";
		EXPECT_TRUE(s.GetButton(17)) << "left stick down";
		EXPECT_TRUE(s.GetButton(7)) << "right trigger past 0.5";
		EXPECT_NEAR(actions[0].GetValue(), 1.0f, 1e-3f);
		EXPECT_NEAR(actions[1].GetValue(), 1.0f, 1e-3f);
		EXPECT_TRUE(m_oInput.GetKeyState(oSInputKey::EType(94 + 17)).IsPressed());
		EXPECT_NEAR(m_oInput.GetDefaultVirtualStickPosition().m_fY, 1.0f, 1e-3f);
		m_oInput.SetAxisActions(nullptr, 0);
	}

	TEST_F(InputPadsTest, DisablingRemovesAndEnablingRefreshes)
	{
		SDL_Joystick* pad = AttachPad(true);
		ASSERT_NE(pad, nullptr);
		Rest(pad);
		Frame();
		ASSERT_TRUE(m_oInput.HasPad());

		m_oInput.SetPadsDisabledByExternal(true);
		EXPECT_FALSE(m_oInput.HasPad());
		EXPECT_TRUE(m_oInput.GetPadsDisabled());
		m_oInput.SetPadsDisabledByExternal(false);
		EXPECT_TRUE(m_oInput.HasPad()) << "the connected pad is found again";

		// "IgnoreJoysticks" from the engine configuration; a malformed value
		// reads as false.
		struct Row
		{
			char const* value;
			bool pad;
			char const* why;
		};
		Row const rows[] = {
			{"1", false, "ignored"},
			{"0", true, "read again"},
			{"2", false, "any non-zero number"},
			{"yes", true, "not a number: false"},
			{"1x", true, "trailing garbage: false"},
			{"", true, "empty: false"},
		};
		std::string const path = ::testing::TempDir() + "InputPadsEngineSettings.ini";
		oCConfigFile file;
		oCConfigFileSignal signal;
		for (Row const& r : rows)
		{
			FILE* f = std::fopen(path.c_str(), "w");
			ASSERT_NE(f, nullptr);
			std::fprintf(f, "[Inputs]\nIgnoreJoysticks=%s\n", r.value);
			std::fclose(f);
			ASSERT_TRUE(file.Open(oCTStr<char>(path.c_str())));
			// The module is handed the file and the signal once; after that, opening the rewritten
			// file in the same object and calling ConfigFileModified is enough to make it read the
			// value again.
			if (m_oInput.GetConfigFile() == nullptr)
				m_oInput.PreInitialize(file, signal);
			m_oInput.ConfigFileModified();
			EXPECT_EQ(m_oInput.HasPad(), r.pad) << r.value << ": " << r.why;
		}
		std::remove(path.c_str());
		std::size_t const changes = m_oLog.m_aChanges.size();
		// The last two rows read false like the fourth, so they find the pad in place and add no
		// change: 3 + 4 = 7.
		EXPECT_EQ(changes, 7u) << "install, remove, install, then two removals and two installs from the file";
	}

	TEST_F(InputPadsTest, PlainJoystickNeedsAMapping)
	{
		SDL_Joystick* plain = AttachPad(false, 0x2222, 0x0003, "Plain stick");
		ASSERT_NE(plain, nullptr);
		Frame();
		EXPECT_FALSE(m_oInput.HasPad()) << "no mapping: no pad";
		char guid[64];
		// The mapping is keyed by the stick's GUID, so it is read from the open stick before that
		// is detached.
		SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(plain), guid, sizeof(guid));
		DetachPad(plain);
		Frame();

		// A mapping in the environment, with A and B swapped; the controller
		// start-up applies it again, and the same stick plugged in once more
		// becomes a pad that follows it.
		std::string const mapping = std::string(guid) + ",Plain stick,a:b1,b:b0,leftx:a0,lefty:a1,platform:Linux,";
		char const* old = SDL_getenv("SDL_GAMECONTROLLERCONFIG");
		// Copied before setenv, which may invalidate the pointer; below, old serves just as the
		// sign that the variable was set.
		std::string const saved = old != nullptr ? old : "";
		setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
		// False shuts the controllers down and true starts them again. The stick is attached after
		// this, so it is seen with the mapping already in place.
		_oInitTermSdlGameControllers(false);
		_oInitTermSdlGameControllers(true);
		plain = AttachPad(false, 0x2222, 0x0003, "Plain stick");
		ASSERT_NE(plain, nullptr);
		Frame();
		ASSERT_TRUE(m_oInput.HasPad());
		EXPECT_EQ(m_oInput.GetPadDriver()->GetModelId(), "PAD_GENERIC");
		SDL_JoystickSetVirtualButton(plain, 1, 1);
		Frame();
		EXPECT_EQ(m_oInput.GetFirstPadState().m_uButtons, 1u) << "joystick button 1 is A through the mapping";
		SDL_JoystickSetVirtualButton(plain, 1, 0);
		SDL_JoystickSetVirtualButton(plain, 0, 1);
		Frame();
		EXPECT_EQ(m_oInput.GetFirstPadState().m_uButtons, 2u) << "and button 0 is B";
		// Set but empty and not set are different states, so an absent variable is removed again
		// instead of being written as empty.
		if (old != nullptr)
			setenv("SDL_GAMECONTROLLERCONFIG", saved.c_str(), 1);
		else
			unsetenv("SDL_GAMECONTROLLERCONFIG");
	}

	TEST_F(InputPadsTest, FocusLossReleasesPadKeysAndSkipsThePad)
	{
		SDL_Joystick* pad = AttachPad(true);
		ASSERT_NE(pad, nullptr);
		Rest(pad);
		Frame();
		oCInputAxisAction action(oSInputPadAxis::RightTrigger);
		m_oInput.SetAxisActions(&action, 1);
		SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
		Frame();
		ASSERT_TRUE(m_oInput.GetKeyState(oSInputKey::EType(95)).IsPressed());
		ms_bFocus = false;
		// Moved after the focus is gone: a module that still refreshed its axis actions would
		// store 1 here instead of 0.
		SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
		Frame();
		EXPECT_TRUE(m_oInput.GetKeyState(oSInputKey::EType(95)).IsJustReleased());
		EXPECT_TRUE(m_oInput.GetKeyState(oSInputKey::EType(143)).IsJustReleased()) << "the union pad too";
		EXPECT_EQ(action.GetValue(), 0.0f) << "axis actions are not refreshed without the focus";
		m_oInput.SetAxisActions(nullptr, 0);
	}

	// --- drivers and creators without SDL ---------------------------------------------------

	class FakeDriver : public oIInputPadDriver
	{
	public:
		explicit FakeDriver(bool alive) : m_bAlive(alive) {}
		// Notes the vibration as the module shows it, then presses Start. Returning false is how a
		// driver reports that its pad is gone.
		bool UpdateState(oCInputPadState& state) override
		{
			m_fSeenVibration = state.m_aVibrations[0].GetValue();
			state.m_uButtons = 1u << 9;
			return m_bAlive;
		}
		bool m_bAlive;
		float m_fSeenVibration = -1.0f;
	};

	int g_iFakeCreated = 0;
	oIInputPadDriver* CreateFake(oIInputPadDriver const* const*, unsigned)
	{
		++g_iFakeCreated;
		return new FakeDriver(true);
	}
	// Five separate functions, so each registration has an address of its own and can be taken out
	// again by it.
	oIInputPadDriver* CreateNone(oIInputPadDriver const* const*, unsigned) { return nullptr; }
	oIInputPadDriver* CreateNone2(oIInputPadDriver const* const*, unsigned) { return nullptr; }
	oIInputPadDriver* CreateNone3(oIInputPadDriver const* const*, unsigned) { return nullptr; }
	oIInputPadDriver* CreateNone4(oIInputPadDriver const* const*, unsigned) { return nullptr; }
	oIInputPadDriver* CreateNone5(oIInputPadDriver const* const*, unsigned) { return nullptr; }

	// Both motors at v x 0xFFFF for 100 ms, renewed at every step while the
	// request lasts (SDL passes a repeated level on as a longer expiry, not
	// as a new call), and 0 once when it ends.
	TEST_F(InputPadsTest, VibrationReachesTheControllersRumble)
	{
		struct Rumble
		{
			std::vector<std::pair<Uint16, Uint16>> m_aCalls;
			// SDL calls back through a plain function pointer, so the object travels in the user
			// pointer. 0 reports success.
			static int Record(void* self, Uint16 low, Uint16 high)
			{
				static_cast<Rumble*>(self)->m_aCalls.emplace_back(low, high);
				return 0;
			}
		} rumble;
		using Calls = std::vector<std::pair<Uint16, Uint16>>;
		// Without a pad a request goes nowhere.
		m_oInput.GrabFirstPadState().SetVibration(1.f);
		Frame();
		SDL_Joystick* pad = AttachPad(true, 0x045E, 0x02EA, "Rumble pad", &Rumble::Record, &rumble);
		ASSERT_NE(pad, nullptr);
		Rest(pad);
		// The old request is cleared before the pad's first update, or the pad would start to
		// rumble as soon as it is installed.
		m_oInput.GrabFirstPadState().SetVibration(0.f);
		Frame();
		ASSERT_TRUE(m_oInput.HasPad());
		EXPECT_TRUE(rumble.m_aCalls.empty()) << "still: nothing sent";

		// 0.5 x 65535 = 32767.5, cut to 0x7FFF for both motors.
		m_oInput.GrabFirstPadState().SetVibration(0.5f);
		Frame();
		Frame();
		EXPECT_EQ(rumble.m_aCalls, (Calls{{0x7FFF, 0x7FFF}})) << "renewed, not repeated";
		m_oInput.GrabFirstPadState().SetVibration(2.f);
		Frame();
		EXPECT_EQ(rumble.m_aCalls.back(), (std::pair<Uint16, Uint16>(0xFFFF, 0xFFFF))) << "clamped to full";
		m_oInput.GrabFirstPadState().SetVibration(0.f);
		Frame();
		Frame();
		EXPECT_EQ(rumble.m_aCalls, (Calls{{0x7FFF, 0x7FFF}, {0xFFFF, 0xFFFF}, {0, 0}})) << "0 once on release";

		// The vibration switch off hides the request from the pad.
		m_oInput.SetPadVibrationEnabled(false);
		m_oInput.GrabFirstPadState().SetVibration(1.f);
		Frame();
		// Still the three calls from above: with the switch off the driver sees no request, and
		// the motors were already at rest.
		EXPECT_EQ(rumble.m_aCalls.size(), 3u);
		m_oInput.SetPadVibrationEnabled(true);
		m_oInput.GrabFirstPadState().SetVibration(0.f);
	}

	TEST(InputPadCreators, ASixthCreatorIsRefused)
	{
		// Other creators may be registered by the time this runs, so the numbers are taken
		// relative to this count: with one present, four of the five fit.
		unsigned const before = oIInputPadDriver::GetPadCreatorCount();
		oIInputPadDriver::oTCreatorPf const creators[] = {&CreateNone, &CreateNone2, &CreateNone3, &CreateNone4, &CreateNone5};
		unsigned accepted = 0;
		for (oIInputPadDriver::oTCreatorPf c : creators)
			accepted += oIInputPadDriver::RegisterPadCreator(c) ? 1u : 0u;
		EXPECT_EQ(accepted, oIInputPadDriver::c_uMaxCreators - before) << "the table holds five";
		EXPECT_EQ(oIInputPadDriver::GetPadCreatorCount(), oIInputPadDriver::c_uMaxCreators);
		EXPECT_FALSE(oIInputPadDriver::RegisterPadCreator(&CreateFake)) << "refused, not written past the table";
		EXPECT_EQ(oIInputPadDriver::CreatePadDriver(nullptr, 0), nullptr) << "the refused creator is never called";
		EXPECT_EQ(g_iFakeCreated, 0);
		for (oIInputPadDriver::oTCreatorPf c : creators)
			oIInputPadDriver::UnregisterPadCreator(c);
		EXPECT_EQ(oIInputPadDriver::GetPadCreatorCount(), before);
	}

	class InputPadDriverTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			oPlatform::SetHasFocusFunction(nullptr);
			// Registered before InitializeModule, because the module looks for a pad while it
			// starts.
			oIInputPadDriver::RegisterPadCreator(&CreateFake);
			g_iFakeCreated = 0;
			m_oInput.InitializeModule();
		}
		void TearDown() override
		{
			m_oInput.TerminateModule();
			oIInputPadDriver::UnregisterPadCreator(&CreateFake);
		}
		void Step()
		{
			m_oTime.Increment(1.0f / 60.0f);
			m_oInput.StepRun(m_oTime);
		}
		oCInputModule m_oInput;
		oSTime m_oTime;
	};

	TEST_F(InputPadDriverTest, AFailedUpdateIsReplacedWithinTheStep)
	{
		ASSERT_TRUE(m_oInput.HasPad()) << "the creator's pad is taken at start";
		EXPECT_EQ(m_oInput.GetPadDriver()->GetCreator(), &CreateFake) << "the creator is recorded";
		// The next UpdateState returns false, and the module must ask the creators again within
		// that same step.
		static_cast<FakeDriver*>(m_oInput.GetPadDriver())->m_bAlive = false;
		oIInputPadDriver* const dead = m_oInput.GetPadDriver();
		Step();
		EXPECT_NE(m_oInput.GetPadDriver(), dead);
		EXPECT_EQ(g_iFakeCreated, 2);
		EXPECT_TRUE(m_oInput.GetKeyState(oSInputKey::EType(94 + 9)).IsPressed()) << "the new pad's state in the same step";
		EXPECT_EQ(m_oInput.GetFirstPadState().m_pDriver, m_oInput.GetPadDriver());
	}

	TEST_F(InputPadDriverTest, VibrationOffHidesRequestsFromTheDriver)
	{
		// The driver is shown zero during its update while the stored request stays 0.7, so
		// switching vibration on again needs no new request.
		m_oInput.GrabFirstPadState().m_aVibrations[0].SetValue(0.7f);
		m_oInput.SetPadVibrationEnabled(false);
		Step();
		FakeDriver const* driver = static_cast<FakeDriver const*>(m_oInput.GetPadDriver());
		EXPECT_EQ(driver->m_fSeenVibration, 0.0f);
		EXPECT_EQ(m_oInput.GetFirstPadState().m_aVibrations[0].GetValue(), 0.7f) << "the game still reads its request";
		m_oInput.SetPadVibrationEnabled(true);
		Step();
		EXPECT_EQ(driver->m_fSeenVibration, 0.7f);
	}

	TEST_F(InputPadDriverTest, VirtualStickAndStrikeDirection)
	{
		oCInputVirtualStickState stick(true, 0);
		// A reference into the module's own state: writing the stick here moves what the virtual
		// stick reads.
		oCInputPadState& pad = m_oInput.GrabFirstPadState();
		// The fake driver rewrites only the buttons: the sticks are the test's.
		struct Row
		{
			float x, y;   // the left stick before the call
			float ex, ey; // the strike direction
			char const* why;
		};
		// The rows run in order and depend on one another, since the latch carries over. It closes
		// above 0.6 and opens below 0.2; without that gap a stick trembling around one limit would
		// strike again and again. Directions are whole steps: 0.7 gives 1 and -0.8 gives -1.
		Row const rows[] = {
			{0.7f, 0.0f, 1.0f, 0.0f, "pushed past 0.6: one strike"},
			{0.7f, 0.0f, 0.0f, 0.0f, "held there: nothing"},
			{0.3f, 0.0f, 0.0f, 0.0f, "0.3 is not below 0.2"},
			{0.0f, 0.0f, 0.0f, 0.0f, "back to rest: the latch opens"},
			{0.0f, -0.8f, 0.0f, -1.0f, "pushed again: a new direction"},
		};
		for (Row const& r : rows)
		{
			pad.m_oLeftStick.m_fX = r.x, pad.m_oLeftStick.m_fY = r.y;
			oCVec2 const d = stick.ComputeStrikeDirection();
			EXPECT_NEAR(d.m_fX, r.ex, c_fTol) << r.why;
			EXPECT_NEAR(d.m_fY, r.ey, c_fTol) << r.why;
		}
		pad.m_oLeftStick.m_fX = 0.5f, pad.m_oLeftStick.m_fY = 0.0f;
		EXPECT_EQ(stick.GetPosition().m_fX, 0.5f) << "no key held: the stick";
		// Held keys take over from the stick: (1, -1) cut to the unit circle is (0.707, -0.707),
		// and the stick's 0.5 has no part in it.
		m_oInput._SetKeyDown(oSInputKey::Up);
		m_oInput._SetKeyDown(oSInputKey::Right);
		Step();
		EXPECT_NEAR(stick.GetPosition().m_fX, 0.70711f, c_fTol) << "Up and Right";
		EXPECT_NEAR(stick.GetPosition().m_fY, -0.70711f, c_fTol);
		EXPECT_EQ(stick.ComputeStrikeDirection().m_fY, -1.0f) << "a key that struck comes first, up before right";
		m_oInput._SetKeyUp(oSInputKey::Right);
		m_oInput._SetKeyDown(oSInputKey::Down);
		Step();
		EXPECT_EQ(stick.GetPosition().m_fX, 0.0f) << "Up and Down cancel, and the stick is not consulted";
		EXPECT_EQ(stick.GetPosition().m_fY, 0.0f);
		// A stored key outside the table reads as no key.
		stick.SetKeys(oCInputVirtualStickState::Up, 9999, oSInputKey::Up);
		EXPECT_EQ(stick.GetPosition().m_fY, 0.0f);
		stick.SetKeys(oCInputVirtualStickState::Down, 9999, 0);
		EXPECT_EQ(stick.GetPosition().m_fY, -1.0f);
		oCInputVirtualStickState noPad(true, oCInputVirtualStickState::c_uNoPad);
		m_oInput._SetKeyUp(oSInputKey::Up);
		m_oInput._SetKeyUp(oSInputKey::Down);
		Step();
		EXPECT_EQ(noPad.GetPosition().m_fX, 0.0f) << "no pad index: no stick";
		noPad.m_bForced = true;
		noPad.m_v2ForcedPosition = oCVec2(0.25f, 0.5f);
		EXPECT_EQ(noPad.GetPosition().m_fY, 0.5f);
	}

	TEST(InputVirtualStick, SavedAndLoaded)
	{
		oCInputVirtualStickState stick(false, 0);
		stick.SetKeys(oCInputVirtualStickState::Up, oSInputKey::EType(23), oSInputKey::Up); // W, then the arrow
		stick.SetKeys(oCInputVirtualStickState::Right, oSInputKey::EType(4), 0);            // D
		oCTextSaver saver;
		oCMemoryTextStream memory;
		ASSERT_TRUE(saver.Open(memory));
		ASSERT_TRUE(stick.Serialize(saver));

		oCInputVirtualStickState loaded;
		oCTextLoader loader;
		// A second stream gets the text, so loading starts at its beginning and not where saving
		// stopped.
		oCMemoryTextStream in;
		in.SetText(memory.GetText());
		ASSERT_TRUE(loader.Open(in));
		ASSERT_TRUE(loaded.Serialize(loader));
		EXPECT_EQ(loaded.GetKey(oCInputVirtualStickState::Up, 0), 23u);
		EXPECT_EQ(loaded.GetKey(oCInputVirtualStickState::Up, 1), 59u);
		EXPECT_EQ(loaded.GetKey(oCInputVirtualStickState::Right, 0), 4u);
		EXPECT_EQ(loaded.GetKey(oCInputVirtualStickState::Down, 0), 60u) << "the default stays as saved";
		// The index 0 given to the saved stick is not what is expected back: a loaded stick has
		// c_uLoadedPad, which in the two-pad test follows the first pad.
		EXPECT_EQ(loaded.GetPadIndex(), oCInputVirtualStickState::c_uLoadedPad);

		// Cut after the first key: the load says so.
		std::string const text(memory.GetText().GetPtr(), memory.GetText().GetLength());
		// The text before this name holds the keys of Up, so the loader runs out at the next
		// field, and Serialize has to pass that failure on.
		std::size_t const cut = text.find("m_eDownKey");
		ASSERT_NE(cut, std::string::npos);
		oCTextLoader shortLoader;
		oCMemoryTextStream shortIn;
		shortIn.SetText(oCTStr<char>(text.c_str(), unsigned(cut)));
		ASSERT_TRUE(shortLoader.Open(shortIn));
		oCInputVirtualStickState truncated;
		EXPECT_FALSE(truncated.Serialize(shortLoader));
	}
} // namespace
