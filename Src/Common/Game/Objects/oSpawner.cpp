/*
 * Creates spawned objects from settings, keeps them in the spawner's list and frees them again.
 * DespawnObject is where an object is deleted; immediate requests, the queue and DespawnAll go
 * through it. A queued object stores the index of its entry in the request vector, and the entry
 * points back to the object. Both are cleared together, so a queued object can go early without a
 * search and without leaving a dangling entry.
 */
#include "Game/Objects/oSpawner.h"

#include "Engine/Objects/oGameObject.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"

// --- oCSpawnableSettings --------------------------------------------------------------

void oCSpawnableSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Spawnable Settings"); }
oREGISTER_CLASS(oCSpawnableSettings)

void oCSpawnableSettings::SetGoOwner(oCGameObject& owner)
{
	m_pGoOwner = &owner;
	SetActualOwner(&owner);
}

oCSpawnable* oCSpawnableSettings::NewSpawnable() const { return oNew<oCSpawnable>(*this); }

oCSpawnData* oCSpawnableSettings::NewSpawnData() const { return oNew<oCSpawnData>(); }

// --- oCSpawnData ----------------------------------------------------------------------

void oCSpawnData::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Spawn Data"); }
oREGISTER_CLASS(oCSpawnData)

// --- oCSpawnable ------------------------------------------------------------------------

void oCSpawnable::StaticConstructor(oCMetaClass&)
{
}
oREGISTER_CLASS(oCSpawnable)

void oCSpawnable::Despawn(bool now)
{
	if (m_pSpawner)
		m_pSpawner->AskDespawn(*this, now);
}

// --- oCSpawner ------------------------------------------------------------------------

void oCSpawner::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCSpawner)

oCSpawner::~oCSpawner()
{
	if (unsigned const left = m_oSpawned.GetLength())
	{
		oReportError("Spawner", "destroyed while holding %u objects; they are despawned now", left);
		DespawnAll();
	}
	m_apDespawnRequests.Clear();
	if (m_pList)
		m_pList->Remove(this);
}

oCSpawnable* oCSpawner::SpawnObject(oCSpawnableSettings const& settings, oCSpawnData& data)
{
	oCSpawnable* object = settings.NewSpawnable();
	if (object)
		AddSpawnableObject(*object, data);
	return object;
}

void oCSpawner::AddSpawnableObject(oCSpawnable& object, oCSpawnData& data)
{
	oASSERT(!object.IsInList() && !object.m_pSpawner);
	object.m_pSpawnContext = m_pSpawnContext;
	m_oSpawned.InsertFirst(&object);
	object.m_pSpawner = this;
	// Runs last, because it may read the context and the spawner or already ask for a despawn.
	object.Init(data);
}

void oCSpawner::DespawnObject(oCSpawnable& object)
{
	if (object.m_pSpawner != this)
		return;
	// Its request, if any, stays in place but no longer names it.
	if (object.m_uDespawnRequest != oCSpawnable::c_uNoRequest)
	{
		m_apDespawnRequests[object.m_uDespawnRequest] = nullptr;
		object.m_uDespawnRequest = oCSpawnable::c_uNoRequest;
	}
	// Cleared before Destroy() runs: a Despawn call from in there finds no spawner and does
	// nothing, so the object is not freed twice.
	object.m_pSpawner = nullptr;
	m_oSpawned.Remove(&object);
	object.Destroy();
	object.m_pSpawnContext = nullptr;
	oDelete(&object);
}

void oCSpawner::AskDespawn(oCSpawnable& object, bool now)
{
	if (object.m_pSpawner != this)
		return;
	if (now)
	{
		DespawnObject(object);
		return;
	}
	if (object.m_uDespawnRequest != oCSpawnable::c_uNoRequest)
		return;
	// The index is the length before the append: with two requests queued, this object gets 2 and
	// its entry lands at place 2.
	object.m_uDespawnRequest = m_apDespawnRequests.GetLength();
	m_apDespawnRequests.AddCopy(&object);
}

void oCSpawner::ProcessDespawnRequest()
{
	// Destroy() may ask or despawn others: the length is read again each
	// time, and entries of objects gone meanwhile are already cleared.
	for (unsigned i = 0; i < m_apDespawnRequests.GetLength(); ++i)
	{
		oCSpawnable* object = m_apDespawnRequests[i];
		if (!object)
			continue;
		m_apDespawnRequests[i] = nullptr;
		object->m_uDespawnRequest = oCSpawnable::c_uNoRequest;
		DespawnObject(*object);
	}
	// The block is kept: requests come again every frame.
	m_apDespawnRequests.Truncate(0);
}

void oCSpawner::DespawnAll()
{
	// The head is fetched afresh each time, so Destroy() may spawn or despawn other objects
	// meanwhile.
	while (oCSpawnable* object = m_oSpawned.GetFirst())
		DespawnObject(*object);
	m_apDespawnRequests.Truncate(0);
}

void oCSpawner::ActivateAll()
{
	for (oCSpawnable* object = m_oSpawned.GetFirst(); object;)
	{
		// Read before the call, as Activate() may despawn its own object. An object it spawns goes
		// in at the head and is not visited in this pass.
		oCSpawnable* next = object->GetNext();
		object->Activate();
		object = next;
	}
}

void oCSpawner::DeactivateAll()
{
	for (oCSpawnable* object = m_oSpawned.GetFirst(); object;)
	{
		// Read first for the same reason as in ActivateAll: the link is gone once Deactivate() has
		// despawned the object.
		oCSpawnable* next = object->GetNext();
		object->Deactivate();
		object = next;
	}
}
