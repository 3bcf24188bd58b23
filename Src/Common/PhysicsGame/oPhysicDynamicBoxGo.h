#pragma once
// oCPhysicDynamicBoxGo: a box the simulation moves, of half sizes
// m_v3HalfExtent and mass m_fWeight (kilograms), with the default dynamic
// filter. It is built at the initial matrix when the object registers and
// given back when it unregisters; at start it takes its active-on-start
// value. Its position and rotation are the simulated box's, so whatever
// asks the object where it is sees the box:
//
//     box.SetInitialPos(p);          // teleports the body
//     world steps ...
//     oCVec3 const at = box.GetPos();
//     box.SetHalfExtent(h);          // a new body back at the initial matrix
//
// Without a body (before registration, after unregistration) the switches
// do nothing, the queries answer false, GetPos and GetRot answer the initial
// matrix's, and SetHalfExtent only stores the size. Nothing is saved of the
// run: a loaded game rebuilds the box at its initial matrix.
//
// Stored form: the matrix part, the half extent, active on start, the
// weight; values that are not finite are refused. Main thread only.

#include "Game/Objects/oMatrixGo.h"

class oIDynamicBox;

class oCPhysicDynamicBoxGo : public oCMatrixGo
{
	oREFLECTED_VIRTUAL_CLASS(oCPhysicDynamicBoxGo, oCMatrixGo, 0x2E5C770)
public:
	oCPhysicDynamicBoxGo() = default;
	~oCPhysicDynamicBoxGo() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;
	// In game: the body's box, white while active, grey while not; else
	// the initial box in blue.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void GetWorldOBox(oCOBox3& box) const override;
	// Both teleport the body.
	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override;
	oCVec3 GetPos() const override;
	oCQuaternion GetRot() const override;

	void SetColActive(bool active);
	bool IsColActive() const;
	oCVec3 const& GetHalfExtent() const { return m_v3HalfExtent; }
	void SetHalfExtent(oCVec3 const& halfExtent);
	oIDynamicBox* GetBody() const { return m_pBody; }

	void Sc_SetCollisionActive(bool active) { SetColActive(active); }
	bool Sc_IsCollisionActive() const { return IsColActive(); }
	void Sc_ActivateCollision() { SetColActive(true); }
	void Sc_DeactivateCollision() { SetColActive(false); }
	void Sc_ToggleCollisionActivation() { SetColActive(!IsColActive()); }

	oCVec3 m_v3HalfExtent = oCVec3(1.f, 1.f, 1.f);
	bool m_bActiveOnStart = true;
	float m_fWeight = 1.f;

private:
	void _CreatePhysicBox();
	void _DestroyPhysicBox();
	void _ApplyTransform();

	oIDynamicBox* m_pBody = nullptr;
	// What the body answered last.
	mutable oCVec3 m_v3CurPos = oCVec3::Null;
	mutable oCQuaternion m_qCurRot = oCQuaternion::Identity;
};
