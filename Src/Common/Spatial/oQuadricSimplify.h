#pragma once
// oQuadricSimplify: reduces a triangle mesh by collapsing edges whose
// collapse changes the surface less than a threshold, measured with quadric
// error metrics: every vertex sums the squared-distance quadrics of its
// triangles' planes, and a collapse costs the quadric error of the best
// replacement position. Border vertices (on an edge of one triangle only)
// never move, and collapses that would fold a triangle over are refused.
//
//     oQuadricSimplify simplify;
//     simplify.SetFromMesh(tile);                  // or fill the arrays
//     simplify.SimplifyMeshLossless(8, 1e-5, false);
//     simplify.GetToMesh(tile);
//
// The "lossless" schedule raises the threshold by thresholdStep per pass
// (pass k accepts errors below (k + 1) x step) and ends after a pass that
// removed nothing; the result keeps only used vertices, renumbered in their
// former order. It works in double precision on its own arrays.

#include "Kernel/Containers/oVector.h"

#include <cstdint>

struct oSTriangleMesh;

class oQuadricSimplify
{
public:
	// The upper triangle of a symmetric 4x4 matrix: a², ab, ac, ad, b², bc,
	// bd, c², cd, d² for the plane (a, b, c, d).
	struct SymetricMatrix
	{
		double m[10] = {};
		SymetricMatrix() = default;
		SymetricMatrix(double a, double b, double c, double d) : m{a * a, a * b, a * c, a * d, b * b, b * c, b * d, c * c, c * d, d * d} {}
		double operator[](int i) const { return m[i]; }
		SymetricMatrix operator+(SymetricMatrix const& o) const
		{
			SymetricMatrix r;
			for (int i = 0; i < 10; ++i)
				r.m[i] = m[i] + o.m[i];
			return r;
		}
		double det(int a11, int a12, int a13, int a21, int a22, int a23, int a31, int a32, int a33) const
		{
			return m[a11] * m[a22] * m[a33] + m[a13] * m[a21] * m[a32] + m[a12] * m[a23] * m[a31] - m[a13] * m[a22] * m[a31] -
				   m[a11] * m[a23] * m[a32] - m[a12] * m[a21] * m[a33];
		}
	};

	struct Vertex
	{
		double p[3];
		uint64_t tstart;
		uint64_t tcount;
		SymetricMatrix q;
		int border;
	};
	struct Triangle
	{
		int v[3];
		double err[4];
		int deleted, dirty, attr;
		double n[3];
		double uvs[3][3];
		int material;
	};
	struct Ref
	{
		int tid, tvertex;
	};
	enum Attributes
	{
		TEXCOORD = 4
	};

	// Copies positions and triangles (with texture coordinates) in and out.
	void SetFromMesh(oSTriangleMesh const& mesh);
	void GetToMesh(oSTriangleMesh& mesh) const;

	void SimplifyMeshLossless(int maxIterations, double thresholdStep, bool verbose);

	oCTVector<Vertex> vertices;
	oCTVector<Triangle> triangles;
	oCTVector<Ref> refs;

private:
	double vertex_error(SymetricMatrix const& q, double x, double y, double z) const;
	double calculate_error(int a, int b, double* p) const;
	bool flipped(double const* p, int i0, int i1, Vertex const& v0, oCTVector<int>& deleted) const;
	void update_uvs(int i0, Vertex const& v, double const* p, oCTVector<int> const& deleted);
	void update_triangles(int i0, Vertex& v, oCTVector<int> const& deleted, int& deletedTriangles);
	void update_mesh(int iteration);
	void compact_mesh();
};
