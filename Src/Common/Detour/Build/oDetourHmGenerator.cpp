/*
 * Turns the part of a terrain's height grid near a navigation tile into triangles for that tile's
 * build. Registration links the generator into the scene's navigation context and unregistration
 * takes it out, with the remembered context tying the two together. BuildTileMesh widens the
 * tile's box, converts its ends to grid indices with the two index functions and samples the
 * heights between them.
 */
#include "Detour/Build/oDetourHmGenerator.h"

#include <algorithm>
#include <cmath>

#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Spatial/oTriangleMesh.h"

// Rounds down so that the first sample does not start after the query: d = 7.3 with a point size
// of 1 and a step of 2 gives 7, then 6. Multiples of the step let neighbouring tiles sample the
// same points. The bound of count - 2 leaves one more point to close a quad.
unsigned _oCDetourHmGenerator_ComputeIndexMin(float d, unsigned step, float pointSize, unsigned count)
{
	if (!(d > 0.f))
		return 0;
	step = std::max(step, 1u);
	double const cells = std::floor(double(d) / double(pointSize));
	// Compared as a double first, because converting a value beyond the range of unsigned is
	// undefined.
	unsigned i = cells >= double(count) ? count : unsigned(cells);
	i -= i % step;
	return std::min(i, count - 2);
}

// Rounds up, the mirror of the minimum: d = 8.2 with a point size of 1 and a step of 2 gives 9,
// then 10. The floor of 1 leaves a cell after index 0 when the query barely reaches the terrain.
unsigned _oCDetourHmGenerator_ComputeIndexMax(float d, unsigned step, float pointSize, unsigned count)
{
	step = std::max(step, 1u);
	double const cells = std::ceil(double(d) / double(pointSize));
	unsigned i = cells <= 0.0 ? 0u : cells >= double(count) + step ? count + step
																   : unsigned(cells);
	if (i % step)
		i += step - i % step;
	if (i < 2)
		return 1;
	return std::min(i, count - 1);
}

void oCDetourHmGenerator::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Detour navmesh generator");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::PathFinding);
	oREGISTER_ATTRIBUTE(meta, oCDetourHmGenerator, m_u2Resolution, 289412653)
	->SetLabel("Resolution step");
	oREGISTER_ATTRIBUTE(meta, oCDetourHmGenerator, m_oFlags, 289412654);
}
oREGISTER_CLASS(oCDetourHmGenerator)

oCDetourHmGenerator::~oCDetourHmGenerator() { OnGameUnregister(); }

bool oCDetourHmGenerator::Serialize(oISerializer& s)
{
	if (!oIHmGenerator::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!m_oFlags.Serialize(s, nullptr))
		return false;
	// The flag record of minor 0 is still read, to move past it, and its value is then replaced.
	if (!s.IsSaving() && minor == 0)
		m_oFlags.SetAllTrue();
	if ((s.IsSaving() || minor >= 2) && !oSTSerialize<oCUInt2>::Serialize(s, m_u2Resolution, nullptr))
		return false;
	return true;
}

void oCDetourHmGenerator::OnGameRegister()
{
	oIHmGenerator::OnGameRegister();
	oCGameScene* scene = GetScene();
	m_pContext = scene ? oFindDetourContext(*scene) : nullptr;
	if (m_pContext && !m_pContext->GrabHmGenerators().Contains(this))
		m_pContext->GrabHmGenerators().InsertFirst(this);
}

void oCDetourHmGenerator::OnGameUnregister()
{
	if (m_pContext && m_pContext->GrabHmGenerators().Contains(this))
		m_pContext->GrabHmGenerators().Remove(this);
	// The destructor runs this method too, so a second call must find no context and leave the
	// list alone.
	m_pContext = nullptr;
	oIHmGenerator::OnGameUnregister();
}

void oCDetourHmGenerator::BuildTileMesh(oCParamInDetourTriangleBuilder const& in, oCParamOutDetourTriangleBuilder& out) const
{
	oCBasicHeightMapGo const* hm = GetHm();
	if (!hm || !in.m_pMesh)
		return;
	oCTBuffer2<float const> const heights = GetMainInputLayerHeights2();
	oCUInt2 const points = GetMainInputLayerPointSize();
	oCVec2 const step = GetMainInputLayerSizeByPoint();
	// A grid needs two points each way: fewer make no quad (and the index
	// rules would count below zero).
	if (points.m_uX < 2 || points.m_uY < 2 || heights.GetCount() < uint64_t(points.m_uX) * points.m_uY || !(step.m_fX > 0.f) ||
		!(step.m_fY > 0.f))
		return;

	float const m = in.ComputeMargin() + c_fExtraMargin;
	oCBox3 query = in.m_b3TileBox;
	query.m_v3Min -= oCVec3(m, 0.f, m);
	query.m_v3Max += oCVec3(m, 0.f, m);
	oCBox3 terrain;
	hm->GetWorldAABox(terrain);
	if (query.m_v3Min.m_fX > terrain.m_v3Max.m_fX || query.m_v3Max.m_fX < terrain.m_v3Min.m_fX || query.m_v3Min.m_fY > terrain.m_v3Max.m_fY ||
		query.m_v3Max.m_fY < terrain.m_v3Min.m_fY || query.m_v3Min.m_fZ > terrain.m_v3Max.m_fZ || query.m_v3Max.m_fZ < terrain.m_v3Min.m_fZ)
		return;

	unsigned const rx = std::max(m_u2Resolution.m_uX, 1u), rz = std::max(m_u2Resolution.m_uY, 1u);
	// The layer's heights are relative to the terrain object, so its initial height is added to
	// each vertex.
	float const offset = hm->GetInitialPos().m_fY;
	unsigned const ix0 = _oCDetourHmGenerator_ComputeIndexMin(query.m_v3Min.m_fX - terrain.m_v3Min.m_fX, rx, step.m_fX, points.m_uX);
	unsigned const iz0 = _oCDetourHmGenerator_ComputeIndexMin(query.m_v3Min.m_fZ - terrain.m_v3Min.m_fZ, rz, step.m_fY, points.m_uY);
	unsigned const ix1 = _oCDetourHmGenerator_ComputeIndexMax(query.m_v3Max.m_fX - terrain.m_v3Min.m_fX, rx, step.m_fX, points.m_uX);
	unsigned const iz1 = _oCDetourHmGenerator_ComputeIndexMax(query.m_v3Max.m_fZ - terrain.m_v3Min.m_fZ, rz, step.m_fY, points.m_uY);
	// With a step of 2, ix0 = 6 and ix1 = 10 give 2 cells and the columns 6, 8 and 10. A span
	// shorter than one step still makes one cell, its far side held to ix1.
	unsigned const nx = ix1 < ix0 + rx ? 1u : (ix1 - ix0) / rx;
	unsigned const nz = iz1 < iz0 + rz ? 1u : (iz1 - iz0) / rz;

	oSTriangleMesh* mesh = new oSTriangleMesh();
	mesh->SetVertexCount((nx + 1) * (nz + 1));
	for (unsigned i = 0; i <= nz; ++i)
	{
		unsigned const zi = std::min(iz0 + i * rz, iz1);
		for (unsigned j = 0; j <= nx; ++j)
		{
			unsigned const xi = std::min(ix0 + j * rx, ix1);
			mesh->m_aVertices[i * (nx + 1) + j].m_v3Position =
				oCVec3(float(xi) * step.m_fX + terrain.m_v3Min.m_fX, heights.At(xi, zi) + offset, float(zi) * step.m_fY + terrain.m_v3Min.m_fZ);
		}
	}
	mesh->SetTriangleCount(2 * nx * nz);
	unsigned t = 0;
	for (unsigned i = 0; i < nz; ++i)
		for (unsigned k = 0; k < nx; ++k)
		{
			unsigned const a = i * (nx + 1) + k, b = a + nx + 1;
			// Both triangles of a quad are wound so that their normals point up. Recast judges
			// slope by the normal's vertical part, so the reverse order would make flat ground
			// unwalkable.
			mesh->m_aTriangles[t++].Set(a, b + 1, a + 1);
			mesh->m_aTriangles[t++].Set(a, b, b + 1);
		}
	out.AddMesh(*mesh, m_oFlags.GetFlags(), true);
}
