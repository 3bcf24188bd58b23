// TarnGame's frame in play on Mesa llvmpipe (SDL's offscreen driver) at
// 640 x 360, through the engine's main step with the game object and root
// state TarnGame runs, on a copy of the cooked TarnResources/ tree: the
// intros skipped and press start answered by keys, then each level started
// from the main menu as the chapter list starts one.
//
//   CourtyardFrame  the first play level at its start: Brannic, Gorvald and
//                   Pipkin in the courtyard, the HUD, no enemy (the
//                   reference)
//   ArenaFrame      the arena's busiest fight: its first wave (3 Grunts)
//                   and its third (2 Brutes and the Captain) out together,
//                   both heroes, the dog, their effects and the HUD
//
// Each frame is one main step then glFinish. Marker steps put between the
// priority bands of the engine's scheduler, the scene's and the entity
// phases' time the game's own work by band; the counters (microseconds a
// frame) group the bands:
//   physics    the scene's physics world step
//   nav_ai     the navigation world, the enemies' aggro, behaviours, waves
//              and controllers, the character moves on the mesh
//   anim       the animation players and the scene graph's animation step
//   entities   the rest of the four entity phases and the scene's steps
//   ui         the engine's own steps (input, the UI desktop, the HUD's
//              windows) and the life bars over the world
//   submit     what no band holds: the render step after the schedulers
//              (culling, the pipeline's GL calls with the driver's front end
//              on the game's thread inside them)
//   game       the game's thread's CPU time in the step: the bands and
//              submit, without what the thread waited for
//   driver     what the game's thread waited for: in the step (the swap and
//              any GL call that syncs wait for llvmpipe's rasteriser
//              threads; on a loaded host, other processes too) and in
//              glFinish after it
//   wall       the frame's wall time, step and glFinish
//   ratio      ArenaFrame's game time over CourtyardFrame's
//   heroes     the heroes and the dog in the scene (3: Brannic, Gorvald and
//              Pipkin), enemies the waves' enemies alive (6 at the arena's
//              busiest: 3 Grunts, 2 Brutes and the Captain), both a
//              frame's mean
//   vertices   the vertices (indices of an indexed draw) the draws named,
//              primitives what they made after the geometry stage (grass
//              raises a blade of triangles at each of its points), uploads
//              the buffer and texture fills, each a frame's mean
// The bands are printed after each run (scheduler, priority, µs a frame),
// then the GL calls made at least once a frame (with the bench's own
// query of the primitives: one begin, end and result a frame).
//
//   SDL_VIDEODRIVER=offscreen BenchGameFrame --benchmark_repetitions=3
//       --benchmark_report_aggregates_only=true --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <ctime>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BenchTarnGame.h"
#include "ConsolesEngine/oEngagementGs.h"
#include "Engine/App/oEngineMain.h"
#include "Engine/App/oGame.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GlEngine/oGlEngine.h"
#include "GlEngine/oGlFunctions.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Platform/oMac.h"
#include "Render/Module/oRenderSettings.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/CookedResourceRoot.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "VideoGame/oVideoGs.h"

namespace
{
	constexpr unsigned c_uFrameWidth = 640, c_uFrameHeight = 360;
	using oTClock = std::chrono::steady_clock;
	double oMicrosecondsSince(oTClock::time_point start) { return std::chrono::duration<double, std::micro>(oTClock::now() - start).count(); }
	// The calling thread's CPU time: what it worked, not what it waited.
	double oThreadCpuMicroseconds()
	{
		timespec t{};
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
		return double(t.tv_sec) * 1e6 + double(t.tv_nsec) * 1e-3;
	}

	oCResourceRef const c_rrBenchArena(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Arena/Arena.level.ot"));

	// What a band is counted as.
	enum class EGroup
	{
		Physics,
		NavAi,
		Anim,
		Entities,
		Ui,
		Submit,
	};

	// The time between one marker and the next, by (scheduler, priority).
	class oCBandClock
	{
	public:
		struct oSBand
		{
			std::string m_sScheduler;
			int m_iPriority;
			double m_fUs = 0.;
		};

		// A marker after every band of the scheduler, and one before its first.
		void Watch(oCScheduler& scheduler, std::string const& name)
		{
			std::vector<int> priorities;
			for (oIScheduleStep* step = scheduler.GetFirstStep(); step; step = step->GetNext())
				if (!dynamic_cast<oCMarker*>(step) && (priorities.empty() || priorities.back() != step->GetPriority()))
					priorities.push_back(step->GetPriority());
			_Add(scheduler, name, INT_MAX, true);
			for (int priority : priorities)
				_Add(scheduler, name, priority, false);
		}
		void Reset()
		{
			for (oSBand& band : m_aBands)
				band.m_fUs = 0.;
		}
		std::vector<oSBand> const& GetBands() const { return m_aBands; }

	private:
		class oCMarker : public oIScheduleStep
		{
		public:
			oCMarker(oCBandClock& clock, int priority, int band) : oIScheduleStep(priority, oCTStrLiteral<char>("BenchMarker")), m_rClock(clock), m_iBand(band) {}
			void StepRun(oSTime const&) override { m_rClock._Mark(m_iBand); }

		private:
			oCBandClock& m_rClock;
			int m_iBand; // -1: the scheduler's start
		};

		void _Add(oCScheduler& scheduler, std::string const& name, int priority, bool start)
		{
			int band = -1;
			if (!start)
			{
				band = int(m_aBands.size());
				m_aBands.push_back({name, priority});
			}
			// Never removed: the process ends with the engine running.
			scheduler.AddStep(*new oCMarker(*this, priority, band));
		}
		// Nested schedulers: a band's time is the time since the last mark
		// of any scheduler, so an outer band holds only what its inner ones
		// did not mark.
		void _Mark(int band)
		{
			oTClock::time_point const now = oTClock::now();
			if (band >= 0 && m_bStarted)
				m_aBands[size_t(band)].m_fUs += std::chrono::duration<double, std::micro>(now - m_oLast).count();
			m_oLast = now;
			m_bStarted = true;
		}

		std::vector<oSBand> m_aBands;
		oTClock::time_point m_oLast;
		bool m_bStarted = false;
	};

	// The owners of the bands, by the priorities their steps declare.
	EGroup oGroupOf(oCBandClock::oSBand const& band)
	{
		struct
		{
			char const* m_szScheduler;
			int m_iPriority;
			EGroup m_eGroup;
			char const* m_szWhy;
		} const rows[] = {
			{"scene", -4900, EGroup::Physics, "the physics world's step"},
			{"scene", -4800, EGroup::NavAi, "the navigation world's step"},
			{"entity pre", 7010, EGroup::NavAi, "the enemies' aggro"},
			{"entity pre", 1000, EGroup::NavAi, "behaviours, aggro targets, patrols, waves"},
			{"entity step", 900, EGroup::NavAi, "character moves on the navigation mesh"},
			{"entity post", 1000, EGroup::NavAi, "the enemies' movement analysers"},
			{"entity post", 99, EGroup::NavAi, "the enemy controllers"},
			{"entity step", 100, EGroup::NavAi, "the attack positions round the heroes"},
			{"entity post", 94, EGroup::Physics, "the heroes' character physics (and the navigation agents' post-update)"},
			{"scene", 7010, EGroup::NavAi, "the enemies' aggro"},
			{"scene", -10000, EGroup::Anim, "the scene graph's animation step"},
			{"entity post", 900, EGroup::Anim, "the animation players"},
			{"entity pre", 1001, EGroup::Ui, "life bars and signs over the world"},
		};
		for (auto const& row : rows)
			if (band.m_sScheduler == row.m_szScheduler && band.m_iPriority == row.m_iPriority)
				return row.m_eGroup;
		// The engine's own steps: input, the UI desktop and the HUD's windows.
		return band.m_sScheduler == "main" ? EGroup::Ui : EGroup::Entities;
	}

} // namespace

// The game at the measured size.
class oCGameFrameBenchGame : public oCK7Game
{
	oREFLECTED_VIRTUAL_CLASS(oCGameFrameBenchGame, oCK7Game, 0x7E5B0040)
public:
	void PreModuleInitialization(oIGameState& root) override
	{
		oCK7Game::PreModuleInitialization(root);
		oIEngine::GetSingleton()->SetStartOptions(oCUInt2(c_uFrameWidth, c_uFrameHeight), false, oCTStr<char>(), true);
	}
};
oREGISTER_CLASS(oCGameFrameBenchGame)
void oCGameFrameBenchGame::StaticConstructor(oCMetaClass&) {}

namespace
{
	// The game played to its main menu (BenchTarnGame.h) on the fixed clock:
	// every step is 1/60 s of play, so a loaded host plays the same fight.
	struct oSGameWorld : oCBenchTarnGame
	{
		oSGameWorld() : oCBenchTarnGame("TarnGameFrameBench", "Game", oCGameFrameBenchGame::c_uClassId, true) {}
		static oCK7MainMenuGs* Menu() { return dynamic_cast<oCK7MainMenuGs*>(Top()); }
		static oCK7GameScene* Scene()
		{
			oCK7Game* game = dynamic_cast<oCK7Game*>(Game());
			return game ? game->GrabGameScene() : nullptr;
		}

		// Play on the level from the main menu (back to it first), played
		// until its HUD has stood for a second; false when it never came.
		bool Play(oCResourceRef const& level)
		{
			for (unsigned frame = 0; frame < 3000 && !Menu(); ++frame)
			{
				if (frame == 0)
					if (oIGameState* menu = oCK7MainMenuGs::FindShipped(oIEngine::GetSingleton()->GetGame()->GetStateStack()))
						static_cast<oCK7MainMenuGs*>(menu)->StartBackLoadingScreen();
				Step();
			}
			oCK7MainMenuGs* menu = Menu();
			if (!menu)
				return false;
			for (unsigned frame = 0; frame < 60; ++frame)
				Step();
			menu->ValidChapterSelection(level);
			unsigned shown = 0;
			for (unsigned frame = 0; frame < 3000 && shown < 60; ++frame)
			{
				Step();
				oCK7GameScene* scene = Scene();
				bool const up = dynamic_cast<oCK7PlayGs*>(Top()) && scene && !scene->GrabLoadingScreen().IsActive() && scene->IsHudBuilt();
				shown = up ? shown + 1 : 0;
			}
			return shown >= 60;
		}

		// Every band of the engine's scheduler, the scene's and its entity phases'.
		// A clock of its own each time: the markers of an earlier one stay
		// (the schedulers outlive the measure) and go on marking it alone.
		oCBandClock& WatchBands()
		{
			m_pBands = new oCBandClock();
			oCK7GameScene* scene = Scene();
			m_pBands->Watch(oCMainScheduler::GetInstance(), "main");
			if (!scene)
				return *m_pBands;
			m_pBands->Watch(scene->GrabScheduler(), "scene");
			if (oCEntitySceneContext* entities = scene->GetEntityContext())
			{
				char const* const names[] = {"entity pre", "entity step", "entity post", "entity last"};
				for (unsigned phase = 0; phase < oCEntitySceneContext::PhaseCount; ++phase)
					m_pBands->Watch(entities->GrabPhaseScheduler(oCEntitySceneContext::EPhase(phase)), names[phase]);
			}
			return *m_pBands;
		}

		oCBandClock* m_pBands = nullptr;
	};
	oSGameWorld& GameWorld()
	{
		static oSGameWorld* s_pWorld = new oSGameWorld;
		return *s_pWorld;
	}

	double s_fCourtyardGameUs = 0.;
	// The arena's first and third waves, once started (none in the courtyard).
	oCK7EntityCpntEnemyWave* s_pFirstWave = nullptr;
	oCK7EntityCpntEnemyWave* s_pThirdWave = nullptr;
	// The first wave's 3 Grunts and the third's 2 Brutes and Captain.
	constexpr unsigned c_uArenaBusiestEnemies = 6;

	// The heroes and the dog in the scene, and the waves' enemies alive.
	unsigned oCharactersPresent()
	{
		oCK7GameScene* scene = oSGameWorld::Scene();
		if (!scene)
			return 0;
		return unsigned(scene->GrabBrannic().IsRegistered()) + unsigned(scene->GrabGorvald().IsRegistered()) + unsigned(scene->GetPipkin() != nullptr);
	}
	unsigned oEnemiesAlive()
	{
		return (s_pFirstWave ? unsigned(s_pFirstWave->GetAlive().GetLength()) : 0u) + (s_pThirdWave ? unsigned(s_pThirdWave->GetAlive().GetLength()) : 0u);
	}

	// The frames measured, their bands grouped into counters.
	void oMeasure(benchmark::State& state, char const* name, oSGameWorld& world, oCBandClock& bands, double* gameUs)
	{
		oCBenchTarnGame::Uncap();
		for (unsigned frame = 0; frame < 10; ++frame)
			world.Step();
		bands.Reset();
		g_oGl.ResetCounts();
		double total = 0., finish = 0., worked = 0., characters = 0., enemies = 0., primitives = 0.;
		// The primitives the frame's draws made, after any geometry stage
		// (grass raises a blade of triangles at each of its points): what
		// the driver clipped and set up on the game's thread.
		GLuint query = 0;
		g_oGl.GenQueries(1, &query);
		for (auto _ : state)
		{
			g_oGl.BeginQuery(GL_PRIMITIVES_GENERATED, query);
			oTClock::time_point const start = oTClock::now();
			double const cpu = oThreadCpuMicroseconds();
			world.Step();
			worked += oThreadCpuMicroseconds() - cpu;
			oTClock::time_point const stepped = oTClock::now();
			g_oGl.Finish();
			finish += oMicrosecondsSince(stepped);
			total += oMicrosecondsSince(start);
			g_oGl.EndQuery(GL_PRIMITIVES_GENERATED);
			GLuint made = 0;
			g_oGl.GetQueryObjectuiv(query, GL_QUERY_RESULT, &made);
			primitives += double(made);
			// Outside the measure: what the frame held.
			characters += oCharactersPresent();
			enemies += oEnemiesAlive();
		}
		g_oGl.DeleteQueries(1, &query);
		double const n = double(state.iterations() ? state.iterations() : 1);
		double groups[int(EGroup::Submit) + 1] = {};
		std::fprintf(stderr, "%s: the bands, in microseconds a frame\n", name);
		for (oCBandClock::oSBand const& band : bands.GetBands())
		{
			groups[int(oGroupOf(band))] += band.m_fUs / n;
			if (band.m_fUs / n >= 20.)
				std::fprintf(stderr, "  %-12s %11d %9.1f\n", band.m_sScheduler.c_str(), band.m_iPriority, band.m_fUs / n);
		}
		// What a frame sends to GL: the calls made at least once a frame.
		std::fprintf(stderr, "%s: GL calls a frame\n", name);
		for (unsigned i = 0; i < oCGlFunctions::eCount; ++i)
			if (double(g_oGl.GetCount(oCGlFunctions::EIndex(i))) / n >= 1.)
				std::fprintf(stderr, "  %-28s %9.1f\n", oCGlFunctions::GetName(oCGlFunctions::EIndex(i)), double(g_oGl.GetCount(oCGlFunctions::EIndex(i))) / n);
		double banded = 0.;
		for (double group : groups)
			banded += group;
		// The step's wall time less its thread's CPU time is what the game's
		// thread waited for: the rasteriser's threads (the swap and any GL
		// call that syncs wait for the frame drawn) or, on a loaded host,
		// other processes. It is the driver's, with glFinish's wait after
		// the step; the game is what the thread worked.
		double const stepped = total / n - finish / n;
		double const game = worked / n;
		double const waited = stepped > game ? stepped - game : 0.;
		// What no band holds: the render step after the schedulers (culling,
		// the pipeline's GL calls with the driver's front end inside them).
		groups[int(EGroup::Submit)] = game > banded ? game - banded : 0.;
		state.counters["physics"] = groups[int(EGroup::Physics)];
		state.counters["nav_ai"] = groups[int(EGroup::NavAi)];
		state.counters["anim"] = groups[int(EGroup::Anim)];
		state.counters["entities"] = groups[int(EGroup::Entities)];
		state.counters["ui"] = groups[int(EGroup::Ui)];
		state.counters["submit"] = groups[int(EGroup::Submit)];
		state.counters["driver"] = waited + finish / n;
		state.counters["wall"] = total / n;
		state.counters["game"] = game;
		state.counters["heroes"] = characters / n;
		state.counters["enemies"] = enemies / n;
		state.counters["draws"] = double(g_oGl.GetCount(oCGlFunctions::eDrawElements) + g_oGl.GetCount(oCGlFunctions::eDrawArrays)) / n;
		state.counters["vertices"] = double(g_oGl.GetDrawnVertexCount()) / n;
		state.counters["primitives"] = primitives / n;
		state.counters["uploads"] = double(g_oGl.GetCount(oCGlFunctions::eBufferData) + g_oGl.GetCount(oCGlFunctions::eBufferSubData) +
										   g_oGl.GetCount(oCGlFunctions::eTexImage2D) + g_oGl.GetCount(oCGlFunctions::eTexSubImage2D)) /
									n;
		if (gameUs)
			*gameUs = game;
		else if (s_fCourtyardGameUs > 0.)
			state.counters["ratio"] = game / s_fCourtyardGameUs;
		if (g_oGl.GetError() != GL_NO_ERROR)
			state.SkipWithError("GL error during the frame");
		// A game over or a menu would have measured a paused scene.
		if (!dynamic_cast<oCK7PlayGs*>(oSGameWorld::Top()))
			state.SkipWithError("play was covered while measured");
	}
} // namespace

static void CourtyardFrame(benchmark::State& state)
{
	oSGameWorld& world = GameWorld();
	static bool const s_bReady = world.Play(c_rrK7FirstPlayLevel);
	if (!s_bReady)
	{
		state.SkipWithError("the first play level did not come");
		return;
	}
	static oCBandClock& s_rBands = world.WatchBands();
	oMeasure(state, "CourtyardFrame", world, s_rBands, &s_fCourtyardGameUs);
}
BENCHMARK(CourtyardFrame)->Unit(benchmark::kMicrosecond)->Iterations(60);

static void ArenaFrame(benchmark::State& state)
{
	oSGameWorld& world = GameWorld();
	static bool s_bReady = false;
	static bool s_bTried = false;
	if (!s_bTried)
	{
		s_bTried = true;
		s_bReady = world.Play(c_rrBenchArena);
		oCK7GameScene* scene = s_bReady ? oSGameWorld::Scene() : nullptr;
		auto* spawner = scene ? static_cast<oCEntitySpawnerGo*>(scene->FindGameObjectByNameAndType(oCTStrLiteral<char>("GruntSpawner"), oCEntitySpawnerGo::c_uClassId))
							  : nullptr;
		oCEntity* entity = spawner ? spawner->GetEntity() : nullptr;
		oIEntityCpnt* start = entity ? entity->FindFirstEntityCpnt(oCHashId("Wave1Start"), false) : nullptr;
		oIEntityCpnt* third = entity ? entity->FindFirstEntityCpnt(oCHashId("Wave3"), false) : nullptr;
		s_pFirstWave = entity ? dynamic_cast<oCK7EntityCpntEnemyWave*>(entity->FindFirstEntityCpnt(oCHashId("Wave"), false)) : nullptr;
		s_pThirdWave = dynamic_cast<oCK7EntityCpntEnemyWave*>(third);
		s_bReady = start && s_pFirstWave && s_pThirdWave;
		// The first wave starts when a hero walks into the entrance; the
		// heroes stand where the level starts them, so its start is switched
		// on as the entrance's detector does, the third wave beside it.
		if (s_bReady)
		{
			if (!s_pFirstWave->IsActivated())
				oIEntityCpnt::SafeActivate(start);
			oIEntityCpnt::SafeActivate(third);
		}
		// The waves out and the fight joined.
		for (unsigned frame = 0; s_bReady && frame < 360; ++frame)
			world.Step();
		if (s_bReady)
			std::fprintf(stderr, "ArenaFrame: %u of the first wave and %u of the third alive, %u of the heroes and the dog in the scene, at the measure's start\n",
				unsigned(s_pFirstWave->GetAlive().GetLength()), unsigned(s_pThirdWave->GetAlive().GetLength()), oCharactersPresent());
	}
	if (!s_bReady)
	{
		state.SkipWithError("the arena or its waves did not come");
		return;
	}
	// The busiest frame or none: both waves out whole, both heroes and the dog.
	if (!s_pFirstWave->IsAllSpawned() || !s_pThirdWave->IsAllSpawned() || oEnemiesAlive() < c_uArenaBusiestEnemies || oCharactersPresent() < 3)
	{
		state.SkipWithError("the arena's fight is not at its busiest");
		return;
	}
	static oCBandClock& s_rBands = world.WatchBands();
	oMeasure(state, "ArenaFrame", world, s_rBands, nullptr);
}
BENCHMARK(ArenaFrame)->Unit(benchmark::kMicrosecond)->Iterations(60);

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	oTarnRemoveCookedResourceRoots("TarnGameFrameBench");
	// The engine is not stopped: the process ends here.
	std::_Exit(0);
}
