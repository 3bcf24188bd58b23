/*
 * Spawns batches of enemies around a locator, follows each one until it dies or is destroyed, and
 * announces the losses. Link sets up the spawner, the locator, the values and the arena, and each
 * activation then runs _SpawnBatch. _OnDeath and _OnDestroyed meet in _Lose, which takes the enemy
 * out of m_apSpawned, the list on which the published count and the end of the batch rest. Unlink
 * forgets the enemies before it despawns them, so that teardown is not taken for losses.
 */
#include "Tarn/Enemies/oK7EnemySpawner.h"

#include <cmath>

#include "Basis/oGameReport.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Enemies/oK7Random.h"

namespace
{
	constexpr float c_fTwoPi = 6.28318530718f;
} // namespace

bool oK7RegisterOwnSpawner(oCEntity& entity, oCSpawner& spawner)
{
	oCEntitySceneContext* context = entity.GetEntityContext();
	if (!context)
		return false;
	spawner.SetSpawnContext(context);
	context->RegisterSpawner(spawner);
	return true;
}

void oK7UnregisterOwnSpawner(oCSpawner& spawner)
{
	// The context is read back from the spawner itself, so one that was never registered is left
	// alone, and clearing it afterwards makes a second call harmless.
	if (oCEntitySceneContext* context = static_cast<oCEntitySceneContext*>(spawner.GetSpawnContext()))
		context->UnregisterSpawner(spawner);
	spawner.SetSpawnContext(nullptr);
}

oCEntityCpntHitPoint* oK7FindHitPoint(oCEntity& entity)
{
	return static_cast<oCEntityCpntHitPoint*>(entity.FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntHitPoint>::MetaClass(), oCHashId(), false));
}

void oCK7EntityCpntEnemySpawnerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Spawner");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::GameEntityCategory);
}
oREGISTER_CLASS(oCK7EntityCpntEnemySpawnerSettings)

oCK7EntityCpntEnemySpawnerSettings::oCK7EntityCpntEnemySpawnerSettings()
	: m_oEntityModel(*this, static_cast<oCEntitySettingsGo*>(nullptr), oSGoPtrContext::Default),
	  m_oCombatArena(*this, static_cast<oCK7CombatArenaGo*>(nullptr), oSGoPtrContext::Default)
{
	m_oSpawnLocator.SetOwner(*this);
	m_oSpawnCount.SetOwnerAndDefaultValue(*this, 1);
	m_oOnEachDestroyedCpnt.SetOwner(*this);
	m_oOnAllDestroyedCpnt.SetOwner(*this);
	m_oImpulseUp.SetOwnerAndDefaultValue(*this, 0.f);
	m_oImpulseSide.SetOwnerAndDefaultValue(*this, 0.f);
}

oIMetaClass const* oCK7EntityCpntEnemySpawnerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntEnemySpawner>::MetaClass();
}

bool oCK7EntityCpntEnemySpawnerSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !m_oEntityModel.Serialize(s, nullptr))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// When saving, from is true for any minor and until is false, so the same lines write the
	// current layout and read the older ones. A file of minor 5 passes from(5) but not from(6),
	// and so takes the plain offset below. The order of the calls is the stored format: a new
	// field needs a new minor.
	auto from = [&](unsigned first) { return saving || minor >= first; };
	auto until = [&](unsigned last) { return !saving && minor <= last; };
	bool dropFlag = false;
	float dropFloat = 0.f;
	// Fields that are no longer kept still have to be read from older files, into throwaway
	// variables, or each later read would start at the wrong place.
	if (until(0) && !s.Serialize(dropFlag, nullptr))
		return false;
	if (from(6))
	{
		if (!s.Serialize(m_oSpawnLocator, nullptr))
			return false;
	}
	else
	{
		// Older files kept a plain offset from the spawner.
		oCVec3 offset(0.f, 0.f, 0.f);
		if (!oSTSerialize<oCVec3>::Serialize(s, offset, nullptr))
			return false;
		// The old offset becomes a locator without rotation, so the code after loading knows a
		// single form.
		m_oSpawnLocator.m_m4Offset = oCMatrix4::Identity;
		m_oSpawnLocator.m_m4Offset.SetTranslation(offset);
	}
	if (until(1) && !s.Serialize(dropFloat, nullptr))
		return false;
	float radius = m_fSpawnRadius;
	unsigned legacyCount = 1;
	if (!s.Serialize(radius, nullptr) || !s.Serialize(legacyCount, nullptr))
		return false;
	// Negated so that NaN is refused along with negative and infinite values. The radius is read
	// into a local, and the member stays as it was when the file is refused.
	if (!saving && !(radius >= 0.f && std::isfinite(radius)))
	{
		oReportError("Tarn", "an enemy spawner with a spawn radius out of range: refused");
		return false;
	}
	m_fSpawnRadius = radius;
	// The plain count keeps its place in the stream for all minors, but its value is used only up
	// to 9. From 10 on the count comes from m_oSpawnCount, and saving writes a constant 1 in the
	// old place.
	if (until(9))
		m_oSpawnCount.GrabDefaultValue().SetValue(int(legacyCount));
	if (from(2) && !s.Serialize(m_uStoredA, nullptr))
		return false;
	if (from(3) && !m_oCombatArena.Serialize(s, nullptr))
		return false;
	if (from(4) && !s.Serialize(m_bStoredC, nullptr))
		return false;
	if (from(5) && !s.Serialize(m_uStoredB, nullptr))
		return false;
	if (until(11))
	{
		oCEntityCpntValuePicker scratch;
		if (!s.Serialize(dropFlag, nullptr) || !s.Serialize(scratch, nullptr))
			return false;
	}
	if (from(8) && !s.Serialize(m_oOnAllDestroyedCpnt, nullptr))
		return false;
	// Minors 9 to 13 wrote the on-all picker a second time (the second read
	// wins); from 14 the slot holds the on-each picker.
	if (from(9) && !s.Serialize(from(14) ? m_oOnEachDestroyedCpnt : m_oOnAllDestroyedCpnt, nullptr))
		return false;
	if (from(10) && !s.Serialize(m_oSpawnCount, nullptr))
		return false;
	if (from(11) && !(s.Serialize(m_bOwnSpawner, nullptr) && s.Serialize(m_oImpulseUp, nullptr) && s.Serialize(m_oImpulseSide, nullptr)))
		return false;
	if (from(13) && !s.Serialize(m_bForwardActivation, nullptr))
		return false;
	return true;
}

void oCK7EntityCpntEnemySpawnerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oSpawnLocator.OnGameRegister();
	m_oOnEachDestroyedCpnt.OnGameRegister();
	m_oOnAllDestroyedCpnt.OnGameRegister();
	m_oSpawnCount.OnGameRegister();
	m_oImpulseUp.OnGameRegister();
	m_oImpulseSide.OnGameRegister();
	// A refused arena is not resolved, in line with RegisterToArena and _SpawnBatch, which treat
	// it as no arena.
	if (!IsArenaRefused())
		m_oCombatArena._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_oEntityModel._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCK7EntityCpntEnemySpawnerSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	if (!IsArenaRefused())
		m_oCombatArena.SceneChanged();
	m_oEntityModel.SceneChanged();
}

void oCK7EntityCpntEnemySpawnerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oCombatArena.Unresolve();
	m_oEntityModel.Unresolve();
	m_oSpawnLocator.OnGameUnregister();
	m_oOnEachDestroyedCpnt.OnGameUnregister();
	m_oOnAllDestroyedCpnt.OnGameUnregister();
	m_oSpawnCount.OnGameUnregister();
	m_oImpulseUp.OnGameUnregister();
	m_oImpulseSide.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntEnemySpawnerSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	if (!IsArenaRefused())
		return;
	oCTString<char> name;
	BuildShortName(name);
	report.AddEntry(oSGameReportLevel::Error,
		oCTFormat<char>(oCTStrLiteral<char>("K7SpawnerSettings in {} references scene. This may lead to crashes."), name), 0, owner.GetGoOwner());
}

// --- component -----------------------------------------------------------------------------------

void oCK7EntityCpntEnemySpawner::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntEnemySpawner)

void oCK7EntityCpntEnemySpawner::Link()
{
	oIEntityCpnt::Link();
	oCK7EntityCpntEnemySpawnerSettings const& s = Settings();
	oCEntity& entity = GrabEntity();
	oK7RegisterOwnSpawner(entity, m_oSpawner);
	s.m_oSpawnLocator.SetupLocator(entity, m_oSpawnLocator);
	// Forwarding needs the own spawner. The flag records that the two signals were connected, so
	// that Unlink removes them only in that case.
	if (s.m_bForwardActivation && s.m_bOwnSpawner)
	{
		entity.m_oCpntsStartedSignal.Add(this, &oCK7EntityCpntEnemySpawner::_OnEntityStarted);
		entity.m_oCpntsStoppedSignal.Add(this, &oCK7EntityCpntEnemySpawner::_OnEntityStopped);
		m_bForwarding = true;
	}
	m_oSpawnCount.Init(entity, s.m_oSpawnCount);
	m_oImpulseUp.Init(entity, s.m_oImpulseUp);
	m_oImpulseSide.Init(entity, s.m_oImpulseSide);
	m_pOnAllDestroyedCpnt = s.m_oOnAllDestroyedCpnt.GetCpnt(entity);
	m_pOnEachDestroyedCpnt = s.m_oOnEachDestroyedCpnt.GetCpnt(entity);
	RegisterToArena();
	// Set last: _Lose activates the destroyed components only while linked, when their pointers
	// have been looked up.
	m_bLinked = true;
}

void oCK7EntityCpntEnemySpawner::Unlink()
{
	m_bLinked = false;
	UnregisterToArena();
	// Enemies that _OnEntityStopped may have deactivated are activated again before they are
	// despawned.
	for (oCEntity* entity : m_apSpawned)
		entity->Activate();
	m_bHasSpawned = false;
	// Forgotten first: the despawn below must not count losses.
	oCTVector<oCEntity*> const spawned = m_apSpawned;
	for (oCEntity* entity : spawned)
		_Forget(*entity);
	m_apSpawned.Clear();
	// Reaches only the enemies of the own spawner. Those handed to the context's spawner stay in
	// the scene and are no longer followed from here.
	m_oSpawner.DespawnAll();
	oK7UnregisterOwnSpawner(m_oSpawner);
	if (m_bForwarding)
	{
		GrabEntity().m_oCpntsStartedSignal.Remove(this, &oCK7EntityCpntEnemySpawner::_OnEntityStarted);
		GrabEntity().m_oCpntsStoppedSignal.Remove(this, &oCK7EntityCpntEnemySpawner::_OnEntityStopped);
		m_bForwarding = false;
	}
	m_oSpawnLocator.Destroy();
	m_oSpawnCount.Destroy();
	m_oImpulseUp.Destroy();
	m_oImpulseSide.Destroy();
	m_pOnEachDestroyedCpnt = m_pOnAllDestroyedCpnt = nullptr;
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCK7EntityCpntEnemySpawner::GrabValueSignal(int id)
{
	return id == c_iSpawnedCountSignalId ? &m_oSpawnedCountSignal : oIEntityCpnt::GrabValueSignal(id);
}

void oCK7EntityCpntEnemySpawner::RegisterToArena()
{
	// An arena in the scene context is refused (GameCheck says so).
	oCK7EntityCpntEnemySpawnerSettings const& s = Settings();
	oCK7CombatArenaGo* arena = s.IsArenaRefused() ? nullptr : s.m_oCombatArena.Get();
	if (!arena || arena == m_pCombatArena)
		return;
	// The old arena is left before the new one is joined, so the spawner is registered with one
	// arena at most.
	UnregisterToArena();
	arena->RegisterEnemiesSpawner(*this);
	m_pCombatArena = arena;
}

void oCK7EntityCpntEnemySpawner::UnregisterToArena()
{
	if (m_pCombatArena)
		m_pCombatArena->UnregisterEnemiesSpawner(*this);
	m_pCombatArena = nullptr;
}

void oCK7EntityCpntEnemySpawner::ComputeSpawnLocatorWorldMatrix(oCMatrix4& out) const
{
	// Without a node the matrix is left as the caller passed it, which is why the callers here
	// start from identity.
	if (m_oSpawnLocator.GetNode())
		m_oSpawnLocator.ComputeWorldMatrix(out);
}

oCVec3 oCK7EntityCpntEnemySpawner::GetRandomSpawnPosition() const
{
	oCMatrix4 frame = oCMatrix4::Identity;
	ComputeSpawnLocatorWorldMatrix(frame);
	oCVec3 const at = frame.GetTranslation();
	float const radius = Settings().m_fSpawnRadius;
	if (radius == 0.f)
		return at;
	// The offset is flat, at a distance of the radius times the fraction. With radius 4, a
	// fraction of 0.5 and a quarter turn give (0, 0, 2). There is no square root, so evenly drawn
	// fractions crowd toward the centre.
	float const d = radius * oK7RandomFraction();
	float const a = oK7RandomFraction() * c_fTwoPi;
	return at + oCVec3(std::cos(a) * d, 0.f, std::sin(a) * d);
}

void oCK7EntityCpntEnemySpawner::InternActivate()
{
	// The entity's own activation pass spawns the first batch only.
	if (!(m_bHasSpawned && GrabEntity().IsStarting()))
	{
		_SpawnBatch();
		// Set even when the batch came out empty, so a restart of the entity does not try again; a
		// separate activation later does spawn another batch.
		m_bHasSpawned = true;
	}
	// An activation is a single shot: the component switches itself off, ready to be activated for
	// the next batch.
	AutoDeactivate();
}

void oCK7EntityCpntEnemySpawner::_SpawnBatch()
{
	oCK7EntityCpntEnemySpawnerSettings const& s = Settings();
	oCEntitySettingsGo* model = s.m_oEntityModel.Get();
	oCEntitySceneContext* context = GrabEntity().GetEntityContext();
	if (model && context)
	{
		oCMatrix4 frame = oCMatrix4::Identity;
		ComputeSpawnLocatorWorldMatrix(frame);
		// The choice decides who removes the enemies: Unlink despawns those of the own spawner,
		// while the context's spawner keeps its own.
		oCSpawner& owner = s.m_bOwnSpawner ? m_oSpawner : context->GrabOwnSpawner();
		oCEntitySpawnData data;
		data.m_qOrientation = oCQuaternion::FromAtAndUp(frame.GetAt(), frame.GetUp());
		int const count = m_oSpawnCount.GetValue().GetInt();
		oCK7CombatArenaGo const* arena = s.IsArenaRefused() ? nullptr : s.m_oCombatArena.Get();
		for (int i = 0; i < count; ++i)
		{
			// At the cap the rest of the batch is dropped.
			if (arena && !arena->AllowToSpawnMoreEnemies())
				break;
			data.m_v3Position = GetRandomSpawnPosition();
			oCEntity* entity = context->CreateNewEntity(model->GetEntitySettings());
			// A failed creation uses up one place of the batch, and the remaining ones are still
			// tried.
			if (!entity)
				continue;
			owner.AddSpawnableObject(*entity, data);
			// Listed before the signals are connected, since _Lose counts only an enemy that it
			// finds in the list.
			m_apSpawned.AddCopy(entity);
			// Hit points are optional. The loss of an enemy without them is noticed only when its
			// entity is destroyed.
			if (oCEntityCpntHitPoint* hp = oK7FindHitPoint(*entity))
				hp->m_oDeathSignal.Add(this, &oCK7EntityCpntEnemySpawner::_OnDeath);
			entity->m_oDestroyedSignal.Add(this, &oCK7EntityCpntEnemySpawner::_OnDestroyed);
			float const up = m_oImpulseUp.GetValue().GetFloat();
			// The upward value switches the whole impulse: with 0 the side value has no effect. Up
			// 5 and side 2, with angle 0 and scale 0.5, push by (1, 5, 0).
			if (up > 0.f)
			{
				float const side = m_oImpulseSide.GetValue().GetFloat();
				float const a = oK7RandomFraction() * c_fTwoPi;
				float const scale = oK7RandomFraction();
				entity->OnImpulse(oCVec3(std::cos(a) * scale * side, up, std::sin(a) * scale * side), data.m_v3Position);
			}
			// Called last, when the enemy is already listed, connected and pushed.
			m_oOnEntitySpawned.Call(*entity);
		}
	}
	// Published once for the whole batch, and also when a missing model or context let nothing
	// spawn.
	_PublishCount();
}

void oCK7EntityCpntEnemySpawner::_Forget(oCEntity& entity)
{
	// Only the connections are cut here; taking the enemy out of the list is left to the caller.
	entity.m_oDestroyedSignal.Remove(this, &oCK7EntityCpntEnemySpawner::_OnDestroyed);
	if (oCEntityCpntHitPoint* hp = oK7FindHitPoint(entity))
		hp->m_oDeathSignal.Remove(this, &oCK7EntityCpntEnemySpawner::_OnDeath);
}

// Death and destruction both lead to _Lose. The first to arrive disconnects both signals, so an
// enemy that dies and is destroyed later is counted once.
void oCK7EntityCpntEnemySpawner::_OnDeath(oCEntityCpntHitPoint& hitPoint) { _Lose(hitPoint.GrabEntity()); }
void oCK7EntityCpntEnemySpawner::_OnDestroyed(oCEntity& entity)
{
	// Enemies the scene despawns with everything else did not fall: they
	// are forgotten, and the end of the batch is not announced.
	if (oCEntitySceneContext const* context = entity.GetEntityContext(); context && context->IsDespawningAll())
	{
		_Forget(entity);
		if (m_apSpawned.FindAndRemove(&entity))
			_PublishCount();
		return;
	}
	_Lose(entity);
}

void oCK7EntityCpntEnemySpawner::_Lose(oCEntity& entity)
{
	_Forget(entity);
	if (!m_apSpawned.FindAndRemove(&entity))
		return;
	_PublishCount();
	if (!m_bLinked)
		return;
	SafeActivateCpnt(m_pOnEachDestroyedCpnt);
	// The last enemy activates both components. The list is read after the on-each one has run, so
	// if that has already spawned new enemies, the end is not announced.
	if (m_apSpawned.IsEmpty())
		SafeActivateCpnt(m_pOnAllDestroyedCpnt);
}

void oCK7EntityCpntEnemySpawner::_OnEntityStarted(oCEntity&)
{
	// Connected by Link only when forwarding is on, so that the enemies start and stop together
	// with the spawner's entity.
	for (oCEntity* entity : m_apSpawned)
		entity->Activate();
}

void oCK7EntityCpntEnemySpawner::_OnEntityStopped(oCEntity&)
{
	for (oCEntity* entity : m_apSpawned)
		entity->Deactivate();
}

void oCK7EntityCpntEnemySpawner::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	oCMatrix4 frame = oCMatrix4::Identity;
	ComputeSpawnLocatorWorldMatrix(frame);
	oCVec3 const at = frame.GetTranslation();
	renderer.DrawArrow(at, at + frame.GetAt() * 0.25f, 0.3f, oCImDrawOpt(oColors::DarkRed));
	renderer.DrawSphere(at, 0.1f, oCImDrawOpt(oColors::DarkRed));
	// The arrow and the small sphere are drawn in any case; the circle of possible positions
	// appears only on request.
	if (IsDebugDrawRequested())
		renderer.DrawCircleXZ(at, Settings().m_fSpawnRadius, oCImDrawOpt(oColors::DarkRed));
}
