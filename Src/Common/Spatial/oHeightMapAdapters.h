#pragma once
// Editor adapters of height maps (oHeightMap.h). The whole-map adapters serve
// subjects whose value is the map; the point adapters address one grid point
// by the subject's index (the map's "Points" aspect counts them). A subject
// that holds no height map, or an index past the map's points, gives an
// empty box, draws nothing and moves nothing.
//
//     oCSubject const point(oCVariant(&map, *oCTRegisterClass<oCHeightMap>::MetaClass(), false),
//         oCHeightMap::GetPointsAspect(), index);
//     oIMove3dAccess::Find(point)->Move(point, oCVec3(0.f, 0.5f, 0.f)); // raises that height by 0.5

#include "Spatial/oMove3dAccess.h"
#include "Spatial/oPick3dAccess.h"

// The map's bounding box; the placement is left as given.
class oCHeightMapPick3dAdapter : public oITMetaAdapterImpl<oIPick3dAccess>
{
public:
	void GetBoundingBox(oCSubject const& subject, oCOBox3& box) const override;
	using oIPick3dAccess::GetBoundingBox;
};

// The grid: a polyline along Z for each column, then one along X for each
// row, with the draw information's options.
class oCHeightMapDraw3dAdapter : public oITMetaAdapterImpl<oIDraw3dAccess>
{
public:
	void Draw(oCSubject const& subject, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
};

// Moves the corner by the whole offset.
class oCHeightMapMove3dAdapter : public oIMove3dAdapterImpl
{
public:
	void Move(oCSubject const& subject, oCVec3 const& offset) const override;
};

// The point ± 0.2 on every axis.
class oCHeightMapPtPick3dAdapter : public oITMetaAdapterImpl<oIPick3dAccess>
{
public:
	static constexpr float c_fPickHalfSize = 0.2f;
	void GetBoundingBox(oCSubject const& subject, oCOBox3& box) const override;
	using oIPick3dAccess::GetBoundingBox;
};

// Only when pre-selected or selected: the point ± 0.1 in the information's colour.
class oCHeightMapPtDraw3dAdapter : public oITMetaAdapterImpl<oIDraw3dAccess>
{
public:
	static constexpr float c_fDrawHalfSize = 0.1f;
	void Draw(oCSubject const& subject, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
};

// Only up and down: the offset's y is added to the point's height.
class oCHeightMapPtMove3dAdapter : public oIMove3dAdapterImpl
{
public:
	void Move(oCSubject const& subject, oCVec3 const& offset) const override;
	oCAxisFreedom GetFreedom(oCSubject const&) const override { return oCAxisFreedom::Y; }
};
