// Key prompts as the game's screens describe them: each names the game's
// prompt text style, shows the keyboard's keys, and is built by its
// description under the game's UI layer. A letter (R), Escape and Delete
// have no icon in the keyboard picture: each is its label over the blank
// key frame, both in the style's light colour; the Up arrow keeps its icon.
// The frame after 1 s (60 frames) is read back at 256 x 64: the letter's
// frame edge is light and its label draws light pixels inside the dark
// key, and the frame matches a golden PNG: every channel within 3, at most
// 0.5 % of the pixels off. Regenerate the golden with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='KeyPrompts.*'

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/App/oGameInputDisplay.h"
#include "Engine/App/oGameUiDesktop.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7GameInput.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Ui/Descriptions/o2dElementStyle.h"

namespace
{
	constexpr unsigned c_uPromptsWidth = 256;
	constexpr unsigned c_uPromptsHeight = 64;
	constexpr unsigned c_uPromptsFrames = 60;
	constexpr int32_t c_iPromptSize = 40;
	constexpr int32_t c_iPromptTop = 12;
	// R, Escape, Delete, Up: three labels and an icon.
	char const* const c_aszPromptInputs[] = {"Replay Camp", "Navigate Cancel", "Option Reset", "Navigate Up"};
	constexpr unsigned c_uPromptCount = sizeof(c_aszPromptInputs) / sizeof(c_aszPromptInputs[0]);
	int32_t oPromptLeft(unsigned i) { return 16 + int32_t(i) * 60; }

	struct oSPromptsSeen
	{
		bool m_bStyleFound = false;
		unsigned m_uBuilt = 0;
	};
	oSPromptsSeen s_oPromptsSeen;
} // namespace

oROAD_TEST_GAME(oCPromptsTestGame, 0x7E5A15C0, c_uPromptsWidth, c_uPromptsHeight)

class oCPromptsTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCPromptsTestRootGs, oCK7RootGs, 0x7E5A15C1)
public:
	// The scene alone: the prompts are the only screen.
	oCPromptsTestRootGs() : oCK7RootGs(false) {}
	void OnEnter(oSTime const& time) override
	{
		oCK7RootGs::OnEnter(time);
		oCK7SettingsProfile const profile;
		oCK7GameInput::RefreshInputDefs(profile);
		s_oPromptsSeen.m_bStyleFound =
			oC2dElementStyleMgr::Grab().FindStyleT<oCTextStyle>(oCTStr<char>(oCK7GameInput::c_szPromptStyle)) != nullptr;
		oCGameUiDesktop* desktop = GetGame() ? GetGame()->GetGameUiDesktop() : nullptr;
		if (desktop == nullptr)
			return;
		for (unsigned i = 0; i < c_uPromptCount; ++i)
		{
			oCUIGameInputDisplayDesc& desc = m_aoDescs[i];
			desc.m_sInputId = oCTStr<char>(c_aszPromptInputs[i]);
			desc.m_sTextStyleName = oCTStr<char>(oCK7GameInput::c_szPromptStyle);
			desc.m_bKeyboardOnly = true;
			m_apWindows[i] = desc.Create2dElement(desktop->GrabMainLayer());
			if (m_apWindows[i] == nullptr)
				continue;
			m_apWindows[i]->SetPosition(oPromptLeft(i), c_iPromptTop);
			m_apWindows[i]->SetSize(c_iPromptSize, c_iPromptSize, true);
			++s_oPromptsSeen.m_uBuilt;
		}
	}
	void PreUpdate(oSTime const& time) override
	{
		oCK7RootGs::PreUpdate(time);
		if (++m_uFrame > c_uPromptsFrames)
			AskPopThisStateRec();
	}
	void OnExit(oSTime const& time) override
	{
		for (oCUIWindow*& window : m_apWindows)
			if (window != nullptr)
				window->DestroyAndDelete();
		oCK7RootGs::OnExit(time);
	}

private:
	oCUIGameInputDisplayDesc m_aoDescs[c_uPromptCount];
	oCUIWindow* m_apWindows[c_uPromptCount] = {};
	unsigned m_uFrame = 0;
};
oREGISTER_CLASS(oCPromptsTestRootGs)
void oCPromptsTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	// The read-back is bottom row first; x and y count from the top left.
	unsigned oPromptLuma(oSGameHarnessRun const& run, int32_t x, int32_t y)
	{
		size_t const at = (size_t(run.m_uHeight - 1 - unsigned(y)) * run.m_uWidth + unsigned(x)) * 4;
		return (unsigned(run.m_aRgba[at]) + run.m_aRgba[at + 1] + run.m_aRgba[at + 2]) / 3;
	}

	void PromptsRun()
	{
		s_oPromptsSeen = oSPromptsSeen();
		oCGameHarness harness(oCGameHarness::MakeRoot("KeyPrompts"), oCPromptsTestGame::c_uClassId, oCPromptsTestRootGs::c_uClassId);
		harness.m_uCaptureFrame = c_uPromptsFrames;
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_TRUE(s_oPromptsSeen.m_bStyleFound) << "the game registers the prompts' text style";
		EXPECT_EQ(s_oPromptsSeen.m_uBuilt, c_uPromptCount);
		ASSERT_EQ(run.m_uWidth, c_uPromptsWidth);
		ASSERT_EQ(run.m_uHeight, c_uPromptsHeight);
		EXPECT_EQ(run.m_uGlErrors, 0u);

		// The letter's key: its frame edge (3 to 5 of the picture's 32) is
		// light, its label lights pixels inside the dark key face.
		int32_t const x0 = oPromptLeft(0), y0 = c_iPromptTop;
		EXPECT_GE(oPromptLuma(run, x0 + 5, y0 + c_iPromptSize / 2), 150u) << "the key frame takes the style's light colour";
		unsigned lit = 0, dark = 0;
		for (int32_t y = y0 + 9; y < y0 + c_iPromptSize - 9; ++y)
			for (int32_t x = x0 + 9; x < x0 + c_iPromptSize - 9; ++x)
			{
				unsigned const luma = oPromptLuma(run, x, y);
				lit += luma >= 150;
				dark += luma <= 60;
			}
		EXPECT_GE(lit, 12u) << "the label R is drawn light";
		EXPECT_GE(dark, 200u) << "over the key's dark face";

		EXPECT_TRUE(
			oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/KeyPrompts.png", run.m_aRgba, run.m_uWidth, run.m_uHeight, 3, 0.005));
	}
} // namespace

TEST(KeyPrompts, KeysWithoutAnIconShowTheirLabelOverTheKeyFrameInTheLightStyle)
{
	oGAME_HARNESS_ISOLATED(PromptsRun);
}
