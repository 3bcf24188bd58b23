#pragma once
// The stored form of an enemy's controller: one state component per state
// of its state machine, the feedback components it switches at its key
// moments, its sibling links (aggro attacker, physics, steerings, spawners,
// detectors) and its tunable numbers as value pickers, so another component
// can drive them. Stored by position after the game hittable's settings,
// each field from the minor that brought it; obsolete items of older files
// are read and dropped.
//
//     oCK7EntityCpntCrazyEnemyControllerSettings s;
//     s.m_oBaseStateCpnt.SetCpntName("Idle");      // switched on in Base
//     s.m_oAttackCooldown.GrabDefaultValue().SetValue(2.f);
//
// An enemy needs a hit-point component and a physics component beside the
// controller: GameCheck reports a template without either as an error, and
// such a controller stays inert. Main thread only.

#include "GameEntity/Spawning/oEntityLocators.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"

// The controller's links, in stored order: index into CollectLinks.
struct oSK7EnemyLink
{
	enum EType : unsigned
	{
		BaseState,
		MoveToAttackState,
		AttackState,
		StunState,
		HittedState,
		IcedState,
		AlertState,
		TargetFoundState,
		IceEffect,
		Alerted,
		AggroState,
		AggroAttacker,
		ParryingState,
		ReceivedHit,
		ReceivedDamage,
		KnowPlayerPos,
		OnFireState,
		FlyingState,
		ThrowedState,
		AbsenceState,
		CollisionVolume,
		FlyReachedTop,
		FlyOver,
		ThrowBounce,
		ThrowOver,
		FlyingCrossSpawner,
		DeadState,
		ThrowTargetDetector,
		ShieldSpawner,
		ThrowAttack,
		ParryDamage,
		SurprisedState,
		Vulnerable,
		CarriedState,
		ThrowTargetDetector2,
		ForcedToMoveState,
		CinematicMoveToState,
		CinematicPlayAnimState,
		CinematicGoToSteering,
		HealthBuff,
		SpeedBuff,
		EntitySleepState,
		Physic,
		AttackInterrupted,
		DeathPoseFallback,
		IceMelted,
		PathCheckGoToSteering,
		OffNavMesh,
		FleeingState,
		ShoesGraphic,
		NoShoesGraphic,
		NoShoesSpawner,
		Count
	};
};

// The controller's value links, in stored order: index into CollectLinks.
struct oSK7EnemyValue
{
	enum EType : unsigned
	{
		AttackCooldown,
		BaseSpeedCoeff,
		AlertDecreaseTime,
		AlertIncreaseTime,
		AlertDistance,
		AlertNearCoeff,
		ReservedFlag,
		PlayHitReaction,
		CanBurn,
		FlyDuration,
		FlyUpSpeed,
		BounceDamage,
		ThrowMaxBounces,
		ThrowSpeed,
		FlyDownSpeed,
		RethrowSpeedGain,
		FlyMaxDistance,
		ThrowTouchComboIncrement,
		StunExtension,
		ThrowMaxSnaps,
		ShieldEjectSpeed,
		VulnerableAbsenceTime,
		VulnerableBumpTimeCoeff,
		VulnerableBumpCoeff,
		VulnerableComboGauge,
		Grabbable,
		JoinCombatMode,
		KillBumpCoeff,
		AttackCountBeforeCooldown,
		TargetPredictionChance,
		TargetPredictionPerDistance,
		TargetPredictionOffset,
		ThrowValue,
		ThrowSpeedUpgraded,
		ThrowValueUpgraded,
		FallAbsenceTime,
		SleepDistance,
		SlipFollowRateMoving,
		SlipFollowRateStill,
		SlipSlopeAccel,
		SlipMinSpeed,
		SlipMaxSpin,
		HitSlipSpeed,
		SlipMaxAngle,
		IgnoreStun,
		SkipPathFindingCheck,
		CanBeStunned,
		IsWaveEnemy,
		ParryAngle,
		FleeDuration,
		NoShoesChance,
		Count
	};
};

class oCK7EntityCpntCrazyEnemyControllerSettings : public oCK7EntityCpntHittableSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCrazyEnemyControllerSettings, oCK7EntityCpntHittableSettings, 274522181)
public:
	static constexpr unsigned c_uMinor = 64;

	oCK7EntityCpntCrazyEnemyControllerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	// The hittable's part, then every field by position. A refused record
	// (truncated, a value of the wrong kind) leaves the plain numbers as
	// they were.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// An error for a template without a hit-point or a physics component.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;

	// The pickers in stored order, indexed by oSK7EnemyLink and oSK7EnemyValue.
	void CollectLinks(oCEntityCpntPicker const* (&links)[oSK7EnemyLink::Count],
		oCEntityCpntValuePicker const* (&values)[oSK7EnemyValue::Count]) const;

	oCEntityCpntPicker m_oBaseStateCpnt;
	oCEntityCpntPicker m_oMoveToAttackStateCpnt;
	oCEntityCpntPicker m_oAttackStateCpnt;
	oCEntityCpntPicker m_oStunStateCpnt;
	oCEntityCpntPicker m_oHittedStateCpnt;
	oCEntityCpntPicker m_oIcedStateCpnt;
	oCEntityCpntPicker m_oAlertStateCpnt;
	oCEntityCpntPicker m_oTargetFoundStateCpnt;
	oCEntityCpntPicker m_oIceEffectCpnt;
	oCEntityCpntPicker m_oAlertedCpnt;
	oCEntityCpntValuePicker m_oAttackCooldown;    // float 5 [Units: s]
	oCEntityCpntValuePicker m_oBaseSpeedCoeff;    // float 0.65
	oCEntityCpntValuePicker m_oAlertDecreaseTime; // float 5 [Units: s]
	oCEntityCpntPicker m_oAggroStateCpnt;
	oCEntityCpntPicker m_oAggroAttacker;          // first found
	oCEntityCpntValuePicker m_oAlertIncreaseTime; // float 0 [Units: s] 0 promotes at once
	oCEntityCpntValuePicker m_oAlertDistance;     // float 1 [Units: m]
	oCEntityCpntValuePicker m_oAlertNearCoeff;    // float 3
	oCEntityCpntPicker m_oParryingStateCpnt;
	oCEntityCpntPicker m_oReceivedHitCpnt;
	oCEntityCpntPicker m_oReceivedDamageCpnt;
	oCEntityCpntValuePicker m_oReservedFlag;    // bool false; nothing reads it
	oCEntityCpntValuePicker m_oPlayHitReaction; // bool true
	oCEntityCpntPicker m_oKnowPlayerPosCpnt;
	oCEntityCpntValuePicker m_oCanBurn; // bool true
	oCEntityCpntPicker m_oOnFireStateCpnt;
	oCEntityCpntPicker m_oFlyingStateCpnt;
	oCEntityCpntPicker m_oThrowedStateCpnt;
	oCEntityCpntPicker m_oAbsenceStateCpnt;
	oCEntityCpntPicker m_oCollisionVolume;      // first found
	oCEntityCpntValuePicker m_oFlyDuration;     // float 4 [Units: s]
	oCEntityCpntValuePicker m_oFlyUpSpeed;      // float 70 [Units: m/s]
	oCEntityCpntValuePicker m_oBounceDamage;    // float 5 [Units: hit points]
	oCEntityCpntValuePicker m_oThrowMaxBounces; // int 3
	oCEntityCpntValuePicker m_oThrowSpeed;      // float 15 [Units: m/s]
	oCEntityCpntPicker m_oFlyReachedTopCpnt;
	oCEntityCpntPicker m_oFlyOverCpnt;
	oCEntityCpntPicker m_oThrowBounceCpnt;
	oCEntityCpntPicker m_oThrowOverCpnt;
	oCEntityCpntValuePicker m_oFlyDownSpeed; // float 70 [Units: m/s]
	oCEntityCpntPicker m_oFlyingCrossSpawner;
	oCEntityCpntValuePicker m_oRethrowSpeedGain; // float 10 [Units: m/s]
	oCEntityCpntPicker m_oDeadStateCpnt;
	oCEntityCpntValuePicker m_oFlyMaxDistance; // float 3 [Units: m]
	oCEntityCpntPicker m_oThrowTargetDetector;
	oCEntityCpntPicker m_oShieldSpawner;
	oCEntityCpntValuePicker m_oThrowTouchComboIncrement; // float 2
	oCEntityCpntPicker m_oThrowAttack;
	oCEntityCpntPicker m_oParryDamage;
	oCEntityCpntPicker m_oSurprisedStateCpnt;
	oCEntityCpntValuePicker m_oStunExtension;    // float 3 [Units: s]
	oCEntityCpntValuePicker m_oThrowMaxSnaps;    // int 5
	oCEntityCpntValuePicker m_oShieldEjectSpeed; // float 20 [Units: m/s]
	oCEntityCpntPicker m_oVulnerableCpnt;
	oCEntityCpntValuePicker m_oVulnerableAbsenceTime; // float 2 [Units: s]
	oCEntityCpntPicker m_oCarriedStateCpnt;
	oCEntityCpntValuePicker m_oVulnerableBumpTimeCoeff; // float 1
	oCEntityCpntValuePicker m_oVulnerableBumpCoeff;     // float 1
	oCEntityCpntValuePicker m_oVulnerableComboGauge;    // float 2
	oCEntityCpntValuePicker m_oGrabbable;               // bool true
	float m_fIdlePulseMinTime = 4.f;                    // [Limit: >= 0] [Units: s]
	float m_fIdlePulseMaxTime = 7.f;                    // [Limit: >= min] [Units: s]
	oCEntityCpntPicker m_oThrowTargetDetector2;
	oCEntityCpntPicker m_oForcedToMoveStateCpnt;
	oCEntityCpntValuePicker m_oJoinCombatMode; // bool true
	oCEntityCpntPicker m_oCinematicMoveToStateCpnt;
	oCEntityCpntPicker m_oCinematicPlayAnimStateCpnt;
	oCEntityCpntPicker m_oCinematicGoToSteering;
	oCEntityCpntValuePicker m_oKillBumpCoeff;               // float 2
	oCEntityCpntValuePicker m_oAttackCountBeforeCooldown;   // int 1
	oCEntityCpntValuePicker m_oTargetPredictionChance;      // float 0.2 [Limit: 0..1]
	oCEntityCpntValuePicker m_oTargetPredictionPerDistance; // float 0.05 [Units: s/m]
	oCEntityCpntValuePicker m_oTargetPredictionOffset;      // float 0 [Units: s]
	oCEntityCpntPicker m_oHealthBuffCpnt;
	oCEntityCpntPicker m_oSpeedBuffCpnt;
	oCEntityCpntValuePicker m_oThrowValue;         // float 20
	oCEntityCpntValuePicker m_oThrowSpeedUpgraded; // float 25 [Units: m/s]
	oCEntityCpntValuePicker m_oThrowValueUpgraded; // float 20
	oCEntityCpntValuePicker m_oFallAbsenceTime;    // float 2 [Units: s]
	oCEntityCpntPicker m_oEntitySleepStateCpnt;
	oCEntityCpntValuePicker m_oSleepDistance; // float 40 [Units: m]
	oCEntityCpntPicker m_oPhysic;
	oCEntityCpntValuePicker m_oSlipFollowRateMoving; // float 1.5 [Units: 1/s]
	oCEntityCpntValuePicker m_oSlipFollowRateStill;  // float 1.24 [Units: 1/s]
	oCEntityCpntValuePicker m_oSlipSlopeAccel;       // float 6 [Units: m/s²]
	oCEntityCpntValuePicker m_oSlipMinSpeed;         // float 0 [Units: m/s]
	oCEntityCpntValuePicker m_oSlipMaxSpin;          // float 0.02 [Units: rad/frame]
	oCEntityCpntValuePicker m_oHitSlipSpeed;         // float 10 [Units: m/s]
	oCEntityCpntValuePicker m_oSlipMaxAngle;         // float 0.8727 [Units: rad]
	oCEntityCpntValuePicker m_oIgnoreStun;           // bool false
	oCEntityCpntValuePicker m_oSkipPathFindingCheck; // bool false
	oCEntityCpntPicker m_oAttackInterruptedCpnt;
	oC3dGraphicObjectCpntLocator m_oDeathPoseLocator1;
	oC3dGraphicObjectCpntLocator m_oDeathPoseLocator2;
	oC3dGraphicObjectCpntLocator m_oDeathPoseLocator3;
	float m_fDeathPoseRayDown = 0.2f; // [Limit: >= 0] [Units: m]
	float m_fDeathPoseRayUp = 0.5f;   // [Limit: >= 0] [Units: m]
	oCEntityCpntPicker m_oDeathPoseFallbackCpnt;
	unsigned m_uDeathPoseMinValidPoints = 2; // [Limit: 0..3]
	oCEntityCpntValuePicker m_oCanBeStunned; // bool true
	oCEntityCpntPicker m_oIceMeltedCpnt;
	oCEntityCpntPicker m_oPathCheckGoToSteering;
	oCEntityCpntValuePicker m_oIsWaveEnemy; // bool false
	oCEntityCpntValuePicker m_oParryAngle;  // float 3.1416 [Units: rad]
	oCEntityCpntPicker m_oOffNavMeshCpnt;   // first found
	float m_fBumpRayDistance1 = 1.f;        // [Limit: >= 0] [Units: m]
	float m_fBumpRayDistance2 = 1.9f;       // [Limit: >= 0] [Units: m]
	oCEntityCpntPicker m_oFleeingStateCpnt;
	oCEntityCpntValuePicker m_oFleeDuration;  // float 1.5 [Units: s]
	oCEntityCpntPicker m_oShoesGraphic;       // first found
	oCEntityCpntPicker m_oNoShoesGraphic;     // first found
	oCEntityCpntPicker m_oNoShoesSpawner;     // first found
	oCEntityCpntValuePicker m_oNoShoesChance; // float 1 [Limit: 0..1]

private:
	template <class V>
	void _Fields(V& visitor);
};
