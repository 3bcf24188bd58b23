#pragma once
// Reflection of the geometry values of the math library, so that reflected
// classes hold them as attributes (a detector's extent, a path, a spawn box).

#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oExtentUnion.h"
#include "Math/Geometry/oLine3d.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Geometry/oSolidShapes.h"
#include "Math/Curves/oSmoothing.h"
#include "Math/Geometry/oThickLine.h"
#include "Reflection/oMetaEnum.h"
#include "Reflection/oMetaValueTypes.h"

oREFLECTED_EXTERNAL_CLASS(oCTransform, 0x0066E2BB, "oCTransform")
oREFLECTED_EXTERNAL_CLASS(oCBox3, 0x028498F2, "oCBox3")
oREFLECTED_EXTERNAL_CLASS(oCBox2, 0x10877B89, "oCBox2")
oREFLECTED_EXTERNAL_CLASS(oCOBox3, 0x0820AE2F, "oCOBox3")
oREFLECTED_EXTERNAL_CLASS(oCSphere, 0x001CBACE, "oCSphere")
oREFLECTED_EXTERNAL_CLASS(oCCylinder, 0x00000377, "oCCylinder")
oREFLECTED_EXTERNAL_CLASS(oCCone, 0x000003A3, "oCCone")
oREFLECTED_EXTERNAL_CLASS(oCExtentUnion, 0x0000208A, "oCExtentUnion")
oREFLECTED_EXTERNAL_CLASS(oCOExtentUnion, 0x000020EE, "oCOExtentUnion")
oREFLECTED_EXTERNAL_CLASS(oCLine3d, 0x002442C7, "oCLine3d")

template <>
struct oSTClassTraits<oCThickLine3d>
{
	static constexpr unsigned c_uClassId = 0x01CCE393;
	typedef oCLine3d Super;
	static char const* ClassName() { return "oCThickLine3d"; }
	static void StaticConstructor(oCMetaClass& meta);
	static constexpr bool c_bHasStaticConstructor = true;
	static constexpr bool c_bKindOnly = false;
	static constexpr bool c_bAbstract = false;
};

// Abstract: the registry neither creates nor copies it; code constructs it.
template <>
struct oSTClassTraits<oCTruncatedCone>
{
	static constexpr unsigned c_uClassId = 0x10DFBB1D;
	typedef oCCone Super;
	static char const* ClassName() { return "oCTruncatedCone"; }
	static void StaticConstructor(oCMetaClass& meta);
	static constexpr bool c_bHasStaticConstructor = true;
	static constexpr bool c_bKindOnly = false;
	static constexpr bool c_bAbstract = true;
};

// The polyline (or thick line) a variant holds; null for any other value.
oCLine3d* _oCLine3d_FromVariant(oCVariant const& value);
// Point k of the polyline a variant holds, for the editor's indexed point
// property; false for another value or an index past the last point.
bool _oCLine3d_GetPtPos(oCVariant const& line, unsigned index, oCVec3& out);
bool _oCLine3d_SetPtPos(oCVariant const& line, unsigned index, oCVec3 const& point);

// Alignment enumerators "Left/Top", "Center", "Right/Bottom".
oDECLARE_ENUM(oEGfxAlign::Type, 118751313)
// Registered under the name "oEInputMethod", which another value-compute
// mode also carries: look it up by its class id.
oDECLARE_ENUM(oSAxisValueComputeMode::EType, 283610547)
