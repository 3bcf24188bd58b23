#pragma once
// oCPhysicCharacterGoCpt: the component that gives a level object a walking
// body in its scene's physics world. GameStart builds the kinematic
// character (the default) or a dynamic capsule that the component steers by
// velocities and forces and whose ground contact it measures every frame;
// GameStop gives it back. The owner drives either through the same calls:
//
//     m_oCharacter.SetPos(GetPos());            // feet; the body starts 10 m up
//     m_oCharacter.ActivatePhysicCharacter(true);
//     m_oCharacter.Move(velocity, time.m_fDelta);
//     if (jumpPressed && m_oCharacter.IsOnGround()) m_oCharacter.Jump(time.m_fDelta, 1.f);
//
// The capsule is m_fWidth in radius; the built-in character is m_fHeight
// tall, the dynamic capsule's cylinder part is m_fHeight (its caps add the
// radius above and below). Gravity, slope, fall speed and step height are
// the built-in character's. Without a body every call does nothing, GetPos
// answers (0, 0, 0) and IsOnGround true.
//
// Stored form (minor 5): the component part, width, height, gravity, fall
// speed, step height, the built-in switch, the jump speed and the maximum
// slope. Minors 1 to 4 also stored the filter as two 16-bit words (group,
// mask) after the step height; minor 2 added the switch, 3 the jump speed, 4
// the slope. Data under the old class name "oCGoCptCharacter" loads as this
// class. A non-finite value is refused. Main thread only.

#include "Engine/Objects/oGoComponent.h"
#include "Physics/oPhysicFilter.h"

class oIPhysicCharacter;
class oIDynamicCapsule;
class oIPhysicObject;

class oCPhysicCharacterGoCpt : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCPhysicCharacterGoCpt, oCGoComponent, 23534661)
public:
	static constexpr unsigned c_uMinor = 5;
	// The capsule's ground step: once per scene frame, with every capsule of
	// the scene.
	static constexpr int c_iCapsuleStepPriority = 40;
	// Below it, the capsule counts as standing.
	static constexpr float c_fMaxGroundAirTime = 0.1f;

	oCPhysicCharacterGoCpt() = default;
	~oCPhysicCharacterGoCpt() override;

	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// Builds the body at the owner's initial rotation, its centre 10 m above
	// the owner's initial position; nothing when physics is off or the scene
	// has no physics world.
	void GameStart() override;
	void GameStop() override;

	// Feet position.
	void SetPos(oCVec3 const& feet);
	oCVec3 GetPos() const;
	void SetRot(oCQuaternion const& q);
	// The character takes the whole velocity for frameTime; the capsule
	// takes its horizontal part and keeps its vertical speed.
	void Move(oCVec3 const& velocity, float frameTime);
	// Upward speed factor x m_fJumpUpSpeed; the capsule's force is spread
	// over one frame, so a frame time of 0 or less gives no jump.
	void Jump(float frameTime, float factor);
	bool IsOnGround() const;
	oIPhysicObject* TryGetPhysicObject() const;
	void ActivatePhysicCharacter(bool active);
	// The built-in character's gravity m_fGravity or 0; the capsule keeps
	// the world's, and the next start applies m_fGravity again.
	void SetEnableGravity(bool enabled);

	oIPhysicCharacter* GetCharacter() const { return m_pCharacter; }
	oIDynamicCapsule* GetCapsule() const { return m_pCapsule; }
	float GetAirTime() const { return m_fAirTime; }

	// The capsule's ground test (the scene's step).
	void _GameUpdateCapsuleBody(oSTime const& time);

	float m_fWidth = 0.4f;
	float m_fHeight = 1.8f;
	float m_fGravity = 29.4f;
	float m_fMaxSlope = 0.7853982f;
	float m_fFallSpeed = 0.4f;
	float m_fStepHeight = 1.f;
	float m_fJumpUpSpeed = 5.f;
	float m_fJumpForceForward = 5.f; // edited and kept, read by nothing
	oCPhysicFilter m_oFilter = oCPhysicFilter::DefaultDynamic;
	bool m_bGravityEnabled = true;
	// Set by the owner before the game starts.
	bool m_bPhysicEnabled = true;
	bool m_bUseBuiltInCharacter = true;

private:
	void _DestroyBody();

	oIPhysicCharacter* m_pCharacter = nullptr;
	oIDynamicCapsule* m_pCapsule = nullptr;
	float m_fAirTime = 0.f;
};
