// Node update of the scene graph: P primaries with D descendants each (a
// chain with side branches), every primary moved each frame. Arguments:
// primaries, descendants (and workers for the threaded runs).
//
//   BM_FlatArray          the same local matrices (built a row at a time, as
//                         the graph's nodes build theirs) and local x parent
//                         products over an array in parent-before-child order
//   BM_GraphSerial        the graph's update with no worker (the waiting
//                         thread runs the four ranges)
//   BM_GraphThreaded      the graph's update on W workers plus the waiter (3:
//                         four hardware threads)
//   BM_GraphTbb           the same dirty primaries' subtrees through oneTBB's
//                         parallel_for on W + 1 threads (built when oneTBB is
//                         installed), the threaded run's reference; a fourth
//                         argument 0 leaves the moves untimed
//   BM_GraphUpdateOnly    the graph's update with the moves untimed (the
//                         nodes queue themselves outside the clock)
//   BM_GraphMoves         the moves alone, the update untimed: what
//                         BM_GraphSerial spends beyond BM_GraphUpdateOnly
//
// The "allocs" counter is the engine allocator's bytes per frame once the
// frames are steady (0: the dirty-node list keeps its storage).
//
// Culling, per object: BM_PlaneSetBoxes (a plane set's IsBoxOutside over
// world bounds, the landed culling loop) beside BM_CullerBoxes (the same
// boxes through a frustum culler's IsBoxCulled, behind its interface).
//
// Insertion of 10,000 graphic objects of two meshes into a handler that
// routes every primitive into one of three passes: BM_InsertInline (graphic
// objects on the calling thread) beside BM_InsertWorkerRange (on one range of
// the main job scheduler, as a view does). Items are primitives.
//
// The serial runs come first: the main job scheduler is started for the
// threaded ones only.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "CullingBenchScene.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Numbers/oRandom.h"
#include "Render/Draw/oDrawPrimitiveHandler.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Scene/oRenderCuller.h"
#include "Render/Scene/oSceneGraph.h"
#include "Threading/oTaskScheduler.h"
#include "Kernel/Runtime/oStartupOrder.h"

#if defined(TARN_BENCH_TBB)
#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#endif

namespace
{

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

		oSBenchForest(unsigned primaries, unsigned descendants)
		{
			m_apPrimaries.reserve(primaries);
			for (unsigned p = 0; p < primaries; ++p)
			{
				std::vector<oCBasic3dGraphNode*> nodes;
				int chain = 0;
				for (unsigned d = 0; d <= descendants; ++d)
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

		void Move(float t)
		{
			for (oCBasic3dGraphNode* p : m_apPrimaries)
			{
				oCVec3 v = p->GetTranslation();
				v.m_fX = t;
				p->SetTranslation(v);
			}
		}
		void Frame(float t)
		{
			Move(t);
			m_oGraph._UpdateSceneGraph();
		}
	};

	void BM_FlatArray(benchmark::State& state)
	{
		unsigned const primaries = unsigned(state.range(0)), descendants = unsigned(state.range(1));
		unsigned const n = primaries * (descendants + 1);
		std::vector<oSBenchTransform> locals;
		std::vector<int> parents;
		for (unsigned p = 0; p < primaries; ++p)
		{
			int chain = 0;
			for (unsigned d = 0; d <= descendants; ++d)
			{
				locals.push_back(BenchTransform(p, d));
				int const parent = BenchParent(d, chain);
				parents.push_back(parent < 0 ? -1 : int(p * (descendants + 1)) + parent);
				if (d % 3)
					chain = int(d);
			}
		}
		std::vector<oCMatrix4> world(n);
		float t = 0.f;
		for (auto _ : state)
		{
			t += 0.01f;
			for (unsigned i = 0; i < n; i += descendants + 1)
				locals[i].m_v3Translation.m_fX = t;
			for (unsigned i = 0; i < n; ++i)
			{
				alignas(16) oCMatrix4 local;
				local.SetPlacement(locals[i].m_qRotation, locals[i].m_v3Scale, locals[i].m_v3Translation);
				if (parents[i] < 0)
					world[i] = local;
				else
					world[i].Mul(world[unsigned(parents[i])], local);
			}
			benchmark::DoNotOptimize(world.data());
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * n);
	}

	void SetWorkers(unsigned workers)
	{
		if (g_oMainTaskScheduler.GetWorkersCount() != workers)
		{
			g_oMainTaskScheduler.WaitforAllAndTerminate();
			if (workers)
				g_oMainTaskScheduler.Initialize(oCThreadStart("bench", 65536, oThreadPriority::High), workers);
		}
	}

	enum class oETimed
	{
		Both,
		Update,
		Moves,
	};

	// Update: only the update is timed, the moves (the nodes queuing
	// themselves) run with the clock paused; Moves: the reverse.
	void RunForest(benchmark::State& state, oETimed timed = oETimed::Both)
	{
		unsigned const primaries = unsigned(state.range(0)), descendants = unsigned(state.range(1));
		oSBenchForest forest(primaries, descendants);
		float t = 0.f;
		forest.Frame(t += 0.01f);
		forest.Frame(t += 0.01f);
		uint64_t const before = oCBasicAllocator::GetTotalAlloc();
		for (auto _ : state)
		{
			if (timed == oETimed::Both)
				forest.Frame(t += 0.01f);
			else if (timed == oETimed::Update)
			{
				state.PauseTiming();
				forest.Move(t += 0.01f);
				state.ResumeTiming();
				forest.m_oGraph._UpdateSceneGraph();
			}
			else
			{
				forest.Move(t += 0.01f);
				state.PauseTiming();
				forest.m_oGraph._UpdateSceneGraph();
				state.ResumeTiming();
			}
		}
		state.counters["allocs"] =
			benchmark::Counter(double(oCBasicAllocator::GetTotalAlloc() - before), benchmark::Counter::kAvgIterations);
		state.SetItemsProcessed(int64_t(state.iterations()) * primaries * (descendants + 1));
	}

	void BM_GraphSerial(benchmark::State& state)
	{
		SetWorkers(0);
		RunForest(state);
	}

	void BM_GraphThreaded(benchmark::State& state)
	{
		SetWorkers(unsigned(state.range(2)));
		RunForest(state);
	}

	// The update alone, moves untimed (W workers, 0: serial).
	void BM_GraphUpdateOnly(benchmark::State& state)
	{
		SetWorkers(unsigned(state.range(2)));
		RunForest(state, oETimed::Update);
	}

	// The moves alone, serial update untimed.
	void BM_GraphMoves(benchmark::State& state)
	{
		SetWorkers(0);
		RunForest(state, oETimed::Moves);
	}

#if defined(TARN_BENCH_TBB)
	// The same moves and the same ranges' work as the graph's update, with
	// oneTBB's parallel_for splitting the dirty nodes instead of four ranges.
	void BM_GraphTbb(benchmark::State& state)
	{
		SetWorkers(0);
		unsigned const primaries = unsigned(state.range(0)), descendants = unsigned(state.range(1));
		tbb::global_control threads(tbb::global_control::max_allowed_parallelism, size_t(state.range(2)) + 1);
		oSBenchForest forest(primaries, descendants);
		oCSceneGraph& graph = forest.m_oGraph;
		float t = 0.f;
		forest.Frame(t += 0.01f);
		bool const timeMoves = state.range(3) != 0;
		for (auto _ : state)
		{
			if (!timeMoves)
				state.PauseTiming();
			forest.Move(t += 0.01f);
			if (!timeMoves)
				state.ResumeTiming();
			graph._SetUpdatingNodes(true);
			tbb::parallel_for(tbb::blocked_range<unsigned>(0, graph.GetDirtyNodes().GetLength()),
				[&](tbb::blocked_range<unsigned> const& r) { graph._UpdateRange(r.begin(), r.end()); });
			graph._SetUpdatingNodes(false);
			graph._ClearDirtyNodes();
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * primaries * (descendants + 1));
	}
#endif

	// --- culling ---------------------------------------------------------------------

	void BM_PlaneSetBoxes(benchmark::State& state) { CullingBenchPlaneSetBoxes(state); }

	void BM_CullerBoxes(benchmark::State& state)
	{
		oCFrustumRenderCuller frustumCuller;
		oIRenderCuller* culler = &frustumCuller;
		benchmark::DoNotOptimize(culler);
		culler->Setup(oCMatrix4(), CullingBenchFrustum(), oCVec3(0.f, 0.f, 0.f), 0.5f, 200.f);
		std::vector<oCBox3> const& a = CullingBenchBoxes();
		for (auto _ : state)
		{
			unsigned n = 0;
			for (oCBox3 const& b : a)
				n += culler->IsBoxCulled(b);
			benchmark::DoNotOptimize(n);
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(a.size()));
	}

	// --- insertion ---------------------------------------------------------------------

	// Routes each primitive by its material's alpha mode into one of three
	// passes, as a view's parser does with its automatic passes.
	class oCThreePassHandler : public oIDrawPrimitiveHandler
	{
	public:
		bool _InsertPrimitive(oCDrawPrimitive const& p) override
		{
			_InsertPrimitiveForShadow(p);
			return _InsertPrimitiveForLayer(p);
		}
		bool _InsertPrimitiveForLayer(oCDrawPrimitive const& p) override
		{
			if (m_oCuller.IsBoxCulled(*p.GetWorldBounds()))
				return false;
			unsigned const mode = p.m_pMaterial->GetAlphaMode();
			m_aPasses[mode == oCMaterial::AlphaMode::Blend ? 1 : (mode == oCMaterial::AlphaMode::Additive ? 2 : 0)].AddCopy(&p);
			return true;
		}
		bool _InsertPrimitiveForShadow(oCDrawPrimitive const& p) override
		{
			if (p.m_bCastsShadows)
				m_apShadows.AddCopy(&p);
			return p.m_bCastsShadows;
		}
		oCRenderLightConfig const* GetLightConfig() const override { return nullptr; }
		oCMaterial* GetErrorMaterial() const override { return nullptr; }
		oCCamera const* GetCamera() const override { return nullptr; }
		oIRenderCuller* GetCuller() const override { return const_cast<oCFrustumRenderCuller*>(&m_oCuller); }
		void Clear()
		{
			for (oCTVector<oCDrawPrimitive const*>& pass : m_aPasses)
				pass.Truncate(0);
			m_apShadows.Truncate(0);
		}

		oCFrustumRenderCuller m_oCuller;
		oCTVector<oCDrawPrimitive const*> m_aPasses[3];
		oCTVector<oCDrawPrimitive const*> m_apShadows;
	};

	struct oSInsertScene
	{
		oCSceneGraph m_oGraph;
		std::vector<oCTResourcePtr<oCGeometry>> m_apGeometries;

		oSInsertScene()
		{
			static bool s_bStarted = [] {
				oCGlobalFunction::Sort();
				oCGlobalFunction::InvokeAll(true, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
				return true;
			}();
			(void)s_bStarted;
			unsigned const modes[2][2] = {{oCMaterial::AlphaMode::Opaque, oCMaterial::AlphaMode::Blend},
				{oCMaterial::AlphaMode::Opaque, oCMaterial::AlphaMode::Additive}};
			for (unsigned g = 0; g < 2; ++g)
			{
				oCTResourcePtr<oCGeometry> geometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
				for (unsigned m = 0; m < 2; ++m)
				{
					oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
					buffer->GrabMeshes().GrabSingle().AddTriangleAndVertices(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f));
					buffer->RecomputeBBox();
					oCTResourcePtr<oCMaterial> material = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(0));
					material->SetAlphaMode(modes[g][m]);
					oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
					mesh->SetMeshBuffer(buffer);
					mesh->SetMaterial(material);
					geometry->_AddMesh(mesh);
				}
				geometry->RecomputeBBox();
				m_apGeometries.push_back(geometry);
			}
			oCRandom r(7);
			for (unsigned i = 0; i < 10000; ++i)
			{
				oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
				node->SetTranslation(oCVec3(r.GetFloatAroundZero(150.f), r.GetFloatAroundZero(30.f), r.GetFloatAroundZero(150.f)));
				oCGraphic3dObject* object = oNew<oCGraphic3dObject>();
				object->SetGeometry(m_apGeometries[i & 1]);
				node->AttachObject(*object);
				m_oGraph.AttachToRootNode(*node);
			}
			m_oGraph._UpdateSceneGraph();
		}
		~oSInsertScene() { m_oGraph.GrabRootNode().DestroyAllChildren(); }
	};

	void RunInsert(benchmark::State& state, bool parallel)
	{
		SetWorkers(unsigned(state.range(0)));
		oSInsertScene scene;
		oCThreePassHandler handler;
		handler.m_oCuller.Setup(oCMatrix4(), CullingBenchFrustum(), oCVec3(0.f, 0.f, 0.f), 0.5f, 200.f);
		size_t primitives = 0;
		for (auto _ : state)
		{
			handler.Clear();
			scene.m_oGraph.GrabRenderCache().InsertRenderableObjectsToPipeline(handler, parallel);
			primitives += 20000;
			benchmark::DoNotOptimize(handler.m_aPasses[0].GetLength());
		}
		state.counters["primitives/ms"] =
			benchmark::Counter(double(primitives) / 1000.0, benchmark::Counter::kIsRate);
		state.SetItemsProcessed(int64_t(primitives));
	}

	void BM_InsertInline(benchmark::State& state) { RunInsert(state, false); }
	void BM_InsertWorkerRange(benchmark::State& state) { RunInsert(state, true); }
} // namespace

BENCHMARK(BM_FlatArray)->Args({1000, 15})->Args({10000, 3})->Args({30000, 3})->Args({100000, 3})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphSerial)->Args({1000, 15})->Args({10000, 3})->Args({30000, 3})->Args({100000, 3})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphMoves)->Args({10000, 3})->Args({100000, 3})->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlaneSetBoxes);
BENCHMARK(BM_CullerBoxes);
BENCHMARK(BM_InsertInline)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_GraphThreaded)
	->Args({1000, 15, 3})
	->Args({10000, 3, 3})
	->Args({30000, 3, 3})
	->Args({100000, 3, 3})
	->Unit(benchmark::kMicrosecond)
	->UseRealTime();
#if defined(TARN_BENCH_TBB)
BENCHMARK(BM_GraphTbb)
	->Args({10000, 3, 3, 1})
	->Args({30000, 3, 3, 1})
	->Args({100000, 3, 3, 1})
	->Args({10000, 3, 3, 0})
	->Args({100000, 3, 3, 0})
	->Unit(benchmark::kMicrosecond)
	->UseRealTime();
#endif
BENCHMARK(BM_GraphUpdateOnly)
	->Args({10000, 3, 0})
	->Args({100000, 3, 0})
	->Args({10000, 3, 3})
	->Args({100000, 3, 3})
	->Unit(benchmark::kMicrosecond)
	->UseRealTime();
BENCHMARK(BM_InsertInline)->Arg(3)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_InsertWorkerRange)->Arg(3)->Unit(benchmark::kMicrosecond)->UseRealTime();
