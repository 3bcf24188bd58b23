// The collectors of level-object components and the engine's builder.
#include "Detour/Build/oDetourCollect.h"
#include "Detour/Build/oDetourDefaultTriangleBuilder.h"

#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Meshes/oGoCptGeometry.h"
#include "PhysicsGame/oCollisionMesh.h"
#include "PhysicsGame/oGoCptStaticShapeList.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Spatial/o3dShapeList.h"

namespace
{
	// Its collision mesh, loaded (not the stand-in of a missing file).
	oCCollisionMesh const* oLoadedMesh(oCGoCptStaticShapeList const& cpt)
	{
		oCCollisionMesh const* mesh = cpt.GetHeldMesh();
		return mesh && !mesh->IsDefaultLoaded() ? mesh : nullptr;
	}

	// Takes the owner's initial rotation and position with a scale of 1; the component's own scale
	// enters through oDetourComputeShapeListPlacement.
	oCMatrix4 oOwnerPlacement(oCGoCptStaticShapeList const& cpt)
	{
		oCMatrix4 m;
		if (oCGameObject const* owner = cpt.GetOwnerGo())
			m.SetPlacement(owner->GetInitialRot(), oCVec3(1.f, 1.f, 1.f), owner->GetInitialPos());
		return m;
	}

	bool oOverlaps(oCBox3 const& a, oCBox3 const& b)
	{
		// Bounds are inclusive: a box ending at x = 10 overlaps a tile starting at x = 10, so a
		// box on the border of two tiles reaches both.
		return a.m_v3Min.m_fX <= b.m_v3Max.m_fX && a.m_v3Max.m_fX >= b.m_v3Min.m_fX && a.m_v3Min.m_fY <= b.m_v3Max.m_fY &&
			   a.m_v3Max.m_fY >= b.m_v3Min.m_fY && a.m_v3Min.m_fZ <= b.m_v3Max.m_fZ && a.m_v3Max.m_fZ >= b.m_v3Min.m_fZ;
	}

	void oAddHole(oCBox3 const& box, oCParamOutDetourTriangleBuilder& out) { out.AddMarkArea(box, 0, oCDetourFlagSet::c_uAllFlags); }

	// The offset acts before the placement, so it is scaled and turned with the component: with a
	// scale of 2 and no rotation, an offset of (0, 1, 0) lands 2 units above the owner's position.
	oCMatrix4 oAtOffset(oCMatrix4 const& placement, oCVec3 const& offset)
	{
		oCMatrix4 local;
		local.SetTranslation(offset);
		oCMatrix4 m;
		m.Mul(placement, local);
		return m;
	}
} // namespace

// The shape-list collectors that build triangles, and the one that makes a box-shaped hole, place
// their component through here, so a change shifts them together. The component's scale acts
// first, then the owner's initial rotation and position, then the optional extra matrix. Without
// an owner the scale still applies, about the origin.
oCMatrix4 oDetourComputeShapeListPlacement(oCGoCptStaticShapeList const& cpt, oCMatrix4 const* extra)
{
	oCMatrix4 m;
	if (oCGameObject const* owner = cpt.GetOwnerGo())
		m.SetPlacement(owner->GetInitialRot(), cpt.GetScale(), owner->GetInitialPos());
	else
		m.SetPlacement(oCQuaternion::Identity, cpt.GetScale(), oCVec3::Null);
	if (!extra)
		return m;
	oCMatrix4 placed;
	placed.Mul(*extra, m);
	return placed;
}

// Differs from the manual form only by the guard: without a collision mesh resource nothing is
// added. The box and its emptiness test come from the manual form, so a change there reaches both.
void oDetourCollectMeshesTransformsForShapeListAsAutoBox(oCGoCptStaticShapeList const& cpt, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags, oCMatrix4 const* extra)
{
	if (!cpt.m_rCollisionMesh.IsEmpty())
		oDetourCollectMeshesTransformsForShapeListAsManualBox(cpt, in, out, flags, extra);
}

void oDetourCollectMeshesTransformsForShapeListAsManualBox(oCGoCptStaticShapeList const& cpt, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags, oCMatrix4 const* extra)
{
	oCBox3 const& box = cpt.GetLocalBoundingBox();
	// An empty box has its minimum above its maximum, and x alone is read as the sign of it; a
	// flat box with equal ends passes.
	if (box.m_v3Min.m_fX > box.m_v3Max.m_fX)
		return; // no box measured
	oDetourCollectAddBox(oDetourComputeShapeListPlacement(cpt, extra), box, in, out, flags);
}

void oDetourCollectMeshesTransformsForShapeListAsAutoCylinder(oCGoCptStaticShapeList const& cpt, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags, oCMatrix4 const* extra, unsigned minSegments, unsigned maxSegments)
{
	if (cpt.m_rCollisionMesh.IsEmpty())
		return;
	oDetourCollectAddTube(oAtOffset(oDetourComputeShapeListPlacement(cpt, extra), cpt.GetAutoCenter()), cpt.GetAutoRadius(),
		cpt.GetAutoHalfHeight(), in, out, flags, minSegments, maxSegments);
}

// Needs no collision mesh resource, unlike the automatic form. The negated comparisons also turn
// away a size that is NaN.
void oDetourCollectMeshesTransformsForShapeListAsManualCylinder(oCGoCptStaticShapeList const& cpt, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags, oCMatrix4 const* extra, unsigned minSegments, unsigned maxSegments)
{
	// A size never set or measured makes no tube.
	if (!(cpt.m_fManualRadius > 0.f) || !(cpt.m_fManualHalfHeight > 0.f))
		return;
	oDetourCollectAddTube(oAtOffset(oDetourComputeShapeListPlacement(cpt, extra), cpt.m_v3ManualOffset), cpt.m_fManualRadius,
		cpt.m_fManualHalfHeight, in, out, flags, minSegments, maxSegments);
}

void oDetourCollectMeshesTransformsForShapeList(oCGoCptStaticShapeList const& cpt, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags, oCMatrix4 const* extra)
{
	if (oCCollisionMesh const* mesh = oLoadedMesh(cpt))
		oDetourCollectAddShapeList(oDetourComputeShapeListPlacement(cpt, extra), mesh->GetShapes(), in, out, flags);
}

// Makes one hole per shape, so the space between the boxes of a component's shapes stays unmarked.
void oDetourCollectMarkAreaFromShapeList(oCGoCptStaticShapeList const& cpt, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out)
{
	oCCollisionMesh const* mesh = oLoadedMesh(cpt);
	if (!mesh)
		return;
	oCMatrix4 const placement = oOwnerPlacement(cpt);
	for (oI3dShape const* shape = mesh->GetShapes().GetFirst(); shape; shape = shape->GetNext())
	{
		// Must start from the empty box, since the shape only extends what it is given; a box at
		// zero would pull the origin into the hole.
		oCBox3 local = oCBox3::Empty;
		shape->ExtendBoundingBox(local);
		// The hole is axis-aligned in the world, so a turned shape marks more than its footprint:
		// a square of 2 by 2 units turned 45 degrees about y marks about 2.83 by 2.83.
		oCBox3 world;
		world.Transform(placement, local.m_v3Min, local.m_v3Max);
		if (in._IsInInflatedTileBounds(world))
			oAddHole(world, out);
	}
}

void oDetourCollectMarkAreaFromShapeListAsBox(oCGoCptStaticShapeList const& cpt, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out)
{
	oCBox3 const& local = cpt.GetLocalBoundingBox();
	if (local.m_v3Min.m_fX > local.m_v3Max.m_fX)
		return;
	oCBox3 world;
	world.Transform(oDetourComputeShapeListPlacement(cpt, nullptr), local.m_v3Min, local.m_v3Max);
	if (oOverlaps(world, in.m_b3TileBox))
		oAddHole(world, out);
}

void oDetourCollectMeshesTransformsForCptGeo(oCGoCptGeometry const& cpt, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags)
{
	oCGraphic3dObject const* graphic = cpt.GetGraphicObject();
	oCBasic3dGraphNode const* node = cpt.GetNode();
	oCGeometry const* geometry = graphic ? graphic->GetGeometry().Get() : nullptr;
	if (!geometry || !node || !in._IsInInflatedTileBounds(cpt.GetWorldBox()))
		return;
	oCMatrix4 const& world = node->GetWorldTransform();
	for (oCTResourcePtr<oCMesh> const& mesh : geometry->GetMeshes())
	{
		oCMeshBuffer const* buffer = mesh ? mesh->GetMeshBuffer().Get() : nullptr;
		if (!buffer || buffer->GetMeshes().GetInstances().IsEmpty())
			continue;
		// Only the first instance of a buffer is collected, and the empty check above must stay
		// ahead of this index.
		oCTriangleMeshInstances::oSInstance const& single = buffer->GetMeshes().GetInstances()[0];
		oCMatrix4 placed;
		placed.Mul(world, single.m_oMatrix);
		oCBox3 box;
		box.Transform(world, buffer->GetBBox().m_v3Min, buffer->GetBBox().m_v3Max);
		if (single.m_pMesh && single.m_pMesh->GetNbTriangles() && in._IsInInflatedTileBounds(box))
			out.AddMesh(*single.m_pMesh, placed, flags, false, true);
	}
}

// --- the engine's builder ----------------------------------------------------------------------

void oCDetourMeshTileTriangleBuilderDefault::Build(oCParamInDetourTriangleBuilder& in, oCParamOutDetourTriangleBuilder& out)
{
	oIGameScene* scene = GetScene();
	if (!scene || !in.m_pMesh)
		return;
	// Marks are added before the scene's type is tested, so they apply even in a scene that is no
	// oCGameScene.
	if (oCDetourSceneContext const* context = oFindDetourContext(*scene))
	{
		// The tile becomes an oriented box with an identity transform, so that a turned mark is
		// tested by its real extent and not by a wider box around it.
		oCOBox3 tile;
		tile.m_m4Transform = oCMatrix4::Identity;
		tile.m_b3Box = in.m_b3TileBox;
		for (oCDetourAreaMark const* mark = context->GetWorld().GetAreaMarks().GetFirst(); mark; mark = mark->GetNext())
		{
			oCOBox3 box;
			box.m_m4Transform = *mark->m_pTransform;
			box.m_b3Box = mark->m_b3Box;
			if (box.Intersects(tile))
				out.AddMarkArea(*mark);
		}
	}
	oCGameScene const* gameScene = dynamic_cast<oCGameScene const*>(scene);
	if (!gameScene)
		return;
	// When set, geometry components are left out and shape lists count whatever their folder; a
	// list in CollisionHole still makes holes in that mode.
	bool const all = in.m_pMesh->GetAllStaticShapes();
	for (oCGameObject const* object : gameScene->GetGameObjects())
	{
		oCTString<char> const& folder = object->GetTvFolderName();
		bool const hole = folder.Equals(oCTStrLiteral<char>("CollisionHole"));
		bool const taken = all || hole || folder.Equals(oCTStrLiteral<char>("CollisionSol"));
		for (oCGoComponent const* component : object->GetComponents())
		{
			if (oCGoCptGeometry const* geo = all ? nullptr : dynamic_cast<oCGoCptGeometry const*>(component))
			{
				// Three outcomes: a folder name that yields no flag set skips the component, a
				// non-zero set collects its triangles with those flags, and a set of 0 marks its
				// world box as a hole.
				unsigned char flags = 0;
				if (!TryComputeFlagsFromGoFolderName(folder, flags))
					continue;
				if (flags)
					oDetourCollectMeshesTransformsForCptGeo(*geo, in, out, flags);
				else if (geo->GetGraphicObject())
					oAddHole(geo->GetWorldBox(), out);
				continue;
			}
			oCGoCptStaticShapeList const* list = taken ? dynamic_cast<oCGoCptStaticShapeList const*>(component) : nullptr;
			if (!list)
				continue;
			// Shape type 0 goes through the component's bounding box, other types through the
			// shapes of its mesh, for holes and walkable lists alike.
			bool const box = list->GetShapeType() == 0;
			if (hole)
				box ? oDetourCollectMarkAreaFromShapeListAsBox(*list, in, out) : oDetourCollectMarkAreaFromShapeList(*list, in, out);
			else if (box)
				oDetourCollectMeshesTransformsForShapeListAsAutoBox(*list, in, out, c_uWalkableFlags);
			else
				oDetourCollectMeshesTransformsForShapeList(*list, in, out, c_uWalkableFlags);
		}
	}
}
