#pragma once
// The basic dynamic: an entity as a point mass without a physics body:
// gravity while airborne, ground and air friction, speed limits, pushes
// from hits and impulses, and a vertical ground probe that keeps the entity
// on the ground. Its velocity is one of the entity's velocity modifiers;
// every entity move is corrected by the probe, a ray from 0.5 above the
// higher of the old and new heights down to just below the new one (an
// entity under a bridge stays under it); at activation the probe starts 1 m
// above the entity, which lifts a spawned entity sunk up to that much onto
// its ground. Forces live in its own holder: the gravity force once while
// airborne (never while switched off), the friction force, timed pushes.
// Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityModifiers.h"
#include "Physics/oPhysicFilter.h"

class oCEntityCpntHittable;
class oCEntityHitData;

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
