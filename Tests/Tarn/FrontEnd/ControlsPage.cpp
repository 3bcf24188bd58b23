// The controls page from its cooked screen file: the game harness runs the
// game on a copy of TarnResources/, the root state loads
// "Menus/Controls.level.ot" into the game scene and, once its window
// description has built the page, adds the camera choices by code as the
// options menu will. Key prompts show the game's input definitions with
// the keyboard allowed (no pad at start); the frame after 2 s (120 frames)
// is read back at 1280 x 720 and compared with a golden PNG: every channel
// within 2, at most 0.5 % of the pixels off. A second run connects a
// virtual pad of the Xbox One kind and forbids the keyboard: the prompts
// take the pad's atlas and draw its icons instead. Regenerate the golden with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='ControlsPage.*'

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "Engine/App/oGameInputDef.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Engine/Scene/oGameStreamer.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "VirtualPad.h"
#include "Input/oInputModule.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Ui/Descriptions/o2dElementClasses.h"

namespace
{
	constexpr unsigned c_uPageWidth = 1280;
	constexpr unsigned c_uPageHeight = 720;
	constexpr unsigned c_uPageFrames = 120;

	struct oSPageSeen
	{
		bool m_bWithPad = false;
		bool m_bLoaded = false;
		bool m_bBuilt = false;
		unsigned m_uClasses = 0;
		bool m_bPadPresent = false;
		bool m_bPadAtlasCurrent = false;
		bool m_bKeyboardAtlasCurrent = false;
		std::string m_sChoice;
	};
	oSPageSeen s_oPageSeen;
	SDL_Joystick* s_pPagePad = nullptr;
} // namespace

oROAD_TEST_GAME(oCControlsTestGame, 0x7E5A09A0, c_uPageWidth, c_uPageHeight)

class oCControlsTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCControlsTestRootGs, oCK7RootGs, 0x7E5A09A1)
public:
	// The scene alone: this test drives its own screens.
	oCControlsTestRootGs() : oCK7RootGs(false) {}
	void OnEnter(oSTime const& time) override
	{
		oCK7RootGs::OnEnter(time);
		s_oPageSeen.m_bLoaded = GrabK7Scene().GrabStreamer().AddMasterLevel(
			oCResourceRef(oCTStrLiteral<char>("Menus"), oCTStrLiteral<char>("Controls.level.ot")), m_pLevel, true);
	}
	void PreUpdate(oSTime const& time) override
	{
		oCK7RootGs::PreUpdate(time);
		++m_uFrame;
		if (!s_oPageSeen.m_bBuilt && m_pLevel != nullptr)
			if (oC2dWindowDescGo* page = oC2dWindowDescGo::FindGoFromLevel(m_pLevel->GetLevel(), oCTStr<char>()); page && page->GetRootWindow())
				_Fill(page->m_oRootElement);
		oCGameInputDefList* list = oCGameInputDefList::GrabSingle();
		oCInputModule const* input = oCInputModule::GetSingleton();
		if (s_oPageSeen.m_bWithPad && m_uFrame == 30 && list != nullptr && input != nullptr && input->HasPad())
			list->SetKeyboardAllowed(false);
		if (m_uFrame == c_uPageFrames - 1 && list != nullptr)
		{
			s_oPageSeen.m_bPadPresent = input != nullptr && input->HasPad();
			s_oPageSeen.m_bKeyboardAtlasCurrent = list->GetCurrentAtlas() != nullptr && list->GetCurrentAtlas() == list->GetKeyboardAtlas();
			s_oPageSeen.m_bPadAtlasCurrent =
				list->GetCurrentAtlas() != nullptr && list->GetCurrentAtlas() == list->FindAtlasPtrById(oCTStrLiteral<char>("PAD_XONE"));
		}
		if (m_uFrame > c_uPageFrames)
			AskPopThisStateRec();
	}
	void OnExit(oSTime const& time) override
	{
		GrabK7Scene().GrabStreamer().RemoveAllMasterLevels();
		oCK7RootGs::OnExit(time);
	}

private:
	void _Fill(oC2dElementDesc& root)
	{
		s_oPageSeen.m_bBuilt = true;
		for (char const* id : {"LIST", "CHOICE", "CHECKBOX", "SLIDER"})
			if (oC2dElementDesc* desc = root.FindChildRec(oCTStr<char>(id)); desc && desc->GetElementClass())
				++s_oPageSeen.m_uClasses;
		if (auto* choice = static_cast<oC2dMultiChoiceClass*>(root.FindChildRec(oCTStrLiteral<char>("CHOICE"))->GetElementClass()))
		{
			for (char const* text : {"Follow", "Fixed", "Free"})
				choice->AddChoice(oCTStr<char>(text), 0);
			choice->SetCurrentChoiceIndex(0);
			s_oPageSeen.m_sChoice = choice->GetCurrentChoiceText().GetPtr();
		}
		if (auto* check = static_cast<oC2dCheckboxClass*>(root.FindChildRec(oCTStrLiteral<char>("CHECKBOX"))->GetElementClass()))
			check->SetCurrentValue(true);
		if (auto* slider = static_cast<oC2dSliderClass*>(root.FindChildRec(oCTStrLiteral<char>("SLIDER"))->GetElementClass()))
			slider->SetCurrentValue(0.6f);
	}

	oCStreamedGameLevel* m_pLevel = nullptr;
	unsigned m_uFrame = 0;
};
oREGISTER_CLASS(oCControlsTestRootGs)
void oCControlsTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	oSGameHarnessRun const& PagePlay(char const* name, bool withPad)
	{
		s_oPageSeen = oSPageSeen();
		s_oPageSeen.m_bWithPad = withPad;
		oCGameHarness harness(oCGameHarness::MakeRoot(name), oCControlsTestGame::c_uClassId, oCControlsTestRootGs::c_uClassId);
		harness.m_uCaptureFrame = c_uPageFrames;
		// Small until the frame read back nears, as a player may size it.
		harness.m_oDraftSize = oCUInt2(320, 180);
		harness.m_asSwitches.push_back("-loc=EN");
		harness.m_oBeforeSwap = [withPad](unsigned frame) {
			if (!withPad || frame != 5)
				return;
			s_pPagePad = oTarnAttachVirtualPad("XOne pad");
		};
		oSGameHarnessRun const& run = harness.Run();
		if (s_pPagePad != nullptr)
			SDL_JoystickClose(s_pPagePad);
		s_pPagePad = nullptr;
		return run;
	}

	void KeyboardRun()
	{
		oSGameHarnessRun const& run = PagePlay("Controls", false);
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_TRUE(s_oPageSeen.m_bLoaded);
		EXPECT_TRUE(s_oPageSeen.m_bBuilt);
		EXPECT_EQ(s_oPageSeen.m_uClasses, 4u) << "list, choice, check box and slider have their behaviour";
		EXPECT_EQ(s_oPageSeen.m_sChoice, "Follow");
		EXPECT_TRUE(s_oPageSeen.m_bKeyboardAtlasCurrent) << "no pad: the keyboard's prompts";
		ASSERT_EQ(run.m_uWidth, c_uPageWidth);
		ASSERT_EQ(run.m_uHeight, c_uPageHeight);
		EXPECT_EQ(run.m_uGlErrors, 0u);
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/ControlsPage.png", run.m_aRgba, run.m_uWidth, run.m_uHeight, 2, 0.005));
	}

	void PadRun()
	{
		oSGameHarnessRun const& run = PagePlay("ControlsPad", true);
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_TRUE(s_oPageSeen.m_bPadPresent) << "the virtual pad was found";
		EXPECT_TRUE(s_oPageSeen.m_bPadAtlasCurrent) << "keyboard forbidden: the atlas mapped to the pad's model";
		ASSERT_EQ(run.m_uWidth, c_uPageWidth);
		// Against the keyboard's golden (read, never written here): the
		// prompts change, the rest of the page does not.
		std::vector<uint8_t> golden;
		unsigned w = 0, h = 0;
		ASSERT_TRUE(oTestReadPng(std::string(TARN_TEST_DATA) + "/ControlsPage.png", golden, w, h));
		ASSERT_EQ(golden.size(), run.m_aRgba.size());
		EXPECT_FALSE(oTestMatchFramesWithin(golden, run.m_aRgba, w, h, 2, 0.005)) << "the pad's icons are drawn";
		EXPECT_TRUE(oTestMatchFramesWithin(golden, run.m_aRgba, w, h, 2, 0.08)) << "only the prompts differ";
	}
} // namespace

TEST(ControlsPage, KeyPromptsListChoiceCheckBoxAndSlider)
{
	oGAME_HARNESS_ISOLATED(KeyboardRun);
}

TEST(ControlsPage, APadAndTheKeyboardForbiddenShowThePadsIcons)
{
	oGAME_HARNESS_ISOLATED(PadRun);
}
