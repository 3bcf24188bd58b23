#pragma once
// oCK7EntityCpntIcicleController: an icicle hanging in place. Its detector,
// a countdown or the standing stone's blow drops it; it falls straight down
// at its fall speed until the ground offset it is given (taken afresh each
// frame from its current height) is reached or its collision attack touches
// something, shatters, grows back where it hung after the destroyed delay
// and is armed again after the inactive delay. Nothing else that hits it
// matters: it takes no damage and no bump.
//
//     Waiting -> (detector | countdown | stone) -> Dropping -> Destroyed -> Inactive -> Waiting
//
// The collision attack on the entity does the damage; the four picked
// components play the drop, the two kinds of shatter and the regrowth.
// A fall speed or ground offset that is not a number is read as 0
// (reported): the icicle shatters where it hangs. An icicle with no ground
// below (its offset always deeper than a frame's fall) is lost once it is
// c_fLostDepth below where it hung, beyond what a ground probe reaches: its
// attack stops and it grows back as after a shatter, playing no shatter
// (nobody is there to see it). Main thread only.

#include "GameEntity/oEntityCpntPicker.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"

class oCEntityCpntCollisionAttack;
class oCEntityCpntCollisionVolume;
class oCEntityCpntGpnDetector;
class oCGlobalPositioningNode;

// Stored (minor 2), without names, after the hittable settings: ground
// offset, collision attack, collision volume, fall speed, destroyed and
// inactive delays, (minor 0 only: an old bool, interval and bool, dropped),
// detector, the drop, touch-ground, touch-entity and respawn components,
// then random drop, detect drop, random drop time (1), random delay, min
// and max delay (2).
class oCK7EntityCpntIcicleControllerSettings : public oCK7EntityCpntHittableSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntIcicleControllerSettings, oCK7EntityCpntHittableSettings, 289746822)
public:
	static constexpr unsigned c_uMinor = 2;

	oCK7EntityCpntIcicleControllerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }

	oCEntityCpntValuePicker m_oGroundOffsetValuePicker;   // vector (0, 0, 0): to the ground, only Y used
	oCEntityCpntPicker m_oCollisionAttackCpnt;            // oCEntityCpntCollisionAttack
	oCEntityCpntPicker m_oCollisionVolumeCpnt;            // oCEntityCpntCollisionVolume
	oCEntityCpntValuePicker m_oFallSpeedValuePicker;      // float, 2 [Units: m/s]
	oCEntityCpntValuePicker m_oDestroyedDelayValuePicker; // float, 1 [Units: s] shatter to regrowth
	oCEntityCpntValuePicker m_oInactiveDelayValuePicker;  // float, 1 [Units: s] regrowth to armed
	oCEntityCpntPicker m_oGpnDetectorCpnt;                // oCEntityCpntGpnDetector
	oCEntityCpntPicker m_oDropCpnt;
	oCEntityCpntPicker m_oTouchGroundCpnt;
	oCEntityCpntPicker m_oTouchEntityCpnt;
	oCEntityCpntPicker m_oRespawnCpnt;
	oCEntityCpntValuePicker m_oRandomDropValuePicker;     // bool, false: drops after the countdown
	oCEntityCpntValuePicker m_oDetectDropValuePicker;     // bool, false: drops when the detector finds something
	oCEntityCpntValuePicker m_oRandomDropTimeValuePicker; // float, 10 [Units: s]
	oCEntityCpntValuePicker m_oRandomDelayValuePicker;    // bool, false: a random wait before falling
	oCEntityCpntValuePicker m_oMinDelayValuePicker;       // float, 0 [Units: s]
	oCEntityCpntValuePicker m_oMaxDelayValuePicker;       // float, 0.15 [Units: s]

private:
	template <class F>
	void _ForEachPicker(F&& f);
};

class oCK7EntityCpntIcicleController : public oCK7EntityCpntHittable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntIcicleController, oCK7EntityCpntHittable, 289746823)
public:
	// How far below where it hung a falling icicle is lost. [Units: m]
	static constexpr float c_fLostDepth = 100.f;

	enum class EState
	{
		WaitingToDrop,
		Dropping,
		Destroyed,
		Inactive,
	};

	oCK7EntityCpntIcicleControllerSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntIcicleControllerSettings>(); }

	void Link() override;
	void Unlink() override;
	// Only the standing stone's blow counts: it drops the icicle whatever
	// its state. The icicle is never damaged.
	void Hit(oCEntityHitData const& hit) override;

	EState GetState() const;
	float GetDropDelay() const { return m_fDropDelay; }
	oCVec3 const& GetInitialPosition() const { return m_v3InitialPos; }
	void StartDrop();

protected:
	void InternActivate() override;
	void InternDeactivate() override;
	void PreUpdate(oSTime const& time) override;

private:
	enum EListener : unsigned
	{
		GroundOffset,
		FallSpeed,
		DestroyedDelay,
		InactiveDelay,
		RandomDrop,
		RandomDropTime,
		DetectDrop,
		RandomDelay,
		MinDelay,
		MaxDelay,
		ListenerCount,
	};
	float _Float(EListener i) const { return m_aoIcicleListeners[i].GetValue().GetFloat(); }
	bool _Flag(EListener i) const { return m_aoIcicleListeners[i].GetValue().GetBool(); }
	void _Fall(float dt);
	void _EnterWaiting();
	void _EnterDestroyed();
	void _OnTouchEntity(oCEntityValueUnion const& contact);

	oCEntityCpntValueListener m_aoIcicleListeners[ListenerCount];
	oCEntityCpntCollisionAttack* m_pCollisionAttack = nullptr; // not owned
	oCEntityCpntCollisionVolume* m_pCollisionVolume = nullptr; // not owned
	oIEntityCpnt* m_pDropCpnt = nullptr;
	oIEntityCpnt* m_pTouchGroundCpnt = nullptr;
	oIEntityCpnt* m_pTouchEntityCpnt = nullptr;
	oIEntityCpnt* m_pRespawnCpnt = nullptr;
	oCEntityCpntGpnDetector* m_pGpnDetector = nullptr; // not owned
	// The detector's answer, kept so that asking every frame allocates nothing.
	oCTVector<oCGlobalPositioningNode const*> m_aFound;
	bool m_bTouchSubscribed = false;
	oCVec3 m_v3InitialPos = oCVec3(0.f, 0.f, 0.f);
	bool m_bDropping = false;
	bool m_bDestroyed = false;
	float m_fDestroyedTimer = 0.f; // [Units: s]
	bool m_bInactive = false;
	float m_fInactiveTimer = 0.f; // [Units: s]
	bool m_bWaitingToDrop = true;
	float m_fRandomDropTimer = 0.f; // [Units: s]
	float m_fDropDelay = 0.f;       // [Units: s]
};
