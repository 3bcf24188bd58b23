/*
 * Keeps the matrix placements in step with their quaternions and answers shape queries in local
 * space. A query takes the world point through the inverse of the initial matrix, asks the extent,
 * and brings any resulting point back through the same matrix. The dynamic class works on a
 * second, current transform that each reset overwrites, so movement by SetPos or SetRot never
 * reaches the stored fields.
 */
#include "Game/Objects/oMatrixGo.h"

#include "Kernel/Numbers/oUnit.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaGeometryTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

// --- oCMatrixGo -----------------------------------------------------------------------

void oCMatrixGo::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Matrix"); }
oREGISTER_CLASS(oCMatrixGo)

bool oCMatrixGo::Serialize(oISerializer& s)
{
	// The order of the calls is the stored layout, and the first failed read stops the chain with
	// the later fields unchanged.
	return oCGameObject::Serialize(s) && oSTSerialize<oCMatrix4>::Serialize(s, m_m4InitialMatrix, nullptr) &&
		   oSTSerialize<oCQuaternion>::Serialize(s, m_qInitialRot, nullptr);
}

void oCMatrixGo::SetInitialRot(oCQuaternion const& rot)
{
	m_qInitialRot = rot;
	m_m4InitialMatrix.SetOrientation(rot);
}

// --- oCDynMatrixGo --------------------------------------------------------------------

void oCDynMatrixGo::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Dynamic matrix"); }
oREGISTER_CLASS(oCDynMatrixGo)

void oCDynMatrixGo::OnGameRegister()
{
	oCMatrixGo::OnGameRegister();
	_ResetCurrentTransform();
}

void oCDynMatrixGo::GameStart()
{
	oCMatrixGo::GameStart();
	_ResetCurrentTransform();
}

void oCDynMatrixGo::GameStop()
{
	// Reset before the base stops, so the base's own stop code already runs with the initial
	// placement.
	_ResetCurrentTransform();
	oCMatrixGo::GameStop();
}

void oCDynMatrixGo::SetInitialPos(oCVec3 const& pos)
{
	m_m4InitialMatrix.SetTranslation(pos);
	// Only the translation is written, so a current rotation that differs from the initial one
	// survives, unlike the position in SetInitialRot.
	m_m4CurMatrix.SetTranslation(pos);
}

void oCDynMatrixGo::SetInitialRot(oCQuaternion const& rot)
{
	m_qInitialRot = rot;
	m_m4InitialMatrix.SetOrientation(rot);
	m_m4CurMatrix = m_m4InitialMatrix;
	m_qCurRot = rot;
}

void oCDynMatrixGo::SetRot(oCQuaternion const& rot)
{
	m_qCurRot = rot;
	m_m4CurMatrix.SetOrientation(rot);
}

// --- oCExtentGo -----------------------------------------------------------------------

void oCExtentGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Extent");
	// Not stored by name: the id only tells the attribute apart in the editor.
	oREGISTER_ATTRIBUTE(meta, oCExtentGo, m_oExtent, oIMetaItem::GetNewDynamicId())
	->SetUnit(oCUnit::M);
}
oREGISTER_CLASS(oCExtentGo)

bool oCExtentGo::Serialize(oISerializer& s)
{
	if (!oCMatrixGo::Serialize(s) || !oSTSerialize<oCExtentUnion>::Serialize(s, m_oExtent, nullptr))
		return false;
	// The queries trust the kind; a file may hold any integer there.
	return m_oExtent.GetKind() >= oSExtent::Box && m_oExtent.GetKind() <= oSExtent::Capsule;
}

void oCExtentGo::GetWorldOBox(oCOBox3& box) const
{
	// The box stays aligned to the local axes and the matrix carries rotation and scale, so it is
	// not enlarged to fit the world axes.
	m_oExtent.ComputeBounding(box.m_b3Box);
	box.m_m4Transform = m_m4InitialMatrix;
}

bool oCExtentGo::ContainsPoint(oCVec3 const& point) const
{
	// With the matrix moved to (10, 0, 0) and not rotated, the world point (10.3, 0, 0) is tested
	// as (0.3, 0, 0).
	return m_oExtent.ContainsPoint(m_m4InitialMatrix.OrthoInvTransformPoint(point));
}

bool oCExtentGo::ContainsPoint(oCVec3 const& point, float margin) const
{
	// The margin is applied in the local frame, so a scaled axis scales it too: 0.5 along an axis
	// scaled by 2 spans 1 m in the world.
	return m_oExtent.ContainsPoint(m_m4InitialMatrix.OrthoInvTransformPoint(point), margin);
}

void oCExtentGo::ClampPoint(oCVec3& out, oCVec3 const& point, float margin) const
{
	// Kinds the shape cannot clamp (cones, capsules) leave the point as it is.
	oCVec3 const inside = m_m4InitialMatrix.OrthoInvTransformPoint(point);
	// The output starts as the input because the clamp may write nothing; the point then returns
	// to where it was.
	oCVec3 local = inside;
	m_oExtent.ClampPoint(local, inside, margin);
	out = m_m4InitialMatrix.TransformPoint(local);
}

// Kinds the shape draws no point for (cones, capsules) give the centre.
void oCExtentGo::ComputeRandomPoint(oCVec3& out, oCRandom& random) const
{
	oCVec3 local = oCVec3::Null;
	m_oExtent.ComputeRandomPoint(local, random);
	out = m_m4InitialMatrix.TransformPoint(local);
}

void oCExtentGo::ComputeRandomPoint(oCVec3& out, oCRandom& random, float margin) const
{
	// Starting at the local origin makes a shape that draws no point answer with the matrix's
	// translation.
	oCVec3 local = oCVec3::Null;
	m_oExtent.ComputeRandomPoint(local, random, margin);
	out = m_m4InitialMatrix.TransformPoint(local);
}

float oCExtentGo::ComputePenetration(oCVec3 const& point) const { return ContainsPoint(point) ? 1.f : 0.f; }
