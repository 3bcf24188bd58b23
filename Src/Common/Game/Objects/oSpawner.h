#pragma once
// The base of every run-time spawning: a settings template spawns objects
// into a spawner, which owns them until they are despawned, at once or at
// its user's despawn point.
//
//     oCSpawner spawner;                         // embedded by its user
//     spawner.SetSpawnContext(&context);         // handed to every object
//     oCSpawnData& data = *settings.NewSpawnData();
//     oCSpawnable* a = spawner.SpawnObject(settings, data); // settings.NewSpawnable(), then Init(data)
//     a->Despawn(false);                         // asked: still alive and listed
//     spawner.ProcessDespawnRequest();           // now Destroy(), then freed
//     spawner.DespawnAll();                      // before the spawner goes away
//
// The list runs from the newest object to the oldest. Each object is
// despawned once: a request asked twice, or for an object that has already
// gone (despawned at once, or by DespawnAll), is dropped without touching
// it; the object keeps the place of its request, so all of this is constant
// time. Objects are created with oNew (NewSpawnable does) and freed with
// oDelete by the spawner. A spawner still holding objects when it is
// destroyed despawns them and reports it: its users empty it first.
//
// Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "Kernel/Containers/oList.h"
#include "Kernel/Containers/oVector.h"
#include "Serialization/oSerializer.h"

class oCGameObject;
class oCImRenderer;
class oCDebugDrawInfo;
class oCSpawnable;
class oCSpawnData;
class oCSpawner;

// A template objects are spawned from. Pointers its values hold resolve
// through the game object that owns the settings.
class oCSpawnableSettings : public oISerializable, public oCGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oCSpawnableSettings, oISerializable, 205152176)
public:
	oCSpawnableSettings() = default;
	// A copy keeps the same owner.
	oCSpawnableSettings(oCSpawnableSettings const&) = default;
	oCSpawnableSettings& operator=(oCSpawnableSettings const&) = default;
	~oCSpawnableSettings() override = default;

	// Stores the oISerializable part only.
	bool Serialize(oISerializer& s) override { return oISerializable::Serialize(s); }

	// Records the owning object, also as the owner pointer resolutions go to.
	virtual void SetGoOwner(oCGameObject& owner);
	// A plain spawnable bound to these settings (oNew).
	virtual oCSpawnable* NewSpawnable() const;
	// A plain spawn data (oNew).
	virtual oCSpawnData* NewSpawnData() const;
	virtual void OnGameRegister() {}
	virtual void OnPostGameRegister() {}
	virtual void OnGameUnregister() {}

	oCGameObject* GetGoOwner() const { return m_pGoOwner; }

private:
	oCGameObject* m_pGoOwner = nullptr; // not owned
};

// The per-spawn parameters handed to a new object's Init.
class oCSpawnData : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCSpawnData, oISerializable, 205152173)
public:
	oCSpawnData() = default;
	oCSpawnData(oCSpawnData const&) = delete;
	oCSpawnData& operator=(oCSpawnData const&) = delete;
	~oCSpawnData() override = default;
};

// A spawned object. Only settings (or code of their kind) create one.
class oCSpawnable : public oCTNodeListNode<oCSpawnable>
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCSpawnable, 205152170)
public:
	explicit oCSpawnable(oCSpawnableSettings const& settings)
		: m_pSettings(&settings)
	{
	}
	oCSpawnable(oCSpawnable const&) = delete;
	oCSpawnable& operator=(oCSpawnable const&) = delete;
	virtual ~oCSpawnable() = default;

	// Called once added to a spawner (context and spawner set).
	virtual void Init(oCSpawnData& data) {}
	// Called when despawned: the spawner is gone, the context still set.
	virtual void Destroy() {}
	virtual void Activate() {}
	virtual void Deactivate() {}
	virtual void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const {}

	// Asks the spawner (AskDespawn); nothing when the object is in none.
	void Despawn(bool now);

	// What the spawner's user hands over; null outside a spawner.
	void* GetSpawnContext() const { return m_pSpawnContext; }
	oCSpawner* GetSpawner() const { return m_pSpawner; }
	oCSpawnableSettings const* GetSettings() const { return m_pSettings; }
	bool IsDespawnAsked() const { return m_uDespawnRequest != c_uNoRequest; }

private:
	friend class oCSpawner;
	static constexpr unsigned c_uNoRequest = ~0u;

	void* m_pSpawnContext = nullptr;           // not owned
	oCSpawner* m_pSpawner = nullptr;           // not owned
	oCSpawnableSettings const* m_pSettings;    // not owned
	unsigned m_uDespawnRequest = c_uNoRequest; // place in the spawner's requests
};

// The owner of the objects it spawned. Can itself sit in a node list.
class oCSpawner : public oCTNodeListNode<oCSpawner>
{
	oREFLECTED_CLASS(oCSpawner, oCNullClass, 205236841)
public:
	oCSpawner() = default;
	oCSpawner(oCSpawner const&) = delete;
	oCSpawner& operator=(oCSpawner const&) = delete;
	// Despawns what is left (reported: the users should have done it) and
	// leaves the node list it sits in.
	virtual ~oCSpawner();

	// settings.NewSpawnable(), added; null when the settings made none.
	oCSpawnable* SpawnObject(oCSpawnableSettings const& settings, oCSpawnData& data);
	// Takes an object created elsewhere (with oNew, in no spawner): context,
	// head of the list, spawner, then Init(data).
	void AddSpawnableObject(oCSpawnable& object, oCSpawnData& data);
	// At once: spawner cleared, unlinked, Destroy(), context cleared, freed.
	// An object of another spawner is left alone.
	void DespawnObject(oCSpawnable& object);
	// now: DespawnObject; otherwise queued once for ProcessDespawnRequest.
	void AskDespawn(oCSpawnable& object, bool now);
	// Despawns the queued objects in request order (those asked meanwhile
	// too), then empties the requests.
	void ProcessDespawnRequest();
	// Despawns from the head until the list is empty; no request is left.
	void DespawnAll();
	// Head to tail (newest first).
	void ActivateAll();
	void DeactivateAll();

	bool IsEmpty() const { return m_oSpawned.IsEmpty(); }
	bool IsNotEmpty() const { return !m_oSpawned.IsEmpty(); }
	unsigned ComputeSpawned() const { return m_oSpawned.GetLength(); }
	// Requests still queued (dropped ones included until processed).
	unsigned GetDespawnRequestCount() const { return m_apDespawnRequests.GetLength(); }

	void SetSpawnContext(void* context) { m_pSpawnContext = context; }
	void* GetSpawnContext() const { return m_pSpawnContext; }
	oCTNodeList<oCSpawnable> const& GetSpawnedObjects() const { return m_oSpawned; }

private:
	void* m_pSpawnContext = nullptr; // not owned
	oCTNodeList<oCSpawnable> m_oSpawned;
	// In request order; a despawned object's entry is cleared, not removed.
	oCTVector<oCSpawnable*> m_apDespawnRequests;
};
