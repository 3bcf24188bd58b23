#pragma once
// Triangle meshes as Bullet shapes, and the per-world cache of scaled copies.
//
//     oCBulletTriangleMeshShape source(mesh);           // owns one copy of the mesh
//     oCBulletTriangleMeshShape* scaled = cache.Request(source, oCVec3(2.f, 2.f, 2.f));
//     ...
//     cache.Release(source, oCVec3(2.f, 2.f, 2.f));     // the copy stays for the next request
//
// A scaled copy shares its source's vertices and indices (the source must
// outlive it); scales within 0.0001 of each other count as equal. A mesh with
// vertices but no triangles gives an empty description and an empty tree. A
// release of a pair never requested, or one more than was requested, is
// reported and ignored. A cache destroyed with referenced copies reports each
// and frees it. Clear() and SetActive(false) free referenced copies too: call
// them only when no static mesh of the world is scaled. Main thread only.

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cstdint>

#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"

struct oSTriangleMesh;

// Mesh data described, not owned.
class oCBulletTriangleIndexVertexArrayData
{
public:
	struct oSNoInit
	{
	};
	oCBulletTriangleIndexVertexArrayData() = default;
	explicit oCBulletTriangleIndexVertexArrayData(oSNoInit) {}
	oCBulletTriangleIndexVertexArrayData(oCBulletTriangleIndexVertexArrayData const&) = default;
	oCBulletTriangleIndexVertexArrayData& operator=(oCBulletTriangleIndexVertexArrayData const&) = default;

	int32_t* m_piIndices = nullptr;
	float* m_pfVertices = nullptr;
	int32_t m_iTriangleCount = 0;
	int32_t m_iTriangleStride = 0;
	int32_t m_iVertexCount = 0;
	int32_t m_iVertexStride = 0;
};

// The description of one owned block: all vertices, then all indices.
class oCBulletTriangleIndexVertexArrayAlloc : public oCBulletTriangleIndexVertexArrayData
{
public:
	oCBulletTriangleIndexVertexArrayAlloc() = default;
	explicit oCBulletTriangleIndexVertexArrayAlloc(oSTriangleMesh const& mesh);
	oCBulletTriangleIndexVertexArrayAlloc(oCBulletTriangleIndexVertexArrayAlloc const&) = delete;
	oCBulletTriangleIndexVertexArrayAlloc& operator=(oCBulletTriangleIndexVertexArrayAlloc const&) = delete;
	~oCBulletTriangleIndexVertexArrayAlloc();

	void* m_pBlock = nullptr;
};

class oCBulletTriangleIndexVertexArray : public btTriangleIndexVertexArray
{
public:
	explicit oCBulletTriangleIndexVertexArray(oCBulletTriangleIndexVertexArrayData const& data);
};

// The members a triangle-mesh shape needs built before its Bullet base.
struct oSBulletTriangleMeshStorage
{
	oSBulletTriangleMeshStorage(oSTriangleMesh const& mesh);
	oSBulletTriangleMeshStorage(oCBulletTriangleIndexVertexArrayData const& data);

	oCBulletTriangleIndexVertexArrayAlloc m_oAlloc; // used by the owning form only
	oCBulletTriangleIndexVertexArrayData m_oData;
	oCBulletTriangleIndexVertexArray m_oInterface;
	bool m_bOwnsData;
};

class oCBulletTriangleMeshShape : private oSBulletTriangleMeshStorage, public btBvhTriangleMeshShape
{
public:
	// Owning form: one copy of the mesh.
	explicit oCBulletTriangleMeshShape(oSTriangleMesh const& mesh);
	// Sharing form: the data stays with its owner, which must outlive the shape.
	explicit oCBulletTriangleMeshShape(oCBulletTriangleIndexVertexArrayData const& data);
	oCBulletTriangleMeshShape(oCBulletTriangleMeshShape const&) = delete;
	oCBulletTriangleMeshShape& operator=(oCBulletTriangleMeshShape const&) = delete;

	oCBulletTriangleIndexVertexArrayData const& GetAllocatedData() const { return m_oAlloc; }
	oCBulletTriangleIndexVertexArrayData const& GetData() const { return m_oData; }
	bool OwnsData() const { return m_bOwnsData; }
	bool IsEmpty() const { return m_oData.m_iTriangleCount == 0; }
};

class oCBulletConvexHullShape : public btConvexHullShape
{
public:
	explicit oCBulletConvexHullShape(oSTriangleMesh const& mesh);
};

struct oBulletShapeEntry
{
	oCBulletTriangleMeshShape const* m_pSource = nullptr;
	oCBulletTriangleMeshShape* m_pShape = nullptr;
	int32_t m_iReferences = 0;
	oCVec3 m_v3Scale;
};

class oCBulletShapeCache
{
public:
	static constexpr float c_fScaleTolerance = 0.0001f;
	// True when a and b lie within c_fScaleTolerance of each other.
	static bool ScalesMatch(oCVec3 const& a, oCVec3 const& b);

	oCBulletShapeCache() = default;
	oCBulletShapeCache(oCBulletShapeCache const&) = delete;
	oCBulletShapeCache& operator=(oCBulletShapeCache const&) = delete;
	~oCBulletShapeCache();

	oCBulletTriangleMeshShape* Request(oCBulletTriangleMeshShape const& source, oCVec3 const& scale);
	void Release(oCBulletTriangleMeshShape const& source, oCVec3 const& scale);
	oBulletShapeEntry* FindEntryShape(oCBulletTriangleMeshShape const& shape);
	oBulletShapeEntry* FindEntry(oCBulletTriangleMeshShape const& source, oCVec3 const& scale);
	oBulletShapeEntry* CreateEntry(oCBulletTriangleMeshShape const& source, oCVec3 const& scale);
	oCBulletTriangleMeshShape* CreateShape(oCBulletTriangleMeshShape const& source, oCVec3 const& scale);
	void DeleteEntry(unsigned index);
	void CleanUnusedEntries();
	void Clear();
	void SetActive(bool active);
	bool IsActive() const { return m_bActive; }
	void LogCacheCurrentState() const {}

	oCTVector<oBulletShapeEntry> const& GetEntries() const { return m_vEntries; }

private:
	oCTVector<oBulletShapeEntry> m_vEntries;
	bool m_bActive = false;
};
