// The quarry's yard played on the keys, as TarnGame plays it: the game
// harness (GameHarness.h) runs the game headless on a copy of the cooked
// TarnResources/ at 640 x 360, frames of 1/20 s; the root state pushes the
// play state on "Levels/Quarry/Quarry.level.ot", where the level's heroes
// (Brannic on the keys, Gorvald and the dog his partners) stand at the
// entrance. Brannic runs up the approach into the yard and over the
// Magnetic fragment in its south-west corner: the stone's Magnetic element
// is unlocked. The player swaps to Gorvald (the swap key, Tab), runs him
// south-east of the magnet gate, opens the stone's wheel (Q), picks
// Magnetic (4) and holds the crush key (K): the stone comes onto his back,
// charges to its full and is slammed; the gate, within the slam's 5 m,
// slides its 4 m east. Back on Brannic (Tab), the player waits for the
// crane: when it falls on him he runs out from under it, and once it lies
// on the ground he runs back and strikes it (the attack key, L): its tower
// takes the blow and its end raises "BOSS_DESTROYED", which ends the crane
// (Death, the boss bar gone). Then he runs to the pit's west rim, steps onto
// the shuttle once it docks there and, the keys let go, rides it over the
// pit to the east rim, keeping his place on its slab.
//
// Every draw of the game's random wrapper is 999 (the crane's longest idle
// and hunt, its fall rather than its grab, hero 1 hunted), so that the
// trace of what happened, in order, matches Data/QuarryKeys.trace, and the
// frame 30 frames after the crane landed before Brannic matches
// Data/QuarryKeys.png (every channel within 3, at most 0.5 % of the pixels
// off). Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='QuarryKeysRoad.*'

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "RoadTrace.h"
#include "RoadWalk.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/World/oK7EntityCpntCollectible.h"
#include "Tarn/World/oK7EntityCpntCraneController.h"
#include "Tarn/World/oK7EntityCpntDolmarController.h"
#include "Tarn/World/oK7EntityCpntMetallicMovableController.h"
#include "Tarn/World/oK7EntityCpntPlatformController.h"

namespace
{
	constexpr unsigned c_uKeysWidth = 640;
	constexpr unsigned c_uKeysHeight = 360;
	constexpr long long c_iKeysFrameMicroseconds = 50000;
	constexpr unsigned c_uKeysLastFrame = 3000;
	// The frames between the crane's landing and the frame read back (known
	// that far ahead, drawn at full size), and between two blows.
	constexpr unsigned c_uKeysLyingLook = 30;
	constexpr unsigned c_uKeysBlowPeriod = 8;
	// Frames Gorvald holds the crush key: past the stone's load delay and
	// its 1.5 s of charge, after which it is slammed by itself.
	constexpr unsigned c_uKeysCrushHold = 45;
	// Frames a hero stands still before the next step.
	constexpr unsigned c_uKeysSettle = 10;
	oCResourceRef const c_rrKeysQuarry(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot"));
	// Up the approach west of its geyser and tent, east of its crate stack,
	// into the yard towards the fragment, then onto it (within the
	// pickup's 0.4 m, his feet on the floor under it).
	oCVec3 const c_av3KeysToFragment[] = {oCVec3(-1.f, 0.f, -14.f), oCVec3(-1.f, 0.f, -1.f), oCVec3(-9.f, 0.f, 4.f)};
	constexpr float c_fKeysOnFragment = 0.2f;
	// Frames a step may take before the road gives up.
	constexpr unsigned c_uKeysStepLimit = 800;
	// Gorvald's place for the slam: 3.6 m south-east of the gate, out of
	// its way east.
	oCVec3 const c_v3KeysSlamAt(-7.f, 0.f, 4.5f);
	// The shuttle's rims: Brannic boards it docked on the west one (its
	// slab from x = 1 to 3) and rides it to the east one.
	oCVec3 const c_v3KeysBoardFrom(-0.5f, 0.f, 6.f);
	constexpr float c_fKeysShuttleWest = 2.f, c_fKeysShuttleEast = 10.f;
	// Where Brannic waits for the crane, in the open yard.
	oCVec3 const c_v3KeysWait(0.f, 0.f, 6.f);
	// How far he runs out from under the crane's fall, and how near he
	// comes to it on the ground to strike (m).
	constexpr float c_fKeysDodge = 5.f;
	constexpr float c_fKeysStrikeReach = 1.6f;

	int oKeysDraw() { return 999; }

	char const* const c_aszKeysCraneStates[] = {"None", "Idle", "SearchTarget", "GrabAttack", "FallAttack", "CrushDolmarAttack", "OnGround",
		"OnGroundDolmar", "Raise", "Death"};
	char const* const c_aszKeysHandles[] = {"OnGround", "Activated", "Carried", "ActivatedFullCharge"};
	char const* const c_aszKeysElements[] = {"Rock", "Ice", "Magnetic", "Fire"};

	struct oSKeysSeen
	{
		bool m_bPlay = false, m_bQuarry = false;
		bool m_bFragmentTaken = false, m_bMagneticUnlocked = false;
		bool m_bGorvaldOnKeys = false, m_bBrannicBack = false;
		bool m_bStoneMagnetic = false, m_bSlammedFull = false, m_bGateMoved = false;
		float m_fGateFrom = 0.f, m_fGateTo = 0.f;
		bool m_bHuntedBrannic = false, m_bDodged = false;
		unsigned m_uLandedFrame = 0, m_uLookFrame = 0, m_uBlows = 0;
		float m_fDodgeDistance = 0.f;
		float m_fTowerAtLook = -1.f, m_fTowerAtEnd = -1.f;
		bool m_bDeath = false;
		bool m_bBoarded = false, m_bCarried = false;
		// His place on the slab as the ride starts and as it ends (m east of
		// its centre).
		float m_fOnBoardFrom = 99.f, m_fOnBoardTo = -99.f;
		int m_iBossBarsUp = 0;
		unsigned m_uStep = 0;
		std::string m_sTrace;
		// Where things stood when a step ended, for a failure's message.
		std::string m_sNotes;
	};
	oSKeysSeen s_oKeys;

	template <class T>
	T* oKeysOn(oCGameScene& scene, char const* name)
	{
		auto* spawner = static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStr<char>(name), oCEntitySpawnerGo::c_uClassId));
		oCEntity* entity = spawner ? spawner->GetEntity() : nullptr;
		return entity ? static_cast<T*>(entity->FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), oCHashId(), false)) : nullptr;
	}
	float oKeysFlat(oCVec3 const& a, oCVec3 const& b) { return std::hypot(a.m_fX - b.m_fX, a.m_fZ - b.m_fZ); }
	void oKeysTrace(char const* line) { s_oKeys.m_sTrace += std::string(line) + "\n"; }
} // namespace

oROAD_TEST_GAME(oCQuarryKeysTestGame, 0x7E5A13C0, c_uKeysWidth, c_uKeysHeight)

// The root without its front end: play pushed on the quarry.
class oCQuarryKeysTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCQuarryKeysTestRootGs, oCK7RootGs, 0x7E5A13C1)
public:
	oCQuarryKeysTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		m_oKeys.Frame(m_uFrame);
		bool const stuck = m_uStep && m_uFrame > m_uStepFrame + c_uKeysStepLimit;
		if (m_uFrame > c_uKeysLastFrame || stuck || (m_uStep == 6 && m_uFrame > m_uStepFrame + c_uKeysSettle))
		{
			m_oWalk.Stop();
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrKeysQuarry))
		{
			s_oKeys.m_bPlay = true;
			return;
		}
		m_pCrane = oKeysOn<oCK7EntityCpntCraneController>(scene, "QuarryCrane");
		m_pStone = oKeysOn<oCK7EntityCpntDolmarController>(scene, "QuarryStone");
		m_pGate = oKeysOn<oCK7EntityCpntMetallicMovableController>(scene, "QuarryMagnetGate");
		m_pShuttle = oKeysOn<oCK7EntityCpntPlatformController>(scene, "QuarryShuttle");
		oSK7HeroSlot& brannic = scene.GrabBrannic();
		oSK7HeroSlot& gorvald = scene.GrabGorvald();
		if (!m_pCrane || !m_pStone || !m_pGate || !m_pShuttle || !brannic.m_pController || !gorvald.m_pController || !scene.GetGameCamera())
			return;
		if (!s_oKeys.m_bQuarry)
		{
			s_oKeys.m_bQuarry = true;
			s_oKeys.m_fGateFrom = s_oKeys.m_fGateTo = m_pGate->GetEntity()->GetPosition().m_fX;
			m_oWalk.Restart(std::vector<oCVec3>(std::begin(c_av3KeysToFragment), std::end(c_av3KeysToFragment)));
			_Step(1);
		}
		_Watch(scene);
		_Play(scene, brannic, gorvald);
	}

private:
	void _Step(unsigned step)
	{
		m_uStep = step;
		s_oKeys.m_uStep = step;
		m_uStepFrame = m_uFrame;
	}
	bool _Docked(float x) const
	{
		return m_pShuttle->IsStopped() && std::fabs(m_pShuttle->GetEntity()->GetPosition().m_fX - x) < 0.05f;
	}
	void _Note(char const* what, oCEntity const* hero)
	{
		char text[128];
		oCVec3 const at = hero ? hero->GetPosition() : oCVec3(0.f, 0.f, 0.f);
		std::snprintf(text, sizeof(text), "frame %u, %s at (%.2f, %.2f, %.2f)\n", m_uFrame, what, at.m_fX, at.m_fY, at.m_fZ);
		s_oKeys.m_sNotes += text;
	}
	bool _Still(oCEntity const* hero)
	{
		oCVec3 const at = hero ? hero->GetPosition() : oCVec3(0.f, 0.f, 0.f);
		bool const still = oKeysFlat(at, m_v3Last) < 1e-3f;
		m_v3Last = at;
		m_uStill = still ? m_uStill + 1 : 0;
		return m_uStill >= c_uKeysSettle;
	}

	// What changed this frame, into the trace.
	void _Watch(oCK7GameScene& scene)
	{
		unsigned const magnetic = oSK7DolmarElementalState::GetUpgrade(oSK7DolmarElementalState::Magnetic);
		auto* shard = oKeysOn<oCK7EntityCpntCollectible>(scene, "QuarryMagnetShard");
		if (!s_oKeys.m_bFragmentTaken && shard && shard->IsCollected())
		{
			s_oKeys.m_bFragmentTaken = true;
			oKeysTrace("the Magnetic fragment taken");
		}
		if (!s_oKeys.m_bMagneticUnlocked && scene.GetFightingUpgradeUnlocked(magnetic))
		{
			s_oKeys.m_bMagneticUnlocked = true;
			oKeysTrace("the stone's Magnetic element unlocked");
		}
		unsigned const handle = unsigned(m_pStone->GetHandleState()), element = unsigned(m_pStone->GetElementalState());
		if (handle != m_uHandle && handle < 4)
		{
			m_uHandle = handle;
			oKeysTrace((std::string("stone ") + c_aszKeysHandles[handle]).c_str());
			if (handle == unsigned(oSK7DolmarHandleState::ActivatedFullCharge))
				s_oKeys.m_bSlammedFull = s_oKeys.m_bSlammedFull || s_oKeys.m_bStoneMagnetic;
		}
		if (element != m_uElement && element < 4)
		{
			m_uElement = element;
			oKeysTrace((std::string("stone element ") + c_aszKeysElements[element]).c_str());
			s_oKeys.m_bStoneMagnetic = element == unsigned(oSK7DolmarElementalState::Magnetic);
		}
		// The binary gate goes to its far place and, its return time later,
		// back home: its farthest place east counts.
		bool const moving = m_pGate->IsMoving();
		float const x = m_pGate->GetEntity()->GetPosition().m_fX;
		s_oKeys.m_fGateTo = std::fmax(s_oKeys.m_fGateTo, x);
		if (moving != m_bGateMoving)
		{
			m_bGateMoving = moving;
			char text[64];
			std::snprintf(text, sizeof(text), "the gate %s %.1f m east", moving ? "moves from" : "stops", x - s_oKeys.m_fGateFrom);
			oKeysTrace(text);
			s_oKeys.m_bGateMoved = s_oKeys.m_bGateMoved || s_oKeys.m_fGateTo > s_oKeys.m_fGateFrom + 1.f;
		}
		unsigned const state = m_pCrane->GetState();
		if (state != m_uCraneState && state <= oCK7EntityCpntCraneController::Death)
		{
			m_uCraneState = state;
			std::string line = std::string("crane ") + c_aszKeysCraneStates[state];
			if (state == oCK7EntityCpntCraneController::SearchTarget)
				line += m_pCrane->GetTarget() == scene.GrabBrannic().m_pEntity ? " Brannic" : " Gorvald";
			oKeysTrace(line.c_str());
		}
		oCK7CallRecord const& calls = scene.GrabHud().m_oCalls;
		s_oKeys.m_iBossBarsUp = int(calls.Count("ShowBossBar")) - int(calls.Count("HideBossBar"));
	}

	void _Play(oCK7GameScene& scene, oSK7HeroSlot& brannic, oSK7HeroSlot& gorvald)
	{
		unsigned const since = m_uFrame - m_uStepFrame;
		switch (m_uStep)
		{
		case 1: // Brannic into the yard, then onto the fragment.
			if (m_oWalk.Frame(scene) && !m_bOnFragment)
			{
				m_bOnFragment = true;
				_Note("Brannic in the yard", brannic.m_pEntity);
				if (auto* shard = oKeysOn<oCK7EntityCpntCollectible>(scene, "QuarryMagnetShard"))
					m_oWalk.Restart({shard->GrabEntity().GetPosition()}, c_fKeysOnFragment);
			}
			if (m_bOnFragment && m_oWalk.IsDone() && _Still(brannic.m_pEntity))
			{
				_Note("Brannic on the fragment", brannic.m_pEntity);
				m_oKeys.Press(m_uFrame + 1, SDL_SCANCODE_TAB, SDLK_TAB);
				_Step(2);
			}
			break;
		case 2: // The swap: Gorvald on the keys.
			if (gorvald.m_pController->m_bHasFirstPad && gorvald.m_pController->m_bPlayerMachineActive)
			{
				s_oKeys.m_bGorvaldOnKeys = true;
				oKeysTrace("Gorvald on the keys");
				// Still on the approach (his follow may have left him behind),
				// he takes Brannic's way into the yard, clear of the crate stack.
				if (gorvald.m_pEntity->GetPosition().m_fZ < c_av3KeysToFragment[1].m_fZ)
					m_oWalk.Restart({c_av3KeysToFragment[0], c_av3KeysToFragment[1], c_v3KeysSlamAt});
				else
					m_oWalk.Restart({c_v3KeysSlamAt});
				_Step(3);
			}
			break;
		case 3: // Gorvald to his place, then the wheel and its Magnetic.
			if (m_oWalk.FrameOf(scene, gorvald.m_pEntity) && _Still(gorvald.m_pEntity))
			{
				_Note("Gorvald at the gate", gorvald.m_pEntity);
				m_oKeys.Press(m_uFrame + 1, SDL_SCANCODE_Q, SDLK_q);
				m_oKeys.Press(m_uFrame + 5, SDL_SCANCODE_4, SDLK_4);
				_Step(4);
			}
			break;
		case 4: // The crush key held: the stone charged, then slammed.
			if (since == 10 || since == 10 + c_uKeysCrushHold)
				oGameHarnessPushKey(SDL_SCANCODE_K, SDLK_k, since == 10);
			if (since > 10 + c_uKeysCrushHold && s_oKeys.m_fGateTo > s_oKeys.m_fGateFrom + 3.9f)
			{
				_Note("the gate", m_pGate->GetEntity());
				m_oKeys.Press(m_uFrame + 1, SDL_SCANCODE_TAB, SDLK_TAB);
				_Step(5);
			}
			break;
		case 5: // Back on Brannic, who waits for the crane in the open.
			if (brannic.m_pController->m_bHasFirstPad && brannic.m_pController->m_bPlayerMachineActive && !s_oKeys.m_bBrannicBack)
			{
				s_oKeys.m_bBrannicBack = true;
				oKeysTrace("Brannic on the keys");
				m_oWalk.Restart({c_v3KeysWait});
			}
			if (s_oKeys.m_bBrannicBack)
				_Crane(scene, brannic);
			break;
		case 7: // Brannic by the west rim until the shuttle docks there, then on board.
			if (m_oWalk.FrameOf(scene, brannic.m_pEntity) && !m_bBoarding && _Docked(c_fKeysShuttleWest))
			{
				m_bBoarding = true;
				m_oWalk.Restart({m_pShuttle->GetEntity()->GetPosition()}, 0.3f);
			}
			if (m_bBoarding && m_oWalk.IsDone())
			{
				_Note("Brannic on board", brannic.m_pEntity);
				s_oKeys.m_bBoarded = brannic.m_pEntity->GetPosition().m_fY > 0.25f;
				oKeysTrace(s_oKeys.m_bBoarded ? "Brannic on the shuttle" : "Brannic by the shuttle");
				_Step(8);
			}
			break;
		case 8: // Carried across the pit, the keys let go.
		{
			m_oWalk.Stop();
			float const onBoard = brannic.m_pEntity->GetPosition().m_fX - m_pShuttle->GetEntity()->GetPosition().m_fX;
			if (!m_pShuttle->IsStopped() && s_oKeys.m_fOnBoardFrom > 90.f)
				s_oKeys.m_fOnBoardFrom = onBoard;
			if (s_oKeys.m_fOnBoardFrom < 90.f && _Docked(c_fKeysShuttleEast))
			{
				s_oKeys.m_fOnBoardTo = onBoard;
				s_oKeys.m_bCarried = brannic.m_pEntity->GetPosition().m_fX > c_fKeysShuttleEast - 1.5f;
				_Note("Brannic carried", brannic.m_pEntity);
				oKeysTrace(s_oKeys.m_bCarried ? "the shuttle carried Brannic over the pit" : "the shuttle left Brannic behind");
				_Step(6);
			}
			break;
		}
		default:
			m_oWalk.Stop();
			break;
		}
	}

	// Out from under its fall, back to it once it lies, and the blows.
	void _Crane(oCK7GameScene& scene, oSK7HeroSlot& brannic)
	{
		unsigned const state = m_pCrane->GetState();
		oCVec3 const hero = brannic.m_pEntity->GetPosition();
		oCVec3 const crane = m_pCrane->GetEntity()->GetPosition();
		if (state == oCK7EntityCpntCraneController::SearchTarget && m_pCrane->GetTarget() == brannic.m_pEntity)
			s_oKeys.m_bHuntedBrannic = true;
		if (state == oCK7EntityCpntCraneController::FallAttack && s_oKeys.m_bHuntedBrannic && !m_bDodging)
		{
			// North, towards the yard's middle, clear of the pit east of him.
			m_bDodging = true;
			float const side = hero.m_fZ < 16.f ? 1.f : -1.f;
			m_oWalk.Restart({oCVec3(hero.m_fX, 0.f, hero.m_fZ + side * c_fKeysDodge)});
		}
		if (state == oCK7EntityCpntCraneController::OnGround && m_bDodging && !s_oKeys.m_uLandedFrame)
		{
			s_oKeys.m_uLandedFrame = m_uFrame;
			s_oKeys.m_uLookFrame = m_uFrame + c_uKeysLyingLook;
			s_oKeys.m_fDodgeDistance = oKeysFlat(hero, crane);
			s_oKeys.m_bDodged = brannic.m_pController->GetCurrentHealth() >= m_fHealthBeforeFall;
			_Note("Brannic at the landing", brannic.m_pEntity);
			_Note("the crane landed", m_pCrane->GetEntity());
			oKeysTrace(s_oKeys.m_bDodged ? "Brannic out from under the crane" : "the crane fell on Brannic");
		}
		if (!s_oKeys.m_uLandedFrame)
			m_fHealthBeforeFall = brannic.m_pController->GetCurrentHealth();
		auto* tower = oKeysOn<oCEntityCpntHitPoint>(scene, "QuarryTower");
		if (m_uFrame == s_oKeys.m_uLookFrame)
			s_oKeys.m_fTowerAtLook = tower ? tower->GetHitPoint() : -1.f;
		if (s_oKeys.m_uLookFrame && m_uFrame > s_oKeys.m_uLookFrame && state == oCK7EntityCpntCraneController::OnGround)
		{
			if (oKeysFlat(hero, crane) > c_fKeysStrikeReach)
				m_oWalk.Restart({crane});
			else if (m_uFrame >= m_uLastBlow + c_uKeysBlowPeriod)
			{
				m_oWalk.Stop();
				m_oKeys.Press(m_uFrame + 1, SDL_SCANCODE_L, SDLK_l);
				m_uLastBlow = m_uFrame;
				++s_oKeys.m_uBlows;
				oKeysTrace("Brannic strikes the crane");
			}
		}
		if (state == oCK7EntityCpntCraneController::Death && !s_oKeys.m_bDeath)
		{
			s_oKeys.m_bDeath = true;
			s_oKeys.m_fTowerAtEnd = tower ? tower->GetHitPoint() : -1.f;
			m_oWalk.Restart({c_v3KeysBoardFrom});
			_Step(7);
			return;
		}
		m_oWalk.FrameOf(scene, brannic.m_pEntity);
	}

	unsigned m_uFrame = 0, m_uStep = 0, m_uStepFrame = 0, m_uStill = 0, m_uLastBlow = 0;
	unsigned m_uHandle = 99, m_uElement = 99, m_uCraneState = 99;
	bool m_bGateMoving = false, m_bDodging = false, m_bOnFragment = false, m_bBoarding = false;
	float m_fHealthBeforeFall = 0.f;
	oCVec3 m_v3Last = oCVec3(0.f, 0.f, 0.f);
	oCK7EntityCpntCraneController* m_pCrane = nullptr;
	oCK7EntityCpntDolmarController* m_pStone = nullptr;
	oCK7EntityCpntMetallicMovableController* m_pGate = nullptr;
	oCK7EntityCpntPlatformController* m_pShuttle = nullptr;
	oCRoadWalk m_oWalk;
	oCGameHarnessKeys m_oKeys;
};
oREGISTER_CLASS(oCQuarryKeysTestRootGs)
void oCQuarryKeysTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void QuarryKeysRoadRun()
	{
		s_oKeys = oSKeysSeen();
		oTK7RandomSource const previous = oK7SetRandomSource(&oKeysDraw);
		oCGameHarness harness(oCGameHarness::MakeRoot("QuarryKeysRoad"), oCQuarryKeysTestGame::c_uClassId, oCQuarryKeysTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = c_iKeysFrameMicroseconds;
		harness.m_oDraftSize = oCUInt2(160, 90);
		oCGameHarness* self = &harness;
		harness.m_oBeforeSwap = [self](unsigned) {
			if (s_oKeys.m_uLookFrame)
				self->m_uCaptureFrame = s_oKeys.m_uLookFrame;
		};
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		oK7SetRandomSource(previous);
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oKeys.m_bPlay);
		ASSERT_TRUE(s_oKeys.m_bQuarry) << "the quarry came in";
		SCOPED_TRACE(s_oKeys.m_sTrace);
		SCOPED_TRACE(s_oKeys.m_sNotes);
		EXPECT_EQ(s_oKeys.m_uStep, 6u) << "the road went to its end";
		EXPECT_TRUE(s_oKeys.m_bFragmentTaken) << "Brannic ran over the fragment";
		EXPECT_TRUE(s_oKeys.m_bMagneticUnlocked) << "its event unlocked the Magnetic element";
		EXPECT_TRUE(s_oKeys.m_bGorvaldOnKeys) << "the swap key gave the keys to Gorvald";
		EXPECT_TRUE(s_oKeys.m_bStoneMagnetic) << "the wheel's 4 set the stone Magnetic";
		EXPECT_TRUE(s_oKeys.m_bSlammedFull) << "the crush key held: a full slam";
		EXPECT_TRUE(s_oKeys.m_bGateMoved) << "the gate within its reach moved";
		EXPECT_NEAR(s_oKeys.m_fGateTo - s_oKeys.m_fGateFrom, 4.f, 0.05f) << "as far as its 4 m east";
		EXPECT_TRUE(s_oKeys.m_bBrannicBack) << "and back to Brannic";
		EXPECT_TRUE(s_oKeys.m_bHuntedBrannic) << "draws of 999: the crane hunts hero 1";
		ASSERT_NE(s_oKeys.m_uLandedFrame, 0u) << "the crane fell and lay on the ground";
		EXPECT_TRUE(s_oKeys.m_bDodged) << "he ran out from under it: no hit point lost";
		EXPECT_GT(s_oKeys.m_fDodgeDistance, 1.5f) << "clear of its body when it landed";
		EXPECT_EQ(s_oKeys.m_fTowerAtLook, 30.f) << "the tower whole until his blow";
		EXPECT_TRUE(s_oKeys.m_bDeath) << "his blow on the lying crane went to its tower, whose end raised \"BOSS_DESTROYED\"";
		EXPECT_GE(s_oKeys.m_uBlows, 1u);
		EXPECT_EQ(s_oKeys.m_fTowerAtEnd, 0.f) << "the tower's hit points gone";
		EXPECT_EQ(s_oKeys.m_iBossBarsUp, 0) << "and the boss bar with the crane";
		EXPECT_TRUE(s_oKeys.m_bBoarded) << "he stepped onto the docked shuttle";
		EXPECT_TRUE(s_oKeys.m_bCarried) << "which carried him over the pit to its east rim";
		EXPECT_NEAR(s_oKeys.m_fOnBoardTo, s_oKeys.m_fOnBoardFrom, 0.1f) << "keeping his place on its slab";

		EXPECT_TRUE(oRoadTraceMatches("QuarryKeys.trace", s_oKeys.m_sTrace));

		EXPECT_TRUE(oRoadRunMatches(run, "QuarryKeys.png", c_uKeysWidth, c_uKeysHeight));
	}
} // namespace

TEST(QuarryKeysRoad, TheHeroesUnlockMagneticSlamTheGateAndBeatTheCraneOnTheKeys) { oGAME_HARNESS_ISOLATED(QuarryKeysRoadRun); }
