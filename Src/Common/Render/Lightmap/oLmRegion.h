#pragma once
// oCLmRegion2i: a rectangular packing area for lightmap charts and for the
// lumel maps of placed instances. Rectangles are placed greedily, each to the
// right of or below one already placed, with at least one free lumel between
// neighbours along that direction so their texels never bleed together.
//
//     oCLmRegion2i region;
//     region.SetBounds(oCIntRect(0, 0, 64, 64));
//     oCInt2 at;
//     if (region.FindPlace(w, h, at)) region.ExcludeRect(oCIntRect(at, oCInt2(w, h)));

#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oRect.h"

class oCLmRegion2i
{
public:
	// Sets the bounds and forgets the placed rectangles.
	void SetBounds(oCIntRect const& bounds);
	void ExcludeRect(oCIntRect const& rect) { m_oRects.AddCopy(rect); }

	// Room for a w × h rectangle: the bounds' corner when nothing is placed;
	// else the first place right of a placed rectangle (in placing order),
	// then the first below one, inside the bounds and clear of every placed
	// rectangle. False, position untouched, when none fits.
	bool FindPlace(int w, int h, oCInt2& position) const;

	oCIntRect const& GetBounds() const { return m_oBounds; }
	oCTVector<oCIntRect> const& GetRects() const { return m_oRects; }

private:
	bool _Inside(int x, int y, int w, int h) const;

	oCIntRect m_oBounds;
	oCTVector<oCIntRect> m_oRects;
};
