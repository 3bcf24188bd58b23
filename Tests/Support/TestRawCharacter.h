#pragma once
// Bullet's own kinematic character controller with nothing of the engine,
// the reference the engine's character and the heroes that drive it are
// compared with: built as oCBulletPhysicCharacter builds its own (an upright
// capsule of radius and height on a pair-caching ghost), and added to the
// dynamics world the same way.
//
//     oSRawCharacter raw(world.GetDynamicsWorld(), 0.4f, 1.8f, 0.35f, 0x20, 0x01);
//     raw.SetFeet(oCVec3(0.f, 0.f, 0.f));
//     raw.m_oController.setVelocityForTimeInterval(btVector3(0, 0, 2), 1.f / 60.f);

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cmath>

#include "Math/Vectors/oVec.h"

struct oSRawCharacter
{
	oSRawCharacter(btDiscreteDynamicsWorld& world, float radius, float height, float step, int group, int mask)
		: m_oCapsule(radius, std::fmax(0.f, height - 2.f * radius)), m_oController(&m_oGhost, &m_oCapsule, step, btVector3(0, 1, 0)),
		  m_fHalf(height * 0.5f), m_pWorld(&world)
	{
		m_oGhost.setWorldTransform(btTransform::getIdentity());
		m_oGhost.setCollisionShape(&m_oCapsule);
		m_oGhost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
		world.addCollisionObject(&m_oGhost, group, mask);
		world.addAction(&m_oController);
	}
	~oSRawCharacter()
	{
		m_pWorld->removeAction(&m_oController);
		m_pWorld->removeCollisionObject(&m_oGhost);
	}
	oSRawCharacter(oSRawCharacter const&) = delete;
	oSRawCharacter& operator=(oSRawCharacter const&) = delete;

	oCVec3 Feet() const
	{
		btVector3 const& o = m_oGhost.getWorldTransform().getOrigin();
		return oCVec3(o.x(), o.y() - m_fHalf, o.z());
	}
	void SetFeet(oCVec3 const& feet) { m_oGhost.getWorldTransform().setOrigin(btVector3(feet.m_fX, feet.m_fY + m_fHalf, feet.m_fZ)); }

	btPairCachingGhostObject m_oGhost;
	btCapsuleShape m_oCapsule;
	btKinematicCharacterController m_oController;
	float m_fHalf;
	btDiscreteDynamicsWorld* m_pWorld;
};
