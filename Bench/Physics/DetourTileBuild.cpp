// Building the tiles of a 76.8 x 76.8 m rolling terrain of 51,200 triangles
// (cell 0.3 m, region partition monotone):
//   Engine/64   oCDetourMeshTile::BuildTileMesh for each of the 16 tiles of
//               64 cells, from a builder output holding the terrain;
//   Raw/64      the same Recast stages and dtCreateNavMeshData written
//               directly over triangles already in flat arrays;
//   .../256     one tile of 256 cells over the whole terrain (report only).
// One iteration builds every tile once; the data are freed untimed.

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Detour/Build/oDetourBuildTileMesh.h"
#include "Detour/Build/oDetourNavMeshConfig.h"
#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	// 160 quads a side at two triangles each give 160 * 160 * 2 = 51,200 triangles; a quad is 76.8
	// / 160 = 0.48 m wide.
	constexpr int c_iQuads = 160;
	constexpr float c_fSide = 76.8f;

	// Holds the same triangles twice, in the same order: as a mesh added to the builder output for
	// the engine, and as flat arrays for Recast.
	struct oSTerrain
	{
		oSTerrain()
		{
			// Neighbouring quads share corners, so a side has 161 vertices.
			int const n = c_iQuads + 1;
			m_oMesh.SetVertexCount(unsigned(n * n));
			for (int z = 0; z < n; ++z)
				for (int x = 0; x < n; ++x)
				{
					float const px = c_fSide * float(x) / float(c_iQuads), pz = c_fSide * float(z) / float(c_iQuads);
					// The height stays within 1.5 + 0.4 = 1.9 of zero, inside the -3 to 3 box set
					// in Config. A larger amplitude needs a taller box there.
					float const py = 1.5f * std::sin(px * 0.21f) * std::cos(pz * 0.17f) + 0.4f * std::sin(px * 0.9f + pz * 0.7f);
					m_oMesh.m_aVertices[unsigned(x + z * n)].m_v3Position = oCVec3(px, py, pz);
				}
			m_oMesh.SetTriangleCount(unsigned(2 * c_iQuads * c_iQuads));
			unsigned t = 0;
			for (int z = 0; z < c_iQuads; ++z)
				for (int x = 0; x < c_iQuads; ++x)
				{
					// For the first quad a = 0, b = 1, c = 161, d = 162, giving (0, 161, 162) and
					// (0, 162, 1). Both normals point to +Y; with the winding reversed,
					// rcMarkWalkableTriangles would mark nothing walkable.
					unsigned const a = unsigned(x + z * n), b = a + 1, c = a + unsigned(n), d = c + 1;
					m_oMesh.m_aTriangles[t++].Set(a, c, d);
					m_oMesh.m_aTriangles[t++].Set(a, d, b);
				}
			for (oSVertex const& v : m_oMesh.m_aVertices)
				m_afVerts.insert(m_afVerts.end(), {v.m_v3Position.m_fX, v.m_v3Position.m_fY, v.m_v3Position.m_fZ});
			for (unsigned i = 0; i < m_oMesh.GetNbTriangles(); ++i)
				for (int k = 0; k < 3; ++k)
					m_aiTris.push_back(int(m_oMesh.m_aTriangles[i].m_auIndex[k]));
			m_oOut.AddMesh(m_oMesh, 63, false);
		}
		oSTriangleMesh m_oMesh;
		oCParamOutDetourTriangleBuilder m_oOut;
		std::vector<float> m_afVerts;
		std::vector<int> m_aiTris;
	};

	oSTerrain& Terrain()
	{
		// Built on the first call and shared by all runs.
		static oSTerrain s_oTerrain;
		return s_oTerrain;
	}

	oCDetourNavMeshConfig Config(int tileSize)
	{
		oCDetourNavMeshConfig c;
		c.SetBounding(oCBox3{oCVec3(0.f, -3.f, 0.f), oCVec3(c_fSide, 3.f, c_fSide)});
		c.SetTileSize(tileSize);
		return c;
	}

	// Both variants take their box from the engine's own tile code, so they cover the same ground.
	void TileBox(oCDetourNavMeshConfig const& config, int x, int z, oCBox3& box)
	{
		oCDetourMeshTile tile;
		tile.SetIndex(oCInt2(x, z));
		tile.ComputeWorldAABBox(box, config);
	}

	// The reference: Recast's stages in the order the engine runs them.
	unsigned char* RawTile(oCDetourNavMeshConfig const& config, oCBox3 const& box, int tx, int tz, int& size)
	{
		oSTerrain& t = Terrain();
		rcConfig c = config.GetRecastConfig();
		rcContext ctx(false);
		// The grid gains a border on both sides, and the X and Z bounds below must grow by the
		// same number of cells. The border lets erosion and regions see past the tile's edge.
		c.width = c.height = c.tileSize + 2 * c.borderSize;
		float const border = float(c.borderSize) * c.cs;
		c.bmin[0] = box.m_v3Min.m_fX - border, c.bmin[1] = box.m_v3Min.m_fY, c.bmin[2] = box.m_v3Min.m_fZ - border;
		c.bmax[0] = box.m_v3Max.m_fX + border, c.bmax[1] = box.m_v3Max.m_fY, c.bmax[2] = box.m_v3Max.m_fZ + border;
		int const nv = int(t.m_afVerts.size() / 3), nt = int(t.m_aiTris.size() / 3);
		rcHeightfield* solid = rcAllocHeightfield();
		rcCreateHeightfield(&ctx, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch);
		// Zero is Recast's null area. The marking call writes only the triangles that pass the
		// slope test, so the rest stay unwalkable.
		std::vector<unsigned char> areas(size_t(nt), 0);
		rcMarkWalkableTriangles(&ctx, c.walkableSlopeAngle, t.m_afVerts.data(), nv, t.m_aiTris.data(), nt, areas.data());
		// The whole terrain goes in for each tile; the rasterizer drops triangles outside the
		// heightfield's bounds.
		rcRasterizeTriangles(&ctx, t.m_afVerts.data(), nv, t.m_aiTris.data(), areas.data(), nt, *solid, c.walkableClimb);
		// Goes first of the three filters because it can make spans walkable again, which the next
		// two may then clear.
		rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *solid);
		rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *solid);
		rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *solid);
		rcCompactHeightfield* chf = rcAllocCompactHeightfield();
		rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *solid, *chf);
		// The compact heightfield has its own copy of the spans. It must itself live until the
		// detail mesh is built.
		rcFreeHeightField(solid);
		rcErodeWalkableArea(&ctx, c.walkableRadius, *chf);
		// The monotone partition needs no distance field, so none is built first.
		rcBuildRegionsMonotone(&ctx, *chf, c.borderSize, c.minRegionArea, c.mergeRegionArea);
		rcContourSet* cset = rcAllocContourSet();
		rcBuildContours(&ctx, *chf, c.maxSimplificationError, c.maxEdgeLen, *cset, RC_CONTOUR_TESS_WALL_EDGES);
		rcPolyMesh* pm = rcAllocPolyMesh();
		rcBuildPolyMesh(&ctx, *cset, c.maxVertsPerPoly, *pm);
		rcPolyMeshDetail* dm = rcAllocPolyMeshDetail();
		rcBuildPolyMeshDetail(&ctx, *pm, *chf, c.detailSampleDist, c.detailSampleMaxError, *dm);
		// A Detour query filter passes only polygons that share a flag with it, so flags left at 0
		// would make the tile unusable for queries.
		for (int i = 0; i < pm->npolys; ++i)
			pm->flags[i] = pm->areas[i];
		dtNavMeshCreateParams p;
		// Fields not set below, such as the off-mesh connections, stay zero and count as absent.
		std::memset(&p, 0, sizeof(p));
		p.verts = pm->verts, p.vertCount = pm->nverts, p.polys = pm->polys, p.polyAreas = pm->areas, p.polyFlags = pm->flags;
		p.polyCount = pm->npolys, p.nvp = pm->nvp;
		p.detailMeshes = dm->meshes, p.detailVerts = dm->verts, p.detailVertsCount = dm->nverts, p.detailTris = dm->tris;
		p.detailTriCount = dm->ntris;
		p.tileX = tx, p.tileY = tz;
		// These bounds are already without the border, which rcBuildContours takes off again.
		rcVcopy(p.bmin, pm->bmin);
		rcVcopy(p.bmax, pm->bmax);
		// The Recast height is in cells, so it is multiplied by the cell height to get world
		// units.
		p.walkableHeight = float(c.walkableHeight) * c.ch, p.walkableRadius = config.GetWalkableRadius();
		p.walkableClimb = config.GetWalkableClimb(), p.cs = c.cs, p.ch = c.ch, p.buildBvTree = true;
		unsigned char* data = nullptr;
		size = 0;
		// A tile without polygons returns null and size 0; Run accepts both.
		if (pm->nverts > 0)
			dtCreateNavMeshData(&p, &data, &size);
		rcFreeContourSet(cset);
		rcFreePolyMesh(pm);
		rcFreePolyMeshDetail(dm);
		rcFreeCompactHeightfield(chf);
		return data;
	}

	void Run(benchmark::State& state, bool engine)
	{
		int const tileSize = int(state.range(0));
		oCDetourNavMeshConfig const config = Config(tileSize);
		// 76.8 / (64 * 0.3) = 4 tiles a side, or 1 for 256 cells. The X count serves for Z too
		// because the terrain is square.
		int const tiles = int(config.GetTilesCountMaxX());
		// Builds the terrain before the timed loop, so its cost is not measured.
		Terrain();
		std::vector<unsigned char*> built;
		size_t bytes = 0;
		for (auto _ : state)
		{
			for (int z = 0; z < tiles; ++z)
				for (int x = 0; x < tiles; ++x)
				{
					oCBox3 box;
					TileBox(config, x, z, box);
					if (engine)
					{
						oCParamInBuildTileMesh in;
						// The input points into box, which must outlive the build call.
						in.m_iCellX = x, in.m_iCellZ = z, in.m_pBoxMin = &box.m_v3Min, in.m_pBoxMax = &box.m_v3Max;
						oCTBuffer<unsigned char> data = oCDetourMeshTile::BuildTileMesh(config, in, Terrain().m_oOut);
						built.push_back(data.GetData());
						bytes += data.GetLength();
					}
					else
					{
						int size = 0;
						built.push_back(RawTile(config, box, x, z, size));
						bytes += size_t(size);
					}
				}
			// Both variants' tiles are released with dtFree while the clock is stopped. Clearing
			// the list keeps the next iteration from freeing them twice.
			state.PauseTiming();
			for (unsigned char* data : built)
				if (data)
					dtFree(data);
			built.clear();
			state.ResumeTiming();
		}
		state.counters["tiles"] = double(tiles * tiles);
		// bytes adds up over all iterations, hence the division.
		state.counters["KiB/iter"] = double(bytes) / 1024.0 / double(state.iterations());
	}

	void Engine(benchmark::State& state) { Run(state, true); }
	void Raw(benchmark::State& state) { Run(state, false); }
} // namespace

// The argument is the tile size in cells that Run reads from range(0).
BENCHMARK(Engine)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
