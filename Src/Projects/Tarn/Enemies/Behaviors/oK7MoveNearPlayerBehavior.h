#pragma once
// Keeps the enemy on a ring around the target position its controller knows
// (the hero), facing it: the base's reach distance is the ring's inner
// radius, its leave distance the outer one. Outside the ring the enemy walks
// to the ring's middle on the line from the target through itself; inside
// it settles where it stands, with a 0.2 m hysteresis once settled. Off by
// itself once the controller is out of combat. The leader walks the same
// ring step (oK7RingStep).

#include "Tarn/Enemies/oK7EnemyBehavior.h"

class oCK7EntityCpntMoveNearPlayerEnemyBehaviorSettings : public oIK7EntityCpntEnemyBehaviorSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntMoveNearPlayerEnemyBehaviorSettings, oIK7EntityCpntEnemyBehaviorSettings, 279621406)
public:
	static char const* const c_szOldClassName; // "oCK7EntityCpntMoveNearPlayerSettings"
	oIMetaClass const* GetCpntMetaClass() const override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
};

class oCK7EntityCpntMoveNearPlayerEnemyBehavior : public oIK7EntityCpntEnemyBehavior
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntMoveNearPlayerEnemyBehavior, oIK7EntityCpntEnemyBehavior, 279621402)
public:
	static constexpr float c_fSettledMargin = 0.2f; // [Units: m]
	void PreUpdate(oSTime const& time) override;

protected:
	void InternActivate() override;
};

// The ring step around target of the behaviour, radii inner and outer (an
// inner radius above the outer one is taken as the outer). An enemy standing
// exactly on the target takes its own facing as the way out.
void oK7RingStep(oIK7EntityCpntEnemyBehavior& behavior, oCVec3 const& target, float inner, float outer);
