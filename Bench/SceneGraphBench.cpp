// Node update of the scene graph: 1,000 primaries with 15 descendants each
// (a chain with side branches), every primary moved each frame.
//
//   BM_FlatArray          the same local matrices and local x parent products
//                         over an array in parent-before-child order
//   BM_GraphSerial        the graph's update with no worker (the waiting
//                         thread runs the four ranges)
//   BM_GraphThreaded/W    the graph's update on W workers plus the waiter (3:
//                         four hardware threads)
//
// The serial runs come first: the main job scheduler is started for the
// threaded ones only.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Render/oSceneGraph.h"
#include "Threading/oTaskScheduler.h"

namespace
{
	constexpr unsigned c_uPrimaries = 1000, c_uDescendants = 15;

	struct oSBenchTransform
	{
		oCQuaternion m_qRotation;
		oCVec3 m_v3Scale;
		oCVec3 m_v3Translation;
	};

	oSBenchTransform BenchTransform(unsigned p, unsigned d)
	{
		float const a = 0.1f * float(p) + 0.37f * float(d);
		return {oCQuaternion(0.f, std::sin(a * 0.5f), 0.f, std::cos(a * 0.5f)), oCVec3(1.f, 1.f + 0.01f * float(d), 1.f),
			oCVec3(std::sin(a), 0.5f * float(d), std::cos(a))};
	}

	// Parent of descendant d of a primary: the previous node for d % 3, the
	// primary otherwise (-1 for the primary itself).
	int BenchParent(unsigned d, int lastChain)
	{
		return d == 0 ? -1 : (d % 3 ? lastChain : 0);
	}

	struct oSBenchForest
	{
		oCSceneGraph m_oGraph;
		std::vector<oCBasic3dGraphNode*> m_apPrimaries;

		oSBenchForest()
		{
			for (unsigned p = 0; p < c_uPrimaries; ++p)
			{
				std::vector<oCBasic3dGraphNode*> nodes;
				int chain = 0;
				for (unsigned d = 0; d <= c_uDescendants; ++d)
				{
					oSBenchTransform const t = BenchTransform(p, d);
					oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
					node->SetRotation(t.m_qRotation);
					node->SetScale(t.m_v3Scale);
					node->SetTranslation(t.m_v3Translation);
					int const parent = BenchParent(d, chain);
					if (parent >= 0)
						nodes[unsigned(parent)]->AttachChild(*node);
					if (d % 3)
						chain = int(d);
					nodes.push_back(node);
				}
				m_apPrimaries.push_back(nodes[0]);
				m_oGraph.AttachToRootNode(*nodes[0]);
			}
		}

		void Frame(float t)
		{
			for (oCBasic3dGraphNode* p : m_apPrimaries)
			{
				oCVec3 v = p->GetTranslation();
				v.m_fX = t;
				p->SetTranslation(v);
			}
			m_oGraph._UpdateSceneGraph();
		}
	};

	void BM_FlatArray(benchmark::State& state)
	{
		unsigned const n = c_uPrimaries * (c_uDescendants + 1);
		std::vector<oSBenchTransform> locals;
		std::vector<int> parents;
		for (unsigned p = 0; p < c_uPrimaries; ++p)
		{
			int chain = 0;
			for (unsigned d = 0; d <= c_uDescendants; ++d)
			{
				locals.push_back(BenchTransform(p, d));
				int const parent = BenchParent(d, chain);
				parents.push_back(parent < 0 ? -1 : int(p * (c_uDescendants + 1)) + parent);
				if (d % 3)
					chain = int(d);
			}
		}
		std::vector<oCMatrix4> world(n);
		float t = 0.f;
		for (auto _ : state)
		{
			t += 0.01f;
			for (unsigned i = 0; i < n; i += c_uDescendants + 1)
				locals[i].m_v3Translation.m_fX = t;
			for (unsigned i = 0; i < n; ++i)
			{
				alignas(16) oCMatrix4 local;
				local.SetOrientation(locals[i].m_qRotation, locals[i].m_v3Scale);
				local.SetTranslation(locals[i].m_v3Translation);
				if (parents[i] < 0)
					world[i] = local;
				else
					world[i].Mul(world[unsigned(parents[i])], local);
			}
			benchmark::DoNotOptimize(world.data());
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * n);
	}

	void BM_GraphSerial(benchmark::State& state)
	{
		oSBenchForest forest;
		float t = 0.f;
		for (auto _ : state)
			forest.Frame(t += 0.01f);
		state.SetItemsProcessed(int64_t(state.iterations()) * c_uPrimaries * (c_uDescendants + 1));
	}

	void BM_GraphThreaded(benchmark::State& state)
	{
		if (g_oMainTaskScheduler.GetWorkersCount() != unsigned(state.range(0)))
		{
			g_oMainTaskScheduler.WaitforAllAndTerminate();
			g_oMainTaskScheduler.Initialize(oCThreadStart("bench", 65536, oThreadPriority::High), unsigned(state.range(0)));
		}
		oSBenchForest forest;
		float t = 0.f;
		for (auto _ : state)
			forest.Frame(t += 0.01f);
		state.SetItemsProcessed(int64_t(state.iterations()) * c_uPrimaries * (c_uDescendants + 1));
	}
} // namespace

BENCHMARK(BM_FlatArray)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphSerial)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphThreaded)->Arg(3)->Arg(7)->Unit(benchmark::kMicrosecond)->UseRealTime();
