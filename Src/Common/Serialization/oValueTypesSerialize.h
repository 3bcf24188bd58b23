#pragma once
// Stored forms of the kernel and math value types not covered by
// oValueTypeSerialize.h (transforms, boxes, shapes, extents, polylines,
// intervals, rectangles) through the object serializer: one oSTSerialize
// entry per type, for the reflected owners that hold them by value. Components are unnamed unless noted; each form stops at
// the first field that fails and then returns false.

#include "Serialization/oSerializer.h"
// Vectors, matrices, quaternions, colours, ids and dates.
#include "Serialization/oValueTypeSerialize.h"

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

#define oVALUE_TYPES_SERIALIZE_ENTRY(Type)                                 \
	template <>                                                            \
	struct oSTSerialize<Type>                                              \
	{                                                                      \
		static bool Serialize(oISerializer& s, Type& v, char const* name); \
	};

// An unnamed word 0 (ignored when read), the matrix, the rotation, the vector.
oVALUE_TYPES_SERIALIZE_ENTRY(oCTransform)
oVALUE_TYPES_SERIALIZE_ENTRY(oCSpherical)
oVALUE_TYPES_SERIALIZE_ENTRY(oCCylindrical)
oVALUE_TYPES_SERIALIZE_ENTRY(oCColor4u)
// Boxes: minimum then maximum; the oriented box writes its matrix first.
oVALUE_TYPES_SERIALIZE_ENTRY(oCBox2)
oVALUE_TYPES_SERIALIZE_ENTRY(oCBox3)
oVALUE_TYPES_SERIALIZE_ENTRY(oCOBox3)
// Solid shapes: their floats in field order; the truncated cone writes the
// cone's fields and then its apex radius.
oVALUE_TYPES_SERIALIZE_ENTRY(oCSphere)
oVALUE_TYPES_SERIALIZE_ENTRY(oCCylinder)
oVALUE_TYPES_SERIALIZE_ENTRY(oCCone)
oVALUE_TYPES_SERIALIZE_ENTRY(oCTruncatedCone)
// The versioned extent form; the oriented union adds its matrix.
oVALUE_TYPES_SERIALIZE_ENTRY(oCExtentUnion)
oVALUE_TYPES_SERIALIZE_ENTRY(oCOExtentUnion)
// Polylines: the point vector (then, for thick lines, the width vector). A
// polyline that is a thick line is stored whole through either entry.
oVALUE_TYPES_SERIALIZE_ENTRY(oCLine3d)
oVALUE_TYPES_SERIALIZE_ENTRY(oCThickLine3d)
// Intervals: minimum then maximum.
oVALUE_TYPES_SERIALIZE_ENTRY(oCFloatInterval)
oVALUE_TYPES_SERIALIZE_ENTRY(oCIntInterval)
oVALUE_TYPES_SERIALIZE_ENTRY(oCUIntInterval)
oVALUE_TYPES_SERIALIZE_ENTRY(oCVec3Interval)
oVALUE_TYPES_SERIALIZE_ENTRY(oCColorInterval)
// One unsigned 32-bit state under the name; a read refuses values >= 3 and
// then leaves the state unchanged.
oVALUE_TYPES_SERIALIZE_ENTRY(oCTriBool)
// A debug note, then "TopLeft" and "Size"; the unsigned rectangle stores its
// pairs through the signed pair, so its form equals that of oCIntRect.
oVALUE_TYPES_SERIALIZE_ENTRY(oCIntRect)
oVALUE_TYPES_SERIALIZE_ENTRY(oCUIntRect)
oVALUE_TYPES_SERIALIZE_ENTRY(oCFloatRect)

#undef oVALUE_TYPES_SERIALIZE_ENTRY
