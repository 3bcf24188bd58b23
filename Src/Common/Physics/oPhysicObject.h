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

#include "Math/oMatrix.h"
#include "Math/oVec.h"
#include "Physics/oPhysicFilter.h"
#include "Reflection/oMetaTypes.h"
#include "Reflection/oRegisterClass.h"

class oCImRenderer;
class oCImDrawOpt;
class oIPhysicWorld;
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

		public : oIPhysicObject() = default;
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

		public : virtual void SetPosition(oCVec3 const& position) = 0;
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

// Simulated bodies.
class oIDynamicBody : public oIRigidObject
{
	oREFLECTED_VIRTUAL_CLASS(oIDynamicBody, oIRigidObject, 21165694) public : virtual float GetMass() const = 0;
	virtual float GetInvMass() const = 0;
	// FLT_MAX or 0 make the body static; a NaN or negative mass is refused.
	virtual bool SetMass(float mass) = 0;
	virtual oCVec3 GetPosition() const = 0;
};

#define oPHYSIC_KIND_INTERFACE_(Name, Super, Id, Kind) \
	class Name : public Super \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Name, Super, Id) public : int _GetKind() const override { return Kind; } \
	};

oPHYSIC_KIND_INTERFACE_(oIDynamicBox, oIDynamicBody, 21165695, oSPhysicObjectKind::DynamicBox)
	oPHYSIC_KIND_INTERFACE_(oIDynamicSphere, oIDynamicBody, 21165696, oSPhysicObjectKind::DynamicSphere)
		oPHYSIC_KIND_INTERFACE_(oIDynamicCapsule, oIDynamicBody, 22161686, oSPhysicObjectKind::DynamicCapsule)
			oPHYSIC_KIND_INTERFACE_(oIDynamicCylinder, oIDynamicBody, 288535377, oSPhysicObjectKind::DynamicCylinder)
				oPHYSIC_KIND_INTERFACE_(oIDynamicConvex, oIDynamicBody, 23407329, oSPhysicObjectKind::Count)
					oPHYSIC_KIND_INTERFACE_(oIStaticBox, oIRigidObject, 21165699, oSPhysicObjectKind::StaticBox)
						oPHYSIC_KIND_INTERFACE_(oIStaticSphere, oIRigidObject, 21165698, oSPhysicObjectKind::StaticSphere)
							oPHYSIC_KIND_INTERFACE_(oIStaticCylinder, oIRigidObject, 21165707, oSPhysicObjectKind::StaticCylinder)
								oPHYSIC_KIND_INTERFACE_(oIStaticCapsule, oIRigidObject, 21165708, oSPhysicObjectKind::StaticCapsule)
									oPHYSIC_KIND_INTERFACE_(oIStaticConvex, oIRigidObject, 21165700, oSPhysicObjectKind::Count)
										oPHYSIC_KIND_INTERFACE_(oIStaticTriangleMesh, oIRigidObject, 21165704, oSPhysicObjectKind::Count)
											oPHYSIC_KIND_INTERFACE_(oIStaticShapeList, oIRigidObject, 21165702, oSPhysicObjectKind::StaticShapeList)
												oPHYSIC_KIND_INTERFACE_(
													oIStaticSharedShapeList, oIRigidObject, 21165703, oSPhysicObjectKind::StaticShapeList)
													oPHYSIC_KIND_INTERFACE_(oIGhostBox, oIRigidObject, 263660639, oSPhysicObjectKind::GhostBox)
														oPHYSIC_KIND_INTERFACE_(oIGhostSphere, oIRigidObject, 263660708, oSPhysicObjectKind::GhostSphere)
															oPHYSIC_KIND_INTERFACE_(
																oIGhostCylinder, oIRigidObject, 263660729, oSPhysicObjectKind::GhostCylinder)
																oPHYSIC_KIND_INTERFACE_(
																	oIGhostCapsule, oIRigidObject, 283279779, oSPhysicObjectKind::GhostCapsule)
																	oPHYSIC_KIND_INTERFACE_(
																		oIGhostShapeList, oIRigidObject, 277822181, oSPhysicObjectKind::GhostShapeList)

#undef oPHYSIC_KIND_INTERFACE_
