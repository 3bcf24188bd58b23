// Positioning-node queries beside references in the same process. Nodes of
// radius 0.5 lie at random over 400 x 400 m; each query collects the nodes
// around a random point within 10 m (the proximity test, radii counted):
//   AroundPos/Tree/N        the root's one-shot query (the quad tree, split
//                           to its steady shape first);
//   AroundPos/BruteForce/N  the same test applied to every node;
//   AroundPos/MultiMap/N    a std::multimap keyed by X, scanned over the
//                           query's X range and tested;
//   MoveFrame/N/percent     a frame moving that share of the nodes by up to
//                           1 m each, then one tree-form update.
// N is 1,000, 10,000 or 100,000; the 10,000 rows are the ones to compare.

#include "Spatial/Positioning/oGpnTraversers.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{
	constexpr float c_fHalfSide = 200.f;
	constexpr float c_fQueryRadius = 10.f;
	constexpr float c_fNodeRadius = 0.5f;
	constexpr unsigned c_uQueryPoints = 4096;

	struct oSBenchWorld
	{
		explicit oSBenchWorld(unsigned count) : m_aNodes(count)
		{
			std::mt19937 random(count);
			std::uniform_real_distribution<float> spread(-c_fHalfSide, c_fHalfSide);
			m_oRoot.SetRootBounding(oCBox2{oCVec2(-c_fHalfSide, -c_fHalfSide), oCVec2(c_fHalfSide, c_fHalfSide)});
			for (oCGlobalPositioningNode& node : m_aNodes)
			{
				node.m_v3Position = oCVec3(spread(random), 0.f, spread(random));
				node.m_bHasPosition = true;
				node.m_fRadius = c_fNodeRadius;
				node.m_bHasRadius = true;
				m_oRoot.AddGpn(node);
			}
			// One level per update: enough updates for the steady shape.
			for (int i = 0; i < 16; ++i)
				m_oRoot.UpdateTreeForm();
			for (unsigned i = 0; i < c_uQueryPoints; ++i)
				m_av3Points.push_back(oCVec3(spread(random), 0.f, spread(random)));
			m_aFound.Reserve(count);
		}
		~oSBenchWorld()
		{
			for (oCGlobalPositioningNode& node : m_aNodes)
				m_oRoot.RemoveGpn(node);
		}

		oCGlobalPositioningNodeRoot m_oRoot;
		std::vector<oCGlobalPositioningNode> m_aNodes;
		std::vector<oCVec3> m_av3Points;
		oCTVector<oCGlobalPositioningNode const*> m_aFound;
	};

	oSBenchWorld& oGrabWorld(unsigned count)
	{
		static std::map<unsigned, std::unique_ptr<oSBenchWorld>> worlds;
		std::unique_ptr<oSBenchWorld>& world = worlds[count];
		if (!world)
			world = std::make_unique<oSBenchWorld>(count);
		return *world;
	}

	void oReport(benchmark::State& state, size_t found)
	{
		state.SetItemsProcessed(int64_t(state.iterations()));
		state.counters["found/query"] = benchmark::Counter(double(found) / double(state.iterations()));
	}

	void AroundPosTree(benchmark::State& state)
	{
		oSBenchWorld& world = oGrabWorld(unsigned(state.range(0)));
		size_t found = 0, i = 0;
		for (auto _ : state)
		{
			world.m_aFound.Truncate(0);
			world.m_oRoot.GetAllGpnAroundPos(&world.m_aFound, nullptr, world.m_av3Points[i++ % c_uQueryPoints],
				c_fQueryRadius, false);
			found += world.m_aFound.GetLength();
			benchmark::DoNotOptimize(world.m_aFound.GetData());
		}
		oReport(state, found);
	}

	void AroundPosBruteForce(benchmark::State& state)
	{
		oSBenchWorld& world = oGrabWorld(unsigned(state.range(0)));
		size_t found = 0, i = 0;
		for (auto _ : state)
		{
			oCVec3 const& at = world.m_av3Points[i++ % c_uQueryPoints];
			world.m_aFound.Truncate(0);
			for (oCGlobalPositioningNode const& node : world.m_aNodes)
				if (node.GetProximityX0Z(at, c_fQueryRadius, false))
					world.m_aFound.AddCopy(&node);
			found += world.m_aFound.GetLength();
			benchmark::DoNotOptimize(world.m_aFound.GetData());
		}
		oReport(state, found);
	}

	void AroundPosMultiMap(benchmark::State& state)
	{
		oSBenchWorld& world = oGrabWorld(unsigned(state.range(0)));
		std::multimap<float, oCGlobalPositioningNode const*> byX;
		for (oCGlobalPositioningNode const& node : world.m_aNodes)
			byX.emplace(node.m_v3Position.m_fX, &node);
		float const reach = c_fQueryRadius + c_fNodeRadius;
		size_t found = 0, i = 0;
		for (auto _ : state)
		{
			oCVec3 const& at = world.m_av3Points[i++ % c_uQueryPoints];
			world.m_aFound.Truncate(0);
			auto const end = byX.upper_bound(at.m_fX + reach);
			for (auto it = byX.lower_bound(at.m_fX - reach); it != end; ++it)
				if (it->second->GetProximityX0Z(at, c_fQueryRadius, false))
					world.m_aFound.AddCopy(it->second);
			found += world.m_aFound.GetLength();
			benchmark::DoNotOptimize(world.m_aFound.GetData());
		}
		oReport(state, found);
	}

	void MoveFrame(benchmark::State& state)
	{
		oSBenchWorld& world = oGrabWorld(unsigned(state.range(0)));
		unsigned const percent = unsigned(state.range(1));
		std::mt19937 random(percent);
		std::uniform_real_distribution<float> step(-0.7071f, 0.7071f);
		std::uniform_int_distribution<unsigned> pick(0, 99);
		// The moves are drawn beforehand so that the frame times the tree alone.
		std::vector<std::pair<unsigned, oCVec3>> moves;
		for (unsigned n = 0; n < world.m_aNodes.size(); ++n)
			if (pick(random) < percent)
				moves.emplace_back(n, oCVec3(step(random), 0.f, step(random)));
		bool back = false;
		for (auto _ : state)
		{
			// Back and forth, so the nodes stay where they were spread.
			for (auto const& [n, delta] : moves)
			{
				oCGlobalPositioningNode& node = world.m_aNodes[n];
				node.m_v3Position += back ? -delta : delta;
				node.UpdatePosition();
			}
			world.m_oRoot.UpdateTreeForm();
			back = !back;
		}
		state.counters["moved"] = double(moves.size());
		state.SetItemsProcessed(int64_t(state.iterations()));
	}
} // namespace

BENCHMARK(AroundPosTree)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(AroundPosBruteForce)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(AroundPosMultiMap)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(MoveFrame)->Args({1000, 10})->Args({1000, 50})->Args({10000, 10})->Args({10000, 50})->Args({100000, 10})->Args({100000, 50});
