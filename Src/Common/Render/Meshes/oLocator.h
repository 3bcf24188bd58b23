#pragma once
// oCLocator: a named attach point stored in a geometry (a muzzle, a hand, a
// hat socket): a matrix in the geometry's object space, a name and, when the
// point follows a bone, that bone's name.
//
//     oCLocator const* muzzle = geometry.FindLocatorByName("Muzzle", false);
//     if (muzzle) world.Mul(node.GetWorldTransform(), muzzle->m_mMatrix);
//
// Stored unnamed: the matrix, the name, the bone name.

#include "Kernel/Strings/oString.h"
#include "Math/Vectors/oMatrix.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"

class oCLocator
{
	oREFLECTED_CLASS(oCLocator, oCNullClass, 5815)
public:
	bool Serialize(oISerializer& s, char const* name = nullptr);

	oCMatrix4 m_mMatrix;
	oCTString<char> m_sName;
	oCTString<char> m_sBoneName; // empty: not on a bone
};

template <>
struct oSTSerialize<oCLocator>
{
	static bool Serialize(oISerializer& s, oCLocator& v, char const* name) { return v.Serialize(s, name); }
};
