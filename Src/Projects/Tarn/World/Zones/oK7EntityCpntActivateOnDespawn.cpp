/*
 * Turns the owning entity's leaving-ready signal into the activation of one sibling component
 * picked in the settings. The picker is stored, registered and unregistered together with the
 * settings; Link resolves it to a component of the entity, and Unlink drops that pointer. The
 * subscription lasts from activation to deactivation, so the reaction needs a linked and active
 * component.
 */
#include "Tarn/World/Zones/oK7EntityCpntActivateOnDespawn.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"

void oCK7EntityCpntActivateOnDespawnSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Activate On Despawn"));
}
oREGISTER_CLASS(oCK7EntityCpntActivateOnDespawnSettings)

oCK7EntityCpntActivateOnDespawnSettings::oCK7EntityCpntActivateOnDespawnSettings() { m_oOnDespawnCpnt.SetOwner(*this); }

oIMetaClass const* oCK7EntityCpntActivateOnDespawnSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntActivateOnDespawn>::MetaClass();
}

bool oCK7EntityCpntActivateOnDespawnSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oOnDespawnCpnt, nullptr);
}

void oCK7EntityCpntActivateOnDespawnSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oOnDespawnCpnt.OnGameRegister();
}

void oCK7EntityCpntActivateOnDespawnSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// The reverse of OnGameRegister: the picker goes first, while the base settings are still
	// registered.
	m_oOnDespawnCpnt.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntActivateOnDespawn::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntActivateOnDespawn)

void oCK7EntityCpntActivateOnDespawn::Link()
{
	oIEntityCpnt::Link();
	m_pOnDespawnCpnt = Settings().m_oOnDespawnCpnt.GetCpnt(GrabEntity());
}

void oCK7EntityCpntActivateOnDespawn::Unlink()
{
	m_pOnDespawnCpnt = nullptr;
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntActivateOnDespawn::InternActivate() { GrabEntity().m_oLeavingReadySignal.Add(this, &oCK7EntityCpntActivateOnDespawn::_OnLeavingReady); }

// An entity that leaves its ready state after this component was switched off activates nothing.
void oCK7EntityCpntActivateOnDespawn::InternDeactivate()
{
	GrabEntity().m_oLeavingReadySignal.Remove(this, &oCK7EntityCpntActivateOnDespawn::_OnLeavingReady);
}

// The entity argument is not needed, since the target was already resolved from the same entity at
// Link.
void oCK7EntityCpntActivateOnDespawn::_OnLeavingReady(oCEntity&) { SafeActivateCpnt(m_pOnDespawnCpnt); }
