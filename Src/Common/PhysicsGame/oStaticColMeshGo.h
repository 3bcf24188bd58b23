#pragma once
// oCStaticColMeshGO: a static mesh with collision. Its shape-list component
// (oGoCptStaticShapeList.h) builds the collision from a collision mesh and
// is kept where the mesh is, with the mesh's scale, every time the object
// moves or scales; with the collision linked to the visibility (the
// default), hiding the object switches its collision off and showing it
// switches it on. The geometry takes non-uniform scales.
//
//     oCStaticColMeshGO wall;
//     wall.SetColGeometryRef(oCResourceRef("Meshes", "Wall.colsrc", nullptr));
//     level.Add(wall);           // registered: collision at the initial transform
//     wall.SetPos(p);            // the collision follows; the same p does nothing
//     wall.Sc_DeactivateCol();
//
// Stored form (minor 1): the static mesh's fields, the component as an
// embedded object, then (from minor 1) the link to the visibility. Main
// thread only.

#include "Game/Meshes/oStaticMeshGo.h"
#include "PhysicsGame/oGoCptStaticShapeList.h"

class oCStaticColMeshGO : public oCStaticMeshGO
{
	oREFLECTED_VIRTUAL_CLASS(oCStaticColMeshGO, oCStaticMeshGO, 48781717)
public:
	static constexpr unsigned c_uMinor = 1;

	oCStaticColMeshGO();
	~oCStaticColMeshGO() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	// The game object's checks only (those of the component included).
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void SetVisible(bool visible) override;
	// The mesh's box grown by the collision's local box.
	void GetWorldOBox(oCOBox3& box) const override;
	void SetInitialScale(oCVec3 const& v) override;
	// An unchanged value does nothing.
	void SetPos(oCVec3 const& p) override;
	void SetRot(oCQuaternion const& q) override;
	// (0.01, 0.01, 0.01).
	oCVec3 GetScaleMin() const override;
	void _SetScale(oCVec3 const& v) override;

	void SetColGeometryRef(oCResourceRef const& ref) { m_oCollision.m_rCollisionMesh = ref; }
	// Switching on also places a collision built late at the current transform.
	void SetColActive(bool active);
	bool IsColActive() const { return m_oCollision.IsActive(); }
	void _ApplyTransform();

	void Sc_SetColActive(bool active) { SetColActive(active); }
	bool Sc_IsColActive() const { return IsColActive(); }
	void Sc_ActivateCol() { SetColActive(true); }
	void Sc_DeactivateCol() { SetColActive(false); }
	void Sc_ToggleColActivation() { SetColActive(!IsColActive()); }

	oCGoCptStaticShapeList& GrabCollisionCpt() { return m_oCollision; }
	oCGoCptStaticShapeList const& GetCollisionCpt() const { return m_oCollision; }

	bool m_bLinkCollisionToVisibility = true;

private:
	// Both of the geometry's uniform-scale switches off.
	void _AcceptNonUniformScales();

	bool m_bRegistering = false;
	oCGoCptStaticShapeList m_oCollision;
};
