#pragma once
// Editor adapters of polylines (Math/oLine3d.h). Three kinds of subject hold
// a line: the whole line, one of its points (the subject's index is the
// point's) and one of its segments (segment k joins points k and k + 1).
// Each adapter serves one access interface for one kind, as a meta adapter
// of the line's metaclass:
//
//     meta.AddMetaAdapter(*oNew<oCLine3dPtMove3dAdapter>(), &pointAspect, 0, c_sEmpty);
//
// Picks box a point by ±0.5 on every axis and a segment by its two points
// grown by 0.5; a ray crossing a point's box picks the point, never the
// segments that meet there. A hidden or unpickable line, a subject that
// holds no polyline and an index past the line's points or segments are not
// pickable (2), draw nothing and change nothing.

#include "Spatial/oMove3dAccess.h"
#include "Spatial/oPick3dAccess.h"

class oCLine3dPick3dAdapter : public oITMetaAdapterImpl<oIPick3dAccess>
{
public:
	void GetBoundingBox(oCSubject const& subject, oCOBox3& box) const override;
	// The nearest segment hit (t the smallest).
	int IntersectsRay(oCSubject const& subject, oCVec3 const& from, oCVec3 const& to, float& t) const override;
	using oIPick3dAccess::GetBoundingBox;
};

// Draws the line when the subject is selected or pre-selected, or when the
// debug-draw flag "3d Lines" is on.
class oCLine3dDraw3dAdapter : public oITMetaAdapterImpl<oIDraw3dAccess>
{
public:
	static constexpr int c_iDebugDrawFlagId = 302440769;
	void Draw(oCSubject const& subject, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
};

class oCLine3dMove3dAdapter : public oITMetaAdapterImpl<oIMove3dAccess>
{
public:
	void Move(oCSubject const& subject, oCVec3 const& offset) const override;
};

class oCLine3dPtPick3dAdapter : public oITMetaAdapterImpl<oIPick3dAccess>
{
public:
	void GetBoundingBox(oCSubject const& subject, oCOBox3& box) const override;
	int IntersectsRay(oCSubject const& subject, oCVec3 const& from, oCVec3 const& to, float& t) const override;
	using oIPick3dAccess::GetBoundingBox;
};

// Same gate as the line; a small box and a flat circle of radius 0.5.
class oCLine3dPtDraw3dAdapter : public oITMetaAdapterImpl<oIDraw3dAccess>
{
public:
	void Draw(oCSubject const& subject, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
};

class oCLine3dPtMove3dAdapter : public oIMove3dAdapterImpl
{
public:
	void Move(oCSubject const& subject, oCVec3 const& offset) const override;
};

// A line never loses its last point this way.
class oCLine3dPtDeleteAdapter : public oIDeleteAdapterImpl
{
public:
	void Delete(oCSubject const& subject) const override;
};

// The copy goes before the copied point, or after the last one; the new
// subject names the copy. An empty subject when nothing was copied.
class oCLine3dPtDuplicateAdapter : public oIDuplicateAdapterImpl
{
public:
	oCSubject Duplicate(oCSubject const& subject) const override;
};

class oCLine3dSegmentPick3dAdapter : public oITMetaAdapterImpl<oIPick3dAccess>
{
public:
	void GetBoundingBox(oCSubject const& subject, oCOBox3& box) const override;
	int IntersectsRay(oCSubject const& subject, oCVec3 const& from, oCVec3 const& to, float& t) const override;
	using oIPick3dAccess::GetBoundingBox;
};

// Only when selected or pre-selected: one line of width 3.
class oCLine3dSegmentDraw3dAdapter : public oITMetaAdapterImpl<oIDraw3dAccess>
{
public:
	void Draw(oCSubject const& subject, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
};

class oCLine3dSegmentMove3dAdapter : public oIMove3dAdapterImpl
{
public:
	void Move(oCSubject const& subject, oCVec3 const& offset) const override;
};

// The first and last segments take their outer point; a middle segment
// takes both of its points.
class oCLine3dSegmentDeleteAdapter : public oIDeleteAdapterImpl
{
public:
	void Delete(oCSubject const& subject) const override;
};

// Inserts a copy of the segment's two points between them: the new subject
// is the copy, between two segments of zero length.
class oCLine3dSegmentDuplicateAdapter : public oIDuplicateAdapterImpl
{
public:
	oCSubject Duplicate(oCSubject const& subject) const override;
};
