#pragma once
// The enemy spawner: each activation brings one batch of enemies of an
// entity model into the level, scattered on a horizontal disc around a
// spawn locator; it keeps the live ones, publishes their count (value
// 287943975, int) and switches designer-chosen components on as each one
// is lost and when the last one is. A death counts at once, before the body
// is despawned. The component deactivates itself after every batch, so
// each activation from level logic spawns again; the entity's own
// activation pass (its start, or the entity as a whole activated again)
// spawns only the first time.
//
//     spawner count 3, radius 2  ->  3 enemies within 2 m, signal 3
//     an enemy dies              ->  on-each component, signal 2
//     the last one dies          ->  on-all component once, signal 0
//
// A spawner that names a combat arena registers with it from Link to
// Unlink; the arena caps the live enemies of all its spawners together, and
// a batch stops (dropped, not deferred) at the cap:
//     arena cap 3, spawners A and B of batch 2  ->  A 2, B 1
//     one of A's enemies dies, B activated      ->  B 2
// An arena named in the scene context is refused: reported by GameCheck and
// never registered with.
//
// Entities belong to the component's own spawner (despawned at Unlink) when
// m_bOwnSpawner, else to the scene's and outlive it. Draws through
// oK7Random(). Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "Game/Objects/oSpawner.h"
#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Containers/oVector.h"
#include "Tarn/Cameras/oK7CombatArenaGo.h"

class oCEntityCpntHitPoint;

// The producers' shared steps (enemy spawner, wave, patrol path): a
// component's own spawner joins its entity's scene context from Link to
// Unlink (false without a context), and an enemy's hit points are the first
// hit-point component of any name.
bool oK7RegisterOwnSpawner(oCEntity& entity, oCSpawner& spawner);
void oK7UnregisterOwnSpawner(oCSpawner& spawner);
oCEntityCpntHitPoint* oK7FindHitPoint(oCEntity& entity);

class oCK7EntityCpntEnemySpawnerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntEnemySpawnerSettings, oIEntityCpntSettings, 273923000)
public:
	// Minor 14 stores the on-each-destroyed picker where 9 to 13 wrote the
	// on-all one a second time.
	static constexpr unsigned c_uMinor = 14;

	oCK7EntityCpntEnemySpawnerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// An arena named in the scene context is an error.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	// An arena in the scene context counts as none.
	bool IsArenaRefused() const { return m_oCombatArena.IsNotEmpty() && m_oCombatArena.IsContextScene(); }

	oCTGoPtr<oCEntitySettingsGo> m_oEntityModel;
	oC3dGraphicObjectCpntLocator m_oSpawnLocator;
	float m_fSpawnRadius = 0.f;            // [Limit: >= 0] [Units: m]
	oCEntityCpntValuePicker m_oSpawnCount; // int 1 [Limit: >= 0] a negative count spawns nothing
	unsigned m_uStoredA = 0;               // stored; not used
	oCTGoPtr<oCK7CombatArenaGo> m_oCombatArena;
	unsigned m_uStoredB = 94;         // stored; not used
	bool m_bStoredC = false;          // stored; not used
	bool m_bForwardActivation = true; // with m_bOwnSpawner: the entity's (de)activation reaches the spawned ones
	oCEntityCpntPicker m_oOnEachDestroyedCpnt;
	oCEntityCpntPicker m_oOnAllDestroyedCpnt;
	bool m_bOwnSpawner = false;
	oCEntityCpntValuePicker m_oImpulseUp;   // float 0 [Units: N·s] no impulse unless above 0
	oCEntityCpntValuePicker m_oImpulseSide; // float 0 [Units: N·s] largest horizontal part
};

class oCK7EntityCpntEnemySpawner : public oIEntityCpnt, public oIK7CombatArenaSpawner
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntEnemySpawner, oIEntityCpnt, 273923004)
public:
	static constexpr int c_iSpawnedCountSignalId = 287943975; // int

	oCK7EntityCpntEnemySpawnerSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntEnemySpawnerSettings>(); }

	void Link() override;
	void Unlink() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// With the settings' arena when it is resolved (and not refused).
	void RegisterToArena();
	void UnregisterToArena() override;
	unsigned GetLiveEnemyCount() const override { return m_apSpawned.GetLength(); }
	oCK7CombatArenaGo* GetCombatArena() const { return m_pCombatArena; }
	// Untouched when the locator is not bound.
	void ComputeSpawnLocatorWorldMatrix(oCMatrix4& out) const;
	oCVec3 GetRandomSpawnPosition() const;

	oCTVector<oCEntity*> const& GetSpawned() const { return m_apSpawned; }
	unsigned GetLiveCount() const { return m_apSpawned.GetLength(); }
	bool HasSpawned() const { return m_bHasSpawned; }
	oCSpawner const& GetOwnSpawner() const { return m_oSpawner; }

	// Called with each new enemy.
	oCTCallSignal1<oCEntity&> m_oOnEntitySpawned;

protected:
	void InternActivate() override;
	void InternDeactivate() override {}

private:
	void _SpawnBatch();
	void _OnDeath(oCEntityCpntHitPoint& hitPoint);
	void _OnDestroyed(oCEntity& entity);
	void _Lose(oCEntity& entity);
	void _Forget(oCEntity& entity);
	void _OnEntityStarted(oCEntity&);
	void _OnEntityStopped(oCEntity&);
	void _PublishCount() { m_oSpawnedCountSignal.Call(oCEntityValueUnion(int(m_apSpawned.GetLength()))); }

	oCSpawner m_oSpawner;
	oTEntityValueSignal m_oSpawnedCountSignal;
	oCWorldLocator m_oSpawnLocator;
	oCEntityCpntValueListener m_oSpawnCount;
	oCK7CombatArenaGo* m_pCombatArena = nullptr; // not owned
	oIEntityCpnt* m_pOnEachDestroyedCpnt = nullptr;
	oIEntityCpnt* m_pOnAllDestroyedCpnt = nullptr;
	bool m_bLinked = false;
	bool m_bForwarding = false;
	oCTVector<oCEntity*> m_apSpawned; // in spawn order
	oCEntityCpntValueListener m_oImpulseUp;
	oCEntityCpntValueListener m_oImpulseSide;
	bool m_bHasSpawned = false;
};
