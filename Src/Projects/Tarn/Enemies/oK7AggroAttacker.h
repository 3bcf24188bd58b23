#pragma once
// oCK7EntityCpntAggroAttacker: the fighting enemy's side of the arbiter
// (oK7Aggro.h). An attack-position computer that knows its attacker type,
// lets the arbiter choose its target (a hero with a free slot of its type),
// keeps a line of sight to the heroes with a grace time, carries out the
// arbiter's attack requests through the enemy controller of its entity and
// holds its slot position on the target's circle.
//
// What the enemy state machine calls (oK7EnemyAggroAttacker.h, and):
//     attacker->ForceExitAggroMode();       // leaving combat: detached from its hero
//     attacker->GetCurrentAggroTarget();    // null: not attached
//     attacker->GetAggroPosition();         // where to stand in Aggro
//     attacker->IsLeaderType();
// Turn handling, each entity step (100): an attack request of the arbiter
// becomes SetStateAsMoveToAttack once the enemy is not incapacitated and
// has been hostile since it last entered Base (m_bWasHostile).
//
// Node test: a node's entity needs an active aggro target (PNJ attackers
// take any node); in Base and Alert a computer-driven hero is ignored; with
// the detector's line of sight asked, a ray from 1 m above the enemy to 1 m
// above the node is cast again only once either end moved more than 0.05,
// and a hero stays accepted 0.25 s after the line was lost.
//
// An entity without an enemy controller keeps the attacker inert (reported
// at Link): it never registers, detects or chooses. Main thread only.

#include "GameEntity/Move/oEntityCpntAttackPosComputer.h"
#include "Math/Vectors/oVec.h"
#include "Reflection/oMetaEnum.h"
#include "Tarn/Enemies/oK7EnemyAggroAttacker.h"

class oCK7AggroSceneContext;
class oCK7EntityCpntAggroTarget;
class oCK7EntityCpntCrazyEnemyController;

struct oEK7AttackerType
{
	enum EType : int
	{
		NoAggro = 0,
		Melee = 1,
		StrongMelee = 2,
		Ranged = 3,
		Special = 4,
		Leader = 5,
		PNJ = 6,
		Count = 7,
	};
	static constexpr unsigned c_uFirstValueId = 280254486u;
	static bool IsValid(int value) { return value >= 0 && value < Count; }
	// Melee, Strong Melee and Ranged are attached to targets.
	static bool IsAttached(int value) { return value == Melee || value == StrongMelee || value == Ranged; }
	// Empty for a value outside the table.
	static oCTStr<char> GetLabel(int value);
};

// The enumeration's own id sits just before its first value's.
oDECLARE_ENUM(oEK7AttackerType::EType, 280254485u)

class oCK7EntityCpntAggroAttackerSettings : public oCEntityCpntAttackPosComputerSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntAggroAttackerSettings, oCEntityCpntAttackPosComputerSettings, 279966453)
public:
	static constexpr unsigned c_uMinor = 4;

	oCK7EntityCpntAggroAttackerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	// The base, then the type (1), the three additional slots (2), the time
	// after an attack (3), the multi-attack chance (4). A type outside
	// [0, 7) is refused.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oEK7AttackerType::EType m_eAttackerType = oEK7AttackerType::Melee;
	int m_iAdditionalWeakSlot = 0;                                      // while this attacker leads the scene
	int m_iAdditionalWeakOrStrongSlot = 0;                              // likewise
	int m_iAdditionalRangedSlot = 0;                                    // likewise
	oCEntityCpntValuePicker m_oTimeAfterPreviousAggroAttackValuePicker; // float 0.5 [Units: s]
	oCEntityCpntValuePicker m_oMultiAggroAttackChanceValuePicker;       // float 0.15 [Limit: 0..1]
};

class oCK7EntityCpntAggroAttacker : public oCEntityCpntAttackPosComputer, public oIK7EnemyAggroAttacker
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntAggroAttacker, oCEntityCpntAttackPosComputer, 279966454)
public:
	static constexpr int c_iTargetIsGorvaldSignalId = 303051414; // bool
	static constexpr float c_fSightLostTime = 100.f;             // [Units: s] at creation
	static constexpr float c_fSightGraceTime = 0.25f;            // [Units: s]
	static constexpr float c_fSightMoveThreshold = 0.05f;        // [Units: m]
	static constexpr float c_fSightHeight = 1.f;                 // [Units: m]
	static constexpr float c_fSwitchTargetMargin = 1.f;          // [Units: m] horizontal

	oCK7EntityCpntAggroAttackerSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntAggroAttackerSettings>(); }

	void Link() override;
	void Unlink() override;
	// The base step, then the pending attack request.
	void StepUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	void _UpdateCurrentTarget() override;

	// --- what the arbiter asks (virtual: tests stand in for the enemy) ------------
	virtual bool IsInControl() const;
	// Moving to attack, attacking or in the attack cooldown.
	virtual bool IsMovingToAttackOrIsAttackingOrIsInAttackCooldown() const;
	virtual bool IsStateMoveToAttack() const;
	virtual void RequestAttack() { m_bAttackRequested = true; }
	bool IsAttackRequested() const { return m_bAttackRequested; }
	// The pending request is dropped (its enemy took it another way).
	void ClearAttackRequest() { m_bAttackRequested = false; }
	float GetTimeAfterPreviousAggroAttack() const { return m_oTimeAfterPreviousAggroAttackListener.GetValue().GetFloat(); }
	float GetMultiAggroAttackChance() const { return m_oMultiAggroAttackChanceListener.GetValue().GetFloat(); }

	// --- attachment ------------------------------------------------------------------
	oEK7AttackerType::EType GetAttackerType() const { return Settings().m_eAttackerType; }
	bool IsLeaderType() const { return GetAttackerType() == oEK7AttackerType::Leader; }
	// current = target; last = target when not null.
	void SetCurrentAggroTarget(oCK7EntityCpntAggroTarget* target);
	oCK7EntityCpntAggroTarget* GetCurrentAggroTarget() const { return m_pCurrentAggroTarget; }
	oCK7EntityCpntAggroTarget* GetLastAggroTarget() const { return m_pLastAggroTarget; }
	void _ForgetLastAggroTarget() { m_pLastAggroTarget = nullptr; }
	void SetAggroPosition(oCVec3 const& position) { m_v3AggroPosition = position; }
	oCVec3 const& GetAggroPosition() const { return m_v3AggroPosition; }
	// --- what the enemy controller asks -------------------------------------------------
	// When attached: the arbiter detaches it.
	void ForceExitAggroMode() override;
	bool HasCurrentAggroTarget() const override { return m_pCurrentAggroTarget != nullptr; }
	bool IsLeaderAttacker() const override { return IsLeaderType(); }
	float GetApproachOffset() const override { return Settings().m_fApproachOffset; }
	// A new ray at the next test, the target chosen again and published.
	void ForceUpdateDetection();
	// A Leader-type attacker leads when nobody does.
	void SetAsContextLeader();
	void UnsetAsContextLeader();

	// --- read access ---------------------------------------------------------------------
	oCK7EntityCpntCrazyEnemyController* GetEnemyController() const { return m_pEnemyController; }
	oCK7AggroSceneContext* GetAggroSceneContext() const { return m_pAggroSceneContext; }
	bool IsLineOfSightClear() const { return m_bLineOfSightClear; }
	oCVec3 const& GetSightFrom() const { return m_v3SightFrom; }
	oCVec3 const& GetSightTo() const { return m_v3SightTo; }
	float GetBrannicSightLostTime() const { return m_fBrannicSightLostTime; }
	float GetGorvaldSightLostTime() const { return m_fGorvaldSightLostTime; }
	unsigned GetRayCastCount() const { return m_uRayCasts; }
	bool TestIsAggroTargetValidAndPhysicLineOfSight(oCGlobalPositioningNode const& node);

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _PublishTargetIsGorvald(oCEntityCpntGpn const& chosen);

	oCVec3 m_v3SightFrom = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3SightTo = oCVec3(0.f, 0.f, 0.f);
	bool m_bLineOfSightClear = false;
	float m_fBrannicSightLostTime = c_fSightLostTime;                 // [Units: s]
	float m_fGorvaldSightLostTime = c_fSightLostTime;                 // [Units: s]
	oCK7EntityCpntCrazyEnemyController* m_pEnemyController = nullptr; // not owned
	bool m_bAttackRequested = false;
	oCK7AggroSceneContext* m_pAggroSceneContext = nullptr;      // while active
	oCK7EntityCpntAggroTarget* m_pCurrentAggroTarget = nullptr; // not owned
	oCK7EntityCpntAggroTarget* m_pLastAggroTarget = nullptr;    // compared, never read through
	oCEntityCpntValueListener m_oTimeAfterPreviousAggroAttackListener;
	oCEntityCpntValueListener m_oMultiAggroAttackChanceListener;
	oTEntityValueSignal m_oTargetIsGorvaldSignal;
	oCVec3 m_v3AggroPosition = oCVec3(0.f, 0.f, 0.f);
	unsigned m_uRayCasts = 0;
	oCTVector<oCEntityCpntGpn*> m_aDetectedNodes; // reused each step
};
