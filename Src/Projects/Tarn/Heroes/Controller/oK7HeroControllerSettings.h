#pragma once
// oCK7EntityCpntHeroControllerSettings: the settings of the hero controller,
// one per hero template; both heroes use the class, the second hero's set
// m_bIsGorvald. They name every sibling the controller drives, hold every
// tuning value, and make the controller and its persistent data.
//
// The stored form is purely positional (no field names): the fields in
// declared order, each from the minor that brought it, the dropped ones of
// older files read and thrown away. Before minor 14 the base was the plain
// component settings; the hittable settings were inserted since. A refused
// record (truncated, a value that is not a number, a negative duration, a
// count out of its limits, a zero down duration or dog order count) leaves
// every plain value as it was.
//
// Main thread only.

#include <cstdint>

#include "Engine/Pointers/oGoPtr.h"
#include "Game/Objects/oPosRotGo.h"
#include "GameEntity/Spawning/oEntityLocators.h"
#include "Localization/oLocalSentence.h"
#include "Physics/oPhysicFilter.h"
#include "Render/Meshes/oGeometry.h"
#include "Resource/oLibrary.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"
#include "Tarn/Heroes/Controller/oK7HeroControllerData.h"

class oCK7EntityCpntHeroControllerSettings : public oCK7EntityCpntHittableSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntHeroControllerSettings, oCK7EntityCpntHittableSettings, 268144985)
public:
	static constexpr unsigned c_uMinor = 155;
	static constexpr unsigned c_uMaxCount = 1000; // a hit limit or potion maximum above this is a corrupt record

	oCK7EntityCpntHeroControllerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	bool Serialize(oISerializer& s) override;
	// Files written before the hittable settings were inserted.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// The hittable's check, then an error when the move state picks no
	// component of the template: such a hero stands.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	// A record of this class: no portions, empty combo gauge, full dog gauge,
	// potion maximum 3, no bonuses; InitPersistentData then sets the
	// portions and the maximum from these settings.
	oCEntityCpntPersistentData* NewPersistentData() const override;
	void InitPersistentData(oCEntityCpntPersistentData& record) const override;

	bool m_bIsGorvald = false;              // hero 2; hero 1 otherwise
	float m_fComboGaugeMax = 100.f;         // [Limit: >= 0] added to the regeneration ceiling: the gauge maximum
	float m_fComboGaugeAutoRegenMax = 20.f; // [Limit: >= 0] the gauge regenerates up to here; its initial value
	uint32_t m_uPotionMax = 3;              // [Limit: <= c_uMaxCount] initial and lowest potion portion maximum
	uint32_t m_uPotionInitialCount = 3;     // potion portions at the start
	oCTVector<oCK7ComboMultiplier> m_aComboMultipliers;
	// The rest, in stored order ([Units: s] for durations, m and m/s for
	// distances and speeds, radians for angles).
	oCEntityCpntPicker m_oLinkToEntitySpawner;
	oCEntityCpntPicker m_oLinkToMoveState;
	oCEntityCpntPicker m_oLinkToDashState;
	oCEntityCpntPicker m_oLinkToLightAttackState;
	oCEntityCpntPicker m_oLinkToAIFollowState;
	oCEntityCpntPicker m_oLinkToAIExtraState;
	oCEntityCpntPicker m_oLinkToCrushDolmarState;
	float m_fSpare0 = 2.0f;
	float m_fLightAttackComboTime = 0.5f;
	float m_fSpare19 = 0.5f;
	bool m_bHasFirstPad = true;
	int32_t m_iPlayerMachinePriority = 100;
	int32_t m_iAIMachinePriority = 99;
	oC3dGraphicObjectCpntLocator m_oCarryLocator;
	oCTGoPtr<oCDummyGo> m_oGoLink0{*this, oSGoPtrContext::Default};
	oCEntityCpntPicker m_oLinkToExtraState;
	oCEntityCpntPicker m_oLinkToAILoadDolmarState;
	oCEntityCpntPicker m_oLinkToAICarryDolmarState;
	oCEntityCpntPicker m_oLinkToDolmarAutoDetect;
	oCEntityCpntPicker m_oLinkToAttackTargetGpnDetector;
	oCEntityCpntPicker m_oLinkToLoadDolmarState;
	oCEntityCpntPicker m_oLinkToAICrushDolmarState;
	oCEntityCpntPicker m_oLinkToCarryObjectState;
	oCEntityCpntPicker m_oLinkToInteractionGpnDetector;
	oC3dGraphicObjectCpntLocator m_oCarryObjectLocator;
	oCEntityCpntValuePicker m_oPotionDurationValuePicker;
	oCEntityCpntValuePicker m_oValuePicker28;
	oCEntityCpntPicker m_oLinkToPotionState;
	oCEntityCpntPicker m_oLinkToPhysic;
	oCEntityCpntPicker m_oLinkToSlideState;
	float m_fSlideMinSlopeAngle = 0.523599f;
	float m_fSlideWalkMaxHeight = 1.0f;
	float m_fSlideMaxSpeed = 6.0f;
	float m_fSlideGravity = 9.81f;
	oCEntityCpntPicker m_oLinkToDashLookAt;
	float m_fSlideMaxSlopeAngle = 1.0472f;
	oCEntityCpntPicker m_oLinkToAISlideState;
	oCEntityCpntPicker m_oLinkToDashAnimatic;
	oCEntityCpntPicker m_oLinkToDashTargetGpnDetector;
	float m_fDashTargetSideOffset = 0.6f;
	float m_fDashRootMotionScalePastTarget = 0.25f;
	float m_fAIPositionErrorDistance = 15.0f;
	float m_fAITeleportDelay = 15.0f;
	oCEntityCpntPicker m_oLinkToTeleportDisappearFeedback;
	float m_fDashAttackRange = 1.0f;
	float m_fDashMaxStickAngle = 1.5708f;
	oCEntityCpntPicker m_oLinkToDeadState;
	oCEntityCpntPicker m_oLinkToHitPoint;
	oCEntityCpntPicker m_oLinkToHitState;
	oCEntityCpntPicker m_oLinkToAIHitState;
	oCEntityCpntPicker m_oLinkToDamagedFeedback;
	float m_fSlideEndSlowDownTime = 0.2f;
	oCEntityCpntPicker m_oLinkToFallState;
	oCEntityCpntPicker m_oLinkToAIFallState;
	float m_fSpare57 = 0.0f;
	float m_fDashChargeTime = 0.0f;
	float m_fSlideWalkMaxDistance = 2.5f;
	oCEntityCpntPicker m_oLinkToUppercutState;
	float m_fSpare61 = 1.0f;
	oCEntityCpntPicker m_oLinkToUppercutLoadedFeedback;
	oCEntityCpntPicker m_oLinkToUppercutLoadingState;
	oCEntityCpntPicker m_oLinkToSpecialComboBrannic360State;
	oCEntityCpntPicker m_oLinkToSpecialComboGorvaldSwingState;
	oCEntityCpntPicker m_oLinkToSpecialComboGorvald360State;
	float m_fSpecialComboBrannicPowerChargeCost = 10.0f;
	float m_fSpecialComboBrannicGrabEnemyCost = 10.0f;
	float m_fSpecialComboBrannic360Cost = 10.0f;
	float m_fSpecialComboGorvaldPowerChargeCost = 10.0f;
	float m_fSpecialComboGorvaldSwingCost = 10.0f;
	float m_fSpecialComboGorvaldGrabEnemyCost = 10.0f;
	float m_fSpecialComboGorvald360Cost = 10.0f;
	float m_fMinFallHeight = 0.5f;
	float m_fUppercutLoadingMinTime = 1.0f;
	float m_fUppercutLoadingMaxTime = 2.0f;
	oCEntityCpntPicker m_oLinkToFallReceptionState;
	oCEntityCpntPicker m_oLinkToAIFallReceptionState;
	float m_fFallReceptionHeight = 4.0f;
	oCEntityCpntPicker m_oLinkToDolmarCrushAnimClip;
	oCEntityCpntPicker m_oLinkToAIFollowSteering;
	oCEntityCpntPicker m_oLinkToLightAttackAutoSnapState;
	oCEntityCpntPicker m_oLinkToAutoSnapGpnDetector0;
	oCEntityCpntPicker m_oLinkToAutoSnapGpnDetector2;
	float m_fAutoSnapSpeed = 11.1f;
	float m_fDashGorvaldRootMotionScaleOnHit = 0.9f;
	float m_fComboGaugeAutoRegenSpeed = 3.0f;
	float m_fComboGaugeAutoRegenDelay = 2.0f;
	float m_fSpecialComboBrannicUppercutCost = 10.0f;
	oCEntityCpntPicker m_oLinkToStunnedState;
	float m_fBrakeMinTime = 0.3f;
	float m_fSpare94 = 130.0f;
	float m_fSpare95 = 5.0f;
	oCEntityCpntPicker m_oLinkToBrakeState;
	float m_fPipkinGaugeFillTime = 5.0f;
	float m_fBrakeStickThreshold = 0.1f;
	oCEntityCpntPicker m_oLinkToDrinkPotionState;
	float m_fAutoSnapAcceleration = 138.9f;
	float m_fAutoSnapStopDistance = 0.5f;
	oCEntityCpntPicker m_oLinkToUseDoorState;
	float m_fUseDoorSpeed = 4.0f;
	oCEntityCpntPicker m_oLinkToAIUseDoorState;
	float m_fInvulnerabilityDuration = 1.1f;
	float m_fUseDoorBlackScreenTime = 0.55f;
	float m_fFreezeFrameDuration = 0.04f;
	float m_fPotionTimeScale = 1.75f;
	float m_fPotionComboGainMultiplier = 2.5f;
	float m_fPotionAutoSnapRange = 4.0f;
	float m_fAutoSnapRange = 3.0f;
	float m_fPotionAutoSnapSpeed = 16.0f;
	float m_fSpecialComboModeDrainSpeed = 2.0f;
	float m_fSpecialComboModeCost = 5.0f;
	oCEntityCpntPicker m_oLinkToSpecialComboBrannicPowerChargeState;
	float m_fAIPositionAroundPartnerRadius = 3.5f;
	oCEntityCpntPicker m_oLinkToPathfindingProfile;
	float m_fAICameraLineClearRadius = 2.0f;
	float m_fSpecialComboModeMinGauge = 15.0f;
	float m_fSpare123 = 5.0f;
	float m_fSpare124 = 1.5f;
	oC3dGraphicObjectCpntLocator m_oGrabbedEnemyLocator;
	oCEntityCpntPicker m_oLinkToSpecialComboBrannicGrabEnemyState;
	oCEntityCpntPicker m_oLinkToGrabEnemyGpnDetector;
	bool m_bSpecialComboModeToggles = false;
	float m_fGrabEnemyTime = 5.0f;
	oCEntityCpntPicker m_oLinkToGpnDetector130;
	oCEntityCpntPicker m_oLinkToGpnDetector131;
	oCEntityCpntPicker m_oLinkToPowerChargeGpnDetector;
	oCEntityCpntPicker m_oLinkToSpecialComboGorvaldPowerChargeState;
	float m_fSpecialComboBrannic360Time = 1.0f;
	uint32_t m_u360HitLimit = 3;
	float m_fWalkStickThreshold = 0.65f;
	float m_fSlipMinSpeed = 1.0f;
	oCLocalSentence m_oComboMessage2Hits;
	oCLocalSentence m_oComboMessage3Hits;
	oCLocalSentence m_oComboMessage5Hits;
	oCLocalSentence m_oComboMessageUppercut;
	oCEntityCpntPicker m_oLinkToUseLeverState;
	oCEntityCpntPicker m_oLinkToInteractionGpnDetector2;
	float m_fIdleDelayMax = 7.0f;
	float m_fIdleDelayMin = 4.0f;
	oCPhysicFilter m_oAutoSnapPhysicFilter;
	oCEntityCpntValuePicker m_oAutoSnapMaxAngle0;
	oCEntityCpntValuePicker m_oAutoSnapMaxAngle2;
	oCEntityCpntPicker m_oLinkToCinematicMoveToState;
	oCEntityCpntPicker m_oLinkToCinematicPlayAnimState;
	oCEntityCpntPicker m_oLinkToCinematicMoveToSteering;
	float m_fCinematicMoveToTeleportTime = 30.0f;
	oCEntityCpntPicker m_oLinkToSpecialComboGorvaldGrabEnemyState;
	oCEntityCpntPicker m_oLinkToAICinematicMoveToState;
	oCEntityCpntPicker m_oLinkToAICinematicPlayAnimState;
	float m_fWalkDurationAfterDamage = 0.6f;
	oCEntityCpntPicker m_oLinkToAutoSnapGpnDetector1;
	oCEntityCpntValuePicker m_oAutoSnapMaxAngle1;
	float m_fSlipInertiaRateMoving = 1.0f;
	float m_fSlipInertiaRateIdle = 1.0f;
	float m_fSlipSlopePush = 6.0f;
	oCEntityCpntPicker m_oLinkToCollisionVolume;
	oCEntityCpntPicker m_oLinkToUseCrankState;
	float m_fSlipSpinSpeed = 0.02f;
	oCEntityCpntPicker m_oLinkToWalkToLeverState;
	oCEntityCpntPicker m_oLinkToWalkToLeverSteering;
	float m_fPotionComboGaugeBonus = 20.0f;
	oCEntityCpntPicker m_oLinkToUseLeverEndState;
	oCEntityCpntValuePicker m_oComboTimerDurationValuePicker;
	oCEntityCpntPicker m_oLinkToSpecialComboBrannicGrabEnemyEndState;
	oCEntityCpntPicker m_oLinkToSpecialComboGorvaldGrabEnemyEndState;
	oCEntityCpntPicker m_oLinkToAggroTarget;
	float m_fGrabEnemyMinTime = 1.0f;
	float m_fGrabEnemyMaxTime = 2.0f;
	oCEntityCpntValuePicker m_oLightAttackComboTimeFactor;
	oCEntityCpntPicker m_oLinkToExtraCpnt;
	oCEntityCpntPicker m_oLinkToAIAttackTargetGpnDetector;
	float m_fAIAttackDelayMean = 0.7f;
	oCEntityCpntPicker m_oLinkToAILightAttackState;
	oCEntityCpntPicker m_oLinkToSwimState;
	oCEntityCpntPicker m_oLinkToAISwimState;
	float m_fSwimRespawnDelay = 2.5f;
	float m_fSwimDepth = 0.5f;
	float m_fHudBubbleVerticalOffset = 3.0f;
	float m_fPlayer2OffScreenCheckPeriod = 5.0f;
	oCEntityCpntPicker m_oLinkToDownState;
	float m_fDownDuration = 10.0f;
	uint32_t m_uReviveHitPoints = 6;
	oCEntityCpntPicker m_oLinkToAnimPlayer;
	float m_fCombatActionDuration = 7.5f;
	oCTGoPtr<oCDummyGo> m_oSectorizationActivatorLink0{*this, oSGoPtrContext::Default};
	oCTGoPtr<oCDummyGo> m_oSectorizationActivatorLink1{*this, oSGoPtrContext::Default};
	oCEntityCpntPicker m_oLinkToCollisionVolumeExtraction;
	oCTGoPtr<oCDummyGo> m_oSectorizationActivatorLink2{*this, oSGoPtrContext::Default};
	float m_fTeleportCameraMargin = 3.0f;
	float m_fPlayer2AutoPilotFrustumMargin = 1.0f;
	float m_fPlayer2AutoPilotDuration = 7.0f;
	oCEntityCpntPicker m_oLinkToCollectGpnDetector;
	float m_fAIFollowMinDistance = 3.0f;
	float m_fAIFollowMaxDistance = 6.0f;
	oCEntityCpntPicker m_oLinkToGrabDolmarState;
	oCEntityCpntPicker m_oLinkToTeleportReappearFeedback;
	oCEntityCpntPicker m_oLinkToLowHealthFeedback;
	oCEntityCpntPicker m_oLinkToCostumeGraphicObject;
	oCTResourceRef<oCGeometry> m_rCostumeGeometryDefault;
	oCTResourceRef<oCGeometry> m_rCostumeGeometry1;
	oCTResourceRef<oCGeometry> m_rCostumeGeometry2;
	float m_fSlipSignalSpeed = 0.15f;
	oCEntityCpntPicker m_oLinkToEnemySpawner;
	float m_fGeyserShadowMinNormalY = 0.75f;
	float m_fGeyserShadowRayHeight = 3.0f;
	float m_fGeyserShadowRayLength = 4.0f;
	float m_fGeyserShadowScaleFactor = 1.0f;
	float m_fGeyserShadowHeightOffset = 2.0f;
	oCEntityCpntPicker m_oLinkToAILightAttackAutoSnapState;
	float m_fAIAttackDelaySpread = 0.15f;
	// The controller does not read it: the hit points a blow of this hero
	// takes off an enemy while the computer drives him (the enemies' hit
	// entry reads it).
	float m_fSpare217 = 5.0f;
	float m_fPipkinOrderCount = 3.0f;
	oCEntityCpntValuePicker m_oAutoSnapDistanceWeight;
	oCEntityCpntPicker m_oLinkToNotGrabbableFeedback;
	oCEntityCpntPicker m_oLinkToSpecialComboHitFeedback;
	bool m_bKeyboardSmoothing = false;
	bool m_bKeyboardSmoothingResetOnReverse = true;
	float m_fKeyboardSmoothingStepGrowth = 0.2f;
	float m_fKeyboardSmoothingStartStep = 0.05f;
	float m_fPotionPortionRegenTime = 15.0f;
	float m_fPipkinGaugeFillTimeInScene = 3.0f;
	float m_fPipkinGaugeUpgradeMultiplier = 1.25f;

private:
	// Every plain value, in stored order (the refused-record snapshot).
	template <class F>
	void _ForEachPlain(F&& f);
	bool _IsInRange() const;
};
