/*
 * Carries out editor operations on a height map or one of its points. Each method first resolves
 * the subject through oMapOf or oMapWithPoint, and a null result ends in an empty box or no
 * action. Edits go straight into the map's corner or heights, so the next box or drawing computed
 * from the map shows them.
 */
#include "Spatial/oHeightMapAdapters.h"

#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"
#include "Spatial/oHeightMap.h"

namespace
{
	oCHeightMap* oMapOf(oCSubject const& subject) { return oCHeightMap::FromVariant(subject.GetValue()); }
	// The map whose point of the subject's index exists.
	oCHeightMap* oMapWithPoint(oCSubject const& subject)
	{
		// The index is checked on each call, because a subject can outlive a reduction of the tile
		// count.
		oCHeightMap* map = oMapOf(subject);
		return map && subject.GetAspectWord() < map->m_vfHeights.GetLength() ? map : nullptr;
	}
	oCBox3 oBoxAround(oCVec3 const& p, float half) { return oCBox3{p - oCVec3(half), p + oCVec3(half)}; }
} // namespace

void oCHeightMapPick3dAdapter::GetBoundingBox(oCSubject const& subject, oCOBox3& box) const
{
	if (oCHeightMap const* map = oMapOf(subject))
		map->ComputeBoundingBox(box.m_b3Box);
	else
		box.m_b3Box = oCBox3::Empty;
}

void oCHeightMapDraw3dAdapter::Draw(oCSubject const& subject, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCHeightMap const* map = oMapOf(subject);
	if (!map)
		return;
	// Both ends are included, as n tiles have n + 1 grid lines: a 2 by 3 map draws 3 lines of 4
	// points, then 4 lines of 3 points.
	oCUInt2 const count = map->GetTilesCount();
	oCTVector<oCVec3> line;
	for (unsigned i = 0; i <= count.m_uX; ++i)
	{
		line.Clear();
		for (unsigned j = 0; j <= count.m_uY; ++j)
			line.AddCopy(map->GetPoint(oCUInt2(i, j)));
		renderer.DrawLine3d(oCTBuffer<oCVec3 const>(line.GetData(), line.GetLength()), info.m_oOptions);
	}
	for (unsigned j = 0; j <= count.m_uY; ++j)
	{
		line.Clear();
		for (unsigned i = 0; i <= count.m_uX; ++i)
			line.AddCopy(map->GetPoint(oCUInt2(i, j)));
		renderer.DrawLine3d(oCTBuffer<oCVec3 const>(line.GetData(), line.GetLength()), info.m_oOptions);
	}
}

void oCHeightMapMove3dAdapter::Move(oCSubject const& subject, oCVec3 const& offset) const
{
	// Grid points are computed from the corner, so this one change shifts them all and the heights
	// stay as stored.
	if (oCHeightMap* map = oMapOf(subject))
		map->m_v3Corner = map->m_v3Corner + offset;
}

void oCHeightMapPtPick3dAdapter::GetBoundingBox(oCSubject const& subject, oCOBox3& box) const
{
	oCHeightMap const* map = oMapWithPoint(subject);
	box.m_b3Box = map ? oBoxAround(map->GetPoint(subject.GetAspectWord()), c_fPickHalfSize) : oCBox3::Empty;
}

void oCHeightMapPtDraw3dAdapter::Draw(oCSubject const& subject, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCHeightMap const* map = oMapWithPoint(subject);
	if (!map || !(info.m_bPreSelected || info.m_bSelected))
		return;
	oCImDrawOpt options = info.m_oOptions;
	options.m_oColor = info.m_oColor;
	renderer.DrawAABox(oBoxAround(map->GetPoint(subject.GetAspectWord()), c_fDrawHalfSize), options);
}

void oCHeightMapPtMove3dAdapter::Move(oCSubject const& subject, oCVec3 const& offset) const
{
	if (oCHeightMap* map = oMapWithPoint(subject))
		map->m_vfHeights[subject.GetAspectWord()] += offset.m_fY;
}
