/*
 * Simplifies a triangle mesh by collapsing edges whose quadric error is small. SetFromMesh loads
 * double-precision working arrays, SimplifyMeshLossless runs the collapse passes on them and
 * GetToMesh writes the result back, in that order. At the start of a pass, update_mesh rebuilds
 * refs, where a vertex's tstart and tcount select its (triangle, corner) pairs. Collapses then
 * append to refs and only flag dead triangles, so indices stay valid until the next rebuild.
 */
#include "Spatial/oQuadricSimplify.h"

#include "Spatial/oTriangleMesh.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	void oQsSub(double const* a, double const* b, double* out)
	{
		out[0] = a[0] - b[0];
		out[1] = a[1] - b[1];
		out[2] = a[2] - b[2];
	}
	void oQsCross(double const* a, double const* b, double* out)
	{
		out[0] = a[1] * b[2] - a[2] * b[1];
		out[1] = a[2] * b[0] - a[0] * b[2];
		out[2] = a[0] * b[1] - a[1] * b[0];
	}
	double oQsDot(double const* a, double const* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
	void oQsNormalize(double* v)
	{
		// A zero vector stays zero instead of dividing by zero, so a degenerate triangle gets a
		// zero normal and adds nothing to the quadrics.
		double const len = std::sqrt(oQsDot(v, v));
		if (len > 0.)
			for (int k = 0; k < 3; ++k)
				v[k] /= len;
	}
	// Barycentric weights of p in the triangle (a, b, c).
	void oQsBarycentric(double const* p, double const* a, double const* b, double const* c, double* w)
	{
		double v0[3], v1[3], v2[3];
		oQsSub(b, a, v0);
		oQsSub(c, a, v1);
		oQsSub(p, a, v2);
		double const d00 = oQsDot(v0, v0), d01 = oQsDot(v0, v1), d11 = oQsDot(v1, v1);
		double const d20 = oQsDot(v2, v0), d21 = oQsDot(v2, v1);
		double const denom = d00 * d11 - d01 * d01;
		// A triangle without area has no unique weights, so corner a takes all of it.
		if (denom == 0.)
		{
			w[0] = 1.;
			w[1] = w[2] = 0.;
			return;
		}
		// With a = (0,0,0), b = (1,0,0), c = (0,1,0) and p = (0.25,0.25,0), denom is 1 and the
		// weights are 0.5, 0.25 and 0.25. They sum to 1 even when p lies outside the triangle.
		w[1] = (d11 * d20 - d01 * d21) / denom;
		w[2] = (d00 * d21 - d01 * d20) / denom;
		w[0] = 1. - w[1] - w[2];
	}
} // namespace

void oQuadricSimplify::SetFromMesh(oSTriangleMesh const& mesh)
{
	// One zeroing pass over storage that is kept from run to run.
	vertices._Grow(mesh.GetNbVertices());
	std::memset(static_cast<void*>(vertices.GetData()), 0, size_t(vertices.GetLength()) * sizeof(Vertex));
	for (unsigned i = 0; i < mesh.GetNbVertices(); ++i)
	{
		oCVec3 const& p = mesh.m_aVertices[i].m_v3Position;
		vertices[i].p[0] = p.m_fX;
		vertices[i].p[1] = p.m_fY;
		vertices[i].p[2] = p.m_fZ;
	}
	triangles._Grow(mesh.GetNbTriangles());
	std::memset(static_cast<void*>(triangles.GetData()), 0, size_t(triangles.GetLength()) * sizeof(Triangle));
	for (unsigned i = 0; i < mesh.GetNbTriangles(); ++i)
	{
		Triangle& t = triangles[i];
		// UVs are kept per triangle corner, so a collapse can interpolate them separately in each
		// triangle around the vertex.
		t.attr = TEXCOORD;
		for (int k = 0; k < 3; ++k)
		{
			t.v[k] = int(mesh.m_aTriangles[i].m_auIndex[k]);
			oCVec2 const& uv = mesh.m_aVertices[unsigned(t.v[k])].m_v2TexCoord;
			t.uvs[k][0] = uv.m_fX;
			t.uvs[k][1] = uv.m_fY;
		}
	}
}

void oQuadricSimplify::GetToMesh(oSTriangleMesh& mesh) const
{
	mesh.ClearContent();
	oSVertex* v = mesh.AddVertices(vertices.GetLength());
	for (unsigned i = 0; i < vertices.GetLength(); ++i)
		v[i].m_v3Position = oCVec3(float(vertices[i].p[0]), float(vertices[i].p[1]), float(vertices[i].p[2]));
	mesh.SetTriangleCount(triangles.GetLength());
	for (unsigned i = 0; i < triangles.GetLength(); ++i)
	{
		Triangle const& t = triangles[i];
		mesh.m_aTriangles[i].Set(unsigned(t.v[0]), unsigned(t.v[1]), unsigned(t.v[2]));
		if (t.attr & TEXCOORD)
			for (int k = 0; k < 3; ++k)
				v[t.v[k]].m_v2TexCoord = oCVec2(float(t.uvs[k][0]), float(t.uvs[k][1]));
	}
}

// Evaluates the symmetric 4x4 form at (x, y, z, 1), which is the sum of squared distances to the
// planes added into q. For the single plane z = 0 only q[7] is 1, so a point at z = 3 gives 9.
double oQuadricSimplify::vertex_error(SymetricMatrix const& q, double x, double y, double z) const
{
	return q[0] * x * x + 2 * q[1] * x * y + 2 * q[2] * x * z + 2 * q[3] * x + q[4] * y * y + 2 * q[5] * y * z + 2 * q[6] * y +
		   q[7] * z * z + 2 * q[8] * z + q[9];
}

// Returns the cost of merging a and b and writes the merged position to p. The stored triangle
// errors keep only the cost, so a caller that needs the position has to call this again.
double oQuadricSimplify::calculate_error(int a, int b, double* p) const
{
	SymetricMatrix const q = vertices[unsigned(a)].q + vertices[unsigned(b)].q;
	bool const border = vertices[unsigned(a)].border && vertices[unsigned(b)].border;
	double const det = q.det(0, 1, 2, 1, 4, 5, 2, 5, 7);
	// A non-zero determinant means the quadric has a single stationary point, solved here by
	// Cramer's rule. Otherwise, or when both ends are on a border, the choice is limited to the
	// two ends and their midpoint.
	if (det != 0. && !border)
	{
		p[0] = -1. / det * q.det(1, 2, 3, 4, 5, 6, 5, 7, 8);
		p[1] = 1. / det * q.det(0, 2, 3, 1, 5, 6, 2, 7, 8);
		p[2] = -1. / det * q.det(0, 1, 3, 1, 4, 6, 2, 5, 8);
		return vertex_error(q, p[0], p[1], p[2]);
	}
	double const* p1 = vertices[unsigned(a)].p;
	double const* p2 = vertices[unsigned(b)].p;
	double const p3[3] = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2, (p1[2] + p2[2]) / 2};
	double const e1 = vertex_error(q, p1[0], p1[1], p1[2]);
	double const e2 = vertex_error(q, p2[0], p2[1], p2[2]);
	double const e3 = vertex_error(q, p3[0], p3[1], p3[2]);
	double const error = std::fmin(e1, std::fmin(e2, e3));
	// Ties favour the midpoint, then p2; if all three errors are 0, the midpoint is taken.
	double const* best = error == e3 ? p3 : error == e2 ? p2
														: p1;
	p[0] = best[0];
	p[1] = best[1];
	p[2] = best[2];
	return error;
}

// Tells whether moving corner i0 to p would spoil a triangle that survives the collapse. It also
// fills deleted, indexed by position in v0's slice and not by triangle: 1 for triangles that
// contain i1 as well and so vanish. After a true result the flags may be incomplete and must not
// be used.
bool oQuadricSimplify::flipped(double const* p, int i0, int i1, Vertex const& v0, oCTVector<int>& deleted) const
{
	for (uint64_t k = 0; k < v0.tcount; ++k)
	{
		Ref const& r = refs[unsigned(v0.tstart + k)];
		Triangle const& t = triangles[unsigned(r.tid)];
		// The flag stays unwritten here, so readers must test t.deleted before they look at it.
		if (t.deleted)
			continue;
		int const s = r.tvertex;
		int const id1 = t.v[(s + 1) % 3];
		int const id2 = t.v[(s + 2) % 3];
		if (id1 == i1 || id2 == i1)
		{
			deleted[unsigned(k)] = 1;
			continue;
		}
		double d1[3], d2[3];
		oQsSub(vertices[unsigned(id1)].p, p, d1);
		oQsNormalize(d1);
		oQsSub(vertices[unsigned(id2)].p, p, d2);
		oQsNormalize(d2);
		// The two edges leaving p are within about 2.6 degrees of one line, which would make a
		// sliver.
		if (std::fabs(oQsDot(d1, d2)) > 0.999)
			return true;
		double n[3];
		oQsCross(d1, d2, n);
		oQsNormalize(n);
		deleted[unsigned(k)] = 0;
		// Refuses a turn of more than about 78 degrees. t.n is set in pass 0 only, so the turn is
		// measured from the starting normal and cannot build up over many collapses.
		if (oQsDot(n, t.n) < 0.2)
			return true;
	}
	return false;
}

// Gives the moved corner the UV found at p in the old triangle. It must run before the vertex
// position is overwritten, because the weights come from the old corners.
void oQuadricSimplify::update_uvs(int i0, Vertex const& v, double const* p, oCTVector<int> const& deleted)
{
	for (uint64_t k = 0; k < v.tcount; ++k)
	{
		Ref const& r = refs[unsigned(v.tstart + k)];
		Triangle& t = triangles[unsigned(r.tid)];
		if (t.deleted || deleted[unsigned(k)])
			continue;
		double w[3];
		oQsBarycentric(p, vertices[unsigned(t.v[0])].p, vertices[unsigned(t.v[1])].p, vertices[unsigned(t.v[2])].p, w);
		double uv[3];
		for (int c = 0; c < 3; ++c)
			uv[c] = t.uvs[0][c] * w[0] + t.uvs[1][c] * w[1] + t.uvs[2][c] * w[2];
		for (int c = 0; c < 3; ++c)
			t.uvs[r.tvertex][c] = uv[c];
	}
}

// Points the surviving triangles of v at i0 and flags the vanishing ones. Vertex i0 must already
// hold the merged position and quadric, since the edge errors are recomputed from them.
void oQuadricSimplify::update_triangles(int i0, Vertex& v, oCTVector<int> const& deleted, int& deletedTriangles)
{
	double p[3];
	for (uint64_t k = 0; k < v.tcount; ++k)
	{
		// Taken by value because the append below may move the storage of refs.
		Ref const r = refs[unsigned(v.tstart + k)];
		Triangle& t = triangles[unsigned(r.tid)];
		if (t.deleted)
			continue;
		if (deleted[unsigned(k)])
		{
			t.deleted = 1;
			++deletedTriangles;
			continue;
		}
		t.v[r.tvertex] = i0;
		// Keeps the triangle from starting another collapse in this pass.
		t.dirty = 1;
		t.err[0] = calculate_error(t.v[0], t.v[1], p);
		t.err[1] = calculate_error(t.v[1], t.v[2], p);
		t.err[2] = calculate_error(t.v[2], t.v[0], p);
		t.err[3] = std::fmin(t.err[0], std::fmin(t.err[1], t.err[2]));
		refs.AddCopy(r);
	}
}

void oQuadricSimplify::update_mesh(int iteration)
{
	if (iteration > 0)
	{
		unsigned dst = 0;
		// Survivors move down in place, which works because dst never passes i.
		for (unsigned i = 0; i < triangles.GetLength(); ++i)
			if (!triangles[i].deleted)
				triangles[dst++] = triangles[i];
		triangles._Grow(dst);
	}
	// Quadrics, normals and borders are built once. Later passes keep the summed quadrics, which
	// still measure distance to the starting planes.
	if (iteration == 0)
	{
		for (Vertex& v : vertices)
			v.q = SymetricMatrix();
		for (Triangle& t : triangles)
		{
			double const* p[3] = {vertices[unsigned(t.v[0])].p, vertices[unsigned(t.v[1])].p, vertices[unsigned(t.v[2])].p};
			double e1[3], e2[3], n[3];
			oQsSub(p[1], p[0], e1);
			oQsSub(p[2], p[0], e2);
			oQsCross(e1, e2, n);
			oQsNormalize(n);
			std::memcpy(t.n, n, sizeof(n));
			// The normal is unit length, so errors are squared distances. A triangle at z = 2 with
			// normal (0,0,1) gives the plane (0,0,1,-2).
			SymetricMatrix const plane(n[0], n[1], n[2], -oQsDot(n, p[0]));
			for (int k = 0; k < 3; ++k)
				vertices[unsigned(t.v[k])].q = vertices[unsigned(t.v[k])].q + plane;
		}
		double p[3];
		// Needs a second loop, because an edge's error depends on the finished quadrics of both
		// its ends.
		for (Triangle& t : triangles)
		{
			for (int k = 0; k < 3; ++k)
				t.err[k] = calculate_error(t.v[k], t.v[(k + 1) % 3], p);
			t.err[3] = std::fmin(t.err[0], std::fmin(t.err[1], t.err[2]));
		}
	}
	// References: each vertex's slice of (triangle, corner) pairs.
	for (Vertex& v : vertices)
	{
		v.tstart = 0;
		v.tcount = 0;
	}
	// Count, prefix sum, then fill: counts 2, 3, 1 give starts 0, 2, 5. tcount is cleared in
	// between to serve as the fill cursor and ends at the same count.
	for (Triangle const& t : triangles)
		for (int k = 0; k < 3; ++k)
			++vertices[unsigned(t.v[k])].tcount;
	uint64_t start = 0;
	for (Vertex& v : vertices)
	{
		v.tstart = start;
		start += v.tcount;
		v.tcount = 0;
	}
	// Sized without value-initialising or giving back storage: every entry is
	// written below, and the collapses of the pass append to it again.
	refs.Reserve(triangles.GetLength() * 6);
	refs._Grow(triangles.GetLength() * 3);
	for (unsigned i = 0; i < triangles.GetLength(); ++i)
		for (int k = 0; k < 3; ++k)
		{
			Vertex& v = vertices[unsigned(triangles[i].v[k])];
			refs[unsigned(v.tstart + v.tcount)] = Ref{int(i), k};
			++v.tcount;
		}
	if (iteration == 0)
	{
		// A neighbour met in exactly one of a vertex's triangles shares a
		// border edge with it.
		oCTVector<int> vcount, vids;
		for (Vertex& v : vertices)
			v.border = 0;
		for (unsigned i = 0; i < vertices.GetLength(); ++i)
		{
			Vertex const& v = vertices[i];
			// Length 0 keeping the storage: no allocation per vertex.
			vcount._Grow(0);
			vids._Grow(0);
			for (uint64_t j = 0; j < v.tcount; ++j)
			{
				Triangle const& t = triangles[unsigned(refs[unsigned(v.tstart + j)].tid)];
				for (int k = 0; k < 3; ++k)
				{
					int const id = t.v[k];
					unsigned ofs = 0;
					while (ofs < vcount.GetLength() && vids[ofs] != id)
						++ofs;
					if (ofs == vcount.GetLength())
					{
						vcount.AddCopy(1);
						vids.AddCopy(id);
					}
					else
						++vcount[ofs];
				}
			}
			for (unsigned j = 0; j < vcount.GetLength(); ++j)
				if (vcount[j] == 1)
					vertices[unsigned(vids[j])].border = 1;
		}
	}
}

void oQuadricSimplify::compact_mesh()
{
	unsigned dst = 0;
	// From here tcount is only a mark for vertices still in use.
	for (Vertex& v : vertices)
		v.tcount = 0;
	for (unsigned i = 0; i < triangles.GetLength(); ++i)
		if (!triangles[i].deleted)
		{
			triangles[dst++] = triangles[i];
			for (int k = 0; k < 3; ++k)
				vertices[unsigned(triangles[i].v[k])].tcount = 1;
		}
	// The storage stays for the next run.
	triangles._Grow(dst);
	dst = 0;
	for (unsigned i = 0; i < vertices.GetLength(); ++i)
		if (vertices[i].tcount)
		{
			// tstart holds the new index of old vertex i. Only the position is moved down, so this
			// mapping survives for the remap below: if 0, 2 and 3 are in use, they become 0, 1 and
			// 2.
			vertices[i].tstart = dst;
			std::memcpy(vertices[dst].p, vertices[i].p, sizeof(vertices[i].p));
			++dst;
		}
	for (Triangle& t : triangles)
		for (int k = 0; k < 3; ++k)
			t.v[k] = int(vertices[unsigned(t.v[k])].tstart);
	vertices._Grow(dst);
}

void oQuadricSimplify::SimplifyMeshLossless(int maxIterations, double thresholdStep, bool verbose)
{
	for (Triangle& t : triangles)
		t.deleted = 0;
	int deletedTriangles = 0;
	oCTVector<int> deleted0, deleted1;
	for (int iteration = 0; iteration < maxIterations; ++iteration)
	{
		update_mesh(iteration);
		for (Triangle& t : triangles)
			t.dirty = 0;
		// Pass k accepts errors below (k + 1) steps: a zero threshold would
		// accept only negative errors and end the run at once.
		double const threshold = double(iteration + 1) * thresholdStep;
		if (verbose)
			std::printf("lossless iteration %d\n", iteration);
		for (unsigned i = 0; i < triangles.GetLength(); ++i)
		{
			if (triangles[i].err[3] > threshold || triangles[i].deleted || triangles[i].dirty)
				continue;
			for (int j = 0; j < 3; ++j)
			{
				Triangle const& t = triangles[i];
				// Written as a negation so that a NaN error is refused too.
				if (!(t.err[j] < threshold))
					continue;
				int const i0 = t.v[j];
				int const i1 = t.v[(j + 1) % 3];
				Vertex& v0 = vertices[unsigned(i0)];
				Vertex& v1 = vertices[unsigned(i1)];
				// One border end is enough to refuse, so the outline of an open mesh stays in
				// place.
				if (v0.border || v1.border)
					continue;
				double p[3];
				calculate_error(i0, i1, p);
				// Scratch flags: sized without shrinking (every live entry is
				// written by flipped before it is read).
				deleted0._Grow(unsigned(v0.tcount));
				deleted1._Grow(unsigned(v1.tcount));
				if (flipped(p, i0, i1, v0, deleted0) || flipped(p, i1, i0, v1, deleted1))
					continue;
				if (triangles[i].attr & TEXCOORD)
				{
					update_uvs(i0, v0, p, deleted0);
					update_uvs(i0, v1, p, deleted1);
				}
				std::memcpy(v0.p, p, sizeof(p));
				// Position and quadric are merged before update_triangles, which reads both
				// through calculate_error.
				v0.q = v1.q + v0.q;
				uint64_t const tstart = refs.GetLength();
				update_triangles(i0, vertices[unsigned(i0)], deleted0, deletedTriangles);
				update_triangles(i0, vertices[unsigned(i1)], deleted1, deletedTriangles);
				Vertex& nv0 = vertices[unsigned(i0)];
				uint64_t const tcount = refs.GetLength() - tstart;
				// The new slice replaces v0's old one if it fits, otherwise it stays at the end of
				// refs. Two vertices with 6 triangles each that share 2 leave 4 + 4 = 8 entries,
				// more than 6, so tstart moves.
				if (tcount <= nv0.tcount)
				{
					if (tcount)
						std::memmove(&refs[unsigned(nv0.tstart)], &refs[unsigned(tstart)], size_t(tcount) * sizeof(Ref));
				}
				else
					nv0.tstart = tstart;
				nv0.tcount = tcount;
				// Triangle i has just been deleted or rewritten, so its other edges wait for a
				// later pass.
				break;
			}
		}
		// A pass that removes nothing ends the run, even with larger thresholds still to come.
		if (deletedTriangles <= 0)
			break;
		deletedTriangles = 0;
	}
	// Drops what the last pass flagged and the vertices no longer used, which the passes
	// themselves leave in place.
	compact_mesh();
}
