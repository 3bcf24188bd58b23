/*
 * Copies engine triangle meshes into Bullet shapes and shares scaled copies of them. A mesh is
 * packed once into one block; a description of pointers, counts and strides then feeds Bullet's
 * mesh interface, and a scaled copy is built from that description alone. The cache counts users
 * per pair of source and scale: Request adds one, Release takes one, and a copy at zero stays
 * until CleanUnusedEntries, Clear or the cache's end.
 */
#include "Bullet/oBulletShapes.h"

#include <cstdlib>
#include <cstring>

#include "Kernel/Runtime/oConsole.h"
#include "Spatial/oTriangleMesh.h"

// --- mesh data ---------------------------------------------------------------------

oCBulletTriangleIndexVertexArrayAlloc::oCBulletTriangleIndexVertexArrayAlloc(oSTriangleMesh const& mesh)
{
	unsigned const triangles = mesh.GetNbTriangles();
	if (triangles == 0)
		return; // vertices without triangles describe nothing
	unsigned const vertices = mesh.GetNbVertices();
	// Three 4-byte values per vertex and per triangle: four vertices and two triangles take 48 +
	// 24 = 72 bytes, the indices starting at byte 48.
	size_t const vertexBytes = size_t(vertices) * 12;
	m_pBlock = std::malloc(vertexBytes + size_t(triangles) * 12);
	// On failure the description keeps its null pointers and zero counts, so the shape built on it
	// is empty and gets no tree.
	if (!m_pBlock)
		return;
	float* v = static_cast<float*>(m_pBlock);
	for (unsigned i = 0; i < vertices; ++i, v += 3)
	{
		oCVec3 const& p = mesh.m_aVertices[i].m_v3Position;
		v[0] = p.m_fX;
		v[1] = p.m_fY;
		v[2] = p.m_fZ;
	}
	int32_t* idx = reinterpret_cast<int32_t*>(static_cast<uint8_t*>(m_pBlock) + vertexBytes);
	for (unsigned i = 0; i < triangles; ++i, idx += 3)
		for (int k = 0; k < 3; ++k)
			idx[k] = int32_t(mesh.m_aTriangles[i].m_auIndex[k]);
	m_pfVertices = static_cast<float*>(m_pBlock);
	m_piIndices = reinterpret_cast<int32_t*>(static_cast<uint8_t*>(m_pBlock) + vertexBytes);
	m_iTriangleCount = int32_t(triangles);
	m_iTriangleStride = 12;
	m_iVertexCount = int32_t(vertices);
	m_iVertexStride = 12;
}

oCBulletTriangleIndexVertexArrayAlloc::~oCBulletTriangleIndexVertexArrayAlloc()
{
	std::free(m_pBlock);
}

oCBulletTriangleIndexVertexArray::oCBulletTriangleIndexVertexArray(oCBulletTriangleIndexVertexArrayData const& d)
	: btTriangleIndexVertexArray(d.m_iTriangleCount, d.m_piIndices, d.m_iTriangleStride, d.m_iVertexCount, d.m_pfVertices, d.m_iVertexStride)
{
}

// --- shapes ------------------------------------------------------------------------

oSBulletTriangleMeshStorage::oSBulletTriangleMeshStorage(oSTriangleMesh const& mesh)
	: m_oAlloc(mesh), m_oData(m_oAlloc), m_oInterface(m_oData), m_bOwnsData(true)
{
}

// m_oAlloc keeps its null block here, so its destructor frees nothing and the arrays stay with
// their owner.
oSBulletTriangleMeshStorage::oSBulletTriangleMeshStorage(oCBulletTriangleIndexVertexArrayData const& data)
	: m_oData(data), m_oInterface(m_oData), m_bOwnsData(false)
{
}

// An empty mesh gets no tree: Bullet cannot build one over no triangles.
oCBulletTriangleMeshShape::oCBulletTriangleMeshShape(oSTriangleMesh const& mesh)
	: oSBulletTriangleMeshStorage(mesh), btBvhTriangleMeshShape(&m_oInterface, true, m_oData.m_iTriangleCount > 0)
{
}

oCBulletTriangleMeshShape::oCBulletTriangleMeshShape(oCBulletTriangleIndexVertexArrayData const& data)
	: oSBulletTriangleMeshStorage(data), btBvhTriangleMeshShape(&m_oInterface, true, m_oData.m_iTriangleCount > 0)
{
}

oCBulletConvexHullShape::oCBulletConvexHullShape(oSTriangleMesh const& mesh) : btConvexHullShape(nullptr, 0, 16)
{
	unsigned const n = mesh.GetNbVertices();
	for (unsigned i = 0; i < n; ++i)
	{
		oCVec3 const& p = mesh.m_aVertices[i].m_v3Position;
		// Only the last point makes Bullet recompute the bounding box, which spares doing it for
		// each vertex.
		addPoint(btVector3(p.m_fX, p.m_fY, p.m_fZ), i + 1 == n);
	}
}

// --- cache -------------------------------------------------------------------------

bool oCBulletShapeCache::ScalesMatch(oCVec3 const& a, oCVec3 const& b)
{
	float const dx = a.m_fX - b.m_fX, dy = a.m_fY - b.m_fY, dz = a.m_fZ - b.m_fZ;
	// Both sides are squared, which avoids a root. An offset of 0.00005 on one axis matches;
	// 0.0001 on all three is about 0.00017 long and does not.
	return dx * dx + dy * dy + dz * dz <= oCBulletShapeCache::c_fScaleTolerance * oCBulletShapeCache::c_fScaleTolerance;
}

oCBulletShapeCache::~oCBulletShapeCache()
{
	CleanUnusedEntries();
	// Copies still referenced outlive their users' contract: say so and free them.
	for (unsigned i = m_vEntries.GetLength(); i-- > 0;)
	{
		oReportError("Bullet", "shape cache destroyed with a scaled mesh copy still referenced %d times", int(m_vEntries[i].m_iReferences));
		DeleteEntry(i);
	}
}

// Sources are told apart by address, so two equal meshes get separate copies. The result points
// into m_vEntries: use it before entries are added or removed.
oBulletShapeEntry* oCBulletShapeCache::FindEntry(oCBulletTriangleMeshShape const& source, oCVec3 const& scale)
{
	for (oBulletShapeEntry& e : m_vEntries)
		if (e.m_pSource == &source && ScalesMatch(e.m_v3Scale, scale))
			return &e;
	return nullptr;
}

oBulletShapeEntry* oCBulletShapeCache::FindEntryShape(oCBulletTriangleMeshShape const& shape)
{
	for (oBulletShapeEntry& e : m_vEntries)
		if (e.m_pShape == &shape)
			return &e;
	return nullptr;
}

oCBulletTriangleMeshShape* oCBulletShapeCache::CreateShape(oCBulletTriangleMeshShape const& source, oCVec3 const& scale)
{
	// The arrays are shared but the mesh interface, where Bullet keeps the scaling, is the copy's
	// own, so the source keeps its scale.
	oCBulletTriangleMeshShape* shape = new oCBulletTriangleMeshShape(source.GetData());
	// A changed scaling makes Bullet rebuild the tree, which an empty mesh cannot have.
	if (!shape->IsEmpty())
		shape->setLocalScaling(btVector3(scale.m_fX, scale.m_fY, scale.m_fZ));
	return shape;
}

oBulletShapeEntry* oCBulletShapeCache::CreateEntry(oCBulletTriangleMeshShape const& source, oCVec3 const& scale)
{
	oBulletShapeEntry& e = m_vEntries.Add();
	e.m_pSource = &source;
	e.m_pShape = CreateShape(source, scale);
	// Request does the counting; an entry left at zero goes with the next CleanUnusedEntries.
	e.m_iReferences = 0;
	e.m_v3Scale = scale;
	return &e;
}

oCBulletTriangleMeshShape* oCBulletShapeCache::Request(oCBulletTriangleMeshShape const& source, oCVec3 const& scale)
{
	oBulletShapeEntry* e = FindEntry(source, scale);
	if (!e)
		e = CreateEntry(source, scale);
	++e->m_iReferences;
	return e->m_pShape;
}

void oCBulletShapeCache::Release(oCBulletTriangleMeshShape const& source, oCVec3 const& scale)
{
	oBulletShapeEntry* e = FindEntry(source, scale);
	if (!e || e->m_iReferences <= 0)
	{
		oReportError("Bullet", "release of a scaled mesh copy that is not held (%g, %g, %g)", double(scale.m_fX), double(scale.m_fY),
			double(scale.m_fZ));
		return;
	}
	--e->m_iReferences;
}

void oCBulletShapeCache::DeleteEntry(unsigned index)
{
	delete m_vEntries[index].m_pShape;
	m_vEntries.Remove(index);
}

void oCBulletShapeCache::CleanUnusedEntries()
{
	// Backwards, so that an entry moved by Remove has already been visited.
	for (unsigned i = m_vEntries.GetLength(); i-- > 0;)
		if (m_vEntries[i].m_iReferences == 0)
			DeleteEntry(i);
}

void oCBulletShapeCache::Clear()
{
	for (unsigned i = m_vEntries.GetLength(); i-- > 0;)
		DeleteEntry(i);
}

void oCBulletShapeCache::SetActive(bool active)
{
	// Request does not read this flag; its callers have to ask IsActive() first.
	m_bActive = active;
	if (!active)
		Clear();
}
