#pragma once
// oCBulletSoftRope: the rope over Bullet: count rigid bodies sharing one Y
// capsule shape (friction 4), ball joints at half + r + 0.05 r from each
// element's centre toward the next, and cone-twist joints (swing pi/4 and
// pi/2, twist pi/2) for the attached ends.
//
//     oCBulletSoftRope rope(10, 0.2f, 0.1f, 0.5f);  // count, mass, radius, cylinder height
//     rope.GetElemLength();                         // 0.5
//
// Entering a world puts the elements and ball joints into its dynamics
// world (elements with Bullet's default group and mask); leaving it
// detaches both ends, then takes joints and elements out. The world creates
// and destroys ropes. Main thread only.

#include <btBulletDynamicsCommon.h>

#include "Kernel/Containers/oVector.h"
#include "Physics/oSoftRope.h"

class oCBulletSoftRope;

// One end's hold on a dynamic box or sphere; owns its joint while attached.
class oCBulletSoftRopeAttach
{
public:
	explicit oCBulletSoftRopeAttach(oCBulletSoftRope& rope) : m_pRope(&rope) {}
	~oCBulletSoftRopeAttach() { Detach(); }
	oCBulletSoftRopeAttach(oCBulletSoftRopeAttach const&) = delete;
	oCBulletSoftRopeAttach& operator=(oCBulletSoftRopeAttach const&) = delete;

	// False, and nothing changed, for an object that is not a dynamic box or
	// sphere of the rope's world. An end already attached is detached first.
	bool Attach(oIPhysicObject& object, oCMatrix4 const& frame, btRigidBody& element, btTransform const& pivotFrame);
	void Detach();
	bool IsAttached() const { return m_pJoint != nullptr; }
	btConeTwistConstraint const* GetJoint() const { return m_pJoint; }
	btRigidBody* GetAttachedBody() const { return m_pAttached; }
	btRigidBody const* GetElement() const { return m_pElement; }

private:
	oCBulletSoftRope* m_pRope;
	btConeTwistConstraint* m_pJoint = nullptr;
	btRigidBody* m_pElement = nullptr;
	btRigidBody* m_pAttached = nullptr;
};

class oCBulletSoftRope : public oISoftRope
{
	oREFLECTED_VIRTUAL_CLASS(oCBulletSoftRope, oISoftRope, 21545619)
public:
	// At least one element: the world refuses a count of 0.
	oCBulletSoftRope(unsigned int count, float mass, float radius, float height);
	~oCBulletSoftRope() override;

	void _AddedToWorld(oIPhysicWorld& world) override;
	void _RemovingFromWorld() override;

	void ResetAligned(oCMatrix4 const& m) override;
	void SetStartTransform(oCMatrix4 const& m) override;
	void SetEndTransform(oCMatrix4 const& m) override;
	void GetStartTransform(oCMatrix4& m) const override;
	void GetEndTransform(oCMatrix4& m) const override;
	float GetElemRadius() const override { return float(m_oShape.getRadius()); }
	float GetElemLength() const override { return 2.f * float(m_oShape.getHalfHeight()); }
	unsigned int GetElemCount() const override { return m_vElements.GetLength(); }
	void GetElemPositions(oCTBuffer<oCMatrix4>& out) const override;
	bool AttachStart(oIPhysicObject& object, oCMatrix4 const& frame) override;
	void DetachStart() override { m_oStart.Detach(); }
	bool AttachEnd(oIPhysicObject& object, oCMatrix4 const& frame) override;
	void DetachEnd() override { m_oEnd.Detach(); }

	// Centre to centre.
	float GetElemSpacing() const;
	btDiscreteDynamicsWorld* _GetDynamicsWorld() const;
	bool _IsHeldByOtherEnd(oCBulletSoftRopeAttach const& end, btRigidBody const& element) const;
	btRigidBody& GrabElement(unsigned i) { return *m_vElements[i]; }
	unsigned GetJointCount() const { return m_vJoints.GetLength(); }
	oCBulletSoftRopeAttach const& GetStartAttach() const { return m_oStart; }
	oCBulletSoftRopeAttach const& GetEndAttach() const { return m_oEnd; }

private:
	btCapsuleShape m_oShape;
	oCTVector<btRigidBody*> m_vElements;
	oCTVector<btTypedConstraint*> m_vJoints;
	oCBulletSoftRopeAttach m_oStart;
	oCBulletSoftRopeAttach m_oEnd;
};
