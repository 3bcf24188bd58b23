/*
 * Holds the hero controller's tuning values and its links to other components, and loads, checks
 * and saves them. The constructor gives links and value pickers their owner and some defaults,
 * which stay in place where loaded data has no such field. Serialize walks a single ordered list
 * of fields for both directions, each with the range of minor versions that store it. When loading
 * it first copies the plain values, and puts them back if the read fails or _IsInRange rejects the
 * result. The register and unregister calls then pass the game's start and end on to the links,
 * pickers, locators and texts.
 */
#include "Tarn/Heroes/Controller/oK7HeroControllerSettings.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/oK7HeroController.h"

namespace
{
	// Upper bound for a field that is still part of the current layout: no stored minor can exceed
	// the largest unsigned value, so only the first minor decides.
	constexpr unsigned c_uLatest = 0xFFFFFFFFu;

	// Picks at compile time the way a type is read or written. The branches not taken are not
	// instantiated, so a type needs only the Serialize form of its own branch. A type that fits no
	// earlier branch must offer Serialize(s).
	template <class T>
	bool HeroField(oISerializer& s, T& v)
	{
		// Plain values go through the serializer itself. Other arithmetic types are not listed and
		// would land in the last branch, where v.Serialize does not compile.
		if constexpr (std::is_same_v<T, float> || std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t>)
			return s.Serialize(v, nullptr);
		else if constexpr (std::is_same_v<T, oCTVector<oCK7ComboMultiplier>>)
			return oSTSerialize<oCTVector<oCK7ComboMultiplier>>::Serialize(s, v, nullptr);
		else if constexpr (std::is_base_of_v<oISerializable, T>)
			return s.Serialize(static_cast<oISerializable&>(v), nullptr);
		else if constexpr (std::is_same_v<T, oCPhysicFilter>)
			return v.Serialize(s, nullptr);
		else
			return v.Serialize(s);
	}

	// Written when saving (current rows), read when the stored minor lies in
	// [first, last].
	template <class T>
	bool Row(oISerializer& s, unsigned minor, unsigned first, unsigned last, T& v, bool current)
	{
		// The version range plays no part in saving; current alone decides. A row with current
		// false writes nothing and still reports success, so the caller goes on to the next field.
		if (s.IsSaving())
			return !current || HeroField(s, v);
		// Outside its range a field is not in the stream: nothing is read, the member keeps the
		// value it had and the row succeeds. A row starting at 35 thus leaves its member alone for
		// data of minor 20.
		return minor < first || minor > last || HeroField(s, v);
	}

	// Steps over a field that older data holds but no member takes any more. T must be the type
	// that was stored, because reading it is what moves the stream on to the next field.
	template <class T>
	bool Drop(oISerializer& s, unsigned minor, unsigned first, unsigned last)
	{
		// Nothing is written for a dropped field, so saved data does not contain it. Both ends of
		// the range are included: with 35 to 36, data of minor 36 still has the field and data of
		// minor 37 does not.
		if (s.IsSaving() || minor < first || minor > last)
			return true;
		// The value is read into a temporary and thrown away. A failed read still counts, since
		// the fields after it could no longer be found.
		T scratch{};
		return HeroField(s, scratch);
	}
}

void oCK7EntityCpntHeroControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Hero Controller");
	// This number is stored with the data and comes back as the loaded minor in Serialize. A new
	// row needs c_uMinor raised to the row's first minor; otherwise the field would be written
	// under a number at which the reader skips it.
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7EntityCpntHeroControllerSettings)

oCK7EntityCpntHeroControllerSettings::oCK7EntityCpntHeroControllerSettings()
{
	// Each link and picker below gets this object as its owner. The same members appear in the
	// same order in OnGameRegister and OnGameUnregister, so a new link needs a line in all three
	// places.
	m_oLinkToEntitySpawner.SetOwner(*this);
	m_oLinkToMoveState.SetOwner(*this);
	m_oLinkToDashState.SetOwner(*this);
	m_oLinkToLightAttackState.SetOwner(*this);
	m_oLinkToAIFollowState.SetOwner(*this);
	m_oLinkToAIExtraState.SetOwner(*this);
	m_oLinkToCrushDolmarState.SetOwner(*this);
	m_oLinkToExtraState.SetOwner(*this);
	m_oLinkToAILoadDolmarState.SetOwner(*this);
	m_oLinkToAICarryDolmarState.SetOwner(*this);
	m_oLinkToDolmarAutoDetect.SetOwner(*this);
	m_oLinkToAttackTargetGpnDetector.SetOwner(*this);
	m_oLinkToLoadDolmarState.SetOwner(*this);
	m_oLinkToAICrushDolmarState.SetOwner(*this);
	m_oLinkToCarryObjectState.SetOwner(*this);
	m_oLinkToInteractionGpnDetector.SetOwner(*this);
	// The second argument is the value that holds when the data has no such field: 10 here for
	// data below minor 31. The potion code falls back to the same 10 s when the picker yields a
	// value that is not finite.
	m_oPotionDurationValuePicker.SetOwnerAndDefaultValue(*this, 10.0f);
	// Shares its first minor, 31, with the potion duration, so data below that keeps 1.5.
	m_oValuePicker28.SetOwnerAndDefaultValue(*this, 1.5f);
	m_oLinkToPotionState.SetOwner(*this);
	m_oLinkToPhysic.SetOwner(*this);
	m_oLinkToSlideState.SetOwner(*this);
	m_oLinkToDashLookAt.SetOwner(*this);
	m_oLinkToAISlideState.SetOwner(*this);
	m_oLinkToDashAnimatic.SetOwner(*this);
	m_oLinkToDashTargetGpnDetector.SetOwner(*this);
	m_oLinkToTeleportDisappearFeedback.SetOwner(*this);
	m_oLinkToDeadState.SetOwner(*this);
	m_oLinkToHitPoint.SetOwner(*this);
	m_oLinkToHitState.SetOwner(*this);
	m_oLinkToAIHitState.SetOwner(*this);
	m_oLinkToDamagedFeedback.SetOwner(*this);
	m_oLinkToFallState.SetOwner(*this);
	m_oLinkToAIFallState.SetOwner(*this);
	m_oLinkToUppercutState.SetOwner(*this);
	m_oLinkToUppercutLoadedFeedback.SetOwner(*this);
	m_oLinkToUppercutLoadingState.SetOwner(*this);
	m_oLinkToSpecialComboBrannic360State.SetOwner(*this);
	m_oLinkToSpecialComboGorvaldSwingState.SetOwner(*this);
	m_oLinkToSpecialComboGorvald360State.SetOwner(*this);
	m_oLinkToFallReceptionState.SetOwner(*this);
	m_oLinkToAIFallReceptionState.SetOwner(*this);
	m_oLinkToDolmarCrushAnimClip.SetOwner(*this);
	m_oLinkToAIFollowSteering.SetOwner(*this);
	m_oLinkToLightAttackAutoSnapState.SetOwner(*this);
	m_oLinkToAutoSnapGpnDetector0.SetOwner(*this);
	m_oLinkToAutoSnapGpnDetector2.SetOwner(*this);
	m_oLinkToStunnedState.SetOwner(*this);
	m_oLinkToBrakeState.SetOwner(*this);
	m_oLinkToDrinkPotionState.SetOwner(*this);
	m_oLinkToUseDoorState.SetOwner(*this);
	m_oLinkToAIUseDoorState.SetOwner(*this);
	m_oLinkToSpecialComboBrannicPowerChargeState.SetOwner(*this);
	m_oLinkToPathfindingProfile.SetOwner(*this);
	m_oLinkToSpecialComboBrannicGrabEnemyState.SetOwner(*this);
	m_oLinkToGrabEnemyGpnDetector.SetOwner(*this);
	m_oLinkToGpnDetector130.SetOwner(*this);
	m_oLinkToGpnDetector131.SetOwner(*this);
	m_oLinkToPowerChargeGpnDetector.SetOwner(*this);
	m_oLinkToSpecialComboGorvaldPowerChargeState.SetOwner(*this);
	m_oLinkToUseLeverState.SetOwner(*this);
	m_oLinkToInteractionGpnDetector2.SetOwner(*this);
	// The two limits differ, 180 for detector 0 and 360 for detector 2. Data below minor 100
	// stores neither and works with these.
	m_oAutoSnapMaxAngle0.SetOwnerAndDefaultValue(*this, 180.0f);
	m_oAutoSnapMaxAngle2.SetOwnerAndDefaultValue(*this, 360.0f);
	m_oLinkToCinematicMoveToState.SetOwner(*this);
	m_oLinkToCinematicPlayAnimState.SetOwner(*this);
	m_oLinkToCinematicMoveToSteering.SetOwner(*this);
	m_oLinkToSpecialComboGorvaldGrabEnemyState.SetOwner(*this);
	m_oLinkToAICinematicMoveToState.SetOwner(*this);
	m_oLinkToAICinematicPlayAnimState.SetOwner(*this);
	m_oLinkToAutoSnapGpnDetector1.SetOwner(*this);
	// Stands apart from the other two angles because its row starts at minor 105 and not at 100;
	// data from 100 to 104 has those two but uses 180 here.
	m_oAutoSnapMaxAngle1.SetOwnerAndDefaultValue(*this, 180.0f);
	m_oLinkToCollisionVolume.SetOwner(*this);
	m_oLinkToUseCrankState.SetOwner(*this);
	m_oLinkToWalkToLeverState.SetOwner(*this);
	m_oLinkToWalkToLeverSteering.SetOwner(*this);
	m_oLinkToUseLeverEndState.SetOwner(*this);
	// Serialize replaces this 5 when it loads data up to minor 115, which keeps the combo time as
	// a plain float.
	m_oComboTimerDurationValuePicker.SetOwnerAndDefaultValue(*this, 5.0f);
	m_oLinkToSpecialComboBrannicGrabEnemyEndState.SetOwner(*this);
	m_oLinkToSpecialComboGorvaldGrabEnemyEndState.SetOwner(*this);
	m_oLinkToAggroTarget.SetOwner(*this);
	// Applies to data below minor 120, which has no such factor.
	m_oLightAttackComboTimeFactor.SetOwnerAndDefaultValue(*this, 1.0f);
	m_oLinkToExtraCpnt.SetOwner(*this);
	m_oLinkToAIAttackTargetGpnDetector.SetOwner(*this);
	m_oLinkToAILightAttackState.SetOwner(*this);
	m_oLinkToSwimState.SetOwner(*this);
	m_oLinkToAISwimState.SetOwner(*this);
	m_oLinkToDownState.SetOwner(*this);
	m_oLinkToAnimPlayer.SetOwner(*this);
	m_oLinkToCollisionVolumeExtraction.SetOwner(*this);
	m_oLinkToCollectGpnDetector.SetOwner(*this);
	m_oLinkToGrabDolmarState.SetOwner(*this);
	m_oLinkToTeleportReappearFeedback.SetOwner(*this);
	m_oLinkToLowHealthFeedback.SetOwner(*this);
	m_oLinkToCostumeGraphicObject.SetOwner(*this);
	m_oLinkToEnemySpawner.SetOwner(*this);
	m_oLinkToAILightAttackAutoSnapState.SetOwner(*this);
	// Applies to data below minor 151, which has no such weight.
	m_oAutoSnapDistanceWeight.SetOwnerAndDefaultValue(*this, 1.0f);
	m_oLinkToNotGrabbableFeedback.SetOwner(*this);
	m_oLinkToSpecialComboHitFeedback.SetOwner(*this);
}

// Ties the settings to their component: the class registered for oCK7EntityCpntHeroController is
// the one they describe.
oIMetaClass const* oCK7EntityCpntHeroControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntHeroController>::MetaClass();
}

// Tells the loader that oCK7EntityCpntHittableSettings now stands between this class and
// oIEntityCpntSettings, for data stored without that level. Serialize has the matching case: below
// minor 14 it reads the lower base class directly.
bool oCK7EntityCpntHeroControllerSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	info.HandleNewIntermediateClass("oIEntityCpntSettings", "oCK7EntityCpntHittableSettings", true, 1, 0);
	return true;
}

// Calls f on the plain members one by one, in a fixed order. Serialize uses it to copy them and to
// put them back, and _IsInRange to find values that are not finite. A plain member left out of the
// list would keep a refused value and escape the finite check. Members that own memory must stay
// out, because the copy is made byte by byte.
template <class F>
void oCK7EntityCpntHeroControllerSettings::_ForEachPlain(F&& f)
{
	// The order need not match the rows in Serialize. It only has to be the same at the copy and
	// at the restore, which holds because both go through this one list.
	f(m_fSpare0);
	f(m_fLightAttackComboTime);
	f(m_fSpare19);
	// Bools and integers are mixed in with the floats, so f has to be generic and must use the
	// size of the member it is given.
	f(m_bHasFirstPad);
	f(m_bIsGorvald);
	f(m_iPlayerMachinePriority);
	f(m_iAIMachinePriority);
	f(m_fSlideMinSlopeAngle);
	f(m_fSlideWalkMaxHeight);
	f(m_fSlideMaxSpeed);
	f(m_fSlideGravity);
	f(m_fSlideMaxSlopeAngle);
	f(m_fDashTargetSideOffset);
	f(m_fDashRootMotionScalePastTarget);
	f(m_fAIPositionErrorDistance);
	f(m_fAITeleportDelay);
	f(m_fDashAttackRange);
	f(m_fDashMaxStickAngle);
	f(m_fSlideEndSlowDownTime);
	f(m_fSpare57);
	f(m_fDashChargeTime);
	f(m_fSlideWalkMaxDistance);
	f(m_fSpare61);
	f(m_fComboGaugeMax);
	f(m_fSpecialComboBrannicPowerChargeCost);
	f(m_fSpecialComboBrannicGrabEnemyCost);
	f(m_fSpecialComboBrannic360Cost);
	f(m_fSpecialComboGorvaldPowerChargeCost);
	f(m_fSpecialComboGorvaldSwingCost);
	f(m_fSpecialComboGorvaldGrabEnemyCost);
	f(m_fSpecialComboGorvald360Cost);
	f(m_fMinFallHeight);
	f(m_fUppercutLoadingMinTime);
	f(m_fUppercutLoadingMaxTime);
	f(m_fFallReceptionHeight);
	f(m_fAutoSnapSpeed);
	f(m_fDashGorvaldRootMotionScaleOnHit);
	f(m_fComboGaugeAutoRegenMax);
	f(m_fComboGaugeAutoRegenSpeed);
	f(m_fComboGaugeAutoRegenDelay);
	f(m_fSpecialComboBrannicUppercutCost);
	f(m_fBrakeMinTime);
	f(m_fSpare94);
	f(m_fSpare95);
	// An unsigned count: the finite check passes over it, and its upper limit is tested by name in
	// _IsInRange.
	f(m_uPotionMax);
	f(m_fPipkinGaugeFillTime);
	f(m_fBrakeStickThreshold);
	f(m_fAutoSnapAcceleration);
	f(m_fAutoSnapStopDistance);
	f(m_fUseDoorSpeed);
	f(m_fInvulnerabilityDuration);
	f(m_fUseDoorBlackScreenTime);
	f(m_fFreezeFrameDuration);
	f(m_fPotionTimeScale);
	f(m_fPotionComboGainMultiplier);
	f(m_fPotionAutoSnapRange);
	f(m_fAutoSnapRange);
	f(m_fPotionAutoSnapSpeed);
	f(m_uPotionInitialCount);
	f(m_fSpecialComboModeDrainSpeed);
	f(m_fSpecialComboModeCost);
	f(m_fAIPositionAroundPartnerRadius);
	f(m_fAICameraLineClearRadius);
	f(m_fSpecialComboModeMinGauge);
	f(m_fSpare123);
	f(m_fSpare124);
	f(m_bSpecialComboModeToggles);
	f(m_fGrabEnemyTime);
	f(m_fSpecialComboBrannic360Time);
	f(m_u360HitLimit);
	f(m_fWalkStickThreshold);
	f(m_fSlipMinSpeed);
	f(m_fIdleDelayMax);
	f(m_fIdleDelayMin);
	f(m_fCinematicMoveToTeleportTime);
	f(m_fWalkDurationAfterDamage);
	f(m_fSlipInertiaRateMoving);
	f(m_fSlipInertiaRateIdle);
	f(m_fSlipSlopePush);
	f(m_fSlipSpinSpeed);
	f(m_fPotionComboGaugeBonus);
	f(m_fGrabEnemyMinTime);
	f(m_fGrabEnemyMaxTime);
	f(m_fAIAttackDelayMean);
	f(m_fSwimRespawnDelay);
	f(m_fSwimDepth);
	f(m_fHudBubbleVerticalOffset);
	f(m_fPlayer2OffScreenCheckPeriod);
	f(m_fDownDuration);
	f(m_uReviveHitPoints);
	f(m_fCombatActionDuration);
	f(m_fTeleportCameraMargin);
	f(m_fPlayer2AutoPilotFrustumMargin);
	f(m_fPlayer2AutoPilotDuration);
	f(m_fAIFollowMinDistance);
	f(m_fAIFollowMaxDistance);
	f(m_fSlipSignalSpeed);
	f(m_fGeyserShadowMinNormalY);
	f(m_fGeyserShadowRayHeight);
	f(m_fGeyserShadowRayLength);
	f(m_fGeyserShadowScaleFactor);
	f(m_fGeyserShadowHeightOffset);
	f(m_fAIAttackDelaySpread);
	f(m_fSpare217);
	// Must end up above zero, or _IsInRange refuses the whole record.
	f(m_fPipkinOrderCount);
	f(m_bKeyboardSmoothing);
	f(m_bKeyboardSmoothingResetOnReverse);
	f(m_fKeyboardSmoothingStepGrowth);
	f(m_fKeyboardSmoothingStartStep);
	f(m_fPotionPortionRegenTime);
	f(m_fPipkinGaugeFillTimeInScene);
	f(m_fPipkinGaugeUpgradeMultiplier);
}

// Judges the object as it stands after a load, so members that the data did not contain are
// checked with the values they already had. Their defaults have to lie within the limits too, or
// older data could not be loaded.
bool oCK7EntityCpntHeroControllerSettings::_IsInRange() const
{
	bool ok = true;
	// _ForEachPlain is not const, because the restore writes through it. The lambda here only
	// reads, so the cast changes nothing in the object.
	auto self = const_cast<oCK7EntityCpntHeroControllerSettings*>(this);
	self->_ForEachPlain([&ok](auto& v) {
		// Only floats can be NaN or infinite. The decay strips the reference from decltype(v);
		// without it no member would match float and the check would do nothing.
		if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
			ok = ok && std::isfinite(v);
	});
	// Durations and speeds of the behaviour are never negative.
	for (float v : {m_fLightAttackComboTime, m_fAITeleportDelay, m_fDownDuration, m_fCombatActionDuration, m_fSwimRespawnDelay,
			 m_fPotionPortionRegenTime, m_fPipkinGaugeFillTime, m_fPipkinGaugeFillTimeInScene, m_fInvulnerabilityDuration,
			 m_fGrabEnemyTime, m_fFreezeFrameDuration, m_fWalkDurationAfterDamage, m_fCinematicMoveToTeleportTime})
		ok = ok && v >= 0.f;
	// Two values must be strictly positive. The order count is a divisor: 3 orders make each cost
	// 1/3 of the gauge, and at 0 _PipkinCanBeUsed refuses all orders. The fill times may be 0,
	// which _PipkinGaugeUpdate takes as full at once. The counts are unsigned, so an upper limit
	// is enough; a negative number stored in one would show up as a huge value.
	return ok && m_fDownDuration > 0.f && m_fPipkinOrderCount > 0.f && m_u360HitLimit <= c_uMaxCount && m_uPotionMax <= c_uMaxCount &&
		   m_uPotionInitialCount <= c_uMaxCount;
}

// Saving and loading share one list of rows, so the two layouts cannot drift apart. The order of
// the rows is the order of the fields in the stream: moving, removing or retyping a row makes
// existing data unreadable from that point on. Returns false if the base class or a row fails, or
// if loaded values break the limits.
bool oCK7EntityCpntHeroControllerSettings::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	// Saving writes the current layout. Loading takes the minor stored for this very class, which
	// then selects the rows that apply.
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// The plain values before the read: a refused record gets them back.
	std::vector<unsigned char> snapshot;
	// Taken before the base class is read, because a failure there also goes through refuse. When
	// saving, the snapshot stays empty, so refuse must not be called then.
	if (!saving)
		_ForEachPlain([&snapshot](auto& v) {
			// Raw bytes are enough, since the walker hands over only floats, bools and integers.
			// Links, pickers, locators and texts are not part of the snapshot.
			unsigned char const* p = reinterpret_cast<unsigned char const*>(&v);
			snapshot.insert(snapshot.end(), p, p + sizeof(v));
		});
	// The single way out for a failed load: it restores the plain values and returns false. The
	// reason is null when a read failed, and then nothing is reported here; a text is given when
	// the limits are broken.
	auto refuse = [&](char const* why) {
		size_t at = 0;
		// Walks the list in the order of the copy, so each member finds its own bytes. Three
		// floats take bytes 0 to 11 and two one-byte bools 12 and 13, so the next integer starts
		// at 14. That is not aligned, which is why memcpy is used and not a cast pointer.
		_ForEachPlain([&](auto& v) {
			std::memcpy(&v, snapshot.data() + at, sizeof(v));
			at += sizeof(v);
		});
		if (why)
			oReportError("Tarn", "hero controller settings %s: refused", why);
		return false;
	};
	// The condition groups as (saving || minor >= 14). Data of minor 13 and below has no hittable
	// part, so its fields start right after the basic component settings. When saving, a failure
	// returns false without refuse, as there is no snapshot to restore.
	if (saving || minor >= 14 ? !oCK7EntityCpntHittableSettings::Serialize(s) : !oIEntityCpntSettings::Serialize(s))
		return saving ? false : refuse(nullptr);
	// Written as 5 always; older data give its value to the combo timer's default.
	float comboTimer = 5.f;
	// A lambda called on the spot: a failing row leaves only the list, and the code after it
	// decides between a plain false for saving and a restore for loading.
	bool const read = [&] {
		// Present up to minor 10 and skipped there. The ranges of neighbouring rows are
		// independent: data of minor 11 starts with the next field, which runs up to 22.
		if (!Drop<oCEntityCpntPicker>(s, minor, 0, 10))
			return false;
		if (!Drop<oCEntityCpntPicker>(s, minor, 0, 22))
			return false;
		if (!Drop<oCEntityCpntPicker>(s, minor, 13, 53))
			return false;
		// First of two places for this link. Data of minors 13 to 53 has it here, and current is
		// false so that saving leaves it out. From minor 62 on it is read further down; data from
		// 54 to 61 has it in neither place and keeps the link as it was.
		if (!Row(s, minor, 13, 53, m_oLinkToAIFollowSteering, false))
			return false;
		// The first minors do not rise steadily down the list: this row starts at 17 and the next
		// at 9. The place in the list gives the place in the stream, the number only says which
		// data has the field.
		if (!Row(s, minor, 17, c_uLatest, m_oLinkToEntitySpawner, true))
			return false;
		if (!Row(s, minor, 9, c_uLatest, m_oLinkToMoveState, true))
			return false;
		if (!Row(s, minor, 9, c_uLatest, m_oLinkToDashState, true))
			return false;
		// Sits between the dash and the light attack link for minors 9 to 62. Without it, data of
		// those minors would hand this old link to m_oLinkToLightAttackState and shift all that
		// follows.
		if (!Drop<oCEntityCpntPicker>(s, minor, 9, 62))
			return false;
		if (!Row(s, minor, 9, c_uLatest, m_oLinkToLightAttackState, true))
			return false;
		// Three equal lines for three separate links that lie one after the other in data up to
		// minor 14. They are not duplicates, and each has to be skipped once.
		if (!Drop<oCEntityCpntPicker>(s, minor, 0, 14))
			return false;
		if (!Drop<oCEntityCpntPicker>(s, minor, 0, 14))
			return false;
		if (!Drop<oCEntityCpntPicker>(s, minor, 0, 14))
			return false;
		if (!Row(s, minor, 10, c_uLatest, m_oLinkToAIFollowState, true))
			return false;
		if (!Row(s, minor, 16, c_uLatest, m_oLinkToAIExtraState, true))
			return false;
		if (!Row(s, minor, 12, c_uLatest, m_oLinkToCrushDolmarState, true))
			return false;
		// Starts at minor 0, so the field is read from data of any minor.
		if (!Row(s, minor, 0, c_uLatest, m_fSpare0, true))
			return false;
		// Between two floats a missing skip would not be noticed by type: the old value would
		// simply land in m_fLightAttackComboTime, or in the next float that the data has.
		if (!Drop<float>(s, minor, 2, 63))
			return false;
		if (!Row(s, minor, 18, c_uLatest, m_fLightAttackComboTime, true))
			return false;
		if (!Row(s, minor, 19, c_uLatest, m_fSpare19, true))
			return false;
		// Data of minor 0 lacks this flag, and data below 4 lacks the one after it; both then keep
		// the value the object already has.
		if (!Row(s, minor, 1, c_uLatest, m_bHasFirstPad, true))
			return false;
		if (!Row(s, minor, 4, c_uLatest, m_bIsGorvald, true))
			return false;
		// Both priorities start at the same minor, so data has either both or neither.
		if (!Row(s, minor, 20, c_uLatest, m_iPlayerMachinePriority, true))
			return false;
		if (!Row(s, minor, 20, c_uLatest, m_iAIMachinePriority, true))
			return false;
		if (!Row(s, minor, 21, c_uLatest, m_oCarryLocator, true))
			return false;
		if (!Row(s, minor, 22, c_uLatest, m_oGoLink0, true))
			return false;
		if (!Row(s, minor, 23, c_uLatest, m_oLinkToExtraState, true))
			return false;
		if (!Row(s, minor, 23, c_uLatest, m_oLinkToAILoadDolmarState, true))
			return false;
		if (!Row(s, minor, 23, c_uLatest, m_oLinkToAICarryDolmarState, true))
			return false;
		if (!Row(s, minor, 24, c_uLatest, m_oLinkToDolmarAutoDetect, true))
			return false;
		if (!Row(s, minor, 25, c_uLatest, m_oLinkToAttackTargetGpnDetector, true))
			return false;
		if (!Row(s, minor, 26, c_uLatest, m_oLinkToLoadDolmarState, true))
			return false;
		if (!Row(s, minor, 27, c_uLatest, m_oLinkToAICrushDolmarState, true))
			return false;
		if (!Row(s, minor, 28, c_uLatest, m_oLinkToCarryObjectState, true))
			return false;
		if (!Row(s, minor, 29, c_uLatest, m_oLinkToInteractionGpnDetector, true))
			return false;
		if (!Row(s, minor, 30, c_uLatest, m_oCarryObjectLocator, true))
			return false;
		// Pickers serialize themselves, through one of the branches of HeroField that call the
		// object and not the plain value. Below minor 31 the 10 from the constructor stays.
		if (!Row(s, minor, 31, c_uLatest, m_oPotionDurationValuePicker, true))
			return false;
		if (!Row(s, minor, 31, c_uLatest, m_oValuePicker28, true))
			return false;
		if (!Row(s, minor, 31, c_uLatest, m_oLinkToPotionState, true))
			return false;
		if (!Row(s, minor, 32, c_uLatest, m_oLinkToPhysic, true))
			return false;
		if (!Row(s, minor, 33, c_uLatest, m_oLinkToSlideState, true))
			return false;
		if (!Row(s, minor, 35, c_uLatest, m_fSlideMinSlopeAngle, true))
			return false;
		// Present only in minors 35 and 36, right between the slope angle and the walk height. No
		// row starts at 37: what sets that minor apart from 36 is that this float is gone.
		if (!Drop<float>(s, minor, 35, 36))
			return false;
		if (!Row(s, minor, 35, c_uLatest, m_fSlideWalkMaxHeight, true))
			return false;
		if (!Row(s, minor, 35, c_uLatest, m_fSlideMaxSpeed, true))
			return false;
		if (!Row(s, minor, 35, c_uLatest, m_fSlideGravity, true))
			return false;
		// This old link starts at 36, one minor after the slide values above it, so data of minor
		// 35 goes straight on to rows that start later.
		if (!Drop<oCEntityCpntPicker>(s, minor, 36, 53))
			return false;
		if (!Row(s, minor, 38, c_uLatest, m_oLinkToDashLookAt, true))
			return false;
		if (!Row(s, minor, 38, c_uLatest, m_fSlideMaxSlopeAngle, true))
			return false;
		if (!Row(s, minor, 38, c_uLatest, m_oLinkToAISlideState, true))
			return false;
		if (!Row(s, minor, 39, c_uLatest, m_oLinkToDashAnimatic, true))
			return false;
		if (!Row(s, minor, 39, c_uLatest, m_oLinkToDashTargetGpnDetector, true))
			return false;
		if (!Row(s, minor, 39, c_uLatest, m_fDashTargetSideOffset, true))
			return false;
		if (!Row(s, minor, 40, c_uLatest, m_fDashRootMotionScalePastTarget, true))
			return false;
		if (!Row(s, minor, 41, c_uLatest, m_fAIPositionErrorDistance, true))
			return false;
		// A delay that _IsInRange requires to be zero or more; a negative one refuses the record.
		if (!Row(s, minor, 41, c_uLatest, m_fAITeleportDelay, true))
			return false;
		if (!Row(s, minor, 41, c_uLatest, m_oLinkToTeleportDisappearFeedback, true))
			return false;
		if (!Row(s, minor, 42, c_uLatest, m_fDashAttackRange, true))
			return false;
		if (!Row(s, minor, 42, c_uLatest, m_fDashMaxStickAngle, true))
			return false;
		if (!Row(s, minor, 43, c_uLatest, m_oLinkToDeadState, true))
			return false;
		if (!Row(s, minor, 43, c_uLatest, m_oLinkToHitPoint, true))
			return false;
		if (!Row(s, minor, 44, c_uLatest, m_oLinkToHitState, true))
			return false;
		if (!Row(s, minor, 44, c_uLatest, m_oLinkToAIHitState, true))
			return false;
		// Reads into the local variable and not into a member. Saving writes the 5, which keeps
		// the slot in the layout. For data from minor 116 on the value is read only to step over
		// it, as the picker has its own row further down.
		if (!Row(s, minor, 45, c_uLatest, comboTimer, true))
			return false;
		if (!Row(s, minor, 46, c_uLatest, m_oLinkToDamagedFeedback, true))
			return false;
		if (!Row(s, minor, 47, c_uLatest, m_fSlideEndSlowDownTime, true))
			return false;
		if (!Row(s, minor, 48, c_uLatest, m_oLinkToFallState, true))
			return false;
		if (!Row(s, minor, 48, c_uLatest, m_oLinkToAIFallState, true))
			return false;
		if (!Row(s, minor, 49, c_uLatest, m_fSpare57, true))
			return false;
		if (!Row(s, minor, 50, c_uLatest, m_fDashChargeTime, true))
			return false;
		if (!Row(s, minor, 51, c_uLatest, m_fSlideWalkMaxDistance, true))
			return false;
		if (!Row(s, minor, 52, c_uLatest, m_oLinkToUppercutState, true))
			return false;
		if (!Row(s, minor, 53, c_uLatest, m_fSpare61, true))
			return false;
		if (!Row(s, minor, 53, c_uLatest, m_oLinkToUppercutLoadedFeedback, true))
			return false;
		if (!Row(s, minor, 54, c_uLatest, m_oLinkToUppercutLoadingState, true))
			return false;
		if (!Row(s, minor, 55, c_uLatest, m_fComboGaugeMax, true))
			return false;
		// Two neighbouring links that end at different minors, 92 and 93. Data of minor 93
		// therefore has only the second, so the two ranges must not be merged.
		if (!Drop<oCEntityCpntPicker>(s, minor, 56, 92))
			return false;
		if (!Drop<oCEntityCpntPicker>(s, minor, 56, 93))
			return false;
		if (!Row(s, minor, 56, c_uLatest, m_oLinkToSpecialComboBrannic360State, true))
			return false;
		if (!Row(s, minor, 56, c_uLatest, m_oLinkToSpecialComboGorvaldSwingState, true))
			return false;
		if (!Row(s, minor, 56, c_uLatest, m_oLinkToSpecialComboGorvald360State, true))
			return false;
		if (!Row(s, minor, 57, c_uLatest, m_fSpecialComboBrannicPowerChargeCost, true))
			return false;
		if (!Row(s, minor, 57, c_uLatest, m_fSpecialComboBrannicGrabEnemyCost, true))
			return false;
		// Lies among the cost values of the same minor, 57. Data up to 93 has eight floats in this
		// group and later data seven, which is why the skip must stand exactly here.
		if (!Drop<float>(s, minor, 57, 93))
			return false;
		if (!Row(s, minor, 57, c_uLatest, m_fSpecialComboBrannic360Cost, true))
			return false;
		if (!Row(s, minor, 57, c_uLatest, m_fSpecialComboGorvaldPowerChargeCost, true))
			return false;
		if (!Row(s, minor, 57, c_uLatest, m_fSpecialComboGorvaldSwingCost, true))
			return false;
		if (!Row(s, minor, 57, c_uLatest, m_fSpecialComboGorvaldGrabEnemyCost, true))
			return false;
		if (!Row(s, minor, 57, c_uLatest, m_fSpecialComboGorvald360Cost, true))
			return false;
		if (!Row(s, minor, 58, c_uLatest, m_fMinFallHeight, true))
			return false;
		if (!Row(s, minor, 58, c_uLatest, m_fUppercutLoadingMinTime, true))
			return false;
		if (!Row(s, minor, 58, c_uLatest, m_fUppercutLoadingMaxTime, true))
			return false;
		// A field of a single minor: first and last are both 59, so only data of that minor has
		// it.
		if (!Drop<oCEntityCpntPicker>(s, minor, 59, 59))
			return false;
		if (!Row(s, minor, 60, c_uLatest, m_oLinkToFallReceptionState, true))
			return false;
		if (!Row(s, minor, 60, c_uLatest, m_oLinkToAIFallReceptionState, true))
			return false;
		if (!Row(s, minor, 60, c_uLatest, m_fFallReceptionHeight, true))
			return false;
		// Also a field of one minor only. Data of minor 60 has it right after the reception
		// height, data of 61 no longer does.
		if (!Drop<oCEntityCpntPicker>(s, minor, 60, 60))
			return false;
		if (!Row(s, minor, 62, c_uLatest, m_oLinkToDolmarCrushAnimClip, true))
			return false;
		// Second place of this link, for minor 62 and above, and the one that saving uses. No data
		// has both places, since the first ends at 53, so this row cannot overwrite a link read
		// earlier.
		if (!Row(s, minor, 62, c_uLatest, m_oLinkToAIFollowSteering, true))
			return false;
		if (!Row(s, minor, 64, c_uLatest, m_oLinkToLightAttackAutoSnapState, true))
			return false;
		if (!Row(s, minor, 64, c_uLatest, m_oLinkToAutoSnapGpnDetector0, true))
			return false;
		if (!Row(s, minor, 64, c_uLatest, m_oLinkToAutoSnapGpnDetector2, true))
			return false;
		if (!Row(s, minor, 64, c_uLatest, m_fAutoSnapSpeed, true))
			return false;
		if (!Row(s, minor, 65, c_uLatest, m_fDashGorvaldRootMotionScaleOnHit, true))
			return false;
		if (!Row(s, minor, 66, c_uLatest, m_fComboGaugeAutoRegenMax, true))
			return false;
		if (!Row(s, minor, 66, c_uLatest, m_fComboGaugeAutoRegenSpeed, true))
			return false;
		if (!Row(s, minor, 67, c_uLatest, m_fComboGaugeAutoRegenDelay, true))
			return false;
		if (!Row(s, minor, 68, c_uLatest, m_fSpecialComboBrannicUppercutCost, true))
			return false;
		if (!Row(s, minor, 69, c_uLatest, m_oLinkToStunnedState, true))
			return false;
		// Comes before the brake values of minor 70 although it ends at 71. Data of those two
		// minors has this link first and then the four brake fields.
		if (!Drop<oCEntityCpntPicker>(s, minor, 70, 71))
			return false;
		if (!Row(s, minor, 70, c_uLatest, m_fBrakeMinTime, true))
			return false;
		if (!Row(s, minor, 70, c_uLatest, m_fSpare94, true))
			return false;
		if (!Row(s, minor, 70, c_uLatest, m_fSpare95, true))
			return false;
		if (!Row(s, minor, 70, c_uLatest, m_oLinkToBrakeState, true))
			return false;
		// Serves SetPotionMax as its lower limit and must not exceed c_uMaxCount.
		if (!Row(s, minor, 71, c_uLatest, m_uPotionMax, true))
			return false;
		// A float of minors 71 to 149 in front of the gauge's fill time. Both are floats, so
		// without the skip the old value would be taken as the fill time.
		if (!Drop<float>(s, minor, 71, 149))
			return false;
		if (!Row(s, minor, 71, c_uLatest, m_fPipkinGaugeFillTime, true))
			return false;
		if (!Row(s, minor, 72, c_uLatest, m_fBrakeStickThreshold, true))
			return false;
		if (!Row(s, minor, 73, c_uLatest, m_oLinkToDrinkPotionState, true))
			return false;
		// The drink state link and this float share their first minor, 73, but the float ends at
		// 76 while the link goes on.
		if (!Drop<float>(s, minor, 73, 76))
			return false;
		if (!Row(s, minor, 74, c_uLatest, m_fAutoSnapAcceleration, true))
			return false;
		if (!Row(s, minor, 74, c_uLatest, m_fAutoSnapStopDistance, true))
			return false;
		if (!Row(s, minor, 75, c_uLatest, m_oLinkToUseDoorState, true))
			return false;
		if (!Row(s, minor, 75, c_uLatest, m_fUseDoorSpeed, true))
			return false;
		if (!Row(s, minor, 75, c_uLatest, m_oLinkToAIUseDoorState, true))
			return false;
		if (!Row(s, minor, 76, c_uLatest, m_fInvulnerabilityDuration, true))
			return false;
		if (!Row(s, minor, 78, c_uLatest, m_fUseDoorBlackScreenTime, true))
			return false;
		// The one list among the rows. HeroField gives it a branch of its own, because the vector
		// is serialized by oSTSerialize and not by a method of its own. It is not among the plain
		// values that a refused load puts back.
		if (!Row(s, minor, 79, c_uLatest, m_aComboMultipliers, true))
			return false;
		if (!Row(s, minor, 79, c_uLatest, m_fFreezeFrameDuration, true))
			return false;
		if (!Row(s, minor, 79, c_uLatest, m_fPotionTimeScale, true))
			return false;
		if (!Row(s, minor, 80, c_uLatest, m_fPotionComboGainMultiplier, true))
			return false;
		if (!Row(s, minor, 80, c_uLatest, m_fPotionAutoSnapRange, true))
			return false;
		if (!Row(s, minor, 80, c_uLatest, m_fAutoSnapRange, true))
			return false;
		if (!Row(s, minor, 80, c_uLatest, m_fPotionAutoSnapSpeed, true))
			return false;
		// Limited to c_uMaxCount like the maximum, but the two are not compared here: an initial
		// count above the maximum passes the check.
		if (!Row(s, minor, 81, c_uLatest, m_uPotionInitialCount, true))
			return false;
		if (!Row(s, minor, 82, c_uLatest, m_fSpecialComboModeDrainSpeed, true))
			return false;
		if (!Row(s, minor, 82, c_uLatest, m_fSpecialComboModeCost, true))
			return false;
		if (!Row(s, minor, 82, c_uLatest, m_oLinkToSpecialComboBrannicPowerChargeState, true))
			return false;
		// Stored by data of minors 82 to 105, right after the Brannic power charge link of the
		// same type.
		if (!Drop<oCEntityCpntPicker>(s, minor, 82, 105))
			return false;
		// The distance within which _AISearchAroundPartner leaves the partner where it is, unless
		// forced or walking against it. Only its being finite is checked on load.
		if (!Row(s, minor, 83, c_uLatest, m_fAIPositionAroundPartnerRadius, true))
			return false;
		if (!Row(s, minor, 83, c_uLatest, m_oLinkToPathfindingProfile, true))
			return false;
		if (!Row(s, minor, 84, c_uLatest, m_fAICameraLineClearRadius, true))
			return false;
		if (!Row(s, minor, 85, c_uLatest, m_fSpecialComboModeMinGauge, true))
			return false;
		if (!Row(s, minor, 86, c_uLatest, m_fSpare123, true))
			return false;
		if (!Row(s, minor, 86, c_uLatest, m_fSpare124, true))
			return false;
		if (!Row(s, minor, 87, c_uLatest, m_oGrabbedEnemyLocator, true))
			return false;
		if (!Row(s, minor, 87, c_uLatest, m_oLinkToSpecialComboBrannicGrabEnemyState, true))
			return false;
		if (!Row(s, minor, 87, c_uLatest, m_oLinkToGrabEnemyGpnDetector, true))
			return false;
		if (!Row(s, minor, 88, c_uLatest, m_bSpecialComboModeToggles, true))
			return false;
		if (!Row(s, minor, 89, c_uLatest, m_fGrabEnemyTime, true))
			return false;
		if (!Row(s, minor, 90, c_uLatest, m_oLinkToGpnDetector130, true))
			return false;
		if (!Row(s, minor, 90, c_uLatest, m_oLinkToGpnDetector131, true))
			return false;
		if (!Row(s, minor, 91, c_uLatest, m_oLinkToPowerChargeGpnDetector, true))
			return false;
		if (!Row(s, minor, 91, c_uLatest, m_oLinkToSpecialComboGorvaldPowerChargeState, true))
			return false;
		if (!Row(s, minor, 92, c_uLatest, m_fSpecialComboBrannic360Time, true))
			return false;
		// Read as an unsigned number; values above c_uMaxCount refuse the record.
		if (!Row(s, minor, 92, c_uLatest, m_u360HitLimit, true))
			return false;
		// The row above starts at 92 and this one at 95. Minor 94 adds no row at all; it differs
		// from 93 only by the two fields whose skips end at 93.
		if (!Row(s, minor, 95, c_uLatest, m_fWalkStickThreshold, true))
			return false;
		// Precedes the slip speed from minor 96 on and is gone at 107, the minor at which three
		// other slip values start further down.
		if (!Drop<float>(s, minor, 96, 106))
			return false;
		if (!Row(s, minor, 96, c_uLatest, m_fSlipMinSpeed, true))
			return false;
		if (!Row(s, minor, 97, c_uLatest, m_oComboMessage2Hits, true))
			return false;
		if (!Row(s, minor, 97, c_uLatest, m_oComboMessage3Hits, true))
			return false;
		if (!Row(s, minor, 97, c_uLatest, m_oComboMessage5Hits, true))
			return false;
		if (!Row(s, minor, 97, c_uLatest, m_oComboMessageUppercut, true))
			return false;
		if (!Row(s, minor, 98, c_uLatest, m_oLinkToUseLeverState, true))
			return false;
		if (!Row(s, minor, 98, c_uLatest, m_oLinkToInteractionGpnDetector2, true))
			return false;
		if (!Row(s, minor, 99, c_uLatest, m_fIdleDelayMax, true))
			return false;
		if (!Row(s, minor, 99, c_uLatest, m_fIdleDelayMin, true))
			return false;
		// The filter has a branch of its own in HeroField, since its Serialize takes a second
		// argument that the general last branch does not pass.
		if (!Row(s, minor, 100, c_uLatest, m_oAutoSnapPhysicFilter, true))
			return false;
		if (!Row(s, minor, 100, c_uLatest, m_oAutoSnapMaxAngle0, true))
			return false;
		if (!Row(s, minor, 100, c_uLatest, m_oAutoSnapMaxAngle2, true))
			return false;
		if (!Row(s, minor, 101, c_uLatest, m_oLinkToCinematicMoveToState, true))
			return false;
		if (!Row(s, minor, 101, c_uLatest, m_oLinkToCinematicPlayAnimState, true))
			return false;
		if (!Row(s, minor, 101, c_uLatest, m_oLinkToCinematicMoveToSteering, true))
			return false;
		if (!Row(s, minor, 101, c_uLatest, m_fCinematicMoveToTeleportTime, true))
			return false;
		if (!Row(s, minor, 102, c_uLatest, m_oLinkToSpecialComboGorvaldGrabEnemyState, true))
			return false;
		if (!Row(s, minor, 103, c_uLatest, m_oLinkToAICinematicMoveToState, true))
			return false;
		if (!Row(s, minor, 103, c_uLatest, m_oLinkToAICinematicPlayAnimState, true))
			return false;
		if (!Row(s, minor, 104, c_uLatest, m_fWalkDurationAfterDamage, true))
			return false;
		// Detector 1 comes after 0 and 2 in the stream because its row starts at minor 105; the
		// number in the name says nothing about the position.
		if (!Row(s, minor, 105, c_uLatest, m_oLinkToAutoSnapGpnDetector1, true))
			return false;
		if (!Row(s, minor, 105, c_uLatest, m_oAutoSnapMaxAngle1, true))
			return false;
		if (!Row(s, minor, 107, c_uLatest, m_fSlipInertiaRateMoving, true))
			return false;
		if (!Row(s, minor, 107, c_uLatest, m_fSlipInertiaRateIdle, true))
			return false;
		if (!Row(s, minor, 107, c_uLatest, m_fSlipSlopePush, true))
			return false;
		if (!Row(s, minor, 108, c_uLatest, m_oLinkToCollisionVolume, true))
			return false;
		if (!Row(s, minor, 109, c_uLatest, m_oLinkToUseCrankState, true))
			return false;
		if (!Row(s, minor, 110, c_uLatest, m_fSlipSpinSpeed, true))
			return false;
		if (!Row(s, minor, 111, c_uLatest, m_oLinkToWalkToLeverState, true))
			return false;
		if (!Row(s, minor, 111, c_uLatest, m_oLinkToWalkToLeverSteering, true))
			return false;
		// An unsigned number found only in minor 112. The type matters even though the value is
		// thrown away, as it decides how much is read.
		if (!Drop<uint32_t>(s, minor, 112, 112))
			return false;
		if (!Row(s, minor, 113, c_uLatest, m_fPotionComboGaugeBonus, true))
			return false;
		// Three floats in a row, each present from minor 114 to 149. Data in that range needs all
		// three skips before the lever link can be read.
		if (!Drop<float>(s, minor, 114, 149))
			return false;
		if (!Drop<float>(s, minor, 114, 149))
			return false;
		if (!Drop<float>(s, minor, 114, 149))
			return false;
		if (!Row(s, minor, 115, c_uLatest, m_oLinkToUseLeverEndState, true))
			return false;
		// Carries the old plain combo time over into the picker. Data of minor 80 with a stored 7
		// ends up with a default of 7; data below 45 has no value at all and gets the 5. This must
		// come after the row that fills comboTimer, and it is left out when saving so that writing
		// does not change the object.
		if (!saving && minor <= 115)
			m_oComboTimerDurationValuePicker.SetOwnerAndDefaultValue(*this, comboTimer);
		// Data from minor 116 on brings the complete picker, so the step above and this read
		// exclude each other.
		if (!Row(s, minor, 116, c_uLatest, m_oComboTimerDurationValuePicker, true))
			return false;
		if (!Row(s, minor, 117, c_uLatest, m_oLinkToSpecialComboBrannicGrabEnemyEndState, true))
			return false;
		if (!Row(s, minor, 117, c_uLatest, m_oLinkToSpecialComboGorvaldGrabEnemyEndState, true))
			return false;
		if (!Row(s, minor, 118, c_uLatest, m_oLinkToAggroTarget, true))
			return false;
		if (!Row(s, minor, 119, c_uLatest, m_fGrabEnemyMinTime, true))
			return false;
		if (!Row(s, minor, 119, c_uLatest, m_fGrabEnemyMaxTime, true))
			return false;
		if (!Row(s, minor, 120, c_uLatest, m_oLightAttackComboTimeFactor, true))
			return false;
		if (!Row(s, minor, 121, c_uLatest, m_oLinkToExtraCpnt, true))
			return false;
		if (!Row(s, minor, 122, c_uLatest, m_oLinkToAIAttackTargetGpnDetector, true))
			return false;
		if (!Row(s, minor, 122, c_uLatest, m_fAIAttackDelayMean, true))
			return false;
		if (!Row(s, minor, 122, c_uLatest, m_oLinkToAILightAttackState, true))
			return false;
		if (!Row(s, minor, 123, c_uLatest, m_oLinkToSwimState, true))
			return false;
		if (!Row(s, minor, 123, c_uLatest, m_oLinkToAISwimState, true))
			return false;
		if (!Row(s, minor, 124, c_uLatest, m_fSwimRespawnDelay, true))
			return false;
		if (!Row(s, minor, 125, c_uLatest, m_fSwimDepth, true))
			return false;
		if (!Row(s, minor, 126, c_uLatest, m_fHudBubbleVerticalOffset, true))
			return false;
		if (!Row(s, minor, 127, c_uLatest, m_fPlayer2OffScreenCheckPeriod, true))
			return false;
		if (!Row(s, minor, 128, c_uLatest, m_oLinkToDownState, true))
			return false;
		// Unlike the other durations this one may not be 0: _IsInRange asks for more than zero.
		if (!Row(s, minor, 128, c_uLatest, m_fDownDuration, true))
			return false;
		if (!Row(s, minor, 128, c_uLatest, m_uReviveHitPoints, true))
			return false;
		if (!Row(s, minor, 129, c_uLatest, m_oLinkToAnimPlayer, true))
			return false;
		if (!Row(s, minor, 130, c_uLatest, m_fCombatActionDuration, true))
			return false;
		if (!Row(s, minor, 131, c_uLatest, m_oSectorizationActivatorLink0, true))
			return false;
		if (!Row(s, minor, 132, c_uLatest, m_oSectorizationActivatorLink1, true))
			return false;
		// Stands between the second and the third activator link, as its minor, 133, lies between
		// their 132 and 134. Sorting the three links together would break the layout.
		if (!Row(s, minor, 133, c_uLatest, m_oLinkToCollisionVolumeExtraction, true))
			return false;
		if (!Row(s, minor, 134, c_uLatest, m_oSectorizationActivatorLink2, true))
			return false;
		if (!Row(s, minor, 135, c_uLatest, m_fTeleportCameraMargin, true))
			return false;
		if (!Row(s, minor, 135, c_uLatest, m_fPlayer2AutoPilotFrustumMargin, true))
			return false;
		if (!Row(s, minor, 135, c_uLatest, m_fPlayer2AutoPilotDuration, true))
			return false;
		if (!Row(s, minor, 136, c_uLatest, m_oLinkToCollectGpnDetector, true))
			return false;
		if (!Row(s, minor, 137, c_uLatest, m_fAIFollowMinDistance, true))
			return false;
		if (!Row(s, minor, 137, c_uLatest, m_fAIFollowMaxDistance, true))
			return false;
		if (!Row(s, minor, 138, c_uLatest, m_oLinkToGrabDolmarState, true))
			return false;
		if (!Row(s, minor, 139, c_uLatest, m_oLinkToTeleportReappearFeedback, true))
			return false;
		if (!Row(s, minor, 140, c_uLatest, m_oLinkToLowHealthFeedback, true))
			return false;
		if (!Row(s, minor, 141, c_uLatest, m_oLinkToCostumeGraphicObject, true))
			return false;
		if (!Row(s, minor, 141, c_uLatest, m_rCostumeGeometryDefault, true))
			return false;
		if (!Row(s, minor, 141, c_uLatest, m_rCostumeGeometry1, true))
			return false;
		if (!Row(s, minor, 141, c_uLatest, m_rCostumeGeometry2, true))
			return false;
		if (!Row(s, minor, 142, c_uLatest, m_fSlipSignalSpeed, true))
			return false;
		if (!Row(s, minor, 143, c_uLatest, m_oLinkToEnemySpawner, true))
			return false;
		if (!Row(s, minor, 144, c_uLatest, m_fGeyserShadowMinNormalY, true))
			return false;
		if (!Row(s, minor, 144, c_uLatest, m_fGeyserShadowRayHeight, true))
			return false;
		if (!Row(s, minor, 144, c_uLatest, m_fGeyserShadowRayLength, true))
			return false;
		if (!Row(s, minor, 144, c_uLatest, m_fGeyserShadowScaleFactor, true))
			return false;
		if (!Row(s, minor, 145, c_uLatest, m_fGeyserShadowHeightOffset, true))
			return false;
		if (!Row(s, minor, 146, c_uLatest, m_oLinkToAILightAttackAutoSnapState, true))
			return false;
		if (!Row(s, minor, 147, c_uLatest, m_fAIAttackDelaySpread, true))
			return false;
		if (!Row(s, minor, 148, c_uLatest, m_fSpare217, true))
			return false;
		// Data of minor 150 holds both this float and the order count after it, while 149 has only
		// this one and 151 only the count. Taking one for the other would change what an order
		// costs.
		if (!Drop<float>(s, minor, 149, 150))
			return false;
		if (!Row(s, minor, 150, c_uLatest, m_fPipkinOrderCount, true))
			return false;
		if (!Row(s, minor, 151, c_uLatest, m_oAutoSnapDistanceWeight, true))
			return false;
		if (!Row(s, minor, 152, c_uLatest, m_oLinkToNotGrabbableFeedback, true))
			return false;
		if (!Row(s, minor, 152, c_uLatest, m_oLinkToSpecialComboHitFeedback, true))
			return false;
		if (!Row(s, minor, 153, c_uLatest, m_bKeyboardSmoothing, true))
			return false;
		if (!Row(s, minor, 153, c_uLatest, m_bKeyboardSmoothingResetOnReverse, true))
			return false;
		if (!Row(s, minor, 153, c_uLatest, m_fKeyboardSmoothingStepGrowth, true))
			return false;
		if (!Row(s, minor, 153, c_uLatest, m_fKeyboardSmoothingStartStep, true))
			return false;
		// Shares minor 154 with the fill time below. Both must be zero or more, and for the fill
		// time 0 means that the gauge is full at once.
		if (!Row(s, minor, 154, c_uLatest, m_fPotionPortionRegenTime, true))
			return false;
		if (!Row(s, minor, 154, c_uLatest, m_fPipkinGaugeFillTimeInScene, true))
			return false;
		// The highest minor in the list. A further field takes a higher first minor, whatever its
		// place among the rows.
		if (!Row(s, minor, 155, c_uLatest, m_fPipkinGaugeUpgradeMultiplier, true))
			return false;
		// Reached only if each row that applies has succeeded.
		return true;
	}();
	// Saving ends here: values are not checked on the way out, so a record with a value beyond the
	// limits can be written and is then refused when it is loaded.
	if (saving)
		return read;
	if (!read)
		return refuse(nullptr);
	// Runs after the last row, when all values are in place. The stream has been read to the end
	// by then, but the plain values still go back to what they were.
	if (!_IsInRange())
		return refuse("with a value out of its limits");
	return true;
}

// Mirrors OnGameUnregister: the base class comes first here and last there, so it is registered
// for as long as the members are.
void oCK7EntityCpntHeroControllerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oCK7EntityCpntHittableSettings::OnGameRegister(owner);
	// The links and pickers, in the order of the constructor. A member registered here needs its
	// counterpart in OnGameUnregister.
	m_oLinkToEntitySpawner.OnGameRegister();
	m_oLinkToMoveState.OnGameRegister();
	m_oLinkToDashState.OnGameRegister();
	m_oLinkToLightAttackState.OnGameRegister();
	m_oLinkToAIFollowState.OnGameRegister();
	m_oLinkToAIExtraState.OnGameRegister();
	m_oLinkToCrushDolmarState.OnGameRegister();
	m_oLinkToExtraState.OnGameRegister();
	m_oLinkToAILoadDolmarState.OnGameRegister();
	m_oLinkToAICarryDolmarState.OnGameRegister();
	m_oLinkToDolmarAutoDetect.OnGameRegister();
	m_oLinkToAttackTargetGpnDetector.OnGameRegister();
	m_oLinkToLoadDolmarState.OnGameRegister();
	m_oLinkToAICrushDolmarState.OnGameRegister();
	m_oLinkToCarryObjectState.OnGameRegister();
	m_oLinkToInteractionGpnDetector.OnGameRegister();
	// Value pickers are registered like links, in among them.
	m_oPotionDurationValuePicker.OnGameRegister();
	m_oValuePicker28.OnGameRegister();
	m_oLinkToPotionState.OnGameRegister();
	m_oLinkToPhysic.OnGameRegister();
	m_oLinkToSlideState.OnGameRegister();
	m_oLinkToDashLookAt.OnGameRegister();
	m_oLinkToAISlideState.OnGameRegister();
	m_oLinkToDashAnimatic.OnGameRegister();
	m_oLinkToDashTargetGpnDetector.OnGameRegister();
	m_oLinkToTeleportDisappearFeedback.OnGameRegister();
	m_oLinkToDeadState.OnGameRegister();
	m_oLinkToHitPoint.OnGameRegister();
	m_oLinkToHitState.OnGameRegister();
	m_oLinkToAIHitState.OnGameRegister();
	m_oLinkToDamagedFeedback.OnGameRegister();
	m_oLinkToFallState.OnGameRegister();
	m_oLinkToAIFallState.OnGameRegister();
	m_oLinkToUppercutState.OnGameRegister();
	m_oLinkToUppercutLoadedFeedback.OnGameRegister();
	m_oLinkToUppercutLoadingState.OnGameRegister();
	m_oLinkToSpecialComboBrannic360State.OnGameRegister();
	m_oLinkToSpecialComboGorvaldSwingState.OnGameRegister();
	m_oLinkToSpecialComboGorvald360State.OnGameRegister();
	m_oLinkToFallReceptionState.OnGameRegister();
	m_oLinkToAIFallReceptionState.OnGameRegister();
	m_oLinkToDolmarCrushAnimClip.OnGameRegister();
	m_oLinkToAIFollowSteering.OnGameRegister();
	m_oLinkToLightAttackAutoSnapState.OnGameRegister();
	m_oLinkToAutoSnapGpnDetector0.OnGameRegister();
	m_oLinkToAutoSnapGpnDetector2.OnGameRegister();
	m_oLinkToStunnedState.OnGameRegister();
	m_oLinkToBrakeState.OnGameRegister();
	m_oLinkToDrinkPotionState.OnGameRegister();
	m_oLinkToUseDoorState.OnGameRegister();
	m_oLinkToAIUseDoorState.OnGameRegister();
	m_oLinkToSpecialComboBrannicPowerChargeState.OnGameRegister();
	m_oLinkToPathfindingProfile.OnGameRegister();
	m_oLinkToSpecialComboBrannicGrabEnemyState.OnGameRegister();
	m_oLinkToGrabEnemyGpnDetector.OnGameRegister();
	m_oLinkToGpnDetector130.OnGameRegister();
	m_oLinkToGpnDetector131.OnGameRegister();
	m_oLinkToPowerChargeGpnDetector.OnGameRegister();
	m_oLinkToSpecialComboGorvaldPowerChargeState.OnGameRegister();
	m_oLinkToUseLeverState.OnGameRegister();
	m_oLinkToInteractionGpnDetector2.OnGameRegister();
	m_oAutoSnapMaxAngle0.OnGameRegister();
	m_oAutoSnapMaxAngle2.OnGameRegister();
	m_oLinkToCinematicMoveToState.OnGameRegister();
	m_oLinkToCinematicPlayAnimState.OnGameRegister();
	m_oLinkToCinematicMoveToSteering.OnGameRegister();
	m_oLinkToSpecialComboGorvaldGrabEnemyState.OnGameRegister();
	m_oLinkToAICinematicMoveToState.OnGameRegister();
	m_oLinkToAICinematicPlayAnimState.OnGameRegister();
	m_oLinkToAutoSnapGpnDetector1.OnGameRegister();
	m_oAutoSnapMaxAngle1.OnGameRegister();
	m_oLinkToCollisionVolume.OnGameRegister();
	m_oLinkToUseCrankState.OnGameRegister();
	m_oLinkToWalkToLeverState.OnGameRegister();
	m_oLinkToWalkToLeverSteering.OnGameRegister();
	m_oLinkToUseLeverEndState.OnGameRegister();
	m_oComboTimerDurationValuePicker.OnGameRegister();
	m_oLinkToSpecialComboBrannicGrabEnemyEndState.OnGameRegister();
	m_oLinkToSpecialComboGorvaldGrabEnemyEndState.OnGameRegister();
	m_oLinkToAggroTarget.OnGameRegister();
	m_oLightAttackComboTimeFactor.OnGameRegister();
	m_oLinkToExtraCpnt.OnGameRegister();
	m_oLinkToAIAttackTargetGpnDetector.OnGameRegister();
	m_oLinkToAILightAttackState.OnGameRegister();
	m_oLinkToSwimState.OnGameRegister();
	m_oLinkToAISwimState.OnGameRegister();
	m_oLinkToDownState.OnGameRegister();
	m_oLinkToAnimPlayer.OnGameRegister();
	m_oLinkToCollisionVolumeExtraction.OnGameRegister();
	m_oLinkToCollectGpnDetector.OnGameRegister();
	m_oLinkToGrabDolmarState.OnGameRegister();
	m_oLinkToTeleportReappearFeedback.OnGameRegister();
	m_oLinkToLowHealthFeedback.OnGameRegister();
	m_oLinkToCostumeGraphicObject.OnGameRegister();
	m_oLinkToEnemySpawner.OnGameRegister();
	m_oLinkToAILightAttackAutoSnapState.OnGameRegister();
	m_oAutoSnapDistanceWeight.OnGameRegister();
	m_oLinkToNotGrabbableFeedback.OnGameRegister();
	m_oLinkToSpecialComboHitFeedback.OnGameRegister();
	// The loop goes over pointers to the members, so the locators themselves are registered and
	// not copies of them.
	for (oC3dGraphicObjectCpntLocator* l : {&m_oCarryLocator, &m_oCarryObjectLocator, &m_oGrabbedEnemyLocator})
		l->OnGameRegister();
	// Texts come last and are the only members here that take a request mode.
	for (oCLocalSentence* t : {&m_oComboMessage2Hits, &m_oComboMessage3Hits, &m_oComboMessage5Hits, &m_oComboMessageUppercut})
		t->OnGameRegister(oCRscRequest::Default);
}

// Takes the groups back in reverse: texts, locators, links and pickers, then the base class.
// Within a group the order is the same as at registration.
void oCK7EntityCpntHeroControllerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	for (oCLocalSentence* t : {&m_oComboMessage2Hits, &m_oComboMessage3Hits, &m_oComboMessage5Hits, &m_oComboMessageUppercut})
		t->OnGameUnregister();
	for (oC3dGraphicObjectCpntLocator* l : {&m_oCarryLocator, &m_oCarryObjectLocator, &m_oGrabbedEnemyLocator})
		l->OnGameUnregister();
	// Must cover the same members as OnGameRegister; one left out would stay registered after the
	// game has let go of these settings.
	m_oLinkToEntitySpawner.OnGameUnregister();
	m_oLinkToMoveState.OnGameUnregister();
	m_oLinkToDashState.OnGameUnregister();
	m_oLinkToLightAttackState.OnGameUnregister();
	m_oLinkToAIFollowState.OnGameUnregister();
	m_oLinkToAIExtraState.OnGameUnregister();
	m_oLinkToCrushDolmarState.OnGameUnregister();
	m_oLinkToExtraState.OnGameUnregister();
	m_oLinkToAILoadDolmarState.OnGameUnregister();
	m_oLinkToAICarryDolmarState.OnGameUnregister();
	m_oLinkToDolmarAutoDetect.OnGameUnregister();
	m_oLinkToAttackTargetGpnDetector.OnGameUnregister();
	m_oLinkToLoadDolmarState.OnGameUnregister();
	m_oLinkToAICrushDolmarState.OnGameUnregister();
	m_oLinkToCarryObjectState.OnGameUnregister();
	m_oLinkToInteractionGpnDetector.OnGameUnregister();
	m_oPotionDurationValuePicker.OnGameUnregister();
	m_oValuePicker28.OnGameUnregister();
	m_oLinkToPotionState.OnGameUnregister();
	m_oLinkToPhysic.OnGameUnregister();
	m_oLinkToSlideState.OnGameUnregister();
	m_oLinkToDashLookAt.OnGameUnregister();
	m_oLinkToAISlideState.OnGameUnregister();
	m_oLinkToDashAnimatic.OnGameUnregister();
	m_oLinkToDashTargetGpnDetector.OnGameUnregister();
	m_oLinkToTeleportDisappearFeedback.OnGameUnregister();
	m_oLinkToDeadState.OnGameUnregister();
	m_oLinkToHitPoint.OnGameUnregister();
	m_oLinkToHitState.OnGameUnregister();
	m_oLinkToAIHitState.OnGameUnregister();
	m_oLinkToDamagedFeedback.OnGameUnregister();
	m_oLinkToFallState.OnGameUnregister();
	m_oLinkToAIFallState.OnGameUnregister();
	m_oLinkToUppercutState.OnGameUnregister();
	m_oLinkToUppercutLoadedFeedback.OnGameUnregister();
	m_oLinkToUppercutLoadingState.OnGameUnregister();
	m_oLinkToSpecialComboBrannic360State.OnGameUnregister();
	m_oLinkToSpecialComboGorvaldSwingState.OnGameUnregister();
	m_oLinkToSpecialComboGorvald360State.OnGameUnregister();
	m_oLinkToFallReceptionState.OnGameUnregister();
	m_oLinkToAIFallReceptionState.OnGameUnregister();
	m_oLinkToDolmarCrushAnimClip.OnGameUnregister();
	m_oLinkToAIFollowSteering.OnGameUnregister();
	m_oLinkToLightAttackAutoSnapState.OnGameUnregister();
	m_oLinkToAutoSnapGpnDetector0.OnGameUnregister();
	m_oLinkToAutoSnapGpnDetector2.OnGameUnregister();
	m_oLinkToStunnedState.OnGameUnregister();
	m_oLinkToBrakeState.OnGameUnregister();
	m_oLinkToDrinkPotionState.OnGameUnregister();
	m_oLinkToUseDoorState.OnGameUnregister();
	m_oLinkToAIUseDoorState.OnGameUnregister();
	m_oLinkToSpecialComboBrannicPowerChargeState.OnGameUnregister();
	m_oLinkToPathfindingProfile.OnGameUnregister();
	m_oLinkToSpecialComboBrannicGrabEnemyState.OnGameUnregister();
	m_oLinkToGrabEnemyGpnDetector.OnGameUnregister();
	m_oLinkToGpnDetector130.OnGameUnregister();
	m_oLinkToGpnDetector131.OnGameUnregister();
	m_oLinkToPowerChargeGpnDetector.OnGameUnregister();
	m_oLinkToSpecialComboGorvaldPowerChargeState.OnGameUnregister();
	m_oLinkToUseLeverState.OnGameUnregister();
	m_oLinkToInteractionGpnDetector2.OnGameUnregister();
	m_oAutoSnapMaxAngle0.OnGameUnregister();
	m_oAutoSnapMaxAngle2.OnGameUnregister();
	m_oLinkToCinematicMoveToState.OnGameUnregister();
	m_oLinkToCinematicPlayAnimState.OnGameUnregister();
	m_oLinkToCinematicMoveToSteering.OnGameUnregister();
	m_oLinkToSpecialComboGorvaldGrabEnemyState.OnGameUnregister();
	m_oLinkToAICinematicMoveToState.OnGameUnregister();
	m_oLinkToAICinematicPlayAnimState.OnGameUnregister();
	m_oLinkToAutoSnapGpnDetector1.OnGameUnregister();
	m_oAutoSnapMaxAngle1.OnGameUnregister();
	m_oLinkToCollisionVolume.OnGameUnregister();
	m_oLinkToUseCrankState.OnGameUnregister();
	m_oLinkToWalkToLeverState.OnGameUnregister();
	m_oLinkToWalkToLeverSteering.OnGameUnregister();
	m_oLinkToUseLeverEndState.OnGameUnregister();
	m_oComboTimerDurationValuePicker.OnGameUnregister();
	m_oLinkToSpecialComboBrannicGrabEnemyEndState.OnGameUnregister();
	m_oLinkToSpecialComboGorvaldGrabEnemyEndState.OnGameUnregister();
	m_oLinkToAggroTarget.OnGameUnregister();
	m_oLightAttackComboTimeFactor.OnGameUnregister();
	m_oLinkToExtraCpnt.OnGameUnregister();
	m_oLinkToAIAttackTargetGpnDetector.OnGameUnregister();
	m_oLinkToAILightAttackState.OnGameUnregister();
	m_oLinkToSwimState.OnGameUnregister();
	m_oLinkToAISwimState.OnGameUnregister();
	m_oLinkToDownState.OnGameUnregister();
	m_oLinkToAnimPlayer.OnGameUnregister();
	m_oLinkToCollisionVolumeExtraction.OnGameUnregister();
	m_oLinkToCollectGpnDetector.OnGameUnregister();
	m_oLinkToGrabDolmarState.OnGameUnregister();
	m_oLinkToTeleportReappearFeedback.OnGameUnregister();
	m_oLinkToLowHealthFeedback.OnGameUnregister();
	m_oLinkToCostumeGraphicObject.OnGameUnregister();
	m_oLinkToEnemySpawner.OnGameUnregister();
	m_oLinkToAILightAttackAutoSnapState.OnGameUnregister();
	m_oAutoSnapDistanceWeight.OnGameUnregister();
	m_oLinkToNotGrabbableFeedback.OnGameUnregister();
	m_oLinkToSpecialComboHitFeedback.OnGameUnregister();
	// Last, so that the base class is still registered while the members above are taken out.
	oCK7EntityCpntHittableSettings::OnGameUnregister(owner);
}
