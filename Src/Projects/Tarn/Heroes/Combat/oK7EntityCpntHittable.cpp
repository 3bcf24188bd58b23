/*
 * Decides whether a hit is accepted and turns an accepted one into reactions: element signals and
 * components, a burn, a magnetic pull, a bump, a combo multiplier and finally the base class's
 * damage. Hit is the entry point and works through these steps in a fixed order on a private copy
 * of the damage. Burns and pulls outlast the hit, so it only starts them, and PreUpdate advances
 * their timers each frame. The settings class loads the pickers that Link binds to listeners, so
 * the rules can change at run time.
 */
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"

#include <algorithm>
#include <cmath>

#include "Basis/oGameReport.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Body/oEntityCpntPhysicVolume.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Runtime/oConsole.h"
#include "Physics/oPhysicObject.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	// Indexes into m_aoListeners. Link fills listener i from GetValuePicker(i), so this order must
	// stay the same as the array in _Picker, or a rule would silently read another rule's value.
	enum EHittableValue : unsigned
	{
		eHittableInvulnerable,
		eHittableIgnoreComputerHero,
		eHittableBumpMultiplier,
		eHittableApplyCombo,
		eHittableMinTime,
		eHittableIgnoreRock,
	};
	constexpr unsigned c_uHittableFilterCount = oSK7EntityCpntHittableFilter::Count;
	// A bump is applied only when the absolute force exceeds this.
	constexpr float c_fHittableBumpDeadBand = 0.01f;
	// Compared with squared lengths, so directions shorter than about 0.0017 count as zero and are
	// never divided by their length.
	constexpr float c_fHittableZeroSquared = 3e-6f;

	// Reads a value of an obsolete field and throws it away, which moves the stream on to the next
	// field.
	template <class T>
	bool HittableDrop(oISerializer& s)
	{
		T scratch{};
		return s.Serialize(scratch, nullptr);
	}
	bool HittableDropPickers(oISerializer& s, unsigned count)
	{
		for (unsigned i = 0; i < count; ++i)
		{
			oCEntityCpntValuePicker scratch;
			if (!s.Serialize(scratch, nullptr))
				return false;
		}
		return true;
	}
	bool HittableDropCpntPicker(oISerializer& s)
	{
		oCEntityCpntPicker scratch;
		return s.Serialize(scratch, nullptr);
	}

	// The registered hero whose entity this is, null for any other.
	oCK7EntityCpntHeroController* HittableHeroOf(oCK7GameScene& scene, oCEntity const* entity)
	{
		// Without this test a null entity would match a hero slot that is still empty.
		if (!entity)
			return nullptr;
		for (oSK7HeroSlot* slot : {&scene.GrabBrannic(), &scene.GrabGorvald()})
			if (slot->m_pEntity == entity)
				return slot->m_pController;
		return nullptr;
	}
}

void oCK7EntityCpntHittableSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Hittable");
	// Serialize writes this same minor and branches on it when loading, so a new stored field
	// needs a higher c_uMinor and its own from() step.
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::EntityCpntHittable);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Attack());
}
oREGISTER_CLASS(oCK7EntityCpntHittableSettings)

oCK7EntityCpntHittableSettings::oCK7EntityCpntHittableSettings()
{
	for (unsigned i = 0; i < GetCpntPickerCount(); ++i)
		_CpntPicker(i)->SetOwner(*this);
	m_oFireEffectState.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntStateSettings>::MetaClass(), false);
	m_oCollisionVolume.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntCollisionVolumeSettings>::MetaClass(), false);
	m_oInvulnerable.SetOwnerAndDefaultValue(*this, false);
	m_oIgnoreComputerHeroHits.SetOwnerAndDefaultValue(*this, false);
	m_oBumpMultiplier.SetOwnerAndDefaultValue(*this, 1.f);
	m_oApplyComboMultiplier.SetOwnerAndDefaultValue(*this, false);
	m_oMinTimeBetweenHits.SetOwnerAndDefaultValue(*this, 0.f);
	m_oIgnoreRockAttack.SetOwnerAndDefaultValue(*this, false);
	for (unsigned i = 0; i < c_uHittableFilterCount; ++i)
		m_aoHittableFilter.Add().SetOwnerAndDefaultValue(*this, false);
}

oIMetaClass const* oCK7EntityCpntHittableSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntHittable>::MetaClass(); }

// The order here defines the meaning of each index for EHittableValue and for the listeners. An
// index past the end gives null.
oCEntityCpntValuePicker* oCK7EntityCpntHittableSettings::_Picker(unsigned i)
{
	oCEntityCpntValuePicker* const all[c_uValueCount] = {
		&m_oInvulnerable, &m_oIgnoreComputerHeroHits, &m_oBumpMultiplier, &m_oApplyComboMultiplier, &m_oMinTimeBetweenHits, &m_oIgnoreRockAttack};
	return i < c_uValueCount ? all[i] : nullptr;
}

oCEntityCpntValuePicker const* oCK7EntityCpntHittableSettings::GetValuePicker(unsigned i) const
{
	return const_cast<oCK7EntityCpntHittableSettings*>(this)->_Picker(i);
}

oCEntityCpntPicker* oCK7EntityCpntHittableSettings::_CpntPicker(unsigned i)
{
	oCEntityCpntPicker* const all[7] = {
		&m_oRockCpnt, &m_oIceCpnt, &m_oFireCpnt, &m_oMagneticCpnt, &m_oFireEffectState, &m_oNoElementCpnt, &m_oCollisionVolume};
	return i < 7 ? all[i] : nullptr;
}

oCEntityCpntPicker const* oCK7EntityCpntHittableSettings::GetCpntPicker(unsigned i) const
{
	return const_cast<oCK7EntityCpntHittableSettings*>(this)->_CpntPicker(i);
}

// Fields are stored by position, so the order of the steps is the file format and must not change.
// Pickers and the filter are read straight into their members, while plain fields wait in locals
// until the final check has passed. A field that an older file lacks keeps the value it had before
// the call.
bool oCK7EntityCpntHittableSettings::Serialize(oISerializer& s)
{
	if (!oCEntityCpntHittableSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// from() is true when saving, or when the file is at least that minor. when() is true only on
	// loading, for fields that are no longer written. A file of minor 10 thus reads the old combo
	// flag and skips the minor 14 picker that replaced it.
	auto from = [&](unsigned first) { return saving || minor >= first; };
	auto when = [&](bool inRange) { return !saving && inRange; };
	// The plain fields go through scratch copies, committed once all is read.
	float multiplier = m_fComboIncrementMultiplier;
	bool flags[10] = {m_bRestrictAcceptedHits, m_bAcceptFixedAmountDamage, m_bAcceptRock, m_bAcceptIce, m_bAcceptMagnetic, m_bAcceptFire,
		m_bAcceptGorvaldDash, m_bAcceptUppercut, m_bAcceptNonFire, m_bVibratePadsOnKill};
	bool canBurn = m_bCanBurn;
	bool oldApplyCombo = false;

	// Files up to minor 4 begin with eleven value pickers and three component pickers in this
	// mixed order. The && chain reads them strictly left to right and stops at the first failure.
	if (when(minor <= 4) && !(HittableDropPickers(s, 1) && HittableDropCpntPicker(s) && HittableDropCpntPicker(s) && HittableDropPickers(s, 3) && HittableDropCpntPicker(s) && HittableDropPickers(s, 7)))
		return false;
	if (from(2) && !(s.Serialize(m_oRockCpnt, nullptr) && s.Serialize(m_oIceCpnt, nullptr) && s.Serialize(m_oFireCpnt, nullptr) &&
					   s.Serialize(m_oMagneticCpnt, nullptr)))
		return false;
	if (from(4) && !s.Serialize(m_oInvulnerable, nullptr))
		return false;
	if (when(minor >= 3 && minor <= 7) && !HittableDropPickers(s, 1))
		return false;
	if (from(5))
	{
		if (!oSTSerialize<oCTVector<oCEntityCpntValuePicker>>::Serialize(s, m_aoHittableFilter, nullptr))
			return false;
		// A longer list is refused because entries are matched by index to the fixed set of filter
		// flags. A shorter one is accepted here and filled up in OnGameRegister.
		if (m_aoHittableFilter.GetLength() > c_uHittableFilterCount)
		{
			oReportError("Tarn", "a hittable filter of %u entries, more than %u: refused", m_aoHittableFilter.GetLength(), c_uHittableFilterCount);
			return false;
		}
	}
	if (from(6) && !s.Serialize(m_oFireEffectState, nullptr))
		return false;
	if (when(minor >= 7 && minor <= 13) && !s.Serialize(oldApplyCombo, nullptr))
		return false;
	if (from(7) && !s.Serialize(multiplier, nullptr))
		return false;
	if (from(8))
	{
		// Only the first eight flags arrived together at minor 8. The last two came at minors 10
		// and 12, so they are read separately at their own positions further down.
		for (unsigned i = 0; i < 8; ++i)
			if (!s.Serialize(flags[i], nullptr))
				return false;
		if (!s.Serialize(m_oNoElementCpnt, nullptr))
			return false;
	}
	if (from(9) && !s.Serialize(m_oCollisionVolume, nullptr))
		return false;
	if (from(10) && !s.Serialize(flags[8], nullptr))
		return false;
	if (when(minor == 11) && !HittableDrop<bool>(s))
		return false;
	if (from(12) && !s.Serialize(flags[9], nullptr))
		return false;
	if (from(13) && !s.Serialize(m_oBumpMultiplier, nullptr))
		return false;
	// Carries the old plain flag over as the default of the picker that replaced it. Files older
	// than minor 7 have neither, and the picker keeps its current default.
	if (when(minor >= 7 && minor <= 13))
		m_oApplyComboMultiplier.SetOwnerAndDefaultValue(*this, oldApplyCombo);
	if (from(14) && !s.Serialize(m_oApplyComboMultiplier, nullptr))
		return false;
	if (from(15) && !s.Serialize(canBurn, nullptr))
		return false;
	if (from(16) && !s.Serialize(m_oMinTimeBetweenHits, nullptr))
		return false;
	if (from(17) && !s.Serialize(m_oIgnoreRockAttack, nullptr))
		return false;
	if (from(18) && !s.Serialize(m_oIgnoreComputerHeroHits, nullptr))
		return false;
	if (saving)
		return true;
	// The negated isfinite test also catches a value that is not a number, which a plain
	// comparison with zero would let through.
	if (!std::isfinite(multiplier) || multiplier < 0.f)
	{
		oReportError("Tarn", "a hittable with a combo multiplier out of range: refused");
		return false;
	}
	m_fComboIncrementMultiplier = multiplier;
	m_bRestrictAcceptedHits = flags[0];
	m_bAcceptFixedAmountDamage = flags[1];
	m_bAcceptRock = flags[2];
	m_bAcceptIce = flags[3];
	m_bAcceptMagnetic = flags[4];
	m_bAcceptFire = flags[5];
	m_bAcceptGorvaldDash = flags[6];
	m_bAcceptUppercut = flags[7];
	m_bAcceptNonFire = flags[8];
	m_bVibratePadsOnKill = flags[9];
	m_bCanBurn = canBurn;
	return true;
}

void oCK7EntityCpntHittableSettings::OnGameRegister(oCEntitySettings& owner)
{
	oCEntityCpntHittableSettings::OnGameRegister(owner);
	// Pads a short or empty filter with false entries, so each filter index has a picker before
	// Link binds the listeners.
	while (m_aoHittableFilter.GetLength() < c_uHittableFilterCount)
		m_aoHittableFilter.Add().SetOwnerAndDefaultValue(*this, false);
	for (oCEntityCpntValuePicker& e : m_aoHittableFilter)
	{
		// Read entries keep their values and take this owner.
		oCEntityValueUnion const value = e.GetDefaultValue();
		// The value is taken out beforehand because this call replaces the default along with the
		// owner.
		e.SetOwnerAndDefaultValue(*this, value.GetBool());
		e.OnGameRegister();
	}
	for (unsigned i = 0; i < GetCpntPickerCount(); ++i)
		_CpntPicker(i)->OnGameRegister();
	for (unsigned i = 0; i < c_uValueCount; ++i)
		_Picker(i)->OnGameRegister();
}

void oCK7EntityCpntHittableSettings::OnGameUnregister(oCEntitySettings& owner)
{
	for (oCEntityCpntValuePicker& e : m_aoHittableFilter)
		e.OnGameUnregister();
	for (unsigned i = 0; i < GetCpntPickerCount(); ++i)
		_CpntPicker(i)->OnGameUnregister();
	for (unsigned i = 0; i < c_uValueCount; ++i)
		_Picker(i)->OnGameUnregister();
	oCEntityCpntHittableSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntHittableSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oCEntityCpntHittableSettings::GameCheck(type, report, owner);
	if (type != oSGameCheck::PreStart)
		return;
	// An entry counts as set when it names a component, whatever that will yield at run time, or
	// when its default is true. One such entry is enough to suppress the warning.
	for (oCEntityCpntValuePicker const& e : m_aoHittableFilter)
		if (!e.GetCpntName().IsEmpty() || e.GetDefaultValue().GetBool())
			return;
	oCTString<char> name;
	BuildShortName(name);
	report.AddEntry(oSGameReportLevel::Warn, oCTFormat<char>(oCTStrLiteral<char>("{} : No Hittable filter flag set."), name), 0, owner.GetGoOwner());
}

// --- component -----------------------------------------------------------------------------------

void oCK7EntityCpntHittable::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntHittable)

void oCK7EntityCpntHittable::Link()
{
	oCEntityCpntHittable::Link();
	oCK7EntityCpntHittableSettings const& s = K7Settings();
	oCEntity& entity = GrabEntity();
	m_pRockCpnt = s.m_oRockCpnt.GetCpnt(entity);
	m_pIceCpnt = s.m_oIceCpnt.GetCpnt(entity);
	m_pFireCpnt = s.m_oFireCpnt.GetCpnt(entity);
	m_pMagneticCpnt = s.m_oMagneticCpnt.GetCpnt(entity);
	m_pNoElementCpnt = s.m_oNoElementCpnt.GetCpnt(entity);
	m_pCollisionVolume = oK7As<oCEntityCpntCollisionVolume>(s.m_oCollisionVolume.GetCpnt(entity));
	m_pFireEffectState = oK7As<oCEntityCpntState>(s.m_oFireEffectState.GetCpnt(entity));
	for (unsigned i = 0; i < oCK7EntityCpntHittableSettings::c_uValueCount; ++i)
		m_aoListeners[i].Init(entity, *s.GetValuePicker(i));
	// Filter listeners share their index with the damage's filter entries, which is what lets the
	// two be compared position by position.
	for (unsigned i = 0; i < s.m_aoHittableFilter.GetLength() && i < c_uHittableFilterCount; ++i)
		m_aoFilterListeners[i].Init(entity, s.m_aoHittableFilter[i]);
}

void oCK7EntityCpntHittable::Unlink()
{
	// The cached components and listeners are dropped before the base unlinks, the reverse of the
	// order in Link.
	m_pRockCpnt = m_pIceCpnt = m_pFireCpnt = m_pMagneticCpnt = m_pNoElementCpnt = nullptr;
	m_pCollisionVolume = nullptr;
	m_pFireEffectState = nullptr;
	for (oCEntityCpntValueListener& l : m_aoListeners)
		l.Destroy();
	for (oCEntityCpntValueListener& l : m_aoFilterListeners)
		l.Destroy();
	oCEntityCpntHittable::Unlink();
}

// Position i in the id table belongs to element number i, the same index CallElementValueSignal
// uses. Other ids are left to the base.
oTEntityValueSignal* oCK7EntityCpntHittable::GrabValueSignal(int id)
{
	for (unsigned i = 0; i < 6; ++i)
		if (c_aiElementSignalIds[i] == id)
			return &m_aoElementSignals[i];
	return oCEntityCpntHittable::GrabValueSignal(id);
}

void oCK7EntityCpntHittable::InternActivate()
{
	oCEntityCpntHittable::InternActivate();
	// PreUpdate is what advances burns and pulls, so they stand still without this connection.
	// InternDeactivate must disconnect with the same number.
	if (ConnectToPreupdate())
		ConnectToPreUpdate(1000);
}

void oCK7EntityCpntHittable::InternDeactivate()
{
	if (ConnectToPreupdate())
		DisconnectToPreUpdate(1000);
	oCEntityCpntHittable::InternDeactivate();
}

bool oCK7EntityCpntHittable::_Bool(unsigned i) const { return m_aoListeners[i].GetValue().GetBool(); }

bool oCK7EntityCpntHittable::CanBeHit() const
{
	// With a last hit at 10.0 s and a minimum of 0.5 s, hits are refused until 10.5 s and accepted
	// from then on. The default minimum of 0 lets several hits land at the same moment.
	return !_Bool(eHittableInvulnerable) && _Now() >= m_fLastHitTime + m_aoListeners[eHittableMinTime].GetValue().GetFloat();
}

bool oCK7EntityCpntHittable::IgnoreRockAttack() const { return _Bool(eHittableIgnoreRock); }

bool oCK7EntityCpntHittable::IsK7Damage(oCEntityHitData const& hit) { return oK7As<oCK7Damage>(hit.m_pDamage) != nullptr; }

// Only the flags set on this target are looked at. For each, a false entry in the damage vetoes
// the hit, a true one accepts it and an undefined one says nothing. With flags 1 and 3 set, true
// at 1 and undefined at 3 match, true at 1 and false at 3 do not, and undefined at both do not. A
// target without flags matches only damage that has no filter.
bool oCK7EntityCpntHittable::IsDamageFilterMatchWithHittableFilter(oCK7Damage const& damage) const
{
	if (!damage.HasFilter())
		return true;
	bool matched = false;
	for (unsigned i = 0; i < c_uHittableFilterCount; ++i)
	{
		if (!m_aoFilterListeners[i].GetValue().GetBool())
			continue;
		oCTriBool const entry = damage.GetFilter(i);
		if (entry.IsFalse())
			return false;
		// The loop goes on after a match because a later flag may still veto.
		matched = matched || entry.IsTrue();
	}
	return matched;
}

bool oCK7EntityCpntHittable::_HasToIgnoreHit(oCEntityHitData const& hit) const
{
	if (!CanBeHit())
		return true;
	// An entity never hits itself through this path. Burn ticks name this component as the
	// attacker, so they call the base Hit directly instead.
	if (hit.m_pAttacker && hit.m_pAttacker->GetEntity() == GetEntity())
		return true;
	// Anything but an oCK7Damage is refused, and Hit depends on that when it dereferences the same
	// cast.
	oCK7Damage const* damage = oK7As<oCK7Damage>(hit.m_pDamage);
	if (!damage)
		return true;
	// Applies only to attackers found in a hero slot that has a controller. Other attackers
	// continue to the filter.
	if (oCK7GameScene* scene = oK7GetScene(*this); scene && scene->IsStarted() && hit.m_pAttacker && _Bool(eHittableIgnoreComputerHero))
		if (oCK7EntityCpntHeroController const* hero = HittableHeroOf(*scene, hit.m_pAttacker->GetEntity()); hero && !hero->m_bPlayerMachineActive)
			return true;
	if (!IsDamageFilterMatchWithHittableFilter(*damage))
		return true;
	oCK7EntityCpntHittableSettings const& s = K7Settings();
	if (!s.m_bRestrictAcceptedHits)
		return false;
	int const e = damage->m_eElement;
	// One matching switch is enough. The fixed-amount switch ignores the element, and the non-fire
	// switch admits every element except Fire, so a Rock hit passes with it even when the rock
	// switch is off.
	bool const accepted = (s.m_bAcceptFixedAmountDamage && damage->m_bFixedAmount) || (s.m_bAcceptRock && e == oSK7Element::Rock) ||
						  (s.m_bAcceptIce && e == oSK7Element::Ice) || (s.m_bAcceptMagnetic && e == oSK7Element::Magnetic) ||
						  (s.m_bAcceptFire && e == oSK7Element::Fire) || (s.m_bAcceptGorvaldDash && e == oSK7Element::GorvaldDash) ||
						  (s.m_bAcceptUppercut && e == oSK7Element::Uppercut) || (s.m_bAcceptNonFire && e != oSK7Element::Fire);
	return !accepted;
}

void oCK7EntityCpntHittable::Hit(oCEntityHitData const& hit)
{
	if (_HasToIgnoreHit(hit))
		return;
	// The reactions work on a copy: the attacker's record is never changed.
	oCK7Damage damage = *oK7As<oCK7Damage>(hit.m_pDamage);
	CallElementValueSignal(damage.m_eElement);
	switch (damage.m_eElement)
	{
	case oSK7Element::Rock: ApplyRock(hit, damage); break;
	case oSK7Element::Ice: ApplyIce(hit, damage); break;
	case oSK7Element::Magnetic: ApplyMagnetic(hit, damage); break;
	case oSK7Element::Fire: ApplyFire(hit, damage); break;
	default: ApplyNoElement(hit, damage); break;
	}
	// Must follow the element reaction, because ApplyMagnetic clears the push force in the copy to
	// prevent a bump.
	_ApplyBump(hit, damage);
	_ApplyComboIncrementOnDamageFeedback(hit);
	// Only the damage pointer is replaced. The feedback pointer is still the caller's, so what the
	// base records there, such as m_bKilled, can be read through hit below. The local damage lives
	// only until this function returns.
	oCEntityHitData copy = hit;
	copy.m_pDamage = &damage;
	oCEntityCpntHittable::Hit(copy);
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene && scene->IsStarted() && hit.m_pAttacker && hit.m_pFeedback && hit.m_pFeedback->m_bKilled && K7Settings().m_bVibratePadsOnKill)
	{
		oCEntity const* attacker = hit.m_pAttacker->GetEntity();
		// A kill by either hero or by the entity GetDolmar returns shakes the pads of both heroes,
		// not just the killer's.
		if (attacker && (HittableHeroOf(*scene, attacker) || attacker == scene->GetDolmar()))
			for (oSK7HeroSlot* slot : {&scene->GrabBrannic(), &scene->GrabGorvald()})
				if (slot->m_pController)
					slot->m_pController->VibrateController(0.5f, 0.4f, 2, false, oCVec3(0.f, 0.f, 0.f), 20.f);
	}
	// Only accepted hits get here, so refused ones and burn ticks do not restart the minimum time
	// between hits.
	m_fLastHitTime = _Now();
}

// All six signals fire on each accepted hit, true for the matching element and false for the rest,
// so a listener also learns that its element no longer applies.
void oCK7EntityCpntHittable::CallElementValueSignal(int element)
{
	for (int i = 0; i < 6; ++i)
		m_aoElementSignals[i].Call(oCEntityValueUnion(i == element));
}

void oCK7EntityCpntHittable::ApplyRock(oCEntityHitData const&, oCK7Damage&) { SafeActivateCpnt(m_pRockCpnt); }
void oCK7EntityCpntHittable::ApplyIce(oCEntityHitData const&, oCK7Damage&) { SafeActivateCpnt(m_pIceCpnt); }
void oCK7EntityCpntHittable::ApplyNoElement(oCEntityHitData const&, oCK7Damage&) { SafeActivateCpnt(m_pNoElementCpnt); }

void oCK7EntityCpntHittable::ApplyFire(oCEntityHitData const&, oCK7Damage& damage)
{
	// Only the burn is skipped. The element signals, the bump and the hit's own damage still take
	// place.
	if (!K7Settings().m_bCanBurn)
		return;
	SafeActivateCpnt(m_pFireCpnt);
	// A new fire hit can extend or strengthen a running burn but never shorten or weaken it. With
	// 1.5 s left, a 5 s hit gives 5 s, while a 1 s hit leaves 1.5 s.
	m_fFireTimeLeft = std::max(damage.m_fFireDuration, m_fFireTimeLeft);
	m_fFireDamagePerTick = std::max(damage.m_fFireTickDamage, m_fFireDamagePerTick);
	// The countdown restarts at the longer of the new period and the time still to wait, and that
	// also becomes the period. With 0.5 s to wait, a 2 s period gives 2 for both. With 1.5 s to
	// wait, a 1 s period gives 1.5 for both.
	m_fFireTickPeriod = m_fFireNextTick = std::max(damage.m_fFireTickPeriod, m_fFireNextTick);
	SetIsOnFire(true);
}

void oCK7EntityCpntHittable::ApplyMagnetic(oCEntityHitData const& hit, oCK7Damage& damage)
{
	oCEntity& entity = GrabEntity();
	bool const magnetic = m_aoFilterListeners[oSK7EntityCpntHittableFilter::Metalic].GetValue().GetBool();
	bool const body = entity.FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntPhysicVolume>::MetaClass(), oCHashId(), true) ||
					  entity.FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntPhysic>::MetaClass(), oCHashId(), true);
	// The pull needs both the Metalic flag and a physics component. The attack matrix's position
	// becomes the goal, and the absolute push force becomes the speed.
	if (magnetic && body)
	{
		m_bPulled = true;
		m_v3PullTarget = hit.m_m4AttackMatrix.GetRow(3);
		m_fPullTimeLeft = damage.m_fBumpDuration;
		m_fPullSpeed = std::fabs(damage.m_fPushForce);
	}
	// Cleared only after the speed has been taken from it. A zero force falls inside the dead
	// band, so _ApplyBump leaves the target alone.
	damage.m_fPushForce = 0.f;
	SafeActivateCpnt(m_pMagneticCpnt);
	if (m_bPulled)
		OnBumpOrMagnetisedStart();
}

void oCK7EntityCpntHittable::SetIsOnFire(bool onFire)
{
	// Acts on changes only, so a fire hit on a burning target does not activate the effect state
	// again.
	if (onFire == m_bOnFire)
		return;
	m_bOnFire = onFire;
	if (onFire)
		SafeActivateCpnt(m_pFireEffectState);
	else
		SafeDeactivateCpnt(m_pFireEffectState);
}

float oCK7EntityCpntHittable::_GetBumpMultiplier() const { return m_aoListeners[eHittableBumpMultiplier].GetValue().GetFloat(); }

// Returns 0 when the multiplier is switched off, which the caller takes as "leave the feedback as
// it is".
float oCK7EntityCpntHittable::_GetDamageComboIncrementMultiplicator() const
{
	return _Bool(eHittableApplyCombo) ? K7Settings().m_fComboIncrementMultiplier : 0.f;
}

// The direction comes from the attack axis, else the damage's own direction, else from the hit
// point towards this entity. It then goes to the rigid body, to the K7 physics component, or to
// both when the entity has both.
void oCK7EntityCpntHittable::_ApplyBump(oCEntityHitData const& hit, oCK7Damage const& damage)
{
	float const force = damage.m_fPushForce * _GetBumpMultiplier();
	oCEntity& entity = GrabEntity();
	oCVec3 const own = entity.GetPosition();
	oCVec3 direction;
	if (damage.m_bBumpAlongAttackAxis)
		direction = hit.m_m4AttackMatrix.GetRow(2);
	else if (damage.m_bUseOwnDirection)
		direction = damage.m_v3OwnDirection;
	else
	{
		direction = own - hit.m_v3Position;
		if (hit.m_pAttacker && hit.m_pAttacker->GetEntity())
		{
			oCVec3 const fromAttacker = own - hit.m_pAttacker->GetEntity()->GetPosition();
			// A hit point on the far side would push the target towards its attacker. With the
			// attacker at x = 0, the target at 5 and the hit at 6, the first direction is -1 and
			// the attacker's is 5. Their product is negative, so the push goes to +x.
			if (direction.Dot(fromAttacker) < 0.f)
				direction = fromAttacker;
		}
	}
	if (!(std::fabs(force) > c_fHittableBumpDeadBand)) // also no bump for a force that is not a number
		return;
	// Removes any downward part and scales the rest to length 1, so (3, -2, 4) becomes (0.6, 0,
	// 0.8). A direction straight down becomes zero, stays unscaled and is rejected by the length
	// tests below. Running it twice changes nothing more.
	auto raise = [&direction] {
		direction.m_fY = std::max(direction.m_fY, 0.f);
		if (direction.Dot(direction) > c_fHittableZeroSquared)
			direction = direction * (1.f / std::sqrt(direction.Dot(direction)));
	};
	oIMetaClass const& volumeClass = *oCTRegisterClass<oCEntityCpntPhysicVolume>::MetaClass();
	if (auto* volume = static_cast<oCEntityCpntPhysicVolume*>(entity.FindFirstEntityCpnt(volumeClass, oCHashId(), false)))
	{
		raise();
		if (volume->IsActivated() && volume->GetBody() && direction.Dot(direction) > c_fHittableZeroSquared)
			volume->GetBody()->ApplyCentralImpulse(direction * force);
	}
	oIMetaClass const& physicClass = *oCTRegisterClass<oCK7EntityCpntPhysic>::MetaClass();
	if (auto* physic = static_cast<oCK7EntityCpntPhysic*>(entity.FindFirstEntityCpnt(physicClass, oCHashId(), false)))
	{
		raise();
		if (direction.Dot(direction) > c_fHittableZeroSquared)
			physic->BumpImpulse(direction, force, damage.m_fBumpDuration, 0.f);
	}
}

void oCK7EntityCpntHittable::_ApplyComboIncrementOnDamageFeedback(oCEntityHitData const& hit)
{
	float const multiplier = _GetDamageComboIncrementMultiplicator();
	if (oCK7DamageFeedback* feedback = oK7As<oCK7DamageFeedback>(hit.m_pFeedback); feedback && multiplier > 0.f)
		feedback->m_fComboIncrementMultiplier = multiplier;
}

// Builds a bare damage record with no push and passes it to the base Hit, bypassing this class's
// own. A tick therefore ignores the filter and the minimum time, fires no element signal and
// cannot renew the burn.
void oCK7EntityCpntHittable::TickFireDamage()
{
	// A computer-driven partner never loses health from hits: nor from its burns.
	if (oCK7GameScene* scene = oK7GetScene(*this))
		if (oCK7EntityCpntHeroController const* hero = HittableHeroOf(*scene, GetEntity()); hero && !hero->m_bPlayerMachineActive)
			return;
	oCEntity& entity = GrabEntity();
	oCK7Damage damage;
	damage.m_fDamage = m_fFireDamagePerTick;
	damage.m_fPushForce = 0.f;
	damage.m_fBumpDuration = 0.f;
	oCEntityHitData hit;
	hit.m_pDamage = &damage;
	hit.m_pAttacker = this;
	hit.m_v3Position = entity.GetPosition();
	hit.m_v3Normal = oCVec3(0.f, 1.f, 0.f);
	// The matrix takes the entity's own orientation and position, since a burn has no attack of
	// its own to supply them.
	hit.m_m4AttackMatrix = oCMatrix4::Identity;
	hit.m_m4AttackMatrix.SetOrientation(entity.GetOrientation());
	hit.m_m4AttackMatrix.SetRow(3, entity.GetPosition());
	oCEntityCpntHittable::Hit(hit);
}

void oCK7EntityCpntHittable::PreUpdate(oSTime const& time)
{
	float const dt = time.m_fDelta;
	if (m_bOnFire)
	{
		m_fFireTimeLeft -= dt;
		m_fFireNextTick -= dt;
		// At most one tick falls per frame, and the wait restarts at the full period without
		// carrying over the overshoot. A 5 s burn with a 2 s period ticks at about 2 s and 4 s. A
		// tick due in the frame where the burn ends still lands, because the end is tested
		// afterwards.
		if (m_fFireNextTick <= 0.f)
		{
			TickFireDamage();
			m_fFireNextTick = m_fFireTickPeriod;
		}
		if (m_fFireTimeLeft <= 0.f)
			SetIsOnFire(false);
	}
	if (m_bPulled)
	{
		oCEntity& entity = GrabEntity();
		oCVec3 const at = entity.GetPosition();
		// Levelling the goal with the entity keeps the pull horizontal.
		m_v3PullTarget.m_fY = at.m_fY;
		oCVec3 const to = m_v3PullTarget - at;
		float const length = std::sqrt(to.Dot(to));
		float const step = m_fPullSpeed * dt;
		// The last step lands on the goal instead of overshooting, and a zero length never reaches
		// the division. At speed 10 and a 0.02 s frame the step is 0.2, so a target 3 away moves
		// 0.2 and one 0.15 away arrives.
		entity.MoveTo(length <= step || length <= 0.f ? m_v3PullTarget : at + to * (step / length));
		m_fPullTimeLeft -= dt;
		bool ended = m_fPullTimeLeft <= 0.f;
		// Reaching the goal does not end the pull. It ends when its time runs out or, if a
		// collision volume is set, on the first contact within the mask.
		if (!ended && m_pCollisionVolume)
		{
			oCCollisionList contacts;
			m_pCollisionVolume->GetCollisionsWith(c_uEnemyDodgeMask, contacts);
			ended = contacts.GetLength() > 0;
		}
		if (ended)
			OnBumpOrMagnetisedEnd();
	}
}
