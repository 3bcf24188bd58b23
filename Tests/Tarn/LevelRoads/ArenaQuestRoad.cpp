// The arena's quest played as TarnGame plays it through the game harness
// (GameHarness.h), in a process of its own: "New game", Brannic runs on the
// arrow keys through the first play level's gate and up the road into the
// arena; entering it starts "Clear the arena", whose panel shows its title
// and first objective (the frame matches Data/ArenaQuest.png within 3 per
// channel, at most 0.5 % of pixels off). The hero put at the ring's centre
// completes "Reach the ring" and starts "Beat the clock" and the waves
// objective; once the Grunts' wave has brought its three they are struck
// down, and the wave's end (its end component, WaveDone) advances the
// counter; the two waves still to come are ended through their end
// components, which count them the same way, the last clearing the arena
// (which frees the gate's lever); the gate's lever used completes the
// gate's objective and the quest, a save is requested and written, and the
// gate's banner unrolls in a second (the frame after it matches
// Data/ArenaBanner.png, same tolerance). A second process on the same
// user-data folder reads its saves and continues, as the main menu's
// Continue does: the arena again, the quest log read back completed (its
// three objectives done, the waves' counter at 3, not started again) and
// the banner unrolled again from its own saved state.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "RoadWalk.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestController.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestObjective.h"
#include "Tarn/World/Logic/oK7EntityCpntNotchedLeverController.h"
#include "Tarn/World/Quests/oK7QuestSceneContext.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIWindow.h"

namespace
{
	constexpr unsigned c_uQuestWidth = 640;
	constexpr unsigned c_uQuestHeight = 360;
	constexpr unsigned c_uQuestLastFrame = 900;
	// Frames after the loading screen went: the panel's frame, the hero at
	// the centre, the wave's Grunts struck down (its one burst came as the
	// heroes came in), the three wave ends counted, the gate, the end.
	constexpr unsigned c_uQuestPanelFrames = 20, c_uQuestCentreFrames = 24, c_uQuestKillFrames = 100, c_uQuestWaveFrames = 103,
					   c_uQuestGateFrames = 110, c_uQuestEndFrames = 120;
	// The banner unrolled (a second after the gate) and the save written.
	constexpr unsigned c_uQuestBannerFrames = 140;
	// The continued run: the first frame that may push Continue, the last
	// one that waits for the saves to be read, and the frame after the
	// loading screen that reads the quest back (the banner's second gone by).
	constexpr unsigned c_uQuestPushFrame = 10, c_uQuestGiveUpFrame = 200, c_uQuestContinuedFrames = 30;
	constexpr unsigned c_uQuestWaveGrunts = 3;
	constexpr float c_fQuestGateZ = 6.f;
	constexpr float c_fQuestBeyondZ = 29.5f;

	struct oSQuestSeen
	{
		bool m_bArena = false;
		unsigned m_uArrival = 0;
		unsigned m_uLoaded = 0; // the first frame after the arrival without the loading screen
		bool m_bZoneCounted = false;
		bool m_bMainRuns = false, m_bPanel = false;
		std::string m_sTitle, m_sObjective;
		bool m_bRingDone = false, m_bClockRuns = false;
		std::vector<unsigned> m_auCounters;
		// The wave when its Grunts were struck down: all spawned, how many
		// alive; on after their deaths.
		bool m_bAllSpawned = false, m_bWaveOnAfter = true;
		unsigned m_uWaveAlive = 0;
		bool m_bCompleted = false;
		unsigned m_uSavesBefore = 0, m_uSavesAfter = 0;
		// The banner's unrolling once the quest is done, the saves left
		// queued then.
		float m_fBanner = -1.f;
		unsigned m_uQueued = 99;
		std::vector<uint8_t> m_aPanel, m_aBanner; // the frames read back
		// The continued run, and the quest log as it reads back there.
		bool m_bContinue = false;
		bool m_bReadCompleted = false, m_bReadRunning = true;
		std::vector<bool> m_abReadObjectives;
		unsigned m_uReadCounter = 99;
	};
	oSQuestSeen s_oQuest;
	// Both runs' user data: the second reads the first's saves.
	std::string s_sQuestUserData;
	// The Grunts' draws, fixed so that the frame is the same at every run.
	unsigned s_uQuestDraw = 0;
	int oQuestDraw() { return int((s_uQuestDraw++ * 7919u + 13u) % 1000u); }

	oCEntitySpawnerGo* oQuestSpawner(oCK7GameScene& scene, char const* name)
	{
		return static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStr<char>(name), oCEntitySpawnerGo::c_uClassId));
	}
	template <class T>
	T* oQuestCpnt(oCEntitySpawnerGo* spawner, char const* name)
	{
		oCEntity* entity = spawner ? spawner->GetEntity() : nullptr;
		return entity ? static_cast<T*>(entity->FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), oCHashId(oCTStr<char>(name)), false)) : nullptr;
	}
	std::string oLabelText(oCUIWindow* panel, char const* id)
	{
		oCUIWindow* label = panel ? panel->FindChildByIdentifierRec(oCTStr<char>(id)) : nullptr;
		return label ? std::string(label->GetTitle().GetPtr()) : std::string();
	}
} // namespace

oROAD_TEST_GAME(oCQuestTestGame, 0x7E5A1190, c_uQuestWidth, c_uQuestHeight)

class oCQuestTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCQuestTestRootGs, oCK7RootGs, 0x7E5A1191)
public:
	oCQuestTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		unsigned const since = s_oQuest.m_uLoaded ? m_uFrame - s_oQuest.m_uLoaded : 0;
		if (m_uFrame > c_uQuestLastFrame || since > (s_oQuest.m_bContinue ? c_uQuestContinuedFrames : c_uQuestBannerFrames))
		{
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		// The continued run reads its saves as the game's start does.
		if (s_oQuest.m_bContinue && m_uFrame == 2)
			if (oCK7SavesSceneContext* saves = scene.GetSavesContext())
				_ReadAllSaves(*saves);
		if (s_oQuest.m_bContinue ? oRoadPushContinue(*this, scene, m_uFrame, m_bPushed, c_uQuestPushFrame, c_uQuestGiveUpFrame)
								 : oRoadPushPlay(*this, scene, m_uFrame, c_rrK7FirstPlayLevel))
			return;
		oCEntity* hero = oCRoadWalk::Hero(scene);
		oCEntitySpawnerGo* main = oQuestSpawner(scene, "ArenaQuest");
		if (!main && !s_oQuest.m_bContinue)
		{
			m_oWalk.Frame(scene);
		}
		else
			m_oWalk.Stop();
		oCK7QuestSceneContext* quests = scene.GetQuestContext();
		oCEntitySpawnerGo* entrance = oQuestSpawner(scene, "CheckPoint_Arena");
		if (!main || !entrance || !quests)
			return;
		s_oQuest.m_bArena = true;
		// Continued, the save's own arena checkpoint is current.
		if (!s_oQuest.m_uArrival && scene.GetCurrentCheckpoint() &&
			(s_oQuest.m_bContinue || scene.GetCurrentCheckpoint() == oCK7EntityCpntCheckpoint::TryFindOn(entrance)))
		{
			s_oQuest.m_uArrival = m_uFrame;
			return;
		}
		if (!s_oQuest.m_uArrival)
			return;
		if (!s_oQuest.m_uLoaded)
		{
			if (!scene.GrabLoadingScreen().IsActive())
				s_oQuest.m_uLoaded = m_uFrame;
			return;
		}
		auto* quest = oQuestCpnt<oCK7EntityCpntQuestController>(main, "Quest");
		oCEntitySpawnerGo* grunts = oQuestSpawner(scene, "GruntSpawner");
		auto* banner = oQuestCpnt<oCK7EntityCpntNotchedLeverController>(oQuestSpawner(scene, "GateBanner"), "Raise");
		if (s_oQuest.m_bContinue)
		{
			if (since == c_uQuestContinuedFrames)
			{
				s_oQuest.m_bReadCompleted = quest && quest->m_bCompleted;
				s_oQuest.m_bReadRunning = !quest || quest->IsActivated() || quests->m_pCurrentMainQuest == quest;
				for (char const* name : {"ReachRing", "Waves", "OpenGate"})
				{
					auto* objective = oQuestCpnt<oCK7EntityCpntQuestObjective>(main, name);
					s_oQuest.m_abReadObjectives.push_back(objective && objective->m_bCompleted);
				}
				auto* waves = oQuestCpnt<oCK7EntityCpntQuestObjective>(main, "Waves");
				s_oQuest.m_uReadCounter = waves ? waves->m_uCounter : 99u;
				s_oQuest.m_fBanner = banner ? banner->GetTravel() : -1.f;
			}
			return;
		}
		if (since == c_uQuestPanelFrames)
		{
			s_oQuest.m_bMainRuns = quest && quest->IsActivated() && quests->m_pCurrentMainQuest == quest;
			oCUIWindow* panel = scene.IsHudBuilt() ? scene.GrabHud().GetQuestPanel() : nullptr;
			s_oQuest.m_bPanel = panel && panel->IsVisible();
			s_oQuest.m_sTitle = oLabelText(panel, "QUEST_TITLE");
			// The first objective line, an instance of the panel's template.
			oSK7HudQuest const& lines = scene.GrabHud().GetQuestRecord();
			s_oQuest.m_sObjective = panel && lines.m_uUsed && lines.m_apObjectives[0]->m_pDesc
										? std::string(lines.m_apObjectives[0]->m_pDesc->GetTitle().GetPtr())
										: std::string();
		}
		else if (since == c_uQuestCentreFrames && hero)
			hero->Teleport(oCVec3(0.f, 0.f, -1.f), hero->GetOrientation());
		else if (since == c_uQuestCentreFrames + 2)
		{
			// The zone sees the heroes' body nodes: Brannic's counts (within
			// its detection's step). Its count alone completes the objective,
			// which then deactivates and clears its counter, so a completed
			// objective was counted too.
			auto* ring = oQuestCpnt<oCK7EntityCpntQuestObjective>(main, "ReachRing");
			s_oQuest.m_bZoneCounted = ring && (ring->m_uCounter > 0 || ring->m_bCompleted);
		}
		else if (since > c_uQuestCentreFrames + 2 && since <= c_uQuestWaveFrames)
		{
			auto* ring = oQuestCpnt<oCK7EntityCpntQuestObjective>(main, "ReachRing");
			s_oQuest.m_bZoneCounted = s_oQuest.m_bZoneCounted || (ring && (ring->m_uCounter > 0 || ring->m_bCompleted));
			s_oQuest.m_bRingDone = ring && ring->m_bCompleted;
			auto* clock = oQuestCpnt<oCK7EntityCpntQuestController>(oQuestSpawner(scene, "ArenaClock"), "Quest");
			s_oQuest.m_bClockRuns |= clock && clock->IsActivated();
			auto* wave = oQuestCpnt<oCK7EntityCpntEnemyWave>(grunts, "Wave");
			auto* waves = oQuestCpnt<oCK7EntityCpntQuestObjective>(main, "Waves");
			if (since == c_uQuestKillFrames && wave)
			{
				// Every Grunt of the wave dies: the wave ends by itself.
				s_oQuest.m_bAllSpawned = wave->IsAllSpawned();
				s_oQuest.m_uWaveAlive = wave->GetAlive().GetLength();
				std::vector<oCEntity*> const alive(wave->GetAlive().begin(), wave->GetAlive().end());
				for (oCEntity* grunt : alive)
					if (oCEntityCpntHitPoint* hp = oK7FindHitPoint(*grunt))
						hp->LoseHitPoints(hp->GetHitPoint());
			}
			else if (since == c_uQuestKillFrames + 1)
			{
				s_oQuest.m_bWaveOnAfter = !wave || wave->IsActivated();
				s_oQuest.m_auCounters.push_back(waves ? waves->m_uCounter : 99u);
			}
			else if (since > c_uQuestKillFrames + 1)
			{
				// The waves still to come end through their end components,
				// which count them as the first's did; the last clears the
				// arena and frees the gate's lever.
				oIEntityCpnt::SafeActivateCpnt(oQuestCpnt<oIEntityCpnt>(grunts, since == c_uQuestKillFrames + 2 ? "Wave2End" : "Wave3End"));
				s_oQuest.m_auCounters.push_back(waves ? waves->m_uCounter : 99u);
			}
		}
		else if (since == c_uQuestGateFrames)
		{
			s_oQuest.m_uSavesBefore = scene.GetSaveRequestCount();
			// The gate's lever used, as a hero's interaction uses it.
			if (oCEntitySpawnerGo* gate = oQuestSpawner(scene, "ArenaGate"); gate && gate->GetEntity())
				gate->GetEntity()->TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("OBJECT_ACTIVATED_BY_PLAYER")));
		}
		else if (since == c_uQuestEndFrames)
		{
			s_oQuest.m_bCompleted = quest && quest->m_bCompleted;
			s_oQuest.m_uSavesAfter = scene.GetSaveRequestCount();
		}
		else if (since == c_uQuestBannerFrames)
		{
			s_oQuest.m_fBanner = banner ? banner->GetTravel() : -1.f;
			s_oQuest.m_uQueued = scene.GetSavesContext() ? scene.GetSavesContext()->GetQueuedCount() : 99u;
		}
	}

private:
	unsigned m_uFrame = 0;
	bool m_bPushed = false;
	// Into the gate, then up the road beyond it.
	oCRoadWalk m_oWalk{{oCVec3(0.f, 0.f, c_fQuestGateZ), oCVec3(0.f, 0.f, c_fQuestBeyondZ)}};
};
oREGISTER_CLASS(oCQuestTestRootGs)
void oCQuestTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	// One run on the shared user data, the Grunts' draws fixed; watch sets
	// the harness's frame hooks.
	oSGameHarnessRun const& oQuestPlay(char const* name, bool continued, std::function<void(oCGameHarness&)> const& watch)
	{
		s_oQuest = oSQuestSeen();
		s_oQuest.m_bContinue = continued;
		s_uQuestDraw = 0;
		oTK7RandomSource const previous = oK7SetRandomSource(&oQuestDraw);
		oCGameHarness harness(oCGameHarness::MakeRoot(name), oCQuestTestGame::c_uClassId, oCQuestTestRootGs::c_uClassId);
		harness.m_sUserData = s_sQuestUserData;
		harness.m_iFrameMicroseconds = 50000;
		if (watch)
			watch(harness);
		// Progress drawn during the arena's load would add frames as often as
		// the host is slow, moving the engine's clock the frame read back
		// depends on.
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		oK7SetRandomSource(previous);
		return run;
	}

	void ArenaQuestRun()
	{
		oSGameHarnessRun const& run = oQuestPlay("ArenaQuestRoad", false, [](oCGameHarness& harness) {
			oCGameHarness* self = &harness;
			harness.m_oBeforeSwap = [self](unsigned frame) {
				if (!s_oQuest.m_uLoaded)
					return;
				// The panel's frame, then the banner's.
				unsigned const panel = s_oQuest.m_uLoaded + c_uQuestPanelFrames, banner = s_oQuest.m_uLoaded + c_uQuestBannerFrames;
				if (frame == self->m_uCaptureFrame)
					(frame == panel ? s_oQuest.m_aPanel : s_oQuest.m_aBanner) = oCGameHarness::Last().m_aRgba;
				self->m_uCaptureFrame = frame < panel ? panel : banner;
			};
		});
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oQuest.m_bArena) << "walking beyond the gate loads the arena";
		ASSERT_GT(s_oQuest.m_uArrival, 0u) << "its checkpoint came";
		EXPECT_TRUE(s_oQuest.m_bMainRuns) << "entering the arena starts the main quest";
		EXPECT_TRUE(s_oQuest.m_bPanel) << "the quest panel is up";
		EXPECT_EQ(s_oQuest.m_sTitle, "Clear the arena");
		EXPECT_EQ(s_oQuest.m_sObjective, "Reach the ring");
		EXPECT_TRUE(s_oQuest.m_bZoneCounted) << "the ring's zone saw Brannic's node";
		EXPECT_TRUE(s_oQuest.m_bRingDone) << "the ring's centre reached";
		EXPECT_TRUE(s_oQuest.m_bClockRuns) << "the secondary quest started with it";
		EXPECT_TRUE(s_oQuest.m_bAllSpawned) << "the wave brought all its Grunts";
		EXPECT_EQ(s_oQuest.m_uWaveAlive, c_uQuestWaveGrunts);
		EXPECT_FALSE(s_oQuest.m_bWaveOnAfter) << "their deaths ended the wave";
		EXPECT_EQ(s_oQuest.m_auCounters, (std::vector<unsigned>{1u, 2u, 3u})) << "the wave's end, then each wave's end, advances the counter";
		EXPECT_TRUE(s_oQuest.m_bCompleted) << "the gate's lever completes the quest";
		EXPECT_GT(s_oQuest.m_uSavesAfter, s_oQuest.m_uSavesBefore) << "and a save is requested";
		EXPECT_EQ(s_oQuest.m_uQueued, 0u) << "and written";
		EXPECT_FLOAT_EQ(s_oQuest.m_fBanner, 1.f) << "the gate's banner unrolled";
		EXPECT_EQ(run.m_uGlErrors, 0u);
		ASSERT_EQ(run.m_uWidth, c_uQuestWidth);
		ASSERT_EQ(run.m_uHeight, c_uQuestHeight);
		ASSERT_FALSE(s_oQuest.m_aPanel.empty() || s_oQuest.m_aBanner.empty());
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/ArenaQuest.png", s_oQuest.m_aPanel, run.m_uWidth, run.m_uHeight, 3, 0.005));
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/ArenaBanner.png", s_oQuest.m_aBanner, run.m_uWidth, run.m_uHeight, 3, 0.005));
	}

	void ArenaQuestContinued()
	{
		oSGameHarnessRun const& run = oQuestPlay("ArenaQuestContinued", true, nullptr);
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oQuest.m_bArena) << "Continue loads the arena";
		ASSERT_GT(s_oQuest.m_uLoaded, 0u) << "and its loading screen goes";
		EXPECT_TRUE(s_oQuest.m_bReadCompleted) << "the quest reads back completed";
		EXPECT_FALSE(s_oQuest.m_bReadRunning) << "ended: it does not start again, the main slot stays empty";
		EXPECT_EQ(s_oQuest.m_abReadObjectives, (std::vector<bool>{true, true, true})) << "its three objectives done";
		EXPECT_EQ(s_oQuest.m_uReadCounter, 3u) << "the waves counted";
		EXPECT_FLOAT_EQ(s_oQuest.m_fBanner, 1.f) << "the banner unrolled again from its saved state";
		EXPECT_EQ(run.m_uGlErrors, 0u);
	}
} // namespace

// Both runs on one user-data folder, each in a process of its own.
TEST(ArenaQuestRoad, EnteringTheArenaStartsItsQuestAndTheWavesAndGateCompleteIt)
{
	s_sQuestUserData = (std::filesystem::temp_directory_path() / ("TarnArenaQuest-" + std::to_string(getpid()))).string() + "/";
	std::filesystem::remove_all(s_sQuestUserData);
	std::filesystem::create_directories(s_sQuestUserData);
	oGAME_HARNESS_ISOLATED(ArenaQuestRun);
	if (!HasFailure())
	{
		oGAME_HARNESS_ISOLATED(ArenaQuestContinued);
	}
	std::filesystem::remove_all(s_sQuestUserData);
}
