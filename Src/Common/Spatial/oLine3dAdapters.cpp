/*
 * Implements picking, drawing, moving, deleting and duplicating for a polyline, its points and its
 * segments. Operations resolve their subject through oLineOf, or through oLineWith when an index
 * must also be valid. Ray picking first asks _FetchBox whether the subject can be picked, then
 * tests the shape; the whole line and a single segment share oSegmentRayTest, so they agree on
 * what counts as a hit. Deleting and duplicating shift the indices of later points, so subjects
 * made earlier may then name different ones, and duplication returns a fresh subject for its copy.
 */
#include "Spatial/oLine3dAdapters.h"

#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"
#include "Math/Geometry/oLine3d.h"
#include "Reflection/oMetaGeometryTypes.h"

namespace
{
	constexpr float c_fLinePickMargin = 0.5f;
	// Compared with a squared length, so it excludes segments shorter than about 0.0017.
	constexpr float c_fLineSegmentEpsilon = 3e-6f;
	constexpr float c_fLinePointBoxHalf = 0.1f;
	constexpr float c_fLinePointCircleRadius = 0.5f;
	constexpr float c_fLineSegmentWidth = 3.f;

	oCLine3d* oLineOf(oCSubject const& subject) { return _oCLine3d_FromVariant(subject.GetValue()); }
	unsigned oIndexOf(oCSubject const& subject) { return subject.GetAspectWord(); }
	// The line whose point k (or, with segment, segment k) exists.
	oCLine3d* oLineWith(oCSubject const& subject, bool segment)
	{
		oCLine3d* line = oLineOf(subject);
		unsigned const count = line ? line->GetPointsCount() : 0;
		unsigned const k = oIndexOf(subject);
		// Testing k < count first keeps k + 1 from wrapping, and a null line fails it because its
		// count is 0. Four points accept k from 0 to 3, but only 0 to 2 as segments.
		return line && k < count && (!segment || k + 1 < count) ? line : nullptr;
	}
	// Accepts null, so callers can pass the result of a lookup directly.
	bool oIsPickable(oCLine3d const* line) { return line && line->IsVisible() && line->IsPickable(); }

	oCBox3 oPointPickBox(oCVec3 const& p)
	{
		oCVec3 const margin(c_fLinePickMargin);
		return oCBox3{p - margin, p + margin};
	}
	oCBox3 oSegmentPickBox(oCLine3d const& line, unsigned k)
	{
		// Growing an empty box sorts minimum and maximum, whichever way the segment runs.
		oCBox3 box = oCBox3::Empty;
		box.Extend(line.GetPoint(k), line.GetPoint(k + 1));
		oCVec3 const margin(c_fLinePickMargin);
		return oCBox3{box.m_v3Min - margin, box.m_v3Max + margin};
	}

	// A ray that crosses an end point's box picks that point, not the segment.
	bool oSegmentRayTest(oCLine3d const& line, unsigned k, oCVec3 const& from, oCVec3 const& to, float& t)
	{
		oCVec3 const& a = line.GetPoint(k);
		oCVec3 const& b = line.GetPoint(k + 1);
		// The axis-aligned box is a cheap first rejection, but for a slanted segment it covers
		// much empty space, hence the oriented box below.
		if (!oSegmentPickBox(line, k).IntersectsSegment(from, to) || oPointPickBox(a).IntersectsSegment(from, to) ||
			oPointPickBox(b).IntersectsSegment(from, to))
			return false;
		oCVec3 const d = b - a;
		// A segment this short has no reliable direction, and one of zero length would divide by
		// zero below.
		if (d.GetSquareNorm() <= c_fLineSegmentEpsilon)
			return false;
		float const length = d.GetNorm();
		oCVec3 const at = d * (1.f / length);
		oCOBox3 box;
		// For a vertical segment the Y axis is parallel to the direction and cannot serve as the
		// up vector, so X fixes the rotation instead.
		if (at.IsCollinear(oCVec3::UnitY))
			box.m_m4Transform.SetRotationFromAtBestRight(at, oCVec3::UnitX);
		else
			box.m_m4Transform.SetRotationFromAtBestUp(at, oCVec3::UnitY);
		box.m_m4Transform.SetTranslation(a);
		// In the box's own space the segment runs along Z from its first point: one of length 4
		// gives -0.5 to 0.5 on X and Y and 0 to 4 on Z. The ends get no margin, as the point boxes
		// cover them.
		box.m_b3Box = oCBox3{oCVec3(-c_fLinePickMargin, -c_fLinePickMargin, 0.f), oCVec3(c_fLinePickMargin, c_fLinePickMargin, length)};
		// The earlier returns leave t untouched.
		return box.IntersectsSegment(from, to, &t);
	}

	bool oDrawGate(oCDebugDrawInfo const& info, bool withFlag)
	{
		// Segments pass false for withFlag, so the debug flag alone shows lines and points but no
		// segments.
		return info.m_bSelected || info.m_bPreSelected || (withFlag && info.HasFlag(oCLine3dDraw3dAdapter::c_iDebugDrawFlagId));
	}
	// Keeps the aspect of the given subject and changes only the index, so the result addresses
	// the same kind of element.
	oCSubject oSubjectOfCopy(oCLine3d& line, oCSubject const& subject, unsigned index)
	{
		oIMetaClass const* meta = oCTRegisterClass<oCLine3d>::MetaClass();
		return meta ? oCSubject(oCVariant(&line, *meta, false), subject.GetAspect(), index) : oCSubject();
	}
} // namespace

// --- whole line ------------------------------------------------------------------

void oCLine3dPick3dAdapter::GetBoundingBox(oCSubject const& subject, oCOBox3& box) const
{
	oCLine3d const* line = oLineOf(subject);
	if (!oIsPickable(line))
	{
		box.m_b3Box = oCBox3::Empty;
		return;
	}
	oCBox3 bounds;
	line->ComputeBoundingBox(bounds);
	// The margin also gives thickness to a line that lies along one axis, whose bare bounds would
	// be flat.
	oCVec3 const margin(c_fLinePickMargin);
	box.m_b3Box = oCBox3{bounds.m_v3Min - margin, bounds.m_v3Max + margin};
}

int oCLine3dPick3dAdapter::IntersectsRay(oCSubject const& subject, oCVec3 const& from, oCVec3 const& to, float& t) const
{
	oCOBox3 box;
	if (_FetchBox(subject, box, true) == NotPickable)
		return NotPickable;
	// Dereferencing needs _FetchBox to have turned away subjects without a line, for which
	// GetBoundingBox leaves the box empty.
	oCLine3d const& line = *oLineOf(subject);
	if (line.GetPointsCount() < 2 || !box.IntersectsSegment(from, to))
		return Missed;
	bool hit = false;
	float best = 0.f;
	for (unsigned k = 0; k + 1 < line.GetPointsCount(); ++k)
	{
		float segmentT;
		// The hit flag lets the first segment in whatever its t, since best starts at 0. Later
		// ones must be nearer: 0.7 followed by 0.4 ends at 0.4.
		if (oSegmentRayTest(line, k, from, to, segmentT) && (!hit || segmentT < best))
		{
			best = segmentT;
			hit = true;
		}
	}
	if (!hit)
		return Missed;
	t = best;
	return Hit;
}

void oCLine3dDraw3dAdapter::Draw(oCSubject const& subject, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCLine3d const* line = oLineOf(subject);
	if (line && oDrawGate(info, true) && line->IsVisible())
		renderer.DrawLine3d(*line, info.m_oOptions);
}

void oCLine3dMove3dAdapter::Move(oCSubject const& subject, oCVec3 const& offset) const
{
	if (oCLine3d* line = oLineOf(subject))
		line->Translate(offset);
}

// --- points ------------------------------------------------------------------------

void oCLine3dPtPick3dAdapter::GetBoundingBox(oCSubject const& subject, oCOBox3& box) const
{
	oCLine3d const* line = oLineWith(subject, false);
	box.m_b3Box = oIsPickable(line) ? oPointPickBox(line->GetPoint(oIndexOf(subject))) : oCBox3::Empty;
}

int oCLine3dPtPick3dAdapter::IntersectsRay(oCSubject const& subject, oCVec3 const& from, oCVec3 const& to, float& t) const
{
	oCOBox3 box;
	if (_FetchBox(subject, box, true) == NotPickable)
		return NotPickable;
	// The box was built directly around the point's coordinates, so it is tested without the
	// transform.
	return box.m_b3Box.IntersectsSegment(from, to, &t) ? Hit : Missed;
}

void oCLine3dPtDraw3dAdapter::Draw(oCSubject const& subject, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCLine3d const* line = oLineWith(subject, false);
	if (!line || !oDrawGate(info, true) || !line->IsVisible())
		return;
	// Pre-selection wins over selection; the information's own colour remains for points shown by
	// the debug flag alone.
	oCColor const& colour = info.m_bPreSelected ? oColors::PreSelect : info.m_bSelected ? oColors::Select
																						: info.m_oColor;
	oCImDrawOpt const options(info.m_oOptions, colour);
	oCVec3 const& p = line->GetPoint(oIndexOf(subject));
	oCVec3 const half(c_fLinePointBoxHalf);
	renderer.DrawAABox(oCBox3{p - half, p + half}, options);
	renderer.DrawCircle(p, c_fLinePointCircleRadius, oCVec3::UnitY, options);
}

void oCLine3dPtMove3dAdapter::Move(oCSubject const& subject, oCVec3 const& offset) const
{
	if (oCLine3d* line = oLineWith(subject, false))
		line->SetPoint(oIndexOf(subject), line->GetPoint(oIndexOf(subject)) + offset);
}

void oCLine3dPtDeleteAdapter::Delete(oCSubject const& subject) const
{
	oCLine3d* line = oLineWith(subject, false);
	if (line && line->GetPointsCount() > 1)
		line->RemovePoint(oIndexOf(subject));
}

oCSubject oCLine3dPtDuplicateAdapter::Duplicate(oCSubject const& subject) const
{
	oCLine3d* line = oLineWith(subject, false);
	if (!line)
		return oCSubject();
	unsigned const k = oIndexOf(subject);
	// Held by value, so it does not depend on the line's storage while that grows.
	oCVec3 const copy = line->GetPoint(k);
	// For points A B C, copying C appends it and returns index 3. Copying B inserts at 1, so the
	// copy takes index 1 and the original moves to 2.
	if (k + 1 == line->GetPointsCount())
	{
		line->AddPoint(copy);
		return oSubjectOfCopy(*line, subject, k + 1);
	}
	line->InsertPoint(k, copy);
	return oSubjectOfCopy(*line, subject, k);
}

// --- segments ------------------------------------------------------------------------

void oCLine3dSegmentPick3dAdapter::GetBoundingBox(oCSubject const& subject, oCOBox3& box) const
{
	oCLine3d const* line = oLineWith(subject, true);
	box.m_b3Box = oIsPickable(line) ? oSegmentPickBox(*line, oIndexOf(subject)) : oCBox3::Empty;
}

int oCLine3dSegmentPick3dAdapter::IntersectsRay(oCSubject const& subject, oCVec3 const& from, oCVec3 const& to, float& t) const
{
	oCOBox3 box;
	if (_FetchBox(subject, box, true) == NotPickable)
		return NotPickable;
	return oSegmentRayTest(*oLineOf(subject), oIndexOf(subject), from, to, t) ? Hit : Missed;
}

void oCLine3dSegmentDraw3dAdapter::Draw(oCSubject const& subject, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCLine3d const* line = oLineWith(subject, true);
	if (!line || !oDrawGate(info, false) || !line->IsVisible())
		return;
	unsigned const k = oIndexOf(subject);
	renderer.DrawLine(line->GetPoint(k), line->GetPoint(k + 1), c_fLineSegmentWidth, info.m_oColor, info.m_oOptions);
}

void oCLine3dSegmentMove3dAdapter::Move(oCSubject const& subject, oCVec3 const& offset) const
{
	oCLine3d* line = oLineWith(subject, true);
	if (!line)
		return;
	unsigned const k = oIndexOf(subject);
	// Neighbouring segments share these two points, so they stretch to follow.
	line->SetPoint(k, line->GetPoint(k) + offset);
	line->SetPoint(k + 1, line->GetPoint(k + 1) + offset);
}

void oCLine3dSegmentDeleteAdapter::Delete(oCSubject const& subject) const
{
	oCLine3d* line = oLineWith(subject, true);
	if (!line)
		return;
	unsigned const k = oIndexOf(subject);
	unsigned const count = line->GetPointsCount();
	// oLineWith guarantees at least two points here. A line of exactly two takes this branch and
	// keeps its second point.
	if (k == 0)
		line->RemovePoint(0);
	else if (k == count - 2)
		line->RemovePoint(count - 1);
	else
	{
		// The second call uses the same index because the end point has moved down into it: A B C
		// D E with k = 1 loses B and C, and A then joins D.
		line->RemovePoint(k);
		line->RemovePoint(k);
	}
}

oCSubject oCLine3dSegmentDuplicateAdapter::Duplicate(oCSubject const& subject) const
{
	oCLine3d* line = oLineWith(subject, true);
	if (!line)
		return oCSubject();
	unsigned const k = oIndexOf(subject);
	oCVec3 const a = line->GetPoint(k);
	oCVec3 const b = line->GetPoint(k + 1);
	// Inserting the end first and the start at the same index puts them in order: A B becomes A B
	// B, then A A B B. With k = 0 the copy is segment 1, which is the index returned.
	line->InsertPoint(k + 1, b);
	line->InsertPoint(k + 1, a);
	return oSubjectOfCopy(*line, subject, k + 1);
}
