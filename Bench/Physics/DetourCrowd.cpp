// One crowd step of 128 agents on a 60 x 60 m untiled mesh, agents on a
// 16 x 8 grid at one side sent across to the mirrored grid (crossing at
// the middle), every avoidance and steering option on:
//   Engine   oCDetourCrowd::Update over the world's untiled mesh;
//   Direct   dtCrowd::update on the same mesh, agents, targets and
//            avoidance sets.
// Both restart from the same start every 240 steps (not timed), so each
// measures the same 4 s of walking.

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include <memory>

#include "Detour/Build/oDetourNavMeshConfig.h"
#include "Detour/Untiled/oDetourCrowd.h"
#include "Detour/Untiled/oDetourUntiledNavMesh.h"
#include "Detour/oDetourWorld.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	constexpr float c_fSide = 60.f;
	constexpr int c_iAgents = 128;
	constexpr int c_iSteps = 240;
	constexpr float c_fDt = 1.f / 60.f;

	struct oSFixture
	{
		oSFixture()
		{
			// Members are already constructed when this body runs, so the plane, config and mesh
			// exist before the global functions are invoked and before the bake below uses them.
			oCGlobalFunction::Sort();
			oCGlobalFunction::InvokeAll(true, 0, 10000);
			m_oPlane.SetVertexCount(4);
			m_oPlane.m_aVertices[0].m_v3Position = oCVec3(0.f, 0.f, 0.f);
			m_oPlane.m_aVertices[1].m_v3Position = oCVec3(0.f, 0.f, c_fSide);
			m_oPlane.m_aVertices[2].m_v3Position = oCVec3(c_fSide, 0.f, c_fSide);
			m_oPlane.m_aVertices[3].m_v3Position = oCVec3(c_fSide, 0.f, 0.f);
			m_oPlane.SetTriangleCount(2);
			// Both triangles wind so that (v1 - v0) x (v2 - v0) points along +Y. Recast's slope
			// test takes only upward normals as floor, so a reversed order would leave nothing to
			// walk on.
			m_oPlane.m_aTriangles[0].Set(0, 1, 2);
			m_oPlane.m_aTriangles[1].Set(0, 2, 3);
			m_oConfig.SetWalkableRadius(0.6f);
			// The ground is flat at y = 0, so the box reaches 1 m below and above it to give the
			// voxel grid some height.
			m_oConfig.SetBounding(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(c_fSide, 1.f, c_fSide)});
			oSTriangleMesh const* meshes[1] = {&m_oPlane};
			oCMatrix4 const* none[1] = {nullptr};
			m_bBuilt = m_oMesh.Build(oCTBuffer<oSTriangleMesh const*>(meshes, 1), oCTBuffer<oCMatrix4 const*>(none, 1), m_oConfig.GetRecastConfig());
			m_oSettings.SetRadius(0.5f);
			// These flags sit in the params that the direct crowd also hands to addAgent, so a
			// change here reaches both sides of the comparison.
			m_oSettings.m_oParams.updateFlags =
				DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
			for (int i = 0; i < c_iAgents; ++i)
			{
				// Agent 0 starts at (6, 7) and heads for (54, 53), agent 127 goes from (16.5, 52)
				// to (43.5, 8): a point mirror through the centre (30, 30). Neighbours start 1.5 m
				// apart, more than the 1 m diameter, so no two overlap.
				float const x = 6.f + 1.5f * float(i % 8), z = 7.f + 3.f * float(i / 8);
				m_av3Start[i] = oCVec3(x, 0.f, z);
				m_av3Target[i] = oCVec3(c_fSide - x, 0.f, c_fSide - z);
			}
		}
		oSTriangleMesh m_oPlane;
		oCDetourNavMeshConfig m_oConfig;
		oCDetourNavMesh m_oMesh;
		oCDetourCrowdAgentSettings m_oSettings;
		oCVec3 m_av3Start[c_iAgents];
		oCVec3 m_av3Target[c_iAgents];
		bool m_bBuilt = false;
	};

	oSFixture& Fixture()
	{
		static oSFixture s_oFixture;
		return s_oFixture;
	}

	void BM_EngineCrowdUpdate(benchmark::State& state)
	{
		oSFixture& f = Fixture();
		if (!f.m_bBuilt)
		{
			state.SkipWithError("the untiled mesh was not built");
			return;
		}
		oCDetourWorld world;
		world.SetUntiledNavMesh(&f.m_oMesh);
		std::unique_ptr<oCDetourCrowdAgent[]> agents(new oCDetourCrowdAgent[c_iAgents]);
		oCDetourCrowd* crowd = nullptr;
		// The agent objects belong to the array above and outlive each crowd: the old crowd goes
		// first, then the same 128 objects join the new one. On the first call there is no crowd
		// to destroy.
		auto const restart = [&] {
			if (crowd)
				world.DestroyCrowd(crowd);
			crowd = world.CreateCrowd(f.m_oSettings, c_iAgents);
			for (int i = 0; i < c_iAgents; ++i)
			{
				crowd->AddAgent(agents[i], f.m_av3Start[i]);
				agents[i].SetMoveTarget(f.m_av3Target[i]);
			}
		};
		restart();
		int step = 0;
		for (auto _ : state)
		{
			// The count rises before the update, so this iteration's update is the new crowd's
			// first. The direct loop counts the same way and must stay in step.
			if (++step == c_iSteps)
			{
				state.PauseTiming();
				restart();
				step = 0;
				state.ResumeTiming();
			}
			crowd->Update(c_fDt);
		}
		world.DestroyCrowd(crowd);
		// The mesh belongs to the shared fixture, so the world lets go of it before it ends.
		world.SetUntiledNavMesh(nullptr);
	}

	void BM_DirectCrowdUpdate(benchmark::State& state)
	{
		oSFixture& f = Fixture();
		if (!f.m_bBuilt)
		{
			state.SkipWithError("the untiled mesh was not built");
			return;
		}
		dtNavMesh* mesh = f.m_oMesh.GetDetourMesh();
		std::unique_ptr<dtCrowd> crowd;
		dtNavMeshQuery query;
		// This query only finds target polygons inside restart, outside the timed updates; dtCrowd
		// has its own for walking.
		query.init(mesh, oCDetourCrowd::c_iQueryNodes);
		auto const restart = [&] {
			crowd = std::make_unique<dtCrowd>();
			crowd->init(c_iAgents, f.m_oSettings.GetRadius(), mesh);
			// The same four sets as the engine's crowd.
			static constexpr unsigned char c_aSets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
			// A copy, because the loop overwrites set 0 first. Fields not assigned below keep
			// Detour's defaults in all four sets.
			dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(0);
			for (int i = 0; i < 4; ++i)
			{
				params.velBias = 0.5f;
				params.adaptiveDivs = c_aSets[i][0];
				params.adaptiveRings = c_aSets[i][1];
				params.adaptiveDepth = c_aSets[i][2];
				crowd->setObstacleAvoidanceParams(i, &params);
			}
			dtQueryFilter const filter;
			float const half[3] = {5.f, 5.f, 5.f};
			for (int i = 0; i < c_iAgents; ++i)
			{
				float const p[3] = {f.m_av3Start[i].m_fX, f.m_av3Start[i].m_fY, f.m_av3Start[i].m_fZ};
				// addAgent returns -1 when no slot is free; the crowd was initialised for
				// c_iAgents, so each agent gets one.
				int const index = crowd->addAgent(p, &f.m_oSettings.m_oParams);
				float const t[3] = {f.m_av3Target[i].m_fX, f.m_av3Target[i].m_fY, f.m_av3Target[i].m_fZ};
				dtPolyRef ref = 0;
				float nearest[3];
				// requestMoveTarget needs a polygon and a point on it. With no polygon within 5 m
				// on each axis ref stays 0, and the request is refused.
				query.findNearestPoly(t, half, &filter, &ref, nearest);
				crowd->requestMoveTarget(index, ref, nearest);
			}
		};
		restart();
		int step = 0;
		for (auto _ : state)
		{
			if (++step == c_iSteps)
			{
				state.PauseTiming();
				restart();
				step = 0;
				state.ResumeTiming();
			}
			crowd->update(c_fDt, nullptr);
		}
	}
} // namespace

BENCHMARK(BM_EngineCrowdUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectCrowdUpdate)->Unit(benchmark::kMicrosecond);
