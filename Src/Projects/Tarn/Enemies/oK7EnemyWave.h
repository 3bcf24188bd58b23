#pragma once
// The enemy wave: once activated it spawns its enemy types burst after
// burst, one enemy at every resolved spawn point of a type per burst, each
// type on its own timer (the first burst at the first step, then one every
// delay) until the type's count is reached. It keeps the spawned enemies
// that are alive (a death counts at once, before the body goes) and, once
// every type is spawned and none is alive, switches its end component on
// and deactivates itself.
//
//     3 spawn points, count 7, delay 2  ->  bursts of 3, 3, 1 at 0, 2, 4 s
//     types with delays 1 and 4         ->  independent timers; the end
//                                           waits for both counts and
//                                           every death
//
// A model without hit points is despawned at once and still counted. The
// counters are never reset: a finished wave activated again ends at its
// next step. A type without a resolved model or spawn point never reaches
// its count, so the wave never ends: GameCheck reports it and the first
// stalled burst says it once in the log. Enemies of a type asking for it
// that appear in the camera's view are moved to a reachable place out of
// view (oK7EnemyOutOfView.h). Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "Engine/Pointers/oGoPtrList.h"
#include "Game/Objects/oSpawner.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Containers/oVector.h"

class oCEntityCpntHitPoint;
class oCEntitySettingsGo;
class oCK7EntityCpntEnemyWave;
class oCK7EntityCpntEnemyWaveSettings;

class oCK7WaveEnemyTypeSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7WaveEnemyTypeSettings, oISerializable, 293471148)
public:
	static constexpr unsigned c_uMinor = 1;

	oCK7WaveEnemyTypeSettings();
	~oCK7WaveEnemyTypeSettings() override;
	// Model, count, spawn points, delay, cycle flag, targets, then (minor 1
	// on) the out-of-view flag. A delay that is negative or not a number is
	// refused.
	bool Serialize(oISerializer& s) override;

	// Rebuilds the model pointer and both lists with the wave settings as
	// their owner; clearing only forgets it.
	void SetOwner(oCK7EntityCpntEnemyWaveSettings& owner);
	void ClearOwner() { m_pOwner = nullptr; }
	oCK7EntityCpntEnemyWaveSettings* GetOwner() const { return m_pOwner; }
	void OnGameRegister();
	void OnPostGameRegister();
	void OnGameUnregister();
	// At least one spawn point resolved.
	bool HasResolvedSpawnPoint() const;

	oCTGoPtr<oCEntitySettingsGo> m_oEntityModel;
	unsigned m_uCount = 1; // enemies of this type in all
	oCGoPtrList m_oSpawnPoints;
	float m_fDelay = 1.f;         // [Limit: >= 0] [Units: s] between two bursts
	bool m_bCycleTargets = false; // stored; does not affect spawning
	oCGoPtrList m_oTargets;       // stored and resolved; does not affect spawning
	bool m_bTeleportOutOfView = false;

private:
	oCK7EntityCpntEnemyWaveSettings* m_pOwner = nullptr; // not owned
};

class oCK7EntityCpntEnemyWaveSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntEnemyWaveSettings, oIEntityCpntSettings, 293449756)
public:
	static constexpr unsigned c_uMinor = 1;

	oCK7EntityCpntEnemyWaveSettings();
	~oCK7EntityCpntEnemyWaveSettings() override;
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultActivateOnStart() const override { return true; }
	bool GetDefaultAutoDeactivate() const override { return false; }
	bool IsAutoDeactivateLocked() const override { return true; }
	// The types, then (minor 1 on) the end picker; older files leave it unset.
	bool Serialize(oISerializer& s) override;
	bool GetHasPostLoad() const override { return true; }
	void OnPostLoad(oISerializerPostLoad&) override { AdoptTypes(); }
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// A wave that can never end: no type, or a type without a resolved model
	// or spawn point. Each an error.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	// Drops the entries a load never filled; every type without an owner
	// gets this one.
	void AdoptTypes();

	oCTVector<oCK7WaveEnemyTypeSettings*> m_apEnemyTypes; // owned, in order
	oCEntityCpntPicker m_oOnWaveEndCpnt;
};

// The run-time record of one type.
class oCK7WaveEnemyType
{
	oREFLECTED_CLASS(oCK7WaveEnemyType, oCNullClass, 293471147)
public:
	void Init(oCK7EntityCpntEnemyWave& wave, oCK7WaveEnemyTypeSettings const& settings)
	{
		m_pWave = &wave;
		m_pSettings = &settings;
	}
	void Destroy()
	{
		m_pWave = nullptr;
		m_pSettings = nullptr;
	}

	oCK7WaveEnemyTypeSettings const* m_pSettings = nullptr; // not owned
	oCK7EntityCpntEnemyWave* m_pWave = nullptr;             // not owned
	float m_fTimer = 0.f;                                   // [Units: s] to the next burst
	unsigned m_uSpawned = 0;
	bool m_bStallReported = false; // the stalled burst was said in the log
};

class oCK7EntityCpntEnemyWave : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntEnemyWave, oIEntityCpnt, 293449754)
public:
	static constexpr int c_iPreUpdatePriority = 1000;
	static constexpr float c_fTimerRounding = 1e-5f; // [Units: s]

	oCK7EntityCpntEnemyWaveSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntEnemyWaveSettings>(); }

	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	oCTVector<oCK7WaveEnemyType> const& GetEnemyTypes() const { return m_aEnemyTypes; }
	oCTVector<oCEntity*> const& GetAlive() const { return m_apAlive; }
	bool IsAllSpawned() const { return m_bAllSpawned; }
	oCSpawner const& GetOwnSpawner() const { return m_oSpawner; }

	// Called with each enemy kept, after its out-of-view move.
	oCTCallSignal1<oCEntity&> m_oOnEntitySpawned;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _Burst(oCK7WaveEnemyType& type);
	void _SpawnOne(oCK7WaveEnemyTypeSettings const& type, oCVec3 const& at, oCQuaternion const& rotation);
	void _OnDeath(oCEntityCpntHitPoint& hitPoint);
	void _OnDestroyed(oCEntity& entity);
	void _Lose(oCEntity& entity);
	void _Forget(oCEntity& entity);
	void _End();

	oCSpawner m_oSpawner;
	oCTVector<oCK7WaveEnemyType> m_aEnemyTypes;
	oCTVector<oCEntity*> m_apAlive; // in spawn order
	bool m_bAllSpawned = false;
	oIEntityCpnt* m_pOnWaveEndCpnt = nullptr;
	bool m_bEmptyReported = false;
};
