#pragma once
// The bounding-volume hierarchy behind the ray casts of oSTriangleMesh, and
// the per-triangle tests that the casts share with their linear scan. Within
// Spatial only: oSTriangleMesh builds a tree on demand (oTriangleMesh.h says
// when) and drops it when its geometry changes.
//
// The tree never decides a hit: it only skips triangles that cannot count,
// and the triangles it keeps are tested by the same functions, in a way that
// gives the scan's answer (the smallest fraction, the lowest index among
// equal ones; the first counting triangle in index order; the highest probe
// hit, or the first). Its boxes hold each triangle grown by 3 % of its
// extent on every axis, beyond the 1 % the hit test lets a hit lie outside
// the triangle, and every box and interval test keeps a margin for rounding.
// Triangles with a coordinate that is not finite stay out of the boxes and
// are tested on every cast.

#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"

#include <cmath>
#include <cstdint>

struct oSTriangleMesh;
struct oSTriangleMeshRayTree;

// One triangle against start + t dir: t when the hit counts. Triangles are
// skipped when degenerate (|n|² <= 9e-12 for the face normal
// n = (B - A) x (C - A)), parallel to the ray (|n . dir| < 1e-8), seen from
// their back (front only: n . dir must be negative), behind the start or
// beyond maxFraction; the hit counts when its coordinates (u, v) along B - A
// and C - A satisfy u >= -0.01, u <= 1.01, v >= -0.01 and u + v <= 1.01.
// The coordinates come from edge vectors and one determinant (the
// determinant is -n . dir), the cheap rejections first.
inline bool oMeshRayTriangle(oCVec3 const& start, oCVec3 const& dir, oCVec3 const& A, oCVec3 const& B, oCVec3 const& C,
	bool frontOnly, float maxFraction, float& t)
{
	oCVec3 const e1 = B - A, e2 = C - A;
	oCVec3 const p = dir.Cross(e2);
	float const det = e1.Dot(p);
	if (std::fabs(det) < 1e-8f || (frontOnly && !(det > 0.f)))
		return false;
	float const inv = 1.f / det;
	oCVec3 const s = start - A;
	float const u = s.Dot(p) * inv;
	if (!(u >= -0.01f && u <= 1.01f))
		return false;
	oCVec3 const q = s.Cross(e1);
	float const v = dir.Dot(q) * inv;
	if (!(v >= -0.01f && u + v <= 1.01f))
		return false;
	float const tt = e2.Dot(q) * inv;
	if (!(tt >= 0.f) || !(tt <= maxFraction))
		return false;
	if (e1.Cross(e2).GetSquareNorm() <= 9e-12f)
		return false;
	t = tt;
	return true;
}

// The vertical probe of one triangle, its positions transformed by matrix
// unless identity: the height where the vertical line through xz meets it.
bool oMeshProbeTriangle(oSTriangleMesh const& mesh, unsigned triangle, oCMatrix4 const& matrix, bool identity, oCVec2 const& xz,
	float& height);

// A tree over the mesh's current vertices and triangles (null without
// memory).
oSTriangleMeshRayTree* oRayTreeBuild(oSTriangleMesh const& mesh);
void oRayTreeDestroy(oSTriangleMeshRayTree* tree);
// Whether the tree was built from the mesh's arrays as they are now (their
// storage and counts).
bool oRayTreeIsFor(oSTriangleMeshRayTree const& tree, oSTriangleMesh const& mesh);

struct oSRayTreeCast
{
	bool m_bFrontOnly;
	bool m_bClosest;
	float m_fMaxFraction;
};

// The cast's answer as the linear scan gives it: found is the triangle,
// fraction its t; false without a counting triangle.
bool oRayTreeCast(oSTriangleMeshRayTree const& tree, oSTriangleMesh const& mesh, oCVec3 const& start, oCVec3 const& dir,
	oSRayTreeCast const& how, float& fraction, unsigned& found);
// The probe's answer as the linear scan gives it: the highest hit (the first
// in index order among equal heights) with keepHighest, else the first
// triangle hit.
bool oRayTreeProbe(oSTriangleMeshRayTree const& tree, oSTriangleMesh const& mesh, oCVec2 const& xz, oCMatrix4 const& matrix,
	bool identity, bool keepHighest, float& height, unsigned& found);
