/*
 * Moves an entity that another spawner owns to a place defined on this component's own entity, and
 * can record a place for its return. The settings hold the spawner link, the locator and the save
 * switch; the component itself keeps nothing but the world locator set up in Link, so activation
 * has to fall between Link and Unlink. The spawner link is resolved at registration, while the
 * entity behind it is looked up anew on each use.
 */
#include "Tarn/World/oK7EntityCpntEntityTeleport.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/World/oK7EntityCpntSavedPosition.h"

void oCK7EntityCpntEntityTeleportSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Entity Teleport"));
}
oREGISTER_CLASS(oCK7EntityCpntEntityTeleportSettings)

oCK7EntityCpntEntityTeleportSettings::oCK7EntityCpntEntityTeleportSettings()
	: m_oLinkedEntity(*this, static_cast<oCEntitySpawnerGo*>(nullptr), oSGoPtrContext::Default)
{
	SetAutoDeactivate(true);
	m_oTargetLocator.SetOwner(*this);
}

oIMetaClass const* oCK7EntityCpntEntityTeleportSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntEntityTeleport>::MetaClass(); }

bool oCK7EntityCpntEntityTeleportSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Repeated after the base settings have loaded, so that nothing they read can leave the switch
	// off.
	SetAutoDeactivate(true); // locked on
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!m_oLinkedEntity.Serialize(s, nullptr) || !s.Serialize(m_oTargetLocator, nullptr))
		return false;
	// A record of minor 0 ends before this field: loading it still succeeds and leaves the flag as
	// it was, false on fresh settings.
	return minor < 1 || s.Serialize(m_bSavePosition, nullptr);
}

void oCK7EntityCpntEntityTeleportSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oLinkedEntity._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_oTargetLocator.OnGameRegister();
}

void oCK7EntityCpntEntityTeleportSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	m_oLinkedEntity.SceneChanged();
}

void oCK7EntityCpntEntityTeleportSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oLinkedEntity.Unresolve();
	m_oTargetLocator.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

oCEntity* oCK7EntityCpntEntityTeleportSettings::GetLinkedEntity() const
{
	oCEntitySpawnerGo const* spawner = m_oLinkedEntity.Get();
	return spawner ? spawner->GetEntity() : nullptr;
}

void oCK7EntityCpntEntityTeleport::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntEntityTeleport)

void oCK7EntityCpntEntityTeleport::Link()
{
	oIEntityCpnt::Link();
	Settings().m_oTargetLocator.SetupLocator(GrabEntity(), m_oWorldLocator);
}

void oCK7EntityCpntEntityTeleport::Unlink()
{
	m_oWorldLocator.Destroy();
	oIEntityCpnt::Unlink();
}

bool oCK7EntityCpntEntityTeleport::TeleportEntity()
{
	oCEntity* linked = Settings().GetLinkedEntity();
	if (!linked)
		return false;
	oCMatrix4 world = oCMatrix4::Identity;
	m_oWorldLocator.ComputeWorldMatrix(world);
	linked->Teleport(world.GetTranslation(), oCQuaternion::FromAtAndUp(world.GetAt(), world.GetRow(1)));
	return true;
}

bool oCK7EntityCpntEntityTeleport::EntitySavePos()
{
	oCEntity* linked = Settings().GetLinkedEntity();
	// The record belongs to the linked entity; without one the search is skipped, and null leaves
	// by the same path as a missing record.
	oCEntityCpntPersistentData* record =
		linked ? linked->FindEntityCpntPersistentData(*oCTRegisterClass<oCK7EntityCpntSavedPositionPersistentData>::MetaClass(), oCHashId()) : nullptr;
	if (!record)
		return false;
	static_cast<oCK7EntityCpntSavedPositionPersistentData*>(record)->SetSavePosition(GrabEntity().GetPosition(), GrabEntity().GetOrientation());
	return true;
}

void oCK7EntityCpntEntityTeleport::InternActivate()
{
	// The result is not needed here: the save looks up the linked entity itself and returns false
	// when there is none.
	TeleportEntity();
	if (Settings().m_bSavePosition)
		EntitySavePos();
}
