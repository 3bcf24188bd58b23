/*
 * Drives two kinds of time-dependent values: one that chases a target and one that plays a curve
 * or colour ramp. In both, the settings own the pickers, Link binds them to listeners, and the
 * updates read those listeners afresh, so a changed input takes effect while running. The smooth
 * value keeps its own current state and steps it in _Update. The animation sends every change of
 * time, whether from linking, activation, a new start time or the pre-update, through
 * SetCurrentTime, which decides on wrapping or ending before it evaluates and publishes.
 */
#include "GameEntity/Logic/oEntityCpntValueAnims.h"

#include <cmath>

#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Numbers/oRandom.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oMathCurvesSerialize.h"

namespace
{
	// A stored value kind; one outside the value union's fails the read.
	bool oSerializeKind(oISerializer& s, oCEntityValueUnion::EType& kind, char const* owner)
	{
		// The kind travels as an int so that its range can be tested before it is cast to the
		// enum. On a failed read the caller's kind stays as it was.
		int value = kind;
		if (!s.Serialize(value, "m_eValueKind"))
			return false;
		if (s.IsSaving())
			return true;
		// Any kind of the value union passes here, not just Float and Color; the code that uses
		// the kind has to cope with the others.
		if (value < 0 || value >= oCEntityValueUnion::Count)
		{
			oReportError("Entity", "%s holds the value kind %d, which does not exist: it is not read", owner, value);
			return false;
		}
		kind = oCEntityValueUnion::EType(value);
		return true;
	}

	// Each class passes its own c_uMinor, the number its Serialize tests against, so the
	// registered version and the stored layout stay in step.
	void oRegisterValueSettings(oCMetaClass& meta, char const* label, unsigned minor, oCTStr<char> const& icon)
	{
		meta.SetLabel(label);
		meta.SetVersion(oCVersion(1, minor));
		meta.SetIcon(icon);
		oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Value());
	}

	// Toward the target by at most step, landing exactly on it.
	float oMoveToward(float current, float target, float step)
	{
		// With a follower speed of 1, the time handed to the update equals the distance allowed.
		// From 0.2 toward 1, a step of 0.3 gives 0.5.
		oCSmoothFloat follower{target, current, 1.f};
		return follower.UpdateCurrentValue(step);
	}
} // namespace

// --- smooth value ---------------------------------------------------------------------------------

char const* const oCEntityCpntSmoothValueSettings::c_szOldClassName = "oCEntityCpntSmoothFloatSettings";

void oCEntityCpntSmoothValueSettings::StaticConstructor(oCMetaClass& meta) { oRegisterValueSettings(meta, "Smooth Value", c_uMinor, oIcons::Script); }
oREGISTER_CLASS(oCEntityCpntSmoothValueSettings)

oCEntityCpntSmoothValueSettings::oCEntityCpntSmoothValueSettings()
{
	m_oStartValue.SetOwnerAndValueType(*this, oCEntityValueUnion::Float);
	m_oTargetValue.SetOwnerAndValueType(*this, oCEntityValueUnion::Float);
	_SetValueType();
}

// Overwrites both defaults, so values set earlier are lost. Any kind but Color gets the float
// pair.
void oCEntityCpntSmoothValueSettings::_SetValueType()
{
	if (m_eValueKind == oCEntityValueUnion::Color)
	{
		m_oStartValue.GrabDefaultValue().SetValue(oColors::White);
		m_oTargetValue.GrabDefaultValue().SetValue(oColors::Black);
		return;
	}
	m_oStartValue.GrabDefaultValue().SetValue(0.f);
	m_oTargetValue.GrabDefaultValue().SetValue(1.f);
}

oIMetaClass const* oCEntityCpntSmoothValueSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntSmoothValue>::MetaClass(); }

bool oCEntityCpntSmoothValueSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(m_oStartValue, "m_oStartValue") || !s.Serialize(m_oTargetValue, "m_oTargetValue") ||
		!s.Serialize(m_fSpeed, "m_fSpeed"))
		return false;
	bool const saving = s.IsSaving();
	// A NaN speed would turn every step into a NaN, so the value could not move toward its target.
	if (!saving && std::isnan(m_fSpeed))
	{
		oReportError("Entity", "a smooth value holds a speed that is not a number: it is not read");
		return false;
	}
	// Minor 0 has no stored kind. Returning here keeps the read from asking for a field that is
	// not in the file.
	if (!saving && s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() < 1)
	{
		m_eValueKind = oCEntityValueUnion::Float;
		return true;
	}
	return oSerializeKind(s, m_eValueKind, "a smooth value");
}

bool oCEntityCpntSmoothValueSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// Data stored under the former class name is matched to this class first; any other change in
	// the hierarchy is left to the base.
	if (info.HandleClassNameChange(c_szOldClassName, ClassName()))
		return true;
	return oIEntityCpntSettings::OnLoadingChangedClassHierarchy(info);
}

void oCEntityCpntSmoothValueSettings::OnGameRegister(oCEntitySettings& owner)
{
	// The base is registered before the pickers and unregistered after them, so the two methods
	// mirror each other.
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oStartValue.OnGameRegister();
	m_oTargetValue.OnGameRegister();
}

void oCEntityCpntSmoothValueSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oStartValue.OnGameUnregister();
	m_oTargetValue.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntSmoothValue::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntSmoothValue)

void oCEntityCpntSmoothValue::Link()
{
	oIEntityCpnt::Link();
	m_oStart.Init(GrabEntity(), _Settings().m_oStartValue);
	m_oTarget.Init(GrabEntity(), _Settings().m_oTargetValue);
}

void oCEntityCpntSmoothValue::Unlink()
{
	m_oStart.Destroy();
	m_oTarget.Destroy();
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCEntityCpntSmoothValue::GrabValueSignal(int id)
{
	if (id == c_iValueSignalId)
		return &m_oValueSignal;
	if (id == c_iReachedSignalId)
		return &m_oReachedSignal;
	return oIEntityCpnt::GrabValueSignal(id);
}

void oCEntityCpntSmoothValue::InternActivate()
{
	// The start value is copied once per activation. A later change to it has no effect on the
	// running value, unlike a change to the target.
	if (_Settings().m_eValueKind == oCEntityValueUnion::Color)
		m_cColor = m_oStart.GetValue().GetColor();
	else
		m_oFloat.m_fCurrent = m_oStart.GetValue().GetFloat();
	// A delta of zero moves nothing but publishes, so listeners get the start value at once, and a
	// reached flag that is already true when start and target are equal.
	_Update(0.f);
	ConnectToPostUpdate(c_iUpdatePriority);
}

void oCEntityCpntSmoothValue::InternDeactivate()
{
	if (IsConnectedToPostUpdate())
		DisconnectToPostUpdate(c_iUpdatePriority);
}

void oCEntityCpntSmoothValue::_Update(float delta)
{
	oCEntityCpntSmoothValueSettings const& settings = _Settings();
	bool reached = false;
	if (settings.m_eValueKind == oCEntityValueUnion::Color)
	{
		oCColor const& target = m_oTarget.GetValue().GetColor();
		// All four channels share one step, so those with less distance arrive first. At speed 1,
		// red going from 1 to 0.5 is done after half a second, while green going from 1 to 0 needs
		// a full one.
		float const step = settings.m_fSpeed * delta;
		m_cColor.m_fR = oMoveToward(m_cColor.m_fR, target.m_fR, step);
		m_cColor.m_fG = oMoveToward(m_cColor.m_fG, target.m_fG, step);
		m_cColor.m_fB = oMoveToward(m_cColor.m_fB, target.m_fB, step);
		m_cColor.m_fA = oMoveToward(m_cColor.m_fA, target.m_fA, step);
		// Exact comparison works here because oMoveToward lands on the target itself and not
		// merely close to it.
		reached = m_cColor.m_fR == target.m_fR && m_cColor.m_fG == target.m_fG && m_cColor.m_fB == target.m_fB && m_cColor.m_fA == target.m_fA;
		m_oValue.SetValue(m_cColor);
	}
	else
	{
		// Speed and target are refreshed before every step, so a moved target is followed from the
		// next update on. Speed 2 and a delta of 0.1 allow a change of 0.2.
		m_oFloat.m_fSpeed = settings.m_fSpeed;
		m_oFloat.m_fTarget = m_oTarget.GetValue().GetFloat();
		m_oFloat.UpdateCurrentValue(delta);
		reached = m_oFloat.m_fCurrent == m_oFloat.m_fTarget;
		m_oValue.SetValue(m_oFloat.m_fCurrent);
	}
	m_oValueSignal.Call(m_oValue);
	// The union is reused for the flag, so the value has to be sent before this line. The flag
	// goes out with every update, not only when it changes.
	m_oValue.SetValue(reached);
	m_oReachedSignal.Call(m_oValue);
}

// --- value animation -------------------------------------------------------------------------------

void oCEntityCpntValueAnimSettings::StaticConstructor(oCMetaClass& meta)
{
	oRegisterValueSettings(meta, "Value Anim", c_uMinor, oIcons::CpntValueAnim);
}
oREGISTER_CLASS(oCEntityCpntValueAnimSettings)

oCEntityCpntValueAnimSettings::oCEntityCpntValueAnimSettings()
{
	SetActivateOnStart(true);
	m_oCurve.Linear();
	// The ramp is keyed from 0 to 1 because _Evaluate looks it up by time divided by duration, not
	// by seconds.
	m_oColorRamp.SetOrInsertAt(0.f, oColors::White);
	m_oColorRamp.SetOrInsertAt(1.f, oColors::Black);
	m_oColorRamp.SetValidRange(0.f, 1.f);
	m_oScale.SetOwnerAndDefaultValue(*this, 1.f);
	m_oDuration.SetOwnerAndDefaultValue(*this, 2.f);
	m_oStartTime.SetOwnerAndDefaultValue(*this, 0.f);
	m_oSpeed.SetOwnerAndDefaultValue(*this, 1.f);
	m_oOffset.SetOwnerAndDefaultValue(*this, 0.f);
	m_oEndTarget.SetOwner(*this);
}

oIMetaClass const* oCEntityCpntValueAnimSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntValueAnim>::MetaClass(); }

bool oCEntityCpntValueAnimSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oSTSerialize<oCControlPointCurve>::Serialize(s, m_oCurve, "m_oCurve") || !s.Serialize(m_oDuration, "m_oDuration") ||
		!s.Serialize(m_oStartTime, "m_oStartTime") || !s.Serialize(m_bRandomStart, "m_bRandomStart") || !s.Serialize(m_bLoop, "m_bLoop"))
		return false;
	// A field newer than the file is not read and keeps what the constructor gave it: speed 1,
	// scale 1, kind Float, offset 0. Minors 5 and 6 read the same fields.
	if ((minor >= 1 && !s.Serialize(m_oSpeed, "m_oSpeed")) || (minor >= 2 && !s.Serialize(m_oScale, "m_oScale")) ||
		(minor >= 3 && !s.Serialize(m_oEndTarget, "m_oEndTarget")))
		return false;
	if (minor >= 4 && (!oSerializeKind(s, m_eValueKind, "a value animation") || !oSTSerialize<oCColorRamp>::Serialize(s, m_oColorRamp, "m_oColorRamp")))
		return false;
	if (minor >= 5 && !s.Serialize(m_oOffset, "m_oOffset"))
		return false;
	// Tests the stored default only; a duration supplied by another component is checked in
	// SetCurrentTime.
	if (!saving && std::isnan(m_oDuration.GetDefaultValue().GetFloat()))
	{
		oReportError("Entity", "a value animation holds a duration that is not a number: it is not read");
		return false;
	}
	return true;
}

template <class F>
void oCEntityCpntValueAnimSettings::_ForEachValue(F const& f)
{
	// One list serves both registering and unregistering, so a picker added here is handled by
	// both. The end target is of another type and is treated separately.
	for (oCEntityCpntValuePicker* value : {&m_oScale, &m_oDuration, &m_oStartTime, &m_oSpeed, &m_oOffset})
		f(*value);
}

void oCEntityCpntValueAnimSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	_ForEachValue([](oCEntityCpntValuePicker& value) { value.OnGameRegister(); });
	m_oEndTarget.OnGameRegister();
}

void oCEntityCpntValueAnimSettings::OnGameUnregister(oCEntitySettings& owner)
{
	_ForEachValue([](oCEntityCpntValuePicker& value) { value.OnGameUnregister(); });
	m_oEndTarget.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

bool _oCEntityCpntValueAnim_Float(oCEntityCpntValueAnimSettings const& settings) { return settings.m_eValueKind == oCEntityValueUnion::Float; }

bool _oCEntityCpntValueAnim_Color(oCEntityCpntValueAnimSettings const& settings) { return settings.m_eValueKind == oCEntityValueUnion::Color; }

void oCEntityCpntValueAnim::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntValueAnim)

void oCEntityCpntValueAnim::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntValueAnimSettings const& settings = _Settings();
	oCEntity& entity = GrabEntity();
	m_oScale.Init(entity, settings.m_oScale);
	m_oDuration.Init(entity, settings.m_oDuration);
	m_oStartTime.Init(entity, settings.m_oStartTime);
	m_oSpeed.Init(entity, settings.m_oSpeed);
	m_oOffset.Init(entity, settings.m_oOffset);
	m_pEndTarget = settings.m_oEndTarget.GetCpnt(entity);
	// This block comes last because SetCurrentTime reads the duration, offset and scale listeners
	// and may activate the end target. It publishes the start value even before any activation.
	// With a random start there is no fixed value to show, and changes of the start time are not
	// followed.
	if (!settings.m_bRandomStart)
	{
		m_oStartTime.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntValueAnim::InitStartTimeValue));
		SetCurrentTime(m_oStartTime.GetValue().GetFloat());
	}
}

void oCEntityCpntValueAnim::Unlink()
{
	m_pEndTarget = nullptr;
	// The callback is cleared before the listeners are destroyed, so the teardown cannot lead back
	// into SetCurrentTime.
	m_oStartTime.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	for (oCEntityCpntValueListener* listener : {&m_oScale, &m_oDuration, &m_oStartTime, &m_oSpeed, &m_oOffset})
		listener->Destroy();
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCEntityCpntValueAnim::GrabValueSignal(int id)
{
	// The value ids depend on the kind, so an animation answers only for the kind it produces. An
	// id that belongs to another kind goes on to the base.
	int const kind = int(_Settings().m_eValueKind);
	if (id == c_iFirstValueSignalId + kind)
		return &m_oValueSignal;
	if (id == c_iFirstOffsetValueSignalId + kind)
		return &m_oOffsetValueSignal;
	if (id == c_iTimeSignalId)
		return &m_oTimeSignal;
	return oIEntityCpnt::GrabValueSignal(id);
}

void oCEntityCpntValueAnim::InitStartTimeValue(oCEntityValueUnion const& value)
{
	// Link installs this callback only for a fixed start, but the method is public, so the setting
	// is tested here too.
	if (!_Settings().m_bRandomStart)
		SetCurrentTime(value.GetFloat());
}

void oCEntityCpntValueAnim::InternActivate()
{
	float const duration = m_oDuration.GetValue().GetFloat();
	// The random factor runs from 0 to 0.999, so with a positive duration the start stays below
	// the end. With a duration of 2, a remainder of 250 starts at 0.5 seconds.
	float const start = _Settings().m_bRandomStart ? float(oRand() % 1000) * 0.001f * duration : m_oStartTime.GetValue().GetFloat();
	SetCurrentTime(start);
	ConnectToPreUpdate(c_iUpdatePriority);
}

void oCEntityCpntValueAnim::InternDeactivate()
{
	if (IsConnectedToPreUpdate())
		DisconnectToPreUpdate(c_iUpdatePriority);
}

// The speed scales the frame time. A negative one plays backward until the time falls below 0,
// which stops the animation, looping or not.
void oCEntityCpntValueAnim::PreUpdate(oSTime const& time) { SetCurrentTime(m_fCurrentTime + time.m_fDelta * m_oSpeed.GetValue().GetFloat()); }

void oCEntityCpntValueAnim::SetCurrentTime(float x)
{
	float const duration = m_oDuration.GetValue().GetFloat();
	// Also a NaN on either side: nothing to play.
	if (!(x >= 0.f) || !(duration > 0.f))
	{
		// The early return leaves the current and offset times at their last good values and keeps
		// the division in _Evaluate away from a zero duration.
		SafeDeactivate(this);
		return;
	}
	bool const loop = _Settings().m_bLoop;
	// The offset is added to the time as given, before wrapping or clamping, and is then wrapped
	// on its own. Looping over 2 seconds, a time of 2.5 with an offset of 0.75 plays at 0.5, and
	// the offset value at 3.25, which wraps to 1.25.
	float const given = x;
	if (x >= duration)
	{
		if (loop)
			x = std::fmod(x, duration);
		else
		{
			SafeActivateCpnt(m_pEndTarget);
			SafeDeactivate(this);
			// There is no return after the deactivation: the time is pinned to the end and
			// published below, so listeners receive the final value.
			x = duration;
		}
	}
	m_fCurrentTime = x;
	float offset = m_oOffset.GetValue().GetFloat() + given;
	if (offset >= duration)
		offset = loop ? std::fmod(offset, duration) : duration;
	m_fOffsetTime = offset;
	_Evaluate(m_fCurrentTime, duration, m_oCurrentValue);
	_Evaluate(m_fOffsetTime, duration, m_oOffsetValue);
	// Both values are worked out before the first signal goes out, and each signal has its own
	// union, so no call overwrites what another sends.
	m_oValueSignal.Call(m_oCurrentValue);
	m_oTime.SetValue(m_fCurrentTime);
	m_oTimeSignal.Call(m_oTime);
	m_oOffsetValueSignal.Call(m_oOffsetValue);
}

void oCEntityCpntValueAnim::_Evaluate(float time, float duration, oCEntityValueUnion& out) const
{
	oCEntityCpntValueAnimSettings const& settings = _Settings();
	switch (settings.m_eValueKind)
	{
	// The scale applies to the curve alone: a height of 0.25 with a scale of 4 sends 1. Colours
	// leave the ramp unscaled.
	case oCEntityValueUnion::Float: out.SetValue(settings.m_oCurve.EvalAtLinear(time / duration).m_fY * m_oScale.GetValue().GetFloat()); break;
	case oCEntityValueUnion::Color: out.SetValue(settings.m_oColorRamp.EvalAt(time / duration)); break;
	// Any other kind leaves the output as it was, so the signals repeat what the union already
	// holds.
	default: break;
	}
}
