/*
 * Checks the navigation world from queuing tiles to swapping rebuilt ones in, and its queries,
 * area marks and mesh choice. The fixture builds four tiles over a flat plane with flags 63, while
 * a rebuild takes its triangles from the world's own builder and ends with flags 1, so the flags
 * at a point tell old data from new. Invalidating queues tiles, a step starts a task set on them,
 * and a later step makes the result live. RebuildTimeline runs cases that break into that sequence
 * at different points, resetting the fixture before each. The plain tests use a bare world with
 * meshes or marks of their own.
 */
#include <gtest/gtest.h>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/RecastAlloc.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Basis/oGameReport.h"
#include "DetourTestSupport.h"
#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/Requests/oDetourRequest.h"
#include "Detour/oDetourWorld.h"
#include "Threading/oTaskScheduler.h"


namespace
{
	// Counts the Recast allocations made on the test's thread: a tile build
	// allocates heightfields, so none means no Recast call ran here.
	std::atomic<int> g_iMainThreadRecastAllocs{0};
	// SetUp writes this before a case installs an allocator hook, so the hooks compare against a
	// settled value.
	std::thread::id g_oMainThread;
	// Calls from worker threads get their memory uncounted. As with the other hooks here, the
	// memory comes from _oCrtMalloc and must go back through oPlainFree.
	void* oCountingAlloc(size_t size, rcAllocHint)
	{
		if (std::this_thread::get_id() == g_oMainThread)
			++g_iMainThreadRecastAllocs;
		return _oCrtMalloc(size);
	}
	// Serves as the free function for each of the allocators here, so a block taken under one hook
	// can be freed after another has been installed.
	void oPlainFree(void* p)
	{
		if (p)
			_oCrtFree(p);
	}
	// A worker held up as a loaded machine holds it: its first Recast
	// allocation waits so long.
	std::atomic<bool> g_bWorkerHeld{false};
	void* oLateWorkerAlloc(size_t size, rcAllocHint)
	{
		// The thread test comes first, so an allocation on the test's thread cannot use up the
		// flag. The exchange lets one worker alone see true, even when several allocate at once;
		// the rest go on without sleeping.
		if (std::this_thread::get_id() != g_oMainThread && g_bWorkerHeld.exchange(false))
			std::this_thread::sleep_for(std::chrono::milliseconds(150));
		return _oCrtMalloc(size);
	}

	// A world holding one mesh over the plane (19.2 m tiles), 2 x 2 tiles built with all
	// flags (63) and inserted, inside a started context.
	class DetourWorldTest : public ::testing::Test
	{
	public:
		// Tiles are linked, built and inserted in that order, on a grid that BuildGrid has already
		// laid out. It also runs by hand between the cases of RebuildTimeline, so it must work on
		// members that have just been constructed anew.
		void SetUp() override
		{
			g_oMainThread = std::this_thread::get_id();
			m_pPlane = oTestPlane(38.f);
			// A 19.2 m tile of 64 cells has cells of 0.3 m. The 38 m plane then takes 38 / 19.2 =
			// 1.98 tiles, so two each way.
			Mesh().GrabConfig().SetTileSize(64);
			Mesh().SetLocalBounds(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(38.f, 1.f, 38.f)});
			ASSERT_TRUE(Mesh().BuildGrid());
			Mesh().SetEnabled(true);
			oCParamOutDetourTriangleBuilder out;
			out.AddMesh(*m_pPlane, oCDetourFlagSet::c_uAllFlags, false);
			for (int z = 0; z < 2; ++z)
				for (int x = 0; x < 2; ++x)
				{
					// Tile (x, z) sits at x + 2 * z: (0, 0) is entry 0 and (1, 1) is entry 3. The
					// cases pick tiles by these places.
					oCDetourMeshTile& tile = m_aTiles[x + 2 * z];
					tile.SetIndex(oCInt2(x, z));
					tile.LinkTile(Mesh());
					tile.BuildTile(Mesh(), oCDetourNavMeshBuildInfo{&out});
					ASSERT_TRUE(tile.InsertInNavMesh(Mesh()));
				}
			// The builds above took their triangles from the local output, before the mesh had a
			// world. The calls m_oBuilder counts are therefore those of rebuilds.
			World().SetTriangleBuilder(&m_oBuilder);
			World().RegisterNavMesh(Mesh());
		}
		// A case may leave a rebuild running, tiles removed or unlinked, or the mesh unregistered,
		// so each step checks the state first. The stop comes first because it waits for the
		// workers, which must not be building tiles that are being taken apart.
		void TearDown() override
		{
			m_oContext.PreGameStop();
			for (oCDetourMeshTile& tile : m_aTiles)
				if (tile.GetMesh())
				{
					// An inserted tile has to leave the Detour mesh before its link to the mesh is
					// cut.
					if (tile.IsInserted())
						tile.RemoveFromNavMesh(Mesh());
					tile.UnlinkTile(Mesh());
				}
			if (Mesh().GetWorld())
				World().UnregisterNavMesh(Mesh());
			// Undoes the hook a case may have installed, once no worker of the stopped rebuild can
			// still be allocating.
			rcAllocSetCustom(&oRecastPlainAlloc, &oPlainFree);
		}
		static void* oRecastPlainAlloc(size_t size, rcAllocHint) { return _oCrtMalloc(size); }

		oCDetourWorld& World() { return m_oContext.GrabWorld(); }
		oCDetourNavMeshByTiles& Mesh() { return m_oMesh; }
		// A miss gives 0x100, which no unsigned char can hold, so it differs from a polygon whose
		// flags are 0. The 0.1 m half extents in x and z keep the search from reaching a
		// neighbouring tile at the points the cases use.
		unsigned FlagsAt(float x, float z)
		{
			unsigned char flags = 0;
			return m_oMesh.FindFlagsFromPosition(oCVec3(x, 0.f, z), oCVec3(0.1f, 2.f, 0.1f), flags) ? flags : 0x100u;
		}
		bool IsOn(oCVec3 const& p, oCVec3 const& half, float h, float v) { return World().IsOnNavMesh(p, half, h, v); }
		// One update first swaps in the set started by an earlier step, then starts a set for the
		// tiles queued by now.
		void Step() { m_oContext._WorldUpdate(oSTime()); }
		// Starts the game and runs the in-line first step (nothing invalid).
		void Start()
		{
			m_oContext.PreGameStart();
			// With the in-line step spent here, the steps taken by the cases hand their tiles to
			// workers.
			Step();
		}
		// Waits for the building alone: the new data stay out of the mesh until a further step
		// swaps them in. With no set it returns at once.
		void WaitWorkers()
		{
			while (World().GetRebuildTaskSet() && !World().GetRebuildTaskSet()->IsFinished())
				std::this_thread::yield();
		}

		std::unique_ptr<oSTriangleMesh> m_pPlane;
		// Declared before the context, so it is destroyed after the world that holds its address.
		oCPlaneBuilder m_oBuilder;
		// The mesh outlives the context's world, as a level object's does.
		oCDetourNavMeshByTiles m_oMesh;
		oCDetourSceneContext m_oContext;
		oCDetourMeshTile m_aTiles[4];
	};
} // namespace

// Each case gets a fresh mesh and fresh tiles. An ASSERT inside a case returns from its lambda
// only, so the cases after it still run.
TEST_F(DetourWorldTest, RebuildTimeline)
{
	// The cases rely on worker threads and WaitWorkers has no time limit, so a scheduler that is
	// not running ends the test here.
	ASSERT_TRUE(g_oLongTermTaskScheduler.IsRunning());
	struct oSCase
	{
		char const* m_pName;
		char const* m_pReason;
		std::function<void(DetourWorldTest&)> m_oRun;
	};
	oSCase const cases[] = {
		{"twice", "a tile invalidated twice before the step is built once", [](DetourWorldTest& t) {
			 t.World().InvalidateTilesWithinBounds(oCVec3(1.f, 0.f, 1.f), oCVec3(2.f, 0.f, 2.f));
			 // Both boxes lie within the first 19.2 m on each axis, so they name tile (0, 0) twice
			 // and the queue stays at one entry.
			 t.World().InvalidateTilesWithinBounds(oCVec3(1.5f, 0.f, 1.5f), oCVec3(2.f, 0.f, 2.f));
			 ASSERT_EQ(t.World().GetInvalidatedTiles().GetLength(), 1u);
			 t.Step();
			 ASSERT_NE(t.World().GetRebuildTaskSet(), nullptr);
			 EXPECT_EQ(t.World().GetRebuildTaskSet()->GetCount(), 1u);
		 }},
		{"during a set", "a tile invalidated while a set is in flight waits for the next set", [](DetourWorldTest& t) {
			 t.World().InvalidateTilesWithinBounds(oCVec3(1.f, 0.f, 1.f), oCVec3(2.f, 0.f, 2.f));
			 t.Step();
			 oCRebuildTaskSet const* first = t.World().GetRebuildTaskSet();
			 ASSERT_NE(first, nullptr);
			 // 30 / 19.2 = 1.56, so this box falls in tile (1, 1), entry 3 of the array, away from
			 // the tile being built.
			 t.World().InvalidateTilesWithinBounds(oCVec3(30.f, 0.f, 30.f), oCVec3(31.f, 0.f, 31.f));
			 // Asking for a rebuild directly must neither replace the running set nor take the
			 // tile from the queue.
			 t.World().RebuildInvalidatedTiles(true);
			 EXPECT_EQ(t.World().GetRebuildTaskSet(), first);
			 EXPECT_EQ(t.World().GetInvalidatedTiles().GetLength(), 1u);
			 t.WaitWorkers();
			 t.Step(); // swaps the first, starts the second
			 EXPECT_EQ(t.FlagsAt(1.f, 1.f), 1u);
			 ASSERT_NE(t.World().GetRebuildTaskSet(), nullptr);
			 EXPECT_EQ(t.World().GetRebuildTaskSet()->GetTile(0), &t.m_aTiles[3]);
			 t.WaitWorkers();
			 t.Step();
			 EXPECT_EQ(t.FlagsAt(30.f, 30.f), 1u);
		 }},
		{"first step", "the first step after the start builds in line; the data show at the next step", [](DetourWorldTest& t) {
			 // Start has already spent the in-line step; starting again makes the next step a
			 // first one.
			 t.m_oContext.PreGameStart();
			 t.World().InvalidateTilesWithinBounds(oCVec3(1.f, 0.f, 1.f), oCVec3(2.f, 0.f, 2.f));
			 t.Step();
			 ASSERT_NE(t.World().GetRebuildTaskSet(), nullptr);
			 EXPECT_TRUE(t.World().GetRebuildTaskSet()->IsFinished());
			 // The set is finished but not yet swapped, so the query still reads the old flags.
			 EXPECT_EQ(t.FlagsAt(1.f, 1.f), 63u);
			 t.Step();
			 EXPECT_EQ(t.FlagsAt(1.f, 1.f), 1u);
			 EXPECT_EQ(t.World().GetRebuildTaskSet(), nullptr);
		 }},
		{"workers", "later rebuilds make no Recast call on the main thread", [](DetourWorldTest& t) {
			 // Installed after the fixture has built its own tiles on this thread, so those
			 // allocations do not count.
			 rcAllocSetCustom(&oCountingAlloc, &oPlainFree);
			 g_iMainThreadRecastAllocs = 0;
			 t.World().InvalidateTilesWithinBounds(oCVec3(0.f), oCVec3(38.f, 0.f, 38.f));
			 t.Step();
			 t.WaitWorkers();
			 t.Step();
			 EXPECT_EQ(g_iMainThreadRecastAllocs.load(), 0);
			 EXPECT_EQ(t.FlagsAt(1.f, 1.f), 1u);
			 EXPECT_EQ(t.FlagsAt(30.f, 30.f), 1u);
			 // The bounds cover the whole plane, so each of the four tiles asks the builder once.
			 EXPECT_EQ(t.m_oBuilder.m_iCalls, 4);
		 }},
		{"late workers", "a rebuild shows at the step after the one that started it, however late its workers are", [](DetourWorldTest& t) {
			 rcAllocSetCustom(&oLateWorkerAlloc, &oPlainFree);
			 g_bWorkerHeld = true;
			 t.World().InvalidateTilesWithinBounds(oCVec3(1.f, 0.f, 1.f), oCVec3(2.f, 0.f, 2.f));
			 t.Step();
			 EXPECT_EQ(t.FlagsAt(1.f, 1.f), 63u) << "not before the next step";
			 // There is no WaitWorkers before this step: the step itself has to wait out the 150
			 // ms.
			 t.Step();
			 // Had no worker taken the flag, the case would pass without a late worker ever being
			 // tried.
			 EXPECT_FALSE(g_bWorkerHeld) << "the worker was held";
			 EXPECT_EQ(t.FlagsAt(1.f, 1.f), 1u);
			 EXPECT_EQ(t.World().GetRebuildTaskSet(), nullptr);
		 }},
		{"stop", "PreGameStop waits, drops the new data and keeps the old tiles", [](DetourWorldTest& t) {
			 t.World().InvalidateTilesWithinBounds(oCVec3(1.f, 0.f, 1.f), oCVec3(2.f, 0.f, 2.f));
			 t.Step();
			 t.m_oContext.PreGameStop();
			 EXPECT_EQ(t.World().GetRebuildTaskSet(), nullptr);
			 // 63 shows the rebuilt data were dropped; a swap would have given 1.
			 EXPECT_EQ(t.FlagsAt(1.f, 1.f), 63u);
			 EXPECT_TRUE(t.World().GetInvalidatedTiles().IsEmpty());
			 EXPECT_FALSE(t.m_oContext.IsStarted());
		 }},
		{"unregister", "unregistering a mesh mid-rebuild swaps the finished tiles in first", [](DetourWorldTest& t) {
			 t.World().InvalidateTilesWithinBounds(oCVec3(1.f, 0.f, 1.f), oCVec3(2.f, 0.f, 2.f));
			 t.Step();
			 // Called without waiting first, so unregistering has to finish the set itself.
			 // FlagsAt asks the mesh and not the world, so it still works afterwards.
			 t.World().UnregisterNavMesh(t.Mesh());
			 EXPECT_EQ(t.World().GetRebuildTaskSet(), nullptr);
			 EXPECT_EQ(t.FlagsAt(1.f, 1.f), 1u);
			 EXPECT_EQ(t.Mesh().GetWorld(), nullptr);
		 }},
		{"unlinked", "a tile unlinked mid-rebuild has its new buffer freed, the others swap", [](DetourWorldTest& t) {
			 t.World().InvalidateTilesWithinBounds(oCVec3(0.f), oCVec3(38.f, 0.f, 38.f));
			 t.Step();
			 oCDetourMeshTile& tile = t.m_aTiles[0];
			 // Comparing buffer addresses shows whether the tile kept its data or was given the
			 // rebuilt ones.
			 unsigned char const* old = tile.GetData().GetData();
			 tile.RemoveFromNavMesh(t.Mesh());
			 tile.UnlinkTile(t.Mesh()); // the leak check sees the freed buffer
			 // Unlinking one tile settled the whole set without another step: the tile at (30, 30)
			 // already shows its new flags below.
			 EXPECT_EQ(t.World().GetRebuildTaskSet(), nullptr);
			 EXPECT_EQ(tile.GetData().GetData(), old);
			 EXPECT_EQ(t.FlagsAt(1.f, 1.f), 0x100u);
			 EXPECT_EQ(t.FlagsAt(30.f, 30.f), 1u);
		 }},
		{"unregistered with tiles queued", "a mesh that leaves drops its queued tiles: none outlives it in a rebuild", [](DetourWorldTest& t) {
			 t.World().InvalidateTilesWithinBounds(oCVec3(1.f, 0.f, 1.f), oCVec3(2.f, 0.f, 2.f));
			 t.World().UnregisterNavMesh(t.Mesh());
			 EXPECT_TRUE(t.World().GetInvalidatedTiles().IsEmpty());
			 t.Step();
			 EXPECT_EQ(t.World().GetRebuildTaskSet(), nullptr);
		 }},
		{"removed mid-rebuild", "a tile taken out of the Detour mesh meanwhile is not made live at the swap", [](DetourWorldTest& t) {
			 t.World().InvalidateTilesWithinBounds(oCVec3(1.f, 0.f, 1.f), oCVec3(2.f, 0.f, 2.f));
			 t.Step();
			 oCDetourMeshTile& tile = t.m_aTiles[0];
			 unsigned char const* old = tile.GetData().GetData();
			 // Unlike the case of the unlinked tile, this one stays linked, so the set runs on and
			 // the swap itself must notice that the tile is no longer inserted.
			 ASSERT_TRUE(tile.RemoveFromNavMesh(t.Mesh()));
			 t.WaitWorkers();
			 t.Step();
			 EXPECT_EQ(tile.GetData().GetData(), old);
			 EXPECT_EQ(t.FlagsAt(1.f, 1.f), 0x100u);
			 // Inserting the tile again brings back flags 63, so the old data are whole and the
			 // rebuilt ones were not kept for later.
			 ASSERT_TRUE(tile.InsertInNavMesh(t.Mesh()));
			 EXPECT_EQ(t.FlagsAt(1.f, 1.f), 63u);
		 }},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(std::string(c.m_pName) + ": " + c.m_pReason);
		// Runs before the first case too, as gtest has already called SetUp once. After the last
		// case, gtest's own TearDown does this work.
		TearDown();
		m_oContext.PreGameStop();
		m_oBuilder.m_iCalls = 0;
		// Rebuilds the mesh in place, so its address stays the same. This must follow TearDown:
		// until then the world and the tiles still refer to the old object.
		m_oMesh.~oCDetourNavMeshByTiles();
		new (&m_oMesh) oCDetourNavMeshByTiles();
		for (oCDetourMeshTile& tile : m_aTiles)
		{
			tile.~oCDetourMeshTile();
			new (&tile) oCDetourMeshTile();
		}
		SetUp();
		Start();
		c.m_oRun(*this);
	}
}

TEST(DetourWorld, NoMesh)
{
	// With no mesh: invalidation queues nothing, queries find nothing.
	oCDetourWorld world;
	world.InvalidateTilesWithinBounds(oCVec3(-100.f), oCVec3(100.f));
	EXPECT_TRUE(world.GetInvalidatedTiles().IsEmpty());
	world.RebuildInvalidatedTiles(true);
	EXPECT_EQ(world.GetRebuildTaskSet(), nullptr);
	// Starting values other than 0 show that a failed query leaves its outputs untouched.
	unsigned char flags = 7;
	unsigned ref = 9;
	EXPECT_FALSE(world.FindFlagsFromPosition(oCVec3(0.f), oCVec3(1.f), flags, ref, nullptr));
	EXPECT_EQ(flags, 7);
	EXPECT_EQ(ref, 9u);
	EXPECT_FALSE(world.IsOnNavMesh(oCVec3(0.f), oCVec3(1.f), 1.f, 1.f));
	EXPECT_EQ(world.GetNavMeshesWithPos(oCVec3(0.f), oCVec3(1.f), true), nullptr);
	EXPECT_EQ(world.FindBestNavMeshForAgentRadius(0.f, oCVec3(0.f), oCVec3(1.f)), nullptr);
	oCGameReport report;
	world.GameCheck(oSGameCheck::PreStart, report);
	EXPECT_EQ(report.GetEntries().GetLength(), 0u);
}

TEST(DetourWorld, AreaMarkOrder)
{
	// Ascending priority; an equal mark goes right after the first mark when
	// that one shares its priority, else after the last lower one.
	oCDetourWorld world;
	oCDetourAreaMark a, b, c, d, e;
	a.m_iPriority = 1, b.m_iPriority = 1, c.m_iPriority = 1, d.m_iPriority = 0, e.m_iPriority = 2;
	a.m_sName = "a", b.m_sName = "b", c.m_sName = "c", d.m_sName = "d", e.m_sName = "e";
	std::string order;
	for (oCDetourAreaMark* m : {&a, &b, &c})
		world.RegisterAreaMark(*m);
	for (oCDetourAreaMark const* m = world.GetAreaMarks().GetFirst(); m; m = m->GetNext())
		order += std::string(m->m_sName.GetPtr(), m->m_sName.GetLength());
	// b goes after a, giving "ab"; c then goes right after the first mark, a, and so ahead of b.
	EXPECT_EQ(order, "acb");
	world.RegisterAreaMark(d);
	world.RegisterAreaMark(e);
	oCDetourAreaMark f;
	f.m_iPriority = 1, f.m_sName = "f";
	world.RegisterAreaMark(f); // the first is d (0): after the last lower one
	order.clear();
	for (oCDetourAreaMark const* m = world.GetAreaMarks().GetFirst(); m; m = m->GetNext())
		order += std::string(m->m_sName.GetPtr(), m->m_sName.GetLength());
	// d (0) goes to the front and e (2) to the end, giving "dacbe"; f then lands between d and a.
	EXPECT_EQ(order, "dfacbe");
	// The marks are destroyed before the world, being declared after it, so they leave its list
	// first.
	for (oCDetourAreaMark* m : {&a, &b, &c, &d, &e, &f})
		world.UnregisterAreaMark(*m);
}

TEST(DetourWorld, MarkIntersectionCheck)
{
	oCDetourWorld world;
	oCDetourAreaMark a, b, full;
	a.m_sName = "Hole", b.m_sName = "Mud", full.m_sName = "Full";
	a.m_b3Box = oCBox3{oCVec3(0.f), oCVec3(2.f)};
	b.m_b3Box = oCBox3{oCVec3(1.f), oCVec3(3.f)};
	full.m_b3Box = a.m_b3Box; // a full-mask mark with null flags is never checked
	// The boxes overlap between 1 and 2 on each axis, and under the shared mask 3 the marks ask
	// for different values, 1 and 2.
	a.m_oValue = oCDetourFlagSet(1), a.m_oMask = oCDetourFlagSet(3);
	b.m_oValue = oCDetourFlagSet(2), b.m_oMask = oCDetourFlagSet(3);
	world.RegisterAreaMark(a);
	world.RegisterAreaMark(b);
	world.RegisterAreaMark(full);
	oCGameReport report;
	world.GameCheck(oSGameCheck::PreStart, report);
	// One entry for the pair, not one from each side, and none for the third mark although its box
	// overlaps both.
	ASSERT_EQ(report.GetEntries().GetLength(), 1u);
	oCTString<char> const& text = report.GetEntries()[0]->GetText();
	EXPECT_EQ(std::string(text.GetPtr(), text.GetLength()),
		"Mark Areas intersection (please check the navMesh at the intersection) : MarkArea of 'Hole' <---> MarkArea of 'Mud'.");
	EXPECT_EQ(report.GetEntries()[0]->GetLevel(), oSGameReportLevel::Error);
	oCGameReport other;
	// The same marks give nothing in this phase: the check belongs to PreStart.
	world.GameCheck(oSGameCheck::PostStart, other);
	EXPECT_EQ(other.GetEntries().GetLength(), 0u);
	for (oCDetourAreaMark* m : {&a, &b, &full})
		world.UnregisterAreaMark(*m);
}

TEST(DetourWorld, MeshChoice)
{
	// Radii 0.3, 0.6, 1.2 and a second 0.6 registered last.
	oCDetourWorld world;
	// No tiles are built: the choice rests on radius, bounds and the enabled state alone.
	oCDetourNavMeshByTiles meshes[4];
	float const radii[4] = {0.3f, 0.6f, 1.2f, 0.6f};
	for (int i = 0; i < 4; ++i)
	{
		meshes[i].GrabConfig().SetWalkableRadius(radii[i]);
		meshes[i].SetLocalBounds(oCBox3{oCVec3(0.f), oCVec3(10.f)});
		meshes[i].SetEnabled(true);
		world.RegisterNavMesh(meshes[i]);
	}
	struct
	{
		float m_fRadius;
		int m_iExpected;
		char const* m_pReason;
	} const rows[] = {
		{0.f, 0, "the smallest radius"},
		{0.3f, 0, "equal to the radius qualifies"},
		{0.4f, 3, "0.6 twice: the last registered"},
		{1.f, 2, "only 1.2 is large enough"},
		{2.f, -1, "none large enough"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_pReason);
		// For 0.4, the 0.3 mesh is too small and 0.6 is the smallest that fits; of entries 1 and 3
		// the later one wins.
		oCDetourNavMeshByTiles* best = world.FindBestNavMeshForAgentRadius(row.m_fRadius, oCVec3(5.f), oCVec3(1.f));
		EXPECT_EQ(best, row.m_iExpected < 0 ? nullptr : &meshes[row.m_iExpected]);
	}
	// 50 lies far outside the bounds of 0 to 10, even with the extent of 1 added.
	EXPECT_EQ(world.FindBestNavMeshForAgentRadius(0.f, oCVec3(50.f), oCVec3(1.f)), nullptr);
	meshes[0].SetEnabled(false);
	EXPECT_EQ(world.FindBestNavMeshForAgentRadius(0.f, oCVec3(5.f), oCVec3(1.f)), &meshes[3]);
	oCTVector<oCDetourNavMeshByTiles*> valid;
	// The radius must match here: 1.2 is left out although it is larger. The later registered mesh
	// comes first.
	world.GetAllNavMeshWithValidRadius(0.6f, valid);
	ASSERT_EQ(valid.GetLength(), 2u);
	EXPECT_EQ(valid[0], &meshes[3]);
	EXPECT_EQ(valid[1], &meshes[1]);
	for (oCDetourNavMeshByTiles& mesh : meshes)
		world.UnregisterNavMesh(mesh);
}

TEST_F(DetourWorldTest, IsOnNavMesh)
{
	// Climb of the mesh's configuration when the vertical limit is 0.
	float const climb = Mesh().GetConfig().GetWalkableClimb();
	ASSERT_GT(climb, 0.f);
	oCVec3 const half(1.f, 2.f, 1.f);
	EXPECT_TRUE(IsOn(oCVec3(5.f, 0.f, 5.f), half, 0.5f, 0.f));
	EXPECT_TRUE(IsOn(oCVec3(5.f, climb * 0.9f, 5.f), half, 0.5f, 0.f));
	EXPECT_FALSE(IsOn(oCVec3(5.f, climb + 0.3f, 5.f), half, 0.5f, 0.f));
	// The same height as the line before passes, since a limit other than 0 replaces the climb.
	EXPECT_TRUE(IsOn(oCVec3(5.f, climb + 0.3f, 5.f), half, 0.5f, climb + 0.5f));
	EXPECT_FALSE(IsOn(oCVec3(50.f, 0.f, 50.f), half, 0.5f, 0.f));
	unsigned char flags = 0;
	unsigned ref = 0;
	oCVec3 nearest;
	ASSERT_TRUE(World().FindFlagsFromPosition(oCVec3(5.f, 0.5f, 5.f), half, flags, ref, &nearest));
	EXPECT_EQ(flags, 63);
	EXPECT_NE(ref, 0u);
	// The query starts 0.5 above the plane and must come back down to it. The tolerance allows for
	// Recast rounding heights to whole cells.
	EXPECT_NEAR(nearest.m_fY, 0.f, 0.3f);
}
