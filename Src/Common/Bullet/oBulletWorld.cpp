/*
 * Runs a Bullet dynamics world and makes, registers and destroys the engine objects living in it.
 * A create call checks its numbers, builds the object and hands it to _AddObject with its filter;
 * a refused number gives null and leaves the world as it was. Destroy calls meet in
 * _DestroyObject, which checks class and world before it deactivates, unregisters and deletes.
 * Update turns frame time into Bullet steps. Debug drawing lends Bullet a drawer between
 * SetupDebugDraw and TearDownDebugDraw. The destructor deletes the collision groups and takes
 * leftover objects out of Bullet without deleting them.
 */
#include "Bullet/oBulletWorld.h"

#include <LinearMath/btQuickprof.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "Bullet/oBulletCommon.h"
#include "Bullet/oBulletCharacter.h"
#include "Bullet/oBulletObjects.h"
#include "Bullet/oBulletShapeLists.h"
#include "Bullet/oBulletSoftRope.h"
#include "Bullet/oBulletTerrain.h"
#include "Kernel/Numbers/oFloatRange.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oExtentUnion.h"
#include "Threading/oScheduler.h"

void oCBulletWorld::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBulletWorld)

oCBulletWorld::oCBulletWorld(float fixedStep, int maxSubSteps)
	: m_oConfiguration(btDefaultCollisionConstructionInfo()), m_oDispatcher(&m_oConfiguration),
	  m_oDynamicsWorld(&m_oDispatcher, &m_oBroadphase, &m_oSolver, &m_oConfiguration), m_fFixedStep(fixedStep), m_iMaxSubSteps(maxSubSteps)
{
	// Every ghost object keeps its own list of overlapping pairs.
	m_oBroadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&m_oGhostPairCallback);
	// Bullet keeps its own copy of this switch, so the member's initial value is handed over here
	// and both agree from the first step.
	m_oDynamicsWorld.setForceUpdateAllAabbs(m_bForceUpdateAllAabbs);
}

oCBulletWorld::~oCBulletWorld()
{
	for (oCBulletCollisionGroup* group : m_vCollisionGroups)
		delete group;
	m_vCollisionGroups.Clear();
	// Objects their owners left in Bullet: out before the Bullet world goes.
	btCollisionObjectArray& objects = m_oDynamicsWorld.getCollisionObjectArray();
	// This has to happen in the destructor body, while the Bullet members still exist. The size is
	// read again on each turn because every removal shrinks the array, and taking the last entry
	// avoids skipping one.
	while (objects.size() > 0)
	{
		btCollisionObject* object = objects[objects.size() - 1];
		oIPhysicObject* owner = static_cast<oIPhysicObject*>(object->getUserPointer());
		oReportError("Bullet", "physics world destroyed with %s still in it",
			owner && oSPhysicObjectKind::GetLabel(owner->GetKind()) ? oSPhysicObjectKind::GetLabel(owner->GetKind()) : "an object");
		m_oDynamicsWorld.removeCollisionObject(object);
		// The owner is unregistered and told to forget its active state, but not deleted: whoever
		// holds it still has a valid object. A Bullet object without a user pointer is only taken
		// out.
		if (owner)
		{
			_RemoveObject(*owner);
			owner->_ForgetActive();
		}
	}
	_oBulletCleanProfiler(false);
}

void oCBulletWorld::DebugDraw(oCImRenderer const& renderer, oCImDrawOpt const& options)
{
	// The switch covers this whole-world drawing only. An object that calls SetupDebugDraw itself,
	// as the terrain does, is drawn whatever the switch says.
	if (!m_bShowDebugDraw)
		return;
	SetupDebugDraw(renderer, options);
	m_oDynamicsWorld.debugDrawWorld();
	TearDownDebugDraw();
}

void oCBulletWorld::SetupDebugDraw(oCImRenderer const& renderer, oCImDrawOpt const& options)
{
	// The flags are read from the world's switches at each setup, so a switch changed between two
	// draws takes effect at the next one.
	_RefreshDebugDrawFlags();
	m_oDebugDrawer.Initialize(renderer, options);
	// The drawer is set twice: in the derived world's own pointer and in Bullet's.
	// TearDownDebugDraw clears both, so each setup needs its teardown before the renderer and
	// options go away.
	m_oDynamicsWorld.m_pDrawer = &m_oDebugDrawer;
	m_oDynamicsWorld.setDebugDrawer(&m_oDebugDrawer);
}

void oCBulletWorld::TearDownDebugDraw()
{
	// Detached first, terminated last, so that Bullet does not hold a drawer that has already been
	// shut down.
	m_oDynamicsWorld.setDebugDrawer(nullptr);
	m_oDynamicsWorld.m_pDrawer = nullptr;
	m_oDebugDrawer.Terminate();
}

void oCBulletWorld::_RefreshDebugDrawFlags()
{
	m_oDebugDrawer.SetFlags(m_bDrawNormals, m_bDrawFrames, m_bDrawAabbs);
}

void oCBulletWorld::Update(oSTime const& time)
{
	if (!m_bUpdateEnabled)
		return;
	float const dt = time.m_fDelta;
	int const n = m_iMaxSubSteps;
	float step = m_fFixedStep;
	// Bullet simulates at most n steps a call and drops the time beyond them. With a step of 1/60,
	// n = 3 and a frame of 0.1 s, 0.1 exceeds 0.05, so the step becomes 0.0333 and three steps
	// cover the whole frame; without the adaptive switch only 0.05 s would be simulated. With n =
	// 0 the test is skipped, which also avoids dividing by zero.
	if (m_bAdaptiveStep && n > 0 && dt > m_fFixedStep * float(n))
		step = dt / float(n);
	m_oDynamicsWorld.stepSimulation(dt, n, step);
}

void oCBulletWorld::SetGravity(oCVec3 const& gravity)
{
	m_oDynamicsWorld.setGravity(oBtVector(gravity));
}

oCVec3 oCBulletWorld::GetGravity() const
{
	return oBtVec3(m_oDynamicsWorld.getGravity());
}

void oCBulletWorld::SetForceUpdateAllAabbs(bool on)
{
	m_bForceUpdateAllAabbs = on;
	m_oDynamicsWorld.setForceUpdateAllAabbs(on);
}

oCBulletCollisionGroup* oCBulletWorld::CreateCollisionGroup()
{
	unsigned const index = m_vCollisionGroups.GetLength();
	// The index is also the bit number in a 16-bit word, so the limit keeps the shift below from
	// leaving that word. Callers have to expect null once the groups are used up.
	if (index >= c_uMaxCollisionGroups)
	{
		oReportError("Bullet", "no collision group beyond the 16 of the filter words");
		return nullptr;
	}
	oCBulletCollisionGroup* group = new oCBulletCollisionGroup;
	group->m_uIndex = index;
	// Index 0 gives bit 1, index 3 gives 8 and index 15 gives 32768, so no two groups of a world
	// share a bit.
	group->m_u16Bit = uint16_t(1u << index);
	// The world owns the group from here on and deletes it in its destructor, so a caller's
	// pointer is good only as long as the world.
	m_vCollisionGroups.AddCopy(group);
	return group;
}

// Builds the object first and registers it second, so _AddObject gets a complete one. Nothing here
// activates it; the caller does that. The arguments are forwarded as they came, which means size
// and mass checks belong in the create method before this call.
template <class T, class... Args>
T* oCBulletWorld::_Create(oCPhysicFilter const& filter, Args&&... args)
{
	T* object = new T(static_cast<Args&&>(args)...);
	_AddObject(*object, filter);
	return object;
}

void oCBulletWorld::_DestroyObject(oIPhysicObject& object, std::initializer_list<unsigned> ids, char const* operation)
{
	// The class id has to equal one of the listed ids: a class derived from a listed one, with an
	// id of its own, does not match.
	bool kindMatches = false;
	for (unsigned id : ids)
		kindMatches = kindMatches || object.GetClassId() == id;
	// Both tests come before any change, so a refused object stays registered and active as it
	// was. When kind and world are both wrong, the message names the kind.
	if (!kindMatches || object.GetWorld() != this)
	{
		oReportError("Bullet", "%s handed %s: nothing destroyed", operation,
			kindMatches ? "an object of another world" : "an object of another kind");
		return;
	}
	// Deactivation comes first because it can need the world: the terrain's _Activate, for one,
	// dereferences its world pointer. Only then is the object unregistered and deleted, and the
	// caller's reference is dead afterwards.
	object.Activate(false);
	_RemoveObject(object);
	delete &object;
}

// Stops at the first size that oBtCheckSize refuses, so later ones in the list are not looked at.
static bool oBtCheckSizes(std::initializer_list<float> sizes)
{
	for (float s : sizes)
		if (!oBtCheckSize(s))
			return false;
	return true;
}

// --- static objects ----------------------------------------------------------------

oIStaticBox* oCBulletWorld::CreateStaticBox(oCPhysicFilter const& filter, oCVec3 const& h, oSBulletCollisionObjectParam const& param)
{
	if (!oBtCheckSizes({h.m_fX, h.m_fY, h.m_fZ}))
		return nullptr;
	return _Create<oCBulletStaticBox>(filter, oBtVector(h), param);
}
void oCBulletWorld::DestroyStaticBox(oIStaticBox& o)
{
	_DestroyObject(o, {oCBulletStaticBox::c_uClassId}, "DestroyStaticBox");
}

oIStaticSphere* oCBulletWorld::CreateStaticSphere(oCPhysicFilter const& filter, float radius, oSBulletCollisionObjectParam const& param)
{
	if (!oBtCheckSizes({radius}))
		return nullptr;
	return _Create<oCBulletStaticSphere>(filter, radius, param);
}
void oCBulletWorld::DestroyStaticSphere(oIStaticSphere& o)
{
	_DestroyObject(o, {oCBulletStaticSphere::c_uClassId}, "DestroyStaticSphere");
}

oIStaticCylinder* oCBulletWorld::CreateStaticCylinder(
	oCPhysicFilter const& filter, float radius, float halfHeight, oSBulletCollisionObjectParam const& param)
{
	if (!oBtCheckSizes({radius, halfHeight}))
		return nullptr;
	// oTBtShapePair carries two sizes through a single constructor argument. The second is half
	// the height for a cylinder but a height for a capsule, and neither is converted here, so the
	// two calls are not interchangeable.
	return _Create<oCBulletStaticCylinder>(filter, oTBtShapePair(radius, halfHeight), param);
}
void oCBulletWorld::DestroyStaticCylinder(oIStaticCylinder& o)
{
	_DestroyObject(o, {oCBulletStaticCylinder::c_uClassId}, "DestroyStaticCylinder");
}

oIStaticCapsule* oCBulletWorld::CreateStaticCapsule(oCPhysicFilter const& filter, float radius, float height, oSBulletCollisionObjectParam const& param)
{
	if (!oBtCheckSizes({radius, height}))
		return nullptr;
	return _Create<oCBulletStaticCapsule>(filter, oTBtShapePair(radius, height), param);
}
void oCBulletWorld::DestroyStaticCapsule(oIStaticCapsule& o)
{
	_DestroyObject(o, {oCBulletStaticCapsule::c_uClassId}, "DestroyStaticCapsule");
}

oIRigidObject* oCBulletWorld::CreateStaticExtent(oCPhysicFilter const& filter, oCExtentUnion const& e, oSBulletCollisionObjectParam const& param)
{
	// Picks the create method by the extent's kind and leaves the size checks to it, so a null
	// from there is passed on. Only the fields belonging to the chosen kind are read.
	switch (e.GetKind())
	{
	case oSExtent::Sphere:
		return CreateStaticSphere(filter, e.m_fSphereRadius, param);
	case oSExtent::Cylinder:
		return CreateStaticCylinder(filter, e.m_fCylinderRadius, e.m_fCylinderHalfHeight, param);
	case oSExtent::Capsule:
		return CreateStaticCapsule(filter, e.m_fCapsuleRadius, e.m_fCapsuleHeight, param);
	default: // the box and every other kind, the cone included
		return CreateStaticBox(filter, e.m_v3BoxExtent, param);
	}
}
void oCBulletWorld::DestroyStaticExtent(oIRigidObject& o)
{
	// The extent's kind is not known at this point, so the four classes that CreateStaticExtent
	// can return are all accepted. An object made directly by CreateStaticBox or its siblings
	// passes too; a convex or a triangle mesh does not.
	_DestroyObject(o,
		{oCBulletStaticBox::c_uClassId, oCBulletStaticSphere::c_uClassId, oCBulletStaticCylinder::c_uClassId,
			oCBulletStaticCapsule::c_uClassId},
		"DestroyStaticExtent");
}

oIStaticConvex* oCBulletWorld::CreateStaticConvex(oCPhysicFilter const& filter, oSTriangleMesh const& mesh, oSBulletCollisionObjectParam const& param)
{
	// There are no sizes to check for a mesh, so it goes to the constructor as given.
	return _Create<oCBulletStaticConvex>(filter, mesh, param);
}
void oCBulletWorld::DestroyStaticConvex(oIStaticConvex& o)
{
	_DestroyObject(o, {oCBulletStaticConvex::c_uClassId}, "DestroyStaticConvex");
}

oIStaticTriangleMesh* oCBulletWorld::CreateStaticTriangleMesh(
	oCPhysicFilter const& filter, oSTriangleMesh const& mesh, oSBulletCollisionObjectParam const& param)
{
	return _Create<oCBulletStaticTriangleMesh>(filter, mesh, param);
}
void oCBulletWorld::DestroyStaticTriangleMesh(oIStaticTriangleMesh& o)
{
	_DestroyObject(o, {oCBulletStaticTriangleMesh::c_uClassId}, "DestroyStaticTriangleMesh");
}

oIStaticSharedShapeList* oCBulletWorld::CreateStaticSharedShapeList(
	oCPhysicFilter const& filter, void* installedList, oSBulletCollisionObjectParam const& param)
{
	// Built by hand rather than through _Create, because the object needs two more calls before it
	// is registered: the world's shape cache goes in first, then the installed list. The cache is
	// a member of this world, so the object must not be used after the world is gone.
	oCBulletStaticSharedShapeList* object = new oCBulletStaticSharedShapeList(param);
	object->SetShapeCache(&m_oShapeCache);
	object->SetInstalledShape(installedList);
	_AddObject(*object, filter);
	return object;
}
void oCBulletWorld::DestroyStaticSharedShapeList(oIStaticSharedShapeList& o)
{
	_DestroyObject(o, {oCBulletStaticSharedShapeList::c_uClassId}, "DestroyStaticSharedShapeList");
}

// --- dynamic bodies ----------------------------------------------------------------

oIDynamicBox* oCBulletWorld::CreateDynamicBox(oCPhysicFilter const& filter, float mass, oCVec3 const& h)
{
	// The mass is tested first; when it is refused, the sizes are not tested at all.
	if (!oBtCheckMass(mass) || !oBtCheckSizes({h.m_fX, h.m_fY, h.m_fZ}))
		return nullptr;
	return _Create<oCBulletDynamicBox>(filter, mass, oBtVector(h));
}
void oCBulletWorld::DestroyDynamicBox(oIDynamicBox& o)
{
	_DestroyObject(o, {oCBulletDynamicBox::c_uClassId}, "DestroyDynamicBox");
}

oIDynamicSphere* oCBulletWorld::CreateDynamicSphere(oCPhysicFilter const& filter, float mass, float radius)
{
	if (!oBtCheckMass(mass) || !oBtCheckSizes({radius}))
		return nullptr;
	return _Create<oCBulletDynamicSphere>(filter, mass, radius);
}
void oCBulletWorld::DestroyDynamicSphere(oIDynamicSphere& o)
{
	_DestroyObject(o, {oCBulletDynamicSphere::c_uClassId}, "DestroyDynamicSphere");
}

oIDynamicCylinder* oCBulletWorld::CreateDynamicCylinder(oCPhysicFilter const& filter, float mass, float radius, float halfHeight)
{
	if (!oBtCheckMass(mass) || !oBtCheckSizes({radius, halfHeight}))
		return nullptr;
	return _Create<oCBulletDynamicCylinder>(filter, mass, oTBtShapePair(radius, halfHeight));
}
void oCBulletWorld::DestroyDynamicCylinder(oIDynamicCylinder& o)
{
	_DestroyObject(o, {oCBulletDynamicCylinder::c_uClassId}, "DestroyDynamicCylinder");
}

oIDynamicCapsule* oCBulletWorld::CreateDynamicCapsule(oCPhysicFilter const& filter, float mass, float radius, float height)
{
	if (!oBtCheckMass(mass) || !oBtCheckSizes({radius, height}))
		return nullptr;
	return _Create<oCBulletDynamicCapsule>(filter, mass, oTBtShapePair(radius, height));
}
void oCBulletWorld::DestroyDynamicCapsule(oIDynamicCapsule& o)
{
	_DestroyObject(o, {oCBulletDynamicCapsule::c_uClassId}, "DestroyDynamicCapsule");
}

oIDynamicConvex* oCBulletWorld::CreateDynamicConvex(oCPhysicFilter const& filter, float mass, oSTriangleMesh const& mesh)
{
	if (!oBtCheckMass(mass))
		return nullptr;
	return _Create<oCBulletDynamicConvex>(filter, mass, mesh);
}
void oCBulletWorld::DestroyDynamicConvex(oIDynamicConvex& o)
{
	_DestroyObject(o, {oCBulletDynamicConvex::c_uClassId}, "DestroyDynamicConvex");
}

oIDynamicBody* oCBulletWorld::CreateDynamicExtent(oCPhysicFilter const& filter, float mass, oCExtentUnion const& e)
{
	// Works like CreateStaticExtent, with the mass passed through unchecked because the chosen
	// create method tests it.
	switch (e.GetKind())
	{
	case oSExtent::Sphere:
		return CreateDynamicSphere(filter, mass, e.m_fSphereRadius);
	case oSExtent::Cylinder:
		return CreateDynamicCylinder(filter, mass, e.m_fCylinderRadius, e.m_fCylinderHalfHeight);
	case oSExtent::Capsule:
		return CreateDynamicCapsule(filter, mass, e.m_fCapsuleRadius, e.m_fCapsuleHeight);
	default: // the box and every other kind, the cone included
		return CreateDynamicBox(filter, mass, e.m_v3BoxExtent);
	}
}
void oCBulletWorld::DestroyDynamicExtent(oIDynamicBody& o)
{
	_DestroyObject(o,
		{oCBulletDynamicBox::c_uClassId, oCBulletDynamicSphere::c_uClassId, oCBulletDynamicCylinder::c_uClassId,
			oCBulletDynamicCapsule::c_uClassId},
		"DestroyDynamicExtent");
}

// --- character, rope and terrain ---------------------------------------------------

oIPhysicCharacter* oCBulletWorld::CreateCharacter(oCPhysicFilter const& filter, float radius, float height, float stepHeight)
{
	// The step height goes through the same test as the radius and the height, so a value that is
	// no valid size refuses the whole character.
	if (!oBtCheckSizes({radius, height, stepHeight}))
		return nullptr;
	return _Create<oCBulletPhysicCharacter>(filter, radius, height, stepHeight);
}
void oCBulletWorld::DestroyCharacter(oIPhysicCharacter& o)
{
	_DestroyObject(o, {oCBulletPhysicCharacter::c_uClassId}, "DestroyCharacter");
}

oISoftRope* oCBulletWorld::CreateSoftRope(oCPhysicFilter const& filter, unsigned int count, float mass, float radius, float height)
{
	if (count == 0)
	{
		oReportError("Bullet", "rope of 0 elements refused: a rope has at least one");
		return nullptr;
	}
	// FLT_MAX gets a refusal and a message of its own ahead of the general mass test, since every
	// element of a rope has to move.
	if (mass == FLT_MAX)
	{
		oReportError("Bullet", "rope mass FLT_MAX refused: its elements are simulated");
		return nullptr;
	}
	if (!oBtCheckMass(mass) || !oBtCheckSizes({radius, height}))
		return nullptr;
	return _Create<oCBulletSoftRope>(filter, count, mass, radius, height);
}
void oCBulletWorld::DestroySoftRope(oISoftRope& o)
{
	_DestroyObject(o, {oCBulletSoftRope::c_uClassId}, "DestroySoftRope");
}

oIPhysicTerrain* oCBulletWorld::CreateTerrainCol(oCPhysicFilter const& filter, float const* heights, unsigned int pointsPerRow, unsigned int rows,
	float minHeight, float maxHeight, oSBulletCollisionObjectParam const& param)
{
	// Bullet indexes the field with ints and asserts at least two points a side.
	constexpr unsigned c_uMaxPoints = 1u << 26;
	// The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass. A field
	// of 8192 x 8192 is exactly the limit of 67108864 and is accepted. Once this test has passed,
	// the 32-bit product further down cannot overflow.
	if (!heights || pointsPerRow < 2 || rows < 2 || uint64_t(pointsPerRow) * rows > c_uMaxPoints)
	{
		oReportError("Bullet", "terrain of %u x %u points refused: it needs heights, 2 points or more a side and %u at most", pointsPerRow,
			rows, c_uMaxPoints);
		return nullptr;
	}
	// NaN and infinities are ruled out first, as a NaN would slip through the comparison. Equal
	// bounds are allowed and describe a flat field.
	if (!std::isfinite(minHeight) || !std::isfinite(maxHeight) || minHeight > maxHeight)
	{
		oReportError("Bullet", "terrain height range [%g, %g] refused", double(minHeight), double(maxHeight));
		return nullptr;
	}
	unsigned const count = pointsPerRow * rows;
	// One vectorised pass over the heights; only a refusal looks for the
	// point to name.
	float lo = 0.f, hi = 0.f;
	// Bullet places the field and its bounding box by the given range, so a height outside it
	// would stick out of the box and miss collisions. The check holds for creation only: the array
	// is read in place, and later writes to it are not tested.
	if (!oRangeOfFinite(heights, count, lo, hi) || lo < minHeight || hi > maxHeight)
	{
		// Runs only after a refusal and names the first offending point: with a range of [0, 3], a
		// height of 3.5 at index 7 is reported as point 7, and the rest are not listed.
		for (unsigned i = 0; i < count; ++i)
			if (!(heights[i] >= minHeight && heights[i] <= maxHeight)) // NaN fails both
			{
				oReportError("Bullet", "terrain height %g at point %u refused: out of [%g, %g]", double(heights[i]), i, double(minHeight),
					double(maxHeight));
				break;
			}
		return nullptr;
	}
	return _Create<oCBulletPhysicTerrain>(filter, heights, pointsPerRow, rows, minHeight, maxHeight, param);
}
void oCBulletWorld::DestroyTerrainCol(oIPhysicTerrain& o)
{
	_DestroyObject(o, {oCBulletPhysicTerrain::c_uClassId}, "DestroyTerrainCol");
}

// --- ghost objects -----------------------------------------------------------------

oIGhostBox* oCBulletWorld::CreateGhostBox(oCPhysicFilter const& filter, oCVec3 const& h, oSBulletCollisionObjectParam const& param)
{
	if (!oBtCheckSizes({h.m_fX, h.m_fY, h.m_fZ}))
		return nullptr;
	// Ghosts follow the path of the static objects, with the same size checks and registration;
	// only the class built differs.
	return _Create<oCBulletGhostBox>(filter, oBtVector(h), param);
}

oIGhostSphere* oCBulletWorld::CreateGhostSphere(oCPhysicFilter const& filter, float radius, oSBulletCollisionObjectParam const& param)
{
	if (!oBtCheckSizes({radius}))
		return nullptr;
	return _Create<oCBulletGhostSphere>(filter, radius, param);
}

oIGhostCylinder* oCBulletWorld::CreateGhostCylinder(
	oCPhysicFilter const& filter, float radius, float halfHeight, oSBulletCollisionObjectParam const& param)
{
	if (!oBtCheckSizes({radius, halfHeight}))
		return nullptr;
	return _Create<oCBulletGhostCylinder>(filter, oTBtShapePair(radius, halfHeight), param);
}

oIGhostCapsule* oCBulletWorld::CreateGhostCapsule(oCPhysicFilter const& filter, float radius, float height, oSBulletCollisionObjectParam const& param)
{
	if (!oBtCheckSizes({radius, height}))
		return nullptr;
	return _Create<oCBulletGhostCapsule>(filter, oTBtShapePair(radius, height), param);
}

oIRigidObject* oCBulletWorld::CreateGhostExtent(oCPhysicFilter const& filter, oCExtentUnion const& e, oSBulletCollisionObjectParam const& param)
{
	// A null from the chosen create method is passed on here as well. What this returns can go to
	// DestroyGhostExtent or to DestroyGhostObject.
	switch (e.GetKind())
	{
	case oSExtent::Sphere:
		return CreateGhostSphere(filter, e.m_fSphereRadius, param);
	case oSExtent::Cylinder:
		return CreateGhostCylinder(filter, e.m_fCylinderRadius, e.m_fCylinderHalfHeight, param);
	case oSExtent::Capsule:
		return CreateGhostCapsule(filter, e.m_fCapsuleRadius, e.m_fCapsuleHeight, param);
	default: // the box and every other kind, the cone included
		return CreateGhostBox(filter, e.m_v3BoxExtent, param);
	}
}

oIGhostShapeList* oCBulletWorld::CreateGhostShapeList(oCPhysicFilter const& filter, void* installedList, oSBulletCollisionObjectParam const& param)
{
	oCBulletGhostShapeList* object = new oCBulletGhostShapeList(param);
	// Same order as for the static shape list: cache, installed list, then registration, so the
	// object enters the world with its shape already set.
	object->SetShapeCache(&m_oShapeCache);
	object->SetInstalledShape(installedList);
	_AddObject(*object, filter);
	return object;
}

void oCBulletWorld::DestroyGhostObject(oIRigidObject& o)
{
	// Ghosts have no destroy method per shape, so this one accepts all five ghost classes. Any
	// other object is reported and left alone.
	_DestroyObject(o,
		{oCBulletGhostBox::c_uClassId, oCBulletGhostSphere::c_uClassId, oCBulletGhostCylinder::c_uClassId, oCBulletGhostCapsule::c_uClassId,
			oCBulletGhostShapeList::c_uClassId},
		"DestroyGhostObject");
}

void oCBulletWorld::DestroyGhostExtent(oIRigidObject& o)
{
	// Leaves out the shape list, which no extent can produce: one handed in here is reported and
	// stays alive.
	_DestroyObject(o,
		{oCBulletGhostBox::c_uClassId, oCBulletGhostSphere::c_uClassId, oCBulletGhostCylinder::c_uClassId, oCBulletGhostCapsule::c_uClassId},
		"DestroyGhostObject");
}
