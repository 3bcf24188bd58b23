#pragma once
// The lumel map of one lightmap sub-mesh: a grid of surface samples, row by
// row, each with the world position, normal and triangle it samples. The
// baker turns every valid lumel into a lit patch.

#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Kernel/Numbers/oColor.h"

struct oCLmLumel
{
	oCVec3 m_v3Position;
	oCVec3 m_v3Normal; // unit
	bool m_bValid = false;
	oCColor m_oColor; // the chart's debug colour
	int m_iTriangle = -1;
};

class oCLmLumelMap
{
public:
	// width × height invalid lumels; nothing for a negative size.
	void Create(int width, int height);
	unsigned ComputeValidLumelsCount() const;

	oCLmLumel& At(int x, int y) { return m_oLumels[unsigned(y * m_iWidth + x)]; }
	oCLmLumel const& At(int x, int y) const { return m_oLumels[unsigned(y * m_iWidth + x)]; }

	// Grows the valid lumels of the w × h chart at (ox, oy) by one lumel:
	// along each row, then along each column, an invalid lumel copies its
	// valid next neighbour, or else its valid previous one (and the walk
	// then skips a lumel, so a copy never spreads further).
	void Dilate(int ox, int oy, int w, int h);

	oCTVector<oCLmLumel> m_oLumels;
	int m_iWidth = 0;
	int m_iHeight = 0;
};
