/*
 * Runs one quest objective: it restores the saved state, counts towards a required number under an
 * optional countdown, and reports to its controller and the scene context. The settings class
 * holds the level data and its versioned stream, the record holds the counter and completed flag
 * that outlive a stop, and the component works on its own copies of those two. Init reads the
 * record and registers, Link resolves the pickers, activation sets up a fresh run, and StepUpdate
 * decides between time-out and completion. Calls that change the counter from outside just set
 * numbers; the finish itself happens in the step.
 */
#include "Tarn/World/Quests/oK7EntityCpntQuestObjective.h"

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/App/oK7Common.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestController.h"
#include "Tarn/World/Quests/oK7QuestSceneContext.h"

#include <algorithm>

// --- record ----------------------------------------------------------------------------------

void oCK7EntityCpntQuestObjectivePersistentData::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Quest Objective Persistent Data"));
}
oREGISTER_CLASS(oCK7EntityCpntQuestObjectivePersistentData)

bool oCK7EntityCpntQuestObjectivePersistentData::Serialize(oISerializer& s)
{
	// The counter passes through a local, so a read that fails leaves m_uCounter as it was. On
	// saving, the assignment at the end writes the same value back.
	unsigned counter = m_uCounter;
	if (!oCEntityCpntPersistentData::Serialize(s) || !s.Serialize(counter, nullptr) || !s.Serialize(m_bCompleted, nullptr))
		return false;
	m_uCounter = counter;
	return true;
}

// --- settings --------------------------------------------------------------------------------

void oCK7EntityCpntQuestObjectiveSettings::StaticConstructor(oCMetaClass& meta)
{
	// Serialize takes the same c_uMinor as its version when saving, so a new stored field needs a
	// higher c_uMinor and its own version test there.
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Quest Objective"));
}
oREGISTER_CLASS(oCK7EntityCpntQuestObjectiveSettings)

oCK7EntityCpntQuestObjectiveSettings::oCK7EntityCpntQuestObjectiveSettings()
{
	m_oRequiredCount.SetOwnerAndDefaultValue(*this, 1);
	m_oOnCompleteCpnt.SetOwner(*this);
	m_oOnTimeOutCpnt.SetOwner(*this);
	m_oDuringTimerCpnt.SetOwner(*this);
	m_oSpawnOnStart.Initialize(*this, *oCTRegisterClass<oCEntitySpawnerGo>::MetaClass());
	m_oDespawnOnStart.Initialize(*this, *oCTRegisterClass<oCEntitySpawnerGo>::MetaClass());
	SetSavable(true);
}

oIMetaClass const* oCK7EntityCpntQuestObjectiveSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntQuestObjective>::MetaClass(); }

bool oCK7EntityCpntQuestObjectiveSettings::Serialize(oISerializer& s)
{
	// Set before the base call so that a save writes true, and again after it so that a loaded
	// value cannot turn saving off.
	SetSavable(true);
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	SetSavable(true);
	// Saving takes the newest minor and so writes each block below; loading takes the minor of the
	// stream. The blocks stand in stream order and cannot be swapped. A stream of minor 2 reads
	// count, complete picker, title and spawn list, gets its text ids repaired, and leaves the
	// later fields at their defaults.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_oRequiredCount, nullptr) || !s.Serialize(m_oOnCompleteCpnt, nullptr))
		return false;
	if (minor >= 1 && !m_lsObjectiveTitle.Serialize(s, nullptr))
		return false;
	if (minor >= 2 && !s.Serialize(m_oSpawnOnStart, nullptr))
		return false;
	if (minor >= 3 && !m_lsObjectiveDescription.Serialize(s, nullptr))
		return false;
	// Minor 4 brings no field; it only marks streams whose text ids need no repair, so minor 3 is
	// converted and minor 4 is not. The test for loading keeps a save from changing the live ids.
	if (!s.IsSaving() && minor <= 3)
	{
		m_lsObjectiveTitle.SetId(_oK7FixTextId(m_lsObjectiveTitle.GetId()));
		m_lsObjectiveDescription.SetId(_oK7FixTextId(m_lsObjectiveDescription.GetId()));
	}
	if (minor >= 5 && (!s.Serialize(m_bHasTimer, nullptr) || !s.Serialize(m_bGameOverOnTimeOut, nullptr) || !s.Serialize(m_fTimerDuration, nullptr)))
		return false;
	if (minor >= 6 && !s.Serialize(m_oOnTimeOutCpnt, nullptr))
		return false;
	if (minor >= 7 && !s.Serialize(m_oDuringTimerCpnt, nullptr))
		return false;
	if (minor >= 8 && !s.Serialize(m_oDespawnOnStart, nullptr))
		return false;
	if (minor >= 9 && !s.Serialize(m_bKeepCounter, nullptr))
		return false;
	return minor < 10 || s.Serialize(m_bKeepSpawnedOnStop, nullptr);
}

void oCK7EntityCpntQuestObjectiveSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oRequiredCount.OnGameRegister();
	m_lsObjectiveTitle.OnGameRegister(oCRscRequest::Default);
	m_lsObjectiveDescription.OnGameRegister(oCRscRequest::Default);
	m_oSpawnOnStart.ResolveAllGo();
	m_oDespawnOnStart.ResolveAllGo();
}

void oCK7EntityCpntQuestObjectiveSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	m_oSpawnOnStart.SceneChange();
	m_oDespawnOnStart.SceneChange();
}

// Undoes OnGameRegister; the base class comes last here because it came first there.
void oCK7EntityCpntQuestObjectiveSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oSpawnOnStart.UnresolveAllGo();
	m_oDespawnOnStart.UnresolveAllGo();
	m_lsObjectiveTitle.OnGameUnregister();
	m_lsObjectiveDescription.OnGameUnregister();
	m_oRequiredCount.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// Created through its metaclass, so the record has the very class that GetObjectiveRecord and
// InitPersistentData test for.
oCEntityCpntPersistentData* oCK7EntityCpntQuestObjectiveSettings::NewPersistentData() const
{
	return oCTRegisterClass<oCK7EntityCpntQuestObjectivePersistentData>::MetaClass()->CreateObjectPtrT<oCK7EntityCpntQuestObjectivePersistentData>();
}

void oCK7EntityCpntQuestObjectiveSettings::InitPersistentData(oCEntityCpntPersistentData& record) const
{
	oIEntityCpntSettings::InitPersistentData(record);
	// The record arrives as its base type, so the kind is tested before the cast; a record of
	// another class is left as the base call set it.
	if (record.GetMetaClass()->IsKindOf(*oCTRegisterClass<oCK7EntityCpntQuestObjectivePersistentData>::MetaClass()))
	{
		auto& objective = static_cast<oCK7EntityCpntQuestObjectivePersistentData&>(record);
		objective.m_uCounter = 0;
		objective.m_bCompleted = false;
	}
}

// This name is one half of ComputeHashId, so changing a component id also changes the hash under
// which pickers look the objective up.
oCTString<char> oCK7EntityCpntQuestObjectiveSettings::GetShortName() const
{
	return GetCpntId().IsEmpty() ? oCTString<char>(GetDefaultName()) : GetCpntId().GetName();
}

// --- component -------------------------------------------------------------------------------

void oCK7EntityCpntQuestObjective::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntQuestObjective)

oCK7EntityCpntQuestObjectivePersistentData* oCK7EntityCpntQuestObjective::GetObjectiveRecord() const
{
	// Null when there is no record or it is of another class. The component then still runs, but
	// nothing of its progress is stored, so callers test the result.
	oCEntityCpntPersistentData* record = GetPersistentData();
	return record && record->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCK7EntityCpntQuestObjectivePersistentData>::MetaClass())
			   ? static_cast<oCK7EntityCpntQuestObjectivePersistentData*>(record)
			   : nullptr;
}

void oCK7EntityCpntQuestObjective::Init(oCEntity& entity)
{
	oIEntityCpnt::Init(entity);
	// The record is read before registering: RegisterQuestObjective can link the objective to its
	// controller and wake waiting pickers at once, and these must find the restored completed flag
	// and counter.
	if (oCK7EntityCpntQuestObjectivePersistentData const* record = GetObjectiveRecord())
	{
		m_bCompleted = record->m_bCompleted;
		m_oCompletedSignal.Call(oCEntityValueUnion(m_bCompleted));
		m_uCounter = record->m_uCounter;
	}
	oCK7GameScene* scene = oK7GetScene(*this);
	m_pQuestSceneContext = scene ? scene->GetQuestContext() : nullptr;
	if (m_pQuestSceneContext)
		m_pQuestSceneContext->RegisterQuestObjective(*this);
}

void oCK7EntityCpntQuestObjective::Destroy()
{
	// Unregistering comes before the base Destroy because it unlinks the controller and fires
	// m_oOnObjectiveLost with this object, which has to be whole at that point. The test skips an
	// objective that the context no longer lists.
	if (m_pQuestSceneContext && m_pQuestSceneContext->IsQuestObjectiveRegistered(*this))
		m_pQuestSceneContext->UnregisterQuestObjective(*this);
	m_pQuestSceneContext = nullptr;
	oIEntityCpnt::Destroy();
}

void oCK7EntityCpntQuestObjective::Link()
{
	oIEntityCpnt::Link();
	// The listener has to be set up first, because GetRequiredCount on the next line reads its
	// value.
	m_oRequiredCountListener.Init(GrabEntity(), Settings().m_oRequiredCount);
	m_oRequiredCountSignal.Call(oCEntityValueUnion(int(GetRequiredCount())));
	m_pOnCompleteCpnt = Settings().m_oOnCompleteCpnt.GetCpnt(GrabEntity());
	m_pOnTimeOutCpnt = Settings().m_oOnTimeOutCpnt.GetCpnt(GrabEntity());
	m_pDuringTimerCpnt = Settings().m_oDuringTimerCpnt.GetCpnt(GrabEntity());
	m_oCompletedSignal.Call(oCEntityValueUnion(m_bCompleted));
	_TakeSpawnersInHand();
}

void oCK7EntityCpntQuestObjective::Unlink()
{
	m_oRequiredCountListener.Destroy();
	m_pOnCompleteCpnt = m_pOnTimeOutCpnt = m_pDuringTimerCpnt = nullptr;
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCK7EntityCpntQuestObjective::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iActiveSignalId: return &m_oActiveSignal;
	case c_iCompletedSignalId: return &m_oCompletedSignal;
	case c_iCounterSignalId: return &m_oCounterSignal;
	case c_iRequiredCountSignalId: return &m_oRequiredCountSignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

unsigned oCK7EntityCpntQuestObjective::GetRequiredCount() const
{
	// Before Link the listener has no value to give, so the default from the settings stands in.
	oCEntityValueUnion const& value = m_oRequiredCountListener.IsConnected() || IsLinked() ? m_oRequiredCountListener.GetValue()
																						   : Settings().m_oRequiredCount.GetDefaultValue();
	return unsigned(value.GetInt());
}

void oCK7EntityCpntQuestObjective::InternActivate()
{
	// Connected ahead of the early exit; InternDeactivate tests the connection and drops it on
	// either path. An objective without a controller, or one already completed, does not start.
	ConnectToStepUpdate(c_iStepPriority);
	if (!m_pQuestController || m_bCompleted)
	{
		AutoDeactivate();
		return;
	}
	// Controller and context are told before the timer and counter are set below, so whoever
	// reacts to the start still reads the values from before this run.
	m_pQuestController->ObjectiveStart(*this);
	if (m_pQuestSceneContext)
		m_pQuestSceneContext->OnObjectiveStart(*this);
	oCK7EntityCpntQuestObjectiveSettings const& settings = Settings();
	m_bTimedOut = false;
	if (settings.m_bHasTimer)
	{
		// A duration of 0 leaves nothing to count down, so the first step already takes the
		// time-out branch.
		m_fRemainingTime = settings.m_fTimerDuration;
		SafeActivateCpnt(m_pDuringTimerCpnt);
	}
	oCK7EntityCpntQuestObjectivePersistentData const* record = GetObjectiveRecord();
	// With keep-counter a restart goes on from the record: stopped at 3 of 5, it starts at 3
	// again. Without it the run starts at 0, though the record keeps its old number until the next
	// counter change.
	m_uCounter = record && settings.m_bKeepCounter ? record->m_uCounter : 0u;
	m_oCounterSignal.Call(oCEntityValueUnion(int(m_uCounter)));
	m_oActiveSignal.Call(oCEntityValueUnion(true));
	// The spawners are left to the first StepUpdate; a stop before that step clears the flag, and
	// nothing is spawned.
	m_bSpawnPending = true;
	// The flag keeps the handler from being added twice, and tells InternDeactivate whether there
	// is one to remove.
	if (!m_bNamedEvents)
	{
		GrabEntity().m_oNamedEventSignal.Add(this, &oCK7EntityCpntQuestObjective::_OnNamedEvent);
		m_bNamedEvents = true;
	}
}

void oCK7EntityCpntQuestObjective::InternDeactivate()
{
	SafeDeactivateCpnt(m_pDuringTimerCpnt);
	_UndoSpawns();
	m_oActiveSignal.Call(oCEntityValueUnion(false));
	if (IsConnectedToStepUpdate())
		DisconnectToStepUpdate(c_iStepPriority);
	if (m_bNamedEvents)
	{
		GrabEntity().m_oNamedEventSignal.Remove(this, &oCK7EntityCpntQuestObjective::_OnNamedEvent);
		m_bNamedEvents = false;
	}
	// Clears the running counter but not the record, which is what lets keep-counter resume later.
	m_uCounter = 0;
	m_bSpawnPending = false;
}

void oCK7EntityCpntQuestObjective::StepUpdate(oSTime const& time)
{
	if (m_bSpawnPending)
	{
		m_bSpawnPending = false;
		_StartSpawns();
	}
	oCK7EntityCpntQuestObjectiveSettings const& settings = Settings();
	oCK7GameScene* scene = oK7GetScene(*this);
	if (settings.m_bHasTimer && !m_bTimerPaused)
	{
		// Clamped to exactly 0, which the equality test below and the guards in the counter
		// methods rely on.
		m_fRemainingTime = std::max(m_fRemainingTime - time.m_fDelta, 0.f);
		if (scene && scene->IsHudBuilt())
			scene->GrabHud().UpdateQuestTimer(m_fRemainingTime);
	}
	// Time-out is tested before completion. With 0.01 s left, a step of 0.016 s and the counter at
	// 3 of 3, the remaining time becomes 0 and the objective times out instead of completing.
	if (settings.m_bHasTimer && m_fRemainingTime == 0.f)
	{
		// The reaction runs once per countdown: a one-shot time-out
		// component repeated every step would replay its effect each frame.
		if (!m_bTimedOut)
		{
			m_bTimedOut = true;
			SafeDeactivateCpnt(m_pDuringTimerCpnt);
			if (settings.m_bGameOverOnTimeOut)
			{
				if (scene)
					scene->ForceGameOver(oCTStr<char>());
			}
			else
				SafeActivateCpnt(m_pOnTimeOutCpnt);
		}
		// Left here on each step once the countdown is out, so a timed-out run no longer
		// completes. The objective is not stopped by this method and stays active until something
		// else stops it.
		return;
	}
	// Tested once per step, so several additions within one step lead to one completion. A
	// required count of 0 completes on the first step.
	if (m_uCounter >= GetRequiredCount())
	{
		SafeDeactivateCpnt(m_pDuringTimerCpnt);
		_ObjectiveCompleted();
	}
}

void oCK7EntityCpntQuestObjective::AddOrRemoveToObjectiveCounter(int delta)
{
	// A timed objective takes no counts at 0 remaining time, which is also the state before its
	// first start.
	if (Settings().m_bHasTimer && m_fRemainingTime <= 0.f)
		return;
	// Never below 0, never past the largest count.
	long long const counter = std::clamp((long long)(m_uCounter) + delta, 0ll, (long long)(0xFFFFFFFFu));
	m_uCounter = uint32_t(counter);
	// The record follows each change, even while the objective is stopped. A count added then
	// survives the next start only with keep-counter, since InternActivate otherwise sets 0.
	if (oCK7EntityCpntQuestObjectivePersistentData* record = GetObjectiveRecord())
		record->m_uCounter = m_uCounter;
	m_oCounterSignal.Call(oCEntityValueUnion(int(m_uCounter)));
	if (m_pQuestSceneContext)
		m_pQuestSceneContext->OnObjectiveProgression(*this);
}

void oCK7EntityCpntQuestObjective::ResetObjective()
{
	// Flag and record are cleared before the stop, so the objective can be started again;
	// InternActivate turns a completed one away.
	m_bCompleted = false;
	m_uCounter = 0;
	if (oCK7EntityCpntQuestObjectivePersistentData* record = GetObjectiveRecord())
	{
		record->m_bCompleted = false;
		record->m_uCounter = 0;
	}
	m_oCompletedSignal.Call(oCEntityValueUnion(false));
	if (GetEntity())
		SafeDeactivate(this);
}

void oCK7EntityCpntQuestObjective::ForceCounterValueToMaxValue()
{
	// Sets the running counter alone and leaves the record as it is. The finish still goes through
	// StepUpdate, and a start overwrites the counter, so this has an effect only while the
	// objective runs.
	if (!m_bCompleted && (!Settings().m_bHasTimer || m_fRemainingTime > 0.f))
		m_uCounter = GetRequiredCount();
}

oCHashId oCK7EntityCpntQuestObjective::ComputeHashId() const
{
	// Pickers store this hash, so renaming the level object or the component id breaks their link.
	// Object "Harbor" with component id "Find" hashes "Harbor - Find". Without a level object the
	// id is a default one.
	oCGameObject const* go = GetSettings() ? GetSettings()->GetGoOwner() : nullptr;
	if (!go)
		return oCHashId();
	return oCHashId(oCTStr<char>(oCTFormat<char>(oCTStrLiteral<char>("{} - {}"), go->GetGoName(), Settings().GetShortName())));
}

oCTString<char> oCK7EntityCpntQuestObjective::GetObjectiveTitle() const
{
	oCTString<char> const& text = Settings().m_lsObjectiveTitle.GetSentenceIfSet();
	return text.IsEmpty() ? oCTString<char>(oCTFormat<char>(oCTStrLiteral<char>("?{}?"), GetCpntId().GetName())) : text;
}

oCTString<char> oCK7EntityCpntQuestObjective::GetObjectiveDescription() const
{
	oCTString<char> const& text = Settings().m_lsObjectiveDescription.GetSentenceIfSet();
	return text.IsEmpty() ? oCTString<char>(oCTFormat<char>(oCTStrLiteral<char>("?{}?"), GetCpntId().GetName())) : text;
}

bool oCK7EntityCpntQuestObjective::IsMainQuest() const { return m_pQuestController && m_pQuestController->IsMainQuest(); }

void oCK7EntityCpntQuestObjective::_ObjectiveCompleted()
{
	// The order matters: flag and record are set before the controller hears of it, so a start
	// made in reply is refused, and before OnObjectiveComplete, which requests a save that should
	// contain the completion.
	m_bCompleted = true;
	oCK7GameScene* scene = oK7GetScene(*this);
	if (Settings().m_bHasTimer && scene && scene->IsHudBuilt())
		scene->GrabHud().UpdateQuestTimer(0.f);
	if (oCK7EntityCpntQuestObjectivePersistentData* record = GetObjectiveRecord())
		record->m_bCompleted = true;
	SafeDeactivate(this);
	if (m_pQuestController)
		m_pQuestController->NotifyObjectiveCompleted(*this);
	SafeActivateCpnt(m_pOnCompleteCpnt);
	m_oCompletedSignal.Call(oCEntityValueUnion(true));
	if (m_pQuestSceneContext)
		m_pQuestSceneContext->OnObjectiveComplete(*this);
}

void oCK7EntityCpntQuestObjective::_OnNamedEvent(oCGameNamedEvent const& event)
{
	// Heard only between activation and deactivation. A pause holds the countdown alone; counting
	// and completion go on.
	if (event.GetName().Equals(oCTStrLiteral<char>("PAUSE_TIMER")))
		m_bTimerPaused = true;
	else if (event.GetName().Equals(oCTStrLiteral<char>("RESUME_TIMER")))
		m_bTimerPaused = false;
}

namespace
{
	// Null when the entry is no entity spawner, so each caller tests the result before use.
	oCEntitySpawnerGo* oK7SpawnerAt(oCGoPtrList const& list, unsigned i) { return oK7KindCast<oCEntitySpawnerGo>(list[i].Get()); }
} // namespace

void oCK7EntityCpntQuestObjective::_TakeSpawnersInHand()
{
	// Spawners that would come up with the level are held back until the objective starts: one
	// that already has its entity loses it, one that has not yet spawned gets its start flag
	// cleared. The despawn list is not touched.
	oCGoPtrList const& list = Settings().m_oSpawnOnStart;
	for (unsigned i = 0; i < list.GetLength(); ++i)
		if (oCEntitySpawnerGo* spawner = oK7SpawnerAt(list, i); spawner && spawner->IsSpawnAtStart())
		{
			if (spawner->GetEntity())
				spawner->Despawn();
			else
				spawner->SetSpawnAtStart(false);
		}
}

void oCK7EntityCpntQuestObjective::_StartSpawns()
{
	// The entity tests make this a no-op for spawners already in the wanted state, so an entity
	// that is up is not spawned a second time.
	oCGoPtrList const& spawn = Settings().m_oSpawnOnStart;
	for (unsigned i = 0; i < spawn.GetLength(); ++i)
		if (oCEntitySpawnerGo* spawner = oK7SpawnerAt(spawn, i); spawner && !spawner->GetEntity())
			spawner->Spawn();
	oCGoPtrList const& despawn = Settings().m_oDespawnOnStart;
	for (unsigned i = 0; i < despawn.GetLength(); ++i)
		if (oCEntitySpawnerGo* spawner = oK7SpawnerAt(despawn, i); spawner && spawner->GetEntity())
			spawner->Despawn();
}

void oCK7EntityCpntQuestObjective::_UndoSpawns()
{
	// Mirrors _StartSpawns: what it spawned goes, what it despawned returns. With keep-spawned
	// both lists stay as the run left them.
	if (Settings().m_bKeepSpawnedOnStop)
		return;
	oCGoPtrList const& spawn = Settings().m_oSpawnOnStart;
	for (unsigned i = 0; i < spawn.GetLength(); ++i)
		if (oCEntitySpawnerGo* spawner = oK7SpawnerAt(spawn, i); spawner && spawner->GetEntity())
			spawner->Despawn();
	oCGoPtrList const& despawn = Settings().m_oDespawnOnStart;
	for (unsigned i = 0; i < despawn.GetLength(); ++i)
		if (oCEntitySpawnerGo* spawner = oK7SpawnerAt(despawn, i); spawner && !spawner->GetEntity())
			spawner->Spawn();
}
