/*
 * Lays out the lumel grid and widens charts inside it, copying whole lumels so that a grown border
 * also carries its neighbour's position, normal and triangle and counts as valid.
 */
#include "Render/Lightmap/oLmLumelMap.h"

void oCLmLumelMap::Create(int width, int height)
{
	m_oLumels.Clear();
	// Zeroed before the size test, so a refused size leaves an empty map.
	m_iWidth = m_iHeight = 0;
	if (width <= 0 || height <= 0)
		return;
	m_iWidth = width;
	m_iHeight = height;
	m_oLumels.Reserve(unsigned(width * height));
	for (int i = 0; i < width * height; ++i)
		m_oLumels.Add();
}

unsigned oCLmLumelMap::ComputeValidLumelsCount() const
{
	unsigned n = 0;
	for (oCLmLumel const& l : m_oLumels)
		n += l.m_bValid ? 1u : 0u;
	return n;
}

void oCLmLumelMap::Dilate(int ox, int oy, int w, int h)
{
	// Clip to the map: a chart never reaches outside it, but a caller's
	// rectangle might.
	if (ox < 0 || oy < 0 || w <= 0 || h <= 0 || ox + w > m_iWidth || oy + h > m_iHeight)
		return;
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w;)
		{
			oCLmLumel& l = At(ox + x, oy + y);
			if (!l.m_bValid && x + 1 < w && At(ox + x + 1, oy + y).m_bValid)
			{
				l = At(ox + x + 1, oy + y);
				x += 1;
			}
			else if (!l.m_bValid && x > 0 && At(ox + x - 1, oy + y).m_bValid)
			{
				l = At(ox + x - 1, oy + y);
				// Skipping the next lumel stops the copy from feeding itself: valid flags 0 0 1 0
				// 0 become 0 1 1 1 0.
				x += 2;
			}
			else
				x += 1;
		}
	// Runs on the result of the row pass, so lumels diagonal to a valid one can fill too.
	for (int x = 0; x < w; ++x)
		for (int y = 0; y < h;)
		{
			oCLmLumel& l = At(ox + x, oy + y);
			if (!l.m_bValid && y + 1 < h && At(ox + x, oy + y + 1).m_bValid)
			{
				l = At(ox + x, oy + y + 1);
				y += 1;
			}
			else if (!l.m_bValid && y > 0 && At(ox + x, oy + y - 1).m_bValid)
			{
				l = At(ox + x, oy + y - 1);
				y += 2;
			}
			else
				y += 1;
		}
}
