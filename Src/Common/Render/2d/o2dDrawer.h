#pragma once
// oC2dDrawer: the screen-space drawer the UI and the progress subscribers draw
// with. Positions given to it are mapped by p * scale + offset before they
// reach the 2D render module, so a caller can draw a layout made for one
// screen size at another size or place:
//
//     oC2dDrawer drawer;              // scale (1, 1), offset (0, 0)
//     drawer.SetScale(oCVec2(0.5f, 0.5f));
//     drawer.SetOffset(oCVec2(10, 20));
//     drawer.MapPoint(oCVec2(100, 100)); // (60, 70)
//
// The drawing operations come with the 2D render module.

#include "Math/Vectors/oVec.h"

class oC2dDrawer
{
public:
	virtual ~oC2dDrawer() = default;

	void SetScale(oCVec2 const& scale) { m_v2Scale = scale; }
	void SetOffset(oCVec2 const& offset) { m_v2Offset = offset; }
	oCVec2 const& GetScale() const { return m_v2Scale; }
	oCVec2 const& GetOffset() const { return m_v2Offset; }
	oCVec2 MapPoint(oCVec2 const& p) const
	{
		return oCVec2(p.m_fX * m_v2Scale.m_fX + m_v2Offset.m_fX, p.m_fY * m_v2Scale.m_fY + m_v2Offset.m_fY);
	}
	// Sizes scale but do not move.
	oCVec2 MapSize(oCVec2 const& s) const { return oCVec2(s.m_fX * m_v2Scale.m_fX, s.m_fY * m_v2Scale.m_fY); }

private:
	oCVec2 m_v2Scale{1.0f, 1.0f};
	oCVec2 m_v2Offset{0.0f, 0.0f};
};
