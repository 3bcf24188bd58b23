/*
 * Builds the composite debug shapes out of the primitives that a back end implements. Point lists
 * become DrawLine calls, a circle given by its normal becomes one given by two axes, and cones and
 * capsules are assembled from those simpler shapes. The calls are virtual, so a back end that
 * overrides a step also changes the shapes built on it. Nothing is stored between calls: placement
 * and render state travel in the options.
 */
#include "Math/oImRenderer.h"

#include "Math/oBox.h"
#include "Math/oLine3d.h"
#include "Math/oSolidShapes.h"

#include <cmath>

// Equal corners pass, so a flat box or a single point still draws; one axis with min above max
// rejects the whole box.
static bool oImRendererIsBoxValid(oCBox3 const& b)
{
	return !(b.m_v3Min.m_fX > b.m_v3Max.m_fX || b.m_v3Min.m_fY > b.m_v3Max.m_fY || b.m_v3Min.m_fZ > b.m_v3Max.m_fZ);
}

void oCImRenderer::DrawCircle(oCVec3 const& centre, float radius, oCVec3 const& normal,
	oCImDrawOpt const& options) const
{
	// Both axes lie in the circle's plane. For normal (0, 1, 0), u is (1, 0, -1) and v is (1, 0,
	// 1); their length doesn't matter because the primitive normalises them.
	oCVec3 const u = normal.Cross(oCVec3::UnitAll);
	oCVec3 const v = u.Cross(normal);
	DrawCircle(centre, radius, u, v, options);
}

void oCImRenderer::DrawSemicircle(oCVec3 const& centre, float radius, oCVec3 const& normal,
	oCImDrawOpt const& options) const
{
	oCVec3 const u = normal.Cross(oCVec3::UnitAll);
	oCVec3 const v = u.Cross(normal);
	DrawSemicircle(centre, radius, u, v, options);
}

void oCImRenderer::DrawLine3d(oCTBuffer<oCVec3 const> const& points, oCImDrawOpt const& options) const
{
	// Counting from 1 and looking back keeps an empty list harmless; the unsigned length minus 1
	// would wrap around.
	for (unsigned i = 1; i < points.GetLength(); ++i)
		DrawLine(points[i - 1], points[i], options.m_fLineWidth, options.m_oColor, options);
}

void oCImRenderer::DrawSegments(oCTBuffer<oCVec3 const> const& points, float width, oCColor const& colour,
	oCImDrawOpt const& options) const
{
	// With five points, i takes 1 and 3, and point 4 has no partner.
	for (unsigned i = 1; i < points.GetLength(); i += 2)
		DrawLine(points[i - 1], points[i], width, colour, options);
}

void oCImRenderer::DrawOBox(oCBox3 const& box, oCMatrix4 const& matrix, oCImDrawOpt const& options) const
{
	if (oImRendererIsBoxValid(box))
		DrawOBox(box.m_v3Min, box.m_v3Max, matrix, options);
}

void oCImRenderer::DrawOBox(oCOBox3 const& box, oCImDrawOpt const& options) const
{
	// Goes through the overload taking a box and a matrix, which does the validity check.
	DrawOBox(box.m_b3Box, box.m_m4Transform, options);
}

void oCImRenderer::DrawAABox(oCBox3 const& box, oCImDrawOpt const& options) const
{
	if (oImRendererIsBoxValid(box))
		DrawAABox(box.m_v3Min, box.m_v3Max, options);
}

void oCImRenderer::DrawAABoxCorners(oCBox3 const& box, float length, oCImDrawOpt const& options) const
{
	if (oImRendererIsBoxValid(box))
		DrawAABoxCorners(box.m_v3Min, box.m_v3Max, length, options);
}

void oCImRenderer::DrawSphere(oCVec3 const& centre, float radius, oCImDrawOpt const& options) const
{
	oCMatrix4 m;
	m.SetTranslation(centre);
	DrawSphere(m, radius, options);
}

void oCImRenderer::DrawSphereCircle(oCVec3 const& centre, float radius, oCImDrawOpt const& options) const
{
	DrawCircle(centre, radius, oCVec3::UnitX, oCVec3::UnitY, options);
	DrawCircle(centre, radius, oCVec3::UnitX, oCVec3::UnitZ, options);
	DrawCircle(centre, radius, oCVec3::UnitY, oCVec3::UnitZ, options);
}

void oCImRenderer::DrawHemiSphere(oCVec3 const& centre, float radius, oCImDrawOpt const& options) const
{
	DrawCircle(centre, radius, oCVec3::UnitX, oCVec3::UnitZ, options);
	// The first axis picks the half that is kept, so UnitY must come first for both arcs to rise
	// from the XZ rim.
	DrawSemicircle(centre, radius, oCVec3::UnitY, oCVec3::UnitZ, options);
	DrawSemicircle(centre, radius, oCVec3::UnitY, oCVec3::UnitX, options);
}

// A unit vector across the axis: the axis crossed with Y, or with X when the
// axis is along Y.
static oCVec3 oImRendererConeSide(oCVec3 const& axis)
{
	// Parallel vectors have a null cross product, which can't be normalised.
	oCVec3 const& ref = axis.IsCollinearToY() ? oCVec3::UnitX : oCVec3::UnitY;
	return axis.Cross(ref).GetNormalized();
}

void oCImRenderer::DrawCone(oCCone const& cone, oCImDrawOpt const& options, bool apexOnly) const
{
	oCVec3 const& a = cone.m_v3Apex;
	oCVec3 const& axis = cone.m_v3At;
	oCVec3 const b = a + axis * cone.m_fHeight;
	// Base radius from the half angle: 45 degrees and height 2 give 2.
	float const r = std::tan(cone.m_fHalfAngle) * cone.m_fHeight;
	oCVec3 const s = oImRendererConeSide(axis) * r;
	// Has the length of s only if the axis is a unit vector, which the base centre b relies on
	// too.
	oCVec3 const t = axis.Cross(s);
	// The point visited between opposite base points. With the apex, the strip runs back up each
	// side; with b, it crosses the base along a diameter.
	oCVec3 const& x = apexOnly ? a : b;
	oCVec3 const av3[9] = {a, b + s, x, b - s, a, b + t, x, b - t, a};
	DrawLine3d(oCTBuffer<oCVec3 const>(av3, 9), options);
	DrawCircle(b, r, axis, options);
}

void oCImRenderer::DrawTruncatedCone(oCTruncatedCone const& cone, oCImDrawOpt const& options, bool) const
{
	oCVec3 const& s = cone.m_v3Apex;
	oCVec3 const& axis = cone.m_v3At;
	oCVec3 const e = s + axis * cone.m_fHeight;
	float const r0 = cone.m_fApexRadius;
	float const r1 = std::tan(cone.m_fHalfAngle) * cone.m_fHeight;
	oCVec3 const u = oImRendererConeSide(axis);
	oCVec3 const v = axis.Cross(u);
	oCVec3 const av3[8] = {s + u * r0, e + u * r1, s - u * r0, e - u * r1,
		s + v * r0, e + v * r1, s - v * r0, e - v * r1};
	// Each pair is drawn as its own strip, since one strip of eight points would also join
	// neighbouring sides.
	for (int i = 0; i < 8; i += 2)
		DrawLine3d(oCTBuffer<oCVec3 const>(av3 + i, 2), options);
	DrawCircle(e, r1, axis, options);
	DrawCircle(s, r0, axis, options);
}

// The height is that of the cylinder alone: radius 1 and height 4 span 6 from tip to tip.
void oCImRenderer::DrawCapsule(float radius, float height, oCImDrawOpt const& options) const
{
	oCVec3 const top(0.f, height * 0.5f, 0.f);
	DrawHemiSphere(top, radius, options);
	DrawCylinder(oCCylinder(oCVec3::Null, radius, height * 0.5f, -height * 0.5f), options);
	oCImDrawOpt oBottom(options);
	// Flipping two axes is a half turn about the third, not a mirroring. The same dome at local +Y
	// then lands at the other end of the cylinder.
	oBottom.m_m4Matrix.SetUp(-options.m_m4Matrix.GetUp());
	oBottom.m_m4Matrix.SetAt(-options.m_m4Matrix.GetAt());
	DrawHemiSphere(top, radius, oBottom);
}

void oCImRenderer::DrawCircleXZ(oCVec3 const& centre, float radius, oCImDrawOpt const& options) const
{
	DrawCircle(centre, radius, oCVec3::UnitX, oCVec3::UnitZ, options);
}

void oCImRenderer::DrawCylinder(float radius, float top, float bottom, oCImDrawOpt const& options) const
{
	DrawCylinder(oCCylinder(oCVec3::Null, radius, top, bottom), options);
}

void oCImRenderer::DrawCylinder(float radius, float top, float bottom, oCMatrix4 const& matrix,
	oCImDrawOpt const& options) const
{
	DrawCylinder(oCCylinder(oCVec3::Null, radius, top, bottom), matrix, options);
}

void oCImRenderer::DrawLine3d(oCLine3d const& line, oCImDrawOpt const& options) const
{
	DrawLine3d(line.GetPoints().GetBuffer(), options);
}

oCImRenderer const& oCImRenderer::GetNull()
{
	// Created on the first call and shared by all callers, who get a reference and must not delete
	// it.
	static oCNullImRenderer s_oNull;
	return s_oNull;
}
