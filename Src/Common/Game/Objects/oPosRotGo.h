#pragma once
// Level objects whose only job is to sit somewhere: a position and a
// rotation. Most placed objects derive from one of these.
//
//     oCGameObject
//       oCPosRotGo       static: the transform stored in the level (initial);
//                        GetPos/GetRot answer it and SetPos/SetRot do nothing
//         oCDynPosRotGo  dynamic: adds a current transform that game code
//                        moves; it falls back to the initial one after a read,
//                        after registration, before unregistration, after
//                        start and before stop
//           oCDummyGo    the designers' marker (0.4 m box, draws nothing)
//       oCPosRotSolidGO  static, with a geometry component "Main Mesh" that
//                        each update puts at the current transform
//
// Both kinds store the initial position and rotation only:
//
//     dummy.SetInitPos(oCVec3(1, 0, 2));  // initial and current, with the signal
//     dummy.SetCurPos(oCVec3(5, 0, 2));   // current only (a started run)
//     dummy.GameStop();                   // current back to (1, 0, 2)
//
// Main thread only.

#include "Engine/Objects/oGameObject.h"

class oCGoCptGeometry;

class oCPosRotGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCPosRotGo, oCGameObject, 5488622)
	oREFLECTED_ABSTRACT
public:
	oCPosRotGo() = default;

	// The game-object part, the initial position and the initial rotation.
	bool Serialize(oISerializer& s) override;
	// After the game-object handling, the former name "oCPosRotGO" reads as
	// this class.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void GameStart() override;
	void GameStop() override;

	oCVec3 GetInitialPos() const override { return m_v3InitialPos; }
	void SetInitialPos(oCVec3 const& pos) override { m_v3InitialPos = pos; }
	oCQuaternion GetInitialRot() const override { return m_qInitialRot; }
	void SetInitialRot(oCQuaternion const& rot) override { m_qInitialRot = rot; }

	// Initial position + the initial rotation applied to the local point.
	oCVec3 TransformInitialPosition(oCVec3 const& local) const;

protected:
	oCVec3 m_v3InitialPos = oCVec3::Null;
	oCQuaternion m_qInitialRot = oCQuaternion::Identity;
};

class oCDynPosRotGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCDynPosRotGo, oCPosRotGo, 120071811)
	oREFLECTED_ABSTRACT
public:
	oCDynPosRotGo() = default;

	// Stores nothing of its own; a read sets the current transform to the
	// initial one.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;

	// Initial and current together.
	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override;
	// The current transform only.
	oCVec3 GetPos() const override { return m_v3CurPos; }
	void SetPos(oCVec3 const& pos) override { m_v3CurPos = pos; }
	oCQuaternion GetRot() const override { return m_qCurRot; }
	void SetRot(oCQuaternion const& rot) override { m_qCurRot = rot; }

	// Euler angles in radians, through the virtual SetRot.
	void SetCurRotAsEuler(oCVec3 const& angles);

protected:
	void _ResetCurrentTransform()
	{
		m_v3CurPos = m_v3InitialPos;
		m_qCurRot = m_qInitialRot;
	}

	oCVec3 m_v3CurPos = oCVec3::Null;
	oCQuaternion m_qCurRot = oCQuaternion::Identity;
};

class oCDummyGo : public oCDynPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCDummyGo, oCDynPosRotGo, 104859708)
public:
	oCDummyGo() = default;

	// Nothing of its own; files of minors 1 to 3 carry an icon texture, a
	// colour, a float (2 and 3) and a bool (3), read and dropped.
	bool Serialize(oISerializer& s) override;
	// Also reads files in which the dummy derived from oCPosRotGo directly.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// The initial transform around a local box from -0.2 to 0.2 m.
	void GetWorldOBox(oCOBox3& box) const override;
};

class oCPosRotSolidGO : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCPosRotSolidGO, oCPosRotGo, 11393117)
	oREFLECTED_ABSTRACT
public:
	// The mesh component, owned, named "Main Mesh".
	oCPosRotSolidGO();
	oCPosRotSolidGO(oCPosRotSolidGO const&) = delete;
	oCPosRotSolidGO& operator=(oCPosRotSolidGO const&) = delete;

	// The position-rotation part, then the mesh component embedded.
	bool Serialize(oISerializer& s) override;
	// The current transform starts at the initial one and the mesh at the
	// initial position (its rotation is left as it is).
	void OnGameRegister() override;
	// The mesh follows the current position and rotation.
	void GameUpdate(oSTime const& time) override;
	// Initial and current position, and the mesh's translation.
	void SetInitialPos(oCVec3 const& pos) override;

	oCGoCptGeometry& GrabMesh() { return *m_pMesh; }
	oCGoCptGeometry const& GetMesh() const { return *m_pMesh; }
	oCVec3 const& GetCurPos() const { return m_v3CurPos; }
	oCQuaternion const& GetCurRot() const { return m_qCurRot; }

protected:
	oCGoCptGeometry* m_pMesh;
	oCVec3 m_v3CurPos = oCVec3::Null;
	oCQuaternion m_qCurRot = oCQuaternion::Identity;
};
