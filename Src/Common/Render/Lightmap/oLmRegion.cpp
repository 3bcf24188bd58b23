#include "Render/Lightmap/oLmRegion.h"

void oCLmRegion2i::SetBounds(oCIntRect const& bounds)
{
	m_oBounds = bounds;
	m_oRects.Clear();
}

bool oCLmRegion2i::_Inside(int x, int y, int w, int h) const
{
	return x >= m_oBounds.m_i2TopLeft.m_iX && x + w <= m_oBounds.GetRight() && y >= m_oBounds.m_i2TopLeft.m_iY &&
		   y + h <= m_oBounds.GetBottom();
}

bool oCLmRegion2i::FindPlace(int w, int h, oCInt2& position) const
{
	if (w < 0 || h < 0)
		return false;
	if (m_oRects.IsEmpty())
	{
		if (w > m_oBounds.m_i2Size.m_iX || h > m_oBounds.m_i2Size.m_iY)
			return false;
		position = m_oBounds.m_i2TopLeft;
		return true;
	}
	// Right of r: clear of q when q ends at or before r's right edge (it is
	// on the left) or is apart in the other directions.
	for (oCIntRect const& r : m_oRects)
	{
		int const x = r.GetRight() + 1, y = r.m_i2TopLeft.m_iY;
		if (!_Inside(x, y, w, h))
			continue;
		bool clear = true;
		for (oCIntRect const& q : m_oRects)
			if (!(x + w < q.m_i2TopLeft.m_iX || q.GetRight() <= r.GetRight() || y + h < q.m_i2TopLeft.m_iY || q.GetBottom() < y))
			{
				clear = false;
				break;
			}
		if (clear)
		{
			position = oCInt2(x, y);
			return true;
		}
	}
	// Below r, likewise with the roles of x and y exchanged.
	for (oCIntRect const& r : m_oRects)
	{
		int const x = r.m_i2TopLeft.m_iX, y = r.GetBottom() + 1;
		if (!_Inside(x, y, w, h))
			continue;
		bool clear = true;
		for (oCIntRect const& q : m_oRects)
			if (!(x + w < q.m_i2TopLeft.m_iX || q.GetRight() < x || y + h < q.m_i2TopLeft.m_iY || q.GetBottom() <= r.GetBottom()))
			{
				clear = false;
				break;
			}
		if (clear)
		{
			position = oCInt2(x, y);
			return true;
		}
	}
	return false;
}
