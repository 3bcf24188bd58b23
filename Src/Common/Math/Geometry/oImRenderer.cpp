/*
 * Breaks debug shapes down into simpler draw calls: boxes, cones, arrows, frusta, solids, icons
 * and flat 2D figures end up as lines, circles, quads or meshes. Convenience overloads forward to
 * fuller ones, so a change to DrawLine3d, DrawSegments, DrawCircle or DrawQuad shows in many
 * shapes at once. The drawing methods are const; arrows and icons read the shared camera position
 * to size themselves, and icons also use the camera axes to face the viewer. Frusta take two
 * steps: eight corners are computed in a fixed order, then joined by an index table that relies on
 * that order. Degenerate input, such as a zero direction or an inverted box, mostly ends in an
 * early return.
 */
#include "Math/Geometry/oImRenderer.h"

#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oLine3d.h"
#include "Math/Geometry/oPlane.h"
#include "Math/Curves/oPrimitiveMesh.h"
#include "Math/Geometry/oSolidShapes.h"

#include <cmath>

// Lengths and squared lengths at or below this are treated as zero.
static constexpr float c_fImRendererEpsilon = 3e-6f;

// A box is refused when min exceeds max on at least one axis, as with min x 1 and max x -1. Equal
// bounds pass, so flat boxes and single points are still drawn.
static bool oImRendererIsBoxValid(oCBox3 const& b)
{
	return !(b.m_v3Min.m_fX > b.m_v3Max.m_fX || b.m_v3Min.m_fY > b.m_v3Max.m_fY || b.m_v3Min.m_fZ > b.m_v3Max.m_fZ);
}

// Builds two perpendicular axes in the circle's plane by crossing the normal with (1, 1, 1) and
// the result with the normal again. They are passed on without being normalised: normal (0, 1, 0)
// gives u = (1, 0, -1) and v = (1, 0, 1).
void oCImRenderer::DrawCircle(oCVec3 const& centre, float radius, oCVec3 const& normal,
	oCImDrawOpt const& options) const
{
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
	// Starting at 1 and looking back keeps empty and one-point buffers out of the loop without
	// computing length - 1, which would wrap for an unsigned 0. Four points give three connected
	// lines.
	for (unsigned i = 1; i < points.GetLength(); ++i)
		DrawLine(points[i - 1], points[i], options.m_fLineWidth, options.m_oColor, options);
}

void oCImRenderer::DrawSegments(oCTBuffer<oCVec3 const> const& points, float width, oCColor const& colour,
	oCImDrawOpt const& options) const
{
	// Points are taken in separate pairs, unlike the connected strip of DrawLine3d. A last point
	// without a partner is skipped: five points draw 0-1 and 2-3.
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
	// Goes through the overload taking an oCBox3, so an inverted local box is dropped here too.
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

// Stands in for a sphere with three great circles, one in each of the XY, XZ and YZ planes.
void oCImRenderer::DrawSphereCircle(oCVec3 const& centre, float radius, oCImDrawOpt const& options) const
{
	DrawCircle(centre, radius, oCVec3::UnitX, oCVec3::UnitY, options);
	DrawCircle(centre, radius, oCVec3::UnitX, oCVec3::UnitZ, options);
	DrawCircle(centre, radius, oCVec3::UnitY, oCVec3::UnitZ, options);
}

// Draws the rim as a full circle in the XZ plane and the dome as two arcs at right angles to each
// other. DrawCapsule relies on the dome rising along local Y.
void oCImRenderer::DrawHemiSphere(oCVec3 const& centre, float radius, oCImDrawOpt const& options) const
{
	DrawCircle(centre, radius, oCVec3::UnitX, oCVec3::UnitZ, options);
	DrawSemicircle(centre, radius, oCVec3::UnitY, oCVec3::UnitZ, options);
	DrawSemicircle(centre, radius, oCVec3::UnitY, oCVec3::UnitX, options);
}

// A unit vector across the axis: the axis crossed with Y, or with X when the
// axis is along Y.
static oCVec3 oImRendererConeSide(oCVec3 const& axis)
{
	oCVec3 const& ref = axis.IsCollinearToY() ? oCVec3::UnitX : oCVec3::UnitY;
	return axis.Cross(ref).GetNormalized();
}

// The axis must have unit length, because both the base position and the length of t scale with
// it. The half angle is in radians: with pi/4 and height 2 the base radius is 2.
void oCImRenderer::DrawCone(oCCone const& cone, oCImDrawOpt const& options, bool apexOnly) const
{
	oCVec3 const& a = cone.m_v3Apex;
	oCVec3 const& axis = cone.m_v3At;
	if (axis.GetSquareNorm() <= c_fImRendererEpsilon)
		return; // no direction to build the sides from
	oCVec3 const b = a + axis * cone.m_fHeight;
	float const r = std::tan(cone.m_fHalfAngle) * cone.m_fHeight;
	oCVec3 const s = oImRendererConeSide(axis) * r;
	oCVec3 const t = axis.Cross(s);
	// This point chooses what the path crosses between opposite rim points. With b the base
	// diameters are drawn; with a the path goes back to the apex, leaving just the four sides and
	// the base circle.
	oCVec3 const& x = apexOnly ? a : b;
	oCVec3 const av3[9] = {a, b + s, x, b - s, a, b + t, x, b - t, a};
	DrawLine3d(oCTBuffer<oCVec3 const>(av3, 9), options);
	DrawCircle(b, r, axis, options);
}

// Joins a near ring of radius m_fApexRadius to a far ring with four side lines. The far radius
// comes from the half angle and height alone, and the axis must have unit length as in DrawCone.
void oCImRenderer::DrawTruncatedCone(oCTruncatedCone const& cone, oCImDrawOpt const& options, bool) const
{
	oCVec3 const& s = cone.m_v3Apex;
	oCVec3 const& axis = cone.m_v3At;
	if (axis.GetSquareNorm() <= c_fImRendererEpsilon)
		return;
	oCVec3 const e = s + axis * cone.m_fHeight;
	float const r0 = cone.m_fApexRadius;
	float const r1 = std::tan(cone.m_fHalfAngle) * cone.m_fHeight;
	oCVec3 const u = oImRendererConeSide(axis);
	oCVec3 const v = axis.Cross(u);
	oCVec3 const av3[8] = {s + u * r0, e + u * r1, s - u * r0, e - u * r1,
		s + v * r0, e + v * r1, s - v * r0, e - v * r1};
	// Each pair is sent as its own strip, so no line links the end of one side to the start of the
	// next.
	for (int i = 0; i < 8; i += 2)
		DrawLine3d(oCTBuffer<oCVec3 const>(av3 + i, 2), options);
	DrawCircle(e, r1, axis, options);
	DrawCircle(s, r0, axis, options);
}

// The height covers the straight part alone, so height 4 with radius 1 spans 6 along local Y. The
// capsule is centred on the origin of the options' matrix.
void oCImRenderer::DrawCapsule(float radius, float height, oCImDrawOpt const& options) const
{
	oCVec3 const top(0.f, height * 0.5f, 0.f);
	DrawHemiSphere(top, radius, options);
	DrawCylinder(oCCylinder(oCVec3::Null, radius, height * 0.5f, -height * 0.5f), options);
	// The lower cap reuses the upper one under a matrix turned half a circle about its right axis.
	// Local (0, 2, 0) then lands 2 below the centre. Negating two axes rather than one keeps the
	// handedness, and working on a copy leaves the caller's options as they were.
	oCImDrawOpt oBottom(options);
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

// --- arrows, axes and stars ------------------------------------------------------------

void oCImRenderer::DrawArrow(oCVec3 const& from, oCVec3 const& to, float headScale, oCImDrawOpt const& options) const
{
	float const dCam = to.GetDistance(m_v3CameraPosition);
	// An arrow whose tip is this close to the camera is dropped whole, shaft included.
	if (dCam < 0.1f)
		return;
	oCVec3 const d = to - from;
	float const length = d.GetNorm();
	if (length <= c_fImRendererEpsilon)
		return;
	// The head grows with the tip's distance from the camera, so it keeps roughly the same size on
	// screen. At distance 50 and scale 1 it is 1 unit long.
	float const h = dCam * 0.02f * headScale;
	oCVec3 const n = d * (1.f / length);
	oCVec3 side = n.Cross(oCVec3::UnitAll);
	// A direction along the (1, 1, 1) diagonal gives a zero cross product, so a second reference
	// vector off that diagonal is used.
	if (side.IsNull())
		side = n.Cross(oCVec3(-1.f, -0.75f, 0.33f));
	float const sideSq = side.GetSquareNorm();
	side = sideSq <= c_fImRendererEpsilon ? oCVec3::UnitX : side * (h / std::sqrt(sideSq));
	oCVec3 w = d.Cross(side);
	float const wLength = w.GetNorm();
	// Without a usable second side vector the head has no base, and h / wLength below must not
	// divide by zero. A headScale of 0 shrinks side to nothing and leaves the bare shaft this way.
	if (wLength <= c_fImRendererEpsilon)
	{
		oCVec3 const av3Shaft[2] = {from, to};
		DrawLine3d(oCTBuffer<oCVec3 const>(av3Shaft), options);
		return;
	}
	w *= h / wLength;
	oCVec3 const b = to - n * h;
	oCVec3 const c1 = b - side, c2 = b + side, c3 = b - w, c4 = b + w;
	// One unbroken strip: the shaft, the tip to each base corner and back, then the base square
	// with its diagonals. Since c1 and c2 are opposite corners, as are c3 and c4, the square's
	// sides run between the two pairs. Some edges are traced twice because a strip cannot lift
	// between points.
	oCVec3 const av3[22] = {from, to, c1, to, c2, to, c3, to, c4, to, c1, c3, c1, c4, c2, c3, c2, c4, c1, c2, c3, c4};
	DrawLine3d(oCTBuffer<oCVec3 const>(av3), options);
}

void oCImRenderer::DrawMatrix(oCMatrix4 const& matrix, float length, float headScale, oCImDrawOpt const& options) const
{
	static oCColor const c_aoColors[3] = {oColors::Red, oColors::Green, oColors::Blue};
	oCVec3 const origin = matrix.GetTranslation();
	// Rows are normalised first, so a scaled matrix still gets arrows of the requested length. The
	// axis colours replace the one in the options.
	for (int i = 0; i < 3; ++i)
		DrawArrow(origin, origin + matrix.GetRow(i).GetNormalized() * length, headScale,
			oCImDrawOpt(options, c_aoColors[i]));
}

void oCImRenderer::DrawLightStar(oCVec3 const& centre, oCColor const& colour, float sphereRadius, float rayLength,
	oCImDrawOpt const& options) const
{
	// Six rays along the axes and twelve along the face diagonals. The diagonals are not
	// normalised, so with rayLength 2 they reach about 2.83 while the axis rays reach 2.
	static oCVec3 const c_av3Rays[18] = {{1.f, 0.f, 0.f}, {-1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, -1.f, 0.f},
		{0.f, 0.f, 1.f}, {0.f, 0.f, -1.f}, {1.f, 1.f, 0.f}, {1.f, -1.f, 0.f}, {-1.f, 1.f, 0.f}, {-1.f, -1.f, 0.f},
		{0.f, 1.f, 1.f}, {0.f, 1.f, -1.f}, {0.f, -1.f, 1.f}, {0.f, -1.f, -1.f}, {1.f, 0.f, 1.f}, {1.f, 0.f, -1.f},
		{-1.f, 0.f, 1.f}, {-1.f, 0.f, -1.f}};
	DrawSphere(centre, sphereRadius, options);
	oCVec3 av3[36];
	for (int i = 0; i < 18; ++i)
	{
		av3[2 * i] = centre;
		av3[2 * i + 1] = centre + c_av3Rays[i] * rayLength;
	}
	DrawSegments(oCTBuffer<oCVec3 const>(av3), 1.f, colour, options);
}

// --- frusta ----------------------------------------------------------------------------

void oCImRenderer::DrawFrustum(oCVec3 const& apex, oCVec3 const& target, float fovDegrees,
	oCImDrawOpt const& options) const
{
	// The target is the centre of the pyramid's base, so its distance from the apex sets the
	// depth. The angle is the full vertical opening in degrees, whereas oSImDrawFrustum takes
	// radians.
	oCVec3 const d = target - apex;
	float const length = d.GetNorm();
	if (length <= c_fImRendererEpsilon)
		return; // no direction to open the pyramid along
	oCVec3 side, up;
	// Looking almost straight up or down leaves no horizontal part to derive the side from, so X
	// is used. The limit applies to the raw offset, not to a unit vector.
	if (d.m_fX * d.m_fX + d.m_fZ * d.m_fZ < 0.001f)
	{
		side = oCVec3::UnitX;
		up = std::fabs(d.m_fY) < 0.01f ? oCVec3(0.f, 0.f, -1.f) : d.Cross(side).GetNormalized();
	}
	else
	{
		// Turning the horizontal part of d by a quarter gives a side with no Y component, which
		// keeps the base level. For d = (0, 0, 1) side is +X and up is +Y.
		side = oCVec3(d.m_fZ, 0.f, -d.m_fX).GetNormalized();
		up = d.Cross(side).GetNormalized();
	}
	// Half height and half width of the base, at a fixed 4:3 shape. An angle of 90 degrees over
	// length 3 gives 3 and 4.
	float const hh = std::tan(fovDegrees * 0.5f * 3.14159265f / 180.f) * length;
	float const hw = hh * 1.3333334f;
	oCVec3 const c[4] = {target + up * hh + side * hw, target + up * hh - side * hw, target - up * hh - side * hw,
		target - up * hh + side * hw};
	for (int i = 0; i < 4; ++i)
		DrawLine(apex, c[i], options);
	for (int i = 0; i < 4; ++i)
		DrawLine(c[i], c[(i + 1) & 3], options);
}

void oCImRenderer::DrawFrustum(oSImDrawFrustum const& frustum, oCImDrawOpt const& options) const
{
	oSImDrawFrustumPoints points;
	// A refused frustum leaves the points unwritten, so they must not be drawn.
	if (frustum.ComputePoints(points))
		DrawFrustum(points, options);
}

void oCImRenderer::DrawFrustum(oSImDrawFrustumPoints const& points, oCImDrawOpt const& options) const
{
	// Points 0 to 3 are the near ring, 4 to 7 the far ring, and i and i + 4 share a corner. The
	// strip covers all 12 edges in 15 segments, going over 1-2, 4-5 and 6-7 twice. Changing the
	// corner order in ComputePoints or ComputeFromFrustum means changing this table as well.
	static unsigned char const c_auOrder[16] = {0, 1, 2, 3, 0, 4, 7, 6, 5, 4, 5, 1, 2, 6, 7, 3};
	oCVec3 av3[16];
	for (int i = 0; i < 16; ++i)
		av3[i] = points.m_av3Points[c_auOrder[i]];
	DrawLine3d(oCTBuffer<oCVec3 const>(av3), options);
}

oSImDrawFrustum::oSImDrawFrustum(oCVec3 const& position, oCVec3 const& direction, float fov, float roll,
	float nearDistance, float farDistance)
	: m_fNear(nearDistance), m_fFar(farDistance), m_fAspect(1.7777778f), m_fFov(fov), m_fRoll(roll)
{
	m_m4Matrix.SetTranslation(position);
	// Reads m_fRoll, so the roll has to be set before this call, as the initialiser list does.
	ComputeTransformRotation(direction);
}

oSImDrawFrustum::oSImDrawFrustum(oCVec3 const& position, oCVec3 const& direction, float fov, float roll)
	: oSImDrawFrustum(position, direction, fov, roll, 1.f, 10.f)
{
}

void oSImDrawFrustum::ComputeTransformRotation(oCVec3 const& direction)
{
	if (direction.IsNull())
	{
		// No view direction: zero axes, which ComputePoints refuses.
		m_m4Matrix.SetRight(oCVec3::Null);
		m_m4Matrix.SetUp(oCVec3::Null);
		m_m4Matrix.SetAt(oCVec3::Null);
		return;
	}
	oCVec3 forward = direction.GetNormalized();
	oCVec3 right;
	// The direction has unit length here, so this catches views within about 1.8 degrees of
	// vertical, where the horizontal part is too small to give a stable right axis.
	if (forward.m_fX * forward.m_fX + forward.m_fZ * forward.m_fZ < 0.001f)
	{
		if (std::fabs(direction.m_fY) < 0.01f)
			forward = oCVec3::UnitY;
		right = oCVec3::UnitX;
	}
	else
		right = oCVec3(forward.m_fZ, 0.f, -forward.m_fX).GetNormalized();
	oCVec3 up = forward.Cross(right).GetNormalized();
	if (m_fRoll != 0.f)
	{
		// Rolls right and up about the view direction, in radians. At a quarter turn right becomes
		// the old up and up becomes the negated old right. The new right waits in r because up is
		// still computed from the old one.
		float const c = std::cos(m_fRoll), s = std::sin(m_fRoll);
		oCVec3 const r = right * c + up * s;
		up = up * c - right * s;
		right = r;
	}
	m_m4Matrix.SetRight(right);
	m_m4Matrix.SetUp(up);
	m_m4Matrix.SetAt(forward);
}

// Returns false without touching the output when the matrix has no forward axis. Otherwise each
// ring runs up-right, up-left, down-left, down-right, near ring first.
bool oSImDrawFrustum::ComputePoints(oSImDrawFrustumPoints& out) const
{
	oCVec3 const forward = m_m4Matrix.GetAt();
	if (forward.IsNull())
		return false;
	oCVec3 const up = m_m4Matrix.GetUp();
	oCVec3 const right = m_m4Matrix.GetRight();
	oCVec3 const position = m_m4Matrix.GetTranslation();
	// m_fFov is the full vertical angle in radians. With pi/2 the near ring at distance 1 has half
	// height 1 and half width about 1.78; at distance 10 both are ten times larger.
	float const t = std::tan(m_fFov * 0.5f);
	float const distances[2] = {m_fNear, m_fFar};
	for (int k = 0; k < 2; ++k)
	{
		oCVec3 const c = position + forward * distances[k];
		oCVec3 const h = up * (t * distances[k]);
		oCVec3 const w = right * (t * distances[k] * m_fAspect);
		oCVec3* p = out.m_av3Points + 4 * k;
		p[0] = c + h + w;
		p[1] = c + h - w;
		p[2] = c - h - w;
		p[3] = c - h + w;
	}
	return true;
}

bool oSImDrawFrustumPoints::ComputeFromFrustum(oCFrustum const& frustum)
{
	// These values index frustum.m_aPlanes, so their order must match the order of the planes
	// there.
	enum
	{
		Left,
		Right,
		Top,
		Bottom,
		Near,
		Far
	};
	// Per corner: the side plane, the top or bottom plane, the near or far plane.
	static unsigned char const c_auPlanes[8][3] = {{Right, Top, Near}, {Left, Top, Near}, {Left, Bottom, Near},
		{Right, Bottom, Near}, {Right, Top, Far}, {Left, Top, Far}, {Left, Bottom, Far}, {Right, Bottom, Far}};
	// Corners are gathered locally and copied once all eight exist. If three planes share no
	// single point, the function returns false and the previous points stay intact.
	oCVec3 av3[8];
	for (int i = 0; i < 8; ++i)
	{
		oCPlane const* planes = frustum.m_aPlanes;
		if (!planes[c_auPlanes[i][0]].ComputeIntersectionWithPlanes(planes[c_auPlanes[i][1]],
				planes[c_auPlanes[i][2]], av3[i]))
			return false;
	}
	for (int i = 0; i < 8; ++i)
		m_av3Points[i] = av3[i];
	return true;
}

// --- solids ----------------------------------------------------------------------------

void oCImRenderer::DrawOctahedron(oCImDrawOpt const& options) const
{
	if (!options.m_bWireframe)
	{
		// The solid form needs a registered mesh getter, and that getter may itself return null.
		// In either case nothing is drawn.
		if (ms_pfGetOctahedronMesh)
			if (oSTriangleMesh const* mesh = ms_pfGetOctahedronMesh())
				DrawTriangleMesh(*mesh, options);
		return;
	}
	oCVec3 const px(0.5f, 0.f, 0.f), nx(-0.5f, 0.f, 0.f), py(0.f, 0.5f, 0.f), ny(0.f, -0.5f, 0.f);
	oCVec3 const pz(0.f, 0.f, 0.5f), nz(0.f, 0.f, -0.5f);
	// The 12 edges as point pairs: four from each X corner, then the ring through the Y and Z
	// corners.
	oCVec3 const av3[24] = {px, py, px, ny, px, pz, px, nz, nx, py, nx, ny, nx, pz, nx, nz, ny, pz, pz, py, py, nz,
		nz, ny};
	DrawSegments(oCTBuffer<oCVec3 const>(av3), options.m_fLineWidth, options.m_oColor, options);
}

namespace
{
	// The 30 edges of the unit icosahedron, each once, as 60 points.
	struct oSImIcosahedronEdges
	{
		oCVec3 m_av3Points[60];
		unsigned m_uCount = 0;

		// Walks the three sides of each triangle and keeps a side the first time it appears. An
		// icosahedron's 20 triangles give 60 sides, each edge being shared by two triangles, hence
		// 30 edges.
		oSImIcosahedronEdges()
		{
			oCTBuffer<oSTriangle const> const triangles = oIcosahedron::GetTriangles();
			oCTBuffer<oCVec3 const> const vertices = oIcosahedron::GetVertices();
			unsigned edges[30][2];
			unsigned count = 0;
			for (unsigned t = 0; t < triangles.GetLength(); ++t)
				for (unsigned k = 0; k < 3; ++k)
				{
					unsigned a = triangles[t].m_auIndex[k], b = triangles[t].m_auIndex[(k + 1) % 3];
					// Neighbouring triangles may run along the same edge in opposite directions.
					// Sorting the indices makes 7-3 and 3-7 both (3, 7), so the search below
					// recognises them.
					if (a > b)
						std::swap(a, b);
					bool known = false;
					for (unsigned e = 0; e < count && !known; ++e)
						known = edges[e][0] == a && edges[e][1] == b;
					// The count check also keeps both arrays in bounds should the triangle list
					// hold more than 30 different edges.
					if (known || count == 30)
						continue;
					edges[count][0] = a;
					edges[count][1] = b;
					m_av3Points[2 * count] = vertices[a];
					m_av3Points[2 * count + 1] = vertices[b];
					++count;
				}
			m_uCount = 2 * count;
		}
	};
} // namespace

void oCImRenderer::DrawIcosahedron(oCImDrawOpt const& options) const
{
	if (!options.m_bWireframe)
		return;
	// The edge list is built on the first wireframe call and reused from then on. The filled form
	// draws nothing.
	static oSImIcosahedronEdges const s_oEdges;
	DrawSegments(oCTBuffer<oCVec3 const>(s_oEdges.m_av3Points, s_oEdges.m_uCount), options.m_fLineWidth,
		options.m_oColor, options);
}

// --- meshes, quads, triangles, icons and text ------------------------------------------

void oCImRenderer::DrawMeshBuffer(oTImResourcePtr<oCMeshBuffer> const& mesh, oCImDrawOpt const& options) const
{
	DrawMeshBuffer(mesh, oCMatrix4::Identity, options);
}

void oCImRenderer::DrawTriangleMesh(oSTriangleMesh const& mesh, oCImDrawOpt const& options) const
{
	DrawTriangleMesh(mesh, oCMatrix4::Identity, options);
}

void oCImRenderer::DrawQuad(oCVec3 const& a, oCVec3 const& b, oCVec3 const& c, oCVec3 const& d,
	oCImDrawOpt const& options) const
{
	// Corners must go round the outline in order. Texture coordinates follow them, with a at (0,
	// 0) and c diagonally opposite at (1, 1).
	DrawQuad(oCImVx{a, oCVec2(0.f, 0.f)}, oCImVx{b, oCVec2(1.f, 0.f)}, oCImVx{c, oCVec2(1.f, 1.f)},
		oCImVx{d, oCVec2(0.f, 1.f)}, options);
}

void oCImRenderer::DrawQuad(oCVec3 const& centre, oCVec3 const& halfU, oCVec3 const& halfV,
	oCImDrawOpt const& options) const
{
	// Listing the corners round the rectangle keeps its sides from crossing. With the coordinates
	// given above, the texture's first axis runs along -halfV and its second along -halfU.
	DrawQuad(centre + halfU + halfV, centre + halfU - halfV, centre - halfU - halfV, centre - halfU + halfV, options);
}

void oCImRenderer::DrawTriangle(oCVec3 const& a, oCVec3 const& b, oCVec3 const& c, oCImDrawOpt const& options) const
{
	DrawTriangle(oCImVx{a, oCVec2::Null}, oCImVx{b, oCVec2::Null}, oCImVx{c, oCVec2::Null}, options);
}

void oCImRenderer::DrawIcon(oTImResourcePtr<oCTexture> const& texture, oCVec3 const& position, float size,
	oCColor const& colour, bool fixedSize) const
{
	// Size 0 counts as 1. Here a is half the icon's width: size 2 with fixedSize gives 1 world
	// unit, otherwise 2 at distance 50, growing with distance so the icon looks equally large on
	// screen.
	float const s = size == 0.f ? 1.f : size;
	float const a = fixedSize ? s * 0.5f : s * 0.02f * position.GetDistance(m_v3CameraPosition);
	if ((position - m_v3CameraPosition).Dot(m_v3CameraBack) > 0.f)
		return; // behind the camera
	oCVec3 const u = m_v3CameraUp.GetNormalized() * a;
	// Up crossed with the camera's back vector points to the viewer's right. Both axes are
	// normalised before scaling, so the length of the camera vectors does not affect the icon.
	oCVec3 const r = m_v3CameraUp.Cross(m_v3CameraBack).GetNormalized() * a;
	oCImDrawOpt options(colour);
	// The options hold the address of the caller's texture pointer, which therefore has to stay
	// alive until the quad is drawn.
	options.m_pTexture = &texture;
	options.m_bAlphaTest = true;
	options.m_bWireframe = false;
	options.m_fLineWidth = 1.f;
	DrawQuad(position - r + u, position + r + u, position + r - u, position - r - u, options);
}

void oCImRenderer::DrawFacing3dText(oCTStr<char> const&, oTImResourcePtr<oCFont> const&, oCVec3 const&, float,
	oCImDrawOpt const&) const
{
}

void oCImRenderer::DrawFacing3dText(oCTStr<char> const&, oCFont const&, oCVec3 const&, float,
	oCImDrawOpt const&) const
{
}

// --- 2D overlay shapes -----------------------------------------------------------------

static oCImDrawOpt oImRendererPictureOptions(oCImDrawOpt const& options, oTImResourcePtr<oCTexture> const& texture)
{
	// Works on a copy so the caller's options keep their own state. Depth test and write are off
	// so the picture neither hides behind the scene nor blocks later drawing. The copy stores the
	// texture's address, so the argument must outlive the draw call.
	oCImDrawOpt picture(options);
	picture.m_pTexture = &texture;
	picture.m_bWireframe = false;
	picture.m_fLineWidth = 1.f;
	picture.m_bAlphaBlend = true;
	picture.m_bDepthTest = false;
	picture.m_bDepthWrite = false;
	return picture;
}

void oCImRenderer::Draw2dPicture(oCVec2 const& min, oCVec2 const& max, oTImResourcePtr<oCTexture> const& texture,
	oCImDrawOpt const& options) const
{
	DrawQuad(oCVec3(min.m_fX, min.m_fY, 0.f), oCVec3(max.m_fX, min.m_fY, 0.f), oCVec3(max.m_fX, max.m_fY, 0.f),
		oCVec3(min.m_fX, max.m_fY, 0.f), oImRendererPictureOptions(options, texture));
}

void oCImRenderer::Draw2dPicture(oCVec2 const& min, oCVec2 const& max, oTImResourcePtr<oCTexture> const& texture,
	oCVec2 const* texCoords, oCImDrawOpt const& options) const
{
	// texCoords must hold at least four entries. They start at (min x, max y) and go on to (max x,
	// max y), (max x, min y) and (min x, min y), a different starting corner from the overload
	// above.
	DrawQuad(oCImVx{oCVec3(min.m_fX, max.m_fY, 0.f), texCoords[0]}, oCImVx{oCVec3(max.m_fX, max.m_fY, 0.f), texCoords[1]},
		oCImVx{oCVec3(max.m_fX, min.m_fY, 0.f), texCoords[2]}, oCImVx{oCVec3(min.m_fX, min.m_fY, 0.f), texCoords[3]},
		oImRendererPictureOptions(options, texture));
}

void oCImRenderer::Draw2dLineRect(oCVec2 const& min, oCVec2 const& max, float width, oCImDrawOpt const& options) const
{
	oCVec2 const c[4] = {min, oCVec2(max.m_fX, min.m_fY), max, oCVec2(min.m_fX, max.m_fY)};
	// The mask wraps index 4 back to 0, so the last line closes the rectangle.
	for (int i = 0; i < 4; ++i)
		Draw2dLine(c[i], c[(i + 1) & 3], width, options);
}

void oCImRenderer::Draw2dLine(oCVec2 const& from, oCVec2 const& to, float, oCImDrawOpt const& options) const
{
	DrawLine(oCVec3(from.m_fX, from.m_fY, 0.f), oCVec3(to.m_fX, to.m_fY, 0.f), options);
}

void oCImRenderer::Draw2dArrow(oCVec2 const& from, oCVec2 const& to, float headScale, oCImDrawOpt const& options) const
{
	DrawArrow(oCVec3(from.m_fX, from.m_fY, 0.f), oCVec3(to.m_fX, to.m_fY, 0.f), headScale, options);
}

void oCImRenderer::Draw2dQuad(oCVec2 const& a, oCVec2 const& b, oCVec2 const& c, oCVec2 const& d,
	oCImDrawOpt const& options) const
{
	DrawQuad(oCVec3(a.m_fX, a.m_fY, 0.f), oCVec3(b.m_fX, b.m_fY, 0.f), oCVec3(c.m_fX, c.m_fY, 0.f),
		oCVec3(d.m_fX, d.m_fY, 0.f), options);
}

void oCImRenderer::Draw2dCircle(oCVec2 const& centre, float radius, oCImDrawOpt const& options) const
{
	DrawCircle(oCVec3(centre.m_fX, centre.m_fY, 0.f), radius, oCVec3::UnitX, oCVec3::UnitY, options);
}

void oCImRenderer::Draw2dFlatArrow(oCVec2 const& from, oCVec2 const& to, oCColor const& colour, float shaftWidth,
	float headWidth, float headLength) const
{
	// With Z as the normal, the arrow's width also lies in the z = 0 plane.
	DrawFlatArrow(oCVec3(from.m_fX, from.m_fY, 0.f), oCVec3(to.m_fX, to.m_fY, 0.f), oCVec3::UnitZ, colour, shaftWidth,
		headWidth, headLength);
}

// --- flat markers and gauges -----------------------------------------------------------

void oCImRenderer::DrawFlatArrow(oCVec3 const& from, oCVec3 const& to, oCVec3 const& normal, oCColor const& colour,
	float shaftWidth, float headWidth, float headLength) const
{
	oCVec3 dir = to - from;
	float const lengthSq = dir.GetSquareNorm();
	float length = 0.f;
	// Coinciding ends have no direction, so Z is used with length 0. What remains is the head,
	// with its base headLength behind the point.
	if (lengthSq <= c_fImRendererEpsilon)
		dir = oCVec3::UnitZ;
	else
	{
		length = std::sqrt(lengthSq);
		dir *= 1.f / length;
	}
	oCVec3 const side = normal.Cross(dir).GetSafeNormalized(oCVec3::UnitX);
	oCVec3 const a = side * (shaftWidth * 0.5f), b = side * (headWidth * 0.5f);
	// The head takes its length out of the arrow rather than adding to it: over a distance of 10
	// with headLength 3 the shaft ends at 7. The outline below starts and ends at from + a, which
	// closes it.
	oCVec3 const base = from + dir * (length - headLength);
	oCVec3 const av3[8] = {from + a, base + a, base + b, to, base - b, base - a, from - a, from + a};
	DrawLine3d(oCTBuffer<oCVec3 const>(av3), oCImDrawOpt(colour));
}

void oCImRenderer::DrawLineGauge(float value, float maximum, float length, oCVec3 const& centre,
	oCVec3 const& direction, oCColor const& colour1, oCColor const& colour2) const
{
	// Value 3 of 12 over length 8 puts the split 2 units from the start, with colour2 before it
	// and colour1 after. The ratio is not clamped, so the split stays on the gauge only for values
	// from 0 to maximum. The direction should have unit length.
	float const ratio = value / maximum;
	if (!std::isfinite(ratio))
		return; // maximum 0: no split to draw
	oCVec3 const start = centre - direction * (length * 0.5f);
	oCVec3 const end = centre + direction * (length * 0.5f);
	oCVec3 const split = start + direction * (ratio * length);
	DrawLine(start, split, 0.1f, colour2, oCImDrawOpt::DefaultValues);
	DrawLine(split, end, 0.1f, colour1, oCImDrawOpt::DefaultValues);
}

void oCImRenderer::DrawFlatStroke(oCVec3 const& centre, oCVec3 const& direction, oCVec3 const& normal,
	oCColor const& colour, float width, float length) const
{
	// The result is a narrow closed triangle, with its base of the given width behind the centre
	// and its tip ahead of it along the direction.
	oCVec3 const side = normal.Cross(direction).GetSafeNormalized(oCVec3::UnitX);
	oCVec3 const a = side * (width * 0.5f), h = direction * (length * 0.5f);
	oCVec3 const av3[4] = {centre - h + a, centre + h, centre - h - a, centre - h + a};
	DrawLine3d(oCTBuffer<oCVec3 const>(av3), oCImDrawOpt(colour));
}

void oCImRenderer::DrawFlatYCone(oCVec3 const& apex, oCVec3 const& direction, oCColor const& colour, float length,
	float opening) const
{
	// Turns a horizontal unit direction into an angle about Y, measured from +Z. The clamp matters
	// because rounding can push z slightly past 1, where acos yields NaN. acos cannot tell left
	// from right, so the sign comes from x: (-1, 0, 0) gives -pi/2.
	float heading = std::acos(std::fmin(1.f, std::fmax(-1.f, direction.m_fZ)));
	if (direction.m_fX < 0.f)
		heading = -heading;
	// The opening is the full angle in radians, centred on the heading and split into 16 chords.
	float const start = heading - opening * 0.5f, step = opening / 16.f;
	oCVec3 previous = apex + oCVec3(std::sin(start), 0.f, std::cos(start)) * length;
	DrawLine(apex, previous, 0.1f, colour, oCImDrawOpt::DefaultValues);
	for (int i = 1; i <= 16; ++i)
	{
		// Each angle is computed from the start instead of being added up, so rounding errors do
		// not pile up along the arc.
		float const s = start + step * float(i);
		oCVec3 const next = apex + oCVec3(std::sin(s), 0.f, std::cos(s)) * length;
		DrawLine(previous, next, 0.1f, colour, oCImDrawOpt::DefaultValues);
		previous = next;
	}
	DrawLine(previous, apex, 0.1f, colour, oCImDrawOpt::DefaultValues);
}

void oCImRenderer::AddAnimatedSphere(oCVec3 const& start, oCVec3 const& end, float startRadius, float endRadius,
	float duration, oCColor const& colour) const
{
	// The animation is handed to an optional hook; while none is set the call does nothing.
	if (ms_pfAddAnimatedSphere)
		ms_pfAddAnimatedSphere(start, end, startRadius, endRadius, duration, colour);
}

oCImRenderer const& oCImRenderer::GetNull()
{
	// One shared instance, created on the first call and returned by reference, so callers can
	// hold a renderer without testing for null.
	static oCNullImRenderer s_oNull;
	return s_oNull;
}
