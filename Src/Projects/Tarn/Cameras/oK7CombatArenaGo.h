#pragma once
// oCK7CombatArenaGo ("Tarn Combat Arena"): a rectangle on the ground that
// caps how many enemies its spawners may hold alive together. Spawners that
// name the arena register with it, ask it before each spawn, and leave it
// when they stop; wandering enemies stay inside its world rectangle:
//
//     arena.RegisterEnemiesSpawner(spawner);
//     if (arena.AllowToSpawnMoreEnemies()) ... spawn one more
//
// The rectangle is local to the object's position (X on world X, Y on world
// Z); the rotation is not applied. The object has no per-frame work. Main
// thread only.
//
// Stored form (minor 0), after the placed-object part: the enemy cap, the
// local rectangle (minimum corner, then maximum).

#include "Game/Objects/oPosRotGo.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oBox.h"

// What an arena needs of an enemy spawner.
class oIK7CombatArenaSpawner
{
public:
	virtual ~oIK7CombatArenaSpawner() = default;
	// The entities the spawner holds alive.
	virtual unsigned GetLiveEnemyCount() const = 0;
	// Leaves its arena and forgets it (the arena is going).
	virtual void UnregisterToArena() = 0;
};

class oCK7CombatArenaGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7CombatArenaGo, oCPosRotGo, 277313761)
public:
	oCK7CombatArenaGo() = default;
	oCK7CombatArenaGo(oCK7CombatArenaGo const&) = delete;
	oCK7CombatArenaGo& operator=(oCK7CombatArenaGo const&) = delete;
	~oCK7CombatArenaGo() override;

	// A read or write recomputes the world rectangle.
	bool Serialize(oISerializer& s) override;
	// The spawners still registered leave, the last registered first.
	void OnGameUnregister() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// A flat box at the object's height over the world rectangle, unturned.
	void GetWorldOBox(oCOBox3& box) const override;
	// The world rectangle follows.
	void SetInitialPos(oCVec3 const& pos) override;

	// Once each, in registration order.
	void RegisterEnemiesSpawner(oIK7CombatArenaSpawner& spawner);
	void UnregisterEnemiesSpawner(oIK7CombatArenaSpawner& spawner);
	// True without spawners; else false as soon as the live enemies of the
	// spawners, added in order, reach the cap.
	bool AllowToSpawnMoreEnemies() const;

	oCBox2 const& GetWorldLimits() const { return m_oWorldLimits; }
	oCTVector<oIK7CombatArenaSpawner*> const& GetSpawners() const { return m_apSpawners; }

	unsigned m_uMaxEnemies = 0; // [Limit: >= 0] live enemies of all the spawners together
	oCBox2 m_oLocalLimits;      // [Units: m] about the object's position, X then Z

private:
	void _UpdateWorldLimits();

	oCBox2 m_oWorldLimits;                           // [Units: m] world X, then Z
	oCTVector<oIK7CombatArenaSpawner*> m_apSpawners; // not owned
};
