// Builders of oSTriangleMesh: index patterns, primitives, extrusion and
// merging of other meshes.

#include "Kernel/Numbers/oMath.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oLine3d.h"
#include "Math/Curves/oPrimitiveMesh.h"
#include "Math/Geometry/oSolidShapes.h"
#include "Spatial/oTriangleMesh.h"

#include <cmath>

namespace
{
	// A full turn in radians, used by the disk, cylinder and tube below. AddSphere counts in
	// degrees instead and converts with c_fDegToRad.
	constexpr float c_fTwoPi = 6.2831855f;

} // namespace

// --- index patterns ----------------------------------------------------------------------

unsigned oSTriangleMesh::AddFan(unsigned n)
{
	// The old vertex count is the index of the first new vertex, so it must be read before
	// AddVertices grows the mesh. It is returned because the fan writes indices alone and the
	// caller still has to place the vertices.
	unsigned const a = GetNbVertices();
	AddVertices(n);
	// Below three vertices there is no triangle, and the unsigned n - 2 would wrap around to a
	// huge count. The vertices are added all the same.
	if (n >= 3)
	{
		unsigned const t = GetNbTriangles();
		SetTriangleCount(t + n - 2);
		// The first vertex is the hub of every triangle: n = 5 gives (a, a+1, a+2), (a, a+2, a+3)
		// and (a, a+3, a+4). The last vertex is not joined back to a+1, so a full circle has to
		// repeat its first rim point, as AddCylinder does.
		for (unsigned i = 0; i + 2 < n; ++i)
			m_aTriangles[t + i].Set(a, a + 1 + i, a + 2 + i);
	}
	return a;
}

namespace
{
	// Two triangles per quad of four new vertices, front or back facing.
	unsigned oMeshAddQuads(oSTriangleMesh& m, unsigned n, bool back)
	{
		unsigned const base = m.GetNbVertices();
		m.AddVertices(4 * n);
		unsigned const t = m.GetNbTriangles();
		m.SetTriangleCount(t + 2 * n);
		for (unsigned q = 0; q < n; ++q)
		{
			// Quads share no vertices, so neighbours can differ in texture coordinates or normals.
			// Quad q = 2 owns vertices base+8 to base+11 and triangles t+4 and t+5.
			unsigned const a = base + 4 * q;
			if (back)
			{
				// Two indices of each triangle are swapped against the front-facing pattern, which
				// reverses the winding. Both patterns split the quad along the diagonal from a to
				// a+2.
				m.m_aTriangles[t + 2 * q].Set(a, a + 2, a + 1);
				m.m_aTriangles[t + 2 * q + 1].Set(a + 2, a, a + 3);
			}
			else
			{
				m.m_aTriangles[t + 2 * q].Set(a, a + 1, a + 2);
				m.m_aTriangles[t + 2 * q + 1].Set(a + 2, a + 3, a);
			}
		}
		return base;
	}
} // namespace

// The caller fills in the four positions of each quad, starting at the returned index. They must
// go round the outline in order, since the first and third corners form the shared diagonal.
unsigned oSTriangleMesh::AddQuads(unsigned n)
{
	return oMeshAddQuads(*this, n, false);
}

unsigned oSTriangleMesh::AddBackfaceQuads(unsigned n)
{
	return oMeshAddQuads(*this, n, true);
}

// Writes indices for n quads in a row, where each quad shares its last vertex pair with the next.
// The caller must have sized out beforehand: 2 * n triangles, or 4 * n when double-sided.
void oSTriangleMesh::_FillStripTriangles(oSTriangle* out, unsigned base, unsigned n, bool doubleSided)
{
	for (unsigned i = 0; i < n; ++i)
	{
		unsigned const c = base + 2 * i;
		if (doubleSided)
		{
			// Each triangle is followed by its own reverse over the same vertices, so both sides
			// share one normal and one texture coordinate per vertex.
			out[4 * i].Set(c, c + 1, c + 2);
			out[4 * i + 1].Set(c + 2, c + 1, c);
			out[4 * i + 2].Set(c + 2, c + 1, c + 3);
			out[4 * i + 3].Set(c + 3, c + 1, c + 2);
		}
		else
		{
			// Even offsets form one edge of the strip and odd offsets the other. With base 0, quad
			// i = 1 gives (2, 3, 4) and (4, 3, 5); both wind the same way.
			out[2 * i].Set(c, c + 1, c + 2);
			out[2 * i + 1].Set(c + 2, c + 1, c + 3);
		}
	}
}

unsigned oSTriangleMesh::AddStrip(unsigned n, bool doubleSided)
{
	unsigned const a = GetNbVertices();
	// n quads need n + 1 vertex pairs: 3 quads take 8 vertices. With n = 0 one pair is still
	// added, which AddTube relies on when it loops from 0 to n inclusive.
	AddVertices(2 * n + 2);
	unsigned const t = GetNbTriangles();
	SetTriangleCount(t + (doubleSided ? 4 : 2) * n);
	_FillStripTriangles(m_aTriangles.GetData() + t, a, n, doubleSided);
	return a;
}

// Unlike AddStrip, this resizes the arrays to hold just the strip, so indices start at 0. The
// vertex array is returned for the caller to fill in, two vertices per step.
oCTVector<oSVertex>& oSTriangleMesh::SetAsStrip(unsigned n, bool doubleSided)
{
	SetVertexCount(2 * n + 2);
	m_aTriangles.SetLength((doubleSided ? 4 : 2) * n);
	_FillStripTriangles(m_aTriangles.GetData(), 0, n, doubleSided);
	return m_aVertices;
}

unsigned oSTriangleMesh::AddTriangleAndVertices()
{
	unsigned const a = GetNbVertices();
	AddVertices(3);
	SetTriangleCount(GetNbTriangles() + 1).GetLast().Set(a, a + 1, a + 2);
	return a;
}

unsigned oSTriangleMesh::AddTriangleAndVertices(oCVec3 const& p0, oCVec3 const& p1, oCVec3 const& p2)
{
	unsigned const a = AddTriangleAndVertices();
	m_aVertices[a].m_v3Position = p0;
	m_aVertices[a + 1].m_v3Position = p1;
	m_aVertices[a + 2].m_v3Position = p2;
	return a;
}

// Takes the vertices as a plain triangle list: each run of three becomes one triangle, without
// joining equal vertices.
void oSTriangleMesh::AddTrianglesAndVertices(oCTBuffer<oSVertex const> const& vertices)
{
	unsigned const n = vertices.GetLength();
	if (n == 0)
		return;
	unsigned const a = GetNbVertices();
	oSVertex* v = AddVertices(n);
	for (unsigned i = 0; i < n; ++i)
		v[i] = vertices[i];
	unsigned const t = GetNbTriangles();
	// The division drops an incomplete last triangle, but its vertices stay in the mesh. Seven
	// vertices give two triangles, and the seventh is referenced by none.
	SetTriangleCount(t + n / 3);
	for (unsigned k = 0; k < n / 3; ++k)
		m_aTriangles[t + k].Set(a + 3 * k, a + 3 * k + 1, a + 3 * k + 2);
}

void oSTriangleMesh::SetAllVerticesColor(oCColor const& colour)
{
	for (oSVertex& v : m_aVertices)
		v.m_oColor = colour;
}

void oSTriangleMesh::SetAllVerticesTexCoord(oCVec2 const& uv)
{
	for (oSVertex& v : m_aVertices)
		v.m_v2TexCoord = uv;
}

// --- primitives --------------------------------------------------------------------------

void oSTriangleMesh::AddIcosahedron(oCVec3 const& centre, float radius, oCColor const& colour)
{
	oCTBuffer<oCVec3 const> const positions = oIcosahedron::GetVertices();
	oCTBuffer<oSTriangle const> const triangles = oIcosahedron::GetTriangles();
	unsigned const a = GetNbVertices();
	oSVertex* v = AddVertices(positions.GetLength());
	for (unsigned i = 0; i < positions.GetLength(); ++i)
	{
		// The table positions are scaled first and then moved, so centre is not affected by
		// radius.
		v[i].m_v3Position = positions[i] * radius + centre;
		v[i].m_oColor = colour;
	}
	unsigned const t = GetNbTriangles();
	SetTriangleCount(t + triangles.GetLength());
	// The table's indices count from 0, so they are shifted by a to reach the vertices just added.
	for (unsigned i = 0; i < triangles.GetLength(); ++i)
		m_aTriangles[t + i].Set(triangles[i].m_auIndex[0] + a, triangles[i].m_auIndex[1] + a, triangles[i].m_auIndex[2] + a);
}

void oSTriangleMesh::BuildIcosahedron(oCVec3 const& centre, float radius, oCColor const& colour)
{
	ClearContent();
	AddIcosahedron(centre, radius, colour);
}

// Builds a sphere from two poles and k rings of s vertices between them. Positions and indices are
// written; normals, colours and texture coordinates are left to the caller.
void oSTriangleMesh::AddSphere(oCVec3 const& c, float r, unsigned s, unsigned k)
{
	// Zero segments or rings would divide by zero or leave the poles with no ring to join, so
	// nothing is added.
	if (s == 0 || k == 0)
		return;
	unsigned const a = GetNbVertices();
	// The poles come first, at a and a+1, followed by the rings from top to bottom. With s = 4 and
	// k = 3 that makes 14 vertices.
	oSVertex* v = AddVertices(s * k + 2);
	v[0].m_v3Position = c + oCVec3(0.f, r, 0.f);
	v[1].m_v3Position = c - oCVec3(0.f, r, 0.f);
	for (unsigned e = 1; e <= k; ++e)
	{
		// The k rings split the half circle into k + 1 equal steps, which keeps them off the
		// poles. With k = 3 they lie at 45, 90 and 135 degrees from the top.
		float const phi = (180.f / float(k + 1)) * float(e) * c_fDegToRad;
		// The sine is not negative between the poles, so fabs matters for a negative r: heights
		// are then mirrored while the ring radius stays positive.
		float const ring = std::fabs(r * std::sin(phi));
		float const y = r * std::cos(phi);
		for (unsigned j = 0; j < s; ++j)
		{
			float const theta = (360.f / float(s)) * float(j) * c_fDegToRad;
			v[2 + (e - 1) * s + j].m_v3Position = oCVec3(c.m_fX + std::cos(theta) * ring, c.m_fY + y, c.m_fZ + std::sin(theta) * ring);
		}
	}
	auto ringIndex = [&](unsigned e, unsigned j) { return a + 2 + (e - 1) * s + j; };
	unsigned t = GetNbTriangles();
	// The k - 1 bands hold 2 * s triangles each and the two caps s each, which adds up to 2 * s *
	// k: 24 for s = 4 and k = 3. The count must match the writes through t++ below.
	SetTriangleCount(t + 2 * s * k);
	for (unsigned e = 1; e < k; ++e)
		for (unsigned j = 0; j < s; ++j)
		{
			// The last segment wraps back to column 0, so a ring needs no repeated seam vertex.
			unsigned const j2 = (j + 1) % s;
			m_aTriangles[t++].Set(ringIndex(e, j), ringIndex(e, j2), ringIndex(e + 1, j2));
			m_aTriangles[t++].Set(ringIndex(e, j), ringIndex(e + 1, j2), ringIndex(e + 1, j));
		}
	for (unsigned j = 0; j < s; ++j)
	{
		unsigned const j2 = (j + 1) % s;
		// The caps take their ring vertices in opposite orders, so that both face outwards like
		// the bands.
		m_aTriangles[t++].Set(a, ringIndex(1, j2), ringIndex(1, j));
		m_aTriangles[t++].Set(a + 1, ringIndex(k, j), ringIndex(k, j2));
	}
}

void oSTriangleMesh::BuildSphere(oCVec3 const& centre, float radius, unsigned segments, unsigned rings)
{
	ClearContent();
	AddSphere(centre, radius, segments, rings);
}

void oSTriangleMesh::BuildDisk(oCVec3 const& centre, float radius, oCVec3 normal, unsigned segments)
{
	oCVec3 u = normal.Cross(oCVec3(1.f, 1.f, 1.f));
	// The cross product vanishes when normal is parallel to (1, 1, 1). The Y axis then serves as
	// the second vector, as it cannot be parallel to the same normal. The negated test also
	// catches a NaN.
	if (!(u.GetSquareNorm() > c_fVecNormalizeSqEpsilon))
		u = normal.Cross(oCVec3(0.f, 1.f, 0.f));
	BuildDisk(centre, radius, u, u.Cross(normal), segments);
}

void oSTriangleMesh::BuildDisk(oCVec3 const& centre, float radius, oCVec3 const& axisU, oCVec3 const& axisV, unsigned n)
{
	ClearContent();
	oSVertex* v = AddVertices(n + 1);
	oCVec3 normal = axisU.Cross(axisV);
	oMeshRenormalize(normal);
	v[0].m_v3Position = centre;
	for (unsigned k = 0; k < n; ++k)
	{
		float const angle = c_fTwoPi * float(k) / float(n);
		// The axes are used at their full length, so unequal lengths give an ellipse. Vertex 0 is
		// the centre and the rim starts at 1.
		v[1 + k].m_v3Position = centre + axisU * std::cos(angle) + axisV * std::sin(angle);
	}
	for (unsigned k = 0; k <= n; ++k)
		v[k].m_v3Normal = normal;
	SetTriangleCount(n);
	// The modulo closes the rim without a repeated vertex: with n = 4 the last triangle is (0, 4,
	// 1).
	for (unsigned k = 0; k < n; ++k)
		m_aTriangles[k].Set(0, 1 + k, 1 + (k + 1) % n);
}

void oSTriangleMesh::AddBox(oCVec3 const& A, oCVec3 const& B, oCColor const& colour, bool worldUV)
{
	unsigned const a = GetNbVertices();
	// The side walls use the first eight vertices. With worldUV the top and bottom need other
	// texture coordinates at the same corners, hence a second set of eight.
	oSVertex* v = AddVertices(worldUV ? 16 : 8);
	// Corners 0 to 3 go round the box at A's height and 4 to 7 repeat them at B's height, so
	// corner i + 4 lies straight across from corner i. The index table below depends on this
	// order.
	oCVec3 const corners[8] = {{A.m_fX, A.m_fY, A.m_fZ}, {A.m_fX, A.m_fY, B.m_fZ}, {B.m_fX, A.m_fY, B.m_fZ}, {B.m_fX, A.m_fY, A.m_fZ},
		{A.m_fX, B.m_fY, A.m_fZ}, {A.m_fX, B.m_fY, B.m_fZ}, {B.m_fX, B.m_fY, B.m_fZ}, {B.m_fX, B.m_fY, A.m_fZ}};
	float const sx = worldUV ? B.m_fX - A.m_fX : 1.f;
	float const sy = worldUV ? B.m_fY - A.m_fY : 1.f;
	float const sz = worldUV ? B.m_fZ - A.m_fZ : 1.f;
	// Around the walls u runs up and then back down, so each wall gets its true width without a
	// seam. For sx = 2 and sz = 3, corners 0 to 3 have u = 0, 3, 5, 2, and the four walls span 3,
	// 2, 3 and 2.
	oCVec2 const uvs[8] = {{0.f, 0.f}, {sz, 0.f}, {sz + sx, 0.f}, {sx, 0.f}, {0.f, sy}, {sz, sy}, {sz + sx, sy}, {sx, sy}};
	for (unsigned i = 0; i < 8; ++i)
	{
		v[i].m_v3Position = corners[i];
		v[i].m_v2TexCoord = uvs[i];
		v[i].m_oColor = colour;
	}
	if (worldUV)
	{
		oCVec2 const planar[4] = {{0.f, 0.f}, {sz, 0.f}, {sz, sx}, {0.f, sx}};
		for (unsigned i = 0; i < 8; ++i)
		{
			v[8 + i].m_v3Position = corners[i];
			v[8 + i].m_v2TexCoord = planar[i % 4];
			v[8 + i].m_oColor = colour;
		}
	}
	// Top and bottom index the second set if there is one, otherwise the shared corners.
	unsigned const f = worldUV ? a + 8 : a;
	unsigned const t = GetNbTriangles();
	SetTriangleCount(t + 12);
	oSTriangle* o = m_aTriangles.GetData() + t;
	// Triangles 0 to 3 are the two horizontal faces, 4 to 11 the walls. They face outwards as long
	// as A is the smaller corner on each axis.
	o[0].Set(f, f + 3, f + 2);
	o[1].Set(f, f + 2, f + 1);
	o[2].Set(f + 4, f + 5, f + 6);
	o[3].Set(f + 4, f + 6, f + 7);
	o[4].Set(a, a + 1, a + 5);
	o[5].Set(a, a + 5, a + 4);
	o[6].Set(a + 3, a, a + 4);
	o[7].Set(a + 3, a + 4, a + 7);
	o[8].Set(a + 2, a + 3, a + 7);
	o[9].Set(a + 2, a + 7, a + 6);
	o[10].Set(a + 1, a + 2, a + 6);
	o[11].Set(a + 1, a + 6, a + 5);
}

void oSTriangleMesh::AddBox(oCMatrix4 const& matrix, oCVec3 const& min, oCVec3 const& max, oCColor const& colour, bool worldUV)
{
	// The start index is kept so that the matrix moves the new box and not the vertices already in
	// the mesh.
	unsigned const a = GetNbVertices();
	AddBox(min, max, colour, worldUV);
	for (unsigned i = a; i < GetNbVertices(); ++i)
		m_aVertices[i].m_v3Position = matrix.TransformPoint(m_aVertices[i].m_v3Position);
}

void oSTriangleMesh::BuildBox(oCVec3 const& min, oCVec3 const& max, oCColor const& colour, bool worldUV)
{
	ClearContent();
	AddBox(min, max, colour, worldUV);
}

void oSTriangleMesh::AddCenteredBox(oCVec3 const& size, oCColor const& colour, bool worldUV)
{
	AddBox(size * -0.5f, size * 0.5f, colour, worldUV);
}

void oSTriangleMesh::BuildCenteredBox(oCVec3 const& size, oCColor const& colour, bool worldUV)
{
	ClearContent();
	AddCenteredBox(size, colour, worldUV);
}

void oSTriangleMesh::AddCylinder(oCCylinder const& cylinder, oCMatrix4 const& matrix, oCColor const& colour, unsigned segments, unsigned)
{
	unsigned const n = segments < 48 ? segments : 48;
	if (n == 0)
		return;
	oCVec3 const centres[2] = {cylinder.m_v3Center + oCVec3(0.f, cylinder.m_fTop, 0.f),
		cylinder.m_v3Center + oCVec3(0.f, cylinder.m_fBottom, 0.f)};
	unsigned const a = GetNbVertices();
	for (unsigned f = 0; f < 2; ++f)
	{
		// Each end is a fan of one centre and n + 1 rim points. The last rim point repeats the
		// first, which closes the circle without a modulo.
		unsigned const base = AddFan(n + 2);
		m_aVertices[base].m_v3Position = centres[f];
		for (unsigned i = 0; i <= n; ++i)
		{
			float const alpha = c_fTwoPi * float(i) / float(n);
			m_aVertices[base + 1 + i].m_v3Position =
				centres[f] + oCVec3(cylinder.m_fRadius * std::sin(alpha), 0.f, cylinder.m_fRadius * std::cos(alpha));
		}
	}
	// The points were placed in the cylinder's own space. One pass from a onwards moves both ends
	// and sets their colour.
	for (unsigned i = a; i < GetNbVertices(); ++i)
	{
		m_aVertices[i].m_v3Position = matrix.TransformPoint(m_aVertices[i].m_v3Position);
		m_aVertices[i].m_oColor = colour;
	}
	unsigned t = GetNbTriangles();
	SetTriangleCount(t + 2 * n);
	for (unsigned l = 0; l < n; ++l)
	{
		// r1 and r2 are matching rim points on the first and second fan. Each fan takes n + 2
		// vertices with its centre in front, so for n = 8 and l = 0 they are a+1 and a+11.
		unsigned const r1 = a + 1 + l, r2 = a + n + 3 + l;
		m_aTriangles[t++].Set(r1, r1 + 1, r2);
		m_aTriangles[t++].Set(r1 + 1, r2, r2 + 1);
	}
}

void oSTriangleMesh::AddTube(float radius, float halfHeight, unsigned n, oCColor const& colour)
{
	unsigned const a = AddStrip(n, false);
	// The loop includes n because the last vertex pair repeats the first one to close the tube.
	for (unsigned i = 0; i <= n; ++i)
	{
		// With n = 0 the strip still has one pair, and the division would be 0 / 0.
		float const theta = n ? c_fTwoPi * float(i) / float(n) : 0.f;
		float const s = std::sin(theta), c = std::cos(theta);
		oSVertex& bottom = m_aVertices[a + 2 * i];
		oSVertex& top = m_aVertices[a + 2 * i + 1];
		bottom.m_v3Position = oCVec3(radius * s, -halfHeight, radius * c);
		top.m_v3Position = oCVec3(radius * s, halfHeight, radius * c);
		// The direction from the axis is already of unit length, so it serves as the normal
		// without the radius.
		bottom.m_v3Normal = top.m_v3Normal = oCVec3(s, 0.f, c);
		bottom.m_oColor = top.m_oColor = colour;
	}
}

unsigned oSTriangleMesh::Add2dQuadXY(oCVec2 const& centre, oCVec2 const& h, float angle)
{
	unsigned const a = GetNbVertices();
	oSVertex* v = AddVertices(4);
	oCVec2 const corners[4] = {{-h.m_fX, -h.m_fY}, {h.m_fX, -h.m_fY}, {h.m_fX, h.m_fY}, {-h.m_fX, h.m_fY}};
	float const c = std::cos(angle), s = std::sin(angle);
	for (unsigned i = 0; i < 4; ++i)
	{
		oCVec2 p = corners[i];
		// Corners turn about the quad's own centre, because centre is added afterwards; angle is
		// in radians. A quarter turn takes the corner (2, 1) to (-1, 2).
		if (angle != 0.f)
			p = oCVec2(p.m_fX * c - p.m_fY * s, p.m_fX * s + p.m_fY * c);
		v[i].m_v3Position = oCVec3(centre.m_fX + p.m_fX, centre.m_fY + p.m_fY, 0.f);
	}
	unsigned const t = GetNbTriangles();
	SetTriangleCount(t + 2);
	m_aTriangles[t].Set(a, a + 1, a + 2);
	m_aTriangles[t + 1].Set(a + 2, a + 3, a);
	return a;
}

unsigned oSTriangleMesh::Add2dQuadXY(oCVec2 const& centre, oCVec2 const& halfSize, oCBox2 const& uv, float angle)
{
	unsigned const a = Add2dQuadXY(centre, halfSize, angle);
	// The texture corners follow the order in which the quad's corners were added: min-min,
	// max-min, max-max, min-max.
	m_aVertices[a].m_v2TexCoord = oCVec2(uv.m_v2Min.m_fX, uv.m_v2Min.m_fY);
	m_aVertices[a + 1].m_v2TexCoord = oCVec2(uv.m_v2Max.m_fX, uv.m_v2Min.m_fY);
	m_aVertices[a + 2].m_v2TexCoord = oCVec2(uv.m_v2Max.m_fX, uv.m_v2Max.m_fY);
	m_aVertices[a + 3].m_v2TexCoord = oCVec2(uv.m_v2Min.m_fX, uv.m_v2Max.m_fY);
	return a;
}

// Replaces the mesh with the profile swept along the path: one row of profile vertices per path
// point, with quads between neighbouring rows.
void oSTriangleMesh::CreateExtrusion(oCLine3d const& profile, oCLine3d const& path, EExtrudeType type, oCVec3 const& centre)
{
	DropRayCastTree();
	unsigned const np = profile.GetPointsCount(), nq = path.GetPointsCount();
	if (np == 0 || nq == 0)
	{
		SetVertexCount(0);
		m_aTriangles.SetLength(0);
		return;
	}
	// A profile that ends on its first point shares that vertex, so a row holds e = np - 1
	// vertices. A single point equals itself, hence the np > 1 test.
	bool const closed = np > 1 && profile.GetPoint(0) == profile.GetPoint(np - 1);
	unsigned const e = closed ? np - 1 : np;
	// A closed path keeps its repeated row of vertices; the flag just affects the direction at the
	// two ends.
	bool const pathClosed = nq > 2 && path.GetPoint(0) == path.GetPoint(nq - 1);
	SetVertexCount(nq * e);
	// A closed profile of 5 points on a path of 3 gives 3 * 4 = 12 vertices and 4 * 2 * 2 = 16
	// triangles. A single profile or path point gives no triangles.
	m_aTriangles.SetLength((np - 1) * (nq - 1) * 2);
	float pathLength = 0.f;
	for (unsigned i = 0; i < nq; ++i)
	{
		oCVec3 const& q = path.GetPoint(i);
		if (i)
			pathLength += q.GetDistance(path.GetPoint(i - 1));
		oCVec3 d;
		if (type == Extrude_Radial)
		{
			d = q - centre;
			oMeshRenormalize(d);
		}
		else if (type == Extrude_AlongPath && nq > 1)
		{
			// Both ends of a closed path take the direction across the seam, so their rows
			// coincide. Point nq - 1 repeats point 0, which makes nq - 2 the true neighbour before
			// it.
			if (pathClosed && (i == 0 || i == nq - 1))
				d = path.GetPoint(1) - path.GetPoint(nq - 2);
			else if (i == 0)
				d = path.GetPoint(1) - q;
			else if (i == nq - 1)
				d = q - path.GetPoint(i - 1);
			else
				d = path.GetPoint(i + 1) - path.GetPoint(i - 1);
			oMeshRenormalize(d);
		}
		float profileLength = 0.f;
		for (unsigned k = 0; k < e; ++k)
		{
			oCVec3 const& o = profile.GetPoint(k);
			if (k)
				profileLength += o.GetDistance(profile.GetPoint(k - 1));
			oSVertex& v = m_aVertices[i * e + k];
			// Profile x goes along d for the radial type and sideways to d for the path type; a
			// path heading along +Z sends it to +X. In both cases profile y stays vertical and
			// profile z is ignored. Any other type adds the profile point unturned.
			if (type == Extrude_Radial)
				v.m_v3Position = oCVec3(q.m_fX + d.m_fX * o.m_fX, q.m_fY + o.m_fY, q.m_fZ + d.m_fZ * o.m_fX);
			else if (type == Extrude_AlongPath)
				v.m_v3Position = oCVec3(q.m_fX + d.m_fZ * o.m_fX, q.m_fY + o.m_fY, q.m_fZ - d.m_fX * o.m_fX);
			else
				v.m_v3Position = q + o;
			// Texture coordinates are distances in mesh units, along the path and along the
			// profile, so uneven point spacing does not stretch the texture.
			v.m_v2TexCoord = oCVec2(pathLength, profileLength);
		}
	}
	unsigned t = 0;
	for (unsigned i = 1; i < nq; ++i)
		for (unsigned j = 1; j < np; ++j)
		{
			// On a closed profile the last column goes back to vertex 0 of its row. With e = 4, i
			// = 1 and j = 4, g is 3 and m is 0, giving triangles (3, 7, 0) and (0, 7, 4).
			unsigned const h = (closed && j == np - 1) ? 0 : j;
			unsigned const g = e * (i - 1) + (j - 1);
			unsigned const m = e * (i - 1) + h;
			m_aTriangles[t++].Set(g, g + e, m);
			m_aTriangles[t++].Set(m, g + e, e * i + h);
		}
}

// --- merging -----------------------------------------------------------------------------

void oSTriangleMesh::AddMesh(oSTriangleMesh const& other, bool geometryOnly)
{
	AddMeshN(other, 1, geometryOnly);
}

void oSTriangleMesh::AddMesh(oSTriangleMesh const& other, oCMatrix4 const& matrix, bool geometryOnly)
{
	AddMeshN(other, &matrix, 1, geometryOnly);
}

void oSTriangleMesh::AddMeshN(oSTriangleMesh const& other, unsigned n, bool geometryOnly)
{
	if (&other == this)
	{
		// The arrays are about to move: merge from a copy.
		oSTriangleMesh copy;
		copy.CopyFrom(other, geometryOnly);
		AddMeshN(copy, n, geometryOnly);
		return;
	}
	if (!geometryOnly && GetNbVertexLayers() != other.GetNbVertexLayers())
		for (oIVertexLayer const* layer : other.m_apVertexLayers)
			if (!FindVertexLayer(layer->m_sName))
				if (oIVertexLayer* clone = layer->CloneVertexLayer(false))
					m_apVertexLayers.AddCopy(clone);
	// The old counts must be read before the arrays grow, as they mark where the first copy
	// starts.
	unsigned const b = GetNbVertices(), a = GetNbTriangles();
	unsigned const c = other.GetNbVertices(), t = other.GetNbTriangles();
	SetVertexCount(b + n * c);
	SetTriangleCount(a + n * t);
	for (unsigned i = 0; i < n; ++i)
	{
		// Copy i starts here, and its indices are shifted by the same amount. With b = 10 and c =
		// 4, three copies start at 10, 14 and 18.
		unsigned const offset = b + i * c;
		// An empty array may have no storage, and memcpy needs valid pointers even for zero bytes.
		// The raw copy also requires oSVertex to stay free of members that own memory.
		if (c)
			std::memcpy(static_cast<void*>(m_aVertices.GetData() + offset), other.m_aVertices.GetData(), size_t(c) * sizeof(oSVertex));
		for (unsigned k = 0; k < t; ++k)
		{
			oSTriangle const& s = other.m_aTriangles[k];
			m_aTriangles[a + i * t + k].Set(s.m_auIndex[0] + offset, s.m_auIndex[1] + offset, s.m_auIndex[2] + offset);
		}
	}
	if (!geometryOnly)
		for (oIVertexLayer const* layer : other.m_apVertexLayers)
		{
			oIVertexLayer* mine = FindVertexLayer(layer->m_sName);
			// Elements only go to a layer of the same element type.
			if (!mine || mine->GetClassId() != layer->GetClassId())
				continue;
			for (unsigned i = 0; i < n; ++i)
				mine->CopyElementFrom(b + i * c, *layer, 0, c);
		}
	m_asBoneNames = other.m_asBoneNames;
}

void oSTriangleMesh::AddMeshN(oSTriangleMesh const& other, oCMatrix4 const* matrices, unsigned n, bool geometryOnly)
{
	// Both counts are read before merging. If other is this mesh, its vertex count changes in the
	// call, and the ranges below would be wrong.
	unsigned const b = GetNbVertices(), c = other.GetNbVertices();
	AddMeshN(other, n, geometryOnly);
	// With geometryOnly no layer elements were copied, so the null pointers keep the loop below
	// away from the layers.
	oCVec3VertexLayer* tangent = geometryOnly ? nullptr : FindVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent);
	oCVec3VertexLayer* binormal = geometryOnly ? nullptr : FindVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameBinormal);
	for (unsigned i = 0; i < n; ++i)
	{
		oCMatrix4 const& m = matrices[i];
		oCMatrix4 normalMatrix;
		// The inverse transpose keeps normals perpendicular to their surface under a non-uniform
		// scale. It also changes their length, so they are renormalized below.
		normalMatrix.InvertTranspose3x3(m);
		for (unsigned k = b + i * c; k < b + (i + 1) * c; ++k)
		{
			oSVertex& v = m_aVertices[k];
			v.m_v3Position = m.TransformPoint(v.m_v3Position);
			v.m_v3Normal = normalMatrix.TransformVector(v.m_v3Normal);
			oMeshRenormalize(v.m_v3Normal);
			for (oCVec3VertexLayer* layer : {tangent, binormal})
				if (layer)
				{
					oCVec3& d = layer->m_aData[k];
					d = normalMatrix.TransformVector(d);
					oMeshRenormalize(d);
				}
		}
	}
}

// A shorter way to add one placed copy: it handles vertices and triangles but leaves vertex layers
// and bone names alone.
void oSTriangleMesh::FastAddMesh(oSTriangleMesh const& other, oCMatrix4 const& m)
{
	if (&other == this)
	{
		// Growing this mesh would also change other, so its geometry is copied first. The nested
		// call then sees two different meshes.
		oSTriangleMesh copy;
		copy.CopyFrom(other, true);
		FastAddMesh(copy, m);
		return;
	}
	unsigned const b = GetNbVertices(), a = GetNbTriangles();
	unsigned const c = other.GetNbVertices(), t = other.GetNbTriangles();
	SetVertexCount(b + c);
	SetTriangleCount(a + t);
	// The pointer is taken after SetVertexCount, because growing the array can move it.
	oSVertex* v = m_aVertices.GetData() + b;
	if (c)
		std::memcpy(static_cast<void*>(v), other.m_aVertices.GetData(), size_t(c) * sizeof(oSVertex));
	oCVec3 const translation = m.GetTranslation();
	// Without rotation the matrix comes down to a scale per axis and a translation, which saves
	// inverting it and transforming each vertex in full.
	if (m.IsRotationIdentity())
	{
		oCVec3 const scale(m.m_af[0][0], m.m_af[1][1], m.m_af[2][2]);
		bool const unit = scale.m_fX == 1.f && scale.m_fY == 1.f && scale.m_fZ == 1.f;
		// A uniform scale keeps normal directions; a non-uniform one turns them
		// by the inverse scale.
		bool const turn = !(scale.m_fX == scale.m_fY && scale.m_fY == scale.m_fZ) && scale.m_fX != 0.f && scale.m_fY != 0.f && scale.m_fZ != 0.f;
		for (unsigned i = 0; i < c; ++i)
		{
			if (unit)
				v[i].m_v3Position = v[i].m_v3Position + translation;
			else
			{
				v[i].m_v3Position = v[i].m_v3Position.Mul(scale) + translation;
				// Dividing by the scale does the work of the inverse transpose: with scale (2, 1,
				// 1) the normal (0.71, 0.71, 0) becomes (0.35, 0.71, 0), and (0.45, 0.89, 0) once
				// renormalized. A zero on any axis rules this out, and the normals then stay as
				// copied.
				if (turn)
				{
					v[i].m_v3Normal = v[i].m_v3Normal.Div(scale);
					oMeshRenormalize(v[i].m_v3Normal);
				}
			}
		}
	}
	else
	{
		oCMatrix4 normalMatrix;
		normalMatrix.InvertTranspose3x3(m);
		for (unsigned i = 0; i < c; ++i)
		{
			v[i].m_v3Position = m.TransformPoint(v[i].m_v3Position);
			v[i].m_v3Normal = normalMatrix.TransformVector(v[i].m_v3Normal);
			oMeshRenormalize(v[i].m_v3Normal);
		}
	}
	for (unsigned k = 0; k < t; ++k)
	{
		oSTriangle const& s = other.m_aTriangles[k];
		// Indices in other count from its own first vertex, so they are shifted by b, the start of
		// the copied block.
		m_aTriangles[a + k].Set(s.m_auIndex[0] + b, s.m_auIndex[1] + b, s.m_auIndex[2] + b);
	}
}
