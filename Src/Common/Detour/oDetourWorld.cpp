/*
 * Keeps the tiled meshes, area marks and crowds of a scene and rebuilds the tiles whose ground has
 * changed. Invalidated tiles gather in m_apInvalidated; RebuildInvalidatedTiles collects their
 * triangles on the calling thread and fills an oCRebuildTaskSet, whose ranges build one data
 * buffer per tile, and _ReinsertIntoNavMesh swaps these into the meshes. Only one set exists at a
 * time, m_pRebuild. It holds raw tile pointers, so removing a mesh or unlinking a tile waits for
 * it first. The scene context runs this cycle once per step.
 */
#include "Detour/oDetourWorld.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourAssert.h>
#include <recastnavigation/RecastAlloc.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Basis/oGameReport.h"
#include "Basis/oGameReportVocabulary.h"
#include "Detour/Build/oDetourHmGenerator.h"
#include "Detour/Flags/oDetourFlags.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/Requests/oDetourRequest.h"
#include "Detour/Untiled/oDetourCrowd.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Editor/oTester.h"
#include "Kernel/Runtime/oAssert.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Kernel/Runtime/oThread.h"
#include "Kernel/Runtime/oTime.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

// The library's assert hook is compiled into it, but its header shows it only
// to builds without NDEBUG.
typedef void(dtAssertFailFunc)(char const* expression, char const* file, int line);
void dtAssertFailSetCustom(dtAssertFailFunc* assertFailFunc);

namespace
{
	void* oDetourAlloc(size_t size, dtAllocHint) { return _oCrtMalloc(size); }
	void* oRecastAlloc(size_t size, rcAllocHint) { return _oCrtMalloc(size); }
	void oDetourFree(void* p)
	{
		if (p)
			_oCrtFree(p);
	}
	// A failed internal check of the library is fatal.
	void oDetourAssertFailed(char const* expression, char const* file, int line) { _oDevAssertFailed(expression, file, line); }

	// Routes the memory of both libraries to the engine's heap. It has to run before their first
	// allocation, since a block from the default allocator would otherwise reach oDetourFree.
	// Nothing is undone at stop, so blocks freed late still go back to the heap they came from.
	void oDetourAllocatorsHook(bool start)
	{
		if (!start)
			return;
		dtAllocSetCustom(&oDetourAlloc, &oDetourFree);
		rcAllocSetCustom(&oRecastAlloc, &oDetourFree);
	}
	oCGlobalFunction s_oDetourAllocatorsHook(&oDetourAllocatorsHook, oStartup::c_uAllocators, "oDetourAllocators");

	float oAgentRadius(oCDetourNavMeshByTiles const& mesh) { return mesh.GetConfig().GetWalkableRadius(); }

	// Waits on the set's own count, leaving the ranges to the workers. The
	// scheduler's helping wait would time the set and might then leave a
	// later one to a waiter: the per-frame poll never waits, and that set
	// would never finish.
	void oWaitForWorkers(oITaskSet const& set)
	{
		while (!set.IsFinished())
			oThread::LocalYield();
	}
} // namespace

oIDetourMeshTileTriangleBuilder& oIDetourMeshTileTriangleBuilder::Null()
{
	static oCNullDetourMeshTileTriangleBuilder s_oNull;
	return s_oNull;
}

// Reads area flags out of a folder name that starts with "Detour_", by looking for each flag's
// label in it. With the default labels "Detour_Flag 2_Flag 4" gives 4 + 16 = 20. The prefix
// without any label gives true with flags 0; without the prefix the answer is false and flags is
// not touched. A label contained in another one is found along with it.
bool oIDetourMeshTileTriangleBuilder::TryComputeFlagsFromGoFolderName(oCTStr<char> const& folder, unsigned char& flags)
{
	std::string_view const name(folder.GetPtr(), folder.GetLength());
	if (name.substr(0, 7) != "Detour_")
		return false;
	flags = 0;
	for (unsigned i = 0; i < oCDetourFlagSet::c_uFlagCount; ++i)
	{
		oCTStr<char> const label = g_oDetourFlagsMgr.GetFlagLabel(i);
		// An empty label would be found in every name.
		if (label.GetLength() && name.find(std::string_view(label.GetPtr(), label.GetLength())) != std::string_view::npos)
			flags = static_cast<unsigned char>(flags | (1u << i));
	}
	return true;
}

// --- rebuild task set ---------------------------------------------------------------

oCRebuildTaskSet::oCRebuildTaskSet(oCTVector<oCDetourMeshTile*> const& tiles) : oITaskSet(tiles.GetLength()), m_uCount(tiles.GetLength())
{
	// Four parallel arrays: slot i of each belongs to the same tile, which lets workers fill
	// different slots without locking.
	m_apTiles = new oCDetourMeshTile*[m_uCount];
	m_aOutputs = new oCParamOutDetourTriangleBuilder[m_uCount];
	m_aData = new oCTBuffer<unsigned char>[m_uCount];
	m_aInputs = new oSInput[m_uCount];
	for (unsigned i = 0; i < m_uCount; ++i)
	{
		oCDetourMeshTile& tile = *tiles[i];
		m_apTiles[i] = &tile;
		oSInput& input = m_aInputs[i];
		oCDetourNavMeshByTiles const* mesh = tile.GetMesh();
		// Such a slot gets no configuration, and ExecuteRange passes over it for that reason.
		if (!mesh)
			continue;
		// The mesh's configuration and grid do not change while the set is
		// in flight; its links may, so they are copied now.
		input.m_pConfig = &mesh->GetConfig();
		tile.ComputeWorldAABBox(input.m_b3Box, mesh->GetConfig());
		input.m_oIn.m_iCellX = tile.GetIndex().m_iX;
		input.m_oIn.m_iCellZ = tile.GetIndex().m_iY;
		// Points into this slot's own box. The array is allocated once at its full size, so the
		// address holds for the life of the set.
		input.m_oIn.m_pBoxMin = &input.m_b3Box.m_v3Min;
		input.m_oIn.m_pBoxMax = &input.m_b3Box.m_v3Max;
		for (oCDetourOffMeshLink const* link = mesh->GetOffMeshLinks().GetFirst(); link; link = link->GetNext())
			input.m_oIn.m_oLinks.Add(link->m_v3Start, link->m_v3End, link->GetFinalRadius(), link->m_bBidirectional, link->GetFlags(),
				link->GetId());
	}
}

oCRebuildTaskSet::~oCRebuildTaskSet()
{
	// Must come before the arrays go: an oCTBuffer does not free the bytes it points to.
	FreeData();
	delete[] m_aInputs;
	delete[] m_aData;
	delete[] m_aOutputs;
	delete[] m_apTiles;
}

void oCRebuildTaskSet::FreeData()
{
	for (unsigned i = 0; i < m_uCount; ++i)
	{
		if (m_aData[i].GetData())
			dtFree(m_aData[i].GetData());
		m_aData[i] = oCTBuffer<unsigned char>();
	}
}

void oCRebuildTaskSet::ExecuteRange(oCTaskSetPartition range, unsigned)
{
	// Reads the copies made at creation and the outputs gathered on the main
	// thread; writes only its own slots.
	for (unsigned i = range.m_uStart; i < range.m_uEnd; ++i)
	{
		oSInput const& input = m_aInputs[i];
		// A tile without triangles is not built. Its buffer stays empty and is handed over like
		// the others when the set is swapped in.
		if (input.m_pConfig && m_aOutputs[i].IsNotEmpty())
			m_aData[i] = oCDetourMeshTile::BuildTileMesh(*input.m_pConfig, input.m_oIn, m_aOutputs[i]);
	}
}

// --- world --------------------------------------------------------------------------

oCDetourWorld::oCDetourWorld() { dtAssertFailSetCustom(&oDetourAssertFailed); }

// Requires that meshes and area marks have been unregistered by now; crowds still alive are
// destroyed here. The loop ends because DestroyCrowd takes each one out of the list.
oCDetourWorld::~oCDetourWorld()
{
	// The meshes may be gone: the new data are dropped, nothing is swapped.
	CancelTaskSetAndWaitFinish();
	oASSERT(m_oNavMeshes.IsEmpty() && m_oAreaMarks.IsEmpty());
	while (!m_apCrowds.IsEmpty())
		DestroyCrowd(m_apCrowds.GetLast());
}

oCDetourCrowd* oCDetourWorld::CreateCrowd(oCDetourCrowdAgentSettings const& settings, unsigned maxAgents)
{
	auto* crowd = oNew<oCDetourCrowd>(*this);
	crowd->Init(settings, maxAgents);
	m_apCrowds.AddCopy(crowd);
	return crowd;
}

void oCDetourWorld::DestroyCrowd(oCDetourCrowd* crowd)
{
	// Null, or a crowd that is not in this world's list, is ignored; a second call with the same
	// pointer therefore does nothing.
	if (!crowd || !m_apCrowds.FindAndRemove(crowd))
		return;
	crowd->Term();
	oDelete(crowd);
}

// The world keeps no list of its requests, so the caller must give each one back through
// DestroyRequest.
oCDetourRequest* oCDetourWorld::CreateRequest()
{
	oCDetourRequest* request = new oCDetourRequest;
	request->_SetOwnerWorld(this);
	return request;
}

void oCDetourWorld::DestroyRequest(oCDetourRequest* request)
{
	if (!request)
		return;
	// Terminated while the owner world is still set, then detached and deleted.
	request->TerminateIfAvailable();
	request->_SetOwnerWorld(nullptr);
	delete request;
}

// A mesh already registered is ignored and not announced again. A new one goes to the front, so
// queries that stop at the first match ask the latest mesh first. Listeners are called last, when
// the mesh is both listed and attached.
void oCDetourWorld::RegisterNavMesh(oCDetourNavMeshByTiles& mesh)
{
	if (m_oNavMeshes.Contains(&mesh))
		return;
	m_oNavMeshes.InsertFirst(&mesh);
	mesh._AddToWorld(*this);
	m_oNavMeshRegistered.Call(mesh);
}

void oCDetourWorld::UnregisterNavMesh(oCDetourNavMeshByTiles& mesh)
{
	// A set in flight may hold tiles of this mesh; it is finished and swapped in while the mesh is
	// still whole.
	_WaitForRebuildTaskSetToComplete();
	if (!m_oNavMeshes.Contains(&mesh))
		return;
	m_oNavMeshes.Remove(&mesh);
	// Its tiles must not reach a later rebuild: the mesh may be destroyed.
	for (unsigned i = m_apInvalidated.GetLength(); i-- > 0;)
		if (m_apInvalidated[i]->GetMesh() == &mesh)
			m_apInvalidated.Remove(i);
	mesh._RemoveFromWorld(*this);
	m_oNavMeshUnregistered.Call(mesh);
}

// Keeps the list in rising priority, lowest first. With priorities 1, 3 and 5 in the list, a mark
// of 4 walks to 3, stops because 5 is not less than 4, and goes in between.
void oCDetourWorld::RegisterAreaMark(oCDetourAreaMark& mark)
{
	oCDetourAreaMark* first = m_oAreaMarks.GetFirst();
	if (!first || mark.HasLessPriority(*first))
	{
		m_oAreaMarks.InsertFirst(&mark);
		return;
	}
	oCDetourAreaMark* at = first;
	while (at->GetNext() && at->GetNext()->HasLessPriority(mark))
		at = at->GetNext();
	m_oAreaMarks._Insert(&mark, at->m_pNext);
}

void oCDetourWorld::UnregisterAreaMark(oCDetourAreaMark& mark)
{
	if (m_oAreaMarks.Contains(&mark))
		m_oAreaMarks.Remove(&mark);
}

// --- queries ------------------------------------------------------------------------

bool oCDetourWorld::FindFlagsFromPosition(oCVec3 const& pos, oCVec3 const& halfExtents, unsigned char& flags, unsigned& polyRef,
	oCVec3* nearest) const
{
	// The first mesh that yields a polygon and its flags wins. The results go through locals, so
	// the caller's variables change only on success.
	for (oCDetourNavMeshByTiles* mesh = m_oNavMeshes.GetFirst(); mesh; mesh = mesh->GetNext())
	{
		if (!mesh->IntersectWorldBounds(pos, halfExtents))
			continue;
		unsigned ref = 0;
		oCVec3 point;
		unsigned char value = 0;
		if (mesh->FindPolyRefFromPosition(pos, halfExtents, ref, &point) && ref && mesh->FindFlagsFromPolyRef(ref, value))
		{
			flags = value;
			polyRef = ref;
			if (nearest)
				*nearest = point;
			return true;
		}
	}
	return false;
}

bool oCDetourWorld::IsOnNavMesh(oCVec3 const& pos, oCVec3 const& halfExtents, float horizontalLimit, float verticalLimit) const
{
	bool overlapped = false, found = false;
	oCVec3 nearest;
	float climb = 0.f;
	for (oCDetourNavMeshByTiles* mesh = m_oNavMeshes.GetFirst(); mesh; mesh = mesh->GetNext())
	{
		if (!mesh->IntersectWorldBounds(pos, halfExtents))
			continue;
		overlapped = true;
		climb = mesh->GetConfig().GetWalkableClimb();
		unsigned ref = 0;
		if (!found && mesh->FindPolyRefFromPosition(pos, halfExtents, ref, &nearest) && ref)
			found = true;
	}
	if (!overlapped || !found)
		return false;
	// A vertical limit of exactly 0 asks for a walkable climb instead of a fixed distance.
	float const vertical = verticalLimit == 0.f ? climb : verticalLimit;
	float const dx = nearest.m_fX - pos.m_fX, dz = nearest.m_fZ - pos.m_fZ;
	// Height and ground distance are tested apart, limits included. From the origin, a nearest
	// point of (3, 1, 4) is 5 away on the ground and 1 in height, and passes with limits of 5 and
	// 1.
	return std::fabs(nearest.m_fY - pos.m_fY) <= vertical && std::sqrt(dx * dx + dz * dz) <= horizontalLimit;
}

oCDetourNavMeshByTiles* oCDetourWorld::GetNavMeshesWithPos(oCVec3 const& pos, oCVec3 const& halfExtents, bool includeDisabled) const
{
	for (oCDetourNavMeshByTiles* mesh = m_oNavMeshes.GetFirst(); mesh; mesh = mesh->GetNext())
		if ((includeDisabled || mesh->IsEnabled()) && mesh->IntersectWorldBounds(pos, halfExtents))
			return mesh;
	return nullptr;
}

// Takes enabled meshes built for a radius up to the one given, the opposite side from
// FindBestNavMeshForAgentRadius. Results are appended; out is not cleared.
void oCDetourWorld::GetAllNavMeshWithValidRadius(float radius, oCTVector<oCDetourNavMeshByTiles*>& out) const
{
	for (oCDetourNavMeshByTiles* mesh = m_oNavMeshes.GetFirst(); mesh; mesh = mesh->GetNext())
		if (mesh->IsEnabled() && oAgentRadius(*mesh) <= radius)
			out.AddCopy(mesh);
}

oCDetourNavMeshByTiles* oCDetourWorld::FindBestNavMeshForAgentRadius(float radius, oCVec3 const& centre, oCVec3 const& halfExtents) const
{
	oCDetourNavMeshByTiles* best = nullptr;
	for (oCDetourNavMeshByTiles* mesh = m_oNavMeshes.GetFirst(); mesh; mesh = mesh->GetNext())
	{
		float const r = oAgentRadius(*mesh);
		if (!mesh->IsEnabled() || r < radius || !mesh->IntersectWorldBounds(centre, halfExtents))
			continue;
		if (!best || r < oAgentRadius(*best))
			best = mesh;
	}
	return best;
}

// Compares addresses only and never reads the tile it is given.
bool oCDetourWorld::CheckTileExistsInAnyNavMesh(oCDetourMeshTile& tile) const
{
	for (oCDetourNavMeshByTiles* mesh = m_oNavMeshes.GetFirst(); mesh; mesh = mesh->GetNext())
		for (oCDetourMeshTile* t : mesh->GetTiles())
			if (t == &tile)
				return true;
	return false;
}

// --- area flags ---------------------------------------------------------------------

namespace
{
	template <class TBox>
	void oChangeFlags(oCTNodeList<oCDetourNavMeshByTiles> const& meshes, TBox const& box, oCDetourChangeAreaFlagsParams const& p)
	{
		for (oCDetourNavMeshByTiles* mesh = meshes.GetFirst(); mesh; mesh = mesh->GetNext())
			if (p.m_bIncludeDisabled || mesh->IsEnabled())
				mesh->ChangeAreaFlagsInBounds(box, p.m_uValue, p.m_uMask, p.m_bInsideOnly, p.m_bInflate);
	}

	// Adds up the counts of the meshes that answer. False means that none did, which differs from
	// true with a count of 0.
	template <class TBox>
	bool oCountPolygons(oCTNodeList<oCDetourNavMeshByTiles> const& meshes, TBox const& box, oCDetourAreaParams const& p, unsigned& count)
	{
		count = 0;
		bool answered = false;
		for (oCDetourNavMeshByTiles* mesh = meshes.GetFirst(); mesh; mesh = mesh->GetNext())
		{
			unsigned n = 0;
			if ((p.m_bIncludeDisabled || mesh->IsEnabled()) && mesh->CountPolygonsInBounds(box, p.m_bInsideOnly, p.m_bInflate, n))
			{
				count += n;
				answered = true;
			}
		}
		return answered;
	}
} // namespace

void oCDetourWorld::ChangeAreaFlagsInBounds(oCBox3 const& box, oCDetourChangeAreaFlagsParams const& params)
{
	oChangeFlags(m_oNavMeshes, box, params);
}

void oCDetourWorld::ChangeAreaFlagsInBounds(oCOBox3 const& box, oCDetourChangeAreaFlagsParams const& params)
{
	oChangeFlags(m_oNavMeshes, box, params);
}

bool oCDetourWorld::CountPolygonsInBounds(oCBox3 const& box, oCDetourAreaParams const& params, unsigned& count) const
{
	return oCountPolygons(m_oNavMeshes, box, params, count);
}

bool oCDetourWorld::CountPolygonsInBounds(oCOBox3 const& box, oCDetourAreaParams const& params, unsigned& count) const
{
	return oCountPolygons(m_oNavMeshes, box, params, count);
}

// --- rebuilds -----------------------------------------------------------------------

float oCDetourWorld::_LargestAgentRadius() const
{
	float margin = 0.f;
	for (oCDetourNavMeshByTiles* mesh = m_oNavMeshes.GetFirst(); mesh; mesh = mesh->GetNext())
		margin = std::max(margin, oAgentRadius(*mesh));
	return margin;
}

void oCDetourWorld::InvalidateTilesWithinBounds(oCVec3 const& min, oCVec3 const& max)
{
	// Recorded even when no mesh is registered; the list is emptied when a rebuild starts.
	m_aInvalidatedBounds.AddCopy(oSBox{min, max});
	if (m_oNavMeshes.IsEmpty())
		return;
	// Walls push walkable ground back by the agent's radius, so a change also affects tiles just
	// outside its bounds. With radii 0.4 and 0.8, a change from x 10 to 12 is searched from 9.2 to
	// 12.8, for every mesh.
	oCVec3 const margin(_LargestAgentRadius());
	oCBox3 const box{min - margin, max + margin};
	oCTVector<oCDetourMeshTile*> found;
	for (oCDetourNavMeshByTiles* mesh = m_oNavMeshes.GetFirst(); mesh; mesh = mesh->GetNext())
	{
		if (!mesh->IntersectWorldBounds(box))
			continue;
		found.Clear();
		mesh->FindTilesInBounds(box, found);
		for (oCDetourMeshTile* tile : found)
			if (!m_apInvalidated.Find(tile))
				m_apInvalidated.AddCopy(tile);
	}
}

// Starts a rebuild of all invalidated tiles. The new data are not swapped in here, even when built
// at once: they stay in m_pRebuild until ReinsertIfTaskSetFinish or
// _WaitForRebuildTaskSetToComplete takes them.
void oCDetourWorld::RebuildInvalidatedTiles(bool async)
{
	if (m_apInvalidated.IsEmpty())
		return;
	if (m_pRebuild)
	{
		// One set at a time: the invalidated tiles stay listed for a later call.
		if (async)
			return;
		CancelTaskSetAndWaitFinish();
	}
	long long const begin = oTime::GetSystemTime();
	oIDetourMeshTileTriangleBuilder& builder = GrabTriangleBuilder();
	m_pRebuild = new oCRebuildTaskSet(m_apInvalidated);
	// Triangles are gathered here, before any worker starts, because the builder reads the scene;
	// the workers then see only these outputs and the copied inputs.
	for (unsigned i = 0; i < m_pRebuild->GetCount(); ++i)
	{
		oCDetourMeshTile& tile = *m_pRebuild->GetTile(i);
		if (!tile.GetMesh())
			continue;
		oCParamInDetourTriangleBuilder in;
		in.Init(*tile.GetMesh(), tile);
		builder.Build(in, m_pRebuild->GrabOutput(i));
	}
	// Emptied before the set is started, so that tiles invalidated while it runs collect for the
	// next one.
	m_apInvalidated.Clear();
	m_aInvalidatedBounds.Clear();
	// Without workers (a tool, a test) the build runs here.
	if (async && g_oLongTermTaskScheduler.IsRunning())
	{
		g_oLongTermTaskScheduler.AddTaskSetToPipe(*m_pRebuild);
		return;
	}
	m_pRebuild->ExecuteRange(oCTaskSetPartition{0, m_pRebuild->GetCount()}, 0);
	// Building on the main thread stalls the frame: said, with what it cost.
	oReportInfo("Detour", "built %u tiles on the main thread in %.1f ms", m_pRebuild->GetCount(),
		double(oTime::GetSystemTime() - begin) / 1000.0);
	m_oRebuildFinished.Call(true);
}

// Moves each buffer from the set to its tile. The slot is emptied before the hand-over so that the
// bytes have one owner, and the data of a tile that has no mesh any more are freed here.
void oCDetourWorld::_ReinsertIntoNavMesh(oCRebuildTaskSet& set)
{
	oCTVector<oCDetourNavMeshByTiles*> swapped;
	for (unsigned i = 0; i < set.GetCount(); ++i)
	{
		oCDetourMeshTile& tile = *set.GetTile(i);
		oCTBuffer<unsigned char> data = set.GrabData(i);
		set.GrabData(i) = oCTBuffer<unsigned char>();
		if (oCDetourNavMeshByTiles* mesh = tile.GetMesh())
		{
			tile._SwapInRebuiltData(*mesh, data);
			if (!swapped.Find(mesh))
				swapped.AddCopy(mesh);
		}
		else if (data.GetData())
			dtFree(data.GetData());
	}
	// Leaves nothing for the set's destructor to free; the buffers now belong elsewhere.
	set.m_uCount = 0;
	// The tiles were built from the links as they were when the set began: a
	// link opened or closed since writes its state again.
	for (oCDetourNavMeshByTiles* mesh : swapped)
		for (oCDetourOffMeshLink const* link = mesh->GetOffMeshLinks().GetFirst(); link; link = link->GetNext())
			link->ApplyFlagsToTiles();
}

void oCDetourWorld::_DeleteRebuild()
{
	delete m_pRebuild;
	m_pRebuild = nullptr;
}

// The variant that never waits: it returns at once while workers are still busy.
void oCDetourWorld::ReinsertIfTaskSetFinish()
{
	// The scheduler's atomic count: the workers' buffers are visible once it reads 0.
	if (!m_pRebuild || !m_pRebuild->IsFinished())
		return;
	_ReinsertIntoNavMesh(*m_pRebuild);
	_DeleteRebuild();
	m_oRebuildFinished.Call(true);
}

// Drops the results. Nothing interrupts the workers, so this still waits for them: they write into
// the set's arrays, which cannot be freed earlier.
void oCDetourWorld::CancelTaskSetAndWaitFinish()
{
	if (!m_pRebuild)
		return;
	oWaitForWorkers(*m_pRebuild);
	m_pRebuild->FreeData();
	_DeleteRebuild();
	m_oRebuildFinished.Call(true);
}

// Waits as the cancel does, but keeps the results and swaps them in.
void oCDetourWorld::_WaitForRebuildTaskSetToComplete()
{
	if (!m_pRebuild)
		return;
	oWaitForWorkers(*m_pRebuild);
	_ReinsertIntoNavMesh(*m_pRebuild);
	_DeleteRebuild();
	m_oRebuildFinished.Call(true);
}

void oCDetourWorld::NotifyTileUnlinked(oCDetourMeshTile& tile)
{
	// Comes first because the running set may hold this tile; only then is it taken out of the
	// pending list, so that no later set picks it up.
	_WaitForRebuildTaskSetToComplete();
	unsigned index = 0;
	if (m_apInvalidated.Find(&tile, &index))
		m_apInvalidated.Remove(index);
}

void oCDetourWorld::RebuildAtPosition(oCVec3 const& pos)
{
	for (oCDetourNavMeshByTiles* mesh = m_oNavMeshes.GetFirst(); mesh; mesh = mesh->GetNext())
		if (mesh->IsRunTimeRebuild())
			mesh->RebuildTilesAtPosition(pos);
}

// Before the game starts, reports pairs of area marks that come close enough to touch the same
// ground, each pair once.
void oCDetourWorld::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	if (type != oSGameCheck::PreStart)
		return;
	float r = 0.f, c = 0.f;
	for (oCDetourNavMeshByTiles* mesh = m_oNavMeshes.GetFirst(); mesh; mesh = mesh->GetNext())
	{
		// Marks are widened by the largest radius plus cell width, and heightened by a cell width.
		// With radius 0.5 and cell 0.25 each side grows by 0.75, so two unscaled, aligned marks
		// are reported up to a gap of 1.5.
		r = std::max(r, oAgentRadius(*mesh) + mesh->GetConfig().GetProbeCellWidth());
		c = std::max(c, mesh->GetConfig().GetProbeCellWidth());
	}
	auto grown = [&](oCDetourAreaMark const& m) {
		// Grown in the mark's own axes, before its transform is applied, so a rotated mark grows
		// along its own sides.
		oCBox3 b = m.m_b3Box;
		b.m_v3Min -= oCVec3(r, c, r);
		b.m_v3Max += oCVec3(r, c, r);
		oCOBox3 o;
		o.m_m4Transform = *m.m_pTransform;
		o.m_b3Box = b;
		return o;
	};
	for (oCDetourAreaMark const* a = m_oAreaMarks.GetFirst(); a; a = a->GetNext())
	{
		if (oDetourIsFullMaskAndAllFlagsNull(a->m_oMask.GetFlags(), a->m_oValue.GetFlags()))
			continue;
		oCOBox3 const boxA = grown(*a);
		// Starts after a, so a pair is not reported twice and no mark meets itself.
		for (oCDetourAreaMark const* b = a->GetNext(); b; b = b->GetNext())
		{
			if (oDetourIsFullMaskAndAllFlagsNull(b->m_oMask.GetFlags(), b->m_oValue.GetFlags()) || !boxA.Intersects(grown(*b)))
				continue;
			oCTString<char> text;
			oStringBlindFormat(text, oCTStr<char>("Mark Areas intersection (please check the navMesh at the intersection) : MarkArea of '{}' <---> MarkArea of '{}'."),
				a->m_sName, b->m_sName);
			report.AddEntry(oSGameReportLevel::Error, text, 0, a->m_pGameObject)->SetCategory(oGameReportCategories::LevelDesign);
		}
	}
}

// --- scene context ------------------------------------------------------------------

void oCDetourSceneContext::StaticConstructor(oCMetaClass& meta) { meta.SetIcon(oIcons::PathFinding); }
oREGISTER_CLASS(oCDetourSceneContext)

oCDetourSceneContext::oCDetourSceneContext() : m_oStep(c_iStepPriority, oCTStrLiteral<char>("Call schedule step")) {}

oCDetourSceneContext::~oCDetourSceneContext() { oASSERT(m_oHmGenerators.IsEmpty()); }

// The scheduler is given m_oStep itself, a member of this object, so RemoveFromScene has to take
// it out before the context goes.
void oCDetourSceneContext::AddToScene(oIGameScene& scene)
{
	oIGameSceneContext::AddToScene(scene);
	m_oStep.SetPriority(c_iStepPriority);
	m_oStep.m_oCall = oCTCall1<oSTime const&>(this, &oCDetourSceneContext::_WorldUpdate);
	scene.GrabScheduler().AddStep(m_oStep);
}

void oCDetourSceneContext::RemoveFromScene(oIGameScene& scene)
{
	// The step has a scheduler only while it is added, so removing a context that was never added
	// skips this.
	if (m_oStep.GetScheduler())
		scene.GrabScheduler().RemoveStep(m_oStep);
	oIGameSceneContext::RemoveFromScene(scene);
}

void oCDetourSceneContext::PreGameStop()
{
	// Makes the first step of the next run build on the main thread again.
	m_bStarted = false;
	m_oWorld.CancelTaskSetAndWaitFinish();
}

void oCDetourSceneContext::_WorldUpdate(oSTime const&)
{
	// The set started a step ago is swapped in now, waited for if its
	// workers are late: the frame the new tiles show on (and every path
	// found after it) never depends on how busy the machine is.
	m_oWorld._WaitForRebuildTaskSetToComplete();
	// m_bStarted is false on the first step, so the tiles pending at start are built within it and
	// swapped in on the second; from then on sets go to the workers.
	m_oWorld.RebuildInvalidatedTiles(m_bStarted);
	m_bStarted = true;
}

// Null when the scene has no such context.
oCDetourSceneContext* oFindDetourContext(oIGameScene const& scene)
{
	return static_cast<oCDetourSceneContext*>(scene.FindSceneContext(oCTKindTester<oIGameSceneContext, oCDetourSceneContext>()));
}
