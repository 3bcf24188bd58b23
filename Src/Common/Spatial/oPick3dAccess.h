#pragma once
// Picking of editor subjects in the 3D view: does a ray or a selection
// frustum hit the subject? A class answers through its oIPick3dAccess
// adapter, which gives the subject's oriented box; the base tests that box.
//
//     oIPick3dAccess const* pick = oIPick3dAccess::Find(subject);
//     float t;
//     if (pick && pick->IntersectsRay(subject, from, to, t) == oIPick3dAccess::Hit)
//         ... // t: where along from-to the box is entered
//
// A box that is inverted on any axis (the empty box among them) says the
// subject cannot be picked; the ray test also refuses an all-zero box, the
// answer of a subject that has no bounds yet.

#include "Kernel/Containers/oVector.h"
#include "Reflection/oAccess.h"

class oCOBox3;
class oCFrustum;
class oCVec3;

class oIPick3dAccess : public oIAccess
{
	oREFLECTED_VIRTUAL_CLASS(oIPick3dAccess, oIAccess, 2060450)
public:
	// Results of the ray and frustum tests.
	enum EResult : int
	{
		Hit = 0,
		Missed = 1,
		NotPickable = 2,
	};

	// Hit writes the fraction of from-to at which the box is entered.
	virtual int IntersectsRay(oCSubject const& subject, oCVec3 const& from, oCVec3 const& to, float& distance) const;
	virtual int IntersectsFrustum(oCSubject const& subject, oCFrustum const& frustum) const;
	// Fills the box part (and, for placed subjects, the placement) of box.
	virtual void GetBoundingBox(oCSubject const& subject, oCOBox3& box) const = 0;
	virtual bool IsAccessibleForUser(oCSubject const&) const { return true; }
	virtual bool IsRectSelectable() const { return false; }

	// The box of a selection. None: identity placement, empty box. One: that
	// subject's oriented box. Several: the world boxes of every pickable one
	// merged into out's box, out's placement left as the caller set it.
	// Subjects without a pick access take no part.
	static void GetBoundingBox(oCTBuffer<oCSubject const> const& subjects, oCOBox3& out);
	// The subject's pick access, or null.
	static oIPick3dAccess const* Find(oCSubject const& subject);

protected:
	// The subject's box from an identity placement and an all-zero box:
	// NotPickable when inverted (or, with refuseZero, still all zero), else Hit.
	int _FetchBox(oCSubject const& subject, oCOBox3& box, bool refuseZero) const;
};

// Answers GetBoundingBox through a function; a null function leaves the
// box as it was given.
class oCFuncPick3dAccess : public oIPick3dAccess
{
	oREFLECTED_VIRTUAL_CLASS(oCFuncPick3dAccess, oIPick3dAccess, 2060451)
public:
	typedef void (*oTFunction)(oCSubject const&, oCOBox3&);
	explicit oCFuncPick3dAccess(oTFunction function = nullptr) : m_pFunction(function) {}
	void GetBoundingBox(oCSubject const& subject, oCOBox3& box) const override
	{
		if (m_pFunction)
			m_pFunction(subject, box);
	}
	using oIPick3dAccess::GetBoundingBox;

private:
	oTFunction m_pFunction;
};

// Makes a class unpickable: no hit, and an empty box that a multi-selection
// passes over.
class oCNoPick3dAdapter : public oITMetaAdapterImpl<oIPick3dAccess>
{
public:
	int IntersectsRay(oCSubject const&, oCVec3 const&, oCVec3 const&, float&) const override { return NotPickable; }
	int IntersectsFrustum(oCSubject const&, oCFrustum const&) const override { return NotPickable; }
	void GetBoundingBox(oCSubject const& subject, oCOBox3& box) const override;
	using oIPick3dAccess::GetBoundingBox;
};
