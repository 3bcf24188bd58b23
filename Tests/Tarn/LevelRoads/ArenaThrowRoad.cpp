// The grab and throw on the keys in the arena, played as TarnGame plays it
// (GameHarness.h, 640 x 360, frames of 1/20 s). "New game" brings the first
// play level; Brannic runs on the arrow keys through the gate and up the
// road into the arena, where the heroes come in at the entrance and the
// first wave's three Grunts come; the grab lesson there unlocks both
// heroes' grabs as they come in. He walks by the ring's south to its
// middle, and fights as a player does (RoadFight.h): his blows on the
// Grunts fill the combo gauge. Once it holds the combo mode's 20 (its
// minimum of 15 and its cost of 5) and a Grunt stands within his grab's
// reach, he taps the arrows toward the other Grunts to face them, turns
// the mode on (Y), grabs (P, held), and holds the Grunt until the others
// stand ahead of him (both, or after 2 s one), then lets go, as a player
// waits for his moment: the held Grunt is thrown ahead of him and turns
// toward the nearest Grunt ahead of it (nobody places them), strikes it,
// which tumbles (Hitted), and flies on, bouncing off the ring's wall; its
// third bounce turns it toward the ditch (a pit ahead of it comes first),
// where it ends its throw and drowns.
//
// The trace of Brannic's states, the gauge at each blow and at the mode,
// the Grunts' states, where they stand as it leaves, and the thrown one's
// turns and bounces matches Data/ArenaThrow.trace; the frame a few frames
// after the throw matches Data/ArenaThrow.png (the window has its own size
// from the grab on). Regenerate with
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
#include "RoadThrow.h"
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
	constexpr float c_fThrowModeGauge = oCRoadThrow::c_fModeGauge;
	// P is held while he holds the Grunt, and let go once both others stand
	// ahead of him (within about 30 degrees of his facing and 8 m), after
	// c_uThrowHoldOne frames once one does, after c_uThrowHoldMost frames
	// at the latest (the grab lets go by itself after 5 s); at least
	// c_uThrowHoldLeast frames.
	constexpr unsigned c_uThrowHoldMost = 80;
	constexpr unsigned c_uThrowHoldOne = 40;
	constexpr unsigned c_uThrowHoldLeast = 6;
	constexpr float c_fThrowAheadCos = 0.866f;
	constexpr float c_fThrowAheadReach = 8.f;
	// Before the grab he turns toward the other Grunts until he faces them
	// within about 25 degrees (the arrows give eight headings), for at most
	// this many frames.
	constexpr float c_fThrowFacing = 0.9f;
	constexpr unsigned c_uThrowTurnFrames = 6;
	// The frame read back, this many frames after the throw (the window
	// has its full size back from the grab on).
	constexpr unsigned c_uThrowLook = 4;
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
		oCVec3 m_v3Heading;     // of its throw, while thrown
	};
	struct oSThrowSeen
	{
		bool m_bPlay = false, m_bArena = false, m_bLesson = false;
		bool m_bModeOn = false, m_bRefused = false;
		bool m_bFullSize = false; // the window's own size from the grab on
		int m_iHeld = -1;         // the Grunt carried, then thrown
		unsigned m_uModeFrame = 0, m_uThrowFrame = 0, m_uThrowEnd = 0, m_uLookFrame = 0;
		unsigned m_uBlows = 0;
		unsigned m_uTurns = 0; // of the throw toward a Grunt (not off a wall)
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
			// A Grunt within the grab's reach: he turns toward the others
			// (a tap of the arrows toward them), then the mode on, then the
			// grab.
			int const nearest = oCRoadThrow::Nearest(enemies, hero->GetPosition());
			if (nearest < 0)
			{
				m_uTurnFrames = 0;
				m_oWalk.Stop();
				return;
			}
			oCVec3 const toward = _TowardOthers(*hero, size_t(nearest));
			oCVec3 facing = hero->GetOrientation().ComputeAt();
			facing.m_fY = 0.f;
			bool const faces = toward.GetSquareNorm() == 0.f || facing.Dot(toward) >= c_fThrowFacing * std::sqrt(facing.GetSquareNorm());
			if (!faces && m_uTurnFrames < c_uThrowTurnFrames)
			{
				if (m_uTurnFrames++ == 0)
					s_oThrow.m_sTrace += "turns toward the others\n";
				m_oWalk.Restart({hero->GetPosition() + toward * 2.f}, 0.1f);
				m_oWalk.Frame(scene);
				return;
			}
			m_oWalk.Stop();
			float const gauge = brannic->GetComboGauge();
			if (m_oThrow.PressMode(m_oKeys, m_uFrame))
			{
				s_oThrow.m_fGaugeAtMode = gauge;
				s_oThrow.m_sTrace += "mode key, gauge " + oThrowNumber(s_oThrow.m_fGaugeAtMode) + "\n";
				m_uModeFrame = m_oThrow.GetModeFrame();
				s_oThrow.m_uModeFrame = m_uModeFrame;
				m_uStep = 2;
			}
			return;
		}
		if (m_uStep == 2 && m_oThrow.ModeSettled(m_uFrame))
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
			// P down, held until he lets the Grunt go; the window at its
			// full size from here on, so that any frame can be read back.
			m_oThrow.Grab(m_uFrame);
			s_oThrow.m_bFullSize = true;
			m_uStep = 3;
			return;
		}
		if (m_uStep == 3 && m_oThrow.IsHeld() && m_oThrow.HeldFor(m_uFrame) >= c_uThrowHoldLeast)
		{
			// Let go once the others stand ahead of him, or when he has
			// held it long enough (or holds nothing).
			unsigned count = 0, standing = 0;
			int const ahead = s_oThrow.m_iHeld >= 0 ? _Ahead(*hero, size_t(s_oThrow.m_iHeld), count, standing) : -1;
			bool const carried = s_oThrow.m_iHeld >= 0 && s_oThrow.m_aGrunts[size_t(s_oThrow.m_iHeld)].m_pBrain->IsStateCarried();
			unsigned const held = m_oThrow.HeldFor(m_uFrame);
			if (!carried || (count > 0 && (count == standing || held >= c_uThrowHoldOne)) || held >= c_uThrowHoldMost)
			{
				m_oThrow.LetGo();
				s_oThrow.m_sTrace += "let go after " + std::to_string(held) + " frames, " + std::to_string(count) + " ahead" +
									 (ahead >= 0 ? ", nearest G" + std::to_string(ahead) : std::string()) + "\n";
			}
		}
		if (m_uStep == 3 && s_oThrow.m_iHeld >= 0)
		{
			oSThrowGrunt const& held = s_oThrow.m_aGrunts[size_t(s_oThrow.m_iHeld)];
			if (held.m_pBrain->IsStateThrowed() && !s_oThrow.m_uThrowFrame)
			{
				s_oThrow.m_uThrowFrame = m_uFrame;
				s_oThrow.m_uLookFrame = m_uFrame + c_uThrowLook;
				s_oThrow.m_sTrace += "thrown " + std::to_string(m_uFrame - m_uModeFrame) + " frames after the mode key\n";
				_Thrown(held);
				// Turned from his facing toward a Grunt ahead as it leaves.
				oCVec3 facing = hero->GetOrientation().ComputeAt();
				facing.m_fY = 0.f;
				if (facing.GetSquareNorm() > 1e-6f && held.m_pBrain->GetThrowDirection().Dot(facing * (1.f / std::sqrt(facing.GetSquareNorm()))) < 0.999f)
				{
					++s_oThrow.m_uTurns;
					s_oThrow.m_sTrace += "turned from his facing " + oThrowNumber(facing.m_fX) + " " + oThrowNumber(facing.m_fZ) + "\n";
				}
				m_uStep = 4;
			}
		}
		if (m_uStep == 4 && !s_oThrow.m_uThrowEnd && s_oThrow.m_iHeld >= 0 &&
			!s_oThrow.m_aGrunts[size_t(s_oThrow.m_iHeld)].m_pBrain->IsStateThrowed())
		{
			s_oThrow.m_uThrowEnd = m_uFrame;
			oCVec3 const at = s_oThrow.m_aGrunts[size_t(s_oThrow.m_iHeld)].m_pEntity->GetPosition();
			s_oThrow.m_sTrace += "throw over at " + oThrowNumber(at.m_fX) + " " + oThrowNumber(at.m_fZ) + "\n";
		}
	}

private:
	static constexpr unsigned c_uBrannicGrab() { return c_uThrowBrannicGrab; }
	// The flat unit direction from the hero to the middle of the standing
	// Grunts other than the one he grabs; zero when none stands.
	static oCVec3 _TowardOthers(oCEntity const& hero, size_t grabbed)
	{
		oCVec3 sum;
		unsigned count = 0;
		for (size_t i = 0; i < s_oThrow.m_aGrunts.size(); ++i)
		{
			oSThrowGrunt const& g = s_oThrow.m_aGrunts[i];
			if (i == grabbed || !g.m_pEntity || !oCRoadFight::IsStanding(*g.m_pEntity))
				continue;
			sum = sum + g.m_pEntity->GetPosition();
			++count;
		}
		if (!count)
			return oCVec3();
		oCVec3 to = sum * (1.f / float(count)) - hero.GetPosition();
		to.m_fY = 0.f;
		float const length = std::sqrt(to.GetSquareNorm());
		return length > 1e-3f ? to * (1.f / length) : oCVec3();
	}
	// The nearest standing Grunt other than the held one ahead of the hero
	// (-1 when none); how many stand ahead, and how many stand.
	static int _Ahead(oCEntity const& hero, size_t held, unsigned& count, unsigned& standing)
	{
		count = standing = 0;
		oCVec3 facing = hero.GetOrientation().ComputeAt();
		facing.m_fY = 0.f;
		float const length = std::sqrt(facing.GetSquareNorm());
		int nearest = -1;
		float best = c_fThrowAheadReach;
		for (size_t i = 0; i < s_oThrow.m_aGrunts.size(); ++i)
		{
			oSThrowGrunt const& g = s_oThrow.m_aGrunts[i];
			if (i == held || !g.m_pEntity || !oCRoadFight::IsStanding(*g.m_pEntity) || length < 1e-3f)
				continue;
			++standing;
			oCVec3 to = g.m_pEntity->GetPosition() - hero.GetPosition();
			to.m_fY = 0.f;
			float const d = std::sqrt(to.GetSquareNorm());
			if (d >= c_fThrowAheadReach || d <= 1e-3f || to.Dot(facing) < c_fThrowAheadCos * d * length)
				continue;
			++count;
			if (d < best)
				best = d, nearest = int(i);
		}
		return nearest;
	}
	// Where the thrown one leaves for, and where the others stand then.
	static void _Thrown(oSThrowGrunt const& thrown)
	{
		oCVec3 const from = thrown.m_pEntity->GetPosition();
		oCVec3 const ahead = thrown.m_pBrain->GetThrowDirection();
		s_oThrow.m_sTrace += "thrown along " + oThrowNumber(ahead.m_fX) + " " + oThrowNumber(ahead.m_fZ) + " from " + oThrowNumber(from.m_fX) +
							 " " + oThrowNumber(from.m_fZ) + "\n";
		for (size_t i = 0; i < s_oThrow.m_aGrunts.size(); ++i)
		{
			oSThrowGrunt const& g = s_oThrow.m_aGrunts[i];
			if (&g == &thrown || !g.m_pEntity)
				continue;
			oCVec3 const at = g.m_pEntity->GetPosition();
			s_oThrow.m_sTrace += "G" + std::to_string(i) + " at " + oThrowNumber(at.m_fX) + " " + oThrowNumber(at.m_fZ) + "\n";
		}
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
			bool const bounced = g.m_pBrain->GetBounceCount() != g.m_uBounces && state == oSK7EnemyState::Throwed;
			if (bounced)
			{
				g.m_uBounces = g.m_pBrain->GetBounceCount();
				oCVec3 const at = g.m_pEntity->GetPosition();
				s_oThrow.m_sTrace += name + " bounce " + std::to_string(g.m_uBounces) + " at " + oThrowNumber(at.m_fX) + " " + oThrowNumber(at.m_fZ) + "\n";
			}
			// Each turn of a throw (off a wall, or toward the next Grunt).
			if (state == oSK7EnemyState::Throwed)
			{
				oCVec3 const heading = g.m_pBrain->GetThrowDirection();
				if (heading.Dot(g.m_v3Heading) < 0.999f)
				{
					if (g.m_v3Heading.GetSquareNorm() > 0.f && !bounced)
						++s_oThrow.m_uTurns;
					oCVec3 const at = g.m_pEntity->GetPosition();
					s_oThrow.m_sTrace += name + " heads " + oThrowNumber(heading.m_fX) + " " + oThrowNumber(heading.m_fZ) + " at " +
										 oThrowNumber(at.m_fX) + " " + oThrowNumber(at.m_fZ) + "\n";
				}
				g.m_v3Heading = heading;
			}
			else
				g.m_v3Heading = oCVec3(0.f, 0.f, 0.f);
		}
	}

	unsigned m_uFrame = 0;
	unsigned m_uStep = 0;
	unsigned m_uModeFrame = 0;
	unsigned m_uTurnFrames = 0;
	oCRoadWalk m_oWalk{{oCVec3(0.f, 0.f, c_fThrowGateZ), oCVec3(0.f, 0.f, c_fThrowBeyondZ)}};
	oCRoadFight m_oFight;
	oCRoadThrow m_oThrow;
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
			if (s_oThrow.m_bFullSize)
				self->m_oDraftSize = oCUInt2(0, 0);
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
		EXPECT_LE(thrown.m_uBounces, 4u) << "the fourth bounce ends it at the latest";
		EXPECT_GE(s_oThrow.m_uTurns, 1u) << "the throw turns toward a Grunt ahead of it";
		EXPECT_EQ(thrown.m_eState, oSK7EnemyState::Dead) << "its last bounce turned it into the ditch: drowned";
		unsigned tumbled = 0;
		for (oSThrowGrunt const& g : s_oThrow.m_aGrunts)
			tumbled += &g != &thrown && g.m_bHitted;
		EXPECT_GE(tumbled, 1u) << "a Grunt ahead struck by the thrown one";
		EXPECT_TRUE(oRoadTraceMatches("ArenaThrow.trace", s_oThrow.m_sTrace));
		EXPECT_TRUE(oRoadRunMatches(run, "ArenaThrow.png", c_uThrowWidth, c_uThrowHeight));
	}
} // namespace

TEST(ArenaThrowRoad, TheHeroGrabsAGruntOnTheKeysAndThrowsItAtTheGruntsAhead) { oGAME_HARNESS_ISOLATED(ArenaThrowRun); }
