#pragma once
// oCAnimKeyTr: one bone transform, relative to the parent bone: a rotation
// followed by a translation. Tracks hold one per key time; local poses one
// per bone.
//
//     oCAnimKeyTr key;                       // identity rotation, no translation
//     oCMatrix4 m;
//     key.ToMatrix(m);                       // rotation rows, translation in row 3
//
// Stored unnamed as the quaternion (x, y, z, w) and then the vector.

#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oQuaternion.h"
#include "Math/Vectors/oVec.h"

class oISerializer;

class oCAnimKeyTr
{
public:
	oCAnimKeyTr() = default;
	oCAnimKeyTr(oCQuaternion const& rotation, oCVec3 const& translation) : m_qRotation(rotation), m_v3Translation(translation) {}

	// Rotation from the quaternion, translation in the last row, 1 in the corner.
	void ToMatrix(oCMatrix4& out) const
	{
		out.SetIdentity();
		out.SetOrientation(m_qRotation);
		out.SetTranslation(m_v3Translation);
	}
	// Rotation from the matrix's axes, translation from its last row.
	void SetFromMatrix(oCMatrix4 const& m)
	{
		m_qRotation.SetFromMatrix(m);
		m_v3Translation = m.GetTranslation();
	}
	// Spherical rotation blend and linear translation blend at t.
	void SetLerp(oCAnimKeyTr const& a, oCAnimKeyTr const& b, float t)
	{
		m_qRotation = oCQuaternion::Slerp(a.m_qRotation, b.m_qRotation, t);
		m_v3Translation = a.m_v3Translation * (1.f - t) + b.m_v3Translation * t;
	}
	bool operator==(oCAnimKeyTr const& o) const { return m_qRotation == o.m_qRotation && m_v3Translation == o.m_v3Translation; }

	bool Serialize(oISerializer& s, char const* name = nullptr);

	oCQuaternion m_qRotation;
	oCVec3 m_v3Translation = oCVec3(0.f, 0.f, 0.f);
};
