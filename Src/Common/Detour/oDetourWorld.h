#pragma once
// The navigation of one scene: the world that holds the scene's tiled
// navigation meshes and area marks, answers the questions that span meshes,
// and rebuilds tiles at run time; inside the scene context through which
// level objects and components find it.
//
//     oCDetourSceneContext* nav = oFindDetourContext(scene);
//     if (nav) nav->GrabWorld().InvalidateTilesWithinBounds(min, max);
//
// Rebuilds: tiles invalidated during a frame wait in a list (each once); the
// context's scene step (-4800) swaps in the rebuild it started at the step
// before (waiting for its workers if they are late), then starts the next:
// the builder gathers every tile's triangles on the main thread, the Recast
// builds run on the long-term scheduler's workers (in line on the first
// step after a start) while the rest of the frame runs, and the next step
// swaps the data in. One rebuild is in flight at a time; the hand-over is
// the task set's pending count, no lock. Everything else is main thread
// only.

#include "Basis/oGameScene.h"
#include "Detour/Build/oDetourBuildTileMesh.h"
#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Marks/oDetourAreaMark.h"
#include "Kernel/Containers/oList.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Runtime/oSignal.h"
#include "Math/Vectors/oVec.h"
#include "Threading/oScheduler.h"
#include "Threading/oTaskScheduler.h"

class oCDetourCrowd;
class oCDetourCrowdAgentSettings;
class oCDetourHmGenerator;
class oCDetourMeshTile;
class oCDetourNavMesh;
class oCDetourNavMeshByTiles;
class oCDetourRequest;
class oCGameReport;

// Supplies the triangles of the tiles the world rebuilds; the game installs
// its own (it knows which level geometry walks). Builders read the scene:
// main thread only.
class oIDetourMeshTileTriangleBuilder
{
public:
	virtual ~oIDetourMeshTileTriangleBuilder() = default;
	// Fills out with the tile's triangles and marks.
	virtual void Build(oCParamInDetourTriangleBuilder& in, oCParamOutDetourTriangleBuilder& out) = 0;
	// A folder "Detour_<labels>": flags = every flag whose (non-empty)
	// label occurs in the name, true. Any other name: false, flags kept.
	virtual bool TryComputeFlagsFromGoFolderName(oCTStr<char> const& folder, unsigned char& flags);
	// The builder of a world without one: gathers nothing (no scene).
	static oIDetourMeshTileTriangleBuilder& Null();

	// The scene it serves, set by its owner (null: none).
	void SetScene(oIGameScene* scene) { m_pScene = scene; }
	oIGameScene* GetScene() const { return m_pScene; }

private:
	oIGameScene* m_pScene = nullptr;
};

class oCNullDetourMeshTileTriangleBuilder : public oIDetourMeshTileTriangleBuilder
{
public:
	void Build(oCParamInDetourTriangleBuilder&, oCParamOutDetourTriangleBuilder&) override {}
};

// One rebuild: the tiles, what the builder gathered for each on the main
// thread, and the data each worker range builds into its own slots.
class oCRebuildTaskSet : public oITaskSet
{
public:
	explicit oCRebuildTaskSet(oCTVector<oCDetourMeshTile*> const& tiles);
	~oCRebuildTaskSet() override;
	void ExecuteRange(oCTaskSetPartition range, unsigned threadIndex) override;

	unsigned GetCount() const { return m_uCount; }
	oCDetourMeshTile* GetTile(unsigned i) const { return m_apTiles[i]; }
	oCParamOutDetourTriangleBuilder& GrabOutput(unsigned i) { return m_aOutputs[i]; }
	oCTBuffer<unsigned char>& GrabData(unsigned i) { return m_aData[i]; }
	// Frees every built buffer still held.
	void FreeData();

private:
	friend class oCDetourWorld;
	// Per tile, copied on the main thread at creation: links may change
	// while workers build.
	struct oSInput
	{
		oCDetourNavMeshConfig const* m_pConfig = nullptr;
		oCParamInBuildTileMesh m_oIn;
		oCBox3 m_b3Box{oCVec3(0.f), oCVec3(0.f)};
	};
	unsigned m_uCount = 0;
	oCDetourMeshTile** m_apTiles = nullptr;
	oCParamOutDetourTriangleBuilder* m_aOutputs = nullptr;
	oCTBuffer<unsigned char>* m_aData = nullptr;
	oSInput* m_aInputs = nullptr;
};

class oCDetourWorld
{
public:
	struct oSBox
	{
		oCVec3 m_v3Min;
		oCVec3 m_v3Max;
	};

	oCDetourWorld();
	oCDetourWorld(oCDetourWorld const&) = delete;
	oCDetourWorld& operator=(oCDetourWorld const&) = delete;
	// Finishes a rebuild in flight; meshes and marks should have left.
	~oCDetourWorld();

	// --- requests ----------------------------------------------------------------------
	oCDetourRequest* CreateRequest();
	void DestroyRequest(oCDetourRequest* request);

	// --- registry ----------------------------------------------------------------------
	// At the front: the latest registered is visited first.
	void RegisterNavMesh(oCDetourNavMeshByTiles& mesh);
	// Finishes a rebuild in flight first (its tiles are swapped in).
	void UnregisterNavMesh(oCDetourNavMeshByTiles& mesh);
	oCTNodeList<oCDetourNavMeshByTiles> const& GetNavMeshes() const { return m_oNavMeshes; }
	void RegisterAreaMark(oCDetourAreaMark& mark);
	void UnregisterAreaMark(oCDetourAreaMark& mark);
	oCTNodeList<oCDetourAreaMark> const& GetAreaMarks() const { return m_oAreaMarks; }

	// A scene that plays levels (not one that bakes them) leaves out a
	// level's multi-tile mesh that holds nothing to walk on (no tile baked,
	// stored tiles refused): it stays out of the registry, as if the level
	// had none, and is counted here while its object is registered.
	void SetLeavesOutUnusableNavMeshes(bool on) { m_bLeaveOutUnusable = on; }
	bool LeavesOutUnusableNavMeshes() const { return m_bLeaveOutUnusable; }
	void _CountUnusableNavMesh(int delta) { m_iUnusableNavMeshes += delta; }
	bool HasUnusableNavMesh() const { return m_iUnusableNavMeshes > 0; }

	// Not owned: the installer keeps it alive while installed (null: none).
	void SetTriangleBuilder(oIDetourMeshTileTriangleBuilder* builder) { m_pTriangleBuilder = builder; }
	oIDetourMeshTileTriangleBuilder* GetTriangleBuilder() const { return m_pTriangleBuilder; }
	oIDetourMeshTileTriangleBuilder& GrabTriangleBuilder() const
	{
		return m_pTriangleBuilder ? *m_pTriangleBuilder : oIDetourMeshTileTriangleBuilder::Null();
	}

	// --- queries over meshes (outputs untouched when nothing answers) ------------------
	bool FindFlagsFromPosition(oCVec3 const& pos, oCVec3 const& halfExtents, unsigned char& flags, unsigned& polyRef, oCVec3* nearest) const;
	// verticalLimit 0: the walkable climb of the last overlapping mesh.
	bool IsOnNavMesh(oCVec3 const& pos, oCVec3 const& halfExtents, float horizontalLimit, float verticalLimit) const;
	oCDetourNavMeshByTiles* GetNavMeshesWithPos(oCVec3 const& pos, oCVec3 const& halfExtents, bool includeDisabled) const;
	void GetAllNavMeshWithValidRadius(float radius, oCTVector<oCDetourNavMeshByTiles*>& out) const;
	// The enabled mesh over the box with the smallest agent radius not below
	// radius (equal radii: the latest registered).
	oCDetourNavMeshByTiles* FindBestNavMeshForAgentRadius(float radius, oCVec3 const& centre, oCVec3 const& halfExtents) const;
	bool CheckTileExistsInAnyNavMesh(oCDetourMeshTile& tile) const;

	// --- area flags over meshes (enabled ones, or all when the parameters say) ---------
	void ChangeAreaFlagsInBounds(oCBox3 const& box, oCDetourChangeAreaFlagsParams const& params);
	void ChangeAreaFlagsInBounds(oCOBox3 const& box, oCDetourChangeAreaFlagsParams const& params);
	// count: the sum over the meshes; true when one answered.
	bool CountPolygonsInBounds(oCBox3 const& box, oCDetourAreaParams const& params, unsigned& count) const;
	bool CountPolygonsInBounds(oCOBox3 const& box, oCDetourAreaParams const& params, unsigned& count) const;

	// --- rebuilds ----------------------------------------------------------------------
	void InvalidateTilesWithinBounds(oCVec3 const& min, oCVec3 const& max);
	oCTVector<oCDetourMeshTile*> const& GetInvalidatedTiles() const { return m_apInvalidated; }
	// The boxes asked since a rebuild last started, as given (what changed,
	// for displays and their callers' checks); kept while no tile is found.
	oCTVector<oSBox> const& GetInvalidatedBounds() const { return m_aInvalidatedBounds; }
	// async false: built on the calling thread now (a set in flight is
	// cancelled), swapped in by the next ReinsertIfTaskSetFinish.
	void RebuildInvalidatedTiles(bool async);
	void ReinsertIfTaskSetFinish();
	// Waits, drops the new data and keeps the old tiles.
	void CancelTaskSetAndWaitFinish();
	// Waits for the set in flight and swaps it in (none: nothing).
	void _WaitForRebuildTaskSetToComplete();
	// A tile leaves its mesh: the set in flight is finished first.
	void NotifyTileUnlinked(oCDetourMeshTile& tile);
	void RebuildAtPosition(oCVec3 const& pos);
	oCRebuildTaskSet const* GetRebuildTaskSet() const { return m_pRebuild; }

	// Mark-intersection entries (check type 0 only).
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const;

	// --- the untiled mesh and its crowds --------------------------------------------------
	// One slot, filled by the first untiled mesh object of the scene (not owned).
	void SetUntiledNavMesh(oCDetourNavMesh* mesh) { m_pUntiledNavMesh = mesh; }
	oCDetourNavMesh* GetUntiledNavMesh() const { return m_pUntiledNavMesh; }
	// Made, initialised and listed (settings not owned); destroyed with
	// DestroyCrowd or the world.
	oCDetourCrowd* CreateCrowd(oCDetourCrowdAgentSettings const& settings, unsigned maxAgents);
	void DestroyCrowd(oCDetourCrowd* crowd);
	oCTVector<oCDetourCrowd*> const& GetCrowds() const { return m_apCrowds; }

	oCTCallSignal1<oCDetourNavMeshByTiles const&> m_oNavMeshRegistered;
	oCTCallSignal1<oCDetourNavMeshByTiles const&> m_oNavMeshUnregistered;
	oCTCallSignal1<bool> m_oRebuildFinished;

private:
	void _ReinsertIntoNavMesh(oCRebuildTaskSet& set);
	void _DeleteRebuild();
	float _LargestAgentRadius() const;

	oCRebuildTaskSet* m_pRebuild = nullptr;
	oIDetourMeshTileTriangleBuilder* m_pTriangleBuilder = nullptr;
	oCTNodeList<oCDetourNavMeshByTiles> m_oNavMeshes;
	oCTNodeList<oCDetourAreaMark> m_oAreaMarks;
	oCTVector<oCDetourMeshTile*> m_apInvalidated;
	oCTVector<oSBox> m_aInvalidatedBounds;
	oCDetourNavMesh* m_pUntiledNavMesh = nullptr;
	oCTVector<oCDetourCrowd*> m_apCrowds;
	int m_iUnusableNavMeshes = 0;
	bool m_bLeaveOutUnusable = false;
};

class oCDetourSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCDetourSceneContext, oIGameSceneContext, 23044924)
public:
	static constexpr int c_iStepPriority = -4800;

	oCDetourSceneContext();
	~oCDetourSceneContext() override;

	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override { m_oWorld.GameCheck(type, report); }
	void AddToScene(oIGameScene& scene) override;
	void RemoveFromScene(oIGameScene& scene) override;
	void PreGameStart() override { m_bStarted = false; }
	void PreGameStop() override;

	// The scene step: swap the last step's rebuild in, then start the next.
	void _WorldUpdate(oSTime const& time);
	bool IsStarted() const { return m_bStarted; }

	oCDetourWorld& GrabWorld() { return m_oWorld; }
	oCDetourWorld const& GetWorld() const { return m_oWorld; }
	// The height-map generators of the scene's terrains (latest first);
	// they leave before the context goes.
	oCTNodeList<oCDetourHmGenerator>& GrabHmGenerators() { return m_oHmGenerators; }
	oCTNodeList<oCDetourHmGenerator> const& GetHmGenerators() const { return m_oHmGenerators; }

private:
	oCDetourWorld m_oWorld;
	oCTNodeList<oCDetourHmGenerator> m_oHmGenerators;
	oCCallScheduleStep m_oStep;
	bool m_bStarted = false;
};

// The navigation context of a scene, or null when it has none.
oCDetourSceneContext* oFindDetourContext(oIGameScene const& scene);
