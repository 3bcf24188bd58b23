/*
 * Passes a value to freshly spawned entities by listening to a sibling spawner's signal, and lets
 * an entity remove itself. Link finds the sibling and binds the value, activation subscribes to
 * the signal, and each spawned entity then goes through _OnEntitySpawned. Deactivation and Unlink
 * both end the subscription. The despawn part keeps no state and acts in its activation alone.
 */
#include "GameEntity/Spawning/oEntityCpntSpawnerValue.h"

#include "GameEntity/Logic/oEntityCpntConstants.h"
#include "GameEntity/Spawning/oEntityCpntEntitySpawner.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

// --- spawner value -------------------------------------------------------------------------

void oCEntityCpntSpawnerValueSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Spawner Value");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Gear);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Value());
}
oREGISTER_CLASS(oCEntityCpntSpawnerValueSettings)

oCEntityCpntSpawnerValueSettings::oCEntityCpntSpawnerValueSettings()
{
	SetActivateOnStart(true);
	m_oEntitySpawner.SetOwner(*this);
	m_oEntitySpawner.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntEntitySpawnerSettings>::MetaClass(), false);
	// Besides being the fallback, the default carries the value's type, which _OnEntitySpawned
	// compares with the target's.
	m_oValue.SetOwnerAndDefaultValue(*this, 0.f);
}

oIMetaClass const* oCEntityCpntSpawnerValueSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntSpawnerValue>::MetaClass();
}

bool oCEntityCpntSpawnerValueSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oEntitySpawner, "m_oEntitySpawner") &&
		   s.Serialize(m_sTargetCpntName, "m_sTargetCpntName") && s.Serialize(m_oValue, "m_oValue");
}

void oCEntityCpntSpawnerValueSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oEntitySpawner.OnGameRegister();
	m_oValue.OnGameRegister();
}

void oCEntityCpntSpawnerValueSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oEntitySpawner.OnGameUnregister();
	m_oValue.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntSpawnerValue::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntSpawnerValue)

void oCEntityCpntSpawnerValue::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntSpawnerValueSettings const& settings = GetSettingsAs<oCEntityCpntSpawnerValueSettings>();
	m_oValue.Init(GrabEntity(), settings.m_oValue);
	// The cast relies on the metaclass given to GetCpnt. The result may be null, and then
	// activation subscribes to nothing.
	m_pSpawner = static_cast<oCEntityCpntEntitySpawner*>(
		settings.m_oEntitySpawner.GetCpnt(GrabEntity(), *oCTRegisterClass<oCEntityCpntEntitySpawner>::MetaClass()));
}

void oCEntityCpntSpawnerValue::Unlink()
{
	// Must come before m_pSpawner is cleared, because the removal goes through that pointer.
	// Otherwise an unlink while active would leave the spawner's signal calling this component.
	InternDeactivate();
	m_pSpawner = nullptr;
	m_oValue.Destroy();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntSpawnerValue::InternActivate()
{
	// The flag keeps a repeated activation from adding the callback twice, which would need two
	// removals.
	if (m_pSpawner && !m_bSubscribed)
	{
		m_pSpawner->m_oSpawnedSignal.Add(this, &oCEntityCpntSpawnerValue::_OnEntitySpawned);
		m_bSubscribed = true;
	}
}

void oCEntityCpntSpawnerValue::InternDeactivate()
{
	if (m_pSpawner && m_bSubscribed)
		m_pSpawner->m_oSpawnedSignal.Remove(this, &oCEntityCpntSpawnerValue::_OnEntitySpawned);
	// Cleared even without a spawner, so the next activation starts from a known state.
	m_bSubscribed = false;
}

void oCEntityCpntSpawnerValue::_OnEntitySpawned(oCEntity& entity)
{
	oCEntityCpntSpawnerValueSettings const& settings = GetSettingsAs<oCEntityCpntSpawnerValueSettings>();
	oCHashId const name(settings.m_sTargetCpntName);
	// A single candidate is looked up: if its type doesn't match below, no other constant of that
	// name is tried.
	auto* constant = static_cast<oCEntityCpntConstantValue*>(
		entity.FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntConstantValue>::MetaClass(), name, false));
	// The value is read at each spawn, so a change between two spawns reaches the later entity and
	// leaves the earlier one as it was.
	if (constant && constant->GetValueType() == settings.m_oValue.GetDefaultValue().GetType())
		constant->SetValue(m_oValue.GetValue());
}

// --- despawn --------------------------------------------------------------------------------

void oCEntityCpntDespawnSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Despawn");
	meta.SetIcon(oIcons::Gear);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Basic());
}
oREGISTER_CLASS(oCEntityCpntDespawnSettings)

oCEntityCpntDespawnSettings::oCEntityCpntDespawnSettings() { SetAutoDeactivate(true); }

oIMetaClass const* oCEntityCpntDespawnSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntDespawn>::MetaClass(); }

bool oCEntityCpntDespawnSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Locked on: a stored flag never turns it off.
	SetAutoDeactivate(true);
	return true;
}

void oCEntityCpntDespawn::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntDespawn)

void oCEntityCpntDespawn::InternActivate() { GrabEntity().DestroyEntity(); }
