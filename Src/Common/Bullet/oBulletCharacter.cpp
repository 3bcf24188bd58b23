/*
 * Joins a Bullet ghost, capsule and character controller into one physics character. Entering a
 * world registers the ghost for collisions and the controller as an action; simulation steps then
 * move the ghost, and GetPosition reads the result from it. SetMove and Jump only prepare
 * controller state for later steps. Positions are given at the feet, while the ghost's origin lies
 * half a height above them.
 */
#include "Bullet/oBulletCharacter.h"

#include <algorithm>
#include <cmath>

#include "Bullet/oBulletWorld.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Vectors/oQuaternion.h"

void oCBulletPhysicCharacter::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Bullet physic character"));
}
oREGISTER_CLASS(oCBulletPhysicCharacter)

oCBulletPhysicCharacter::oCBulletPhysicCharacter(float radius, float height, float stepHeight)
	: m_oCapsule(radius, std::max(0.f, height - 2.f * radius)), m_oController(&m_oGhost, &m_oCapsule, stepHeight, btVector3(0.f, 1.f, 0.f)),
	  m_fHalfHeight(height * 0.5f)
{
	// The controller turns its ghost as it swings its up axis from its own
	// default to +Y, which would lay the capsule on its side: the character's
	// transform is the identity until it is placed.
	m_oGhost.setWorldTransform(btTransform::getIdentity());
	m_oGhost.setCollisionShape(&m_oCapsule);
	m_oGhost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
	// Bullet stores this as void*, so it must be read back as exactly oIPhysicObject*: with
	// several bases, a pointer to another base may hold a different address.
	m_oGhost.setUserPointer(static_cast<oIPhysicObject*>(this));
}

void oCBulletPhysicCharacter::_AddedToWorld(oIPhysicWorld& world)
{
	btDiscreteDynamicsWorld& dynamics = static_cast<oCBulletWorld&>(world).GetDynamicsWorld();
	// Going through int16_t extends the sign: a filter value of 0xFFFF becomes -1, with all bits
	// of the int set, instead of 65535.
	dynamics.addCollisionObject(&m_oGhost, int(int16_t(m_oFilter.GetGroup())), int(int16_t(m_oFilter.GetMask())));
	dynamics.addAction(&m_oController);
}

void oCBulletPhysicCharacter::_RemovingFromWorld()
{
	if (!m_pWorld)
		return;
	btDiscreteDynamicsWorld& dynamics = static_cast<oCBulletWorld*>(m_pWorld)->GetDynamicsWorld();
	dynamics.removeAction(&m_oController);
	// Adding the ghost to a world gives it its broadphase handle; without one there is no
	// registration to undo.
	if (m_oGhost.getBroadphaseHandle())
		dynamics.removeCollisionObject(&m_oGhost);
}

void oCBulletPhysicCharacter::_Activate(bool active)
{
	oIPhysicObject::_Activate(active);
	// The argument is Bullet's force flag: a kinematic object wakes only when it is true, and
	// false leaves its activation state alone.
	m_oGhost.activate(active);
}

void oCBulletPhysicCharacter::SetPosition(oCVec3 const& feet)
{
	if (!oBtIsFinite(feet))
	{
		oReportError("Bullet", "character position (%g, %g, %g) refused: it needs finite components", double(feet.m_fX), double(feet.m_fY),
			double(feet.m_fZ));
		return;
	}
	// For a height of 1.8, feet at y = 0 put the origin at 0.9; GetPosition subtracts the same
	// half height.
	m_oGhost.getWorldTransform().setOrigin(btVector3(feet.m_fX, feet.m_fY + m_fHalfHeight, feet.m_fZ));
}

oCVec3 oCBulletPhysicCharacter::GetPosition() const
{
	btVector3 const& o = m_oGhost.getWorldTransform().getOrigin();
	return oCVec3(o.x(), o.y() - m_fHalfHeight, o.z());
}

void oCBulletPhysicCharacter::SetRotation(oCQuaternion const& q)
{
	oCMatrix4 m;
	m.SetOrientation(q);
	btVector3 const origin = m_oGhost.getWorldTransform().getOrigin();
	m_oGhost.getWorldTransform().setBasis(oBtTransform(m).getBasis());
	m_oGhost.getWorldTransform().setOrigin(origin);
}

void oCBulletPhysicCharacter::SetMove(oCVec3 const& velocity, float duration)
{
	if (!oBtIsFinite(velocity) || !std::isfinite(duration))
	{
		oReportError("Bullet", "character move (%g, %g, %g) for %g s refused: it needs finite values", double(velocity.m_fX),
			double(velocity.m_fY), double(velocity.m_fZ), double(duration));
		return;
	}
	// Bullet replaces the velocity but adds the duration to any time left from an earlier call.
	m_oController.setVelocityForTimeInterval(oBtVector(velocity), duration);
}

void oCBulletPhysicCharacter::Jump()
{
	// Off the ground StartJump sets the jump state directly, so a jump asked for in mid-air also
	// takes effect.
	if (m_oController.onGround())
		m_oController.jump();
	else
		m_oController.StartJump();
}

btBroadphasePair* oCBulletPhysicCharacter::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1)
{
	if (m_pChainedPairCallback)
		m_pChainedPairCallback->addOverlappingPair(proxy0, proxy1);
	// The ghost records the other proxy's object as overlapping; a pair without this ghost changes
	// nothing in its list.
	if (proxy0->m_clientObject == &m_oGhost)
		m_oGhost.addOverlappingObjectInternal(proxy1, proxy0);
	else if (proxy1->m_clientObject == &m_oGhost)
		m_oGhost.addOverlappingObjectInternal(proxy0, proxy1);
	return nullptr;
}

void* oCBulletPhysicCharacter::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher)
{
	if (m_pChainedPairCallback)
		m_pChainedPairCallback->removeOverlappingPair(proxy0, proxy1, dispatcher);
	// upcast gives null for an object that is no ghost. Both sides are tested independently, since
	// both may be ghosts and each must then forget the other.
	if (btGhostObject* ghost = btGhostObject::upcast(static_cast<btCollisionObject*>(proxy0->m_clientObject)))
		ghost->removeOverlappingObjectInternal(proxy1, dispatcher, proxy0);
	if (btGhostObject* ghost = btGhostObject::upcast(static_cast<btCollisionObject*>(proxy1->m_clientObject)))
		ghost->removeOverlappingObjectInternal(proxy0, dispatcher, proxy1);
	return nullptr;
}
