#pragma once
// Values that change with time, for materials, lights, UI and sounds to
// read.
//
// The smooth value follows its target value (read every post-update,
// priority 950, in the entity's time) at most speed units per second, per
// channel for a colour, and lands exactly on it: it publishes the value on
// 265454170 and whether it equals the target on 265454171. Each activation
// starts again from the start value (published at once).
//
// The value animation plays a curve (float, times a scale) or a colour ramp
// (colour) over a duration, at a speed, in its pre-update (priority 1000):
// value at the current time on 290012643 + kind, the current time on
// 290015193, the value at the time plus the offset on 298804181 + kind. A
// looping play wraps around (fmod, so a tiny duration or a huge time wraps
// at once); a play that is not looping stops at the duration, activates its
// end target and deactivates itself. A time below 0, or a duration that is
// not positive (a NaN in either included), deactivates it without
// publishing. Unless its start is random it publishes the start time's
// value when linked and jumps when its start time changes.
// Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "Math/Curves/oControlPointCurve.h"
#include "Math/Curves/oRamp.h"
#include "Math/Curves/oSmoothing.h"

class oCEntityCpntSmoothValueSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntSmoothValueSettings, oIEntityCpntSettings, 276095024)
public:
	static constexpr unsigned c_uMinor = 1;
	// The class name of older files.
	static char const* const c_szOldClassName; // "oCEntityCpntSmoothFloatSettings"

	oCEntityCpntSmoothValueSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, start and target values, the speed (a NaN fails the read),
	// the value kind (minor 1 on; a kind outside the value union's fails it).
	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }
	// The pickers' defaults for the kind: 0 and 1, or white and black.
	void _SetValueType();

	oCEntityCpntValuePicker m_oStartValue;
	oCEntityCpntValuePicker m_oTargetValue;
	float m_fSpeed = 1.f;                                               // per second
	oCEntityValueUnion::EType m_eValueKind = oCEntityValueUnion::Float; // Float or Color
};

class oCEntityCpntSmoothValue : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntSmoothValue, oIEntityCpnt, 276095210)
public:
	static constexpr int c_iValueSignalId = 265454170;
	static constexpr int c_iReachedSignalId = 265454171;
	static constexpr int c_iUpdatePriority = 950;

	oCEntityCpntSmoothValue() = default;
	void Link() override;
	void Unlink() override;
	void PostUpdate(oSTime const& time) override { _Update(time.m_fDelta); }
	oTEntityValueSignal* GrabValueSignal(int id) override;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCEntityCpntSmoothValueSettings const& _Settings() const { return GetSettingsAs<oCEntityCpntSmoothValueSettings>(); }
	void _Update(float delta);

	oCEntityCpntValueListener m_oStart;
	oCEntityCpntValueListener m_oTarget;
	oCSmoothFloat m_oFloat{0.f, 0.f, 1.f};
	oCColor m_cColor = oColors::White;
	oCEntityValueUnion m_oValue; // what the signals send, reused
	oTEntityValueSignal m_oValueSignal;
	oTEntityValueSignal m_oReachedSignal;
};

class oCEntityCpntValueAnimSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntValueAnimSettings, oIEntityCpntSettings, 290011506)
public:
	static constexpr unsigned c_uMinor = 6;

	// Activated on start; a linear curve, a ramp from white to black.
	oCEntityCpntValueAnimSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, the curve, duration, start time, random start, loop, speed
	// (minor 1 on), scale (2 on), end target (3 on), value kind and ramp (4
	// on; a kind outside the value union's fails the read), offset (5 on).
	// A NaN duration fails the read.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultActivateOnStart() const override { return true; }

	oCEntityValueUnion::EType m_eValueKind = oCEntityValueUnion::Float; // Float (curve) or Color (ramp)
	oCControlPointCurve m_oCurve;
	oCColorRamp m_oColorRamp;
	oCEntityCpntValuePicker m_oScale;     // float
	oCEntityCpntValuePicker m_oDuration;  // float, seconds
	oCEntityCpntValuePicker m_oStartTime; // float, seconds
	bool m_bRandomStart = false;
	bool m_bLoop = true;
	oCEntityCpntValuePicker m_oSpeed; // float
	oCEntityCpntPicker m_oEndTarget;
	oCEntityCpntValuePicker m_oOffset; // float, seconds

private:
	template <class F>
	void _ForEachValue(F const& f);
};

// Editor predicates: which of the curve and the ramp the kind shows.
bool _oCEntityCpntValueAnim_Float(oCEntityCpntValueAnimSettings const& settings);
bool _oCEntityCpntValueAnim_Color(oCEntityCpntValueAnimSettings const& settings);

class oCEntityCpntValueAnim : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntValueAnim, oIEntityCpnt, 290011507)
public:
	static constexpr int c_iFirstValueSignalId = 290012643;       // + kind
	static constexpr int c_iFirstOffsetValueSignalId = 298804181; // + kind
	static constexpr int c_iTimeSignalId = 290015193;
	static constexpr int c_iUpdatePriority = 1000;

	oCEntityCpntValueAnim() = default;
	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	// Plays from x (seconds): wraps, ends or stops as above, then publishes.
	void SetCurrentTime(float x);
	// A new start time, unless the start is random.
	void InitStartTimeValue(oCEntityValueUnion const& value);

	float GetCurrentTime() const { return m_fCurrentTime; }
	float GetOffsetTime() const { return m_fOffsetTime; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCEntityCpntValueAnimSettings const& _Settings() const { return GetSettingsAs<oCEntityCpntValueAnimSettings>(); }
	void _Evaluate(float time, float duration, oCEntityValueUnion& out) const;

	oCEntityCpntValueListener m_oScale;
	oCEntityCpntValueListener m_oDuration;
	oCEntityCpntValueListener m_oStartTime;
	float m_fCurrentTime = 0.f;
	float m_fOffsetTime = 0.f;
	oCEntityValueUnion m_oCurrentValue;
	oCEntityValueUnion m_oOffsetValue;
	oCEntityValueUnion m_oTime;
	oCEntityCpntValueListener m_oSpeed;
	oCEntityCpntValueListener m_oOffset;
	oTEntityValueSignal m_oValueSignal;
	oTEntityValueSignal m_oOffsetValueSignal;
	oTEntityValueSignal m_oTimeSignal;
	oIEntityCpnt* m_pEndTarget = nullptr; // a sibling
};
