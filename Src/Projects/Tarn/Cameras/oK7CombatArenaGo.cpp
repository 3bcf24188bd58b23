/*
 * Caps the enemies that a set of spawners may hold alive together, and keeps a ground rectangle in
 * world space. Spawners join and leave a list of plain pointers, and the spawn query sums their
 * live counts on demand, so no total is stored here. The world rectangle is the local one plus the
 * position, refreshed after a successful serialize and by SetInitialPos.
 */
#include "Tarn/Cameras/oK7CombatArenaGo.h"

#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

void oCK7CombatArenaGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Combat Arena");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCK7CombatArenaGo)

oCK7CombatArenaGo::~oCK7CombatArenaGo() = default;

bool oCK7CombatArenaGo::Serialize(oISerializer& s)
{
	if (!oCPosRotGo::Serialize(s) || !s.Serialize(m_uMaxEnemies, "m_uMaxEnemies") ||
		!oSTSerialize<oCBox2>::Serialize(s, m_oLocalLimits, "m_oLocalLimits"))
		return false;
	_UpdateWorldLimits();
	return true;
}

void oCK7CombatArenaGo::OnGameUnregister()
{
	oCPosRotGo::OnGameUnregister();
	// Each spawner unregisters itself through its own call.
	while (!m_apSpawners.IsEmpty())
	{
		// The list can shrink during UnregisterToArena, so its length is read anew each round.
		// After that call, last is compared but not dereferenced.
		unsigned const before = m_apSpawners.GetLength();
		oIK7CombatArenaSpawner* last = m_apSpawners[before - 1];
		last->UnregisterToArena();
		if (m_apSpawners.GetLength() == before && m_apSpawners[before - 1] == last)
			m_apSpawners.Remove(before - 1); // it did not: it goes anyway
	}
}

void oCK7CombatArenaGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCPosRotGo::DebugDraw(renderer, info);
	oCOBox3 box;
	GetWorldOBox(box);
	renderer.DrawOBox(box, oCImDrawOpt(oColors::Red));
}

void oCK7CombatArenaGo::GetWorldOBox(oCOBox3& box) const
{
	float const y = GetPos().m_fY;
	box.m_m4Transform = oCMatrix4::Identity;
	box.m_b3Box.m_v3Min = oCVec3(m_oWorldLimits.m_v2Min.m_fX, y, m_oWorldLimits.m_v2Min.m_fY);
	box.m_b3Box.m_v3Max = oCVec3(m_oWorldLimits.m_v2Max.m_fX, y, m_oWorldLimits.m_v2Max.m_fY);
}

void oCK7CombatArenaGo::SetInitialPos(oCVec3 const& pos)
{
	oCPosRotGo::SetInitialPos(pos);
	_UpdateWorldLimits();
}

void oCK7CombatArenaGo::RegisterEnemiesSpawner(oIK7CombatArenaSpawner& spawner)
{
	for (oIK7CombatArenaSpawner* known : m_apSpawners)
		if (known == &spawner)
			return;
	m_apSpawners.AddCopy(&spawner);
}

void oCK7CombatArenaGo::UnregisterEnemiesSpawner(oIK7CombatArenaSpawner& spawner)
{
	for (unsigned i = 0; i < m_apSpawners.GetLength(); ++i)
		if (m_apSpawners[i] == &spawner)
		{
			m_apSpawners.Remove(i);
			return;
		}
}

bool oCK7CombatArenaGo::AllowToSpawnMoreEnemies() const
{
	// 64 bits, so that adding unsigned counts does not wrap. With a cap of 5 and spawners holding
	// 2 and 3, the second reaches 5 and the answer is false. A cap of 0 refuses at the first
	// spawner, even one with no live enemies.
	uint64_t live = 0;
	for (oIK7CombatArenaSpawner const* spawner : m_apSpawners)
	{
		live += spawner->GetLiveEnemyCount();
		if (live >= m_uMaxEnemies)
			return false;
	}
	return true;
}

void oCK7CombatArenaGo::_UpdateWorldLimits()
{
	oCVec3 const pos = GetPos();
	// The rectangle's Y goes with world Z: a local minimum of (-4, -2) at position (10, 7, 3)
	// gives (6, 1).
	m_oWorldLimits.m_v2Min = m_oLocalLimits.m_v2Min + oCVec2(pos.m_fX, pos.m_fZ);
	m_oWorldLimits.m_v2Max = m_oLocalLimits.m_v2Max + oCVec2(pos.m_fX, pos.m_fZ);
}
