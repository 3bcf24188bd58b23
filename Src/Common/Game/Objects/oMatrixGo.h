#pragma once
// Level objects placed by a full matrix, whose axes may be scaled, and the
// extent object, a matrix with a shape around it.
//
//     oCGameObject
//       oCMatrixGo       static: initial matrix and rotation (the position is
//                        the matrix's translation row)
//         oCDynMatrixGo  dynamic: adds a current matrix and rotation, set back
//                        to the initial ones after registration, after start
//                        and before stop (not after a read, not on
//                        unregistration)
//         oCExtentGo     static, with a box, sphere, cylinder, cone or capsule
//                        in its local frame (metres)
//
// Every setter keeps the rotation quaternion and the rotation rows of its
// matrix in step, so the rotation is answered without decomposing the
// matrix. A scale of the axes is set on the matrix rows directly and is
// kept by the setters of position; a rotation setter rebuilds unit rows.
//
// The extent's queries take world points into the local frame through the
// inverse of the initial matrix, scale included:
//
//     extent.GrabInitialMatrix() = placement;   // rotated and scaled
//     if (extent.ContainsPoint(hero, 0.5f)) ... // the shape grown by 0.5 m
//
// Main thread only.

#include "Engine/Objects/oGameObject.h"
#include "Math/Geometry/oExtentUnion.h"
#include "Math/Vectors/oMatrix.h"

class oCColor;

class oCMatrixGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCMatrixGo, oCGameObject, 5488629)
	oREFLECTED_ABSTRACT
public:
	oCMatrixGo() = default;

	// The game-object part, the initial matrix (16 floats) and rotation.
	bool Serialize(oISerializer& s) override;

	oCVec3 GetInitialPos() const override { return m_m4InitialMatrix.GetTranslation(); }
	// The translation row only.
	void SetInitialPos(oCVec3 const& pos) override { m_m4InitialMatrix.SetTranslation(pos); }
	oCQuaternion GetInitialRot() const override { return m_qInitialRot; }
	// The quaternion and the matrix's rotation rows.
	void SetInitialRot(oCQuaternion const& rot) override;

	oCMatrix4 const& GetInitialMatrix() const { return m_m4InitialMatrix; }
	// For placements with scaled axes; the rotation must then be set too, or
	// be the matrix's own (GetInitialRot does not read the matrix).
	oCMatrix4& GrabInitialMatrix() { return m_m4InitialMatrix; }

protected:
	oCMatrix4 m_m4InitialMatrix = oCMatrix4::Identity;
	oCQuaternion m_qInitialRot = oCQuaternion::Identity;
};

class oCDynMatrixGo : public oCMatrixGo
{
	oREFLECTED_VIRTUAL_CLASS(oCDynMatrixGo, oCMatrixGo, 5488630)
	oREFLECTED_ABSTRACT
public:
	oCDynMatrixGo() = default;

	void OnGameRegister() override;
	void GameStart() override;
	void GameStop() override;

	// The translation rows of both matrices.
	void SetInitialPos(oCVec3 const& pos) override;
	// The initial rotation and rows, then the whole initial matrix is copied
	// into the current one: the current position goes back too.
	void SetInitialRot(oCQuaternion const& rot) override;
	oCVec3 GetPos() const override { return m_m4CurMatrix.GetTranslation(); }
	void SetPos(oCVec3 const& pos) override { m_m4CurMatrix.SetTranslation(pos); }
	oCQuaternion GetRot() const override { return m_qCurRot; }
	void SetRot(oCQuaternion const& rot) override;

	oCMatrix4 const& GetCurMatrix() const { return m_m4CurMatrix; }

protected:
	void _ResetCurrentTransform()
	{
		m_m4CurMatrix = m_m4InitialMatrix;
		m_qCurRot = m_qInitialRot;
	}

	oCMatrix4 m_m4CurMatrix = oCMatrix4::Identity;
	oCQuaternion m_qCurRot = oCQuaternion::Identity;
};

class oCExtentGo : public oCMatrixGo
{
	oREFLECTED_VIRTUAL_CLASS(oCExtentGo, oCMatrixGo, 5488628)
	oREFLECTED_ABSTRACT
public:
	oCExtentGo() = default;

	// The matrix part, then the shape in its own stored form. A shape kind
	// outside box..capsule is refused.
	bool Serialize(oISerializer& s) override;
	// The shape in the initial matrix's colour of the debug-draw information,
	// highlighted when pre-selected, selected or in game.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// The shape's local bounds placed by the initial matrix.
	void GetWorldOBox(oCOBox3& box) const override;
	// Scales the shape per axis.
	virtual void Scale(oCVec3 const& factor) { m_oExtent.Scale(factor); }

	// World-point queries (see the header comment).
	bool ContainsPoint(oCVec3 const& point) const;
	bool ContainsPoint(oCVec3 const& point, float margin) const;
	void ClampPoint(oCVec3& out, oCVec3 const& point, float margin) const;
	void ComputeRandomPoint(oCVec3& out, oCRandom& random) const;
	void ComputeRandomPoint(oCVec3& out, oCRandom& random, float margin) const;
	// 1 inside the shape, 0 otherwise: never a depth.
	float ComputePenetration(oCVec3 const& point) const;
	void DrawExtent(oCImRenderer const& renderer, oCColor const& color, bool highlighted) const;

	oCExtentUnion const& GetExtent() const { return m_oExtent; }
	oCExtentUnion& GrabExtent() { return m_oExtent; }

	oCExtentUnion m_oExtent; // metres, local frame; the unit box by default
};
