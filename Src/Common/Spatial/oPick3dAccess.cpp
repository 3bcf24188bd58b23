/*
 * Answers ray and frustum picks from a subject's oriented box and merges the boxes of a selection.
 * Both tests go through _FetchBox, which resets the box, lets the subject's adapter fill it and
 * refuses an unusable one before any geometry is tested. The selection overload looks up adapters
 * with Find and shares that fetch when several subjects are given.
 */
#include "Spatial/oPick3dAccess.h"
#include "Spatial/oPaint3dAccess.h"

#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oPlane.h"

void oIPick3dAccess::StaticConstructor(oCMetaClass&) {}
void oCFuncPick3dAccess::StaticConstructor(oCMetaClass&) {}
void oI3dPaintAccess::StaticConstructor(oCMetaClass&) {}

oREGISTER_CLASS(oIPick3dAccess)
oREGISTER_CLASS(oCFuncPick3dAccess)
oREGISTER_CLASS(oI3dPaintAccess)

namespace
{
	bool oIsPickBoxInverted(oCBox3 const& box)
	{
		// One inverted axis is enough, while equal bounds pass, so a flat box stays pickable.
		return box.m_v3Min.m_fX > box.m_v3Max.m_fX || box.m_v3Min.m_fY > box.m_v3Max.m_fY ||
			   box.m_v3Min.m_fZ > box.m_v3Max.m_fZ;
	}
	bool oIsPickBoxZero(oCBox3 const& box) { return box.m_v3Min == oCVec3::Null && box.m_v3Max == oCVec3::Null; }
	void oResetPickBox(oCOBox3& box)
	{
		box.m_m4Transform = oCMatrix4::Identity;
		box.m_b3Box = oCBox3{oCVec3::Null, oCVec3::Null};
	}
} // namespace

int oIPick3dAccess::_FetchBox(oCSubject const& subject, oCOBox3& box, bool refuseZero) const
{
	// Without this reset, an adapter that writes nothing would leave the caller's old values, and
	// the all-zero test could not detect it.
	oResetPickBox(box);
	GetBoundingBox(subject, box);
	if (oIsPickBoxInverted(box.m_b3Box) || (refuseZero && oIsPickBoxZero(box.m_b3Box)))
		return NotPickable;
	return Hit;
}

int oIPick3dAccess::IntersectsRay(oCSubject const& subject, oCVec3 const& from, oCVec3 const& to, float& distance) const
{
	oCOBox3 box;
	if (_FetchBox(subject, box, true) == NotPickable)
		return NotPickable;
	return box.IntersectsSegment(from, to, &distance) ? Hit : Missed;
}

int oIPick3dAccess::IntersectsFrustum(oCSubject const& subject, oCFrustum const& frustum) const
{
	oCOBox3 box;
	if (_FetchBox(subject, box, false) == NotPickable)
		return NotPickable;
	return frustum.IsBoxOutside(box) ? Missed : Hit;
}

oIPick3dAccess const* oIPick3dAccess::Find(oCSubject const& subject)
{
	oIMetaClass const* api = oCTRegisterClass<oIPick3dAccess>::MetaClass();
	return api ? static_cast<oIPick3dAccess const*>(subject.FindApi(*api, true)) : nullptr;
}

void oIPick3dAccess::GetBoundingBox(oCTBuffer<oCSubject const> const& subjects, oCOBox3& out)
{
	if (subjects.IsEmpty())
	{
		out.m_m4Transform = oCMatrix4::Identity;
		out.m_b3Box = oCBox3::Empty;
		return;
	}
	if (subjects.GetLength() == 1)
	{
		// The box is handed on unchecked here, so an inverted one reaches the caller.
		if (oIPick3dAccess const* pick = Find(subjects[0]))
			pick->GetBoundingBox(subjects[0], out);
		return;
	}
	oCBox3 merged{oCVec3::Null, oCVec3::Null};
	for (oCSubject const& subject : subjects)
	{
		oIPick3dAccess const* pick = Find(subject);
		oCOBox3 box;
		if (!pick || pick->_FetchBox(subject, box, false) == NotPickable)
			continue;
		oCBox3 world;
		box.ComputeWorldBox(world);
		// All zero means nothing merged yet; extending it instead would stretch the result to the
		// origin.
		if (oIsPickBoxZero(merged))
			merged = world;
		else
			merged.Extend(world);
	}
	out.m_b3Box = merged;
}

void oCNoPick3dAdapter::GetBoundingBox(oCSubject const&, oCOBox3& box) const { box.m_b3Box = oCBox3::Empty; }
