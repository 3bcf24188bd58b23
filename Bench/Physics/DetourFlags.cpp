// Run-time area-flag changes on a 38.4 x 38.4 m mesh of 2 x 2 tiles whose
// ground is a chessboard of 1 m squares of two flags (about 1500 polygons),
// over one box covering the whole mesh, so that every change meets the
// 1000-polygon cap:
//   Engine   oCDetourNavMeshByTiles::ChangeAreaFlagsInBounds (the polygons
//            of the box, repeats dropped, area and flags rewritten);
//   Direct   queryPolygons on a query of the same size, then a loop of
//            getPolyArea / setPolyArea / setPolyFlags over the same refs;
//   Burst    50 marks of 6 x 6 m writing their flags again after a swap
//            (the world's rebuild-finished signal), report only.

#include <recastnavigation/DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	constexpr float c_fSide = 38.4f;
	constexpr unsigned c_uCap = oCDetourNavMeshByTiles::c_uMaxChangedPolys;

	// A mark's owner as the level component is: writes its flags when the
	// world says a rebuild ended.
	struct oSMarkOwner
	{
		void Rewrite(bool)
		{
			// Flag 3 only: no polygon is left without flags (those pass no
			// query filter, and the other two benchmarks would lose them).
			oCDetourChangeAreaFlagsParams params(m_uValue, 8);
			params.m_bInsideOnly = false;
			m_pWorld->ChangeAreaFlagsInBounds(m_b3Box, params);
		}
		oCDetourWorld* m_pWorld = nullptr;
		oCBox3 m_b3Box = oCBox3::Empty;
		uint8_t m_uValue = 0;
	};

	struct oSFixture
	{
		oSFixture()
		{
			oCGlobalFunction::Sort();
			oCGlobalFunction::InvokeAll(true, 0, 10000);
			m_oPlane.SetVertexCount(4);
			m_oPlane.m_aVertices[0].m_v3Position = oCVec3(0.f, 0.f, 0.f);
			m_oPlane.m_aVertices[1].m_v3Position = oCVec3(0.f, 0.f, c_fSide);
			m_oPlane.m_aVertices[2].m_v3Position = oCVec3(c_fSide, 0.f, c_fSide);
			m_oPlane.m_aVertices[3].m_v3Position = oCVec3(c_fSide, 0.f, 0.f);
			m_oPlane.SetTriangleCount(2);
			m_oPlane.m_aTriangles[0].Set(0, 1, 2);
			m_oPlane.m_aTriangles[1].Set(0, 2, 3);
			m_oMesh.GrabConfig().SetTileSize(64);
			m_oMesh.SetLocalBounds(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(c_fSide, 1.f, c_fSide)});
			m_oMesh.BuildGrid();
			m_oMesh.SetEnabled(true);
			m_oWorld.RegisterNavMesh(m_oMesh);
			oCParamOutDetourTriangleBuilder out;
			out.AddMesh(m_oPlane, 63, false);
			out.AddChessBoardMarkAreas(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(c_fSide, 1.f, c_fSide)}, 1, 1 | 0x40, 63, 2 | 0x40, 63);
			for (int i = 0; i < 4; ++i)
			{
				m_aTiles[i].SetIndex(oCInt2(i % 2, i / 2));
				m_aTiles[i].LinkTile(m_oMesh);
				m_aTiles[i].BuildTile(m_oMesh, oCDetourNavMeshBuildInfo{&out});
				m_aTiles[i].InsertInNavMesh(m_oMesh);
				m_iPolys += int(m_aTiles[i].GetPolyNumber());
			}
			m_oQuery.init(m_oMesh.GetDetourMesh(), oCDetourNavMeshByTiles::c_iSmallQueryNodes);
			for (unsigned i = 0; i < 50; ++i)
			{
				oSMarkOwner& mark = m_aMarks[i];
				float const x = 1.f + float(i % 10) * 3.5f, z = 1.f + float(i / 10) * 7.f;
				mark.m_pWorld = &m_oWorld;
				mark.m_b3Box = oCBox3{oCVec3(x, -1.f, z), oCVec3(x + 6.f, 1.f, z + 6.f)};
				m_oWorld.m_oRebuildFinished.Add(&mark, &oSMarkOwner::Rewrite);
			}
		}
		oSTriangleMesh m_oPlane;
		oCDetourWorld m_oWorld;
		oCDetourNavMeshByTiles m_oMesh;
		oCDetourMeshTile m_aTiles[4];
		dtNavMeshQuery m_oQuery;
		oSMarkOwner m_aMarks[50];
		int m_iPolys = 0;
	};

	oSFixture& Fixture()
	{
		static oSFixture* s_pFixture = new oSFixture; // kept: teardown order of statics is not ours
		return *s_pFixture;
	}

	oCBox3 const c_b3All{oCVec3(0.f, -1.f, 0.f), oCVec3(c_fSide, 1.f, c_fSide)};

	void Engine(benchmark::State& state)
	{
		oSFixture& f = Fixture();
		uint8_t value = 4;
		for (auto _ : state)
		{
			f.m_oMesh.ChangeAreaFlagsInBounds(c_b3All, value, 4, false, false);
			value ^= 4;
		}
		unsigned count = 0;
		f.m_oMesh.CountPolygonsInBounds(c_b3All, false, false, count);
		state.counters["polys"] = f.m_iPolys;
		state.counters["changed"] = count;
	}

	void Direct(benchmark::State& state)
	{
		oSFixture& f = Fixture();
		oCVec3 const centre = (c_b3All.m_v3Min + c_b3All.m_v3Max) * 0.5f, half = (c_b3All.m_v3Max - c_b3All.m_v3Min) * 0.5f;
		dtQueryFilter filter;
		dtNavMesh* mesh = f.m_oMesh.GetDetourMesh();
		std::vector<dtPolyRef> refs(c_uCap);
		uint8_t value = 4;
		int found = 0;
		for (auto _ : state)
		{
			f.m_oQuery.queryPolygons(&centre.m_fX, &half.m_fX, &filter, refs.data(), &found, int(c_uCap));
			for (int i = 0; i < found; ++i)
			{
				unsigned char area = 0;
				if (dtStatusFailed(mesh->getPolyArea(refs[i], &area)))
					continue;
				unsigned char const changed = uint8_t((area & ~4) | value);
				mesh->setPolyArea(refs[i], changed);
				mesh->setPolyFlags(refs[i], changed);
			}
			value ^= 4;
		}
		state.counters["changed"] = found;
	}

	void Burst(benchmark::State& state)
	{
		oSFixture& f = Fixture();
		for (auto _ : state)
		{
			for (oSMarkOwner& mark : f.m_aMarks)
				mark.m_uValue ^= 8;
			f.m_oWorld.m_oRebuildFinished.Call(true);
		}
		state.counters["marks"] = 50;
	}
} // namespace

BENCHMARK(Engine);
BENCHMARK(Direct);
BENCHMARK(Burst);
