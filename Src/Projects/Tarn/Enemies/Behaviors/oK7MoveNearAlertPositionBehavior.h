#pragma once
// Walks the enemy to its controller's alert position (followed as the
// controller moves it) and, once there, turns it to a new random direction
// every look-around period, each turn a draw of a whole turn about +Y from
// the last look-around direction (world +Z at first; kept across
// activations). Off by itself outside the Alert state.

#include "Tarn/Enemies/oK7EnemyBehavior.h"

class oCK7EntityCpntMoveNearAlertPositionEnemyBehaviorSettings : public oIK7EntityCpntEnemyBehaviorSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntMoveNearAlertPositionEnemyBehaviorSettings, oIK7EntityCpntEnemyBehaviorSettings, 279621385)
public:
	static constexpr unsigned c_uMinor = 1;
	static char const* const c_szOldClassName; // "oCK7EntityCpntMoveNearAlertPositionSettings"
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, then the period (minor 1 on); a negative period or one that
	// is not a number is reported and taken as 0.
	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;

	float m_fLookAroundPeriod = 0.5f; // [Limit: >= 0] [Units: s]
};

class oCK7EntityCpntMoveNearAlertPositionEnemyBehavior : public oIK7EntityCpntEnemyBehavior
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntMoveNearAlertPositionEnemyBehavior, oIK7EntityCpntEnemyBehavior, 279621378)
public:
	oCK7EntityCpntMoveNearAlertPositionEnemyBehaviorSettings const& Settings() const
	{
		return GetSettingsAs<oCK7EntityCpntMoveNearAlertPositionEnemyBehaviorSettings>();
	}
	void PreUpdate(oSTime const& time) override;
	oCVec3 const& GetLookAroundDirection() const { return m_v3LookAroundDirection; }

protected:
	void InternActivate() override;

private:
	float m_fLookAroundTimer = 0.f; // [Units: s]
	oCVec3 m_v3LookAroundDirection = oCVec3(0.f, 0.f, 1.f);
};
