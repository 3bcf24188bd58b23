// The main menu from its cooked screen file, driven by the keyboard as the
// front end's menu states drive it: the game runs headless in the game
// harness (GameHarness.h) on a copy of TarnResources/, the root state loads
// "Menus/MainMenu.level.ot" (of the "Ui" archive) into the game scene and, once its window
// description has built the screen, attaches the menu navigation
// (oK7MenuNavigation.h), which selects the first entry and moves with the
// game's menu keys, and shows the build's short id in its VERSION label.
// After 1 s (60 frames) one Down arrow is pushed as an SDL event; the frame 1 s later is
// read back at 1280 x 720 with "New game" hovered and compared with a golden
// PNG: every channel within 2, at most 0.5 % of the pixels off. The audio
// module mixes into the runtime's buffer output, rendered every frame: the
// hover sound is heard after the key. A pushed Return then activates the
// entry: its activation sound and its element event. Regenerate the golden
// with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='MainMenu.*'

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "AudioFMod/oFModModule.h"
#include "AudioFMod/oFModSeam.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Game/Ui/oUIGameButtonDesc.h"
#include "Game/Ui/oUINavigable.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "Kernel/Platform/oPlatform.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/oK7MenuNavigation.h"

namespace
{
	constexpr unsigned c_uMenuWidth = 1280;
	constexpr unsigned c_uMenuHeight = 720;
	constexpr unsigned c_uDownFrame = 60;
	constexpr unsigned c_uCaptureFrame = 120;
	constexpr unsigned c_uReturnFrame = 125;
	constexpr unsigned c_uLastFrame = 150;
	// 48 kHz at 60 frames a second.
	constexpr unsigned c_uMixFrames = 800;

	struct oSMenuSeen
	{
		bool m_bLoaded = false;
		bool m_bAttached = false;
		std::string m_sCurrentAtCapture;
		oSUIGameButtonState::EType m_eOptionsAtCapture = oSUIGameButtonState::Count;
		oSUIGameButtonState::EType m_ePlayAtCapture = oSUIGameButtonState::Count;
		std::vector<std::string> m_asEvents;
		// The mix's RMS per frame, from frame 1.
		std::vector<double> m_adRms;
	};
	oSMenuSeen s_oMenuSeen;
	oCFModModule* s_pMenuAudio = nullptr;

	double oMenuRmsFrom(unsigned first, unsigned last)
	{
		double peak = 0.0;
		for (unsigned f = first; f <= last && f <= s_oMenuSeen.m_adRms.size(); ++f)
			peak = std::max(peak, s_oMenuSeen.m_adRms[f - 1]);
		return peak;
	}
} // namespace

// The game at the harness's display size.
oROAD_TEST_GAME(oCMenuTestGame, 0x7E5A0980, c_uMenuWidth, c_uMenuHeight)

// Shows the menu screen and drives it, as a menu state will.
class oCMenuTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCMenuTestRootGs, oCK7RootGs, 0x7E5A0981)
public:
	// The scene alone: this test drives its own screens.
	oCMenuTestRootGs() : oCK7RootGs(false) {}
	void OnEnter(oSTime const& time) override
	{
		oCK7RootGs::OnEnter(time);
		s_oMenuSeen.m_bLoaded = GrabK7Scene().GrabStreamer().AddMasterLevel(
			oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/MainMenu.level.ot")), m_pLevel, true);
	}
	void PreUpdate(oSTime const& time) override
	{
		oCK7RootGs::PreUpdate(time);
		if (!m_oNavigation.IsAttached() && m_pLevel != nullptr)
			if (oC2dWindowDescGo* screen = oC2dWindowDescGo::FindGoFromLevel(m_pLevel->GetLevel(), oCTStr<char>()))
				if (m_oNavigation.Attach(screen->m_oRootElement))
				{
					s_oMenuSeen.m_bAttached = true;
					m_pScreen = screen;
					// The build's short id, as the main-menu state shows it.
					if (oCUIWindow* root = screen->GetRootWindow())
						if (oCUIWindow* version = root->FindChildByIdentifierRec(oCTStrLiteral<char>("VERSION")))
						{
							oCTString<char> id;
							oBuild::GetShortId(id);
							version->SetTitle(id);
						}
					screen->SetCall(oT2dElementCall(this, &oCMenuTestRootGs::_OnElement), oCTStr<char>(), true);
				}
		if (GetGame() != nullptr)
			m_oNavigation.Update(*GetGame(), 3);
		if (++m_uFrame == c_uCaptureFrame - 1)
			_Record();
		if (m_uFrame > c_uLastFrame)
			AskPopThisStateRec();
	}
	void OnExit(oSTime const& time) override
	{
		m_oNavigation.Detach();
		GrabK7Scene().GrabStreamer().RemoveAllMasterLevels();
		oCK7RootGs::OnExit(time);
	}

private:
	void _OnElement(oC2dElementEvent& event) { s_oMenuSeen.m_asEvents.push_back(event.GetId().GetPtr()); }
	void _Record()
	{
		oCUINavigableZone* zone = m_oNavigation.GetZone();
		if (zone != nullptr && zone->GetCurrent() != nullptr)
			s_oMenuSeen.m_sCurrentAtCapture = zone->GetCurrent()->GetIdentifier().GetPtr();
		if (m_pScreen == nullptr)
			return;
		auto state = [&](char const* id) {
			oC2dElementDesc* frame = m_pScreen->m_oRootElement.FindChildRec(oCTStr<char>(id));
			oC2dElementDesc* desc = frame ? frame->FindChildRec(oCTStrLiteral<char>("BUTTON")) : nullptr;
			oCUIGameButton* button = desc ? static_cast<oCUIGameButtonDesc*>(desc)->GetButton() : nullptr;
			return button ? button->GetButtonState() : oSUIGameButtonState::Count;
		};
		s_oMenuSeen.m_eOptionsAtCapture = state("MAIN_BT_NEW");
		s_oMenuSeen.m_ePlayAtCapture = state("MAIN_BT_CONTINUE");
	}

	oCStreamedGameLevel* m_pLevel = nullptr;
	oC2dWindowDescGo* m_pScreen = nullptr;
	oCK7MenuNavigation m_oNavigation;
	unsigned m_uFrame = 0;
};
oREGISTER_CLASS(oCMenuTestRootGs)
void oCMenuTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void MainMenuRun()
	{
		oSFModRuntimeSeam seam;
		seam.m_eOutput = oEAudioOutput::Buffer;
		seam.m_bNamedDrivers = true;
		seam.m_asDrivers = {"Test output"};
		oCFModModule audio;
		audio._SetRuntimeSeam(&seam);
		s_pMenuAudio = &audio;
		oCGameHarness harness(oCGameHarness::MakeRoot("MainMenu"), oCMenuTestGame::c_uClassId, oCMenuTestRootGs::c_uClassId);
		harness.m_uCaptureFrame = c_uCaptureFrame;
		// Small until the frame read back nears, as a player may size it.
		harness.m_oDraftSize = oCUInt2(320, 180);
		harness.m_asSwitches.push_back("-loc=EN");
		harness.m_oBeforeSwap = [](unsigned frame) {
			float block[c_uMixFrames * 2] = {};
			double sum = 0.0;
			if (s_pMenuAudio->GetLowLevel() && s_pMenuAudio->GetLowLevel()->Render(block, c_uMixFrames) == oEAudioResult::Ok)
				for (float sample : block)
					sum += double(sample) * sample;
			s_oMenuSeen.m_adRms.push_back(std::sqrt(sum / double(c_uMixFrames * 2)));
			if (frame == c_uDownFrame)
				oGameHarnessPushKey(SDL_SCANCODE_DOWN, SDLK_DOWN, true);
			if (frame == c_uDownFrame + 2)
				oGameHarnessPushKey(SDL_SCANCODE_DOWN, SDLK_DOWN, false);
			if (frame == c_uReturnFrame)
				oGameHarnessPushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
			if (frame == c_uReturnFrame + 2)
				oGameHarnessPushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
		};
		oSGameHarnessRun const& run = harness.Run();
		s_pMenuAudio = nullptr;
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_TRUE(s_oMenuSeen.m_bLoaded);
		EXPECT_TRUE(s_oMenuSeen.m_bAttached) << "the screen was built";
		EXPECT_EQ(s_oMenuSeen.m_sCurrentAtCapture, "MAIN_BT_NEW") << "one Down from the first entry";
		EXPECT_EQ(s_oMenuSeen.m_eOptionsAtCapture, oSUIGameButtonState::Hovered);
		EXPECT_EQ(s_oMenuSeen.m_ePlayAtCapture, oSUIGameButtonState::Standard);
		// The first selection's hover sound has ended long before the key.
		double const floor = oMenuRmsFrom(c_uDownFrame - 20, c_uDownFrame);
		EXPECT_LT(floor, 1e-4) << "silence before the key";
		EXPECT_GT(oMenuRmsFrom(c_uDownFrame + 1, c_uDownFrame + 20), 0.02) << "the hover sound after the key";
		EXPECT_LT(oMenuRmsFrom(c_uReturnFrame - 20, c_uReturnFrame), 1e-4) << "silence before Return";
		EXPECT_GT(oMenuRmsFrom(c_uReturnFrame + 1, c_uReturnFrame + 20), 0.02) << "the activation sound";
		EXPECT_EQ(s_oMenuSeen.m_asEvents, std::vector<std::string>{"BUTTON"}) << "the activated entry's element event";
		ASSERT_EQ(run.m_uWidth, c_uMenuWidth);
		ASSERT_EQ(run.m_uHeight, c_uMenuHeight);
		EXPECT_EQ(run.m_uGlErrors, 0u);
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/MainMenu.png", run.m_aRgba, run.m_uWidth, run.m_uHeight, 2, 0.005));
	}
} // namespace

TEST(MainMenu, DrivenByTheKeyboardWithItsSounds)
{
	oGAME_HARNESS_ISOLATED(MainMenuRun);
}
