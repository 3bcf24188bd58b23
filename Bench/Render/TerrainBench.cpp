// Terrain tiles.
//
// BM_TileMeshGenMesh fills one 65 × 65-point tile of the tiled height mesh
// (4,225 vertices: positions, texture coordinates, normals, tangents and
// binormals through oHmComputeNormalBinormalTangent, and its 8,192
// triangles, rebuilt every time as with the keep-RAM flag off);
// BM_TileMeshFlatReference writes the same values into flat std::vectors
// with the same frame function. Target: within 1.8x of the reference.
//
// BM_TerrainFullGeneration builds a 256²-point terrain from nothing: 16
// surface tiles and the scattered stones' tiles (no render module: the
// upload is the buffers' install bookkeeping only). BM_TerrainStroke raises
// a 16 × 16-point patch and tells the terrain (InputModified(0)): one tile
// of the surface is refilled, and the stones' one tile (their split count
// is 1 here) is scattered again. Both report only.
//
// Measured (Release, pinned to one processor of a loaded 15-processor host,
// 7 repetitions, medians): _GenMesh 164 us (cv 1 %) against the reference's
// 164 us (cv 5 %), 1.0x: both spend their time in the frame function's two
// normalisations per vertex; the full generation 12.4 ms (cv 4 %); a
// stroke 1.3 ms (cv 1 %), most of it the stones' tile.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Game/Terrain/oHmTileGenerators.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Module/oRenderSettings.h"
#include "Spatial/oTriangleMesh.h"
#include "Game/HmTestParts.h"
#include "Support/TestGraphicLibraries.h"
#include "Kernel/Runtime/oStartupOrder.h"

namespace
{
	constexpr unsigned c_uPoints = 256;

	void oStartHooks() { oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst); }

	float oHeight(unsigned x, unsigned z) { return 3.f * std::sin(float(x) * 0.05f) * std::cos(float(z) * 0.04f); }

	// A 256²-point terrain over 128 m of the surface and, optionally, stones
	// on a full mask.
	void oFillTerrain(oCBasicHeightMapGo& hm, bool stones, oCTResourcePtr<oCGeometry> const& stone)
	{
		hm.SetSize(oCVec2(128.f, 128.f));
		size_t const n = size_t(c_uPoints) * c_uPoints;
		std::vector<float> h(n);
		for (unsigned z = 0; z < c_uPoints; ++z)
			for (unsigned x = 0; x < c_uPoints; ++x)
				h[x + size_t(c_uPoints) * z] = oHeight(x, z);
		oCHmInputLayerHeight* heights = oHmNewOwned<oCHmInputLayerHeight>();
		heights->SetHeights(oCUInt2(c_uPoints, c_uPoints), oCTBuffer<float const>(h.data(), unsigned(n)));
		oCHmInputLayerColor* ground = oHmNewOwned<oCHmInputLayerColor>();
		std::vector<oCColor4u> const c(n, oCColor4u(0, 0, 0, 0));
		ground->SetColors(oCUInt2(c_uPoints, c_uPoints), oCTBuffer<oCColor4u const>(c.data(), unsigned(n)));
		oCHmInputLayerByteColorChannel* mask = oHmNewOwned<oCHmInputLayerByteColorChannel>();
		std::vector<unsigned char> const m(n, 255);
		mask->SetBytes(oCUInt2(c_uPoints, c_uPoints), oCTBuffer<unsigned char const>(m.data(), unsigned(n)));
		hm.GrabInputLayers().AddCopy(heights);
		hm.GrabInputLayers().AddCopy(ground);
		hm.GrabInputLayers().AddCopy(mask);
		oCHmGeneratorTileMesh* surface = oHmNewOwned<oCHmGeneratorTileMesh>();
		surface->GrabMaterialRef(0) = oCResourceRef();
		hm.GrabGenerators().AddCopy(surface);
		if (stones)
		{
			oCHmGeneratorTileGeom* scatter = oHmNewOwned<oCHmGeneratorTileGeom>();
			scatter->m_rGeometry.m_pResource = stone;
			scatter->m_fDensity = 0.05f;
			scatter->GrabMaskSelector() = oCHmInputLayerSelector(2, 0);
			hm.GrabGenerators().AddCopy(scatter);
		}
		hm.SetupAll();
	}

	oCTResourcePtr<oCGeometry> oStone()
	{
		return oTestDynamicGeometry(1, [](oSTriangleMesh& m, unsigned) { m.BuildSphere(oCVec3(0.f, 0.2f, 0.f), 0.35f, 8, 6); });
	}

	// Triangles rebuilt at every fill, as the reference writes them.
	struct oSNoKeptTriangles
	{
		oSNoKeptTriangles() : m_bSaved(oCRenderSettings::Get().m_bKeepMeshData) { oCRenderSettings::Grab().m_bKeepMeshData = false; }
		~oSNoKeptTriangles() { oCRenderSettings::Grab().m_bKeepMeshData = m_bSaved; }
		bool m_bSaved;
	};
} // namespace

static void BM_TileMeshGenMesh(benchmark::State& state)
{
	oStartHooks();
	oCBasicHeightMapGo hm;
	oFillTerrain(hm, false, oCTResourcePtr<oCGeometry>());
	oCHmGeneratorTileMesh& g = *static_cast<oCHmGeneratorTileMesh*>(hm.GrabGenerators()[0]);
	oSHmGeneratorMeshInfo tile;
	tile.m_i2Origin = oCInt2(64, 64);
	tile.m_i2Size = oCInt2(65, 65);
	oSTriangleMesh mesh;
	oSNoKeptTriangles const rebuild;
	for (auto _ : state)
	{
		g._GenMesh(tile, mesh);
		benchmark::DoNotOptimize(mesh.m_aVertices.GetData());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * 4225);
}
BENCHMARK(BM_TileMeshGenMesh);

static void BM_TileMeshFlatReference(benchmark::State& state)
{
	oStartHooks();
	oCBasicHeightMapGo hm;
	oFillTerrain(hm, false, oCTResourcePtr<oCGeometry>());
	oCHmInputLayerHeight const& layer = *static_cast<oCHmInputLayerHeight const*>(hm.GetInputLayers()[0]);
	oCTBuffer<float const> const heights = layer.GetHeights().GetBuffer();
	oCUInt2 const count(c_uPoints, c_uPoints);
	oCVec2 const spacing(0.5f, 0.5f);
	unsigned const cols = 65, rows = 65, ox = 64, oz = 64;
	std::vector<oCVec3> positions(cols * rows), normals(cols * rows), tangents(cols * rows), binormals(cols * rows);
	std::vector<oCVec2> uvs(cols * rows);
	std::vector<unsigned> triangles(6 * (cols - 1) * (rows - 1));
	for (auto _ : state)
	{
		for (unsigned j = 0; j < rows; ++j)
			for (unsigned i = 0; i < cols; ++i)
			{
				unsigned const px = ox + i, pz = oz + j, k = i + cols * j;
				float const x = float(px) * spacing.m_fX, z = float(pz) * spacing.m_fY;
				positions[k] = oCVec3(x, heights[px + c_uPoints * pz], z);
				uvs[k] = oCVec2(x, z);
				oHmComputeNormalBinormalTangent(heights, count, spacing, px, pz, normals[k], binormals[k], tangents[k]);
			}
		for (unsigned b = 0; b + 1 < rows; ++b)
			for (unsigned a = 0; a + 1 < cols; ++a)
			{
				unsigned const v = a + cols * b;
				unsigned* t = &triangles[6 * ((cols - 1) * b + a)];
				t[0] = v + 1, t[1] = v, t[2] = v + cols;
				t[3] = v + 1, t[4] = v + cols, t[5] = v + cols + 1;
			}
		benchmark::DoNotOptimize(positions.data());
		benchmark::DoNotOptimize(triangles.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * 4225);
}
BENCHMARK(BM_TileMeshFlatReference);

static void BM_TerrainFullGeneration(benchmark::State& state)
{
	oStartHooks();
	oCTResourcePtr<oCGeometry> const stone = oStone();
	for (auto _ : state)
	{
		oCBasicHeightMapGo hm;
		oFillTerrain(hm, true, stone);
		hm.GenMeshes(oCHmGenerationOptions{false, true});
		benchmark::DoNotOptimize(&hm);
	}
	g_oMeshBufferLibrary.FlushPendingResources();
}
BENCHMARK(BM_TerrainFullGeneration)->Unit(benchmark::kMillisecond);

static void BM_TerrainStroke(benchmark::State& state)
{
	oStartHooks();
	oCTResourcePtr<oCGeometry> const stone = oStone();
	oCBasicHeightMapGo hm;
	oFillTerrain(hm, true, stone);
	hm.GenMeshes(oCHmGenerationOptions{false, true});
	oCHmInputLayerHeight& heights = *static_cast<oCHmInputLayerHeight*>(hm.GrabInputLayers()[0]);
	float lift = 0.01f;
	for (auto _ : state)
	{
		for (unsigned z = 72; z < 88; ++z)
			for (unsigned x = 72; x < 88; ++x)
				heights.GrabHeights()[x + c_uPoints * z] += lift;
		lift = -lift;
		heights.InvalidateRect(oCIntRect(72, 72, 16, 16));
		hm.InputModified(0);
	}
}
BENCHMARK(BM_TerrainStroke)->Unit(benchmark::kMicrosecond);
