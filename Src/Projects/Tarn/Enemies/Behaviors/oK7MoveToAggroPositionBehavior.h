#pragma once
// Walks the enemy to the slot the combat arbiter gave its aggro attacker,
// facing the target the controller knows of. The goal follows the slot only
// once the slot has moved farther than the leave distance from it, so small
// shifts of the ring do not restart the walk. A slot off the enemy's
// navigation mesh (the ring cuts into a wall) gives the mesh's nearest point
// as the goal, so that the walk ends where the enemy can stand. Without an
// aggro attacker on
// the controller the behaviour stays where it is (reported once per
// activation).

#include "Tarn/Enemies/oK7EnemyBehavior.h"

class oCK7EntityCpntAggroAttacker;

class oCK7EntityCpntMoveToAggroPositionEnemyBehaviorSettings : public oIK7EntityCpntEnemyBehaviorSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntMoveToAggroPositionEnemyBehaviorSettings, oIK7EntityCpntEnemyBehaviorSettings, 291204622)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
};

class oCK7EntityCpntMoveToAggroPositionEnemyBehavior : public oIK7EntityCpntEnemyBehavior
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntMoveToAggroPositionEnemyBehavior, oIK7EntityCpntEnemyBehavior, 291204621)
public:
	void PreUpdate(oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	oCK7EntityCpntAggroAttacker* GetAggroAttacker() const { return m_pAggroAttacker; }
	oCVec3 const& GetAggroGoal() const { return m_v3AggroGoal; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _TakeSlot(oCVec3 const& slot);

	oCK7EntityCpntAggroAttacker* m_pAggroAttacker = nullptr; // not owned
	oCVec3 m_v3AggroGoal = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3AggroSlot = oCVec3(0.f, 0.f, 0.f); // the slot the goal was taken from
};
