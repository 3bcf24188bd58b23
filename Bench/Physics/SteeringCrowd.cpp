// Crowd avoidance and line of sight beside references in the same process.
// Agents of radius 0.4 stand at random in a square sized for about 10
// neighbours within 3 m, each with a velocity and a desired velocity:
//   CrowdFrame/Engine/N     per agent, the 3 m around query of the
//                           positioning root, ComputeObstacles and
//                           ComputeBestVelocity (7 x 7 cells, 3 iterations);
//   CrowdFrame/Reference/N  the same neighbours found through a uniform grid
//                           in a std::unordered_map rebuilt each frame, the
//                           same cells scored over flat arrays;
//   Scoring/K               ComputeBestVelocity alone among K obstacles;
//   LosCast/Single, /Spread rays 30 m long among 400 box occluders
//                           (segments visited per cast reported).
// N is 100 (the row to compare) or 1,000.

#include "Spatial/Positioning/oGpnTraversers.h"
#include "Spatial/Steering/oRVO.h"
#include "Spatial/oLineOfSight.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace
{
	constexpr float c_fAgentRadius = 0.4f;
	constexpr float c_fQuery = 3.f;
	constexpr float c_fMaxSpeed = 1.5f;
	// About 10 agents in pi x 3^2 m^2.
	constexpr float c_fDensity = 10.f / (3.1415927f * c_fQuery * c_fQuery);

	// A random crowd together with its tree, per-agent results and query traverser, used by both
	// crowd benchmarks. m_aNodes gets its final size in the constructor because the found lists
	// hold node addresses, which growing the vector would leave dangling. The seed is the agent
	// count, so both rows for one N work on equal crowds.
	struct SCrowd
	{
		explicit SCrowd(unsigned count) : m_aNodes(count), m_av3Desired(count), m_aResults(count)
		{
			std::mt19937 random(count);
			// The square's area is count / density. For 100 agents that is 100 / 0.354 = 283 m^2,
			// a side of 16.8 m and a half of 8.4 m; for 1,000 agents half is 26.6 m.
			float const half = 0.5f * std::sqrt(float(count) / c_fDensity);
			std::uniform_real_distribution<float> spread(-half, half), speed(-1.f, 1.f);
			// The extra metre keeps an agent standing on the border, radius 0.4 included, inside
			// the root's bounds.
			m_oRoot.SetRootBounding(oCBox2{oCVec2(-half - 1.f, -half - 1.f), oCVec2(half + 1.f, half + 1.f)});
			for (unsigned i = 0; i < count; ++i)
			{
				oCGlobalPositioningNode& n = m_aNodes[i];
				n.m_v3Position = oCVec3(spread(random), 0.f, spread(random));
				n.m_bHasPosition = n.m_bHasRadius = n.m_bHasVelocity = true;
				n.m_fRadius = c_fAgentRadius;
				n.m_v3Velocity = oCVec3(speed(random), 0.f, speed(random));
				m_av3Desired[i] = oCVec3(speed(random), 0.f, speed(random));
				m_oRoot.AddGpn(n);
				m_aResults[i].SetSettings(m_oSettings);
			}
			// The tree takes its shape here, outside the timing; the agents stand still
			// afterwards, so the benchmark loops leave it alone.
			for (int i = 0; i < 16; ++i)
				m_oRoot.UpdateTreeForm();
			m_oAround.Init(m_oRoot);
			m_aFound.Reserve(64);
		}
		~SCrowd()
		{
			// Members die in reverse order of declaration, so the nodes would go before the root
			// they were added to. They are therefore unlinked here, after the traverser has been
			// closed.
			m_oAround.Destroy();
			for (oCGlobalPositioningNode& n : m_aNodes)
				m_oRoot.RemoveGpn(n);
		}

		oCRVOSettings m_oSettings;
		oCGlobalPositioningNodeRoot m_oRoot;
		std::vector<oCGlobalPositioningNode> m_aNodes;
		std::vector<oCVec3> m_av3Desired;
		std::vector<oCRVOResult> m_aResults;
		oCGpnAroundPosTraverser m_oAround;
		oCTVector<oCGlobalPositioningNode const*> m_aFound;
	};

	// The reference: plain arrays, a hashed grid, the scoring written out.
	struct SFlatObstacle
	{
		// The unit direction points from the agent to the obstacle, and m_fSide is +1 or -1, the
		// side on which Score penalises passing.
		float m_fX, m_fZ, m_fRadius, m_fVx, m_fVz, m_fDirX, m_fDirZ, m_fSide;
	};

	struct SReference
	{
		std::unordered_map<int64_t, std::vector<unsigned>> m_oGrid;
		std::vector<unsigned> m_aFound;
		std::vector<SFlatObstacle> m_aObstacles;

		// x fills the high half and z the low half. The step through uint32_t stops a negative z
		// from spreading its sign into x: Key(1, -1) is 0x1FFFFFFFF.
		static int64_t Key(int x, int z) { return (int64_t(x) << 32) ^ int64_t(uint32_t(z)); }

		void Build(SCrowd const& crowd)
		{
			m_oGrid.clear();
			for (unsigned i = 0; i < crowd.m_aNodes.size(); ++i)
			{
				oCVec3 const& p = crowd.m_aNodes[i].m_v3Position;
				// Rounding must go down, not towards zero: x = -0.5 belongs to cell -1, while a
				// plain cast would put it in cell 0 and make that cell twice as wide. Around has
				// to use the same formula.
				m_oGrid[Key(int(std::floor(p.m_fX / c_fQuery)), int(std::floor(p.m_fZ / c_fQuery)))].push_back(i);
			}
		}

		void Around(SCrowd const& crowd, oCVec3 const& p)
		{
			m_aFound.clear();
			int const cx = int(std::floor(p.m_fX / c_fQuery)), cz = int(std::floor(p.m_fZ / c_fQuery));
			for (int z = cz - 1; z <= cz + 1; ++z)
				for (int x = cx - 1; x <= cx + 1; ++x)
				{
					auto it = m_oGrid.find(Key(x, z));
					if (it == m_oGrid.end())
						continue;
					for (unsigned i : it->second)
					{
						oCGlobalPositioningNode const& n = crowd.m_aNodes[i];
						float const dx = n.m_v3Position.m_fX - p.m_fX, dz = n.m_v3Position.m_fZ - p.m_fZ;
						// The found agent's radius counts, giving 3.4 m here, and comparing
						// squares saves the root. The asking agent passes too, at distance 0, and
						// is dropped in Obstacles.
						float const reach = c_fQuery + n.m_fRadius;
						if (dx * dx + dz * dz <= reach * reach)
							m_aFound.push_back(i);
					}
				}
		}

		void Obstacles(SCrowd const& crowd, oCVec3 const& p, oCVec3 const& vt)
		{
			m_aObstacles.clear();
			for (unsigned i : m_aFound)
			{
				oCGlobalPositioningNode const& n = crowd.m_aNodes[i];
				float const dx = n.m_v3Position.m_fX - p.m_fX, dz = n.m_v3Position.m_fZ - p.m_fZ;
				float const d = std::sqrt(dx * dx + dz * dz);
				// Skips the agent itself and anything at the same spot, which would divide by zero
				// below, and stops adding at 100 obstacles.
				if (d <= 1e-7f || m_aObstacles.size() == 100)
					continue;
				SFlatObstacle o{n.m_v3Position.m_fX, n.m_v3Position.m_fZ, n.m_fRadius, n.m_v3Velocity.m_fX,
					n.m_v3Velocity.m_fZ, dx / d, dz / d, 1.f};
				// This reduces to half of (vt - obstacle velocity). The sign of its cross product
				// with the direction picks the side: with vt = (0, 1), a resting obstacle at
				// direction (1, 0) gives 0.5, hence -1; one straight ahead gives 0, hence +1.
				float const tx = vt.m_fX - (o.m_fVx + vt.m_fX) * 0.5f, tz = vt.m_fZ - (o.m_fVz + vt.m_fZ) * 0.5f;
				o.m_fSide = o.m_fDirX * tz - o.m_fDirZ * tx > 0.f ? -1.f : 1.f;
				m_aObstacles.push_back(o);
			}
		}

		// Rates one candidate velocity, lower being better; -1 marks a candidate over the speed
		// limit. The obstacle list must not be empty, since the side term is divided by its size;
		// Best returns before that case.
		float Score(float px, float pz, float vx, float vz, float cell, oCVec3 const& vt, oCVec3 const& vc) const
		{
			float const speed = std::sqrt(vx * vx + vz * vz);
			if (speed > cell + c_fMaxSpeed)
				return -1.f;
			float t = 1.5f, pen = 0.f, side = 0.f;
			for (SFlatObstacle const& o : m_aObstacles)
			{
				// Relative velocity of the reciprocal velocity obstacle, (v - obstacle) + (v -
				// current), in which each party is expected to make half of the avoiding change.
				float const wx = 2.f * vx - o.m_fVx - vc.m_fX, wz = 2.f * vz - o.m_fVz - vc.m_fZ;
				float const vSq = wx * wx + wz * wz;
				if (vSq >= 1e-4f)
				{
					float const dx = o.m_fX - px, dz = o.m_fZ - pz, r = c_fAgentRadius + o.m_fRadius;
					float const vd = wx * dx + wz * dz;
					// Solves |d - w t| = r for the contact times. With w = (0, 2), an obstacle 3 m
					// ahead and r = 0.8: vd = 6, vSq = 4, disc = 2.56, so t0 = 1.1 and t1 = 1.9.
					float const disc = vd * vd - vSq * (dx * dx + dz * dz - r * r);
					if (disc >= 0.f)
					{
						float const s = std::sqrt(disc), t0 = (vd - s) / vSq, t1 = (vd + s) / vSq;
						// A contact still to come lowers t, which starts at the 1.5 horizon. If t0
						// is negative but t1 positive, the discs already overlap and the time
						// needed to get out is the penalty. If both are past, nothing is added.
						if (t0 >= 0.f)
							t = std::fmin(t, t0);
						else if (t1 > 0.f)
							pen += t1;
					}
				}
				float const a = 2.f * (wx * o.m_fDirX + wz * o.m_fDirZ);
				float const b = 2.f * o.m_fSide * (wz * o.m_fDirX - wx * o.m_fDirZ);
				// Each obstacle adds between 0 and 1. For direction (0, 1) and side +1, w = (-0.2,
				// 1) gives a = 2 and b = 0.4, so 0.4 is added; w = (0.2, 1) gives b = -0.4 and
				// adds nothing.
				float const m = std::fmin(a, b);
				side += m >= 1.f ? 1.f : (m > 0.f ? m : 0.f);
			}
			side /= float(m_aObstacles.size());
			float const twoM = 2.f * c_fMaxSpeed;
			return 20.f * pen + 2.5f * (1.5f - t) / 1.5f + 0.75f * side +
				   2.f * std::hypot(vx - vt.m_fX, vz - vt.m_fZ) / twoM + std::hypot(vx - vc.m_fX, vz - vc.m_fZ) / twoM;
		}

		// Samples 7 x 7 velocities, recentres on the best and halves the cell, three times: 0.3,
		// 0.15, 0.075. The first grid is centred on 0.3 of the desired velocity, so for vt = (0,
		// 1) its z values run from -0.6 to 1.2.
		oCVec3 Best(oCVec3 const& p, oCVec3 const& vt, oCVec3 const& vc) const
		{
			if (m_aObstacles.empty())
				return vt;
			int const n = 7, off = 3;
			float size = 2.f * c_fMaxSpeed / float(n) * 0.7f;
			float ox = vt.m_fX * 0.3f, oz = vt.m_fZ * 0.3f; // relative to the agent
			float bx = 0.f, bz = 0.f;
			for (int it = 0; it < 3; ++it)
			{
				float best = 0.f;
				bool found = false;
				for (int k = 0; k < n * n; ++k)
				{
					float const vx = float(k % n - off) * size + ox, vz = float(k / n - off) * size + oz;
					float const total = Score(p.m_fX, p.m_fZ, vx, vz, size, vt, vc);
					// The middle cell repeats the previous winner, so a pass ends worse only if
					// the tighter speed limit rejects that cell. On a tie the earlier cell stays;
					// if all are rejected, bx and bz keep their old values.
					if (total >= 0.f && (!found || total < best))
					{
						best = total;
						found = true;
						bx = vx;
						bz = vz;
					}
				}
				ox = bx;
				oz = bz;
				size *= 0.5f;
			}
			return oCVec3(bx, 0.f, bz);
		}
	};

	void CrowdEngine(benchmark::State& state)
	{
		SCrowd crowd(unsigned(state.range(0)));
		size_t neighbours = 0;
		for (auto _ : state)
		{
			for (unsigned i = 0; i < crowd.m_aNodes.size(); ++i)
			{
				oCGlobalPositioningNode const& self = crowd.m_aNodes[i];
				// Position and range are set before UpdateAgent, and the list is emptied before
				// the query so that its length counts this agent's finds alone.
				crowd.m_oAround.m_v3Position = self.m_v3Position;
				crowd.m_oAround.m_fMaxDistance = c_fQuery;
				crowd.m_oAround.UpdateAgent();
				crowd.m_aFound.Truncate(0);
				crowd.m_oAround.GetAllGpn(&crowd.m_aFound);
				neighbours += crowd.m_aFound.GetLength();
				oCRVOResult& rvo = crowd.m_aResults[i];
				rvo.m_v3Position = self.m_v3Position;
				rvo.m_fRadius = c_fAgentRadius;
				rvo.SetCurrentVelocity(self.m_v3Velocity);
				rvo.SetTargetVelocity(crowd.m_av3Desired[i]);
				rvo.SetVelocityMax(c_fMaxSpeed);
				rvo.ComputeObstacles(crowd.m_aFound);
				benchmark::DoNotOptimize(rvo.ComputeBestVelocity());
			}
		}
		// Compare this with the reference's counter: the two timings are comparable when both
		// searches return about as many neighbours.
		state.counters["found/agent"] = double(neighbours) / double(state.iterations() * crowd.m_aNodes.size());
	}

	void CrowdReference(benchmark::State& state)
	{
		SCrowd crowd(unsigned(state.range(0)));
		SReference ref;
		size_t neighbours = 0;
		for (auto _ : state)
		{
			ref.Build(crowd);
			for (unsigned i = 0; i < crowd.m_aNodes.size(); ++i)
			{
				oCGlobalPositioningNode const& self = crowd.m_aNodes[i];
				ref.Around(crowd, self.m_v3Position);
				neighbours += ref.m_aFound.size();
				ref.Obstacles(crowd, self.m_v3Position, crowd.m_av3Desired[i]);
				// Desired velocity comes before current velocity; both have the same type, so a
				// swap would compile.
				benchmark::DoNotOptimize(ref.Best(self.m_v3Position, crowd.m_av3Desired[i], self.m_v3Velocity));
			}
		}
		state.counters["found/agent"] = double(neighbours) / double(state.iterations() * crowd.m_aNodes.size());
	}

	void Scoring(benchmark::State& state)
	{
		unsigned const count = unsigned(state.range(0));
		std::vector<oCGlobalPositioningNode> nodes(count);
		oCTVector<oCGlobalPositioningNode const*> list;
		std::mt19937 random(count);
		std::uniform_real_distribution<float> spread(-3.f, 3.f);
		for (oCGlobalPositioningNode& n : nodes)
		{
			n.m_v3Position = oCVec3(spread(random), 0.f, spread(random));
			n.m_bHasPosition = n.m_bHasRadius = true;
			n.m_fRadius = c_fAgentRadius;
			list.AddCopy(&n);
		}
		oCRVOSettings settings;
		oCRVOResult rvo;
		rvo.SetSettings(settings);
		rvo.m_fRadius = c_fAgentRadius;
		rvo.SetTargetVelocity(oCVec3(0.f, 0.f, 1.f));
		rvo.SetVelocityMax(c_fMaxSpeed);
		// Done once, outside the loop, so the timing covers the scoring alone. The counter below
		// reports the obstacles kept, which need not equal K.
		rvo.ComputeObstacles(list);
		for (auto _ : state)
			benchmark::DoNotOptimize(rvo.ComputeBestVelocity());
		state.counters["obstacles"] = double(rvo.GetObstacleCount());
	}

	void LosCast(benchmark::State& state)
	{
		bool const spread = state.range(0) != 0;
		oCLineOfSightOccluderNodeTree tree;
		tree.SetRootBounding(oCBox2{oCVec2(-64.f, -64.f), oCVec2(64.f, 64.f)});
		// The fixed seed gives the single and the spread rows the same occluders and rays.
		std::mt19937 random(7);
		std::uniform_real_distribution<float> where(-60.f, 60.f), size(0.5f, 3.f), unit(-1.f, 1.f);
		std::vector<oC2dEdgeMesh> meshes(400);
		std::vector<oCLineOfSightOccluder> occluders(400);
		for (unsigned i = 0; i < 400; ++i)
		{
			meshes[i].AddRec(oCVec2(size(random), size(random)));
			occluders[i].Set2dEdgeMesh(meshes[i]);
			occluders[i].SetMatrix(oCMatrix2(1, 0, 0, 1, where(random), where(random)));
			occluders[i].AddToOccluderNodeTree(tree);
			occluders[i].UpdateOccluder();
		}
		for (int i = 0; i < 16; ++i)
			tree.UpdateTreeForm();
		std::vector<oCVec2> origins(1024), rays(1024);
		for (unsigned i = 0; i < 1024; ++i)
		{
			origins[i] = oCVec2(where(random), where(random));
			rays[i] = oCVec2(unit(random), unit(random)).GetNormalized() * 30.f;
		}
		oCLosRayCastTraverser cast;
		cast.m_fHalfAngle = spread ? 0.1f : 0.f;
		cast.Init(tree);
		size_t visited = 0, blocked = 0, casts = 0;
		unsigned k = 0;
		for (auto _ : state)
		{
			cast.m_v2Origin = origins[k];
			cast.m_v2Ray = rays[k];
			// The mask wraps the index because 1024 is a power of two; it must change along with
			// the array sizes.
			k = (k + 1) & 1023;
			cast.UpdateAgent();
			oCVec2 reached;
			blocked += cast.RayCast(reached);
			visited += cast.GetVisitedSegmentCount();
			++casts;
		}
		cast.Destroy();
		// The occluders are declared after the tree and so die first; they are taken out while
		// both still exist.
		for (oCLineOfSightOccluder& o : occluders)
			o.RemoveToOccluderNodeTree(tree);
		state.counters["segments/cast"] = double(visited) / double(casts);
		state.counters["blocked"] = double(blocked) / double(casts);
	}
} // namespace

BENCHMARK(CrowdEngine)->Name("CrowdFrame/Engine")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(CrowdReference)->Name("CrowdFrame/Reference")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Scoring)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(LosCast)->Name("LosCast/Single")->Arg(0);
BENCHMARK(LosCast)->Name("LosCast/Spread")->Arg(1);
