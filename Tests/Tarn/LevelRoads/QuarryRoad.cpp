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
// their places on the slab. What happened, in order, matches
// Data/Quarry.trace.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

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
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/World/oK7EntityCpntDolmarController.h"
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
	constexpr unsigned c_uCoopLastFrame = 1600;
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

	struct oSCoopSeen
	{
		bool m_bPlay = false, m_bQuarry = false, m_bJoined = false, m_bAtRim = false, m_bBoarded = false, m_bCarried = false;
		unsigned m_uStep = 0, m_uBrannicHits = 0, m_uGorvaldHits = 0, m_uThrows = 0;
		float m_fBrannicFrom = 99.f, m_fBrannicTo = -99.f, m_fGorvaldFrom = 99.f, m_fGorvaldTo = -99.f;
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
	void oCoopTrace(std::string const& line) { s_oCoop.m_sTrace += line + "\n"; }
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
		bool const stuck = m_uStep && m_uFrame > m_uStepFrame + c_uCoopStepLimit;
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
				_Step(c_uDone);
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
	oCRoadWalk m_oWalk;
	oCRoadCoop m_oCoop;
};
oREGISTER_CLASS(oCQuarryCoopTestRootGs)
void oCQuarryCoopTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void QuarryCoopRoadRun()
	{
		s_oCoop = oSCoopSeen();
		oCGameHarness harness(oCGameHarness::MakeRoot("QuarryCoopRoad"), oCQuarryCoopTestGame::c_uClassId, oCQuarryCoopTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = c_iQuarryFrameMicroseconds;
		harness.m_oDraftSize = oCUInt2(160, 90);
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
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
		EXPECT_TRUE(oRoadTraceMatches("Quarry.trace", s_oCoop.m_sTrace));
	}
} // namespace

TEST(QuarryRoad, TwoPlayersRideTheShuttleOverThePitUnderTheSlingersStones) { oGAME_HARNESS_ISOLATED(QuarryCoopRoadRun); }
