#pragma once
// Stands still, faces the hero in combat and sends its controller to the
// attack state whenever the attack cooldown is over (every such frame).

#include "Tarn/Enemies/oK7EnemyBehavior.h"


class oCK7EntityCpntLookAtPlayerAndLaunchAttackEnemyBehaviorSettings : public oIK7EntityCpntEnemyBehaviorSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntLookAtPlayerAndLaunchAttackEnemyBehaviorSettings, oIK7EntityCpntEnemyBehaviorSettings, 280312177)
public:
	static constexpr unsigned c_uMinor = 0;
	oIMetaClass const* GetCpntMetaClass() const override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
};

class oCK7EntityCpntLookAtPlayerAndLaunchAttackEnemyBehavior : public oIK7EntityCpntEnemyBehavior
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntLookAtPlayerAndLaunchAttackEnemyBehavior, oIK7EntityCpntEnemyBehavior, 280312178)
public:
	void PreUpdate(oSTime const& time) override;

protected:
	void InternActivate() override;
};
