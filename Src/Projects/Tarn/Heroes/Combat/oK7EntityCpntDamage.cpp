/*
 * Turns a damage component's settings into the damage record sent with a hit, and turns the
 * target's feedback into signals. Fifteen values of the settings can come from other components:
 * each has a picker in the settings and a listener in the component, joined by a shared index.
 * Link sets the listeners up, NewDamage reads them when a record is made, and Unlink destroys
 * them. The other settings are plain fields copied as they are. Loading accepts records of older
 * minor versions and checks the plain fields before storing them.
 */
#include "Tarn/Heroes/Combat/oK7EntityCpntDamage.h"

#include <cmath>

#include "Basis/oGameReport.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"

namespace
{
	// The listened values, in stored order.
	enum EDamageValue : unsigned
	{
		// These are indices into m_aoListeners, so the order must match the array in _Picker. A
		// swap would make NewDamage read one value in place of another.
		eDamageAmount,
		eDamageStun,
		eDamageExtra1,
		eDamageExtra2,
		eDamageAlert,
		eDamageUnparriable,
		eDamageForceHitReaction,
		eDamageFireDuration,
		eDamageFireTick,
		eDamageFirePeriod,
		eDamageUseFixed,
		eDamageAbsence,
		eDamageGrantsEnergy,
		eDamageOwnDirection,
		eDamageHitReaction,
	};
	// Catches a value added on one side only; it cannot see a difference in order.
	static_assert(eDamageHitReaction + 1 == oCK7EntityCpntDamageSettings::c_uValueCount);

	// Reads a value that is no longer kept, so that the reading position stays right for the
	// fields after it.
	bool DamageDropped(oISerializer& s, auto& scratch) { return s.Serialize(scratch, nullptr); }
}

void oCK7EntityCpntDamageSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Damage");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::EntityCpntDamage);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Attack());
}
oREGISTER_CLASS(oCK7EntityCpntDamageSettings)

oCK7EntityCpntDamageSettings::oCK7EntityCpntDamageSettings()
{
	// The value each picker starts with until something else is chosen or loaded.
	m_oAmount.SetOwnerAndDefaultValue(*this, 0.f);
	m_oStunDuration.SetOwnerAndDefaultValue(*this, 0.f);
	m_oExtraValue1.SetOwnerAndDefaultValue(*this, 0.f);
	m_oExtraValue2.SetOwnerAndDefaultValue(*this, 0.f);
	m_oAlertPosition.SetOwnerAndDefaultValue(*this, oCVec3(0.f, 0.f, 0.f));
	m_oUnparriable.SetOwnerAndDefaultValue(*this, false);
	m_oForceHitReaction.SetOwnerAndDefaultValue(*this, false);
	m_oFireDuration.SetOwnerAndDefaultValue(*this, 5.f);
	m_oFireTickDamage.SetOwnerAndDefaultValue(*this, 1.f);
	m_oFireTickPeriod.SetOwnerAndDefaultValue(*this, 2.f);
	m_oUseFixedAmount.SetOwnerAndDefaultValue(*this, false);
	m_oAbsenceDuration.SetOwnerAndDefaultValue(*this, 0.f);
	m_oGrantsEnergyBonus.SetOwnerAndDefaultValue(*this, true);
	m_oOwnBumpDirection.SetOwnerAndDefaultValue(*this, oCVec3(0.f, 0.f, 0.f));
	m_oHitReactionValue.SetOwnerAndDefaultValue(*this, 0.22f);
}

oIMetaClass const* oCK7EntityCpntDamageSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntDamage>::MetaClass(); }

// The one place that ties an index to a picker; registering, unregistering and linking all go
// through it. Null past the end.
oCEntityCpntValuePicker* oCK7EntityCpntDamageSettings::_Picker(unsigned i)
{
	oCEntityCpntValuePicker* const all[c_uValueCount] = {&m_oAmount, &m_oStunDuration, &m_oExtraValue1, &m_oExtraValue2, &m_oAlertPosition,
		&m_oUnparriable, &m_oForceHitReaction, &m_oFireDuration, &m_oFireTickDamage, &m_oFireTickPeriod, &m_oUseFixedAmount,
		&m_oAbsenceDuration, &m_oGrantsEnergyBonus, &m_oOwnBumpDirection, &m_oHitReactionValue};
	return i < c_uValueCount ? all[i] : nullptr;
}

oCEntityCpntValuePicker const* oCK7EntityCpntDamageSettings::GetValuePicker(unsigned i) const
{
	// The cast only lets both forms share one table; the picker is handed out as const again.
	return const_cast<oCK7EntityCpntDamageSettings*>(this)->_Picker(i);
}

// The order of the reads is the format of the record, so a new field needs its own minor version
// and its own place here. Fields newer than the loaded record keep the value they had.
bool oCK7EntityCpntDamageSettings::Serialize(oISerializer& s)
{
	if (!oCEntityCpntBasicDamageSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Saving writes the current layout; loading goes by the minor version the record was written
	// with.
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// True when the field belongs in the record: on saving, or when the loaded minor version is at
	// least first.
	auto from = [&](unsigned first) { return saving || minor >= first; };
	// True when there is nothing to skip: on saving, or when the condition on the old version does
	// not hold. The discarding read after it therefore runs on loading alone.
	auto dropped = [&](bool when) { return saving || !when; };
	// The plain fields go through a scratch copy: a refused record leaves
	// them as they were.
	int element = m_eElement;
	oCTVector<oCTriBool> filter = m_aFilter;
	bool extraFlag = m_bExtraFlag, givesCombo = m_bGivesCombo, extraFlag2 = m_bExtraFlag2, throwTarget = m_bThrowTarget;
	bool sendFlying = m_bSendTargetFlying, bumpAxis = m_bBumpAlongAttackAxis, breakShield = m_bBreakShield;
	bool onlyStunned = m_bOnlyOnStunnedTarget, ownDirection = m_bUseOwnBumpDirection, interrupts = m_bInterruptsStoneLoading;
	float gain = m_fComboGainFactor, fixed = m_fFixedAmount;
	oCEntityCpntValuePicker oldPicker;
	float oldFloat = 0.f;
	bool oldBool = false;

	if (!s.Serialize(m_oAmount, nullptr))
		return false;
	// A record of minor version 1, for example, holds the amount, an old picker, the stun
	// duration, then another old picker and three old flags; every later field is skipped.
	if (!dropped(minor <= 1) && !DamageDropped(s, oldPicker))
		return false;
	if (!dropped(minor == 0) && !DamageDropped(s, oldFloat))
		return false;
	if (from(2) && !s.Serialize(element, nullptr))
		return false;
	if (from(1) && !s.Serialize(m_oStunDuration, nullptr))
		return false;
	// This picker existed in minor versions 2 to 5 only.
	if (!dropped(minor >= 2 && minor <= 5) && !DamageDropped(s, oldPicker))
		return false;
	if (from(2) && (!s.Serialize(m_oExtraValue1, nullptr) || !s.Serialize(m_oExtraValue2, nullptr)))
		return false;
	if (!dropped(minor <= 1) && (!DamageDropped(s, oldPicker) || !DamageDropped(s, oldBool) || !DamageDropped(s, oldBool) || !DamageDropped(s, oldBool)))
		return false;
	if (from(3) && !s.Serialize(m_oAlertPosition, nullptr))
		return false;
	if (from(4) && (!s.Serialize(m_oUnparriable, nullptr) || !s.Serialize(m_oForceHitReaction, nullptr)))
		return false;
	if (from(5) && !oSTSerialize<oCTVector<oCTriBool>>::Serialize(s, filter, nullptr))
		return false;
	if (from(7) && (!s.Serialize(m_oFireDuration, nullptr) || !s.Serialize(m_oFireTickDamage, nullptr) || !s.Serialize(m_oFireTickPeriod, nullptr)))
		return false;
	if (from(8) && !s.Serialize(extraFlag, nullptr))
		return false;
	if (from(9) && (!s.Serialize(givesCombo, nullptr) || !s.Serialize(gain, nullptr)))
		return false;
	if (from(10) && (!s.Serialize(m_oUseFixedAmount, nullptr) || !s.Serialize(fixed, nullptr)))
		return false;
	if (from(11) && (!s.Serialize(extraFlag2, nullptr) || !s.Serialize(throwTarget, nullptr) || !s.Serialize(sendFlying, nullptr)))
		return false;
	if (from(12) && !s.Serialize(bumpAxis, nullptr))
		return false;
	if (from(13) && !s.Serialize(breakShield, nullptr))
		return false;
	if (from(14) && !s.Serialize(onlyStunned, nullptr))
		return false;
	if (from(15) && !s.Serialize(m_oAbsenceDuration, nullptr))
		return false;
	if (from(16) && !s.Serialize(m_oGrantsEnergyBonus, nullptr))
		return false;
	if (from(17) && (!s.Serialize(ownDirection, nullptr) || !s.Serialize(m_oOwnBumpDirection, nullptr)))
		return false;
	if (from(18) && !s.Serialize(interrupts, nullptr))
		return false;
	if (from(19) && !s.Serialize(m_oHitReactionValue, nullptr))
		return false;
	if (saving)
		return true;
	// The element later serves as an index for labels, so an unknown value is refused here and not
	// stored.
	if (!oSK7Element::IsValid(element))
	{
		oReportError("Tarn", "a damage record with the unknown element %d: refused", element);
		return false;
	}
	// Empty is accepted because records older than minor version 5 have no filter and an
	// unregistered one may not be filled yet; OnGameRegister brings it to eight.
	if (filter.GetLength() != 0 && filter.GetLength() != oSK7EntityCpntHittableFilter::Count)
	{
		oReportError("Tarn", "a damage filter of %u entries, not %u: refused", filter.GetLength(), unsigned(oSK7EntityCpntHittableFilter::Count));
		return false;
	}
	// Infinities and NaN are refused for both. A negative gain factor is refused as well, while a
	// negative fixed amount is let through.
	if (!std::isfinite(gain) || gain < 0.f || !std::isfinite(fixed))
	{
		oReportError("Tarn", "a damage record with a combo gain factor or fixed amount out of range: refused");
		return false;
	}
	// Nothing can fail from here on, so the plain fields change all together or not at all.
	m_eElement = element;
	m_aFilter = filter;
	m_bExtraFlag = extraFlag;
	m_bGivesCombo = givesCombo;
	m_fComboGainFactor = gain;
	m_fFixedAmount = fixed;
	m_bExtraFlag2 = extraFlag2;
	m_bThrowTarget = throwTarget;
	m_bSendTargetFlying = sendFlying;
	m_bBumpAlongAttackAxis = bumpAxis;
	m_bBreakShield = breakShield;
	m_bOnlyOnStunnedTarget = onlyStunned;
	m_bUseOwnBumpDirection = ownDirection;
	m_bInterruptsStoneLoading = interrupts;
	return true;
}

void oCK7EntityCpntDamageSettings::OnGameRegister(oCEntitySettings& owner)
{
	oCEntityCpntBasicDamageSettings::OnGameRegister(owner);
	// Missing entries are added as undefined and extra ones cut from the end, so later code can
	// index the filter by target kind.
	while (m_aFilter.GetLength() < oSK7EntityCpntHittableFilter::Count)
		m_aFilter.Add() = oCTriBool();
	while (m_aFilter.GetLength() > oSK7EntityCpntHittableFilter::Count)
		m_aFilter.RemoveLast();
	for (unsigned i = 0; i < c_uValueCount; ++i)
		_Picker(i)->OnGameRegister();
}

void oCK7EntityCpntDamageSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Reverse of OnGameRegister: the pickers from last to first, then the base.
	for (unsigned i = c_uValueCount; i-- > 0;)
		_Picker(i)->OnGameUnregister();
	oCEntityCpntBasicDamageSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntDamageSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oCEntityCpntBasicDamageSettings::GameCheck(type, report, owner);
	if (type != oSGameCheck::PreStart)
		return;
	// One defined entry is enough, and an entry set to false counts as defined. An empty filter is
	// reported like one with undefined entries throughout.
	for (oCTriBool const& e : m_aFilter)
		if (!e.IsUndefined())
			return;
	oCTString<char> name;
	BuildShortName(name);
	report.AddEntry(oSGameReportLevel::Error, oCTFormat<char>(oCTStrLiteral<char>("{} : No Damage filter flag set."), name), 0, owner.GetGoOwner());
}

// --- component -----------------------------------------------------------------------------------

void oCK7EntityCpntDamage::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntDamage)

void oCK7EntityCpntDamage::Link()
{
	oCEntityCpntBasicDamage::Link();
	// Listener i follows picker i, which is what lets _Value take an EDamageValue. The base is
	// linked first and unlinked last.
	for (unsigned i = 0; i < oCK7EntityCpntDamageSettings::c_uValueCount; ++i)
		m_aoListeners[i].Init(GrabEntity(), *K7Settings().GetValuePicker(i));
}

void oCK7EntityCpntDamage::Unlink()
{
	for (oCEntityCpntValueListener& l : m_aoListeners)
		l.Destroy();
	oCEntityCpntBasicDamage::Unlink();
}

// Makes a new record per call from the values as they are at that moment, so later changes to the
// settings or listeners do not reach a hit already sent. The record passes to the caller.
oCBasicDamage* oCK7EntityCpntDamage::NewDamage() const
{
	oCK7EntityCpntDamageSettings const& s = K7Settings();
	oCK7Damage* d = oNew<oCK7Damage>();
	SetupBasicDamage(*d);
	// Written after SetupBasicDamage so that the listened amount is the one that stays in the
	// base's field.
	d->m_fDamage = _Value(eDamageAmount).GetFloat();
	d->m_eElement = s.m_eElement;
	d->m_fHitReactionValue = _Value(eDamageHitReaction).GetFloat();
	d->m_fStunDuration = _Value(eDamageStun).GetFloat();
	d->m_fAbsenceDuration = _Value(eDamageAbsence).GetFloat();
	d->m_bGrantsEnergyBonus = _Value(eDamageGrantsEnergy).GetBool();
	d->m_fExtraValue1 = _Value(eDamageExtra1).GetFloat();
	d->m_fExtraValue2 = _Value(eDamageExtra2).GetFloat();
	d->m_fFireDuration = _Value(eDamageFireDuration).GetFloat();
	d->m_fFireTickDamage = _Value(eDamageFireTick).GetFloat();
	d->m_fFireTickPeriod = _Value(eDamageFirePeriod).GetFloat();
	d->m_v3AlertPosition = _Value(eDamageAlert).GetVec3();
	d->m_bUnparriable = _Value(eDamageUnparriable).GetBool();
	d->m_bForceHitReaction = _Value(eDamageForceHitReaction).GetBool();
	d->m_bBreakShield = s.m_bBreakShield;
	d->m_bExtraFlag = s.m_bExtraFlag;
	d->m_bExtraFlag2 = s.m_bExtraFlag2;
	d->m_bThrowTarget = s.m_bThrowTarget;
	d->m_bSendFlying = s.m_bSendTargetFlying;
	d->m_bBumpAlongAttackAxis = s.m_bBumpAlongAttackAxis;
	d->m_bUseOwnDirection = s.m_bUseOwnBumpDirection;
	d->m_bOnlyOnStunnedTarget = s.m_bOnlyOnStunnedTarget;
	d->m_bInterruptsStoneLoading = s.m_bInterruptsStoneLoading;
	d->m_v3OwnDirection = _Value(eDamageOwnDirection).GetVec3();
	// Marks the record as carrying a filter even if every entry is undefined.
	d->CopyFilter(s.m_aFilter);
	d->m_bFixedAmount = _Value(eDamageUseFixed).GetBool();
	// Comes after the listened amount to replace it: with an amount of 12, a fixed amount of 30
	// and the flag on, the record carries 30. The flag travels along, so the target can tell the
	// two apart.
	if (d->m_bFixedAmount)
		d->m_fDamage = s.m_fFixedAmount;
	return d;
}

oCBasicDamageFeedback* oCK7EntityCpntDamage::NewDamageFeedback() const { return oNew<oCK7DamageFeedback>(); }

// The base handles the feedback first. Damage dealt is signalled only for hit points really lost,
// so a hit that takes none stays silent here.
void oCK7EntityCpntDamage::ProcessDamageFeedback(oCBasicDamageFeedback& feedback)
{
	oCEntityCpntBasicDamage::ProcessDamageFeedback(feedback);
	if (feedback.m_fLostHitPoints > 0.f)
		m_oDamageDealtSignal.Call(feedback.m_fLostHitPoints);
	oCK7EntityCpntDamageSettings const& s = K7Settings();
	// Null for feedback of another class, which then gives no combo.
	oCK7DamageFeedback const* k7 = oK7As<oCK7DamageFeedback>(&feedback);
	// The multiplier starts at 0 and is written by the target, so a target that leaves it alone
	// gives no combo. A gain factor of 2 with a multiplier of 1.5 signals 3.
	if (k7 && s.m_bGivesCombo && s.m_fComboGainFactor > 0.f && k7->m_fComboIncrementMultiplier > 0.f)
		m_oComboGainSignal.Call(s.m_fComboGainFactor * k7->m_fComboIncrementMultiplier);
}
