#pragma once
// Stored forms of the kernel and math value types through the object
// serializer: one oSTSerialize entry per type, for the reflected owners that
// hold them by value. Each form stops at the first field that fails and then
// returns false; the geometry forms (from oCTransform on) name no components
// unless noted.

#include "Serialization/oSerializer.h"

class oCBitsVector;

class oCColor;
class oCVec2;
class oCVec3;
class oCVec3f;
class oCVec4;
class oCInt2;
class oCUInt2;
class oCQuaternion;
class oCMatrix4;
class oCUniqueId;
class oCHashId;
class oCDate;
class oCTransform;
class oCSpherical;
class oCCylindrical;
class oCColor4u;
class oCBox2;
class oCBox3;
class oCOBox3;
class oCSphere;
class oCCylinder;
class oCCone;
class oCTruncatedCone;
class oCExtentUnion;
class oCOExtentUnion;
class oCLine3d;
class oCThickLine3d;
class oCFloatInterval;
class oCIntInterval;
class oCUIntInterval;
class oCVec3Interval;
class oCColorInterval;
class oCTriBool;
class oCIntRect;
class oCUIntRect;
class oCFloatRect;

#define oDECLARE_VALUE_SERIALIZE_(Type) \
	template <> \
	struct oSTSerialize<Type> \
	{ \
		static bool Serialize(oISerializer& s, Type& v, char const* name); \
	};
oDECLARE_VALUE_SERIALIZE_(oCColor)
oDECLARE_VALUE_SERIALIZE_(oCVec2)
oDECLARE_VALUE_SERIALIZE_(oCVec3)
oDECLARE_VALUE_SERIALIZE_(oCVec3f)
oDECLARE_VALUE_SERIALIZE_(oCVec4)
oDECLARE_VALUE_SERIALIZE_(oCInt2)
oDECLARE_VALUE_SERIALIZE_(oCUInt2)
oDECLARE_VALUE_SERIALIZE_(oCQuaternion)
oDECLARE_VALUE_SERIALIZE_(oCMatrix4)
oDECLARE_VALUE_SERIALIZE_(oCUniqueId)
oDECLARE_VALUE_SERIALIZE_(oCHashId)
oDECLARE_VALUE_SERIALIZE_(oCDate)
oDECLARE_VALUE_SERIALIZE_(oCVersion)
// An unnamed word 0 (ignored when read), the matrix, the rotation, the vector.
oDECLARE_VALUE_SERIALIZE_(oCTransform)
oDECLARE_VALUE_SERIALIZE_(oCSpherical)
oDECLARE_VALUE_SERIALIZE_(oCCylindrical)
oDECLARE_VALUE_SERIALIZE_(oCColor4u)
// Boxes: minimum then maximum; the oriented box writes its matrix first.
oDECLARE_VALUE_SERIALIZE_(oCBox2)
oDECLARE_VALUE_SERIALIZE_(oCBox3)
oDECLARE_VALUE_SERIALIZE_(oCOBox3)
// Solid shapes: their floats in field order; the truncated cone writes the
// cone's fields and then its apex radius.
oDECLARE_VALUE_SERIALIZE_(oCSphere)
oDECLARE_VALUE_SERIALIZE_(oCCylinder)
oDECLARE_VALUE_SERIALIZE_(oCCone)
oDECLARE_VALUE_SERIALIZE_(oCTruncatedCone)
// The versioned extent form; the oriented union adds its matrix.
oDECLARE_VALUE_SERIALIZE_(oCExtentUnion)
oDECLARE_VALUE_SERIALIZE_(oCOExtentUnion)
// Polylines: the point vector (then, for thick lines, the width vector). A
// polyline that is a thick line is stored whole through either entry.
oDECLARE_VALUE_SERIALIZE_(oCLine3d)
oDECLARE_VALUE_SERIALIZE_(oCThickLine3d)
// Intervals: minimum then maximum.
oDECLARE_VALUE_SERIALIZE_(oCFloatInterval)
oDECLARE_VALUE_SERIALIZE_(oCIntInterval)
oDECLARE_VALUE_SERIALIZE_(oCUIntInterval)
oDECLARE_VALUE_SERIALIZE_(oCVec3Interval)
oDECLARE_VALUE_SERIALIZE_(oCColorInterval)
// One unsigned 32-bit state under the name; a read refuses values >= 3 and
// then leaves the state unchanged.
oDECLARE_VALUE_SERIALIZE_(oCTriBool)
// A debug note, then "TopLeft" and "Size"; the unsigned rectangle stores its
// pairs through the signed pair, so its form equals that of oCIntRect.
oDECLARE_VALUE_SERIALIZE_(oCIntRect)
oDECLARE_VALUE_SERIALIZE_(oCUIntRect)
oDECLARE_VALUE_SERIALIZE_(oCFloatRect)

#undef oDECLARE_VALUE_SERIALIZE_

// A debug note "oCBitsVector", "BitsCount" and, when there are bits, "Bytes":
// a blob of (bits + 7) / 8 bytes. A read of no bits leaves the vector as it is.
bool _oSerializeBitsVector(oISerializer& s, oCBitsVector& v, char const* name);

template <>
struct oSTSerialize<oCBitsVector>
{
	static bool Serialize(oISerializer& s, oCBitsVector& v, char const* name) { return _oSerializeBitsVector(s, v, name); }
};
