#pragma once
// An idle enemy wandering: every wander period (10 s) a random point of a
// rectangle, the area size around where the enemy was linked or, when the
// settings name a combat arena, the arena's world limits; after reaching a
// point the next one comes at most the wait later. Points lie at height 0.
// Two draws a point, x then z, through the enemies' random source.

#include "Engine/Pointers/oGoPtr.h"
#include "Math/Geometry/oBox.h"
#include "Tarn/Enemies/oK7EnemyBehavior.h"

class oCK7CombatArenaGo;

class oCK7EntityCpntWanderEnemyBehaviorSettings : public oIK7EntityCpntEnemyBehaviorSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntWanderEnemyBehaviorSettings, oIK7EntityCpntEnemyBehaviorSettings, 274538616)
public:
	static constexpr unsigned c_uMinor = 1;
	static char const* const c_szOldClassName; // "oCK7EntityCpntWanderSettings"

	oCK7EntityCpntWanderEnemyBehaviorSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, the centre, the size, the wait, then (minor 1 on) the arena.
	// Sizes or a wait that are negative or not numbers are reported and
	// taken as 0.
	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCVec3 m_v3AreaCenter = oCVec3(0.f, 0.f, 0.f); // drawn only
	oCVec2 m_v2AreaSize = oCVec2(1.f, 1.f);        // [Limit: >= 0] [Units: m] along x, along z
	float m_fWaitAfterReached = 2.f;               // [Limit: >= 0] [Units: s]
	float m_fWanderPeriod = 10.f;                  // [Units: s] never stored
	oCTGoPtr<oCK7CombatArenaGo> m_oArena;
};

class oCK7EntityCpntWanderEnemyBehavior : public oIK7EntityCpntEnemyBehavior
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntWanderEnemyBehavior, oIK7EntityCpntEnemyBehavior, 274538618)
public:
	oCK7EntityCpntWanderEnemyBehaviorSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntWanderEnemyBehaviorSettings>(); }
	void Link() override;
	void PreUpdate(oSTime const& time) override;
	void TargetLocationReached() override;
	void ComputeWander(oSTime const& time);
	float GetWanderTimer() const { return m_fWanderTimer; }

private:
	oCVec2 m_v2HomeXZ = oCVec2(0.f, 0.f);
	oCK7CombatArenaGo* m_pArena = nullptr; // not owned; kept once found
	float m_fWanderTimer = 0.f;            // [Units: s]
};
