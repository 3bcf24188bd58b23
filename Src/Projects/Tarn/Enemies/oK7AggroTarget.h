#pragma once
// oCK7EntityCpntAggroTarget: what a hero offers the enemies. Slots per
// attacker type (weak melee, strong melee, ranged, each widened by the
// scene's leader), the attack queue and turn timer of each type the
// arbiter (oK7Aggro.h) runs, and the angle of the circle of melee slots.
//
//     W, S, R own slots; aW, aS, aR the leader's; nW, nS, nR attached
//     weak remainder           max(0, W + aW - nW)
//     weak-and-strong          S + aS - nS - max(0, nW - W - aW)   (may be < 0)
//     ranged                   R + aR - nR                         (may be < 0)
//     free for Melee           weak + weak-and-strong
//     default (3, 2, 2): five Melee fill it, a sixth finds nothing
// Every query answers 0 while the component has no arbiter, and the free
// slots are 0 while it needs player input and the player has none (its
// attackers are then dropped at its next pre-update).
//
// Pre-update 1000. The queues hold attackers in attachment order; they are
// not owned. Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Kernel/Containers/oVector.h"

class oCK7AggroSceneContext;
class oCK7EntityCpntAggroAttacker;

class oCK7EntityCpntAggroTargetSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntAggroTargetSettings, oIEntityCpntSettings, 279966451)
public:
	// Minor 1 stores the ratio as an integer.
	static constexpr unsigned c_uMinor = 3;

	oCK7EntityCpntAggroTargetSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	// Weak (0), strong, ranged, ratio (1), circle size (2), need input (3).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntValuePicker m_oNbWeakMeleeSlotValuePicker;        // int 3
	oCEntityCpntValuePicker m_oNbStrongMeleeSlotValuePicker;      // int 2
	oCEntityCpntValuePicker m_oNbRangedSlotValuePicker;           // int 2
	oCEntityCpntValuePicker m_oAttackerPerAttackRatioValuePicker; // float 3 [Limit: > 0] attached per turn
	oCEntityCpntValuePicker m_oAggroCircleSizeValuePicker;        // float 2 [Units: m]
	oCEntityCpntValuePicker m_oNeedPlayerInputValuePicker;        // bool false
};

class oCK7EntityCpntAggroTarget : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntAggroTarget, oIEntityCpnt, 279966452)
public:
	static constexpr int c_iPreUpdatePriority = 1000;
	static constexpr unsigned c_uTypeCount = 7;
	typedef oCTVector<oCK7EntityCpntAggroAttacker*> oTQueue;

	oCK7EntityCpntAggroTargetSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntAggroTargetSettings>(); }

	void Link() override;
	void Unlink() override;
	// The circle angle, then the attackers dropped when input is needed and
	// missing.
	void PreUpdate(oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// --- slots -------------------------------------------------------------------
	int GetNbRemainingWeakMeleeAttackerSlot() const;
	int GetNbWeakAttackerUsingStrongAttackerSlot() const;
	int GetNbRemainingWeakAndStrongMeleeAttackerSlot() const;
	int GetNbRemainingRangedAttackerSlot() const;
	int GetNbFreeSlotForAttackerType(int type) const;
	// Own slots only (no leader's).
	int GrabNbSlotForAttackerType(int type) const;
	// ceil(queue / ratio), at most the queue's size; a ratio not above 0
	// (or not a number) gives the queue's size.
	int ComputeMaxAttackingAttackerForType(int type) const;
	float GetAggroCircleSize() const;
	float GetAttackerPerAttackRatio() const { return m_oAttackerPerAttackRatioListener.GetValue().GetFloat(); }
	bool NeedsPlayerInput() const { return m_oNeedPlayerInputListener.GetValue().GetBool(); }
	unsigned GetAttachedAttackerCount() const;

	// --- attachment --------------------------------------------------------------------
	// Nothing when attached here already; detached from another target first.
	void AttachAttackerToTarget(oCK7EntityCpntAggroAttacker& attacker);
	void DetachAttackerFromTarget(oCK7EntityCpntAggroAttacker& attacker);
	// Each queue from its last attacker to its first.
	void DetachAllAttackerFromTarget();
	bool IsAttackerAttachedToTarget(oCK7EntityCpntAggroAttacker const& attacker) const;
	float ComputeDistBetweenTargetAndAttacker(oCK7EntityCpntAggroAttacker const& attacker) const;

	// --- what the arbiter runs -----------------------------------------------------------
	// Empty for a type outside [0, 7).
	oTQueue& GrabQueue(int type);
	oTQueue const& GetQueue(int type) const;
	float& GrabAttackTimer(int type);
	float GetAttackTimer(int type) const;
	float GetAggroCircleAngle() const { return m_fAggroCircleAngle; }
	oCK7AggroSceneContext* GetAggroSceneContext() const { return m_pAggroSceneContext; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	bool _PlayerHasInput() const;

	oCEntityCpntValueListener m_oNbWeakMeleeSlotListener;
	oCEntityCpntValueListener m_oNbStrongMeleeSlotListener;
	oCEntityCpntValueListener m_oNbRangedSlotListener;
	oCEntityCpntValueListener m_oAttackerPerAttackRatioListener;
	oCEntityCpntValueListener m_oAggroCircleSizeListener;
	oCEntityCpntValueListener m_oNeedPlayerInputListener;
	oCK7AggroSceneContext* m_pAggroSceneContext = nullptr; // while active
	oTQueue m_aAttachedAttackers[c_uTypeCount];
	float m_afAttackTimer[c_uTypeCount] = {};
	float m_fAggroCircleAngle = 0.f; // [Units: rad] of slot 0
	oTQueue m_aNoQueue;              // stays empty
	float m_fNoTimer = 0.f;
};
