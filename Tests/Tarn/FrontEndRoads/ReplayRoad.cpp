// The quests page's abort and replay of the arena's secondary quest, as
// TarnGame plays them through the game harness (GameHarness.h) on the
// cooked TarnResources/ at 320 x 180, frames of 1/20 s. The root state
// pushes play on the arena; Brannic runs on the arrow keys to the ring's centre,
// which starts "Beat the clock". M opens the in-game menu on the quests
// page: the running quest's panel, no replay list. R (the abort shortcut)
// asks, Yes aborts the quest and closes the menu (this root starts no front
// end, so its questions have no screen: each answer is given as the
// question's button gives it). The quest is then marked won, as the waves' fall within
// the time would mark it. M again: the chapter's list holds the quest,
// completed, selected by default, with the replay hint. Return asks to
// replay; No closes the question and nothing moves; Return and Yes take
// the heroes through the quest's checkpoint (the arena's own) behind the
// loading screen, which closes the menu. The trace lists the states that
// come on top and what each leg found. The quests page's two looks, the
// running quest's panel and the chapter's list with the won quest, match
// Data/ReplayRunning.png and Data/ReplayList.png within 3 per channel, at
// most 0.5 % of pixels off.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "Engine/App/oGame.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "RoadWalk.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7ModalSystemMessageGs.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestController.h"
#include "Tarn/World/Quests/oK7QuestSceneContext.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"
#include "Ui/oUIWindow.h"

namespace
{
	constexpr unsigned c_uReplayWidth = 320;
	constexpr unsigned c_uReplayHeight = 180;
	constexpr unsigned c_uReplayLastFrame = 1600;
	// Frames a state is left to settle before a key.
	constexpr unsigned c_uReplaySettle = 20;
	oCResourceRef const c_rrReplayArena(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Arena/Arena.level.ot"));
	// The ring's centre, where reaching it starts the clock.
	oCVec3 const c_v3ReplayCentre(0.f, 0.f, -1.f);

	std::vector<std::string> s_asReplayTrace;
	// The quests page read back: the running panel, then the list.
	enum EReplayShot
	{
		c_eReplayRunning,
		c_eReplayList,
		c_eReplayShots
	};
	std::vector<uint8_t> s_aaReplayShots[c_eReplayShots];
	oCGameHarness* s_pReplayHarness = nullptr;
	int s_iReplayShot = -1;
	// The frame about to be shown read back as that shot.
	void oReplayShoot(EReplayShot shot)
	{
		if (!s_pReplayHarness)
			return;
		s_iReplayShot = shot;
		s_pReplayHarness->m_uCaptureFrame = oCGameHarness::Last().m_uFrames + 1;
	}

	template <class T>
	T* oReplayFind(oCGameScene& scene, char const* name)
	{
		return static_cast<T*>(scene.FindGameObjectByNameAndType(oCTStr<char>(name), T::c_uClassId));
	}

	oCK7EntityCpntQuestController* oReplayClock(oCK7GameScene& scene)
	{
		oCEntitySpawnerGo* spawner = oReplayFind<oCEntitySpawnerGo>(scene, "ArenaClock");
		oCEntity* entity = spawner ? spawner->GetEntity() : nullptr;
		return entity ? static_cast<oCK7EntityCpntQuestController*>(
							entity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntQuestController>::MetaClass(), oCHashId(), false))
					  : nullptr;
	}

	bool oReplayShown(oCUIWindow const* window) { return window && window->IsVisible(); }
} // namespace

oROAD_TEST_GAME(oCReplayTestGame, 0x7E5A1350, c_uReplayWidth, c_uReplayHeight)

// The root without its front end: play pushed on the arena.
class oCReplayTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCReplayTestRootGs, oCK7RootGs, 0x7E5A1351)
public:
	oCReplayTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		_Keys();
		if (m_uFrame > c_uReplayLastFrame || m_eLeg == ELeg::Done)
		{
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrReplayArena))
			return;
		oIGameState* top = GetGame() ? GetGame()->GetStateStack().GetTop() : nullptr;
		if (top != m_pTop)
		{
			m_pTop = top;
			m_uTopFrame = m_uFrame;
			if (dynamic_cast<oCK7GameMenuGs*>(top))
				s_asReplayTrace.push_back("game menu");
			else if (dynamic_cast<oCK7ModalSystemMessageGs*>(top))
				s_asReplayTrace.push_back("question");
		}
		oCEntity const* hero = oCRoadWalk::Hero(scene);
		oCK7EntityCpntQuestController* clock = oReplayClock(scene);
		oCK7QuestSceneContext* quests = scene.GetQuestContext();
		if (!hero || !clock || !quests || !scene.IsHudBuilt() || scene.GrabLoadingScreen().IsActive() || m_uKeyFrame)
			return;
		bool const settled = m_uFrame >= m_uTopFrame + c_uReplaySettle;
		switch (m_eLeg)
		{
		case ELeg::Arena:
			m_oWalk.Restart({c_v3ReplayCentre});
			m_eLeg = ELeg::Clock;
			break;
		case ELeg::Clock:
			if (quests->m_pCurrentSecondaryQuest == clock)
			{
				s_asReplayTrace.push_back("the clock runs");
				m_oWalk.Stop();
				_Strike(SDL_SCANCODE_M, SDLK_m);
				m_eLeg = ELeg::RunningPage;
			}
			else
				m_oWalk.Frame(scene);
			break;
		case ELeg::RunningPage:
			if (auto* menu = dynamic_cast<oCK7GameMenuGs*>(top); menu && settled)
			{
				s_asReplayTrace.push_back(std::string("quests page: running panel ") + (oReplayShown(menu->GetSecondaryQuestPanel().m_pPanel) ? "shown" : "hidden") +
										  ", " + std::to_string(menu->GetSecondaryQuestTitles().GetLength()) + " replay entries");
				oReplayShoot(c_eReplayRunning);
				_Strike(SDL_SCANCODE_R, SDLK_r);
				m_eLeg = ELeg::AbortAsked;
			}
			break;
		case ELeg::AbortAsked:
			if (auto* box = dynamic_cast<oCK7ModalSystemMessageGs*>(top); box && settled)
			{
				box->_OnOkPressed();
				m_eLeg = ELeg::Aborted;
			}
			break;
		case ELeg::Aborted:
			if (dynamic_cast<oCK7PlayGs*>(top) && settled)
			{
				s_asReplayTrace.push_back(std::string("aborted: ") + (quests->m_pCurrentSecondaryQuest ? "a quest runs" : "no quest runs") + ", clock " +
										  (clock->m_bCompleted ? "completed" : "not completed"));
				// Won, as the waves' fall within the time would mark it.
				clock->m_bCompleted = true;
				_Strike(SDL_SCANCODE_M, SDLK_m);
				m_eLeg = ELeg::ListPage;
			}
			break;
		case ELeg::ListPage:
			if (auto* menu = dynamic_cast<oCK7GameMenuGs*>(top); menu && settled)
			{
				oCTVector<oSK7SecondaryQuestTitle> const& titles = menu->GetSecondaryQuestTitles();
				s_asReplayTrace.push_back("quests page: " + std::to_string(titles.GetLength()) + " replay entries, the first " +
										  (!titles.IsEmpty() && titles[0].m_bCompleted ? "completed" : "not completed") + ", running panel " +
										  (oReplayShown(menu->GetSecondaryQuestPanel().m_pPanel) ? "shown" : "hidden"));
				m_v3Before = hero->GetPosition();
				oReplayShoot(c_eReplayList);
				_Strike(SDL_SCANCODE_RETURN, SDLK_RETURN);
				m_eLeg = ELeg::ReplayNo;
			}
			break;
		case ELeg::ReplayNo:
			if (auto* box = dynamic_cast<oCK7ModalSystemMessageGs*>(top); box && settled)
			{
				box->_OnCancelPressed();
				m_eLeg = ELeg::AfterNo;
			}
			break;
		case ELeg::AfterNo:
			if (dynamic_cast<oCK7GameMenuGs*>(top) && settled)
			{
				oCVec3 const d = hero->GetPosition() - m_v3Before;
				s_asReplayTrace.push_back(std::string("no: the menu stays, the hero ") + (d.m_fX * d.m_fX + d.m_fZ * d.m_fZ < 0.01f ? "where he was" : "moved"));
				_Strike(SDL_SCANCODE_RETURN, SDLK_RETURN);
				m_eLeg = ELeg::ReplayYes;
			}
			break;
		case ELeg::ReplayYes:
			if (auto* box = dynamic_cast<oCK7ModalSystemMessageGs*>(top); box && settled)
			{
				box->_OnOkPressed();
				m_eLeg = ELeg::Replayed;
			}
			break;
		case ELeg::Replayed:
			if (dynamic_cast<oCK7PlayGs*>(top) && settled)
			{
				std::string at = scene.GetCurrentCheckpoint() ? "another checkpoint" : "no checkpoint";
				for (char const* name : {"CheckPoint_Arena", "CheckPoint_Start", "CheckPoint_Quarry"})
					if (scene.GetCurrentCheckpoint() && scene.GetCurrentCheckpoint() == oCK7EntityCpntCheckpoint::TryFindOn(oReplayFind<oCEntitySpawnerGo>(scene, name)))
						at = name;
				s_asReplayTrace.push_back(std::string("yes: through the loading screen ") + (m_bLoadingSeen ? "seen" : "not seen") + ", " + at + " current");
				m_eLeg = ELeg::Done;
			}
			break;
		case ELeg::Done:
			break;
		}
	}

private:
	enum class ELeg
	{
		Arena,
		Clock,
		RunningPage,
		AbortAsked,
		Aborted,
		ListPage,
		ReplayNo,
		AfterNo,
		ReplayYes,
		Replayed,
		Done,
	};

	// One key down for two frames, then up.
	void _Strike(SDL_Scancode scancode, SDL_Keycode key)
	{
		m_eKey = scancode;
		m_iKey = key;
		m_uKeyFrame = m_uFrame + 1;
	}
	void _Keys()
	{
		if (GrabK7Scene().GrabLoadingScreen().IsActive())
			m_bLoadingSeen = m_eLeg == ELeg::Replayed;
		if (!m_uKeyFrame)
			return;
		unsigned const k = m_uFrame - m_uKeyFrame;
		if (k == 0 || k == 2)
			oGameHarnessPushKey(m_eKey, m_iKey, k == 0);
		if (k >= 4)
			m_uKeyFrame = 0;
	}

	unsigned m_uFrame = 0;
	unsigned m_uTopFrame = 0;
	unsigned m_uKeyFrame = 0;
	SDL_Scancode m_eKey = SDL_SCANCODE_UNKNOWN;
	SDL_Keycode m_iKey = 0;
	oIGameState* m_pTop = nullptr;
	ELeg m_eLeg = ELeg::Arena;
	oCRoadWalk m_oWalk;
	oCVec3 m_v3Before = oCVec3(0.f, 0.f, 0.f);
	bool m_bLoadingSeen = false;
};
oREGISTER_CLASS(oCReplayTestRootGs)
void oCReplayTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void ReplayRoadRun()
	{
		s_asReplayTrace.clear();
		oCGameHarness harness(oCGameHarness::MakeRoot("ReplayRoad"), oCReplayTestGame::c_uClassId, oCReplayTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = 50000;
		harness.m_asSwitches.push_back("-loc=EN");
		s_pReplayHarness = &harness;
		harness.m_oBeforeSwap = [&harness](unsigned frame) {
			if (frame == harness.m_uCaptureFrame && s_iReplayShot >= 0)
				s_aaReplayShots[s_iReplayShot] = oCGameHarness::Last().m_aRgba;
		};
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_EQ(run.m_uGlErrors, 0u);
		std::vector<std::string> const expected = {"the clock runs", "game menu", "quests page: running panel shown, 0 replay entries", "question",
			"aborted: no quest runs, clock not completed", "game menu", "quests page: 1 replay entries, the first completed, running panel hidden",
			"question", "game menu", "no: the menu stays, the hero where he was", "question",
			"yes: through the loading screen seen, CheckPoint_Arena current"};
		EXPECT_EQ(s_asReplayTrace, expected);
		s_pReplayHarness = nullptr;
		char const* const names[c_eReplayShots] = {"ReplayRunning.png", "ReplayList.png"};
		for (int shot = 0; shot < c_eReplayShots; ++shot)
		{
			SCOPED_TRACE(names[shot]);
			ASSERT_FALSE(s_aaReplayShots[shot].empty()) << "the quests page was read back";
			EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/" + names[shot], s_aaReplayShots[shot], run.m_uWidth, run.m_uHeight, 3, 0.005));
		}
	}
} // namespace

TEST(ReplayRoad, TheQuestsPageAbortsTheRunningQuestAndReplaysAWonOne) { oGAME_HARNESS_ISOLATED(ReplayRoadRun); }
