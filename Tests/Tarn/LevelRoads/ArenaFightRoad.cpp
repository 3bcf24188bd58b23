// The arena fight, played as TarnGame plays it: the game harness
// (GameHarness.h) runs the game headless on a copy of the cooked
// TarnResources/ at 640 x 360, frames of 1/20 s. "New game" brings the
// first play level; Brannic runs on the arrow keys through the gate and up
// the road into the arena, where the heroes come in at the entrance, whose
// player detector starts the wave: its three Grunts come to its three
// points in one burst. They notice his body (its node and
// aggro target) as they come and walk to him; once the last has come he runs
// to his stand by the points and they follow, turn Aggro, and the arbiter
// hands their attack turns out. Whenever the nearest standing Grunt within
// his reach has attacked, the player strikes (the heroes' attack key, L),
// at most every 1.2 s: each blow takes the nearest standing Grunt to
// Hitted and then Stun, the third kills it (Die played, its body settling
// on the floor: physics off, not the fallback). Combat mode starts with the first
// Grunt that finds the hero, is held by his blows that land (they give him
// combo) and by theirs, and ends with the last death. The patrol's Grunts
// and the shielded Brute stay out of the fight.
//
// The trace of the Grunts' states and turns, in the order they came,
// matches Data/ArenaFight.trace; the frame four frames after the first blow
// (one Grunt in its Hitted pose) matches Data/ArenaFight.png (every channel
// within 3, at most 0.5 % of the pixels off). Every draw is injected, so
// that both hold. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='ArenaFightRoad.*'

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "RoadTrace.h"
#include "RoadWalk.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/Enemies/oK7AggroAttacker.h"
#include "Tarn/Enemies/oK7AggroTarget.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/Enemies/oK7PatrolPath.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"

namespace
{
	constexpr unsigned c_uFightWidth = 640;
	constexpr unsigned c_uFightHeight = 360;
	constexpr long long c_iFightFrameMicroseconds = 50000;
	constexpr unsigned c_uFightLastFrame = 4000;
	// The first play level's gate, and up the road beyond the detector there.
	constexpr float c_fFightGateZ = 6.f;
	constexpr float c_fFightBeyondZ = 29.5f;
	// Where the hero stands to fight them: by the wave's points, out of the
	// Brute's and the patrol's sight (6 m).
	oCVec3 const c_v3FightStand(-1.5f, 0.f, 4.6f);
	// His blow's reach (m), under the swipe's 2.7 m; the frames he waits
	// for the nearest Grunt's attack before he strikes it all the same.
	constexpr float c_fFightReach = 2.65f;
	// How near he steps up to a Grunt out of his reach (m).
	constexpr float c_fFightStepUp = 1.5f;
	constexpr unsigned c_uFightPatience = 200;
	// Frames after the last Grunt came before the hero walks in (by then the
	// patrol has walked on round its loop, away from his stand: 20 frames
	// after the wave's one burst, one of its Grunts passed within his reach
	// and joined the fight); once each on his stand has had its attack,
	// frames to the first blow there (the frame read back must be known 30
	// frames ahead), and between blows.
	constexpr unsigned c_uFightWalkDelay = 100;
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
	// Every draw (out of 1000) 999: no second attacker at once, the longest
	// idle period.
	int oFightDraw() { return 999; }
	constexpr unsigned c_uFightSeed = 166;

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
		unsigned m_uFirstGruntFrame = 0, m_uGruntFrame = 0, m_uStoodFrame = 0, m_uFirstBlowFrame = 0, m_uLookFrame = 0;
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
		// The most Grunts attacking in one frame.
		unsigned m_uMostAttacking = 0;
		bool m_bAttackKeyIsL = false;
		// The patrol's Grunts and the Brute seen, and each frame one of them
		// spent in the fight.
		unsigned m_uOthers = 0;
		std::string m_sOthersStirred;
		// The heroes' hit points while the Grunts fight them (from the first
		// Grunt's coming to the last death), and each loss of Brannic's.
		float m_afHeroFirst[2] = {-1.f, -1.f}, m_afHeroHitPoints[2] = {-1.f, -1.f}, m_afHeroLeast[2] = {-1.f, -1.f};
		std::vector<float> m_afBrannicLosses;
	};
	oSFightSeen s_oFight;

	template <class T>
	T* oFightFind(oCEntity& entity, char const* name)
	{
		return static_cast<T*>(entity.FindFirstEntityCpnt(oCHashId(name), false));
	}
} // namespace

oROAD_TEST_GAME(oCArenaFightTestGame, 0x7E5A1100, c_uFightWidth, c_uFightHeight)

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
		if (m_uFrame > c_uFightLastFrame || (m_uStep == 5 && s_oFight.m_uCombatEnd && m_uFrame > s_oFight.m_uCombatEnd + c_uFightSettleFrames))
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
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrK7FirstPlayLevel))
		{
			s_oFight.m_bPlay = true;
			oCK7SettingsProfile const* profile = scene.GetSettingsProfile();
			s_oFight.m_bAttackKeyIsL =
				(profile ? profile->GetControlKeyboard(oSK7KeyboardControl::HeroAttack)
						 : oSK7KeyboardControl::GetDefaultKeyKeyboard(oSK7KeyboardControl::HeroAttack)) == oSInputKey::EType(oSInputKey::A + ('L' - 'A'));
			return;
		}
		oCEntity* hero = oCRoadWalk::Hero(scene);
		auto* spawnerGo =
			static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("GruntSpawner"), oCEntitySpawnerGo::c_uClassId));
		if (!spawnerGo)
		{
			// On the road: into the gate, then up the road beyond it.
			m_oWalk.Frame(scene);
			return;
		}
		if (m_uStep < 3)
			m_oWalk.Stop();
		else
			m_oWalk.Frame(scene);
		oCEntity* entity = spawnerGo ? spawnerGo->GetEntity() : nullptr;
		auto* wave = entity ? oFightFind<oCK7EntityCpntEnemyWave>(*entity, "Wave") : nullptr;
		if (!wave || !hero)
			return;
		s_oFight.m_bArena = true;
		_LookAtOthers(scene);
		if (m_uStep < 5)
			_LookAtHeroes(scene);
		// The Grunts as they come, in spawn order: they notice him at once.
		// The next wave's, which comes once these fell, are not the fight's.
		for (oCEntity* grunt : wave->GetAlive())
		{
			if (s_oFight.m_aGrunts.size() >= c_uFightGrunts)
				break;
			bool known = false;
			for (oSFightGrunt const& g : s_oFight.m_aGrunts)
				known = known || g.m_pEntity == grunt;
			if (known)
				continue;
			oSFightGrunt g;
			g.m_pEntity = grunt;
			g.m_pBrain = oFightFind<oCK7EntityCpntCrazyEnemyController>(*grunt, "Brain");
			g.m_pAggro = oFightFind<oCK7EntityCpntAggroAttacker>(*grunt, "Aggro");
			s_oFight.m_aGrunts.push_back(g);
			if (!s_oFight.m_uFirstGruntFrame)
				s_oFight.m_uFirstGruntFrame = m_uFrame;
		}
		if (s_oFight.m_aGrunts.empty())
			return;
		if (!s_oFight.m_pTarget)
			s_oFight.m_pTarget = oFightFind<oCK7EntityCpntAggroTarget>(*hero, "Target");
		_Look(scene);
		if (!s_oFight.m_uGruntFrame)
		{
			if (!wave->IsAllSpawned() || s_oFight.m_aGrunts.size() < c_uFightGrunts)
				return;
			s_oFight.m_uGruntFrame = m_uFrame;
		}
		if (m_uFrame == s_oFight.m_uGruntFrame + c_uFightWalkDelay)
			m_oWalk.Restart({c_v3FightStand}), m_uStep = 3;
		if (m_uStep == 3 && m_oWalk.IsDone())
		{
			m_uStep = 4;
			if (!s_oFight.m_uStoodFrame)
				s_oFight.m_uStoodFrame = m_uFrame;
		}
		// A blow whenever the nearest standing Grunt in reach has attacked
		// (or has kept him waiting too long), one period after the last.
		if (m_uStep == 4 && s_oFight.m_uFirstBlowFrame && !s_oFight.m_uBlows)
		{
			// The first blow at its frame, whatever stands nearest then.
			if (m_uFrame == s_oFight.m_uFirstBlowFrame)
			{
				m_oKeys.Press(m_uFrame + 1, SDL_SCANCODE_L, SDLK_l);
				++s_oFight.m_uBlows;
				m_uLastBlow = m_uFrame;
			}
		}
		else if (m_uStep == 4)
		{
			int const nearest = _Nearest(hero->GetPosition(), c_fFightReach);
			if (nearest < 0)
			{
				if (_Standing() == 0)
					m_uStep = 5;
				else if (int const far = _Nearest(hero->GetPosition(), 1e9f); far >= 0)
				{
					// A Grunt that strikes from beyond his reach (its attack
					// range is longer): he steps up to it.
					oCVec3 const at = s_oFight.m_aGrunts[far].m_pEntity->GetPosition();
					oCVec3 const from = hero->GetPosition();
					float const dx = at.m_fX - from.m_fX, dz = at.m_fZ - from.m_fZ;
					float const d = std::hypot(dx, dz);
					float const keep = c_fFightStepUp / d;
					m_oWalk.Restart({oCVec3(at.m_fX - dx * keep, from.m_fY, at.m_fZ - dz * keep)}), m_uStep = 3;
				}
				m_uWaitFrame = 0;
			}
			else if (!m_uLastBlow || m_uFrame >= m_uLastBlow + c_uFightBlowPeriod)
			{
				if (!m_uWaitFrame)
					m_uWaitFrame = m_uFrame;
				bool const ready = s_oFight.m_aGrunts[nearest].m_bAttacked || m_uFrame >= m_uWaitFrame + c_uFightPatience;
				if (ready && !s_oFight.m_uFirstBlowFrame)
				{
					// The first blow comes a while on, so that the frame read
					// back is known 30 frames ahead.
					s_oFight.m_uFirstBlowFrame = m_uFrame + c_uFightFirstBlow;
					s_oFight.m_uLookFrame = s_oFight.m_uFirstBlowFrame + c_uFightHitLook;
				}
				else if (ready)
				{
					m_oKeys.Press(m_uFrame + 1, SDL_SCANCODE_L, SDLK_l);
					++s_oFight.m_uBlows;
					m_uLastBlow = m_uFrame;
					m_uWaitFrame = 0;
				}
			}
		}
	}

private:
	// The Grunts still standing; the nearest of them within his reach (-1
	// when none).
	static unsigned _Standing()
	{
		unsigned n = 0;
		for (oSFightGrunt const& g : s_oFight.m_aGrunts)
			n += g.m_uDeadFrame == 0;
		return n;
	}
	static int _Nearest(oCVec3 const& hero, float reach)
	{
		int nearest = -1;
		float best = reach;
		for (size_t i = 0; i < s_oFight.m_aGrunts.size(); ++i)
		{
			oSFightGrunt const& g = s_oFight.m_aGrunts[i];
			if (g.m_uDeadFrame || !g.m_pEntity)
				continue;
			oCVec3 const at = g.m_pEntity->GetPosition();
			float const d = std::hypot(at.m_fX - hero.m_fX, at.m_fZ - hero.m_fZ);
			if (d <= best)
				best = d, nearest = int(i);
		}
		return nearest;
	}
	void _LookAtOthers(oCK7GameScene const& scene)
	{
		std::vector<oCEntity*> others;
		if (auto* pathGo = static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("PatrolPath"), oCEntitySpawnerGo::c_uClassId)))
			if (oCEntity* path = pathGo->GetEntity())
				if (auto* patrol = oFightFind<oCK7EntityCpntPatrolPath>(*path, "Patrol"))
					for (auto const& walker : patrol->GetPatrolEntities())
						others.push_back(walker.m_pEntity);
		if (auto* bruteGo = static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("ShieldBrute"), oCEntitySpawnerGo::c_uClassId)))
			if (bruteGo->GetEntity())
				others.push_back(bruteGo->GetEntity());
		unsigned seen = 0;
		for (oCEntity* other : others)
			if (auto* brain = other ? oFightFind<oCK7EntityCpntCrazyEnemyController>(*other, "Brain") : nullptr)
			{
				++seen;
				// The patrol's Grunts may turn Alert as he passes; none of them
				// joins the fight.
				oSK7EnemyState::EType const state = brain->GetState();
				if (state == oSK7EnemyState::Aggro || state == oSK7EnemyState::MoveToAttack || state == oSK7EnemyState::Attack ||
					state == oSK7EnemyState::Hitted || state == oSK7EnemyState::Dead)
					s_oFight.m_sOthersStirred += "O" + std::to_string(seen - 1) + " " + c_aszFightStates[state] + "\n";
			}
		s_oFight.m_uOthers = std::max(s_oFight.m_uOthers, seen);
	}
	// Brannic on the keys takes the Grunts' blows; Gorvald, the computer's,
	// takes their bumps but not their damage.
	static void _LookAtHeroes(oCK7GameScene& scene)
	{
		for (int h = 0; h < 2; ++h)
		{
			oCEntity* hero = (h == 0 ? scene.GrabBrannic() : scene.GrabGorvald()).m_pEntity;
			auto* points = hero ? static_cast<oCEntityCpntHitPoint*>(
									  hero->FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntHitPoint>::MetaClass(), oCHashId(), false))
								: nullptr;
			if (!points)
				continue;
			float const now = points->GetHitPoint();
			float& last = s_oFight.m_afHeroHitPoints[h];
			if (last < 0.f)
				s_oFight.m_afHeroFirst[h] = now;
			if (h == 0 && last >= 0.f && now < last)
				s_oFight.m_afBrannicLosses.push_back(last - now);
			last = now;
			float& least = s_oFight.m_afHeroLeast[h];
			least = least < 0.f ? now : std::min(least, now);
		}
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
			// A Grunt of another point may move to attack on its turn and stop
			// short; only the blows themselves are counted.
			attacking += state == oSK7EnemyState::Attack;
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
		// Combat mode may lapse on the walk between two points: its end is
		// the last time it went off while one of them stood (the next
		// wave, which comes after them, starts it again).
		if (scene.PlayerIsInCombat() && m_uStep < 5)
		{
			if (!s_oFight.m_uCombatStart)
				s_oFight.m_uCombatStart = m_uFrame;
			s_oFight.m_uCombatEnd = 0;
			s_oFight.m_uMostInCombat = std::max(s_oFight.m_uMostInCombat, scene.GetCombatEnemyCount());
		}
		else if (s_oFight.m_uCombatStart && !s_oFight.m_uCombatEnd)
			s_oFight.m_uCombatEnd = m_uFrame;
	}

	unsigned m_uFrame = 0;
	unsigned m_uStep = 0;
	unsigned m_uLastBlow = 0, m_uWaitFrame = 0;
	// Into the gate, then up the road beyond it; then to the stand.
	oCRoadWalk m_oWalk{{oCVec3(0.f, 0.f, c_fFightGateZ), oCVec3(0.f, 0.f, c_fFightBeyondZ)}};
	oCGameHarnessKeys m_oKeys;
};
oREGISTER_CLASS(oCArenaFightTestRootGs)
void oCArenaFightTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void ArenaFightRun()
	{
		s_oFight = oSFightSeen();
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
		EXPECT_EQ(s_oFight.m_uOthers, 4u) << "the patrol's three Grunts and the Brute";
		EXPECT_EQ(s_oFight.m_sOthersStirred, "") << "out of his reach, they kept out of the fight";
		SCOPED_TRACE(s_oFight.m_sTrace);
		unsigned attacked = 0;
		for (size_t i = 0; i < c_uFightGrunts; ++i)
		{
			oSFightGrunt const& g = s_oFight.m_aGrunts[i];
			SCOPED_TRACE("Grunt " + std::to_string(i));
			ASSERT_TRUE(g.m_pBrain && g.m_pAggro) << "the template's controller and aggro attacker";
			std::string const name = "G" + std::to_string(i) + " ";
			for (char const* state : {"Alert", "Aggro", "Hitted", "Stun", "Dead"})
				EXPECT_NE(s_oFight.m_sTrace.find(name + state + "\n"), std::string::npos) << "it went " << state;
			// His reach covers their attack range, so a Grunt may fall before
			// its turn comes: the turns are counted over them all below.
			bool const turned = s_oFight.m_sTrace.find(name + "MoveToAttack\n") != std::string::npos;
			attacked += turned && s_oFight.m_sTrace.find(name + "Attack\n") != std::string::npos;
			EXPECT_GT(g.m_uDeadFrame, 0u) << "his blows killed it";
			EXPECT_TRUE(g.m_bDieOn) << "its Die state on";
			EXPECT_TRUE(g.m_bSettled) << "its body settled on the floor: physics off";
		}
		EXPECT_GE(attacked, (c_uFightGrunts + 2) / 3) << "the arbiter handed their turns out: a Grunt of each started group of three";
		EXPECT_EQ(s_oFight.m_uBlows, 3 * c_uFightGrunts) << "three blows each";
		// The Grunts on Gorvald take his queue's turns, as those on Brannic take his.
		EXPECT_LE(s_oFight.m_uMostAttacking, 2u) << "no more attack at once than the turns of both heroes' queues, one each";
		EXPECT_GE(s_oFight.m_uCombatStart, s_oFight.m_uFirstGruntFrame) << "combat mode started with them";
		EXPECT_EQ(s_oFight.m_uMostInCombat, c_uFightGrunts);
		EXPECT_GT(s_oFight.m_uCombatEnd, s_oFight.m_uCombatStart) << "and ended after them";
		// The last death empties the combat list: combat mode ends with it.
		for (oSFightGrunt const& g : s_oFight.m_aGrunts)
			EXPECT_GE(s_oFight.m_uCombatEnd, g.m_uDeadFrame);
		EXPECT_EQ(s_oFight.m_uHittedAtLook, 1u) << "one Grunt in its Hitted pose in the frame read back";

		// Their blows land on the heroes: Brannic, on the keys, loses a
		// Grunt's blow (1 hit point) each time and lives through the fight;
		// Gorvald, the partner, loses none.
		ASSERT_GE(s_oFight.m_afHeroLeast[0], 0.f) << "Brannic's hit points";
		ASSERT_GE(s_oFight.m_afHeroLeast[1], 0.f) << "Gorvald's hit points";
		EXPECT_FALSE(s_oFight.m_afBrannicLosses.empty()) << "the Grunts' blows took Brannic's hit points";
		for (float lost : s_oFight.m_afBrannicLosses)
			EXPECT_FLOAT_EQ(lost, 1.f) << "one Grunt blow";
		EXPECT_GT(s_oFight.m_afHeroLeast[0], 0.f) << "Brannic lived through the fight";
		EXPECT_FLOAT_EQ(s_oFight.m_afHeroLeast[1], s_oFight.m_afHeroFirst[1]) << "the partner takes no damage";

		// The trace as it stands in the data folder.
		EXPECT_TRUE(oRoadTraceMatches("ArenaFight.trace", s_oFight.m_sTrace));

		EXPECT_TRUE(oRoadRunMatches(run, "ArenaFight.png", c_uFightWidth, c_uFightHeight));
	}
} // namespace

TEST(ArenaFightRoad, TheHeroFightsTheWavesGruntsInTurnsAndKillsThem) { oGAME_HARNESS_ISOLATED(ArenaFightRun); }
