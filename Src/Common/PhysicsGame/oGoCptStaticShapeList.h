#pragma once
// oCGoCptStaticShapeList: the component that gives a level object static
// collision from a collision mesh (oCollisionMesh.h). It builds exactly one
// static object in the scene's physics world, of the kind its shape type
// names: a box or upright cylinder fitted to the mesh, one with hand-set
// sizes, or the mesh's own shapes as a shared shape list.
//
//     m_oCol.m_rCollisionMesh = ref;             // before registration
//     m_oCol.m_uShapeType = oSPhysCpntShapeType::ManualBox;
//     ... the owner registers: the object is built at its initial transform
//     m_oCol.SetTransformAndScale(placement, scale);   // unit axes, and a scale
//     m_oCol.SetActive(false);                  // out of the simulation
//
// The fitted and manual shapes sit at their offset in the owner's frame, the
// offset scaled with the object; cylinders take the larger of the X and Z
// scales on both axes. Auto shapes measure the mesh at every build; a
// manual shape measures it once, when its size is not set, then keeps the
// size. Measuring loads the mesh for the measure only; a shape list holds
// it as long as its object exists and follows its reloads. A missing or
// empty mesh builds no auto shape and no shape list, and a manual shape of
// size 1. Nothing is built without a physics world.
//
// The object is built at registration when active on start is set, or later
// when the collision is switched on; switching it off only takes it out of
// the simulation. The owner of the object is the owning level object and it
// carries the component's user flags, also after a mesh reload.
//
// With contact following on, objects standing on the shape ride it
// (oPlatformAttach.h) each time it is moved.
//
// Stored form (minor 11; fields by the minor they came with): the
// component part (the transformed component's from 5), the mesh reference,
// active on start (1), the filter (2 to 5 as two 16-bit words, group then
// mask; from 6 whole), a bool that made an auto box (3 only), the shape type
// (4; before it a shape list), the manual radius and half height (7), half
// extent (8) and offset (9; a manual cylinder of minor 9 or lower gets a zero
// offset), the user flags through the physics user-flags manager (11).
// Values that are not finite are refused. Main thread only.

#include "Basis/oFlagSet.h"
#include "Engine/Objects/oGoComponent.h"
#include "Math/Geometry/oBox.h"
#include "Physics/oPhysicFilter.h"
#include "PhysicsGame/oCollisionMesh.h"
#include "PhysicsGame/oPlatformAttach.h"

class oIRigidObject;
class oIPhysicWorld;
struct oCRscEvent;

struct oSPhysCpntShapeType
{
	enum EType : uint32_t
	{
		AutoBox = 0,
		AutoSphere = 1, // built as the auto box; no local bounds
		AutoCylinder = 2,
		ShapeList = 3,
		ManualBox = 4,
		ManualCylinder = 5,
		Count
	};
	// "Auto box" ...; null for other values.
	static char const* GetLabel(unsigned index);
};

class oCGoCptStaticShapeList : public oITransformedGoCpt
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptStaticShapeList, oITransformedGoCpt, 0x5C6D89)
public:
	static constexpr unsigned c_uMinor = 11;
	// The request that measures a mesh without installing it.
	static constexpr unsigned c_uMeasureRequest = 4;

	oCGoCptStaticShapeList();
	~oCGoCptStaticShapeList() override;

	bool Serialize(oISerializer& s) override;
	// Data stored while the class derived from oCGoComponent directly.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// Pre-start: a mesh named but not found, "Collision {0} not found".
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	// With the physics debug-draw flag: the shape, faint then opaque.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void GoTransformChanged(unsigned int mask, bool initial) override;

	// Places and scales the object; nothing, the scale included, without one.
	void SetTransformAndScale(oCMatrix4 const& matrix, oCVec3 const& scale) { _SetTransformAndScale(matrix, scale); }
	void SetTranslation(oCVec3 const& position);
	void SetActive(bool active);
	bool IsActive() const { return m_bActive; }
	uint32_t GetShapeType() const { return m_uShapeType; }
	void SetContactFollowMovement(bool follow);
	bool GetContactFollowMovement() const { return m_bContactFollowMovement; }
	// Destroys the object and, when it should exist, builds it again
	// (recompute: measure manual sizes again). Registered components only.
	void _DestroyAndRecreateObjectIfNecessary(bool recompute);
	oIPhysicWorld* _GetPhysicWorld() const;

	// What other builders (navigation) read.
	oIRigidObject* GetPhysicObject() const { return m_pObject; }
	oCCollisionMesh const* GetHeldMesh() const { return m_pHeldMesh.Get(); }
	oCVec3 const& GetAutoCenter() const { return m_v3AutoCenter; }
	oCVec3 const& GetAutoHalfExtent() const { return m_v3AutoHalfExtent; }
	float GetAutoRadius() const { return m_fAutoRadius; }
	float GetAutoHalfHeight() const { return m_fAutoHalfHeight; }
	oCMatrix4 const& GetTransform() const { return m_m4Transform; }
	oCVec3 const& GetAppliedScale() const { return m_v3AppliedScale; }
	oCVec3 const& GetScale() const { return m_v3Scale; }
	oCBox3 const& GetLocalBoundingBox() const { return m_oLocalBox; }
	oCPlatformAttachPoint const& GetAttachPoint() const { return m_oAttachPoint; }

	// The stored fields.
	oCTResourceRef<oCCollisionMesh> m_rCollisionMesh;
	oCPhysicFilter m_oFilter = oCPhysicFilter::DefaultStatic;
	oCFlagSet m_oUserFlags;
	uint32_t m_uShapeType = oSPhysCpntShapeType::ShapeList;
	oCVec3 m_v3ManualOffset = oCVec3::Null;
	// All three the lowest float: not set.
	oCVec3 m_v3ManualHalfExtent = oCVec3::MinFloat;
	// The lowest float: not set.
	float m_fManualRadius = -3.4028235e38f;
	float m_fManualHalfHeight = -3.4028235e38f;
	bool m_bActiveOnStart = true;

private:
	void _CreateObject(bool useGameObjectTransform, bool recompute);
	void _DestroyObject();
	// Each builds (or not) and returns the object, set up as every builder does.
	oIRigidObject* _CreateAutoBox();
	oIRigidObject* _CreateAutoCylinder();
	oIRigidObject* _CreateManualBox(bool recompute);
	oIRigidObject* _CreateManualCylinder(bool recompute);
	oIRigidObject* _CreateAutoSharedShapeList();
	oIRigidObject* __CreateAutoSharedShapeList();
	void _DestroyAutoSharedShapeList();
	oIRigidObject* _Built(oIRigidObject* object);
	// The owner, the user flags and the active switch, as every build ends.
	void _AdoptObject();
	void _OnCollisionMeshLoaded(oCRscEvent& event);
	void _SetTransformAndScale(oCMatrix4 const& matrix, oCVec3 const& scale);
	oCVec3 _ComputeApplicableScaleAccordingToPhysicObject(oCVec3 const& scale) const;
	oCMatrix4 _ComputePhysicObjectTransform(oCMatrix4 const& matrix, oCVec3 const& applied) const;
	void _ComputeLocalBoundingBoxNoScale();
	void _CheckAttachAndMoveAttachableObjectsIfAppliable(oCMatrix4 const& target);
	void _FindPlatformingContext();
	oCMatrix4 _GameObjectInitialMatrix() const;
	bool _IsBuiltAsCylinder() const;

	oIRigidObject* m_pObject = nullptr;
	// The mesh a shape list is built on, held apart from the reference: a
	// new reference must not free the shapes the object collides with.
	oCTResourcePtr<oCCollisionMesh> m_pHeldMesh;
	// The shape type the object was built with: it is destroyed, offset and
	// drawn as that, whatever the type became since.
	uint32_t m_uBuiltShapeType = oSPhysCpntShapeType::ShapeList;
	oCBox3 m_oLocalBox = oCBox3::Empty;
	oCVec3 m_v3AutoCenter = oCVec3::Null;
	oCVec3 m_v3AutoHalfExtent = oCVec3::Null;
	float m_fAutoRadius = 0.f;
	float m_fAutoHalfHeight = 0.f;
	bool m_bActive = false;
	bool m_bContactFollowMovement = false;
	bool m_bMeshEventsSubscribed = false;
	// A shape list destroyed by its mesh's unloading, to be built again
	// when the mesh is back.
	bool m_bRebuildOnReload = false;
	oCMatrix4 m_m4Transform = oCMatrix4::Identity;
	oCVec3 m_v3AppliedScale = oCVec3(1.f, 1.f, 1.f);
	oCVec3 m_v3Scale = oCVec3(1.f, 1.f, 1.f);
	oCPlatformAttachPoint m_oAttachPoint;
};
