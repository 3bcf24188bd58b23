// Metaclasses of the math library's ramps, curves, Bezier segments, vertex
// structures and value computes.

#include "Serialization/oMathCurvesMeta.h"

// These functions set only descriptive data such as labels; no attributes are added, so the field
// list of these types stays empty.
void oSTClassTraits<oCFloatRamp>::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Float ramp")); }
// The vector ramp carries the float ramp's label.
void oSTClassTraits<oCVec2Ramp>::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Float ramp")); }
void oSTClassTraits<oCColorRamp>::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Color ramp")); }
void oSTClassTraits<oCControlPoint>::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Control point")); }
void oSTClassTraits<oCControlPointCurve>::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Control point curve"));
}
// Besides its label, this type sets an explicit version, 1.2.
void oSTClassTraits<oCBezierSpline>::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Bezier spline"));
	meta.SetVersion(oCVersion(1, 2));
}
// The body is empty but must exist, because the class traits declare the function and registration
// refers to it.
void oSTClassTraits<oSVertex>::StaticConstructor(oCMetaClass&) {}
void oSTClassTraits<oSTriangle>::StaticConstructor(oCMetaClass&) {}
void oSTClassTraits<oIAxisValueCompute>::StaticConstructor(oCMetaClass&) {}
// The label speaks of colour although the class computes a three-component vector value.
void oSTClassTraits<oCVec3ValueCompute>::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Color input method"));
}

// A type added to the header's traits needs both a StaticConstructor body above and a line in this
// list.
oREGISTER_CLASS(oCFloatRamp)
oREGISTER_CLASS(oCVec2Ramp)
oREGISTER_CLASS(oCColorRamp)
oREGISTER_CLASS(oCControlPoint)
oREGISTER_CLASS(oCControlPointCurve)
oREGISTER_CLASS(oCBezierSpline)
oREGISTER_CLASS(oSVertex)
oREGISTER_CLASS(oSTriangle)
oREGISTER_CLASS(oIAxisValueCompute)
oREGISTER_CLASS(oCVec3ValueCompute)
