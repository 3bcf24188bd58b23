#pragma once
// The triangle builders' toolbox: turns the level's shapes (boxes, tubes,
// spheres, shape lists, physics objects, the physics terrain) into triangle
// meshes of a builder's output for one tile, each with its area-flag byte
// (0: not walkable), and shape lists into area marks.
//
//     oCParamInDetourTriangleBuilder in;
//     in.Init(mesh, tile);
//     oDetourCollectAddBox(matrix, box, in, out, 6);   // nothing outside the tile's reach
//     oDetourBuildTileMeshFromPhysicObjects(*physics, masks, in, out);
//
// Every collector tests the shape's world box against the tile box grown
// by the mesh's agent radius and a cell, and adds nothing outside it. New
// meshes belong to the output, matrices are copied. Main thread only: the
// physics collection keeps its tile in process-wide state while its query
// runs.

#include <cstdint>

#include "Detour/Build/oDetourTriangleBuilderOutput.h"

class oC3dShapeList;
class oCGameObject;
class oIPhysicObject;
class oIPhysicTerrain;
class oIPhysicWorld;
class oCDetourSceneContext;

// Segments of a sphere (both directions) and of a tube (around):
// clamp(floor(2 x radius), min, max).
unsigned oDetourComputeSegments(float radius, unsigned minSegments, unsigned maxSegments);
constexpr unsigned c_uDetourSphereSegmentsMin = 8, c_uDetourSphereSegmentsMax = 25;
constexpr unsigned c_uDetourTubeSegmentsMin = 8, c_uDetourTubeSegmentsMax = 50;

// --- primitives (local shapes placed by a matrix) ------------------------------------------
void oDetourCollectAddBox(oCMatrix4 const& matrix, oCBox3 const& box, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags);
// From -halfExtents to +halfExtents at the object's initial position and rotation.
void oDetourCollectAddBox(oCGameObject const& object, oCVec3 const& halfExtents, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags);
// Along +Y from -halfHeight to +halfHeight.
void oDetourCollectAddTube(oCMatrix4 const& matrix, float radius, float halfHeight, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags, unsigned minSegments = c_uDetourTubeSegmentsMin,
	unsigned maxSegments = c_uDetourTubeSegmentsMax);
void oDetourCollectAddSphere(oCMatrix4 const& matrix, float radius, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags, unsigned minSegments = c_uDetourSphereSegmentsMin,
	unsigned maxSegments = c_uDetourSphereSegmentsMax);
// Every shape under matrix x its own: cylinders as tubes, spheres, triangle
// meshes (referenced, not owned) and anything else as a box of half its
// extent about the shape's origin.
void oDetourCollectAddShapeList(oCMatrix4 const& matrix, oC3dShapeList const& list, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags);

// --- physics objects -----------------------------------------------------------------------
// Once per object and output (FlagBtPrimitive): boxes, cylinders, spheres,
// shape lists (static and ghost) and the terrain; capsules, dynamic bodies
// and characters add nothing.
void oDetourCollectAddPhysicObject(oIPhysicObject const& object, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags);
// The terrain's triangles inside the grown tile box, placed at the terrain.
void oDetourCollectPhysicTerrain(oIPhysicTerrain const& terrain, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags);

// The masks of a physics collection, in collision flags (filter groups).
struct oSDetourPhysicMasks
{
	uint16_t m_uFilter = 0;     // the query looks at objects in these groups
	uint16_t m_uIgnore = 0;     // skipped
	uint16_t m_uHole = 0;       // collected with area 0 (they cut the surface)
	uint16_t m_uNavMesh = 0;    // collected with m_uDetourFlags, unless a hole
	uint8_t m_uDetourFlags = 0; // the others: area 0 (they take room only)
};

// The physics objects overlapping the tile box grown on x and z, each by
// its flags (see oSDetourPhysicMasks). Main thread only.
void oDetourBuildTileMeshFromPhysicObjects(oIPhysicWorld& world, oSDetourPhysicMasks const& masks, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out);
// Every enabled height-map generator of the context, in its list order.
void oDetourBuildTileMeshFromHeightmaps(oCDetourSceneContext const& context, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out);

// --- level-object components -------------------------------------------------------------
// Placed by the owner's initial rotation, the component's scale and the
// owner's initial position, then by extra when given.
class oCGoCptStaticShapeList;
class oCGoCptGeometry;
oCMatrix4 oDetourComputeShapeListPlacement(oCGoCptStaticShapeList const& cpt, oCMatrix4 const* extra);
// A box over the component's box: when it names its collision mesh (auto),
// always (manual).
void oDetourCollectMeshesTransformsForShapeListAsAutoBox(oCGoCptStaticShapeList const& cpt, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags, oCMatrix4 const* extra = nullptr);
void oDetourCollectMeshesTransformsForShapeListAsManualBox(oCGoCptStaticShapeList const& cpt, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags, oCMatrix4 const* extra = nullptr);
// A tube at the fitted (auto, when it names its mesh) or manual offset, radius and half height.
void oDetourCollectMeshesTransformsForShapeListAsAutoCylinder(oCGoCptStaticShapeList const& cpt, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags, oCMatrix4 const* extra = nullptr, unsigned minSegments = c_uDetourTubeSegmentsMin,
	unsigned maxSegments = c_uDetourTubeSegmentsMax);
void oDetourCollectMeshesTransformsForShapeListAsManualCylinder(oCGoCptStaticShapeList const& cpt, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags, oCMatrix4 const* extra = nullptr, unsigned minSegments = c_uDetourTubeSegmentsMin,
	unsigned maxSegments = c_uDetourTubeSegmentsMax);
// The shapes of its collision mesh, when loaded.
void oDetourCollectMeshesTransformsForShapeList(oCGoCptStaticShapeList const& cpt, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags, oCMatrix4 const* extra = nullptr);
// Holes (marks clearing all six flags): one per shape of the loaded mesh
// whose world box meets the grown tile box; or one over the component's
// box when it meets the tile box itself.
void oDetourCollectMarkAreaFromShapeList(oCGoCptStaticShapeList const& cpt, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out);
void oDetourCollectMarkAreaFromShapeListAsBox(oCGoCptStaticShapeList const& cpt, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out);
// The sub-meshes of the component's geometry whose world box meets the
// grown tile box, each its (processor-side) triangle mesh under the
// geometry's world matrix (copied: the object may move while a worker
// builds). Nothing without a graphic object or when the component's world
// box is out of reach.
void oDetourCollectMeshesTransformsForCptGeo(oCGoCptGeometry const& cpt, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags);
