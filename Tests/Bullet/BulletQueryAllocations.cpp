// After warm-up, the raw queries allocate nothing: operator new and Bullet's
// own allocation functions are counted while the test asks for it.

#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "Bullet/oBulletObjects.h"
#include "Bullet/oBulletWorld.h"
#include "Math/Geometry/oBox.h"
#include "Physics/oPhysicFilter.h"
#include "Spatial/oTriangleMesh.h"
#include "Support/CountingNew.h"

namespace
{
	void* oCountedBtAlloc(size_t size)
	{
		return oTestCountingNew::Allocate(size);
	}
	void oBtFree(void* p)
	{
		std::free(p);
	}
	// The layout of Bullet's default aligned allocation (the block's start
	// just before the aligned pointer), so blocks made before installing
	// these are freed alike.
	void* oCountedBtAlignedAlloc(size_t size, int alignment)
	{
		// Room for the block, the saved start pointer and the worst-case padding. With 8-byte
		// pointers and alignment 16, a start of 0x1000 gives 0x1008 after the pointer slot,
		// rounded up to 0x1010; the slot at 0x1008 then holds 0x1000. The mask works only for
		// powers of two.
		char* real = static_cast<char*>(oTestCountingNew::Allocate(size + sizeof(void*) + size_t(alignment - 1)));
		uintptr_t const start = reinterpret_cast<uintptr_t>(real + sizeof(void*));
		char* aligned = reinterpret_cast<char*>((start + uintptr_t(alignment - 1)) & ~uintptr_t(alignment - 1));
		reinterpret_cast<void**>(aligned)[-1] = real;
		return aligned;
	}
	void oBtAlignedFree(void* p)
	{
		// Null must be caught here, because the real start is read from just before the pointer.
		if (p)
			std::free(reinterpret_cast<void**>(p)[-1]);
	}

	// The three callbacks only bump the int behind the user pointer; collecting hits in a vector
	// could allocate and spoil the count.
	void oNoRay(oIPhysicObject&, oCVec3 const&, float, void* u)
	{
		++*static_cast<int*>(u);
	}
	void oNoOverlap(oIPhysicObject&, void* u)
	{
		++*static_cast<int*>(u);
	}
	void oNoContact(oIPhysicObject&, oCVec3 const&, oCVec3 const&, void* u)
	{
		++*static_cast<int*>(u);
	}
} // namespace


TEST(BulletQueryAllocations, ThousandQueriesAllocateNothing)
{
	// Bullet's allocation hooks are global, so they go in before the world is built and come out
	// after the inner scope has destroyed it.
	btAlignedAllocSetCustom(&oCountedBtAlloc, &oBtFree);
	btAlignedAllocSetCustomAligned(&oCountedBtAlignedAlloc, &oBtAlignedFree);
	{
		oCBulletWorld world(1.f / 60.f, 0);
		oCPhysicFilter const all(0xFFFF, 0xFFFF);
		oSTriangleMesh ground;
		ground.AddTriangleAndVertices(oCVec3(-10, 0, -10), oCVec3(-10, 0, 10), oCVec3(10, 0, 10));
		ground.AddTriangleAndVertices(oCVec3(-10, 0, -10), oCVec3(10, 0, 10), oCVec3(10, 0, -10));
		oIStaticTriangleMesh* mesh = world.CreateStaticTriangleMesh(all, ground, {});
		mesh->Activate(true);
		oIStaticBox* box = world.CreateStaticBox(all, oCVec3(1.f), {});
		box->SetPosition(oCVec3(0, 1, 0));
		box->Activate(true);
		oIDynamicBox* body = world.CreateDynamicBox(all, 1.f, oCVec3(0.5f));
		// The body's bottom is at 2.4 - 0.5 = 1.9 and the static box's top at 1 + 1 = 2, so they
		// overlap by 0.1 and the contact query has something to report.
		body->SetPosition(oCVec3(0, 2.4f, 0));
		body->Activate(true);
		// No step is ever run here, so the bounds are refreshed by hand before the queries use
		// them.
		world.GetDynamicsWorld().updateAabbs();
		oCMatrix4 from, to;
		from.SetTranslation(oCVec3(3, 5, 0));
		to.SetTranslation(oCVec3(0, -1, 0));
		oCBox3 bounds;
		bounds.m_v3Min = oCVec3(-1, -1, -1);
		bounds.m_v3Max = oCVec3(1, 3, 1);

		int hits = 0;
		auto const run = [&] {
			world.RawRayCast(all, oCVec3(0.3f, 10, 0.2f), oCVec3(0.3f, -10, 0.2f), &oNoRay, &hits, false);
			world.RawRayCastRequest(oCPhysicRaycastFilter(0xFFFF, 0, 0xFFFF), oCVec3(5, 0.5f, 0), oCVec3(-5, 0.5f, 0), &oNoRay, &hits, true);
			world.RawBoxCast(all, oCVec3(0.25f), from, to, &oNoRay, &hits);
			world.AabbTest(all, bounds, &oNoOverlap, &hits);
			world.GetContacts(all, *body, &oNoContact, &hits);
		};
		run(); // first use sizes Bullet's traversal stacks and pools
		oTestCountingNew::Start();
		for (int i = 0; i < 1000; ++i)
			run();
		// Counting stops before the checks on the hits and the teardown, so neither can add to it.
		EXPECT_EQ(oTestCountingNew::Stop(), 0u);
		// One hit from each of the five queries over 1001 rounds, warm-up included, would give
		// 5005.
		EXPECT_GT(hits, 5000) << "every query found something";

		world.DestroyDynamicBox(*body);
		world.DestroyStaticBox(*box);
		world.DestroyStaticTriangleMesh(*mesh);
	}
	// Null puts Bullet's default functions back for whatever runs next in this process.
	btAlignedAllocSetCustom(nullptr, nullptr);
	btAlignedAllocSetCustomAligned(nullptr, nullptr);
}
