#pragma once
// oISoftRope: a chain of equal capsule bodies (along their Y axis) joined end
// to end by ball joints, simulated by the world. Each end can hang on a
// dynamic box or sphere through a cone-twist joint.
//
//     oISoftRope* rope = world.CreateSoftRope(filter, 10, 0.2f, 0.1f, 0.5f); // count, mass, radius, height
//     rope->ResetAligned(start);                 // straight up start's Y axis
//     rope->AttachEnd(*box, frameInBox);         // false for any other kind
//     rope->GetElemPositions(matrices);          // element 0 is the start
//     world.DestroySoftRope(*rope);              // detaches its ends first
//
// Elements lie 2 x (height / 2 + radius) + 0.1 x radius apart, centre to
// centre. A rope joins the simulation when it is created. Main thread only.

#include "Physics/oPhysicObject.h"

template <class T>
class oCTBuffer;

class oISoftRope : public oIPhysicObject
{
	oREFLECTED_VIRTUAL_CLASS(oISoftRope, oIPhysicObject, 21165701)
public:
	// Element i at m's rotation, moved i element spacings along m's Y axis;
	// velocities unchanged.
	virtual void ResetAligned(oCMatrix4 const& m) = 0;
	virtual void SetStartTransform(oCMatrix4 const& m) = 0;
	virtual void SetEndTransform(oCMatrix4 const& m) = 0;
	virtual void GetStartTransform(oCMatrix4& m) const = 0;
	virtual void GetEndTransform(oCMatrix4& m) const = 0;
	virtual float GetElemRadius() const = 0;
	// The cylinder part of one element.
	virtual float GetElemLength() const = 0;
	virtual unsigned int GetElemCount() const = 0;
	// Entry i is element i's world transform; a buffer shorter than the
	// element count gets what fits, and the shortfall is reported.
	virtual void GetElemPositions(oCTBuffer<oCMatrix4>& out) const = 0;
	// frame is the joint's frame in the object's own space. An attached end
	// is detached first; an attached element never falls asleep.
	virtual bool AttachStart(oIPhysicObject& object, oCMatrix4 const& frame) = 0;
	virtual void DetachStart() = 0;
	virtual bool AttachEnd(oIPhysicObject& object, oCMatrix4 const& frame) = 0;
	virtual void DetachEnd() = 0;
};
