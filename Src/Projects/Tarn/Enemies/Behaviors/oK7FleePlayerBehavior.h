#pragma once
// Runs away from the controller's alert position: flees until farther than
// the safe distance (the base's reach distance, 3D), then stands facing away
// until the threat comes closer than the alarm distance (the base's leave
// distance). Flee targets lie on a circle of the safe distance plus 0.5 m
// around the threat: straight away first, then turned by -a and +a about
// +y in angle steps up to the far side, the first with a path on the
// enemy's navigation mesh taken; searches are at least the replan delay
// apart. In a scene without navigation meshes the straight-away point is
// taken every frame. An enemy standing exactly on the threat flees along
// its facing.

#include "Tarn/Enemies/oK7EnemyBehavior.h"

class oCK7EntityCpntFleePlayerEnemyBehaviorSettings : public oIK7EntityCpntEnemyBehaviorSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntFleePlayerEnemyBehaviorSettings, oIK7EntityCpntEnemyBehaviorSettings, 282734935)
public:
	static constexpr unsigned c_uMinor = 1;
	static char const* const c_szOldClassName; // "oCK7EntityCpntFleePlayerSettings"
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, then (minor 1 on) the step and the delay. A step that is not
	// positive or not a number leaves the behaviour with the straight-away
	// candidate only; a negative delay is taken as 0; both reported.
	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;

	float m_fAngleStep = 0.5235988f; // [Limit: > 0] [Units: rad]
	float m_fReplanDelay = 1.f;      // [Limit: >= 0] [Units: s]
};

class oCK7EntityCpntFleePlayerEnemyBehavior : public oIK7EntityCpntEnemyBehavior
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntFleePlayerEnemyBehavior, oIK7EntityCpntEnemyBehavior, 282734936)
public:
	static constexpr float c_fFleeMargin = 0.5f; // [Units: m] beyond the safe distance
	static constexpr float c_fOnThreat = 1e-3f;  // [Units: m] across: standing on the threat
	oCK7EntityCpntFleePlayerEnemyBehaviorSettings const& Settings() const
	{
		return GetSettingsAs<oCK7EntityCpntFleePlayerEnemyBehaviorSettings>();
	}
	void PreUpdate(oSTime const& time) override;
	float GetReplanTimer() const { return m_fReplanTimer; }
	// The candidates asked in the last search, in order (for the tests and debug drawing).
	unsigned GetCandidateCount() const { return m_uCandidates; }

protected:
	void InternActivate() override;
	// A path on the enemy's mesh from to (no profile or mesh: none).
	virtual bool _HasPath(oCVec3 const& from, oCVec3 const& to);
	// The scene's navigation world holds a mesh.
	virtual bool _HasNavMeshes() const;

private:
	float m_fReplanTimer = 0.f; // [Units: s]
	unsigned m_uCandidates = 0;
};
