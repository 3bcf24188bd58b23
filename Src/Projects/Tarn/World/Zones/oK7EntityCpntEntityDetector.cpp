/*
 * Follows the entities of the listed spawners, and those spawned in turn by spawning components on
 * them, and reports their passage through a box. Activation builds three parallel arrays (spawner,
 * watched entity, inside flag) in which one index is one slot; StepUpdate compares positions with
 * the box and turns the changes into events, activations and a count. A slot with a spawner
 * outlives its entity and waits for the next one, while a slot added for a spawned entity has a
 * null spawner and is removed with it. The signal handlers keep the arrays in step between
 * updates, and deactivation undoes the subscriptions before clearing them.
 */
#include "Tarn/World/Zones/oK7EntityCpntEntityDetector.h"

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/Spawning/oEntityCpntEntitySpawner.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/Logic/oK7EntityCpntPlayerDetector.h"

void oCK7EntityCpntEntityDetectorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Entity Detector"));
}
oREGISTER_CLASS(oCK7EntityCpntEntityDetectorSettings)

oCK7EntityCpntEntityDetectorSettings::oCK7EntityCpntEntityDetectorSettings()
{
	// The default is a cube of side 1 centred on the local origin; ComputeWorldBox places it in
	// the world through the entity.
	m_oBox.m_v3Min = oCVec3(-0.5f, -0.5f, -0.5f);
	m_oBox.m_v3Max = oCVec3(0.5f, 0.5f, 0.5f);
	m_oOnOneEnterCpnt.SetOwner(*this);
	m_oOnOneExitCpnt.SetOwner(*this);
	m_oOnAllEnterCpnt.SetOwner(*this);
	m_oSpawners.Initialize(*this, *oCTRegisterClass<oCEntitySpawnerGo>::MetaClass());
}

oIMetaClass const* oCK7EntityCpntEntityDetectorSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntEntityDetector>::MetaClass();
}

bool oCK7EntityCpntEntityDetectorSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(m_oSpawners, nullptr) || !s.Serialize(m_oOnOneEnterCpnt, nullptr) ||
		!s.Serialize(m_oOnOneExitCpnt, nullptr) || !s.Serialize(m_oOnAllEnterCpnt, nullptr) || !oSTSerialize<oCBox3>::Serialize(s, m_oBox, nullptr))
		return false;
	// The event name came with minor 2. Older data ends after the box, and the name then keeps its
	// constructed value.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return minor < 2 || s.Serialize(m_sEnterEvent, nullptr);
}

void oCK7EntityCpntEntityDetectorSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oSpawners.ResolveAllGo();
}

void oCK7EntityCpntEntityDetectorSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	m_oSpawners.SceneChange();
}

void oCK7EntityCpntEntityDetectorSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oSpawners.UnresolveAllGo();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntEntityDetectorSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	m_oOnOneEnterCpnt.GameCheck(type, report, owner);
	m_oOnOneExitCpnt.GameCheck(type, report, owner);
	m_oOnAllEnterCpnt.GameCheck(type, report, owner);
	m_oSpawners.GameCheck(type, report, oCTStrLiteral<char>("Entity detector: the spawners"), owner.GetGoOwner());
}

// One entry is added per reference, even when the cast gives null, so index i here matches index i
// of the settings list.
void oCK7EntityCpntEntityDetectorSettings::ComputeSpawnerVector(oCTVector<oCEntitySpawnerGo*>& out) const
{
	out.Clear();
	for (unsigned i = 0; i < m_oSpawners.GetLength(); ++i)
	{
		oCEntitySpawnerGo* spawner = oK7KindCast<oCEntitySpawnerGo>(m_oSpawners[i].Get());
		out.InsertParamN(out.GetLength(), spawner, 1);
	}
}

void oCK7EntityCpntEntityDetector::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntEntityDetector)

void oCK7EntityCpntEntityDetector::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	m_pOnOneEnterCpnt = Settings().m_oOnOneEnterCpnt.GetCpnt(entity);
	m_pOnOneExitCpnt = Settings().m_oOnOneExitCpnt.GetCpnt(entity);
	m_pOnAllEnterCpnt = Settings().m_oOnAllEnterCpnt.GetCpnt(entity);
	// StepUpdate tests positions against this stored box, worked out once per link.
	m_oWorldBox = ComputeWorldBox();
}

void oCK7EntityCpntEntityDetector::Unlink()
{
	m_pOnOneEnterCpnt = m_pOnOneExitCpnt = m_pOnAllEnterCpnt = nullptr;
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCK7EntityCpntEntityDetector::GrabValueSignal(int id)
{
	return id == c_iInsideCountSignalId ? &m_oInsideCountSignal : oIEntityCpnt::GrabValueSignal(id);
}

oCOBox3 oCK7EntityCpntEntityDetector::ComputeWorldBox() const { return oK7ComputeEntityWorldBox(GrabEntity(), Settings().m_oBox); }

namespace
{
	// The signal a spawning component calls with each entity it spawns, or
	// null for any other component.
	oCTCallSignal1<oCEntity&>* oK7SpawnedSignalOf(oIEntityCpnt& cpnt)
	{
		if (auto* spawner = oK7KindCast<oCEntityCpntEntitySpawner>(&cpnt))
			return &spawner->m_oSpawnedSignal;
		if (auto* enemies = oK7KindCast<oCK7EntityCpntEnemySpawner>(&cpnt))
			return &enemies->m_oOnEntitySpawned;
		if (auto* wave = oK7KindCast<oCK7EntityCpntEnemyWave>(&cpnt))
			return &wave->m_oOnEntitySpawned;
		return nullptr;
	}

	// The entities a spawning component holds alive now.
	oCTVector<oCEntity*> const* oK7AliveOf(oIEntityCpnt& cpnt)
	{
		if (auto* enemies = oK7KindCast<oCK7EntityCpntEnemySpawner>(&cpnt))
			return &enemies->GetSpawned();
		if (auto* wave = oK7KindCast<oCK7EntityCpntEnemyWave>(&cpnt))
			return &wave->GetAlive();
		// An entity spawner component ends up here too: its entities are followed from the moment
		// of subscription on, with no catch-up for earlier ones.
		return nullptr;
	}
} // namespace

// The slot must already exist in the arrays. The inside flag starts false, so an entity that
// appears within the box counts as entering at the next step.
void oCK7EntityCpntEntityDetector::_Watch(unsigned slot, oCEntity& entity)
{
	m_apWatched[slot] = &entity;
	m_abInside[slot] = false;
	entity.m_oDestroyedSignal.Add(this, &oCK7EntityCpntEntityDetector::_OnWatchedDestroyed);
	_ListenToSources(entity);
}

void oCK7EntityCpntEntityDetector::_ListenToSources(oCEntity& entity)
{
	bool any = false;
	for (oIEntityCpnt* cpnt : entity.GetComponents())
	{
		oCTCallSignal1<oCEntity&>* signal = cpnt ? oK7SpawnedSignalOf(*cpnt) : nullptr;
		if (!signal)
			continue;
		signal->Add(this, &oCK7EntityCpntEntityDetector::_OnSourceSpawned);
		m_apSources.InsertParamN(m_apSources.GetLength(), cpnt, 1);
		m_apSourceOwners.InsertParamN(m_apSourceOwners.GetLength(), &entity, 1);
		any = true;
		// Entities spawned before the subscription would not be announced again, so they are fed
		// through the same handler by hand.
		if (oCTVector<oCEntity*> const* alive = oK7AliveOf(*cpnt))
			for (oCEntity* spawned : *alive)
				if (spawned)
					_OnSourceSpawned(*spawned);
	}
	// One subscription per entity, however many of its components spawn; _LeaveSources removes it
	// once in the same way.
	if (any)
		entity.m_oLeavingReadySignal.Add(this, &oCK7EntityCpntEntityDetector::_OnSourcesLeaving);
}

// Drops the source entries of one entity. cpntsAlive is false when the entity is being destroyed:
// its component pointers may then be dangling, so the entries go without the components being
// touched.
void oCK7EntityCpntEntityDetector::_LeaveSources(oCEntity& entity, bool cpntsAlive)
{
	bool any = false;
	// Running downwards keeps the indices still to be visited valid while entries are removed.
	for (unsigned i = m_apSources.GetLength(); i-- > 0;)
	{
		if (m_apSourceOwners[i] != &entity)
			continue;
		if (oCTCallSignal1<oCEntity&>* signal = cpntsAlive ? oK7SpawnedSignalOf(*m_apSources[i]) : nullptr)
			signal->Remove(this, &oCK7EntityCpntEntityDetector::_OnSourceSpawned);
		m_apSources.Remove(i);
		m_apSourceOwners.Remove(i);
		any = true;
	}
	if (any)
		entity.m_oLeavingReadySignal.Remove(this, &oCK7EntityCpntEntityDetector::_OnSourcesLeaving);
}

// Before the components stop: what they spawned stays watched until it goes.
void oCK7EntityCpntEntityDetector::_OnSourcesLeaving(oCEntity& entity) { _LeaveSources(entity); }

void oCK7EntityCpntEntityDetector::_OnSourceSpawned(oCEntity& entity)
{
	// The same entity can be reported twice, by the catch-up in _ListenToSources and by a signal,
	// or by two sources; it gets one slot.
	for (oCEntity const* watched : m_apWatched)
		if (watched == &entity)
			return;
	unsigned const slot = m_apWatched.GetLength();
	// The null spawner marks the slot as belonging to a spawned entity. The three arrays must grow
	// together, or an index would point at different entities. The newcomer's own components are
	// not listened to, so the chain stops at this level.
	m_apSpawners.InsertParamN(slot, nullptr, 1);
	m_apWatched.InsertParamN(slot, nullptr, 1);
	m_abInside.InsertParamN(slot, false, 1);
	++m_uSpawnedSlots;
	m_apWatched[slot] = &entity;
	entity.m_oDestroyedSignal.Add(this, &oCK7EntityCpntEntityDetector::_OnWatchedDestroyed);
}

void oCK7EntityCpntEntityDetector::InternActivate()
{
	ConnectToStepUpdate(c_iStepPriority);
	Settings().ComputeSpawnerVector(m_apSpawners);
	unsigned const count = m_apSpawners.GetLength();
	m_apWatched.Clear();
	m_abInside.Clear();
	// The arrays get their full length before the loop because _Watch writes by slot and may
	// append further slots. The loop keeps to the count taken earlier, so it does not visit those
	// additions.
	m_apWatched.InsertParamN(0, nullptr, count);
	m_abInside.InsertParamN(0, false, count);
	for (unsigned i = 0; i < count; ++i)
	{
		oCEntitySpawnerGo* spawner = m_apSpawners[i];
		// A slot with a spawner listens to one signal at a time: the entity's destruction while it
		// has one, the spawner's next spawn while it has none.
		if (spawner && spawner->GetEntity())
			_Watch(i, *spawner->GetEntity());
		else if (spawner)
			spawner->m_oSpawnedSignal.Add(this, &oCK7EntityCpntEntityDetector::_OnSpawned);
	}
}

void oCK7EntityCpntEntityDetector::InternDeactivate()
{
	for (unsigned i = 0; i < m_apSpawners.GetLength(); ++i)
	{
		// Whether the slot holds an entity tells which subscription is open. Sources were attached
		// only for entities in slots with a spawner, hence the inner test.
		if (m_apWatched[i])
		{
			m_apWatched[i]->m_oDestroyedSignal.Remove(this, &oCK7EntityCpntEntityDetector::_OnWatchedDestroyed);
			if (m_apSpawners[i])
				_LeaveSources(*m_apWatched[i]);
		}
		else if (m_apSpawners[i])
			m_apSpawners[i]->m_oSpawnedSignal.Remove(this, &oCK7EntityCpntEntityDetector::_OnSpawned);
	}
	m_apSpawners.Clear();
	m_apWatched.Clear();
	m_abInside.Clear();
	m_apSources.Clear();
	m_apSourceOwners.Clear();
	m_uSpawnedSlots = 0;
	DisconnectToStepUpdate(c_iStepPriority);
}

// Clearing or removing the inside flag here means a destroyed entity lowers the count but is not
// reported as an exit.
void oCK7EntityCpntEntityDetector::_OnWatchedDestroyed(oCEntity& entity)
{
	for (unsigned i = m_apWatched.GetLength(); i-- > 0;)
	{
		if (m_apWatched[i] != &entity)
			continue;
		entity.m_oDestroyedSignal.Remove(this, &oCK7EntityCpntEntityDetector::_OnWatchedDestroyed);
		if (!m_apSpawners[i])
		{
			// A spawned slot goes with its entity.
			m_apSpawners.Remove(i);
			m_apWatched.Remove(i);
			m_abInside.Remove(i);
			--m_uSpawnedSlots;
			continue;
		}
		// Usually the sources have already left through _OnSourcesLeaving, and this finds nothing;
		// it catches what remains.
		_LeaveSources(entity, false);
		m_apWatched[i] = nullptr;
		m_abInside[i] = false;
		m_apSpawners[i]->m_oSpawnedSignal.Add(this, &oCK7EntityCpntEntityDetector::_OnSpawned);
	}
}

void oCK7EntityCpntEntityDetector::_OnSpawned(oCEntitySpawnerGo& spawner)
{
	oCEntity* entity = spawner.GetEntity();
	if (!entity)
		return;
	for (unsigned i = 0; i < m_apSpawners.GetLength(); ++i)
	{
		// Filled slots are skipped, so a spawn cannot overwrite an entity that is still watched.
		if (m_apSpawners[i] != &spawner || m_apWatched[i])
			continue;
		spawner.m_oSpawnedSignal.Remove(this, &oCK7EntityCpntEntityDetector::_OnSpawned);
		_Watch(i, *entity);
	}
}

void oCK7EntityCpntEntityDetector::StepUpdate(oSTime const&)
{
	unsigned exits = 0;
	int inside = 0;
	m_auEntered.Clear();
	for (unsigned i = 0; i < m_apWatched.GetLength(); ++i)
	{
		oCEntity* entity = m_apWatched[i];
		if (!entity)
			continue;
		// Only the entity's position counts, not its volume: an entity overlapping the box with
		// its position outside is outside.
		bool const now = m_oWorldBox.ContainsPoint(entity->GetPosition());
		if (m_abInside[i] && !now)
			++exits;
		else if (!m_abInside[i] && now)
			m_auEntered.InsertParamN(m_auEntered.GetLength(), i, 1);
		m_abInside[i] = now;
		inside += now ? 1 : 0;
	}
	// Empty slots count in the length, so a listed spawner with no entity holds this back: with
	// three slots, two entities inside and one not yet spawned, 2 is not 3.
	bool const all = unsigned(inside) == m_apWatched.GetLength();
	m_bAnyInside = inside > 0;
	oCTString<char> const& event = Settings().m_sEnterEvent;
	if (!event.IsEmpty())
		for (unsigned k = 0; k < m_auEntered.GetLength(); ++k)
			if (oCEntity* entity = m_apWatched[m_auEntered[k]])
				entity->TriggerEvent(oCGameNamedEvent(event));
	// An activation may despawn a watched entity: the counts were taken first.
	for (unsigned k = 0; k < m_auEntered.GetLength(); ++k)
		SafeActivateCpnt(m_pOnOneEnterCpnt);
	// Exits need only a number, since the activation does not say which entity left; entries keep
	// their slots because the event goes to the entity itself.
	for (unsigned k = 0; k < exits; ++k)
		SafeActivateCpnt(m_pOnOneExitCpnt);
	// Fires on the change to all inside, not at each step spent there. If one of three entities
	// leaves, the flag falls back and its return fires again.
	if (all && !m_bAllInside)
		SafeActivateCpnt(m_pOnAllEnterCpnt);
	m_bAllInside = all;
	// Sent at every step, even when the count has not changed.
	m_oInsideCountSignal.Call(oCEntityValueUnion(inside));
}

void oCK7EntityCpntEntityDetector::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	if (!IsActivated() || !IsDebugDrawRequested())
		return;
	oCOBox3 const box = ComputeWorldBox();
	// The colours show the result of the last step: green for all inside, dark green for some, red
	// for none.
	oCColor const colour = m_bAllInside ? oColors::Green : (m_bAnyInside ? oColors::DarkGreen : oColors::Red);
	renderer.DrawOBox(box.m_b3Box.m_v3Min, box.m_b3Box.m_v3Max, box.m_m4Transform, oCImDrawOpt(colour));
}
