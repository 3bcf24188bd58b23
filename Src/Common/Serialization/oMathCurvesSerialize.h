#pragma once
// Stored forms of the math library's curves, quantizers and vertex formats
// through the object serializer: oSTSerialize entries for reflected owners
// to call, and the packed and quantized array forms.

#include "Serialization/oSerializer.h"

class oCFloatRamp;
class oCVec2Ramp;
class oCColorRamp;
class oCControlPoint;
class oCControlPointCurve;
class oCBezierSpline;
class oCTimeCurve;
class oCVec3ValueCompute;
class oCFloatQuantizer;
class oCVec2LinearQuantizer;
class oCVec3LinearQuantizer;
class oCA16B15NormalQuantizer;
class oCVec2;
class oCVec3;
struct oSVertex;
struct oSVertex_V0;
struct oSTriangle;
struct oSSkinningWeights;

#define oMATH_CURVES_SERIALIZE_ENTRY(Type) \
	template <> \
	struct oSTSerialize<Type> \
	{ \
		static bool Serialize(oISerializer& s, Type& v, char const* name); \
	};

oMATH_CURVES_SERIALIZE_ENTRY(oCFloatRamp)
oMATH_CURVES_SERIALIZE_ENTRY(oCVec2Ramp)
oMATH_CURVES_SERIALIZE_ENTRY(oCColorRamp)
oMATH_CURVES_SERIALIZE_ENTRY(oCControlPoint)
oMATH_CURVES_SERIALIZE_ENTRY(oCControlPointCurve)
oMATH_CURVES_SERIALIZE_ENTRY(oCBezierSpline)
oMATH_CURVES_SERIALIZE_ENTRY(oCTimeCurve)
oMATH_CURVES_SERIALIZE_ENTRY(oCVec3ValueCompute)
oMATH_CURVES_SERIALIZE_ENTRY(oCFloatQuantizer)
oMATH_CURVES_SERIALIZE_ENTRY(oCVec2LinearQuantizer)
oMATH_CURVES_SERIALIZE_ENTRY(oCVec3LinearQuantizer)
oMATH_CURVES_SERIALIZE_ENTRY(oCA16B15NormalQuantizer)
oMATH_CURVES_SERIALIZE_ENTRY(oSVertex)
oMATH_CURVES_SERIALIZE_ENTRY(oSVertex_V0)
oMATH_CURVES_SERIALIZE_ENTRY(oSTriangle)
oMATH_CURVES_SERIALIZE_ENTRY(oSSkinningWeights)

#undef oMATH_CURVES_SERIALIZE_ENTRY

namespace oMathCurvesSerialize
{
	// Packed vertex arrays of count vertices (the count is the mesh's): the
	// quantizers, then the raw block "Tris". Reading refuses a count whose
	// records the stream cannot hold.
	bool SerializeP3F16_N3F16_T2F16_C4U8(oISerializer& s, oCTVector<oSVertex>& vertices, unsigned count);
	bool SerializeP3F16_NA16B15_T2F16_C4U8(oISerializer& s, oCTVector<oSVertex>& vertices, unsigned count);
	// Auto-calibrated point blocks "Buff" of 8-, 16- or 32-bit quanta; the
	// buffer already has its final count when reading.
	bool SerializeQuantizedAutoCalibrated8(oISerializer& s, oCTBuffer<oCVec3> const& points);
	bool SerializeQuantizedAutoCalibrated16(oISerializer& s, oCTBuffer<oCVec3> const& points);
	bool SerializeQuantizedAutoCalibrated32(oISerializer& s, oCTBuffer<oCVec3> const& points);
	bool SerializeQuantizedAutoCalibrated16(oISerializer& s, oCTBuffer<oCVec2> const& points);
} // namespace oMathCurvesSerialize
