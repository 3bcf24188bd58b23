#pragma once
// The level object through which a placed entity enters a level: it embeds
// one entity template, keeps at most one live entity made from it, and owns
// the component save records that outlive the entity's despawns and travel
// with the spawner's saved state.
//
//     // in a level file: an oCEntitySpawnerGo with its template
//     scene.GameStart();            // the starting records, then the entity
//                                   // when "spawn at start" is set
//     spawner.Sc_Despawn();         // gone; the destroyed game calls run
//     spawner.Sc_Spawn();           // records back to the template's starting values
//     spawner.SaveGoState(state);   // the wish and a copy of every record
//     spawner.LoadGoState(state);   // despawn, wish and records back, respawn
//
// The wish (m_bMustBeSpawned) is what a save records: a script despawn and
// an entity that destroys itself clear it, a script spawn and a respawn set
// it. A despawn the entity asks for itself waits for the entity context's
// despawn pass. Game stop despawns silently (no destroyed game calls).
//
// Saved records are matched to the current ones by component name and
// record class; records that do not match are ignored one by one, and a
// saved list shorter than the current one is ignored whole. A state loaded
// while the template is still unresolved is kept and applied once the
// starting records are built, when the entity becomes ready.
//
// The records are the spawner's sub-objects, keyed by their component name's
// id, so that delegates reach a given component's record. A spawner naming a
// sector (oCEntitySectorGo) joins its list at post-registration and takes
// its flag; one whose sector does not resolve stays sector-free (enabled).
// Main thread only.

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Saves/oStateSave.h"
#include "Game/Objects/oPosRotGo.h"
#include "Game/Objects/oSpawner.h"
#include "GameEntity/oEntity.h"

class oCEntitySceneContext;
class oCEntitySectorGo;
class oCEntitySpawnerGoState;

class oCEntitySpawnerGo : public oCPosRotGo, public oCTNodeListNode<oCEntitySpawnerGo, 0u>
{
	oREFLECTED_VIRTUAL_CLASS(oCEntitySpawnerGo, oCPosRotGo, 221923192)
public:
	static constexpr unsigned c_uMinor = 3;
	static constexpr int c_iSpawnMethodId = 8106;
	static constexpr int c_iDespawnMethodId = 8107;
	static constexpr int c_iIsSpawnedMethodId = 8108;
	// The "Entity Spawner" debug-draw category.
	static constexpr int c_iDebugDrawFlag = 302440770;

	oCEntitySpawnerGo();
	oCEntitySpawnerGo(oCEntitySpawnerGo const&) = delete;
	oCEntitySpawnerGo& operator=(oCEntitySpawnerGo const&) = delete;
	~oCEntitySpawnerGo() override;

	// The position-rotation part, reset on load, a flag of no effect, the
	// sector, the template, spawn at start, the starting records, the
	// destroyed game calls; the scale (minor 1), uniform scale (minor 2), a
	// flag of no effect (minor 3). A failed read leaves no record behind.
	bool Serialize(oISerializer& s) override;
	// The object's name, or the template's short name when it has none.
	void BuildShortName(oCTString<char>& out) const override;

	// --- life cycle --------------------------------------------------------------------
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;

	// --- spawning ----------------------------------------------------------------------
	// The live entity, or a new one; null when there is no entity context or
	// the entity was destroyed during its own initialisation.
	oCEntity* Spawn();
	oCEntity* SpawnEntity(oCEntitySettings const& settings);
	void Despawn();
	// Despawn then Spawn; the wish stays set when the new entity lives.
	void Respawn();
	void Sc_Spawn();
	void Sc_Despawn();
	bool Sc_IsSpawned() const { return m_pEntity != nullptr; }

	// --- transform and presentation ---------------------------------------------------
	oCVec3 GetPos() const override;
	oCQuaternion GetRot() const override;
	void SetPos(oCVec3 const& pos) override;
	void SetRot(oCQuaternion const& rot) override;
	void SetVisible(bool visible) override;
	void OnGameNamedEvent(oCGameNamedEvent const& event) override;
	void GetWorldOBox(oCOBox3&) const override {}
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// --- scale (editing) --------------------------------------------------------------
	void SetUniformInitialScale(float s) { m_v3InitialScale = oCVec3(s, s, s); }
	void SetInitialScale(oCVec3 const& v);
	void ApplyInitialScale(oCVec3 const& v);
	oCVec3 GetScale() const;
	oCVec3 const& GetInitialScale() const { return m_v3InitialScale; }

	// --- sub-objects: the current records -------------------------------------------
	void GetSubOjectsIds(oCTVector<int>& out) const override;
	oISerializable* GetSubOjectFromId(int id) override;
	void GetSubObjectName(int id, oCTStr<char>& out) override;

	// --- saved state ---------------------------------------------------------------------
	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override;
	void LoadGoState(oIGoState const& state) override;

	// --- editing of the starting records --------------------------------------------
	// Takes the record (made through its metaclass).
	void _AddStartingPersistentData(oCEntityCpntPersistentData& record);
	void _RemoveStartingPersistentData(unsigned index);

	// --- sectors -----------------------------------------------------------------------
	// Whether the spawner's sector lets it have an active entity: enabling
	// activates the live entity (or spawns the wished one), disabling
	// deactivates it.
	void _OnEntitySectorEnable(oCEntitySectorGo* sector, bool enabled);
	oCEntitySectorGo* GetSector() const;

	// --- read access -------------------------------------------------------------------
	oCEntity* GetEntity() const { return m_pEntity; }
	oCEntitySettings& GrabEntitySettings() { return m_oEntitySettings; }
	oCEntitySettings const& GetEntitySettings() const { return m_oEntitySettings; }
	oCTVector<oCEntityCpntPersistentData*> const& GetPersistentDatas() const { return m_vpPersistentDatas; }
	oCTVector<oCEntityCpntPersistentData*> const& GetStartingPersistentDatas() const { return m_vpStartingPersistentDatas; }
	oCSpawner& GrabSpawner() { return m_oSpawner; }
	oCGameCallSignal& GrabOnEntityDestroyed() { return m_oOnEntityDestroyed; }
	oCTGoPtr<oCEntitySectorGo> const& GetSectorPtr() const { return m_oSector; }
	oCTGoPtr<oCEntitySectorGo>& GrabSectorPtr() { return m_oSector; }
	bool IsMustBeSpawned() const { return m_bMustBeSpawned; }
	bool IsSectorEnabled() const { return m_bSectorEnabled; }
	bool IsStateLoaded() const { return m_bStateLoaded; }
	bool IsResetOnLoad() const { return m_bResetOnLoad; }
	void SetResetOnLoad(bool on) { m_bResetOnLoad = on; }
	bool IsSpawnAtStart() const { return m_bSpawnAtStart; }
	void SetSpawnAtStart(bool on) { m_bSpawnAtStart = on; }
	bool IsUniformScale() const { return m_bUniformScale; }
	void SetUniformScale(bool on) { m_bUniformScale = on; }

	// After each successful spawn.
	oCTCallSafeSignal1<oCEntitySpawnerGo&> m_oSpawnedSignal;

private:
	oCEntitySceneContext* _GetContext() const;
	void _OnEntityDestroyed(oCEntity& entity);
	void _OnEntityReady(oCEntity& entity);
	void _ResetEntity(oCEntitySpawnerGoState const* state);
	void _ApplyStartingState();
	void _ApplyGoState(oCEntitySpawnerGoState const& state);
	void _ApplyStateRecords(oCEntitySpawnerGoState const& state);
	void _BuildStartingPersistentDatas(oCEntitySettings const& settings);
	// Owner, registration and post-registration of a record of the list.
	void _AdoptRecord(oCEntityCpntPersistentData& record);
	void _DeleteRecords();
	void _DropPendingState();
	void _LeaveSector();
	oCEntityCpntPersistentData const* _FindRecord(int id) const;

	bool m_bResetOnLoad = false;
	bool m_bUnusedFlag = false;
	oCTGoPtr<oCEntitySectorGo> m_oSector;
	oCEntitySettings m_oEntitySettings;
	bool m_bSpawnAtStart = true;
	oCTVector<oCEntityCpntPersistentData*> m_vpStartingPersistentDatas; // owned
	oCGameCallSignal m_oOnEntityDestroyed;
	oCVec3 m_v3InitialScale = oCVec3(1.f, 1.f, 1.f);
	bool m_bUniformScale = false;
	bool m_bUnusedFlag2 = false;

	oCSpawner m_oSpawner;
	oCEntity* m_pEntity = nullptr;
	bool m_bMustBeSpawned = false;
	bool m_bSectorEnabled = true;
	bool m_bBuildPersistentDatasOnReady = false;
	bool m_bStateLoaded = false;
	oCTVector<oCEntityCpntPersistentData*> m_vpPersistentDatas; // owned, the current entity's
	oCEntitySpawnerGoState* m_pPendingState = nullptr;          // owned: loaded before the records existed
};

// What the save system stores for a spawner. Owns its records.
class oCEntitySpawnerGoState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCEntitySpawnerGoState, oIGoState, 225021985)
public:
	oCEntitySpawnerGoState() = default;
	oCEntitySpawnerGoState(oCEntitySpawnerGoState const&) = delete;
	oCEntitySpawnerGoState& operator=(oCEntitySpawnerGoState const&) = delete;
	~oCEntitySpawnerGoState() override { Clear(); }

	// The base, starting state, spawned, the records. A failed read keeps
	// no record; a null record fails it.
	bool Serialize(oISerializer& s) override;
	// Replaces the records by copies of the source's, each of its own class;
	// false (and no record) when one does not copy.
	bool CopyFrom(oCEntitySpawnerGoState const& source);
	// Back to the defaults, records deleted.
	void Clear();
	// A copy of the record, of its own class, appended; false when it does
	// not copy.
	bool AddCopy(oCEntityCpntPersistentData const& record);

	bool m_bStartingState = false;
	bool m_bSpawned = true;
	oCTVector<oCEntityCpntPersistentData*> m_vpPersistentDatas; // owned
};

// A copy of the record, of its own class (null when it does not copy).
oCEntityCpntPersistentData* oCopyPersistentData(oCEntityCpntPersistentData const& record);
