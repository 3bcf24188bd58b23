#pragma once
// oIK7EnemyAggroAttacker: what the enemy controller's state machine asks of
// the aggro attacker beside it. The attacker component mixes it in; the
// controller finds it behind its aggro-attacker link at Link and keeps
// only this view of it, so its states do not depend on how turns are
// arbitrated.
//
//     if (oIK7EnemyAggroAttacker* attacker = controller.GetAggroAttacker())
//         attacker->ForceExitAggroMode();     // leaves the arbiter's queues
//
// The attacker's published values (target found, in range, target
// position, attack position and direction) stay value signals. Main
// thread only.

class oCEntity;

class oIK7EnemyAggroAttacker
{
public:
	// Detached from its aggro target, when attached; nothing otherwise.
	virtual void ForceExitAggroMode() = 0;
	// A hero's aggro target holds the attacker in one of its queues.
	virtual bool HasCurrentAggroTarget() const = 0;
	// A leader never attaches: it keeps moving to attack without a target.
	virtual bool IsLeaderAttacker() const = 0;
	// [Units: m] the horizontal distance at which it stops short of its target.
	virtual float GetApproachOffset() const = 0;

protected:
	~oIK7EnemyAggroAttacker() = default;
};
