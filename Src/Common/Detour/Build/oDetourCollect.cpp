/*
 * Turns shapes into triangle meshes of a builder's output, each with an area byte, for one tile at
 * a time. Physics objects and shape lists are broken down to the box, tube and sphere collectors,
 * which reject a shape by its world box before allocating anything. A physics query reaches this
 * code through a callback that finds its tile in g_oCollection, so that state must be set before
 * the query and cleared after it. Meshes created here pass to the output, while those of shape
 * lists are only referenced.
 */
#include "Detour/Build/oDetourCollect.h"

#include <algorithm>
#include <cmath>

#include "Detour/Build/oDetourHmGenerator.h"
#include "Detour/oDetourWorld.h"
#include "Engine/Objects/oGameObject.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Runtime/oAssert.h"
#include "Kernel/Runtime/oThread.h"
#include "Physics/oPhysicObject.h"
#include "Physics/oPhysicTerrain.h"
#include "Physics/oPhysicWorld.h"
#include "Spatial/o3dShapeList.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	oCColor const c_oWhite(1.f, 1.f, 1.f, 1.f);

	oCBox3 oWorldBox(oCMatrix4 const& matrix, oCBox3 const& local)
	{
		oCBox3 box;
		box.Transform(matrix, local.m_v3Min, local.m_v3Max);
		return box;
	}

	// The matrix of a rigid object with its per-axis scale on its axes.
	oCMatrix4 oScaledTransform(oIRigidObject const& object)
	{
		oCMatrix4 m;
		object.GetTransform(m);
		// The scale goes onto the axes and leaves the translation alone: a scale of (2, 1, 1)
		// doubles lengths along the object's own right axis, however it is turned.
		oCVec3 const& s = object.GetLocalScaling();
		m.SetRight(m.GetRight() * s.m_fX);
		m.SetUp(m.GetUp() * s.m_fY);
		m.SetAt(m.GetAt() * s.m_fZ);
		return m;
	}

	// The tile of the physics query in flight: the overlap callback has only
	// a user pointer, and one tile is collected at a time on the main thread.
	struct oSPhysicCollection
	{
		// A null pointer here also means that no collection is running.
		oSDetourPhysicMasks const* m_pMasks = nullptr;
		oCParamInDetourTriangleBuilder const* m_pIn = nullptr;
		oCParamOutDetourTriangleBuilder* m_pOut = nullptr;
	};
	oSPhysicCollection g_oCollection;

	// Called once for each object the query reports; sorts it by its filter groups and passes it
	// on with its area byte.
	void oHandleContact(oIPhysicObject& object, void*)
	{
		oSPhysicCollection const& c = g_oCollection;
		if (!c.m_pMasks)
			return;
		uint16_t const flags = object.GetFilter().GetGroup();
		// Ignore is tested first and beats the other masks.
		if (flags & c.m_pMasks->m_uIgnore)
			return;
		// A hole beats the nav-mesh mask. With hole 0x2, nav-mesh 0x6 and Detour flags 6, an
		// object in group 0x2 gets area 0 and one in group 0x4 gets 6. Objects in neither mask are
		// still collected with 0, so they block space.
		uint8_t area = 0;
		if (!(flags & c.m_pMasks->m_uHole) && (flags & c.m_pMasks->m_uNavMesh))
			area = c.m_pMasks->m_uDetourFlags;
		oDetourCollectAddPhysicObject(object, *c.m_pIn, *c.m_pOut, area);
	}
} // namespace

// With limits of 8 and 50, radius 6.3 gives 12 segments, radius 3 gives 8 (raised from 6) and
// radius 40 gives 50 (cut from 80).
unsigned oDetourComputeSegments(float radius, unsigned minSegments, unsigned maxSegments)
{
	float const n = std::floor(2.f * radius);
	// Written as a negation so that a NaN radius also ends at the minimum; the conversion to
	// unsigned is only reached by values between the limits.
	if (!(n > float(minSegments)))
		return minSegments;
	return n >= float(maxSegments) ? maxSegments : unsigned(n);
}

// --- primitives ------------------------------------------------------------------------------

void oDetourCollectAddBox(oCMatrix4 const& matrix, oCBox3 const& box, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags)
{
	// Testing before the allocation means a shape out of reach costs no mesh and leaves the output
	// untouched.
	if (!in._IsInInflatedTileBounds(oWorldBox(matrix, box)))
		return;
	oSTriangleMesh* mesh = new oSTriangleMesh();
	mesh->BuildBox(box.m_v3Min, box.m_v3Max, c_oWhite, false);
	out.AddMesh(*mesh, matrix, flags, true, true);
}

void oDetourCollectAddBox(oCGameObject const& object, oCVec3 const& halfExtents, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags)
{
	oCMatrix4 m;
	// The scale is fixed at one, so the half extents must already be in world size.
	m.SetPlacement(object.GetInitialRot(), oCVec3(1.f, 1.f, 1.f), object.GetInitialPos());
	oDetourCollectAddBox(m, oCBox3{-halfExtents, halfExtents}, in, out, flags);
}

void oDetourCollectAddTube(oCMatrix4 const& matrix, float radius, float halfHeight, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags, unsigned minSegments, unsigned maxSegments)
{
	// The tube stands on its local Y axis, so this box encloses it exactly; the matrix then
	// carries both box and tube to the world.
	oCBox3 const local{oCVec3(-radius, -halfHeight, -radius), oCVec3(radius, halfHeight, radius)};
	if (!in._IsInInflatedTileBounds(oWorldBox(matrix, local)))
		return;
	oSTriangleMesh* mesh = new oSTriangleMesh();
	mesh->AddTube(radius, halfHeight, oDetourComputeSegments(radius, minSegments, maxSegments), c_oWhite);
	out.AddMesh(*mesh, matrix, flags, true, true);
}

void oDetourCollectAddSphere(oCMatrix4 const& matrix, float radius, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags, unsigned minSegments, unsigned maxSegments)
{
	oCBox3 const local{oCVec3(-radius, -radius, -radius), oCVec3(radius, radius, radius)};
	if (!in._IsInInflatedTileBounds(oWorldBox(matrix, local)))
		return;
	// One count serves both directions of the sphere, so its triangles grow with the square of the
	// radius until the maximum is reached.
	unsigned const n = oDetourComputeSegments(radius, minSegments, maxSegments);
	oSTriangleMesh* mesh = new oSTriangleMesh();
	mesh->AddSphere(oCVec3::Null, radius, n, n);
	out.AddMesh(*mesh, matrix, flags, true, true);
}

// Walks the linked list and sends each shape to the collector for its kind. Each shape is tested
// against the tile separately, so a long list may add only a few meshes.
void oDetourCollectAddShapeList(oCMatrix4 const& matrix, oC3dShapeList const& list, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags)
{
	for (oI3dShape const* shape = list.GetFirst(); shape; shape = shape->GetNext())
	{
		oCMatrix4 world;
		// The shape's own matrix applies first, then the caller's.
		world.Mul(matrix, shape->GetMatrix());
		switch (shape->GetKind())
		{
		case oCCylinder3dShape::c_uKind:
		{
			oCCylinder const& c = static_cast<oCCylinder3dShape const*>(shape)->m_oCylinder;
			// The tube is centred: placed at the middle of the cylinder's span.
			oCMatrix4 centred;
			// A cylinder stores its bottom and top relative to its centre, while AddTube spans
			// equal halves. With bottom 1 and top 3 the tube moves up by 2 and gets a half height
			// of 1.
			centred.SetTranslation(c.m_v3Center + oCVec3(0.f, (c.m_fTop + c.m_fBottom) * 0.5f, 0.f));
			oCMatrix4 placed;
			placed.Mul(world, centred);
			oDetourCollectAddTube(placed, c.m_fRadius, (c.m_fTop - c.m_fBottom) * 0.5f, in, out, flags, c_uDetourTubeSegmentsMin,
				c_uDetourTubeSegmentsMax);
			break;
		}
		case oCSphere3dShape::c_uKind:
		{
			// The sphere collector builds around the origin, so the sphere's centre has to go into
			// the matrix.
			oCSphere const& sphere = static_cast<oCSphere3dShape const*>(shape)->m_oSphere;
			oCMatrix4 centred;
			centred.SetTranslation(sphere.m_v3Center);
			oCMatrix4 placed;
			placed.Mul(world, centred);
			oDetourCollectAddSphere(placed, sphere.m_fRadius, in, out, flags, c_uDetourSphereSegmentsMin, c_uDetourSphereSegmentsMax);
			break;
		}
		case oCMesh3dShape::c_uKind:
		{
			// This mesh remains the shape's property, so the shape list must outlive the output's
			// use of it.
			oSTriangleMesh const& mesh = static_cast<oCMesh3dShape const*>(shape)->m_oMesh;
			oCBox3 local = oCBox3::Empty;
			shape->ExtendBoundingBox(local);
			// ExtendBoundingBox already places the shape by its own matrix.
			if (in._IsInInflatedTileBounds(oWorldBox(matrix, local)))
				out.AddMesh(mesh, world, flags, false, true);
			break;
		}
		default:
		{
			// Only boxes are handled here; a shape of any other kind adds nothing.
			if (shape->GetKind() != oCBox3dShape::c_uKind)
				break;
			// Half the stored extent about the shape's origin.
			oCBox3 const& stored = static_cast<oCBox3dShape const*>(shape)->m_oBox;
			// Only the size of the stored box counts, not where it lies: from (1, 0, 0) to (5, 2,
			// 2) the half is (2, 1, 1), and the box spans -2 to 2 on x.
			oCVec3 const half = (stored.m_v3Max - stored.m_v3Min) * 0.5f;
			oDetourCollectAddBox(world, oCBox3{-half, half}, in, out, flags);
			break;
		}
		}
	}
}

// --- physics objects ---------------------------------------------------------------------------

void oDetourCollectPhysicTerrain(oIPhysicTerrain const& terrain, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags)
{
	oCMatrix4 m;
	terrain.GetTransform(m);
	oCVec3 const at = m.GetTranslation();
	// The tile box is moved into coordinates relative to the terrain: with the terrain at x = 96,
	// a box from 100 to 132 becomes 4 to 36.
	oCBox3 box = in.ComputeInflatedTileBox();
	box.m_v3Min -= at;
	box.m_v3Max -= at;
	oSTriangleMesh* mesh = new oSTriangleMesh();
	terrain.ComputeTerrainMeshInBounds(box, *mesh);
	// A mesh without triangles is never handed to the output, so it has to be deleted here.
	if (mesh->GetNbTriangles() == 0)
	{
		delete mesh;
		return;
	}
	// Adds back the translation subtracted from the box above, returning the triangles to the
	// world.
	oCMatrix4 place;
	place.SetTranslation(at);
	out.AddMesh(*mesh, place, flags, true, true);
}

void oDetourCollectAddPhysicObject(oIPhysicObject const& object, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out, uint8_t flags)
{
	// The object is flagged before its kind or position is looked at, so a second call with the
	// same output does nothing, even with another area byte.
	if (!out.FlagBtPrimitive(object))
		return;
	switch (object.GetKind())
	{
	case oSPhysicObjectKind::StaticBox:
	case oSPhysicObjectKind::GhostBox:
	{
		oIRigidObject const& rigid = static_cast<oIRigidObject const&>(object);
		// Static and ghost versions have separate interfaces, so the kind must select the cast
		// before the size can be read.
		oCVec3 const half = object.GetKind() == oSPhysicObjectKind::StaticBox ? static_cast<oIStaticBox const&>(object).GetHalfExtent()
																			  : static_cast<oIGhostBox const&>(object).GetHalfExtent();
		oCMatrix4 m;
		rigid.GetTransform(m);
		oDetourCollectAddBox(m, oCBox3{-half, half}, in, out, flags);
		break;
	}
	case oSPhysicObjectKind::StaticCylinder:
	case oSPhysicObjectKind::GhostCylinder:
	{
		bool const isStatic = object.GetKind() == oSPhysicObjectKind::StaticCylinder;
		float const r = isStatic ? static_cast<oIStaticCylinder const&>(object).GetRadius() : static_cast<oIGhostCylinder const&>(object).GetRadius();
		float const h = isStatic ? static_cast<oIStaticCylinder const&>(object).GetHalfHeight()
								 : static_cast<oIGhostCylinder const&>(object).GetHalfHeight();
		oCMatrix4 m;
		static_cast<oIRigidObject const&>(object).GetTransform(m);
		oDetourCollectAddTube(m, r, h, in, out, flags, c_uDetourTubeSegmentsMin, c_uDetourTubeSegmentsMax);
		break;
	}
	case oSPhysicObjectKind::StaticSphere:
	case oSPhysicObjectKind::GhostSphere:
	{
		float const r = object.GetKind() == oSPhysicObjectKind::StaticSphere ? static_cast<oIStaticSphere const&>(object).GetRadius()
																			 : static_cast<oIGhostSphere const&>(object).GetRadius();
		oCMatrix4 m;
		static_cast<oIRigidObject const&>(object).GetTransform(m);
		oDetourCollectAddSphere(m, r, in, out, flags, c_uDetourSphereSegmentsMin, c_uDetourSphereSegmentsMax);
		break;
	}
	case oSPhysicObjectKind::StaticShapeList:
	case oSPhysicObjectKind::GhostShapeList:
	{
		oC3dShapeList const* list = nullptr;
		// The static kind alone does not guarantee a shared list, hence the checked cast; a static
		// object without that interface adds nothing.
		if (object.GetKind() == oSPhysicObjectKind::GhostShapeList)
			list = static_cast<oIGhostShapeList const&>(object).GetInstaledShapeList();
		else if (oIStaticSharedShapeList const* shared = dynamic_cast<oIStaticSharedShapeList const*>(&object))
			list = shared->GetInstaledShapeList();
		// Only shape lists are placed with the object's per-axis scale; the other rigid kinds use
		// their plain transform.
		if (list)
			oDetourCollectAddShapeList(oScaledTransform(static_cast<oIRigidObject const&>(object)), *list, in, out, flags);
		break;
	}
	case oSPhysicObjectKind::Terrain:
		oDetourCollectPhysicTerrain(static_cast<oIPhysicTerrain const&>(object), in, out, flags);
		break;
	default:
		// Capsules, dynamic bodies and characters move or stand on the
		// surface: they are not part of it.
		break;
	}
}

void oDetourBuildTileMeshFromPhysicObjects(oIPhysicWorld& world, oSDetourPhysicMasks const& masks, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out)
{
	oASSERT(oThread::IsMain());
	// Masks still set here mean another collection is in flight, for instance one started from
	// inside a callback; it would have its tile replaced.
	oASSERT(!g_oCollection.m_pMasks);
	float const g = in.ComputeMargin();
	// The query box grows on x and z only, so objects wholly above or below the tile's height
	// range are not looked for.
	oCBox3 box = in.m_b3TileBox;
	box.m_v3Min -= oCVec3(g, 0.f, g);
	box.m_v3Max += oCVec3(g, 0.f, g);
	// These pointers refer to this call's arguments, so they must not remain set once it returns.
	g_oCollection = oSPhysicCollection{&masks, &in, &out};
	world.AabbTest(oCPhysicFilter(0xFFFF, masks.m_uFilter), box, &oHandleContact, nullptr);
	// Cleared whatever the query did: nothing of this tile reaches the next.
	g_oCollection = oSPhysicCollection();
}

// A context without generators leaves the output as it was.
void oDetourBuildTileMeshFromHeightmaps(oCDetourSceneContext const& context, oCParamInDetourTriangleBuilder const& in,
	oCParamOutDetourTriangleBuilder& out)
{
	for (oCDetourHmGenerator const* generator = context.GetHmGenerators().GetFirst(); generator; generator = generator->GetNext())
		if (generator->IsEnabled())
			generator->BuildTileMesh(in, out);
}
