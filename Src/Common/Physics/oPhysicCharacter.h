#pragma once
// oIPhysicCharacter: a walking capsule that is no rigid body. A character
// controller sweeps it along the velocity it is given once per simulation
// step, lifts it over steps up to its step height, slides it along walls and
// slopes steeper than its maximum slope, pulls it down with its own gravity
// (the world's does not act on it) up to its fall speed, and launches it up
// when it jumps.
//
//     oIPhysicCharacter* hero = world.CreateCharacter(filter, 0.4f, 1.8f, 0.3f); // radius, height, step
//     hero->SetPosition(feet);              // the capsule centre is 0.9 above
//     hero->Activate(true);
//     hero->SetMove(velocity, frameTime);   // used up over the next steps
//     if (hero->IsOnGround()) hero->Jump();
//     world.DestroyCharacter(*hero);
//
// A character is placed by its feet: the capsule's centre lies half the
// height above the position SetPosition takes and GetPosition gives;
// SetTransform takes the centre itself. Lengths in metres, speeds in metres
// per second, angles in radians, +Y up. It acts only as a member of a world.
// Main thread only.

#include "Physics/oPhysicObject.h"

class oCQuaternion;

class oIPhysicCharacter : public oIPhysicObject
{
	oREFLECTED_VIRTUAL_CLASS(oIPhysicCharacter, oIPhysicObject, 21165697)
public:
	// The largest downward speed its gravity reaches.
	virtual float GetFallSpeed() const = 0;
	virtual void SetFallSpeed(float speed) = 0;
	virtual float GetJumpHeight() const = 0;
	virtual void SetJumpHeight(float height) = 0;
	// The upward speed a jump starts with.
	virtual void SetJumpUpSpeed(float speed) = 0;
	// Positive values pull down.
	virtual float GetGravity() const = 0;
	virtual void SetGravity(float acceleration) = 0;
	// From the feet to the capsule centre: the height / 2 it was made with.
	virtual float GetHalfHeight() const = 0;
	// From the horizontal: the steepest slope it stands and walks on.
	virtual float GetMaxSlope() const = 0;
	virtual void SetMaxSlope(float angle) = 0;
	// The orientation stays; the controller is not reset.
	virtual void SetPosition(oCVec3 const& feet) = 0;
	virtual oCVec3 GetPosition() const = 0;
	// The position stays.
	virtual void SetRotation(oCQuaternion const& q) = 0;
	virtual void SetTransform(oCMatrix4 const& m) = 0;
	virtual void SetMove(oCVec3 const& velocity, float duration) = 0;
	// Always starts, also while falling or already jumping.
	virtual void Jump() = 0;
	virtual bool IsOnGround() const = 0;
};
