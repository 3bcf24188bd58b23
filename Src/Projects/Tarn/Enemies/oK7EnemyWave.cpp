/*
 * Checks, loads and runs an enemy wave, from its stored settings to the enemies in the level. Each
 * type's settings get the wave settings as owner before their pointers are resolved at
 * registration, and Link then pairs every type with a run-time record. While the component is
 * active, PreUpdate counts the records' timers down, and an expired one goes through _Burst to
 * _SpawnOne, which puts the enemy on the alive list and listens for its death and destruction.
 * Either signal leads to _Lose, which takes the enemy off again. The end can be found in PreUpdate
 * or in _Lose, and both need an empty alive list and m_bAllSpawned.
 */
#include "Tarn/Enemies/oK7EnemyWave.h"

#include <cmath>

#include "Basis/oGameReport.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Enemies/oK7EnemyOutOfView.h"

// --- enemy type settings ---------------------------------------------------------------------------

void oCK7WaveEnemyTypeSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Enemy Type");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::GameEntityCategory);
}
oREGISTER_CLASS(oCK7WaveEnemyTypeSettings)

oCK7WaveEnemyTypeSettings::oCK7WaveEnemyTypeSettings() = default;
oCK7WaveEnemyTypeSettings::~oCK7WaveEnemyTypeSettings() = default;

bool oCK7WaveEnemyTypeSettings::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Read into a local so that a refused delay never reaches m_fDelay; the other fields are
	// already loaded by then.
	float delay = m_fDelay;
	if (!m_oEntityModel.Serialize(s, nullptr) || !s.Serialize(m_uCount, nullptr) || !s.Serialize(m_oSpawnPoints, nullptr) ||
		!s.Serialize(delay, nullptr) || !s.Serialize(m_bCycleTargets, nullptr) || !s.Serialize(m_oTargets, nullptr))
		return false;
	// Version 1.0 data has no such flag, so the member keeps the value it had before the load. A
	// new field needs a higher c_uMinor and a gate like this one, after the existing fields.
	if ((saving || minor >= 1) && !s.Serialize(m_bTeleportOutOfView, nullptr))
		return false;
	if (saving)
		return true;
	// A delay that is not a number would never let the timer run out, a
	// negative one would burst every frame: neither is a wave.
	if (!(delay >= 0.f) || !std::isfinite(delay))
	{
		oReportError("Tarn", "an enemy wave's enemy type with a delay out of range: refused");
		return false;
	}
	m_fDelay = delay;
	// A type that already has its owner rebuilds its pointers over the data just loaded. One
	// without an owner waits for AdoptTypes.
	if (m_pOwner)
		SetOwner(*m_pOwner);
	return true;
}

void oCK7WaveEnemyTypeSettings::SetOwner(oCK7EntityCpntEnemyWaveSettings& owner)
{
	m_pOwner = &owner;
	m_oEntityModel._Rebuild(&owner, *oCTRegisterClass<oCEntitySettingsGo>::MetaClass());
	m_oSpawnPoints.Initialize(owner);
	m_oTargets.Initialize(owner);
}

void oCK7WaveEnemyTypeSettings::OnGameRegister()
{
	m_oEntityModel._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_oSpawnPoints.ResolveAllGo();
	m_oTargets.ResolveAllGo();
}

void oCK7WaveEnemyTypeSettings::OnPostGameRegister()
{
	m_oEntityModel.SceneChanged();
	m_oSpawnPoints.SceneChange();
	m_oTargets.SceneChange();
}

void oCK7WaveEnemyTypeSettings::OnGameUnregister()
{
	m_oEntityModel.Unresolve();
	m_oSpawnPoints.UnresolveAllGo();
	m_oTargets.UnresolveAllGo();
}

// _Burst and GameCheck share this test. Unresolved points beside a resolved one are merely
// skipped, so a burst is then smaller than the list.
bool oCK7WaveEnemyTypeSettings::HasResolvedSpawnPoint() const
{
	for (unsigned i = 0; i < m_oSpawnPoints.GetLength(); ++i)
		if (m_oSpawnPoints[i].Get())
			return true;
	return false;
}

// --- wave settings ---------------------------------------------------------------------------------

void oCK7EntityCpntEnemyWaveSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn EnemyWave");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::GameEntityCategory);
}
oREGISTER_CLASS(oCK7EntityCpntEnemyWaveSettings)

oCK7EntityCpntEnemyWaveSettings::oCK7EntityCpntEnemyWaveSettings()
{
	// A wave works over many steps, so it must not be switched off right after activation; _End
	// does that when the wave is over.
	SetActivateOnStart(true);
	SetAutoDeactivate(false);
	m_oOnWaveEndCpnt.SetOwner(*this);
}

oCK7EntityCpntEnemyWaveSettings::~oCK7EntityCpntEnemyWaveSettings()
{
	for (oCK7WaveEnemyTypeSettings* type : m_apEnemyTypes)
	{
		// Entries can still be null here if the settings die before AdoptTypes has run.
		if (!type)
			continue;
		type->ClearOwner();
		oDelete(type);
	}
}

oIMetaClass const* oCK7EntityCpntEnemyWaveSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntEnemyWave>::MetaClass(); }

bool oCK7EntityCpntEnemyWaveSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !oSerializeOwnedPtrVector(s, m_apEnemyTypes, nullptr))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if ((saving || minor >= 1) && !s.Serialize(m_oOnWaveEndCpnt, nullptr))
		return false;
	return true;
}

void oCK7EntityCpntEnemyWaveSettings::AdoptTypes()
{
	// Entries a load never filled go (the pointers are filled once the
	// whole file is read, so not before).
	for (unsigned i = m_apEnemyTypes.GetLength(); i-- > 0;)
		if (!m_apEnemyTypes[i])
			m_apEnemyTypes.Remove(i);
	for (oCK7WaveEnemyTypeSettings* type : m_apEnemyTypes)
		if (!type->GetOwner())
			type->SetOwner(*this);
}

void oCK7EntityCpntEnemyWaveSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	// Must come before the loop below, which dereferences every entry and resolves pointers that
	// SetOwner has rebuilt. It also catches types added without a load.
	AdoptTypes();
	for (oCK7WaveEnemyTypeSettings* type : m_apEnemyTypes)
		type->OnGameRegister();
	m_oOnWaveEndCpnt.OnGameRegister();
}

void oCK7EntityCpntEnemyWaveSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	for (oCK7WaveEnemyTypeSettings* type : m_apEnemyTypes)
		type->OnPostGameRegister();
}

void oCK7EntityCpntEnemyWaveSettings::OnGameUnregister(oCEntitySettings& owner)
{
	for (oCK7WaveEnemyTypeSettings* type : m_apEnemyTypes)
		type->OnGameUnregister();
	m_oOnWaveEndCpnt.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntEnemyWaveSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	if (type != oSGameCheck::PreStart)
		return;
	oCTString<char> name;
	BuildShortName(name);
	if (m_apEnemyTypes.IsEmpty())
		report.AddEntry(oSGameReportLevel::Error, oCTFormat<char>(oCTStrLiteral<char>("K7EnemyWave {} has no enemy type: it never ends."), name), 0,
			owner.GetGoOwner());
	for (unsigned i = 0; i < m_apEnemyTypes.GetLength(); ++i)
	{
		oCK7WaveEnemyTypeSettings const& t = *m_apEnemyTypes[i];
		// A type with count 0 is complete from the start, so its missing model or spawn points
		// cannot hold the wave up.
		if (t.m_uCount == 0)
			continue;
		if (!t.m_oEntityModel.Get())
			report.AddEntry(oSGameReportLevel::Error,
				oCTFormat<char>(oCTStrLiteral<char>("K7EnemyWave {}: enemy type {} has no resolved entity model: the wave never ends."), name, i), 0,
				owner.GetGoOwner());
		if (!t.HasResolvedSpawnPoint())
			report.AddEntry(oSGameReportLevel::Error,
				oCTFormat<char>(oCTStrLiteral<char>("K7EnemyWave {}: enemy type {} has no resolved spawn point: the wave never ends."), name, i), 0,
				owner.GetGoOwner());
	}
}

// --- component -----------------------------------------------------------------------------------

void oCK7WaveEnemyType::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7WaveEnemyType)

void oCK7EntityCpntEnemyWave::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntEnemyWave)

void oCK7EntityCpntEnemyWave::Link()
{
	oIEntityCpnt::Link();
	oCK7EntityCpntEnemyWaveSettings const& s = Settings();
	// Records and settings share their index. The records keep plain pointers to the settings,
	// which must stay alive until Unlink clears them.
	m_aEnemyTypes.SetLength(s.m_apEnemyTypes.GetLength());
	for (unsigned i = 0; i < m_aEnemyTypes.GetLength(); ++i)
		m_aEnemyTypes[i].Init(*this, *s.m_apEnemyTypes[i]);
	oK7RegisterOwnSpawner(GrabEntity(), m_oSpawner);
	m_pOnWaveEndCpnt = s.m_oOnWaveEndCpnt.GetCpnt(GrabEntity());
}

void oCK7EntityCpntEnemyWave::Unlink()
{
	for (oCK7WaveEnemyType& type : m_aEnemyTypes)
		type.Destroy();
	// Forgotten first: the despawn below must not count losses.
	for (oCEntity* entity : m_apAlive)
		_Forget(*entity);
	m_apAlive.Clear();
	m_oSpawner.DespawnAll();
	oK7UnregisterOwnSpawner(m_oSpawner);
	m_pOnWaveEndCpnt = nullptr;
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntEnemyWave::InternActivate()
{
	// Returning before the connection is what keeps an empty wave endless: PreUpdate would find no
	// pending type and end it at its first step.
	if (m_aEnemyTypes.IsEmpty())
	{
		// The rule keeps such a wave silent and endless; an encounter
		// waiting on it would never go on, so it is said once.
		if (!m_bEmptyReported)
			oReportError("Tarn", "an enemy wave without enemy types was activated: it never ends");
		m_bEmptyReported = true;
		return;
	}
	// Makes the next step examine every type again. Spawn counts and timers are kept, so a wave
	// deactivated halfway resumes where it stopped.
	m_bAllSpawned = false;
	if (!IsConnectedToPreUpdate())
		ConnectToPreUpdate(c_iPreUpdatePriority);
}

void oCK7EntityCpntEnemyWave::InternDeactivate()
{
	if (IsConnectedToPreUpdate())
		DisconnectToPreUpdate(c_iPreUpdatePriority);
}

void oCK7EntityCpntEnemyWave::PreUpdate(oSTime const& time)
{
	if (!m_bAllSpawned)
	{
		// Stays true only if no type was still pending when the step began, so m_bAllSpawned is
		// set one step after the last burst. With count 3 and three points, step 1 spawns all and
		// step 2 sets the flag. If the three die in between, _Lose cannot end the wave yet, and
		// the check at the bottom of step 2 does.
		bool finished = true;
		float const dt = time.m_fDelta;
		for (oCK7WaveEnemyType& type : m_aEnemyTypes)
		{
			if (!type.m_pSettings || type.m_uSpawned >= type.m_pSettings->m_uCount)
				continue;
			finished = false;
			// Timers start at 0, so the first step bursts whatever the delay. There is at most one
			// burst per type and step, even after a long frame.
			type.m_fTimer -= dt;
			// Within a rounding of zero counts as run out: forty frames of
			// 1/20 s leave a few 1e-7 of a 2 s delay.
			if (type.m_fTimer <= c_fTimerRounding)
				_Burst(type);
		}
		m_bAllSpawned = finished;
	}
	if (m_apAlive.IsEmpty() && m_bAllSpawned && !GrabEntity().IsStopping())
		_End();
}

void oCK7EntityCpntEnemyWave::_Burst(oCK7WaveEnemyType& type)
{
	oCK7WaveEnemyTypeSettings const& s = *type.m_pSettings;
	oCEntitySettingsGo* model = s.m_oEntityModel.Get();
	// The timer is not restarted here, so the burst is tried again at each step and goes ahead if
	// the pointers resolve later. If both are missing, the log names only the entity model.
	if (!model || !s.HasResolvedSpawnPoint())
	{
		if (!type.m_bStallReported)
			oReportError("Tarn", "an enemy wave's enemy type has no resolved %s: the wave never ends", model ? "spawn point" : "entity model");
		type.m_bStallReported = true;
		return;
	}
	for (unsigned i = 0; i < s.m_oSpawnPoints.GetLength(); ++i)
	{
		oCGameObject const* point = s.m_oSpawnPoints[i].Get();
		if (!point)
			continue;
		_SpawnOne(s, point->GetPos(), point->GetRot());
		// Counted whatever _SpawnOne achieved, so a failed creation or an enemy without hit points
		// still brings the type closer to its count.
		++type.m_uSpawned;
		// Restarts from the full delay without carrying the overshoot over: with a 2 s delay and
		// 0.3 s steps, bursts come every seventh step, 2.1 s apart. A delay of 0 bursts at every
		// step.
		type.m_fTimer = s.m_fDelay;
		if (type.m_uSpawned >= s.m_uCount)
			break;
	}
}

void oCK7EntityCpntEnemyWave::_SpawnOne(oCK7WaveEnemyTypeSettings const& type, oCVec3 const& at, oCQuaternion const& rotation)
{
	oCEntitySceneContext* context = GrabEntity().GetEntityContext();
	if (!context)
		return;
	oCEntitySpawnData data;
	data.m_v3Position = at;
	data.m_qOrientation = oCQuaternion::FromAtAndUp(rotation.ComputeAt(), rotation.ComputeUp());
	oCEntity* entity = context->CreateNewEntity(type.m_oEntityModel.Get()->GetEntitySettings());
	if (!entity)
		return;
	// Handing the entity to the wave's own spawner lets DespawnAll in Unlink remove it, and comes
	// before the steps that move or despawn it.
	m_oSpawner.AddSpawnableObject(*entity, data);
	if (type.m_bTeleportOutOfView)
		oK7MoveEnemyOutOfView(*entity);
	oCEntityCpntHitPoint* hp = oK7FindHitPoint(*entity);
	if (!hp)
	{
		// A wave only keeps enemies that can be killed.
		entity->Despawn(true);
		return;
	}
	m_apAlive.AddCopy(entity);
	hp->m_oDeathSignal.Add(this, &oCK7EntityCpntEnemyWave::_OnDeath);
	entity->m_oDestroyedSignal.Add(this, &oCK7EntityCpntEnemyWave::_OnDestroyed);
	m_oOnEntitySpawned.Call(*entity);
}

// Relies on oK7FindHitPoint returning the same component as in _SpawnOne; otherwise the death
// handler would stay connected.
void oCK7EntityCpntEnemyWave::_Forget(oCEntity& entity)
{
	entity.m_oDestroyedSignal.Remove(this, &oCK7EntityCpntEnemyWave::_OnDestroyed);
	if (oCEntityCpntHitPoint* hp = oK7FindHitPoint(entity))
		hp->m_oDeathSignal.Remove(this, &oCK7EntityCpntEnemyWave::_OnDeath);
}

void oCK7EntityCpntEnemyWave::_OnDeath(oCEntityCpntHitPoint& hitPoint) { _Lose(hitPoint.GrabEntity()); }
void oCK7EntityCpntEnemyWave::_OnDestroyed(oCEntity& entity) { _Lose(entity); }

void oCK7EntityCpntEnemyWave::_Lose(oCEntity& entity)
{
	// Disconnecting both signals first means that a killed enemy is lost once, at its death, and
	// not again when its body is destroyed.
	_Forget(entity);
	for (unsigned i = m_apAlive.GetLength(); i-- > 0;)
		if (m_apAlive[i] == &entity)
		{
			m_apAlive.Remove(i);
			// A loss while the wave is inactive only shortens the list. Once activated again,
			// PreUpdate finds the list empty and ends the wave.
			if (m_apAlive.IsEmpty() && m_bAllSpawned && IsActivated())
				_End();
			return;
		}
}

void oCK7EntityCpntEnemyWave::_End()
{
	// The end component is switched on while the wave is still active; the deactivation after it
	// disconnects PreUpdate, so later steps cannot end the wave again.
	SafeActivateCpnt(m_pOnWaveEndCpnt);
	SafeDeactivate(this);
}

void oCK7EntityCpntEnemyWave::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	for (oCEntity* entity : m_apAlive)
		entity->DebugDraw(renderer, info);
}
