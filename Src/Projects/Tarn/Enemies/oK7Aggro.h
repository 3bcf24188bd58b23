#pragma once
// oCK7AggroSceneContext: the scene's combat arbiter. It decides which enemy
// attacks which hero, and when. Heroes carry an aggro target (slots per
// attacker type, an attack queue and a turn timer per type), fighting
// enemies an aggro attacker (oK7AggroTarget.h, oK7AggroAttacker.h). Each
// frame, as a scene step at priority 7010 (after line of sight, before the
// entity phases), it hands out attack turns per target and type, then puts
// every melee attacker on a slot of a circle around its target.
//
// What the enemy state machine and the hero use:
//     arbiter->AttackerAskToBeExitAggroMode(attacker); // detached from its target
//     attacker.ForceExitAggroMode();                   // the same, from the attacker
//     arbiter->GetTotalAttachedAttackerCount();        // enemies on the heroes (audio)
//     arbiter->ForceUpdateAllAttackerDetection();      // every attacker chooses again now
// Targets and attackers register themselves while they are active; an
// attacker is attached only through ComputeAttackerDetectedTarget (a free
// slot of its type on a detected hero) and detached when it leaves aggro,
// deactivates or its target does.
//
// Turns, per target and type, with the queue Q and the timer T: max =
// ceil(|Q| / ratio) attackers hold turns (the first max of Q); an idle head
// goes to the back and Q[max - 1] is asked to attack; T, set from the one
// that went back, runs down only while nobody is approaching:
//     three melee A, B, C, ratio 3  ->  frame 1: [B, C, A], B asked
//     B approaches (T stands), strikes, cools down, T runs out -> [C, A, B], C asked
// A head attacker out of control goes to the back at once. A ratio that is
// not above 0 counts as the smallest ratio: every attacker holds a turn.
//
// No settings, nothing saved. Main thread only; draws go through oK7Random().

#include "Basis/oGameScene.h"
#include "Kernel/Containers/oVector.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Threading/oScheduler.h"

class oCEntityCpntGpn;
class oCK7EntityCpntAggroAttacker;
class oCK7EntityCpntAggroTarget;
struct oSTime;

class oCK7AggroSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCK7AggroSceneContext, oIGameSceneContext, 279726994)
public:
	static constexpr int c_iUpdatePriority = 7010;
	static constexpr float c_fAlreadyAttachedScore = 1.5f;
	static constexpr float c_fLastTargetScore = 0.5f;

	struct oSGpnTargetPair
	{
		oCEntityCpntGpn* m_pGpn = nullptr;
		oCK7EntityCpntAggroTarget* m_pTarget = nullptr;
	};
	typedef oCTVector<oSGpnTargetPair> oTPairs;

	oCK7AggroSceneContext();
	oCK7AggroSceneContext(oCK7AggroSceneContext const&) = delete;
	oCK7AggroSceneContext& operator=(oCK7AggroSceneContext const&) = delete;
	// Frees both lists; the components are not touched.
	~oCK7AggroSceneContext() override;

	// The base, then the step (7010) into the scene's scheduler.
	void AddToScene(oIGameScene& scene) override;
	// The step out, then the base.
	void RemoveFromScene(oIGameScene& scene) override;

	// --- registration (by the components as they activate) -----------------------
	void RegisterAttacker(oCK7EntityCpntAggroAttacker& attacker);
	// Leaves aggro first; nothing for an attacker not registered.
	void UnregisterAttacker(oCK7EntityCpntAggroAttacker& attacker);
	void RegisterTarget(oCK7EntityCpntAggroTarget& target);
	// Detaches every attacker of the target first.
	void UnregisterTarget(oCK7EntityCpntAggroTarget& target);
	oCTVector<oCK7EntityCpntAggroAttacker*> const& GetAttackers() const { return m_aAttackers; }
	oCTVector<oCK7EntityCpntAggroTarget*> const& GetTargets() const { return m_aTargets; }

	// --- target assignment -------------------------------------------------------------
	// The node to attack among the detected ones (detection order), attaching
	// the attacker to its target; null when no detected target has a free
	// slot of the attacker's type (the attachment then stays as it was).
	oCEntityCpntGpn* ComputeAttackerDetectedTarget(oCK7EntityCpntAggroAttacker& attacker, oCTVector<oCEntityCpntGpn*> const& detected);
	// Drops the pairs whose target has no slot of its own for the type.
	void ComputeCanAttachTargetList(oCK7EntityCpntAggroAttacker const& attacker, oTPairs& pairs) const;
	// The best-scoring pair (null for none); displaced is always set to null:
	// no attacker takes another's place.
	oSGpnTargetPair const* ComputeBestTargetToAttach(
		oCK7EntityCpntAggroAttacker const& attacker, oTPairs const& pairs, oCK7EntityCpntAggroAttacker*& displaced) const;
	// Detached from its current target, if any.
	void AttackerAskToBeExitAggroMode(oCK7EntityCpntAggroAttacker& attacker);
	// Cleared, then the registered attackers with a target, in order.
	void ComputeAttackerInAggroList(oCTVector<oCK7EntityCpntAggroAttacker*>& list) const;
	void ForceUpdateAllAttackerDetection();
	unsigned GetDetectionPassCount() const { return m_uDetectionPasses; }

	// --- the leader ------------------------------------------------------------------
	// Only when there is none.
	void SetContextLeader(oCK7EntityCpntAggroAttacker& attacker);
	// Only when it is this one.
	void UnsetContextLeader(oCK7EntityCpntAggroAttacker& attacker);
	oCK7EntityCpntAggroAttacker* GetLeader() const { return m_pLeader; }
	// The leader's additional slots, 0 without a leader.
	int GetAdditionalWeakSlot() const;
	int GetAdditionalWeakOrStrongSlot() const;
	int GetAdditionalRangedSlot() const;

	// The attached attackers of every registered target.
	unsigned GetTotalAttachedAttackerCount() const;

	// --- the frame -------------------------------------------------------------------
	// Turns of Melee, Strong Melee, Ranged, then the slot positions.
	void _AggroUpdate(oSTime const& time);
	void ComputeCurrentFrameAttacksForType(int type, oSTime const& time);
	void ComputeCurrentFrameAttackersPosition();

	oCCallScheduleStep const& GetUpdateStep() const { return m_oUpdateStep; }

private:
	void _TurnsOfTarget(oCK7EntityCpntAggroTarget& target, int type, float delta);

	oCCallScheduleStep m_oUpdateStep;
	oCTVector<oCK7EntityCpntAggroAttacker*> m_aAttackers; // registration order; not owned
	oCTVector<oCK7EntityCpntAggroTarget*> m_aTargets;     // registration order; not owned
	oCK7EntityCpntAggroAttacker* m_pLeader = nullptr;     // not owned
	unsigned m_uDetectionPasses = 0;
	oTPairs m_aPairs;                                      // reused by the assignment
	oCTVector<oCK7EntityCpntAggroAttacker*> m_aCandidates; // reused by the slot step
};

// The arbiter of the component's scene: the game scene's, else the scene's
// context of that class; null without one.
oCK7AggroSceneContext* oK7FindAggroContext(oIEntityCpnt const& cpnt);
