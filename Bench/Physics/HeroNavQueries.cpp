// The heroes' place searches on the sandbox's test mesh (Tests/Tarn/Heroes/
// HeroNavMesh.h: flagged regions over a 34 x 40 m floor, 6 tiles), beside
// Detour's own calls doing the same queries in a plain loop:
//   Target        the search around the partner, all 20 candidates tried:
//                 the partner walks north (the north half is refused for
//                 lying ahead of it) and the camera looks north from the
//                 south with a clear radius of 10 (the south half blocks
//                 its view); each candidate costs its on-mesh test and its
//                 path, the answer is the fallback;
//   CameraBound/r the search at the view's edge, the edge r = 10 or 30 west
//                 of the partner along the way to the hero, the partner
//                 on the island so that no spot has a path: every spot is
//                 tried (r passes of 41 spots, the r = 30 one is report
//                 only); the ground under a spot is the flat floor;
//   Raw...        the same nearest-polygon, path and straight-path calls on
//                 the mesh's own query, same extents, filter and buffers.
// "us/search" and "queries/search" (path searches, each two nearest-polygon
// calls, a path and a straight path when the ends are found) per search;
// "us/query" the time per path search.

#include <recastnavigation/DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "Heroes/HeroNavMesh.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Tarn/Heroes/Controller/oK7HeroNavSearch.h"

namespace
{
	oCVec3 const c_v3Partner(0.f, 0.f, 6.f);
	oCVec3 const c_v3Island(11.f, 0.f, -17.f);

	struct oSNavFixture
	{
		oSNavFixture()
		{
			oCGlobalFunction::Sort();
			oCGlobalFunction::InvokeAll(true, 0, 10000);
			m_bBuilt = m_oNavMesh.Build();
			m_oContext.GrabWorld().RegisterNavMesh(m_oNavMesh.GrabMesh());
			m_bBuilt = m_oRequest.Initialize(m_oNavMesh.GrabMesh()) && m_bBuilt;
			m_oProfile.SetStartPolyExtent(oCVec3(12.5f, 12.5f, 12.5f));
			m_oProfile.SetEndPolyExtent(oCVec3(12.5f, 12.5f, 12.5f));
			oCK7HeroNavSearch::ComputeXZRestricted(m_oProfile, m_oXZProfile);
		}
		oCHeroNavMesh m_oNavMesh;
		oCDetourSceneContext m_oContext;
		oCDetourRequest m_oRequest;
		oCDetourRequestProfile m_oProfile, m_oXZProfile;
		bool m_bBuilt = false;
	};

	oSNavFixture& Fixture()
	{
		static oSNavFixture* s_pFixture = new oSNavFixture; // kept: the scheduler's workers outlive main
		return *s_pFixture;
	}

	bool FlatFloor(void*, oCVec3 const& p, float& y)
	{
		if (p.m_fX < -20.f || p.m_fX > 14.f || p.m_fZ < -20.f || p.m_fZ > 20.f)
			return false;
		y = 0.f;
		return true;
	}

	oSK7AroundPartner TargetInput(oSNavFixture& f)
	{
		oSK7AroundPartner in;
		in.m_v3Partner = c_v3Partner;
		in.m_v3Motion = oCVec3(0.f, 0.f, 1.f);
		// The hero 5 degrees east of south-west: no candidate is square to the motion.
		float const h = -2.2689280f + 0.0872665f;
		in.m_v3From = c_v3Partner + oCVec3(std::sin(h), 0.f, std::cos(h)) * 6.f;
		in.m_v3CameraPos = oCVec3(0.f, 0.f, -8.f);
		in.m_v3CameraFlatDir = oCVec3(0.f, 0.f, 1.f);
		in.m_fRadius = 3.5f;
		in.m_fCameraLineClearRadius = 10.f;
		in.m_pProfile = &f.m_oProfile;
		return in;
	}

	// The one-plane view whose edge crosses the way west from the island at
	// r (outside: x below the island's minus r).
	oCFrustum EdgeAt(float r)
	{
		oCFrustum frustum;
		frustum.m_uCount = 1;
		frustum.m_aPlanes[0].m_v3Normal = oCVec3(-1.f, 0.f, 0.f);
		frustum.m_aPlanes[0].m_fDistance = r - c_v3Island.m_fX;
		return frustum;
	}

	// One raw path query: two nearest polygons, the path, the straight path.
	struct oSRawQuery
	{
		explicit oSRawQuery(oSNavFixture& f) : m_pQuery(&f.m_oNavMesh.GrabMesh().GrabQuery()) {}
		bool Run(oCVec3 const& a, oCVec3 const& b, oCDetourRequestProfile const& profile)
		{
			++m_uQueries;
			dtQueryFilter const& filter = profile.GetFilter();
			dtPolyRef start = 0, end = 0;
			float nearest[3];
			m_pQuery->findNearestPoly(&a.m_fX, &profile.GetStartPolyExtent().m_fX, &filter, &start, nearest);
			m_pQuery->findNearestPoly(&b.m_fX, &profile.GetEndPolyExtent().m_fX, &filter, &end, nearest);
			if (!start || !end)
				return false;
			int count = 0, corners = 0;
			dtStatus const status = m_pQuery->findPath(start, end, &a.m_fX, &b.m_fX, &filter, m_aPolys, &count, 250);
			if (dtStatusFailed(status) || (status & DT_PARTIAL_RESULT) || count <= 0)
				return false;
			m_pQuery->findStraightPath(&a.m_fX, &b.m_fX, m_aPolys, count, m_afCorners, m_auFlags, nullptr, &corners, 250,
				DT_STRAIGHTPATH_AREA_CROSSINGS | DT_STRAIGHTPATH_ALL_CROSSINGS);
			return corners > 0;
		}
		dtNavMeshQuery* m_pQuery;
		dtPolyRef m_aPolys[250];
		float m_afCorners[250 * 3];
		unsigned char m_auFlags[250];
		unsigned m_uQueries = 0;
	};

	void Counters(benchmark::State& state, double seconds, unsigned queries)
	{
		double const searches = double(state.iterations());
		state.counters["us/search"] = seconds * 1e6 / searches;
		state.counters["queries/search"] = double(queries) / searches;
		state.counters["us/query"] = queries ? seconds * 1e6 / double(queries) : 0.;
	}

	void Target(benchmark::State& state)
	{
		oSNavFixture& f = Fixture();
		oCK7HeroNavSearch search(f.m_oRequest);
		oSK7AroundPartner const in = TargetInput(f);
		unsigned const before = search.GetTotalQueries();
		auto const start = std::chrono::steady_clock::now();
		for (auto _ : state)
		{
			search.NewFrame();
			oCVec3 out;
			benchmark::DoNotOptimize(search.SearchAroundPartner(in, out));
		}
		std::chrono::duration<double> const seconds = std::chrono::steady_clock::now() - start;
		Counters(state, seconds.count(), search.GetTotalQueries() - before);
	}

	void RawTarget(benchmark::State& state)
	{
		oSNavFixture& f = Fixture();
		oSK7AroundPartner const in = TargetInput(f);
		oSRawQuery raw(f);
		float const h = oCK7HeroNavSearch::Heading(in.m_v3From - in.m_v3Partner);
		auto const start = std::chrono::steady_clock::now();
		for (auto _ : state)
			for (int step = 0; step <= 9; ++step)
				for (float const sign : {1.f, -1.f})
				{
					float const a = h + sign * float(step) * oCK7HeroNavSearch::c_fCandidateStep;
					oCVec3 const c = in.m_v3Partner + oCVec3(std::sin(a), 0.f, std::cos(a)) * in.m_fRadius;
					if (raw.Run(c, c + oCVec3(0.f, 0.05f, 0.f), f.m_oXZProfile))
						benchmark::DoNotOptimize(raw.Run(in.m_v3From, c, f.m_oProfile));
				}
		std::chrono::duration<double> const seconds = std::chrono::steady_clock::now() - start;
		Counters(state, seconds.count(), raw.m_uQueries);
	}

	void CameraBound(benchmark::State& state)
	{
		oSNavFixture& f = Fixture();
		float const r = float(state.range(0));
		oCFrustum const frustum = EdgeAt(r);
		oCK7HeroNavSearch search(f.m_oRequest);
		oCVec3 const hero = c_v3Island - oCVec3(r + 2.f, 0.f, 0.f);
		unsigned const before = search.GetTotalQueries();
		auto const start = std::chrono::steady_clock::now();
		for (auto _ : state)
		{
			search.NewFrame();
			oCVec3 q;
			benchmark::DoNotOptimize(search.SearchAtCameraBounds(c_v3Island, hero, frustum, 3.f, f.m_oProfile, &FlatFloor, nullptr, q));
		}
		std::chrono::duration<double> const seconds = std::chrono::steady_clock::now() - start;
		Counters(state, seconds.count(), search.GetTotalQueries() - before);
	}

	void RawCameraBound(benchmark::State& state)
	{
		oSNavFixture& f = Fixture();
		float const r0 = float(state.range(0));
		oSRawQuery raw(f);
		oCVec3 const u(-1.f, 0.f, 0.f), side(0.f, 0.f, -1.f); // the edge's plane faces -X: sideways is along Z
		auto const start = std::chrono::steady_clock::now();
		for (auto _ : state)
			for (float r = r0; r >= 0.7f; r -= 1.f)
			{
				oCVec3 const x = c_v3Island + u * r;
				for (int i = 0; i <= 40; ++i)
				{
					float const offset = i == 0 ? 0.f : 0.5f * float((i + 1) / 2) * (i % 2 ? 1.f : -1.f);
					oCVec3 const spot = x + side * offset;
					float y = 0.f;
					if (!FlatFloor(nullptr, spot, y))
						continue;
					oCVec3 const q = spot + u * 3.f;
					if (FlatFloor(nullptr, q, y))
						benchmark::DoNotOptimize(raw.Run(oCVec3(q.m_fX, y, q.m_fZ), c_v3Island, f.m_oXZProfile));
				}
			}
		std::chrono::duration<double> const seconds = std::chrono::steady_clock::now() - start;
		Counters(state, seconds.count(), raw.m_uQueries);
	}
} // namespace

BENCHMARK(Target)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawTarget)->Unit(benchmark::kMicrosecond);
BENCHMARK(CameraBound)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawCameraBound)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);
