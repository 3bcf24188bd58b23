#pragma once
// The entity detector: watches the entities of a list of entity spawners
// and a box on its own entity. Each step (StepUpdate 1000) it activates the
// one-enter component once per watched entity that came in, the one-exit
// component once per entity that left, and the all-enter component when
// every slot became inside; it raises its enter event on each entity that
// came in and publishes how many are inside (288459273, int, every step).
// A watched entity destroyed is no exit: its slot waits for the spawner's
// next spawn, and an entity spawned inside counts as an enter. A slot
// waiting for a spawn counts as outside; with no spawner at all, all are
// inside from the first step. The box is taken in the world once, at Link.
//
// A watched entity that spawns others (its entity-spawner, enemy-spawner or
// enemy-wave components: the arena's waves come from templates, not from
// spawners) brings what it spawns in too: each entity it spawns while
// watched, and each one alive when the watch began, takes a slot of its own
// after the spawners' slots; that slot goes with its entity (no exit) and
// never waits for a respawn.
// Main thread only.

#include "Engine/Pointers/oGoPtrList.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Math/Geometry/oBox.h"

class oCEntitySpawnerGo;

// Stored (1.2) after the settings base: the spawners, the one-enter,
// one-exit and all-enter pickers, the box, since 1.2 the enter event.
class oCK7EntityCpntEntityDetectorSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntEntityDetectorSettings, oIEntityCpntSettings, 288462636)
public:
	static constexpr unsigned c_uMinor = 2;

	oCK7EntityCpntEntityDetectorSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// Pre-start: the pickers, and each spawner entry empty or not found (an
	// entry that never resolves keeps the all-enter component off).
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	// One entry per list entry, null where it did not resolve to a spawner.
	void ComputeSpawnerVector(oCTVector<oCEntitySpawnerGo*>& out) const;

	oCBox3 m_oBox; // entity space, scaled by the entity's scale
	oCEntityCpntPicker m_oOnOneEnterCpnt;
	oCEntityCpntPicker m_oOnOneExitCpnt;
	oCEntityCpntPicker m_oOnAllEnterCpnt;
	oCGoPtrList m_oSpawners; // of oCEntitySpawnerGo
	oCTString<char> m_sEnterEvent;
};

class oCK7EntityCpntEntityDetector : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntEntityDetector, oIEntityCpnt, 288462635)
public:
	static constexpr int c_iInsideCountSignalId = 288459273;
	static constexpr int c_iStepPriority = 1000;

	oCK7EntityCpntEntityDetectorSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntEntityDetectorSettings>(); }
	void Link() override;
	void Unlink() override;
	void StepUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	oCOBox3 ComputeWorldBox() const;
	oCOBox3 const& GetWorldBox() const { return m_oWorldBox; }
	bool IsAllInside() const { return m_bAllInside; }
	bool IsAnyInside() const { return m_bAnyInside; }
	// The spawners' slots first, then the spawned ones.
	oCTVector<oCEntity*> const& GetWatched() const { return m_apWatched; }
	unsigned GetSpawnerSlotCount() const { return m_apSpawners.GetLength() - m_uSpawnedSlots; }

	oCOBox3 m_oWorldBox;
	oTEntityValueSignal m_oInsideCountSignal;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _Watch(unsigned slot, oCEntity& entity);
	void _OnWatchedDestroyed(oCEntity& entity);
	void _OnSpawned(oCEntitySpawnerGo& spawner);
	// The spawning components of a spawner's entity, listened to while it
	// is watched and until its components stop.
	void _ListenToSources(oCEntity& entity);
	// cpntsAlive false: the components are gone with their signals.
	void _LeaveSources(oCEntity& entity, bool cpntsAlive = true);
	void _OnSourcesLeaving(oCEntity& entity);
	void _OnSourceSpawned(oCEntity& entity);

	oIEntityCpnt* m_pOnOneEnterCpnt = nullptr;
	oIEntityCpnt* m_pOnOneExitCpnt = nullptr;
	oIEntityCpnt* m_pOnAllEnterCpnt = nullptr;
	oCTVector<oCEntitySpawnerGo*> m_apSpawners; // null for a spawned slot
	oCTVector<oCEntity*> m_apWatched;
	oCTVector<bool> m_abInside;
	oCTVector<oIEntityCpnt*> m_apSources;  // listened to
	oCTVector<oCEntity*> m_apSourceOwners; // the entity of each
	unsigned m_uSpawnedSlots = 0;
	oCTVector<unsigned> m_auEntered; // reused each step
	bool m_bAllInside = false;
	bool m_bAnyInside = false;
};
