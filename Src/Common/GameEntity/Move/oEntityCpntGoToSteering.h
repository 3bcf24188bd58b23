#pragma once
// Go-to steering: every entity step publishes a steering vector (from the
// entity's velocity to the wanted one, over the speed) and whether the
// entity has arrived; it does not move the entity. With a linked
// path-finding profile the wanted velocity follows a path re-planned every
// pre-update on the profile's mesh; without one, or while no path exists,
// it heads straight for the target (or nowhere when straight moves are off).
// Arrival is horizontal, as the steering is: within the arrival radius in
// X and Z, the height within the profile's end extent (the arrival radius
// without a profile). A target that is not a number publishes a zero
// steering and is never searched. Main thread only.

#include "Detour/Requests/oDetourRequest.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"

class oCEntityCpntPathfindingProfile;
class oCDetourNavMeshByTiles;

class oCEntityCpntGoToSteeringSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGoToSteeringSettings, oIEntityCpntSettings, 270029442)
public:
	static constexpr unsigned c_uMinor = 2;

	oCEntityCpntGoToSteeringSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 350; }
	// Profile, speed, slow-down, target, arrival radius, then deactivate on
	// arrival (minor 1 on) and straight moves (minor 2 on).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntPicker m_oProfilePicker;       // path-finding profile settings; may stay empty
	oCEntityCpntValuePicker m_oSpeed;          // float, 5 [Limit: >= 0] [Units: m/s]
	float m_fSlowDownDistance = 0.f;           // [Units: m] the last leg slows within it; <= 0: never
	oCEntityCpntValuePicker m_oTargetPosition; // vec3, (0, 0, 0) [Units: m] world space
	float m_fArrivalRadius = 0.2f;             // [Limit: >= 0] [Units: m]
	bool m_bDeactivateOnArrival = false;
	bool m_bMoveStraightWithoutPath = true;
};

class oCEntityCpntGoToSteering : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGoToSteering, oIEntityCpnt, 270029445)
public:
	static constexpr int c_iSteeringSignalId = 270028656;
	static constexpr int c_iArrivalSignalId = 270028657;
	static constexpr int c_iUpdatePriority = 1000;

	oCEntityCpntGoToSteeringSettings const& Settings() const { return GetSettingsAs<oCEntityCpntGoToSteeringSettings>(); }

	~oCEntityCpntGoToSteering() override;
	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	void StepUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	bool _IsAtDestination() const;
	// The found path's length; 0 without a request or a path.
	float GetPathLength() const;
	void _ClearPath();

	// At the entity position p with speed s and slow-down distance d.
	oCVec3 ComputeWantedVelocity(oCVec3 const& p, float s, float d) const;
	oCVec3 const& GetSteering() const { return m_v3Steering; }
	oCVec3 GetTarget() const { return m_oTargetListener.GetValue().GetVec3(); }
	oCDetourRequest const& GetRequest() const { return m_oRequest; }
	oCEntityCpntPathfindingProfile* GetProfile() const { return m_pProfile; }
	// Whether a pre-update has run since the activation: before it, no path
	// was searched yet, so the lack of one says nothing.
	bool HasSearched() const { return m_bSearched; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnNavMeshChange(oCDetourNavMeshByTiles const* mesh);
	// The next point to head for; false when there is none.
	bool _NextPoint(oCVec3& out, bool& last) const;

	oCEntityCpntValueListener m_oSpeedListener;
	oCEntityCpntValueListener m_oTargetListener;
	oTEntityValueSignal m_oSteeringSignal;
	oTEntityValueSignal m_oArrivalSignal;
	oCEntityCpntPathfindingProfile* m_pProfile = nullptr;
	oCDetourRequest m_oRequest;
	oCVec3 m_v3Steering = oCVec3(0.f, 0.f, 0.f);
	bool m_bSearched = false;
};

// Every coordinate finite.
bool oIsFinitePoint(oCVec3 const& v);
