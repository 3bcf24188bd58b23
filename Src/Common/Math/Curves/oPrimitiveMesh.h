#pragma once
// Fixed primitive shapes: the unit icosahedron with subdivided icospheres,
// and the unit hexagon with the step vectors of a hexagonal grid in X0Z.

#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Math/Curves/oVertexFormat.h"

#include <cstdint>

extern oCVec3 const c_aIsocahedronVertices[12];
extern oSTriangle const c_aIsocahedronTriangles[20];

class oIcosahedron
{
public:
	static oCTBuffer<oCVec3 const> const c_aVertices;
	static oCTBuffer<oSTriangle const> const c_aTriangles;

	static oCTBuffer<oCVec3 const> GetVertices() { return c_aVertices; }
	static oCTBuffer<oSTriangle const> GetTriangles() { return c_aTriangles; }

	// Fills the two vectors, which must be empty, with the icosahedron
	// subdivided that many times; every vertex lies on the unit sphere.
	static void BuildSubdividedIcosphere(unsigned subdivisions, oCTVector<oCVec3>& vertices, oCTVector<oSTriangle>& triangles);

	// Edge (p, q) -> index of its midpoint vertex; both directions share a key.
	class _oCVertexIndexCache
	{
	public:
		static uint64_t EdgeKey(unsigned p, unsigned q)
		{
			return p < q ? (uint64_t(p) << 32 | q) : (uint64_t(q) << 32 | p);
		}
		unsigned FindOrAdd(unsigned p, unsigned q, oCTVector<oCVec3>& vertices);
		unsigned GetCount() const { return m_uCount; }

	private:
		struct oSSlot
		{
			uint64_t m_uKey;
			unsigned m_uIndex;
		};
		void _Grow();
		oCTVector<oSSlot> m_aSlots; // open addressing; index all ones = empty
		unsigned m_uCount = 0;
	};
};

extern oCVec3 const _c_v3HexGridX;
extern oCVec3 const _c_v3HexGridY;
extern oCVec3 const _c_av3HexGridPoint[7];
