#pragma once
// Metaclass traits of the math library's ramps, curves, Bezier segments,
// vertex structures and value computes; include wherever members of these
// types are reflected. They register under the null root class with their
// fixed class ids and no attributes: each is stored through its own
// Serialize (see oMathCurvesSerialize.h).

#include "Math/Curves/oBezier.h"
#include "Math/Curves/oControlPointCurve.h"
#include "Math/Curves/oRamp.h"
#include "Math/Curves/oSmoothing.h"
#include "Math/Curves/oVertexFormat.h"
#include "Reflection/oMetaValueTypes.h"

oREFLECTED_EXTERNAL_CLASS(oCFloatRamp, oCFloatRamp::c_uClassId, "oCFloatRamp")
oREFLECTED_EXTERNAL_CLASS(oCVec2Ramp, oCVec2Ramp::c_uClassId, "oCVec2Ramp")
oREFLECTED_EXTERNAL_CLASS(oCColorRamp, oCColorRamp::c_uClassId, "oCColorRamp")
oREFLECTED_EXTERNAL_CLASS(oCControlPoint, oCControlPoint::c_uClassId, "oCControlPoint")
oREFLECTED_EXTERNAL_CLASS(oCControlPointCurve, oCControlPointCurve::c_uClassId, "oCControlPointCurve")
oREFLECTED_EXTERNAL_CLASS(oCBezierSpline, oCBezierSpline::c_uClassId, "oCBezierSpline")
oREFLECTED_EXTERNAL_CLASS(oSVertex, oSVertex::c_uClassId, "oSVertex")
oREFLECTED_EXTERNAL_CLASS(oSTriangle, oSTriangle::c_uClassId, "oSTriangle")

template <>
struct oSTClassTraits<oIAxisValueCompute>
{
	static constexpr unsigned c_uClassId = oIAxisValueCompute::c_uClassId;
	typedef oCNullClass Super;
	static char const* ClassName() { return "oIAxisValueCompute"; }
	static void StaticConstructor(oCMetaClass& meta);
	static constexpr bool c_bHasStaticConstructor = true;
	static constexpr bool c_bKindOnly = false;
	static constexpr bool c_bAbstract = true;
};

template <>
struct oSTClassTraits<oCVec3ValueCompute>
{
	static constexpr unsigned c_uClassId = oCVec3ValueCompute::c_uClassId;
	typedef oIAxisValueCompute Super;
	static char const* ClassName() { return "oCVec3ValueCompute"; }
	static void StaticConstructor(oCMetaClass& meta);
	static constexpr bool c_bHasStaticConstructor = true;
	static constexpr bool c_bKindOnly = false;
	static constexpr bool c_bAbstract = false;
};
