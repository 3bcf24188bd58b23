// Path requests on a baked 38.4 x 38.4 m mesh of 2 x 2 tiles (cell 0.3 m)
// over flat ground with a grid of 1 m pillars cut out (a few hundred
// polygons), over 256 reachable pairs drawn at random once:
//   Request      oCDetourRequest::FindPath with its corners;
//   Direct       findNearestPoly twice, findPath and findStraightPath on
//                the mesh's own query (same node pool), same filter, same
//                options and buffers;
//   RequestP99   the 99th percentile of single FindPath calls (report only).
// Rebuild      one tile invalidated, then scene steps until it is swapped
//              in: frames and main-thread milliseconds (report only).

#include <recastnavigation/DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/Requests/oDetourRequest.h"
#include "Detour/oDetourWorld.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	// Just under two tiles of 64 cells x 0.3 m = 19.2 m each. The fixture bakes exactly four
	// tiles, so a side beyond 38.4 m would need its tile loop changed too.
	constexpr float c_fSide = 38.f;

	class oCGround : public oIDetourMeshTileTriangleBuilder
	{
	public:
		oCGround()
		{
			m_oPlane.SetVertexCount(4);
			m_oPlane.m_aVertices[0].m_v3Position = oCVec3(0.f, 0.f, 0.f);
			m_oPlane.m_aVertices[1].m_v3Position = oCVec3(0.f, 0.f, c_fSide);
			m_oPlane.m_aVertices[2].m_v3Position = oCVec3(c_fSide, 0.f, c_fSide);
			m_oPlane.m_aVertices[3].m_v3Position = oCVec3(c_fSide, 0.f, 0.f);
			m_oPlane.SetTriangleCount(2);
			m_oPlane.m_aTriangles[0].Set(0, 1, 2);
			m_oPlane.m_aTriangles[1].Set(0, 2, 3);
		}
		// The tile asked for is ignored: each rebuild receives the whole ground and all the
		// pillars, the same input as the fixture's first bake, so a rebuilt tile keeps its shape.
		void Build(oCParamInDetourTriangleBuilder&, oCParamOutDetourTriangleBuilder& out) override { Fill(out); }
		void Fill(oCParamOutDetourTriangleBuilder& out) const
		{
			out.AddMesh(m_oPlane, 63, false);
			// x and z each take 3, 7, ... 35, nine values, so 81 boxes with 3 m lanes between
			// them. Area 0 is Recast's null area, which removes the ground under a box instead of
			// giving it flags.
			for (float x = 3.f; x < c_fSide - 2.f; x += 4.f)
				for (float z = 3.f; z < c_fSide - 2.f; z += 4.f)
					out.AddMarkArea(oCBox3{oCVec3(x, -1.f, z), oCVec3(x + 1.f, 1.f, z + 1.f)}, 0, 63);
		}
		oSTriangleMesh m_oPlane;
	};

	struct oSFixture
	{
		oSFixture()
		{
			oCGlobalFunction::Sort();
			oCGlobalFunction::InvokeAll(true, 0, 10000);
			m_oMesh.GrabConfig().SetTileSize(64);
			m_oMesh.SetLocalBounds(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(c_fSide, 1.f, c_fSide)});
			m_oMesh.BuildGrid();
			m_oMesh.SetEnabled(true);
			// The first bake below calls Fill directly; this builder serves the rebuilds that the
			// world starts later.
			m_oContext.GrabWorld().SetTriangleBuilder(&m_oGround);
			m_oContext.GrabWorld().RegisterNavMesh(m_oMesh);
			oCParamOutDetourTriangleBuilder out;
			m_oGround.Fill(out);
			for (int i = 0; i < 4; ++i)
			{
				// i = 0 to 3 gives tiles (0,0), (1,0), (0,1), (1,1), all built from the one
				// triangle set.
				m_aTiles[i].SetIndex(oCInt2(i % 2, i / 2));
				m_aTiles[i].LinkTile(m_oMesh);
				m_aTiles[i].BuildTile(m_oMesh, oCDetourNavMeshBuildInfo{&out});
				m_aTiles[i].InsertInNavMesh(m_oMesh);
				m_iPolys += int(m_aTiles[i].GetPolyNumber());
			}
			m_oRequest.Initialize(m_oMesh);
			// The fixed seed repeats the same pairs from run to run of one build, which keeps
			// results comparable.
			std::mt19937 random(7);
			std::uniform_real_distribution<float> coordinate(0.5f, c_fSide - 0.5f);
			// Pairs without a path are drawn again, and the loop ends only at 256 hits, so the
			// tiles must be inserted and the request initialised before it.
			while (m_aPairs.size() < 256)
			{
				oCVec3 const a(coordinate(random), 0.f, coordinate(random)), b(coordinate(random), 0.f, coordinate(random));
				if (m_oRequest.FindPath(a, b, m_oProfile, false, false))
					m_aPairs.push_back({a, b});
			}
		}
		oCGround m_oGround;
		oCDetourNavMeshByTiles m_oMesh;
		oCDetourSceneContext m_oContext;
		oCDetourMeshTile m_aTiles[4];
		oCDetourRequest m_oRequest;
		oCDetourRequestProfile m_oProfile;
		std::vector<std::pair<oCVec3, oCVec3>> m_aPairs;
		int m_iPolys = 0;
	};

	oSFixture& Fixture()
	{
		static oSFixture* s_pFixture = new oSFixture; // kept: the scheduler's workers outlive main
		return *s_pFixture;
	}

	void Request(benchmark::State& state)
	{
		oSFixture& f = Fixture();
		size_t i = 0;
		for (auto _ : state)
		{
			// The mask wraps the index, 256 back to 0. It fits only because the pair count is a
			// power of two; changing 256 means changing every 255 here and below.
			auto const& pair = f.m_aPairs[i++ & 255];
			benchmark::DoNotOptimize(f.m_oRequest.FindPath(pair.first, pair.second, f.m_oProfile, false, false));
		}
		state.counters["polys"] = f.m_iPolys;
		// Read after the loop, so this is the last path's point count, not an average.
		state.counters["points"] = f.m_oRequest.GetPointCount();
	}

	void Direct(benchmark::State& state)
	{
		oSFixture& f = Fixture();
		dtNavMeshQuery& query = f.m_oMesh.GrabQuery();
		dtQueryFilter const& filter = f.m_oProfile.GetFilter();
		// Detour takes float[3], so this and the pointers below rely on oCVec3 holding its three
		// floats in a row.
		float const* extent = &f.m_oProfile.GetStartPolyExtent().m_fX;
		dtPolyRef polys[250];
		float corners[250 * 3];
		unsigned char flags[250];
		size_t i = 0;
		for (auto _ : state)
		{
			auto const& pair = f.m_aPairs[i++ & 255];
			float const* a = &pair.first.m_fX;
			float const* b = &pair.second.m_fX;
			dtPolyRef start = 0, end = 0;
			float nearest[3];
			query.findNearestPoly(a, extent, &filter, &start, nearest);
			// Only the polygon refs are carried on: the second call overwrites nearest, and the
			// path calls get the raw a and b.
			query.findNearestPoly(b, extent, &filter, &end, nearest);
			int count = 0, cornerCount = 0;
			query.findPath(start, end, a, b, &filter, polys, &count, 250);
			// The crossing options add a point at polygon edges passed on the way, not just at
			// turns, so the count can exceed the number of bends.
			query.findStraightPath(a, b, polys, count, corners, flags, nullptr, &cornerCount, 250,
				DT_STRAIGHTPATH_AREA_CROSSINGS | DT_STRAIGHTPATH_ALL_CROSSINGS);
			benchmark::DoNotOptimize(cornerCount);
		}
	}

	void RequestP99(benchmark::State& state)
	{
		oSFixture& f = Fixture();
		std::vector<double> times;
		times.reserve(1 << 16);
		size_t i = 0;
		for (auto _ : state)
		{
			auto const& pair = f.m_aPairs[i++ & 255];
			auto const t0 = std::chrono::steady_clock::now();
			benchmark::DoNotOptimize(f.m_oRequest.FindPath(pair.first, pair.second, f.m_oProfile, false, false));
			// The clock is read before push_back stores the sample, so growth of the vector past
			// the reserved 65536 entries never enters a measured time.
			times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
		}
		std::sort(times.begin(), times.end());
		// The index rounds down: 1000 samples give 999 x 0.99 = 989. The empty case is tested
		// first because size() - 1 would wrap.
		state.counters["p99_us"] = times.empty() ? 0. : times[size_t(double(times.size() - 1) * 0.99)];
	}

	void Rebuild(benchmark::State& state)
	{
		oSFixture& f = Fixture();
		oCDetourSceneContext& context = f.m_oContext;
		context.PreGameStart();
		context._WorldUpdate(oSTime()); // the in-line first step
		double frames = 0., mainMs = 0.;
		for (auto _ : state)
		{
			double main = 0.;
			int frame = 0;
			auto const t0 = std::chrono::steady_clock::now();
			// The box spans 5 to 6 m on x and z, well inside tile (0,0), which ends at 19.2 m, so
			// no neighbour is touched.
			context.GrabWorld().InvalidateTilesWithinBounds(oCVec3(5.f, 0.f, 5.f), oCVec3(6.f, 0.f, 6.f));
			context._WorldUpdate(oSTime());
			main += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
			// One frame is about 16 ms; the step polls once a frame.
			while (context.GetWorld().GetRebuildTaskSet())
			{
				// The sleep stands for the rest of a frame and stays out of main, which sums only
				// the invalidation and the world updates. A rebuild already finished in the first
				// update counts 0 frames.
				std::this_thread::sleep_for(std::chrono::milliseconds(16));
				++frame;
				auto const t1 = std::chrono::steady_clock::now();
				context._WorldUpdate(oSTime());
				main += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
			}
			frames += frame;
			mainMs += main;
		}
		state.counters["frames"] = frames / double(state.iterations());
		state.counters["main_ms"] = mainMs / double(state.iterations());
	}
} // namespace

BENCHMARK(Request);
BENCHMARK(Direct);
BENCHMARK(RequestP99);
// The count is fixed because each iteration may sleep through several 16 ms frames, and real time
// is used because sleeping and work on other threads do not show in the main thread's CPU time.
// Registered last, it replaces tiles of the shared mesh after the path benchmarks in the default
// order.
BENCHMARK(Rebuild)->Iterations(20)->UseRealTime();
