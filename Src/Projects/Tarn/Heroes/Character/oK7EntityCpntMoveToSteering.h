#pragma once
// oCK7EntityCpntMoveToSteering: softly moves an entity toward a target
// position another component publishes. With a path-finding profile it
// replans a path on the profile's navigation mesh every pre-update and
// heads for the path's next corner; without one, or without a path, it
// heads straight for the target (or stands still when straight moves are
// off). It never moves the entity: every step it publishes a flat steering
// vector (the velocity change it wants, over its speed) and whether the
// entity has arrived. Unlike the engine's go-to steering, once arrived it
// stays idle until the target is beyond the restart distance, and arrival
// counts the height too.
//
//     pre-update  (1000)  the path from the entity to the target
//     step update (1000)  wanted velocity, steering, arrival
//
// A speed of 0 (or a result that is not a number) publishes zero steering.
// Stored positionally at 1.0, no field gated. Main thread only.

#include "Detour/Requests/oDetourRequest.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"

class oCDetourNavMeshByTiles;
class oCEntityCpntPathfindingProfile;

class oCK7EntityCpntMoveToSteeringSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntMoveToSteeringSettings, oIEntityCpntSettings, 288175912)
public:
	oCK7EntityCpntMoveToSteeringSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 350; }
	// Profile, speed, target, arrival, restart and slow-down distances,
	// deactivate on arrival, straight moves.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntPicker m_oPathfindingProfile;  // path-finding profile settings; may stay empty
	oCEntityCpntValuePicker m_oSpeed;          // float 5 [Units: m/s] cruising speed
	oCEntityCpntValuePicker m_oTargetPosition; // vec3 (0, 0, 0) [Units: m] world space
	float m_fArrivalDistance = 0.2f;           // [Limit: >= 0] [Units: m]
	float m_fRestartDistance = 1.f;            // [Limit: >= 0] [Units: m] idle after arrival until the target is beyond it
	float m_fSlowDownDistance = 0.f;           // [Units: m] the last leg slows within it; <= 0: never
	bool m_bDeactivateOnArrival = false;
	bool m_bGoStraightWithoutPath = true;
};

class oCK7EntityCpntMoveToSteering : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntMoveToSteering, oIEntityCpnt, 288177531)
public:
	static constexpr int c_iSteeringSignalId = 288176030; // vec3
	static constexpr int c_iArrivedSignalId = 288176034;  // bool
	static constexpr int c_iUpdatePriority = 1000;
	static constexpr int c_iDebugDrawFlagId = 272899671;          // path finders
	static constexpr int c_iPathPointsDebugDrawFlagId = 23044924; // navigation

	oCK7EntityCpntMoveToSteeringSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntMoveToSteeringSettings>(); }

	~oCK7EntityCpntMoveToSteering() override;
	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	void StepUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// Nothing unless the request is attached; else the path searched anew.
	void _FindPath(oCVec3 const& from, oCVec3 const& to);
	// The path's second point; without a path the target (straight moves
	// on) or the entity's own position.
	oCVec3 _GetNextPathPoint() const;
	// Without a profile, or with a path of 0 or 2 points.
	bool _IsNextPathPointTheLast() const;
	void _ClearPath();
	// The wanted velocity at the position, flat toward the next point.
	oCVec3 _ComputePathTargetVelocity(oCVec3 const& position, float speed, float slowDownDistance) const;

	bool IsMoving() const { return m_bMoving; }
	oCVec3 const& GetSteering() const { return m_v3Steering; }
	oCVec3 GetTarget() const { return m_oTargetListener.GetValue().GetVec3(); }
	float GetSpeed() const { return m_oSpeedListener.GetValue().GetFloat(); }
	oCDetourRequest const& GetRequest() const { return m_oRequest; }
	oCEntityCpntPathfindingProfile* GetProfile() const { return m_pProfile; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnProfileNavMeshChanged(oCDetourNavMeshByTiles const* mesh);
	// No axis differs by more than d and the distance is at most d.
	bool _IsWithin(oCVec3 const& target, float d) const;
	void _Publish(oCVec3 const& steering);

	oCEntityCpntValueListener m_oSpeedListener;
	oCEntityCpntValueListener m_oTargetListener;
	oTEntityValueSignal m_oSteeringSignal;
	oTEntityValueSignal m_oArrivedSignal;
	oCEntityCpntPathfindingProfile* m_pProfile = nullptr;
	oCDetourRequest m_oRequest;
	oCVec3 m_v3Steering = oCVec3(0.f, 0.f, 0.f);
	bool m_bMoving = true; // false while idle after an arrival; set again at each activation
	bool m_bSubscribed = false;
};
