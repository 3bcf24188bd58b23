// The grab and throw on the keys in the arena, played as TarnGame plays it
// (GameHarness.h, 640 x 360, frames of 1/20 s). "New game" brings the first
// play level; Brannic runs on the arrow keys through the gate and up the
// road into the arena, where the heroes come in at the entrance and the
// first wave's three Grunts come; the grab lesson there unlocks both
// heroes' grabs as they come in. He walks by the ring's south to its
// middle, and fights as a player does (RoadFight.h): his blows on the
// Grunts fill the combo gauge. Once it holds the combo mode's 20 (its
// minimum of 15 and its cost of 5) and a Grunt stands within his grab's
// reach, he turns the mode on (Y), grabs (P, held) and lets go: the held
// Grunt is thrown along his facing. The road stands the two others in a
// line ahead of the thrown one as it leaves (a player lines them up by
// walking round them; the road places them so that the trace is known):
// it strikes both, which tumble (Hitted), and flies on across the ring,
// bouncing off its walls until the fourth bounce leaves it stunned.
//
// The trace of Brannic's states, the gauge at each blow and at the mode,
// the Grunts' states and the thrown one's bounces matches
// Data/ArenaThrow.trace; the frame a few frames after the throw (the thrown
// Grunt among the two it strikes) matches Data/ArenaThrow.png. Regenerate
// with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='ArenaThrowRoad.*'

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadFight.h"
#include "RoadPlayer.h"
#include "RoadTrace.h"
#include "RoadWalk.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/Heroes/oK7HeroController.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCThrowHero;

	constexpr unsigned c_uThrowWidth = 640;
	constexpr unsigned c_uThrowHeight = 360;
	constexpr long long c_iThrowFrameMicroseconds = 50000;
	constexpr unsigned c_uThrowLastFrame = 3000;
	// The first play level's gate, and up the road beyond the detector there.
	constexpr float c_fThrowGateZ = 6.f;
	constexpr float c_fThrowBeyondZ = 29.5f;
	// A point in the ring's south, then the ring's middle (off the
	// origin), where every throw has 13 m of floor ahead.
	oCVec3 const c_v3ThrowSouth(-1.5f, 0.f, -10.f);
	oCVec3 const c_v3ThrowMiddle(0.5f, 0.f, -0.5f);
	// The grab upgrade of Brannic; the combo mode's minimum and cost.
	constexpr unsigned c_uThrowBrannicGrab = 7;
	constexpr float c_fThrowModeGauge = 20.f;
	// A Grunt this near is within the grab detector's 1.8 m.
	constexpr float c_fThrowGrabReach = 1.5f;
	// How long P is held (frames): the grab holds the Grunt that long.
	constexpr unsigned c_uThrowHold = 20;
	// The two others stand this far ahead of the thrown one (m).
	constexpr float c_afThrowLine[2] = {2.5f, 5.f};
	// The frame read back, after the mode key: the throw starts 30 frames
	// after it, and 4 frames on the thrown Grunt meets the first ahead.
	constexpr unsigned c_uThrowLook = 34;
	// Frames after the thrown Grunt's throw ended, to see the others land.
	constexpr unsigned c_uThrowAfter = 40;
	constexpr unsigned c_uThrowGrunts = 3;
	// Every draw (out of 1000) 999: no second attacker at once.
	int oThrowDraw() { return 999; }
	constexpr unsigned c_uThrowSeed = 168;

	char const* const c_aszThrowStates[oSK7EnemyState::Count] = {"Base", "Surprised", "Alert", "TargetFound", "Formation", "Aggro",
		"MoveToAttack", "Attack", "Stun", "Hitted", "Iced", "Parrying", "OnFire", "Flying", "Throwed", "Absence", "Dead", "Carried", "Fleeing",
		"ForcedToMove", "CinematicMoveTo", "CinematicPlayAnim", "EntitySleep"};

	struct oSThrowGrunt
	{
		oCEntity* m_pEntity = nullptr;
		oCK7EntityCpntCrazyEnemyController* m_pBrain = nullptr;
		oSK7EnemyState::EType m_eState = oSK7EnemyState::Count;
		unsigned m_uBounces = 0;
		bool m_bHitted = false; // since the throw began
	};
	struct oSThrowSeen
	{
		bool m_bPlay = false, m_bArena = false, m_bLesson = false;
		bool m_bModeOn = false, m_bRefused = false;
		int m_iHeld = -1; // the Grunt carried, then thrown
		unsigned m_uModeFrame = 0, m_uThrowFrame = 0, m_uThrowEnd = 0, m_uLookFrame = 0;
		unsigned m_uBlows = 0;
		float m_fGaugeAtMode = -1.f;
		std::vector<oSThrowGrunt> m_aGrunts;
		std::string m_sHeroState;
		std::string m_sTrace;
	};
	oSThrowSeen s_oThrow;

	template <class T>
	T* oThrowFind(oCEntity& entity, char const* name)
	{
		return static_cast<T*>(entity.FindFirstEntityCpnt(oCHashId(name), false));
	}
	std::string oThrowNumber(float value)
	{
		char text[32];
		std::snprintf(text, sizeof(text), "%.1f", double(value));
		return text;
	}
} // namespace

oROAD_TEST_GAME(oCArenaThrowTestGame, 0x7E5A14B0, c_uThrowWidth, c_uThrowHeight)

// The root without its front end: play pushed as "New game" pushes it.
class oCArenaThrowTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCArenaThrowTestRootGs, oCK7RootGs, 0x7E5A14B1)
public:
	oCArenaThrowTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		m_oKeys.Frame(m_uFrame);
		if (m_uFrame > c_uThrowLastFrame || (s_oThrow.m_uThrowEnd && m_uFrame > s_oThrow.m_uThrowEnd + c_uThrowAfter))
		{
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (m_uFrame == 1)
			srand(c_uThrowSeed);
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrK7FirstPlayLevel))
		{
			s_oThrow.m_bPlay = true;
			return;
		}
		auto* spawnerGo =
			static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("GruntSpawner"), oCEntitySpawnerGo::c_uClassId));
		oCEntity* entity = spawnerGo ? spawnerGo->GetEntity() : nullptr;
		if (!entity)
		{
			// On the road: into the gate, then up the road beyond it.
			m_oWalk.Frame(scene);
			return;
		}
		auto* wave = oThrowFind<oCK7EntityCpntEnemyWave>(*entity, "Wave");
		oCThrowHero* brannic = scene.GrabBrannic().m_pController;
		oCEntity* hero = oCRoadWalk::Hero(scene);
		if (!wave || !brannic || !hero)
			return;
		if (!s_oThrow.m_bArena)
		{
			s_oThrow.m_bArena = true;
			s_oThrow.m_sTrace += "arena gauge " + oThrowNumber(brannic->GetComboGauge()) + "\n";
			m_oWalk.Restart({c_v3ThrowSouth, c_v3ThrowMiddle});
		}
		_LookAtHero(*brannic);
		_LookAtGrunts(*wave);
		if (!s_oThrow.m_bLesson && scene.GetFightingUpgradeUnlocked(c_uBrannicGrab()))
		{
			s_oThrow.m_bLesson = true;
			s_oThrow.m_sTrace += "lesson: grab unlocked\n";
		}
		// To the ring's middle by its south, then the fight.
		if (!m_oWalk.IsDone())
		{
			m_oWalk.Frame(scene);
			return;
		}
		std::vector<oCEntity*> enemies;
		for (oSThrowGrunt const& g : s_oThrow.m_aGrunts)
			enemies.push_back(g.m_pEntity);
		if (m_uStep == 0)
		{
			// Blows until the gauge holds the mode's cost.
			if (brannic->GetComboGauge() >= c_fThrowModeGauge + 2.f && brannic->IsPlayerState(&oCThrowHero::_PlayerStateMove) &&
				s_oThrow.m_uBlows > 0)
			{
				m_oFight.Stop();
				m_uStep = 1;
			}
			else
			{
				unsigned const blows = m_oFight.GetBlows();
				m_oFight.Frame(scene, m_uFrame, enemies, m_oKeys);
				if (m_oFight.GetBlows() > blows)
					s_oThrow.m_sTrace += "blow " + std::to_string(++s_oThrow.m_uBlows) + " gauge " + oThrowNumber(brannic->GetComboGauge()) + "\n";
				return;
			}
		}
		if (m_uStep == 1)
		{
			// A Grunt within the grab's reach: the mode on, then the grab.
			if (_Nearest(hero->GetPosition()) >= 0 && m_oKeys.IsIdle())
			{
				s_oThrow.m_fGaugeAtMode = brannic->GetComboGauge();
				s_oThrow.m_sTrace += "mode key, gauge " + oThrowNumber(s_oThrow.m_fGaugeAtMode) + "\n";
				m_oKeys.Press(m_uFrame + 1, SDL_SCANCODE_Y, SDLK_y);
				m_uModeFrame = m_uFrame + 1;
				// The throw comes a fixed while after the mode key: the frame
				// read back is known well ahead (the window's full size comes
				// back 30 frames before it).
				s_oThrow.m_uModeFrame = m_uModeFrame;
				s_oThrow.m_uLookFrame = m_uModeFrame + c_uThrowLook;
				m_uStep = 2;
			}
			return;
		}
		if (m_uStep == 2 && m_uFrame >= m_uModeFrame + 3)
		{
			if (!brannic->m_bSpecialCombosMode)
			{
				s_oThrow.m_bRefused = true;
				s_oThrow.m_sTrace += "mode refused: gauge " + oThrowNumber(brannic->GetComboGauge()) + ", grab " +
									 (scene.GetFightingUpgradeUnlocked(c_uBrannicGrab()) ? "unlocked" : "locked") + "\n";
				m_uStep = 9;
				return;
			}
			s_oThrow.m_bModeOn = true;
			s_oThrow.m_sTrace += "mode on, gauge " + oThrowNumber(brannic->GetComboGauge()) + "\n";
			m_oKeys.Press(m_uFrame + 1, SDL_SCANCODE_P, SDLK_p, c_uThrowHold);
			m_uStep = 3;
			return;
		}
		if (m_uStep == 3 && s_oThrow.m_iHeld >= 0)
		{
			oSThrowGrunt const& held = s_oThrow.m_aGrunts[size_t(s_oThrow.m_iHeld)];
			if (held.m_pBrain->IsStateThrowed() && !s_oThrow.m_uThrowFrame)
			{
				s_oThrow.m_uThrowFrame = m_uFrame;
				s_oThrow.m_sTrace += "thrown " + std::to_string(m_uFrame - m_uModeFrame) + " frames after the mode key\n";
				_LineUp(held);
				m_uStep = 4;
			}
		}
		if (m_uStep == 4 && !s_oThrow.m_uThrowEnd && s_oThrow.m_iHeld >= 0 &&
			!s_oThrow.m_aGrunts[size_t(s_oThrow.m_iHeld)].m_pBrain->IsStateThrowed())
			s_oThrow.m_uThrowEnd = m_uFrame;
	}

private:
	static constexpr unsigned c_uBrannicGrab() { return c_uThrowBrannicGrab; }
	// The nearest Grunt standing within the grab's reach (-1 when none).
	static int _Nearest(oCVec3 const& at)
	{
		int nearest = -1;
		float best = c_fThrowGrabReach;
		for (size_t i = 0; i < s_oThrow.m_aGrunts.size(); ++i)
		{
			oSThrowGrunt const& g = s_oThrow.m_aGrunts[i];
			if (!g.m_pEntity || !oCRoadFight::IsStanding(*g.m_pEntity))
				continue;
			oCVec3 const p = g.m_pEntity->GetPosition();
			float const d = std::hypot(p.m_fX - at.m_fX, p.m_fZ - at.m_fZ);
			if (d <= best)
				best = d, nearest = int(i);
		}
		return nearest;
	}
	// The two others in a line ahead of the thrown one, facing it.
	static void _LineUp(oSThrowGrunt const& thrown)
	{
		oCVec3 const from = thrown.m_pEntity->GetPosition();
		oCVec3 const ahead = thrown.m_pBrain->GetThrowDirection();
		unsigned k = 0;
		for (oSThrowGrunt const& g : s_oThrow.m_aGrunts)
			if (&g != &thrown && k < 2 && g.m_pEntity && oCRoadFight::IsStanding(*g.m_pEntity))
			{
				oCVec3 const at = from + ahead * c_afThrowLine[k++];
				g.m_pEntity->Teleport(oCVec3(at.m_fX, 0.f, at.m_fZ), oCQuaternion::FromAtAndUp(ahead * -1.f, oCVec3(0.f, 1.f, 0.f)));
			}
		s_oThrow.m_sTrace += "thrown along " + oThrowNumber(ahead.m_fX) + " " + oThrowNumber(ahead.m_fZ) + ", " + std::to_string(k) +
							 " lined up ahead\n";
	}
	void _LookAtHero(oCThrowHero const& brannic)
	{
		char const* name = brannic.GetPlayerStateName();
		std::string const state = name ? name : "";
		if (state != s_oThrow.m_sHeroState && m_oWalk.IsDone())
			s_oThrow.m_sTrace += "B " + state + "\n";
		s_oThrow.m_sHeroState = state;
	}
	void _LookAtGrunts(oCK7EntityCpntEnemyWave const& wave)
	{
		for (oCEntity* grunt : wave.GetAlive())
		{
			bool known = false;
			for (oSThrowGrunt const& g : s_oThrow.m_aGrunts)
				known = known || g.m_pEntity == grunt;
			if (known || s_oThrow.m_aGrunts.size() >= c_uThrowGrunts)
				continue;
			oSThrowGrunt g;
			g.m_pEntity = grunt;
			g.m_pBrain = oThrowFind<oCK7EntityCpntCrazyEnemyController>(*grunt, "Brain");
			s_oThrow.m_aGrunts.push_back(g);
		}
		for (size_t i = 0; i < s_oThrow.m_aGrunts.size(); ++i)
		{
			oSThrowGrunt& g = s_oThrow.m_aGrunts[i];
			if (!g.m_pBrain)
				continue;
			std::string const name = "G" + std::to_string(i);
			oSK7EnemyState::EType const state = g.m_pBrain->GetState();
			if (state != g.m_eState && state < oSK7EnemyState::Count)
			{
				s_oThrow.m_sTrace += name + " " + c_aszThrowStates[state] + "\n";
				if (state == oSK7EnemyState::Carried && s_oThrow.m_iHeld < 0)
					s_oThrow.m_iHeld = int(i);
				if (state == oSK7EnemyState::Hitted && s_oThrow.m_uThrowFrame)
					g.m_bHitted = true;
			}
			g.m_eState = state;
			if (g.m_pBrain->GetBounceCount() != g.m_uBounces && state == oSK7EnemyState::Throwed)
			{
				g.m_uBounces = g.m_pBrain->GetBounceCount();
				oCVec3 const at = g.m_pEntity->GetPosition();
				s_oThrow.m_sTrace += name + " bounce " + std::to_string(g.m_uBounces) + " at " + oThrowNumber(at.m_fX) + " " + oThrowNumber(at.m_fZ) + "\n";
			}
		}
	}

	unsigned m_uFrame = 0;
	unsigned m_uStep = 0;
	unsigned m_uModeFrame = 0;
	oCRoadWalk m_oWalk{{oCVec3(0.f, 0.f, c_fThrowGateZ), oCVec3(0.f, 0.f, c_fThrowBeyondZ)}};
	oCRoadFight m_oFight;
	oCGameHarnessKeys m_oKeys;
};
oREGISTER_CLASS(oCArenaThrowTestRootGs)
void oCArenaThrowTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void ArenaThrowRun()
	{
		s_oThrow = oSThrowSeen();
		oTK7RandomSource const previous = oK7SetRandomSource(&oThrowDraw);
		oCGameHarness harness(oCGameHarness::MakeRoot("ArenaThrowRoad"), oCArenaThrowTestGame::c_uClassId, oCArenaThrowTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = c_iThrowFrameMicroseconds;
		harness.m_oDraftSize = oCUInt2(160, 90);
		oCGameHarness* self = &harness;
		harness.m_oBeforeSwap = [self](unsigned) {
			if (s_oThrow.m_uLookFrame)
				self->m_uCaptureFrame = s_oThrow.m_uLookFrame;
		};
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		oK7SetRandomSource(previous);
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oThrow.m_bPlay);
		ASSERT_TRUE(s_oThrow.m_bArena) << "walking up the road beyond the gate loads the arena";
		SCOPED_TRACE(s_oThrow.m_sTrace);
		EXPECT_TRUE(s_oThrow.m_bLesson) << "the lesson unlocks Brannic's grab";
		ASSERT_EQ(s_oThrow.m_aGrunts.size(), size_t(c_uThrowGrunts));
		EXPECT_GT(s_oThrow.m_uBlows, 0u) << "the gauge earned by blows";
		EXPECT_FALSE(s_oThrow.m_bRefused) << "the mode key turns the mode on";
		ASSERT_TRUE(s_oThrow.m_bModeOn);
		EXPECT_GE(s_oThrow.m_fGaugeAtMode, c_fThrowModeGauge);
		ASSERT_GE(s_oThrow.m_iHeld, 0) << "the grab key grabs the Grunt in reach";
		ASSERT_GT(s_oThrow.m_uThrowFrame, 0u) << "letting go throws it";
		EXPECT_GT(s_oThrow.m_uThrowEnd, s_oThrow.m_uThrowFrame) << "the throw ends";
		oSThrowGrunt const& thrown = s_oThrow.m_aGrunts[size_t(s_oThrow.m_iHeld)];
		EXPECT_GE(thrown.m_uBounces, 1u) << "off the ring's walls";
		EXPECT_LE(thrown.m_uBounces, 4u) << "the fourth bounce ends it at the latest";
		EXPECT_EQ(thrown.m_eState, oSK7EnemyState::Stun) << "the throw over inside the ring: stunned";
		unsigned tumbled = 0;
		for (oSThrowGrunt const& g : s_oThrow.m_aGrunts)
			tumbled += &g != &thrown && g.m_bHitted;
		EXPECT_EQ(tumbled, 2u) << "both lined up ahead struck by the thrown one";
		EXPECT_TRUE(oRoadTraceMatches("ArenaThrow.trace", s_oThrow.m_sTrace));
		EXPECT_TRUE(oRoadRunMatches(run, "ArenaThrow.png", c_uThrowWidth, c_uThrowHeight));
	}
} // namespace

TEST(ArenaThrowRoad, TheHeroGrabsAGruntOnTheKeysAndThrowsItIntoTwoOthers) { oGAME_HARNESS_ISOLATED(ArenaThrowRun); }
