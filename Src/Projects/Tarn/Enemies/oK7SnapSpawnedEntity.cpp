/*
 * Holds an entity spawned by a sibling component on that spawner's locator and passes named events
 * on to it. Linking finds the spawner and starts listening for events; activation obtains the
 * sub-entity and connects the per-frame and position callbacks. The per-frame step places the
 * sub-entity and stores its offset, which the position callback reuses when the own entity is
 * placed between frames. The sub-entity pointer is the shared state: the callbacks do nothing
 * while it is null, and it outlasts deactivation until unlink or the sub-entity's destruction.
 */
#include "Tarn/Enemies/oK7SnapSpawnedEntity.h"

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"

char const* const oCK7EntityCpntSnapSpawnedEntitySettings::c_szDefaultPrefix = "SUB";
char const* const oCK7EntityCpntSnapSpawnedEntity::c_sLinkMsgString = "ENTITY_LINKED";
char const* const oCK7EntityCpntSnapSpawnedEntity::c_sUnlinkMsgString = "ENTITY_UNLINKED";
char const* const oCK7EntityCpntSnapSpawnedEntity::c_sSleepMsgString = "ENTITY_SLEEP";
char const* const oCK7EntityCpntSnapSpawnedEntity::c_sWakeMsgString = "ENTITY_WAKE";
char const* const oCK7EntityCpntSnapSpawnedEntity::c_sYourMsgString = "_<SUB_ENTITY_RECEIVED_MSG>";

void oCK7EntityCpntSnapSpawnedEntitySettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Snap Spawned Entity");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::GameEntityCategory);
}
oREGISTER_CLASS(oCK7EntityCpntSnapSpawnedEntitySettings)

oCK7EntityCpntSnapSpawnedEntitySettings::oCK7EntityCpntSnapSpawnedEntitySettings() : m_sEventPrefix(oCTStr<char>(c_szDefaultPrefix))
{
	SetActivateOnStart(true);
	m_oSpawnerCpnt.SetOwner(*this);
	m_oSpawnerCpnt.SetMetaClassFilter(*oCTRegisterClass<oCK7EntityCpntEnemySpawnerSettings>::MetaClass(), false);
	RebuildHint();
}

oIMetaClass const* oCK7EntityCpntSnapSpawnedEntitySettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntSnapSpawnedEntity>::MetaClass();
}

bool oCK7EntityCpntSnapSpawnedEntitySettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(m_oSpawnerCpnt, nullptr) || !s.Serialize(m_sEventPrefix, nullptr))
		return false;
	// The default "SUB" gives the hint "SUB_<SUB_ENTITY_RECEIVED_MSG>". A failed load returns
	// before this, so the hint then keeps its former text.
	RebuildHint();
	return true;
}

void oCK7EntityCpntSnapSpawnedEntitySettings::RebuildHint()
{
	m_sEventHint = m_sEventPrefix;
	m_sEventHint += oCTStr<char>(oCK7EntityCpntSnapSpawnedEntity::c_sYourMsgString);
}

void oCK7EntityCpntSnapSpawnedEntitySettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oSpawnerCpnt.OnGameRegister();
}

void oCK7EntityCpntSnapSpawnedEntitySettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oSpawnerCpnt.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- component -----------------------------------------------------------------------------------

void oCK7EntityCpntSnapSpawnedEntity::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntSnapSpawnedEntity)

void oCK7EntityCpntSnapSpawnedEntity::Link()
{
	oIEntityCpnt::Link();
	// The static_cast checks nothing at run time: the type rests on the metaclass handed to
	// GetCpnt. A null result is accepted, and activation then spawns nothing.
	m_pSpawner = static_cast<oCK7EntityCpntEnemySpawner*>(
		Settings().m_oSpawnerCpnt.GetCpnt(GrabEntity(), *oCTRegisterClass<oCK7EntityCpntEnemySpawner>::MetaClass()));
	// Connected for the whole link, not just while active, so a sub-entity kept after deactivation
	// still gets relayed events.
	GrabEntity().m_oNamedEventSignal.Add(this, &oCK7EntityCpntSnapSpawnedEntity::_OnNamedEvent);
}

void oCK7EntityCpntSnapSpawnedEntity::Unlink()
{
	GrabEntity().m_oNamedEventSignal.Remove(this, &oCK7EntityCpntSnapSpawnedEntity::_OnNamedEvent);
	if (m_bPositionCallback)
	{
		GrabEntity().m_oPositionSignal.Remove(this, &oCK7EntityCpntSnapSpawnedEntity::_OnPositionSet);
		m_bPositionCallback = false;
	}
	if (m_pSubEntity)
	{
		// Must come before the pointer is cleared, because _Raise sends nothing without a
		// sub-entity.
		_Raise(c_sUnlinkMsgString);
		m_pSubEntity->m_oDestroyedSignal.Remove(this, &oCK7EntityCpntSnapSpawnedEntity::_OnSubDestroyed);
	}
	m_pSubEntity = nullptr;
	m_pSpawner = nullptr;
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntSnapSpawnedEntity::InternActivate()
{
	// A sub-entity kept from an earlier activation is used again. Its destroyed signal is still
	// connected from that time, so only the message is sent.
	if (m_pSubEntity)
		_Raise(c_sLinkMsgString);
	else if (m_pSpawner)
	{
		SafeActivate(m_pSpawner);
		// The list is read straight after the activation, so only an entity spawned within that
		// call is found. If it is empty, no sub-entity is held and the next activation tries
		// again.
		if (!m_pSpawner->GetSpawned().IsEmpty())
		{
			m_pSubEntity = m_pSpawner->GetSpawned()[0];
			_Raise(c_sLinkMsgString);
			m_pSubEntity->m_oDestroyedSignal.Add(this, &oCK7EntityCpntSnapSpawnedEntity::_OnSubDestroyed);
		}
	}
	if (m_pSubEntity && !IsConnectedToPostUpdate())
		ConnectToPostUpdate(c_iPostUpdatePriority);
	// The flag keeps the callback from being added twice and tells Unlink whether there is still
	// one to remove.
	if (!m_bPositionCallback)
	{
		GrabEntity().m_oPositionSignal.Add(this, &oCK7EntityCpntSnapSpawnedEntity::_OnPositionSet);
		m_bPositionCallback = true;
	}
}

void oCK7EntityCpntSnapSpawnedEntity::InternDeactivate()
{
	// Gluing stops before the tipping below; a later PostUpdate would otherwise set the locator's
	// orientation again.
	if (IsConnectedToPostUpdate())
		DisconnectToPostUpdate(c_iPostUpdatePriority);
	if (m_pSubEntity)
	{
		oCQuaternion const q = m_pSubEntity->GetOrientation();
		// The turn is multiplied on the right, so it acts about the sub-entity's own axis and not
		// the world's.
		if (q.ComputeUp().m_fY > c_fUprightY)
			m_pSubEntity->SetOrientation(q * oCQuaternion(c_afReleaseTurn[0], c_afReleaseTurn[1], c_afReleaseTurn[2], c_afReleaseTurn[3]));
		_Raise(c_sUnlinkMsgString);
	}
	if (m_bPositionCallback)
	{
		GrabEntity().m_oPositionSignal.Remove(this, &oCK7EntityCpntSnapSpawnedEntity::_OnPositionSet);
		m_bPositionCallback = false;
	}
}

void oCK7EntityCpntSnapSpawnedEntity::PostUpdate(oSTime const&)
{
	if (!m_bSleeping)
		_Glue();
}

void oCK7EntityCpntSnapSpawnedEntity::_Glue()
{
	if (!m_pSubEntity || !m_pSpawner)
		return;
	oCMatrix4 m = oCMatrix4::Identity;
	m_pSpawner->ComputeSpawnLocatorWorldMatrix(m);
	oCVec3 right = m.GetRight(), up = m.GetUp(), at = m.GetAt();
	// The axes are brought to unit length so that scale in the locator's matrix does not get into
	// the quaternion.
	right.Normalize();
	up.Normalize();
	at.Normalize();
	oCQuaternion q;
	q.SetFromBase(right, up, at);
	m_pSubEntity->SetPosition(m.GetTranslation());
	m_pSubEntity->SetOrientation(q);
	oCEntity const& own = GrabEntity();
	// Kept in the own entity's frame so that it turns with it. Unrotated, with the own entity at x
	// = 10 and the sub-entity at x = 12, the offset is 2; placing the own entity at x = 20 then
	// puts the sub-entity at x = 22.
	m_v3SubOffset = own.GetOrientation().InvTransformVector(m_pSubEntity->GetPosition() - own.GetPosition());
}

void oCK7EntityCpntSnapSpawnedEntity::_OnPositionSet(oCVec3 const& position)
{
	// Uses the offset of the last gluing and changes the position only; the orientation waits for
	// the next _Glue.
	if (m_pSubEntity)
		m_pSubEntity->SetPosition(position + GrabEntity().GetOrientation().TransformVector(m_v3SubOffset));
}

void oCK7EntityCpntSnapSpawnedEntity::_OnNamedEvent(oCGameNamedEvent const& event)
{
	if (!m_pSubEntity)
		return;
	oCTStr<char> const name(event.GetName().GetPtr(), event.GetName().GetLength());
	// Sleep and wake are handled before the prefix test and return, so they are not relayed even
	// if the prefix matches them, as "ENTITY" would.
	if (name == oCTStr<char>(c_sSleepMsgString))
	{
		m_bSleeping = true;
		return;
	}
	if (name == oCTStr<char>(c_sWakeMsgString))
	{
		m_bSleeping = false;
		return;
	}
	oCTString<char> const& prefix = Settings().m_sEventPrefix;
	// With "SUB" the cut is 4: "SUB_ATTACK" has 10 characters and leaves the last 6, while "SUB_"
	// has just 4 and is dropped. The separator itself is not compared, so any character serves.
	uint32_t const cut = prefix.GetLength() + 1;
	if (name.GetLength() <= cut || !name.StartsWith(prefix))
		return;
	// The prefix and the one separator after it go.
	m_pSubEntity->TriggerEvent(oCGameNamedEvent(oCTStr<char>(name.GetPtr() + cut, name.GetLength() - cut)));
}

void oCK7EntityCpntSnapSpawnedEntity::_OnSubDestroyed(oCEntity& entity)
{
	entity.m_oDestroyedSignal.Remove(this, &oCK7EntityCpntSnapSpawnedEntity::_OnSubDestroyed);
	// Forgotten before the deactivation: a body on its way out is neither
	// tipped nor told it is released.
	m_pSubEntity = nullptr;
	SafeDeactivate(this);
}

void oCK7EntityCpntSnapSpawnedEntity::_Raise(char const* name)
{
	if (m_pSubEntity)
		m_pSubEntity->TriggerEvent(oCGameNamedEvent(oCTStr<char>(name)));
}
