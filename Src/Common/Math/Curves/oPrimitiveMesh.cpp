/*
 * Holds the constant icosahedron and hexagon tables and grows the icosahedron into a sphere by
 * splitting triangles. Each pass cuts every triangle into four at its edge midpoints. The
 * midpoints come from an edge-keyed hash table, so two triangles sharing an edge also share the
 * new vertex and the mesh stays closed.
 */
#include "Math/Curves/oPrimitiveMesh.h"

namespace
{
	// The squares of the two constants sum to 1, which puts the twelve corners on the unit sphere.
	constexpr float c_fIcoA = 0.5257311f;
	constexpr float c_fIcoB = 0.8506508f;
} // namespace

oCVec3 const c_aIsocahedronVertices[12] = {
	{-c_fIcoA, c_fIcoB, 0.f},
	{c_fIcoA, c_fIcoB, 0.f},
	{-c_fIcoA, -c_fIcoB, 0.f},
	{c_fIcoA, -c_fIcoB, 0.f},
	{0.f, -c_fIcoA, c_fIcoB},
	{0.f, c_fIcoA, c_fIcoB},
	{0.f, -c_fIcoA, -c_fIcoB},
	{0.f, c_fIcoA, -c_fIcoB},
	{c_fIcoB, 0.f, -c_fIcoA},
	{c_fIcoB, 0.f, c_fIcoA},
	{-c_fIcoB, 0.f, -c_fIcoA},
	{-c_fIcoB, 0.f, c_fIcoA},
};

oSTriangle const c_aIsocahedronTriangles[20] = {
	{0, 11, 5},
	{0, 5, 1},
	{0, 1, 7},
	{0, 7, 10},
	{0, 10, 11},
	{1, 5, 9},
	{5, 11, 4},
	{11, 10, 2},
	{10, 7, 6},
	{7, 1, 8},
	{3, 9, 4},
	{3, 4, 2},
	{3, 2, 6},
	{3, 6, 8},
	{3, 8, 9},
	{4, 9, 5},
	{2, 4, 11},
	{6, 2, 10},
	{8, 6, 7},
	{9, 8, 1},
};

oCTBuffer<oCVec3 const> const oIcosahedron::c_aVertices(c_aIsocahedronVertices, 12);
oCTBuffer<oSTriangle const> const oIcosahedron::c_aTriangles(c_aIsocahedronTriangles, 20);

oCVec3 const _c_v3HexGridX(1.f, 0.f, 0.f);
oCVec3 const _c_v3HexGridY(0.f, 0.f, 0.8660254f);
// The last point repeats the first, so consecutive pairs give all six sides without wrapping the
// index.
oCVec3 const _c_av3HexGridPoint[7] = {
	{-1.f, 0.f, 0.f},
	{-0.5f, 0.f, 0.8660254f},
	{0.5f, 0.f, 0.8660254f},
	{1.f, 0.f, 0.f},
	{0.5f, 0.f, -0.8660254f},
	{-0.5f, 0.f, -0.8660254f},
	{-1.f, 0.f, 0.f},
};

namespace
{
	inline unsigned oIcoHashKey(uint64_t key, unsigned mask)
	{
		// The smaller vertex index sits in the key's upper half. The product's low bits would
		// ignore it, so the hash takes the high word, which depends on both ends.
		key *= 0x9E3779B97F4A7C15ull;
		return unsigned(key >> 32) & mask;
	}
} // namespace

void oIcosahedron::_oCVertexIndexCache::_Grow()
{
	oCTVector<oSSlot> old;
	old.Swap(m_aSlots);
	// Sizes stay powers of two, as masking with size - 1 requires.
	unsigned const size = old.GetLength() ? old.GetLength() * 2 : 64;
	m_aSlots.SetLength(size);
	for (oSSlot& s : m_aSlots)
		s.m_uIndex = 0xFFFFFFFFu;
	unsigned const mask = size - 1;
	for (oSSlot const& s : old)
		if (s.m_uIndex != 0xFFFFFFFFu)
		{
			unsigned h = oIcoHashKey(s.m_uKey, mask);
			while (m_aSlots[h].m_uIndex != 0xFFFFFFFFu)
				h = (h + 1) & mask;
			m_aSlots[h] = s;
		}
}

unsigned oIcosahedron::_oCVertexIndexCache::FindOrAdd(unsigned p, unsigned q, oCTVector<oCVec3>& vertices)
{
	// Keeps the table at most half full, so probing always meets an empty slot. Growing comes
	// first because it changes the mask and moves the entries.
	if ((m_uCount + 1) * 2 > m_aSlots.GetLength())
		_Grow();
	uint64_t const key = EdgeKey(p, q);
	unsigned const mask = m_aSlots.GetLength() - 1;
	unsigned h = oIcoHashKey(key, mask);
	while (m_aSlots[h].m_uIndex != 0xFFFFFFFFu)
	{
		if (m_aSlots[h].m_uKey == key)
			return m_aSlots[h].m_uIndex;
		h = (h + 1) & mask;
	}
	unsigned const index = vertices.GetLength();
	m_aSlots[h].m_uKey = key;
	m_aSlots[h].m_uIndex = index;
	++m_uCount;
	oCVec3 mid = vertices[p] + vertices[q];
	// Pushes the chord's midpoint out to the sphere.
	mid.Normalize();
	vertices.AddCopy(mid);
	return index;
}

void oIcosahedron::BuildSubdividedIcosphere(unsigned subdivisions, oCTVector<oCVec3>& vertices, oCTVector<oSTriangle>& triangles)
{
	vertices.InsertCopyRange(vertices.GetLength(), c_aIsocahedronVertices, 12);
	triangles.InsertCopyRange(triangles.GetLength(), c_aIsocahedronTriangles, 20);
	_oCVertexIndexCache cache;
	for (unsigned pass = 0; pass < subdivisions; ++pass)
	{
		unsigned const count = triangles.GetLength();
		// A closed mesh has 3/2 edges per triangle: the first pass adds 30 vertices to the 12 and
		// turns 20 triangles into 80.
		vertices.Reserve(vertices.GetLength() + count * 3 / 2);
		triangles.Reserve(count * 4);
		for (unsigned t = 0; t < count; ++t)
		{
			unsigned const v0 = triangles[t].m_auIndex[0], v1 = triangles[t].m_auIndex[1], v2 = triangles[t].m_auIndex[2];
			unsigned const a = cache.FindOrAdd(v0, v1, vertices);
			unsigned const b = cache.FindOrAdd(v1, v2, vertices);
			unsigned const c = cache.FindOrAdd(v0, v2, vertices);
			triangles.AddCopy(oSTriangle(v0, a, c));
			triangles.AddCopy(oSTriangle(v1, b, a));
			triangles.AddCopy(oSTriangle(v2, c, b));
			// The centre triangle reuses slot t, while the corner ones land beyond count and wait
			// for the next pass. All four keep the parent's winding.
			triangles[t].Set(a, b, c);
		}
	}
}
