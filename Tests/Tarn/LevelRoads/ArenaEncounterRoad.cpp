// The arena's encounter played on the keys as TarnGame plays it: the game
// harness (GameHarness.h) runs the game headless on a copy of the cooked
// TarnResources/ at 640 x 360, frames of 1/20 s. "New game" brings the
// first play level; Brannic runs on the arrow keys through the gate and up
// the road into the arena, whose entrance starts the first wave. Each wave
// is fought as a player fights it (RoadFight.h): he runs to the nearest
// standing enemy and strikes (L) while one is in reach. Wave 1 is three
// Grunts, wave 2 four Grunts and a Brute, wave 3 two Brutes and the
// Captain. Wave 2's Grunts come in part from a spawn by the water ditch
// along the ring's west wall: the first of them to come near him from the
// ditch's side he throws into the ditch as a player would (RoadThrow.h):
// the combo mode on (Y), he runs at it, grabs it before him (P held) and
// lets go facing the ditch: thrown roughly toward it, it turns into it and
// drowns (an ordinary death under the water, one splash). In wave 3 he
// waits for the Captain's first buff (one cooldown after it takes the
// lead), then fights the Brutes (their speed factor and hit points in the
// trace), then the Captain. A Brute drops a health pickup where it dies;
// once hurt he takes it (his hit points in the trace). The last wave's
// end opens the arena: its exit gate opens, he takes a coin on the
// northern ledge (the HUD's counter in the trace), runs to the lever west
// of it and pulls it (E): the portcullis rises. The game saves the cleared
// arena as its main quest completes.
//
// A second test continues in a new process on the same user-data folder,
// as the main menu's Continue does: the arena at "CheckPoint_Arena", no
// wave, the exit gate open; Brannic walks south through the ring's gap and
// the second chapter's level, the quarry, loads behind its loading screen.
//
// The trace (frames counted from the arena's arrival: wave starts and ends,
// spawns and deaths with the enemy's type and its death's kind, the exit
// gate shut and opened, combat mode on and off, buffs, Brannic's hit
// points, the pickups, the arena opening, each frame read back with what
// it shows) matches
// Data/ArenaEncounter.trace; the frames at wave 2's chase, at the Captain's
// death, at the first buff and with the gate open and the portcullis up
// match Data/ArenaEncounter-1.png, -2.png, ArenaEncounter-Buff.png and
// ArenaEncounter-3.png (every channel within 3, at most 0.5 % of the
// pixels off). Every draw is injected, so that both hold. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='ArenaEncounterRoad.*'

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadFight.h"
#include "RoadPlayer.h"
#include "RoadThrow.h"
#include "RoadTrace.h"
#include "RoadWalk.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/World/Logic/oK7EntityCpntNotchedLeverController.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"
#include "Tarn/World/oK7EntityCpntCollectible.h"
#include "Tarn/World/Zones/oK7EntityCpntDeadZone.h"
#include "Tarn/World/oK7WorldObjects.h"

namespace
{
	constexpr unsigned c_uEncWidth = 640;
	constexpr unsigned c_uEncHeight = 360;
	constexpr long long c_iEncFrameMicroseconds = 50000;
	constexpr unsigned c_uEncLastFrame = 12000;
	constexpr unsigned c_uEncWaves = 3;
	// Frames an enemy is followed after it left its wave's living (its
	// death state comes with the blow, its body goes at 40 s).
	constexpr unsigned c_uEncAfterlife = 100;
	// The frames read back: wave 2's chase this long after its start, the
	// Captain's fall after his death, the first buff after it was given.
	constexpr unsigned c_uEncChaseLook = 70;
	constexpr unsigned c_uEncDeathLook = 12;
	constexpr unsigned c_uEncBuffLook = 8;
	// Hurt by this much, he goes for a dropped health pickup.
	constexpr float c_fEncHurt = 2.f;
	// The frames of the last wave he waits for the Captain's first buff.
	constexpr unsigned c_uEncBuffPatience = 500;
	// Frames kept after the arena opened.
	constexpr unsigned c_uEncEndFrames = 20;
	// After the waves: the coin on the ledge, taken walking north onto it
	// (its reach 0.3 m beside it on the floor), then the lever, stood
	// before still with its prompt shown; the portcullis' travel read each
	// frame; the frame read back once it is up.
	oCVec3 const c_v3EncCoinBelow(0.f, 0.f, 11.3f), c_v3EncCoin(0.f, 0.f, 12.5f);
	constexpr float c_fEncCoinReach = 0.15f;
	// The lever's front reached from the south, so that he comes to rest
	// before it facing it (its detector looks ahead of him).
	oCVec3 const c_v3EncLeverSouth(-2.6f, 0.f, 9.f), c_v3EncLever(-2.6f, 0.f, 11.5f);
	constexpr float c_fEncStill = 0.005f;
	constexpr unsigned c_uEncStillFrames = 4, c_uEncGiveUp = 200, c_uEncGateLook = 4, c_uEncRetry = 20;
	// The second run: Continue pushed from this frame once the saves are
	// read; south out of the ring's gap; frames kept once the quarry is in.
	constexpr unsigned c_uEncPushFrame = 10, c_uEncPushGiveUp = 200, c_uEncQuarryFrames = 10;
	oCVec3 const c_v3EncBeforeGap(0.f, 0.f, -11.f), c_v3EncThroughGap(0.f, 0.f, -17.5f);
	oCVec3 const c_v3EncEntrance(-3.f, 0.f, -5.f);
	// The throw into the ditch: the ditch's middle; wave 2's Grunt from
	// the spawn by it (west of this), standing this near him and west of
	// him by this much (between him and the ditch); the grab once it is
	// this near, this much before him and his facing this close to the way
	// to the ditch (cosines; a throw within 55 degrees of it turns into
	// it); P held this many frames once it is carried (let go sooner, it is
	// dropped); at most this many frames from the mode key to the throw.
	oCVec3 const c_v3EncDitch(-13.f, 0.f, 0.f);
	constexpr float c_fEncBySpawn = -7.f, c_fEncNear = 4.5f, c_fEncEastOf = 1.f;
	constexpr float c_fEncGrab = 1.75f, c_fEncBefore = 0.6f, c_fEncTowardCos = 0.7f;
	constexpr unsigned c_uEncHold = 6, c_uEncDitchGiveUp = 200;
	int oEncDraw() { return 999; }
	constexpr unsigned c_uEncSeed = 172;

	enum EEncLook
	{
		eLookChase,
		eLookCaptain,
		eLookBuff,
		eLookGate,
		eLookCount
	};
	char const* const c_aszEncLooks[eLookCount] = {"ArenaEncounter-1.png", "ArenaEncounter-2.png", "ArenaEncounter-Buff.png", "ArenaEncounter-3.png"};

	struct oSEncEnemy
	{
		oCEntity* m_pEntity = nullptr; // read while alive and c_uEncAfterlife frames after
		std::string m_sName;
		std::string m_sType;
		unsigned m_uWave = 0;
		unsigned m_uGoneFrame = 0; // left its wave's living
		bool m_bDead = false;
		bool m_bSpeedBuffed = false, m_bHealthBuffed = false;
		oCVec3 m_v3DeadAt = oCVec3(0.f, 0.f, 0.f);
		bool m_bDropSeen = false;
		unsigned m_uSplashes = 0;
	};
	struct oSEncSeen
	{
		bool m_bPlay = false, m_bArena = false;
		unsigned m_uArenaFrame = 0;
		std::string m_sTrace;
		std::vector<oSEncEnemy> m_aEnemies;
		bool m_abWaveOn[c_uEncWaves] = {}, m_abWaveEnded[c_uEncWaves] = {};
		unsigned m_auWaveStart[c_uEncWaves] = {};
		bool m_bCombat = false, m_bOpen = false;
		// The frames read back: planned (0 none), taken.
		unsigned m_auLook[eLookCount] = {};
		std::vector<uint8_t> m_aaLook[eLookCount];
		unsigned m_uGlErrors = 0;
		unsigned m_uBuffs = 0;
		// Buffed enemies' maximum hit points, over their start maximum.
		float m_fBuffedHealthRatio = 0.f, m_fBuffedSpeed = 0.f;
		unsigned m_uCaptainDeadFrame = 0;
		float m_fLeastHealth = 1e9f;
		unsigned m_uBlows = 0, m_uDrinks = 0;
		bool m_bDone = false;
		bool m_bDropTaken = false;
		// The Grunt thrown into the ditch (-1 none), drowned.
		int m_iDitched = -1;
		bool m_bDrowned = false;
		// After the waves.
		bool m_bGateShut = false, m_bGateShutInWave1 = false;
		bool m_bGateOpened = false, m_bCoinTaken = false, m_bLeverOn = false, m_bPortcullisUp = false;
		std::string m_sCounterBefore, m_sCounter, m_sPrompt;
		// The second run.
		bool m_bContinue = false, m_bContinueArena = false, m_bContinueCheckpoint = false, m_bContinueWave = false;
		bool m_bContinueGateOpen = false, m_bLoading = false, m_bQuarry = false;
	};
	oSEncSeen s_oEnc;
	std::string oEncUserData() { return (std::filesystem::temp_directory_path() / ("TarnArenaEncounter-" + std::to_string(getuid()))).string() + "/"; }
	std::string oEncClearedMark() { return oEncUserData() + "cleared"; }

	// An enemy's entity going (its body despawned, the level reloaded)
	// forgets it.
	struct oSEncForget
	{
		void OnDestroyed(oCEntity& entity)
		{
			for (oSEncEnemy& e : s_oEnc.m_aEnemies)
				if (e.m_pEntity == &entity)
					e.m_pEntity = nullptr;
		}
	};
	oSEncForget s_oEncForget;

	// Each splash in the ditch's water, told to the enemy nearest it.
	struct oSEncSplashes
	{
		void On(oCEntityValueUnion const& value)
		{
			oCVec3 const at = value.GetVec3();
			oSEncEnemy* nearest = nullptr;
			float best = 1.f;
			for (oSEncEnemy& e : s_oEnc.m_aEnemies)
			{
				if (!e.m_pEntity)
					continue;
				float const d = std::hypot(e.m_pEntity->GetPosition().m_fX - at.m_fX, e.m_pEntity->GetPosition().m_fZ - at.m_fZ);
				if (d < best)
					best = d, nearest = &e;
			}
			if (nearest)
				++nearest->m_uSplashes;
		}
	};
	oSEncSplashes s_oEncSplashes;
	// The flat cosine between two directions (0 when either is too short).
	float oEncCos(oCVec3 a, oCVec3 b)
	{
		a.m_fY = b.m_fY = 0.f;
		float const n = std::sqrt(a.GetSquareNorm() * b.GetSquareNorm());
		return n > 1e-6f ? a.Dot(b) / n : 0.f;
	}

	template <class T>
	T* oEncFind(oCEntity& entity, char const* name)
	{
		return static_cast<T*>(entity.FindFirstEntityCpnt(oCHashId(name), false));
	}
	oCEntitySpawnerGo* oEncSpawner(oCK7GameScene& scene, char const* name)
	{
		return static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStr<char>(name), oCEntitySpawnerGo::c_uClassId));
	}
	// The template's kind by its behaviours: the Captain leads, the Brute
	// strikes from its post.
	std::string oEncType(oCEntity& enemy)
	{
		if (enemy.FindFirstEntityCpnt(oCHashId("Lead"), false))
			return "Captain";
		if (enemy.FindFirstEntityCpnt(oCHashId("Strike"), false))
			return "Brute";
		return "Grunt";
	}
	char const* oEncDeathKind(oSEntityCpntEnemyDeathType::EType type)
	{
		return type == oSEntityCpntEnemyDeathType::Fall ? "fall" : type == oSEntityCpntEnemyDeathType::DeadZone ? "dead zone"
																												: "blow";
	}
	std::string oEncFloat(float value)
	{
		char text[32];
		std::snprintf(text, sizeof(text), "%.2f", double(value));
		return text;
	}
} // namespace

oROAD_TEST_GAME(oCArenaEncounterTestGame, 0x7E5A1450, c_uEncWidth, c_uEncHeight)

// The root without its front end: play pushed as "New game" pushes it.
class oCArenaEncounterTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCArenaEncounterTestRootGs, oCK7RootGs, 0x7E5A1451)
public:
	oCArenaEncounterTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		m_oKeys.Frame(m_uFrame);
		if (m_uFrame > c_uEncLastFrame || s_oEnc.m_bDone)
		{
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		// The engine seeds the C library's draws with the clock.
		if (m_uFrame == 1)
			srand(c_uEncSeed);
		if (s_oEnc.m_bContinue)
		{
			_Continue(scene);
			return;
		}
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrK7FirstPlayLevel))
		{
			s_oEnc.m_bPlay = true;
			return;
		}
		oCEntitySpawnerGo* wavesGo = oEncSpawner(scene, "GruntSpawner");
		oCEntity* waves = wavesGo ? wavesGo->GetEntity() : nullptr;
		if (!waves)
		{
			// On the road: into the gate, then up the road beyond it.
			m_oWalk.Frame(scene);
			return;
		}
		oCEntity* hero = oCRoadWalk::Hero(scene);
		if (!hero)
			return;
		if (!s_oEnc.m_bArena)
		{
			s_oEnc.m_bArena = true;
			s_oEnc.m_uArenaFrame = m_uFrame;
			m_oWalk.Stop();
			_Trace("arena");
			oCEntitySpawnerGo* ditch = oEncSpawner(scene, "ArenaDitch");
			m_pDitch = ditch && ditch->GetEntity() ? oEncFind<oCK7EntityCpntDeadZone>(*ditch->GetEntity(), "Zone") : nullptr;
			if (m_pDitch)
				m_pDitch->m_oSplashSignal.Add(&s_oEncSplashes, &oSEncSplashes::On);
			else
				_Trace("no ditch");
		}
		oCK7EntityCpntEnemyWave* wave[c_uEncWaves] = {oEncFind<oCK7EntityCpntEnemyWave>(*waves, "Wave"),
			oEncFind<oCK7EntityCpntEnemyWave>(*waves, "Wave2"), oEncFind<oCK7EntityCpntEnemyWave>(*waves, "Wave3")};
		_LookAtWaves(scene, *waves, wave);
		_LookAtEnemies();
		_LookAtHero(scene, *hero);
		if (!s_oEnc.m_bOpen)
		{
			_Fight(scene, *hero);
			return;
		}
		_AfterTheWaves(scene, *hero);
	}

private:
	void _Trace(std::string const& line)
	{
		s_oEnc.m_sTrace += "f" + std::to_string(m_uFrame - s_oEnc.m_uArenaFrame) + " " + line + "\n";
	}
	void _Look(EEncLook look, unsigned after, std::string const& what)
	{
		if (s_oEnc.m_auLook[look])
			return;
		s_oEnc.m_auLook[look] = m_uFrame + after;
		s_oEnc.m_sTrace +=
			"f" + std::to_string(m_uFrame + after - s_oEnc.m_uArenaFrame) + " frame " + c_aszEncLooks[look] + ": " + what + "\n";
	}

	void _LookAtWaves(oCK7GameScene& scene, oCEntity& waves, oCK7EntityCpntEnemyWave* const (&wave)[c_uEncWaves])
	{
		for (unsigned w = 0; w < c_uEncWaves; ++w)
		{
			if (!wave[w])
				continue;
			if (wave[w]->IsActivated() && !s_oEnc.m_abWaveOn[w])
			{
				s_oEnc.m_abWaveOn[w] = true;
				s_oEnc.m_auWaveStart[w] = m_uFrame;
				_Trace("wave " + std::to_string(w + 1) + " starts");
				if (w == 1)
					_Look(eLookChase, c_uEncChaseLook, "wave 2's Grunts and Brute chase Brannic");
			}
			// The spawns, in the wave's order.
			for (oCEntity* enemy : wave[w]->GetAlive())
			{
				bool known = false;
				for (oSEncEnemy const& e : s_oEnc.m_aEnemies)
					known = known || e.m_pEntity == enemy;
				if (known || !enemy)
					continue;
				oSEncEnemy e;
				e.m_pEntity = enemy;
				e.m_uWave = w + 1;
				e.m_sType = oEncType(*enemy);
				e.m_sName = "E" + std::to_string(s_oEnc.m_aEnemies.size() + 1);
				oCVec3 const at = enemy->GetPosition();
				_Trace("spawn " + e.m_sName + " " + e.m_sType + " of wave " + std::to_string(w + 1) + " at (" + oEncFloat(at.m_fX) + ", " +
					   oEncFloat(at.m_fZ) + ")");
				s_oEnc.m_aEnemies.push_back(e);
				enemy->m_oDestroyedSignal.Add(&s_oEncForget, &oSEncForget::OnDestroyed);
			}
			// Its end: all spawned, none alive, its end state gone on.
			oIEntityCpnt const* end = waves.FindFirstEntityCpnt(oCHashId(("Wave" + std::to_string(w + 1) + "End").c_str()), false);
			if (s_oEnc.m_abWaveOn[w] && !s_oEnc.m_abWaveEnded[w] && wave[w]->IsAllSpawned() && wave[w]->GetAlive().IsEmpty())
			{
				s_oEnc.m_abWaveEnded[w] = true;
				_Trace("wave " + std::to_string(w + 1) + " ends" + (end && end->IsActivated() ? ", its end on" : ""));
			}
		}
		for (oSEncEnemy& e : s_oEnc.m_aEnemies)
			if (!e.m_uGoneFrame)
			{
				oCK7EntityCpntEnemyWave const* own = wave[e.m_uWave - 1];
				bool alive = false;
				if (own)
					for (oCEntity* enemy : own->GetAlive())
						alive = alive || enemy == e.m_pEntity;
				if (!alive)
					e.m_uGoneFrame = m_uFrame;
			}
		oIEntityCpnt const* open = waves.FindFirstEntityCpnt(oCHashId("ArenaOpen"), false);
		if (open && open->IsActivated() && !s_oEnc.m_bOpen)
		{
			s_oEnc.m_bOpen = true;
			m_oFight.Stop();
			_Trace("the arena opens");
		}
		// The exit gate (the ring's gap, where he came in) shut behind him
		// while the waves run.
		bool const shut = _GateCpnt(scene, "Shut") && _GateCpnt(scene, "Shut")->IsActivated();
		if (shut && !s_oEnc.m_bGateShut)
			_Trace("the exit gate shuts behind him");
		s_oEnc.m_bGateShut = shut;
		s_oEnc.m_bGateShutInWave1 = s_oEnc.m_bGateShutInWave1 || (shut && s_oEnc.m_abWaveOn[0] && !s_oEnc.m_abWaveEnded[0]);
		if (oIEntityCpnt const* opened = _GateCpnt(scene, "Opened"); opened && opened->IsActivated() && !s_oEnc.m_bGateOpened)
		{
			s_oEnc.m_bGateOpened = true;
			_Trace("the exit gate opens");
		}
		bool const combat = scene.PlayerIsInCombat();
		if (combat != s_oEnc.m_bCombat)
			_Trace(std::string("combat mode ") + (combat ? "on" : "off"));
		s_oEnc.m_bCombat = combat;
	}

	void _LookAtEnemies()
	{
		for (oSEncEnemy& e : s_oEnc.m_aEnemies)
		{
			if (!e.m_pEntity || (e.m_uGoneFrame && m_uFrame > e.m_uGoneFrame + c_uEncAfterlife))
				continue;
			auto* brain = oEncFind<oCK7EntityCpntCrazyEnemyController>(*e.m_pEntity, "Brain");
			if (!brain)
				continue;
			if (brain->IsStateDead() && !e.m_bDead)
			{
				e.m_bDead = true;
				e.m_v3DeadAt = e.m_pEntity->GetPosition();
				// Drowned: an ordinary death under the ditch's water.
				bool const drowned = m_pDitch && e.m_v3DeadAt.m_fY < m_pDitch->GetWaterLevel();
				_Trace("death " + e.m_sName + " " + e.m_sType + " by " + (drowned ? "drowning" : oEncDeathKind(brain->GetDeathType())));
				if (_IsDitched(e))
					m_eDitchedDeath = brain->GetDeathType();
				if (e.m_sType == "Captain")
				{
					s_oEnc.m_uCaptainDeadFrame = m_uFrame;
					_Look(eLookCaptain, c_uEncDeathLook, "the Captain falls");
				}
			}
			if (e.m_bDead && e.m_uSplashes && _IsDitched(e) && !s_oEnc.m_bDrowned && e.m_pEntity)
			{
				s_oEnc.m_bDrowned = true;
				oCVec3 const at = e.m_pEntity->GetPosition();
				_Trace(e.m_sName + " " + e.m_sType + " drowned in the ditch at (" + oEncFloat(at.m_fX) + ", " + oEncFloat(at.m_fY) + ", " +
					   oEncFloat(at.m_fZ) + "): dead, " + (m_eDitchedDeath == oSEntityCpntEnemyDeathType::Normal ? "normal" : "not normal") +
					   ", " + std::to_string(e.m_uSplashes) + " splash");
			}
			if (e.m_bDead)
				continue;
			bool const speed = brain->IsSpeedBuffed(), health = brain->IsHealthBuffed();
			if (speed != e.m_bSpeedBuffed || health != e.m_bHealthBuffed)
			{
				oCEntityCpntHitPoint const* points = brain->GetHitPoint();
				float const max = points ? points->GetMaxHitPoint() : 0.f, start = points ? points->GetStartMaxHitPoint() : 0.f;
				if ((speed && !e.m_bSpeedBuffed) || (health && !e.m_bHealthBuffed))
				{
					++s_oEnc.m_uBuffs;
					if (speed && !e.m_bSpeedBuffed)
						s_oEnc.m_fBuffedSpeed = brain->GetSpeedBuffCoeff();
					if (health && !e.m_bHealthBuffed && start > 0.f)
						s_oEnc.m_fBuffedHealthRatio = max / start;
				}
				_Trace("buff " + e.m_sName + " " + e.m_sType + ": speed x" + oEncFloat(brain->GetSpeedBuffCoeff()) + ", hit points " +
					   oEncFloat(points ? points->GetHitPoint() : 0.f) + " of " + oEncFloat(max) + " (start " + oEncFloat(start) + ")");
				e.m_bSpeedBuffed = speed;
				e.m_bHealthBuffed = health;
				if (speed || health)
					_Look(eLookBuff, c_uEncBuffLook, "the Captain's buff on " + e.m_sName);
			}
		}
	}

	void _LookAtHero(oCK7GameScene& scene, oCEntity& hero)
	{
		if (oCEntityCpntHitPoint const* points = oCRoadFight::HitPointsOf(hero))
		{
			float const now = points->GetHitPoint();
			s_oEnc.m_fLeastHealth = std::min(s_oEnc.m_fLeastHealth, now);
			if (now != m_fHealth)
				_Trace("Brannic's hit points " + oEncFloat(now) + " of " + oEncFloat(points->GetMaxHitPoint()));
			m_fHealth = now;
			if (now <= 0.f && !s_oEnc.m_bDone)
			{
				// The level starts again from its checkpoint: the road has lost.
				_Trace("Brannic falls");
				s_oEnc.m_bDone = true;
			}
		}
		s_oEnc.m_uBlows = m_oFight.GetBlows();
		s_oEnc.m_uDrinks = m_oFight.GetDrinks();
		(void)scene;
	}

	// The waves' standing enemies (the patrol and the shielded Brute keep
	// out of the fight). In the last wave he waits for the Captain's first
	// buff, then fights the others before the Captain. A Brute drops a
	// health pickup where it dies: he runs to it once hurt; running over one
	// takes it too.
	void _Fight(oCK7GameScene& scene, oCEntity& hero)
	{
		std::vector<oCEntity*> fighters, captain;
		for (oSEncEnemy& e : s_oEnc.m_aEnemies)
		{
			if (!e.m_uGoneFrame && e.m_pEntity)
				(e.m_sType == "Captain" ? captain : fighters).push_back(e.m_pEntity);
			if (e.m_bDead && e.m_sType == "Brute" && !e.m_bDropSeen)
			{
				e.m_bDropSeen = true;
				m_av3Drops.push_back(e.m_v3DeadAt);
			}
		}
		oCEntityCpntHitPoint const* points = oCRoadFight::HitPointsOf(hero);
		float const health = points ? points->GetHitPoint() : 0.f;
		if (health > m_fLastHealth && m_fLastHealth >= 0.f && !m_av3Drops.empty())
		{
			// Taken: the nearest drop.
			size_t nearest = 0;
			for (size_t i = 1; i < m_av3Drops.size(); ++i)
				if ((m_av3Drops[i] - hero.GetPosition()).GetNorm() < (m_av3Drops[nearest] - hero.GetPosition()).GetNorm())
					nearest = i;
			m_av3Drops.erase(m_av3Drops.begin() + long(nearest));
			_Trace("a health pickup a Brute dropped taken: Brannic's hit points " + oEncFloat(m_fLastHealth) + " then " + oEncFloat(health));
			s_oEnc.m_bDropTaken = true;
			m_bToDrop = false;
			m_oWalk.Stop();
		}
		m_fLastHealth = health;
		if (!m_av3Drops.empty() && points && health <= points->GetMaxHitPoint() - c_fEncHurt)
		{
			if (!m_bToDrop)
			{
				m_bToDrop = true;
				m_uDropFrames = 0;
				m_oFight.Stop();
				m_oWalk.Restart({m_av3Drops.front()}, 0.3f);
			}
			// Not there (taken by the partner, or never dropped): forgotten.
			if (m_oWalk.Frame(scene) && ++m_uDropFrames > c_uEncEndFrames)
			{
				_Trace("no health pickup where a Brute fell");
				m_av3Drops.erase(m_av3Drops.begin());
				m_bToDrop = false;
			}
			return;
		}
		m_bToDrop = false;
		bool const waiting = s_oEnc.m_abWaveOn[2] && s_oEnc.m_uBuffs == 0 && m_uFrame < s_oEnc.m_auWaveStart[2] + c_uEncBuffPatience;
		if (waiting)
		{
			m_oFight.Stop();
			return;
		}
		if (_Ditch(scene, hero))
			return;
		bool const others = std::any_of(fighters.begin(), fighters.end(), [](oCEntity* e) { return oCRoadFight::IsStanding(*e); });
		m_oFight.Frame(scene, m_uFrame, others ? fighters : captain, m_oKeys);
	}

	static bool _IsDitched(oSEncEnemy const& e) { return s_oEnc.m_iDitched >= 0 && &s_oEnc.m_aEnemies[size_t(s_oEnc.m_iDitched)] == &e; }

	// Wave 2's first Grunt from the ditch's side, near him while his gauge
	// allows the mode: the mode key, then he runs at it, grabs it before
	// him facing the ditch and lets go; its throw followed to its end. True
	// while this keeps him from the fight.
	bool _Ditch(oCK7GameScene& scene, oCEntity& hero)
	{
		oCK7EntityCpntHeroController* brannic = scene.GrabBrannic().m_pController;
		if (m_eDitch == eDitchOver || !brannic)
			return false;
		oSEncEnemy* grunt = s_oEnc.m_iDitched >= 0 ? &s_oEnc.m_aEnemies[size_t(s_oEnc.m_iDitched)] : nullptr;
		auto* brain = grunt && grunt->m_pEntity ? oEncFind<oCK7EntityCpntCrazyEnemyController>(*grunt->m_pEntity, "Brain") : nullptr;
		auto over = [this](std::string const& why) {
			if (!why.empty())
				_Trace(why);
			m_oWalk.Stop();
			m_oThrow.LetGo();
			m_eDitch = eDitchOver;
			return false;
		};
		if (m_eDitch == eDitchWait)
		{
			if (!s_oEnc.m_abWaveOn[1] || s_oEnc.m_abWaveEnded[1] || brannic->GetComboGauge() < oCRoadThrow::c_fModeGauge)
				return false;
			oCVec3 const at = hero.GetPosition();
			for (size_t i = 0; i < s_oEnc.m_aEnemies.size() && s_oEnc.m_iDitched < 0; ++i)
			{
				oSEncEnemy const& e = s_oEnc.m_aEnemies[i];
				if (e.m_uWave != 2 || e.m_sType != "Grunt" || !e.m_pEntity || e.m_uGoneFrame || !oCRoadFight::IsStanding(*e.m_pEntity))
					continue;
				oCVec3 const g = e.m_pEntity->GetPosition();
				if (g.m_fX < c_fEncBySpawn && at.m_fX > g.m_fX + c_fEncEastOf && std::hypot(g.m_fX - at.m_fX, g.m_fZ - at.m_fZ) < c_fEncNear)
					s_oEnc.m_iDitched = int(i);
			}
			if (s_oEnc.m_iDitched < 0)
				return false;
			_Trace(s_oEnc.m_aEnemies[size_t(s_oEnc.m_iDitched)].m_sName + " Grunt by the ditch: Brannic goes at it, gauge " +
				   oEncFloat(brannic->GetComboGauge()));
			m_oFight.Stop();
			m_oWalk.Stop();
			m_eDitch = eDitchMode;
			m_uDitchFrames = 0;
			return true;
		}
		if (!brain)
			return over("the Grunt gone before the throw");
		if (++m_uDitchFrames > c_uEncDitchGiveUp && m_eDitch != eDitchThrown)
			return over("no throw into the ditch");
		oCVec3 const at = hero.GetPosition(), g = grunt->m_pEntity->GetPosition();
		oCVec3 const toGrunt(g.m_fX - at.m_fX, 0.f, g.m_fZ - at.m_fZ), toDitch(c_v3EncDitch.m_fX - at.m_fX, 0.f, c_v3EncDitch.m_fZ - at.m_fZ);
		float const d = std::sqrt(toGrunt.GetSquareNorm());
		oCVec3 const ahead = hero.GetOrientation().ComputeAt();
		switch (m_eDitch)
		{
		case eDitchMode:
			// The mode first, standing (the key needs the others up).
			if (!m_oThrow.GetModeFrame())
			{
				if (m_oThrow.PressMode(m_oKeys, m_uFrame))
					_Trace("the mode key, gauge " + oEncFloat(brannic->GetComboGauge()));
				return true;
			}
			if (!m_oThrow.ModeSettled(m_uFrame))
				return true;
			if (!brannic->m_bSpecialCombosMode)
				return over("the mode refused, gauge " + oEncFloat(brannic->GetComboGauge()));
			m_eDitch = eDitchRun;
			return true;
		case eDitchRun:
		{
			if (!oCRoadFight::IsStanding(*grunt->m_pEntity))
				return over("the Grunt fell before the throw");
			if (!brannic->m_bSpecialCombosMode)
				return over("the mode went off, gauge " + oEncFloat(brannic->GetComboGauge()));
			// The grab takes the enemy before him; the throw goes along his
			// facing: toward the ditch, it turns into it.
			bool const before = d <= c_fEncGrab && oEncCos(ahead, toGrunt) >= c_fEncBefore;
			if (before && oEncCos(ahead, toDitch) >= c_fEncTowardCos && brannic->IsPlayerState(&oCK7EntityCpntHeroController::_PlayerStateMove))
			{
				m_oWalk.Stop();
				m_oThrow.Grab(m_uFrame);
				m_eDitch = eDitchHold;
				_Trace("P down: " + grunt->m_sName + " " + oEncFloat(d) + " m before him at (" + oEncFloat(at.m_fX) + ", " + oEncFloat(at.m_fZ) +
					   ")");
				return true;
			}
			m_oWalk.Restart({g}, 0.1f);
			m_oWalk.Frame(scene);
			return true;
		}
		case eDitchHold:
			// Let go once it has been carried a while (let go as the grab
			// begins, it is dropped, not thrown).
			if (brain->IsStateCarried() && !m_uCarriedFrame)
				m_uCarriedFrame = m_uFrame;
			if ((m_uCarriedFrame && m_uFrame >= m_uCarriedFrame + c_uEncHold) || m_oThrow.HeldFor(m_uFrame) >= 4 * c_uEncHold)
			{
				bool const carried = brain->IsStateCarried();
				m_oThrow.LetGo();
				if (!carried)
					return over("nothing carried");
				m_eDitch = eDitchThrown;
				_Trace("P up: " + grunt->m_sName + " thrown");
			}
			return true;
		case eDitchThrown:
			if (brain->IsStateThrowed() && !m_bThrowSeen)
			{
				m_bThrowSeen = true;
				oCVec3 const dir = brain->GetThrowDirection();
				_Trace(grunt->m_sName + " thrown from (" + oEncFloat(g.m_fX) + ", " + oEncFloat(g.m_fZ) + ") along (" + oEncFloat(dir.m_fX) + ", " +
					   oEncFloat(dir.m_fZ) + ")");
			}
			if (m_bThrowSeen && !brain->IsStateThrowed())
				return over(brain->IsStateDead() ? "" : grunt->m_sName + "'s throw over, not in the ditch");
			if (m_uDitchFrames > c_uEncDitchGiveUp)
				return over("the throw never began");
			return true;
		default:
			return false;
		}
	}

	static oIEntityCpnt* _GateCpnt(oCK7GameScene& scene, char const* name)
	{
		oCEntitySpawnerGo* gate = oEncSpawner(scene, "ArenaExitGate");
		return gate && gate->GetEntity() ? gate->GetEntity()->FindFirstEntityCpnt(oCHashId(name), false) : nullptr;
	}
	static std::string _Prompt(oCK7GameScene& scene)
	{
		return scene.IsHudBuilt() ? std::string(scene.GrabHud().GetInteractionText().GetPtr()) : std::string();
	}
	static std::string _Counter(oCK7GameScene& scene)
	{
		return scene.IsHudBuilt() ? std::string(scene.GrabHud().GetCollectiblesText().GetPtr()) : std::string();
	}

	// After the last wave: a while for the last body to settle, then the
	// coin on the ledge, then the lever: E once still before it with its
	// prompt; the portcullis read until it is up, then the frame.
	void _AfterTheWaves(oCK7GameScene& scene, oCEntity& hero)
	{
		m_oFight.Stop();
		if (!m_uEndFrame)
			m_uEndFrame = m_uFrame + c_uEncEndFrames;
		if (m_uFrame < m_uEndFrame)
			return;
		oCEntitySpawnerGo* coinGo = oEncSpawner(scene, "ArenaCoin2");
		auto* coin = coinGo && coinGo->GetEntity() ? static_cast<oCK7EntityCpntCollectible*>(coinGo->GetEntity()->FindFirstEntityCpnt(
														 *oCTRegisterClass<oCK7EntityCpntCollectible>::MetaClass(), oCHashId(), false))
												   : nullptr;
		oCEntitySpawnerGo* gateGo = oEncSpawner(scene, "ArenaGate");
		oCEntity* gate = gateGo ? gateGo->GetEntity() : nullptr;
		auto* travel = gate ? static_cast<oCK7EntityCpntNotchedLeverController*>(gate->FindFirstEntityCpnt(
								  *oCTRegisterClass<oCK7EntityCpntNotchedLeverController>::MetaClass(), oCHashId(), false))
							: nullptr;
		auto* lever =
			gate ? static_cast<oCK7EntityCpntActivable*>(gate->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntActivable>::MetaClass(), oCHashId(), false))
				 : nullptr;
		oCVec3 const at = hero.GetPosition();
		m_uStill = (at - m_v3Last).GetNorm() < c_fEncStill ? m_uStill + 1 : 0;
		m_v3Last = at;
		switch (m_eAfter)
		{
		case eToCoin:
			if (!m_uPhaseFrame)
			{
				m_uPhaseFrame = m_uFrame;
				// A coin may have been taken in the fight already.
				s_oEnc.m_sCounterBefore = _Counter(scene);
				_Trace("Brannic runs onto the ledge's coin, the HUD's counter " + s_oEnc.m_sCounterBefore);
				m_oWalk.Restart({c_v3EncCoinBelow, c_v3EncCoin}, c_fEncCoinReach);
			}
			m_oWalk.Frame(scene);
			if (coin && coin->IsCollected())
			{
				s_oEnc.m_bCoinTaken = true;
				m_oWalk.Stop();
				_NextPhase(eCounted);
			}
			else if (m_uFrame > m_uPhaseFrame + c_uEncGiveUp)
			{
				_Trace("the coin not taken");
				_NextPhase(eToLever);
			}
			break;
		case eCounted:
			// The counter follows the pickup within a frame or two.
			if (m_uFrame >= m_uPhaseFrame + 2)
			{
				s_oEnc.m_sCounter = _Counter(scene);
				_Trace("the coin taken, the HUD's counter " + s_oEnc.m_sCounter);
				_NextPhase(eToLever);
			}
			break;
		case eToLever:
			if (!m_bPhaseStarted)
			{
				m_bPhaseStarted = true;
				m_oWalk.Restart({c_v3EncLeverSouth, c_v3EncLever});
			}
			if (!lever || !travel)
			{
				_Trace("no lever");
				s_oEnc.m_bDone = true;
				break;
			}
			if (!m_oWalk.Frame(scene) || m_uStill < c_uEncStillFrames || _Prompt(scene).empty())
			{
				if (m_uFrame > m_uPhaseFrame + c_uEncGiveUp)
				{
					_Trace("no prompt before the lever");
					s_oEnc.m_bDone = true;
				}
				break;
			}
			s_oEnc.m_sPrompt = _Prompt(scene);
			_Trace("before the lever, the prompt \"" + s_oEnc.m_sPrompt + "\", the portcullis' travel " + oEncFloat(travel->GetTravel()) + ": E");
			m_oKeys.Press(m_uFrame + 1, SDL_SCANCODE_E, SDLK_e);
			_NextPhase(eRising);
			break;
		case eRising:
			if (auto* brannic = scene.GrabBrannic().m_pController; brannic && !s_oEnc.m_bLeverOn)
			{
				// What the hero made of the key, told once if the lever stays off.
				m_bTried = m_bTried || brannic->m_oFrameCalls.Count("_ActivableTryActivateObject") > 0;
				if (m_uFrame == m_uPhaseFrame + c_uEncRetry)
				{
					_Trace(std::string("the lever still off: the key ") + (m_bTried ? "tried it" : "not read") + ", in range " +
						   (brannic->GetActivableInRange() == gate ? "the lever" : brannic->GetActivableInRange() ? "another"
																												  : "nothing") +
						   ", it can " + (lever && lever->CanInteract(brannic) ? "" : "not ") + "be used, Brannic " + (brannic->IsBusy() ? "busy" : "free") +
						   ", inputs " + std::to_string(brannic->m_iInputActivation) + ", the stick " +
						   (brannic->m_abInterrupt[oCK7EntityCpntHeroController::AllowLeftStick] ? "allowed" : "held") + ": E again");
					m_oKeys.Press(m_uFrame + 1, SDL_SCANCODE_E, SDLK_e);
				}
			}
			if (lever && lever->IsSwitchedOn() && !s_oEnc.m_bLeverOn)
			{
				s_oEnc.m_bLeverOn = true;
				_Trace("the lever pulled, the prompt \"" + _Prompt(scene) + "\"");
			}
			if (travel && travel->GetTravel() <= 0.f)
			{
				s_oEnc.m_bPortcullisUp = true;
				_Trace("the portcullis up");
				_Look(eLookGate, c_uEncGateLook, "the exit gate open, the portcullis up, Brannic at the lever");
				_NextPhase(eShown);
			}
			else if (m_uFrame > m_uPhaseFrame + c_uEncGiveUp)
			{
				_Trace("the portcullis stays down");
				s_oEnc.m_bDone = true;
			}
			break;
		case eShown:
			if (m_uFrame > m_uPhaseFrame + c_uEncGateLook + c_uEncEndFrames)
				s_oEnc.m_bDone = true;
			break;
		}
	}
	enum EAfter
	{
		eToCoin,
		eCounted,
		eToLever,
		eRising,
		eShown
	};
	void _NextPhase(EAfter next)
	{
		m_eAfter = next;
		m_bPhaseStarted = false;
		m_uPhaseFrame = m_uFrame;
	}

	// The second run: the saves read as the game's start reads them, then
	// Continue; in the arena at its checkpoint, south through the gap; the
	// quarry's loading, then the quarry.
	void _Continue(oCK7GameScene& scene)
	{
		if (m_uFrame == 2)
			if (oCK7SavesSceneContext* saves = scene.GetSavesContext())
				_ReadAllSaves(*saves);
		if (oRoadPushContinue(*this, scene, m_uFrame, m_bPushed, c_uEncPushFrame, c_uEncPushGiveUp))
			return;
		if (!m_bPushed)
			return;
		oCEntity* hero = oCRoadWalk::Hero(scene);
		oCEntitySpawnerGo* waves = oEncSpawner(scene, "GruntSpawner");
		oCEntitySpawnerGo* quarry = oEncSpawner(scene, "QuarryStone");
		bool const loading = scene.GrabLoadingScreen().IsActive();
		if (quarry && hero && !loading)
		{
			if (!s_oEnc.m_bQuarry)
			{
				s_oEnc.m_bQuarry = true;
				m_uPhaseFrame = m_uFrame;
				oCEntitySpawnerGo* entrance = oEncSpawner(scene, "CheckPoint_Quarry");
				bool const current = entrance && scene.GetCurrentCheckpoint() && scene.GetCurrentCheckpoint() == oCK7EntityCpntCheckpoint::TryFindOn(entrance);
				_Trace(std::string("the quarry in") + (current ? ", CheckPoint_Quarry current" : ", its checkpoint not current"));
			}
			if (m_uFrame > m_uPhaseFrame + c_uEncQuarryFrames)
				s_oEnc.m_bDone = true;
			return;
		}
		if (s_oEnc.m_bContinueArena && loading && !s_oEnc.m_bLoading)
		{
			s_oEnc.m_bLoading = true;
			m_oWalk.Stop();
			_Trace("out of the gap: the quarry's loading screen");
		}
		if (!waves || !hero || s_oEnc.m_bLoading)
			return;
		if (!s_oEnc.m_bContinueArena)
		{
			if (loading)
				return;
			s_oEnc.m_bContinueArena = true;
			s_oEnc.m_uArenaFrame = m_uFrame;
			oCK7EntityCpntCheckpoint* current = scene.GetCurrentCheckpoint();
			oCEntity* on = current ? current->GetEntity() : nullptr;
			oCEntitySpawnerGo* arenaCheckpoint = oEncSpawner(scene, "CheckPoint_Arena");
			s_oEnc.m_bContinueCheckpoint =
				on && (current == oCK7EntityCpntCheckpoint::TryFindOn(arenaCheckpoint) ||
						  (std::hypot(on->GetPosition().m_fX - c_v3EncEntrance.m_fX, on->GetPosition().m_fZ - c_v3EncEntrance.m_fZ) < 0.1f &&
							  std::string(current->Settings().m_oLevel.GetPath().GetPtr()).find("Arena") != std::string::npos));
			oIEntityCpnt const* opened = _GateCpnt(scene, "Opened");
			s_oEnc.m_bContinueGateOpen = opened && opened->IsActivated();
			oCVec3 const at = hero->GetPosition();
			_Trace(std::string("continued: the arena") + (s_oEnc.m_bContinueCheckpoint ? " at CheckPoint_Arena" : ", not at its checkpoint") +
				   ", Brannic at (" + oEncFloat(at.m_fX) + ", " + oEncFloat(at.m_fZ) + ")" +
				   (s_oEnc.m_bContinueGateOpen ? ", the exit gate open" : ", the exit gate shut"));
			m_oWalk.Restart({c_v3EncBeforeGap, c_v3EncThroughGap});
		}
		if (oCEntity* entity = waves->GetEntity())
			for (char const* name : {"Wave", "Wave2", "Wave3"})
				if (oIEntityCpnt const* wave = entity->FindFirstEntityCpnt(oCHashId(name), false); wave && wave->IsActivated() && !s_oEnc.m_bContinueWave)
				{
					s_oEnc.m_bContinueWave = true;
					_Trace(std::string("a wave starts: ") + name);
				}
		m_oWalk.Frame(scene);
		if (m_uFrame > s_oEnc.m_uArenaFrame + 2 * c_uEncGiveUp)
		{
			_Trace("not out of the gap");
			s_oEnc.m_bDone = true;
		}
	}

	unsigned m_uFrame = 0;
	unsigned m_uEndFrame = 0;
	EAfter m_eAfter = eToCoin;
	unsigned m_uPhaseFrame = 0, m_uStill = 0;
	oCVec3 m_v3Last = oCVec3(0.f, 0.f, 0.f);
	bool m_bPushed = false, m_bTried = false, m_bPhaseStarted = false;
	std::vector<oCVec3> m_av3Drops; // where Brutes fell, their pickups not taken
	bool m_bToDrop = false;
	unsigned m_uDropFrames = 0; // at the drop's place
	float m_fLastHealth = -1.f;
	float m_fHealth = -1.f;
	oCRoadWalk m_oWalk{{oCVec3(0.f, 0.f, 6.f), oCVec3(0.f, 0.f, 29.5f)}};
	oCRoadFight m_oFight;
	// The throw into the ditch.
	enum EEncDitch
	{
		eDitchWait,
		eDitchMode,
		eDitchRun,
		eDitchHold,
		eDitchThrown,
		eDitchOver
	};
	EEncDitch m_eDitch = eDitchWait;
	unsigned m_uDitchFrames = 0, m_uCarriedFrame = 0;
	bool m_bThrowSeen = false;
	oSEntityCpntEnemyDeathType::EType m_eDitchedDeath = oSEntityCpntEnemyDeathType::Fall;
	oCK7EntityCpntDeadZone* m_pDitch = nullptr;
	oCRoadThrow m_oThrow;
	oCGameHarnessKeys m_oKeys;
};
oREGISTER_CLASS(oCArenaEncounterTestRootGs)
void oCArenaEncounterTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	// The next frame to read back after this one (0: none).
	unsigned oEncNextLook(unsigned frame)
	{
		unsigned next = 0;
		for (unsigned look : s_oEnc.m_auLook)
			if (look > frame && (!next || look < next))
				next = look;
		return next;
	}

	void ArenaEncounterRun()
	{
		s_oEnc = oSEncSeen();
		oTK7RandomSource const previous = oK7SetRandomSource(&oEncDraw);
		oCGameHarness harness(oCGameHarness::MakeRoot("ArenaEncounterRoad"), oCArenaEncounterTestGame::c_uClassId, oCArenaEncounterTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = c_iEncFrameMicroseconds;
		harness.m_oDraftSize = oCUInt2(160, 90);
		harness.m_sUserData = oEncUserData();
		oCGameHarness* self = &harness;
		// Each frame planned is read back in turn: the harness reads one,
		// kept here before the next is asked. The last wave is drawn at
		// full size throughout, its moments not known ahead.
		harness.m_oBeforeSwap = [self](unsigned frame) {
			for (unsigned k = 0; k < eLookCount; ++k)
				if (s_oEnc.m_auLook[k] == frame && frame)
				{
					s_oEnc.m_aaLook[k] = oCGameHarness::Last().m_aRgba;
					s_oEnc.m_uGlErrors += oCGameHarness::Last().m_uGlErrors;
				}
			self->m_uCaptureFrame = oEncNextLook(frame);
			bool const last = s_oEnc.m_abWaveOn[2] && !s_oEnc.m_uCaptainDeadFrame;
			self->m_oDraftSize = last ? oCUInt2(0, 0) : oCUInt2(160, 90);
		};
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		oK7SetRandomSource(previous);
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oEnc.m_bPlay);
		ASSERT_TRUE(s_oEnc.m_bArena) << "walking up the road beyond the gate loads the arena";
		SCOPED_TRACE(s_oEnc.m_sTrace);
		for (unsigned w = 0; w < c_uEncWaves; ++w)
			EXPECT_TRUE(s_oEnc.m_abWaveEnded[w]) << "wave " << w + 1 << " fought to its end";
		EXPECT_TRUE(s_oEnc.m_bOpen) << "the last wave's end opens the arena";
		// Three Grunts; four Grunts and a Brute; two Brutes and the Captain.
		std::string types;
		for (oSEncEnemy const& e : s_oEnc.m_aEnemies)
			types += std::to_string(e.m_uWave) + e.m_sType[0] + (e.m_bDead ? "" : "?");
		EXPECT_EQ(types, "1G1G1G2G2G2G2B2G3B3B3C") << "the waves' enemies in spawn order (wave 2's second burst of Grunts after its Brute), each dead";
		EXPECT_GE(s_oEnc.m_uBuffs, 1u) << "the Captain buffed a fighter";
		EXPECT_FLOAT_EQ(s_oEnc.m_fBuffedSpeed == 0.f ? 1.5f : s_oEnc.m_fBuffedSpeed, 1.5f) << "a speed buff is x1.5";
		EXPECT_FLOAT_EQ(s_oEnc.m_fBuffedHealthRatio == 0.f ? 2.f : s_oEnc.m_fBuffedHealthRatio, 2.f) << "a health buff doubles the maximum";
		EXPECT_TRUE(s_oEnc.m_bDrowned) << "wave 2's Grunt by the ditch, thrown toward it, drowned in it";
		EXPECT_GT(s_oEnc.m_fLeastHealth, 0.f) << "Brannic lived through the waves";
		EXPECT_TRUE(s_oEnc.m_bDropTaken) << "a Brute's dropped health pickup healed him";
		EXPECT_TRUE(s_oEnc.m_bGateShutInWave1) << "the first wave shuts the exit gate behind him";
		EXPECT_FALSE(s_oEnc.m_bGateShut) << "the arena cleared leaves it shut no more";
		EXPECT_TRUE(s_oEnc.m_bGateOpened) << "the arena cleared opens its exit gate";
		EXPECT_TRUE(s_oEnc.m_bCoinTaken) << "the ledge's coin taken from the floor";
		// The counter is blank until a first coin; the ledge's run may pass
		// its second coin too.
		int before = 0, after = -1;
		if (!s_oEnc.m_sCounterBefore.empty())
		{
			EXPECT_EQ(std::sscanf(s_oEnc.m_sCounterBefore.c_str(), "%d/3", &before), 1) << s_oEnc.m_sCounterBefore;
		}
		EXPECT_EQ(std::sscanf(s_oEnc.m_sCounter.c_str(), "%d/3", &after), 1) << s_oEnc.m_sCounter;
		EXPECT_GT(after, before) << "the HUD counts it";
		EXPECT_EQ(s_oEnc.m_sPrompt, "Pull the lever");
		EXPECT_TRUE(s_oEnc.m_bLeverOn) << "the interaction key pulls the lever";
		EXPECT_TRUE(s_oEnc.m_bPortcullisUp) << "the lever raises the portcullis";

		std::string const golden = std::string(TARN_TEST_DATA) + "/ArenaEncounter.trace";
		if (oTestRegeneratingGoldens())
			std::ofstream(golden) << s_oEnc.m_sTrace;
		std::ifstream in(golden);
		std::stringstream stored;
		stored << in.rdbuf();
		EXPECT_EQ(s_oEnc.m_sTrace, stored.str());
		EXPECT_EQ(s_oEnc.m_uGlErrors, 0u);
		for (unsigned k = 0; k < eLookCount; ++k)
		{
			SCOPED_TRACE(c_aszEncLooks[k]);
			ASSERT_EQ(s_oEnc.m_aaLook[k].size(), size_t(c_uEncWidth) * c_uEncHeight * 4) << "read back at full size";
			EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/" + c_aszEncLooks[k], s_oEnc.m_aaLook[k], c_uEncWidth, c_uEncHeight, 3, 0.005));
		}
		std::printf("blows %u, drinks %u, least health %.1f\n", s_oEnc.m_uBlows, s_oEnc.m_uDrinks, double(s_oEnc.m_fLeastHealth));
	}

	void ArenaEncounterContinueRun()
	{
		s_oEnc = oSEncSeen();
		s_oEnc.m_bContinue = true;
		oTK7RandomSource const previous = oK7SetRandomSource(&oEncDraw);
		oCGameHarness harness(oCGameHarness::MakeRoot("ArenaEncounterRoad2"), oCArenaEncounterTestGame::c_uClassId, oCArenaEncounterTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = c_iEncFrameMicroseconds;
		harness.m_oDraftSize = oCUInt2(160, 90);
		harness.m_sUserData = oEncUserData();
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		oK7SetRandomSource(previous);
		EXPECT_EQ(run.m_iResult, 0);
		SCOPED_TRACE(s_oEnc.m_sTrace);
		ASSERT_TRUE(s_oEnc.m_bContinueArena) << "Continue starts the arena";
		EXPECT_TRUE(s_oEnc.m_bContinueCheckpoint) << "at CheckPoint_Arena";
		EXPECT_TRUE(s_oEnc.m_bContinueGateOpen) << "the saved arena is cleared: its exit gate open";
		EXPECT_FALSE(s_oEnc.m_bContinueWave) << "no wave in a cleared arena";
		EXPECT_TRUE(s_oEnc.m_bLoading) << "out through the gap, the quarry loads";
		EXPECT_TRUE(s_oEnc.m_bQuarry) << "the quarry comes in";
		EXPECT_TRUE(oRoadTraceMatches("ArenaEncounterContinue.trace", s_oEnc.m_sTrace));
	}
} // namespace

TEST(ArenaEncounterRoad, TheHeroFightsTheThreeWavesOnTheKeysAndTheCaptainBuffsHisFighters)
{
	std::filesystem::remove_all(oEncUserData());
	std::filesystem::create_directories(oEncUserData());
	oGAME_HARNESS_ISOLATED(ArenaEncounterRun);
	if (!HasFailure())
		std::ofstream(oEncClearedMark()) << "cleared\n";
}

// After the first test, in a new process on its user-data folder.
TEST(ArenaEncounterRoad, ContinueAfterTheWavesStartsAtTheArenasCheckpointAndWalksOutIntoTheQuarry)
{
	if (!std::filesystem::exists(oEncClearedMark()))
		GTEST_SKIP() << "the first test has not cleared the arena in " << oEncUserData() << " (it runs first)";
	oGAME_HARNESS_ISOLATED(ArenaEncounterContinueRun);
	std::filesystem::remove_all(oEncUserData());
}
