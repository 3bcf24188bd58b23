// The game button: its transitions under the mouse and pad navigation in the
// three modes, with the sounds it plays and the calls it makes; the
// activation lock, hover suppression, the picture fallback and the sprite
// clock.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Audio/AudioTestModule.h"
#include "Game/Ui/oUIGameButton.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/Materials/oTexture.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	// Drives one 200 x 100 button and records what it does in two separate lists. Each hooked call
	// goes through a small member into _Event, which appends a name to m_asLog; each sound played
	// is kept by the recording module and turned into a name by Events. The order inside each list
	// is checked, but not the order of a call relative to a sound.
	class GameButton : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_pDesktop = m_oMgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			m_pDesktop->SetSize(800, 600, true);
			m_pButton = oNew<oCUIGameButton>();
			m_pDesktop->AddChild(*m_pButton);
			m_pButton->SetSize(200, 100, true);
			char const* names[] = {"activate", "refuse", "hover"};
			oCSoundDesc* descs[] = {&m_oActivate, &m_oRefuse, &m_oHover};
			for (unsigned i = 0; i < 3; ++i)
			{
				// The sounds are marked loaded by hand, so no audio file is needed to play them.
				m_aoSounds[i].SetResourceState(oIResource::ELoadState::Loaded);
				descs[i]->GameRegister();
				descs[i]->_UseSound(oCTResourcePtr<oCSound>(&m_aoSounds[i]));
				// The address is the key, which holds because the sounds are members of the
				// fixture and never move.
				m_oNames[&m_aoSounds[i]] = std::string("snd:") + names[i];
			}
			m_pButton->m_pActivateSound = &m_oActivate;
			m_pButton->m_pRefuseSound = &m_oRefuse;
			m_pButton->m_pHoverSound = &m_oHover;
			Log(m_pButton->m_oOnActivated, &GameButton::_Activated);
			Log(m_pButton->m_oOnDeactivated, &GameButton::_Deactivated);
			Log(m_pButton->m_oOnHovered, &GameButton::_Hovered);
			Log(m_pButton->m_oOnStandard, &GameButton::_Standard);
			Log(m_pButton->m_oOnPressed, &GameButton::_Pressed);
			Log(m_pButton->m_oOnMouseEnter, &GameButton::_Enter);
		}
		void TearDown() override
		{
			// The button goes first, since it points to the three descriptions and its calls point
			// back at this fixture.
			m_pButton->DestroyAndDelete();
			for (oCSoundDesc* d : {&m_oActivate, &m_oRefuse, &m_oHover})
				d->GameUnregister();
		}
		void Log(oCUIGameButton::oTCall& call, void (GameButton::*member)(oCUIEvent&)) { call = oCUIGameButton::oTCall(this, member); }
		void _Event(oCUIEvent& event, char const* name)
		{
			EXPECT_EQ(event.m_pWindow, m_pButton) << "the button is the source";
			m_asLog.push_back(name);
		}
		void _Activated(oCUIEvent& e) { _Event(e, "activated"); }
		void _Deactivated(oCUIEvent& e) { _Event(e, "deactivated"); }
		void _Hovered(oCUIEvent& e) { _Event(e, "hovered"); }
		void _Standard(oCUIEvent& e) { _Event(e, "standard"); }
		void _Pressed(oCUIEvent& e) { _Event(e, "pressed"); }
		void _Enter(oCUIEvent& e) { _Event(e, "enter"); }

		// o: the mouse over (idle), p: left press, r: release, q: the mouse
		// leaves, n: pad validation, x: the navigation moves away, e: the
		// navigable enabled. Returns the state letter after each step.
		std::string Run(char const* steps)
		{
			std::string states;
			for (char const* c = steps; *c; ++c)
			{
				// A fresh status for each step, so a press does not carry over: 'p' sets both
				// pressed and down, 'r' sets released alone, and 'o' leaves every flag at its
				// default. The point (10, 10) lies inside the button.
				oCUIMouseBtnStatus status;
				switch (*c)
				{
				case 'o':
					m_pButton->OnMouseOver(oCInt2(10, 10), status);
					break;
				case 'p':
					status.m_oLeft.m_bPressed = status.m_oLeft.m_bDown = true;
					m_pButton->OnMouseOver(oCInt2(10, 10), status);
					break;
				case 'r':
					status.m_oLeft.m_bReleased = true;
					m_pButton->OnMouseOver(oCInt2(10, 10), status);
					break;
				case 'q':
					m_pButton->OnMouseQuit();
					break;
				case 'n':
					// No step sends the release of the navigation, so "nn" is two validations in a
					// row with nothing between them.
					m_pButton->SetNavPressed(true);
					break;
				case 'x':
					m_pButton->SetNavSelected(false);
					break;
				case 'e':
					m_pButton->SetNavEnabled(true);
					break;
				}
				// The state's value is the index into the letters, from 0 for S to 4 for D.
				// Reordering the states, or adding one, means changing this string and the
				// expected ones.
				states += "SHPAD"[m_pButton->GetButtonState()];
			}
			return states;
		}
		// The sounds played, in order.
		std::vector<std::string> Events()
		{
			std::vector<std::string> out;
			// A sound missing from the map would come out as an empty name, which no case expects,
			// so it fails the comparison.
			for (oCSound const* s : m_oModule.m_apPlayed)
				out.push_back(m_oNames[s]);
			return out;
		}

		// Declared first, so it is built before the manager and the sounds and destroyed after
		// them.
		oAudioTest::oCRecordingAudioModule m_oModule;
		oCUIWindowMgr m_oMgr;
		oCUIDesktop* m_pDesktop = nullptr;
		oCUIGameButton* m_pButton = nullptr;
		oCSound m_aoSounds[3];
		oCSoundDesc m_oActivate, m_oRefuse, m_oHover;
		std::map<oCSound const*, std::string> m_oNames;
		std::vector<std::string> m_asLog;
	};

	// The pixels do not matter: pictures are compared by address, and the sprite test reads frame
	// numbers only.
	oCTResourcePtr<oCTexture> Texture() { return oCTexture::RequestEmpty(oCUInt2(64, 32), oCRscRequest(0)); }
} // namespace

TEST_F(GameButton, TransitionsSoundsAndCallsByModeAndInput)
{
	struct oSCase
	{
		char const* m_pWhy;
		oSUIGameButtonMode::EType m_eMode;
		bool m_bDisabled, m_bLocked;
		// One letter of m_pStates answers each letter of m_pSteps, so the two strings have the
		// same length.
		char const* m_pSteps;
		char const* m_pStates;
		std::vector<std::string> m_asCalls;
		std::vector<std::string> m_asSounds;
		bool m_bKeepsLook = false;
	};
	// Take the switch row, "oprpr" giving "HPAAH": the mouse enters and hovers, the press shows
	// Pressed, and the release activates. The second press leaves the button Active without
	// another pressed call, and its release deactivates it, back to Hovered because the mouse is
	// still over it. In the disabled row the mouse still makes the enter call, a whole click gives
	// one refusal, and enabling ends in Standard although the mouse never left.
	oSCase const cases[] = {
		{"push click: pressed, active, back to hovered without a second hover sound", oSUIGameButtonMode::Push, false, false, "opr", "HPH",
			{"enter", "hovered", "pressed", "activated", "deactivated", "hovered"}, {"snd:hover", "snd:activate"}},
		{"switch: the second click deactivates", oSUIGameButtonMode::Switch, false, false, "oprpr", "HPAAH",
			{"enter", "hovered", "pressed", "activated", "deactivated", "hovered"}, {"snd:hover", "snd:activate"}},
		{"select: a second click is refused", oSUIGameButtonMode::Select, false, false, "oprpr", "HPAAA",
			{"enter", "hovered", "pressed", "activated"}, {"snd:hover", "snd:activate", "snd:refuse"}},
		{"disabled refuses a click and a validation; enabling returns to standard", oSUIGameButtonMode::Push, true, false, "oprne", "DDDDS",
			{"enter"}, {"snd:refuse", "snd:refuse"}},
		{"locked: no press, refused release and validation", oSUIGameButtonMode::Push, false, true, "oprn", "HHHH", {"enter", "hovered"},
			{"snd:hover", "snd:refuse", "snd:refuse"}},
		{"navigation away keeps a resting mouse from hovering until it re-enters", oSUIGameButtonMode::Push, false, false, "oxooqo", "HSSSSH",
			{"enter", "hovered", "standard", "enter", "hovered"}, {"snd:hover", "snd:hover"}},
		{"pad validation of a push button not hovered", oSUIGameButtonMode::Push, false, false, "n", "S",
			{"activated", "deactivated", "standard"}, {"snd:activate"}},
		{"pad validation of an active select button is refused", oSUIGameButtonMode::Select, false, false, "nn",
			"AA", {"activated"}, {"snd:activate", "snd:refuse"}},
		{"keeping its look, a click activates with its sound and stays hovered", oSUIGameButtonMode::Push, false, false, "opr", "HHH",
			{"enter", "hovered", "activated"}, {"snd:hover", "snd:activate"}, true},
		{"keeping its look, validations activate each time and it stays standard", oSUIGameButtonMode::Select, false, false, "nn", "SS",
			{"activated", "activated"}, {"snd:activate", "snd:activate"}, true},
		{"keeping its look does not lift the lock", oSUIGameButtonMode::Push, false, true, "n", "S", {}, {"snd:refuse"}, true},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_pWhy);
		// The cases share one button, so each starts by taking the mouse away; otherwise the next
		// 'o' would not count as entering and the enter call would be missing.
		m_pButton->OnMouseQuit();
		m_pButton->SetButtonState(oSUIGameButtonState::Standard, false);
		m_pButton->SetButtonMode(c.m_eMode);
		m_pButton->m_bActivationLocked = c.m_bLocked;
		m_pButton->m_bPressKeepsLook = c.m_bKeepsLook;
		// Nothing here enables the button again. The one disabled row ends with the step 'e', and
		// a new disabled row must do the same or the rows after it start disabled.
		if (c.m_bDisabled)
			m_pButton->SetNavEnabled(false);
		// Cleared only now, so that calls or sounds caused by the reset above do not count for the
		// case.
		m_asLog.clear();
		m_oModule.m_apPlayed.clear();
		EXPECT_EQ(Run(c.m_pSteps), c.m_pStates);
		EXPECT_EQ(m_asLog, c.m_asCalls);
		EXPECT_EQ(Events(), c.m_asSounds);
	}
	m_pButton->m_bPressKeepsLook = false;
	m_pButton->SetButtonMode(oSUIGameButtonMode::Select);
	m_pButton->SetNavPressed(true);
	m_pButton->SetNavPressed(false);
	EXPECT_EQ(m_pButton->GetButtonState(), oSUIGameButtonState::Standard) << "the navigable's release deactivates a select button";
	// The mode was Select just before, so reading Push shows that the bad value is replaced and
	// not merely ignored.
	m_pButton->SetButtonMode(7);
	EXPECT_EQ(m_pButton->GetButtonMode(), oSUIGameButtonMode::Push) << "a mode out of range";
	EXPECT_STREQ(oSUIGameButtonState::GetLabel(4), "Disabled");
	EXPECT_STREQ(oSUIGameButtonMode::GetLabel(2), "Switch");
	EXPECT_EQ(oSUIGameButtonMode::GetLabel(3), nullptr);
}

TEST_F(GameButton, PicturesFallBackAndTheSpriteLoopsFromTheFrameAfterItsLoopStart)
{
	oCTResourcePtr<oCTexture> const hovered = Texture(), pressed = Texture(), sheet = Texture();
	m_pButton->m_apPictures[oSUIGameButtonState::Hovered] = hovered;
	// Only Hovered has a picture at the start. Pressed and Active borrow it while their own is
	// empty, whereas Disabled and Standard give null. The Active row comes before Pressed receives
	// its own picture, so the fallback it checks is the one to Hovered.
	struct
	{
		oSUIGameButtonState::EType m_eState;
		bool m_bOwn;
		oCTexture const* m_pExpected;
	} const pictures[] = {
		{oSUIGameButtonState::Pressed, false, hovered.Get()},
		{oSUIGameButtonState::Active, false, hovered.Get()},
		{oSUIGameButtonState::Pressed, true, pressed.Get()},
		{oSUIGameButtonState::Disabled, false, nullptr},
		{oSUIGameButtonState::Standard, false, nullptr},
	};
	for (auto const& row : pictures)
	{
		m_pButton->m_apPictures[row.m_eState] = row.m_bOwn ? pressed : oCTResourcePtr<oCTexture>();
		m_pButton->SetButtonState(row.m_eState, false);
		EXPECT_EQ(m_pButton->GetCurStateButtonPicture().Get(), row.m_pExpected) << oSUIGameButtonState::GetLabel(row.m_eState);
	}

	// A 4 x 2 sheet at 12 frames per second, looping from frame 0.
	for (unsigned s : {unsigned(oSUIGameButtonState::Standard), unsigned(oSUIGameButtonState::Hovered)})
	{
		// Only Standard and Hovered get a sheet; the end of the test relies on Disabled having
		// none.
		m_pButton->m_apTextures[s] = sheet;
		m_pButton->m_aoStateAnims[s].m_bAnimated = true;
		m_pButton->m_aoStateAnims[s].m_u2Grid = oCUInt2(4u, 2u);
	}
	m_pButton->SetButtonState(oSUIGameButtonState::Hovered, false);
	ASSERT_TRUE(m_pButton->IsSpritePlaying());
	std::vector<uint32_t> frames;
	oSTime step;
	// Half a frame first, so each later reading falls in the middle of a frame and rounding cannot
	// tip it into a neighbour. Reading i is taken at (i + 0.5) / 12 s: reading 7 gives frame 7,
	// the last of 4 x 2, and reading 8, at 8.5 frames, has wrapped and gives 1, not 0.
	step.m_fDelta = 1.f / 24.f;
	m_pButton->Update(step);
	step.m_fDelta = 1.f / 12.f;
	for (unsigned i = 0; i < 10; ++i)
	{
		frames.push_back(m_pButton->GetSpriteFrame());
		m_pButton->Update(step);
	}
	EXPECT_EQ(frames, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 1, 2})) << "8/12 s for the sheet, then on from frame 1";

	m_pButton->SetNavEnabled(false);
	EXPECT_FALSE(m_pButton->IsSpritePlaying()) << "the disabled state has no texture";
	m_pButton->SetNavEnabled(true);
	EXPECT_EQ(m_pButton->GetButtonState(), oSUIGameButtonState::Standard);
	// Standard has an animated sheet too, yet coming back to it this way shows the last of its 8
	// frames, 4 x 2 - 1, instead of starting at 0.
	EXPECT_EQ(m_pButton->GetSpriteFrame(), 7u) << "back from disabled: the sprite at its end";
}
