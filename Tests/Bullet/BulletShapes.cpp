#include <gtest/gtest.h>

#include "Bullet/oBulletShapes.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	void oBuildQuad(oSTriangleMesh& mesh)
	{
		mesh.AddTriangleAndVertices(oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCVec3(0, 0, 1));
		mesh.AddTriangleAndVertices(oCVec3(1, 0, 0), oCVec3(1, 0, 1), oCVec3(0, 0, 1));
	}
} // namespace

TEST(BulletShapeCache, RequestsReleasesAndDeletions)
{
	oSTriangleMesh mesh;
	oBuildQuad(mesh);
	oCBulletTriangleMeshShape source(mesh);
	oCBulletShapeCache cache;
	EXPECT_FALSE(cache.IsActive());

	struct Row
	{
		char const* m_szWhy;
		oCVec3 m_v3Scale;
		unsigned m_uEntriesAfter;
		int m_iRefsOfEntry;
		unsigned m_uEntry;
	} const rows[] = {
		{"first request makes a copy", oCVec3(1, 1, 1), 1, 1, 0},
		{"within 0.0001: the same copy, two references", oCVec3(1, 1, 1.00005f), 1, 2, 0},
		{"0.001 away: a second copy", oCVec3(1, 1, 1.001f), 2, 1, 1},
		{"a third scale", oCVec3(2, 2, 2), 3, 1, 2},
	};
	oCBulletTriangleMeshShape* first = nullptr;
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCBulletTriangleMeshShape* copy = cache.Request(source, row.m_v3Scale);
		ASSERT_EQ(cache.GetEntries().GetLength(), row.m_uEntriesAfter);
		EXPECT_EQ(cache.GetEntries()[row.m_uEntry].m_iReferences, row.m_iRefsOfEntry);
		EXPECT_EQ(cache.GetEntries()[row.m_uEntry].m_pShape, copy);
		EXPECT_FALSE(copy->OwnsData()); // shares the source's vertices
		EXPECT_EQ(copy->GetData().m_pfVertices, source.GetData().m_pfVertices);
		if (!first)
			first = copy;
	}
	EXPECT_FLOAT_EQ(cache.GetEntries()[2].m_pShape->getLocalScaling().x(), 2.f);

	// Every reference released: the copy stays and comes back.
	cache.Release(source, oCVec3(1, 1, 1));
	cache.Release(source, oCVec3(1, 1, 1));
	EXPECT_EQ(cache.GetEntries()[0].m_iReferences, 0);
	EXPECT_EQ(cache.Request(source, oCVec3(1, 1, 1)), first);
	EXPECT_EQ(cache.FindEntryShape(*first), &cache.GetEntries()[0]);

	// Never requested, or released once too often: reported and ignored.
	cache.Release(source, oCVec3(5, 5, 5));
	cache.Release(source, oCVec3(2, 2, 2));
	cache.Release(source, oCVec3(2, 2, 2));
	EXPECT_EQ(cache.GetEntries()[2].m_iReferences, 0);

	// Deleting the first of three keeps the others in order.
	oCBulletTriangleMeshShape const* second = cache.GetEntries()[1].m_pShape;
	oCBulletTriangleMeshShape const* third = cache.GetEntries()[2].m_pShape;
	cache.DeleteEntry(0);
	ASSERT_EQ(cache.GetEntries().GetLength(), 2u);
	EXPECT_EQ(cache.GetEntries()[0].m_pShape, second);
	EXPECT_EQ(cache.GetEntries()[1].m_pShape, third);
	cache.CleanUnusedEntries(); // the third has no reference left
	ASSERT_EQ(cache.GetEntries().GetLength(), 1u);
	EXPECT_EQ(cache.GetEntries()[0].m_pShape, second);
	// The cache goes with one copy still referenced: reported and freed.
}

TEST(BulletMeshShapes, DataHullAndEmptyMeshes)
{
	oSTriangleMesh mesh;
	oBuildQuad(mesh);
	oCBulletTriangleIndexVertexArrayAlloc alloc(mesh);
	ASSERT_NE(alloc.m_pBlock, nullptr);
	EXPECT_EQ(alloc.m_iVertexCount, 6);
	EXPECT_EQ(alloc.m_iTriangleCount, 2);
	EXPECT_EQ(alloc.m_iVertexStride, 12);
	EXPECT_EQ(alloc.m_iTriangleStride, 12);
	// One block: the indices right after the vertices.
	EXPECT_EQ(static_cast<void*>(alloc.m_pfVertices), alloc.m_pBlock);
	EXPECT_EQ(static_cast<void*>(alloc.m_piIndices), static_cast<void*>(alloc.m_pfVertices + 3 * 6));
	EXPECT_EQ(alloc.m_pfVertices[3 * 4 + 2], 1.f); // vertex 4 is (1, 0, 1)
	EXPECT_EQ(alloc.m_piIndices[5], 5);

	oCBulletTriangleMeshShape owning(mesh);
	EXPECT_TRUE(owning.OwnsData());
	EXPECT_EQ(owning.GetAllocatedData().m_iTriangleCount, 2);
	EXPECT_FALSE(owning.IsEmpty());

	// Vertices without triangles: nothing allocated, nothing described.
	oSTriangleMesh loose;
	loose.AddVertices(4);
	oCBulletTriangleIndexVertexArrayAlloc none(loose);
	EXPECT_EQ(none.m_pBlock, nullptr);
	EXPECT_EQ(none.m_iVertexCount, 0);
	EXPECT_EQ(none.m_iTriangleCount, 0);
	oCBulletTriangleMeshShape empty(loose);
	EXPECT_TRUE(empty.IsEmpty());

	// The hull holds every vertex position in order.
	oCBulletConvexHullShape hull(mesh);
	ASSERT_EQ(hull.getNumPoints(), 6);
	for (unsigned i = 0; i < 6; ++i)
	{
		oCVec3 const& p = mesh.m_aVertices[i].m_v3Position;
		btVector3 const& q = hull.getUnscaledPoints()[i];
		EXPECT_TRUE(q.x() == p.m_fX && q.y() == p.m_fY && q.z() == p.m_fZ) << i;
	}
}
