#pragma once
// The navigation of one scene: the world that holds the scene's navigation
// meshes and rebuilds their tiles, inside the scene context through which
// level objects and components find it.
//
//     auto* nav = static_cast<oCDetourSceneContext*>(
//         scene.FindSceneContext(oCTKindTester<oIGameSceneContext, oCDetourSceneContext>()));
//     if (nav) nav->GrabWorld().InvalidateTilesWithinBounds(min, max);
//
// Only the entry point of the rebuild is here: the world records the boxes
// it is asked to rebuild, in order, for the rebuild to take once navigation
// meshes exist. Main thread only.

#include "Basis/oGameScene.h"
#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"

// Supplies the triangles of the tiles the world rebuilds; the game installs
// its own (it knows which level geometry walks).
class oIDetourMeshTileTriangleBuilder
{
public:
	virtual ~oIDetourMeshTileTriangleBuilder() = default;
	// Fills out with the tile's triangles and marks; gathers nothing here.
	virtual void Build(oCParamInDetourTriangleBuilder& in, oCParamOutDetourTriangleBuilder& out) {}
};

class oCDetourWorld
{
public:
	struct oSBox
	{
		oCVec3 m_v3Min;
		oCVec3 m_v3Max;
	};

	oCDetourWorld() = default;
	oCDetourWorld(oCDetourWorld const&) = delete;
	oCDetourWorld& operator=(oCDetourWorld const&) = delete;

	// Asks for a rebuild of every tile touching the box (corners as given).
	void InvalidateTilesWithinBounds(oCVec3 const& min, oCVec3 const& max) { m_aInvalidated.AddCopy(oSBox{min, max}); }
	// The boxes asked since the last clear, oldest first.
	oCTVector<oSBox> const& GetInvalidatedBounds() const { return m_aInvalidated; }
	void ClearInvalidatedBounds() { m_aInvalidated.Clear(); }

	// Not owned: the installer keeps it alive while installed (null: none).
	void SetTriangleBuilder(oIDetourMeshTileTriangleBuilder* builder) { m_pTriangleBuilder = builder; }
	oIDetourMeshTileTriangleBuilder* GetTriangleBuilder() const { return m_pTriangleBuilder; }

private:
	oCTVector<oSBox> m_aInvalidated;
	oIDetourMeshTileTriangleBuilder* m_pTriangleBuilder = nullptr;
};

class oCDetourSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCDetourSceneContext, oIGameSceneContext, 23044924)
public:
	oCDetourSceneContext() = default;

	oCDetourWorld& GrabWorld() { return m_oWorld; }
	oCDetourWorld const& GetWorld() const { return m_oWorld; }

private:
	oCDetourWorld m_oWorld;
};

// The navigation context of a scene, or null when it has none.
oCDetourSceneContext* oFindDetourContext(oIGameScene const& scene);
