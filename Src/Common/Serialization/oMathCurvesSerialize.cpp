/*
 * Connects the object serializer to the curve library by forwarding: each call goes to the type's
 * own Serialize or to a quantizer's array form, and its result is returned unchanged. The header
 * only forward-declares the types, so their full definitions are included here. No state is kept
 * between calls.
 */
#include "Serialization/oMathCurvesSerialize.h"

#include "Math/Curves/oBezier.h"
#include "Math/Curves/oControlPointCurve.h"
#include "Math/Curves/oQuantizer.h"
#include "Math/Curves/oRamp.h"
#include "Math/Curves/oSmoothing.h"
#include "Math/Curves/oVertexFormat.h"

// Defines the function that the header's entry macro declares. The two lists must match, since an
// entry without a body fails to link once it is used.
#define oMATH_CURVES_SERIALIZE_BODY(Type) \
	bool oSTSerialize<Type>::Serialize(oISerializer& s, Type& v, char const* name) \
	{ \
		return v.Serialize(s, name); \
	}

// oCTimeCurve, the quantizers, oSVertex_V0 and oSSkinningWeights have an entry here but no traits
// in oMathCurvesMeta.h.
oMATH_CURVES_SERIALIZE_BODY(oCFloatRamp)
oMATH_CURVES_SERIALIZE_BODY(oCVec2Ramp)
oMATH_CURVES_SERIALIZE_BODY(oCColorRamp)
oMATH_CURVES_SERIALIZE_BODY(oCControlPoint)
oMATH_CURVES_SERIALIZE_BODY(oCControlPointCurve)
oMATH_CURVES_SERIALIZE_BODY(oCBezierSpline)
oMATH_CURVES_SERIALIZE_BODY(oCTimeCurve)
oMATH_CURVES_SERIALIZE_BODY(oCVec3ValueCompute)
oMATH_CURVES_SERIALIZE_BODY(oCFloatQuantizer)
oMATH_CURVES_SERIALIZE_BODY(oCVec2LinearQuantizer)
oMATH_CURVES_SERIALIZE_BODY(oCVec3LinearQuantizer)
oMATH_CURVES_SERIALIZE_BODY(oCA16B15NormalQuantizer)
oMATH_CURVES_SERIALIZE_BODY(oSVertex)
oMATH_CURVES_SERIALIZE_BODY(oSVertex_V0)
oMATH_CURVES_SERIALIZE_BODY(oSTriangle)
oMATH_CURVES_SERIALIZE_BODY(oSSkinningWeights)

#undef oMATH_CURVES_SERIALIZE_BODY

bool oMathCurvesSerialize::SerializeP3F16_N3F16_T2F16_C4U8(oISerializer& s, oCTVector<oSVertex>& vertices, unsigned count)
{
	return oSVertex_P3F16_N3F16_T2F16_C4U8::Serialize(s, vertices, count);
}

bool oMathCurvesSerialize::SerializeP3F16_NA16B15_T2F16_C4U8(oISerializer& s, oCTVector<oSVertex>& vertices, unsigned count)
{
	return oSVertex_P3F16_NA16B15_T2F16_C4U8::Serialize(s, vertices, count);
}

bool oMathCurvesSerialize::SerializeQuantizedAutoCalibrated8(oISerializer& s, oCTBuffer<oCVec3> const& points)
{
	// The template argument fixes the width of a quantum. Nothing here picks it from the stream,
	// so a block must be read through the function that wrote it.
	return oCVec3LinearQuantizer::SerializeQuantizedAutoCalibrated<uint8_t>(s, points);
}

bool oMathCurvesSerialize::SerializeQuantizedAutoCalibrated16(oISerializer& s, oCTBuffer<oCVec3> const& points)
{
	return oCVec3LinearQuantizer::SerializeQuantizedAutoCalibrated<uint16_t>(s, points);
}

bool oMathCurvesSerialize::SerializeQuantizedAutoCalibrated32(oISerializer& s, oCTBuffer<oCVec3> const& points)
{
	return oCVec3LinearQuantizer::SerializeQuantizedAutoCalibrated<uint32_t>(s, points);
}

bool oMathCurvesSerialize::SerializeQuantizedAutoCalibrated16(oISerializer& s, oCTBuffer<oCVec2> const& points)
{
	// Two-component points have only this 16-bit form.
	return oCVec2LinearQuantizer::SerializeQuantizedAutoCalibrated<uint16_t>(s, points);
}
