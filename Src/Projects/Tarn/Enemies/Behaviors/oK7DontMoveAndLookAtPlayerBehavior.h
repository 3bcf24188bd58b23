#pragma once
// Stands still and, in combat, turns towards the hero by at most the
// maximum turn angle a frame, on the shorter side (positive at exactly a
// half turn).

#include "Tarn/Enemies/oK7EnemyBehavior.h"


class oCK7EntityCpntDontMoveAndLookAtPlayerEnemyBehaviorSettings : public oIK7EntityCpntEnemyBehaviorSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntDontMoveAndLookAtPlayerEnemyBehaviorSettings, oIK7EntityCpntEnemyBehaviorSettings, 280311430)
public:
	static constexpr unsigned c_uMinor = 0;
	oIMetaClass const* GetCpntMetaClass() const override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// The base, then the angle; one that is negative or not a number is
	// reported and the default kept.
	bool Serialize(oISerializer& s) override;
	float m_fMaxTurnAngle = 6.2831855f; // [Limit: >= 0] [Units: rad] per frame
};

class oCK7EntityCpntDontMoveAndLookAtPlayerEnemyBehavior : public oIK7EntityCpntEnemyBehavior
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntDontMoveAndLookAtPlayerEnemyBehavior, oIK7EntityCpntEnemyBehavior, 280311425)
public:
	oCK7EntityCpntDontMoveAndLookAtPlayerEnemyBehaviorSettings const& Settings() const
	{
		return GetSettingsAs<oCK7EntityCpntDontMoveAndLookAtPlayerEnemyBehaviorSettings>();
	}
	void PreUpdate(oSTime const& time) override;

protected:
	void InternActivate() override;
};
