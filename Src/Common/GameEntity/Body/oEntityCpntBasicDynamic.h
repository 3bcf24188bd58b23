#pragma once
// Two ways an entity moves as a body.
//
// The basic dynamic is a point mass without a physics body: gravity while
// airborne, ground and air friction, speed limits, pushes from hits and
// impulses, and a vertical ground probe that keeps the entity on the ground.
// Its velocity is one of the entity's velocity modifiers; every entity move
// is corrected by the probe, a ray from 0.5 above the higher of the old and
// new heights down to just below the new one (an entity under a bridge
// stays under it); at activation the probe starts 1 m above the entity,
// which lifts a spawned entity sunk up to that much onto its ground. Forces live in its own holder: the gravity force once
// while airborne (never while switched off), the friction force, timed
// pushes.
//
// The physic volume makes the entity a dynamic rigid body of the scene's
// physics world while active: the body is built at activation at the
// entity's pose (a new body: no velocity is kept), writes its pose back to
// the entity after every physics step, and takes the entity's impulses.
// Main thread only.

#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityModifiers.h"
#include "Math/Geometry/oExtentUnion.h"
#include "Physics/oPhysicFilter.h"

class oCBox3;
class oCEntityCpntHittable;
class oCEntityHitData;
class oIDynamicBody;
class oIPhysicWorld;

class oCEntityCpntBasicDynamicSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntBasicDynamicSettings, oIEntityCpntSettings, 276703626)
public:
	static constexpr unsigned c_uMinor = 2;

	oCEntityCpntBasicDynamicSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// Weight, gravity, air and ground friction, minimum and maximum speed
	// (minor 1 on), ground filter, ground state, hittable, push resist
	// (minor 2 on).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	float m_fMinimumSpeed = 0.01f;  // [Limit: >= 0] [Units: m/s] below it the velocity is 0
	float m_fMaximumSpeed = 100.f;  // [Limit: > 0] [Units: m/s]
	float m_fWeight = 100.f;        // [Limit: >= 0.01 where it divides]
	float m_fGravity = -10.f;       // [Units: m/s^2] along Y
	float m_fAirFriction = 0.1f;    // [Limit: >= 0] quadratic drag, not scaled by the weight
	float m_fGroundFriction = 0.1f; // [Limit: >= 0] [Units: m/s^2] deceleration times the weight
	oCPhysicFilter m_oGroundColliderFilter;
	oCEntityCpntPicker m_oLinkToGroundState;        // active exactly while on the ground
	oCEntityCpntPicker m_oHittableCpnt;             // hittable settings only; none when empty
	oCEntityCpntValuePicker m_oHitPushResistPicker; // float, 0 [Limit: 1 or more cancels every push]
};

class oCEntityCpntBasicDynamic : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntBasicDynamic, oIEntityCpnt, 276703629)
public:
	static constexpr int c_iStepPriority = 900;
	static constexpr float c_fProbeLift = 0.5f;   // [Units: m] above the higher of the two heights
	static constexpr float c_fProbeDepth = 0.01f; // [Units: m] below the new height
	static constexpr float c_fMinWeight = 0.01f;

	oCEntityCpntBasicDynamicSettings const& Settings() const { return GetSettingsAs<oCEntityCpntBasicDynamicSettings>(); }

	void Init(oCEntity& entity) override;
	void Destroy() override;
	void Link() override;
	void Unlink() override;
	void StepUpdate(oSTime const& time) override;

	// The push of a hit (the hittable's listener).
	virtual void OnHit(oCEntityHitData const& hit);

	oCVec3 const& GetVelocity() const { return m_oVelocity.m_v3Value; }
	void SetVelocity(oCVec3 const& velocity) { m_oVelocity.m_v3Value = velocity; }
	bool IsOnGround() const { return m_bOnGround; }
	oCEntityModifiersHolder const& GetForces() const { return m_oForces; }
	oCEntityVec3Modifier const& GetGravityForce() const { return m_oGravity; }
	oCEntityVec3Modifier const& GetFrictionForce() const { return m_oFriction; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _ComputeFriction(float dt);
	// The probe's answer for a move; true on the ground.
	bool _ProbeGround(oCVec3 const& from, oCVec3& target);
	void _SetOnGround(bool on);
	void _OnEntityImpulse(oCVec3 const& impulse, oCVec3 const& point);
	void _OnEntityMove(oCVec3 const& from, oCVec3& target);
	oCEntityVec3Modifier& _GrabPushForce();

	oCEntityModifiersHolder m_oForces;
	oCEntityVec3Modifier m_oGravity;
	oCEntityVec3Modifier m_oFriction;
	oCEntityVec3Modifier m_oVelocity; // [Units: m/s]
	bool m_bOnGround = false;
	oIEntityCpnt* m_pGroundState = nullptr;
	oCEntityCpntHittable* m_pHittable = nullptr;
	oCEntityCpntValueListener m_oPushResist;
	oCTVector<oCEntityVec3Modifier*> m_apPushForces; // owned; reused once their time is over
};

class oCEntityCpntPhysicVolumeSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntPhysicVolumeSettings, oIEntityCpntSettings, 277748646)
public:
	static constexpr unsigned c_uMinor = 3;

	oCEntityCpntPhysicVolumeSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool GetDefaultActivateOnStart() const override { return true; }
	int GetDisplayPriority() const override { return 600; }
	// Mass, friction, restitution and the two dampings (minor 1 on), start
	// asleep (minor 2 on), filter, extent, locator, the three rotation
	// locks (minor 3 on).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	float m_fMass = 1.f;            // [Limit: > 0] [Units: kg]
	float m_fFriction = 0.5f;       // [Limit: >= 0]
	float m_fRestitution = 0.f;     // [Limit: 0..1]
	float m_fLinearDamping = 0.f;   // [Limit: 0..1]
	float m_fAngularDamping = 0.5f; // [Limit: 0..1]
	bool m_bStartAsleep = false;
	oCPhysicFilter m_oFilter;
	oCExtentUnion m_oExtent;                 // a box of half sizes (1, 1, 1)
	oC3dGraphicObjectCpntLocator m_oLocator; // the body relative to the entity
	bool m_bLockRotationX = false;
	bool m_bLockRotationY = false;
	bool m_bLockRotationZ = false;
};

class oCEntityCpntPhysicVolume : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntPhysicVolume, oIEntityCpnt, 277748644)
public:
	static constexpr int c_iPostUpdatePriority = 200;

	oCEntityCpntPhysicVolumeSettings const& Settings() const { return GetSettingsAs<oCEntityCpntPhysicVolumeSettings>(); }

	void Link() override;
	void Unlink() override;
	// The body's pose onto the entity.
	void PostUpdate(oSTime const& time) override;
	// Active and asked (its own request or the "Physic" flag): the body.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	void SetFilter(oCPhysicFilter const& filter);
	oCPhysicFilter GetFilter() const;
	void SetBelongFlag(unsigned flag, bool on);
	void SetInteractsFlag(unsigned flag, bool on);

	oIDynamicBody* GetBody() const { return m_pBody; }
	// The body's box in the entity's frame, kept around the box's centre; on
	// the locator offset's translation when the locator is bound.
	void _GetLocalOBox(oCBox3& box) const;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _CreateDynamicObject();
	void _UpdateStartTransform();
	void _OnEntityImpulse(oCVec3 const& impulse, oCVec3 const& point);

	oIDynamicBody* m_pBody = nullptr; // owned, through its world
	oIPhysicWorld* m_pWorld = nullptr;
	oCWorldLocator m_oWorldLocator;
	oCPhysicFilter m_oFilterCopy; // the filter in use, settings' until changed
};
