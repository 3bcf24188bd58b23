#pragma once
// Static collision placed by level designers, switchable from scripts:
//
//     oCPhysicStaticBoxGo         a box of half sizes m_v3HalfExtent at the
//                                 initial matrix
//     oCPhysicStaticExtentGo      an extent at the current matrix: a sphere,
//                                 an upright cylinder, or a box of the box
//                                 half sizes for every other kind (cones and
//                                 capsules included)
//     oCPhysicStaticShapeListGo   a collision mesh through the static
//                                 shape-list component, at the initial
//                                 position, rotation and scale
//
// Each builds its object when it registers (active: the box and the extent
// take their active-on-start value when the game starts, the shape list's
// component at registration) and destroys it when it unregisters. The box
// and the extent keep their collision switch in their saved state; every
// switch does nothing while no object exists, and the queries answer false.
//
//     box.SetHalfExtent(oCVec3(2.f, 1.f, 2.f));   // rebuilt, switch kept
//     box.Sc_ToggleCollisionActivation();
//
// Stored forms (fields without names): the box: its matrix part, the half
// extent, the filter (minors 0 to 2 two 16-bit words, group then mask), active
// on start (from 2); the extent: its matrix part (the current matrix is not
// stored), the extent, the filter (two words up to minor 1), active on start
// (from 1); the shape list: its position-rotation part, the component as an
// embedded object, the initial scale (from 1); the states: active. Sizes
// that are not finite are refused. Main thread only.

#include "Engine/Saves/oStateSave.h"
#include "Game/Objects/oMatrixGo.h"
#include "Game/Objects/oPosRotGo.h"
#include "Physics/oPhysicFilter.h"
#include "PhysicsGame/oGoCptStaticShapeList.h"

class oIStaticBox;
class oIRigidObject;

class oCPhysicStaticBoxGoState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCPhysicStaticBoxGoState, oIGoState, 0x6E65D75)
public:
	bool Serialize(oISerializer& s) override;
	bool m_bActive = false;
};

class oCPhysicStaticExtentGoState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCPhysicStaticExtentGoState, oIGoState, 0x6E65D76)
public:
	bool Serialize(oISerializer& s) override;
	bool m_bActive = false;
};

class oCPhysicStaticBoxGo : public oCMatrixGo
{
	oREFLECTED_VIRTUAL_CLASS(oCPhysicStaticBoxGo, oCMatrixGo, 0x299A322)
public:
	static constexpr unsigned c_uMinor = 3;

	oCPhysicStaticBoxGo() = default;
	~oCPhysicStaticBoxGo() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;
	// With the physics flag, pre-selected or selected: faint, then opaque.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void GetWorldOBox(oCOBox3& box) const override;
	// The object, then the box.
	void OffsetEnginePos(oCVec3 const& offset, bool unused) override;
	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override;
	void LoadGoState(oIGoState const& state) override;
	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override;

	void SetColActive(bool active);
	bool IsColActive() const;
	oCVec3 const& GetHalfExtent() const { return m_v3HalfExtent; }
	// Rebuilds the box with its switch kept.
	void SetHalfExtent(oCVec3 const& halfExtent);
	oIStaticBox* GetBox() const { return m_pBox; }

	void Sc_SetCollisionActive(bool active) { SetColActive(active); }
	bool Sc_IsCollisionActive() const { return IsColActive(); }
	void Sc_ActivateCollision() { SetColActive(true); }
	void Sc_DeactivateCollision() { SetColActive(false); }
	void Sc_ToggleCollisionActivation() { SetColActive(!IsColActive()); }

	oCPhysicFilter m_oFilter = oCPhysicFilter::DefaultStatic;
	oCVec3 m_v3HalfExtent = oCVec3(1.f, 1.f, 1.f);
	bool m_bActiveOnStart = true;

private:
	void _CreatePhysicBox();
	void _DestroyPhysicBox();
	void _ApplyTransform();

	oIStaticBox* m_pBox = nullptr;
};

class oCPhysicStaticExtentGo : public oCDynMatrixGo
{
	oREFLECTED_VIRTUAL_CLASS(oCPhysicStaticExtentGo, oCDynMatrixGo, 0x299A328)
public:
	static constexpr unsigned c_uMinor = 2;

	oCPhysicStaticExtentGo() = default;
	~oCPhysicStaticExtentGo() override;

	bool Serialize(oISerializer& s) override;
	// Data from before the dynamic matrix base.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void GetWorldOBox(oCOBox3& box) const override;
	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override;
	void LoadGoState(oIGoState const& state) override;
	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override;
	void SetPos(oCVec3 const& pos) override;
	void SetRot(oCQuaternion const& rot) override;

	void SetColActive(bool active);
	bool IsColActive() const;
	oIRigidObject* GetPhysicObject() const { return m_pObject; }

	void Sc_SetCollisionActive(bool active) { SetColActive(active); }
	bool Sc_IsCollisionActive() const { return IsColActive(); }
	void Sc_ActivateCollision() { SetColActive(true); }
	void Sc_DeactivateCollision() { SetColActive(false); }
	void Sc_ToggleCollisionActivation() { SetColActive(!IsColActive()); }

	oCPhysicFilter m_oFilter = oCPhysicFilter::DefaultStatic;
	oCExtentUnion m_oExtent; // the box of half sizes (1, 1, 1)
	bool m_bCollisionActiveOnStart = true;

private:
	void _CreatePhysicObject();
	void _DestroyPhysicObject();
	void _ApplyTransform();

	oIRigidObject* m_pObject = nullptr;
};

class oCPhysicStaticShapeListGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCPhysicStaticShapeListGo, oCPosRotGo, 0x299A321)
public:
	static constexpr unsigned c_uMinor = 1;

	oCPhysicStaticShapeListGo();
	~oCPhysicStaticShapeListGo() override;

	bool Serialize(oISerializer& s) override;
	// Data stored as "oCBasicStaticShapeList".
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// The collision mesh's path, else the object's own short name.
	void BuildShortName(oCTString<char>& out) const override;
	void OnGameRegister() override;
	// Only while the component holds a mesh (a shape list): the mesh's box.
	void GetWorldOBox(oCOBox3& box) const override;
	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override;
	oCVec3 const& GetInitialScale() const { return m_v3InitialScale; }
	void SetInitialScale(oCVec3 const& scale);

	// Switching on also places a collision built late.
	void SetColActive(bool active);
	bool IsColActive() const { return m_oCollision.IsActive(); }

	void Sc_SetCollisionActive(bool active) { SetColActive(active); }
	bool Sc_IsCollisionActive() const { return IsColActive(); }
	void Sc_ActivateCollision() { SetColActive(true); }
	void Sc_DeactivateCollision() { SetColActive(false); }

	oCGoCptStaticShapeList& GrabCollisionCpt() { return m_oCollision; }
	oCGoCptStaticShapeList const& GetCollisionCpt() const { return m_oCollision; }

private:
	void _ApplyTransform();

	oCGoCptStaticShapeList m_oCollision;
	oCVec3 m_v3InitialScale = oCVec3(1.f, 1.f, 1.f);
};
