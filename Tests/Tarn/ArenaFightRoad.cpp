// The arena fight, played as TarnGame plays it: the game harness
// (GameHarness.h) runs the game headless on a copy of the cooked
// TarnResources/ at 640 x 360, frames of 1/20 s. "New game" brings the
// first play level; the sample hero walks through the gate and up the road
// into the arena, where the spawner's three Grunts stand around its
// locator. The hero walks in among them: they notice his body (its node and
// aggro target) and turn Alert, then Aggro, and the arbiter hands their
// attack turns out one at a time. Once each has attacked, the player
// strikes (the heroes' attack key, L) every 1.2 s: each blow takes the nearest standing Grunt to Hitted
// and then Stun, the third kills it (Die played, its body settling on the
// floor: physics off, not the fallback). Combat mode starts with the first
// Grunt that finds the hero and ends after the last.
//
// The trace of the Grunts' states and turns, in the order they came,
// matches Data/ArenaFight.trace; the frame four frames after the first blow
// (one Grunt in its Hitted pose) matches Data/ArenaFight.png (every channel
// within 3, at most 0.5 % of the pixels off). The spawn positions and every
// later draw come from injected draws, so that both hold. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='ArenaFightRoad.*'

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Game/Terrain/oBasicHeightMapGo.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "PhysicsGame/oBasicHeroGo.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/Enemies/oK7AggroAttacker.h"
#include "Tarn/Enemies/oK7AggroTarget.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"

namespace
{
	constexpr unsigned c_uFightWidth = 640;
	constexpr unsigned c_uFightHeight = 360;
	constexpr long long c_iFightFrameMicroseconds = 50000;
	constexpr unsigned c_uFightLastFrame = 2600;
	// The first play level's gate, and up the road beyond the detector there.
	constexpr float c_fFightGateZ = 6.f;
	constexpr float c_fFightBeyondZ = 29.5f;
	// Where the hero walks among the Grunts: their spawner's locator.
	oCVec3 const c_v3FightAmong(0.f, 0.f, 4.f);
	// Frames after the Grunts came before the hero walks in; once each has
	// had its attack, frames to the first blow (the frame read back must be
	// known 30 frames ahead), and between blows.
	constexpr unsigned c_uFightWalkDelay = 20;
	constexpr unsigned c_uFightFirstBlow = 40;
	constexpr unsigned c_uFightBlowPeriod = 24;
	// The frame read back, after the first blow's key went down.
	constexpr unsigned c_uFightHitLook = 4;
	// Frames after combat mode ended (with the last death) for the last body
	// to settle: its Die clip lasts 1.2 s.
	constexpr unsigned c_uFightSettleFrames = 60;
	// Frames a body is read after its death (it is despawned at 40 s).
	constexpr unsigned c_uFightBodyFrames = 600;
	constexpr unsigned c_uFightGrunts = 3;
	// The spawner's draws (out of 1000) for each Grunt, as the arena road
	// has them: 1.8 m east, west and north of the locator; every draw after
	// them 999 (no second attacker at once, the longest idle period).
	constexpr int c_aiFightDraws[] = {900, 0, 1, 0, 900, 500, 1, 0, 900, 250, 1, 0};
	unsigned s_uFightDraw = 0;
	constexpr unsigned c_uFightSeed = 166;
	int oFightDraw() { return s_uFightDraw < std::size(c_aiFightDraws) ? c_aiFightDraws[s_uFightDraw++] : 999; }

	char const* const c_aszFightStates[oSK7EnemyState::Count] = {"Base", "Surprised", "Alert", "TargetFound", "Formation", "Aggro",
		"MoveToAttack", "Attack", "Stun", "Hitted", "Iced", "Parrying", "OnFire", "Flying", "Throwed", "Absence", "Dead", "Carried", "Fleeing",
		"ForcedToMove", "CinematicMoveTo", "CinematicPlayAnim", "EntitySleep"};

	struct oSFightGrunt
	{
		oCEntity* m_pEntity = nullptr; // read while it lives
		oCK7EntityCpntCrazyEnemyController* m_pBrain = nullptr;
		oCK7EntityCpntAggroAttacker* m_pAggro = nullptr;
		oSK7EnemyState::EType m_eState = oSK7EnemyState::Count;
		bool m_bAttacked = false;
		unsigned m_uDeadFrame = 0;
		bool m_bSettled = false, m_bFallback = false, m_bDieOn = false;
	};
	struct oSFightSeen
	{
		bool m_bPlay = false, m_bArena = false;
		unsigned m_uGruntFrame = 0, m_uStoodFrame = 0, m_uFirstBlowFrame = 0, m_uLookFrame = 0;
		unsigned m_uBlows = 0;
		std::vector<oSFightGrunt> m_aGrunts;
		// The hero's aggro target, and the Grunt that last held the head of
		// its melee queue (the turn).
		oCK7EntityCpntAggroTarget* m_pTarget = nullptr;
		int m_iTurn = -1;
		std::string m_sTrace;
		// At the frame read back: the Grunts in Hitted.
		unsigned m_uHittedAtLook = 0;
		// Combat mode: its start, how many held it at most, its end.
		unsigned m_uCombatStart = 0, m_uCombatEnd = 0, m_uMostInCombat = 0;
		// The most Grunts moving to attack or attacking in one frame.
		unsigned m_uMostAttacking = 0;
		bool m_bAttackKeyIsL = false;
	};
	oSFightSeen s_oFight;

	template <class T>
	T* oFightFind(oCEntity& entity, char const* name)
	{
		return static_cast<T*>(entity.FindFirstEntityCpnt(oCHashId(name), false));
	}
} // namespace

class oCArenaFightTestGame : public oCK7Game
{
	oREFLECTED_VIRTUAL_CLASS(oCArenaFightTestGame, oCK7Game, 0x7E5A1100)
public:
	void PreModuleInitialization(oIGameState& root) override
	{
		oCK7Game::PreModuleInitialization(root);
		oIEngine::GetSingleton()->SetStartOptions(oCUInt2(c_uFightWidth, c_uFightHeight), false, oCTStr<char>(), true);
	}
};
oREGISTER_CLASS(oCArenaFightTestGame)
void oCArenaFightTestGame::StaticConstructor(oCMetaClass&) {}

// The root without its front end: play pushed as "New game" pushes it.
class oCArenaFightTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCArenaFightTestRootGs, oCK7RootGs, 0x7E5A1101)
public:
	oCArenaFightTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		m_oKeys.Frame(m_uFrame);
		if (m_uFrame > c_uFightLastFrame || (s_oFight.m_uCombatEnd && m_uFrame > s_oFight.m_uCombatEnd + c_uFightSettleFrames))
		{
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		// The engine seeds the C library's draws with the clock; the frame
		// read back needs the same draws every run.
		if (m_uFrame == 1)
			srand(c_uFightSeed);
		if (m_uFrame == 2)
		{
			oCK7PlayGs* play = oNew<oCK7PlayGs>();
			play->m_pScene = &scene;
			play->m_rLevel = c_rrK7FirstPlayLevel;
			AskPushChildState(*play);
			s_oFight.m_bPlay = true;
			oCK7SettingsProfile const* profile = scene.GetSettingsProfile();
			s_oFight.m_bAttackKeyIsL =
				(profile ? profile->GetControlKeyboard(oSK7KeyboardControl::HeroAttack)
						 : oSK7KeyboardControl::GetDefaultKeyKeyboard(oSK7KeyboardControl::HeroAttack)) == oSInputKey::EType(oSInputKey::A + ('L' - 'A'));
			return;
		}
		auto* hero = static_cast<oCBasicHeroGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("Hero"), oCBasicHeroGo::c_uClassId));
		auto const* terrain = static_cast<oCBasicHeightMapGo const*>(
			scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("Terrain"), oCBasicHeightMapGo::c_uClassId));
		auto* spawnerGo =
			static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("GruntSpawner"), oCEntitySpawnerGo::c_uClassId));
		if (hero && terrain && !spawnerGo)
		{
			// On the road: into the gate, then up the road beyond it.
			oCVec3 const at = hero->GetPos();
			if (m_uStep == 0)
				hero->AiMove(oCVec3(0.f, 0.f, c_fFightGateZ), oCQuaternion::Identity), m_uStep = 1;
			else if (m_uStep == 1 && std::hypot(at.m_fX, at.m_fZ - c_fFightGateZ) < 1.f)
			{
				hero->AiMove(oCVec3(0.f, terrain->GetHeightAt(oCVec2(0.f, c_fFightBeyondZ)), c_fFightBeyondZ), oCQuaternion::Identity);
				m_uStep = 2;
			}
			return;
		}
		oCEntity* entity = spawnerGo ? spawnerGo->GetEntity() : nullptr;
		auto* spawner = entity ? oFightFind<oCK7EntityCpntEnemySpawner>(*entity, "Spawn") : nullptr;
		if (!spawner || !hero)
			return;
		s_oFight.m_bArena = true;
		if (!s_oFight.m_uGruntFrame)
		{
			if (spawner->GetLiveCount() < c_uFightGrunts)
				return;
			s_oFight.m_uGruntFrame = m_uFrame;
			for (oCEntity* grunt : spawner->GetSpawned())
			{
				oSFightGrunt g;
				g.m_pEntity = grunt;
				g.m_pBrain = oFightFind<oCK7EntityCpntCrazyEnemyController>(*grunt, "Brain");
				g.m_pAggro = oFightFind<oCK7EntityCpntAggroAttacker>(*grunt, "Aggro");
				s_oFight.m_aGrunts.push_back(g);
			}
			auto* bodyGo =
				static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("HeroBody"), oCEntitySpawnerGo::c_uClassId));
			if (bodyGo && bodyGo->GetEntity())
				s_oFight.m_pTarget = oFightFind<oCK7EntityCpntAggroTarget>(*bodyGo->GetEntity(), "Target");
		}
		if (m_uFrame == s_oFight.m_uGruntFrame + c_uFightWalkDelay)
			hero->AiMove(c_v3FightAmong, oCQuaternion::Identity), m_uStep = 3;
		if (m_uStep == 3 && !hero->Sc_AiIsMoving())
		{
			m_uStep = 4;
			s_oFight.m_uStoodFrame = m_uFrame;
		}
		_Look(scene);
		// The blows once each Grunt has attacked, while one stands.
		if (m_uStep == 4 && !s_oFight.m_uFirstBlowFrame && _Attacked() == c_uFightGrunts)
		{
			s_oFight.m_uFirstBlowFrame = m_uFrame + c_uFightFirstBlow;
			s_oFight.m_uLookFrame = s_oFight.m_uFirstBlowFrame + c_uFightHitLook;
		}
		if (s_oFight.m_uFirstBlowFrame && m_uFrame >= s_oFight.m_uFirstBlowFrame &&
			(m_uFrame - s_oFight.m_uFirstBlowFrame) % c_uFightBlowPeriod == 0 && _Standing() > 0)
		{
			m_oKeys.Press(m_uFrame + 1, SDL_SCANCODE_L, SDLK_l);
			++s_oFight.m_uBlows;
		}
	}

private:
	unsigned _Attacked() const
	{
		unsigned n = 0;
		for (oSFightGrunt const& g : s_oFight.m_aGrunts)
			n += g.m_bAttacked;
		return n;
	}
	unsigned _Standing() const
	{
		unsigned n = 0;
		for (oSFightGrunt const& g : s_oFight.m_aGrunts)
			n += g.m_uDeadFrame == 0;
		return n;
	}
	void _Look(oCK7GameScene const& scene)
	{
		unsigned attacking = 0, hitted = 0;
		// The turn: who heads the hero's melee queue.
		if (oCK7EntityCpntAggroTarget const* target = s_oFight.m_pTarget)
		{
			oCK7EntityCpntAggroTarget::oTQueue const& queue = target->GetQueue(oEK7AttackerType::Melee);
			int head = -1;
			for (size_t i = 0; i < s_oFight.m_aGrunts.size() && queue.GetLength() > 0; ++i)
				if (s_oFight.m_aGrunts[i].m_pAggro == queue[0])
					head = int(i);
			if (head != s_oFight.m_iTurn && head >= 0)
				s_oFight.m_sTrace += "turn G" + std::to_string(head) + "\n";
			s_oFight.m_iTurn = head;
		}
		for (size_t i = 0; i < s_oFight.m_aGrunts.size(); ++i)
		{
			oSFightGrunt& g = s_oFight.m_aGrunts[i];
			if (!g.m_pBrain || (g.m_uDeadFrame && m_uFrame > g.m_uDeadFrame + c_uFightBodyFrames))
				continue;
			std::string const name = "G" + std::to_string(i);
			oSK7EnemyState::EType const state = g.m_pBrain->GetState();
			if (state != g.m_eState && state < oSK7EnemyState::Count)
				s_oFight.m_sTrace += name + " " + c_aszFightStates[state] + "\n";
			g.m_eState = state;
			attacking += state == oSK7EnemyState::MoveToAttack || state == oSK7EnemyState::Attack;
			g.m_bAttacked = g.m_bAttacked || state == oSK7EnemyState::Attack;
			hitted += state == oSK7EnemyState::Hitted;
			if (state == oSK7EnemyState::Dead)
			{
				if (!g.m_uDeadFrame)
					g.m_uDeadFrame = m_uFrame;
				auto* body = oFightFind<oCK7EntityCpntPhysic>(*g.m_pEntity, "Body");
				g.m_bSettled = body && !body->IsActivated();
				if (oIEntityCpnt* die = oFightFind<oIEntityCpnt>(*g.m_pEntity, "DeadState"))
					g.m_bDieOn = die->IsActivated();
			}
		}
		s_oFight.m_uMostAttacking = std::max(s_oFight.m_uMostAttacking, attacking);
		if (m_uFrame == s_oFight.m_uLookFrame)
			s_oFight.m_uHittedAtLook = hitted;
		if (scene.PlayerIsInCombat())
		{
			if (!s_oFight.m_uCombatStart)
				s_oFight.m_uCombatStart = m_uFrame;
			s_oFight.m_uMostInCombat = std::max(s_oFight.m_uMostInCombat, scene.GetCombatEnemyCount());
		}
		else if (s_oFight.m_uCombatStart && !s_oFight.m_uCombatEnd)
			s_oFight.m_uCombatEnd = m_uFrame;
	}

	unsigned m_uFrame = 0;
	unsigned m_uStep = 0;
	oCGameHarnessKeys m_oKeys;
};
oREGISTER_CLASS(oCArenaFightTestRootGs)
void oCArenaFightTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void ArenaFightRun()
	{
		s_oFight = oSFightSeen();
		s_uFightDraw = 0;
		oTK7RandomSource const previous = oK7SetRandomSource(&oFightDraw);
		oCGameHarness harness(oCGameHarness::MakeRoot("ArenaFightRoad"), oCArenaFightTestGame::c_uClassId, oCArenaFightTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = c_iFightFrameMicroseconds;
		harness.m_oDraftSize = oCUInt2(160, 90);
		oCGameHarness* self = &harness;
		harness.m_oBeforeSwap = [self](unsigned) {
			if (s_oFight.m_uLookFrame)
				self->m_uCaptureFrame = s_oFight.m_uLookFrame;
		};
		// Progress drawn during the arena's load would add frames as often as
		// the host is slow, moving the engine's clock the frame read back
		// depends on.
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		oK7SetRandomSource(previous);
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oFight.m_bPlay);
		EXPECT_TRUE(s_oFight.m_bAttackKeyIsL) << "the heroes' attack key the test strikes";
		ASSERT_TRUE(s_oFight.m_bArena) << "walking up the road beyond the gate loads the arena";
		ASSERT_EQ(s_oFight.m_aGrunts.size(), size_t(c_uFightGrunts));
		ASSERT_GT(s_oFight.m_uStoodFrame, 0u) << "the hero walked in among the Grunts";
		ASSERT_TRUE(s_oFight.m_pTarget) << "the hero's body carries an aggro target";
		SCOPED_TRACE(s_oFight.m_sTrace);
		for (size_t i = 0; i < c_uFightGrunts; ++i)
		{
			oSFightGrunt const& g = s_oFight.m_aGrunts[i];
			SCOPED_TRACE("Grunt " + std::to_string(i));
			ASSERT_TRUE(g.m_pBrain && g.m_pAggro) << "the template's controller and aggro attacker";
			std::string const name = "G" + std::to_string(i) + " ";
			for (char const* state : {"Alert", "Aggro", "Attack", "Hitted", "Stun", "Dead"})
				EXPECT_NE(s_oFight.m_sTrace.find(name + state + "\n"), std::string::npos) << "it went " << state;
			EXPECT_NE(s_oFight.m_sTrace.find("turn G" + std::to_string(i) + "\n"), std::string::npos) << "it had a turn";
			EXPECT_GT(g.m_uDeadFrame, 0u) << "his blows killed it";
			EXPECT_TRUE(g.m_bDieOn) << "its Die state on";
			EXPECT_TRUE(g.m_bSettled) << "its body settled on the floor: physics off";
		}
		EXPECT_EQ(s_oFight.m_uBlows, 3 * c_uFightGrunts) << "three blows each";
		EXPECT_EQ(s_oFight.m_uMostAttacking, 1u) << "one Grunt attacks at a time";
		EXPECT_GT(s_oFight.m_uCombatStart, s_oFight.m_uGruntFrame) << "combat mode started with them";
		EXPECT_EQ(s_oFight.m_uMostInCombat, c_uFightGrunts);
		EXPECT_GT(s_oFight.m_uCombatEnd, s_oFight.m_uCombatStart) << "and ended after them";
		for (oSFightGrunt const& g : s_oFight.m_aGrunts)
			EXPECT_GT(s_oFight.m_uCombatEnd, g.m_uDeadFrame);
		EXPECT_EQ(s_oFight.m_uHittedAtLook, 1u) << "one Grunt in its Hitted pose in the frame read back";

		// The trace as it stands in the data folder.
		std::string const golden = std::string(TARN_TEST_DATA) + "/ArenaFight.trace";
		if (oTestRegeneratingGoldens())
			std::ofstream(golden) << s_oFight.m_sTrace;
		std::ifstream in(golden);
		std::stringstream stored;
		stored << in.rdbuf();
		EXPECT_EQ(s_oFight.m_sTrace, stored.str());

		EXPECT_EQ(run.m_uGlErrors, 0u);
		ASSERT_EQ(run.m_uWidth, c_uFightWidth);
		ASSERT_EQ(run.m_uHeight, c_uFightHeight);
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/ArenaFight.png", run.m_aRgba, run.m_uWidth, run.m_uHeight, 3, 0.005));
	}
} // namespace

TEST(ArenaFightRoad, TheHeroFightsTheThreeGruntsInTurnsAndKillsThem) { oGAME_HARNESS_ISOLATED(ArenaFightRun); }
