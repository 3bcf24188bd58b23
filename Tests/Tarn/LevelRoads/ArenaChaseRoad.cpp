// The arena chase, played as TarnGame plays it: the game harness
// (GameHarness.h) runs the game headless on a copy of the cooked
// TarnResources/ at 640 x 360, frames of 1/20 s. "New game" brings the
// first play level; Brannic runs on the arrow keys through the gate and up
// the road into the arena, Gorvald, his partner, following by himself.
// There the wave's Grunts notice Brannic as they come (a wave's Grunt sees
// the whole arena); he walks north, then south-east past the southern end of
// the arena's corner (two walls east of the spawner) and north into its
// crook. The Grunts chase the heroes: those on Brannic run around the walls'
// end on the arena's navigation mesh to their slots on the 2 m circle around
// him, wait there, and step in to attack in turn; the others take the
// partner's slots, nearer them (once noticed, a hero's partner is a target
// too). No more Grunts attack at once than the turns both heroes' queues
// hold.
//
// The trace of the Grunts' states, their slots and their move targets
// while they chase (each 0.5 m on from the last one traced), matches
// Data/ArenaChase.trace, every slot they chase to on the navigation mesh
// once he stands in the crook (a Grunt stepping in to attack walks to its
// attack position beside the hero, walked over the mesh from him);
// the frame 40 frames after the ring closed around the hero matches
// Data/ArenaChase.png (every channel within 3, at most 0.5 % of the pixels
// off). Every draw is injected, so that both hold. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='ArenaChaseRoad.*'

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "RoadTrace.h"
#include "RoadWalk.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Enemies/oK7Aggro.h"
#include "Tarn/Enemies/oK7AggroAttacker.h"
#include "Tarn/Enemies/oK7AggroTarget.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	constexpr unsigned c_uChaseWidth = 640;
	constexpr unsigned c_uChaseHeight = 360;
	constexpr long long c_iChaseFrameMicroseconds = 50000;
	constexpr unsigned c_uChaseLastFrame = 1800;
	// The first play level's gate, and up the road beyond the detector there.
	constexpr float c_fChaseGateZ = 6.f;
	constexpr float c_fChaseBeyondZ = 29.5f;
	// The hero's walk in the arena: north to where the Grunts notice him,
	// past the walls' southern end (x = 6, z = -0.2), into their crook.
	oCVec3 const c_av3ChaseWalk[] = {oCVec3(0.f, 0.f, 3.f), oCVec3(6.f, 0.f, -2.f), oCVec3(9.f, 0.f, 3.f)};
	// The corner's walls: west face, south end, and the crook's inside.
	constexpr float c_fChaseWallX = 6.2f, c_fChaseWallSouthZ = -0.2f;
	// Frames after the first Grunt came before the hero walks; frames the
	// hero stands at the first stop so that they notice him.
	constexpr unsigned c_uChaseWalkDelay = 20;
	constexpr unsigned c_uChaseNoticeFrames = 40;
	// The ring is closed once every Grunt holding a slot stands within this
	// of it, horizontally; the frame read back comes that many frames later
	// (the window takes its size 30 frames ahead).
	constexpr float c_fChaseAtSlot = 0.6f;
	// In the frame read back the ring still stands: Grunts waiting within
	// this of their slots (they step about as the others move).
	constexpr float c_fChaseNearSlot = 1.f;
	constexpr unsigned c_uChaseLookDelay = 40;
	constexpr unsigned c_uChaseRing = 3;
	// The Grunts of the hero's melee queue per attack turn.
	constexpr unsigned c_uChaseGroup = 3;
	// The road ends once this many have attacked after the ring closed.
	constexpr unsigned c_uChaseAttackers = 2;
	// A chase target moves this far before it is traced again; on the mesh
	// means a polygon within this of it.
	constexpr float c_fChaseTraceStep = 0.5f;
	constexpr float c_fChaseOnMesh = 0.3f;
	// The draws of the spawn positions and every later one: fixed, so that
	// trace and frame hold.
	constexpr int c_aiChaseDraws[] = {900, 0, 1, 0, 900, 500, 1, 0, 900, 250, 1, 0};
	unsigned s_uChaseDraw = 0;
	constexpr unsigned c_uChaseSeed = 169;
	int oChaseDraw() { return s_uChaseDraw < std::size(c_aiChaseDraws) ? c_aiChaseDraws[s_uChaseDraw++] : 999; }

	char const* const c_aszChaseStates[oSK7EnemyState::Count] = {"Base", "Surprised", "Alert", "TargetFound", "Formation", "Aggro",
		"MoveToAttack", "Attack", "Stun", "Hitted", "Iced", "Parrying", "OnFire", "Flying", "Throwed", "Absence", "Dead", "Carried", "Fleeing",
		"ForcedToMove", "CinematicMoveTo", "CinematicPlayAnim", "EntitySleep"};

	struct oSChaseGrunt
	{
		oCEntity* m_pEntity = nullptr;
		oCK7EntityCpntCrazyEnemyController* m_pBrain = nullptr;
		oCK7EntityCpntAggroAttacker* m_pAggro = nullptr;
		oSK7EnemyState::EType m_eState = oSK7EnemyState::Count;
		oCVec3 m_v3Slot = oCVec3(0.f, 0.f, 0.f), m_v3Target = oCVec3(1e9f, 0.f, 1e9f);
		bool m_bChased = false, m_bSouthOfWalls = false, m_bInCrook = false, m_bAttacked = false;
		// On Brannic's aggro target when he came into the crook.
		bool m_bOnBrannic = false;
	};
	struct oSChaseSeen
	{
		bool m_bPlay = false, m_bArena = false;
		unsigned m_uGruntFrame = 0, m_uCrookFrame = 0, m_uRingFrame = 0, m_uLookFrame = 0;
		std::vector<oSChaseGrunt> m_aGrunts;
		// Brannic's aggro target and his partner's.
		oCK7EntityCpntAggroTarget* m_pTarget = nullptr;
		oCK7EntityCpntAggroTarget* m_pPartnerTarget = nullptr;
		oCDetourNavMeshByTiles* m_pMesh = nullptr;
		int m_iTurn = -1;
		std::string m_sTrace;
		unsigned m_uTargets = 0, m_uOffMesh = 0;
		unsigned m_uMostAttacking = 0, m_uOverTurns = 0, m_uAttackedAfterRing = 0, m_uInRingAtLook = 0;
	};
	oSChaseSeen s_oChase;

	template <class T>
	T* oChaseFind(oCEntity& entity, char const* name)
	{
		return static_cast<T*>(entity.FindFirstEntityCpnt(oCHashId(name), false));
	}
	float oChaseFlat(oCVec3 const& a, oCVec3 const& b) { return std::hypot(a.m_fX - b.m_fX, a.m_fZ - b.m_fZ); }
	std::string oChaseXZ(oCVec3 const& p)
	{
		char text[48];
		std::snprintf(text, sizeof(text), "%.1f %.1f", double(p.m_fX) + 0.0, double(p.m_fZ) + 0.0);
		std::string s = text;
		// No "-0.0": the same text whichever side of zero a value rounds from.
		for (size_t at = s.find("-0.0"); at != std::string::npos; at = s.find("-0.0", at + 1))
			if (at + 4 == s.size() || s[at + 4] == ' ')
				s.erase(at, 1);
		return s;
	}
} // namespace

oROAD_TEST_GAME(oCArenaChaseTestGame, 0x7E5A1232, c_uChaseWidth, c_uChaseHeight)

// The root without its front end: play pushed as "New game" pushes it.
class oCArenaChaseTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCArenaChaseTestRootGs, oCK7RootGs, 0x7E5A1233)
public:
	oCArenaChaseTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		if (m_uFrame > c_uChaseLastFrame || (s_oChase.m_uLookFrame && m_uFrame > s_oChase.m_uLookFrame &&
												s_oChase.m_uAttackedAfterRing >= c_uChaseAttackers))
		{
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		// The engine seeds the C library's draws with the clock.
		if (m_uFrame == 1)
			srand(c_uChaseSeed);
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrK7FirstPlayLevel))
		{
			s_oChase.m_bPlay = true;
			return;
		}
		oCEntity* hero = oCRoadWalk::Hero(scene);
		if (!scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("GruntSpawner"), oCEntitySpawnerGo::c_uClassId))
		{
			// On the road: into the gate, then up the road beyond it.
			m_oWalk.Frame(scene);
			return;
		}
		// In the arena: Brannic's body, the arbiter.
		if (m_uLeg == 0)
			m_oWalk.Stop();
		else
			m_oWalk.Frame(scene);
		oCK7AggroSceneContext* arbiter = scene.GetAggroContext();
		if (!hero || !arbiter)
			return;
		s_oChase.m_bArena = true;
		if (!s_oChase.m_pTarget)
			s_oChase.m_pTarget = oChaseFind<oCK7EntityCpntAggroTarget>(*hero, "Target");
		if (oCEntity* partner = scene.GrabGorvald().m_pEntity; partner && !s_oChase.m_pPartnerTarget)
			s_oChase.m_pPartnerTarget = oChaseFind<oCK7EntityCpntAggroTarget>(*partner, "Target");
		_Collect(*arbiter);
		if (s_oChase.m_aGrunts.empty())
			return;
		if (!s_oChase.m_uGruntFrame)
			s_oChase.m_uGruntFrame = m_uFrame;
		_Walk();
		_Look();
	}

private:
	// Every Grunt the arbiter knows, in the order they came.
	void _Collect(oCK7AggroSceneContext const& arbiter)
	{
		for (oCK7EntityCpntAggroAttacker* attacker : arbiter.GetAttackers())
		{
			bool known = false;
			for (oSChaseGrunt const& g : s_oChase.m_aGrunts)
				known = known || g.m_pAggro == attacker;
			if (known || !attacker->GetEntity())
				continue;
			oSChaseGrunt g;
			g.m_pEntity = attacker->GetEntity();
			g.m_pAggro = attacker;
			g.m_pBrain = oChaseFind<oCK7EntityCpntCrazyEnemyController>(*g.m_pEntity, "Brain");
			if (!s_oChase.m_pMesh)
				if (auto* profile = oChaseFind<oCEntityCpntPathfindingProfile>(*g.m_pEntity, "Profile"))
					s_oChase.m_pMesh = profile->GetNavMesh();
			s_oChase.m_aGrunts.push_back(g);
		}
	}

	void _Walk()
	{
		unsigned const legs = unsigned(std::size(c_av3ChaseWalk));
		if (m_uLeg == 0 && m_uFrame >= s_oChase.m_uGruntFrame + c_uChaseWalkDelay)
		{
			m_oWalk.Restart({c_av3ChaseWalk[0]});
			m_uLeg = 1;
			return;
		}
		if (m_uLeg == 0 || m_uLeg > legs || !m_oWalk.IsDone())
			return;
		if (!m_uStopFrame)
			m_uStopFrame = m_uFrame;
		if (m_uLeg == 1 && m_uFrame < m_uStopFrame + c_uChaseNoticeFrames)
			return;
		m_uStopFrame = 0;
		if (m_uLeg == legs)
			s_oChase.m_uCrookFrame = m_uFrame;
		else
			m_oWalk.Restart({c_av3ChaseWalk[m_uLeg]});
		++m_uLeg;
	}

	void _Look()
	{
		// The turn: who heads Brannic's melee queue; the turns the heroes'
		// queues hold: one per started group of three Grunts in each.
		unsigned turns = 0;
		if (oCK7EntityCpntAggroTarget const* partner = s_oChase.m_pPartnerTarget)
			turns += (unsigned(partner->GetQueue(oEK7AttackerType::Melee).GetLength()) + c_uChaseGroup - 1) / c_uChaseGroup;
		if (oCK7EntityCpntAggroTarget const* target = s_oChase.m_pTarget)
		{
			oCK7EntityCpntAggroTarget::oTQueue const& queue = target->GetQueue(oEK7AttackerType::Melee);
			turns += (unsigned(queue.GetLength()) + c_uChaseGroup - 1) / c_uChaseGroup;
			int head = -1;
			for (size_t i = 0; i < s_oChase.m_aGrunts.size() && queue.GetLength() > 0; ++i)
				if (s_oChase.m_aGrunts[i].m_pAggro == queue[0])
					head = int(i);
			if (head != s_oChase.m_iTurn && head >= 0)
				s_oChase.m_sTrace += "turn G" + std::to_string(head) + "\n";
			s_oChase.m_iTurn = head;
		}
		unsigned attacking = 0, slotted = 0, atSlot = 0, nearSlot = 0;
		for (size_t i = 0; i < s_oChase.m_aGrunts.size(); ++i)
		{
			oSChaseGrunt& g = s_oChase.m_aGrunts[i];
			if (!g.m_pBrain)
				continue;
			std::string const name = "G" + std::to_string(i);
			oSK7EnemyState::EType const state = g.m_pBrain->GetState();
			if (state != g.m_eState && state < oSK7EnemyState::Count)
				s_oChase.m_sTrace += name + " " + c_aszChaseStates[state] + "\n";
			g.m_eState = state;
			oCVec3 const at = g.m_pEntity->GetPosition();
			bool const chasing = state == oSK7EnemyState::Aggro || state == oSK7EnemyState::MoveToAttack;
			if (chasing)
				g.m_bChased = true;
			if (g.m_bChased)
			{
				g.m_bSouthOfWalls = g.m_bSouthOfWalls || at.m_fZ < c_fChaseWallSouthZ;
				g.m_bInCrook = g.m_bInCrook || (g.m_bSouthOfWalls && at.m_fX > c_fChaseWallX && at.m_fZ > c_fChaseWallSouthZ);
			}
			bool const onBrannic = s_oChase.m_pTarget && g.m_pAggro->GetCurrentAggroTarget() == s_oChase.m_pTarget;
			if (!s_oChase.m_uCrookFrame)
				g.m_bOnBrannic = onBrannic;
			if (g.m_pAggro->GetCurrentAggroTarget())
			{
				oCVec3 const slot = g.m_pAggro->GetAggroPosition();
				if (oChaseFlat(slot, g.m_v3Slot) >= 0.25f)
				{
					s_oChase.m_sTrace += name + " slot " + oChaseXZ(slot) + "\n";
					g.m_v3Slot = slot;
				}
				// The ring is Brannic's.
				if (state == oSK7EnemyState::Aggro && onBrannic)
				{
					++slotted;
					atSlot += oChaseFlat(at, slot) <= c_fChaseAtSlot;
					nearSlot += oChaseFlat(at, slot) <= c_fChaseNearSlot;
				}
			}
			if (chasing && oChaseFlat(g.m_pBrain->GetPosToMove(), g.m_v3Target) >= c_fChaseTraceStep)
			{
				oCVec3 const target = g.m_pBrain->GetPosToMove();
				g.m_v3Target = target;
				s_oChase.m_sTrace += name + " to " + oChaseXZ(target) + "\n";
				++s_oChase.m_uTargets;
				unsigned ref = 0;
				oCVec3 nearest;
				bool const on = s_oChase.m_pMesh &&
								s_oChase.m_pMesh->FindPolyRefFromPosition(target, oCVec3(c_fChaseOnMesh, 2.f, c_fChaseOnMesh), ref, &nearest) &&
								ref != 0 && oChaseFlat(nearest, target) <= c_fChaseOnMesh;
				// The slots count once he stands in the crook: on his way
				// along the wall they may lie in it. An attack position
				// (MoveToAttack) lies beside the hero whichever side of a
				// wall the Grunt comes from.
				s_oChase.m_uOffMesh += !on && s_oChase.m_uCrookFrame && state == oSK7EnemyState::Aggro;
			}
			attacking += state == oSK7EnemyState::MoveToAttack || state == oSK7EnemyState::Attack;
			if (state == oSK7EnemyState::Attack && !g.m_bAttacked && s_oChase.m_uRingFrame)
			{
				g.m_bAttacked = true;
				++s_oChase.m_uAttackedAfterRing;
			}
		}
		s_oChase.m_uMostAttacking = std::max(s_oChase.m_uMostAttacking, attacking);
		s_oChase.m_uOverTurns += attacking > std::max(turns, 1u);
		if (s_oChase.m_uCrookFrame && !s_oChase.m_uRingFrame && slotted >= c_uChaseRing && atSlot == slotted)
		{
			s_oChase.m_uRingFrame = m_uFrame;
			s_oChase.m_uLookFrame = m_uFrame + c_uChaseLookDelay;
			s_oChase.m_sTrace += "ring closed\n";
		}
		if (m_uFrame == s_oChase.m_uLookFrame)
			s_oChase.m_uInRingAtLook = nearSlot;
	}

	unsigned m_uFrame = 0;
	unsigned m_uLeg = 0, m_uStopFrame = 0;
	// Into the gate, then up the road beyond it; then each leg in the arena.
	oCRoadWalk m_oWalk{{oCVec3(0.f, 0.f, c_fChaseGateZ), oCVec3(0.f, 0.f, c_fChaseBeyondZ)}};
};
oREGISTER_CLASS(oCArenaChaseTestRootGs)
void oCArenaChaseTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void ArenaChaseRun()
	{
		s_oChase = oSChaseSeen();
		s_uChaseDraw = 0;
		oTK7RandomSource const previous = oK7SetRandomSource(&oChaseDraw);
		oCGameHarness harness(oCGameHarness::MakeRoot("ArenaChaseRoad"), oCArenaChaseTestGame::c_uClassId, oCArenaChaseTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = c_iChaseFrameMicroseconds;
		harness.m_oDraftSize = oCUInt2(160, 90);
		oCGameHarness* self = &harness;
		harness.m_oBeforeSwap = [self](unsigned) {
			if (s_oChase.m_uLookFrame)
				self->m_uCaptureFrame = s_oChase.m_uLookFrame;
		};
		// Progress drawn during the arena's load would add frames as often as
		// the host is slow.
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		oK7SetRandomSource(previous);
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oChase.m_bPlay);
		ASSERT_TRUE(s_oChase.m_bArena) << "walking up the road beyond the gate loads the arena";
		ASSERT_TRUE(s_oChase.m_pTarget) << "the hero's body carries an aggro target";
		ASSERT_TRUE(s_oChase.m_pMesh) << "the Grunts walk the arena's navigation mesh";
		ASSERT_GT(s_oChase.m_uCrookFrame, 0u) << "the hero walked into the corner's crook";
		SCOPED_TRACE(s_oChase.m_sTrace);
		ASSERT_GT(s_oChase.m_uRingFrame, 0u) << "the ring of Grunts closed around him";
		unsigned chasers = 0, brannics = 0;
		for (size_t i = 0; i < s_oChase.m_aGrunts.size(); ++i)
		{
			oSChaseGrunt const& g = s_oChase.m_aGrunts[i];
			if (!g.m_bChased)
				continue;
			++chasers;
			// The partner's Grunts take his slots, on whichever side of the
			// walls he follows.
			if (!g.m_bOnBrannic)
				continue;
			SCOPED_TRACE("Grunt " + std::to_string(i));
			++brannics;
			EXPECT_TRUE(g.m_bSouthOfWalls && g.m_bInCrook) << "around the walls' southern end into the crook";
		}
		EXPECT_GE(brannics, c_uChaseRing) << "Brannic's ring";
		EXPECT_GT(s_oChase.m_uTargets, 0u);
		EXPECT_EQ(s_oChase.m_uOffMesh, 0u) << "every slot chased to on the navigation mesh";
		EXPECT_EQ(s_oChase.m_uOverTurns, 0u) << "no more Grunts step in than the turns the heroes' queues hold";
		EXPECT_LT(s_oChase.m_uMostAttacking, chasers) << "they do not all step in at once";
		EXPECT_GE(s_oChase.m_uAttackedAfterRing, c_uChaseAttackers) << "they attack in turn";
		EXPECT_GE(s_oChase.m_uInRingAtLook, 2u) << "the ring stands in the frame read back";

		EXPECT_TRUE(oRoadTraceMatches("ArenaChase.trace", s_oChase.m_sTrace));

		EXPECT_TRUE(oRoadRunMatches(run, "ArenaChase.png", c_uChaseWidth, c_uChaseHeight));
	}
} // namespace

TEST(ArenaChaseRoad, TheGruntsChaseTheHeroAroundTheCornerToTheirSlotsAndAttackInTurn) { oGAME_HARNESS_ISOLATED(ArenaChaseRun); }
