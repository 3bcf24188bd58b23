/*
 * Simulates a rope as a chain of equal rigid bodies lined up along their local Y axis. The
 * constructor makes the bodies; _AddedToWorld puts them into the simulation and links neighbours
 * with point joints, and _RemovingFromWorld undoes both but keeps the bodies for another world.
 * Either end can be tied to a dynamic box or sphere by a cone-twist joint, which needs rope and
 * object in the same world. In a rope of one element both ends act on the same body.
 */
#include "Bullet/oBulletSoftRope.h"

#include "Bullet/oBulletCommon.h"
#include "Bullet/oBulletObjects.h"
#include "Bullet/oBulletWorld.h"
#include "Kernel/Runtime/oConsole.h"

void oCBulletSoftRope::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBulletSoftRope)

namespace
{
	// Between two elements: a tenth of the radius.
	float _oGetElemRadiusMargin(float radius)
	{
		return 0.1f * radius;
	}
} // namespace

// --- oCBulletSoftRopeAttach ----------------------------------------------------------

bool oCBulletSoftRopeAttach::Attach(oIPhysicObject& object, oCMatrix4 const& frame, btRigidBody& element, btTransform const& pivotFrame)
{
	btRigidBody* body = nullptr;
	// The class id must match exactly; an object of another class leaves body null and is refused.
	if (object.GetClassId() == oCBulletDynamicBox::c_uClassId)
		body = &static_cast<oCBulletDynamicBox&>(object).m_oBody.m_oBody;
	else if (object.GetClassId() == oCBulletDynamicSphere::c_uClassId)
		body = &static_cast<oCBulletDynamicSphere&>(object).m_oBody.m_oBody;
	btDiscreteDynamicsWorld* dynamics = m_pRope->_GetDynamicsWorld();
	// Checked before Detach, so a refused call leaves the present attachment in place.
	if (!body || !dynamics || object.GetWorld() != m_pRope->GetWorld())
		return false;
	Detach(); // a second attachment replaces the first, never joins beside it
	m_pJoint = new btConeTwistConstraint(element, *body, pivotFrame, oBtTransform(frame));
	// Swing up to 45 and 90 degrees about the two swing axes and twist up to 90, then softness 0,
	// bias 0.3 and relaxation 1.
	m_pJoint->setLimit(SIMD_PI / 4.f, SIMD_PI / 2.f, SIMD_PI / 2.f, 0.f, 0.3f, 1.f);
	// True turns off collision between the end element and the body it is tied to.
	dynamics->addConstraint(m_pJoint, true);
	element.setActivationState(DISABLE_DEACTIVATION);
	m_pElement = &element;
	m_pAttached = body;
	return true;
}

void oCBulletSoftRopeAttach::Detach()
{
	// Makes a call without an attachment harmless, as Attach and the destructor call this
	// unconditionally.
	if (!m_pJoint)
		return;
	if (btDiscreteDynamicsWorld* dynamics = m_pRope->_GetDynamicsWorld())
		dynamics->removeConstraint(m_pJoint);
	// Forced: a plain set leaves a body that may not sleep as it is. The one
	// element of a rope held at both ends stays awake for the other end.
	if (!m_pRope->_IsHeldByOtherEnd(*this, *m_pElement))
		m_pElement->forceActivationState(ACTIVE_TAG);
	delete m_pJoint;
	m_pJoint = nullptr;
	m_pElement = nullptr;
	m_pAttached = nullptr;
}

// --- oCBulletSoftRope ----------------------------------------------------------------

oCBulletSoftRope::oCBulletSoftRope(unsigned int count, float mass, float radius, float height)
	: m_oShape(radius, height), m_oStart(*this), m_oEnd(*this)
{
	btVector3 inertia(0.f, 0.f, 0.f);
	// With a mass of zero the inertia stays zero and Bullet treats the elements as static.
	if (mass > 0.f)
		m_oShape.calculateLocalInertia(mass, inertia);
	m_vElements.Reserve(count);
	for (unsigned i = 0; i < count; ++i)
	{
		// All elements share the rope's one shape. There is no motion state, so positions are read
		// from and written to the bodies directly.
		btRigidBody* element = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &m_oShape, inertia));
		element->setFriction(4.f);
		// The cast matters: a void pointer loses its type, so it must be read back as
		// oIPhysicObject.
		element->setUserPointer(static_cast<oIPhysicObject*>(this));
		m_vElements.AddCopy(element);
	}
}

oCBulletSoftRope::~oCBulletSoftRope()
{
	// Joints refer to the bodies, so they go first. The loops below only free memory;
	// _RemovingFromWorld is what takes joints and elements out of the simulation.
	m_oStart.Detach();
	m_oEnd.Detach();
	for (btTypedConstraint* joint : m_vJoints)
		delete joint;
	for (btRigidBody* element : m_vElements)
		delete element;
}

btDiscreteDynamicsWorld* oCBulletSoftRope::_GetDynamicsWorld() const
{
	return m_pWorld ? &static_cast<oCBulletWorld*>(m_pWorld)->GetDynamicsWorld() : nullptr;
}

bool oCBulletSoftRope::_IsHeldByOtherEnd(oCBulletSoftRopeAttach const& end, btRigidBody const& element) const
{
	oCBulletSoftRopeAttach const& other = &end == &m_oStart ? m_oEnd : m_oStart;
	return other.IsAttached() && other.GetElement() == &element;
}

float oCBulletSoftRope::GetElemSpacing() const
{
	float const r = GetElemRadius();
	// Length, a radius at each end and the margin: length 0.5 and radius 0.1 give 2 * (0.25 + 0.1)
	// + 0.01 = 0.71.
	return 2.f * (GetElemLength() * 0.5f + r) + _oGetElemRadiusMargin(r);
}

void oCBulletSoftRope::_AddedToWorld(oIPhysicWorld& world)
{
	btDiscreteDynamicsWorld& dynamics = static_cast<oCBulletWorld&>(world).GetDynamicsWorld();
	unsigned const count = m_vElements.GetLength();
	m_vJoints.Reserve(count - 1);
	for (btRigidBody* element : m_vElements)
		dynamics.addRigidBody(element);
	float const r = GetElemRadius();
	// Half of GetElemSpacing(), so both pivots of a joint meet in the middle of the gap: 0.355 for
	// a spacing of 0.71.
	float const p = GetElemLength() * 0.5f + r + 0.5f * _oGetElemRadiusMargin(r);
	for (unsigned i = 0; i + 1 < count; ++i)
	{
		btPoint2PointConstraint* joint = new btPoint2PointConstraint(*m_vElements[i], *m_vElements[i + 1], btVector3(0.f, p, 0.f), btVector3(0.f, -p, 0.f));
		// False leaves collision between neighbours on; the margin keeps them apart when the rope
		// is straight.
		dynamics.addConstraint(joint, false);
		m_vJoints.AddCopy(joint);
	}
}

void oCBulletSoftRope::_RemovingFromWorld()
{
	// Found through m_pWorld, which must still be set when this runs.
	btDiscreteDynamicsWorld* dynamics = _GetDynamicsWorld();
	if (!dynamics)
		return;
	// An end left attached would hold a joint on a body outside the world.
	m_oStart.Detach();
	m_oEnd.Detach();
	for (btTypedConstraint* joint : m_vJoints)
	{
		dynamics->removeConstraint(joint);
		delete joint;
	}
	m_vJoints.Clear();
	for (btRigidBody* element : m_vElements)
		dynamics->removeRigidBody(element);
}

void oCBulletSoftRope::ResetAligned(oCMatrix4 const& m)
{
	btTransform placement = oBtTransform(m);
	btVector3 const origin = placement.getOrigin();
	// Row 1 is the placement's Y axis. With a spacing of 0.71 element 2 lands 1.42 from the
	// origin, and the joint pivots coincide from the start.
	btVector3 const step = oBtVector(m.GetRow(1)) * GetElemSpacing();
	for (unsigned i = 0; i < m_vElements.GetLength(); ++i)
	{
		placement.setOrigin(origin + step * btScalar(i));
		m_vElements[i]->setWorldTransform(placement);
		// Without this, interpolation would still start from the old place.
		m_vElements[i]->setInterpolationWorldTransform(placement);
	}
}

void oCBulletSoftRope::SetStartTransform(oCMatrix4 const& m)
{
	// Moves the first element alone; the joints pull the others after it during simulation.
	oBtSetTransform(*m_vElements[0], m);
}

void oCBulletSoftRope::SetEndTransform(oCMatrix4 const& m)
{
	oBtSetTransform(*m_vElements[m_vElements.GetLength() - 1], m);
}

void oCBulletSoftRope::GetStartTransform(oCMatrix4& m) const
{
	oBtGetMatrix(m_vElements[0]->getWorldTransform(), m);
}

void oCBulletSoftRope::GetEndTransform(oCMatrix4& m) const
{
	oBtGetMatrix(m_vElements[m_vElements.GetLength() - 1]->getWorldTransform(), m);
}

void oCBulletSoftRope::GetElemPositions(oCTBuffer<oCMatrix4>& out) const
{
	unsigned const count = m_vElements.GetLength();
	if (out.GetLength() < count)
		oReportError("Bullet", "rope of %u elements asked for its positions into %u matrices: the rest is left out", count, out.GetLength());
	// Ten elements into eight matrices fill eight; in a longer buffer the matrices past the last
	// element stay untouched.
	for (unsigned i = 0; i < count && i < out.GetLength(); ++i)
		oBtGetMatrix(m_vElements[i]->getWorldTransform(), out[i]);
}

bool oCBulletSoftRope::AttachStart(oIPhysicObject& object, oCMatrix4 const& frame)
{
	// The rope runs towards +Y from its start, so the free end of the first element is at minus
	// half its length.
	btTransform const pivot(btQuaternion::getIdentity(), btVector3(0.f, -GetElemLength() * 0.5f, 0.f));
	return m_oStart.Attach(object, frame, *m_vElements[0], pivot);
}

bool oCBulletSoftRope::AttachEnd(oIPhysicObject& object, oCMatrix4 const& frame)
{
	// The opposite side from AttachStart, so a single element can be held at both of its ends.
	btTransform const pivot(btQuaternion::getIdentity(), btVector3(0.f, GetElemLength() * 0.5f, 0.f));
	return m_oEnd.Attach(object, frame, *m_vElements[m_vElements.GetLength() - 1], pivot);
}
