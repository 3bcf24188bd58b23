#pragma once
// oCBulletPhysicCharacter: the kinematic character over Bullet's character
// controller. A pair-caching ghost object carries a Y capsule (radius, and a
// cylinder part of max(0, height - 2 x radius)); the controller, built with
// the up axis +Y, sweeps it once per simulation step as an action of the
// dynamics world.
//
//     oCBulletPhysicCharacter character(0.4f, 1.8f, 0.3f);  // radius, height, step height
//     character.GetHalfHeight();   // 0.9, also when the capsule is shorter
//
// The character joins the dynamics world (ghost and action) when the world
// adds it and leaves when it is removed; activation only wakes or puts the
// ghost to rest. Walking, stepping and falling are the controller's own. The
// world creates and destroys characters. Main thread only.

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>

#include "Bullet/oBulletCommon.h"
#include "Physics/oPhysicCharacter.h"

// The controller, with the fields the character reads and writes directly.
class oCBulletKinematicCharacterController : public btKinematicCharacterController
{
public:
	oCBulletKinematicCharacterController(btPairCachingGhostObject* ghost, btConvexShape* shape, btScalar stepHeight, btVector3 const& up)
		: btKinematicCharacterController(ghost, shape, stepHeight, up)
	{
	}

	btScalar GetVerticalVelocity() const { return m_verticalVelocity; }
	btScalar GetMaxJumpHeight() const { return m_maxJumpHeight; }
	btScalar GetGravityAcceleration() const { return m_gravity; }
	bool IsJumping() const { return m_wasJumping; }
	// What a jump of the set jump speed along +up sets, on the ground or not.
	void StartJump()
	{
		m_jumpSpeed = m_SetjumpSpeed;
		m_verticalVelocity = m_jumpSpeed;
		m_wasJumping = true;
		m_jumpAxis = m_up;
		m_jumpPosition = m_ghostObject->getWorldTransform().getOrigin();
	}
};

class oCBulletPhysicCharacter : public oIPhysicCharacter, public btOverlappingPairCallback
{
	oREFLECTED_VIRTUAL_CLASS(oCBulletPhysicCharacter, oIPhysicCharacter, 21545615)
public:
	oCBulletPhysicCharacter() : oCBulletPhysicCharacter(0.5f, 2.f, 0.2f) {}
	oCBulletPhysicCharacter(float radius, float height, float stepHeight);

	void _AddedToWorld(oIPhysicWorld& world) override;
	void _RemovingFromWorld() override;
	// The flag, then the ghost woken (forced) or let rest.
	void _Activate(bool active) override;

	float GetFallSpeed() const override { return float(m_oController.getFallSpeed()); }
	void SetFallSpeed(float speed) override { m_oController.setFallSpeed(speed); }
	float GetJumpHeight() const override { return float(m_oController.GetMaxJumpHeight()); }
	void SetJumpHeight(float height) override { m_oController.setMaxJumpHeight(height); }
	void SetJumpUpSpeed(float speed) override { m_oController.setJumpSpeed(speed); }
	float GetGravity() const override { return float(m_oController.GetGravityAcceleration()); }
	void SetGravity(float acceleration) override { m_oController.setGravity(btVector3(0.f, -acceleration, 0.f)); }
	float GetHalfHeight() const override { return m_fHalfHeight; }
	float GetMaxSlope() const override { return float(m_oController.getMaxSlope()); }
	void SetMaxSlope(float angle) override { m_oController.setMaxSlope(angle); }
	// A position with a NaN or infinite component is refused.
	void SetPosition(oCVec3 const& feet) override;
	oCVec3 GetPosition() const override;
	void SetRotation(oCQuaternion const& q) override;
	void SetTransform(oCMatrix4 const& m) override { oBtSetTransform(m_oGhost, m); }
	// A velocity or duration with a NaN or infinite component is refused.
	void SetMove(oCVec3 const& velocity, float duration) override;
	void Jump() override;
	bool IsOnGround() const override { return m_oController.onGround(); }

	btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
	void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) override;
	void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}

	btPairCachingGhostObject& GrabGhost() { return m_oGhost; }
	btCapsuleShape const& GetCapsule() const { return m_oCapsule; }
	oCBulletKinematicCharacterController& GrabController() { return m_oController; }
	oCBulletKinematicCharacterController const& GetController() const { return m_oController; }

private:
	// Destroyed in the reverse order: controller, capsule, ghost.
	btPairCachingGhostObject m_oGhost;
	btCapsuleShape m_oCapsule;
	oCBulletKinematicCharacterController m_oController;
	btOverlappingPairCallback* m_pChainedPairCallback = nullptr;
	float m_fHalfHeight;
};
