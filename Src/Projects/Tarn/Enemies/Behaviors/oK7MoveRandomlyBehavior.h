#pragma once
// Meanders: a heading steered by a random turn acceleration within its
// bound, the turn speed within its own, the target one metre ahead every
// frame. Needs a look-at component on the entity; without one every
// activation is undone at once.

#include "Tarn/Enemies/oK7EnemyBehavior.h"

class oCK7EntityCpntMoveRandomlyEnemyBehaviorSettings : public oIK7EntityCpntEnemyBehaviorSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntMoveRandomlyEnemyBehaviorSettings, oIK7EntityCpntEnemyBehaviorSettings, 287938280)
public:
	static constexpr unsigned c_uMinor = 2;
	static char const* const c_szOldClassName; // "oCK7EntityCpntMoveRandomlySettings"
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, the turn speed (minor 1 on), the acceleration (2 on); a bound
	// that is negative or not a number is reported and taken as 0.
	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;

	float m_fMaxTurnSpeed = 3.1415927f;     // [Limit: >= 0] [Units: rad/s]
	float m_fTurnAcceleration = 3.1415927f; // [Limit: >= 0] [Units: rad/s²]
};

class oCK7EntityCpntMoveRandomlyEnemyBehavior : public oIK7EntityCpntEnemyBehavior
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntMoveRandomlyEnemyBehavior, oIK7EntityCpntEnemyBehavior, 287938281)
public:
	oCK7EntityCpntMoveRandomlyEnemyBehaviorSettings const& Settings() const
	{
		return GetSettingsAs<oCK7EntityCpntMoveRandomlyEnemyBehaviorSettings>();
	}
	void PreUpdate(oSTime const& time) override;
	float GetHeading() const { return m_fHeading; }
	float GetTurnSpeed() const { return m_fTurnSpeed; }

protected:
	void InternActivate() override;

private:
	float m_fHeading = 0.f;   // [Units: rad]
	float m_fTurnSpeed = 0.f; // [Units: rad/s]
};
