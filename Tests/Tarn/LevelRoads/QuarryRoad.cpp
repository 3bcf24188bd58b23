// The way out of the arena into the quarry, the second chapter, played as
// TarnGame plays it: the game harness (GameHarness.h) runs the game
// headless on a copy of the cooked TarnResources/ at 640 x 360, frames of
// 1/20 s; the root state pushes the play state on the arena level (as the
// road's gate leads there), found as a player who has cleared it finds it
// (RoadClearedArena.h: its exit gate open), and Brannic runs on the arrow keys south
// through the gap in the ring, into the detector there: the master level
// becomes "Levels/Quarry/Quarry.level.ot" behind the loading screen. There
// the quarry's own "CheckPoint_Quarry" is current, the hero stands on it at
// the approach's south end, the level's chapter is the second, the yard's
// standing stone is the scene's registered stone, and the frame 60 frames
// after the quarry came matches Data/QuarryEntrance.png (every channel
// within 3, at most 0.5 % of the pixels off), no GL error. Regenerate it with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='QuarryRoad.*'
//
// Then the quarry in two-player mode: play pushed on the quarry, a second
// player joins with a pad (RoadCoop.h), Brannic on the keys and Gorvald on
// the pad run up the approach into the yard to the pit's west rim, step
// onto the shuttle once it docks there and ride it over the pit to its
// east rim, under the Slinger's rock: the Slinger sees them within its
// reach and throws, and its stones take hit points off them; both keep
// their places on the slab. Back round the pit's north side into the
// yard's west: Brannic runs over the Magnetic fragment (the stone's
// Magnetic element unlocked) and on beside Gorvald, who stands north-east
// of the line gate with the stone on his back; on the pad Y opens the
// stone's wheel, Y again picks Magnetic, A held charges and slams it: the
// line gate slides north along its line towards the stone (30 frames after
// it starts: Data/Quarry-1.png). Then the crane: Gorvald stands still under
// its first grab, which takes the stone; every other drop the hunted hero
// runs out from under; while it lies with the stone both strike it (the
// keys' L, the pad's X), each blow a try at the stone, until it loses the
// stone back to Gorvald; once it lies after its fall (30 frames after it
// landed: Data/Quarry-2.png) both strike it, their blows go to its tower,
// whose end raises "BOSS_DESTROYED": the crane's Death, the boss bar gone.
//
// What the road shortens: from the crane's part on, the game's random
// wrapper draws 499 until the crane has lost the stone, then 500 (the grab
// on Gorvald, the crush with the stone on Brannic, then the fall on
// Gorvald, without offsets to speak of), as a player waits out the rounds
// until the crane does what he wants; its own draws would take it through
// many rounds of grabs, minutes more under the sanitizers. What happened,
// in order, matches Data/Quarry.trace; the two frames match their goldens
// (every channel within 3, at most 0.5 % of the pixels off). Regenerate
// them with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='QuarryRoad.TwoPlayers*'

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadClearedArena.h"
#include "RoadCoop.h"
#include "RoadPlayer.h"
#include "RoadTrace.h"
#include "RoadWalk.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"
#include "Tarn/World/oK7EntityCpntCollectible.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/World/oK7EntityCpntCraneController.h"
#include "Tarn/World/oK7EntityCpntDolmarController.h"
#include "Tarn/World/oK7EntityCpntMetallicMovableController.h"
#include "Tarn/World/oK7EntityCpntPlatformController.h"

namespace
{
	constexpr unsigned c_uQuarryWidth = 640;
	constexpr unsigned c_uQuarryHeight = 360;
	constexpr long long c_iQuarryFrameMicroseconds = 50000;
	// The frames in the quarry before the one read back, and the road's end.
	constexpr unsigned c_uQuarryFrames = 60;
	constexpr unsigned c_uQuarryLastFrame = 900;
	// Out of the arena: north of the gap, then through it.
	oCVec3 const c_v3QuarryBeforeGap(0.f, 0.f, -11.f);
	oCVec3 const c_v3QuarryThroughGap(0.f, 0.f, -17.5f);
	// The quarry's entrance, where its checkpoint and the heroes stand.
	oCVec3 const c_v3QuarryEntrance(0.f, 0.f, -20.f);
	oCResourceRef const c_rrQuarryArena(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Arena/Arena.level.ot"));

	struct oSQuarrySeen
	{
		bool m_bPlay = false, m_bArena = false, m_bQuarry = false;
		unsigned m_uQuarryFrame = 0;
		bool m_bCheckpoint = false, m_bStone = false;
		unsigned m_uChapter = 99;
		oCVec3 m_v3Hero = oCVec3(0.f, 0.f, 0.f);
	};
	oSQuarrySeen s_oQuarry;

	template <class T>
	T* oQuarryFind(oCGameScene& scene, char const* name)
	{
		return static_cast<T*>(scene.FindGameObjectByNameAndType(oCTStr<char>(name), T::c_uClassId));
	}
} // namespace

oROAD_TEST_GAME(oCQuarryTestGame, 0x7E5A1140, c_uQuarryWidth, c_uQuarryHeight)

// The root without its front end: play pushed on the arena.
class oCQuarryTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCQuarryTestRootGs, oCK7RootGs, 0x7E5A1141)
public:
	oCQuarryTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		if (m_uFrame > c_uQuarryLastFrame || (s_oQuarry.m_uQuarryFrame && m_uFrame > s_oQuarry.m_uQuarryFrame + c_uQuarryFrames + 2))
		{
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrQuarryArena))
		{
			s_oQuarry.m_bPlay = true;
			return;
		}
		m_oCleared.Frame(scene);
		oCEntity* hero = oCRoadWalk::Hero(scene);
		auto* exit = oQuarryFind<oCEntitySpawnerGo>(scene, "GruntSpawner");
		auto* stoneGo = oQuarryFind<oCEntitySpawnerGo>(scene, "QuarryStone");
		if (hero && exit && !stoneGo && m_oCleared.Applied())
		{
			// In the arena: south to the gap, then through it.
			s_oQuarry.m_bArena = true;
			m_oWalk.Frame(scene);
		}
		else
			m_oWalk.Stop();
		if (!hero || !stoneGo)
			return;
		if (!s_oQuarry.m_bQuarry)
		{
			s_oQuarry.m_bQuarry = true;
			s_oQuarry.m_uQuarryFrame = m_uFrame;
		}
		if (m_uFrame != s_oQuarry.m_uQuarryFrame + c_uQuarryFrames)
			return;
		auto* entrance = oQuarryFind<oCEntitySpawnerGo>(scene, "CheckPoint_Quarry");
		s_oQuarry.m_bCheckpoint = entrance && scene.GetCurrentCheckpoint() && scene.GetCurrentCheckpoint() == oCK7EntityCpntCheckpoint::TryFindOn(entrance);
		s_oQuarry.m_uChapter = scene.m_uChapter;
		s_oQuarry.m_v3Hero = hero->GetPosition();
		s_oQuarry.m_bStone = stoneGo->GetEntity() && scene.GetDolmar() == stoneGo->GetEntity() && scene.m_pDolmarController;
	}

private:
	unsigned m_uFrame = 0;
	oCRoadClearedArena m_oCleared;
	oCRoadWalk m_oWalk{{c_v3QuarryBeforeGap, c_v3QuarryThroughGap}};
};
oREGISTER_CLASS(oCQuarryTestRootGs)
void oCQuarryTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void QuarryRoadRun()
	{
		s_oQuarry = oSQuarrySeen();
		oCGameHarness harness(oCGameHarness::MakeRoot("QuarryRoad"), oCQuarryTestGame::c_uClassId, oCQuarryTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = c_iQuarryFrameMicroseconds;
		harness.m_oDraftSize = oCUInt2(160, 90);
		oCGameHarness* self = &harness;
		harness.m_oBeforeSwap = [self](unsigned) {
			if (s_oQuarry.m_uQuarryFrame)
				// The swap that ends the root's update of that frame (both count from 1).
				self->m_uCaptureFrame = s_oQuarry.m_uQuarryFrame + c_uQuarryFrames;
		};
		// Progress drawn during a load would add frames as often as the
		// host is slow, moving the engine's clock (and so the game time the
		// frames after it count from).
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oQuarry.m_bPlay);
		ASSERT_TRUE(s_oQuarry.m_bArena) << "the arena came in";
		ASSERT_TRUE(s_oQuarry.m_bQuarry) << "walking through the ring's gap loads the quarry";
		EXPECT_TRUE(s_oQuarry.m_bCheckpoint) << "its entrance checkpoint is current";
		EXPECT_EQ(s_oQuarry.m_uChapter, 1u) << "the second chapter";
		EXPECT_LT(std::hypot(s_oQuarry.m_v3Hero.m_fX - c_v3QuarryEntrance.m_fX, s_oQuarry.m_v3Hero.m_fZ - c_v3QuarryEntrance.m_fZ), 0.5f)
			<< "the hero at the entrance";
		EXPECT_TRUE(s_oQuarry.m_bStone) << "the yard's stone is the scene's stone";
		EXPECT_TRUE(oRoadRunMatches(run, "QuarryEntrance.png", c_uQuarryWidth, c_uQuarryHeight));
	}
} // namespace

TEST(QuarryRoad, WalkingOutOfTheArenaLoadsTheQuarryAtItsEntrance) { oGAME_HARNESS_ISOLATED(QuarryRoadRun); }

namespace
{
	oCResourceRef const c_rrQuarryLevel(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot"));
	constexpr unsigned c_uCoopLastFrame = 6000;
	// Frames a step may take before the road gives up.
	constexpr unsigned c_uCoopStepLimit = 700;
	// Up the approach west of its geyser and tent, east of its crate stack,
	// into the yard to the pit's west rim, Gorvald a step behind Brannic.
	oCVec3 const c_av3CoopBrannic[] = {oCVec3(-1.f, 0.f, -14.f), oCVec3(-1.f, 0.f, -1.f), oCVec3(-0.5f, 0.f, 5.5f)};
	oCVec3 const c_av3CoopGorvald[] = {oCVec3(-1.f, 0.f, -15.f), oCVec3(-1.f, 0.f, -2.f), oCVec3(-0.8f, 0.f, 6.8f)};
	// The shuttle's docks (its centre's x) and each hero's place on its slab
	// (2 m square) from its centre.
	constexpr float c_fCoopWest = 2.f, c_fCoopEast = 10.f;
	constexpr float c_fCoopBrannicOnSlab = -0.45f, c_fCoopGorvaldOnSlab = 0.45f;
	// On the east rim, the frames the heroes stay under the Slinger's throws.
	constexpr unsigned c_uCoopUnderFire = 240;
	// Back round the pit's north side to the yard's west: Brannic onto the
	// Magnetic fragment in its south-west corner, Gorvald, the stone on his
	// back, to his place 3.5 m north-east of the line gate, which rests on
	// its curve's first point (its first segment runs north).
	oCVec3 const c_av3CoopBrannicWest[] = {oCVec3(10.f, 0.f, 10.5f), oCVec3(1.f, 0.f, 10.5f), oCVec3(-9.f, 0.f, 5.5f)};
	oCVec3 const c_av3CoopGorvaldWest[] = {oCVec3(10.8f, 0.f, 11.3f), oCVec3(1.f, 0.f, 11.3f), oCVec3(-11.5f, 0.f, 13.f)};
	constexpr float c_fCoopOnFragment = 0.2f;
	oCVec3 const c_v3CoopBrannicBeside(-10.f, 0.f, 11.5f);
	// Frames the pad's A is held: past the stone's load delay and its 1.5 s
	// of charge, after which it is slammed by itself.
	constexpr unsigned c_uCoopCrushHold = 45;
	// Frames a hero stands still before the next step; the crane's part may
	// take several of its rounds.
	constexpr unsigned c_uCoopSettle = 10;
	constexpr unsigned c_uCoopCraneLimit = 4000;
	// The frames between a planned look and the frame read back (known that
	// far ahead, drawn at full size), and between two blows.
	constexpr unsigned c_uCoopLookAhead = 30;
	constexpr unsigned c_uCoopBlowPeriod = 8;
	// How far a hero runs out from under the crane's drop, towards the
	// yard's open middle, and how near he comes to it lying to strike (m).
	constexpr float c_fCoopDodge = 5.f;
	constexpr float c_fCoopStrikeReach = 1.6f;
	oCVec3 const c_v3CoopYardMiddle(-4.f, 0.f, 15.f);
	char const* const c_aszCoopElements[] = {"Rock", "Ice", "Magnetic", "Fire"};
	// The crane's draws from its part on: 499 until it has lost the stone
	// (the grab, which goes for Gorvald, then, holding it, the crush on
	// Brannic; no offsets to speak of), then 500 (the fall, on Gorvald). A
	// player waits out the crane's rounds until it does what he wants; the
	// game's own draws would take it through many rounds of grabs.
	bool s_bCoopStoneLost = false;
	int oCoopCraneDraw() { return s_bCoopStoneLost ? 500 : 499; }
	enum ECoopLook : unsigned
	{
		eCoopSlam,
		eCoopLying,
		eCoopLookCount
	};
	char const* const c_aszCoopLooks[eCoopLookCount] = {"Quarry-1.png", "Quarry-2.png"};

	struct oSCoopSeen
	{
		bool m_bPlay = false, m_bQuarry = false, m_bJoined = false, m_bAtRim = false, m_bBoarded = false, m_bCarried = false;
		unsigned m_uStep = 0, m_uBrannicHits = 0, m_uGorvaldHits = 0, m_uThrows = 0;
		float m_fBrannicFrom = 99.f, m_fBrannicTo = -99.f, m_fGorvaldFrom = 99.f, m_fGorvaldTo = -99.f;
		bool m_bFragmentTaken = false, m_bMagneticUnlocked = false, m_bStoneMagnetic = false, m_bLineSlid = false;
		int m_iLinePoint = -1;
		oCVec3 m_v3LineAt = oCVec3(0.f, 0.f, 0.f);
		bool m_bHunted = false, m_bGrabbed = false, m_bLost = false, m_bBackWithGorvald = false, m_bDeath = false;
		unsigned m_uBlows = 0, m_uBlowsHolding = 0;
		float m_fTowerAtLook = -1.f, m_fTowerAtEnd = -1.f;
		int m_iBossBarsUp = 0;
		// The frames read back: planned (0: not yet), then kept.
		unsigned m_auLook[eCoopLookCount] = {};
		std::vector<uint8_t> m_aaLook[eCoopLookCount];
		unsigned m_uLookWidth[eCoopLookCount] = {}, m_uLookHeight[eCoopLookCount] = {}, m_uGlErrors = 0;
		std::string m_sTrace, m_sNotes;
	};
	oSCoopSeen s_oCoop;

	template <class T>
	T* oCoopOn(oCGameScene& scene, char const* name)
	{
		auto* spawner = static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStr<char>(name), oCEntitySpawnerGo::c_uClassId));
		oCEntity* entity = spawner ? spawner->GetEntity() : nullptr;
		return entity ? static_cast<T*>(entity->FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), oCHashId(), false)) : nullptr;
	}
	void oCoopTrace(std::string const& line)
	{
		s_oCoop.m_sTrace += line + "\n";
	}
	char const* const c_aszCoopCraneStates[] = {"None", "Idle", "SearchTarget", "GrabAttack", "FallAttack", "CrushDolmarAttack", "OnGround",
		"OnGroundDolmar", "Raise", "Death"};
} // namespace

oROAD_TEST_GAME(oCQuarryCoopTestGame, 0x7E5A14F0, c_uQuarryWidth, c_uQuarryHeight)

// The root without its front end: play pushed on the quarry.
class oCQuarryCoopTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCQuarryCoopTestRootGs, oCK7RootGs, 0x7E5A14F1)
public:
	oCQuarryCoopTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		m_oKeys.Frame(m_uFrame);
		bool const stuck = m_uStep && m_uFrame > m_uStepFrame + (m_uStep == 8 ? c_uCoopCraneLimit : c_uCoopStepLimit);
		if (m_uFrame > c_uCoopLastFrame || stuck || m_uStep == c_uDone)
		{
			m_oWalk.Stop();
			m_oCoop.Stick(0.f, 0.f);
			// Let go of the Slinger while the scene still holds it.
			if (m_pSling)
				m_pSling->m_oActivatedSignal.Remove(this, &oCQuarryCoopTestRootGs::_Thrown);
			m_pSling = nullptr;
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrQuarryLevel))
		{
			s_oCoop.m_bPlay = true;
			return;
		}
		m_pShuttle = oCoopOn<oCK7EntityCpntPlatformController>(scene, "QuarryShuttle");
		m_pCrane = oCoopOn<oCK7EntityCpntCraneController>(scene, "QuarryCrane");
		m_pStone = oCoopOn<oCK7EntityCpntDolmarController>(scene, "QuarryStone");
		m_pLine = oCoopOn<oCK7EntityCpntMetallicMovableController>(scene, "QuarryLineGate");
		oSK7HeroSlot& brannic = scene.GrabBrannic();
		oSK7HeroSlot& gorvald = scene.GrabGorvald();
		if (!m_pShuttle || !brannic.m_pController || !gorvald.m_pController || !scene.GetGameCamera())
			return;
		if (!s_oCoop.m_bQuarry)
		{
			s_oCoop.m_bQuarry = true;
			m_fBrannicHealth = brannic.m_pController->GetCurrentHealth();
			m_fGorvaldHealth = gorvald.m_pController->GetCurrentHealth();
			_Step(1);
		}
		_Watch(scene, brannic, gorvald);
		_Play(scene, brannic, gorvald);
	}

private:
	static constexpr unsigned c_uDone = 99;
	void _Step(unsigned step)
	{
		m_uStep = step;
		s_oCoop.m_uStep = step;
		m_uStepFrame = m_uFrame;
	}
	void _Note(char const* what, oCEntity const* hero)
	{
		char text[128];
		oCVec3 const at = hero ? hero->GetPosition() : oCVec3(0.f, 0.f, 0.f);
		std::snprintf(text, sizeof(text), "frame %u, %s at (%.2f, %.2f, %.2f)\n", m_uFrame, what, at.m_fX, at.m_fY, at.m_fZ);
		s_oCoop.m_sNotes += text;
	}
	bool _Docked(float x) const { return m_pShuttle->IsStopped() && std::fabs(m_pShuttle->GetEntity()->GetPosition().m_fX - x) < 0.05f; }
	// Gorvald on the pad through his course, a point at a time.
	bool _Gorvald(oCK7GameScene& scene, oSK7HeroSlot& gorvald, oCVec3 const* course, size_t count, float reach = oCRoadCoop::c_fReach)
	{
		while (m_uGorvaldNext < count && m_oCoop.WalkTo(scene, gorvald.m_pEntity, course[m_uGorvaldNext], reach))
			++m_uGorvaldNext;
		return m_uGorvaldNext >= count;
	}

	// The Slinger's throws, and each hero's hit points going down, into
	// the trace: a stone takes one (the approach's icicles two).
	void _Watch(oCK7GameScene& scene, oSK7HeroSlot& brannic, oSK7HeroSlot& gorvald)
	{
		if (!m_pSling)
			if (auto* spawn = oCoopOn<oCK7EntityCpntEnemySpawner>(scene, "QuarrySlinger"); spawn && spawn->GetSpawned().GetLength() == 1)
				if ((m_pSling = spawn->GetSpawned()[0]->FindFirstEntityCpnt(oCHashId("Sling"), false)) != nullptr)
					m_pSling->m_oActivatedSignal.Add(this, &oCQuarryCoopTestRootGs::_Thrown);
		struct
		{
			oSK7HeroSlot& m_oSlot;
			char const* m_sName;
			float& m_fHealth;
			unsigned& m_uHits;
		} const heroes[] = {{brannic, "Brannic", m_fBrannicHealth, s_oCoop.m_uBrannicHits}, {gorvald, "Gorvald", m_fGorvaldHealth, s_oCoop.m_uGorvaldHits}};
		for (auto const& hero : heroes)
		{
			float const now = hero.m_oSlot.m_pController->GetCurrentHealth();
			if (now < hero.m_fHealth)
			{
				char text[96];
				std::snprintf(text, sizeof(text), "%s loses %g, %g hit points left", hero.m_sName, hero.m_fHealth - now, now);
				oCoopTrace(text);
				_Note(text, hero.m_oSlot.m_pEntity);
				if (m_uStep >= 4 && hero.m_fHealth - now == 1.f)
					++hero.m_uHits;
			}
			hero.m_fHealth = now;
		}
		_WatchYard(scene);
	}

	// The crane's states, who holds the stone, the line gate's pushes.
	void _WatchYard(oCK7GameScene& scene)
	{
		if (!m_pCrane)
			return;
		unsigned const state = m_pCrane->GetState();
		if (state != m_uCraneState && state < std::size(c_aszCoopCraneStates))
		{
			m_uCraneState = state;
			std::string line = std::string("crane ") + c_aszCoopCraneStates[state];
			if (state == oCK7EntityCpntCraneController::SearchTarget)
				line += m_pCrane->GetTarget() == scene.GrabBrannic().m_pEntity ? " Brannic" : " Gorvald";
			oCoopTrace(line);
			_Note(line.c_str(), m_pCrane->GetEntity());
		}
		bool const holds = m_pCrane->HoldsDolmar();
		if (holds != m_bCraneHolds)
		{
			m_bCraneHolds = holds;
			oCoopTrace(holds ? "the crane takes the stone" : "the crane loses the stone");
			if (holds && m_uStep >= 8)
				s_oCoop.m_bGrabbed = true;
			if (!holds && s_oCoop.m_bGrabbed)
			{
				s_oCoop.m_bLost = s_bCoopStoneLost = true;
				s_oCoop.m_bBackWithGorvald = scene.IsDolmarAvailable();
			}
		}
		auto* shard = oCoopOn<oCK7EntityCpntCollectible>(scene, "QuarryMagnetShard");
		if (!s_oCoop.m_bFragmentTaken && shard && shard->IsCollected())
		{
			s_oCoop.m_bFragmentTaken = true;
			oCoopTrace("the Magnetic fragment taken");
		}
		if (!s_oCoop.m_bMagneticUnlocked && scene.GetFightingUpgradeUnlocked(oSK7DolmarElementalState::GetUpgrade(oSK7DolmarElementalState::Magnetic)))
		{
			s_oCoop.m_bMagneticUnlocked = true;
			oCoopTrace("the stone's Magnetic element unlocked");
		}
		if (m_pStone)
		{
			unsigned const element = unsigned(m_pStone->GetElementalState());
			if (element != m_uElement && element < std::size(c_aszCoopElements))
			{
				m_uElement = element;
				oCoopTrace(std::string("stone element ") + c_aszCoopElements[element]);
				s_oCoop.m_bStoneMagnetic = s_oCoop.m_bStoneMagnetic || element == unsigned(oSK7DolmarElementalState::Magnetic);
			}
		}
		if (m_pLine && m_pLine->IsMoving() != m_bLineMoving)
		{
			m_bLineMoving = m_pLine->IsMoving();
			oCVec3 const at = m_pLine->GetEntity()->GetPosition();
			char text[96];
			std::snprintf(text, sizeof(text), "the line gate %s (%.1f, %.1f), point %d", m_bLineMoving ? "slides from" : "stops at", at.m_fX, at.m_fZ,
				m_pLine->GetLinePointIndex());
			oCoopTrace(text);
			if (m_bLineMoving && !s_oCoop.m_auLook[eCoopSlam])
				s_oCoop.m_auLook[eCoopSlam] = m_uFrame + c_uCoopLookAhead;
			if (!m_bLineMoving)
			{
				s_oCoop.m_bLineSlid = true;
				s_oCoop.m_iLinePoint = m_pLine->GetLinePointIndex();
				s_oCoop.m_v3LineAt = at;
			}
		}
		oCK7CallRecord const& calls = scene.GrabHud().m_oCalls;
		s_oCoop.m_iBossBarsUp = int(calls.Count("ShowBossBar")) - int(calls.Count("HideBossBar"));
	}

	// Both heroes against the crane. Before it has the stone Gorvald stands
	// still under its grab; every other drop (and grabs after that) the
	// hunted hero runs out from under. While it lies with the stone both
	// strike it (each blow a try at the stone); once it has lost the stone
	// again, while it lies both strike it, its tower taking their blows.
	void _Crane(oCK7GameScene& scene, oSK7HeroSlot& brannic, oSK7HeroSlot& gorvald)
	{
		unsigned const state = m_pCrane->GetState();
		oCEntity const* target = m_pCrane->GetTarget();
		oCVec3 const crane = m_pCrane->GetEntity()->GetPosition();
		if (state == oCK7EntityCpntCraneController::SearchTarget)
			s_oCoop.m_bHunted = true;
		bool const dropping = state == oCK7EntityCpntCraneController::GrabAttack || state == oCK7EntityCpntCraneController::FallAttack ||
							  state == oCK7EntityCpntCraneController::CrushDolmarAttack;
		bool const takeIt = state == oCK7EntityCpntCraneController::GrabAttack && !s_oCoop.m_bGrabbed;
		if (state != m_uCranePlayed)
		{
			m_uCranePlayed = state;
			m_bBrannicDodge = m_bGorvaldDodge = false;
			m_asBlown.clear();
			if (dropping && !takeIt && target)
			{
				oCVec3 const at = target->GetPosition();
				oCVec3 away = c_v3CoopYardMiddle - at;
				away.m_fY = 0.f;
				if (away.GetNorm() < 2.5f)
					away = oCVec3(at.m_fX < c_v3CoopYardMiddle.m_fX ? 1.f : -1.f, 0.f, 0.f);
				oCVec3 const to = oCVec3(at.m_fX, 0.f, at.m_fZ) + away * (c_fCoopDodge / away.GetNorm());
				bool const isBrannic = target == brannic.m_pEntity;
				(isBrannic ? m_bBrannicDodge : m_bGorvaldDodge) = true;
				(isBrannic ? m_v3BrannicDodge : m_v3GorvaldDodge) = to;
				m_oWalk.Restart({isBrannic ? to : brannic.m_pEntity->GetPosition()});
				_Note(isBrannic ? "Brannic runs out from under the crane" : "Gorvald runs out from under the crane", target);
			}
			if (state == oCK7EntityCpntCraneController::OnGround && s_oCoop.m_bLost && !s_oCoop.m_auLook[eCoopLying])
			{
				s_oCoop.m_auLook[eCoopLying] = m_uFrame + c_uCoopLookAhead;
				_Note("the crane lies", m_pCrane->GetEntity());
			}
		}
		auto* tower = oCoopOn<oCEntityCpntHitPoint>(scene, "QuarryTower");
		if (m_uFrame == s_oCoop.m_auLook[eCoopLying])
			s_oCoop.m_fTowerAtLook = tower ? tower->GetHitPoint() : -1.f;
		bool const lyingWithStone = state == oCK7EntityCpntCraneController::OnGroundDolmar;
		bool const lyingBeaten = state == oCK7EntityCpntCraneController::OnGround && s_oCoop.m_bLost && s_oCoop.m_auLook[eCoopLying] &&
								 m_uFrame > s_oCoop.m_auLook[eCoopLying];
		bool const strike = lyingWithStone || lyingBeaten;
		oCVec3 const b = brannic.m_pEntity->GetPosition(), g = gorvald.m_pEntity->GetPosition();
		auto const flat = [](oCVec3 const& p, oCVec3 const& q) { return std::hypot(p.m_fX - q.m_fX, p.m_fZ - q.m_fZ); };
		// Brannic on the keys.
		if (m_bBrannicDodge)
			m_oWalk.Frame(scene);
		else if (strike && flat(b, crane) > c_fCoopStrikeReach)
		{
			m_oWalk.Restart({crane});
			m_oWalk.Frame(scene);
		}
		else
		{
			m_oWalk.Stop();
			if (strike && m_uFrame >= m_uBrannicBlow + c_uCoopBlowPeriod)
			{
				m_oKeys.Press(m_uFrame + 1, SDL_SCANCODE_L, SDLK_l);
				m_uBrannicBlow = m_uFrame;
				_Blow(lyingWithStone, "Brannic strikes the crane");
			}
		}
		// Gorvald on the pad.
		if (m_bGorvaldDodge)
			m_oCoop.WalkTo(scene, gorvald.m_pEntity, m_v3GorvaldDodge);
		else if (strike && flat(g, crane) > c_fCoopStrikeReach)
			m_oCoop.WalkTo(scene, gorvald.m_pEntity, crane, c_fCoopStrikeReach * 0.8f);
		else
		{
			m_oCoop.Stick(0.f, 0.f);
			if (strike && m_uFrame >= m_uGorvaldBlow + c_uCoopBlowPeriod)
			{
				m_oCoop.Button(SDL_CONTROLLER_BUTTON_X, true);
				m_uGorvaldBlow = m_uFrame;
				_Blow(lyingWithStone, "Gorvald strikes the crane");
			}
		}
		// Let go two frames on, whatever he does then.
		if (m_uGorvaldBlow && m_uFrame == m_uGorvaldBlow + 2)
			m_oCoop.Button(SDL_CONTROLLER_BUTTON_X, false);
		if (state == oCK7EntityCpntCraneController::Death && !s_oCoop.m_bDeath)
		{
			s_oCoop.m_bDeath = true;
			s_oCoop.m_fTowerAtEnd = tower ? tower->GetHitPoint() : -1.f;
			_Note("the crane's end", m_pCrane->GetEntity());
			m_uDeathFrame = m_uFrame;
		}
		if (s_oCoop.m_bDeath && m_uFrame > m_uDeathFrame + c_uCoopSettle)
			_Step(c_uDone);
	}
	// A blow, traced once for each hero and lying.
	void _Blow(bool withStone, char const* what)
	{
		++s_oCoop.m_uBlows;
		if (withStone)
			++s_oCoop.m_uBlowsHolding;
		std::string const line = std::string(what) + (withStone ? " holding the stone" : "");
		// Once a hero and lying: how many blows it takes is the notes'.
		if (m_asBlown.insert(line).second)
			oCoopTrace(line);
		_Note(line.c_str(), m_pCrane->GetEntity());
	}
	bool _Still(oCEntity const* hero, oCVec3& last, unsigned& count)
	{
		oCVec3 const at = hero ? hero->GetPosition() : oCVec3(0.f, 0.f, 0.f);
		bool const still = std::hypot(at.m_fX - last.m_fX, at.m_fZ - last.m_fZ) < 1e-3f;
		last = at;
		count = still ? count + 1 : 0;
		return count >= c_uCoopSettle;
	}

	void _Play(oCK7GameScene& scene, oSK7HeroSlot& brannic, oSK7HeroSlot& gorvald)
	{
		switch (m_uStep)
		{
		case 1: // The second player joins.
			if (m_oCoop.Join(scene))
			{
				s_oCoop.m_bJoined = true;
				oCoopTrace("two players");
				m_oWalk.Restart(std::vector<oCVec3>(std::begin(c_av3CoopBrannic), std::end(c_av3CoopBrannic)));
				_Step(2);
			}
			break;
		case 2: // Both up the approach to the pit's west rim.
		{
			bool const keys = m_oWalk.Frame(scene);
			bool const pad = _Gorvald(scene, gorvald, c_av3CoopGorvald, std::size(c_av3CoopGorvald));
			if (keys && pad)
			{
				s_oCoop.m_bAtRim = true;
				_Note("Brannic at the rim", brannic.m_pEntity);
				_Note("Gorvald at the rim", gorvald.m_pEntity);
				oCoopTrace("both at the pit's west rim");
				_Step(3);
			}
			break;
		}
		case 3: // The shuttle docked on the west rim: both on board.
			if (!m_bBoarding && _Docked(c_fCoopWest))
			{
				m_bBoarding = true;
				oCVec3 const slab = m_pShuttle->GetEntity()->GetPosition();
				m_v3BrannicBoard = slab + oCVec3(0.f, 0.f, c_fCoopBrannicOnSlab);
				m_v3GorvaldBoard = slab + oCVec3(0.f, 0.f, c_fCoopGorvaldOnSlab);
				m_oWalk.Restart({m_v3BrannicBoard}, 0.3f);
				m_uGorvaldNext = 0;
			}
			if (m_bBoarding)
			{
				bool const keys = m_oWalk.Frame(scene);
				bool const pad = _Gorvald(scene, gorvald, &m_v3GorvaldBoard, 1, 0.3f);
				if (keys && pad)
				{
					_Note("Brannic on board", brannic.m_pEntity);
					_Note("Gorvald on board", gorvald.m_pEntity);
					s_oCoop.m_bBoarded = brannic.m_pEntity->GetPosition().m_fY > 0.25f && gorvald.m_pEntity->GetPosition().m_fY > 0.25f;
					oCoopTrace(s_oCoop.m_bBoarded ? "both on the shuttle" : "not both on the shuttle");
					_Step(4);
				}
			}
			break;
		case 4: // Carried across the pit, the keys and the stick let go.
		{
			m_oWalk.Stop();
			m_oCoop.Stick(0.f, 0.f);
			float const x = m_pShuttle->GetEntity()->GetPosition().m_fX;
			float const b = brannic.m_pEntity->GetPosition().m_fX - x, g = gorvald.m_pEntity->GetPosition().m_fX - x;
			if (!m_pShuttle->IsStopped() && s_oCoop.m_fBrannicFrom > 90.f)
			{
				s_oCoop.m_fBrannicFrom = b;
				s_oCoop.m_fGorvaldFrom = g;
				oCoopTrace("the shuttle leaves the west rim");
			}
			if (s_oCoop.m_fBrannicFrom < 90.f && _Docked(c_fCoopEast))
			{
				s_oCoop.m_fBrannicTo = b;
				s_oCoop.m_fGorvaldTo = g;
				s_oCoop.m_bCarried = brannic.m_pEntity->GetPosition().m_fX > c_fCoopEast - 1.5f && gorvald.m_pEntity->GetPosition().m_fX > c_fCoopEast - 1.5f;
				_Note("Brannic carried", brannic.m_pEntity);
				_Note("Gorvald carried", gorvald.m_pEntity);
				oCoopTrace(s_oCoop.m_bCarried ? "the shuttle carried both over the pit" : "the shuttle left a hero behind");
				_Step(5);
			}
			break;
		}
		case 5: // On the east rim, under the Slinger's throws a while.
			if (m_uFrame > m_uStepFrame + c_uCoopUnderFire)
			{
				m_oWalk.Restart(std::vector<oCVec3>(std::begin(c_av3CoopBrannicWest), std::end(c_av3CoopBrannicWest)));
				m_uGorvaldNext = 0;
				_Step(6);
			}
			break;
		case 6: // Round the pit's north side to the yard's west side.
		{
			bool const keys = m_oWalk.IsDone() || m_oWalk.Frame(scene);
			bool const pad = _Gorvald(scene, gorvald, c_av3CoopGorvaldWest, std::size(c_av3CoopGorvaldWest));
			if (keys && !m_bOnFragment)
			{
				m_bOnFragment = true;
				if (auto* shard = oCoopOn<oCK7EntityCpntCollectible>(scene, "QuarryMagnetShard"))
					m_oWalk.Restart({shard->GrabEntity().GetPosition()}, c_fCoopOnFragment);
			}
			else if (keys && !m_bBesideGorvald && s_oCoop.m_bFragmentTaken)
			{
				// Then beside Gorvald, out of the gate's way.
				m_bBesideGorvald = true;
				m_oWalk.Restart({c_v3CoopBrannicBeside});
			}
			bool const still = _Still(brannic.m_pEntity, m_v3BrannicLast, m_uBrannicStill) & _Still(gorvald.m_pEntity, m_v3GorvaldLast, m_uGorvaldStill);
			if (m_bBesideGorvald && m_oWalk.IsDone() && pad && still)
			{
				_Note("Brannic beside Gorvald", brannic.m_pEntity);
				_Note("Gorvald by the line gate", gorvald.m_pEntity);
				oCoopTrace("both by the line gate");
				_Step(7);
			}
			break;
		}
		case 7: // Gorvald's pad: Y opens the stone's wheel, Y again picks
				// Magnetic, A held charges the stone and slams it.
		{
			unsigned const since = m_uFrame - m_uStepFrame;
			if (since == 1 || since == 3 || since == 8 || since == 10)
				m_oCoop.Button(SDL_CONTROLLER_BUTTON_Y, since == 1 || since == 8);
			if (since == 14 || since == 14 + c_uCoopCrushHold)
				m_oCoop.Button(SDL_CONTROLLER_BUTTON_A, since == 14);
			if (since > 14 + c_uCoopCrushHold && m_pLine && !m_pLine->IsMoving() && s_oCoop.m_bLineSlid)
			{
				_Note("the line gate", m_pLine->GetEntity());
				oK7SetRandomSource(&oCoopCraneDraw);
				_Step(8);
			}
			break;
		}
		case 8: // The crane's hunts, until its end.
			_Crane(scene, brannic, gorvald);
			break;
		default: break;
		}
	}

	void _Thrown(oIEntityCpnt&)
	{
		++s_oCoop.m_uThrows;
		oCoopTrace("the Slinger throws");
	}

	unsigned m_uFrame = 0, m_uStep = 0, m_uStepFrame = 0;
	size_t m_uGorvaldNext = 0;
	oIEntityCpnt* m_pSling = nullptr;
	bool m_bBoarding = false;
	float m_fBrannicHealth = 0.f, m_fGorvaldHealth = 0.f;
	oCVec3 m_v3BrannicBoard = oCVec3(0.f, 0.f, 0.f), m_v3GorvaldBoard = oCVec3(0.f, 0.f, 0.f);
	oCK7EntityCpntPlatformController* m_pShuttle = nullptr;
	oCK7EntityCpntCraneController* m_pCrane = nullptr;
	oCK7EntityCpntDolmarController* m_pStone = nullptr;
	oCK7EntityCpntMetallicMovableController* m_pLine = nullptr;
	unsigned m_uCraneState = 99, m_uCranePlayed = 99, m_uElement = 99;
	unsigned m_uBrannicStill = 0, m_uGorvaldStill = 0, m_uBrannicBlow = 0, m_uGorvaldBlow = 0, m_uDeathFrame = 0;
	bool m_bCraneHolds = false, m_bOnFragment = false, m_bBesideGorvald = false, m_bLineMoving = false, m_bBrannicDodge = false, m_bGorvaldDodge = false;
	oCVec3 m_v3BrannicLast = oCVec3(0.f, 0.f, 0.f), m_v3GorvaldLast = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3BrannicDodge = oCVec3(0.f, 0.f, 0.f), m_v3GorvaldDodge = oCVec3(0.f, 0.f, 0.f);
	std::set<std::string> m_asBlown;
	oCRoadWalk m_oWalk;
	oCRoadCoop m_oCoop;
	oCGameHarnessKeys m_oKeys;
};
oREGISTER_CLASS(oCQuarryCoopTestRootGs)
void oCQuarryCoopTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void QuarryCoopRoadRun()
	{
		s_oCoop = oSCoopSeen();
		s_bCoopStoneLost = false;
		oTK7RandomSource const previous = oK7SetRandomSource(nullptr);
		oK7SetRandomSource(previous);
		oCGameHarness harness(oCGameHarness::MakeRoot("QuarryCoopRoad"), oCQuarryCoopTestGame::c_uClassId, oCQuarryCoopTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = c_iQuarryFrameMicroseconds;
		harness.m_oDraftSize = oCUInt2(160, 90);
		oCGameHarness* self = &harness;
		// Each planned frame is read back in turn: the harness reads one,
		// kept here before the next is asked.
		harness.m_oBeforeSwap = [self](unsigned frame) {
			unsigned next = 0;
			for (unsigned k = 0; k < eCoopLookCount; ++k)
			{
				unsigned const look = s_oCoop.m_auLook[k];
				if (look == frame && frame)
				{
					oSGameHarnessRun const& last = oCGameHarness::Last();
					s_oCoop.m_aaLook[k] = last.m_aRgba;
					s_oCoop.m_uLookWidth[k] = last.m_uWidth;
					s_oCoop.m_uLookHeight[k] = last.m_uHeight;
					s_oCoop.m_uGlErrors += last.m_uGlErrors;
				}
				if (look > frame && (!next || look < next))
					next = look;
			}
			self->m_uCaptureFrame = next;
		};
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		oK7SetRandomSource(previous);
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oCoop.m_bPlay);
		ASSERT_TRUE(s_oCoop.m_bQuarry) << "the quarry came in";
		SCOPED_TRACE(s_oCoop.m_sTrace);
		SCOPED_TRACE(s_oCoop.m_sNotes);
		EXPECT_EQ(s_oCoop.m_uStep, 99u) << "the road went to its end";
		EXPECT_TRUE(s_oCoop.m_bJoined) << "the second player joined with a pad";
		EXPECT_TRUE(s_oCoop.m_bAtRim) << "both ran to the pit's west rim";
		EXPECT_TRUE(s_oCoop.m_bBoarded) << "both stepped onto the docked shuttle";
		EXPECT_TRUE(s_oCoop.m_bCarried) << "which carried both over the pit to its east rim";
		EXPECT_NEAR(s_oCoop.m_fBrannicTo, s_oCoop.m_fBrannicFrom, 0.3f) << "Brannic kept his place on its slab";
		EXPECT_NEAR(s_oCoop.m_fGorvaldTo, s_oCoop.m_fGorvaldFrom, 0.3f) << "so did Gorvald";
		EXPECT_GE(s_oCoop.m_uThrows, 2u) << "the Slinger threw at them";
		EXPECT_GE(s_oCoop.m_uBrannicHits + s_oCoop.m_uGorvaldHits, 1u) << "the Slinger's stones hit them, a hit point each";
		EXPECT_TRUE(s_oCoop.m_bFragmentTaken) << "back in the yard Brannic ran over the Magnetic fragment";
		EXPECT_TRUE(s_oCoop.m_bMagneticUnlocked) << "its event unlocked the stone's Magnetic element";
		EXPECT_TRUE(s_oCoop.m_bStoneMagnetic) << "the pad's Y, Y set the stone Magnetic";
		EXPECT_TRUE(s_oCoop.m_bLineSlid) << "the pad's A held: the slam pulled the line gate";
		EXPECT_EQ(s_oCoop.m_iLinePoint, 0) << "along its first segment, the slam's pull spent before the corner";
		EXPECT_NEAR(s_oCoop.m_v3LineAt.m_fX, -13.f, 1e-3f) << "north along the yard's west side";
		EXPECT_GT(s_oCoop.m_v3LineAt.m_fZ, 12.f) << "towards the stone on Gorvald's back";
		EXPECT_LT(s_oCoop.m_v3LineAt.m_fZ, 16.f);
		EXPECT_TRUE(s_oCoop.m_bHunted) << "the crane hunted them";
		EXPECT_TRUE(s_oCoop.m_bGrabbed) << "Gorvald standing under its grab, the crane took the stone";
		EXPECT_GE(s_oCoop.m_uBlowsHolding, 1u) << "their blows on it lying with the stone";
		EXPECT_TRUE(s_oCoop.m_bLost) << "took the stone back";
		EXPECT_TRUE(s_oCoop.m_bBackWithGorvald) << "onto Gorvald's back";
		EXPECT_EQ(s_oCoop.m_fTowerAtLook, 30.f) << "the tower whole until their blows on the crane lying without the stone";
		EXPECT_TRUE(s_oCoop.m_bDeath) << "which went to its tower, whose end raised \"BOSS_DESTROYED\"";
		EXPECT_EQ(s_oCoop.m_fTowerAtEnd, 0.f) << "the tower's hit points gone";
		EXPECT_EQ(s_oCoop.m_iBossBarsUp, 0) << "and the boss bar with the crane";
		EXPECT_TRUE(oRoadTraceMatches("Quarry.trace", s_oCoop.m_sTrace));
		EXPECT_EQ(s_oCoop.m_uGlErrors, 0u);
		for (unsigned k = 0; k < eCoopLookCount; ++k)
		{
			EXPECT_NE(s_oCoop.m_auLook[k], 0u) << c_aszCoopLooks[k] << " planned";
			if (s_oCoop.m_auLook[k])
			{
				EXPECT_TRUE(oRoadFrameMatches(c_aszCoopLooks[k], s_oCoop.m_aaLook[k], s_oCoop.m_uLookWidth[k], s_oCoop.m_uLookHeight[k],
					c_uQuarryWidth, c_uQuarryHeight));
			}
		}
	}
} // namespace

TEST(QuarryRoad, TwoPlayersRideTheShuttleOverThePitUnderTheSlingersStones) { oGAME_HARNESS_ISOLATED(QuarryCoopRoadRun); }
