/*
 * Places one entity in a level and keeps the component records that outlive it. Two flags decide
 * whether the entity exists: the wish (m_bMustBeSpawned) and the sector's state
 * (m_bSectorEnabled). Game start, the script's spawn and a loaded state all pass through
 * _ResetEntity, which removes the old entity, then sets the wish and the records, then spawns,
 * because the new entity reads its records from here. The entity reports back through its ready
 * and destroyed signals. While the template is unresolved, building the records and applying a
 * loaded state are put off until the entity is ready.
 */
#include "GameEntity/oEntitySpawnerGo.h"

#include "GameEntity/Spawning/oEntitySector.h"

#include "Basis/oGameReport.h"
#include "Engine/Scene/oGameScene.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oValueTypeSerialize.h"

// A deep copy made through serialization. The caller owns the result and must destroy it with
// DestroyObject; null means the clone failed.
oCEntityCpntPersistentData* oCopyPersistentData(oCEntityCpntPersistentData const& record)
{
	oISerializable* copy = nullptr;
	if (!oISerializable::CloneObject(record, copy))
		return nullptr;
	return static_cast<oCEntityCpntPersistentData*>(copy);
}

namespace
{
	// Accepts null entries, which a failed read can leave. It does not unregister anything:
	// records that are registered with the game go through _DeleteRecords.
	void oDestroyRecords(oCTVector<oCEntityCpntPersistentData*>& records)
	{
		for (oCEntityCpntPersistentData* record : records)
			if (record)
				oISerializable::DestroyObject(record);
		records.Clear();
	}

	// A read of owned records that fails on a null one: every user walks
	// the list without checks. A failed read keeps none; the reader destroys
	// what it created.
	bool oSerializeRecords(oISerializer& s, oCTVector<oCEntityCpntPersistentData*>& records, char const* name)
	{
		if (s.IsSaving())
			return oSerializeOwnedPtrVector(s, records, name);
		oDestroyRecords(records);
		bool ok = oSerializeOwnedPtrVector(s, records, name);
		for (oCEntityCpntPersistentData const* record : records)
			ok = ok && record;
		if (!ok)
			records.Clear();
		return ok;
	}
} // namespace

// --- oCEntitySpawnerGoState --------------------------------------------------------------

void oCEntitySpawnerGoState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(" Entity Spawner State");
	oREGISTER_ATTRIBUTE(meta, oCEntitySpawnerGoState, m_bSpawned, 225021986);
}
oREGISTER_CLASS(oCEntitySpawnerGoState)

bool oCEntitySpawnerGoState::Serialize(oISerializer& s)
{
	// The order of these calls is the order of the values in the data, so it must not change. The
	// first failure ends the chain and is returned.
	return oIGoState::Serialize(s) && s.Serialize(m_bStartingState, "m_bStartingState") && s.Serialize(m_bSpawned, "m_bSpawned") &&
		   oSerializeRecords(s, m_vpPersistentDatas, "m_vpPersistentDatas");
}

void oCEntitySpawnerGoState::Clear()
{
	m_bStartingState = false;
	m_bSpawned = true;
	oDestroyRecords(m_vpPersistentDatas);
}

bool oCEntitySpawnerGoState::AddCopy(oCEntityCpntPersistentData const& record)
{
	oCEntityCpntPersistentData* copy = oCopyPersistentData(record);
	if (!copy)
		return false;
	m_vpPersistentDatas.AddCopy(copy);
	return true;
}

bool oCEntitySpawnerGoState::CopyFrom(oCEntitySpawnerGoState const& source)
{
	// Needed because the next step destroys this object's records, which for a self-copy would be
	// the source's as well.
	if (&source == this)
		return true;
	oDestroyRecords(m_vpPersistentDatas);
	m_bStartingState = source.m_bStartingState;
	m_bSpawned = source.m_bSpawned;
	m_vpPersistentDatas.Reserve(source.m_vpPersistentDatas.GetLength());
	for (oCEntityCpntPersistentData const* record : source.m_vpPersistentDatas)
		if (!AddCopy(*record))
		{
			// The records are copied completely or not at all: a partial list would look like a
			// valid, shorter save to _ApplyStateRecords. The two flags keep the copied values even
			// then.
			oDestroyRecords(m_vpPersistentDatas);
			return false;
		}
	return true;
}

// --- oCEntitySpawnerGo ---------------------------------------------------------------------

void oCEntitySpawnerGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Entity Spawner");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Entity);
	oSGameObjectClass::SetMetaClassCategory(meta, oGetGameEntityCategory());
	oREGISTER_METHOD(meta, oCEntitySpawnerGo, Sc_Spawn, c_iSpawnMethodId);
	oREGISTER_METHOD(meta, oCEntitySpawnerGo, Sc_Despawn, c_iDespawnMethodId);
	oREGISTER_METHOD(meta, oCEntitySpawnerGo, Sc_IsSpawned, c_iIsSpawnedMethodId);
}
oREGISTER_CLASS(oCEntitySpawnerGo)

oCEntitySpawnerGo::oCEntitySpawnerGo()
	: m_oSector(*this, static_cast<oCEntitySectorGo*>(nullptr), oSGoPtrContext::Default), m_oOnEntityDestroyed(*this)
{
}

oCEntitySpawnerGo::~oCEntitySpawnerGo()
{
	// Unregistration empties the spawner; an object never registered may
	// still hold what a read gave it.
	m_oSpawner.DespawnAll();
	// The entity is despawned by now, and only then may the records go, since it reaches them
	// through this object. Leaving the sector matters as well: its list would otherwise keep a
	// pointer to freed memory.
	m_pEntity = nullptr;
	_DropPendingState();
	oDestroyRecords(m_vpPersistentDatas);
	oDestroyRecords(m_vpStartingPersistentDatas);
	_LeaveSector();
}

bool oCEntitySpawnerGo::Serialize(oISerializer& s)
{
	if (!oCPosRotGo::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_bResetOnLoad, "m_bResetOnLoad") || !s.Serialize(m_bUnusedFlag, nullptr) || !m_oSector.Serialize(s, "m_oSector") ||
		!s.Serialize(m_oEntitySettings, "m_oEntitySettings") || !s.Serialize(m_bSpawnAtStart, "m_bSpawnAtStart") ||
		!oSerializeRecords(s, m_vpStartingPersistentDatas, "m_vpStartingPersistentDatas") ||
		!m_oOnEntityDestroyed.Serialize(s, "m_oOnEntityDestroyed"))
		return false;
	// Sets the values that older data lacks before the versioned reads, so that an object read
	// twice keeps nothing from the first time. Data of minor 2, for example, supplies the scale
	// and the uniform flag, while m_bUnusedFlag2 stays false. A new field goes at the end with a
	// higher minor.
	if (!saving)
	{
		m_v3InitialScale = oCVec3(1.f, 1.f, 1.f);
		m_bUniformScale = false;
		m_bUnusedFlag2 = false;
	}
	if (minor >= 1 && !oSTSerialize<oCVec3>::Serialize(s, m_v3InitialScale, "m_v3InitialScale"))
		return false;
	if (minor >= 2 && !s.Serialize(m_bUniformScale, "m_bUniformScale"))
		return false;
	if (minor >= 3 && !s.Serialize(m_bUnusedFlag2, nullptr))
		return false;
	return true;
}

void oCEntitySpawnerGo::BuildShortName(oCTString<char>& out) const
{
	if (GetGoName().IsEmpty())
		m_oEntitySettings.BuildShortName(out);
	else
		oCPosRotGo::BuildShortName(out);
}

oCEntitySceneContext* oCEntitySpawnerGo::_GetContext() const { return static_cast<oCEntitySceneContext*>(m_oSpawner.GetSpawnContext()); }

// --- life cycle ------------------------------------------------------------------------------

void oCEntitySpawnerGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	if (oCGameScene* scene = GetScene())
		m_oOnEntityDestroyed.OnGameRegister(*scene);
	// Without a sector nothing changes this, so such a spawner is free to spawn. One with a sector
	// takes over the sector's state in OnPostGameRegister.
	m_bSectorEnabled = true;
	oCEntitySceneContext* context = GetScene() ? oGetEntityContext(*GetScene()) : nullptr;
	m_oSpawner.SetSpawnContext(context);
	if (context)
		context->RegisterSpawner(m_oSpawner);
	m_oEntitySettings.SetGoOwner(*this);
	m_oEntitySettings.OnGameRegister();
	for (oCEntityCpntPersistentData* record : m_vpStartingPersistentDatas)
	{
		record->SetGoOwner(*this);
		record->OnGameRegister();
	}
}

void oCEntitySpawnerGo::OnPostGameRegister()
{
	oCPosRotGo::OnPostGameRegister();
	// A pointer that already awaits resolution is asked whether the scene changed its target;
	// otherwise a first attempt is made now. Only a change moves the spawner: it leaves the old
	// list before joining the new one and takes over the enabled state at once, since it missed
	// any earlier notice.
	bool const changed = m_oSector.IsResolutionWanted() ? m_oSector.SceneChanged() : m_oSector._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration) != nullptr;
	if (changed)
	{
		_LeaveSector();
		if (oCEntitySectorGo* sector = m_oSector.Get())
		{
			sector->_AddSpawner(*this);
			_OnEntitySectorEnable(sector, sector->GetEnabled());
		}
	}
	m_oEntitySettings.OnPostGameRegister();
	for (oCEntityCpntPersistentData* record : m_vpStartingPersistentDatas)
		record->OnPostGameRegister();
	m_oOnEntityDestroyed.OnPostGameRegister();
}

// The order matters. The entity goes before the records it reads, the context is needed by
// UnregisterSpawner and so is cleared after it, and m_oOnEntityDestroyed closes last because the
// despawn can still call it. Starting records are unregistered but kept: they belong to the level
// and serve the next registration.
void oCEntitySpawnerGo::OnGameUnregister()
{
	oCPosRotGo::OnGameUnregister();
	m_oSpawner.DespawnAll();
	m_pEntity = nullptr;
	_DropPendingState();
	_DeleteRecords();
	_LeaveSector();
	m_oEntitySettings.OnGameUnregister();
	m_oSector.Unresolve();
	for (oCEntityCpntPersistentData* record : m_vpStartingPersistentDatas)
		record->OnGameUnregister();
	if (oCEntitySceneContext* context = _GetContext())
		context->UnregisterSpawner(m_oSpawner);
	m_oSpawner.SetSpawnContext(nullptr);
	m_oOnEntityDestroyed.OnGameUnregister();
}

void oCEntitySpawnerGo::GameStart()
{
	oCPosRotGo::GameStart();
	_ResetEntity(nullptr);
}

void oCEntitySpawnerGo::GameStop()
{
	oCPosRotGo::GameStop();
	// A silent despawn: no destroyed game calls at stop.
	if (m_pEntity)
		m_pEntity->m_oDestroyedSignal.Remove(this, &oCEntitySpawnerGo::_OnEntityDestroyed);
	Despawn();
}

void oCEntitySpawnerGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCPosRotGo::GameCheck(type, report);
	m_oEntitySettings.GameCheck(type, report);
	m_oOnEntityDestroyed.GameCheck(type, report, this);
}

// --- spawning --------------------------------------------------------------------------------

oCEntity* oCEntitySpawnerGo::Spawn()
{
	// An entity that is already there is returned without a second spawned signal. The wish is
	// left to the callers: Respawn and Sc_Spawn set it themselves.
	if (m_pEntity)
		return m_pEntity;
	if (!SpawnEntity(m_oEntitySettings))
		return nullptr;
	m_oSpawnedSignal.Call(*this);
	return m_pEntity;
}

oCEntity* oCEntitySpawnerGo::SpawnEntity(oCEntitySettings const& settings)
{
	oCEntitySceneContext* context = _GetContext();
	if (!context)
		return nullptr;
	oCEntitySpawnData data;
	data.m_v3Position = GetInitialPos();
	data.m_qOrientation = GetInitialRot();
	data.m_v3Scale = m_v3InitialScale;
	// Hands the entity a call into this object instead of a list, so the records must be in place
	// before the spawn, except when they are built on ready.
	data.m_oRecordProvider = oCEntitySpawnData::oTRecordProvider(this, &oCEntitySpawnerGo::GetPersistentDatas);
	oCEntity* entity = context->CreateNewEntity(settings);
	entity->SetRestoredFromSave(m_bStateLoaded);
	// Listened to before the initialisation, so that an entity destroyed
	// inside it is seen and never kept.
	entity->m_oDestroyedSignal.Add(this, &oCEntitySpawnerGo::_OnEntityDestroyed);
	entity->m_oReadySignal.Add(this, &oCEntitySpawnerGo::_OnEntityReady);
	// Set before the spawner initialises the entity, so that handlers running inside that call
	// already find it. If the entity is destroyed there, _OnEntityDestroyed clears the member,
	// which is why the member and not the local is returned: the caller then gets null.
	m_pEntity = entity;
	m_oSpawner.AddSpawnableObject(*entity, data);
	return m_pEntity;
}

void oCEntitySpawnerGo::Despawn()
{
	// An entity on its way out must not trigger the building of records. The destroyed listener
	// stays, so a plain Despawn makes the destroyed game call and clears the wish; GameStop and
	// _ResetEntity remove that listener beforehand to avoid both.
	if (m_pEntity)
		m_pEntity->m_oReadySignal.Remove(this, &oCEntitySpawnerGo::_OnEntityReady);
	m_oSpawner.DespawnAll();
	m_pEntity = nullptr;
}

void oCEntitySpawnerGo::Respawn()
{
	// Keeps the current records, so the new entity continues with them; Sc_Spawn, in contrast,
	// starts again from the level's records. If the spawn fails, the wish stays as the despawn
	// left it.
	Despawn();
	// The old entity's destruction cleared the wish: a live entity is wished.
	if (Spawn())
		m_bMustBeSpawned = true;
}

void oCEntitySpawnerGo::Sc_Spawn()
{
	if (m_bMustBeSpawned)
		return;
	// Rebuilds the records and sets the wish from m_bSpawnAtStart, which may already spawn the
	// entity; the Spawn below then just returns it. The wish is set by hand afterwards for
	// spawners that do not spawn at start.
	_ResetEntity(nullptr);
	m_bMustBeSpawned = true;
	Spawn();
}

void oCEntitySpawnerGo::Sc_Despawn()
{
	m_bMustBeSpawned = false;
	Despawn();
}

void oCEntitySpawnerGo::_OnEntityDestroyed(oCEntity&)
{
	// The game call goes out while m_pEntity is still set, so its receivers can still reach the
	// entity. Clearing the wish keeps a destroyed entity from coming back when its sector is
	// enabled again.
	m_oOnEntityDestroyed.Call(oCGameCallSignalInfo(*this));
	m_pEntity = nullptr;
	m_bMustBeSpawned = false;
}

void oCEntitySpawnerGo::_OnEntityReady(oCEntity&)
{
	if (m_bBuildPersistentDatasOnReady)
		_BuildStartingPersistentDatas(m_oEntitySettings);
}

oCEntitySectorGo* oCEntitySpawnerGo::GetSector() const { return m_oSector.Get(); }

void oCEntitySpawnerGo::_LeaveSector()
{
	// The list, not the pointer: a sector destroyed first has unlinked us.
	if (oCTNodeList<oCEntitySpawnerGo, 0u>* list = oCTNodeListNode<oCEntitySpawnerGo, 0u>::GetList())
		list->Remove(this);
}

void oCEntitySpawnerGo::_OnEntitySectorEnable(oCEntitySectorGo*, bool enabled)
{
	// Disabling only deactivates the entity, so enabling wakes the same one with its state intact.
	// A new one is made only if it is wished but missing, for example when the game started while
	// the sector was disabled. Without the wish, enabling does nothing.
	m_bSectorEnabled = enabled;
	if (enabled && m_bMustBeSpawned)
	{
		if (m_pEntity)
			m_oSpawner.ActivateAll();
		else
			Spawn();
	}
	else if (!enabled && m_pEntity)
		m_oSpawner.DeactivateAll();
}

// --- states ------------------------------------------------------------------------------------

void oCEntitySpawnerGo::_ResetEntity(oCEntitySpawnerGoState const* state)
{
	// Replacing the entity does not count as its death: without the listener, no destroyed game
	// call is made.
	if (m_pEntity)
		m_pEntity->m_oDestroyedSignal.Remove(this, &oCEntitySpawnerGo::_OnEntityDestroyed);
	Despawn();
	if (state)
		_ApplyGoState(*state);
	else
		_ApplyStartingState();
	if (m_bMustBeSpawned && m_bSectorEnabled)
		Spawn();
}

void oCEntitySpawnerGo::_ApplyStartingState()
{
	m_bMustBeSpawned = m_bSpawnAtStart;
	// A loaded state still waiting for the template would otherwise be applied over the fresh
	// records later on.
	_DropPendingState();
	_DeleteRecords();
	// Raised first and cleared by the build. If the template is unresolved it stays up, and
	// _OnEntityReady builds the records.
	m_bBuildPersistentDatasOnReady = true;
	if (m_oEntitySettings.IsAllResolved())
		_BuildStartingPersistentDatas(m_oEntitySettings);
}

// Appends to m_vpPersistentDatas, so the list must be empty on entry. If the template yields A and
// B, and the level's starting records are B (deactivated) and C, the result is A, B deactivated,
// C.
void oCEntitySpawnerGo::_BuildStartingPersistentDatas(oCEntitySettings const& settings)
{
	for (oIEntityCpntSettings const* entry : settings.GetAllEntityCpntSettings())
	{
		if (!entry->IsSavable())
			continue;
		oCEntityCpntPersistentData* record = entry->NewPersistentData();
		if (!record)
			continue;
		entry->InitPersistentData(*record);
		_AdoptRecord(*record);
		m_vpPersistentDatas.AddCopy(record);
	}
	for (oCEntityCpntPersistentData const* start : m_vpStartingPersistentDatas)
	{
		oCEntityCpntPersistentData* found = nullptr;
		for (oCEntityCpntPersistentData* record : m_vpPersistentDatas)
			if (record->IsMatching(*start))
			{
				found = record;
				break;
			}
		if (found)
		{
			// A match takes over the name and the activated flag alone; the other data stays as
			// InitPersistentData left it. A starting record without a match is copied, so that
			// play does not alter the level's own.
			found->SetName(start->GetName());
			found->SetActivated(start->IsActivated());
			found->SetGoOwner(*this);
			continue;
		}
		if (oCEntityCpntPersistentData* copy = oCopyPersistentData(*start))
		{
			_AdoptRecord(*copy);
			m_vpPersistentDatas.AddCopy(copy);
		}
	}
	m_bBuildPersistentDatasOnReady = false;
	// A state loaded before the records existed applies now.
	if (oCEntitySpawnerGoState* pending = m_pPendingState)
	{
		// Ownership moves to the local pointer, so the member no longer refers to an object about
		// to be destroyed. Destroying it is fine because _ApplyStateRecords takes copies.
		m_pPendingState = nullptr;
		_ApplyStateRecords(*pending);
		oISerializable::DestroyObject(pending);
	}
}

void oCEntitySpawnerGo::_ApplyGoState(oCEntitySpawnerGoState const& state)
{
	if (state.m_bStartingState)
	{
		_ApplyStartingState();
		return;
	}
	m_bMustBeSpawned = state.m_bSpawned;
	// A lowered flag means the records are built, so the saved ones can be matched against them
	// right away.
	if (!m_bBuildPersistentDatasOnReady)
	{
		_ApplyStateRecords(state);
		return;
	}
	// The template is not resolved yet: the records are built when the
	// entity becomes ready, and the saved ones are applied then.
	_DropPendingState();
	// A copy is kept because the state belongs to the caller, while the entity may become ready
	// much later. If copying fails nothing is left pending, and the starting records will apply.
	oCEntitySpawnerGoState* pending = oCTRegisterClass<oCEntitySpawnerGoState>::MetaClass()->CreateObjectPtrT<oCEntitySpawnerGoState>();
	if (pending->CopyFrom(state))
		m_pPendingState = pending;
	else
		oISerializable::DestroyObject(pending);
}

void oCEntitySpawnerGo::_ApplyStateRecords(oCEntitySpawnerGoState const& state)
{
	oCTVector<oCEntityCpntPersistentData*> const& saved = state.m_vpPersistentDatas;
	// A save with fewer records than the template now yields is ignored as a whole: with 2 saved
	// and 3 current, all 3 keep their present values. Surplus saved records that match nothing are
	// passed over.
	if (saved.GetLength() < m_vpPersistentDatas.GetLength())
		return;
	for (unsigned i = 0; i < m_vpPersistentDatas.GetLength(); ++i)
	{
		oCEntityCpntPersistentData* current = m_vpPersistentDatas[i];
		oCEntityCpntPersistentData const* candidate = saved[i];
		// Tries the same index first, which fits an unchanged template, then searches the whole
		// list. With A, B current and B, A saved, index 0 fails on B and the search finds A at
		// index 1.
		if (!candidate->IsMatching(*current))
		{
			candidate = nullptr;
			for (oCEntityCpntPersistentData const* other : saved)
				if (other->IsMatching(*current))
				{
					candidate = other;
					break;
				}
		}
		if (!candidate)
			continue;
		// Copied before the current record is touched, so a failed copy leaves that one in use.
		// The replacement takes the same slot, which keeps the order of the list.
		oCEntityCpntPersistentData* copy = oCopyPersistentData(*candidate);
		if (!copy)
			continue;
		current->OnGameUnregister();
		oISerializable::DestroyObject(current);
		_AdoptRecord(*copy);
		m_vpPersistentDatas[i] = copy;
	}
}

// Brings a record up to the state of its registered owner: the owner is set first, then both
// registration passes run back to back, because this object has been through its own already.
void oCEntitySpawnerGo::_AdoptRecord(oCEntityCpntPersistentData& record)
{
	record.SetGoOwner(*this);
	record.OnGameRegister();
	record.OnPostGameRegister();
}

void oCEntitySpawnerGo::_DeleteRecords()
{
	for (oCEntityCpntPersistentData* record : m_vpPersistentDatas)
		record->OnGameUnregister();
	oDestroyRecords(m_vpPersistentDatas);
}

void oCEntitySpawnerGo::_DropPendingState()
{
	if (m_pPendingState)
		oISerializable::DestroyObject(m_pPendingState);
	m_pPendingState = nullptr;
}

oIMetaType const* oCEntitySpawnerGo::GetGoStateType() const { return oCTRegisterClass<oCEntitySpawnerGoState>::MetaClass(); }

void oCEntitySpawnerGo::SaveGoState(oIGoState& state) const
{
	// A state of another class is left untouched.
	oCEntitySpawnerGoState* own = dynamic_cast<oCEntitySpawnerGoState*>(&state);
	if (!own)
		return;
	own->Clear();
	own->m_bStartingState = m_bResetOnLoad;
	// Such a state carries just the starting-state flag, on which _ApplyGoState rebuilds
	// everything from the level. Wish and records would go unread.
	if (m_bResetOnLoad)
		return;
	own->m_bSpawned = m_bMustBeSpawned;
	// Records still waiting for the template go as they were loaded.
	oCTVector<oCEntityCpntPersistentData*> const& records =
		m_pPendingState && m_vpPersistentDatas.IsEmpty() ? m_pPendingState->m_vpPersistentDatas : m_vpPersistentDatas;
	own->m_vpPersistentDatas.Reserve(records.GetLength());
	for (oCEntityCpntPersistentData const* record : records)
		own->AddCopy(*record);
}

void oCEntitySpawnerGo::LoadGoState(oIGoState const& state)
{
	oCEntitySpawnerGoState const* own = dynamic_cast<oCEntitySpawnerGoState const*>(&state);
	if (!own)
		return;
	// Set before the reset, so that the entity spawned there is marked as restored from a save.
	m_bStateLoaded = true;
	// Saved records only replace existing ones, so the list has to be built first. If the template
	// is unresolved, the raised flag makes _ApplyGoState keep the state pending instead.
	if (m_vpPersistentDatas.IsEmpty())
	{
		if (m_oEntitySettings.IsAllResolved())
			_BuildStartingPersistentDatas(m_oEntitySettings);
		else
			m_bBuildPersistentDatasOnReady = true;
	}
	_ResetEntity(own);
}

// --- editing -----------------------------------------------------------------------------------

void oCEntitySpawnerGo::_AddStartingPersistentData(oCEntityCpntPersistentData& record)
{
	// Takes ownership of the record, which is later released with DestroyObject. Only the starting
	// list grows; the records in use pick it up at the next build.
	_AdoptRecord(record);
	m_vpStartingPersistentDatas.AddCopy(&record);
}

void oCEntitySpawnerGo::_RemoveStartingPersistentData(unsigned index)
{
	if (index >= m_vpStartingPersistentDatas.GetLength())
		return;
	oCEntityCpntPersistentData* record = m_vpStartingPersistentDatas[index];
	record->OnGameUnregister();
	m_vpStartingPersistentDatas.Remove(index);
	oISerializable::DestroyObject(record);
}

// --- transform and presentation ------------------------------------------------------------

oCVec3 oCEntitySpawnerGo::GetPos() const { return m_pEntity ? m_pEntity->GetPosition() : GetInitialPos(); }

oCQuaternion oCEntitySpawnerGo::GetRot() const { return m_pEntity ? m_pEntity->GetOrientation() : GetInitialRot(); }

// With a live entity only that entity moves. The initial position stays, so a respawn puts the new
// entity back there; the same goes for SetRot.
void oCEntitySpawnerGo::SetPos(oCVec3 const& pos)
{
	if (m_pEntity)
		m_pEntity->Teleport(pos, m_pEntity->GetOrientation());
	else
		SetInitialPos(pos);
}

void oCEntitySpawnerGo::SetRot(oCQuaternion const& rot)
{
	if (m_pEntity)
		m_pEntity->SetOrientation(rot);
	else
		SetInitialRot(rot);
}

void oCEntitySpawnerGo::SetVisible(bool visible)
{
	oCPosRotGo::SetVisible(visible);
	if (m_pEntity)
		m_pEntity->GrabNode().SetVisible(visible);
}

void oCEntitySpawnerGo::OnGameNamedEvent(oCGameNamedEvent const& event)
{
	// Passes the event on to the entity's own channel. Without an entity it is lost, not kept for
	// the next one.
	if (m_pEntity)
		m_pEntity->TriggerEvent(event);
}

void oCEntitySpawnerGo::SetInitialScale(oCVec3 const& v)
{
	// In uniform mode X decides for all axes: (2, 3, 4) is stored as (2, 2, 2).
	m_v3InitialScale = m_bUniformScale ? oCVec3(v.m_fX, v.m_fX, v.m_fX) : v;
}

void oCEntitySpawnerGo::ApplyInitialScale(oCVec3 const& v)
{
	if (!m_bUniformScale)
	{
		m_v3InitialScale = oCVec3(m_v3InitialScale.m_fX * v.m_fX, m_v3InitialScale.m_fY * v.m_fY, m_v3InitialScale.m_fZ * v.m_fZ);
		return;
	}
	// The first axis that differs from 1 supplies the factor, so scaling along any one axis scales
	// all three. A scale of 2 with v = (1, 1.5, 1) becomes 3 on each axis; if all are 1, the
	// factor is 1 and nothing changes.
	float const factor = v.m_fX != 1.f ? v.m_fX : v.m_fY != 1.f ? v.m_fY
																: v.m_fZ;
	m_v3InitialScale = oCVec3(m_v3InitialScale.m_fX * factor, m_v3InitialScale.m_fY * factor, m_v3InitialScale.m_fZ * factor);
}

oCVec3 oCEntitySpawnerGo::GetScale() const { return m_pEntity ? m_pEntity->GetScale() : m_v3InitialScale; }

// --- sub-objects -----------------------------------------------------------------------------

void oCEntitySpawnerGo::GetSubOjectsIds(oCTVector<int>& out) const
{
	// Unnamed records have id 0 and are left out, in line with the lookups below, which refuse
	// that id.
	for (oCEntityCpntPersistentData const* record : m_vpPersistentDatas)
		if (record->GetName().GetId() != 0)
			out.AddCopy(static_cast<int>(record->GetName().GetId()));
}

oCEntityCpntPersistentData const* oCEntitySpawnerGo::_FindRecord(int id) const
{
	for (oCEntityCpntPersistentData const* record : m_vpPersistentDatas)
		if (static_cast<int>(record->GetName().GetId()) == id)
			return record;
	return nullptr;
}

oISerializable* oCEntitySpawnerGo::GetSubOjectFromId(int id)
{
	// Id 0 names no component: no record answers it.
	return id == 0 ? nullptr : const_cast<oCEntityCpntPersistentData*>(_FindRecord(id));
}

void oCEntitySpawnerGo::GetSubObjectName(int id, oCTStr<char>& out)
{
	// For an unknown id the output keeps its former text, so the caller should set it beforehand.
	if (oCEntityCpntPersistentData const* record = id == 0 ? nullptr : _FindRecord(id))
		out = record->GetName().GetName();
}
