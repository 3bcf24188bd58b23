#pragma once
// oCEntityCpntHitPoint: an entity's current and maximum hit points. It
// listens to its hittable and loses the damage of every hit, publishes its
// state for gauges and texts, raises a change signal and a death signal, and
// activates siblings on death, on loss and on gain. Its two numbers travel in
// a save record, so a reloaded level restores them.
//
//     hp.LoseHitPoints(30.f);          // returns what was actually lost
//     hp.EarnHitPoints(2.f);           // never past the maximum; returns the gain
//     hp.SetMaxHitPoint(24.f, false);  // true keeps the ratio of current to maximum
//     hp.m_oDeathSignal.Add(this, &oCMyCpnt::OnDeath);
//
// Every change of the current value goes through one set step: the value is
// held within [0, maximum]; reaching 0 runs the death step (the death signal,
// then the on-death sibling) once per death: a dead entity that loses more
// points does not die again until its points rise above 0. A change from a
// living value raises the change signal. The values signals follow, and the
// save record keeps the held value.
//
// Both values are 0 until activation, which takes them from the save record
// when there is one (a saved 0 dies again) or fills up to the starting
// maximum. Main thread only; listeners may call back into the component.

#include "GameEntity/oEntityCpnt.h"
#include "Kernel/Runtime/oSignal.h"

class oCEntityCpntHittable;
class oCEntityHitData;

class oCEntityCpntHitPointSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntHitPointSettings, oIEntityCpntSettings, 266337267)
public:
	static constexpr unsigned c_uMinor = 5;
	static constexpr float c_fLegacyMaximum = 100.f; // written where older files kept the maximum

	oCEntityCpntHitPointSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 700; }
	// By position: hittable, on-death, on-lose (minor 1 on), on-earn (minor
	// 4 on), the legacy maximum (the maximum's default before minor 5,
	// ignored after), a dropped bool and value picker of minor 2, the
	// maximum (minor 5 on).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	oCEntityCpntPersistentData* NewPersistentData() const override;
	// Both values of the record become the starting maximum.
	void InitPersistentData(oCEntityCpntPersistentData& record) const override;

	float GetDefaultMaxHitPoint() const { return m_oMaxHitPoint.GetDefaultValue().GetFloat(); }

	oCEntityCpntPicker m_oHittableCpnt; // hittable settings only; the first one when empty
	oCEntityCpntPicker m_oActivateOnDeath;
	oCEntityCpntPicker m_oActivateOnLose;
	oCEntityCpntPicker m_oActivateOnEarn;
	oCEntityCpntValuePicker m_oMaxHitPoint; // float, default 100
};

class oCEntityCpntHitPointPersistentData : public oCEntityCpntPersistentData
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntHitPointPersistentData, oCEntityCpntPersistentData, 266337270)
public:
	static constexpr unsigned c_uMinor = 1;
	static constexpr int c_iResetMethodId = 266334795;
	typedef oCTCall0<void> oTResetCall;

	oCEntityCpntHitPointPersistentData() = default;
	// The base, the current value, then (minor 1 on) the maximum.
	bool Serialize(oISerializer& s) override;
	// The linked component's reset; nothing without one.
	void Sc_ResetHitPoint();

	void SetResetCallback(oTResetCall const& call) { m_oReset = call; }
	void ClearResetCallback() { m_oReset.Clear(); }

	float m_fMaxHitPoint = 100.f;
	float m_fCurrentHitPoint = 100.f;

private:
	oTResetCall m_oReset; // not stored
};

class oCEntityCpntHitPoint : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntHitPoint, oIEntityCpnt, 266337273)
public:
	static constexpr int c_iRatioSignalId = 266330337;
	static constexpr int c_iWholeSignalId = 266330338;
	static constexpr int c_iMaxSignalId = 266330339;
	static constexpr int c_iTextSignalId = 266330340;
	static constexpr int c_iLoseSignalId = 293553300;
	static constexpr int c_iEarnSignalId = 293553310;
	// A maximum at or below this gives a ratio of 0.
	static constexpr float c_fMinRatioMaximum = 0.0000001f;

	oCEntityCpntHitPointSettings const& Settings() const { return GetSettingsAs<oCEntityCpntHitPointSettings>(); }

	void Link() override;
	void Unlink() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	// Loses the hit's damage; the feedback gets the points lost and whether
	// the entity is at 0.
	virtual void OnHit(oCEntityHitData const& hit);

	// The smaller of the current value and the amount; 0 for an amount that
	// is not above 0 (which changes nothing).
	float LoseHitPoints(float amount);
	// The gain, capped by the maximum; 0 for an amount not above 0.
	float EarnHitPoints(float amount);
	// The maximum value's current float.
	float GetStartMaxHitPoint() const;
	// A maximum below 0 (or NaN) is 0. keepRatio scales the current value by
	// the new maximum over the old one (an old maximum of 0 only holds it
	// within the new one); otherwise the current value is only lowered to the
	// new maximum. Returns the new maximum.
	float SetMaxHitPoint(float max, bool keepRatio);
	// SetMaxHitPoint(max, false), then the current value.
	void ResetHitPoint(float current, float max);

	float GetHitPoint() const { return m_fCurrentHitPoint; }
	float GetMaxHitPoint() const { return m_fMaxHitPoint; }
	bool IsDead() const { return m_bDead; }
	oCEntityCpntHittable* GetHittable() const { return m_pHittable; }

	oCTCallSafeSignal1<oCEntityCpntHitPoint&> m_oChangedSignal;
	oCTCallSafeSignal1<oCEntityCpntHitPoint&> m_oDeathSignal;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	// The set step.
	void _SetCurrentHitPoint(float value);
	// The save record's reset: the starting maximum again.
	void _ResetFromRecord();
	oCEntityCpntHitPointPersistentData* _Record() const;

	oCEntityCpntValueListener m_oMaxListener;
	float m_fMaxHitPoint = 0.f;
	float m_fCurrentHitPoint = 0.f;
	bool m_bDead = false; // the death step ran and the value has not risen since
	oCEntityCpntHittable* m_pHittable = nullptr;
	oIEntityCpnt* m_pOnDeath = nullptr;
	oIEntityCpnt* m_pOnLose = nullptr;
	oIEntityCpnt* m_pOnEarn = nullptr;
	oTEntityValueSignal m_oRatioSignal;
	oTEntityValueSignal m_oWholeSignal;
	oTEntityValueSignal m_oMaxSignal;
	oTEntityValueSignal m_oTextSignal;
	oTEntityValueSignal m_oLoseSignal;
	oTEntityValueSignal m_oEarnSignal;
};
