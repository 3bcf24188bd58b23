#pragma once
// Small lightmap meshes for the chart, collapse and baker tests.

#include "Render/Lightmap/oLmMesh.h"

inline void oTestAddCorner(oCLmMesh& mesh, oCVec3 const& p, oCVec3 const& n)
{
	oCLmCorner c;
	c.m_v3Position = p;
	c.m_v3Normal = n;
	c.m_v2LightmapUv = oCVec2(-1.f, -1.f); // tells an untouched UV apart
	mesh.AddCorner(c);
}

// A quad facing +y over [x0, x1] × [z0, z1] at height y, two triangles
// sharing their diagonal corners.
inline void oTestAddQuadY(oCLmMesh& mesh, float x0, float x1, float z0, float z1, float y, oCLmMaterial const* m0 = nullptr,
	oCLmMaterial const* m1 = nullptr)
{
	unsigned const b = mesh.GetCorners().GetLength();
	oCVec3 const n(0.f, 1.f, 0.f);
	oTestAddCorner(mesh, oCVec3(x0, y, z0), n);
	oTestAddCorner(mesh, oCVec3(x0, y, z1), n);
	oTestAddCorner(mesh, oCVec3(x1, y, z1), n);
	oTestAddCorner(mesh, oCVec3(x1, y, z0), n);
	mesh.AddTriangle(b, b + 1, b + 2, m0);
	mesh.AddTriangle(b, b + 2, b + 3, m1);
}

// An axis-aligned cube of the given side with its minimum corner at origin,
// faces outward. With shared corners it has 8 (normals along the
// diagonals); otherwise 4 per face, with the face's normal.
inline void oTestAddCube(oCLmMesh& mesh, oCVec3 const& origin, float side, bool sharedCorners)
{
	// Corner k = x · 4 + y · 2 + z; each face counter-clockwise from outside.
	static unsigned const faces[6][4] = {{4, 6, 7, 5}, {0, 1, 3, 2}, {2, 3, 7, 6}, {0, 4, 5, 1}, {1, 5, 7, 3}, {0, 2, 6, 4}};
	static float const normals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
	auto corner = [&](unsigned k) {
		return origin + oCVec3(float((k >> 2) & 1), float((k >> 1) & 1), float(k & 1)) * side;
	};
	unsigned const b = mesh.GetCorners().GetLength();
	if (sharedCorners)
	{
		for (unsigned k = 0; k < 8; ++k)
			oTestAddCorner(mesh, corner(k),
				oCVec3(float((k >> 2) & 1) - 0.5f, float((k >> 1) & 1) - 0.5f, float(k & 1) - 0.5f) * 1.1547005f);
		for (auto const& f : faces)
		{
			mesh.AddTriangle(b + f[0], b + f[1], b + f[2], nullptr);
			mesh.AddTriangle(b + f[0], b + f[2], b + f[3], nullptr);
		}
		return;
	}
	for (unsigned i = 0; i < 6; ++i)
	{
		unsigned const c = mesh.GetCorners().GetLength();
		for (unsigned k : faces[i])
			oTestAddCorner(mesh, corner(k), oCVec3(normals[i][0], normals[i][1], normals[i][2]));
		mesh.AddTriangle(c, c + 1, c + 2, nullptr);
		mesh.AddTriangle(c, c + 2, c + 3, nullptr);
	}
}

// A flat grid facing +y of n × n vertices, spacing step, with shared corners.
inline void oTestAddGridY(oCLmMesh& mesh, unsigned n, float step)
{
	unsigned const b = mesh.GetCorners().GetLength();
	for (unsigned i = 0; i < n; ++i)
		for (unsigned j = 0; j < n; ++j)
			oTestAddCorner(mesh, oCVec3(float(i) * step, 0.f, float(j) * step), oCVec3(0.f, 1.f, 0.f));
	for (unsigned i = 0; i + 1 < n; ++i)
		for (unsigned j = 0; j + 1 < n; ++j)
		{
			unsigned const a = b + i * n + j, bb = a + 1, c = a + n + 1, d = a + n;
			mesh.AddTriangle(a, bb, c, nullptr);
			mesh.AddTriangle(a, c, d, nullptr);
		}
}
