// The enemies' frame in a headless scene at 60 Hz: 2 heroes (an aggro
// target and a node each) and 20, 50 or 100 wave enemies (the game's
// controller with a state per state, hit points, inert physics, a
// path-finding profile and path-check steering, a node detector of 30 m,
// the real aggro attacker) with the combat arbiter's step.
//
// The 20, 50 and 100 run on the arena's cooked navigation mesh
// "ArenaNavMesh", loaded as the game loads it: the cooked level stream of
// the build's TarnResources/ is read, and the mesh's level object is
// registered in the bench's scene, which inserts its stored tiles. The
// heroes stand at the arena's start in the ring's south-west quarter; the
// enemies are spread over the ring's floor within 12.5 m of its centre, as
// a wave's would be once it chases, each on the mesh and with a path to the
// heroes (not in the ditch, on the ledge or in a wall). Without the cooked
// level (TarnCookResources not built) these cases are skipped with an error.
//
// The ring is 31 m across and its mesh 38.4 m, so enemies 40 m out cannot
// stand on it: the "far" case (half of the 100 more than 40 m from both
// heroes, beyond their detectors) runs on a floor of 120 x 120 m baked here, beside the
// same 100 all near on that floor.
//
// After 120 frames of settling, each iteration is one scene frame.
//   Game/n/mesh    the scene frame (every entity phase and the arbiter);
//                  mesh 0 the arena's, 1 the floor, 2 the floor with the
//                  far half;
//   Plain/n/mesh   a serial loop over a struct array making the same
//                  decisions: the alert ratio rising toward the nearest hero
//                  in reach, the nearest free slot of 8 around it (a slot
//                  taken is skipped), and one raw dtNavMeshQuery path check
//                  (two findNearestPoly and a findPath) per enemy and frame,
//                  on the same mesh: to its slot, else to its target or the
//                  nearest hero;
//   Paired/n/0     both frames in turn in one loop on the arena's mesh,
//                  each timed apart: the shared host's speed changes from
//                  second to second, and a pair sees the same ("ratio");
//   Arbiter/4/40   the arbiter's own step alone: 4 targets, 40 melee
//                  attackers in reach of them, as many attached as their
//                  slots take (5 melee a target), on the floor.
// Counters: "ms/frame"; "queries/frame" the raw Detour queries a frame
// issues (the game's through its meshes, the plain loop's its own);
// "attached" the attackers on the heroes at the end. A case refuses to
// measure (skipped with an error) unless its scene is as described: every
// place on the mesh, the far half beyond 40 m, every enemy's profile on the
// case's mesh after settling.
//
// Measured (Release, medians of 3, load average 4 to 19 on 15 cores):
// paired on the arena's mesh (3 runs), the game's frame is 2.5 times the
// plain loop's at 20 enemies (0.072 vs 0.029 ms), 2.6 at 50 (0.19 vs
// 0.074), 2.7 to 2.8 at 100 (0.40 vs 0.146); apart (8 runs), the same
// cases swing from 1.6 to 4.7 times as the host's speed changes between
// the two. The
// game's frame is its path checks (some 70 %: the nearest polygons, the
// corridor, and the corners the plain loop does not ask for, hence 4
// queries an enemy to its 3; the clearing of the 65535-node search pool
// at each corridor search alone about 8 %), then the attackers' target
// choice and detectors (some 20 %).
//
//   BenchEnemyAi --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include <recastnavigation/DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EntityBenchSupport.h"
#include "BenchCookedLevel.h"

#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/Objects/oDetourNavMeshGo.h"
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
	// The heroes on the floor (the arbiter's benchmark takes all four as targets).
	oCVec3 const c_av3Heroes[4] = {oCVec3(0.f, 0.f, 0.f), oCVec3(2.f, 0.f, 0.f), oCVec3(-6.f, 0.f, 6.f), oCVec3(6.f, 0.f, -6.f)};
	// The cases' meshes.
	enum EMesh : int
	{
		c_iArena = 0,    // the arena's cooked mesh
		c_iFloor = 1,    // the baked floor
		c_iFloorFar = 2, // the baked floor, half of the enemies far out
	};
	// The arena: its cooked level stream and mesh object, the heroes at the
	// start (the second beside the first), how far from the ring's centre the
	// enemies spread.
	constexpr char const* c_szArenaLevel = "Levels/Arena/Arena.level.ot";
	constexpr char const* c_szArenaMesh = "ArenaNavMesh";
	oCVec3 const c_av3ArenaHeroes[2] = {oCVec3(-3.f, 0.f, -5.f), oCVec3(-1.8f, 0.f, -5.6f)};
	constexpr float c_fArenaSpread = 12.5f, c_fHeroRoom = 2.5f;
	// The far half: this far from every hero at least.
	constexpr float c_fFar = 40.f;

	template <class T>
	T* oBenchNew(char const* name)
	{
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		s->SetName(oCTStr<char>(name));
		return s;
	}

	// The n enemies' places on the floor: a ring 3 to 12 m out; with far, the
	// second half 42 to 52 m out (beyond 40 m of both heroes).
	std::vector<oCVec3> oEnemyPlaces(unsigned n, bool far)
	{
		std::vector<oCVec3> out;
		for (unsigned i = 0; i < n; ++i)
		{
			bool const out40 = far && i >= n / 2;
			float const a = 2.3999632f * float(i); // the golden angle
			float const r = out40 ? 42.f + 10.f * float(i % 7) / 7.f : 3.f + 9.f * float(i % 11) / 11.f;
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

	// The registry and pools, started once for whichever mesh comes first.
	void oBenchStartOnce()
	{
		static bool const s_bStarted = (oEntityBenchStart(), true);
		(void)s_bStarted;
	}

	oSFloorMesh& Floor()
	{
		static oSFloorMesh* s_pFloor = [] {
			oBenchStartOnce();
			auto* f = new oSFloorMesh; // kept: the scheduler's workers outlive main
			if (!f->Bake())
				std::abort();
			return f;
		}();
		return *s_pFloor;
	}

	// The arena's mesh object, read from the cooked level stream as the game
	// reads a level, then kept alone in a level of its own: a scene that adds
	// that level registers the object, which makes its Detour mesh and
	// inserts its stored tiles into the scene's navigation world.
	struct oSArenaMesh
	{
		oSArenaMesh()
		{
			std::string const path = oBenchCookedLevelPath(c_szArenaLevel);
			if (!std::ifstream(path, std::ios::binary))
			{
				m_sError = "no cooked arena level " + path + " (build TarnCookResources)";
				return;
			}
			oBenchOpenTarnResources();
			if (!oBenchReadCookedLevel(c_szArenaLevel, m_oStream, m_oLevel))
			{
				m_sError = "the cooked arena level " + path + " does not load";
				return;
			}
			m_pMulti = dynamic_cast<oCBasicDetourMultiTileNavMeshGo*>(m_oLevel.FindGameObjectByName(oCTStr<char>(c_szArenaMesh)));
			if (!m_pMulti)
			{
				m_sError = std::string("the cooked arena level has no navigation mesh ") + c_szArenaMesh;
				return;
			}
			m_oLevel.RemoveGameObject(*m_pMulti);
			m_oNavLevel.AddGameObject(*m_pMulti);
		}
		std::string m_sError; // empty when the mesh object is there
		oCGameStream m_oStream;
		oCGameLevel m_oLevel;
		oCGameLevel m_oNavLevel;
		oCBasicDetourMultiTileNavMeshGo* m_pMulti = nullptr;
	};

	oSArenaMesh& ArenaMesh()
	{
		static oSArenaMesh* s_pArena = [] {
			oBenchStartOnce();
			return new oSArenaMesh; // kept, as the floor
		}();
		return *s_pArena;
	}

	// Raw probes of a live mesh, for the places: on the mesh (a polygon right
	// under the point, at its height), and a whole path between two points.
	struct oSMeshProbe
	{
		explicit oSMeshProbe(dtNavMesh const* mesh)
		{
			m_bReady = mesh && dtStatusSucceed(m_oQuery.init(mesh, 2048));
			m_oFilter.setIncludeFlags(0xFFFF);
		}
		dtPolyRef On(oCVec3 const& at)
		{
			float const extent[3] = {0.2f, 0.5f, 0.2f}, p[3] = {at.m_fX, at.m_fY, at.m_fZ};
			float nearest[3];
			dtPolyRef ref = 0;
			if (!m_bReady || dtStatusFailed(m_oQuery.findNearestPoly(p, extent, &m_oFilter, &ref, nearest)) || !ref)
				return 0;
			float const dx = nearest[0] - p[0], dz = nearest[2] - p[2];
			return dx * dx + dz * dz < 0.05f * 0.05f && std::fabs(nearest[1] - p[1]) < 0.5f ? ref : 0;
		}
		bool Reaches(oCVec3 const& from, oCVec3 const& to)
		{
			dtPolyRef const a = On(from), b = On(to);
			float const pa[3] = {from.m_fX, from.m_fY, from.m_fZ}, pb[3] = {to.m_fX, to.m_fY, to.m_fZ};
			int count = 0;
			if (!a || !b)
				return false;
			dtStatus const status = m_oQuery.findPath(a, b, pa, pb, &m_oFilter, m_aPolys, &count, 256);
			return dtStatusSucceed(status) && !dtStatusDetail(status, DT_PARTIAL_RESULT) && count > 0 && m_aPolys[count - 1] == b;
		}
		bool m_bReady = false;
		dtNavMeshQuery m_oQuery;
		dtQueryFilter m_oFilter;
		dtPolyRef m_aPolys[256];
	};

	// Where a case's heroes and enemies stand, on which mesh; the error that
	// keeps the case from running.
	struct oSLayout
	{
		oCDetourNavMeshByTiles* m_pMesh = nullptr;
		std::vector<oCVec3> m_av3Heroes, m_av3Enemies;
		std::string m_sError;
	};

	// The arena's n places: a sunflower over the ring's floor within the
	// spread of its centre, the points kept that stand on the mesh, away from
	// the heroes and with a whole path to the first; grown until n are kept.
	std::vector<oCVec3> oArenaPlaces(oSMeshProbe& probe, std::vector<oCVec3> const& heroes, unsigned n)
	{
		std::vector<oCVec3> kept;
		for (unsigned m = n; kept.size() < n && m <= 4 * n + 64; ++m)
		{
			kept.clear();
			for (unsigned k = 0; k < m; ++k)
			{
				float const r = c_fArenaSpread * std::sqrt((float(k) + 0.5f) / float(m)), a = 2.3999632f * float(k);
				oCVec3 const at(r * std::cos(a), 0.f, r * std::sin(a));
				bool room = true;
				for (oCVec3 const& h : heroes)
					room = room && (h - at).GetSquareNorm() >= c_fHeroRoom * c_fHeroRoom;
				if (room && probe.Reaches(at, heroes[0]))
					kept.push_back(at);
			}
		}
		kept.resize(std::min<size_t>(kept.size(), n));
		return kept;
	}

	// The case's layout on its live mesh, checked.
	oSLayout oMakeLayout(oCDetourNavMeshByTiles& mesh, unsigned n, int kind, unsigned heroes)
	{
		oSLayout out;
		out.m_pMesh = &mesh;
		if (!mesh.IsQueryReady() || !mesh.GetDetourMesh())
		{
			out.m_sError = "the navigation mesh is not live";
			return out;
		}
		oSMeshProbe probe(mesh.GetDetourMesh());
		if (kind == c_iArena)
		{
			out.m_av3Heroes.assign(std::begin(c_av3ArenaHeroes), std::end(c_av3ArenaHeroes));
			out.m_av3Enemies = oArenaPlaces(probe, out.m_av3Heroes, n);
		}
		else
		{
			for (unsigned i = 0; i < heroes && i < std::size(c_av3Heroes); ++i)
				out.m_av3Heroes.push_back(c_av3Heroes[i]);
			out.m_av3Enemies = oEnemyPlaces(n, kind == c_iFloorFar);
		}
		if (out.m_av3Enemies.size() != n)
			out.m_sError = "only " + std::to_string(out.m_av3Enemies.size()) + " of " + std::to_string(n) + " enemies find a place on the mesh";
		for (oCVec3 const& at : out.m_av3Heroes)
			if (out.m_sError.empty() && !probe.On(at))
				out.m_sError = "a hero stands off the mesh";
		unsigned far = 0;
		for (oCVec3 const& at : out.m_av3Enemies)
		{
			if (out.m_sError.empty() && !probe.On(at))
				out.m_sError = "an enemy stands off the mesh";
			bool beyond = true;
			for (oCVec3 const& h : out.m_av3Heroes)
				beyond = beyond && (h - at).GetSquareNorm() > c_fFar * c_fFar;
			far += beyond ? 1u : 0u;
		}
		if (out.m_sError.empty() && far != (kind == c_iFloorFar ? n / 2 : 0u))
			out.m_sError = std::to_string(far) + " of " + std::to_string(n) + " enemies are beyond 40 m";
		return out;
	}

	// The scene: entity context, arbiter, navigation; heroes and enemies.
	struct oSArena
	{
		// With spawn off, only the mesh and the layout (for the plain loop).
		oSArena(unsigned enemies, int kind, unsigned heroes = 2, bool spawn = true)
		{
			oCGameScene& scene = m_oRun.GrabScene();
			scene.AddSceneContext(m_oEntities);
			oCTStr<char> labels[c_uBodyFlags];
			for (unsigned i = 0; i < c_uBodyFlags; ++i)
				labels[i] = oCTStrLiteral<char>("Flag");
			m_oGpn.AddGpnRootCustomId(int(c_uBodyRoot), oCTStrLiteral<char>("Body"), c_uBodyFlags, labels);
			scene.AddSceneContext(m_oGpn);
			scene.AddSceneContext(m_oArbiter);
			scene.AddSceneContext(m_oNav);
			if (kind == c_iArena)
			{
				oSArenaMesh& arena = ArenaMesh();
				if (!arena.m_sError.empty())
				{
					m_oLayout.m_sError = arena.m_sError;
					return;
				}
				m_pNavLevel = &arena.m_oNavLevel;
				m_oRun.AddLevel(*m_pNavLevel);
				m_pMesh = &arena.m_pMulti->GrabMesh();
				if (!arena.m_pMulti->IsMeshLive())
				{
					m_oLayout.m_sError = std::string("the arena's navigation mesh ") + c_szArenaMesh + " does not register";
					return;
				}
			}
			else
			{
				m_pMesh = &Floor().m_oMesh;
				m_oNav.GrabWorld().RegisterNavMesh(*m_pMesh);
			}
			m_oLayout = oMakeLayout(*m_pMesh, enemies, kind, heroes);
			if (!m_oLayout.m_sError.empty() || !spawn)
				return;
			m_oRun.Start();
			for (oCVec3 const& at : m_oLayout.m_av3Heroes)
				Spawn(Hero(), at);
			for (oCVec3 const& at : m_oLayout.m_av3Enemies)
				m_apEnemies.push_back(Spawn(Enemy(), at));
		}
		~oSArena()
		{
			m_oEntities.GrabOwnSpawner().DespawnAll();
			if (m_oRun.GrabScene().IsStarted())
				m_oRun.Stop();
			if (m_pNavLevel)
				m_oRun.RemoveLevel(*m_pNavLevel);
			else if (m_pMesh)
				m_oNav.GrabWorld().UnregisterNavMesh(*m_pMesh);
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
		// Why the settled scene is not as described; empty when it is: every
		// enemy spawned, its path-finding profile on the case's mesh.
		std::string Check() const
		{
			if (!m_oLayout.m_sError.empty())
				return m_oLayout.m_sError;
			unsigned onMesh = 0;
			for (oCEntity* e : m_apEnemies)
				if (auto* path = static_cast<oCEntityCpntPathfindingProfile*>(
						e->FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntPathfindingProfile>::MetaClass(), oCHashId(), false)))
					onMesh += path->GetNavMesh() == m_pMesh ? 1u : 0u;
			if (onMesh != m_oLayout.m_av3Enemies.size())
				return std::to_string(onMesh) + " of " + std::to_string(m_oLayout.m_av3Enemies.size()) + " enemies path on the case's mesh";
			return std::string();
		}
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
		oSLayout m_oLayout;
		oCDetourNavMeshByTiles* m_pMesh = nullptr; // the case's mesh
		oCGameLevel* m_pNavLevel = nullptr;        // the arena's mesh level, when added
	};

	void BM_Game(benchmark::State& state)
	{
		oSArena arena(unsigned(state.range(0)), int(state.range(1)));
		if (!arena.m_oLayout.m_sError.empty())
			return state.SkipWithError(arena.m_oLayout.m_sError.c_str());
		for (int i = 0; i < 120; ++i)
			arena.m_oRun.Step(c_fDt);
		std::string const wrong = arena.Check();
		if (!wrong.empty())
			return state.SkipWithError(wrong.c_str());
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

		explicit oSPlain(oSLayout const& layout)
			: m_av3Heroes(layout.m_av3Heroes)
		{
			for (oCVec3 const& at : layout.m_av3Enemies)
				m_aoEnemies.push_back(oSPlainEnemy{at});
			m_oQuery.init(layout.m_pMesh->GetDetourMesh(), 256);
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
		int Nearest(oCVec3 const& at) const
		{
			float const d0 = (m_av3Heroes[0] - at).GetSquareNorm(), d1 = (m_av3Heroes[1] - at).GetSquareNorm();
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
					float const dx = m_av3Heroes[h].m_fX - e.m_v3Pos.m_fX, dz = m_av3Heroes[h].m_fZ - e.m_v3Pos.m_fZ;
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
					PathCheck(e.m_v3Pos, m_av3Heroes[Nearest(e.m_v3Pos)]);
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
					oCVec3 const at = m_av3Heroes[e.m_iTarget] + oCVec3(std::cos(a), 0.f, std::sin(a)) * c_fSlotRadius;
					float const dx = at.m_fX - e.m_v3Pos.m_fX, dz = at.m_fZ - e.m_v3Pos.m_fZ;
					if (dx * dx + dz * dz < slotSq)
						slotSq = dx * dx + dz * dz, e.m_iSlot = int(s), slotAt = at;
				}
				// Every slot taken: the check goes to the target itself.
				if (e.m_iSlot >= 0 && PathCheck(e.m_v3Pos, slotAt))
					taken[e.m_iTarget][e.m_iSlot] = true;
				else if (e.m_iSlot < 0)
					PathCheck(e.m_v3Pos, m_av3Heroes[e.m_iTarget]);
				else
					e.m_iSlot = -1;
			}
		}
		std::vector<oCVec3> m_av3Heroes;
		std::vector<oSPlainEnemy> m_aoEnemies;
		dtNavMeshQuery m_oQuery;
		dtQueryFilter m_oFilter;
		dtPolyRef m_aPolys[64];
		unsigned long m_uQueries = 0;
	};

	void BM_Plain(benchmark::State& state)
	{
		// The same mesh, live in a scene of its own, and the same places.
		oSArena host(unsigned(state.range(0)), int(state.range(1)), 2, false);
		if (!host.m_oLayout.m_sError.empty())
			return state.SkipWithError(host.m_oLayout.m_sError.c_str());
		oSPlain plain(host.m_oLayout);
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

	// The game's frame and the plain loop's frame in turn in one loop, on
	// one mesh and layout: the shared host's speed changes from second to
	// second, and both frames of a pair see the same.
	void BM_Paired(benchmark::State& state)
	{
		oSArena arena(unsigned(state.range(0)), int(state.range(1)));
		if (!arena.m_oLayout.m_sError.empty())
			return state.SkipWithError(arena.m_oLayout.m_sError.c_str());
		oSPlain plain(arena.m_oLayout);
		for (int i = 0; i < 120; ++i)
		{
			arena.m_oRun.Step(c_fDt);
			plain.Frame();
		}
		std::string const wrong = arena.Check();
		if (!wrong.empty())
			return state.SkipWithError(wrong.c_str());
		double game = 0.0, flat = 0.0;
		for (auto _ : state)
		{
			auto const t0 = std::chrono::steady_clock::now();
			arena.m_oRun.Step(c_fDt);
			auto const t1 = std::chrono::steady_clock::now();
			plain.Frame();
			auto const t2 = std::chrono::steady_clock::now();
			game += std::chrono::duration<double>(t1 - t0).count();
			flat += std::chrono::duration<double>(t2 - t1).count();
		}
		state.counters["game ms/frame"] = benchmark::Counter(game * 1000.0 / double(state.iterations()));
		state.counters["plain ms/frame"] = benchmark::Counter(flat * 1000.0 / double(state.iterations()));
		state.counters["ratio"] = flat > 0.0 ? game / flat : 0.0;
	}

	// The arbiter's step alone over 4 targets and 40 attackers in reach.
	void BM_Arbiter(benchmark::State& state)
	{
		oSArena arena(unsigned(state.range(1)), c_iFloor, unsigned(state.range(0)));
		if (!arena.m_oLayout.m_sError.empty())
			return state.SkipWithError(arena.m_oLayout.m_sError.c_str());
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

// Each case's game frame, then its plain loop at once, so that both see
// the shared host's load alike.
BENCHMARK(BM_Game)->Args({20, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain)->Args({20, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Game)->Args({50, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain)->Args({50, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Game)->Args({100, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain)->Args({100, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Game)->Args({100, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain)->Args({100, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Game)->Args({100, 2})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain)->Args({100, 2})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paired)->Args({20, 0})->Args({50, 0})->Args({100, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arbiter)->Args({4, 40})->Unit(benchmark::kMicrosecond);
