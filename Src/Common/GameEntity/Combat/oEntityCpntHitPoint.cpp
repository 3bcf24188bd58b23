/*
 * Keeps an entity's hit points in step with its settings, its save record and the signals that
 * gauges and other components listen to. On activation the two numbers come from the save record
 * if there is one, else from the settings' maximum. Hits, losses, gains, new maximums and resets
 * then all end in _SetCurrentHitPoint, which clamps the value, runs the death step, publishes the
 * result and writes it back to the record. That step clamps against m_fMaxHitPoint, so the maximum
 * it should use must be stored before the call.
 */
#include "GameEntity/Combat/oEntityCpntHitPoint.h"

#include <algorithm>
#include <cmath>

#include "GameEntity/Combat/oEntityDamage.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"

// --- settings ------------------------------------------------------------------------------------

void oCEntityCpntHitPointSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Hit Point");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::EntityCpntHitPoint);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Attack());
}
oREGISTER_CLASS(oCEntityCpntHitPointSettings)

oCEntityCpntHitPointSettings::oCEntityCpntHitPointSettings()
{
	m_oHittableCpnt.SetOwner(*this);
	m_oHittableCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntHittableSettings>::MetaClass(), true);
	m_oActivateOnDeath.SetOwner(*this);
	m_oActivateOnLose.SetOwner(*this);
	m_oActivateOnEarn.SetOwner(*this);
	m_oMaxHitPoint.SetOwnerAndDefaultValue(*this, 100.f);
}

oIMetaClass const* oCEntityCpntHitPointSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntHitPoint>::MetaClass(); }

bool oCEntityCpntHitPointSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// The fields are written without names, so the order of these calls is the format. A minor 2
	// file gives hittable, on-death, on-lose, the legacy maximum, then the dropped bool and
	// picker; on-earn and the newer maximum are not read and keep the values they had.
	if (!s.Serialize(m_oHittableCpnt, nullptr) || !s.Serialize(m_oActivateOnDeath, nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(m_oActivateOnLose, nullptr))
		return false;
	if (minor >= 4 && !s.Serialize(m_oActivateOnEarn, nullptr))
		return false;
	float legacy = c_fLegacyMaximum;
	if (!s.Serialize(legacy, nullptr))
		return false;
	// An old file has only the plain float, so it becomes the default of the picker. From minor 5
	// on, the float is read just to move past it.
	if (!saving && minor < 5)
		m_oMaxHitPoint.GrabDefaultValue().SetValue(legacy);
	if (!saving && minor == 2)
	{
		// Read into locals and thrown away, so that the stream stands after them.
		bool droppedFlag = false;
		oCEntityCpntValuePicker droppedValue;
		if (!s.Serialize(droppedFlag, nullptr) || !s.Serialize(droppedValue, nullptr))
			return false;
	}
	return minor < 5 || s.Serialize(m_oMaxHitPoint, nullptr);
}

void oCEntityCpntHitPointSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oMaxHitPoint.OnGameRegister();
}

void oCEntityCpntHitPointSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oMaxHitPoint.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

oCEntityCpntPersistentData* oCEntityCpntHitPointSettings::NewPersistentData() const
{
	return oCTRegisterClass<oCEntityCpntHitPointPersistentData>::MetaClass()->CreateObjectPtrT<oCEntityCpntHitPointPersistentData>();
}

// Takes the picker's default and not a live value, since no entity is at hand here to read one
// from. A record of another type gets the base initialisation only.
void oCEntityCpntHitPointSettings::InitPersistentData(oCEntityCpntPersistentData& record) const
{
	oIEntityCpntSettings::InitPersistentData(record);
	if (auto* own = dynamic_cast<oCEntityCpntHitPointPersistentData*>(&record))
		own->m_fMaxHitPoint = own->m_fCurrentHitPoint = GetDefaultMaxHitPoint();
}

// --- save record ---------------------------------------------------------------------------------

void oCEntityCpntHitPointPersistentData::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("HitPoint Persistent Data");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oREGISTER_METHOD(meta, oCEntityCpntHitPointPersistentData, Sc_ResetHitPoint, c_iResetMethodId);
}
oREGISTER_CLASS(oCEntityCpntHitPointPersistentData)

bool oCEntityCpntHitPointPersistentData::Serialize(oISerializer& s)
{
	if (!oCEntityCpntPersistentData::Serialize(s) || !s.Serialize(m_fCurrentHitPoint, "m_fCurrentHitPoint"))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// A minor 0 record holds no maximum: the member keeps the value it had before the load.
	return minor < 1 || s.Serialize(m_fMaxHitPoint, "m_fMaxHitPoint");
}

void oCEntityCpntHitPointPersistentData::Sc_ResetHitPoint()
{
	if (m_oReset.IsValid())
		m_oReset.Call();
}

// --- component -----------------------------------------------------------------------------------

void oCEntityCpntHitPoint::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntHitPoint)

void oCEntityCpntHitPoint::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	oCEntityCpntHitPointSettings const& s = Settings();
	m_pHittable = static_cast<oCEntityCpntHittable*>(s.m_oHittableCpnt.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntHittable>::MetaClass()));
	m_pOnDeath = s.m_oActivateOnDeath.GetCpnt(entity);
	m_pOnLose = s.m_oActivateOnLose.GetCpnt(entity);
	m_pOnEarn = s.m_oActivateOnEarn.GetCpnt(entity);
	m_oMaxListener.Init(entity, s.m_oMaxHitPoint);
}

void oCEntityCpntHitPoint::Unlink()
{
	m_pHittable = nullptr;
	m_pOnDeath = m_pOnLose = m_pOnEarn = nullptr;
	m_oMaxListener.Destroy();
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCEntityCpntHitPoint::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iRatioSignalId: return &m_oRatioSignal;
	case c_iWholeSignalId: return &m_oWholeSignal;
	case c_iMaxSignalId: return &m_oMaxSignal;
	case c_iTextSignalId: return &m_oTextSignal;
	case c_iLoseSignalId: return &m_oLoseSignal;
	case c_iEarnSignalId: return &m_oEarnSignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

oCEntityCpntHitPointPersistentData* oCEntityCpntHitPoint::_Record() const
{
	return dynamic_cast<oCEntityCpntHitPointPersistentData*>(GetPersistentData());
}

// The record wins over the starting maximum: a start of 100 with a record of 30 out of 150 gives
// 30 out of 150. The closing set step also publishes the values, so gauges are filled without
// waiting for a first hit.
void oCEntityCpntHitPoint::InternActivate()
{
	if (m_pHittable)
		m_pHittable->m_oHitSignal.Add(this, &oCEntityCpntHitPoint::OnHit);
	m_fMaxHitPoint = GetStartMaxHitPoint();
	float value = m_fMaxHitPoint;
	if (oCEntityCpntHitPointPersistentData* record = _Record())
	{
		record->SetResetCallback(oCEntityCpntHitPointPersistentData::oTResetCall(this, &oCEntityCpntHitPoint::_ResetFromRecord));
		m_fMaxHitPoint = record->m_fMaxHitPoint;
		value = record->m_fCurrentHitPoint;
	}
	// A new life: a saved 0 dies again.
	m_bDead = false;
	_SetCurrentHitPoint(value);
}

void oCEntityCpntHitPoint::InternDeactivate()
{
	// The callback points at this component, so it must not stay in the record after deactivation.
	if (oCEntityCpntHitPointPersistentData* record = _Record())
		record->ClearResetCallback();
	if (m_pHittable)
		m_pHittable->m_oHitSignal.Remove(this, &oCEntityCpntHitPoint::OnHit);
}

void oCEntityCpntHitPoint::_SetCurrentHitPoint(float value)
{
	float const previous = m_fCurrentHitPoint;
	// NaN counts as nothing left: the comparisons below stay false for it.
	float const held = value > 0.f ? std::min(value, m_fMaxHitPoint) : 0.f;
	// Activation copies the maximum unclamped, so std::min can give a number below 0; this second
	// test turns it into 0.
	m_fCurrentHitPoint = held > 0.f ? held : 0.f;
	if (m_fCurrentHitPoint > 0.f)
		m_bDead = false;
	else if (!m_bDead)
	{
		// Once per death: a dead entity hit again must not pay its kill
		// rewards twice.
		m_bDead = true;
		// The flag is already set, so a listener that deals more damage from here causes no second
		// death. A listener may also heal: the lines below read the member again and publish the
		// healed value, though the on-death sibling is still activated.
		m_oDeathSignal.Call(*this);
		SafeActivateCpnt(m_pOnDeath);
	}
	// Rising from 0 is silent here, so a first activation or a revival raises no change signal. A
	// later activation can raise one, because the value of the previous life is still in the
	// member: 40 refilled to 100 counts as a change.
	if (previous != 0.f && m_fCurrentHitPoint != previous)
		m_oChangedSignal.Call(*this);
	float const ratio = m_fMaxHitPoint > c_fMinRatioMaximum ? m_fCurrentHitPoint / m_fMaxHitPoint : 0.f;
	// Cut, not rounded: 12.7 is published as 12, and a living entity with 0.4 left as 0.
	float const whole = std::trunc(m_fCurrentHitPoint);
	m_oRatioSignal.Call(oCEntityValueUnion(ratio));
	m_oWholeSignal.Call(oCEntityValueUnion(whole));
	m_oMaxSignal.Call(oCEntityValueUnion(m_fMaxHitPoint));
	// Formatting is skipped when nobody listens to the text.
	if (!m_oTextSignal.IsEmpty())
	{
		oCTFormat<char> const text("{}/{}", whole, m_fMaxHitPoint);
		m_oTextSignal.Call(oCEntityValueUnion(text));
	}
	// The held value: a record must never bring back more than the maximum
	// or a negative count.
	if (oCEntityCpntHitPointPersistentData* record = _Record())
		record->m_fCurrentHitPoint = m_fCurrentHitPoint;
}

// The signal carries the amount asked for, while the return value is what was there to lose: 30
// taken from 10 signals 30 and returns 10. A dead entity returns 0 but still raises the signal and
// activates the on-lose sibling. The negated test also refuses NaN.
float oCEntityCpntHitPoint::LoseHitPoints(float amount)
{
	if (!(amount > 0.f))
		return 0.f;
	float const previous = m_fCurrentHitPoint;
	_SetCurrentHitPoint(previous - amount);
	m_oLoseSignal.Call(oCEntityValueUnion(amount));
	SafeActivateCpnt(m_pOnLose);
	return std::min(previous, amount);
}

float oCEntityCpntHitPoint::EarnHitPoints(float amount)
{
	if (!(amount > 0.f))
		return 0.f;
	float const previous = m_fCurrentHitPoint;
	_SetCurrentHitPoint(previous + amount);
	// Measured before the earn signal, so its listeners cannot alter the result. With 95 of 100,
	// earning 10 returns 5 and signals 10.
	float const gained = m_fCurrentHitPoint - previous;
	m_oEarnSignal.Call(oCEntityValueUnion(amount));
	SafeActivateCpnt(m_pOnEarn);
	return gained;
}

float oCEntityCpntHitPoint::GetStartMaxHitPoint() const { return m_oMaxListener.GetValue().GetFloat(); }

// From 50 of 100, a new maximum of 24 gives 12 with keepRatio and 24 without it. A new maximum of
// 0 brings the value to 0 and so runs the death step on a living entity.
float oCEntityCpntHitPoint::SetMaxHitPoint(float max, bool keepRatio)
{
	float const previousMax = m_fMaxHitPoint;
	float const previous = m_fCurrentHitPoint;
	m_fMaxHitPoint = max > 0.f ? max : 0.f;
	// Scaling by an old maximum of 0 has no ratio to keep: the value is only
	// held within the new maximum.
	bool const scale = keepRatio && previousMax > 0.f;
	_SetCurrentHitPoint(scale ? previous * m_fMaxHitPoint / previousMax : std::min(m_fMaxHitPoint, previous));
	// The set step stores only the current value in the record, so the maximum is stored here.
	if (oCEntityCpntHitPointPersistentData* record = _Record())
		record->m_fMaxHitPoint = m_fMaxHitPoint;
	return m_fMaxHitPoint;
}

void oCEntityCpntHitPoint::ResetHitPoint(float current, float max)
{
	// The maximum goes first, or the new value would be clamped by the old one: from a maximum of
	// 24, a reset to 80 of 100 would end at 24. The values signals go out twice, once for each
	// call.
	SetMaxHitPoint(max, false);
	_SetCurrentHitPoint(current);
}

void oCEntityCpntHitPoint::_ResetFromRecord()
{
	float const start = GetStartMaxHitPoint();
	_SetCurrentHitPoint(start);
	SetMaxHitPoint(start, false);
}

void oCEntityCpntHitPoint::OnHit(oCEntityHitData const& hit)
{
	if (!hit.m_pDamage)
		return;
	// Read before the loss, which may set the flag itself. Damage not above 0 changes nothing and
	// reports 0 points lost, so negative damage does not heal.
	bool const wasDead = m_bDead;
	float const lost = LoseHitPoints(hit.m_pDamage->m_fDamage);
	if (hit.m_pFeedback)
	{
		hit.m_pFeedback->m_fLostHitPoints = lost;
		// Killed by this hit only: a corpse hit again reports no kill.
		hit.m_pFeedback->m_bKilled = m_fCurrentHitPoint == 0.f && !wasDead;
	}
}
