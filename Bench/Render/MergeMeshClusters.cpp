// Clustering a level's static meshes for the cook-time merge: N sub-meshes
// of one material spread over a square of side 8 * sqrt(N) metres (the
// density stays that of a town: about one mesh per 64 m2), radius 50 m,
// 2,000 vertices per cluster, 50 passes at most:
//   Grid/N  oMergeMeshClusterize: clusters found through the grid of their
//           means, so each mesh tests the clusters near its pivot;
//   Plain/N the same passes with every cluster tested for every mesh (the
//           reference: it grows with the square of N;
//           identical clusters).
// One iteration clusters the material once from scratch.

#include "PhysicsGame/oMergeMeshCookConfigGo.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace
{
	oSMergeClusterLimits const c_oLimits{50.f, 2000, 2.f, 50};

	void Fill(oExportMat& mat, int n)
	{
		std::mt19937 random(7);
		float const side = 8.f * std::sqrt(float(n));
		std::uniform_real_distribution<float> at(0.f, side), off(-2.f, 2.f);
		std::uniform_int_distribution<unsigned> vertices(24, 300);
		mat.m_aMeshes.Clear();
		for (int i = 0; i < n; ++i)
		{
			oExportMesh& m = mat.m_aMeshes.Add();
			m.m_v3Pivot = oCVec3(at(random), 0.f, at(random));
			m.m_v3Position = m.m_v3Pivot + oCVec3(off(random), 1.f, off(random));
			m.m_uVertexCount = vertices(random);
		}
	}

	float Dist(oCVec3 const& a, oCVec3 const& b)
	{
		oCVec3 const d = a - b;
		return std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ);
	}

	unsigned NewCluster(oExportMat& mat, oExportMesh& mesh)
	{
		oCMergeMeshCluster& c = mat.m_aClusters.Add();
		c.AddElement(&mesh);
		c.UpdateClusterMean();
		c.m_fMaxRadius = c_oLimits.m_fRadius;
		c.m_uMaxVertexCount = c_oLimits.m_uMaxVertex;
		return mat.m_aClusters.GetLength() - 1;
	}

	unsigned PlainClusterize(oExportMat& mat)
	{
		oCTVector<oCMergeMeshCluster>& clusters = mat.m_aClusters;
		clusters.Clear();
		for (oExportMesh& mesh : mat.m_aMeshes)
		{
			unsigned c = 0;
			while (c < clusters.GetLength() && !clusters[c].CanAddElement(&mesh))
				++c;
			if (c == clusters.GetLength())
				c = NewCluster(mat, mesh);
			else
			{
				clusters[c].AddElement(&mesh);
				clusters[c].UpdateClusterMean();
			}
			mesh.m_uCluster = c;
		}
		unsigned passes = 0;
		float movement;
		do
		{
			for (oExportMesh& mesh : mat.m_aMeshes)
			{
				clusters[mesh.m_uCluster].RemoveElement(&mesh);
				unsigned best = ~0u;
				float bestD = 0.f;
				for (unsigned c = 0; c < clusters.GetLength(); ++c)
					if (clusters[c].CanAddElement(&mesh) && (best == ~0u || Dist(mesh.m_v3Position, clusters[c].m_v3Mean) < bestD))
					{
						best = c;
						bestD = Dist(mesh.m_v3Position, clusters[c].m_v3Mean);
					}
				if (best == ~0u)
					best = NewCluster(mat, mesh);
				else
					clusters[best].AddElement(&mesh);
				mesh.m_uCluster = best;
			}
			movement = 0.f;
			for (unsigned c = clusters.GetLength(); c-- > 0;)
				if (!clusters[c].m_apElements.IsEmpty())
					movement += clusters[c].UpdateClusterMean();
			++passes;
		} while (movement > c_oLimits.m_fMinMovement && passes < c_oLimits.m_uMaxIteration);
		return passes;
	}

	template <bool Grid>
	void BM_Cluster(benchmark::State& state)
	{
		oExportMat mat;
		Fill(mat, int(state.range(0)));
		unsigned passes = 0;
		for (auto _ : state)
		{
			passes = Grid ? oMergeMeshClusterize(mat, c_oLimits) : PlainClusterize(mat);
			benchmark::DoNotOptimize(mat.m_aClusters.GetData());
		}
		state.counters["clusters"] = double(mat.m_aClusters.GetLength());
		state.counters["passes"] = double(passes);
	}
} // namespace

BENCHMARK(BM_Cluster<true>)->Name("Grid")->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cluster<false>)->Name("Plain")->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
