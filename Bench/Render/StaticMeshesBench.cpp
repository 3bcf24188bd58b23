// Static meshes in levels.
//
// BM_SlidingUvStep runs the scene's sliding-UV step over 10,000 registered
// geometry components; BM_SlidingUvLoop writes the same "UvSlide" values of
// the same components in a plain loop. Target: the step within 1.5x of the
// loop, allocating nothing (counters per iteration: "news", operator new
// calls, and "bytes", bytes from the engine allocator).
//
// BM_RegisterStaticMeshes/N adds and removes a level of N static meshes
// sharing 10 geometries; BM_BuildNodesDirectly/N builds and destroys the
// same nodes and graphic objects on the scene graph by hand. Targets: within
// 3x of the direct build, and the 10,000 case at most 12x the 1,000 case.
// Callgrind (AddLevel and RemoveLevel only, a 1 MB last-level cache) counts,
// per mesh and cycle, about 2,000 instructions and 29 (1,000) or 50 (10,000)
// missed lines, no allocation after the first cycle; the direct build 1,450
// or 1,600 instructions and 0 or 14 lines. Of the 50: about 25 in the game
// object's hooks and the scene's passes (the component table and the
// component's first lines included), 8 in the node's and scene graph's
// links, 8 building and destroying the node and graphic object, 8 the
// component's own fields and the owner's transform. The 10,000 case waits on
// memory: the geometry component asks for the lines of the meshes a few
// hooks ahead, and the scene's walk over the graph root's children after
// each level change (about 0.15 ms at 10,000, nothing at 1,000) follows
// one pointer a node.
#include <benchmark/benchmark.h>

#include <vector>

#include "Engine/Scene/oGameLevel.h"
#include "Game/Meshes/oStaticMeshGo.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Shaders/oShaderParam.h"
#include "Spatial/oTriangleMesh.h"
#include "Support/CountingNew.h"
#include "Support/SceneRunner.h"
#include "Kernel/Runtime/oStartupOrder.h"

namespace
{
	constexpr unsigned c_uGeometries = 10;

	void oStartHooks() { oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst); }

	std::vector<oCTResourcePtr<oCGeometry>> oMakeGeometries()
	{
		std::vector<oCTResourcePtr<oCGeometry>> geometries;
		for (unsigned i = 0; i < c_uGeometries; ++i)
		{
			oCTResourcePtr<oCGeometry> g = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			buffer->GrabMeshes().GrabSingle().AddTriangleAndVertices(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f));
			buffer->RecomputeBBox();
			oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			mesh->SetMeshBuffer(buffer);
			g->_AddMesh(mesh);
			g->RecomputeBBox();
			geometries.push_back(g);
		}
		return geometries;
	}

	// A level of count static meshes, each on one of the geometries.
	struct oSMeshLevel
	{
		oCGameLevel m_oLevel;
		std::vector<oCStaticMeshGO*> m_apMeshes;

		oSMeshLevel(std::vector<oCTResourcePtr<oCGeometry>> const& geometries, unsigned count, bool sliding)
		{
			m_apMeshes.reserve(count);
			for (unsigned i = 0; i < count; ++i)
			{
				oCStaticMeshGO* mesh = oNew<oCStaticMeshGO>();
				mesh->Ui_GetGeoCpt().SetGeometry(geometries[i % c_uGeometries]);
				mesh->SetInitialPos(oCVec3(float(i % 100), 0.f, float(i / 100)));
				if (sliding)
					mesh->Ui_GetGeoCpt().SetSlidingUvSpeed(oCVec2(0.5f, 0.25f));
				m_oLevel.AddGameObject(*mesh);
				m_apMeshes.push_back(mesh);
			}
		}
	};

	// 10,000 sliding meshes registered in a scene.
	struct oSSlidingScene
	{
		std::vector<oCTResourcePtr<oCGeometry>> m_apGeometries = (oStartHooks(), oMakeGeometries());
		oSMeshLevel m_oLevel{m_apGeometries, 10000, true};
		oCSceneRunner m_oRun;
		oSSlidingScene() { m_oRun.AddLevel(m_oLevel.m_oLevel); }
	};

	void BM_SlidingUvStep(benchmark::State& state)
	{
		oSSlidingScene scene;
		oSMeshLevel const& level = scene.m_oLevel;
		oIScheduleStep* step = nullptr;
		for (oIScheduleStep* s = scene.m_oRun.GrabScene().GrabScheduler().GetFirstStep(); s; s = s->GetNext())
			if (s->GetPriority() == oCGoCptGeometry::c_iSlidingUvPriority)
				step = s;
		if (!step)
		{
			state.SkipWithError("no sliding-UV step");
			return;
		}
		oSTime time;
		uint64_t const bytes = oCBasicAllocator::GetTotalAlloc();
		oTestCountingNew::Start();
		for (auto _ : state)
		{
			time.Increment(1.f / 60.f);
			step->StepRun(time);
			benchmark::DoNotOptimize(level.m_apMeshes.back()->Ui_GetGeoCpt().GetUvSlideParam()->m_tValue);
		}
		state.counters["news"] = double(oTestCountingNew::Stop()) / double(state.iterations());
		state.counters["bytes"] = double(oCBasicAllocator::GetTotalAlloc() - bytes) / double(state.iterations());
		state.SetItemsProcessed(state.iterations() * 10000);
	}
	BENCHMARK(BM_SlidingUvStep)->Unit(benchmark::kMicrosecond);

	void BM_SlidingUvLoop(benchmark::State& state)
	{
		oSSlidingScene scene;
		oSMeshLevel const& level = scene.m_oLevel;
		struct oSTarget
		{
			oCVec2ShaderParam* m_pParam;
			oCVec2 m_v2Speed;
		};
		std::vector<oSTarget> targets;
		for (oCStaticMeshGO* mesh : level.m_apMeshes)
			targets.push_back({mesh->Ui_GetGeoCpt().GetUvSlideParam(), mesh->Ui_GetGeoCpt().GetSlidingUvSpeed()});
		oSTime time;
		for (auto _ : state)
		{
			time.Increment(1.f / 60.f);
			for (oSTarget const& t : targets)
				t.m_pParam->SetValue(oCVec2(t.m_v2Speed.m_fX * time.m_fCurrent, t.m_v2Speed.m_fY * time.m_fCurrent));
			benchmark::DoNotOptimize(targets.back().m_pParam->m_tValue);
		}
		state.SetItemsProcessed(state.iterations() * 10000);
	}
	BENCHMARK(BM_SlidingUvLoop)->Unit(benchmark::kMicrosecond);

	void BM_RegisterStaticMeshes(benchmark::State& state)
	{
		oStartHooks();
		unsigned const count = unsigned(state.range(0));
		auto const geometries = oMakeGeometries();
		oSMeshLevel level(geometries, count, false);
		oCSceneRunner run;
		for (auto _ : state)
		{
			run.AddLevel(level.m_oLevel);
			run.RemoveLevel(level.m_oLevel);
		}
		state.SetItemsProcessed(state.iterations() * count);
	}
	BENCHMARK(BM_RegisterStaticMeshes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

	void BM_BuildNodesDirectly(benchmark::State& state)
	{
		oStartHooks();
		unsigned const count = unsigned(state.range(0));
		auto const geometries = oMakeGeometries();
		oCSceneRunner run;
		oCSceneGraph& graph = run.GrabScene().GrabSceneGraph();
		std::vector<oCBasic3dGraphNode*> nodes(count);
		std::vector<oCGraphic3dObject*> graphics(count);
		for (auto _ : state)
		{
			for (unsigned i = 0; i < count; ++i)
			{
				graphics[i] = oNew<oCGraphic3dObject>();
				nodes[i] = oNew<oCBasic3dGraphNode>();
				graph.AttachToRootNode(*nodes[i]);
				graphics[i]->SetGeometry(geometries[i % c_uGeometries]);
				nodes[i]->AttachObject(*graphics[i]);
				nodes[i]->SetTranslation(oCVec3(float(i % 100), 0.f, float(i / 100)));
			}
			for (unsigned i = 0; i < count; ++i)
			{
				nodes[i]->DetachObject(*graphics[i]);
				oDelete(graphics[i]);
				nodes[i]->DetachFromParent();
				oDelete(nodes[i]);
			}
		}
		state.SetItemsProcessed(state.iterations() * count);
	}
	BENCHMARK(BM_BuildNodesDirectly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace
