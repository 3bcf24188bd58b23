#pragma once
// The engine-neutral physics objects: oIPhysicObject is the base of every
// body the world simulates or tests against, oIRigidObject of every shaped
// one; one interface per kind below them. Callers hold these interfaces and
// never the library classes behind them.
//
//     oIDynamicBox* box = world.CreateDynamicBox(oCPhysicFilter::DefaultDynamic, 5.f, oCVec3(0.5f));
//     box->SetPosition(oCVec3(0.f, 2.f, 0.f));
//     box->Activate(true);            // joins the simulation with its stored filter
//     ...
//     world.DestroyDynamicBox(*box);  // deactivates first
//
// An object is created outside the simulation and joins it only when
// activated; deactivation takes it out without destroying it. SetFilter only
// stores the filter: an active object keeps the words it joined with until it
// is deactivated and activated again. Main thread only.

#include <cstdint>

#include "Basis/oFlagSet.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"
#include "Physics/oPhysicFilter.h"
#include "Reflection/oMetaTypes.h"
#include "Reflection/oRegisterClass.h"

class oCImRenderer;
class oCImDrawOpt;
class oIPhysicWorld;
class oCOBox3;
class oC3dShapeList;
struct oSTriangleMesh;

// The kind numbers that objects report, with their labels.
struct oSPhysicObjectKind
{
	enum EType
	{
		StaticBox = 0,
		StaticCapsule,
		StaticCylinder,
		StaticSphere,
		StaticShapeList,
		DynamicBox,
		DynamicCapsule,
		DynamicCylinder,
		DynamicSphere,
		Character,
		Terrain,
		GhostBox,
		GhostCapsule,
		GhostCylinder,
		GhostSphere,
		GhostShapeList,
		Count // no kind number of its own
	};
	// "Static box" ...; null outside the table.
	static char const* GetLabel(int kind);
};

// The creation parameter of every object that does not move by simulation.
struct oSBulletCollisionObjectParam
{
	bool m_bKinematic = false; // kinematic, else static
	bool m_bUnused = true;     // stored and copied, never consulted
};

class oIPhysicObject
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIPhysicObject, 21165692)

public:
	oIPhysicObject() = default;
	oIPhysicObject(oIPhysicObject const&) = delete;
	oIPhysicObject& operator=(oIPhysicObject const&) = delete;
	// Pure: only the kinds are made.
	virtual ~oIPhysicObject() = 0;

	virtual void DebugDraw(oCImRenderer const&, oCImDrawOpt const&) const {}
	virtual int _GetKind() const { return oSPhysicObjectKind::Count; }
	virtual void _AddedToWorld(oIPhysicWorld&) {}
	virtual void _RemovingFromWorld() {}
	virtual void _Activate(bool active) { m_bActive = active; }
	virtual void _SetFilter(oCPhysicFilter const& filter) { m_oFilter = filter; }

	// Equal to the stored state: nothing happens.
	void Activate(bool active)
	{
		if (active != m_bActive)
			_Activate(active);
	}
	// Equal under the filter's comparison: nothing happens.
	void SetFilter(oCPhysicFilter const& filter)
	{
		if (filter != m_oFilter)
			_SetFilter(filter);
	}
	int GetKind() const { return m_iKind; }
	bool IsActive() const { return m_bActive; }
	oIPhysicWorld* GetWorld() const { return m_pWorld; }
	oCPhysicFilter const& GetFilter() const { return m_oFilter; }

	// The world takes a leftover out of the simulation as it goes.
	void _ForgetActive() { m_bActive = false; }

	oCTypedPtr m_oUserData;
	// The owner's user flags, copied in after creation for gameplay surface
	// queries; the objects themselves never read them.
	oCFlagSet m_oSurfaceFlags;

protected:
	friend class oIPhysicWorld;
	oIPhysicWorld* m_pWorld = nullptr;
	oCPhysicFilter m_oFilter;
	int m_iKind = oSPhysicObjectKind::Count;
	bool m_bActive = false;
};

class oIRigidObject : public oIPhysicObject
{
	oREFLECTED_VIRTUAL_CLASS(oIRigidObject, oIPhysicObject, 21165693)

public:
	virtual void SetPosition(oCVec3 const& position) = 0;
	virtual void SetTransform(oCMatrix4 const& m) = 0;
	virtual void GetTransform(oCMatrix4& m) const = 0;
	virtual void ComputeTriangleMesh(oSTriangleMesh&) const {}
	virtual void SetLocalScaling(oCVec3 const&) {}
	virtual void SetFriction(float f) = 0;
	virtual float GetFriction() const = 0;
	virtual void SetRestitution(float r) = 0;
	virtual float GetRestitution() const = 0;
	virtual void* _GetApiCollisionObject() = 0;

	oCVec3 const& GetLocalScaling() const { return m_v3LocalScaling; }

protected:
	oCVec3 m_v3LocalScaling = oCVec3(1.f, 1.f, 1.f);
};

// Simulated bodies. The operations that push a body (speed, forces,
// impulses) wake it first, so they take effect in the next step; a body whose
// sleeping is switched off or whose simulation is disabled keeps that state.
class oIDynamicBody : public oIRigidObject
{
	oREFLECTED_VIRTUAL_CLASS(oIDynamicBody, oIRigidObject, 21165694)
public:
	virtual float GetMass() const = 0;
	virtual float GetInvMass() const = 0;
	// FLT_MAX or 0 make the body static; a NaN or negative mass is refused.
	virtual bool SetMass(float mass) = 0;
	virtual oCVec3 GetPosition() const = 0;
	virtual oCVec3 GetSpeed() const = 0;
	virtual void SetSpeed(oCVec3 const& speed) = 0;
	virtual void ApplyCentralForce(oCVec3 const& force) = 0;
	// The position is relative to the centre of mass.
	virtual void ApplyForce(oCVec3 const& force, oCVec3 const& relativePosition) = 0;
	virtual void ApplyCentralImpulse(oCVec3 const& impulse) = 0;
	virtual void ApplyImpulse(oCVec3 const& impulse, oCVec3 const& relativePosition) = 0;
	// Both clamped to [0, 1].
	virtual void SetDamping(float linear, float angular) = 0;
	// True leaves the world axis free, false locks it.
	virtual void SetTranslationConstraint(bool x, bool y, bool z) = 0;
	virtual void SetRotationConstraint(bool x, bool y, bool z) = 0;
	// Asks to sleep; the simulation decides when.
	virtual void SetAsleep() = 0;
	virtual void SetAwake() = 0;
};

// Every kind reports the size it collides with, margin included.
#define oPHYSIC_KIND_INTERFACE_(Name, Super, Id, Kind, ...) \
	class Name : public Super \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Name, Super, Id) \
	public: \
		int _GetKind() const override { return Kind; } \
		__VA_ARGS__ \
	};
#define oPHYSIC_BOX_SIZES_ \
	virtual oCVec3 GetExtent() const = 0; \
	virtual oCVec3 GetHalfExtent() const = 0;
#define oPHYSIC_RADIUS_ virtual float GetRadius() const = 0;
#define oPHYSIC_HALF_HEIGHT_ virtual float GetHalfHeight() const = 0;
// The distance between the cap centres.
#define oPHYSIC_HEIGHT_ virtual float GetHeight() const = 0;

// SetEnableCCD on: CCD threshold 0.2 h and swept radius 1.732 h, h the
// largest half extent; off: both 0, no continuous collision. SetGravity(g):
// this body's own gravity (0, -g, 0) until it joins the world again.
#define oPHYSIC_DYNAMIC_BOX_OPS_ \
	virtual void SetEnableCCD(bool on) = 0; \
	virtual void SetGravity(float g) = 0;

// Boxes added one by one to a single compound object.
#define oPHYSIC_COMPOUND_LIST_OPS_ \
	virtual int32_t GetShapesCount() const = 0; \
	virtual void AddBox(oCOBox3 const& box) = 0; \
	virtual void RemoveAllShapes() = 0;
// One collider per entry of an installed shape list (oIPhysicModule's
// handle), placed by the list transform and scaling.
#define oPHYSIC_SHARED_LIST_OPS_ \
	virtual void SetInstalledShape(void* installedList) = 0; \
	virtual oC3dShapeList const* GetInstaledShapeList() const = 0;
#define oPHYSIC_GHOST_LIST_OPS_ \
	virtual oC3dShapeList const* GetInstaledShapeList() const = 0; \
	virtual void SetInstalledShape(void* installedList) = 0;

oPHYSIC_KIND_INTERFACE_(oIDynamicBox, oIDynamicBody, 21165695, oSPhysicObjectKind::DynamicBox, oPHYSIC_BOX_SIZES_ oPHYSIC_DYNAMIC_BOX_OPS_)
oPHYSIC_KIND_INTERFACE_(oIDynamicSphere, oIDynamicBody, 21165696, oSPhysicObjectKind::DynamicSphere, oPHYSIC_RADIUS_)
oPHYSIC_KIND_INTERFACE_(oIDynamicCapsule, oIDynamicBody, 22161686, oSPhysicObjectKind::DynamicCapsule, oPHYSIC_RADIUS_ oPHYSIC_HEIGHT_)
oPHYSIC_KIND_INTERFACE_(oIDynamicCylinder, oIDynamicBody, 288535377, oSPhysicObjectKind::DynamicCylinder, oPHYSIC_RADIUS_ oPHYSIC_HALF_HEIGHT_)
oPHYSIC_KIND_INTERFACE_(oIDynamicConvex, oIDynamicBody, 23407329, oSPhysicObjectKind::Count)
oPHYSIC_KIND_INTERFACE_(oIStaticBox, oIRigidObject, 21165699, oSPhysicObjectKind::StaticBox, oPHYSIC_BOX_SIZES_)
oPHYSIC_KIND_INTERFACE_(oIStaticSphere, oIRigidObject, 21165698, oSPhysicObjectKind::StaticSphere, oPHYSIC_RADIUS_)
oPHYSIC_KIND_INTERFACE_(oIStaticCylinder, oIRigidObject, 21165707, oSPhysicObjectKind::StaticCylinder, oPHYSIC_RADIUS_ oPHYSIC_HALF_HEIGHT_)
oPHYSIC_KIND_INTERFACE_(oIStaticCapsule, oIRigidObject, 21165708, oSPhysicObjectKind::StaticCapsule, oPHYSIC_RADIUS_ oPHYSIC_HALF_HEIGHT_)
oPHYSIC_KIND_INTERFACE_(oIStaticConvex, oIRigidObject, 21165700, oSPhysicObjectKind::Count)
oPHYSIC_KIND_INTERFACE_(oIStaticTriangleMesh, oIRigidObject, 21165704, oSPhysicObjectKind::Count)
oPHYSIC_KIND_INTERFACE_(oIStaticShapeList, oIRigidObject, 21165702, oSPhysicObjectKind::StaticShapeList, oPHYSIC_COMPOUND_LIST_OPS_)
oPHYSIC_KIND_INTERFACE_(oIStaticSharedShapeList, oIRigidObject, 21165703, oSPhysicObjectKind::StaticShapeList, oPHYSIC_SHARED_LIST_OPS_)
oPHYSIC_KIND_INTERFACE_(oIGhostBox, oIRigidObject, 263660639, oSPhysicObjectKind::GhostBox, oPHYSIC_BOX_SIZES_)
oPHYSIC_KIND_INTERFACE_(oIGhostSphere, oIRigidObject, 263660708, oSPhysicObjectKind::GhostSphere, oPHYSIC_RADIUS_)
oPHYSIC_KIND_INTERFACE_(oIGhostCylinder, oIRigidObject, 263660729, oSPhysicObjectKind::GhostCylinder, oPHYSIC_RADIUS_ oPHYSIC_HALF_HEIGHT_)
oPHYSIC_KIND_INTERFACE_(oIGhostCapsule, oIRigidObject, 283279779, oSPhysicObjectKind::GhostCapsule, oPHYSIC_RADIUS_ oPHYSIC_HEIGHT_ oPHYSIC_HALF_HEIGHT_)
oPHYSIC_KIND_INTERFACE_(oIGhostShapeList, oIRigidObject, 277822181, oSPhysicObjectKind::GhostShapeList, oPHYSIC_GHOST_LIST_OPS_)

#undef oPHYSIC_KIND_INTERFACE_
#undef oPHYSIC_BOX_SIZES_
#undef oPHYSIC_RADIUS_
#undef oPHYSIC_HALF_HEIGHT_
#undef oPHYSIC_HEIGHT_
#undef oPHYSIC_DYNAMIC_BOX_OPS_
#undef oPHYSIC_COMPOUND_LIST_OPS_
#undef oPHYSIC_SHARED_LIST_OPS_
#undef oPHYSIC_GHOST_LIST_OPS_

// One penetrating contact point between a ghost volume and another object.
struct oCGhostCollisionData
{
	oIPhysicObject* m_pOther = nullptr;
	oCTypedPtr m_oOtherUserData;  // a copy of the other object's user data
	oCVec3 m_v3Point;             // on the ghost's side, world space
	oCVec3 m_v3Normal;            // unit, from the ghost toward the other object
	oCVec3 m_v3Penetration;       // other's point minus the ghost's: against the normal
	uint16_t m_u16OtherGroup = 0; // the group the other object joined the world with
};

// One object whose bounding box overlaps a ghost's; only the object is filled.
struct oCGhostIntersectData
{
	uint16_t m_u16Group = 0;
	oIPhysicObject* m_pOther = nullptr;
	oCTypedPtr m_oOtherUserData;
};
