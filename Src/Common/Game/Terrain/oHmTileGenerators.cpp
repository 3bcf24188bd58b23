/*
 * Builds the render meshes of a terrain's tiles: one generator turns the heights of a tile into a
 * grid of triangles, the other scatters copies of a geometry over it. GetSplitCount says how
 * finely the terrain is divided, and _GenMesh then fills one tile's mesh per call from the main
 * input layer. A tile that cannot be built ends as an empty mesh, not as a stale one. The
 * simplifier and the placement list are members reused from call to call, so one generator must
 * not build two tiles at the same time.
 */
#include "Game/Terrain/oHmTileGenerators.h"

#include <algorithm>
#include <cmath>

#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Vectors/oQuaternion.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Module/oRenderSettings.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Spatial/oTriangleMesh.h"

// --- tiled height mesh ----------------------------------------------------------------------

void oCHmGeneratorTileMesh::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tiled height mesh");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::HeightMap);
	// The category is a global that the registrations below pick up, so it is emptied again at the
	// end; otherwise attributes registered later would land under this heading.
	g_sCurrentCategory = oCTStrLiteral<char>("Mesh generation");
	oREGISTER_ATTRIBUTE(meta, oCHmGeneratorTileMesh, m_bSimplifyMesh, 277298458);
	oREGISTER_ATTRIBUTE(meta, oCHmGeneratorTileMesh, m_uMeshLayers, 277298459);
	oREGISTER_ATTRIBUTE(meta, oCHmGeneratorTileMesh, m_fMeshLayerSpacing, 277298460);
	oREGISTER_ATTRIBUTE(meta, oCHmGeneratorTileMesh, m_uStep, 277298461);
	g_sCurrentCategory = oCTStrLiteral<char>("");
}
oREGISTER_CLASS(oCHmGeneratorTileMesh)

oCHmGeneratorTileMesh::oCHmGeneratorTileMesh()
{
	m_rMaterial = oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStr<char>(c_szDefaultMaterial));
}

bool oCHmGeneratorTileMesh::Serialize(oISerializer& s)
{
	// The order of the calls is the stored format. The chain stops at the first failure, which
	// leaves the later fields at their present values.
	return oIHmGeneratorTiledGeometry::Serialize(s) && s.Serialize(m_bSimplifyMesh, nullptr) && s.Serialize(m_uMeshLayers, nullptr) &&
		   s.Serialize(m_fMeshLayerSpacing, nullptr) && s.Serialize(m_uStep, nullptr);
}

unsigned oCHmGeneratorTileMesh::GetSplitCount() const
{
	oCUInt2 const points = GetMainInputLayerPointSize();
	// About 64 points per tile along the longer side: 1025 points give 16, while 63 shift down to
	// 0 and are raised to 1.
	return std::max(1u, std::max(points.m_uX, points.m_uY) >> 6);
}

void oCHmGeneratorTileMesh::_GenMesh(oSHmGeneratorMeshInfo& tile, oSTriangleMesh& mesh)
{
	oCTBuffer2<float const> const grid = GetMainInputLayerHeights2();
	oCTBuffer<float const> const heights(grid.GetData(), unsigned(grid.GetCount()));
	oCUInt2 const count = GetMainInputLayerPointSize();
	oCVec2 const spacing = GetMainInputLayerSizeByPoint();
	unsigned const step = std::max(1u, m_uStep);
	// Negative sizes and origins are clamped before the conversion to unsigned, where they would
	// turn into huge values. A size of 0 then gives no columns or rows and is caught below.
	unsigned const sx = unsigned(std::max(0, tile.m_i2Size.m_iX)), sz = unsigned(std::max(0, tile.m_i2Size.m_iY));
	unsigned const ox = unsigned(std::max(0, tile.m_i2Origin.m_iX)), oz = unsigned(std::max(0, tile.m_i2Origin.m_iY));
	unsigned const cols = sx / step, rows = sz / step, shells = m_uMeshLayers;
	// The last two tests keep the tile inside the layer, which the unchecked row pointer in the
	// vertex loop relies on.
	if (!grid.GetData() || cols == 0 || rows == 0 || shells == 0 || ox + sx > count.m_uX || oz + sz > count.m_uY)
	{
		mesh.ClearContentKeepAlloc();
		return;
	}
	// Points of the tile, by column and by row (the last on the tile's edge).
	auto pointX = [&](unsigned i) { return ox + (i + 1 == cols ? sx - 1 : i * step); };
	// With sz = 65 and step 4 there are 16 rows: j = 14 reads point 56, and j = 15 reads point 64
	// instead of 60. Without this the tile would stop short of its neighbour.
	auto pointZ = [&](unsigned j) { return oz + (j + 1 == rows ? sz - 1 : j * step); };
	for (unsigned j = 0; j < rows; ++j)
		for (unsigned i = 0; i < cols; ++i)
			if (!std::isfinite(heights[pointX(i) + uint64_t(count.m_uX) * pointZ(j)]))
			{
				oReportError("HeightMap", "'%s': a height of tile (%d, %d) is not a number; the tile is left empty", GetName().GetPtr(),
					tile.m_i2Origin.m_iX, tile.m_i2Origin.m_iY);
				// The check runs over all sampled points before the mesh is resized, so a bad
				// height never leaves a half-written tile.
				mesh.ClearContentKeepAlloc();
				return;
			}

	unsigned const V = cols * rows;
	unsigned const T = 2 * (cols - 1) * (rows - 1);
	mesh.SetVertexCount(shells * V);
	// Triangle indices depend on the grid and not on the heights, so when mesh data is kept and
	// the count already matches, only the vertices are rewritten.
	bool const rebuild = mesh.GetNbTriangles() != shells * T || !oCRenderSettings::Get().m_bKeepMeshData;
	if (rebuild)
		mesh.SetTriangleCount(shells * T);
	oCVec3VertexLayer* tangents = mesh.FindOrAddVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent);
	oCVec3VertexLayer* binormals = mesh.FindOrAddVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameBinormal);
	// Raw pointers are taken after the counts are set and both layers exist, because resizing can
	// move the arrays.
	oSVertex* vertices = mesh.m_aVertices.GetData();
	oCVec3* tangent = tangents->m_aData.GetData();
	oCVec3* binormal = binormals->m_aData.GetData();

	for (unsigned l = 0; l < shells; ++l)
	{
		unsigned const base = l * V;
		// Shells are copies of the same grid raised straight up: with a spacing of 0.05 the third
		// one (l = 2) lies 0.1 above the ground.
		float const lift = float(l) * m_fMeshLayerSpacing;
		for (unsigned j = 0; j < rows; ++j)
		{
			unsigned const pz = pointZ(j);
			float const z = float(pz) * spacing.m_fY;
			// The row offset is computed in 64 bits, so a large layer cannot overflow the product.
			float const* row = heights.GetData() + uint64_t(count.m_uX) * pz;
			for (unsigned i = 0; i < cols; ++i)
			{
				unsigned const px = pointX(i);
				unsigned const k = base + i + cols * j;
				oSVertex& v = vertices[k];
				float const x = float(px) * spacing.m_fX;
				v.m_v3Position = oCVec3(x, row[px] + lift, z);
				v.m_v2TexCoord = oCVec2(x, z);
				if (!m_bSimplifyMesh)
					oHmComputeNormalBinormalTangent(heights, count, spacing, px, pz, v.m_v3Normal, binormal[k], tangent[k]);
				// Three shells get alpha 0, 0.5 and 1. The condition also keeps shells - 1 from
				// being a zero divisor.
				if (shells >= 2)
				{
					v.m_oColor.m_fR = 1.f;
					v.m_oColor.m_fA = float(l) / float(shells - 1);
				}
			}
		}
	}
	if (rebuild)
	{
		oSTriangle* t = mesh.m_aTriangles.GetData();
		for (unsigned l = 0; l < shells; ++l)
		{
			unsigned const vb = l * V;
			for (unsigned b = 0; b + 1 < rows; ++b)
				for (unsigned a = 0; a + 1 < cols; ++a)
				{
					// With 4 columns the first cell has v00 = 0 and gives the triangles (1, 0, 4)
					// and (1, 4, 5). Both share the diagonal 1-4 and the same winding.
					unsigned const v00 = vb + a + cols * b;
					oSTriangle* pair = t + l * T + 2 * ((cols - 1) * b + a);
					pair[0].Set(v00 + 1, v00, v00 + cols);
					pair[1].Set(v00 + 1, v00 + cols, v00 + cols + 1);
				}
		}
	}
	// The positions have just changed, so a tree built from the earlier ones would give wrong
	// hits.
	mesh.DropRayCastTree();
	if (!m_bSimplifyMesh)
		return;
	m_oSimplify.SetFromMesh(mesh);
	m_oSimplify.SimplifyMeshLossless(8, 1e-5, false);
	m_oSimplify.GetToMesh(mesh);
	// In this mode the vertex loop wrote no normals, and the simplifier may have removed vertices,
	// so normals and then tangents are derived from the final triangles.
	mesh.GenerateNormals();
	mesh.ComputeTangentBinormals();
}

// --- scattered geometry ---------------------------------------------------------------------

void oCHmGeneratorTileGeom::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tiled geometry");
	meta.SetVersion(oCVersion(1, 2));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/flower-32.png"));
}
oREGISTER_CLASS(oCHmGeneratorTileGeom)

void oCHmGeneratorTileGeom::Setup(oCBasicHeightMapGo& hm)
{
	oIHmGeneratorTiledGeometry::Setup(hm);
	// Restricting the selector to byte colour layers is what makes the static_cast in _GenMesh
	// valid.
	m_oMask.Setup(m_oSelectors, *oCTRegisterClass<oIHmColorByteInputLayer>::MetaClass());
}

bool oCHmGeneratorTileGeom::Serialize(oISerializer& s)
{
	// Must stay equal to the minor version set in StaticConstructor. A file of minor 0 ends after
	// the mask, and both intervals keep the values they had.
	unsigned const minor = s.IsSaving() ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oIHmGeneratorTiledGeometry::Serialize(s) || !oSTSerialize<oCTResourceRef<oCGeometry>>::Serialize(s, m_rGeometry, nullptr) ||
		!s.Serialize(m_fDensity, nullptr) || !s.Serialize(static_cast<oISerializable&>(m_oMask), nullptr))
		return false;
	if (minor >= 1 && !oSTSerialize<oCFloatInterval>::Serialize(s, m_oScale, nullptr))
		return false;
	return minor < 2 || oSTSerialize<oCFloatInterval>::Serialize(s, m_oYaw, nullptr);
}

void oCHmGeneratorTileGeom::BuildShortName(oCTString<char>& out) const
{
	out = m_sName;
	if (m_rGeometry.GetPath().IsEmpty())
		return;
	if (out.IsNotEmpty())
		out += oCTStrLiteral<char>(" - ");
	out += m_rGeometry.GetFileName();
}

void oCHmGeneratorTileGeom::OnGameRegister()
{
	oIHmGeneratorTiledGeometry::OnGameRegister();
	if (!m_rGeometry.IsEmpty())
		m_rGeometry.m_pResource = oCGeometry::Request(m_rGeometry, oCRscRequest(oCRscRequest::Default));
}

void oCHmGeneratorTileGeom::OnGameUnregister()
{
	oIHmGeneratorTiledGeometry::OnGameUnregister();
	// Pointers obtained from GetSourceMesh must not be used after this, as the mesh belongs to the
	// geometry.
	m_rGeometry.Unload();
}

oSTriangleMesh const* oCHmGeneratorTileGeom::GetSourceMesh() const
{
	oCGeometry const* geometry = m_rGeometry.Get();
	// A geometry that reports IsDefaultLoaded is refused like a missing one, so a fallback is not
	// scattered over the terrain.
	if (!geometry || geometry->GetResourceState() != oIResource::ELoadState::Loaded || geometry->IsDefaultLoaded() ||
		geometry->GetMeshes().GetLength() != 1)
		return nullptr;
	oCMesh const* mesh = geometry->GetMeshes()[0].Get();
	oCMeshBuffer const* buffer = mesh ? mesh->GetMeshBuffer().Get() : nullptr;
	if (!buffer || buffer->GetMeshes().GetTriangleCount() == 0)
		return nullptr;
	oSTriangleMesh const& single = buffer->GetMeshes().GetSingle();
	return single.GetNbVertices() ? &single : nullptr;
}

unsigned oCHmGeneratorTileGeom::GetSplitCount() const
{
	oSTriangleMesh const* source = GetSourceMesh();
	// Written as a negated comparison so that a NaN density is refused too.
	if (!source || !(m_fDensity > 0.f))
		return 1;
	oCVec2 const size = GetWorldSize();
	// The expected total of vertices divided by the target per tile gives the number of tiles, and
	// its root the number per side. 100 vertices on 200 × 200 at density 10 make 40,000,000, so
	// 2500 tiles and a split of 50.
	double const n = std::sqrt(double(source->GetNbVertices()) * size.m_fX * size.m_fY * m_fDensity / c_fVerticesPerTile);
	// A split count past 1024 (a million tiles) is no terrain.
	return std::isfinite(n) ? unsigned(std::clamp(n, 1.0, 1024.0)) : 1u;
}

void oCHmGeneratorTileGeom::_GenMesh(oSHmGeneratorMeshInfo& tile, oSTriangleMesh& mesh)
{
	// Cleared first, so that each early return below leaves an empty tile.
	mesh.ClearContentKeepAlloc();
	oSTriangleMesh const* source = GetSourceMesh();
	if (!source)
	{
		// A generator with no geometry chosen stays silent; only a named one that is unusable is
		// reported.
		if (!m_rGeometry.IsEmpty())
			oReportError("HeightMap", "'%s': the scattered geometry '%s' is not loaded, not ready or not one mesh; the tiles stay empty",
				GetName().GetPtr(), m_rGeometry.GetPath().GetPtr());
		return;
	}
	// A loaded material of the generator wins over the geometry's own. The chain of dereferences
	// holds because GetSourceMesh has already found exactly one mesh.
	tile.m_pMaterial = m_rMaterial.m_pResource ? m_rMaterial.m_pResource : m_rGeometry.Get()->GetMeshes()[0]->GetMaterial();
	oIHmInputLayer const* layer = m_oMask.GetLayer();
	if (!layer)
		return;
	oCHmByteSampleHelper const mask = static_cast<oIHmColorByteInputLayer const*>(layer)->GetSampleHelper(m_oMask.m_uSubLayerIndex);
	oCTBuffer<float const> const heights = GetMainInputLayerHeights();
	oCUInt2 const count = GetMainInputLayerPointSize();
	oCVec2 const spacing = GetMainInputLayerSizeByPoint();
	oCFloatRect const& r = tile.m_oRect;
	double const wanted = double(r.m_v2Size.m_fX) * r.m_v2Size.m_fY * m_fDensity;
	// Also refuses NaN and negative products.
	if (!(wanted >= 1.0))
		return;
	// The product is limited before the cast, since converting a double beyond the range of
	// uint64_t is undefined. A 20 × 20 tile at density 10 draws 4000 candidates.
	uint64_t const candidates = std::min<uint64_t>(uint64_t(std::min(wanted, 1e18)), c_uMaxCandidates);

	// Each tile its own sequence; the same tile always the same one.
	oSHmRandom random;
	// The index comes from pointer arithmetic, so tile must be an element of m_aTiles and not a
	// copy of one.
	random.m_uState = uint32_t(&tile - m_aTiles.GetData());
	// Fixed intervals skip two draws per kept candidate. Changing to varying ones therefore also
	// shifts the positions of the candidates that follow.
	bool const vary = !(m_oScale.m_fMin == 1.f && m_oScale.m_fMax == 1.f && m_oYaw.m_fMin == 0.f && m_oYaw.m_fMax == 0.f);
	m_am4Placements.Clear();
	for (uint64_t c = 0; c < candidates; ++c)
	{
		float const x = r.m_v2TopLeft.m_fX + random.NextUnit() * r.m_v2Size.m_fX;
		float const z = r.m_v2TopLeft.m_fY + random.NextUnit() * r.m_v2Size.m_fY;
		unsigned const m = oHmGetByteAtLocalPos(mask, oCVec2(x, z));
		// The remainder runs from 0 to 254, so mask 0 rejects everything, 255 keeps everything and
		// 128 keeps about half.
		if (random.Next() % 255u >= m)
			continue;
		float const y = oHmGetLocalHeightAtLocalPos(heights, count, spacing, oCVec2(x, z));
		if (!std::isfinite(y))
			continue;
		oCMatrix4 placement = oCMatrix4::Identity;
		if (vary)
		{
			float const scale = m_oScale.m_fMin + (m_oScale.m_fMax - m_oScale.m_fMin) * random.NextUnit();
			float const yaw = m_oYaw.m_fMin + (m_oYaw.m_fMax - m_oYaw.m_fMin) * random.NextUnit();
			oCQuaternion turn;
			turn.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), yaw);
			placement.SetPlacement(turn, oCVec3(scale, scale, scale), oCVec3(x, y, z));
		}
		else
			placement.SetTranslation(oCVec3(x, y, z));
		m_am4Placements.AddCopy(placement);
	}
	// All copies are merged in one call; with none kept the mesh stays as cleared above.
	if (!m_am4Placements.IsEmpty())
		mesh.AddMeshN(*source, m_am4Placements.GetData(), m_am4Placements.GetLength(), false);
}
