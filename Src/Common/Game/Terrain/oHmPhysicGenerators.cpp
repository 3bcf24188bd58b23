/*
 * Builds collision bodies from the main input layer's heights, as one height field or as a grid of
 * triangle meshes. Generate finds the physics world through the scene, drops what no longer
 * applies, creates bodies, gives them their flags and owner, places them and then activates them.
 * Each generator remembers the world that made its bodies, because destruction has to go through
 * that same world. Later moves of the terrain only reposition the bodies and read no heights
 * again.
 */
#include "Game/Terrain/oHmPhysicGenerators.h"

#include <algorithm>
#include <cmath>

#include "Engine/Scene/oGameScene.h"
#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Kernel/Numbers/oFloatRange.h"
#include "Kernel/Runtime/oConsole.h"
#include "Physics/oPhysicTerrain.h"
#include "Physics/oPhysicUserFlagsMgr.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	// Static bodies; the second flag is the one the terrain generators set.
	oSBulletCollisionObjectParam const c_oBodyParam{false, true};

	// Null when the generator has no scene; both Generate methods then stop without building.
	oIPhysicWorld* oWorldOf(oIHmGenerator const& g)
	{
		oCGameScene* scene = g.GetScene();
		return scene ? scene->GetPhysicWorld() : nullptr;
	}

	// The user data pairs the terrain with its metaclass, so a reader of the body can tell the
	// pointer's type. Without a terrain the user data is left untouched.
	void oSetOwner(oIPhysicObject& body, oCBasicHeightMapGo* hm, oCFlagSet const& flags)
	{
		body.m_oSurfaceFlags = flags;
		if (hm)
			body.m_oUserData = oCTypedPtr(hm, *hm->GetMetaClass());
	}
} // namespace

// --- height field -----------------------------------------------------------------------------

void oCHmGeneratorPhysicTerrain::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Physic terrain");
	meta.SetVersion(oCVersion(1, 1));
	meta.SetIcon(oIcons::ColMesh);
}
oREGISTER_CLASS(oCHmGeneratorPhysicTerrain)

oCHmGeneratorPhysicTerrain::~oCHmGeneratorPhysicTerrain() { Destroy(); }

bool oCHmGeneratorPhysicTerrain::Serialize(oISerializer& s)
{
	unsigned const minor = s.IsSaving() ? 1u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oIHmGenerator::Serialize(s) || !m_oFilter.Serialize(s, nullptr) || !s.Serialize(m_uDownsampling, nullptr) ||
		!s.Serialize(m_bUseMaximum, nullptr))
		return false;
	// The flags come last because minor 1 added them; data of minor 0 ends before them and leaves
	// m_oUserFlags as it was.
	return minor < 1 || g_oDefaultPhysicUserFlagsMgr.SerializeFlags(s, m_oUserFlags, "typeof(_oCTFlagSet)", nullptr);
}

void oCHmGeneratorPhysicTerrain::Destroy()
{
	// The body goes before the heights, since Bullet reads that buffer until the body is
	// destroyed. Clearing both pointers makes a second call harmless, as when the destructor
	// follows an explicit Destroy.
	if (m_pBody && m_pWorld)
		m_pWorld->DestroyTerrainCol(*m_pBody);
	m_pBody = nullptr;
	m_pWorld = nullptr;
	m_afHeights.Clear();
}

void oCHmGeneratorPhysicTerrain::Generate(oCHmGenerationOptions const&)
{
	// Runs before the checks, so each early return below leaves no body from an earlier
	// generation.
	Destroy();
	oIPhysicWorld* world = oWorldOf(*this);
	if (!world)
		return;
	char const* name = GetName().IsNotEmpty() ? GetName().GetPtr() : "Physic terrain";
	if (m_uDownsampling == 0)
	{
		oReportError("HeightMap", "'%s': a downsampling factor of 0 is refused; no collision is built", name);
		return;
	}
	oCUInt2 const points = GetMainInputLayerPointSize();
	oCTBuffer2<float const> const grid = GetMainInputLayerHeights2();
	unsigned const f = m_uDownsampling;
	// The division drops the remainder: 513 points at factor 4 give 128 coarse points, and the
	// last source point is not used.
	unsigned const nx = points.m_uX / f, nz = points.m_uY / f;
	if (!grid.GetData() || nx < 2 || nz < 2)
	{
		oReportError("HeightMap", "'%s': %u x %u heights give no grid of 2 x 2 points at factor %u; no collision is built", name,
			points.m_uX, points.m_uY, f);
		return;
	}
	float const* source = grid.GetData();
	size_t const count = size_t(points.m_uX) * points.m_uY;
	// A copy of the generator's own: Bullet reads it for the body's life.
	// Every value is written below, so the block is not cleared first.
	m_afHeights.Reserve(nx * nz);
	m_afHeights._SetLengthInCapacity(nx * nz);
	float* out = m_afHeights.GetData();
	float lo = 0.f, hi = 0.f;
	// At factor 1 the copy is the range's pass.
	bool const finite = f == 1 ? oCopyRangeOfFinite(out, source, count, lo, hi) : oRangeOfFinite(source, count, lo, hi);
	if (!finite)
	{
		oReportError("HeightMap", "'%s': a height is not a number; no collision is built", name);
		m_afHeights.Clear();
		return;
	}
	// The range of the whole layer, which places the body as the layer lies.
	m_v2MinMax = oCVec2(lo, hi);

	size_t const row = points.m_uX; // the layer's true row length
	if (f > 1)
		for (unsigned r = 0; r < nz; ++r)
			for (unsigned c = 0; c < nx; ++c)
			{
				// The block's first source point. Since nx * f and nz * f never exceed the layer's
				// point counts, a whole f x f block stays inside the layer. At factor 4, coarse
				// point (2, 1) starts at source point (8, 4).
				float const* block = source + size_t(r) * f * row + size_t(c) * f;
				float v = block[0];
				if (m_bUseMaximum)
					for (unsigned b = 0; b < f; ++b)
						for (unsigned a = 0; a < f; ++a)
							v = std::max(v, block[b * row + a]);
				out[c + size_t(nx) * r] = v;
			}

	m_pBody = world->CreateTerrainCol(m_oFilter, out, nx, nz, m_v2MinMax.m_fX, m_v2MinMax.m_fY, c_oBodyParam);
	if (!m_pBody)
	{
		m_afHeights.Clear();
		return;
	}
	// The world is kept only once a body exists, for Destroy to use.
	m_pWorld = world;
	oCVec2 const spacing = GetMainInputLayerSizeByPoint();
	m_pBody->SetPrecision(oCVec2(spacing.m_fX * float(f), spacing.m_fY * float(f)));
	oSetOwner(*m_pBody, m_pHm, m_oUserFlags);
	// Needs m_pBody and m_v2MinMax, both set by now, to compute the body's centre.
	OnTransformChanged();
	m_pBody->Activate(true);
}

// A height field is placed by its centre, so half a coarse cell is taken off half the world size.
// With a world size of 512, spacing 1 and factor 4, x is P.x + 256 - 2 = P.x + 254: the middle of
// 128 points 4 apart, which span 508. In height the centre is the middle of the range, so heights
// from 10 to 30 put it at P.y + 20.
oCVec3 oCHmGeneratorPhysicTerrain::ComputeBodyPosition() const
{
	oCVec3 const p = m_pHm ? m_pHm->GetPos() : oCVec3(0.f, 0.f, 0.f);
	oCVec2 const size = GetWorldSize();
	oCVec2 const spacing = GetMainInputLayerSizeByPoint();
	float const f = float(std::max(1u, m_uDownsampling));
	return oCVec3(p.m_fX + size.m_fX * 0.5f - spacing.m_fX * f * 0.5f, p.m_fY + (m_v2MinMax.m_fX + m_v2MinMax.m_fY) * 0.5f,
		p.m_fZ + size.m_fY * 0.5f - spacing.m_fY * f * 0.5f);
}

void oCHmGeneratorPhysicTerrain::OnTransformChanged()
{
	if (m_pBody)
		m_pBody->SetPosition(ComputeBodyPosition());
}

// --- tiled meshes -----------------------------------------------------------------------------

void oCHmGeneratorTiledPhysicTerrainMesh::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tiled physic terrain mesh");
	meta.SetVersion(oCVersion(1, 1));
	meta.SetIcon(oIcons::ColMesh);
}
oREGISTER_CLASS(oCHmGeneratorTiledPhysicTerrainMesh)

oCHmGeneratorTiledPhysicTerrainMesh::~oCHmGeneratorTiledPhysicTerrainMesh() { Destroy(); }

bool oCHmGeneratorTiledPhysicTerrainMesh::Serialize(oISerializer& s)
{
	unsigned const minor = s.IsSaving() ? 1u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oIHmGenerator::Serialize(s) || !m_oFilter.Serialize(s, nullptr) ||
		!g_oDefaultPhysicUserFlagsMgr.SerializeFlags(s, m_oUserFlags, "typeof(_oCTFlagSet)", nullptr))
		return false;
	return minor < 1 || s.Serialize(m_bSimplify, nullptr);
}

// The longer axis sets the count for both axes. 1024 points give 16, and so do 1025; anything
// under 128 gives 1.
unsigned oCHmGeneratorTiledPhysicTerrainMesh::GetSplitCount() const
{
	oCUInt2 const points = GetMainInputLayerPointSize();
	return std::max(1u, std::max(points.m_uX, points.m_uY) >> 6);
}

void oCHmGeneratorTiledPhysicTerrainMesh::_DestroyBody(unsigned slot)
{
	if (m_apBodies[slot] && m_pWorld)
		m_pWorld->DestroyStaticTriangleMesh(*m_apBodies[slot]);
	m_apBodies[slot] = nullptr;
}

void oCHmGeneratorTiledPhysicTerrainMesh::Destroy()
{
	// The slots are emptied while m_pWorld is still set, because _DestroyBody needs it to free a
	// body.
	for (unsigned i = 0; i < m_apBodies.GetLength(); ++i)
		_DestroyBody(i);
	m_apBodies.Clear();
	m_uSplitCount = 0;
	m_pWorld = nullptr;
}

// The meshes are in terrain-local units, so the terrain's position is the only offset the bodies
// need.
void oCHmGeneratorTiledPhysicTerrainMesh::_MoveBodies()
{
	oCVec3 const p = m_pHm ? m_pHm->GetPos() : oCVec3(0.f, 0.f, 0.f);
	for (oIStaticTriangleMesh* body : m_apBodies)
		if (body)
			body->SetPosition(p);
}

void oCHmGeneratorTiledPhysicTerrainMesh::OnTransformChanged() { _MoveBodies(); }

bool oCHmGeneratorTiledPhysicTerrainMesh::BuildTileMesh(unsigned c, unsigned r, oSTriangleMesh& mesh)
{
	// Cleared up front so that every false return leaves an empty mesh, while the allocation
	// serves the next tile.
	mesh.ClearContentKeepAlloc();
	oCTBuffer2<float const> const grid = GetMainInputLayerHeights2();
	oCUInt2 const points = GetMainInputLayerPointSize();
	oCVec2 const d = GetMainInputLayerSizeByPoint();
	unsigned const n = GetSplitCount();
	oCInt2 origin, size;
	oHmTileLayout(points, n, c, r, origin, size);
	if (!grid.GetData() || size.m_iX < 2 || size.m_iY < 2)
		return false;
	unsigned const x0 = unsigned(origin.m_iX), z0 = unsigned(origin.m_iY);
	unsigned const cols = unsigned(size.m_iX), rows = unsigned(size.m_iY);
	auto height = [&](unsigned i, unsigned j) { return grid.GetData()[size_t(x0 + i) + size_t(points.m_uX) * (z0 + j)]; };

	// Heights are compared with the first corner and not with each other, so two points of a flat
	// tile may differ by up to 0.02.
	float const h0 = height(0, 0);
	bool flat = true;
	for (unsigned j = 0; j < rows; ++j)
		for (unsigned i = 0; i < cols; ++i)
		{
			float const h = height(i, j);
			if (!std::isfinite(h))
				return false;
			// No early exit once the tile is known to bulge: the loop still has to check the
			// remaining heights for being finite.
			flat = flat && std::fabs(h - h0) <= c_fFlatTolerance;
		}

	auto point = [&](unsigned i, unsigned j) { return oCVec3(float(x0 + i) * d.m_fX, height(i, j), float(z0 + j) * d.m_fY); };
	if (flat)
	{
		// The quad keeps the real heights of the four corners, so it may tilt slightly within the
		// tolerance.
		unsigned const base = mesh.AddQuads(1);
		mesh.m_aVertices[base].m_v3Position = point(0, 0);
		mesh.m_aVertices[base + 1].m_v3Position = point(cols - 1, 0);
		mesh.m_aVertices[base + 2].m_v3Position = point(cols - 1, rows - 1);
		mesh.m_aVertices[base + 3].m_v3Position = point(0, rows - 1);
		return true;
	}
	mesh.SetVertexCount(cols * rows);
	for (unsigned j = 0; j < rows; ++j)
		for (unsigned i = 0; i < cols; ++i)
			mesh.m_aVertices[i + cols * j].m_v3Position = point(i, j);
	// Two triangles a cell: a tile of 65 x 65 points has 4225 vertices and 8192 triangles.
	mesh.SetTriangleCount(2 * (cols - 1) * (rows - 1));
	// The diagonal from (x + 1, z) to (x, z + 1), as the render tiles and
	// Bullet's height field split their cells.
	for (unsigned b = 0; b + 1 < rows; ++b)
		for (unsigned a = 0; a + 1 < cols; ++a)
		{
			unsigned const v = a + cols * b;
			oSTriangle* pair = mesh.m_aTriangles.GetData() + 2 * ((cols - 1) * b + a);
			// Both triangles wind so that their normals point up, to +Y. With 65 columns the first
			// cell gives (1, 0, 65) and (1, 65, 66); swapping two indices would turn a face over.
			pair[0].Set(v + 1, v, v + cols);
			pair[1].Set(v + 1, v + cols, v + cols + 1);
		}
	if (m_bSimplify)
	{
		m_oSimplify.SetFromMesh(mesh);
		m_oSimplify.SimplifyMeshLossless(8, 1e-5, false);
		m_oSimplify.GetToMesh(mesh);
	}
	return true;
}

void oCHmGeneratorTiledPhysicTerrainMesh::Generate(oCHmGenerationOptions const& options)
{
	oIPhysicWorld* world = oWorldOf(*this);
	// Bodies of another world (or of a count that changed) are not kept: a
	// slot's tile changes with the count.
	unsigned const n = GetSplitCount();
	// Also covers a lost scene: a null world differs from the one held, so the old bodies are
	// destroyed before the return below.
	if (world != m_pWorld || n != m_uSplitCount)
		Destroy();
	if (!world)
		return;
	m_pWorld = world;
	m_uSplitCount = n;
	if (m_apBodies.GetLength() != n * n)
	{
		// True after Destroy, which leaves the length at 0. The slots must be nulled before the
		// loop, as it tests them and passes them to _DestroyBody.
		m_apBodies.SetLength(n * n);
		for (oIStaticTriangleMesh*& body : m_apBodies)
			body = nullptr;
	}
	oCUInt2 const points = GetMainInputLayerPointSize();
	oCVec2 const d = GetMainInputLayerSizeByPoint();
	// Used for the limiter test alone; the bodies themselves are placed at GetPos.
	oCVec3 const p = m_pHm ? m_pHm->GetInitialPos() : oCVec3(0.f, 0.f, 0.f);
	oSTriangleMesh mesh;
	bool reported = false;
	for (unsigned c = 0; c < n; ++c)
		for (unsigned r = 0; r < n; ++r)
		{
			unsigned const slot = n * r + c;
			oCInt2 origin, size;
			oHmTileLayout(points, n, c, r, origin, size);
			// The base size: the extra border point belongs to the neighbour.
			float const w = float(std::max<int32_t>(int32_t(points.m_uX / n), size.m_iX - 1)) * d.m_fX;
			float const h = float(std::max<int32_t>(int32_t(points.m_uY / n), size.m_iY - 1)) * d.m_fY;
			oCFloatRect const rect(float(origin.m_iX) * d.m_fX, float(origin.m_iY) * d.m_fY, w, h);
			// An empty slot always asks for a rebuild, so a tile that failed or was out of limits
			// is tried again at the next generation.
			bool const rebuild = !m_apBodies[slot] || options.m_bForceAllTiles || m_oSelectors.IsRectInvalidated(rect);

			oCBox3 box;
			box.m_v3Min = oCVec3(p.m_fX + rect.m_v2TopLeft.m_fX, p.m_fY - c_fLimiterHalfHeight, p.m_fZ + rect.m_v2TopLeft.m_fY);
			box.m_v3Max = oCVec3(box.m_v3Min.m_fX + w, p.m_fY + c_fLimiterHalfHeight, box.m_v3Min.m_fZ + h);
			// Tested before the rebuild flag, so a tile that now lies out of limits loses its body
			// even if its heights did not change.
			if (m_pHm && m_pHm->IsTileOutofLimits(box))
			{
				_DestroyBody(slot);
				continue;
			}
			if (!rebuild)
				continue;
			// The old body goes first: if the build fails, the slot stays empty instead of keeping
			// collision for outdated heights.
			_DestroyBody(slot);
			if (!BuildTileMesh(c, r, mesh))
			{
				// Reported once per call, however many tiles fail, and not at all when there is no
				// grid.
				if (!reported && GetMainInputLayerHeights2().GetData())
					oReportError("HeightMap", "'%s': a height is not a number; the tiles that hold one get no collision",
						GetName().IsNotEmpty() ? GetName().GetPtr() : "Tiled physic terrain mesh");
				reported = true;
				continue;
			}
			oIStaticTriangleMesh* body = world->CreateStaticTriangleMesh(m_oFilter, mesh, c_oBodyParam);
			if (!body)
				continue;
			oSetOwner(*body, m_pHm, m_oUserFlags);
			body->SetPosition(m_pHm ? m_pHm->GetPos() : oCVec3(0.f, 0.f, 0.f));
			body->Activate(true);
			m_apBodies[slot] = body;
		}
	// Tiles that were kept skipped the placement above, so this brings them to the current
	// position too.
	_MoveBodies();
}
