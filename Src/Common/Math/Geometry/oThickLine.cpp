/*
 * Keeps a list of widths in step with the points of the base line: each override here that changes
 * the points changes the widths to match, and ComputeBoundingBox then indexes both lists with the
 * same number.
 */
#include "Math/Geometry/oThickLine.h"

#include "Math/Geometry/oBox.h"

void oCThickLine3d::Clear()
{
	oCLine3d::Clear();
	m_aWidths.Clear();
}

void oCThickLine3d::CopyFrom(oCLine3d const& source)
{
	oCLine3d::CopyFrom(source);
	if (oCThickLine3d const* pThick = dynamic_cast<oCThickLine3d const*>(&source))
		m_aWidths = pThick->m_aWidths;
	else
	{
		// Without the clear, widths of the previous line would stay on the first points.
		m_aWidths.Clear();
		ValidateWidths();
	}
}

void oCThickLine3d::AddPoint(oCVec3 const& point)
{
	// The width goes in before the point, so the width list is never the shorter one.
	m_aWidths.AddCopy(c_fDefaultWidth);
	oCLine3d::AddPoint(point);
}

void oCThickLine3d::InsertPoint(unsigned index, oCVec3 const& point)
{
	m_aWidths.InsertCopy(index, c_fDefaultWidth);
	oCLine3d::InsertPoint(index, point);
}

void oCThickLine3d::RemovePoint(unsigned index)
{
	oCLine3d::RemovePoint(index);
	m_aWidths.Remove(index);
}

bool oCThickLine3d::ValidateWidths()
{
	unsigned const n = m_aPoints.GetLength();
	unsigned const w = m_aWidths.GetLength();
	if (w == n)
		return true;
	// With 5 points and 3 widths, two default widths go in at index 3, the end.
	if (w > n)
		m_aWidths.SetLength(n);
	else
		m_aWidths.InsertCopyN(w, c_fDefaultWidth, n - w);
	return false;
}

float oCThickLine3d::ComputeWidth(oCLine3dPosition const& pos) const
{
	unsigned const n = m_aWidths.GetLength();
	if (n == 0)
		return 0.f;
	unsigned const s = pos.m_uSegmentIndex;
	if (s + 1 >= n)
		return m_aWidths[n - 1];
	// Widths 1 and 3 at lerp 0.25 give 0.75 + 0.75 = 1.5.
	return m_aWidths[s] * (1.f - pos.m_fLerp) + m_aWidths[s + 1] * pos.m_fLerp;
}

void oCThickLine3d::ComputeBoundingBox(oCBox3& box) const
{
	unsigned const n = m_aPoints.GetLength();
	if (n == 0)
	{
		box.m_v3Min = box.m_v3Max = oCVec3::Null;
		return;
	}
	box.m_v3Min = m_aPoints[0] - oCVec3(m_aWidths[0]);
	box.m_v3Max = m_aPoints[0] + oCVec3(m_aWidths[0]);
	for (unsigned k = 1; k < n; ++k)
		box.Extend(m_aPoints[k] - oCVec3(m_aWidths[k]), m_aPoints[k] + oCVec3(m_aWidths[k]));
}
