// Triangle meshes beside reference implementations in the same process:
//   Simplify/*        oQuadricSimplify (lossless schedule) vs meshopt_simplify
//                     with a locked border, asked for the same triangle count;
//   RayCastClosest/*  vs a plain edge-vector and determinant loop over the
//                     same arrays and Bullet's btBvhTriangleMeshShape (the
//                     mesh's casts go through its tree, built by the first
//                     iteration's second cast);
//   RayTreeBuild/*    the mesh's tree built, beside Bullet's;
//   RayCastY/*        vs the same plain loop cast straight down;
//   Weld/*            WeldCoincident vs meshopt_generateVertexRemap;
//   Read/*            each cooked form read back, bytes per second, with
//                     the stored size beside meshopt's index and vertex codecs.

#include "Files/oStream.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Numbers/oRandom.h"
#include "Serialization/oSerializer.h"
#include "Spatial/oQuadricSimplify.h"
#include "Spatial/oTriangleMesh.h"
#include "Spatial/oTriangleMeshRayTree.h"
#include "Kernel/Runtime/oStartupOrder.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <meshoptimizer.h>

#include <cmath>
#include <vector>

namespace
{

	// Terraced ground: flat shelves joined by even slopes, what the terrain
	// generators feed the simplifier.
	float BenchHeight(unsigned x, unsigned z)
	{
		// One shelf and its slope span 20 steps of x + z and rise by 2. At x + z = 8 the height is
		// 0, at 15 it is about 1, halfway up the slope, and at 20 the next shelf starts at 2.
		float const t = float(x + z) * 0.05f;
		float const shelf = std::floor(t);
		float const f = t - shelf;
		return (shelf + (f < 0.5f ? 0.f : (f - 0.5f) * 2.f)) * 2.f;
	}

	// Makes an n by n grid of vertices one unit apart, stored row by row along z, with two
	// triangles per cell. n = 3 gives 9 vertices and 8 triangles. n must be at least 2 for there
	// to be a cell.
	void BenchGrid(oSTriangleMesh& m, unsigned n)
	{
		m.ClearContent();
		oSVertex* v = m.AddVertices(n * n);
		for (unsigned z = 0; z < n; ++z)
			for (unsigned x = 0; x < n; ++x)
				v[z * n + x].m_v3Position = oCVec3(float(x), BenchHeight(x, z), float(z));
		m.SetTriangleCount((n - 1) * (n - 1) * 2);
		unsigned t = 0;
		for (unsigned z = 0; z + 1 < n; ++z)
			for (unsigned x = 0; x + 1 < n; ++x)
			{
				// The corner of the cell; a + 1 is its neighbour in x and a + n the one in the
				// next row. Both triangles are wound so that their edge cross product points up.
				// In a grid of n = 3 the first cell yields (0, 3, 1) and (1, 3, 4).
				unsigned const a = z * n + x;
				m.m_aTriangles[t++].Set(a, a + n, a + 1);
				m.m_aTriangles[t++].Set(a + 1, a + n, a + n + 1);
			}
	}

	// --- simplification ---------------------------------------------------------------

	unsigned BenchSimplifiedCount(unsigned n)
	{
		// Remembers the result per grid size, since the benchmark library may call a benchmark
		// function several times and each call would otherwise simplify the grid again.
		static std::vector<std::pair<unsigned, unsigned>> s_aCache;
		for (auto const& e : s_aCache)
			if (e.first == n)
				return e.second;
		oSTriangleMesh grid;
		BenchGrid(grid, n);
		oQuadricSimplify q;
		q.SetFromMesh(grid);
		// These settings must match those in Simplify_Quadric, because the count found here is the
		// target that Simplify_Meshopt is given.
		q.SimplifyMeshLossless(8, 1e-5, false);
		s_aCache.emplace_back(n, q.triangles.GetLength());
		return q.triangles.GetLength();
	}

	void Simplify_Quadric(benchmark::State& state)
	{
		unsigned const n = unsigned(state.range(0));
		oSTriangleMesh grid;
		BenchGrid(grid, n);
		unsigned left = 0;
		// A generator keeps its simplifier from tile to tile.
		oQuadricSimplify q;
		for (auto _ : state)
		{
			// Simplifying changes the loaded mesh, so it is loaded afresh in each iteration and
			// the loading is part of the time.
			q.SetFromMesh(grid);
			q.SimplifyMeshLossless(8, 1e-5, false);
			left = q.triangles.GetLength();
			benchmark::DoNotOptimize(q.vertices.GetData());
		}
		state.counters["triangles"] = double(grid.GetNbTriangles());
		state.counters["left"] = double(left);
	}

	void Simplify_Meshopt(benchmark::State& state)
	{
		unsigned const n = unsigned(state.range(0));
		oSTriangleMesh grid;
		BenchGrid(grid, n);
		// meshoptimizer reads plain floats, so the positions are packed as three per vertex, which
		// is the stride of 12 bytes passed below. The packing is not timed.
		std::vector<float> positions;
		for (oSVertex const& v : grid.m_aVertices)
			positions.insert(positions.end(), {v.m_v3Position.m_fX, v.m_v3Position.m_fY, v.m_v3Position.m_fZ});
		unsigned const target = BenchSimplifiedCount(n);
		// Sized for the full input, because meshopt_simplify may need room for as many indices as
		// it was given, whatever the target.
		std::vector<unsigned> out(grid.GetNbTriangles() * 3);
		size_t left = 0;
		for (auto _ : state)
		{
			// Counts here are in indices, three per triangle, for the input, the target and the
			// result. The first index's address serves as the start of one flat array, which
			// relies on triangles being three tightly packed indices. The error limit can stop the
			// work above the target, so both numbers are reported.
			left = meshopt_simplify(out.data(), &grid.m_aTriangles[0].m_auIndex[0], grid.GetNbTriangles() * 3, positions.data(),
				grid.GetNbVertices(), 12, size_t(target) * 3, 1e-2f, meshopt_SimplifyLockBorder, nullptr);
			benchmark::DoNotOptimize(out.data());
		}
		state.counters["target"] = double(target);
		state.counters["left"] = double(left / 3);
	}

	// --- ray casts ----------------------------------------------------------------------

	// A bumpy grid of about count triangles and the rays shot at it.
	struct BenchScene
	{
		oSTriangleMesh m_oMesh;
		// Parallel arrays: ray i runs from m_aStarts[i] to m_aEnds[i].
		std::vector<oCVec3> m_aStarts, m_aEnds;
	};

	// Builds a scene once per size and hands the same one to the mesh, plain-loop and Bullet
	// benchmarks, so they cast identical rays at identical triangles. The cache holds pointers, so
	// references already given out stay valid when the vector grows; the scenes live until the
	// program ends.
	BenchScene const& BenchGetScene(unsigned triangles)
	{
		static std::vector<std::pair<unsigned, BenchScene*>> s_aScenes;
		for (auto const& e : s_aScenes)
			if (e.first == triangles)
				return *e.second;
		BenchScene* scene = new BenchScene;
		// A grid has 2(n - 1)^2 triangles, so this solves for n and rounds down. Asking for 10,000
		// gives n = 71 and 9,800 triangles.
		unsigned const n = unsigned(std::sqrt(double(triangles) / 2.)) + 1;
		BenchGrid(scene->m_oMesh, n);
		// The fixed seed makes the rays the same in each run.
		oCRandom random(7);
		for (unsigned i = 0; i < 64; ++i)
		{
			float const x = random.GetFloat(0.f, float(n - 1)), z = random.GetFloat(0.f, float(n - 1));
			// The largest grid rises to about 141, so a start at 1000 lies above the ground. The
			// end is shifted by up to 3 units sideways, which makes the rays slightly slanted.
			scene->m_aStarts.push_back(oCVec3(x, 1000.f, z));
			scene->m_aEnds.push_back(oCVec3(x + random.GetFloat(-3.f, 3.f), -1000.f, z + random.GetFloat(-3.f, 3.f)));
		}
		s_aScenes.emplace_back(triangles, scene);
		return *scene;
	}

	// Edge vectors and a determinant (Moller-Trumbore), nearest hit.
	bool BenchPlainClosest(oSTriangleMesh const& m, oCVec3 const& start, oCVec3 const& end, float& best)
	{
		// The direction is not normalised, so distances along the ray come out as fractions of the
		// segment: 0 at start, 1 at end.
		oCVec3 const d = end - start;
		// The largest finite float, so the first hit found replaces it. With no hit it stays in
		// best and the function returns false.
		best = 3.4028235e38f;
		bool any = false;
		oSVertex const* v = m.m_aVertices.GetData();
		for (oSTriangle const& t : m.m_aTriangles)
		{
			oCVec3 const& a = v[t.m_auIndex[0]].m_v3Position;
			oCVec3 const e1 = v[t.m_auIndex[1]].m_v3Position - a, e2 = v[t.m_auIndex[2]].m_v3Position - a;
			oCVec3 const p = d.Cross(e2);
			float const det = e1.Dot(p);
			// A determinant near zero means that the ray runs parallel to the triangle or that the
			// triangle has no area; skipping it avoids the division below. Taking the absolute
			// value lets both faces be hit.
			if (std::fabs(det) < 1e-8f)
				continue;
			float const inv = 1.f / det;
			oCVec3 const s = start - a;
			float const u = s.Dot(p) * inv;
			// u and w are the hit's weights on the second and third corner. Testing u first skips
			// the second cross product for many triangles; the hit lies inside when both are at
			// least 0 and their sum is at most 1.
			if (u < 0.f || u > 1.f)
				continue;
			oCVec3 const q = s.Cross(e1);
			float const w = d.Dot(q) * inv;
			if (w < 0.f || u + w > 1.f)
				continue;
			float const f = e2.Dot(q) * inv;
			// The strict comparison keeps the first of two equally near hits. The comma joins both
			// assignments under the one condition.
			if (f >= 0.f && f < best)
				best = f, any = true;
		}
		return any;
	}

	void RayCastClosest_Mesh(benchmark::State& state)
	{
		BenchScene const& scene = BenchGetScene(unsigned(state.range(0)));
		unsigned hits = 0;
		for (auto _ : state)
			for (size_t i = 0; i < scene.m_aStarts.size(); ++i)
			{
				oCVec3 hit;
				hits += scene.m_oMesh.RayCastClosest(scene.m_aStarts[i], scene.m_aEnds[i], &hit);
				benchmark::DoNotOptimize(hit);
			}
		// An item is one ray, so the rate reads as casts per second, 64 to an iteration.
		state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(scene.m_aStarts.size()));
		state.counters["triangles"] = scene.m_oMesh.GetNbTriangles();
	}

	void RayCastClosest_PlainLoop(benchmark::State& state)
	{
		BenchScene const& scene = BenchGetScene(unsigned(state.range(0)));
		for (auto _ : state)
			for (size_t i = 0; i < scene.m_aStarts.size(); ++i)
			{
				float best;
				benchmark::DoNotOptimize(BenchPlainClosest(scene.m_oMesh, scene.m_aStarts[i], scene.m_aEnds[i], best));
			}
		state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(scene.m_aStarts.size()));
	}

	// Bullet calls processTriangle for the triangles whose boxes the ray meets, and this keeps the
	// nearest real hit. The test is the same edge-vector and determinant one as in
	// BenchPlainClosest, so the difference in time comes from the tree.
	struct BenchClosestCallback : btTriangleCallback
	{
		// Hits are measured as fractions of the segment, so a start value beyond 1 still reads as
		// no hit afterwards. The callback is made anew per ray, which resets it.
		float m_fBest = 2.f;
		btVector3 m_oFrom, m_oTo;
		void processTriangle(btVector3* t, int, int) override
		{
			oCVec3 const a(t[0].x(), t[0].y(), t[0].z()), b(t[1].x(), t[1].y(), t[1].z()), c(t[2].x(), t[2].y(), t[2].z());
			oCVec3 const s(m_oFrom.x(), m_oFrom.y(), m_oFrom.z()), d(m_oTo.x() - s.m_fX, m_oTo.y() - s.m_fY, m_oTo.z() - s.m_fZ);
			oCVec3 const e1 = b - a, e2 = c - a, p = d.Cross(e2);
			float const det = e1.Dot(p);
			if (std::fabs(det) < 1e-8f)
				return;
			float const inv = 1.f / det;
			float const u = (s - a).Dot(p) * inv;
			oCVec3 const q = (s - a).Cross(e1);
			float const w = d.Dot(q) * inv, f = e2.Dot(q) * inv;
			if (u >= 0.f && w >= 0.f && u + w <= 1.f && f >= 0.f && f < m_fBest)
				m_fBest = f;
		}
	};

	// Bullet's tree over the same triangles (its build is outside the timing).
	void RayCastClosest_BulletBvh(benchmark::State& state)
	{
		BenchScene const& scene = BenchGetScene(unsigned(state.range(0)));
		oSTriangleMesh const& m = scene.m_oMesh;
		// Bullet keeps these pointers instead of copying the arrays, so the mesh must outlive the
		// shape; the cached scene does. The const_casts are there because its interface takes
		// non-const pointers. Indices are 12 bytes per triangle, and vertices are stepped by the
		// full size of oSVertex with the position read from each.
		btTriangleIndexVertexArray arrays(int(m.GetNbTriangles()), reinterpret_cast<int*>(const_cast<unsigned*>(&m.m_aTriangles[0].m_auIndex[0])),
			12, int(m.GetNbVertices()), const_cast<btScalar*>(&m.m_aVertices[0].m_v3Position.m_fX), int(sizeof(oSVertex)));
		// The flag asks for quantised, compressed box bounds in the tree.
		btBvhTriangleMeshShape shape(&arrays, true);
		for (auto _ : state)
			for (size_t i = 0; i < scene.m_aStarts.size(); ++i)
			{
				BenchClosestCallback callback;
				callback.m_oFrom = btVector3(scene.m_aStarts[i].m_fX, scene.m_aStarts[i].m_fY, scene.m_aStarts[i].m_fZ);
				callback.m_oTo = btVector3(scene.m_aEnds[i].m_fX, scene.m_aEnds[i].m_fY, scene.m_aEnds[i].m_fZ);
				shape.performRaycast(&callback, callback.m_oFrom, callback.m_oTo);
				benchmark::DoNotOptimize(callback.m_fBest);
			}
		state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(scene.m_aStarts.size()));
	}

	void RayTreeBuild_Mesh(benchmark::State& state)
	{
		BenchScene const& scene = BenchGetScene(unsigned(state.range(0)));
		for (auto _ : state)
		{
			oSTriangleMeshRayTree* tree = oRayTreeBuild(scene.m_oMesh);
			benchmark::DoNotOptimize(tree);
			// The tree belongs to the caller and is destroyed in the same iteration, so the time
			// covers both building and freeing it.
			oRayTreeDestroy(tree);
		}
		state.counters["triangles"] = scene.m_oMesh.GetNbTriangles();
	}

	void RayTreeBuild_BulletBvh(benchmark::State& state)
	{
		BenchScene const& scene = BenchGetScene(unsigned(state.range(0)));
		oSTriangleMesh const& m = scene.m_oMesh;
		// Describing the arrays is done once outside the loop; the shape made inside it builds its
		// tree in the constructor and frees it at the end of the iteration.
		btTriangleIndexVertexArray arrays(int(m.GetNbTriangles()), reinterpret_cast<int*>(const_cast<unsigned*>(&m.m_aTriangles[0].m_auIndex[0])),
			12, int(m.GetNbVertices()), const_cast<btScalar*>(&m.m_aVertices[0].m_v3Position.m_fX), int(sizeof(oSVertex)));
		for (auto _ : state)
		{
			btBvhTriangleMeshShape shape(&arrays, true);
			benchmark::DoNotOptimize(&shape);
		}
	}

	void RayCastY_Mesh(benchmark::State& state)
	{
		BenchScene const& scene = BenchGetScene(unsigned(state.range(0)));
		for (auto _ : state)
			for (size_t i = 0; i < scene.m_aStarts.size(); ++i)
			{
				oCVec3 hit;
				benchmark::DoNotOptimize(
					scene.m_oMesh.RayCastY(scene.m_aStarts[i].GetXZ(), oCMatrix4::Identity, true, &hit, nullptr));
			}
		state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(scene.m_aStarts.size()));
	}

	void RayCastY_PlainLoop(benchmark::State& state)
	{
		BenchScene const& scene = BenchGetScene(unsigned(state.range(0)));
		for (auto _ : state)
			for (size_t i = 0; i < scene.m_aStarts.size(); ++i)
			{
				// The slanted end stored in the scene is not used: the ray drops from the start to
				// -1000 at the same x and z, to match the straight-down cast of RayCastY_Mesh.
				oCVec3 const s = scene.m_aStarts[i];
				float best;
				benchmark::DoNotOptimize(BenchPlainClosest(scene.m_oMesh, s, oCVec3(s.m_fX, -1000.f, s.m_fZ), best));
			}
		state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(scene.m_aStarts.size()));
	}

	// --- welding ------------------------------------------------------------------------

	// Every triangle with its own corners: each position appears up to six times.
	void BenchSplitGrid(oSTriangleMesh& m, unsigned vertices)
	{
		// After splitting, a grid has 6(n - 1)^2 vertices, and adding 2 makes sure that this is no
		// fewer than asked. For 10,000 it gives n = 42 and 10,086 vertices.
		unsigned const n = unsigned(std::sqrt(double(vertices) / 6.)) + 2;
		BenchGrid(m, n);
		m.SplitVertices();
	}

	void Weld_Mesh(benchmark::State& state)
	{
		oSTriangleMesh source;
		BenchSplitGrid(source, unsigned(state.range(0)));
		oSTriangleMesh m;
		for (auto _ : state)
		{
			// Welding changes the mesh, so it is refilled from the split source before each pass,
			// with the clock stopped so that the copy is not counted.
			state.PauseTiming();
			m.CopyFrom(source, true);
			state.ResumeTiming();
			benchmark::DoNotOptimize(m.WeldCoincident());
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * source.GetNbVertices());
		state.counters["vertices"] = source.GetNbVertices();
	}

	void Weld_MeshoptRemap(benchmark::State& state)
	{
		oSTriangleMesh source;
		BenchSplitGrid(source, unsigned(state.range(0)));
		// One entry per source vertex. The call below only reads the source and writes this table,
		// so nothing has to be restored between iterations; applying the table is not part of the
		// measurement.
		std::vector<unsigned> remap(source.GetNbVertices());
		for (auto _ : state)
			benchmark::DoNotOptimize(meshopt_generateVertexRemap(remap.data(), &source.m_aTriangles[0].m_auIndex[0],
				source.GetNbTriangles() * 3, source.m_aVertices.GetData(), source.GetNbVertices(), sizeof(oSVertex)));
		state.SetItemsProcessed(int64_t(state.iterations()) * source.GetNbVertices());
	}

	// --- cooked forms -------------------------------------------------------------------

	class BenchHolder : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(BenchHolder, oISerializable, 0x7C0A0401)
	public:
		// The stream functions save and load an oISerializable root, so this class gives the mesh
		// one; the base part goes first and a failure there skips the mesh.
		bool Serialize(oISerializer& s) override { return oISerializable::Serialize(s) && m_oMesh.Serialize(s); }
		oSTriangleMesh m_oMesh;
	};

	void Read_Form(benchmark::State& state)
	{
		oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
		unsigned const triangleForm = unsigned(state.range(0)), vertexForm = unsigned(state.range(1));
		BenchHolder in;
		// 257 vertices a side make 66,049 vertices and 131,072 triangles.
		BenchGrid(in.m_oMesh, 257);
		in.m_oMesh.GenerateNormals();
		// Both forms are chosen before saving. The mesh read back is not told them, so the reading
		// has to find them in the stored data.
		in.m_oMesh.SetTrianglesSerializationFormat(oSTriangleMeshTriangleSerializationFormat::EType(triangleForm));
		in.m_oMesh.SetVertexSerializationFormat(oSTriangleMeshVertexSerializationFormat::EType(vertexForm));
		oCMemoryBinaryStream stored;
		if (!oISerializable::SaveContentToBinaryStream(in, stored))
		{
			state.SkipWithError("write failed");
			return;
		}
		for (auto _ : state)
		{
			BenchHolder out;
			// Saving leaves the stream at its end, and so does each read, hence the rewind before
			// loading.
			stored.SeekToBeginning();
			if (!oISerializable::LoadContentFromBinaryStream(out, stored))
			{
				state.SkipWithError("read failed");
				return;
			}
			benchmark::DoNotOptimize(out.m_oMesh.m_aVertices.GetData());
		}
		state.SetBytesProcessed(int64_t(state.iterations()) * stored.GetLength());
		oSTriangleMesh const& m = in.m_oMesh;
		// The bound is the worst case for the encoder, which returns the bytes it really used. The
		// buffer is then resized for the vertices, as the indices' content is no longer needed.
		// This runs after the timing and serves only the size counters.
		std::vector<unsigned char> buffer(meshopt_encodeIndexBufferBound(m.GetNbTriangles() * 3, m.GetNbVertices()));
		size_t const indexBytes = meshopt_encodeIndexBuffer(buffer.data(), buffer.size(), &m.m_aTriangles[0].m_auIndex[0], m.GetNbTriangles() * 3);
		buffer.resize(meshopt_encodeVertexBufferBound(m.GetNbVertices(), sizeof(oSVertex)));
		size_t const vertexBytes = meshopt_encodeVertexBuffer(buffer.data(), buffer.size(), m.m_aVertices.GetData(), m.GetNbVertices(), sizeof(oSVertex));
		state.counters["stored_bytes"] = double(stored.GetLength());
		state.counters["meshopt_index_bytes"] = double(indexBytes);
		state.counters["meshopt_vertex_bytes"] = double(vertexBytes);
	}
} // namespace

// Defined outside the unnamed namespace's braces, yet still the same class, as names from that
// namespace are visible in the rest of the file.
void BenchHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(BenchHolder)

BENCHMARK(Simplify_Quadric)
	->Arg(65)
	->Arg(257)
	->Arg(513)
	->Unit(benchmark::kMillisecond);
// The same grid sizes as Simplify_Quadric, so the rows pair up: 8,192, 131,072 and 524,288
// triangles before simplification.
BENCHMARK(Simplify_Meshopt)->Arg(65)->Arg(257)->Arg(513)->Unit(benchmark::kMillisecond);
// The argument is the wanted triangle count, which BenchGetScene rounds down to a full grid; the
// ray and tree benchmarks share these sizes and so the same cached scenes.
BENCHMARK(RayCastClosest_Mesh)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RayCastClosest_PlainLoop)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RayCastClosest_BulletBvh)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RayTreeBuild_Mesh)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(RayTreeBuild_BulletBvh)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(RayCastY_Mesh)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RayCastY_PlainLoop)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Weld_Mesh)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Weld_MeshoptRemap)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// The pairs are the triangle form and the vertex form, in that order. Rows that share one of the
// two numbers show what changing the other costs.
BENCHMARK(Read_Form)->Args({0, 0})->Args({1, 0})->Args({2, 0})->Args({1, 1})->Args({2, 2})->Unit(benchmark::kMillisecond);
