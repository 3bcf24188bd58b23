// The shop as a player meets it in TarnGame, on the game's own
// TarnResources/, with the keyboard, over two runs of the game on one
// user-data folder:
// 1. A new game. In play Brannic is handed 300 badges (the first play level
//    has no badge to pick up yet) and runs on the arrow keys into the courtyard's unlock
//    trigger (technics 0 and 9 become purchasable), then up to the shop
//    keeper: his trigger opens the shop, on its technic tab, which lists
//    technic 0 alone (9 waits for 8); that frame matches
//    Data/ShopTechnics.png (every channel within 3, at most 0.5 % of the
//    pixels off; regenerated only on purpose with
//        TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='ShopRoad.*'
//    ). Return buys it: 200 badges left, the banner shows; once it is gone
//    Escape leaves the shop, the save is written; Escape, Quit, yes: the
//    main menu, which quits.
// 2. The game started again on that folder: "Continue", and in play the
//    technic is owned and 200 badges are left; the hero steps off and back
//    to the keeper and the shop lists technic 0 owned. Escape twice, Quit.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "MenuQuestions.h"
#include "RoadWalk.h"
#include "RoadPlayer.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7ShopMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7StateMenu.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	constexpr unsigned c_uShopFrameLimit = 5000;
	constexpr unsigned c_uShopBadges = 300;
	// The unlock trigger, beside the spawn, and the shop keeper's.
	oCVec3 const c_v3ShopUnlock(0.f, 0.f, -3.f);
	oCVec3 const c_v3ShopKeeper(6.f, 0.f, -4.f);
	oCVec3 const c_v3ShopAside(5.5f, 0.f, 0.f);

	std::string s_sShopUserData;

	class oCShopPlayer
	{
	public:
		oCShopPlayer(bool continued, oCGameHarness& harness) : m_bContinued(continued), m_pHarness(&harness) {}

		std::vector<std::string> m_asTrace;
		unsigned m_uCaptured = 0;

		void Frame(unsigned frame)
		{
			m_oKeys.Frame(frame);
			oIGameState* top = m_oStack.Frame(frame);
			if (m_oStack.Entered())
				m_uStep = 0;
			if (top && m_oKeys.IsIdle())
				_Act(*top, m_oStack.Since(frame), frame);
			// Brannic runs only in play: the arrow keys let go elsewhere.
			oCK7GameScene* scene = oTarnRunningScene();
			if (scene && top && dynamic_cast<oCK7PlayGs*>(top) && m_uWalk > 0 && !m_bShopDone)
				m_oWalk.Frame(*scene);
			else
				m_oWalk.Stop();
		}
		bool LimitHit() const { return m_oStack.LimitHit(); }

	private:
		void _Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key) { m_oKeys.Press(frame, scancode, key); }

		void _Act(oIGameState& top, unsigned since, unsigned frame)
		{
			if (m_oQuit.Act(top, since, frame, m_oKeys))
				return;
			if (oRoadPassFrontScreens(top, since, frame, m_oKeys))
				return;
			if (oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(&top); menu && since >= 30)
				_ActInMenu(*menu, frame);
			else if (dynamic_cast<oCK7StateMenu*>(&top) && since >= 30 && m_uStep == 0)
			{
				// The new game's difficulty, costumes and lobby, or the lobby of Continue.
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
				m_uStep = 1;
			}
			else if (oCK7ShopMenuGs* shop = dynamic_cast<oCK7ShopMenuGs*>(&top))
				_ActInShop(*shop, since, frame);
			else if (dynamic_cast<oCK7PlayGs*>(&top))
				_ActInPlay(since, frame);
			else if (m_bLeaving)
				m_oQuit.QuitFromPause(top, since, frame, m_oKeys);
		}

		void _ActInMenu(oCK7MainMenuGs& menu, unsigned frame)
		{
			if (menu.GrabLoadingScreen().IsActive())
				return;
			if (!m_bPlayed)
			{
				// Play on a fresh folder, Continue after the save: the entry selected first.
				if (m_uStep == 0)
				{
					m_asTrace.push_back(menu.HasSave() ? "menu: continue" : "menu: new game");
					_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
				}
				m_uStep = 1;
				return;
			}
			unsigned const downs = menu.HasSave() ? 4 : 3;
			if (m_uStep < downs)
				_Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN);
			else if (m_uStep == downs)
				_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
			++m_uStep;
		}

		void _ActInPlay(unsigned since, unsigned frame)
		{
			oCK7GameScene* scene = oTarnRunningScene();
			oCEntity* hero = scene ? oCRoadWalk::Hero(*scene) : nullptr;
			oCK7SavesSceneContext* saves = scene ? scene->GetSavesContext() : nullptr;
			if (!hero || !saves || since < 40)
				return;
			m_bPlayed = true;
			if (m_bShopDone)
			{
				// The shop's save written: the pause menu, then Quit.
				if (!m_bLeaving && saves->GetQueuedCount() == 0 && !saves->HasCurrentRequest())
				{
					if (!m_bContinued)
						m_asTrace.push_back(scene->GetSaveRequestCount() > 0 ? "saved" : "not saved");
					m_bLeaving = true;
					_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
				}
				return;
			}
			switch (m_uWalk)
			{
			case 0:
				if (m_bContinued)
				{
					m_asTrace.push_back(std::string(scene->GetTechnicItemOwned(0) ? "technic 0 owned" : "technic 0 not owned") + ", badges " +
										std::to_string(scene->GetProgression().m_uBadges));
					m_oWalk.Restart({c_v3ShopAside});
					m_uWalk = 1;
				}
				else
				{
					// Badges as the arena's pickups would give them.
					scene->AddBadges(int(c_uShopBadges));
					m_oWalk.Restart({c_v3ShopUnlock});
					m_uWalk = 1;
				}
				break;
			case 1:
				if (m_oWalk.IsDone())
				{
					// The window at its own size before the shop lays out its lists.
					if (!m_bContinued)
						m_pHarness->m_oDraftSize = oCUInt2(0, 0);
					m_oWalk.Restart({c_v3ShopKeeper});
					m_uWalk = 2;
				}
				break;
			default: break;
			}
		}

		void _ActInShop(oCK7ShopMenuGs& shop, unsigned since, unsigned frame)
		{
			oCK7GameScene* scene = shop.GetScene();
			if (!scene)
				return;
			if (since == 1 && m_uShopStep == 0)
			{
				std::string listed;
				for (oCK7ShopMenuElementGameUi* element : shop.GetListed(oSK7CategoryItems::Technic))
					listed += " " + std::to_string(element->m_iItemId) + (element->m_bOwned ? " owned" : "");
				m_asTrace.push_back("shop:" + listed);
				if (!m_bContinued)
				{
					m_uCaptured = frame + 80;
					m_pHarness->m_uCaptureFrame = m_uCaptured;
				}
				m_uShopStep = 1;
			}
			else if (m_uShopStep == 1 && since >= 100)
			{
				if (m_bContinued)
					m_uShopStep = 3;
				else
				{
					_Press(frame + 1, SDL_SCANCODE_RETURN, SDLK_RETURN);
					m_uShopStep = 2;
				}
			}
			else if (m_uShopStep == 2 && since >= 110)
			{
				m_asTrace.push_back(std::string(scene->GetTechnicItemOwned(0) ? "bought" : "not bought") + ", badges " +
									std::to_string(scene->GetProgression().m_uBadges) + (shop.GetBannerTime() > 0.f ? ", banner" : ""));
				m_uShopStep = 3;
			}
			else if (m_uShopStep == 3 && shop.GetBannerTime() <= 0.f && since >= 120)
			{
				_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
				m_bShopDone = true;
				m_uShopStep = 4;
			}
		}

		bool m_bContinued;
		oCGameHarness* m_pHarness;
		oCGameHarnessKeys m_oKeys;
		oCQuitAnswerer m_oQuit;
		oCRoadStackWatch m_oStack{c_uShopFrameLimit};
		unsigned m_uStep = 0;
		unsigned m_uWalk = 0;
		oCRoadWalk m_oWalk;
		unsigned m_uShopStep = 0;
		bool m_bPlayed = false;
		bool m_bShopDone = false;
		bool m_bLeaving = false;
	};

	std::vector<std::string> ShopRoadRun(bool continued, char const* name, oSGameHarnessRun* out)
	{
		oCGameHarness harness(oCGameHarness::MakeRoot(name), oCK7Game::c_uClassId, oCK7RootGs::c_uClassId);
		oCShopPlayer player(continued, harness);
		harness.m_sUserData = s_sShopUserData;
		harness.m_asSwitches.push_back("-loc=EN");
		harness.m_oDraftSize = oCUInt2(160, 90);
		harness.m_oBeforeSwap = [&](unsigned frame) { player.Frame(frame); };
		oSGameHarnessRun const& result = harness.Run();
		std::error_code error;
		std::filesystem::remove_all(std::filesystem::path(harness.m_sRoot).parent_path().parent_path(), error);
		EXPECT_EQ(result.m_iResult, 0);
		EXPECT_FALSE(player.LimitHit()) << "the game did not end by itself";
		if (out)
			*out = result;
		return player.m_asTrace;
	}

	void ShopRoadBuy()
	{
		oSGameHarnessRun run;
		std::vector<std::string> const trace = ShopRoadRun(false, "ShopRoad1", &run);
		EXPECT_EQ(trace, (std::vector<std::string>{"menu: new game", "shop: 0", "bought, badges 200, banner", "saved"}));
		EXPECT_EQ(run.m_uGlErrors, 0u);
		ASSERT_FALSE(run.m_aRgba.empty()) << "the shop's frame was read back";
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/ShopTechnics.png", run.m_aRgba, run.m_uWidth, run.m_uHeight, 3, 0.005));
	}

	void ShopRoadOwned()
	{
		std::vector<std::string> const trace = ShopRoadRun(true, "ShopRoad2", nullptr);
		EXPECT_EQ(trace, (std::vector<std::string>{"menu: continue", "technic 0 owned, badges 200", "shop: 0 owned"}));
	}
} // namespace

TEST(ShopRoad, BuyingATechnicFromTheKeeperIsSavedAndOwnedInTheNextRun)
{
	s_sShopUserData = (std::filesystem::temp_directory_path() / ("TarnShopRoad-" + std::to_string(getpid()))).string() + "/";
	std::filesystem::remove_all(s_sShopUserData);
	std::filesystem::create_directories(s_sShopUserData);
	oGAME_HARNESS_ISOLATED(ShopRoadBuy);
	oGAME_HARNESS_ISOLATED(ShopRoadOwned);
	std::filesystem::remove_all(s_sShopUserData);
}
