// The debug renderer's batches, their contents and how they reach GL.

#include <cmath>

#include "GlEngine/oGl2dRenderModule.h"
#include "GlEngine/oGlBuiltinPrograms.h"
#include "GlEngine/oGlImRenderer.h"
#include "GlEngine/oGlStates.h"
#include "GlEngine/oGlBuffer.h"
#include "Kernel/Numbers/oMath.h"
#include "Math/Geometry/oSolidShapes.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Module/oRenderStates.h"

namespace
{
	// The option points to a resource pointer, so there are two ways to have no texture: no
	// pointer at all, or a pointer that holds nothing. Both give null.
	oCTexture const* TextureOf(oCImDrawOpt const& options) { return options.m_pTexture ? options.m_pTexture->Get() : nullptr; }

	// The API data is read as a GL texture only once the texture is installed; until then the
	// answer is null, which callers take as "cannot be bound".
	oCGlTexture const* GlTextureOf(oCTexture const* texture)
	{
		return texture && texture->IsInstalled() ? static_cast<oCGlTexture const*>(texture->m_pApiData) : nullptr;
	}

	// The circle's point i of n, axes normalised.
	oCVec3 CirclePoint(oCVec3 const& centre, float radius, oCVec3 const& a, oCVec3 const& b, unsigned i, unsigned n)
	{
		// Point 0 lies on axis b and the points turn towards a: with n 4, point 1 is centre + a *
		// radius. Point n is a full turn, so asking for i + 1 up to n closes the circle.
		float const angle = c_f2Pi * float(i) / float(n);
		return centre + a * (radius * std::sin(angle)) + b * (radius * std::cos(angle));
	}
} // namespace

void oApplyDrawOptions(oCImDrawOpt const& options)
{
	// Without a current state record nothing is set.
	oCGlStates* gl = g_pCurrentGlStates;
	if (!gl)
		return;
	// Additive wins when both blend flags are set.
	if (options.m_bAdditive || options.m_bAlphaBlend)
	{
		gl->EnableBlend(true);
		if (options.m_bAdditive)
			gl->BlendModeAdditive(0);
		else
			gl->BlendModeAlpha(0);
	}
	else
		gl->EnableBlend(false);
	// A core context has no fixed alpha test: the flag is the record's only.
	gl->SetEnableAlphaTest(options.m_bAlphaTest);
	gl->SetWireframeMode(options.m_bWireframe);
	gl->SetFaceCulling(options.m_uFaceCulling);
	gl->SetZTest(options.m_bDepthTest ? oSZTestMode::LessEqual : oSZTestMode::None);
	gl->SetDepthWrite(options.m_bDepthWrite);
	// Wider lines are drawn as triangles: core GL takes no width above 1.
	g_oGl.LineWidth(1.f);
	g_oGl.PointSize(options.m_fLineWidth > 0.f ? options.m_fLineWidth : 1.f);
	if (options.m_pTexture)
	{
		// A texture that is named but not installed ends the function with no texture bound. Flush
		// makes the same check before it draws, so the batch is not drawn with whatever was bound
		// earlier.
		oCGlTexture const* texture = GlTextureOf(TextureOf(options));
		if (!texture)
			return;
		gl->EnableTexture2d();
		g_oGl.ActiveTexture(GL_TEXTURE0);
		texture->Bind();
	}
	else
		gl->DisableTexture2d();
}

void oUnApplyDrawOptions(oCImDrawOpt const&)
{
	// Applying untextured options switches 2D texturing off in the record, so it is switched on
	// again for whoever draws next.
	if (g_pCurrentGlStates)
		g_pCurrentGlStates->EnableTexture2d();
}

// --- segments -------------------------------------------------------------------------------

oSVertex* oCWireMesh::AddSegments(unsigned n)
{
	// Appends room for n segments, two vertices each, and returns the first new vertex for the
	// caller to fill, or null for n 0. Use the pointer before adding more, because growth can move
	// the vertices.
	unsigned const first = m_aVertices.GetLength();
	m_aVertices.SetLength(first + 2 * n);
	return n ? &m_aVertices[first] : nullptr;
}

void oCWireMesh::AddSegment(oCVec3 const& a, oCVec3 const& b, oCColor const& colour)
{
	oSVertex* v = AddSegments(1);
	v[0].m_v3Position = a;
	v[1].m_v3Position = b;
	v[0].m_oColor = v[1].m_oColor = colour;
}

void oCWireMesh::AddBox(oCMatrix4 const& matrix, oCVec3 const& min, oCVec3 const& max, oCColor const& colour)
{
	// The bits of a corner's index choose its coordinates: bit 0 for x, bit 1 for y, bit 2 for z,
	// set meaning max. Corner 5 (binary 101) is max x, min y, max z. Each corner is transformed by
	// itself, so a rotated box keeps its shape.
	oCVec3 corners[8];
	for (unsigned i = 0; i < 8; ++i)
		corners[i] = matrix.TransformPoint(
			oCVec3((i & 1) ? max.m_fX : min.m_fX, (i & 2) ? max.m_fY : min.m_fY, (i & 4) ? max.m_fZ : min.m_fZ));
	// Each edge joins two corners that differ in one bit.
	static unsigned char const c_aEdges[12][2] = {
		{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
	for (auto const& edge : c_aEdges)
		AddSegment(corners[edge[0]], corners[edge[1]], colour);
}

void oCWireMesh::AddCylinder(oCMatrix4 const& matrix, oCCylinder const& cylinder, oCColor const& colour, unsigned slices)
{
	// Rings have at most 48 slices, and 0 slices adds nothing, not even the upright lines.
	unsigned const n = slices < 48 ? slices : 48;
	if (n == 0)
		return;
	oCVec3 const x(1.f, 0.f, 0.f), z(0.f, 0.f, 1.f);
	// Top and bottom are offsets along y from the cylinder's centre, not absolute heights.
	float const ends[2] = {cylinder.m_fTop, cylinder.m_fBottom};
	for (float const end : ends)
	{
		oCVec3 const centre = cylinder.m_v3Center + oCVec3(0.f, end, 0.f);
		for (unsigned i = 0; i < n; ++i)
			AddSegment(matrix.TransformPoint(CirclePoint(centre, cylinder.m_fRadius, x, z, i, n)),
				matrix.TransformPoint(CirclePoint(centre, cylinder.m_fRadius, x, z, i + 1, n)), colour);
	}
	// Four upright lines at quarter turns join the two circles. They are placed independently of
	// the slices: with 6 slices a quarter turn falls between two ring points, so that line ends on
	// the true circle, just outside the drawn ring.
	for (unsigned q = 0; q < 4; ++q)
	{
		oCVec3 const top = cylinder.m_v3Center + oCVec3(0.f, cylinder.m_fTop, 0.f);
		oCVec3 const bottom = cylinder.m_v3Center + oCVec3(0.f, cylinder.m_fBottom, 0.f);
		AddSegment(matrix.TransformPoint(CirclePoint(top, cylinder.m_fRadius, x, z, q, 4)),
			matrix.TransformPoint(CirclePoint(bottom, cylinder.m_fRadius, x, z, q, 4)), colour);
	}
}

void oCWireMesh::AddLine3d(oCTBuffer<oCVec3 const> const& points, oCColor const& colour)
{
	// Joins neighbours without closing the line: 4 points give 3 segments. Writing the test as i +
	// 1 < length keeps it right for an empty buffer, where length - 1 would wrap round.
	for (unsigned i = 0; i + 1 < points.GetLength(); ++i)
		AddSegment(points[i], points[i + 1], colour);
}

void oCWireMesh::AddLine3d(oCMatrix4 const& matrix, oCTBuffer<oCVec3 const> const& points, oCColor const& colour)
{
	for (unsigned i = 0; i + 1 < points.GetLength(); ++i)
		AddSegment(matrix.TransformPoint(points[i]), matrix.TransformPoint(points[i + 1]), colour);
}

void oCWireMesh::AddQuad(oCImVx const& a, oCImVx const& b, oCImVx const& c, oCImVx const& d, oCColor const& colour)
{
	// The corners must be given in order around the outline; any other order draws a crossed
	// shape.
	AddSegment(a.m_v3Position, b.m_v3Position, colour);
	AddSegment(b.m_v3Position, c.m_v3Position, colour);
	AddSegment(c.m_v3Position, d.m_v3Position, colour);
	AddSegment(d.m_v3Position, a.m_v3Position, colour);
}

void oCWireMesh::AddCircle(oCVec3 const& centre, float radius, oCVec3 const& axisA, oCVec3 const& axisB, oCColor const& colour,
	unsigned segments)
{
	// Unit axes make the radius the real distance from the centre, whatever the length of the axes
	// passed in.
	oCVec3 const a = axisA.GetNormalized(), b = axisB.GetNormalized();
	for (unsigned i = 0; i < segments; ++i)
		AddSegment(CirclePoint(centre, radius, a, b, i, segments), CirclePoint(centre, radius, a, b, i + 1, segments), colour);
}

// --- batches --------------------------------------------------------------------------------

oCImAccumulator::oCImAccumulator(oCImDrawOpt const& options) : m_pTextureKey(TextureOf(options))
{
	// Copies only the settings a whole batch shares. Matrix and colour are left out because they
	// are applied to the vertices as each shape is added, so shapes placed and coloured
	// differently can share a batch. The texture is remembered by its key, not by the caller's
	// pointer.
	m_oOptions.m_uFaceCulling = options.m_uFaceCulling;
	m_oOptions.m_bDepthWrite = options.m_bDepthWrite;
	m_oOptions.m_bDepthTest = options.m_bDepthTest;
	m_oOptions.m_bAlphaBlend = options.m_bAlphaBlend;
	m_oOptions.m_bAlphaTest = options.m_bAlphaTest;
	m_oOptions.m_bWireframe = options.m_bWireframe;
	m_oOptions.m_bAdditive = options.m_bAdditive;
	m_oOptions.m_fLineWidth = options.m_fLineWidth;
}

bool oCImAccumulator::Accepts(oCImDrawOpt const& options) const
{
	// Textures are compared by address, so shapes share a batch only if they use the very same
	// texture object, or none.
	return m_oOptions.EqualsForAccumulation(options) && TextureOf(options) == m_pTextureKey;
}

void oCImAccumulator::AddMesh(oSTriangleMesh const& mesh, oCImDrawOpt const& options)
{
	// Remembers where the new vertices begin, so that the colour below touches this mesh only.
	// White means "no override" and leaves the colours of the mesh as they are.
	unsigned const first = m_oTriangles.GetNbVertices();
	m_oTriangles.FastAddMesh(mesh, options.m_m4Matrix);
	if (!(options.m_oColor == oColors::White))
		for (unsigned i = first; i < m_oTriangles.GetNbVertices(); ++i)
			m_oTriangles.m_aVertices[i].m_oColor = options.m_oColor;
	_HoldTexture();
}

void oCImAccumulator::_HoldTexture()
{
	// Takes a reference on the first textured shape after a flush, so the texture lives until the
	// batch is drawn. Flush releases it but leaves the key, so the next such shape takes it again.
	if (m_pTextureKey && !m_pTexture.Get())
		m_pTexture = oCTResourcePtr<oCTexture>(const_cast<oCTexture*>(m_pTextureKey));
}

void oCImAccumulator::AddBox(oCVec3 const& min, oCVec3 const& max, oCImDrawOpt const& options)
{
	// Wireframe shapes go to the segment list and filled ones to the triangle list; Flush draws
	// the two separately. The other shapes below split the same way.
	if (options.m_bWireframe)
		m_oSegments.AddBox(options.m_m4Matrix, min, max, options.m_oColor);
	else
		m_oTriangles.AddBox(options.m_m4Matrix, min, max, options.m_oColor, false);
}

void oCImAccumulator::AddCylinder(oCCylinder const& cylinder, oCImDrawOpt const& options, unsigned slices, unsigned)
{
	if (options.m_bWireframe)
		m_oSegments.AddCylinder(options.m_m4Matrix, cylinder, options.m_oColor, slices);
	else
		m_oTriangles.AddCylinder(cylinder, options.m_m4Matrix, options.m_oColor, slices, 1);
}

void oCImAccumulator::AddQuad(oCImVx const& a, oCImVx const& b, oCImVx const& c, oCImVx const& d, oCImDrawOpt const& options)
{
	// The corners are transformed in copies, once, so the outline and the filled quad start from
	// the same placed positions.
	oCImVx placed[4] = {a, b, c, d};
	for (oCImVx& v : placed)
		v.m_v3Position = options.m_m4Matrix.TransformPoint(v.m_v3Position);
	if (options.m_bWireframe)
	{
		m_oSegments.AddQuad(placed[0], placed[1], placed[2], placed[3], options.m_oColor);
		return;
	}
	unsigned const first = m_oTriangles.AddQuads(1);
	for (unsigned i = 0; i < 4; ++i)
	{
		oSVertex& v = m_oTriangles.m_aVertices[first + i];
		v.m_v3Position = placed[i].m_v3Position;
		v.m_v2TexCoord = placed[i].m_v2TexCoord;
		v.m_oColor = options.m_oColor;
	}
	_HoldTexture();
}

void oCImAccumulator::AddCircle(oCVec3 const& centre, float radius, oCVec3 const& axisA, oCVec3 const& axisB, oCImDrawOpt const& options,
	unsigned segments)
{
	oCMatrix4 const& m = options.m_m4Matrix;
	// The axes are made unit length again after the transform, so the matrix turns and moves the
	// circle but a scale in it does not change the radius.
	oCVec3 const a = m.TransformVector(axisA.GetNormalized()).GetNormalized(), b = m.TransformVector(axisB.GetNormalized()).GetNormalized();
	oCVec3 const c = m.TransformPoint(centre);
	if (options.m_bWireframe)
	{
		m_oSegments.AddCircle(c, radius, a, b, options.m_oColor, segments);
		return;
	}
	// The fan needs the centre plus segments + 1 rim points, the last repeating the first to close
	// the disc. With 8 segments that is 10 vertices: the centre, then rim points 0 to 8.
	unsigned const first = m_oTriangles.AddFan(segments + 2);
	oCVec3 const normal = axisB.Cross(axisA);
	for (unsigned i = 0; i < segments + 2; ++i)
	{
		oSVertex& v = m_oTriangles.m_aVertices[first + i];
		v.m_v3Position = i == 0 ? c : CirclePoint(c, radius, a, b, i - 1, segments);
		v.m_v3Normal = normal;
		v.m_oColor = options.m_oColor;
	}
}

void oCImAccumulator::AddArc(oCOArc3 const& arc, oCImDrawOpt const& options, unsigned segments, bool pie)
{
	oCMatrix4 const& m = options.m_m4Matrix;
	oCVec3 const centre = m.TransformPoint(arc.m_v3Center);
	// Turns a step into a fraction of the arc: with 4 segments, steps 0 to 4 give 0, 0.25, 0.5,
	// 0.75 and 1. The step count is the divisor, so it must not be 0.
	auto point = [&](unsigned i) { return m.TransformPoint(arc.ComputePoint(float(i) / float(segments))); };
	if (options.m_bWireframe)
	{
		oCVec3 previous = point(0);
		// A pie outline also gets the two straight sides, centre to start here and end to centre
		// after the loop; otherwise only the curve is drawn.
		if (pie)
			m_oSegments.AddSegment(centre, previous, options.m_oColor);
		for (unsigned i = 1; i <= segments; ++i)
		{
			oCVec3 const next = point(i);
			m_oSegments.AddSegment(previous, next, options.m_oColor);
			previous = next;
		}
		if (pie)
			m_oSegments.AddSegment(previous, centre, options.m_oColor);
		return;
	}
	// The filled form is a fan from the centre whether or not pie is set, with one normal for the
	// whole flat face.
	unsigned const first = m_oTriangles.AddFan(segments + 2);
	oCVec3 normal = m.TransformVector(arc.m_v3CosAxis.Cross(arc.m_v3SinAxis));
	normal.Normalize();
	for (unsigned i = 0; i < segments + 2; ++i)
	{
		oSVertex& v = m_oTriangles.m_aVertices[first + i];
		v.m_v3Position = i == 0 ? centre : point(i - 1);
		v.m_v3Normal = normal;
		v.m_oColor = options.m_oColor;
	}
}

void oCImAccumulator::AddSphere(oCMatrix4 const& placement, float radius, oCImDrawOpt const& options, unsigned segments)
{
	oCVec3 const zero(0.f), axes[3] = {oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f), oCVec3(0.f, 0.f, 1.f)};
	if (options.m_bWireframe)
	{
		// Three great circles, each in the plane of the two axes other than k: y and z for 0, z
		// and x for 1, x and y for 2. The placement argument puts them in the world; the options'
		// matrix is not used for spheres.
		for (unsigned k = 0; k < 3; ++k)
		{
			oCVec3 const& a = axes[(k + 1) % 3];
			oCVec3 const& b = axes[(k + 2) % 3];
			// Room for a whole circle is made at once and v steps through it by two, one segment
			// per turn of the loop.
			oSVertex* v = m_oSegments.AddSegments(segments);
			for (unsigned i = 0; i < segments; ++i, v += 2)
			{
				v[0].m_v3Position = placement.TransformPoint(CirclePoint(zero, radius, a, b, i, segments));
				v[1].m_v3Position = placement.TransformPoint(CirclePoint(zero, radius, a, b, i + 1, segments));
				v[0].m_oColor = v[1].m_oColor = options.m_oColor;
			}
		}
		return;
	}
	unsigned const first = m_oTriangles.GetNbVertices();
	// Rings follow from the segments and never drop below 1: 16 segments give 7 rings, 6 give 2,
	// and 5 or fewer give 1.
	unsigned const rings = segments / 2 > 2 ? segments / 2 - 1 : 1;
	m_oTriangles.AddSphere(zero, radius, segments, rings);
	oCVec3 const centre = placement.TransformPoint(zero);
	// The sphere is built around the origin and then moved vertex by vertex. The position must be
	// placed before the normal is taken, because the normal is the direction from the placed
	// centre to the placed point.
	for (unsigned i = first; i < m_oTriangles.GetNbVertices(); ++i)
	{
		oSVertex& v = m_oTriangles.m_aVertices[i];
		v.m_v3Position = placement.TransformPoint(v.m_v3Position);
		v.m_v3Normal = v.m_v3Position - centre;
		v.m_v3Normal.Normalize();
		v.m_oColor = options.m_oColor;
	}
}

void oCImAccumulator::AddTriangle(oCImVx const& a, oCImVx const& b, oCImVx const& c, oCImDrawOpt const& options)
{
	oCMatrix4 const& m = options.m_m4Matrix;
	oCImVx const* corners[3] = {&a, &b, &c};
	if (options.m_bWireframe)
	{
		for (unsigned i = 0; i < 3; ++i)
			m_oSegments.AddSegment(m.TransformPoint(corners[i]->m_v3Position), m.TransformPoint(corners[(i + 1) % 3]->m_v3Position),
				options.m_oColor);
		return;
	}
	// The index is read before the triangle is added, so it names the first of the three new
	// vertices filled below.
	unsigned const first = m_oTriangles.GetNbVertices();
	m_oTriangles.AddTriangleAndVertices();
	for (unsigned i = 0; i < 3; ++i)
	{
		oSVertex& v = m_oTriangles.m_aVertices[first + i];
		v.m_v3Position = m.TransformPoint(corners[i]->m_v3Position);
		v.m_v2TexCoord = corners[i]->m_v2TexCoord;
		v.m_oColor = options.m_oColor;
	}
	_HoldTexture();
}

void oCImAccumulator::AddPolygon(oCTBuffer<oCVec3> const& points, oCImDrawOpt const& options)
{
	oCMatrix4 const& m = options.m_m4Matrix;
	unsigned const n = points.GetLength();
	if (options.m_bWireframe)
	{
		// Two points are one segment, not the same one twice.
		unsigned const edges = n > 2 ? n : n - 1;
		// Edge i runs to point i + 1, and the remainder closes the outline: with 4 points the last
		// edge is 3 to 0. The n >= 2 test also covers an empty buffer, for which n - 1 wraps to a
		// huge count.
		for (unsigned i = 0; n >= 2 && i < edges; ++i)
			m_oSegments.AddSegment(m.TransformPoint(points[i]), m.TransformPoint(points[(i + 1) % n]), options.m_oColor);
		return;
	}
	if (n < 3)
		return;
	// The face is one fan from the first point, which fills an outline correctly when it is
	// convex.
	unsigned const first = m_oTriangles.AddFan(n);
	for (unsigned i = 0; i < n; ++i)
	{
		oSVertex& v = m_oTriangles.m_aVertices[first + i];
		v.m_v3Position = m.TransformPoint(points[i]);
		v.m_oColor = options.m_oColor;
	}
}

void oCImAccumulator::AddPoints(oCTBuffer<oCVec3> const& points, oCImDrawOpt const& options)
{
	// Points are appended in world space, already transformed, and wait in the batch until Flush.
	unsigned const first = m_aPoints.GetLength();
	m_aPoints.SetLength(first + points.GetLength());
	for (unsigned i = 0; i < points.GetLength(); ++i)
	{
		m_aPoints[first + i].m_v3Position = options.m_m4Matrix.TransformPoint(points[i]);
		m_aPoints[first + i].m_oColor = options.m_oColor;
	}
}

namespace
{
	void Put(oCGlInternal3dData& out, oCVec4 const& p, oCColor const& colour, oCVec2 const& uv)
	{
		out.m_afPosition[0] = p.m_fX;
		out.m_afPosition[1] = p.m_fY;
		out.m_afPosition[2] = p.m_fZ;
		out.m_afPosition[3] = p.m_fW;
		out.m_afColor[0] = colour.m_fR;
		out.m_afColor[1] = colour.m_fG;
		out.m_afColor[2] = colour.m_fB;
		out.m_afColor[3] = colour.m_fA;
		out.m_afTexCoord[0] = uv.m_fX;
		out.m_afTexCoord[1] = uv.m_fY;
	}

	oCVec4 Clip(oCMatrix4 const& m, oCVec3 const& p)
	{
		// Row vectors: p·M.
		return oCVec4(p.m_fX * m.m_af[0][0] + p.m_fY * m.m_af[1][0] + p.m_fZ * m.m_af[2][0] + m.m_af[3][0],
			p.m_fX * m.m_af[0][1] + p.m_fY * m.m_af[1][1] + p.m_fZ * m.m_af[2][1] + m.m_af[3][1],
			p.m_fX * m.m_af[0][2] + p.m_fY * m.m_af[1][2] + p.m_fZ * m.m_af[2][2] + m.m_af[3][2],
			p.m_fX * m.m_af[0][3] + p.m_fY * m.m_af[1][3] + p.m_fZ * m.m_af[2][3] + m.m_af[3][3]);
	}

	oCGlInternal3dData* Grow(oCTVector<oCGlInternal3dData>& scratch, unsigned count)
	{
		// The scratch buffer only grows, so after the largest batch has been met no more memory is
		// needed. Old contents remain beyond what the caller writes, so draws must pass their own
		// count. Callers ask for at least one vertex, so element 0 exists.
		if (scratch.GetLength() < count)
			scratch.SetLength(count);
		return &scratch[0];
	}

	// The program with the texture (the white one without), or null; the
	// alpha-testing one for the options' alpha test.
	oCGlInternalShader const* BindProgram(oCTexture const* texture, oCMatrix4 const& transform, bool alphaTest = false)
	{
		oCGlInternalShader const& program = alphaTest ? g_oShaderTextureColor_AlphaTest : g_oShaderTextureColor;
		oIRenderModule const* module = oIRenderModule::GetSingleton();
		// Untextured shapes use the constant white texture, so one program serves both cases.
		oCGlTexture const* gl = GlTextureOf(texture ? texture : (module ? module->GetConstantTexture(oSConstantTexture::White) : nullptr));
		// Null tells the caller to skip its draw: the program is not loaded or there is no
		// installed texture to bind.
		if (!program.IsLoaded() || !gl)
			return nullptr;
		// The program must be in use before its sampler and matrix are set, since glUniform calls
		// write to the current program.
		program.Bind();
		gl->BindAndSet(0, program.GetTextureLocation());
		program.SetTransformMatrix(transform);
		return &program;
	}

	// Untextured vertices in world space, with their colours.
	void DrawVertices(GLenum mode, oCTVector<oSVertex> const& v, oCMatrix4 const& viewProjection, oCTVector<oCGlInternal3dData>& scratch)
	{
		oCGlInternalShader const* program = BindProgram(nullptr, viewProjection);
		if (!program)
			return;
		oCGlInternal3dData* out = Grow(scratch, v.GetLength());
		// Positions go in with w 1 and are left in world space; the program applies the view and
		// projection.
		for (unsigned i = 0; i < v.GetLength(); ++i)
			Put(out[i], oCVec4(v[i].m_v3Position.m_fX, v[i].m_v3Position.m_fY, v[i].m_v3Position.m_fZ, 1.f), v[i].m_oColor, oCVec2());
		program->Draw3d(mode, v.GetLength(), out);
	}

	// Segments wider than a pixel as two triangles across each, in clip
	// space: half the width in pixels to each side on screen.
	unsigned WideSegments(oCWireMesh const& segments, float width, oCMatrix4 const& viewProjection, oCTVector<oCGlInternal3dData>& scratch)
	{
		// The fallback size and the tests below keep width and height at least 1, because both are
		// divisors further down.
		GLint viewport[4] = {0, 0, 1, 1};
		g_oGl.GetIntegerv(GL_VIEWPORT, viewport);
		float const w = float(viewport[2] > 0 ? viewport[2] : 1), h = float(viewport[3] > 0 ? viewport[3] : 1);
		oCTVector<oSVertex> const& v = segments.GetVertices();
		// Each segment has two vertices and becomes two triangles of six, hence three output
		// vertices for each input one. Skipped segments leave the end of this room unused, so the
		// returned count can be smaller.
		oCGlInternal3dData* out = Grow(scratch, 3 * v.GetLength());
		unsigned count = 0;
		for (unsigned i = 0; i + 1 < v.GetLength(); i += 2)
		{
			oCVec4 const a = Clip(viewProjection, v[i].m_v3Position), b = Clip(viewProjection, v[i + 1].m_v3Position);
			if (!(a.m_fW > 0.f) || !(b.m_fW > 0.f))
				continue; // behind the eye: no screen direction
			// The segment on screen in pixels, and half the width across it
			// back in normalised device units.
			float const sx = (b.m_fX / b.m_fW - a.m_fX / a.m_fW) * 0.5f * w, sy = (b.m_fY / b.m_fW - a.m_fY / a.m_fW) * 0.5f * h;
			float const length = std::sqrt(sx * sx + sy * sy);
			// A segment seen end on has no direction on screen and would divide by zero, so it is
			// left out.
			if (!(length > 0.f))
				continue;
			// The normal across the segment, scaled to half the width. For a horizontal segment of
			// width 4 in a viewport 600 high, ny is 4 / 600; the device range of 2 spans 600
			// pixels, so that is 2 pixels to each side.
			float const nx = -sy / length * width / w, ny = sx / length * width / h;
			// The offset is multiplied by each end's own w, which the later division by w cancels,
			// so the width on screen is the same near and far. Depth and w are those of the end
			// itself, so depth testing still works.
			oCVec4 const corners[4] = {oCVec4(a.m_fX - nx * a.m_fW, a.m_fY - ny * a.m_fW, a.m_fZ, a.m_fW),
				oCVec4(a.m_fX + nx * a.m_fW, a.m_fY + ny * a.m_fW, a.m_fZ, a.m_fW),
				oCVec4(b.m_fX + nx * b.m_fW, b.m_fY + ny * b.m_fW, b.m_fZ, b.m_fW),
				oCVec4(b.m_fX - nx * b.m_fW, b.m_fY - ny * b.m_fW, b.m_fZ, b.m_fW)};
			oCColor const* colours[4] = {&v[i].m_oColor, &v[i].m_oColor, &v[i + 1].m_oColor, &v[i + 1].m_oColor};
			static unsigned char const c_aOrder[6] = {0, 1, 2, 2, 3, 0};
			for (unsigned char const k : c_aOrder)
				Put(out[count++], corners[k], *colours[k], oCVec2());
		}
		return count;
	}
} // namespace

// Draws the segments, then the points, then the triangles, and empties each list afterwards. The
// lists are emptied even when there is no state record to draw with, so nothing piles up from
// frame to frame. The scratch buffer is reused by each part, which is fine because a part is drawn
// before the next one fills it.
void oCImAccumulator::Flush(oCMatrix4 const& viewProjection, oCVec3 const& cameraBack, oCTVector<oCGlInternal3dData>& scratch)
{
	oCGlStates* gl = g_pCurrentGlStates;
	if (m_oSegments.GetSegmentCount() && gl)
	{
		oApplyDrawOptions(m_oOptions);
		// Wide segments are drawn as triangles, which culling could remove, so it is turned off.
		// This has to follow oApplyDrawOptions, which sets the batch's own culling.
		gl->SetFaceCulling(oSFaceCulling::None);
		gl->SendPending();
		oCTVector<oSVertex> const& v = m_oSegments.GetVertices();
		if (m_oOptions.m_fLineWidth > 1.f)
		{
			unsigned const count = WideSegments(m_oSegments, m_oOptions.m_fLineWidth, viewProjection, scratch);
			// These vertices are already in clip space, so the program gets the identity; the view
			// projection would otherwise be applied twice.
			if (oCGlInternalShader const* program = BindProgram(nullptr, oCMatrix4::Identity))
				program->Draw3d(GL_TRIANGLES, count, &scratch[0]);
		}
		else
			DrawVertices(GL_LINES, v, viewProjection, scratch);
		gl->SetFaceCulling(m_oOptions.m_uFaceCulling);
		oUnApplyDrawOptions(m_oOptions);
	}
	m_oSegments.ClearContentKeepAlloc();
	if (m_aPoints.GetLength() && gl)
	{
		// The point size is the line width (set with the options).
		oApplyDrawOptions(m_oOptions);
		gl->SendPending();
		DrawVertices(GL_POINTS, m_aPoints, viewProjection, scratch);
		oUnApplyDrawOptions(m_oOptions);
	}
	m_aPoints.Truncate(0);
	if (m_oTriangles.GetNbTriangles() && gl)
	{
		oCImDrawOpt options(m_oOptions);
		// Points the options at the batch's own reference, because the texture pointer the caller
		// passed when adding the shape may be gone by now.
		options.m_pTexture = m_pTextureKey ? &m_pTexture : nullptr;
		oApplyDrawOptions(options);
		gl->SendPending();
		oCTexture const* texture = m_pTexture.Get();
		// A textured batch whose texture is not installed is skipped, where BindProgram alone
		// would draw it in plain white if the pointer were null.
		if (oCGlInternalShader const* program = (m_pTextureKey && !GlTextureOf(texture)) ? nullptr : BindProgram(texture, viewProjection, m_oOptions.m_bAlphaTest))
		{
			oCTVector<oSVertex> const& v = m_oTriangles.m_aVertices;
			oCTVector<oSTriangle> const& t = m_oTriangles.m_aTriangles;
			// Indexed triangles are written out as three separate vertices each, since Draw3d
			// takes no indices. This also lets a vertex shared by two faces carry a different
			// shade in each.
			oCGlInternal3dData* out = Grow(scratch, 3 * t.GetLength());
			for (unsigned i = 0; i < t.GetLength(); ++i)
			{
				oSVertex const* corners[3] = {&v[t[i].m_auIndex[0]], &v[t[i].m_auIndex[1]], &v[t[i].m_auIndex[2]]};
				// Untextured faces are shaded by how they face the eye, so
				// that solids read as solids without a light.
				float shade = 1.f;
				if (!texture)
				{
					// The face normal comes from the edges, not the stored normals, which some
					// shapes do not set.
					oCVec3 n = (corners[1]->m_v3Position - corners[0]->m_v3Position).Cross(corners[2]->m_v3Position - corners[0]->m_v3Position);
					float const length = n.Normalize();
					// With unit vectors a face square to the eye gets 1, one at 60 degrees 0.55 +
					// 0.45 * 0.5 = 0.775, and one seen edge on 0.55. The absolute value shades
					// both sides alike, and a triangle without area keeps full brightness.
					shade = length > 0.f ? 0.55f + 0.45f * std::fabs(n.Dot(cameraBack)) : 1.f;
				}
				for (unsigned k = 0; k < 3; ++k)
				{
					// Works on a copy, so the mesh keeps its colours, and leaves alpha unshaded so
					// that blending is unchanged.
					oCColor colour = corners[k]->m_oColor;
					colour.m_fR *= shade;
					colour.m_fG *= shade;
					colour.m_fB *= shade;
					oCVec3 const& p = corners[k]->m_v3Position;
					Put(out[3 * i + k], oCVec4(p.m_fX, p.m_fY, p.m_fZ, 1.f), colour, corners[k]->m_v2TexCoord);
				}
			}
			if (m_oOptions.m_bWireframe)
				g_oGl.PolygonMode(GL_FRONT_AND_BACK, GL_LINE);
			program->Draw3d(GL_TRIANGLES, 3 * t.GetLength(), out);
			// Polygon mode is set on GL directly around this one draw, so it must be put back to
			// filled or later draws would come out as lines.
			if (m_oOptions.m_bWireframe)
				g_oGl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
		}
		gl->SetWireframeMode(false);
		oUnApplyDrawOptions(options);
	}
	m_oTriangles.ClearContentKeepAlloc();
	// Releases the reference only; the key stays, so the emptied batch still accepts shapes with
	// the same texture.
	m_pTexture.Clear();
}
