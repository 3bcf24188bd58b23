// The enemies' frame in a headless scene at 60 Hz: 2 heroes (an aggro
// target and a node each) and 20, 50 or 100 wave enemies (the game's
// controller with a state per state, hit points, inert physics, a
// path-finding profile and path-check steering, a node detector of 30 m,
// the real aggro attacker) on a navigation mesh baked over an arena floor
// of 120 x 120 m, with the combat arbiter's step. The enemies stand in a
// ring 3 to 12 m around the heroes; with "far", half of the 100 stand 40
// to 50 m out (beyond their detectors). After 120 frames of settling, each
// iteration is one scene frame.
//   Game/N[/far]   the scene frame (every entity phase and the arbiter);
//   Plain/N[/far]  a serial loop over a struct array making the same
//                  decisions: the alert ratio rising toward the nearest hero
//                  in reach, the nearest free slot of 8 around it (a slot
//                  taken is skipped), and one raw dtNavMeshQuery path check
//                  (two findNearestPoly and a findPath) per enemy and frame,
//                  on the same mesh: to its slot, else to its target or the
//                  nearest hero;
//   Arbiter/4/40   the arbiter's own step alone: 4 targets, 40 melee
//                  attackers attached to them.
// Counters: "ms/frame"; "queries/frame" the raw Detour queries a frame
// issues (the game's through its meshes, the plain loop's its own);
// "attached" the attackers on the heroes at the end.

#include <recastnavigation/DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EntityBenchSupport.h"

#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Move/oEntityCpntGoToSteering.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/Positioning/oGpnDetectorTraversers.h"
#include "GameEntity/oEntitySceneContext.h"
#include "GameEntity/oGpnSceneContext.h"
#include "Game/Objects/oSpawner.h"
#include "Spatial/oTriangleMesh.h"
#include "Support/SceneRunner.h"
#include "Tarn/Enemies/oK7Aggro.h"
#include "Tarn/Enemies/oK7AggroAttacker.h"
#include "Tarn/Enemies/oK7AggroTarget.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"

namespace
{
	constexpr float c_fHalf = 60.f; // the floor's half side
	constexpr float c_fDt = 1.f / 60.f;
	// The game scene's body nodes: root id, flag count, the heroes' and enemies' flags.
	constexpr unsigned c_uBodyRoot = 0x10394F5D, c_uBodyFlags = 16, c_uHeroFlag = 0, c_uEnemyFlag = 3;
	// The heroes (the arbiter's benchmark takes all four as targets).
	oCVec3 const c_av3Heroes[4] = {oCVec3(0.f, 0.f, 0.f), oCVec3(2.f, 0.f, 0.f), oCVec3(-6.f, 0.f, 6.f), oCVec3(6.f, 0.f, -6.f)};

	template <class T>
	T* oBenchNew(char const* name)
	{
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		s->SetName(oCTStr<char>(name));
		return s;
	}

	// The n enemies' places: a ring 3 to 12 m out; with far, the second half
	// 40 to 50 m out.
	std::vector<oCVec3> oEnemyPlaces(unsigned n, bool far)
	{
		std::vector<oCVec3> out;
		for (unsigned i = 0; i < n; ++i)
		{
			bool const out40 = far && i >= n / 2;
			float const a = 2.3999632f * float(i); // the golden angle
			float const r = out40 ? 40.f + 10.f * float(i % 7) / 7.f : 3.f + 9.f * float(i % 11) / 11.f;
			out.push_back(oCVec3(r * std::cos(a), 0.f, r * std::sin(a)));
		}
		return out;
	}

	// The floor and its baked mesh (tiles of 64 cells of 0.3).
	struct oSFloorMesh
	{
		bool Bake()
		{
			m_oQuad.SetVertexCount(4);
			m_oQuad.m_aVertices[0].m_v3Position = oCVec3(-c_fHalf, 0.f, -c_fHalf);
			m_oQuad.m_aVertices[1].m_v3Position = oCVec3(-c_fHalf, 0.f, c_fHalf);
			m_oQuad.m_aVertices[2].m_v3Position = oCVec3(c_fHalf, 0.f, c_fHalf);
			m_oQuad.m_aVertices[3].m_v3Position = oCVec3(c_fHalf, 0.f, -c_fHalf);
			m_oQuad.SetTriangleCount(2);
			m_oQuad.m_aTriangles[0].Set(0, 1, 2);
			m_oQuad.m_aTriangles[1].Set(0, 2, 3);
			m_oOut.AddMesh(m_oQuad, oCDetourFlagSet::c_uAllFlags, false);
			m_oMesh.GrabConfig().SetTileSize(64);
			m_oMesh.SetLocalBounds(oCBox3{oCVec3(-c_fHalf, -1.f, -c_fHalf), oCVec3(c_fHalf, 3.f, c_fHalf)});
			if (!m_oMesh.BuildGrid())
				return false;
			m_oMesh.SetEnabled(true);
			bool all = true;
			for (int x = 0; x < m_oMesh.GetTileCountX(); ++x)
				for (int z = 0; z < m_oMesh.GetTileCountZ(); ++z)
				{
					m_apTiles.push_back(std::make_unique<oCDetourMeshTile>());
					oCDetourMeshTile& tile = *m_apTiles.back();
					tile.SetIndex(oCInt2(x, z));
					tile.LinkTile(m_oMesh);
					tile.BuildTile(m_oMesh, oCDetourNavMeshBuildInfo{&m_oOut});
					all = tile.InsertInNavMesh(m_oMesh) && all;
				}
			return all && m_oMesh.IsQueryReady();
		}
		oSTriangleMesh m_oQuad;
		oCParamOutDetourTriangleBuilder m_oOut;
		oCDetourNavMeshByTiles m_oMesh;
		std::vector<std::unique_ptr<oCDetourMeshTile>> m_apTiles;
	};

	oSFloorMesh& Floor()
	{
		static oSFloorMesh* s_pFloor = [] {
			oEntityBenchStart();
			auto* f = new oSFloorMesh; // kept: the scheduler's workers outlive main
			if (!f->Bake())
				std::abort();
			return f;
		}();
		return *s_pFloor;
	}

	// The scene: entity context, arbiter, navigation; heroes and enemies.
	struct oSArena
	{
		oSArena(unsigned enemies, bool far, unsigned heroes = 2)
		{
			oSFloorMesh& floor = Floor();
			oCGameScene& scene = m_oRun.GrabScene();
			scene.AddSceneContext(m_oEntities);
			oCTStr<char> labels[c_uBodyFlags];
			for (unsigned i = 0; i < c_uBodyFlags; ++i)
				labels[i] = oCTStrLiteral<char>("Flag");
			m_oGpn.AddGpnRootCustomId(int(c_uBodyRoot), oCTStrLiteral<char>("Body"), c_uBodyFlags, labels);
			scene.AddSceneContext(m_oGpn);
			scene.AddSceneContext(m_oArbiter);
			scene.AddSceneContext(m_oNav);
			m_oNav.GrabWorld().RegisterNavMesh(floor.m_oMesh);
			m_oRun.Start();
			for (unsigned i = 0; i < heroes && i < std::size(c_av3Heroes); ++i)
				Spawn(Hero(), c_av3Heroes[i]);
			for (oCVec3 const& at : oEnemyPlaces(enemies, far))
				m_apEnemies.push_back(Spawn(Enemy(), at));
		}
		~oSArena()
		{
			m_oEntities.GrabOwnSpawner().DespawnAll();
			m_oRun.Stop();
			m_oNav.GrabWorld().UnregisterNavMesh(Floor().m_oMesh);
			oCGameScene& scene = m_oRun.GrabScene();
			scene.RemoveSceneContext(m_oNav);
			scene.RemoveSceneContext(m_oArbiter);
			scene.RemoveSceneContext(m_oGpn);
			scene.RemoveSceneContext(m_oEntities);
		}
		oCEntity* Spawn(oCEntitySettings& settings, oCVec3 const& at)
		{
			oCEntity* entity = m_oEntities.CreateNewEntity(settings);
			oCEntitySpawnData data;
			data.m_v3Position = at;
			m_oEntities.GrabOwnSpawner().AddSpawnableObject(*entity, data);
			return entity;
		}
		oCEntitySettings& Template(std::vector<oIEntityCpntSettings*> const& cpnts, std::vector<oIEntityCpntSettings*> const& inactive = {})
		{
			m_aoTemplates.push_back(std::make_unique<oCEntitySettings>());
			oCEntitySettings& s = *m_aoTemplates.back();
			for (oIEntityCpntSettings* c : cpnts)
			{
				c->SetActivateOnStart(true);
				s.AddEntityCpntSettings(*c);
			}
			for (oIEntityCpntSettings* c : inactive)
				c->SetActivateOnStart(false);
			s.OnGameRegister();
			return s;
		}
		// A body node of the game's root with the one flag set, as the
		// game's templates give heroes (flag 0) and enemies (flag 3).
		static oCEntityCpntGpnSettings* Node(unsigned flag)
		{
			auto* gpn = oBenchNew<oCEntityCpntGpnSettings>("Body");
			gpn->m_oRadius.GrabDefaultValue().SetValue(0.5f);
			gpn->m_iGpnId = int(c_uBodyRoot);
			for (unsigned i = 0; i < c_uBodyFlags; ++i)
				gpn->m_aFlags.Add().GrabDefaultValue().SetValue(i == flag);
			return gpn;
		}
		oCEntitySettings& Hero()
		{
			if (!m_pHero)
				m_pHero = &Template({oBenchNew<oCK7EntityCpntAggroTargetSettings>("Aggro"), Node(c_uHeroFlag)});
			return *m_pHero;
		}
		oCEntitySettings& Enemy()
		{
			if (m_pEnemy)
				return *m_pEnemy;
			std::vector<oIEntityCpntSettings*> cpnts, inactive;
			auto* brain = oBenchNew<oCK7EntityCpntCrazyEnemyControllerSettings>("Brain");
			brain->m_oBaseStateCpnt.SetCpntName(oCTStrLiteral<char>("Idle"));
			static constexpr char const* c_aszStates[] = {"Surprised", "Alert", "TargetFound", "Aggro", "MoveToAttack", "Attack", "Stun",
				"Hitted", "Iced", "Parrying", "OnFire", "Flying", "Throwed", "Absence", "Dead", "Carried", "Fleeing", "ForcedToMove",
				"EntitySleep", "CinematicMoveTo", "CinematicPlayAnim"};
			oCEntityCpntPicker* const states[] = {&brain->m_oSurprisedStateCpnt, &brain->m_oAlertStateCpnt, &brain->m_oTargetFoundStateCpnt,
				&brain->m_oAggroStateCpnt, &brain->m_oMoveToAttackStateCpnt, &brain->m_oAttackStateCpnt, &brain->m_oStunStateCpnt,
				&brain->m_oHittedStateCpnt, &brain->m_oIcedStateCpnt, &brain->m_oParryingStateCpnt, &brain->m_oOnFireStateCpnt,
				&brain->m_oFlyingStateCpnt, &brain->m_oThrowedStateCpnt, &brain->m_oAbsenceStateCpnt, &brain->m_oDeadStateCpnt,
				&brain->m_oCarriedStateCpnt, &brain->m_oFleeingStateCpnt, &brain->m_oForcedToMoveStateCpnt, &brain->m_oEntitySleepStateCpnt,
				&brain->m_oCinematicMoveToStateCpnt, &brain->m_oCinematicPlayAnimStateCpnt};
			cpnts.push_back(brain);
			// The clips the surprise, the find and the blow would play end at once.
			auto state = [&](char const* name) {
				auto* s = oBenchNew<oCEntityCpntStateSettings>(name);
				std::string const n = name;
				s->SetAutoDeactivate(n == "Surprised" || n == "TargetFound" || n == "Attack");
				cpnts.push_back(s);
				inactive.push_back(s);
			};
			state("Idle");
			for (unsigned i = 0; i < std::size(c_aszStates); ++i)
			{
				states[i]->SetCpntName(oCTStr<char>(c_aszStates[i]));
				state(c_aszStates[i]);
			}
			brain->m_oAggroAttacker.SetCpntName(oCTStrLiteral<char>("Attacker"));
			brain->m_oPathCheckGoToSteering.SetCpntName(oCTStrLiteral<char>("PathCheck"));
			brain->m_oIsWaveEnemy.GrabDefaultValue().SetValue(true);
			auto* hp = oBenchNew<oCEntityCpntHitPointSettings>("HP");
			hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(100.f);
			auto* body = oBenchNew<oCK7EntityCpntPhysicSettings>("Physic");
			body->m_eMode = oSK7PhysicMode::Inert;
			auto* path = oBenchNew<oCEntityCpntPathfindingProfileSettings>("Path");
			path->m_fPolySearchSize = 2.f;
			auto* steering = oBenchNew<oCEntityCpntGoToSteeringSettings>("PathCheck");
			steering->m_oProfilePicker.SetCpntName(oCTStrLiteral<char>("Path"));
			auto* detect = oBenchNew<oCEntityCpntGpnDetectorSettings>("Detect");
			auto* around = oCTRegisterClass<oCGpnDetectorAroundPositionTraverserSettings>::MetaClass()
							   ->template CreateObjectPtrT<oCGpnDetectorAroundPositionTraverserSettings>();
			around->m_oMaxDistance.GrabDefaultValue().SetValue(30.f);
			detect->AddTraverser(*around);
			// Heroes' nodes only, as the game's enemies look for them.
			oCGpnFilter& filter = detect->m_oCommon.m_oFilter;
			filter.m_iGpnId = int(c_uBodyRoot);
			for (unsigned i = 0; i < c_uBodyFlags; ++i)
			{
				filter.m_aOrFlags.AddCopy(i == c_uHeroFlag ? oCTriBool(true) : oCTriBool());
				filter.m_aAndFlags.AddCopy(oCTriBool());
			}
			auto* attacker = oBenchNew<oCK7EntityCpntAggroAttackerSettings>("Attacker");
			attacker->m_oDetectorPicker.SetCpntName(oCTStrLiteral<char>("Detect"));
			cpnts.insert(cpnts.end(), {hp, body, path, steering, detect, attacker, Node(c_uEnemyFlag)});
			m_pEnemy = &Template(cpnts, inactive);
			return *m_pEnemy;
		}
		unsigned Attached() const { return m_oArbiter.GetTotalAttachedAttackerCount(); }
		// How many enemies are in the state.
		unsigned InState(oSK7EnemyState::EType s) const
		{
			unsigned n = 0;
			for (oCEntity* e : m_apEnemies)
				if (auto* brain = static_cast<oCK7EntityCpntCrazyEnemyController*>(
						e->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntCrazyEnemyController>::MetaClass(), oCHashId(), false)))
					n += brain->GetState() == s ? 1u : 0u;
			return n;
		}

		oCSceneRunner m_oRun;
		oCEntitySceneContext m_oEntities;
		oCGpnSceneContext m_oGpn;
		oCK7AggroSceneContext m_oArbiter;
		oCDetourSceneContext m_oNav;
		std::vector<std::unique_ptr<oCEntitySettings>> m_aoTemplates;
		oCEntitySettings* m_pHero = nullptr;
		oCEntitySettings* m_pEnemy = nullptr;
		std::vector<oCEntity*> m_apEnemies;
	};

	void BM_Game(benchmark::State& state)
	{
		oSArena arena(unsigned(state.range(0)), state.range(1) != 0);
		for (int i = 0; i < 120; ++i)
			arena.m_oRun.Step(c_fDt);
		double seconds = 0.0;
		unsigned long long const queries = oCDetourNavMeshByTiles::GetQueryCount();
		for (auto _ : state)
		{
			auto const t0 = std::chrono::steady_clock::now();
			arena.m_oRun.Step(c_fDt);
			seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
		}
		state.counters["ms/frame"] = benchmark::Counter(seconds * 1000.0 / double(state.iterations()));
		state.counters["queries/frame"] = double(oCDetourNavMeshByTiles::GetQueryCount() - queries) / double(state.iterations());
		state.counters["attached"] = double(arena.Attached());
		state.counters["base"] = double(arena.InState(oSK7EnemyState::Base));
		state.counters["surprised"] = double(arena.InState(oSK7EnemyState::Surprised));
		state.counters["alert"] = double(arena.InState(oSK7EnemyState::Alert));
		state.counters["found"] = double(arena.InState(oSK7EnemyState::TargetFound));
		state.counters["aggro"] = double(arena.InState(oSK7EnemyState::Aggro));
		state.counters["toAttack"] = double(arena.InState(oSK7EnemyState::MoveToAttack));
	}

	// The plain loop's enemy.
	struct oSPlainEnemy
	{
		oCVec3 m_v3Pos;
		float m_fAlert = 0.f;
		int m_iTarget = -1;
		int m_iSlot = -1;
	};

	struct oSPlain
	{
		static constexpr unsigned c_uSlots = 8;
		static constexpr float c_fReach = 30.f, c_fSlotRadius = 2.f, c_fAlertRate = 1.f;

		oSPlain(unsigned n, bool far)
		{
			for (oCVec3 const& at : oEnemyPlaces(n, far))
				m_aoEnemies.push_back(oSPlainEnemy{at});
			m_oQuery.init(Floor().m_oMesh.GetDetourMesh(), 256);
			m_oFilter.setIncludeFlags(0xFFFF);
		}
		bool PathCheck(oCVec3 const& from, oCVec3 const& to)
		{
			float const extent[3] = {2.f, 2.f, 2.f};
			float a[3] = {from.m_fX, from.m_fY, from.m_fZ}, b[3] = {to.m_fX, to.m_fY, to.m_fZ}, na[3], nb[3];
			dtPolyRef ra = 0, rb = 0;
			m_uQueries += 2;
			if (dtStatusFailed(m_oQuery.findNearestPoly(a, extent, &m_oFilter, &ra, na)) || !ra ||
				dtStatusFailed(m_oQuery.findNearestPoly(b, extent, &m_oFilter, &rb, nb)) || !rb)
				return false;
			int count = 0;
			++m_uQueries;
			return dtStatusSucceed(m_oQuery.findPath(ra, rb, na, nb, &m_oFilter, m_aPolys, &count, 64)) && count > 0 && m_aPolys[count - 1] == rb;
		}
		static int Nearest(oCVec3 const& at)
		{
			float const d0 = (c_av3Heroes[0] - at).GetSquareNorm(), d1 = (c_av3Heroes[1] - at).GetSquareNorm();
			return d1 < d0 ? 1 : 0;
		}
		void Frame()
		{
			bool taken[2][c_uSlots] = {};
			for (oSPlainEnemy& e : m_aoEnemies)
			{
				// The nearest hero in reach (horizontal).
				int best = -1;
				float bestSq = c_fReach * c_fReach;
				for (int h = 0; h < 2; ++h)
				{
					float const dx = c_av3Heroes[h].m_fX - e.m_v3Pos.m_fX, dz = c_av3Heroes[h].m_fZ - e.m_v3Pos.m_fZ;
					if (dx * dx + dz * dz <= bestSq)
						bestSq = dx * dx + dz * dz, best = h;
				}
				e.m_fAlert = std::clamp(e.m_fAlert + (best >= 0 ? c_fAlertRate : -c_fAlertRate) * c_fDt, 0.f, 1.f);
				e.m_iTarget = e.m_fAlert >= 1.f ? best : -1;
				e.m_iSlot = -1;
				if (e.m_iTarget < 0)
				{
					// No target: its path check goes to the nearest hero, as
					// the game's enemies check their way every frame.
					PathCheck(e.m_v3Pos, c_av3Heroes[Nearest(e.m_v3Pos)]);
					continue;
				}
				// The nearest free slot of the ring around it.
				float slotSq = 1e30f;
				oCVec3 slotAt;
				for (unsigned s = 0; s < c_uSlots; ++s)
				{
					if (taken[e.m_iTarget][s])
						continue;
					float const a = 6.2831853f * float(s) / float(c_uSlots);
					oCVec3 const at = c_av3Heroes[e.m_iTarget] + oCVec3(std::cos(a), 0.f, std::sin(a)) * c_fSlotRadius;
					float const dx = at.m_fX - e.m_v3Pos.m_fX, dz = at.m_fZ - e.m_v3Pos.m_fZ;
					if (dx * dx + dz * dz < slotSq)
						slotSq = dx * dx + dz * dz, e.m_iSlot = int(s), slotAt = at;
				}
				// Every slot taken: the check goes to the target itself.
				if (e.m_iSlot >= 0 && PathCheck(e.m_v3Pos, slotAt))
					taken[e.m_iTarget][e.m_iSlot] = true;
				else if (e.m_iSlot < 0)
					PathCheck(e.m_v3Pos, c_av3Heroes[e.m_iTarget]);
				else
					e.m_iSlot = -1;
			}
		}
		std::vector<oSPlainEnemy> m_aoEnemies;
		dtNavMeshQuery m_oQuery;
		dtQueryFilter m_oFilter;
		dtPolyRef m_aPolys[64];
		unsigned long m_uQueries = 0;
	};

	void BM_Plain(benchmark::State& state)
	{
		oSPlain plain(unsigned(state.range(0)), state.range(1) != 0);
		for (int i = 0; i < 120; ++i)
			plain.Frame();
		plain.m_uQueries = 0;
		double seconds = 0.0;
		for (auto _ : state)
		{
			auto const t0 = std::chrono::steady_clock::now();
			plain.Frame();
			seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
		}
		state.counters["ms/frame"] = benchmark::Counter(seconds * 1000.0 / double(state.iterations()));
		state.counters["queries/frame"] = double(plain.m_uQueries) / double(state.iterations());
	}

	// The arbiter's step alone over 4 targets and 40 attackers in reach.
	void BM_Arbiter(benchmark::State& state)
	{
		oSArena arena(unsigned(state.range(1)), false, unsigned(state.range(0)));
		for (int i = 0; i < 120; ++i)
			arena.m_oRun.Step(c_fDt);
		oSTime time;
		time.m_fDelta = c_fDt;
		double seconds = 0.0;
		for (auto _ : state)
		{
			auto const t0 = std::chrono::steady_clock::now();
			arena.m_oArbiter._AggroUpdate(time);
			seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
		}
		state.counters["ms/frame"] = benchmark::Counter(seconds * 1000.0 / double(state.iterations()));
		state.counters["attached"] = double(arena.Attached());
	}
} // namespace

BENCHMARK(BM_Game)->Args({20, 0})->Args({50, 0})->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain)->Args({20, 0})->Args({50, 0})->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arbiter)->Args({4, 40})->Unit(benchmark::kMicrosecond);
