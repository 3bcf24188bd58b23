// 50 static collision-mesh objects sharing one collision mesh of 10,000
// triangles (the physics benchmarks' floor), registered with a scene whose
// physics world is Bullet's and unregistered again:
//   Objects/0  a level of 50 oCStaticColMeshGO joining and leaving the scene:
//              each builds its shape list from the installed mesh, a BVH of
//              its own over the shared data, and gives it back;
//   Objects/1  the same with the world's shape cache on: the objects share
//              one cached shape (reported, not compared);
//   Raw        50 btBvhTriangleMeshShape built over one
//              btTriangleIndexVertexArray of the same data, each in a
//              btCollisionObject added to a raw world, then removed and freed.
// The mesh is cooked into a resource folder of its own and installed once,
// outside the timing, as a level's meshes are. One iteration is one build
// and teardown of all 50; "ms/object" is the mean per object.

#include "Bullet/oBulletPhysicModule.h"
#include "Bullet/oBulletSceneContext.h"
#include "Bullet/oBulletWorld.h"
#include "Files/oConfigFile.h"
#include "PhysicsBench.h"
#include "PhysicsGame/oStaticColMeshGo.h"
#include "Support/SceneRunner.h"
#include "Support/TestResourceRoot.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
	constexpr int c_iObjects = 50;

	// A resource folder holding the floor as the collision mesh Col/Floor.colsrc.
	std::string BenchCollisionFolder()
	{
		static std::string s_sRoot;
		if (!s_sRoot.empty())
			return s_sRoot;
		std::filesystem::path const root = std::filesystem::temp_directory_path() / ("TarnBenchCollision-" + std::to_string(getpid()));
		std::filesystem::create_directories(root / "Col");
		std::filesystem::create_directories(root / "_Cooking" / "Col");
		std::ofstream(root / "EngineSettings.ini") << "[Debug]\nUseRscCache = 0\n";
		std::ofstream(root / "Col" / "Archive.ini") << "[Updates]\nWatchUpdates = 0\n";
		std::ofstream(root / "Col" / "Floor.colsrc") << "# cooked by the benchmark\n";
		oCCollisionMesh mesh;
		mesh.GrabShapes().AddMesh(oCMatrix4::Identity, BenchFloor());
		std::string const cooked = (root / "_Cooking" / "Col" / "Floor.colsrc.CollisionMesh.gen").string();
		oISerializable::SaveContentToFile(mesh, oCTStr<char>(cooked.c_str()), true);
		s_sRoot = root.string() + "/";
		return s_sRoot;
	}

	void BenchObjects(benchmark::State& state)
	{
		BenchStartRegistry();
		if (!oOpenResourceRoot(BenchCollisionFolder().c_str()))
		{
			state.SkipWithError("no resource folder");
			return;
		}
		oCResourceRef const ref(oCTStrLiteral<char>("Col"), oCTStrLiteral<char>("Floor.colsrc"), nullptr);
		// Held for the whole run: installed once, as a level's meshes are.
		oCTResourcePtr<oCCollisionMesh> held = oCCollisionMesh::Request(ref, oCRscRequest::Default);
		if (held->IsDefaultLoaded())
		{
			state.SkipWithError("the cooked mesh did not load");
			return;
		}
		double seconds = 0;
		{
			std::vector<std::unique_ptr<oCStaticColMeshGO>> objects;
			oCGameLevel level;
			for (int i = 0; i < c_iObjects; ++i)
			{
				objects.push_back(std::make_unique<oCStaticColMeshGO>());
				objects.back()->SetColGeometryRef(ref);
				objects.back()->SetInitialPos(oCVec3(float(i % 10) * 100.f, 0.f, float(i / 10) * 100.f));
				level.AddGameObject(*objects.back());
			}
			oCSceneRunner run;
			oIPhysicSceneContext* context = g_oBulletPhysicModule.CreateSceneContext();
			run.GrabScene().AddSceneContext(*context);
			static_cast<oCBulletSceneContext*>(context)->GrabWorld().GetShapeCache().SetActive(state.range(0) != 0);
			for (auto _ : state)
			{
				auto const start = std::chrono::steady_clock::now();
				run.AddLevel(level);
				run.RemoveLevel(level);
				seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
			}
			for (auto const& object : objects)
				level.RemoveGameObject(*object);
			run.GrabScene().RemoveSceneContext(*context);
			g_oBulletPhysicModule.DestroySceneContext(*context);
		}
		held.Clear();
		g_oLibraryManager.ShutDown();
		g_oArchiveManager.ShutDown();
		state.counters["ms/object"] = seconds * 1000.0 / double(c_iObjects) / double(state.iterations());
	}

	void BenchRaw(benchmark::State& state)
	{
		BenchFloorArrays arrays;
		btTriangleIndexVertexArray data(int(arrays.m_aIndices.size() / 3), arrays.m_aIndices.data(), 12, int(arrays.m_aVertices.size() / 3),
			arrays.m_aVertices.data(), 12);
		auto raw = std::make_unique<BenchRawBulletWorld>();
		double seconds = 0;
		for (auto _ : state)
		{
			auto const start = std::chrono::steady_clock::now();
			std::vector<std::unique_ptr<btBvhTriangleMeshShape>> shapes;
			std::vector<std::unique_ptr<btCollisionObject>> objects;
			for (int i = 0; i < c_iObjects; ++i)
			{
				shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(&data, true, true));
				objects.push_back(std::make_unique<btCollisionObject>());
				btCollisionObject& object = *objects.back();
				object.setCollisionShape(shapes.back().get());
				object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
				object.getWorldTransform().setOrigin(btVector3(float(i % 10) * 100.f, 0.f, float(i / 10) * 100.f));
				raw->m_oWorld.addCollisionObject(&object, 1, int(int16_t(0xFFFE)));
			}
			for (auto const& object : objects)
				raw->m_oWorld.removeCollisionObject(object.get());
			objects.clear();
			shapes.clear();
			seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		}
		state.counters["ms/object"] = seconds * 1000.0 / double(c_iObjects) / double(state.iterations());
	}
} // namespace

BENCHMARK(BenchObjects)->Name("Objects")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchRaw)->Name("Raw")->Unit(benchmark::kMillisecond);
